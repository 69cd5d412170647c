"""The audio, encode-preset, streaming, recording and media-play interfaces on port 1000 with the worker
services played by the worker double, each case with its own script: requests are sent as the bytes
written out here, every frame a panel gets is read back with msgpack and struct, and what reached the
worker ports is read from the double's journal."""

import json
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from xml.etree import ElementTree

import msgpack

import ptcpeer
import test_next_video
from test_host import CAT, GUARD, WORKERS, HostCase, Lines, journal_frames, journal_length, method

ZERO = b"\x00\x00\x00\x00"


def i32(v):
    return b"\xd2" + struct.pack(">i", v)


def wstr(text):
    data = text.encode() + b"\0"
    return ptcpeer.pack_raw(data)


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


def signed(code):
    return code - (1 << 32) if code & 0x80000000 else code


def movie_folder(tmp):
    """The folder of the data key "Movie", as the user folder's PathInfo.xml names it."""
    user = os.path.join(tmp, "orvanta", "defaultuser")
    root = ElementTree.parse(os.path.join(user, "PathInfo.xml")).getroot()
    return os.path.join(user, root.find("Movie").get("path"))


def stage_factory_data(tmp):
    sets = os.path.join(tmp, "usr", "share", "orvanta", "root")
    for name in ("DefaultData_ZJ", "DefaultData_CN"):
        shutil.copytree(os.path.join(os.environ["ORVANTA_FACTORY_STAGE"], name), os.path.join(sets, name))


class Panels:
    """Sending a request by name and taking the next frame as the reply of a name."""

    def send(self, panel, service, name, payload):
        panel.call(CAT[service]["id"], method(service, name), payload)

    def expect(self, panel, interface, name, object_id=7):
        f = panel.next()
        panel.assert_frame(f, object_id, CAT[interface]["methods"][name]["id"])
        return f


# ---- audio and encode presets (no worker needed)

