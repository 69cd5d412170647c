"""The show of a soak run, on the programs as ./run.sh starts them (runsh.py: run.sh itself on this build,
in network and mount namespaces of this process's own), driven as an operator drives a show:

- every 5 s an action, in turn: an input tapped on the main panel's input list then CUT, another input
  then TAKE, a scene tapped on the scene list then TAKE, the logo layer's option row tapped (on, then off
  the next time round); each must be answered (the back-end stores the new NEXT, a take ends with the
  panel's take-stop notice, the logo's display flag is stored), within ANSWER seconds;
- a 75 s recording every 90 s (the back-end's recording controller, as the sub panel's REC button asks);
- three 58 s streams to a local nginx with the RTMP module (with the streaming service's own recording of
  each), then one to the end;
- the first finished recording played in the media player three times, each to its end;
- every program's RSS, open descriptors and threads read from /proc every 15 s.

The sub panel's requests (recording, streaming, the media player) come from a client at the input-method
server's identity, the one a panel process of the box may register from that no other program needs in
the show: run.sh finds no input-method server in this run's mount namespace and starts none.

At the end: the lines stopped; every clip's thumbnail beside it (a 240 x 135 picture, as OpenCV reads
it); the power-off asked on the platform double and confirmed on the main panel; every clip and every stream nginx recorded read whole by ffmpeg; the sound and picture marks of
the card's test data (a white picture with a tone burst each loop) in the last stream and its clip, as
the viewer meets them; a least-squares slope of each program's anonymous RSS (its own allocations; the
pages of its libraries and fonts come and go with the machine's memory) sampled at the same moment of
each 90 s cycle over the last two thirds of the run, and a table. The run fails when any program ends or restarts before the
power-off, when an action goes unanswered, when a program's descriptors or threads grow from cycle to
cycle, when a slope exceeds SOAK_SLOPE_MB_H (150 MB an hour: 5 % of the machine's memory over an
8-hour show), when a clip has no thumbnail, when the marks are more than a frame apart, or when the power-off does not end the run.

SOAK_MAINPANEL names another VX2MainPanel to run (a sanitizer build's); SOAK_KEEP a folder that keeps
the clips, the streams, the programs' output, the system log and the grabs of a failure."""

import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import numpy

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
MINUTES = float(os.environ.get("SOAK_MINUTES", "5"))
SLOPE_BOUND = float(os.environ.get("SOAK_SLOPE_MB_H", "150"))
KEEP = os.environ.get("SOAK_KEEP")

import ptcpeer  # noqa: E402
import runsh  # noqa: E402
import seeder  # noqa: E402
import ucsfixture  # noqa: E402
from test_mainpanel_show import (INPUT_TAB, LIST_TOP, LOGO_LIST, LOGO_RETURN, OPTION_LIST, ROW_HEIGHT,  # noqa: E402
                                      ROW_PITCH, ROW_X, TAKE, option_opener)
from test_mainpanel_system import CAT, grab, windows  # noqa: E402

FRAME_MS = 1001 / 30.0
# A sound mark is found to one sample: a mark a whole frame off reads as 1602 samples, 33.375 ms.
SAMPLE_MS = 1000 / 48000.0
STEP = 5  # seconds between actions
CYCLE = 90  # a recording every cycle
SAMPLE = 15  # seconds between samples of /proc
ANSWER = 30.0  # the bound on an answer: holds at a load of 60
CUT = (760 + 42, 562 + 24)
SCENE_TAB = (8 + 119, 3 + 26)
# The schedule inside each cycle (s): the recording, the stream of the first three cycles.
REC_START, REC_LENGTH = 5, 75
STREAM_START, STREAM_LENGTH, STREAMS = 10, 58, 3
BACK_END, OWN = 1000, 1004
SC, RC, MPC, NV = "IStreamingController", "IRecordingController", "IMediaPlayController", "INextVideoController"
# Our adapters: callback and notify per interface.
ADAPTERS = {SC: (21, 22), RC: (23, 24), MPC: (25, 26), NV: (27, 28), "IFileManagerController": (29, 30),
            "IRemoteDeviceController": (31, 32)}
VOD_STOPPED, LIVE_STARTED, LIVE_STOPPED, VOD_STARTED = 0x20001023, 0x20000001, 0x20000002, 0x20000003
# Notices of the streaming service that leave a line running.
VOD_WARNINGS = {0x40002009}
# The programs run.sh starts; each is sampled and must run until the power-off.
PROGRAMS = ("sysdaemons", "PlayerHostServer", "VX2MediaService", "VX2RecordingService", "VX2StreamingService",
            "UnitControlService", "VX2MainPanel", "VX2SubPanel", "VX2Titler", "Xvfb")
RESERVE_MB = 200
ALLOWANCE_MB_PER_MINUTE = int(os.environ.get("SOAK_ALLOWANCE_MB", "60"))
# What a program's output holds after a fault (a sanitizer's report, a crash's trace, glibc's message).
FAULT_SIGNS = ("ERROR: AddressSanitizer", "WARNING: ThreadSanitizer", "runtime error:", "BACKTRACE",
               "terminate called", "*** Error in", "malloc(): ", "free(): ", "double free", "corrupted")
# Growth from cycle to cycle beyond what a cycle's own ups and downs give.
FD_SLACK, THREAD_SLACK = 4, 4


def log(text):
    print("soak %7.1f s: %s" % (time.monotonic() - STARTED, text), flush=True)


