"""The worker double as the back-end meets it: a Python back-end registers at the recording identity
and asks for power-off with client ids the double did and did not hand out; with --strict the double
refuses the ones it did not, as the real services do."""

import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import ptcpeer
from test_host import CAT, GUARD, Lines, Panel, free_block, method

WORKERS = os.environ["PTC_WORKERS"]
CATALOGUE = os.environ["PTC_CATALOGUE"]
RS, RSC = "IRecordingService", "IRecordingServiceCallBack"
ADAPTER = 7


class BackEnd(Panel):
    """The back-end's endpoint receives the double's callbacks; its requests go to the recording
    identity."""

    def __init__(self):
        super().__init__(0)
        self.sender = ptcpeer.Sender(ptcpeer.identity(7))

    def power_off(self, client_id):
        self.call(CAT[RS]["id"], method(RS, "powerOffRecording"), ptcpeer.pack("int32", client_id))

    def unregister(self, client_id):
        self.call(CAT[RS]["id"], method(RS, "unregisterCallBack"), ptcpeer.pack("int32", client_id))

    def expect(self, name):
        f = self.next()
        self.assert_frame(f, ADAPTER, method(RSC, name))
        return f


class Double(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(free_block())
        self.journal = os.path.join(self.tmp.name, "workers.jsonl")
        self.proc = None
        self.back_end = None

    def start(self, strict):
        self.proc = subprocess.Popen([sys.executable, WORKERS, "7", "--catalogue", CATALOGUE, "--journal",
                                      self.journal] + (["--strict"] if strict else []),
                                     stdout=subprocess.PIPE, text=True)
        Lines(self.proc).wait_for("ready %d" % ptcpeer.identity(7))
        self.back_end = BackEnd()
        return self.back_end

    def entries(self, event):
        with open(self.journal) as f:
            return [e for e in map(json.loads, f) if e.get("event") == event]

    def tearDown(self):
        if self.back_end:
            self.back_end.close()
        if self.proc:
            self.proc.terminate()
            self.proc.wait(GUARD)
            self.proc.stdout.close()
        self.tmp.cleanup()

    def test_strict_acknowledges_only_the_ids_it_handed_out(self):
        back_end = self.start(strict=True)
        cid = back_end.register(RS, adapter=ADAPTER)
        self.assertEqual(cid, 1)
        # Requests are handled in order: the acknowledgement that comes is the one of the given id.
        for refused in (0, cid + 5):
            back_end.power_off(refused)
        back_end.power_off(cid)
        back_end.expect("powerOffRecordingCallBack")
        # An unregistered id is refused as well; the next frame is the new registration's answer.
        back_end.unregister(cid)
        back_end.power_off(cid)
        self.assertEqual(back_end.register(RS, adapter=ADAPTER), 2)
        self.assertEqual([(e["client"], e["method"]) for e in self.entries("refused")],
                         [(0, method(RS, "powerOffRecording")), (cid + 5, method(RS, "powerOffRecording")),
                          (cid, method(RS, "powerOffRecording"))])
        self.assertEqual([e["client"] for e in self.entries("acknowledged")], [cid])
        self.assertEqual([e["client"] for e in self.entries("registered")], [1, 2])

    def test_without_strict_an_unknown_id_gets_no_answer_and_no_refusal(self):
        back_end = self.start(strict=False)
        cid = back_end.register(RS, adapter=ADAPTER)
        back_end.power_off(0)
        self.assertEqual(back_end.register(RS, adapter=ADAPTER), cid + 1)
        back_end.power_off(cid)
        back_end.expect("powerOffRecordingCallBack")
        self.assertEqual(self.entries("refused"), [])

    def test_the_panel_identities_are_served_journal_only(self):
        self.proc = subprocess.Popen([sys.executable, WORKERS, "2", "3", "--catalogue", CATALOGUE, "--journal",
                                      self.journal], stdout=subprocess.PIPE, text=True)
        lines = Lines(self.proc)
        for offset in (2, 3):
            lines.wait_for("ready %d" % ptcpeer.identity(offset))
        # A main panel registers at both as it would with a service: the frames are journaled, nothing
        # is registered and no answer comes back.
        self.back_end = Panel(1)
        service = CAT[RS]
        reg = next(m["id"] for m in service["methods"].values() if m["kind"] == "register_callback")
        for offset in (2, 3):
            sender = ptcpeer.Sender(ptcpeer.identity(offset))
            sender.send(ptcpeer.make_frame(offset, service["id"], reg,
                                           ptcpeer.pack("int32", ADAPTER) + ptcpeer.pack("int32", self.back_end.port)))
            sender.close()
        deadline = time.monotonic() + GUARD
        while len(self.entries("frame")) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(sorted(e["identity"] for e in self.entries("frame")),
                         [ptcpeer.identity(2), ptcpeer.identity(3)])
        self.assertEqual(self.entries("registered"), [])
        self.assertEqual(self.entries("sent"), [])
        self.assertTrue(self.back_end.frames.empty())

    def test_a_call_whose_caller_resets_right_after_it_is_journaled(self):
        # A process that ends right after its last call, its acknowledgements unread, ends with a reset;
        # the race with the acknowledgement is tried often, as the old order lost it most times.
        self.proc = subprocess.Popen([sys.executable, WORKERS, "2", "--catalogue", CATALOGUE, "--journal",
                                      self.journal], stdout=subprocess.PIPE, text=True)
        Lines(self.proc).wait_for("ready %d" % ptcpeer.identity(2))
        tries = 20
        for attempt in range(tries):
            caller = socket.create_connection(("127.0.0.1", ptcpeer.identity(2)))
            caller.sendall(ptcpeer.make_frame(2, CAT[RS]["id"], attempt + 1, ptcpeer.pack("int32", attempt)))
            caller.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            caller.close()
        deadline = time.monotonic() + GUARD
        while len(self.entries("disconnect")) < tries and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(len(self.entries("disconnect")), tries)
        self.assertEqual(sorted(e["method"] for e in self.entries("frame")), list(range(1, tries + 1)))


if __name__ == "__main__":
    unittest.main()
