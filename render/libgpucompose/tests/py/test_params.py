"""The parameter conversions of the renderer against single-precision numpy transcriptions: the luma
key's gain curve over -100..100, the wipe ramp over seeded settings, the border's twenty values in its
three modes, HSL to RGB over a grid with its clamp results, the placement conversions, the chroma-key
defaults and the placement matrix of corner points."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402

F = np.float32
failures = []


def check(name, got, want, rtol=1e-5, atol=1e-6):
    # Nine digits give a single-precision value back exactly.
    got = np.asarray(got, dtype=F).astype(np.float64)
    want = np.asarray(want, dtype=F).astype(np.float64)
    if got.shape != want.shape or not np.allclose(got, want, rtol=rtol, atol=atol):
        failures.append("%s: got %s, want %s" % (name, got.tolist(), want.tolist()))


calc = sys.argv[1]
rng = np.random.default_rng(20261218)
requests = []
expect = []

# Luma key: the whole gain range, the worked values, and percent conversions.
for gain in range(-100, 101):
    requests.append("luma 25 %d 40 50" % gain)
    expect.append(("luma gain %d" % gain, [F(25) / F(100), g.mix_gain(gain), F(40) / F(100), F(50) / F(100)],
                   1e-6, 1e-6))
worked = {-100: 0.0, 0: 1.1696174, 50: 4.0, 75: 16.0}
for gain, value in worked.items():
    if g.mix_gain(gain) != F(value):
        failures.append("transcription: gain %d gives %r, the contract says %r" % (gain, g.mix_gain(gain), value))
if abs(float(g.mix_gain(100)) - 64.0) > 0.01:
    failures.append("transcription: gain 100 gives %r" % g.mix_gain(100))

# Wipe: the worked cases and seeded settings (patterns 0 to 5).
cases = [(0, 30, 0, 0), (2, 50, 0, 50), (1, 50, 0, 50), (3, 0, 0.1, 20), (4, 100, -0.3, 80)]
for _ in range(300):
    cases.append((int(rng.integers(0, 6)), float(F(rng.uniform(0, 100))), float(F(rng.uniform(-1, 1))),
                  float(F(rng.uniform(0, 100)))))
for c in cases:
    requests.append("wipe %d %.9g %.9g %.9g" % c)
    gx, gy, off = g.wipe(*c)
    scale = max(1.0, abs(float(gx)) + abs(float(gy)))
    expect.append(("wipe %s" % (c,), [gx, gy, off], 1e-5, 2e-6 * scale))
if g.wipe(0, 30, 0, 0) != (0, 0, F(0.3)) or [float(x) for x in g.wipe(2, 50, 0, 50)] != [1.0, 0.0, 0.0]:
    failures.append("transcription: the wipe's worked cases")

# Border: the three modes over seeded settings.
for mode in (0, 1, 2):
    for _ in range(60):
        s = [float(F(x)) for x in (rng.uniform(-100, 0), rng.uniform(0, 100), rng.uniform(0, 100),
                                   rng.uniform(-100, 0), rng.uniform(0, 60), rng.uniform(0, 60),
                                   rng.uniform(0, 5), rng.uniform(0, 1), rng.uniform(0, 1.2),
                                   rng.uniform(-360, 360))]
        requests.append("border %d " % mode + " ".join("%.9g" % x for x in s))
        expect.append(("border mode %d %s" % (mode, s), g.int_params(mode, *s), 2e-5, 1e-3))

# HSL to RGB: a grid over hue, saturation, lightness and both coefficient sets.
hsl_rows = []
for sd in (0, 1):
    for hue in range(-360, 361, 30):
        for sat in (0, 0.25, 0.5, 1.0, 1.5):
            for lum in (-0.5, 0, 0.3, 0.5, 0.9, 1.0, 2.0):
                hsl_rows.append((hue, sat, lum, sd))
                requests.append("hsl %d %g %g %d" % (hue, sat, lum, sd))
                expect.append(None)

# Placement conversions.
places = [(8, 8, 8, 0.25, -0.5, 1.5, 2), (-16, 9, -3, 0, 0, 0, 1), (0, 0, 0, 0, 0, 0, 1)]
for p in places:
    requests.append("place " + " ".join("%g" % x for x in p))
    expect.append(("place %s" % (p,), [F(p[0]) * F(0.0625), F(p[1]) * F(-0.0625), F(p[2]) * F(0.0625),
                                       p[3], p[4], p[5], p[6]], 0, 0))

# Chroma-key defaults: 2, 0, 0, 0, 0, 0, 0 then the float fields in record order (unset ones 0).
crk = [2, 0, 0, 0, 0, 0, 0, 17.57, 27.42, 0, 201.92, 20.35, 97.55, 100.0, 0.990904, 88.25, -99.61, 16.2,
       88.25, 100.91875, 201.92, 88.25, 0.0, 32.0, 0.0, 1.0, 0.0, 0, 80.0, 16.0, 80.0, 16.0] + [0] * 15
requests.append("crk")
expect.append(("chroma-key defaults", [F(x) for x in crk], 0, 0))


# Placement matrix: a numpy transcription of the camera and the model matrix.
def rot(axis, a):
    c, s = math.cos(a), math.sin(a)
    m = np.eye(4)
    i, j = {"x": (1, 2), "y": (2, 0), "z": (0, 1)}[axis]
    m[i, i], m[i, j], m[j, i], m[j, j] = c, -s, s, c
    return m


def trans(x, y, z):
    m = np.eye(4)
    m[:3, 3] = (x, y, z)
    return m


hw = 1 / 3.1
n, f = 1.0, 200.0
proj = np.zeros((4, 4))
proj[0, 0] = 2 * n / (2 * hw)
proj[1, 1] = 2 * n / (2 * hw * 0.5625)
proj[2, 2] = -(f + n) / (f - n)
proj[3, 2] = -1
proj[2, 3] = -2 * f * n / (f - n)
view_inv = trans(0, 0, -3.1)
PI = float(F(3.1415927))


def ndc(lx, ly, lz, rx, ry, rz, s, inv, screen, pt):
    ax = 2 * PI * rx + (PI if inv else 0)
    m = rot("z", 2 * PI * rz) @ rot("y", 2 * PI * ry) @ rot("x", ax) @ np.diag([s, s, s, 1])
    # Location y runs down the picture; an inverted output is drawn upside down in GL, where it runs up.
    x, y, z = lx / 16, (ly if inv else -ly) / 16, lz / 16
    if screen:
        mvp = trans(x, y / 0.5625, 0) @ proj @ view_inv @ m
    else:
        mvp = proj @ view_inv @ trans(x, y, z) @ m
    p = mvp @ np.array([pt[0], pt[1], pt[2], 1.0])
    return p[:2] / p[3]


matrix_rows = [
    (0, 0, 0, 0, 0, 0, 1, 0, 0),      # default
    (16, 0, 0, 0, 0, 0, 1, 0, 0),     # location X
    (-8, 9, 0, 0, 0, 0, 1, 0, 0),     # location X and Y
    (4, -3, -10, 0, 0, 0, 0.5, 0, 0),  # depth and scale
    (0, 0, 0, 0.1, 0, 0, 1, 0, 0),    # rotation X
    (0, 0, 0, 0, -0.15, 0, 1, 0, 0),  # rotation Y
    (0, 0, 0, 0, 0, 0.25, 1, 0, 0),   # rotation Z
    (3, 2, 1, 0.05, 0.1, 0.3, 0.75, 0, 0),
    (0, 0, 0, 0, 0, 0, 1, 1, 0),      # inversion
    (5, -4, 0, 0, 0, 0.1, 1, 1, 0),   # inversion with location and rotation
    (0, 9, 0, 0, 0, 0, 1, 0, 1),      # screen mode
    (16, 9, 7, 0, 0.1, 0, 0.5, 1, 1),  # screen mode ignores depth
]
corners = [(1, 0.5625, 0), (-1, 0.5625, 0), (-1, -0.5625, 0), (1, -0.5625, 0), (0, 0, 0)]
for row in matrix_rows:
    for pt in corners:
        requests.append("matrix " + " ".join("%g" % x for x in row) + " %g %g %g" % pt)
        expect.append(("matrix %s at %s" % (row, pt), ndc(*row, pt), 1e-4, 1e-4))
if np.abs(ndc(16, 0, 0, 0, 0, 0, 1, 0, 0, (0, 0, 0)) - [1, 0]).max() > 1e-6:
    failures.append("transcription: location X 16 is not on the right edge")

lines = g.run(calc, [], stdin="\n".join(requests) + "\n")
if len(lines) != len(requests):
    failures.append("%d answers for %d requests" % (len(lines), len(requests)))
hsl_i = 0
for req, line, exp in zip(requests, lines, expect):
    got = [float(x) for x in line.split()] if not line.startswith("error") else None
    if got is None:
        failures.append("refused: " + req)
        continue
    if exp is None:
        hue, sat, lum, sd = hsl_rows[hsl_i]
        hsl_i += 1
        rc, r, gg, b, *raw = g.hsl_to_rgb(hue, sat, lum, sd)
        check("hsl %s" % (hsl_rows[hsl_i - 1],), got[1:], [r, gg, b], 1e-5, 2e-6)
        # The clamp result, except where an unclamped component lies within rounding of 0 or 1.
        near = any(abs(float(x)) < 1e-5 or abs(float(x) - 1) < 1e-5 for x in raw)
        if not near and int(got[0]) != rc:
            failures.append("hsl %s: result %d, want %d" % (hsl_rows[hsl_i - 1], got[0], rc))
        continue
    name, want, rtol, atol = exp
    check(name, got, want, rtol, atol)

if not any(g.hsl_to_rgb(h, s, l, sd)[0] == -1 for h, s, l, sd in hsl_rows):
    failures.append("the grid holds no clamped colour")
for f_ in failures[:30]:
    print(f_)
print("%d requests, %d failures" % (len(requests), len(failures)))
sys.exit(1 if failures else 0)
