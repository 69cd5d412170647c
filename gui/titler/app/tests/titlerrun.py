"""VX2Titler as a process for the suites: started on a temporary root at a claimed identity block, on
this program's X server (DISPLAY); its window read through xdotool and xwininfo, the screen through
ffmpeg x11grab; Python frame peers at the back-end's and the sub panel's identities; VX2MainPanel as a
process beside it."""

import os
import queue
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time

import numpy

import ptcpeer
from ucsfixture import GUARD, Lines, Panel

PROGRAM = os.environ["VX2TITLER"]
# The main panel program, when this build has one.
MAINPANEL = os.environ.get("VX2MAINPANEL", "")
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
TITLER_MODULE = 4
# The tools bar's buttons (window coordinates of their centres): the bar starts at (557, 8), each
# button 120 x 67 five pixels down, after gaps of 48, 47, 47, 47, 46, 47, 46 and 47.
BUTTONS = {}
_x = 557
for _name, _gap in (("Folder", 48), ("New Text", 47), ("Delete", 47), ("Undo", 47), ("Redo", 46),
                    ("Safe Area", 47), ("Canvas", 46), ("Close", 47)):
    _x += _gap
    BUTTONS[_name] = (_x + 60, 8 + 5 + 33)
    _x += 120

# The folder dialog (1088 x 742, centred on the window): its Cancel, Open and New Folder buttons' centres,
# its first tree row, and Cancel's colour while it is enabled.
FOLDER_DIALOG = (416, 169)
FOLDER = {"Cancel": (1391, 818), "Open": (1221, 818), "New Folder": (674, 818), "Row 1": (620, 286)}
ENABLED_BLUE = (107, 144, 194)


# Qt's key press event type, its Enter key (the keypad's) and the keypad modifier.
KEY_PRESS, KEY_ENTER, KEYPAD = 6, 0x01000005, 0x20000000


def wide_text(value):
    """A wide string item as text (UTF-8 with its closing NUL on the wire)."""
    return bytes(value).decode("utf-8", "replace").rstrip("\x00")


def enabled(screen, button):
    """Whether a dialog's button (given by its centre) shows the enabled blue, looked at left of its
    caption and above where the pointer rests after a click."""
    x, y = button
    return tuple(screen[y - 10, x - 55]) == ENABLED_BLUE


def method(iface, name):
    return IFACES[iface]["methods"][name]["id"]


def default(word):
    if word == "wstring":
        return ""
    if word == "raw" or word.startswith("image:"):
        return b""
    if word.startswith(("array:", "list:")):
        return []
    if word in ("float", "double"):
        return 0.0
    return 0


def payload(iface, name, **values):
    out = b""
    for item, word in IFACES[iface]["methods"][name]["items"]:
        short = item.split(".")[-1]
        out += ptcpeer.pack(word, values.get(short, values.get(item, default(word))), CAT.FORMS)
    return out or ptcpeer.NO_ARGUMENTS


def wait_until(predicate, what, guard=GUARD, seen=None):
    """The predicate's first true value within the guard; else a failure naming what was waited for
    and, where seen is given, what it tells of the state at the end."""
    end = time.monotonic() + guard
    while time.monotonic() < end:
        value = predicate()
        if isinstance(value, numpy.ndarray) or value:
            return value
        time.sleep(0.05)
    global _failed_waits
    _failed_waits += 1
    grab("failed_wait_%d" % _failed_waits)  # the screen at the end, where screenshots are kept
    raise AssertionError("no " + what + ("" if seen is None else "; seen: " + str(seen())))


_failed_waits = 0


def listening(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], timeout=GUARD, capture_output=True, text=True)


def click(x, y):
    xdotool("mousemove", x, y, "click", "1")


