#!/usr/bin/python3
"""Start-up time of the back-end program on the emulated card: from exec until its endpoint (identity
base + 0) accepts a connection, ten times on an empty root (factory data copied in by the first start)
and ten times again on the root the first start filled. Prints the median and the worst of each, and
the median time of each start-up phase, read from the program's log lines. Goal: under one second.

usage: startup_bench.py BUILD_DIR [RUNS]"""

import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.abspath(os.path.join(HERE, "../../.."))
sys.path[:0] = [os.path.join(SRC, "tools/doubles/ptcpeer"), os.path.join(SRC, "service/system/tests/python"),
                os.path.join(SRC, "service/ipc/tests/python")]

PHASES = [
    ("registry", r"Initialize 101: DataListManager initialize success"),
    ("config memory", r"Initialize 101: IHardwareControlThread initializeConfigMemory success"),
    ("services and endpoint", r"Initialize 101: process communication initialize success"),
    ("hardware", r"Initialize 101: IHardwareControlThread initialize success"),
    ("started", r"main 203: UCS is initialized success"),
]


def one_start(ucs, env, port):
    t0 = time.monotonic()
    p = subprocess.Popen([ucs], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    stamps = {}

    def read():
        for line in p.stdout:
            for name, rx in PHASES:
                if name not in stamps and re.search(rx, line):
                    stamps[name] = time.monotonic() - t0

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    accepted = None
    while time.monotonic() - t0 < 120 and p.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            accepted = time.monotonic() - t0
            break
        except OSError:
            time.sleep(0.001)
    end = time.monotonic() + 30
    while "started" not in stamps and time.monotonic() < end and p.poll() is None:
        time.sleep(0.01)
    p.send_signal(signal.SIGTERM)
    p.wait(60)
    reader.join(5)
    if accepted is None:
        raise RuntimeError("the endpoint never accepted")
    return accepted, stamps


def report(title, results):
    times = [a for a, _ in results]
    print("%s: median %.3f s, worst %.3f s over %d starts" % (title, statistics.median(times), max(times),
                                                             len(times)))
    for name, _ in PHASES:
        got = [s[name] for _, s in results if name in s]
        if got:
            print("  %-22s median %.3f s after exec" % (name, statistics.median(got)))
    # The line scripts/bench.sh gathers into its table (no peer: the goal is an absolute time).
    median = statistics.median(times)
    print("figure\tback-end start-up, %s, s (no peer)\t%.3f\t-\t-\t< 1 s\t%s"
          % (title, median, "met" if median < 1 else "MISSED"))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    os.environ.setdefault("ORVANTA_BUILD", build)
    os.environ.setdefault("UCS_PROGRAM", os.path.join(build, "service/system/UnitControlService"))
    os.environ.setdefault("SYSDAEMONS", os.path.join(build, "tools/doubles/sysdaemons/sysdaemons"))
    os.environ.setdefault("UCS_TEST_HOST", os.path.join(build, "service/ipc/tests/ucs_test_host"))
    os.environ.setdefault("PTC_WORKERS", os.path.join(SRC, "tools/doubles/workers/ptcworkers.py"))
    os.environ.setdefault("PTC_CATALOGUE", os.path.join(build, "gen/ipc/ptc_catalogue.py"))
    import test_ucs
    from test_host import free_block

    tmp = tempfile.mkdtemp(prefix="ucsbench.")
    workers = None
    try:
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        workers = subprocess.Popen([sys.executable, os.environ["PTC_WORKERS"], "5", "7", "8", "--catalogue",
                                    os.environ["PTC_CATALOGUE"], "--journal", os.path.join(tmp, "workers.jsonl")],
                                   stdout=subprocess.PIPE, text=True)
        ready = 0
        for line in workers.stdout:
            ready += line.startswith("ready ")
            if ready == 3:
                break
        empty, filled = [], []
        for i in range(runs):
            root = os.path.join(tmp, "root%d" % i)
            lib = test_ucs.make_root(root)
            env = dict(os.environ, QV_ROOT=root, QV_PREFIX="/usr", QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1",
                       UCS_HOST_LOG="1", LD_LIBRARY_PATH=lib)
            empty.append(one_start(os.environ["UCS_PROGRAM"], env, base))
            filled.append(one_start(os.environ["UCS_PROGRAM"], env, base))
            shutil.rmtree(root)
        report("empty root (factory data)", empty)
        report("filled root", filled)
    finally:
        if workers:
            workers.terminate()
            workers.wait(30)
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
