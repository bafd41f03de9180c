#!/usr/bin/env python3
"""A new player whose game is killed (SIGKILL) at random moments and started again on the same data folder.

    killed.py PLAYER [--kills N] [--players P] [--seed S]

Each run drives tarnwick-play from standard input: it waits for the game to come up, reads `state`, clears the home
screen's windows, then plays (the tutorial, or stages of chapter 1) until it is killed at a random moment: in a battle,
during the victory's payment, a level-up or a save. Every run after a kill must reach the home screen or the tutorial,
keep the level and wallet of every `state` printed before the kill (each is read after the server saved the action it
shows), and hold no half-applied payment: a won stage pays gold and battle-pass points in one action, so after a
restart either both grew since the last state or neither did. P players run side by side, N kills in all.
"""

import argparse
import json
import os
import queue
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

VERBOSE = False
KEPT = ("Gold", "Gems", "PassPoints")
START_SECONDS = 60

# The tutorials of the features that the stages open would lead away from the road.
FINISH = "".join(f"finish {name}\n" for name in ("Menu", "Gear", "GearMerge", "Shop", "Idle", "BaseBuilding"))
TUTORIAL = "autoplay BattleState 60\n" + FINISH + "autoplay MainState 600\nstate\n"
STAGE = FINISH + "power 40 450\nstage 1 3\nuntil BattleState 30\nautoplay VictoryWindow 900\nautoplay MainState 120\nstate\n"
# How a player closes each window that the home screen opens by itself; any other is closed by a tap beside it.
CLOSE = {"NotificationPermissionWindow": 'tap "Not now"\n', "ShopPopupWindow": "tap Close\n"}


