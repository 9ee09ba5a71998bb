#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the game and runs every test.
#
#   ./test.sh           the full run (the README's test command, and what CI runs): the unit
#                       tests on the fake engine, the game data tests, the slow tests and the
#                       real-window tests under Xvfb; the installed game; the Debian package on a
#                       clean Debian 12 root (as root, with Debian's archive reachable); the
#                       Windows build and its installer under Wine when they were made, and
#                       recordings played alike by the Linux and the Windows verifiers; the unit
#                       tests again built with AddressSanitizer and UndefinedBehaviorSanitizer;
#                       and each fuzz target for a few seconds.
#   ./test.sh --quick   the loop for every change: the formatting, an incremental build of what
#                       the unit tests run, and the unit and game data tests, nothing that waits
#                       in real time (no window, no slow label).
#
# Each stage prints its time at the end.
set -euo pipefail
cd "$(dirname "$0")"

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: ./test.sh [--quick]" >&2; exit 2 ;;
esac

jobs=$(nproc)
stages=()
stage_started=$SECONDS
stage_name=""
# Ends the stage running (if any) and starts the next one.
stage() {
  if [[ -n "$stage_name" ]]; then stages+=("$(printf '%-40s %5d s' "$stage_name" $((SECONDS - stage_started)))"); fi
  stage_name=${1:-}
  stage_started=$SECONDS
  [[ -n "$stage_name" ]] && echo "== $stage_name"
  return 0
}
report() {
  stage
  echo "== stages"
  printf '%s\n' "${stages[@]}"
  printf '%-40s %5d s\n' "all" "$SECONDS"
}

stage "packages"
scripts/install-deps.sh

stage "clang-format"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'server/*.cpp' 'server/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h')
# Each file on its own process, both cores busy.
printf '%s\0' "${sources[@]}" | xargs -0 -n 16 -P "$jobs" clang-format --dry-run --Werror

configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOOPWARD_WERROR=ON -DCOOPWARD_TESTS=ON -DCOOPWARD_ASSETS=ON
           -DCOOPWARD_ENGINE=ON)

if [[ $quick -eq 1 ]]; then
  stage "build, incremental (unit_tests, assets)"
  cmake -S . -B build "${configure[@]}" >/dev/null
  cmake --build build -j "$jobs" --target unit_tests assets
  stage "unit and game data tests"
  ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" -L 'unit|assets' -LE 'slow|window'
  report
  echo "== quick checks passed (./test.sh runs everything)"
  exit 0
fi

stage "build"
cmake -S . -B build "${configure[@]}" >/dev/null
cmake --build build -j "$jobs"
stage "tests: unit, data, slow, window"
# The longest tests start first (their COST), so the two cores stay busy to the end.
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

stage "the installed game"
tests/install/install_test.sh build
stage "the .deb on a clean Debian 12 root, as root"
tests/install/clean_root_test.sh build
stage "the Windows build under Wine, when made"
tests/windows/wine_smoke_test.sh build-windows
stage "the Windows installer under Wine, when made"
tests/windows/wine_installer_test.sh build-windows
stage "recordings across Linux and Windows, when made"
tests/windows/wine_replay_test.sh build-windows build

stage "sanitizers: build the unit tests' programs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCOOPWARD_WERROR=ON -DCOOPWARD_SANITIZE=ON \
  -DCOOPWARD_ASSETS=OFF -DCOOPWARD_TESTS=ON >/dev/null
cmake --build build-sanitize -j "$jobs" --target unit_tests
stage "sanitizers: unit tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" -L unit

stage "fuzzing (scripts/fuzz.sh 5)"
scripts/fuzz.sh 5
report
echo "== all tests passed"
