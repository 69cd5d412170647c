"""The streaming tab end to end on the emulated card, with the real streaming service at its identity and
nginx with the RTMP module recording every stream: the main panel's place stores the destination
(URL and stream key) through the back-end's streaming-setting manager; the tab shows it, the preset
"Low Bandwidth-Flash" and the AUX source are chosen on the page, LIVE is tapped, later LIVE again and
the stop confirmation answered Yes. ffprobe reads nginx's recording, xmllint the stored setting, and no file of
the run's var/ holds the key."""

import glob
import json
import os
import stat
import subprocess
import time
import unittest

import ptcpeer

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

        # The operator's choices on the page: the low-bandwidth preset and the AUX picture.
        s.tap(s.on_page(*PRESETS))
        time.sleep(0.5)  # the list's opening animation, not a wait for an event
        s.tap(s.on_page(*LOW))
        s.wait_until(chose("Select Encode Presets Low Bandwidth-Flash"), "the preset chosen")
        s.tap(s.on_page(*VIDEO))
        time.sleep(0.5)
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


if __name__ == "__main__":
    unittest.main()
