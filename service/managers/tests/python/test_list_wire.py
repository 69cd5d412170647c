"""The list interfaces byte for byte: Python panels at the main and sub panel's identities talk to the
factory's list managers on the staged factory project; relayed notices, list items and the media-file
notices are compared with the bytes written out here and read back with msgpack and struct."""

import os
import struct
import subprocess
import unittest
from xml.etree import ElementTree

import msgpack

import ptcpeer
from test_host import CAT, method
import test_list_panels
from test_list_panels import FORMS


def i32(v):
    return b"\xd2" + struct.pack(">i", v)


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


# Relayed notices: service, request, notice, payload. The service reads none of it.
RELAYS = [
    ("ITitlerManager", "updateTitle1Delete", "updateTitle1DeleteNotify", b"\xa0" + i32(0) + i32(0)),
    ("ITitlerManager", "updateTitle2Edit", "updateTitle2EditNotify",
     ptcpeer.pack_raw(struct.pack("<3i", 4, 9, 2)) + i32(3) + i32(12)),
    ("ILogoManager", "updateLogo2Replace", "updateLogo2ReplaceNotify",
     ptcpeer.pack_raw(struct.pack("<3i", 4, 9, 2)) + i32(3) + i32(12)),
    ("IInputManager", "updateInputRemoteControl", "updateInputRemoteControlNotify",
     ptcpeer.pack_items(FORMS["SceneCommonDefine::tagSystemRemoteControl/wire"],
                        {n: (1 if w.startswith("int") else "x") for n, w in
                         FORMS["SceneCommonDefine::tagSystemRemoteControl/wire"]}, FORMS)),
]


