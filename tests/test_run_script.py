"""./run.sh as a person uses it, on this build, in namespaces of the test's own (runsh.py: run.sh itself,
with install-deps.sh and cmake answering at once):

- Ctrl-C typed on its terminal at any moment of its start stops everything it started: a first run
  counts the lines its start writes (the build's among them); then one run for each of those lines is
  interrupted as soon as that line appears, and one while each step that writes nothing on the terminal
  runs (the dependencies' check, the configure step, a build with nothing to do). Each says "run:
  stopping" on the terminal, ends with 0 within the stop's bound and leaves no process of its system
  root, of the step it stopped, and no pid file.
- --stick takes an exFAT or a FAT image, a whole-disk file system or one in the first partition of a
  DOS partition table: the run attaches it on a loop device (blkid reads the file system there) and
  detaches it at the stop. Any other image is refused with status 2 and a message naming it and what it
  holds, before anything is installed or built.
- The run's own system logger writes the programs' system-log lines to var/var/log/syslog in its line
  form (time, host, identity[pid], text): the back-end's start-up line is there, and the date index
  that the service-log page reads gives the current log's first time and, as it grows, its latest.
- The README's --stick example, its commands as it writes them (the image made in a folder of the
  test's): the file manager's Import and Export pages offer the stick in their device box, and the box
  shows it once chosen, read off the screen (tesseract) and at the place the sub panel reports for it;
  the choice mounts it through the platform-daemon double, whose journal holds the mount. Then an
  operator's session on that run: a take on the main panel, a 20 s recording, a 15 s stream to a local
  nginx, the recording exported to the stick and a clip of the stick imported into the movie library
  (the sub panel's requests from a client at the input-method server's identity, as the soak run sends
  them); errors.log then holds no line but those of runsh.SESSION_PRESCRIBED, each with its reason."""

import datetime
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import zoneinfo

import numpy

import runsh

sys.path.insert(0, os.path.join(os.environ["ORVANTA_SOURCE"], "tools/doubles/screencheck"))
import labelcheck  # noqa: E402
import ocr  # noqa: E402
import ptcpeer  # noqa: E402

sys.path.insert(0, os.path.join(os.environ["ORVANTA_SOURCE"], "scripts"))
import soak  # noqa: E402
from test_streaming_service import Nginx  # noqa: E402

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
GUARD = 60.0
# The run's own bound on a stop (its programs, then the X screen, then what is left), with room for a
# loaded machine.
STOP_GUARD = 180.0
MIB = 1024 * 1024


def sh(*args):
    subprocess.run(args, check=True, capture_output=True, timeout=GUARD)


def file_system(path, kind, size):
    """An image file of size bytes holding a file system of kind (exfat, vfat, ext4) or nothing (None)."""
    with open(path, "wb") as f:
        f.truncate(size)
    if kind == "exfat":
        sh("mkfs.exfat", path)
    elif kind == "vfat":
        sh("mkfs.vfat", path)
    elif kind == "ext4":
        sh("mkfs.ext4", "-q", "-F", path)


def partitioned(path, kind, size=64 * MIB, start=2048):
    """A disk image with a DOS partition table whose one partition, from sector start, holds kind
    (None: a table without partitions)."""
    with open(path, "wb") as f:
        f.truncate(size)
    if kind is None:
        subprocess.run(["sfdisk", "-q", path], input="label: dos\n", text=True, check=True,
                       capture_output=True, timeout=GUARD)
        return
    subprocess.run(["sfdisk", "-q", path], input="label: dos\nstart=%d, type=7\n" % start, text=True,
                   check=True, capture_output=True, timeout=GUARD)
    part = path + ".part"
    file_system(part, kind, size - start * 512)
    sh("dd", "if=" + part, "of=" + path, "bs=512", "seek=%d" % start, "conv=notrunc,sparse", "status=none")
    os.unlink(part)


def loops_of(image):
    r = subprocess.run(["losetup", "-n", "-O", "NAME", "-j", image], capture_output=True, text=True,
                       timeout=GUARD, check=True)
    return r.stdout.split()


