"""Independent check of the wire: frames written by the C++ sender are read with struct and msgpack,
and frames packed here are decoded by the C++ receiver into the right calls."""

import importlib.util
import json
import os
import socket
import subprocess
import unittest

import ptcpeer

PEER = os.environ["PTC_PROBE_PEER"]


def load_catalogue(path):
    spec = importlib.util.spec_from_file_location("catalogue", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod.INTERFACES


PROBE = load_catalogue(os.environ["PTC_PROBE_CATALOGUE"])
MAIN = load_catalogue(os.environ["PTC_CATALOGUE"])

SCALARS = {"i32": -40000, "iShort": 200, "u32": 4000000000, "u8": 255, "u64": 9223372036854775813,
           "flag": True, "flagAsInt": True, "i64": -1099511627776, "f": 1.5, "d": -2.25}
TEXTS = ["abc", "", "Sc\u00e8ne \u30b7\u30fc\u30f3 \u573a\u666f \U0001F600", "x" * 100]
BLOCK = bytes(i & 0xFF for i in range(300))


class FromCppSender(unittest.TestCase):
    """ptc_probe_peer send: every probe operation once, with the sample values."""

    @classmethod
    def setUpClass(cls):
        port = ptcpeer.free_port()
        lsock = ptcpeer.listen(port)
        lsock.settimeout(30)
        proc = subprocess.Popen([PEER, "send", "1000", str(port)])
        conn, _ = lsock.accept()
        conn.settimeout(30)
        cls.frames = ptcpeer.read_frames(conn)
        conn.close()
        lsock.close()
        cls.sender_status = proc.wait(30)

    def method(self, name):
        return PROBE["IPtcProbe"]["methods"][name]

    def check_kinds(self, frame, name):
        items = frame.items()
        words = self.method(name)["items"]
        self.assertEqual(len(items), len(words), name)
        for (first, _, _), (item, word) in zip(items, words):
            self.assertTrue(ptcpeer.form_matches(word, first), "%s.%s sent as 0x%02x" % (name, item, first))
        return items

    def test_every_frame_is_whole_and_addressed(self):
        self.assertEqual(self.sender_status, 0)
        self.assertEqual(len(self.frames), 1 + len(TEXTS) + 2)
        for f in self.frames:
            # Port outside the identity block: the sender falls back to its own module id.
            self.assertEqual((f.destination, f.object_id, f.reserved, f.callback, f.remote), (1, 120, 0, 0, 1))
            self.assertTrue(0 < f.length <= ptcpeer.MAX_PAYLOAD)
            self.assertEqual(f.data[ptcpeer.HEADER_SIZE + f.length:], bytes(ptcpeer.FRAME_SIZE - ptcpeer.HEADER_SIZE - f.length))
        self.assertEqual([f.method for f in self.frames],
                         [self.method("sendScalars")["id"]] + [self.method("sendText")["id"]] * len(TEXTS) +
                         [self.method("ping")["id"], self.method("broadcast")["id"]])

    def test_scalars_in_their_exact_forms(self):
        items = self.check_kinds(self.frames[0], "sendScalars")
        raw = [b for _, b, _ in items]
        self.assertEqual(raw[0], bytes.fromhex("d200000007"))
        self.assertEqual(raw[1], bytes.fromhex("d2ffff63c0"))  # int32 -40000
        self.assertEqual(raw[2], bytes.fromhex("ccc8"))  # int 200
        self.assertEqual(raw[3], bytes.fromhex("ceee6b2800"))
        self.assertEqual(raw[4], bytes.fromhex("ccff"))
        self.assertEqual(raw[5][0], 0xCF)
        self.assertEqual(raw[6], b"\xc3")  # bool true
        self.assertEqual(raw[7], b"\x01")  # bool as int
        self.assertEqual(raw[8][0], 0xD3)
        self.assertEqual(raw[9], bytes.fromhex("ca3fc00000"))
        self.assertEqual(raw[10][0], 0xCB)
        values = [v for _, _, v in items]
        self.assertEqual(values[1:], [SCALARS[k] for k in ("i32", "iShort", "u32", "u8", "u64", "flag")] +
                         [1, SCALARS["i64"], SCALARS["f"], SCALARS["d"]])

    def test_texts_travel_as_utf8_raw_with_nul(self):
        for i, text in enumerate(TEXTS):
            items = self.check_kinds(self.frames[1 + i], "sendText")
            _, raw_text, value = items[1]
            self.assertEqual(value, text.encode("utf-8") + b"\x00")
            if i == 0:
                self.assertEqual(raw_text, bytes.fromhex("a461626300"))
                self.assertEqual(items[2][1][:3], bytes.fromhex("da012c"))
                self.assertEqual(items[2][2], BLOCK)
            else:
                self.assertEqual(items[2][1], b"\xa0")
            if i == 1:
                self.assertEqual(raw_text, bytes.fromhex("a100"))
            if i == 3:
                self.assertEqual(raw_text[:3], bytes.fromhex("da0065"))  # 101 bytes: 16-bit length form

    def test_call_without_arguments_carries_four_zero_bytes(self):
        ping = self.frames[1 + len(TEXTS)]
        self.assertEqual(ping.length, 4)
        self.assertEqual(ping.payload, ptcpeer.NO_ARGUMENTS)


class ToCppReceiver(unittest.TestCase):
    """ptc_probe_peer serve: frames packed here must arrive as the right calls."""

    def setUp(self):
        self.port = ptcpeer.free_port()
        self.proc = subprocess.Popen([PEER, "serve", str(self.port), str(self.port)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.assertEqual(self.proc.stdout.readline().strip(), "ready")
        self.sender = ptcpeer.Sender(self.port)

    def tearDown(self):
        self.sender.close()
        self.proc.stdin.close()
        self.proc.wait(30)
        self.proc.stdout.close()

    def call(self, name, values, **frame_args):
        m = PROBE["IPtcProbe"]["methods"][name]
        payload = ptcpeer.pack_items(m["items"], values) if m["items"] else ptcpeer.NO_ARGUMENTS
        self.sender.send(ptcpeer.make_frame(1, 120, m["id"], payload, **frame_args))

    def next_call(self):
        line = self.proc.stdout.readline().strip()
        self.assertTrue(line.startswith("CALL "), line)
        _, name, args = line.split(" ", 2)
        return name, json.loads(args)

    def test_every_wire_word_is_decoded(self):
        values = {"clientID": 3}
        values.update({"values." + k: v for k, v in SCALARS.items()})
        self.call("sendScalars", values)
        name, got = self.next_call()
        self.assertEqual(name, "sendScalars")
        self.assertEqual(got, dict(SCALARS, clientID=3, flag=1, flagAsInt=1))
        for text in TEXTS:
            self.call("sendText", {"clientID": 4, "text": text, "block": BLOCK})
            name, got = self.next_call()
            self.assertEqual((name, got), ("sendText", {"clientID": 4, "text": text, "block": BLOCK.hex()}))

    def test_bad_frames_are_dropped_and_the_next_one_served(self):
        m = PROBE["IPtcProbe"]["methods"]
        good = ptcpeer.pack_items(m["broadcast"]["items"], {"clientID": 1, "text": "ok"})
        bad = [
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], good, length=0),          # empty: not dispatched
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], good, length=-1),
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], good, length=20425),
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], good[:3]),                 # cut short
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], b"\x90\x90"),              # array header
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], b"\xd2\0\0\0\1\xd9\x01x"), # str8: not this encoding
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], b"\xd2\0\0\0\1\xa3\xc3\x28\x00"),  # not UTF-8
            ptcpeer.make_frame(1, 120, m["broadcast"]["id"], b"\xa1\x00\xa1\x00"),     # text for an int
            ptcpeer.make_frame(1, 120, 0, good), ptcpeer.make_frame(1, 120, 99, good),  # unknown methods
            ptcpeer.make_frame(1, 119, 1, good), ptcpeer.make_frame(5, 120, 1, good),   # unknown object, module
        ]
        for f in bad:
            self.sender.send(f)
        self.call("ping", {})
        self.assertEqual(self.next_call(), ("ping", {}))
        self.call("broadcast", {"clientID": 1, "text": "ok"})
        self.assertEqual(self.next_call(), ("broadcast", {"clientID": 1, "text": "ok"}))


