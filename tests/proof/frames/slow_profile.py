#!/usr/bin/env python3
"""slow_profile.py FRAMES.tsv PERF.data [TIMES] [FROM TO] [--runs TSV...] [--against-rest] [--top N]

Cuts a profile taken with `perf record --call-graph dwarf -k CLOCK_MONOTONIC` on tarnwick-play to the frames of the
battle whose own time is more than TIMES (2 unless given) the median of its most crowded stretch, as the frame proof
judges them; with FROM and TO, to those frames within that stretch of game seconds. FRAMES.tsv is what
`measure WORST FILE` wrote for the same run. With TIMES 0, every frame of the stretch counts. It prints the functions
that hold the samples, themselves and on the stack, as microseconds a frame in those frames and in the frames at full
load (or with --against-rest, in the other frames of the stretch), those that the slow frames spend the most more on
first.
"""
import argparse
import bisect
import collections
import csv
import subprocess
import sys


def read_frames(path):
    with open(path) as file:
        rows = list(csv.DictReader(file, delimiter="\t"))
    frames = []
    for row in rows:
        frames.append((float(row["monotonic"]), float(row["wallMs"]) / 1000.0, float(row["owned"]),
                       int(row["demons"]), float(row["second"])))
    return frames


def full_load_median(frames):
    peak = max(frame[3] for frame in frames)
    if peak == 0:
        sys.exit("The frames show no demons.")
    crowded = (peak * 9 + 9) // 10
    owned = sorted(frame[2] for frame in frames if frame[3] >= crowded)
    return owned[len(owned) // 2]


def parse_samples(lines):
    """Yields (monotonic second, [function, ...] innermost first) of each sample of the game's main thread, from what
    `perf script -F pid,tid,time,ip,sym` prints: a line for the sample, then one for each frame of its stack."""
    time = None
    stack = []
    for line in lines:
        if not line.strip():
            if time is not None and stack:
                yield time, stack
            time, stack = None, []
            continue
        if not line.startswith("\t"):  # a sample's own line, its ids padded with blanks; its stack follows
            fields = line.split()
            pid, tid = fields[0].split("/")
            # The game steps its frames on its main thread, whose id is the process's.
            time = float(fields[1].rstrip(":")) if pid == tid else None
            continue
        if time is not None:
            parts = line.split(None, 1)
            stack.append(parts[1].strip() if len(parts) > 1 else parts[0])
    if time is not None and stack:
        yield time, stack


def samples(perf_data):
    script = subprocess.Popen(["perf", "script", "--no-inline", "-i", perf_data, "-F", "pid,tid,time,ip,sym"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    yield from parse_samples(script.stdout)
    script.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("frames")
    parser.add_argument("perf_data")
    parser.add_argument("times", nargs="?", type=float, default=2.0)
    parser.add_argument("stretch", nargs="*", type=float)
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--runs", nargs="+", default=[], metavar="TSV",
                        help="frames of other runs of the same seed: a frame is judged by its least own time over "
                             "all of them, so that only what the game does in every run counts as slow")
    parser.add_argument("--against-rest", action="store_true",
                        help="compare with the other frames of the stretch instead of those at full load")
    args = parser.parse_args()
    if len(args.stretch) not in (0, 2):
        parser.error("give both ends of the stretch, FROM and TO, or neither")
    frames = read_frames(args.frames)
    for run in args.runs:
        others = read_frames(run)
        if len(others) != len(frames):
            sys.exit(f"{run} has {len(others)} frames, {args.frames} {len(frames)}: not the same play.")
        frames = [(*frame[:2], min(frame[2], other[2]), *frame[3:]) for frame, other in zip(frames, others)]
    median = full_load_median(frames)
    limit = args.times * median
    starts = [frame[0] for frame in frames]
    slow = [False] * len(frames)
    for i, frame in enumerate(frames):
        inside = not args.stretch or args.stretch[0] <= frame[4] <= args.stretch[1]
        slow[i] = inside and frame[2] > limit
    crowded = (max(frame[3] for frame in frames) * 9 + 9) // 10
    full = [frame[3] >= crowded for frame in frames]
    if args.against_rest:
        full = [not slow[i] and (not args.stretch or args.stretch[0] <= frame[4] <= args.stretch[1])
                for i, frame in enumerate(frames)]
    print(f"Full-load median {median:.3f} ms; {sum(slow)} frames over {limit:.3f} ms of {len(frames)}.")
    # For each group: its frames and their own time, the samples, and the samples of each function, itself and on the
    # stack.
    groups = {name: [0, 0.0, 0, collections.Counter(), collections.Counter()] for name in ("slow", "full")}
    for i, frame in enumerate(frames):
        for name, member in (("slow", slow), ("full", full)):
            if member[i]:
                groups[name][0] += 1
                groups[name][1] += frame[2]
    for time, stack in samples(args.perf_data):
        i = bisect.bisect_right(starts, time) - 1
        if i < 0 or time > frames[i][0] + frames[i][1]:
            continue  # between frames, or before or after the battle
        for name, member in (("slow", slow), ("full", full)):
            if not member[i]:
                continue
            group = groups[name]
            group[2] += 1
            group[3][stack[0]] += 1
            for function in set(stack):
                group[4][function] += 1

    # A function's time in a frame of a group: its share of the group's samples times the group's mean frame.
    def per_frame(name, which):
        count, owned, total, own, inclusive = groups[name]
        counter = own if which == 3 else inclusive
        return {function: 1000.0 * owned / count * hits / total for function, hits in counter.items()} if total else {}

    other = "the other frames of the stretch" if args.against_rest else "the frames at full load"
    for name, title in (("slow", "the slow frames"), ("full", other)):
        count, owned, total = groups[name][:3]
        print(f"{title.capitalize()}: {count}, {owned / max(count, 1):.3f} ms each, {total} samples.")
    for which, title in ((3, "themselves"), (4, "on the stack")):
        slow_times, full_times = per_frame("slow", which), per_frame("full", which)
        print(f"\nMicroseconds a frame, {title}: slow, {'the rest' if args.against_rest else 'at full load'}, and the "
              "difference, most first.")
        rows = sorted(slow_times, key=lambda function: full_times.get(function, 0.0) - slow_times[function])
        for function in rows[:args.top]:
            slow_us, full_us = slow_times[function], full_times.get(function, 0.0)
            print(f"  {slow_us:7.1f} {full_us:7.1f} {slow_us - full_us:+7.1f}  {function[:150]}")

if __name__ == "__main__":
    main()
