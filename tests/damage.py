"""Damaged stored files at a start of the whole system as ./run.sh starts it (runsh.py: run.sh itself on
this build, in namespaces of this process's own).

A system root is filled as the system fills it: a first start with a panel client of the back-end at the
input-method server's identity (a stand-in that binds nothing takes that server's place) that stores a
left transition rate, a fader level, an SNMP host name, a new scene renamed, a saved project and a
recording; a clean stop (run.sh's Ctrl-C); a second start of every program (the services whose folders
come from the back-end's folder map write their own files then); a clean stop. That root is the table's
ground: every later start begins from a copy of it.

A plain start on a copy (twice) tells what a start changes, and strace, an independent reader, which
stored files the six programs read while they start: the table is those files, each damaged in each of
the ways of DAMAGES that applies to it. A case is one start of the whole system on a copy of the root
with one file damaged, and its checks:

- every program up within UP_BOUND seconds of run.sh's last start line (its endpoint answers, the back-end
  says it is initialized, the main panel's and the sub panel's windows are mapped), and none ended or
  wrote a crash's last words;
- a line of the system log or the operation log names the file (its path under the root), where the
  damage leaves nothing any reader could use;
- no other file changed: every stored file other than the damaged one (and what is kept of it beside it,
  "<name>.failed-*") holds what it held before the start, or what the plain starts left in it;
- every other stored change kept: the fill's values read back from their files by ElementTree;
- a new change stored afterwards: input 3 put on NEXT by a tap on its row in the main panel's input
  list, and the back-end's NEXT status file stores it;
- no program's peak memory (VmHWM) above what it reached in the plain starts by more than MEMORY_MARGIN.

As a program: `damage.py [--all | --cases N] [--seed S] [--lanes L] [--only REGEX]` prepares the ground,
then runs the cases (a seeded sample of N, or the whole table), L processes at a time, and prints each
case's result; it ends non-zero when any case failed. ORVANTA_DAMAGE_KEEP names a folder where each
failed case's logs are kept."""

import argparse
import hashlib
import json
import os
import random
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

# By hand (python3 tests/damage.py) the checkout this file lies in and its build folder, with the doubles.
SOURCE = os.environ.get("ORVANTA_SOURCE") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("ORVANTA_BUILD") or os.path.join(SOURCE, "build")
for _double in ("ptcpeer", "ucsfixture", "runsh"):
    if os.path.join(SOURCE, "tools/doubles", _double) not in sys.path:
        sys.path.append(os.path.join(SOURCE, "tools/doubles", _double))

import ptcpeer  # noqa: E402
import runsh  # noqa: E402
import ucsfixture  # noqa: E402
from runsh import wait_until  # noqa: E402

CAT = ptcpeer.load_python_file(os.environ.get("PTC_CATALOGUE") or
                               os.path.join(BUILD, "gen/ipc/ptc_catalogue.py")).INTERFACES
GUARD = 60.0
UP_BOUND = 30.0
MEMORY_MARGIN = 256 << 20
BACK_END = 1000
PANEL = 1004  # the input-method server's identity: the fill's first start runs a stand-in in its place
# Every program of the run and where it answers (the platform double at its surrogate port).
PORTS = {"sysdaemons": 12865, "PlayerHostServer": 60999, "VX2MediaService": 1008, "VX2RecordingService": 1007,
         "VX2StreamingService": 1005, "UnitControlService": 1000, "imeserver": 1004, "VX2MainPanel": 1001,
         "VX2SubPanel": 1002, "VX2Titler": 1003}
# The stored files: what the programs keep under the root (the data root, the system files under etc/,
# the card emulation's settings, the input-method server's user library); the run's own logger
# configuration is run.sh's, written at every start.
STORED = re.compile(r"^(orvanta/|etc/|usr/share/orvanta/ConfigFiles/|usr/share/orvanta/cimeengine/plib\.txt$)")
NOT_STORED = re.compile(r"^etc/rsyslog\.conf$")
# What a start may change beside the damaged file: the user's resources moved aside whole by a restore
# from the backup (a B file without an older copy that does not read fails the load, and the last
# backup, taken at the clean stop, comes back in its place), and the camera settings the emulated cameras
# report once they answer the back-end's inquiry (stored when they come, which a slow start may see).
RESTORED = re.compile(r"^orvanta/defaultuser/tmp/failed-\d{8}T\d{6}/")
ANSWERED = {"orvanta/defaultuser/resources/SystemSetting/CameraSettingB.xml"}
# Files a start writes whole from another at every start: what the damaged one still gives (it reads,
# with other values) is what they hold then.
DERIVED = {"orvanta/defaultuser/resources/SystemSetting/StreamControlCenterSetting.xml":
           {"orvanta/defaultuser/tmp/Streaming/LastData.sav"}}
