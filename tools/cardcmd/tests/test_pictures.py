#!/usr/bin/python3
"""Frame memory and logo commands on the driver double. What reached the board is read from the
double's board memory (numpy: pattern squares by colour and position, an uploaded bitmap against
ffmpeg's raster of it, a short file zero-filled) and from its journal (store settings, the buffers the
crosspoint packets show while a buffer test runs)."""
import os
import re
import struct
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
FM_SIZE = 1920 * 1080 * 4
LOGO_SIZE = 320 * 320 * 4
CONFIG_STORE = 0xA001
VIDEO_CONTROL = 0xA201


def fm_address(n):
    return (8 * n + 1) * 0x400000


def logo_address(n):
    return 0x10400000 + n * 0x64000


def selects(journal, logo=False):
    """(port, buffer) of every frame-memory (or logo) select packet sent, in order."""
    out = []
    for board, code, body in cr.journal(journal)["commands"]:
        if code != VIDEO_CONTROL:
            continue
        raw = bytes.fromhex(body)
        frame = b"".join(raw[i:i + 4][::-1] for i in range(0, len(raw), 4))
        b = frame[9:18]
        if b[:4] == bytes([0x03, 0x07, 0x14, 0xA0]) and b[5:8] == bytes([0x80, 0, 0]) and (b[4] >= 4) == logo:
            out.append((b[4] - (4 if logo else 0), b[8] - (9 if logo else 1)))
    return out


def square_of(image, background=(255, 255, 255)):
    """(column, row, side, (B, G, R)) of the one square that differs from the background."""
    diff = np.any(image[:, :, :3] != np.array(background, dtype=np.uint8), axis=2)
    rows, cols = np.nonzero(diff)
    if len(rows) == 0:
        return None
    top, left = rows.min(), cols.min()
    side = rows.max() - top + 1
    assert cols.max() - left + 1 == side and diff.sum() == side * side, "not one square"
    return int(left), int(top), int(side), tuple(int(v) for v in image[top, left, :3])


