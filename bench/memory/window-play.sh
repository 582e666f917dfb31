#!/bin/sh
# The window's resident size over minutes of real play: starts `tessellon` with the play probe
# preloaded (PlayProbe.cpp: it clicks PLAY, keeps tapping what is due and goes on to the next
# level; past the last level the game replays the last, the densest), saved progress in a fresh
# folder of its own that starts at the last level, and prints the resident size, threads, CPU
# and frames a second every STEP seconds for SECONDS (see README.md). Run it under a display,
# from the repository root:
#   xvfb-run -a bench/memory/window-play.sh build/app/tessellon 330 30
#   MODE=restart ...    every level is lost at once and restarted: level starts and ends
#   HEAPTRACK=1 ...     runs it under heaptrack and ends it with SIGKILL, so heaptrack's
#                       "leaked" is what was allocated at that moment; KEEP=FILE keeps the
#                       recording. Two runs of different lengths compared show what grows:
#                       heaptrack_print --print-leaks=1 -d SHORT.zst LONG.zst
#   LEVEL=N ...         starts at level N instead (the last level is 13)
# The probe is built as build/bench/memory/libtessellon_play_probe.so beside the game's build.
set -e
game=${1:?usage: window-play.sh GAME [SECONDS] [STEP]}
seconds=${2:-330}
step=${3:-30}
level=${LEVEL:-13}
build=$(cd "$(dirname "$game")/.." && pwd)
probe=${PROBE:-$build/bench/memory/libtessellon_play_probe.so}
out=$(mktemp -d)
data="$out/data/Brindlewood/Tessellon"
mkdir -p "$data"
# The tutorial and every level before the one to play are behind the player.
cat > "$data/SavedData.json" <<JSON
{"format": "Tessellon saved data", "version": 1, "hex": {},
 "ints": {"FinishedLevel": $((level - 1))},
 "strings": {"CurrentWorld": "starfield", "UnlockedWorlds": "{\"worldNames\":[\"starfield\"]}"}}
JSON
export XDG_DATA_HOME="$out/data"
export TESSELLON_PLAY_ANALYTICS="$data/Analytics.jsonl"
export TESSELLON_PLAY_MODE=${MODE:-play}
export TESSELLON_PLAY_FRAMES="$out/frames"
if [ -n "$HEAPTRACK" ]; then
    LD_PRELOAD="$probe" heaptrack -o "$out/heap" "$game" > "$out/log" 2>&1 &
else
    LD_PRELOAD="$probe" "$game" > "$out/log" 2>&1 &
fi
runner=$!
sleep 0.5
pid=$runner
if [ -n "$HEAPTRACK" ]; then
    # The game runs as heaptrack's child once heaptrack has started it.
    pid=
    for _ in $(seq 100); do
        pid=$(pgrep -P "$runner" -x "$(basename "$game")" | head -1) || true
        [ -n "$pid" ] && break
        sleep 0.1
    done
    if [ -z "$pid" ]; then
        echo "window-play.sh: heaptrack did not start the game" >&2
        kill -TERM "$runner" 2>/dev/null || true
        exit 1
    fi
fi
elapsed=0
ticks=$(getconf CLK_TCK)
cpu_before=0
frames_before=0
while [ "$elapsed" -le "$seconds" ]; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)
    # CPU time over the last step, in percent of one core.
    load=$(( (cpu - cpu_before) * 100 / ticks / (step > 0 ? step : 1) ))
    cpu_before=$cpu
    frames=$(cat "$TESSELLON_PLAY_FRAMES" 2>/dev/null || true)
    # Caught between the probe's truncating and writing: the count of the last step.
    [ -n "$frames" ] || frames=$frames_before
    fps=$(( (frames - frames_before) / (step > 0 ? step : 1) ))
    frames_before=$frames
    levels=$(grep -c '"game_started"' "$TESSELLON_PLAY_ANALYTICS" 2>/dev/null || true)
    echo "t=${elapsed}s rss=$((rss / 1024)).$(( (rss % 1024) * 10 / 1024 )) MB threads=$threads cpu=${load}% fps=$fps levels_started=${levels:-0}"
    [ "$elapsed" -ge "$seconds" ] && break
    sleep "$step"
    elapsed=$((elapsed + step))
done
if [ -n "$HEAPTRACK" ]; then kill -KILL "$pid" 2>/dev/null || true; else kill -TERM "$pid" 2>/dev/null || true; fi
wait "$runner" || true
echo "won: $(grep -c '"didWin":true' "$TESSELLON_PLAY_ANALYTICS" 2>/dev/null || true)" \
     "lost: $(grep -c '"didWin":false' "$TESSELLON_PLAY_ANALYTICS" 2>/dev/null || true)"
if [ -n "$HEAPTRACK" ]; then
    heaptrack_print "$out/heap.zst" 2>/dev/null | grep -E "peak heap memory|peak RSS|leaked"
    heaptrack_print --print-peaks=0 --print-allocators=0 --print-temporary=0 --print-leaks=1 \
        --peak-limit 12 --sub-peak-limit 3 "$out/heap.zst" 2>/dev/null | sed -n '/MEMORY LEAKS/,$p' |
        grep -E "leaked over|^    [A-Za-z_]" | head -${LINES_SHOWN:-60}
    [ -n "$KEEP" ] && cp "$out/heap.zst" "$KEEP"
fi
rm -rf "$out"
