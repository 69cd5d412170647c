"""The project seeder's pictures: a hundred titles per layer seeded with a few ffmpeg runs, not one per
picture (each run counting up to its own frame made such a seeding take minutes on a loaded machine, past
the tests' wait for their back-end), and each picture the testsrc frame of its number, as ffmpeg's own
frame selection makes it."""

import glob
import os
import subprocess
import tempfile
import unittest
from unittest import mock

import seeder

PROJECT = "resources/Projects/CurrentProject/ProjectResource"


def factory_root(folder, sets=("DefaultData_A", "DefaultData_B")):
    """A root with the factory sets' project folders and their input lists, as make_root leaves them."""
    root = os.path.join(folder, "root")
    for name in sets:
        project = os.path.join(root, "usr/share/orvanta/root", name, PROJECT)
        os.makedirs(project)
        with open(os.path.join(project, "InputList.xml"), "w", encoding="utf-8") as f:
            f.write(seeder.HEADER + '<root>\n  <input ID="1" Name="IN1"/>\n  <inputOrder order="1,#"/>\n</root>\n')
    return root


def frame_md5(path, select=None):
    """The decoded picture's checksum, read by ffmpeg (of testsrc's frame select when path is None)."""
    source = ["-f", "lavfi", "-i", "testsrc=size=320x180:rate=25", "-vf", "select=eq(n\\,%d)" % select,
              "-frames:v", "1"] if path is None else ["-i", path]
    out = subprocess.run(["ffmpeg", "-v", "error"] + source + ["-pix_fmt", "rgb24", "-f", "framemd5", "-"],
                         capture_output=True, text=True, check=True, timeout=60).stdout
    return [l for l in out.splitlines() if not l.startswith("#")][-1].split(",")[-1].strip()


class Pictures(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        # The frames this process made already would hide the runs that make them.
        getattr(seeder, "_frames", []).clear()

    def seed_counting_ffmpeg(self, **counts):
        root = factory_root(self.folder.name)
        real = subprocess.run
        runs = []

        def counting(args, *a, **k):
            if args and args[0] == "ffmpeg":
                runs.append(args)
            return real(args, *a, **k)

        with mock.patch.object(seeder.subprocess, "run", side_effect=counting):
            seeder.seed(root, **counts)
        return root, runs

    def test_a_hundred_titles_per_layer_take_one_ffmpeg_run(self):
        root, runs = self.seed_counting_ffmpeg(transitions=6, effects=True, logos=2, titles=99, stills=2)
        self.assertEqual(len(runs), 1, "ffmpeg runs for %d pictures" % (2 * (2 + 99) + 2))
        for name in ("DefaultData_A", "DefaultData_B"):
            data = os.path.join(root, "usr/share/orvanta/root", name, "data")
            self.assertEqual(len(glob.glob(os.path.join(data, "TitleImages", "seed_title*", "*.png"))), 2 * 99 * 4)
            self.assertEqual(len(glob.glob(os.path.join(data, "Logos", "seed_logo*", "*.png"))), 2 * 2 * 3)

    def test_each_picture_is_the_testsrc_frame_of_its_number(self):
        root, _ = self.seed_counting_ffmpeg(logos=2, titles=40, stills=2)
        data = os.path.join(root, "usr/share/orvanta/root", "DefaultData_A", "data")
        # Layer 1's logos are frames 0 and 1, its titles 2.., layer 2's logos follow, the stills come last.
        cases = ((os.path.join(data, "Logos", "seed_logo1_1", "seed_logo1_1.png"), 0),
                 (os.path.join(data, "TitleImages", "seed_title1_101", "seed_title1_101.png"), 2),
                 (os.path.join(data, "TitleImages", "seed_title1_140", "seed_title1_140.png"), 41),
                 (os.path.join(data, "Logos", "seed_logo2_2", "seed_logo2_2.png"), 43),
                 (os.path.join(data, "TitleImages", "seed_title2_140", "seed_title2_140.png"), 83),
                 (os.path.join(data, "TitleImages", "seed_still_2", "seed_still_2.png"), 85))
        for path, frame in cases:
            with self.subTest(path=os.path.basename(path)):
                self.assertEqual(frame_md5(path), frame_md5(None, frame))

    def test_a_picture_past_the_frames_made_makes_more(self):
        made = os.path.join(self.folder.name, "made")
        seeder._picture(os.path.join(made, "3.png"), 3)
        seeder._picture(os.path.join(made, "100.png"), 100)
        self.assertEqual(frame_md5(os.path.join(made, "100.png")), frame_md5(None, 100))
        self.assertNotEqual(frame_md5(os.path.join(made, "3.png")), frame_md5(os.path.join(made, "100.png")))


if __name__ == "__main__":
    unittest.main()