class AudioWire(test_next_video.NextVideoPanels, Panels):
    test_register_take_finish_and_a_later_panel = None
    test_an_unregistered_client_gets_nothing = None
    test_select_input_and_the_clean_mask_on_the_wire = None

    def board_until(self, line):
        board = self.board_journal()
        end = time.monotonic() + GUARD
        while line not in board and time.monotonic() < end:
            time.sleep(0.05)
            board = self.board_journal()  # the host's journal keeps every line
        return board

    def test_access_setter_in_its_member_order_and_faders_without_access_data(self):
        sub = self.panel(2)
        for n in (1, 2, 3):
            self.assertEqual(sub.register("IAudioAccessController"), n)
        # setEQOnOff {fader index 2, on, client 3}, byte for byte.
        golden = bytes.fromhex("d20000000201d200000003")
        self.assertEqual(golden, ptcpeer.pack("int32", 2) + ptcpeer.pack("int", 1) + ptcpeer.pack("int32", 3))
        self.board_journal()
        self.send(sub, "IAudioAccessController", "setEQOnOff", golden)
        self.assertIn("audio.setEQOnOff 2 1", self.board_until("audio.setEQOnOff 2 1"))

        # Faders 5 and 6 have no access data: their read names limiter type 3 and nothing else.
        manager = sub.register("IAudioManager")
        for fader in (4, 5):
            self.send(sub, "IAudioManager", "getAccessData", i32(manager) + i32(fader))
            f = self.expect(sub, "IAudioManagerCallBack", "getAccessDataCallBack")
            got = [v for _, _, v in f.items()]
            self.assertEqual(got[0], fader)
            self.assertIn(3, got[1:])
            self.assertEqual(sorted(set(v for v in got[1:] if v != 3)), [0], got)

    def test_input_list_setters_and_the_two_blocks_of_the_audio_manager(self):
        sub = self.panel(2)
        self.assertEqual(sub.register("IAudioInputListController"), 1)
        manager = sub.register("IAudioManager")
        # setEmbeddedAudio {true, client 1, input 2}: assigned comes first, the input last.
        golden = bytes.fromhex("01d200000001d200000002")
        self.send(sub, "IAudioInputListController", "setEmbeddedAudio", golden)
        self.send(sub, "IAudioManager", "getInputListData", i32(manager))
        f = self.expect(sub, "IAudioManagerCallBack", "getInputListDataCallBack")
        self.assertEqual(values(f.payload)[1][2], 1)

        # Solo off, inputs 2 and 5 (indexes 1 and 4) assigned, the others not.
        self.send(sub, "IAudioInputListController", "setSCENESOLO", ptcpeer.pack("int", 0) + i32(1))
        for index in range(6):
            self.send(sub, "IAudioInputListController", "setEmbeddedAudio",
                      ptcpeer.pack("int", 1 if index in (1, 4) else 0) + i32(1) + i32(index))
        self.send(sub, "IAudioManager", "getInputListData", i32(manager))
        f = self.expect(sub, "IAudioManagerCallBack", "getInputListDataCallBack")
        self.assertEqual(f.payload[:f.length], bytes.fromhex("00a6000100000100d200000006d200000006"))

        # Embedded levels 1, 0, 0, 0, 0, -1: six little-endian 32-bit integers in a 24-byte block.
        for index in range(6):
            level = {0: 1.0, 5: -1.0}.get(index, 0.0)
            self.send(sub, "IAudioInputListController", "setFaderLevel",
                      ptcpeer.pack("float", level) + i32(index) + i32(1))
        self.send(sub, "IAudioManager", "getInputEmbeddedLevelData", i32(manager))
        f = self.expect(sub, "IAudioManagerCallBack", "getInputEmbeddedLevelDataCallBack")
        self.assertEqual(f.payload[:f.length],
                         b"\xb8" + struct.pack("<6i", 1, 0, 0, 0, 0, -1) + i32(24) + i32(6))

    def test_an_empty_fader_name_travels_as_a1_00(self):
        sub = self.panel(2)
        self.assertEqual(sub.register("IAudioSetupController"), 1)
        manager = sub.register("IAudioManager")
        self.send(sub, "IAudioSetupController", "setFaderName", i32(3) + b"\xa1\x00" + i32(1))
        self.send(sub, "IAudioManager", "getAudioSetupData", i32(manager))
        f = self.expect(sub, "IAudioManagerCallBack", "getAudioSetupFaderNameCallBack")
        items = f.items()
        self.assertEqual(len(items), 6)
        # The item itself: a one-byte raw holding the terminating zero.
        self.assertEqual(items[3][1], b"\xa1\x00")
        for _ in range(5):
            sub.next()

    def test_codec_forms_and_the_creation_notice_to_every_notify_client(self):
        panels = [self.panel(2), self.panel(3)]
        ids = []
        for p in panels:
            cid = p.register("IEncodeParamManager")
            p.register_notify("IEncodeParamManager", cid)
            p.barrier()
            ids.append(cid)
        creator = panels[0]
        preset = (i32(0) + wstr("WIRE") + wstr("flv") + i32(2500000) + ptcpeer.pack("int", 2) + i32(2000000) +
                  i32(25) + i32(1280) + i32(720) + ptcpeer.pack("int", 2) + i32(128000) + i32(48000))
        self.send(creator, "IEncodeParamManager", "createEncodeParam", i32(ids[0]) + preset)
        for p in panels:
            f = self.expect(p, "IEncodeParamManagerNotify", "createEncodeParamNOtify", object_id=9)
            self.assertEqual((f.length, f.payload[:f.length]), (4, ZERO))

        self.send(creator, "IEncodeParamManager", "getEncodeParamList", i32(ids[0]))
        f = self.expect(creator, "IEncodeParamManagerCallBack", "getEncodeParamListCallBack")
        block, count, size = values(f.payload)
        self.assertEqual(len(block), size)
        items = values(block)
        self.assertEqual(len(items), 12 * count)
        mine = next(n for n in range(count) if items[12 * n + 1] == b"WIRE\0")
        record = items[12 * mine:12 * mine + 12]
        # (The listed frame rate follows the system format, as the list settled.)
        self.assertEqual(record[3:6] + record[7:], [2500000, 2, 2000000, 1280, 720, 2, 128000, 48000])
        # Inside the list the codecs are 32-bit: d2 00 00 00 02 after the total bit rate.
        self.assertIn(i32(2500000) + i32(2) + i32(2000000), block)

        # saveEncodeParam answers with the record as an argument of its own: the codec is the byte 02.
        saved = (i32(record[0]) + wstr("WIRE") + wstr("flv") + i32(2500000) + ptcpeer.pack("int", 2) +
                 i32(2000000) + i32(25) + i32(1280) + i32(720) + ptcpeer.pack("int", 2) + i32(128000) + i32(48000))
        self.send(creator, "IEncodeParamManager", "saveEncodeParam", i32(ids[0]) + saved)
        f = self.expect(creator, "IEncodeParamManagerCallBack", "saveEncodeParamCallBack")
        self.assertEqual(f.payload[:f.length], saved)
        self.assertIn(i32(2500000) + b"\x02" + i32(2000000), f.payload)
        for p in panels:
            self.assertTrue(p.frames.empty())


