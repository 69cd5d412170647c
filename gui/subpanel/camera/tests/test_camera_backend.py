"""The camera views on the real back-end (the shared fixture: UnitControlService on the emulated card
with its emulated cameras answering): a Python main panel registers its camera notices and selects
camera 1, the views run hosted on this test's X server, xdotool drags the pad and taps Backlight On,
and the camera packets the emulated card logs ("Em 201: SetCamC:") are read with this test's own
VISCA decoder; the stored settings are read from CameraSettingB.xml with xmllint."""

import glob
import os
import queue
import re
import subprocess
import threading
import time
import unittest

import ptcpeer
from ucsfixture import Panel, RealBackEnd

HOST = os.environ["CAMERA_HOST"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
GUARD = 60
CAMERA = 1
PACKET = re.compile(r"Em 201: SetCamC:Vd\d+,\d+us,\d+,([0-9A-F ]+);")


def visca(command):
    """What a VISCA command does, after the published command list (x = the camera address)."""
    b = command
    if len(b) < 3 or b[-1] != 0xFF or b[0] & 0xF0 != 0x80:
        return None
    body = tuple(b[1:-1])
    if body[:3] == (0x01, 0x06, 0x01) and len(body) == 7:
        pan = {1: "left", 2: "right", 3: "stop"}.get(body[5])
        tilt = {1: "up", 2: "down", 3: "stop"}.get(body[6])
        return ("pan-tilt drive", pan, tilt, body[3], body[4])
    if body[:3] == (0x01, 0x04, 0x33) and len(body) == 4:
        return ("backlight", {2: "on", 3: "off"}.get(body[3]))
    if body[:3] == (0x01, 0x04, 0x39) and len(body) == 4:
        return ("ae mode", {0: "full auto", 3: "manual", 0x0A: "shutter priority", 0x0B: "iris priority",
                            0x0D: "bright"}.get(body[3]))
    if body[:3] == (0x01, 0x04, 0x35) and len(body) == 4:
        return ("white balance", {0: "auto", 1: "indoor", 2: "outdoor", 3: "one push", 5: "manual"}.get(body[3]))
    if body[:3] == (0x01, 0x04, 0x43) and len(body) == 7 and body[3:5] == (0, 0):
        return ("r gain", (body[5] << 4) | body[6])
    if body[:3] == (0x01, 0x04, 0x44) and len(body) == 7 and body[3:5] == (0, 0):
        return ("b gain", (body[5] << 4) | body[6])
    return ("other",) + body


class Host:
    def __init__(self, env):
        self.proc = subprocess.Popen([HOST], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, prefix):
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=0.2)
            except queue.Empty:
                if self.proc.poll() is not None:
                    break
                continue
            self.seen.append(line)
            if line.startswith(prefix):
                return line
        raise AssertionError("no line %r; seen %s" % (prefix, self.seen[-20:]))

    def do(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.wait_for("done " + command)

    def where(self, name):
        self.proc.stdin.write("where %s\n" % name)
        self.proc.stdin.flush()
        x, y, w, h = (int(v) for v in self.wait_for("where " + name).split()[2:])
        self.wait_for("done where " + name)
        return x, y, w, h

    def get(self):
        self.proc.stdin.write("get\n")
        self.proc.stdin.flush()
        line = self.wait_for("get ")
        self.wait_for("done get")
        return dict(kv.split("=") for kv in line.split()[1:])

    def stop(self):
        self.proc.stdin.close()
        status = self.proc.wait(GUARD)
        self.proc.stdout.close()
        return status


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=GUARD)


class Packets:
    """The camera commands the emulated card logs from now on, decoded."""

    def __init__(self, lines):
        self.lines = lines
        lines.drain()

    def wait_for(self, wanted):
        end = time.monotonic() + GUARD
        seen = []
        while time.monotonic() < end:
            try:
                line = self.lines.lines.get(timeout=0.2)
            except queue.Empty:
                continue
            self.lines.seen.append(line)
            m = PACKET.search(line)
            if not m:
                continue
            decoded = visca(bytes(int(h, 16) for h in m.group(1).split()))
            seen.append(decoded)
            if wanted(decoded):
                return decoded
        raise AssertionError("no such camera packet; decoded %s" % seen[-30:])


