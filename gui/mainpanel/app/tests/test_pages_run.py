"""What a person meets off the main road, on the system as ./run.sh starts it (runsh.py: run.sh itself on
this build, in namespaces of the test's own), read off the screen by tesseract and numpy and at the
places the programs report for their texts (the toolkit's label dump), in one fresh run and in this
order:

- a fresh start, and later a second start on the same root, log no error or warning that names a missing
  file or resource or a stored file that could not be read (every program's output, the run's system log and the operation log), but for the
  back-end's own notices, on the fresh start, that it makes the data root's user folder;
- the About window's Information page shows the unit's serial number, its edition and its device id as
  the emulated card gives them; its License and Open Source pages show their documents (the end-user
  licence, the open-source notices) and a finger drawn up the text scrolls it;
- the Date/Time page shows Asia/Tokyo, GMT +0900 and Tokyo's clock, and so does the main panel's clock;
- the network page's MAC row reads the address of the run's eth0 (the namespace's virtual interface),
  its host name is the box's (as the run's root keeps it) and neither the name nor the name server of
  the machine the run is on shows, and the section's first opening shows its message on the main panel,
  which its OK closes;
- the video output page shows every row's value, and its Auto entries the formats the emulated outputs
  carry (RGB a computer monitor's 1080p at 59.94, HDMI the system's 1080i);
- every setup page opened here (and the video output and MIC/LINE pages) shows every enabled text at 4.5:1
  or more against its ground, and the audio setup's faders' icon is a picture, not a flat bar;
- the main panel's Move button ends where the list frame below it ends, and the LIVE and REC tags stand
  apart;
- the file manager's explorer and import pages, once its notice is answered, show the same free space: the
  data root's free blocks, those kept for the superuser among them, less the 200 MB the back-end holds
  back;
- the sub panel's tab row shows as many tabs as the sub panel README says a fresh sub panel shows, and no
  text tab it does not name;
- the video input page's Auto entries read what the emulated sources carry (INPUT 1's SDI "HD 1080i",
  INPUT 2's HDMI 1080i at 59.94), and after a start on the system format stored as 1080/50i, the 50 Hz
  formats (the HDMI output's too; the RGB output keeps its 1080p at 59.94).

In a run of its own (the media player's, test_mediaplayer_run's PlayerOnAir), a seek that lands: a 4 s
H.264/AAC clip with ffmpeg's default key frames (one, at its start) opened on the Media Player tab, played
and paused at 2 s, its seek slider's handle pressed at its centre as the grab draws it, drawn in 12 moves
0.067 s apart to the groove's 3 s point and let go 0.05 s later (one xdotool run): a grab 2 s later reads
00:00:03, the handle at 3 s and the play symbol, and the media service was asked for no play since the
pause; then the handle drawn back to the start, the clip played, and at 2 s, while it plays, the handle
drawn back to 1 s the same way: the clip plays on from there (the service asked for a pause, the seek,
then play).

MAINPANEL_SCREENS keeps the grabs and the programs' output of the run."""

import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zoneinfo

import numpy as np

import runsh
from test_mainpanel_system import save_screen, wait_until
from test_mediaplayer_run import PlayerOnAir

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
sys.path.insert(0, os.path.join(SOURCE, "tools/doubles/screencheck"))
import labelcheck  # noqa: E402
import ocr  # noqa: E402

GUARD = 60.0
# The sub panel's window (run.sh starts it with "-down") and its page area.
SUB = (320, 1080)
SUB_PAGE = (8, 58)
SETUP_TAB = (1192 + 40, 8 + 26)
# What the window draws by itself: the Audio Mixer tab's programme meter (its frame, 100 x 524 at (1121,
# 139) of the page), fed by the emulated card's moving levels and peak holds (run.sh turns the card's
# false data on), a new reading every 30 ms. The mixer is the tab a start shows, and the one the main
# panel's case goes back to; a grab pair agrees in there only by chance. Pages are judged drawn (settled,
# changed) outside it.
LIVE = {"the Audio Mixer's programme meter": (SUB_PAGE[0] + 1121, SUB_PAGE[1] + 139, 100, 524)}
AUDIO_MIXER_TAB = (8 + 80, 8 + 26)
# The setup menu's tiles (column, row) and the setup pages' left menu: entry i at (160, 145 + 58 i) of the
# window; the pages' return button.
TILES = {"date-time": (1, 0), "network": (2, 0), "video": (0, 1), "audio": (1, 1), "about": (1, 2)}
RETURN = (SUB_PAGE[0] + 150, SUB_PAGE[1] + 29)
# The About window's pages: the Information rows' values (window coordinates, one row each), the licence
# view's text and a point low in it.
INFO_ROWS = {"Serial Number": 154, "Model": 202, "Unique Device ID": 250}
INFO_VALUE_X = 578
LICENCE_TEXT = (SUB_PAGE[0] + 310 + 15, SUB_PAGE[1] + 6 + 15, 918, 660)
# The characters of the unit's codes (serial number, edition, device id).
CODE = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
# The Date/Time page: the offset, the area and region boxes, the clock field (window coordinates).
DT_OFFSET = (250, 140, 250, 50)
DT_AREA = (212, 210, 268, 46)
DT_REGION = (732, 210, 268, 46)
DT_CLOCK = (215, 300, 360, 45)
# The IPv4 page's MAC value.
MAC = (690, 135, 470, 40)
# The message of the network section's first opening.
NETWORK_NOTICE = "Network settings take effect only when you tap Apply."
# The video output page: HDMI's button, and the boxes of the audio source, format and aspect rows.
HDMI_BUTTON = (1000, 200)
# The video input page's INPUT 1 and INPUT 2 buttons (window coordinates).
INPUT1_BUTTON, INPUT2_BUTTON = (1027, 115), (548, 115)
OUTPUT_BOXES = {"audio": (644, 432, 520, 46), "format": (644, 498, 520, 46), "aspect": (644, 564, 520, 46)}
# The audio setup's fader 2 icon (its button at (480, 72) of the window, the icon at (58, 64) in it).
FADER2_ICON = (480 + 58, 72 + 64, 36, 72)
# The main panel: its clock, the Move button's row and the list frame's right edge below it, and the
# streaming panel's LIVE and REC tags (52 wide each, side by side from x 1232).
MAIN_CLOCK = (585, 8, 160, 44)
MOVE_ROW, FRAME_ROW = 25, 300
LIVE_REC_JOIN = 1232 + 52
TAG_ROW = 24
# The file manager: its tab, its Explorer and Import tabs and the place of the free space line on both.
FILE_MANAGER_TAB = (1108 + 40, 8 + 26)
EXPLORER_TAB, IMPORT_TAB = (110, 94), (293, 94)
# A row across the sub panel's tab buttons (53 high from y 8 of the window).
TAB_ROW_Y = 30
REMAIN = (295, 688, 190, 34)
# What a start must not log: an error or warning naming a file or resource that is not there.
MISSING = re.compile(r"Could not create pixmap|No such file or directory|[Cc]an'?t open|[Cc]annot open|"
                     r"failed to (stat|open)|[Nn]ot found|does not exist|doesn't exist|[Uu]nable to open|"
                     r"[Cc]ould not (load|open|find|be read)|QFSFileEngine|[Mm]issing")
