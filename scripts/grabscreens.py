"""Taps through the running system's GUIs on its X screen (DISPLAY, 1920 x 1848: the main panel's
1920 x 1080 screen above the sub panel's 1280 x 768 at (320, 1080)) and writes a PNG of each tab, pane
and dialog into the folder given. Called by grab-screens.sh once the system is up.

    grabscreens.py <output folder>

It ends with 1 when a logo row of the option list looks the same with its layer on and off, when a
message box left up stands in front of a main panel's grab, when a tap of the system setup leaves the sub
panel as it was, or when a text a person must read shows less than 4.5:1 against its ground: with
ORVANTA_LABEL_DUMP set (as grab-screens.sh sets it) every grab is measured at the places the programs
report for their enabled texts (tools/doubles/screencheck/labelcheck.py), and each grab's low texts are
listed.
"""

import os
import subprocess
import sys
import time

import cv2
import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tools/doubles/screencheck"))
import labelcheck  # noqa: E402
import messagebox  # noqa: E402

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
    run = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size", "1920x1848", "-i",
                          os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"],
                         check=True, capture_output=True, timeout=60)
    return numpy.frombuffer(run.stdout, numpy.uint8).reshape(1848, 1920, 3)


# The grabs whose enabled texts read below the minimum: name -> the texts, measured.
LOW_CONTRAST = {}
# The setup grabs that show the picture of the grab before them.
UNCHANGED = []
# Which programs draw on each part of the screen, and the part's place.
PARTS = {"main": (("VX2MainPanel", "VX2Titler"), (0, 0, 1920, 1080)),
         "sub": (("VX2SubPanel",), (SUB[0], SUB[1], 1280, 768)),
         "all": (("VX2MainPanel", "VX2SubPanel", "VX2Titler"), (0, 0, 1920, 1848))}


def measure_texts(name, image, part):
    """The grab's enabled texts below the minimum contrast, as the programs place them (nothing without
    ORVANTA_LABEL_DUMP)."""
    folder = os.environ.get("ORVANTA_LABEL_DUMP")
    if not folder:
        return
    programs, within = PARTS[part]
    rgb = image[:, :, ::-1]
    bad = []
    for program in programs:
        try:
            labels = labelcheck.request(folder, program, guard=10.0)
        except AssertionError:
            continue  # not running (the titler before it is opened answers too; a program that ended not)
        bad += labelcheck.low_contrast(rgb, labels, within=within)
    if bad:
        LOW_CONTRAST[name] = labelcheck.describe(bad)


# The main panel's grabs that a message box, left up by an earlier step, stood in front of.
MESSAGE_LEFT = []


def message_in_dump():
    """Whether the main panel shows a message box now, as the program itself tells (the label dump: a
    box's right-hand button, 128 x 48 at x 1173); None without ORVANTA_LABEL_DUMP."""
    folder = os.environ.get("ORVANTA_LABEL_DUMP")
    if not folder:
        return None
    try:
        labels = labelcheck.request(folder, "VX2MainPanel", guard=10.0)
    except AssertionError:
        return None
    return any(l["class"] == "VXPushbutton" and l["rect"][0] == 1173 and l["rect"][2:] == [128, 48]
               for l in labels)


def grab(name, part="sub"):
    """Writes the main panel's screen, the sub panel's window or the whole X screen as <name>.png."""
    image = screen()
    measure_texts(name, image, part)
    # The main panel's message boxes are grabbed whole-screen ("all"); a main panel grab that finds one
    # up was taken behind a box an earlier step left, and shows nothing it was meant to.
    if name.startswith("main") and message_in_dump():
        MESSAGE_LEFT.append(name)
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


# The About window's licence text (its browser, 918 x 660 at (15, 15) of the right area at (310, 6) of the
# window, which fills the page area): a point low in it, in the sub panel's window.
LICENCE_TEXT = (SUB_PAGE[0] + 310 + 15 + 459, SUB_PAGE[1] + 6 + 15 + 560)


