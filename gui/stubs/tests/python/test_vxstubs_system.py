"""The GUI stubs against the real back-end (UnitControlService on the emulated card, factory data):
the probe, started before the back-end, registers its system clients once port 1000 opens; each client
id arrives on the GUI thread and the notify registration goes out from inside that reply; a Python
panel's message and lock reach the probe's notify objects with the values sent."""

import os
import shutil
import struct
import subprocess
import time
import unittest

import ptcpeer
import ucsfixture
from test_vxstubs_wire import CAT, Probe, method


def pack_items(interface, name, values):
    items = CAT[interface]["methods"][name]["items"]
    return b"".join(ptcpeer.pack(word, values[item], FORMS) for item, word in items)


FORMS = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).FORMS

# The lists the probe reads: service, total request, batch request, the callback's total and batch
# replies, the item form, the id item, and the list's name in the probe's lines.
LISTS = [
    ("ISceneManager", "getTotalOfSceneList", "getSceneListBatch", "getTotalOfSceneListCallBack",
     "getSceneListBatchCallBack", "SceneCommonDefine::tagSceneItem/list", "iSceneID", "scenes"),
    ("IInputManager", "getTotalOfInputList", "getInputListBatched", "getTotalOfInputListCallBack",
     "getInputListBatchedCallBack", "SceneCommonDefine::tagInputItem/list", "iInputID", "inputs"),
    ("IAuxManager", "getTotalOfAUXList", "getAUXListBatched", "getTotalOfAUXListCallBack",
     "getAUXListBatchedCallBack", "SceneCommonDefine::tagAuxItem/list", "iAuxID", "aux"),
    ("IEffectManager", "getTotalOfEffectList", "getEffectListBatched", "getTotalOfEffectListCallBack",
     "getEffectListBatchedCallBack", "SceneCommonDefine::tagEffectItem/list", "effect", "effects"),
    ("ITransManager", "getTotalOfTransList", "getTransListBatched", "getTotalOfTransListCallBack",
     "getTransListBatchedCallBack", "SceneCommonDefine::tagTransItem/list", "transID", "transitions"),
    ("ILogoManager", "getTotalOfLogo1List", "getLogo1ListBatched", "getTotalOfLogo1ListCallBack",
     "getLogo1ListBatchedCallBack", "SceneCommonDefine::tagLOGOItem/list", "iLogoID", "logo1"),
    ("ILogoManager", "getTotalOfLogo2List", "getLogo2ListBatched", "getTotalOfLogo2ListCallBack",
     "getLogo2ListBatchedCallBack", "SceneCommonDefine::tagLOGOItem/list", "iLogoID", "logo2"),
    ("ITitlerManager", "getTotalOfTitle1List", "getTitle1ListBatched", "getTotalOfTitle1ListCallBack",
     "getTitle1ListBatchedCallBack", "SceneCommonDefine::tagTitleItem/list", "iTitleID", "title1"),
    ("ITitlerManager", "getTotalOfTitle2List", "getTitle2ListBatched", "getTotalOfTitle2ListCallBack",
     "getTitle2ListBatchedCallBack", "SceneCommonDefine::tagTitleItem/list", "iTitleID", "title2"),
    ("ICameraSsManager", "initialize", "getCameraSnapshotsList", "initializeCallBack",
     "getCameraSnapshotListListCallBack", "CameraCtrl::tagCameraSsData/wire", "iSsID", "snapshots"),
]


def line_of(probe, prefix):
    """The first line with that prefix, already seen or still to come."""
    return next((l for l in probe.seen if l.startswith(prefix)), None) or probe.wait_for(prefix)


def callback_of(service):
    return next(e for e in CAT.values() if e["role"] == "callback" and e["id"] == CAT[service]["id"] + 1)


def reply(panel, adapter, callback, name):
    """The panel's next frame of that callback method towards its adapter, as a dict by item name."""
    want = callback["methods"][name]
    while True:
        f = panel.next(adapter)
        if f.method == want["id"]:
            return {n: v for (n, _), (_, _, v) in zip(want["items"], f.items())}


