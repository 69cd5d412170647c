"""The sub panel with the whole run: the camera pad, a mixer fader and the soft keyboard with the real
input-method server. A Python panel in the main panel's place registers the camera notices and selects
a camera input; xdotool drags the Camera tab's pad (the card's camera packets read by this file's own
VISCA decoder) and fader 1 of the mixer (its packet compared with a direct request's); a small toolkit
panel at the titler's identity holds one line edit on the language's own pad, and xdotool types
Japanese and Korean on the keyboard's keys (the conversion compared with the test's own anthy harness).
Closing the keyboard restores the X key map, nothing typed reaches a log of the root, and a power-off
ends the run."""

import binascii
import json
import os
import queue
import subprocess
import threading
import time
import unittest

import ptcpeer
import systemrun as s
import test_subpanel_views_system as views

IFACES = s.IFACES
YES = 2
CAMERA = 1
# The mixer page's fader 1 (page coordinates: the fader's widget at (84, 146), 144 x 456).
FADER_1 = (84, 146, 144, 456)
# Soft keyboard keys: the pad's own places (x, y of a 94 x 82 key), offset in the sub panel window.
PAD_ORIGIN = (11, 349)
PITCH = 104
ROWS = (("qwertyuiop", 113, 0), ("asdfghjkl", 162, 102), ("zxcvbnm", 217, 204))
ENTER = (1049 + 99, 204 + 92)
SPACE = (425 + 203, 306 + 41)
BACKSPACE = (1098 + 74, 102 + 41)
# Input languages of the system setup: Japanese and Korean.
JAPANESE = 7
KOREAN = 8
TYPED = ("さくら", "桜", "한국")


def key(name):
    """A key's centre on the screen."""
    if name == "enter":
        x, y = ENTER
    elif name == "space":
        x, y = SPACE
    elif name == "backspace":
        x, y = BACKSPACE
    else:
        for letters, x0, y0 in ROWS:
            if name in letters:
                x, y = x0 + letters.index(name) * PITCH + 47, y0 + 41
                break
        else:
            raise KeyError(name)
    return s.at(x + PAD_ORIGIN[0], y + PAD_ORIGIN[1])


def anthy_first(reading):
    """The first conversion the anthy harness gives for a reading."""
    run = subprocess.run([os.environ["IME_HARNESS"], "anthy", reading], capture_output=True, text=True,
                         timeout=s.GUARD, check=True)
    return binascii.unhexlify(run.stdout.split()[0]).decode("utf-8")


class KeyboardClient:
    """The small toolkit panel: its edit's centre once shown, and its text as it changes."""

    def __init__(self, env):
        self.proc = subprocess.Popen([os.environ["KEYBOARD_CLIENT"], "Name"], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True,
                                     env=dict(env, QT_XCB_GL_INTEGRATION="none", LC_ALL="C.UTF-8"))
        self.lines = queue.Queue()
        self.text = ""
        self.cond = threading.Condition()
        self.centre = None
        self.other = []
        threading.Thread(target=self._read, daemon=True).start()
        with self.cond:
            if not self.cond.wait_for(lambda: self.centre, s.GUARD):
                raise AssertionError("the keyboard client did not show")

    def _read(self):
        for line in self.proc.stdout:
            words = line.split()
            with self.cond:
                if words[:1] == ["ready"]:
                    self.centre = (int(words[1]), int(words[2]))
                elif words[:1] == ["text"]:
                    self.text = binascii.unhexlify(words[1]).decode("utf-8") if len(words) > 1 else ""
                else:
                    self.other.append(line)
                self.cond.notify_all()

    def wait_text(self, wanted):
        with self.cond:
            if not self.cond.wait_for(lambda: self.text == wanted, s.GUARD):
                raise AssertionError("the edit holds %r, not %r" % (self.text, wanted))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(s.GUARD)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()


