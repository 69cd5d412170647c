"""The sub panel window on the wire, read independently (struct and msgpack through ptcpeer): Python
listeners at the back-end's, the main panel's, the titler's, the input-method server's and the media
service's identities, a Python caller of the sub panel's endpoint, the X server asked with xwininfo,
driven with xdotool and looked at with ffmpeg and OpenCV. Run by subpanel_window_wire_tests, which starts
the private X server and gives this process its DISPLAY."""

import json
import os
import re
import subprocess
import tempfile
import time
import unittest

import test_subpanel_wire as w
from ucsfixture import free_block

GUARD = w.GUARD


def grab():
    """The whole screen as OpenCV reads it (BGR)."""
    import cv2
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "screen.png")
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                        os.environ["DISPLAY"], "-frames:v", "1", shot], check=True, timeout=GUARD)
        image = cv2.imread(shot)
    if os.environ.get("SUBPANEL_KEEP_SCREENSHOT"):
        cv2.imwrite(os.environ["SUBPANEL_KEEP_SCREENSHOT"], image)
    return image


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=GUARD, capture_output=True,
                          text=True).stdout


# Screen points of the window at (320, 1080): tab buttons in the top row, the page area below.
RECORDING_TAB = (320 + 808 + 73, 1080 + 34)
STREAMING_TAB = (320 + 958 + 73, 1080 + 34)
FILE_MANAGER_TAB = (320 + 1108 + 40, 1080 + 34)
AUDIO_MIXER_TAB = (320 + 8 + 87, 1080 + 34)
# The file manager page's "Go to Titler" button (1010, 15, 244 x 38 on the page).
TITLER_BUTTON = (320 + 8 + 1010 + 122, 1080 + 58 + 15 + 19)


