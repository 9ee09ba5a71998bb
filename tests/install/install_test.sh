#!/usr/bin/env bash
# Installs a finished build into a temporary prefix (cmake --install), checks the installed
# layout (the program and the engine, the relative launcher, the data, the desktop entry, the
# icons, the AppStream metainfo, the manual page) and then plays the installed game from another
# folder with the prefix read-only (installed_game_test.py).
#
#     tests/install/install_test.sh [BUILD_DIR [OUT_DIR]]      (default: build, BUILD_DIR/install-test)
#
# BUILD_DIR must have been built with COOPWARD_ENGINE and COOPWARD_ASSETS on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/install-test}")
work=$(mktemp -d /tmp/coopward-install-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
prefix=$work/prefix

passes=0
failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passes=$((passes + 1))
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# The icons and the compressed manual page are built with the rest (the packaging_files target).
cmake --build "$build" --target packaging_files >/dev/null
cmake --install "$build" --prefix "$prefix" >"$out/install.txt"

check "the program and the engine in lib/coopward" test -x "$prefix/lib/coopward/Coopward" -a -f "$prefix/lib/coopward/SYSTEM.so"
check "the launcher is a relative link to the program" \
  test "$(readlink "$prefix/games/coopward")" = ../lib/coopward/Coopward -a -x "$prefix/games/coopward"
data=$prefix/share/games/coopward
check "the game data in share/games/coopward" test -f "$data/data/sprite.x" -a -d "$data/sound" -a -d "$data/wdata"
check "no player's file among the data" test -z "$(find "$data" -name '*.dat' -o -name '*.dat.*')"
check "nothing of the game beside the program" test "$(ls "$prefix/lib/coopward")" = "$(printf 'Coopward\nSYSTEM.so')"
entry=$prefix/share/applications/coopward.desktop
check "the desktop entry starts the launcher with a file opened" grep -qx "Exec=$prefix/games/coopward %f" "$entry"
check "the desktop entry opens recordings" grep -qx "MimeType=application/x-coopward-recording;" "$entry"
check "the recordings' file type" grep -q 'glob pattern="\*.cwrp"' "$prefix/share/mime/packages/coopward.xml"
check "the desktop entry's icon" grep -qx "Icon=coopward" "$entry"
if command -v desktop-file-validate >/dev/null; then
  check "the desktop entry is valid" desktop-file-validate "$entry"
fi
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/coopward.png
  check "the ${size} px icon" test "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}"
done
check "the scalable icon" grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/coopward.svg"
metainfo=$prefix/share/metainfo/org.example.coopward.metainfo.xml
if command -v appstreamcli >/dev/null; then
  check "the AppStream metainfo is valid" appstreamcli validate --no-net --pedantic "$metainfo"
else
  check "the AppStream metainfo" test -f "$metainfo"
fi
check "the manual page" bash -c "zcat '$prefix/share/man/man6/coopward.6.gz' | grep -q '^\.TH COOPWARD 6'"

if /usr/bin/python3 -B "$here/installed_game_test.py" "$prefix" "$out"; then
  echo "ok: the installed game, read-only, from another folder"
  passes=$((passes + 1))
else
  echo "FAILED: the installed game (screenshots and logs in $out)"
  failures=$((failures + 1))
fi
echo "install test: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
