#!/usr/bin/env python3
"""Prints our framework's per-operation figures as ratios to the reference store.

    bench_ecs --benchmark_filter='_Ours|_Ref' --benchmark_repetitions=9 \
              --benchmark_format=json > run.json
    bench/ecs/compare.py [--min] run.json[,run2.json...] [before.json[,...]]

Takes the median of the repetitions of each benchmark (with --min the fastest, the one the
machine's other work disturbed least); a comma-separated list pools the repetitions of several
runs. With a second argument (the same runs of an older build) it also shows our figure then,
its ratio to that run's reference, and how the ratio to the reference changed (now / then).
bench/ecs/compare-builds.sh makes such runs of two builds by turns.
"""

import json
import statistics
import sys
from collections import defaultdict


def figures(paths, statistic):
    values = defaultdict(list)
    for path in paths.split(","):
        with open(path) as f:
            run = json.load(f)
        for b in run["benchmarks"]:
            if b.get("run_type") == "aggregate" or "per_op" not in b:
                continue
            values[b["run_name"]].append(b["per_op"] * 1e9)  # nanoseconds
    return {name: statistic(v) for name, v in values.items()}


def main():
    args = sys.argv[1:]
    statistic = statistics.median
    if args and args[0] == "--min":
        statistic = min
        args = args[1:]
    now = figures(args[0], statistic)
    then = figures(args[1], statistic) if len(args) > 1 else {}
    header = f"{'operation':<26}{'n':>6}{'ours ns':>10}{'ref ns':>9}{'ours/ref':>10}"
    if then:
        header += f"{'before ns':>11}{'before/ref':>12}{'change':>12}"
    print(header)
    for name in sorted(now, key=lambda n: (n.split("/")[0], int(n.split("/")[1]))):
        base, count = name.split("/")
        if not base.endswith("_Ours"):
            continue
        operation = base[len("BM_"):-len("_Ours")]
        refs = sorted(r for r in now if r.startswith(f"BM_{operation}_Ref") and
                      r.endswith(f"/{count}"))
        for ref in refs:
            kind = ref.split("/")[0][len(f"BM_{operation}_Ref"):]
            label = f"{operation} ({kind})" if kind else operation
            line = (f"{label:<26}{count:>6}{now[name]:>10.2f}{now[ref]:>9.2f}"
                    f"{now[name] / now[ref]:>10.2f}")
            if name in then and ref in then:
                # Each run against its own reference: the machine may have been busier.
                line += (f"{then[name]:>11.2f}{then[name] / then[ref]:>12.2f}"
                         f"{(now[name] / now[ref]) / (then[name] / then[ref]):>12.2f}")
            print(line)


if __name__ == "__main__":
    main()
