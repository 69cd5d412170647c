"""The switching, status and input interfaces byte for byte: a Python panel at the main panel's identity
talks to the back-end's factory on the next-video host, and every request and reply is checked against
the bytes written out here, read back with msgpack and struct."""

import struct
import unittest

import msgpack

import ptcpeer
import test_next_video
from test_host import CAT, method

NEXT = "INextVideoController"
NEXT_CB = "INextVideoControllerCallBack"
NEXT_NOTIFY = "INextVideoControllerNotify"
STATUS = "ICurrentStatusManager"
STATUS_CB = "ICurrentStatusManagerCallBack"
INPUT = "IInputController"
INPUT_CB = "IInputControllerCallBack"
MIXER = "IAudioMixerController"

ZERO = b"\x00\x00\x00\x00"


def i32(v):
    return b"\xd2" + struct.pack(">i", v)


def f32(v):
    return b"\xca" + struct.pack(">f", v)


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


class WireCase(test_next_video.NextVideoPanels):
    # The next-video host's own cases are not repeated here.
    test_register_take_finish_and_a_later_panel = None
    test_an_unregistered_client_gets_nothing = None
    test_select_input_and_the_clean_mask_on_the_wire = None

    def send(self, panel, service, name, payload):
        panel.call(CAT[service]["id"], method(service, name), payload)

    def expect(self, panel, callback, name, object_id=7):
        f = panel.next()
        panel.assert_frame(f, object_id, CAT[callback]["methods"][name]["id"])
        return f


