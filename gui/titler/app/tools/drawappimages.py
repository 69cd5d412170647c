"""Draws the titler window's and tools bar's images from their table, and the Qt resource collection
that names them. A row is flat (every pixel the colour; "none" for fully transparent) or an icon (a
transparent picture with a block of the colour in its upper middle, where the caption leaves room).
Standard library only.

    drawappimages.py <table> <output folder>   writes <folder>/<path>.png and <folder>/titlerappimages.qrc
"""

import os
import struct
import sys
import zlib


def png(width, height, pixel_at):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += pixel_at(x, y)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def draw(kind, width, height, colour):
    clear = b"\x00\x00\x00\x00"
    solid = clear if colour == "none" else bytes.fromhex(colour) + b"\xff"
    if kind == "flat":
        return png(width, height, lambda x, y: solid)
    # icon: a block 40 x 28 centred across, 8 px from the top
    left, top = (width - 40) // 2, 8
    return png(width, height, lambda x, y: solid if left <= x < left + 40 and top <= y < top + 28 else clear)


def main(argv):
    table, out = argv[1], argv[2]
    entries, seen = [], set()
    with open(table, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split(";", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 5 or parts[1] not in ("flat", "icon"):
                raise SystemExit("%s:%d: expected path flat|icon width height colour" % (table, number))
            path, kind, width, height, colour = parts
            if path in seen:
                raise SystemExit("%s: %s twice" % (table, path))
            seen.add(path)
            target = os.path.join(out, path + ".png")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            data = draw(kind, int(width), int(height), colour)
            try:
                with open(target, "rb") as old:
                    same = old.read() == data
            except OSError:
                same = False
            if not same:
                with open(target, "wb") as new:
                    new.write(data)
            entries.append('    <file alias="%s">%s.png</file>' % (path, path))
    qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n%s\n</qresource>\n</RCC>\n" % "\n".join(entries)
    path = os.path.join(out, "titlerappimages.qrc")
    try:
        with open(path) as old:
            if old.read() == qrc:
                return 0
    except OSError:
        pass
    with open(path, "w") as new:
        new.write(qrc)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