class Game:
    """One run of tarnwick-play, whose printed states are read as they come."""

    def __init__(self, player, folder, seed):
        self.errors = tempfile.TemporaryFile("w+")
        self.process = subprocess.Popen(
            [player, "--data", folder, "--seed", str(seed)],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=self.errors,
            text=True,
            env=dict(os.environ, SDL_VIDEODRIVER="offscreen"),
        )
        self.lines = queue.Queue()
        self.printed = []
        self.since = []
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.printed.append(line)
            self.lines.put(line)
        self.lines.put(None)

    def send(self, commands):
        try:
            self.process.stdin.write(commands)
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def state(self, seconds):
        """The next state printed, or None if the game ends or prints none in time."""
        deadline = time.monotonic() + seconds
        self.since = []
        while (left := deadline - time.monotonic()) > 0:
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                return None
            self.since.append(line)
            if line.startswith('{"screen"'):
                return json.loads(line)
        return None

    def report(self):
        """What the run printed, and the lines of its log that are not plain log lines or traces."""
        self.errors.seek(0)
        told = [line for line in self.errors if not line.startswith(("[log]", "at ", "[warning]")) and line.strip()]
        return "".join(self.printed)[-1500:] + "".join(told)[-1500:]

    def kill(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def at_home_or_tutorial(state):
    return state["screen"] == "MainState" or (state["level"] == 1 and state["screen"] in ("BattleState", "LoadingState"))


def check(before, after):
    """What a restart after `before` lost or half applied, or None."""
    if after["level"] < before["level"]:
        return f"the level went back from {before['level']} to {after['level']}"
    for currency in KEPT:
        if after["currencies"][currency] < before["currencies"][currency]:
            return f"{currency} went back from {before['currencies'][currency]} to {after['currencies'][currency]}"
    paid = [after["currencies"][c] > before["currencies"][c] for c in ("Gold", "PassPoints")]
    if paid[0] != paid[1]:
        return f"a payment is half applied: {before['currencies']} became {after['currencies']}"
    return None


def settle(game, holder, resume):
    """Clears the windows that the home screen opens one after another, until two looks in a row find none; takes up
    or abandons a battle that a kill cut short. False once the game has ended."""
    calm = 0
    for _ in range(30):
        if holder[0]["screen"] != "MainState" or calm == 2:
            break
        commands = "wait 2\ndump\nstate\n"
        if any("ChoiceDialog(Clone)/Frame/Buttons/OkButton" in line for line in game.since):
            calm = 0
            commands = 'tap "Yes"\nautoplay MainState 900\n' + commands if resume else 'tap "Abandon"\n' + commands
        elif any(line.startswith("button") and line.rstrip().endswith("Overlay/Return") for line in game.since):
            # A feature or skill unlocked on the way home.
            calm = 0
            commands = "tap Return\n" + commands
        elif holder[0]["windows"] or "screen MainState (Idle)\n" not in game.since:
            calm = 0
            if holder[0]["windows"]:
                commands = CLOSE.get(holder[0]["windows"][0], "tap CloseArea\n") + commands
        else:
            calm += 1
        game.send(commands)
        if (state := game.state(900)) is None:
            return False
        holder[0] = state
    return True


def drive(game, holder, resume):
    """Plays the tutorial, or stage after stage, until the game ends; holds the last state printed in holder[0]."""
    while settle(game, holder, resume < 0.5):
        game.send(TUTORIAL if holder[0]["screen"] != "MainState" else STAGE)
        if (state := game.state(900)) is None:
            return
        holder[0] = state


def play(player, kills, seed, root):
    """Plays one player through `kills` kills; returns the number of kills and the failures."""
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix="player-", dir=root)
    failures = []
    known = None
    done = 0
    run = 0
    while done < kills:
        run += 1
        game = Game(player, folder, seed * 1000 + run)
        game.send("wait 20\ndump\nstate\n")
        state = game.state(START_SECONDS)
        where = f"player {seed}, run {run}"
        if state is None:
            game.kill()
            failures.append(f"{where}: the game printed no state within {START_SECONDS} s: {game.report()}")
            break
        if not at_home_or_tutorial(state):
            failures.append(f"{where}: the game came up on {state['screen']} {state['windows']}")
        if VERBOSE:
            print(f"{where}: up on {state['screen']} {state['windows']}, level {state['level']}, "
                  f"{[state['currencies'][c] for c in KEPT]}", file=sys.stderr)
        if known and (fault := check(known, state)):
            failures.append(f"{where}: {fault}")
        known = state
        holder = [known]
        driver = threading.Thread(target=drive, args=(game, holder, rng.random()), daemon=True)
        driver.start()
        killed_at = rng.uniform(0.1, 12.0)
        deadline = time.monotonic() + killed_at
        while time.monotonic() < deadline and game.process.poll() is None:
            time.sleep(0.01)
        ended = game.process.poll()
        if VERBOSE:
            print(f"{where}: killed after {killed_at:.2f} s" if ended is None else f"{where}: ended with {ended}",
                  file=sys.stderr)
        game.kill()
        # The states printed before the kill are finished actions.
        driver.join()
        known = holder[0]
        if ended is None:
            done += 1
        elif ended != 0:
            failures.append(f"{where}: the game failed before the kill: {game.report()}")
            break
    shutil.rmtree(folder, ignore_errors=True)
    return done, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("--kills", type=int, default=10)
    parser.add_argument("--players", type=int, default=1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--verbose", action="store_true")
    arguments = parser.parse_args()
    global VERBOSE
    VERBOSE = arguments.verbose
    root = tempfile.mkdtemp(prefix="tarnwick-killed-")
    try:
        shares = [arguments.kills // arguments.players + (i < arguments.kills % arguments.players) for i in range(arguments.players)]
        with ThreadPoolExecutor(arguments.players) as pool:
            results = list(pool.map(lambda i: play(arguments.player, shares[i], arguments.seed + i, root), range(arguments.players)))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    kills = sum(done for done, _ in results)
    failures = [failure for _, found in results for failure in found]
    print(f"{kills} kills, {len(failures)} failures")
    for failure in failures:
        print(failure)
    return 1 if failures or kills < arguments.kills else 0


if __name__ == "__main__":
    sys.exit(main())