def stored(root, path):
    files = glob.glob(os.path.join(root, "**", "CameraSettingB.xml"), recursive=True)
    if not files:
        return None
    out = subprocess.run(["xmllint", "--xpath", "string(//*[iID='%d']/%s)" % (CAMERA, path), files[0]],
                         capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def wait_stored(root, path, value):
    end = time.monotonic() + GUARD
    while stored(root, path) != value:
        if time.monotonic() > end:
            raise AssertionError("%s is %r, not %r" % (path, stored(root, path), value))
        time.sleep(0.1)


class Session:
    """The back-end with its emulated cameras answering, a Python main panel that registered its
    camera notices and selected camera 1, and the views hosted on the display with camera data."""

    def __enter__(self):
        self.ucs = RealBackEnd().__enter__()
        ucs = self.ucs
        self.root = ucs.env["QV_ROOT"]
        # The emulated cameras answer (the card library's false-data mode).
        config = os.path.join(self.root, "usr/share/orvanta/ConfigFiles")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "audio_false_data.txt"), "w") as f:
            f.write("true\n")
        ucs.start()
        ucs.wait_ready()
        self.main = Panel(ucs.identity(1), ucs.identity(0), CAT)
        camera = CAT["ICameraController"]
        cid = self.main.register("ICameraController", 40)
        self.main.register_notify("ICameraController", cid, 41)
        env = dict(ucs.env, LC_ALL="C", LANG="C", DBUS_SESSION_BUS_ADDRESS="disabled:", QT_XCB_GL_INTEGRATION="none")
        self.host = Host(env)
        self.host.wait_for("ready")
        # The main panel reported its notices registered (the shell relays that); the camera
        # initialisation starts once both panels listen.
        self.host.do("notify")
        init = CAT["ICameraControllerNotify"]["methods"]["CamInitStatusNotify"]["id"]
        end = time.monotonic() + GUARD
        while True:
            f = self.main.next(41)
            if f.method == init and f.items()[2][2]:
                break
            assert time.monotonic() < end, "camera initialisation did not end"
        # The main panel selects camera 1's input; the shell hands the camera to the sub panel.
        self.main.call(camera["id"], camera["methods"]["setCamID"]["id"],
                       ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", CAMERA))
        self.host.do("camera %d" % CAMERA)
        self.host.wait_for("update")
        self.packets = Packets(ucs.ucs)
        return self

    def tap(self, name):
        x, y, w, h = self.host.where(name)
        xdotool("mousemove", x + w // 2, y + h // 2, "click", "1")

    def auto_iris(self):
        """Backlight compensation is offered with auto iris only; the camera's answers may have left
        the iris manual."""
        if self.host.get()["iris"] == "0":
            self.tap("iris_auto")
            wait_stored(self.root, "camera/bIsIrisAuto", "1")

    def __exit__(self, *exc):
        try:
            status = self.host.stop()
            self.main.close()
        finally:
            self.ucs.__exit__(*exc)
        assert status == 0, "host ended with %d" % status
        return False


class OnTheRealBackEnd(unittest.TestCase):
    def test_settings_and_pad_reach_the_camera_and_the_stored_settings(self):
        with Session() as s:
            s.auto_iris()
            s.tap("backlight_on")
            s.packets.wait_for(lambda d: d == ("backlight", "on"))
            wait_stored(s.root, "camera/bIsBackLightOn", "1")

            s.host.do("show setup")
            s.host.do("wb 4")
            s.packets.wait_for(lambda d: d == ("white balance", "manual"))
            s.host.do("rgain 180")
            s.packets.wait_for(lambda d: d == ("r gain", 180))
            wait_stored(s.root, "camera/eWBMode", "5")
            wait_stored(s.root, "camera/iRGainLevel", "180")

            s.host.do("show track")
            s.host.do("preset 2")
            wait_stored(s.root, "autoTrack/ePresetId", "2")

            s.host.do("show tab")
            x, y, w, h = s.host.where("pad")
            cx, cy = x + w // 2, y + h // 2
            steps = []
            for dx in range(4, 104, 4):
                steps += ["mousemove", cx + dx, cy]
            xdotool("mousemove", cx, cy, "mousedown", "1", *steps)
            drive = s.packets.wait_for(lambda d: d and d[0] == "pan-tilt drive" and d[1] == "right")
            self.assertEqual(drive[2], "stop")
            xdotool("mouseup", "1")
            s.packets.wait_for(lambda d: d and d[:3] == ("pan-tilt drive", "stop", "stop"))


if __name__ == "__main__":
    unittest.main()
