"""The 22 test patterns made by an independent generator written from the pattern table (numpy), compared
byte for byte with what the framework puts in a texture's host buffer: 1920 x 1080 progressive, both
fields of 1920 x 1080 interlaced, 720 x 486; and uint8ToFp16 against numpy's half floats."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fwqor_py  # noqa: E402

MAX, MID, LOW = 255, 128, 16
N_PATTERNS = 22
H_SWEEP = 19


def scaled(v, n):
    """Truncated v x MAX / n in single precision."""
    return ((v.astype(np.float32) * np.float32(MAX)) / np.float32(n)).astype(np.int64)


def bar_tables(sig):
    level = 0.75 if sig == 18 else 1.0
    rgb = [(1, 1, 1), (1, 1, 0), (0, 1, 1), (0, 1, 0), (1, 0, 1), (1, 0, 0), (0, 0, 1), (0, 0, 0)]
    return [tuple(np.float32(c * (1.0 if i == 0 else level)) for c in col) for i, col in enumerate(rgb)]


def pattern(sig, width, height, fd):
    """(height, width, 4) array of Cr, Y, Cb, K (the texture's R, G, B, A)."""
    y, x = np.mgrid[0:height, 0:width].astype(np.int64)
    out = np.zeros((height, width, 4), dtype=np.int64)

    def put(mask, cr, yy, cb, k):
        for i, v in enumerate((cr, yy, cb, k)):
            out[..., i] = np.where(mask, v, out[..., i])

    every = np.ones_like(x, dtype=bool)
    if sig == 0:  # COMBI
        g = np.where(y < 256, y & 255, x & 255)
        put(every, g, g, g, MAX)
        zero = np.zeros_like(x)
        put(y == 0, zero, zero, x & 255, zero)
        put(y == 1, zero, x & 255, zero, zero)
        put(y == 2, x & 255, zero, zero, zero)
        put(y == 3, zero, zero, zero, x & 255)
    elif sig in (1, 6, 7):  # H_RAMP, and both 10-bit ramps at one byte per component
        put(every, x & 255, x & 255, x & 255, MAX)
    elif sig == 2:
        put(every, y & 255, y & 255, y & 255, MAX)
    elif sig == 3:
        put(every, scaled(x, width), MID, scaled(y, height), MAX)
    elif sig == 4:
        g = scaled(x, width)
        put(every, g, g, g, MAX)
    elif sig == 5:
        put(every, MID, scaled(x, width), MID, MAX)
    elif sig == 8:
        g = (MAX - x) & MAX
        put(every, g, g, g, g)
    elif sig == 9:  # CENTRE
        on = (x == width // 2) | (x == width // 2 - 1)
        if fd in (0, 2):
            on |= y == height // 2
        if fd in (1, 2):
            on |= y == height // 2 - 1
        put(every, 0, 0, 0, MAX)
        put(on, MAX - 1, MAX - 1, MAX - 1, MAX)
    elif sig == 10:
        border = (x == 0) | (x == width - 1) | (y == 0) | (y == height - 1)
        put(every, MID, np.where(border, MAX - 1, 0), MID, MAX)
    elif sig == 11:
        put(every, MID, np.where(x % 3 == 2, MAX - 1, 0), MID, MAX)
    elif sig == 12:
        put(every, MID, np.where((y % 100 == 0) | (y % 100 == 1), MAX - 1, 0), MID, MAX)
    elif sig == 13:
        put(every, MID, LOW, MID, MAX)
        put(x == width // 2, MAX - 1, MAX - 1, MAX - 1, MAX)
    elif sig == 14:  # CIRCLE
        r = width // 16
        put(every, 0, 0, 0, MAX)
        for row in range(height):
            dy = row - height // 2 if fd == 2 else 2 * row - height + fd
            if -r < dy < r:
                h = int(math.sqrt(r * r - dy * dy))
                dx = np.arange(width) - width // 2
                inside = (-h < dx) & (dx < h)
                out[row, inside] = MAX
    elif sig == 15:
        put(every, MID, np.where(x % 50 == y % 50, 0, MAX - 1), MID, MAX)
    elif sig == 16:  # COLOUR_MATS
        q = width // 4
        top = y < height // 2
        cols = [x < q, (x >= q) & (x < width // 2), (x >= width // 2) & (x < 3 * q), x >= 3 * q]
        upper = [(MAX - 1, 0, 0), (0, MAX - 1, 0), (0, 0, MAX - 1), (MID, MID, MID)]
        lower = [(MAX - 1, 0, MID), (MID, MAX - 1, MID), (0, MID, MAX - 1), (MID, MID, MID)]
        for c, a, b in zip(cols, upper, lower):
            put(c & top, *a, MAX)
            put(c & ~top, *b, MAX)
    elif sig in (17, 18):
        tables = bar_tables(sig)
        bar = (x // (width // 8)) & 7
        for i, (cr, yy, cb) in enumerate(tables):
            put(bar == i, int(cr * MAX) & MAX, int(yy * MAX) & MAX, int(cb * MAX) & MAX, MAX)
    elif sig == H_SWEEP:
        c = np.zeros(width, dtype=np.int64)
        v = np.zeros(width, dtype=np.int64)
        for col in range(width):
            X = np.float32(col)
            t = np.float32(0.5) * X / np.float32(width)
            c[col] = int((math.sin(float(t) * 0.5 * float(X) * math.pi) * 0.4 + 0.5) * MAX) & MAX
            v[col] = int((math.sin(float(X) * float(t) * math.pi) * 0.4 + 0.5) * MAX) & MAX
        put(every, c[None, :], v[None, :], c[None, :], MAX)
    elif sig == 20:
        put(every, 0, 0, 0, MAX)
    elif sig == 21:
        put(every, MAX, MAX, MAX, MAX)
    return out.astype(np.uint8)


CONFIGS = [
    # name, width, height, interlace, buffer, (generator height, field selector)
    ("1920x1080", 1920, 1080, 0, 0, 1080, 2),
    ("1920x1080i-field0", 1920, 1080, 1, 0, 540, 0),
    ("1920x1080i-field1", 1920, 1080, 1, 1, 540, 1),
    ("720x486", 720, 486, 0, 0, 486, 2),
]


def check_patterns(dump):
    failures = []
    with fwqor_py.work_dir() as d:
        for sig in range(N_PATTERNS):
            jobs = []
            for name, w, h, il, buf, _, _ in CONFIGS:
                out = os.path.join(d, "%d-%s.rgba" % (sig, name))
                jobs.append("src=pattern:%d,w=%d,h=%d,interlace=%d,buffer=%d,from=host,out=%s" % (sig, w, h, il, buf, out))
            if sig in (0, 18):  # the texture read back holds the same bytes
                jobs.append("src=pattern:%d,w=1920,h=1080,from=texture,out=%s" % (sig, os.path.join(d, "tex.rgba")))
            fwqor_py.run_dump(dump, jobs)
            for name, w, h, il, buf, gh, fd in CONFIGS:
                path = os.path.join(d, "%d-%s.rgba" % (sig, name))
                got = fwqor_py.read_rgba(path, w, gh)
                want = pattern(sig, w, gh, fd)
                diff = np.abs(got.astype(np.int64) - want.astype(np.int64))
                limit = 1 if sig == H_SWEEP else 0
                if diff.max() > limit:
                    at = np.argwhere(diff > limit)[0]
                    failures.append("pattern %d %s: %d pixels differ, first at row %d column %d: %s, wanted %s" % (
                        sig, name, int((diff > limit).any(axis=2).sum()), at[0], at[1], got[at[0], at[1]], want[at[0], at[1]]))
                os.remove(path)
            if sig in (0, 18):
                tex = fwqor_py.read_rgba(os.path.join(d, "tex.rgba"), 1920, 1080)
                if not np.array_equal(tex, pattern(sig, 1920, 1080, 2)):
                    failures.append("pattern %d: the texture read back differs from its host buffer" % sig)
                os.remove(os.path.join(d, "tex.rgba"))
    return failures


def check_part_cases():
    failures = []
    bars = pattern(18, 1920, 2, 2)
    if list(bars[0, 0]) != [255, 255, 255, 255] or list(bars[0, 240]) != [191, 191, 0, 255]:
        failures.append("generator: 75 % bars")
    if pattern(9, 1920, 540, 0)[270, 5, 0] != 254 or pattern(9, 1920, 540, 1)[269, 5, 0] != 254:
        failures.append("generator: centre lines")
    return failures


def check_half_floats(dump):
    lines = fwqor_py.run_dump(dump, ["fp16table"])
    ours = [int(v, 16) for v in lines]
    theirs = [int(np.float16(v / 255.0).view(np.uint16)) for v in range(256)]
    failures = []
    if ours[0] != 0x0000 or ours[255] != 0x3C00 or theirs[255] != 0x3C00:
        failures.append("half floats of 0 and 255: %04x %04x" % (ours[0], ours[255]))
    for v in range(256):
        if abs(ours[v] - theirs[v]) > 1:
            failures.append("half float of %d: %04x, numpy %04x" % (v, ours[v], theirs[v]))
    return failures


def main():
    dump = sys.argv[1]
    failures = check_part_cases() + check_half_floats(dump) + check_patterns(dump)
    for f in failures:
        print("FAIL:", f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
