"""Every programme picture on air is one whole frame of the clip, and no picture shows an older frame than
the one before it, on the system as ./run.sh starts it (runsh.py), quiet and beside a CPU load:

- a clip of SECONDS made by ffmpeg from numpy's frames (1920 x 1080 at 29.97), each frame carrying its
  number in four horizontal bands (each a row of CELLS black and white cells: marks, the number's bits and
  a check), imported and played by the media player as MediaPlayerRun.AClipPlaysToAir plays its clip, the
  media player on PGM and on NEXT, then taken with the factory Mix again and again while it plays;
- every programme picture the renderer makes is read from the record it writes for the test
  (GPURENDER_TEST_PGM_RECORD, here a pipe read as the pictures come), three rows of each band: at least
  PICTURES pictures on a quiet machine, then as many beside LOAD busy processes. Each picture must read
  as one frame in all twelve rows (none torn: bands of two frames), and never as a frame before the one
  the picture before showed (no step back); pictures that repeat a frame or leave frames out are
  reported (the renderer, the card's syncs and the player each keep a pace of their own).

The reading is checked first on ffmpeg's own decode of the clip: every frame reads as its number.
MAINPANEL_SCREENS keeps the grabs, the programs' output and the first torn pictures and steps back."""

import fcntl
import os
import select
import struct
import subprocess
import sys
import threading
import time
import unittest

import numpy as np

from test_mainpanel_system import save_screen, wait_until
from test_mediaplayer_run import GUARD, RATE, TAKE, PlayerOnAir, on_sub_page, PLAY, tap

SECONDS = 120
PICTURES = 1000
LOAD = 16
# The clip's code: BANDS bands of CELLS cells; cells 0, 17, 18, 19 are marks (white, black, white, black),
# cells 1-12 the number's bits from the lowest, cells 13-16 a check (the number's three 4-bit parts XOR'd).
BANDS, CELLS, BITS = 4, 20, 12
MARKS = {0: 1, 17: 0, 18: 1, 19: 0}
ROWS = (0.25, 0.5, 0.75)  # the rows read in each band, as parts of its height
# The renderer's record: "TAKE", state (0 no take, 1 start, 2 in the take, 3 end), step, steps, type (1 mix),
# width, height (little-endian 32-bit words), then RGBA rows from the bottom up.
HEAD = struct.Struct("<4s6I")
NO_TAKE, TAKE_END, MIX = 0, 3, 1


def check(n):
    return (n ^ (n >> 4) ^ (n >> 8)) & 15


def code(n):
    """Frame n's row of cells, 1 white and 0 black."""
    cells = np.zeros(CELLS, np.uint8)
    for c, v in MARKS.items():
        cells[c] = v
    for i in range(BITS):
        cells[1 + i] = (n >> i) & 1
    for i in range(4):
        cells[1 + BITS + i] = (check(n) >> i) & 1
    return cells


def read_row(row):
    """The number a row of the picture (RGB) codes, or None: a cell neither clearly black nor white, a
    wrong mark or check."""
    luma = row.astype(np.float64).mean(axis=1)
    w = len(luma)
    cells = np.array([luma[int((c + 0.3) * w / CELLS):int((c + 0.7) * w / CELLS)].mean() for c in range(CELLS)])
    if ((cells > 60) & (cells < 195)).any():
        return None
    bits = (cells > 128).astype(int)
    if any(bits[c] != v for c, v in MARKS.items()):
        return None
    n = sum(int(bits[1 + i]) << i for i in range(BITS))
    got = sum(int(bits[1 + BITS + i]) << i for i in range(4))
    return n if got == check(n) else None


def readings(picture):
    """The numbers of the picture's twelve rows (three in each band, from the top)."""
    h = picture.shape[0]
    return [read_row(picture[int((b + f) * h / BANDS)]) for b in range(BANDS) for f in ROWS]


def judged(read):
    """A picture's readings as ("whole", n), ("torn", None) or ("other", None) when no row reads (not the
    clip: before it plays)."""
    numbers = [n for n in read if n is not None]
    if not numbers:
        return "other", None
    if len(numbers) == len(read) and len(set(numbers)) == 1:
        return "whole", numbers[0]
    return "torn", None


