"""The sub panel block's end-to-end run, shared by its cases: the programs of ./run.sh on a temporary
root at a claimed identity block (the platform-daemon double, the player worker server and the media
service, the recording service, the input-method server, the worker double at the streaming service's
identity, the back-end, VX2SubPanel "-down"), on the X
server the harness program started (DISPLAY); a Python panel in the main panel's place (base + 1)
registered with the message centre (65-67), which journals every posted message and closes it with the
choice the case names; xdotool taps from the window origin (320, 1080); ffmpeg grabs compared with
numpy. SUBPANEL_SCREENSHOT_DIR keeps the grabs of a run."""

import contextlib
import hashlib
import json
import os
import queue
import re
import signal
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest

import numpy

import ptcpeer
import rccsettings
import stickroot
from ucsfixture import GUARD, Lines, Panel, RealBackEnd

import test_subpanel_wire as w
from test_subpanel_views_system import RunningPanel

IFACES = w.IFACES
ORIGIN = (320, 1080)
# The page area's origin in the window, and the tab buttons' centres (x, width of the shell's records).
PAGE = (8, 58)
TABS = {"Audio Mixer": (8, 175), "Recording": (808, 146), "Streaming": (954, 146), "System Setup": (1192, 80)}


def at(x, y):
    """A point of the window (window coordinates) on the screen."""
    return ORIGIN[0] + x, ORIGIN[1] + y


def on_page(x, y):
    """A point of the page area (a page's own coordinates) on the screen."""
    return at(PAGE[0] + x, PAGE[1] + y)


# The soft keyboard's keys (the key pads' own places, from the window's top left corner at the key pad's
# offset): the English letter page and the first symbol page; a key is (x, y, width, height).
KEYPAD = (11, 349)
# (The letter page's "-" turns into "_" under Caps Lock: signs are typed on the symbol page.)
LETTER_KEYS = {"@123": (9, 0, 94, 82), "caps": (9, 102, 143, 82), "backspace": (1098, 102, 149, 82),
               "return": (1049, 204, 198, 184)}
for _row, (_x0, _y) in zip(("qwertyuiop", "asdfghjkl", "zxcvbnm"), ((113, 0), (162, 102), (217, 204))):
    for _i, _c in enumerate(_row):
        LETTER_KEYS[_c] = (_x0 + _i * 104, _y, 94, 82)
SYMBOL_KEYS = {"ABC": (9, 0, 94, 82), "0": (737, 306, 198, 82), ".": (945, 306, 94, 82),
               "backspace": (1049, 102, 198, 82), "return": (1049, 306, 198, 82)}
for _i, _c in enumerate("!?\"'#%"):
    SYMBOL_KEYS[_c] = (113 + _i * 104, 0, 94, 82)
for _i, _c in enumerate("*+=&<>"):
    SYMBOL_KEYS[_c] = (113 + _i * 104, 204, 94, 82)
for _i, _c in enumerate("-:/@"):
    SYMBOL_KEYS[_c] = (217 + _i * 104, 306, 94, 82)
# Row 102: "(", ")", the pair key, "_", ",", ";" (the limited page of names has "_", "," and ";" there too).
for _i, _c in ((0, "("), (1, ")"), (3, "_"), (4, ","), (5, ";")):
    SYMBOL_KEYS[_c] = (113 + _i * 104, 102, 94, 82)
for _i, _digits in enumerate(("789", "456", "123")):
    for _j, _c in enumerate(_digits):  # the same on the limited page
        SYMBOL_KEYS[_c] = (737 + _j * 104, _i * 102, 94, 82)


# The key of probe(): "u" on the letter page, "7" on the symbol page.
PROBE_KEY = (737, 0, 94, 82)
SHIFT_MODIFIER = 0x02000000


