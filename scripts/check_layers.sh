#!/usr/bin/env bash
# Fails when a lower layer includes a header of a layer above it:
# platform <- core <- render <- subsystems <- apps.
set -uo pipefail
cd "$(dirname "$0")/.."
subsystems='mapwindow|planning|simlink|procedures|settings|airports|online|briefing|dbmanager'
bad=0
check() { # folder, pattern of the folders it must not include
  local hits
  hits=$(grep -rnE "#include \"($2)/" "$1" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "$1/ includes from a layer above it:"
    echo "$hits"
    bad=1
  fi
}
check platform "core|render|$subsystems|apps|tools|tests"
check core "render|$subsystems|apps|tools|tests"
check render "$subsystems|apps|tools|tests"
for s in ${subsystems//|/ }; do
  check "$s" "apps|tools|tests"
done
[ "$bad" = 0 ] && echo "layers: every include points down"
exit "$bad"
