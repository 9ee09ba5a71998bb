#!/usr/bin/env bash
# Builds the game for 64-bit Windows with Debian's mingw-w64 and zips it:
#
#     scripts/build-windows.sh [BUILD_DIR]        (default: build-windows)
#
# The libraries the game needs (SDL2, SDL2_image, SDL2_mixer, libxmp, libcurl, zlib) are built for
# Windows from Debian's own source packages (apt-get source), into BUILD_DIR/deps/prefix; each
# is built once and kept (delete its stamp in BUILD_DIR/deps/stamps to build it again). Then the
# game: Coopward.exe, SYSTEM.dll, every DLL they load, and the game data, in BUILD_DIR/Coopward,
# zipped as BUILD_DIR/Coopward-windows.zip, and the installer BUILD_DIR/Coopward-VERSION-setup.exe
# (CPack's NSIS generator with Debian's makensis; cmake/windows_installer.cmake). The verifier
# and the demo's maker (coopward-verify.exe, coopward-make-demo.exe) go to BUILD_DIR/tools with
# the DLLs they load, not into the game; the main menu's demo is made by that maker under Wine.
# The storage, byte-codec and trigonometry unit tests are built too and run under Wine. Installs
# mingw-w64, NSIS, Wine and the rest it needs when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-windows}")
deps=$out/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$deps/src" "$deps/build" "$deps/stamps" "$prefix"
started=$(date +%s)

say() { echo "== $*"; }

# --- the tools ---------------------------------------------------------------------------------
packages=(mingw-w64 cmake make pkg-config dpkg-dev zip python3 python3-cairo python3-pil python3-numpy
          fonts-comfortaa fonts-dejavu-core googletest nsis wine wine64
          # the Wine tests: the X server, a window manager, the X tools and the resource reader
          xvfb openbox xdotool x11-utils x11-apps icoutils)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
if [[ ${#missing[@]} -gt 0 ]]; then
  say "installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- Debian's sources --------------------------------------------------------------------------
sources=(libsdl2 libsdl2-image libsdl2-mixer libxmp curl zlib)
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; then
  say "enabling Debian's source packages (deb-src)"
  . /etc/os-release
  "${sudo[@]}" tee /etc/apt/sources.list.d/coopward-deb-src.sources >/dev/null <<EOF
# Debian's source packages, for scripts/build-windows.sh (apt-get source).
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: ${VERSION_CODENAME}-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
fi

# The unpacked source folder of a Debian source package, fetched when it is not there yet: the
# newest version, or when that cannot be fetched (a security update's sources missing from the
# mirror) the newest that can.
source_dir() {
  local package=$1 folder version
  folder=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | sort | tail -n 1)
  if [[ -z $folder ]]; then
    if ! (cd "$deps/src" && apt-get source -q "$package" >&2); then
      for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V); do
        echo "   $package: trying version $version" >&2
        (cd "$deps/src" && apt-get source -q "$package=$version" >&2) && break
      done
    fi
    folder=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | sort | tail -n 1)
  fi
  [[ -n $folder ]] || { echo "no source folder for $package" >&2; exit 1; }
  echo "$folder"
}

# Builds and installs one library with CMake into the prefix, once.
cmake_library() {
  local name=$1 package=$2
  shift 2
  if [[ -f $deps/stamps/$name ]]; then
    echo "   $name: built before"
    return
  fi
  local source
  source=$(source_dir "$package")
  say "$name from $(basename "$source")"
  local t0=$SECONDS
  rm -rf "$deps/build/$name"
  cmake -S "$source" -B "$deps/build/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$deps/build/$name.configure.log"
  cmake --build "$deps/build/$name" -j "$jobs" >"$deps/build/$name.build.log"
  cmake --install "$deps/build/$name" >"$deps/build/$name.install.log"
  echo "   $name: $((SECONDS - t0)) s"
  touch "$deps/stamps/$name"
}

# Builds and installs one library with its configure script into the prefix, once.
configure_library() {
  local name=$1 package=$2
  shift 2
  if [[ -f $deps/stamps/$name ]]; then
    echo "   $name: built before"
    return
  fi
  local source
  source=$(source_dir "$package")
  say "$name from $(basename "$source")"
  local t0=$SECONDS
  rm -rf "$deps/build/$name"
  cp -r "$source" "$deps/build/$name"
  (cd "$deps/build/$name" &&
    ./configure --host=$triplet CC=$triplet-gcc-posix --prefix="$prefix" "$@" >"$deps/build/$name.configure.log" &&
    make -j "$jobs" >"$deps/build/$name.build.log" &&
    make install >"$deps/build/$name.install.log")
  echo "   $name: $((SECONDS - t0)) s"
  touch "$deps/stamps/$name"
}

