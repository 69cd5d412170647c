"""A clip plays to air, on the system as ./run.sh starts it (runsh.py: run.sh itself on this build, in
namespaces of the test's own) with the real main panel, sub panel, media service and player worker on
the emulated card, driven by taps as the operator drives it:

- on the main panel's input list, the first row tapped and "Add Media Player" chosen from its menu: the
  media player's row comes right after it; its row tapped puts it on NEXT, TAKE puts it on PGM. Before
  anything is played the media player's input shows what the card shows then (black or a frame the
  player sent), never a camera's test picture;
- on the sub panel's Media Player tab a movie of the library (imported beforehand by a file-manager
  client at the input-method server's identity: in the test's mount namespace a stand-in that only waits
  for its stop lies over the input-method server's program) is chosen in the open dialog and Play tapped: while it plays,
  successive x11grab grabs of PGM, NEXT and the media player's row differ from each other, and each
  matches a frame of the clip (ffmpeg's own decode of the clip, compared with numpy) better than any
  other picture, at a later place of the clip than the grab before.

MAINPANEL_SCREENS keeps the grabs and the programs' output of the run."""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import cv2
import numpy as np

import ptcpeer
import runsh
import ucsfixture
from test_mainpanel_system import CAT, NEXT_BOX, PGM_BOX, grab, method, region, save_screen, test_picture, wait_until

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
GUARD = 60.0
# The main panel's places: the input list's rows (139 high, 144 apart from y 64, thumbnails 240 x 135 at
# x 55), the TAKE button.
INPUT_TAB = (369, 29)
ROW_TOP, ROW_PITCH, ROW_X = 64, 144, 300
MENU_PITCH = 64  # the input list's menu: one command every 64 lines
THUMBNAIL = (55, 66, 240, 135)
TAKE = (856 + 104, 528 + 41)
# The sub panel's window (run.sh starts it with "-down"), its page area and the Media Player tab's places
# (page coordinates); the open dialog's on the screen.
SUB = (320, 1080)
SUB_PAGE = (8, 58)
MEDIA_PLAYER_TAB = (724 + 40, 8 + 26)
OPEN = (1100 + 75, 61 + 24)
PLAY = (238 + 75, 138 + 24)
DIALOG = (407 + 10, 1127 + 10)
FIRST_MOVIE = (DIALOG[0] + 281 + 200, DIALOG[1] + 71 + 52 + 32)
OK = (DIALOG[0] + 746 + 79, DIALOG[1] + 600 + 24)
CANCEL = (DIALOG[0] + 916 + 79, DIALOG[1] + 600 + 24)
# The Media Player tab's button (window coordinates; 80 x 52) and the page's Open button, which no other
# page shows there.
TAB_FACE = (724 + 6, 8 + 6, 68, 40)
OPEN_FACE = (SUB_PAGE[0] + 1100 + 6, SUB_PAGE[1] + 61 + 6, 138, 36)
# The sub panel's operation-log line when the main panel has it show the Media Player tab's button (an
# input list with a media player): "slotButtonShow <input> 9"; 10 takes the button away again.
TAB_BUTTON_LINE = re.compile(r"\[SubMainWindow\] 200: slotButtonShow -?\d+ (9|10)$")
CLIP = "Air"
SECONDS = 10
RATE = 30000 / 1001
# Grabs while the clip plays: GRAB_RATE a second from one x11grab run, those from the clip's first picture
# on PGM until PLAY_SPAN later (the clip plays on for SECONDS from then), at least LEAST of them.
GRAB_RATE = 1.25
PLAY_SPAN = SECONDS - 2
LEAST = 4
# The clip's pictures compared at this size.
SMALL = (96, 54)
FILES = "IFileManagerController"
IME_IDENTITY = 1004


def tap(x, y, button=1):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", str(button)], check=True,
                   timeout=GUARD)


def on_sub(x, y):
    return SUB[0] + x, SUB[1] + y


def on_sub_page(x, y):
    return SUB[0] + SUB_PAGE[0] + x, SUB[1] + SUB_PAGE[1] + y


def grab_all():
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                        os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                       capture_output=True, timeout=GUARD, check=True)
    return np.frombuffer(r.stdout, np.uint8).reshape(1848, 1920, 3).astype(np.float64)


