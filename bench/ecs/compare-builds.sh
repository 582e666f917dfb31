#!/usr/bin/env bash
# Compares two builds of the entity benchmarks on a shared machine: runs them by turns, each
# pinned to the same core, RUNS times, and prints each operation's ratio to the reference store
# for both, from the fastest run of each benchmark.
#   bench/ecs/compare-builds.sh BEFORE_BENCH_ECS NOW_BENCH_ECS [RUNS] [CPU] [FILTER]
set -euo pipefail
usage="usage: bench/ecs/compare-builds.sh BEFORE_BENCH_ECS NOW_BENCH_ECS [RUNS] [CPU] [FILTER]"
before=${1:?$usage}
now=${2:?$usage}
runs=${3:-9}
cpu=${4:-0}
filter=${5:-_Ours|_Ref}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for i in $(seq "$runs"); do
  taskset -c "$cpu" "$before" --benchmark_filter="$filter" --benchmark_min_time=0.05 \
    --benchmark_format=json > "$out/before$i.json"
  taskset -c "$cpu" "$now" --benchmark_filter="$filter" --benchmark_min_time=0.05 \
    --benchmark_format=json > "$out/now$i.json"
done
list() { ls "$out"/"$1"*.json | paste -sd, -; }
python3 "$(dirname "$0")/compare.py" --min "$(list now)" "$(list before)"
