"""The file manager's export and the device format end to end as root, on a USB stick of the case's own
(an ext4 partition on loop devices, stickroot): two clips recorded through the recording tab are exported
through the export page into a new folder OUT of the stick, the progress and the completion read at the
main panel's place; the harness then mounts the stick itself and compares each file with its clip (cmp)
and reads it with ffprobe; one clip exported again is skipped at the overwrite question and stays as it
was (sha256). The first entry's notice answered Yes is stored (CurrentStatusB.xml by xmllint) and not
shown again after a restart of the sub panel. Format on the stick answered Yes puts the format requests
naming the stick's by-id path in the platform-daemon double's journal (which runs nothing), followed by
the result message. Nothing stays mounted below the run's media folder."""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import numpy

import stickroot
import systemrun as s
from test_subpanel_views_system import RunningPanel

# The recording page's places (page coordinates).
REC = (1078 + 80, 629 + 24)
TIME_DISPLAY = (716, 451, 270, 68)
# Window coordinates: the file manager tab button; the file manager page's Export tab and its Format
# button; the export page's origin (its places below are the page's own coordinates).
FILE_MANAGER_TAB = (1108 + 40, 8 + 26)
EXPORT_TAB = (18 + 2 * 184 + 90, 68 + 26)
FORMAT = (8 + 985 + 122, 58 + 625 + 24)
EXPORT = (20, 121)
DEVICE_COMBO = (838 + 196, 21 + 24)
DEVICE_ENTRY = (838 + 180, 21 + 75)  # the first entry of the box's list, which opens over the box's foot
DEVICE_FIRST_ROW = (750 + 120, 82 + 52 + 32)  # below the device list's header
SOURCE_CHECK = (270 + 20, 24 + 32)  # the first row's check box; rows 64 apart
ROW_PITCH = 64
EXPORT_BUTTON = (610 + 63, 289 + 24)
ARROW = (642, 216, 64, 48)
BACKGROUND = (38, 38, 38)
REMAIN = (756, 503, 330, 27)
# The format dialog's places, from its top left corner (found on the screen by its title).
FORMAT_FIRST_ROW = (33 + 200, 77 + 32)
FORMAT_OK = (166 + 64, 411 + 24)
FORMAT_CANCEL = (304 + 64, 411 + 24)
# Close types and message ids as they travel.
OK = 1
YES = 2
SKIP = 7
STOP_CONFIRMATION = 130
ID_0003 = 38
ID_0010 = 61
ID_0012 = 63
ID_1022 = 65
ID_0015 = 79
ID_1012 = 80
ID_0013 = 140
SINGLE_FILE_BOX = 12
FOLDER = "OUT"
ZEROED = 64 * 512  # what the format clears at the start of a whole disk before it builds the file system


def setUpModule():
    stickroot.enter()


def export_point(x, y):
    return s.at(EXPORT[0] + x, EXPORT[1] + y)


def ffprobe(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,width,height", "-of", "csv=p=0", path], capture_output=True, text=True,
                       timeout=s.GUARD)
    return r.returncode, ",".join(r.stdout.strip().split(",")[:3]), r.stderr.strip()


def mxf(run, *parts):
    return os.path.join(run.root, "orvanta/defaultuser/data/MXF", *parts)


def clips(run):
    return sorted(os.path.basename(p) for p in glob.glob(mxf(run, "*")) if os.path.isdir(p))


def logged_count(run, text):
    return sum(text in line for line in run.operations())


def count(run, name):
    with run.main.cond:
        return sum(1 for _, n, _ in run.main.journal if n == name)


def posts(run, since=0):
    """The messages posted at the main panel's place from journal entry since on: (id, box type, text)."""
    with run.main.cond:
        return [(v[5], v[2], s.w.text(v[4])) for _, n, v in run.main.journal[since:] if n == "postMessageNotify"]


def journal_length(run):
    with run.main.cond:
        return len(run.main.journal)


def wait_posted(run, message, since, what):
    return s.wait_until(lambda: [p for p in posts(run, since) if p[0] == message], what)


class Choices:
    """The main panel's closing choices a case sets, put back as they were at its end."""

    def __init__(self, main):
        self.main = main
        self.before = dict(main.choices)

    def set(self, message, choice):
        self.main.choices[message] = choice

    def restore(self):
        self.main.choices.clear()
        self.main.choices.update(self.before)


