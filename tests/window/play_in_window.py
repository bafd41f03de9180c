#!/usr/bin/env python3
"""play_in_window.py GAME PLAYER: plays in the real window, on a virtual X display, with the mouse and keys of xdotool,
and checks what the game reports with --report: the first battle of a new player; then, on saved data that PLAYER (the
scripted player) prepares beside it, a boss wave that ends in a paid and doubled victory, a battle left from the pause
window, and a defeat after a revive for gems and one for an advertisement.

Every wait is for what the game shows, within so many seconds of the game's own clock, which the report gives once a
second: a loaded machine draws fewer frames and the game's seconds grow longer, so a wait holds under any load. The wall
clock only tells a hang: no frame at all for SILENT_SECONDS, or a start, quit or scripted player that never ends."""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time


HERE = os.path.dirname(os.path.abspath(__file__))
# The report names a frame at least once a second of the game's clock; this long without one, the game hangs.
SILENT_SECONDS = 120
FRAMES_PER_SECOND = 60


class Game:
    # The data folder of the game last started, whose player log holds every line the terminal leaves out.
    data = None

    def __init__(self, program, data, display, options=()):
        Game.data = data
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen([program, "--data", data, "--report", *options], stdout=subprocess.PIPE,
                                        stderr=open(log_file(), "w"), env=self.env, text=True)
        self.lines = queue.Queue()
        self.seen = []
        self.view = {}
        self.battle = {}
        self.frame = 0
        self.heard = time.monotonic()
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None

    def _read(self):
        for line in self.process.stdout:
            if line.startswith('{"frame"'):
                self.lines.put(json.loads(line))
        self.lines.put(None)

    def take(self, report):
        self.frame = max(self.frame, report["frame"])
        self.heard = time.monotonic()
        if "clock" in report:
            return
        self.seen.append(report)
        if "screen" in report:
            self.view = report
        if "battle" in report:
            self.battle = report["battle"]

    def deadline(self, seconds):
        """The frame by which something must have happened, so many seconds of the game's clock from the last report."""
        return self.frame + round(seconds * FRAMES_PER_SECOND)

    def next(self, seconds, what):
        """The next report within so many seconds of the wall clock, or None; fails when the game ended, or when it has
        named no frame for SILENT_SECONDS."""
        try:
            report = self.lines.get(timeout=seconds)
        except queue.Empty:
            if time.monotonic() - self.heard > SILENT_SECONDS:
                fail(f"the game drew no frame for {SILENT_SECONDS} s while waiting for {what}")
            return None
        if report is None:
            fail(f"the game ended while waiting for {what}")
        self.take(report)
        return report

    def until(self, check, seconds, what):
        """Reads reports until check(report) holds, or returns the last view at once when it holds for that; fails
        when the game's clock passes so many seconds first."""
        if check(self.view):
            return self.view
        end = self.deadline(seconds)
        while True:
            report = self.next(1, what)
            if report is None:
                continue
            if check(report):
                return report
            if self.frame > end:
                fail(f"no report of {what} within {seconds} s of the game's clock")

    def wait(self, seconds, what):
        """Lets so many seconds of the game's clock pass."""
        end = self.deadline(seconds)
        while self.frame < end:
            self.next(1, what)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=self.env, check=True)

    def find_window(self):
        end = time.monotonic() + SILENT_SECONDS
        while time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--name", "."], env=self.env, capture_output=True, text=True)
            if found.stdout.split():
                self.window = found.stdout.split()[0]
                self.xdotool("windowfocus", "--sync", self.window)
                return
            if self.process.poll() is not None:
                fail(f"the game ended with {self.process.returncode} before it opened a window")
            time.sleep(0.1)
        fail(f"the game opened no window in {SILENT_SECONDS} s")

    def click(self, point):
        self.xdotool("mousemove", "--window", self.window, point[0], point[1], "click", 1)


def log_file():
    return os.path.join(os.environ["PLAY_IN_WINDOW_FOLDER"], "log")


def fail(reason, log_path=None):
    print(f"play_in_window: {reason}")
    player_log = os.path.join(Game.data or "", "logs", "Player.log")
    if not log_path and Game.data and os.path.exists(player_log):
        log_path = player_log
    with open(log_path or log_file()) as log:
        lines = log.read().splitlines()
    print("The game's last words:", *lines[-30:], sep="\n")
    sys.exit(1)


