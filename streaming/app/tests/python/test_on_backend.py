"""The back-end on the emulated card (under the sysdaemons double), this service at 1005 and nginx on
loopback: a panel played by the Python frame peer sets a stream and a recording on the back-end's
streaming controller and starts both; ffprobe reads the stream from nginx and the recorded clip."""

import glob
import json
import os
import socket
import subprocess
import sys
import threading
import time
import unittest

import ptcpeer
import rccsettings
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../rcc/tests/py"))
import rcc_client  # noqa: E402
from test_host import CAT, GUARD, Lines, method
from test_streaming_service import PROGRAM, Nginx
from test_ucs import UcsCase, await_frame

SC, SCC, SCN = "IStreamingController", "IStreamingControllerCallBack", "IStreamingControllerNotify"


def probe(target, *entries):
    r = subprocess.run(["ffprobe", "-v", "error", "-rw_timeout", "20000000", "-show_entries", ",".join(entries),
                        "-of", "json", target], capture_output=True, text=True, timeout=90)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


class Throttle:
    """A loopback TCP proxy that lets the publisher's bytes through at a fixed rate (a slow uplink)."""

    def __init__(self, target_port, bits_per_second):
        self.target, self.rate = target_port, bits_per_second / 8.0
        self.server = socket.socket()
        # Small kernel buffers on the slow side, so the publisher's own send buffers fill, not the kernel's.
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen()
        self.port = self.server.getsockname()[1]
        self.closing = threading.Event()
        self.sockets = [self.server]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while not self.closing.is_set():
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            upstream = socket.create_connection(("127.0.0.1", self.target))
            self.sockets += [client, upstream]
            threading.Thread(target=self.pump, args=(client, upstream, True), daemon=True).start()
            threading.Thread(target=self.pump, args=(upstream, client, False), daemon=True).start()

    def pump(self, src, dst, throttled):
        start, sent = time.monotonic(), 0
        try:
            while not self.closing.is_set():
                data = src.recv(1024 if throttled else 65536)
                if not data:
                    break
                dst.sendall(data)
                if throttled:
                    sent += len(data)
                    # Holds each block back until the rate allows it: the sender's buffers fill.
                    due = start + sent / self.rate
                    while time.monotonic() < due and not self.closing.is_set():
                        self.closing.wait(due - time.monotonic())
        except OSError:
            pass
        for sock in (src, dst):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def url(self):
        return "rtmp://127.0.0.1:%d/live" % self.port

    def close(self):
        self.closing.set()
        for sock in self.sockets:
            sock.close()


