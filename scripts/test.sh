#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer in build-test/ and runs
# every test there. The run command's programs in build/ stay as they are.
#   NVX_JOBS=N  parallel jobs of the builds and of ctest (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${NVX_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "scripts/test.sh: NVX_JOBS must be a whole number of at least 1, not '$jobs'" >&2
  exit 2
fi
bash scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNVX_SANITIZE=ON
cmake --build build-test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Again in a comma-decimal locale: what the programs show, read and write must not depend on the
# user's language. The locale is compiled into a folder of our own (few machines have it).
# localedef warns on some sources but still writes a usable locale.
localedef -i de_DE -f UTF-8 "$scratch/de_DE.UTF-8" >/dev/null 2>&1 || true
if [ ! -f "$scratch/de_DE.UTF-8/LC_NUMERIC" ]; then
  echo "scripts/test.sh: localedef could not make the de_DE.UTF-8 locale (is the locales package installed?)" >&2
  exit 1
fi
LOCPATH=$scratch LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 \
  ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600

# Coverage-guided fuzzing with clang's libFuzzer, bounded in time: the compiled scenery reader,
# then every target listed by nvx_fuzz (NVX_FUZZ_SECONDS each, default 10).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DNVX_SANITIZE=ON -DNVX_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_bgl fuzz_bgl_driver nvx_fuzzers
corpus=$scratch/corpus
mkdir -p "$corpus/bgl"
build-fuzz/tests/fuzz_bgl_driver --write-seeds "$corpus/bgl"
build-fuzz/bin/fuzz_bgl -max_total_time=20 -print_final_stats=1 -artifact_prefix=build-fuzz/ "$corpus/bgl"
while read -r name; do
  [ -n "$name" ] || continue
  echo "Fuzzing $name"
  build-fuzz/tests/fuzz_${name}_driver --write-seeds "$corpus/$name"
  build-fuzz/bin/fuzz_${name} -max_total_time="${NVX_FUZZ_SECONDS:-10}" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/${name}-" "$corpus/$name"
done < build-fuzz/fuzz_targets.txt