def record(run, seconds):
    """One recording through the recording tab; its clip folder's name."""
    before = set(clips(run))
    entered = logged_count(run, "Enter SubPanel Recording window.")
    s.tap_tab("Recording")
    s.wait_until(lambda: logged_count(run, "Enter SubPanel Recording window.") > entered, "the recording tab")
    idle = s.settled(TIME_DISPLAY, "the idle time display")
    starts, stops = count(run, "recStartNotify"), count(run, "recStopNotify")
    s.tap(s.on_page(*REC))
    s.wait_until(lambda: count(run, "recStartNotify") > starts, "the start of a recording")
    s.wait_until(lambda: abs(s.region(TIME_DISPLAY) - idle).sum() > 1000, "the running time display")
    time.sleep(seconds)  # the length of the clip, not a wait for an event
    s.tap(s.on_page(*REC))
    s.wait_until(lambda: count(run, "recStopNotify") > stops, "the end of a recording")
    s.wait_until(lambda: (s.region(TIME_DISPLAY) == idle).all(), "--:--:-- again")
    made = sorted(set(clips(run)) - before)
    if len(made) != 1:
        raise AssertionError("one new clip folder, not %s" % made)
    return made[0]


def restart_panel(run):
    """The sub panel ended and started again on the same run (it comes up on its start screen)."""
    run.panel.stop()
    run.panel = RunningPanel(run.ucs)
    run.panel.start(run.ucs.base)


def stored_notice_flag(run):
    """mCheckBoxIsDisplay of the back-end's current status file (xmllint), or None before it exists."""
    for folder, _, files in os.walk(os.path.join(run.root, "orvanta")):
        if "CurrentStatusB.xml" in files:
            return s.xpath(os.path.join(folder, "CurrentStatusB.xml"), "string(//mCheckBoxIsDisplay)")
    return None


def enter_file_manager(run):
    """The file manager tab (tapped unless it is the tab shown)."""
    entries = [line for line in run.operations() if "200: Enter " in line]
    if entries and "Enter SubPanel File Manager window." in entries[-1]:
        return
    entered = logged_count(run, "Enter SubPanel File Manager window.")
    s.tap(s.at(*FILE_MANAGER_TAB))
    s.wait_until(lambda: logged_count(run, "Enter SubPanel File Manager window.") > entered, "the file manager tab")


def enter_export_page(run):
    """The file manager's Export page, by way of the Explorer page (a tap on the page shown does nothing)."""
    line = "[FileManager] 200: Tap Export Button"
    tapped = logged_count(run, line)
    s.tap(s.at(EXPORT_TAB[0] - 2 * 184, EXPORT_TAB[1]))
    s.tap(s.at(*EXPORT_TAB))
    s.wait_until(lambda: logged_count(run, line) > tapped, "the export page")


def export_region(rect, image=None):
    x, y, w, h = rect
    return s.region((EXPORT[0] - s.PAGE[0] + x, EXPORT[1] - s.PAGE[1] + y, w, h), image)


def choose_stick(case, run):
    """The device box opened and the stick's partition chosen: the page mounts it, lists its top folder,
    asks for its free space and unmounts it again."""
    entry = (DEVICE_ENTRY[0] - 100, DEVICE_ENTRY[1] - 20, 200, 40)
    closed = export_region(entry)
    blank = export_region(REMAIN)
    s.tap(export_point(*DEVICE_COMBO))
    s.wait_until(lambda: abs(export_region(entry) - closed).sum() > 10000, "the device list open")
    s.grab("export_device_list")
    selected = logged_count(run, "[File Manager-Export] 200: Select Device ")
    s.tap(export_point(*DEVICE_ENTRY))
    s.wait_until(lambda: logged_count(run, "[File Manager-Export] 200: Select Device ") > selected,
                 "the stick chosen")
    chosen = [line for line in run.operations() if "[File Manager-Export] 200: Select Device " in line][-1]
    case.assertTrue(chosen.endswith("Select Device " + stickroot.NAME[len("usb-"):] + "-part1"), chosen)
    s.wait_until(lambda: abs(export_region(REMAIN) - blank).sum() > 1000, "the stick's free space")
    media = os.path.join(run.root, "media")
    s.wait_until(lambda: not stickroot.mounts_below(media), "the stick unmounted after its listing")


def enter_folder(case, run, name):
    """The first row of the device list: the newest entry, the folder the case made."""
    entered = logged_count(run, "[File Manager-Export] 200: Select Device Folder ")
    s.tap(export_point(*DEVICE_FIRST_ROW))
    s.wait_until(lambda: logged_count(run, "[File Manager-Export] 200: Select Device Folder ") > entered,
                 "the folder entered")
    line = [line for line in run.operations() if "[File Manager-Export] 200: Select Device Folder " in line][-1]
    case.assertTrue(line.endswith("Select Device Folder " + name), line)
    media = os.path.join(run.root, "media")
    s.wait_until(lambda: not stickroot.mounts_below(media), "the stick unmounted after the folder's listing")


