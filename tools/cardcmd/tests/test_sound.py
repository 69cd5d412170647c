#!/usr/bin/python3
"""Sound commands on the driver double: audio_out's frames as the card library took them (its
transmit requests in the double's journal carry the samples of every frame, so the entry lengths of
the cadence show), WAV files ffmpeg wrote, wav_conv's output read by ffprobe and Python's wave module
from capture audio records written here, the console's log level and the callbacks' trace lines."""
import json
import os
import re
import struct
import subprocess
import sys
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
AUDIO_TX = 0x2024


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y"] + list(args), check=True)


def aud_record(left, right, metadata=b""):
    """One capture audio record: no metadata packets (or raw bytes as the metadata part), two audio
    blocks of 24-bit samples, each padded to 512 bytes, after a 16-byte descriptor table."""
    length = 3 * len(left)
    descriptors = b""
    for _ in range(2):
        descriptors += bytes([0x11, 0, 0, 0, 0, 0]) + struct.pack("<H", length)
    blocks = b""
    for samples in (left, right):
        data = b"".join(struct.pack("<i", s)[:3] for s in samples)
        blocks += data + bytes(-len(data) % 512)
    audio = descriptors + blocks
    head = struct.pack("<BBHIII", 0, 2, 0, 16 + len(metadata) + len(audio), len(metadata), len(audio))
    return head + metadata + audio


