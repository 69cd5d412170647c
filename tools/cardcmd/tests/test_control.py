#!/usr/bin/python3
"""Switcher control packets and crosspoints on the driver double. Every packet the double received is
read back from its journal (the library hands the board 32-bit words, byte-swapped) and checked here
against the frame rule written from the board's protocol alone: 01 02, a big-endian length of body + 5,
the ids, two request bytes, the body, a checksum that makes bytes 2 to 9 + n add up to 0 modulo 256,
and 03."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
KIND_CODES = {0xA101: "audio", 0xA201: "video", 0xA401: "camera", 0xA601: "utility"}


def frames(journal_path):
    """(kind, frame bytes) of every control packet the double received."""
    out = []
    for board, code, body in cr.journal(journal_path)["commands"]:
        if code not in KIND_CODES:
            continue
        raw = bytes.fromhex(body)
        data = b"".join(raw[i:i + 4][::-1] for i in range(0, len(raw), 4))
        size = (data[2] << 8 | data[3]) + 6
        out.append((KIND_CODES[code], data[:size]))
    return out


def check(frame):
    """The frame rule; returns the body."""
    assert frame[0:2] == b"\x01\x02", frame.hex(" ")
    n = len(frame) - 11
    assert (frame[2] << 8 | frame[3]) == n + 5, frame.hex(" ")
    assert sum(frame[2:10 + n]) % 256 == 0, "checksum: " + frame.hex(" ")
    assert frame[-1] == 0x03, frame.hex(" ")
    return frame[9:9 + n]


def packet(ids, body):
    head = bytes([0x01, 0x02, (len(body) + 5) >> 8, (len(body) + 5) & 0xFF]) + bytes(ids) + b"\x00\x00"
    return head + bytes(body) + bytes([(-sum(head[2:] + bytes(body))) & 0xFF, 0x03])


class Control(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = os.path.join(self.folder.path, "journal.json")

    def tearDown(self):
        self.folder.close()

    def host(self, words, *options):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder)

    def sent(self, words, *options):
        out, status = self.host(words, *options)
        return out, status, frames(self.journal)

    def test_typed_packets(self):
        out, status, sent = self.sent(["set_avcam", "vid", "2", "16", "32"])
        self.assertEqual(0, status, out)
        self.assertEqual([("video", packet([1, 0x50, 0x20], [0x10, 0x20]))], sent)
        self.assertEqual("01 02 00 07 01 50 20 00 00 10 20", sent[0][1][:11].hex(" "))
        out, status, sent = self.sent(["set_avcam", "cam", "1", "0x1ff"])
        self.assertEqual([("camera", packet([4, 0x50, 0x40], [0xff]))], sent)
        out, status, sent = self.sent(["set_utility", "1", "258"])
        self.assertEqual(0, status, out)
        self.assertEqual("utility", sent[0][0])
        self.assertEqual(b"\x00\x00\x01\x02", check(sent[0][1]))
        self.assertEqual(b"\x00\x09", sent[0][1][2:4])
        out, status, sent = self.sent(["set_utility", "63"] + [str(i) for i in range(63)])
        self.assertEqual(0, status, out)
        self.assertEqual(b"\x01\x01", sent[0][1][2:4])
        self.assertEqual(252, len(check(sent[0][1])))

    def test_raw_packets_go_out_unchanged(self):
        values = [1, 2, 0, 5, 2, 80, 48, 0, 0, 119, 3]
        out, status, sent = self.sent(["audio_control"] + [str(v) for v in values])
        self.assertEqual(0, status, out)
        self.assertIn("Audio control test\n", out)
        self.assertEqual([("audio", bytes(values))], sent)
        out, status, sent = self.sent(["audio_control", "1", "2", "0", "5"])
        self.assertEqual(255, status)
        self.assertIn("Protocol Error!!(size)\n", out)
        self.assertEqual([], sent)
        out, status, sent = self.sent(["video_control", "1", "2", "0"])
        self.assertIn("Cannot find size packet in MCS_CMN_PRTCL\n", out)
        out, status, sent = self.sent(["set_avcam", "aud", "3", "1", "2"])
        self.assertEqual(255, status)
        self.assertIn("set_avcam check [arg_val]\n", out)
        self.assertEqual([], sent)

    def test_crosspoints(self):
        cases = [
            (["xp_output", "PGM", "KRB510"], "03 04 20 b3 03 00", "Output cross point PGM KRB510 result 0"),
            (["xp_sel_out", "SMPL", "NEXT"], "03 05 20 b4 02 09 04", "Output point select SMPL NEXT result 0"),
            (["xp_input", "FM2", "AUX"], "03 04 03 80 00 0d", "Input cross point FM2 AUX A-BUS result 0"),
            (["xp_input", "FM2", "AUX", "TTL1SRC"], "03 04 03 8a 00 0d", "Input cross point FM2 AUX TTL1SRC result 0"),
            (["xp_input", "FM2", "AUX", "XBUS"], "03 04 03 80 00 0d", "Input cross point FM2 AUX A-BUS result 0"),
            (["xp_fm", "1", "3"], "03 07 14 a0 01 80 00 00 04", "Select Frame memory 1 buffer 3 result 0"),
            (["xp_logo", "1", "3"], "03 07 14 a0 05 80 00 00 0c", "Select LOGO 1 buffer 3 result 0"),
            (["xp_fm", "0x100", "255"], "03 07 14 a0 00 80 00 00 00", "Select Frame memory 256 buffer 255 result 0"),
        ]
        for words, body, line in cases:
            with self.subTest(words=words):
                out, status, sent = self.sent(words)
                self.assertEqual(0, status, out)
                self.assertIn(line + "\n", out)
                self.assertEqual(1, len(sent))
                self.assertEqual("video", sent[0][0])
                self.assertEqual(body, check(sent[0][1]).hex(" "))
        for words, line in ((["xp_input", "FM2", "pgm"], "Input cross point FM2 (null) (null) result -1"),
                            (["xp_output", "PRV", "ZQM"], "Output cross point (null) (null) result -1")):
            out, status, sent = self.sent(words)
            self.assertEqual(255, status)
            self.assertIn(line + "\n", out)
            self.assertEqual([], sent)
        out, status, sent = self.sent(["xp_output", "PGM"])
        self.assertEqual(1, status)
        self.assertIn("Output cross point: Source Destination\nSource\n   PGM\n   AUX\nDestination\n", out)

    def test_utility_replies(self):
        cases = [("ZQM OK", 0), ("ZQM ERROR", 255), ("ZQM OK and ZQM ERROR", 0), ("no verdict", 255)]
        for reply, expected in cases:
            with self.subTest(reply=reply):
                out, status = self.host(["get_utility", "1", "7"], "--utility-reply", reply)
                self.assertEqual(expected, status, out)
                self.assertIn("Utility wait\nSetUtilityControl 0 slot=0\n%s\n" % reply, out)
        out, status = self.host(["get_utility", "1", "7"], "--utility-reply", "")
        self.assertIn("rslt size error 5\n", out)
        self.assertEqual(255, status)

    def test_diag_waits_for_the_report(self):
        out, status, sent = self.sent(["diag", "3"], "--utility-report", "1000:ZQM OK")
        self.assertEqual(0, status, out)
        self.assertIn("=== Diag Command Send ===\n", out)
        # The report may come while the request is still being answered: only its verdict counts.
        self.assertIn("ZQM OK\n", out)
        self.assertLess(out.index("=== Diag Command Send ==="), out.index("ZQM OK"))
        self.assertLess(out.index("ZQM OK"), out.index("=== Diag Command End ==="))
        self.assertEqual(("utility", packet([6, 0x50, 0x60], [0, 0, 0, 0, 0, 0, 0, 3])), sent[0])
        self.assertEqual(19, len(sent[0][1]))
        # A report at once after the request, before its reply is through.
        out, status = self.host(["diag", "3"], "--utility-report", "0:ZQM ERROR")
        self.assertEqual(255, status, out)

    def test_file_io_refuses_a_path_longer_than_its_field(self):
        out, status = self.host(["file_io", "0", "read", "x" * 80])
        self.assertEqual(1, status)
        self.assertIn("file_io [slot] [read|write] [target file]\n", out)
        self.assertFalse(os.path.exists(os.path.join(self.folder.path, "x" * 80)))
        out, status = self.host(["file_io", "0", "writer", "missing.bin"])
        self.assertEqual(3, status, "writer is a write: the host file must exist")
        self.assertIn("Can't open missing.bin\n", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
