"""The renderer end to end through gpucompose-harness: scene records packed with struct (the 828-byte
layout the back-end sends), takes from a script, and the harness's trace and read-back pictures
checked against the take rules and numpy.

usage: test_harness.py <gpucompose-harness> <programs folder> <test images folder>
Exit 0 when every check holds, 1 otherwise, 77 without a display."""
import os
import shutil
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402
from test_harness_support import (LOG, STATE_NAMES, check, compare, dme, finish, logo, picture, run, scene,  # noqa: E402
                                  staged, test_image, title)

root = staged()
try:
    A, B = scene(bgId=0), scene(bgId=2)
    files = {"a.scene": A, "b.scene": B}
    STATE = STATE_NAMES

    # A mix of 25: progress 4 ... 96 in frames f to f + 23, the programme switched in f + 24, IDLE in
    # f + 25. The frames of the mix are (1 - p) A + p B.
    work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "dump 1", "mix 25", "frames 27"], files)
    check("one revision line", sum("GPUR 001:Revision=12603 (1.10)" in line for line in LOG) == 1)
    check("test-picture mode", sum("GPUR 300: GPURenderer::initIO():AVIO board init error!" in line
                                   for line in LOG) == 1)
    f = 3
    check("mix progress 4 ... 96", all(abs(tr[f + k]["progress"] - 4 * (k + 1)) < 1e-3 for k in range(24)))
    check("mix states", tr[f]["state"] == STATE["START"] and all(tr[f + k]["state"] == STATE["IN_TRANS"]
                                                                 for k in range(1, 24)))
    check("programme switched in f + 24", tr[f + 24]["state"] == STATE["END"])
    check("IDLE in f + 25", tr[f + 25]["state"] == STATE["IDLE"] and tr[f + 25]["request"] == 0)
    a, b = test_image(1), test_image(3)
    for k in (0, 9, 23):
        p = (k + 1) * 4 / 100.0
        compare("mix frame at %d%%" % round(100 * p), picture(work, f + k, "pgm"), (1 - p) * a + p * b, 2)
    compare("after the mix PGM shows B", picture(work, f + 24, "pgm"), b, 2)
    compare("NEXT shows B throughout", picture(work, f, "next"), b, 2)
    # The programme thumbnail mixes as the programme does (214 x 120 from the thumbnail-sized inputs).
    thumbs = picture(work, f + 9, "thn_pgm")
    check("programme thumbnail mixes", thumbs[5, 5, 0] < a[5, 5, 0] and thumbs[5, 5, 0] > b[5, 5, 0])

    # A cut switches in f + 1 with no mixed frame; a 0-frame mix too.
    for take in ("cut", "mix 0"):
        work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "dump 1", take, "frames 3"], files)
        f = 3
        compare(take + ": frame f shows A" if take == "cut" else take + ": frame f shows B in full",
                picture(work, f, "pgm"), a if take == "cut" else b, 2)
        compare(take + ": frame f + 1 shows B", picture(work, f + 1, "pgm"), b, 2)
        check(take + ": no mixed frame", not any(0 < t["progress"] < 100 for t in tr))
        check(take + ": IDLE in f + 2", tr[f + 2]["state"] == STATE["IDLE"])

    # A take during a take changes type and length from the next frame.
    work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "mix 10", "frames 2", "wipe 4 1",
                          "frames 4"], files)
    check("take during a take", [round(t["progress"]) for t in tr[3:7]] == [10, 20, 75, 100] and
          tr[5]["type"] == 2 and tr[6]["state"] == STATE["END"] and tr[7]["state"] == STATE["IDLE"])

    # Hardware composition: PGM shows programme-clean input 0 (IN_3) with every key off; a take there
    # completes in the next frame without a transition.
    keyed = scene(bgId=0, dmes=[dme(enabled=True, srcId=4, size=0.5)], titles=[title(enabled=True)])
    files["k.scene"] = keyed
    files["c.scene"] = scene(bgId=4)
    work, tr = run(root, ["pgm @k.scene", "next @c.scene", "hw 1", "frames 2", "dump 1", "mix 20", "frames 1",
                          "hw 0", "frames 3"], files)
    compare("hardware composition shows programme-clean input 0", picture(work, 3, "pgm"), test_image(3), 2)
    check("a take under hardware composition completes at once", tr[3]["request"] == 0 and
          tr[3]["state"] == STATE["IDLE"] and all(t["state"] == STATE["IDLE"] for t in tr[4:]))
    compare("after it, PGM shows the next scene", picture(work, 5, "pgm"), test_image(5), 2)

    # A wipe's edge where the wipe parameters put it: pattern 1 at 50 %.
    work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "dump 1", "wipe 10 1", "frames 5"], files)
    gx, gy, off = g.wipe(1, 50, 0, 0)
    w = g.wipe_factor(640, 360, float(gx), float(gy), float(off))[..., None]
    expect = a * (1 - w) + b * w
    edge = (w[..., 0] > 0.001) & (w[..., 0] < 0.999)
    near = cv2.dilate(edge.astype(np.uint8), np.ones((3, 3), np.uint8)).astype(bool)
    compare("wipe at 50% against the wipe factor", picture(work, 7, "pgm"), expect, 3, near)
    got = picture(work, 7, "pgm")
    check("the wipe edge is at the picture's middle", np.abs(got[180, 300, :3] - b[180, 300]).max() <= 3 and
          np.abs(got[180, 340, :3] - a[180, 340]).max() <= 3)

    # The clean mask (renderer bits): title 1 and logo 2 off on the clean thumbnail only.
    still = np.zeros((540, 960, 4), np.uint8)
    still[400:500, 100:860] = (255, 255, 255, 255)  # BGRA: a white lower third, opaque
    logo_px = np.zeros((160, 160, 4), np.uint8)
    logo_px[:, :] = (0, 0, 255, 255)  # red, opaque
    files.update({"t.bgra": still.tobytes(), "l.bgra": logo_px.tobytes()})
    files["m.scene"] = scene(bgId=0, titles=[title(enabled=True, srcId=0)],
                             logos=[logo(), logo(enabled=True, srcId=1, locX=8, locY=4)])
    work, tr = run(root, ["still 0 @t.bgra", "logo 1 @l.bgra", "frames 2", "pgm @m.scene", "next @m.scene",
                          "mask 33", "frames 2", "dump 1", "frames 1"], files)
    pgm_t, clean_t = picture(work, 5, "thn_pgm"), picture(work, 5, "thn_clean")
    check("the title shows on the programme thumbnail", pgm_t[100, 107, :3].min() > 200)
    check("the title is hidden on the clean thumbnail", clean_t[100, 107, :3].min() < 200)
    lx, ly = int((1 + 8 / 16.0) / 2 * 214), int((1 + 4 / 16.0 / 0.5625) / 2 * 120)  # below the centre
    check("logo 2 shows on the programme thumbnail", pgm_t[ly, lx, 0] > 200 and pgm_t[ly, lx, 1] < 60)
    check("logo 2 is hidden on the clean thumbnail", not (clean_t[ly, lx, 0] > 200 and clean_t[ly, lx, 1] < 60))
    full = picture(work, 5, "pgm")
    check("the programme monitor shows both", full[450 * 360 // 540, 320, :3].min() > 200)
finally:
    shutil.rmtree(root, ignore_errors=True)

finish()
