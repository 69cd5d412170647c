#!/usr/bin/python3
"""The installed console on the card emulation, loaded in the card library's place: the shell runs, the
emulation's version lines come through, the board-debug commands answer 2 (the emulation has no
board debug interface), a control packet reaches the emulated switcher (its "Em 201" packet log, read
from a file the system log is redirected to) and the take report switches on and off. Nothing is left
in the folder the console ran in."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

CARDCMD, EMULATION, SYSLOG_SHIM = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)


class OnEmulation(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        libs = os.path.join(self.folder.path, "lib64")
        os.mkdir(libs)
        os.symlink(os.path.realpath(EMULATION), os.path.join(libs, "libJ4Avio.so.1"))
        self.folder.env["LD_LIBRARY_PATH"] = libs
        # Beside the library (not in the console's folder, whose listing must not change).
        self.syslog = os.path.join(libs, "syslog.txt")
        self.folder.env["LD_PRELOAD"] = os.path.realpath(SYSLOG_SHIM)
        self.folder.env["CARDCMD_SYSLOG_FILE"] = self.syslog
        # In a sanitizer build the preloaded file comes before the sanitizer's runtime: allowed here.
        asan = self.folder.env.get("ASAN_OPTIONS", "")
        self.folder.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
        self.before = sorted(os.listdir(self.folder.path))

    def tearDown(self):
        self.assertEqual(self.before, sorted(os.listdir(self.folder.path)), "the console left files behind")
        self.folder.close()

    def test_help_lists_the_83_commands(self):
        out, status = cr.run([CARDCMD, "help"], self.folder)
        self.assertEqual(0, status, out)
        names = out.split("[INFO]:param=help\n", 1)[1].splitlines()
        self.assertEqual(83, len(names), names)
        self.assertEqual(["exit", "quit", "bye", "help", "?", "sleep"], names[:6])
        self.assertEqual("chk_ref", names[-1])

    def test_version_of_the_switcher_prints_the_emulations_lines(self):
        out, status = cr.run([CARDCMD, "version", "-d", "zqm"], self.folder)
        self.assertEqual(0, status, out)
        self.assertIn("\nSelect slot:0 normal\nSlot:0 ZQM-52 successfully selected\n", out)
        self.assertIn("Version String Const by Em1", out)
        self.assertIn("\nSelect slot:0 verbose\n", out)
        out, status = cr.run([CARDCMD, "version"], self.folder)
        self.assertEqual(0, status, out)
        self.assertIn("Driver: EMULATION", out)

    def test_board_debug_commands_answer_2(self):
        for words in (["pci_reg_read", "-d", "zqm", "0"], ["pci_reg_write", "-d", "zqm", "0", "1"],
                      ["pci_cfg_read", "-d", "zqm"], ["flash_normal_update", "-d", "zqm"],
                      ["debug_mode", "-d", "zqm", "-codec"]):
            with self.subTest(words=words):
                out, status = cr.run([CARDCMD] + words, self.folder)
                self.assertEqual(2, status, out)
                self.assertIn("Cannot get board instance slot:0\n", out)

    def logged(self):
        try:
            with open(self.syslog) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def test_set_avcam_reaches_the_emulated_switcher(self):
        out, status = cr.run([CARDCMD, "set_avcam", "vid", "2", "16", "32"], self.folder)
        self.assertEqual(0, status, out)
        # The packet log names the video control and carries the whole frame: body 01 50 20 00 00 10 20
        # after the 01 02 00 07 header, then the checksum and 03.
        line = re.search(r"Em 201: SetVideoC:Vd\d+,\d+us,(\d+),.*; ((?:[0-9A-F]{2} )+)", self.logged())
        self.assertIsNotNone(line, self.logged())
        frame = bytes.fromhex(line.group(2))
        self.assertEqual(13, int(line.group(1)))
        self.assertEqual(13, len(frame))
        self.assertEqual(bytes.fromhex("0102000701502000001020"), frame[:11])
        self.assertEqual(0x03, frame[-1])
        self.assertEqual(0, sum(frame[2:-1]) % 256, frame.hex())

    def test_take_twice_starts_and_stops_the_scan_report(self):
        out, status = cr.run([CARDCMD, "-s"], self.folder, "take\ntake\nquit\n")
        self.assertEqual(["start ReportScanControl: 0", "stop ReportScanControl: 0"],
                         re.findall(r"(?:start|stop) ReportScanControl: -?\d+", out))


if __name__ == "__main__":
    unittest.main(verbosity=2)
