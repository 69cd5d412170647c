"""The video setup pages end to end: an input named on the soft keyboard lands in the stored system setup
(read by xmllint), a refused character leaves the file as it was (sha256), HDCP On without a card that
can handle it is refused with 0049 and changes nothing, and a system format change confirmed by the main
panel's place ends with the power-off in the platform-daemon double's journal and the new format stored."""

import json
import os
import subprocess
import unittest

import systemrun as s
from systemrun import keyboard_shown, sha256, xpath

# The top page's Video button; the video frame's places (the frame fills the page area).
VIDEO_BUTTON = (72 + 120, 281 + 70)
PAGES = (310, 6)  # the video pages' origin in the frame
# The frame's tabs, in the video pages' coordinates (the menu column lies left of them).
TABS_AT = {"Input": (6 + 3 + 5 + 142 - PAGES[0], 6 + 48 + 9 + 24 - PAGES[1]),
           "System": (6 + 3 + 5 + 142 - PAGES[0], 6 + 48 + 67 + 24 - PAGES[1]),
           "Output": (6 + 3 + 5 + 142 - PAGES[0], 6 + 48 + 125 + 24 - PAGES[1]),
           "Time Code": (6 + 3 + 5 + 142 - PAGES[0], 6 + 48 + 183 + 24 - PAGES[1])}
FREE_RUN_RADIO = (40 + 18, 166 + 18)
FREE_RUN_FIELD = (400 + 147, 160 + 24)
# The recording tab's clock label (page coordinates).
CLOCK = (1052, 111, 110, 30)

HDMI_BUTTON = (479 + 230, 96 + 41)
AUDIO_SOURCE_BOX = (320 + 273, 366 + 25)
IN1 = (479 + 230, 10 + 41)
NAME_FIELD = (215 + 360, 296 + 24)
HDCP_BOX = (40 + 273, 188 + 25)
FORMAT_BOX = (40 + 273, 72 + 25)
# Message ids as they travel, and the close types the main panel's place answers with.
ID_0049 = 120
ID_1008 = 116
ID_1031 = 123
ACCEPT = 9


def on_video(x, y):
    return s.on_page(PAGES[0] + x, PAGES[1] + y)


