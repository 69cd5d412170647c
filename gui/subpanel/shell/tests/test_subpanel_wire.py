"""VX2SubPanel on the wire, read and written independently (struct and msgpack): Python listeners at the
back-end's, the media service's and the input-method server's identities, a Python client of the sub
panel's endpoint, and the X server asked with xwininfo and ffmpeg. Run by subpanel_wire_tests, which
starts the private X server and gives this process its DISPLAY."""

import os
import queue
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

import ptcpeer
from ucsfixture import free_block

PROGRAM = os.environ["VX2SUBPANEL"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
GUARD = 30
SUB_MODULE = 3  # the sub panel's receiver


def method(iface, name):
    return IFACES[iface]["methods"][name]["id"]


def method_name(iface, mid):
    for name, m in IFACES[iface]["methods"].items():
        if m["id"] == mid:
            return name
    return "?%d" % mid


def default(word):
    if word in ("wstring",):
        return ""
    if word in ("raw",) or word.startswith("image:"):
        return b""
    if word.startswith(("array:", "list:")):
        return []
    if word == "bool":
        return False
    if word in ("float", "double"):
        return 0.0
    return 0


def payload(iface, name, **values):
    """The call's items, each its default unless given (by item name without the argument prefix)."""
    out = b""
    for item, word in IFACES[iface]["methods"][name]["items"]:
        short = item.split(".")[-1]
        value = values.get(short, values.get(item, default(word)))
        out += ptcpeer.pack(word, value, CAT.FORMS)
    # A call without arguments still carries a payload (an empty one is dropped by the receiver).
    return out or ptcpeer.NO_ARGUMENTS


def text(value):
    return value.rstrip(b"\0").decode() if isinstance(value, bytes) else value


class Listener:
    """A process identity played by Python: accepts every connection and keeps every frame."""

    def __init__(self, port):
        self.sock = ptcpeer.listen(port)
        self.frames = []
        self.cond = threading.Condition()
        self.connected = 0
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with self.cond:
                self.connected += 1
                self.cond.notify_all()
            threading.Thread(target=self._read, args=(conn,), daemon=True).start()

    def _read(self, conn):
        data = bytearray()
        while True:
            try:
                chunk = conn.recv(1 << 16)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            with self.cond:
                while len(data) >= ptcpeer.FRAME_SIZE:
                    self.frames.append(ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE])))
                    del data[:ptcpeer.FRAME_SIZE]
                self.cond.notify_all()
            try:
                conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
            except OSError:
                pass

    def wait(self, predicate, what):
        with self.cond:
            if not self.cond.wait_for(lambda: predicate(self.frames), GUARD):
                raise AssertionError("no %s; frames %s" % (what, [(f.object_id, f.method) for f in self.frames]))
            return list(self.frames)

    def calls(self, iface):
        oid = IFACES[iface]["id"]
        with self.cond:
            return [(method_name(iface, f.method), [v for _, _, v in f.items()]) for f in self.frames if f.object_id == oid]

    def wait_call(self, iface, name, count=1):
        oid, mid = IFACES[iface]["id"], method(iface, name)
        self.wait(lambda fs: sum(1 for f in fs if f.object_id == oid and f.method == mid) >= count,
                  "%s.%s" % (iface, name))
        return [v for n, v in self.calls(iface) if n == name]

    def close(self):
        self.sock.close()


class SubPanel:
    """The program; its log lines (on standard output) are read as they come."""

    def __init__(self, base, args=("-down",)):
        self.root = tempfile.TemporaryDirectory()
        # No session bus and no GL integration: the panel draws widgets only, and the leak checker of
        # the sanitizer build then sees only the panel's own memory.
        env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root.name, J4SYS_NO_FALLBACK="1",
                   SUBPANEL_HOST_LOG="1", LC_ALL="C", LANG="C", XDG_RUNTIME_DIR=self.root.name,
                   DBUS_SESSION_BUS_ADDRESS="disabled:", QT_XCB_GL_INTEGRATION="none")
        self.proc = subprocess.Popen([PROGRAM] + list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, env=env)
        self.lines = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def count(self, fragment):
        with self.cond:
            return sum(1 for line in self.lines if fragment in line)

    def wait_line(self, fragment, count=1):
        with self.cond:
            if not self.cond.wait_for(lambda: self.count(fragment) >= count, GUARD):
                raise AssertionError("no line %r; seen %s" % (fragment, self.lines[-40:]))

    def wait_exit(self, timeout=GUARD):
        status = self.proc.wait(timeout)
        self.proc.stdout.close()
        return status

    def tail(self, n=40):
        with self.cond:
            return "\n".join(self.lines[-n:])

    def cleanup(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.root.cleanup()


def window_geometry(name="SubWindow"):
    """Position and size of the mapped window of that name, as xwininfo reports it; None if none."""
    run = subprocess.run(["xwininfo", "-name", name], capture_output=True, text=True)
    if run.returncode != 0 or "IsViewable" not in run.stdout:
        return None
    fields = {}
    for line in run.stdout.splitlines():
        if ":" in line:
            key, _, value = line.strip().partition(":")
            fields[key.strip()] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]), int(fields["Width"]),
            int(fields["Height"]))


