#!/usr/bin/env bash
# Installs what the browser build needs, apart from the desktop packages (scripts/install-deps.sh):
# Debian's emscripten and chromium, and SDL2, SDL2_ttf, SDL2_image and freetype built for
# WebAssembly from Debian's own source packages into a cache outside the tree. Safe to run again:
# it asks apt only for what is missing and builds each library once.
#
# TESSELLON_WEB_CACHE chooses the cache (default ${XDG_CACHE_HOME:-~/.cache}/tessellon-web);
# the libraries land in its prefix/ folder, which scripts/web.sh hands to the build, and the
# browser check's puppeteer-core (from npm, without a browser download) in its node/ folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${TESSELLON_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessellon-web}
prefix=$cache/prefix
sources=$cache/sources

if [ "$(id -u)" -eq 0 ]; then
  run() { "$@"; }
else
  run() { sudo "$@"; }
fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten chromium dpkg-dev)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The source packages come from the same archives the machine already installs from.
src_list=/etc/apt/sources.list.d/tessellon-deb-src.sources
need_update=0
if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  echo "Adding the Debian source archives: $src_list"
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | run tee "$src_list" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  run apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  run apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs

# build_library SOURCE_PACKAGE STAMP [CMAKE OPTIONS...]: fetches the Debian source package, builds it
# static for WebAssembly and installs it into the prefix. Skipped when the stamp is there.
build_library() {
  local package=$1 stamp=$prefix/.built-$1
  shift
  if [ -f "$stamp" ]; then
    return
  fi
  echo "Building $package for WebAssembly into $prefix"
  mkdir -p "$sources/$package"
  (
    cd "$sources/$package"
    if ! ls -d */ >/dev/null 2>&1; then
      apt-get source -qq "$package" >/dev/null
    fi
    local dir
    dir=$(ls -d */ | head -n 1)
    rm -rf ../$package.build
    emcmake cmake -S "$dir" -B ../$package.build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >../$package.log 2>&1 ||
      { tail -n 30 ../$package.log; exit 1; }
    cmake --build ../$package.build -j "${JOBS:-6}" >>../$package.log 2>&1 || { tail -n 30 ../$package.log; exit 1; }
    cmake --install ../$package.build >>../$package.log 2>&1 || { tail -n 30 ../$package.log; exit 1; }
  )
  touch "$stamp"
}

mkdir -p "$prefix"
build_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_library freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_library libsdl2-ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
# PNG through the built-in stb_image reader and miniz writer: no libpng or zlib to build.
build_library libsdl2-image -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON

# The browser check drives Debian's chromium; puppeteer-core brings no browser of its own.
if ! cmp -s "$root/web/test/package.json" "$cache/node/package.json" ||
   [ ! -d "$cache/node/node_modules/puppeteer-core" ]; then
  echo "Installing puppeteer-core into $cache/node"
  mkdir -p "$cache/node"
  cp "$root/web/test/package.json" "$cache/node/package.json"
  (cd "$cache/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
