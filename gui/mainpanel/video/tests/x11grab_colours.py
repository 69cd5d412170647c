"""Reads what the X server shows, independently of the views' own code: one frame of the screen
grabbed by ffmpeg's x11grab, read with numpy. For each rectangle (x,y,w,h) given it prints the
median colour of the rectangle's inner part and the largest deviation from it: "r g b spread".

    x11grab_colours.py <ffmpeg> <display> <screen width>x<screen height> <x,y,w,h>...
"""
import subprocess
import sys

import numpy as np


def main():
    ffmpeg, display, size = sys.argv[1:4]
    width, height = (int(v) for v in size.split("x"))
    raw = subprocess.run(
        [ffmpeg, "-loglevel", "error", "-f", "x11grab", "-video_size", size, "-i", display,
         "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
        check=True, stdout=subprocess.PIPE, timeout=60).stdout
    screen = np.frombuffer(raw, dtype=np.uint8).reshape(height, width, 3).astype(int)
    for rect in sys.argv[4:]:
        x, y, w, h = (int(v) for v in rect.split(","))
        # The inner part: the edges may be blended by the scaling of the texture.
        region = screen[y + h // 4:y + h - h // 4, x + w // 4:x + w - w // 4].reshape(-1, 3)
        median = np.median(region, axis=0).astype(int)
        spread = int(np.abs(region - median).max())
        print(median[0], median[1], median[2], spread)


if __name__ == "__main__":
    main()
