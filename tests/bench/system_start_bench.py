#!/usr/bin/python3
"""The system's start on a root at the lists' maxima beside the same start on an empty root, each start as
./run.sh makes it (runsh.py: run.sh itself on the bench build, in namespaces of this process's own; root).

Both roots are made here as the system makes them (filledroot.py, on a run of the back-end and the
recording service): the empty one by a start that copies the factory data and stops, the full one with
1,000 clips (one recording through the back-end and copies of it), 99 titles a folder in 10 folders
written as the titler writes them, 99 scenes created and ordered over IPC as the main panel does and 99
projects saved over IPC. Each root is started once before the rounds (the first start after such writes
is no everyday start); then each round starts both roots, the one going first changing every round, and
reads three times off each start, in the monotonic clock every process of the machine shares:

- the back-end: from its exec (/proc) to its first answer to a status request (ICurrentStatusManager's
  getTransition, asked by a panel at the input-method server's identity from the moment the endpoint
  accepts; this run starts no input-method server, which only an open soft keyboard uses);
- the main panel: from its exec to its window's first frame (its mark "painted its first frame");
- the sub panel: from its exec to the end of its splash (its mark "the sub panel is ready").

The figures are the median differences, full root less empty root, of the rounds, with their quartiles;
goal: within 0.3 s.

The system is the one ./run.sh starts, in BUILD (the checkout's build/), brought up to date first as
run.sh brings it.

usage: system_start_bench.py SOURCE BUILD FOLDER     (SYSTEM_START_ROUNDS rounds, 6 by default;
SYSTEM_START_SIZE another size of filledroot.SIZES, "maximum" by default)"""

import fcntl
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

