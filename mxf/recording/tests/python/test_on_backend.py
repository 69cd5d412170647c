"""The back-end on the emulated card records through VX2RecordingService in place of the worker
double at 1007: a panel played by the Python frame peer sets start time code mode 2 at 10:00:00,
records about ten seconds and stops; the clip is read by ffprobe, ffmpeg, mediainfo and xmllint. A
second recording is ended by SIGKILL of the service; the back-end registers again with the restarted
service, which records. A third is under way when the panel powers the unit off: the service finishes
the file before it acknowledges, and the back-end ends by the acknowledgements, not by its timer."""

import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

import ptcpeer
from test_host import GUARD, Lines, method
from test_ucs import UcsCase

SERVICE = os.environ["RECSVC_PROGRAM"]
RC, RCC, RCN = "IRecordingController", "IRecordingControllerCallBack", "IRecordingControllerNotify"


def run(args):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stdout


def await_frame(panel, adapter, method_id, seen=None):
    while True:
        f = panel.next()
        if seen is not None:
            seen.append(f)
        if (f.object_id, f.method) == (adapter, method_id):
            return f


class RecordingOnBackEnd(UcsCase):
    workers = (5, 8)  # 1007 is the real service

    def setUp(self):
        super().setUp()
        if shutil.disk_usage(self.tmp.name).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        self.service = None
        self.start_service()

    def start_service(self):
        p = subprocess.Popen([SERVICE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             env=dict(self.env, RECSVC_HOST_LOG="1"))
        self.procs.append(p)
        self.service_proc = p
        self.service = Lines(p)
        self.service.wait_for("Initialize 011: RecordingFactory initialize Success")
        return p

    def mxf_folder(self):
        return os.path.join(self.root, "orvanta/defaultuser/data/MXF")

    def await_service_registration(self, panel, cid):
        """Returns once the back-end holds a client id at the recording service: a remaining-time
        request is answered only then (the service answers registered clients only)."""
        deadline = time.monotonic() + GUARD
        while time.monotonic() < deadline:
            panel.call(81, method(RC, "getRemainTimes"), ptcpeer.pack("int32", cid))
            try:
                f = panel.frames.get(timeout=0.2)
            except Exception:
                continue
            if (f.object_id, f.method) == (7, method(RCC, "getRemainTimesCallBack")):
                while not panel.frames.empty():
                    panel.frames.get()
                return
        self.fail("the back-end did not register with the recording service")

    def record(self, panel, cid, name, seconds):
        """setFileName, rec, a running time, and (after seconds) recStop; the clip file's path."""
        panel.call(81, method(RC, "setFileName"), ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", name))
        await_frame(panel, 7, method(RCC, "setFileNameCallBack"))
        panel.call(81, method(RC, "rec"), ptcpeer.pack("int32", cid))
        f = await_frame(panel, 9, method(RCN, "recStartNotify"))
        self.assertEqual(f.payload, b"\x00")
        await_frame(panel, 9, method(RCN, "getTimeCodesNotify"))
        clips = glob.glob(os.path.join(self.mxf_folder(), name + "*", name + "*.mxf"))
        self.assertEqual(len(clips), 1, clips)
        time.sleep(seconds)  # the length of the recording, not a wait for an event
        return clips[0]

    def test_a_recording_through_the_back_end_is_real_mxf(self):
        self.start().wait_for(r"main 203: UCS is initialized success")
        panel = self.panel(2)
        cid = panel.register(RC)
        panel.register_notify(RC, cid)
        self.await_service_registration(panel, cid)
        panel.call(81, method(RC, "setTimeCodeMode"), ptcpeer.pack("int32", cid) + ptcpeer.pack("int", 2))
        panel.call(81, method(RC, "setStartTimePreset"),
                   b"".join(ptcpeer.pack("int32", v) for v in (cid, 10, 0, 0)))
        clip = self.record(panel, cid, "CLIP", 10)
        self.assertTrue(os.path.exists(clip + "~"))
        panel.call(81, method(RC, "recStop"), ptcpeer.pack("int32", cid))
        f = await_frame(panel, 9, method(RCN, "recStopNotify"))
        self.assertEqual(f.payload, b"\x08")
        pictures = int(re.search(r"TerminateEncoder: (\d+) pictures handed out",
                                 self.service.wait_for(r"TerminateEncoder: \d+ pictures handed out")).group(1))
        # The stop is announced from the recording thread's last wait; the thread then removes the "~"
        # name as it ends.
        deadline = time.monotonic() + GUARD
        while os.path.exists(clip + "~") and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertFalse(os.path.exists(clip + "~"))

        probe = json.loads(run(["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-show_format",
                                "-of", "json", clip]))
        video = [s for s in probe["streams"] if s["codec_type"] == "video"]
        audio = [s for s in probe["streams"] if s["codec_type"] == "audio"]
        self.assertEqual([(s["codec_name"], s["width"], s["height"], s.get("field_order")) for s in video],
                         [("mpeg2video", 1920, 1080, "tt")])
        self.assertEqual([(s["codec_name"], s["sample_rate"]) for s in audio], [("pcm_s16le", "48000")] * 4)
        self.assertLessEqual(abs(int(video[0]["nb_read_frames"]) - pictures), 1)
        frame_count = run(["mediainfo", "--Inform=Video;%FrameCount%", clip]).strip()
        self.assertLessEqual(abs(int(frame_count) - pictures), 1)
        self.assertEqual(probe["format"]["tags"].get("timecode"), "10:00:00;00")
        # Every time-code track (material and source packages) starts there.
        codes = run(["mediainfo", "--Inform=Other;%TimeCode_FirstFrame%\\n", clip]).split()
        self.assertTrue(codes)
        self.assertEqual(set(codes), {"10:00:00;00"})
        self.assertEqual(run(["mediainfo", "--Inform=General;%Format_Settings%", clip]).strip(), "Closed / Complete")
        self.assertEqual(subprocess.run(["ffmpeg", "-v", "error", "-i", clip, "-map", "0", "-f", "null", "-"],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout, "")
        # The clip's XML metadata is the description the back-end writes in its folder.
        described = glob.glob(os.path.join(os.path.dirname(clip), "*.xml"))
        self.assertTrue(described)
        for xml in described:
            self.assertEqual(subprocess.run(["xmllint", "--noout", xml]).returncode, 0, xml)

    def test_a_killed_service_is_registered_with_again_and_records(self):
        self.start().wait_for(r"main 203: UCS is initialized success")
        panel = self.panel(2)
        cid = panel.register(RC)
        panel.register_notify(RC, cid)
        self.await_service_registration(panel, cid)
        killed = self.record(panel, cid, "KILLED", 3)
        self.service_proc.send_signal(signal.SIGKILL)
        self.service_proc.wait(GUARD)
        self.assertTrue(os.path.exists(killed + "~"))  # left for the salvage tool

        self.start_service()
        # The next panel requests find the service gone; the back-end registers with the new one.
        self.await_service_registration(panel, cid)
        self.ucs.wait_for("the recording service was restarted: registering again")
        clip = self.record(panel, cid, "AGAIN", 1)
        panel.call(81, method(RC, "recStop"), ptcpeer.pack("int32", cid))
        f = await_frame(panel, 9, method(RCN, "recStopNotify"))
        self.assertEqual(f.payload, b"\x08")
        self.assertEqual(run(["mediainfo", "--Inform=General;%Format_Settings%", clip]).strip(), "Closed / Complete")


    def test_a_power_off_during_a_recording_closes_the_clip_and_ends_before_the_timer(self):
        self.start().wait_for(r"main 203: UCS is initialized success")
        panel = self.panel(2)
        cid = panel.register(RC)
        panel.register_notify(RC, cid)
        pid = self.join_power_manager(panel, adapter=31, notify=33)
        self.await_service_registration(panel, cid)
        clip = self.record(panel, cid, "POWER", 2)
        # The service takes only the id it gave (ids from 1); the worker double at 1005 and 1008 as
        # strictly. Each acknowledgement therefore shows that id was sent.
        self.power_off(panel, pid, notify=33)
        self.assertEqual(self.service_proc.wait(GUARD), 0)
        self.assertFalse(os.path.exists(clip + "~"))
        self.assertEqual(run(["mediainfo", "--Inform=General;%Format_Settings%", clip]).strip(),
                         "Closed / Complete")
        probe = json.loads(run(["ffprobe", "-v", "error", "-show_streams", "-of", "json", clip]))
        self.assertEqual([s["codec_name"] for s in probe["streams"] if s["codec_type"] == "video"],
                         ["mpeg2video"])


if __name__ == "__main__":
    unittest.main()