def check_rows(case, run, names):
    """Checks the recording list's first rows (the newest clips): each tap checks and selects its row."""
    for row, name in enumerate(names):
        line = "[File Manager-Export] 200: Select File%s.mxf" % name
        seen = logged_count(run, line)
        s.tap(export_point(SOURCE_CHECK[0], SOURCE_CHECK[1] + row * ROW_PITCH))
        s.wait_until(lambda: logged_count(run, line) > seen, "the row of " + name)


def export(case, run, what):
    """Export tapped; the posts of the run up to its completion notice (63). The copy's length grows
    with the machine's load: it is waited for as long as its progress notices (61) keep coming, each
    within the guard of the one before."""
    mark = journal_length(run)
    s.tap(export_point(*EXPORT_BUTTON))
    while True:
        progress = len([p for p in posts(run, mark) if p[0] == ID_0010])
        try:
            wait_posted(run, ID_0012, mark, "the completion of " + what)
            break
        except AssertionError:
            if len([p for p in posts(run, mark) if p[0] == ID_0010]) == progress:
                raise
    return posts(run, mark)


def assert_progress(case, posted):
    """61 values rising, the close ("200") last, then 63."""
    progress = [text for message, _, text in posted if message == ID_0010]
    case.assertTrue(progress, posted)
    values = [int(v) for v in progress]
    case.assertEqual(values[-1], 200, progress)
    case.assertEqual(values[:-1], sorted(values[:-1]), "the progress runs backwards: %s" % progress)
    last_progress = max(i for i, p in enumerate(posted) if p[0] == ID_0010)
    case.assertEqual([p[0] for p in posted[last_progress + 1:]], [ID_0012], posted)
    return values[:-1]


class ExportAndFormat(unittest.TestCase):
    def setUp(self):
        if shutil.disk_usage(tempfile.gettempdir()).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        self.run, self.stick = s.start_with_stick(self)

    def test_export_then_format(self):
        steps(self, self.run, self.stick)
        format_steps(self, self.run, self.stick)


def steps(case, run, stick=None):
    choices = Choices(run.main)
    try:
        _export_steps(case, run, stick, choices)
    finally:
        choices.restore()


def _export_steps(case, run, stick, choices):
    media = os.path.join(run.root, "media")
    with stick.mounted(writable=True) as point:
        os.makedirs(os.path.join(point, FOLDER))
    choices.set(STOP_CONFIRMATION, YES)
    first = record(run, 2)
    second = record(run, 2)

    # The first entry's notice, answered Yes: stored as "do not show". An earlier case of the run that met
    # it answered without storing; the sub panel posts it again at its next start.
    choices.set(ID_0003, YES)
    choices.set(ID_0012, OK)
    if stored_notice_flag(run) != "0" and [p for p in posts(run, 0) if p[0] == ID_0003]:
        restart_panel(run)
    mark = journal_length(run)
    enter_file_manager(run)
    if stored_notice_flag(run) != "0":
        wait_posted(run, ID_0003, mark, "the file manager's first notice")
    s.wait_until(lambda: stored_notice_flag(run) == "0", "the notice's flag stored")
    enter_export_page(run)
    choose_stick(case, run)
    s.grab("export_stick")
    # The arrow between the lists is drawn (not the page's background): a line drawing of its own, some
    # of the picture's pixels standing out from the page.
    arrow = export_region(ARROW)
    drawn = abs(arrow - numpy.array(BACKGROUND)).max(axis=2) > 40
    case.assertGreater(float(drawn.mean()), 0.03, "the export arrow is drawn")
    case.assertLess(float(drawn.mean()), 0.9, "the export arrow is a shape, not a block")
    enter_folder(case, run, FOLDER)
    check_rows(case, run, [second, first])
    s.grab("export_checked")

    posted = export(case, run, "the export")
    s.grab("export_done")
    values = assert_progress(case, posted)
    case.assertGreater(values[-1], values[0], "the progress rises: %s" % values)
    case.assertEqual(stickroot.mounts_below(media), [], "the stick unmounted before 63")
    exported = {}
    with stick.mounted() as point:
        case.assertEqual(sorted(os.listdir(os.path.join(point, FOLDER))), sorted([first + ".mxf", second + ".mxf"]))
        for name in (first, second):
            on_stick = os.path.join(point, FOLDER, name + ".mxf")
            r = subprocess.run(["cmp", mxf(run, name, name + ".mxf"), on_stick], capture_output=True, text=True,
                               timeout=s.GUARD)
            case.assertEqual(r.returncode, 0, "the exported %s is its clip: %s" % (name, r.stdout + r.stderr))
            code, codec, errors = ffprobe(on_stick)
            case.assertEqual((code, codec, errors), (0, "mpeg2video,1920,1080", ""), name)
            exported[name] = s.sha256(on_stick)

    # The sub panel again: the stored answer keeps the notice away; one clip exported again meets its
    # copy, is skipped and stays as it was. The skip's 65 is the barrier that 38 would have come before.
    restart_panel(run)
    restarted = journal_length(run)
    enter_file_manager(run)
    enter_export_page(run)
    choose_stick(case, run)
    enter_folder(case, run, FOLDER)
    check_rows(case, run, [second])
    choices.set(ID_1022, SKIP)
    posted = export(case, run, "the second export")
    s.grab("export_skipped")
    asked = [p for p in posted if p[0] == ID_1022]
    case.assertEqual(asked, [(ID_1022, SINGLE_FILE_BOX, second + ".mxf")], posted)
    assert_progress(case, posted)
    case.assertNotIn(ID_0003, [p[0] for p in posts(run, restarted)], "the stored notice shown again")
    case.assertEqual(stickroot.mounts_below(media), [])
    with stick.mounted() as point:
        for name in (first, second):
            case.assertEqual(s.sha256(os.path.join(point, FOLDER, name + ".mxf")), exported[name], name)
    case.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")
    case.assertEqual(stickroot.mounts_below(media), [])


