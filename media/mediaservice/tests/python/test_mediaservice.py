"""VX2MediaService seen from outside: clients played by the Python frame peer at the sub panel's
identity of a moved block register with the discovery service, every frame they get is decoded with
struct and msgpack, and metadata and pictures are compared with what ffprobe and ffmpeg read from the
same clips. The worker server PlayerHostServer runs on a private Xvfb, as on the appliance.

For a look at a failure: MEDIASERVICE_TEST_SHOW=1 prints the service's output after each test;
MEDIASERVICE_HOST_OUT=<file> keeps the worker server's output, and with MEDIASERVICE_HOST_SHIM=<the
syslog-to-file shim> its log lines in <file>.syslog."""

import os
import queue
import re
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest
from fractions import Fraction

import msgpack
import numpy

import ptcpeer
from test_host import CAT, GUARD, Lines, Panel, free_block, method

PROGRAM = os.environ["MEDIASERVICE"]
PLAYER_HOST = os.environ["PLAYER_HOST"]
FAKE_WORKER = os.environ["FAKE_WORKER"]
FIXTURES = os.environ["MEDIA_FIXTURES"]
FFMPEG = os.environ.get("FFMPEG", "ffmpeg")
FFPROBE = os.environ.get("FFPROBE", "ffprobe")
SVC, CB = "IMediaDiscovererService", "IMediaDiscovererServiceCallBack"
PANEL = 2  # the sub panel's identity offset
MEDIA = 8
W, H = 240, 135

_display = {}


