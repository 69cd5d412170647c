"""./run.sh itself, started on this build as an operator starts it, in namespaces of this test process's
own: a private network namespace (the identities 1000-1008, the player worker's and the streaming
remote-control ports are the run's alone; its interfaces are lo and a virtual eth0 at ETH0_ADDRESS), a
host name of its own (HOST_NAME, in a UTS namespace) and a private mount namespace in which the host's
name servers are HOST_DNS (its /etc/resolv.conf), the checkout's var/ is a folder of the test,
scripts/install-deps.sh and cmake answer at once (the test's build is made by CTest's dependencies),
build/ is the build under test and /tmp is a tmpfs of the run (its X screen's socket and lock). Nothing
of it reaches the host, and nothing of the host's own settings is the box's: a page that shows HOST_NAME
or HOST_DNS shows the machine it runs on.

enter() first, before any thread of the process starts (a process with threads cannot leave its
namespaces); then RunSh(source, build, folder).start(), the run's lines through wait_line(), the screen
through DISPLAY (set by start()), each program's pid through pid(name), the system log (each program's
lines) through log(name) and what a program wrote on its own output through output(name); stop() ends it
as Ctrl-C does."""

import ctypes
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

GUARD = 60.0
# run.sh's own bound on a stop (30 s for its programs, 10 s more for what is left, then SIGKILL), with room
# for a loaded machine.
STOP_GUARD = 90.0
_CLONE_NEWNS = 0x00020000
_CLONE_NEWUTS = 0x04000000
_CLONE_NEWNET = 0x40000000
_MS_BIND = 0x1000
_MS_REC = 0x4000
_MS_PRIVATE = 1 << 18
_MNT_DETACH = 2

_entered = False
# The hardware address of the namespace's eth0.
ETH0_ADDRESS = "02:00:00:17:70:01"
# The name and the name server the machine the run is on has, as the run's namespaces show them.
HOST_NAME = "host-of-the-run"
HOST_DNS = "192.0.2.199"


def wait_until(cond, what, guard=GUARD, seen=None):
    """cond's first true value, asked every 50 ms for guard seconds at most; a timeout names what was
    waited for and, where seen is given, what seen() tells of the state at the end."""
    end = time.monotonic() + guard
    while time.monotonic() < end:
        got = cond()
        if got:
            return got
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what + ("" if seen is None else "; seen: " + str(seen())))


def processes_of(root):
    """The processes whose environment names root as their system root, in this test's mount namespace
    (another test's run of the checkout names the same root in a namespace of its own), this process
    aside: (pid, command line)."""
    mark = ("QV_ROOT=" + root).encode()
    own = os.readlink("/proc/self/ns/mnt")
    me = os.getpid()
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == me:
            continue
        try:
            if os.readlink("/proc/%s/ns/mnt" % pid) != own:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if mark not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                found.append((int(pid), f.read().replace(b"\0", b" ").decode(errors="replace")))
        except OSError:
            continue
    return found


def wait_gone(root, guard=GUARD):
    """The processes of root still there after waiting up to guard seconds for each to end (none once
    they have all ended)."""
    end = time.monotonic() + guard
    for pid, _ in processes_of(root):
        try:
            fd = os.pidfd_open(pid)
        except OSError:  # already gone
            continue
        try:
            poller = select.poll()
            poller.register(fd, select.POLLIN)
            poller.poll(max(0.0, end - time.monotonic()) * 1000)
        finally:
            os.close(fd)
    return processes_of(root)


def _libc():
    return ctypes.CDLL(None, use_errno=True)


def _mount(source, target, fstype=None, flags=0, data=None):
    def b(s):
        return s.encode() if isinstance(s, str) else s
    if _libc().mount(b(source), b(target), b(fstype), flags, b(data)) != 0:
        raise AssertionError("mount %s on %s: %s" % (source, target, os.strerror(ctypes.get_errno())))


