#!/usr/bin/python3
"""Builds one factory data set: the common tree, the destination's overlay on top of it, the empty
folders of the folder map, and the preset titler templates with their pictures (drawn here, so no
picture file is kept in the source tree).

usage: assemble.py COMMON OVERLAY OUT
"""
import os
import shutil
import struct
import sys
import zlib

# Folders that hold nothing at the factory but belong to every user folder.
EMPTY_FOLDERS = [
    "data/Logos", "data/Titles", "data/TitleImages", "data/TitleResources", "data/TitlerTemplates",
    "data/Fonts", "data/Movies", "data/Audios", "data/VOD", "data/MXF",
    "resources/CurrentStatus", "resources/Titler", "resources/StreamKey", "tmp",
]

# The title library's one folder of a new system, with its order file listing no title yet: the main
# panel's Create New (which may open a folder but not make one) has a folder for the first title.
TITLE_FOLDER = "data/TitleResources/Titles"
EMPTY_ORDER = ('<?xml version="1.0" encoding="utf-8"?>\n'
               '<manifest type="order" index-count="0">\n</manifest>\n')

# The preset titler templates of each language folder: file stem, band colour (RGB).
PRESETS = [("LowerThird", (0x1f, 0x4e, 0x9c)), ("Caption", (0x2b, 0x2b, 0x2b))]
LANGUAGES = ["templates_en", "templates_chs"]


def png(width, height, row):
    """A straight RGBA PNG; row(y) gives the bytes of one row (width x 4)."""
    lines = b"".join(b"\x00" + row(y) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(lines, 9)) + chunk(b"IEND", b""))


def band(width, height, colour, black=False):
    """A lower-third band over a transparent (or black) picture."""
    top = height * 3 // 4
    bottom = height * 7 // 8
    inside = bytes((*colour, 0xff)) * width
    outside = bytes((0, 0, 0, 0xff if black else 0)) * width
    return png(width, height, lambda y: inside if top <= y < bottom else outside)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def presets(folder):
    entries = []
    for index, (stem, colour) in enumerate(PRESETS):
        pictures = {
            "thumbnail-small": (stem + "_small.png", band(240, 135, colour)),
            "thumbnail-black": (stem + "_black.png", band(240, 135, colour, black=True)),
            "thumbnail-big": (stem + "_big.png", band(1920, 1080, colour)),
            "thumbnail-mid": (stem + "_mid.png", band(960, 540, colour)),
        }
        for name, data in pictures.values():
            write(os.path.join(folder, name), data)
        attributes = " ".join('%s="%s"' % (k, v[0]) for k, v in pictures.items())
        title = ('<?xml version="1.0" encoding="utf-8"?>\n'
                 '<manifest type="archive" version="2" %s clip="0" gain="0" density="100">\n'
                 '  <meta-bg resource="" resource-big="" position-X="0" position-Y="0" position-Z="0"/>\n'
                 '  <meta-text content-count="0"/>\n'
                 '</manifest>\n') % attributes
        write(os.path.join(folder, stem + ".xml"), title.encode("utf-8"))
        entries.append('  <index value="%d" file-path="%s.xml"/>' % (index, stem))
    order = ('<?xml version="1.0" encoding="utf-8"?>\n'
             '<manifest type="order" index-count="%d">\n%s\n</manifest>\n') % (len(entries), "\n".join(entries))
    write(os.path.join(folder, ".order.xml"), order.encode("utf-8"))


