"""VX2SubPanel's effect, logo and title pages against the real back-end (the shared fixture), driven as the
main panel drives them: a ptcpeer caller of the sub panel controller (110) sends the effect status, the
effect, logo and title selections; xdotool opens the tabs and drags the logo ball and the title gain as a
finger would; after each release the back-end's saved NEXT state, read with xmllint, holds the value.
Screens are grabbed with ffmpeg and read with OpenCV (kept in SUBPANEL_SCREENSHOT_DIR when it is set)."""

import glob
import os
import queue
import re
import subprocess
import tempfile
import threading
import time
import unittest

from ucsfixture import Panel, RealBackEnd

import test_subpanel_wire as w

GUARD = w.GUARD
# The window at (320, 1080): the page area's origin and the first dynamic tab's centre.
PAGE = (320 + 8, 1080 + 58)
FIRST_DYNAMIC_TAB = (320 + 187 + 87, 1080 + 34)
# The camera tab's pad centre, its Camera Setup button and the setup page's Return button.
CAMERA_PAD = (PAGE[0] + 70 + 173, PAGE[1] + 202 + 173)
CAMERA_SETUP_BUTTON = (PAGE[0] + 1056 + 91, PAGE[1] + 24 + 24)
SETUP_RETURN = (320 + 1162 + 52, 1080 + 14 + 24)
# A camera command as the emulated card logs it.
PACKET = re.compile(r"Em 201: SetCamC:Vd\d+,\d+us,\d+,([0-9A-F ]+);")
CAMERA = 1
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


def pan_tilt(command):
    """A VISCA pan-tilt drive (8x 01 06 01 vv ww pp tt FF, after the published command list) as its
    pan and tilt directions; None for any other command."""
    b = tuple(command)
    if len(b) != 9 or b[0] & 0xF0 != 0x80 or b[-1] != 0xFF or b[1:4] != (0x01, 0x06, 0x01):
        return None
    return ({1: "left", 2: "right", 3: "stop"}.get(b[6]), {1: "up", 2: "down", 3: "stop"}.get(b[7]))


