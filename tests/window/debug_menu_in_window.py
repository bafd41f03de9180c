#!/usr/bin/env python3
"""debug_menu_in_window.py GAME: the debug menu in the real window, on a virtual X display, with the keys and mouse of
xdotool. The game starts on a copy of the committed settings with a developer's own file beside it, as
content/settings.local.yaml would be: cheats on and an access code. Over the first battle the key sequence asks for the
code, a wrong code closes the menu, the right one opens it, the cheat section's currency page adds 2,500 silver keys
once for a double click, and after a close the sequence opens the menu again without asking. Its waits are those of
play_in_window.py, in the game's own seconds."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from play_in_window import Game, fail, quit_game  # noqa: E402

SEQUENCE = ["F10", "F11", "F12", "F12", "F11", "F10"]
CODE = "lantern5"


def settings_with_code(folder):
    """The committed settings, and beside them the developer's own, which the game reads over them."""
    source = os.path.join(HERE, "..", "..", "content", "settings.yaml")
    target = os.path.join(folder, "settings.yaml")
    shutil.copyfile(source, target)
    with open(os.path.join(folder, "settings.local.yaml"), "w") as local:
        local.write(f"developer:\n  cheats: true\n  debug_menu_code: {CODE}\n")
    return target


def taps(game):
    return game.view.get("taps", {})


def until_tap(game, name, seconds=20):
    return game.until(lambda report: name in report.get("taps", game.view.get("taps", {})), seconds, f"{name}")


def until_gone(game, name, seconds=20):
    game.until(lambda report: name not in report.get("taps", {name: 0}), seconds, f"{name} gone")


def press_sequence(game):
    for key in SEQUENCE:
        game.xdotool("key", "--window", game.window, key)
        time.sleep(0.05)


def enter_code(game, code):
    until_tap(game, "CodeField")
    game.click(taps(game)["CodeField"])
    game.wait(0.2, "the code field to take the keys")
    game.xdotool("type", "--window", game.window, "--delay", "40", code)
    game.wait(0.3, "the code typed")
    game.click(taps(game)["Confirm"])


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        os.environ["PLAY_IN_WINDOW_FOLDER"] = folder
        settings = settings_with_code(folder)
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        display = ":" + server.stdout.readline().strip()
        game = None
        try:
            game = Game(program, os.path.join(folder, "data"), display, ["--settings", settings])
            game.find_window()
            game.until(lambda report: report.get("screen") == "BattleState", 60, "the first battle")
            game.wait(1, "the battle under way")
            press_sequence(game)
            enter_code(game, "wrongcode")
            until_gone(game, "CodeField")
            if "MenuCloseButton" in taps(game):
                fail("a wrong code opened the menu")
            press_sequence(game)
            enter_code(game, CODE)
            until_tap(game, "MenuCloseButton")
            game.click(taps(game)["Cheats"])
            until_tap(game, "Currencies")
            game.click(taps(game)["Currencies"])
            until_tap(game, "SilverKey +2500")
            # The page pops in; the points of the report that the payment brings are those of the settled page.
            game.wait(1.5, "the page settled")
            point = taps(game)["SilverKey +2500"]
            game.xdotool("mousemove", "--window", game.window, point[0], point[1], "click", "--repeat", 2,
                         "--delay", 80, 1)
            game.until(lambda report: report.get("currencies", {}).get("SilverKey") == 2500, 10, "2,500 silver keys")
            game.wait(1, "a second payment, which must not come")
            if game.view.get("currencies", {}).get("SilverKey") != 2500:
                fail(f"a double click paid {game.view.get('currencies', {}).get('SilverKey')} silver keys")
            game.click(taps(game)["CloseButton"])
            until_tap(game, "MenuCloseButton")
            # The menu's close button stands where the page's did: the player clicks it a moment later, not as the
            # second touch of a double click, which reaches nothing.
            game.wait(0.5, "a moment after the page's close")
            game.click(taps(game)["MenuCloseButton"])
            until_gone(game, "MenuCloseButton")
            press_sequence(game)
            until_tap(game, "MenuCloseButton")
            if "CodeField" in taps(game):
                fail("the code was asked twice in one run")
            quit_game(game)
        finally:
            if game and game.process.poll() is None:
                game.process.kill()
            server.terminate()
            server.wait()
    print("debug_menu_in_window: done")


if __name__ == "__main__":
    main()
