"""The back-end program on the emulated card, from factory data on a temporary root: its start-up and
shut-down lines, the end of a run by SIGTERM and by a panel's power-off, a power-button press, and a
start-up that fails. The platform daemons are the sysdaemons double (UnitControlService is its child),
the worker services the worker double, and the panels are played by the Python frame peer."""

import glob
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from xml.etree import ElementTree

import ptcpeer
from test_host import CAT, GUARD, Lines, Panel, free_block, method

BUILD = os.environ["ORVANTA_BUILD"]
UCS = os.environ["UCS_PROGRAM"]
SYSDAEMONS = os.environ["SYSDAEMONS"]
WORKERS = os.environ["PTC_WORKERS"]
CATALOGUE = os.environ["PTC_CATALOGUE"]

START_UP = [
    r"main 000: Application Version 1\.32 built on ",
    r"main 201: registerSystemSignalHandler registered",
    r"main 202: SystemManager contructed",
    r"Initialize 101: DataListManager initialize success",
    r"Initialize 101: ISystemSetup getSystemSetupInstance success",
    r"Initialize 101: IHardwareControlThread initializeConfigMemory success",
    r"Initialize 101: process communication initialize success",
    r"Initialize 101: Hardware Control Thread initialize success",
    r"Initialize 101: Audio Status listener initialize success",
    r"Initialize 101: Camera Status listener initialize success",
    r"Initialize 101: IHardwareControlThread initialize success",
    r"Initialize 101: System Utility initialize success",
    r"main 203: UCS is initialized success",
]
SHUT_DOWN = [
    "Set Camera Power Off finish",
    "SystemUtility  uninitialize finish",
    "IHardwareControlThread  cleanUp finish",
    "IAudioDeviceController  cleanUp finish",
    "ICameraDevicesController  cleanUp finish",
    "ISwitchDeviceController  cleanUp finish",
    "IUtilityDeviceController  cleanUp finish",
    "IFrameMemoryDeviceController  cleanUp finish",
    "IDataListManager  cleanUp finish",
    "log manager  cleanUp finish",
]


def make_root(root):
    """An installed system under root: the card emulation as the card library, its test data, the
    factory data sets; the user data folder left empty."""
    lib = os.path.join(root, "usr/lib64")
    data = os.path.join(root, "usr/share/orvanta/TestData")
    sets = os.path.join(root, "usr/share/orvanta/root")
    for d in (lib, data, sets, os.path.join(root, "orvanta"), os.path.join(root, "etc"),
              os.path.join(root, "var/log"), os.path.join(root, "tmp")):
        os.makedirs(d, exist_ok=True)
    sim = os.path.realpath(os.path.join(BUILD, "libAvioSim/libAvioSim.so.1"))
    os.symlink(sim, os.path.join(lib, "libJ4Avio.so.1"))
    for f in ("VideoData.yuv", "AudioData.pcm"):
        os.symlink(os.path.join(BUILD, "libAvioSim/TestData", f), os.path.join(data, f))
    for d in ("DefaultData_ZJ", "DefaultData_CN"):
        shutil.copytree(os.path.join(BUILD, "factory", d), os.path.join(sets, d), symlinks=True)
    return lib