# Lines of that form that name no missing file of the system: a page's own sentences, and the card
# emulation's one note that no outside audio control service is configured (none is, on the emulated box).
NOT_MISSING = re.compile(r"No media player input|IMC: no control service configured")
# The back-end's notices of a data root it fills for the first time (the user folder, its path map and
# its resources are made from the factory set, each told in its own line): a fresh start's, never a
# second start's.
FIRST_START = re.compile(r"DataListManager::initializeDefaultFile (DefaultUser|PathInfo|resource) is not found\.$")


def row_value(texts, label):
    """The text shown right of a row's label (the label dump's texts), or None."""
    row = next((t["textRect"] for t in texts if t["text"] == label), None)
    if row is None:
        return None
    beside = sorted((t["textRect"][0], t["text"]) for t in texts
                    if abs(t["textRect"][1] - row[1]) < row[3] and t["textRect"][0] > row[0] + row[2])
    return beside[0][1] if beside else None


def box_host_name(root):
    """The box's host name as its root keeps it (HOSTNAME of etc/sysconfig/network, read by bash as the
    box's start-up does; "localhost" while there is none)."""
    network = os.path.join(root, "etc/sysconfig/network")
    if not os.path.exists(network):
        return "localhost"
    name = subprocess.run(["bash", "-c", '. "$1" && printf %s "${HOSTNAME:-localhost}"', "bash", network],
                          capture_output=True, text=True, timeout=GUARD).stdout
    return name


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=GUARD)


def on_sub(x, y):
    return SUB[0] + x, SUB[1] + y


def tap_sub(x, y):
    # A finger stays on the glass a moment: the setup menu's tiles take a press and a release apart.
    sx, sy = on_sub(x, y)
    xdotool("mousemove", sx, sy, "mousedown", "1")
    time.sleep(0.15)
    xdotool("mouseup", "1")


def flick_sub(x, y, dy, steps=12, seconds=0.8):
    """A finger put down at (x, y) of the sub panel's window, drawn dy pixels in steps over seconds."""
    sx, sy = on_sub(x, y)
    xdotool("mousemove", sx, sy, "mousedown", "1")
    for i in range(1, steps + 1):
        time.sleep(seconds / steps)
        xdotool("mousemove", sx, sy + dy * i // steps)
    xdotool("mouseup", "1")


def grabs(count, rate=10):
    """count grabs of the whole screen as RGB, uint8, rate a second, taken by one ffmpeg run."""
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-framerate",
                        str(rate), "-video_size", "1920x1848", "-i", os.environ["DISPLAY"], "-frames:v",
                        str(count), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                       capture_output=True, timeout=GUARD, check=True)
    return np.frombuffer(r.stdout, np.uint8).reshape(count, 1848, 1920, 3)


def grab():
    """The whole screen as RGB, uint8."""
    return grabs(1)[0]


def sub_window(image):
    return image[SUB[1]:SUB[1] + 768, SUB[0]:SUB[0] + 1280]


def part(image, rect):
    x, y, w, h = rect
    return image[y:y + h, x:x + w].astype(int)


def steady(rect):
    """The pixels of rect (window coordinates) that belong to the page: True but where a LIVE element lies."""
    x, y, w, h = rect
    mask = np.ones((h, w), bool)
    for lx, ly, lw, lh in LIVE.values():
        mask[max(ly - y, 0):max(ly + lh - y, 0), max(lx - x, 0):max(lx + lw - x, 0)] = False
    return mask


