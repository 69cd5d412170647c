"""Shared by the renderer's Python checks: single-precision numpy transcriptions of the parameter
conversions, the rules of shaders/README.md, and the programs that answer them."""
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

F = np.float32


def mix_gain(gain):
    """The luma key's gain curve: a 16-bit volume through four linear segments."""
    v = (F(100) + F(gain)) / F(200) * F(65536)
    vol = 65535 if v > 65535 else int(v)
    f = F(vol)
    if vol <= 32767:
        return f * F(1.1696174) / F(32768)
    if vol <= 49151:
        return (f - F(32768)) / F(5787.2515) + F(1.1696174)
    if vol <= 57343:
        return (f - F(49152)) / F(682.6667) + F(4)
    return (f - F(57344)) / F(170.64583) + F(16)


def wipe(pattern, trans, angle, soft):
    """(gainX, gainY, totalOffset) of the wipe set."""
    trans, angle, soft = F(trans), F(angle), F(soft)
    if pattern == 0:
        return F(0), F(0), trans / F(100)
    gain = F(2.0 ** ((50.0 - float(soft)) / 5.0))
    a = angle + {1: F(0.5), 3: F(0.75), 4: F(0.25)}.get(pattern, F(0))
    gx = np.cos(F(6.2831855) * a, dtype=F) * gain
    gy = np.sin(F(6.2831855) * a, dtype=F) * gain
    off = F(0.5) - ((F(100) - trans) / F(100) - F(0.5)) * F(2) * gain - F(0.5) * (gx + gy)
    return gx, gy, off


HD = (F(0.7874), F(0.9278), F(-0.09366213), F(-0.23406214), F(1.1913178))
SD = (F(0.701), F(0.886), F(-0.17206815), F(-0.35706815), F(1.0677738))


def hsl_to_rgb(hue, sat, lum, sd):
    """(result, R, G, B, unclamped R, G, B) of the border colour conversion."""
    cr2r, cb2b, cb2g, cr2g, cmax = SD if sd else HD
    hue, sat, lum = F(hue), F(sat), F(lum)
    h = hue - F(360) if hue >= F(180) else hue
    l = min(max(lum, F(0)), F(1))
    s_ = sat * cmax
    ang = F(3.1415927) * h / F(180)
    s, c = np.sin(ang, dtype=F), np.cos(ang, dtype=F)
    b = l + s_ * cb2b * c
    if b < 0:
        s_ = (F(0) - l) / (c * cb2b)
    elif b > 1:
        s_ = (F(1) - l) / (c * cb2b)
    r = l + s_ * cr2r * s
    if r < 0:
        s_ = (F(0) - l) / (s * cr2r)
    elif r > 1:
        s_ = (F(1) - l) / (s * cr2r)
    g = l + s_ * cr2g * s + s_ * cb2g * c
    if g < 0:
        s_ = l / (-cr2g * s - cb2g * c)
    elif g > 1:
        s_ = (l - F(1)) / (-cr2g * s - cb2g * c)
    u = min(max(s_ * c, F(-1)), F(1))
    v = min(max(s_ * s, F(-1)), F(1))
    raw = (l + cr2r * v, l + cb2g * u + cr2g * v, l + cb2b * u)
    out = [min(max(x, F(0)), F(1)) for x in raw]
    rc = -1 if any(o != x for o, x in zip(out, raw)) else 0
    return (rc, *out, *raw)


OFF_RECORD = dict(l=-100, r=100, t=100, b=-100, cs=0, is_=0, w=0, lum=0, sat=0, hue=0)


def int_params(mode, l, r, t, b, cs, is_, w, lum, sat, hue):
    """The twenty values of getIntParams."""
    if mode == 0:
        p = dict(OFF_RECORD)
    else:
        p = dict(l=l, r=r, t=t, b=b, cs=cs, is_=is_, w=w, lum=lum, sat=sat, hue=hue)
        if mode == 1:
            p.update(is_=0, w=-100, lum=0, sat=0, hue=0)
    p = {k: F(v) for k, v in p.items()}
    g = F(1280) * np.power(F(2), p["cs"] / F(-10), dtype=F)
    k = F(0.5625)
    crop_g = [g, -g, k * g, -k * g]
    crop_o = [(p["l"] * F(0.5) / F(-100) - F(0.5)) * g + F(0.5),
              (p["r"] * F(0.5) / F(-100) - F(0.5)) * (-g) + F(0.5),
              (p["t"] * F(0.5) / F(100) - F(0.5)) * (k * g) + F(0.5),
              (p["b"] * F(0.5) / F(100) - F(0.5)) * (-k * g) + F(0.5)]
    h = F(1280) * np.power(F(2), p["is_"] / F(-10), dtype=F)
    inner_g = [h, -h, k * h, -k * h]
    wx = p["w"] * F(0.0625) * F(100)
    wy = p["w"] / F(9) * F(100)
    inner_o = [((p["l"] + wx) * F(0.5) / F(-100) - F(0.5)) * h + F(0.5),
               ((p["r"] - wx) * F(0.5) / F(-100) - F(0.5)) * (-h) + F(0.5),
               ((p["t"] - wy) * F(0.5) / F(100) - F(0.5)) * (k * h) + F(0.5),
               ((p["b"] + wy) * F(0.5) / F(100) - F(0.5)) * (-k * h) + F(0.5)]
    _, cr, cg, cb, *_ = hsl_to_rgb(p["hue"], p["sat"], p["lum"], 0)
    return crop_g + crop_o + inner_g + inner_o + [cr, cg, cb, F(1)]


# The program rules of shaders/README.md, over a picture of (h, w, 4) floats in 0..1, first row the top.
UNITY = 1.1696174


def layer_coords(w, h):
    v, u = np.mgrid[0:h, 0:w].astype(np.float64)
    return (u + 0.5) / w, (v + 0.5) / h


def accent(rgb, gain=1.0, offset=0.0):
    return np.clip(rgb * gain + offset, 0, 1)


def wipe_factor(w, h, gx, gy, off):
    u, v = layer_coords(w, h)
    return np.clip(gx * u + gy * v + off, 0, 1)


def ramp_mask(w, h, gains, offsets):
    u, v = layer_coords(w, h)
    m = np.ones((h, w))
    for g, o, t in zip(gains, offsets, (u, u, v, v)):
        m *= np.clip(float(g) * t + float(o), 0, 1)
    return m


def alpha_key(a, clip, gain, offset, density):
    return np.clip((a - clip) * gain / UNITY + offset, 0, 1) * density


def luma(rgb):
    return rgb[..., 0] * 0.2126 + rgb[..., 1] * 0.7152 + rgb[..., 2] * 0.0722


def run(program, args, stdin=None):
    """Runs a check program; exits with 77 (skip) when it has no display."""
    r = subprocess.run([program] + args, input=stdin, capture_output=True, text=True, timeout=900)
    if r.returncode == 77:
        print("skipped:", r.stderr.strip())
        sys.exit(77)
    if r.returncode != 0:
        raise RuntimeError(os.path.basename(program) + " failed: " + r.stderr)
    return r.stdout.splitlines()


def staged_root(programs):
    """A temporary system root with the renderer's programs where the render objects look."""
    d = tempfile.TemporaryDirectory(prefix="gpucompose-py-")
    cg = os.path.join(d.name, "usr", "lib64", "orvanta", "Cg")
    os.makedirs(cg)
    for name in os.listdir(programs):
        if name.endswith(".cg"):
            shutil.copy(os.path.join(programs, name), cg)
    os.environ["QV_ROOT"] = d.name
    os.environ["QV_PREFIX"] = "/usr"
    return d
