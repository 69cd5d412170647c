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


if __name__ == "__main__":
    unittest.main()
