#!/usr/bin/env python3
"""own_frames.py FRAMES.tsv [FRAMES.tsv...] [--from SECOND] [--to SECOND] [--top N] [--cycle FRAMES] [--over TIMES]

Lays side by side the frames files that `measure WORST FILE` wrote for several runs of one seed, which play the same
frames, and takes each frame's least own time over the runs: what the game itself does in it, the machine's share
left out. It prints the full-load median of those least times and the slowest frames by them, within the stretch of
game seconds given, each with its time in every run, its demons, kills, windows and allocations; then, for every run,
its own worst frame of that stretch against its own full-load median. With
--cycle, also the median least time of the stretch's frames at each place in a cycle of that many frames: work done
every 0.2 s in one frame shows at one place of a cycle of 12. With --over, every run's frames whose own time is over
that many times its own full-load median, in stretches of frames close together, each with its least time over the
runs and what else happened while it ran: this thread's page faults, the times the kernel took its CPU away and how
long it stood ready, the CPU time of the game's other threads, moves to another CPU, the change of resident memory
and of the allocator's main heap, and how many of the machine's CPUs were busy and what the host took from them.
"""
import argparse
import csv
import os
import sys

# Frames over the limit at most this far apart belong to one stretch.
STRETCH_GAP = 6
BUSY_WINDOW_MS = 100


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
    parser.add_argument("--over", type=float, default=0.0)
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
    if args.over > 0:
        for path, run, times in zip(args.frames, runs, owned):
            own_median = full_load_median(times, demons)
            print_stretches(path, run, times, least, [i for i in inside if times[i] > args.over * own_median],
                            own_median)


def figure(row, name):
    """A column of the frames file as a number; 0 where the file has no such column, or it is unknown (-1)."""
    value = float(row.get(name) or 0)
    return value if value >= 0 else 0.0


def busy_cpus(rows):
    """How many of the machine's CPUs were busy on average while the frames ran, by its clock ticks."""
    wall_ticks = sum(figure(row, "wallMs") for row in rows) / 1000.0 * os.sysconf("SC_CLK_TCK")
    return sum(figure(row, "busyTicks") for row in rows) / wall_ticks if wall_ticks else 0.0


def around(run, first, last):
    """The frames from first to last, widened on both sides to at least BUSY_WINDOW_MS of wall time: a clock tick is
    10 ms, so the machine's busy CPUs tell something only over such a stretch."""
    wall = sum(figure(run[i], "wallMs") for i in range(first, last + 1))
    while wall < BUSY_WINDOW_MS and (first > 0 or last < len(run) - 1):
        for i in ([first - 1] if first > 0 else []) + ([last + 1] if last < len(run) - 1 else []):
            wall += figure(run[i], "wallMs")
        first, last = max(first - 1, 0), min(last + 1, len(run) - 1)
    return run[first:last + 1]


SUMMED = ("minorFaults", "majorFaults", "involuntary", "queuedMs", "involuntaryBefore", "queuedBeforeMs", "othersMs",
          "moved", "residentKB", "breakKB", "allocations", "stolenTicks")


def print_stretches(path, run, times, least, over, median):
    print(f"{path}: {len(over)} frames over the limit given, the machine busy on {busy_cpus(run):.1f} CPUs over "
          f"all its frames.")
    stretches = []
    for i in over:
        if stretches and i - stretches[-1][-1] <= STRETCH_GAP:
            stretches[-1].append(i)
        else:
            stretches.append([i])
    for stretch in stretches:
        rows = run[stretch[0]:stretch[-1] + 1]
        worst = max(stretch, key=lambda i: times[i])
        total = {name: sum(figure(row, name) for row in rows) for name in SUMMED}
        print(f"  {run[stretch[0]]['second']}-{run[stretch[-1]]['second']} s: {len(stretch)} over of {len(rows)}, "
              f"worst {times[worst]:.3f} ms {times[worst] / median:.2f}x (wall {float(run[worst]['wallMs']):.3f}), "
              f"its least {least[worst]:.3f} ms; demons {run[worst]['demons']} kills "
              f"{sum(int(row['kills']) for row in rows)} windows '{run[worst]['windows']}' allocations "
              f"{total['allocations']:.0f}; faults {total['minorFaults']:.0f} minor {total['majorFaults']:.0f} major; "
              f"preempted {total['involuntary']:.0f} in ({total['queuedMs']:.3f} ms) and "
              f"{total['involuntaryBefore']:.0f} before ({total['queuedBeforeMs']:.3f} ms); other threads "
              f"{total['othersMs']:.3f} ms; moved {total['moved']:.0f}; resident {total['residentKB']:+.0f} kB, heap end "
              f"{total['breakKB']:+.0f} kB; the machine busy on {busy_cpus(around(run, stretch[0], stretch[-1])):.1f} "
              f"CPUs, stolen {total['stolenTicks']:.0f} ticks")


if __name__ == "__main__":
    main()
