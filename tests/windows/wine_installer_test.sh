#!/usr/bin/env bash
# Runs the Windows installer under Wine in a new Wine prefix of its own (wine_installer_test.py):
# silent installs for every user and for one, the installed game from its Start-menu entry, and
# silent uninstalls that leave the player's files. Made by scripts/build-windows.sh; without the
# installer (or without Wine) it says so and skips.
#
#     tests/windows/wine_installer_test.sh [WINDOWS_BUILD_DIR [OUT_DIR]]   (default: build-windows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
out=$(realpath -m "${2:-$build/wine-installer}")
installer=$(ls "$build"/Coopward-*-setup.exe 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -z $installer ]]; then
  echo "wine installer test skipped: no installer in $build (scripts/build-windows.sh makes it)"
  exit 0
fi
for tool in wine wrestool openbox xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "wine installer test skipped: $tool is not installed (scripts/build-windows.sh installs it)"
    exit 0
  fi
done
mkdir -p "$out"
started=$SECONDS
if timeout 900 /usr/bin/python3 -B "$here/wine_installer_test.py" "$installer" "$out"; then
  echo "wine installer test: 1 passed, 0 failed ($((SECONDS - started)) s; $(basename "$installer"), $(du -k "$installer" | cut -f1) KiB)"
else
  echo "wine installer test: 0 passed, 1 failed (screenshots and Wine's output in $out)"
  exit 1
fi