SOURCE, BUILD, FOLDER = (os.path.abspath(a) for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3
if SOURCE:
    for d in ("tools/doubles/runsh", "tools/doubles/ptcpeer", "tools/doubles/ucsfixture",
              "tools/doubles/filledroot", "tools/doubles/benchfigure"):
        sys.path.insert(0, os.path.join(SOURCE, d))

ROUNDS = int(os.environ.get("SYSTEM_START_ROUNDS", "6"))
SIZE = os.environ.get("SYSTEM_START_SIZE", "maximum")
GOAL = 0.3
GUARD = 120.0
RUN_ONLY = ("sysdaemons PlayerHostServer VX2MediaService VX2RecordingService VX2StreamingService "
            "UnitControlService VX2MainPanel VX2SubPanel VX2Titler")
PROBE = 4
MARKS = {
    "main": ("VX2MainPanel", r"painted its first frame at monotonic (\d+\.\d+)"),
    "sub": ("VX2SubPanel", r"the sub panel is ready \(its splash closed\) at monotonic (\d+\.\d+)"),
}
FIGURES = (
    ("backend", "back-end start: exec to its first status reply, s (peer: the same start on an empty root)"),
    ("main", "main panel start: exec to its window's first frame, s (peer: the same on an empty root)"),
    ("sub", "sub panel start: exec to its end of the splash, s (peer: the same on an empty root)"),
)
TICK = os.sysconf("SC_CLK_TCK")


def exec_time(pid):
    """When the process was started, in the monotonic clock (/proc gives it in the boot-time clock)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    offset = time.clock_gettime(time.CLOCK_BOOTTIME) - time.clock_gettime(time.CLOCK_MONOTONIC)
    return int(fields[19]) / TICK - offset


def probe(filledroot, catalogue, got):
    """A panel that asks the back-end for a status from the moment its endpoint accepts; the monotonic
    time of the first answer."""
    base = filledroot.ptcpeer.identity_base()
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        try:
            socket.create_connection(("127.0.0.1", base), timeout=1).close()
            break
        except OSError:
            time.sleep(0.002)
    peer = filledroot.Peer(catalogue, base + PROBE, base)
    cs = "ICurrentStatusManager"
    filledroot.ADAPTERS[cs] = (61, 62)
    try:
        while time.monotonic() < end:
            try:
                client = peer.clients.get(cs) or peer.register(cs, guard=1.0)
                after = peer.count()
                peer.call(cs, "getTransition", client)
                peer.reply(cs, "getTransitionCallBack", after, guard=1.0)
                got["reply"] = time.clock_gettime(time.CLOCK_MONOTONIC)
                return
            except (AssertionError, OSError):
                # Not registered yet, asked before the service was there, or the connection gone: from
                # the registration on again.
                peer.clients.pop(cs, None)
                if peer.panel.sender:
                    peer.panel.sender.close()
                    peer.panel.sender = None
    finally:
        peer.close()


def quiet(base, folder):
    """Until nothing answers at the back-end's identity any more and nothing holds the root's run lock:
    a run's stop may end before the last of its back-end (it writes its backup as it goes) or of its X
    screen and logger, and a probe must meet the next run's back-end, which must start."""
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        try:
            socket.create_connection(("127.0.0.1", base), timeout=1).close()
        except OSError:
            break
        time.sleep(0.05)
    else:
        raise AssertionError("the last run's back-end still answers")
    lock = os.path.join(folder, "var", "run.lock")
    if not os.path.exists(lock):
        return
    # run.sh's own stop gives its programs 30 s, then 10 s more.
    end = time.monotonic() + 45
    with open(lock, "a") as f:
        while True:
            try:
                fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                fcntl.flock(f, fcntl.LOCK_UN)
                return
            except OSError:
                if time.monotonic() > end:
                    # A stop the harness gave up on (on a machine at a load of 100 and more) leaves the
                    # X screen and the logger of this benchmark's own run: they go now.
                    held = holders(lock)
                    print("the last run's %s still hold its lock: stopped" % held, flush=True)
                    for pid in held:
                        try:
                            os.kill(pid, signal.SIGKILL)
                        except OSError:
                            pass
                    end = time.monotonic() + GUARD
                time.sleep(0.1)


def holders(path):
    """The processes that hold the file open."""
    st = os.stat(path)
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            for fd in os.listdir("/proc/%s/fd" % pid):
                try:
                    there = os.stat("/proc/%s/fd/%s" % (pid, fd))
                    if (there.st_dev, there.st_ino) == (st.st_dev, st.st_ino):
                        found.append(int(pid))
                        break
                except OSError:
                    continue
        except OSError:
            continue
    return found


def one_start(runsh, filledroot, catalogue, folder):
    """One start of the run on the folder's root: the three times in seconds."""
    quiet(filledroot.ptcpeer.identity_base(), folder)
    system = runsh.RunSh(SOURCE, BUILD, folder)
    got = {}
    try:
        since = len(system.log().splitlines())
        threading.Thread(target=probe, args=(filledroot, catalogue, got), daemon=True).start()
        system.start(RUN_ONLY=RUN_ONLY)
        pids = {name: system.pid(name) for name in ("UnitControlService", "VX2MainPanel", "VX2SubPanel")}
        execs = {name: exec_time(pid) for name, pid in pids.items()}
        marks = {}
        end = time.monotonic() + GUARD
        while time.monotonic() < end and (len(marks) < len(MARKS) or "reply" not in got):
            lines = system.log().splitlines()[since:]
            for key, (program, rx) in MARKS.items():
                if key not in marks:
                    found = [float(m.group(1)) for m in (re.search(rx, l) for l in lines) if m]
                    if found:
                        marks[key] = found[0] - execs[program]
            time.sleep(0.1)
        if len(marks) < len(MARKS) or "reply" not in got:
            raise AssertionError("the start gave no %s" % ", ".join(
                sorted(set(list(MARKS) + ["reply"]) - set(marks) - set(got))))
        times = {"backend": got["reply"] - execs["UnitControlService"], "main": marks["main"], "sub": marks["sub"]}
        if min(times.values()) <= 0:
            raise AssertionError("a mark before its program's exec: %s" % times)
        return times
    finally:
        system.stop()


def main():
    if not SOURCE:
        print(__doc__)
        return 2
    import runsh
    import ptcpeer
    import filledroot
    import benchfigure
    if os.geteuid() != 0:
        for _, what in FIGURES:
            print("figure\t%s\t-\t-\t-\tdiff <= %+.2f\tNOT RUN (needs root: mount and network namespaces)"
                  % (what, GOAL), flush=True)
        return 0
    # run.sh's own build steps, before any thread starts (the namespaces need a process without them).
    for step in (["cmake", "-S", SOURCE, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                 ["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 1)]):
        subprocess.run(step, check=True, stdout=subprocess.DEVNULL)
    runsh.enter()
    catalogue = ptcpeer.load_python_file(os.path.join(BUILD, "gen/ipc/ptc_catalogue.py")).INTERFACES
    roots = {"empty": os.path.join(FOLDER, "empty"), "full": os.path.join(FOLDER, SIZE)}
    try:
        for name, size in (("empty", "empty"), ("full", SIZE)):
            t0 = time.monotonic()
            os.makedirs(roots[name], exist_ok=True)
            filledroot.fill(runsh.RunSh(SOURCE, BUILD, roots[name]), filledroot.SIZES[size], catalogue,
                            log=lambda line: print(line, flush=True))
            print("root %s (%s) made in %.1f s" % (name, size, time.monotonic() - t0), flush=True)
        for name in ("empty", "full"):
            first = one_start(runsh, filledroot, catalogue, roots[name])
            print("first start on the %s root (not counted): %s" % (
                name, ", ".join("%s %.3f s" % kv for kv in sorted(first.items()))), flush=True)
        figures = {key: benchfigure.DifferenceRounds(at_most=GOAL) for key, _ in FIGURES}
        for r in range(ROUNDS):
            order = ("empty", "full") if r % 2 == 0 else ("full", "empty")
            times = {name: one_start(runsh, filledroot, catalogue, roots[name]) for name in order}
            for key, _ in FIGURES:
                figures[key].add(times["full"][key], times["empty"][key])
            print("round %d: %s" % (r + 1, "; ".join(
                "%s %.3f s full, %.3f s empty" % (key, times["full"][key], times["empty"][key])
                for key, _ in FIGURES)), flush=True)
        for key, what in FIGURES:
            figures[key].print(what, 3)
    finally:
        shutil.rmtree(FOLDER, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
