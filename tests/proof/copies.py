#!/usr/bin/env python3
"""Two copies of the game started together, many times, on one new data folder: the second must write nothing there.

    copies.py PLAYER [--game GAME] [--rounds N] [--verbose]

Each round starts two copies of tarnwick-play at once on an empty folder, which has no device id yet. The folder is
watched while both run: the device id may be written only once, by the copy that holds the folder, and the player log
of that copy may not be rolled over by the other (a Player-prev.log in a new folder is the first copy's live log,
renamed). Once both have ended, a third copy starts on the folder and must find the player that the first made and open
its stored login: a device id or preferences written over by the copy that was kept off would lock the account's token
away from it.

Then every way of starting the game (the player, its benchmark, and with --game the game itself, plain, with another
settings file and with its benchmark) starts once on a new folder, where the lock must be the first file it makes, and
once on a new and on a played folder while another holder has the lock, where it must write nothing at all.
"""

import argparse
import ctypes
import fcntl
import ctypes.util
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

import tour

LIMIT_SECONDS = 60
SCRIPT = "wait 5\nstate\n"
IN_CREATE = 0x100
IN_MOVED_TO = 0x80
EVENT = struct.Struct("iIII")


class Watch:
    """The names created or moved into a folder, each with the time it came, while the watch runs."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.descriptor = self.libc.inotify_init1(os.O_NONBLOCK)
        mask = IN_CREATE | IN_MOVED_TO
        if self.descriptor < 0 or self.libc.inotify_add_watch(self.descriptor, folder.encode(), mask) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.events = []
        self.running = True
        self.thread = threading.Thread(target=self.read)
        self.thread.start()

    def read(self):
        while self.running:
            if not select.select([self.descriptor], [], [], 0.05)[0]:
                continue
            data = os.read(self.descriptor, 65536)
            at = time.monotonic()
            offset = 0
            while offset < len(data):
                _, _, _, length = EVENT.unpack_from(data, offset)
                name = data[offset + EVENT.size : offset + EVENT.size + length].rstrip(b"\0").decode()
                self.events.append((at, name))
                offset += EVENT.size + length

    def stop(self):
        self.running = False
        self.thread.join()
        os.close(self.descriptor)


def start(player, folder):
    return tour.start_game([player, "--data", folder, "--seed", "1"], stderr=subprocess.STDOUT)


def finish(copy, script):
    """(exit code or None on a hang, all it printed, when it ended)."""
    try:
        printed, _ = copy.communicate(script, timeout=LIMIT_SECONDS)
        return copy.returncode, printed, time.monotonic()
    except subprocess.TimeoutExpired:
        copy.kill()
        return None, copy.communicate()[0], time.monotonic()


def play_round(player, folder):
    """What went wrong in one round, as texts; none when nothing did."""
    os.mkdir(folder)
    os.mkdir(os.path.join(folder, "logs"))  # Watched from the start, as the folder is.
    watches = [Watch(folder), Watch(os.path.join(folder, "logs"))]
    copies = [start(player, folder), start(player, folder)]
    results = [None, None]
    threads = [threading.Thread(target=lambda i=i: results.__setitem__(i, finish(copies[i], SCRIPT))) for i in (0, 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for watch in watches:
        watch.stop()

    faults = []
    for code, printed, _ in results:
        if code is None or code < 0:
            faults.append(f"a copy {'hung' if code is None else f'crashed with signal {-code}'}:\n{printed[-2000:]}")
    # Once the first copy has ended, the other may take the folder over, as it should. The copy kept off the folder
    # ends at once, often before the one that holds it has come to write the device id, the more so on a busy machine:
    # so none while both ran is no fault, but two are, and so is a round in which no copy wrote one.
    together_until = min(ended for _, _, ended in results)
    ids = [at for at, name in watches[0].events if name == "device_id"]
    together = [at for at in ids if at < together_until]
    if len(together) > 1:
        faults.append(f"the device id was written {len(together)} times while both copies ran")
    if not ids:
        faults.append("no copy wrote the device id")
    if any(name == "Player-prev.log" for _, name in watches[1].events):
        faults.append("the player log of one copy was rolled over by the other")

    code, printed, _ = finish(start(player, folder), SCRIPT)
    states = [json.loads(line) for line in printed.splitlines() if line.startswith('{"screen"')]
    if code != 0 or not states:
        faults.append(f"a later start did not come up cleanly (exit {code}):\n{printed[-2000:]}")
    users_path = os.path.join(folder, "UserTable.json")
    users = json.load(open(users_path, encoding="utf-8"))["Data"] if os.path.exists(users_path) else {}
    if len(users) != 1:
        faults.append(f"the folder holds {len(users)} users after the later start")
    return faults

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def ways_to_start(player, game, shot):
    """(name, command before its data folder's option, script) of each start that opens the data folder."""
    ways = [("the player", [player, "--seed", "1"], SCRIPT), ("the player's benchmark", [player, "--benchmark"], "wait 3\n")]
    if game:
        # The game quits once it has taken its picture, which goes outside the folder.
        quits = ["--screenshot", shot, "4"]
        settings = os.path.join(ROOT, "content", "settings.yaml")
        ways += [
            ("the game", [game] + quits, ""),
            ("the game with a settings file", [game, "--settings", settings] + quits, ""),
            ("the game's benchmark", [game, "--benchmark"] + quits, ""),
        ]
    return ways


def run_way(command, folder, script):
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    if os.path.basename(command[0]) == "tarnwick":
        # The windowed game loads the display driver, whose own few allocations are still held when it is unloaded at
        # the exit; a sanitized build's leak checker would fail the start for them. The scripted player opens no
        # driver and is still checked.
        options = environment.get("ASAN_OPTIONS")
        environment["ASAN_OPTIONS"] = f"{options}:detect_leaks=0" if options else "detect_leaks=0"
    copy = subprocess.Popen(
        command + ["--data", folder],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
        env=environment,
    )
    return finish(copy, script)[:2]


def snapshot(folder):
    """Every name under the folder with its bytes (None for a folder) and its modification time."""
    entries = {}
    for place, directories, names in os.walk(folder):
        for name in directories + names:
            path = os.path.join(place, name)
            content = None if os.path.isdir(path) else open(path, "rb").read()
            entries[os.path.relpath(path, folder)] = (content, os.stat(path).st_mtime_ns)
    return entries


def kept_off(command, folder, script):
    """What went wrong when a start finds the folder held by another: it must end and leave every file as it was."""
    with open(os.path.join(folder, ".lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        before = snapshot(folder)
        code, printed = run_way(command, folder, script)
        after = snapshot(folder)
    faults = []
    if code is None or code < 0:
        faults.append(f"{'hung' if code is None else f'crashed with signal {-code}'}:\n{printed[-2000:]}")
    if changed := sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name)):
        faults.append(f"changed {', '.join(changed[:6])} in a folder that another holds")
    return faults


def check_ways(player, game, root, played):
    """What went wrong in any way of starting, as texts."""
    failures = []
    for number, (name, command, script) in enumerate(ways_to_start(player, game, os.path.join(root, "shot.png"))):
        new = os.path.join(root, f"new{number}")
        os.mkdir(new)
        watch = Watch(new)
        code, printed = run_way(command, new, script)
        watch.stop()
        made = [event for _, event in watch.events]
        if code != 0:
            failures.append(f"{name} did not start cleanly on a new folder (exit {code}):\n{printed[-2000:]}")
        if not made or made[0] != ".lock":
            failures.append(f"{name} made {made[:3]} in a new folder before its lock")
        for kind, folder in (("new", os.path.join(root, f"held{number}")), ("played", os.path.join(root, f"old{number}"))):
            if kind == "new":
                os.mkdir(folder)
            else:
                shutil.copytree(played, folder)
            failures += [f"{name} on a {kind} folder: {fault}" for fault in kept_off(command, folder, script)]
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("--game", help="the game itself, whose ways of starting are checked as well")
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--verbose", action="store_true")
    arguments = parser.parse_args()
    player = os.path.abspath(arguments.player)
    root = tempfile.mkdtemp(prefix="tarnwick-copies-")
    failures = []
    try:
        for number in range(arguments.rounds):
            faults = play_round(player, os.path.join(root, f"round{number}"))
            failures += [f"round {number}: {fault}" for fault in faults]
            if arguments.verbose:
                print(f"round {number}: {'; '.join(faults) or 'one copy held the folder'}")
        game = os.path.abspath(arguments.game) if arguments.game else None
        ways = check_ways(player, game, root, os.path.join(root, "round0"))
        failures += ways
        print(f"{len(ways_to_start(player, game, ''))} ways of starting on a new and a held folder: {len(ways)} faults")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"{arguments.rounds} rounds of two copies started together on a new folder: {len(failures)} faults")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
