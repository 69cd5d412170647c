"""Scenes on the system as ./run.sh starts it (runsh.py: run.sh itself on this build, in namespaces of the
test's own), with a second panel played by the Python frame peer at the input-method server's identity
(this run starts no input-method server, which only an open soft keyboard uses), creating and ordering
scenes over IPC as the main panel does (filledroot.py):

- six scenes created and then ordered 6,5,4,3,2,1 by that client: the main panel's scene list shows them
  in that order (its rows' names read by tesseract), each with its picture, and the warning mark only over
  the first, stored from NEXT without an input; after the run's stop SceneListB.xml holds the order (ElementTree);
- that file given the order "1,2,3,#" over its six scenes, as a panel's stale write left it: the next
  start mends it as it reads it (its log line), the main panel lists all six, its list read whole (no
  batch waited for in vain), and the file then holds 1,2,3,4,5,6,#.

MAINPANEL_SCREENS keeps the grabs and the run's logs."""

import os
import re
import subprocess
import sys
import tempfile
import shutil
import time
import unittest
from xml.etree import ElementTree

import numpy as np

import ptcpeer
import runsh
from runsh import wait_until

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
sys.path.insert(0, os.path.join(SOURCE, "tools/doubles/screencheck"))
sys.path.insert(0, os.path.join(SOURCE, "tools/doubles/filledroot"))
import filledroot  # noqa: E402
import ocr  # noqa: E402

GUARD = 60.0
# Every program of the run but the input-method server, whose identity the second panel takes.
RUN_ONLY = ("sysdaemons PlayerHostServer VX2MediaService VX2RecordingService VX2StreamingService "
            "UnitControlService VX2MainPanel VX2SubPanel VX2Titler")
SECOND_PANEL = 4
SCENE_TAB = (8 + 119, 3 + 26)
# The scene list's rows as the screen shows them (from 64, 143 apart); in each, the name at its top, the
# warning mark under it in the name's label and the 240 x 135 picture at the left.
LIST_TOP, ROW_PITCH, ROWS_SHOWN = 64, 143, 7
NAME_BOX = (296, 2, 140, 40)
MARK_BOX = (296, 44, 60, 50)
PICTURE_BOX = (58, 4, 230, 128)


def grab():
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "1920x1080", "-i",
                        os.environ["DISPLAY"] + "+0,0", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24",
                        "-"], capture_output=True, timeout=GUARD)
    if r.returncode != 0 or len(r.stdout) != 1920 * 1080 * 3:
        raise AssertionError("x11grab failed: " + r.stderr.decode(errors="replace"))
    return np.frombuffer(r.stdout, np.uint8).reshape(1080, 1920, 3)


def keep(screen, name):
    folder = os.environ.get("MAINPANEL_SCREENS")
    if folder:
        import cv2
        cv2.imwrite(os.path.join(folder, name + ".png"), cv2.cvtColor(screen, cv2.COLOR_RGB2BGR))


def part(screen, row, box):
    x, y, w, h = box
    return (x, LIST_TOP + row * ROW_PITCH + y, w, h)


def names(screen):
    """The names of the scene rows on the screen, top down (empty rows end the list)."""
    out = []
    for row in range(ROWS_SHOWN):
        text = ocr.read(screen, part(screen, row, NAME_BOX), single_line=True, chars="Scen_0123456789")
        m = re.search(r"cene_?(\d\d)", text)
        if not m:
            break
        out.append("Scene_" + m.group(1))
    return out


def yellow(screen, rect):
    """Pixels of the warning mark's yellow in a part of the screen."""
    x, y, w, h = rect
    p = screen[y:y + h, x:x + w].astype(int)
    return int(((p[:, :, 0] > 200) & (p[:, :, 1] > 150) & (p[:, :, 2] < 90)).sum())


