"""The image readers against OpenCV (cv2.imread with IMREAD_UNCHANGED) on files made here with zlib and
struct only: RGBA, RGB, RGB with a transparency colour and 16-bit PNGs, PPMs with comments before every
header line and of maximum value 65535, and the two fields of 1080-line pictures."""
import os
import struct
import sys
import zlib

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fwqor_py  # noqa: E402


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes(pixels, colour_type, depth, trns=None):
    """pixels: (h, w, channels) uint8 or big-endian-ready uint16 array."""
    h, w = pixels.shape[:2]
    raw = pixels.astype(">u2").tobytes() if depth == 16 else pixels.astype(np.uint8).tobytes()
    row = len(raw) // h
    filtered = b"".join(b"\x00" + raw[r * row:(r + 1) * row] for r in range(h))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour_type, 0, 0, 0))
    if trns is not None:
        out += chunk(b"tRNS", struct.pack(">HHH", *trns))
    return out + chunk(b"IDAT", zlib.compress(filtered)) + chunk(b"IEND", b"")


def ppm_bytes(rgb, maxval=255, comments=False, raster=None):
    h, w = rgb.shape[:2]
    head = b""
    for line in (b"P6", b"%d %d" % (w, h), b"%d" % maxval):
        if comments:
            head += b"# a comment before the line\n"
        head += line + b"\n"
    return head + (raster if raster is not None else rgb.astype(np.uint8).tobytes())


def picture(w, h, channels, seed):
    rng = np.random.default_rng(seed)
    return rng.integers(0, 256, size=(h, w, channels), dtype=np.uint16 if channels > 4 else np.uint8)


def to_rgba(img):
    """cv2's BGR(A) as RGBA, 8-bit."""
    if img.dtype == np.uint16:
        img = (img >> 8).astype(np.uint8)
    if img.shape[2] == 3:
        img = np.dstack([img[..., ::-1], np.full(img.shape[:2], 255, np.uint8)])
    else:
        img = img[..., [2, 1, 0, 3]]
    return img


def main():
    dump = sys.argv[1]
    failures = []
    with fwqor_py.work_dir() as d:
        files = {}
        rgba = picture(64, 8, 4, 1)
        rgb = picture(64, 8, 3, 2)
        rgb[2, 5] = (10, 20, 30)
        rgb[7, 63] = (10, 20, 30)
        deep = np.random.default_rng(3).integers(0, 65536, size=(8, 64, 3), dtype=np.uint16)
        tall = picture(64, 1080, 3, 4)
        files["rgba.png"] = png_bytes(rgba, 6, 8)
        files["rgb.png"] = png_bytes(rgb, 2, 8)
        files["trns.png"] = png_bytes(rgb, 2, 8, trns=(10, 20, 30))
        files["deep.png"] = png_bytes(deep, 2, 16)
        files["plain.ppm"] = ppm_bytes(rgb)
        files["comments.ppm"] = ppm_bytes(rgb, comments=True)
        deep_raster = deep.astype(">u2").tobytes()
        files["deep.ppm"] = ppm_bytes(rgb, maxval=65535, raster=deep_raster)
        files["tall.ppm"] = ppm_bytes(tall)
        files["tall.png"] = png_bytes(tall, 2, 8)
        for name, data in files.items():
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)

        expected = {}
        for name in ("rgba.png", "rgb.png", "deep.png", "plain.ppm", "tall.ppm", "tall.png", "trns.png"):
            expected[name] = to_rgba(cv2.imread(os.path.join(d, name), cv2.IMREAD_UNCHANGED))
        # A comment before the magic line is more than cv2 takes; the picture is the plain file's.
        expected["comments.ppm"] = expected["plain.ppm"]
        # The transparency colour becomes alpha 0, every other colour alpha 255.
        trns = expected["trns.png"]
        alpha = np.where((trns[..., :3] == (10, 20, 30)).all(axis=2), 0, 255).astype(np.uint8)
        if not np.array_equal(trns[..., 3], alpha) or (alpha == 0).sum() != 2:
            failures.append("cv2 does not expand the transparency colour as expected")
        # A maximum value of 65535 is still read as 8-bit samples: the raster's first bytes, row by row.
        raw = np.frombuffer(deep_raster, dtype=np.uint8)[:64 * 8 * 3].reshape(8, 64, 3)
        expected["deep.ppm"] = np.dstack([raw, np.full((8, 64), 255, np.uint8)])
        if cv2.imread(os.path.join(d, "deep.ppm"), cv2.IMREAD_UNCHANGED).dtype != np.uint16:
            failures.append("cv2 does not see deep.ppm as 16-bit")

        jobs = []
        for name in expected:
            jobs.append("src=file:%s,w=2,h=2,from=host,out=%s" % (os.path.join(d, name), os.path.join(d, name + ".rgba")))
        for name in ("tall.ppm", "tall.png"):
            for buf in (0, 1):
                jobs.append("src=file:%s,interlace=1,buffer=%d,from=host,out=%s" % (
                    os.path.join(d, name), buf, os.path.join(d, "%s.%d.rgba" % (name, buf))))
        jobs += ["size=" + os.path.join(d, n) for n in ("deep.ppm", "deep.png", "rgb.png", "comments.ppm")]
        out = fwqor_py.run_dump(dump, jobs)
        sizes = out[-4:]
        if sizes != ["0 64 8 2", "0 64 8 2", "0 64 8 1", "0 64 8 1"]:
            failures.append("size queries: %s" % sizes)

        for name, want in expected.items():
            got = fwqor_py.read_rgba(os.path.join(d, name + ".rgba"), want.shape[1], want.shape[0])
            if not np.array_equal(got, want):
                failures.append("%s: %d pixels differ from cv2" % (name, int((got != want).any(axis=2).sum())))
        for name in ("tall.ppm", "tall.png"):
            whole = expected[name]
            for buf in (0, 1):
                got = fwqor_py.read_rgba(os.path.join(d, "%s.%d.rgba" % (name, buf)), 64, 540)
                if not np.array_equal(got, whole[buf::2]):
                    failures.append("%s field %d: not rows %d, %d ... %d" % (name, buf, buf, buf + 2, 1078 + buf))
    for f in failures:
        print("FAIL:", f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