def flick(start, dy, steps=12, settle=3.0):
    """A finger put down at start (window coordinates), drawn dy pixels in steps, then lifted."""
    x, y = SUB[0] + start[0], SUB[1] + start[1]
    xdotool("mousemove", x, y, "mousedown", "1")
    for i in range(1, steps + 1):
        time.sleep(0.03)
        xdotool("mousemove", x, y + dy * i // steps)
    xdotool("mouseup", "1")
    time.sleep(settle)


def sub_tab(name, settle=2.0):
    x, w = SUB_TABS[name]
    sub_tap(x + w // 2, 5 + 26, settle)


# The setup menus' left-hand entries (window coordinates of the first, one every 58 pixels).
SETUP_MENUS = {"network": ["ipv4", "ipv6", "snmp"], "video": ["input", "system", "output", "time-code"],
               "audio": ["channels", "mic-line", "output", "oscillator"], "project": ["save", "load"],
               "others": ["aux", "gpi", "remote-camera", "gui", "transition-rate"],
               "about": ["information", "update", "license", "open-source"]}
# The main panel's option rows (y of each on the screen), the x of their right-hand end (a full row's
# arrow, which opens its pane: a tap on a full row's body chooses it or switches it on) and the panes'
# return button.
OPTION_ROWS = [("title1", 84), ("title2", 141), ("camera", 196), ("transition", 300), ("effect", 407),
               ("logo1", 463), ("logo2", 520), ("aux", 576)]
OPTION_ROW_END = 1850
OPTION_RETURN = (1390, 27)
# The import and export pages' device box and Format Drive button (window coordinates).
DEVICE_BOX = (1050, 165)
FORMAT_DRIVE = (1115, 707)
# The soft keyboard's Enter key (the key pad at (11, 349) in the sub panel's window, Enter at (1049, 204)).
KEYBOARD_ENTER = (11 + 1049 + 99, 349 + 204 + 92)


def sub_panel():
    sub_tab("audio-mixer")
    grab("sub-audio-mixer")
    # The channel access frame of channel 1, and back.
    sub_tap(164, 103, 2.0)
    grab("sub-audio-access")
    sub_tap(1154 + 8 + 52, 6 + 8 + 24, 2.0)
    # (The Media Player tab shows only while a list of the main panel holds a media player: see
    # dynamic_tabs.)
    for name in ("recording", "streaming", "file-manager"):
        sub_tab(name)
        grab("sub-" + name)
    sub_tab("file-manager")
    # The file manager's first opening shows its notice on the main panel; its pages load their data
    # once the operator has answered it (the import page's free space among them).
    close_message()
    for name, x in (("import", 293), ("export", 477)):
        sub_tap(x, 94, 2.0)
        grab("sub-file-manager-" + name)
    # With no USB drive the device box and Format Drive say why there is nothing to choose (their
    # message on the main panel, closed with its Cancel): Format Drive's message stands alone, and its
    # Cancel ends the format (no dialog of its own is left to cancel).
    sub_tap(*DEVICE_BOX, settle=3.0)
    grab("sub-file-manager-export-no-drive", "all")
    close_message()
    sub_tap(*FORMAT_DRIVE, settle=3.0)
    grab("sub-file-manager-format-no-drive", "all")
    close_message()
    grab("sub-file-manager-format-cancelled")
    sub_tap(110, 94)
    # A combo box's list open, and the soft keyboard on a text box (the recording tab's file name).
    sub_tab("recording")
    sub_tap(392, 108, 1.5)
    grab("sub-recording-combo-list")
    sub_tap(392, 108, 1.5)
    sub_tap(390, 463, 2.5)
    grab("sub-soft-keyboard")
    sub_tap(*KEYBOARD_ENTER, settle=2.0)
    # Each tap of the setup shows another page than the one before it (a tap that does not reach the sub
    # panel, under a message left on the main panel, leaves the picture as it was).
    sub_tab("system-setup")
    shown = [("sub-system-setup", grab("sub-system-setup"))]

    def setup_grab(name):
        image = grab(name)
        if not numpy.abs(image.astype(int) - shown[-1][1]).max() > 40:
            UNCHANGED.append("%s (as %s)" % (name, shown[-1][0]))
        shown.append((name, image))

    for name, column, row in SETUP_TILES:
        sub_tab("system-setup")
        page_tap(72 + 300 * column + 120, 81 + 200 * row + 70, 2.0)
        # A page may tell something on the main panel as it opens (the network section's first opening says
        # that its settings wait for Apply): closed before the grab, as the next tap needs it closed.
        close_message()
        setup_grab("sub-setup-" + name)
        for i, entry in enumerate(SETUP_MENUS.get(name, [])[1:], 1):
            sub_tap(160, 145 + 58 * i, 2.0)
            close_message()
            setup_grab("sub-setup-%s-%s" % (name, entry))
            if entry in ("license", "open-source"):
                # The text moves under a finger drawn up it and coasts on after the finger lifts.
                flick(LICENCE_TEXT, -400)
                grab("sub-setup-%s-%s-flicked" % (name, entry))
        # The setup pages' return button at the top left.
        page_tap(150, 29, 1.5)
    sub_tab("audio-mixer")


# The main panel's input list: its rows 144 apart from y = 64, a row held opens its menu (one command every
# 64 lines, right of the finger); the Effect pane's second row (Pattern_01).
INPUT_ROW_X, INPUT_ROW_TOP, INPUT_ROW_PITCH = 300, 64, 144
INPUT_MENU_ADD_MEDIA_PLAYER = (150, 2 * 64)
EFFECT_PATTERN = (1450, 277)
# The sub panel's tabs that a selection on the main panel shows: from x = 187 one every 179 pixels in the
# order Input, Camera, Title, Effect, Logo (only those shown take a place).
DYNAMIC_TAB_X, DYNAMIC_TAB_PITCH = 187, 179
# The video setup's input page: its Remote Control box and, in the list that opens upwards, VISCA 1.
REMOTE_CONTROL_BOX = (760, 625)
REMOTE_CONTROL_VISCA1 = (760, 368)
# The camera tab's Camera setup button (page coordinates) and the setup page's return button (window).
CAMERA_SETUP_BUTTON = (1056 + 91, 24 + 24)
CAMERA_SETUP_RETURN = (1162 + 52, 14 + 24)
# The media player tab's Open button (page coordinates) and the open dialog's Cancel (screen).
MEDIA_OPEN = (1100 + 75, 61 + 24)
MEDIA_OPEN_CANCEL = (407 + 10 + 916 + 79, 1127 + 10 + 600 + 24)


def input_row(n):
    return INPUT_ROW_X, INPUT_ROW_TOP + n * INPUT_ROW_PITCH + INPUT_ROW_PITCH // 2


def dynamic_tab(place, settle=3.0):
    sub_tap(DYNAMIC_TAB_X + place * DYNAMIC_TAB_PITCH + 87, 34, settle)


def hold_menu(x, y):
    """A finger held on a row until its menu shows, then lifted (the menu stays)."""
    xdotool("mousemove", x, y, "mousedown", "1")
    time.sleep(2.5)
    xdotool("mouseup", "1")
    time.sleep(1.0)


def menu_tap(x, y, settle=3.0):
    # Menus and message boxes follow the finger: it is over the command before it touches.
    xdotool("mousemove", x, y)
    time.sleep(0.5)
    xdotool("click", "1")
    time.sleep(settle)


def close_message():
    """Closes a message box left on the main panel (an earlier step's notice), tapping its OK button where
    the button's blue is (lower in a box whose text runs to more lines)."""
    for _ in range(3):
        ok = messagebox.ok_button(screen())
        if ok is None:
            return
        # Its buttons take a tap only once the finger has come over them.
        menu_tap(*ok, settle=2.0)


def dynamic_tabs():
    """The tabs the sub panel shows only for what the main panel has on NEXT, reached as an operator reaches
    them on a fresh system: the Input tab for an input with embedded audio; the Camera tab once the video
    setup ties that input to the camera at VISCA 1 (the run's emulated cameras answer); the Effect tab for
    an effect pattern; the Media Player tab for a media player added to the input list, with its open
    dialog."""
    close_message()
    tap(*input_row(0), settle=3.0)
    close_message()
    tap(*input_row(0), settle=3.0)
    grab("main-input-on-next", "main")
    dynamic_tab(0)
    grab("sub-input")
    sub_tab("system-setup")
    page_tap(72 + 120, 81 + 200 + 70, 2.5)
    # The video setup shows the page it was left on: its Input entry first.
    sub_tap(160, 145, 2.0)
    sub_tap(*REMOTE_CONTROL_BOX, settle=2.0)
    grab("sub-setup-video-remote-control-list")
    sub_tap(*REMOTE_CONTROL_VISCA1, settle=3.0)
    grab("sub-setup-video-remote-control")
    page_tap(150, 29, 1.5)
    close_message()
    tap(*input_row(0), settle=3.0)
    dynamic_tab(1)
    grab("sub-camera")
    page_tap(*CAMERA_SETUP_BUTTON, settle=3.0)
    grab("sub-camera-setup")
    sub_tap(*CAMERA_SETUP_RETURN, settle=2.5)
    close_message()
    tap(1450, dict(OPTION_ROWS)["effect"], 2.0)
    tap(*EFFECT_PATTERN, settle=3.0)
    grab("main-option-effect-pattern", "main")
    dynamic_tab(2)
    grab("sub-effect")
    tap(*OPTION_RETURN, settle=1.5)
    hold_menu(*input_row(0))
    grab("main-input-menu", "main")
    menu_tap(input_row(0)[0] + INPUT_MENU_ADD_MEDIA_PLAYER[0], input_row(0)[1] + INPUT_MENU_ADD_MEDIA_PLAYER[1])
    # The media player's row comes right after the row held; the first tap on a new row may only focus it.
    tap(*input_row(1), settle=2.0)
    tap(*input_row(1), settle=3.0)
    grab("main-media-player-on-next", "main")
    sub_tab("media-player", 3.0)
    grab("sub-media-player")
    page_tap(*MEDIA_OPEN, settle=3.0)
    grab("sub-media-player-open", "all")
    tap(*MEDIA_OPEN_CANCEL, settle=2.0)
    sub_tab("audio-mixer")


def main_panel():
    grab("main", "main")
    for name, y in OPTION_ROWS:
        tap(OPTION_ROW_END, y, 2.0)
        grab("main-option-" + name, "main")
        tap(*OPTION_RETURN, settle=1.5)
    tap(125, 27, 2.0)
    grab("main-scene", "main")
    tap(365, 27, 1.5)


def titler():
    """The titler, opened from the file manager: its folder dialog, a new folder named on the soft keyboard's
    file-name pad, the template picker, the titler's window with a new text and its text tools, the canvas
    menu, and the main panel again once the titler is closed."""
    sub_tab("file-manager")
    sub_tap(1140, 92, 5.0)
    grab("titler-folder-dialog", "main")
    tap(675, 817, 2.5)
    grab("titler-folder-name-keyboard")
    sub_tap(*KEYBOARD_ENTER, settle=2.5)
    grab("titler-folder-dialog-new-folder", "main")
    tap(1221, 817, 4.0)
    grab("titler-template-picker", "main")
    tap(419, 272, 1.5)
    grab("titler-template-picker-chosen", "main")
    tap(1473, 717, 4.0)
    grab("titler", "main")
    tap(831, 40, 3.0)
    grab("titler-text-keyboard")
    sub_tap(*KEYBOARD_ENTER, settle=2.5)
    grab("titler-text-tools", "main")
    tap(1656, 40, 2.5)
    grab("titler-canvas-menu", "main")
    tap(1656, 40, 2.0)
    tap(1830, 40, 4.0)
    grab("main-after-titler", "main")
    close_message()


# The logo panes: their empty list held opens the menu with Add Still Picture right of and above the
# finger; the media dialog's first tick box, its OK and Close; the list's first logo and a point of its
# preview.
LOGO_LIST_EMPTY = (1600, 300)
LOGO_MENU_ADD = (1600 + 133, 300 - 32)
MEDIA_FIRST_TICK = (602, 255)
MEDIA_OK = (1023, 931)
MEDIA_CLOSE = (1238, 931)
LOGO_FIRST_ITEM = (1582, 132)
LOGO_FIRST_PREVIEW = (1640, 80, 140, 40)
LOGO_FIRST_GROUND = (1400, 170)
# The option list's full logo rows once both layers have a logo: a point of each body for the tap and a
# patch of it clear of its text and preview, where the on or off look shows.
LOGO_ROWS = {"logo1": {"compact": 463, "body": (1430, 500), "ground": (1380, 530, 150, 40)},
             "logo2": {"compact": 520 + 99, "body": (1430, 656), "ground": (1380, 686, 150, 40)}}


def patch(rect, image=None):
    """The mean colour (blue, green, red) and the spread of a patch of the screen."""
    image = screen() if image is None else image
    x, y, w, h = rect
    part = image[y:y + h, x:x + w].reshape(-1, 3).astype(float)
    return part.mean(axis=0), part.std(axis=0).max()


def blue(colour):
    b, g, r = colour
    return b > r + 60 and b > g + 40


def logos():
    """Both logo layers as an operator sets them: the library's logo added to the layer's list through
    the pane's menu and the media dialog, the logo tapped on, the option list with the layer on, then a
    tap on the row's body puts it off. Returns the layers whose row looked the same on and off."""
    same = []
    for name, row in LOGO_ROWS.items():
        close_message()
        # The row's right-hand end opens its list pane in either form (the arrow of a full row).
        tap(1850, row["compact"], 2.5)
        if patch(LOGO_FIRST_PREVIEW)[1] < 10:
            hold_menu(*LOGO_LIST_EMPTY)
            menu_tap(*LOGO_MENU_ADD, settle=4.0)
            grab("main-%s-media-dialog" % name, "main")
            menu_tap(*MEDIA_FIRST_TICK, settle=1.5)
            menu_tap(*MEDIA_OK, settle=4.0)
            menu_tap(*MEDIA_CLOSE, settle=2.5)
        # Right after the dialog the first tap may only reach the list; the layer is on once its logo is
        # blue (a tap on the logo of a layer that is on puts it off: the next one puts it on again).
        for _ in range(3):
            tap(*LOGO_FIRST_ITEM, settle=2.5)
            if blue(screen()[LOGO_FIRST_GROUND[1], LOGO_FIRST_GROUND[0]]):
                break
        grab("main-%s-pane-on" % name, "main")
        grab("sub-%s-on" % name)
        # The sub panel's tab of the layer's logo (the only tab a selection shows then).
        dynamic_tab(0)
        grab("sub-%s" % name)
        sub_tab("audio-mixer")
        tap(*OPTION_RETURN, settle=2.5)
        on = patch(row["ground"], grab("main-option-%s-on" % name, "main"))[0]
        tap(*row["body"], settle=2.5)
        off = patch(row["ground"], grab("main-option-%s-off" % name, "main"))[0]
        print("%s row: on %s, off %s (blue, green, red)" % (name, on.round(), off.round()), flush=True)
        if not blue(on) or blue(off) or abs(on - off).max() < 40:
            same.append(name)
    return same


def main(argv):
    global OUT
    OUT = argv[1]
    os.makedirs(OUT, exist_ok=True)
    wait_for_windows()
    main_panel()
    # While only the transition row is full (the rows' places below are those of that list).
    same = logos()
    sub_panel()
    dynamic_tabs()
    titler()
    grab("screen", "all")
    status = 0
    if same:
        print("grabscreens: these logo rows look the same on and off: %s" % ", ".join(same), file=sys.stderr)
        status = 1
    if MESSAGE_LEFT:
        print("grabscreens: a message box stood in front of these grabs: %s" % ", ".join(MESSAGE_LEFT),
              file=sys.stderr)
        status = 1
    if UNCHANGED:
        print("grabscreens: these setup taps left the sub panel as it was: %s" % ", ".join(UNCHANGED), file=sys.stderr)
        status = 1
    for name, texts in sorted(LOW_CONTRAST.items()):
        print("grabscreens: %s: texts below %.1f:1: %s" % (name, labelcheck.MINIMUM, texts), file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
