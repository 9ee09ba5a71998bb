#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need, when missing.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libxmp-dev
  # the recordings of games are compressed with zlib
  zlib1g-dev
  # the score submission (libcurl) and the score server (Boost, SQLite, libpq); cpp-httplib for
  # the tests' small HTTP servers and clients
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libboost-dev libpq-dev
  # the score server's cluster test: a throwaway PostgreSQL and HAProxy in front of two servers
  postgresql-15 haproxy
  googletest libgtest-dev
  # making the game data from assets/
  python3 python3-cairo python3-pil python3-numpy
  fonts-comfortaa fonts-dejavu-core
  # real-window tests
  xvfb xdotool imagemagick x11-utils x11-apps openbox wmctrl
  # the install test checks the installed AppStream metainfo; the clean-root test makes a Debian
  # root with mmdebstrap and checks the package with lintian
  appstream mmdebstrap lintian
  # the kill test: strace kills the game just before one of its writing calls
  strace
  # a real XM module that nobody here wrote, for the module player's test
  ceferino-data
  # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer
  clang-14 libfuzzer-14-dev
  # the score server's load benchmark (bench/score_server_load.sh): the load, and nginx to compare
  wrk nginx-light sqlite3 curl
)
if [[ "${1:-}" == "--run-only" ]]; then
  packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libxmp-dev
            zlib1g-dev libcurl4-openssl-dev libsqlite3-dev libboost-dev libpq-dev
            python3 python3-cairo python3-pil python3-numpy
            fonts-comfortaa fonts-dejavu-core x11-utils)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
