#!/usr/bin/python3
"""The console shell on the driver double: the interactive prompt through a pseudo-terminal (history,
card selection, exit, end of input), script mode, and single-command mode with its exit status."""
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)


class Interactive(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def test_history_card_selection_exit_and_end_of_input(self):
        p = cr.Prompt([HOST, "--"], self.folder)
        p.expect("  PCI-Ex Debug Application")
        p.expect("ZAZ142[0]> ")
        p.send("!!")
        self.assertIn('Can\'t find candidate for "!!"\n', p.expect("ZAZ142[0]> "))
        p.send("ver")
        self.assertIn("Select all normal", p.expect("ZAZ142[0]> "))
        p.send("ver")  # the same line again: stored once
        p.expect("ZAZ142[0]> ")
        p.send("help x")
        self.assertEqual("help\nZAZ142[0]> ", p.expect("ZAZ142[0]> "))
        p.send("sleep 1")
        p.expect("ZAZ142[0]> ")
        p.send("history")
        self.assertEqual("     2: sleep 1\n     1: help x\n     0: ver\nZAZ142[0]> ", p.expect("ZAZ142[0]> "))
        p.send("!2")
        self.assertEqual("     2: sleep 1\nZAZ142[0]> ", p.expect("ZAZ142[0]> "))
        p.send("!ver")
        out = p.expect("ZAZ142[0]> ")
        self.assertTrue(out.startswith("ver\n\nSelect all normal"), out)
        p.send("!9")
        self.assertIn('Can\'t find candidate for "!9"', p.expect("ZAZ142[0]> "))
        p.send("history")
        # "!2" recalled the newest line (not stored again); "!ver" a line that was not the newest.
        self.assertEqual("     3: ver\n     2: sleep 1\n     1: help x\n     0: ver\nZAZ142[0]> ",
                         p.expect("ZAZ142[0]> "))
        p.send("1:")
        self.assertEqual("Error: Cound not find the specified card.\nZAZ142[0]> ", p.expect("ZAZ142[0]> "))
        p.send("exit now")
        self.assertEqual("exit\nZAZ142[0]> ", p.expect("ZAZ142[0]> "))
        p.send("pci_reg")
        self.assertEqual("\tpci_reg_read\n\tpci_reg_write\n\tpci_reg_dump\nZAZ142[0]> ", p.expect("ZAZ142[0]> "))
        p.eof()
        rest, status = p.rest()
        self.assertIn("Delete Cmd[0]\nFinish\n", rest)
        self.assertEqual(255, status)

    def test_short_prompt_ignores_card_lines(self):
        p = cr.Prompt([HOST, "--", "-s"], self.folder)
        p.expect("ZAZ142> ")
        p.send("1:")
        p.send("# a remark")
        p.send("quit")
        rest, status = p.rest()
        self.assertNotIn("Cound not find", rest)
        self.assertTrue(rest.endswith("Delete Cmd[0]\nFinish\n"), rest)
        self.assertEqual(255, status)
        self.assertFalse(os.path.exists(os.path.join(self.folder.path, "__log__")))

    def test_fifty_hz_option_opens_the_prompt_with_format_three(self):
        log = os.path.join(self.folder.path, "journal.json")
        out, status = cr.run([HOST, "--journal", log, "--", "-50i"], self.folder, "bye\n")
        self.assertIn("ZAZ142[0]> ", out)
        self.assertEqual(255, status)
        self.assertEqual(3, cr.journal(log)["format"])


class Script(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def test_remarks_echoed_comments_skipped_and_a_failing_line_ends_the_script(self):
        path = self.folder.file("s.txt", "# first remark\n\n// hidden\nsleep 0\nhelp x\nhelp\n")
        out, status = cr.run([HOST, "--", "-f", path], self.folder)
        self.assertEqual(1, status)
        self.assertIn("Open %s\n# first remark\n\nZAZ142[0]>  sleep 0\nZAZ142[0]>  help x\nhelp\n" % path, out)
        self.assertNotIn("hidden", out)
        self.assertNotIn("\nexit\n", out)
        self.assertNotIn("\nchk_ref\n", out, "the line after the failure did not run")
        self.assertTrue(out.endswith("Delete Cmd[0]\nFinish\n"), out)

    def test_exit_gives_255_and_a_missing_script_1(self):
        path = self.folder.file("e.txt", "exit\nhelp\n")
        out, status = cr.run([HOST, "--", "-f", path], self.folder)
        self.assertEqual(255, status)
        self.assertNotIn("\nchk_ref\n", out)
        out, status = cr.run([HOST, "--", "-f", os.path.join(self.folder.path, "none.txt")], self.folder)
        self.assertEqual(1, status)
        self.assertIn('Can\'t open "%s"\n' % os.path.join(self.folder.path, "none.txt"), out)

    def test_missing_card_with_two_colons_stops_the_script(self):
        path = self.folder.file("c.txt", "3:\nsleep 0\n3::\nsleep 5\n")
        out, status = cr.run([HOST, "--", "-f", path], self.folder)
        self.assertEqual(1, status)
        self.assertEqual(2, out.count("Error: Cound not find the specified card."))
        self.assertNotIn("sleep 5", out)

    def test_loop_reopens_the_script_at_its_end(self):
        path = self.folder.file("l.txt", "sleep 0\n")
        p = cr.Prompt([HOST, "--", "-f", path, "-l"], self.folder)
        p.expect("ZAZ142[0]>  sleep 0\n")
        p.expect("ZAZ142[0]>  sleep 0\n")  # read again after the end of the file
        self.folder.file("l.txt", "exit\n")
        p.expect("ZAZ142[0]>  exit\n")
        rest, status = p.rest()
        self.assertEqual(255, status)
        self.assertIn("Finish", rest)


class SingleCommand(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def test_version_prints_param_and_no_finish(self):
        log = os.path.join(self.folder.path, "journal.json")
        out, status = cr.run([HOST, "--journal", log, "--", "version", "-d", "zqm"], self.folder)
        self.assertEqual(0, status)
        head, _, body = out.partition("[INFO]:param=version -d zqm\n")
        self.assertTrue(head.startswith("==================================\n  PCI-Ex Debug Application\n"
                                        "  compiled: "), head)
        self.assertTrue(body.startswith("\nSelect slot:0 normal\nSlot:0 ZQM-52 successfully selected\n"), body)
        self.assertIn("MainSerialNumber", body)
        self.assertNotIn("Finish", out)
        self.assertNotIn("Delete Cmd", out)
        self.assertEqual(2, cr.journal(log)["format"])
        self.assertFalse(os.path.exists(os.path.join(self.folder.path, "__log__")))

    def test_set50i_is_removed_from_the_command_and_selects_format_three(self):
        log = os.path.join(self.folder.path, "journal.json")
        out, status = cr.run([HOST, "--journal", log, "--", "-set50i", "version", "-d", "zqm"], self.folder)
        self.assertEqual(0, status)
        self.assertIn("[INFO]:param=version -d zqm\n", out)
        self.assertNotIn("Finish", out)
        self.assertEqual(3, cr.journal(log)["format"])

    def test_results_become_exit_statuses(self):
        cases = [
            (["help", "x"], 1),
            (["version", "-d", "foo"], 2),
            (["version", "-d", "k512"], 2),
            (["dec_start"], 2),        # the decoder task is never created: a failure, never 0
            (["frobnicate"], 0),       # unknown commands are reported, not failures
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                out, status = cr.run([HOST, "--"] + words, self.folder)
                self.assertEqual(expected, status, out)

    def test_a_line_over_255_characters_is_refused_whole(self):
        words = ["version", "-d", "zqm"] + ["x" * 50] * 5
        out, status = cr.run([HOST, "--"] + words, self.folder)
        self.assertEqual(1, status)
        self.assertNotIn("[INFO]:param=", out)
        self.assertNotIn("Select slot", out)
        words = ["sleep", "0" * 248 + "1"]  # 255 characters exactly (octal 1 ms): taken
        out, status = cr.run([HOST, "--"] + words, self.folder)
        self.assertIn("[INFO]:param=sleep ", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
