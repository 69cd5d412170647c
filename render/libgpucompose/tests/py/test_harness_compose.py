"""A composed scene through gpucompose-harness against numpy by the rules of shaders/README.md: a still
background, a luma-keyed DME (a still of its own) at a location and size, a title on its alpha and a
logo at 1/6, on PGM and NEXT (640 x 360) and the programme, clean and next thumbnails (214 x 120).
Full-frame layers are cv2.resize(INTER_LINEAR) of their pictures, placed layers are sampled bilinearly
at their footprint, every layer blended 770 / 771 and rounded to 8 bits; the next thumbnail composes
from the thumbnail-sized pictures (cv2.resize(INTER_AREA)). Within 3/255, one pixel at layer edges
excepted.

usage: test_harness_compose.py <gpucompose-harness> <programs folder> <test images folder>
Exit 0 when every check holds, 1 otherwise, 77 without a display."""
import os
import shutil
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402
import test_harness_support as h  # noqa: E402


def picture(w, h, seed, alpha):
    rng = np.random.default_rng(seed)
    v, u = np.mgrid[0:h, 0:w].astype(np.float64)
    ph = rng.uniform(0, 6, 3)
    img = np.stack([0.5 + 0.5 * np.sin(u / (9 + 3 * i) + v / (13 + 2 * i) + ph[i]) for i in range(3)] + [alpha(u, v)],
                   axis=-1)
    return np.round(np.clip(img, 0, 1) * 255).astype(np.uint8)


def bgra(rgba):
    return cv2.cvtColor(rgba, cv2.COLOR_RGBA2BGRA).tobytes()


def bilinear(img, x, y):
    """GL bilinear sampling of img (h, w, 4) at texel coordinates x, y (texel centres at i + 0.5)."""
    hh, ww = img.shape[:2]
    s, t = x - 0.5, y - 0.5
    i0, j0 = np.floor(s).astype(int), np.floor(t).astype(int)
    fs, ft = (s - i0)[..., None], (t - j0)[..., None]
    i0c, i1c = np.clip(i0, 0, ww - 1), np.clip(i0 + 1, 0, ww - 1)
    j0c, j1c = np.clip(j0, 0, hh - 1), np.clip(j0 + 1, 0, hh - 1)
    f = img.astype(np.float64)
    return (f[j0c, i0c] * (1 - fs) + f[j0c, i1c] * fs) * (1 - ft) + (f[j1c, i0c] * (1 - fs) + f[j1c, i1c] * fs) * ft


def placed(img, W, H, locx, locy, half_x, half_y):
    """A plane of half-extent half_x, half_y (model units) at a location: the RGBA layer (alpha 0
    outside) and the mask of its edge pixels. Locations count down the picture from its centre, on
    the inverted outputs as on every other."""
    cx, cy = locx / 16.0, locy / 16.0
    x0, x1 = (cx - half_x + 1) / 2 * W, (cx + half_x + 1) / 2 * W
    top, bottom = (1 + (cy - half_y) / 0.5625) / 2 * H, (1 + (cy + half_y) / 0.5625) / 2 * H
    v, u = np.mgrid[0:H, 0:W].astype(np.float64) + 0.5
    inside = (u >= x0) & (u < x1) & (v >= top) & (v < bottom)
    sample = bilinear(img, (u - x0) / (x1 - x0) * img.shape[1], (v - top) / (bottom - top) * img.shape[0])
    layer = np.where(inside[..., None], sample, 0.0)
    near = (u >= x0 - 1.5) & (u < x1 + 1.5) & (v >= top - 1.5) & (v < bottom + 1.5)
    deep = (u >= x0 + 1.5) & (u < x1 - 1.5) & (v >= top + 1.5) & (v < bottom - 1.5)
    return layer / 255.0, near & ~deep


def over(dst, rgb, alpha):
    return rgb * alpha[..., None] + dst * (1 - alpha[..., None])


def luma_key(rgb, clip, gain, density):
    return np.clip((g.luma(rgb) - clip / 100.0) * float(g.mix_gain(gain)) / g.UNITY, 0, 1) * density / 100.0


