"""The real back-end for GUI tests: UnitControlService on the emulated card, started from the factory
data on a temporary root under the platform-daemon double (its parent) with the worker double at the
worker identities, at a claimed identity block. One copy for every GUI block's tests.

    with RealBackEnd() as ucs:          # block claimed, root made, workers ready; back-end not started
        ucs.start()                     # sysdaemons -> UnitControlService
        ucs.wait_ready()                # its "initialized" line
        ... ucs.env (environment for GUI programs: the block, QV_ROOT ...), ucs.identity(offset) ...

Environment: ORVANTA_BUILD (the build folder), UCS_PROGRAM, SYSDAEMONS, PTC_WORKERS (ptcworkers.py),
PTC_CATALOGUE. C++ tests run it as "ucsfixture.py serve" through ucsfixture::RealBackEnd
(include/ucsfixture/RealBackEnd.h)."""

import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# The frame peer beside this fixture: its identity-block claim is the one every test process uses.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ptcpeer"))
from ptcpeer import free_block, signal_if_started_with_root  # noqa: E402

GUARD = 30.0
READY = r"main 203: UCS is initialized success"


class Lines:
    """The lines a child process writes, read on a thread (and, with tee, copied to that file as they
    come, for tests in other processes)."""

    def __init__(self, stream, tee=None):
        self.lines = queue.Queue()
        self.seen = []
        self.tee = tee
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        out = open(self.tee, "a", encoding="utf-8", errors="replace") if self.tee else None
        try:
            for line in stream:
                if out:
                    out.write(line)
                    out.flush()
                self.lines.put(line.rstrip("\n"))
        finally:
            if out:
                out.close()

    def wait_for(self, pattern, guard=GUARD):
        rx = re.compile(pattern)
        for line in self.seen:
            if rx.search(line):
                return line
        end = time.monotonic() + guard
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                break
            self.seen.append(line)
            if rx.search(line):
                return line
        raise AssertionError("no line matching %r; seen: %s" % (pattern, "\n".join(self.seen[-40:])))

    def drain(self):
        while True:
            try:
                self.seen.append(self.lines.get_nowait())
            except queue.Empty:
                return self.seen


