#!/usr/bin/env python3
"""screens.py PLAYER [--rounds N] [--budget MS] [--json]: opens every meta screen from the home screen, twice, and
goes back home each time, and measures the worst frame of each opening and way back by its own time against the budget
(33 ms unless given). It ends with 0 when every step was within it, 3 when some were over, and 1 when the game failed.
With --json it prints one line of JSON for each step in place of its table.

A first run raises a new player past the tutorial to level 10, where every feature is open, and gives the gear screen
200 items; the second, a new start of the game on the same data folder with a drawing context from the start, as the
window has, is the one measured: it closes the shop's popup that the home screen offers at the start, then visits each
screen. Each step, a tap and the frames until the
screen stands still, is one `measure`, whose worst frame is judged by its own time: its processor time, or its
wall-clock time where it waited on the disk, a lock or the renderer.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tour  # noqa: E402

# Two frames of the 60 steps a second: the target for a screen's opening frame. The worst steps, the first openings of
# the merging screen and of the gear screen with their 200 items, took 12 to 25 and 11 to 18 ms at loads of 11 to 21
# (the merging screen's half of it the building of its view), and 32 to 34 ms beside the other tests of a full run.
BUDGET_MS = 33
ITEMS = 200

HOME = "BottomBar/Battle"


def step(label, tap, until):
    return label, f"tap {tap}\nuntil {until} 10\nwait 1\n"


# Each screen with its steps from the home screen and back, each step named; "open" is the screen's own opening.
VISITS = (
    ("gear", (step("open", "BottomBar/Gear", "GearManagementState"), step("back", HOME, "MainState"))),
    ("merge", (step("gear", "BottomBar/Gear", "GearManagementState"), step("open", "Actions/Merge", "GearMergingState"),
               step("back", "Back", "GearManagementState"), step("home", HOME, "MainState"))),
    ("runes", (step("gear", "BottomBar/Gear", "GearManagementState"),
               step("open", "Actions/Runes", "RuneManagementState"), step("back", HOME, "MainState"))),
    ("skins", (step("gear", "BottomBar/Gear", "GearManagementState"),
               step("open", "Actions/Skins", "SkinWardrobeState"), step("back", HOME, "MainState"))),
    ("artifacts", (step("yard", "BottomBar/Evolution", "UpgradeyardState"),
                   step("open", "Collection", "ArtifactCollectionState"), step("back", HOME, "MainState"))),
    ("town", (step("open", "BottomBar/Battle", "BaseBuildingState"), step("back", HOME, "MainState"))),
    ("yard", (step("open", "BottomBar/Evolution", "UpgradeyardState"), step("back", HOME, "MainState"))),
    ("idle", (step("open", "RightFeatures/Patrol", "IdleWindow"), step("back", "BackButton", "MainState"))),
    ("energy", (step("open", "Energy/Add", "EnergyWindow"), step("back", "BackButton", "MainState"))),
    ("dungeons", (step("open", "RightFeatures/Dungeons", "ElementalDungeonsState"),
                  step("back", "ElementalDungeonsView(Clone)/Top/Back", "MainState"))),
    ("library", (step("open", "BottomBar/Library", "LibraryState"), step("back", HOME, "MainState"))),
    ("shop", (step("open", "BottomBar/Shop", "ShopState"), step("back", HOME, "MainState"))),
    ("pass", (step("open", "RightFeatures/BattlePass", "BattlePassState"), step("back", "CloseButton", "MainState"))),
    ("events", (step("open", "RightFeatures/LiveOpsEvent", "LiveOpsEventState"),
                step("back", "CloseButton", "MainState"))),
    ("quests", (step("open", "RightFeatures/QuestBook", "QuestState"), step("back", "CloseButton", "MainState"))),
    ("login", (step("quests", "RightFeatures/QuestBook", "QuestState"), ("open", "tap Tabs/DailyLogin\nwait 1\n"),
               step("back", "CloseButton", "MainState"))),
    ("settings", (step("open", "TopBar/Settings", "SettingsWindow"), step("back", "BackButton", "MainState"))),
    ("inbox", (step("open", "MainView(Clone)/Inbox", "InboxWindow"), step("back", "CloseButton", "MainState"))),
    ("road", (step("open", "Chapter/Chapters", "StageSelectionState"),
              step("back", "StageSelectionView(Clone)/BackSide/Back", "MainState"))),
    ("joyride", (step("open", "RightFeatures/Joyride", "JoyrideWindow"), step("back", "CloseButton", "MainState"))),
)

# Measured, printed and held to no budget, as they wait on the software renderer's threads, which a loaded machine
# slows, and not on the game:
# - the town's first opening paints the still of its building, 640 pixels square and multisampled, and reads it back
#   for the hit mask: 16 to 46 ms at loads of 14 to 21, some 12 ms of it its own. Its shaders and the driver's
#   pipelines are built at the loading; when they were built here, it took 143 to 177 ms at a load of 14;
# - its second opening paints and reads the still again: 3 to 4 ms of its own, 12 to 33 ms of wall-clock time.
# Nor is the popup's opening, which runs from the game's start: its first frames are the loading, under the loading
# screen, in which the server builds itself and answers the client's first requests, every table among them (52 to
# 305 ms of their own, at a load of 15).
UNJUDGED = {("town", 1, "open"), ("town", 2, "open"), ("popup", 1, "open")}


def scripts(rounds):
    """The script that raises the player, and the measured one with the name of each of its measures."""
    begin = tour.TUTORIAL + tour.script("begin")
    begin += f"gear Soul_Scythe Common {ITEMS // 2}\ngear Shadow_Armor Rare {ITEMS - ITEMS // 2}\nwait 1\n"
    names = [("popup", 1, "open"), ("popup", 1, "back")]
    measured = "measure\nuntil ShopPopupWindow 60\nwait 1\nmeasure\ntap Close\nuntil MainState 10\nwait 1\nmeasure\n"
    for round_ in range(1, rounds + 1):
        for screen, steps in VISITS:
            for label, commands in steps:
                measured += commands + "measure\n"
                names.append((screen, round_, label))
    return begin, measured, names


def run(player, folder, path, *options):
    done = subprocess.run([player, "--data", folder, "--seed", "1", *options, path], capture_output=True, text=True)
    if done.returncode != 0:
        print(f"{os.path.basename(path)} did not end; the game printed:")
        print("\n".join((done.stdout + done.stderr).splitlines()[-40:]))
        return None
    return done.stdout


def option(name, default):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    player = sys.argv[1]
    rounds = int(option("--rounds", 2))
    budget = float(option("--budget", BUDGET_MS))
    as_json = "--json" in sys.argv
    begin, measured, names = scripts(rounds)
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "data")
        os.mkdir(folder)
        for name, text in (("begin.play", begin), ("screens.play", measured)):
            with open(os.path.join(work, name), "w", encoding="utf-8") as file:
                file.write(text)
        if run(player, folder, os.path.join(work, "begin.play")) is None:
            return 1
        # With a drawing context from the start, as the window has, the game prepares at its loading what it draws.
        printed = run(player, folder, os.path.join(work, "screens.play"), "--context")
        if printed is None:
            return 1
    lines = printed.splitlines()
    measures = [json.loads(line) for line in lines if line.startswith('{"rssMB"')]
    worst = [json.loads(line)["worst"] for line in lines if line.startswith('{"worst"')]
    # The first measure only starts the count.
    measures, worst = measures[1:], worst[1:]
    if len(measures) != len(names):
        print(f"Expected {len(names)} measures, got {len(measures)}.")
        return 1
    with open("/proc/loadavg", encoding="utf-8") as file:
        load = file.read().split()[0]
    if not as_json:
        print(f"Load {load}. Each step's worst frame and median frame, own time in ms:")
    failed = []
    for (screen, round_, label), measure, frames in zip(names, measures, worst):
        judged = (screen, round_, label) not in UNJUDGED
        over = judged and measure["worstOwnMs"] > budget
        waited = bool(frames) and frames[0][3] == 1
        if as_json:
            print(json.dumps({"screen": screen, "round": round_, "step": label, "worstOwnMs": measure["worstOwnMs"],
                              "medianOwnMs": measure["medianOwnMs"], "waited": waited, "judged": judged,
                              "budgetMs": budget, "load": float(load)}))
        else:
            note = " over the budget" if over else ("" if judged else " (not judged)")
            print(f"{screen:10} {round_} {label:7} worst {measure['worstOwnMs']:8.2f} median "
                  f"{measure['medianOwnMs']:6.3f}{' waited' if waited else ''}{note}")
        if over:
            failed.append(f"{screen} {label} ({round_})")
    if failed:
        if not as_json:
            print(f"Over {budget:g} ms: {', '.join(failed)}.")
        return 3
    return 0


if __name__ == "__main__":
    sys.exit(main())
