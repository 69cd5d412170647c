"""The contrast of the texts on a screen grab, measured on the grab's pixels (numpy), at the places the
programs report for their texts (the toolkit's label dump, ORVANTA_LABEL_DUMP).

    labels = request(folder, "VX2SubPanel")          # what the program shows now
    bad = low_contrast(image, labels)                 # enabled texts below 4.5:1 on an RGB grab

A text's ground is the commonest colour where the text is drawn; its ink the colour of the glyphs' cores
(the 90th percentile, by contrast with the ground, of the pixels that differ from it). The ratio is
WCAG 2's: (L1 + 0.05) / (L2 + 0.05) of the relative luminances. Disabled texts are left out: a disabled
control may show less, as its state."""

import json
import os
import time

import numpy

MINIMUM = 4.5


def luminance(rgb):
    """Relative luminance (WCAG 2) of sRGB values 0-255, array or triple."""
    c = numpy.asarray(rgb, dtype=float) / 255.0
    c = numpy.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (numpy.maximum(la, lb) + 0.05) / (numpy.minimum(la, lb) + 0.05)


def text_contrast(image, rect):
    """(ratio, ground, ink) of the text drawn in rect (x, y, w, h, screen coordinates) of an RGB grab;
    None when nothing but ground is drawn there."""
    x, y, w, h = rect
    # A pixel more on each side: anti-aliased glyphs reach past the metrics' box.
    x0, y0 = max(0, x - 1), max(0, y - 1)
    box = image[y0:y + h + 1, x0:x + w + 1].reshape(-1, 3).astype(int)
    if box.size == 0:
        return None
    colours, counts = numpy.unique(box, axis=0, return_counts=True)
    ground = colours[counts.argmax()]
    r = ratio(box, ground)
    drawn = r > 1.15
    if drawn.sum() < 4:
        return None
    ink_ratio = float(numpy.percentile(r[drawn], 90))
    ink = box[drawn][numpy.argmin(numpy.abs(r[drawn] - ink_ratio))]
    return ink_ratio, tuple(int(v) for v in ground), tuple(int(v) for v in ink)


def low_contrast(image, labels, minimum=MINIMUM, within=None):
    """The enabled texts whose contrast is below minimum, each (label, ratio, ground, ink); a text that
    draws nothing on the grab counts as ratio 1. within: (x, y, w, h) of the grab's part to look at."""
    bad = []
    for label in labels:
        if not label.get("enabled"):
            continue
        x, y, w, h = label["textRect"]
        if within:
            wx, wy, ww, wh = within
            if x < wx or y < wy or x + w > wx + ww or y + h > wy + wh:
                continue
        measured = text_contrast(image, label["textRect"])
        if measured is None:
            bad.append((label, 1.0, None, None))
        elif measured[0] < minimum:
            bad.append((label,) + measured)
    return bad


def request(folder, name, guard=30.0):
    """The texts the program `name` shows now (its answer to a request file in folder)."""
    answer = os.path.join(folder, name + ".json")
    asked = os.path.join(folder, name + ".request")
    if os.path.exists(answer):
        os.remove(answer)
    with open(asked, "w"):
        pass
    end = time.monotonic() + guard
    while time.monotonic() < end:
        if os.path.exists(answer) and not os.path.exists(asked):
            with open(answer, encoding="utf-8") as f:
                return json.load(f)
        time.sleep(0.05)
    raise AssertionError("no label list from %s in %s within %.0f s" % (name, folder, guard))


def describe(bad):
    return "; ".join("%r (%s) %.2f:1, ink %s on %s" % (label["text"], label["class"], r, ink, ground)
                     for label, r, ground, ink in bad)
