#!/usr/bin/python3
"""The installed console on the card emulation, loaded in the card library's place: the shell runs, the
emulation's version lines come through, and the board-debug commands answer 2 (the emulation has no
board debug interface). Nothing is left in the folder the console ran in."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

CARDCMD, EMULATION = sys.argv.pop(1), sys.argv.pop(1)


class OnEmulation(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        libs = os.path.join(self.folder.path, "lib64")
        os.mkdir(libs)
        os.symlink(os.path.realpath(EMULATION), os.path.join(libs, "libJ4Avio.so.1"))
        self.folder.env["LD_LIBRARY_PATH"] = libs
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
