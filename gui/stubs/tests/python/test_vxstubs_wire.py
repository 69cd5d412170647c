"""The GUI stubs on the wire, read and written independently (struct and msgpack): the probe as the
main panel calling the sub panel, the input-method server and the back-end (Python listeners at their
identities), and the probe as the sub panel serving 110, 95 and 92 to a Python client."""

import os
import queue
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest

import msgpack

import ptcpeer
from ucsfixture import free_block

PROBE = os.environ["VXSTUBS_PROBE"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
GUARD = 30
JAPANESE = "\u65e5\u672c\u8a9e\u306e\u7248 1.32"


def method(iface, name):
    return CAT[iface]["methods"][name]["id"]


def read_frames(conn, n):
    """Exactly n frames from conn, within the guard."""
    conn.settimeout(GUARD)
    data = bytearray()
    while len(data) < n * ptcpeer.FRAME_SIZE:
        chunk = conn.recv(ptcpeer.FRAME_SIZE * n - len(data))
        if not chunk:
            raise AssertionError("peer closed after %d bytes" % len(data))
        data += chunk
    return [ptcpeer.Frame(bytes(data[i:i + ptcpeer.FRAME_SIZE])) for i in range(0, len(data), ptcpeer.FRAME_SIZE)]


def nothing_within(conn, seconds):
    conn.settimeout(seconds)
    try:
        return conn.recv(1) == b""
    except socket.timeout:
        return True


class Probe:
    """The probe program; its lines are read as they come."""

    def __init__(self, mode, base, env=None, args=()):
        env = dict(env or os.environ, PTC_TEST_IDENTITY_BASE=str(base), LC_ALL="C", LANG="C", VXSTUBS_PROBE_LOG="1")
        env.pop("LANGUAGE", None)
        # Its log files go to a root of its own unless it shares the back-end's.
        self.root = None
        if "QV_ROOT" not in env:
            self.root = tempfile.TemporaryDirectory()
            env.update(QV_ROOT=self.root.name, J4SYS_NO_FALLBACK="1")
        self.proc = subprocess.Popen([PROBE, mode] + list(args), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     env=env)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, prefix):
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=0.2)
            except queue.Empty:
                if self.proc.poll() is not None:
                    break
                continue
            self.seen.append(line)
            if line.startswith(prefix):
                return line
        raise AssertionError("no line %r; seen %s" % (prefix, self.seen))

    def drain(self):
        while True:
            try:
                self.seen.append(self.lines.get_nowait())
            except queue.Empty:
                return self.seen

    def poke(self):
        """A line on standard input, answered from the GUI thread."""
        self.proc.stdin.write("x\n")
        self.proc.stdin.flush()
        return self.wait_for("alive")

    def stop(self):
        self.proc.stdin.close()
        status = self.proc.wait(GUARD)
        self.proc.stdout.close()
        if self.root:
            self.root.cleanup()
        return status


