"""The factory project's transition catalogue: six transitions (cut, mix, four wipes) whose
thumbnails exist in both staged data sets, the thirteen effect patterns' thumbnails, the choices a fresh system shows in its source and preset
boxes and its one title folder, read with ElementTree, xmllint and ffprobe rather than our own
loaders."""
import os
import subprocess
import unittest
import xml.etree.ElementTree as ET

STAGE = os.environ.get("ORVANTA_FACTORY_STAGE", "")
PROJECT = "resources/Projects/CurrentProject"


class FactoryTransitions(unittest.TestCase):
    def test_six_transitions_with_readable_thumbnails(self):
        for dest in ("DefaultData_ZJ", "DefaultData_CN"):
            with self.subTest(dest=dest):
                root = os.path.join(STAGE, dest)
                tree = ET.parse(os.path.join(root, PROJECT, "ProjectResource", "Trans.xml"))
                rows = tree.getroot().findall("trans")
                self.assertEqual([int(r.get("ID")) for r in rows], [1, 2, 3, 4, 5, 6])
                self.assertEqual([r.get("name") for r in rows],
                                 ["Cut", "Mix", "Wipe 1", "Wipe 2", "Wipe 3", "Wipe 4"])
                pictures = set()
                for r in rows:
                    # Named from the current project's folder, where the back-end looks for them.
                    picture = os.path.join(root, PROJECT, r.get("path"))
                    size = subprocess.run(
                        ["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0",
                         picture], check=True, capture_output=True, text=True).stdout.strip()
                    self.assertEqual(size, "240,135", r.get("path"))
                    with open(picture, "rb") as f:
                        pictures.add(f.read())
                # Each transition shows its own pattern.
                self.assertEqual(len(pictures), 6)


class FactoryChecker(unittest.TestCase):
    """The titler's checker picture, decoded by ffmpeg into raw RGBA bytes."""

    def test_checker_is_an_opaque_240_by_135_board_of_two_greys(self):
        for dest in ("DefaultData_ZJ", "DefaultData_CN"):
            with self.subTest(dest=dest):
                picture = os.path.join(STAGE, dest, "resources", "Templates", "checker_240x135.png")
                size = subprocess.run(
                    ["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", picture],
                    check=True, capture_output=True, text=True).stdout.strip()
                self.assertEqual(size, "240,135")
                raw = subprocess.run(["ffmpeg", "-v", "error", "-i", picture, "-f", "rawvideo", "-pix_fmt", "rgba",
                                      "-"], check=True, capture_output=True).stdout
                self.assertEqual(len(raw), 240 * 135 * 4)
                pixel = lambda x, y: raw[(y * 240 + x) * 4:(y * 240 + x) * 4 + 4]
                self.assertTrue(all(raw[k] == 255 for k in range(3, len(raw), 4)), "every pixel opaque")
                self.assertEqual(pixel(0, 0), bytes((0xcc, 0xcc, 0xcc, 255)))
                self.assertEqual(pixel(15, 0), bytes((0x99, 0x99, 0x99, 255)))
                self.assertEqual(pixel(15, 15), bytes((0xcc, 0xcc, 0xcc, 255)))


class FactoryEffectPatterns(unittest.TestCase):
    """The thumbnails that the thirteen effect patterns name, decoded by ffmpeg: each a 240 x 135 picture of
    its own layout (not a plain fill), the key colours at the keys' centres and the background in a free
    corner."""

    BG, FG1, FG2 = (0x30, 0x34, 0x3c), (0xd8, 0xa0, 0x40), (0x40, 0x90, 0xb0)
    # Pattern, thumbnail, centres of foreground 1 and 2 on the 32 x 18 screen grid (y downwards, where NEXT
    # draws them), and a corner (pixel) that no key covers.
    CASES = [(1, "pinp_type_A", (0, 0), None, (2, 2)),
             (2, "pinp_type_B", (-7, -3.5), (7, 3.5), (2, 132)),
             (3, "pinp_a", (-6.8, 1.8), (6.8, 1.8), (2, 2)),
             (4, "pinp_b", (-11.4, -5.85), (1.6, 0.9), (2, 132)),
             (5, "pinp_c", (-11.4, 5.85), (1.6, -0.9), (2, 2)),
             (6, "pinp_d", (-11.4, -2.25), (3.2, 1.8), (2, 2)),
             (7, "pinp_e", (-11.4, 5.85), (3.2, 1.8), (2, 2)),
             (8, "pinp_f", (9.9, -2.7), (-3.6, 0), (237, 132)),
             (9, "pinp_g", (9.9, 2.7), (-3.6, 0), (237, 2)),
             (10, "pinp_h", (11.4, -5.85), (-3.6, 0), (237, 132)),
             (11, "pinp_i", (11.4, 5.85), (-3.6, 0), (237, 2)),
             (12, "pinp_chroma02", (0, 0), None, (2, 2)),
             (13, "pinp_chroma01", (0, 0), (8, 4.5), (2, 2))]

    @staticmethod
    def on_picture(x, y):
        return round((x + 16) / 32 * 240), round((9 + y) / 18 * 135)

    def test_each_pattern_shows_where_its_keys_stand(self):
        for dest in ("DefaultData_ZJ", "DefaultData_CN"):
            resource = os.path.join(STAGE, dest, PROJECT, "ProjectResource")
            pictures = set()
            for number, stem, fg1, fg2, free in self.CASES:
                with self.subTest(dest=dest, pattern=number):
                    picture = os.path.join(resource, stem + ".png")
                    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", picture, "-f", "rawvideo", "-pix_fmt",
                                          "rgb24", "-"], check=True, capture_output=True).stdout
                    self.assertEqual(len(raw), 240 * 135 * 3)
                    pixel = lambda p: tuple(raw[(p[1] * 240 + p[0]) * 3:(p[1] * 240 + p[0]) * 3 + 3])
                    self.assertEqual(pixel(self.on_picture(*fg1)), self.FG1)
                    if fg2:
                        self.assertEqual(pixel(self.on_picture(*fg2)), self.FG2)
                    self.assertEqual(pixel(free), self.BG)
                    pictures.add(raw)
            self.assertEqual(len(pictures), 13, "each pattern its own picture")


