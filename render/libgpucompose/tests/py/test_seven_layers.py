"""The speed benchmark's seven-layer composition (seven test patterns on every layer, plain, and with
both keyers chroma-keyed and the background mixing), whole and layer by layer (the background at 0,
35 and 70 percent of its mix), against the pictures the
renderer drew when they were kept (seven/*.png, read with OpenCV): every colour within 1/255. A change
made for speed must leave these pictures as they are.

    test_seven_layers.py <gpucompose_draw> <programs> [--keep]   (--keep writes the pictures anew)"""
import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402

draw, programs = sys.argv[1], sys.argv[2]
keep = "--keep" in sys.argv[3:]
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seven")
W, H = 320, 180
# The whole composition shows little more than its opaque top layer, so each layer is kept alone too.
cases = {"plain": "keyed=0", "keyed_mix35": "keyed=1,mix=35"}
for k in range(7):
    cases["plain_only%d" % k] = "keyed=0,only=%d" % k
for k in range(3):
    for mix in (0, 35, 70) if k == 0 else (35,):
        cases["keyed_mix%d_only%d" % (mix, k)] = "keyed=1,mix=%d,only=%d" % (mix, k)
failures = []

with g.staged_root(programs) as root:
    outs = {name: os.path.join(root, name + ".rgba") for name in cases}
    g.run(draw, ["obj=seven,w=%d,h=%d,%s,out=%s" % (W, H, args, outs[name]) for name, args in cases.items()])
    for name in cases:
        got = np.fromfile(outs[name], dtype=np.uint8).reshape(H, W, 4)
        path = os.path.join(here, name + ".png")
        if keep:
            cv2.imwrite(path, cv2.cvtColor(got, cv2.COLOR_RGBA2BGRA))
            continue
        want = cv2.imread(path, cv2.IMREAD_UNCHANGED)
        if want is None:
            failures.append("%s: no picture %s" % (name, path))
            continue
        want = cv2.cvtColor(want, cv2.COLOR_BGRA2RGBA)
        diff = np.abs(got.astype(np.int16) - want.astype(np.int16))
        print("%s: largest difference %d/255, %d colours differ" % (name, diff.max(), np.count_nonzero(diff)))
        if diff.max() > 1:
            failures.append("%s: largest difference %d/255" % (name, diff.max()))

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
