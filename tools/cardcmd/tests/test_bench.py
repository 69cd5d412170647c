#!/usr/bin/python3
"""The bench command and the frame comparisons on the driver double. The statistics are checked on
CSV files written here; the recorder's own file is read as plain CSV; the comparisons run on frame
files made here."""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)


def csv_rows(rows):
    """Rows of the recorder's form: every field followed by a comma and a blank."""
    return "".join("".join("%d, " % v for v in row) + "\n" for row in rows)


def marks(**columns):
    row = [0] * 16
    for name, value in columns.items():
        row[int(name[1:])] = value
    return row


def read_rows(path):
    with open(path) as f:
        return [[int(x) for x in line.split(",") if x.strip()] for line in f]


def starts(rows, field):
    """Transfers begun in a column: its 0 to 1 steps between a record's two rows."""
    return sum(1 for before, after in zip(rows[0::2], rows[1::2]) if before[field] == 0 and after[field] == 1)


class Bench(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = os.path.join(self.folder.path, "journal.json")

    def tearDown(self):
        self.folder.close()

    def path(self, name):
        return os.path.join(self.folder.path, name)

    def host(self, words, *options, stdin=None):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder, stdin)

    def show(self, rows):
        with open(self.path("crafted.csv"), "w") as f:
            f.write(csv_rows(rows))
        out, status = self.host(["bench", "-file", self.path("crafted.csv"), "-show"])
        self.assertEqual(0, status, out)
        return out

    def test_show_one_transfer(self):
        out = self.show([[0] + marks(), [1] + marks(c4=1), [10] + marks(c4=1), [11] + marks(c4=0)])
        self.assertIn("Result 4 count=1 ave.10usec max.10usec min.10usec\n"
                      "    ave.1658880.000000Mbps max.1658880.000000Mbps min.1658880.000000Mbps\n", out)
        for column in (0, 1, 2, 3, 5, 13, 15):
            self.assertIn("Result %d count=0\n" % column, out)
        self.assertFalse(os.path.exists(self.path("bench.csv")))

    def test_show_evaluations(self):
        rows = [[0] + marks(),
                # frame syncs (column 0) count every change after the first; transfers only non-zero spans
                [1] + marks(c0=1, c13=1), [5] + marks(c0=0, c13=1), [9] + marks(c0=1, c13=0),
                [4] + marks(c0=0),  # earlier than the row before: ignored
                [29] + marks(c0=0, c13=3), [29] + marks(c0=0, c13=0),  # a span of 0 is not counted
                [49] + marks(c0=1, c14=5, c15=1), [69] + marks(c0=1, c14=5, c15=0)]
        out = self.show(rows)
        self.assertIn("Result 0 count=4 ave.12usec max.20usec min.4usec\n", out)
        self.assertIn("Result 13 count=1 ave.8usec max.8usec min.8usec\n", out)
        self.assertIn("Data may be invalid 13) 29->29 state:3->0\n", out)
        self.assertIn("Result 15 count=1 ave.20usec max.20usec min.20usec\n"
                      "    ave.163840.000000Mbps max.163840.000000Mbps min.163840.000000Mbps\n", out)
        # The first change of a column only starts it.
        self.assertIn("Result 14 count=0\n", out)

    def test_no_file_until_recording_is_asked_for(self):
        for words in (["version"], ["bench"], ["bench", "help"], ["bench", "-run"]):
            with self.subTest(words=words):
                out, status = self.host(words)
                self.assertEqual(0, status, out)
                self.assertFalse(os.path.exists(self.path("bench.csv")), out)
        out, status = self.host(["bench"])
        self.assertIn("\t-dma   DMA type \n\tZQM52_PGM\n\tZQM52_CLEAN\n", out)
        self.assertIn("\tnow = disable\n", out)
        out, status = self.host(["-s"], stdin="bench -run 1\nbench\nquit\n")
        self.assertIn("\tnow = enable\n", out)
        self.assertTrue(os.path.exists(self.path("bench.csv")))

    def test_dma_threads_mark_their_transfers_until_recording_stops(self):
        p = cr.Prompt([HOST, "--journal", self.journal, "--"], self.folder)
        p.send("bench -run 1 -dma xyz -dma fm")
        p.expect("Use default target CLEAN\nSlot=0 ID=4 offset=17800000 length=2073600\n")
        p.expect("Slot=0 ID=13 offset=400000 length=8294400\n")
        self.wait_rows(lambda r: starts(r, 5) >= 3 and starts(r, 14) >= 3)
        p.send("bench -run 0")
        p.send("quit")
        p.rest()
        rows = read_rows(self.path("bench.csv"))
        self.assertTrue(all(len(r) == 17 for r in rows))
        self.assertTrue(set(r[5] for r in rows) <= {0, 1} and set(r[14] for r in rows) <= {0, 1})
        writes = [w for w in cr.journal(self.journal)["dma_writes"] if w[1:] == [0x400000, 8294400]]
        self.assertGreaterEqual(len(writes), 3)

    def test_field_choice_waits_for_frame_syncs(self):
        p = cr.Prompt([HOST, "--sync", "0:3", "--"], self.folder)
        p.send("bench -run 1 -field 1 -dma logo")
        p.expect("Slot=0 ID=15 offset=10400000 length=409600\n")
        # No transfer runs before frame syncs are counted; start_fsync brings them.
        p.send("start_fsync")
        p.expect("Start running Fsync 0\n")
        self.wait_rows(lambda r: starts(r, 16) >= 3)
        p.send("start_fsync")
        p.expect("Stop running Fsync\n")
        p.send("quit")
        p.rest()

    def wait_rows(self, done):
        end = time.monotonic() + cr.GUARD
        while time.monotonic() < end:
            if os.path.exists(self.path("bench.csv")):
                rows = read_rows(self.path("bench.csv"))
                if done(rows):
                    return rows
            time.sleep(0.05)
        self.fail("the recorder's rows did not come")


