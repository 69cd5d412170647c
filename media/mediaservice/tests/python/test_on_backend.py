"""The back-end on the emulated card with the real media service at 1008 and its worker server: the
file manager imports an ffmpeg-made clip from the removable-device folder, a panel plays it through the
back-end's media-play control onto the card (the card emulation's output recorder holds what was
sent), a recording gets its thumbnail from the media service, a frozen discoverer worker is replaced,
and a panel's power-off ends the service. Panels are played by the Python frame peer; the clips are
read by ffprobe and ffmpeg. The worker server's workers draw on a private Xvfb of the run's size."""

import glob
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import unittest
from xml.etree import ElementTree

import msgpack
import numpy

import ptcpeer
from test_host import CAT, GUARD, Lines, method
from test_ucs import UcsCase, await_frame

MEDIASERVICE = os.environ["MEDIASERVICE"]
PLAYER_HOST = os.environ["PLAYER_HOST"]
RECSVC = os.environ["RECSVC_PROGRAM"]
BLACK = os.environ["MEDIASERVICE_BLACK"]
GST_PLUGINS = os.environ["MEDIASERVICE_GST_PLUGINS"]
FFMPEG = os.environ.get("FFMPEG", "ffmpeg")
FFPROBE = os.environ.get("FFPROBE", "ffprobe")
FILES, FILES_CB, FILES_N = "IFileManagerController", "IFileManagerControllerCallBack", "IFileManagerControllerNotify"
MPC, MPC_CB, MPC_N = "IMediaPlayController", "IMediaPlayControllerCallBack", "IMediaPlayControllerNotify"
PLAYER, PLAYER_CB, PLAYER_N = "IMediaPlayerService", "IMediaPlayerServiceCallBack", "IMediaPlayerServiceNotify"
DISC, DISC_CB = "IMediaDiscovererService", "IMediaDiscovererServiceCallBack"
W, H = 1920, 1080
FRAME = W * H * 2
# Acknowledgements within 10 s and heartbeats within 12 s, with an idle worker's heartbeat every 2 s: a
# frozen worker is given up in the test's time, a busy machine's slow start of a pipeline is not.
TIMING = "100:100:120"
WORKER_PID = r"libplayerremote 206: PeerStatus : The PID of the peer worker process is (\d+)\."
HOST_POLL_MS = "2"


def i32(v):
    return ptcpeer.pack("int32", v)


def wstr(text):
    return ptcpeer.pack("wstring", text)


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


def ffprobe(path, *extra):
    return json.loads(subprocess.run([FFPROBE, "-v", "error", *extra, "-show_streams", "-show_format", "-of",
                                      "json", path], check=True, capture_output=True, text=True).stdout)


def start_xvfb(root):
    """Xvfb of the run's screen in its own user and mount namespace with a private /tmp: none of its
    files reach the host."""
    r, w = os.pipe()
    script = ("mount -t tmpfs tmpfs /tmp && exec Xvfb -displayfd %d -screen 0 1920x1848x24 -nolisten tcp -noreset"
              % w)
    proc = subprocess.Popen(["unshare", "-rm", "--propagation", "private", "sh", "-c", script],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=root)
    os.close(w)
    data = b""
    end = time.monotonic() + GUARD
    while not data.endswith(b"\n") and time.monotonic() < end:
        chunk = os.read(r, 16)
        if not chunk:
            break
        data += chunk
    os.close(r)
    if not data.strip().isdigit():
        proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + data.decode().strip()



def movie_folder(root):
    user = os.path.join(root, "orvanta", "defaultuser")
    tree = ElementTree.parse(os.path.join(user, "PathInfo.xml")).getroot()
    return os.path.join(user, tree.find("Movie").get("path"))