class OnBackEnd(UcsCase):
    workers = (7, 8)

    def setUp(self):
        super().setUp()
        self.nginx = Nginx(os.path.join(self.tmp.name, "nginx"))
        self.service = self.out = self.rcc_port = None

    def start_service(self):
        """This service, with a text-server port of the case's own in the settings the back-end's first
        start copied from the factory data (a settings file there before the copy would stop it); the
        back-end waits for the service before it opens its endpoint."""
        self.ucs.wait_for(rccsettings.READY_FOR_SETTINGS)
        user = os.path.join(self.root, "orvanta/defaultuser")
        self.rcc_port = rccsettings.give_port(rccsettings.settings_file(user))
        self.service = subprocess.Popen([PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        env=dict(self.env, STREAMING_HOST_LOG="1"))
        self.procs.append(self.service)
        self.out = Lines(self.service)
        self.out.wait_for("^-- streaming service init ok --$")
        rccsettings.assert_listening(self.out, self.rcc_port)

    def tearDown(self):
        self.nginx.close()
        super().tearDown()

    def notice(self, panel, name):
        try:
            f = await_frame(panel, 9, method(SCN, name))
        except AssertionError:
            # What both processes said last, for the reader of the failure.
            for lines in (self.out, self.ucs):
                while not lines.lines.empty():
                    lines.seen.append(lines.lines.get())
            print("\n".join(["service: " + l for l in self.out.seen[-80:]] + ["back-end: " + l for l in self.ucs.seen]))
            raise
        return f.items()[0][2]

    def text_server(self):
        """A raw client of the service's text server at the case's port, past the first prompt."""
        c = rcc_client.Client(self.rcc_port, timeout=GUARD)
        self.addCleanup(c.close)
        return c.ready()

    def prepare(self, vod=1, url=None):
        """The back-end up, a panel registered at the streaming controller with preset 2, the nginx URL,
        the key and the VOD name set; the panel and its client id."""
        self.start()
        self.start_service()
        self.ucs.wait_for(r"main 203: UCS is initialized success")
        panel = self.panel(1)
        cid = panel.register(SC)
        panel.register_notify(SC, cid)
        panel.barrier()
        info = (ptcpeer.pack("int32", cid) + ptcpeer.pack("int", vod) + ptcpeer.pack("int32", 2) +
                ptcpeer.pack("wstring", url or self.nginx.url()) + ptcpeer.pack("wstring", "SECRETKEY123") +
                ptcpeer.pack("int", 0) + ptcpeer.pack("wstring", "clip") + ptcpeer.pack("int", 0) +
                ptcpeer.pack("int", 0))
        # The back-end sends its settings with the id the service gave it, which comes back on another
        # connection: until it has arrived, the service refuses them (id 0). Sent again until taken.
        self.out.wait_for("Streaming 100: R,GUI@127.0.0.1,CONNECTED")
        end = time.monotonic() + GUARD
        while True:
            panel.call(CAT[SC]["id"], method(SC, "setStreamingInfo"), info)
            await_frame(panel, 7, method(SCC, "setStreamingInfoCallBack"))
            line = self.out.wait_for(r"Flash config, real video bitrate|configFlash, not is EnableID")
            if "real video bitrate" in line:
                break
            self.out.seen.remove(line)
            self.assertLess(time.monotonic(), end, "the back-end never used its client id")
        return panel, cid

    def test_a_panel_streams_and_records_through_the_back_end(self):
        panel, cid = self.prepare()
        panel.call(CAT[SC]["id"], method(SC, "startStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "startStreamingNotify"), 0x20000001)
        panel.call(CAT[SC]["id"], method(SC, "startVODRecord"), ptcpeer.pack("int32", cid))
        started = time.monotonic()
        self.assertEqual(self.notice(panel, "startVODRecordNotify"), 0x20000003)
        self.assertEqual(self.text_server().reply(b"PUBLISHER"), b"200 PUBLISHER RUNNING")

        live = probe(self.nginx.url() + "/SECRETKEY123", "stream=codec_name,width,height,avg_frame_rate,r_frame_rate,"
                     "sample_rate,channels")["streams"]
        video = next(s for s in live if s["codec_name"] == "h264")
        audio = next(s for s in live if s["codec_name"] == "aac")
        self.assertEqual((video["width"], video["height"]), (1280, 720))
        num, den = (int(x) for x in video["r_frame_rate"].split("/"))
        self.assertAlmostEqual(num / den, 29.97, delta=0.1)
        self.assertEqual((int(audio["sample_rate"]), audio["channels"]), (48000, 2))

        # About ten seconds of recording, however long the probe took.
        end = started + 10
        while time.monotonic() < end:
            time.sleep(0.1)
        panel.call(CAT[SC]["id"], method(SC, "stopVODRecord"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "stopVODRecordNotify"), 0x20001023)
        clips = glob.glob(os.path.join(self.root, "orvanta", "**", "clip*.f4v"), recursive=True)
        self.assertEqual(len(clips), 1, clips)
        got = probe(clips[0], "stream=index,codec_type,codec_name,profile,width,height:format=duration")
        kinds = [s["codec_type"] for s in got["streams"]]
        self.assertEqual(kinds[0], "audio", kinds)
        audio = got["streams"][0]
        video = next(s for s in got["streams"] if s["codec_type"] == "video")
        self.assertEqual((audio["codec_name"], audio["profile"]), ("aac", "LC"))
        self.assertEqual((video["codec_name"], video["width"], video["height"]), ("h264", 960, 540))
        self.assertAlmostEqual(float(got["format"]["duration"]), 10, delta=1)
        info = subprocess.run(["mediainfo", "--Inform=General;%Format%|%IsStreamable%", clips[0]],
                              capture_output=True, text=True, timeout=GUARD)
        self.assertEqual(info.stdout.strip(), "MPEG-4|Yes")
        with open(clips[0], "rb") as f:
            data = f.read()
        # The AAC decoder configuration: LC, 48 kHz, two channels.
        esds = data.find(b"esds")
        self.assertGreater(esds, 0)
        self.assertIn(b"\x11\x90", data[esds:esds + 64])
        thumbs = glob.glob(os.path.join(self.root, "orvanta", "**", "thumbnail.bmp"), recursive=True)
        self.assertTrue(thumbs)
        self.assertEqual(os.path.getsize(thumbs[0]), 1555254)

        panel.call(CAT[SC]["id"], method(SC, "stopStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "stopStreamingNotify"), 0x20000002)
        out = "\n".join(self.out.seen + self.ucs.seen)
        self.assertNotIn("SECRETKEY123", out)

    def test_nginx_killed_during_a_live_stream_stops_the_line(self):
        panel, cid = self.prepare()
        panel.call(CAT[SC]["id"], method(SC, "startStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "startStreamingNotify"), 0x20000001)
        self.nginx.close()
        self.assertEqual(self.notice(panel, "networkStatusNotify") & 0xFFFFFFFF, 0x80010013)
        self.assertEqual(self.notice(panel, "stopStreamingNotify"), 0x20000002)
        # No recording holds the capture: it stops with the line (the stop may still be finishing).
        text = self.text_server()
        end = time.monotonic() + GUARD
        while True:
            got = text.reply(b"CAPTURE")
            if got.startswith(b"205 ") or time.monotonic() > end:
                break
            time.sleep(0.1)
        self.assertEqual(got, b"205 CAPTURE STOPPING")

    def test_a_slow_uplink_live_stream_drops_a_rung_and_reports_its_throughput_to_the_panel(self):
        proxy = Throttle(self.nginx.port, 150000)
        self.addCleanup(proxy.close)
        panel, cid = self.prepare(url=proxy.url())
        text = self.text_server()
        self.assertEqual(text.reply(b"VVRATE 5").split(), [b"238", b"5"])
        # Preset 2's own rate (3000), not the 600 of a display value.
        self.assertEqual(text.reply(b"VCBITRATE"), b"233 3000")
        panel.call(CAT[SC]["id"], method(SC, "startStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "startStreamingNotify"), 0x20000001)
        self.notice(panel, "getThroughput")
        # The renderer's buffers fill behind the slow uplink: the buffer-driven mode takes the video
        # one rung down the ladder of sixths of the maximum at a tenth period, within a few periods (a
        # kernel send queue left to grow hides the congestion for most of a minute).
        end = time.monotonic() + 35
        while True:
            got = text.reply(b"VCBITRATE")
            if got != b"233 3000" or time.monotonic() > end:
                break
            time.sleep(0.5)
        self.assertEqual(got, b"233 2500")
        panel.call(CAT[SC]["id"], method(SC, "stopStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "stopStreamingNotify"), 0x20000002)

    def test_a_panel_power_off_during_a_recording_ends_the_service_with_a_readable_clip(self):
        panel, cid = self.prepare()
        panel.call(CAT[SC]["id"], method(SC, "startVODRecord"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "startVODRecordNotify"), 0x20000003)
        pid = panel.register("IPowerManager", adapter=31)
        panel.register_notify("IPowerManager", pid, adapter=33)
        panel.barrier()
        panel.call(71, method("IPowerManager", "powerOff"), ptcpeer.NO_ARGUMENTS)
        await_frame(panel, 33, method("IPowerManagerNotify", "powerOff"))
        panel.call(71, method("IPowerManager", "closeClient"), ptcpeer.pack("int32", pid))
        # The back-end goes on by the acknowledgements, not by its timer.
        self.ucs.wait_for(r"\[PowerManager\] 700: tryPowerOff going OK")
        self.assertEqual(self.service.wait(timeout=GUARD), 0)
        self.assertFalse([l for l in self.ucs.seen if "timeoutPowerOff expired" in l])
        clips = glob.glob(os.path.join(self.root, "orvanta", "**", "clip*.f4v"), recursive=True)
        self.assertEqual(len(clips), 1, clips)
        probe(clips[0], "stream=codec_name")
        self.assertFalse(glob.glob(os.path.join(self.root, "orvanta", "**", "LastData.sav"), recursive=True))


if __name__ == "__main__":
    unittest.main()