def map_function_keys():
    """Gives F34 and F35 keycodes of their own on the test server (the spare FK13 and FK14), so that
    xdotool types them without its short-lived remapping, which a client may read after it is undone."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "keymap.xkb")
        subprocess.run(["xkbcomp", "-xkb", os.environ["DISPLAY"], path], check=True, timeout=GUARD,
                       capture_output=True)
        with open(path) as f:
            text = f.read()
        text = re.sub(r"key <FK13> \{[^}]*\};", "key <FK13> { [ F34 ] };", text)
        text = re.sub(r"key <FK14> \{[^}]*\};", "key <FK14> { [ F35 ] };", text)
        with open(path, "w") as f:
            f.write(text)
        subprocess.run(["xkbcomp", path, os.environ["DISPLAY"]], check=True, timeout=GUARD, capture_output=True)


def click(point):
    xdotool("mousemove", point[0], point[1], "click", "1")


class RunningWindow(unittest.TestCase):
    """One sub panel against Python peers: splash, keys, HDCP refusals, the take mask, the titler and the
    soft keyboard service."""

    @classmethod
    def setUpClass(cls):
        map_function_keys()
        cls.base = base = free_block()
        cls.backend = w.Listener(base)
        cls.main_panel = w.Listener(base + 1)
        cls.titler = w.Listener(base + 3)
        cls.ime = w.Listener(base + 4)
        cls.worker = w.Listener(base + 8)
        cls.journal_dir = tempfile.TemporaryDirectory()
        cls.journal = os.path.join(cls.journal_dir.name, "keyboard.jsonl")
        os.environ["SUBPANEL_KEYBOARD_JOURNAL"] = cls.journal
        try:
            cls.panel = w.SubPanel(base)
        finally:
            del os.environ["SUBPANEL_KEYBOARD_JOURNAL"]
        cls.adapters = {}
        for iface, name in w.REGISTERED.items():
            (items,) = cls.backend.wait_call(iface, name)[:1]
            cls.adapters[iface] = items
        w.wait_until(lambda: w.window_geometry(), "mapped window")
        cls.client = w.Client(base)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.panel.cleanup()
        for listener in (cls.backend, cls.main_panel, cls.titler, cls.ime, cls.worker):
            listener.close()
        cls.journal_dir.cleanup()

    def adapter(self, iface):
        return self.adapters[iface][0]

    def marker(self):
        """A call whose line shows that everything sent to the panel before it has been handled (the panel
        runs its calls in order): a remote clearInstance, which it takes and ignores with a line each time."""
        before = self.panel.count("remote clearInstance accepted and ignored")
        self.client.serve("ISubPanelController", "clearInstance")
        self.panel.wait_line("remote clearInstance accepted and ignored", before + 1)

    def notifies(self, oid):
        with self.main_panel.cond:
            frames = [f for f in self.main_panel.frames if f.object_id == oid]
        return [(w.method_name("ISubPanelControllerNotify", f.method), [v for _, _, v in f.items()]) for f in frames]

    def journal_ops(self):
        if not os.path.exists(self.journal):
            return []
        with open(self.journal) as f:
            return [json.loads(line) for line in f if line.strip()]

    def test_1_splash_covers_both_screens_until_start_sub(self):
        self.assertEqual(w.window_geometry("SubStartDialog"), (0, 0, 1920, 1848))
        self.assertEqual(w.window_geometry(), (320, 1080, 1280, 768))
        self.client.serve("ISubPanelController", "StartSub")
        self.panel.wait_line(" close StartDialog(Splash) ")
        w.wait_until(lambda: w.window_geometry("SubStartDialog") is None, "closed splash")
        image = grab()
        # The page area's grey and the selected Audio Mixer tab in front of the black window.
        self.assertEqual(tuple(int(c) for c in image[1080 + 400, 320 + 640]), (38, 38, 38))
        self.assertEqual(tuple(int(c) for c in image[1080 + 4, 320 + 400]), (0, 0, 0))
        blue, green, red = (int(c) for c in image[AUDIO_MIXER_TAB[1] - 20, AUDIO_MIXER_TAB[0] - 60])
        self.assertGreater(blue, red + 60, "the selected tab is not drawn selected")

    def test_2_released_keys_reach_the_registered_main_panel_only(self):
        window = xdotool("search", "--name", "^SubWindow$").split()[0]
        xdotool("windowfocus", "--sync", window)
        centre = (1080 + 400, 320 + 640)
        before = int(grab()[centre].mean())
        # Nobody registered: no frame. The panel takes X's keys apart from the calls the marker waits for,
        # so the black board that F34 lays over the window, and F35 takes away, shows that it took these
        # keys before the registration (under ThreadSanitizer an F5 taken after it was notified).
        for key in ("F5", "F34"):
            xdotool("key", key)
        w.wait_until(lambda: int(grab()[centre].mean()) < before * 0.6, "the black board before the registration")
        xdotool("key", "F35")
        w.wait_until(lambda: int(grab()[centre].mean()) == before, "that black board gone")
        self.client.serve("ISubPanelController", "registerNotify", adapterID=21, port=self.base + 1, clientID=2)
        self.marker()
        for key in ("F5", "Tab", "Page_Down", "F34"):
            xdotool("key", key)
        self.main_panel.wait(lambda fs: sum(1 for f in fs if f.object_id == 21) >= 4, "four key notifies")
        self.assertEqual(self.notifies(21), [("sendQEventNotify", [7]), ("sendQEventNotify", [1]),
                                             ("sendQEventNotify", [18]), ("sendQEventNotify", [19])])
        # F34 lays the black board over the window: the page area is darker.
        darker = int(grab()[centre].mean())
        self.assertLess(darker, before * 0.6)
        xdotool("key", "F35")
        self.main_panel.wait(lambda fs: sum(1 for f in fs if f.object_id == 21) >= 5, "the F35 notify")
        self.assertEqual(self.notifies(21)[-1], ("sendQEventNotify", [20]))
        w.wait_until(lambda: int(grab()[centre].mean()) == before, "the black board gone")

    def test_3_hdcp_on_refuses_recording_and_streaming_with_their_messages(self):
        self.client.call("IMessageCenterCallBack", self.adapter("IMessageCenter"), "setClientID", clientID=7)
        self.backend.wait_call("IMessageCenter", "registerNotify")
        setup = self.adapter("ISystemSetupManager")
        self.client.call("ISystemSetupManagerCallBack", setup, "getVideoSetupSystemFormatCallBack", emHdcp=1)
        self.marker()
        self.client.serve("ISubPanelController", "tapToShowRecording")
        click(RECORDING_TAB)
        click(STREAMING_TAB)
        # The system format page also tells the operator (0049, 120) that this machine's card cannot keep
        # the stored HDCP On: not one of the refusals.
        refusals = []
        end = time.monotonic() + w.GUARD
        while len(refusals) < 3 and time.monotonic() < end:
            posted = self.backend.wait_call("IMessageCenter", "postMessage", len(refusals) + 1)
            refusals = [[w.text(v) for v in p] for p in posted if p[5] != 120]
            time.sleep(0.05)
        self.assertEqual(refusals,
                         [[7, 2, -1, "", "", 119], [7, 2, -1, "", "", 119], [7, 2, -1, "", "", 118]])
        # HDCP off: Recording is entered and the main panel is told.
        self.client.call("ISystemSetupManagerCallBack", setup, "getVideoSetupSystemFormatCallBack", emHdcp=0)
        self.marker()
        click(RECORDING_TAB)
        self.main_panel.wait(lambda fs: any(f.object_id == 21 and w.method_name("ISubPanelControllerNotify", f.method)
                                            == "enterRecordingPanel" for f in fs), "enterRecordingPanel")

    def test_4_the_newest_titler_is_shown_and_a_take_covers_the_pages(self):
        click(TITLER_BUTTON)  # not the file manager page yet (Recording is shown): nothing
        click(FILE_MANAGER_TAB)
        click(TITLER_BUTTON)  # no titler registered yet: nothing
        self.client.serve("IShowTitlerController", "registerCallBack", adapterID=31, port=self.base + 3)
        self.client.serve("IShowTitlerController", "registerCallBack", adapterID=32, port=self.base + 3)
        self.marker()
        click(TITLER_BUTTON)
        self.titler.wait(lambda fs: any(f.object_id == 32 for f in fs), "showTitler at the newest registration")
        # A take on the main panel covers the file manager page: the press does not reach it.
        self.client.serve("ISubPanelController", "takeStart")
        self.marker()
        click(TITLER_BUTTON)
        self.client.serve("ISubPanelController", "takeFinished")
        self.marker()
        click(TITLER_BUTTON)
        self.titler.wait(lambda fs: sum(1 for f in fs if f.object_id == 32) >= 2, "the second showTitler")
        self.marker()
        with self.titler.cond:
            shown = [(f.object_id, f.method) for f in self.titler.frames]
        self.assertEqual(shown, [(32, 1), (32, 1)])

    def test_5_keyboard_clients_one_at_a_time(self):
        self.client.serve("ISoftKeyBoardController", "sendKey", iType=6, iKey=65)  # hidden: dropped
        self.client.serve("ISoftKeyBoardController", "registerCallBack", adapterID=41, port=self.base + 3)
        fields = dict(iInputMode=1, wstrTitle="Name", iKeyboardMode=2, iReserved=100, wstrText="abc", iCursorPos=3,
                      iSelectionStart=1, iSelectionEnd=2, iSelectionMode=1, wstrLimitCondition="[a-z]*",
                      iMaxLength=12)
        self.client.serve("ISoftKeyBoardController", "show", **fields)
        self.main_panel.wait(lambda fs: any(f.object_id == 21 and w.method_name("ISubPanelControllerNotify", f.method)
                                            == "sendSoftKeyBoardNotify" for f in fs), "the keyboard's open notice")
        self.assertIn(("sendSoftKeyBoardNotify", [1]), self.notifies(21))
        w.wait_until(lambda: w.window_geometry("SoftKeyBoardWindow"), "the keyboard window")
        opened = [op for op in self.journal_ops() if op["op"] == "initSoftKeyBoard"]
        self.assertEqual(opened[-1]["args"], [1, "Name", 2, 100, "abc", 3, 1, 2, 1, "[a-z]*", 12])
        # Another client registers: the first one's use ends (close mode 1: closed-key record, closed).
        self.client.serve("ISoftKeyBoardController", "registerCallBack", adapterID=42, port=self.base + 1)
        frames = self.titler.wait(lambda fs: sum(1 for f in fs if f.object_id == 41) >= 2, "the first client's end")
        got = [(w.method_name("ISoftKeyBoardControllerCallBack", f.method), [v for _, _, v in f.items()])
               for f in frames if f.object_id == 41]
        self.assertEqual(got[0][0], "sendKey")
        self.assertEqual(got[0][1][0], 1100)
        self.assertEqual(got[1], ("sendSoftKeyboardState", [True]))
        self.main_panel.wait(lambda fs: ("sendSoftKeyBoardNotify", [0]) in self.notifies(21), "the closed notice")
        self.client.serve("ISoftKeyBoardController", "sendKey", iType=6, iKey=66)  # closed again: dropped
        self.marker()
        self.assertEqual([op for op in self.journal_ops() if op["op"] == "handleKeyEvent"], [])

    def test_5b_keys_and_the_input_method_servers_results_reach_the_client(self):
        """The opening resets the server at 1004 (and switches it on a pinyin pad, which then gets the
        letter); its results, sent back on the registered callback, show the composition and deliver
        the chosen character to the keyboard's client."""
        import ptcpeer
        self.client.serve("ISoftKeyBoardController", "registerCallBack", adapterID=43, port=self.base + 3)
        self.client.serve("ISoftKeyBoardController", "show", iInputMode=0, wstrTitle="Pinyin", iReserved=100,
                          iMaxLength=300)
        (reg,) = self.ime.wait_call("IIME", "registerCallBack")[:1]
        adapter = reg[0]
        language = [op["args"][0] for op in self.journal_ops() if op["op"] == "getInputLanguageInfo"][-1]
        reset = ("receiveKeyEvent", [0x01000000, 0x01000000])
        self.ime.wait(lambda fs: reset in self.ime.calls("IIME"), "the reset at the opening")
        self.client.serve("ISoftKeyBoardController", "sendKey", iType=6, iKey=0x4E, wstrText="n", iNativeKey=0x6E)
        asian = {7: 2, 8: 3, 10: 4}.get(language, 0 if language in (9,) or not 1 <= language <= 10 else None)
        if asian == 0:
            self.assertIn(("switchIM", [1]), self.ime.calls("IIME"))
            self.ime.wait(lambda fs: ("receiveKeyEvent", [0x6E, 0x4E]) in self.ime.calls("IIME"), "the letter n")
        elif asian is None:
            # A western pad: the server hears only the reset, the letter goes to the client as text.
            self.assertEqual([c for c in self.ime.calls("IIME") if c[0] == "switchIM"], [])
            self.titler.wait(lambda fs: any(f.object_id == 43 and w.method_name(
                "ISoftKeyBoardControllerCallBack", f.method) == "sendInputString" for f in fs), "the letter n")

        def raws(*texts):
            return b"".join(ptcpeer.pack_raw(t.encode() + b"\0") for t in texts)

        first, second = raws("n"), raws("\u4f60", "\u5462")
        self.client.call("IIMECallBack", adapter, "resultCallBack", wstrComposition="", firstList=first,
                         iFirstSize=len(first), iFirstCount=1, secondList=second, iSecondSize=len(second),
                         iSecondCount=2, iResult=0, iValue=1)
        self.client.call("IIMECallBack", adapter, "resultCallBack", wstrComposition="\u4f60", firstList=b"",
                         iFirstSize=0, iFirstCount=0, secondList=b"", iSecondSize=0, iSecondCount=0, iResult=1,
                         iValue=0)
        frames = self.titler.wait(
            lambda fs: any(f.object_id == 43 and w.method_name("ISoftKeyBoardControllerCallBack", f.method)
                           == "sendInputString" for f in fs), "the delivered character")
        sent = [w.text([v for _, _, v in f.items()][0]) for f in frames if f.object_id == 43 and
                w.method_name("ISoftKeyBoardControllerCallBack", f.method) == "sendInputString"]
        self.titler.wait(lambda fs: sum(1 for f in fs if f.object_id == 43 and w.method_name(
            "ISoftKeyBoardControllerCallBack", f.method) == "sendInputString") >= (1 if asian == 0 else 2),
            "the delivered character")
        frames = self.titler.wait(lambda fs: True, "frames")
        sent = [w.text([v for _, _, v in f.items()][0]) for f in frames if f.object_id == 43 and
                w.method_name("ISoftKeyBoardControllerCallBack", f.method) == "sendInputString"]
        self.assertEqual(sent, ["\u4f60"] if asian == 0 else ["n", "\u4f60"])
        # On screen: the keyboard over the sub panel screen, its dark edit box below the title bar with
        # the delivered text drawn light on it.
        x, y, width, height = w.wait_until(lambda: w.window_geometry("SoftKeyBoardWindow"), "the keyboard window")
        self.assertGreaterEqual(width, 1264)
        self.assertEqual(height, 768)
        image = grab()
        box = image[y + 90:y + 200, x + 30:x + 1250]
        self.assertLess(box.mean(), 80)
        self.assertGreater(int(box.max()), 180)
        self.client.serve("ISoftKeyBoardController", "close")
        self.titler.wait(lambda fs: any(f.object_id == 43 and w.method_name("ISoftKeyBoardControllerCallBack",
                                                                             f.method) == "sendSoftKeyboardState"
                                        for f in fs), "the keyboard's state after close")

    def test_6_camera_reports_show_and_hide_the_camera_tab(self):
        def tab_and_camera_notifies():
            return [n for n in self.notifies(21) if n[0] in ("sendCamConnectionNotify", "sendCameraTabShowNotify")]

        # A camera input (camera 2) selected before any camera reported: no tab notify.
        self.client.serve("ISubPanelController", "selectInput", iClientID=2, iInputNo=0, iPortNum=2, iConnector=4,
                          iVideoFormat=3, iInputType=0, iInputID=5)
        self.marker()
        self.assertEqual(tab_and_camera_notifies(), [])
        steps = [((2, 0), [("sendCamConnectionNotify", [0, 2, 0]), ("sendCameraTabShowNotify", [True])]),
                 ((2, 0), [("sendCamConnectionNotify", [0, 2, 0])]),
                 ((2, 1), [("sendCamConnectionNotify", [0, 2, 1]), ("sendCameraTabShowNotify", [False])]),
                 ((3, 0), [("sendCamConnectionNotify", [0, 3, 0])])]
        expected = []
        for (camera, status), sent in steps:
            self.client.serve("ISubPanelController", "sendCameraConnectionNotify", camID=camera, isDisconnected=status)
            expected += sent
            w.wait_until(lambda: len(tab_and_camera_notifies()) >= len(expected), "the notifies of %d" % camera)
        self.marker()
        got = [(name, [bool(v) if name == "sendCameraTabShowNotify" else v for v in values])
               for name, values in tab_and_camera_notifies()]
        self.assertEqual(got, expected)


if __name__ == "__main__":
    unittest.main()
