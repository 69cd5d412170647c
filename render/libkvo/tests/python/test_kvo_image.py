"""The image toolkit of the vision library against numpy and OpenCV, through kvo-run."""
import math
import unittest

import cv2
import numpy as np

from kvorun import CHANNELS, FILL, Run, step, tempfolder

SIZES = [(1920, 1080), (1919, 1079), (33, 17)]


def picture(width, height, channels=1, seed=1, kind=np.uint8):
    rng = np.random.default_rng(seed + width * 7 + height)
    if kind == np.int16:
        return rng.integers(-32768, 32768, size=(height, width), dtype=np.int16)
    shape = (height, width) if channels == 1 else (height, width, channels)
    return rng.integers(0, 256, size=shape, dtype=np.uint8)


def smooth_picture(width, height, seed=1):
    """Noise with structure (a blurred random field), so that filters see edges and flat parts."""
    base = picture(width, height, 1, seed).astype(np.float32)
    return np.clip(cv2.GaussianBlur(base, (0, 0), 3) * 3 - 256, 0, 255).astype(np.uint8)


class Case(unittest.TestCase):
    def setUp(self):
        self._folder = tempfolder()
        self.run = Run(self._folder.name)

    def tearDown(self):
        self._folder.cleanup()

    def assertEqualArrays(self, a, b, msg=""):
        a = np.asarray(a)
        b = np.asarray(b)
        self.assertEqual(a.shape, b.shape, msg)
        bad = np.argwhere(a != b)
        self.assertEqual(len(bad), 0, "%s: %d differ, first at %s: %s != %s" % (
            msg, len(bad), bad[:1].tolist(), a[tuple(bad[0])] if len(bad) else "", b[tuple(bad[0])] if len(bad) else ""))

    def assertWithin(self, a, b, limit, msg=""):
        diff = np.abs(np.asarray(a).astype(np.int64) - np.asarray(b).astype(np.int64))
        self.assertLessEqual(int(diff.max()) if diff.size else 0, limit, msg)


def f32(v):
    return np.float32(v)


def yuv_reference(yuv, width, vector):
    """BT.709 equations of the library in single precision; yuv is (height, >= width rounded to pairs, 2)."""
    h = yuv.shape[0]
    pairs = (width - 1) // 2 + 1
    raw = yuv.reshape(h, -1)[:, :4 * pairs].reshape(h, pairs, 4).astype(np.int32)
    u = (raw[:, :, 0] - 128).astype(np.float32)
    v = (raw[:, :, 2] - 128).astype(np.float32)
    out = []
    for k in (1, 3):
        yp = f32(1.164) * (raw[:, :, k] - 16).astype(np.float32)
        if vector:
            r = f32(1.793) * v + yp
            g = (f32(-0.213) * u + f32(-0.534) * v) + yp
            b = f32(2.115) * u + yp
            out.append(np.stack([np.clip(np.rint(c), 0, 255) for c in (r, g, b)], -1))
        else:
            r = yp + f32(1.793) * v
            g = yp - f32(0.213) * u - f32(0.534) * v
            b = yp + f32(2.115) * u
            out.append(np.stack([np.where(c < 0, 0, np.where(c > 255, 255, np.trunc(c))) for c in (r, g, b)], -1))
    rgb = np.stack(out, 2).reshape(h, 2 * pairs, 3)
    return rgb.astype(np.uint8)


