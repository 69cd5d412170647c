"""The file manager's Import page end to end as root, on the harness's USB stick (an ext4 partition on
loop devices) with pictures and a clip made by ffmpeg. The stick is chosen in the device combo box and
the files ticked and imported as the operator taps them. First dup.png goes into the still library
alone. Then a Still import of four pictures: still.png is imported; "big.png(4000x3000)" (ID_2015), the
picture whose 65-character stem is too long (ID_2041) and dup.png, already in the library (ID_1002), are
each answered Skip by the main panel's place, which sees the progress rise once per whole percent and
ID_0006 at the end. The library then holds still.png once (its pictures read with ffprobe, its list
files with xmllint) and dup.png unchanged (sha256). A Movie import of clip.mp4 (H.264/AAC, 3 s) makes a
clip that ffprobe reads, with its own 240 x 135 still of 129600 bytes beside it, and the page previews
that clip's frame. After each run nothing is mounted below the run's media folder."""

import hashlib
import json
import os
import subprocess
import time
import unittest

import numpy

import stickroot
import systemrun as s

# Message ids and close types as they travel.
ID_0003 = 38
ID_0004 = 138
ID_0006 = 73
ID_1002 = 75
ID_2015 = 82
ID_2041 = 85
OK = 1
SKIP = 7
# The file manager tab and its Import and Explorer pages' tabs (window coordinates); the Import page
# itself stands at (20, 121) of the window, and its places below are the page's own.
FILE_MANAGER_TAB = (1108 + 40, 8 + 26)
IMPORT_PAGE_TAB = (293, 94)
EXPLORER_PAGE_TAB = (110, 94)
VIEW = (20, 121)
CATEGORIES = {"Still": (16 + 122, 32 + 24), "Movie": (16 + 122, 32 + 58 + 24)}
COMBO = (838 + 196, 21 + 24)
# The combo box's list opens over the table's header: its first device.
FIRST_DEVICE = (1000, 97)
IMPORT = (610 + 63, 289 + 24)
# The device table: at (750, 82), a 52-pixel header, 64-pixel rows, the check boxes 20 pixels in.
TABLE = (750, 82)
CHECK_BOX_X = TABLE[0] + 20
PREVIEW = (17, 446, 240, 135)
LABEL = (17, 588, 242, 27)
LONG_STEM = ("long_caption_" * 6)[:65]
FRAME = (240, 135)


def on_view(x, y):
    return s.at(VIEW[0] + x, VIEW[1] + y)


def view_region(rect, image):
    x, y, w, h = rect
    left, top = on_view(x, y)
    return image[top:top + h, left:left + w].astype(int)


def row_y(row):
    return TABLE[1] + 52 + 32 + row * 64


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-v", "error", "-y"] + [str(a) for a in args], check=True, timeout=120)


def make_fixtures(folder):
    """The stick's files: pictures and a clip made by ffmpeg."""
    os.makedirs(folder, exist_ok=True)
    files = {}
    for name, size, source in (("still.png", "1920x1080", "testsrc2"), ("big.png", "4000x3000", "testsrc2"),
                               (LONG_STEM + ".png", "640x360", "testsrc2"), ("dup.png", "1280x720", "smptebars")):
        path = os.path.join(folder, name)
        ffmpeg("-f", "lavfi", "-i", "%s=size=%s" % (source, size), "-frames:v", "1", path)
        files[name] = path
    clip = os.path.join(folder, "clip.mp4")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30000/1001", "-f", "lavfi", "-i",
           "sine=frequency=440:sample_rate=48000", "-t", "3", "-c:v", "libx264", "-preset", "ultrafast",
           "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", clip)
    files["clip.mp4"] = clip
    return files


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def folder_digest(folder):
    return {name: sha256(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}


def probe(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "stream=codec_type,codec_name,width,height:format=duration", "-of", "json", path],
                         capture_output=True, text=True, timeout=s.GUARD)
    return run.returncode, run.stderr.strip(), json.loads(run.stdout or "{}")


def xmllint_ok(path):
    return subprocess.run(["xmllint", "--noout", path], capture_output=True, timeout=s.GUARD).returncode == 0