# ---- the worker services

class WorkerCase(HostCase, Panels):
    """The host with the worker double on 5, 7 and 8, playing the script the case names."""

    workers = ()
    script = {}

    def setUp(self):
        super().setUp()
        path = os.path.join(self.tmp.name, "script.json")
        with open(path, "w") as f:
            json.dump(self.script_for(), f)
        self.script_path = path
        self.start_scripted()
        stage_factory_data(self.tmp.name)
        self.start_host().wait_for("^(ready|failed)$")
        self.assertIn("ready", self.host.seen)

    def script_for(self):
        return {}

    def start_scripted(self, first_id=1):
        p = subprocess.Popen([sys.executable, WORKERS, "5", "7", "8", "--journal", self.journal,
                              "--script", self.script_path, "--first-client-id", str(first_id),
                              "--files-root", self.tmp.name],
                             stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.insert(0, p)
        lines = Lines(p)
        for o in (5, 7, 8):
            lines.wait_for("ready %d" % ptcpeer.identity(o))

    def stop_scripted(self):
        p = self.procs.pop(0)
        p.terminate()
        p.wait(GUARD)
        p.stdout.close()

    def wait_journal(self, want, start=0):
        deadline = time.monotonic() + GUARD
        while time.monotonic() < deadline:
            got = [f for f in journal_frames(self.journal, start) if want(f)]
            if got:
                return got
            time.sleep(0.02)
        self.fail("no such frame in the worker journal: %s" % journal_frames(self.journal, start))


def rule(service, request, notify_or_callback, name, items, to="notify"):
    return {"on": {"object": CAT[service]["id"], "method": CAT[service]["methods"][request]["id"]},
            "send": [{"to": to, "method": CAT[notify_or_callback]["methods"][name]["id"], "items": items}]}


LOST_LIVE = 0x80010013
VOD_STATUS = 0x12345


class StreamingWire(WorkerCase):
    """startVODRecord makes the double report a lost live connection; stopVODRecord a VOD status."""

    def script_for(self):
        return {"rules": [
            rule("IStreamingService", "startVODRecord", "IStreamingServiceNotify", "liveStatusNotify",
                 [["int", signed(LOST_LIVE)]]),
            rule("IStreamingService", "stopVODRecord", "IStreamingServiceNotify", "vodStatusNotify",
                 [["int", VOD_STATUS]]),
        ]}

    def test_registration_the_flash_configuration_and_the_forwarded_notices(self):
        svc = CAT["IStreamingService"]
        sid = svc["id"]
        panels = [self.panel(1), self.panel(2)]
        for n, p in enumerate(panels, 1):
            # The first callback a panel gets is the client id, method 4.
            self.assertEqual(p.register("IStreamingController"), n)
            p.register_notify("IStreamingController", n)
            p.barrier()

        # The controller registered once at 1005: callback {n, 1000}, notify {m, 1000, 0}, then the format.
        fmt = self.wait_journal(lambda f: f[:3] == (5, sid, svc["methods"]["setSystemFormat"]["id"]))[0][3]
        at5 = [f for f in journal_frames(self.journal) if f[0] == 5 and f[1] == sid]
        regs = [f for f in at5 if f[2] in (11, 12)]
        self.assertEqual([f[2] for f in regs], [11, 12])
        # (1000 stands moved to the test's identity block.)
        self.assertEqual(regs[0][3][1], ptcpeer.identity(0))
        self.assertEqual(regs[1][3][1:], [ptcpeer.identity(0), 0])
        self.assertEqual([f[2] for f in at5].index(10), [f[2] for f in at5].index(12) + 1)
        self.assertEqual(len(fmt), 1)

        # A preset {2500000 total, 2000000 video, 1280x720, 128000 at 48000} named in setStreamingInfo.
        main = panels[0]
        enc = main.register("IEncodeParamManager")
        preset = (i32(0) + wstr("LIVE") + wstr("flv") + i32(2500000) + ptcpeer.pack("int", 1) + i32(2000000) +
                  i32(60) + i32(1280) + i32(720) + ptcpeer.pack("int", 1) + i32(128000) + i32(48000))
        self.send(main, "IEncodeParamManager", "createEncodeParam", i32(enc) + preset)
        self.send(main, "IEncodeParamManager", "getEncodeParamList", i32(enc))
        f = self.expect(main, "IEncodeParamManagerCallBack", "getEncodeParamListCallBack")
        block, count, _ = values(f.payload)
        items = values(block)
        pid = next(items[12 * n] for n in range(count) if items[12 * n + 1] == b"LIVE\0")
        # The double's answer comes on a connection of its own, which the back-end may accept only a
        # moment later: stopStreaming is sent until it carries the id the double gave.
        deadline = time.monotonic() + GUARD
        stop = svc["methods"]["stopStreaming"]["id"]
        while time.monotonic() < deadline and not [
                f for f in journal_frames(self.journal) if f[:4] == (5, sid, stop, [1])]:
            self.send(main, "IStreamingController", "stopStreaming", i32(1))
            time.sleep(0.1)
        mark = journal_length(self.journal)
        info = (i32(1) + ptcpeer.pack("int", 0) + i32(pid) + wstr("rtmp://127.0.0.1/live") + wstr("KEY") +
                ptcpeer.pack("int", 0) + wstr("VOD") + ptcpeer.pack("int", 0) + ptcpeer.pack("int", 0))
        self.send(main, "IStreamingController", "setStreamingInfo", info)
        got = self.wait_journal(lambda f: f[:3] == (5, sid, svc["methods"]["configFlash"]["id"]), mark)[0][3]
        rate = {0: 25, 1: 30}.get(fmt[0], 60)
        self.assertEqual(got[1:], [b"flv\0".hex(), 2500000, 0, 2000000, rate, 1280, 720, 0, 128000, 48000])
        self.assertEqual(got[0], 1)  # the id the double gave the controller

        # Under the other system format the same preset goes out at its rate, 25 under format 0 and 30
        # under format 1, whatever the preset holds (60).
        setup = self.panel(3)
        scid = setup.register("ISystemSetupManager")
        self.send(setup, "ISystemSetupManager", "getVideoSetupSystemFormat", i32(scid))
        f = self.expect(setup, "ISystemSetupManagerCallBack", "getVideoSetupSystemFormatCallBack")
        _, current, hdcp = values(f.payload)
        self.assertEqual(current, fmt[0])
        other = 1 - current
        self.send(setup, "ISystemSetupManager", "setVideoSetupSystemFormat",
                  i32(scid) + ptcpeer.pack("int", other) + ptcpeer.pack("int", hdcp))
        f = self.expect(setup, "ISystemSetupManagerCallBack", "setVideoSetupSystemFormatCallBack")
        self.assertEqual(values(f.payload), [1])  # success
        mark = journal_length(self.journal)
        self.send(main, "IStreamingController", "setStreamingInfo", info)
        got = self.wait_journal(lambda f: f[:3] == (5, sid, svc["methods"]["configFlash"]["id"]), mark)[0][3]
        self.assertEqual(got[5], {0: 25, 1: 30}[other])
        self.assertEqual(got[1:5] + got[6:], [b"flv\0".hex(), 2500000, 0, 2000000, 1280, 720, 0, 128000, 48000])
        # A preset id that names no preset: the prepared defaults (as settled: never an encoder of zeros),
        # at the system's rate.
        mark = journal_length(self.journal)
        unknown = info[:6] + i32(9999) + info[11:]
        self.assertEqual(values(unknown)[2], 9999)
        self.send(main, "IStreamingController", "setStreamingInfo", unknown)
        got = self.wait_journal(lambda f: f[:3] == (5, sid, svc["methods"]["configFlash"]["id"]), mark)[0][3]
        self.assertEqual(got, [1, b"Flash\0".hex(), 896000, 0, 800000, {0: 25, 1: 30}[other], 960, 540, 0, 96000,
                               48000])

        # A lost live connection: each panel hears the network state, then the stop with 0x20000002.
        notify = CAT["IStreamingControllerNotify"]
        self.send(main, "IStreamingController", "startVODRecord", i32(1))
        for p in panels:
            f = self.expect(p, "IStreamingControllerNotify", "networkStatusNotify", object_id=9)
            self.assertEqual(f.items()[0][2] & 0xFFFFFFFF, LOST_LIVE)
            f = self.expect(p, "IStreamingControllerNotify", "stopStreamingNotify", object_id=9)
            self.assertEqual(f.items()[0][2], 0x20000002)
        # A VOD status reaches the panels as stopVODRecordNotify with its value; method 7 never leaves.
        self.send(main, "IStreamingController", "stopVODRecord", i32(1))
        for p in panels:
            f = p.next()
            p.assert_frame(f, 9, notify["methods"]["stopVODRecordNotify"]["id"])
            self.assertEqual(f.items()[0][2], VOD_STATUS)

        # No setting file: the listing is an empty raw, size 0, count 0.
        self.send(main, "IStreamingController", "import", i32(1))
        f = self.expect(main, "IStreamingControllerCallBack", "importCallBack")
        self.assertEqual(f.payload[:f.length], b"\xa0" + i32(0) + i32(0))
        main.barrier()
        for p in panels:
            self.assertTrue(p.frames.empty())


THUMB_POSITION = 1234567


class RecordingWire(WorkerCase):
    """getRemainTime is answered for panel 2 by the double; rec is answered with a thumbnail notice."""

    def script_for(self):
        return {"rules": [
            rule("IRecordingService", "getRemainTime", "IRecordingServiceCallBack", "getRemainTimeCallBack",
                 [["int32", 1], ["int32", 2], ["int32", 0], ["int32", 77], ["int32", 0]], to="callback"),
            rule("IRecordingService", "startRecording", "IRecordingServiceNotify", "createThumbnailNotify",
                 [["int32", -1], ["wstring", "/clips/A.mxf"], ["wstring", "/clips/thumbnail.bmp"],
                  ["int64", THUMB_POSITION], ["int32", 240], ["int32", 135]]),
        ]}

    def mxf_folder(self):
        for root, dirs, _ in os.walk(os.path.join(self.tmp.name, "orvanta")):
            for d in dirs:
                if d == "MXF":
                    return os.path.join(root, d)
        return None

    def test_replies_to_the_asker_a_full_disk_and_the_thumbnail_sequence(self):
        rec = CAT["IRecordingService"]
        disc = CAT["IMediaDiscovererService"]
        panels = [self.panel(1), self.panel(2)]
        for n, p in enumerate(panels, 1):
            self.assertEqual(p.register("IRecordingController"), n)
            p.register_notify("IRecordingController", n)
            p.barrier()
        self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["registerNotify"]["id"]))
        self.wait_journal(lambda f: f[:3] == (8, disc["id"], disc["methods"]["initializeDiscoverer"]["id"]))
        # The second panel registered nothing new at 1007.
        at7 = [f[2] for f in journal_frames(self.journal) if f[0] == 7]
        self.assertEqual(at7.count(rec["methods"]["registerCallBack"]["id"]), 1)
        self.assertEqual(at7.count(rec["methods"]["registerNotify"]["id"]), 1)

        # Remaining time and time codes go to the asker only.
        self.send(panels[1], "IRecordingController", "getRemainTimes", i32(2))
        f = self.expect(panels[1], "IRecordingControllerCallBack", "getRemainTimesCallBack")
        self.assertEqual(values(f.payload), [77])
        # The request named the controller's service id, the asking panel, the clip folder and a bit
        # rate of 0 or 1.
        asked = next(f[3] for f in journal_frames(self.journal)
                     if f[:3] == (7, rec["id"], rec["methods"]["getRemainTime"]["id"]))
        self.assertEqual(asked[:2], [1, 2])
        self.assertEqual(bytes.fromhex(asked[2]).rstrip(b"\0").decode(), self.mxf_folder())
        self.assertIn(asked[3], (0, 1))
        self.send(panels[0], "IRecordingController", "getSystemTimeCodes", i32(1))
        f = self.expect(panels[0], "IRecordingControllerCallBack", "getSystemTimeCodesCallBack")
        self.assertEqual(len(f.items()), 4)
        for p in panels:
            p.barrier()
        self.assertTrue(panels[0].frames.empty())
        self.assertTrue(panels[1].frames.empty())

        # No room (the clip folder cannot be measured: 0 kB): every notify client hears 02, 1007 nothing.
        folder = self.mxf_folder()
        self.assertIsNotNone(folder)
        os.rename(folder, folder + ".away")
        mark = journal_length(self.journal)
        self.send(panels[0], "IRecordingController", "rec", i32(1))
        for p in panels:
            f = self.expect(p, "IRecordingControllerNotify", "recStopNotify", object_id=9)
            self.assertEqual(f.payload[:f.length], b"\x02")
        panels[0].barrier()
        self.assertEqual([f for f in journal_frames(self.journal, mark) if f[0] == 7], [])
        os.rename(folder + ".away", folder)

        # A thumbnail notice from 1007: open, image {id, 240, 135, position, file, ""}, close, in order.
        if shutil.disk_usage(self.tmp.name).free <= 200000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        mark = journal_length(self.journal)
        self.send(panels[0], "IRecordingController", "rec", i32(1))
        self.wait_journal(lambda f: f[:3] == (8, disc["id"], disc["methods"]["closeDiscoverer"]["id"]), mark)
        at8 = [f for f in journal_frames(self.journal, mark) if f[0] == 8 and f[1] == disc["id"]]
        self.assertEqual([f[2] for f in at8], [disc["methods"][m]["id"] for m in
                                               ("openDiscoverer", "getImage", "closeDiscoverer")])
        self.assertEqual(at8[0][3][1], b"/clips/A.mxf\0".hex())
        image = at8[1][3]
        self.assertEqual(image[1:], [240, 135, THUMB_POSITION, b"/clips/thumbnail.bmp\0".hex(), b"\0".hex()])
        self.assertEqual(image[0], at8[0][3][0])
        self.assertEqual(at8[2][3], [image[0]])


