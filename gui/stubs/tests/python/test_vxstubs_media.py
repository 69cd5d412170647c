"""Audio, media, file, device, project, setup and streaming client stubs checked from the GUI side:
the probe's requests read by a Python stand-in for the back-end (struct and msgpack), and the
stand-in's replies, good and bad, as the probe's adapters deliver them. Secrets on the wire never
reach a log line."""

import os
import struct
import subprocess
import unittest

import ptcpeer
from test_vxstubs_wire import CAT, Probe, method, read_frames
from ucsfixture import free_block

FORMS = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).FORMS
GOLDEN = 14
REGISTERED = (36, 87, 99, 114)


def items(frame):
    return [raw for _, raw, _ in frame.items()]


def pack_items(iface, name, values):
    return b"".join(ptcpeer.pack(w, values[n], FORMS) for n, w in CAT[iface]["methods"][name]["items"])


def defaults(iface, name, **given):
    values = {}
    for n, w in CAT[iface]["methods"][name]["items"]:
        short = n.split(".", 1)[-1]
        values[n] = given.get(short, "" if w == "wstring" else [] if w.startswith(("list:", "array:")) else
                              0.0 if w in ("float", "double") else 0)
    return values


class MediaClients(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.base = base = free_block()
        standin = ptcpeer.listen(base)
        cls.probe = Probe("media", base)
        standin.settimeout(30)
        conn, _ = standin.accept()
        standin.close()
        cls.conn = conn
        cls.frames = read_frames(conn, GOLDEN + len(REGISTERED))
        cls.probe.wait_for("sent")
        cls.adapters = {f.object_id: f.items()[0][2] for f in cls.frames[GOLDEN:]}
        cls.sender = ptcpeer.Sender(base + 1)
        # Client ids; each client then registers its notify object from inside that reply.
        for sid in REGISTERED:
            name, cb = next((n, e) for n, e in CAT.items() if e["role"] == "callback" and e["id"] == sid + 1)
            cls.reply(sid, name, cb["client_id_method"], ptcpeer.pack("int32", 20 + sid))
        cls.notify = {f.object_id: f.items()[0][2] for f in read_frames(conn, len(REGISTERED))}

    @classmethod
    def tearDownClass(cls):
        cls.sender.close()
        cls.conn.close()
        assert cls.probe.stop() == 0

    @classmethod
    def reply(cls, service, iface, name, payload, notify=False):
        target = cls.notify[service] if notify else cls.adapters[service]
        cls.sender.send(ptcpeer.make_frame(2, target, method(iface, name), payload, callback=True))

    def until_marker(self, marker=77):
        """The probe's lines (replies and log lines) up to the marker reply."""
        self.reply(114, "ISystemSetupManagerCallBack", "initializeLogListCallBack", ptcpeer.pack("int32", marker))
        got = []
        while True:
            line = self.probe.wait_for("")
            if line == "115 initializeLogListCallBack %d gui" % marker:
                return got
            got.append(line)

    def test_audio_golden_bytes(self):
        freq, eq, limiter, monitor, pfl, fader = self.frames[:6]
        self.assertEqual((freq.object_id, freq.method), (4, method("IAudioAccessController", "setEQHighFreq")))
        # A channel-3 access setter: channel, value, client id and nothing else.
        self.assertEqual(items(freq), [bytes.fromhex("d200000003"), b"\xca" + struct.pack(">f", 1.5),
                                       bytes.fromhex("d200000004")])
        self.assertEqual(items(eq), [bytes.fromhex("d200000003"), b"\x01", bytes.fromhex("d200000004")])
        values = items(limiter)
        self.assertEqual(len(values), 24)
        self.assertEqual(values[0], bytes.fromhex("d200000004"))
        self.assertEqual(values[1:], [bytes([0xCC, 0x80 + i]) for i in range(23)])
        self.assertEqual(items(monitor), [b"\x02", bytes.fromhex("d200000004")])
        self.assertEqual(items(pfl), [bytes.fromhex("d200000004"), b"\x01", b"\x00", b"\x01", b"\x00"])
        self.assertEqual(fader.payload, bytes.fromhex("d200000002" "a100" "d200000004"))

    def test_media_file_and_device_golden_bytes(self):
        seek, add, titlers, exported, mount, load = self.frames[6:12]
        self.assertEqual(seek.payload, bytes.fromhex("d200000004" "d30102030405060708" "d200000001"))
        block = struct.pack("<3i", 11, 12, 13)
        self.assertEqual(items(add)[4:], [ptcpeer.pack_raw(block), ptcpeer.pack("int32", 12), ptcpeer.pack("int32", 3)])
        # Two names in one raw whose length counts both terminating NULs.
        names = ptcpeer.pack("wstring", "A") + ptcpeer.pack("wstring", "B")
        self.assertEqual(names, bytes.fromhex("a24100a24200"))
        self.assertEqual(items(titlers)[4:], [ptcpeer.pack_raw(names), ptcpeer.pack("int32", 6),
                                              ptcpeer.pack("int32", 2)])
        e = items(exported)
        self.assertEqual(e[1:3], [ptcpeer.pack("int32", 12), ptcpeer.pack("int32", 3)])
        self.assertEqual(e[-1], ptcpeer.pack_raw(bytes.fromhex("07000000" "09000000" "0c000000")))
        m = items(mount)
        self.assertEqual(m[1:3], [ptcpeer.pack("wstring", "sdb1"), b"\x01"])
        self.assertEqual(items(load), [bytes.fromhex("d200000004"), bytes.fromhex("d200000005"), b"\x01"])

    def test_streaming_flags_and_secrets_on_the_wire(self):
        info, snmp = self.frames[12], self.frames[13]
        values = dict(zip((n for n, _ in CAT["IStreamingController"]["methods"]["setStreamingInfo"]["items"]),
                          items(info)))
        self.assertEqual((values["info.isVODRecord"], values["info.isFull"]), (b"\x01", b"\x00"))
        # On the loopback the key goes as given (the service needs it).
        self.assertEqual(values["info.streamingKey"], ptcpeer.pack("wstring", "SECRETKEY123"))
        self.assertIn(ptcpeer.pack("wstring", "COMMSECRET"), snmp.payload)

    def test_bad_replies_dropped_with_one_line_each(self):
        device = {"devicePath": "/dev/sdb1", "deviceName": "USB", "mountPath": "/media/usb", "fsType": "vfat",
                  "mountable": 1}
        block = ptcpeer.pack("list:record:FileManagerDefine::_tagDeviceInfo/list", [device], FORMS)
        raw_len = len(block) - (1 if len(block) - 1 < 32 else 3)
        files = [{"iID": 1, "iParentID": 0, "wstrName": "a", "wstrThumbnailPath": "", "wstrFilePath": "/p",
                  "iSize": 1, "bIsFolder": False, "iYear": 0, "iMonth": 0, "iDay": 0, "iHeight": 0, "iWidth": 0,
                  "iHour": 0, "iMinute": 0, "iSecond": 0}]
        file_block = ptcpeer.pack("list:record:FileManagerDefine::_tagFileInfo/list", files, FORMS)
        file_len = len(file_block) - (1 if len(file_block) - 1 < 32 else 3)

        def file_list(pos):
            return (ptcpeer.pack("int32", 56) + ptcpeer.pack("int32", pos) + ptcpeer.pack("int32", 1) +
                    ptcpeer.pack("int32", 0) + ptcpeer.pack("int32", file_len) + file_block)

        notice = pack_items("IFileManagerControllerNotify", "importNotify",
                            defaults("IFileManagerControllerNotify", "importNotify", fileType=1, msgType=2,
                                     path="/media/usb/SECRETKEY123", wstrName="COMMSECRET"))
        snmp = pack_items("ISystemSetupManagerCallBack", "getNetworkSNMPCallBack",
                          defaults("ISystemSetupManagerCallBack", "getNetworkSNMPCallBack", iClientID=134,
                                   iSNMPEnable=1, wstrReadOnlyCommunity="COMMSECRET",
                                   wstrReadWriteCommunity="COMMSECRET"))
        self.reply(36, "IFileManagerControllerCallBack", "initializeTitleListCallBack", ptcpeer.pack("int32", 3))
        self.until_marker()
        cases = [
            # More devices announced than the block holds: read as far as it goes, the count set to
            # what was read, the difference logged.
            ("device count beyond its block", (87, "IRemoteDeviceControllerCallBack", "getDeviceListCallBack",
                                               ptcpeer.pack("int32", 107) + ptcpeer.pack("int32", 5) +
                                               ptcpeer.pack("int32", raw_len) + block, False),
             ["88 getDeviceListCallBack 107 1 %d gui" % raw_len], 1),
            ("import notice cut short", (36, "IFileManagerControllerNotify", "importNotify", notice[:-7], True),
             [], 1),
            ("import notice whole", (36, "IFileManagerControllerNotify", "importNotify", notice, True),
             ["38 importNotify 1 2 gui"], 0),
            ("file list past its total", (36, "IFileManagerControllerCallBack", "getTitleListCallBack",
                                          file_list(3), False), [], 1),
            ("file list at its end", (36, "IFileManagerControllerCallBack", "getTitleListCallBack",
                                      file_list(2), False), ["37 getTitleListCallBack 56 2 1 0 %d gui" % file_len], 0),
            ("setup reply cut short", (114, "ISystemSetupManagerCallBack", "getNetworkSNMPCallBack", snmp[:-3], False),
             [], 1),
            ("setup reply whole", (114, "ISystemSetupManagerCallBack", "getNetworkSNMPCallBack", snmp, False),
             ["115 getNetworkSNMPCallBack 134 1 gui"], 0),
        ]
        for why, (sid, iface, name, payload, notify), want, logs in cases:
            with self.subTest(why):
                self.reply(sid, iface, name, payload, notify)
                got = self.until_marker()
                self.assertEqual([l for l in got if not l.startswith("log ")], want)
                self.assertEqual(len([l for l in got if l.startswith("log ")]), logs, got)
        # Neither secret in any line the probe printed nor in any log file of its root.
        lines = "\n".join(self.probe.drain())
        self.assertNotIn("SECRETKEY123", lines)
        self.assertNotIn("COMMSECRET", lines)
        found = subprocess.run(["grep", "-r", "-l", "-e", "SECRETKEY123", "-e", "COMMSECRET", self.probe.root.name],
                               stdout=subprocess.PIPE, text=True)
        self.assertEqual(found.stdout, "")
        self.assertTrue(any("dropped" in l for l in self.probe.seen if l.startswith("log ")))


if __name__ == "__main__":
    unittest.main()
