#!/usr/bin/env bash
# fuzz.sh [seconds] [target...]: builds the libFuzzer programs (clang 14, ASan + UBSan, in
# build-fuzz/) and fuzzes each target for the given time (default 1800 s), at most six at once.
# With no target named, every target is fuzzed. Each target's corpus grows in
# build-fuzz/fuzz/corpus/<target>/, starting from its seeds; inputs that crash, leak, time out
# or allocate too much land in build-fuzz/fuzz/findings/<target>/ and the log of each run in
# build-fuzz/fuzz/<target>.log. A finding, once fixed, is kept in fuzz/reproducers/<target>/,
# which CI replays. Also: FUZZ_JOBS (at most six; default six), FUZZ_BUILD_JOBS (default 8).
# The targets' program folders are made in /dev/shm where there is one: the saves and settings
# that inputs write are synced to disk at every write.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
shift || true
jobs=${FUZZ_JOBS:-6}
[ "$jobs" -gt 6 ] && jobs=6
./scripts/setup.sh
mkdir -p build-fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_SANITIZE=ON -DENGINE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 > build-fuzz.configure.log 2>&1 ||
  { cat build-fuzz.configure.log; exit 1; }
all_targets=$(sed -n 's/^engine_fuzz_target(\([a-z_0-9]*\) .*/\1/p' fuzz/CMakeLists.txt)
targets=${*:-$all_targets}
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-8}" --target fuzz_seed_corpora \
  $(for t in $targets; do echo "fuzz_$t"; done)

out=build-fuzz/fuzz
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
run_one() {
  local target=$1
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  cp -n "$out/seeds/$target"/* "$out/corpus/$target/" 2>/dev/null || true
  local inputs=("$out/corpus/$target") start
  start=$(date +%s)
  [ -d "fuzz/reproducers/$target" ] && inputs+=("fuzz/reproducers/$target")
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$out/fuzz_$target" "${inputs[@]}" \
    -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
    > "$out/$target.log" 2>&1 || true
  local runs findings elapsed=$(($(date +%s) - start))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log" | tail -1)
  findings=$(find "$out/findings/$target" -type f | wc -l)
  echo "$target: ${runs:-?} executions in ${elapsed} s, $findings findings"
}
export -f run_one
export out seconds
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'