class RestartedRecordingService(WorkerCase):
    def test_the_controller_registers_again_and_the_next_rec_carries_the_new_id(self):
        if shutil.disk_usage(self.tmp.name).free <= 200000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        rec = CAT["IRecordingService"]
        panel = self.panel(1)
        self.assertEqual(panel.register("IRecordingController"), 1)
        self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["setSystemFormat"]["id"]))

        # The double goes; requests on other interfaces are answered meanwhile.
        self.stop_scripted()
        other = self.panel(2)
        self.assertEqual(other.register("IAudioManager"), 1)
        self.send(other, "IAudioManager", "getInputListData", i32(1))
        self.expect(other, "IAudioManagerCallBack", "getInputListDataCallBack")

        # It comes back handing out ids from 41: the controller registers once more, and a later rec
        # reaches the new service with the new id.
        mark = journal_length(self.journal)
        self.start_scripted(first_id=41)
        deadline = time.monotonic() + GUARD
        started = []
        while time.monotonic() < deadline and not started:
            self.send(panel, "IRecordingController", "rec", i32(1))
            time.sleep(0.1)
            started = [f for f in journal_frames(self.journal, mark)
                       if f[:3] == (7, rec["id"], rec["methods"]["startRecording"]["id"]) and f[3] == [41]]
        self.assertTrue(started)
        regs = [f for f in journal_frames(self.journal, mark)
                if f[:3] == (7, rec["id"], rec["methods"]["registerCallBack"]["id"])]
        self.assertEqual(len(regs), 1)
        notify = [f for f in journal_frames(self.journal, mark)
                  if f[:3] == (7, rec["id"], rec["methods"]["registerNotify"]["id"])]
        self.assertEqual(len(notify), 1)


