"""The installed tree. `cmake --install` of this build into a prefix inside a temporary system root gives
the product: programs in bin/, libraries in lib64/ with their soname links, data in share/orvanta/, and
no test double. The emulated-run package, installed on top, adds the doubles of the platform daemons
and worker services and puts the card emulation in the card library's place. The licence texts lie in
share/orvanta/, and the open-source notices name the Debian package (dpkg's answer) of every library the
product's files need (ldd's answer). The back-end and the recording service then start from the
installed tree on the emulated card, with every library of the project loaded from the prefix (read back
from /proc/<pid>/maps, ldd and readelf)."""

import html.parser
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import ptcpeer
from test_host import GUARD, Lines, Panel, free_block, method

BUILD = os.path.realpath(os.environ["ORVANTA_BUILD"])
CMAKE = os.environ["CMAKE_COMMAND"]
# An unusual prefix: nothing may depend on the system's own being /usr.
PREFIX = "/opt/orvanta-2"

PROGRAMS = ["MXFSplice-x64", "UnitControlService", "VX2RecordingService", "mxfrescue"]
# The project's libraries by soname (or file name where the library has no soname), each a file of
# lib64/ or a link to one there.
LIBRARIES = ["libAvioSim.so.1", "libJ4Avio.so.1", "libJ4MxfRec.so.1", "libWTQX-Linux-x64.so", "libj4sys.so"]
OURS = re.compile(r"^lib(AvioSim|J4Avio|J4MxfRec|WTQX-Linux-x64|j4sys)\.so")
EMULATED_RUN = "libexec/orvanta"


def install(prefix, *extra):
    r = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix] + list(extra),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        raise AssertionError("cmake --install %s failed:\n%s" % (" ".join(extra), r.stdout[-4000:]))


