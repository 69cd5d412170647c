"""VX2SubPanel's effect, logo and title pages against the real back-end (the shared fixture), driven as the
main panel drives them: a ptcpeer caller of the sub panel controller (110) sends the effect status, the
effect, logo and title selections; xdotool opens the tabs and drags the logo ball and the title gain as a
finger would; after each release the back-end's saved NEXT state, read with xmllint, holds the value.
Screens are grabbed with ffmpeg and read with OpenCV (kept in SUBPANEL_SCREENSHOT_DIR when it is set)."""

import glob
import os
import subprocess
import tempfile
import threading
import time
import unittest

from ucsfixture import RealBackEnd

import test_subpanel_wire as w

GUARD = w.GUARD
# The window at (320, 1080): the page area's origin and the first dynamic tab's centre.
PAGE = (320 + 8, 1080 + 58)
FIRST_DYNAMIC_TAB = (320 + 187 + 87, 1080 + 34)
# The effect target badge on the Effect tab button.
BADGE = (320 + 187 + 140, 1080 + 8 + 13, 28, 28)


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=GUARD, capture_output=True)


def grab(name=None):
    import cv2
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "screen.png")
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                        os.environ["DISPLAY"], "-frames:v", "1", shot], check=True, timeout=GUARD)
        image = cv2.imread(shot)
    keep = os.environ.get("SUBPANEL_SCREENSHOT_DIR")
    if keep and name:
        cv2.imwrite(os.path.join(keep, name + ".png"), image[1080:1080 + 768, 320:320 + 1280])
    return image


def drag(start, step, count):
    xdotool("mousemove", start[0], start[1])
    xdotool("mousedown", "1")
    for i in range(1, count + 1):
        xdotool("mousemove", start[0] + step[0] * i, start[1] + step[1] * i)
        time.sleep(0.04)
    xdotool("mouseup", "1")


def saved(root, element, attribute):
    """The value of the saved NEXT state's attribute (the file whose NEXT node carries the crop edges)."""
    for path in glob.glob(os.path.join(root, "**", "*.xml"), recursive=True):
        try:
            with open(path, "rb") as f:
                if b"hundleLeft" not in f.read():
                    continue
        except OSError:
            continue
        run = subprocess.run(["xmllint", "--xpath", "string((//NEXT//%s/@%s)[1])" % (element, attribute), path],
                             capture_output=True, text=True, timeout=GUARD)
        if run.stdout.strip():
            return float(run.stdout.strip())
    return None


def wait_saved(root, element, attribute, predicate, what):
    end = time.monotonic() + GUARD
    value = None
    while time.monotonic() < end:
        value = saved(root, element, attribute)
        if value is not None and predicate(value):
            return value
        time.sleep(0.2)
    raise AssertionError("no saved %s (last %r)" % (what, value))