def key_centre(k):
    x, y, kw, kh = k
    return at(KEYPAD[0] + x + kw // 2, KEYPAD[1] + y + kh // 2)


class SoftKeyboard:
    """Types on the soft keyboard's own keys, as the operator does: letters on the letter page (Caps Lock
    for capitals), digits and signs on the first symbol page. It starts on the lower-case letter page, or
    on the symbol page when the character before the cursor is a digit or sign (symbols=True)."""

    def __init__(self, symbols=False):
        self.symbols = symbols
        self.caps = False

    def press(self, name, returned=True):
        """Taps the key and waits for it (tap_key); returned=False waits for the pad only, for a field
        whose program is held and hands the key back later."""
        keys = SYMBOL_KEYS if self.symbols else LETTER_KEYS
        tap_key(key_centre(keys[name]), types=returned and name not in PAGE_KEYS)

    def type(self, text):
        for ch in text:
            letter = ch.lower() in LETTER_KEYS and ch.isalpha()
            if letter:
                if self.symbols:
                    # The letter page comes back in lower case.
                    self.press("ABC")
                    self.symbols = self.caps = False
                if letter and ch.isupper() != self.caps:
                    self.press("caps")
                    self.caps = not self.caps
                self.press(ch.lower())
            else:
                if not self.symbols:
                    self.press("@123")
                    self.symbols = True
                self.press(ch)

    def probe(self, journal):
        """Finds the page and the Caps Lock the keyboard shows (they carry over from an earlier case's
        typing), by the text of one key that is "u" or "U" on the letter page and "7" on the symbol page,
        read in the keyboard's journal; the character is rubbed out again."""
        def events():
            return keyboard_events(journal)

        seen = len(events())
        tap(key_centre(PROBE_KEY))
        args = wait_until(lambda: events()[seen:], "the probe key's event")[0]
        text, modifiers = args[3], args[2]
        self.symbols = not text.isalpha()
        self.caps = not self.symbols and (text.isupper() or bool(modifiers & SHIFT_MODIFIER))
        self.press("backspace")

    def rub_out(self, count):
        for _ in range(count):
            self.press("backspace")

    def enter(self):
        self.press("return")


# The keys that change the pad's page or case and type nothing.
PAGE_KEYS = {"caps", "@123", "ABC"}
# The pad's line for every tap it takes (the key's type only, never its value).
KEY_TAP = "[Keyboard Key] 200: Tap ("
# The run whose programs the case drives (SystemRun.start sets it): the soft keyboard's taps are awaited
# in its operation log and the keyboard's journal.
_current = None


def keyboard_events(journal):
    """The keys that have come back to the soft keyboard (its handleKeyEvent lines), as their args."""
    if not journal or not os.path.exists(journal):
        return []
    with open(journal, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f if line.strip()]
    return [line["args"] for line in lines if line["op"] == "handleKeyEvent"]


def tap_key(point, types=True):
    """Taps a key of the soft keyboard and waits until the pad has taken the tap (its operation line)
    and, for a key that types, until the key has come back through the field's input context to the
    keyboard (its handleKeyEvent line); the next key is tapped only then, as a finger does. A tap the
    pad never takes fails here, naming the key, rather than as a name that lacks letters later."""
    run = _current
    if run is None:
        tap(point)
        return
    taps = run.key_taps()
    events = len(keyboard_events(run.keyboard_journal))
    tap(point)
    try:
        wait_until(lambda: run.key_taps() > taps, "tap of the soft keyboard's key at %s" % (point,))
    except AssertionError as e:
        grab("untaken_key")
        raise AssertionError("%s; the operation log ends %s; the keyboard's journal ends %s"
                             % (e, run.operations()[-6:], run.keyboard_journal_tail(8))) from None
    if types:
        wait_until(lambda: len(keyboard_events(run.keyboard_journal)) > events,
                   "key event back at the soft keyboard for the key at %s" % (point,))


def keyboard_geometries():
    """The shown soft keyboard windows' places and sizes, as (x, y, width, height)."""
    run = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^SoftKeyBoardWindow$", "getwindowgeometry",
                          "--shell", "%@"], capture_output=True, text=True, timeout=GUARD)
    return [tuple(int(v) for v in m)
            for m in re.findall(r"X=(-?\d+)\s+Y=(-?\d+)\s+WIDTH=(\d+)\s+HEIGHT=(\d+)", run.stdout)]


