"""The meta screens that the proofs visit, each with one action that writes its tables, as scripts in screens/.

begin.play raises a player past the tutorial to level 10, where every feature is open, and past chapter 1's third
stage, which opens the rune book; each other script starts on the home screen with nothing over it, does what a
player does there once, and ends on the home screen with a `state`.
"""

import os
import subprocess

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screens")

# The screens in the order that a player meets them, and the tables of the data folder that each one's action writes.
WRITES = {
    "shop": ("StoreItemsTable.json",),
    "gear": ("GearItemTable.json", "EquippedGearTable.json", "GearSlotsDataTable.json"),
    "runes": ("RuneTable.json", "EquippedRunesTable.json"),
    "town": ("BuildingTable.json",),
    "yard": ("GraveUpgradeDataTable.json",),
    "pass": ("BattlePassTable.json",),
    "quests": ("PersonalQuestTable.json",),
    # The gate run's own memory of the stages played lies in the joyride's record.
    "joyride": ("JoyrideDataTable.json",),
}
SCREENS = tuple(WRITES)
TABLES = tuple(table for tables in WRITES.values() for table in tables)

# The tutorial, with the tutorials of the features that its levels open counted as finished; the bot taps away the
# windows that the home screen opens after it.
TUTORIAL = """autoplay BattleState 60
finish Menu
finish Gear
finish GearMerge
finish Shop
finish Idle
finish BaseBuilding
autoplay MainState 600
until MainState 10
state
"""


def script(name):
    """The commands of one screen's script, or of begin.play."""
    with open(os.path.join(FOLDER, f"{name}.play"), encoding="utf-8") as file:
        return "".join(line for line in file if line.strip() and not line.startswith("#"))


def whole():
    """A new player's tutorial, begin.play and every screen's script in turn."""
    return TUTORIAL + script("begin") + "".join(script(name) for name in SCREENS)


def start_game(command, stderr=subprocess.PIPE):
    """Starts the scripted player with no window, its input, output and errors piped as text."""
    return subprocess.Popen(
        command,
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=stderr,
        text=True,
        errors="replace",
        env=dict(os.environ, SDL_VIDEODRIVER="offscreen"),
    )
