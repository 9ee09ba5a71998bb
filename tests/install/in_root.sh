#!/usr/bin/env bash
# Runs a command inside a Debian root made by clean_root_test.sh, as root there, in a mount
# namespace of its own: the root gets this machine's /dev, /sys, a /proc of its own and this
# machine's /tmp (the X server's socket and the tests' folders, at the same paths inside and
# out). The mounts go when the command ends.
#
#     tests/install/in_root.sh ROOT COMMAND [ARG...]
set -euo pipefail
root=$(realpath "$1")
shift
exec unshare --mount --propagation private -- sh -c '
set -e
root=$1
shift
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount -t proc proc "$root/proc"
mount --rbind /tmp "$root/tmp"
exec chroot "$root" "$@"' sh "$root" "$@"
