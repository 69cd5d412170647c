"""Every program's port under hostile peers, one test per program: the program runs as ./run.sh starts it
(run.sh itself, in network and mount namespaces of the test's own, runsh.py), among the fewest peers it
needs (RUN_ONLY; the worker double stands in for the services and panels left out), and a local process
of the same user sends it

- for every method it serves and every callback and notify method of the adapters it made (read from its
  log), a fixed set of payloads (ptcfuzz.py): extreme integers, wrong MessagePack types, text that is not
  UTF-8, empty and over-long strings and blocks, random bytes, cut payloads; then frames with wrong header
  words;
- connections cut with a reset after part of a header or of a payload, or closed mid-frame;
- 200 connections opened at once, then closed.

After each batch the program is alive, a fresh client is answered and a real call too, each within 2 s,
and the back-end's calls to it are answered. The seed is printed (ORVANTA_FUZZ_SEED gives it back) and a
batch that ends a program leaves its last frames, the runs' lines and the programs' output in the
program's folder under ORVANTA_FUZZ_OUT, for ptcfuzz.py replay.

A handler that throws costs one call and one log line ("PTC 303"), counted at the end."""

import os
import queue
import re
import select
import shutil
import socket
import struct
import sys
import tempfile
import threading
import time
import unittest

import ptcfuzz
import ptcpeer
import runsh

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
OUT = os.environ.get("ORVANTA_FUZZ_OUT", os.path.join(BUILD, "fuzz"))
# The bound on an answer after a batch, and the guard on what is only waited for.
BOUND = 2.0
GUARD = 120.0
BASE = 1000
# Every log line of the programs on their standard output (their .out files in the run's log folder).
HOST_LOGS = {v: "1" for v in ("UCS_HOST_LOG", "MAINPANEL_HOST_LOG", "SUBPANEL_HOST_LOG", "TITLER_HOST_LOG",
                              "IME_HOST_LOG", "STREAMING_HOST_LOG", "RECSVC_HOST_LOG", "MEDIASERVICE_HOST_LOG")}
ADAPTER_LINE = re.compile(r"PTC 116: callback adapter (\d+) made for interface (\d+)")
THREW_LINE = re.compile(r"PTC 303: ")

# Calls whose sound answer is to end the program (or the box): sent by nobody here. Every other method
# of every interface gets all its frames.
ENDS_THE_PROGRAM = {
    ("IPowerManager", "powerOff"), ("IPowerManager", "setPowerOff"), ("ISystemSetupManager", "setSystemShutdown"),
    ("IStreamingService", "powerOff"), ("IRecordingService", "powerOffRecording"),
    ("IMediaPlayerService", "powerOffMediaPlayer"),
    # The main panel's word that the operator confirmed a new clock, which restarts the box once set.
    ("ISubPanelController", "SetTimeBeforeReboot"),
}


def by_id(role, interface_id):
    return next((n for n, i in IFACES.items() if i["id"] == interface_id and i["role"] == role), None)


def method_id(interface, name):
    return IFACES[interface]["methods"][name]["id"]


def ends_the_program(interface, method):
    if (interface, method) in ENDS_THE_PROGRAM:
        return True
    # The power-off family of every callback and notify interface (a panel told to power off ends).
    return "poweroff" in method.lower() or "shutdown" in method.lower()


def wstring(text):
    return ptcpeer.pack("wstring", text)


def i32(v):
    return ptcpeer.pack("int32", v)


class Peer:
    """A process at one identity of the block: takes the connections of the programs that call it back
    (acknowledging every read) and keeps their frames by object id."""

    def __init__(self, port):
        self.port = port
        self.listener = ptcpeer.listen(port)
        self.cond = threading.Condition()
        self.frames = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._read, args=(conn,), daemon=True).start()

    def _read(self, conn):
        data = bytearray()
        with conn:
            while True:
                try:
                    chunk = conn.recv(1 << 16)
                    if not chunk:
                        return
                    conn.send(ptcpeer.ACK)
                except OSError:
                    return
                data += chunk
                while len(data) >= ptcpeer.FRAME_SIZE:
                    f = ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE]))
                    del data[:ptcpeer.FRAME_SIZE]
                    with self.cond:
                        self.frames.append(f)
                        self.cond.notify_all()

    def mark(self):
        with self.cond:
            return len(self.frames)

    def wait(self, since, object_id, method, bound, what):
        """The first frame since mark() for the adapter and method, within bound seconds."""
        def found():
            return next((f for f in self.frames[since:] if f.object_id == object_id and f.method == method), None)
        with self.cond:
            f = self.cond.wait_for(found, bound)
        if not f:
            raise AssertionError("%s: no answer within %.0f s" % (what, bound))
        return f

    def close(self):
        self.listener.close()


