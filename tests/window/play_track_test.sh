#!/usr/bin/env bash
# Eggs roll inside the pipe's channel on both tracks: starts copies of the built game under an
# Xvfb of its own, clicks Start with xdotool and checks screenshots of the eggs on the track.
#
#   play_track_test.sh GAME_DIR SCREENSHOT_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwininfo xwd; do
  command -v "$tool" >/dev/null || { echo "play track test: $tool is missing" >&2; exit 1; }
done
# -B: no byte code next to the sources.
exec /usr/bin/python3 -B "$here/play_track_check.py" "$1" "$2"
