#!/usr/bin/python3
"""Makes the imported-font fixtures of the family tool's tests from Debian's DejaVu fonts:

    makeimportfonts.py <output folder>

twin.ttc: a collection of two faces named "Orvanta Twin One" and "Orvanta Twin Two";
alpha.ttf: one face named "Orvanta Alpha"; broken.ttf: bytes no font reader takes.
"""
import os
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

DEJAVU = "/usr/share/fonts/truetype/dejavu/"


def renamed(source, family):
    font = TTFont(DEJAVU + source)
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (16, 17, 21, 22)]
    for record in list(names.names):
        if record.nameID == 1:
            names.setName(family, 1, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (3, 4):
            names.setName(family + " Book", record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(family.replace(" ", "") + "-Book", 6, record.platformID, record.platEncID, record.langID)
    return font


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    collection = TTCollection()
    collection.fonts = [renamed("DejaVuSans.ttf", "Orvanta Twin One"), renamed("DejaVuSerif.ttf", "Orvanta Twin Two")]
    collection.save(os.path.join(out, "twin.ttc"))
    renamed("DejaVuSansMono.ttf", "Orvanta Alpha").save(os.path.join(out, "alpha.ttf"))
    with open(os.path.join(out, "broken.ttf"), "wb") as f:
        f.write(b"not a font at all\n" * 8)


if __name__ == "__main__":
    main()