class SwitchingWire(WireCase):
    def test_scene_descriptor_callback_is_raw_828_and_its_length(self):
        main = self.panel(1)
        cid = main.register(NEXT)
        self.send(main, NEXT, "selectInput", i32(cid) + i32(0) + i32(1003))
        f = self.expect(main, NEXT_CB, "setNextSceneCallBack")
        self.assertEqual(f.payload[:3], b"\xda\x03\x3c")
        self.assertEqual(f.payload[3 + 828:3 + 828 + 5], b"\xd2\x00\x00\x03\x3c")
        raw, length = values(f.payload[:3 + 828 + 5])
        self.assertEqual((len(raw), length), (828, 828))
        # The background of the NEXT descriptor: kind 0 (a video input), port 2 for input 1003.
        self.assertEqual(struct.unpack_from("<ii", raw, 0), (0, 2))

    def test_take_stop_reaches_the_notify_clients_only(self):
        main = self.panel(1)
        sub = self.panel(2)
        cid = main.register(NEXT)
        main.register_notify(NEXT, cid)
        sub_id = sub.register(NEXT)
        self.send(sub, NEXT, "takeStop", ZERO)
        f = self.expect(main, NEXT_NOTIFY, "takeStopNotify", object_id=9)
        self.assertEqual(f.payload[:4], ZERO)
        # The sub panel's next frame is the reply to its cut, not a notice.
        self.send(sub, NEXT, "cut", i32(sub_id))
        self.expect(sub, NEXT_CB, "takeCutCallBack")

    def test_logo_position_goes_to_every_client_with_the_nested_item(self):
        main = self.panel(1)
        sub = self.panel(2)
        cid = main.register(NEXT)
        sub_id = sub.register(NEXT)
        texts = b"".join(ptcpeer.pack("wstring", t) for t in ("logo", "/m.png", "/t.png"))
        # tagLOGOItem: client id, layer as a plain int, logo id, position, date, size, three texts, flag.
        item = (i32(cid) + b"\x01" + i32(4) + f32(0.5) + f32(0.25) + i32(2026) + i32(12) + i32(18) +
                i32(320) + i32(180) + texts + b"\x01")
        self.send(main, NEXT, "setLOGOPosition", item)
        for panel, receiver in ((main, cid), (sub, sub_id)):
            f = self.expect(panel, NEXT_CB, "setLOGOPositionCallBack")
            got = values(f.payload[:5 + len(item)])
            self.assertEqual(got[0], receiver)
            self.assertEqual(got[1:5], [cid, 1, 4, 0.5])
            self.assertEqual(len(got), 15)  # the receiver, then the 14 members of the item

    def test_scene_layer_and_foreground_numbers_out_of_range_are_dropped(self):
        main = self.panel(1)
        cid = main.register(NEXT)
        seen = len(self.settled_journal())
        texts = b"".join(ptcpeer.pack("wstring", t) for t in ("", "", ""))
        for name, payload in (
                ("selectScene", i32(cid) + i32(0)),
                ("selectScene", i32(cid) + i32(100)),
                ("selectEffectFGInput", i32(cid) + i32(2) + i32(1003)),
                ("selectEffectFGInput", i32(cid) + i32(-1) + i32(1003)),
                ("setLOGOPosition", i32(cid) + b"\x02" + i32(4) + f32(0.5) + f32(0.5) + i32(0) * 5 + texts + b"\x01"),
                ("deleteTitle", i32(cid) + b"\x02" + i32(1)),
                ("deleteLOGO", i32(cid) + b"\xff" + i32(1))):
            self.send(main, NEXT, name, payload)
        # None of them answered: the first frame is that of the valid request sent after them.
        self.send(main, NEXT, "selectInput", i32(cid) + i32(0) + i32(1003))
        self.expect(main, NEXT_CB, "setNextSceneCallBack")
        # Nor did they reach the board (the GPI output follows the callback).
        self.assertEqual(self.board_since(seen, 2), ["switch.selectBGXpt 2 1 0", "utility.setGPIOData 0"])

    def test_clean_mask_follows_the_layers_switched_on(self):
        main = self.panel(1)
        cid = main.register(NEXT)
        setup = "ISystemSetupManager"
        sid = main.register(setup)
        layers = ("Title1", "Title2", "Logo1", "Logo2")
        # The mask bits on the wire: 0x02 title layer 1 off, 0x01 title layer 2, 0x20 logo layer 1, 0x10 logo 2.
        for on, mask in (((True,) * 4, 0x00), ((False, True, True, True), 0x02), ((True, False, True, False), 0x11),
                         ((False,) * 4, 0x33)):
            with self.subTest(on=on):
                for layer, flag in zip(layers, on):
                    self.send(main, setup, "setAuxClean%sStatus" % layer, i32(sid) + (b"\x01" if flag else b"\x00"))
                    f = main.next()
                    self.assertEqual(f.method, CAT[setup + "CallBack"]["methods"]["setAuxClean%sStatusCallBack" % layer]["id"])
                self.send(main, NEXT, "setAuxClean", i32(cid))
                f = main.next()
                while f.method != CAT[NEXT_CB]["methods"]["disableComponentsInCleanCallBack"]["id"]:
                    f = main.next()
                self.assertEqual(f.payload[:1], b"\xce")  # a uint32
                self.assertEqual(values(f.payload[:5]), [mask])

    def test_take_answers_as_the_next_transition_says(self):
        main = self.panel(1)
        cid = main.register(NEXT)
        main.register_notify(NEXT, cid)
        speed = f32(90.0)  # the factory transition time in sixtieths of a second
        for trans, name, payload in ((1, "takeCutCallBack", ZERO), (2, "takeMixCallBack", speed),
                                     (3, "takeWipeCallBack", speed + i32(1)), (4, "takeWipeCallBack", speed + i32(2)),
                                     (6, "takeWipeCallBack", speed + i32(4))):
            with self.subTest(trans=trans):
                item = i32(cid) + i32(trans) + ptcpeer.pack("wstring", "") + b"\x00" + ptcpeer.pack("wstring", "") * 2
                self.send(main, NEXT, "setTransType", item)
                self.send(main, NEXT, "take", i32(cid))
                f = self.expect(main, NEXT_CB, name)
                self.assertEqual(f.payload[:len(payload)], payload)
                # The board reports the end of the take: every notify client hears it.
                self.command("takefinish", "^finished$")
                f = self.expect(main, NEXT_NOTIFY, "takeStopNotify", object_id=9)
                self.assertEqual(f.payload[:4], ZERO)

    def test_control_signal_is_relayed_as_an_int(self):
        main = self.panel(1)
        cid = main.register(NEXT)
        main.register_notify(NEXT, cid)
        self.send(main, NEXT, "controlSignal", b"\x03")
        f = self.expect(main, NEXT_NOTIFY, "controlSignalNotify", object_id=9)
        self.assertEqual(f.payload[:1], b"\x03")


