"""The chroma keyer's automatic key against a single-precision numpy transcription of its sampling and
calculation on the same pixels, and a keyed picture over a background: on our generated green-screen
picture the green shows the background and the subject shows itself."""
import math
import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402

F = np.float32
draw, programs = sys.argv[1], sys.argv[2]
failures = []

W, H = 960, 540
GREEN = (40, 200, 60)
SUBJECT = [(200, 50, 50), (40, 40, 200), (220, 170, 140), (240, 240, 240), (30, 30, 30)]


def green_screen():
    """Green backing with noise on the green channel (within +-3 levels) and a subject of colour bands
    away from green in hue or without chroma, inside an ellipse."""
    rng = np.random.default_rng(7)
    img = np.zeros((H, W, 4), dtype=np.uint8)
    img[..., 0], img[..., 2], img[..., 3] = GREEN[0], GREEN[2], 255
    img[..., 1] = GREEN[1] + rng.integers(-3, 4, size=(H, W))
    v, u = np.mgrid[0:H, 0:W]
    inside = ((u - 600) / 200.0) ** 2 + ((v - 300) / 180.0) ** 2 <= 1
    band = ((u - 400) // 80).clip(0, len(SUBJECT) - 1)
    for i, c in enumerate(SUBJECT):
        m = inside & (band == i)
        img[m, 0], img[m, 1], img[m, 2] = c
    return img, inside


def sums(img, x0, x1, y0, y1):
    """Sequential single-precision sums over the window, row by row, as the keyer takes them."""
    win = img[y0:y1, x0:x1, :3].astype(F) / F(256)
    r, gg, b = win[..., 0].ravel(), win[..., 1].ravel(), win[..., 2].ravel()
    y = F(0.181873) * r + F(0.611831) * gg + F(0.061765) * b
    cr = F(2) * (F(0.4375) * (r - gg) + F(0.040116) * (gg - b))
    cb = F(2) * (F(0.4375) * (b - gg) + F(0.100251) * (gg - r))
    total = lambda a: np.cumsum(a, dtype=F)[-1]  # noqa: E731
    return [total(y), total(cb), total(cr), total(y * y), total(cb * cb), total(cr * cr)]


def calculation(sy, scb, scr, syy, scbcb, scrcr, n):
    n = F(n)
    my, mu, mv = sy / n, scb / n, scr / n
    route_sq = np.sqrt(mu * mu + mv * mv)
    disp_u = max(scbcb - mu * mu * n, F(0))
    disp_v = max(scrcr - mv * mv * n, F(0))
    route_disp = np.sqrt((disp_u + disp_v) / (n - F(1)))
    disp_y = max(syy - my * my * n, F(0)) / (n - F(1))
    route_dispy = np.sqrt(disp_y)
    pi = F(3.1415927)
    if mu > 0:
        a = np.arctan(mv / mu) + (F(2) * pi if mv < 0 else F(0))
    elif mu < 0:
        a = np.arctan(mv / mu) + pi
    else:
        a = F(0) if mv == 0 else (pi / F(2) if mv > 0 else F(3) * pi / F(2))
    hue = a * F(180) / pi
    m = route_sq - F(2) * route_disp
    if m < F(0.0244140625):
        m, clip = F(0.0244140625), F(2.44140625)
    else:
        clip = min(max(F(100) * m, F(0)), F(100))
    if F(1) / m > F(20):
        gain = F(99.86751)
    else:
        gain = min(max((np.sqrt(np.log2(F(1) + F(1) / m)) / F(1.0485874) - F(1)) * F(100), F(-100)), F(100))
    k = route_sq
    sat = F(2.44140625) if k < F(0.0244140625) else (F(100) if k > 1 else min(max(F(100) * k, F(0)), F(100)))
    cc_gain = min(max((F(1) - route_sq / F(1.75)) * (F(65535) / F(65536)) * F(100), F(0)), F(100))
    yb_clip = F(3) * F(100) * route_dispy
    t = min(max(yb_clip, F(0.125)), F(1))
    return [hue, clip, gain, sat, cc_gain, F(0), sat, hue, F(100) * my, yb_clip, F(10) * np.log2(F(1) + F(4) / t)]


with g.staged_root(programs) as root:
    work = os.path.join(root, "work")
    os.makedirs(work)
    img, inside = green_screen()
    fg = os.path.join(work, "green.png")
    bgp = os.path.join(work, "bg.png")
    cv2.imwrite(fg, cv2.cvtColor(img, cv2.COLOR_RGBA2BGRA))
    rng = np.random.default_rng(8)
    bg = np.dstack([rng.integers(0, 256, size=(H, W, 3)), np.full((H, W), 255)]).astype(np.uint8)
    bg = cv2.GaussianBlur(bg, (9, 9), 3)
    bg[..., 3] = 255
    cv2.imwrite(bgp, cv2.cvtColor(bg, cv2.COLOR_RGBA2BGRA))

    # Sample areas on the green: the left part, a corner, a small one; sizes in 1/32 of the width.
    areas = [(-10, 2, 3), (-14, 7, 1.5), (-6, -5, 0.3), (-12, -6, 4)]
    out = os.path.join(work, "keyed.rgba")
    jobs = ["obj=sample,src=%s,cx=%g,cy=%g,size=%g" % (fg, *a) for a in areas]
    jobs.append("obj=keyover,src=%s,src1=%s,cx=-10,cy=2,size=3,w=%d,h=%d,out=%s" % (fg, bgp, W, H, out))
    lines = g.run(draw, jobs)
    for a, line in zip(areas, lines):
        got = [float(x) for x in line.split()]
        result, sums_got, window = got[:11], got[11:18], got[18:]
        c = W / 32.0
        sx = F((F(a[0]) - F(a[2]) / F(2)) * F(c) + (F(W) / F(2) - F(0.5)))
        sy = F((F(H) / F(2) - F(0.5)) - (F(a[1]) + F(a[2]) / F(2)) * F(c))
        nx = int(np.floor(F(a[2]) * F(c)))
        nx = min(max(nx, 8), W)
        x1 = min(max(int(np.floor(sx)), 0) + nx, W)
        y1 = min(max(int(np.floor(sy)), 0) + nx, H)
        want_sums = sums(img, x1 - nx, x1, y1 - nx, y1) + [F(nx * nx)]
        if not np.allclose(sums_got, want_sums, rtol=1e-5, atol=1e-4):
            failures.append("sums at %s: %s, want %s" % (a, sums_got, [float(x) for x in want_sums]))
        want = calculation(*want_sums)
        if not np.allclose(result, [float(x) for x in want], rtol=1e-3, atol=1e-3):
            failures.append("values at %s: %s, want %s" % (a, result, [float(x) for x in want]))
        print("area %s: hue %.3f clip %.4f gain %.4f" % (a, result[0], result[1], result[2]))

    got = np.fromfile(out, dtype=np.uint8).reshape(H, W, 4).astype(np.float64)
    # Edges of the subject and of its bands excepted (one pixel).
    edge = cv2.dilate((cv2.Canny(img[..., :3].copy(), 10, 30) > 0).astype(np.uint8), np.ones((3, 3))) > 0
    backing = ~inside & ~edge
    subject = inside & ~edge
    d_bg = np.abs(got[..., :3] - bg[..., :3])[backing].max()
    d_fg = np.abs(got[..., :3] - img[..., :3])[subject].max()
    print("green shows the background within %.1f, the subject itself within %.1f" % (d_bg, d_fg))
    if d_bg > 3:
        failures.append("the green does not show the background (%.1f)" % d_bg)
    if d_fg > 3:
        failures.append("the subject is not itself (%.1f)" % d_fg)

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