# What a program's output holds when it crashed or aborted.
CRASH = re.compile(r"terminate called|Aborted|Segmentation fault|AddressSanitizer|runtime error:|"
                   r"std::bad_alloc|Killed")
# The main panel's input list (its Input tab, rows 144 apart from y 64) and the row of input 3.
INPUT_TAB = (369, 29)
INPUT_ROW_3 = (300, 64 + 2 * 144 + 70)
NEXT_STATUS = "orvanta/defaultuser/resources/CurrentStatus/NextB.xml"


def log(*words):
    print("damage:", *words, flush=True)


# ---- the damages -----------------------------------------------------------------------------------

def is_xml(data):
    return data.lstrip()[:1] == b"<"


TEXT = re.compile(rb">([^<]*[^<\s][^<]*)<")
ATTRIBUTE = re.compile(rb'(\s[\w:.-]+=")([^"]*)(")')
TAG = re.compile(rb"<[^!?/][^>]*>")


def element_texts(value):
    """Every element's text replaced by value; a file whose elements hold no text (attributes only, as
    the folder map) gets value in every attribute instead. None for a file that is not XML."""
    def damage(data, rng):
        if not is_xml(data):
            return None
        out, n = TEXT.subn(lambda m: b">" + value + b"<", data)
        if n:
            return out
        out, n = TAG.subn(lambda m: ATTRIBUTE.sub(lambda a: a.group(1) + value + a.group(3), m.group(0)), data)
        return out if out != data else None
    return damage


def flipped(data, rng):
    if not data:
        return None
    at = rng.randrange(min(len(data), 4096))
    return data[:at] + bytes([data[at] ^ rng.randint(1, 255)]) + data[at + 1:]


# name: (what it makes of the file's bytes: new bytes, a kind of entry, or None where it does not apply;
#        whether nothing of the file is usable afterwards, so that a line must name it: always, or
#        "not-text" for all but a plain text file, whose first part may still be a value)
DAMAGES = {
    "dev-zero": (lambda data, rng: "dev-zero", True),
    "fifo": (lambda data, rng: "fifo", True),
    "folder": (lambda data, rng: "folder", True),
    "random": (lambda data, rng: bytes(rng.getrandbits(8) for _ in data) if data else None, True),
    "empty": (lambda data, rng: b"" if data else None, True),
    "cut": (lambda data, rng: data[:rng.randint(1, len(data) - 1)] if len(data) > 1 else None, "not-text"),
    "text-2147483648": (element_texts(b"2147483648"), False),
    "text-not-utf8": (element_texts(b"\xff\xfe\xc0\xaf"), False),
    "text-10000": (element_texts(b"x" * 10000), False),
    "text-empty": (element_texts(b""), False),
    "text-minus-one": (element_texts(b"-1"), False),
    "flipped": (flipped, False),
}


def damage(root, rel, kind, seed):
    """Damages root/rel the way kind says (its bytes drawn from seed); False where kind does not apply."""
    path = os.path.join(root, rel)
    with open(path, "rb") as f:
        data = f.read()
    made = DAMAGES[kind][0](data, random.Random("%s:%s:%s" % (seed, rel, kind)))
    if made is None or made == data:
        return False
    mode = os.stat(path).st_mode
    os.unlink(path)
    if made == "folder":
        os.mkdir(path)
    elif made == "dev-zero":
        os.symlink("/dev/zero", path)
    elif made == "fifo":
        os.mkfifo(path)
    else:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, stat.S_IMODE(mode))
        with os.fdopen(fd, "wb") as f:
            f.write(made)
    return True


def is_text(data):
    """A plain text file (a one-line setting): what is left of it cut short may still be a value."""
    return not is_xml(data) and all(32 <= b < 127 or b in b"\t\r\n" for b in data)


# Damages that leave a file that still parses, or text whose first part may be a value, but that its
# reader knows for damage (a value out of its range, a state cut short): said in a line naming the file.
SAID = (
    (r"^orvanta/defaultuser/tmp/Streaming/LastData\.sav$", ("cut",)),
    (r"/\.order\.xml$", ("text-minus-one", "text-2147483648", "text-empty")),
    (r"^orvanta/defaultuser/resources/Templates/templates_\w+/[^/.][^/]*\.xml$", ("text-2147483648",)),
)


def must_be_named(rel, kind, data):
    need = DAMAGES[kind][1]
    return need is True or (need == "not-text" and not is_text(data)) or \
        any(re.search(rx, rel) and kind in kinds for rx, kinds in SAID)


# ---- the root's files ------------------------------------------------------------------------------