def settled_sub(what, rect=(0, 0, 1280, 768)):
    """The sub panel's window once two grabs a third of a second apart agree in rect, outside the LIVE
    elements (the page has drawn). Both come from one ffmpeg run: grabs of two runs lie as far apart as a
    run takes to start, a second or more on a loaded machine, and a page with a running clock then seldom
    agrees with itself. A timeout says where the last two grabs differed (and keeps them in
    MAINPANEL_SCREENS)."""
    seen = {}
    mask = steady(rect)

    def same():
        first, second = (sub_window(image) for image in grabs(2, rate=3))
        differ = (part(first, rect) != part(second, rect)).any(axis=2) & mask
        if not differ.any():
            return (second,)
        ys, xs = np.nonzero(differ)
        seen["last"] = "%d pixels differed within x %d-%d, y %d-%d of the window (%s left out)" % (
            len(xs), rect[0] + xs.min(), rect[0] + xs.max(), rect[1] + ys.min(), rect[1] + ys.max(),
            ", ".join(LIVE))
        seen["pair"] = (first, second)
        return None

    try:
        return wait_until(same, "settled " + what)[0]
    except AssertionError as e:
        for name, image in zip("ab", seen.get("pair", ())):
            save_screen(image.astype(np.float64), "pages_unsettled_%s.png" % name)
        raise AssertionError("%s; %s" % (e, seen.get("last", "no grab"))) from None


def changed_sub(before, what, rect=(0, 0, 1280, 768)):
    """The window once it has changed from before in rect (outside the LIVE elements) and settled."""
    mask = steady(rect)
    wait_until(lambda: (np.abs(part(sub_window(grab()), rect) - part(before, rect)).sum(axis=2) * mask).sum() > 50000,
               what)
    return settled_sub(what)


def read(image, rect, line=True, chars=None):
    return ocr.read(image, rect, single_line=line, chars=chars)


def clock_seconds(text):
    """The clock text "hh:mm:ss" (or "yyyy-mm-dd hh:mm:ss") as seconds of Tokyo's day."""
    m = re.search(r"(\d\d):(\d\d):(\d\d)", text)
    if not m:
        return None
    return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + int(m.group(3))


def tokyo_now():
    now = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Tokyo"))
    return now, now.hour * 3600 + now.minute * 60 + now.second


def off_by(a, b):
    d = abs(a - b) % 86400
    return min(d, 86400 - d)