class StopsAtEveryLineOfItsStart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        runsh.enter()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="runscript.")
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def new_run(self):
        folder = os.path.join(self.folder, "run%d" % len(self.runs))
        os.makedirs(folder)
        run = runsh.RunSh(SOURCE, BUILD, folder)
        self.runs.append(run)
        return run

    def interrupted(self, run, what, typed=False):
        """Ctrl-C on the run's terminal (typed here unless typed already): it says so, ends with 0, and
        nothing of it is left."""
        if not typed:
            run.interrupt()
        try:
            status = run.wait_end(STOP_GUARD)
        except subprocess.TimeoutExpired:
            self.fail("%s: the run did not end within %d s of Ctrl-C; it said:\n%s" %
                      (what, STOP_GUARD, "\n".join(run.lines[-30:])))
        self.assertEqual(status, 0, "%s: the run's status; it said:\n%s\nits last steps:\n%s" %
                         (what, "\n".join(run.lines[-30:]), run.last_steps()))
        # The terminal echoes the Ctrl-C ("^C") where the line begins.
        run.wait_line(r"^(\^C)?run: stopping$")
        left = runsh.wait_gone(run.root)
        self.assertEqual(left, [], "%s: processes of the run left after its end" % what)
        self.assertFalse(os.path.exists(os.path.join(run.var, "run.pid")), "%s: a stale pid file" % what)

    def test_ctrl_c_at_every_line(self):
        first = self.new_run()
        first.launch(terminal=True)
        first.wait_line(r"press Ctrl-C to stop", guard=120)
        count = len(first.lines)
        self.interrupted(first, "after the whole start")
        start_lines = first.lines[:count]
        first.stop()
        self.assertGreater(count, 3, "the start's lines: %s" % start_lines)
        for index, line in enumerate(start_lines):
            with self.subTest(line=line):
                run = self.new_run()
                run.launch(terminal=True)
                run.wait_count(index + 1, guard=120)
                self.interrupted(run, "Ctrl-C after %r" % line)
                run.stop()

    def test_ctrl_c_while_each_silent_step_runs(self):
        for step in ("install-deps.sh", "cmake -S", "cmake --build"):
            with self.subTest(step=step):
                run = self.new_run()
                held = os.path.join(run.folder, "held")
                run.launch(terminal=True, RUNSH_HOLD=step, RUNSH_HOLD_FILE=held)

                def pid():
                    try:
                        with open(held) as f:
                            return int(f.read())
                    except (OSError, ValueError):
                        return None

                step_pid = runsh.wait_until(pid, "the run at %r" % step, guard=120, seen=run.last_steps)
                self.interrupted(run, "Ctrl-C while %r runs" % step)
                self.assertFalse(os.path.exists("/proc/%d" % step_pid), "%r left running" % step)
                run.stop()

    def test_ctrl_c_while_the_run_carries_out_a_continue(self):
        """A Ctrl-C that reaches the run's bash as it carries out a `continue` (the start's loop over the
        programs RUN_ONLY leaves out; the run's loop over its programs has one too): bash drops a signal
        that comes there, for good, and a run that took its Ctrl-C itself went on as if none had come (it
        never ended). gdb holds the run's bash at its first `continue` after the build while the Ctrl-C
        is typed."""
        if not shutil.which("gdb"):
            self.skipTest("requires gdb")
        run = self.new_run()
        held, release = os.path.join(run.folder, "build-held"), os.path.join(run.folder, "build-release")
        with open(os.path.join(run.folder, "stubs", "cmake"), "w") as f:
            # The build step: the bash that runs it (its parent) noted, held until released.
            f.write('#!/bin/sh\necho "cmake $*" >>%s\ncase "$1" in --build)\n'
                    '  echo $PPID >%s.new && mv %s.new %s\n'
                    '  while [ ! -e %s ]; do sleep 0.05; done\n  echo "ninja: no work to do." ;;\nesac\n'
                    % (run.stub_log, held, held, held, release))
        run.launch(terminal=True, RUN_ONLY="UnitControlService")

        def read(path):
            try:
                with open(path) as f:
                    return f.read().strip()
            except OSError:
                return None

        bash = int(runsh.wait_until(lambda: read(held), "the run's build step", guard=120,
                                    seen=run.last_steps))
        attached, hit, go = (os.path.join(run.folder, n) for n in ("gdb-attached", "at-continue", "go"))
        gdb = subprocess.Popen(
            ["gdb", "-q", "-batch", "-p", str(bash)] +
            sum((["-ex", c] for c in (
                "handle SIGINT nostop noprint pass", "handle SIGTERM nostop noprint pass",
                "handle SIGHUP nostop noprint pass", "break continue_builtin",
                "shell touch " + attached, "continue", "shell touch " + hit,
                "shell while [ ! -e %s ]; do sleep 0.05; done" % go, "delete", "detach")), []),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            runsh.wait_until(lambda: os.path.exists(attached), "gdb on the run's bash", guard=60)
            open(release, "w").close()
            runsh.wait_until(lambda: os.path.exists(hit), "the run at a continue", guard=60,
                             seen=run.last_steps)
            run.interrupt()
            # The Ctrl-C's signal pending in the held bash (or on its way to it) as it goes on.
            time.sleep(0.5)
            open(go, "w").close()
            gdb.wait(GUARD)
        finally:
            if gdb.poll() is None:
                gdb.kill()
                gdb.wait()
        self.interrupted(run, "Ctrl-C while the run carries out a continue", typed=True)
        run.stop()

    def test_a_program_the_ctrl_c_killed_as_it_started(self):
        """A program of the run killed by SIGINT (an interrupt, as a Ctrl-C where it runs would give it)
        is taken for the stop it asks for, said as such, and the run ends with 0. Here the streaming
        service is a stand-in that dies so at its start."""
        run = self.new_run()
        stand_in = os.path.join(self.folder, "interrupted")
        with open(stand_in, "w") as f:
            f.write("#!/usr/bin/env python3\nimport os, signal\n"
                    "signal.signal(signal.SIGINT, signal.SIG_DFL)\nos.kill(os.getpid(), signal.SIGINT)\n")
        os.chmod(stand_in, 0o755)
        run._bind(stand_in, os.path.join(run.source, "build/streaming/app/VX2StreamingService"))
        run.launch(terminal=True)
        try:
            status = run.wait_end(STOP_GUARD)
        except subprocess.TimeoutExpired:
            self.fail("the run did not end; it said:\n%s" % "\n".join(run.lines[-30:]))
        self.assertEqual(status, 0, "the run's status; it said:\n%s" % "\n".join(run.lines[-30:]))
        run.wait_line(r"^run: stopping$")
        self.assertEqual(runsh.wait_gone(run.root), [], "processes of the run left after its end")
        self.assertFalse(os.path.exists(os.path.join(run.var, "run.pid")), "a stale pid file")


class StopsWithinItsBound(unittest.TestCase):
    """A program that does not end when stopped (here the back-end, a stand-in that ignores SIGTERM, among
    the fewest peers): run.sh's stop kills it once its bounds have passed, bounds in seconds however long
    each of its rounds takes (on a loaded machine every process it starts waits for a time slice; here
    each of its sleeps of 0.1 s takes 0.4 s); and a run.sh that has not ended by the harness's own bound
    is killed with every process of its run, the X screen and the logger among them, as a failure of
    the stop that names them."""

    @staticmethod
    def deaf_back_end(run):
        path = os.path.join(run.folder, "deaf")
        with open(path, "w") as f:
            f.write("#!/bin/sh\ntrap '' TERM\necho $$ >%s.ready\nwhile :; do /bin/sleep 1; done\n" % path)
        os.chmod(path, 0o755)
        run._bind(path, os.path.join(run.source, "build/service/system/UnitControlService"))
        slow = os.path.join(run.folder, "stubs", "sleep")
        with open(slow, "w") as f:
            f.write('#!/bin/sh\ncase "$*" in 0.1) exec /bin/sleep 0.4 ;; esac\nexec /bin/sleep "$@"\n')
        os.chmod(slow, 0o755)

    @staticmethod
    def deaf_run(case, prefix):
        """The run started, once its deaf back-end ignores SIGTERM."""
        run = runsh.started(case, SOURCE, BUILD, prefix, prepare=StopsWithinItsBound.deaf_back_end,
                            RUN_ONLY="UnitControlService")
        runsh.wait_until(lambda: os.path.exists(os.path.join(run.folder, "deaf.ready")), "the deaf back-end")
        return run

    def test_a_program_deaf_to_the_stop_is_killed_within_the_bound(self):
        run = self.deaf_run(self, "runbound.")
        began = time.monotonic()
        os.killpg(run.proc.pid, signal.SIGINT)
        # 30 s for the programs, 10 s more for what is left, and the rounds' last sleep.
        try:
            status = run.wait_end(55)
        except subprocess.TimeoutExpired:
            self.fail("the run did not end within 55 s of its stop; it said:\n%s" % "\n".join(run.lines[-20:]))
        took = time.monotonic() - began
        self.assertEqual(status, 0, "\n".join(run.lines[-20:]))
        self.assertGreater(took, 35, "the deaf program was killed before the stop's bounds had passed; the run "
                           "said:\n%s" % "\n".join(run.lines[-20:]))
        run.wait_line(r"^run: UnitControlService \(pid \d+\) did not end when stopped; killing it$")
        self.assertEqual(runsh.wait_gone(run.root), [], "processes of the run left after its end")

    def test_a_run_that_outlives_the_harness_bound_leaves_no_process(self):
        run = self.deaf_run(self, "runkill.")
        before = runsh.processes_of(run.root)
        self.assertTrue(any(command.startswith("Xvfb ") for _, command in before), before)
        with self.assertRaisesRegex(AssertionError, r"run.sh did not end within 2 s of its stop") as raised:
            run.stop(guard=2)
        for name in ("Xvfb", "rsyslogd", "UnitControlService"):
            self.assertIn(name, str(raised.exception))
        self.assertEqual(runsh.processes_of(run.root), [], "processes of the run left after the kill")


class SystemLog(unittest.TestCase):
    """The run's system logger writes every program's system-log lines to var/var/log/syslog, in its line
    form: the back-end's start-up line is there under its identity and process id."""

    def test_back_end_lines_reach_the_runs_syslog(self):
        run = runsh.started(self, SOURCE, BUILD, "runlog.")
        pid = run.pid("UnitControlService")
        form = re.compile(r"^[A-Z][a-z]{2} [ 123]\d \d\d:\d\d:\d\d %s Common\[%d\]: \[\d+\]: main 203: "
                          r"UCS is initialized success$" % (re.escape(socket.gethostname()), pid))
        # Polled until the line is there, within a bound that holds on a loaded machine.
        end = time.monotonic() + 120
        while True:
            lines = run.log().splitlines()
            if any(form.match(line) for line in lines) or time.monotonic() > end:
                break
            time.sleep(0.2)
        self.assertTrue(any(form.match(line) for line in lines),
                        "no back-end start-up line in var/var/log/syslog; its last lines:\n%s" % "\n".join(lines[-20:]))
        # The date index that the service-log page reads names the current log.
        with open(os.path.join(run.logs, "loglist")) as f:
            index = f.read().splitlines()
        self.assertTrue(any(re.fullmatch(r"syslog \d{4}/\d\d/\d\d \d\d:\d\d \d{4}/\d\d/\d\d \d\d:\d\d", line)
                            for line in index), index)

    def test_the_log_index_follows_the_current_log(self):
        """The date index gives the current log's first and latest times: once the log has been written
        in a later minute than the run began in, the index's line says so (the service-log page shows
        that range), and its first time stays."""
        run = runsh.started(self, SOURCE, BUILD, "runindex.")
        index = os.path.join(run.logs, "loglist")
        syslog = os.path.join(run.logs, "syslog")

        def line():
            with open(index) as f:
                found = [l.split() for l in f.read().splitlines() if l.startswith("syslog ")]
            return found[0] if found else None

        # The index's times are the box's, in the zone of the run's root.
        zone = zoneinfo.ZoneInfo(os.readlink(os.path.join(run.var, "etc/localtime")).split("zoneinfo/")[-1])

        def minute(seconds=None):
            when = datetime.datetime.now(zone) if seconds is None else datetime.datetime.fromtimestamp(seconds, zone)
            return when.strftime("%Y/%m/%d %H:%M")

        began = runsh.wait_until(line, "the current log's index line")
        first = " ".join(began[1:3])
        # A record written in a minute after the first one.
        runsh.wait_until(lambda: minute() > first or None, "a later minute", guard=90)
        with open(syslog, "a") as f:
            f.write("a record of a later minute\n")
        written = minute(os.stat(syslog).st_mtime)
        later = runsh.wait_until(lambda: (lambda l: l if l and " ".join(l[3:5]) >= written else None)(line()),
                                 "the index line's last time at %s" % written, guard=GUARD)
        self.assertEqual(" ".join(later[1:3]), first, later)

    def test_a_pid_file_a_cut_left_does_not_stop_the_logger(self):
        """A power cut leaves the logger's pid file in var/run, and by the next start its process id may be
        another program's (here this test's own): the run starts all the same."""
        def stale_pid_file(run):
            os.makedirs(os.path.join(run.var, "run"))
            with open(os.path.join(run.var, "run/rsyslogd.pid"), "w") as f:
                f.write("%d\n" % os.getpid())

        run = runsh.started(self, SOURCE, BUILD, "runpid.", prepare=stale_pid_file,
                            RUN_ONLY="UnitControlService")
        self.assertIn("run: started rsyslogd", "\n".join(run.lines))


# (name, how the image is made, file system the run names, first partition's offset or None)
GOOD = (
    ("whole_exfat", lambda p: file_system(p, "exfat", 64 * MIB), "exfat", None),
    ("whole_fat", lambda p: file_system(p, "vfat", 64 * MIB), "vfat", None),
    ("partitioned_exfat", lambda p: partitioned(p, "exfat"), "exfat", 2048 * 512),
    ("partitioned_fat", lambda p: partitioned(p, "vfat"), "vfat", 2048 * 512),
)
# (name, how the image is made, what the message says it holds)
BAD = (
    ("whole_ext4", lambda p: file_system(p, "ext4", 16 * MIB), "found: ext4"),
    ("zeros", lambda p: file_system(p, None, 16 * MIB), "found: nothing"),
    ("partitioned_ext4", lambda p: partitioned(p, "ext4", 32 * MIB),
     "found: a DOS partition table whose first partition holds ext4"),
    ("table_without_partitions", lambda p: partitioned(p, None, 16 * MIB),
     "found: a DOS partition table without partitions"),
)


class StickImages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        runsh.enter()
        for tool in ("mkfs.exfat", "mkfs.vfat", "mkfs.ext4", "sfdisk", "losetup", "blkid"):
            if not shutil.which(tool):
                raise unittest.SkipTest("requires %s" % tool)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="runstick.")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def stick_run(self, name, make):
        """The image made by make(path) and run.sh --stick with it launched: (image, run)."""
        image = os.path.join(self.folder, name + ".img")
        make(image)
        run = runsh.RunSh(SOURCE, BUILD, os.path.join(self.folder, name))
        run.launch(["--stick", image])
        return image, run

    def test_exfat_and_fat_images_are_attached(self):
        for name, make, kind, offset in GOOD:
            with self.subTest(image=name):
                image, run = self.stick_run(name, make)
                try:
                    line = run.wait_line(r"^run: stick ", guard=120)
                    m = re.match(r"^run: stick (\S+) \((\w+)\) attached on (/dev/loop\d+) as (\S+)$", line)
                    self.assertTrue(m, line)
                    self.assertEqual((m.group(1), m.group(2)), (image, kind))
                    self.assertEqual(m.group(4).endswith("-part1"), offset is not None, line)
                    device = m.group(3)
                    shown = subprocess.run(["losetup", "-n", "-O", "OFFSET,BACK-FILE", device], capture_output=True,
                                           text=True, timeout=GUARD, check=True).stdout.split()
                    self.assertEqual(shown, [str(offset or 0), image])
                    probed = subprocess.run(["blkid", "-p", "-o", "value", "-s", "TYPE", device],
                                            capture_output=True, text=True, timeout=GUARD).stdout.strip()
                    self.assertEqual(probed, kind)
                finally:
                    run.stop()
                self.assertEqual(run.proc.returncode, 0, "\n".join(run.lines[-30:]))
                self.assertEqual(loops_of(image), [], "loop devices left on the image")

    def test_other_images_are_refused_before_install_and_build(self):
        for name, make, holds in BAD:
            with self.subTest(image=name):
                image, run = self.stick_run(name, make)
                try:
                    status = run.wait_end(GUARD)
                    run.wait_line(r"^run: --stick: ")
                finally:
                    run.stop()
                said = "\n".join(run.lines)
                self.assertEqual(status, 2, said)
                self.assertIn("run: --stick: %s holds no exFAT or FAT file system" % image, said)
                self.assertIn("(%s)" % holds, said)
                self.assertFalse(os.path.exists(run.stub_log), "installed or built before the check: %s" %
                                 (open(run.stub_log).read() if os.path.exists(run.stub_log) else ""))
                self.assertEqual(loops_of(image), [])
                self.assertFalse(os.path.exists(os.path.join(run.var, "run.pid")))


