"""The audio setup pages end to end: the channel page shows each fader's stored left and right inputs and
a new left input is stored for its own fader and side alone; PGM OUT delay, MIC/LINE2 level, fader 1's
name, the oscillator's frequency and level and fader 5's MIX OUT set on the pages land in the stored audio
setup (AudioB.xml, read by xmllint); a seventh character and a "." are refused by the name field and leave the file as it was."""

import os
import subprocess
import time
import unittest

import ptcpeer
import systemrun as s
from systemrun import keyboard_shown, sha256, xpath

AUDIO_BUTTON = (372 + 120, 281 + 70)
PAGES = (310, 6)  # the audio pages' origin in the frame
# The frame's tabs (frame coordinates): menu column (6, 6), menu (2, 48), tabs at x 6, 284 x 48.
TABS_AT = {"Channel": (156, 6 + 48 + 9 + 24), "MIC/LINE": (156, 6 + 48 + 67 + 24),
           "Output": (156, 6 + 48 + 125 + 24), "OSC": (156, 6 + 48 + 183 + 24)}
FADERS = [(10 + i * 152 + 76, 8 + 70) for i in range(5)]
NAME_FIELD = (180 + 273, 180 + 24)
# The input lists of the channel page (x, y, width, height in the audio pages' coordinates): left and
# right channel of the fader chosen, both 294 x 50.
LEFT_LIST = (180, 250, 294, 50)
RIGHT_LIST = (620, 250, 294, 50)
MIX_OUT = (490 + 18, 330 + 18)
MICLINE2 = (20 + 4 * 152 + 76, 20 + 70)
LEVEL_BOX = (240 + 147, 204 + 25)
FREQ_BOX = (230 + 147, 30 + 25)
# Sliders 252 pixels wide over 0-30, the handle 42 pixels wide: 7 pixels a step.
PGM_SLIDER = (230, 30 + 28)
OSC_SLIDER = (230, 104 + 28)


def on_frame(x, y):
    return s.on_page(x, y)


def on_audio(x, y):
    return s.on_page(PAGES[0] + x, PAGES[1] + y)


