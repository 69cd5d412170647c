"""VX2StreamingService seen from outside: the back-end is played by the Python frame peer at the
identity 1000 of a moved block, every frame it gets is decoded with struct and msgpack. Covers the
start-up texts, the readiness answer on 102, the registrations and requests on 107, the power-off
latch, the termination signals and an endpoint that cannot be opened."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import ptcpeer
import rccsettings
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../rcc/tests/py"))
import rcc_client  # noqa: E402
from test_host import CAT, GUARD, Lines, Panel, free_block, method

PROGRAM = os.environ["STREAMING_SERVICE"]
BUILD = os.environ["ORVANTA_BUILD"]
PATH_INFO = os.environ["PATH_INFO"]
# The factory's settings of the text server, beside its folder map.
FACTORY_SETTINGS = os.path.join(os.path.dirname(PATH_INFO), rccsettings.SETTINGS)
RESPONDER, RESPONDER_CB = "IStreamingIPCResponder", "IStreamingIPCResponderCallBack"
SERVICE, SERVICE_CB, SERVICE_NOTIFY = "IStreamingService", "IStreamingServiceCallBack", "IStreamingServiceNotify"
STREAMING_MODULE = 6
CB_ADAPTER, NOTIFY_ADAPTER = 7, 9
START_UP = ["-------------------------------", "-- streaming service init ok --", "-------------------------------"]


class Backend(Panel):
    """The back-end's endpoint (identity 1000 of the block) and its connection to the service."""

    def __init__(self, offset=0):
        super().__init__(offset)

    def call(self, interface, method_name, payload, method_id=None):
        if self.sender is None:
            self.sender = ptcpeer.Sender(ptcpeer.identity(5))
        mid = method_id if method_id is not None else method(interface, method_name)
        self.sender.send(ptcpeer.make_frame(STREAMING_MODULE, CAT[interface]["id"], mid, payload))

    def register_at(self, interface, port=None, adapter=CB_ADAPTER):
        self.call(interface, "registerCallBack", ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", port or self.port))

    def register_service(self):
        """registerCallBack on 107; the client id from getClientIDCallBack."""
        self.register_at(SERVICE)
        f = self.next()
        self.assert_frame(f, CB_ADAPTER, method(SERVICE_CB, "getClientIDCallBack"))
        items = f.items()
        assert len(items) == 1, items
        return items[0][2]

    def register_service_notify(self, client_id):
        self.call(SERVICE, "registerNotify", ptcpeer.pack("int32", NOTIFY_ADAPTER) + ptcpeer.pack("int32", self.port) +
                  ptcpeer.pack("int32", client_id))

    def request(self, name, client_id):
        self.call(SERVICE, name, ptcpeer.pack("int32", client_id))

    def no_frame(self, seconds=0.5):
        try:
            f = self.frames.get(timeout=seconds)
        except Exception:
            return True
        raise AssertionError("unexpected frame %d/%d" % (f.object_id, f.method))


def flash(client_id, video_bitrate):
    p = ptcpeer.pack
    return (p("int32", client_id) + ptcpeer.pack_raw("Flash".encode() + b"\x00") + p("int32", 896000) + p("int", 0) +
            p("int32", video_bitrate) + p("int32", 30) + p("int32", 960) + p("int32", 540) + p("int", 0) +
            p("int32", 96000) + p("int32", 48000))


def wstring(text):
    return ptcpeer.pack_raw(text.encode("utf-8") + b"\x00")


class ServiceCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "root")
        self.user = os.path.join(self.root, "orvanta/defaultuser")
        for d in ("orvanta/defaultuser", "etc", "var/log", "tmp"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        shutil.copy(PATH_INFO, os.path.join(self.user, "PathInfo.xml"))
        self.last_data = os.path.join(self.user, "tmp/Streaming/LastData.sav")
        self.vod = os.path.join(self.user, "data/VOD")
        # The installed system's settings, with a text-server port of this case's own (4325 would meet
        # every other test run on the machine).
        self.rcc_port = rccsettings.give_port(rccsettings.settings_file(self.user), start_from=FACTORY_SETTINGS)
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        self.env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root, QV_PREFIX="/usr",
                        QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", STREAMING_HOST_LOG="1",
                        TMPDIR=os.path.join(self.root, "tmp"))
        self.proc = None
        self.peers = []

    def tearDown(self):
        for p in self.peers:
            p.close()
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.tmp.cleanup()

    def start(self, wait=True, wrap=()):
        self.proc = subprocess.Popen(list(wrap) + [PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, env=self.env)
        self.out = Lines(self.proc)
        if wait:
            self.wait_started()
        return self.out

    def printed(self):
        """The service's own standard output: log lines and the text server's start-up line (its port)
        left out."""
        own = ("listening port:",)
        return [l for l in self.out.seen if not l.startswith("LOG ") and not l.startswith(own)]

    def text_server(self):
        """A raw client of the text server at the case's port, past its greeting and first prompt."""
        rccsettings.assert_listening(self.out, self.rcc_port)
        c = rcc_client.Client(self.rcc_port, timeout=GUARD)
        self.addCleanup(c.close)
        return c.ready()

    def wait_started(self):
        """Until the third of the start-up lines has been read."""
        self.out.wait_for("^-- streaming service init ok --$")
        end = time.monotonic() + GUARD
        while len(self.printed()) < self.printed().index(START_UP[1]) + 2 and time.monotonic() < end:
            try:
                self.out.seen.append(self.out.lines.get(timeout=0.1))
            except Exception:
                pass
        rccsettings.assert_listening(self.out, self.rcc_port)

    def backend(self, offset=0):
        b = Backend(offset)
        self.peers.append(b)
        return b

    def exit_status(self):
        status = self.proc.wait(timeout=GUARD)
        if status != 0:
            # What the process said last, for the reader of the failure.
            while not self.out.lines.empty():
                self.out.seen.append(self.out.lines.get())
            print("\n".join(l for l in self.out.seen[-60:] if not l.startswith("LOG ")))
        return status

    def logs(self):
        """Everything the process wrote and the files under the root, as one text; the last state file
        holds the URL with its key by design (mode 0600, checked where it is written) and is left out."""
        text = "\n".join(self.out.seen)
        for d, _, files in os.walk(self.root):
            for name in files:
                if os.path.join(d, name) == self.last_data:
                    continue
                try:
                    with open(os.path.join(d, name), "rb") as f:
                        text += f.read().decode("utf-8", "replace")
                except OSError:
                    pass
        return text


class StartUp(ServiceCase):
    def test_an_old_last_state_file_is_replaced_from_the_settings(self):
        os.makedirs(os.path.dirname(self.last_data))
        with open(self.last_data, "w") as f:
            f.write("PORT           4325\nURL            rtmp://127.0.0.1:1935/live/OLDSTATE\n")
        self.start(wait=False)
        out = self.out
        self.wait_started()
        self.assertEqual(self.printed()[:3], START_UP)
        # The state the start saves in its place comes from the settings alone: a state read instead of
        # replaced would have kept its URL.
        with open(self.last_data) as f:
            saved = f.read()
        self.assertNotIn("OLDSTATE", saved)
        self.assertIn("PORT           %d\n" % self.rcc_port, saved)
        self.assertTrue(any("Initialize 010: StreamingService initialize Success" in l for l in out.seen))

    def test_a_last_state_that_cannot_be_read_is_named_and_written_again(self):
        # Nothing of a last state found at the start is used; one that is no state of the service's
        # writing is said once with its path.
        damages = {
            "emptied": lambda p: open(p, "w").close(),
            "bytes": lambda p: open(p, "wb").write(bytes(range(256))),
            "a link to /dev/zero": lambda p: os.symlink("/dev/zero", p),
            "a folder": lambda p: os.makedirs(os.path.join(p, "inside")),
            "cut short": lambda p: open(p, "w").write("PORT           4325\nURL            rtmp://127.0.0.1:19"),
        }
        for what, make in damages.items():
            with self.subTest(what):
                shutil.rmtree(os.path.dirname(self.last_data), ignore_errors=True)
                os.makedirs(os.path.dirname(self.last_data))
                make(self.last_data)
                self.start()
                done = "and it cannot be written again" if what == "a folder" else "written again from "
                self.out.wait_for(r"StreamingServices 303: %s cannot be read \(.*\): %s" %
                                  (re.escape(self.last_data), re.escape(done)))
                if what != "a folder":
                    with open(self.last_data) as f:
                        self.assertIn("PORT           %d\n" % self.rcc_port, f.read())
                self.proc.kill()
                self.proc.wait()
        # A state as the service writes it is replaced without a word.
        shutil.rmtree(os.path.dirname(self.last_data))
        os.makedirs(os.path.dirname(self.last_data))
        with open(self.last_data, "w") as f:
            f.write("PORT           4325\nURL            rtmp://127.0.0.1:1935/live/OLDSTATE\n")
        self.start()
        self.wait_started()
        self.assertFalse(any("StreamingServices 303" in l for l in self.out.seen))

    def test_settings_that_cannot_be_read_keep_the_last_state_and_are_named(self):
        # Emptied, cut or no file at all in their place: the start has nothing to build a state from, so
        # the last one stays as it was, and one line says which file could not be read.
        settings = rccsettings.settings_file(self.user)
        old = "PORT           4325\nURL            rtmp://127.0.0.1:1935/live/OLDSTATE\n"
        os.makedirs(os.path.dirname(self.last_data))
        with open(self.last_data, "w") as f:
            f.write(old)
        with open(settings, "r+b") as f:
            f.truncate(os.path.getsize(settings) // 2)
        # Without its settings the text server takes the installed system's port: the service runs in a
        # network of its own, so that it meets no other run on the machine.
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("requires root: a network namespace of the case's own")
        self.start(wait=False, wrap=["unshare", "--net"])
        self.out.wait_for(r"StreamingServices 302: %s cannot be read: the remote-control settings keep their "
                          r"built-in values and %s is kept" % (re.escape(settings), re.escape(self.last_data)))
        self.out.wait_for("^-- streaming service init ok --$")
        with open(self.last_data) as f:
            self.assertEqual(f.read(), old)

    def test_without_a_last_state_file_nothing_is_printed_before_the_three_lines(self):
        self.start()
        self.assertEqual(self.printed()[:3], START_UP)

    def test_an_endpoint_that_cannot_open_ends_the_process_with_an_error(self):
        holder = ptcpeer.listen(ptcpeer.identity(5))
        try:
            self.start(wait=False)
            self.out.wait_for("StreamingService cannot open identity %d" % ptcpeer.identity(5))
            self.assertNotEqual(self.exit_status(), 0)
            self.assertFalse(any("init ok" in l for l in self.out.seen))
        finally:
            holder.close()


class Readiness(ServiceCase):
    def test_registrations_on_102_get_their_id_then_the_endpoint(self):
        self.start()
        b = self.backend()
        for expected in (1, 2):
            b.register_at(RESPONDER)
            f = b.next()
            b.assert_frame(f, CB_ADAPTER, method(RESPONDER_CB, "setClientID"))
            self.assertEqual(f.destination, 1)
            self.assertEqual(f.payload, b"\xd2" + expected.to_bytes(4, "big"))
            f = b.next()
            b.assert_frame(f, CB_ADAPTER, method(RESPONDER_CB, "acknowledged"))
            self.assertEqual(f.payload, bytes.fromhex("d2000003ed"))

    def test_the_endpoint_listens_on_loopback_only(self):
        self.start()
        port = "%04X" % ptcpeer.identity(5)
        listening = []
        for table in ("/proc/net/tcp", "/proc/net/tcp6"):
            with open(table) as f:
                for row in list(f)[1:]:
                    local, state = row.split()[1], row.split()[3]
                    if state == "0A" and local.endswith(":" + port):
                        listening.append(local.split(":")[0])
        self.assertEqual(listening, ["0100007F"])

    def test_107_counts_its_clients_apart_from_102(self):
        self.start()
        b = self.backend()
        b.register_at(RESPONDER)
        b.next()
        b.next()
        b.register_at(SERVICE)
        f = b.next()
        b.assert_frame(f, CB_ADAPTER, method(SERVICE_CB, "getClientIDCallBack"))
        self.assertEqual(f.payload, b"\x01")
        self.assertEqual(b.register_service(), 2)

    def test_registrations_from_outside_the_system_identities_are_refused(self):
        self.start()
        stranger = self.backend(6)  # 1006: no process of the system
        b = self.backend()
        for port in (stranger.port, 2000):
            b.register_at(SERVICE, port=port)
            b.register_at(RESPONDER, port=port)
        # No id was consumed: the next real client is the first.
        self.assertEqual(b.register_service(), 1)
        self.assertEqual(stranger.connections, 0)
        stranger.no_frame(0.2)

    def test_an_unknown_method_is_ignored(self):
        self.start()
        b = self.backend()
        b.call(SERVICE, None, ptcpeer.pack("int32", 1), method_id=13)
        b.call(RESPONDER, None, ptcpeer.pack("int32", 1), method_id=4)
        self.assertEqual(b.register_service(), 1)
        self.assertIsNone(self.proc.poll())


class Requests(ServiceCase):
    def test_settings_from_a_registered_client_only_and_the_key_in_no_log(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.call(SERVICE, "configFlash", flash(cid + 5, 500))
        b.call(SERVICE, "configFlash", flash(cid, 500))
        self.out.wait_for("real video bitrate = 400, frame rate = 30, width = 960, height = 540")
        self.out.wait_for(r"configFlash, not is EnableID %d" % (cid + 5))
        # Every number in any integer form: the shortest forms of the back-end's packer included.
        shortest = (ptcpeer.pack("int32", cid) + ptcpeer.pack_raw(b"Flash\x00") + ptcpeer.pack("int", 896000) +
                    ptcpeer.pack("int32", 0) + ptcpeer.pack("int", 350) + ptcpeer.pack("int", 30) +
                    ptcpeer.pack("int", 1280) + ptcpeer.pack("int", 720) + ptcpeer.pack("int32", 0) +
                    ptcpeer.pack("int", 96000) + ptcpeer.pack("int", 48000))
        b.call(SERVICE, "configFlash", shortest)
        self.out.wait_for("real video bitrate = 300, frame rate = 30, width = 1280, height = 720")
        # The three display values map; any other rate is a preset's own and goes through, within the
        # encoder's range (a 1080p preset's 6000 streamed at 600 kbit/s before).
        for sent, real in ((800, 600), (6000, 6000), (1000, 1000), (20000, 10000), (0, 100)):
            b.call(SERVICE, "configFlash", flash(cid, sent))
            self.out.wait_for("real video bitrate = %d, frame rate" % real)
        b.call(SERVICE, "configStreamingURL", ptcpeer.pack("int32", cid) + wstring("rtmp://127.0.0.1:1935/live/SECRETKEY123"))
        self.out.wait_for("Url = ")
        b.call(SERVICE, "setSystemFormat", ptcpeer.pack("int", 7))
        self.out.wait_for("setSystemFormat, SystemFormat: STREAMING_SYSTEM_FORAMT_UNKNOWN,  set as Default: 60I")
        b.call(SERVICE, "setSystemFormat", ptcpeer.pack("int", 0))
        self.out.wait_for("SystemFormat: STREAMING_SYSTEM_FORAMT_50I")
        self.assertNotIn("SECRETKEY123", self.logs())

    def test_the_text_server_lists_the_gui_and_shows_the_real_bit_rate(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        text = self.text_server()
        self.assertNotIn(b"GUI@127.0.0.1", text.reply(b"CONNECTIONS"))
        b.register_service_notify(cid)
        self.out.wait_for("Streaming 100: R,GUI@127.0.0.1,CONNECTED")
        self.assertIn(b"GUI@127.0.0.1", text.reply(b"CONNECTIONS"))
        b.call(SERVICE, "configFlash", flash(cid, 500))
        self.out.wait_for("real video bitrate = 400")
        self.assertEqual(text.reply(b"VCBITRATE"), b"233 400")

    def test_a_recording_file_is_stored_only_inside_the_vod_folder(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        os.makedirs(os.path.join(self.vod, "proj"), exist_ok=True)
        cases = [("clip", "/etc"), ("clip", self.vod + "/../.."), ("../x", self.vod), ("a/b", self.vod),
                 ("..", self.vod), ("", self.vod)]
        for name, folder in cases:
            b.call(SERVICE, "setFileName", ptcpeer.pack("int32", cid) + wstring(name) + wstring(folder))
        b.call(SERVICE, "setFileName", ptcpeer.pack("int32", cid) + wstring("clip") + wstring(self.vod + "/proj"))
        self.out.wait_for(r"StreamingServices 201: %s/proj/clip\.f4v" % self.vod)
        refused = [l for l in self.out.seen if "refused recording file" in l]
        self.assertEqual(len(refused), len(cases), refused)
        self.assertFalse(any(".f4v" in l and "201" in l and "/proj/" not in l for l in self.out.seen))

    def test_starts_and_stops_of_an_unregistered_client_change_nothing(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        for name in ("startVODRecord", "startStreaming", "stopVODRecord", "stopStreaming"):
            b.request(name, cid + 7)
        self.assertEqual(b.register_service(), cid + 1)
        b.no_frame(0.3)
        self.assertFalse(any("Streaming 100: R,GUI" in l and "CONNECTED" not in l for l in self.out.seen))


class PowerOff(ServiceCase):
    def test_power_off_answers_with_four_zero_bytes_and_ends_the_process(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        b.request("powerOff", cid + 3)
        self.out.wait_for("powerOff, not is EnableID %d" % (cid + 3))
        os.makedirs(os.path.dirname(self.last_data), exist_ok=True)
        with open(self.last_data, "w") as f:
            f.write("PORT           4325\n")
        b.request("powerOff", cid)
        f = b.next()
        b.assert_frame(f, CB_ADAPTER, method(SERVICE_CB, "powerOffCallBack"))
        self.assertEqual((f.length, f.payload), (4, b"\x00\x00\x00\x00"))
        self.assertEqual(self.exit_status(), 0)
        self.assertFalse(os.path.exists(self.last_data))
        self.out.wait_for("StreamingServices 201: LastData.sav delete success")
        self.out.wait_for("unInitialize 902: StreamingService uninitialize Success")
        # No notification reached the back-end after the power-off.
        b.no_frame(0.2)

    def test_power_off_without_a_last_state_file_logs_the_failure_and_shuts_down(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        if os.path.exists(self.last_data):
            os.unlink(self.last_data)
        b.request("powerOff", cid)
        b.next()
        self.assertEqual(self.exit_status(), 0)
        self.out.wait_for("StreamingServices 301: LastData.sav delete failure")
        self.out.wait_for("unInitialize 902: StreamingService uninitialize Success")

    def ends_on(self, sig):
        self.start()
        b = self.backend()
        b.register_service()
        self.proc.send_signal(sig)
        self.assertEqual(self.exit_status(), 0)
        self.out.wait_for("toggle, TOGGLE_TYPE_LIVE, Stop")
        self.assertFalse(any("uninitialize Success" in l for l in self.out.seen))

    def test_sigterm_switches_the_lines_off_and_exits_zero(self):
        self.ends_on(signal.SIGTERM)

    def test_sigint_switches_the_lines_off_and_exits_zero(self):
        self.ends_on(signal.SIGINT)


class CardCase(ServiceCase):
    """The capture from the emulated card (its test pictures and tone)."""

    def setUp(self):
        super().setUp()
        lib = os.path.join(self.root, "usr/lib64")
        data = os.path.join(self.root, "usr/share/orvanta/TestData")
        os.makedirs(lib)
        os.makedirs(data)
        os.symlink(os.path.realpath(os.path.join(BUILD, "libAvioSim/libAvioSim.so.1")),
                   os.path.join(lib, "libJ4Avio.so.1"))
        for f in ("VideoData.yuv", "AudioData.pcm"):
            os.symlink(os.path.join(BUILD, "libAvioSim/TestData", f), os.path.join(data, f))
        self.env["LD_LIBRARY_PATH"] = lib

    def status(self, b, name):
        """The payload of the next notification of that name; the rate reports in between are passed."""
        passing = (method(SERVICE_NOTIFY, "throughputStatusNotify"),)
        while True:
            f = b.next()
            if f.method not in passing or name == "throughputStatusNotify":
                break
        b.assert_frame(f, NOTIFY_ADAPTER, method(SERVICE_NOTIFY, name))
        return f.payload


class Recording(CardCase):

    def test_a_recording_starts_and_stops_with_its_statuses_and_reads_back(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        os.makedirs(self.vod, exist_ok=True)
        b.call(SERVICE, "setFileName", ptcpeer.pack("int32", cid) + wstring("clip") + wstring(self.vod))
        b.request("startVODRecord", cid)
        self.assertEqual(self.status(b, "startVODRecordNotify"), bytes.fromhex("ce20000003"))
        clip = os.path.join(self.vod, "clip.f4v")
        end = time.monotonic() + GUARD
        while (not os.path.exists(clip) or os.path.getsize(clip) < 200000) and time.monotonic() < end:
            time.sleep(0.1)
        b.request("stopVODRecord", cid)
        self.assertEqual(self.status(b, "stopVODRecordNotify"), bytes.fromhex("ce20001023"))
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", clip],
                               capture_output=True, text=True, timeout=GUARD)
        self.assertEqual(probe.returncode, 0, probe.stderr)
        self.assertEqual(sorted(probe.stdout.split()), ["aac", "h264"])
        # The save itself runs through the remote-control service's SAVE (its file is checked there).
        self.out.wait_for("LastData.sav updated for stopping VOD")
        for line in ("Streaming 100: R,GUI@127.0.0.1,ARCHIVE START", "Streaming 202: S,GUI@127.0.0.1,ARCHIVE RUNNING",
                     "Streaming 100: R,GUI@127.0.0.1,ARCHIVE STOP", "Streaming 203: S,GUI@127.0.0.1,ARCHIVE STOPPING"):
            self.out.wait_for(line)


    def recording(self):
        """A running recording of a registered back-end; the back-end and the clip's path."""
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        os.makedirs(self.vod, exist_ok=True)
        b.call(SERVICE, "setFileName", ptcpeer.pack("int32", cid) + wstring("clip") + wstring(self.vod))
        b.request("startVODRecord", cid)
        self.assertEqual(self.status(b, "startVODRecordNotify"), bytes.fromhex("ce20000003"))
        clip = os.path.join(self.vod, "clip.f4v")
        end = time.monotonic() + GUARD
        while (not os.path.exists(clip) or os.path.getsize(clip) < 200000) and time.monotonic() < end:
            time.sleep(0.1)
        return b, cid, clip

    def assert_readable(self, clip):
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", clip],
                               capture_output=True, text=True, timeout=GUARD)
        self.assertEqual(probe.returncode, 0, probe.stderr)
        self.assertEqual(sorted(probe.stdout.split()), ["aac", "h264"])

    def test_a_power_off_during_a_recording_closes_the_clip_without_notifications(self):
        b, cid, clip = self.recording()
        b.request("powerOff", cid)
        f = b.next()
        b.assert_frame(f, CB_ADAPTER, method(SERVICE_CB, "powerOffCallBack"))
        self.assertEqual(self.exit_status(), 0)
        self.out.wait_for("Streaming 203: S,GUI@127.0.0.1,ARCHIVE STOPPING")
        b.no_frame(0.2)
        self.assert_readable(clip)
        self.assertFalse(os.path.exists(self.last_data))

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("unshare"), "needs root for a private tmpfs")
    def test_a_full_disk_stops_the_recording_and_the_clip_reads(self):
        # An 8 MB tmpfs over the VOD folder, in a mount namespace of the service's own.
        os.makedirs(self.vod, exist_ok=True)
        self.proc = subprocess.Popen(["unshare", "-m", "--propagation", "private", "sh", "-c",
                                      'mount -t tmpfs -o size=8m tmpfs "$0" && exec "$1"', self.vod, PROGRAM],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=self.env)
        self.out = Lines(self.proc)
        self.wait_started()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        b.call(SERVICE, "setFileName", ptcpeer.pack("int32", cid) + wstring("clip") + wstring(self.vod))
        b.request("startVODRecord", cid)
        self.assertEqual(self.status(b, "startVODRecordNotify"), bytes.fromhex("ce20000003"))
        # The disk monitor's warning, then the full disk.
        self.assertEqual(self.status(b, "vodStatusNotify"), bytes.fromhex("ce40002009"))
        self.assertEqual(self.status(b, "vodStatusNotify"), bytes.fromhex("ce40000025"))
        self.assertEqual(self.status(b, "stopVODRecordNotify"), bytes.fromhex("ce20001023"))
        # The clip is read inside the service's namespace, before the service ends.
        probe = subprocess.run(["nsenter", "-t", str(self.proc.pid), "-m", "ffprobe", "-v", "error", "-show_entries",
                                "stream=codec_name", "-of", "csv=p=0", os.path.join(self.vod, "clip.f4v")],
                               capture_output=True, text=True, timeout=GUARD)
        self.assertEqual(probe.returncode, 0, probe.stderr)
        # The disk is full from the start (8 MB, under the 200,000 kB the service keeps free): the first
        # sample muxed gives the warning and is written, the second stops the recording. That first
        # sample is a picture or the sound, whichever the encoders gave first (on a loaded machine the
        # sound), so the clip holds one stream, either.
        self.assertEqual(len(probe.stdout.split()), 1, probe.stdout)
        self.assertIn(probe.stdout.split()[0], ("aac", "h264"))

    def test_sigterm_during_a_recording_leaves_a_readable_clip(self):
        b, cid, clip = self.recording()
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.exit_status(), 0)
        self.assert_readable(clip)


# Wrong argument types: every item of a method in each of these forms instead of its own. Integers
# and booleans stand in for each other on the wire, so a boolean true or a wide integer reaches an
# int32 member as 1, the client id of the registered back-end; the rest do not decode.
WRONG_FORMS = {
    "int32": [("bool", True), ("int64", 1), ("uint8", 1), ("float", 1.0), ("raw", b"x"), ("double", 1.0)],
    "int": [("bool", True), ("int64", 1), ("float", 1.0), ("raw", b"xy")],
    "wstring": [("int32", 1), ("bool", True), ("float", 2.0)],
}
ROUNDS = 12


def hostile_frames():
    """About a thousand frames at 107: every method but the power-off with each wrong form in every
    item, round after round (a power-off that decodes would end the service, which is not the point)."""
    frames = []
    methods = CAT[SERVICE]["methods"]
    for _ in range(ROUNDS):
        for name, m in sorted(methods.items()):
            if name == "powerOff":
                continue
            for at, (_, word) in enumerate(m["items"]):
                for form, value in WRONG_FORMS.get(word, [("bool", True)]):
                    payload = b""
                    for k, (_, w) in enumerate(m["items"]):
                        if k == at:
                            payload += ptcpeer.pack(form, value)
                        elif w in ("int32", "int"):
                            payload += ptcpeer.pack(w, 1)
                        else:
                            payload += ptcpeer.pack(w, "x") if w == "wstring" else ptcpeer.pack("bool", True)
                    frames.append(ptcpeer.make_frame(STREAMING_MODULE, CAT[SERVICE]["id"], m["id"], payload))
    return frames


class Hostile(CardCase):
    def test_a_registration_is_answered_within_two_seconds_after_a_batch_of_hostile_frames(self):
        self.start()
        b = self.backend()
        cid = b.register_service()
        self.assertEqual(cid, 1)
        b.register_service_notify(cid)
        os.makedirs(self.vod, exist_ok=True)
        b.call(SERVICE, "setFileName", ptcpeer.pack("int32", cid) + wstring("clip") + wstring(self.vod))
        frames = hostile_frames()
        self.assertGreater(len(frames), 900)
        hostile = ptcpeer.Sender(ptcpeer.identity(5))
        self.addCleanup(hostile.close)
        for f in frames:
            hostile.send(f)
        # A fresh client (the sub panel's identity) registers; its client id comes back within 2 s.
        fresh = self.backend(2)
        started = time.monotonic()
        fresh.register_at(SERVICE, port=fresh.port)
        try:
            f = fresh.frames.get(timeout=12)
        except Exception:
            self.fail("no client id 12 s after the hostile batch")
        took = time.monotonic() - started
        fresh.assert_frame(f, CB_ADAPTER, method(SERVICE_CB, "getClientIDCallBack"))
        self.assertLess(took, 2.0, "the registration took %.1f s" % took)
        # Short calls go on being answered as well: the text server and a second registration.
        self.assertTrue(self.text_server().reply(b"CONNECTIONS").startswith(b"290 "))
        started = time.monotonic()
        fresh.register_at(SERVICE, port=fresh.port)
        fresh.frames.get(timeout=12)
        self.assertLess(time.monotonic() - started, 2.0)
        self.assertEqual(self.proc.poll(), None)


NGINX = "/usr/sbin/nginx"
RTMP_MODULES = ("/usr/lib/nginx/modules/ngx_rtmp_module.so", "/usr/share/nginx/modules/ngx_rtmp_module.so")


class Nginx:
    """nginx with the RTMP module on a free loopback port, its files in the test's folder."""

    def __init__(self, folder, record=False):
        module = next((m for m in RTMP_MODULES if os.path.exists(m)), None)
        self.records = os.path.join(folder, "records")
        if not os.access(NGINX, os.X_OK) or not module:
            raise unittest.SkipTest("nginx with the RTMP module is not installed")
        self.port = ptcpeer.free_port()
        os.makedirs(os.path.join(folder, "logs"))
        os.makedirs(os.path.join(folder, "records"))
        conf = os.path.join(folder, "nginx.conf")
        with open(conf, "w") as f:
            f.write("load_module %s;\ndaemon off;\nmaster_process off;\nerror_log %s/logs/error.log;\n"
                    "pid %s/nginx.pid;\nevents { worker_connections 64; }\nrtmp { access_log %s/logs/access.log; "
                    "server { listen 127.0.0.1:%d; chunk_size 4096; application live { live on;%s } } }\n"
                    % (module, folder, folder, folder, self.port,
                       " record all; record_path %s; record_unique on;" % self.records if record else ""))
        self.proc = subprocess.Popen([NGINX, "-e", folder + "/logs/error.log", "-p", folder, "-c", conf],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise AssertionError("nginx did not accept")

    def url(self):
        return "rtmp://127.0.0.1:%d/live" % self.port

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Live(CardCase):
    def test_a_live_stream_reaches_nginx_and_its_stop_is_a_success(self):
        nginx = Nginx(os.path.join(self.tmp.name, "nginx"))
        self.addCleanup(nginx.close)
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        b.call(SERVICE, "configStreamingURL", ptcpeer.pack("int32", cid) + wstring(nginx.url() + "/SECRETKEY123"))
        b.request("startStreaming", cid)
        self.assertEqual(self.status(b, "startStreamingNotify"), bytes.fromhex("ce20000001"))
        self.out.wait_for("Streaming 100: R,GUI@127.0.0.1,PUBLISHER START")
        self.out.wait_for("Streaming 200: S,GUI@127.0.0.1,PUBLISHER RUNNING")
        self.assertEqual(self.text_server().reply(b"PUBLISHER"), b"200 PUBLISHER RUNNING")
        probe = subprocess.run(["ffprobe", "-v", "error", "-rw_timeout", "20000000", "-show_entries",
                                "stream=codec_name", "-of", "csv=p=0", nginx.url() + "/SECRETKEY123"],
                               capture_output=True, text=True, timeout=60)
        self.assertEqual(probe.returncode, 0, probe.stderr)
        self.assertEqual(sorted(probe.stdout.split()), ["aac", "h264"])
        b.request("stopStreaming", cid)
        # The centre's accepted stop completes on its own thread: a success, saved, with code 201.
        self.assertEqual(self.status(b, "stopStreamingNotify"), bytes.fromhex("ce20000002"))
        self.out.wait_for("Streaming 201: S,GUI@127.0.0.1,PUBLISHER STOPPING")
        self.out.wait_for("LastData.sav updated for stopping LIVE")
        self.assertNotIn("SECRETKEY123", self.logs())
        self.assertEqual(os.stat(self.last_data).st_mode & 0o777, 0o600)
        # The saved state is the text server's own: the URL the panel set, with its key, only here.
        with open(self.last_data, "rb") as f:
            self.assertIn(nginx.url().encode(), f.read())


def first_picture(flv):
    """What a server recorded of one stream, read with ffprobe in arrival order: the sound (ms of its
    stamps) that came before the first picture, and how far the stamp of the first sound after the
    first picture lies from the picture's (a sound that runs on its own clock shows there)."""
    r = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "packet=codec_type,pts_time,duration_time",
                        "-of", "csv=p=0", flv], capture_output=True, text=True, timeout=GUARD)
    assert r.returncode == 0, r.stderr
    sound, picture = [], None
    for line in r.stdout.split():
        kind, pts, duration = (line.split(",") + ["", ""])[:3]
        if pts == "N/A" or (kind == "audio" and duration == "N/A"):
            # A packet ffprobe could not place yet: the end of a file the server is still writing.
            raise AssertionError("a packet without its time in %s: %s" % (flv, line))
        if kind == "video" and picture is None:
            picture = float(pts) * 1000
        elif kind == "audio" and picture is None:
            sound.append((float(pts) * 1000, float(duration or 0) * 1000))
        elif kind == "audio":
            ahead = (max(p + d for p, d in sound) - min(p for p, _ in sound)) if sound else 0
            return ahead, float(pts) * 1000 - picture
    raise AssertionError("no picture followed by sound in %s" % flv)


class LiveAfterRecording(CardCase):
    """A live stream started half a second after a recording started the capture: the server gets the
    stream's first pictures with its first sound, not seconds of sound before them."""
    ROUNDS = int(os.environ.get("LIVE_AFTER_RECORDING_ROUNDS", "3"))

    def wait_for_picture_and_sound(self, nginx, key, not_before):
        """The file the server records of the stream `key`, once it holds a picture followed by sound and
        `not_before` has passed."""
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            found = [f for f in os.listdir(nginx.records) if f.startswith(key)]
            if found:
                flv = os.path.join(nginx.records, found[0])
                try:
                    first_picture(flv)
                    if time.monotonic() >= not_before:
                        return flv
                except AssertionError:
                    pass
            time.sleep(0.5)
        self.fail("the server holds no picture followed by sound of %s" % key)

    def test_the_first_picture_comes_with_the_first_sound(self):
        nginx = Nginx(os.path.join(self.tmp.name, "nginx"), record=True)
        self.addCleanup(nginx.close)
        self.start()
        b = self.backend()
        cid = b.register_service()
        b.register_service_notify(cid)
        os.makedirs(self.vod, exist_ok=True)
        p = ptcpeer.pack
        b.call(SERVICE, "configFlash", p("int32", cid) + ptcpeer.pack_raw(b"Flash\x00") + p("int32", 896000) +
               p("int", 0) + p("int32", 600) + p("int32", 30) + p("int32", 1280) + p("int32", 720) + p("int", 0) +
               p("int32", 96000) + p("int32", 48000))
        results, segments = [], []
        for n in range(self.ROUNDS):
            key = "ROUND%d" % n
            b.call(SERVICE, "configStreamingURL", p("int32", cid) + wstring(nginx.url() + "/" + key))
            b.call(SERVICE, "setFileName", p("int32", cid) + wstring("clip%d" % n) + wstring(self.vod))
            delay = float(os.environ.get("LIVE_AFTER_RECORDING_DELAY", "0.5"))
            b.request("startVODRecord", cid)
            if delay >= 0:
                self.assertEqual(self.status(b, "startVODRecordNotify"), bytes.fromhex("ce20000003"))
                time.sleep(delay)
            b.request("startStreaming", cid)
            if delay < 0:
                self.assertEqual(self.status(b, "startVODRecordNotify"), bytes.fromhex("ce20000003"))
            self.assertEqual(self.status(b, "startStreamingNotify"), bytes.fromhex("ce20000001"))
            # The stream runs until the server holds its first picture and sound after it (a slow machine,
            # or a checked build, takes seconds to send the first frame), then a while longer.
            flv = self.wait_for_picture_and_sound(nginx, key, time.monotonic() + 5)
            b.request("stopStreaming", cid)
            self.assertEqual(self.status(b, "stopStreamingNotify"), bytes.fromhex("ce20000002"))
            b.request("stopVODRecord", cid)
            self.assertEqual(self.status(b, "stopVODRecordNotify"), bytes.fromhex("ce20001023"))
            # The live stop completes on its own thread; the next round waits for the line to be off.
            self.out.wait_for("Streaming 201: S,GUI@127.0.0.1,PUBLISHER STOPPING")
            self.out.seen = [l for l in self.out.seen if "PUBLISHER STOPPING" not in l]
            time.sleep(1)
            results.append(first_picture(flv))
            while not self.out.lines.empty():
                self.out.seen.append(self.out.lines.get())
            segments.append([l.split("NetRendererPin: ")[-1] for l in self.out.seen if "start of segment" in l])
            self.out.seen = [l for l in self.out.seen if "start of segment" not in l]
        # The live decoder joins the recording encoder's stream half a second in, between two key pictures;
        # the library says nothing of what it is given.
        decoder = [l for l in self.out.seen if re.match(r"^\[h264 @ ", l)]
        self.assertEqual(decoder[:4], [], "the live decoder's library complained %d times" % len(decoder))
        print("sound before the first picture (ms), next sound's stamp against it (ms):", results, file=sys.stderr)
        print("the renderer's starts of segment per round:", segments, file=sys.stderr)
        for n, (ahead, apart) in enumerate(results):
            self.assertLessEqual(ahead, 300, "round %d: %.0f ms of sound before the first picture" % (n, ahead))
            self.assertLessEqual(abs(apart), 300, "round %d: the sound after the first picture is stamped %.0f ms "
                                 "from it" % (n, apart))


if __name__ == "__main__":
    unittest.main()
