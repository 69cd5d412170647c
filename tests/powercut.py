"""Power cuts of the system as ./run.sh starts it (runsh.py: run.sh itself on this build, in namespaces of
this process's own): every program cut at once (each frozen, then killed, as a power cut ends them all in
the same instant) or one program alone, in the middle of tight loops of saves, and what the following
start leaves on the disk.

A client of the back-end's services plays a panel at the input-method server's identity (the run starts a
stand-in that binds nothing in the input-method server's place, over its program in the test's mount
namespace).

As a program: `powercut.py [rounds]` runs that many rounds (50 by default) of a start, a check of the
data root for what a write cut short may leave (writers' temporaries, half-built replacement folders and
their copies in saved projects and the backup), saves in loops for a random while and a cut of every
program at once; then a last start and check. It prints each round and ends non-zero when any start left
such a file. scripts/powercut.sh runs it with the environment the tests give it."""

import os
import random
import re
import shutil
import signal
import socket
import sys
import tempfile
import threading
import time

import ptcpeer
import runsh
import ucsfixture
from runsh import wait_until

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
GUARD = 60.0
BACK_END = 1000
PANEL = 1004  # the input-method server's identity: this run starts no input-method server
RECORDING = "IRecordingController"
FILES = "IFileManagerController"
SETUP = "ISystemSetupManager"
PROJECTS = "IProjectDataManager"
# The names a write cut short leaves: the atomic writer's temporary (".<name>.XXXXXX"), the titler's
# picture twin (".~<name>"), a replacement folder a project save or load builds beside its target.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}$")
TWIN = re.compile(r"^\.~")
# The titler's line once it has removed the picture twins at its start (before it serves anyone).
SWEPT = re.compile(r"Titler 211: \d+ picture files of title saves cut short removed")


def stray_files(data_root):
    """Every file or folder under the data root that only a write cut short leaves behind."""
    out = []
    for top, folders, files in os.walk(data_root):
        for name in files:
            if TEMPORARY.match(name) or TWIN.match(name):
                out.append(os.path.join(top, name))
        for name in list(folders):
            if TEMPORARY.match(name):
                out.append(os.path.join(top, name) + "/")
                folders.remove(name)
    return sorted(out)