def main():
    program = os.path.abspath(sys.argv[1])
    player = os.path.abspath(sys.argv[2])
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as folder:
        os.environ["PLAY_IN_WINDOW_FOLDER"] = folder
        # The scripted player prepares the saved games on the stepped clock, while the first battle plays.
        preparing = {name: prepare(player, folder, name) for name in ("boss_wave", "weak_hero")}
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        display = ":" + server.stdout.readline().strip()
        try:
            run(program, os.path.join(folder, "new"), display, first_battle)
            for name, process in preparing.items():
                if process.wait(timeout=5 * SILENT_SECONDS) != 0:
                    fail(f"the scripted player could not prepare {name}", os.path.join(folder, name + ".log"))
            run(program, copy_of(folder, "boss_wave", "victory"), display, boss_and_victory)
            run(program, copy_of(folder, "weak_hero", "leave"), display, leave)
            run(program, copy_of(folder, "weak_hero", "defeat"), display, defeat)
        finally:
            for process in preparing.values():
                if process.poll() is None:
                    process.kill()
            server.terminate()
            server.wait()
    print(f"play_in_window: done in {time.monotonic() - started:.1f} s")


def prepare(player, folder, name):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    return subprocess.Popen([player, "--data", os.path.join(folder, name), "--seed", "5",
                             os.path.join(HERE, name + ".play")], stdout=open(os.path.join(folder, name + ".log"), "w"),
                            stderr=subprocess.STDOUT, env=env)


def copy_of(folder, name, as_name):
    target = os.path.join(folder, as_name)
    shutil.copytree(os.path.join(folder, name), target)
    return target


def run(program, data, display, scenario):
    """Starts the game on that data, plays the scenario and asks the game to quit, as closing the window does."""
    game = Game(program, data, display)
    try:
        scenario(game)
        quit_game(game)
    finally:
        if game.process.poll() is None:
            game.process.kill()


def quit_game(game):
    game.process.terminate()
    try:
        code = game.process.wait(timeout=SILENT_SECONDS)
    except subprocess.TimeoutExpired:
        fail("asking the game to quit did not end it")
    if code != 0:
        fail(f"the game ended with {code} when asked to quit")


def next_report(game, seconds):
    """The next report within so many seconds of the wall clock, or {}: the pace at which a loop looks again."""
    return game.next(seconds, "the next report") or {}


def answer_after(game, press, release, how, moved="held"):
    """Presses while the hero stands, and fails unless it walks in the frame in which the input reached the game or
    the next: the frame of the report `moved`, "held" for a key, "dragged" for a drag, whose press and move a loaded
    machine can bring in different steps."""
    game.until(lambda r: r.get("hero") == "stands" or "battle" in r, 10, "a standing hero")
    if any(r.get("hero") == "walks" for r in game.seen[-1:]):
        game.until(lambda r: r.get("hero") == "stands", 10, "a standing hero")
    press()
    held = game.until(lambda r: r.get("input") == moved, 5, f"the {how} {moved}")
    walks = game.until(lambda r: r.get("hero") == "walks", 5, f"the hero walking by {how}")
    release()
    game.until(lambda r: r.get("input") == "released", 5, f"the {how} released")
    frames, ms = walks["frame"] - held["frame"], walks["ms"] - held["ms"]
    print(f"play_in_window: the hero answers the {how} after {frames} frame(s), {ms:.1f} ms")
    if frames > 1:
        fail(f"the hero took {frames} frames to answer the {how}")


def take_cards(game):
    """Takes a card whenever a level-up offers them, as a player would, and never rerolls; opens a boss's chest and
    goes on to the next wave. A window takes taps once the navigation is idle."""
    if game.view.get("navigation") != "Idle":
        return
    taps = game.view.get("taps", {})
    for window, button in (("SkillChestWindow", "Face"), ("SkillChestWindow", "Chest"),
                           ("StageWaveWindow", "StartWaveButton")):
        if window in game.view.get("windows", []) and button in taps:
            game.click(taps[button])
            return
    if "SkillWindow" not in game.view.get("windows", []):
        return
    cards = [point for name, point in taps.items() if name.startswith("TutorialLinkedButton")]
    cards += [point for name, point in taps.items() if name != "SkillRerollAdButton"]
    if cards:
        game.click(cards[0])


