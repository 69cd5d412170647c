"""The soft keyboard's text on the whole run, typed on its own keys: the X key map stays as it was while
the keyboard is hidden (from the sub panel's start up to its first opening); in Simplified Chinese with
the real input-method server, z h o n g g u o and a tap on the candidate 中国 put 中国 into the field
once, and n i with 你 put 你 there; a Shift tap capitalises one letter even when the field hands the
letters back late; a stream key opened on the keyboard is masked in the keyboard's
edit box as on the page (two different characters typed into it look alike)."""

import subprocess
import time
import unittest

import systemrun as s
import test_keyboard_system as kb
from test_keyboard_system import KeyboardClient, key

# Input languages of the system setup: English, Simplified Chinese (the keyboard's pinyin pad).
ENGLISH = 2
SIMPLIFIED_CHINESE = 9
# The keyboard window's edit box and candidate strip (window coordinates: x, y, width, height).
EDIT_BOX = (20, 80, 1240, 136)
CANDIDATES = (0, 232, 1280, 116)
# The letter page's Shift key (the key pad's own place: x, y, width, height).
SHIFT_KEY = (9, 204, 198, 82)
# The stream key field of the streaming page (page coordinates: x, y, width, height).
KEY_FIELD = (202, 99, 1050, 48)


def window_region(rect, image=None):
    x, y, rw, rh = rect
    left, top = s.at(x, y)
    image = s.grab() if image is None else image
    return image[top:top + rh, left:left + rw].astype(int)


def key_map():
    return subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True, timeout=s.GUARD).stdout