class ListWire(test_list_panels.ListPanels):
    # The list panels' own cases are not repeated here.
    test_every_list_answers_its_total_and_a_batch_in_its_list_form = None
    test_an_added_source_reaches_the_aux_lists_notify_clients = None

    def notify_of(self, service):
        return next(n for n, e in CAT.items() if e["role"] == "notify" and e["id"] == CAT[service]["id"] + 2)

    def test_relays_reach_every_notify_client_byte_identical(self):
        main, sub = self.panel(1), self.panel(2)
        for service in {r[0] for r in RELAYS}:
            main.register_notify(service, main.register(service))
            sub.register_notify(service, sub.register(service))
        # Both panels' registrations are in before the first relay is asked for.
        main.barrier()
        sub.barrier()
        for service, request, notice, payload in RELAYS:
            with self.subTest(request):
                main.call(CAT[service]["id"], method(service, request), payload)
                wanted = CAT[self.notify_of(service)]["methods"][notice]["id"]
                for panel in (main, sub):  # the sender included
                    f = panel.next()
                    panel.assert_frame(f, 9, wanted)
                    self.assertEqual(f.payload[:len(payload)], payload)
                    self.assertEqual(f.payload[len(payload):].strip(b"\x00"), b"")

    def test_effect_items_carry_the_288_byte_image(self):
        panel = self.panel(1)
        cid = panel.register("IEffectManager")
        panel.call(CAT["IEffectManager"]["id"], method("IEffectManager", "getEffectList"), i32(cid))
        f = self.reply(panel, "IEffectManager", "getEffectListCallBack")
        got_client, block, size, count = [v for _, _, v in f.items()]
        self.assertEqual(len(block), size)
        if count == 0:
            self.skipTest("no effect pattern in the factory data")
        # Each item: client id, the effect image as raw 288, three texts.
        self.assertEqual(block[:1], b"\xd2")
        self.assertEqual(block[5:8], b"\xda\x01\x20")
        items = ptcpeer.unpack_list(block, FORMS["SceneCommonDefine::tagEffectItem/list"])
        self.assertEqual(len(items), count)
        self.assertTrue(all(len(i["effect"]) == 288 for i in items))
        # Batches count existing patterns: every pattern of the whole list comes in the ranges too, in
        # the same order, whatever gaps the pattern ids have.
        got = []
        for start in range(0, count, 20):
            request = {"clientID": cid, "start": start, "count": 20, "remaining": 0, "items": [], "itemCount": 0,
                       "dataSize": 0}
            panel.call(CAT["IEffectManager"]["id"], method("IEffectManager", "getEffectListBatched"),
                       ptcpeer.pack_items(FORMS["SceneCommonDefine::tagGetEffectList/wire"], request, FORMS))
            f = self.reply(panel, "IEffectManager", "getEffectListBatchedCallBack")
            _, _, _, remaining, part, item_count, size = [v for _, _, v in f.items()]
            batch = ptcpeer.unpack_list(part, FORMS["SceneCommonDefine::tagEffectItem/list"]) if part else []
            self.assertEqual((item_count, remaining), (len(batch), count - start - len(batch)))
            got += batch
        self.assertEqual([i["effect"] for i in got], [i["effect"] for i in items])

    def test_sources_their_list_a_second_black_and_a_player_target_of_two(self):
        panel = self.panel(1)
        svc, cb = "ISourceManager", "ISourceManagerCallBack"
        cid = panel.register(svc)
        panel.call(CAT[svc]["id"], method(svc, "getSourceList"), i32(cid))
        f = self.reply(panel, svc, "getSourceListCallBack")
        inputs, n_inputs, inputs_size, internal, n_internal, internal_size = [v for _, _, v in f.items()]
        self.assertEqual((len(inputs), len(internal)), (inputs_size, internal_size))
        videos = ptcpeer.unpack_list(inputs, FORMS["AddSourceDef::_tagVideoInput/list"])
        self.assertEqual([v["index"] for v in videos], list(range(6)))
        self.assertEqual(n_inputs, 6)
        sources = ptcpeer.unpack_list(internal, FORMS["AddSourceDef::_tagInternalSource/list"])
        self.assertEqual([(s["name"].rstrip(b"\x00"), s["value"]) for s in sources], [(b"Black", 0), (b"Color Bar", 1)])
        self.assertEqual(n_internal, 2)

        form = FORMS["AddSourceDef::_tagAddSourceSelectedParam/wire"]
        for picked, state in (([6], 0), ([6], 2)):  # the second "Black" is refused with 2
            panel.call(CAT[svc]["id"], method(svc, "addAUXs"),
                       ptcpeer.pack_items(form, {"clientID": cid, "afterID": 0, "sources": picked,
                                                 "dataSize": 4 * len(picked), "count": len(picked)}, FORMS))
            f = self.reply(panel, svc, "addAUXsCallBack")
            self.assertEqual(f.payload[:1], bytes([state]))

        # A media player for target 2 changes nothing and sends nothing: the next frame answers the list read.
        panel.call(CAT[svc]["id"], method(svc, "addMediaPlayer"),
                   ptcpeer.pack_items(FORMS["AddSourceDef::_tagAddMediaPlayerSelectedParam/wire"],
                                      {"clientID": cid, "afterID": 0, "target": 2}))
        panel.call(CAT[svc]["id"], method(svc, "getSourceList"), i32(cid))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["getSourceListCallBack"]["id"])

    def test_aux_color_bar_item_and_an_unknown_client(self):
        panel = self.panel(1)
        aux = panel.register("IAuxManager")
        sources = panel.register("ISourceManager")
        pick = {"clientID": sources, "afterID": 0, "sources": [7], "dataSize": 4, "count": 1}
        panel.call(CAT["ISourceManager"]["id"], method("ISourceManager", "addAUXs"),
                   ptcpeer.pack_items(FORMS["AddSourceDef::_tagAddSourceSelectedParam/wire"], pick, FORMS))
        self.assertEqual(self.reply(panel, "ISourceManager", "addAUXsCallBack").payload[:1], b"\x00")
        # An unknown client id gets nothing: the next frame answers the registered read after it.
        panel.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getTotalOfAUXList"), i32(aux + 50))
        panel.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getTotalOfAUXList"), i32(aux))
        f = panel.next()
        panel.assert_frame(f, 7, CAT["IAuxManagerCallBack"]["methods"]["getTotalOfAUXListCallBack"]["id"])
        total = values(f.payload)[0]
        request = {"clientID": aux, "start": 0, "count": 20, "remaining": 0, "items": [], "itemCount": 0,
                   "dataSize": 0}
        panel.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getAUXListBatched"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagGetAuxList/wire"], request, FORMS))
        f = self.reply(panel, "IAuxManager", "getAUXListBatchedCallBack")
        _, _, _, remaining, block, item_count, size = [v for _, _, v in f.items()]
        unpacker = msgpack.Unpacker(raw=True)
        unpacker.feed(block)
        flat = list(unpacker)
        self.assertEqual(len(flat) % 19, 0)  # the AUX item is 19 wire items
        items = [flat[i:i + 19] for i in range(0, len(flat), 19)]
        self.assertEqual((len(items), remaining), (min(total, 20), max(total - 20, 0)))
        bar = [i for i in items if i[2].rstrip(b"\x00") == b"Color Bar"]
        self.assertEqual(len(bar), 1)
        # The color bar: its ninth member (the second flag) set, its description empty.
        self.assertIs(bar[0][8], True)
        self.assertEqual(bar[0][18].rstrip(b"\x00"), b"")
        self.assertEqual(bar[0][0], 0)  # the AUX service leaves the item's client id at 0

    def test_silent_title_and_logo_requests(self):
        panel = self.panel(1)
        titles = panel.register("ITitlerManager")
        panel.register_notify("ITitlerManager", titles)
        logos = panel.register("ILogoManager")
        panel.register_notify("ILogoManager", logos)
        create = {"clientID": titles, "listNo": 3, "reserved": 0, "folderPath": "/nowhere"}
        panel.call(CAT["ITitlerManager"]["id"], method("ITitlerManager", "creatNewTitler"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagTitlerCreatNew/wire"], create))
        rename = {"clientID": logos, "listNo": 3, "logoID": 1, "name": "x"}
        panel.call(CAT["ILogoManager"]["id"], method("ILogoManager", "rename"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagrenameLogo/wire"], rename))
        # A title batch past the end: an empty block and nothing remaining.
        request = {"clientID": titles, "start": 30, "count": 20, "remaining": 0, "items": [], "itemCount": 0,
                   "dataSize": 0}
        panel.call(CAT["ITitlerManager"]["id"], method("ITitlerManager", "getTitle1ListBatched"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagGetTitleList/wire"], request, FORMS))
        f = panel.next()
        panel.assert_frame(f, 7, CAT["ITitlerManagerCallBack"]["methods"]["getTitle1ListBatchedCallBack"]["id"])
        self.assertEqual(values(f.payload)[:7], [titles, 30, 20, 0, b"", 0, 0])
        panel.call(CAT["ITitlerManager"]["id"], method("ITitlerManager", "title1IsUpdate"), b"\x00\x00\x00\x00")
        f = panel.next()
        panel.assert_frame(f, 9, CAT["ITitlerManagerNotify"]["methods"]["onUpdateTitle1"]["id"])

    def test_camera_snapshot_records_in_their_own_orders(self):
        panel = self.panel(1)
        svc, cb = "ICameraSsManager", "ICameraSsManagerCallBack"
        self.assertEqual(CAT[cb]["methods"]["getClientID"]["id"], 1)
        for other in ("ITransManager", "IEffectManager"):
            self.assertEqual(CAT[other + "CallBack"]["methods"]["getClientID"]["id"], 4)
        cid = panel.register(svc)
        panel.call(CAT[svc]["id"], method(svc, "initialize"), i32(cid))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["initializeCallBack"]["id"])
        total = values(f.payload)[0]
        # By camera: client id, block, length, camera number, count.
        panel.call(CAT[svc]["id"], method(svc, "getCameraSsList"), i32(cid) + i32(2))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["getCameraSsListCallBack"]["id"])
        client, block, size, camera, count = values(f.payload)[:5]
        self.assertEqual((client, len(block), camera), (cid, size, 2))
        self.assertEqual(count, len(ptcpeer.unpack_list(block, FORMS["CameraCtrl::tagCameraSsData/wire"])) if block
                         else 0)
        # A window: length, count and start first, the block last.
        panel.call(CAT[svc]["id"], method(svc, "getCameraSnapshotsList"), i32(cid) + i32(5) + i32(10))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["getCameraSnapshotListListCallBack"]["id"])
        size, count, start, block = values(f.payload)[:4]
        self.assertEqual((size, count, start), (len(block), max(0, min(total, 15) - 5), 5))

    def test_title_order_is_stored_as_its_text(self):
        panel = self.panel(1)
        titles = panel.register("ITitlerManager")
        panel.call(CAT["ITitlerManager"]["id"], method("ITitlerManager", "setTitle2Order"),
                   i32(titles) + ptcpeer.pack("array:int32", [5, 2, 9]) + i32(12))
        panel.barrier()
        found = []
        for root, _, files in os.walk(os.path.join(self.tmp.name, "orvanta")):
            for name in files:
                with open(os.path.join(root, name), "rb") as f:
                    if b"5,2,9,#" in f.read():
                        found.append(name)
        self.assertEqual(found, ["Title2ListB.xml"])  # list 2's file, and only it

    def test_scene_numbers_out_of_range_change_nothing(self):
        panel = self.panel(1)
        svc = "ISceneManager"
        cid = panel.register(svc)
        panel.call(CAT[svc]["id"], method(svc, "createScene"), i32(cid))
        created = values(self.reply(panel, svc, "CreateSceneCallBack").payload)[2]
        for scene in (-1, 0, 100, 1 << 20):
            panel.call(CAT[svc]["id"], method(svc, "saveScene"), i32(cid) + i32(scene))
            panel.call(CAT[svc]["id"], method(svc, "renameScene"), i32(cid) + i32(scene) + ptcpeer.pack("wstring", "x"))
            panel.call(CAT[svc]["id"], method(svc, "removeScene"), i32(cid) + i32(scene))
        panel.call(CAT[svc]["id"], method(svc, "getTotalOfSceneList"), i32(cid))
        self.assertEqual(self.reply(panel, svc, "getTotalOfSceneListCallBack").items()[0][2], 1)
        panel.call(CAT[svc]["id"], method(svc, "setSceneOrder"),
                   i32(cid) + ptcpeer.pack("array:int32", [created]) + i32(4))
        self.assertEqual(self.scene_batch(panel, cid, 0, 20), (1, 0))

    def test_four_scene_calls_without_a_frame(self):
        panel = self.panel(1)
        svc = "ISceneManager"
        cid = panel.register(svc)
        for name, payload in (("setDefualtThumbnail", i32(cid) + i32(1)), ("setTopSceneID", i32(cid) + i32(1)),
                              ("getTopSceneIDPCI", i32(cid)), ("save", i32(cid))):
            panel.call(CAT[svc]["id"], method(svc, name), payload)
        panel.call(CAT[svc]["id"], method(svc, "getTotalOfSceneList"), i32(cid))
        f = panel.next()
        panel.assert_frame(f, 7, CAT["ISceneManagerCallBack"]["methods"]["getTotalOfSceneListCallBack"]["id"])

    def scene_batch(self, panel, cid, start, count):
        request = {"clientID": cid, "start": start, "count": count, "remaining": 0, "items": [], "itemCount": 0,
                   "dataSize": 0}
        panel.call(CAT["ISceneManager"]["id"], method("ISceneManager", "getSceneListBatch"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagGetSceneList/wire"], request, FORMS))
        f = self.reply(panel, "ISceneManager", "getSceneListBatchCallBack")
        got_client, got_start, got_count, remaining, block, item_count, size = [v for _, _, v in f.items()]
        self.assertEqual((got_client, got_start, got_count, len(block)), (0, start, count, size))  # names no client
        items = ptcpeer.unpack_list(block, FORMS["SceneCommonDefine::tagSceneItem/list"]) if block else []
        self.assertEqual(len(items), item_count)
        for item in items:
            self.assertEqual(len(item["sceneItemEffect"]), 288)
        return item_count, remaining

    def test_scene_batches_of_twenty_over_twenty_five_scenes(self):
        panel = self.panel(1)
        svc = "ISceneManager"
        cid = panel.register(svc)
        panel.call(CAT[svc]["id"], method(svc, "getTotalOfSceneList"), i32(cid))
        total = self.reply(panel, svc, "getTotalOfSceneListCallBack").items()[0][2]
        if total != 0:
            self.skipTest("the factory project holds scenes")
        # No scene, no order: the order comes back as an empty id block.
        panel.call(CAT[svc]["id"], method(svc, "getSceneOrder"), i32(cid))
        f = self.reply(panel, svc, "getSceneSortListCallBack")
        self.assertEqual(f.payload[:11], i32(cid) + b"\xa0" + i32(0))
        ids = []
        for _ in range(25):
            panel.call(CAT[svc]["id"], method(svc, "createScene"), i32(cid))
            f = self.reply(panel, svc, "CreateSceneCallBack")
            # Disk-full flag, then the create form: the scene's flags as plain ints, its effect itemised.
            form = FORMS["SceneCommonDefine::tagCreateSceneParam/wire"]
            created = values(f.payload)[:len(form)]
            self.assertEqual(len(created), len(form))
            self.assertEqual(created[0], 0)  # the disk is not full
            ids.append(created[2])
            self.assertFalse(any(isinstance(v, bytes) and len(v) == 288 for v in created))
        # The panel keeps the order; positions follow it.
        panel.call(CAT[svc]["id"], method(svc, "setSceneOrder"),
                   i32(cid) + ptcpeer.pack("array:int32", ids) + i32(4 * len(ids)))
        self.assertEqual(self.scene_batch(panel, cid, 0, 20), (20, 5))
        self.assertEqual(self.scene_batch(panel, cid, 20, 20), (5, 0))
        self.assertEqual(self.scene_batch(panel, cid, 25, 20), (0, 0))  # past the end: an empty reply


    def test_create_scene_on_a_full_disk_answers_the_flag_alone(self):
        # The data root is covered by a 1 MB file system while the panel asks; the service reads the
        # free space of the data root itself, so the smallness is real, not a figure handed in.
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system over the data root needs root")
        panel = self.panel(1)
        svc = "ISceneManager"
        cid = panel.register(svc)
        data = os.path.join(self.tmp.name, "orvanta")
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "qvfull", data],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("no tmpfs mount here")
        try:
            panel.call(CAT[svc]["id"], method(svc, "createScene"), i32(cid))
            f = self.reply(panel, svc, "CreateSceneCallBack")
        finally:
            subprocess.run(["umount", "-l", data], check=True)
        form = FORMS["SceneCommonDefine::tagCreateSceneParam/wire"]
        created = values(f.payload)[:len(form)]
        self.assertEqual(created[0], 1)  # the disk is full
        panel.call(CAT[svc]["id"], method(svc, "getTotalOfSceneList"), i32(cid))
        total = self.reply(panel, svc, "getTotalOfSceneListCallBack").items()[0][2]
        # Nothing was created; with the disk back, the next request creates a scene.
        panel.call(CAT[svc]["id"], method(svc, "createScene"), i32(cid))
        self.assertEqual(values(self.reply(panel, svc, "CreateSceneCallBack").payload)[0], 0)
        panel.call(CAT[svc]["id"], method(svc, "getTotalOfSceneList"), i32(cid))
        self.assertEqual(self.reply(panel, svc, "getTotalOfSceneListCallBack").items()[0][2], total + 1)


class EffectGaps(test_list_panels.ListPanels):
    """Patterns 3 and 4 unreadable in the factory project: the list holds 1, 2, 5, ... 99."""

    test_every_list_answers_its_total_and_a_batch_in_its_list_form = None
    test_an_added_source_reaches_the_aux_lists_notify_clients = None

    def adjust_factory_set(self, factory_set):
        patterns = os.path.join(factory_set, "resources", "Projects", "CurrentProject", "ProjectResource", "EffectPatterns")
        for n in (3, 4):
            self.write_file(os.path.join(patterns, "EffectPattern_%02dB.xml" % n), "not a pattern")

    def test_patterns_one_two_and_five_all_delivered(self):
        panel = self.panel(1)
        svc = "IEffectManager"
        cid = panel.register(svc)
        panel.call(CAT[svc]["id"], method(svc, "getTotalOfEffectList"), i32(cid))
        total = self.reply(panel, svc, "getTotalOfEffectListCallBack").items()[0][2]
        request = {"clientID": cid, "start": 0, "count": 3, "remaining": 0, "items": [], "itemCount": 0,
                   "dataSize": 0}
        panel.call(CAT[svc]["id"], method(svc, "getEffectListBatched"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagGetEffectList/wire"], request, FORMS))
        f = self.reply(panel, svc, "getEffectListBatchedCallBack")
        _, _, _, remaining, block, item_count, size = [v for _, _, v in f.items()]
        items = ptcpeer.unpack_list(block, FORMS["SceneCommonDefine::tagEffectItem/list"])
        # Position p is the p-th existing pattern: 1, 2 and 5, three items, the rest remaining.
        self.assertEqual((item_count, remaining), (3, total - 3))
        self.assertEqual([struct.unpack_from("<i", i["effect"], 0)[0] for i in items], [1, 2, 5])


class LongAuxList(test_list_panels.ListPanels):
    """The factory project's AUX list replaced by 30 sources: PGM, a title image and 28 color bars."""

    test_every_list_answers_its_total_and_a_batch_in_its_list_form = None
    test_an_added_source_reaches_the_aux_lists_notify_clients = None

    def adjust_factory_set(self, factory_set):
        rows = ['  <aux ID="101" name="PGM" type="PGM"/>',
                '  <aux ID="102" name="Logo card" type="TITLEIMAGE" path="Card"/>']
        rows += ['  <aux ID="%d" name="Bar %d" type="COLORBAR"/>' % (200 + n, n) for n in range(28)]
        order = ",".join(["101", "102"] + [str(200 + n) for n in range(28)]) + ",#"
        text = '<?xml version="1.0" encoding="utf-8"?>\n<root>\n%s\n  <auxOrder order="%s"/>\n</root>\n' % (
            "\n".join(rows), order)
        self.write_file(os.path.join(factory_set, "resources", "Projects", "CurrentProject", "ProjectResource", "AuxList.xml"), text)

    def batch(self, panel, aux, start, count):
        request = {"clientID": aux, "start": start, "count": count, "remaining": 0, "items": [], "itemCount": 0,
                   "dataSize": 0}
        panel.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getAUXListBatched"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagGetAuxList/wire"], request, FORMS))
        f = self.reply(panel, "IAuxManager", "getAUXListBatchedCallBack")
        _, got_start, got_count, remaining, block, item_count, size = [v for _, _, v in f.items()]
        self.assertEqual((got_start, got_count, len(block)), (start, count, size))
        unpacker = msgpack.Unpacker(raw=True)
        unpacker.feed(block)
        flat = list(unpacker)
        items = [flat[i:i + 19] for i in range(0, len(flat), 19)]
        self.assertEqual(len(items), item_count)
        return items, remaining

    def test_batches_of_twenty_over_thirty_sources(self):
        panel = self.panel(1)
        aux = panel.register("IAuxManager")
        panel.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getTotalOfAUXList"), i32(aux))
        self.assertEqual(self.reply(panel, "IAuxManager", "getTotalOfAUXListCallBack").items()[0][2], 30)
        first, remaining = self.batch(panel, aux, 0, 20)
        self.assertEqual((len(first), remaining), (20, 10))
        second, remaining = self.batch(panel, aux, 20, 20)
        self.assertEqual((len(second), remaining), (10, 0))
        self.assertEqual([i[2].rstrip(b"\x00") for i in second], [b"Bar %d" % n for n in range(18, 28)])
        # The title image: input id -1, second flag off, the title flag (is-input) off.
        image = first[1]
        self.assertEqual(image[2].rstrip(b"\x00"), b"Logo card")
        self.assertEqual((image[9], image[8], image[14]), (-1, False, False))
        # A color bar: second flag on, description empty.
        self.assertEqual((second[0][8], second[0][18].rstrip(b"\x00")), (True, b""))


class NearlyFullInputs(test_list_panels.ListPanels):
    """The factory project's input list grown to 98 entries; adding two inputs overflows it."""

    test_every_list_answers_its_total_and_a_batch_in_its_list_form = None
    test_an_added_source_reaches_the_aux_lists_notify_clients = None
    inputs, state, after = 98, 3, 98

    def adjust_factory_set(self, factory_set):
        ids = [2001 + n for n in range(self.inputs)]
        # Ports 2 to 5 only, so that the video inputs 0 and 1 are not in the list yet; ids clear of theirs.
        rows = ['  <input ID="%d" name="INPUT %d" type="input" portNumber="%d"/>' % (i, i - 2000, 2 + (i - 2001) % 4)
                for i in ids]
        text = '<?xml version="1.0" encoding="utf-8"?>\n<root>\n%s\n  <inputOrder order="%s,#"/>\n</root>\n' % (
            "\n".join(rows), ",".join(map(str, ids)))
        self.write_file(os.path.join(factory_set, "resources", "Projects", "CurrentProject", "ProjectResource", "InputList.xml"), text)

    def total(self, panel, inputs):
        panel.call(CAT["IInputManager"]["id"], method("IInputManager", "getTotalOfInputList"), i32(inputs))
        return self.reply(panel, "IInputManager", "getTotalOfInputListCallBack").items()[0][2]

    def test_adding_two_inputs(self):
        panel = self.panel(1)
        inputs = panel.register("IInputManager")
        self.assertEqual(self.total(panel, inputs), self.inputs)
        sources = panel.register("ISourceManager")
        pick = {"clientID": sources, "afterID": 0, "sources": [0, 1], "dataSize": 8, "count": 2}
        panel.call(CAT["ISourceManager"]["id"], method("ISourceManager", "addInputs"),
                   ptcpeer.pack_items(FORMS["AddSourceDef::_tagAddSourceSelectedParam/wire"], pick, FORMS))
        f = self.reply(panel, "ISourceManager", "addInputsCallBack")
        self.assertEqual(f.payload[:1], bytes([self.state]))
        self.assertEqual(self.total(panel, inputs), self.after)


class RoomForTwoInputs(NearlyFullInputs):
    """With 97 inputs both are added."""

    inputs, state, after = 97, 0, 99


class StoredSnapshots(test_list_panels.ListPanels):
    """Eight stored camera snapshots: 1 to 5 of camera 1, then 16, 1 and 3 of camera 2."""

    test_every_list_answers_its_total_and_a_batch_in_its_list_form = None
    test_an_added_source_reaches_the_aux_lists_notify_clients = None
    stored = [(1, n) for n in range(1, 6)] + [(2, 16), (2, 1), (2, 3)]

    def adjust_factory_set(self, factory_set):
        rows = ['  <cameraSs uuid="%d" id="%d" name="C%d S%d" thumbnailPath="" detail="" isEmpty="false"/>' %
                (camera, n, camera, n) for camera, n in self.stored]
        text = '<?xml version="1.0" encoding="utf-8"?>\n<root>\n%s\n</root>\n' % "\n".join(rows)
        self.write_file(os.path.join(factory_set, "resources", "Projects", "CurrentProject", "CameraSnapShot",
                                     "CameraSsList.xml"), text)

    def test_by_camera_and_by_window(self):
        panel = self.panel(1)
        svc, cb = "ICameraSsManager", "ICameraSsManagerCallBack"
        form = FORMS["CameraCtrl::tagCameraSsData/wire"]
        cid = panel.register(svc)
        panel.call(CAT[svc]["id"], method(svc, "initialize"), i32(cid))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["initializeCallBack"]["id"])
        self.assertEqual(values(f.payload)[0], 8)
        panel.call(CAT[svc]["id"], method(svc, "getCameraSsList"), i32(cid) + i32(2))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["getCameraSsListCallBack"]["id"])
        client, block, size, camera, count = values(f.payload)[:5]
        items = ptcpeer.unpack_list(block, form)
        self.assertEqual((client, camera, count, len(block)), (cid, 2, 3, size))
        self.assertEqual([i[form[1][0]] for i in items], [1, 3, 16])  # in snapshot order
        panel.call(CAT[svc]["id"], method(svc, "getCameraSnapshotsList"), i32(cid) + i32(5) + i32(10))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[cb]["methods"]["getCameraSnapshotListListCallBack"]["id"])
        size, count, start, block = values(f.payload)[:4]
        items = ptcpeer.unpack_list(block, form)
        self.assertEqual((size, count, start, len(items)), (len(block), 3, 5, 3))


