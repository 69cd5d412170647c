"""Each resource name of the main panel's painted pictures is defined by one skin table only.

Qt keeps the first registration of a resource path, so a name painted by two tables would show
whichever picture happened to register first. Reads the generated .qrc files given as arguments.
"""
import collections
import sys
import unittest
import xml.etree.ElementTree as ET

QRC_FILES = []


class SkinNamesAreUnique(unittest.TestCase):
    def test_no_resource_path_is_defined_twice(self):
        owners = collections.defaultdict(list)
        for qrc in QRC_FILES:
            for resource in ET.parse(qrc).getroot().iter("qresource"):
                prefix = resource.get("prefix", "/").rstrip("/")
                for f in resource.iter("file"):
                    owners[prefix + "/" + (f.get("alias") or f.text)].append(qrc)
        self.assertGreater(len(owners), 0)
        twice = {name: files for name, files in owners.items() if len(files) > 1}
        self.assertEqual(twice, {}, "resource paths defined by more than one skin table")


if __name__ == "__main__":
    QRC_FILES = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