def home_env(root):
    """The programs' home under the run's root, as ./run.sh gives it: what they keep per user (the input
    method's learning, Mesa's shader cache, settings) stays with the run."""
    home = os.path.join(root, "home", "operator")
    env = dict(HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    env["MESA_SHADER_CACHE_DIR"] = os.path.join(env["XDG_CACHE_HOME"], "mesa_shader_cache")
    for d in (home, env["XDG_CACHE_HOME"], env["XDG_CONFIG_HOME"], env["XDG_DATA_HOME"]):
        os.makedirs(d, exist_ok=True)
    return env


def make_root(root, build):
    """An installed system under root: the card emulation as the card library, its test data and the
    factory data sets; the user data folder left empty. Returns the library folder."""
    lib = os.path.join(root, "usr/lib64")
    data = os.path.join(root, "usr/share/orvanta/TestData")
    sets = os.path.join(root, "usr/share/orvanta/root")
    for d in (lib, data, sets, os.path.join(root, "orvanta"), os.path.join(root, "etc"),
              os.path.join(root, "var/log"), os.path.join(root, "tmp")):
        os.makedirs(d, exist_ok=True)
    os.symlink(os.path.realpath(os.path.join(build, "libAvioSim/libAvioSim.so.1")), os.path.join(lib, "libJ4Avio.so.1"))
    for f in ("VideoData.yuv", "AudioData.pcm"):
        os.symlink(os.path.join(build, "libAvioSim/TestData", f), os.path.join(data, f))
    for d in ("DefaultData_ZJ", "DefaultData_CN"):
        shutil.copytree(os.path.join(build, "factory", d), os.path.join(sets, d), symlinks=True)
    return lib


class Panel:
    """A panel played by the Python frame peer at an identity: accepts the back-end's connections,
    acknowledges and keeps every frame, and calls the back-end's services (catalogue: the
    ptc_catalogue.py INTERFACES)."""

    def __init__(self, port, backend_port, catalogue):
        import ptcpeer
        self.ptcpeer = ptcpeer
        self.port = port
        self.backend_port = backend_port
        self.cat = catalogue
        self.listener = ptcpeer.listen(port)
        self.frames = queue.Queue()
        self.sender = None
        self.connections = []
        ptcpeer.serve_frames(self.listener, self.frames.put, self.connections)

    def next(self, object_id=None):
        """The next frame (for object_id: the next one for that adapter, others skipped)."""
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            try:
                f = self.frames.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                break
            if object_id is None or f.object_id == object_id:
                return f
        raise AssertionError("panel at %d got no frame" % self.port)

    def call(self, object_id, method_id, payload):
        if self.sender is None:
            self.sender = self.ptcpeer.Sender(self.backend_port)
        self.sender.send(self.ptcpeer.make_frame(1, object_id, method_id, payload))

    def register(self, interface, adapter):
        """registerCallBack; the client id handed back through the callback's client-id method."""
        service = self.cat[interface]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_callback")
        self.call(service["id"], reg, self.ptcpeer.pack("int32", adapter) + self.ptcpeer.pack("int32", self.port))
        callback = next(e for e in self.cat.values() if e["role"] == "callback" and e["id"] == service["id"] + 1)
        want = callback["methods"][callback["client_id_method"]]["id"]
        f = self.next(adapter)
        if (f.method, f.callback) != (want, 1):
            raise AssertionError("registration answered by method %d" % f.method)
        return f.items()[0][2]

    def request(self, interface, name, *items):
        """A request of the interface's method with its items (word, value) in wire order."""
        payload = b"".join(self.ptcpeer.pack(word, value) for word, value in items) or b"\0\0\0\0"
        self.call(self.cat[interface]["id"], self.cat[interface]["methods"][name]["id"], payload)

    def expect(self, interface, adapter, name, callback=True, guard=GUARD):
        """The next frame for the method of the interface's callback (or notify) at the panel's adapter
        for that interface; other frames are passed over. None when none came within guard seconds."""
        role = "callback" if callback else "notify"
        face = next(e for e in self.cat.values() if e["role"] == role and e["id"] == self.cat[interface]["id"] +
                    (1 if callback else 2))
        want = face["methods"][name]["id"]
        end = time.monotonic() + guard
        while time.monotonic() < end:
            try:
                f = self.frames.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                break
            if f.object_id == adapter and f.method == want:
                return f
        return None

    def register_notify(self, interface, client_id, adapter):
        service = self.cat[interface]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_notify")
        self.call(service["id"], reg, self.ptcpeer.pack("int32", adapter) + self.ptcpeer.pack("int32", self.port) +
                  self.ptcpeer.pack("int32", client_id))

    def close(self):
        """Ends the panel while its process goes on: its identity is free for the next one, and the
        back-end's connections to it end (the back-end connects to that identity afresh)."""
        import socket
        for s in [self.listener] + list(self.connections):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            s.close()
        if self.sender:
            self.sender.close()


class RealBackEnd:
    """One back-end at its own identity block and root; see the module's text."""

    workers = (5, 7, 8)

    def __init__(self, workers=None):
        """workers: the identity offsets the worker double serves (a test that runs a real service at
        one of them leaves it out)."""
        if workers is not None:
            self.workers = tuple(workers)
        self.build = os.environ["ORVANTA_BUILD"]
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "root")
        lib = make_root(self.root, self.build)
        self.base = free_block()
        # The Python frame peer (ptcpeer) reads the block from the same variable.
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(self.base)
        self.env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(self.base), QV_ROOT=self.root, QV_PREFIX="/usr",
                        QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", UCS_HOST_LOG="1", LD_LIBRARY_PATH=lib,
                        **home_env(self.root))
        self.sysd_journal = os.path.join(self.tmp.name, "sysdaemons.jsonl")
        # Everything the back-end writes (its log with the card emulation's "Em" lines), as it comes.
        self.log_path = os.path.join(self.tmp.name, "ucs.log")
        self.workers_journal = os.path.join(self.tmp.name, "workers.jsonl")
        self.procs = []
        self.ucs = None
        # Options of the platform-daemon double (a stick whose exFAT mounts run for real: --stick, --exfatmount).
        self.sysdaemons_args = []
        self._start_workers()

    def identity(self, offset):
        return self.base + offset

    def _start_workers(self):
        p = subprocess.Popen([sys.executable, os.environ["PTC_WORKERS"]] + [str(o) for o in self.workers] +
                             ["--catalogue", os.environ["PTC_CATALOGUE"], "--journal", self.workers_journal,
                              "--first-client-id", "1", "--strict"], stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(p)
        lines = Lines(p.stdout)
        for o in self.workers:
            lines.wait_for("ready %d" % self.identity(o))

    def start(self):
        p = subprocess.Popen([os.environ["SYSDAEMONS"], "--command-port", "0", "--shutdown-port", "0", "--journal",
                              self.sysd_journal] + list(self.sysdaemons_args) + ["--", os.environ["UCS_PROGRAM"]],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=self.env)
        self.procs.append(p)
        self.ucs = Lines(p.stdout, tee=self.log_path)
        return self.ucs

    def wait_ready(self, guard=120):
        return self.ucs.wait_for(READY, guard)

    def journal(self):
        if not os.path.exists(self.sysd_journal):
            return []
        with open(self.sysd_journal) as f:
            return [json.loads(line) for line in f if line.strip()]

    def stop(self):
        # The back-end first: the sysdaemons double leaves its child running when it is stopped.
        events = self.journal()
        started = [e["pid"] for e in events if e.get("event") == "child-started"]
        if started and not [e for e in events if e.get("event") == "child-exit"] and \
                signal_if_started_with_root(started[0], self.root, signal.SIGTERM):
            end = time.monotonic() + 60
            while time.monotonic() < end and not [e for e in self.journal() if e.get("event") == "child-exit"]:
                time.sleep(0.05)
            if not [e for e in self.journal() if e.get("event") == "child-exit"]:
                signal_if_started_with_root(started[0], self.root, signal.SIGKILL)
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
            try:
                p.wait(GUARD)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait(GUARD)
            if p.stdout:
                p.stdout.close()
        self.tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def fill(ucs, size):
    """The root filled to a size of filledroot.SIZES through the running back-end (titles, scenes and
    projects; this fixture runs no recording service for clips)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "filledroot"))
    import filledroot
    import ptcpeer
    catalogue = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
    filledroot.fill_running(ucs.base, ucs.root, filledroot.SIZES[size], catalogue,
                            log=lambda line: sys.stderr.write(line + "\n"))


def serve():
    """For tests in other languages: starts the back-end, prints "ready <base> <root> <log>" (or
    "failed <why>"; log: the file the back-end's output goes to as it comes) and stops everything once
    standard input closes. With UCSFIXTURE_FILL=<size> the root is first filled to that size of
    filledroot.SIZES (fill)."""
    try:
        ucs = RealBackEnd()
    except Exception as e:  # noqa: BLE001 - told to the waiting test, which fails on it
        print("failed %s" % e, flush=True)
        return 1
    try:
        ucs.start()
        ucs.wait_ready()
        if os.environ.get("UCSFIXTURE_FILL"):
            fill(ucs, os.environ["UCSFIXTURE_FILL"])
        print("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path), flush=True)
        sys.stdin.read()
    except AssertionError as e:
        print("failed %s" % str(e).splitlines()[0], flush=True)
        return 1
    finally:
        ucs.stop()
    return 0


if __name__ == "__main__":
    if sys.argv[1:] != ["serve"]:
        sys.exit("usage: ucsfixture.py serve")
    sys.exit(serve())
