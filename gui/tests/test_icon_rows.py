"""The pictures the panels show as icons, signs and labels are drawn as such, never as a plain fill: for
every such resource the skin table's row names an icon of the theme or a label, and the painted PNG (read
here with OpenCV, not with the painter's own code) holds a shape on its ground.

Which resources are shown as icons is found in the views' sources (every ":/..." picture a view sets as
an icon, a pixmap or a style sheet's url() image, in C++, forms and style sheets), besides the rows
listed here by hand whose names the views build at run time; only frames, slices and grounds may be
plain fills.

    test_icon_rows.py <source folder> <build folder>
"""

import os
import re
import shlex
import sys
import unittest

import cv2
import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools/doubles/screencheck"))
import labelcheck  # noqa: E402

SOURCE = BUILD = None

# Resource path -> (table, the label a tag reads, or None for an icon). Grouped by where they show.
ROWS = {
    # Main panel: the monitors' tags and the recording and streaming indicators.
    "images/Parts_Main_PGM.png": ("gui/mainpanel/shell/skins/skins.table", "PGM"),
    "images/Parts_Main_NEXT.png": ("gui/mainpanel/shell/skins/skins.table", "NEXT"),
    "Main_Rec_Indicator_Rec_On": ("gui/mainpanel/shell/skins/skins.table", "REC"),
    "Main_Rec_Indicator_Live_On": ("gui/mainpanel/shell/skins/skins.table", "LIVE"),
    # Main panel option panes: the return arrow and the rows' marks.
    "Parts_004_B": ("gui/mainpanel/options/skins/options.table", None),
    "H_Button_lock": ("gui/mainpanel/options/skins/options.table", None),
    "H_Button_protect": ("gui/mainpanel/options/skins/options.table", None),
    "Warning": ("gui/mainpanel/options/skins/options.table", None),
    # Toolkit: message boxes, lists, pickers, media table.
    "ErrorMsgType/Msg_info": ("gui/toolkit/skins/skins.table", None),
    "ErrorMsgType/Msg_warn": ("gui/toolkit/skins/skins.table", None),
    "ErrorMsgType/Msg_confirm": ("gui/toolkit/skins/skins.table", None),
    "ErrorMsgType/Msg_error": ("gui/toolkit/skins/skins.table", None),
    "Picker/Allow_plus_Rest": ("gui/toolkit/skins/skins.table", None),
    "Picker/Allow_mminus_Rest": ("gui/toolkit/skins/skins.table", None),
    "Views/Parts_035_Enable": ("gui/toolkit/skins/skins.table", None),
    "Views/Parts_011_Rest": ("gui/toolkit/skins/skins.table", None),
    "Views/Parts_012_Rest": ("gui/toolkit/skins/skins.table", None),
    "sort": ("gui/toolkit/skins/skins.table", "▼"),
    "sort1": ("gui/toolkit/skins/skins.table", "▲"),
    "Folder": ("gui/toolkit/skins/skins.table", None),
    "CheckBox/Checkbox_On_Rest": ("gui/toolkit/skins/skins.table", None),
    "Radio_On_Rest": ("gui/toolkit/skins/skins.table", None),
    "FolderOpen": ("gui/toolkit/skins/skins.table", None),
    # Sub panel: the tab icons, the setup tiles, return buttons, the media player's play button.
    "SubButtons/Parts_Player_Enabled": ("gui/subpanel/window/skins/window.table", None),
    "SubButtons/Parts_002_Enabled": ("gui/subpanel/window/skins/window.table", None),
    "SubButtons/Parts_001_Enabled": ("gui/subpanel/window/skins/window.table", None),
    "SubButtons/Language_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Date/Time_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Network_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Viedo_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Audio_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Project_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Others_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Version_Rset": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Service_Rest": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Return_38": ("gui/subpanel/setup/skins/skins.table", None),
    "SubButtons/Return_48": ("gui/subpanel/common/skins/skins.table", None),
    "SubButtons/setting_button_icon": ("gui/subpanel/common/skins/skins.table", None),
    "SubButtons/PlusIcon": ("gui/subpanel/common/skins/skins.table", None),
    "Camera/Pad_handle_Normal": ("gui/subpanel/common/skins/skins.table", None),
    "SubButtons/MinusIcon": ("gui/subpanel/common/skins/skins.table", None),
    "SubButtons/MediaPlay_Play_Enable": ("gui/subpanel/mediaplayer/skins/skins.table", None),
    "SubButtons/MediaPlay_Pause_Enable": ("gui/subpanel/mediaplayer/skins/skins.table", None),
    "SubButtons/Access_Icon": ("gui/subpanel/audio/skins/skins.table", None),
    "SubButtons/PFL_Icon": ("gui/subpanel/audio/skins/skins.table", None),
    "SoftKeyBoard_Buttons/Video_interface1_enable": ("gui/subpanel/setup/skins/skins.table", "HDMI"),
    # Titler: the text tools, the folder picker's icon and the tools bar.
    "TextToolPanel_Buttons/Icon_Bold": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_Italic": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_AlignLeft": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_AlignCenter": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_AlignRight": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_MoveUp": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_SizeUp": ("gui/titler/images/images.table", None),
    "TextToolPanel_Buttons/Icon_Shadow_RightDown": ("gui/titler/images/images.table", "A"),
    "TextToolPanel_Buttons/Icon_FontSpaceBigger": ("gui/titler/images/images.table", "←A→"),
    "FolderPicker/Picker_Icon_Enabel": ("gui/titler/images/images.table", None),
    "Icon_Folder": ("gui/titler/app/images/images.table", None),
    "Icon_Text": ("gui/titler/app/images/images.table", None),
    "Icon_Delete": ("gui/titler/app/images/images.table", None),
    "Icon_Undo": ("gui/titler/app/images/images.table", None),
    "Icon_Redo": ("gui/titler/app/images/images.table", None),
    "Icon_SafeArea": ("gui/titler/app/images/images.table", None),
    "Icon_Canvas": ("gui/titler/app/images/images.table", None),
    "Icon_Close": ("gui/titler/app/images/images.table", None),
}