def panel_reads(panel, service, total_op, batch_op, total_cb, batch_cb, form, id_item, adapter):
    """A list read by the Python panel, batches of 20 as the main panel asks for them: the items (dicts
    by item name) and the windows (start, items) of the replies."""
    cid = panel.register(service, adapter)
    callback = callback_of(service)
    sid = CAT[service]["id"]
    panel.call(sid, method(service, total_op), ptcpeer.pack("int32", cid))
    total = next(iter(reply(panel, adapter, callback, total_cb).values()))
    items, windows, start = [], [], 0
    while True:
        count = 0 if total < 1 else min(20, total - start)
        request = {"request.clientID": cid, "request.start": start, "request.count": count}
        for n, w in CAT[service]["methods"][batch_op]["items"]:
            request.setdefault(n, [] if w.startswith("list:") else 0)
        panel.call(sid, method(service, batch_op), pack_items(service, batch_op, request))
        got = reply(panel, adapter, callback, batch_cb)
        block = got["list.items"]
        batch = ptcpeer.unpack_list(block, FORMS[form]) if block else []
        items += batch
        windows.append((got["list.start"], len(batch)))
        remaining = got.get("list.remaining", total - start - len(batch))
        if remaining <= 0 or not batch:
            return total, items, windows
        start += 20 if "list.remaining" in got else len(batch)


