#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the game and runs every test: the
# unit tests on the fake engine, the game data tests, and the real-window tests under Xvfb;
# then builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit tests,
# and last runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)

echo "== clang-format"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'server/*.cpp' 'server/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOOPWARD_TESTS=ON -DCOOPWARD_ASSETS=ON -DCOOPWARD_ENGINE=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
echo "== the installed game (cmake --install into a temporary prefix)"
tests/install/install_test.sh build
echo "== the Windows build under Wine (only when scripts/build-windows.sh has made it)"
tests/windows/wine_smoke_test.sh build-windows

echo "== sanitizers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCOOPWARD_SANITIZE=ON -DCOOPWARD_ASSETS=OFF -DCOOPWARD_TESTS=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" -L unit

echo "== fuzzing: every reader of outside input for a few seconds (scripts/fuzz.sh runs longer)"
scripts/fuzz.sh 5
echo "== all tests passed"