class PgmRecord:
    """The renderer's programme picture of every pass, read from a pipe (a first-in first-out file) as the
    renderer writes it: each record's time, take state and type, and its twelve readings; the first torn
    pictures kept. The reader holds the pipe's write end too, so the renderer's open never waits for it
    and it sees no end while no renderer writes."""

    def __init__(self, path):
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDWR)
        # One picture fits: the renderer is held up only when the reader falls a picture behind.
        fcntl.fcntl(self.fd, fcntl.F_SETPIPE_SZ, 1 << 20)
        self.cond = threading.Condition()
        self.records = []
        self.kept = {}
        self.stopping = False
        self.error = None
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _read(self, size):
        data = bytearray()
        while len(data) < size:
            if self.stopping:
                return None
            if not select.select([self.fd], [], [], 0.5)[0]:
                continue
            data += os.read(self.fd, size - len(data))
        return bytes(data)

    def _run(self):
        try:
            while True:
                head = self._read(HEAD.size)
                if head is None:
                    return
                magic, state, _, _, kind, w, h = HEAD.unpack(head)
                if magic != b"TAKE" or not 0 < w * h <= 1920 * 1080:
                    raise AssertionError("no record at picture %d: %r" % (len(self.records), head))
                data = self._read(w * h * 4)
                if data is None:
                    return
                picture = np.frombuffer(data, np.uint8).reshape(h, w, 4)[::-1, :, :3]
                read = readings(picture)
                with self.cond:
                    i = len(self.records)
                    self.records.append((time.monotonic(), state, kind, read))
                    if judged(read)[0] == "torn" and len(self.kept) < 4:
                        self.kept[i] = picture.copy()
                    self.cond.notify_all()
        except BaseException as e:  # noqa: BLE001 - told to the case
            with self.cond:
                self.error = e
                self.cond.notify_all()

    def count(self):
        with self.cond:
            if self.error:
                raise AssertionError("the record's reader: %r" % self.error)
            return len(self.records)

    def since(self, start):
        with self.cond:
            return list(self.records[start:])

    def close(self):
        self.stopping = True
        self.thread.join(GUARD)
        os.close(self.fd)


def busy(seconds):
    """A busy process, bounded: it ends by itself after seconds."""
    return subprocess.Popen([sys.executable, "-c", "import time\nend = time.monotonic() + %d\n"
                             "while time.monotonic() < end:\n    pass\n" % seconds])


def summary(records):
    """The pictures of a stretch judged: counts, the frames in order, and where a picture was torn or
    stepped back."""
    s = {"pictures": 0, "whole": 0, "torn": 0, "other": 0, "back": 0, "repeats": 0, "left out": 0, "takes": 0,
         "mix": 0, "first back": None, "first torn": None}
    last = None
    for i, (_, state, kind, read) in enumerate(records):
        s["pictures"] += 1
        verdict, n = judged(read)
        s[verdict] += 1
        s["takes"] += state == TAKE_END
        s["mix"] += state != NO_TAKE and kind == MIX
        if verdict == "torn" and s["first torn"] is None:
            s["first torn"] = (i, read)
        if verdict != "whole":
            continue
        if last is not None:
            if n < last:
                s["back"] += 1
                s["first back"] = s["first back"] or (i, last, n)
            elif n == last:
                s["repeats"] += 1
            else:
                s["left out"] += n - last - 1
        last = n
    return s