def pixels(path):
    """A picture's pixels as ffmpeg decodes them (RGBA)."""
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                           "rgba", "-"], capture_output=True, check=True, timeout=s.GUARD).stdout


def frame_of(path, seconds):
    """A frame of a clip (or a picture) scaled to 240 x 135 by ffmpeg, as RGB ints."""
    seek = [] if seconds is None else ["-ss", str(seconds)]
    run = subprocess.run(["ffmpeg", "-v", "error"] + seek + ["-i", path, "-frames:v", "1", "-vf",
                         "scale=%d:%d:flags=area" % FRAME, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True, check=True, timeout=s.GUARD)
    return numpy.frombuffer(run.stdout, numpy.uint8).reshape(FRAME[1], FRAME[0], 3).astype(int)


class Page:
    """The Import page as the operator uses it, with the checks of what each tap did."""

    def __init__(self, case, run):
        self.case, self.run, self.main = case, run, run.main

    def logged(self, text):
        return sum(text in line for line in self.run.operations())

    def tap_logged(self, point, line, what):
        seen = self.logged(line)
        s.tap(point)
        s.wait_until(lambda: self.logged(line) > seen, what)

    def enter(self):
        if ID_0003 in self.main.posted():
            self.main.close(ID_0003, OK)  # left open by an earlier case
        self.tap_logged(s.at(*FILE_MANAGER_TAB), "Enter SubPanel File Manager window.", "the file manager tab")
        self.tap_logged(s.at(*IMPORT_PAGE_TAB), "[FileManager] 200: Tap Import Button", "the Import page")

    def unmounts(self):
        return len(self.back_end("RemoteDevice 101: unmount Leave"))

    def read_stick(self, point, line, what):
        """A tap that makes the page read the stick (mount, read, unmount): its log line, the unmount that
        ends the access, and the table drawn."""
        seen = self.unmounts()
        self.tap_logged(point, line, what)
        try:
            s.wait_until(lambda: self.unmounts() > seen, what + ": the unmount that ends the access")
        except AssertionError as e:
            raise AssertionError("%s; log %s; posted %s; back-end %s" % (
                e, self.run.operations()[-8:], self.main.posted()[-6:], self.back_end("ount")[-12:]))
        s.settled((VIEW[0] - s.PAGE[0] + TABLE[0], VIEW[1] - s.PAGE[1] + TABLE[1], 478, 464), what)

    def category(self, name):
        self.read_stick(on_view(*CATEGORIES[name]), "Tap %s Button" % ("Title" if name == "Still" else name),
                        "the %s category" % name)

    def choose_stick(self):
        header = lambda: view_region((FIRST_DEVICE[0] - 100, FIRST_DEVICE[1] - 10, 200, 20), s.grab())
        closed = header()
        s.tap(on_view(*COMBO))
        s.wait_until(lambda: abs(header() - closed).sum() > 20000, "the device list")
        s.grab("import_device_list")
        self.read_stick(on_view(*FIRST_DEVICE), "Select Device " + stickroot.NAME[4:] + "-part1", "the stick chosen")

    def back_end(self, fragment):
        with open(self.run.ucs.log_path, errors="replace") as f:
            return [line.rstrip() for line in f if fragment in line]

    def unmounted(self):
        """Nothing mounted below the run's media folder (findmnt)."""
        self.case.assertEqual(stickroot.mounts_below(os.path.join(self.run.root, "media")), [],
                              "log %s; back-end %s" % (self.run.operations()[-10:], self.back_end("ount")[-14:]))

    def tick(self, row, name):
        """Taps a row's check box; the row is the file the case expects."""
        self.tap_logged(on_view(CHECK_BOX_X, row_y(row)), "Select Device File ", "the tick of row %d" % row)
        last = [line for line in self.run.operations() if "Select Device File " in line][-1]
        self.case.assertEqual(last.split("Select Device File ", 1)[1], name, "row %d" % row)
        # After a file tap the table ignores presses for 100 ms (while the preview is drawn): the next tap
        # comes after that window, as an operator's does.
        time.sleep(0.3)

    def import_ticked(self, held=None):
        """Taps Import and waits until ID_0006 has been posted and closed; the main panel's place's notices
        of the run, in order. held: a process kept stopped for a second from just before the tap (a busy
        service)."""
        with self.main.cond:
            start = len(self.main.journal)
        if held:
            with s.held(held):
                s.tap(on_view(*IMPORT))
                time.sleep(1)  # the length of the hold, not a wait for an event
        else:
            s.tap(on_view(*IMPORT))

        def notices():
            with self.main.cond:
                return [(n, v) for _, n, v in self.main.journal[start:]]

        s.wait_until(lambda: (ID_0006, OK) in closed(notices()), "ID_0006 posted and closed", guard=120)
        return notices()


def posted(notices):
    return [(v[5], s.w.text(v[4])) for n, v in notices if n == "postMessageNotify"]


def closed(notices):
    return [(v[2], v[1]) for n, v in notices if n == "closeMessageNotify"]


def library(run, kind):
    return os.path.join(run.root, "orvanta/defaultuser/data", kind)


def titles(run):
    folder = library(run, "TitleImages")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def steps(case, run, stick=None):
    case.assertIsNotNone(stick, "the import case runs on the harness's stick")
    main = run.main
    fixtures = make_fixtures(os.path.join(run.ucs.tmp.name, "import-fixtures"))
    case.assertEqual(len(LONG_STEM), 65)
    stick.put(fixtures)
    # Distinct days, so that the table's newest-first order is known: still.png, big.png, the long name,
    # dup.png, then the folder lost+found (the table puts folders after files); clip.mp4 alone among the
    # movies.
    with stick.mounted(writable=True) as point:
        now = time.time()
        for age, name in enumerate(["still.png", "big.png", LONG_STEM + ".png", "dup.png"], 1):
            os.utime(os.path.join(point, name), (now - age * 86400, now - age * 86400))
        os.utime(os.path.join(point, "clip.mp4"), (now - 86400, now - 86400))
    library_before = titles(run)
    saved = {k: main.choices.get(k) for k in (ID_0003, ID_0006, ID_1002, ID_2015, ID_2041)}
    main.choices.update({ID_0003: OK, ID_0006: OK, ID_1002: SKIP, ID_2015: SKIP, ID_2041: SKIP})
    page = Page(case, run)
    try:
        page.enter()
        page.choose_stick()
        s.grab("import_stick_listed")

        # dup.png into the library alone, as the system holds it before the run that meets it again.
        page.tick(3, "dup.png")
        notices = page.import_ticked()
        case.assertEqual(posted(notices), [(ID_0004, "0"), (ID_0004, "101"), (ID_0006, "")])
        page.unmounted()
        case.assertEqual(sorted(set(titles(run)) - set(library_before)), ["dup"])
        dup = os.path.join(library(run, "TitleImages"), "dup")
        dup_before = folder_digest(dup)

        # The four pictures ticked in this order, which is the order the run takes them in.
        for row, name in ((0, "still.png"), (1, "big.png"), (2, LONG_STEM + ".png"), (3, "dup.png")):
            page.tick(row, name)
        image = s.grab("import_four_ticked")
        # The preview shows the picture ticked last (dup.png, 16:9): the whole frame reduced.
        shown = view_region(PREVIEW, image)
        expected = frame_of(fixtures["dup.png"], None)
        case.assertLess(float(abs(shown - expected).mean()), 25, "the preview of dup.png")
        notices = page.import_ticked()
        s.grab("import_stills_done")
        case.assertEqual(posted(notices), [(ID_0004, "0"), (ID_0004, "25"), (ID_2015, "big.png(4000x3000)"),
                                           (ID_0004, "50"), (ID_2041, LONG_STEM + ".png"), (ID_0004, "75"),
                                           (ID_1002, "dup.png"), (ID_0004, "101"), (ID_0006, "")])
        case.assertEqual(closed(notices), [(ID_2015, SKIP), (ID_2041, SKIP), (ID_1002, SKIP), (ID_0006, OK)])
        page.unmounted()
        case.assertEqual(sorted(set(titles(run)) - set(library_before)), ["dup", "still"])
        case.assertEqual(folder_digest(dup), dup_before, "dup.png's title unchanged")
        still = os.path.join(library(run, "TitleImages"), "still")
        # The kept original is the picture decoded and written again: the same pixels.
        case.assertEqual(pixels(os.path.join(still, "Original.png")), pixels(fixtures["still.png"]))
        for picture, size in (("Hardware.png", (1920, 1080)), ("GPURender.png", (960, 540)),
                              ("Thumbnail.png", (240, 135)), ("ThumbnailA.png", (240, 135))):
            rc, err, info = probe(os.path.join(still, picture))
            case.assertEqual((rc, err), (0, ""), picture)
            case.assertEqual((info["streams"][0]["width"], info["streams"][0]["height"]), size, picture)
        for listed in ("DataTitle.xml", "DataTitleB.xml"):
            case.assertTrue(xmllint_ok(os.path.join(still, listed)), listed)
        case.assertEqual(s.xpath(os.path.join(still, "DataTitle.xml"), "string(//property/@name)"), "still")
        case.assertEqual(s.xpath(os.path.join(still, "DataTitleB.xml"), "string(//DataTitle/mName)"), "still")

        # The Movie category lists the stick's clip; the switch drops the ticks and hides the preview.
        page.category("Movie")
        hidden = view_region(PREVIEW, s.grab("import_movies_listed"))
        case.assertLess(float(hidden.std()), 3, "the preview hidden after the switch")
        page.tick(0, "clip.mp4")
        # The media service is busy as the import starts (held for a second): the job waits for its
        # answers, and the clip is made.
        notices = page.import_ticked(held=run.media_proc)
        case.assertEqual([p for p in posted(notices) if p[0] != ID_0004], [(ID_0006, "")])
        case.assertEqual(posted(notices)[-2], (ID_0004, "101"))
        page.unmounted()
        movies = library(run, "Movies")
        clip = os.path.join(movies, "clip.j4m")
        rc, err, info = probe(clip)
        case.assertEqual((rc, err), (0, ""), "ffprobe reads the imported clip")
        kinds = {st["codec_type"]: st for st in info["streams"]}
        case.assertEqual(sorted(kinds), ["audio", "video"])
        case.assertEqual((kinds["video"]["width"], kinds["video"]["height"]), (1920, 1080))
        case.assertAlmostEqual(float(info["format"]["duration"]), 3.0, delta=0.5)
        still_file = os.path.join(movies, "clip.rgb")
        case.assertEqual(os.path.getsize(still_file), FRAME[0] * FRAME[1] * 4)
        with open(still_file, "rb") as f:
            words = numpy.frombuffer(f.read(), numpy.uint8).reshape(FRAME[1], FRAME[0], 4).astype(int)
        # Bytes blue, green, red, unused: the clip's own picture (testsrc2's bars), as ffmpeg decodes it.
        rgb = words[:, :, 2::-1]
        case.assertLess(min(float(abs(rgb - frame_of(fixtures["clip.mp4"], t)).mean()) for t in (0, 2.9)), 25)
        # The page previews the clip it listed again after the run: the media service's frame, not black.
        shown = s.wait_until(lambda: (lambda r: r if r.std() > 20 else None)(view_region(PREVIEW, s.grab())),
                             "the clip's preview")
        case.assertLess(float(abs(shown - rgb).mean()), 25, "the preview shows the clip's frame")
        label = view_region(LABEL, s.grab("import_movie_done"))
        case.assertGreater(int((label.min(axis=2) > 180).sum()), 50, "the preview's resolution is written")

        # Back as the next case expects the tab: the Still category, the Explorer page.
        page.category("Still")
        page.unmounted()
        page.tap_logged(s.at(*EXPLORER_PAGE_TAB), "[FileManager] 200: Tap Explorer Button", "the Explorer page")
        case.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")
        case.assertFalse(s.keyboard_shown())
    finally:
        for k, v in saved.items():
            if v is None:
                main.choices.pop(k, None)
            else:
                main.choices[k] = v


def setUpModule():
    stickroot.enter()


class Import(unittest.TestCase):
    def setUp(self):
        self.run, self.stick = s.start_with_stick(self)

    def test_stills_and_a_movie_imported_from_the_stick(self):
        steps(self, self.run, self.stick)


if __name__ == "__main__":
    unittest.main()