def enter():
    """The process's own network and mount namespaces (once), or a skip where the machine does not
    allow them."""
    global _entered
    if _entered:
        return
    if os.geteuid() != 0:
        raise unittest.SkipTest("requires root: mount and network namespaces")
    for tool in ("ip", "xdotool", "xwininfo", "ffmpeg", "Xvfb"):
        if not shutil.which(tool):
            raise unittest.SkipTest("requires %s" % tool)
    if threading.active_count() > 1:
        raise AssertionError("the run's namespaces are made before any thread starts")
    if _libc().unshare(_CLONE_NEWNS | _CLONE_NEWNET | _CLONE_NEWUTS) != 0:
        raise unittest.SkipTest("requires root: unshare: %s" % os.strerror(ctypes.get_errno()))
    _mount(None, "/", None, _MS_REC | _MS_PRIVATE)
    socket.sethostname(HOST_NAME)
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True, timeout=GUARD)
    # The box's network interface, as every box has it: one end of a virtual cable whose other end is in
    # the same namespace (nothing leaves it), with a fixed address, which the network page shows.
    subprocess.run(["ip", "link", "add", "eth0", "address", ETH0_ADDRESS, "type", "veth", "peer", "name",
                    "eth0peer"], check=True, timeout=GUARD)
    for end in ("eth0", "eth0peer"):
        subprocess.run(["ip", "link", "set", end, "up"], check=True, timeout=GUARD)
    _mount("runtmp", "/tmp", "tmpfs", 0, "mode=1777")
    resolv = "/tmp/.host-resolv.conf"
    with open(resolv, "w") as f:
        f.write("# the name servers of the machine the run is on\nnameserver %s\n" % HOST_DNS)
    _mount(resolv, "/etc/resolv.conf", None, _MS_BIND)
    _entered = True


# A line of the run's system log: "Mmm dd hh:mm:ss host identity[pid]: text", the text after the thread's
# "[tid]: " where a program writes one.
SYSLOG_LINE = re.compile(r"^(\w{3} [ \d]\d \d\d:\d\d:\d\d) \S+ ([^\s\[:]+)\[(\d+)\]: (?:\[\d+\]: )?(.*)$")


# Lines every start writes whose words read as faults, each with the reason they are none (a pattern and
# the reason): the back-end's release timer names its own method, information when the timer finds the
# held-back hardware signals already released by the vsync path (or none to release).
START_PRESCRIBED = (
    (r"Common\[\d+\]: \[\d+\]: HardwareControlThread 701: timeoutErrorPop nothing by GuiInitDone$",
     "the release timer's information line, named after its method"),
    (r"Common\[\d+\]: \[\d+\]: Initialize 101: HardwareControlThread::timeoutErrorPop (No Data|exist)$",
     "the release timer's information line, named after its method"),
)
# Lines of an operator's session past the start (the file manager's pages, an export) at error priority
# that are no fault, each with the reason: the device list unmounts the stick's mount point until the
# library answers that nothing is mounted there, which the library says at error priority, once per list;
# the export thread's destructor logs its start and finish at error priority after each export.
SESSION_PRESCRIBED = (
    (r"Common\[\d+\]: \[\d+\]: j4sys_usb_umount: \S+/media is not mounted$",
     "the device list's last unmount, which finds nothing mounted"),
    (r"Common\[\d+\]: \[\d+\]: ~FileExportThread\(\) 20[12]: delete instance : (start|finish)$",
     "the export thread's end after each export"),
) + START_PRESCRIBED
# The words of a line that tells of a fault.
ERROR_WORDS = re.compile(r"error|fail", re.I)


def floods(lines):
    """The texts of the system log's lines that came more often than once a second, each described: the
    same text of the same identity more than 60 times in some minute, or twice or more within one second
    in more than ten seconds (a start's bursts, such as every board's version block, are in one or two).
    A state that repeats per frame or per paint is logged when it begins and when it ends, or a line a
    second with the count of those left out."""
    times = {}
    for line in lines:
        m = SYSLOG_LINE.match(line)
        if m:
            # The stamps carry no year: a leap year reads every day; only their distances count here.
            stamp = time.mktime(time.strptime("2000 " + re.sub(" +", " ", m.group(1)), "%Y %b %d %H:%M:%S"))
            times.setdefault((m.group(2), m.group(4)), []).append(stamp)
    found = []
    for (identity, text), stamps in times.items():
        stamps.sort()
        j, most = 0, 0
        for i in range(len(stamps)):
            while stamps[i] - stamps[j] >= 60:
                j += 1
            most = max(most, i - j + 1)
        seconds = {}
        for t in stamps:
            seconds[t] = seconds.get(t, 0) + 1
        repeated = sum(1 for n in seconds.values() if n > 1)
        if most > 60 or repeated > 10:
            found.append("%s: %s (%d in a minute, repeated within %d seconds)" % (identity, text, most, repeated))
    return found