deps_started=$SECONDS
say "the libraries for Windows, in $prefix"
cmake_library SDL2 libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
# The recordings of games are compressed with zlib (its DLL, libzlib1.dll, is shipped like the
# others). Debian's source leaves out zlib's win32 folder, whose resource script (the DLL's
# version and description) zlib's CMake build compiles with mingw: one is written in its place.
if [[ ! -f $deps/stamps/zlib ]]; then
  zlib_source=$(source_dir zlib)
  zlib_version=$(sed -n 's/^#define ZLIB_VERSION "\([0-9.]*\).*/\1/p' "$zlib_source/zlib.h")
  mkdir -p "$zlib_source/win32"
  [[ -f $zlib_source/win32/zlib1.rc ]] || cat >"$zlib_source/win32/zlib1.rc" <<EOF
#include <winver.h>
VS_VERSION_INFO VERSIONINFO
FILEVERSION ${zlib_version//./,},0
PRODUCTVERSION ${zlib_version//./,},0
FILETYPE VFT_DLL
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "zlib data compression library\\0"
      VALUE "FileVersion", "$zlib_version\\0"
      VALUE "InternalName", "zlib1.dll\\0"
    END
  END
END
EOF
fi
cmake_library zlib zlib -DBUILD_SHARED_LIBS=ON
# Debian's libxmp 4.5 is built with its configure script (its CMake files came later).
configure_library libxmp libxmp --disable-static
# PNG and JPEG through the library's built-in loaders; no other format is used.
cmake_library SDL2_image libsdl2-image -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
# Its package file still asks for libjpeg and libpng, which the built-in loaders do not use.
sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
# WAV only: the music is played through libxmp.
cmake_library SDL2_mixer libsdl2-mixer -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_SAMPLES=OFF
# Windows' own TLS (Schannel) and nothing else from outside.
cmake_library curl curl -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
  -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
  -DENABLE_MANUAL=OFF -DCURL_DISABLE_LDAP=ON
# The unit tests' framework, from Debian's googletest package's sources.
if [[ ! -f $deps/stamps/googletest ]]; then
  say "googletest from /usr/src/googletest"
  rm -rf "$deps/build/googletest"
  cmake -S /usr/src/googletest -B "$deps/build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF >"$deps/build/googletest.configure.log"
  cmake --build "$deps/build/googletest" -j "$jobs" >"$deps/build/googletest.build.log"
  cmake --install "$deps/build/googletest" >"$deps/build/googletest.install.log"
  touch "$deps/stamps/googletest"
fi
deps_seconds=$((SECONDS - deps_started))

# --- the game ----------------------------------------------------------------------------------
game_started=$SECONDS
say "the game"
build=$out/build
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DCOOPWARD_ASSETS=ON -DCOOPWARD_ENGINE=ON \
  -DCOOPWARD_SERVER=OFF -DCOOPWARD_TESTS=ON -DCOOPWARD_WERROR=ON -DCOOPWARD_WINDOWS_FOLDER="$out/Coopward" >/dev/null
tools=(coopward-verify coopward-make-demo)
cmake --build "$build" -j "$jobs" --target Coopward SYSTEM assets "${tools[@]}"
unit_tests=(bytes_test platform_test storage_tests game_math_test)
cmake --build "$build" -j "$jobs" --target "${unit_tests[@]}"
game_seconds=$((SECONDS - game_started))

# --- the folder and the zip --------------------------------------------------------------------
say "the game folder and the zip"
folder=$out/Coopward
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/game/Coopward.exe" "$build/game/SYSTEM.dll" "$folder/"
for item in data sound wdata moregames.url play.url; do
  [[ -e $build/game/$item ]] && cp -r "$build/game/$item" "$folder/"
done
rm -f "$folder"/data/{settings,records,boss,game,eggs,chick,mis}.dat*

# Every DLL that the program and the engine load, and the DLLs those load, from the prefix or
# the compiler's folders; Windows' own DLLs are not shipped.
search=("$prefix/bin" "$(dirname "$($triplet-g++-posix -print-libgcc-file-name)")"
        "/usr/$triplet/lib")
find_dll() {
  local name=$1 folder found
  for folder in "${search[@]}"; do
    found=$(find "$folder" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
    [[ -n $found ]] && { echo "$found"; return 0; }
  done
  return 0  # one of Windows' own
}
# Copies into a folder every DLL that the programs named (in that folder) load, and the DLLs
# those load, from the search folders above.
copy_dlls() {
  local into=$1 binary dll found
  shift
  local queue=("$@")
  while [[ ${#queue[@]} -gt 0 ]]; do
    binary=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $($triplet-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
      [[ -e $into/$dll ]] && continue
      found=$(find_dll "$dll")
      if [[ -n $found ]]; then
        cp "$found" "$into/$dll"
        queue+=("$into/$dll")
      fi
    done
  done
}
copy_dlls "$folder" "$folder/Coopward.exe" "$folder/SYSTEM.dll"
$triplet-strip --strip-unneeded "$folder"/*.dll "$folder"/*.exe
echo "   $(cd "$folder" && ls *.exe *.dll | tr '\n' ' ')"

# The verifier and the demo's maker: tools beside the game, not in it.
say "the tools"
tools_dir=$out/tools
rm -rf "$tools_dir"
mkdir -p "$tools_dir"
for tool in "${tools[@]}"; do cp "$build/src/frame/$tool.exe" "$tools_dir/"; done
copy_dlls "$tools_dir" "$tools_dir"/*.exe
$triplet-strip --strip-unneeded "$tools_dir"/*.dll "$tools_dir"/*.exe
echo "   $(cd "$tools_dir" && ls *.exe *.dll | tr '\n' ' ')"

# Wine, for the demo and the unit tests: no display is needed, none is used. Menu entries and
# file types are not made, nor Mono and Gecko asked for.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
# A new prefix is ready once every process that wineboot started has ended.
if [[ ! -d $WINEPREFIX ]]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
fi

# The main menu's demo, made by the Windows build's own maker under Wine: the game that plays it
# is the one that made it, whatever Linux build is about (docs/windows.md).
say "the main menu's demo, made under Wine"
demo_started=$SECONDS
mkdir -p "$folder/data"
(cd "$tools_dir" && wine coopward-make-demo.exe demo.cwrp >demo.log 2>&1) ||
  { echo "   the demo's maker failed:"; cat "$tools_dir/demo.log"; exit 1; }
(cd "$tools_dir" && wine coopward-verify.exe demo.cwrp >demo-verified.log 2>&1) ||
  { echo "   the demo does not play to its end:"; cat "$tools_dir/demo-verified.log"; exit 1; }
mv "$tools_dir/demo.cwrp" "$folder/data/demo.cwrp"
echo "   $(tr -d '\r' <"$tools_dir/demo.log"), $((SECONDS - demo_started)) s"

zip_file=$out/Coopward-windows.zip
rm -f "$zip_file"
(cd "$out" && zip -q -r "$zip_file" Coopward)
echo "   $(basename "$zip_file"): $(du -k "$zip_file" | cut -f1) KiB"

say "the installer"
rm -f "$out"/Coopward-*-setup.exe
installer_started=$SECONDS
(cd "$build" && cpack -G NSIS >"$out/cpack.log") || { tail -n 30 "$out/cpack.log"; exit 1; }
installer=$(ls "$out"/Coopward-*-setup.exe)
echo "   $(basename "$installer"): $(du -k "$installer" | cut -f1) KiB, $((SECONDS - installer_started)) s"

# --- the unit tests under Wine -----------------------------------------------------------------
say "unit tests under Wine"
tests_dir=$out/unit-tests
rm -rf "$tests_dir"
mkdir -p "$tests_dir"
for test in "${unit_tests[@]}"; do
  cp "$(find "$build/tests" -name "$test.exe" -print -quit)" "$tests_dir/"
done
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do cp "$folder/$dll" "$tests_dir/"; done
cp "$prefix"/bin/libgtest*.dll "$tests_dir/" 2>/dev/null || true
failed=0
for test in "${unit_tests[@]}"; do
  if (cd "$tests_dir" && wine "$test.exe" --gtest_brief=1 >"$test.log" 2>&1); then
    echo "   $test: $(grep -E '^\[  PASSED  \]' "$tests_dir/$test.log" | head -n 1)"
  else
    echo "   $test FAILED:"
    sed 's/^/      /' "$tests_dir/$test.log" | tail -n 40
    failed=1
  fi
done

# No Wine session of these programs (run without a display) is left for a program started next.
wineserver -w

echo "== Windows build: libraries $deps_seconds s, game $game_seconds s, all $(( $(date +%s) - started )) s"
echo "== $zip_file"
echo "== $installer"
exit $failed
