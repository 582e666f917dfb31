#!/usr/bin/env bash
# Fuzzes one parser (or all of them) for a fixed time with clang's libFuzzer, under ASan and
# UBSan, in build-fuzz/:
#
#   scripts/fuzz.sh NAME SECONDS     NAME: saved_data, level, wav, ecs, or all (SECONDS each)
#
# The corpus grows in build-fuzz/corpus/NAME, seeded from fuzz/corpus/NAME. An input that
# crashes, hangs or leaks is kept in build-fuzz/findings/NAME/ and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(saved_data level wav ecs)
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS   (NAME: ${targets[*]} or all)" >&2
  exit 2
fi
name=$1
seconds=$2
if [ "$name" = all ]; then
  selected=("${targets[@]}")
else
  case " ${targets[*]} " in
    *" $name "*) selected=("$name") ;;
    *) echo "scripts/fuzz.sh: no fuzz target \"$name\" (${targets[*]} or all)" >&2; exit 2 ;;
  esac
fi

scripts/install-deps.sh
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -G Ninja -S . -B "$build" -DTESSELLON_FUZZ=ON -DTESSELLON_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "${JOBS:-6}" --target "${selected[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in "${selected[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$target.log"
  echo "fuzzing $target for $seconds s"
  if ! "$build/fuzz/fuzz_$target" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$findings/" >"$log" 2>&1; then
    status=1
    echo "fuzz_$target found a problem; the input is in $findings/, the report in $log" >&2
    tail -n 40 "$log" >&2
  fi
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  echo "$target: ${runs:-?} inputs in $seconds s, corpus $(ls "$corpus" | wc -l) files," \
    "findings $(ls "$findings" | wc -l)"
done
exit $status