class LogRelayFrames(unittest.TestCase):
    def test_print_log_message_reaches_the_listener_as_notify_method_2(self):
        port = ptcpeer.free_port()
        lsock = ptcpeer.listen(port)
        lsock.settimeout(30)
        proc = subprocess.Popen([PEER, "log", "1000", str(port)])
        conn, _ = lsock.accept()
        conn.settimeout(30)
        frames = ptcpeer.read_frames(conn)
        conn.close()
        lsock.close()
        self.assertEqual(proc.wait(30), 0)
        self.assertEqual(len(frames), 1)
        f = frames[0]
        notify = MAIN["ILogSenderNotify"]["methods"]["sendLogMessage"]
        self.assertEqual((f.object_id, f.method, f.callback, f.remote), (5, notify["id"], 1, 1))
        self.assertEqual([w for _, w in notify["items"]], ["wstring", "int32", "wstring"])
        items = f.items()
        self.assertEqual(items[0][1], bytes.fromhex("a55041544800"))
        self.assertEqual(items[1][1], bytes.fromhex("d20000000b"))
        self.assertEqual(items[2][2], "/media/\u00e9.f4v".encode("utf-8") + b"\x00")
        self.assertEqual(MAIN["ILogSender"]["id"], 46)
        self.assertEqual(MAIN["ILogSenderNotify"]["id"], 47)


if __name__ == "__main__":
    unittest.main()
