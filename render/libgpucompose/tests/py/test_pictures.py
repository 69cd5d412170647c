"""The render objects' pictures against numpy and OpenCV, drawn inverted as the outputs draw them
(first row the picture's top): a texture map of our 960 x 540 picture into 640 x 360 against
cv2.resize(INTER_LINEAR); the wipe object's mix at 30; the alpha key, luma key, crop and border
pictures and the video gain and offset against the program rules of shaders/README.md; a resize of
1920 x 1080 into 214 x 120 against cv2.resize(INTER_AREA)."""
import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402

draw, programs = sys.argv[1], sys.argv[2]
failures = []


def picture(w, h, seed):
    """Our test picture: ramps, a sine grating, hard-edged blocks and a radial alpha (RGBA bytes)."""
    rng = np.random.default_rng(seed)
    v, u = np.mgrid[0:h, 0:w].astype(np.float64)
    r = u / (w - 1)
    gch = v / (h - 1)
    b = 0.5 + 0.5 * np.sin(u / 7.0 + v / 11.0)
    a = np.clip(1.2 - np.hypot(u / w - 0.5, v / h - 0.5) * 2.0, 0, 1)
    img = np.stack([r, gch, b, a], axis=-1)
    for _ in range(12):
        x0, y0 = int(rng.integers(0, w - 40)), int(rng.integers(0, h - 40))
        img[y0:y0 + int(rng.integers(10, 40)), x0:x0 + int(rng.integers(10, 40)), :3] = rng.uniform(0, 1, 3)
    return np.round(img * 255).astype(np.uint8)


def write_png(path, rgba):
    cv2.imwrite(path, cv2.cvtColor(rgba, cv2.COLOR_RGBA2BGRA))


def read(path, w, h):
    return np.fromfile(path, dtype=np.uint8).reshape(h, w, 4).astype(np.float64)


def edges(expect, limit=12):
    """Pixels next to a steep step of the reference (a crop or key edge): excepted, one pixel wide."""
    e = np.zeros(expect.shape[:2], dtype=bool)
    for c in range(expect.shape[2]):
        ch = expect[..., c]
        step = np.zeros_like(ch)
        step[:, 1:] = np.maximum(step[:, 1:], np.abs(np.diff(ch, axis=1)))
        step[:, :-1] = np.maximum(step[:, :-1], np.abs(np.diff(ch, axis=1)))
        step[1:, :] = np.maximum(step[1:, :], np.abs(np.diff(ch, axis=0)))
        step[:-1, :] = np.maximum(step[:-1, :], np.abs(np.diff(ch, axis=0)))
        e |= step > limit
    return e


def compare(name, got, expect, tol, skip=None):
    diff = np.abs(got - expect)
    if skip is not None:
        diff = diff[~skip]
    worst = diff.max() if diff.size else 0
    if worst > tol:
        failures.append("%s: largest difference %.1f (allowed %g)" % (name, worst, tol))
    print("%s: largest difference %.2f" % (name, worst))


