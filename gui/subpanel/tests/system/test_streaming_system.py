"""The streaming tab end to end on the emulated card, with the real streaming service at its identity and
nginx with the RTMP module recording every stream: the main panel's place stores the destination
(URL and stream key) through the back-end's streaming-setting manager; the tab shows it, the preset
"Low Bandwidth-Flash" and the AUX source are chosen on the page, LIVE is tapped, later LIVE again and
the stop confirmation answered Yes. ffprobe reads nginx's recording, xmllint the stored setting, and no file of
the run's var/ holds the key.

As root, the settings import (import_steps, for the block's single run too): a USB stick of the harness's
own (stickroot) holds good.xml and nourl.xml; the first, chosen in the tab's import dialog, is shown and
stored; the second raises 2042 naming it and leaves the stored setting as it was; nothing stays mounted
below the run's media folder."""

import glob
import json
import os
import stat
import subprocess
import time
import unittest

import numpy

import ptcpeer

import stickroot
import systemrun as s

KEY = "SECRETKEY123"
# The streaming page's places (page coordinates): the LIVE button, the live time, the whole page.
LIVE = (777 + 157 + 80, 271 + 83 + 24)
LIVE_TIME = (777 + 150, 271 + 37, 220, 30)
# The preset combo and its list's "Low Bandwidth-Flash" row; the video source combo and its list's "AUX" row
# (that list opens upwards).
PRESETS, LOW = (202 + 283, 212 + 25), (482, 405)
VIDEO, AUX = (202 + 147, 570 + 25), (349, 533)
PAGE = (0, 0, 1264, 702)
YES = 2
STOP_LIVE = 0  # ID_1004


RecordingNginx = s.RecordingNginx


def probe(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "stream=codec_type,codec_name,width,height,sample_rate", "-of", "json", path],
                         capture_output=True, text=True, timeout=s.GUARD)
    if run.returncode != 0:
        return None
    return {st["codec_type"]: st for st in json.loads(run.stdout).get("streams", [])}


class StreamingSteps(s.Steps):
    def store_setting(self):
        """The main panel's place as one more client of the streaming-setting manager: the destination
        stored (the operator's typing is the unit tests'), preset 1 and the programme picture to start
        from."""
        main = self.run.main
        sid = s.IFACES["IStreamingManager"]["id"]

        def call(name, payload=b""):
            main.panel.call(sid, s.w.method("IStreamingManager", name), ptcpeer.pack("int32", main.streaming) + payload)

        call("setStreamingURL", ptcpeer.pack("wstring", self.run.nginx.url()))
        call("setStreamingKey", ptcpeer.pack("wstring", KEY))
        call("setStreamingURLIsFull", ptcpeer.pack("int", 0))
        call("setEncodePresetID", ptcpeer.pack("int32", 1))
        call("setVideoSource", ptcpeer.pack("int", 1))
        # Every request before it has been handled once the setting comes back.
        call("getStreamingParam")
        values = main.wait("getStreamingParamCallBack")
        self.assertEqual(s.w.text(values[1]), KEY)

    def live_stream(self):
        run, main = self.run, self.run.main
        self.store_setting()
        before = s.region(PAGE)
        self.enter_tab("Streaming", "Enter SubPanel Streaming window.")
        s.wait_until(lambda: abs(s.region(PAGE) - before).sum() > 100000, "the streaming tab")
        s.settled(PAGE, "streaming tab")
        s.grab("streaming_tab")

        def chose(line):
            return lambda: any("[Streaming] 200: " + line in l for l in run.operations())

        def open_list(combo, what):
            """Taps a combo box and waits until its list has opened and stopped moving."""
            closed = s.region(PAGE)
            s.tap(s.on_page(*combo))
            s.wait_until(lambda: abs(s.region(PAGE) - closed).sum() > 1000000, what)  # more than the pointer
            s.settled(PAGE, what)

        # The operator's choices on the page: the low-bandwidth preset and the AUX picture.
        open_list(PRESETS, "the preset list open")
        s.tap(s.on_page(*LOW))
        s.wait_until(chose("Select Encode Presets Low Bandwidth-Flash"), "the preset chosen")
        s.settled(PAGE, "the preset list closed")
        open_list(VIDEO, "the video source list open")
        s.tap(s.on_page(*AUX))
        s.wait_until(chose("Select Video Source AUX"), "the AUX source chosen")
        idle = s.region(LIVE_TIME)
        with main.answering({STOP_LIVE: YES}):
            self.go_live(idle)

    def go_live(self, idle):
        run, main = self.run, self.run.main
        s.tap(s.on_page(*LIVE))
        record = os.path.join(run.nginx.records, KEY + ".flv")
        s.wait_until(lambda: os.path.exists(record) and os.path.getsize(record) > 400000, "nginx's recording grow",
                     guard=120)
        s.wait_until(lambda: abs(s.region(LIVE_TIME) - idle).sum() > 1000, "the live time running")
        s.grab("streaming_live")
        s.tap(s.on_page(*LIVE))
        main.wait("postMessageNotify", lambda v: v[5] == STOP_LIVE, "the stop confirmation")
        s.wait_until(lambda: (s.region(LIVE_TIME) == idle).all(), "--:--:-- again", guard=60)
        s.grab("streaming_stopped")

        streams = s.wait_until(lambda: probe(record), "a readable recording")
        self.assertEqual(streams["video"]["codec_name"], "h264")
        self.assertEqual((streams["video"]["width"], streams["video"]["height"]), (640, 360))
        self.assertEqual(streams["audio"]["codec_name"], "aac")
        self.assertEqual(streams["audio"]["sample_rate"], "48000")

        settings = glob.glob(os.path.join(run.root, "orvanta", "**", "StreamingSettingB.xml"), recursive=True)
        self.assertTrue(settings, "the stored setting")
        for path in settings:
            subprocess.run(["xmllint", "--noout", path], check=True, timeout=s.GUARD)
            self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600, path)
        current = max(settings, key=os.path.getmtime)

        def element(name):
            return subprocess.run(["xmllint", "--xpath", "string(//StreamingSetting/%s)" % name, current],
                                  capture_output=True, text=True, timeout=s.GUARD).stdout.strip()

        self.assertEqual(element("mStreamingURL"), run.nginx.url())
        self.assertEqual(element("mStreamingKey"), KEY)
        self.assertEqual(element("mEncodePresets"), "3")
        self.assertEqual(element("mVideoSource"), "2")
        found = subprocess.run(["grep", "-rl", KEY, os.path.join(run.root, "var")], capture_output=True, text=True,
                               timeout=s.GUARD)
        self.assertEqual(found.stdout, "", "files of var/ holding the key")
        self.assertTrue(any("[Streaming] 200: Start Live Streaming" in l for l in run.operations()))
        self.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")