def sub_grabs(count, rate=3):
    """count grabs of the sub panel's window (RGB, int), rate a second, from one ffmpeg run (grabs of two
    runs lie as far apart as a run takes to start, a second or more on a loaded machine)."""
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-framerate", str(rate),
                        "-video_size", "1280x768", "-i", "%s+%d,%d" % (os.environ["DISPLAY"], SUB[0], SUB[1]),
                        "-frames:v", str(count), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                       capture_output=True, timeout=GUARD, check=True)
    return np.frombuffer(r.stdout, np.uint8).reshape(count, 768, 1280, 3).astype(int)


class GrabRun:
    """One ffmpeg x11grab run of the 1920 x 1080 main panel screen, `rate` grabs a second, read as they come:
    next() gives each grab (RGB, uint8) and the wall-clock time (time.time()) x11grab took it at, its frame's
    time stamp read from ffmpeg's showinfo. The grabs of one run lie 1/rate apart whatever the load; grabs
    of separate runs lie as far apart as a run takes to start, a second or more on a busy machine. Frames
    are passed through as taken (none doubled or dropped to keep the rate)."""

    SIZE = 1920 * 1080 * 3
    STAMP = re.compile(r"showinfo.* n:\s*(\d+) pts:\s*(\d+) ")

    def __init__(self, rate):
        self.proc = subprocess.Popen(
            ["ffmpeg", "-hide_banner", "-nostats", "-loglevel", "info", "-f", "x11grab", "-draw_mouse", "0",
             "-framerate", str(rate), "-video_size", "1920x1080", "-i", os.environ["DISPLAY"] + "+0,0", "-copyts",
             "-vf", "showinfo", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.cond = threading.Condition()
        self.stamps = {}
        self.errors = []
        self.count = 0
        self.reader = threading.Thread(target=self._read_errors, daemon=True)
        self.reader.start()

    def _read_errors(self):
        for raw in self.proc.stderr:
            line = raw.decode(errors="replace")
            m = self.STAMP.search(line)
            with self.cond:
                if m:
                    # x11grab stamps its frames with the wall clock, in microseconds.
                    self.stamps[int(m.group(1))] = int(m.group(2)) / 1e6
                else:
                    self.errors = (self.errors + [line.rstrip()])[-10:]
                self.cond.notify_all()

    def _said(self):
        with self.cond:
            return "; ".join(self.errors)

    def next(self, guard=GUARD):
        """The run's next grab and its time, within guard seconds."""
        end = time.monotonic() + guard
        data = bytearray()
        fd = self.proc.stdout.fileno()
        while len(data) < self.SIZE:
            left = end - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise AssertionError("x11grab gave no grab %d within %s s: %s" % (self.count, guard, self._said()))
            chunk = os.read(fd, self.SIZE - len(data))
            if not chunk:
                raise AssertionError("x11grab ended before grab %d: %s" % (self.count, self._said()))
            data += chunk
        n = self.count
        self.count += 1
        with self.cond:
            if not self.cond.wait_for(lambda: n in self.stamps, max(1.0, end - time.monotonic())):
                raise AssertionError("no time for grab %d in ffmpeg's output: %s" % (n, "; ".join(self.errors)))
            taken = self.stamps[n]
        return np.frombuffer(bytes(data), np.uint8).reshape(1080, 1920, 3), taken

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        try:
            self.proc.wait(GUARD)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(GUARD)
        self.reader.join(GUARD)
        self.proc.stdout.close()
        self.proc.stderr.close()


class FirstSeen:
    """When (time.time()) a condition was first seen true, asked every 50 ms from start until stop()."""

    def __init__(self, cond):
        self.cond, self.at, self.done = cond, None, threading.Event()
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        while self.at is None and not self.done.wait(0.05):
            if self.cond():
                self.at = time.time()

    def stop(self):
        self.done.set()
        self.thread.join(GUARD)
        return self.at


def small(picture):
    """A picture at the comparison size (area averaging)."""
    return cv2.resize(picture, SMALL, interpolation=cv2.INTER_AREA).astype(np.float64)


def difference(a, b):
    return float(np.abs(a - b).mean())


def row_box(n):
    return (THUMBNAIL[0], THUMBNAIL[1] + n * ROW_PITCH, THUMBNAIL[2], THUMBNAIL[3])


def picture_boxes():
    """Where the media player's picture shows once it is on both monitors: PGM, NEXT and its row."""
    return {"PGM": PGM_BOX, "NEXT": NEXT_BOX, "row": row_box(1)}


def inner(box):
    """A box without its outer 4 % on each side (the monitors' frames and the rows' edges are not the
    picture); the clip's frames are cut the same way (CROP)."""
    x, y, w, h = box
    dx, dy = w // 25, h // 25
    return x + dx, y + dy, w - 2 * dx, h - 2 * dy


CROP = "crop=iw*23/25:ih*23/25"


class PlayerOnAir:
    """The run of a case that plays a clip on the media player's input: run.sh with a clip of `seconds`
    made by ffmpeg (H.264 and AAC) and imported by a file-manager client, the media player added to the
    input list, and the open dialog on the sub panel. Cases mix it into a TestCase; `prefix` names their
    kept files."""

    clip_name = CLIP
    seconds = SECONDS
    prefix = "air_"
    # The encoder's key frames of the clip: one every three frames.
    key_frames = ["-g", "3"]

    @classmethod
    def setUpClass(cls):
        runsh.enter()
        cls.folder = tempfile.mkdtemp(prefix="runsh.")
        cls.system = runsh.RunSh(SOURCE, BUILD, cls.folder)
        cls.clip = os.path.join(cls.folder, cls.clip_name + ".mp4")
        try:
            cls.make_clip()
            # The input-method server's identity is the file-manager client's: run.sh starts a stand-in
            # in the server's place that binds nothing.
            cls.system.stand_in("imeserver/imeserver", cls.folder)
            cls.files_panel = ucsfixture.Panel(IME_IDENTITY, 1000, CAT)
            cls.system.start(**cls.start_environment())
            wait_until(lambda: "NEXT painted its first renderer texture" in cls.system.log("VX2MainPanel"),
                       "the NEXT view's first picture", guard=180)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def start_environment(cls):
        """What a case adds to run.sh's environment."""
        return {}

    @classmethod
    def tearDownClass(cls):
        cls.system.keep_logs(cls.prefix)
        cls.system.stop()
        if getattr(cls, "files_panel", None):
            cls.files_panel.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def make_clip(cls):
        """A clip whose whole picture moves on: the test picture with its hue turning (300 degrees over the
        clip, so no two places of it share a hue) and its pattern moving; and ffmpeg's own decode of every
        frame at the comparison size, the independent reader."""
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "testsrc2=size=1920x1080:rate=30000/1001,hue=h=t*30", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000", "-t", str(cls.seconds), "-c:v", "libx264",
                        "-preset", "ultrafast"] + cls.key_frames + ["-pix_fmt", "yuv420p", "-c:a", "aac", "-ac",
                        "2", cls.clip], check=True, timeout=GUARD)
        r = subprocess.run(["ffmpeg", "-v", "error", "-i", cls.clip, "-vf", CROP + ",scale=%d:%d:flags=area" % SMALL,
                            "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True, check=True,
                           timeout=GUARD)
        cls.frames = np.frombuffer(r.stdout, np.uint8).reshape(-1, SMALL[1], SMALL[0], 3).astype(np.float64)

    def shot(self, screen, name):
        save_screen(screen, self.prefix + "%s.png" % name)

    def import_clip(self):
        """importMovies of the clip from the removable-device folder by the file-manager client; returns
        once the library holds it (its import notice names the ".j4m" file)."""
        usb = os.path.join(self.system.root, "media/usb")
        os.makedirs(usb, exist_ok=True)
        source = os.path.join(usb, self.clip_name + ".mp4")
        shutil.copy(self.clip, source)
        panel = self.files_panel
        cid = panel.register(FILES, adapter=7)
        panel.register_notify(FILES, cid, adapter=9)
        block = ptcpeer.pack("wstring", source) + ptcpeer.pack("bool", False)
        panel.call(CAT[FILES]["id"], method(FILES, "importMovies"),
                   ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", len(block)) +
                   ptcpeer.pack_raw(block) + ptcpeer.pack("int", 1) + ptcpeer.pack("int32", 1))
        end = time.monotonic() + 120
        while time.monotonic() < end:
            try:
                f = panel.frames.get(timeout=0.5)
            except Exception:  # noqa: BLE001 - queue.Empty
                continue
            if b".j4m" in f.payload:
                return
        self.fail("no import notice for the clip")

    def settled(self, box, what):
        last = [region(grab(), box)]

        def same():
            now = region(grab(), box)
            ok = bool((now == last[0]).all())
            last[0] = now
            return ok

        wait_until(same, "settled " + what)
        return last[0]

    def open_tab(self):
        """The Media Player tab opened by a tap, as an operator opens it: once the sub panel has logged
        that it shows the tab's button, the button tapped (the main panel asks for the button when its
        input list gains the media player; the sub panel takes that request on a receiver thread, and a
        tap its GUI thread takes first finds no button there); returns the sub panel's window once the
        button shows selected, the page's Open button stands where the page before showed something else,
        and two grabs a third of a second apart agree (the page has drawn)."""
        def button_lines():
            return [line for line in self.system.operations() if TAB_BUTTON_LINE.search(line)]

        wait_until(lambda: button_lines()[-1:] and button_lines()[-1].endswith(" 9"),
                   "the sub panel's line 'slotButtonShow <input> 9' (the Media Player tab's button shown)",
                   seen=lambda: "its last slotButtonShow 9/10 lines %s" % button_lines()[-3:])
        before = sub_grabs(1)[0]
        tap(*on_sub(*MEDIA_PLAYER_TAB))
        seen = {}

        def opened():
            first, second = sub_grabs(2)
            seen["tab"], seen["open"] = (float(np.abs(region(second, box) - region(before, box)).mean())
                                         for box in (TAB_FACE, OPEN_FACE))
            seen["unsettled"] = int((first != second).any(axis=2).sum())
            return (second,) if seen["tab"] > 10 and seen["open"] > 10 and not seen["unsettled"] else None

        window, = wait_until(opened, "the Media Player page after its tab's tap: the tab selected, the Open "
                            "button shown, the window settled", seen=lambda: "the tab's face off its face before by "
                            "%(tab)s, the Open button's place by %(open)s (both want above 10), %(unsettled)s "
                            "pixels differing between two grabs" % seen if seen else "no grab")
        self.shot(window.astype(np.float64), "media_player_tab")
        return window

    def add_media_player(self):
        """The first row tapped, then held until its menu shows, "Add Media Player" chosen: the media
        player's row comes second."""
        tap(*INPUT_TAB)
        time.sleep(0.5)
        first = (ROW_X, ROW_TOP + ROW_PITCH // 2)
        tap(*first)
        time.sleep(1.0)
        before = grab()
        menu_box = (first[0] + 40, first[1], 250, 3 * MENU_PITCH)
        subprocess.run(["xdotool", "mousemove", str(first[0]), str(first[1]), "mousedown", "1"], check=True,
                       timeout=GUARD)
        try:
            menu, = wait_until(lambda: (lambda g: (g,) if difference(region(g, menu_box),
                                                                     region(before, menu_box)) > 10 else None)(grab()),
                               "the input list's menu")
        finally:
            subprocess.run(["xdotool", "mouseup", "1"], check=True, timeout=GUARD)
        self.shot(menu, "menu")
        # The menu stands right of the pointer, its first command level with it, one command per 64 lines.
        # The second row's label (its picture may well be the same as the row before's).
        label = (ROW_X - 60, ROW_TOP + ROW_PITCH + 5, 250, 60)
        row = region(grab(), label)
        tap(first[0] + 150, first[1] + 2 * MENU_PITCH)
        added, = wait_until(lambda: (lambda g: (g,) if difference(region(g, label), row) > 5 else None)(grab()),
                            "the media player's row")
        self.shot(added, "added")

    def on_pgm_and_next(self):
        """The media player's row (the second) tapped: on NEXT; TAKE: on PGM; its row again, where NEXT
        then shows something else: on NEXT too."""
        mp_row = (ROW_X, ROW_TOP + ROW_PITCH + ROW_PITCH // 2)

        def monitor(box):
            return small(region(grab(), inner(box)))

        # (The first tap on the row the list has just added may only focus it: tapped again then.)
        next_before = monitor(NEXT_BOX)
        for attempt in range(3):
            tap(*mp_row)
            try:
                wait_until(lambda: difference(monitor(NEXT_BOX), next_before) > 10, "the media player on NEXT",
                           guard=5 if attempt < 2 else GUARD)
                break
            except AssertionError:
                if attempt == 2:
                    raise
        time.sleep(1.0)
        on_next = monitor(NEXT_BOX)
        tap(*TAKE)
        wait_until(lambda: difference(monitor(PGM_BOX), on_next) < 5, "the media player on PGM")
        time.sleep(1.5)
        if difference(monitor(NEXT_BOX), monitor(PGM_BOX)) > 5:
            tap(*mp_row)
        wait_until(lambda: difference(monitor(NEXT_BOX), monitor(PGM_BOX)) < 5, "the media player on NEXT again")

    def wait_play_enabled(self):
        """Until the Media Player page's Play button is enabled: its icon's triangle dark over the button
        (disabled it is grey)."""
        def play_enabled():
            icon = region(grab_all(), (on_sub_page(*PLAY)[0] - 16, on_sub_page(*PLAY)[1] - 16, 32, 32))
            return int((icon.max(axis=2) < 80).sum()) >= 40

        wait_until(play_enabled, "the play button enabled", guard=60)

    def choose_in_dialog(self):
        """Open tapped, the movie's row tapped, OK tapped once it is enabled; while the library's list does
        not yet hold the clip, the dialog is cancelled and opened again."""
        def ok_face():
            return grab_all()[OK[1] - 10:OK[1] + 10, OK[0] - 60:OK[0] + 60]

        def dialog_face():
            return grab_all()[DIALOG[1] + 20:DIALOG[1] + 40, DIALOG[0] + 20:DIALOG[0] + 200]

        for _ in range(10):
            closed = dialog_face()
            tap(*on_sub_page(*OPEN))
            wait_until(lambda: np.abs(dialog_face() - closed).sum() > 2000, "the open dialog")
            disabled = ok_face()
            tap(*FIRST_MOVIE)
            try:
                wait_until(lambda: np.abs(ok_face() - disabled).sum() > 2000, "OK enabled", guard=5)
            except AssertionError:
                tap(*CANCEL)
                wait_until(lambda: np.abs(dialog_face() - closed).sum() < 2000, "the dialog closed")
                continue
            save_screen(grab_all(), self.prefix + "dialog.png")
            tap(*OK)
            return
        self.fail("the movie never showed in the open dialog")


class AClipPlaysToAir(PlayerOnAir, unittest.TestCase):
    def player_plays(self):
        return re.findall(r"^MediaPlayerController::play$", self.system.output("VX2MediaService"), re.M)

    @staticmethod
    def since(at, tapped):
        return "never" if at is None else "%.2f s after the Play tap" % (at - tapped)

    def test_a_clip_plays_to_air(self):
        # What the case asks of its clip: LEAST grabs at GRAB_RATE inside PLAY_SPAN, which the clip outlasts
        # by a grab's interval at least (the clip's first picture on PGM is seen up to one interval late).
        self.assertLessEqual(PLAY_SPAN + 1 / GRAB_RATE, SECONDS, "a clip of %s s is too short for the grabs" % SECONDS)
        self.assertGreaterEqual(int(PLAY_SPAN * GRAB_RATE), LEAST + 1, "%s s at %s grabs a second hold too few grabs"
                                % (PLAY_SPAN, GRAB_RATE))
        self.import_clip()
        self.add_media_player()
        self.on_pgm_and_next()
        idle = grab()
        self.shot(idle, "taken")
        # Nothing plays yet: the media player's input is not a camera's test picture (the card shows black
        # before the player sends, or a frame it sent).
        for name, box in picture_boxes().items():
            got = small(region(idle, inner(box)))
            still = small(test_picture(2, (inner(box)[2], inner(box)[3])))
            self.assertGreater(difference(got, still), 25.0, "%s shows input 2's test picture" % name)

        # The sub panel's Media Player tab: the clip chosen in the open dialog, then Play.
        self.open_tab()
        self.choose_in_dialog()

        self.wait_play_enabled()

        # Successive grabs once it plays, all of one x11grab run at a fixed rate, started before the Play
        # tap (its grabs then lie 1/GRAB_RATE apart whatever the load, and none waits for a run to start):
        # the clip's first picture on PGM is the first grab whose PGM has left the picture it showed
        # before; the grabs after it until PLAY_SPAN later are taken while the clip plays. Each picture is
        # a frame of the clip, a later one each time, and two grabs in a row differ.
        idle_pgm = small(region(idle, inner(PGM_BOX)))
        asked = len(self.player_plays())
        run = GrabRun(GRAB_RATE)
        played = None
        try:
            run.next()  # x11grab has started
            tap(*on_sub_page(*PLAY))
            tapped = time.time()
            played = FirstSeen(lambda: len(self.player_plays()) > asked)
            waited, first, shots = [], None, []
            while True:
                g, taken = run.next()
                if taken < tapped:
                    continue
                if first is None:
                    off = difference(small(region(g, inner(PGM_BOX)).astype(np.float64)), idle_pgm)
                    waited.append("+%.2f s: %.1f" % (taken - tapped, off))
                    if off > 10:
                        first = taken
                        self.shot(g, "playing_first")
                    elif taken - tapped > 30:
                        self.shot(g, "not_playing")
                        self.fail("the clip on PGM within 30 s of the Play tap: PGM's picture off the one before "
                                  "by (want above 10) %s; the media service's player asked to play: %s" %
                                  (waited[-40:], self.since(played.stop(), tapped)))
                    continue
                if taken > first + PLAY_SPAN:
                    break
                shots.append((g, taken))
        finally:
            run.close()
            if played:
                played.stop()
        print("the media service's player asked to play %s, the clip's first picture on PGM %.2f s after the Play "
              "tap (PGM off its picture before by %s)" % (self.since(played.at, tapped), first - tapped, waited),
              file=sys.stderr)
        seen = {name: [] for name in picture_boxes()}
        for i, (g, _) in enumerate(shots):
            self.shot(g, "playing_%d" % i)
            for name, box in picture_boxes().items():
                got = small(region(g, inner(box)).astype(np.float64))
                diffs = np.array([difference(got, f) for f in self.frames])
                seen[name].append((int(diffs.argmin()), float(diffs.min()), float(np.median(diffs)), got))
        times = ["+%.2f" % (t - first) for _, t in shots]
        self.assertGreaterEqual(len(shots), LEAST, "grabs while the clip plays: %d in the %s s after its first "
                                "picture on PGM (%.2f s after the Play tap), at %s s, PGM showing the clip's "
                                "frames %s" % (len(shots), PLAY_SPAN, first - tapped, times,
                                               [b for b, _, _, _ in seen["PGM"]]))
        for name, found in seen.items():
            best = [b for b, _, _, _ in found]
            fits = ["%.1f/%.1f" % (d, m) for _, d, m, _ in found]
            print("%s: the clip's frames %s at %s s, off by (best/median) %s" % (name, best, times, fits),
                  file=sys.stderr)
            # Each grab is a place of the clip: far closer to one of its frames than to most of them ...
            for _, d, m, _ in found:
                self.assertLess(d, m / 3, "%s: grabs at %s s fit the clip's frames %s by %s" % (name, times, best,
                                                                                             fits))
            # ... a later place each time, and two grabs in a row are never the same picture.
            self.assertEqual(best, sorted(best), "%s: the clip's frames %s at %s s" % (name, best, times))
            self.assertGreater(best[-1] - best[0], RATE, "%s: the clip's frames %s at %s s" % (name, best, times))
            for i, ((_, _, _, a), (_, _, _, b)) in enumerate(zip(found, found[1:])):
                self.assertGreater(difference(a, b), 2.0, "%s: grabs %d and %d (at %s and %s s; the clip's frames "
                                   "%s) alike" % (name, i, i + 1, times[i], times[i + 1], best))


if __name__ == "__main__":
    unittest.main()