class StatusWire(WireCase):
    def registered(self):
        main = self.panel(1)
        # The client id comes back first, on callback method 1.
        cid = main.register(STATUS)
        self.assertEqual(CAT[STATUS_CB]["methods"]["getClientID"]["id"], 1)
        self.assertEqual(CAT[STATUS]["methods"]["registerCallbackFunc"]["id"], 81)
        return main, cid

    def test_transition_kind_both_ways(self):
        form = ptcpeer.load_python_file(__import__("os").environ["PTC_CATALOGUE"]).FORMS
        packed = ptcpeer.pack_items(form["CurrentStatusDefine::_tagTransitionParam/wire"],
                                    {"clientID": 5, "transitionKind": 2})
        self.assertEqual(packed, b"\xd2\x00\x00\x00\x05\x02")
        main, cid = self.registered()
        self.send(main, STATUS, "setTransitionKind", i32(cid) + b"\x02")
        self.send(main, STATUS, "getTransition", i32(cid))
        f = self.expect(main, STATUS_CB, "getTransitionCallBack")
        self.assertEqual(f.payload[:6], i32(cid) + b"\x02")

    def test_chromakey_box_is_bit_exact(self):
        main, cid = self.registered()
        box = (0.25, 0.5, 0.75, 1.0)
        request = i32(cid) + b"".join(f32(v) for v in box)
        self.assertEqual(request[5:], bytes.fromhex("ca3e800000ca3f000000ca3f400000ca3f800000"))
        self.send(main, STATUS, "setChromakeyBoxPosition", request)
        self.send(main, STATUS, "getChromakeyBoxPosition", i32(cid))
        f = self.expect(main, STATUS_CB, "getChromakeyBoxPositionCallBack")
        # The status record keeps the corners as whole numbers (cut toward zero): 0, 0, 0, 1.
        want = i32(cid) + bytes.fromhex("ca00000000ca00000000ca00000000ca3f800000")
        self.assertEqual(f.payload[:len(want)], want)
        self.assertEqual(values(f.payload[:len(want)])[1:], [0.0, 0.0, 0.0, 1.0])
        self.send(main, STATUS, "setChromakeyBoxPosition", i32(cid) + b"".join(f32(v) for v in (10.9, 20.0, 300.5, 400.0)))
        self.send(main, STATUS, "getChromakeyBoxPosition", i32(cid))
        f = self.expect(main, STATUS_CB, "getChromakeyBoxPositionCallBack")
        self.assertEqual(values(f.payload[:len(want)])[1:], [10.0, 20.0, 300.0, 400.0])

    def camera_information(self, main, cid):
        self.send(main, STATUS, "getCameraInformation", i32(cid))
        f = self.expect(main, STATUS_CB, "getCameraInformationCallBack")
        self.assertEqual(f.payload[:3], b"\xda\x00\x30")
        raw, client, count, size = values(f.payload[:3 + 48 + 15])
        self.assertEqual(f.payload[3 + 48:3 + 48 + 15], i32(cid) + i32(6) + i32(48))
        return [struct.unpack_from("<ii", raw, 8 * n) for n in range(6)], (client, count, size)

    def test_camera_information_six_pairs_and_a_short_count_changes_nothing(self):
        main, cid = self.registered()
        unassigned = struct.pack("<12i", *([-1] * 12))
        self.send(main, STATUS, "setCameraInformation", ptcpeer.pack_raw(unassigned) + i32(cid) + i32(6) + i32(48))
        pairs, rest = self.camera_information(main, cid)
        self.assertEqual(pairs, [(-1, -1)] * 6)
        self.assertEqual(rest, (cid, 6, 48))
        # Raw first, then client id, count and size; a count of 5 is refused whole.
        five = struct.pack("<10i", *([3, 7] * 5))
        self.send(main, STATUS, "setCameraInformation",
                  ptcpeer.pack_raw(five) + i32(cid) + i32(5) + i32(len(five)))
        self.assertEqual(self.camera_information(main, cid)[0], [(-1, -1)] * 6)
        six = struct.pack("<12i", *[v for n in range(6) for v in (n + 1, 10 + n)])
        self.send(main, STATUS, "setCameraInformation", ptcpeer.pack_raw(six) + i32(cid) + i32(6) + i32(48))
        self.assertEqual(self.camera_information(main, cid)[0], [(n + 1, 10 + n) for n in range(6)])

    def test_effect_ground_is_callback_41_with_a_one_byte_int(self):
        main, cid = self.registered()
        self.assertEqual(CAT[STATUS_CB]["methods"]["getEffectGroundSelected"]["id"], 41)
        for ground in (0, 1, 2):
            with self.subTest(ground=ground):
                self.send(main, STATUS, "setEffectGroundSelected", i32(cid) + bytes([ground]))
                self.send(main, STATUS, "getEffectGroundSelected", i32(cid))
                f = self.expect(main, STATUS_CB, "getEffectGroundSelected")
                self.assertEqual(f.payload[:6], i32(cid) + bytes([ground]))

    def test_monitor_type_texts(self):
        main, cid = self.registered()
        mixer = main.register(MIXER)
        for stored, text in ((2, b"PFL"), (7, b"PGM"), (1, b"MIX")):
            with self.subTest(stored=stored):
                self.send(main, MIXER, "setMoniterObject", msgpack.packb(stored) + i32(mixer))
                self.send(main, STATUS, "getMonType", i32(cid))
                f = main.next()
                while f.method != CAT[STATUS_CB]["methods"]["getMonTypeCallBack"]["id"] or f.object_id != 7:
                    f = main.next()  # the mixer's own notices come first
                client, mon = values(f.payload)[:2]
                self.assertEqual((client, mon.rstrip(b"\x00")), (cid, text))

    def test_power_off_and_an_unknown_client_send_nothing(self):
        main, cid = self.registered()
        self.send(main, STATUS, "powerOFF", i32(cid))
        self.send(main, STATUS, "getTransition", i32(cid + 40))
        self.send(main, STATUS, "getSceneTop", i32(cid))
        # The first frame the panel gets is the reply to the registered read.
        self.expect(main, STATUS_CB, "getSceneTopCallBack")


