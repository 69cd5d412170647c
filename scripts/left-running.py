#!/usr/bin/env python3
"""Names and ends what a test suite left running: every process, in any namespace, that carries the
suite's mark in its environment (test.sh exports it; the run harness passes it on to run.sh's
programs) or works in the suite's build folder, this script and its ancestors aside.

    left-running.py [--grace SECONDS] MARK BUILD_DIR

Processes still ending when it is asked (a test's last programs at the end of the suite) get a grace
(10 s unless given). What is there after them is listed (pid, parent, age, folder, command line), killed, and the
exit status is 1; with nothing left, 0 and no output."""

import os
import signal
import sys
import time

GRACE = 10.0


def ancestors():
    found = set()
    pid = os.getpid()
    while pid > 1:
        found.add(pid)
        try:
            with open("/proc/%d/stat" % pid) as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            break
    return found


def left(mark, build):
    mine = ancestors()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) in mine:
            continue
        pid = int(name)
        try:
            with open("/proc/%d/environ" % pid, "rb") as f:
                marked = mark in f.read().split(b"\0")
            cwd = os.readlink("/proc/%d/cwd" % pid)
            if not marked and not (cwd == build or cwd.startswith(build + "/")):
                continue
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue  # gone, or a kernel thread
        if fields[0] == "Z" or not command:
            continue
        found.append((pid, int(fields[1]), int(fields[19]), cwd, command))
    return found


def main():
    args = sys.argv[1:]
    grace = GRACE
    if args[:1] == ["--grace"] and len(args) > 1:
        grace = float(args[1])
        args = args[2:]
    if len(args) != 2:
        print("usage: left-running.py [--grace SECONDS] MARK BUILD_DIR", file=sys.stderr)
        return 2
    mark = ("ORVANTA_RUN_MARK=" + args[0]).encode()
    build = os.path.realpath(args[1])
    end = time.monotonic() + grace
    found = left(mark, build)
    while found and time.monotonic() < end:
        time.sleep(0.5)
        found = left(mark, build)
    if not found:
        return 0
    ticks = os.sysconf("SC_CLK_TCK")
    with open("/proc/uptime") as f:
        now = float(f.read().split()[0])
    for pid, parent, began, cwd, command in found:
        print("  pid %d (parent %d, %.0f s old) in %s: %s" % (pid, parent, now - began / ticks, cwd,
                                                                command[:300]))
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return 1


if __name__ == "__main__":
    sys.exit(main())