if __name__ == "__main__":
    unittest.main()


# The sub panel's window (run.sh starts it with "-down") and, in it, the file manager's tab, its Import and
# Export tabs and their device box; the first row of the box's list as it opens below the box (screen);
# the box's field (window).
SUB = (320, 1080)
FILE_MANAGER_TAB = (1108 + 40, 8 + 26)
PAGE_TABS = {"Import": (293, 94), "Export": (477, 94)}
DEVICE_BOX = (1050, 165)
DEVICE_LIST_FIRST = (1340, 1297)
DEVICE_FIELD = (860, 142, 365, 48)
PAGE_BUTTON = (630, 410, 127, 48)
STICK_NAME = "Orvanta_RunStick_0001-0:0"
# The session's recording and stream (s), the take button of the main panel (its middle) and the file
# manager's service with the adapters of the session's client for it.
RECORDING_SECONDS, STREAM_SECONDS = 20, 15
TAKE_BUTTON = (soak.TAKE[0] + soak.TAKE[2] // 2, soak.TAKE[1] + soak.TAKE[3] // 2)
FILES, DEVICES = "IFileManagerController", "IRemoteDeviceController"
UNMOUNT_TYPE_FILEMANAGER = 2
FORMS = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).FORMS
# An import's notice of a movie's progress (another notice follows).
MOVIE_PROGRESS = 31


