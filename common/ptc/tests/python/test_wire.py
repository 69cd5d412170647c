"""Independent check of the wire: frames written by the C++ sender are read with struct and msgpack,
and frames packed here are decoded by the C++ receiver into the right calls."""

import json
import os
import socket
import struct
import subprocess
import tempfile
import unittest

import ptcpeer

PEER = os.environ["PTC_PROBE_PEER"]


def load_catalogue(path):
    return ptcpeer.load_python_file(path).INTERFACES


def load_module(path):
    return ptcpeer.load_python_file(path, "catalogue_module")


PROBE = load_catalogue(os.environ["PTC_PROBE_CATALOGUE"])
PROBE_MODULE = load_module(os.environ["PTC_PROBE_CATALOGUE"])
FORMS = PROBE_MODULE.FORMS
MAIN = load_catalogue(os.environ["PTC_CATALOGUE"])
ENTRY = "ProbeDefine::_tagEntry/wire"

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
        frames = ptcpeer.read_frames(conn)
        cls.frames = [f for f in frames if f.object_id == 120]
        cls.blocks = [f for f in frames if f.object_id == 123]
        cls.others = [f for f in frames if f.object_id not in (120, 123)]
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
        self.assertEqual(self.others, [])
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


def image(iid, rev=True, clip=0.5):
    """A 288-byte key-settings image: id at 0, priority flag at 4, FG1 chroma-key clip at 28."""
    data = bytearray(288)
    struct.pack_into("<i", data, 0, iid)
    data[4] = int(rev)
    struct.pack_into("<f", data, 28, clip)
    struct.pack_into("<i", data, 148, 1)  # FG2's number
    return bytes(data)


ENTRIES = [{"ID": 10, "name": TEXTS[0], "isFolder": False}, {"ID": 11, "name": TEXTS[2], "isFolder": False},
           {"ID": 12, "name": TEXTS[0], "isFolder": True}]


def entry_values(e):
    return {"ID": e["ID"], "name": e["name"], "isFolder": e["isFolder"]}


def decoded_entry(d):
    return {"ID": d["ID"], "name": d["name"][:-1].decode("utf-8"), "isFolder": bool(d["isFolder"])}


class BlocksFromCppSender(unittest.TestCase):
    """The block probe's frames of a sender run: images, blocks, lists, fixed arrays and a hook."""

    setUpClass = classmethod(FromCppSender.setUpClass.__func__)
    check_kinds = FromCppSender.check_kinds

    def method(self, name):
        return PROBE["IPtcProbeBlocks"]["methods"][name]

    def frame(self, name):
        found = [f for f in self.blocks if f.method == self.method(name)["id"]]
        self.assertEqual(len(found), 1, name)
        return found[0]

    def test_image_travels_as_one_raw_of_its_size(self):
        items = self.check_kinds(self.frame("sendImage"), "sendImage")
        self.assertEqual(items[1][1][:3], bytes.fromhex("da0120"))  # 288 bytes
        img = items[1][2]
        self.assertEqual(PROBE_MODULE.IMAGES["SceneCommonDefine::tagSceneItemEffect"], 288)
        self.assertEqual((struct.unpack_from("<i", img, 0)[0], img[4], struct.unpack_from("<f", img, 28)[0]),
                         (3, 1, 0.5))

    def test_int32_block_carries_its_true_count_and_size(self):
        values = [v for _, _, v in self.check_kinds(self.frame("sendIds"), "sendIds")]
        self.assertEqual(values, [7, 12, 3, bytes.fromhex("07000000" "09000000" "ffffffff")])

    def test_batch_reply_holds_packed_records(self):
        values = [v for _, _, v in self.check_kinds(self.frame("sendBatch"), "sendBatch")]
        self.assertEqual(values[:5], [4, 8, 3, 1, len(values[5])])
        records = ptcpeer.unpack_list(values[5], FORMS[ENTRY])
        self.assertEqual([decoded_entry(r) for r in records], ENTRIES)

    def test_image_block_and_list_without_count(self):
        values = [v for _, _, v in self.check_kinds(self.frame("sendEffects"), "sendEffects")]
        self.assertEqual(values[:2], [7, 2])
        self.assertEqual(len(values[2]), 2 * 288)
        self.assertEqual([struct.unpack_from("<i", values[2], o)[0] for o in (0, 288)], [1, 2])
        values = [v for _, _, v in self.check_kinds(self.frame("sendEntries"), "sendEntries")]
        self.assertEqual([decoded_entry(r) for r in ptcpeer.unpack_list(values[0], FORMS[ENTRY])], ENTRIES)

    def test_fixed_arrays_are_inline_items(self):
        items = self.check_kinds(self.frame("sendLevels"), "sendLevels")
        names = [n for n, _ in self.method("sendLevels")["items"]]
        self.assertEqual(names[1:3], ["levels.values[0]", "levels.values[1]"])
        self.assertEqual(names[12:15], ["levels.entries[0].ID", "levels.entries[0].name", "levels.entries[0].isFolder"])
        self.assertTrue(all(raw[0] == 0xCA for _, raw, _ in items[1:12]))
        self.assertEqual([v for _, _, v in items[1:12]], [0.25 * i for i in range(11)])

    def test_proxy_hook_ran_before_sending(self):
        values = [v for _, _, v in self.check_kinds(self.frame("hooked"), "hooked")]
        self.assertEqual(values, [7, 1005])

    def test_client_id_method_is_in_the_catalogue(self):
        self.assertEqual(PROBE["IPtcProbeBlocksCallBack"]["client_id_method"], "setClientID")
        self.assertEqual(PROBE["IPtcProbeCallBack"]["client_id_method"], "getClientID")
        self.assertTrue(PROBE["IPtcProbeCommand"]["local"])