class Pictures(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = os.path.join(self.folder.path, "journal.json")

    def tearDown(self):
        self.folder.close()

    def path(self, name):
        return os.path.join(self.folder.path, name)

    def host(self, words, *options, stdin=None):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder, stdin)

    def memory(self, name, shape):
        return np.fromfile(self.path(name), dtype=np.uint8).reshape(shape)

    def test_patterns_reach_the_board_memory(self):
        dumps = []
        # The card library takes frame-memory stores 0 to 3 and logo stores 0 and 1.
        for n in range(4):
            dumps += ["--dump-memory", "0:%d:%d:%s" % (fm_address(n), FM_SIZE, self.path("fm%d" % n))]
        for n in range(2):
            dumps += ["--dump-memory", "0:%d:%d:%s" % (logo_address(n), LOGO_SIZE, self.path("logo%d" % n))]
        out, status = self.host(["-s"], *dumps, stdin="frame_mem -fill 1\nlogo -fill 1\nquit\n")
        colours = [(0, 0, 255), (0, 255, 0), (255, 0, 0), (0, 255, 255)]  # 0xFF0000 ... as B, G, R
        for n in range(4):
            image = self.memory("fm%d" % n, (1080, 1920, 4))
            self.assertEqual((610 + 100 * n, 490, 100, colours[n]), square_of(image), n)
            self.assertTrue((image[:, :, 3] == np.where(np.any(image[:, :, :3] != 255, axis=2), 0, 255)).all())
        for n in range(2):
            image = self.memory("logo%d" % n, (320, 320, 4))
            colour = n * 0x0A0000
            self.assertEqual((25 + 10 * n, 25, 10, (colour & 255, colour >> 8 & 255, colour >> 16)),
                             square_of(image), n)

    def test_buffer_tests_show_the_buffers_in_turn_on_first_fields(self):
        for words, logo, cycle, want in (("frame_mem", False, 6, 14), ("logo", True, 100, 110)):
            with self.subTest(words=words):
                p = cr.Prompt([HOST, "--journal", self.journal, "--sync", "0:2", "--"], self.folder)
                p.send("level 5")
                p.expect("Current log level = 5\n")
                p.send(words)
                p.expect("Start Frame Memory 0x" if not logo else "Start Logo 0x")
                fields = []
                while len([f for f in fields if f % 2 == 0]) < want:
                    line = p.expect("\n")
                    m = re.search(r"sync 0x[0-9a-f]+ 0x[0-9a-f]+: (-?\d+) ", line)
                    if m:
                        fields.append(int(m.group(1)))
                p.send("level 4")
                p.expect("Current log level = 4\n")
                p.send(words + " -port 1")  # options do not matter to the stop
                stop = p.expect("\n")
                while "Stop" not in stop:
                    stop = p.expect("\n")
                m = re.search(r"Stop (?:Frame Memory|Logo) 0x[0-9a-f]+ 0 (\d+)", stop)
                self.assertIsNotNone(m, stop)
                count = int(m.group(1))
                self.assertGreaterEqual(count, want)
                p.send("quit")
                p.rest()
                shown = selects(self.journal, logo)
                self.assertEqual((0, 0), shown[0])  # the command shows port 0 buffer 0 first
                self.assertEqual([(0, i % cycle) for i in range(count)], shown[1:])

    def test_limits_and_the_link_without_capture_tasks(self):
        cases = [
            (["logo", "-port", "2"], 255, "LOGO port number 2 should be less than 2\n"),
            (["logo", "-buf", "100"], 255, "LOGO buffer number 100 should be less than 100\n"),
            (["frame_mem", "-port", "4"], 255, "LOGO port number 4 should be less than 4\n"),
            (["frame_mem", "-buf", "8"], 255, "LOGO buffer number 8 should be less than 8\n"),
            (["frame_mem", "-port", "3", "-buf", "2", "-file", "none"], 3, "Cross point select port 3 buffer 6 0\n"),
            (["frame_mem", "-port", "3", "-buf", "7", "-file", "none"], 3, "Cross point select port 3 buffer 7 0\n"),
            (["frame_mem", "-xyz", "-buf", "3", "-file", "none"], 0, "Invalid Option -xyz\n"),
            (["frame_mem", "-src", "KRB510_SDI_INPUT1"], 255,
             "No avaliable input KRB510_SDI_INPUT1\nRun rsin_init before\n"),
            (["logo", "-src", "KRB510_SDI_INPUT1"], 0, "Not support in LOGO mode. Use Frame memory test\n"),
            (["frame_mem", "help"], 1, " No parameter for toggle start/stop buffer test\n"),
        ]
        for words, status, text in cases:
            with self.subTest(words=words):
                out, got = self.host(words)
                self.assertEqual(status, got, out)
                self.assertIn(text, out)
        # The walk ended at -xyz: buffer 0 is shown and the buffer test starts.
        out, got = self.host(["frame_mem", "-xyz", "-buf", "3"])
        self.assertIn("Cross point select port 0 buffer 0 0\n", out)
        self.assertIn("Start Frame Memory", out)
        out, got = self.host(["frame_mem", "-file", "none"], "--board", "0:k510")
        self.assertEqual(255, got)
        self.assertIn("Failed: cannot find ZQM\n", out)

    def test_store_settings(self):
        out, status = self.host(["-s"], stdin="cfg_logo -info 320x320_10\ncfg_frame_mem\n"
                                              "cfg_frame_mem -port 2 -d zqm -ddr 0x20 -pix 1\nquit\n")
        sent = [struct.unpack("<6I", bytes.fromhex(body)[:24])
                for board, code, body in cr.journal(self.journal)["commands"] if code == CONFIG_STORE]
        self.assertEqual([(16, 320, 320, 2, 0, 3), (1, 1920, 1080, 0, 0, 3), (4, 1920, 1080, 0, 0x20, 1)], sent)
        for words, status, text in ((["cfg_frame_mem", "-xyz"], 3, "Invalid Option -xyz\n"),
                                    (["cfg_logo", "-port"], 3, "Invalid Option -port\n"),
                                    (["cfg_logo", "help"], 1, "\t-ddr   DdrFormat          : [b5] byte order"),
                                    (["cfg_frame_mem", "-port", "5"], 17,
                                     "Failed: ConfigFrameMemorySetting(8000): [err]=0xc0000001\n")):
            with self.subTest(words=words):
                out, got = self.host(words)
                self.assertEqual(status, got, out)
                self.assertIn(text, out)
        out, got = self.host(["cfg_logo"], "--board", "0:k510")
        self.assertEqual(255, got)

    def test_uploads_of_a_bitmap_and_a_file(self):
        bmp = self.path("t.bmp")
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc=size=320x320", "-frames:v", "1", "-pix_fmt", "bgr24", bmp], check=True)
        expected = np.frombuffer(subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", bmp, "-f",
                                                 "rawvideo", "-pix_fmt", "bgr0", "-"], check=True,
                                                capture_output=True).stdout, dtype=np.uint8).reshape(320, 320, 4)
        with open(self.path("short.bin"), "wb") as f:
            f.write(bytes(range(1, 11)))
        out, status = self.host(["-s"], "--dump-memory", "0:%d:%d:%s" % (logo_address(1), LOGO_SIZE, self.path("l1")),
                                "--dump-memory", "0:%d:%d:%s" % (logo_address(0), LOGO_SIZE, self.path("l0")),
                                stdin="logo -bmp %s -buf 1\nlogo -file %s\nquit\n" % (bmp, self.path("short.bin")))
        self.assertIn("SetFrameMemoryData: size 00064000 buffer number 1\n", out)
        self.assertRegex(out, r"Rate +\d+\.\d{4}Mbps \( *\d+usec\) \n")
        image = self.memory("l1", (320, 320, 4))
        self.assertTrue((image[:, :, :3] == expected[:, :, :3]).all())
        self.assertTrue((image[:, :, 3] == 0).all())
        # The file's bytes, then zeros over the bitmap the transfer buffer still held.
        raw = np.fromfile(self.path("l0"), dtype=np.uint8)
        self.assertEqual(list(range(1, 11)), raw[:10].tolist())
        self.assertFalse(raw[10:].any())

    def test_upload_benchmark_marks_every_transfer(self):
        with open(self.path("logo.bin"), "wb") as f:
            f.write(b"\x01" * LOGO_SIZE)
        out, status = self.host(["-s"], stdin="bench -run 1\nlogo -bench -file %s\nquit\n" % self.path("logo.bin"))
        self.assertIn("SetFrameMemoryData: size 00064000 buffer number 0\n", out)
        with open(self.path("bench.csv")) as f:
            rows = [[int(x) for x in line.split(",") if x.strip()] for line in f]
        column = [r[16] for r in rows[1::2]]  # the record rows; mark 15 is the last field
        self.assertEqual(2000, sum(1 for a, b in zip([0] + column, column) if a == 0 and b == 1))


if __name__ == "__main__":
    unittest.main(verbosity=2)