# Texts a start writes more than three times within one second, each with the reason the lines are the
# prescribed one line per item of a list (a pattern of the text and the reason); any other text is the
# same work done again.
START_BURSTS = (
    (r"^bool ProjectEffectPattern::(save|load)\(\) 101: true$",
     "one line per effect pattern file the start writes (a fresh root) or reads (a later start)"),
    (r"^Switch 200: SwitchDeviceController::(setEmbeddedAudioChannel|setSDInputAspect|setInputVideoFormat) Enter",
     "each input's setup given to the boards, once per input"),
    (r"^Switch 103: HardwareControlThread::(configVideoFormatIn|configResizeModeInput) result : 0$",
     "each input's setup given to the boards, once per input"),
    (r"^Switch 103: SSP ->03 05 01 9E 0C 6F 00 $",
     "the NEXT keyers switched off by each title, logo and effect layer the main panel clears at its start "
     "(the complement of what is on, at each request)"),
    (r"^SysVideo(Input|Output)View 100: (slotVideoFormatTypeNotify|slotSetVideo(Input|Output)Finish)$",
     "the sub panel's setup pages, one line per detected-format report: one report per source, eight"),
    (r"^Camera 243: Cam <- ", "the camera link's trace, one line per packet received"),
    (r"^Camera 245: ChangeState \[", "the camera link's state lines, one per camera and step"),
    (r"^MediaDiscovererService 101: MediaDiscovererService::initializeDiscoverer (Enter\.|Leave, Success\.)$",
     "the media discoverer's set-up, once per client that registers"),
)


def bursts(lines, allowed=START_BURSTS):
    """The texts one program (identity and process) wrote more than three times within one second of the
    system log, each described, but those allowed."""
    counts = {}
    for line in lines:
        m = SYSLOG_LINE.match(line)
        if m:
            key = (m.group(2), m.group(3), m.group(4))
            counts.setdefault(key, {}).setdefault(m.group(1), 0)
            counts[key][m.group(1)] += 1
    found = []
    for (identity, pid, text), seconds in counts.items():
        most = max(seconds.values())
        if most > 3 and not any(re.search(rx, text) for rx, _ in allowed):
            found.append("%s[%s]: %s (%d times within one second)" % (identity, pid, text, most))
    return found

# The test's build is made before the test runs: nothing to install or build here. Each stub notes that
# it ran (the run's checks come before both), and the build says what ninja says of a built tree. A step
# the test names in RUNSH_HOLD (the stub's name and the first words of its arguments: "install-deps.sh",
# "cmake -S", "cmake --build") writes its process id into RUNSH_HOLD_FILE and waits there to be stopped.
def started(case, source, build, prefix, prepare=None, **extra):
    """A RunSh of case's own (namespaces entered, a temporary folder), started with extra in its
    environment, stopped and removed when case ends; prepare, if given, is called with it first (its
    var/ is in place, nothing started)."""
    enter()
    folder = tempfile.mkdtemp(prefix=prefix)
    case.addCleanup(shutil.rmtree, folder, True)
    system = RunSh(source, build, folder)
    case.addCleanup(system.stop)
    if prepare:
        prepare(system)
    system.start(**extra)
    return system


STUB = """#!/bin/sh
echo "$(basename "$0") $*" >>"%s"
if [ -n "${RUNSH_HOLD:-}" ]; then
  case "$(basename "$0") $*" in "$RUNSH_HOLD"*) echo $$ >"$RUNSH_HOLD_FILE"; exec sleep 600 ;; esac
fi
case "$1" in --build) echo "ninja: no work to do." ;; esac
exit 0
"""