BG = picture(960, 540, 1, lambda u, v: np.ones_like(u))
TITLE = picture(960, 540, 4, lambda u, v: np.clip((v - 380) / 20.0, 0, 1) * (v < 500))
DME_SRC = picture(960, 540, 3, lambda u, v: np.ones_like(u))
LOGO = picture(160, 160, 5, lambda u, v: np.clip(1.5 - np.hypot(u - 80, v - 80) / 50.0, 0, 1))
DME = dict(locx=4.0, locy=-3.0, size=0.5, clip=30.0, gain=40.0, density=90.0)
LOGO_AT = (-10.0, 5.0)


def compose(W, H, full, thumb_sources=False):
    """The scene of the test at W x H; full(img) gives a full-frame layer at that size."""
    src = (lambda img: cv2.resize(img, (214, 120), interpolation=cv2.INTER_AREA)) if thumb_sources else (lambda img: img)
    out = np.round(full(src(BG))[..., :3] * 255) / 255
    dme, e1 = placed(src(DME_SRC), W, H, DME["locx"], DME["locy"], DME["size"], DME["size"] * 0.5625)
    inside = dme[..., 3] > 0
    a = np.where(inside, luma_key(dme[..., :3], DME["clip"], DME["gain"], DME["density"]), 0.0)
    out = np.round(over(out, dme[..., :3], a) * 255) / 255
    t = full(src(TITLE))
    out = np.round(over(out, t[..., :3], t[..., 3]) * 255) / 255
    lo, e2 = placed(LOGO, W, H, LOGO_AT[0], LOGO_AT[1], 1 / 6.0, 1 / 6.0)
    out = np.round(over(out, lo[..., :3], lo[..., 3]) * 255) / 255
    return out * 255, e1 | e2


def resized(W, H):
    return lambda img: cv2.resize(img, (W, H), interpolation=cv2.INTER_LINEAR).astype(np.float64) / 255


root = h.staged()
try:
    files = {"bg.bgra": bgra(BG), "title.bgra": bgra(TITLE), "dme.bgra": bgra(DME_SRC), "logo.bgra": bgra(LOGO)}
    files["s.scene"] = h.scene(
        bgType=h.VIDEO_STILL, bgId=0,
        dmes=[h.dme(enabled=True, srcType=h.VIDEO_STILL, srcId=2, locX=DME["locx"], locY=DME["locy"],
                    size=DME["size"], keyType=2, clip=DME["clip"], gain=DME["gain"], density=DME["density"])],
        titles=[h.title(enabled=True, srcType=h.VIDEO_STILL, srcId=1, keyType=1)],
        logos=[h.logo(enabled=True, srcId=0, locX=LOGO_AT[0], locY=LOGO_AT[1])])
    work, tr = h.run(root, ["still 0 @bg.bgra", "still 1 @title.bgra", "still 2 @dme.bgra", "logo 0 @logo.bgra",
                            "frames 2", "pgm @s.scene", "next @s.scene", "nextthumb @s.scene", "frames 2", "dump 1",
                            "frames 1"], files)
    f = 5
    big, big_edges = compose(640, 360, resized(640, 360))
    small, small_edges = compose(214, 120, resized(214, 120))
    for name in ("pgm", "next"):
        h.compare(name + " against numpy", h.picture(work, f, name), big, 3, big_edges)
    for name in ("thn_pgm", "thn_clean"):
        h.compare(name + " against numpy", h.picture(work, f, name), small, 3, small_edges)
    nthumb, nthumb_edges = compose(214, 120, resized(214, 120), thumb_sources=True)
    border = np.zeros((120, 214), bool)
    border[[0, -1], :] = True
    border[:, [0, -1]] = True
    h.compare("thn_next against numpy from the thumbnails", h.picture(work, f, "thn_next"), nthumb, 3,
              nthumb_edges | border)
finally:
    shutil.rmtree(root, ignore_errors=True)
h.finish()
