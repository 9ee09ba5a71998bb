#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang-14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, and runs each for SECONDS (default 60) on a fresh copy
# of its seed corpus. Reports each target's executions; exits non-zero when any target crashed,
# keeping the input that crashed it in build-fuzz/crashes/<target>/.
#
# Usage: scripts/fuzz.sh [SECONDS]
# The real data files of a built game (COOPWARD_FUZZ_GAME_DIR, default build/game) join the seeds
# when they are there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
build=build-fuzz
game=${COOPWARD_FUZZ_GAME_DIR:-build/game}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOOPWARD_FUZZ=ON -DCOOPWARD_WERROR=ON \
  -DCOOPWARD_TESTS=OFF -DCOOPWARD_ASSETS=OFF -DCOOPWARD_ENGINE=OFF -DCOOPWARD_SERVER=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

seeds=$build/seeds
rm -rf "$seeds" "$build/corpus"
if [[ -d "$game/data" ]]; then
  "$build/fuzz/fuzz_seeds" "$seeds" "$game"
else
  echo "no built game in $game: the seeds are the generated ones only"
  "$build/fuzz/fuzz_seeds" "$seeds"
fi
mkdir -p "$seeds/exit_config"
cp tests/exitscreen/project_config.ini "$seeds/exit_config/project_config.ini"

# The targets that make game folders make them in memory when they can: the game's durable
# writes would wait for the disk at every input.
tmp=$(mktemp -d /dev/shm/coopward-fuzz.XXXXXX 2>/dev/null || mktemp -d "$PWD/$build/tmp.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

targets=()
for binary in "$build"/fuzz/*_fuzz; do targets+=("$(basename "$binary" _fuzz)"); done

failed=()
printf '%-18s %12s  %s\n' target executions result
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  rm -rf "$crashes"
  mkdir -p "$corpus" "$crashes"
  [[ -d "$seeds/$target" ]] && cp "$seeds/$target"/* "$corpus"/
  [[ -d "tests/fuzz/corpus/$target" ]] && cp "tests/fuzz/corpus/$target"/* "$corpus"/
  options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$crashes/")
  [[ -f "tests/fuzz/$target.dict" ]] && options+=(-dict="tests/fuzz/$target.dict")
  log=$build/fuzz/$target.log
  status=0
  TMPDIR=$tmp "$build/fuzz/${target}_fuzz" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ $status -eq 0 ]]; then
    printf '%-18s %12s  %s\n' "$target" "${executions:-?}" "no crash"
  else
    failed+=("$target")
    printf '%-18s %12s  %s\n' "$target" "${executions:-?}" "CRASHED (exit $status), see $log"
    ls "$crashes" | sed "s|^|    kept: $crashes/|"
    grep -m 8 -E 'runtime error|ERROR: |^/.*: ' "$log" | sed 's/^/    /' || true
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzing found faults in: ${failed[*]} (rerun one input: $build/fuzz/<target>_fuzz <file>)"
  exit 1
fi
echo "no target crashed"