def keyboard_placed():
    """Whether the soft keyboard window is shown at its place: over the sub panel screen. It is
    mapped first and placed after, which a loaded machine shows for a while; a tap meant for a key
    then lands on the page below."""
    return any((x, y) == ORIGIN and width >= 1279 and height == 768 for x, y, width, height in keyboard_geometries())


def wait_keyboard_shown(what="the soft keyboard"):
    """Waits until the soft keyboard window is shown at its place and drawn (taps sent before land on
    the page below)."""
    try:
        wait_until(keyboard_placed, what)
    except AssertionError:
        raise AssertionError("no %s at %s; shown at %s" % (what, ORIGIN, keyboard_geometries()))
    settled((0, 0, 1264, 702), what + " drawn")


def open_keyboard_at(point, tries=3, what="the soft keyboard"):
    """Taps a field until the keyboard starts opening for it (its initSoftKeyBoard line; a page just
    drawn may let a first tap pass), then waits until the keyboard is shown. A field is tapped again
    only while the keyboard has not begun to open: on a loaded machine it may take seconds to show,
    and a second tap then lands on its keys."""
    run = _current
    opening = lambda: run.keyboard_ops().count("initSoftKeyBoard")  # noqa: E731
    for _ in range(tries):
        opened = opening()
        tap(point)
        try:
            wait_until(lambda: opening() > opened or keyboard_shown(), what + " opening", guard=10)
            break
        except AssertionError:
            continue
    wait_keyboard_shown(what)


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=GUARD, capture_output=True,
                          text=True).stdout


def tap(point):
    xdotool("mousemove", point[0], point[1], "click", "1")


def tap_tab(name):
    x, width = TABS[name]
    tap(at(x + width // 2, 8 + 26))


def grab(name=None):
    """The whole screen as an RGB array (ffmpeg x11grab, decoded by numpy from raw frames)."""
    run = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                          os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         check=True, timeout=GUARD, capture_output=True)
    image = numpy.frombuffer(run.stdout, numpy.uint8).reshape(1848, 1920, 3)
    keep = os.environ.get("SUBPANEL_SCREENSHOT_DIR")
    if keep and name:
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size",
                        "1280x768", "-i", "-", os.path.join(keep, name + ".png")],
                       input=image[1080:1848, 320:1600].tobytes(), check=True, timeout=GUARD)
    return image


def region(rect, image=None):
    """A page rectangle (x, y, width, height in page coordinates) of a grab, as ints."""
    x, y, rw, rh = rect
    left, top = on_page(x, y)
    image = grab() if image is None else image
    return image[top:top + rh, left:left + rw].astype(int)


def keyboard_shown():
    """Whether the sub panel's soft keyboard window is shown."""
    run = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^SoftKeyBoardWindow$"], capture_output=True,
                         text=True, timeout=GUARD)
    return bool(run.stdout.strip())


def xpath(path, expression):
    return subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, text=True,
                          timeout=GUARD).stdout.strip()


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


