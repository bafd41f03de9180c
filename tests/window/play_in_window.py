#!/usr/bin/env python3
"""play_in_window.py GAME: plays the first battle of a new player in the real window, on a virtual X display, with
the mouse and keys of xdotool, and checks what the game reports with --report."""
import json
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time


class Game:
    def __init__(self, program, data, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen([program, "--data", data, "--report"], stdout=subprocess.PIPE,
                                        stderr=open(log_file(), "w"), env=self.env, text=True)
        self.lines = queue.Queue()
        self.seen = []
        self.view = {}
        self.battle = {}
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None

    def _read(self):
        for line in self.process.stdout:
            if line.startswith('{"frame"'):
                self.lines.put(json.loads(line))
        self.lines.put(None)

    def take(self, report):
        self.seen.append(report)
        if "screen" in report:
            self.view = report
        if "battle" in report:
            self.battle = report["battle"]

    def until(self, check, seconds, what):
        """Reads reports until check(report) holds; returns that report."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                report = self.lines.get(timeout=max(0.0, end - time.monotonic()))
            except queue.Empty:
                break
            if report is None:
                fail(f"the game ended while waiting for {what}")
            self.take(report)
            if check(report):
                return report
        fail(f"no report of {what} within {seconds} s")

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=self.env, check=True)

    def find_window(self):
        for _ in range(100):
            found = subprocess.run(["xdotool", "search", "--name", "."], env=self.env, capture_output=True, text=True)
            if found.stdout.split():
                self.window = found.stdout.split()[0]
                self.xdotool("windowfocus", "--sync", self.window)
                return
            time.sleep(0.1)
        fail("the game opened no window")

    def click(self, point):
        self.xdotool("mousemove", "--window", self.window, point[0], point[1], "click", 1)


def log_file():
    return os.path.join(os.environ["PLAY_IN_WINDOW_FOLDER"], "log")


def fail(reason):
    print(f"play_in_window: {reason}")
    with open(log_file()) as log:
        lines = log.read().splitlines()
    print("The game's last words:", *lines[-30:], sep="\n")
    sys.exit(1)


def main():
    program = os.path.abspath(sys.argv[1])
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as folder:
        os.environ["PLAY_IN_WINDOW_FOLDER"] = folder
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        display = ":" + server.stdout.readline().strip()
        game = None
        try:
            game = Game(program, os.path.join(folder, "data"), display)
            play(game)
        finally:
            if game and game.process.poll() is None:
                game.process.kill()
            server.terminate()
            server.wait()
    print(f"play_in_window: done in {time.monotonic() - started:.1f} s")


def next_report(game, seconds):
    try:
        report = game.lines.get(timeout=seconds)
    except queue.Empty:
        return {}
    if report is None:
        fail("the game ended")
    game.take(report)
    return report


def answer_after(game, press, release, how):
    """Presses while the hero stands, and returns the frames and milliseconds until it walks."""
    game.until(lambda r: r.get("hero") == "stands" or "battle" in r, 10, "a standing hero")
    if any(r.get("hero") == "walks" for r in game.seen[-1:]):
        game.until(lambda r: r.get("hero") == "stands", 10, "a standing hero")
    press()
    held = game.until(lambda r: r.get("input") == "held", 5, f"the {how} held")
    walks = game.until(lambda r: r.get("hero") == "walks", 5, f"the hero walking by {how}")
    release()
    game.until(lambda r: r.get("input") == "released", 5, f"the {how} released")
    frames, ms = walks["frame"] - held["frame"], walks["ms"] - held["ms"]
    print(f"play_in_window: the hero answers the {how} after {frames} frame(s), {ms:.1f} ms")
    if frames > 1:
        fail(f"the hero took {frames} frames to answer the {how}")


def take_cards(game):
    """Takes a card whenever a level-up offers them, as a player would, and never rerolls."""
    if "SkillWindow" not in game.view.get("windows", []):
        return
    taps = game.view.get("taps", {})
    cards = [point for name, point in taps.items() if name.startswith("TutorialLinkedButton")]
    cards += [point for name, point in taps.items() if name != "SkillRerollAdButton"]
    if cards:
        game.click(cards[0])


def play(game):
    game.until(lambda r: r.get("screen") == "BattleState", 30, "the battle screen")
    game.find_window()
    # The story's opening lines, each taken away by a click, until the battle runs.
    deadline = time.monotonic() + 20
    while "PauseButton" not in game.view.get("taps", {}):
        if time.monotonic() > deadline:
            fail(f"the battle did not start: {game.view}")
        if "NextButton" in game.view.get("taps", {}):
            game.click(game.view["taps"]["NextButton"])
        next_report(game, 0.3)

    answer_after(game, lambda: game.xdotool("keydown", "Right"), lambda: game.xdotool("keyup", "Right"), "arrow key")
    middle = (324, 900)
    answer_after(game, lambda: game.xdotool("mousemove", "--window", game.window, *middle, "mousedown", 1,
                                            "mousemove_relative", "--", 0, -80),
                 lambda: game.xdotool("mouseup", 1), "mouse drag")

    # The first level-up offers its cards; the tutorial points at the one to take.
    game.until(lambda r: "SkillWindow" in r.get("windows", []), 30, "the cards of a level-up")
    deadline = time.monotonic() + 10
    while "SkillWindow" in game.view.get("windows", []):
        if time.monotonic() > deadline:
            fail(f"no card could be taken: {game.view}")
        take_cards(game)
        next_report(game, 0.5)
    if game.battle.get("kills", 0) <= 0:
        fail(f"the hero killed nothing: {game.battle}")

    # Pause, then quit as a desktop without a window manager asks, through the same event as closing the window.
    game.until(lambda r: "PauseButton" in r.get("taps", {}) or "PauseButton" in game.view.get("taps", {}), 10,
               "the pause button")
    game.click(game.view["taps"]["PauseButton"])
    game.until(lambda r: "PauseWindow" in r.get("windows", []), 10, "the pause window")
    game.process.terminate()
    try:
        code = game.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        fail("asking the game to quit did not end it")
    if code != 0:
        fail(f"the game ended with {code} when asked to quit")
    calls = max(r["battle"]["drawCalls"] for r in game.seen if "battle" in r)
    minions = max(r["battle"]["minions"] for r in game.seen if "battle" in r)
    print(f"play_in_window: at most {calls} draw calls a frame and {minions} minions; {game.battle}")


if __name__ == "__main__":
    main()
