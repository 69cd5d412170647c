"""The "Where to change what" tables of the READMEs point at files that exist: every name in backticks
in a table's "look in" column, taken from the README's own folder (a name with "*" as a pattern, one
with "<...>" as a form and left alone), names at least one file or folder of the checkout."""

import glob
import os
import re
import subprocess
import unittest

SOURCE = os.environ.get("ORVANTA_SOURCE", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def readmes():
    listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True, check=True, timeout=60).stdout.split("\n")
    return sorted(p for p in listed if p == "README.md" or p.endswith("/README.md"))


def table_paths(text):
    """The backticked names of the "look in" column of the text's "Where to change what" table."""
    m = re.search(r"^## Where to change what\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not m:
        return None
    names = []
    for row in m.group(1).splitlines():
        cells = [c.strip() for c in row.strip().strip("|").split("|")]
        if len(cells) == 2 and not set(cells[1]) <= set("-") and cells[1] != "look in":
            names += re.findall(r"`([^`]+)`", cells[1])
    return names


class PathsExist(unittest.TestCase):
    def test_every_table_names_existing_files(self):
        tables = 0
        for readme in readmes():
            with open(os.path.join(SOURCE, readme)) as f:
                names = table_paths(f.read())
            if names is None:
                continue
            tables += 1
            folder = os.path.join(SOURCE, os.path.dirname(readme))
            for name in names:
                if "<" in name:
                    continue
                with self.subTest(readme=readme, name=name):
                    self.assertTrue(glob.glob(os.path.join(folder, name)), "%s names %s, which is not there" %
                                    (readme, name))
        self.assertTrue(tables, "no README has a table of where to change what")


if __name__ == "__main__":
    unittest.main()