@contextlib.contextmanager
def held(proc):
    """The process stopped (SIGSTOP) while the block runs, as a busy program is; it goes on after it."""
    os.kill(proc.pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(proc.pid, signal.SIGCONT)


def wait_until(predicate, what, guard=GUARD):
    end = time.monotonic() + guard
    while time.monotonic() < end:
        value = predicate()
        if isinstance(value, numpy.ndarray) or value:
            return value
        time.sleep(0.05)
    raise AssertionError("no " + what + run_state())


_failed_waits = 0


def run_state():
    """What the running case's programs showed when a wait ended without its event: the last lines of
    the operation log and of the sub panel's output, and the screen kept as a grab (in the screenshot
    folder when one is set, else in the run's temporary folder)."""
    global _failed_waits
    run = _current
    if run is None:
        return ""
    _failed_waits += 1
    parts = []
    try:
        parts.append("the operation log ends %s" % run.operations()[-6:])
        if run.panel is not None:
            with run.panel.cond:
                parts.append("the sub panel's output ends %s" % run.panel.lines[-8:])
        folder = os.environ.get("SUBPANEL_SCREENSHOT_DIR") or run.ucs.tmp.name
        name = "failed_wait_%d" % _failed_waits
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                        os.environ["DISPLAY"], "-frames:v", "1", os.path.join(folder, name + ".png")],
                       timeout=GUARD, capture_output=True)
        parts.append("the screen in %s" % os.path.join(folder, name + ".png"))
    except Exception as e:  # the state is an aid: its own failure must not hide the wait's
        parts.append("(state not read: %s)" % e)
    return "; " + "; ".join(parts)


def grabs(count, rate=10):
    """count grabs of the whole screen, 1/rate s apart, from one ffmpeg run (so their spacing does not
    grow with the time a program takes to start on a loaded machine)."""
    run = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-framerate", str(rate), "-video_size",
                          "1920x1848", "-i", os.environ["DISPLAY"], "-frames:v", str(count), "-f", "rawvideo",
                          "-pix_fmt", "rgb24", "-"], check=True, timeout=GUARD, capture_output=True)
    return numpy.frombuffer(run.stdout, numpy.uint8).reshape(count, 1848, 1920, 3)


def settled(rect, what):
    """The region once two grabs a tenth of a second apart agree (the page has finished drawing). Grabs
    taken by two ffmpeg runs lie as far apart as those runs take to start, a second or more on a loaded
    machine, and a page with a running clock or a blinking cursor then seldom agrees with itself."""
    def same():
        first, second = (region(rect, image) for image in grabs(2))
        return first if (first == second).all() else None

    return wait_until(same, "settled " + what)


