#!/usr/bin/python3
"""Draws the renderer's test pictures into the folder given: the six input fields (flat colours with
the input's number drawn in, so a wrong source binding shows), three lower thirds and two logos with
alpha gradients. Standard library only."""
import struct
import sys
import zlib
from pathlib import Path

W, H = 960, 540

# 3 x 5 digit glyphs, one row of three bits per line (most significant bit left).
GLYPHS = {
    '0': (7, 5, 5, 5, 7), '1': (2, 6, 2, 2, 7), '2': (7, 1, 7, 4, 7), '3': (7, 1, 7, 1, 7),
    '4': (5, 5, 7, 1, 1), '5': (7, 4, 7, 1, 7), '6': (7, 4, 7, 5, 7), '7': (7, 1, 1, 1, 1),
    '8': (7, 5, 7, 5, 7), '9': (7, 5, 7, 1, 7),
}

INPUT_COLOURS = [(200, 40, 40), (40, 170, 60), (50, 70, 200), (200, 180, 40), (160, 50, 170), (40, 170, 170)]


def draw_digits(pixels, width, text, x0, y0, scale, colour):
    for d, ch in enumerate(text):
        for gy, row in enumerate(GLYPHS[ch]):
            for gx in range(3):
                if not row & (4 >> gx):
                    continue
                for y in range(y0 + gy * scale, y0 + (gy + 1) * scale):
                    start = (y * width + x0 + d * 4 * scale + gx * scale) * len(colour)
                    pixels[start:start + scale * len(colour)] = bytes(colour) * scale


def write_ppm(path, width, height, rgb):
    with open(path, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (width, height))
        f.write(bytes(rgb))


def write_png(path, width, height, rgba):
    raw = b''.join(b'\x00' + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        f.write(chunk(b'IEND', b''))


def input_field(n):
    rgb = bytearray(bytes(INPUT_COLOURS[n - 1]) * (W * H))
    draw_digits(rgb, W, str(n), 400, 170, 40, (255, 255, 255))
    return rgb


def lower_third(colour, band_top):
    rgba = bytearray(W * H * 4)
    for y in range(band_top, band_top + 100):
        row = bytearray()
        for x in range(W):
            alpha = 255 * x // (W - 1)  # a horizontal alpha gradient across the band
            row += bytes((colour[0], colour[1], colour[2], alpha))
        rgba[y * W * 4:(y + 1) * W * 4] = row
    return rgba


def logo(colour):
    size = 160
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            alpha = 255 * (x + y) // (2 * (size - 1))  # a diagonal alpha gradient
            rgba[(y * size + x) * 4:(y * size + x) * 4 + 4] = bytes((colour[0], colour[1], colour[2], alpha))
    return rgba


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for n in range(1, 7):
        write_ppm(out / ('IN_%d_960x540.ppm' % n), W, H, input_field(n))
    write_png(out / 'lower-third-halvern-1_960x540.png', W, H, lower_third((230, 120, 20), 380))
    write_png(out / 'lower-third-halvern-2_960x540.png', W, H, lower_third((20, 120, 230), 400))
    write_png(out / 'lower-third-tokyo_960x540.png', W, H, lower_third((220, 30, 90), 420))
    write_png(out / 'logo_160x160.png', 160, 160, logo((250, 250, 250)))
    write_png(out / 'logo_160x160-1.png', 160, 160, logo((250, 200, 0)))


if __name__ == '__main__':
    main()
