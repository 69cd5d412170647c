"""The next-video service seen from a panel: Python panels on the frame peer register with the back-end's
factory at a moved identity block, take, and decode the replies and notices with msgpack; the board is
the device-controller fakes, whose journal the host prints."""

import os
import shutil
import struct
import time
import unittest

import msgpack

import ptcpeer
from test_host import CAT, HostCase, method

SERVICE = "INextVideoController"
CALLBACK = "INextVideoControllerCallBack"
NOTIFY = "INextVideoControllerNotify"
BLACK = ["switch.selectBGXpt 6 1 0", "switch.selectBGXpt 6 0 0", "switch.setNextTransition 100000",
         "switch.needWaitOnceVsync", "switch.autoTransitionStart 0 0", "switch.needWaitOnceVsync",
         "switch.needWaitOnceVsync"]


class NextVideoPanels(HostCase):
    workers = ()  # the factory opens its endpoint once the (short) worker wait is over

    def setUp(self):
        super().setUp()
        sets = os.path.join(self.tmp.name, "usr", "share", "orvanta", "root")
        for name in ("DefaultData_ZJ", "DefaultData_CN"):
            shutil.copytree(os.path.join(os.environ["ORVANTA_FACTORY_STAGE"], name), os.path.join(sets, name))
        self.start_host(wait_ms=100).wait_for("^(ready|failed)$")
        self.assertIn("ready", self.host.seen)

    def command(self, text, until):
        self.host.proc.stdin.write(text + "\n")
        self.host.proc.stdin.flush()
        return self.host.wait_for(until)

    def board_journal(self):
        self.host.seen.clear()
        self.command("journal", "^end$")
        return [line[2:] for line in self.host.seen if line.startswith("J ")]

    def journal_once(self, ready):
        """The journal once ready(journal) holds, or as it is after 30 s: a slow machine journals a call
        a little after the reply that precedes it."""
        end = time.monotonic() + 30
        board = self.board_journal()
        while not ready(board) and time.monotonic() < end:
            time.sleep(0.05)
            board = self.board_journal()
        return board

    def settled_journal(self, registrations=1):
        """The journal once the take-stop lines of the registrations made are in: a panel has its client
        id before the back-end registers with the switcher."""
        return self.journal_once(lambda b: b.count("switch.registerTakeStopNotify set") >= registrations)

    def board_since(self, seen, count):
        """The journal's lines after the first seen ones, once there are count of them."""
        return self.journal_once(lambda b: len(b) - seen >= count)[seen:]

    def test_register_take_finish_and_a_later_panel(self):
        main = self.panel(1)
        self.assertEqual(main.register(SERVICE), 1)
        main.register_notify(SERVICE, 1)
        self.assertEqual(self.settled_journal(), BLACK + ["switch.registerTakeStopNotify set"])

        # The take: the board gets the mix of 90 frames, the panel the duration in sixtieths of a second.
        main.call(CAT[SERVICE]["id"], method(SERVICE, "take"), ptcpeer.pack("int32", 1))
        f = main.next()
        main.assert_frame(f, 7, CAT[CALLBACK]["methods"]["takeMixCallBack"]["id"])
        self.assertEqual(f.payload[:1], b"\xca")
        self.assertEqual(_values(f.payload), [90.0])
        self.assertEqual(struct.unpack(">f", f.payload[1:5])[0], 90.0)
        board = self.board_journal()
        self.assertIn("switch.autoTransitionStart 0 90", board)
        self.assertEqual(board[-1], "switch.takeFinish")

        # The board finishes: every notify client hears takeStopNotify (no arguments: 4 zero bytes).
        self.command("takefinish", "^finished$")
        f = main.next()
        main.assert_frame(f, 9, CAT[NOTIFY]["methods"]["takeStopNotify"]["id"])
        self.assertEqual(f.payload, b"\x00\x00\x00\x00")

        # A second panel registers later: its id is 2, and the programme is not blacked again.
        sub = self.panel(2)
        self.assertEqual(sub.register(SERVICE), 2)
        self.assertEqual(self.board_journal().count("switch.selectBGXpt 6 1 0"), 1)

        # A cut replies takeCutCallBack with no arguments.
        sub.call(CAT[SERVICE]["id"], method(SERVICE, "cut"), ptcpeer.pack("int32", 2))
        f = sub.next()
        sub.assert_frame(f, 7, CAT[CALLBACK]["methods"]["takeCutCallBack"]["id"])
        self.assertEqual(f.payload, b"\x00\x00\x00\x00")

    def test_an_unregistered_client_gets_nothing(self):
        main = self.panel(1)
        self.assertEqual(main.register(SERVICE), 1)
        main.call(CAT[SERVICE]["id"], method(SERVICE, "take"), ptcpeer.pack("int32", 5))
        # The next answer the panel gets is that of a later registration, not a take reply.
        self.assertEqual(main.register(SERVICE, adapter=8), 2)
        self.assertNotIn("switch.takeFinish", self.board_journal())

    def test_select_input_and_the_clean_mask_on_the_wire(self):
        main = self.panel(1)
        self.assertEqual(main.register(SERVICE), 1)
        main.register_notify(SERVICE, 1)
        seen = len(self.settled_journal())  # the host's journal keeps every line

        # tagInputID: client id, foreground number, input; input 1003 is port 2.
        main.call(CAT[SERVICE]["id"], method(SERVICE, "selectInput"),
                  ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", 0) + ptcpeer.pack("int32", 1003))
        f = main.next()
        main.assert_frame(f, 7, CAT[CALLBACK]["methods"]["setNextSceneCallBack"]["id"])
        raw, length = _values(f.payload)
        self.assertEqual((len(raw), length), (828, 828))
        self.assertEqual(struct.unpack_from("<ii", raw, 0), (0, 2))  # a video input on port 2
        f = main.next()
        main.assert_frame(f, 7, CAT[CALLBACK]["methods"]["setNextThumbnailScene"]["id"])
        self.assertEqual(_values(f.payload)[0], raw)
        # The GPI output follows the callbacks.
        board = self.board_since(seen, 2)
        self.assertEqual(board, ["switch.selectBGXpt 2 1 0", "utility.setGPIOData 0"])

        main.call(CAT[SERVICE]["id"], method(SERVICE, "setAuxClean"), ptcpeer.pack("int32", 1))
        f = main.next()
        main.assert_frame(f, 7, CAT[CALLBACK]["methods"]["disableComponentsInCleanCallBack"]["id"])
        # The factory system setup has every title and logo layer off: all four wire bits (C3).
        self.assertEqual(_values(f.payload), [0x33])


def _values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


if __name__ == "__main__":
    unittest.main()