# Pictures that two icon rows must not share: a person tells these apart by their shape alone.
DISTINCT = [("TextToolPanel_Buttons/Icon_Bold", "TextToolPanel_Buttons/Icon_Italic"),
            ("TextToolPanel_Buttons/Icon_AlignLeft", "TextToolPanel_Buttons/Icon_AlignRight"),
            ("TextToolPanel_Buttons/Icon_Shadow_RightDown", "TextToolPanel_Buttons/Icon_Shadow_LeftDown"),
            ("SubButtons/Parts_002_Enabled", "SubButtons/Parts_001_Enabled"),
            ("images/Parts_Main_PGM.png", "images/Parts_Main_NEXT.png")]


# A picture a view shows is a frame piece, a slice or a ground (a plain fill is right) when it is thin
# (3 pixels or less across) or as large as a page's ground (a thumbnail's backdrop and more).
THIN = 3
GROUND_AREA = 240 * 135
# Plain fills that are icons in their own right: a lamp is a lit or an unlit square.
LAMPS = {"access_meter_on", "access_meter_off"}
# Where the views set their pictures: an icon, a pixmap, a style sheet's url().
USE = re.compile(r"(?:url\(\s*|\")\s*:/([^)\s\"'%]+)[)\"]")


def tables():
    """Every skin table's rows of the painter's form: path -> (table, words)."""
    rows = {}
    for folder, _, files in os.walk(os.path.join(SOURCE, "gui")):
        for name in files:
            if not name.endswith(".table"):
                continue
            table = os.path.relpath(os.path.join(folder, name), SOURCE)
            with open(os.path.join(SOURCE, table), encoding="utf-8") as f:
                for line in f:
                    try:
                        words = shlex.split(line.split(";", 1)[0])
                    except ValueError:  # a table of another painter's form (an apostrophe in a label)
                        continue
                    if len(words) >= 4 and words[1].isdigit() and words[2].isdigit():
                        rows.setdefault(words[0], (table, words))
    return rows