def steps(case, run, stick=None):
    """The live stream, on a run started with streaming=True."""
    StreamingSteps(case, run, stick).live_stream()


class StreamingTab(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun(streaming=True)
        self.addCleanup(self.run.stop)
        self.run.start()

    def test_a_live_stream_reaches_nginx_and_the_key_stays_out_of_the_logs(self):
        steps(self, self.run)


# The settings import: the page's Import button and its two fields (page coordinates).
IMPORT = (1092 + 80, 161 + 24)
URL_FIELD = (202, 27, 934, 48)
KEY_FIELD = (202, 99, 1050, 48)
# What the stick brings, and what is stored before it (of other lengths, so the masked key differs too).
GOOD_URL, GOOD_KEY = "rtmp://192.0.2.15:1935/import", "IMPORTKEY4711"
NOURL_KEY = "NOURLKEY0815"
BEFORE_URL, BEFORE_KEY = "rtmp://192.0.2.7/before", "BEFORE9"
ID_2042, ID_0028 = 3, 20
# The import dialog's place in the window (centred on it) and its device combo (the dialog's coordinates).
DIALOG = (221, 45)
DEVICES = (125 + 196, 74 + 25)
# The device list's first row below the combo, the file list's first row and pitch, OK; the dialog's
# face in page coordinates.
DEVICE_ROW = (125 + 196, 74 + 50 + 42)
FIRST_ROW = (300, 225)
ROW_PITCH = 64
DIALOG_OK = (486 + 80, 602 + 24)
DIALOG_FACE = (DIALOG[0] - s.PAGE[0], DIALOG[1] - s.PAGE[1], 838, 678)
OK = 1


def mask_length():
    """How many characters the key field masks: the bright dots along its middle row."""
    row = s.region(KEY_FIELD)[KEY_FIELD[3] // 2, 8:-8].max(axis=1) > 150
    return int(numpy.count_nonzero(row[1:] & ~row[:-1]) + (1 if row[0] else 0))


def in_dialog(x, y):
    return s.at(DIALOG[0] + x, DIALOG[1] + y)


def profile(url, key):
    """A streaming settings file as encoders export it: the destination in output/rtmp."""
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<flashmedialiveencoder_profile>\n  <output>\n    <rtmp>\n"
            "      <url>%s</url>\n      <backup_url></backup_url>\n      <stream>%s</stream>\n    </rtmp>\n"
            "  </output>\n</flashmedialiveencoder_profile>\n" % (url, key)).encode()


def store_destination(main, url, key):
    """The main panel's place stores a destination through the streaming-setting manager (Full off, so
    the page's key field and Import button stay enabled), up to its own reply."""
    sid = s.IFACES["IStreamingManager"]["id"]

    def call(name, payload=b""):
        main.panel.call(sid, s.w.method("IStreamingManager", name), ptcpeer.pack("int32", main.streaming) + payload)

    call("setStreamingURL", ptcpeer.pack("wstring", url))
    call("setStreamingKey", ptcpeer.pack("wstring", key))
    call("setStreamingURLIsFull", ptcpeer.pack("int", 0))
    if stored_after_barrier(main) != (url, key):
        raise AssertionError("the destination not stored")


def stored_after_barrier(main):
    """The destination the manager holds, asked by the main panel's place (the manager handles its
    requests one after another, so the reply follows every request it had before)."""
    sid = s.IFACES["IStreamingManager"]["id"]
    with main.cond:
        seen = len(main.journal)
    main.panel.call(sid, s.w.method("IStreamingManager", "getStreamingParam"), ptcpeer.pack("int32", main.streaming))
    with main.cond:
        main.cond.wait_for(lambda: any(n == "getStreamingParamCallBack" for _, n, _ in main.journal[seen:]), s.GUARD)
        values = [v for _, n, v in main.journal[seen:] if n == "getStreamingParamCallBack"]
    if not values:
        raise AssertionError("no getStreamingParamCallBack")
    return s.w.text(values[-1][0]), s.w.text(values[-1][1])


def stored_setting(run):
    """The streaming setting the back-end saved last (StreamingSettingB.xml), or None."""
    found = glob.glob(os.path.join(run.root, "orvanta", "**", "StreamingSettingB.xml"), recursive=True)
    return max(found, key=os.path.getmtime) if found else None


def stored_destination(run):
    path = stored_setting(run)
    if not path:
        return None
    return (s.xpath(path, "string(//StreamingSetting/mStreamingURL)"),
            s.xpath(path, "string(//StreamingSetting/mStreamingKey)"))


def import_steps(case, run, stick):
    """The streaming settings import from the stick, as the operator taps it, on a started run whose
    programs had stick.env(): good.xml's destination is shown and stored; nourl.xml raises 2042 naming it
    and changes nothing; the stick is released after each. Ends on the streaming tab with no box open."""
    main = run.main
    media = os.path.join(run.root, "media")
    case.assertEqual(stickroot.mounts_below(media), [], "the stick in the system's hands at the start")
    stick.put({"good.xml": profile(GOOD_URL, GOOD_KEY), "nourl.xml": profile("", NOURL_KEY)})
    # The list shows files before folders, the newest first: good.xml, nourl.xml, then lost+found.
    with stick.mounted(writable=True) as point:
        now = time.time()
        for age, name in ((1, "good.xml"), (2, "nourl.xml")):
            os.utime(os.path.join(point, name), (now - age * 86400, now - age * 86400))
    rows = {"good.xml": 0, "nourl.xml": 1}

    def enter_tab(key, what):
        """The tab entered again (each entry refreshes the page from the stored setting), up to the key
        field masking as many characters as key has."""
        before = len([l for l in run.operations() if "Enter SubPanel Streaming window." in l])
        s.tap_tab("Streaming")
        s.wait_until(lambda: len([l for l in run.operations() if "Enter SubPanel Streaming window." in l]) > before,
                     "the streaming tab entered")
        s.wait_until(lambda: mask_length() == len(key), what)
        return s.settled(URL_FIELD, what), s.settled(KEY_FIELD, what)

    # The fields as the page shows good.xml's destination when it is the stored one, then another
    # destination stored and shown in their place.
    store_destination(main, GOOD_URL, GOOD_KEY)
    good_url, good_key = enter_tab(GOOD_KEY, "the page showing the file's destination")
    store_destination(main, BEFORE_URL, BEFORE_KEY)
    before_url, before_key = enter_tab(BEFORE_KEY, "the page showing the destination before the import")
    case.assertFalse((before_url == good_url).all(), "other URLs shown alike")
    case.assertEqual(stored_destination(run), (BEFORE_URL, BEFORE_KEY))

    saved = {k: main.choices.get(k) for k in (ID_0028, ID_2042)}
    main.choices[ID_0028] = main.choices[ID_2042] = OK

    def import_file(name, grab):
        with main.cond:
            seen = len(main.journal)
        page = s.region(PAGE)
        s.tap(s.on_page(*IMPORT))
        s.wait_until(lambda: abs(s.region(PAGE) - page).sum() > 100000, "the import dialog")
        dialog = s.settled(DIALOG_FACE, "the import dialog")
        s.grab(grab + "_dialog")
        s.tap(in_dialog(*DEVICES))
        s.wait_until(lambda: abs(s.region(DIALOG_FACE) - dialog).sum() > 100000, "the device list")
        s.settled(DIALOG_FACE, "the device list")
        s.grab(grab + "_devices")
        listed = s.region(DIALOG_FACE)
        s.tap(in_dialog(*DEVICE_ROW))
        s.wait_until(lambda: abs(s.region(DIALOG_FACE) - listed).sum() > 100000, "the stick's files")
        s.settled(DIALOG_FACE, "the stick's files")
        s.grab(grab + "_files")
        # Each listing leaves the stick unmounted.
        s.wait_until(lambda: stickroot.mounts_below(media) == [], "the stick released after the listing")
        s.tap(in_dialog(FIRST_ROW[0], FIRST_ROW[1] + rows[name] * ROW_PITCH))
        s.wait_until(lambda: any("[Streaming Import] 200: Select" + name + "File" in l for l in run.operations()),
                     name + " chosen")
        s.grab(grab + "_chosen")
        s.tap(in_dialog(*DIALOG_OK))
        return seen

    # good.xml: its destination shown and stored, the stick released.
    import_file("good.xml", "import_good")
    s.wait_until(lambda: stored_destination(run) == (GOOD_URL, GOOD_KEY), "the file's destination stored")
    main.wait("postMessageNotify", lambda v: v[5] == ID_0028, "the import's completion")
    s.wait_until(lambda: (s.region(URL_FIELD) == good_url).all() and (s.region(KEY_FIELD) == good_key).all(),
                 "the file's destination shown")
    case.assertEqual(mask_length(), len(GOOD_KEY))
    s.wait_until(lambda: stickroot.mounts_below(media) == [], "the stick released after the import")
    s.grab("import_good_done")
    setting = stored_setting(run)
    subprocess.run(["xmllint", "--noout", setting], check=True, timeout=s.GUARD)
    after_good = s.sha256(setting)

    # nourl.xml: 2042 naming it, the destination neither stored nor shown, the stick released.
    seen = import_file("nourl.xml", "import_nourl")
    refused = main.wait("postMessageNotify", lambda v: v[5] == ID_2042, "2042")
    case.assertEqual(s.w.text(refused[4]), "nourl.xml")
    with main.cond:
        case.assertFalse([v for _, n, v in main.journal[seen:] if n == "postMessageNotify" and v[5] == ID_0028],
                         "a completion for a file without URL")
    s.wait_until(lambda: stickroot.mounts_below(media) == [], "the stick released after the refused import")
    # Asked after the page's 2042, the manager answers after whatever the page sent before it.
    case.assertEqual(stored_after_barrier(main), (GOOD_URL, GOOD_KEY))
    case.assertEqual(s.sha256(stored_setting(run)), after_good, "the stored setting rewritten")
    case.assertEqual(stored_destination(run), (GOOD_URL, GOOD_KEY))
    case.assertTrue((s.region(URL_FIELD) == good_url).all() and (s.region(KEY_FIELD) == good_key).all(),
                    "the page shows the destination it had")
    s.grab("import_nourl_done")

    for key in (GOOD_KEY, NOURL_KEY):
        found = subprocess.run(["grep", "-rl", key, os.path.join(run.root, "var")], capture_output=True, text=True,
                               timeout=s.GUARD)
        case.assertEqual(found.stdout, "", "files of var/ holding a stream key")
        case.assertFalse([l for l in run.panel.lines if key in l], "the sub panel's output holding a stream key")
    case.assertFalse(s.keyboard_shown(), "the soft keyboard left open")
    for k, v in saved.items():
        if v is None:
            main.choices.pop(k, None)
        else:
            main.choices[k] = v


class StreamingImport(unittest.TestCase):
    """The settings import from a USB stick of the harness's own (root: loop devices, a mount
    namespace)."""

    def setUp(self):
        if _no_stick:
            self.skipTest(_no_stick)
        self.run, self.stick = s.start_with_stick(self)

    def test_a_settings_file_from_the_stick_sets_the_destination_and_one_without_url_changes_nothing(self):
        import_steps(self, self.run, self.stick)


_no_stick = None


def setUpModule():
    # The stick's mount namespace is made before any thread of the process starts; without root the
    # import case alone is skipped, saying why.
    global _no_stick
    try:
        stickroot.enter()
    except unittest.SkipTest as e:
        _no_stick = str(e)


if __name__ == "__main__":
    unittest.main()