class FreshRun(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        runsh.enter()
        cls.folder = tempfile.mkdtemp(prefix="runsh.")
        cls.labels = os.path.join(cls.folder, "labels")
        os.makedirs(cls.labels)
        cls.system = runsh.RunSh(SOURCE, BUILD, cls.folder)
        try:
            cls.start_and_wait()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def start_and_wait(cls):
        """run.sh started, until both panels show (the main panel's NEXT view painted, the sub panel's
        window mapped at its place)."""
        cls.system.start(ORVANTA_LABEL_DUMP=cls.labels)
        wait_until(lambda: "NEXT painted its first renderer texture" in cls.system.log("VX2MainPanel"),
                   "the NEXT view's first picture", guard=240)
        labelcheck.request(cls.labels, "VX2SubPanel", guard=120)
        settled_sub("the sub panel")

    @classmethod
    def tearDownClass(cls):
        cls.system.keep_logs("pages_")
        cls.system.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def shot(self, image, name):
        save_screen(image.astype(np.float64), "pages_%s.png" % name)

    def setup_page(self, tile):
        """The setup tab at its top, then a tile of its menu: the page, settled."""
        before = settled_sub("the page before the setup tab")
        tap_sub(*SETUP_TAB)
        top = changed_sub(before, "the setup tab") if not self.on_setup_top(before) else before
        if not self.on_setup_top(top):
            # The tab shows the page it was left on; its button tapped again brings the top back.
            tap_sub(*SETUP_TAB)
            top = changed_sub(top, "the setup menu's top")
        column, row = TILES[tile]
        tap_sub(SUB_PAGE[0] + 72 + 300 * column + 120, SUB_PAGE[1] + 81 + 200 * row + 70)
        page = changed_sub(top, "the %s page" % tile)
        # Every enabled text of the page reads: 4.5:1 or more on its ground.
        self.assertEqual(self.low_texts("setup_%s" % tile.replace("-", "_")), "")
        return page

    @staticmethod
    def on_setup_top(image):
        # The top view: nine tiles, the Language tile's label at its place.
        return "Language" in ocr.read(image, (SUB_PAGE[0] + 72, SUB_PAGE[1] + 81, 240, 50), single_line=True)

    def menu_entry(self, page, i, what):
        tap_sub(160, 145 + 58 * i)
        return changed_sub(page, what)

    def leave(self, page):
        tap_sub(*RETURN)
        changed_sub(page, "the setup menu again")

    # ---- starts ------------------------------------------------------------------------------------

    def log_sizes(self):
        """How far each log of the run is written now (the system log and the operation log go on across
        starts)."""
        return {name: os.path.getsize(os.path.join(self.system.logs, name))
                for name in os.listdir(self.system.logs)}

    def start_lines(self, fresh=False, since=None):
        """The lines of every program's output, the system log and the operation log that tell of a missing
        file or resource, each with where it was seen (on a fresh start, the data root's first-start
        notices aside); with since (log_sizes() of an earlier moment), only the lines written after it."""
        found = []
        for name in sorted(os.listdir(self.system.logs)):
            if not name.endswith((".out", ".log")) and name != "syslog":
                continue
            with open(os.path.join(self.system.logs, name), "rb") as raw:
                start = (since or {}).get(name, 0)
                # A log begun again from its start since then is read whole.
                raw.seek(start if start <= os.fstat(raw.fileno()).st_size else 0)
                text = raw.read().decode(errors="replace")
            for line in text.splitlines():
                if MISSING.search(line) and not NOT_MISSING.search(line) and not (
                        fresh and FIRST_START.search(line.strip())):
                    found.append("%s: %s" % (name, line.strip()))
        return found

    def test_a_a_fresh_start_logs_no_missing_file(self):
        self.assertEqual(self.start_lines(fresh=True), [])

    # ---- the About window --------------------------------------------------------------------------

    def test_b_about_information_shows_the_units_values(self):
        page = self.setup_page("about")
        self.shot(grab(), "about")
        values = {name: read(page, (INFO_VALUE_X, y - 24, 290, 48), chars=CODE) for name, y in INFO_ROWS.items()}
        self.assertRegex(values["Serial Number"], r"^\d{5}$", values)
        self.assertEqual(values["Unique Device ID"], values["Serial Number"] + "VTX310", values)
        # The edition: tesseract reads the page font's J, which reaches below the line, as a bracket, so
        # the text drawn there is also taken from the sub panel's own report of its labels.
        model = read(page, (INFO_VALUE_X, INFO_ROWS["Model"] - 24, 290, 48))
        self.assertRegex(model, r"^Z[J)\]}|]$", values)
        x, y = on_sub(INFO_VALUE_X, INFO_ROWS["Model"])
        shown = [label["text"] for label in labelcheck.request(self.labels, "VX2SubPanel")
                 if label["textRect"][0] <= x + 40 and label["textRect"][0] + label["textRect"][2] >= x
                 and label["textRect"][1] <= y <= label["textRect"][1] + label["textRect"][3]]
        self.assertEqual(shown, ["ZJ"])
        self.leave(page)

    def test_c_licence_pages_show_their_documents_and_scroll_by_touch(self):
        page = self.setup_page("about")
        for entry, heading in ((2, "End-User License Agreement"), (3, "Open Source Software")):
            shown = self.menu_entry(page, entry, heading)
            top = read(shown, (LICENCE_TEXT[0], LICENCE_TEXT[1], LICENCE_TEXT[2], 60))
            self.assertIn(heading, top)
            self.shot(grab(), "licence_%d" % entry)
            flick_sub(LICENCE_TEXT[0] + 459, LICENCE_TEXT[1] + 560, -400)
            moved = changed_sub(shown, "the %s text scrolled" % heading, LICENCE_TEXT)
            self.shot(grab(), "licence_%d_flicked" % entry)
            self.assertNotIn(heading, read(moved, (LICENCE_TEXT[0], LICENCE_TEXT[1], LICENCE_TEXT[2], 60)))
            page = moved
        self.leave(page)

    # ---- the Date/Time page and the clocks --------------------------------------------------------

    def test_d_date_time_zone_offset_and_clocks_agree(self):
        page = self.setup_page("date-time")
        self.shot(grab(), "date_time")
        self.assertIn("+0900", read(page, DT_OFFSET))
        self.assertEqual(read(page, DT_AREA), "Asia")
        self.assertEqual(read(page, DT_REGION), "Tokyo")
        shown = read(page, DT_CLOCK)
        now, seconds = tokyo_now()
        self.assertIn(now.strftime("%Y-%m-%d"), shown)
        self.assertLess(off_by(clock_seconds(shown), seconds), 120, "the page's clock %r, Tokyo %s" % (shown, now))
        main = read(grab(), MAIN_CLOCK)
        now, seconds = tokyo_now()
        self.assertLess(off_by(clock_seconds(main), seconds), 120, "the main panel's clock %r, Tokyo %s" % (main, now))
        self.leave(page)

    # ---- the network page --------------------------------------------------------------------------

    def test_e_network_mac_row_is_never_empty(self):
        self.setup_page("network")
        # The network section's first opening tells on the main panel how its settings take effect; while
        # that message stands the other panels are masked. It closes with its OK, as an operator closes it.
        def notice(shown):
            texts = labelcheck.request(self.labels, "VX2MainPanel")
            return texts if any(t["text"] == NETWORK_NOTICE for t in texts) == shown else None

        texts = wait_until(lambda: notice(True), "the network message on the main panel")
        ok = [t["textRect"] for t in texts if t["text"] == "OK" and t["enabled"]]
        self.assertEqual(len(ok), 1, texts)
        x, y, w, h = ok[0]
        xdotool("mousemove", x + w // 2, y + h // 2, "click", "1")
        wait_until(lambda: notice(False), "the network message closed")
        page = settled_sub("the network page, unmasked")
        self.shot(grab(), "network")
        self.assertEqual(read(page, MAC), runsh.ETH0_ADDRESS.upper().replace(":", "-"))
        # The MAC address comes with the live settings' answer, and so do the host name and the name
        # servers: the box's own, from the run's root, never those of the machine the run is on (runsh
        # gives it a name and a name server of its own).
        texts = labelcheck.request(self.labels, "VX2SubPanel")
        self.assertEqual(row_value(texts, "Host Name"), box_host_name(self.system.root), texts)
        hosts = [t["text"] for t in texts if runsh.HOST_NAME in t["text"] or runsh.HOST_DNS in t["text"]]
        self.assertEqual(hosts, [], "the host's own name or name server on the page")
        self.leave(page)

    # ---- the video output page ---------------------------------------------------------------------

    def auto_entry(self):
        """The video page's Auto entry as the sub panel reports it drawn: "Auto(...)" with what the port
        carries."""
        texts = [t["text"] for t in labelcheck.request(self.labels, "VX2SubPanel") if t["text"].startswith("Auto")]
        return texts[0] if len(texts) == 1 else texts

    def input_formats(self, page, expected):
        """The Video Format entries of INPUT 1 (shown first) and of INPUT 2 (its button tapped), once they
        read what is expected or the guard has passed."""
        seen = {}

        def entry(name):
            seen[name] = self.auto_entry()
            return seen[name] == expected[name]

        try:
            wait_until(lambda: entry("IN1"), "INPUT 1's Video Format", guard=15)
            tap_sub(*INPUT2_BUTTON)
            changed_sub(page, "INPUT 2 shown")
            wait_until(lambda: entry("IN2"), "INPUT 2's Video Format", guard=15)
        except AssertionError:
            pass
        self.shot(grab(), "video_input")
        return seen

    def test_f_video_output_rows_show_values_and_the_formats_the_outputs_carry(self):
        page = self.setup_page("video")
        # The inputs carry sources that match the system (1080/60i): the Auto entries read their formats.
        expected = {"IN1": "Auto(HD 1080i)", "IN2": "Auto(1920 x 1080i 59.94Hz)"}
        self.assertEqual(self.input_formats(page, expected), expected)
        page = self.menu_entry(settled_sub("the input page"), 2, "the output page")
        self.assertEqual(self.low_texts("video_output_rgb"), "")
        rows = {name: read(page, rect) for name, rect in OUTPUT_BOXES.items()}
        self.assertEqual(rows["audio"], "PGM", rows)
        self.assertEqual(rows["aspect"], "Letter Box", rows)
        self.assertEqual(rows["format"].replace(" ", ""), "Auto(1920x1080p59.94Hz)", rows)
        tap_sub(*HDMI_BUTTON)
        hdmi = changed_sub(page, "HDMI shown")
        self.shot(grab(), "video_output_hdmi")
        self.assertEqual(read(hdmi, OUTPUT_BOXES["format"]).replace(" ", ""), "Auto(1920x1080i59.94Hz)")
        self.leave(hdmi)

    # ---- the audio setup ---------------------------------------------------------------------------

    def low_texts(self, what):
        image = grab()
        self.shot(image, what)
        labels = labelcheck.request(self.labels, "VX2SubPanel")
        return labelcheck.describe(labelcheck.low_contrast(image, labels, within=(SUB[0], SUB[1], 1280, 768)))

    def test_g_audio_setup_texts_read_and_the_faders_show_their_icon(self):
        page = self.setup_page("audio")
        icon = part(page, FADER2_ICON)
        colours = np.unique(icon.reshape(-1, 3), axis=0)
        self.assertGreater(len(colours), 4, "fader 2's icon is a flat fill")
        page = self.menu_entry(page, 1, "the MIC/LINE page")
        self.assertEqual(self.low_texts("audio_mic_line"), "")
        self.leave(page)

    # ---- the main panel ----------------------------------------------------------------------------

    def test_h_main_panel_move_button_and_tags(self):
        # The sub panel's setup tab masks the main panel: the Audio Mixer tab first, until the mask goes.
        tap_sub(*AUDIO_MIXER_TAB)

        def move_button():
            image = grab().astype(int)
            blue = [x for x in range(470, 575) if image[MOVE_ROW, x, 2] > image[MOVE_ROW, x, 0] + 30]
            return (image, blue) if blue and image[MOVE_ROW, blue, 2].max() > 100 else None

        image, blue = wait_until(move_button, "the main panel unmasked, its Move button")
        self.shot(image, "main")
        # The list frame below: the light column pair nearest the button's end.
        frame = [x for x in range(540, 575) if 90 <= image[FRAME_ROW, x].mean() <= 130]
        self.assertTrue(frame, "no list frame")
        self.assertLessEqual(max(blue), min(frame) + 1, "the Move button ends at %d, the list frame at %s"
                             % (max(blue), frame))
        # Between the LIVE and REC tags the panel's ground shows.
        join = image[TAG_ROW, LIVE_REC_JOIN - 2:LIVE_REC_JOIN + 2]
        self.assertLess(float(np.ptp(join, axis=0).max()), 12, "the tags touch: %s" % join.tolist())

    # ---- the file manager's free space -------------------------------------------------------------

    def test_i_import_and_explorer_show_the_same_free_space(self):
        """The free space the back-end reports: the data root's free blocks, those kept for the superuser
        among them (the back-end runs as root on the box), less the 200 MB it holds back; the explorer and
        the import page show that one figure."""
        def free_gb():
            fs = os.statvfs(os.path.join(self.system.root, "orvanta"))
            return (fs.f_bfree * fs.f_frsize // 1000 - 200000) / 1e6

        # Other writers of the same disk (a suite's tests, a benchmark deleting its files) move its free
        # space meanwhile, by gigabytes at times: the back-end's figure is taken at some moment of the
        # pages' opening, so it lies within what the disk had over that time, sampled all along.
        samples = [free_gb()]
        before = settled_sub("the page before the file manager")
        tap_sub(*FILE_MANAGER_TAB)
        changed_sub(before, "the file manager tab")
        # Its first opening shows its notice on the main panel; the data load follows the OK.
        texts = wait_until(lambda: [t for t in labelcheck.request(self.labels, "VX2MainPanel")
                                    if t["text"] == "OK" and t["enabled"]] or None, "the file manager's notice")
        x, y, w, h = texts[0]["textRect"]
        xdotool("mousemove", x + w // 2, y + h // 2, "click", "1")
        shown = {}
        for name, tab in (("explorer", EXPLORER_TAB), ("import", IMPORT_TAB)):
            tap_sub(*tab)

            def figure():
                samples.append(free_gb())
                m = re.search(r"(\d+\.\d)GB", read(sub_window(grab()), REMAIN))
                return m and float(m.group(1)) > 0 and float(m.group(1))

            shown[name] = wait_until(figure, "a free space figure on the %s page" % name)
            self.shot(grab(), "file_manager_" + name)
        samples.append(free_gb())
        low, high = min(samples), max(samples)
        for name, figure in shown.items():
            self.assertTrue(low - 1.0 < figure < high + 1.0, "%s: %s GB, the free blocks %.1f-%.1f GB meanwhile"
                            % (name, shown, low, high))
        tap_sub(*EXPLORER_TAB)

    # ---- the sub panel's tabs -----------------------------------------------------------------------

    def test_j_the_sub_panel_readme_names_the_tabs_a_fresh_start_shows(self):
        """The sub panel README's count of the tabs a fresh sub panel shows, and their names, are what the
        tab row shows: one button a run of lit columns on the row's black, the text tabs by their texts."""
        with open(os.path.join(SOURCE, "gui/subpanel/README.md"), encoding="utf-8") as f:
            said = re.search(r"A fresh sub panel shows (\w+) tabs: ([^.]+)\.", " ".join(f.read().split()))
        self.assertIsNotNone(said, "the README says which tabs a fresh sub panel shows")
        names = re.split(r", | and ", said.group(2))
        words = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven"]
        self.assertEqual(words.index(said.group(1)) + 1, len(names), said.group(0))
        window = settled_sub("the sub panel")
        lit = np.concatenate([[0], (window[TAB_ROW_Y].max(axis=1) > 40).astype(int), [0]])
        self.assertEqual(int((np.diff(lit) == 1).sum()), len(names), "the buttons of the tab row")
        texts = [t["text"] for t in labelcheck.request(self.labels, "VX2SubPanel")
                 if t["class"] == "VXPushbutton" and SUB[1] <= t["textRect"][1] < SUB[1] + TAB_ROW_Y * 2]
        self.assertTrue(texts, "no text tab reported")
        self.assertEqual([t for t in texts if t not in names], [], "tabs the README does not name")

    # ---- a second start ----------------------------------------------------------------------------

    def test_z_a_second_start_logs_no_missing_file(self):
        os.killpg(self.system.proc.pid, signal.SIGINT)
        self.assertEqual(self.system.wait_end(180), 0, "\n".join(self.system.lines[-20:]))
        before = self.log_sizes()
        type(self).start_and_wait()
        self.assertEqual(self.start_lines(since=before), [])

    # ---- a start at 1080/50i -----------------------------------------------------------------------

    def test_zz_at_50i_the_inputs_and_outputs_carry_the_new_format(self):
        """The system format stored as 1080/50i (as the System page stores it before the power-off it
        asks for), and a start on it: the inputs' and the HDMI output's Auto entries read the 50 Hz
        formats; the RGB output, a computer monitor's, keeps its 1080p at 59.94."""
        os.killpg(self.system.proc.pid, signal.SIGINT)
        self.assertEqual(self.system.wait_end(180), 0, "\n".join(self.system.lines[-20:]))
        stored = os.path.join(self.system.root, "orvanta/defaultuser/resources/Projects/CurrentProject",
                              "ProjectResource/SystemSetupB.xml")
        with open(stored, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(text.count("<memFormat>1</memFormat>"), 1, "the stored system format")
        with open(stored, "w", encoding="utf-8") as f:
            f.write(text.replace("<memFormat>1</memFormat>", "<memFormat>0</memFormat>"))
        type(self).start_and_wait()
        page = self.setup_page("video")
        expected = {"IN1": "Auto(HD 1080i)", "IN2": "Auto(1920 x 1080i 50Hz)"}
        self.assertEqual(self.input_formats(page, expected), expected)
        page = self.menu_entry(settled_sub("the input page"), 2, "the output page")
        self.assertEqual(read(page, OUTPUT_BOXES["format"]).replace(" ", ""), "Auto(1920x1080p59.94Hz)")
        tap_sub(*HDMI_BUTTON)
        hdmi = changed_sub(page, "HDMI shown")
        self.shot(grab(), "video_output_hdmi_50i")
        self.assertEqual(read(hdmi, OUTPUT_BOXES["format"]).replace(" ", ""), "Auto(1920x1080i50Hz)")
        self.leave(hdmi)


# The Media Player page (window coordinates): the play button, the position label and the seek slider
# (1027 x 54 at (232, 242) of the page, its handle 54 wide: the handle's centre runs from 27 to 1000 of the
# slider).
PLAY = (SUB_PAGE[0] + 238 + 75, SUB_PAGE[1] + 138 + 24)
POSITION = (SUB_PAGE[0] + 235, SUB_PAGE[1] + 191, 165, 45)
SEEK = (SUB_PAGE[0] + 232, SUB_PAGE[1] + 242, 1027, 54)
HANDLE = 54
HANDLE_REST = np.array([0x4f, 0x73, 0xa4])
HANDLE_PRESSED = np.array([0xe0, 0x8a, 0x2c])


def stamped_grab():
    """The whole screen as RGB, uint8, and the wall-clock time (time.time()) x11grab took it at: its
    frame's time stamp, read from ffmpeg's showinfo. A grab's own run lasts from a third of a second to
    a second or more, and where in it the picture was taken varies with the load."""
    r = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-loglevel", "info", "-f", "x11grab", "-draw_mouse",
                        "0", "-video_size", "1920x1848", "-i", os.environ["DISPLAY"], "-frames:v", "1", "-copyts",
                        "-vf", "showinfo", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                       capture_output=True, timeout=GUARD, check=True)
    # x11grab stamps its frames with the wall clock, in microseconds.
    stamp = re.search(r"showinfo.* pts:\s*(\d+) ", r.stderr.decode(errors="replace"))
    if not stamp:
        raise AssertionError("no frame time in ffmpeg's output: %s" % r.stderr.decode(errors="replace")[-400:])
    return np.frombuffer(r.stdout, np.uint8).reshape(1848, 1920, 3), int(stamp.group(1)) / 1e6


class ASeekLands(PlayerOnAir, unittest.TestCase):
    clip_name = "Seek"
    seconds = 4
    prefix = "seek_"
    # A clip as ffmpeg makes it by default, with its one key frame at the start: a seek resumes the
    # stream there and must still land where it was asked.
    key_frames = []

    @classmethod
    def start_environment(cls):
        cls.labels = os.path.join(cls.folder, "labels")
        os.makedirs(cls.labels)
        return {"ORVANTA_LABEL_DUMP": cls.labels}

    def setUp(self):
        self.positions = []  # what the position label read, in order, for a failure's message

    def position(self):
        text = read(sub_window(grab()), POSITION)
        self.positions.append(text)
        return text

    def shown_position(self):
        """The position label's text as the sub panel reports it drawn now, in seconds: read while the clip
        plays, where a grab and its reading take longer than the clip's seconds under load."""
        x, y, w, h = POSITION
        (sx, sy), (ex, ey) = on_sub(x, y), on_sub(x + w, y + h)
        for label in labelcheck.request(self.labels, "VX2SubPanel"):
            lx, ly, lw, lh = label["textRect"]
            if sx <= lx + lw // 2 <= ex and sy <= ly + lh // 2 <= ey:
                self.positions.append("shown " + label["text"])
                return clock_seconds(label["text"])
        return None

    @staticmethod
    def drawn_handle(image, face=HANDLE_REST):
        """The seek handle's centre (window x) as a grab shows it in that face (its rest or its pressed
        colour), or None: the middle of the face colour's columns on the slider's middle row."""
        row = sub_window(image).astype(int)[SEEK[1] + SEEK[3] // 2, SEEK[0]:SEEK[0] + SEEK[2]]
        columns = np.where(np.abs(row - face).sum(axis=1) < 24)[0]
        return SEEK[0] + int(columns.min() + columns.max()) // 2 if len(columns) else None

    def handle_centre(self):
        """The seek handle's centre (window x) as drawn now, at rest."""
        return self.drawn_handle(grab())

    def press_moving_handle(self):
        """The handle of a playing clip pressed and held; returns where (window x) and how many media
        service calls there were before the press. The handle moves on while a grab is taken, read and
        the press sent (it runs the groove in the clip's length, in the sub panel's 100 ms steps): the
        press goes where the handle drawn at the grab's own time stamp has got to at the clip's pace by
        the press. A press the handle has already passed or not yet reached takes nothing (the clip
        plays on; its release asks nothing): once a grab after the press shows the handle at rest past
        the press point by more than half its width, the press is let go and aimed again from that
        grab. The press took when the handle shows its pressed face or the service was asked to pause."""
        pace = (SEEK[2] - HANDLE) / self.seconds
        y = SEEK[1] + SEEK[3] // 2
        attempts = []
        before = len(self.service_calls())
        image, taken = stamped_grab()
        lead = 0.05  # what an xdotool run takes, until one is timed
        end = time.monotonic() + GUARD
        while len(attempts) < 6 and time.monotonic() < end:
            seen = self.drawn_handle(image)
            if seen is None:
                raise AssertionError("no handle at rest to press; presses so far %s" % attempts)
            before = len(self.service_calls())
            aim = round(seen + pace * (time.time() + lead - taken))
            if aim > SEEK[0] + SEEK[2] - HANDLE // 2:
                attempts.append({"drawn": seen, "aim past the groove's end": aim})
                break
            sent = time.time()
            xdotool("mousemove", *on_sub(aim, y), "mousedown", "1")
            lead = time.time() - sent
            attempts.append({"drawn": seen, "drawn at": round(taken - sent, 3), "pressed at": aim})
            while time.monotonic() < end:
                image, taken = stamped_grab()
                if "pause" in self.service_calls()[before:] or self.drawn_handle(image, HANDLE_PRESSED) is not None:
                    print("the playing handle taken by press %d of %s" % (len(attempts), attempts), file=sys.stderr)
                    return aim, before
                now = self.drawn_handle(image)
                if taken > sent and now is not None and now - aim > HANDLE // 2:
                    attempts[-1]["then"] = now
                    xdotool("mouseup", "1")
                    break
        raise AssertionError("no press took the playing handle; presses (window x, drawn at: the grab's time "
                             "less the press's) %s; the media service's calls since: %s" %
                             (attempts, self.service_calls()[before:]))

    def at_second(self, second):
        """The groove's point of a place of the clip (window x)."""
        return SEEK[0] + HANDLE // 2 + round(second / self.seconds * (SEEK[2] - HANDLE))

    def service_calls(self):
        return re.findall(r"^MediaPlayerService::(play|pause|seek)$", self.system.output("VX2MediaService"), re.M)

    def playing(self):
        """Whether the play button shows the pause symbol (two bars: two dark columns apart)."""
        icon = part(sub_window(grab()), (PLAY[0] - 16, PLAY[1] - 16, 32, 32))
        dark = (icon.max(axis=2) < 80).any(axis=0)
        runs = np.diff(np.concatenate([[0], dark.astype(int), [0]]))
        return int((runs == 1).sum()) >= 2

    def finger_drag(self, start, end, pressed=False):
        """The drag a person makes, in one xdotool run as the report of the fault wrote it: pressed at
        start (window x) on the groove's row, twelve moves 0.067 s apart evenly to end, and let go 0.05 s
        after the last; pressed: the finger is down at start already."""
        y = SEEK[1] + SEEK[3] // 2
        (sx, sy), ex = on_sub(start, y), on_sub(end, y)[0]
        steps = [] if pressed else ["mousemove", sx, sy, "mousedown", "1"]
        for i in range(1, 13):
            steps += ["sleep", "0.067", "mousemove", sx + round((ex - sx) * i / 12), sy]
        xdotool(*steps, "sleep", "0.05", "mouseup", "1")

    def test_a_seek_lands_paused_and_a_drag_while_playing_plays_on(self):
        try:
            self.seek_and_drag()
        except AssertionError as e:
            self.shot(grab().astype(np.float64), "failed")
            raise AssertionError("%s; the position read, last first: %s" % (e, self.positions[::-1][:30])) from e

    def seek_and_drag(self):
        self.import_clip()
        self.add_media_player()
        self.open_tab()
        self.choose_in_dialog()
        wait_until(lambda: self.handle_centre() is not None, "the seek handle", guard=60)
        tap_sub(*PLAY)
        wait_until(self.playing, "the clip playing")
        wait_until(lambda: self.shown_position() == 2, "the position at 00:00:02", guard=30)
        tap_sub(*PLAY)
        wait_until(lambda: not self.playing(), "the clip paused")
        paused_at = len(self.service_calls())
        start = wait_until(self.handle_centre, "the paused handle")
        self.shot(grab().astype(np.float64), "paused")
        self.finger_drag(start, self.at_second(3))
        released = time.monotonic()

        def landed():
            """The position read, the handle's centre, and whether the pause symbol shows, on one grab."""
            image = grab()
            seen["grab"] = image
            seen["shown"] = (clock_seconds(read(sub_window(image), POSITION)), self.drawn_handle(image),
                             self.playing())
            at, handle, playing = seen["shown"]
            return at == 3 and handle is not None and abs(handle - self.at_second(3)) < HANDLE // 2 and not playing

        seen = {}
        wait_until(landed, "00:00:03, the handle at 3 s and the play symbol after the drag",
                   seen=lambda: "%s; the media service's calls since the pause: %s" % (
                       seen.get("shown"), self.service_calls()[paused_at:]))
        # And still there on a grab 2 s after the release, where the report of the fault read it: a clip
        # that the drag had set playing would have run to its end by then (3 s of a 4 s clip).
        time.sleep(max(0.0, released + 2.0 - time.monotonic()))
        self.assertTrue(landed(), "2 s after the release: %s" % (seen["shown"],))
        self.shot(seen["grab"].astype(np.float64), "sought")
        self.assertNotIn("play", self.service_calls()[paused_at:])

        # While it plays: back to the start (paused, as above), played, and at 2 s the handle drawn back
        # to 1 s and let go: pause, seek, play, and on from there.
        self.finger_drag(self.handle_centre(), self.at_second(0))
        wait_until(lambda: clock_seconds(self.position()) == 0, "the position at 00:00:00 after the drag")
        tap_sub(*PLAY)
        wait_until(self.playing, "the clip playing again")
        wait_until(lambda: self.shown_position() == 2, "the position at 00:00:02 again", guard=30)
        start, before = self.press_moving_handle()
        self.finger_drag(start, self.at_second(1.2), pressed=True)
        wait_until(lambda: self.service_calls()[before:][-1:] == ["play"], "play after the drag",
                   seen=lambda: "the media service's calls since the press: %s" % self.service_calls()[before:])
        calls = self.service_calls()[before:]
        self.assertEqual(calls[0], "pause", calls)
        self.assertIn("seek", calls)
        landed = wait_until(lambda: (lambda t: t if t is not None and 1 <= t <= 2 else None)(
            self.shown_position()), "the position at 1 s after the drag")
        wait_until(lambda: (self.shown_position() or 0) > landed, "the clip playing on")
        self.assertTrue(self.playing())


if __name__ == "__main__":
    unittest.main()