# ---- media-play lists

class MovieListWire(WorkerCase):
    def test_windows_over_forty_five_clips(self):
        folder = movie_folder(self.tmp.name)
        os.makedirs(folder, exist_ok=True)
        for n in range(45):
            with open(os.path.join(folder, "clip%02d.j4m" % n), "wb") as f:
                f.write(b"x" * n)
        with open(os.path.join(folder, "notes.txt"), "w") as f:
            f.write("not a clip")
        panel = self.panel(1)
        cid = panel.register("IMediaPlayController")
        self.send(panel, "IMediaPlayController", "initializeMovieList", i32(cid))
        f = self.expect(panel, "IMediaPlayControllerCallBack", "initializeMovieListCallBack")
        self.assertEqual(values(f.payload), [45])
        names = []
        for pos, num, remain in ((0, 20, 25), (20, 20, 5), (40, 5, 0), (0, 20, 25), (45, 0, 0), (46, 0, 0)):
            ask = 21 if pos == 0 and names else 20
            self.send(panel, "IMediaPlayController", "getMovieList", i32(cid) + i32(pos) + i32(ask))
            f = self.expect(panel, "IMediaPlayControllerCallBack", "getMovieListCallBack")
            items = values(f.payload)
            self.assertEqual(items[3:6], [pos, num, remain], (pos, ask))
            self.assertEqual(len(items[7]), items[6])
            entries = values(items[7]) if items[7] else []
            if pos in (0, 20, 40) and len(names) < 45:
                names += [e for e in entries if isinstance(e, bytes) and e.startswith(b"clip")
                          and not e.endswith((b".j4m\0", b".rgb\0"))]
        self.assertEqual(sorted(set(names)), sorted(("clip%02d\0" % n).encode() for n in range(45)))
        # The back-end never registers for the player's notices: no frame of 64 can be addressed to it.
        player = CAT["IMediaPlayerService"]
        self.assertFalse([f for f in journal_frames(self.journal)
                          if f[:3] == (8, player["id"], player["methods"]["registerNotify"]["id"])])


