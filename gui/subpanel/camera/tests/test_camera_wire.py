"""The camera controller on the wire, read and written independently (struct and msgpack): the
probe as the sub panel, this test as the back-end's camera service (24) at the back-end's identity,
answering on the callback (25) and notify (26) adapters the probe registers."""

import os
import queue
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest

import ptcpeer

PROBE = os.environ["CAMERA_PROBE"]
GUARD = 30

SET_CAM_ID, SET_CAM_PROP, GET_CURRENT_CAMERA, REGISTER_CALLBACK, REGISTER_NOTIFY = 1, 2, 3, 6, 7
GET_CLIENT_ID = 2
CAM_SETTING_NOTIFY = 3
B_CAM_IS_BACKLIGHT_ON = 0x04000211
S_CAM_PAN_AND_TILT = 0x20000210
S_CAM_PAN_TILT_LIMIT = 0x20000230
E_AT_PRESET = 0x10004000
SUB_PANEL_MODULE = ptcpeer.MODULES[2]


def setting_record(camera, aspect):
    """The 48-byte camera setting record as the back-end lays it out."""
    record = struct.pack("<i6B2x3i5iB3x", camera, 1, 0, 0, 1, 1, 0, 5, 40, 240, 2, aspect, 33, 222, 2, 1)
    assert len(record) == 48
    return record


class Probe:
    def __init__(self, base):
        self.root = tempfile.TemporaryDirectory()
        env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root.name, J4SYS_NO_FALLBACK="1",
                   QT_QPA_PLATFORM="offscreen", LC_ALL="C")
        for d in ("var/log", "tmp", "etc", "orvanta"):
            os.makedirs(os.path.join(self.root.name, d), exist_ok=True)
        self.proc = subprocess.Popen([PROBE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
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

    def do(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.wait_for("done " + command)

    def get(self):
        self.proc.stdin.write("get\n")
        self.proc.stdin.flush()
        line = self.wait_for("get ")
        self.wait_for("done get")
        return dict(kv.split("=") for kv in line.split()[1:])

    def stop(self):
        self.proc.stdin.close()
        status = self.proc.wait(GUARD)
        self.proc.stdout.close()
        self.root.cleanup()
        return status


class BackEnd:
    """The frames the probe sends to the back-end's identity, one at a time."""

    def __init__(self, listener):
        listener.settimeout(GUARD)
        self.conn, _ = listener.accept()
        listener.close()
        self.frames = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        data = bytearray()
        while True:
            try:
                chunk = self.conn.recv(1 << 16)
            except OSError:
                return
            if not chunk:
                return
            data += chunk
            while len(data) >= ptcpeer.FRAME_SIZE:
                self.frames.put(ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE])))
                del data[:ptcpeer.FRAME_SIZE]
                self.conn.sendall(ptcpeer.ACK)

    def next(self):
        return self.frames.get(timeout=GUARD)

    def prop(self):
        """The next frame, which must be a property message: (client id, property id, value bytes, size)."""
        f = self.next()
        assert (f.object_id, f.method) == (24, SET_CAM_PROP), (f.object_id, f.method)
        items = f.items()
        assert [i[0] >> 5 for i in items[2:3]] in ([0b101], [0b110]), items
        return tuple(i[2] for i in items)


class CameraControllerWire(unittest.TestCase):
    def test_properties_registrations_and_setting_records(self):
        base = ptcpeer.free_block()
        listener = ptcpeer.listen(base)
        probe = Probe(base)
        try:
            probe.wait_for("ready")
            backend = BackEnd(listener)
            reg = backend.next()
            self.assertEqual((reg.object_id, reg.method), (24, REGISTER_CALLBACK))
            adapter, port = (i[2] for i in reg.items())
            self.assertEqual(port, base + 2)

            # Before the client id: the copy changes, nothing goes out (the next frame is the one
            # sent after the id arrived).
            probe.do("backlight 1")
            self.assertEqual(probe.get()["backlight"], "1")
            sender = ptcpeer.Sender(port)
            sender.send(ptcpeer.make_frame(SUB_PANEL_MODULE, adapter, GET_CLIENT_ID, ptcpeer.pack("int32", 7),
                                           callback=True))
            end = time.monotonic() + GUARD
            while probe.get()["cid"] != "7":
                self.assertLess(time.monotonic(), end, "client id never arrived")
            probe.do("backlight 1")
            self.assertEqual(backend.prop(), (7, B_CAM_IS_BACKLIGHT_ON, b"\x01", 1))

            # One drive frame for two equal speeds; a limit index outside 0-3 sends nothing.
            probe.do("panspeed 2")
            probe.do("panspeed 2")
            probe.do("limit 5 1")
            probe.do("limit 2 1")
            cid, prop, value, size = backend.prop()
            self.assertEqual((cid, prop, size), (7, S_CAM_PAN_AND_TILT, 16))
            self.assertEqual(struct.unpack("<4i", value), (0, 2, 0, 0))
            self.assertEqual(backend.prop(), (7, S_CAM_PAN_TILT_LIMIT, b"\x00\x01", 2))

            for command in ("pandir 3", "panspeed 5", "tiltdir 1", "tiltspeed 7"):
                probe.do(command)
            drives = [backend.prop() for _ in range(4)]
            self.assertTrue(all(d[1] == S_CAM_PAN_AND_TILT for d in drives))
            self.assertEqual(struct.unpack("<4i", drives[-1][2]), (3, 5, 1, 7))

            probe.do("preset 3")
            self.assertEqual(backend.prop(), (7, E_AT_PRESET, struct.pack("<i", 3), 4))
            got = probe.get()
            self.assertEqual([got[k] for k in ("size", "speed", "aspect", "offset", "stabilize")],
                             ["74", "150", "1", "1", "1"])

            probe.do("camera 2")
            f = backend.next()
            self.assertEqual((f.method, [i[2] for i in f.items()]), (SET_CAM_ID, [7, 2]))
            f = backend.next()
            self.assertEqual((f.method, [i[2] for i in f.items()]), (GET_CURRENT_CAMERA, [7]))

            probe.do("notify")
            f = backend.next()
            self.assertEqual(f.method, REGISTER_NOTIFY)
            notify_adapter, notify_port, notify_cid = (i[2] for i in f.items())
            self.assertEqual((notify_port, notify_cid), (base + 2, 7))

            # A 47-byte record and another camera's record change nothing; the current camera's
            # whole record is taken.
            for record, length in ((setting_record(2, 2)[:47], 47), (setting_record(5, 0), 48),
                                   (setting_record(2, 2), 48)):
                payload = ptcpeer.pack_raw(record) + ptcpeer.pack("int32", length)
                sender.send(ptcpeer.make_frame(SUB_PANEL_MODULE, notify_adapter, CAM_SETTING_NOTIFY, payload,
                                               callback=True))
            probe.wait_for("update")
            got = probe.get()
            self.assertEqual([got[k] for k in ("aspect", "rgain", "bgain", "wb", "size", "speed")],
                             ["1", "240", "40", "5", "33", "222"])
            self.assertEqual([l for l in probe.seen if l == "update"], ["update"])
            sender.close()
            backend.conn.close()
        finally:
            self.assertEqual(probe.stop(), 0)


if __name__ == "__main__":
    unittest.main()