class FactoryFreshChoices(unittest.TestCase):
    """What a fresh system shows in its boxes, read from the staged sets' files: every source and preset
    box a valid first choice, and a title folder for the first title."""

    def test_sources_and_presets_name_a_choice_of_their_boxes(self):
        for dest in ("DefaultData_ZJ", "DefaultData_CN"):
            with self.subTest(dest=dest):
                resource = os.path.join(STAGE, dest, PROJECT, "ProjectResource")
                outputs = ET.parse(os.path.join(resource, "SystemSetup.xml")).getroot().findall(
                    "VideoSetup/Output/OutputData")
                self.assertEqual(len(outputs), 4)
                # Every output's format a choice of its page's list: RGB and HDMI in Auto (the formats
                # their monitors take), the SDI outputs in HD 1080i.
                formats = {"SYSTEM_RGB": ("SYSTEM_AUTO",), "SYSTEM_HDMI": ("SYSTEM_AUTO",),
                           "SYSTEM_SDIPGM": ("SYSTEM_HD", "SYSTEM_SD"), "SYSTEM_SDI": ("SYSTEM_HD",)}
                self.assertEqual(sorted(out.get("Type") for out in outputs), sorted(formats))
                for n, out in enumerate(outputs, 1):
                    self.assertIn(out.get("VideoSource"), ("SYSTEM_VIDEO_PGM", "SYSTEM_VIDEO_AUX"), "output %d" % n)
                    self.assertIn(out.get("AudioSource"), ("SYSTEM_AUDIO_PGM", "SYSTEM_AUDIO_MIX"), "output %d" % n)
                    self.assertIn(out.get("VideoFormat"), formats[out.get("Type")], "output %d" % n)
                # Every input's connector one its page offers: SDI or Composite on inputs 1 and 3, HDMI or
                # RGB on inputs 2 and 4, SDI on inputs 5 and 6 (the card is configured with what is stored).
                connectors = {0: ("SYSTEM_CONNECTOR_SDI", "SYSTEM_CONNECTOR_COMPOSITE"),
                              1: ("SYSTEM_CONNECTOR_HDMI", "SYSTEM_CONNECTOR_RGB"),
                              2: ("SYSTEM_CONNECTOR_SDI", "SYSTEM_CONNECTOR_COMPOSITE"),
                              3: ("SYSTEM_CONNECTOR_HDMI", "SYSTEM_CONNECTOR_RGB"),
                              4: ("SYSTEM_CONNECTOR_SDI",), 5: ("SYSTEM_CONNECTOR_SDI",)}
                inputs = ET.parse(os.path.join(resource, "SystemSetup.xml")).getroot().findall("VideoSetup/Input/InputData")
                self.assertEqual(sorted(int(i.get("PortNumber")) for i in inputs), sorted(connectors))
                for i in inputs:
                    self.assertIn(i.get("Connector"), connectors[int(i.get("PortNumber"))], i.get("Name"))
                stream = ET.parse(os.path.join(resource, "StreamingSetting.xml")).getroot().find("StreamingSetting")
                self.assertIn(stream.get("videoSource"), ("PGM", "AUX"))
                self.assertIn(stream.get("audioSource"), ("PGM", "MIX"))
                presets = [e.get("encodeID") for e in ET.parse(
                    os.path.join(STAGE, dest, "resources", "SystemSetting", "encodePreset.xml")).getroot().iter(
                    "encodeData")]
                # The page offers the first three presets, by id.
                self.assertIn(stream.get("encodePreset"), presets[:3])

    def test_the_title_library_holds_one_folder(self):
        for dest in ("DefaultData_ZJ", "DefaultData_CN"):
            with self.subTest(dest=dest):
                library = os.path.join(STAGE, dest, "data", "TitleResources")
                folders = [n for n in os.listdir(library) if not n.startswith(".")]
                self.assertEqual(len(folders), 1, folders)
                order = os.path.join(library, folders[0], ".order.xml")
                subprocess.run(["xmllint", "--noout", order], check=True)
                root = ET.parse(order).getroot()
                self.assertEqual((root.tag, root.get("type"), root.get("index-count"), len(root)),
                                 ("manifest", "order", "0", 0))


if __name__ == "__main__":
    unittest.main()
