#!/usr/bin/env bash
# The recordings' figures: the size of ten minutes of play with the pointer moving every frame,
# what a tick of the game costs while it is recorded, and how much faster than real time
# coopward-verify plays a recording back. Run by hand, not by ctest.
#
#   bench/replay_bench.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: bench/replay_bench.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-5}
maker=$build/src/frame/coopward-make-demo
verify=$build/src/frame/coopward-verify
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

"$maker" "$work/moving.cwrp" 600 --moving-pointer
"$maker" "$work/game.cwrp" 1800
frames=$("$verify" "$work/game.cwrp" | awk '/^frames/ {print $2}')
make_time=$(for _ in $(seq "$runs"); do seconds "$maker" "$work/again.cwrp" 1800; done | median)
verify_time=$(for _ in $(seq "$runs"); do seconds "$verify" "$work/game.cwrp"; done | median)
awk -v frames="$frames" -v made="$make_time" -v played="$verify_time" -v size="$(stat -c %s "$work/moving.cwrp")" \
  -v moving_frames="$("$verify" "$work/moving.cwrp" | awk '/^frames/ {print $2}')" 'BEGIN {
  printf "ten minutes with the pointer moving: %.0f KB (%d frames in the file, %.0f KB for 36,000)\n",
         size / 1000, moving_frames, size / 1000 * 36000 / moving_frames
  printf "a recorded tick of the whole game, headless: %.1f us (%.3f %% of a 16.7 ms frame)\n",
         made / frames * 1e6, made / frames / 0.0167 * 100
  printf "coopward-verify: %d frames (%.0f s of play) in %.3f s, %.0f times real time; ten minutes in %.3f s\n",
         frames, frames / 60, played, frames / 60 / played, played * 36000 / frames
}'