class UcsCase(unittest.TestCase):
    """One back-end per test at its own identity block, under the sysdaemons double."""

    workers = (5, 7, 8)
    # The worker double answers only the client ids it handed out, as the real services do.
    strict = True

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "root")
        lib = make_root(self.root)
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        self.env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root, QV_PREFIX="/usr",
                        QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", UCS_HOST_LOG="1", LD_LIBRARY_PATH=lib)
        self.sysd_journal = os.path.join(self.tmp.name, "sysdaemons.jsonl")
        self.workers_journal = os.path.join(self.tmp.name, "workers.jsonl")
        self.procs = []
        self.panels = []
        self.ucs = None
        self.workers_proc = self.start_workers() if self.workers else None

    def start_workers(self, first_id=1):
        """The worker double at the case's worker identities, journalling into workers_journal."""
        p = subprocess.Popen([sys.executable, WORKERS] + [str(o) for o in self.workers] +
                             ["--catalogue", CATALOGUE, "--journal", self.workers_journal,
                              "--first-client-id", str(first_id)] + (["--strict"] if self.strict else []),
                             stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(p)
        lines = Lines(p)
        for o in self.workers:
            lines.wait_for("ready %d" % ptcpeer.identity(o))
        return p

    def start(self):
        p = subprocess.Popen([SYSDAEMONS, "--command-port", "0", "--shutdown-port", "0", "--journal",
                              self.sysd_journal, "--", UCS], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, env=self.env)
        self.procs.append(p)
        self.ucs = Lines(p)
        return self.ucs

    def journal(self):
        with open(self.sysd_journal) as f:
            return [json.loads(line) for line in f if line.strip()]

    def child(self):
        return next(e for e in self.journal() if e.get("event") == "child-started")["pid"]

    def child_exit(self):
        end = time.monotonic() + 60
        while time.monotonic() < end:
            for e in self.journal():
                if e.get("event") == "child-exit":
                    return e
            time.sleep(0.05)
        raise AssertionError("the back-end did not end; journal: %s" % self.journal())

    def panel(self, offset):
        p = Panel(offset)
        self.panels.append(p)
        return p

    def assert_in_order(self, patterns):
        at = 0
        for pat in patterns:
            line = self.ucs.wait_for(pat)
            idx = self.ucs.seen.index(line)
            self.assertGreaterEqual(idx, at, "%r came out of order" % pat)
            at = idx

    def worker_entries(self):
        if not os.path.exists(self.workers_journal):
            return []
        with open(self.workers_journal) as f:
            return [json.loads(line) for line in f if line.strip()]

    def worker_frames(self, interface, name):
        """The frames the worker double journalled at a worker interface for one of its methods."""
        service = CAT[interface]
        mid = service["methods"][name]["id"]
        return [e for e in self.worker_entries()
                if e.get("event") == "frame" and e.get("object") == service["id"] and e.get("method") == mid]

    def await_worker_frames(self, interface, name):
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            got = self.worker_frames(interface, name)
            if got:
                return got
            time.sleep(0.05)
        raise AssertionError("the worker double journalled no %s.%s" % (interface, name))

    # Per worker identity offset: its interface, its power-off request and the power manager's line
    # that notes the client id it gave.
    WORKER_REQUESTS = {5: ("IStreamingService", "powerOff", "getClientIDCallBack"),
                       7: ("IRecordingService", "powerOffRecording", "setClientID"),
                       8: ("IMediaPlayerService", "powerOffMediaPlayer", "setPlayerClientID")}

    def join_power_manager(self, panel, adapter=31, notify=33):
        pid = panel.register("IPowerManager", adapter=adapter)
        panel.register_notify("IPowerManager", pid, adapter=notify)
        panel.barrier()
        return pid

    def power_off(self, panel, pid, since=0, notify=33):
        """The panel powers off and closes; every worker acknowledges with the client id it gave, and
        the back-end ends by the acknowledgements, well inside its timer, the power-off's lines before
        the shut-down's. The worker double's journal entries from since on."""
        panel.call(71, method("IPowerManager", "powerOff"), ptcpeer.NO_ARGUMENTS)
        await_frame(panel, notify, method("IPowerManagerNotify", "powerOff"))
        panel.call(71, method("IPowerManager", "closeClient"), ptcpeer.pack("int32", pid))
        self.assert_in_order([r"\[PowerManager\] 700: tryPowerOff going OK",
                              r"\[PowerManager\] 700: forcePowerOff exitProcess done",
                              r"\[PowerManager\] 700: timeoutPowerOff canceled",
                              r"\[PowerManager\] 770: runTimeoutOff thread end"] +
                             ["unInitialize 102: " + t for t in SHUT_DOWN])
        self.assertEqual(self.child_exit()["status"], 0)
        self.assertFalse([l for l in self.ucs.seen if "timeoutPowerOff expired" in l])
        entries = self.worker_entries()[since:]
        for offset, (interface, request, gave) in self.WORKER_REQUESTS.items():
            sent = int(re.search(r"\((\d+)\) sent", self.ucs.wait_for(
                r"\[PowerManager\] 700: %s\(\d+\) sent" % request)).group(1))
            given = [int(m.group(1)) for m in (re.search(r"\[PowerManager\] 700: %s (\d+)$" % gave, l)
                                               for l in self.ucs.seen) if m]
            self.assertGreater(sent, 0)
            self.assertEqual(sent, given[-1], given)
            if offset not in self.workers:
                continue
            sid = CAT[interface]["id"]
            mid = CAT[interface]["methods"][request]["id"]
            registered = {e["client"] for e in entries
                          if e.get("event") == "registered" and e["object"] == sid}
            acked = [e["client"] for e in entries if e.get("event") == "acknowledged" and e["object"] == sid]
            self.assertEqual(acked, [sent], entries)
            self.assertIn(sent, registered)
            self.assertFalse([e for e in entries if e.get("event") == "refused" and e["object"] == sid
                              and e["method"] == mid], entries)
        return entries

    def tearDown(self):
        for p in self.panels:
            p.close()
        # The back-end first: the sysdaemons double leaves its child running when it is stopped.
        if self.ucs is not None and os.path.exists(self.sysd_journal):
            events = self.journal()
            started = [e["pid"] for e in events if e.get("event") == "child-started"]
            if started and not [e for e in events if e.get("event") == "child-exit"] and \
                    ptcpeer.signal_if_started_with_root(started[0], self.root, signal.SIGKILL):
                self.child_exit()
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
            try:
                p.wait(GUARD)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait(GUARD)
        self.tmp.cleanup()


class StartAndEnd(UcsCase):
    def test_start_up_in_order_then_sigterm_ends_with_the_power_on(self):
        self.start()
        self.assert_in_order(START_UP)
        with open(os.path.join(self.root, "var/log/j4_ope.log"), encoding="utf-8", errors="replace") as f:
            self.assertIn("UCS initialize success", f.read())
        self.assertNotIn("UCS initialize failed", "\n".join(self.ucs.seen))
        os.kill(self.child(), signal.SIGTERM)
        self.assertEqual(self.child_exit()["status"], 0)
        self.assert_in_order(["unInitialize 102: " + t for t in SHUT_DOWN])
        events = self.journal()
        # Neither the delayed nor the immediate power-off was asked for.
        self.assertFalse([e for e in events if e.get("port") == "shutdown" or "sigusr2" in json.dumps(e).lower()],
                         events)
        self.assertFalse([e for e in events if "poweroff" in json.dumps(e)], events)

    def test_a_panel_powers_off_the_files_stay_intact(self):
        self.start()
        self.ucs.wait_for(r"main 203: UCS is initialized success")
        main = self.panel(1)
        cid = main.register("IPowerManager")
        main.register_notify("IPowerManager", cid)
        main.barrier()
        main.call(71, method("IPowerManager", "powerOff"), ptcpeer.NO_ARGUMENTS)
        f = main.next()
        main.assert_frame(f, 9, method("IPowerManagerNotify", "powerOff"))
        self.assertEqual((f.length, f.payload), (4, ptcpeer.NO_ARGUMENTS))
        # The panel never closes: the timer decides, and the power-off's lines come before the
        # shut-down's.
        self.assert_in_order([r"\[PowerManager\] 700: startPowerOffTimer run",
                              r"\[PowerManager\] 700: timeoutPowerOff expired, exec FORCE OFF",
                              r"\[PowerManager\] 700: forcePowerOff exitProcess done",
                              r"\[PowerManager\] 770: runTimeoutOff thread end"] +
                             ["unInitialize 102: " + t for t in SHUT_DOWN])
        self.assertFalse([l for l in self.ucs.seen if "tryPowerOff going OK" in l])
        self.assertEqual(self.child_exit()["status"], 0)
        text = [json.dumps(e) for e in self.journal()]
        delayed = [i for i, t in enumerate(text) if "poweroff 60" in t]
        immediate = [i for i, t in enumerate(text) if "sigusr2" in t.lower() or '"shutdown"' in t]
        self.assertTrue(delayed, text)
        self.assertTrue(immediate, text)
        self.assertLess(delayed[0], immediate[-1])
        xml = glob.glob(os.path.join(self.root, "orvanta", "**", "*.xml"), recursive=True)
        self.assertTrue(xml)
        r = subprocess.run(["xmllint", "--noout"] + xml, capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        leftovers = [p for p in glob.glob(os.path.join(self.root, "orvanta", "**", "*"), recursive=True)
                     if p.endswith((".tmp", "~")) or ".tmp." in os.path.basename(p)]
        self.assertEqual(leftovers, [])

    def test_a_button_press_warns_every_notify_client(self):
        sysd = self.start()
        sysd.wait_for(r"waiting Power Button")
        main, sub = self.panel(1), self.panel(2)
        for p in (main, sub):
            cid = p.register("IPowerManager")
            p.register_notify("IPowerManager", cid)
            p.barrier()
        self.procs[-1].send_signal(signal.SIGUSR1)
        for p in (main, sub):
            p.assert_frame(p.next(), 9, method("IPowerManagerNotify", "willPowerOffNotify"))
        # Nothing else changed: the back-end still answers and is not powering off.
        main.barrier()
        self.assertNotIn("startPowerOffTimer", "\n".join(self.ucs.seen))


def served(ucs):
    line = ucs.wait_for(r"serving interfaces")
    return {int(x) for x in line.split("serving interfaces", 1)[1].split()}


def values(frame):
    return [v for _, _, v in frame.items()]


def await_frame(panel, adapter, method_id):
    """The next frame of that adapter and method; other notices before it are passed over."""
    while True:
        f = panel.next()
        if (f.object_id, f.method) == (adapter, method_id):
            return f


NV, NVC, NVN = "INextVideoController", "INextVideoControllerCallBack", "INextVideoControllerNotify"
ST, STC = "ICurrentStatusManager", "ICurrentStatusManagerCallBack"
# The live input the panel puts on air: input 1003, the card's port 2.
ON_AIR = 1003


class TakeToAirAndPowerOff(UcsCase):
    """The main panel takes an input to air and powers the unit off; the files stay intact, and a
    restart finds the selection."""

    def test_take_to_air_power_off_and_restart(self):
        self.start().wait_for(r"main 203: UCS is initialized success")
        for sid in (68, 29, 71):
            self.assertIn(sid, served(self.ucs))
        main = self.panel(1)
        ids = {}
        for name, notify in ((NV, True), (ST, False), ("IPowerManager", True)):
            ids[name] = main.register(name, adapter=7 if name == NV else 21 if name == ST else 31)
            if notify:
                main.register_notify(name, ids[name], adapter=9 if name == NV else 33)
        main.barrier()

        # Another live input to NEXT: the descriptor names its port.
        main.call(68, method(NV, "selectInput"),
                  ptcpeer.pack("int32", ids[NV]) + ptcpeer.pack("int32", 0) + ptcpeer.pack("int32", ON_AIR))
        f = await_frame(main, 7, method(NVC, "setNextSceneCallBack"))
        raw = values(f)[0]
        self.assertEqual(struct.unpack_from("<ii", raw, 0), (0, 2))

        # The take: the reply NEXT's transition calls for, then the finish once the card ran it.
        main.call(68, method(NV, "take"), ptcpeer.pack("int32", ids[NV]))
        replies = {method(NVC, n) for n in ("takeCallBack", "takeCutCallBack", "takeMixCallBack",
                                           "takeWipeCallBack")}
        while True:
            f = main.next()
            if f.object_id == 7 and f.method in replies:
                break
        f = await_frame(main, 9, method(NVN, "takeStopNotify"))
        self.assertEqual(f.payload, ptcpeer.NO_ARGUMENTS)

        # The status record of the selection, set and read back.
        main.call(29, method(ST, "setInputSelected"), ptcpeer.pack("int32", ids[ST]) + ptcpeer.pack("int32", ON_AIR))
        main.call(29, method(ST, "getInputSelected"), ptcpeer.pack("int32", ids[ST]))
        f = await_frame(main, 21, method(STC, "getInputSelectedCallBack"))
        self.assertEqual(values(f)[-1], ON_AIR)

        # Power-off from the panel: it is told, closes, and the unit goes down in order.
        main.call(71, method("IPowerManager", "powerOff"), ptcpeer.NO_ARGUMENTS)
        await_frame(main, 33, method("IPowerManagerNotify", "powerOff"))
        main.call(71, method("IPowerManager", "closeClient"), ptcpeer.pack("int32", ids["IPowerManager"]))
        self.assert_in_order([r"\[PowerManager\] 700: closeClient",
                              r"\[PowerManager\] 700: forcePowerOff exitProcess done"] +
                             ["unInitialize 102: " + t for t in SHUT_DOWN])
        self.assertEqual(self.child_exit()["status"], 0)
        text = [json.dumps(e) for e in self.journal()]
        self.assertTrue([t for t in text if "poweroff 60" in t], text)
        self.assertTrue([t for t in text if "SIGUSR2" in t], text)
        xml = glob.glob(os.path.join(self.root, "orvanta", "**", "*.xml"), recursive=True)
        r = subprocess.run(["xmllint", "--noout"] + xml, capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertEqual([p for p in glob.glob(os.path.join(self.root, "orvanta", "**", "*"), recursive=True)
                          if p.endswith((".tmp", "~")) or ".tmp." in os.path.basename(p)], [])
        for p in self.panels:
            p.close()
        self.panels.clear()

        # Restart on that root: no restore, and the selection is where it was left.
        first = self.procs.pop()
        first.terminate()
        first.wait(GUARD)
        os.remove(self.sysd_journal)
        self.start().wait_for(r"main 203: UCS is initialized success")
        self.assertFalse([l for l in self.ucs.seen if "restore" in l.lower()])
        # The sub panel reads it: the main panel's identity may still be held by its closed connections.
        main = self.panel(2)
        cid = main.register(ST, adapter=21)
        main.call(29, method(ST, "getInputSelected"), ptcpeer.pack("int32", cid))
        f = await_frame(main, 21, method(STC, "getInputSelectedCallBack"))
        self.assertEqual(values(f)[-1], ON_AIR)
        nextb = glob.glob(os.path.join(self.root, "orvanta", "**", "resources", "**", "NextB.xml"), recursive=True)
        self.assertEqual(len(nextb), 1, nextb)
        scene = ElementTree.parse(nextb[0]).getroot().find("NextSceneManager")
        self.assertEqual(scene.findtext("miISelectedInputID"), str(ON_AIR))

class PowerOffWithWorkers(UcsCase):
    """A panel powers the unit off; the strict worker double answers only the client ids it handed
    out, so every acknowledgement shows the power manager sent the id the worker gave."""

    def test_a_power_off_right_after_the_registration_waits_for_the_ids_it_needs(self):
        self.start().wait_for(r"main 203: UCS is initialized success")
        self.assertIn(43, served(self.ucs))
        main = self.panel(1)
        cid = main.register("IInputManager", adapter=41)
        main.call(43, method("IInputManager", "getInputList"), ptcpeer.pack("int32", cid))
        f = await_frame(main, 41, method("IInputManagerCallBack", "getInputListCallBack"))
        self.assertTrue(f.items())
        # The power manager registers with the three workers when the panel registers with it; each
        # worker answers over its own connection to the back-end, and the power-off may come before
        # the ids, or some of them.
        pid = self.join_power_manager(main)
        entries = self.power_off(main, pid)
        for interface, _, _ in self.WORKER_REQUESTS.values():
            reg = next(n for n, m in CAT[interface]["methods"].items() if m["kind"] == "register_callback")
            self.assertEqual(len(self.worker_frames(interface, reg)), 1, entries)

    def test_a_restarted_worker_is_registered_with_again_and_acknowledges_its_new_id(self):
        self.start().wait_for(r"main 203: UCS is initialized success")
        main = self.panel(1)
        pid = self.join_power_manager(main)
        for line in ("getClientIDCallBack", "setClientID", "setPlayerClientID"):
            self.ucs.wait_for(r"\[PowerManager\] 700: %s \d+$" % line)
        before = self.worker_entries()
        self.workers_proc.terminate()
        self.workers_proc.wait(GUARD)
        # The new process hands out ids from 5: the old ones mean nothing to it, and it refuses them.
        # The back-end has not noticed the restart: its power-off finds each connection lost, and
        # registers as soon as it is made again.
        since = len(before)
        self.workers_proc = self.start_workers(first_id=5)
        entries = self.power_off(main, pid, since)
        for service in ("streaming service", "recording service", "media service"):
            self.assert_in_order([r"\[PowerManager\] 700: the %s is not connected: "
                                  r"registering once it is back" % service,
                                  r"\[PowerManager\] 700: the %s was restarted: registering again" % service,
                                  r"\[PowerManager\] 700: tryPowerOff going OK"])
        acked = [e["client"] for e in entries if e.get("event") == "acknowledged"]
        self.assertEqual(len(acked), 3, entries)
        self.assertTrue(all(c >= 5 for c in acked), acked)


class CameraOverTheWire(UcsCase):
    def test_set_cam_prop_reaches_the_tracking_settings_of_the_tracking_camera(self):
        # A first run fills the root; input 1 is then made the auto-tracking input of camera 1.
        self.start().wait_for(r"main 203: UCS is initialized success")
        os.kill(self.child(), signal.SIGTERM)
        self.assertEqual(self.child_exit()["status"], 0)
        # The working file and its backup copy alike.
        setup = glob.glob(os.path.join(self.root, "orvanta", "**", "CurrentProject", "ProjectResource",
                                       "SystemSetupB.xml"), recursive=True)
        self.assertTrue(setup)
        for path in setup:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            text = text.replace("<emRemoteControl>-1</emRemoteControl>", "<emRemoteControl>1</emRemoteControl>", 1)
            text = text.replace("<emAutoTracking>0</emAutoTracking>", "<emAutoTracking>1</emAutoTracking>", 1)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        first = self.procs.pop()
        first.terminate()
        first.wait(GUARD)
        os.remove(self.sysd_journal)
        self.start().wait_for(r"main 203: UCS is initialized success")
        main = self.panel(1)
        cid = main.register("ICameraController")
        main.register_notify("ICameraController", cid)
        main.barrier()
        notice = method("ICameraControllerNotify", "CamAutoTrackNotify")

        def tracking_notices():
            """The engine parameters sent to every panel after a tracking setting: two blocks."""
            got = []
            while len(got) < 2:
                f = main.next()
                if f.object_id == 9 and f.method == notice:
                    got.append([v for _, _, v in f.items()])
            self.assertEqual([(v[0], v[1], len(v[2]), v[3]) for v in got],
                             [(0, 0x20010005, 16, 16), (0, 0x20020000, 32, 32)])

        main.call(24, method("ICameraController", "setCamID"), ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 1))
        tracking_notices()
        # The property with its data before its length, as the adapter reads it.
        main.call(24, method("ICameraController", "setCamProp"),
                  ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 0x02004006) + ptcpeer.pack("raw", b"") +
                  ptcpeer.pack("int32", 0))
        tracking_notices()
        # A length beyond the bytes present drops the call: the barrier's answer comes next.
        main.call(24, method("ICameraController", "setCamProp"),
                  ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 0x02004006) + ptcpeer.pack("raw", b"\x01") +
                  ptcpeer.pack("int32", 64))
        main.barrier()