class FileIdNotice(unittest.TestCase):
    def test_file_id_12_in_ten_bytes(self):
        packed = ptcpeer.pack_items(FORMS["AddSourceDef::_tagMediaFileUpdateFileID/wire"],
                                    {"fileID": 12, "reserved": 0xFFFFFFFF})
        self.assertEqual(packed, bytes.fromhex("ce0000000cceffffffff"))
        self.assertEqual(values(packed), [12, 0xFFFFFFFF])


class StagedLibrary(test_list_panels.ListPanels):
    """The factory sets' library folders filled before the host copies them into the user folder."""

    test_every_list_answers_its_total_and_a_batch_in_its_list_form = None
    test_an_added_source_reaches_the_aux_lists_notify_clients = None

    def adjust_factory_set(self, factory_set):
        self.stage(os.path.join(factory_set, "data"))

    @staticmethod
    def text(value):
        return (value if isinstance(value, str) else value.decode()).rstrip("\x00")

    def page(self, panel, files, call, start, count):
        panel.call(CAT["IMediaFileManager"]["id"], method("IMediaFileManager", call),
                   ptcpeer.pack_items(FORMS["AddSourceDef::_tagMediaFileAddNumParam/wire"],
                                      {"clientID": files, "start": start, "count": count}, FORMS))
        f = self.reply(panel, "IMediaFileManager", call + "CallBack")
        client, got_start, got_count, remaining, block, size, item_count = [v for _, _, v in f.items()]
        self.assertEqual((client, got_start, len(block)), (0, start, size))  # a page names no client
        items = ptcpeer.unpack_list(block, FORMS["AddSourceDef::_tagMediaFileNode/list"]) if block else []
        self.assertEqual((got_count, item_count), (len(items), len(items)))
        return items, remaining

    def add(self, panel, files, ids, call):
        request = {"clientID": files, "afterID": 0, "isSkipExisting": 0, "isSkipCountCheck": 0, "fileIDs": ids,
                   "dataSize": 4 * len(ids), "count": len(ids)}
        panel.call(CAT["IMediaFileManager"]["id"], method("IMediaFileManager", call),
                   ptcpeer.pack_items(FORMS["AddSourceDef::_tagAddMediaFileSelectedParam/wire"], request, FORMS))
        reply = CAT["IMediaFileManagerCallBack"]["methods"][call + "CallBack"]["id"]
        notice = CAT["IMediaFileManagerNotify"]["methods"]["updateFileIDNotify"]["id"]
        notices = []
        while True:
            f = panel.next()
            if f.method == reply and f.object_id == 7:
                return [v for _, _, v in f.items()], notices
            if f.method == notice and f.object_id == 9:
                notices.append(f)