class ToCppReceiver(unittest.TestCase):
    """ptc_probe_peer serve: frames packed here must arrive as the right calls."""

    def setUp(self):
        self.port = ptcpeer.free_port()
        self.root = tempfile.TemporaryDirectory()
        env = dict(os.environ, QV_ROOT=self.root.name, J4SYS_NO_FALLBACK="1", PTC_PROBE_LOG="1")
        self.proc = subprocess.Popen([PEER, "serve", str(self.port), str(self.port)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, encoding="utf-8", env=env)
        self.lines = []
        self.assertEqual(self.next_line(), "ready")
        self.sender = ptcpeer.Sender(self.port)

    def tearDown(self):
        self.sender.close()
        self.proc.stdin.close()
        self.proc.wait(30)
        self.proc.stdout.close()
        self.root.cleanup()

    def call(self, name, values, interface="IPtcProbe", **frame_args):
        m = PROBE[interface]["methods"][name]
        payload = ptcpeer.pack_items(m["items"], values, FORMS) if m["items"] else ptcpeer.NO_ARGUMENTS
        self.sender.send(ptcpeer.make_frame(1, PROBE[interface]["id"], m["id"], payload, **frame_args))

    def next_line(self):
        """The next line that is not a log line; log lines are kept in self.lines."""
        while True:
            line = self.proc.stdout.readline()
            self.assertTrue(line, "the peer ended")
            line = line.strip()
            if not line.startswith("LOG "):
                return line
            self.lines.append(line)

    def logged(self, text):
        return any(text in line for line in self.lines)

    def next_call(self):
        line = self.next_line()
        self.assertTrue(line.startswith("CALL "), line)
        _, name, args = line.split(" ", 2)
        return name, json.loads(args)

    def blocks(self, name, values):
        self.call(name, values, interface="IPtcProbeBlocks")

    def raw_blocks(self, name, payload):
        m = PROBE["IPtcProbeBlocks"]["methods"][name]
        self.sender.send(ptcpeer.make_frame(1, 123, m["id"], payload))

    def sync(self):
        """Every frame sent before has been handled once the ping that follows arrives."""
        self.call("ping", {})
        self.assertEqual(self.next_call(), ("ping", {}))

    def test_blocks_images_and_lists_are_decoded(self):
        self.blocks("sendImage", {"clientID": 2, "effect": image(5)})
        self.assertEqual(self.next_call(), ("sendImage", {"clientID": 2, "effect": {"iID": 5, "rev": True, "clip": 0.5}}))
        self.blocks("sendIds", {"ids.clientID": 2, "ids.size": 8, "ids.num": 2, "ids.ids": [7, 9]})
        self.assertEqual(self.next_call(), ("sendIds", {"clientID": 2, "size": 8, "num": 2, "ids": [7, 9]}))
        block = ptcpeer.pack("list:record:" + ENTRY, [entry_values(e) for e in ENTRIES], FORMS)
        self.blocks("sendBatch", {"batch.clientID": 3, "batch.transPos": 4, "batch.num": 3, "batch.remainNum": 0,
                                  "batch.size": len(block) - 1, "batch.entries": [entry_values(e) for e in ENTRIES]})
        name, got = self.next_call()
        self.assertEqual((name, got["num"], got["remainNum"], got["entries"]), ("sendBatch", 3, 0, ENTRIES))
        self.blocks("sendEffects", {"clientID": 1, "count": 2, "effects": [image(1), image(2, False)]})
        name, got = self.next_call()
        self.assertEqual((got["count"], [e["iID"] for e in got["effects"]], got["effects"][1]["rev"]), (2, [1, 2], False))
        values = {"levels.clientID": 6}
        values.update({"levels.values[%d]" % i: 0.5 * i for i in range(11)})
        for i in range(2):
            values.update({"levels.entries[%d].%s" % (i, k): v for k, v in ENTRIES[i].items()})
        self.blocks("sendLevels", values)
        self.assertEqual(self.next_call(), ("sendLevels", {"clientID": 6, "values": [0.5 * i for i in range(11)],
                                                           "entries": ENTRIES[:2]}))
        self.blocks("sendEntries", {"entries": [entry_values(e) for e in ENTRIES]})
        self.assertEqual(self.next_call(), ("sendEntries", {"entries": ENTRIES}))
        self.blocks("hooked", {"clientID": 1, "value": 5})
        self.assertEqual(self.next_line(), "HOOK hooked 5")
        self.assertEqual(self.next_call(), ("hooked", {"clientID": 1, "value": 5}))

    def test_counts_beyond_the_block_are_bounded_and_logged(self):
        self.blocks("sendIds", {"ids.clientID": 2, "ids.size": 8, "ids.num": 1000, "ids.ids": [7, 9]})
        self.assertEqual(self.next_call(), ("sendIds", {"clientID": 2, "size": 8, "num": 2, "ids": [7, 9]}))
        self.assertTrue(self.logged("ids: 1000 elements announced, the block of 8 bytes holds 2"), self.lines)
        self.blocks("sendIds", {"ids.clientID": 2, "ids.size": 6, "ids.num": 2, "ids.ids": [7]})  # 4 bytes
        self.assertEqual(self.next_call()[1]["ids"], [7])
        self.blocks("sendEffects", {"clientID": 1, "count": 3, "effects": [image(1), image(2)[:100]]})
        self.assertEqual([e["iID"] for e in self.next_call()[1]["effects"]], [1])
        self.assertTrue(self.logged("effects: 3 elements announced, the block of 388 bytes holds 1"), self.lines)
        self.blocks("sendBatch", {"batch.clientID": 3, "batch.transPos": 0, "batch.num": 9, "batch.remainNum": 0,
                                  "batch.size": 0, "batch.entries": [entry_values(e) for e in ENTRIES]})
        name, got = self.next_call()
        self.assertEqual((got["num"], len(got["entries"])), (3, 3))
        self.assertTrue(self.logged("entries: 9 records announced, 3 read"), self.lines)

    def test_images_of_another_size_are_dropped(self):
        for size in (0, 287, 289):
            with self.subTest(size=size):
                # A peer of its own each: the log gives one bad call of a method a second.
                self.tearDown()
                self.setUp()
                self.blocks("sendImage", {"clientID": 1, "effect": image(1)[:size] + bytes(max(0, size - 288))})
                self.sync()
                self.assertTrue(self.logged("image of %d bytes, 288 expected" % size), self.lines)

    def test_wrong_windows_and_cut_payloads_are_dropped(self):
        m = PROBE["IPtcProbeBlocks"]["methods"]
        good_image = ptcpeer.pack_items(m["sendImage"]["items"], {"clientID": 1, "effect": image(1)})
        batch = ptcpeer.pack_items(m["sendBatch"]["items"],
                                   {"batch.clientID": 3, "batch.transPos": 2, "batch.num": 1, "batch.remainNum": -4,
                                    "batch.size": 0, "batch.entries": [entry_values(ENTRIES[0])]}, FORMS)
        self.raw_blocks("sendBatch", batch)  # the window ends beyond the announced total
        for cut in range(1, len(good_image), 37):
            self.raw_blocks("sendImage", good_image[:cut])
        ids = ptcpeer.pack_items(m["sendIds"]["items"], {"ids.clientID": 2, "ids.size": 8, "ids.num": 2, "ids.ids": [7, 9]})
        for cut in range(1, len(ids)):
            self.raw_blocks("sendIds", ids[:cut])
        self.raw_blocks("sendEntries", b"\xa3\xd2\x00\x00")  # a record cut short inside its block
        name, got = self.next_call()
        self.assertEqual((name, got), ("sendEntries", {"entries": []}))
        self.sync()
        self.assertTrue(self.logged("outside the total"), self.lines)
        self.assertTrue(self.logged("sendIds: ids: payload ends before the value; call dropped")
                        or self.logged("call dropped"), self.lines)
        self.assertTrue(self.logged("entries: -1 records announced, 0 read"), self.lines)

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
