#!/usr/bin/env bash
# The Debian package on a clean Debian 12: a root made by mmdebstrap from Debian's own archive
# (apt and the essential packages, nothing else), the package made from a finished build (cpack)
# and checked by lintian, installed there with apt-get with only what it depends on (no
# recommended package), the game started from its desktop entry's command inside that root
# (installed_game_test.py: the menu, a level, a restart in full screen; the X server and the
# test's tools stay outside, so only the package's own dependencies are inside), then purged
# with the dependencies it brought, and the root compared with how it was before: nothing of
# the game may be left.
#
#     tests/install/clean_root_test.sh [BUILD_DIR [OUT_DIR]]   (default: build, BUILD_DIR/clean-root-test)
#
# Needs root, mmdebstrap and Debian's archive; without them it says so and skips. The root's
# tarball is kept in BUILD_DIR/clean-root/ and made again after a week.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-build}")
out=$(realpath -m "${2:-$build/clean-root-test}")
suite=bookworm
mirrors=("deb http://deb.debian.org/debian $suite main" "deb http://deb.debian.org/debian $suite-updates main"
         "deb http://deb.debian.org/debian-security $suite-security main")

skip() { echo "clean root test skipped: $*"; exit 0; }
[[ $(id -u) -eq 0 ]] || skip "it needs root (mmdebstrap, chroot and apt-get inside the root)"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed (scripts/install-deps.sh installs it)"
[[ -x $build/game/Coopward ]] || skip "no finished build in $build"
if ! timeout 20 bash -c 'exec 3<>/dev/tcp/deb.debian.org/80' 2>/dev/null; then
  skip "Debian's archive (deb.debian.org) cannot be reached"
fi

mkdir -p "$out" "$build/clean-root"
started=$SECONDS
root=$build/clean-root/root
tarball=$build/clean-root/$suite-apt.tar
cleanup() {
  # Nothing may stay mounted inside the root: every mount was in a namespace of its own.
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

step() { echo "== $* ($((SECONDS - started)) s)"; }

step "the package"
cmake --build "$build" --target Coopward SYSTEM assets packaging_files >/dev/null
rm -f "$build"/coopward_*.deb
(cd "$build" && cpack -G DEB >"$out/cpack.txt" 2>&1) || { echo "FAILED: cpack (see $out/cpack.txt)"; exit 1; }
deb=$(ls "$build"/coopward_*.deb)
echo "   $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
if command -v lintian >/dev/null; then
  status=0
  lintian --info --display-info --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1 || status=$?
  grep -E '^[EW]:' "$out/lintian.txt" || true
  [[ $status -eq 0 ]] || { echo "FAILED: lintian (all it said: $out/lintian.txt)"; exit 1; }
  echo "   lintian: no error, no warning"
fi

if [[ ! -f $tarball || -n $(find "$tarball" -mtime +7) ]]; then
  step "a clean $suite root from Debian's archive (mmdebstrap, kept in $tarball)"
  rm -f "$tarball"
  timeout 900 mmdebstrap --quiet --variant=apt --mode=root --format=tar "$suite" "$tarball.part" "${mirrors[@]}" \
    >"$out/mmdebstrap.txt" 2>&1 || { echo "FAILED: mmdebstrap (see $out/mmdebstrap.txt)"; exit 1; }
  mv "$tarball.part" "$tarball"
fi
step "the root unpacked"
cleanup
mkdir -p "$root"
tar -xf "$tarball" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# Every file, link and folder of the root with its type, owner and mode; apt's and dpkg's
# bookkeeping, the logs, and the backups of the user lists (a dependency's system user comes
# and goes) change with any install and are left out.
snapshot() {
  (cd "$root" && find . -xdev \( -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/cache \
     -o -path ./var/log -o -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
     -o -path ./etc/ld.so.cache -o -path './etc/passwd-' -o -path './etc/group-' -o -path './etc/shadow-' \
     -o -path './etc/gshadow-' \) -prune -o -printf '%y %U %m %p\n' | LC_ALL=C sort)
}
in_root() { "$here/in_root.sh" "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

# Only what the package depends on: a dependency it lacks cannot hide behind a recommended
# package. (The recommended ones would stay after the purge too, kept by apt's own.)
step "apt-get install --no-install-recommends ./$(basename "$deb") inside the root"
in_root apt-get update -q >"$out/apt-update.txt" 2>&1 || { echo "FAILED: apt-get update (see $out/apt-update.txt)"; exit 1; }
snapshot >"$out/before.txt"
cp "$deb" "$root/root/"
in_root apt-get install -y -q --no-install-recommends "/root/$(basename "$deb")" >"$out/apt-install.txt" 2>&1 ||
  { echo "FAILED: apt-get install (see $out/apt-install.txt)"; tail -n 20 "$out/apt-install.txt"; exit 1; }
rm "$root/root/$(basename "$deb")"
echo "   $(grep -c '^Setting up' "$out/apt-install.txt") packages set up; $(grep -E '^Need to get|^After this' "$out/apt-install.txt" | tr '\n' ' ')"

# Every file the package lists is on the disk.
in_root dpkg -L coopward >"$out/dpkg-L.txt"
missing=0
while read -r path; do
  [[ -e $root$path || -L $root$path ]] || { echo "FAILED: $path of dpkg -L coopward is not there"; missing=1; }
done <"$out/dpkg-L.txt"
[[ $missing -eq 0 ]] || exit 1

entry=$root/usr/share/applications/coopward.desktop
# The command as a launcher runs it with no file: without its field code.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuU]$//')
step "the game from the desktop entry's command, $exec_line, inside the root"
status=0
/usr/bin/python3 -B "$here/installed_game_test.py" "$root/usr" "$out" "$here/in_root.sh $root $exec_line" \
  "/usr/lib/coopward/Coopward" || status=$?
[[ $status -eq 0 ]] || { echo "FAILED: the game inside the root (screenshots and logs in $out)"; exit 1; }

step "apt-get purge --autoremove coopward"
in_root apt-get purge -y -q --autoremove coopward >"$out/apt-purge.txt" 2>&1 ||
  { echo "FAILED: apt-get purge (see $out/apt-purge.txt)"; exit 1; }
snapshot >"$out/after.txt"
left=0
while read -r path; do
  [[ -e $root$path || -L $root$path ]] || continue
  # Folders the package shares with others (usr/games, usr/share/applications) stay.
  [[ -d $root$path && ! -L $root$path ]] && grep -qF " .$path" "$out/before.txt" && continue
  echo "FAILED: $path is still there after the purge"
  left=1
done <"$out/dpkg-L.txt"
if ! diff "$out/before.txt" "$out/after.txt" >"$out/left.txt"; then
  echo "FAILED: the root differs from before the install:"
  head -n 20 "$out/left.txt"
  left=1
fi
[[ $left -eq 0 ]] || exit 1
echo "   nothing left: the root is as before the install ($(wc -l <"$out/before.txt") entries)"
step "done"
echo "clean root test: 1 passed, 0 failed"