def start_xvfb(root):
    """Xvfb in its own user and mount namespace with a private /tmp: none of its files reach the host."""
    r, w = os.pipe()
    # -noreset: each worker is the server's only client; a reset when one leaves would refuse the next.
    script = ("mount -t tmpfs tmpfs /tmp && exec Xvfb -displayfd %d -screen 0 640x480x24 -nolisten tcp -noreset"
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



def setUpModule():
    _display["tmp"] = tempfile.TemporaryDirectory()
    root = os.path.join(_display["tmp"].name, "root")
    for d in ("orvanta/defaultuser/tmp", "orvanta/clips", "etc", "var/log", "tmp", "home/user", "xdg"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    os.chmod(os.path.join(root, "xdg"), 0o700)
    _display["root"] = root
    xvfb, display = start_xvfb(root)
    _display["xvfb"] = xvfb
    if not xvfb:
        return
    port = str(ptcpeer.free_port())
    env = dict(os.environ, QV_ROOT=root, QV_PREFIX="/usr", QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1",
               HOME=os.path.join(root, "home/user"), TMPDIR=os.path.join(root, "tmp"), DISPLAY=display,
               XDG_RUNTIME_DIR=os.path.join(root, "xdg"), PLAYERREMOTE_TEST_PORT=port)
    env.pop("WAYLAND_DISPLAY", None)
    out = os.environ.get("MEDIASERVICE_HOST_OUT")
    if out and os.environ.get("MEDIASERVICE_HOST_SHIM"):
        env = dict(env, LD_PRELOAD=os.environ["MEDIASERVICE_HOST_SHIM"], CARDCMD_SYSLOG_FILE=out + ".syslog")
    host_log = open(out, "w") if out else subprocess.DEVNULL
    host = subprocess.Popen([PLAYER_HOST], env=env, stdout=host_log, stderr=subprocess.STDOUT)
    _display["host"] = host
    _display["env"] = env
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        try:
            socket.create_connection(("127.0.0.1", int(port)), timeout=1).close()
            return
        except OSError:
            time.sleep(0.02)
    raise RuntimeError("PlayerHostServer did not listen")


def tearDownModule():
    for name in ("host", "xvfb"):
        p = _display.get(name)
        if p and p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(GUARD)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    _display["tmp"].cleanup()


def ffprobe(path):
    import json
    out = subprocess.run([FFPROBE, "-v", "error", "-show_format", "-show_streams", "-of", "json", path],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def ffmpeg_bgra(path, seconds):
    return subprocess.run([FFMPEG, "-v", "error", "-ss", "%.3f" % seconds, "-i", path, "-frames:v", "1",
                           "-s", "%dx%d" % (W, H), "-pix_fmt", "bgra", "-f", "rawvideo", "-"],
                          check=True, capture_output=True).stdout


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wstr(raw):
    assert raw.endswith(b"\x00"), raw
    return raw[:-1].decode("utf-8")


class Clients(Panel):
    """One client process at the sub panel's identity holding any number of callback adapters; the
    frames it gets are sorted by adapter."""

    svc, cb = SVC, CB

    def __init__(self, offset=PANEL):
        self.conns = []
        super().__init__(offset)
        self.backlog = {}
        self.arrived = []  # every frame taken, in the order the frames came

    def _read(self, conn):
        self.conns.append(conn)
        super()._read(conn)

    def close(self):
        """Ends like a client process: its endpoint and every connection to it close."""
        try:
            self.listener.shutdown(socket.SHUT_RDWR)  # the accepting thread lets go of the port
        except OSError:
            pass
        super().close()
        for conn in self.conns:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            conn.close()

    def send(self, name, payload, method_id=None):
        if self.sender is None:
            self.sender = ptcpeer.Sender(ptcpeer.identity(MEDIA))
        mid = method(self.svc, name) if method_id is None else method_id
        self.sender.send(ptcpeer.make_frame(8, CAT[self.svc]["id"], mid, payload))

    def reply(self, adapter, name, interface=None):
        """The next frame to adapter; it must be the method name of the callback interface (or of
        interface)."""
        while not self.backlog.get(adapter):
            f = self.next()
            self.arrived.append(f)
            self.backlog.setdefault(f.object_id, []).append(f)
        f = self.backlog[adapter].pop(0)
        assert (f.destination, f.method, f.callback, f.remote) == (
            ptcpeer.module_of(self.port), method(interface or self.cb, name), 1, 1), (f.method, name)
        return f

    def pending(self, adapter):
        while True:
            try:
                f = self.frames.get_nowait()
            except queue.Empty:
                break
            self.arrived.append(f)
            self.backlog.setdefault(f.object_id, []).append(f)
        return list(self.backlog.get(adapter, []))

    def result(self, adapter, name):
        items = self.reply(adapter, name).items()
        assert len(items) == 1 and items[0][0] == 0xD2, items
        return items[0][2]

    def register(self, adapter):
        self.send("registerCallBack", ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", self.port))
        return self.result(adapter, CAT[self.cb]["client_id_method"])

    def register_notify(self, adapter, client):
        self.send("registerNotify", ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", self.port) +
                  ptcpeer.pack("int32", client))

    def simple(self, name, client, adapter, answer):
        self.send(name, ptcpeer.pack("int32", client))
        return self.result(adapter, answer)

    def open(self, client, adapter, path):
        self.send("openDiscoverer", ptcpeer.pack("int32", client) + ptcpeer.pack("wstring", path))
        return self.result(adapter, "openDiscovererCallBack")

    def image_request(self, client, width, height, position, image, notice):
        self.send("getImage", ptcpeer.pack("int32", client) + ptcpeer.pack("int32", width) +
                  ptcpeer.pack("int32", height) + ptcpeer.pack("int64", position) +
                  ptcpeer.pack("wstring", image) + ptcpeer.pack("wstring", notice))

    def image_reply(self, adapter, notice=None):
        f = self.reply(adapter, "getImageCallBack")
        # The notice is complete before the reply leaves.
        notice_text = read(notice) if notice and os.path.exists(notice) else None
        items = f.items()
        assert len(items) == 4 and items[0][0] == items[1][0] == 0xD2, items
        return items[0][2], items[1][2], wstr(items[2][2]), wstr(items[3][2]), notice_text


class Metadata:
    """One getMetaDataCallBack payload, item by item in its wire forms."""

    def __init__(self, frame):
        items = frame.items()
        assert len(items) == 13, items
        firsts = [i[0] for i in items]
        assert firsts[0] == firsts[1] == 0xD2 and firsts[6] == 0xD3, firsts
        assert all(firsts[k] == 0xD2 for k in (8, 9, 11, 12)), firsts
        # playable and seekable travel as integers 0/1, never as booleans.
        assert items[4][2] in (0, 1) and items[5][2] in (0, 1) and firsts[4] in (0, 1) and firsts[5] in (0, 1)
        v = [i[2] for i in items]
        self.result, self.error, self.mime, self.type = v[0], v[1], wstr(v[2]), wstr(v[3])
        self.playable, self.seekable, self.duration = v[4], v[5], v[6]
        assert v[8] == len(v[7]) and v[11] == len(v[10]), (v[8], len(v[7]), v[11], len(v[10]))
        self.video = self._block(v[7], 13, v[9])
        self.audio = self._block(v[10], 7, v[12])

    @staticmethod
    def _block(block, per, count):
        unpacker = msgpack.Unpacker(raw=True)
        unpacker.feed(block)
        values = list(unpacker)
        assert len(values) == per * count, (len(values), per, count)
        return [values[i:i + per] for i in range(0, len(values), per)]


class MediaServiceCase(unittest.TestCase):
    def setUp(self):
        if not _display.get("xvfb"):
            self.skipTest("no private Xvfb (user namespaces refused)")
        self.root = _display["root"]
        self.data = os.path.join(self.root, "orvanta")
        self.work = tempfile.mkdtemp(dir=os.path.join(self.data, "defaultuser/tmp"))
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        self.env = dict(_display["env"], PTC_TEST_IDENTITY_BASE=str(base), MEDIASERVICE_HOST_LOG="1")
        self.env.pop("DISPLAY", None)  # the service itself needs none
        self.proc = None
        self.clients = []

    def start(self):
        self.proc = subprocess.Popen([PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     env=self.env, cwd=self.work)
        self.out = Lines(self.proc)
        self.out.wait_for("^MediaServiceMain::initialize$")

    def client(self):
        c = Clients()
        self.clients.append(c)
        return c

    def tearDown(self):
        if os.environ.get("MEDIASERVICE_TEST_SHOW") and self.proc:
            lines = list(self.out.seen)
            while not self.out.lines.empty():
                lines.append(self.out.lines.get())
            print("\n".join(lines))
        for c in self.clients:
            c.close()
        if self.proc:
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.wait(GUARD)
            self.proc.stdout.close()

    def opened(self, c, adapter, clip):
        cid = c.register(adapter)
        self.assertEqual(c.simple("initializeDiscoverer", cid, adapter, "initializeDiscovererCallBack"), 0)
        self.assertEqual(c.open(cid, adapter, os.path.join(FIXTURES, clip)), 0)
        return cid

    def path(self, name):
        return os.path.join(self.work, name)


class Discovery(MediaServiceCase):
    def test_metadata_of_mp4_mxf_and_ts_as_ffprobe_reads_them(self):
        self.start()
        c = self.client()
        cid = c.register(7)
        self.assertEqual(cid, 1)
        for clip in ("h264aac.mp4", "mpeg2pcm.mxf", "mpeg2ac3.ts"):
            with self.subTest(clip=clip):
                path = os.path.join(FIXTURES, clip)
                self.assertEqual(c.simple("initializeDiscoverer", cid, 7, "initializeDiscovererCallBack"), 0)
                self.assertEqual(c.open(cid, 7, path), 0)
                c.send("getMetadata", ptcpeer.pack("int32", cid))
                m = Metadata(c.reply(7, "getMetaDataCallBack"))
                probe = ffprobe(path)
                self.assertEqual((m.result, m.error, m.playable), (0, 0, 1))
                self.assertLess(abs(m.duration / 1e9 - float(probe["format"]["duration"])), 0.05)
                videos = [s for s in probe["streams"] if s["codec_type"] == "video"]
                audios = [s for s in probe["streams"] if s["codec_type"] == "audio"]
                self.assertEqual(len(m.video), 1)
                v = m.video[0]
                self.assertEqual((v[2], v[3]), (videos[0]["width"], videos[0]["height"]))
                self.assertEqual((v[2], v[3]), (1920, 1080))
                self.assertEqual(Fraction(v[5], v[6]), Fraction(videos[0]["r_frame_rate"]))
                self.assertEqual((v[5], v[6]), (30000, 1001))
                self.assertEqual(len(m.audio), min(len(audios), 8))
                for a, s in zip(m.audio, audios):
                    self.assertEqual((a[2], a[3]), (s["channels"], int(s["sample_rate"])))
                if clip.endswith(".mp4"):
                    self.assertEqual((m.audio[0][2], m.audio[0][3]), (2, 48000))
                self.assertEqual(c.simple("closeDiscoverer", cid, 7, "closeDiscovererCallBack"), 0)
        # The extensions the player library reads: each with its dot and one blank, 0, their number.
        c.send("getSupportedExtensions", ptcpeer.pack("int32", cid))
        items = c.reply(7, "getSupportedExtensionsCallBack").items()
        self.assertEqual([i[0] for i in items[1:]], [0xD2, 0xD2])
        names = wstr(items[0][2])
        self.assertEqual((items[1][2], items[2][2]), (0, len(names.split())))
        self.assertIn(".mp4 ", names)
        self.assertIn(".mxf ", names)

    def test_picture_at_a_position_beyond_the_end_and_the_black_fallback(self):
        self.start()
        c = self.client()
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        cid = self.opened(c, 7, "h264aac.mp4")
        cases = [("at 1 s", 1_000_000_000, 1.0), ("beyond the end", 3600 * 10**9, 0.0)]
        for label, position, seconds in cases:
            with self.subTest(label):
                image, notice = self.path(label + ".raw"), self.path(label + ".notice")
                c.image_request(cid, W, H, position, image, notice)
                result, code, media, written, notice_text = c.image_reply(7, notice)
                self.assertEqual((result, code, media, written), (0, 0, clip, image))
                self.assertEqual(notice_text, b"notice")
                got = numpy.frombuffer(read(image), numpy.uint8)
                self.assertEqual(got.size, W * H * 4)
                want = numpy.frombuffer(ffmpeg_bgra(clip, seconds), numpy.uint8)
                self.assertLess(numpy.abs(got.astype(int) - want.astype(int)).mean(), 8)

        # A clip with no picture: its metadata reads, its image does not.
        sound = self.path("sound.m4a")
        subprocess.run([FFMPEG, "-v", "error", "-f", "lavfi", "-i", "sine=f=440:sample_rate=48000", "-t", "1",
                        "-c:a", "aac", sound], check=True)
        self.assertEqual(c.simple("closeDiscoverer", cid, 7, "closeDiscovererCallBack"), 0)
        self.assertEqual(c.open(cid, 7, sound), 0)
        image, notice = self.path("black.raw"), self.path("black.notice")
        c.image_request(cid, W, H, 0, image, notice)
        result, code, media, written, notice_text = c.image_reply(7, notice)
        self.assertEqual((result, media, written, notice_text), (1, sound, image, b"notice"))
        self.assertNotIn(code, (0, -1))
        self.out.wait_for(r"MediaDiscovererController 410: makeImage %s iRet: %d$" % (sound, code))
        self.assertEqual(read(image), b"\x00\x00\x00\xff" * (W * H))

    def test_eleven_clients_second_open_and_an_unregistered_client(self):
        self.start()
        c = self.client()
        adapters = list(range(10, 21))
        ids = [c.register(a) for a in adapters]
        self.assertEqual(ids, list(range(1, 12)))
        answers = [c.simple("initializeDiscoverer", i, a, "initializeDiscovererCallBack") for i, a in zip(ids, adapters)]
        self.assertEqual(answers, [0] * 10 + [1])
        self.out.wait_for(r"MediaDiscovererService::initializeDiscoverer Leave, Failed\.\(getDiscovererId\(iClientID\) == false\)")
        c.send("getMetadata", ptcpeer.pack("int32", ids[10]))
        self.assertEqual(Metadata(c.reply(20, "getMetaDataCallBack")).result, -1)
        self.out.wait_for(r"MediaDiscovererService::getMetadata Leave, Failed\.\(getDiscovererId\(iClientID\) == false\)")

        # A client that leaves frees its slot for the next one that registers.
        c.send("unregisterCallBack", ptcpeer.pack("int32", ids[2]))
        twelfth = c.register(21)
        self.assertEqual(twelfth, 12)
        self.assertEqual(c.simple("initializeDiscoverer", twelfth, 21, "initializeDiscovererCallBack"), 0)
        self.assertEqual(c.simple("initializeDiscoverer", ids[10], 20, "initializeDiscovererCallBack"), 1)

        # A second open without a close is refused with 5 and the first clip stays open.
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        self.assertEqual(c.open(ids[0], 10, clip), 0)
        self.assertEqual(c.open(ids[0], 10, os.path.join(FIXTURES, "mpeg2ac3.ts")), 5)
        self.out.wait_for(r"MediaDiscovererService::openDiscoverer Leave, Failed\.\(NULL != mOpenFile\)")
        c.send("getMetadata", ptcpeer.pack("int32", ids[0]))
        m = Metadata(c.reply(10, "getMetaDataCallBack"))
        self.assertEqual(m.result, 0)
        self.assertLess(abs(m.duration / 1e9 - float(ffprobe(clip)["format"]["duration"])), 0.05)

        # The client that left: its notice is written; it has no callback to be answered through.
        notice = self.path("gone.notice")
        c.image_request(ids[2], W, H, 0, self.path("gone.raw"), notice)
        self.out.wait_for(r"MediaDiscovererService::getImage Leave, Failed\.\(isEnableID\(iClientID\) == false\)")
        self.assertEqual(c.simple("closeDiscoverer", ids[1], 11, "closeDiscovererCallBack"), 0)
        self.assertEqual(read(notice), b"notice")
        self.assertFalse(os.path.exists(self.path("gone.raw")))
        self.assertEqual(c.pending(12), [])

        # A method id the interface does not have is dropped; the service goes on.
        for mid in (9, 0):
            c.send(None, ptcpeer.pack("int32", ids[1]), method_id=mid)
        self.assertEqual(c.simple("closeDiscoverer", ids[1], 11, "closeDiscovererCallBack"), 0)
        self.assertEqual(c.pending(11), [])

    def test_slots_of_a_client_process_that_is_gone_are_taken_back(self):
        self.start()
        panel = self.client()
        ids = [panel.register(a) for a in range(10, 20)]
        self.assertEqual([panel.simple("initializeDiscoverer", i, a, "initializeDiscovererCallBack")
                          for i, a in zip(ids, range(10, 20))], [0] * 10)
        # The sub panel's process ends without unregistering, and starts again.
        panel.close()
        self.clients.remove(panel)
        again = self.client()
        cid = again.register(7)
        self.assertEqual(cid, 11)
        self.assertEqual(again.simple("initializeDiscoverer", cid, 7, "initializeDiscovererCallBack"), 0)

    def test_open_result_of_a_client_that_left_is_not_sent(self):
        self.start()
        c = self.client()
        gone, other = c.register(7), c.register(8)
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        # The open is still running (it starts a worker) when its client leaves.
        c.send("openDiscoverer", ptcpeer.pack("int32", gone) + ptcpeer.pack("wstring", clip))
        c.send("unregisterCallBack", ptcpeer.pack("int32", gone))
        # The main thread serves the slots' work in order: the other slot's open answers after it.
        self.assertEqual(c.open(other, 8, clip), 0)
        self.assertEqual(c.pending(7), [])
        # The slot's clip was let go: the next client opens in it without a close.
        self.assertEqual(c.register(9), 3)
        self.assertEqual(c.open(3, 9, clip), 0)

    def test_two_clients_asking_at_once_each_find_their_own_notice(self):
        self.start()
        a = self.client()
        ida = self.opened(a, 7, "h264aac.mp4")
        idb = self.opened(a, 8, "mpeg2ac3.ts")
        for round_ in range(3):
            na, nb = self.path("a%d.notice" % round_), self.path("b%d.notice" % round_)
            a.image_request(ida, W, H, 500_000_000, self.path("a%d.raw" % round_), na)
            a.image_request(idb, W, H, 500_000_000, self.path("b%d.raw" % round_), nb)
            ra = a.image_reply(7, na)
            rb = a.image_reply(8, nb)
            self.assertEqual((ra[0], ra[4]), (0, b"notice"))
            self.assertEqual((rb[0], rb[4]), (0, b"notice"))


class PowerOff(MediaServiceCase):
    def test_power_off_calls_back_with_four_zero_bytes_and_ends_the_loop(self):
        self.start()
        backend = Panel(0)
        self.clients.append(backend)
        player, player_cb = "IMediaPlayerService", "IMediaPlayerServiceCallBack"

        def call(name, payload):
            if backend.sender is None:
                backend.sender = ptcpeer.Sender(ptcpeer.identity(MEDIA))
            backend.sender.send(ptcpeer.make_frame(8, CAT[player]["id"], method(player, name), payload))

        call("registerCallBack", ptcpeer.pack("int32", 7) + ptcpeer.pack("int32", backend.port))
        f = backend.next()
        self.assertEqual((f.object_id, f.method), (7, method(player_cb, "setPlayerClientID")))
        cid = f.items()[0][2]
        # Another client id is refused with its record, and the service goes on.
        call("powerOffMediaPlayer", ptcpeer.pack("int32", cid + 5))
        self.out.wait_for(r"MediaPlayerService::powerOffMediaPlayer\(\) is called, but clientID %d is not enabled\.$"
                          % (cid + 5))
        self.assertIsNone(self.proc.poll())
        call("powerOffMediaPlayer", ptcpeer.pack("int32", cid))
        f = backend.next()
        self.assertEqual((f.destination, f.object_id, f.method, f.callback, f.remote),
                         (ptcpeer.module_of(backend.port), 7, 9, 1, 1))
        self.assertEqual((f.length, f.payload), (4, b"\x00\x00\x00\x00"))
        self.assertEqual(self.proc.wait(GUARD), 0)
        self.out.wait_for(r"MediaPlayerService 101: quit a\.exec$")


class Refusals(MediaServiceCase):
    def test_sizes_and_paths_outside_the_data_folder_are_refused_with_nothing_written(self):
        self.start()
        c = self.client()
        cid = self.opened(c, 7, "h264aac.mp4")
        outside = tempfile.mkdtemp(dir=self.root)  # in the temporary root, outside the data folder
        link, link2 = self.path("link.raw"), self.path("link2.raw")
        os.symlink(os.path.join(outside, "through-link.raw"), link)
        kept = os.path.join(outside, "kept.raw")
        with open(kept, "wb") as f:
            f.write(b"kept")
        os.symlink(kept, link2)
        good, notice = self.path("good.raw"), self.path("n.notice")
        cases = [
            ("width 0", 0, H, good, notice),
            ("width 1921", 1921, H, good, notice),
            ("height 100000", W, 100000, good, notice),
            ("/etc/x", W, H, "/etc/x", notice),
            ("relative", W, H, "../x", notice),
            ("link out to nothing", W, H, link, notice),
            ("link out to a file", W, H, link2, notice),
            ("notice outside", W, H, good, os.path.join(outside, "n.notice")),
        ]
        for label, width, height, image, note in cases:
            with self.subTest(label):
                if os.path.exists(notice):
                    os.remove(notice)
                c.image_request(cid, width, height, 0, image, note)
                result, code, _, _, _ = c.image_reply(7)
                self.assertEqual((result, code), (1, 1))
                self.assertFalse(os.path.exists(good))
                self.assertEqual(os.listdir(outside), ["kept.raw"])
                self.assertEqual(read(kept), b"kept")
                self.assertFalse(os.path.exists(os.path.join(self.work, "..", "x")))
        self.assertFalse(os.path.exists("/etc/x"))

    def test_taken_endpoint_ends_the_process_with_a_failure(self):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", ptcpeer.identity(MEDIA)))
        s.listen(1)
        try:
            proc = subprocess.run([PROGRAM], env=self.env, capture_output=True, text=True, timeout=GUARD)
        finally:
            s.close()
        self.assertNotEqual(proc.returncode, 0)
        self.assertIn("cannot open identity %d" % ptcpeer.identity(MEDIA), proc.stdout)

    def test_sigterm_ends_with_status_0_and_the_record(self):
        self.start()
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.proc.wait(GUARD), 0)
        self.out.wait_for(r"MediaPlayerService 101: main::onSystemSingleCaught$")
        self.assertFalse(any("quit a.exec" in line for line in self.out.seen))


PLAYER, PLAYER_CB, PLAYER_NOTIFY = "IMediaPlayerService", "IMediaPlayerServiceCallBack", "IMediaPlayerServiceNotify"
IMPORTER, IMPORTER_CB, IMPORTER_NOTIFY = ("IMediaImporterService", "IMediaImporterServiceCallBack",
                                          "IMediaImporterServiceNotify")


class PlayerClients(Clients):
    svc, cb = PLAYER, PLAYER_CB

    def notice(self, adapter):
        """The next mediaPlayerNotify to adapter: type, code, text, old, new, pending, dropped, processed."""
        items = self.reply(adapter, "mediaPlayerNotify", PLAYER_NOTIFY).items()
        assert len(items) == 8, items
        values = [i[2] for i in items]
        values[2] = wstr(values[2])
        return tuple(values)

    def status(self, adapter):
        items = self.reply(adapter, "getPlayerStatusCallBack").items()
        assert [i[0] for i in items][:2] == [0xD2, 0xD2] and [i[0] for i in items][2:] == [0xD3, 0xD3], items
        return tuple(i[2] for i in items)


class ImporterClients(Clients):
    svc, cb = IMPORTER, IMPORTER_CB

    def notice(self, adapter):
        """The next mediaImporterNotify to adapter: type, code, three texts, five values."""
        items = self.reply(adapter, "mediaImporterNotify", IMPORTER_NOTIFY).items()
        assert len(items) == 10, items
        values = [i[2] for i in items]
        for k in (2, 3, 4):
            values[k] = wstr(values[k])
        return tuple(values)

    def status(self, adapter):
        return tuple(i[2] for i in self.reply(adapter, "getImporterStatusCallBack").items())


class FakeWorker:
    """The scripted worker server: one script per worker connection, in the order they come; every
    command it reads is journalled."""

    def __init__(self, journal, scripts):
        self.journal = journal
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        self.port = listener.getsockname()[1]
        self.proc = subprocess.Popen([FAKE_WORKER, str(listener.fileno()), journal] + scripts,
                                     pass_fds=(listener.fileno(),))
        listener.close()

    def lines(self, count):
        """The journal once it holds count lines."""
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            if os.path.exists(self.journal):
                got = read(self.journal).decode().splitlines()
                if len(got) >= count:
                    return got
            time.sleep(0.02)
        raise AssertionError("journal: %r" % (read(self.journal) if os.path.exists(self.journal) else None))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(GUARD)


class Playback(MediaServiceCase):
    """The playback service on the scripted worker: what reaches the worker, what the clients get."""

    def play_on(self, scripts):
        self.worker = FakeWorker(self.path("journal"), scripts)
        self.addCleanup(self.worker.stop)
        self.env["PLAYERREMOTE_TEST_PORT"] = str(self.worker.port)
        self.start()
        c = PlayerClients()
        self.clients.append(c)
        return c

    def test_initialise_opens_the_black_picture_then_closes(self):
        c = self.play_on(["pid cmdopen ack:0 cmd ack:0 exit"])
        cid = c.register(7)
        self.assertEqual(c.simple("initializePlayer", cid, 7, "initializePlayerCallBack"), 0)
        black = os.path.join(self.root, "usr/share/mediaplayer/images/black.jpg")
        self.assertEqual(self.worker.lines(2), ["1 CmdPlayerOpen %s video_format=2 mask=15" % black,
                                                "1 CmdPlayerClose"])
        self.out.wait_for(r"MediaPlayerService 101: MediaPlayerController::initializePlayer close$")

    def test_system_format_none_0_and_1_give_2_3_2_at_the_next_open(self):
        c = self.play_on(["pid cmdopen ack:0 cmd ack:0 exit"] * 3)
        cid = c.register(7)
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        for n, fmt in enumerate((None, 0, 1)):
            if fmt is not None:
                c.send("setSystemFormat", ptcpeer.pack("int", fmt))
                self.out.wait_for(r"MediaPlayerService 101: MediaPlayerService::setSystemFormat\(\) : "
                                  r"systemFormat = %d$" % (3 if fmt == 0 else 2))
            c.send("openPlayer", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", clip))
            self.assertEqual(c.result(7, "openPlayerCallBack"), 0)
            self.assertEqual(c.simple("closePlayer", cid, 7, "closePlayerCallBack"), 0)
            self.worker.lines(2 * n + 2)
        self.assertEqual([l for l in self.worker.lines(6) if "CmdPlayerOpen" in l],
                         ["%d CmdPlayerOpen %s video_format=%d mask=15" % (n + 1, clip, code)
                          for n, code in enumerate((2, 3, 2))])

    def test_status_before_a_notification_empty_name_and_unregistered_requests(self):
        c = self.play_on(["pid cmd ack:0 cmd ack:0 exit"])
        cid = c.register(7)
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        c.send("openPlayer", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", clip))
        self.assertEqual(c.result(7, "openPlayerCallBack"), 0)
        # Opened, but no notification yet: the status is refused.
        c.send("getPlayerStatus", ptcpeer.pack("int32", cid))
        self.assertEqual(c.status(7), (2, 0, 0, 0))
        # An empty name closes the player and is answered as failed.
        c.send("openPlayer", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", ""))
        self.assertEqual(c.result(7, "openPlayerCallBack"), 1)
        self.assertEqual(self.worker.lines(2), ["1 CmdPlayerOpen %s" % clip, "1 CmdPlayerClose"])
        # Requests of a client id that is not registered reach neither the player nor any client.
        for name in ("play", "pause", "closePlayer", "initializePlayer"):
            c.send(name, ptcpeer.pack("int32", cid + 5))
        c.send("seek", ptcpeer.pack("int32", cid + 5) + ptcpeer.pack("int32", 0) + ptcpeer.pack("int64", 10**9))
        c.send("powerOffMediaPlayer", ptcpeer.pack("int32", cid + 5))
        self.out.wait_for(r"LOG<3> .*MediaPlayerService 400: MediaPlayerService::powerOffMediaPlayer\(\) is called, "
                          r"but clientID %d is not enabled\.$" % (cid + 5))
        # The registered client's own pause still answers 0, after the refused ones: none of them left
        # an answer before it.
        self.assertEqual(c.simple("pause", cid, 7, "pauseCallBack"), 0)
        self.assertEqual(c.pending(7), [])
        self.assertIsNone(self.proc.poll())
        self.assertEqual(len(self.worker.lines(2)), 2)

    def test_two_notify_clients_get_every_notification_in_id_order_once(self):
        # The end of the clip and the state change that follows it come while the main thread still
        # waits for the play's acknowledgement: both are queued before either is sent.
        c = self.play_on(["pid cmd ack:0 cmd notify:1:0:4:4 notify:64:0:4:3 ack:0 "
                          "cmd status:2000000000:5000000000 cmd status:2000000000:5000000000 cmd notify:2:7:3:3 ack:0 "
                          "cmd ack:0 exit"])
        first, second = c.register(7), c.register(8)
        # Registered in the other order: they are served by client id.
        c.register_notify(18, second)
        c.register_notify(17, first)
        c.register_notify(19, second)  # a second registration for an id keeps the first
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        c.send("openPlayer", ptcpeer.pack("int32", first) + ptcpeer.pack("wstring", clip))
        self.assertEqual(c.result(7, "openPlayerCallBack"), 0)
        self.assertEqual(c.simple("play", first, 7, "playCallBack"), 0)
        eos, change = (1, 0, "", 4, 4, 0, 0, 0), (64, 0, "", 4, 3, 0, 0, 0)
        self.assertEqual([c.notice(17), c.notice(17)], [eos, change])
        self.assertEqual([c.notice(18), c.notice(18)], [eos, change])
        # In the order they came: each notification to client 1, then to client 2.
        notify = method(PLAYER_NOTIFY, "mediaPlayerNotify")
        self.assertEqual([(f.object_id, f.items()[0][2]) for f in c.arrived
                          if f.method == notify and f.object_id in (17, 18)],
                         [(17, 1), (18, 1), (17, 64), (18, 64)])
        # Raised by a notification without error: the status now goes to the client that asked last.
        c.send("getPlayerStatus", ptcpeer.pack("int32", first))
        c.send("getPlayerStatus", ptcpeer.pack("int32", second))
        # Each run answers the client that asked last: the second run the second client, the first run
        # also the second unless it ran before the second request came.
        order = []
        while len(order) < 2:
            f = c.next()
            c.arrived.append(f)
            c.backlog.setdefault(f.object_id, []).append(f)
            if f.object_id in (7, 8):
                order.append(f.object_id)
        self.assertIn(order, ([7, 8], [8, 8]))
        self.assertEqual([c.status(adapter) for adapter in order], [(0, 0, 2 * 10**9, 5 * 10**9)] * 2)
        # An error notification reaches both and does not raise the flag after a new open.
        c.send("pause", ptcpeer.pack("int32", second))
        self.assertEqual(c.result(8, "pauseCallBack"), 0)
        self.assertEqual(c.notice(17), (2, 7, "", 3, 3, 0, 0, 0))
        self.assertEqual(c.notice(18), (2, 7, "", 3, 3, 0, 0, 0))
        self.assertEqual(c.pending(7), [])
        self.assertEqual(c.pending(19), [])
        self.assertEqual(c.simple("closePlayer", first, 7, "closePlayerCallBack"), 0)
        c.send("getPlayerStatus", ptcpeer.pack("int32", first))
        self.assertEqual(c.status(7), (2, 0, 0, 0))
        self.assertEqual(c.pending(8), [])


class Import(MediaServiceCase):
    """The import service on the real worker server."""

    def test_an_unreadable_file_gives_one_error_notification_with_the_library_code(self):
        self.start()
        c = ImporterClients()
        self.clients.append(c)
        a, b = c.register(7), c.register(8)
        c.register_notify(18, b)
        c.register_notify(17, a)
        bad = self.path("not-a-clip.mp4")
        with open(bad, "wb") as f:
            f.write(b"\x00" * 4096)
        c.send("import", ptcpeer.pack("int32", a) + ptcpeer.pack("wstring", bad) +
               ptcpeer.pack("wstring", self.path("bad.j4m")))
        self.assertEqual(c.result(7, "importCallBack"), 0)
        # The open's failure and then the metadata's: the notification carries the latter's code.
        self.out.wait_for(r"LOG<4> .*MediaImporterController 310: import %s iRet: [1-9]\d*$" % re.escape(bad))
        line = self.out.wait_for(r"LOG<4> .*MediaImporterController 311: import %s iRet: (-?\d+)$" % re.escape(bad))
        code = int(line.rsplit(" ", 1)[1])
        self.assertNotIn(code, (0, -1))
        for adapter in (17, 18):
            notice = c.notice(adapter)
            self.assertEqual(notice[:3], (2, code, ""))
        self.out.wait_for(r"MediaImporterController 312: importNotify %s iRet: %d$" % (re.escape(bad), code))
        self.assertFalse(os.path.exists(self.path("bad.j4m")))
        # A status request of the first client and then of the second: each run answers the latest asker,
        # so the second run answers the second client, and the first answers it too unless it ran before
        # the second request came.
        c.send("getImporterStatus", ptcpeer.pack("int32", a))
        c.send("getImporterStatus", ptcpeer.pack("int32", b))
        order = []
        while len(order) < 2:
            f = c.next()
            c.arrived.append(f)
            c.backlog.setdefault(f.object_id, []).append(f)
            if f.object_id in (7, 8):
                order.append(f.object_id)
        self.assertIn(order, ([7, 8], [8, 8]))
        self.assertEqual([len(c.status(adapter)) for adapter in order], [4, 4])
        # Refusals of a client id that is not registered: logged, nothing else.
        c.send("cancel", ptcpeer.pack("int32", b + 5))
        self.out.wait_for(r"LOG<6> .*MediaImporterService 405: MediaImporterService::cancel Leave, "
                          r"Failed\.\(isEnableID\(iClientID\) == false\)$")
        c.send("getImporterStatus", ptcpeer.pack("int32", b + 5))
        self.out.wait_for(r"LOG<3> .*MediaImporterService 407: ")
        self.assertEqual(c.simple("cancel", a, 7, "cancelCallBack"), 0)
        self.out.wait_for(r"LOG<6> .*MediaImporterController 102: cancel\(\) finished\. $")
        self.assertEqual((c.pending(7), c.pending(8), c.pending(17), c.pending(18)), ([], [], [], []))

    def test_a_clip_imports_with_the_source_properties_in_every_notification(self):
        self.start()
        c = ImporterClients()
        self.clients.append(c)
        cid = c.register(7)
        c.register_notify(17, cid)
        clip = os.path.join(FIXTURES, "h264aac.mp4")
        target = self.path("h264aac.j4m")
        c.send("import", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", clip) + ptcpeer.pack("wstring", target))
        self.assertEqual(c.result(7, "importCallBack"), 0)
        notices = [c.notice(17)]
        while notices[-1][0] not in (1, 2):
            notices.append(c.notice(17))
        self.assertEqual(notices[-1][:2], (1, 0))
        probe = ffprobe(clip)
        v = [s for s in probe["streams"] if s["codec_type"] == "video"][0]
        a = [s for s in probe["streams"] if s["codec_type"] == "audio"][0]
        rate = Fraction(v["r_frame_rate"])
        for n in notices:
            self.assertEqual(n[5:], (v["width"], v["height"], rate.numerator, rate.denominator,
                                     int(a["sample_rate"])))
            self.assertTrue(n[3] and n[4], n)
        got = ffprobe(target)
        self.assertEqual(sorted(s["codec_name"] for s in got["streams"]),
                         sorted(s["codec_name"] for s in probe["streams"]))
        c.send("getImporterStatus", ptcpeer.pack("int32", cid))
        self.assertEqual(len(c.status(7)), 4)


if __name__ == "__main__":
    unittest.main()
