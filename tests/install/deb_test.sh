#!/usr/bin/env bash
# Makes the Debian package from a finished build (cpack), checks it with lintian (no error, no
# warning that is not overridden), installs it on this machine with apt-get, starts the game with
# the command of its desktop entry under Xvfb as installed_game_test.py does, and purges it again.
# Needs root; the package must not be installed already.
#
#     tests/install/deb_test.sh [BUILD_DIR [OUT_DIR]]     (default: build, BUILD_DIR/deb-test)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/deb-test}")
mkdir -p "$out"
[[ $(id -u) -eq 0 ]] || { echo "deb_test.sh installs a package: run it as root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' coopward 2>/dev/null | grep -q "install ok installed"; then
  echo "coopward is installed already; purge it first (apt-get purge coopward)" >&2
  exit 1
fi

echo "== the package"
cmake --build "$build" --target Coopward SYSTEM assets packaging_files >/dev/null
rm -f "$build"/coopward_*.deb
(cd "$build" && cpack -G DEB >"$out/cpack.txt")
deb=$(ls "$build"/coopward_*.deb)
dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Installed-Size\):/   &/p'

echo "== lintian"
# Errors and warnings fail; information is shown. As root lintian says so first.
status=0
lintian --info --display-info --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1 || status=$?
grep -E '^[EWI]:' "$out/lintian.txt" || true
[[ $status -eq 0 ]] || { echo "FAILED: lintian (all it said: $out/lintian.txt)" >&2; exit 1; }

echo "== installed with apt-get"
installed=0
purge() {
  if [[ $installed -eq 1 ]]; then
    echo "== purged"
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q coopward >"$out/purge.txt"
  fi
}
trap purge EXIT
env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$out/apt.txt"
installed=1
# The command as a launcher runs it with no file: without its field code.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/coopward.desktop | sed 's/ %[fFuU]$//')
echo "   the desktop entry runs: $exec_line"
/usr/bin/python3 -B "$here/installed_game_test.py" /usr "$out" "$exec_line"

purge
installed=0
for left in /usr/lib/coopward /usr/share/games/coopward /usr/games/coopward; do
  [[ ! -e $left ]] || { echo "FAILED: $left is still there after the purge" >&2; exit 1; }
done
echo "deb test: 1 passed, 0 failed"
