"""The project seeder of the GUI tests: fills a fixture root (ucsfixture.make_root) before the
back-end's first start, in the older layout the factory data uses, so that the back-end's data
library reads it and migrates it as it does every factory file.

    seed(root, transitions=6)      transitions 1..n named "Trans <id>" in every factory set

What a later list needs (effects, logos, titles, stills) joins here, one keyword each."""

import glob
import os
from xml.sax.saxutils import quoteattr


def _factory_sets(root):
    sets = glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*"))
    if not sets:
        raise AssertionError("no factory data under %s" % root)
    return sets


def _project_resource(factory_set):
    return os.path.join(factory_set, "resources/Projects/CurrentProject/ProjectResource")


def _write(path, text):
    # The factory copies in the root are the fixture's own (copied, not linked), so they may change.
    if os.path.islink(path):
        os.unlink(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def transitions_xml(count):
    rows = ['  <trans ID=%s path=%s name=%s detail=%s/>' %
            (quoteattr(str(i)), quoteattr("ProjectResource/trans%02d.png" % i), quoteattr("Trans %d" % i),
             quoteattr("seeded transition %d" % i)) for i in range(1, count + 1)]
    return '<?xml version="1.0" encoding="utf-8"?>\n<root>\n%s\n</root>\n' % "\n".join(rows)


def seed(root, transitions=0):
    for factory_set in _factory_sets(root):
        folder = _project_resource(factory_set)
        if transitions:
            _write(os.path.join(folder, "Trans.xml"), transitions_xml(transitions))
