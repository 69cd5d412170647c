"""Texts read off a screen grab by tesseract (Debian's tesseract-ocr), the pages' independent reader.

    ocr.read(image, (x, y, w, h))      # the text of a part of an RGB grab, lines joined by "\n"
    ocr.read(image, rect, chars="0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")   # only those characters

The part is made grey, its ground white and its ink black (light texts on dark panes and dark texts on
light boxes alike), scaled up three times and read as one line or a block of lines."""

import os
import subprocess

import cv2
import numpy


def prepare(image, rect, scale=3):
    """The part in grey, its ground made white and its ink black whatever their colours (a dimmed
    text on a grey box reads as well as a white one on black), scaled up."""
    x, y, w, h = rect
    part = image[y:y + h, x:x + w].astype(numpy.uint8)
    grey = cv2.cvtColor(part, cv2.COLOR_RGB2GRAY).astype(float)
    ground = numpy.median(grey)
    # The ink lies on the side of the ground where the part reaches farthest.
    low, high = grey.min(), grey.max()
    if high - ground >= ground - low:
        grey = 255 - grey
        ground = 255 - ground
    span = max(1.0, ground - grey.min())
    grey = numpy.clip((grey - grey.min()) * 255.0 / span, 0, 255).astype(numpy.uint8)
    return cv2.resize(grey, None, fx=scale, fy=scale, interpolation=cv2.INTER_CUBIC)


def read(image, rect, single_line=False, chars=None):
    """chars, when given, are the only characters the text may hold (a code of capitals and digits
    reads as one, where a J alone could read as a bracket)."""
    ok, png = cv2.imencode(".png", prepare(image, rect))
    if not ok:
        raise AssertionError("the grab's part %s could not be encoded" % (rect,))
    command = ["tesseract", "stdin", "stdout", "--psm", "7" if single_line else "6"]
    if chars:
        command += ["-c", "tessedit_char_whitelist=" + chars]
    # One thread: tesseract's OpenMP workers spin-wait for each other, and on a loaded machine a read of
    # a few words then takes longer than the timeout.
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    r = subprocess.run(command, input=png.tobytes(), capture_output=True, timeout=60, env=env)
    if r.returncode != 0:
        raise AssertionError("tesseract: %s" % r.stderr.decode(errors="replace"))
    return "\n".join(line.strip() for line in r.stdout.decode(errors="replace").splitlines() if line.strip())