def pictures_used_as_icons():
    """The resources the views' sources show as icons, pixmaps or style-sheet images."""
    used = set()
    for folder, _, files in os.walk(os.path.join(SOURCE, "gui")):
        if os.sep + "tests" in folder:
            continue
        for name in files:
            if not name.endswith((".cpp", ".h", ".ui", ".json", ".qss")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    low = line.lower()
                    if "icon" in low or "url(" in low or "setpixmap" in low or "image:" in low:
                        used.update(USE.findall(line))
    return used


def found_rows():
    """ROWS' form for every icon-sized picture the views use: path -> (table, label or None)."""
    rows = tables()
    out = {}
    for path in pictures_used_as_icons():
        if path not in rows:
            continue
        table, words = rows[path]
        width, height = int(words[1]), int(words[2])
        if min(width, height) <= THIN or width * height >= GROUND_AREA:
            continue
        kind = words[4] if len(words) > 4 else "flat"
        out[path] = (table, words[5] if kind == "text" else None)
    return out


def table_row(table, path):
    with open(os.path.join(SOURCE, table), encoding="utf-8") as f:
        for line in f:
            words = shlex.split(line.split(";", 1)[0])
            if words and words[0] == path:
                return words
    return None


def picture(table, path):
    """The painted PNG as BGRA."""
    image = cv2.imread(os.path.join(BUILD, os.path.dirname(table), path + ".png"), cv2.IMREAD_UNCHANGED)
    if image is None:
        return None
    if image.shape[2] == 3:
        image = cv2.cvtColor(image, cv2.COLOR_BGR2BGRA)
    return image


class IconRows(unittest.TestCase):
    def test_every_picture_a_view_shows_as_an_icon_is_drawn_as_one(self):
        found = found_rows()
        self.assertGreater(len(found), 40, "the views' pictures were not found")
        rows = tables()
        for path, (table, _) in sorted(found.items()):
            with self.subTest(path=path):
                words = rows[path][1]
                kind = words[4] if len(words) > 4 else "flat"
                if path in LAMPS:
                    continue
                self.assertNotEqual(kind, "flat", "%s (%s) is a plain fill used as an icon" % (path, table))
                image = picture(table, path)
                self.assertIsNotNone(image, "not painted")
                pixels = image.reshape(-1, 4)
                colours, counts = numpy.unique(pixels, axis=0, return_counts=True)
                self.assertGreaterEqual(len(pixels) - counts.max(), max(12, len(pixels) // 100), path)

    def test_tree_indicators_point_as_their_items_stand(self):
        # A collapsed item's indicator points right, toward what opens; an expanded item's points down, at
        # its children (the tree view draws Parts_011 for a collapsed item, Parts_012 for an expanded one).
        # Told apart by the ink's mirror symmetry: an arrow across is the same upside down and differs
        # mirrored left to right, an arrow down the other way round.
        def ink(path):
            image = picture("gui/toolkit/skins/skins.table", path)
            self.assertIsNotNone(image, "not painted")
            alpha = image[:, :, 3].astype(float)
            ys, xs = numpy.nonzero(alpha > 96)
            alpha = alpha[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
            return alpha / alpha.sum()

        def unlike(a, b):
            return numpy.abs(a - b).sum()

        for look in ("Rest", "Pressed", "Disabled"):
            for path, pointing in (("Views/Parts_011_" + look, "right"), ("Views/Parts_012_" + look, "down")):
                with self.subTest(path=path):
                    a = ink(path)
                    flipped_over, mirrored = unlike(a, a[::-1, :]), unlike(a, a[:, ::-1])
                    if pointing == "right":
                        self.assertLess(flipped_over * 3, mirrored, "%s does not point right" % path)
                    else:
                        self.assertLess(mirrored * 3, flipped_over, "%s does not point down" % path)

    def test_tags_read_at_a_size_of_their_own(self):
        # A tag's label, line by line, stands at least this share of the picture's height, or in a tall
        # tag at least this many pixels: a long word fitted into a square tag comes out too small to read
        # unless its letters are drawn narrow ("narrow"). A word is never broken over two lines.
        share, least = 0.25, 16
        for path, (table, words) in sorted(tables().items()):
            if len(words) < 6 or words[4] != "text":
                continue
            with self.subTest(path=path):
                image = picture(table, path)
                self.assertIsNotNone(image, "not painted")
                rgb = words[3]
                bgr = numpy.array([int(rgb[4:6], 16), int(rgb[2:4], 16), int(rgb[0:2], 16)])
                ink = (numpy.abs(image[:, :, :3].astype(int) - bgr).sum(axis=2) < 60) & (image[:, :, 3] > 96)
                drawn = numpy.where(ink.any(axis=1))[0]
                self.assertTrue(len(drawn), "no label drawn")
                lines = words[5].split("\\n")
                self.assertFalse([line for line in lines[:-1] if line.endswith("-")], "%r breaks a word" % words[5])
                per_line = (drawn[-1] - drawn[0] + 1) / len(lines)
                self.assertGreaterEqual(per_line, min(share * image.shape[0], least),
                                        "%r drawn %.0f pixels high in %d" % (words[5], per_line, image.shape[0]))

    def test_tags_on_a_ground_read_at_four_and_a_half_to_one(self):
        # A tag shows a state (an indicator unlit, a connector not in use) as well as a name: whichever
        # look it has, its label stands at the minimum contrast on its ground, measured on the painted
        # picture as the screen checks measure a grab.
        for path, (table, words) in sorted(tables().items()):
            if len(words) < 6 or words[4] != "text" or "on" not in words[6:]:
                continue
            with self.subTest(path=path):
                image = picture(table, path)
                self.assertIsNotNone(image, "not painted")
                inset = int(words[words.index("inset") + 1]) if "inset" in words[6:] else 0
                badge = image[inset:image.shape[0] - inset, inset:image.shape[1] - inset, 2::-1]
                measured = labelcheck.text_contrast(numpy.ascontiguousarray(badge),
                                                    (0, 0, badge.shape[1], badge.shape[0]))
                self.assertIsNotNone(measured, "no label drawn")
                self.assertGreaterEqual(measured[0], labelcheck.MINIMUM, "%r: ink %s on %s" % (
                    words[5], measured[2], measured[1]))

    def test_rows_name_an_icon_or_a_label(self):
        for path, (table, label) in ROWS.items():
            with self.subTest(path=path):
                words = table_row(table, path)
                self.assertIsNotNone(words, "no row in " + table)
                kind = words[4] if len(words) > 4 else "flat"
                self.assertEqual(kind, "text" if label else "icon", words)
                if label:
                    self.assertEqual(words[5], label)

    def test_pictures_are_shapes_not_fills(self):
        for path, (table, _) in ROWS.items():
            with self.subTest(path=path):
                image = picture(table, path)
                self.assertIsNotNone(image, "not painted")
                pixels = image.reshape(-1, 4)
                colours, counts = numpy.unique(pixels, axis=0, return_counts=True)
                # Besides the commonest colour (the ground) a shape is drawn: a fair number of pixels.
                self.assertGreater(len(colours), 1)
                self.assertGreaterEqual(len(pixels) - counts.max(), max(12, len(pixels) // 100))
                # And the shape is in the row's own colour (its tint), as the table says.
                rgb = table_row(table, path)[3]
                bgr = numpy.array([int(rgb[4:6], 16), int(rgb[2:4], 16), int(rgb[0:2], 16)])
                opaque = pixels[pixels[:, 3] >= 96][:, :3].astype(int)
                self.assertTrue(numpy.any(numpy.all(numpy.abs(opaque - bgr) <= 2, axis=1)), rgb)

    def test_look_alikes_differ(self):
        for a, b in DISTINCT:
            with self.subTest(a=a, b=b):
                first, second = picture(ROWS[a][0], a), picture(ROWS.get(b, ROWS[a])[0], b)
                self.assertIsNotNone(first)
                self.assertIsNotNone(second)
                self.assertFalse(numpy.array_equal(first[:, :, 3], second[:, :, 3]) and
                                 numpy.array_equal(first, second))
                # Their shapes (the drawn pixels) differ, not only their colours.
                self.assertGreater(numpy.count_nonzero((first[:, :, 3] > 128) != (second[:, :, 3] > 128)) +
                                   numpy.count_nonzero(numpy.any(first != second, axis=2)), 20)


if __name__ == "__main__":
    SOURCE, BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
