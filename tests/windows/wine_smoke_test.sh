#!/usr/bin/env bash
# Runs the Windows build's game under Wine in an Xvfb (wine_smoke_test.py), in a new Wine prefix
# of its own, as a player's first start: the loading picture, the main menu, the settings file
# and a level started with a click. Made by
# scripts/build-windows.sh; without that build (or without Wine) it says so and skips.
#
#     tests/windows/wine_smoke_test.sh [WINDOWS_BUILD_DIR [OUT_DIR]]    (default: build-windows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
out=$(realpath -m "${2:-$build/wine-smoke}")
if [[ ! -f $build/Coopward/Coopward.exe ]]; then
  echo "wine smoke test skipped: no Windows build in $build (scripts/build-windows.sh makes it)"
  exit 0
fi
if ! command -v wine64 >/dev/null && ! command -v wine >/dev/null; then
  echo "wine smoke test skipped: Wine is not installed (scripts/build-windows.sh installs it)"
  exit 0
fi
mkdir -p "$out"
if /usr/bin/python3 -B "$here/wine_smoke_test.py" "$build/Coopward" "$out"; then
  echo "wine smoke test: 1 passed, 0 failed"
else
  echo "wine smoke test: 0 passed, 1 failed (screenshots and Wine's output in $out)"
  exit 1
fi
