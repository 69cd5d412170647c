"""The sub panel's texts whole in their boxes, as a person reads them on the program's window: with the
panel's fonts installed where the installed system keeps them, the ACCESS page of channel 1 shows
"Limiter/Compressor", the Pan row's "Center" and the fader scale's "+10" uncut. A text cut by its box
leaves its ink on the box's edge on the side where it overruns (the right edge of a left-aligned text, the
left edge of a right-aligned one); a whole text leaves that edge column blank."""

import os
import unittest

import numpy

import systemrun as s

# The audio mixer's ACCESS button of channel 1 (window coordinates) and the ACCESS page's origin in the
# window; its return button.
ACCESS_BUTTON = (164, 103)
ACCESS = (8, 8)
ACCESS_RETURN = (1154 + 8 + 52, 6 + 8 + 24)
# The middle panel's page buttons (334 x 48 at (5, 7 + 58 i) in the panel at (178, 61)): the name label
# at (8, 6) 238 wide, the state labels as the row's own; 30 high.
BUTTON = (178 + 5, 61 + 7)
# Each text: where it stands on the ACCESS page (x, y, width, height) and the side on which a cut shows.
TEXTS = {
    "Limiter/Compressor": ((BUTTON[0] + 8, BUTTON[1] + 2 * 58 + 6, 238, 30), "right"),
    "Center": ((BUTTON[0] + 251, BUTTON[1] + 4 * 58 + 6, 75, 30), "left"),
    "Input Trim": ((BUTTON[0] + 8, BUTTON[1] + 3 * 58 + 6, 238, 30), "right"),
    "0dB": ((BUTTON[0] + 256, BUTTON[1] + 3 * 58 + 6, 70, 30), "left"),
    # The left panel's scale: right-aligned in 34 pixels at (3, 40).
    "+10": ((3, 61 + 40, 34, 24), "left"),
}


def window_region(image, rect):
    x, y, w, h = rect
    left, top = s.at(ACCESS[0] + x, ACCESS[1] + y)
    return image[top:top + h, left:left + w].astype(int)


def ink(box):
    """The pixels of a box that are not its ground (its commonest colour)."""
    colours, counts = numpy.unique(box.reshape(-1, 3), axis=0, return_counts=True)
    ground = colours[counts.argmax()]
    return numpy.abs(box - ground).sum(axis=2) > 90


def fonts_installed(root):
    """The panel's fonts where the installed system keeps them (run.sh links the built ones there)."""
    share = os.path.join(root, "usr/share/orvanta")
    os.makedirs(share, exist_ok=True)
    link = os.path.join(share, "fonts")
    if not os.path.exists(link):
        os.symlink(os.path.join(os.environ["ORVANTA_BUILD"], "gui/fonts"), link)


class TextsWhole(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.system = s.SystemRun()
        try:
            fonts_installed(cls.system.root)
            cls.system.start()
        except BaseException:
            cls.system.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.system.stop()

    def test_access_page_texts_are_whole(self):
        before = s.grab()
        s.tap(s.at(*ACCESS_BUTTON))
        title = (13, 16, 200, 35)
        s.wait_until(lambda: numpy.abs(window_region(s.grab(), title) - window_region(before, title)).sum() > 2000,
                     "the ACCESS page")
        s.settled((0, 0, 1264, 702), "the ACCESS page")
        image = s.grab("access_texts")
        try:
            for text, (rect, side) in TEXTS.items():
                with self.subTest(text=text):
                    drawn = ink(window_region(image, rect))
                    self.assertGreater(int(drawn.sum()), 20, "no text drawn")
                    edge = drawn[:, -1] if side == "right" else drawn[:, 0]
                    self.assertEqual(int(edge.sum()), 0, "%r is cut at its box's %s edge" % (text, side))
        finally:
            s.tap(s.at(*ACCESS_RETURN))


if __name__ == "__main__":
    unittest.main()
