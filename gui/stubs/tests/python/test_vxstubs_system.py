"""The GUI stubs against the real back-end (UnitControlService on the emulated card, factory data):
the probe, started before the back-end, registers its system clients once port 1000 opens; each client
id arrives on the GUI thread and the notify registration goes out from inside that reply; a Python
panel's message and lock reach the probe's notify objects with the values sent."""

import os
import unittest

import ptcpeer
import ucsfixture
from test_vxstubs_wire import CAT, Probe, method


def pack_items(interface, name, values):
    items = CAT[interface]["methods"][name]["items"]
    return b"".join(ptcpeer.pack(word, values[item]) for item, word in items)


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


if __name__ == "__main__":
    unittest.main()