def wait_until(predicate, what):
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("no " + what)


class Client:
    """A caller of the sub panel's endpoint."""

    def __init__(self, base):
        self.sender = ptcpeer.Sender(base + 2)

    def call(self, iface, adapter, name, **values):
        self.sender.send(ptcpeer.make_frame(SUB_MODULE, adapter, method(iface, name), payload(iface, name, **values),
                                            callback=True))

    def serve(self, iface, name, **values):
        oid = IFACES[iface]["id"]
        self.sender.send(ptcpeer.make_frame(SUB_MODULE, oid, method(iface, name), payload(iface, name, **values)))

    def close(self):
        self.sender.close()


REGISTERED = {"IAPPEventFilter": "registerCallBack", "IAudioManager": "registerCallBack",
              "ICameraController": "registerCallBack", "ICurrentStatusManager": "registerCallbackFunc",
              "IMessageCenter": "registerCallBack", "INextVideoController": "registerCallBack",
              "IPowerManager": "registerCallBack", "IProjectDataManager": "registerCallBack",
              "ISystemSetupManager": "registerCallBack",
              # The audio mixer views' controllers register as the registry hands them the factory.
              "IAudioAccessController": "registerCallBack", "IAudioInputListController": "registerCallBack",
              "IAudioMixerController": "registerCallBack",
              "IAudioSetupController": "registerCallBack"}


