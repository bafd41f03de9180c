#!/usr/bin/env python3
"""The data folder of a player who has been through every meta screen, damaged a file at a time, made read-only, and held by another copy.

    damaged.py PLAYER [--jobs J] [--only GLOB] [--seed S] [--verbose]

The player plays the tutorial and then each meta screen's script of screens/ (see tour.py), so that every table
those screens write is in the folder. For each file of the folder, emptied, cut to half its length and filled with noise of its length, the game starts on a
copy of the folder and must either recover (reach the home screen with the player's level and gold) or say which file is
at fault (its name on the screen). It must never crash, hang or come up as a new player. Each saved table is also
written as valid JSON of the wrong shape: a number where text is, null where an object or a row is, rows of another
user, a negative and a huge amount, a duplicated key; the seed picks the rows and members. None of those may start a new
player or change the wallet without naming the file. A few files are also replaced by what is no file of the game's: a
pipe, a folder, a link to a device, a file a terabyte long; no start may wait on it or read it to its end. A table that
a new account's first save holds is removed, and so is each that the first start's loading writes, which a player who
has finished a battle has, and the stages and the worn gear; a count that the game never saves below nought is set
below it: these the start must refuse by the file's name. Then the game starts once on the whole folder made read-only, and must
recover or say which file or folder it cannot write; and once on the folder while another copy holds its lock, and must
say so and leave every file as it was.
"""

import argparse
import fcntl
import fnmatch
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import tour

LIMIT_SECONDS = 60
# The tutorial and every meta screen: the run that fills the folder plays far longer than a start.
TOUR_SECONDS = 600
PASS_TABLE = "BattlePassTable.json"
# What a start must refuse by the file's name, where reading on would lose or mend something in silence: each table that
# a new account's first save holds, removed, and a count that the game never saves below nought, set to -1 in the
# table's first row that holds the member's parent (the path leads through nested members).
FIRST_SAVE = (
    "UserTable.json",
    "CurrenciesTable.json",
    "StatisticTable.json",
    "EnergyPlayerTable.json",
    "GlobalPlayerDataTable.json",
    "GearSlotsDataTable.json",
    "GraveUpgradeDataTable.json",
)
# Each table that the first start's loading writes, which a player who has finished a battle has had since, removed;
# and the stages won and the gear worn, which that player's other tables name.
PAST_THE_LOADING = (
    "AchievementTable.json",
    "ActiveStageTable.json",
    "AdActivityTable.json",
    "AdLimitsTable.json",
    "BattlePassTable.json",
    "BuildingTable.json",
    "DailyLoginTable.json",
    "ElementalDungeonProgressTable.json",
    "EquippedGearTable.json",
    "IdlePlayerData.json",
    "InboxDataTable.json",
    "JoyrideDataTable.json",
    "LanguageSettingsTable.json",
    "LibraryRecordTable.json",
    "PersonalQuestCollectionTable.json",
    "PersonalQuestTable.json",
    "PersonalQuestTrackTable.json",
    "PityTable.json",
    "PlayerOnboarding.json",
    "ProgressionUnlockTable.json",
    "SkinWardrobeData.json",
    "StoreItemsTable.json",
    "StageTable.json",
    "GearItemTable.json",
)
NEVER_NEGATIVE = (
    ("EnergyPlayerTable.json", ("RechargeTimePerPoint",)),
    ("EnergyPlayerTable.json", ("EnergyTodayBought",)),
    ("IdlePlayerData.json", ("TodayEnergyClaims",)),
    ("AdActivityTable.json", ("MetaFreeChargesLeft",)),
    ("StatisticTable.json", ("Value",)),
    ("GraveUpgradeDataTable.json", ("PaidLevels",)),
    ("GlobalPlayerDataTable.json", ("Health",)),
    ("GearItemTable.json", ("Tier",)),
    ("RuneTable.json", ("Tier",)),
    ("BattlePassTable.json", ("LastRewardClaimedCount",)),
    ("AchievementTable.json", ("Stage",)),
    ("PersonalQuestTable.json", ("InitialStatisticValue",)),
    ("PityTable.json", ("CurrentPulls",)),
    ("LibraryRecordTable.json", ("ClaimedBountyLevel",)),
    ("JoyrideDataTable.json", ("Entries",)),
    ("StageTable.json", ("BossesKilled",)),
    ("ActiveStageTable.json", ("WavesFinished",)),
)
BELOW_NOUGHT = " below nought"
CHECK = "wait 20\nstate\n"
# Far more memory than a start takes: one that reads a device or an endless file to its end is stopped there, before it
# takes the machine's memory.
MEMORY_LIMIT_MB = 3000
TOO_LARGE = "took too much memory"