class FailedStartUp(UcsCase):
    def test_an_unreadable_registry_fails_start_up_and_waits_for_sigterm(self):
        # The user data folder is a file: nothing can be read or made there.
        data = os.path.join(self.root, "orvanta")
        os.rmdir(data)
        with open(data, "w") as f:
            f.write("not a folder\n")
        self.start()
        self.assert_in_order([r"Initialize 101: IDataListManager initialize failed",
                              r"Initialize 101: UCS initialize failed"])
        time.sleep(0.5)
        self.assertNotIn("main 203", "\n".join(self.ucs.seen))
        self.assertFalse([e for e in self.journal() if e.get("event") == "child-exit"])
        os.kill(self.child(), signal.SIGTERM)
        self.assertEqual(self.child_exit()["status"], 0)


class SignalDuringTheWaitForTheWorkers(UcsCase):
    """No worker service is there: the start waits for them (60 s at most). A termination signal in that
    wait ends the run at once, with the power on, as it does later."""

    workers = ()
    # A start without the wait and a shut-down take well under a second; the wait itself is 60 s.
    BOUND = 20.0

    def test_sigterm_in_the_wait_ends_the_run_without_the_rest_of_the_wait(self):
        self.start()
        self.ucs.wait_for(r"waiting for the worker services at identities")
        signalled = time.monotonic()
        os.kill(self.child(), signal.SIGTERM)
        end = signalled + self.BOUND
        while time.monotonic() < end and not [e for e in self.journal() if e.get("event") == "child-exit"]:
            time.sleep(0.05)
        exits = [e for e in self.journal() if e.get("event") == "child-exit"]
        self.assertTrue(exits, "the back-end still ran %.0f s after the signal; its last lines:\n%s" %
                        (self.BOUND, "\n".join(self.ucs.seen[-10:])))
        self.assertEqual(exits[0]["status"], 0)
        self.assert_in_order(["unInitialize 102: " + t for t in SHUT_DOWN])
        self.assertFalse([e for e in self.journal() if "poweroff" in json.dumps(e)])


if __name__ == "__main__":
    unittest.main()