class KeyboardText(kb.WholeRun):
    # The run as the keyboard cases start it, without their camera, fader and Japanese/Korean case.
    test_camera_fader_and_keyboard_on_the_whole_run = None

    def candidate_centres(self, image):
        """The candidate buttons of the strip, left to right: the centres of the runs of columns that
        hold bright text."""
        strip = window_region(CANDIDATES, image)
        bright = (strip.max(axis=2) > 200).any(axis=0)
        runs, start, gap = [], None, 0
        for x, on in enumerate(bright):
            if on:
                if start is None:
                    start = x
                gap = 0
                last = x
            elif start is not None:
                gap += 1
                if gap > 24:
                    runs.append((start, last))
                    start = None
        if start is not None:
            runs.append((start, last))
        return [s.at(CANDIDATES[0] + (a + b) // 2, CANDIDATES[1] + CANDIDATES[3] // 2) for a, b in runs]

    def choose(self, letters, index, wanted, client, name):
        """Types the letters on the pinyin pad, taps candidate number index of the strip, then Enter
        twice (the first takes no follow-on candidate, the second hands the text to the field and
        closes): the field holds wanted, once."""
        closed = self.keyboard_notices().count(False)
        self.open_keyboard(client)
        for _ in range(len(client.text)):
            s.tap_key(key("backspace"))
        for k in letters:
            # Each letter joins the composition the edit box shows (an unfinished syllable has no
            # candidates of its own).
            before = window_region(EDIT_BOX)
            s.tap_key(key(k))
            s.wait_until(lambda: abs(window_region(EDIT_BOX) - before).sum() > 1000, "the composition after " + k)
        s.settled((0, 0, 1264, 702), "the candidates of " + letters)
        shown = s.grab(name + "_candidates")
        centres = self.candidate_centres(shown)
        self.assertGreater(len(centres), index, "candidates shown for " + letters)
        composing = window_region(EDIT_BOX)
        s.tap(centres[index])
        # The field takes the keyboard's text at Enter; the edit box shows the choice in the meantime.
        s.wait_until(lambda: abs(window_region(EDIT_BOX) - composing).sum() > 1000, "the choice in the edit box")
        s.grab(name + "_chosen")
        s.tap_key(key("enter"))
        time.sleep(0.3)  # the strip's answer to the first Enter, as a finger pauses
        s.tap_key(key("enter"))
        client.wait_text(wanted)
        s.wait_until(lambda: self.keyboard_notices().count(False) > closed, "the keyboard's closed notice")
        # Delivered once: nothing more arrives with the follow-on candidates or the Enters.
        self.assertEqual(client.text, wanted)

    def journal_count(self, op):
        return self.run.keyboard_ops().count(op)

    def shift_once(self, client):
        """Shift, then w o r l d, tapped while the field's program is busy (stopped, as a panel is for a
        moment right after an Enter) and so hands no letter back before the next tap: Shift capitalises
        the one letter after it; Enter gives the field "World"."""
        closed = self.keyboard_notices().count(False)
        self.open_keyboard(client)
        for _ in range(len(client.text)):
            s.tap_key(key("backspace"))
        keyboard = s.SoftKeyboard()
        keyboard.probe(self.run.keyboard_journal)
        answered = self.journal_count("showLimitInfo")
        with s.held(client.proc):
            # The held program hands no key back: each tap is awaited at the pad only.
            s.tap_key(s.key_centre(SHIFT_KEY), types=False)
            for ch in "world":
                keyboard.press(ch, returned=False)
        # Every letter handed back and answered, then Enter.
        s.wait_until(lambda: self.journal_count("showLimitInfo") >= answered + 5, "the five letters answered")
        s.grab("shift_world")
        s.tap_key(key("enter"))
        s.wait_until(lambda: self.keyboard_notices().count(False) > closed, "the keyboard's closed notice")
        client.wait_text("World")

    def masked_key(self):
        """The stream key field opened on the keyboard: "w" and then "i" typed at the same place of its
        edit box look alike there, as they do in the field."""
        s.tap_tab("Streaming")
        s.wait_until(lambda: self.run.logged("Enter SubPanel Streaming window."), "the streaming tab")
        s.settled((0, 0, 1264, 702), "the streaming page")
        x, y, w, h = KEY_FIELD
        s.open_keyboard_at(s.on_page(x + w // 2, y + h // 2))
        keyboard = s.SoftKeyboard()
        keyboard.probe(self.run.keyboard_journal)
        faces = []
        for ch in "wi":
            before = window_region(EDIT_BOX)
            keyboard.type(ch)
            s.wait_until(lambda: abs(window_region(EDIT_BOX) - before).sum() > 1000, "the typed " + ch)
            s.settled((0, 0, 1264, 702), "the edit box with " + ch)
            # The box's text, as its white pixels (the green cursor bar blinks over it).
            faces.append(window_region(EDIT_BOX, s.grab("secret_typed_" + ch)).min(axis=2) > 150)
            keyboard.rub_out(1)
            s.wait_until(lambda: (window_region(EDIT_BOX) == before).all(), "the edit box as before " + ch)
        self.assertTrue((faces[0] == faces[1]).all(), "the keyboard's edit box shows the stream key's characters")
        self.assertTrue(faces[0].any(), "the typed character shows in the edit box")

    def test_chinese_text_arrives_shift_is_one_shot_the_key_map_waits_and_a_secret_stays_masked(self):
        # The sub panel has started and drawn its first page; its keyboard was never shown: the key map
        # is still the X server's.
        s.settled((0, 0, 1264, 702), "the sub panel's first page")
        self.assertEqual(key_map(), self.keymap, "the key map changed while the keyboard is hidden")

        client = KeyboardClient(self.ucs.env)
        self.addCleanup(client.stop)
        self.set_language(SIMPLIFIED_CHINESE)
        self.choose("zhongguo", 0, "中国", client, "chinese_zhongguo")
        self.choose("ni", 0, "你", client, "chinese_ni")
        self.set_language(ENGLISH)
        self.shift_once(client)
        client.stop()
        self.assertEqual(key_map(), self.keymap, "the key map after the keyboard closed")

        self.masked_key()


if __name__ == "__main__":
    unittest.main()
