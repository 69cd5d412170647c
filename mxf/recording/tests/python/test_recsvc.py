"""VX2RecordingService seen from outside: clients played by the Python frame peer register at its
identity (7 of a moved block) and every frame they receive is decoded with struct and msgpack; real
recordings on the card emulation are read by ffprobe and mediainfo."""

import json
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
from clipcheck import clip_facts, packet_md5s, whole_content_packages
from test_host import CAT, GUARD, Lines, Panel, free_block, method

BUILD = os.environ["ORVANTA_BUILD"]
ST377 = os.environ["ST377_PY"]
MXFRESCUE = os.environ.get("MXFRESCUE", "")
SERVICE = os.environ["RECSVC_PROGRAM"]
RS, RSC, RSN = "IRecordingService", "IRecordingServiceCallBack", "IRecordingServiceNotify"
CB_ADAPTER, NOTIFY_ADAPTER = 7, 9


def make_root(root):
    """An installed system under root: the card emulation as the card library with its test data, and
    the data root's folder table (recordings under data/MXF)."""
    lib = os.path.join(root, "usr/lib64")
    data = os.path.join(root, "usr/share/orvanta/TestData")
    user = os.path.join(root, "orvanta/defaultuser")
    for d in (lib, data, user, os.path.join(root, "etc"), os.path.join(root, "var/log"),
              os.path.join(root, "tmp")):
        os.makedirs(d, exist_ok=True)
    os.symlink(os.path.realpath(os.path.join(BUILD, "libAvioSim/libAvioSim.so.1")),
               os.path.join(lib, "libJ4Avio.so.1"))
    for f in ("VideoData.yuv", "AudioData.pcm"):
        os.symlink(os.path.join(BUILD, "libAvioSim/TestData", f), os.path.join(data, f))
    with open(os.path.join(user, "PathInfo.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<PathInfo><MXF path="data/MXF"/></PathInfo>\n')
    return lib, os.path.join(user, "data/MXF")


class Client(Panel):
    """A client process at an identity of the block: calls go to the recording service."""

    def call(self, object_id, method_id, payload):
        if self.sender is None:
            self.sender = ptcpeer.Sender(ptcpeer.identity(7))
        self.sender.send(ptcpeer.make_frame(7, object_id, method_id, payload))

    def request(self, name, payload):
        self.call(CAT[RS]["id"], method(RS, name), payload)

    def expect(self, adapter, interface, name):
        """The next frame of that adapter and method; other notices before it are passed over."""
        want = method(interface, name)
        while True:
            f = self.next()
            if (f.object_id, f.method) == (adapter, want):
                return f

    def join(self, adapter=CB_ADAPTER, notify=NOTIFY_ADAPTER):
        """registerCallBack and registerNotify; returns once the service ran both (a request sent after
        them on the same connection is answered)."""
        client_id = self.register(RS, adapter=adapter)
        self.register_notify(RS, client_id, adapter=notify)
        self.request("getSystemTime", ptcpeer.pack("int32", client_id) + ptcpeer.pack("int32", 0))
        self.expect(adapter, RSC, "getSystemTimeCodesCallBack")
        return client_id

    def drain_methods(self, adapter):
        """The method ids of the frames of that adapter received and not yet read."""
        out = []
        while not self.frames.empty():
            f = self.frames.get()
            if f.object_id == adapter:
                out.append(f.method)
        return out


def int32s(frame):
    items = frame.items()
    assert all(first == 0xD2 for first, _, _ in items), items
    return [v for _, _, v in items]


def config_payload(client_id, name, folder, mode=2, start="10:00:00", bit_rate=0):
    return b"".join([ptcpeer.pack("int", 0), ptcpeer.pack("int", 0), ptcpeer.pack("int", bit_rate),
                     ptcpeer.pack("int", mode), ptcpeer.pack("int", 0), ptcpeer.pack("wstring", name),
                     ptcpeer.pack("wstring", folder), ptcpeer.pack("wstring", start),
                     ptcpeer.pack("int32", -1), ptcpeer.pack("int32", client_id),
                     ptcpeer.pack("wstring", "01:00:00")])


def run(args, stderr=subprocess.STDOUT):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=stderr, text=True).stdout


class ServiceCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "root")
        lib, self.mxf = make_root(self.root)
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        self.env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root, QV_PREFIX="/usr",
                        QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", RECSVC_HOST_LOG="1", LD_LIBRARY_PATH=lib,
                        QIRA_SYSTEM_V_FREQ="120")
        self.clients = []
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen([SERVICE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     env=self.env)
        self.out = Lines(self.proc)
        self.out.wait_for("Initialize 011: RecordingFactory initialize Success")

    def client(self, offset):
        c = Client(offset)
        self.clients.append(c)
        return c

    def ended(self):
        return self.proc.wait(GUARD)

    def prepared(self):
        """The service started with the back-end's client joined and the system format set; the client,
        its id and the recordings' folder."""
        self.start()
        back_end = self.client(0)
        cid = back_end.join()
        folder = os.path.join(self.mxf, "CLIP")
        os.makedirs(folder)
        back_end.request("setSystemFormat", ptcpeer.pack("int", 1))
        return back_end, cid, folder

    def tearDown(self):
        for c in self.clients:
            c.close()
        if self.proc:
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.wait(GUARD)
            self.proc.stdout.close()
        self.tmp.cleanup()


class Wire(ServiceCase):
    def test_registration_answers_and_refusals(self):
        self.start()
        back_end = self.client(0)
        # setClientID: the client id as a five-byte int 32.
        back_end.call(CAT[RS]["id"], method(RS, "registerCallBack"),
                      ptcpeer.pack("int32", CB_ADAPTER) + ptcpeer.pack("int32", back_end.port))
        f = back_end.expect(CB_ADAPTER, RSC, "setClientID")
        self.assertEqual(f.payload, b"\xd2\x00\x00\x00\x01")
        back_end.register_notify(RS, 1, adapter=NOTIFY_ADAPTER)
        # No file name configured: outcome 6 in its shortest form.
        back_end.request("startRecording", ptcpeer.pack("int32", 1))
        f = back_end.expect(NOTIFY_ADAPTER, RSN, "recStartNotify")
        self.assertEqual(f.payload, b"\x06")
        # No recorder yet: -1 seconds.
        back_end.request("getSystemTime", ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", 77))
        f = back_end.expect(CB_ADAPTER, RSC, "getSystemTimeCodesCallBack")
        self.assertEqual(int32s(f), [1, 77, 0, 0, -1])
        # Registrations claiming the unused identity 1006 or a port outside the block are refused.
        unused = ptcpeer.listen(ptcpeer.identity(6))
        try:
            for port in (ptcpeer.identity(6), 2000):
                back_end.call(CAT[RS]["id"], method(RS, "registerCallBack"),
                              ptcpeer.pack("int32", 3) + ptcpeer.pack("int32", port))
            # The next registration from a true peer gets id 2: the refused ones got none.
            self.assertEqual(back_end.register(RS, adapter=CB_ADAPTER), 2)
            unused.settimeout(0.1)
            with self.assertRaises(socket.timeout):
                unused.accept()
        finally:
            unused.close()

    def test_two_notify_clients_hear_every_event_lower_id_first_none_after_power_off(self):
        self.start()
        back_end = self.client(0)
        panel = self.client(2)
        first = back_end.join(CB_ADAPTER, NOTIFY_ADAPTER)
        second = back_end.join(11, 13)  # a second client of the same process: same connection
        third = panel.join()
        self.assertEqual((first, second, third), (1, 2, 3))
        back_end.request("startRecording", ptcpeer.pack("int32", first))
        a = back_end.expect(NOTIFY_ADAPTER, RSN, "recStartNotify")
        b = back_end.expect(13, RSN, "recStartNotify")
        c = panel.expect(NOTIFY_ADAPTER, RSN, "recStartNotify")
        self.assertEqual((a.payload, b.payload, c.payload), (b"\x06", b"\x06", b"\x06"))
        # Power-off: the answer carries four zero bytes, the process ends with status 0.
        back_end.request("powerOffRecording", ptcpeer.pack("int32", first))
        f = back_end.expect(CB_ADAPTER, RSC, "powerOffRecordingCallBack")
        self.assertEqual((f.length, f.payload), (4, b"\x00\x00\x00\x00"))
        self.assertEqual(self.ended(), 0)
        self.out.wait_for("unInitialize 903: Recording uninitialize Success")

    def test_an_identity_that_cannot_be_opened_ends_the_process(self):
        busy = ptcpeer.listen(ptcpeer.identity(7))
        try:
            self.proc = subprocess.Popen([SERVICE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                         env=self.env)
            self.out = Lines(self.proc)
            self.assertNotEqual(self.ended(), 0)
            self.out.wait_for("RecordingFactory initialize failed")
        finally:
            busy.close()


class RecordingCase(ServiceCase):
    """A recording on the card emulation, under way."""

    def record(self):
        back_end, cid, folder = self.prepared()
        back_end.request("configRecordingData", config_payload(cid, "CLIP", folder))
        back_end.request("startRecording", ptcpeer.pack("int32", cid))
        f = back_end.expect(NOTIFY_ADAPTER, RSN, "recStartNotify")
        self.assertEqual(f.payload, b"\x00")
        # Two running-time notices: the recording is well under way; the "~" name is there.
        back_end.expect(NOTIFY_ADAPTER, RSN, "recDisplayTimeNotify")
        back_end.expect(NOTIFY_ADAPTER, RSN, "recDisplayTimeNotify")
        clip = os.path.join(folder, "CLIP.mxf")
        self.assertTrue(os.path.exists(clip + "~"))
        self.assertEqual(os.stat(clip).st_ino, os.stat(clip + "~").st_ino)
        return back_end, cid, clip

    def kill_at(self, packages):
        """Records until `packages` whole content packages are on the disk, kills the service and copies
        the file as the kill left it; (clip, copy)."""
        _, _, clip = self.record()
        end = time.monotonic() + GUARD
        while (seen := whole_content_packages(clip)) < packages:
            if time.monotonic() > end:
                self.fail("waited %d s for %d whole content packages on the disk; %d in %d bytes" %
                          (GUARD, packages, seen, os.path.getsize(clip)))
            time.sleep(0.05)
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(GUARD)
        self.proc.stdout.close()
        for c in self.clients:
            c.close()
        self.clients = []
        copy = os.path.join(self.tmp.name, "copy-%d.mxf" % packages)
        shutil.copyfile(clip, copy)
        return clip, copy

    def assert_complete(self, clip):
        self.assertFalse(os.path.exists(clip + "~"))
        text = run(["ffprobe", "-v", "error", "-show_streams", "-of", "json", clip], stderr=subprocess.PIPE)
        probe = json.loads(text)
        video = [s for s in probe["streams"] if s["codec_type"] == "video"]
        self.assertEqual([s["codec_name"] for s in video], ["mpeg2video"])
        self.assertEqual(run(["mediainfo", "--Inform=General;%Format_Settings%", clip]).strip(),
                         "Closed / Complete")
        self.assertEqual(run(["ffmpeg", "-v", "error", "-i", clip, "-map", "0", "-f", "null", "-"]), "")



class RealRecording(RecordingCase):
    """Recordings ended by a termination signal and by a power-off."""

    def test_sigterm_during_a_recording_finishes_the_file_and_exits_0(self):
        _, _, clip = self.record()
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.ended(), 0)
        self.assert_complete(clip)

    def test_power_off_during_a_recording_answers_after_the_file_is_finished(self):
        back_end, cid, clip = self.record()
        asked = time.monotonic()
        back_end.request("powerOffRecording", ptcpeer.pack("int32", cid))
        back_end.expect(CB_ADAPTER, RSC, "powerOffRecordingCallBack")
        self.assertLess(time.monotonic() - asked, 10.0)  # inside the power manager's wait
        self.assertEqual(self.ended(), 0)
        self.assert_complete(clip)
        # The recording's own end went to no one after the power-off.
        self.assertEqual(back_end.drain_methods(NOTIFY_ADAPTER).count(method(RSN, "recStopNotify")), 0)


class KilledRecording(RecordingCase):
    """A recording whose service is killed half-way is repaired by the salvage tool."""

    def salvage_at(self, packages):
        """Records, kills the service once `packages` whole content packages are on the disk, copies the
        file as the kill left it and salvages it; (whole content packages of the copy, copy, clip)."""
        clip, copy = self.kill_at(packages)
        self.assertTrue(os.path.exists(clip + "~"))  # the crashed recording's marker
        whole = whole_content_packages(copy)
        self.assertGreaterEqual(whole, packages)
        # The tool: exit status 254 (repaired), the file cut after the last whole content package and
        # closed, the marker removed since it names the same file.
        self.assertEqual(subprocess.run([MXFRESCUE, "-f", clip, "-x"]).returncode, 254)
        self.assertFalse(os.path.exists(clip + "~"))
        return whole, copy, clip

    def test_a_killed_recording_keeps_every_whole_content_package(self):
        self.assertTrue(os.access(MXFRESCUE, os.X_OK), "the salvage tool: %s" % MXFRESCUE)
        # Kill points at different places of the pictures' groups (a group is 15 pictures).
        for i, packages in enumerate((1, 23, 38, 54)):
            if i:
                # Each kill point on a fresh root and identity block.
                self.tearDown()
                self.setUp()
            with self.subTest(packages=packages):
                whole, copy, clip = self.salvage_at(packages)
                probe = json.loads(run(["ffprobe", "-v", "error", "-count_frames", "-count_packets",
                                        "-show_streams", "-of", "json", clip], stderr=subprocess.PIPE))
                streams = probe["streams"]
                self.assertEqual([s["codec_type"] for s in streams], ["video"] + ["audio"] * 4)
                # Every stream holds one element of each whole content package, and the pictures all
                # decode.
                self.assertEqual([int(s["nb_read_packets"]) for s in streams], [whole] * len(streams))
                self.assertEqual(int(streams[0]["nb_read_frames"]), whole)
                self.assertEqual(run(["mediainfo", "--Inform=Video;%FrameCount%", clip]).strip(), str(whole))
                # Byte for byte the copy's first elements, stream by stream.
                for index in range(len(streams)):
                    self.assertEqual(packet_md5s(clip, index), packet_md5s(copy, index)[:whole], index)
                # The salvaged clip plays with no complaint at all.
                played = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", clip, "-map", "0", "-f",
                                         "null", "-"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True)
                self.assertEqual(played.stdout, "")


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


class MemoryLevel(ServiceCase):
    """The service's memory between recordings: what a recording made (the card's encoder, its threads'
    heaps, the recorder's buffers) goes back at its end, so that after every later one the service is
    where it was after the first, whatever the allocator keeps in its heaps."""

    RECORDINGS = 5
    # Room for what the first recording leaves for every later one (the recorder and its pooled
    # buffers) and the ups and downs of the heaps; a recording's encoder alone holds more than this.
    ROOM_KB = 16 * 1024

    def test_every_recording_leaves_the_service_at_the_level_of_the_first(self):
        if os.environ.get("RECSVC_CHECKED_BUILD") == "1":
            # A sanitizer's allocator keeps freed blocks in quarantine, hundreds of megabytes of them: the
            # service's level is measured by the normal build's run of this case.
            self.skipTest("the resident size of a sanitizer build says nothing of the service's memory")
        back_end, cid, folder = self.prepared()
        after = []
        for n in range(self.RECORDINGS):
            back_end.request("configRecordingData", config_payload(cid, "CLIP%d" % n, folder))
            back_end.request("startRecording", ptcpeer.pack("int32", cid))
            self.assertEqual(back_end.expect(NOTIFY_ADAPTER, RSN, "recStartNotify").payload, b"\x00")
            # A few seconds of pictures: the encoder and the buffers at work.
            for _ in range(3):
                back_end.expect(NOTIFY_ADAPTER, RSN, "recDisplayTimeNotify")
            back_end.request("stopRecording", ptcpeer.pack("int32", cid))
            back_end.expect(NOTIFY_ADAPTER, RSN, "recStopNotify")
            after.append(rss_kb(self.proc.pid))
        for n, kb in enumerate(after[1:], 2):
            self.assertLess(kb, after[0] + self.ROOM_KB, "after recording %d: %s kB" % (n, after))
class SalvageAtStart(RecordingCase):
    """A recording whose service was killed is salvaged when the service starts again, before it takes
    requests: its marker goes, it declares what it holds (ffprobe, mediainfo and st377.py read it, its
    packets are the ones the kill left) and the operation log names it with the frames it keeps; a clip
    that holds nothing to salvage is kept aside under a name that says so."""

    def operations(self):
        path = os.path.join(self.root, "var/log/j4_ope.log")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def test_a_killed_recording_is_salvaged_at_the_next_start(self):
        # Within the first second (a group of pictures is 15), and in the middle of a later group.
        for i, packages in enumerate((5, 38)):
            if i:
                self.tearDown()
                self.setUp()
            with self.subTest(packages=packages):
                clip, copy = self.kill_at(packages)
                whole = whole_content_packages(copy)
                self.assertTrue(os.path.exists(clip + "~"))
                self.start()  # the same root
                line = self.out.wait_for(r"recording CLIP\.mxf was cut short: salvaged, (\d+) frames kept")
                frames = int(re.search(r"salvaged, (\d+) frames kept", line).group(1))
                self.assertIn("[Recording] 011: recording CLIP.mxf was cut short: salvaged, %d frames kept" % frames,
                              self.operations())
                self.assertFalse(os.path.exists(clip + "~"))
                # Every whole frame, less at most the pictures whose display place lay beyond the kill.
                self.assertLessEqual(frames, whole)
                self.assertGreaterEqual(frames, whole - 2)
                facts = clip_facts(clip)
                self.assertEqual(facts["packets"], [frames] * 5)  # the picture and four sound streams
                self.assertEqual((facts["pictures"], facts["frame_count"]), (frames, frames))
                self.assertAlmostEqual(facts["duration_ms"], frames * 1001 / 30, delta=34)
                self.assertTrue(facts["st377_check"])
                for index in range(5):
                    self.assertEqual(packet_md5s(clip, index), packet_md5s(copy, index)[:frames], index)

    def test_a_clip_with_nothing_to_salvage_is_kept_aside(self):
        # Cut before the recorder wrote anything: an empty file with its marker.
        folder = os.path.join(self.mxf, "EMPTY")
        os.makedirs(folder)
        clip = os.path.join(folder, "EMPTY.mxf")
        open(clip, "w").close()
        os.link(clip, clip + "~")
        self.start()
        self.out.wait_for(r"recording EMPTY\.mxf was cut short and cannot be salvaged \(.+\): kept as "
                          r"EMPTY\.mxf\.unsalvageable")
        self.assertEqual(sorted(os.listdir(folder)), ["EMPTY.mxf.unsalvageable"])
        self.assertRegex(self.operations(), r"\[Recording\] 011: recording EMPTY\.mxf was cut short and cannot be "
                                            r"salvaged \(.+\): kept as EMPTY\.mxf\.unsalvageable")


if __name__ == "__main__":
    unittest.main()