class Conversions(Case):
    def test_channel_swaps_equal_opencv(self):
        names = {8: "BGR", 16: "BGRA", 24: "RGB", 32: "RGBA"}
        for width, height in SIZES:
            for src_kind in (8, 16, 24, 32):
                src = picture(width, height, CHANNELS[src_kind], seed=src_kind)
                for dst_kind in (8, 16, 24, 32):
                    if dst_kind == src_kind:
                        continue
                    out = self.run("convert", src=(src, src_kind), dst=(width, height, dst_kind))[:, :width]
                    code = getattr(cv2, "COLOR_%s2%s" % (names[src_kind], names[dst_kind]))
                    expected = cv2.cvtColor(src, code)
                    label = "%s to %s %dx%d" % (names[src_kind], names[dst_kind], width, height)
                    self.assertEqualArrays(out[:, :, :3], expected[:, :, :3], label)
                    if CHANNELS[dst_kind] == 4:
                        alpha = src[:, :, 3] if CHANNELS[src_kind] == 4 else np.zeros((height, width), np.uint8)
                        self.assertEqualArrays(out[:, :, 3], alpha, label + " alpha")

    def test_grey_is_the_floor_of_the_mean(self):
        for width, height in SIZES:
            for src_kind in (8, 16, 24, 32):
                src = picture(width, height, CHANNELS[src_kind], seed=3)
                mean = src[:, :, :3].astype(np.int32).sum(-1) // 3
                grey = self.run("convert", src=(src, src_kind), dst=(width, height, 0))
                self.assertEqualArrays(grey[:, :width, 0], mean)
                wide = self.run("convert", src=(src, src_kind), dst=(width, height, 3))
                self.assertEqualArrays(wide[:, :width, 0], mean)

    def test_grey_and_signed_grey(self):
        for width, height in SIZES:
            grey = picture(width, height, 1, seed=4)
            wide = self.run("convert", src=(grey, 0), dst=(width, height, 3))
            self.assertEqualArrays(wide[:, :width, 0], grey)
            for kind in (8, 16, 24, 32):
                colour = self.run("convert", src=(grey, 0), dst=(width, height, kind))[:, :width]
                for c in range(3):
                    self.assertEqualArrays(colour[:, :, c], grey)
                if CHANNELS[kind] == 4:
                    self.assertFalse(colour[:, :, 3].any())
            signed = picture(width, height, kind=np.int16, seed=5)
            expected = ((np.abs(signed.astype(np.int32)) >> 7) & 0xFF).astype(np.uint8)
            back = self.run("convert", src=(signed, 3), dst=(width, height, 0))
            self.assertEqualArrays(back[:, :width, 0], expected)
            for kind in (8, 32):
                colour = self.run("convert", src=(signed, 3), dst=(width, height, kind))[:, :width]
                self.assertEqualArrays(colour[:, :, 1], expected)

    def test_uyvy_to_colour_follows_the_equations(self):
        for width, height in SIZES:
            src = picture(width, height, 2, seed=6)
            padded = np.zeros((height, step(width), 2), np.uint8)
            padded[:, :width] = src
            for kind, vector, red_first in ((24, False, True), (8, False, False), (32, True, True), (16, True, False)):
                out = self.run("convert", src=(src, 40), dst=(width, height, kind))
                rgb = yuv_reference(padded, width, vector)
                if not red_first:
                    rgb = rgb[:, :, ::-1]
                label = "kind %d %dx%d" % (kind, width, height)
                self.assertEqualArrays(out[:, :width, :3], rgb[:, :width], label)
                if CHANNELS[kind] == 4:
                    self.assertFalse(out[:, :width, 3].any())
                if not vector:
                    written = width + (width % 2)
                    self.assertEqualArrays(out[:, width:written, :3], rgb[:, width:written], label + " padding")
                    self.assertTrue((out[:, written:] == FILL).all(), label + " beyond the pair")
            grey = self.run("convert", src=(src, 40), dst=(width, height, 0))
            self.assertEqualArrays(grey[:, :width, 0], src[:, :, 1])

    def test_uyvy_hand_pairs(self):
        # U 128, Y 16, V 128, Y 235: black and 254 truncated, 255 rounded; V 255 clamps red up.
        pairs = np.array([[[128, 16], [128, 235], [128, 235], [255, 235], [128, 16], [0, 16]]], np.uint8)
        rgb = self.run("convert", src=(pairs, 40), dst=(6, 1, 24))[0, :6]
        rgba = self.run("convert", src=(pairs, 40), dst=(6, 1, 32))[0, :6]
        self.assertEqual(rgb[0].tolist(), [0, 0, 0])
        self.assertEqual(rgb[1].tolist(), [254, 254, 254])
        self.assertEqual(rgba[1].tolist(), [255, 255, 255, 0])
        self.assertEqual(rgb[2][0], 255)
        self.assertEqual(rgb[4][0], 0)