def readme_stick_example():
    """The README's --stick example: its commands, split where the line chains them."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        lines = [l.strip() for l in f if "./run.sh --stick" in l and "&&" in l]
    if len(lines) != 1:
        raise AssertionError("the README's --stick example: %s" % lines)
    return [c.strip() for c in lines[0].split("&&")]


class ReadmeStickOnThePages(unittest.TestCase):
    def setUp(self):
        runsh.enter()
        for tool in ("mkfs.exfat", "losetup", "blkid", "tesseract"):
            if not shutil.which(tool):
                raise unittest.SkipTest("requires %s" % tool)
        self.folder = tempfile.mkdtemp(prefix="readmestick.")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=GUARD)

    def tap(self, x, y):
        # A finger stays on the glass a moment: the tabs and boxes take a press and a release apart.
        self.xdotool("mousemove", x, y, "mousedown", "1", "sleep", "0.2", "mouseup", "1")

    def grab(self):
        r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
                            "1920x1848", "-i", os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo",
                            "-pix_fmt", "rgb24", "-"], capture_output=True, timeout=GUARD, check=True)
        return numpy.frombuffer(r.stdout, numpy.uint8).reshape(1848, 1920, 3)

    def texts(self, program):
        return labelcheck.request(self.labels, program, guard=GUARD)

    def device_box(self):
        """The device box's text as the sub panel reports it drawn, or None."""
        x, y, w, h = DEVICE_FIELD
        for t in self.texts("VX2SubPanel"):
            tx, ty, tw, th = t["rect"]
            if t["class"] == "VXCombobox" and SUB[0] + x <= tx + tw // 2 <= SUB[0] + x + w and \
                    SUB[1] + y <= ty + th // 2 <= SUB[1] + y + h:
                return t["text"]
        return None

    def page_button(self, page):
        """Whether the page's own button (Import or Export, between its two sides) is drawn."""
        x, y, w, h = PAGE_BUTTON
        return any(t["text"] == page and SUB[0] + x <= t["rect"][0] + t["rect"][2] // 2 <= SUB[0] + x + w and
                   SUB[1] + y <= t["rect"][1] + t["rect"][3] // 2 <= SUB[1] + y + h for t in self.texts("VX2SubPanel"))

    def test_the_readme_example_shows_the_stick_on_the_import_and_export_pages(self):
        commands = readme_stick_example()
        run_words = commands[-1].split()
        self.assertEqual(run_words[:2], ["./run.sh", "--stick"], commands)
        # The commands run where a person types them, at the checkout's top (the test's folder stands for it).
        image = os.path.join(self.folder, run_words[2])
        for command in commands[:-1]:
            subprocess.run(command, shell=True, cwd=self.folder, check=True, timeout=GUARD,
                           stdout=subprocess.DEVNULL)
        self.labels = os.path.join(self.folder, "labels")
        os.makedirs(self.labels)
        nginx = Nginx(os.path.join(self.folder, "nginx"))
        self.addCleanup(nginx.close)
        run = runsh.RunSh(SOURCE, BUILD, os.path.join(self.folder, "run"))
        self.addCleanup(run.stop)
        # The session's client takes the input-method server's identity: a stand-in binds nothing there.
        run.stand_in("imeserver/imeserver", self.folder)
        peer = soak.Peer(soak.OWN)
        self.addCleanup(peer.close)
        run.start(args=["--stick", image] + run_words[3:], ORVANTA_LABEL_DUMP=self.labels)
        self.assertTrue(any(re.match(r"^run: stick .* attached on /dev/loop\d+ as \S+$", l) for l in run.lines),
                        "\n".join(run.lines[-20:]))
        runsh.wait_until(lambda: "NEXT painted its first renderer texture" in run.log("VX2MainPanel"),
                         "the main panel's first picture", guard=240)
        self.texts("VX2SubPanel")
        self.tap(SUB[0] + FILE_MANAGER_TAB[0], SUB[1] + FILE_MANAGER_TAB[1])
        # The file manager's first opening shows its notice on the main panel; the pages load after its OK.
        ok = runsh.wait_until(lambda: [t for t in self.texts("VX2MainPanel") if t["text"] == "OK" and t["enabled"]],
                              "the file manager's notice")[0]
        x, y, w, h = ok["textRect"]
        self.xdotool("mousemove", x + w // 2, y + h // 2, "sleep", "0.5", "click", "1")
        mounts = 0
        for page, (px, py) in PAGE_TABS.items():
            with self.subTest(page=page):
                self.tap(SUB[0] + px, SUB[1] + py)
                runsh.wait_until(lambda: self.page_button(page), "the %s page's %s button" % (page, page))
                self.tap(SUB[0] + DEVICE_BOX[0], SUB[1] + DEVICE_BOX[1])
                # The box's list opens below it with the stick; its row chosen, the box shows the stick.
                runsh.wait_until(lambda: "RunStick" in ocr.read(self.grab(), (DEVICE_LIST_FIRST[0] - 180,
                                                                               DEVICE_LIST_FIRST[1] - 22, 560, 44),
                                                                single_line=True),
                                 "the stick in the %s page's device list" % page,
                                 seen=lambda: ocr.read(self.grab(), (DEVICE_LIST_FIRST[0] - 180,
                                                                     DEVICE_LIST_FIRST[1] - 22, 560, 44)))
                self.xdotool("mousemove", *DEVICE_LIST_FIRST, "sleep", "0.4", "click", "1")
                shown = runsh.wait_until(lambda: (lambda t: t if t and "RunStick" in t else None)(self.device_box()),
                                         "the stick in the %s page's device box" % page, seen=self.device_box)
                self.assertEqual(shown, STICK_NAME + ("-part1" if "-part1" in "".join(run.lines) else ""))
                x, y, w, h = DEVICE_FIELD
                self.assertIn("RunStick", ocr.read(self.grab(), (SUB[0] + x, SUB[1] + y, w, h), single_line=True))
                mounts += 1
                runsh.wait_until(lambda: len(self.journalled_mounts(run)) >= mounts,
                                 "the %s page's mount in the platform-daemon double's journal" % page,
                                 seen=lambda: self.journalled_mounts(run))
        self.session(run, peer, nginx)
        # The pages' taps with the stick in and the session write nothing at error priority but the lines
        # prescribed.
        errors = [l for l in run.log_lines("errors.log")
                  if not any(re.search(rx, l) for rx, _ in runsh.SESSION_PRESCRIBED)]
        self.assertEqual(errors, [])

    def session(self, run, peer, nginx):
        """A take, a recording, a stream, the recording exported to the stick and a clip of the stick
        imported (the stick mounted as the Export and the Import pages mount it), each answered as the
        sub panel waits for it."""
        sc, rc, _, files, devices = (peer.register(i) for i in (soak.SC, soak.RC, soak.NV, FILES, DEVICES))
        notices = lambda: peer.frames_of(soak.ADAPTERS[soak.NV][1], soak.NV + "Notify", "takeStopNotify")
        takes = len(notices())
        self.tap(*TAKE_BUTTON)
        runsh.wait_until(lambda: len(notices()) > takes, "the take's stop notice")

        peer.call(soak.RC, "setFileName", rc, "session")
        after = peer.count()
        peer.call(soak.RC, "rec", rc)
        self.assertEqual(peer.notice(soak.RC, "recStartNotify", after), 0, "the recording's start")
        time.sleep(RECORDING_SECONDS)
        after = peer.count()
        peer.call(soak.RC, "recStop", rc)
        peer.notice(soak.RC, "recStopNotify", after)

        # The stream's settings as the streaming page sends them, again until the service takes them.
        end = time.monotonic() + 120
        while "real video bitrate" not in run.log("VX2StreamingService"):
            self.assertLess(time.monotonic(), end, "the streaming service never took the stream's settings")
            after = peer.count()
            peer.call(soak.SC, "setStreamingInfo", sc, 1, 2, nginx.url(), "SESSIONKEY", 0, "clip", 0, 0)
            peer.wait(soak.ADAPTERS[soak.SC][0], soak.SC + "CallBack", "setStreamingInfoCallBack", after)
            time.sleep(1.0)
        for name, code, pause in (("startStreaming", soak.LIVE_STARTED, STREAM_SECONDS),
                                  ("stopStreaming", soak.LIVE_STOPPED, 0)):
            after = peer.count()
            peer.call(soak.SC, name, sc)
            self.assertEqual(peer.notice(soak.SC, name + "Notify", after), code, name)
            time.sleep(pause)

        # The recording, as the Export page lists it, onto the stick where the page mounted it.
        callback = soak.ADAPTERS[FILES][0]
        after = peer.count()
        peer.call(FILES, "initializeRecodingList", files)
        total = peer.wait(callback, FILES + "CallBack", "initializeRecodingListCallBack", after).items()[0][2]
        after = peer.count()
        peer.call(FILES, "getRecodingList", files, 0, total)
        listed = peer.wait(callback, FILES + "CallBack", "getRecodingListCallBack", after).items()[5][2]
        clips = [e for e in ptcpeer.unpack_list(listed, FORMS["FileManagerDefine::_tagFileInfo/list"])
                 if not e["bIsFolder"]]
        self.assertEqual(len(clips), 1, clips)
        clip = clips[0]["wstrFilePath"].rstrip(b"\0").decode()
        device, stick = self.mount(run, peer, devices, writable=True)
        exported = os.path.join(stick, os.path.basename(clip))
        after = peer.count()
        peer.call(FILES, "exportRecording", files, 4, 1, stick, device, [clips[0]["iID"]])
        notify = soak.ADAPTERS[FILES][1]
        exports = lambda: [f.items() for f in peer.frames_of(notify, FILES + "Notify", "exportNotify", after)]
        runsh.wait_until(lambda: [n for n in exports() if n[3][2] >= 1.0 or n[2][2] != 0],
                         "the export's last notice", guard=120, seen=exports)
        # The export's end unmounts the stick: mounted again, it holds the recording whole (the stick's
        # mounts are the run's, in a mount namespace of its own: seen through the back-end's root).
        _, stick = self.mount(run, peer, devices, writable=True)
        seen = "/proc/%d/root" % run.pid("UnitControlService")
        self.assertEqual(os.path.getsize(seen + exported), os.path.getsize(clip))

        # A clip put on the stick, then imported into the movie library from the stick as the Import page
        # mounts it.
        source = os.path.join(stick, "SessionClip.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30000/1001",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "3", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2",
                        seen + source], check=True, timeout=GUARD)
        _, stick = self.mount(run, peer, devices, writable=False)
        source = os.path.join(stick, "SessionClip.mp4")
        block = ptcpeer.pack("wstring", source) + ptcpeer.pack("bool", False)
        after = peer.count()
        with peer.sending:
            peer.panel.call(peer.panel.cat[FILES]["id"], soak.method(FILES, "importMovies"),
                            ptcpeer.pack("int32", files) + ptcpeer.pack("int32", 1) +
                            ptcpeer.pack("int32", len(block)) + ptcpeer.pack_raw(block) + ptcpeer.pack("int", 1) +
                            ptcpeer.pack("int32", 1))
        imported = runsh.wait_until(lambda: [f for f in peer.frames_of(notify, FILES + "Notify", "importNotify", after)
                                             if f.items()[1][2] != MOVIE_PROGRESS], "the import's notice",
                                    guard=120)
        self.assertEqual(imported[0].items()[1][2], 0, "the import's notice")
        self.assertIn(b"SessionClip", imported[0].items()[8][2])

    @staticmethod
    def mount(run, peer, devices, writable):
        """The stick, the one device the back-end lists, mounted as the Export (writable) or the Import
        page mounts it: its identity and its mount path on the system (the panel's reading of the
        box's path the reply carries, inside the run's root)."""
        callback = soak.ADAPTERS[DEVICES][0]
        after = peer.count()
        peer.call(DEVICES, "getDeviceList", devices)
        listed = peer.wait(callback, DEVICES + "CallBack", "getDeviceListCallBack", after).items()[3][2]
        found = ptcpeer.unpack_list(listed, FORMS["FileManagerDefine::_tagDeviceInfo/list"])
        if len(found) != 1:
            raise AssertionError("the back-end lists as devices: %s" % found)
        after = peer.count()
        peer.call(DEVICES, "mountUFD", devices, found[0]["devicePath"].rstrip(b"\0").decode(), int(writable),
                  UNMOUNT_TYPE_FILEMANAGER)
        items = peer.wait(callback, DEVICES + "CallBack", "mountDeviceCallback", after).items()
        if items[3][2] != 0:
            raise AssertionError("the stick's mount answered %d" % items[3][2])
        return items[1][2].rstrip(b"\0").decode(), run.root + items[2][2].rstrip(b"\0").decode()

    @staticmethod
    def journalled_mounts(run):
        path = os.path.join(run.logs, "sysdaemons.jsonl")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [l for l in f if "exfatmount" in l and '"mode"' in l]