def listing(top):
    out = set()
    for d, dirs, files in os.walk(top):
        for n in dirs + files:
            out.add(os.path.relpath(os.path.join(d, n), top))
    return out


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def run_env():
    """The environment of a program of the installed tree: nothing points into the build folder."""
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "LD_PRELOAD")}
    env["PATH"] = os.pathsep.join(p for p in env.get("PATH", "").split(os.pathsep)
                                  if p and not os.path.realpath(p).startswith(BUILD))
    return env


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.tmp.name, "root")
        cls.prefix = cls.root + PREFIX
        install(cls.prefix)
        cls.product = listing(cls.prefix)
        cls.product_card = os.readlink(os.path.join(cls.prefix, "lib64/libJ4Avio.so.1"))
        install(cls.prefix, "--component", "emulated-run")
        cls.emulated = listing(cls.prefix)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_product_is_the_deliverables_and_no_double(self):
        for p in PROGRAMS:
            self.assertIn("bin/" + p, self.product)
        for lib in LIBRARIES:
            self.assertIn("lib64/" + lib, self.product)
        for d in ("share/orvanta/root/DefaultData_ZJ/PathInfo.xml", "share/orvanta/root/DefaultData_CN/PathInfo.xml",
                  "share/orvanta/TestData/VideoData.yuv", "share/orvanta/TestData/AudioData.pcm"):
            self.assertIn(d, self.product)
        # The soname links point at the versioned files beside them; the product's card library is the
        # card library itself.
        self.assertEqual(self.product_card, "libJ4Avio.so.1.24")
        self.assertEqual(os.readlink(os.path.join(self.prefix, "lib64/libJ4MxfRec.so.1")), "libJ4MxfRec.so.1.16")
        # No double, no test program, no development link beside a versioned library.
        self.assertFalse([p for p in self.product if p.startswith("libexec")], self.product)
        self.assertFalse([p for p in self.product
                          if re.search(r"(_tests|test_host|harness|sysdaemons|ptcworkers|ptcpeer|fake_|double)", p)])
        versioned = {m.group(1) for m in (re.fullmatch(r"lib64/(lib[^/]*\.so)\.\d+", p) for p in self.product) if m}
        self.assertTrue(versioned)
        self.assertFalse([n for n in versioned if "lib64/" + n in self.product])

    def test_the_emulated_run_package_adds_the_doubles_and_the_emulation_as_the_card(self):
        added = self.emulated - self.product
        for p in ("sysdaemons", "workers/ptcworkers.py", "ptcpeer/ptcpeer.py", "ptc_catalogue.py"):
            self.assertIn(EMULATED_RUN + "/" + p, added)
        self.assertFalse([p for p in added if not (p + "/").startswith("libexec/")], added)
        self.assertEqual(os.readlink(os.path.join(self.prefix, "lib64/libJ4Avio.so.1")), "libAvioSim.so.1")

    def test_every_program_and_library_finds_the_projects_libraries_in_the_prefix(self):
        lib64 = os.path.join(self.prefix, "lib64")
        elves = [os.path.join(self.prefix, p) for p in sorted(self.emulated)
                 if (p.startswith("bin/") or p.startswith("lib64/") or p.startswith(EMULATED_RUN))
                 and not os.path.islink(os.path.join(self.prefix, p))
                 and os.path.isfile(os.path.join(self.prefix, p)) and is_elf(os.path.join(self.prefix, p))]
        self.assertGreaterEqual(len(elves), len(PROGRAMS) + 5)
        for path in elves:
            dynamic = subprocess.run(["readelf", "-d", path], stdout=subprocess.PIPE, text=True).stdout
            runpath = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]", dynamic)
            here = os.path.dirname(path)
            rel = os.path.relpath(lib64, here)
            expected = "$ORIGIN" if rel == "." else "$ORIGIN/" + rel
            self.assertEqual(runpath, [expected], path)
            ldd = subprocess.run(["ldd", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 env=run_env()).stdout
            self.assertNotIn("not found", ldd, path)
            for name, where in re.findall(r"^\s*(\S+) => (\S+)", ldd, re.M):
                if OURS.match(name):
                    self.assertEqual(os.path.realpath(os.path.dirname(where)), os.path.realpath(lib64),
                                     "%s: %s from %s" % (path, name, where))

    def test_the_open_source_notices_name_every_package_an_installed_program_needs(self):
        share = os.path.join(self.prefix, "share/orvanta")
        with open(os.path.join(share, "EULA.html"), encoding="utf-8") as f:
            self.assertIn("End-User License Agreement", f.read())
        with open(os.path.join(share, "OSS.html"), encoding="utf-8") as f:
            rows = NoticeRows.read(f.read())
        named = {row[0] for row in rows}
        for row in rows:
            self.assertEqual(len(row), 3, row)
            self.assertTrue(all(row), "an entry without its name, version or licence: %s" % (row,))
        # Every library that ldd finds for a file of the product and that is not the project's own comes
        # from a package the notices name; dpkg tells which package that is.
        elves = [os.path.join(self.prefix, p) for p in sorted(self.product)
                 if not os.path.islink(os.path.join(self.prefix, p)) and os.path.isfile(os.path.join(self.prefix, p))
                 and is_elf(os.path.join(self.prefix, p))]
        needed = set()
        for path in elves:
            ldd = subprocess.run(["ldd", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 env=run_env()).stdout
            for name, where in re.findall(r"^\s*(\S+) => (/\S+)", ldd, re.M):
                if not os.path.realpath(where).startswith(os.path.realpath(self.prefix) + "/"):
                    needed.add(os.path.realpath(where))
        self.assertGreater(len(needed), 50)
        missing = {}
        for lib in sorted(needed):
            package = dpkg_owner(lib)
            if package not in named:
                missing[lib] = package
        self.assertEqual(missing, {}, "libraries whose packages OSS.html does not name")

    def test_the_back_end_and_the_recording_service_run_from_the_installed_tree(self):
        root, prefix = self.root, self.prefix
        for d in ("orvanta", "etc", "var/log", "tmp"):
            os.makedirs(os.path.join(root, d), exist_ok=True)
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        env = dict(run_env(), PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=root, QV_PREFIX=PREFIX,
                   QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", UCS_HOST_LOG="1", RECSVC_HOST_LOG="1")
        doubles = os.path.join(prefix, EMULATED_RUN)
        sysd_journal = os.path.join(self.tmp.name, "sysdaemons.jsonl")
        procs, panels = [], []
        ucs_pid = None
        try:
            # The streaming and media services are not built: the installed worker double stands for them.
            workers = subprocess.Popen([sys.executable, os.path.join(doubles, "workers/ptcworkers.py"), "5", "8",
                                        "--catalogue", os.path.join(doubles, "ptc_catalogue.py"),
                                        "--journal", os.path.join(self.tmp.name, "workers.jsonl")],
                                       stdout=subprocess.PIPE, text=True, env=env)
            procs.append(workers)
            lines = Lines(workers)
            for o in (5, 8):
                lines.wait_for("ready %d" % ptcpeer.identity(o))
            rec = subprocess.Popen([os.path.join(prefix, "bin/VX2RecordingService")], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, env=env, cwd=self.tmp.name)
            procs.append(rec)
            Lines(rec).wait_for("Initialize 011: RecordingFactory initialize Success")
            sysd = subprocess.Popen([os.path.join(doubles, "sysdaemons"), "--command-port", "0", "--shutdown-port",
                                     "0", "--journal", sysd_journal, "--",
                                     os.path.join(prefix, "bin/UnitControlService")],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env,
                                    cwd=self.tmp.name)
            procs.append(sysd)
            ucs = Lines(sysd)
            ucs.wait_for(r"main 203: UCS is initialized success")
            ucs_pid = child_pid(sysd_journal)
            # The back-end filled the data root from the installed factory data.
            self.assertTrue(os.path.isdir(os.path.join(root, "orvanta/defaultuser")))

            # Port 1000 answers a panel, and the back-end holds a client id at the installed recording
            # service: a remaining-time request is answered only then.
            panel = Panel(2)
            panels.append(panel)
            rc = "IRecordingController"
            cid = panel.register(rc)
            panel.register_notify(rc, cid)
            answered = False
            deadline = time.monotonic() + GUARD
            while not answered and time.monotonic() < deadline:
                panel.call(81, method(rc, "getRemainTimes"), ptcpeer.pack("int32", cid))
                try:
                    f = panel.frames.get(timeout=0.2)
                except Exception:
                    continue
                answered = (f.object_id, f.method) == (7, method("IRecordingControllerCallBack",
                                                                 "getRemainTimesCallBack"))
            self.assertTrue(answered, "the back-end did not reach the recording service")

            # Each process loaded the project's libraries from the prefix and nothing from the build.
            lib64 = os.path.realpath(os.path.join(prefix, "lib64"))
            installed = os.path.realpath(prefix) + "/"
            expected = {ucs_pid: {"libj4sys.so", "libAvioSim.so.1.24"},
                        rec.pid: {"libj4sys.so", "libAvioSim.so.1.24", "libJ4MxfRec.so.1.16",
                                  "libWTQX-Linux-x64.so"}}
            for pid, names in expected.items():
                mapped = mapped_files(pid)
                self.assertFalse([m for m in mapped if m.startswith(BUILD + "/") and not m.startswith(installed)],
                                 mapped)
                ours = {m for m in mapped if OURS.match(os.path.basename(m))}
                self.assertEqual({os.path.dirname(m) for m in ours}, {lib64}, ours)
                self.assertEqual({os.path.basename(m) for m in ours}, names)
                self.assertEqual(os.path.realpath("/proc/%d/exe" % pid), os.path.realpath(
                    os.path.join(prefix, "bin", "UnitControlService" if pid == ucs_pid else "VX2RecordingService")))
        finally:
            for p in panels:
                p.close()
            if ucs_pid is None and os.path.exists(sysd_journal):
                try:
                    ucs_pid = child_pid(sysd_journal, wait=False)
                except LookupError:
                    pass
            # The back-end first: the platform-daemon double leaves its child running when it is stopped.
            if ucs_pid is not None:
                try:
                    os.kill(ucs_pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            for p in reversed(procs):
                if p.poll() is None:
                    p.terminate()
                try:
                    p.wait(GUARD)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(GUARD)
            if ucs_pid is not None:
                wait_gone(ucs_pid)


class NoticeRows(html.parser.HTMLParser):
    """The entries of the notices' table, each a list of its cells' texts (the heading left out): a row of
    the package and its version, with the cell of the licence row under it (class "licence") added.
    The word joiners that keep a word on one line are left out."""

    def __init__(self):
        super().__init__()
        self.rows, self.cell, self.licence = [], None, False

    @classmethod
    def read(cls, text):
        p = cls()
        p.feed(text)
        return p.rows

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.licence = ("class", "licence") in attrs
            if not self.licence:
                self.rows.append([])
        elif tag == "td":
            self.cell = ""

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            if self.rows:
                self.rows[-1].append(self.cell.replace("\u2060", "").strip())
            self.cell = None
        elif tag == "tr" and not self.licence and self.rows and not self.rows[-1]:
            self.rows.pop()

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def dpkg_owner(path):
    """The package dpkg names for a library file, under either name of a merged /usr."""
    names = [path, path[4:] if path.startswith("/usr/") else "/usr" + path]
    for name in names:
        r = subprocess.run(["dpkg-query", "-S", name], capture_output=True, text=True)
        if r.returncode == 0:
            return r.stdout.split(":")[0].split(",")[0].strip()
    return None


def child_pid(journal, wait=True):
    end = time.monotonic() + (GUARD if wait else 0)
    while True:
        if os.path.exists(journal):
            with open(journal) as f:
                for line in f:
                    if line.strip():
                        e = json.loads(line)
                        if e.get("event") == "child-started":
                            return e["pid"]
        if time.monotonic() >= end:
            raise LookupError("the platform-daemon double started no child")
        time.sleep(0.05)


def mapped_files(pid):
    out = set()
    with open("/proc/%d/maps" % pid) as f:
        for line in f:
            parts = line.split(None, 5)
            if len(parts) == 6 and parts[5].startswith("/"):
                out.add(os.path.realpath(parts[5].strip()))
    return out


def wait_gone(pid):
    """Waits until a killed process that is not our child has left (reaped by its parent or by init)."""
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().split(") ", 1)[1].startswith("Z"):
                    time.sleep(0.05)
                    continue
        except (FileNotFoundError, ProcessLookupError):
            return
        time.sleep(0.05)


if __name__ == "__main__":
    unittest.main()
