#!/usr/bin/env bash
# Builds the programs, prepares the bundled sample world (real coastlines, magnetic variation and
# airports of central Europe, with generated navaids and airways) and starts nvx on it.
#
# The first run makes the world and imports its scenery; every later run starts nvx on the world
# as the user left it: the plans (program/dadadu), the logbook and recordings (program/user), the
# options (program/nvx.ini) and the user waypoints (program/database/userwp.udb) stay. A world
# whose making was cut short is made anew on the next run, unless it holds plans, logbooks or
# recordings; then the run says so and changes nothing. To start over with a new world, remove
# the world folder (rm -r build/sample-world); nothing here ever does it for you.
#
# For unattended runs (the run-command test):
#   NVX_BUILD_DIR=DIR    use this build folder (default: build)
#   NVX_SKIP_BUILD=1     use the programs already built there; install and build nothing
#   NVX_WORLD_DIR=DIR    prepare the sample world here (default: the build folder's sample-world)
#   NVX_QUIT_AFTER_MS=N  nvx ends by itself N ms after its start-up (exit 3 if a message is open)
#   NVX_QUIT_FILE=F      nvx ends the same way once the file F exists
#   NVX_SCENARIO=FILE    the flight the stand-in simulator flies (default: the sample scenario)
#   NVX_JOBS=N           parallel jobs of the build (default: the number of cores)
# The stand-in's control socket is simpeer.ctl in the sample world's folder (printed at start);
# `nvx-simpeer --ask SOCKET state` asks it where the aircraft is and whether nvx is connected.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NVX_BUILD_DIR:-build}
jobs=${NVX_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "scripts/run.sh: NVX_JOBS must be a whole number of at least 1, not '$jobs'" >&2
  exit 2
fi
if [ "${NVX_SKIP_BUILD:-0}" != 1 ]; then
  bash scripts/deps.sh
  # Only the programs, without the sanitizers, whatever an earlier configure of this folder chose.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNVX_SANITIZE=OFF \
    -DNVX_BUILD_TESTS=OFF -DNVX_BUILD_BENCH=OFF
  cmake --build "$build" -j "$jobs"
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
mkdir -p "$(dirname "$world")"
world=$(cd "$(dirname "$world")" && pwd)/$(basename "$world")
# Set while the world is being made; a world without it is whole and is kept.
unfinished="$world/.unfinished"
# NVX_WORLD_DIR may name a folder of the user's: only a folder that holds nothing but the parts
# of a sample world (hidden entries count too) is made into one, kept or replaced.
check_world() {
  [ -e "$world" ] || [ -L "$world" ] || return 0
  if [ -L "$world" ] || [ ! -d "$world" ]; then
    echo "scripts/run.sh: $world is not a folder; choose another NVX_WORLD_DIR" >&2
    exit 1
  fi
  local entry
  for entry in "$world"/* "$world"/.[!.]* "$world"/..?*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    case "${entry##*/}" in
      program | fs9 | fsx | nvx-sim.sock | simpeer.ctl | simpeer.log | "${unfinished##*/}") ;;
      *)
        echo "scripts/run.sh: $world holds ${entry##*/}, which is not part of a sample world;" \
          "move it out or choose another NVX_WORLD_DIR (nothing was changed)" >&2
        exit 1
        ;;
    esac
  done
}
check_world
# One run at a time on a world folder: a second one would make or use the world under the first.
exec 9>"$world.lock"
if ! flock -n 9; then
  echo "scripts/run.sh: another run uses $world; nothing was changed" >&2
  exit 1
fi
check_world
make=0
if [ ! -e "$world" ] || [ -z "$(ls -A "$world")" ]; then
  make=1
elif [ -e "$unfinished" ]; then
  # Its making was cut short, so nvx never ran on it; what the user may still have put there is
  # kept: a plan or export under dadadu, a logbook or recording under user.
  mine=$(cd "$world/program" 2>/dev/null &&
    find dadadu user -mindepth 1 ! -type d ! -path user/aircraft.nvx -print -quit 2>/dev/null || true)
  if [ -n "$mine" ]; then
    echo "scripts/run.sh: the making of the sample world in $world was cut short, but it holds" \
      "program/$mine of yours; move your files out of it and run again (nothing was changed)" >&2
    exit 1
  fi
  rm -rf "$world"
  make=1
else
  for part in fs9/scenery.cfg fsx/scenery.cfg program/database/FS09/Airport.nvx; do
    if [ ! -f "$world/$part" ]; then
      echo "scripts/run.sh: $world is not a whole sample world (it has no $part); remove it or" \
        "choose another NVX_WORLD_DIR (nothing was changed)" >&2
      exit 1
    fi
  done
fi
if [ $make = 1 ]; then
  mkdir -p "$world"
  : >"$unfinished"
  echo "Preparing the sample world in $world"
  "$build/bin/nvx-sampleworld" --size region --out "$world"
  # The database manager's import of the simulator folder's compiled scenery.
  NVX_HOME="$world/program" "$build/bin/nvx-import" --sim "$world/fs9"
  rm "$unfinished"
else
  echo "Using the sample world in $world as it was left (your plans, logbook and options stay)"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: nvx needs a desktop session (or QT_QPA_PLATFORM=offscreen)." >&2
  exit 1
fi
# The stand-in simulator flies the scenario beside nvx, which connects to it at start (DIRCON=1);
# it ends when nvx ends. Its control socket lets the user look at and steer the simulated flight.
scenario=${NVX_SCENARIO:-$PWD/tools/simpeer/scenarios/sample.scn}
if [ -x "$build/bin/nvx-simpeer" ]; then
  NVX_SIM_SOCKET="$world/nvx-sim.sock"
  control="$world/simpeer.ctl"
  if [ ${#NVX_SIM_SOCKET} -ge 100 ]; then
    NVX_SIM_SOCKET="${TMPDIR:-/tmp}/nvx-sim-$$.sock"
    control="${TMPDIR:-/tmp}/nvx-sim-$$.ctl"
  fi
  export NVX_SIM_SOCKET
  "$build/bin/nvx-simpeer" --socket "$NVX_SIM_SOCKET" --control "$control" --scenario "$scenario" \
    >"$world/simpeer.log" 2>&1 9>&- &
  peer=$!
  trap 'kill "$peer" 2>/dev/null || true; wait "$peer" 2>/dev/null || true' EXIT
  # It prints "serving on" once both sockets answer, or ends with a line saying why it cannot.
  until grep -q "serving on" "$world/simpeer.log" 2>/dev/null; do
    if ! kill -0 "$peer" 2>/dev/null; then
      cat "$world/simpeer.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "Stand-in simulator flying $scenario"
  echo "Its control socket: $control (try: $build/bin/nvx-simpeer --ask $control state)"
fi
echo "Starting nvx on $world/program"
rc=0
# Not its lock: a browser that nvx opens may outlive this run.
NVX_HOME="$world/program" "$build/bin/nvx" "$@" 9>&- || rc=$?
exit $rc