class RunningSubPanel(unittest.TestCase):
    """One sub panel against Python peers, followed from its start to its power-off."""

    @classmethod
    def setUpClass(cls):
        cls.base = base = free_block()
        cls.backend = Listener(base)
        cls.worker = Listener(base + 8)
        cls.ime = Listener(base + 4)
        cls.panel = SubPanel(base)
        cls.adapters = {}
        for iface, name in REGISTERED.items():
            (items,) = cls.backend.wait_call(iface, name)[:1]
            cls.adapters[iface] = items
        wait_until(lambda: window_geometry(), "mapped window")
        cls.client = Client(base)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.panel.cleanup()
        for l in (cls.backend, cls.worker, cls.ime):
            l.close()

    def adapter(self, iface):
        return self.adapters[iface][0]

    def test_1_registrations_name_distinct_adapters_at_the_own_identity(self):
        ids = []
        for iface, items in self.adapters.items():
            self.assertEqual(len(items), 2, iface)
            self.assertEqual(items[1], self.base + 2, iface)
            ids.append(items[0])
        self.assertEqual(len(set(ids)), len(ids))
        self.assertEqual(min(ids), 0)

    def test_2_window_below_the_main_screen_and_nothing_towards_the_input_method_server(self):
        self.assertEqual(window_geometry(), (320, 1080, 1280, 768))
        self.assertEqual(self.ime.connected, 0)
        media = {f.object_id for f in self.worker.frames}
        self.assertTrue(media, "the media player registers with the media service")
        self.assertTrue(media <= {51, 56, 62}, media)

    def test_2b_the_start_splash_covers_both_screens_with_a_logo_on_each(self):
        self.assertEqual(window_geometry("SubStartDialog"), (0, 0, 1920, 1848))
        shot = os.path.join(self.panel.root.name, "screen.png")
        import cv2

        def grab():
            try:
                subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1920x1848",
                                "-i", os.environ["DISPLAY"], "-frames:v", "1", shot], check=True, timeout=GUARD)
                return cv2.imread(shot)
            finally:
                if os.path.exists(shot):
                    os.unlink(shot)

        def logos(image):
            # The logo is light lettering: count its light pixels in each logo box.
            return [int((image[top + 10:top + 110, 720:1200].min(axis=2) > 150).sum()) for top in (480, 1404)]

        # The logo in the middle of the main panel's screen and of the sub panel's below it, once the
        # splash has drawn (a slow build maps it before it paints).
        end = time.monotonic() + GUARD
        image = grab()
        while min(logos(image)) < 2000 and time.monotonic() < end:
            time.sleep(0.2)
            image = grab()
        if os.environ.get("SUBPANEL_KEEP_SCREENSHOT"):
            cv2.imwrite(os.environ["SUBPANEL_KEEP_SCREENSHOT"], image)
        for top, light in zip((480, 1404), logos(image)):
            self.assertGreater(light, 2000, "no logo at y %d" % top)
        self.assertEqual(tuple(int(c) for c in image[1200, 100]), (0, 0, 0), "the splash is black")
        self.assertEqual(tuple(int(c) for c in image[1800, 1900]), (0, 0, 0), "the splash is black")

    # The sub panel's lines that say a remote clearInstance was taken (and ignored), counted so far.
    markers = 0

    def marker(self):
        """A call whose line shows that everything sent before it has been handled (the sub panel runs its
        calls in order): a remote clearInstance, which it takes and ignores with a line each time."""
        self.client.serve("ISubPanelController", "clearInstance")
        RunningSubPanel.markers += 1
        self.panel.wait_line("remote clearInstance accepted and ignored", RunningSubPanel.markers)

    def test_3_client_id_brings_the_audio_requests_in_order(self):
        self.client.call("IAudioManagerCallBack", self.adapter("IAudioManager"), "getClientID", clientID=5)
        calls = []

        def requests():
            calls[:] = [c for c in self.backend.calls("IAudioManager") if c[0] != "registerCallBack"]
            return len(calls) >= 8

        wait_until(requests, "eight audio requests")
        self.assertEqual(calls, [("getAudioMixerData", [5]), ("getAccessData", [5, 0]), ("getAccessData", [5, 1]),
                                 ("getAccessData", [5, 2]), ("getAccessData", [5, 3]), ("getAudioSetupData", [5]),
                                 ("getInputListData", [5]), ("getInputEmbeddedLevelData", [5])])

    def test_4_gate_opens_once_for_a_complete_set_in_any_order(self):
        a = self.adapter("IAudioManager")
        cb = "IAudioManagerCallBack"
        replies = [("getAudioSetupOscCallBack", {}), ("getAccessDataCallBack", {"faderNumber": 3}),
                   ("getInputEmbeddedLevelDataCallBack", {}), ("getAudioSetupFaderNameCallBack", {}),
                   ("getAccessDataCallBack", {"faderNumber": 0}), ("getAudioSetupInputTypeCallBack", {}),
                   ("getAccessDataCallBack", {"faderNumber": 0}), ("getAudioMixerDataCallBack", {}),
                   ("getAudioSetupInputDelayCallBack", {}), ("getAudioSetupFaderOutCallBack", {}),
                   ("getAccessDataCallBack", {"faderNumber": 2}), ("getAudioSetupMicLineCallBack", {}),
                   ("getInputListDataCallBack", {})]
        # Everything in but channel 1 of the access data (channel 0 came twice): the gate stays shut.
        for name, values in replies:
            self.client.call(cb, a, name, **values)
        # A call whose answer shows that everything before it has been handled.
        self.client.call("ICurrentStatusManagerCallBack", self.adapter("ICurrentStatusManager"), "getClientID",
                         clientID=3)
        self.backend.wait_call("ICurrentStatusManager", "getMessageBoxCanShow")
        self.assertEqual(self.panel.count("sub panel data complete"), 0)
        self.client.call(cb, a, "getAccessDataCallBack", faderNumber=1)
        self.panel.wait_line("sub panel data complete")
        # A reload of the project (load state 1) asks for everything again and opens the gate again.
        self.client.call("IProjectDataManagerCallBack", self.adapter("IProjectDataManager"), "getClientID", clientID=4)
        (notify,) = self.backend.wait_call("IProjectDataManager", "registerNotifyCallBack")
        self.assertEqual(notify[1:], [self.base + 2, 4])
        before = len(self.backend.calls("IAudioManager"))
        self.client.call("IProjectDataManagerNotify", notify[0], "loadNotify", state=1)
        wait_until(lambda: len(self.backend.calls("IAudioManager")) >= before + 8, "the requests again")
        for name, values in replies + [("getAccessDataCallBack", {"faderNumber": 1})]:
            self.client.call(cb, a, name, **values)
        self.panel.wait_line("sub panel data complete", 2)
        self.__class__.project_notify = notify[0]

    def test_5_message_centre_client_id_and_the_save_message(self):
        self.client.call("IMessageCenterCallBack", self.adapter("IMessageCenter"), "setClientID", clientID=7)
        (reg,) = self.backend.wait_call("IMessageCenter", "registerNotify")
        self.assertEqual(reg[1:], [self.base + 2, 7])
        self.client.call("IProjectDataManagerNotify", self.project_notify, "saveProjectNotify")
        (posted,) = self.backend.wait_call("IMessageCenter", "postMessage")
        self.assertEqual([text(v) for v in posted], [7, 2, -1, "", "", 54])

    def test_5b_system_setup_client_id_brings_its_notify_registration_and_the_setup_requests(self):
        self.client.call("ISystemSetupManagerCallBack", self.adapter("ISystemSetupManager"), "getClientID",
                         iClientID=9)
        (reg,) = self.backend.wait_call("ISystemSetupManager", "registerNotifyCallBack")
        self.assertEqual(reg[1:], [self.base + 2, 9])
        self.assertNotIn(reg[0], [items[0] for items in self.adapters.values()])
        self.backend.wait_call("ISystemSetupManager", "getVideoSetupSystemTimeCode")
        asked = [(n, v) for n, v in self.backend.calls("ISystemSetupManager")
                 if n not in ("registerCallBack", "registerNotifyCallBack")]
        self.assertEqual(asked, [("getDateTimeInfo", [9, 1]), ("getLanguageInfo", [9]), ("getBackLightInfo", [9]),
                                 ("getNetworkIPV4", [9, 1]), ("getNetworkIPV6", [9, 1]), ("getNetworkSNMP", [9, 1]),
                                 ("getSystemOtherInfo", [9]), ("initializeLogList", [9]), ("getUsbDeviceList", [9]),
                                 ("getVideoSetupInput", [9]), ("getVideoSetupSystemFormat", [9]),
                                 ("getVideoSetupOutput", [9]), ("getVideoSetupSystemTimeCode", [9])])

    def test_6_the_soft_keyboard_first_reaches_the_input_method_server(self):
        self.assertEqual(self.ime.connected, 0)
        self.client.serve("ISoftKeyBoardController", "show")
        frames = self.ime.wait(lambda fs: len(fs) >= 1, "registration at the input-method server")
        self.assertEqual(frames[0].object_id, 39)
        self.assertEqual(frames[0].method, method("IIME", "registerCallBack"))
        self.assertEqual([v for _, _, v in frames[0].items()][1], self.base + 2)

    def test_7_foreign_registrations_refused_and_a_remote_clear_ignored(self):
        for port in (self.base + 6, 2000):
            self.client.serve("ISubPanelController", "registerNotify", adapterID=1, port=port, clientID=3)
        self.panel.wait_line("refused: not a peer process", 2)
        self.marker()
        # Still serving: the soft keyboard's calls are taken as before.
        self.client.serve("ISoftKeyBoardController", "show")
        self.marker()

    def test_7b_the_main_panels_notify_receiver_gets_the_relayed_tab_states(self):
        main_panel = Listener(self.base + 1)
        try:
            self.client.serve("ISubPanelController", "registerNotify", adapterID=5, port=self.base + 1, clientID=2)
            for shown in (1, 0):
                self.client.serve("ISubPanelController", "sendInputTabShowNotify", isShow=shown)
            self.client.serve("ISubPanelController", "sendCamWidgetShowStatus", isShow=1)
            notify = "ISubPanelControllerNotify"
            frames = main_panel.wait(lambda fs: len([f for f in fs if f.object_id == 5]) >= 3, "three notifies")
            got = [(method_name(notify, f.method), [v for _, _, v in f.items()]) for f in frames if f.object_id == 5]
            self.assertEqual(got, [("sendInputTabShowNotify", [1]), ("sendInputTabShowNotify", [0]),
                                   ("sendCamWidgetShowStatus", [1])])
        finally:
            main_panel.close()

    def test_8_a_touch_here_asks_another_panels_list_closed(self):
        self.client.call("IAPPEventFilterCallBack", self.adapter("IAPPEventFilter"), "setClientID", clientID=6)
        (reg,) = self.backend.wait_call("IAPPEventFilter", "registerNotify")
        self.assertEqual(reg[1:], [self.base + 2, 6])
        notify = reg[0]

        def event(client, kind, locked, panel):
            self.client.call("IAPPEventFilterNotify", notify, "postAPPEventFilterNotify", iClientID=client,
                             emLockType=kind, bIsLock=locked, emRevicer=panel)

        def click():
            subprocess.run(["xdotool", "mousemove", "900", "1400", "click", "1"], check=True, timeout=GUARD)

        def marker(n):
            self.marker()

        event(1, 2, True, 1)  # the main panel has a list open
        marker(3)
        click()
        (restore,) = self.backend.wait_call("IAPPEventFilter", "postRestoreOriginal")
        self.assertEqual(restore, [6, 0, False, 2])
        event(6, 2, False, 2)  # the relay's echo of the sub panel's own event: nothing changes
        marker(4)
        click()
        self.assertEqual(len(self.backend.wait_call("IAPPEventFilter", "postRestoreOriginal", 2)), 2)
        event(1, 1, True, 1)  # and its touch lock: a touch here asks nothing
        marker(5)
        click()
        event(1, 1, False, 1)
        event(1, 2, False, 1)
        marker(6)
        click()
        marker(7)
        self.assertEqual(len(self.backend.wait_call("IAPPEventFilter", "postRestoreOriginal", 2)), 2)
        own = [c for c in self.backend.calls("IAPPEventFilter") if c[0] == "postAPPEventFilter"]
        self.assertTrue(all(values[3] == 2 for _, values in own), own)

    def test_9_power_off_closes_reports_waits_and_unregisters(self):
        self.client.call("IPowerManagerCallBack", self.adapter("IPowerManager"), "getClientID", clientID=9)
        (reg,) = self.backend.wait_call("IPowerManager", "registerNotify")
        self.assertEqual(reg[1:], [self.base + 2, 9])
        self.client.call("IPowerManagerNotify", reg[0], "powerOff")
        self.panel.wait_line(" sub signalPowerOff")
        wait_until(lambda: window_geometry() is None, "closed window")
        self.assertEqual(self.backend.wait_call("IPowerManager", "closeClient"), [[9]])
        closed = time.monotonic()
        self.backend.wait_call("IPowerManager", "unregisterNotify")
        waited = time.monotonic() - closed
        self.assertGreater(waited, 4.5)
        names = [n for n, _ in self.backend.calls("IPowerManager")]
        self.assertEqual(names[-3:], ["closeClient", "unregisterCallBack", "unregisterNotify"])
        self.assertEqual(self.panel.wait_exit(), 0, self.panel.tail())