def scene_file(root):
    """The current project's scene list in force (the backup of the last stop holds another copy)."""
    return os.path.join(root, "orvanta", "defaultuser", "resources", "Projects", "CurrentProject", "Scenes",
                        "SceneListB.xml")


def stored_order(root):
    return ElementTree.parse(scene_file(root)).getroot().findtext(".//mSceneOrder")


def ready(system, since):
    """The main panel's first frame and the sub panel's end of its splash, both in the run's log after
    its first since lines."""
    text = "\n".join(system.log().splitlines()[since:])
    return ("painted its first frame at monotonic" in text and
            "sub panel is ready (its splash closed)" in text)


class ScenesRun(unittest.TestCase):
    def start(self, system):
        """Starts the run; the count of its log's lines before it."""
        since = len(system.log().splitlines())
        system.start(RUN_ONLY=RUN_ONLY)
        wait_until(lambda: ready(system, since), "the main and sub panels' start", guard=120)
        return since

    def shows(self, wanted, what):
        subprocess.run(["xdotool", "mousemove", str(SCENE_TAB[0]), str(SCENE_TAB[1]), "click", "1"], check=True)
        seen = {}

        def listed():
            seen["screen"] = grab()
            seen["names"] = names(seen["screen"])
            return seen["names"] == wanted
        try:
            wait_until(listed, what, seen=lambda: seen.get("names"))
        finally:
            if "screen" in seen:
                keep(seen["screen"], what.replace(" ", "-"))
        return seen["screen"]

    def test_an_order_of_another_client_stays_and_a_stale_one_is_mended(self):
        runsh.enter()
        folder = tempfile.mkdtemp(prefix="scenesrun.")
        self.addCleanup(shutil.rmtree, folder, True)
        system = runsh.RunSh(SOURCE, BUILD, folder)
        self.addCleanup(system.stop)
        self.start(system)
        base = ptcpeer.identity_base()
        peer = filledroot.Peer(CAT, base + SECOND_PANEL, base)
        self.addCleanup(peer.close)
        filledroot.create_scenes(peer, system.root, 6)
        filledroot.set_scene_order(peer, [6, 5, 4, 3, 2, 1])
        screen = self.shows(["Scene_%02d" % n for n in (6, 5, 4, 3, 2, 1)], "the order of the other client")
        # Every row shows its picture, which is there; the mark only over scene 1, stored from NEXT
        # without an input (scene 2 beside it has one).
        for row, scene, marked in ((5, 1, True), (4, 2, False)):
            self.assertEqual(yellow(screen, part(screen, row, MARK_BOX)) > 40, marked,
                             "scene %d: the warning mark" % scene)
            x, y, w, h = part(screen, row, PICTURE_BOX)
            self.assertGreater(screen[y:y + h, x:x + w].std(), 20, "scene %d shows no picture" % scene)
        peer.close()
        system.keep_logs("order-")
        system.stop()
        # The run's root, its binding over the checkout's var/ gone with the run.
        root = os.path.join(folder, "var")
        self.assertEqual(stored_order(root), "6,5,4,3,2,1,#")

        # A file a stale write left: six scenes under an order of three.
        path = scene_file(root)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(re.sub(r"<mSceneOrder>[^<]*</mSceneOrder>", "<mSceneOrder>1,2,3,#</mSceneOrder>", text))
        system = runsh.RunSh(SOURCE, BUILD, folder)
        self.addCleanup(system.stop)
        lines = self.start(system)
        self.shows(["Scene_%02d" % n for n in range(1, 7)], "the mended order")
        log = "\n".join(system.log().splitlines()[lines:])
        self.assertIn('did not list each of its 6 scenes once ("1,2,3,#"): mended to "1,2,3,4,5,6,#"', log)
        self.assertNotIn("[SceneController][timeout]", log)
        system.keep_logs("mended-")
        system.stop()
        self.assertEqual(stored_order(root), "1,2,3,4,5,6,#")


if __name__ == "__main__":
    unittest.main()
