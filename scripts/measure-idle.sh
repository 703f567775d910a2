#!/usr/bin/env bash
# measure-idle.sh [seconds]: runs the built game (build/game) under Xvfb with the dummy sound
# driver, lets it idle, and prints the share of one core it used and its peak memory.
set -euo pipefail
cd "$(dirname "$0")/../build/game"
seconds=${1:-10}
exec xvfb-run -a env SDL_AUDIODRIVER=dummy bash -c '
  ./game & pid=$!
  sleep 2
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  before=$(ticks); sleep '"$seconds"'; after=$(ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s='"$seconds"' \
    "BEGIN { printf \"idle game: %.1f %% of a core\n\", 100 * t / hz / s }"
  grep VmHWM /proc/$pid/status | awk "{ printf \"peak memory: %.1f MB\n\", \$2 / 1024 }"
  kill -TERM $pid; wait $pid'