class Filters(Case):
    def test_gaussian_5x5(self):
        for width, height in SIZES:
            src = smooth_picture(width, height)
            out, half = self.run("gauss5", src=(src, 0), dst=(width, height, 0), half=((width + 1) // 2, (height + 1) // 2, 0),
                                 tmp=(width, height, 3))
            out = out[:, :, 0]
            expected = cv2.GaussianBlur(src, (5, 5), 0)
            self.assertWithin(out[2:-2, 2:width - 2], expected[2:-2, 2:-2], 1)
            border = np.ones((height, width), bool)
            border[2:-2, 2:-2] = False
            self.assertFalse(out[:, :width][border].any())
            self.assertEqualArrays(half[:, :(width + 1) // 2, 0], out[::2, :width:2])

    def test_gaussian_7x7(self):
        kernel = np.array([2, 7, 14, 18, 14, 7, 2], np.float64) / 64
        for width, height in SIZES:
            src = smooth_picture(width, height, seed=2)
            out, half = self.run("gauss7", src=(src, 0), dst=(width, height, 0), half=((width + 1) // 2, (height + 1) // 2, 0),
                                 tmp=(width, height, 0))
            out = out[:, :, 0]
            expected = cv2.sepFilter2D(src, -1, kernel, kernel)
            self.assertWithin(out[3:-3, 8:width - 8], expected[3:-3, 8:width - 8], 1, "%dx%d" % (width, height))
            self.assertTrue((out[:, :8] == FILL).all())
            self.assertTrue((out[:3] == FILL).all() and (out[-3:] == FILL).all())
            ys, xs = np.arange(4, height - 3, 2), np.arange(8, width - 8, 2)
            self.assertEqualArrays(half[np.ix_(ys // 2, xs // 2)][:, :, 0], out[np.ix_(ys, xs)])

    def test_laplacian_equals_filter2d(self):
        kernel = np.zeros((11, 11), np.float32)
        kernel[5, 0] = kernel[5, 10] = kernel[0, 5] = kernel[10, 5] = 1
        kernel[5, 5] = -4
        for width, height in SIZES:
            src = picture(width, height, seed=8)
            out = self.run("laplacian", src=(src, 0), dst=(width, height, 3))[:, :, 0]
            expected = cv2.filter2D(src, cv2.CV_16S, kernel)
            self.assertEqualArrays(out[5:-5, 8:width - 8], expected[5:-5, 8:width - 8])
            fill = np.int16(np.uint16(FILL * 257).view(np.int16))
            self.assertTrue((out[:5] == fill).all() and (out[-5:] == fill).all() and (out[:, :8] == fill).all())

    def test_sobel_magnitude(self):
        for width, height in SIZES:
            src = picture(width, height, seed=9)
            out = self.run("sobel", src=(src, 0), dst=(width, height, 3))[:, :, 0]
            gx = cv2.Sobel(src, cv2.CV_16S, 1, 0, ksize=3).astype(np.float64)
            gy = cv2.Sobel(src, cv2.CV_16S, 0, 1, ksize=3).astype(np.float64)
            expected = np.rint(np.hypot(gx, gy))
            last = 16
            while last + 4 < width - 16:
                last += 4
            end = last + 4  # first column after the last block
            self.assertWithin(out[1:-1, 16:end], expected[1:-1, 16:end], 1)
            self.assertFalse(out[1:-1, end:end + 4].any())
            fill = np.int16(np.uint16(FILL * 257).view(np.int16))
            self.assertTrue((out[1:-1, :16] == fill).all() and (out[1:-1, end + 4:] == fill).all())

    def test_median_equals_opencv(self):
        for width, height in SIZES:
            src = picture(width, height, seed=10)
            for n in (1, 2):
                out = self.run("median", src=(src, 0), dst=(width, height, 0), n=n)[:, :width, 0]
                expected = cv2.medianBlur(src, 2 * n + 1)
                self.assertEqualArrays(out[n:-n, n:-n], expected[n:-n, n:-n], "n=%d" % n)
                self.assertFalse(out[:n].any() or out[-n:].any() or out[:, :n].any() or out[:, -n:].any())


class Geometry(Case):
    def test_half_crop_border_and_mirrors(self):
        for width, height in SIZES:
            for kind in (0, 3, 8, 16, 24, 32):
                src = picture(width, height, CHANNELS[kind], seed=kind) if kind != 3 else picture(width, height, kind=np.int16)
                src = src.reshape(height, width, -1)
                label = "kind %d %dx%d" % (kind, width, height)
                half = self.run("half", src=(src, kind), dst=(width // 2, height // 2, kind))[:, :width // 2]
                self.assertEqualArrays(half, src[0:height // 2 * 2:2, 0:width // 2 * 2:2], label)
                crop = self.run("deborder", src=(src, kind), dst=(width - 6, height - 6, kind), size=3)
                self.assertEqualArrays(crop[:, :width - 6], src[3:-3, 3:-3], label)
                grown = self.run("enborder", src=(src, kind), dst=(width + 6, height + 6, kind), size=3)
                self.assertEqualArrays(grown[:, :width + 6], np.pad(src, ((3, 3), (3, 3), (0, 0)), mode="edge"), label)
                for op, code in (("mirror-h", 1), ("mirror-v", 0), ("mirror-vh", -1)):
                    out = self.run(op, src=(src, kind), dst=(width, height, kind))[:, :width]
                    self.assertEqualArrays(out, cv2.flip(src, code).reshape(height, width, -1), label + " " + op)

    def test_area_average_close_to_opencv(self):
        for (width, height), (W, H) in zip(SIZES, [(1280, 720), (1000, 500), (20, 10)]):
            src = picture(width, height, 4, seed=11)
            out = self.run("area", src=(src, 32), dst=(W, H, 32))[:, :W]
            self.assertWithin(out, cv2.resize(src, (W, H), interpolation=cv2.INTER_AREA), 2, "%dx%d" % (W, H))

    def test_nearest_equals_nearest_exact(self):
        # Ratios with an odd numerator never put a sample position exactly on a pixel edge, where
        # OpenCV's fixed-point positions take the pixel before; positions within 0.02 of an edge are
        # left out (OpenCV's 16-bit fraction of the step drifts by up to width / 65536 across a row).
        for (width, height), targets in zip(SIZES, [[(640, 360), (1152, 648)], [(1280, 720), (640, 360)], [(99, 51), (11, 17)]]):
            src = picture(width, height, 3, seed=12)
            for W, H in targets:
                out = self.run("nearest", src=(src, 24), dst=(W, H, 24))[:, :W]
                expected = cv2.resize(src, (W, H), interpolation=cv2.INTER_NEAREST_EXACT)
                clear = lambda n, size, target: np.abs(((2 * np.arange(n) + 1) * size / (2 * target) + 0.5) % 1 - 0.5) > 0.02
                rows, cols = clear(H, height, H), clear(W, width, W)
                self.assertGreater(cols.mean(), 0.9)
                self.assertEqualArrays(out[np.ix_(rows, cols)], expected[np.ix_(rows, cols)],
                                       "%dx%d to %dx%d" % (width, height, W, H))

    def test_warp_equals_opencv_away_from_halves(self):
        hom = np.array([[0.93, 0.06, 12.3], [-0.04, 1.02, -7.7], [1.3e-5, -2.1e-5, 1.0]])
        for width, height in SIZES[:2]:
            for kind in (0, 24, 32):
                src = picture(width, height, CHANNELS[kind], seed=13)
                out = self.run("warp", src=(src, kind), dst=(width, height, kind),
                               h=",".join(repr(float(np.float32(v))) for v in hom.flatten()))[:, :width]
                h32 = hom.astype(np.float32).astype(np.float64)
                # grey maps pixel centres and truncates: the same as rounding the position less one half
                shift = 0.5 if kind == 0 else 0.0
                m = np.array([[1, 0, -shift], [0, 1, -shift], [0, 0, 1]]) @ h32 @ np.array([[1, 0, shift], [0, 1, shift], [0, 0, 1]])
                expected = cv2.warpPerspective(src, m, (width, height), flags=cv2.INTER_NEAREST | cv2.WARP_INVERSE_MAP)
                ys, xs = np.mgrid[0:height, 0:width].astype(np.float64)
                q = m[2, 0] * xs + m[2, 1] * ys + m[2, 2]
                px = (m[0, 0] * xs + m[0, 1] * ys + m[0, 2]) / q
                py = (m[1, 0] * xs + m[1, 1] * ys + m[1, 2]) / q
                near_half = lambda p: np.abs(p - np.floor(p) - 0.5) < 1e-3
                usable = (px >= 0) & (py >= 0) & ~near_half(px) & ~near_half(py)
                out = out.reshape(height, width, -1)
                expected = expected.reshape(height, width, -1)
                self.assertGreater(usable.mean(), 0.9)
                self.assertEqualArrays(out[usable], expected[usable], "kind %d %dx%d" % (kind, width, height))

    def test_warp_rows(self):
        # (name, per format family (grey maps x + 0.5 and truncates, the others map x and round):
        # h13 and the source column of destination column x, None for zeros)
        width, height = 33, 5
        rows = [
            ("identity", {0: (0.0, lambda x: x), 1: (0.0, lambda x: x)}),
            ("plus 0.6", {0: (0.6, lambda x: x + 1), 1: (0.6, lambda x: x + 1)}),
            ("column 0 at -0.4", {0: (-0.9, lambda x: max(0, x - 1)), 1: (-0.4, lambda x: x)}),
            ("column 0 at -1.2", {0: (-1.7, lambda x: None if x == 0 else max(0, x - 2)), 1: (-1.2, lambda x: max(0, x - 1))}),
        ]
        for kind in (0, 3, 8, 16, 24, 32):
            src = picture(width, height, CHANNELS[kind], seed=kind) if kind != 3 else picture(width, height, kind=np.int16)
            src = src.reshape(height, width, -1)
            for name, families in rows:
                h13, column = families[0 if kind == 0 else 1]
                out = self.run("warp", src=(src, kind), dst=(width, height, kind), h="1,0,%r,0,1,0,0,0,1" % h13)[:, :width]
                label = "%s kind %d" % (name, kind)
                cols = [column(x) for x in range(width)]
                inside = [x for x in range(width) if cols[x] is not None and cols[x] < width]
                self.assertEqualArrays(out[:, inside], src[:, [cols[x] for x in inside]], label)
                outside = [x for x in range(width) if cols[x] is None or cols[x] >= width]
                self.assertFalse(out[:, outside].any(), label)


class PointOperations(Case):
    def test_stretch_close_to_normalize(self):
        for width, height in SIZES:
            src = (picture(width, height, seed=14) // 3 + 40).astype(np.uint8)
            out = self.run("adjust", src=(src, 0), dst=(width, height, 0))[:, :width, 0]
            self.assertWithin(out, cv2.normalize(src, None, 0, 255, cv2.NORM_MINMAX), 1)
        ten = np.tile(np.arange(10, 21, dtype=np.uint8), (3, 3))
        out = self.run("adjust", src=(ten, 0), dst=(ten.shape[1], 3, 0))[:, :ten.shape[1], 0]
        expected = np.rint((ten.astype(np.float32) - 10) * np.float32(25.5))
        self.assertEqualArrays(out, expected.astype(np.uint8))
        self.assertEqual(out[0, 5], 128)
        flat = np.full((4, 20), 77, np.uint8)
        self.assertFalse(self.run("adjust", src=(flat, 0), dst=(20, 4, 0))[:, :20].any())

    def test_threshold_equals_opencv(self):
        for width, height in SIZES:
            src = picture(width, height, seed=15)
            for t in (0, 1, 100, 255, 256, 300):
                out = self.run("binalize", src=(src, 0), dst=(width, height, 0), threshold=t)[:, :width, 0]
                _, expected = cv2.threshold(src, (t & 255) - 1, 255, cv2.THRESH_BINARY)
                self.assertEqualArrays(out, expected, "threshold %d" % t)

    @staticmethod
    def adaptive_reference(src):
        """A transcription of the sparse local-mean binarisation; None where the value means nothing."""
        h, w = src.shape
        # the last block of the horizontal pass reads into the row padding (zero in kvo-run's records)
        s = np.zeros((h, (w + 15) // 16 * 16 + 16), np.int32)
        s[:, :w] = src
        t = np.full((h, w), -1, np.int64)
        b = 16
        while b <= w - 17:
            for x in range(b, b + 8):
                t[:, x] = (2 * (s[:, x - 12] + s[:, x + 12]) + 7 * (s[:, x - 8] + s[:, x + 8]) +
                           14 * (s[:, x - 4] + s[:, x + 4]) + 18 * s[:, x]) >> 6
            b += 8
        out = np.full((h, w), -1, np.int64)
        if w <= 32 or h <= 32:
            return out
        for y in range(16, h - 16):
            m = (2 * (t[y - 12] + t[y + 12]) + 7 * (t[y - 8] + t[y + 8]) + 14 * (t[y - 4] + t[y + 4]) + 18 * t[y]) >> 6
            out[y, 16:w - 16] = np.where(s[y, 16:w - 16] >= m[16:w - 16], 255, 0)
        out[:, w - 16:] = -1
        out[:, :16] = -1
        return out

    def test_adaptive_equals_transcription(self):
        for width, height in SIZES + [(32, 32), (100, 40)]:
            src = smooth_picture(width, height, seed=16)
            out = self.run("adaptive", src=(src, 0), dst=(width, height, 0), tmp=(width, height, 0))[:, :width, 0]
            expected = self.adaptive_reference(src)
            meaningful = np.zeros((height, width), bool)
            meaningful[16:height - 16, 16:width - 16] = True
            meaningful &= expected >= 0
            self.assertEqualArrays(out[meaningful], expected[meaningful], "%dx%d" % (width, height))
            self.assertTrue((out[:16] == FILL).all() and (out[:, :16] == FILL).all())
            self.assertTrue((out[height - 16:] == FILL).all() if height > 16 else True)
            if width <= 32 or height <= 32:
                self.assertTrue((out == FILL).all())
        uniform = np.full((64, 64), 90, np.uint8)
        out = self.run("adaptive", src=(uniform, 0), dst=(64, 64, 0), tmp=(64, 64, 0))[:, :64, 0]
        self.assertTrue((out[16:48, 16:48] == 255).all())

    def test_noise(self):
        src = picture(200, 50, seed=17)
        src[0, :10] = 0
        src[1, :10] = 255
        a = self.run("noise", src=(src, 0), dst=(200, 50, 0), amplitude=1, seed=42)[:, :200, 0]
        diff = a.astype(np.int32) - src
        self.assertTrue(((diff >= -1) & (diff <= 1)).all())
        self.assertTrue((diff != 0).any())
        b = self.run("noise", src=(src, 0), dst=(200, 50, 0), amplitude=1, seed=42)[:, :200, 0]
        self.assertEqualArrays(a, b)
        big = self.run("noise", src=(src, 0), dst=(200, 50, 0), amplitude=40, seed=43)[:, :200, 0]
        self.assertWithin(big, src, 40)
        same = self.run("noise", src=(src, 0), dst=(200, 50, 0), amplitude=0)[:, :200, 0]
        self.assertEqualArrays(same, src)
        negative = self.run("noise", src=(src, 0), dst=(200, 50, 0), amplitude=-2)[:, :200, 0]
        self.assertEqualArrays(negative, src)


def yape_reference(g, lap, capacity=None):
    """A transcription of the Yape detector: scan, extremum, score, refinement, placement."""
    g = g.astype(np.int64)
    lap = lap.astype(np.int64)
    h, w = g.shape
    points = []
    absl = np.abs(lap)
    for y in range(9, h - 9):
        x = 9
        row = lap[y]
        while x < w - 9:
            l = int(row[x])
            if -19 <= l <= 19:
                # skip whole runs quickly: the examined pixels of a quiet run are every second one
                x += 2
                continue
            cx = x
            x += 1
            if -30 <= l <= 30:
                continue
            block = lap[y - 1:y + 2, cx - 1:cx + 2].flatten().tolist()
            del block[4]
            if not (all(l > n for n in block) if l > 30 else all(l < n for n in block)):
                continue
            a = g[y, cx + 5] + g[y, cx - 5] - g[y - 5, cx] - g[y + 5, cx]
            b = g[y - 3, cx - 3] + g[y + 3, cx + 3] - g[y - 3, cx + 3] - g[y + 3, cx - 3]
            s = int(math.floor(math.sqrt(float(a * a + 4 * b * b))))
            score = min(abs(l - s), abs(l + s))
            if score <= 25:
                continue
            L = lambda xx, yy: int(lap[yy, xx])
            px, py = cx, y
            ox = oy = f32(0)
            gave_up = False
            for stepno in range(5):
                dx = f32(L(px + 1, py) - L(px - 1, py)) * f32(0.5)
                dy = f32(L(px, py + 1) - L(px, py - 1)) * f32(0.5)
                dxx = f32(L(px - 1, py) + L(px + 1, py) - 2 * L(px, py))
                dyy = f32(L(px, py - 1) + L(px, py + 1) - 2 * L(px, py))
                dxy = f32(L(px + 1, py + 1) - L(px - 1, py + 1) - L(px + 1, py - 1) + L(px - 1, py - 1)) * f32(0.25)
                det = dxx * dyy - dxy * dxy
                k = f32(0) if det == 0 else f32(-1) / det
                ox = (dyy * dx - dxy * dy) * k
                oy = (dxx * dy - dxy * dx) * k
                if abs(ox) < 0.5 and abs(oy) < 0.5:
                    break
                if stepno == 4:
                    break
                nx = px + int(np.trunc(ox))
                ny = py + int(np.trunc(oy))
                if not (nx > 9 and ny > 9 and nx < w - 9 and ny < h - 9):
                    gave_up = True
                    break
                px, py = nx, ny
            fx = f32(px) + ox
            fy = f32(py) + oy
            if gave_up or not (9 < fx < w - 9 and 9 < fy < h - 9):
                fx, fy = f32(cx), f32(y)
            if capacity is None or len(points) < capacity:
                points.append((float(fx), float(fy), score, -1))
    return points


def blobs(width, height, seed):
    rng = np.random.default_rng(seed)
    img = np.full((height, width), 60, np.float32)
    ys, xs = np.mgrid[0:height, 0:width]
    for _ in range(60):
        cx, cy = rng.uniform(0, width), rng.uniform(0, height)
        r = rng.uniform(2, 9)
        img += rng.choice([-1, 1]) * rng.uniform(60, 140) * np.exp(-((xs - cx) ** 2 + (ys - cy) ** 2) / (2 * r * r))
    return cv2.GaussianBlur(np.clip(img, 0, 255).astype(np.uint8), (5, 5), 0)


def sparse_laplacian(g):
    s = g.astype(np.int32)
    lap = np.zeros(s.shape, np.int16)
    lap[5:-5, 5:-5] = (s[5:-5, :-10] + s[5:-5, 10:] + s[:-10, 5:-5] + s[10:, 5:-5] - 4 * s[5:-5, 5:-5])
    return lap


class Keypoints(Case):
    def detect(self, g, lap, capacity=100000):
        self.run("yape", src=(g, 0), src2=(lap, 3), capacity=capacity)
        lines = self.run.stdout.splitlines()
        count = int(lines[0].split()[1])
        points = [(float(a), float(b), int(c), int(d)) for a, b, c, d in (l.split() for l in lines[1:])]
        self.assertEqual(count, len(points))
        return points

    def assertSamePoints(self, got, expected, label=""):
        self.assertEqual(len(got), len(expected), label)
        for p, q in zip(got, expected):
            self.assertAlmostEqual(p[0], q[0], delta=1e-4, msg=label)
            self.assertAlmostEqual(p[1], q[1], delta=1e-4, msg=label)
            self.assertEqual(p[2:], q[2:], label)

    def test_blobs_equal_transcription(self):
        for width, height, seed in ((640, 360, 1), (333, 211, 2)):
            g = blobs(width, height, seed)
            lap = sparse_laplacian(g)
            expected = yape_reference(g, lap)
            self.assertGreater(len(expected), 10)
            self.assertTrue(any(p[0] != int(p[0]) for p in expected))
            self.assertSamePoints(self.detect(g, lap), expected, "%dx%d" % (width, height))
            self.assertSamePoints(self.detect(g, lap, capacity=5), expected[:5])

    def test_threshold_rows(self):
        flat = np.full((40, 40), 100, np.uint8)

        def peak(value, extra=None, g=flat):
            lap = np.zeros((40, 40), np.int16)
            lap[20, 21] = value
            for (x, y), v in (extra or {}).items():
                lap[y, x] = v
            return g, lap

        score_six = flat.copy()
        score_six[20, 26] = 106  # A = 6, B = 0: s = 6
        rows = [
            ("30 is no candidate", peak(30), []),
            ("-30 is no candidate", peak(-30), []),
            ("31 is", peak(31), [(21.0, 20.0, 31, -1)]),
            ("-31 is", peak(-31), [(21.0, 20.0, 31, -1)]),
            ("equal neighbours", peak(40, {(22, 20): 40}), []),
            ("score 25 rejected", peak(31, g=score_six), []),
            ("score 26 accepted", peak(32, g=score_six), [(21.0, 20.0, 26, -1)]),
            ("determinant 0", peak(40, {(22, 21): 39, (20, 19): 39, (20, 21): -121, (22, 19): -121}), None),
        ]
        for name, (g, lap), expected in rows:
            got = self.detect(g, lap)
            reference = yape_reference(g, lap)
            self.assertSamePoints(got, reference, name)
            if expected is not None:
                self.assertSamePoints(got, expected, name)
        g, lap = rows[-1][1]
        self.assertIn((21.0, 20.0), [(p[0], p[1]) for p in self.detect(g, lap)])
        g, lap = peak(40)
        self.assertEqual(self.detect(g, lap, capacity=0), [])
        small = np.zeros((18, 40), np.int16)
        small[9, 20] = 50
        self.assertEqual(self.detect(np.full((18, 40), 100, np.uint8), small), [])

    def test_colour_tables(self):
        self.run("tables")
        rows = [l.split() for l in self.run.stdout.splitlines()]
        safe = np.array([[int(v) for v in r[1:]] for r in rows if r[0] == "safe"])
        pseudo = np.array([[int(v) for v in r[1:]] for r in rows if r[0] == "pseudo"])
        k = np.arange(216)
        self.assertEqualArrays(safe, np.stack([51 * (k // 36), 51 * (k % 6), 51 * ((k // 6) % 6)], -1))
        t = np.arange(64) / 63.0
        f = lambda u: np.minimum(1, np.maximum(0, 1.5 - np.abs(u)))
        expected = np.floor(255 * np.stack([f(4 * t - 3), f(4 * t - 2), f(4 * t - 1)], -1) + 0.5)
        self.assertEqualArrays(pseudo, expected.astype(np.int64))
        self.assertEqual(pseudo[0].tolist(), [0, 0, 128])
        self.assertEqual(pseudo[63].tolist(), [128, 0, 0])


if __name__ == "__main__":
    unittest.main()
