"""Taps through the running system's GUIs on its X screen (DISPLAY, 1920 x 1848: the main panel's
1920 x 1080 screen above the sub panel's 1280 x 768 at (320, 1080)) and writes a PNG of each tab, pane
and dialog into the folder given. Called by grab-screens.sh once the system is up.

    grabscreens.py <output folder>
"""

import os
import subprocess
import sys
import time

import cv2
import numpy

OUT = None
SUB = (320, 1080)            # the sub panel's window on the screen
SUB_PAGE = (8, 58)           # the page area in the sub panel's window
# Tab buttons of the sub panel (x and width in the window; 53 high from y = 5).
SUB_TABS = {"audio-mixer": (8, 175), "media-player": (724, 80), "recording": (808, 146),
            "streaming": (958, 146), "file-manager": (1108, 80), "system-setup": (1192, 80)}
SETUP_TILES = [("language", 0, 0), ("date-time", 1, 0), ("network", 2, 0), ("video", 0, 1), ("audio", 1, 1),
               ("project", 2, 1), ("others", 0, 2), ("about", 1, 2), ("service", 2, 2)]


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True, timeout=30).stdout


def tap(x, y, settle=1.0):
    # A finger stays on the glass a moment: the panels' rows take a press and a release apart.
    xdotool("mousemove", x, y, "mousedown", "1")
    time.sleep(0.2)
    xdotool("mouseup", "1", "mousemove", 1919, 1847)
    time.sleep(settle)


def sub_tap(x, y, settle=1.0):
    tap(SUB[0] + x, SUB[1] + y, settle)


def page_tap(x, y, settle=1.0):
    sub_tap(SUB_PAGE[0] + x, SUB_PAGE[1] + y, settle)


def screen():
    run = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                          os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"],
                         check=True, capture_output=True, timeout=60)
    return numpy.frombuffer(run.stdout, numpy.uint8).reshape(1848, 1920, 3)


def grab(name, part="sub"):
    """Writes the main panel's screen, the sub panel's window or the whole X screen as <name>.png."""
    image = screen()
    if part == "main":
        image = image[0:1080, 0:1920]
    elif part == "sub":
        image = image[SUB[1]:SUB[1] + 768, SUB[0]:SUB[0] + 1280]
    path = os.path.join(OUT, name + ".png")
    cv2.imwrite(path, image)
    print("grabbed", path, flush=True)
    return image


def wait_for_windows(guard=240):
    """Until both panels draw something other than black (the back-end has handed them their data)."""
    end = time.monotonic() + guard
    while time.monotonic() < end:
        image = screen()
        if image[0:1080].mean() > 8 and image[1080:].mean() > 8:
            time.sleep(5)
            return
        time.sleep(2)
    raise SystemExit("grabscreens: the panels did not show within %d s" % guard)


def sub_tab(name, settle=2.0):
    x, w = SUB_TABS[name]
    sub_tap(x + w // 2, 5 + 26, settle)


def sub_panel():
    sub_tab("audio-mixer")
    grab("sub-audio-mixer")
    for name in ("media-player", "recording", "streaming", "file-manager", "system-setup"):
        sub_tab(name)
        grab("sub-" + name)
    for name, column, row in SETUP_TILES:
        sub_tab("system-setup")
        page_tap(72 + 300 * column + 120, 81 + 200 * row + 70, 2.0)
        grab("sub-setup-" + name)
        # The setup pages' return button at the top left.
        page_tap(150, 29, 1.5)
    sub_tab("audio-mixer")


def main_panel():
    grab("main", "main")


def main(argv):
    global OUT
    OUT = argv[1]
    os.makedirs(OUT, exist_ok=True)
    wait_for_windows()
    main_panel()
    sub_panel()
    grab("screen", "all")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
