#!/usr/bin/python3
"""I420 to UYVY, the reference: each pixel pair takes the U and V of its 2 x 2 chroma block, a line
pair shares one chroma line. Usage: i420_ref.py WIDTH HEIGHT IN OUT"""
import sys

w, h = int(sys.argv[1]), int(sys.argv[2])
src = open(sys.argv[3], "rb").read()
y, u, v = src[:w * h], src[w * h:w * h + w * h // 4], src[w * h + w * h // 4:]
out = bytearray()
for row in range(h):
    c = (row // 2) * (w // 2)
    for x in range(0, w, 2):
        out += bytes((u[c + x // 2], y[row * w + x], v[c + x // 2], y[row * w + x + 1]))
open(sys.argv[4], "wb").write(out)