FRAME = {"diff_mez": 2073600, "diff_nath": 2362880, "diff_nath50": 2844160}


class Diff(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def frames(self, name, size, tags, tail=b""):
        path = os.path.join(self.folder.path, name)
        with open(path, "wb") as f:
            for t in tags:
                f.write(bytes([t]) * size)
            f.write(tail)
        return path

    def test_comparison_table(self):
        cases = [
            # reference frames, target frames, status, line
            ([1, 2, 3], [1, 2, 3], 0, "OK Ref=3 Tar=3\n"),
            ([1, 2, 3], [9, 8, 1, 2, 3], 0, "OK Ref=3 Tar=5\n"),
            ([1, 2], [1, 2, 3, 4], 0, "OK Ref=2 Tar=2\n"),  # the target's rest is not read
            ([1, 2, 3], [7, 8, 9, 7], 2, "Err Read Target(4)\nNG Ref=1 Tar=4 End=0\n"),
            ([], [1, 2], 2, "NG Ref=0 Tar=0 End=1\n"),
            ([1, 2, 3], [1, 5, 3], 2, "NG Ref=2 Tar=2 End=0\n"),
            ([1, 2, 3], [1, 2], 2, "Err Read Target(2)\nNG Ref=3 Tar=2 End=0\n"),
        ]
        for command, size in FRAME.items():
            for ref, tar, status, line in cases:
                with self.subTest(command=command, ref=ref, tar=tar):
                    out, got = cr.run([HOST, "--", command, self.frames("r", size, ref), self.frames("t", size, tar)],
                                      self.folder)
                    self.assertEqual(status, got, out)
                    self.assertIn(line, out)

    def test_partial_frames_and_missing_files(self):
        size = FRAME["diff_mez"]
        out, got = cr.run([HOST, "--", "diff_mez", self.frames("r", size, [1], b"\1" * 10),
                           self.frames("t", size, [1, 1])], self.folder)
        self.assertEqual(2, got)
        self.assertIn("Err Read Ref(1)\nNG Ref=1 Tar=1 End=0\n", out)
        for words, text in ((["diff_nath", "nope", "t"], "can't open ref(nope)\n"),
                            (["diff_nath", "t", "nope"], "can't open tar(nope)\n"),
                            (["diff_nath50", "r"], "diff_nath50 reference target\n")):
            with self.subTest(words=words):
                out, got = cr.run([HOST, "--"] + words, self.folder)
                self.assertEqual(1, got, out)
                self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
