#!/usr/bin/python3
"""Copies a Debian font under one of the family names the panels ask for.

usage: makefont.py <source .ttf/.otf/.ttc> <face in a collection, or -> <family> <output>

Qt matches a requested family against the family names inside the font files, so an alias in a
fontconfig file is not enough: the copy carries the wanted name in its own name table. For a
collection the face is picked by a word of its family name (for example "SC").
"""
import sys

from fontTools.ttLib import TTCollection, TTFont


def pick(source, face):
    if not source.lower().endswith(".ttc"):
        return TTFont(source, lazy=False)
    collection = TTCollection(source)
    for font in collection.fonts:
        if face in str(font["name"].getDebugName(1) or ""):
            return font
    raise SystemExit("no face '%s' in %s" % (face, source))


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    source, face, family, output = sys.argv[1:]
    font = pick(source, face)
    names = font["name"]
    style = str(names.getDebugName(2) or "Regular")
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    # Typographic names (16, 17) would let the original family win, so they go.
    names.names = [n for n in names.names if n.nameID not in (16, 17, 21, 22)]
    for record in list(names.names):
        if record.nameID == 1:
            names.setName(family, 1, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(family + " " + style, 3, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 4:
            names.setName(family + " " + style, 4, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(postscript, 6, record.platformID, record.platEncID, record.langID)
    if "CFF " in font:
        # A CFF font repeats its name inside the table; Qt reads the name table, so only it must match.
        pass
    font.save(output)


if __name__ == "__main__":
    main()
