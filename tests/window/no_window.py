#!/usr/bin/env python3
"""no_window.py GAME: with no display, and on a display without OpenGL, the game says so in one line and exits 1."""
import os
import subprocess
import sys
import tempfile


def run(game, display, data):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")}
    if display:
        env["DISPLAY"] = display
    return subprocess.run([game, "--data", data], env=env, capture_output=True, text=True, timeout=120)


def main():
    game = os.path.abspath(sys.argv[1])
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        # A display whose server offers no GL at all.
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "640x960x24", "-nolisten", "tcp",
                                   "-extension", "GLX"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            display = ":" + server.stdout.readline().strip()
            cases = [("no display", None, "There is no display to open a window on."),
                     ("no GL", display, "OpenGL ES 3.0 is not available")]
            for name, shown, expected in cases:
                result = run(game, shown, os.path.join(folder, name.replace(" ", "_")))
                lines = (result.stdout + result.stderr).splitlines()
                if result.returncode != 1 or len(lines) != 1 or not lines[0].startswith(expected):
                    faults.append(f"{name}: exit {result.returncode}, printed {lines[:5]}")
        finally:
            server.terminate()
            server.wait()
    for fault in faults:
        print(f"no_window: {fault}")
    sys.exit(1 if faults else 0)


main()
