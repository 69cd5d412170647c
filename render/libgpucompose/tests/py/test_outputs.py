"""The programme output composer against numpy over the same inputs: background still, keyer A keyed on
its alpha (a lower third), keyer B a luma key, title 1 on its alpha, two logos at scale 1/6, in the
order as built and in other orders, dimmed; each full-screen layer cv2.resize(INTER_LINEAR), the logos
sampled bilinearly at their footprint, blended 770 / 771, within 3/255 with one pixel at layer edges
excepted. Thumbnails of 960 x 540 and 480 x 270 into 214 x 120 against cv2.resize(INTER_AREA)."""
import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402

draw, programs = sys.argv[1], sys.argv[2]
failures = []
W, H = 640, 360


def picture(w, h, seed, alpha):
    rng = np.random.default_rng(seed)
    v, u = np.mgrid[0:h, 0:w].astype(np.float64)
    ph = rng.uniform(0, 6, 3)
    img = np.stack([0.5 + 0.5 * np.sin(u / (9 + 3 * i) + v / (13 + 2 * i) + ph[i]) for i in range(3)] + [alpha(u, v)],
                   axis=-1)
    return np.round(np.clip(img, 0, 1) * 255).astype(np.uint8)


def write(path, rgba):
    cv2.imwrite(path, cv2.cvtColor(rgba, cv2.COLOR_RGBA2BGRA))


def bilinear(img, x, y):
    """GL bilinear sampling of img (h, w, 4) at texel coordinates x, y (texel centres at i + 0.5)."""
    h, w = img.shape[:2]
    s, t = x - 0.5, y - 0.5
    i0, j0 = np.floor(s).astype(int), np.floor(t).astype(int)
    fs, ft = (s - i0)[..., None], (t - j0)[..., None]
    i0c, i1c = np.clip(i0, 0, w - 1), np.clip(i0 + 1, 0, w - 1)
    j0c, j1c = np.clip(j0, 0, h - 1), np.clip(j0 + 1, 0, h - 1)
    f = img.astype(np.float64)
    return ((f[j0c, i0c] * (1 - fs) + f[j0c, i1c] * fs) * (1 - ft) + (f[j1c, i0c] * (1 - fs) + f[j1c, i1c] * fs) * ft)


def logo_layer(img, locx, locy):
    """The logo drawn at scale 1/6 (a square plane 1/6 of the half-width) at its location: RGBA layer of
    the target's size (alpha 0 outside) and the mask of its edge pixels."""
    half = 1.0 / 6
    # Locations count down the picture from its centre (the inverted outputs turn their placement with
    # the picture), so a positive location Y moves a logo down.
    cx, cy = locx / 16.0, locy / 16.0
    x0, x1 = (cx - half + 1) / 2 * W, (cx + half + 1) / 2 * W
    top, bottom = (1 + (cy - half) / 0.5625) / 2 * H, (1 + (cy + half) / 0.5625) / 2 * H
    v, u = np.mgrid[0:H, 0:W].astype(np.float64) + 0.5
    inside = (u >= x0) & (u < x1) & (v >= top) & (v < bottom)
    lw, lh = img.shape[1], img.shape[0]
    sample = bilinear(img, (u - x0) / (x1 - x0) * lw, (v - top) / (bottom - top) * lh)
    layer = np.where(inside[..., None], sample, 0.0)
    near = (u >= x0 - 1.5) & (u < x1 + 1.5) & (v >= top - 1.5) & (v < bottom + 1.5)
    deep = (u >= x0 + 1.5) & (u < x1 - 1.5) & (v >= top + 1.5) & (v < bottom - 1.5)
    return layer / 255.0, near & ~deep


def over(dst, rgb, alpha):
    return rgb * alpha[..., None] + dst * (1 - alpha[..., None])


