#!/usr/bin/env python3
"""screens.py PLAYER: visits every meta screen twenty times in one run of the game, drawing each, and compares the
memory in use after the second round and after the last.

A round goes from the home screen through the gear screen, the merge, the rune book, the wardrobe, the town, the
upgrade yard, the library, the shop, the battle pass, the quest book, the live event, the energy window, the dungeons,
the joyride's window and a gate run, the grave patrol, the settings, the inbox and the debug menu, and back home. The
memory is measured on each screen, so that a failure names the screens where it grew.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tour  # noqa: E402

ROUNDS = 20
# Once a screen has settled, a few frames of it are drawn: one draws all that shows, the others let its animations run.
DRAW = "wait 0.5\ndraw 0.1\n"
GROWTH = 1.1
PEAK_MB = 400
# Views, widgets and records that are kept instead of freed show here before they show in the memory.
OBJECTS_GROWTH = 1.05

# Each screen with the commands that lead there from the screen before it.
VISITS = (
    ("gear", "tap Gear\nuntil GearManagementState 10\n"),
    ("merge", "tap Merge\nuntil GearMergingState 10\n"),
    ("runes", "tap Back\nuntil GearManagementState 10\nwait 1\ntap Runes\nuntil RuneManagementState 10\n"),
    ("skins", "tap Gear\nuntil GearManagementState 10\nwait 1\ntap Skins\nuntil SkinWardrobeState 10\n"),
    ("town", "tap BottomBar/Battle\nuntil MainState 10\nwait 1\ntap BottomBar/Battle\nuntil BaseBuildingState 10\n"),
    ("yard", "tap BottomBar/Evolution\nuntil UpgradeyardState 10\n"),
    ("library", "tap BottomBar/Library\nuntil LibraryState 10\n"),
    ("shop", "tap BottomBar/Shop\nuntil ShopState 10\n"),
    ("pass", "tap BottomBar/Battle\nuntil MainState 10\nwait 1\ntap BattlePass\nuntil BattlePassState 10\n"),
    ("quests", "tap CloseButton\nuntil MainState 10\nwait 1\ntap QuestBook\nuntil QuestState 10\n"),
    ("events", "tap CloseButton\nuntil MainState 10\nwait 1\ntap LiveOpsEvent\nuntil LiveOpsEventState 10\n"),
    ("energy", "tap CloseButton\nuntil MainState 10\nwait 1\ntap Add\nuntil EnergyWindow 10\n"),
    ("dungeons", "tap BackButton\nuntil MainState 10\nwait 1\ntap Dungeons\nuntil ElementalDungeonsState 10\n"),
    # A round of the joyride has three runs: six hours later the next one begins.
    ("joyride", "tap Back\nuntil MainState 10\nskip 6\nwait 2\ntap Joyride\nuntil JoyrideWindow 10\n"),
    ("gates", "wait 1\ntap Run\nuntil MinigameState 10\n"),
    # The bot plays the run to its end and taps its result window away.
    ("patrol", "autoplay MainState 180\nwait 1\ntap Patrol\nuntil IdleWindow 10\n"),
    ("settings", "tap BackButton\nuntil MainState 10\nwait 1\ntap Settings\nuntil SettingsWindow 10\n"),
    ("inbox", "tap BackButton\nuntil MainState 10\nwait 1\ntap Inbox\nuntil InboxWindow 10\n"),
    # The debug menu asks for its code the first time only.
    ("debug", "tap CloseButton\nuntil MainState 10\nwait 1\npress F10 F11 F12 F12 F11 F10\n{code}"
              "until MenuCloseButton 5\n"),
    ("home", "tap MenuCloseButton\nuntil MainState 10\nwait 1\n"),
)
CODE = "until CodeField 5\ntap CodeField\ntype ossuary7\ntap Confirm\n"


def script():
    text = tour.TUTORIAL + tour.script("begin")
    for round_ in range(ROUNDS):
        for _, commands in VISITS:
            text += commands.replace("{code}", CODE if round_ == 0 else "") + DRAW + "measure\n"
    return text


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "screens.play")
        with open(path, "w", encoding="utf-8") as file:
            file.write(script())
        done = subprocess.run([player, "--seed", "1", path], capture_output=True, text=True)
    if done.returncode != 0:
        print("The visits did not all end; the game printed:")
        print("\n".join((done.stdout + done.stderr).splitlines()[-40:]))
        return 1
    measures = [json.loads(line) for line in done.stdout.splitlines() if line.startswith('{"rssMB"')]
    if len(measures) != ROUNDS * len(VISITS):
        print(f"Expected {ROUNDS * len(VISITS)} measures, got {len(measures)}.")
        return 1
    rounds = [measures[i : i + len(VISITS)] for i in range(0, len(measures), len(VISITS))]
    first, second, last = rounds[0][-1], rounds[1][-1], rounds[-1][-1]
    peak = last["peakMB"]
    print(f"Resident after round 1: {first['rssMB']} MB, after round 2: {second['rssMB']} MB, "
          f"after round {ROUNDS}: {last['rssMB']} MB, peak {peak} MB")
    print(f"Heap in use after round 2: {second['heapMB']} MB, after round {ROUNDS}: {last['heapMB']} MB; "
          f"objects {second['objects']} and {last['objects']}; textures {second['textures']} "
          f"({second['textureMB']} MB) and {last['textures']} ({last['textureMB']} MB)")
    print(f"{'screen':10} {'MB round 2':>11} {'round ' + str(ROUNDS):>9} {'objects 2':>10} {'objects ' + str(ROUNDS):>11}")
    for index, (name, _) in enumerate(VISITS):
        early, late = rounds[1][index], rounds[-1][index]
        print(f"{name:10} {early['rssMB']:11.1f} {late['rssMB']:9.1f} {early['objects']:10} {late['objects']:11}")
    failed = False
    if last["rssMB"] > second["rssMB"] * GROWTH:
        print(f"The memory grew by more than {round((GROWTH - 1) * 100)}%.")
        failed = True
    if last["objects"] > second["objects"] * OBJECTS_GROWTH:
        print(f"The objects alive grew by more than {round((OBJECTS_GROWTH - 1) * 100)}%.")
        failed = True
    if peak >= PEAK_MB:
        print(f"The peak reached {PEAK_MB} MB.")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
