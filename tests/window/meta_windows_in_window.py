#!/usr/bin/env python3
"""meta_windows_in_window.py GAME PLAYER OUT: pictures of the windows over the home screen that no other picture shows,
in the real window, in English and in Arabic, to be looked at: the live event, the battle pass, the energy deal, the
inbox, the settings and the debug menu. The saved games are those of gear_screens_in_window.py, a player at the tenth
level; each window takes a start of its own, four at a time, and is drawn into OUT/<window>_<language>.png. Names of
windows after OUT draw only those."""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from debug_menu_in_window import SEQUENCE, settings_with_code, CODE  # noqa: E402
from gear_screens_in_window import draw, draw_in_both_languages  # noqa: E402

SHOT_AT = 25

ROUTES = {
    "live_event": [("tap", "LiveOpsEvent"), ("window", "LiveOpsEventState")],
    "battle_pass": [("tap", "BattlePass"), ("window", "BattlePassState")],
    "energy": [("tap", "Add"), ("window", "EnergyWindow")],
    "inbox": [("tap", "Inbox"), ("window", "InboxWindow")],
    "settings": [("tap", "Settings"), ("window", "SettingsWindow")],
    "debug_menu": [("keys", SEQUENCE), ("shows", "CodeField"), ("tap", "CodeField"), ("type", CODE),
                   ("tap", "Confirm"), ("shows", "MenuCloseButton")],
}


def xdotool(game, *arguments):
    subprocess.run(["xdotool", *arguments], env=game.env, check=True)


def press_keys(game, keys):
    for key in keys:
        xdotool(game, "key", "--window", game.window, key)
        time.sleep(0.05)


def type_text(game, text):
    time.sleep(0.2)
    xdotool(game, "type", "--window", game.window, "--delay", "40", text)
    time.sleep(0.3)


def picture(program, saved, out, screen, language):
    return draw(program, saved, out, screen, language, ROUTES[screen], SHOT_AT,
                options=lambda folder: ["--settings", settings_with_code(folder)],
                more_steps={"keys": press_keys, "type": type_text})


def main():
    program, player, out = (os.path.abspath(path) for path in sys.argv[1:4])
    draw_in_both_languages(player, out, sys.argv[4:] or list(ROUTES),
                           lambda saved, screen, language: picture(program, saved, out, screen, language))


if __name__ == "__main__":
    main()
