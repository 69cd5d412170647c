"""Reads an X window dump (xwd, ZPixmap of 24 or 32 bits per pixel) and prints the colour of the
given points as "x,y r g b" lines.

usage: xwd_probe.py FILE X,Y [X,Y ...]
"""
import struct
import sys

import numpy as np


def load(path):
    data = open(path, "rb").read()
    head = struct.unpack(">25I", data[:100])
    header_size, _, fmt, _, width, height = head[:6]
    byte_order, bpp, bpl = head[7], head[11], head[12]
    masks = head[14:17]
    ncolors = head[19]
    if fmt != 2 or bpp not in (24, 32):
        raise SystemExit(f"unsupported dump: format {fmt}, {bpp} bits per pixel")
    start = header_size + 12 * ncolors
    raw = np.frombuffer(data[start:start + bpl * height], dtype=np.uint8).reshape(height, bpl)
    step = bpp // 8
    px = raw[:, :width * step].reshape(height, width, step).astype(np.uint32)
    order = range(step) if byte_order == 0 else reversed(range(step))
    pix = np.zeros((height, width), dtype=np.uint32)
    for shift, k in enumerate(order):
        pix |= px[:, :, k] << np.uint32(8 * shift)
    return pix, masks


def channel(v, mask):
    shift = (mask & -mask).bit_length() - 1
    return (int(v) & mask) >> shift


def main(argv):
    pix, masks = load(argv[1])
    for point in argv[2:]:
        x, y = (int(a) for a in point.split(","))
        v = pix[y, x]
        print(f"{x},{y} {channel(v, masks[0])} {channel(v, masks[1])} {channel(v, masks[2])}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
