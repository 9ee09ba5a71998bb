#!/usr/bin/env bash
# Runs the level-13 frame benchmark in a copy of the built game folder under an Xvfb of its own:
# in the game's 800 x 600 window, or with `full` in full screen on a 1920 x 1080 display (with
# openbox, which full screen under Xvfb needs). COOPWARD_PRESENT, when set, reaches the engine.
#
#   bench/run_level13_bench.sh BUILD_DIR [FRAMES] [full]
set -euo pipefail

build=$(cd "$1" && pwd)
frames=${2:-300}
mode=${3:-window}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
[[ $mode == window || $mode == full ]] || { echo "mode '$mode': expected window or full" >&2; exit 2; }
[[ -x $build/bench/level13_frame_bench ]] || { echo "no $build/bench/level13_frame_bench: build it first" >&2; exit 1; }
game=$(mktemp -d /tmp/coopward-level13-bench.XXXXXX)
source "$source_dir/bench/screen.sh"
bench_pid=
cleanup() {
  [[ -n $bench_pid ]] && kill "$bench_pid" 2>/dev/null || true
  stop_screen
  rm -rf "$game"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cp -r "$build/game/." "$game/"
rm -f "$game"/data/*.dat
cp "$build/bench/level13_frame_bench" "$game/"
# Music off: the frame's cost without the module player. The first byte is the window switch.
windowed='\x01'
[[ $mode == full ]] && windowed='\x00'
printf "$windowed"'\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x58\x00\x00\x00\x00\x00' >"$game/data/settings.dat"

if [[ $mode == full ]]; then
  start_screen 1920x1080 /dev/null || { echo "no Xvfb could be started" >&2; exit 1; }
  start_window_manager /dev/null || { echo "openbox did not start" >&2; exit 1; }
else
  start_screen 1024x768 /dev/null || { echo "no Xvfb could be started" >&2; exit 1; }
fi
export SDL_AUDIODRIVER=dummy
cd "$game"
# In the background so that a signal to this script ends it at once (the trap ends the bench).
timeout --kill-after=5 $((frames / 10 + 120)) ./level13_frame_bench "$frames" &
bench_pid=$!
wait "$bench_pid"
