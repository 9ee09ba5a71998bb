#!/usr/bin/env bash
# Runs the engine benchmarks under an Xvfb of their own, on the game's real pictures: those of
# the build's game folder when it has them, else made here with the asset generators.
#
#   bench/run_engine_bench.sh BUILD_DIR [FRAMES]
set -euo pipefail

build=$(cd "$1" && pwd)
frames=${2:-600}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
game=$(mktemp -d /tmp/coopward-engine-bench.XXXXXX)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$game"
}
trap cleanup EXIT

if [[ -f $build/game/data/eggs/red/11.png && -f $build/game/data/_font/CyrillicHover.wid ]]; then
  cp -r "$build/game/data" "$game/"
else
  echo "Making the game's pictures for the benchmark (no game data in $build/game)..."
  /usr/bin/python3 "$source_dir/assets/build.py" --out "$game" --only formats,font,play --jobs 1 >/dev/null || true
fi
for file in data/sprite.x data/gameground.jpg data/eggs/red/11.png data/particle_dust.dds data/_font/CyrillicHover.wid; do
  [[ -f $game/$file ]] || { echo "missing $file" >&2; exit 1; }
done
cp "$game/data/gameground.jpg" "$game/data/background.jpg" 2>/dev/null || true
cp "$build/game/SYSTEM.so" "$build/bench/engine_frame_bench" "$build/bench/engine_texture_bench" "$game/"

source "$source_dir/tests/window/xvfb.sh"
start_xvfb /dev/null || { echo "no Xvfb could be started" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy

cd "$game"
./engine_texture_bench
./engine_frame_bench "$frames"