def fingerprint(root):
    """Every stored entry under root (its path under root): a regular file's digest, or what else it is."""
    out = {}
    for top, folders, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        for name in folders + files:
            rel = os.path.normpath(os.path.join(rel_top, name))
            if not STORED.match(rel) or NOT_STORED.match(rel):
                continue
            path = os.path.join(top, name)
            try:
                st = os.lstat(path)
                if stat.S_ISREG(st.st_mode):
                    with open(path, "rb") as f:
                        out[rel] = hashlib.sha1(f.read()).hexdigest()
                elif stat.S_ISLNK(st.st_mode):
                    out[rel] = "link:" + os.readlink(path)
                elif not stat.S_ISDIR(st.st_mode):
                    out[rel] = "special"
            except FileNotFoundError:
                # Gone between the listing and the look: a temporary a save renamed into place (the
                # next look, while the start's writes settle, sees the file it became).
                continue
    return out


def changes(before, after):
    return {rel for rel in set(before) | set(after) if before.get(rel) != after.get(rel)}


# ---- a run -----------------------------------------------------------------------------------------

def accepts(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def windows(pid):
    """xwininfo's fields of each named X window of the process, by name."""
    r = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "."], capture_output=True, text=True)
    out = {}
    for wid in r.stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True)
        if info.returncode != 0:
            continue
        name = re.search(r'xwininfo: Window id: \S+ "(.*)"', info.stdout)
        state = re.search(r"Map State:\s*(\S+)", info.stdout)
        if name and state:
            out.setdefault(name.group(1), []).append(state.group(1))
    return out


def mapped(pid, name=None):
    """Whether the process has a mapped window (of that name)."""
    return any("IsViewable" in states for n, states in windows(pid).items() if name is None or n == name)