def wait_drive(lines, wanted):
    """The next pan-tilt drive the emulated card logs that wanted() accepts."""
    end = time.monotonic() + GUARD
    seen = []
    while time.monotonic() < end:
        try:
            line = lines.lines.get(timeout=0.2)
        except queue.Empty:
            continue
        m = PACKET.search(line)
        drive = pan_tilt(bytes(int(h, 16) for h in m.group(1).split())) if m else None
        if drive:
            seen.append(drive)
            if wanted(drive):
                return drive
    raise AssertionError("no such pan-tilt drive; seen %s" % seen[-20:])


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

    def start(self, base, notify_port=None):
        """Up to the closed splash, with the main panel's notify receiver registered (at base + 1)."""
        w.wait_until(lambda: w.window_geometry(), "mapped window")
        self.wait_line("sub panel data complete")
        self.client = w.Client(base)
        self.client.serve("ISubPanelController", "StartSub")
        self.wait_line(" close StartDialog(Splash) ")
        w.wait_until(lambda: w.window_geometry("SubStartDialog") is None, "closed splash")
        self.client.serve("ISubPanelController", "registerNotify", adapterID=21, port=notify_port or base + 1,
                          clientID=2)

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
    # Grabbed once two grabs in a row agree: the page has finished drawing.
    last = [page_face()]

    def settled():
        now = page_face()
        same = (now == last[0]).all()
        last[0] = now
        return same

    w.wait_until(settled, "the settled page of " + name)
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

                # Crop: its entry, On (the back-end's echo turns the entry's status On), Full, then a
                # finger drags the top handle (the left edge) 120 pixels to the right.
                def window_face(x, y, fw, fh):
                    return grab()[1080 + y:1080 + y + fh, 320 + x:320 + x + fw].astype(int)

                tap_and_wait_page((320 + 163, 1080 + 157), "effect_crop")
                status = window_face(250, 140, 50, 35)
                xdotool("mousemove", 320 + 562, 1080 + 108, "click", "1")
                w.wait_until(lambda: abs(window_face(250, 140, 50, 35) - status).sum() > 1000, "Crop On, echoed")
                full = window_face(480, 198, 120, 40)
                xdotool("mousemove", 320 + 540, 1080 + 218, "click", "1")
                w.wait_until(lambda: abs(window_face(480, 198, 120, 40) - full).sum() > 1000, "Full chosen")
                left = wait_saved(ucs.root, "PIP1", "hundleLeft", lambda v: True, "crop left edge")
                handle = window_face(431, 312, 40, 40)
                drag((320 + 451, 1080 + 332), (20, 0), 6)
                moved = wait_saved(ucs.root, "PIP1", "hundleLeft", lambda v: v > left + 10, "dragged crop edge")
                # The page shows the echoed edge: the handle stays where the finger left it.
                self.assertGreater(abs(window_face(431, 312, 40, 40) - handle).sum(), 1000)
                grab("effect_crop_dragged")
                self.assertGreater(moved, left)

                # Logo 2 selected at (0, 0): its tab replaces Effect; the ball dragged up and right.
                serve_tab("selectLogo", iClientID=3, iLogoID=0, fPosX=0.0, fPosY=0.0, iLayer=1)
                tap_and_wait_page(FIRST_DYNAMIC_TAB, "logo_tab")
                drag((PAGE[0] + 325 + 306, PAGE[1] + 161 + 173), (16, -8), 5)
                wait_saved(ucs.root, "logo2", "posX", lambda v: v > 1, "logo 2 x")
                self.assertLess(saved(ucs.root, "logo2", "posY"), -0.1,
                                "up is above the centre: negative, as the renderer places a location")

                # Title 1 selected with gain 0: the gain knob dragged up.
                serve_tab("selectTitle", iClientID=2, iTitleID=0, iLayer=0, fPosX=50.0, fPosY=0.0, fSize=100.0)
                tap_and_wait_page(FIRST_DYNAMIC_TAB, "title_tab")
                drag((PAGE[0] + 227 + 62, PAGE[1] + 70 + 234), (0, -20), 5)
                wait_saved(ucs.root, "title1", "gain", lambda v: v > 5, "title 1 gain")
                self.assertIsNone(panel.proc.poll(), "the sub panel is still running")
            finally:
                panel.stop()
                main_panel.close()

    def test_a_camera_input_opens_the_camera_tab_whose_pad_drives_the_camera(self):
        with RealBackEnd() as ucs:
            # The emulated cameras answer (the card library's false-data mode).
            config = os.path.join(ucs.root, "usr/share/orvanta/ConfigFiles")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "audio_false_data.txt"), "w") as f:
                f.write("true\n")
            ucs.start()
            ucs.wait_ready()
            cat = w.IFACES
            # The main panel: its camera client at base + 1, the sub panel's notices at base + 3.
            main = Panel(ucs.identity(1), ucs.identity(0), cat)
            notices = w.Listener(ucs.identity(3))
            panel = RunningPanel(ucs)
            try:
                cid = main.register("ICameraController", 40)
                main.register_notify("ICameraController", cid, 41)
                panel.start(ucs.base, notify_port=ucs.identity(3))
                # The main panel reports its camera notices registered: the sub panel registers its own.
                panel.serve("setCameraRegisterNotifySuccess")
                init = cat["ICameraControllerNotify"]["methods"]["CamInitStatusNotify"]["id"]
                end = time.monotonic() + GUARD
                while True:
                    f = main.next(41)
                    if f.method == init and f.items()[2][2]:
                        break
                    self.assertLess(time.monotonic(), end, "camera initialisation did not end")
                camera = cat["ICameraController"]
                main.call(camera["id"], camera["methods"]["setCamID"]["id"],
                          w.ptcpeer.pack("int32", cid) + w.ptcpeer.pack("int32", CAMERA))
                # The camera's input selected on the main panel: the sub panel's Camera tab, told back.
                before = tab_face()
                panel.serve("selectInput", iClientID=2, iInputNo=0, iPortNum=CAMERA, iConnector=4, iVideoFormat=3,
                            iInputType=2, iInputID=1, bIsCamera=True)
                tab_show = w.method("ISubPanelControllerNotify", "sendCameraTabShowNotify")
                notices.wait(lambda fs: any(f.object_id == 21 and f.method == tab_show for f in fs),
                             "the Camera tab notice")
                shown = [v for f in notices.frames if f.object_id == 21 and f.method == tab_show
                         for _, _, v in f.items()]
                self.assertEqual(shown, [True])
                w.wait_until(lambda: abs(tab_face() - before).sum() > 2000, "the Camera tab")
                panel.serve("setSubCameraPanZoomEnable", enable=True)
                tap_and_wait_page(FIRST_DYNAMIC_TAB, "camera_tab")

                # A finger drags the pad to the right: the camera pans right, the release stops it.
                ucs.ucs.drain()
                cx, cy = CAMERA_PAD
                steps = []
                for dx in range(4, 104, 4):
                    steps += ["mousemove", cx + dx, cy]
                xdotool("mousemove", cx, cy, "mousedown", "1", *steps)
                self.assertEqual(wait_drive(ucs.ucs, lambda d: d[0] == "right"), ("right", "stop"))
                xdotool("mouseup", "1")
                wait_drive(ucs.ucs, lambda d: d == ("stop", "stop"))

                # The Camera Setup page over the whole window, and back.
                tap_and_wait_page(CAMERA_SETUP_BUTTON, "camera_setup")
                tap_and_wait_page(SETUP_RETURN, "camera_tab_again")
                self.assertIsNone(panel.proc.poll(), "the sub panel is still running")
            finally:
                panel.stop()
                notices.close()
                main.close()


if __name__ == "__main__":
    unittest.main()