class AudioSteps(s.Steps):
    def audio_file(self):
        for base, _, files in os.walk(os.path.join(self.run.root, "orvanta")):
            if "AudioB.xml" in files and "CurrentProject" in base:
                return os.path.join(base, "AudioB.xml")
        return None

    def item(self, name, index):
        return xpath(self.audio_file(), "string(//%s/item[%d])" % (name, index))

    def logged(self, text):
        return any(text in line for line in self.run.operations())

    def page(self, what):
        return s.settled((0, 0, 1264, 702), what)

    def tab(self, name):
        s.tap(on_frame(*TABS_AT[name]))
        self.page(name)

    def choose(self, box, item):
        before = self.page("the page before the list")
        s.tap(on_audio(*box))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - before).sum() > 10000, "the open list")
        self.page("the open list")
        s.tap(on_audio(box[0], box[1] - 25 + 79 + 56 * item))

    def drag(self, slider, current, target):
        x0, y = slider
        start = on_audio(x0 + 21 + 7 * current, y)
        end = on_audio(x0 + 21 + 7 * target, y)
        s.xdotool("mousemove", start[0], start[1], "mousedown", "1")
        s.xdotool("mousemove", (start[0] + end[0]) // 2, end[1])
        s.xdotool("mousemove", end[0], end[1], "mouseup", "1")

    def set_slider(self, slider, read, target, what):
        """One drag to target, as a person makes it, and another from where it ended if it ended elsewhere.
        The slider stores its value at every step of a drag: a value that has changed is not yet where
        the drag ends, and a drag begun from it would press the groove beside the handle."""
        def value():
            return int(float(read() or 0))

        for _ in range(4):
            current = value()
            if current == target:
                return
            self.drag(slider, current, target)
            # The drag is over at the target, or once its value has changed and then stood for 2 s.
            end = time.monotonic() + s.GUARD
            seen, since = value(), time.monotonic()
            while time.monotonic() < end and seen != target and (seen == current or time.monotonic() - since < 2):
                time.sleep(0.05)
                now = value()
                if now != seen:
                    seen, since = now, time.monotonic()
        self.assertEqual(value(), target, what)

    def type_name(self, text, rub_out):
        self.page("channel page")
        s.open_keyboard_at(on_audio(*NAME_FIELD))
        keyboard = s.SoftKeyboard()
        keyboard.probe(self.run.keyboard_journal)
        keyboard.rub_out(rub_out)
        keyboard.type(text)
        s.grab("audio_name_typed")
        keyboard.enter()
        s.wait_until(lambda: not keyboard_shown(), "the soft keyboard closed")

    def changes(self):
        self.enter_setup_top()
        top = self.page("setup top page")
        s.tap(s.on_page(*AUDIO_BUTTON))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - top).sum() > 100000, "the audio page")
        self.page("audio page")
        s.grab("audio_channel")
        s.wait_until(self.audio_file, "AudioB.xml")

        # Fader 1's name; a "." is refused and leaves the file as it was. (The stored names end in a digit,
        # so the keyboard opens on its symbol page each time.)
        s.tap(on_audio(*FADERS[0]))
        self.type_name("VOX1", 6)
        s.wait_until(lambda: self.item("m_astrFaderName", 1) == "VOX1", "VOX1 stored")
        before = sha256(self.audio_file())
        self.type_name(".", 0)
        s.wait_until(lambda: sum("Input Fader Name" in l for l in self.run.operations()) >= 2, "the second name")
        self.assertEqual(self.item("m_astrFaderName", 1), "VOX1")
        self.assertEqual(sha256(self.audio_file()), before, "the refused character changed the file")
        # Fader 2 takes six characters and refuses the seventh.
        s.tap(on_audio(*FADERS[1]))
        self.type_name("1234567", 6)
        s.wait_until(lambda: self.item("m_astrFaderName", 2) == "123456", "123456 stored for fader 2")

        # Fader 5 to MIX OUT.
        s.tap(on_audio(*FADERS[4]))
        self.page("fader 5")
        if self.item("m_abInputIsMIXOut", 5) == "1":
            s.tap(on_audio(*MIX_OUT))
            s.wait_until(lambda: self.item("m_abInputIsMIXOut", 5) == "0", "fader 5 off MIX OUT")
        s.tap(on_audio(*MIX_OUT))
        s.wait_until(lambda: self.item("m_abInputIsMIXOut", 5) == "1", "fader 5 to MIX OUT")

        # MIC/LINE2 at High(+4dB).
        self.tab("MIC/LINE")
        s.tap(on_audio(*MICLINE2))
        s.wait_until(lambda: self.logged("Select MIC/LINE2"), "MIC/LINE2 selected")
        if self.item("m_aeMicOrLineLevel", 2) == "0":
            self.choose(LEVEL_BOX, 1)
            s.wait_until(lambda: self.item("m_aeMicOrLineLevel", 2) == "1", "MIC/LINE2 at Middle")
        self.choose(LEVEL_BOX, 0)
        s.wait_until(lambda: self.item("m_aeMicOrLineLevel", 2) == "0", "MIC/LINE2 at High")
        s.grab("audio_micline")

        # PGM OUT delay 10 quarter frames.
        self.tab("Output")
        self.set_slider(PGM_SLIDER, lambda: xpath(self.audio_file(), "string(//m_afPGMOutDelay)"), 10,
                        "the PGM OUT delay")
        s.grab("audio_output")

        # The oscillator at 1 kHz and -20 dBFS.
        self.tab("OSC")
        if xpath(self.audio_file(), "string(//m_eFreq)") == "2":
            self.choose(FREQ_BOX, 1)
            s.wait_until(lambda: xpath(self.audio_file(), "string(//m_eFreq)") == "1", "100 Hz")
        self.choose(FREQ_BOX, 2)
        s.wait_until(lambda: xpath(self.audio_file(), "string(//m_eFreq)") == "2", "1 kHz stored")
        self.set_slider(OSC_SLIDER, lambda: xpath(self.audio_file(), "string(//fOSCLevel)"), 20, "the OSC level")
        s.grab("audio_osc")

    def list_face(self, box, image=None):
        """What an input list shows (its box inside the frame), as pixels of a grab."""
        x, y, w, h = box
        return s.region((PAGES[0] + x + 4, PAGES[1] + y + 4, w - 8, h - 8), image)

    def stored_types(self):
        """The stored input types of faders 1-6: (left, right) per fader (xmllint)."""
        return [(self.item("m_etTypeInputL", i), self.item("m_etTypeInputR", i)) for i in range(1, 7)]

    def assignments(self):
        """Faders 1-4 on the channel page show their stored left and right inputs: the two lists look
        alike exactly where the stored pair is alike. A new left input for fader 3 is stored for it
        alone: its right input and every other fader's stay as stored."""
        self.enter_setup_top()
        top = self.page("setup top page")
        s.tap(s.on_page(*AUDIO_BUTTON))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - top).sum() > 100000, "the audio page")
        self.tab("Channel")
        s.wait_until(self.audio_file, "AudioB.xml")
        stored = self.stored_types()
        for fader in range(4):
            s.tap(on_audio(*FADERS[fader]))
            self.page("fader %d" % (fader + 1))
            screen = s.grab("audio_assign_fader%d" % (fader + 1))
            left, right = stored[fader]
            alike = (self.list_face(LEFT_LIST, screen) == self.list_face(RIGHT_LIST, screen)).all()
            self.assertEqual(alike, left == right,
                             "fader %d shows L and R %s where AudioB.xml holds L %s, R %s"
                             % (fader + 1, "alike" if alike else "apart", left, right))
        # Fader 3 takes a new left input, one of the analogue inputs (list rows 0-5: types 1-6).
        s.tap(on_audio(*FADERS[2]))
        self.page("fader 3")
        before_right = self.list_face(RIGHT_LIST)
        row = 0 if stored[2][0] != "1" else 1
        self.choose((LEFT_LIST[0] + LEFT_LIST[2] // 2, LEFT_LIST[1] + LEFT_LIST[3] // 2), row)
        s.wait_until(lambda: self.item("m_etTypeInputL", 3) == str(row + 1), "fader 3's new left input stored")
        self.page("fader 3 changed")
        s.grab("audio_assign_changed")
        expected = list(stored)
        expected[2] = (str(row + 1), stored[2][1])
        self.assertEqual(self.stored_types(), expected, "only fader 3's left input changed")
        self.assertTrue((self.list_face(RIGHT_LIST) == before_right).all(), "fader 3's right list as before")

    def power_off(self):
        """A panel's power-off ends the run."""
        sender = ptcpeer.Sender(self.run.ucs.identity(0))
        sender.send(ptcpeer.make_frame(1, s.IFACES["IPowerManager"]["id"],
                                       s.IFACES["IPowerManager"]["methods"]["powerOff"]["id"], ptcpeer.NO_ARGUMENTS))
        sender.close()
        self.assertEqual(self.run.panel.proc.wait(s.GUARD), 0)
        s.wait_until(lambda: [e for e in self.run.ucs.journal() if e.get("event") == "child-exit"], "the back-end's end")

    def check_stored(self):
        """The file holds every change."""
        subprocess.run(["xmllint", "--noout", self.audio_file()], check=True, timeout=s.GUARD)
        self.assertEqual(self.item("m_astrFaderName", 1), "VOX1")
        self.assertEqual(self.item("m_astrFaderName", 2), "123456")
        self.assertEqual(self.item("m_abInputIsMIXOut", 5), "1")
        self.assertEqual(self.item("m_aeMicOrLineLevel", 2), "0")
        self.assertEqual(int(float(xpath(self.audio_file(), "string(//m_afPGMOutDelay)"))), 10)
        self.assertEqual(xpath(self.audio_file(), "string(//m_eFreq)"), "2")
        self.assertEqual(int(float(xpath(self.audio_file(), "string(//fOSCLevel)"))), 20)


def steps(case, run, stick=None):
    audio = AudioSteps(case, run, stick)
    audio.assignments()
    audio.changes()
    audio.check_stored()


class AudioSetup(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        self.run.start()

    def test_the_pages_changes_are_stored(self):
        audio = AudioSteps(self, self.run)
        audio.assignments()
        audio.changes()
        # The file holds every change after the power-off that ends the run.
        audio.power_off()
        audio.check_stored()


if __name__ == "__main__":
    unittest.main()
