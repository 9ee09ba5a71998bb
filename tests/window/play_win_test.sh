#!/usr/bin/env bash
# A scripted player wins level 1: starts a copy of the built game under an Xvfb of its own and
# plays it from screenshots, aiming and firing with the pointer, within a time limit.
#
#   play_win_test.sh GAME_DIR SCREENSHOT_DIR [SECONDS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwininfo xwd; do
  command -v "$tool" >/dev/null || { echo "play win test: $tool is missing" >&2; exit 1; }
done
# -B: no byte code next to the sources.
exec /usr/bin/python3 -B "$here/play_win_player.py" "$1" "$2" "${3:-300}"
