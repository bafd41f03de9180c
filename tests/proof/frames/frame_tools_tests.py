#!/usr/bin/env python3
"""frame_tools_tests.py: the frame tools read perf's samples and the frames files as they are written."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import slow_profile  # noqa: E402

HEADER = "second\twallMs\tcpuMs\towned\twaited\tdemons\tkills\twindows\tmonotonic\tallocations\n"


def frames_file(folder, name, frames):
    """frames: (owned ms, demons) of each frame, a sixtieth of a second apart."""
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write(HEADER)
        for i, (owned, demons) in enumerate(frames):
            file.write(f"{i / 60:.2f}\t{owned}\t{owned}\t{owned}\t0\t{demons}\t0\t\t{100 + i / 60:.6f}\t0\n")
    return path


class Samples(unittest.TestCase):
    def test_only_the_main_threads_samples_with_their_functions(self):
        # Ids shorter than the column are padded with blanks before them.
        printed = [
            " 4909/4909   9996.306623: \n",
            "\t          c35033 Tarnwick::Player::Step\n",
            "\t          c2eaeb main\n",
            "\n",
            " 4909/4913   9996.306700: \n",
            "\t          123456 Worker::Run\n",
            "\n",
            "24580/24580  10009.483382: \n",
            "\t          ffffffff816d92ca [unknown]\n",
        ]
        self.assertEqual(list(slow_profile.parse_samples(printed)),
                         [(9996.306623, ["Tarnwick::Player::Step", "main"]), (10009.483382, ["[unknown]"])])


class OwnFrames(unittest.TestCase):
    def run_tool(self, *paths):
        return subprocess.run([sys.executable, os.path.join(HERE, "own_frames.py"), *paths, "--top", "1"],
                              capture_output=True, text=True)

    def test_each_frame_is_judged_by_its_least_time_over_the_runs(self):
        with tempfile.TemporaryDirectory() as folder:
            # The third frame is slow in both runs, the second in one only; the full-load frames are the last four.
            one = frames_file(folder, "one.tsv", [(0.1, 1), (0.9, 1), (0.6, 1), (0.3, 10), (0.3, 10), (0.2, 9)])
            two = frames_file(folder, "two.tsv", [(0.1, 1), (0.1, 1), (0.5, 1), (0.2, 10), (0.4, 10), (0.2, 9)])
            printed = self.run_tool(one, two)
        self.assertEqual(printed.returncode, 0, printed.stderr)
        lines = printed.stdout.splitlines()
        self.assertIn("full-load median 0.200 ms", lines[0])
        self.assertRegex(lines[1], r"^\s+0\.03 s\s+0\.500 ms\s+2\.50x\s+runs 0\.600 0\.500 ")
        self.assertRegex(lines[2], r"one.tsv: worst 0.900 ms at 0.02 s, 3.00 times its full-load median 0.300 ms")
        self.assertRegex(lines[3], r"two.tsv: worst 0.500 ms at 0.03 s, 2.50 times its full-load median 0.200 ms")

    def test_a_cycle_shows_the_frame_that_does_a_steps_work(self):
        with tempfile.TemporaryDirectory() as folder:
            # Every third frame does more; the last frames are at full load.
            frames = [(0.4 if i % 3 == 1 else 0.2, 5) for i in range(9)] + [(0.2, 10)] * 3
            printed = self.run_tool(frames_file(folder, "one.tsv", frames), "--to", "0.14", "--cycle", "3")
        self.assertEqual(printed.returncode, 0, printed.stderr)
        self.assertIn("a cycle of 3 frames: 0.200 0.400 0.200", printed.stdout)

    def test_runs_of_another_play_are_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            printed = self.run_tool(frames_file(folder, "one.tsv", [(0.1, 1)] * 3),
                                    frames_file(folder, "two.tsv", [(0.1, 1)] * 4))
        self.assertNotEqual(printed.returncode, 0)
        self.assertIn("do not have the same frames: 3, 4", printed.stderr)


if __name__ == "__main__":
    unittest.main()