with g.staged_root(programs) as root:
    work = os.path.join(root, "work")
    os.makedirs(work)
    pic = picture(960, 540, 1)
    other = picture(960, 540, 2)[..., [2, 0, 1, 3]]
    big = picture(1920, 1080, 3)
    paths = {}
    for name, img in (("pic", pic), ("other", other), ("big", big)):
        paths[name] = os.path.join(work, name + ".png")
        write_png(paths[name], img)
    P = pic.astype(np.float64) / 255
    W, H = 960, 540

    jobs = {
        "texmap": "obj=texmap,src=%s,w=640,h=360" % paths["pic"],
        "accent": "obj=texmap,src=%s,w=960,h=540,gain=0.15,offset=0.1" % paths["pic"],
        "mix": "obj=wipe,src=%s,src1=%s,w=960,h=540,pattern=0,trans=30" % (paths["pic"], paths["other"]),
        "alpha": "obj=alpha,src=%s,w=960,h=540,aclip=20,again=30,aoffset=10,adensity=80" % paths["pic"],
        "int": "obj=alpha,src=%s,w=960,h=540,aoffset=100" % paths["pic"],
        "luma": ("obj=luma,src=%s,w=960,h=540,lclip=30,lgain=40,ldensity=90,mode=1,cl=-60,cr=70,ct=50,cb=-80,"
                 "csoft=20,pattern=2,trans=60,soft=40") % paths["pic"],
        "crop": "obj=border,src=%s,w=960,h=540,mode=1,cl=-50,cr=40,ct=70,cb=-30,csoft=10" % paths["pic"],
        "border": ("obj=borderalpha,src=%s,w=960,h=540,mode=2,cl=-70,cr=60,ct=80,cb=-50,csoft=5,isoft=15,bw=2,"
                   "blum=0.6,bsat=0.5,bhue=120,aoffset=100,gain=0.9,offset=0.05") % paths["pic"],
        "resize": "obj=resize,rtype=2,src=%s,w=214,h=120" % paths["big"],
        "resize2x1": "obj=resize,rtype=3,src=%s,w=214,h=120" % paths["pic"],
    }
    outs = {}
    args = []
    for name, job in jobs.items():
        outs[name] = os.path.join(work, name + ".rgba")
        args.append(job + ",out=" + outs[name])
    g.run(draw, args)

    # Texture map, 960 x 540 into 640 x 360: OpenCV's bilinear resize; alpha 1 after a cut.
    got = read(outs["texmap"], 640, 360)
    expect = cv2.resize(pic, (640, 360), interpolation=cv2.INTER_LINEAR).astype(np.float64)
    compare("texture map against INTER_LINEAR", got[..., :3], expect[..., :3], 2)
    compare("texture map alpha", got[..., 3], np.full((360, 640), 255.0), 0)

    # Video gain 0.15 and offset 0.1.
    got = read(outs["accent"], W, H)
    compare("gain 0.15 offset 0.1", got[..., :3], g.accent(P[..., :3], 0.15, 0.1) * 255, 1.5)

    # Mix at 30: 0.7 A + 0.3 B, opaque.
    got = read(outs["mix"], W, H)
    O = other.astype(np.float64) / 255
    compare("mix at 30", got[..., :3], (0.7 * P[..., :3] + 0.3 * O[..., :3]) * 255, 2)
    compare("mix alpha", got[..., 3], np.full((H, W), 255.0), 0)

    # Alpha key: clip 20, gain 30, offset 10, density 80; and an offset of 100 makes the layer opaque.
    got = read(outs["alpha"], W, H)
    ea = g.alpha_key(P[..., 3], 0.2, float(g.mix_gain(30)), 0.1, 0.8)
    compare("alpha key colour", got[..., :3], P[..., :3] * 255, 1.5)
    compare("alpha key alpha", got[..., 3], ea * 255, 3)
    got = read(outs["int"], W, H)
    compare("offset 100 is opaque", got[..., 3], np.full((H, W), 255.0), 0)

    # Luma key with crop (mode CROP) and a wipe at 60 (pattern 2, softness 40).
    ip = g.int_params(1, -60, 70, 50, -80, 20, 0, 0, 0, 0, 0)
    crop_mask = g.ramp_mask(W, H, ip[0:4], ip[4:8])
    gx, gy, off = g.wipe(2, 60, 0, 40)
    wf = g.wipe_factor(W, H, float(gx), float(gy), float(off))
    key = np.clip((g.luma(P[..., :3]) - 0.3) * float(g.mix_gain(40)) / g.UNITY, 0, 1) * 0.9
    expect = np.dstack([P[..., :3], key * wf * crop_mask]) * 255
    got = read(outs["luma"], W, H)
    compare("luma key", got, expect, 3, edges(expect))

    # Crop: the texture map with border in mode CROP; the border's inner edges lie outside.
    ip = g.int_params(1, -50, 40, 70, -30, 10, 0, 0, 0, 0, 0)
    crop_mask = g.ramp_mask(W, H, ip[0:4], ip[4:8])
    inner = g.ramp_mask(W, H, ip[8:12], ip[12:16])
    colour = np.array([float(x) for x in ip[16:19]])
    rgb = colour * (1 - inner[..., None]) + P[..., :3] * inner[..., None]
    expect = np.dstack([rgb, crop_mask]) * 255
    got = read(outs["crop"], W, H)
    compare("crop", got, expect, 3, edges(expect))
    if crop_mask[270, 100] != 0 or crop_mask[270, 480] != 1:
        failures.append("the crop reference does not crop")

    # Border: width 2, lightness 0.6, saturation 0.5, hue 120, with video gain and offset.
    ip = g.int_params(2, -70, 60, 80, -50, 5, 15, 2, 0.6, 0.5, 120)
    crop_mask = g.ramp_mask(W, H, ip[0:4], ip[4:8])
    inner = g.ramp_mask(W, H, ip[8:12], ip[12:16])
    colour = np.array([float(x) for x in ip[16:19]])
    rgb = colour * (1 - inner[..., None]) + g.accent(P[..., :3], 0.9, 0.05) * inner[..., None]
    expect = np.dstack([rgb, crop_mask]) * 255
    got = read(outs["border"], W, H)
    compare("border", got, expect, 3, edges(expect))
    band = (inner < 0.01) & (crop_mask > 0.99)
    if band.sum() < 1000:
        failures.append("the border reference shows no border band")

    # Resize 1920 x 1080 into 214 x 120 against INTER_AREA, away from the edges; the 2 x 1 form of
    # 960 x 540 filters the same way.
    for name, src in (("resize", big), ("resize2x1", pic)):
        got = read(outs[name], 214, 120)
        expect = cv2.resize(src, (214, 120), interpolation=cv2.INTER_AREA).astype(np.float64)
        inside = np.zeros((120, 214), dtype=bool)
        inside[1:-1, 1:-1] = True
        compare(name + " against INTER_AREA", got[..., :3], expect[..., :3], 3, ~inside)

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
