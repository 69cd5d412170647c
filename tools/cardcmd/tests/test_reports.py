#!/usr/bin/python3
"""Report commands and the system timecode on the driver double: take and rep_avcam toggles, the wait
for one take press (the switcher's scan report sent by the double), board notifications watched with
and without a code, and set_tc checked against a drop-frame reference written here. The commands hand
the callback's event over through the named semaphores "take_sem" and "watch_sem", named after each
test's root; two systems side by side keep their own."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)


def df_text(frames):
    """29.97 drop-frame timecode of a frame count (SMPTE ST 12-1): digits only."""
    d, m = divmod(frames, 17982)
    frames += 18 * d + (2 * ((m - 2) // 1798) if m >= 2 else 0)
    ff, ss, mm, hh = frames % 30, frames // 30 % 60, frames // 1800 % 60, frames // 108000 % 24
    return "%02d%02d%02d%02d" % (hh, mm, ss, ff)


def digits(text):
    return re.sub(r"[^0-9]", "", text)


class Reports(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def host(self, words, *options, stdin=None):
        return cr.run([HOST] + list(options) + ["--"] + words, self.folder, stdin)

    def test_take_and_rep_avcam_toggle(self):
        out, status = self.host(["-s"], stdin="take\ntake\nrep_avcam\nrep_avcam 0\ntake 1\nquit\n")
        self.assertEqual(["start ReportScanControl: 0", "stop ReportScanControl: 0", "start ReportAVCamControl: 0",
                          "stop ReportAVCamControl: 0", "start ReportScanControl: 0"],
                         re.findall(r"(?:start|stop) Report\w+: -?\d+", out))

    def test_wait_take_sees_one_press(self):
        out, status = self.host(["wait_take"], "--scan-report", "300:100")
        self.assertEqual(0, status, out)
        self.assertIn("Set CallBack Function: 0\n", out)
        self.assertIn("\ncallback_get_take_event: 0x", out)
        self.assertRegex(out, r"    packet 01 02 00 09 06 50 60 00 00 54 41 4b 45 [0-9a-f]{2} 03\n")
        self.assertIn("Release CallBack Function: 0\nTake SW Press!", out)

    def test_wait_take_without_a_press_gives_up(self):
        out, status = self.host(["wait_take"])
        self.assertEqual(255, status, out)
        self.assertIn("Release CallBack Function: 0\n", out)
        self.assertNotIn("Take SW Press!", out)

    def test_two_systems_consoles_keep_their_own_take_presses(self):
        # The pressing system's command waits first, the other system's after it, and the press comes
        # only then: under one machine-wide name the second command would replace the first one's
        # semaphore and take its press.
        other = cr.Folder()
        self.addCleanup(other.close)
        cue = os.path.join(self.folder.path, "press")
        pressing = cr.Prompt([HOST, "--timed-from", cue, "--scan-report", "0", "--", "-s"], self.folder)
        quiet = cr.Prompt([HOST, "--", "-s"], other)
        for console in (pressing, quiet):
            self.addCleanup(end, console)
            console.expect("ZAZ142> ")
        for console in (pressing, quiet):
            console.send("wait_take")
            console.expect("Set CallBack Function: 0\n")
        open(cue, "w").close()
        out = pressing.expect("ZAZ142> ")
        self.assertIn("Release CallBack Function: 0\nTake SW Press!", out,
                      "the pressing system's wait_take did not see its press")
        out = quiet.expect("ZAZ142> ")
        self.assertIn("Release CallBack Function: 0\n", out)
        self.assertNotIn("Take SW Press!", out, "the other system's wait_take woke on the press")
        # Each root's semaphore is where its name says, read from the shared memory folder.
        for folder in (self.folder, other):
            take = folder.semaphores()[0]
            self.assertTrue(os.path.exists(take), "no %s after wait_take" % take)
        for console in (pressing, quiet):
            console.send("quit")
            rest, status = console.rest()
            self.assertEqual(255, status, rest)

    def test_wait_take_under_a_root_longer_than_a_semaphore_name(self):
        parent = os.path.join(self.folder.path, "r" * 120, "s" * 120)
        os.makedirs(parent)
        deep = cr.Folder(parent)
        self.addCleanup(deep.close)
        out, status = cr.run([HOST, "--scan-report", "0:100", "--", "wait_take"], deep)
        self.assertEqual(0, status, out)
        self.assertIn("Take SW Press!", out)
        take = deep.semaphores()[0]
        self.assertTrue(os.path.exists(take), "no %s after wait_take" % take)

    def test_watch_matches_a_code_whatever_its_sub_code(self):
        # The board repeats each notification until the next is due, so the console sees them whenever
        # its registration is in place: code 0x200 first (no match), then 0x100 with sub code 7.
        out, status = self.host(["watch", "-d", "k510", "1", "2", "5", "0", "0x100"], "--board", "0:zqm",
                                "--board", "1:k510", "--notify", "0:1:0x200:5:100", "--notify", "1500:1:0x100:7:100")
        self.assertEqual(0, status, out)
        seen = re.findall(r"cb_watch: Notify code = ([0-9a-f]+) sub = ([0-9a-f]+) (0x[0-9a-f]+)", out)
        fresh = re.findall(r"cb_watch: New buf (0x[0-9a-f]+)", out)
        self.assertEqual(("00000100", "00000007"), seen[-1][:2])
        self.assertEqual(["00000100"], re.findall(r"cb_watch: match code = ([0-9a-f]+)\n", out))
        self.assertTrue(all(s[:2] == ("00000200", "00000005") for s in seen[:-1]), seen)
        # Every notification lands in the other buffer than the one before it.
        for before, after in zip(seen, seen[1:]):
            self.assertNotEqual(before[2], after[2])
        for (code, sub, filled), new in zip(seen, fresh):
            self.assertNotEqual(filled, new)
        out, status = self.host(["watch", "-d", "k510", "1"], "--board", "1:k510", "--notify", "0:1:0x7:0:100")
        self.assertEqual(0, status, out)
        self.assertIn("cb_watch: Notify code = 00000007", out)

    def test_watch_on_the_switcher_returns_at_once(self):
        out, status = self.host(["watch", "-d", "zqm", "1"])
        self.assertEqual(0, status)
        self.assertIn("Set ReportNotify On 0\n", out)
        out, status = self.host(["watch", "-d", "zqm"])
        self.assertIn("Set ReportNotify Off 0\n", out)

    def test_set_tc(self):
        cases = [
            (["0"], "00000000"),
            (["108000", "-ndf"], "01000000"),
            (["108000", "-rate", "25"], "01120000"),
            (["0", "-rate", "50", "-1000"], "00000000"),
            (["2589408"], df_text(0)),
            ([str(2589408 + 17982 + 1800)], df_text(17982 + 1800)),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                # The library's wait for a sync stays whole: a loaded machine can hold the board's
                # field clock back longer than a tenth of it.
                out, status = self.host(["set_tc"] + words, "--sync", "0:2", "--wait-divisor", "1")
                self.assertEqual(0, status, out)
                line = re.search(r"^Set system timecode: (\S+) err=(\w+)$", out, re.M)
                self.assertEqual(expected, digits(line.group(1)))
                self.assertEqual("0", line.group(2))
                self.assertIn("Get system timecode: slot=0 device=ZQM-52", out)
        out, status = self.host(["set_tc", "0", "-rate", "48"])
        self.assertEqual(4, status)
        self.assertIn("Invalid frame mode (FrameRate=48 1000/1001=0 DropFrame=0)\n", out)
        out, status = self.host(["set_tc", "0", "-rate"])
        self.assertEqual(3, status)
        self.assertIn("Invalid Option -rate\n", out)

    def test_reference_drop_frame_text(self):
        # The reference itself: 00:11:00;02 follows 00:10:59;29, and 00:10:00;00 keeps its frames.
        self.assertEqual("00105929", df_text(df_frames(0, 10, 59, 29)))
        self.assertEqual("00110002", df_text(df_frames(0, 10, 59, 29) + 1))
        self.assertEqual("00100000", df_text(df_frames(0, 10, 0, 0)))

    def test_get_tc(self):
        out, status = self.host(["get_tc", "-x"])
        self.assertEqual(0, status, out)
        self.assertIn("Invalid Option -x\n", out)
        self.assertRegex(out, r"Get system timecode: slot=0 device=ZQM-52 err=0 valid \d tc=\S* bin=")
        self.assertRegex(out, r"fps=\d+ denominator=\d+ drop=\d\n")


def df_frames(hh, mm, ss, ff):
    minutes = 60 * hh + mm
    return 108000 * hh + 1800 * mm + 30 * ss + ff - 2 * (minutes - minutes // 10)


def end(console):
    """Stops a console a failed case left at its prompt."""
    if console.proc.poll() is None:
        console.proc.kill()
        console.proc.wait(timeout=cr.GUARD)
        os.close(console.master)


if __name__ == "__main__":
    unittest.main(verbosity=2)
