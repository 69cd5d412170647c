#!/usr/bin/python3
"""Reads a thumbnail BMP with struct and prints: file size, width, height, bits, x ppm, y ppm, data
offset, pixel data size, and the set of distinct (B, G, R) pixels if there are at most 4."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
magic, size, _, _, offset = struct.unpack("<2sIHHI", data[:14])
hsize, width, height, planes, bits, comp, psize, xppm, yppm = struct.unpack("<IiiHHIIii", data[14:46])
assert magic == b"BM" and hsize == 40 and planes == 1 and comp == 0
row = (width * 3 + 3) // 4 * 4
pixels = set()
for r in range(abs(height)):
    line = data[offset + r * row:offset + r * row + width * 3]
    for x in range(width):
        pixels.add(tuple(line[3 * x:3 * x + 3]))
    if len(pixels) > 4:
        break
print(len(data), size, width, height, bits, xppm, yppm, offset, psize,
      " ".join("%d,%d,%d" % p for p in sorted(pixels)) if len(pixels) <= 4 else "many")
