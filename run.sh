#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --run-only
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOOPWARD_TESTS=OFF -DCOOPWARD_ASSETS=ON -DCOOPWARD_ENGINE=ON >/dev/null
cmake --build build -j "$(nproc)"
exec build/game/Coopward