# The scene transitions of the factory project: id, name, detail, picture of the change from one
# source (dark) to the next (light) as the pattern draws it.
PROJECT = "resources/Projects/CurrentProject"
TRANSITIONS = [
    (1, "Cut", "Cut", lambda x, y, w, h: x >= w // 2),
    (2, "Mix", "Mix", None),
    (3, "Wipe 1", "Wipe pattern 1", lambda x, y, w, h: x < w * 2 // 3),
    (4, "Wipe 2", "Wipe pattern 2", lambda x, y, w, h: y < h * 2 // 3),
    (5, "Wipe 3", "Wipe pattern 3", lambda x, y, w, h: x * h + y * w < w * h),
    (6, "Wipe 4", "Wipe pattern 4", lambda x, y, w, h: abs(2 * x - w) * h < w * h // 2 and abs(2 * y - h) < h // 2),
]
FROM_COLOUR = (0x30, 0x4a, 0x80)
TO_COLOUR = (0xd8, 0xa0, 0x40)


def transition_picture(pattern, width=240, height=135):
    def pixel(x, y):
        if pattern is None:
            t = x / (width - 1)
            return bytes(round(a + (b - a) * t) for a, b in zip(FROM_COLOUR, TO_COLOUR)) + b"\xff"
        return bytes((*(TO_COLOUR if pattern(x, y, width, height) else FROM_COLOUR), 0xff))

    return png(width, height, lambda y: b"".join(pixel(x, y) for x in range(width)))


def transitions(out):
    rows = []
    for tid, name, detail, pattern in TRANSITIONS:
        # Named from the current project's folder, as the back-end reads every project picture.
        picture = "ProjectResource/Trans/Trans_%d.png" % tid
        write(os.path.join(out, PROJECT, picture), transition_picture(pattern))
        rows.append('  <trans ID="%d" path="%s" name="%s" detail="%s"/>' % (tid, picture, name, detail))
    xml = '<?xml version="1.0" encoding="utf-8"?>\n<root>\n%s\n</root>\n' % "\n".join(rows)
    write(os.path.join(out, PROJECT, "ProjectResource", "Trans.xml"), xml.encode("utf-8"))


# The thirteen effect patterns of the factory project, by number: the picture file the pattern names
# and where its keys stand, foreground 2 and then foreground 1 (each as size in percent, the kept part
# of the width after the crop, and the centre on the screen's 32 x 18 grid, y downwards as the renderer
# places a location), from the key settings a pattern starts with. Patterns 12 and 13 key a subject out of
# its green ground.
EFFECT_PATTERNS = [
    (1, "pinp_type_A", None, (50, 0.75, 0, 0)),
    (2, "pinp_type_B", (50, 0.75, 7, 3.5), (50, 0.75, -7, -3.5)),
    (3, "pinp_a", (50, 0.75, 6.8, 1.8), (50, 0.75, -6.8, 1.8)),
    (4, "pinp_b", (80, 1.0, 1.6, 0.9), (27.78, 0.731, -11.4, -5.85)),
    (5, "pinp_c", (80, 1.0, 1.6, -0.9), (27.78, 0.731, -11.4, 5.85)),
    (6, "pinp_d", (70, 1.0, 3.2, 1.8), (25, 0.75, -11.4, -2.25)),
    (7, "pinp_e", (70, 1.0, 3.2, 1.8), (25, 0.75, -11.4, 5.85)),
    (8, "pinp_f", (90, 0.75, -3.6, 0), (52.78, 0.5625, 9.9, -2.7)),
    (9, "pinp_g", (90, 0.75, -3.6, 0), (52.78, 0.5625, 9.9, 2.7)),
    (10, "pinp_h", (90, 0.75, -3.6, 0), (25, 0.75, 11.4, -5.85)),
    (11, "pinp_i", (90, 0.75, -3.6, 0), (25, 0.75, 11.4, 5.85)),
    (12, "pinp_chroma02", None, "subject"),
    (13, "pinp_chroma01", (25, 1.0, 8, 4.5), "subject"),
]
EFFECT_BG = (0x30, 0x34, 0x3c)
EFFECT_FG1 = (0xd8, 0xa0, 0x40)
EFFECT_FG2 = (0x40, 0x90, 0xb0)
EFFECT_BORDER = (0xf0, 0xf0, 0xf0)


def effect_box(key, width, height):
    """The pixel rectangle (left, top, right, bottom; right and bottom outside) of a key."""
    size, kept, x, y = key
    w = 32 * size / 100 * kept
    h = 18 * size / 100
    left = round((x - w / 2 + 16) / 32 * width)
    right = round((x + w / 2 + 16) / 32 * width)
    top = round((9 + (y - h / 2)) / 18 * height)
    bottom = round((9 + (y + h / 2)) / 18 * height)
    return left, top, right, bottom


def effect_picture(fg2, fg1, width=240, height=135):
    canvas = [[EFFECT_BG] * width for _ in range(height)]

    def box(key, colour):
        left, top, right, bottom = effect_box(key, width, height)
        for py in range(max(0, top), min(height, bottom)):
            for px in range(max(0, left), min(width, right)):
                edge = px < left + 2 or px >= right - 2 or py < top + 2 or py >= bottom - 2
                canvas[py][px] = EFFECT_BORDER if edge else colour

    if fg2:
        box(fg2, EFFECT_FG2)
    if fg1 == "subject":
        # A head and shoulders keyed out of the whole picture, standing on the background.
        cx, head_y, head_r = width // 2, height * 2 // 5, height // 7
        for py in range(height):
            for px in range(width):
                head = (px - cx) ** 2 + (py - head_y) ** 2 <= head_r ** 2
                dy = py - (head_y + head_r * 2)
                body = dy >= -head_r // 2 and (px - cx) ** 2 * 4 + min(dy, 0) ** 2 * 16 <= (width // 4) ** 2
                if head or (body and abs(px - cx) <= width // 5):
                    canvas[py][px] = EFFECT_FG1
    elif fg1:
        box(fg1, EFFECT_FG1)
    return png(width, height, lambda y: b"".join(bytes((*c, 0xff)) for c in canvas[y]))


def effect_patterns(out):
    # Named from the current project's folder, as each pattern's thumbnail path gives it.
    for _, stem, fg2, fg1 in EFFECT_PATTERNS:
        write(os.path.join(out, PROJECT, "ProjectResource", stem + ".png"), effect_picture(fg2, fg1))


# The checkerboard that the titler's small thumbnails show where a title is transparent: opaque
# squares of 15 pixels in two greys, so the clear parts of a title read as clear.
CHECKER_SQUARE = 15
CHECKER_LIGHT = (0xcc, 0xcc, 0xcc)
CHECKER_DARK = (0x99, 0x99, 0x99)


def checker(width=240, height=135):
    def row(y):
        return b"".join(bytes((*(CHECKER_LIGHT if (x // CHECKER_SQUARE + y // CHECKER_SQUARE) % 2 == 0
                                 else CHECKER_DARK), 0xff)) for x in range(width))

    return png(width, height, row)


SECRET_FILES = {"StreamControlCenterSetting.xml"}


def main():
    common, overlay, out = sys.argv[1:4]
    if os.path.exists(out):
        shutil.rmtree(out)
    shutil.copytree(common, out)
    shutil.copytree(overlay, out, dirs_exist_ok=True)
    for folder in EMPTY_FOLDERS:
        os.makedirs(os.path.join(out, folder), exist_ok=True)
    write(os.path.join(out, TITLE_FOLDER, ".order.xml"), EMPTY_ORDER.encode("utf-8"))
    for language in LANGUAGES:
        presets(os.path.join(out, "resources", "Templates", language))
    transitions(out)
    effect_patterns(out)
    write(os.path.join(out, "resources", "Templates", "checker_240x135.png"), checker())
    # Plain read permissions whatever the umask of the build: the sets are copied, never changed.
    # Files that may hold a stream URL with its key are readable by their owner only.
    for base, dirs, files in os.walk(out):
        for d in dirs:
            os.chmod(os.path.join(base, d), 0o755)
        for f in files:
            os.chmod(os.path.join(base, f), 0o600 if f in SECRET_FILES else 0o644)


if __name__ == "__main__":
    main()
