#!/usr/bin/env bash
# build.sh <build folder> [cmake options...]: configures and builds one build folder, with
# BUILD_JOBS jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${BUILD_JOBS:-$(nproc)}"