class VideoSteps(s.Steps):
    def setup_file(self):
        path = os.path.join(self.run.root, "orvanta/defaultuser/resources/Projects/CurrentProject/ProjectResource",
                            "SystemSetupB.xml")
        return path if os.path.exists(path) else None

    def logged(self, text):
        return any(text in line for line in self.run.operations())

    def open_video_page(self):
        self.enter_setup_top()
        top = s.settled((0, 0, 1264, 702), "setup top page")
        s.tap(s.on_page(*VIDEO_BUTTON))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - top).sum() > 100000, "the video page")
        s.settled((0, 0, 1264, 702), "video page")
        s.grab("video_input")

    def type_name(self, text, rub_out):
        """Types into the name field. The keyboard opens on the page of the character before the cursor,
        which is the field's text as the keyboard got it (on a loaded machine an earlier name may still
        be on its way back from the back-end): the page is read off the keyboard itself."""
        s.settled((0, 0, 1264, 702), "video page")
        s.open_keyboard_at(on_video(*NAME_FIELD))
        keyboard = s.SoftKeyboard()
        keyboard.probe(self.run.keyboard_journal)
        keyboard.rub_out(rub_out)
        keyboard.type(text)
        s.grab("video_name_typed")
        keyboard.enter()
        s.wait_until(lambda: not keyboard_shown(), "the soft keyboard closed")

    def named_input(self):
        self.open_video_page()
        s.tap(on_video(*IN1))
        # The stored name ends in its digit ("INPUT 1"): the keyboard opens on its symbol page.
        self.type_name("CAM-A", 20)
        named = "//*[local-name()='wstrName'][text()='CAM-A']"
        s.wait_until(lambda: self.setup_file() and xpath(self.setup_file(), "count(%s)" % named) == "1",
                     "CAM-A in SystemSetupB.xml")
        subprocess.run(["xmllint", "--noout", self.setup_file()], check=True, timeout=s.GUARD)
        # It is the first of the six inputs' records.
        self.assertEqual(xpath(self.setup_file(), "count(%s/../preceding-sibling::*[*[local-name()='wstrName']])"
                               % named), "0")
        self.assertEqual(xpath(self.setup_file(), "count(%s/../following-sibling::*[*[local-name()='wstrName']])"
                               % named), "5")
        before = sha256(self.setup_file())
        self.type_name(";", 0)
        s.wait_until(lambda: self.logged("Input the Name CAM-A") and
                     sum("Input the Name" in l for l in self.run.operations()) >= 2, "the second name line")
        self.assertEqual(sha256(self.setup_file()), before, "the refused character changed the file")

    def stored(self, name):
        return xpath(self.setup_file(), "string(//*[local-name()='%s'])" % name)

    def open_system_page(self):
        self.open_video_page()
        s.tap(on_video(*TABS_AT["System"]))
        s.wait_until(lambda: s.region((PAGES[0], PAGES[1], 948, 690)).std() > 5, "the system page")
        s.settled((0, 0, 1264, 702), "system page")

    def choose(self, box, item):
        """Opens a list box and taps one of its entries (the list opens under the box, 56 pixels a row)."""
        before = s.settled((0, 0, 1264, 702), "the page before the list")
        s.tap(on_video(*box))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - before).sum() > 10000, "the open list")
        s.settled((0, 0, 1264, 702), "the open list")
        s.tap(on_video(box[0], box[1] - 25 + 79 + 56 * item))

    def hdcp_refused(self):
        main = self.run.main
        self.open_system_page()
        s.grab("video_system")
        before = sha256(self.setup_file())
        self.assertEqual(self.stored("memHdcp"), "0")
        self.choose(HDCP_BOX, 1)
        main.wait("postMessageNotify", lambda v: v[5] == ID_0049, "0049")
        s.wait_until(lambda: self.logged("Select HDCP Handling Off"), "the HDCP line")
        s.grab("video_hdcp_refused")
        self.assertNotIn(ID_1008, main.posted())
        self.assertNotIn(ID_1031, main.posted(), "no HDCP confirmation")
        self.assertEqual(sha256(self.setup_file()), before, "the refused HDCP changed the file")
        self.assertIsNone(self.run.panel.proc.poll())

    def hdmi_mix(self):
        self.open_video_page()
        s.tap(on_video(*TABS_AT["Output"]))
        s.settled((0, 0, 1264, 702), "output page")
        s.tap(on_video(*HDMI_BUTTON))
        s.wait_until(lambda: self.logged("Select the Output HDMI"), "the HDMI output")
        hdmi = "//*[local-name()='mstSystemOutput']//*[*[local-name()='outputType']='2']"
        self.assertNotEqual(xpath(self.setup_file(), "string(%s/*[local-name()='audioSourceType'])" % hdmi), "1")
        self.choose(AUDIO_SOURCE_BOX, 1)
        s.wait_until(lambda: self.logged("Select the Audio Source MIX"), "the audio source line")
        s.wait_until(lambda: xpath(self.setup_file(), "string(%s/*[local-name()='audioSourceType'])" % hdmi) == "1",
                     "MIX stored for HDMI")
        s.grab("video_output_mix")
        subprocess.run(["xmllint", "--noout", self.setup_file()], check=True, timeout=s.GUARD)

    def free_run(self):
        self.open_video_page()
        s.tap(on_video(*TABS_AT["Time Code"]))
        s.settled((0, 0, 1264, 702), "time code page")
        s.tap(on_video(*FREE_RUN_RADIO))
        s.wait_until(lambda: self.logged("Change System Time Code Mode to Run Time Code"), "free run chosen")
        s.settled((0, 0, 1264, 702), "free run page")
        before = s.region((0, 0, 1264, 702))
        s.tap(on_video(*FREE_RUN_FIELD))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - before).sum() > 100000, "the picker")
        s.settled((0, 0, 1264, 702), "the picker")
        # Each wheel step down over a column brings its next value (window coordinates of the columns).
        for x, steps in ((522, 10), (640, 20), (758, 30)):
            point = s.at(x, 366)
            s.xdotool("mousemove", point[0], point[1], "click", "--repeat", steps, "--delay", 20, 5)
        s.grab("video_picker_set")
        s.tap(s.at(595, 520))
        s.wait_until(lambda: self.logged("Set Free Run Time 10:20:30"), "the picked start time")
        s.wait_until(lambda: (self.stored("mFreeRunHour"), self.stored("mFreeRunMinute"),
                              self.stored("mFreeRunSecond")) == ("10", "20", "30"), "10:20:30 stored")
        subprocess.run(["xmllint", "--noout", self.setup_file()], check=True, timeout=s.GUARD)
        # The recording tab's clock runs from it.
        self.enter_tab("Recording", "Enter SubPanel Recording window.")
        first = s.settled(CLOCK, "the recording clock")
        s.grab("recording_free_run")
        self.assertGreater(first.std(), 5, "the clock label shows a time")
        s.wait_until(lambda: abs(s.region(CLOCK) - first).sum() > 500, "the recording clock running on")

    # It ends the run in the power-off: a case of its own, outside the block's single run.
    def format_power_off(self):
        main = self.run.main
        self.open_system_page()
        self.assertEqual(self.stored("memFormat"), "1")
        with main.answering({ID_1008: ACCEPT}):
            self.choose(FORMAT_BOX, 0)  # 1080/50i
            main.wait("postMessageNotify", lambda v: v[5] == ID_1008, "1008")
        s.wait_until(lambda: self.stored("memFormat") == "0", "the new format stored")
        s.wait_until(lambda: any("poweroff" in json.dumps(e) for e in self.run.ucs.journal()),
                     "poweroff in the platform-daemon double's journal")
        subprocess.run(["xmllint", "--noout", self.setup_file()], check=True, timeout=s.GUARD)


def steps(case, run, stick=None):
    """The pages' changes and refusals in one run, the power-off aside."""
    video = VideoSteps(case, run, stick)
    video.named_input()
    video.hdcp_refused()
    video.hdmi_mix()
    video.free_run()


class VideoSetup(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        self.run.start()
        self.video = VideoSteps(self, self.run)

    def test_a_named_input_is_stored_and_a_refused_character_changes_nothing(self):
        self.video.named_input()

    def test_b_hdcp_on_without_a_capable_card_is_refused_with_0049(self):
        self.video.hdcp_refused()

    def test_c_the_hdmi_audio_source_mix_is_stored(self):
        self.video.hdmi_mix()

    def test_d_a_free_run_start_is_set_on_the_picker_stored_and_runs_on_the_recording_tab(self):
        self.video.free_run()

    # Last: the run ends in the power-off.
    def test_z_a_confirmed_system_format_change_is_stored_and_powers_off(self):
        self.video.format_power_off()


if __name__ == "__main__":
    unittest.main()
