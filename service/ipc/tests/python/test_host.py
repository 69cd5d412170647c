"""The back-end host seen from outside: panels played by the Python frame peer register and talk to it
at a moved identity block, the worker services are the worker double, and every frame the panels
receive is decoded with struct and msgpack."""

import json
import os
import queue
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import ptcpeer
from ptcpeer import free_block

HOST = os.environ["UCS_TEST_HOST"]
WORKERS = os.environ["PTC_WORKERS"]
GUARD = 30.0


def catalogue():
    return ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES


CAT = catalogue()


def method(interface, name):
    return CAT[interface]["methods"][name]["id"]


def journal_frames(path, start=0):
    """The worker double's journal from line start on, as (identity offset, object, method, items)."""
    out = []
    if not os.path.exists(path):
        return out
    with open(path) as f:
        for line in f.readlines()[start:]:
            e = json.loads(line)
            if e.get("event") == "frame":
                out.append((e["identity"] - ptcpeer.identity(0), e["object"], e["method"], e["items"]))
    return out


def journal_length(path):
    if not os.path.exists(path):
        return 0
    with open(path) as f:
        return len(f.readlines())


class Lines:
    """The lines a child process writes, read on a thread."""

    def __init__(self, proc):
        self.proc = proc
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, pattern):
        rx = re.compile(pattern)
        for line in self.seen:
            if rx.search(line):
                return line
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=end - time.monotonic())
            except queue.Empty:
                break
            self.seen.append(line)
            if rx.search(line):
                return line
        raise AssertionError("no line matching %r; seen: %s" % (pattern, "\n".join(self.seen[-40:])))