def focus_moves(seconds=1.0):
    """How often the X focus moved onto or off the window holding it, in that many seconds of the screen
    left alone, as xev reads the server's focus events on that window."""
    focus = xdotool("getwindowfocus").stdout.strip()
    # Line-buffered: xev is ended at the time's end, and what it had read is to be in the pipe by then.
    xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", focus, "-event", "focus"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    time.sleep(seconds)
    xev.terminate()
    out, _ = xev.communicate(timeout=GUARD)
    return len(re.findall(r"^Focus(?:In|Out) event", out, re.M))


def window_info(pid, name="Titler"):
    """xwininfo's fields of the process's window of that name covering the titler screen (its pop-ups
    may carry the same name), or None while there is none."""
    r = xdotool("search", "--pid", pid, "--name", "^%s$" % name)
    if r.returncode != 0:
        return None
    for wid in r.stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True, timeout=GUARD)
        if info.returncode != 0:
            continue
        fields = {}
        for line in info.stdout.splitlines():
            m = re.match(r"\s*([^:]+):\s*(.*)$", line)
            if m:
                fields[m.group(1).strip()] = m.group(2).strip()
        if (fields.get("Width"), fields.get("Height")) == ("1920", "1080"):
            return fields
    return None


def grab(name=None):
    """The titler's screen (the X screen's upper 1920 x 1080) as an RGB array (ffmpeg x11grab, read by
    numpy), without the pointer; kept as <name>.png under TITLER_SCREENSHOT_DIR when that is set."""
    run = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
                          "1920x1080", "-i", os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                          "rgb24", "-"],
                         check=True, timeout=GUARD, capture_output=True)
    image = numpy.frombuffer(run.stdout, numpy.uint8).reshape(1080, 1920, 3)
    if name:
        keep(image, name)
    return image


def keep(image, name):
    """A screen grabbed before kept as <name>.png under TITLER_SCREENSHOT_DIR when that is set."""
    folder = os.environ.get("TITLER_SCREENSHOT_DIR")
    if folder:
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size",
                        "1920x1080", "-i", "-", os.path.join(folder, name + ".png")],
                       input=image.tobytes(), check=True, timeout=GUARD)


