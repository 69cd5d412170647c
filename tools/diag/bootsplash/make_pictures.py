"""Draws the splash's pictures at build time: the logo (500 x 120, opaque) and the start-up progress
picture (1064 x 1030, with alpha: a ring of 36 segments, 29 of them lit, on a transparent ground).

usage: make_pictures.py OUTDIR
"""
import math
import os
import sys

import cv2
import numpy as np


def logo():
    img = np.zeros((120, 500, 3), dtype=np.uint8)
    img[:, :] = (96, 40, 16)  # deep blue (BGR)
    cv2.rectangle(img, (6, 6), (493, 113), (255, 255, 255), 4, cv2.LINE_AA)
    cv2.circle(img, (62, 60), 34, (40, 40, 230), -1, cv2.LINE_AA)
    cv2.circle(img, (62, 60), 16, (96, 40, 16), -1, cv2.LINE_AA)
    cv2.putText(img, "ORVANTA", (114, 84), cv2.FONT_HERSHEY_DUPLEX, 2.2, (255, 255, 255), 4, cv2.LINE_AA)
    return img


def progress():
    h, w = 1030, 1064
    img = np.zeros((h, w, 4), dtype=np.uint8)
    cx, cy, r_out, r_in = w // 2, h // 2, 420, 300
    for k in range(36):
        a0 = math.radians(k * 10 - 90 + 1.5)
        a1 = math.radians(k * 10 - 90 + 8.5)
        pts = []
        for a in np.linspace(a0, a1, 12):
            pts.append((cx + r_out * math.cos(a), cy + r_out * math.sin(a)))
        for a in np.linspace(a1, a0, 12):
            pts.append((cx + r_in * math.cos(a), cy + r_in * math.sin(a)))
        lit = k < 29
        colour = (255, 255, 255, 255) if lit else (128, 128, 128, 96)
        cv2.fillPoly(img, [np.array(pts, dtype=np.int32)], colour, cv2.LINE_AA)
    return img


def main(out):
    os.makedirs(out, exist_ok=True)
    if not cv2.imwrite(os.path.join(out, "logo.png"), logo()):
        return 1
    if not cv2.imwrite(os.path.join(out, "Progress_29.png"), progress()):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
