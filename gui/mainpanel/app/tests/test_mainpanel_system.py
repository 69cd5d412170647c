"""VX2MainPanel on the real back-end (the shared fixture: UnitControlService on the emulated card, the
worker double at the worker identities and the titler's), on this program's private X server, with a
panel played by the Python frame peer at the sub panel's identity. The screen is read back through
ffmpeg's x11grab into numpy and compared with the renderer's test picture (OpenCV); the window through
xdotool and xwininfo; the endpoint through /proc."""

import os
import re
import shutil
import signal
import subprocess
import threading
import time
import unittest

import cv2
import numpy as np

import ptcpeer
import ucsfixture
from runsh import wait_until  # noqa: F401 - the cases import it from here too

PROGRAM = os.environ["VX2MAINPANEL"]
SOURCE = os.environ["ORVANTA_SOURCE"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
GUARD = 60.0
NV = "INextVideoController"
INPUT = 1003  # the factory data's third live input, on card port 2: the test picture IN_3
NEXT_BOX = (587, 650, 746, 420)  # x, y, width, height on the screen
PGM_BOX = (587, 96, 746, 420)
SCENE_INPUT_BOX = (8, 3, 559, 1069)  # the scene and input pane
OPTION_BOX = (1353, 4, 559, 1068)  # the option pane
INPUT_TAB = (369, 29)  # the centre of the pane's Input tab on the screen
LIST_TOP = 64  # the pane's lists start 61 below its top edge
ROW_PITCH = 144  # rows 139 high, 5 apart
ROW_X = 300  # inside every row of the lists (their rows span x 52 to 556)


def method(iface, name):
    return CAT[iface]["methods"][name]["id"]


def link_renderer_files(root):
    """The renderer's programs and test pictures where the installed system keeps them (as run.sh)."""
    os.makedirs(os.path.join(root, "usr/lib64/orvanta"), exist_ok=True)
    os.symlink(os.path.join(SOURCE, "render/libgpucompose/shaders"), os.path.join(root, "usr/lib64/orvanta/Cg"))
    os.symlink(os.path.join(os.environ["ORVANTA_BUILD"], "render/libgpucompose/test_images"),
               os.path.join(root, "usr/share/orvanta/test_images"))


def start_panel(env, xdg, output):
    """VX2MainPanel started on the test's display in Mesa's software renderer, its output gathered into
    output (a list) by a thread of its own."""
    env = dict(env, DISPLAY=os.environ["DISPLAY"], LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb",
               XDG_RUNTIME_DIR=xdg, MAINPANEL_HOST_LOG="1", LC_ALL="C", LANG="C",
               DBUS_SESSION_BUS_ADDRESS="disabled:")
    proc = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    threading.Thread(target=lambda: output.extend(proc.stdout), daemon=True).start()
    return proc


def windows(pid):
    """xwininfo's fields of each X window of the process with a name, by name."""
    r = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "."], capture_output=True, text=True)
    out = {}
    for wid in r.stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True)
        if info.returncode != 0:
            continue
        fields = {"id": wid}
        for line in info.stdout.splitlines():
            m = re.match(r"\s*([^:]+):\s*(.*)$", line)
            if m:
                fields[m.group(1).strip()] = m.group(2).strip()
        m = re.search(r'xwininfo: Window id: \S+ "(.*)"', info.stdout)
        if m:
            out.setdefault(m.group(1), []).append(fields)
    return out


def main_window(pid):
    found = windows(pid).get("MainWindow")
    return found[0] if found else None


def listening_inodes(port):
    """Socket inodes listening on 127.0.0.1 or any address at port (from /proc/net/tcp)."""
    inodes = set()
    with open("/proc/net/tcp") as f:
        next(f)
        for line in f:
            cols = line.split()
            local, state, inode = cols[1], cols[3], cols[9]
            if state == "0A" and int(local.split(":")[1], 16) == port:
                inodes.add(inode)
    return inodes


def socket_inodes(pid):
    out = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            m = re.match(r"socket:\[(\d+)\]", os.readlink("/proc/%d/fd/%s" % (pid, fd)))
        except OSError:
            continue
        if m:
            out.add(m.group(1))
    return out


