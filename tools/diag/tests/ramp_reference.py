"""The framebuffer pictures of ramp rendered with numpy from their description, then laid into a
buffer of the device's layout (bytes per pixel, bytes per line, visible size, mapped length) and
compared with the bytes the program wrote.

usage: ramp_reference.py PATTERN BPP XRES YRES LINE LEN ROFF RLEN GOFF GLEN BOFF BLEN FILE
The buffer starts filled with 0xA5 bytes (what a test puts there before drawing). Exit 0 when equal.
"""
import sys

import numpy as np

W, H = 1920, 1080


def render(pattern, r, g, b):
    """(value, drawn) arrays over the 1920 x 1080 picture."""
    val = np.zeros((H, W), dtype=np.uint64)
    drawn = np.zeros((H, W), dtype=bool)

    def put(ys, xs, v):
        val[ys, xs] = v
        drawn[ys, xs] = True

    mx = [((1 << c[1]) - 1) << c[0] for c in (r, g, b)]
    lv = lambda c, v: v << c[0]
    if pattern == "ramp":
        white = mx[0] | mx[1] | mx[2]
        for x in range(0, W, 8):
            put(slice(0, 1072), x, white)
        for y in range(0, H, 8):
            put(y, slice(0, 1911), white)
        for i in range(1728):
            x = 96 + i
            rv = (i * ((1 << r[1]) - 1) // 1727) << r[0]
            gv = (i * ((1 << g[1]) - 1) // 1727) << g[0]
            bv = (i * ((1 << b[1]) - 1) // 1727) << b[0]
            for y0, v in ((96, rv), (280, gv), (464, bv), (648, rv | gv | bv)):
                put(slice(y0, y0 + 184), x, v)
    elif pattern == "cb":
        bars = [lv(r, 255) | lv(g, 255) | lv(b, 255), lv(r, 192) | lv(g, 192), lv(g, 192) | lv(b, 192),
                lv(g, 192), lv(r, 192) | lv(b, 192), lv(r, 192), lv(b, 192), 0]
        for k, v in enumerate(bars):
            put(slice(0, H), slice(k * 240, (k + 1) * 240), v)
    elif pattern in ("white", "black"):
        put(slice(0, H), slice(0, W), lv(r, 255) | lv(g, 255) | lv(b, 255) if pattern == "white" else 0)
    else:
        u, v = 64, 54
        put(slice(0, H), slice(1280, W), lv(g if pattern == "ok" else r, 255))
        if pattern == "ok":
            blocks = [(1408, 108, u, 6 * v), (1728, 108, u, 6 * v), (1472, 54, 4 * u, v), (1472, 432, 4 * u, v),
                      (1408, 594, u, 8 * v)] + [(x, y, u, v) for x, y in (
                          (1472, 756), (1536, 702), (1600, 648), (1664, 594),
                          (1536, 810), (1600, 864), (1664, 918), (1728, 972))]
        else:
            blocks = [(1408, 54, u, 8 * v), (1728, 54, u, 8 * v), (1472, 108, u, v), (1536, 162, u, 2 * v),
                      (1600, 270, u, 2 * v), (1664, 378, u, v), (1408, 648, u, 6 * v), (1728, 648, u, v),
                      (1728, 864, u, 2 * v), (1472, 594, 4 * u, v), (1472, 972, 4 * u, v), (1600, 810, 4 * u, v)]
        for x, y, w, h in blocks:
            put(slice(y, min(y + h, H)), slice(x, x + w), 0)
    return val, drawn


def main(argv):
    pattern = argv[1]
    bpp, xres, yres, line, length = (int(a) for a in argv[2:7])
    r, g, b = (int(argv[7]), int(argv[8])), (int(argv[9]), int(argv[10])), (int(argv[11]), int(argv[12]))
    got = np.fromfile(argv[13], dtype=np.uint8)
    want = np.full(len(got), 0xA5, dtype=np.uint8)
    val, drawn = render(pattern, r, g, b)
    ys, xs = np.nonzero(drawn[:yres, :xres])
    for byte in range(bpp):
        at = ys.astype(np.int64) * line + xs.astype(np.int64) * bpp + byte
        keep = ys.astype(np.int64) * line + xs.astype(np.int64) * bpp + bpp <= length
        want[at[keep]] = ((val[ys[keep], xs[keep]] >> np.uint64(8 * byte)) & np.uint64(0xFF)).astype(np.uint8)
    if len(got) != len(want) or not np.array_equal(got, want):
        diff = np.nonzero(got != want)[0]
        print(f"{len(diff)} bytes differ, first at {diff[:5]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
