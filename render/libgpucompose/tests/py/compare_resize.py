#!/usr/bin/python3
"""Compares a read-back RGBA picture with OpenCV's resize of a reference picture.

usage: compare_resize.py <raw rgba> <width> <height> <reference (ppm/png) or raw bgra:WxH:path>
                         <linear|area> <tolerance /255>
Prints the largest difference of the colour channels and exits 0 when it is within the tolerance."""
import sys

import cv2
import numpy as np

raw, w, h, ref, interp, tol = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5], int(sys.argv[6])
got = np.fromfile(raw, dtype=np.uint8).reshape(h, w, 4)[:, :, :3].astype(int)
if ref.startswith('bgra:'):
    _, size, path = ref.split(':', 2)
    rw, rh = (int(v) for v in size.split('x'))
    src = cv2.cvtColor(np.fromfile(path, dtype=np.uint8).reshape(rh, rw, 4), cv2.COLOR_BGRA2RGB)
else:
    src = cv2.cvtColor(cv2.imread(ref, cv2.IMREAD_COLOR), cv2.COLOR_BGR2RGB)
flag = cv2.INTER_LINEAR if interp == 'linear' else cv2.INTER_AREA
want = cv2.resize(src, (w, h), interpolation=flag).astype(int)
worst = int(np.abs(got - want).max())
print(worst)
sys.exit(0 if worst <= tol else 1)
