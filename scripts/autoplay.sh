#!/usr/bin/env bash
# Plays the whole game on the fake engine for HOURS of simulated time (10 by default) from SEED
# (1 by default), checking every frame, in the build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize, as ./test.sh makes it; COOPWARD_SANITIZE_BUILD names
# another folder). Reports the simulated hours, frames, games, levels won, restarts, faults and
# sanitizer reports; exits non-zero when there was any.
#   scripts/autoplay.sh [HOURS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-10}
seed=${2:-1}
build=${COOPWARD_SANITIZE_BUILD:-build-sanitize}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCOOPWARD_SANITIZE=ON -DCOOPWARD_ASSETS=OFF -DCOOPWARD_TESTS=ON \
  >/dev/null
cmake --build "$build" -j "$(nproc)" --target autoplay_tests

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/tests/autoplay/autoplay_tests" --hours="$hours" --seed="$seed" 2>&1 | tee "$log" || status=$?
reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" || true)

echo "== autoplay, $hours simulated hours from seed $seed"
# The last tally: its line, the restarts and states line, and one line per kind of fault.
awk '/^autoplay seed/ { found = 1; print; next } found && /^  / { print; next } found { exit }' "$log"
echo "== sanitizer reports: $reports"
if [ "$reports" -ne 0 ] && [ "$status" -eq 0 ]; then status=1; fi
exit "$status"
