"""The system as ./run.sh starts it (runsh.py: run.sh itself on this build, in namespaces of the test's
own), driven as the operator drives it, in one run and in this order:

- a start asks nothing: once the back-end has answered the sub panel's start-up network reads (which
  find no interface on this box), the first box the main panel shows is the one the operator then asks
  for on the sub panel's video setup page (0049, HDCP On refused); no 3021, 0037, 0043 or 0003 before it;
- the main panel's PTZ tracker runs from the start: its thread is set off once the renderer's init has
  returned, before the renderer's card starts, and takes the renderer's first frames, so that no frame
  finds it missing ("thread is not exist" never comes);
- a format change never kills the panel: the system format is set to 1080/50i and back to 1080/60i, and
  each time the back-end's format reaches the main panel (a peer asks the back-end for it in the name of
  every client of the setup service, as each panel's start-up does in its own); the main
  panel keeps running, its renderer starts again in the format with a tracker thread set off again (the
  old renderer stopped the first), and its input list shows the inputs' pictures again (x11grab compared
  with the renderer's test pictures);
- a power-off ends every program: the power button (the platform double's SIGUSR1), Yes on the main
  panel's question, and run.sh reports the worker services, the back-end, VX2MainPanel, VX2SubPanel and
  VX2Titler ended after their power-off and ends with 0; no program's output tells of a crash.

A second run is stopped with Ctrl-C: each panel closes as its termination signal asks, the main panel's
renderer before its window, and none crashes (the X screen goes only after them).

The format of the video setup page itself is confirmed by a restart of the box (its 1008 question), which
ends the run: the format is set here as that page sets it, without the restart. MAINPANEL_SCREENS keeps
the grabs and the programs' output of the run."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import numpy as np

import ptcpeer
import runsh
from test_mainpanel_system import CAT, grab, likeness, region, save_screen, test_picture, wait_until, windows

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
GUARD = 60.0
SETUP = "ISystemSetupManager"
BACK_END = 1000
# The setup service's client ids handed out in a run (a few per panel), each asked in turn.
CLIENTS = range(16)
# The sub panel's window (run.sh starts it with "-down") and its places.
SUB = (320, 1080)
SUB_PAGE = (8, 58)
SETUP_TAB = (1192 + 40, 8 + 26)
VIDEO_BUTTON = (72 + 120, 281 + 70)
VIDEO_PAGES = (310, 6)
SYSTEM_TAB = (6 + 3 + 5 + 142 - VIDEO_PAGES[0], 6 + 48 + 67 + 24 - VIDEO_PAGES[1])
HDCP_BOX = (40 + 273, 188 + 25)
# The input list's thumbnails on the main panel (rows 143 apart from y 66, 240 x 135 at x 55).
THUMBNAIL = (55, 66, 240, 135)
ROW_PITCH = 143
# The start-up's questions that must not be asked, as the main panel's operation log names them.
UNASKED = ("3021", "0037", "0043", "0003")


def tap(x, y):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], check=True, timeout=GUARD)


def on_sub_page(x, y):
    return SUB[0] + SUB_PAGE[0] + x, SUB[1] + SUB_PAGE[1] + y


def on_video(x, y):
    return on_sub_page(VIDEO_PAGES[0] + x, VIDEO_PAGES[1] + y)


def grab_all(count=None, rate=3):
    """The whole screen (or count grabs of it, rate a second, taken by one ffmpeg run) as RGB."""
    frames = 1 if count is None else count
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-framerate", str(rate), "-video_size",
                        "1920x1848", "-i", os.environ["DISPLAY"], "-frames:v", str(frames), "-f", "rawvideo",
                        "-pix_fmt", "rgb24", "-"],
                       capture_output=True, timeout=GUARD, check=True)
    images = np.frombuffer(r.stdout, np.uint8).reshape(frames, 1848, 1920, 3).astype(np.float64)
    return images[0] if count is None else images


def settled(box, what):
    """The region of the whole screen once two grabs a third of a second apart agree. Both come from one
    ffmpeg run: grabs of two runs lie as far apart as a run takes to start, a second or more on a loaded
    machine, and a region with a running clock then seldom agrees with itself."""
    last = [None]

    def same():
        first, second = (region(image, box) for image in grab_all(2))
        last[0] = second
        return bool((first == second).all())

    wait_until(same, "settled " + what)
    return last[0]


SUB_BOX = (SUB[0] + SUB_PAGE[0], SUB[1] + SUB_PAGE[1], 1264, 702)


def renderer_inits(log):
    """The renderer's card initialisations in a main panel's log: each says once how it runs, on the card
    emulation ("GPUR 449") or on its test pictures without a card ("GPUR 300")."""
    return len(re.findall(r"GPUR (?:300|449): \S+::(?:initIO|initialise)\(\)", log))


# The tracker's lines in the main panel's log: its thread set off (one per start of the renderer), its
# first cycle on a frame, a frame or a request that found no thread, a start that had no parameters.
SET_OFF = re.compile(r"PtzTrackerMain::initSetOffThread\(\)\[\d+\]: set off thread")
FIRST_CYCLE = re.compile(r"PtzTracker::resultStep\(\)\[\d+\]: AUTO_TRACKING_STATUS_READY")
NO_THREAD = "thread is not exist"
NOT_SET = re.compile(r"PtzTrackerMain::initSetOffThread\(\)\[\d+\]: \S+ does not set")


def changed_from(before, what):
    wait_until(lambda: np.abs(region(grab_all(), SUB_BOX) - before).sum() > 100000, what)
    return settled(SUB_BOX, what)


class TheRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        runsh.enter()
        cls.folder = tempfile.mkdtemp(prefix="runsh.")
        cls.system = runsh.RunSh(SOURCE, BUILD, cls.folder)
        try:
            cls.system.start()
            cls.main = cls.system.pid("VX2MainPanel")
            wait_until(cls.main_window_viewable, "the main panel's window mapped", guard=180)
            wait_until(lambda: "NEXT painted its first renderer texture" in cls.system.log("VX2MainPanel"),
                       "the NEXT view's first picture", guard=120)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.system.keep_logs("run_")
        cls.system.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def main_window_viewable(cls):
        found = windows(cls.main).get("MainWindow")
        return bool(found) and found[0].get("Map State") == "IsViewable"

    def boxes(self):
        """The message boxes the main panel shows now (windows of the toolkit's box widths)."""
        return [w for name, ws in windows(self.main).items() for w in ws
                if name != "MainWindow" and w.get("Map State") == "IsViewable" and int(w["Width"]) in (463, 720, 727)]

    def shown(self):
        """The message numbers the main panel has shown, in order (its operation log)."""
        return [m.group(1) for line in self.system.operations()
                for m in [re.search(r"VX2MainPanel\[\d+\]: \[Message\] 200: Show Message (\d{4})", line)] if m]

    def close_box(self, button="right"):
        """Taps a button of the box shown: the right one (OK, No, Cancel) or Yes beside it (the toolkit's
        buttons are 128 wide, their centres 88 and 225 left of the box's right edge, 50 above its bottom)."""
        box = wait_until(lambda: (self.boxes() or [None])[0], "a message box")
        x, y = int(box["Absolute upper-left X"]), int(box["Absolute upper-left Y"])
        w, h = int(box["Width"]), int(box["Height"])
        tap(x + w - (225 if button == "yes" else 88), y + h - 50)
        wait_until(lambda: not self.boxes(), "the box closed")

    def running(self, name):
        return not any(re.match(r"run: %s (\(pid \d+\) exited|ended)" % name, l) for l in self.system.lines)

    # ---- a start asks nothing ----------------------------------------------------------------------

    def test_a_a_start_asks_nothing(self):
        ucs = lambda: self.system.log("UnitControlService")  # noqa: E731
        # The sub panel's start-up reads of the live network settings are answered (on this box they find
        # no interface and are answered with the stored settings).
        for read in ("getNetworkIPV4", "getNetworkIPV6", "getNetworkSNMP"):
            wait_until(lambda: re.search(r"SystemSetup (111|310): %s: " % read, ucs()), "the answer of " + read,
                       guard=120)
        # The operator then asks for HDCP On on the video setup page: refused with 0049, the first box.
        top = settled(SUB_BOX, "the sub panel")
        tap(SUB[0] + SETUP_TAB[0], SUB[1] + SETUP_TAB[1])
        top = changed_from(top, "the setup tab")
        tap(*on_sub_page(*VIDEO_BUTTON))
        top = changed_from(top, "the video page")
        tap(*on_video(*SYSTEM_TAB))
        top = changed_from(top, "the system page")
        tap(*on_video(*HDCP_BOX))
        changed_from(top, "the HDCP list")
        tap(*on_video(HDCP_BOX[0], HDCP_BOX[1] - 25 + 79 + 56))
        wait_until(lambda: self.shown() and self.boxes(), "a box shown")
        save_screen(grab_all(), "run_start_0049.png")
        self.assertEqual(self.shown()[0], "0049", "the boxes shown: %s" % self.shown())
        self.close_box()
        self.assertEqual([m for m in self.shown() if m in UNASKED], [])

    def close_every_box(self):
        """An earlier case's boxes closed, so that nothing covers the views."""
        for _ in range(10):
            if not self.boxes():
                return
            self.close_box()

    # ---- the tracker runs from the start -----------------------------------------------------------

    def test_a_b_the_trackers_thread_runs_from_the_start(self):
        log = lambda: self.system.log("VX2MainPanel")  # noqa: E731
        wait_until(lambda: FIRST_CYCLE.search(log()), "the tracker's first cycle on a frame", guard=120)
        text = log()
        self.assertEqual(len(SET_OFF.findall(text)), 1, text)
        card = re.search(r"GPUR (?:300|449): ", text)
        self.assertTrue(card, "the renderer's card start")
        self.assertLess(SET_OFF.search(text).start(), card.start(),
                        "the thread is set off before the card starts")
        self.assertIsNone(NOT_SET.search(text))
        self.assertNotIn(NO_THREAD, self.system.log())

    # ---- a format change never kills the panel -----------------------------------------------------

    def inputs_shown(self):
        g = grab()
        for n in range(6):
            x, y, w, h = THUMBNAIL
            mean, off = likeness(region(g, (x, y + n * ROW_PITCH, w, h)), test_picture(n + 1, (w, h)))
            if mean > 12.0 or off > 0.05:
                return None
        return (g,)

    def test_b_a_format_change_never_kills_the_panel(self):
        self.assertTrue(self.running("VX2MainPanel"))
        self.close_every_box()
        wait_until(self.inputs_shown, "the inputs in the input list")
        peer = ptcpeer.Sender(BACK_END)
        try:
            setup_file = os.path.join(self.system.root, "orvanta/defaultuser/resources/Projects/CurrentProject",
                                      "ProjectResource/SystemSetupB.xml")
            for step, fmt in enumerate((0, 1)):
                inits = renderer_inits(self.system.log("VX2MainPanel"))
                set_offs = len(SET_OFF.findall(self.system.log("VX2MainPanel")))
                # The format is stored as the video setup page stores it, then asked for in the name of
                # every client of the setup service: each panel gets the answer it gets at its start.
                for client in CLIENTS:
                    call(peer, "setVideoSetupSystemFormat", {"param.iClientID": client, "param.emFormat": fmt,
                                                             "param.emHdcp": 0})
                wait_until(lambda: xpath(setup_file, "string(//*[local-name()='memFormat'])") == str(fmt),
                           "format %d stored" % fmt)
                for client in CLIENTS:
                    call(peer, "getVideoSetupSystemFormat", {"iClientID": client})
                # The renderer starts again in the format, or the panel has ended.
                wait_until(lambda: renderer_inits(self.system.log("VX2MainPanel")) > inits or
                           not self.running("VX2MainPanel"), "the main panel's renderer started again")
                self.assertTrue(self.running("VX2MainPanel"), "\n".join(self.system.lines[-5:]))
                self.assertNotIn("terminate called", self.system.output("VX2MainPanel"))
                self.assertGreater(len(SET_OFF.findall(self.system.log("VX2MainPanel"))), set_offs,
                                   "the tracker's thread set off again for the restarted renderer")
                screen, = wait_until(self.inputs_shown, "the inputs in the input list in format %d" % fmt)
                save_screen(screen, "run_format_%d.png" % step)
            for name in ("VX2SubPanel", "VX2Titler", "UnitControlService"):
                self.assertTrue(self.running(name), name)
            self.assertNotIn(NO_THREAD, self.system.log())
        finally:
            peer.close()

    # ---- a power-off ends every program ------------------------------------------------------------

    def test_z_a_power_off_ends_every_program(self):
        after = self.system.count()
        os.kill(self.system.pid("sysdaemons"), signal.SIGUSR1)  # the power button
        wait_until(lambda: "1014" in self.shown(), "the power-off question")
        save_screen(grab(), "run_power_off_question.png")
        box = self.boxes()[0]
        self.assertEqual(int(box["Width"]), 727)
        self.close_box("yes")
        status = self.system.wait_end(180)
        said = self.system.lines[after:]
        for name in ("VX2RecordingService", "VX2StreamingService", "VX2MediaService", "VX2MainPanel",
                     "VX2SubPanel", "VX2Titler"):
            self.assertIn("run: %s ended after its power-off" % name, said)
        self.assertIn("run: the back-end ended its run (power-off)", said)
        self.assertEqual(status, 0, "\n".join(said))
        for name in ("VX2MainPanel", "VX2SubPanel", "VX2Titler"):
            self.assertNotIn("BACKTRACE", self.system.log(name), name)
            self.assertNotIn("terminate called", self.system.output(name), name)


class StoppedRun(unittest.TestCase):
    """Ctrl-C on a run: every program is stopped and the X screen only after them, so each panel closes
    as its termination signal asks (the main panel's renderer stops before its window and contexts go)
    instead of losing its screen first."""

    def test_ctrl_c_closes_every_panel_before_the_screen_goes(self):
        system = runsh.started(self, SOURCE, BUILD, "runsh.")
        main = system.pid("VX2MainPanel")
        wait_until(lambda: (windows(main).get("MainWindow") or [{}])[0].get("Map State") == "IsViewable",
                   "the main panel's window mapped", guard=180)
        wait_until(lambda: "NEXT painted its first renderer texture" in system.log("VX2MainPanel"),
                   "the NEXT view's first picture", guard=120)
        after = system.count()
        os.killpg(system.proc.pid, signal.SIGINT)
        self.assertEqual(system.wait_end(120), 0)
        said = system.lines[after:]
        self.assertIn("run: stopping", said)
        self.assertFalse([line for line in said if "did not end" in line], said)
        # The window closed the way a power-off closes it, renderer first; nothing crashed.
        self.assertIn(" Main close finished.", system.log("VX2MainPanel"))
        self.assertNotIn("X11 connection broke", system.output("VX2MainPanel"))
        for name in ("VX2MainPanel", "VX2SubPanel", "VX2Titler"):
            self.assertNotIn("BACKTRACE", system.log(name), name)


CHURN = """import os, sys
top = sys.argv[1]
while True:
    for i in range(300):
        os.mkdir(os.path.join(top, str(i)))
    for i in range(300):
        os.rmdir(os.path.join(top, str(i)))
"""


class BusyBuild(unittest.TestCase):
    """run.sh starts while folders come and go in the build (other tests' temporary folders, a build
    beside it): its walk of the build for the programs meets a folder that has gone, and the run still
    starts every program."""

    def test_folders_that_go_while_the_run_starts_stop_nothing(self):
        runsh.enter()
        folder = tempfile.mkdtemp(prefix="runsh.")
        self.addCleanup(shutil.rmtree, folder, True)
        churn = tempfile.mkdtemp(prefix="runsh-churn.", dir=BUILD)
        self.addCleanup(shutil.rmtree, churn, True)
        busy = subprocess.Popen(["python3", "-c", CHURN, churn])
        self.addCleanup(busy.wait, GUARD)
        self.addCleanup(busy.kill)
        system = runsh.RunSh(SOURCE, BUILD, folder)
        self.addCleanup(system.stop)
        system.start()
        for name in ("UnitControlService", "VX2MainPanel", "imeserver", "PlayerHostServer"):
            system.pid(name)
        os.killpg(system.proc.pid, signal.SIGINT)
        self.assertEqual(system.wait_end(120), 0)


def call(peer, name, values):
    items = CAT[SETUP]["methods"][name]["items"]
    payload = b"".join(ptcpeer.pack(word, values[item]) for item, word in items)
    peer.send(ptcpeer.make_frame(1, CAT[SETUP]["id"], CAT[SETUP]["methods"][name]["id"], payload))


def xpath(path, expr):
    if not os.path.exists(path):
        return None
    r = subprocess.run(["xmllint", "--xpath", expr, path], capture_output=True, text=True, timeout=GUARD)
    return r.stdout.strip() if r.returncode == 0 else None


if __name__ == "__main__":
    unittest.main()