class RunningPanel:
    """VX2SubPanel at the back-end's identity block, its log lines read as they come."""

    def __init__(self, ucs):
        env = dict(ucs.env, SUBPANEL_HOST_LOG="1", LC_ALL="C", LANG="C", DBUS_SESSION_BUS_ADDRESS="disabled:",
                   QT_XCB_GL_INTEGRATION="none", XDG_RUNTIME_DIR=ucs.tmp.name)
        self.proc = subprocess.Popen([w.PROGRAM, "-down"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, env=env)
        self.lines = []
        self.cond = threading.Condition()
        self.client = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def wait_line(self, fragment):
        with self.cond:
            if not self.cond.wait_for(lambda: any(fragment in l for l in self.lines), GUARD):
                raise AssertionError("no line %r; seen %s" % (fragment, self.lines[-30:]))

    def start(self, base):
        """Up to the closed splash, with the main panel's notify receiver registered at base + 1."""
        w.wait_until(lambda: w.window_geometry(), "mapped window")
        self.wait_line("sub panel data complete")
        self.client = w.Client(base)
        self.client.serve("ISubPanelController", "StartSub")
        self.wait_line(" close StartDialog(Splash) ")
        w.wait_until(lambda: w.window_geometry("SubStartDialog") is None, "closed splash")
        self.client.serve("ISubPanelController", "registerNotify", adapterID=21, port=base + 1, clientID=2)

    def serve(self, name, **values):
        self.client.serve("ISubPanelController", name, **values)

    def stop(self):
        if self.client:
            self.client.close()
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(GUARD)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()


def tab_face(place=FIRST_DYNAMIC_TAB):
    x, y = place
    return grab()[y - 20:y + 20, x - 80:x + 80].astype(int)


def page_face():
    return grab()[PAGE[1] + 60:PAGE[1] + 640, PAGE[0] + 40:PAGE[0] + 1220].astype(int)


def tap_and_wait_page(point, name):
    """A finger on a button that opens a page; returns once the page is drawn, and grabs it."""
    before = page_face()
    xdotool("mousemove", point[0], point[1], "click", "1")
    w.wait_until(lambda: abs(page_face() - before).mean() > 2, "the page of " + name)
    time.sleep(0.3)
    return grab(name)


class ViewsOnTheRealBackEnd(unittest.TestCase):
    def test_main_panel_selections_open_the_pages_and_drags_are_saved(self):
        with RealBackEnd() as ucs:
            ucs.start()
            ucs.wait_ready()
            main_panel = w.Listener(ucs.base + 1)
            panel = RunningPanel(ucs)
            try:
                panel.start(ucs.base)

                def serve_tab(name, **values):
                    """A selection that shows another tab in the first dynamic place, once it is drawn."""
                    before = tab_face()
                    panel.serve(name, **values)
                    w.wait_until(lambda: abs(tab_face() - before).sum() > 2000, "the tab of " + name)

                # The effect status for FG2, then effect 5 selected: the Effect tab with the FG2 badge.
                panel.serve("sendEffectStatus", status=1, kind=2)
                serve_tab("selectEffect", iClientID=2, iEffectID=5)
                x, y, bw, bh = BADGE

                def badge():
                    return grab()[y:y + bh, x:x + bw].astype(int)

                w.wait_until(lambda: badge().std() > 10, "the Effect tab with its badge")
                fg2 = badge()
                panel.serve("sendEffectStatus", status=1, kind=0)
                w.wait_until(lambda: abs(badge() - fg2).sum() > 1000, "the FG1 badge")
                page = tap_and_wait_page(FIRST_DYNAMIC_TAB, "effect_tab")
                self.assertGreater(page[PAGE[1] + 100:PAGE[1] + 600, PAGE[0] + 100:PAGE[0] + 1100].std(), 10,
                                   "the effect page draws its controls")

                # Logo 2 selected at (0, 0): its tab replaces Effect; the ball dragged up and right.
                serve_tab("selectLogo", iClientID=3, iLogoID=0, fPosX=0.0, fPosY=0.0, iLayer=1)
                tap_and_wait_page(FIRST_DYNAMIC_TAB, "logo_tab")
                drag((PAGE[0] + 325 + 306, PAGE[1] + 161 + 173), (16, -8), 5)
                wait_saved(ucs.root, "logo2", "posX", lambda v: v > 1, "logo 2 x")
                self.assertGreater(saved(ucs.root, "logo2", "posY"), 0.1, "up is positive")

                # Title 1 selected with gain 0: the gain knob dragged up.
                serve_tab("selectTitle", iClientID=2, iTitleID=0, iLayer=0, fPosX=50.0, fPosY=0.0, fSize=100.0)
                tap_and_wait_page(FIRST_DYNAMIC_TAB, "title_tab")
                drag((PAGE[0] + 227 + 62, PAGE[1] + 70 + 234), (0, -20), 5)
                wait_saved(ucs.root, "title1", "gain", lambda v: v > 5, "title 1 gain")
                self.assertIsNone(panel.proc.poll(), "the sub panel is still running")
            finally:
                panel.stop()
                main_panel.close()


if __name__ == "__main__":
    unittest.main()
