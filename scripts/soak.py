"""The emulated show for a soak run: the back-end on the emulated card (under the sysdaemons double),
the streaming service and nginx with the RTMP module recording what it gets. A panel sets a stream
with a recording (preset 2), starts both, and takes the next scene every few seconds for the given
minutes; then both lines stop. Reported: where the marks of the card's test data (a white picture and
a tone burst each loop) land in the stream nginx recorded and in the clip, decoded with ffmpeg, which
is the sound-to-picture offset a viewer meets; the first and last instants of sound and pictures of
each, read with ffprobe; and the services' memory (VmRSS) after a warm-up (a minute, or a fifth of a
shorter run), each minute and at the end. Exit status 0 when no sound mark is more than a frame from
its picture mark, the first and last instants moved by at most two frames (one frame of drift and the
last frames the encoders still hold when the lines stop, which differ from run to run) and no service
grew by more than SOAK_GROWTH_KB (default 20480).

The recording line's status notices reach the panel as stop notices of the recording: the disk
monitor's warning that less than ten minutes of recording still fit (0x40002009) does not stop it,
so it is reported with the free space at that moment and the run goes on; any other code before the
stop ends the run as a failure. The run refuses to start when the disk cannot hold it
(SOAK_ALLOWANCE_MB a minute, default 60, beyond the service's reserve and ten minutes more).
SOAK_KEEP names a folder that keeps the stream and the clip; SOAK_SYNC_MARKS=0 keeps the plain test
data."""

import glob
import json
import os
import shutil
import subprocess
import sys
import time
import unittest

import numpy

import ptcpeer
import test_ucs
from test_host import CAT, method
from test_on_backend import SC, OnBackEnd
from test_streaming_service import Nginx

MINUTES = float(os.environ.get("SOAK_MINUTES", "30"))
GROWTH_KB = int(os.environ.get("SOAK_GROWTH_KB", "20480"))
FRAME_MS = 1001 / 30.0
VOD_STOPPED = 0x20001023
# The recording line's notices that leave the recording running: "REC REMAIN TIME WARNING".
VOD_WARNINGS = {0x40002009: "less than ten minutes of recording fit on the disk"}
# The service's disk monitor keeps this much back and warns ten minutes ahead; the run writes the clip,
# nginx's copy of the stream and the logs, well under a megabyte a second together.
RESERVE_MB = 200
ALLOWANCE_MB_PER_MINUTE = int(os.environ.get("SOAK_ALLOWANCE_MB", "60"))


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def ends(path):
    """First and last instants (ms) of the sound and of the pictures, from every packet ffprobe reads."""
    r = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "packet=codec_type,pts_time,duration_time",
                        "-of", "json", path], capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        raise AssertionError("ffprobe cannot read %s: %s" % (path, r.stderr))
    spans = {}
    for p in json.loads(r.stdout).get("packets", []):
        if "pts_time" not in p:
            continue
        t = float(p["pts_time"]) * 1000
        d = float(p.get("duration_time", 0) or 0) * 1000
        first, last = spans.get(p["codec_type"], (t, t + d))
        spans[p["codec_type"]] = (min(first, t), max(last, t + d))
    return spans


# The emulated card's test data with a mark each loop (30 frames, 1.001 s, 48,048 samples, so the marks
# of picture and sound meet at every loop): a white picture among black ones and, with its first
# samples, a 1 kHz burst in silence. Where the two marks land in what nginx and the clip hold is the
# sound-to-picture offset a viewer meets; the first and last instants of the streams are not.
SYNC_MARKS = os.environ.get("SOAK_SYNC_MARKS", "1") != "0"
MARK_W, MARK_H, MARK_FRAMES, MARK_SAMPLES, BURST = 960, 540, 30, 48048, 800


def marked_test_data(folder):
    for name in ("VideoData.yuv", "AudioData.pcm"):
        os.unlink(os.path.join(folder, name))
    with open(os.path.join(folder, "VideoData.yuv"), "wb") as f:
        for n in range(MARK_FRAMES):
            f.write(bytes((128, 235 if n == 0 else 16)) * (MARK_W * MARK_H))
    t = numpy.arange(MARK_SAMPLES)
    tone = numpy.where(t < BURST, 16000 * numpy.sin(2 * numpy.pi * 1000 * t / 48000), 0).astype("<i2")
    numpy.repeat(tone, 2).tofile(os.path.join(folder, "AudioData.pcm"))