def format_steps(case, run, stick):
    choices = Choices(run.main)
    try:
        _format_steps(case, run, stick, choices)
    finally:
        choices.restore()


def _format_steps(case, run, stick, choices):
    media = os.path.join(run.root, "media")
    enter_file_manager(run)
    enter_export_page(run)
    s.tap(s.at(*FORMAT))
    dialog = s.wait_until(lambda: s.w.window_geometry("Format Drive"), "the format dialog")
    case.assertEqual(dialog[2:], (463, 487))

    def point(x, y):
        return dialog[0] + x, dialog[1] + y

    def dialog_region(x, y, w, h, image=None):
        image = s.grab() if image is None else image
        return image[dialog[1] + y:dialog[1] + y + h, dialog[0] + x:dialog[0] + x + w].astype(int)

    # The rows of the stick's disk and partition (the third row stays empty).
    s.wait_until(lambda: (lambda image: abs(dialog_region(40, 85, 380, 48, image) -
                                            dialog_region(40, 85 + 2 * ROW_PITCH, 380, 48, image)).sum() > 10000)(
        s.grab()), "the format dialog's device list")
    s.grab("format_dialog")
    # The dialog's face between the list and the buttons is painted, not left black.
    face = dialog_region(40, 345, 380, 50)
    case.assertGreater(face.mean(), 20, "the format dialog's centre is drawn")
    disk_name = stickroot.NAME[len("usb-"):]
    line = "[File Manager-Format] 200: Select Device " + disk_name
    seen = logged_count(run, line)
    s.tap(point(*FORMAT_FIRST_ROW))
    s.wait_until(lambda: [l for l in run.operations() if l.endswith(line)][seen:], "the stick's disk chosen")

    choices.set(ID_1012, YES)
    choices.set(ID_0015, OK)
    requests = len(run.ucs.journal())
    mark = journal_length(run)
    s.tap(point(*FORMAT_OK))
    wait_posted(run, ID_0015, mark, "the end of the format")
    journal = run.ucs.journal()[requests:]
    posted = posts(run, mark)
    s.grab("format_done")
    case.assertEqual(posted[0], (ID_1012, -1, disk_name), posted)
    progress = [text for message, box, text in posted if message == ID_0013]
    case.assertEqual(progress, [str(v) for v in range(0, 101, 10)], posted)
    case.assertEqual(posted[-1][0], ID_0015, posted)
    commands = [e.get("command", "") for e in journal if e.get("port") == "command"]
    formats = [c for c in commands if "mkfs" in c or "parted" in c or "sfdisk" in c]
    case.assertTrue(formats, commands)
    for c in formats:
        case.assertIn(stick.disk_link, c, "every format request names the stick's by-id path")
    case.assertTrue([c for c in formats if "mkfs" in c], formats)
    # The library itself cleared the start of the disk (its partition table with it) before the builder.
    with open(stick.disk_link, "rb") as disk:
        case.assertEqual(disk.read(ZEROED), bytes(ZEROED), "the disk's start zero-filled")

    cancelled = logged_count(run, "[File Manager-Format] 200: Tap Cancel Button")
    s.tap(point(*FORMAT_CANCEL))
    s.wait_until(lambda: logged_count(run, "[File Manager-Format] 200: Tap Cancel Button") > cancelled, "Cancel")
    s.wait_until(lambda: s.w.window_geometry("Format Drive") is None, "the format dialog closed")
    case.assertEqual(stickroot.mounts_below(media), [])
    case.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")


if __name__ == "__main__":
    unittest.main()