STARTED = time.monotonic()


def method(interface, name):
    return CAT[interface]["methods"][name]["id"]


def tap(x, y):
    # A finger stays on the glass a moment: the panels take a press and a release apart.
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "mousedown", "1"], check=True, timeout=60)
    time.sleep(0.15)
    subprocess.run(["xdotool", "mouseup", "1", "mousemove", "1919", "1847"], check=True, timeout=60)


def hold(x, y, seconds=1.5):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "mousedown", "1"], check=True, timeout=60)
    time.sleep(seconds)
    subprocess.run(["xdotool", "mouseup", "1"], check=True, timeout=60)


def wait_until(cond, what, guard=ANSWER):
    end = time.monotonic() + guard
    while True:
        got = cond()
        if got:
            return got
        if time.monotonic() > end:
            raise Unanswered(what)
        time.sleep(0.05)


class Unanswered(Exception):
    pass


class Peer:
    """A panel's client at an identity of the box: registers at the back-end's services and keeps every
    frame it is sent, in order."""

    def __init__(self, port):
        self.panel = ucsfixture.Panel(port, BACK_END, CAT)
        self.port = port
        self.seen = []
        self.cond = threading.Condition()
        threading.Thread(target=self._pump, daemon=True).start()
        self.clients = {}
        self.sending = threading.Lock()

    def _pump(self):
        while True:
            f = self.panel.frames.get()
            with self.cond:
                self.seen.append(f)
                self.cond.notify_all()

    def count(self):
        with self.cond:
            return len(self.seen)

    def wait(self, adapter, interface, name, after=0, guard=ANSWER):
        want = method(interface, name)
        with self.cond:
            found = self.cond.wait_for(lambda: next((f for f in self.seen[after:]
                                                     if (f.object_id, f.method) == (adapter, want)), None), guard)
        if not found:
            raise Unanswered("%s from the back-end" % name)
        return next(f for f in self.seen[after:] if (f.object_id, f.method) == (adapter, want))

    def frames_of(self, adapter, interface, name, after=0):
        want = method(interface, name)
        with self.cond:
            return [f for f in self.seen[after:] if (f.object_id, f.method) == (adapter, want)]

    def call(self, interface, name, *values):
        items = CAT[interface]["methods"][name]["items"]
        payload = b"".join(ptcpeer.pack(word, v) for (_, word), v in zip(items, values))
        # The show's threads share the connection: one frame at a time.
        with self.sending:
            self.panel.call(CAT[interface]["id"], method(interface, name), payload)

    def register(self, interface):
        cb, notify = ADAPTERS[interface]
        service = CAT[interface]
        callback = next(e for e in CAT.values() if e["role"] == "callback" and e["id"] == service["id"] + 1)
        after = self.count()
        self.call(interface, next(n for n, m in service["methods"].items() if m["kind"] == "register_callback"),
                  cb, self.port)
        f = self.wait(cb, interface + "CallBack", callback["client_id_method"], after)
        cid = f.items()[0][2]
        self.call(interface, next(n for n, m in service["methods"].items() if m["kind"] == "register_notify"),
                  notify, self.port, cid)
        self.clients[interface] = cid
        return cid

    def notice(self, interface, name, after):
        return self.wait(ADAPTERS[interface][1], interface + "Notify", name, after).items()[0][2] & 0xFFFFFFFF

    def close(self):
        self.panel.close()


# ---- the card's test data with marks ---------------------------------------------------------------

# A mark each loop (30 frames, 1.001 s, 48,048 samples, so the marks of picture and sound meet at every
# loop): a white picture among black ones and, with its first samples, a 1 kHz burst in silence.
MARK_W, MARK_H, MARK_FRAMES, MARK_SAMPLES, BURST = 960, 540, 30, 48048, 800
# The sound mark: a 1 kHz burst starting at phase 0; its onset is found where the sound first passes
# LOUD. The burst passes it only at its third sample (16000 sin(2 pi 2/48) = 4141), so an onset read so
# lies that many samples after the burst's start, which the offsets take back.
TONE_AMPLITUDE, TONE_HZ, LOUD = 16000, 1000, 4000


def tone_samples(count):
    return TONE_AMPLITUDE * numpy.sin(2 * numpy.pi * TONE_HZ * numpy.arange(count) / 48000)


ONSET_LAG = int(numpy.argmax(tone_samples(BURST).astype("<i2") > LOUD))


def marked_test_data(folder):
    video, audio = os.path.join(folder, "VideoData.yuv"), os.path.join(folder, "AudioData.pcm")
    with open(video, "wb") as f:
        for n in range(MARK_FRAMES):
            f.write(bytes((128, 235 if n == 0 else 16)) * (MARK_W * MARK_H))
    tone = numpy.where(numpy.arange(MARK_SAMPLES) < BURST, tone_samples(MARK_SAMPLES), 0).astype("<i2")
    numpy.repeat(tone, 2).tofile(audio)
    return video, audio


def run(*args):
    return subprocess.run(args, capture_output=True, check=True, timeout=1800).stdout


def times(out):
    fields = (line.split(b",")[0] for line in out.splitlines())
    return [float(v) for v in fields if v and v != b"N/A"]


