#!/usr/bin/env python3
"""warm_frames.py BENCH: runs the battle frame benchmarks once, BattleFrame/100 and /500 and LongBattle/100, forty
seconds of the smaller fight, and fails unless each ran and its warm frames took no memory from the heap. Their times
are tools/figures' to measure; what is judged here is the count of blocks, which no machine changes."""

import json
import subprocess
import sys

NAMES = ("BattleFrame/100", "BattleFrame/500", "LongBattle/100")


def main():
    done = subprocess.run(
        [sys.argv[1], "--benchmark_filter=^(BattleFrame|LongBattle)/(100|500)/", "--benchmark_format=json"],
        capture_output=True, text=True)
    if done.returncode != 0:
        print(f"The benchmarks ended with {done.returncode}:\n{done.stderr}")
        return 1
    ran = {bench["run_name"].split("/iterations")[0]: bench for bench in json.loads(done.stdout)["benchmarks"]}
    faults = []
    for name in NAMES:
        bench = ran.get(name)
        if bench is None:
            faults.append(f"{name} did not run")
        elif bench.get("error_occurred"):
            faults.append(f"{name}: {bench.get('error_message')}")
        elif bench.get("allocations", 0) != 0:
            faults.append(f"{name}: {bench['allocations']:g} blocks a warm frame")
        else:
            print(f"{name}: {bench['iterations']} warm frames, no block taken from the heap")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