class Client:
    """One fresh connection to a program's port, as a new peer makes it: its frames are acknowledged."""

    def __init__(self, port, bound):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=bound)

    def call(self, module, object_id, method, payload, callback=False):
        ptcfuzz.send_frames(self.sock, [ptcpeer.make_frame(module, object_id, method, payload, callback=callback)])

    def send(self, frames, guard=GUARD):
        ptcfuzz.send_frames(self.sock, [f.data for f in frames], guard)

    def acknowledged(self, bound):
        """Whether an acknowledgement came within bound seconds."""
        readable, _, _ = select.select([self.sock], [], [], bound)
        return bool(readable) and self.sock.recv(64).startswith(b"OK")

    def close(self):
        self.sock.close()


# ---- what each program answers ---------------------------------------------------------------------
#
# A probe registers a fresh client at the program (its answer is the client id, or the effect the
# interface gives a registration) and makes one real call whose answer comes back to the peer; after the
# batches a relay probe asks the back-end for something only the program can give it.


class Probe:
    adapter = 70  # the peer's adapter ids: far above any the programs count to

    def __init__(self, test):
        self.test = test
        self.peer = test.peer

    def registration(self, interface, adapter):
        service = IFACES[interface]
        name = next(n for n, m in service["methods"].items() if m["kind"] == "register_callback")
        return service["id"], method_id(interface, name), i32(adapter) + i32(self.peer.port)

    def register(self, client, module, interface, bound, what):
        """registerCallBack over the client's connection; the client id from the callback."""
        adapter = Probe.adapter = Probe.adapter + 1
        since = self.peer.mark()
        client.call(module, *self.registration(interface, adapter))
        callback = by_id("callback", IFACES[interface]["id"] + 1)
        cid_method = method_id(callback, IFACES[callback]["client_id_method"])
        f = self.peer.wait(since, adapter, cid_method, bound, what + ": the client id")
        return adapter, f.items()[0][2]

    def ask(self, client, module, interface, method, payload, adapter, answer, bound, what):
        since = self.peer.mark()
        client.call(module, IFACES[interface]["id"], method_id(interface, method), payload)
        callback = by_id("callback", IFACES[interface]["id"] + 1)
        return self.peer.wait(since, adapter, method_id(callback, answer), bound, what)


class BackEnd(Probe):
    def answer(self, client, bound):
        adapter, cid = self.register(client, 1, "IInputManager", bound, "a fresh client of the back-end")
        self.ask(client, 1, "IInputManager", "getInputList", i32(cid), adapter, "getInputListCallBack", bound,
                 "the back-end's input list")


class Relay(Probe):
    """The back-end's calls to a worker service, seen from a client of the back-end: a request the
    back-end can only answer with the worker's answer."""
    interface = answer_name = request = None

    def relay(self, bound):
        client = Client(BASE, bound)
        try:
            adapter, cid = self.register(client, 1, self.interface, bound, "a client of the back-end")
            self.ask(client, 1, self.interface, self.request, self.payload(cid), adapter, self.answer_name, bound,
                     "the back-end's %s through the worker service" % self.request)
        finally:
            client.close()


class Recording(Relay):
    interface, request, answer_name = "IRecordingController", "getRemainTimes", "getRemainTimesCallBack"

    def payload(self, cid):
        return i32(cid)

    def answer(self, client, bound):
        adapter, cid = self.register(client, 7, "IRecordingService", bound, "a fresh client of the recording service")
        self.ask(client, 7, "IRecordingService", "getVersion", i32(cid) + i32(cid), adapter, "getVersionCallBack",
                 bound, "the recording service's version")


