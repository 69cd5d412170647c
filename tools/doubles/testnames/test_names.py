"""Every test of the build has a readable, stable name: none carries a memory address or GoogleTest's
byte dump of a parameter ("120-byte object <00-00 B8-15 ...>"), which changes at every link and breaks
ctest -R, --rerun-failed and the timing history. Run with CTEST and BUILD_DIR set."""
import os
import re
import subprocess
import unittest

# A pointer value ("0x55d1c3a0b2f0") or GoogleTest's dump of an object's bytes.
UNSTABLE = re.compile(r"0x[0-9a-fA-F]{6,}|-byte object <|\b[0-9A-F]{2}(-[0-9A-F]{2}){3,}\b")


def unstable(names):
    return [n for n in names if UNSTABLE.search(n)]


class TestNames(unittest.TestCase):
    def test_the_pattern_finds_addresses_and_byte_dumps_only(self):
        self.assertEqual(
            unstable(["Table/EnvRoots.Builds/120-byte object <00-00 B8-15 06-55 33-56 00-00>",
                      "Ptr.Holds/0x55d1c3a0b2f0",
                      "Table/EnvRoots.BuildsPathsByPlainConcatenation/RootOnly",
                      "AllModes/WholeDay.FramesMatch/m30drop",
                      "Mac.Reads/00-1B-21", "Crc.Of/0xFFFF"]),
            ["Table/EnvRoots.Builds/120-byte object <00-00 B8-15 06-55 33-56 00-00>",
             "Ptr.Holds/0x55d1c3a0b2f0"])

    def test_no_test_of_the_build_has_an_unstable_name(self):
        out = subprocess.run([os.environ["CTEST"], "--test-dir", os.environ["BUILD_DIR"], "-N"],
                             capture_output=True, text=True, check=True).stdout
        names = [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (.*)$", out, re.M)]
        self.assertTrue(names)
        self.assertEqual([], unstable(names))


if __name__ == "__main__":
    unittest.main()
