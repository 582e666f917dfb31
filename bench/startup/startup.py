#!/usr/bin/env python3
"""Start-up times: launch to the window's first frame, launch to the lab's first output line.

Run from the build folder under a display, e.g.
    xvfb-run -a python3 bench/startup/startup.py --runs 15
Each program is started --runs times in turns; prints the median and the spread in ms. With
--game/--lab/--probe other builds can be timed in the same sitting.
"""
import argparse
import os
import statistics
import subprocess
import time

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.dirname(os.path.dirname(here))


def first_frame(game, probe):
    env = dict(os.environ, LD_PRELOAD=probe, TESSELLON_PROBE_EXIT="1")
    start = time.monotonic_ns()
    p = subprocess.Popen([game], env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         text=True)
    shown = None
    for line in p.stderr:
        if line.startswith("first-frame-ns "):
            shown = int(line.split()[1])
            break
    p.wait()
    return None if shown is None else (shown - start) / 1e6


def first_line(lab, level):
    start = time.monotonic_ns()
    p = subprocess.Popen([lab, "autoplay", "--level", str(level)], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    p.stdout.readline()
    took = (time.monotonic_ns() - start) / 1e6
    p.kill()
    p.wait()
    return took


def report(name, values):
    values = [v for v in values if v is not None]
    if not values:
        print(f"{name}: no figure")
        return
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    print(f"{name}: median {statistics.median(values):.1f} ms "
          f"(quartiles {q[0]:.1f}-{q[2]:.1f}, {len(values)} runs)")


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--runs", type=int, default=15)
    a.add_argument("--game", action="append")
    a.add_argument("--lab", action="append")
    a.add_argument("--level", type=int, default=13)
    a.add_argument("--probe", default=os.path.join(here, "libtessellon_first_frame_probe.so"))
    o = a.parse_args()
    games = o.game or [os.path.join(build, "app", "tessellon")]
    labs = o.lab or [os.path.join(build, "tools", "lab", "tessellon-lab")]
    frames = {g: [] for g in games}
    lines = {l: [] for l in labs}
    for _ in range(o.runs):
        for g in games:
            frames[g].append(first_frame(g, o.probe))
        for l in labs:
            lines[l].append(first_line(l, o.level))
    for g in games:
        report(f"first frame of {g}", frames[g])
    for l in labs:
        report(f"first line of {l} autoplay --level {o.level}", lines[l])


if __name__ == "__main__":
    main()