def make_root():
    root = tempfile.mkdtemp(prefix="titler-root.")
    for d in ("usr/share/orvanta/translations/titler", "orvanta", "etc", "var/log", "tmp", "run/xdg"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    os.chmod(os.path.join(root, "run/xdg"), 0o700)
    for f in ("en.qm", "cn.qm"):
        shutil.copy(os.path.join(os.environ["TITLER_QM_DIR"], f),
                    os.path.join(root, "usr/share/orvanta/translations/titler", f))
    return root


class Program:
    """A program the case started (self.proc, its output read through self.lines): SIGTERM with its exit
    status, or a kill of whatever is left."""

    def terminate(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            status = self.proc.wait(GUARD)
        except subprocess.TimeoutExpired:
            # A program that does not end is shown where it stands: every thread's stack, in the case's
            # output, before the kill that the case's clean-up makes.
            if shutil.which("gdb"):
                stacks = subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-ex", "thread apply all bt"],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        timeout=120).stdout
                print("pid %d did not end within %s s of SIGTERM; its threads:\n%s" % (self.proc.pid, GUARD, stacks),
                      flush=True)
            raise
        self.proc.stdout.close()
        return status

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(GUARD)
        if not self.proc.stdout.closed:
            self.proc.stdout.close()


class Titler(Program):
    """One run of VX2Titler: its output lines, its window, its end."""

    def __init__(self, base, root, *args, env=None):
        self.base = base
        self.root = root
        # Qt's runtime folder under the root (else Qt makes one in TMPDIR).
        os.makedirs(os.path.join(root, "run/xdg"), mode=0o700, exist_ok=True)
        environment = dict(env or os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=root, QV_PREFIX="/usr",
                           QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", XDG_RUNTIME_DIR=os.path.join(root, "run/xdg"),
                           LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb", TITLER_HOST_LOG="1")
        self.proc = subprocess.Popen([PROGRAM, *args], env=environment, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        self.lines = Lines(self.proc.stdout)

    def wait_listening(self):
        wait_until(lambda: self.proc.poll() is not None or listening(self.base + 3), "titler endpoint")
        if self.proc.poll() is not None:
            raise AssertionError("VX2Titler ended early: %s" % "\n".join(self.lines.drain()[-30:]))

    def window(self):
        return wait_until(lambda: window_info(self.proc.pid), "window of the titler")

    def wait_map(self, state):
        try:
            return wait_until(
                lambda: (lambda i: i if i and i.get("Map State") == state else None)(window_info(self.proc.pid)),
                "window %s" % state)
        except AssertionError as e:
            raise AssertionError("%s; the titler's last lines:\n%s" % (e, "\n".join(self.lines.drain()[-40:])))

    def operations(self):
        path = os.path.join(self.root, "var/log/j4_ope.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()


class SubPanel:
    """The sub panel's place played by the frame peer: takes the titler's show-titler registration (92)
    and its soft-keyboard calls (95), and opens the titler through the registered callback (93).

    Its callbacks (93, 96) go on one connection to the titler, as the sub panel's own sender keeps one
    to each client: the titler hands the frames of a connection over in the order they came, while
    frames on connections of their own race each other there (the keyboard's close could then come
    before the words typed, or keypad Enter before the whole name)."""

    def __init__(self, base):
        self.base = base
        self.panel = Panel(base + 2, base + 3, IFACES)
        self.adapter = None
        self.keyboard = []
        self.sender = None

    def registration(self):
        """The show-titler registration's values (adapter, port); the keyboard's frames met on the way
        are kept in keyboard (method, values). A titler registers once it listens: a new titler process
        gets its callbacks on a new connection."""
        self.hang_up()
        shows = IFACES["IShowTitlerController"]["id"]
        while True:
            f = self.panel.next()
            if f.object_id == IFACES["ISoftKeyBoardController"]["id"]:
                self.keyboard.append((f.method, [v for _, _, v in f.items()]))
            if f.object_id == shows and f.method == method("IShowTitlerController", "registerCallBack"):
                break
        values = [v for _, _, v in f.items()]
        self.adapter = values[0]
        return values

    def call_back(self, frame):
        if self.sender is None:
            self.sender = ptcpeer.Sender(self.base + 3)
        self.sender.send(frame)

    def hang_up(self):
        if self.sender:
            self.sender.close()
        self.sender = None

    def show_titler(self):
        self.call_back(ptcpeer.make_frame(TITLER_MODULE, self.adapter,
                                          method("IShowTitlerControllerCallBack", "showTitler"),
                                          payload("IShowTitlerControllerCallBack", "showTitler"), callback=True))

    def keyboard_callback(self, name, **values):
        """A call of the soft keyboard's callback (96) on the adapter the titler's input context registered
        with the keyboard (95), as the sub panel's keyboard makes it."""
        register = method("ISoftKeyBoardController", "registerCallBack")
        adapter = [v for m, v in self.keyboard if m == register][-1][0]
        self.call_back(ptcpeer.make_frame(TITLER_MODULE, adapter, method("ISoftKeyBoardControllerCallBack", name),
                                          payload("ISoftKeyBoardControllerCallBack", name, **values), callback=True))

    def keyboard_shown(self, title=None):
        """The soft keyboard's show (95) for the field of that title (or for any field), the keyboard's
        registrations met on the way kept; its values (input mode, title, keyboard mode, ..., text, ...)."""
        keyboard = IFACES["ISoftKeyBoardController"]["id"]
        while True:
            f = self.panel.next(keyboard)
            values = [v for _, _, v in f.items()]
            self.keyboard.append((f.method, values))
            if f.method == method("ISoftKeyBoardController", "show") and title in (None, wide_text(values[1])):
                return values

    def drain_keyboard(self):
        """Takes the frames that have come so far without waiting, the keyboard's kept: a later wait for a
        show then meets only shows asked for after this."""
        keyboard = IFACES["ISoftKeyBoardController"]["id"]
        while True:
            try:
                f = self.panel.frames.get_nowait()
            except queue.Empty:
                return
            if f.object_id == keyboard:
                self.keyboard.append((f.method, [v for _, _, v in f.items()]))

    def keyboard_closed(self):
        """Waits for the keyboard's close (95 close), the keyboard's other calls kept on the way."""
        keyboard = IFACES["ISoftKeyBoardController"]["id"]
        while True:
            f = self.panel.next(keyboard)
            self.keyboard.append((f.method, [v for _, _, v in f.items()]))
            if f.method == method("ISoftKeyBoardController", "close"):
                return

    def type(self, text):
        self.keyboard_callback("sendInputString", text=text)

    def type_and_enter(self, text):
        """A validating field's typing as the keyboard does it: the typed text offered to the field, then
        on keypad Enter the whole text, replacing the field's, and the Enter key itself."""
        self.keyboard_callback("sendInputString", text=text)
        self.keyboard_callback("sendInputStringOnEnterPressing", text=text)
        self.keyboard_callback("sendKey", iType=KEY_PRESS, iKey=KEY_ENTER, iModifiers=KEYPAD)

    def close_keyboard(self):
        self.keyboard_callback("sendSoftKeyboardState", isClosed=1)

    def close(self):
        self.hang_up()
        self.panel.close()


def install_for_the_main_panel(root):
    """What the installed system keeps for the main panel under root, as the build lays it out: the
    renderer's programs and test pictures, the panels' fonts (the titles' "KDT" among them) and the main
    panel's message catalogues."""
    source, build = os.environ["ORVANTA_SOURCE"], os.environ["ORVANTA_BUILD"]
    share = os.path.join(root, "usr/share/orvanta")
    os.makedirs(os.path.join(root, "usr/lib64/orvanta"), exist_ok=True)
    os.makedirs(os.path.join(share, "translations/MainPanel"), exist_ok=True)
    os.symlink(os.path.join(source, "render/libgpucompose/shaders"), os.path.join(root, "usr/lib64/orvanta/Cg"))
    os.symlink(os.path.join(build, "render/libgpucompose/test_images"), os.path.join(share, "test_images"))
    os.symlink(os.path.join(build, "gui/fonts"), os.path.join(share, "fonts"))
    for f in ("en.qm", "cn.qm"):
        shutil.copy(os.path.join(build, "gui/mainpanel/shell/messages", f),
                    os.path.join(share, "translations/MainPanel", f))


class MainPanelProgram(Program):
    """One run of VX2MainPanel at the main panel's identity on the back-end's root (its files installed
    there first, before any GUI starts, as the fonts are read at a start) and this X server: its output
    lines, its window, its end."""

    def __init__(self, ucs):
        xdg = os.path.join(ucs.root, "run/xdg")
        os.makedirs(xdg, mode=0o700, exist_ok=True)
        environment = dict(ucs.env, LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=xdg,
                           MAINPANEL_HOST_LOG="1", LC_ALL="C", LANG="C", DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.proc = subprocess.Popen([MAINPANEL], env=environment, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        self.lines = Lines(self.proc.stdout)

    def wait_ready(self):
        """Until the window is mapped and the NEXT view shows the renderer's first picture (the start-up's
        requests are then over)."""
        try:
            wait_until(lambda: (lambda i: i and i.get("Map State") == "IsViewable")(
                window_info(self.proc.pid, "MainWindow")), "main panel window mapped", guard=120)
            self.lines.wait_for("first renderer texture", guard=120)
        except AssertionError as e:
            raise AssertionError("%s; the main panel's last lines:\n%s" % (e, "\n".join(self.lines.drain()[-40:])))
