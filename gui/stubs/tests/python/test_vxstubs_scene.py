"""Switching-side client stubs checked from the GUI side: the probe's requests read by a Python
stand-in for the back-end (struct and msgpack), and the stand-in's replies, good and bad, as the
probe's callback adapters deliver them: a bad frame is dropped whole and the next good one arrives."""

import os
import struct
import unittest

import ptcpeer
from test_vxstubs_wire import CAT, Probe, method, read_frames
from ucsfixture import free_block

FORMS = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).FORMS
TITLE_LIST = "list:record:SceneCommonDefine::tagTitleItem/list"
SS_LIST = "list:record:CameraCtrl::tagCameraSsData/wire"


def title(tid, name):
    item = {name: 0 for name, _ in FORMS["SceneCommonDefine::tagTitleItem/list"]}
    item.update({"iTitleID": tid, "wstrName": name, "bSpare": False, "bSpare2": True})
    for n, w in FORMS["SceneCommonDefine::tagTitleItem/list"]:
        if w == "wstring" and n != "wstrName":
            item[n] = ""
        if w == "float":
            item[n] = 0.0
    return item


def title_batch(items, start=0, count=10, remaining=0, item_count=None):
    block = ptcpeer.pack(TITLE_LIST, items, FORMS)
    raw_len = len(block) - (1 if len(block) - 1 < 32 else 3)
    return (ptcpeer.pack("int32", 5) + ptcpeer.pack("int32", start) + ptcpeer.pack("int32", count) +
            ptcpeer.pack("int32", remaining) + block +
            ptcpeer.pack("int32", len(items) if item_count is None else item_count) + ptcpeer.pack("int32", raw_len))