class Sound(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = os.path.join(self.folder.path, "journal.json")

    def tearDown(self):
        self.folder.close()

    def path(self, name):
        return os.path.join(self.folder.path, name)

    def host(self, words, *options, stdin=None):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder, stdin)

    def frame_samples(self):
        """Samples of every audio frame the library was handed (its transmit requests with audio)."""
        out = []
        for board, code, body in cr.journal(self.journal)["commands"]:
            if code == AUDIO_TX:
                words = struct.unpack("<%dI" % (len(body) // 8), bytes.fromhex(body))
                if words[7]:
                    out.append(words[15])
        return out

    def test_silence_follows_the_cadence_of_the_consoles_format(self):
        out, status = self.host(["audio_out"])
        self.assertEqual(0, status, out)
        self.assertIn("ConfigTxMetaAudioMode 0\nStartBasebandTx 0\n", out)
        self.assertIn("SetMetaAudio(dmy) 0\n", out)
        lengths = [3 * n for n in self.frame_samples()]
        # 59.94 Hz: 1602, 1601, 1602, 1601, 1602 samples a frame, five frames a cycle.
        self.assertGreaterEqual(len(lengths), 10, out)
        self.assertEqual([(4806, 4803, 4806, 4803, 4806)[i % 5] for i in range(len(lengths))], lengths)
        # The double's transmit ring fills up: the refused frame is offered again, then the playing ends.
        if "buffer full" in out:
            self.assertRegex(out, r"SetMetaAudio\(dmy\) 83000004 buffer full\n")

    def test_a_wav_plays_and_a_refused_one_gives_silence(self):
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=0.2", "-ac", "2",
               "-c:a", "pcm_s16le", "-bitexact", self.path("ok.wav"))
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=0.2", "-ac", "2",
               self.path("list.wav"))
        out, status = self.host(["audio_out", "-file", self.path("ok.wav")])
        self.assertEqual(0, status)
        self.assertIn("BitsPerSample=16\nDataChunkID=61746164\n", out)
        self.assertIn("SetMetaAudio(WAV) 0\n", out)
        self.assertNotIn("(dmy)", out)
        out, status = self.host(["audio_out", "-file", self.path("list.wav")])
        self.assertEqual(0, status)
        self.assertIn("Cannot find data\n", out)
        self.assertIn("SetMetaAudio(dmy) 0\n", out)
        self.assertNotIn("(WAV)", out)
        out, status = self.host(["audio_out", "help"])
        self.assertEqual("audio_out  {-file}.\n\t-file  audio data file\n", out.split("param=audio_out help\n")[1])
        out, status = self.host(["audio_out"], "--board", "0:k510")
        self.assertIn("Failed: cannot find ZQM\n", out)
        self.assertEqual(0, status)

    def test_wav_conv_writes_16_bit_stereo(self):
        left = [(i * 2654435761) % 0x1000000 - 0x800000 for i in range(800)]
        right = [-s for s in left]
        second = [i * 1000 for i in range(801)]
        with open(self.path("cap.aud"), "wb") as f:
            f.write(aud_record(left, right, metadata=bytes(48)))
            f.write(aud_record(second, second))
        out, status = self.host(["wav_conv", "-file", self.path("cap.aud")])
        self.assertEqual(0, status, out)
        probe = json.loads(subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-of", "json",
                                           self.path("cap.aud.wav")], check=True, capture_output=True).stdout)
        stream = probe["streams"][0]
        self.assertEqual(("pcm_s16le", "48000", 2), (stream["codec_name"], stream["sample_rate"], stream["channels"]))
        with wave.open(self.path("cap.aud.wav")) as w:
            frames = w.readframes(w.getnframes())
        self.assertEqual(4 * (800 + 801), len(frames))
        pairs = struct.unpack("<%dh" % (2 * (800 + 801)), frames)
        # The middle and high bytes of each 24-bit sample, left then right.
        top = lambda s: struct.unpack("<h", struct.pack("<i", s)[1:3])[0]  # noqa: E731
        expected = []
        for a, b in list(zip(left, right)) + list(zip(second, second)):
            expected += [top(a), top(b)]
        self.assertEqual(expected, list(pairs))

    def test_wav_conv_data_size_of_one_record(self):
        with open(self.path("one.aud"), "wb") as f:
            f.write(aud_record([1] * 800, [2] * 800))
        self.host(["wav_conv", "-file", self.path("one.aud")])
        with open(self.path("one.aud.wav"), "rb") as f:
            header = f.read(44)
        self.assertEqual((3200 + 36, 3200), struct.unpack("<I", header[4:8]) + struct.unpack("<I", header[40:44]))

    def test_wav_conv_refusals(self):
        # A record longer than the transfer buffer ends the conversion; the header still tells the truth.
        with open(self.path("big.aud"), "wb") as f:
            f.write(aud_record([5] * 10, [6] * 10))
            f.write(struct.pack("<BBHIII", 0, 2, 0, 16 + 17 * 1024 * 1024, 0, 17 * 1024 * 1024))
        out, status = self.host(["wav_conv", "-file", self.path("big.aud")])
        self.assertEqual(0, status)
        self.assertRegex(out, r"Record 1 of \d+ bytes is longer than the transfer buffer: conversion ends\n")
        with wave.open(self.path("big.aud.wav")) as w:
            self.assertEqual(10, w.getnframes())
        # Blocks placed past the end of their record.
        bad = bytearray(aud_record([1] * 100, [2] * 100))
        bad[16 + 6:16 + 8] = struct.pack("<H", 3000)
        with open(self.path("bad.aud"), "wb") as f:
            f.write(bad)
        out, status = self.host(["wav_conv", "-file", self.path("bad.aud")])
        self.assertIn("Record 0: audio blocks outside the record: conversion ends\n", out)
        for words, text in ((["wav_conv"], "wav_conv  {-file}.\n"), (["wav_conv", "-file"], "wav_conv  {-file}.\n"),
                            (["wav_conv", "-file", self.path("none.aud")], "Cannot open %s or %s.wav\n"
                             % (self.path("none.aud"), self.path("none.aud")))):
            with self.subTest(words=words):
                out, status = self.host(words)
                self.assertEqual(0, status)
                self.assertIn(text, out)

    def test_level_and_the_callbacks_trace(self):
        out, status = self.host(["-s"], stdin="level\nlevel help\nlevel 9\nlevel\nquit\n")
        self.assertEqual(["4", "9", "9"], re.findall(r"Current log level = (\d+)", out))
        self.assertIn("level [log level]\n", out)
        p = cr.Prompt([HOST, "--sync", "0:3", "--"], self.folder)
        p.send("level 7")
        p.expect("Current log level = 7\n")
        p.send("start_fsync")
        p.expect("Func  In: fsyncCallBack")
        p.expect("Func Out: fsyncCallBack")
        p.send("level 4")
        p.expect("Current log level = 4\n")
        p.send("start_fsync")
        p.expect("Stop running Fsync\n")
        p.send("quit")
        p.rest()


if __name__ == "__main__":
    unittest.main(verbosity=2)
