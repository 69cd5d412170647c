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

After each batch the program is alive, a fresh client is answered and a real call too, each within 2 s (scaled
under ASan), and the back-end's calls to it are answered. The main panel's real call travels on to the
back-end under the panel's own client id; after every batch the back-end's power-off ends with the main
panel's release, not with the back-end's timer; the main panel made no callback adapter on the peer's calls
and wrote no kind of log line more than twice a second (its lines read from the run's system log). After
every batch of the sub panel's, a fresh client's show of its soft keyboard reaches the input-method server,
whose answer comes back to the keyboard, and the back-end gives a fresh panel its client id. The seed is printed (ORVANTA_FUZZ_SEED gives it
back) and a batch that ends a program leaves its last frames, the runs' lines and the programs' output in the
program's folder under ORVANTA_FUZZ_OUT, for ptcfuzz.py replay.

A handler that throws costs one call and one log line ("PTC 303"), counted at the end."""

import collections
import json
import os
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
# The bound on an answer after a batch, and the guard on what is only waited for. A checked build (ASan)
# scales the bound by ORVANTA_FUZZ_BOUND_SCALE: its programs run two to three times slower.
BOUND = 2.0 * float(os.environ.get("ORVANTA_FUZZ_BOUND_SCALE", "1"))
GUARD = 120.0
BASE = 1000
# Every log line of the programs on their standard output (their .out files in the run's log folder).
HOST_LOGS = {v: "1" for v in ("UCS_HOST_LOG", "MAINPANEL_HOST_LOG", "SUBPANEL_HOST_LOG", "TITLER_HOST_LOG",
                              "IME_HOST_LOG", "STREAMING_HOST_LOG", "RECSVC_HOST_LOG", "MEDIASERVICE_HOST_LOG")}
# Programs whose lines are read from the run's system log (its logger stamps each with its second), not
# from their output: the program's own identity there and the variable that would send its lines to its
# output instead.
SYSLOGGED = {"VX2MainPanel": ("VX2MainPanel[", "MAINPANEL_HOST_LOG")}
# Log lines of a kind: the text with its numbers (but those in names) as N, without a drop log's count.
NUMBER = re.compile(r"(?<![A-Za-z_])-?\d+")
DROP_COUNT = re.compile(r" \(\d+ more like it not logged\)$")
# Two lines of one kind a second at most: one kind's text can stand for two places of a program (its two
# title lists, its two logo lists); a line written for every bad frame gives a batch's dozen.
KIND_PER_SECOND = 2
# Lines that come whatever a peer sends, not counted here: the renderer's hand-over to a tracker that was
# not started (one a rendered frame), and the tracker's set-up at each renderer start, which names each
# input buffer it was given (one line a buffer, four and more in its second).
NOT_THE_PEERS = re.compile(r"PtzTrackerMain::sendInputDataReadyMessage\(\)\[30\]: thread is not exist"
                           r"|PtzTracker::PtzTracker\(\)\[21[56]\]: inBuf")
ADAPTER_LINE = re.compile(r"PTC 116: callback adapter (\d+) made for interface (\d+)")
THREW_LINE = re.compile(r"PTC 303: ")
# A handler may refuse a call by throwing; a throw of the allocator's is a count or size of the peer's
# that sized a container unchecked.
ALLOCATION_THROW = re.compile(r"threw std::(bad_alloc|length_error|bad_array_new_length)")

# Calls whose sound answer is to end the program (or the box): sent by nobody here. Every other method
# of every interface gets all its frames.
ENDS_THE_PROGRAM = {
    ("IPowerManager", "powerOff"), ("IPowerManager", "setPowerOff"), ("ISystemSetupManager", "setSystemShutdown"),
    ("IStreamingService", "powerOff"), ("IRecordingService", "powerOffRecording"),
    ("IMediaPlayerService", "powerOffMediaPlayer"),
    # The main panel's word that the operator confirmed a new clock, which restarts the box once set.
    ("ISubPanelController", "SetTimeBeforeReboot"),
    # The system format, whose sound answer restarts the main panel's renderer in it: seconds of the
    # GUI thread after the call itself has returned (its values are checked by the controller's tests).
    ("ISystemSetupManagerCallBack", "getVideoSetupSystemFormatCallBack"),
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

    KEPT = 2000  # the last frames kept: a program that calls this identity in a loop fills no memory

    def __init__(self, port):
        self.port = port
        self.listener = ptcpeer.listen(port)
        self.cond = threading.Condition()
        self.frames = collections.deque(maxlen=self.KEPT)
        self.count = 0
        self.calls = collections.Counter()  # (object id, method) of every frame, for the summary
        ptcpeer.serve_frames(self.listener, self._take)

    def _take(self, f):
        with self.cond:
            self.frames.append(f)
            self.count += 1
            self.calls[(f.object_id, f.method)] += 1
            self.cond.notify_all()

    def mark(self):
        with self.cond:
            return self.count

    def wait(self, since, object_id, method, bound, what, test=None):
        """The first frame since mark() for the adapter and method (and that test takes), within bound
        seconds."""
        def found():
            recent = list(self.frames)[-min(len(self.frames), self.count - since):] if self.count > since else []
            return next((f for f in recent if f.object_id == object_id and f.method == method and
                         (test is None or test(f))), None)
        with self.cond:
            f = self.cond.wait_for(found, bound)
        if not f:
            raise AssertionError("%s: no answer within %.0f s" % (what, bound))
        return f

    def close(self):
        self.listener.close()


class GrowingFile:
    """A file read as it grows: each whole line new since the last update goes to line()."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.rest = b""

    def update(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read(64 << 20)
        except OSError:
            return self
        self.offset += len(data)
        lines = (self.rest + data).split(b"\n")
        self.rest = lines.pop()
        for raw in lines:
            self.line(raw.decode("utf-8", "replace"))
        return self

    def line(self, line):
        raise NotImplementedError


class Journal(GrowingFile):
    """A journal of one JSON record a line, read as it grows; the last records kept (a program that
    journals in a loop fills no memory) and all of them counted."""

    KEPT = 200

    def __init__(self, path):
        super().__init__(path)
        self.count = 0
        self.kept = collections.deque(maxlen=self.KEPT)

    def line(self, line):
        try:
            self.kept.append(json.loads(line))
        except ValueError:
            self.kept.append(None)
        self.count += 1

    def since(self, mark):
        """The records after the count mark (those still kept)."""
        return list(self.kept)[-min(len(self.kept), self.count - mark):] if self.count > mark else []


def read_until(sock, pattern, bound, what):
    """Reads from the socket until its bytes match the pattern, within bound seconds."""
    got = b""
    end = time.monotonic() + bound
    while not re.search(pattern, got) and time.monotonic() < end:
        try:
            chunk = sock.recv(256)
        except socket.timeout:
            break
        if not chunk:
            break
        got += chunk
    if not re.search(pattern, got):
        raise AssertionError("%s answered %r within %.0f s" % (what, got, bound))


class Output(GrowingFile):
    """A program's output file read as it grows: the adapters it made, the handler throws it logged,
    how often a watched text came and its last lines (a program that logs in a loop fills no memory)."""

    TIMER = "[PowerManager] 700: timeoutPowerOff expired"
    RELEASED = "[PowerManager] 700: tryPowerOff going OK"
    WATCHED = ("Titler 201: registration without a reachable client", "[PowerManager] 700: startPowerOffTimer",
               TIMER, RELEASED)

    def __init__(self, path, identity=None):
        super().__init__(path)
        # In the system log: the program's lines only, each after its stamp and thread.
        self.identity = identity
        # The lines of each kind in each second of the log, once counting is set.
        self.counting = False
        self.kinds = collections.Counter()
        self.adapters = {}
        self.thrown = []
        self.seen = collections.Counter()
        self.tail = collections.deque(maxlen=60)

    def line(self, line):
        if self.identity:
            if self.identity not in line:
                return
            self.count_kind(line)
        self.tail.append(line)
        m = ADAPTER_LINE.search(line)
        if m:
            self.adapters[int(m.group(1))] = int(m.group(2))
        if THREW_LINE.search(line) and len(self.thrown) < 1000:
            self.thrown.append(line)
        for text in self.WATCHED:
            if text in line:
                self.seen[text] += 1

    def count_kind(self, line):
        """A line of the system log ("Jan  1 05:15:33 host identity[pid]: [thread]: text") counted by its
        second and kind; the adapters' own lines are bounded by the adapters."""
        text = line.split("]: ", 2)[-1]
        if self.counting and not ADAPTER_LINE.search(text) and not NOT_THE_PEERS.search(text):
            self.kinds[(line[:15], NUMBER.sub("N", DROP_COUNT.sub("", text)))] += 1

    def floods(self):
        return sorted(((n, second, kind) for (second, kind), n in self.kinds.items() if n > KIND_PER_SECOND),
                      reverse=True)

    def last(self, n=30):
        return "\n".join(list(self.tail)[-n:])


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
    kind = "ptc"  # the program's protocol: event frames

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
            # Past its greeting, the reply's line.
            read_until(s, rb"(\n|% )290 [^\r]*\r\n", bound, "the text server")

    def relay(self, bound):
        # The back-end's registration at the streaming service is answered: a client of its streaming
        # controller gets its id only once the back-end holds one of the service's.
        client = Client(BASE, bound)
        try:
            self.register(client, 1, "IStreamingController", bound, "a client of the back-end's streaming")
        finally:
            client.close()


class Media(Relay):
    def answer(self, client, bound, through_worker=False):
        interface = "IMediaDiscovererService"
        adapter, cid = self.register(client, 8, interface, bound, "a fresh client of the media service")
        try:
            if through_worker:
                # A discoverer of its own: its extensions come from a player worker.
                self.ask(client, 8, interface, "initializeDiscoverer", i32(cid), adapter, "initializeDiscovererCallBack",
                         bound, "the media service's discoverer")
            self.ask(client, 8, interface, "getSupportedExtensions", i32(cid), adapter,
                     "getSupportedExtensionsCallBack", bound, "the media service's extensions")
        finally:
            # Its discovery slot free again (the service has ten).
            client.call(8, IFACES[interface]["id"], method_id(interface, "unregisterCallBack"), i32(cid))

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
        # An input method of its own first: a number of none (0 or 5, as a hostile call may have sent)
        # leaves the server without one, which then takes keys without an answer.
        client.call(5, IFACES["IIME"]["id"], method_id("IIME", "switchIM"), ptcpeer.pack("int", 1))
        since = self.peer.mark()
        # The letter "a" typed (its key code and no modifier): the engine answers with its result.
        client.call(5, IFACES["IIME"]["id"], method_id("IIME", "receiveKeyEvent"),
                    ptcpeer.pack("int", 0x41) + ptcpeer.pack("int", 0))
        self.peer.wait(since, adapter, method_id("IIMECallBack", "resultCallBack"), bound,
                       "the input-method server's result")


class SubPanel(Probe):
    """The sub panel relays a notice to its registered clients; the soft keyboard it serves reaches the
    input-method server, the real one, whose answer comes back to the keyboard (read in the keyboard's
    journal); and the back-end still gives a fresh panel its client id."""

    # The input-method server's answer to the reset the keyboard sends at every opening and every refresh.
    RESET_ANSWER = 8
    SHOW = (i32(1) + wstring("fuzz") + i32(0) + i32(0) + wstring("text") + i32(0) + i32(0) + i32(0) + i32(0) +
            wstring("") + i32(20))

    def answer(self, client, bound):
        adapter = Probe.adapter = Probe.adapter + 1
        interface = "ISubPanelController"
        reg = method_id(interface, "registerNotify")
        client.call(3, IFACES[interface]["id"], reg, i32(adapter) + i32(self.peer.port) + i32(2))
        since = self.peer.mark()
        client.call(3, IFACES[interface]["id"], method_id(interface, "sendInputTabShowNotify"), ptcpeer.pack("int", 0))
        self.peer.wait(since, adapter, method_id("ISubPanelControllerNotify", "sendInputTabShowNotify"), bound,
                       "the sub panel's relayed notice")
        self.keyboard(client, bound)

    def keyboard(self, client, bound):
        """The client registers at the soft keyboard and shows it: its show reaches the input-method
        server (the reset of the opening, or of the refresh of a keyboard left open), whose answer the
        keyboard takes; its close then leaves the keyboard closed for the next one."""
        adapter = Probe.adapter = Probe.adapter + 1
        interface = "ISoftKeyBoardController"
        client.call(3, *self.registration(interface, adapter))
        since = self.journal().count
        client.call(3, IFACES[interface]["id"], method_id(interface, "show"), self.SHOW)
        end = time.monotonic() + bound
        answer = {"op": "IMECallBack", "args": [self.RESET_ANSWER]}
        while answer not in self.journal().since(since):
            if time.monotonic() > end:
                raise AssertionError("the soft keyboard's show: no answer of the input-method server within "
                                     "%.0f s (the keyboard's journal ends %s)" % (bound, self.journal().since(0)[-6:]))
            time.sleep(0.02)
        client.call(3, IFACES[interface]["id"], method_id(interface, "close"), ptcpeer.NO_ARGUMENTS)

    def journal(self):
        return self.test.keyboard.update()

    def relay(self, bound):
        client = Client(BASE, bound)
        try:
            self.register(client, 1, "IInputManager", bound, "a fresh panel at the back-end")
        finally:
            client.close()

    # The keyboard keeps one client, the last to register: its own batch (registrations among them) is
    # not the time to be one.
    own = "ISoftKeyBoardController"

    def during(self, bound):
        """While hostile calls are handled: the soft keyboard shown and closed for a client of its own;
        the close's state comes back to that client."""
        client = Client(self.test.port, bound)
        try:
            adapter = Probe.adapter = Probe.adapter + 1
            interface = "ISoftKeyBoardController"
            client.call(3, *self.registration(interface, adapter))
            since = self.peer.mark()
            client.call(3, IFACES[interface]["id"], method_id(interface, "show"), self.SHOW)
            client.call(3, IFACES[interface]["id"], method_id(interface, "close"), ptcpeer.NO_ARGUMENTS)
            self.peer.wait(since, adapter, method_id("ISoftKeyBoardControllerCallBack", "sendSoftKeyboardState"),
                           bound, "the soft keyboard's show and close while hostile calls are handled")
        finally:
            client.close()


class MainPanel(Probe):
    """The main panel serves nothing: its real call travels on to the back-end. The sub panel's word that
    its reboot dialog is shown (its notice, which the main panel takes from the sub panel's endpoint) is
    answered by the main panel posting message 116 at the back-end's message center under its own client
    id; the back-end relays a message of a registered client to every client of its notices, the test's
    peer among them. A client id of the main panel's replaced by a peer's makes the back-end refuse it."""

    # The test peer's notice adapter at the back-end's message center, registered once.
    notices = None
    REBOOT_MESSAGE = 116

    def watch_messages(self, bound):
        if MainPanel.notices is None:
            client = Client(BASE, bound)
            try:
                _, cid = self.register(client, 1, "IMessageCenter", bound, "a client of the back-end's messages")
                adapter = Probe.adapter = Probe.adapter + 1
                client.call(1, IFACES["IMessageCenter"]["id"], method_id("IMessageCenter", "registerNotify"),
                            i32(adapter) + i32(self.peer.port) + i32(cid))
                MainPanel.notices = adapter
            finally:
                client.close()
        return MainPanel.notices

    def answer(self, client, bound):
        notices = self.watch_messages(bound)
        adapters = [a for a, i in self.test.output().adapters.items()
                    if i == IFACES["ISubPanelControllerNotify"]["id"]]
        if not adapters:
            raise AssertionError("the main panel has no adapter for the sub panel's notices yet")
        since = self.peer.mark()
        client.call(2, adapters[-1], method_id("ISubPanelControllerNotify", "sendRebootDialogShowNotify"),
                    ptcpeer.pack("int", 1), callback=True)
        self.peer.wait(since, notices, method_id("IMessageCenterNotify", "postMessageNotify"), bound,
                       "the main panel's message %d through the back-end" % self.REBOOT_MESSAGE,
                       lambda f: f.items()[-1][2] == self.REBOOT_MESSAGE)

    def power_off(self, guard):
        """The last step: the back-end's power-off, which the main panel's release (its close under its own
        client id) ends before the back-end's timer does."""
        client = Client(BASE, guard)
        try:
            client.call(1, IFACES["IPowerManager"]["id"], method_id("IPowerManager", "powerOff"), ptcpeer.NO_ARGUMENTS)
        finally:
            client.close()
        end = time.monotonic() + guard
        while time.monotonic() < end:
            seen = self.test.backend.update().seen
            if seen[Output.TIMER]:
                raise AssertionError("the back-end's power-off timer ended the power-off: the main panel's "
                                     "release did not reach it")
            if seen[Output.RELEASED]:
                return
            time.sleep(0.05)
        raise AssertionError("the back-end's power-off did not end within %.0f s" % guard)


class Titler(Probe):
    """The titler's calls answer nothing on the wire (the finished title comes after the operator's
    work): its real call is a registration whose port the framework refuses, which the titler notes."""

    def answer(self, client, bound):
        text = Output.WATCHED[0]
        since = self.test.output().seen[text]
        service, method, _ = self.registration("ITitler", 1)
        client.call(4, service, method, i32(1) + i32(BASE + 6))
        end = time.monotonic() + bound
        while time.monotonic() < end:
            if self.test.output().seen[text] > since:
                return
            time.sleep(0.02)
        raise AssertionError("the titler noted no registration within %.0f s" % bound)


class PlayerHost(Probe):
    """The player worker server: a fresh client gets a worker, whose first message (its process id)
    comes; the real call is the media service's, whose discoverer asks a worker of this server for the
    extensions it plays."""
    kind = "player"

    def answer(self, client, bound):
        end = time.monotonic() + bound
        got = b""
        client.sock.settimeout(bound)
        # The message header: "%08x : " in 32-bit characters, then that many characters.
        while time.monotonic() < end:
            if len(got) >= 44:
                n = int(bytes(got[i] for i in range(0, 32, 4)).decode("ascii", "replace"), 16)
                if len(got) >= 44 + 4 * n:
                    break
            chunk = client.sock.recv(4096)
            if not chunk:
                raise AssertionError("the worker's connection closed before its first message")
            got += chunk
        else:
            raise AssertionError("no worker's first message within %.0f s" % bound)
        media = Client(BASE + 8, bound)
        try:
            Media(self.test).answer(media, bound, through_worker=True)
        finally:
            media.close()


class Daemons(Probe):
    """The platform-daemon double: a fresh client's request is answered with its status; the back-end's
    calls to it are answered (the clock set through it, which the back-end answers with the result)."""
    kind = "daemons"

    def answer(self, client, bound):
        client.sock.settimeout(bound)
        client.sock.sendall(b"/\n'true'\n")
        read_until(client.sock, rb"^-?\d+\n", bound, "the command port")

    def relay(self, bound):
        client = Client(BASE, bound)
        try:
            adapter, cid = self.register(client, 1, "ISystemSetupManager", bound, "a client of the back-end's setup")
            now = time.gmtime()
            self.ask(client, 1, "ISystemSetupManager", "setDateTime",
                     b"".join(i32(v) for v in (cid, now.tm_year, now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min,
                                               now.tm_sec)), adapter, "setDateTimeCallBack", bound,
                     "the back-end's clock set through the platform double")
        finally:
            client.close()


PROGRAMS = {
    # name: (port less the back-end's identity, catalogue name of what it serves, programs run beside it, probe)
    "UnitControlService": (0, "UnitControlService",
                           "PlayerHostServer VX2MediaService VX2RecordingService VX2StreamingService", BackEnd),
    "VX2RecordingService": (7, "RecordingService", "UnitControlService", Recording),
    "VX2StreamingService": (5, "StreamingService", "UnitControlService", Streaming),
    "VX2MediaService": (8, "MediaService", "PlayerHostServer UnitControlService", Media),
    "imeserver": (4, "imeserver", "", InputMethod),
    "VX2SubPanel": (2, "VX2SubPanel", "UnitControlService imeserver", SubPanel),
    "VX2MainPanel": (1, "VX2MainPanel", "UnitControlService", MainPanel),
    "VX2Titler": (3, "VX2Titler", "UnitControlService", Titler),
    "PlayerHostServer": (60999 - BASE, None, "VX2MediaService", PlayerHost),
    "sysdaemons": (12865 - BASE, None, "UnitControlService", Daemons),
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
        cls.module = ptcpeer.module_of(cls.port) if cls.probe_class.kind == "ptc" else None
        cls.folder = tempfile.mkdtemp(prefix="fuzz.")
        cls.out = os.path.join(OUT, cls.program)
        shutil.rmtree(cls.out, ignore_errors=True)
        cls.system = runsh.RunSh(SOURCE, BUILD, cls.folder)
        peer_offset = 4 if cls.program == "VX2MainPanel" else 1
        cls.peer = Peer(BASE + peer_offset)
        # The sub panel's soft keyboard writes its journal here.
        cls.keyboard_journal = os.path.join(cls.folder, "keyboard.jsonl")
        cls.keyboard = Journal(cls.keyboard_journal)
        try:
            identity, host_log = SYSLOGGED.get(cls.program, (None, None))
            cls.system.start(RUN_ONLY="sysdaemons %s %s" % (cls.program, beside), LC_ALL="C.UTF-8",
                             SUBPANEL_KEYBOARD_JOURNAL=cls.keyboard_journal,
                             **{k: v for k, v in HOST_LOGS.items() if k != host_log})
            cls.pid = cls.system.pid(cls.program)
            cls.watch = Output(os.path.join(cls.system.logs, "syslog" if identity else cls.program + ".out"),
                               identity)
            cls.backend = Output(os.path.join(cls.system.logs, "UnitControlService.out"))
            cls.wait_listening(cls.port)
            if "UnitControlService" in (cls.program, *beside.split()):
                cls.wait_listening(BASE)
        except BaseException as e:
            if hasattr(cls, "system") and cls.system.lines:
                print("the run's lines and logs kept beside %s" % cls.keep("start", [], str(e)), flush=True)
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
        if self.backend.update().seen["[PowerManager] 700: startPowerOffTimer"]:
            ended.append("the back-end began a power-off")
        try:
            os.kill(self.pid, 0)
            running = True
        except ProcessLookupError:
            running = False
        return running and not ended, ended

    def output(self):
        return self.watch.update()

    def rss(self):
        """The program's resident memory in MB (0 once it has gone)."""
        try:
            with open("/proc/%d/status" % self.pid) as f:
                return next(int(l.split()[1]) // 1024 for l in f if l.startswith("VmRSS:"))
        except (OSError, StopIteration):
            return 0

    @classmethod
    def keep(cls, name, frames, why):
        """The batch's last frames and the run's lines and logs, for a replay and a reader."""
        path = ptcfuzz.Recorder(cls.out).keep(name, frames, "seed %d: %s" % (cls.seed, why),
                                              raw=cls.probe_class.kind != "ptc")
        with open(os.path.join(cls.out, "run.lines"), "w") as f:
            f.write("\n".join(cls.system.lines) + "\n")
        if os.path.isdir(cls.system.logs):
            for log in os.listdir(cls.system.logs):
                if log.endswith((".out", ".log", ".jsonl")) or log == "syslog":
                    shutil.copy(os.path.join(cls.system.logs, log), os.path.join(cls.out, log))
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
            except (AssertionError, OSError) as e:
                # How late the answer comes, if at all, for the reader of the failure.
                late = Client(self.port, guard)
                try:
                    probe.answer(late, guard)
                    e.args = ("%s (a fresh client asking again was answered %.1f s after the first asked)" %
                              (e, time.monotonic() - started),)
                except (AssertionError, OSError) as again:
                    e.args = ("%s (asked again: %s)" % (e, again),)
                finally:
                    late.close()
                raise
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
                      "the program's last lines:\n%s" % (e, name, self.seed, path, name, self.output().last()))

    # ---- the batches ----------------------------------------------------------------------------

    def frames_of(self, interface, object_id, callback):
        """Every frame of the interface's methods towards the object (made when the batch is sent: a
        whole run's frames would not fit in memory at once)."""
        gen = ptcfuzz.Generator(CAT, self.seed)
        frames = []
        # The client-id method of a callback or notify interface goes last: a hostile id (-1 among them)
        # makes a program's handlers let every later call of that interface go unseen.
        client_id = IFACES[interface].get("client_id_method")
        for method in sorted(IFACES[interface]["methods"], key=lambda m: (m == client_id, m)):
            if not ends_the_program(interface, method):
                frames += gen.method_frames(self.module, interface, method, object_id, callback=callback)
        return frames

    def served_batches(self):
        """(name, interface, object id, callback) for every interface the program serves."""
        return [(name, name, i["id"], False) for name, i in sorted(IFACES.items())
                if i["role"] == "service" and i.get("served_by") == self.served_by]

    def adapter_batches(self, done, first):
        """The same for every callback and notify adapter the program has made and that is not in done
        (a set of adapter ids and interface names, which grows). In the first round every adapter gets
        its batch (two adapters of one interface may serve different targets); later only adapters of
        interfaces met for the first time: a program that makes a new adapter at each registration
        (as a hostile client id asks for) would otherwise be fuzzed without end."""
        out = []
        for adapter, interface_id in sorted(self.output().adapters.items()):
            name = by_id("callback", interface_id) or by_id("notify", interface_id)
            if not name or adapter in done or (not first and name in done):
                continue
            done.update((adapter, name))
            out.append(("%s@%d" % (name, adapter), name, adapter, True))
        return out

    def batch(self, name, frames, served=False):
        """Sends the batch over a connection of its own and checks behind it; a program whose probe has a
        check for the time the calls are handled (during) has it made meanwhile on a served batch."""
        client = Client(self.port, GUARD)
        probe = self.probe_class(self)
        meanwhile = served and hasattr(probe, "during")
        sent = threading.Event()
        failed = []

        def send():
            try:
                client.send(frames)
            except OSError as e:
                # A program that ends mid-batch closes the connection; the check says what happened.
                print("  the batch's connection: %s" % e, flush=True)
            sent.set()

        try:
            sender = threading.Thread(target=send)
            sender.start()
            if meanwhile:
                try:
                    probe.during(BOUND)
                except (AssertionError, OSError) as e:
                    failed.append(e)
            sender.join()
            if failed:
                path = self.keep(name, frames, str(failed[0]))
                self.fail("%s, during the batch %s (seed %d; its frames in %s)" % (failed[0], name, self.seed, path))
            self.check(name, frames, behind=client)
        finally:
            client.close()

    def raw_batch(self, name, sent, port, expect_close=False):
        """Bytes of another protocol over a connection of their own; with expect_close the program must
        end that connection (a line it will not hold), within the guard."""
        client = Client(port, GUARD)
        try:
            try:
                for s in sent:
                    client.sock.sendall(s.data)
            except OSError as e:
                print("  the batch's connection: %s" % e, flush=True)
            if expect_close:
                client.sock.settimeout(GUARD)
                try:
                    while client.sock.recv(65536):
                        pass
                except socket.timeout:
                    path = self.keep(name, sent, "the connection stayed open")
                    self.fail("%s: the connection was not ended within %.0f s (seed %d; %s)" %
                              (name, GUARD, self.seed, path))
                except OSError:
                    pass
        finally:
            client.close()
        self.check(name, sent)

    def sample(self):
        """A whole unit of the program's protocol, for the cut connections."""
        if self.probe_class.kind == "player":
            return b"".join(struct.pack("<I", ord(c)) for c in "22 serialization::archive 18 0 0 1") + b"\x00" * 4
        if self.probe_class.kind == "daemons":
            return b"/\n'true'\n"
        return ptcpeer.make_frame(self.module, 0, 1, ptcpeer.NO_ARGUMENTS)

    def cut_connections(self):
        """Twenty connections, each ended by a reset after part of a unit of the protocol (a frame's
        header or payload), or closed part-way; the units they carried are good ones."""
        gen = ptcfuzz.Generator(CAT, self.seed)
        rng = gen.rng("cut")
        frame = self.sample()
        head = min(ptcpeer.HEADER_SIZE, len(frame) // 2)
        sent = []
        for n in range(20):
            at = (rng.randrange(1, head + 1), rng.randrange(head, len(frame)))[n % 2]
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
                    path = self.keep("not ready", [], str(e))
                    self.fail("not ready: %s; %s (the run's lines and logs beside %s)\n%s" %
                              (e, "; ".join(ended), path, self.output().last()))

    def test_hostile_frames_cut_connections_and_a_flood(self):
        self.ready()
        self.check("start", [])
        if self.probe_class.kind != "ptc":
            self.other_protocol()
            return
        threw_before = len(self.output().thrown)
        self.output().counting = True
        made_before = collections.Counter(self.output().adapters.values())
        batches = 0
        total = 0
        adapters = 0
        fuzzed = set()
        grown = []
        start_rss = self.rss()
        # The served interfaces, then the adapters the program has made by then; calls may make more
        # (a registration made on first use), which get their batches in the next round.
        todo = self.served_batches()
        for round in range(5):
            todo += self.adapter_batches(fuzzed, round == 0)
            if not todo:
                break
            for name, interface, object_id, callback in todo:
                frames = self.frames_of(interface, object_id, callback)
                before = self.rss()
                self.batch(name, frames, served=not callback and name != getattr(self.probe_class, "own", None))
                grown.append((self.rss() - before, name))
                print("  batch %s: %d frames" % (name, len(frames)), flush=True)
                batches += 1
                adapters += callback
                total += len(frames)
            todo = []
        gen = ptcfuzz.Generator(CAT, self.seed)
        self.batch("headers", gen.header_frames(self.module, 200))
        self.check("cut connections", self.cut_connections())
        self.check("flood", self.flood())
        # What a handler threw is one line each (the receiver's drop log bounds a flood of them).
        thrown = self.output().thrown
        threw = len(thrown) - threw_before
        for line in thrown[threw_before:][:10]:
            print("  " + line, flush=True)
        print("  its memory: %d MB at the start, %d MB now; most grown by %s" %
              (start_rss, self.rss(), ", ".join("%s (%d MB)" % (n, g) for g, n in sorted(grown)[::-1][:5])),
              flush=True)
        print("  the program's calls to the test's peer (object/method: count): %s" %
              ", ".join("%d/%d: %d" % (k[0], k[1], n) for k, n in self.peer.calls.most_common(8)), flush=True)
        print("fuzz %s: %d frames in %d batches (%d of them to callback and notify adapters), then headers, cut "
              "connections and a flood; %d handler throws logged" %
              (self.program, total, batches, adapters, threw), flush=True)
        sized = [l for l in thrown[threw_before:] if ALLOCATION_THROW.search(l)]
        if sized:
            self.fail("a count or size of the peer's sized a container unchecked (seed %d):\n%s" %
                      (self.seed, "\n".join(sized[:10])))
        # A peer's calls grow no table of the main panel's: the registrations they lead to go through the
        # adapters made before (one per interface and target). (Other programs make some of theirs on
        # first use, which a batch may be.)
        made = collections.Counter(self.output().adapters.values()) - made_before
        if made and self.program == "VX2MainPanel":
            self.fail("callback adapters made on the peer's calls (interface: count): %s (seed %d)" %
                      (", ".join("%d: %d" % (i, n) for i, n in sorted(made.items())), self.seed))
        floods = self.output().floods()
        if floods:
            path = self.keep("log", [], "lines of one kind more than %d a second" % KIND_PER_SECOND)
            self.fail("lines of one kind more than %d a second (seed %d; the log beside %s):\n%s" %
                      (KIND_PER_SECOND, self.seed, path,
                       "\n".join("%d at %s: %s" % f for f in floods[:10])))
        probe = self.probe_class(self)
        if hasattr(probe, "power_off"):
            try:
                probe.power_off(GUARD)
            except (AssertionError, OSError) as e:
                path = self.keep("power-off", [], str(e))
                self.fail("%s, after every batch (seed %d; the run's lines and logs beside %s)\n%s" %
                          (e, self.seed, path, self.output().last()))

    def other_protocol(self):
        """The batches of a program that speaks no event frames, then the cut connections and the
        flood."""
        gen = ptcfuzz.Generator(CAT, self.seed)
        count = 0
        if self.probe_class.kind == "player":
            for name, sent in gen.player_batches():
                self.raw_batch(name, sent, self.port)
                count += len(sent)
        else:
            for name, sent, offset in gen.daemon_batches():
                self.raw_batch(name, sent, self.port + offset)
                count += len(sent)
            self.raw_batch("endless line", [gen.endless_line()], self.port, expect_close=True)
        self.check("cut connections", self.cut_connections())
        self.check("flood", self.flood())
        print("fuzz %s: %d hostile units in their batches, then cut connections and a flood; memory %d MB" %
              (self.program, count, self.rss()), flush=True)


for _name in PROGRAMS:
    globals()[_name] = type(_name, (FuzzCase,), {"program": _name})
del _name

if __name__ == "__main__":
    unittest.main()
