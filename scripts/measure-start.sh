#!/usr/bin/env bash
# measure-start.sh [runs]: under one Xvfb, alternately starts a bare SDL program and the built
# game (build/game, SDL dummy sound) and prints the time from exec to each one's first presented
# frame, and the game's peak memory on the title and in the story (the title's start button
# clicked, then two pages). Needs a built tree (./scripts/build.sh build).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bench=$PWD/build/bench/startup
game=$PWD/build/game
# A runtime folder of its own, so that no other running copy holds the game's instance lock.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
xvfb-run -a -s '-screen 0 1024x768x24' env SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$runtime" bash -c '
  set -euo pipefail
  bench='"$bench"' game='"$game"' runs='"$runs"'
  probe=$bench/libpresent_probe.so
  frame_ms() { sed -n "s/.*first frame after \([0-9.]*\) ms/\1/p"; }
  click() {  # x y in the window, held as a player holds a button
    local id; id=$(xdotool search --sync --onlyvisible --name . | head -1)
    xdotool mousemove --window "$id" "$1" "$2" mousedown 1 sleep 0.15 mouseup 1
  }
  bare=() played=()
  for ((i = 0; i < runs; ++i)); do
    bare+=("$("$bench/first_frame" "$probe" 100 "$bench/bare_window" | frame_ms)")
    played+=("$(cd "$game" && "$bench/first_frame" "$probe" 100 ./game | frame_ms)")
  done
  echo "bare SDL window, first frame (ms): ${bare[*]}"
  echo "game, first frame (ms):            ${played[*]}"
  printf "%s\n" "${bare[@]}" | sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}" > /tmp/bare.$$
  printf "%s\n" "${played[@]}" | sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}" > /tmp/game.$$
  awk -v b="$(cat /tmp/bare.$$)" -v g="$(cat /tmp/game.$$)" \
    "BEGIN { printf \"medians: bare %.1f ms, game %.1f ms, game / bare %.2f\n\", b, g, g / b }"
  rm -f /tmp/bare.$$ /tmp/game.$$
  (cd "$game" && "$bench/first_frame" "$probe" 3000 ./game) | sed -n "s/.*peak memory/title: peak memory/p"
  (sleep 2.5; click 320 268; sleep 2.5; click 320 200; sleep 1; click 320 200) &
  (cd "$game" && "$bench/first_frame" "$probe" 9000 ./game) | sed -n "s/.*peak memory/story: peak memory/p"
  wait'