# ---- a movie import through the media worker

def answer(service, request, callback, name, items, to="callback", write=None):
    r = rule(service, request, callback, name, items, to)
    if write is not None:
        r["write"] = [write]
    return r


IMP, IMP_CB, IMP_N = "IMediaImporterService", "IMediaImporterServiceCallBack", "IMediaImporterServiceNotify"
DISC, DISC_CB = "IMediaDiscovererService", "IMediaDiscovererServiceCallBack"
FILES, FILES_N = "IFileManagerController", "IFileManagerControllerNotify"


class MovieImportWire(WorkerCase):
    """The media double answers the import job's every request; it makes the clip on import and the
    thumbnail on getImage, reports a status without a duration and then the end of the import."""

    def script_for(self):
        meta = [["int32", 0], ["int32", 0], ["wstring", "QuickTime"], ["wstring", "MP4"], ["int", 0], ["int", 0],
                ["int64", 0], ["raw", ""], ["int32", 0], ["int32", 0], ["raw", ""], ["int32", 0], ["int32", 0]]
        done = [["int", 0], ["int32", 0], ["wstring", ""], ["wstring", ""], ["wstring", ""],
                ["int32", 0], ["int32", 0], ["int32", 0], ["int32", 0], ["int32", 0]]
        rules = [
            answer(IMP, "initializeImporter", IMP_CB, "initializeImporterCallBack", [["int32", 0]]),
            answer(IMP, "import", IMP_CB, "importCallBack", [["int32", 0]], write={"item": 2, "bytes": 64}),
            answer(IMP, "getImporterStatus", IMP_CB, "getImporterStatusCallBack",
                   [["int32", 0], ["int32", 0], ["int64", 0], ["int64", 0]]),
            answer(IMP, "getImporterStatus", IMP_N, "mediaImporterNotify", done, to="notify"),
            answer(DISC, "initializeDiscoverer", DISC_CB, "initializeDiscovererCallBack", [["int32", 0]]),
            answer(DISC, "openDiscoverer", DISC_CB, "openDiscovererCallBack", [["int32", 0]]),
            answer(DISC, "getMetadata", DISC_CB, "getMetaDataCallBack", meta),
            answer(DISC, "getImage", DISC_CB, "getImageCallBack",
                   [["int32", 0], ["int32", 0], ["wstring", ""], ["wstring", ""]], write={"item": 4, "bytes": 32}),
            answer(DISC, "closeDiscoverer", DISC_CB, "closeDiscovererCallBack", [["int32", 0]]),
        ]
        return {"rules": rules}

    def test_a_panels_movie_import_registers_the_clip_and_its_thumbnail(self):
        source_folder = os.path.join(self.tmp.name, "usb")
        os.makedirs(source_folder)
        source = os.path.join(source_folder, "Holiday.mp4")
        with open(source, "wb") as f:
            f.write(b"\0" * 4096)
        # The double answers on a connection of its own, which the back-end accepts at most one a
        # moment apart: it is made first, through the system setup's recording client, whose version
        # request carries the id the double gave once the answer is in.
        setup = self.panel(3)
        setup.register("ISystemSetupManager")
        rec = CAT["IRecordingService"]
        self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["getVersion"]["id"]) and f[3][0] == 1)
        panel = self.panel(1)
        cid = panel.register(FILES)
        panel.register_notify(FILES, cid)
        panel.barrier()
        block = ptcpeer.pack("wstring", source) + ptcpeer.pack("bool", False)
        self.send(panel, FILES, "importMovies",
                  i32(cid) + i32(1) + i32(len(block)) + ptcpeer.pack_raw(block) + ptcpeer.pack("int", 1) + i32(1))

        # The job's notices until the imported clip is announced.
        imported = None
        seen, notices = [], []
        deadline = time.monotonic() + GUARD
        while imported is None and time.monotonic() < deadline:
            f = panel.next()
            seen.append((f.object_id, f.method))
            if (f.object_id, f.method) != (9, CAT[FILES_N]["methods"]["importNotify"]["id"]):
                continue
            items = values(f.payload)
            notices.append(items[1])
            if any(isinstance(v, bytes) and v.endswith(b"Holiday.j4m\0") for v in items):
                imported = items
        self.assertIsNotNone(imported, seen)
        # The status without a duration counts as the whole clip: with one file that is the end, and no
        # movie progress notice (message type 31) goes out.
        self.assertNotIn(31, notices)

        # The double made the clip at the import's destination and the thumbnail beside it; both are
        # the library's now, and the media-play list offers the clip.
        wrote = []
        with open(self.journal) as j:
            for line in j:
                e = json.loads(line)
                if e.get("event") == "wrote":
                    wrote.append(e["path"])
        folder = os.path.realpath(movie_folder(self.tmp.name))
        self.assertEqual(wrote, [os.path.join(folder, "Holiday.j4m"), os.path.join(folder, "Holiday.rgb")])
        clip, thumbnail = wrote
        self.assertEqual(os.path.getsize(clip), 64)
        self.assertIn((clip + "\0").encode(), imported)
        self.assertIn((thumbnail + "\0").encode(), imported)
        self.assertTrue(os.path.exists(source))

        # The job's requests at 1008, in order: the probe of the source, the import, the status, and the
        # thumbnail of the new clip at 240 x 135.
        disc, imp = CAT[DISC], CAT[IMP]
        calls = [(f[1], f[2]) for f in journal_frames(self.journal) if f[0] == 8]
        names = {(disc["id"], m["id"]): n for n, m in disc["methods"].items()}
        names.update({(imp["id"], m["id"]): n for n, m in imp["methods"].items()})
        order = [names[c] for c in calls if names.get(c) in (
            "openDiscoverer", "getMetadata", "closeDiscoverer", "import", "getImporterStatus", "getImage")]
        self.assertEqual(order, ["openDiscoverer", "getMetadata", "closeDiscoverer", "import", "getImporterStatus",
                                 "openDiscoverer", "getImage", "closeDiscoverer"])
        image = next(f[3] for f in journal_frames(self.journal)
                     if f[:3] == (8, disc["id"], disc["methods"]["getImage"]["id"]))
        self.assertEqual(image[1:3], [240, 135])
        self.assertEqual(image[4], (thumbnail + "\0").encode().hex())

        player = self.panel(2)
        pid = player.register("IMediaPlayController")
        self.send(player, "IMediaPlayController", "initializeMovieList", i32(pid))
        f = self.expect(player, "IMediaPlayControllerCallBack", "initializeMovieListCallBack")
        self.assertEqual(values(f.payload), [1])


if __name__ == "__main__":
    unittest.main()