with g.staged_root(programs) as root:
    work = os.path.join(root, "work")
    os.makedirs(work)
    imgs = {
        "bg": picture(960, 540, 1, lambda u, v: np.ones_like(u)),
        # Keyer A: a lower third, opaque below 2/3 of the height with a soft top edge.
        "fga": picture(960, 540, 2, lambda u, v: np.clip((v - 360) / 20.0, 0, 1)),
        "fgb": picture(960, 540, 3, lambda u, v: np.ones_like(u)),
        "t1": picture(960, 540, 4, lambda u, v: np.clip(0.8 - np.abs(u - 480) / 300.0, 0, 1) * (v < 120)),
        "l1": picture(120, 120, 5, lambda u, v: np.clip(1.5 - np.hypot(u - 60, v - 60) / 40.0, 0, 1)),
        "l2": picture(96, 96, 6, lambda u, v: np.full_like(u, 0.75)),
    }
    paths = {}
    for name, img in imgs.items():
        paths[name] = os.path.join(work, name + ".png")
        write(paths[name], img)
    thumbs = {"t960": picture(960, 540, 7, lambda u, v: np.ones_like(u)),
              "t480": picture(480, 270, 8, lambda u, v: np.ones_like(u))}
    for name, img in thumbs.items():
        paths[name] = os.path.join(work, name + ".png")
        write(paths[name], img)

    layers = ",".join("%s=%s" % (k, paths[k]) for k in ("bg", "fga", "fgb", "t1", "l1", "l2"))
    common = "obj=pgm,w=%d,h=%d,%s,fgamode=1,fgbmode=2,fgbclip=20,fgbgain=0,fgbdens=90,t1mode=1," \
             "l1x=-10,l1y=5,l2x=9,l2y=-4" % (W, H, layers)
    orders = {"as built": [2, 3, 4, 5, 6, 7], "logos first": [6, 7, 4, 2, 3, 5],
              "keyer A on top": [3, 4, 6, 7, 5, 2]}
    jobs, outs = [], {}
    for name, order in orders.items():
        outs[name] = os.path.join(work, name.replace(" ", "_") + ".rgba")
        jobs.append(common + ",order=%s,out=%s" % (".".join(map(str, order)), outs[name]))
    outs["dim"] = os.path.join(work, "dim.rgba")
    jobs.append(common + ",accent=1,out=" + outs["dim"])
    for name in thumbs:
        outs[name] = os.path.join(work, name + ".rgba")
        jobs.append("obj=thumb,rtype=2,src=%s,w=214,h=120,out=%s" % (paths[name], outs[name]))
    g.run(draw, jobs)

    full = {k: cv2.resize(imgs[k], (W, H), interpolation=cv2.INTER_LINEAR).astype(np.float64) / 255
            for k in ("bg", "fga", "fgb", "t1")}
    mix = float(g.mix_gain(0))
    fgb_alpha = np.clip((g.luma(full["fgb"][..., :3]) - 0.2) * mix / g.UNITY, 0, 1) * 0.9
    l1, edge1 = logo_layer(imgs["l1"], -10, 5)
    l2, edge2 = logo_layer(imgs["l2"], 9, -4)
    draws = {2: (full["fga"][..., :3], full["fga"][..., 3]), 3: (full["fgb"][..., :3], fgb_alpha),
             4: (full["t1"][..., :3], full["t1"][..., 3]), 6: (l1[..., :3], l1[..., 3]), 7: (l2[..., :3], l2[..., 3])}
    # Title 2 has no picture: disabled.
    skip = edge1 | edge2
    for name, order in list(orders.items()) + [("dim", orders["as built"])]:
        gain, offset = (0.15, 0.1) if name == "dim" else (1.0, 0.0)
        # The target holds 8 bits per component: every drawn layer's result is rounded to them.
        out = np.round(g.accent(full["bg"][..., :3], gain, offset) * 255) / 255
        for layer in order:
            if layer in draws:
                rgb, a = draws[layer]
                out = np.round(over(out, g.accent(rgb, gain, offset), a) * 255) / 255
        got = np.fromfile(outs[name], dtype=np.uint8).reshape(H, W, 4).astype(np.float64)
        diff = np.abs(got[..., :3] - out * 255)[~skip]
        print("%s: largest difference %.2f" % (name, diff.max()))
        if diff.max() > 3:
            failures.append("%s: largest difference %.1f" % (name, diff.max()))

    for name, img in thumbs.items():
        got = np.fromfile(outs[name], dtype=np.uint8).reshape(120, 214, 4).astype(np.float64)
        want = cv2.resize(img, (214, 120), interpolation=cv2.INTER_AREA).astype(np.float64)
        diff = np.abs(got[1:-1, 1:-1, :3] - want[1:-1, 1:-1, :3]).max()
        print("thumbnail %s: largest difference %.2f" % (name, diff))
        if diff > 3:
            failures.append("thumbnail %s: %.1f" % (name, diff))

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