class Streaming(Relay):
    def answer(self, client, bound):
        self.register(client, 6, "IStreamingService", bound, "a fresh client of the streaming service")
        # The text server answers its own clients on its own port.
        with socket.create_connection(("127.0.0.1", 4325), timeout=bound) as s:
            s.settimeout(bound)
            s.sendall(b"CONNECTIONS\r\n")
            got = b""
            end = time.monotonic() + bound
            # Past its greeting, the reply's line.
            while not re.search(rb"(\n|% )290 [^\r]*\r\n", got) and time.monotonic() < end:
                chunk = s.recv(256)
                if not chunk:
                    break
                got += chunk
            if not re.search(rb"(\n|% )290 [^\r]*\r\n", got):
                raise AssertionError("the text server answered %r" % got)

    def relay(self, bound):
        # The back-end's registration at the streaming service is answered: a client of its streaming
        # controller gets its id only once the back-end holds one of the service's.
        client = Client(BASE, bound)
        try:
            self.register(client, 1, "IStreamingController", bound, "a client of the back-end's streaming")
        finally:
            client.close()


class Media(Relay):
    def answer(self, client, bound):
        adapter, cid = self.register(client, 8, "IMediaDiscovererService", bound,
                                     "a fresh client of the media service")
        self.ask(client, 8, "IMediaDiscovererService", "getSupportedExtensions", i32(cid), adapter,
                 "getSupportedExtensionsCallBack", bound, "the media service's extensions")

    def relay(self, bound):
        client = Client(BASE, bound)
        try:
            adapter, cid = self.register(client, 1, "IMediaPlayController", bound, "a client of the back-end's player")
            self.ask(client, 1, "IMediaPlayController", "getLastDataInfo", i32(cid), adapter,
                     "getLastDataInfoCallBack", bound, "the back-end's last clip")
        finally:
            client.close()


class InputMethod(Probe):
    def answer(self, client, bound):
        adapter = Probe.adapter = Probe.adapter + 1
        client.call(5, *self.registration("IIME", adapter))
        since = self.peer.mark()
        # The letter "a" typed (its key code and no modifier): the engine answers with its result.
        client.call(5, IFACES["IIME"]["id"], method_id("IIME", "receiveKeyEvent"),
                    ptcpeer.pack("int", 0x41) + ptcpeer.pack("int", 0))
        self.peer.wait(since, adapter, method_id("IIMECallBack", "resultCallBack"), bound,
                       "the input-method server's result")


class SubPanel(Probe):
    def answer(self, client, bound):
        adapter = Probe.adapter = Probe.adapter + 1
        interface = "ISubPanelController"
        reg = method_id(interface, "registerNotify")
        client.call(3, IFACES[interface]["id"], reg, i32(adapter) + i32(self.peer.port) + i32(2))
        since = self.peer.mark()
        client.call(3, IFACES[interface]["id"], method_id(interface, "sendInputTabShowNotify"), ptcpeer.pack("int", 0))
        self.peer.wait(since, adapter, method_id("ISubPanelControllerNotify", "sendInputTabShowNotify"), bound,
                       "the sub panel's relayed notice")


PROGRAMS = {
    # name: (identity offset, catalogue name of what it serves, programs run beside it, probe)
    "UnitControlService": (0, "UnitControlService",
                           "PlayerHostServer VX2MediaService VX2RecordingService VX2StreamingService", BackEnd),
    "VX2RecordingService": (7, "RecordingService", "UnitControlService", Recording),
    "VX2StreamingService": (5, "StreamingService", "UnitControlService", Streaming),
    "VX2MediaService": (8, "MediaService", "PlayerHostServer UnitControlService", Media),
    "imeserver": (4, "imeserver", "", InputMethod),
    "VX2SubPanel": (2, "VX2SubPanel", "UnitControlService imeserver", SubPanel),
}


