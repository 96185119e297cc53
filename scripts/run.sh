#!/usr/bin/env bash
# Builds the programs, prepares the bundled sample world and starts nvx on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
missing=()
for exe in nvx-sampleworld nvx-import nvx; do
  [ -x "build/bin/$exe" ] || missing+=("$exe")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Built. Not there yet: ${missing[*]}; nothing to start."
  exit 0
fi
world=build/sample-world
rm -rf "$world"
build/bin/nvx-sampleworld --size region --out "$world"
NVX_HOME="$PWD/$world/program" build/bin/nvx-import --sim "$PWD/$world/fs9"
NVX_HOME="$PWD/$world/program" exec build/bin/nvx "$@"
