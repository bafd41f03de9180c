#!/usr/bin/env python3
"""The data folder of a player past the tutorial, damaged a file at a time, and made read-only.

    damaged.py PLAYER [--jobs J] [--only GLOB] [--verbose]

For each file of the folder, emptied, cut to half its length and filled with noise of its length, the game starts on a
copy of the folder and must either recover (reach the home screen with the player's level and gold) or say which file is
at fault (its name on the screen). It must never crash, hang or come up as a new player. Then the
game starts once on the whole folder made read-only, and must recover or say which file or folder it cannot write.
"""

import argparse
import fnmatch
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

LIMIT_SECONDS = 60
CHECK = "wait 20\nstate\n"
TUTORIAL = "autoplay BattleState 60\nautoplay MainState 600\nstate\n"


# Root writes whatever the modes say. Without these capabilities it is held to the modes like any owner, and still
# reaches the game and its content wherever the checkout lies, even in a folder that only root may enter.
MODE_BYPASSING_CAPABILITIES = "-dac_override,-dac_read_search,-fowner"


def run(player, folder, script, held_to_modes=False):
    """Runs the game on the folder; returns (exit code or None on a hang, the last state or None, all it printed)."""
    command = [player, "--data", folder, "--seed", "1"]
    if held_to_modes and os.geteuid() == 0:
        command = ["setpriv", f"--bounding-set={MODE_BYPASSING_CAPABILITIES}", "--inh-caps=-all"] + command
    try:
        done = subprocess.run(
            command,
            input=script,
            capture_output=True,
            text=True,
            errors="replace",
            timeout=LIMIT_SECONDS,
            env=dict(os.environ, SDL_VIDEODRIVER="offscreen"),
        )
    except subprocess.TimeoutExpired as expired:
        return None, None, (expired.stdout or b"").decode(errors="replace")
    states = [json.loads(line) for line in done.stdout.splitlines() if line.startswith('{"screen"')]
    return done.returncode, states[-1] if states else None, done.stdout + done.stderr


def damage(path, how, rng):
    size = os.path.getsize(path)
    with open(path, "r+b") as file:
        if how == "emptied":
            file.truncate(0)
        elif how == "cut short":
            file.truncate(size // 2)
        else:
            file.write(bytes(rng.randrange(256) for _ in range(max(size, 64))))


def judge(code, state, printed, reference, names):
    """The outcome of a start: "recovered", "named the file", or what went wrong."""
    if code is None:
        return f"hung for {LIMIT_SECONDS} s"
    if code < 0:
        return f"crashed with signal {-code}"
    if state and state["screen"] == "MainState" and state["level"] == reference["level"] and (
        state["currencies"]["Gold"] == reference["currencies"]["Gold"]
    ):
        return "recovered"
    # The player stops at a logged error and shows the screen instead of the state: the home screen with the player's
    # level and gold on it is a recovery that said what it mended.
    shown = printed[printed.find("An error was logged.") :] if "An error was logged." in printed else ""
    if shown.startswith("An error was logged.\nscreen MainState") and (
        f'label  "{reference["level"]}"  Number' in shown and f'label  "{reference["currencies"]["Gold"]}"  Amount' in shown
    ):
        return "recovered, with an error logged"
    # The player's own words: a label on the screen, as the dialog that stops the start shows it.
    labels = [line for line in printed.splitlines() if line.startswith("label ")]
    if any(name in line for line in labels for name in names):
        if state and state["level"] < reference["level"]:
            return f"named the file but came up at level {state['level']} on {state['screen']}"
        return "named the file"
    if any(name in printed for name in names):
        return "named the file in the log only"
    if state and state["level"] < reference["level"]:
        return f"silently came up as a new player on {state['screen']}"
    shown = f"{state['screen']} at level {state['level']}" if state else "no state"
    return f"neither recovered nor named the file (exit {code}, {shown})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default="*", help="damage only the files whose path in the folder matches")
    parser.add_argument("--verbose", action="store_true")
    arguments = parser.parse_args()
    player = os.path.abspath(arguments.player)
    root = tempfile.mkdtemp(prefix="tarnwick-damaged-")
    os.chmod(root, 0o755)
    failures = []
    try:
        saved = os.path.join(root, "saved")
        os.mkdir(saved)
        code, state, printed = run(player, saved, TUTORIAL)
        if code != 0 or not state or state["screen"] != "MainState":
            print(f"The tutorial did not end on the home screen (exit {code}):\n{printed[-3000:]}")
            return 1
        if os.path.exists(lock := os.path.join(saved, ".lock")):
            os.remove(lock)
        reference = state
        files = sorted(
            os.path.relpath(os.path.join(folder, name), saved)
            for folder, _, names in os.walk(saved)
            for name in names
            if name != ".lock"
        )
        files = [name for name in files if fnmatch.fnmatch(name, arguments.only)]
        cases = [(name, how) for name in files for how in ("emptied", "cut short", "filled with noise")]

        def attempt(index):
            name, how = cases[index]
            copy = os.path.join(root, f"case{index}")
            shutil.copytree(saved, copy)
            path = os.path.join(copy, name)
            if how != "filled with noise" and os.path.getsize(path) == 0:
                shutil.rmtree(copy, ignore_errors=True)
                return name, how, "recovered (already empty)"
            damage(path, how, random.Random(index))
            code, state, printed = run(player, copy, CHECK)
            shutil.rmtree(copy, ignore_errors=True)
            stem = os.path.basename(name)
            return name, how, judge(code, state, printed, reference, {stem, os.path.splitext(stem)[0]})

        with ThreadPoolExecutor(arguments.jobs) as pool:
            outcomes = list(pool.map(attempt, range(len(cases))))

        # The folder read-only: as root, the game runs without the capabilities that would let it write anyway.
        locked = os.path.join(root, "locked")
        shutil.copytree(saved, locked)
        for folder, directories, names in os.walk(locked):
            for name in names:
                os.chmod(os.path.join(folder, name), 0o444)
        for folder, directories, names in os.walk(locked, topdown=False):
            os.chmod(folder, 0o555)
        code, state, printed = run(player, locked, CHECK, held_to_modes=True)
        outcomes.append(("(the whole folder)", "read-only", judge(code, state, printed, reference, {locked})))
        for folder, directories, names in os.walk(locked):
            os.chmod(folder, 0o755)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    tally = {}
    for name, how, outcome in outcomes:
        good = outcome.startswith("recovered") or outcome == "named the file"
        tally[outcome if good else "failed"] = tally.get(outcome if good else "failed", 0) + 1
        if not good:
            failures.append(f"{name} {how}: {outcome}")
        elif arguments.verbose:
            print(f"{name} {how}: {outcome}")
    print(f"{len(outcomes)} starts on {len(files)} files damaged three ways and the folder read-only: {tally}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
