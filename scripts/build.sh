#!/usr/bin/env bash
# Configures and builds Tessellon with warnings as errors. BUILD_DIR (default build) and
# SANITIZE=1 or RELEASE=1 choose the flavour; CXX (e.g. clang++) the compiler of a new build dir.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
args=(-G Ninja -S . -B "$build_dir" -DTESSELLON_WERROR=ON)
if [ "${SANITIZE:-0}" = 1 ]; then
  args+=(-DTESSELLON_SANITIZE=ON -DTESSELLON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
elif [ "${RELEASE:-0}" = 1 ]; then
  args+=(-DCMAKE_BUILD_TYPE=Release)
fi
cmake "${args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
