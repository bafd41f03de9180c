#!/usr/bin/env python3
"""own_frames.py FRAMES.tsv [FRAMES.tsv...] [--from SECOND] [--to SECOND] [--top N] [--cycle FRAMES]

Lays side by side the frames files that `measure WORST FILE` wrote for several runs of one seed, which play the same
frames, and takes each frame's least own time over the runs: what the game itself does in it, the machine's share
left out. It prints the full-load median of those least times and the slowest frames by them, within the stretch of
game seconds given, each with its time in every run, its demons, kills, windows and allocations; then, for every run,
its own worst frame of that stretch against its own full-load median, as the frame proof judges a run. With
--cycle, also the median least time of the stretch's frames at each place in a cycle of that many frames: work done
every 0.2 s in one frame shows at one place of a cycle of 12.
"""
import argparse
import csv
import sys


def read(path):
    with open(path) as file:
        return list(csv.DictReader(file, delimiter="\t"))


def full_load_median(times, demons):
    peak = max(demons)
    if peak == 0:
        sys.exit("The frames show no demons.")
    crowded = (peak * 9 + 9) // 10
    chosen = sorted(time for time, count in zip(times, demons) if count >= crowded)
    return chosen[len(chosen) // 2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("frames", nargs="+")
    parser.add_argument("--from", dest="start", type=float, default=0.0)
    parser.add_argument("--to", dest="end", type=float, default=float("inf"))
    parser.add_argument("--top", type=int, default=15)
    parser.add_argument("--cycle", type=int, default=0)
    args = parser.parse_args()
    runs = [read(path) for path in args.frames]
    if len({len(run) for run in runs}) != 1:
        sys.exit("The runs do not have the same frames: " + ", ".join(str(len(run)) for run in runs) + ".")
    first = runs[0]
    demons = [int(row["demons"]) for row in first]
    owned = [[float(row["owned"]) for row in run] for run in runs]
    least = [min(times) for times in zip(*owned)]
    inside = [i for i, row in enumerate(first) if args.start <= float(row["second"]) <= args.end]
    if not inside:
        sys.exit("No frame lies in that stretch.")
    median = full_load_median(least, demons)
    print(f"{len(runs)} runs, {len(first)} frames; the least times' full-load median {median:.3f} ms.")
    for i in sorted(sorted(inside, key=lambda i: -least[i])[:args.top]):
        row = first[i]
        each = " ".join(f"{times[i]:.3f}" for times in owned)
        print(f"  {row['second']:>7} s  {least[i]:.3f} ms  {least[i] / median:4.2f}x  runs {each}  demons "
              f"{row['demons']}  kills {row['kills']}  windows '{row['windows']}'  allocations {row['allocations']}")
    if args.cycle > 0:
        places = [sorted(least[i] for i in inside if i % args.cycle == place) for place in range(args.cycle)]
        print(f"Median least time at each place of a cycle of {args.cycle} frames:",
              " ".join(f"{place[len(place) // 2]:.3f}" if place else "-" for place in places))
    for path, times in zip(args.frames, owned):
        worst = max(inside, key=lambda i: times[i])
        own_median = full_load_median(times, demons)
        print(f"{path}: worst {times[worst]:.3f} ms at {first[worst]['second']} s, "
              f"{times[worst] / own_median:.2f} times its full-load median {own_median:.3f} ms.")


if __name__ == "__main__":
    main()
