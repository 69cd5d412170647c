#!/usr/bin/python3
"""The streaming commands of the installed console on the card emulation: a capture to a frame file
and its ".aud" records (read here with struct), the baseband loop's test.wav (read by ffprobe and
checked chunk by chunk), the playout of that capture, an encode whose elementary stream ffprobe reads
as MPEG-2, and the decode commands, which answer 2 since the console makes no decode task."""
import json
import math
import os
import re
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

CARDCMD, EMULATION, SYSLOG_SHIM = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
FRAME = 960 * 540 * 4


def wait_until(condition, what):
    end = time.monotonic() + cr.GUARD
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


def records(data):
    """The .aud records as (metadata count, audio count, length, metadata part, audio part, body)."""
    out, at = [], 0
    while at < len(data):
        m, a, zero, length, mlen, alen = struct.unpack_from("<BBHIII", data, at)
        assert zero == 0 and length >= 16 and at + length <= len(data), (at, length)
        assert length == 16 + mlen + alen, (length, mlen, alen)
        out.append((m, a, length, mlen, alen, data[at + 16:at + length]))
        at += length
    return out


class OnEmulation(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        libs = os.path.join(self.folder.path, "lib64")
        os.mkdir(libs)
        os.symlink(os.path.realpath(EMULATION), os.path.join(libs, "libJ4Avio.so.1"))
        self.folder.env["LD_LIBRARY_PATH"] = libs
        self.syslog = os.path.join(libs, "syslog.txt")
        self.folder.env["LD_PRELOAD"] = os.path.realpath(SYSLOG_SHIM)
        self.folder.env["CARDCMD_SYSLOG_FILE"] = self.syslog
        asan = self.folder.env.get("ASAN_OPTIONS", "")
        self.folder.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"

    def tearDown(self):
        self.folder.close()

    def path(self, name):
        return os.path.join(self.folder.path, name)

    def make_test_data(self):
        """The emulation's receive test files: a second of 16-bit stereo and two UYVY frames."""
        data = os.path.join(self.folder.path, "usr/share/orvanta/TestData")
        os.makedirs(data)
        with open(os.path.join(data, "AudioData.pcm"), "wb") as f:
            f.write(b"".join(struct.pack("<hh", int(9000 * math.sin(i / 7.0)), -i % 30000)
                             for i in range(48000)))
        with open(os.path.join(data, "VideoData.yuv"), "wb") as f:
            for k in range(2):
                f.write(bytes([128, 60 + 100 * k, 128, 60 + 100 * k]) * (960 * 540 // 2))

    def console(self):
        p = cr.Prompt([CARDCMD], self.folder)
        p.expect("]> ")
        return p

    def finish(self, p):
        p.send("quit")
        out, status = p.rest()
        self.assertEqual(255, status, out)  # quit's own result
        return out

    def capture(self, p, frames):
        p.send("rsin_init -file _rs.bin -resize 01010 -size 0x1000000")
        p.expect("]> ")
        p.send("rsin_start")
        p.expect("]> ")
        wait_until(lambda: os.path.getsize(self.path("_rs.bin")) >= frames * FRAME, "captured frames")
        p.send("rsin_stop")
        return p.expect("]> ")

    def test_capture_writes_whole_frames_and_one_record_per_frame(self):
        self.make_test_data()
        p = self.console()
        out = self.capture(p, 6)
        self.finish(p)
        size = os.path.getsize(self.path("_rs.bin"))
        self.assertEqual(0, size % FRAME, size)
        frames = size // FRAME
        summary = re.search(r"Target=0 Rx\(10\)=(\d+) 00000000", out)
        self.assertIsNotNone(summary, out)
        self.assertEqual(frames, int(summary.group(1)))
        with open(self.path("_rs.bin.aud"), "rb") as f:
            recs = records(f.read())
        self.assertEqual(frames, len(recs))
        for m, a, length, mlen, alen, body in recs:
            self.assertEqual((0, 2), (m, a))
            # Two descriptors (kind 0x11, the frame's 1602 or 1601 samples of 3 bytes in the 29.97 cadence),
            # then two blocks padded to 512.
            self.assertEqual(16 + 2 * 5120, alen)
            kinds = [body[mlen + 8 * c] for c in range(2)]
            lengths = [struct.unpack_from("<H", body, mlen + 8 * c + 6)[0] for c in range(2)]
            self.assertEqual([0x11, 0x11], kinds)
            self.assertIn(lengths, ([4806, 4806], [4803, 4803]))
        # The first frame's pixels are the first test frame's (Y 60) as BGRA grey.
        with open(self.path("_rs.bin"), "rb") as f:
            first = f.read(16)
        self.assertEqual(first[0:3], first[4:7])
        self.assertTrue(first[0] < 100, first)

    def test_capture_without_audio_writes_empty_records(self):
        p = self.console()
        self.capture(p, 3)
        self.finish(p)
        frames = os.path.getsize(self.path("_rs.bin")) // FRAME
        with open(self.path("_rs.bin.aud"), "rb") as f:
            data = f.read()
        self.assertEqual(frames * 16, len(data))
        self.assertTrue(all(r[2] == 16 for r in records(data)))

    def test_baseband_loop_counts_100_and_writes_test_wav(self):
        self.make_test_data()
        p = self.console()
        p.send("bbinout_init -num 100 -size 0x2000000")
        p.expect("]> ")
        p.send("bbinout_start")
        p.expect("Target=100 Rx(10)=100 Cx=100 Tx(04)=100 Err=00000000")
        p.send("bbinout_stop")
        p.expect("]> ")
        self.finish(p)
        wav = self.path("test.wav")
        probe = json.loads(subprocess.run(["ffprobe", "-v", "error", "-of", "json", "-show_streams", wav],
                                          capture_output=True, text=True, check=True).stdout)
        stream = probe["streams"][0]
        self.assertEqual(("pcm_s24le", "48000", 2),
                         (stream["codec_name"], stream["sample_rate"], stream["channels"]))
        with open(wav, "rb") as f:
            data = f.read()
        self.assertEqual(b"RIFF", data[:4])
        self.assertEqual(len(data) - 8, struct.unpack_from("<I", data, 4)[0])
        self.assertEqual((b"fmt ", 16), (data[12:16], struct.unpack_from("<I", data, 16)[0]))
        self.assertEqual((b"bext", 602), (data[36:40], struct.unpack_from("<I", data, 40)[0]))
        self.assertEqual(1, struct.unpack_from("<H", data, 44 + 346)[0])
        self.assertEqual(b"data", data[646:650])
        self.assertEqual(len(data) - 654, struct.unpack_from("<I", data, 650)[0])
        # 100 frames in the 29.97 cadence (1602, 1601, 1602, 1601, 1602: 8008 samples every five), 6 bytes each.
        self.assertEqual(100 // 5 * 8008 * 6, len(data) - 654)

    def test_playout_sends_the_capture_back_and_ends_after_20(self):
        self.make_test_data()
        p = self.console()
        self.capture(p, 24)
        p.send("bbout_init _rs.bin -info 960x540_8 -pix 3 -aum _rs.bin.aud -num 20 -size 0x1000000 -log 8")
        p.expect("]> ")
        p.send("bbout_start")
        out = p.expect("Target=20 Tx(04)=20 Err=00000000")
        p.send("bbout_stop")
        p.expect("]> ")
        self.finish(p)
        sent = re.findall(r"TxBb4 +(\d+)/ +20 \((\d+)\) Err=00000000", out)
        self.assertEqual([str(i) for i in range(20)], [s for s, _ in sent])
        with open(self.syslog) as f:
            uploads = re.findall(r"Em 231: SetFrameMemoryData \(ptr,(\d+),ptr,0\)", f.read())
        self.assertEqual([str(FRAME)] * 20, uploads)

    def test_encode_writes_an_mpeg2_elementary_stream(self):
        p = self.console()
        p.send("enc_init _enc.bin _rose0.bbd")
        p.expect("]> ")
        p.send("enc_start")
        p.expect("RxEs0        0 ")
        p.send("enc_stop")
        out = p.expect("Target=0 Err=00000000")
        self.finish(p)
        units = re.findall(r"RxEs0 +\d+ Size=([0-9a-f]{8}) Type=\w\w End=(\d)", out)
        self.assertEqual("1", units[-1][1], out)
        probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                "stream=codec_name,width,height,nb_read_frames", "-of", "json",
                                self.path("_enc.bin")], capture_output=True, text=True, check=True)
        stream = json.loads(probe.stdout)["streams"][0]
        self.assertEqual(("mpeg2video", 1920, 1080), (stream["codec_name"], stream["width"], stream["height"]))
        self.assertGreater(int(stream["nb_read_frames"]), 0)

    def test_baseband_loop_edges(self):
        out, status = cr.run([CARDCMD, "bbinout_start"], self.folder)
        self.assertEqual(2, status, out)
        self.assertEqual("", out.split("[INFO]:param=bbinout_start\n", 1)[1])
        out, status = cr.run([CARDCMD, "bbinout_init", "-pix", "2"], self.folder)
        self.assertEqual(18, status, out)
        self.assertIn("Failed: CBbInOut::Init(): [err]=0x00000002\n", out)
        # A resize code recycles every frame without sending it.
        p = self.console()
        p.send("bbinout_init -num 10 -resize 1 -size 0x2000000")
        p.expect("]> ")
        p.send("bbinout_start")
        p.expect("Target=10 Rx(10)=10 Cx=10 Tx(04)=10 Err=00000000")
        p.send("bbinout_stop")
        p.expect("]> ")
        self.finish(p)
        with open(self.syslog) as f:
            self.assertNotIn("SetFrameMemoryData", f.read())

    def test_monitor_capture_is_raised_to_the_mezzanine_size(self):
        out, status = cr.run([CARDCMD, "rsin_init", "-info", "960x540_8", "-pix", "0", "-size", "0x100000"],
                             self.folder)
        self.assertEqual(0, status, out)
        self.assertIn("Resize for mezzanine size=2073600\n", out)

    def test_encode_without_a_file_discards_the_units(self):
        p = self.console()
        p.send("enc_init _enc.bin -esfmt 0")
        p.expect("]> ")
        p.send("enc_start")
        p.expect("RxEs0        0 ")
        p.send("enc_stop")
        p.expect("Target=0 Err=00000000")
        self.finish(p)
        self.assertFalse(os.path.exists(self.path("_enc.bin")))

    def test_canned_runs_capture_and_encode(self):
        # "test rsin" captures frames of the mezzanine size with one ".aud" record each; "test enc"
        # encodes into _enc.bin, which ffprobe reads.
        self.make_test_data()
        out, status = cr.run([CARDCMD, "test", "rsin"], self.folder)
        self.assertEqual(0, status, out)
        self.assertNotIn("Invalid Option", out)
        size = os.path.getsize(self.path("_rs.bin"))
        self.assertGreater(size, 0, out)
        self.assertEqual(0, size % 2073600, size)
        with open(self.path("_rs.bin.aud"), "rb") as f:
            self.assertEqual(size // 2073600, len(records(f.read())))
        out, status = cr.run([CARDCMD, "test", "enc"], self.folder)
        self.assertEqual(0, status, out)
        self.assertNotIn("Invalid Option", out)
        self.assertNotIn("not active", out)
        probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                "stream=codec_name,nb_read_frames", "-of", "json", self.path("_enc.bin")],
                               capture_output=True, text=True, check=True)
        stream = json.loads(probe.stdout)["streams"][0]
        self.assertEqual("mpeg2video", stream["codec_name"])
        self.assertGreater(int(stream["nb_read_frames"]), 0)

    def test_a_canned_run_that_fails_exits_non_zero(self):
        # The decoder is not made by this console: its canned run cannot start.
        out, status = cr.run([CARDCMD, "test", "dec"], self.folder)
        self.assertNotEqual(0, status, out)

    def test_decode_commands_answer_2(self):
        for words in (["dec_init", "a.es", "b.bin"], ["dec_start"], ["dec_stop", "-wait", "100"]):
            with self.subTest(words=words):
                out, status = cr.run([CARDCMD] + words, self.folder)
                self.assertEqual(2, status, out)
                self.assertEqual("", out.split("[INFO]:param=%s\n" % " ".join(words), 1)[1], out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
