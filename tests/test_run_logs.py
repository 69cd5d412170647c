"""The logs of a fresh start and of a second one, as ./run.sh starts the system (runsh.py: run.sh itself
in namespaces of the test's own), read as a person reads them after a show, through the run's own system
logger (var/var/log/syslog, and errors.log for the lines at error priority, which the syslog's line
form does not show) and the programs' own output files:

- no line at error priority, and no line with "error" or "fail" in it, but those of PRESCRIBED, each
  with its reason;
- no line logged more often than once a second: the same text of the same identity at most 60 times in
  any minute, and twice within one second in ten seconds at most (a state that repeats per frame is
  logged when it begins and when it ends);
- no work done over and over at a start: no text one program writes more than three times within one
  second, but those of runsh.START_BURSTS (one line per item of a list), each with its reason;
- one clock: the root is given a zone far from the host's (with a half-hour offset), and every stamp of
  the syslog, of the operation log and of the service-log index falls within the run in that zone;
- every program's lines carry an identity that the README's table lists for it, and its output file is
  the one named there.

Each start lasts until the main panel has shown its first picture, the back-end's release timer has run
(20 s after its start) and the main panel's fan check has run (a minute after its first clock tick: both
sensors read, seen through inotify, or a line of the check)."""

import ctypes
import datetime
import os
import re
import signal
import struct
import time
import unittest
import zoneinfo

import runsh

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
# A zone of the database whose offset differs from the host's by hours and a half: a stamp in any whole-hour
# zone, UTC among them, falls outside the run.
ZONE = "America/St_Johns"
FANS = "sys/class/hwmon/hwmon1/device"
# Lines the system is to write at a normal start, each with the reason its words are no fault.
PRESCRIBED = runsh.START_PRESCRIBED
WORDS = runsh.ERROR_WORDS
LINE = runsh.SYSLOG_LINE


def prescribed(line):
    return any(re.search(rx, line) for rx, _ in PRESCRIBED)


class Inotify:
    """Reads of files seen by the kernel (IN_ACCESS), whatever the mount's access-time rules."""
    IN_ACCESS = 0x1
    IN_NONBLOCK = 0o4000

    def __init__(self):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.watches = {}
        self.read = set()

    def watch(self, path):
        wd = self.libc.inotify_add_watch(self.fd, path.encode(), self.IN_ACCESS)
        if wd < 0:
            raise OSError(ctypes.get_errno(), "inotify_add_watch " + path)
        self.watches[wd] = path

    def seen(self):
        """The watched paths read so far."""
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            data = b""
        while data:
            wd, _, _, length = struct.unpack_from("iIII", data)
            self.read.add(self.watches.get(wd))
            data = data[16 + length:]
        return self.read

    def close(self):
        os.close(self.fd)


