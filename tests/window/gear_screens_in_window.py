#!/usr/bin/env python3
"""gear_screens_in_window.py GAME PLAYER OUT: pictures of the gear, artifact and skin screens in the real window, in
English and in Arabic, to be looked at. PLAYER prepares a saved game with a full inventory (gear_screens.play) and a copy
switched to Arabic (arabic.play); then, for each screen, the game starts on a copy of it on a virtual X display, reaches
the screen with mouse clicks where its report says the objects are, and draws the window into OUT/<screen>_<language>.png
with its own --screenshot. Each screen takes a start of its own, four at a time."""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))

# The game seconds after its start at which the picture is taken: long enough for the clicks of the route.
SHOT_AT = {"gear_merging": 40, "gear_merged": 55}
DEFAULT_SHOT_AT = 25

GEAR = [("tap", "Gear"), ("screen", "GearManagementState")]
DETAIL = GEAR + [("tap", "Shadow_Armor"), ("window", "GearDetailWindow")]
MERGING = GEAR + [("tap", "Merge"), ("screen", "GearMergingState"), ("tap", "Soul_Scythe"), ("tap", "Soul_Scythe")]
ROUTES = {
    "gear": GEAR,
    "gear_detail": DETAIL,
    "gear_recycle": DETAIL + [("tap", "Recycle"), ("window", "GearRecycleWindow")],
    "gear_merging": MERGING,
    "gear_merged": MERGING + [("tap", "Soul_Scythe"), ("tap", "Merge"), ("shows", "CloseArea")],
    "wardrobe": GEAR + [("tap", "Skins"), ("screen", "SkinWardrobeState")],
    "artifacts": [("tap", "Evolution"), ("screen", "UpgradeyardState"), ("tap", "Collection"),
                  ("screen", "ArtifactCollectionState")],
    "artifact_sets": [("tap", "Evolution"), ("screen", "UpgradeyardState"), ("tap", "Sets"),
                      ("screen", "ArtifactSetsState")],
}


class Game:
    """The game in a window of its own virtual display, with its report read as it comes."""

    def __init__(self, program, data, picture, seconds, options=()):
        self.server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.env = dict(os.environ, DISPLAY=":" + self.server.stdout.readline().strip())
        self.env.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen([program, "--data", data, "--report", "--screenshot", picture, str(seconds),
                                         *options],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, text=True)
        self.lines = queue.Queue()
        self.view = {}
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--name", "."], env=self.env, capture_output=True, text=True)
            if found.stdout.split():
                self.window = found.stdout.split()[0]
                return
            time.sleep(0.1)
        raise RuntimeError("the game opened no window")

    def _read(self):
        for line in self.process.stdout:
            try:
                self.lines.put(json.loads(line))
            except ValueError:
                pass
        self.lines.put(None)

    def _take(self, report):
        if report is None:
            raise RuntimeError("the game ended before the screen was reached")
        if "screen" in report:
            self.view = report

    def pump(self, seconds):
        try:
            self._take(self.lines.get(timeout=seconds))
        except queue.Empty:
            pass

    def drain(self):
        """Takes in every report that came meanwhile, so that a click goes where things are now."""
        while True:
            try:
                self._take(self.lines.get_nowait())
            except queue.Empty:
                return

    def until(self, check, seconds, what):
        end = time.monotonic() + seconds
        while not check(self.view):
            if time.monotonic() > end:
                raise RuntimeError(f"no {what}: {self.view.get('screen')} {self.view.get('windows')} "
                                   f"{list(self.view.get('taps', {}))}")
            self.pump(0.2)

    def click(self, name):
        self.until(lambda view: view.get("navigation") == "Idle" and name in view.get("taps", {}), 20, name)
        # A window pops in; the points are those of the settled layout.
        time.sleep(0.8)
        self.drain()
        x, y = self.view["taps"][name]
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], env=self.env)
        time.sleep(0.6)

    def home(self):
        """Waits for the home screen, answering what a start asks first and closing the shop's offer."""
        end = time.monotonic() + 60
        while not (self.view.get("screen") == "MainState" and self.view.get("navigation") == "Idle"):
            if time.monotonic() > end:
                raise RuntimeError(f"no home screen: {self.view.get('screen')} {list(self.view.get('taps', {}))}")
            if "OkButton" in self.view.get("taps", {}):
                self.click("OkButton")
            self.pump(0.3)
        time.sleep(1.5)
        self.drain()
        if "ShopPopupWindow" in self.view.get("windows", []):
            self.click("Close")
            self.until(lambda view: not view.get("windows"), 10, "the offer closed")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.server.terminate()
        self.server.wait()


