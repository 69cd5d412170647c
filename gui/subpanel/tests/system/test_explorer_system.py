"""The file manager's explorer end to end on clips recorded through the recording tab: a clip renamed
through the list's editor on the soft keyboard ("/" and ".." refused on the way) is renamed on the disk,
its description file read by xmllint in the renamed folder, and listed by its new name; a clip checked
and deleted after the main panel's place answers Yes on 1001 is gone from the disk and from the list;
and while a recording runs its row can be neither checked nor deleted, so the recording ends and
ffprobe reads the whole clip. Two clips recorded while the media service is held each get their own
thumbnail once it goes on (ffprobe reads both)."""

import glob
import json
import os
import re
import shutil
import subprocess
import time
import unittest

import systemrun as s
from systemrun import keyboard_shown

# The recording page's places (page coordinates).
REC = (1078 + 80, 629 + 24)
TIME_DISPLAY = (716, 451, 270, 68)
# The file manager tab button, the explorer's Recording category, the list's first row (its check box,
# name and date) and the Delete button, in window coordinates.
FILE_MANAGER_TAB = (1108 + 40, 8 + 26)
# The file manager page's own first tab (Explorer), in window coordinates.
EXPLORER_TAB = (8 + 10 + 70, 58 + 10 + 24)
RECORDING_CATEGORY = (158, 351)
ROW_Y = 230
ROW_PITCH = 64
CHECK_BOX_X = 310
NAME_X = 400
DATE_X = 980
DELETE = (1160, 705)
DELETE_FACE = (1080 - 8, 681 - 58, 160, 48)  # page coordinates
# Close types and message ids as they travel.
YES = 2
STOP_CONFIRMATION = 130
ID_0018 = 40
ID_1001 = 41
ID_1009 = 42
LIMIT_CHARACTERS = 4001


def row_region(row, image=None):
    """A list row without its frame, as ints (the page's coordinates are the window's less PAGE)."""
    return s.region((290 - s.PAGE[0], ROW_Y - 28 + row * ROW_PITCH - s.PAGE[1], 950, 56), image)


def xmllint_ok(path):
    return subprocess.run(["xmllint", "--noout", path], capture_output=True, timeout=s.GUARD).returncode == 0