if SYNC_MARKS:
    _make_root = test_ucs.make_root

    def _marked_root(root):
        lib = _make_root(root)
        marked_test_data(os.path.join(root, "usr/share/orvanta/TestData"))
        return lib

    test_ucs.make_root = _marked_root


def run(*args):
    return subprocess.run(args, capture_output=True, check=True, timeout=1800).stdout


def times(out):
    """The first field of each line of ffprobe's csv, as seconds (lines without one are passed over)."""
    fields = (line.split(b",")[0] for line in out.splitlines())
    return [float(v) for v in fields if v and v != b"N/A"]


def mark_offsets(path):
    """Sound mark minus picture mark (ms) for each mark in path, in order, decoded with ffmpeg."""
    pts = times(run("ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                    "frame=best_effort_timestamp_time", "-of", "csv=p=0", path))
    luma = numpy.frombuffer(run("ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough",
                                "-vf", "scale=16:9,format=gray", "-f", "rawvideo", "-"), numpy.uint8)
    luma = luma.reshape(-1, 144).mean(axis=1)[:len(pts)]
    bright = luma > 128
    flashes = [pts[i] for i in range(len(luma)) if bright[i] and (i == 0 or not bright[i - 1])]
    first = times(run("ffprobe", "-v", "error", "-select_streams", "a:0", "-read_intervals", "%+#8",
                      "-show_entries", "frame=best_effort_timestamp_time", "-of", "csv=p=0", path))
    pcm = numpy.frombuffer(run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-f", "s16le",
                               "-"), "<i2")
    loud = numpy.flatnonzero(numpy.abs(pcm.astype(numpy.int32)) > 4000)
    onsets = float(first[0]) + loud[numpy.diff(numpy.r_[-10 ** 9, loud]) > 4000] / 48000.0
    out = []
    for t in flashes:
        if len(onsets):
            near = onsets[numpy.argmin(numpy.abs(onsets - t))]
            if abs(near - t) < 0.5:
                out.append((near - t) * 1000)
    return out


def free_mb(path):
    """Free space of the file system holding path, as the service's disk monitor counts it; -1 when
    the path is gone (the monitor then takes the disk for full)."""
    try:
        st = os.statvfs(path)
    except FileNotFoundError:
        return -1
    return st.f_bfree * st.f_frsize // (1 << 20)


def offsets(path):
    s = ends(path)
    if "audio" not in s or "video" not in s:
        raise AssertionError("%s lacks sound or pictures: %s" % (path, sorted(s)))
    return s["audio"][0] - s["video"][0], s["audio"][1] - s["video"][1], (s["video"][1] - s["video"][0]) / 1000


class Soak(OnBackEnd):
    def setUp(self):
        super().setUp()
        self.nginx.close()
        self.nginx = Nginx(os.path.join(self.tmp.name, "nginx-rec"), record=True)

    def test_soak(self):
        need = RESERVE_MB + (MINUTES + 10) * ALLOWANCE_MB_PER_MINUTE
        have = free_mb(self.tmp.name)
        if have < need:
            self.fail("soak: %d MB free under %s, the run needs about %d MB" % (have, self.tmp.name, need))
        panel, cid = self.prepare(vod=1)
        vod_notice = (9, method(SC + "Notify", "stopVODRecordNotify"))
        switcher = self.panel(3)
        take_id = switcher.register("INextVideoController")
        panel.call(CAT[SC]["id"], method(SC, "startStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "startStreamingNotify"), 0x20000001)
        panel.call(CAT[SC]["id"], method(SC, "startVODRecord"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "startVODRecordNotify"), 0x20000003)
        pids = {"VX2StreamingService": self.service.pid, "UnitControlService": self.child()}
        start = time.monotonic()
        end = start + MINUTES * 60
        # Memory is compared from the end of the warm-up (buffers and pools fill in the first minute),
        # and sampled every minute for the report.
        warm = start + min(60, MINUTES * 60 / 5)
        before, samples, next_sample = None, {name: [] for name in pids}, start
        takes = 0
        notices = []  # (minute, code, free MB) of the recording line's notices during the show

        def vod_notices():
            while not panel.frames.empty():
                f = panel.frames.get()
                if (f.object_id, f.method) == vod_notice:
                    code = f.items()[0][2] & 0xFFFFFFFF
                    notices.append(((time.monotonic() - start) / 60, code, free_mb(self.tmp.name)))
                    if code not in VOD_WARNINGS:
                        return False
            return True

        while time.monotonic() < end:
            if not vod_notices():
                minute, code, free = notices[-1]
                self.fail("the recording stopped at minute %.1f with 0x%08x (%s); notices: %s"
                          % (minute, code, "%d MB free" % free if free >= 0 else "the run's folder is gone",
                             ", ".join("0x%08x at %.1f" % (c, m) for m, c, _ in notices)))
            switcher.call(CAT["INextVideoController"]["id"], method("INextVideoController", "take"),
                          ptcpeer.pack("int32", take_id))
            takes += 1
            while not switcher.frames.empty():
                switcher.frames.get()
            now = time.monotonic()
            if before is None and now >= warm:
                before = {name: rss_kb(pid) for name, pid in pids.items()}
            if now >= next_sample:
                for name, pid in pids.items():
                    samples[name].append(rss_kb(pid) // 1024)
                next_sample += 60
            time.sleep(min(5, max(0, end - time.monotonic())))
        after = {name: rss_kb(pid) for name, pid in pids.items()}
        before = before or after
        vod_notices()
        panel.call(CAT[SC]["id"], method(SC, "stopVODRecord"), ptcpeer.pack("int32", cid))
        while True:
            code = self.notice(panel, "stopVODRecordNotify") & 0xFFFFFFFF
            if code not in VOD_WARNINGS:
                break
            notices.append(((time.monotonic() - start) / 60, code, free_mb(self.tmp.name)))
        self.assertEqual(code, VOD_STOPPED, "the recording's stop notice")
        panel.call(CAT[SC]["id"], method(SC, "stopStreaming"), ptcpeer.pack("int32", cid))
        self.assertEqual(self.notice(panel, "stopStreamingNotify"), 0x20000002)
        time.sleep(2)
        stream = sorted(glob.glob(os.path.join(self.nginx.records, "*.flv")))
        clips = glob.glob(os.path.join(self.root, "orvanta", "**", "clip*.f4v"), recursive=True)
        self.assertTrue(stream, "nginx recorded nothing")
        self.assertEqual(len(clips), 1, clips)
        report = []
        failures = []
        keep = os.environ.get("SOAK_KEEP")
        for name, path in (("stream", stream[-1]), ("clip", clips[0])):
            if keep:
                os.makedirs(keep, exist_ok=True)
                shutil.copy(path, os.path.join(keep, name + os.path.splitext(path)[1]))
            start, finish, seconds = offsets(path)
            report.append("%-6s %8.1f s of pictures; sound - pictures: %+7.1f ms at the start, %+7.1f ms at the end"
                          % (name, seconds, start, finish))
            if abs(finish - start) > 2 * FRAME_MS:
                failures.append("%s: the sound moved %.1f ms against its pictures" % (name, finish - start))
            if SYNC_MARKS:
                marks = mark_offsets(path)
                if len(marks) < 2:
                    failures.append("%s: %d marks found" % (name, len(marks)))
                    continue
                head, tail = marks[:10], marks[-10:]
                report.append("%-6s %8d marks; sound mark - picture mark: %+7.1f ms at the start (median of %d), "
                              "%+7.1f ms at the end, %+.1f to %+.1f ms in all"
                              % (name, len(marks), numpy.median(head), len(head), numpy.median(tail),
                                 min(marks), max(marks)))
                if max(abs(v) for v in marks) > FRAME_MS:
                    failures.append("%s: sound and picture marks up to %.1f ms apart"
                                    % (name, max(marks, key=abs)))
        for name in pids:
            report.append("%-20s VmRSS %7d kB after the warm-up, %7d kB at the end (%+d kB); each minute (MB): %s"
                          % (name, before[name], after[name], after[name] - before[name],
                             " ".join(str(v) for v in samples[name])))
            if after[name] - before[name] > GROWTH_KB:
                failures.append("%s grew by %d kB" % (name, after[name] - before[name]))
        report.append("%d takes in %.1f minutes" % (takes, MINUTES))
        for minute, code, free in notices:
            report.append("recording notice 0x%08x at minute %.1f (%s), %d MB free"
                          % (code, minute, VOD_WARNINGS.get(code, "?"), free))
        report.append("free space: %d MB at the start, %d MB at the end" % (have, free_mb(self.tmp.name)))
        print("\n" + "\n".join(report), file=sys.stderr, flush=True)
        self.assertFalse(failures, "; ".join(failures))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "Soak.test_soak"], verbosity=2)