def draw(program, saved, out, screen, language, route, shot_at, options=lambda folder: [], more_steps=None):
    """Starts the game on a copy of SAVED, walks ROUTE from the home screen and waits for its picture at SHOT_AT
    seconds in OUT/<screen>_<language>.png. A step is ("tap", name), ("screen", state), ("window", window), ("shows",
    tap slot), or one of MORE_STEPS, a table of a step's kind to what does it, given the game and the step's value.
    OPTIONS gives more of the game's options for the start's own folder. Says how it went, in one line."""
    folder = tempfile.mkdtemp()
    data = os.path.join(folder, "data")
    shutil.copytree(saved, data)
    target = os.path.join(out, f"{screen}_{language}.png")
    game = None
    try:
        game = Game(program, data, target, shot_at, options(folder))
        game.home()
        for step, name in route:
            if step == "tap":
                game.click(name)
            elif step == "screen":
                game.until(lambda view: view.get("screen") == name and view.get("navigation") == "Idle", 20, name)
            elif step == "window":
                game.until(lambda view: name in view.get("windows", []) and view.get("navigation") == "Idle", 20,
                           name)
            elif more_steps and step in more_steps:
                more_steps[step](game, name)
            else:
                game.until(lambda view: name in view.get("taps", {}), 20, name)
        game.process.wait(timeout=400)
        return f"{screen}_{language}: " + ("done" if os.path.exists(target) else "no picture")
    except Exception as error:  # noqa: BLE001 - one screen's failure is reported, the others go on
        return f"{screen}_{language}: {error}"
    finally:
        if game:
            game.close()
        shutil.rmtree(folder, ignore_errors=True)


def picture(program, saved, out, screen, language):
    return draw(program, saved, out, screen, language, ROUTES[screen], SHOT_AT.get(screen, DEFAULT_SHOT_AT))


def prepare(player, script, data):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    result = subprocess.run([player, "--data", data, "--seed", "5", os.path.join(HERE, script)], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit(f"gear_screens_in_window: {script} failed:\n" + result.stdout[-3000:])


def draw_in_both_languages(player, out, screens, draw):
    """Plays the saved games once, in English and in Arabic from a copy, then draws each screen in each language four at
    a time through DRAW(saved, screen, language); exits with whether every picture was drawn."""
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        english, arabic = os.path.join(folder, "en"), os.path.join(folder, "ar")
        prepare(player, "gear_screens.play", english)
        shutil.copytree(english, arabic)
        prepare(player, "arabic.play", arabic)
        jobs = [(screen, language, saved) for language, saved in (("en", english), ("ar", arabic)) for screen in screens]
        with ThreadPoolExecutor(max_workers=4) as pool:
            outcomes = list(pool.map(lambda job: draw(job[2], job[0], job[1]), jobs))
    for outcome in outcomes:
        print(outcome)
    sys.exit(0 if all(outcome.endswith(": done") for outcome in outcomes) else 1)


def main():
    program, player, out = (os.path.abspath(path) for path in sys.argv[1:4])
    draw_in_both_languages(player, out, ROUTES,
                           lambda saved, screen, language: picture(program, saved, out, screen, language))


if __name__ == "__main__":
    main()
