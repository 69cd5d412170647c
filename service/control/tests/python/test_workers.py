"""The recording controller seen from a panel and from the recording and media services: a Python
panel registers with the back-end's factory at a moved identity block, the worker-service double
journals what reaches ports 1007 and 1008 as JSON lines; a worker killed and started again is
registered with again."""

import json
import os
import shutil
import subprocess
import sys
import time
import unittest

import ptcpeer
from test_host import CAT, GUARD, WORKERS, HostCase, Lines, journal_frames, journal_length, method

SERVICE = "IRecordingController"
CALLBACK = "IRecordingControllerCallBack"


class RecordingAtTheWorkers(HostCase):
    workers = (5, 7, 8)

    def setUp(self):
        super().setUp()
        sets = os.path.join(self.tmp.name, "usr", "share", "orvanta", "root")
        for name in ("DefaultData_ZJ", "DefaultData_CN"):
            shutil.copytree(os.path.join(os.environ["ORVANTA_FACTORY_STAGE"], name), os.path.join(sets, name))
        self.start_host().wait_for("^(ready|failed)$")
        self.assertIn("ready", self.host.seen)

    def wait_journal(self, want, start=0):
        """Waits (bounded) until the journal holds a frame for which want(frame) is true."""
        deadline = time.monotonic() + GUARD
        while time.monotonic() < deadline:
            got = [f for f in journal_frames(self.journal, start) if want(f)]
            if got:
                return got
            time.sleep(0.02)
        self.fail("no such frame in the worker journal: %s" % journal_frames(self.journal, start))

    def test_registration_recording_order_and_a_restarted_worker(self):
        if shutil.disk_usage(self.tmp.name).free <= 200000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        rec = CAT["IRecordingService"]
        disc = CAT["IMediaDiscovererService"]
        panel = self.panel(1)
        self.assertEqual(panel.register(SERVICE), 1)

        # The controller registers at the recording service and the discoverer, then (on the ids they
        # gave) for the recording service's notices, the system format, and the discoverer's start.
        self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["setSystemFormat"]["id"]))
        self.wait_journal(lambda f: f[:3] == (8, disc["id"], disc["methods"]["initializeDiscoverer"]["id"]))
        calls = [(f[1], f[2]) for f in journal_frames(self.journal)]
        self.assertEqual(calls.count((rec["id"], rec["methods"]["registerCallBack"]["id"])), 1)
        notify = [f for f in journal_frames(self.journal) if f[1:3] == (rec["id"], rec["methods"]["registerNotify"]["id"])]
        self.assertEqual(notify[0][3][2], 1)  # the client id the double handed out

        # A second panel does not register the controller again.
        other = self.panel(2)
        self.assertEqual(other.register(SERVICE), 2)

        # setFileName, then rec: the configuration reaches the service before the start.
        panel.call(CAT[SERVICE]["id"], method(SERVICE, "setFileName"),
                   ptcpeer.pack("int32", 1) + ptcpeer.pack("wstring", "CLIP"))
        f = panel.next()
        panel.assert_frame(f, 7, CAT[CALLBACK]["methods"]["setFileNameCallBack"]["id"])
        self.assertEqual([v for _, _, v in f.items()], [1, b"CLIP\0", b"\0"])
        panel.call(CAT[SERVICE]["id"], method(SERVICE, "rec"), ptcpeer.pack("int32", 1))
        self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["startRecording"]["id"]))
        order = [f[2] for f in journal_frames(self.journal) if f[0] == 7 and f[2] in (
            rec["methods"]["configRecordingData"]["id"], rec["methods"]["startRecording"]["id"])]
        self.assertEqual(order, [rec["methods"]["configRecordingData"]["id"], rec["methods"]["startRecording"]["id"]])
        config = next(f for f in journal_frames(self.journal) if f[2] == rec["methods"]["configRecordingData"]["id"])
        self.assertEqual(config[3][5], b"CLIP\0".hex())  # the clip name (the journal keeps raws as hex)
        self.assertEqual(config[3][8:10], [-1, 1])  # the constant, then the service client id

        # The recording service is killed and started again: the next panel request finds the new
        # connection and the controller registers once more.
        self.procs[0].terminate()
        self.procs[0].wait(GUARD)
        self.procs[0].stdout.close()
        self.procs.pop(0)
        mark = journal_length(self.journal)
        self.start_workers((5, 7, 8))
        deadline = time.monotonic() + GUARD
        registered = []
        while time.monotonic() < deadline and not registered:
            panel.call(CAT[SERVICE]["id"], method(SERVICE, "getRemainTimes"), ptcpeer.pack("int32", 1))
            time.sleep(0.05)
            registered = [f for f in journal_frames(self.journal, mark)
                          if f[:3] == (7, rec["id"], rec["methods"]["registerCallBack"]["id"])]
        self.assertEqual(len(registered), 1)
        self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["registerNotify"]["id"]), mark)

    def test_system_setup_asks_the_recording_service_for_its_version(self):
        # The system-setup service's own recording client: registered at the service on a panel's
        # registration, then getVersion with the id it was given and -1 as the requesting panel.
        panel = self.panel(1)
        self.assertEqual(panel.register("ISystemSetupManager"), 1)
        rec = CAT["IRecordingService"]
        got = self.wait_journal(lambda f: f[:3] == (7, rec["id"], rec["methods"]["getVersion"]["id"]))
        self.assertEqual(got[0][3][1], -1)

    def test_streaming_order_and_a_refused_destination(self):
        service = "IStreamingController"
        notify = CAT["IStreamingControllerNotify"]
        callback = CAT["IStreamingControllerCallBack"]
        svc = CAT["IStreamingService"]
        panel = self.panel(1)
        self.assertEqual(panel.register(service), 1)
        panel.register_notify(service, 1)
        self.wait_journal(lambda f: f[:3] == (5, svc["id"], svc["methods"]["setSystemFormat"]["id"]))

        # A VOD preparation names the file at the service before it configures the encoder.
        closed = ptcpeer.free_port()
        info = (ptcpeer.pack("int32", 1) + ptcpeer.pack("int", 1) + ptcpeer.pack("int32", 9999) +
                ptcpeer.pack("wstring", "rtmp://127.0.0.1:%d/live" % closed) + ptcpeer.pack("wstring", "SECRETKEY") +
                ptcpeer.pack("int", 0) + ptcpeer.pack("wstring", "VOD") + ptcpeer.pack("int", 0) +
                ptcpeer.pack("int", 0))
        panel.call(CAT[service]["id"], method(service, "setStreamingInfo"), info)
        f = panel.next()
        panel.assert_frame(f, 7, callback["methods"]["setStreamingInfoCallBack"]["id"])
        self.wait_journal(lambda f: f[:3] == (5, svc["id"], svc["methods"]["configFlash"]["id"]))
        order = [f[2] for f in journal_frames(self.journal) if f[0] == 5 and f[2] in (
            svc["methods"]["setFileName"]["id"], svc["methods"]["configFlash"]["id"])]
        self.assertEqual(order, [svc["methods"]["setFileName"]["id"], svc["methods"]["configFlash"]["id"]])

        # Nothing listens at the destination: the panels hear why and that the start was refused,
        # and the service is given no URL.
        panel.call(CAT[service]["id"], method(service, "startStreaming"), ptcpeer.pack("int32", 1))
        f = panel.next()
        panel.assert_frame(f, 9, notify["methods"]["networkStatusNotify"]["id"])
        f = panel.next()
        panel.assert_frame(f, 9, notify["methods"]["startStreamingNotify"]["id"])
        self.assertEqual(f.items()[0][2], 0x20000002)
        self.assertFalse([f for f in journal_frames(self.journal)
                          if f[1:3] == (svc["id"], svc["methods"]["configStreamingURL"]["id"])])