class FuzzCase(unittest.TestCase):
    program = None

    @classmethod
    def setUpClass(cls):
        if cls.program is None:
            raise unittest.SkipTest("the base")
        runsh.enter()
        seed = os.environ.get("ORVANTA_FUZZ_SEED")
        cls.seed = int(seed) if seed and seed.isdigit() else int.from_bytes(os.urandom(4), "little")
        print("fuzz %s: seed %d (ORVANTA_FUZZ_SEED=%d gives these batches again)" % (cls.program, cls.seed, cls.seed),
              flush=True)
        cls.offset, cls.served_by, beside, cls.probe_class = PROGRAMS[cls.program]
        cls.port = BASE + cls.offset
        cls.module = ptcpeer.module_of(cls.port)
        cls.folder = tempfile.mkdtemp(prefix="fuzz.")
        cls.out = os.path.join(OUT, cls.program)
        shutil.rmtree(cls.out, ignore_errors=True)
        cls.system = runsh.RunSh(SOURCE, BUILD, cls.folder)
        peer_offset = 4 if cls.program == "VX2MainPanel" else 1
        cls.peer = Peer(BASE + peer_offset)
        try:
            cls.system.start(RUN_ONLY="sysdaemons %s %s" % (cls.program, beside), LC_ALL="C.UTF-8", **HOST_LOGS)
            cls.pid = cls.system.pid(cls.program)
            cls.wait_listening(cls.port)
            if "UnitControlService" in (cls.program, *beside.split()):
                cls.wait_listening(BASE)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.peer.close()
        cls.system.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def wait_listening(cls, port, guard=300):
        end = time.monotonic() + guard
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=guard).close()
                return
            except OSError:
                if time.monotonic() > end:
                    raise AssertionError("%s: nothing listens at %d after %d s; the run said:\n%s" %
                                         (cls.program, port, guard, "\n".join(cls.system.lines[-30:])))
                time.sleep(0.1)

    # ---- the program's state --------------------------------------------------------------------

    def alive(self):
        ended = [l for l in self.system.lines if re.match(r"run: .* (exited|ended)", l)]
        if "[PowerManager] 700: startPowerOffTimer" in self.system.output("UnitControlService"):
            ended.append("the back-end began a power-off")
        try:
            os.kill(self.pid, 0)
            running = True
        except ProcessLookupError:
            running = False
        return running and not ended, ended

    def output(self):
        return self.system.output(self.program)

    def adapters(self):
        """The callback and notify adapters the program made so far, by id (the last interface given)."""
        found = {}
        for m in ADAPTER_LINE.finditer(self.output()):
            found[int(m.group(1))] = int(m.group(2))
        return found

    def keep(self, name, frames, why):
        """The batch's last frames and the run's lines and logs, for a replay and a reader."""
        path = ptcfuzz.Recorder(self.out).keep(name, frames, "seed %d: %s" % (self.seed, why))
        with open(os.path.join(self.out, "run.lines"), "w") as f:
            f.write("\n".join(self.system.lines) + "\n")
        if os.path.isdir(self.system.logs):
            for log in os.listdir(self.system.logs):
                if log.endswith((".out", ".log", ".jsonl")):
                    shutil.copy(os.path.join(self.system.logs, log), os.path.join(self.out, log))
        return path

    def check(self, name, frames, behind=None, guard=GUARD):
        """After a batch: alive; a fresh client and a real call each within the bound; and the back-end's
        calls to it answered. After a batch of calls (sent over behind, a Client) the bound starts once
        the program has taken them (a call sent behind them over that connection is answered); after a
        batch of connections, at once."""
        probe = self.probe_class(self)
        try:
            ok, ended = self.alive()
            if not ok:
                raise AssertionError("the program ended: %s" % "; ".join(ended))
            if behind:
                probe.answer(behind, guard)
            started = time.monotonic()
            fresh = Client(self.port, BOUND)
            try:
                probe.answer(fresh, BOUND)
            finally:
                fresh.close()
            took = time.monotonic() - started
            if took > BOUND:
                raise AssertionError("a fresh client and a real call took %.1f s" % took)
            if hasattr(probe, "relay"):
                probe.relay(BOUND)
            ok, ended = self.alive()
            if not ok:
                raise AssertionError("the program ended: %s" % "; ".join(ended))
        except (AssertionError, OSError) as e:
            path = self.keep(name, frames, str(e))
            self.fail("%s, after the batch %s (seed %d; its last frames in %s, the output beside them):\n%s\n"
                      "the program's last lines:\n%s" % (e, name, self.seed, path, name,
                                                         "\n".join(self.output().splitlines()[-30:])))

    # ---- the batches ----------------------------------------------------------------------------

    def served_batches(self):
        """(name, frames) for every interface the program serves."""
        gen = ptcfuzz.Generator(CAT, self.seed)
        out = []
        for name, i in sorted(IFACES.items()):
            if i["role"] == "service" and i.get("served_by") == self.served_by:
                frames = []
                for method in sorted(i["methods"]):
                    if not ends_the_program(name, method):
                        frames += gen.method_frames(self.module, name, method, i["id"])
                out.append((name, frames))
        return out

    def adapter_batches(self, done):
        """(name, frames) for every callback and notify adapter the program has made and that is not in
        done (their ids are added)."""
        gen = ptcfuzz.Generator(CAT, self.seed)
        out = []
        for adapter, interface_id in sorted(self.adapters().items()):
            name = by_id("callback", interface_id) or by_id("notify", interface_id)
            if not name or adapter in done:
                continue
            done.add(adapter)
            frames = []
            for method in sorted(IFACES[name]["methods"]):
                if not ends_the_program(name, method):
                    frames += gen.method_frames(self.module, name, method, adapter, callback=True)
            out.append(("%s@%d" % (name, adapter), frames))
        return out

    def batch(self, name, frames):
        """Sends the batch over a connection of its own and checks behind it."""
        client = Client(self.port, GUARD)
        try:
            try:
                client.send(frames)
            except OSError as e:
                # A program that ends mid-batch closes the connection; the check says what happened.
                print("  the batch's connection: %s" % e, flush=True)
            self.check(name, frames, behind=client)
        finally:
            client.close()

    def cut_connections(self):
        """Twenty connections, each ended by a reset after part of a frame's header or payload, or closed
        mid-frame; the frames they carried are good ones."""
        gen = ptcfuzz.Generator(CAT, self.seed)
        rng = gen.rng("cut")
        frame = ptcpeer.make_frame(self.module, 0, 1, ptcpeer.NO_ARGUMENTS)
        sent = []
        for n in range(20):
            at = (rng.randrange(1, ptcpeer.HEADER_SIZE), rng.randrange(ptcpeer.HEADER_SIZE, ptcpeer.FRAME_SIZE))[n % 2]
            reset = n % 3 != 2
            s = socket.create_connection(("127.0.0.1", self.port), timeout=GUARD)
            s.sendall(frame[:at])
            if reset:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            s.close()
            sent.append(ptcfuzz.Sent("cut at %d (%s)" % (at, "reset" if reset else "closed"), frame[:at]))
        return sent

    def flood(self, count=200):
        """count connections opened at once (each connect started before any completes), then closed."""
        socks = []
        for _ in range(count):
            s = socket.socket()
            s.setblocking(False)
            try:
                s.connect(("127.0.0.1", self.port))
            except BlockingIOError:
                pass
            socks.append(s)
        end = time.monotonic() + GUARD
        pending = list(socks)
        while pending and time.monotonic() < end:
            _, writable, _ = select.select([], pending, [], 1.0)
            pending = [s for s in pending if s not in writable]
        for s in socks:
            s.close()
        return [ptcfuzz.Sent("flood of %d connections (%d never connected)" % (count, len(pending)), b"")]

    def ready(self, guard=300):
        """The program and its peers have come up: the checks pass once (asked again while they do not)."""
        end = time.monotonic() + guard
        while True:
            try:
                probe = self.probe_class(self)
                client = Client(self.port, GUARD)
                try:
                    probe.answer(client, 10)
                finally:
                    client.close()
                if hasattr(probe, "relay"):
                    probe.relay(10)
                return
            except (AssertionError, OSError) as e:
                ok, ended = self.alive()
                if not ok or time.monotonic() > end:
                    self.fail("not ready: %s; %s\n%s" % (e, "; ".join(ended), "\n".join(self.output().splitlines()[-30:])))

    def test_hostile_frames_cut_connections_and_a_flood(self):
        self.ready()
        self.check("start", [])
        threw_before = len([l for l in self.output().splitlines() if THREW_LINE.search(l)])
        batches = []
        fuzzed = set()
        # The served interfaces, then the adapters the program has made by then; calls may make more
        # (a registration made on first use), which get their batches in the next round.
        todo = self.served_batches()
        for _ in range(5):
            todo += self.adapter_batches(fuzzed)
            if not todo:
                break
            for name, frames in todo:
                self.batch(name, frames)
            batches += todo
            todo = []
        total = sum(len(frames) for _, frames in batches)
        gen = ptcfuzz.Generator(CAT, self.seed)
        self.batch("headers", gen.header_frames(self.module, 200))
        self.check("cut connections", self.cut_connections())
        self.check("flood", self.flood())
        # What a handler threw is one line each (the receiver's drop log bounds a flood of them).
        thrown = [l for l in self.output().splitlines() if THREW_LINE.search(l)]
        threw = len(thrown) - threw_before
        for line in thrown[threw_before:][:10]:
            print("  " + line, flush=True)
        print("fuzz %s: %d frames in %d batches (%d of them to callback and notify adapters), then headers, cut "
              "connections and a flood; %d handler throws logged" %
              (self.program, total, len(batches), sum("@" in n for n, _ in batches), threw), flush=True)


for _name in PROGRAMS:
    globals()[_name] = type(_name, (FuzzCase,), {"program": _name})
del _name

if __name__ == "__main__":
    unittest.main()
