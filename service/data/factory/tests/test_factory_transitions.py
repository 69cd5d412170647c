"""The factory project's transition catalogue: six transitions (cut, mix, four wipes) whose
thumbnails exist in both staged data sets, read with ElementTree and ffprobe rather than our own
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
                    picture = os.path.join(root, r.get("path"))
                    size = subprocess.run(
                        ["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0",
                         picture], check=True, capture_output=True, text=True).stdout.strip()
                    self.assertEqual(size, "240,135", r.get("path"))
                    with open(picture, "rb") as f:
                        pictures.add(f.read())
                # Each transition shows its own pattern.
                self.assertEqual(len(pictures), 6)


if __name__ == "__main__":
    unittest.main()