# What stands in a file's place, by the file's name in the folder: each that the game reads or writes as it starts.
IN_PLACE_OF_FILES = (
    ("UserTable.json", "a pipe"),
    ("StoreItemsTable.json", "a link to /dev/zero"),
    ("PersonalQuestTrackTable.json", "a terabyte long"),
    ("preferences.json", "a pipe"),
    ("device_id", "a folder"),
    ("device_id", "a pipe"),
    ("ContentData/vc_StageDefinition.gz", "a folder"),
    ("ContentData/Other/Hashes.json", "a folder"),
    ("ContentData", "a link to /dev/zero"),
)
REPLACEMENTS = {
    "a pipe": os.mkfifo,
    "a folder": lambda path: os.makedirs(os.path.join(path, "inside")),
    "a link to /dev/zero": lambda path: os.symlink("/dev/zero", path),
}


# Root writes whatever the modes say. Without these capabilities it is held to the modes like any owner, and still
# reaches the game and its content wherever the checkout lies, even in a folder that only root may enter.
MODE_BYPASSING_CAPABILITIES = "-dac_override,-dac_read_search,-fowner"


def resident_mb(pid):
    try:
        with open(f"/proc/{pid}/statm") as statm:
            return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20
    except (OSError, IndexError, ValueError):
        return 0


def run(player, folder, script, held_to_modes=False, limit=LIMIT_SECONDS, memory_limit_mb=None):
    """Runs the game on the folder; returns (exit code, None on a hang or TOO_LARGE past the memory limit, the last
    state or None, all it printed)."""
    command = [player, "--data", folder, "--seed", "1"]
    if held_to_modes and os.geteuid() == 0:
        command = ["setpriv", f"--bounding-set={MODE_BYPASSING_CAPABILITIES}", "--inh-caps=-all"] + command
    game = tour.start_game(command)
    grew = threading.Event()

    def watch():
        while memory_limit_mb and game.poll() is None:
            if resident_mb(game.pid) > memory_limit_mb:
                grew.set()
                game.kill()
            time.sleep(0.05)

    threading.Thread(target=watch, daemon=True).start()
    try:
        stdout, stderr = game.communicate(script, timeout=limit)
    except subprocess.TimeoutExpired:
        game.kill()
        return None, None, game.communicate()[0]
    if grew.is_set():
        return TOO_LARGE, None, stdout + stderr
    states = [json.loads(line) for line in stdout.splitlines() if line.startswith('{"screen"')]
    return game.returncode, states[-1] if states else None, stdout + stderr