def default_interrupt():
    """In the child before run.sh: Ctrl-C's signal back to its default. A test started in the background
    of a shell inherits it ignored, and a shell script cannot trap a signal ignored when it started: its
    stop would never come."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)


class RunSh:
    def __init__(self, source, build, folder):
        if not _entered:
            raise AssertionError("runsh.enter() first")
        self.source = os.path.realpath(source)
        self.folder = folder
        self.var = os.path.join(self.source, "var")
        self.root = self.var  # the run's system root (QV_ROOT) as its programs see it
        self.logs = os.path.join(self.var, "var/log")
        self.proc = None
        self.terminal = None
        self.mounts = []
        self.lines = []
        self.cond = threading.Condition()
        os.makedirs(self.var, exist_ok=True)
        own_var = os.path.join(folder, "var")
        # A folder of an earlier run keeps its var/: a later run starts on the root that one left.
        os.makedirs(own_var, exist_ok=True)
        self._bind(own_var, self.var)
        stubs = os.path.join(folder, "stubs")
        os.makedirs(stubs, exist_ok=True)
        self.stub_log = os.path.join(folder, "stubs.log")
        for name in ("cmake", "install-deps.sh"):
            with open(os.path.join(stubs, name), "w") as f:
                f.write(STUB % self.stub_log)
            os.chmod(os.path.join(stubs, name), 0o755)
        self._bind(os.path.join(stubs, "install-deps.sh"), os.path.join(self.source, "scripts/install-deps.sh"))
        self.path = stubs + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        checkout_build = os.path.join(self.source, "build")
        if os.path.realpath(build) != os.path.realpath(checkout_build):
            os.makedirs(checkout_build, exist_ok=True)
            self._bind(os.path.realpath(build), checkout_build)

    def _bind(self, source, target):
        _mount(source, target, None, _MS_BIND)
        self.mounts.append(target)

    def stand_in(self, program, folder):
        """Puts a program that only waits in the place of one of the run's programs (its path under the
        build folder), in the test's mount namespace: run.sh starts it as any other and it binds nothing,
        so a test's own peer may take that program's identity."""
        path = os.path.join(folder, "stand-in-" + os.path.basename(program))
        with open(path, "w") as f:
            f.write("#!/bin/sh\nexec sleep infinity\n")
        os.chmod(path, 0o755)
        self._bind(path, os.path.join(self.source, "build", program))

    def start(self, **extra):
        self.launch(**extra)
        self.wait_line(r"press Ctrl-C to stop", guard=120)
        # A run of programs without a window (RUN_ONLY) starts no X screen.
        with self.cond:
            x = next((l for l in self.lines if re.match(r"^run: started Xvfb on (:\d+)", l)), None)
        if x:
            os.environ["DISPLAY"] = re.search(r"(:\d+)", x).group(1)

    def environment(self, **extra):
        """The environment a person's shell gives the run: no display, the stubs first on PATH. The test
        run's count of Mesa's rasteriser threads goes along: with one per core in each of a run's GL
        views, the panels of runs side by side spend a fifth of their time switching between them. So
        does the test suite's mark, by which it finds what a test left running."""
        env = {k: v for k, v in os.environ.items()
               if k in ("HOME", "LANG", "LC_ALL", "USER", "LOGNAME", "TERM", "LP_NUM_THREADS",
                        "ORVANTA_RUN_MARK")}
        env.update(PATH=self.path, LANG="C.UTF-8", DBUS_SESSION_BUS_ADDRESS="disabled:", **extra)
        return env

    def launch(self, args=(), terminal=False, line=None, **extra):
        """run.sh with args (or the shell command line given, from the checkout's folder) started, its
        lines read as they come. A session of its own, as from a terminal: the run's own stop reaches it
        by signal. With terminal, the session's controlling terminal is a pty of the test's and the run
        its foreground process group, so interrupt() is the Ctrl-C a person types."""
        env = self.environment(**extra)
        # A run started again after the last one ended: the last one's output goes.
        if self.proc and self.proc.stdout:
            self.proc.stdout.close()
        self.lines = []
        self.read_all = False
        # run.sh's own steps, traced into a file of the test's (not among the lines it writes), for a
        # run that ends before it says anything.
        self.trace = os.path.join(self.folder, "run.trace")
        trace = os.open(self.trace, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
        # Above the descriptors run.sh opens by number (3, the X screen's display file): a trace on one of
        # them would be written into that file.
        high = fcntl.fcntl(trace, fcntl.F_DUPFD, 10)
        os.close(trace)
        trace = high
        env["BASH_XTRACEFD"] = str(trace)
        if line is None:
            command = ["bash", "-x", os.path.join(self.source, "run.sh")] + list(args)
        else:
            command = ["bash", "-c", line]
        self.terminal = None
        try:
            if terminal:
                self.terminal, tty = pty.openpty()
                try:
                    # setsid --ctty: the new session takes the pty (standard input) as its terminal.
                    self.proc = subprocess.Popen(["setsid", "--ctty"] + command, cwd=self.source, env=env,
                                                 stdin=tty, stdout=tty, stderr=tty, pass_fds=(trace,),
                                                 preexec_fn=default_interrupt)
                finally:
                    os.close(tty)
                threading.Thread(target=self._read_terminal, daemon=True).start()
            else:
                self.proc = subprocess.Popen(command, cwd=self.source, env=env, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                             start_new_session=True, pass_fds=(trace,),
                                             preexec_fn=default_interrupt)
                threading.Thread(target=self._read, daemon=True).start()
        finally:
            os.close(trace)

    def interrupt(self):
        """Ctrl-C typed on the run's terminal."""
        os.write(self.terminal, b"\x03")

    def _read(self):
        for line in self.proc.stdout:
            self._line(line.rstrip("\n"))
        self._ended()

    def _read_terminal(self):
        rest = b""
        while True:
            try:
                data = os.read(self.terminal, 4096)
            except OSError:  # EIO: nothing holds the terminal's other side any more
                data = b""
            if not data:
                break
            rest += data
            while b"\n" in rest:
                line, rest = rest.split(b"\n", 1)
                self._line(line.decode(errors="replace").rstrip("\r"))
        if rest:
            self._line(rest.decode(errors="replace").rstrip("\r"))
        self._ended()

    def _line(self, line):
        with self.cond:
            self.lines.append(line)
            self.cond.notify_all()

    def _ended(self):
        with self.cond:
            self.read_all = True
            self.cond.notify_all()

    def wait_count(self, count, guard=GUARD):
        """Waits until the run has written count lines (or has ended); the lines written."""
        with self.cond:
            self.cond.wait_for(lambda: len(self.lines) >= count or self.read_all, guard)
            return len(self.lines)

    def wait_line(self, pattern, guard=GUARD, after=0):
        rx = re.compile(pattern)
        with self.cond:
            # An ended run counts once all it wrote has been read, so that its last words are shown.
            found = self.cond.wait_for(lambda: next((l for l in self.lines[after:] if rx.search(l)), None) or
                                       (self.proc.poll() is not None and self.read_all), guard)
            line = next((l for l in self.lines[after:] if rx.search(l)), None)
        if not line:
            how = "it ended with %s" % self.proc.returncode if found else "timed out"
            raise AssertionError("no run line matching %r (%s); the run said:\n%s\nits last steps:\n%s" %
                                 (pattern, how, "\n".join(self.lines[-40:]), self.last_steps()))
        return line

    def last_steps(self, count=30):
        try:
            with open(self.trace, errors="replace") as f:
                return "".join(f.readlines()[-count:])
        except OSError as e:
            return "(no trace: %s)" % e

    def ended_by_itself(self):
        """What a run that ended without being stopped said of its end: its status and its last lines
        (run.sh names the program that ended and shows the end of that program's output)."""
        with self.cond:
            self.cond.wait_for(lambda: self.read_all, GUARD)
            lines = list(self.lines)
        first = next((i for i, l in enumerate(lines) if re.match(r"^run: .* exited with status", l)), None)
        shown = lines[first:first + 40] if first is not None else lines[-30:]
        return "run.sh ended by itself with status %d before the test stopped it; it said:\n%s\n" % (
            self.proc.returncode, "\n".join("  " + l for l in shown))

    def count(self):
        with self.cond:
            return len(self.lines)

    def pid(self, name):
        line = self.wait_line(r"^run: started %s \(pid \d+\)" % re.escape(name))
        return int(re.search(r"\(pid (\d+)\)", line).group(1))

    def pids(self):
        """Every program this run started, by name."""
        with self.cond:
            found = [re.match(r"^run: started (\S+) \(pid (\d+)\)", l) for l in self.lines]
        return {m.group(1): int(m.group(2)) for m in found if m}

    def output(self, name):
        path = os.path.join(self.logs, name + ".out")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return f.read()

    def log(self, name=None):
        """The system log as the run's system logger wrote it (var/var/log/syslog), as one text; with name,
        only the lines of the program run.sh started as name (its identity's process id)."""
        try:
            with open(os.path.join(self.logs, "syslog"), errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return ""
        if name is None:
            return text
        # "time host identity[pid]: text", the time as "Mmm dd hh:mm:ss".
        mine = re.compile(r"^\S+ +\d+ \S+ \S+ [^ \[]*\[%d\]: " % self.pid(name))
        return "\n".join(line for line in text.splitlines() if mine.match(line))

    def log_lines(self, name):
        """The lines of one of the run's log files (var/var/log/<name>), none when it was never written."""
        try:
            with open(os.path.join(self.logs, name), errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def operations(self):
        path = os.path.join(self.logs, "j4_ope.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def wait_end(self, guard=GUARD):
        return self.proc.wait(guard)

    def keep_logs(self, prefix):
        """Copies the run's logs, journals and run.sh's own lines into the folder MAINPANEL_SCREENS names
        (when set), each name behind prefix, for a person to read after a failure."""
        folder = os.environ.get("MAINPANEL_SCREENS")
        if not folder or not os.path.isdir(self.logs):
            return
        for name in os.listdir(self.logs):
            if name.endswith((".out", ".log", ".jsonl")):
                shutil.copy(os.path.join(self.logs, name), os.path.join(folder, prefix + name))
        with open(os.path.join(folder, prefix + "sh.out"), "w") as f:
            f.write("\n".join(self.lines) + "\n")

    def stop(self, guard=STOP_GUARD):
        """The run stopped as Ctrl-C stops it. A run.sh that has not ended guard seconds later is killed,
        and with it every process of the run: its programs run in sessions of their own, out of reach of
        a signal to run.sh's group, and would go on (an X screen, a logger holding the run's lock) after
        the test; that is then an error of the stop, naming what was killed."""
        overdue = None
        if self.proc and self.proc.poll() not in (None, 0):
            # The run ended before its stop: a program of it ended (run.sh then stops the others, the X
            # screen among them, so the case's next look at the screen fails far from the cause).
            sys.stderr.write(self.ended_by_itself())
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGINT)
            try:
                self.proc.wait(guard)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(GUARD)
                overdue = self._kill_the_rest()
        if self.proc and self.proc.stdout:
            self.proc.stdout.close()
        if self.terminal is not None:
            # Closed once its reader has seen the end, never under a read that is still going on.
            with self.cond:
                if self.cond.wait_for(lambda: self.read_all, GUARD):
                    os.close(self.terminal)
            self.terminal = None
        # The checkout's own folders come back, for a later run of the same process.
        while self.mounts:
            target = self.mounts.pop().encode()
            if _libc().umount2(target, _MNT_DETACH) != 0:
                raise AssertionError("umount %s: %s" % (target, os.strerror(ctypes.get_errno())))
        if overdue is not None:
            raise AssertionError("run.sh did not end within %d s of its stop; killed it and the run's "
                                 "processes left:\n%s\nits last steps:\n%s" %
                                 (guard, "\n".join("  %d %s" % p for p in overdue) or "  (none)",
                                  self.last_steps()))

    def _kill_the_rest(self):
        """Every process of the run's root killed, once they stand still (a program's own children,
        forked as it was being killed, are taken in a later round); the ones there were."""
        killed = {}
        for _ in range(20):
            found = processes_of(self.root)
            if not found:
                break
            for pid, command in found:
                killed.setdefault(pid, command)
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            left = wait_gone(self.root, guard=5)
            if not left:
                break
        return sorted(killed.items())