class SwitchingClients(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.base = base = free_block()
        standin = ptcpeer.listen(base)
        cls.probe = Probe("scene", base)
        standin.settimeout(30)
        conn, _ = standin.accept()
        standin.close()
        cls.frames = read_frames(conn, 15)
        cls.conn = conn
        cls.probe.wait_for("sent")
        regs = cls.frames[11:]
        cls.adapters = {f.object_id: f.items()[0][2] for f in regs}
        cls.sender = ptcpeer.Sender(base + 1)

    @classmethod
    def tearDownClass(cls):
        cls.sender.close()
        cls.conn.close()
        assert cls.probe.stop() == 0

    def reply(self, service, callback_iface, name, payload):
        self.sender.send(ptcpeer.make_frame(2, self.adapters[service], method(callback_iface, name), payload,
                                            callback=True))

    # The client ids given so far, by service, with the line the probe printed for each.
    given = {}

    def client_id(self, service, callback_iface, value, line):
        """The answer to the probe's registration at the service: its client id, given once (the stubs take
        one client id a registration; a second would be no answer of the service's)."""
        if service not in SwitchingClients.given:
            self.reply(service, callback_iface, "getClientID", ptcpeer.pack("int32", value))
            SwitchingClients.given[service] = self.probe.wait_for(line)
        return SwitchingClients.given[service]

    def test_camera_properties_golden_bytes(self):
        cam = self.frames[:4]
        self.assertEqual({(f.object_id, f.method) for f in cam}, {(24, method("ICameraController", "setCamProp"))})
        self.assertEqual([f.payload.hex() for f in cam], [
            "d200000004" "d210000222" "a402000000" "d200000004",
            "d200000004" "d204000211" "a101" "d200000001",
            "d200000004" "d202000200" "a0" "d200000000",
            "d200000004" "d220000210" "b0" + struct.pack("<4i", 1, 3, 2, 3).hex() + "d200000010"])

    def test_request_forms_and_argument_orders(self):
        select, rename_title, rename_logo = self.frames[4:7]
        self.assertEqual(select.method, method("INextVideoController", "selectTitle"))
        items = select.items()
        words = CAT["INextVideoController"]["methods"]["selectTitle"]["items"]
        flags = [i for i, (n, _) in enumerate(words) if n in ("title.bSpare", "title.bSpare2")]
        self.assertEqual([items[i][1] for i in flags], [b"\x00", b"\x01"])
        self.assertEqual([v for _, _, v in rename_title.items()][1:3], [7, 2])
        self.assertEqual([v for _, _, v in rename_logo.items()][1:3], [2, 7])
        self.assertEqual([(f.object_id, f.method, f.payload) for f in self.frames[7:10]], [
            (48, method("ILogoManager", "logo1IsUpdate"), bytes(4)),
            (119, method("ITitlerManager", "title2IsUpdate"), bytes(4)),
            (43, method("IInputManager", "InputIsUpdate"), bytes(4))])
        # A camera snapshot sent as a request carries its empty flag as the integer 1.
        snapshot = self.frames[10]
        self.assertEqual((snapshot.object_id, snapshot.method), (68, method("INextVideoController", "selectCameraSs")))
        self.assertEqual(snapshot.items()[-1][1], b"\x01")

    def until_total(self, total):
        """The lines the probe printed (title replies and log lines) up to the total sent as a marker."""
        self.reply(119, "ITitlerManagerCallBack", "getTotalOfTitle1ListCallBack", ptcpeer.pack("int32", total))
        got = []
        while True:
            line = self.probe.wait_for("")
            if line == "120 total %d" % total:
                return got
            if line.startswith(("120 ", "28 ", "30 ", "log ")):
                got.append(line)

    def test_batch_windows_bounded_by_the_announced_total(self):
        self.client_id(119, "ITitlerManagerCallBack", 5, "119 clientid")
        batched = "getTitle1ListBatchedCallBack"
        self.assertEqual(self.until_total(3), [])
        cases = [
            ("the last item of the list", title_batch([title(9, "a")], start=2, count=1), "120 batch 2 1 0 1"),
            # An item at index 3 of a list announced with 3: it has no place in the client's list.
            ("a window past its total", title_batch([title(9, "a")], start=3, count=1), None),
            # Asked for past the end and answered with nothing: kept, the reader's read ends there.
            ("an empty window past the end", title_batch([], start=5, count=20), "120 batch 5 20 0 0"),
            ("a negative remainder", title_batch([title(9, "a")], start=0, count=1, remaining=-1), None),
            ("a negative start", title_batch([title(9, "a")], start=-1, count=1), None),
        ]
        for why, payload, want in cases:
            with self.subTest(why):
                self.reply(119, "ITitlerManagerCallBack", batched, payload)
                got = self.until_total(3)
                logs = [l for l in got if l.startswith("log ")]
                self.assertEqual([" ".join(l.split()[:6]) for l in got if not l.startswith("log ")],
                                 [want] if want else [])
                if want:
                    self.assertEqual(logs, [])
                else:
                    self.assertEqual(len(logs), 1, got)
                    self.assertRegex(logs[0], r"TitlerManagerCallBackAdapter: call %d dropped: batch window" %
                                     method("ITitlerManagerCallBack", batched))
        # The project's snapshot list: its total comes with the initialisation, its batches carry no
        # remainder.
        self.client_id(27, "ICameraSsManagerCallBack", 8, "27 clientid 8")
        self.reply(27, "ICameraSsManagerCallBack", "initializeCallBack", ptcpeer.pack("int32", 2))
        self.probe.wait_for("28 initialize 2")
        items = [{"iClientID": 8, "iSsID": n, "iSsUUID": 100, "wstrSsName": "", "wstrThumbnailPath": "",
                  "bIsEmpty": True} for n in (1, 2)]
        block = ptcpeer.pack(SS_LIST, items, FORMS)
        raw_len = len(block) - (1 if len(block) - 1 < 32 else 3)
        for start in (1, 0):
            payload = ptcpeer.pack("int32", raw_len) + ptcpeer.pack("int32", 2) + ptcpeer.pack("int32", start) + block
            self.reply(27, "ICameraSsManagerCallBack", "getCameraSnapshotListListCallBack", payload)
        got = self.until_total(3)
        self.assertEqual([l for l in got if l.startswith("28 ")], ["28 batch 0 2 %d [1 1] [2 1]" % raw_len])
        self.assertEqual(len([l for l in got if l.startswith("log ")]), 1, got)
        self.assertEqual(self.until_total(77), [])

    def test_replies_good_and_bad(self):
        self.assertEqual(self.client_id(119, "ITitlerManagerCallBack", 5, "119 clientid"), "119 clientid 5 gui")
        name = "\u30bf\u30a4\u30c8\u30eb"
        good = title_batch([title(3, name)])
        short = title_batch([title(4, "x")], item_count=5)
        batched = "getTitle1ListBatchedCallBack"

        def raw_length(payload):
            return struct.unpack(">i", payload[-4:])[0]

        cases = [
            # A list's flags are read from the bool bytes the back-end packs.
            ("flags as bools", good, "120 batch 0 10 0 1 %d [3 01 %s]" % (raw_length(good), name.encode().hex()),
             (0, 0)),
            # A count beyond the block: read as far as the block goes, the count set to what was read,
            # the difference logged.
            ("count beyond the block", short, "120 batch 0 10 0 1 %d [4 01 78]" % raw_length(short), (1, 1)),
            ("record cut short", good[:-12], None, (1, 1)),
            # The same method's second bad reply within the drop log's second: counted, not logged.
            ("unknown type byte", good[:5] + b"\xc1" + good[6:], None, (0, 1)),
        ]
        for why, payload, want, logs in cases:
            with self.subTest(why):
                self.reply(119, "ITitlerManagerCallBack", batched, payload)
                got = self.until_total(77)
                self.assertEqual([l for l in got if not l.startswith("log ")], [want] if want else [])
                self.assertIn(len([l for l in got if l.startswith("log ")]), range(logs[0], logs[1] + 1), got)
        # A bool where an integer is due is accepted (one class).
        self.reply(119, "ITitlerManagerCallBack", "getTotalOfTitle1ListCallBack", b"\xc3")
        self.assertEqual(self.probe.wait_for("120 total"), "120 total 1")

    def test_scene_descriptors_only_of_their_size(self):
        self.client_id(68, "INextVideoControllerCallBack", 6, "68 clientid 6")
        # A descriptor of another size: no call and one log line, the next such within the drop log's
        # second none (a later line counts it); the next good one arrives, with no line.
        for size, lines in ((827, (1, 1)), (829, (0, 1)), (828, (0, 0))):
            self.reply(68, "INextVideoControllerCallBack", "setNextSceneCallBack",
                       ptcpeer.pack_raw(bytes(size)) + ptcpeer.pack("int32", size))
            got = self.until_total(77)
            self.assertIn(len([l for l in got if l.startswith("log ")]), range(lines[0], lines[1] + 1), got)
        self.assertEqual([l for l in self.probe.seen if l.startswith("69 ")], ["69 nextScene 828"])

    def test_camera_table_read_by_count_and_size(self):
        self.client_id(29, "ICurrentStatusManagerCallBack", 9, "30 getClientID 9")
        table = struct.pack("<12i", *range(12))
        cases = [
            ("six entries", 6, 48, "30 getCameraInformationCallBack 9 6 48 gui", 0),
            # A count beyond the table: bounded by its bytes, with a log line.
            ("count beyond the table", 9, 48, "30 getCameraInformationCallBack 9 6 48 gui", 1),
            # A length beyond the bytes present: dropped.
            ("length beyond the bytes", 6, 56, None, 1),
        ]
        for why, count, size, want, logs in cases:
            with self.subTest(why):
                self.reply(29, "ICurrentStatusManagerCallBack", "getCameraInformationCallBack",
                           ptcpeer.pack_raw(table) + ptcpeer.pack("int32", 9) + ptcpeer.pack("int32", count) +
                           ptcpeer.pack("int32", size))
                got = self.until_total(77)
                self.assertEqual([l for l in got if l.startswith("30 ")], [want] if want else [])
                self.assertEqual(len([l for l in got if l.startswith("log ")]), logs, got)

    def test_empty_snapshot_flag(self):
        self.client_id(27, "ICameraSsManagerCallBack", 8, "27 clientid 8")
        items = [{"iClientID": 8, "iSsID": 1, "iSsUUID": 100, "wstrSsName": "", "wstrThumbnailPath": "",
                  "bIsEmpty": True},
                 {"iClientID": 8, "iSsID": 2, "iSsUUID": 101, "wstrSsName": "a", "wstrThumbnailPath": "/p",
                  "bIsEmpty": False}]
        block = ptcpeer.pack(SS_LIST, items, FORMS)
        self.assertIn(b"\xc3", block)
        raw_len = len(block) - (1 if len(block) - 1 < 32 else 3)
        payload = (ptcpeer.pack("int32", 8) + block + ptcpeer.pack("int32", raw_len) + ptcpeer.pack("int32", 1) +
                   ptcpeer.pack("int32", 2))
        self.reply(27, "ICameraSsManagerCallBack", "getCameraSsListCallBack", payload)
        self.assertEqual(self.probe.wait_for("28 list"), "28 list 1 2 %d [1 1] [2 0]" % raw_len)


if __name__ == "__main__":
    unittest.main()
