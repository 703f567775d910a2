#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build. BUILD_JOBS sets the jobs of the builds
# and of ctest (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
status=0
run_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j "${BUILD_JOBS:-$(nproc)}"
}
# GCC builds the normal variant and clang the sanitizer one, so both compilers stay in use.
for variant in build:OFF:gcc:g++ build-asan:ON:clang-14:clang++-14; do
  IFS=: read -r dir sanitize cc cxx <<< "$variant"
  mkdir -p "$dir"
  ./scripts/build.sh "$dir" -DENGINE_SANITIZE="$sanitize" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_CXX_COMPILER="$cxx"
  run_tests || status=1
done
exit $status