def grab():
    """The 1920 x 1080 main panel screen as an RGB array."""
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "1920x1080", "-i",
                        os.environ["DISPLAY"] + "+0,0", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24",
                        "-"], capture_output=True, timeout=GUARD)
    if r.returncode != 0 or len(r.stdout) != 1920 * 1080 * 3:
        raise AssertionError("x11grab failed: " + r.stderr.decode(errors="replace"))
    return np.frombuffer(r.stdout, np.uint8).reshape(1080, 1920, 3).astype(np.float64)


def grabs(count, rate=3):
    """count grabs of the 1920 x 1080 screen, rate a second, by one ffmpeg run (grabs of two runs lie as far
    apart as a run takes to start, a second or more on a busy machine)."""
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-framerate", str(rate), "-video_size",
                        "1920x1080", "-i", os.environ["DISPLAY"] + "+0,0", "-frames:v", str(count), "-f", "rawvideo",
                        "-pix_fmt", "rgb24", "-"], capture_output=True, timeout=GUARD)
    if r.returncode != 0 or len(r.stdout) != count * 1920 * 1080 * 3:
        raise AssertionError("x11grab failed: " + r.stderr.decode(errors="replace"))
    return np.frombuffer(r.stdout, np.uint8).reshape(count, 1080, 1920, 3).astype(np.float64)


def end_panel(proc, output, prefix, backend_log=None):
    """Ends a panel a case started (killed when it still runs), its lines first kept for a developer in
    MAINPANEL_SCREENS, when that is set, as <prefix>_output.log, and the back-end's log, when the case
    has one, as <prefix>_backend.log."""
    folder = os.environ.get("MAINPANEL_SCREENS")
    if folder:
        with open(os.path.join(folder, prefix + "_output.log"), "w") as f:
            f.writelines(output)
        if backend_log and os.path.exists(backend_log):
            shutil.copy(backend_log, os.path.join(folder, prefix + "_backend.log"))
    if proc and proc.poll() is None:
        proc.kill()
        proc.wait(GUARD)
    if proc:
        proc.stdout.close()


def save_screen(screen, name):
    """For a developer looking at the window: the grab as a PNG in MAINPANEL_SCREENS when it is set."""
    folder = os.environ.get("MAINPANEL_SCREENS")
    if folder:
        cv2.imwrite(os.path.join(folder, name), screen[:, :, ::-1])


def drawn(screen, box):
    """True when a pane has been painted there: the window's background under it is plain black."""
    part = region(screen, box)
    return float((part.max(axis=2) > 24).mean()) > 0.05 and float(part.std()) > 8.0


def region(screen, box):
    x, y, w, h = box
    return screen[y:y + h, x:x + w]


def test_picture(n, size):
    path = os.path.join(os.environ["ORVANTA_BUILD"], "render/libgpucompose/test_images/IN_%d_960x540.ppm" % n)
    img = cv2.cvtColor(cv2.imread(path), cv2.COLOR_BGR2RGB)
    return cv2.resize(img, size, interpolation=cv2.INTER_LINEAR).astype(np.float64)


def likeness(got, want):
    """Mean difference and the share of pixels off by more than 40 in any channel."""
    d = np.abs(got - want).max(axis=-1)
    return float(d.mean()), float((d > 40).mean())


class Frames:
    """Every frame the panel receives, kept in order (the fixture's Panel.next drops the others)."""

    def __init__(self, panel):
        self.panel = panel
        self.seen = []
        self.lock = threading.Lock()

    def wait(self, object_id, method_id, guard=GUARD, after=0):
        end = time.monotonic() + guard
        while time.monotonic() < end:
            with self.lock:
                for f in self.seen[after:]:
                    if f.object_id == object_id and f.method == method_id:
                        return f
            try:
                f = self.panel.frames.get(timeout=0.05)
            except Exception:  # noqa: BLE001 - queue.Empty
                continue
            with self.lock:
                self.seen.append(f)
        raise AssertionError("no frame %d/%d at the panel" % (object_id, method_id))

    def count(self):
        with self.lock:
            return len(self.seen)

    def drain(self):
        while True:
            try:
                f = self.panel.frames.get_nowait()
            except Exception:  # noqa: BLE001 - queue.Empty
                return
            with self.lock:
                self.seen.append(f)