class Placement(unittest.TestCase):
    """The placement arguments, compared exactly; the size stays 1280 x 768."""

    def test_arguments(self):
        # Each run ends through the 5-second close of the power client.
        cases = [(["-down", "-right"], (1920, 0)), (["-Down"], (0, 0)), (["down", "x"], (0, 0))]
        for args, where in cases:
            with self.subTest(args=args):
                panel = SubPanel(free_block(), args)
                try:
                    self.assertEqual(wait_until(lambda: window_geometry(), "mapped window"), where + (1280, 768))
                    panel.proc.send_signal(signal.SIGTERM)
                    self.assertEqual(panel.wait_exit(), 0, panel.tail())
                finally:
                    panel.cleanup()


class WithoutBackEnd(unittest.TestCase):
    """No back-end at the start: the window maps and the endpoint accepts while the start-up wait for the
    back-end is reported; a back-end started later is registered with. SIGTERM ends it like a
    power-off."""

    def test_late_back_end_and_termination(self):
        base = free_block()
        panel = SubPanel(base)
        try:
            wait_until(lambda: window_geometry(), "mapped window")
            probe = socket.create_connection(("127.0.0.1", base + 2), timeout=GUARD)
            probe.close()
            # The start-up wait runs beside the mapped window and is reported every 5 s.
            panel.wait_line("waiting for port %d (5 s)" % base)
            backend = Listener(base)
            try:
                panel.wait_line("port %d accepted after" % base)
                backend.wait_call("IPowerManager", "registerCallBack")
                backend.wait_call("IAudioManager", "registerCallBack")
                panel.proc.send_signal(signal.SIGTERM)
                wait_until(lambda: window_geometry() is None, "closed window")
                backend.wait_call("IPowerManager", "closeClient")
                self.assertEqual(panel.wait_exit(), 0, panel.tail())
            finally:
                backend.close()
        finally:
            panel.cleanup()


if __name__ == "__main__":
    unittest.main()
