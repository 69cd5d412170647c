#!/usr/bin/python3
"""Video format, resizer and audio-select commands, the frame-sync toggle with its benchmark rows, and
the drop-frame watch of get_tc, on the driver double. The format request the board received is read
from the double's journal; "bench.csv" is read here as plain CSV; the time codes get_tc prints are
checked against a drop-frame reference written here. config_video_format's report wait goes through
the named semaphore "watch_sem" of each test's root, which the test's folder removes."""
import csv
import os
import re
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
CONFIG_VIDEO_FORMAT = 0x2027
PROMPT = "ZAZ142[0]> "


def df_frames(hh, mm, ss, ff):
    """Frame count of a 29.97 drop-frame time code (SMPTE ST 12-1)."""
    minutes = 60 * hh + mm
    return 108000 * hh + 1800 * mm + 30 * ss + ff - 2 * (minutes - minutes // 10)


def df_text(frames):
    """Digits hhmmssff of a 29.97 drop-frame frame count."""
    d, m = divmod(frames, 17982)
    frames += 18 * d + (2 * ((m - 2) // 1798) if m >= 2 else 0)
    ff, ss, mm, hh = frames % 30, frames // 30 % 60, frames // 1800 % 60, frames // 108000 % 24
    return "%02d%02d%02d%02d" % (hh, mm, ss, ff)


def watched_lines(out):
    """The time codes the drop-frame watch printed (after the two summary lines), as digits."""
    tail = out.split("drop=1\n", 1)[1]
    return [re.sub(r"[^0-9]", "", line) for line in tail.splitlines()
            if re.fullmatch(r"\d\d:\d\d[:.;]\d\d[:.;]\d\d", line)]


class Formats(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = os.path.join(self.folder.path, "journal.json")

    def tearDown(self):
        self.folder.close()

    def host(self, words, *options, stdin=None):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder, stdin)

    def format_requests(self):
        return [struct.unpack("<3i", bytes.fromhex(body)[:12])
                for board, code, body in cr.journal(self.journal)["commands"] if code == CONFIG_VIDEO_FORMAT]

    def test_config_video_format_names_and_auto_detect(self):
        cases = [
            # words, printed format line, code sent
            (["1080i", "SDI_IN", "1"], "format 1080i fd\n", 253),
            (["auto", "SDI_IN", "0"], "format auto fd\n", 253),
            (["1920x1080@50i", "SDI_IN", "1"], None, 3),
        ]
        for words, line, code in cases:
            with self.subTest(words=words):
                out, status = self.host(["config_video_format", "-d", "k510"] + words,
                                        "--board", "0:zqm", "--board", "1:k510")
                self.assertEqual(0, status, out)
                self.assertIn("Set ReportNotify Off 0\n", out)
                self.assertIn("select %s 5\nport   %s\n" % (words[1], words[2]), out)
                sent = self.format_requests()
                self.assertEqual(1, len(sent), out)
                if line:
                    self.assertIn("%s format auto detect\n" % words[0], out)
                    self.assertIn(line, out)
                    self.assertEqual((code, 5, int(words[2])), sent[0])
                else:
                    # A name of the format table goes out with its own code.
                    self.assertNotIn("auto detect", out)
                    self.assertIn("format %s %x\n" % (words[0], code), out)
                    self.assertEqual((code, 5, 1), sent[0])

    def test_config_video_format_refusals_and_usage(self):
        out, status = self.host(["config_video_format", "-d", "k510", "auto", "SDI_INPUT", "0"],
                                "--board", "1:k510")
        self.assertEqual(1, status)
        self.assertIn("SDI_INPUT io name unknown\n", out)
        self.assertEqual([], self.format_requests())
        out, status = self.host(["config_video_format", "1080i", "SDI_IN"])
        self.assertEqual(0, status)
        self.assertIn("config_video_format {-d slotname} videoformat select port [0=Off/other=On)]\n", out)
        self.assertIn("\t\tauto               (0xfd)\n", out)
        self.assertIn("\t\tSDI_OUT            (0x06)\n", out)
        # An output select on a board whose rows have no such output: nothing is configured.
        out, status = self.host(["config_video_format", "-d", "k510", "auto", "RGB_OUT", "0"],
                                "--board", "1:k510")
        self.assertEqual(0, status)
        self.assertIn("Cannot open resource", out)

    def test_config_video_format_waits_for_the_format_report(self):
        # A fifth word, even 0, registers the notification and waits for the board's report.
        out, status = self.host(["config_video_format", "-d", "k510", "auto", "SDI_IN", "1", "0"],
                                "--board", "1:k510", "--notify", "300:1:0x305:2:100")
        self.assertEqual(0, status, out)
        self.assertIn("Set ReportNotify On 0\n", out)
        self.assertIn("cb_watch: Notify code = 00000305 sub = 00000002", out)
        self.assertNotIn("ReportNotify : Timeout", out)
        self.assertEqual([(253, 5, 1)], self.format_requests())

    def test_resize_mode_and_audio_select(self):
        out, status = self.host(["resize_mode", "-d", "zqm", "0", "0x10", "1", "2"])
        self.assertEqual(0, status, out)
        self.assertIn("reisze mode port=0x0 setting=0x10 ratio=0x1 filter=0x2\n", out)
        self.assertRegex(out, r"Slot=0 Port=0x1 Capability=8000 0x[0-9a-f]+\n")
        self.assertIn("ConfigResizeMode result=0\n", out)
        for words in (["7", "1"], ["0", "1"], ["1"], ["help"]):
            with self.subTest(words=words):
                out, status = self.host(["audio_select"] + words)
                self.assertEqual(0, status)
                self.assertIn("audio_select port(1-6) channel(1=1/2 11=3/4)\n", out)
        out, status = self.host(["audio_select", "5", "11"], "--board", "0:zqm", "--board", "1:k510")
        self.assertEqual(0, status, out)
        self.assertIn("Audio channel select port=5 channel=0x11\n", out)
        self.assertRegex(out, r"Slot=1 Port=0x1 Capability=1 0x[0-9a-f]+\n")
        self.assertIn("ConfigRxMetaAudioMode result=0\n", out)

    def test_start_fsync_toggles_and_records_the_fields(self):
        p = cr.Prompt([HOST, "--board", "0:zqm", "--board", "1:k510", "--sync", "1:20", "--"], self.folder)
        bench = os.path.join(self.folder.path, "bench.csv")
        p.send("start_fsync -d k510 -x")
        p.expect("Invalid Option -x\n")
        p.expect("Start running Fsync 0\n")
        self.assertFalse(os.path.exists(bench), "recording is off without -bench")
        p.send("start_fsync -d k510")
        p.expect("Stop running Fsync\n")
        p.send("start_fsync -d k510 -bench")
        p.expect("Start running Fsync 0\n")
        end = time.monotonic() + cr.GUARD
        while time.monotonic() < end:
            with open(bench) as f:
                if len(f.readlines()) >= 12:
                    break
            time.sleep(0.05)
        p.send("start_fsync -d k510")
        p.expect("Stop running Fsync\n")
        p.send("quit")
        p.rest()
        with open(bench) as f:
            rows = [[int(x) for x in r if x.strip()] for r in csv.reader(f)]
        self.assertGreaterEqual(len(rows), 12)
        self.assertEqual([0, 1], [r[0] for r in rows[:2]])
        for r in rows:
            self.assertEqual(17, len(r), r)
            # The board code of KRB-510 is 1: only that column carries the fields.
            self.assertEqual([0] * 15, r[1:2] + r[3:], r)
        times = [r[0] for r in rows]
        self.assertEqual(times, sorted(times))
        # Every record is a step: the row before it holds the previous values one microsecond earlier.
        for before, after in zip(rows[0::2], rows[1::2]):
            self.assertEqual(before[0] + 1, after[0])
        fields = [r[2] for r in rows[1::2]]
        self.assertTrue(set(fields) <= {0, 1}, fields)
        # The field flips at every vsync; a callback held back on a loaded machine can meet the same
        # field twice, so most steps, not all, flip.
        flips = sum(a != b for a, b in zip(fields, fields[1:]))
        self.assertGreaterEqual(flips * 3, (len(fields) - 1) * 2, fields)

    def test_start_fsync_without_a_vsync(self):
        out, status = self.host(["start_fsync", "help"])
        self.assertEqual(0, status)
        self.assertIn("start_fsync {-d slotname} {-bench}.\n\t-bench show time in callback(no arg)\n"
                      "start stop is toggle\n", out)
        out, status = self.host(["start_fsync", "-d", "k512"])
        self.assertEqual(2, status, out)

    def running_clock(self, start):
        """The console at its prompt on a board whose time code runs from start, once the library has
        read a frame of it. A console opened with the board has no reading until the library's first
        frame sync, which a loaded machine can hold back past the summary's settle reads (ten of 10 ms);
        an operator meets the card already running."""
        p = cr.Prompt([HOST, "--sync", "0:40", "--timecode", start, "--"], self.folder)
        end = time.monotonic() + cr.GUARD
        while True:
            p.send("get_tc")
            summary = p.expect("drop=")
            p.expect("\n")
            if "valid 1" in summary:
                return p
            self.assertLess(time.monotonic(), end, "the time code never became valid:\n" + summary)
            time.sleep(0.05)

    def watch(self, start):
        """What get_tc -df_chk 1 prints on a running clock. The watch has ended when the prompt follows
        the boundary's last frame (a read error would have ended it with a line of its own)."""
        p = self.running_clock(start)
        p.send("get_tc -df_chk 1")
        out = p.expect("00:11.00:05\n" + PROMPT)
        p.send("quit")
        p.rest()
        return out

    # The frames from second 58 on last 80 ms each. The console takes each frame from the library's
    # frame sync, so it prints every one however long a loaded machine keeps it from running.
    def test_get_tc_follows_the_drop_frame_boundary(self):
        out = self.watch("0:10:58:00")
        self.assertRegex(out, r"Get system timecode: slot=0 device=ZQM-52 err=0 valid 1 tc=\S+ bin=00:10:5[89]:\d\d\n"
                              r"fps=30 denominator=1001 drop=1\n")
        lines = watched_lines(out)
        boundary = [df_text(df_frames(0, 10, 59, ff)) for ff in range(25, 30)] + \
                   [df_text(df_frames(0, 11, 0, ff)) for ff in range(2, 6)]
        self.assertEqual(["00105925", "00105926", "00105927", "00105928", "00105929",
                          "00110002", "00110003", "00110004", "00110005"], boundary)
        self.assertEqual(boundary, lines[-9:], lines)
        # Before the boundary one line per second.
        self.assertEqual("00105900", lines[-10], lines)

    def test_get_tc_does_not_stop_at_a_tenth_minute(self):
        # 00:10:00 keeps its frame numbers: the watch goes on to the next dropping minute.
        out = self.watch("0:9:58:00")
        lines = watched_lines(out)
        seconds = [l[:6] for l in lines[:-9]]
        self.assertIn("001000", seconds)
        self.assertEqual(seconds, sorted(seconds))
        self.assertEqual(len(seconds), len(set(seconds)), "one line per second")
        self.assertEqual(["00105925", "00105926", "00105927", "00105928", "00105929",
                          "00110002", "00110003", "00110004", "00110005"], lines[-9:])

    def test_get_tc_prints_the_frames_that_went_by_while_its_output_was_held(self):
        # XOFF on the console's terminal right after the first frame of the boundary: the console stops
        # at its next line while the card runs on. After XON the frames that went by meanwhile come out,
        # each in its turn; a console that polled the library's time code would skip them.
        p = self.running_clock("0:10:58:00")
        p.send("get_tc -df_chk 1")
        before = p.expect("00:10.59:25\n")
        p.hold(True)
        # The hold is what the test does to the console, not a wait for it: over six frames on an idle
        # machine. On a loaded one the card, paced by the library, may move on fewer frames meanwhile.
        time.sleep(0.5)
        p.hold(False)
        rest = p.expect("00:11.00:05\n" + PROMPT)[:-len(PROMPT)]
        p.send("quit")
        p.rest()
        self.assertEqual(["00105926", "00105927", "00105928", "00105929",
                          "00110002", "00110003", "00110004", "00110005"],
                         [re.sub(r"[^0-9]", "", line) for line in rest.splitlines() if line.strip()],
                         before + rest)
        self.assertEqual(["00105925", "00105926", "00105927", "00105928", "00105929",
                          "00110002", "00110003", "00110004", "00110005"], watched_lines(before + rest)[-9:],
                         before + rest)

if __name__ == "__main__":
    unittest.main(verbosity=2)
