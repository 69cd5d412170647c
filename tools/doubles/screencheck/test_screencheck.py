"""The screen checks against pictures of known texts (ffmpeg's drawtext in DejaVu Sans on a plain ground):
the contrast figures are WCAG 2's, a text's measured contrast is its colours' own, the low-contrast list
holds the enabled texts below 4.5:1 and those that draw nothing, and tesseract reads a light text on a
dark ground as it reads a dark one on a light ground. The message box's OK button is found where a box of
two, three or four lines of text puts it, and nowhere while no box is up."""

import os
import subprocess
import sys
import unittest

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labelcheck  # noqa: E402
import messagebox  # noqa: E402
import ocr  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SIZE = (420, 60)
# Where drawtext puts a 28-pixel line at (10, 15), with a pixel to spare.
TEXT = (8, 12, 240, 36)


def picture(text, ink, ground):
    """An RGB picture of text in ink on ground."""
    hexa = lambda c: "0x%02x%02x%02x" % c  # noqa: E731
    w, h = SIZE
    draw = "drawtext=fontfile=%s:text='%s':fontsize=28:fontcolor=%s:x=10:y=15" % (FONT, text, hexa(ink))
    r = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                        "color=c=%s:s=%dx%d" % (hexa(ground), w, h), "-vf", draw, "-frames:v", "1", "-f", "rawvideo",
                        "-pix_fmt", "rgb24", "-"], capture_output=True, check=True, timeout=60)
    return numpy.frombuffer(r.stdout, numpy.uint8).reshape(h, w, 3)


def label(text, enabled, rect=TEXT):
    return {"text": text, "class": "QLabel", "enabled": enabled, "textRect": list(rect)}


class Contrast(unittest.TestCase):
    def test_the_figures_are_wcag_2s(self):
        for a, b, want in (((255, 255, 255), (0, 0, 0), 21.0), ((0x77, 0x77, 0x77), (255, 255, 255), 4.48),
                           ((255, 255, 255), (255, 255, 255), 1.0)):
            self.assertAlmostEqual(float(labelcheck.ratio(a, b)), want, places=2, msg=(a, b))

    def test_a_texts_contrast_is_that_of_its_colours(self):
        for ink, ground in (((220, 220, 220), (38, 38, 38)), ((20, 20, 20), (200, 200, 200)),
                            ((118, 118, 118), (38, 38, 38))):
            measured, seen_ground, _ = labelcheck.text_contrast(picture("Asia Tokyo", ink, ground), TEXT)
            self.assertEqual(seen_ground, ground)
            self.assertAlmostEqual(measured, float(labelcheck.ratio(ink, ground)), delta=0.05 * measured)

    def test_the_low_list_holds_enabled_texts_below_the_figure_and_texts_not_drawn(self):
        dim = picture("Region", (118, 118, 118), (38, 38, 38))
        bright = picture("Region", (220, 220, 220), (38, 38, 38))
        self.assertEqual([b[0]["text"] for b in labelcheck.low_contrast(dim, [label("dim", True)])], ["dim"])
        self.assertEqual(labelcheck.low_contrast(dim, [label("dim", False)]), [])
        self.assertEqual(labelcheck.low_contrast(bright, [label("bright", True)]), [])
        nothing = labelcheck.low_contrast(bright, [label("elsewhere", True, (300, 5, 100, 50))])
        self.assertEqual([(b[0]["text"], b[1]) for b in nothing], [("elsewhere", 1.0)])


class Reading(unittest.TestCase):
    def test_light_and_dark_texts_read_alike(self):
        for ink, ground in (((220, 220, 220), (38, 38, 38)), ((20, 20, 20), (200, 200, 200)),
                            ((220, 220, 220), (40, 90, 160))):
            image = picture("Asia Tokyo 2401", ink, ground)
            self.assertEqual(ocr.read(image, (0, 0) + SIZE, single_line=True), "Asia Tokyo 2401", (ink, ground))

    def test_a_character_set_limits_what_is_read(self):
        image = picture("2401 OK", (220, 220, 220), (38, 38, 38))
        self.assertEqual(ocr.read(image, (0, 0) + SIZE, single_line=True, chars="0123456789"), "2401")


def main_screen(lines=None, picture_blue=False, text_width=20):
    """A dimmed main panel's screen (blue, green, red) with, for a number of text lines, the five-button
    message box centred on it as the toolkit sizes it (727 wide, 274 high up to two lines and 28 more a
    line beyond) and its OK button's blue (128 x 48 at (576, 200) of the box, 28 lower a line beyond two);
    picture_blue puts a blue picture down the middle of the screen, as a monitor's colour bars show; the
    button's dark text is text_width wide, centred on it (20 for "OK", 82 for "Cancel")."""
    image = numpy.full((1080, 1920, 3), 20, numpy.uint8)
    if picture_blue:
        image[560:900, 1100:1300] = (230, 40, 30)
    if lines is not None:
        grow = max(0, lines - 2) * 28
        w, h = 727, 274 + grow
        x, y = 960 - w // 2, 540 - h // 2
        image[y:y + h, x:x + w] = (51, 51, 51)
        image[y + 200 + grow:y + 248 + grow, x + 576:x + 704] = (194, 144, 107)
        left = x + 640 - text_width // 2
        image[y + 212 + grow:y + 236 + grow, left:left + text_width] = (0, 0, 0)
    return image


class MessageBox(unittest.TestCase):
    def test_the_ok_button_is_found_where_the_boxs_lines_put_it(self):
        for lines, want in ((None, None), (1, (1236, 627)), (2, (1236, 627)), (3, (1236, 641)), (4, (1236, 655))):
            for text_width in (20, 82):
                self.assertEqual(messagebox.ok_button(main_screen(lines, text_width=text_width)), want,
                                 (lines, text_width))

    def test_a_blue_picture_and_another_dialogs_button_are_no_ok_button(self):
        self.assertIsNone(messagebox.ok_button(main_screen(picture_blue=True)))
        media_dialog = main_screen()
        media_dialog[907:955, 1174:1302] = (194, 144, 107)  # its Close
        self.assertIsNone(messagebox.ok_button(media_dialog))


if __name__ == "__main__":
    unittest.main()
