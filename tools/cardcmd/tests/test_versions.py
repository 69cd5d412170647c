#!/usr/bin/python3
"""Versions, serial numbers, EEPROM, the frame log and the board checks on the driver double. The
version lines are read as the system utility library reads them (fields split at blanks, tabs and
colons); what reached the board is read from the double's journal."""
import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
OP_READ = -2  # the driver double's operation number of a read from board memory


def fields(output, first):
    """Second field of the first line whose first field is `first`, as libj4sys reads it."""
    for line in output.splitlines():
        parts = [p for p in re.split(r"[ \t:\n]+", line) if p]
        if parts and parts[0] == first:
            return parts[1] if len(parts) > 1 else "00000"
    return None


class Versions(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = os.path.join(self.folder.path, "journal.json")

    def tearDown(self):
        self.folder.close()

    def host(self, words, *options):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder)

    def sent(self, code):
        return [bytes.fromhex(c[2]) for c in cr.journal(self.journal)["commands"] if c[1] == code]

    def test_version_lines_as_the_system_utility_library_reads_them(self):
        out, status = self.host(["version", "-d", "zqm"], "--version-word", "8=0x00010203",
                                "--version-word", "1=4321")
        self.assertEqual(0, status, out)
        self.assertEqual("01.02.03", fields(out, "NORMAL"))
        self.assertEqual("04321", fields(out, "MainSerialNumber"))
        out, status = self.host(["version", "x"])
        self.assertEqual(1, status)
        self.assertIn("version {-d slotname}\n", out)
        out, status = self.host(["version", "-d", "zqm"], "--board", "0:k510")
        self.assertEqual(2, status)
        self.assertIn("Cannot find system resource :zqm\n", out)

    def test_eeprom_write_forms_and_limits(self):
        out, status = self.host(["eep_wr", "-d", "zqm", "0", "16", "2", "0x11223344", "1"])
        self.assertEqual(0, status, out)
        body = self.sent(0x2060)[0]
        self.assertEqual((0, 16, 2), struct.unpack("<3i", body[:12]))
        self.assertEqual(b"\x44\x33\x00", body[12:15])
        out, status = self.host(["eep_wr", "-d", "zqm", "1", "0", "3", "/c"])
        self.assertEqual(b"\xff\xff\xff\x00", self.sent(0x2060)[0][12:16])
        out, status = self.host(["eep_wr", "-d", "zqm", "0", "0", "4", "abc"])
        self.assertEqual(2, status)
        self.assertIn("Missing size(4) != data_size(3)\n", out)
        self.assertEqual([], self.sent(0x2060))
        out, status = self.host(["eep_wr", "-d", "zqm", "0", "0", "81", "abc"])
        self.assertEqual(2, status)
        self.assertIn("eep_wr ............. [0:normal 1:DIF] ........ [size<=80] \n", out)
        out, status = self.host(["eep_wr", "-d", "zqm", "0", "0", "5", "0x1", "1"])
        self.assertEqual(2, status)
        self.assertIn("Missing size(5) > data_size(4)\n", out)
        out, status = self.host(["eep_rd", "-d", "zqm", "0", "0", "81"])
        self.assertEqual(2, status)
        self.assertIn("eep_rd {-d slotname} [0:normal 1:DIF] [adress] [size<=80]\n", out)
        out, status = self.host(["comp_rd", "-d", "zqm", "0", "81"])
        self.assertEqual(2, status)

    def test_serial(self):
        out, status = self.host(["serial", "-d", "zqm", "1", "2345"])
        self.assertEqual(0, status, out)
        self.assertIn("SetSerialNo(1:2345): 0\n", out)
        self.assertEqual((1, 2345), struct.unpack("<2I", self.sent(0x2008)[0][:8]))
        out, status = self.host(["serial", "-d", "zqm", "1"])
        self.assertEqual(1, status)
        self.assertIn("2\nserial {-d slotname}", out)

    def test_frame_log(self):
        out, status = self.host(["log", "-d", "zqm", "0"])
        self.assertEqual(0, status, out)
        self.assertRegex(out, r"this = 0x[0-9a-f]+ param=0x[0-9a-f]+\n")
        out, status = self.host(["log", "-d", "zqm", "3"], "--sync", "0:2")
        self.assertEqual(0, status, out)
        counts = [int(n) for n in re.findall(r"^count (\d+)", out, re.M)]
        self.assertEqual(3, len(counts), out)
        self.assertEqual(sorted(set(counts)), counts, "one frame or more between two lines")
        self.assertEqual(3, out.count("System timecode "))
        self.assertRegex(out, r"sync 0x[0-9a-f]+ 0x[0-9a-f]+: 0 0 0 0\n")
        out, status = self.host(["log", "-d", "zqm", "2"])
        self.assertEqual(0, status)
        self.assertIn("Timeout slot:0\n", out)

    def test_debug_mode(self):
        out, status = self.host(["debug_mode", "-d", "zqm"])
        self.assertEqual(0, status, out)
        self.assertEqual([1, 0], cr.journal(self.journal)["maintenance"])
        out, status = self.host(["debug_mode", "-d", "zqm", "-x"])
        self.assertEqual(1, status)
        self.assertIn("Invalid Option -x\n", out)
        self.assertEqual([], cr.journal(self.journal)["maintenance"])
        out, status = self.host(["debug_mode", "-d", "zqm", "-dram"])
        self.assertEqual(0, status, out)
        self.assertIn("Board Dram Check 20000000 byte Succeed[0]\n", out)
        self.assertEqual([1, 0], cr.journal(self.journal)["maintenance"])

    def test_a_board_dram_check_reports_every_byte_read_back_wrong(self):
        # Every read of board memory comes back with its first byte inverted: one wrong byte at the
        # start of each 8 MiB block, in both passes (the first 99 aa cc from block 0, the second 55 33 66).
        out, status = self.host(["debug_mode", "-d", "zqm", "-dram"], "--fault", "%d:corrupt:0:-1" % OP_READ)
        self.assertEqual(3, status, out)
        wrong = re.findall(r"write/read data not match : ([0-9a-f]{8}) ([0-9a-f]{2}) ([0-9a-f]{2})\n", out)
        self.assertEqual(128, len(wrong), out[-2000:])
        self.assertEqual([("00000000", "99", "66"), ("00800000", "aa", "55")], wrong[:2])
        self.assertEqual(("00000000", "55", "aa"), wrong[64])
        self.assertEqual(("1f800000", "55", "aa"), wrong[-1])
        self.assertIn("Board Dram Check Failed 0=0 1=128\n", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