def first_battle(game):
    game.until(lambda r: r.get("screen") == "BattleState", 30, "the battle screen")
    game.find_window()
    # The story's opening lines, each taken away by a click, until the battle runs.
    deadline = game.deadline(20)
    while "PauseButton" not in game.view.get("taps", {}):
        if game.frame > deadline:
            fail(f"the battle did not start: {game.view}")
        if "NextButton" in game.view.get("taps", {}):
            game.click(game.view["taps"]["NextButton"])
        next_report(game, 0.3)

    answer_after(game, lambda: game.xdotool("keydown", "Right"), lambda: game.xdotool("keyup", "Right"), "arrow key")
    middle = (324, 900)
    answer_after(game, lambda: game.xdotool("mousemove", "--window", game.window, *middle, "mousedown", 1,
                                            "mousemove_relative", "--", 0, -80),
                 lambda: game.xdotool("mouseup", 1), "mouse drag", "dragged")

    # The first level-up offers its cards; the tutorial points at the one to take.
    game.until(lambda r: "SkillWindow" in r.get("windows", []), 30, "the cards of a level-up")
    deadline = game.deadline(10)
    while "SkillWindow" in game.view.get("windows", []):
        if game.frame > deadline:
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
    calls = max(r["battle"]["drawCalls"] for r in game.seen if "battle" in r)
    minions = max(r["battle"]["minions"] for r in game.seen if "battle" in r)
    print(f"play_in_window: at most {calls} draw calls a frame and {minions} minions; {game.battle}")


def showing(game, window):
    return window in game.view.get("windows", [])


def tap(game, name, seconds=10):
    """Clicks the object of that name once it can be reached."""
    report = game.until(lambda r: name in game.view.get("taps", {}), seconds, f"{name} to tap")
    game.click(game.view["taps"][name])
    return report


def until_window(game, window, seconds):
    """Waits for the window, taking the cards of any level-up on the way."""
    end = game.deadline(seconds)
    while not showing(game, window):
        if game.frame > end:
            fail(f"no {window} within {seconds} s: {game.view.get('windows')} {list(game.view.get('taps', {}))}")
        take_cards(game)
        next_report(game, 0.5)


def until_battle_runs(game, seconds):
    """Waits until the battle shows no window, taking cards on the way."""
    end = game.deadline(seconds)
    while game.view.get("screen") != "BattleState" or game.view.get("windows") or "PauseButton" not in game.view.get(
            "taps", {}):
        if game.frame > end:
            fail(f"the battle did not go on within {seconds} s: {game.view}")
        take_cards(game)
        next_report(game, 0.5)


def currency(game, name):
    return game.view.get("currencies", {}).get(name, 0)


def resume_saved_battle(game):
    """The game offers the battle that was cut short; yes goes back to it."""
    game.until(lambda r: r.get("screen") == "MainState" and "OkButton" in r.get("taps", {}), 30,
               "the offer to resume the battle")
    game.find_window()
    before = dict(game.view["currencies"])
    game.click(game.view["taps"]["OkButton"])
    game.until(lambda r: r.get("screen") == "BattleState", 30, "the resumed battle")
    return before


def saved_kills(name):
    """The kills of the battle that the scripted player left, as its last state printed them."""
    with open(os.path.join(os.environ["PLAY_IN_WINDOW_FOLDER"], name + ".log")) as log:
        states = [json.loads(line) for line in log if line.startswith('{"screen"')]
    if not states or not (states[-1].get("battle") or {}).get("kills"):
        fail(f"the scripted player printed no battle with kills for {name}")
    return states[-1]["battle"]["kills"]