def peak_memory(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            m = re.search(r"^VmHWM:\s+(\d+) kB", f.read(), re.M)
        return int(m.group(1)) << 10 if m else 0
    except OSError:
        return 0


def left_behind():
    """Ends what a stop left running: every process of this process's own mount namespace but itself (the
    namespace is its runs' alone). A program held in a system call, on a machine so loaded that run.sh's
    own stop ran past its bound, outlives run.sh and would hold its identity in the next start."""
    if not runsh._entered:  # the host's namespace is no one's to clear
        return
    own = os.readlink("/proc/self/ns/mnt")

    def others():
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                if os.readlink("/proc/%s/ns/mnt" % entry) == own:
                    found.append(int(entry))
            except OSError:
                pass
        return found

    for pid in others():
        try:
            os.kill(pid, 9)
        except ProcessLookupError:
            pass
    wait_until(lambda: not others(), "the runs' processes gone")


class Run:
    """One start of the whole system on a copy of a root (none: a fresh root), in a folder of its own."""

    def __init__(self, ground=None, stand_in_ime=False):
        runsh.enter()
        self.folder = tempfile.mkdtemp(prefix="damage.")
        self.sh = runsh.RunSh(SOURCE, BUILD, self.folder)
        self.own_root = os.path.join(self.folder, "var")
        self.stand_in = stand_in_ime
        if stand_in_ime:
            self.sh.stand_in("imeserver/imeserver", self.folder)
        if ground:
            subprocess.run(["cp", "-a", ground + "/.", self.own_root], check=True, timeout=GUARD)
        self.panel = None
        self.ids = {}
        self.started_at = None

    def launch(self, line=None):
        if line:
            self.sh.launch(line=line)
        else:
            self.sh.launch()
        last = self.sh.wait_line(r"press Ctrl-C to stop", guard=120)
        self.started_at = time.monotonic()
        x = next((l for l in self.sh.lines if re.match(r"^run: started Xvfb on (:\d+)", l)), None)
        if x:
            os.environ["DISPLAY"] = re.search(r"(:\d+)", x).group(1)
        return last

    def ended(self):
        return [l for l in self.sh.lines if re.match(r"^run: \S+ \(pid \d+\) exited", l)]

    def checks(self):
        """What up means, item by item: (what, whether it holds now)."""
        pids = self.sh.pids()
        out = []
        for name, port in PORTS.items():
            if not (self.stand_in and name == "imeserver"):
                out.append(("%s's endpoint" % name, lambda name=name, port=port: name in pids and accepts(port)))
        # The run's own system log, where every program's lines go.
        out.append(("the back-end's start", lambda: "UCS is initialized success" in self.sh.log()))
        out.append(("the titler's start", lambda: "Titler 211: " in self.sh.log()))
        out.append(("the main panel's window",
                    lambda: "VX2MainPanel" in pids and mapped(pids["VX2MainPanel"], "MainWindow")))
        out.append(("the sub panel's window", lambda: "VX2SubPanel" in pids and mapped(pids["VX2SubPanel"])))
        return out

    def wait_up(self, bound=UP_BOUND):
        """Seconds from run.sh's last start line until every program is up (each item once it holds, with
        the time it took in up_at); raises past the bound."""
        pending = dict(self.checks())
        self.up_at = {}
        while True:
            if self.ended():
                raise AssertionError("a program ended: %s" % self.ended())
            for what in list(pending):
                if pending[what]():
                    self.up_at[what] = round(time.monotonic() - self.started_at, 1)
                    del pending[what]
            if not pending:
                return time.monotonic() - self.started_at
            if time.monotonic() - self.started_at > bound:
                raise AssertionError("not every program up within %d s: %s not (up: %s)" %
                                     (bound, sorted(pending), self.up_at))
            time.sleep(0.25)

    def settled(self):
        """The root's fingerprint once two taken a second apart agree."""
        last = [None]

        def same():
            now = fingerprint(self.own_root)
            agreed = now == last[0]
            last[0] = now
            if not agreed:
                time.sleep(1.0)
            return agreed

        wait_until(same, "the start's writes over", guard=GUARD)
        return last[0]

    def crashes(self):
        out = []
        for name in PORTS:
            text = self.sh.output(name)
            for line in text.splitlines():
                if CRASH.search(line):
                    out.append("%s: %s" % (name, line.strip()))
        return out

    def memory(self):
        return {name: peak_memory(pid) for name, pid in self.sh.pids().items() if name in PORTS}

    def lines(self):
        """The system log's and the operation log's lines."""
        text = self.sh.log()
        return text.splitlines() + self.sh.operations()

    # ---- a panel client of the back-end (the fill's first start) ----

    def register(self, *interfaces):
        wait_until(lambda: accepts(BACK_END), "the back-end's endpoint")
        if self.panel is None:
            self.panel = ucsfixture.Panel(PANEL, BACK_END, CAT)
        for interface in interfaces:
            adapter = 101 + 2 * len(self.ids)
            cid = self.panel.register(interface, adapter=adapter)
            if any(m["kind"] == "register_notify" for m in CAT[interface]["methods"].values()):
                self.panel.register_notify(interface, cid, adapter=adapter + 1)
            self.ids[interface] = (cid, adapter)

    def call(self, interface, name, *items):
        self.panel.request(interface, name, *items)

    def client(self, interface):
        return self.ids[interface][0]

    def expect(self, interface, name, callback=True, guard=GUARD):
        """The next frame of the panel's adapter of that interface (its callback or notify) for that
        method; None when none came within guard seconds."""
        return self.panel.expect(interface, self.ids[interface][1] + (0 if callback else 1), name, callback, guard)

    def stop(self):
        if self.panel:
            self.panel.close()
            self.panel = None
        self.sh.stop()
        left_behind()


    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def keep(self, folder, prefix):
        """The run's logs and run.sh's lines under folder, each name behind prefix."""
        os.makedirs(folder, exist_ok=True)
        logs = os.path.join(self.own_root, "var/log")
        if os.path.isdir(logs):
            for name in os.listdir(logs):
                if name.endswith((".out", ".log", ".jsonl")) or name == "syslog":
                    shutil.copy(os.path.join(logs, name), os.path.join(folder, prefix + name))
        with open(os.path.join(folder, prefix + "sh.out"), "w") as f:
            f.write("\n".join(self.sh.lines) + "\n")
        # The stored files as the start left them, beside the logs.
        for top in ("orvanta", "etc"):
            if os.path.isdir(os.path.join(self.own_root, top)):
                subprocess.run(["cp", "-a", os.path.join(self.own_root, top), os.path.join(folder, prefix + top)],
                               timeout=GUARD)


# ---- the ground ------------------------------------------------------------------------------------

SETUP = "ISystemSetupManager"
MIXER = "IAudioMixerController"
SCENES = "ISceneManager"
PROJECTS = "IProjectDataManager"
RECORDING = "IRecordingController"
# The fill's stored changes: file under the data root's user folder, ElementTree path, value.
RATE, FADER, HOST, SCENE, PROJECT = 37, -12.5, "damage-host", "Renamed scene", "Kept"
USER = "orvanta/defaultuser/"
PROJECT_FILES = USER + "resources/Projects/CurrentProject/"


def copy_root(root, to):
    """The stored part of a stopped run's root (not its logs, run files and temporary folder)."""
    shutil.rmtree(to, ignore_errors=True)
    subprocess.run(["cp", "-a", root, to], check=True, timeout=GUARD)
    for name in ("var/log", "run", "tmp"):
        shutil.rmtree(os.path.join(to, name), ignore_errors=True)


def fill(ground):
    """A root filled as the system fills it, into the folder ground."""
    run = Run(stand_in_ime=True)
    try:
        run.launch()
        run.wait_up(bound=120)
        run.register(SETUP, MIXER, SCENES, PROJECTS, RECORDING)
        run.call(SETUP, "setSystemOtherLeftTransRate", ("int32", run.client(SETUP)), ("int32", RATE), ("int32", 23))
        run.call(MIXER, "setPGMoutFaderLevel", ("float", FADER), ("int32", run.client(MIXER)))
        run.call(SETUP, "setNetworkSNMP", ("int32", run.client(SETUP)), ("int", 1), ("wstring", HOST),
                 ("wstring", "operations"), ("wstring", "studio"), ("wstring", "public"), ("wstring", "private"),
                 ("wstring", "127.0.0.2"), ("wstring", "127.0.0.3"))
        run.call(SCENES, "createScene", ("int32", run.client(SCENES)))
        created = run.expect(SCENES, "CreateSceneCallBack")
        if not created:
            raise AssertionError("no scene created")
        scene = created.items()[2][2]
        # The scene list's order after a create, as the main panel's list sends it (the new scene last).
        run.call(SCENES, "setSceneOrder", ("int32", run.client(SCENES)), ("array:int32", [scene]), ("int32", 4))
        run.call(SCENES, "renameScene", ("int32", run.client(SCENES)), ("int32", scene), ("wstring", SCENE))
        run.call(PROJECTS, "saveProject", ("int32", run.client(PROJECTS)), ("wstring", PROJECT))
        if not run.expect(PROJECTS, "saveProjectNotify", callback=False, guard=120):
            raise AssertionError("the project save never ended")
        run.call(RECORDING, "rec", ("int32", run.client(RECORDING)))
        named = run.expect(RECORDING, "setFileNameCallBack")
        if not named:
            raise AssertionError("no recording started")
        _, base, tail = [v for _, _, v in named.items()]
        clip = (base.rstrip(b"\0") + tail.rstrip(b"\0")).decode("utf-8")
        mxf = os.path.join(run.own_root, USER, "data/MXF", clip, clip + ".mxf")
        wait_until(lambda: os.path.exists(mxf) and os.path.getsize(mxf) > (2 << 20), "the recording's first MiB")
        run.call(RECORDING, "recStop", ("int32", run.client(RECORDING)))
        wait_until(lambda: not os.path.exists(mxf + "~"), "the recording's end")
        wait_until(lambda: stored_values(run.own_root, clip) == [], "the fill's changes stored",
                   seen=lambda: stored_values(run.own_root, clip))
        run.stop()
        copy_root(run.own_root, ground)
    finally:
        run.stop()
        run.remove()
    # The titler's record of the last template the operator picked, in the form its template store
    # writes it (the operator's own file among the preset templates, which no factory set holds).
    templates = os.path.join(ground, USER, "resources/Templates/templates_en")
    with open(os.path.join(templates, "TitlerLastPathSetting.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<manifest>\n  <last-template path="%s"/>\n</manifest>\n' %
                os.path.join(os.path.realpath(SOURCE), "var", USER, "resources/Templates/templates_en/Caption.xml"))
    # Every program once more, so that each writes what it writes at a start over a filled root.
    run = Run(ground)
    try:
        run.launch()
        run.wait_up(bound=120)
        run.settled()
        run.stop()
        copy_root(run.own_root, ground)
        with open(os.path.join(ground, "clip"), "w") as f:
            f.write(clip)
    finally:
        run.stop()
        run.remove()


def xml_text(root, rel, path):
    try:
        found = ET.parse(os.path.join(root, rel)).getroot().find(path)
    except (OSError, ET.ParseError):
        return None
    return None if found is None else (found.text or "")


def stored_values(root, clip, skip=()):
    """The fill's changes that do not read back from their files (those of files in skip not asked)."""
    setup = PROJECT_FILES + "ProjectResource/SystemSetupB.xml"
    audio = PROJECT_FILES + "ProjectResource/AudioB.xml"
    scenes = PROJECT_FILES + "Scenes/SceneListB.xml"
    projects = USER + "resources/Projects/ProjectListB.xml"
    network = "etc/sysconfig/network"
    checks = [
        (setup, lambda: xml_text(root, setup, ".//mLeftRateFront") == str(RATE)),
        (audio, lambda: float(xml_text(root, audio, ".//m_fPGMFaderLevel")) == FADER),
        (scenes, lambda: SCENE in [e.text for e in ET.parse(os.path.join(root, scenes)).iter()]),
        (projects, lambda: PROJECT in [e.text for e in ET.parse(os.path.join(root, projects)).iter()]),
        (network, lambda: "HOSTNAME=%s" % HOST in open(os.path.join(root, network)).read()),
        (USER + "data/MXF/%s/%s.mxf" % (clip, clip),
         lambda: os.path.getsize(os.path.join(root, USER, "data/MXF", clip, clip + ".mxf")) > (2 << 20)),
    ]
    out = []
    for rel, check in checks:
        if rel in skip:
            continue
        try:
            ok = check()
        except (OSError, ET.ParseError, ValueError):
            ok = False
        if not ok:
            out.append(rel)
    return out


# ---- the plain starts ------------------------------------------------------------------------------

OPENED = re.compile(r'^\d+ +([\d.]+) open(?:at)?\((?:AT_FDCWD, |\d+, )?"((?:[^"\\]|\\.)*)", ([A-Z_|]+)')


def files_read(trace, root, until):
    """The stored files under root that the trace shows opened for reading before the time until."""
    out = set()
    prefix = os.path.realpath(root) + "/"
    with open(trace, errors="replace") as f:
        for line in f:
            m = OPENED.match(line)
            if not m or float(m.group(1)) > until or "O_WRONLY" in m.group(3):
                continue
            path = os.path.normpath(os.path.join(SOURCE, m.group(2)))
            if path.startswith(prefix):
                out.add(path[len(prefix):])
    return out


# The widths of the toolkit's message boxes; their right button (OK, No, Cancel) lies 88 left of the
# box's right edge and 50 above its bottom.
BOX_WIDTHS = (463, 720, 727)


def boxes(pid):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."],
                       capture_output=True, text=True)
    out = []
    for wid in r.stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        f = dict(re.findall(r"^\s*([^:\n]+):\s*(.*)$", info, re.M))
        if f.get("Map State") == "IsViewable" and f.get("Width", "").isdigit() and int(f["Width"]) in BOX_WIDTHS:
            out.append(tuple(int(f[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")))
    return out


def close_boxes(run):
    """The message boxes the main panel shows (a damaged setting is told by one) closed by their right
    button, as the operator closes them."""
    pid = run.sh.pids()["VX2MainPanel"]
    for _ in range(10):
        shown = boxes(pid)
        if not shown:
            return
        x, y, w, h = shown[0]
        subprocess.run(["xdotool", "mousemove", str(x + w - 88), str(y + h - 50), "click", "1"], check=True,
                       timeout=GUARD)
        wait_until(lambda: (x, y, w, h) not in boxes(pid), "the box closed")


def new_change(run):
    """Input 3 put on NEXT by a tap on its row in the main panel's input list; the stored NEXT status
    before and once it changed. Raises when it never changes."""
    path = os.path.join(run.own_root, NEXT_STATUS)

    def content():
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    before = content()
    changed = lambda: (lambda c: c if c is not None and c != before else None)(content())  # noqa: E731
    # A box the start shows late (a damaged setting is told once the panel is up) would take the tap:
    # boxes are closed and the tap made again until the change is stored.
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        close_boxes(run)
        for point in (INPUT_TAB, INPUT_ROW_3):
            subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], check=True,
                           timeout=GUARD)
        try:
            return before, wait_until(changed, "the NEXT status stored after the tap on input 3's row", guard=10)
        except AssertionError:
            if not boxes(run.sh.pids()["VX2MainPanel"]):
                raise
    raise AssertionError("the NEXT status never stored after the tap on input 3's row")


class Ground:
    """The filled root and what plain starts on it tell: the files they change and what they leave in
    them, the stored files read while the programs start, each program's peak memory."""

    def __init__(self, folder):
        self.folder = folder
        self.root = os.path.join(folder, "root")
        self.facts = os.path.join(folder, "facts.json")

    def prepare(self):
        if os.path.exists(self.facts):
            self.load()
            return
        os.makedirs(self.folder, exist_ok=True)
        log("filling a root as the system fills it")
        fill(self.root)
        with open(os.path.join(self.root, "clip")) as f:
            clip = f.read()
        os.unlink(os.path.join(self.root, "clip"))
        before = fingerprint(self.root)
        trace = os.path.join(self.folder, "start.trace")
        log("a plain start under strace")
        run = Run(self.root)
        try:
            run.launch(line="strace -f -qq --seccomp-bpf -ttt -e trace=open,openat -e signal=none -o %s "
                            "bash ./run.sh" % trace)
            run.wait_up(bound=120)
            after_traced = run.settled()
            until = time.time()
        finally:
            run.stop()
            run.remove()
        read = sorted(rel for rel in files_read(trace, os.path.join(os.path.realpath(SOURCE), "var"), until)
                      if rel in before and not before[rel].startswith(("link:", "special")))
        log("a plain start")
        run = Run(self.root)
        try:
            run.launch()
            up = run.wait_up()
            after = run.settled()
            memory = run.memory()
            new_change(run)
        finally:
            run.stop()
            run.remove()
        changed = changes(before, after_traced) | changes(before, after)
        self.data = dict(clip=clip, before=before, read=read, up=up, up_at=run.up_at, memory=memory,
                         left={rel: sorted({after_traced.get(rel), after.get(rel)} - {None}) for rel in changed},
                         gone=sorted(rel for rel in changed if rel not in after or rel not in after_traced))
        with open(self.facts, "w") as f:
            json.dump(self.data, f, indent=1, sort_keys=True)
        log("%d stored files read by the start; %d changed by a plain start: %s" %
            (len(read), len(changed), sorted(changed)))

    def load(self):
        with open(self.facts) as f:
            self.data = json.load(f)

    def table(self):
        """Every (file, damage) that applies, damage by damage (every file gets the first damages before any
        gets the last: a run cut short has met every file)."""
        out = []
        for kind, (make, _) in DAMAGES.items():
            for rel in self.data["read"]:
                with open(os.path.join(self.root, rel), "rb") as f:
                    data = f.read()
                if make(data, random.Random(0)) not in (None, data):
                    out.append((rel, kind))
        return out


# ---- a case ----------------------------------------------------------------------------------------

def run_case(ground, rel, kind, seed, keep=None):
    """One start on a copy of the ground with rel damaged by kind; the faults found (empty: none)."""
    facts = ground.data
    with open(os.path.join(ground.root, rel), "rb") as f:
        original = f.read()
    run = Run(ground.root)
    faults = []
    try:
        if not damage(run.own_root, rel, kind, seed):
            return ["the damage %s does not apply to %s" % (kind, rel)]
        run.launch()
        try:
            run.wait_up()
        except AssertionError as e:
            faults.append(str(e))
            return faults
        after = run.settled()
        aside = re.compile(r"^%s(\.(failed|broken)-.*|/.*)?$" % re.escape(rel))
        for changed in sorted(changes(facts["before"], after)):
            if aside.match(changed) or after.get(changed) in facts["left"].get(changed, ()):
                continue
            if RESTORED.match(changed) or changed in ANSWERED or changed in DERIVED.get(rel, ()):
                continue
            if changed not in after and changed in facts["gone"]:
                continue
            faults.append("changed by the start: %s (%s)" % (changed, "removed" if changed not in after else
                                                               "new" if changed not in facts["before"] else
                                                               "other content"))
        lost = stored_values(run.own_root, facts["clip"], skip={rel})
        if lost:
            faults.append("stored changes lost: %s" % lost)
        if must_be_named(rel, kind, original) and not any(rel in line for line in run.lines()):
            faults.append("no line names %s" % rel)
        for name, peak in run.memory().items():
            bound = facts["memory"].get(name, 0) + MEMORY_MARGIN
            if peak > bound:
                faults.append("%s's peak memory %d MiB, above %d MiB" % (name, peak >> 20, bound >> 20))
        try:
            new_change(run)
        except AssertionError as e:
            faults.append(str(e))
        faults += ["crash: " + c for c in run.crashes()]
        if run.ended():
            faults.append("ended: %s" % run.ended())
        return faults
    finally:
        if faults and keep:
            run.keep(keep, re.sub(r"[^\w.-]+", "_", "%s.%s." % (rel, kind)))
        run.stop()
        run.remove()


# The named cases, each a damage whose file's reader has a way of its own through it, with the seed of
# its damage: the folder map unreadable and shortened, a B file and the card emulation's setting that are endless, a clock file whose zone is
# "As\xb9a/Tokyo", the panel status cut, the remote-control defaults emptied; the files a start writes
# again from others (the user templates' order, the streaming last state; that state cut short is
# said, as it still reads as text), a template folder's order whose values are all -1, 2147483648 or
# empty (it parses, and is said and rebuilt), a preset template with values of 2147483648 (said and left
# out), a preset template and the
# titler's record of the last choices, each replaced or refused without a line; the persistent network
# file as a link to /dev/zero and the name servers' file as a pipe (read as no setting without a line, a
# pipe's read waiting for a writer).
NAMED = [
    (USER + "PathInfo.xml", "random", 1),
    (USER + "PathInfo.xml", "cut", 1),
    (PROJECT_FILES + "ProjectResource/InputListB.xml", "dev-zero", 1),
    ("usr/share/orvanta/ConfigFiles/audio_false_data.txt", "dev-zero", 1),
    ("etc/sysconfig/clock", "flipped", 15),
    (USER + "resources/CurrentStatus/CurrentStatusB.xml", "cut", 1),
    (USER + "resources/SystemSetting/StreamControlCenterSetting.xml", "empty", 1),
    (USER + "data/TitlerTemplates/.order.xml", "fifo", 1),
    (USER + "resources/Templates/templates_en/.order.xml", "text-minus-one", 1),
    (USER + "resources/Templates/templates_en/.order.xml", "text-2147483648", 1),
    (USER + "resources/Templates/templates_en/.order.xml", "text-empty", 1),
    (USER + "tmp/Streaming/LastData.sav", "random", 1),
    (USER + "tmp/Streaming/LastData.sav", "cut", 1),
    (USER + "resources/Templates/templates_en/Caption.xml", "dev-zero", 1),
    (USER + "resources/Templates/templates_en/Caption.xml", "text-2147483648", 1),
    (USER + "resources/Templates/templates_en/TitlerLastPathSetting.xml", "folder", 1),
    ("etc/sysconfig/network", "dev-zero", 1),
    ("etc/resolv.conf", "fifo", 1),
]


def cases(ground, count=None, seed=0, only=None):
    """The cases to run as (file, damage, seed of the damage): the named cases and a sample of count more
    drawn by seed from the table (count None: the whole table), those matching only."""
    table = ground.table()
    named = [(rel, kind, s) for rel, kind, s in NAMED if (rel, kind) in table]
    if count is None:
        chosen = named + [(rel, kind, seed) for rel, kind in table]
    else:
        rest = [c for c in table if c not in [(rel, kind) for rel, kind, _ in NAMED]]
        chosen = named + [(rel, kind, seed) for rel, kind in random.Random(seed).sample(rest, min(count, len(rest)))]
    if only:
        chosen = [c for c in chosen if re.search(only, "%s %s" % c[:2])]
    return chosen


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--all", action="store_true", help="the whole table")
    parser.add_argument("--cases", type=int, default=8, help="the sample's size beside the named cases")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--lanes", type=int, default=1, help="processes that run cases side by side")
    parser.add_argument("--only", help="only the cases whose 'file damage' matches this")
    parser.add_argument("--ground", help="a folder for the filled root (kept for later runs)")
    parser.add_argument("--lane", help=argparse.SUPPRESS)
    args = parser.parse_args(argv[1:])
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    keep = os.environ.get("ORVANTA_DAMAGE_KEEP")
    if args.lane:  # a lane: the ground is ready; the cases of its share
        runsh.enter()
        ground = Ground(args.ground)
        ground.load()
        index, lanes = map(int, args.lane.split("/"))
        chosen = cases(ground, None if args.all else args.cases, seed, args.only)[index::lanes]
        failed = 0
        for rel, kind, damage_seed in chosen:
            faults = run_case(ground, rel, kind, damage_seed, keep)
            failed += bool(faults)
            print(json.dumps(dict(file=rel, damage=kind, faults=faults)), flush=True)
        return 1 if failed else 0
    folder = args.ground or os.path.join(BUILD, "tests", "damage")
    ground = Ground(folder)
    if not os.path.exists(ground.facts):
        # The ground is made in a process of its own (its namespaces are its own).
        r = subprocess.run([sys.executable, "-c", "import damage; damage.Ground(%r).prepare()" % folder],
                           cwd=os.path.dirname(os.path.abspath(__file__)))
        if r.returncode:
            return r.returncode
    ground.load()
    log("seed %d (--seed %d makes the same damages)" % (seed, seed))
    lanes = [subprocess.Popen([sys.executable, os.path.abspath(__file__), "--lane", "%d/%d" % (i, args.lanes),
                               "--ground", folder, "--seed", str(seed), "--cases", str(args.cases)] +
                              (["--all"] if args.all else []) + (["--only", args.only] if args.only else []),
                              stdout=subprocess.PIPE, text=True) for i in range(args.lanes)]
    failed = total = 0
    import selectors
    sel = selectors.DefaultSelector()
    for p in lanes:
        sel.register(p.stdout, selectors.EVENT_READ)
    open_lanes = len(lanes)
    while open_lanes:
        for key, _ in sel.select():
            line = key.fileobj.readline()
            if not line:
                sel.unregister(key.fileobj)
                open_lanes -= 1
                continue
            try:
                r = json.loads(line)
            except ValueError:
                print(line, end="")
                continue
            total += 1
            failed += bool(r["faults"])
            print("%s %s %s: %s" % ("FAIL" if r["faults"] else "ok  ", r["file"], r["damage"],
                                     "; ".join(r["faults"]) or "every check holds"), flush=True)
    for p in lanes:
        p.wait()
    print("%d cases, %d failed (seed %d)" % (total, failed, seed))
    return 1 if failed or any(p.returncode not in (0, 1) for p in lanes) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