def mark_offsets(path):
    """Sound mark minus picture mark (ms) for each mark in path, in order, decoded with ffmpeg."""
    pts = times(run("ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                    "frame=best_effort_timestamp_time", "-of", "csv=p=0", path))
    luma = numpy.frombuffer(run("ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough",
                                "-vf", "scale=16:9,format=gray", "-f", "rawvideo", "-"), numpy.uint8)
    luma = luma.reshape(-1, 144).mean(axis=1)[:len(pts)]
    bright = luma > 128
    flashes = [pts[i] for i in range(len(luma)) if bright[i] and (i == 0 or not bright[i - 1])]
    first = times(run("ffprobe", "-v", "error", "-select_streams", "a:0", "-read_intervals", "%+#8",
                      "-show_entries", "frame=best_effort_timestamp_time", "-of", "csv=p=0", path))
    pcm = numpy.frombuffer(run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-f", "s16le",
                               "-"), "<i2")
    loud = numpy.flatnonzero(numpy.abs(pcm.astype(numpy.int32)) > LOUD)
    onsets = float(first[0]) + (loud[numpy.diff(numpy.r_[-10 ** 9, loud]) > 4000] - ONSET_LAG) / 48000.0
    out = []
    for t in flashes:
        if len(onsets):
            near = onsets[numpy.argmin(numpy.abs(onsets - t))]
            if abs(near - t) < 0.5:
                out.append((near - t) * 1000)
    return out


def ends(path):
    """First and last instants (ms) of the sound and of the pictures, from every packet ffprobe reads."""
    r = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "packet=codec_type,pts_time,duration_time",
                        "-of", "json", path], capture_output=True, text=True, timeout=1800)
    if r.returncode != 0:
        raise AssertionError("ffprobe cannot read %s: %s" % (path, r.stderr))
    spans = {}
    for p in json.loads(r.stdout).get("packets", []):
        if "pts_time" not in p:
            continue
        t = float(p["pts_time"]) * 1000
        d = float(p.get("duration_time", 0) or 0) * 1000
        first, last = spans.get(p["codec_type"], (t, t + d))
        spans[p["codec_type"]] = (min(first, t), max(last, t + d))
    return spans


def offsets(path):
    """Sound minus pictures (ms) at the first and at the last instant, and the seconds of pictures."""
    s = ends(path)
    if "audio" not in s or "video" not in s:
        raise AssertionError("%s lacks sound or pictures: %s" % (path, sorted(s)))
    return s["audio"][0] - s["video"][0], s["audio"][1] - s["video"][1], (s["video"][1] - s["video"][0]) / 1000


def free_mb(path):
    """Free space (MB) of the file system holding path."""
    st = os.statvfs(path)
    return st.f_bfree * st.f_frsize // (1 << 20)


def reads_whole(path):
    """ffmpeg decodes every stream of the file to its end without an error."""
    r = subprocess.run(["ffmpeg", "-v", "error", "-xerror", "-i", path, "-map", "0", "-f", "null", "-"],
                       capture_output=True, text=True, timeout=1800)
    return r.returncode == 0 and not r.stderr.strip(), r.stderr.strip()[-300:]


# ---- /proc -------------------------------------------------------------------------------------------

def status_fields(pid):
    out = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            out[key] = value.strip()
    return out


def start_time(pid):
    with open("/proc/%d/stat" % pid) as f:
        return int(f.read().rsplit(")", 1)[1].split()[19])


def sample(pid):
    """(RSS MB, anonymous RSS MB, open descriptors, threads) of a process, None once it is gone. The
    anonymous part is what a program's own allocations hold: the rest, pages of its libraries and fonts,
    the kernel takes back and reads in again as the machine's memory runs short."""
    try:
        s = status_fields(pid)
        fds = len(os.listdir("/proc/%d/fd" % pid))
    except OSError:
        return None
    if s.get("State", "").startswith("Z"):
        return None
    return (int(s["VmRSS"].split()[0]) / 1024.0, int(s["RssAnon"].split()[0]) / 1024.0, fds,
            int(s["Threads"]))


def x_screen(run_pid):
    """The run's X screen: the Xvfb that run.sh started (it says no pid for it), a descendant of run.sh's
    process (the run goes in a session of its own, run.sh's child)."""
    parent_of, xvfb = {}, []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)
            parent_of[int(entry)] = int(fields[1].split()[1])
            if fields[0].split("(", 1)[1] == "Xvfb":
                xvfb.append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    for pid in xvfb:
        up = parent_of.get(pid)
        while up and up != run_pid:
            up = parent_of.get(up)
        if up == run_pid:
            return pid
    raise AssertionError("no X screen of the run")


def slope_mb_h(points):
    """The least-squares slope (MB an hour) of (seconds, MB) points."""
    if len(points) < 2:
        return 0.0
    t = numpy.array([p[0] for p in points]) / 3600.0
    m = numpy.array([p[1] for p in points])
    return float(numpy.polyfit(t, m, 1)[0])


