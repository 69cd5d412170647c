"""VX2MainPanel as a process on a private X server (this program's DISPLAY), in a temporary root: the
window it builds is hidden until the back-end's first status reply, "-right" (exactly) moves it to
x 1280, and SIGTERM ends it with status 0. Read through the X server with xwininfo."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../tools/doubles/ptcpeer"))
import ptcpeer  # noqa: E402

PROGRAM = os.environ["VX2MAINPANEL"]
GUARD = 30.0
# The panel listens on its identity's port: a block of this process's own, not the box's 1000-1008,
# which another system on the machine (a second suite, a sanitizer stage beside this one) may hold.
BASE = ptcpeer.free_block()


def window_info(pid):
    """xwininfo's fields of the process's window "MainWindow", or None while there is none."""
    r = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^MainWindow$"], capture_output=True,
                       text=True)
    ids = r.stdout.split()
    if r.returncode != 0 or not ids:
        return None
    r = subprocess.run(["xwininfo", "-id", ids[0]], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    fields = {}
    for line in r.stdout.splitlines():
        m = re.match(r"\s*([^:]+):\s*(.*)$", line)
        if m:
            fields[m.group(1).strip()] = m.group(2).strip()
    return fields


class Program(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="mainpanel-root.")
        for d in ("usr", "orvanta", "etc", "var/log", "tmp", "run/xdg"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        os.chmod(os.path.join(self.root, "run/xdg"), 0o700)
        self.env = dict(os.environ, QV_ROOT=self.root, QV_PREFIX="/usr", QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1",
                        XDG_RUNTIME_DIR=os.path.join(self.root, "run/xdg"), LIBGL_ALWAYS_SOFTWARE="1",
                        QT_QPA_PLATFORM="xcb", MAINPANEL_HOST_LOG="1", PTC_TEST_IDENTITY_BASE=str(BASE))
        self.proc = None

    def tearDown(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(GUARD)
        if self.proc:
            self.proc.stdout.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, *args):
        """Starts the program; once it says where its window waits hidden: that place and the window's
        fields on the X server. (A hidden window's place reaches the X server when it is first shown.)"""
        self.proc = subprocess.Popen([PROGRAM, *args], env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        self.output = []
        place = None
        deadline = time.monotonic() + GUARD
        while place is None:
            line = self.proc.stdout.readline()
            self.assertTrue(line, "VX2MainPanel ended early: " + "".join(self.output))
            self.output.append(line)
            m = re.search(r"the window waits hidden at \((\d+), (\d+)\)", line)
            if m:
                place = (int(m.group(1)), int(m.group(2)))
            self.assertLess(time.monotonic(), deadline)
        while time.monotonic() < deadline:
            info = window_info(self.proc.pid)
            if info:
                return place, info
            time.sleep(0.05)
        self.fail("no MainWindow of the program on the X server")

    def stop(self):
        started = time.monotonic()
        self.proc.send_signal(signal.SIGTERM)
        status = self.proc.wait(GUARD)
        return status, time.monotonic() - started

    def test_hidden_at_the_origin_and_ended_by_sigterm(self):
        place, info = self.start()
        self.assertEqual(place, (0, 0))
        self.assertEqual(info["Map State"], "IsUnMapped")
        self.assertEqual(info["Width"], "1920")
        self.assertEqual(info["Height"], "1080")
        status, took = self.stop()
        self.assertEqual(status, 0)
        self.assertLess(took, 5.0)
        # The main controller is built: without a back-end no status reply comes, and the window
        # stayed hidden for that reason alone.
        self.assertNotIn("no main controller in this build", "".join(self.output))

    def test_right_moves_it_to_x_1280(self):
        for args, x in ((["-right"], 1280), (["-RIGHT"], 0), (["-down"], 0), (["-right", "-down"], 1280)):
            with self.subTest(args=args):
                place, info = self.start(*args)
                self.assertEqual(place, (x, 0))
                self.assertEqual(info["Map State"], "IsUnMapped")
                self.assertEqual(self.stop()[0], 0)
                self.proc.stdout.close()
                self.proc = None


if __name__ == "__main__":
    unittest.main()