def accepts(port=BACK_END):
    """Whether the endpoint takes a connection."""
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def descendants(pid):
    """The processes below pid (children first seen, then theirs)."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        parents.setdefault(ppid, []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            out.append(child)
            todo.append(child)
    return out


class System:
    """The run of this checkout in the process's namespaces, started again after each cut, with the
    panel client that drives its services."""

    def __init__(self, folder):
        runsh.enter()
        self.run = runsh.RunSh(SOURCE, BUILD, folder)
        # A stand-in in the input-method server's place (over its program in this mount namespace) that
        # binds nothing: its identity is the panel client's.
        self.run.stand_in("imeserver/imeserver", folder)
        self.data = os.path.join(self.run.root, "orvanta")
        self.panel = None
        self.ids = {}

    def start(self, **env):
        """A start of the whole system; returns once the back-end serves its panels, the titler (the last
        program) is up and the back-end is registered at the recording service."""
        env = dict(dict(UCS_HOST_LOG="1", RECSVC_HOST_LOG="1", MAINPANEL_HOST_LOG="1", TITLER_HOST_LOG="1"), **env)
        self.forget_outputs()
        self.run.start(**env)
        wait_until(lambda: "UCS is initialized success" in self.run.output("UnitControlService") or
                   self.ended(), "the back-end's start", guard=180)
        if self.ended():
            raise AssertionError("the run ended while starting:\n" + "\n".join(self.run.lines[-30:]))
        # The titler's start is over once it has removed what title saves cut short left.
        wait_until(lambda: SWEPT.search(self.run.output("VX2Titler")), "the titler's start", guard=120)
        wait_until(accepts, "the back-end's endpoint")
        # One listener for every run: the back-end of each start connects to it anew.
        if self.panel is None:
            self.panel = ucsfixture.Panel(PANEL, BACK_END, CAT)
        self.forget_back_end()
        self.ids = {}
        for n, interface in enumerate((RECORDING, FILES, SETUP, PROJECTS)):
            adapter = 101 + 2 * n
            cid = self.panel.register(interface, adapter=adapter)
            if interface in (RECORDING, FILES, PROJECTS):
                self.panel.register_notify(interface, cid, adapter=adapter + 1)
            self.ids[interface] = (cid, adapter)
        self.wait_recording_service()

    def forget_outputs(self):
        """The programs' outputs of the last start go. run.sh makes each program's output file anew in the
        child it forks for that program, which on a busy machine may run well after run.sh has said that
        everything is started: until then the file still holds what the last start wrote, and a line of
        the last start read there (the back-end ready, the titler's sweep) would count for this one."""
        try:
            names = os.listdir(self.run.logs)
        except FileNotFoundError:
            return
        for name in names:
            if name.endswith(".out"):
                os.remove(os.path.join(self.run.logs, name))

    def ended(self):
        return self.run.proc is not None and self.run.proc.poll() is not None

    def call(self, interface, name, *items):
        self.panel.request(interface, name, *items)

    def client(self, interface):
        return self.ids[interface][0]

    def expect(self, interface, name, callback=True, guard=GUARD):
        """The next frame of the panel's adapter of that interface (its callback or notify) for that
        method; None when none came within guard seconds."""
        return self.panel.expect(interface, self.ids[interface][1] + (0 if callback else 1), name, callback, guard)

    def wait_recording_service(self):
        """Returns once the back-end is registered at the recording service: a remaining-time request
        (which the back-end hands on to it) is answered. Asked again while unanswered (the back-end
        drops requests for the service until the service has given it its client id)."""
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            self.call(RECORDING, "getRemainTimes", ("int32", self.client(RECORDING)))
            if self.expect(RECORDING, "getRemainTimesCallBack", guard=1.0):
                return
        raise AssertionError("the recording service never answered through the back-end")

    def forget_back_end(self):
        """The connection to a back-end that has ended goes, and so does what it sent."""
        if self.panel.sender:
            self.panel.sender.close()
            self.panel.sender = None
        while not self.panel.frames.empty():
            self.panel.frames.get()

    def close_panel(self):
        if self.panel:
            self.panel.close()
            self.panel = None

    def cut(self, name=None):
        """A power cut: every program of the run frozen, then all killed (name: that program alone).
        Returns once run.sh has ended."""
        if name:
            os.kill(self.run.pids()[name], signal.SIGKILL)
        else:
            victims = descendants(self.run.proc.pid)
            for pid in victims:
                try:
                    os.kill(pid, signal.SIGSTOP)
                except ProcessLookupError:
                    pass
            for pid in victims:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.run.wait_end(GUARD)

    def stop(self):
        self.close_panel()
        self.run.stop()

    def operations(self):
        return self.run.operations()

    def saves(self, stop, done=None):
        """Saves in a tight loop until stop is set: recording settings, the left transition rate of the
        system setup, and now and then the working project saved under a name. done (a list) counts the
        rounds sent."""
        try:
            self._saves(stop, done)
        except OSError:
            pass  # the back-end went with the cut

    def _saves(self, stop, done):
        n = 0
        while not stop.is_set():
            n += 1
            if done is not None:
                done.append(n)
            self.call(RECORDING, "setBitRate", ("int32", self.client(RECORDING)), ("int", n % 2))
            self.call(RECORDING, "setTimeCodeMode", ("int32", self.client(RECORDING)), ("int", n % 3))
            self.call(SETUP, "setSystemOtherLeftTransRate", ("int32", self.client(SETUP)), ("int32", 10 + n % 50),
                      ("int32", 10 + n % 40))
            if n % 20 == 0:
                self.call(PROJECTS, "saveProject", ("int32", self.client(PROJECTS)),
                          ("wstring", "Cut%d" % (n // 20 % 3)))
            # Paced by the back-end: the next round goes once it has answered this one.
            self.call(RECORDING, "getRecordingParam", ("int32", self.client(RECORDING)))
            if not self.expect(RECORDING, "getRecordingParamCallBack"):
                return


def cut_after_saves(system, target):
    """Saves in a loop, and every program cut at once when target rounds of them have been sent."""
    stop, done = threading.Event(), []
    loop = threading.Thread(target=system.saves, args=(stop, done), daemon=True)
    loop.start()
    try:
        wait_until(lambda: len(done) >= target or not loop.is_alive(), "%d rounds of saves" % target, guard=300)
        system.cut()
    finally:
        stop.set()
        loop.join(GUARD)


def rounds(count, seed=None, report=print):
    """count rounds of a start, a check, saves and a cut of every program; then a start and a check.
    Returns the stray files each start left, by round."""
    rng = random.Random(seed)
    runsh.enter()  # first: the folder lies in the run's own /tmp
    folder = tempfile.mkdtemp(prefix="powercut.")
    system = System(folder)
    left = {}
    try:
        for r in range(count + 1):
            system.start()
            strays = stray_files(system.data)
            if strays:
                left[r] = strays
            report("round %d: start %s" % (r, "left %s" % strays if strays else "left no stray file"))
            if r == count:
                break
            target = rng.randint(20, 600)  # the moment of the cut: after that many rounds of saves
            cut_after_saves(system, target)
            report("round %d: cut every program after %d rounds of saves" % (r, target))
        system.stop()
    finally:
        system.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return left


def main(argv):
    count = int(argv[1]) if len(argv) > 1 else 50
    left = rounds(count, report=lambda line: print(line, flush=True))
    print("%d rounds: %s" % (count, "starts that left stray files: %s" % sorted(left) if left
                             else "no start left a stray file"))
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
