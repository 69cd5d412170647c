"""The recording tab end to end on the emulated card: a name typed into the file name field, Duration
and REC tapped, about ten seconds of recording, Stop answered Yes by the main panel's place; the clip is
read by ffprobe and mediainfo (its start time code the system time code of the stored mode the page
shows), the settings file by xmllint, the operation log by its text, and the time
display by its pixels."""

import glob
import os
import re
import shutil
import subprocess
import time
import unittest

import systemrun as s

# The recording page's places (page coordinates).
FILE_NAME = (237 + 147, 381 + 24)
DURATION = (943 + 18, 401 + 18)
REC = (1078 + 80, 629 + 24)
TIME_DISPLAY = (716, 451, 270, 68)
SOURCES = (237, 26, 294, 122)
# Close types and message ids of the boxes the case answers.
YES = 2
STOP_CONFIRMATION = 130
NAME = "SUBREC"


def start_time_code(path):
    """The clip's start time code as ffprobe reads it from the MXF (its material package's time code
    track), as hours, minutes, seconds and frames."""
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format_tags=timecode", "-of", "csv=p=0", path],
                         capture_output=True, text=True, timeout=s.GUARD)
    text = run.stdout.strip()
    parts = re.split("[:;.]", text)
    if len(parts) != 4:
        raise AssertionError("no time code in %s: %r" % (path, text))
    return tuple(int(p) for p in parts)


def ffprobe(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height", "-of", "csv=p=0", path], capture_output=True, text=True,
                         timeout=s.GUARD)
    return ",".join(run.stdout.strip().split(",")[:3])


class RecordingSteps(s.Steps):
    def enter_recording_tab(self):
        before = s.region(TIME_DISPLAY)
        s.tap_tab("Recording")
        s.wait_until(lambda: abs(s.region(TIME_DISPLAY) - before).sum() > 1000, "the recording tab")
        return s.settled((0, 0, 1264, 702), "recording tab")

    def type_name(self, name):
        """Taps the file name field and types the name on the soft keyboard; the name reaches the back-end."""
        s.tap(s.on_page(*FILE_NAME))
        s.wait_keyboard_shown()
        # The operator's way: the keyboard's own keys (it covers the sub panel's screen), the old name
        # rubbed out, Caps Lock, the letters; each key awaited before the next.
        keyboard = s.SoftKeyboard()
        keyboard.rub_out(8)
        keyboard.type(name)
        s.grab("keyboard_typed")
        keyboard.enter()
        # The keyboard hands the name to the field, which gives it to the back-end.
        s.wait_until(lambda: self.run.main.file_name() == name, "the typed name at the back-end")

    def named_recording(self):
        run, main = self.run, self.run.main
        self.assertEqual(s.w.window_geometry(), (320, 1080, 1280, 768), "the sub panel below the main panel")
        page = self.enter_recording_tab()
        s.grab("recording_tab")
        self.assertGreater(page.std(), 10, "the tab draws its controls")
        idle = s.region(TIME_DISPLAY)
        self.type_name(NAME)
        # Duration (the keyboard closed on Return).
        s.tap(s.on_page(*DURATION))
        s.wait_until(lambda: any("[Recording] 200: Change Display Mode to DURATION" in l for l in run.operations()),
                     "the display-mode line")
        sources = s.region(SOURCES)
        # The page shows the stored time-code mode; the recording is stamped in that mode: on a fresh
        # root the system time code.
        self.mode = self.stored("mTimeCodeMode")
        with main.answering({STOP_CONFIRMATION: YES}):
            self.record(idle, sources)
        self.check_clip()
        self.check_time_code()

    def record(self, idle, sources):
        main = self.run.main
        s.tap(s.on_page(*REC))
        main.wait("recStartNotify", lambda v: v == [0], "the start")
        # The time display runs: 00:00:00 at the start, then the running time.
        started = s.wait_until(lambda: (lambda r: r if abs(r - idle).sum() > 1000 else None)(s.region(TIME_DISPLAY)),
                               "the time display at the start")
        s.wait_until(lambda: abs(s.region(TIME_DISPLAY) - started).sum() > 500, "the running time display")
        s.grab("recording_running")
        time.sleep(10)  # the length of the recording, not a wait for an event
        s.tap(s.on_page(*REC))
        main.wait("postMessageNotify", lambda v: v[5] == STOP_CONFIRMATION, "the stop confirmation")
        main.wait("recStopNotify", lambda v: v == [8], "the end of the recording")
        s.wait_until(lambda: (s.region(TIME_DISPLAY) == idle).all(), "--:--:-- again")
        # The source boxes are usable again, and look it.
        s.wait_until(lambda: (s.region(SOURCES) == sources).all(), "the source boxes as before the recording")
        s.grab("recording_stopped")

    def check_clip(self):
        run = self.run
        clip = os.path.join(run.root, "orvanta/defaultuser/data/MXF", NAME, NAME + ".mxf")
        self.assertTrue(os.path.exists(clip), glob.glob(os.path.join(run.root, "orvanta/defaultuser/data/MXF/*")))
        self.assertEqual(ffprobe(clip), "mpeg2video,1920,1080")
        info = subprocess.run(["mediainfo", "--Inform=General;%Format%", clip], capture_output=True, text=True,
                              timeout=s.GUARD).stdout.strip()
        self.assertEqual(info, "MXF")
        settings = glob.glob(os.path.join(run.root, "orvanta", "**", "RecordingSettingB.xml"), recursive=True)
        self.assertEqual(len(settings), 1, settings)
        subprocess.run(["xmllint", "--noout", settings[0]], check=True, timeout=s.GUARD)
        with open(settings[0], encoding="utf-8") as f:
            self.assertIn(NAME, f.read())
        self.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")


    def stored(self, element):
        settings = glob.glob(os.path.join(self.run.root, "orvanta", "**", "RecordingSettingB.xml"), recursive=True)
        if not settings:
            return None
        return s.xpath(settings[0], "string(//%s)" % element)

    def check_time_code(self):
        """The clip is stamped in the mode the page shows: the system time code is the page's clock at
        REC (its hours, minutes and seconds, frame 0), which has run since the tab was entered; a
        recording in the mode "not set" would start at 00:00:00:00."""
        clip = os.path.join(self.run.root, "orvanta/defaultuser/data/MXF", NAME, NAME + ".mxf")
        code = start_time_code(clip)
        self.assertEqual(self.mode, "1", "a fresh root's stored mode is the system time code the page shows")
        self.assertEqual(self.stored("mTimeCodeMode"), "1")
        self.assertNotEqual(code, (0, 0, 0, 0), "the clip is stamped 00:00:00:00, not with the page's clock")
        self.assertEqual(code[3], 0, "the clip's time code is not the page's clock %s" % (code,))


def steps(case, run, stick=None):
    RecordingSteps(case, run, stick).named_recording()


def has_room(case, run):
    if shutil.disk_usage(run.ucs.tmp.name).free <= 400000 * 1000:
        case.skipTest("the temporary folder's file system has no room for a recording")


class RecordingTab(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        has_room(self, self.run)
        self.run.start()

    def test_a_named_recording_of_ten_seconds(self):
        steps(self, self.run)


if __name__ == "__main__":
    unittest.main()