def cycle_growth(samples, field, seconds):
    """Per cycle after the first, the lowest value of the field (the cycle's quietest moment), in two
    groups: the cycles of the short streams and those of the last stream, which runs through them. For
    each group, how much its last value exceeds its first and whether it rose at every cycle (one more
    per cycle: a leak)."""
    groups = ([], [])
    for k in range(1, int(seconds // CYCLE)):
        values = [s[field] for t, s in samples if k * CYCLE <= t < (k + 1) * CYCLE]
        if values:
            groups[k > STREAMS].append(min(values))
    growth, rising = 0, False
    for lows in groups:
        if len(lows) >= 2:
            growth = max(growth, lows[-1] - lows[0])
            rising = rising or (len(lows) >= 3 and all(b > a for a, b in zip(lows, lows[1:])))
    return groups[0] + groups[1], growth, rising


# ---- the show ------------------------------------------------------------------------------------------

class Show:
    def __init__(self, system, peer, root):
        self.system, self.peer, self.root = system, peer, root
        self.failures = []
        self.actions = []  # (time, what, answered, seconds)
        self.lock = threading.Lock()
        self.logo_on = None

    # Where the back-end keeps what NEXT holds.
    def next_file(self):
        found = glob.glob(os.path.join(self.root, "orvanta", "**", "NextB.xml"), recursive=True)
        return found[0] if found else None

    def next_bytes(self):
        path = self.next_file()
        try:
            with open(path, "rb") as f:
                return f.read()
        except (OSError, TypeError):
            return b""

    def next_field(self, element):
        m = re.search(rb"<%s>([^<]*)</%s>" % (element.encode(), element.encode()), self.next_bytes())
        return m.group(1).decode() if m else None

    def takes(self):
        return len(self.peer.frames_of(ADAPTERS[NV][1], NV + "Notify", "takeStopNotify"))

    def act(self, what, do):
        """Runs an action of the show; an action not answered in time is a failure of the run."""
        began = time.monotonic()
        try:
            do()
            ok = True
        except (Unanswered, subprocess.SubprocessError, OSError) as e:
            # (A tap or a grab that fails: the X screen has gone with the run.)
            ok = False
            self.fail("unanswered at %.0f s: %s (%s)" % (began - self.t0, what, e))
            self.keep_screen("unanswered-%.0f" % (began - self.t0))
        with self.lock:
            self.actions.append((began - self.t0, what, ok, time.monotonic() - began))
        return ok

    def fail(self, text):
        log("FAILURE: " + text)
        with self.lock:
            self.failures.append(text)

    def keep_screen(self, name):
        if not KEEP:
            return
        try:
            import cv2
            cv2.imwrite(os.path.join(KEEP, name + ".png"), grab()[:, :, ::-1].astype(numpy.uint8))
        except Exception as e:  # noqa: BLE001 - a grab is for the reader only
            log("no grab: %s" % e)

    def select_row(self, tab, row, what):
        before = self.next_bytes()
        tap(*tab)
        time.sleep(0.3)
        tap(ROW_X, LIST_TOP + row * ROW_PITCH + ROW_HEIGHT // 2)
        wait_until(lambda: self.next_bytes() != before, "NEXT stored after %s" % what)

    def take_with(self, button, what):
        before = self.takes()
        tap(button[0], button[1])
        wait_until(lambda: self.takes() > before, "the take-stop notice of " + what)

    def input_and(self, row, button, name):
        def do():
            self.select_row(INPUT_TAB, row, "input row %d" % row)
            self.take_with(button, name)
        return do

    def scene_and_take(self, row):
        def do():
            self.select_row(SCENE_TAB, row, "scene row %d" % row)
            self.take_with((TAKE[0] + TAKE[2] // 2, TAKE[1] + TAKE[3] // 2), "TAKE")
            tap(*INPUT_TAB)
        return do

    def logo_toggle(self):
        def do():
            shown = self.next_field("mbisLogo1Display")
            tap(OPTION_LIST[0] + 100, option_opener("logo1", full=("trans", "logo1"))[1])
            wait_until(lambda: self.next_field("mbisLogo1Display") not in (None, shown),
                       "the logo layer's display flag stored")
        return do

    def action(self, n):
        """The n-th action of the show, in turn. The inputs tapped are never the one a scene has just
        put on NEXT (scene rows 0 and 1 hold inputs 3 and 5): each tap changes NEXT."""
        kind, turn = n % 4, n // 4
        take = (TAKE[0] + TAKE[2] // 2, TAKE[1] + TAKE[3] // 2)
        if kind == 0:
            row = (0, 3)[turn % 2]
            return "input row %d + CUT" % row, self.input_and(row, CUT, "CUT")
        if kind == 1:
            row = (1, 5)[turn % 2]
            return "input row %d + TAKE" % row, self.input_and(row, take, "TAKE")
        if kind == 2:
            row = turn % 2
            return "scene row %d + TAKE" % row, self.scene_and_take(row)
        return "logo 1 on/off", self.logo_toggle()


def seed_factory(folder):
    """The factory data sets of the build with transitions and one logo per layer (seeder.py), in a
    folder of the run's: bound over the build's sets, the first start of the back-end migrates them."""
    root = os.path.join(folder, "seed")
    sets = os.path.join(root, "usr/share/orvanta/root")
    os.makedirs(sets)
    for d in ("DefaultData_ZJ", "DefaultData_CN"):
        shutil.copytree(os.path.join(BUILD, "factory", d), os.path.join(sets, d), symlinks=True)
    seeder.seed(root, transitions=3, logos=1)
    return {d: os.path.join(sets, d) for d in ("DefaultData_ZJ", "DefaultData_CN")}


def make_scenes(system):
    """Two scenes made on the scene list as the operator makes them (a hold where the list has no row,
    Create New), one of input 3 and one of input 5."""
    main = system.pid("VX2MainPanel")

    def shown():
        return {w["id"]: w for n, ws in windows(main).items() for w in ws
                if n != "MainWindow" and w.get("Map State") == "IsViewable"}

    def next_input():
        found = glob.glob(os.path.join(system.root, "orvanta", "**", "NextB.xml"), recursive=True)
        try:
            with open(found[0], "rb") as f:
                m = re.search(rb"<miISelectedInputID>([^<]*)</miISelectedInputID>", f.read())
        except (OSError, IndexError):
            return None
        return m.group(1).decode() if m else None

    for n, row in enumerate((2, 4)):
        # A tab shows its list a moment after the tap.
        tap(*INPUT_TAB)
        time.sleep(0.5)
        tap(ROW_X, LIST_TOP + row * ROW_PITCH + ROW_HEIGHT // 2)
        wanted = str(1001 + row)
        try:
            wait_until(lambda: next_input() == wanted, "input %s on NEXT" % wanted)
        except Unanswered:
            raise Unanswered("input %s on NEXT; NEXT holds %s" % (wanted, next_input()))
        tap(*SCENE_TAB)
        time.sleep(0.5)
        before = set(shown())
        hold(ROW_X, LIST_TOP + 5 * ROW_PITCH)
        menu = wait_until(lambda: next((w for i, w in shown().items() if i not in before and int(w["Height"]) > 100),
                                       None), "the scene list's menu")
        x, y = int(menu["Absolute upper-left X"]), int(menu["Absolute upper-left Y"])
        item = (int(menu["Height"]) - 1) // 6
        tap(x + int(menu["Width"]) // 2, y + item // 2)
        wait_until(lambda: menu["id"] not in shown(), "the scene list's menu closed")

        def stored():
            found = glob.glob(os.path.join(system.root, "orvanta", "**", "SceneList*B.xml"), recursive=True)
            if not found:
                return False
            with open(found[0], "rb") as f:
                return f.read().count(b"<mName>") >= n + 1
        wait_until(stored, "scene %d stored" % (n + 1))
    tap(*INPUT_TAB)


def logo_on_next():
    """Logo 1 of the seeded layer on NEXT: its pane opened, its row tapped, back to the option list."""
    tap(*option_opener("logo1", full=("trans",)))
    time.sleep(2.0)
    tap(LOGO_LIST[0] + 250, LOGO_LIST[1] + ROW_HEIGHT // 2)
    time.sleep(1.0)
    tap(*LOGO_RETURN)
    time.sleep(1.0)


def main():
    runsh.enter()
    os.makedirs(os.path.join(BUILD, "soak-tmp"), exist_ok=True)
    # The recordings, the streaming service's clips and nginx's copies of the streams, well under a
    # megabyte a second together, and the recording service's own reserve.
    need = RESERVE_MB + (MINUTES + 10) * ALLOWANCE_MB_PER_MINUTE
    have = free_mb(os.path.join(BUILD, "soak-tmp"))
    if have < need:
        print("soak: %d MB free under %s, the run needs about %d MB" % (have, BUILD, need), flush=True)
        return 1
    folder = tempfile.mkdtemp(prefix="soak.", dir=os.path.join(BUILD, "soak-tmp"))
    keep = KEEP
    if keep:
        os.makedirs(keep, exist_ok=True)
    from test_streaming_service import Nginx
    nginx = Nginx(os.path.join(folder, "nginx"), record=True)
    system = runsh.RunSh(SOURCE, BUILD, folder)
    peer = None
    status = 1
    try:
        # What the run finds in its mount namespace: the seeded factory data, the marked test data, no
        # input-method server (its identity is the show's client), and the main panel asked for.
        for name, path in seed_factory(folder).items():
            system._bind(path, os.path.join(BUILD, "factory", name))
        video, audio = marked_test_data(folder)
        system._bind(video, os.path.join(BUILD, "libAvioSim/TestData/VideoData.yuv"))
        system._bind(audio, os.path.join(BUILD, "libAvioSim/TestData/AudioData.pcm"))
        system.stand_in("imeserver/imeserver", folder)
        panel = os.environ.get("SOAK_MAINPANEL")
        if panel:
            system._bind(os.path.realpath(panel), os.path.join(BUILD, "gui/mainpanel/app/VX2MainPanel"))
        peer = Peer(OWN)
        extra = {}
        for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"):
            if k in os.environ:
                extra[k] = os.environ[k]
        system.start(**extra)
        wait_until(lambda: "NEXT painted its first renderer texture" in system.log("VX2MainPanel"),
                   "the NEXT view's first picture", guard=600)
        status = show(system, peer, nginx, folder)
    finally:
        if keep and os.path.isdir(system.logs):
            for name in os.listdir(system.logs):
                if name.endswith((".out", ".log", ".jsonl")) or name == "syslog":
                    shutil.copy(os.path.join(system.logs, name), os.path.join(keep, name))
            with open(os.path.join(keep, "run.out"), "w") as f:
                f.write("\n".join(system.lines) + "\n")
        if peer:
            peer.close()
        try:
            system.stop()
        except AssertionError as e:
            # The run's end is told; its figures stand (a file of the build replaced while the run held
            # it bound is one cause).
            print("soak: the run's folders: %s" % e, flush=True)
        nginx.close()
        shutil.rmtree(folder, ignore_errors=True)
    return status


def show(system, peer, nginx, folder):
    root = system.root
    pids = {name: system.pid(name) if name != "Xvfb" else x_screen(system.proc.pid) for name in PROGRAMS}
    starts = {name: start_time(pid) for name, pid in pids.items()}
    sc, rc, mpc, nv = (peer.register(i) for i in (SC, RC, MPC, NV))
    # The stream's settings as the sub panel's streaming page sends them (preset 2, nginx's URL and a
    # key, the streaming service's own recording named "clip"), sent again until the service takes them.
    end = time.monotonic() + 120
    while True:
        after = peer.count()
        peer.call(SC, "setStreamingInfo", sc, 1, 2, nginx.url(), "SOAKKEY", 0, "clip", 0, 0)
        peer.wait(ADAPTERS[SC][0], SC + "CallBack", "setStreamingInfoCallBack", after)
        if "real video bitrate" in system.log("VX2StreamingService"):
            break
        if time.monotonic() > end:
            raise AssertionError("the streaming service never took the stream's settings")
        time.sleep(1.0)
    peer.call(RC, "setFileName", rc, "soak")
    s = Show(system, peer, root)
    logo_on_next()
    make_scenes(system)
    log("set up: scenes made, logo 1 on NEXT")

    seconds = MINUTES * 60
    t0 = s.t0 = time.monotonic()
    samples = {name: [] for name in PROGRAMS}
    phased = {name: [] for name in PROGRAMS}  # one sample a cycle, at the same moment of each
    recordings, streams, plays = [], [], []
    ended = []
    over = threading.Event()

    def check_programs():
        for name, pid in pids.items():
            try:
                alive = start_time(pid) == starts[name]
            except OSError:
                alive = False
            if not alive and name not in ended:
                ended.append(name)
                s.fail("%s ended at %.0f s; the run said: %s" % (name, time.monotonic() - t0,
                                                                 " / ".join(system.lines[-5:])))

    def sampler():
        # /proc every SAMPLE seconds, on a thread of its own: a slow answer elsewhere delays no sample.
        # One more sample each cycle at the same moment of it (before its recording and stream start),
        # for the slopes: the cycle's own ups and downs then do not tilt them.
        n, k = 0, 0
        while not over.is_set():
            t = time.monotonic() - t0
            phase = k * CYCLE + REC_START - 1
            at_phase = t >= phase
            check_programs()
            for name, pid in pids.items():
                got = sample(pid)
                if got:
                    samples[name].append((t, got))
                    if at_phase:
                        phased[name].append((t, got))
            if at_phase:
                k += 1
            else:
                n += 1
            following = min(t0 + n * SAMPLE, t0 + k * CYCLE + REC_START - 1)
            over.wait(max(0.0, following - time.monotonic()))

    def rec_start():
        after = peer.count()
        peer.call(RC, "rec", rc)
        code = peer.notice(RC, "recStartNotify", after)
        if code != 0:
            raise Unanswered("the recording's start answered %d" % code)

    def rec_stop():
        after = peer.count()
        peer.call(RC, "recStop", rc)
        peer.notice(RC, "recStopNotify", after)
        recordings.append(time.monotonic() - t0)

    def ask(interface, name, notice, want, what):
        """A request whose notice must carry the code wanted (the lines' warnings passed over)."""
        after = peer.count()
        peer.call(interface, name, sc)
        while True:
            code = peer.notice(interface, notice, after)
            if code not in VOD_WARNINGS:
                break
            after = peer.count()
        if code != want:
            raise Unanswered("%s answered 0x%08x" % (what, code))

    def stream_start():
        ask(SC, "startStreaming", "startStreamingNotify", LIVE_STARTED, "the stream's start")
        ask(SC, "startVODRecord", "startVODRecordNotify", VOD_STARTED, "the stream's recording")

    def stream_stop():
        ask(SC, "stopVODRecord", "stopVODRecordNotify", VOD_STOPPED, "the stream's recording's stop")
        ask(SC, "stopStreaming", "stopStreamingNotify", LIVE_STOPPED, "the stream's stop")
        streams.append(time.monotonic() - t0)

    def finished_recording():
        found = sorted(glob.glob(os.path.join(root, "orvanta", "**", "*.mxf"), recursive=True), key=os.path.getmtime)
        return next((p for p in found if not os.path.exists(p + "~")), None)

    def play_start(clip):
        for name, values in (("openFile", (3, clip, os.path.splitext(os.path.basename(clip))[0], "")),
                             ("seek", (0, 0)), ("play", ())):
            after = peer.count()
            peer.call(MPC, name, mpc, *values)
            peer.wait(ADAPTERS[MPC][1], MPC + "Notify", name + "Notify", after)

    def play_status():
        after = peer.count()
        peer.call(MPC, "getStatus", mpc)
        items = peer.wait(ADAPTERS[MPC][1], MPC + "Notify", "getStatusNotify", after).items()
        return items[2][2] / 1e9, items[3][2] / 1e9

    def play(n, clip):
        """A play to the clip's end: its position must reach the clip's length, never standing still for
        ANSWER seconds."""
        if not s.act("play %d start" % n, lambda: play_start(clip)):
            return
        log("play %d of %s started" % (n, os.path.basename(clip)))
        last, moved = -1.0, time.monotonic()
        while not over.is_set():
            position, duration = play_status()
            if duration > 0 and position >= duration - 0.2:
                break
            if position != last:
                last, moved = position, time.monotonic()
            elif time.monotonic() - moved > ANSWER:
                s.fail("play %d stood still at %.1f of %.1f s" % (n, position, duration))
                return
            over.wait(1.0)
        if over.is_set():
            # The show's end comes first: the play stops where it is.
            after = peer.count()
            peer.call(MPC, "pause", mpc)
            s.act("play %d pause" % n, lambda: peer.wait(ADAPTERS[MPC][1], MPC + "Notify", "pauseNotify", after))
        plays.append((position, duration))
        log("play %d at %.1f of %.1f s" % (n, position, duration))

    def at(t):
        """Until t seconds into the show, or its end; True when t came first."""
        return not over.wait(max(0.0, t0 + t - time.monotonic()))

    def recording_line():
        for k in range(int(seconds // CYCLE) + 1):
            if not at(k * CYCLE + REC_START):
                return
            if not s.act("recording %d start" % (k + 1), rec_start):
                continue
            log("recording %d started" % (k + 1))
            at(k * CYCLE + REC_START + REC_LENGTH)
            s.act("recording %d stop" % (k + 1), rec_stop)
            log("recording %d stopped" % (k + 1))

    def streaming_line():
        for k in range(STREAMS + 1):
            if not at(k * CYCLE + STREAM_START):
                return
            if not s.act("stream %d start" % (k + 1), stream_start):
                continue
            log("stream %d started" % (k + 1))
            if k < STREAMS:
                at(k * CYCLE + STREAM_START + STREAM_LENGTH)
            else:
                over.wait()
            s.act("stream %d stop" % (k + 1), stream_stop)
            log("stream %d stopped" % (k + 1))

    def media_line():
        while not recordings and not over.is_set():
            over.wait(1.0)
        clip = finished_recording()
        for n in range(1, 4):
            if over.is_set() or not clip:
                return
            play(n, clip)
            over.wait(STEP)

    workers = [threading.Thread(target=f, daemon=True) for f in (sampler, recording_line, streaming_line, media_line)]
    for w in workers:
        w.start()
    n = 0
    while time.monotonic() - t0 < seconds:
        what, do = s.action(n)
        s.act(what, do)
        n += 1
        at(n * STEP)
    over.set()
    for w in workers:
        w.join(4 * ANSWER)
        if w.is_alive():
            s.fail("a line of the show did not end: %s" % w)
    check_programs()
    # The screen as the show left it, for the reader (SOAK_KEEP).
    s.keep_screen("screen-at-the-end")
    t_end = time.monotonic() - t0
    report = table(samples, phased, seconds, s.failures)
    # Every clip has its thumbnail as the lists show it (a 240 x 135 picture beside the clip, as OpenCV
    # reads it); the last one's may come a moment after its recording's end.
    import cv2
    mxfs = sorted(glob.glob(os.path.join(root, "orvanta", "**", "*.mxf"), recursive=True))

    def thumbnail(clip):
        path = os.path.join(os.path.dirname(clip), "thumbnail.bmp")
        picture = cv2.imread(path) if os.path.exists(path) else None
        return picture is not None and picture.shape[:2] == (135, 240)
    try:
        wait_until(lambda: all(thumbnail(c) for c in mxfs), "every clip's thumbnail")
    except Unanswered:
        for c in mxfs:
            if not thumbnail(c):
                stem = os.path.splitext(os.path.basename(c))[0]
                said = [line for line in system.log("UnitControlService").splitlines()
                        if ("/%s/" % stem in line or "/%s.mxf" % stem in line) and "thumbnail" in line]
                s.failures.append("%s has no thumbnail; the back-end said: %s" % (os.path.basename(c), said[-3:]))
    report.append("%d clips, %d with their thumbnail" % (len(mxfs), sum(1 for c in mxfs if thumbnail(c))))
    if KEEP:
        for c in mxfs:
            if thumbnail(c):
                shutil.copy(os.path.join(os.path.dirname(c), "thumbnail.bmp"),
                            os.path.join(KEEP, os.path.splitext(os.path.basename(c))[0] + "-thumbnail.bmp"))
    power_off(system, s)
    # No program tells of a fault it met: a sanitizer's report, a crash's trace, glibc's own message.
    for name in PROGRAMS:
        out = system.output(name)
        for sign in FAULT_SIGNS:
            if sign in out:
                at_sign = out[out.index(sign):][:600]
                s.fail("%s's output tells of a fault: %s" % (name, at_sign))
                break

    # Every clip and stream whole; the marks of the last stream and its clip.
    # Before each stream the streaming service checks the server with a connection of its own that
    # publishes and sends nothing (its network check), and nginx opens a record for that too, empty.
    # A record is named by the second its publication began, so the stream's own (a moment later)
    # takes the check's place only when both began in one second: an empty record is a check's, and
    # every stream must have a record that is not.
    records = sorted(glob.glob(os.path.join(nginx.records, "*.flv")), key=os.path.getmtime)
    stream_files = [p for p in records if os.path.getsize(p) > 0]
    if len(stream_files) < len(streams):
        s.failures.append("%d streams stopped, %d of them recorded by nginx (records: %s)"
                          % (len(streams), len(stream_files),
                             ", ".join("%s %d bytes" % (os.path.basename(p), os.path.getsize(p)) for p in records)))
    f4vs = sorted(glob.glob(os.path.join(root, "orvanta", "**", "clip*.f4v"), recursive=True), key=os.path.getmtime)
    if KEEP:
        for p in stream_files + mxfs + f4vs:
            shutil.copy(p, os.path.join(KEEP, os.path.basename(p)))
    for path in stream_files + mxfs + f4vs:
        ok, why = reads_whole(path)
        report.append("%-44s %s" % (os.path.basename(path), "read whole" if ok else "NOT read whole: " + why))
        if not ok:
            s.failures.append("%s not read whole: %s" % (os.path.basename(path), why))
            if path in stream_files:
                # What the streaming service said of its connections, for the reader of a stream cut short.
                said = [line for line in system.log("VX2StreamingService").splitlines()
                        if re.search(r"publish|Connection|Disconnect|toggleLiveStreaming", line)]
                s.failures.append("the streaming service's connection lines:\n    " + "\n    ".join(said[-12:]))
    if len(mxfs) < len(recordings):
        s.failures.append("%d recordings stopped, %d clips" % (len(recordings), len(mxfs)))
    for name, path in (("stream", stream_files[-1] if stream_files else None), ("clip", f4vs[-1] if f4vs else None)):
        if not path:
            s.failures.append("no %s to read the marks of" % name)
            continue
        # The first and last instants: one frame of drift and the last frames the encoders still hold
        # when the lines stop, which differ from run to run.
        start, finish, length = offsets(path)
        report.append("%-6s %8.1f s of pictures; sound - pictures: %+7.1f ms at the start, %+7.1f ms at the end"
                      % (name, length, start, finish))
        if abs(finish - start) > 2 * FRAME_MS:
            s.failures.append("%s: the sound moved %.1f ms against its pictures" % (name, finish - start))
        marks = mark_offsets(path)
        if len(marks) < 2:
            s.failures.append("%s: %d marks found" % (name, len(marks)))
            continue
        report.append("%-6s %d marks; sound mark - picture mark %+.1f to %+.1f ms" % (name, len(marks), min(marks),
                                                                                     max(marks)))
        if max(abs(v) for v in marks) > FRAME_MS + SAMPLE_MS:
            s.failures.append("%s: sound and picture marks up to %.1f ms apart" % (name, max(marks, key=abs)))
    answered = sum(1 for a in s.actions if a[2])
    slowest = max((a[3] for a in s.actions), default=0)
    report.append("%d actions in %.1f minutes, %d answered (the slowest in %.1f s); %d recordings, %d streams, "
                  "%d plays: %s" % (len(s.actions), t_end / 60, answered, slowest, len(recordings), len(streams),
                                    len(plays), ", ".join("%.1f of %.1f s" % p for p in plays)))
    print("\n" + "\n".join(report), flush=True)
    if s.failures:
        print("soak: FAILED:\n  " + "\n  ".join(s.failures), flush=True)
        return 1
    print("soak: passed", flush=True)
    return 0


def table(samples, phased, seconds, failures):
    """The figures of each program: RSS at the first and last sample, its anonymous part (what the
    program's own allocations hold) at the first and last sample and at its highest; the slope of the
    anonymous part sampled at the same moment of each cycle over the last two thirds of the run;
    descriptors and threads at each cycle's quietest moment."""
    since = seconds / 3
    rows = ["%-20s %7s %7s %8s %8s %8s %9s  %-24s %-24s" % (
        "program", "RSS0 MB", "RSS MB", "anon0 MB", "anon MB", "max MB", "MB/h", "fds per cycle",
        "threads per cycle")]
    for name, points in samples.items():
        if not points:
            rows.append("%-20s (no sample)" % name)
            continue
        anon = [p[1][1] for p in points]
        slope = slope_mb_h([(t, v[1]) for t, v in phased[name] if t >= since])
        fd_lows, fd_growth, fd_rising = cycle_growth(points, 2, seconds)
        th_lows, th_growth, th_rising = cycle_growth(points, 3, seconds)
        rows.append("%-20s %7.1f %7.1f %8.1f %8.1f %8.1f %+9.1f  %-24s %-24s" % (
            name, points[0][1][0], points[-1][1][0], anon[0], anon[-1], max(anon), slope, compact(fd_lows),
            compact(th_lows)))
        if slope > SLOPE_BOUND:
            failures.append("%s: its memory grows %.0f MB an hour over the last two thirds" % (name, slope))
        if fd_rising or fd_growth > FD_SLACK:
            failures.append("%s: open descriptors grow from cycle to cycle: %s" % (name, fd_lows))
        if th_rising or th_growth > THREAD_SLACK:
            failures.append("%s: threads grow from cycle to cycle: %s" % (name, th_lows))
    return rows


def compact(values):
    """Values of each cycle for the table: every one when few, else the first, the last and their range."""
    if not values:
        return "-"
    if len(values) <= 6:
        return " ".join(str(v) for v in values)
    return "%s..%s (%s-%s)" % (values[0], values[-1], min(values), max(values))


def power_off(system, s):
    """The power button on the platform double, Yes on the main panel's question: every program ends
    by itself and the run ends with 0."""
    main = system.pid("VX2MainPanel")
    after = system.count()
    os.kill(system.pid("sysdaemons"), signal.SIGUSR1)

    def box():
        return next((w for name, ws in windows(main).items() for w in ws
                     if name != "MainWindow" and w.get("Map State") == "IsViewable" and int(w["Width"]) == 727), None)

    try:
        b = wait_until(box, "the power-off question", guard=60)
        x, y, w, h = (int(b[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        tap(x + w - 225, y + h - 50)
        code = system.wait_end(240)
    except (Unanswered, subprocess.TimeoutExpired) as e:
        s.failures.append("the power-off did not end the run: %s" % e)
        return
    said = system.lines[after:]
    if code != 0:
        s.failures.append("the run ended with %s after the power-off: %s" % (code, " / ".join(said[-8:])))
    log("power-off: the run ended with %s" % code)


if __name__ == "__main__":
    sys.exit(main())
