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

    def test_frames_over_the_limit_come_in_stretches_with_what_else_happened(self):
        extra = "\tminorFaults\tinvoluntaryBefore\tqueuedBeforeMs\tresidentKB\tbusyTicks"
        with tempfile.TemporaryDirectory() as folder:
            # Run one: two frames over three times its full-load median of 0.2 ms, three frames apart, with faults and
            # memory taken in the first and a preemption just before the second; a lone slow frame much later. Run
            # two has none over. The busy ticks stand for seven CPUs busy through a 100 ms window.
            one = [(0.2, 10, "0\t0\t0\t0\t0")] * 3 + [(0.9, 10, "40\t0\t0\t160\t7"), (0.2, 10, "0\t0\t0\t0\t0"),
                                                      (0.2, 10, "0\t0\t0\t0\t0"), (0.7, 10, "0\t1\t2.5\t0\t0")]
            one += [(0.2, 10, "0\t0\t0\t0\t0")] * 9 + [(0.8, 10, "0\t0\t0\t0\t0")]
            paths = []
            for name, frames in (("one.tsv", one), ("two.tsv", [(0.2, 10, "0\t0\t0\t0\t0")] * len(one))):
                paths.append(os.path.join(folder, name))
                with open(paths[-1], "w") as file:
                    file.write(HEADER.rstrip("\n") + extra + "\n")
                    for i, (owned, demons, figures) in enumerate(frames):
                        # Each frame's wall time is 10 ms, so that ten of them make the window.
                        file.write(f"{i / 60:.2f}\t10\t{owned}\t{owned}\t0\t{demons}\t0\t\t{i:.6f}\t0\t{figures}\n")
            printed = self.run_tool(*paths, "--over", "3")
        self.assertEqual(printed.returncode, 0, printed.stderr)
        out = printed.stdout
        self.assertIn("one.tsv: 3 frames over the limit given", out)
        self.assertRegex(out, r"0\.05-0\.10 s: 2 over of 4, worst 0\.900 ms 4\.50x .* its least 0\.200 ms; .*faults 40 "
                              r"minor 0 major; preempted 0 in \(0\.000 ms\) and 1 before \(2\.500 ms\).* resident "
                              r"\+160 kB.* busy on 0\.7 CPUs")
        self.assertRegex(out, r"0\.27-0\.27 s: 1 over of 1, worst 0\.800 ms")
        self.assertIn("two.tsv: 0 frames over the limit given", out)

    def test_runs_of_another_play_are_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            printed = self.run_tool(frames_file(folder, "one.tsv", [(0.1, 1)] * 3),
                                    frames_file(folder, "two.tsv", [(0.1, 1)] * 4))
        self.assertNotEqual(printed.returncode, 0)
        self.assertIn("do not have the same frames: 3, 4", printed.stderr)


if __name__ == "__main__":
    unittest.main()
