#!/usr/bin/env bash
# The engine in a real window under an Xvfb of its own: builds a game folder with the check
# program, SYSTEM.so and fixtures, points and clicks and presses keys with xdotool, photographs
# the screen and checks its pixels.
#
#   engine_window_test.sh CHECK_PROGRAM SYSTEM.so SCREENSHOT_OUT
set -euo pipefail

program=$1
library=$2
screenshot=$3
here=$(cd "$(dirname "$0")" && pwd)
game=$(mktemp -d /tmp/coopward-engine-window.XXXXXX)
xvfb_pid=
program_pid=

cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$game"
}
trap cleanup EXIT

fail() {
  echo "engine window test: $*" >&2
  echo "--- program output" >&2; cat "$game/out.txt" >&2 || true
  echo "--- program errors" >&2; cat "$game/err.txt" >&2 || true
  exit 1
}

cp "$program" "$game/engine_window_check"
cp "$library" "$game/"
/usr/bin/python3 "$here/engine_window_fixtures.py" "$game"
# A picture of the real game beside the fixtures, when the build has made the game data.
real="$(dirname "$library")/data/gun.png"
[[ -f $real ]] && cp "$real" "$game/data/real.png"

# An Xvfb of our own, on a display it picks itself.
source "$here/xvfb.sh"
start_xvfb "$game/xvfb.txt" || fail "no Xvfb could be started"
export SDL_AUDIODRIVER=dummy
# In the sanitizer build: D-Bus (used by SDL for the screen saver) keeps memory until exit.
export LSAN_OPTIONS="suppressions=$here/engine_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

(cd "$game" && exec ./engine_window_check >out.txt 2>err.txt) &
program_pid=$!

window=$(timeout 20 xdotool search --sync --name 'Coopward engine check' | head -1) || fail "no window appeared"
for _ in $(seq 200); do grep -q '^ready' "$game/out.txt" && break; sleep 0.05; done
grep -q '^ready' "$game/out.txt" || fail "the scene did not come up"

pointer_x=600
pointer_y=150
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" "$pointer_x" "$pointer_y"
sleep 0.3
# Held for many frames: one click, however long it is held and however often it repeats.
xdotool keydown space
sleep 0.4
xdotool keyup space
xdotool click 1
sleep 0.5
import -window root "$game/shot.png"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$program_pid" 2>/dev/null && fail "Escape did not end the engine loop"
wait "$program_pid" || fail "the check program failed"
program_pid=

cp "$game/shot.png" "$screenshot"
/usr/bin/python3 "$here/engine_window_pixels.py" "$game/shot.png" "$game/out.txt" "$pointer_x" "$pointer_y" ||
  fail "the screenshot ($screenshot) does not show the scene"
grep '^frames' "$game/out.txt"