class StagedLogos(StagedLibrary):
    """Nine logos staged in the logo library; the media-file manager offers them and adds them to the
    logo lists (seven at most)."""

    logos = 9

    def stage(self, data):
        for n in range(self.logos):
            logo = "Logo%d" % n
            folder = os.path.join(data, "Logos", logo)
            self.write_file(os.path.join(folder, "DataLogo.xml"),
                       '<?xml version="1.0" encoding="utf-8"?>\n<root>\n  <property name="%s" posX="0" posY="0" '
                       'width="10" height="10"/>\n  <images imagePath="%s/%s.png" thumbnailPath="%s/Thumbnail.png"/>'
                       '\n</root>\n' % (logo, logo, logo, logo))
            for picture in (logo + ".png", "Thumbnail.png"):
                self.write_file(os.path.join(folder, picture), "picture")

    def offer(self, panel, files):
        panel.call(CAT["IMediaFileManager"]["id"], method("IMediaFileManager", "initializeLogoList"), i32(files))
        return self.reply(panel, "IMediaFileManager", "initializeLogoListCallBack").items()[0][2]

    def test_library_offered_paged_and_added_to_the_first_logo_list(self):
        panel = self.panel(1)
        files = panel.register("IMediaFileManager")
        panel.register_notify("IMediaFileManager", files)
        self.assertEqual(self.offer(panel, files), self.logos)
        # From 10 of 9 (and of fewer): an empty page, nothing remaining.
        self.assertEqual(self.page(panel, files, "getLogoResources", 10, 20), ([], 0))
        items, remaining = self.page(panel, files, "getLogoResources", 0, 20)
        self.assertEqual((len(items), remaining), (self.logos, 0))
        names = [self.text(i["name"]) for i in items]
        self.assertEqual(sorted(names), ["Logo%d" % n for n in range(self.logos)])
        ids = [i["id"] for i in items]
        # Six added one by one: each is OK, and each file id reaches the notify client in ten bytes.
        for n in range(6):
            status, notices = self.add(panel, files, [ids[n]], "addToLogo1")
            self.assertEqual(status[0], 0)
            self.assertEqual([f.payload for f in notices],
                             [b"\xce" + struct.pack(">I", ids[n]) + b"\xce\xff\xff\xff\xff"])
        # The six are in the first logo list, each naming its library folder (the stored list read back
        # with another XML parser).
        logos = panel.register("ILogoManager")
        panel.call(CAT["ILogoManager"]["id"], method("ILogoManager", "getTotalOfLogo1List"), i32(logos))
        self.assertEqual(self.reply(panel, "ILogoManager", "getTotalOfLogo1ListCallBack").items()[0][2], 6)
        stored = os.path.join(self.tmp.name, "orvanta", "defaultuser", "resources", "Projects", "CurrentProject",
                              "ProjectResource", "Logo1ListB.xml")
        stored = ElementTree.parse(stored).getroot().find("ProjectLogoListManager/mLogo")
        self.assertEqual([(e.findtext("second/mName"), e.findtext("second/mPath")) for e in stored.findall("item")],
                         [(name, name) for name in names[:6]])
        # Three more into six of seven: overflow, one place free, no names, nothing added or announced.
        status, notices = self.add(panel, files, ids[6:9], "addToLogo1")
        state, name_count, size, free, block = status
        self.assertEqual((state, free, name_count, size, block), (3, 1, 0, 0, b""))
        self.assertEqual(notices, [])
        # One already in the list: "exists" with its name, nothing added.
        status, notices = self.add(panel, files, [ids[0]], "addToLogo1")
        state, name_count, size, free, block = status
        self.assertEqual((state, name_count, free, len(block)), (2, 1, 1, size))
        listed = ptcpeer.unpack_list(block, FORMS["AddSourceDef::_tagName/list"])
        self.assertEqual([self.text(n["name"]) for n in listed], names[:1])
        self.assertEqual(notices, [])

    def test_removal_from_the_second_list_parks_the_library_logo(self):
        panel = self.panel(1)
        files = panel.register("IMediaFileManager")
        self.offer(panel, files)
        items, _ = self.page(panel, files, "getLogoResources", 0, 20)
        name = self.text(items[0]["name"])
        self.assertEqual(self.add(panel, files, [items[0]["id"]], "addToLogo2")[0][0], 0)
        logos = panel.register("ILogoManager")

        def total():
            panel.call(CAT["ILogoManager"]["id"], method("ILogoManager", "getTotalOfLogo2List"), i32(logos))
            return self.reply(panel, "ILogoManager", "getTotalOfLogo2ListCallBack").items()[0][2]

        self.assertEqual(total(), 1)
        folder = os.path.join(self.tmp.name, "orvanta", "defaultuser", "data", "Logos", name)
        self.assertFalse(os.path.exists(os.path.join(folder, "DataLogoB.xml")))
        # The staged library logo stands at (0, 0); removing the list's logo 1 from list 2 sends no reply.
        panel.call(CAT["ILogoManager"]["id"], method("ILogoManager", "removeLogo"),
                   ptcpeer.pack_items(FORMS["SceneCommonDefine::tagRemoveOption/wire"],
                                      {"clientID": logos, "itemID": 1, "listNo": 2}, FORMS))
        self.assertEqual(total(), 0)
        # The library record is written in the serialized form beside the staged one.
        stored = ElementTree.parse(os.path.join(folder, "DataLogoB.xml")).getroot()
        positions = {(float(e.findtext("mPosX")), float(e.findtext("mPosY"))) for e in stored.iter()
                     if e.find("mPosX") is not None}
        self.assertEqual(len(positions), 1)
        self.assertEqual({(round(x, 3), round(y, 5)) for x, y in positions}, {(13.325, 6.32494)})


