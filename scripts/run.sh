#!/usr/bin/env bash
# Builds the programs, prepares the bundled sample world (real coastlines, magnetic variation and
# airports of central Europe, with generated navaids and airways) and starts nvx on it.
#
# For unattended runs (the run-command test):
#   NVX_BUILD_DIR=DIR    use this build folder (default: build)
#   NVX_SKIP_BUILD=1     use the programs already built there; install and build nothing
#   NVX_WORLD_DIR=DIR    prepare the sample world here (default: the build folder's sample-world)
#   NVX_QUIT_AFTER_MS=N  nvx ends by itself N ms after its start-up (exit 3 if a message is open)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NVX_BUILD_DIR:-build}
if [ "${NVX_SKIP_BUILD:-0}" != 1 ]; then
  bash scripts/deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j "$(nproc)"
fi
build=$(cd "$build" && pwd)
missing=()
for exe in nvx-sampleworld nvx-import nvx; do
  [ -x "$build/bin/$exe" ] || missing+=("$exe")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Built. Not there yet: ${missing[*]}; nothing to start."
  exit 0
fi
world=${NVX_WORLD_DIR:-$build/sample-world}
rm -rf "$world"
mkdir -p "$(dirname "$world")"
world=$(cd "$(dirname "$world")" && pwd)/$(basename "$world")
echo "Preparing the sample world in $world"
"$build/bin/nvx-sampleworld" --size region --out "$world"
# The database manager's import of the simulator folder's compiled scenery.
NVX_HOME="$world/program" "$build/bin/nvx-import" --sim "$world/fs9"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: nvx needs a desktop session (or QT_QPA_PLATFORM=offscreen)." >&2
  exit 1
fi
echo "Starting nvx on $world/program"
NVX_HOME="$world/program" exec "$build/bin/nvx" "$@"
