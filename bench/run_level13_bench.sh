#!/usr/bin/env bash
# Runs the level-13 frame benchmark in a copy of the built game folder under an Xvfb of its own.
#
#   bench/run_level13_bench.sh BUILD_DIR [FRAMES]
set -euo pipefail

build=$(cd "$1" && pwd)
frames=${2:-300}
game=$(mktemp -d /tmp/coopward-level13-bench.XXXXXX)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$game"
}
trap cleanup EXIT

cp -r "$build/game/." "$game/"
rm -f "$game"/data/*.dat
cp "$build/bench/level13_frame_bench" "$game/"
# Music off: the frame's cost without the module player.
printf '\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x58\x00\x00\x00\x00\x00' >"$game/data/settings.dat"

source "$source_dir/tests/window/xvfb.sh"
start_xvfb /dev/null || { echo "no Xvfb could be started" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
cd "$game" && ./level13_frame_bench "$frames"