class WholeRun(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        # The emulated cameras answer (the card library's false-data mode).
        config = os.path.join(self.run.root, "usr/share/orvanta/ConfigFiles")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "audio_false_data.txt"), "w") as f:
            f.write("true\n")
        s.MainPanel.NAMES[21] = "ISubPanelControllerNotify"
        # As ./run.sh starts the sub panel: its keys reach the focused panel through the X server.
        self.run.ucs.env["SOFTKEYBOARD_KEY_OUTPUT"] = "xtest"
        # The X server's key map before the keyboard ever maps a key.
        self.keymap = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True,
                                     timeout=s.GUARD).stdout
        self.run.start()
        self.main = self.run.main
        self.ucs = self.run.ucs
        # The camera, mixer and setup clients of the main panel's place (the back-end takes
        # registrations from the block's panels only).
        self.peer = self.main

    def call(self, iface, name, *values):
        m = IFACES[iface]["methods"][name]
        payload = b"".join(ptcpeer.pack(kind, v) for (_, kind), v in zip(m["items"], values))
        self.peer.panel.call(IFACES[iface]["id"], m["id"], payload)

    def keyboard_notices(self):
        with self.main.cond:
            return [v[0] for i, n, v in self.main.journal if n == "sendSoftKeyBoardNotify"]

    def camera(self):
        cid = self.peer.register("ICameraController", 40)
        self.peer.register_notify("ICameraController", cid, 41)
        self.run.panel.serve("setCameraRegisterNotifySuccess")
        init = IFACES["ICameraControllerNotify"]["methods"]["CamInitStatusNotify"]["id"]
        end = time.monotonic() + s.GUARD
        while True:
            f = self.peer.next(41)
            if f.method == init and f.items()[2][2]:
                break
            self.assertLess(time.monotonic(), end, "camera initialisation did not end")
        self.call("ICameraController", "setCamID", cid, CAMERA)
        before = views.tab_face()
        self.run.panel.serve("selectInput", iClientID=2, iInputNo=0, iPortNum=CAMERA, iConnector=4, iVideoFormat=3,
                             iInputType=2, iInputID=1, bIsCamera=True)
        self.main.wait("sendCameraTabShowNotify", lambda v: v == [True], "the Camera tab notice")
        s.wait_until(lambda: abs(views.tab_face() - before).sum() > 2000, "the Camera tab")
        self.run.panel.serve("setSubCameraPanZoomEnable", enable=True)
        views.tap_and_wait_page(views.FIRST_DYNAMIC_TAB, "whole_run_camera")
        # A finger drags the pad to the right: the camera pans right, the release stops it.
        self.ucs.ucs.drain()
        cx, cy = views.CAMERA_PAD
        steps = []
        for dx in range(4, 104, 4):
            steps += ["mousemove", cx + dx, cy]
        s.xdotool("mousemove", cx, cy, "mousedown", "1", *steps)
        self.assertEqual(views.wait_drive(self.ucs.ucs, lambda d: d[0] == "right"), ("right", "stop"))
        s.xdotool("mouseup", "1")
        views.wait_drive(self.ucs.ucs, lambda d: d == ("stop", "stop"))

    def packets(self, guard=1.5):
        """The audio packets the card logs until none comes for the guard."""
        found = []
        while True:
            try:
                line = self.ucs.ucs.lines.get(timeout=guard)
            except queue.Empty:
                return found
            if "Em 201: SetAudioC:" in line:
                # The body: the frame number and the time within it differ from run to run.
                found.append(line.split("us,", 1)[-1].strip())

    def fader(self):
        mixer = self.peer.register("IAudioMixerController", 5)
        before = s.region((0, 0, 1264, 702))
        s.tap_tab("Audio Mixer")
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - before).sum() > 1000, "the mixer page")
        s.settled((0, 0, 1264, 702), "mixer page")
        s.grab("whole_run_mixer")
        self.packets(0.5)
        # The handle rests at the foot of the fader (level 0 on a fresh root, 54 pixels high); the
        # finger lifts it.
        x, y, fw, fh = FADER_1
        start = s.on_page(x + fw // 2, y + fh - 27)
        s.xdotool("mousemove", start[0], start[1], "mousedown", "1")
        for step in range(1, 7):
            s.xdotool("mousemove", start[0], start[1] - 20 * step)
            time.sleep(0.04)
        s.xdotool("mouseup", "1")
        dragged = self.packets()
        self.assertTrue(dragged, "the drag reached the card")
        level = self.saved_fader_level()
        self.assertGreater(level, 0)
        # The same level asked directly by the panel (after another, so that the level changes).
        for value in (level + 10 if level < 200 else level - 10, level):
            self.call("IAudioMixerController", "setCustomFaderLevel", 0, float(value), mixer)
        direct = self.packets()
        self.assertTrue(direct, "the direct request reached the card")
        self.assertEqual(direct[-1], dragged[-1])
        self.assertNotEqual(direct[0], dragged[-1])

    def saved_fader_level(self):
        """Fader 1's level as the back-end saved it (xmllint on the current status)."""
        end = time.monotonic() + s.GUARD
        while time.monotonic() < end:
            for folder, _, files in os.walk(self.run.root):
                if "CurrentStatusB.xml" in files:
                    run = subprocess.run(["xmllint", "--xpath", "string(//mFader1Level)",
                                          os.path.join(folder, "CurrentStatusB.xml")], capture_output=True, text=True,
                                         timeout=s.GUARD)
                    if run.stdout.strip() and float(run.stdout) > 0:
                        return float(run.stdout)
            time.sleep(0.2)
        raise AssertionError("no saved fader level")

    def set_language(self, language):
        if not hasattr(self, "setup"):
            self.setup = self.peer.register("ISystemSetupManager", 115)
        cid = self.setup
        self.call("ISystemSetupManager", "setInputLanguage", cid, language)
        answer = IFACES["ISystemSetupManagerCallBack"]["methods"]["setInputLanguageCallBack"]["id"]
        while True:
            f = self.peer.next(115)
            if f.method == answer:
                self.assertEqual(f.items()[0][2], 1, "the input language was refused")  # 1: success
                break
        self.language = language

    def languages_shown(self):
        """The input languages the keyboard was opened with, in order."""
        if not os.path.exists(self.run.keyboard_journal):
            return []
        with open(self.run.keyboard_journal) as f:
            lines = [json.loads(line) for line in f if line.strip()]
        return [line["args"][0] for line in lines if line["op"] == "getInputLanguageInfo"]

    def open_keyboard(self, client):
        # The sub panel hears of the language from the back-end's notice, shortly after the answer.
        for _ in range(20):
            opened = self.keyboard_notices().count(True)
            s.tap(client.centre)
            s.wait_until(lambda: self.keyboard_notices().count(True) > opened, "the keyboard's open notice")
            if self.languages_shown()[-1:] == [self.language]:
                break
            closed = self.keyboard_notices().count(False)
            s.tap_key(key("enter"))
            s.wait_until(lambda: self.keyboard_notices().count(False) > closed, "the keyboard's closed notice")
            time.sleep(0.5)  # the notice has no other trace: a finger tries again a moment later
        self.assertEqual(self.languages_shown()[-1:], [self.language])
        s.wait_keyboard_shown()
        s.settled((0, 0, 1264, 702), "keyboard")

    def type_keys(self, keys, wanted, client, name):
        closed = self.keyboard_notices().count(False)
        self.open_keyboard(client)
        for _ in range(len(client.text)):
            s.tap_key(key("backspace"))
        for k in keys:
            s.tap_key(key(k))
            time.sleep(0.1)  # the server's answer to one key before the next, as a finger types
        s.grab(name)
        s.tap_key(key("enter"))
        time.sleep(0.3)  # the first Enter's commit from the server, as a finger pauses
        s.tap_key(key("enter"))
        client.wait_text(wanted)
        s.wait_until(lambda: self.keyboard_notices().count(False) > closed, "the keyboard's closed notice")

    def test_camera_fader_and_keyboard_on_the_whole_run(self):
        self.camera()
        self.fader()

        keymap = self.keymap
        client = KeyboardClient(self.ucs.env)
        self.addCleanup(client.stop)
        self.set_language(JAPANESE)
        self.type_keys("sakura", "さくら", client, "whole_run_japanese")
        self.assertIn(True, self.keyboard_notices())
        conversion = anthy_first("さくら")
        self.assertEqual(conversion, "桜")
        self.type_keys(list("sakura") + ["space"], conversion, client, "whole_run_conversion")
        self.set_language(KOREAN)
        self.type_keys("gksrnr", "한국", client, "whole_run_korean")
        self.assertEqual(self.keyboard_notices()[-1], False)
        # The window gives the key map back as it hides, just after its closed notice.
        def key_map():
            return subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True,
                                  timeout=s.GUARD).stdout

        try:
            s.wait_until(lambda: key_map() == keymap, "the key map as before the first opening")
        except AssertionError:
            self.assertEqual([l for l in key_map().splitlines() if l not in keymap.splitlines()], [])

        # Nothing typed reaches a file of the root (UTF-8 or the wide strings of the wire).
        for folder, _, files in os.walk(self.run.root):
            for f in files:
                path = os.path.join(folder, f)
                if not os.path.isfile(path) or os.path.islink(path):
                    continue
                with open(path, "rb") as fh:
                    data = fh.read()
                for text in TYPED:
                    for form in (text.encode("utf-8"), text.encode("utf-32-le")):
                        self.assertNotIn(form, data, "%s holds %s" % (path, text))

        # A panel's power-off ends the run: the sub panel with 0, the back-end's run with 0.
        sender = ptcpeer.Sender(self.ucs.identity(0))
        sender.send(ptcpeer.make_frame(1, IFACES["IPowerManager"]["id"],
                                       IFACES["IPowerManager"]["methods"]["powerOff"]["id"], ptcpeer.NO_ARGUMENTS))
        sender.close()
        self.assertEqual(self.run.panel.proc.wait(s.GUARD), 0)
        s.wait_until(lambda: [e for e in self.ucs.journal() if e.get("event") == "child-exit"], "the back-end's end")
        exit_event = [e for e in self.ucs.journal() if e.get("event") == "child-exit"][0]
        self.assertEqual(exit_event.get("status", exit_event.get("code")), 0, exit_event)


if __name__ == "__main__":
    unittest.main()
