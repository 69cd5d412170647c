"""The soak's reading of sound and picture marks, on clips made here with a mark's sound a known number
of frames after its picture (ffmpeg's H.264 and AAC in MP4): each reads as that many frames, to the
sound's resolution, as the soak's bound takes it."""

import os
import subprocess
import sys
import tempfile
import unittest

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import soak  # noqa: E402

W, H, FRAMES, FLASH = 320, 180, 60, 10
SAMPLES_PER_FRAME = 48000 * 1001 / 30000.0


def clip(folder, frames_late):
    """A clip whose picture flashes at frame FLASH and whose sound burst starts frames_late frames after it,
    at the sample nearest that instant."""
    video, audio, out = (os.path.join(folder, n) for n in ("v.yuv", "a.pcm", "m%d.mp4" % frames_late))
    with open(video, "wb") as f:
        for n in range(FRAMES):
            f.write(bytes([235 if n == FLASH else 16]) * (W * H) + bytes([128]) * (W * H // 2))
    count = int(FRAMES * SAMPLES_PER_FRAME)
    start = int(round((FLASH + frames_late) * SAMPLES_PER_FRAME))
    sound = numpy.zeros(count)
    sound[start:start + soak.BURST] = soak.tone_samples(soak.BURST)
    numpy.repeat(sound.astype("<i2"), 2).tofile(audio)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "%dx%d" % (W, H),
                    "-r", "30000/1001", "-i", video, "-f", "s16le", "-ar", "48000", "-ac", "2", "-i", audio,
                    "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "192k", out],
                   check=True, timeout=300)
    return out


class Marks(unittest.TestCase):
    def test_a_mark_reads_as_the_frames_between_its_sound_and_its_picture(self):
        with tempfile.TemporaryDirectory() as folder:
            for frames_late in (0, 1):
                with self.subTest(frames_late=frames_late):
                    marks = soak.mark_offsets(clip(folder, frames_late))
                    self.assertEqual(len(marks), 1, marks)
                    self.assertLessEqual(abs(marks[0] - frames_late * soak.FRAME_MS), soak.SAMPLE_MS, marks)


if __name__ == "__main__":
    unittest.main(verbosity=2)
