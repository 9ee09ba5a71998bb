#!/usr/bin/env bash
# Kills the real game with SIGKILL KILLS times (default 1200) just before one of the system calls
# that write its files, shared out over the six ways it writes, and checks after each kill that
# every file is whole and the game starts. Needs a built game (build/game, or GAME_DIR) and the
# real-window tools of scripts/install-deps.sh. Reports written to OUT (default build/kills).
# GAME_DIR and OUT, when given, are taken from the folder the script is run in; the defaults are
# in the project's folder. Both are passed on as absolute paths: the traced game runs in a folder
# of its own and writes its trace into OUT from there.
#
# Usage: scripts/kill_test.sh [KILLS] [SEED]
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
root=$PWD
absolute() { if [[ $1 == /* ]]; then echo "$1"; else echo "$here/$1"; fi; }
kills=${1:-1200}
seed=${2:-$(date +%s)}
game=$(absolute "${GAME_DIR:-$root/build/game}")
out=$(absolute "${OUT:-$root/build/kills}")
if ! [[ "$kills" =~ ^[1-9][0-9]*$ && "$seed" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/kill_test.sh [KILLS] [SEED]" >&2
  exit 2
fi
[[ -x "$game/Coopward" ]] || { echo "no built game in $game (run ./run.sh or build first)" >&2; exit 2; }
echo "seed $seed"
exec /usr/bin/python3 -B tests/window/kill_window_test.py "$game" "$out" "$kills" "$seed"
