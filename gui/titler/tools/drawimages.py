"""Draws the titler's images from its table: one flat-coloured PNG per row, and the Qt resource
collection that names them by resource path. Standard library only.

    drawimages.py <table> <output folder>   writes <folder>/<path>.png and <folder>/titlerimages.qrc
"""

import os
import struct
import sys
import zlib


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height, 9))
            + chunk(b"IEND", b""))


def rows(table):
    with open(table, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split(";", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 4:
                raise SystemExit("%s:%d: expected path width height colour" % (table, number))
            path, width, height, colour = parts
            if int(width) < 1 or int(height) < 1 or len(colour) != 6:
                raise SystemExit("%s:%d: bad size or colour" % (table, number))
            yield path, int(width), int(height), bytes.fromhex(colour)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    table, out = argv[1], argv[2]
    entries = []
    seen = {}
    for path, width, height, rgb in rows(table):
        # Rows added by two tools alike name one image; a repeat that differs is a mistake.
        if path in seen:
            if seen[path] != (width, height, rgb):
                raise SystemExit("%s: %s twice, differently" % (table, path))
            continue
        seen[path] = (width, height, rgb)
        target = os.path.join(out, path + ".png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        write_if_changed(target, png(width, height, rgb))
        entries.append('    <file alias="%s">%s.png</file>' % (path, path))
    qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n%s\n</qresource>\n</RCC>\n" % "\n".join(entries)
    write_if_changed(os.path.join(out, "titlerimages.qrc"), qrc.encode())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