class MainPanel:
    """The main panel's place: the message centre's notices journalled, each posted box closed with the
    case's choice for its id; the recording controller's notices journalled too."""

    def __init__(self, ucs):
        self.panel = Panel(ucs.identity(1), ucs.identity(0), IFACES)
        self.journal = []  # (interface name, method name, values)
        # The first entry wait() looks at unless told (mark() moves it): the block's single run carries
        # every case, and a message an earlier case was posted must not stand for the one awaited now.
        self.since = 0
        self.choices = {}
        self.cond = threading.Condition()
        self.messages = self.panel.register("IMessageCenter", 61)
        self.panel.register_notify("IMessageCenter", self.messages, 62)
        self.recording = self.panel.register("IRecordingController", 63)
        self.panel.register_notify("IRecordingController", self.recording, 64)
        # A client of the streaming-setting manager, for the cases that store a setting as the operator would.
        self.streaming = self.panel.register("IStreamingManager", 66)
        # Frames for adapters a case registers later (register() below), in arrival order.
        self.others = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    NAMES = {62: "IMessageCenterNotify", 63: "IRecordingControllerCallBack", 64: "IRecordingControllerNotify",
             66: "IStreamingManagerCallBack"}

    def _read(self):
        while True:
            try:
                f = self.panel.frames.get(timeout=0.2)
            except Exception:  # noqa: BLE001 - the queue is empty
                if self.panel.listener.fileno() < 0:
                    return
                continue
            iface = self.NAMES.get(f.object_id)
            if not iface:
                self.others.put(f)
                continue
            name = w.method_name(iface, f.method)
            values = [v for _, _, v in f.items()]
            with self.cond:
                self.journal.append((iface, name, values))
                self.cond.notify_all()
            if name == "postMessageNotify":
                message = values[5]
                if message in self.choices:
                    self.close(message, self.choices[message])

    def next(self, adapter):
        """The next frame for an adapter a case registered (others of the kind are skipped)."""
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            try:
                f = self.others.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                break
            if f.object_id == adapter:
                return f
        raise AssertionError("no frame for adapter %d" % adapter)

    def register(self, interface, adapter):
        """Another client of the main panel's place: registerCallBack, the client id from its callback."""
        service = IFACES[interface]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_callback")
        self.panel.call(service["id"], reg, ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", self.panel.port))
        callback = next(e for e in IFACES.values() if e["role"] == "callback" and e["id"] == service["id"] + 1)
        want = callback["methods"][callback["client_id_method"]]["id"]
        f = self.next(adapter)
        if f.method != want:
            raise AssertionError("registration answered by method %d" % f.method)
        return f.items()[0][2]

    def register_notify(self, interface, client_id, adapter):
        self.panel.register_notify(interface, client_id, adapter)

    def close(self, message, choice):
        self.panel.call(IFACES["IMessageCenter"]["id"], w.method("IMessageCenter", "closeMessage"),
                        ptcpeer.pack("int32", self.messages) + ptcpeer.pack("int", choice) +
                        ptcpeer.pack("int32", message))

    def file_name(self):
        """The recording name the back-end holds now (asked with getRecordingParam)."""
        with self.cond:
            seen = len(self.journal)
        self.panel.call(IFACES["IRecordingController"]["id"], w.method("IRecordingController", "getRecordingParam"),
                        ptcpeer.pack("int32", self.recording))
        with self.cond:
            ok = self.cond.wait_for(lambda: any(n == "getRecordingParamCallBack" for _, n, _ in self.journal[seen:]),
                                    GUARD)
            if not ok:
                raise AssertionError("no getRecordingParamCallBack")
            values = next(v for _, n, v in self.journal[seen:] if n == "getRecordingParamCallBack")
        return w.text(values[3])

    def posted(self):
        with self.cond:
            return [v[5] for i, n, v in self.journal if n == "postMessageNotify"]

    def mark(self):
        """Where the journal ends now; from here on wait() looks only at what comes after it."""
        with self.cond:
            self.since = len(self.journal)
            return self.since

    def wait(self, name, predicate=lambda v: True, what=None, since=None):
        """The last entry of the method whose values pass predicate, among those from since on (the last
        mark() without it), waited for."""
        first = self.since if since is None else since
        with self.cond:
            found = self.cond.wait_for(
                lambda: [v for i, n, v in self.journal[first:] if n == name and predicate(v)], GUARD)
            if not found:
                raise AssertionError("no %s; journal %s" % (what or name, self.journal[-20:]))
            return found[-1]

    @contextlib.contextmanager
    def answering(self, choices):
        """The boxes of these ids closed with these choices while the block runs; the choices held before
        come back after it (a case leaves the place as it found it)."""
        before = {m: self.choices[m] for m in choices if m in self.choices}
        self.choices.update(choices)
        try:
            yield
        finally:
            for m in choices:
                if m in before:
                    self.choices[m] = before[m]
                else:
                    self.choices.pop(m, None)

    def close_all(self):
        self.panel.close()


NGINX = "/usr/sbin/nginx"
RTMP_MODULES = ("/usr/lib/nginx/modules/ngx_rtmp_module.so", "/usr/share/nginx/modules/ngx_rtmp_module.so")


class RecordingNginx:
    """nginx with the RTMP module on a free loopback port, recording every stream into its folder."""

    def __init__(self, folder):
        module = next((m for m in RTMP_MODULES if os.path.exists(m)), None)
        if not os.access(NGINX, os.X_OK) or not module:
            raise unittest.SkipTest("nginx with the RTMP module is not installed")
        self.port = ptcpeer.free_port()
        self.records = os.path.join(folder, "records")
        os.makedirs(os.path.join(folder, "logs"))
        os.makedirs(self.records)
        conf = os.path.join(folder, "nginx.conf")
        with open(conf, "w") as f:
            f.write("load_module %s;\ndaemon off;\nmaster_process off;\nerror_log %s/logs/error.log;\n"
                    "pid %s/nginx.pid;\nevents { worker_connections 64; }\nrtmp { access_log %s/logs/access.log; "
                    "server { listen 127.0.0.1:%d; chunk_size 4096; application live { live on; record all; "
                    "record_path %s; } } }\n" % (module, folder, folder, folder, self.port, self.records))
        self.proc = subprocess.Popen([NGINX, "-e", folder + "/logs/error.log", "-p", folder, "-c", conf],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self.accepts, "nginx accepting")

    def accepts(self):
        try:
            socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
            return True
        except OSError:
            return False

    def url(self):
        return "rtmp://127.0.0.1:%d/live" % self.port

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Steps:
    """A case's steps on a run it did not start: the run (and stick) as attributes, and the assertions,
    skips and clean-ups of the unittest case that runs them."""

    def __init__(self, case, run, stick=None):
        self.case, self.run, self.stick = case, run, stick

    def __getattr__(self, name):
        return getattr(self.case, name)

    def operations_count(self, text):
        return sum(text in line for line in self.run.operations())

    def enter_tab(self, name, line):
        """Taps a tab and waits for its entry line (one more of it: earlier cases of the run may have
        entered it before)."""
        seen = self.operations_count(line)
        tap_tab(name)
        try:
            wait_until(lambda: self.operations_count(line) > seen, "the %s tab" % name)
        except AssertionError:
            raise AssertionError("no the %s tab; the operation log ends %s" % (name, self.run.operations()[-8:]))

    def enter_setup_top(self):
        """The setup tab at its top page: entered from another tab it shows the page it was left on, and
        its button tapped on the tab itself brings the top page back."""
        self.enter_tab("System Setup", "Enter System Setup main window.")
        self.enter_tab("System Setup", "Enter System Setup main window.")


class SystemRun:
    """The run of one case: set up in start(), torn down in stop() (also after a failure)."""

    # The streaming service is the worker double's; the streaming tab's cases ask for the real one
    # (streaming=True): nginx recording every stream, and the service at its identity (the worker double
    # then serves only the titler's place), its remote-control server at a port of the run's own.
    def __init__(self, workers=(5,), streaming=False):
        self.streaming = streaming
        self.ucs = RealBackEnd(workers=(3,) if streaming else workers)
        self.root = self.ucs.root
        self.procs = []
        self.panel = None
        self.main = None
        self.nginx = None
        self.keyboard_journal = os.path.join(self.ucs.tmp.name, "keyboard.jsonl")

    def start(self):
        env = self.ucs.env
        if self.streaming:
            self.nginx = RecordingNginx(os.path.join(self.ucs.tmp.name, "nginx"))
        if 8 not in self.ucs.workers:
            self.start_media(env)
        recsvc = subprocess.Popen([os.environ["RECSVC_PROGRAM"]], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True, env=dict(env, RECSVC_HOST_LOG="1"))
        self.procs.append(recsvc)
        self.recsvc = Lines(recsvc.stdout)
        self.recsvc.wait_for("Initialize 011: RecordingFactory initialize Success")
        self.start_imeserver(env)
        self.ucs.start()
        if self.streaming:
            self.start_streaming(env)
        self.ucs.wait_ready()
        self.main = MainPanel(self.ucs)
        os.environ["SUBPANEL_KEYBOARD_JOURNAL"] = self.keyboard_journal
        self.ucs.env["SUBPANEL_KEYBOARD_JOURNAL"] = self.keyboard_journal
        self.panel = RunningPanel(self.ucs)
        self.panel.start(self.ucs.base)
        global _current
        _current = self

    def start_streaming(self, env):
        """The streaming service, once the back-end's first start has copied the factory data (a settings
        file in the empty root would stop that copy), with a text-server port of the run's own in the
        settings it copied (the installed system's 4325 would meet any other run or test on the
        machine). The back-end waits for the service before it opens its endpoint."""
        self.ucs.ucs.wait_for(rccsettings.READY_FOR_SETTINGS, 120)
        port = rccsettings.give_port(rccsettings.settings_file(os.path.join(self.root, "orvanta/defaultuser")))
        service = subprocess.Popen([os.environ["STREAMING_SERVICE"]], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, env=dict(env, STREAMING_HOST_LOG="1"))
        self.procs.append(service)
        self.service = Lines(service.stdout)
        self.service.wait_for("^-- streaming service init ok --$")
        rccsettings.assert_listening(self.service, port)

    def start_media(self, env):
        """The player worker server on a free port of its own (its workers draw on the run's X screen),
        then the media service, with the black picture where the installed system keeps it."""
        images = os.path.join(self.root, "usr/share/mediaplayer/images")
        os.makedirs(images, exist_ok=True)
        shutil.copy(os.environ["MEDIASERVICE_BLACK"], images)
        home = os.path.join(self.root, "home/user")
        os.makedirs(home, exist_ok=True)
        xdg = os.path.join(self.root, "xdg")
        os.makedirs(xdg, mode=0o700, exist_ok=True)
        port = ptcpeer.free_port()
        env.update(PLAYERREMOTE_TEST_PORT=str(port), HOME=home, TMPDIR=os.path.join(self.root, "tmp"),
                   XDG_RUNTIME_DIR=xdg)
        host = subprocess.Popen([os.environ["PLAYER_HOST"]], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, env=dict(env, GST_PLUGIN_PATH=os.environ["MEDIASERVICE_GST_PLUGINS"],
                                                    GST_REGISTRY=os.path.join(self.ucs.tmp.name, "registry.bin")))
        self.procs.append(host)
        self.host = Lines(host.stdout)

        def listening():
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return True
            except OSError:
                return False

        wait_until(listening, "the player worker server")
        media = subprocess.Popen([os.environ["MEDIASERVICE"]], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True, env=dict(env, MEDIASERVICE_HOST_LOG="1"), cwd=self.ucs.tmp.name)
        self.procs.append(media)
        self.media_proc = media
        self.media = Lines(media.stdout)
        self.media.wait_for("^MediaServiceMain::initialize$")

    def start_imeserver(self, env):
        """The input-method server with its tables where the installed system keeps them."""
        share = os.path.join(self.root, "usr/share/orvanta")
        os.makedirs(os.path.join(share, "anthyengine"), exist_ok=True)
        os.makedirs(os.path.join(share, "cimeengine"), exist_ok=True)
        shutil.copy(os.environ["IME_TABLE"], os.path.join(share, "anthyengine/input.txt"))
        for f in ("clist.txt", "plist.txt", "plib.txt", "cangjiepinyin.txt"):
            shutil.copy(os.path.join(os.environ["CIME_OUT"], f), os.path.join(share, "cimeengine"))
        home = os.path.join(self.root, "home/user")
        os.makedirs(home, exist_ok=True)
        ime = subprocess.Popen([os.environ["IMESERVER"]], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               env=dict(env, IME_HOST_LOG="1", HOME=home, TMPDIR=os.path.join(self.root, "tmp")))
        self.procs.append(ime)
        self.ime = Lines(ime.stdout)
        self.ime.wait_for("IME 300: imeserver listens at %d" % self.ucs.identity(4))

    def operations(self):
        path = os.path.join(self.root, "var/log/j4_ope.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def logged(self, text):
        """Whether a line of the operation log holds text."""
        return any(text in line for line in self.operations())

    def key_taps(self):
        """How many taps the soft keyboard's pad has taken in the run."""
        return sum(KEY_TAP in line for line in self.operations())

    def keyboard_journal_tail(self, count):
        if not os.path.exists(self.keyboard_journal):
            return []
        with open(self.keyboard_journal, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()][-count:]

    def keyboard_ops(self):
        if not os.path.exists(self.keyboard_journal):
            return []
        import json
        with open(self.keyboard_journal) as f:
            return [json.loads(line)["op"] for line in f if line.strip()]

    def stop(self):
        global _current
        if _current is self:
            _current = None
        if self.panel:
            self.panel.stop()
        if self.main:
            self.main.close_all()
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
            try:
                p.wait(GUARD)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
            if p.stdout:
                p.stdout.close()
        if self.nginx:
            self.nginx.close()
        self.ucs.stop()


def start_with_stick(case, prepare=None, kind="ext4", **options):
    """A started SystemRun(**options) whose programs see a USB stick of the case's own (stickroot, after
    stickroot.enter()); prepare(run), if given, fills the run's root before the start. The stick is made
    first and goes after the run has stopped (the system has let go of it by then), then its folder. An
    exFAT stick (kind "exfat") is mounted and unmounted for real by the platform-daemon double with the
    built exfatmount, as ./run.sh --stick does. Returns (run, stick)."""
    folder = tempfile.mkdtemp(prefix="stick.")
    case.addCleanup(shutil.rmtree, folder, True)
    stick = stickroot.Stick(folder, {}, kind=kind)
    case.addCleanup(stick.close)
    run = SystemRun(**options)
    case.addCleanup(run.stop)
    if prepare:
        prepare(run)
    if kind == "exfat":
        run.ucs.sysdaemons_args = ["--stick", stick.part, "--exfatmount", os.environ["EXFATMOUNT"]]
    run.ucs.env.update(stick.env())
    run.start()
    return run, stick


def drive_events(run):
    """The back-end's finished mounts and unmounts of the drive, in order ("mount" or "unmount", result)."""
    events = []
    with open(run.ucs.log_path, errors="replace") as f:
        for line in f:
            m = re.search(r"RemoteDevice 101: (mountUFD|unmount) Leave, Success\. result = (-?\d+)", line)
            if m:
                events.append(("mount" if m.group(1) == "mountUFD" else "unmount", int(m.group(2))))
    return events


def released(run, since=0):
    """Every mount of the drive since event number since undone (earlier cases of the same run mount it
    in ways of their own) and nothing mounted below the run's media folder."""
    mounted = 0
    for kind, result in drive_events(run)[since:]:
        if result == 0:
            mounted = mounted + 1 if kind == "mount" else max(0, mounted - 1)
    return mounted == 0 and stickroot.mounts_below(os.path.join(run.root, "media")) == []


def enter_setup_tab(run):
    """The System Setup tab, tapped unless the run has entered it already; then its page settled."""
    if not run.logged("Enter System Setup main window."):
        tap_tab("System Setup")
        wait_until(lambda: run.logged("Enter System Setup main window."), "the setup tab")
    return settled((0, 0, 1264, 702), "setup top page")


def choose_stick(run, box, below, what, shot):
    """Opens a drive box's list (box: its centre, page coordinates; the page asks the back-end for the
    drives first), waits until the list shows in below (a page rectangle under the box) and takes its
    first entry, the stick's partition."""
    before = settled(below, "the page before the " + what)
    tap(on_page(*box))
    try:
        wait_until(lambda: abs(region(below) - before).sum() > 100000, "the " + what)
    except AssertionError:
        raise AssertionError("no %s; messages %s" % (what, run.main.posted()))
    settled((0, 0, 1264, 702), "the " + what)
    grab(shot)
    tap(on_page(box[0], below[1] + 28))
    wait_until(lambda: run.logged("Select Device " + stickroot.NAME[4:] + "-part1"), "the stick chosen")