def uyvy_frames(path):
    data = numpy.fromfile(path, numpy.uint8)
    return data[:len(data) // FRAME * FRAME].reshape(-1, FRAME)


def psnr(a, b):
    mse = numpy.mean((a.astype(numpy.int32) - b.astype(numpy.int32)) ** 2)
    return 99.0 if mse == 0 else 10 * numpy.log10(255.0 ** 2 / mse)


class MediaPanel:
    """A client of the media service's player at a panel identity: the sub panel's road for state
    changes."""

    def __init__(self, panel):
        self.panel = panel
        self.sender = ptcpeer.Sender(ptcpeer.identity(8))

    def call(self, interface, name, payload):
        self.sender.send(ptcpeer.make_frame(8, CAT[interface]["id"], method(interface, name), payload))

    def close(self):
        self.sender.close()


class MediaRun(UcsCase):
    """The run's programs on the case's temporary root: the worker double for the services not under
    test, the media service with its worker server on a private Xvfb, the back-end."""

    workers = (5, 7)  # 1008 is the real media service
    timing = TIMING

    def setUp(self):
        super().setUp()
        self.xvfb, display = start_xvfb(self.root)
        if not self.xvfb:
            self.skipTest("no private Xvfb (user namespaces refused)")
        self.addCleanup(self.stop_xvfb)
        images = os.path.join(self.root, "usr/share/mediaplayer/images")
        os.makedirs(images)
        shutil.copy(BLACK, images)
        self.record_dir = os.path.join(self.tmp.name, "hps")
        os.makedirs(self.record_dir)
        home = os.path.join(self.root, "home/user")
        os.makedirs(home)
        xdg = os.path.join(self.root, "xdg")
        os.makedirs(xdg, mode=0o700)
        port = str(ptcpeer.free_port())
        self.env.update(PLAYERREMOTE_TEST_PORT=port, PLAYERREMOTE_TEST_TIMING=self.timing, HOME=home,
                        TMPDIR=os.path.join(self.root, "tmp"), XDG_RUNTIME_DIR=xdg)
        self.env.pop("WAYLAND_DISPLAY", None)
        # For a look at a failure: MEDIASERVICE_HOST_SHIM=<the syslog-to-file shim> keeps the worker
        # server's log lines in the test's folder, shown with MEDIASERVICE_TEST_SHOW.
        self.host_log = os.path.join(self.tmp.name, "host.syslog")
        shim = os.environ.get("MEDIASERVICE_HOST_SHIM")
        extra = dict(LD_PRELOAD=shim, CARDCMD_SYSLOG_FILE=self.host_log) if shim else {}
        host_env = dict(self.env, **extra, DISPLAY=display, GST_PLUGIN_PATH=GST_PLUGINS,
                        GST_REGISTRY=os.path.join(self.tmp.name, "registry.bin"),
                        PLAYERHOST_TEST_POLL_MS=HOST_POLL_MS, AVSIM_OUTPUT_RECORD=self.record_dir)
        self.host = subprocess.Popen([PLAYER_HOST], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     env=host_env)
        self.procs.append(self.host)
        self.host_out = Lines(self.host)
        end = time.monotonic() + GUARD
        while True:
            try:
                socket.create_connection(("127.0.0.1", int(port)), timeout=1).close()
                break
            except OSError:
                self.assertLess(time.monotonic(), end, "PlayerHostServer did not listen")
                time.sleep(0.02)
        self.media = subprocess.Popen([MEDIASERVICE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                      env=dict(self.env, MEDIASERVICE_HOST_LOG="1"), cwd=self.tmp.name)
        self.procs.append(self.media)
        self.media_out = Lines(self.media)
        self.media_out.wait_for("^MediaServiceMain::initialize$")

    def tearDown(self):
        # For a look at a failure: MEDIASERVICE_TEST_SHOW=1 prints what the programs wrote.
        if os.environ.get("MEDIASERVICE_TEST_SHOW"):
            for name, lines in (("back-end", self.ucs), ("media service", self.media_out),
                                ("worker server", self.host_out)):
                if lines is not None:
                    while not lines.lines.empty():
                        lines.seen.append(lines.lines.get())
                    print("---- %s\n%s" % (name, "\n".join(lines.seen[-150:])))
            if os.path.exists(self.host_log):
                with open(self.host_log, errors="replace") as f:
                    print("---- worker server's log\n" + "".join(f.readlines()[-150:]))
        super().tearDown()

    def stop_xvfb(self):
        if self.xvfb.poll() is None:
            self.xvfb.terminate()
        self.xvfb.wait(GUARD)

    def started(self):
        self.start().wait_for(r"main 203: UCS is initialized success")

    def media_play_panel(self):
        """The sub panel at the back-end's media-play control; returns once the media service has
        answered the back-end's registration (it then sends the system format): the service's
        connection to the back-end is in place before any request of the back-end waits on it."""
        sub = self.panel(2)
        pid = sub.register(MPC)
        sub.register_notify(MPC, pid)
        self.media_out.wait_for(r"MediaPlayerService::setSystemFormat\(\) : systemFormat = [23]$")
        return sub, pid

    def start_import(self, name, panel=None, text=None, make=None):
        """importMovies of one ffmpeg-made clip from the removable-device folder by the panel (by a
        panel of its own when none is given); the panel, the source and the paths of the clip's .j4m
        and .rgb in the library. With text, the source is a text file of that content named as a clip;
        with make, what make(source) writes there."""
        usb = os.path.join(self.root, "media/usb")
        os.makedirs(usb, exist_ok=True)
        source = os.path.join(usb, name + ".mp4")
        if make is not None:
            make(source)
        elif text is not None:
            with open(source, "w") as f:
                f.write(text)
        else:
            # H.264 and AAC, 3 s of 1080 lines at 29.97 frames; a key frame every third picture, so that
            # a seek (which lands on the key frame before the position) comes close to where it was asked.
            subprocess.run([FFMPEG, "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30000/1001",
                            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "3", "-c:v",
                            "libx264", "-preset", "ultrafast", "-g", "3", "-pix_fmt", "yuv420p", "-c:a", "aac",
                            "-ac", "2", source], check=True)
        if panel is None:
            panel = self.panel(1)
            panel.cid = panel.register(FILES)
            panel.register_notify(FILES, panel.cid)
            panel.barrier()
        cid = panel.cid
        block = ptcpeer.pack("wstring", source) + ptcpeer.pack("bool", False)
        panel.call(CAT[FILES]["id"], method(FILES, "importMovies"),
                   i32(cid) + i32(1) + i32(len(block)) + ptcpeer.pack_raw(block) + ptcpeer.pack("int", 1) + i32(1))
        folder = movie_folder(self.root)
        return panel, source, os.path.join(folder, name + ".j4m"), os.path.join(folder, name + ".rgb")

    def await_import(self, panel, clip, seen=None):
        notify = method(FILES_N, "importNotify")
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            f = panel.next()
            if seen is not None:
                seen.append(f)
            if (f.object_id, f.method) != (9, notify):
                continue
            if (clip + "\0").encode() in values(f.payload):
                return
        self.fail("no import notice names %s" % clip)

    def import_clip(self, name="Trip"):
        panel, source, clip, thumb = self.start_import(name)
        self.await_import(panel, clip)
        return source, clip, thumb


class MediaOnBackEnd(MediaRun):
    def test_an_imported_clip_plays_onto_the_card_as_ffmpeg_decodes_it(self):
        self.started()
        sub, pid = self.media_play_panel()
        source, clip, thumb = self.import_clip()
        # The library's files: the re-wrapped clip with the source's streams and pictures, and the
        # thumbnail as 240 x 135 pixels of four bytes.
        got, want = ffprobe(clip, "-count_frames"), ffprobe(source, "-count_frames")
        self.assertEqual(sorted(s["codec_name"] for s in got["streams"]), ["aac", "h264"])
        self.assertEqual([s.get("nb_read_frames") for s in got["streams"] if s["codec_type"] == "video"],
                         [s.get("nb_read_frames") for s in want["streams"] if s["codec_type"] == "video"])
        self.assertEqual(os.path.getsize(thumb), 240 * 135 * 4)

        sub.call(CAT[MPC]["id"], method(MPC, "initializeMovieList"), i32(pid))
        f = await_frame(sub, 7, method(MPC_CB, "initializeMovieListCallBack"))
        self.assertEqual(values(f.payload), [1])
        sub.call(CAT[MPC]["id"], method(MPC, "getMovieList"), i32(pid) + i32(0) + i32(1))
        f = await_frame(sub, 7, method(MPC_CB, "getMovieListCallBack"))
        listed = values(values(f.payload)[7])
        self.assertIn(b"Trip\0", listed)
        self.assertIn((clip + "\0").encode(), listed)
        self.assertIn((thumb + "\0").encode(), listed)

        # The sub panel's own road: the media service's player notifications at 64.
        direct = self.panel(3)
        media = MediaPanel(direct)
        self.addCleanup(media.close)
        media.call(PLAYER, "registerCallBack", i32(7) + i32(direct.port))
        f = await_frame(direct, 7, method(PLAYER_CB, "setPlayerClientID"))
        mid = values(f.payload)[0]
        media.call(PLAYER, "registerNotify", i32(9) + i32(direct.port) + i32(mid))

        sub.call(CAT[MPC]["id"], method(MPC, "openFile"), i32(pid) + ptcpeer.pack("int", 4) + wstr(clip) +
                 wstr("Trip") + wstr(thumb))
        self.media_out.wait_for(r"MediaPlayerService 101: MediaPlayerController::open %s$" % re.escape(clip))
        # As the sub panel's tab does: the first seek, to the start, opens the clip in the worker.
        sub.call(CAT[MPC]["id"], method(MPC, "seek"), i32(pid) + ptcpeer.pack("int64", 0) + i32(0))
        await_frame(sub, 9, method(MPC_N, "seekNotify"))
        sub.call(CAT[MPC]["id"], method(MPC, "play"), i32(pid))
        f = await_frame(sub, 9, method(MPC_N, "playNotify"))
        states = []
        notify = method(PLAYER_N, "mediaPlayerNotify")
        while True:
            f = await_frame(direct, 9, notify)
            v = values(f.payload)
            states.append(v)
            if v[0] == 64 and v[4] == 4:
                break
        sub.call(CAT[MPC]["id"], method(MPC, "pause"), i32(pid))
        await_frame(sub, 9, method(MPC_N, "pauseNotify"))
        sub.call(CAT[MPC]["id"], method(MPC, "seek"), i32(pid) + ptcpeer.pack("int64", 2 * 10**9) + i32(0))
        await_frame(sub, 9, method(MPC_N, "seekNotify"))
        # The status once the seek has landed: near 2 s of the clip's 3 s.
        deadline = time.monotonic() + GUARD
        while True:
            sub.call(CAT[MPC]["id"], method(MPC, "getStatus"), i32(pid))
            status = values(await_frame(sub, 9, method(MPC_N, "getStatusNotify")).payload)
            if abs(status[2] / 1e9 - 2.0) < 0.15 or time.monotonic() > deadline:
                break
            time.sleep(0.1)  # the seek runs in the worker: poll until the position shows it
        self.assertLess(abs(status[2] / 1e9 - 2.0), 0.15, status)
        self.assertLess(abs(status[3] / 1e9 - float(want["format"]["duration"])), 0.1, status)
        sub.call(CAT[MPC]["id"], method(MPC, "play"), i32(pid))
        while True:
            v = values(await_frame(direct, 9, notify).payload)
            if v[0] == 1:
                break

        # What reached the card: each picture one of the clip's pictures as ffmpeg decodes them, and
        # the sound not silent.
        decoded = os.path.join(self.tmp.name, "decoded.uyvy")
        subprocess.run([FFMPEG, "-v", "error", "-i", source, "-pix_fmt", "uyvy422", "-f", "rawvideo", decoded],
                       check=True)
        reference = uyvy_frames(decoded)
        sent = uyvy_frames(os.path.join(self.record_dir, "hps_video.uyvy"))
        # The card's video sink drops pictures more than 20 ms late, as on air: on a loaded machine
        # only some of the clip's pictures arrive, but every one that does must be one of its own.
        self.assertGreaterEqual(len(sent), 3)
        small_ref = reference[:, ::997].astype(numpy.int32)
        for n, picture in enumerate(sent):
            # The nearest reference picture by a sparse sample, then the whole picture against it.
            nearest = int(numpy.argmin(numpy.abs(small_ref - picture[::997].astype(numpy.int32)).sum(axis=1)))
            self.assertGreater(psnr(picture, reference[nearest]), 40.0, "picture %d" % n)
        pcm = numpy.fromfile(os.path.join(self.record_dir, "hps_audio.s24le"), numpy.uint8)
        pcm = pcm[:len(pcm) // 3 * 3].reshape(-1, 3).astype(numpy.int32)
        samples = (pcm[:, 0] | (pcm[:, 1] << 8) | (pcm[:, 2] << 16))
        samples = numpy.where(samples >= 1 << 23, samples - (1 << 24), samples)
        self.assertGreater(numpy.sqrt(numpy.mean(samples.astype(numpy.float64) ** 2)), 1000)

    def test_a_power_off_is_answered_by_the_media_service_before_the_timer(self):
        self.started()
        panel = self.panel(1)
        pid = self.join_power_manager(panel)
        self.ucs.wait_for(r"\[PowerManager\] 700: setPlayerClientID \d+$")
        self.power_off(panel, pid)
        self.assert_in_order([r"\[PowerManager\] 700: powerOffMediaPlayerCallBack",
                              r"\[PowerManager\] 700: timeoutPowerOff canceled"])
        self.assertEqual(self.media.wait(GUARD), 0)
        self.media_out.wait_for(r"MediaPlayerService 903: MediaPlayerService::powerOffMediaPlayer\(\) finished\.$")
        self.media_out.wait_for(r"MediaPlayerService 101: quit a\.exec$")

    def test_a_text_file_named_as_a_movie_right_after_a_movie_is_reported_as_an_unusable_movie(self):
        self.started()
        self.media_play_panel()
        # Right after a movie's import (its job may still be letting the media service go).
        panel, _, good, _ = self.start_import("Good")
        self.await_import(panel, good)
        panel, source, clip, thumb = self.start_import("Notes", panel, text="minutes of the meeting\nnot a movie\n")
        self.assertNotEqual(subprocess.run([FFPROBE, "-v", "error", source], capture_output=True).returncode, 0)
        f = await_frame(panel, 7, method(FILES_CB, "importErrorCallBack"))
        fields = values(f.payload)
        self.assertEqual(fields[0], b"Notes.mp4\0")
        self.assertEqual(fields[3], 25, "the report's type: unusable movie")
        panel.call(CAT[FILES]["id"], method(FILES, "importIllegalFileSkipOne"), i32(panel.cid))
        self.assertFalse(os.path.exists(clip))

    def test_unusable_files_named_as_movies_are_reported_by_what_is_wrong_with_them(self):
        self.started()
        self.media_play_panel()
        panel = None
        got = []
        for name, make, expected in UNUSABLE_MOVIES:
            panel, source, clip, thumb = self.start_import(name, panel, make=make)
            f = await_frame(panel, 7, method(FILES_CB, "importErrorCallBack"))
            fields = values(f.payload)
            # The probe's report names the file, the conversion's report its whole path.
            self.assertIn(fields[0], ((name + ".mp4\0").encode(), (source + "\0").encode()))
            got.append((name, fields[3]))
            panel.call(CAT[FILES]["id"], method(FILES, SKIP_ONE.get(fields[3], "importIllegalFileSkipOne")),
                       i32(panel.cid))
            self.assertFalse(os.path.exists(clip), name)
        # The report's type, which the panel turns into its message: 25 "unusable movie", 21 an
        # unsupported video coding, 26 a picture size the card cannot play; never the generic 4.
        self.assertEqual(got, [(name, expected) for name, _, expected in UNUSABLE_MOVIES])

    def test_a_frozen_discoverer_worker_is_killed_and_the_next_request_gets_a_fresh_one(self):
        self.started()
        self.media_play_panel()
        since = len(self.media_out.seen)
        panel, source, clip, thumb = self.start_import("Frozen")
        # The probe of the source is the first request to start a worker: frozen as soon as it is there.
        line = wait_new(self.media_out, since, WORKER_PID)
        frozen = int(re.search(r"is (\d+)\.", line).group(1))
        os.kill(frozen, signal.SIGSTOP)
        # The request waits out the shortened acknowledgement limit; the worker is killed (a stopped
        # process keeps a SIGTERM pending, so it takes the SIGKILL).
        wait_new(self.media_out, since, r"libplayerremote 305: PeerStatus : ACK timeout")
        wait_new(self.media_out, since, r"libplayerremote 309: PeerStatus : Terminated PID %d with SIGKILL$" % frozen)
        self.assertFalse(running(frozen))
        # The failed probe reaches the panel as an unusable file; the panel skips it.
        f = await_frame(panel, 7, method(FILES_CB, "importErrorCallBack"))
        self.assertEqual(values(f.payload)[0], b"Frozen.mp4\0")
        panel.call(CAT[FILES]["id"], method(FILES, "importIllegalFileSkipOne"), i32(panel.cid))
        self.assertFalse(os.path.exists(clip))

        # The back-end's next request: served by a worker of its own.
        since = len(self.media_out.seen)
        panel, source, clip, thumb = self.start_import("Fresh", panel)
        line = wait_new(self.media_out, since, WORKER_PID)
        self.assertNotEqual(int(re.search(r"is (\d+)\.", line).group(1)), frozen)
        self.await_import(panel, clip)
        self.assertEqual(sorted(s["codec_name"] for s in ffprobe(clip)["streams"]), ["aac", "h264"])
        self.assertEqual(os.path.getsize(thumb), 240 * 135 * 4)


def clip_without_index(path):
    """A clip cut short as an interrupted copy leaves it: its pictures and sound, no index (moov)."""
    subprocess.run([FFMPEG, "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30000/1001", "-f",
                    "lavfi", "-i", "sine=sample_rate=48000", "-t", "1", "-c:v", "libx264", "-preset", "ultrafast",
                    "-c:a", "aac", path + ".whole.mp4"], check=True)
    with open(path + ".whole.mp4", "rb") as f:
        data = f.read()
    os.unlink(path + ".whole.mp4")
    moov = data.rfind(b"moov") - 4
    assert moov > len(data) // 2, "the index is written last"
    with open(path, "wb") as f:
        f.write(data[:moov])


def ffmpeg_made(*args):
    return lambda path: subprocess.run([FFMPEG, "-v", "error"] + list(args) + [path], check=True)


def empty(path):
    open(path, "wb").close()


UNUSABLE_MOVIES = (
    ("Empty", empty, 25),
    ("Cut", clip_without_index, 25),
    ("OnlySound", ffmpeg_made("-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "1", "-c:a", "aac",
                              "-f", "mp4"), 25),
    ("Picture", ffmpeg_made("-f", "lavfi", "-i", "testsrc2=size=320x240", "-frames:v", "1", "-c:v", "png",
                            "-f", "image2"), 21),
    ("Giant", ffmpeg_made("-f", "lavfi", "-i", "testsrc2=size=7680x4320:rate=30000/1001", "-frames:v", "2",
                          "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-f", "mp4"), 26),
)
# The reply that skips the file, by the report's type.
SKIP_ONE = {21: "importUnsupportedVideoCodecSkipOne", 24: "importUnsupportedAudioCodecSkipOne",
            26: "importLogoErrorSizeSkipOne"}


def running(pid):
    """False once the process is gone or only its exit status is left."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except FileNotFoundError:
        return False


def wait_new(lines, since, pattern):
    """The first line matching pattern from line number since on, waiting for it."""
    rx = re.compile(pattern)
    at = since
    end = time.monotonic() + 60
    while time.monotonic() < end:
        while at < len(lines.seen):
            if rx.search(lines.seen[at]):
                return lines.seen[at]
            at += 1
        try:
            lines.seen.append(lines.lines.get(timeout=0.5))
        except Exception:
            pass
    raise AssertionError("no line matching %r; seen: %s" % (pattern, "\n".join(lines.seen[since:][-40:])))


RC, RCC, RCN = "IRecordingController", "IRecordingControllerCallBack", "IRecordingControllerNotify"


class SlowProbe(MediaRun):
    """A worker that answers the probe of a movie only after the back-end has stopped waiting for it."""

    # Acknowledgements and heartbeats within 40 s: the worker is slow, not given up.
    timing = "100:400:400"

    def test_a_probe_answered_late_does_not_refuse_the_next_movie_of_the_job(self):
        self.started()
        self.media_play_panel()
        usb = os.path.join(self.root, "media/usb")
        os.makedirs(usb)
        sources = [os.path.join(usb, name + ".mp4") for name in ("Slow", "Next")]
        for source in sources:
            subprocess.run([FFMPEG, "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30000/1001",
                            "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "1", "-c:v", "libx264", "-preset",
                            "ultrafast", "-c:a", "aac", source], check=True)
        panel = self.panel(1)
        panel.cid = panel.register(FILES)
        panel.register_notify(FILES, panel.cid)
        panel.barrier()
        since = len(self.media_out.seen)
        block = b"".join(ptcpeer.pack("wstring", s) + ptcpeer.pack("bool", False) for s in sources)
        # The worker server is held before the request, so the probe's worker is forked, and opens the
        # movie, only once the back-end has given the open up. (A worker stopped once its PID is logged
        # may have answered the open already on a loaded machine, and the metadata is given up instead.)
        os.kill(self.host.pid, signal.SIGSTOP)
        try:
            panel.call(CAT[FILES]["id"], method(FILES, "importMovies"), i32(panel.cid) + i32(len(sources)) +
                       i32(len(block)) + ptcpeer.pack_raw(block) + ptcpeer.pack("int", 1) + i32(1))
            self.ucs.wait_for(r"checkIllegalMovie.\(DiscovererOpen err\)")
        finally:
            os.kill(self.host.pid, signal.SIGCONT)
        wait_new(self.media_out, since, WORKER_PID)
        f = await_frame(panel, 7, method(FILES_CB, "importErrorCallBack"))
        self.assertEqual(values(f.payload)[0], b"Slow.mp4\0")
        # The late answer has come before the job goes on to the next movie.
        self.ucs.wait_for(r"openDiscovererCallBack\(\) iResult = 0")
        panel.call(CAT[FILES]["id"], method(FILES, "importIllegalFileSkipOne"), i32(panel.cid))
        # The second movie is probed and imported, not refused because the first one is still open.
        clip = (os.path.join(movie_folder(self.root), "Next.j4m") + "\0").encode()
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            f = panel.next()
            if (f.object_id, f.method) == (7, method(FILES_CB, "importErrorCallBack")):
                self.fail("Next.mp4 reported as type %d" % values(f.payload)[3])
            if (f.object_id, f.method) == (9, method(FILES_N, "importNotify")) and clip in values(f.payload):
                break
        else:
            self.fail("Next.mp4 was not imported")


class RecordingThumbnail(MediaRun):
    workers = (5,)  # the recording service is the real one too

    def setUp(self):
        super().setUp()
        if shutil.disk_usage(self.tmp.name).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        rec = subprocess.Popen([RECSVC], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               env=dict(self.env, RECSVC_HOST_LOG="1"))
        self.procs.append(rec)
        self.recsvc = Lines(rec)
        self.recsvc.wait_for("Initialize 011: RecordingFactory initialize Success")

    def await_service_registration(self, panel, cid):
        """Returns once the back-end holds a client id at the recording service (a remaining-time
        request is answered only then)."""
        deadline = time.monotonic() + GUARD
        while time.monotonic() < deadline:
            panel.call(81, method(RC, "getRemainTimes"), i32(cid))
            try:
                f = panel.frames.get(timeout=0.2)
            except Exception:
                continue
            if (f.object_id, f.method) == (7, method(RCC, "getRemainTimesCallBack")):
                while not panel.frames.empty():
                    panel.frames.get()
                return
        self.fail("the back-end did not register with the recording service")

    def test_a_recording_gets_its_thumbnail_from_the_media_service(self):
        self.started()
        self.media_play_panel()
        panel = self.panel(1)
        cid = panel.register(RC)
        panel.register_notify(RC, cid)
        self.await_service_registration(panel, cid)
        panel.call(81, method(RC, "setFileName"), i32(cid) + wstr("THUMB"))
        await_frame(panel, 7, method(RCC, "setFileNameCallBack"))
        panel.call(81, method(RC, "rec"), i32(cid))
        self.assertEqual(await_frame(panel, 9, method(RCN, "recStartNotify")).payload, b"\x00")
        time.sleep(5)  # the length of the recording, not a wait for an event
        panel.call(81, method(RC, "recStop"), i32(cid))
        await_frame(panel, 9, method(RCN, "recStopNotify"))
        folder = os.path.join(self.root, "orvanta/defaultuser/data/MXF")
        clips = glob.glob(os.path.join(folder, "THUMB*", "THUMB*.mxf"))
        self.assertEqual(len(clips), 1, clips)
        clip = clips[0]
        thumb = os.path.join(os.path.dirname(clip), "thumbnail.bmp")
        # The discoverer writes its raw picture there; the back-end then makes it a picture in place.
        self.media_out.wait_for(r"MediaDiscovererController::open \d+ %s$" % re.escape(clip))
        deadline = time.monotonic() + GUARD
        while True:
            probe = subprocess.run([FFPROBE, "-v", "error", "-show_entries", "stream=codec_name,width,height",
                                    "-of", "csv=p=0", thumb], capture_output=True, text=True).stdout.strip()
            if probe.startswith("bmp,") or time.monotonic() > deadline:
                break
            time.sleep(0.1)  # the back-end converts the picture after the discoverer's answer
        self.assertEqual(probe, "bmp,240,135")
        got = numpy.frombuffer(subprocess.run([FFMPEG, "-v", "error", "-i", thumb, "-pix_fmt", "rgb24", "-f",
                                               "rawvideo", "-"], check=True, capture_output=True).stdout,
                               numpy.uint8)
        # The recording service asks for the picture at 33 ms.
        want = numpy.frombuffer(subprocess.run([FFMPEG, "-v", "error", "-ss", "0.033", "-i", clip, "-frames:v",
                                                "1", "-s", "240x135", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"],
                                               check=True, capture_output=True).stdout, numpy.uint8)
        self.assertEqual(got.size, want.size)
        self.assertLess(numpy.abs(got.astype(int) - want.astype(int)).mean(), 10)


if __name__ == "__main__":
    unittest.main()