def boss_and_victory(game):
    kills = saved_kills("boss_wave")
    before = resume_saved_battle(game)
    # The hero comes back with the army and the kills of the waves before, not as a new one.
    report = game.until(lambda r: r.get("battle", {}).get("kills", 0) >= kills and r["battle"]["minions"] > 0, 10,
                        f"the {kills} kills of the saved battle and its army")
    print(f"play_in_window: the battle resumes with {report['battle']['kills']} kills and "
          f"{report['battle']['minions']} minions")
    until_battle_runs(game, 20)
    game.until(lambda r: r.get("battle", {}).get("bosses", 0) > 0, 20, "the boss of the last wave")
    print(f"play_in_window: the battle resumes at the boss wave after {game.battle['time']} s")

    # A pause, and back to the fight.
    tap(game, "PauseButton")
    until_window(game, "PauseWindow", 10)
    tap(game, "Resume")
    until_battle_runs(game, 10)

    # The boss comes to the hero and falls; the victory window pays.
    until_window(game, "VictoryWindow", 180)
    bosses = [r["battle"]["bosses"] for r in game.seen if "battle" in r]
    if 0 not in bosses[bosses.index(next(b for b in bosses if b > 0)):]:
        fail(f"the victory window opened with the boss alive: {game.battle}")
    game.until(lambda r: "AdButton" in game.view.get("taps", {}), 10, "the button that doubles the loot")
    paid = currency(game, "Gold") - before["Gold"]
    print(f"play_in_window: the boss fell after {game.battle['time']} s and the victory paid {paid} gold")
    if paid <= 0:
        fail(f"the victory paid no gold: {before} -> {game.view['currencies']}")

    # The advertisement doubles the loot: the same gold once more.
    won = dict(game.view["currencies"])
    tap(game, "AdButton")
    game.until(lambda r: currency(game, "Gold") == won["Gold"] + paid, 20, f"{paid} gold more for the advertisement")
    gained = {name: currency(game, name) - amount for name, amount in won.items() if currency(game, name) != amount}
    print(f"play_in_window: the advertisement doubled the loot: {gained}")

    tap(game, "ConfirmButton")
    game.until(lambda r: r.get("screen") == "MainState", 30, "the home screen after the victory")
    draw_calls(game)


def leave(game):
    resume_saved_battle(game)
    until_battle_runs(game, 20)
    tap(game, "PauseButton")
    until_window(game, "PauseWindow", 10)
    tap(game, "Home")
    until_window(game, "LeaveBattleWindow", 10)
    tap(game, "OkButton")
    game.until(lambda r: r.get("screen") == "MainState", 30, "the home screen after leaving")
    print("play_in_window: the battle was left from the pause window")


def defeat(game):
    before = resume_saved_battle(game)
    # The first death: a revive for gems.
    until_window(game, "ReviveWindow", 60)
    gems = currency(game, "Gems")
    tap(game, "PurchaseButton")
    until_battle_runs(game, 10)
    game.until(lambda r: currency(game, "Gems") < gems, 10, "the gems of the revive")
    print(f"play_in_window: revived for {gems - currency(game, 'Gems')} gems after {game.battle['time']} s")

    # The second: a revive for the advertisement, which plays its three seconds.
    until_window(game, "ReviveWindow", 60)
    gems = currency(game, "Gems")
    tap(game, "AdButton")
    until_battle_runs(game, 20)
    if currency(game, "Gems") != gems:
        fail(f"the advertisement's revive cost gems: {gems} -> {currency(game, 'Gems')}")
    print(f"play_in_window: revived for an advertisement after {game.battle['time']} s")

    # The third: giving up, and the defeat window.
    end = game.deadline(60)
    while not showing(game, "DefeatWindow"):
        if game.frame > end:
            fail(f"no defeat within 60 s: {game.view}")
        if showing(game, "ReviveWindow") and "CloseButton" in game.view.get("taps", {}):
            game.click(game.view["taps"]["CloseButton"])
        take_cards(game)
        next_report(game, 0.5)
    print(f"play_in_window: defeated after {game.battle['time']} s, {game.battle['kills']} kills")
    tap(game, "ConfirmButton")
    game.until(lambda r: r.get("screen") == "MainState", 30, "the home screen after the defeat")
    if currency(game, "Gold") < before["Gold"]:
        fail(f"the defeat took gold: {before['Gold']} -> {currency(game, 'Gold')}")


def draw_calls(game):
    calls = max(r["battle"]["drawCalls"] for r in game.seen if "battle" in r)
    enemies = max(r["battle"]["enemies"] for r in game.seen if "battle" in r)
    minions = max(r["battle"]["minions"] for r in game.seen if "battle" in r)
    print(f"play_in_window: at most {calls} draw calls a frame with up to {enemies} enemies and {minions} minions")
    if calls > 100:
        fail(f"a frame took {calls} draw calls")


if __name__ == "__main__":
    main()
