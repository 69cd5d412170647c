#!/usr/bin/env python3
"""Test video for the tracker: RGBA frames over a static cluttered background with fresh noise in every
frame, a textured target moving over it, and the target's true centre per frame beside the frames.

  make_video.py follow <out dir>   320 x 180: 300 frames of a sideways sinusoid (follow.rgba,
                                   follow.txt), 20 frames of the background alone (background.rgba)
  make_video.py ring <out dir>     960 x 540: 8 noisy background frames (ring_background.rgba) and the
                                   target with its mask (ring_target.rgba, 4 bytes a pixel, alpha 0 or 255)
"""
import sys
from pathlib import Path

import numpy as np

TARGET_W, TARGET_H = 48, 80


def background(rng, w, h):
    img = np.empty((h, w, 3), np.float32)
    img[:] = (96, 104, 92)
    # Clutter: rectangles of muted colours, none of the target's saturated ones.
    for _ in range(w * h // 300):
        x0, y0 = rng.integers(0, w), rng.integers(0, h)
        rw, rh = rng.integers(3, max(4, w // 12)), rng.integers(3, max(4, h // 8))
        base = rng.integers(40, 170)
        tint = rng.integers(-25, 26, 3)
        img[y0:y0 + rh, x0:x0 + rw] = np.clip(base + tint, 0, 255)
    return img


def target(scale=1):
    """A textured figure: bands of saturated colours with a checked middle."""
    w, h = TARGET_W * scale, TARGET_H * scale
    t = np.empty((h, w, 3), np.float32)
    yy, xx = np.mgrid[0:h, 0:w]
    band = (yy * 5) // h
    colours = np.array([(240, 200, 40), (220, 30, 40), (30, 60, 230), (230, 30, 200), (40, 220, 80)], np.float32)
    t[:] = colours[band]
    check = ((xx // (6 * scale)) + (yy // (6 * scale))) % 2 == 0
    middle = (band == 2)
    t[middle & check] = (250, 250, 250)
    return t


def noisy(rng, img):
    return np.clip(img + rng.normal(0, 4, img.shape), 0, 255).astype(np.uint8)


def rgba(rgb):
    out = np.empty(rgb.shape[:2] + (4,), np.uint8)
    out[..., :3] = rgb
    out[..., 3] = 255
    return out


def follow(out):
    rng = np.random.default_rng(68)
    w, h = 320, 180
    bg = background(rng, w, h)
    tg = target()
    truths = []
    with open(out / 'follow.rgba', 'wb') as frames:
        for t in range(300):
            cx = int(round(160 + 100 * np.sin(2 * np.pi * t / 200)))
            cy = int(round(90 + 6 * np.sin(2 * np.pi * t / 300)))
            img = bg.copy()
            x0, y0 = cx - TARGET_W // 2, cy - TARGET_H // 2
            img[y0:y0 + TARGET_H, x0:x0 + TARGET_W] = tg
            frames.write(rgba(noisy(rng, img)).tobytes())
            truths.append(f'{cx} {cy}\n')
    (out / 'follow.txt').write_text(''.join(truths))
    with open(out / 'background.rgba', 'wb') as frames:
        for _ in range(20):
            frames.write(rgba(noisy(rng, bg)).tobytes())


def ring(out):
    rng = np.random.default_rng(69)
    w, h = 960, 540
    bg = background(rng, w, h)
    with open(out / 'ring_background.rgba', 'wb') as frames:
        for _ in range(8):
            frames.write(rgba(noisy(rng, bg)).tobytes())
    tg = rgba(target(3).astype(np.uint8))
    (out / 'ring_target.rgba').write_bytes(tg.tobytes())


if __name__ == '__main__':
    what, folder = sys.argv[1], Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    {'follow': follow, 'ring': ring}[what](folder)
