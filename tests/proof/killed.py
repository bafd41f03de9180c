#!/usr/bin/env python3
"""A new player whose game is killed (SIGKILL) at random moments and started again on the same data folder.

    killed.py PLAYER [--kills N] [--players P] [--seed S]

Each run drives tarnwick-play from standard input: it waits for the game to come up, reads `state`, clears the home
screen's windows, then plays (the tutorial, or stages of chapter 1) until it is killed at a random moment: in a battle,
during the victory's payment, a level-up or a save. Every run after a kill must reach the home screen or the tutorial,
keep the level and wallet of every `state` printed before the kill (each is read after the server saved the action it
shows), and hold no half-applied payment: a won stage pays gold and battle-pass points in one action, so after a
restart either both grew since the last state or neither did. P players run side by side, N kills in all.

Once past the tutorial, a player is raised to level 10 and goes through each meta screen's script of screens/ once (see
tour.py), killed there as anywhere: the shop, gear, runes, town, upgrade yard, battle pass, quests and the joyride's
gate run. The tables that those screens write are read from the folder whenever the game prints a state and again once
it is killed, as the next start finds them (a save that the kill cut short among its renames is completed there first):
none of them may go back, and the action cut short is applied whole or not at all (a building raised
only with its gold paid, a reward claimed only with what it pays).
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

import tour

VERBOSE = False
KEPT = ("Gold", "Gems", "PassPoints")
START_SECONDS = 60
LATEST_KILL_SECONDS = 30
# The kills that a player who has been through every screen takes in the stages before it begins again.
STAGE_KILLS = 2

# The tutorials of the features that the stages open would lead away from the road.
FINISH = "".join(f"finish {name}\n" for name in ("Menu", "Gear", "GearMerge", "Shop", "Idle", "BaseBuilding"))
TUTORIAL = "autoplay BattleState 60\n" + FINISH + "autoplay MainState 600\nstate\n"
STAGE = FINISH + "power 40 450\nstage 1 3\nuntil BattleState 30\nautoplay VictoryWindow 900\nautoplay MainState 120\nstate\n"
BEGIN = FINISH + "level 10\nwait 3\npower 60 600\nstage 1 3\nuntil BattleState 30\nautoplay VictoryWindow 900\nautoplay MainState 120\nstate\n"
SCRIPTS = {"tutorial": TUTORIAL, "begin": BEGIN, "stage": STAGE, **{name: tour.script(name) for name in tour.SCREENS}}
# What an action of a screen pays or is paid, moved together with its table: (table, currency, +1 if the action adds to
# it or -1 if it takes from it). The gear's levelling may cost gold, which only a levelled slot may take.
PAID = {
    "shop": ("StoreItemsTable.json", "Gems", 1),
    "town": ("BuildingTable.json", "Gold", -1),
    "yard": ("GraveUpgradeDataTable.json", "Gold", -1),
    "pass": ("BattlePassTable.json", "Gold", 1),
    "quests": ("PersonalQuestTable.json", "DailyQuestPoints", 1),
}
SPENDS_GOLD = {"town": "BuildingTable.json", "yard": "GraveUpgradeDataTable.json", "gear": "GearSlotsDataTable.json"}


# A save of several tables stages each beside its target, then writes the journal that lists them and renames them in
# turn; a kill among the renames leaves the rest to the next start, which completes the journal before it reads.
JOURNAL = ".commit"
STAGED = ".staged"


def committed(folder, table):
    """Where the next start finds the table: its staged copy while a journal lists it, None where the journal removes
    it, else the table itself."""
    try:
        with open(os.path.join(folder, JOURNAL), encoding="utf-8") as file:
            listed = {line[1:]: line[0] for line in file.read().splitlines() if line}
    except FileNotFoundError:
        listed = {}
    if listed.get(table) == "-":
        return None
    staged = os.path.join(folder, table + STAGED)
    if listed.get(table) == "+" and os.path.isfile(staged):
        return staged
    return os.path.join(folder, table)


def rows(folder, table):
    path = committed(folder, table)
    if path is None:
        return []
    try:
        with open(path, encoding="utf-8") as file:
            data = json.load(file).get("Data") or {}
    except FileNotFoundError:
        return []
    return [row for row in data.values() if isinstance(row, dict)]


def largest_id(found):
    return max((row.get("Id", 0) for row in found), default=0)


# How far a player has come in each table, as a tuple that an action of its screen only ever makes larger. Ids are
# never used again, so a new record, or a day's new quests, count as further.
MEASURES = {
    # A record is made when the shop first shows its item; its availability keeps a purchase time once it is bought.
    "StoreItemsTable.json": lambda found: sum("LastPurchaseTime" in (row.get("Availability") or {}) for row in found),
    "GearItemTable.json": lambda found: largest_id(found),
    "EquippedGearTable.json": lambda found: sum(len(row.get("EquippedGearIds") or {}) for row in found),
    "GearSlotsDataTable.json": lambda found: sum(sum((row.get("SlotLevels") or {}).values()) for row in found),
    "RuneTable.json": lambda found: largest_id(found),
    "EquippedRunesTable.json": lambda found: sum(sum(1 for slot in row.get("Slots") or [] if slot) for row in found),
    "BuildingTable.json": lambda found: sum(row.get("LevelState", 0) for row in found),
    "GraveUpgradeDataTable.json": lambda found: sum(row.get("PaidLevels", 0) for row in found),
    "BattlePassTable.json": lambda found: sum(
        sum(bool(value) for key, value in stage.items() if key.startswith("Claimed"))
        for row in found
        for stage in row.get("Stages") or []
    ),
    "PersonalQuestTable.json": lambda found: (largest_id(found), sum(bool(row.get("IsClaimed")) for row in found)),
    "JoyrideDataTable.json": lambda found: max(
        ((row.get("PeriodStart", ""), row.get("Entries", 0), row.get("Claims", 0), bool(row.get("MinigamesData")))
         for row in found),
        default=(),
    ),
}
assert set(MEASURES) == set(tour.TABLES)


def measure(folder):
    """How far the player has come in each table of the meta screens."""
    return {table: MEASURES[table](rows(folder, table)) for table in MEASURES}


def went_back(before, after):
    """The tables that lost progress between two measures."""
    return [table for table in MEASURES if after[table] < before[table]]


# How a player closes each window that the home screen opens by itself; any other is closed by a tap beside it.
CLOSE = {"NotificationPermissionWindow": 'tap "Not now"\n', "ShopPopupWindow": "tap Close\n"}


class Game:
    """One run of tarnwick-play, whose printed states are read as they come."""

    def __init__(self, player, folder, seed):
        self.folder = folder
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


def check(before, after, step=None, measured=None, now=None):
    """What a restart after `before` lost or half applied, or None. `step` is the script cut short by the kill, and
    `measured` and `now` the tables before it and after the kill."""
    if after["level"] < before["level"]:
        return f"the level went back from {before['level']} to {after['level']}"
    grew = {table: now[table] > measured[table] for table in MEASURES} if measured and now else {}
    for currency in KEPT:
        if after["currencies"][currency] < before["currencies"][currency]:
            if currency == "Gold" and step in SPENDS_GOLD and grew.get(SPENDS_GOLD[step]):
                continue
            return f"{currency} went back from {before['currencies'][currency]} to {after['currencies'][currency]}"
    if step in PAID and grew:
        table, currency, sign = PAID[step]
        moved = (after["currencies"][currency] - before["currencies"][currency]) * sign > 0
        if moved != grew[table]:
            return (f"the {step} action is half applied: {table} {'grew' if grew[table] else 'stayed'} while "
                    f"{currency} went from {before['currencies'][currency]} to {after['currencies'][currency]}")
    if step in (None, "stage", "tutorial", "begin"):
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
        holder[1] = measure(game.folder)
    return True


def next_step(state, done):
    """The script that a player in that state plays next: the tutorial, then level 10 and the road past chapter 1's
    third stage, then each meta screen once, then stage after stage."""
    if state["screen"] != "MainState":
        return "tutorial"
    progress = state.get("progress") or {}
    if state["level"] < 10 or (progress.get("chapter", 1), progress.get("stage", 0)) < (1, 4):
        return "begin"
    return next((name for name in tour.SCREENS if name not in done), "stage")


def drive(game, holder, resume, done, sent, durations, failures, where):
    """Plays the tutorial, the meta screens, or stage after stage, until the game ends; holds the last state printed
    in holder[0], the tables measured with it in holder[1], and the script under way in holder[2]. A screen's script
    that ends uncut has applied its action whole: its table and its price moved together, or the measures are blind."""
    while settle(game, holder, resume < 0.5):
        step = next_step(holder[0], done)
        holder[2] = step
        began = time.monotonic()
        game.send(SCRIPTS[step])
        sent.put((step, began))
        if (state := game.state(900)) is None:
            return
        measured = measure(game.folder)
        if step in PAID and (fault := check(holder[0], state, step, holder[1], measured)):
            failures.append(f"{where}: {step} ended uncut, yet {fault}")
        holder[0], holder[1], holder[2] = state, measured, None
        durations[step] = time.monotonic() - began
        done.add(step)


def play(player, kills, seed, root):
    """Plays one player through `kills` kills; returns the number of kills, where they landed, and the failures. A
    player who has been through every screen and two stages after begins again as a new player in a new folder, so
    that the kills keep landing in the tutorial and the screens, which play in seconds, as well as in the stages."""
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix="player-", dir=root)
    landed = {}
    failures = []
    known = None
    measured = None
    step = None
    now = None
    finished = set()
    cut = set()
    landed_since_tour = 0
    durations = {}
    done = 0
    run = 0
    while done < kills:
        run += 1
        if finished >= set(tour.SCREENS) and landed_since_tour >= STAGE_KILLS:
            shutil.rmtree(folder, ignore_errors=True)
            folder = tempfile.mkdtemp(prefix="player-", dir=root)
            known = measured = step = now = None
            finished = set()
            cut = set()
            landed_since_tour = 0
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
                  f"{[state['currencies'][c] for c in KEPT]}, after {step}", file=sys.stderr)
        if known and (fault := check(known, state, step, measured, now)):
            failures.append(f"{where}: {fault}")
        known = state
        holder = [known, measure(folder), None]
        # The kill lands at a random moment of a script drawn from those that this player has still to play: the
        # screens' scripts take a second or less each, so that a kill at a random time would seldom find them.
        ahead = [next_step(known, finished)] + [name for name in tour.SCREENS if name not in finished]
        target = rng.choice(list(dict.fromkeys(ahead + ["stage"])))
        sent = queue.Queue()
        driver = threading.Thread(
            target=drive, args=(game, holder, rng.random(), finished, sent, durations, failures, where), daemon=True
        )
        driver.start()
        # A script that runs long (the bot's battles) never keeps a kill waiting for the target beyond this.
        latest = time.monotonic() + LATEST_KILL_SECONDS
        while game.process.poll() is None and time.monotonic() < latest:
            try:
                step, began = sent.get(timeout=0.05)
            except queue.Empty:
                continue
            if step == target or (step == "stage" and target not in ahead):
                deadline = began + rng.uniform(0.0, 1.2 * durations.get(step, 3.0))
                while time.monotonic() < deadline and game.process.poll() is None:
                    time.sleep(0.005)
                break
        touring = not finished >= set(tour.SCREENS)
        ended = game.process.poll()
        game.kill()
        # The states printed before the kill are finished actions, and what they wrote is on the disk.
        driver.join()
        known, measured, step = holder
        now = measure(folder)
        if VERBOSE:
            pending = ", a save cut short among its renames" if os.path.isfile(os.path.join(folder, JOURNAL)) else ""
            if ended is None:
                print(f"{where}: killed in {step}, aimed at {target}{pending}", file=sys.stderr)
            else:
                print(f"{where}: ended with {ended}", file=sys.stderr)
        if lost := went_back(measured, now):
            failures.append(f"{where}: killed in {step}, {', '.join(lost)} went back: {measured} became {now}")
        if ended is None:
            done += 1
            landed[step] = landed.get(step, 0) + 1
            if not touring:
                landed_since_tour += 1
            if step in tour.SCREENS:
                cut.add(step)
        elif ended != 0 and step in cut:
            # The screen's action went through before the kill that cut its script short, and the script played again
            # fails where the screen has moved on: the button that it taps is gone, or it acted once more, as a
            # building raised a second level that opens no skill. The next start checks the wallet against the
            # tables as this run left them, the step named, so that a price paid with its table grown is no loss.
            finished.add(step)
        elif ended != 0:
            failures.append(f"{where}: the game failed before the kill, in {step}: {game.report()}")
            break
    shutil.rmtree(folder, ignore_errors=True)
    return done, landed, failures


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
    kills = sum(done for done, _, _ in results)
    failures = [failure for _, _, found in results for failure in found]
    landed = {}
    for _, where, _ in results:
        for step, count in where.items():
            landed[step or "between scripts"] = landed.get(step or "between scripts", 0) + count
    print(f"{kills} kills, {len(failures)} failures; the kills landed in: {landed}")
    for failure in failures:
        print(failure)
    return 1 if failures or kills < arguments.kills else 0


if __name__ == "__main__":
    sys.exit(main())