class ExplorerSteps(s.Steps):
    def __init__(self, case, run, stick=None):
        super().__init__(case, run, stick)
        self.idle = None

    def mxf(self, *parts):
        return os.path.join(self.run.root, "orvanta/defaultuser/data/MXF", *parts)

    def clips(self):
        return sorted(os.path.basename(p) for p in glob.glob(self.mxf("*")) if os.path.isdir(p))

    def logged(self, text):
        return any(text in line for line in self.run.operations())

    def limit_codes(self):
        path = self.run.keyboard_journal
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            lines = [json.loads(line) for line in f if line.strip()]
        return [line["args"][2] for line in lines if line["op"] == "showLimitInfo"]

    def enter_recording_tab(self):
        if self.idle is None:
            before = s.region(TIME_DISPLAY)
            s.tap_tab("Recording")
            s.wait_until(lambda: abs(s.region(TIME_DISPLAY) - before).sum() > 1000, "the recording tab")
            self.idle = s.settled(TIME_DISPLAY, "the idle time display")
        else:
            s.tap_tab("Recording")
            s.wait_until(lambda: self.logged_count("Enter SubPanel Recording window.") > self.entered, "the recording tab")
        self.entered = self.logged_count("Enter SubPanel Recording window.")

    def logged_count(self, text):
        return sum(text in line for line in self.run.operations())

    def start_recording(self):
        self.enter_recording_tab()
        starts = self.count("recStartNotify")
        s.tap(s.on_page(*REC))
        s.wait_until(lambda: self.count("recStartNotify") > starts, "the start of a recording")
        self.assertEqual(self.last("recStartNotify"), [0])
        # The time display runs (the recorder writes).
        s.wait_until(lambda: abs(s.region(TIME_DISPLAY) - self.idle).sum() > 1000, "the running time display")
        return time.monotonic()

    def stop_recording(self):
        main = self.run.main
        stops = self.count("recStopNotify")
        tapped = time.monotonic()
        s.tap(s.on_page(*REC))
        s.wait_until(lambda: self.count("recStopNotify") > stops, "the end of a recording")
        self.assertEqual(self.last("recStopNotify"), [8])
        s.wait_until(lambda: (s.region(TIME_DISPLAY) == self.idle).all(), "--:--:-- again")
        return tapped

    def last(self, name):
        with self.run.main.cond:
            return [v for _, n, v in self.run.main.journal if n == name][-1]

    def count(self, name):
        with self.run.main.cond:
            return sum(1 for _, n, _ in self.run.main.journal if n == name)

    def open_recording_list(self):
        entered = self.logged_count("Enter SubPanel File Manager window.")
        s.tap(s.at(*FILE_MANAGER_TAB))
        s.wait_until(lambda: self.logged_count("Enter SubPanel File Manager window.") > entered, "the file manager tab")
        # The file manager comes back with the view it was left on (the import or export view of an earlier
        # case): the explorer's own tab first (a tap on the current tab does nothing).
        s.tap(s.at(*EXPLORER_TAB))
        s.settled((0, 0, 1264, 702), "the explorer")
        s.tap(s.at(*RECORDING_CATEGORY))

    def select_by_date(self, stem):
        """Taps the first row's date (a selection, never a rename) and waits for its log line."""
        line = "Select File %s.mxf" % stem
        seen = self.logged_count(line)
        s.tap(s.at(DATE_X, ROW_Y))
        s.wait_until(lambda: self.logged_count(line) > seen, "the selection of " + stem)

    def first_row_shown(self):
        image = s.grab()
        return abs(row_region(0, image) - row_region(1, image)).sum() > 10000

    def first_row_empty(self):
        image = s.grab()
        return (row_region(0, image) == row_region(1, image)).all()

    def first_row_is(self, names):
        """The first row's date tapped until its selection line names one of the clips (the list sorts
        the newest first, and shows a change once the back-end's list after it has come)."""
        for _ in range(20):
            seen = [self.logged_count("Select File %s.mxf" % n) for n in names]
            s.tap(s.at(DATE_X, ROW_Y))
            try:
                s.wait_until(lambda: [self.logged_count("Select File %s.mxf" % n) for n in names] != seen,
                             "a selection", guard=2)
                return
            except AssertionError:
                continue
        raise AssertionError("the first row shows none of %s" % names)

    def wait_thumbnail(self, clip):
        """Returns once the clip's folder holds its thumbnail.bmp as a BMP file (the discoverer writes a raw
        pixel block there first, which the back-end then makes a picture of); else fails with what the
        folder held."""
        path = self.mxf(clip, "thumbnail.bmp")

        def head():
            try:
                with open(path, "rb") as f:
                    return f.read(2)
            except FileNotFoundError:
                return None

        try:
            s.wait_until(lambda: head() == b"BM", "the BMP thumbnail %s" % path)
        except AssertionError as e:
            held = sorted(os.listdir(self.mxf(clip))) if os.path.isdir(self.mxf(clip)) else "no folder"
            raise AssertionError("%s; the clip's folder holds %s, the thumbnail begins %r; %s"
                                 % (e, held, head(), self.thumbnail_lines())) from None

    def thumbnail_lines(self):
        """Where a thumbnail's way ended: the recording service's notices of it, the back-end's lines of
        its recording controller and the media service's lines of its discoverer."""
        with open(self.run.ucs.log_path, errors="replace") as f:
            backend = [line.rstrip() for line in f if re.search(r"RecordingController|[Tt]humbnail", line)]
        media = getattr(self.run, "media", None)
        media = [line for line in media.drain() if re.search(r"Discoverer|getImage|makeImage", line)] if media else []
        recsvc = [line for line in self.run.recsvc.drain() if re.search(r"[Tt]humbnail", line)]
        return "the recording service's lines: %s; the back-end's: %s; the media service's: %s" % (
            recsvc[-10:], backend[-20:], media[-20:])

    def rename_and_delete(self):
        run, main = self.run, self.run.main
        # Clips an earlier case of the run made stay as they are; this case's clip is the newest.
        earlier = self.clips()
        self.start_recording()
        time.sleep(3)  # the length of the clip, not a wait for an event
        self.stop_recording()
        made = [c for c in self.clips() if c not in earlier]
        self.assertEqual(len(made), 1, self.clips())
        clip = made[0]
        if not earlier:
            self.assertEqual(clip, "CLIP")
        # The back-end has the media service make the clip's thumbnail once 30 frames are recorded; on a
        # loaded machine it lands after the stop (it then goes to the clip's folder as named by then): the
        # renamed folder's files are checked below, the thumbnail among them.
        self.wait_thumbnail(clip)

        # Rename: the row selected, then its name tapped opens the editor with the soft keyboard (the two
        # taps far apart, so that they are no double click).
        self.open_recording_list()
        s.wait_until(self.first_row_shown, "the clip's row")
        s.grab("explorer_recordings")
        s.tap(s.at(DATE_X, ROW_Y))
        s.wait_until(lambda: self.logged("Select File %s.mxf" % clip), "the clip's selection")
        s.tap(s.at(NAME_X, ROW_Y))
        s.wait_until(lambda: self.logged("Rename File %s.mxf" % clip) and keyboard_shown(), "the editor and keyboard")
        s.wait_keyboard_shown()
        keyboard = s.SoftKeyboard()
        if earlier:
            # The page and the Caps Lock an earlier case's typing left.
            keyboard.probe(run.keyboard_journal)
        keyboard.rub_out(len(clip))
        # "/" is refused with the limit balloon: "ab" stays, two rub-outs empty the field again.
        keyboard.type("a/b")
        s.wait_until(lambda: LIMIT_CHARACTERS in self.limit_codes(), "the balloon on '/'")
        s.grab("explorer_slash_refused")
        keyboard.rub_out(2)
        refused = self.limit_codes().count(LIMIT_CHARACTERS)
        keyboard.type("..")
        s.wait_until(lambda: self.limit_codes().count(LIMIT_CHARACTERS) > refused, "the balloon on '.'")
        # Had any of "/", "." reached the field, the name would not be SHOT1 below.
        keyboard.type("SHOT1")
        s.grab("explorer_typed")
        keyboard.enter()
        s.wait_until(lambda: self.clips() == sorted(earlier + ["SHOT1"]), "the clip folder renamed")
        self.assertEqual(sorted(os.listdir(self.mxf("SHOT1"))), ["SHOT1.mxf", "VODinfo.xml", "thumbnail.bmp"])
        self.assertTrue(xmllint_ok(self.mxf("SHOT1", "VODinfo.xml")))
        s.wait_until(lambda: not keyboard_shown(), "the keyboard closed")
        # The list shows the back-end's new name once the list the panel asks for after the rename has come
        # (its count, then its records); a tap before it selects the row under its old name, and an operator
        # taps again once the new name shows.
        self.first_row_is(["SHOT1"])
        s.grab("explorer_renamed")

        # Delete: checked, Delete, Yes on 1001 with the name; 0018 at the end; the row goes.
        with main.answering({ID_1001: YES}):
            s.tap(s.at(CHECK_BOX_X, ROW_Y))
            s.tap(s.at(*DELETE))
            asked = main.wait("postMessageNotify", lambda v: v[5] == ID_1001, "1001")
            self.assertEqual(s.w.text(asked[4]), "SHOT1.mxf")
            main.wait("postMessageNotify", lambda v: v[5] == ID_0018, "0018")
        s.wait_until(lambda: self.clips() == earlier, "the clip folder removed")
        if earlier:
            self.first_row_is(earlier)
        else:
            s.wait_until(self.first_row_empty, "the row removed")
        s.grab("explorer_deleted")
        self.running_recording(earlier)

    def running_recording(self, earlier):
        run, main = self.run, self.run.main

        # A running recording: its new row can be neither checked nor deleted.
        started = self.start_recording()
        self.open_recording_list()
        s.wait_until(self.first_row_shown, "the running clip's row")
        running = [c for c in self.clips() if c not in earlier]
        self.assertEqual(len(running), 1, self.clips())
        posted = len(main.posted())
        s.tap(s.at(CHECK_BOX_X, ROW_Y))
        self.select_by_date(running[0])
        disabled = s.region(DELETE_FACE)
        s.tap(s.at(*DELETE))
        # The Delete button still looks disabled (the later selection is the barrier of the tap).
        self.select_by_date(running[0])
        self.assertTrue((s.region(DELETE_FACE) == disabled).all(), "Delete looks enabled after the tap")
        s.grab("explorer_running")
        # The recorder goes on writing the clip after the tap.
        clip = self.mxf(running[0], running[0] + ".mxf")
        written = os.path.getsize(clip)
        s.wait_until(lambda: os.path.getsize(clip) > written, "the running clip growing after the Delete tap")
        # The stop's confirmation is the barrier: a box for the Delete would have come before it.
        self.enter_recording_tab()
        stopped = self.stop_recording()
        self.assertEqual(main.posted()[posted:], [STOP_CONFIRMATION])
        self.assertEqual(self.clips(), sorted(earlier + running))
        probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                "stream=codec_name,nb_read_frames:format=duration", "-of", "json", clip],
                               capture_output=True, text=True, timeout=s.GUARD)
        self.assertEqual(probe.returncode, 0, probe.stderr)
        self.assertEqual(probe.stderr.strip(), "", "ffprobe reads the clip without errors")
        info = json.loads(probe.stdout)
        self.assertEqual(info["streams"][0]["codec_name"], "mpeg2video")
        # A whole clip. Its length is not held to the time it ran: the emulated card's frames come in
        # real time, and a recorder starved of processor time (a loaded machine) leaves many out; that
        # it went on recording after the Delete tap is the growth above.
        self.assertGreater(float(info["format"]["duration"]), 0, (info, stopped - started))
        self.assertGreater(int(info["streams"][0]["nb_read_frames"]), 0)
        self.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")

    def thumbnails_of_clips_recorded_while_the_media_service_is_held(self):
        """Two clips recorded while the media service is held (a slow one: a loaded machine, a long
        still) each get their own thumbnail once it goes on, and no raw picture is left beside them."""
        earlier = self.clips()
        with s.held(self.run.media_proc):
            for _ in range(2):
                self.start_recording()
                time.sleep(3)  # the length of the clip, not a wait for an event
                self.stop_recording()
        made = [c for c in self.clips() if c not in earlier]
        self.assertEqual(len(made), 2, self.clips())
        for clip in made:
            self.wait_thumbnail(clip)
            probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0",
                                    self.mxf(clip, "thumbnail.bmp")], capture_output=True, text=True, timeout=s.GUARD)
            self.assertEqual(probe.stdout.strip(), "240,135", probe.stderr)
        self.assertEqual([n for n in os.listdir(self.mxf()) if not os.path.isdir(self.mxf(n))], [],
                         "left beside the clips' folders")


def steps(case, run, stick=None):
    with run.main.answering({STOP_CONFIRMATION: YES}):
        ExplorerSteps(case, run, stick).rename_and_delete()


class Explorer(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        if shutil.disk_usage(self.run.ucs.tmp.name).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        self.run.start()

    def test_rename_and_delete_a_clip_and_keep_the_one_being_recorded(self):
        steps(self, self.run)

    def test_two_clips_recorded_while_the_media_service_is_held_get_their_thumbnails(self):
        with self.run.main.answering({STOP_CONFIRMATION: YES}):
            ExplorerSteps(self, self.run).thumbnails_of_clips_recorded_while_the_media_service_is_held()


if __name__ == "__main__":
    unittest.main()