class FourLogos(StagedLogos):
    """Four logos: a page from position 10 is empty."""

    logos = 4
    test_library_offered_paged_and_added_to_the_first_logo_list = None
    test_removal_from_the_second_list_parks_the_library_logo = None

    def test_a_page_past_the_end(self):
        panel = self.panel(1)
        files = panel.register("IMediaFileManager")
        self.assertEqual(self.offer(panel, files), 4)
        self.assertEqual(self.page(panel, files, "getLogoResources", 10, 20), ([], 0))
        items, remaining = self.page(panel, files, "getLogoResources", 2, 20)
        self.assertEqual((len(items), remaining), (2, 0))


class StagedTitleImages(StagedLibrary):
    """Fifty title images staged in the title-image library: offered in pages and added to the AUX list."""

    images = 50

    def stage(self, data):
        for n in range(self.images):
            title = "Card%02d" % n
            folder = os.path.join(data, "TitleImages", title)
            self.write_file(os.path.join(folder, "DataTitle.xml"),
                       '<?xml version="1.0" encoding="utf-8"?>\n<root><property name="%s" clip="0" gain="0" '
                       'density="100"/><images imagePath="%s/%s.png" thumbnailAlphaPath="%s/Alpha.png" '
                       'middleImagePath="%s/GPURender.png"/></root>\n' % (title, title, title, title, title))
            self.write_file(os.path.join(folder, title + ".png"), "picture")

    def test_title_resources_in_pages_of_twenty(self):
        panel = self.panel(1)
        files = panel.register("IMediaFileManager")
        panel.call(CAT["IMediaFileManager"]["id"], method("IMediaFileManager", "initializeTitleList"), i32(files))
        self.assertEqual(self.reply(panel, "IMediaFileManager", "initializeTitleListCallBack").items()[0][2], 50)
        seen = []
        for start, remaining in ((0, 30), (20, 10), (40, 0)):
            with self.subTest(start=start):
                items, left = self.page(panel, files, "getTitleResources", start, 20)
                self.assertEqual((len(items), left), (min(20, 50 - start), remaining))
                seen += [self.text(i["name"]) for i in items]
        self.assertEqual(sorted(seen), ["Card%02d" % n for n in range(50)])

    def test_an_image_already_in_the_aux_list(self):
        panel = self.panel(1)
        files = panel.register("IMediaFileManager")
        panel.call(CAT["IMediaFileManager"]["id"], method("IMediaFileManager", "initializeAuxList"), i32(files))
        self.reply(panel, "IMediaFileManager", "initializeAuxListCallBack")
        items, _ = self.page(panel, files, "getAUXResources", 0, 2)
        aux = panel.register("IAuxManager")

        def total():
            panel.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getTotalOfAUXList"), i32(aux))
            return self.reply(panel, "IAuxManager", "getTotalOfAUXListCallBack").items()[0][2]

        before = total()
        self.assertEqual(self.add(panel, files, [items[0]["id"]], "addToAUXs")[0][0], 0)
        self.assertEqual(total(), before + 1)
        # The same image again, with a new one: "exists", the listed image named, nothing added.
        (state, name_count, size, free, block), notices = self.add(panel, files, [items[0]["id"], items[1]["id"]],
                                                                   "addToAUXs")
        listed = ptcpeer.unpack_list(block, FORMS["AddSourceDef::_tagName/list"])
        self.assertEqual((state, name_count, len(block), free), (2, 1, size, 99 - before - 1))
        self.assertEqual([self.text(n["name"]) for n in listed], [self.text(items[0]["name"])])
        self.assertEqual(notices, [])
        self.assertEqual(total(), before + 1)


if __name__ == "__main__":
    unittest.main()