class MainPanelSide(unittest.TestCase):
    """The probe's calls as the main panel makes them."""

    @classmethod
    def setUpClass(cls):
        cls.base = base = free_block()
        listeners = {o: ptcpeer.listen(base + o) for o in (0, 2, 4)}
        cls.probe = Probe("send", base)
        conns = {}
        for o, s in listeners.items():
            s.settimeout(GUARD)
            conns[o], _ = s.accept()
            s.close()
        cls.sub = read_frames(conns[2], 11)
        cls.ime = read_frames(conns[4], 2)
        cls.backend = read_frames(conns[0], 1)
        cls.probe.wait_for("sent")
        # The input-method server answers on the callback the probe registered.
        reg = cls.ime[1].items()
        cls.ime_adapter, cls.ime_port = reg[0][2], reg[1][2]
        payload = (ptcpeer.pack_raw("\u3042".encode() + b"\0") + ptcpeer.pack_raw(b"") + b"\x00\x00" +
                   ptcpeer.pack_raw(b"ab\0") + b"\x03\x01" + b"\x00\x07")
        sender = ptcpeer.Sender(cls.ime_port)
        # The main panel's receiver is module 2.
        sender.send(ptcpeer.make_frame(2, cls.ime_adapter,
                                       method("IIMECallBack", "resultCallBack"), payload, callback=True))
        cls.result = cls.probe.wait_for("IIMECallBack resultCallBack")
        sender.close()
        for c in conns.values():
            c.close()
        cls.status = cls.probe.stop()

    def test_frames_whole_and_addressed_to_each_process(self):
        self.assertEqual(self.status, 0)
        for frames, module in ((self.sub, 3), (self.ime, 5), (self.backend, 1)):
            for f in frames:
                self.assertEqual((f.destination, f.callback, f.remote), (module, 0, 1))
                self.assertEqual(f.data[56 + f.length:], bytes(ptcpeer.FRAME_SIZE - 56 - f.length))

    def test_sub_panel_controller_golden_bytes(self):
        spc = "ISubPanelController"
        got = [(f.object_id, f.method, f.payload) for f in self.sub[:6]]
        self.assertEqual(got[:4], [
            (110, method(spc, "setEffectPattern"), bytes.fromhex("d200000005")),
            (110, method(spc, "setTransType"), bytes.fromhex("05")),
            (110, method(spc, "sendTransSpeed"), bytes.fromhex("ca3f000000")),
            (110, 1, bytes(4))])
        self.assertEqual(method(spc, "clearInstance"), 1)
        status = self.sub[4].items()
        self.assertEqual(self.sub[4].method, method(spc, "sendEffectStatus"))
        self.assertEqual(len(status), 76)
        self.assertEqual(status[0][1], bytes.fromhex("d200000007"))
        self.assertEqual(status[1][1], b"\x02")
        self.assertEqual(status[2][1], bytes.fromhex("d2ffffffff"))   # iID of a fresh record
        self.assertEqual(status[4][1], b"\x00")                       # fg1.fgNo as a single byte
        self.assertEqual(status[40][1], b"\x01")                      # fg2.fgNo
        kinds = [w for _, w in CAT[spc]["methods"]["sendEffectStatus"]["items"]]
        for (first, _, _), word in zip(status, kinds):
            self.assertTrue(ptcpeer.form_matches(word, first))
        version = self.sub[5].items()
        self.assertEqual(version[0][2], JAPANESE.encode("utf-8") + b"\0")

    def test_soft_keyboard_and_titler_golden_bytes(self):
        show, limit, close, reg, folder = self.sub[6:11]
        skb = "ISoftKeyBoardController"
        self.assertEqual([f.method for f in (show, limit, close, reg)],
                         [method(skb, n) for n in ("show", "sendLimitInfo", "close", "registerCallBack")])
        items = show.items()
        self.assertEqual(len(items), 11)
        self.assertEqual(items[1][1], bytes.fromhex("a54e4f4e4500"))
        self.assertEqual(items[4][2], "\u30b7\u30fc\u30f3".encode() + b"\0")
        self.assertEqual(items[9][1], bytes.fromhex("a100"))
        self.assertEqual(items[10][1], bytes.fromhex("d20000012c"))
        self.assertEqual(limit.payload[-3:], bytes.fromhex("cd0fa1"))
        self.assertEqual(limit.items()[1][2], "\u9577\u3059\u304e\u307e\u3059".encode() + b"\0")
        self.assertEqual(close.payload, bytes(4))
        adapter, port = [v for _, _, v in reg.items()]
        self.assertEqual(port, self.base + 1)
        self.assertEqual((folder.object_id, folder.method, folder.payload),
                         (92, method("IShowTitlerController", "setFolderStatus"), bytes.fromhex("03a100")))

    def test_input_method_and_power_golden_bytes(self):
        self.assertEqual((self.ime[0].object_id, self.ime[0].method, self.ime[0].payload),
                         (39, method("IIME", "switchIM"), b"\x04"))
        self.assertEqual(self.ime[1].method, method("IIME", "registerCallBack"))
        self.assertEqual(self.ime_port, self.base + 1)
        self.assertEqual((self.backend[0].object_id, self.backend[0].method, self.backend[0].payload),
                         (71, method("IPowerManager", "closeClient"), bytes.fromhex("d200000004")))

    def test_input_method_result_reaches_its_callback_on_the_gui_thread(self):
        # Composition, the empty first list (a0, 0, 0), the second list, result and value.
        self.assertEqual(self.result.split()[2:], [
            "\u3042".encode().hex(), "-", "0", "0", "616200", "3", "1", "0", "7", "gui"])


