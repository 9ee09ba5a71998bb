#!/usr/bin/env bash
# Kills the real game with SIGKILL KILLS times (default 1200) just before one of the system calls
# that write its files, shared out over the six ways it writes, and checks after each kill that
# every file is whole and the game starts. Needs a built game (build/game, or GAME_DIR) and the
# real-window tools of scripts/install-deps.sh. Reports written to OUT (default build/kills).
#
# Usage: scripts/kill_test.sh [KILLS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1200}
seed=${2:-$(date +%s)}
game=${GAME_DIR:-build/game}
out=${OUT:-build/kills}
if ! [[ "$kills" =~ ^[1-9][0-9]*$ && "$seed" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/kill_test.sh [KILLS] [SEED]" >&2
  exit 2
fi
[[ -x "$game/Coopward" ]] || { echo "no built game in $game (run ./run.sh or build first)" >&2; exit 2; }
echo "seed $seed"
exec /usr/bin/python3 -B tests/window/kill_window_test.py "$game" "$out" "$kills" "$seed"