def damage(path, how, rng):
    if how in REPLACEMENTS:
        shutil.rmtree(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
        return REPLACEMENTS[how](path)
    if how == "a terabyte long":
        return os.truncate(path, 2**40)
    size = os.path.getsize(path)
    with open(path, "r+b") as file:
        if how == "emptied":
            file.truncate(0)
        elif how == "cut short":
            file.truncate(size // 2)
        else:
            file.write(bytes(rng.randrange(256) for _ in range(max(size, 64))))


def wrong_shapes(text, rng):
    """Valid JSON of the wrong shape for a saved table's text: (what, the new text, an amount the damage itself wrote
    into a row of the wallet, or None)."""
    try:
        table = json.loads(text)
    except ValueError:
        return []
    rows = table.get("Data") if isinstance(table, dict) else None
    if not isinstance(rows, dict) or not rows:
        return []
    keys = sorted(rows, key=lambda key: int(key) if key.isdigit() else key)
    dump = lambda value: json.dumps(value, separators=(",", ":"), ensure_ascii=False)
    shapes = [("null where the rows are", dump({"Data": None}), None)]

    key = rng.choice(keys)
    shapes.append((f"row {key} null", dump({"Data": {**rows, key: None}}), None))
    if not all(isinstance(rows[row], dict) for row in keys):
        return shapes
    texts = [(row, member) for row in keys for member, value in rows[row].items() if isinstance(value, str)]
    if texts:
        row, member = rng.choice(texts)
        changed = {**rows, row: {**rows[row], member: rng.randrange(1, 10**6)}}
        shapes.append((f"a number for the text {member} of row {row}", dump({"Data": changed}), None))
    if any("UserId" in rows[row] for row in keys):
        others = {row: {**rows[row], "UserId": 7} if "UserId" in rows[row] else rows[row] for row in keys}
        shapes.append(("rows of another user", dump({"Data": others}), None))
    amounts = [row for row in keys if "Amount" in rows[row] or "CurrencyDefinitionId" in rows[row]]
    if amounts:
        row = rng.choice(amounts)
        for how, amount in (("a negative", -rng.randrange(1, 1000)), ("a huge", 10**12)):
            changed = {**rows, row: {**rows[row], "Amount": amount}}
            shapes.append((f"{how} amount in row {row}", dump({"Data": changed}), amount))
    row = rng.choice(keys)
    members = sorted(rows[row])
    if members:
        member = rng.choice(members)
        value = rows[row][member]
        other = value + 1 if isinstance(value, (int, float)) and not isinstance(value, bool) else "duplicate"
        duplicated = dump(rows[row])[:-1] + f",{dump(member)}:{dump(other)}}}"
        body = ",".join(f"{dump(key)}:{duplicated if key == row else dump(rows[key])}" for key in keys)
        shapes.append((f"the key {member} twice in row {row}", '{"Data":{' + body + "}}", None))
    return shapes


def below_nought(text, path):
    """The saved table's text with the member at `path` set to -1 in the first row that holds its parent, or None."""
    rows = json.loads(text)["Data"]
    for key in sorted(rows, key=int):
        parent = rows[key]
        for member in path[:-1]:
            parent = parent.get(member) if isinstance(parent, dict) else None
        if isinstance(parent, dict):
            parent[path[-1]] = -1
            return json.dumps({"Data": rows}, separators=(",", ":"))
    return None


def wallet_kept(state, reference, written):
    """Whether every balance is the saved one, but for one that may show the amount the damage wrote into its row."""
    changed = [name for name, amount in reference["currencies"].items() if state["currencies"].get(name) != amount]
    return not changed or (written is not None and len(changed) == 1 and state["currencies"][changed[0]] == written)


def judge(code, state, printed, reference, names, written=None):
    """The outcome of a start: "recovered", "named the file", or what went wrong. `written` is an amount that the
    damage itself put into the wallet, which the player may see."""
    if code is None:
        return f"hung for {LIMIT_SECONDS} s"
    if code == TOO_LARGE:
        return f"took more than {MEMORY_LIMIT_MB} MB of memory"
    if code < 0:
        return f"crashed with signal {-code}"
    golds = {reference["currencies"]["Gold"], written}
    if state and state["screen"] == "MainState" and state["level"] == reference["level"]:
        if wallet_kept(state, reference, written):
            return "recovered"
    # The player stops at a logged error and shows the screen instead of the state: the home screen with the player's
    # level and gold on it is a recovery that said what it mended.
    shown = printed[printed.find("An error was logged.") :] if "An error was logged." in printed else ""
    if shown.startswith("An error was logged.\nscreen MainState") and (
        f'label  "{reference["level"]}"  Number' in shown
        # The wallet shows thousands with a separator.
        and any(f'label  "{gold:,}"  Amount' in shown for gold in golds if gold is not None)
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
    if state and state["screen"] == "MainState" and state["level"] == reference["level"]:
        changed = {name: amount for name, amount in state["currencies"].items() if reference["currencies"].get(name) != amount}
        # A battle pass with no record of its run begins a new run, whose points begin again with it: the pass's own
        # rule, as it cannot tell a lost record from a run that never began. Counted apart, so that it stays seen.
        if PASS_TABLE in names and all(name.startswith("Pass") for name in changed):
            return "recovered, the battle pass begun again"
        return f"silently changed the wallet: {changed}"
    shown = f"{state['screen']} at level {state['level']}" if state else "no state"
    return f"neither recovered nor named the file (exit {code}, {shown})"


def snapshot(folder):
    """Every file and folder under `folder` with its content, to tell whether anything was touched."""
    entries = {}
    for place, directories, names in os.walk(folder):
        for name in directories:
            entries[os.path.relpath(os.path.join(place, name), folder)] = None
        for name in names:
            with open(os.path.join(place, name), "rb") as file:
                entries[os.path.relpath(os.path.join(place, name), folder)] = file.read()
    return entries


def judge_held(code, printed, before, after):
    """A start on a folder that another copy holds: it must say so and leave the folder as it was."""
    if code is None:
        return f"hung for {LIMIT_SECONDS} s"
    if code < 0:
        return f"crashed with signal {-code}"
    if before != after:
        changed = sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))
        return "changed " + ", ".join(changed[:5])
    labels = [line for line in printed.splitlines() if line.startswith("label ")]
    if not any("Another copy of the game" in line for line in labels):
        return "did not say that another copy holds the folder"
    return "named the other copy"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default="*", help="damage only the files whose path in the folder matches")
    parser.add_argument("--seed", type=int, default=1, help="picks the rows and members of the wrong shapes")
    parser.add_argument("--verbose", action="store_true")
    arguments = parser.parse_args()
    player = os.path.abspath(arguments.player)
    root = tempfile.mkdtemp(prefix="tarnwick-damaged-")
    os.chmod(root, 0o755)
    failures = []
    try:
        saved = os.path.join(root, "saved")
        os.mkdir(saved)
        code, state, printed = run(player, saved, tour.whole(), limit=TOUR_SECONDS)
        if code != 0 or not state or state["screen"] != "MainState":
            print(f"The tutorial and the meta screens did not end on the home screen (exit {code}):\n{printed[-3000:]}")
            return 1
        if missing := [name for name in tour.TABLES if not os.path.exists(os.path.join(saved, name))]:
            print(f"The meta screens wrote no {', '.join(missing)}")
            return 1
        if os.path.exists(lock := os.path.join(saved, ".lock")):
            os.remove(lock)
        reference = state
        files = sorted(
            os.path.relpath(os.path.join(folder, name), saved)
            for folder, _, names in os.walk(saved)
            for name in names
            # The player log is the game's account of its runs, never read back.
            if name != ".lock" and not name.startswith("logs" + os.sep)
        )
        files = [name for name in files if fnmatch.fnmatch(name, arguments.only)]
        cases = [(name, how, None) for name in files for how in ("emptied", "cut short", "filled with noise")]
        cases += [
            (name, how, None)
            for name, how in IN_PLACE_OF_FILES
            if fnmatch.fnmatch(name, arguments.only) and os.path.exists(os.path.join(saved, name))
        ]
        shapes = random.Random(arguments.seed)
        for name in files:
            if name.endswith(".json") and os.sep not in name:
                with open(os.path.join(saved, name), encoding="utf-8") as file:
                    cases += [(name, how, (text, gold)) for how, text, gold in wrong_shapes(file.read(), shapes)]
        if absent := [name for name in FIRST_SAVE + PAST_THE_LOADING if not os.path.exists(os.path.join(saved, name))]:
            print(f"The tutorial and the meta screens wrote no {', '.join(absent)}")
            return 1
        cases += [(name, "removed", None) for name in FIRST_SAVE + PAST_THE_LOADING if name in files]
        for name, path in (row for row in NEVER_NEGATIVE if row[0] in files):
            with open(os.path.join(saved, name), encoding="utf-8") as file:
                text = below_nought(file.read(), path)
            if text is None:
                print(f"No row of {name} holds {'.'.join(path[:-1]) or 'a member'}")
                return 1
            cases.append((name, ".".join(path) + BELOW_NOUGHT, (text, None)))

        def attempt(index):
            name, how, shape = cases[index]
            copy = os.path.join(root, f"case{index}")
            shutil.copytree(saved, copy)
            path = os.path.join(copy, name)
            stem = os.path.basename(name)
            names = {stem, os.path.splitext(stem)[0]}
            if how == "removed":
                os.remove(path)
                # Its name alone says nothing here: the refusal of a row of nobody names the user table too.
                names = {f"'{stem}' is missing"}
            elif how in ("emptied", "cut short") and os.path.getsize(path) == 0:
                shutil.rmtree(copy, ignore_errors=True)
                return name, how, "recovered (already empty)"
            elif shape is None:
                damage(path, how, random.Random(index))
            else:
                with open(path, "w", encoding="utf-8") as file:
                    file.write(shape[0])
            code, state, printed = run(player, copy, CHECK, memory_limit_mb=MEMORY_LIMIT_MB)
            shutil.rmtree(copy, ignore_errors=True)
            written = shape[1] if shape else None
            outcome = judge(code, state, printed, reference, names, written)
            # These lose or mend something that the player cannot see: a recovery is no answer.
            if (how == "removed" or how.endswith(BELOW_NOUGHT)) and outcome.startswith("recovered"):
                return name, how, "read on without naming the file"
            return name, how, outcome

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

        # Another copy of the game holds the folder: this one says so and touches nothing in it.
        held = os.path.join(root, "held")
        shutil.copytree(saved, held)
        with open(os.path.join(held, ".lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            before = snapshot(held)
            code, state, printed = run(player, held, CHECK)
        outcomes.append(("(the whole folder)", "held by another copy", judge_held(code, printed, before, snapshot(held))))
    finally:
        shutil.rmtree(root, ignore_errors=True)

    tally = {}
    for name, how, outcome in outcomes:
        good = outcome.startswith("recovered") or outcome in ("named the file", "named the other copy")
        tally[outcome if good else "failed"] = tally.get(outcome if good else "failed", 0) + 1
        if not good:
            failures.append(f"{name} {how}: {outcome}")
        elif arguments.verbose:
            print(f"{name} {how}: {outcome}")
    print(
        f"{len(outcomes)} starts on {len(files)} files damaged three ways, given the wrong shape (seed "
        f"{arguments.seed}) or replaced by what is no file, the folder read-only and held by another copy: {tally}"
    )
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