class SubPanelSide(unittest.TestCase):
    """The probe serving the sub panel's interfaces to a Python main panel."""

    def setUp(self):
        self.base = base = free_block()
        self.own = ptcpeer.listen(base + 1)
        self.probe = Probe("serve", base)
        self.probe.wait_for("serving")
        self.sender = ptcpeer.Sender(base + 2)
        self.back = None

    def tearDown(self):
        self.sender.close()
        if self.back:
            self.back.close()
        self.own.close()
        self.assertEqual(self.probe.stop(), 0)

    def send(self, object_id, name, payload, iface=None):
        iface = iface or {110: "ISubPanelController", 95: "ISoftKeyBoardController",
                          92: "IShowTitlerController"}[object_id]
        mid = method(iface, name) if isinstance(name, str) else name
        self.sender.send(ptcpeer.make_frame(3, object_id, mid, payload))

    def register(self, object_id, name, adapter, port, client=None):
        payload = struct.pack(">BiBi", 0xD2, adapter, 0xD2, port)
        if client is not None:
            payload += struct.pack(">Bi", 0xD2, client)
        self.send(object_id, name, payload)

    def back_channel(self):
        if not self.back:
            self.own.settimeout(GUARD)
            self.back, _ = self.own.accept()
        return self.back

    def notifications(self):
        self.send(110, "GetVersion", ptcpeer.pack_raw(b"v\0"))
        self.probe.wait_for("110 GetVersion")
        return read_frames(self.back_channel(), 3)

    def test_notifications_go_to_the_client_registered_last(self):
        note = "ISubPanelControllerNotify"
        self.register(110, "registerNotify", 5, self.base + 1, 7)
        self.assertEqual(self.probe.wait_for("110 registerNotify"), "110 registerNotify 7 proxy")
        first = self.notifications()
        self.assertEqual([(f.destination, f.object_id, f.callback, f.method, f.payload) for f in first], [
            (2, 5, 1, method(note, "sendModeDialogShowNotify"), b"\x01"),
            (2, 5, 1, method(note, "sendCamInitStatusNotify"), bytes.fromhex("d200000000d200000003010001")),
            (2, 5, 1, method(note, "enterRecordingPanel"), bytes(4))])
        self.register(110, "registerNotify", 9, self.base + 1, 8)
        self.probe.wait_for("110 registerNotify 8 proxy")
        self.assertEqual({f.object_id for f in self.notifications()}, {9})
        # The singleton release is logged and ignored: nothing reaches the served object, which serves on.
        self.send(110, 1, bytes(4))
        self.assertEqual({f.object_id for f in self.notifications()}, {9})
        # Registrations claiming an identity that is no process of the system make no back channel.
        for port in (self.base + 6, 2000):
            self.register(110, "registerNotify", 11, port, 9)
            self.assertEqual(self.probe.wait_for("110 registerNotify"), "110 registerNotify 9 null")
        self.assertEqual({f.object_id for f in self.notifications()}, {9})
        # Logged once, never run.
        seen = [l for l in self.probe.drain() if "clearInstance" in l]
        self.assertEqual(len(seen), 1, seen)
        self.assertRegex(seen[0], r"^log .*SubPanelControllerAdapter: remote clearInstance accepted and ignored$")

    def test_keyboard_answers_its_registered_callback(self):
        self.register(95, "registerCallBack", 20, self.base + 1)
        self.probe.wait_for("95 registerCallBack proxy")
        key, state = read_frames(self.back_channel(), 2)
        cb = "ISoftKeyBoardControllerCallBack"
        self.assertEqual((key.object_id, key.callback, key.method), (20, 1, method(cb, "sendKey")))
        self.assertEqual(key.payload, bytes.fromhex("d20000044cd200000000d200000000a10000d200000001"))
        self.assertEqual((state.method, state.payload), (method(cb, "sendSoftKeyboardState"), b"\x01"))
        show = (ptcpeer.pack("int32", 0) + ptcpeer.pack_raw(b"NONE\0") + ptcpeer.pack("int32", 0) +
                ptcpeer.pack("int32", 100) + ptcpeer.pack_raw("\u30c6\u30ad\u30b9\u30c8".encode() + b"\0") +
                ptcpeer.pack("int32", 0) * 4 + ptcpeer.pack_raw(b"\0") + ptcpeer.pack("int32", 300))
        # Cut short: dropped; the next whole call still arrives.
        self.send(95, "show", show[:-3])
        self.send(95, "show", show)
        self.assertEqual(self.probe.wait_for("95 show"),
                         "95 show 0 %s %s - 300" % (b"NONE".hex(), "\u30c6\u30ad\u30b9\u30c8".encode().hex()))
        self.send(95, "sendLimitInfo", ptcpeer.pack_raw(b"\0") + ptcpeer.pack_raw(b"x\0") + bytes.fromhex("cd0fa2"))
        self.assertEqual(self.probe.wait_for("95 sendLimitInfo"), "95 sendLimitInfo 78 4002")
        for name in ("close", "dummyClose", "simpleClose", "closeLimitBalloon", "showMask", "hideMask"):
            self.send(95, name, bytes(4))
            self.probe.wait_for("95 " + name)

    def test_titler_front_call_and_folder_status(self):
        self.register(92, "registerCallBack", 21, self.base + 1)
        self.probe.wait_for("92 registerCallBack proxy")
        (shown,) = read_frames(self.back_channel(), 1)
        self.assertEqual((shown.object_id, shown.callback, shown.method, shown.payload),
                         (21, 1, method("IShowTitlerControllerCallBack", "showTitler"), bytes(4)))
        self.send(92, "setFolderStatus", bytes.fromhex("03a100"))
        self.assertEqual(self.probe.wait_for("92 setFolderStatus"), "92 setFolderStatus 3 -")


if __name__ == "__main__":
    unittest.main()
