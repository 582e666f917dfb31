#!/usr/bin/env bash
# Configures and builds Tessellon. BUILD_DIR (default build) and SANITIZE=1 choose the flavour.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
args=(-G Ninja -S . -B "$build_dir")
if [ "${SANITIZE:-0}" = 1 ]; then
  args+=(-DTESSELLON_SANITIZE=ON -DTESSELLON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake "${args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
