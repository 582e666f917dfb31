#!/usr/bin/env bash
# The game in the browser.
#   scripts/web.sh build          installs what is missing, builds the page into build-web/page/
#   scripts/web.sh serve [PORT]   builds what changed and serves the page on 127.0.0.1 (default 8080)
#   scripts/web.sh check          builds, serves on a free port and plays the page in headless
#                                 Chromium (web/test/check.cjs); screenshots in build-web/check/
# The build-time generators run on this machine: they are built in the host build folder
# (HOST_BUILD_DIR, default build) first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
web_dir=build-web
host_dir=${HOST_BUILD_DIR:-build}
case $host_dir in
  /*) host_tools=$host_dir ;;
  *) host_tools=$root/$host_dir ;;
esac
cache=${TESSELLON_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessellon-web}
export TESSELLON_WEB_CACHE=$cache
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-6}

build() {
  scripts/install-deps.sh
  scripts/install-web-deps.sh
  if [ ! -f "$host_dir/build.ninja" ]; then
    # Configured as scripts/build.sh does, so the desktop build that follows rebuilds nothing.
    cmake -G Ninja -S . -B "$host_dir" -DTESSELLON_WERROR=ON >/dev/null
  fi
  cmake --build "$host_dir" -j "$jobs" --target tessellon-ecsgen tessellon-synth tessellon-icon
  emcmake cmake -G Ninja -S . -B "$web_dir" -DCMAKE_BUILD_TYPE=Release -DTESSELLON_WERROR=ON \
    -DTESSELLON_WEB_PREFIX="$cache/prefix" -DTESSELLON_HOST_TOOLS="$host_tools" >/dev/null
  cmake --build "$web_dir" -j "$jobs"
  echo "The page is in $web_dir/page/"
}

serve() {
  local port=${1:-8080}
  build  # only what changed is rebuilt
  echo "Tessellon: http://127.0.0.1:$port/"
  serve_page "$port"
}

serve_page() {
  local port=$1
  exec python3 - "$port" "$root/$web_dir/page" <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.data': 'application/octet-stream',
                      '.webmanifest': 'application/manifest+json'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

port, folder = int(sys.argv[1]), sys.argv[2]
server = http.server.ThreadingHTTPServer(('127.0.0.1', port),
                                         functools.partial(Handler, directory=folder))
server.serve_forever()
PY
}

check() {
  build
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  (serve_page "$port" >"$web_dir/serve.log" 2>&1) &
  check_server=$!
  trap 'kill "$check_server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; then
      break
    fi
    sleep 0.2
  done
  # The check stops the server itself to see the page load offline.
  TESSELLON_CHECK_SERVER_PID=$check_server node web/test/check.cjs "http://127.0.0.1:$port/" "$web_dir/check"
}

case "${1:-}" in
  build) build ;;
  serve) shift; serve "$@" ;;
  check) check ;;
  *) echo "usage: scripts/web.sh build | serve [PORT] | check" >&2; exit 2 ;;
esac