class InputControllerWire(WireCase):
    def test_input_list_is_empty(self):
        main = self.panel(1)
        cid = main.register(INPUT)
        self.assertEqual(CAT[INPUT]["methods"]["registerCallBack"]["id"], 6)
        self.send(main, INPUT, "getInputList", i32(cid))
        f = self.expect(main, INPUT_CB, "getInputListCallback")
        self.assertEqual(f.payload[:16], i32(cid) + i32(0) + b"\xa0" + i32(0))
        self.assertEqual(values(f.payload[:16]), [cid, 0, b"", 0])

    def bound(self):
        self.host.seen.clear()
        self.command("bound", "^end$")
        slots = [line.split(" ", 2) for line in self.host.seen if line.startswith("B ")]
        return {int(slot): ident for _, slot, ident in slots if ident}

    def test_a_camera_moves_from_slot_1_to_4_and_bad_slots_are_dropped(self):
        main = self.panel(1)
        cid = main.register(INPUT)
        uuid = ptcpeer.pack("wstring", "cam-A")
        other = ptcpeer.pack("wstring", "cam-B")
        steps = [
            (uuid, 1, {1: "cam-A"}),
            (other, 2, {1: "cam-A", 2: "cam-B"}),
            (uuid, 4, {2: "cam-B", 4: "cam-A"}),  # moved: slot 1 is free again
            (uuid, 7, {2: "cam-B", 4: "cam-A"}),  # outside 0 to 6: nothing changes
            (uuid, -1, {2: "cam-B", 4: "cam-A"}),
        ]
        for ident, slot, expected in steps:
            with self.subTest(slot=slot):
                self.send(main, INPUT, "bindCameraInput", i32(cid) + ident + i32(slot))
                # The answered list request orders the binding before the reading.
                self.send(main, INPUT, "getInputList", i32(cid))
                self.expect(main, INPUT_CB, "getInputListCallback")
                self.assertEqual(self.bound(), expected)


if __name__ == "__main__":
    unittest.main()