class Panel:
    """A panel process's endpoint: accepts the back-end's connections and keeps every frame it gets."""

    def __init__(self, offset):
        self.port = ptcpeer.identity(offset)
        self.listener = ptcpeer.listen(self.port)
        self.frames = queue.Queue()
        self.connections = 0
        self.sender = None
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            self.connections += 1
            threading.Thread(target=self._read, args=(conn,), daemon=True).start()

    def _read(self, conn):
        data = bytearray()
        while True:
            try:
                chunk = conn.recv(1 << 16)
            except OSError:
                return
            if not chunk:
                return
            try:
                conn.send(ptcpeer.ACK)
            except OSError:
                return
            data += chunk
            while len(data) >= ptcpeer.FRAME_SIZE:
                self.frames.put(ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE])))
                del data[:ptcpeer.FRAME_SIZE]

    def next(self):
        try:
            return self.frames.get(timeout=GUARD)
        except queue.Empty:
            raise AssertionError("panel at %d got no frame" % self.port)

    def call(self, object_id, method_id, payload):
        if self.sender is None:
            self.sender = ptcpeer.Sender(ptcpeer.identity(0))
        self.sender.send(ptcpeer.make_frame(1, object_id, method_id, payload))

    def register(self, interface, adapter=7):
        """registerCallBack; the client id the service hands back through its client-id method."""
        service = CAT[interface]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_callback")
        self.call(service["id"], reg, ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", self.port))
        f = self.next()
        callback = next(e for e in CAT.values() if e["role"] == "callback" and e["id"] == service["id"] + 1)
        self.assert_frame(f, adapter, callback["methods"][callback["client_id_method"]]["id"])
        items = f.items()
        assert len(items) == 1 and items[0][0] == 0xD2, items
        return items[0][2]

    def register_notify(self, interface, client_id, adapter=9):
        service = CAT[interface]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_notify")
        self.call(service["id"], reg, ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", self.port) +
                  ptcpeer.pack("int32", client_id))

    def barrier(self):
        """Returns once the back-end ran every request this panel sent before (one connection, one
        worker): a registration whose answer comes back."""
        self.register("IAPPEventFilter", adapter=5)

    @staticmethod
    def assert_frame(f, object_id, method_id):
        assert (f.object_id, f.method, f.callback, f.remote) == (object_id, method_id, 1, 1), \
            (f.object_id, f.method, f.callback, f.remote)

    def close(self):
        self.listener.close()
        if self.sender:
            self.sender.close()


class HostCase(unittest.TestCase):
    """One host per test, at its own identity block, in a temporary root."""

    workers = (5, 7, 8)
    wait_ms = 30000

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        base = free_block()
        self.env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.tmp.name,
                        QV_PREFIX="/usr", QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", UCS_HOST_LOG="1")
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        self.journal = os.path.join(self.tmp.name, "workers.jsonl")
        self.procs = []
        self.panels = []
        if self.workers:
            self.start_workers(self.workers)
        self.host = None

    def start_workers(self, offsets):
        p = subprocess.Popen([sys.executable, WORKERS] + [str(o) for o in offsets] + ["--journal", self.journal],
                             stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(p)
        lines = Lines(p)
        for o in offsets:
            lines.wait_for("ready %d" % ptcpeer.identity(o))

    def start_host(self, wait_ms=None):
        p = subprocess.Popen([HOST, "--worker-wait-ms", str(wait_ms or self.wait_ms)], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(p)
        self.host = Lines(p)
        return self.host

    def panel(self, offset):
        p = Panel(offset)
        self.panels.append(p)
        return p

    def tearDown(self):
        for p in self.panels:
            p.close()
        # Every program is ended, even when one of them does not end on SIGTERM: that one is named,
        # asked for its threads' stacks (the worker double prints them on SIGUSR1), then killed.
        stuck = []
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(GUARD)
            except subprocess.TimeoutExpired:
                stuck.append(" ".join(p.args))
                if p.args[:2] == [sys.executable, WORKERS]:
                    p.send_signal(signal.SIGUSR1)
                    time.sleep(1)
                p.kill()
                p.wait()
            if p.stdin:
                p.stdin.close()
            p.stdout.close()
        self.tmp.cleanup()
        self.assertEqual(stuck, [], "programs that did not end within %.0f s of SIGTERM" % GUARD)


def served_ids(host):
    line = host.wait_for(r"serving interfaces")
    return [int(x) for x in line.split("serving interfaces", 1)[1].split()]


def service_named(sid):
    return next(n for n, e in CAT.items() if e["role"] == "service" and e["id"] == sid)


# Services that accept a registration but hand out no client id.
NO_CLIENT_ID = {"ISystemSettingManager"}


class Registration(HostCase):
    def test_every_served_interface_hands_the_sub_panel_its_id(self):
        self.start_host().wait_for("^ready$")
        served = served_ids(self.host)
        for sid in (1, 21, 46, 65):
            self.assertIn(sid, served)
        sub = self.panel(2)
        for sid in served:
            name = service_named(sid)
            if not any(m["kind"] == "register_callback" for m in CAT[name]["methods"].values()):
                continue
            if name in NO_CLIENT_ID:
                continue
            with self.subTest(name):
                self.assertEqual(sub.register(name), 1)
                # Method ids 0 and highest + 1 are dropped; the next request is answered.
                top = max(m["id"] for m in CAT[name]["methods"].values())
                sub.call(sid, 0, ptcpeer.NO_ARGUMENTS)
                sub.call(sid, top + 1, ptcpeer.pack("int32", 7) + ptcpeer.pack("int32", sub.port))
                self.assertEqual(sub.register(name), 2)
        # Every registration of the one panel process came over one connection.
        self.assertEqual(sub.connections, 1)
        self.assertTrue(sub.frames.empty())


class RegistrationIds(HostCase):
    def test_projects_give_two_ids_to_two_registrations_and_system_settings_none(self):
        self.start_host().wait_for("^ready$")
        main = self.panel(1)
        self.assertEqual([main.register("IProjectManager"), main.register("IProjectManager")], [1, 2])
        # The system-setting service takes the registration and answers nothing: the barrier's answer is
        # the next frame.
        service = CAT["ISystemSettingManager"]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_callback")
        main.call(service["id"], reg, ptcpeer.pack("int32", 7) + ptcpeer.pack("int32", main.port))
        main.barrier()
        self.assertTrue(main.frames.empty())


def message(client, top, box, extra, text, mid):
    return (ptcpeer.pack("int32", client) + ptcpeer.pack("int", top) + ptcpeer.pack("int", box) +
            ptcpeer.pack("wstring", extra) + ptcpeer.pack("wstring", text) + ptcpeer.pack("int32", mid))


class Relays(HostCase):
    def setUp(self):
        super().setUp()
        self.start_host().wait_for("^ready$")
        self.main, self.sub = self.panel(1), self.panel(2)

    def both_register(self, interface):
        ids = []
        for p in (self.main, self.sub):
            cid = p.register(interface)
            p.register_notify(interface, cid)
            p.barrier()
            ids.append(cid)
        return ids

    def test_posted_message_reaches_every_notify_client_as_the_back_end(self):
        _, sub_id = self.both_register("IMessageCenter")
        # A top window from an unknown id is relayed, not stored.
        self.sub.call(65, method("IMessageCenter", "setTopWindow"), ptcpeer.pack("int32", 99) + ptcpeer.pack("int", 1))
        for p in (self.main, self.sub):
            f = p.next()
            p.assert_frame(f, 9, method("IMessageCenterNotify", "getTopWindowNotify"))
            self.assertEqual(f.payload, b"\x01")
        self.sub.call(65, method("IMessageCenter", "postMessage"), message(sub_id, 1, 3, "two", "\u65e5\u672c", 42))
        for p in (self.main, self.sub):
            f = p.next()
            p.assert_frame(f, 9, method("IMessageCenterNotify", "postMessageNotify"))
            items = f.items()
            self.assertEqual(items[0][1], b"\xd2\xff\xff\xff\xff")  # client id -1, as int32
            self.assertEqual([v for _, _, v in items],
                             [-1, 2, 3, b"two\x00", "\u65e5\u672c".encode() + b"\x00", 42])
        # getTopWindow answers the asker only, always with the main panel (2).
        self.sub.call(65, method("IMessageCenter", "getTopWindow"), ptcpeer.pack("int32", sub_id))
        f = self.sub.next()
        self.sub.assert_frame(f, 7, method("IMessageCenterCallBack", "getTopWindowCallBack"))
        self.assertEqual(f.payload, b"\x02")
        # From a registered client the top window is stored and carried by the next message.
        self.sub.call(65, method("IMessageCenter", "setTopWindow"), ptcpeer.pack("int32", sub_id) + ptcpeer.pack("int", 1))
        self.sub.call(65, method("IMessageCenter", "postMessage"), message(sub_id, 2, -1, "", "", 7))
        for p in (self.main, self.sub):
            self.assertEqual(p.next().method, method("IMessageCenterNotify", "getTopWindowNotify"))
            f = p.next()
            self.assertEqual([v for _, _, v in f.items()][:3], [-1, 1, -1])

    def test_lock_events_are_relayed_with_no_client_id_and_only_from_registered_panels(self):
        _, sub_id = self.both_register("IAPPEventFilter")
        event = lambda cid: (ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 2) + ptcpeer.pack("int", 1) +
                             ptcpeer.pack("int", 2))
        self.sub.call(1, method("IAPPEventFilter", "postAPPEventFilter"), event(99))  # unknown: nowhere
        self.sub.call(1, method("IAPPEventFilter", "postAPPEventFilter"), event(sub_id))
        self.sub.call(1, method("IAPPEventFilter", "postRestoreFocus"), ptcpeer.pack("int32", sub_id))
        for p in (self.main, self.sub):
            f = p.next()
            p.assert_frame(f, 9, method("IAPPEventFilterNotify", "postAPPEventFilterNotify"))
            self.assertEqual(f.payload, b"\xd2\x00\x00\x00\x00" + b"\xd2\x00\x00\x00\x02" + b"\x01\x02")
            f = p.next()
            p.assert_frame(f, 9, method("IAPPEventFilterNotify", "postRestoreFocusNotify"))
            self.assertEqual((f.length, f.payload), (4, ptcpeer.NO_ARGUMENTS))

    def test_readiness_reaches_the_notify_clients_registered_at_that_moment(self):
        ready = method("IUCSIPCResponder", "setIsReady")
        ack = method("IUCSIPCResponderNotify", "postUCSACKSemaphore")
        main_id = self.main.register("IUCSIPCResponder")
        self.main.register_notify("IUCSIPCResponder", main_id)
        self.main.call(21, ready, ptcpeer.NO_ARGUMENTS)
        self.main.assert_frame(self.main.next(), 9, ack)
        sub_id = self.sub.register("IUCSIPCResponder")
        self.sub.register_notify("IUCSIPCResponder", sub_id)
        self.sub.call(21, ready, ptcpeer.NO_ARGUMENTS)
        self.main.assert_frame(self.main.next(), 9, ack)
        self.sub.assert_frame(self.sub.next(), 9, ack)
        # The next frame each panel gets is its barrier's answer: nothing else came before it.
        self.main.barrier()
        self.sub.barrier()

    def test_camera_properties_reach_the_camera_service(self):
        ids = []
        for p in (self.main, self.sub):
            cid = p.register("ICameraController")
            p.register_notify("ICameraController", cid)
            ids.append(cid)
        # The second notice registration started the camera initialisation: seven "started" notices,
        # stage 0 and absent 1, to both panels.
        init = method("ICameraControllerNotify", "CamInitStatusNotify")
        for p in (self.main, self.sub):
            for camera in range(1, 8):
                f = p.next()
                p.assert_frame(f, 9, init)
                self.assertEqual([v for _, _, v in f.items()], [0, camera, 0, 0, 1])

        def prop(code, value):
            return (ptcpeer.pack("int32", ids[1]) + ptcpeer.pack("int32", code) + ptcpeer.pack("raw", value) +
                    ptcpeer.pack("int32", len(value)))
        set_prop = method("ICameraController", "setCamProp")
        # Group 0x4000 (the selected camera's tracking settings): without a tracking camera in the
        # system setup nothing is stored and nothing sent; the barrier's answer comes first.
        self.sub.call(24, set_prop, prop(0x02004006, b""))
        self.sub.barrier()
        # Group 0x2000: the status display switched on sends the engine parameters to every panel.
        self.sub.call(24, set_prop, prop(0x04002003, b"\x01"))
        notice = method("ICameraControllerNotify", "CamAutoTrackNotify")
        for p in (self.main, self.sub):
            for code, size in ((0x20010005, 16), (0x20020000, 32)):
                f = p.next()
                p.assert_frame(f, 9, notice)
                values = [v for _, _, v in f.items()]
                self.assertEqual(values[:2], [0, code])
                self.assertEqual(len(values[2]), size)
                self.assertEqual(values[3], size)

    def test_print_log_goes_to_the_last_listener_only(self):
        mc_id = self.main.register("IMessageCenter")
        self.main.register_notify("IMessageCenter", mc_id)
        for p in (self.main, self.sub):
            p.register_notify("ILogSender", 0, adapter=11)
            p.barrier()
        self.host.proc.stdin.write("printlog hello\n")
        self.host.proc.stdin.flush()
        self.host.wait_for("^printed$")
        f = self.sub.next()
        self.sub.assert_frame(f, 11, method("ILogSenderNotify", "sendLogMessage"))
        self.assertEqual([v for _, _, v in f.items()], [b"TEST\x00", 1, b"hello\x00"])
        # The first listener's next frame is the message-centre notice that follows, not the log.
        self.main.call(65, method("IMessageCenter", "showBar"), ptcpeer.pack("int32", mc_id) + ptcpeer.pack("int", 1))
        f = self.main.next()
        self.main.assert_frame(f, 9, method("IMessageCenterNotify", "showBarNotify"))
        self.assertEqual([v for _, _, v in f.items()], [mc_id, 1])


class WorkersLate(HostCase):
    workers = ()

    def test_endpoint_opens_only_after_the_three_workers_listen(self):
        host = self.start_host()
        line = host.wait_for("waiting for the worker services at identities")
        for o in (8, 7, 5):
            self.assertIn(str(ptcpeer.identity(o)), line)
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", ptcpeer.identity(0)), timeout=GUARD).close()
        self.start_workers((5, 7, 8))
        host.wait_for("^ready$")
        socket.create_connection(("127.0.0.1", ptcpeer.identity(0)), timeout=GUARD).close()
        # The host's connections are made when it is ready; the double journals each once it has
        # accepted it, which may come a moment later.
        wanted = {ptcpeer.identity(o) for o in (5, 7, 8)}
        end = time.monotonic() + GUARD
        while True:
            with open(self.journal) as f:
                connected = {int(m) for m in re.findall(r'"event": "connect", "identity": (\d+)', f.read())}
            if connected >= wanted or time.monotonic() > end:
                break
            time.sleep(0.02)
        self.assertEqual(connected, wanted)

    def test_a_missing_worker_delays_the_endpoint_by_the_bound_only(self):
        self.start_workers((5, 7))
        host = self.start_host(wait_ms=300)
        line = host.wait_for("did not accept")
        self.assertIn("identities %d " % ptcpeer.identity(8), line)
        host.wait_for("^ready$")

    def test_a_taken_endpoint_fails_start_up(self):
        self.start_workers((5, 7, 8))
        taken = ptcpeer.listen(ptcpeer.identity(0))
        try:
            self.start_host().wait_for("^failed$")
        finally:
            taken.close()


if __name__ == "__main__":
    unittest.main()


class FileManagerWire(HostCase):
    """The file manager (interface 36) on the host: list replies, the remaining disk and a relayed
    notice as a panel reads them."""

    def setUp(self):
        super().setUp()
        self.start_host().wait_for("^ready$")
        self.sub = self.panel(2)
        self.cid = self.sub.register("IFileManagerController")
        self.sub.register_notify("IFileManagerController", self.cid)
        self.sub.barrier()

    def call(self, name, payload):
        self.sub.call(36, method("IFileManagerController", name), payload)

    def test_a_batch_past_the_end_is_answered_with_no_records(self):
        self.call("initializeLogoList", ptcpeer.pack("int32", self.cid))
        f = self.sub.next()
        self.sub.assert_frame(f, 7, method("IFileManagerControllerCallBack", "initializeLogoListCallBack"))
        total = f.items()[0][2]
        self.call("getLogoList", ptcpeer.pack("int32", self.cid) + ptcpeer.pack("int32", total + 3) +
                  ptcpeer.pack("int32", 5))
        f = self.sub.next()
        self.sub.assert_frame(f, 7, method("IFileManagerControllerCallBack", "getLogoListCallBack"))
        items = f.items()
        self.assertEqual([v for _, _, v in items], [self.cid, total + 3, 0, 0, 0, b""])
        self.assertEqual([t for t, _, _ in items[:5]], [0xD2] * 5)

    def test_remaining_disk_travels_as_int32_double_float(self):
        self.call("getRemainDisk", ptcpeer.pack("int32", self.cid))
        f = self.sub.next()
        self.sub.assert_frame(f, 7, method("IFileManagerControllerCallBack", "getRemainDiskCallBack"))
        items = f.items()
        self.assertEqual([t for t, _, _ in items], [0xD2, 0xCB, 0xCA])
        self.assertEqual(items[0][2], self.cid)
        self.assertGreaterEqual(items[1][2], 0.0)
        self.assertTrue(0.0 <= items[2][2] <= 1.0)

    def test_titler_edit_status_is_relayed_and_an_empty_delete_sends_nothing(self):
        # ids 7 and 9, which no library holds: the job starts with an empty queue and reports nothing
        self.call("deleteInfo", ptcpeer.pack("int32", self.cid) + ptcpeer.pack("int", 1) +
                  ptcpeer.pack("int32", 8) + ptcpeer.pack("int32", 2) +
                  ptcpeer.pack("raw", b"\x07\x00\x00\x00\x09\x00\x00\x00"))
        self.call("titlerEditStatus", ptcpeer.pack("wstring", "\u65e5\u672c"))
        f = self.sub.next()
        self.sub.assert_frame(f, 9, method("IFileManagerControllerNotify", "titlerEditStatusNotify"))
        self.assertEqual(f.items()[0][2], "\u65e5\u672c".encode() + b"\x00")
        self.sub.barrier()
        self.assertTrue(self.sub.frames.empty())

    def test_checks_and_job_controls_without_a_job_are_silent(self):
        piece = (ptcpeer.pack("int32", self.cid) + ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", 8) +
                 ptcpeer.pack("raw", ptcpeer.pack("wstring", "/m/a") + ptcpeer.pack("bool", True)) +
                 ptcpeer.pack("int", 0) + ptcpeer.pack("int32", 1))
        export = (ptcpeer.pack("int32", self.cid) + ptcpeer.pack("int32", 4) + ptcpeer.pack("int32", 1) +
                  ptcpeer.pack("wstring", "/media") + ptcpeer.pack("wstring", "dev") +
                  ptcpeer.pack("array:int32", [7]))
        for name in ("importTitlesCheck", "importLogosCheck", "importFontsCheck"):
            self.call(name, piece)
        for name in ("exportRecordingCheck", "exportStreamingCheck"):
            self.call(name, export)
        for mid in range(35, 72):  # import, export and delete job controls; no job runs
            self.sub.call(36, mid, ptcpeer.pack("int32", self.cid))
        self.sub.barrier()
        self.assertTrue(self.sub.frames.empty())

    def test_a_title_the_titler_deleted_reaches_the_notify_client_as_its_key(self):
        status = method("IFileManagerController", "updateTitlerStatus")
        self.sub.call(36, status, ptcpeer.pack("int32", self.cid) + ptcpeer.pack("wstring", "/t/News/a.xml") +
                      ptcpeer.pack("int", 2))
        f = self.sub.next()
        self.sub.assert_frame(f, 9, method("IFileManagerControllerNotify", "updateFolderNameInCurrentProjectNotify"))
        items = f.items()
        self.assertEqual([t for t, _, _ in items], [0xD2, 0xAB, 0xAB])
        self.assertEqual([v for _, _, v in items], [0, b"News/a.xml\x00", b"News/a.xml\x00"])
        # a pasted title: the notice without arguments travels as four zero bytes
        self.sub.call(36, status, ptcpeer.pack("int32", self.cid) + ptcpeer.pack("wstring", "/t/News/b.xml") +
                      ptcpeer.pack("int", 4))
        f = self.sub.next()
        self.sub.assert_frame(f, 9, method("IFileManagerControllerNotify", "updateTitlerStatusNotify"))
        self.assertEqual(f.payload, b"\x00\x00\x00\x00")
