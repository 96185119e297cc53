#!/usr/bin/env bash
# Builds the programs, prepares the bundled sample world (real coastlines, magnetic variation and
# airports of central Europe, with generated navaids and airways) and starts nvx on it.
#
# The first run makes the world and imports its scenery; every later run starts nvx on the world
# as the user left it: the plans (program/dadadu), the logbook and recordings (program/user), the
# options (program/nvx.ini) and the user waypoints (program/database/userwp.udb) stay. A world
# whose airport database is missing or empty is imported again. A world whose making was cut
# short is made anew on the next run only when it holds nothing but the files and folders
# nvx-sampleworld wrote, as it wrote them (its .sampleworld-manifest lists them, the files with
# their checksums), and the import's; otherwise the run names the first file or empty folder of
# the user's and changes nothing. To start over with a new world, remove the world folder
# (rm -r build/sample-world); nothing here ever does it for you.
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
# What nvx-sampleworld wrote, a line per file, "SHA256 SIZE PATH", or per folder it made on its
# own, "folder - PATH"; then "end" once all are whole.
manifest="$world/.sampleworld-manifest"
# One run at a time on a world. Inside the world, so that no file of the user's beside it is
# opened; for appending, so that it is never truncated.
lock="$world/.run.lock"
# NVX_WORLD_DIR may name a folder of the user's: only a folder that holds nothing but the parts
# of a sample world (hidden entries count too) is made into one, kept or replaced.
check_world() {
  [ -e "$world" ] || [ -L "$world" ] || return 0
  if [ -L "$world" ] || [ ! -d "$world" ]; then
    echo "scripts/run.sh: $world is not a folder; choose another NVX_WORLD_DIR" >&2
    exit 1
  fi
  local entry name
  for entry in "$world"/* "$world"/.[!.]* "$world"/..?*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    name=${entry##*/}
    case "$name" in
      program | fs9 | fsx | nvx-sim.sock | simpeer.ctl) continue ;;
      # The run's and the maker's own files: plain files, never a link that leads elsewhere.
      "${unfinished##*/}" | "${manifest##*/}" | "${lock##*/}" | simpeer.log)
        [ -f "$entry" ] && [ ! -L "$entry" ] && continue ;;
    esac
    echo "scripts/run.sh: $world holds $name, which is not part of a sample world;" \
      "move it out or choose another NVX_WORLD_DIR (nothing was changed)" >&2
    exit 1
  done
}
# The import's files, whatever they hold: the nine database files of either simulator with their
# backup, staging and older names and the commit's journal, and in the program folder its log
# and locks. Names are compared without regard to case, as nvx and the import find them.
import_output() {
  local path=${1,,} base
  case "$path" in
    program/nvxdbmgr_airport.log | program/nvxdbmgr_import.lock | program/nvx_database.lock) return 0 ;;
    program/database/fs09/* | program/database/fs10/*) path=${path#program/database/fs??/} ;;
    *) return 1 ;;
  esac
  case "$path" in
    */*) return 1 ;;
    nvxdbmgr_commit.jnl | nvxdbmgr_commit.jnl.tmp | nvxdbmgr_commit.jnl.damaged*) return 0 ;;
  esac
  for base in taxi poly marker ils airport region state country city; do
    case "$path" in
      "$base.nvx" | "${base}nvx.old" | "${base}nvx.new" | "${base}nvx.older") return 0 ;;
    esac
  done
  return 1
}
# The first entry of an unfinished world, in the order of their paths, that is neither one of
# the maker's files as it wrote it nor one of the import's, nor an empty folder of theirs, as
# "PATH" and why; nothing when there is none. A file the manifest lists must have its size and
# checksum, except the last one listed while the manifest has no "end": the maker was cut short
# while it wrote that one. The maker's folders are those it lists and those of the files it lists.
first_of_yours() {
  local -A listed=() sums=() folders=()
  local complete=0 last="" sum size path kind rest line
  local -a candidates=()
  if [ -f "$manifest" ]; then
    while IFS=' ' read -r sum size path; do
      case "$sum" in
        '' | '#'*) ;;
        end) complete=1 ;;
        folder) folders[$path]=1 ;;
        *) listed[$path]="$sum $size" last=$path ;;
      esac
    done <"$manifest"
  fi
  for path in "${!listed[@]}" "${!folders[@]}"; do
    while [[ $path == */* ]]; do
      path=${path%/*}
      folders[$path]=1
    done
  done
  local -a entries=()
  # Kind "e" is an empty folder.
  while IFS= read -r -d '' line; do
    entries+=("$line")
    kind=${line%% *} rest=${line#* }
    size=${rest%% *} path=${rest#* }
    [ "$kind" = f ] && [ -n "${listed[$path]+set}" ] && [ "$size" = "${listed[$path]#* }" ] &&
      candidates+=("$path")
  done < <(cd "$world" && find . -mindepth 1 \( -type d -empty -printf 'e %s %P\0' \) -o -printf '%y %s %P\0' |
    LC_ALL=C sort -z -t ' ' -k 3)
  wait $! || return 1
  if [ ${#candidates[@]} -gt 0 ]; then
    while IFS= read -r -d '' line; do
      sums[${line#*  }]=${line%%  *}
    done < <(cd "$world" && sha256sum -z -- "${candidates[@]}")
  fi
  for line in "${entries[@]}"; do
    kind=${line%% *} rest=${line#* }
    size=${rest%% *} path=${rest#* }
    case "$kind $path" in
      "f ${unfinished##*/}" | "f ${manifest##*/}" | "f ${lock##*/}" | "f simpeer.log") continue ;;
      "s nvx-sim.sock" | "s simpeer.ctl") continue ;;
    esac
    # What cannot be read cannot be told from the user's.
    if [ "$kind" != l ] && { [ ! -r "$world/$path" ] || { [[ $kind == [de] ]] && [ ! -x "$world/$path" ]; }; }; then
      echo "$path, which cannot be read"
      return
    fi
    # Of a folder with something in it, what it holds is looked at.
    [ "$kind" = d ] && continue
    if [ "$kind" = e ]; then
      [ -n "${folders[$path]+set}" ] && continue
      # The database folders, which the import and nvx make before any file in them.
      case "${path,,}" in program/database/fs09 | program/database/fs10) continue ;; esac
    fi
    if [ "$kind" = f ] && [ -n "${listed[$path]+set}" ]; then
      [ "${sums[$path]:-}" = "${listed[$path]%% *}" ] && continue
      [ $complete = 0 ] && [ "$path" = "$last" ] && [ "$size" -le "${listed[$path]#* }" ] && continue
      echo "$path, changed since the making wrote it"
      return
    fi
    [ "$kind" = f ] && import_output "$path" && continue
    if [ ${#listed[@]} -eq 0 ] && [ ${#folders[@]} -eq 0 ] && [ $complete = 0 ]; then
      echo "$path, and no list of what the making wrote tells it from yours"
    elif [ "$kind" = e ]; then
      echo "$path, an empty folder of yours"
    else
      echo "$path of yours"
    fi
    return
  done
  return 0
}
check_world
mkdir -p "$world"
exec 9>>"$lock"
if ! flock -n 9; then
  echo "scripts/run.sh: another run uses $world; nothing was changed" >&2
  exit 1
fi
check_world
make=0
import=0
if [ -z "$(find "$world" -mindepth 1 -maxdepth 1 ! -name "${lock##*/}" -print -quit)" ]; then
  make=1
elif [ -e "$unfinished" ]; then
  # Its making was cut short, yet nvx may have run on it after an import by hand: only a world
  # that holds nothing the user wrote or changed is made anew.
  if ! mine=$(first_of_yours); then
    echo "scripts/run.sh: the making of the sample world in $world was cut short, and what it holds" \
      "could not all be looked through; nothing was changed" >&2
    exit 1
  fi
  if [ -n "$mine" ]; then
    echo "scripts/run.sh: the making of the sample world in $world was cut short, but it holds" \
      "$mine; move your files out of it and run again (nothing was changed)" >&2
    exit 1
  fi
  # The folder and its lock stay: another run waits on this lock, not on a new one.
  find "$world" -mindepth 1 -maxdepth 1 ! -name "${lock##*/}" -exec rm -rf -- {} +
  make=1
else
  for part in fs9/scenery.cfg fsx/scenery.cfg program/database/; do
    case "$part" in
      */) [ -d "$world/$part" ] ;;
      *) [ -f "$world/$part" ] ;;
    esac && continue
    echo "scripts/run.sh: $world is not a whole sample world (it has no $part); remove it or" \
      "choose another NVX_WORLD_DIR (nothing was changed)" >&2
    exit 1
  done
  # A database removed or emptied since: importing again rebuilds it from the world's scenery
  # and keeps all else.
  [ -s "$world/program/database/FS09/Airport.nvx" ] || import=1
fi
if [ $make = 1 ]; then
  : >"$unfinished"
  echo "Preparing the sample world in $world"
  "$build/bin/nvx-sampleworld" --size region --out "$world"
  # The database manager's import of the simulator folder's compiled scenery.
  NVX_HOME="$world/program" "$build/bin/nvx-import" --sim "$world/fs9"
  rm "$unfinished"
else
  if [ $import = 1 ]; then
    echo "The sample world in $world has no airport database (program/database/FS09/Airport.nvx" \
      "is missing or empty); importing its scenery again"
    NVX_HOME="$world/program" "$build/bin/nvx-import" --sim "$world/fs9"
  fi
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