class OnTheRealBackEnd(unittest.TestCase):
    def test_screen_message_and_sigterm(self):
        # The titler's endpoint is served (journal only) by the worker double; the sub panel's by us.
        with ucsfixture.RealBackEnd(workers=(3, 5, 7, 8)) as ucs:
            root = ucs.root
            # The renderer's programs and the test pictures it shows for inputs without a card.
            link_renderer_files(root)
            xdg = os.path.join(root, "run/xdg")
            os.makedirs(xdg, mode=0o700)
            ucs.start()
            ucs.wait_ready()
            panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
            frames = Frames(panel)
            proc = None
            try:
                # The sub panel puts input 3 on NEXT before the main panel starts: the NEXT it is given
                # at start-up is that input.
                cid = panel.register(NV, adapter=7)
                panel.call(CAT[NV]["id"], method(NV, "selectInput"),
                           ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 0) + ptcpeer.pack("int32", INPUT))
                frames.wait(7, method(NV + "CallBack", "setNextSceneCallBack"))
                mc = "IMessageCenter"
                mcid = panel.register(mc, adapter=10)
                panel.register_notify(mc, mcid, adapter=11)
                af = "IAPPEventFilter"
                afid = panel.register(af, adapter=12)
                panel.register_notify(af, afid, adapter=13)

                before_start = frames.count()
                output = []
                proc = start_panel(ucs.env, xdg, output)

                # The endpoint is the program's own listening socket.
                wait_until(lambda: listening_inodes(ucs.identity(1)) & socket_inodes(proc.pid),
                           "VX2MainPanel listening on its endpoint")
                # Hidden until the back-end's first current status has come: that reply also starts the
                # sub panel, so StartSub reaches the peer only once the window may show.
                first = wait_until(lambda: main_window(proc.pid), "the MainWindow on the X server")
                frames.drain()
                start_sub = [f for f in frames.seen[before_start:] if f.object_id == 110 and
                             f.method == method("ISubPanelController", "StartSub")]
                # (StartSub is sent, and acknowledged, before the window is shown.)
                if not start_sub:
                    self.assertEqual(first["Map State"], "IsUnMapped")
                frames.wait(110, method("ISubPanelController", "StartSub"), after=before_start)
                shown = wait_until(lambda: (lambda w: w if w and w["Map State"] == "IsViewable" else None)(
                    main_window(proc.pid)), "the MainWindow mapped")
                self.assertEqual((shown["Absolute upper-left X"], shown["Absolute upper-left Y"]), ("0", "0"))
                self.assertEqual((shown["Width"], shown["Height"]), ("1920", "1080"))

                # A confirmation posted by the sub panel: the main panel shows it, Yes is pressed on the
                # X server and the message centre tells every panel it closed with type 2 (Yes).
                notify_close = next(e for e in CAT.values() if e["role"] == "notify" and e["id"] == 67)
                close_id = notify_close["methods"]["closeMessageNotify"]["id"]
                items = CAT[mc]["methods"]["postMessage"]["items"]
                values = {"param.clientID": mcid, "param.topWindow": 2, "param.boxType": -1, "param.extraText": "",
                          "param.text": "", "param.messageID": 41}
                panel.call(CAT[mc]["id"], method(mc, "postMessage"),
                           b"".join(ptcpeer.pack(word, values[item]) for item, word in items))

                def dialog():
                    for name, ws in windows(proc.pid).items():
                        for w in ws:
                            if name != "MainWindow" and w.get("Map State") == "IsViewable" and \
                                    int(w["Width"]) in (463, 720, 727):
                                return w
                    return None

                box = wait_until(dialog, "the message box for 41")
                x, y = int(box["Absolute upper-left X"]), int(box["Absolute upper-left Y"])
                w, h = int(box["Width"]), int(box["Height"])
                # The toolkit's message box: its buttons 128 x 48, their top 74 above the box's bottom edge;
                # a Yes/No box has No at the right and Yes beside it.
                yes_x = {463: 174, 720: 431, 727: 438}[w]
                after = frames.count()
                subprocess.run(["xdotool", "mousemove", str(x + yes_x + 64), str(y + h - 50)], check=True)
                subprocess.run(["xdotool", "click", "1"], check=True)
                f = frames.wait(11, close_id, after=after)
                got = [v for _, _, v in f.items()]
                self.assertEqual((got[2], got[1]), (41, 2))

                # Both panes are drawn at their places. The input list restores the panel's stored
                # status when its controller arrives, which replaces the NEXT the sub panel chose before
                # the start.
                screen, = wait_until(lambda: (lambda g: (g,) if drawn(g, SCENE_INPUT_BOX) and drawn(g, OPTION_BOX)
                                              else None)(grab()), "the scene and input pane and the option pane")
                save_screen(screen, "mainpanel_panes.png")
                want = test_picture(3, NEXT_BOX[2:])
                other = test_picture(2, NEXT_BOX[2:])

                def next_is(picture):
                    def check():
                        g = grab()
                        mean, off = likeness(region(g, NEXT_BOX), picture)
                        return (g,) if mean < 3.0 and off < 0.01 else None
                    return check

                # A click on input 1003's row in the input list (the third row, in the back-end's order)
                # puts 1003 on NEXT: the NEXT view shows input 3's test picture over the whole view (not
                # a corner of it); PGM, with nothing taken yet, stays black.
                subprocess.run(["xdotool", "mousemove", str(INPUT_TAB[0]), str(INPUT_TAB[1]), "click", "1"],
                               check=True)
                row_y = LIST_TOP + 2 * ROW_PITCH + 70
                subprocess.run(["xdotool", "mousemove", str(ROW_X), str(row_y), "click", "1"], check=True)
                screen, = wait_until(next_is(want), "the NEXT view showing input 3 after the click on its row")
                save_screen(screen, "mainpanel_input_selected.png")
                self.assertGreater(likeness(region(screen, NEXT_BOX), other)[0], 50.0)
                self.assertLessEqual(region(screen, PGM_BOX).max(), 16.0)

                # The touch lock the panels share: a list the sub panel opens, relayed by the back-end, is
                # followed by the main panel's application event filter, and a touch on the main panel
                # asks the other panels, through the relay, to close it (the main panel named as sender).
                def lock_event(locked):
                    values = {"appEvent.iClientID": afid, "appEvent.emLockType": 2, "appEvent.bIsLock": locked,
                              "appEvent.emRevicer": 2}
                    panel.call(CAT[af]["id"], method(af, "postAPPEventFilter"),
                               b"".join(ptcpeer.pack(word, values[item])
                                        for item, word in CAT[af]["methods"]["postAPPEventFilter"]["items"]))

                notify = CAT[af + "Notify"]["methods"]
                after = frames.count()
                lock_event(1)
                frames.wait(13, notify["postAPPEventFilterNotify"]["id"], after=after)
                time.sleep(0.5)
                after = frames.count()
                subprocess.run(["xdotool", "mousemove", str(ROW_X), str(row_y), "click", "1"], check=True)
                restore = frames.wait(13, notify["postRestoreOriginalNotify"]["id"], after=after)
                got = [v for _, _, v in restore.items()]
                self.assertEqual((got[1], got[2], got[3]), (0, 0, 1))
                lock_event(0)

                # SIGTERM ends it at once with status 0.
                started = time.monotonic()
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(GUARD), 0)
                self.assertLess(time.monotonic() - started, 5.0)

                # The first start waited for the back-end's format; the panel kept that format for its
                # next start.
                early = "[MainWindow][startRendererEarly] 200: renderer started in the last system format"
                self.assertFalse([line for line in output if early in line])
                with open(os.path.join(root, "orvanta/mainpanel/LastSystemFormat")) as f:
                    self.assertEqual(f.read(), "SYSTEM_FORMAT_60\n")

                # Started again, the panel brings back the input it stored (NEXT is black at a first
                # start only because the stored status of a fresh system names the black input). Its
                # renderer now starts in the kept format while the window is built, and the back-end's
                # report of the same format keeps it running: the pictures are those of a first start.
                proc.stdout.close()
                first_output = len(output)
                proc = start_panel(ucs.env, xdg, output)
                wait_until(lambda: (lambda w: w and w["Map State"] == "IsViewable")(main_window(proc.pid)),
                           "the MainWindow mapped again")
                screen, = wait_until(next_is(want), "the NEXT view showing the stored input 3 at start-up")
                save_screen(screen, "mainpanel_restarted.png")
                again = output[first_output:]
                self.assertEqual(len([line for line in again if early + " 1" in line]), 1)
                self.assertFalse([line for line in again if "renderer restarted" in line])
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(GUARD), 0)
            finally:
                end_panel(proc, output, "mainpanel")
                panel.close()


if __name__ == "__main__":
    unittest.main()