class ScriptedRecordingService(HostCase):
    """The double answers startRecording with the service's end-of-recording notice (code 8)."""

    workers = ()

    def setUp(self):
        super().setUp()
        rec = CAT["IRecordingService"]
        notify = CAT["IRecordingServiceNotify"]
        script = os.path.join(self.tmp.name, "script.json")
        with open(script, "w") as f:
            json.dump({"rules": [{"on": {"object": rec["id"], "method": rec["methods"]["startRecording"]["id"]},
                                  "send": [{"to": "notify", "method": notify["methods"]["recStopNotify"]["id"],
                                            "items": [["int", 8]]}]}]}, f)
        p = subprocess.Popen([sys.executable, WORKERS, "5", "7", "8", "--journal", self.journal, "--script", script],
                             stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(p)
        lines = Lines(p)
        for o in (5, 7, 8):
            lines.wait_for("ready %d" % ptcpeer.identity(o))
        sets = os.path.join(self.tmp.name, "usr", "share", "orvanta", "root")
        for name in ("DefaultData_ZJ", "DefaultData_CN"):
            shutil.copytree(os.path.join(os.environ["ORVANTA_FACTORY_STAGE"], name), os.path.join(sets, name))
        self.start_host().wait_for("^(ready|failed)$")
        self.assertIn("ready", self.host.seen)

    def test_stop_code_8_gives_each_panel_the_notice_then_its_new_name(self):
        if shutil.disk_usage(self.tmp.name).free <= 200000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        notify = CAT["IRecordingControllerNotify"]
        panels = [self.panel(1), self.panel(2)]
        for n, p in enumerate(panels, 1):
            self.assertEqual(p.register(SERVICE), n)
            p.register_notify(SERVICE, n)
            p.barrier()
        # The controller is registered for the service's notices before the recording starts.
        rec = CAT["IRecordingService"]
        deadline = time.monotonic() + GUARD
        while time.monotonic() < deadline and not [
                f for f in journal_frames(self.journal) if f[:3] == (7, rec["id"], rec["methods"]["registerNotify"]["id"])]:
            time.sleep(0.02)
        panels[0].call(CAT[SERVICE]["id"], method(SERVICE, "setFileName"),
                       ptcpeer.pack("int32", 1) + ptcpeer.pack("wstring", "CLIP"))
        panels[0].next()
        panels[0].call(CAT[SERVICE]["id"], method(SERVICE, "rec"), ptcpeer.pack("int32", 1))
        # The recording panel first gets the name of the clip being recorded.
        f = panels[0].next()
        panels[0].assert_frame(f, 7, CAT[CALLBACK]["methods"]["setFileNameCallBack"]["id"])
        self.assertEqual([v for _, _, v in f.items()], [1, b"CLIP\0", b"\0"])
        for n, p in enumerate(panels, 1):
            f = p.next()
            p.assert_frame(f, 9, notify["methods"]["recStopNotify"]["id"])
            self.assertEqual(f.payload[:1], b"\x08")
            f = p.next()
            p.assert_frame(f, 7, CAT[CALLBACK]["methods"]["setFileNameCallBack"]["id"])
            self.assertEqual([v for _, _, v in f.items()], [n, b"CLIP\0", b"_01\0"])


if __name__ == "__main__":
    unittest.main()