class EveryPictureWholeAndInOrder(PlayerOnAir, unittest.TestCase):
    clip_name = "Numbers"
    seconds = SECONDS
    prefix = "order_"

    @classmethod
    def make_clip(cls):
        """The numbered frames, made as 4 x 20 grey pictures and scaled up cell by cell by ffmpeg, with a
        tone; then ffmpeg's own decode of the clip read back: every frame reads as its number."""
        count = int(cls.seconds * RATE)
        frames = np.repeat(np.array([code(n) for n in range(count)])[:, None, :], BANDS, axis=1) * 255
        subprocess.run(["ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "gray", "-s", "%dx%d" % (CELLS, BANDS),
                        "-r", "30000/1001", "-i", "-", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                        "-t", str(cls.seconds), "-vf", "scale=1920:1080:flags=neighbor", "-c:v", "libx264",
                        "-preset", "ultrafast", "-crf", "12", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2",
                        cls.clip], input=frames.astype(np.uint8).tobytes(), check=True, timeout=GUARD)
        size = (160, 36)
        decode = subprocess.Popen(["ffmpeg", "-v", "error", "-i", cls.clip, "-vf", "scale=%d:%d:flags=area" % size,
                                   "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], stdout=subprocess.PIPE)
        try:
            n = 0
            while True:
                data = decode.stdout.read(size[0] * size[1] * 3)
                if len(data) < size[0] * size[1] * 3:
                    break
                read = readings(np.frombuffer(data, np.uint8).reshape(size[1], size[0], 3))
                if read != [n] * len(read):
                    raise AssertionError("the clip's frame %d reads as %s" % (n, read))
                n += 1
        finally:
            decode.stdout.close()
            decode.wait(GUARD)
        if n != count:
            raise AssertionError("the clip holds %d frames, not %d" % (n, count))

    @classmethod
    def start_environment(cls):
        cls.record = PgmRecord(os.path.join(cls.folder, "pgm.rec"))
        return {"GPURENDER_TEST_PGM_RECORD": os.path.join(cls.folder, "pgm.rec")}

    @classmethod
    def tearDownClass(cls):
        try:
            super().tearDownClass()
        finally:
            if getattr(cls, "record", None):
                cls.record.close()

    def stretch(self, what, begin):
        """At least PICTURES programme pictures from record begin on, with TAKE tapped again whenever the
        take before has ended (the media player on both PGM and NEXT: each Mix is of the clip with
        itself); the records."""
        record = self.record
        end = time.monotonic() + 4 * PICTURES / RATE + GUARD
        tapped = None
        while record.count() - begin < PICTURES:
            if time.monotonic() > end:
                self.fail("%s: %d programme pictures in %.0f s" % (what, record.count() - begin,
                                                                    4 * PICTURES / RATE + GUARD))
            recent = record.since(max(begin, record.count() - 3))
            if tapped is None or any(state == TAKE_END for t, state, _, _ in recent if t > tapped) or \
                    time.monotonic() - tapped > 5:
                tap(*TAKE)
                tapped = time.monotonic()
            time.sleep(0.2)
        return record.since(begin)

    def keep(self, s, what):
        """The first torn picture and the pictures around the first step back, for a developer."""
        with self.record.cond:
            kept = dict(self.record.kept)
        for i, picture in kept.items():
            save_screen(picture.astype(np.float64), self.prefix + "torn_%d.png" % i)
        if s["first back"]:
            print("%s: the first step back at picture %d: frame %d, then %d" % ((what,) + s["first back"]),
                  file=sys.stderr)
        if s["first torn"]:
            print("%s: the first torn picture %d reads %s" % ((what,) + s["first torn"]), file=sys.stderr)

    def test_every_programme_picture_whole_and_in_order(self):
        self.import_clip()
        self.add_media_player()
        self.on_pgm_and_next()
        self.open_tab()
        self.choose_in_dialog()
        self.wait_play_enabled()
        tap(*on_sub_page(*PLAY))
        record = self.record
        seen = {}

        def playing():
            recent = record.since(max(0, record.count() - 5))
            seen["last"] = [judged(r) for _, _, _, r in recent]
            return any(v == "whole" for v, _ in seen["last"])

        wait_until(playing, "the clip's frames on the programme pictures", guard=60,
                   seen=lambda: "the last pictures judged %s" % seen.get("last"))
        begin = record.count()
        quiet = self.stretch("quiet", begin)
        loaded_at = record.count()
        load = [busy(int(4 * PICTURES / RATE + 2 * GUARD)) for _ in range(LOAD)]
        try:
            loaded = self.stretch("beside %d busy processes" % LOAD, loaded_at)
        finally:
            for p in load:
                p.kill()
                p.wait(GUARD)
        faults = []
        for what, records in (("quiet", quiet), ("beside %d busy processes" % LOAD, loaded)):
            s = summary(records)
            seconds = records[-1][0] - records[0][0]
            print("%s: %d programme pictures in %.1f s (%d takes, %d pictures of a Mix): %d whole, %d torn, %d not "
                  "the clip; %d steps back, %d repeats, %d frames left out" %
                  (what, s["pictures"], seconds, s["takes"], s["mix"], s["whole"], s["torn"], s["other"], s["back"],
                   s["repeats"], s["left out"]), file=sys.stderr)
            self.keep(s, what)
            if s["torn"] or s["back"]:
                faults.append("%s: %d torn, %d steps back in %d pictures" % (what, s["torn"], s["back"],
                                                                             s["pictures"]))
            # The clip on air throughout, taken with Mix again and again (a loaded machine makes fewer
            # takes in the same pictures: each take waits on the panels).
            self.assertGreaterEqual(s["whole"] + s["torn"], PICTURES * 0.98, (what, s))
            self.assertGreaterEqual(s["takes"], 5, (what, s))
            self.assertGreater(s["mix"], 5 * 20, (what, s))
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
