#!/bin/sh
# The window's heap and resident size at the start menu: runs `tessellon` under heaptrack for
# SECONDS (default 5), ends it as closing the window would (SIGTERM), then prints the peak heap,
# the peak resident size and the largest heap consumers. Run it under a display, e.g.
#   xvfb-run -a bench/memory/window-heap.sh build/app/tessellon 5
# (the lab's figures need no display: /usr/bin/time -f %M and heaptrack on
#  tessellon-lab render --level 13 --at 12 --out frame.png).
set -e
game=${1:?usage: window-heap.sh GAME [SECONDS]}
seconds=${2:-5}
out=$(mktemp -d)
heaptrack -o "$out/heap" "$game" > "$out/log" 2>&1 &
tracer=$!
sleep "$seconds"
# The game runs as heaptrack's child; end only that process.
for pid in $(pgrep -P "$tracer" -x "$(basename "$game")"); do kill -TERM "$pid"; done
wait "$tracer" || true
heaptrack_print "$out/heap.zst" 2>/dev/null | grep -E "peak heap memory|peak RSS"
heaptrack_print --print-peaks=1 --print-allocators=0 --print-temporary=0 --print-leaks=0 \
    --peak-limit 8 --sub-peak-limit 2 "$out/heap.zst" 2>/dev/null |
    grep -E "peak memory consumed|^    [A-Z][A-Za-z:]+::" | head -40
rm -rf "$out"