class FreshAndSecondStart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        runsh.enter()

    maxDiff = None

    def setUp(self):
        self.zone = zoneinfo.ZoneInfo(ZONE)

    def box_zone(self, run):
        """The root's zone as a box of that zone has it (run.sh keeps a root's own)."""
        etc = os.path.join(run.var, "etc")
        os.makedirs(os.path.join(etc, "sysconfig"))
        with open(os.path.join(etc, "sysconfig/clock"), "w") as f:
            f.write('ZONE="%s"\n' % ZONE)
        os.symlink("/usr/share/zoneinfo/" + ZONE, os.path.join(etc, "localtime"))

    def start_over(self, run, began):
        """A start (begun at began) until it is over, then Ctrl-C: each program's output as the start
        left it, its programs' pids and the start's times (aware, in the box's zone)."""
        fans = Inotify()
        try:
            for n in (1, 2):
                path = os.path.join(run.var, FANS, "fan%d_input" % n)
                runsh.wait_until(lambda: os.path.exists(path), "the fan sensors of the box")
                fans.watch(path)
            runsh.wait_until(lambda: "NEXT painted its first renderer texture" in run.log("VX2MainPanel"),
                             "the NEXT view's first picture", guard=300)
            runsh.wait_until(lambda: "timeoutErrorPop" in run.log("UnitControlService"),
                             "the back-end's release timer", guard=120)
            # Its check reads both sensors, or says that it could not.
            runsh.wait_until(lambda: len(fans.seen()) == 2 or "MainWindow::sensorProc" in run.log("VX2MainPanel"),
                             "the main panel's fan check", guard=180)
        finally:
            fans.close()
        outputs = {name: run.output(name[:-4]) for name in os.listdir(run.logs) if name.endswith(".out")}
        pids = run.pids()
        os.killpg(run.proc.pid, signal.SIGINT)
        self.assertEqual(run.proc.wait(180), 0, "\n".join(run.lines[-20:]))
        return outputs, pids, began, datetime.datetime.now(self.zone)

    def test_a_fresh_and_a_second_start(self):
        began = datetime.datetime.now(self.zone)
        run = runsh.started(self, SOURCE, BUILD, "runlogs.", prepare=self.box_zone)
        starts = [self.start_over(run, began)]
        began = datetime.datetime.now(self.zone)
        run.start()
        starts.append(self.start_over(run, began))
        syslog = run.log_lines("syslog")
        errors = run.log_lines("errors.log")
        began, ended = starts[0][2], starts[1][3]

        with self.subTest("no error line"):
            found = [l for l in errors if not prescribed(l)]
            found += [l for l in syslog if WORDS.search(l) and not prescribed(l)]
            for n, (outputs, _, _, _) in enumerate(starts):
                found += ["%s (start %d): %s" % (name, n + 1, l) for name, text in sorted(outputs.items())
                          for l in text.splitlines() if WORDS.search(l)]
            self.assertEqual(found, [])

        with self.subTest("no flood"):
            self.assertEqual(runsh.floods(syslog), [])

        with self.subTest("no work done over and over"):
            self.assertEqual(runsh.bursts(syslog), [])

        with self.subTest("one zone"):
            window = (began - datetime.timedelta(seconds=90), ended + datetime.timedelta(seconds=90))
            stray = [l for l in syslog if LINE.match(l) and
                     not window[0] <= self.stamp(LINE.match(l).group(1), ended) <= window[1]]
            self.assertEqual(stray[:5], [], "syslog lines outside the run in %s (of %d)" % (ZONE, len(stray)))
            for name in ("j4_ope.log", "j4_ope_debug.log"):
                with open(os.path.join(run.logs, name), errors="replace") as f:
                    lines = f.read().splitlines()
                self.assertTrue(lines, name)
                stray = [l for l in lines if not window[0] <= datetime.datetime.fromisoformat(l.split()[0]) <= window[1]
                         or datetime.datetime.fromisoformat(l.split()[0]).utcoffset() != began.utcoffset()]
                self.assertEqual(stray[:5], [], "%s lines outside the run in %s" % (name, ZONE))
            with open(os.path.join(run.logs, "loglist")) as f:
                index = f.read().split()
            self.assertEqual(index[0], "syslog")
            first = datetime.datetime.strptime(" ".join(index[1:3]), "%Y/%m/%d %H:%M").replace(tzinfo=self.zone)
            self.assertTrue(window[0] - datetime.timedelta(minutes=1) <= first <= window[1], index)

        with self.subTest("identities"):
            table = readme_identities()
            for outputs, pids, _, _ in starts:
                mine = {pid: name for name, pid in pids.items()}
                for name in pids:
                    self.assertIn(name, table, "the README lists no identities of %s" % name)
                    self.assertIn(name + ".out", table[name][1])
                    self.assertIn(name + ".out", outputs)
                listed = set().union(*(ids for ids, _ in table.values()))
                wrong = set()
                for l in syslog:
                    m = LINE.match(l)
                    if not m:
                        continue
                    name = mine.get(int(m.group(3)))
                    if name and m.group(2) not in table.get(name, ((), ()))[0]:
                        wrong.add("%s logs as %s" % (name, m.group(2)))
                    elif not name and m.group(2) not in listed:
                        wrong.add("pid %s logs as %s" % (m.group(3), m.group(2)))
                self.assertEqual(sorted(wrong), [])

    def stamp(self, text, ended):
        """A syslog stamp (no year) in the box's zone, in the year that puts it nearest the run's end."""
        t = datetime.datetime.strptime("%d %s" % (ended.year, re.sub(" +", " ", text)), "%Y %b %d %H:%M:%S")
        t = t.replace(tzinfo=self.zone)
        return t if t <= ended + datetime.timedelta(days=1) else t.replace(year=ended.year - 1)


def readme_identities():
    """The README's table of identities: program -> (its identities, the files its output goes to)."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        text = f.read()
    m = re.search(r"^ *\| program \| identities in `syslog` \|.*?\n((?: *\|.*\n)+)", text, re.M)
    if not m:
        raise AssertionError("the README has no table of the programs' identities")
    table = {}
    for row in m.group(1).splitlines()[1:]:
        cells = [c.strip() for c in row.strip().strip("|").split("|")]
        names = re.findall(r"`([^`]+)`", cells[0])
        if names:
            table[names[0]] = (set(re.findall(r"`([^`]+)`", cells[1])), set(re.findall(r"`([^`]+)`", cells[2])))
    return table


if __name__ == "__main__":
    unittest.main()