class OnTheRealBackEnd(unittest.TestCase):
    def setUp(self):
        self.ucs = ucsfixture.RealBackEnd()
        self.probe = None
        self.panel = None

    def tearDown(self):
        if self.panel:
            self.panel.close()
        if self.probe:
            self.assertEqual(self.probe.stop(), 0)
        self.ucs.stop()

    def test_system_clients_on_the_back_end(self):
        ucs = self.ucs
        self.probe = probe = Probe("system", ucs.base, ucs.env)
        probe.wait_for("registered")
        # No back-end yet: the registrations wait queued and the GUI loop keeps running.
        self.assertEqual(probe.poke(), "alive gui")
        ucs.start()
        ucs.wait_ready()
        ids = {}
        # The back-end's log sender takes the notify registration without giving an id (its notify
        # interface has getClientID, which the service never calls).
        for iface in ("1", "21", "65", "71"):
            line = probe.wait_for(iface + " clientid")
            _, _, cid, where = line.split()
            self.assertEqual(where, "gui", line)
            ids[iface] = int(cid)
        self.assertEqual(probe.poke(), "alive gui")

        self.panel = panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        mid = panel.register("IMessageCenter", adapter=7)
        param = {"param.clientID": mid, "param.topWindow": 2, "param.boxType": 5,
                 "param.extraText": "\u8ffd\u52a0", "param.text": "\u30b7\u30fc\u30f3\u304c\u3042\u308a\u307e\u305b\u3093",
                 "param.messageID": 42}
        panel.call(65, method("IMessageCenter", "postMessage"), pack_items("IMessageCenter", "postMessage", param))
        line = probe.wait_for("67 postMessageNotify")
        # The message centre sends every message as the back-end's own (client id -1) above the window
        # it keeps on top (the main panel's from the start); the rest arrives as the panel sent it.
        self.assertEqual(line.split()[2:], [
            "-1", "2", "5", param["param.extraText"].encode().hex(), param["param.text"].encode().hex(), "42", "gui"])

        aid = panel.register("IAPPEventFilter", adapter=8)
        event = {"appEvent.iClientID": aid, "appEvent.emLockType": 1, "appEvent.bIsLock": 1, "appEvent.emRevicer": 2}
        panel.call(1, method("IAPPEventFilter", "postAPPEventFilter"),
                   pack_items("IAPPEventFilter", "postAPPEventFilter", event))
        line = probe.wait_for("3 postAPPEventFilterNotify")
        # Relayed without a client id: each panel decides by the sender code whether it is its own.
        self.assertEqual(line.split()[2:], ["0", "1", "1", "2", "gui"])

    def test_switching_side_clients_get_their_ids_through_the_named_callback(self):
        ucs = self.ucs
        ucs.start()
        ucs.wait_ready()
        services = (18, 24, 27, 29, 31, 41, 43, 48, 68, 90, 97, 119, 122)
        self.probe = probe = Probe("clients", ucs.base, dict(ucs.env), args=[str(i) for i in services])
        probe.wait_for("registered")
        by_id = {e["id"]: e for e in CAT.values()}
        given = {}
        for sid in services:
            callback = by_id[sid + 1]
            want = callback["client_id_method"]
            line = next((l for l in probe.seen if l.startswith("%d %s " % (sid + 1, want))), None) or \
                probe.wait_for("%d %s " % (sid + 1, want))
            self.assertRegex(line, r"^%d %s \d+ gui$" % (sid + 1, want))
            given[sid] = int(line.split()[2])
        # The camera table: six cameras of eight bytes; a selected input comes back as the next scene's
        # 828-byte descriptor.
        for prefix, want in (("30 getCameraInformationCallBack", "30 getCameraInformationCallBack %d 6 48 gui" % given[29]),
                             ("69 setNextSceneCallBack", "69 setNextSceneCallBack 828 gui")):
            line = next((l for l in probe.seen if l.startswith(prefix)), None) or probe.wait_for(prefix)
            self.assertEqual(line, want)
        # A panel's logo deletion of three ids reaches this client's notify adapter (registered from
        # inside its client-id reply).
        self.panel = panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        cid = panel.register("ILogoManager", adapter=7)
        ids = ptcpeer.pack("array:int32", [3, 5, 9])
        panel.call(48, method("ILogoManager", "updateLogo2Delete"),
                   ids + ptcpeer.pack("int32", 3) + ptcpeer.pack("int32", 12))
        self.assertEqual(probe.wait_for("50 updateLogo2DeleteNotify"), "50 updateLogo2DeleteNotify 3 12 gui")
        self.assertTrue(cid >= 0)

        # A take from the probe: its animation callback comes to the probe alone, the end of the take to
        # every notify client.
        nid = panel.register("INextVideoController", adapter=11)
        panel.register_notify("INextVideoController", nid, adapter=12)
        panel.register("IAPPEventFilter", adapter=13)   # the registration above is in once this answers
        probe.proc.stdin.write("take\n")
        probe.proc.stdin.flush()
        probe.wait_for("took")
        took = probe.wait_for("69 take")
        self.assertRegex(took, r"^69 take(CallBack|CutCallBack|MixCallBack|WipeCallBack)\b.* gui$")
        probe.wait_for("70 takeStopNotify")
        stop = method("INextVideoControllerNotify", "takeStopNotify")
        others = []
        while True:
            f = panel.next()
            if (f.object_id, f.method) == (12, stop):
                break
            others.append(f)
        take_ids = {m["id"] for n, m in CAT["INextVideoControllerCallBack"]["methods"].items() if n.startswith("take")}
        self.assertFalse([f for f in others if f.object_id == 11 and f.method in take_ids])


    def test_media_side_clients_get_their_ids_through_the_named_callback(self):
        ucs = self.ucs
        ucs.start()
        ucs.wait_ready()
        # 45 movie clips in the user's movie folder; no VOD clips.
        movies = os.path.join(ucs.root, "orvanta/defaultuser/data/Movies")
        os.makedirs(movies, exist_ok=True)
        for n in range(45):
            with open(os.path.join(movies, "clip%02d.j4m" % n), "wb") as f:
                f.write(b"\0" * 16)
        services = (4, 7, 9, 11, 13, 16, 33, 36, 53, 59, 74, 76, 79, 81, 87, 99, 105, 112, 114, 124)
        self.probe = probe = Probe("clients", ucs.base, dict(ucs.env), args=[str(i) for i in services])
        probe.wait_for("registered")
        by_id = {e["id"]: e for e in CAT.values()}
        # The system setting service keeps no client and hands out no id, although its callback
        # interface has the operation.
        for sid in (s for s in services if s != 112):
            want = by_id[sid + 1]["client_id_method"]
            line = line_of(probe, "%d %s " % (sid + 1, want))
            self.assertRegex(line, r"^%d %s \d+ gui$" % (sid + 1, want))

        # The audio setup in six callbacks, in the order the back-end sends them; one access reply for
        # the channel asked.
        setup_ops = ["getAudioSetupFaderNameCallBack", "getAudioSetupFaderOutCallBack",
                     "getAudioSetupInputTypeCallBack", "getAudioSetupInputDelayCallBack",
                     "getAudioSetupMicLineCallBack", "getAudioSetupOscCallBack"]
        line_of(probe, "12 getAccessDataCallBack")
        line_of(probe, "12 getAudioSetupOscCallBack")
        audio = [l.split()[1] for l in probe.seen if l.startswith("12 getAudioSetup")]
        self.assertEqual(audio, setup_ops)
        access = [l.split() for l in probe.seen if l.startswith("12 getAccessDataCallBack")]
        self.assertEqual(len(access), 1)
        self.assertEqual(access[0][2], "3")
        # The stored input setting answered by its own reply (27), with 1: stored.
        self.assertEqual(line_of(probe, "115 setVideoSetupInputCallBack"), "115 setVideoSetupInputCallBack 1 gui")
        fmt = line_of(probe, "115 getVideoSetupSystemFormatCallBack").split()[3:5]

        # 45 clips in windows (0, 20), (20, 20), (40, 5) with 25, 5 and 0 remaining; the empty VOD
        # list costs one request of count 0 and an empty reply.
        line_of(probe, "60 getMovieListCallBack")
        end = time.monotonic() + 30
        while len([l for l in probe.seen if l.startswith("60 getMovieListCallBack")]) < 3 and time.monotonic() < end:
            probe.wait_for("60 ")
        asks = [tuple(l.split()[1:]) for l in probe.seen if l.startswith("ask ")]
        self.assertEqual([a for a in asks if a[0] == "movies"], [("movies", "0", "20"), ("movies", "20", "20"),
                                                                ("movies", "40", "5")])
        replies = [l.split()[5:8] for l in probe.seen if l.startswith("60 getMovieListCallBack")]
        self.assertEqual(replies, [["0", "20", "25"], ["20", "20", "5"], ["40", "5", "0"]])
        line_of(probe, "60 getStreamingListCallBack")
        self.assertEqual([a for a in asks if a[0] == "vod"], [("vod", "0", "0")])
        self.assertEqual([l.split()[5:9] for l in probe.seen if l.startswith("60 getStreamingListCallBack")],
                         [["0", "0", "0", "0"]])

        # A Python panel reads the same total and the same stored format.
        self.panel = panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        pid = panel.register("IMediaPlayController", adapter=60)
        panel.call(59, method("IMediaPlayController", "initializeMovieList"), ptcpeer.pack("int32", pid))
        self.assertEqual(reply(panel, 60, callback_of("IMediaPlayController"), "initializeMovieListCallBack"),
                         {"count": 45})
        # The file library's title and logo categories and the project list, read completely in
        # batches, hold what a panel is told they hold.
        fid = panel.register("IFileManagerController", adapter=62)
        did = panel.register("IProjectDataManager", adapter=63)
        for name, service, cid, adapter, op, total in (
                ("files-titles", "IFileManagerController", fid, 62, "initializeTitleList", "initializeTitleListCallBack"),
                ("files-logos", "IFileManagerController", fid, 62, "initializeLogoList", "initializeLogoListCallBack"),
                ("projects", "IProjectDataManager", did, 63, "initializeProjectList", "initializeProjectListCallBack")):
            with self.subTest(name):
                panel.call(CAT[service]["id"], method(service, op), ptcpeer.pack("int32", cid))
                (count,) = reply(panel, adapter, callback_of(service), total).values()
                self.assertEqual(line_of(probe, "list %s complete" % name), "list %s complete %d" % (name, count))
        # The encode presets, in one reply: as many as the panel is sent, each of twelve values.
        eid = panel.register("IEncodeParamManager", adapter=64)
        panel.call(33, method("IEncodeParamManager", "getEncodeParamList"), ptcpeer.pack("int32", eid))
        presets = reply(panel, 64, callback_of("IEncodeParamManager"), "getEncodeParamListCallBack")
        records = ptcpeer.unpack_list(presets["list.encodeParam"], FORMS["LAStreamingDefine::_tagEncodeParam/list"])
        self.assertEqual(len(records), presets["list.count"])
        self.assertGreater(len(records), 0)
        self.assertEqual(line_of(probe, "34 getEncodeParamListCallBack"), "34 getEncodeParamListCallBack %d %d gui" % (
            presets["list.count"], presets["list.dataSize"]))
        sid = panel.register("ISystemSetupManager", adapter=61)
        panel.call(114, method("ISystemSetupManager", "getVideoSetupSystemFormat"), ptcpeer.pack("int32", sid))
        got = reply(panel, 61, callback_of("ISystemSetupManager"), "getVideoSetupSystemFormatCallBack")
        self.assertEqual([str(got["param.emFormat"]), str(got["param.emHdcp"])], fmt)

    def test_a_recording_from_this_client_brings_its_notices(self):
        # The real recording service at 1007 in place of the worker double.
        service = os.environ.get("RECSVC_PROGRAM")
        if not service:
            self.skipTest("no recording service in this build")
        self.ucs.stop()
        self.ucs = ucs = ucsfixture.RealBackEnd(workers=(5, 8))
        if shutil.disk_usage(ucs.tmp.name).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        recsvc = subprocess.Popen([service], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  env=dict(ucs.env, RECSVC_HOST_LOG="1"))
        ucs.procs.append(recsvc)
        ucsfixture.Lines(recsvc.stdout).wait_for("Initialize 011: RecordingFactory initialize Success")
        ucs.start()
        ucs.wait_ready()
        self.probe = probe = Probe("clients", ucs.base, dict(ucs.env), args=["81"])
        probe.wait_for("82 setClientID")
        # The back-end answers remaining time once it is registered at the recording service.
        end = time.monotonic() + ucsfixture.GUARD
        while not [l for l in probe.drain() if l.startswith("82 getRemainTimesCallBack")]:
            self.assertLess(time.monotonic(), end, "the back-end did not register with the recording service")
            probe.proc.stdin.write("remain\n")
            probe.proc.stdin.flush()
            time.sleep(0.2)  # a request pace while polling, not a wait for an event
        for command, want in (("name PROBE", "82 setFileNameCallBack"), ("rec", "83 recStartNotify"),
                              (None, "83 getTimeCodesNotify")):
            if command:
                probe.proc.stdin.write(command + "\n")
                probe.proc.stdin.flush()
            line = line_of(probe, want)
            self.assertTrue(line.endswith(" gui"), line)
        self.assertEqual(line_of(probe, "83 recStartNotify"), "83 recStartNotify 0 gui")
        probe.proc.stdin.write("stop\n")
        probe.proc.stdin.flush()
        # The normal end of a recording.
        self.assertEqual(line_of(probe, "83 recStopNotify"), "83 recStopNotify 8 gui")

    def test_45_projects_read_in_three_windows(self):
        ucs = self.ucs
        ucs.start()
        ucs.wait_ready()
        # 45 projects saved by a panel from the current one; the list it reads after each save (the
        # back-end takes one connection's frames in order) has grown by one.
        self.panel = panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        cid = panel.register("IProjectDataManager", adapter=70)
        for n in range(45):
            panel.call(76, method("IProjectDataManager", "saveProject"),
                       pack_items("IProjectDataManager", "saveProject",
                                  {"param.iClientID": cid, "param.wstrProjectName": "P%02d" % n}))
            panel.call(76, method("IProjectDataManager", "initializeProjectList"), ptcpeer.pack("int32", cid))
            got = reply(panel, 70, callback_of("IProjectDataManager"), "initializeProjectListCallBack")
            self.assertEqual(list(got.values()), [n + 1])
        self.probe = probe = Probe("clients", ucs.base, dict(ucs.env), args=["76"])
        self.assertEqual(line_of(probe, "list projects complete"), "list projects complete 45")
        asks = [tuple(l.split()[2:]) for l in probe.seen if l.startswith("ask projects")]
        self.assertEqual(asks, [("0", "20"), ("20", "20"), ("40", "5")])
        # Position, items sent, byte length and what remains.
        replies = [l.split() for l in probe.seen if l.startswith("77 getProjectListCallBack")]
        self.assertEqual([(r[2], r[3], r[5]) for r in replies], [("0", "20", "25"), ("20", "20", "5"), ("40", "5", "0")])

    def test_lists_read_in_batches_as_a_panel_reads_them(self):
        ucs = self.ucs
        ucs.start()
        ucs.wait_ready()
        self.panel = panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        # More scenes than one batch holds, made from the preview by a panel.
        sid = panel.register("ISceneManager", adapter=30)
        created = 23
        for _ in range(created):
            panel.call(90, method("ISceneManager", "createScene"), ptcpeer.pack("int32", sid))
        made = []
        for _ in range(created):
            scene = reply(panel, 30, callback_of("ISceneManager"), "CreateSceneCallBack")
            self.assertEqual(scene["scene.isDiskFull"], 0)
            made.append(scene["scene.item.iSceneID"])
        # The panel keeps the user's order: newest first, not the order of the ids.
        order = list(reversed(made))
        panel.call(90, method("ISceneManager", "setSceneOrder"),
                   pack_items("ISceneManager", "setSceneOrder",
                              {"order.clientID": sid, "order.sceneIDs": order, "order.dataSize": 4 * created}))
        # In once its read-back answers (the back-end takes one connection's frames in order).
        panel.call(90, method("ISceneManager", "getSceneOrder"), ptcpeer.pack("int32", sid))
        stored = reply(panel, 30, callback_of("ISceneManager"), "getSceneSortListCallBack")["order.sceneIDs"]
        self.assertEqual(list(struct.unpack("<%di" % created, stored)), order)

        self.probe = probe = Probe("lists", ucs.base, dict(ucs.env))
        probe.wait_for("registered")
        seen = {}
        for *_, name in LISTS:
            line = line_of(probe, "list %s complete" % name)
            count, *ids = [int(v) for v in line.split()[3:]]
            self.assertEqual(count, len(ids))
            seen[name] = ids
        windows = {}
        for line in probe.seen:
            if line.startswith("batch "):
                _, name, start, count, remaining, items, size = line.split()
                windows.setdefault(name, []).append((int(start), int(items)))
                self.assertGreaterEqual(int(remaining), -1, line)
        self.assertEqual(windows["scenes"], [(0, 20), (20, created)][:1] + [(20, created - 20)])

        for n, row in enumerate(LISTS):
            service, *rest, id_item, name = row
            with self.subTest(name):
                total, items, panel_windows = panel_reads(panel, service, *rest[:5], id_item, adapter=40 + n)
                if id_item == "effect":
                    # The 288-byte image whole; its first word is the effect's id.
                    self.assertEqual({len(i["effect"]) for i in items}, {288} if items else set())
                    ids = [struct.unpack("<i", i["effect"][:4])[0] for i in items]
                else:
                    ids = [i[id_item] for i in items]
                self.assertEqual(len(ids), total)
                self.assertEqual(seen[name], ids)
                self.assertEqual(windows[name], panel_windows)
        self.assertEqual(seen["scenes"], order)
        self.assertGreater(len(seen["effects"]), 0)

        # The selected input 1003 as the next scene's background: source type input (0) and the
        # input's crosspoint, as the input list gives it.
        inputs = {int(l.split()[1]): l.split()[2:] for l in probe.seen if l.startswith("input ")}
        words = line_of(probe, "69 setNextSceneCallBack").split()[2:]
        self.assertEqual(words, ["828", "0", inputs[1003][1], "gui"])
        # The chroma-key box comes back bit for bit.
        box = line_of(probe, "30 getChromakeyBoxPositionCallBack").split()[3:7]
        self.assertEqual(box, [struct.pack(">f", v).hex() for v in (12.0, 34.0, 567.0, 1890.0)])


if __name__ == "__main__":
    unittest.main()
