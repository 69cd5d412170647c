"""The titler on the running system: the real back-end (UnitControlService on the emulated
card, tools/doubles/ucsfixture) at a claimed identity block, frame peers in the main panel's place (1001,
the ITitler client with its callback adapter 7) and the sub panel's (1002: 92/93, 95/96), VX2Titler on
this program's X server; windows read with xwininfo, taps with xdotool, the typing from the keyboard
peer. The title is made through the folder and template dialogs and the title list. The last case runs
the same making with the real VX2MainPanel on 1001, driven on its own title pane."""

import glob
import os
import re
import subprocess
import time
import unittest

import numpy

import ptcpeer
from titlerrun import (BUTTONS, CAT, FOLDER, GUARD, IFACES, MAINPANEL, TITLER_MODULE, MainPanelProgram, SubPanel,
                       Titler, click, enabled, focus_moves, grab, install_for_the_main_panel, keep, method,
                       payload, wait_until, wide_text, xdotool)
from ucsfixture import Panel, RealBackEnd

# The canvas view's top left corner, and the canvas menu's (under the Canvas button: its left less 7,
# the button's bottom less 9).
CANVAS = (609, 105)
MENU = (BUTTONS["Canvas"][0] - 60 - 7, 8 + 5 + 67 - 9)
# The text tools' buttons: Size up (right of the size box), Bold, Edge On, the first shadow direction
# (right-down), the centre alignment, the 10 px step of the move, the right arrow, the text colour box
# and, in its palette, the first colour of the second row (#C80000) and OK.
TOOLS = {"Size up": (864, 963), "Bold": (736, 1035), "Edge on": (1248, 963), "Shadow right-down": (1248, 891),
         "Centre": (1357, 1035), "10 px": (1671, 1038), "Right": (1778, 927), "Text colour": (951, 891),
         "Palette red": (675, 505), "Palette OK": (1019, 649)}
# The template dialog (1371 x 833, centred on the window): its first tile, Select, Close and its tabs.
TEMPLATE = {"Tile 1": (432, 291), "Select": (1480, 729), "Close": (1480, 867), "Preset": (377, 179),
            "User": (560, 179)}
# The folder dialog's folder icons, left of the rows' names.
FOLDER_ICON_X = 489
# The first title of the title list (left column), a point on its caption.
ARCHIVE_ITEM = (400, 130)

# The main panel's screen: the option pane at (1353, 4), whose option list starts with the compact Title1
# row (a tap anywhere on it opens the title 1 pane); the pane's list at (10, 60) in it, its rows 505 x 139
# and 5 apart, each with the title's small picture (240 x 135) at (262, 2); the NEXT view.
OPTION_PANE = (1353, 4)
TITLE1_OPTION = (OPTION_PANE[0] + 8 + 200, OPTION_PANE[1] + 57 + 24)
TITLE_LIST = (OPTION_PANE[0] + 10, OPTION_PANE[1] + 60)
NEXT_VIEW = (587, 650, 746, 420)
# The title pane's menu entries (Add Source, Add Still Picture, Create New, Edit, Delete), 64 apart: the
# menu opens right of a press in the screen's middle band with its middle entry at the press's height.
CREATE_NEW, EDIT = 2, 3


def dialog_up(button):
    """The screen once a dialog's enabled button shows at that point."""
    try:
        return wait_until(lambda: (lambda s: s if enabled(s, button) else None)(grab()), "the dialog")
    except AssertionError:
        grab("backend_no_dialog")
        raise


def open_folder_and_take_a_template(library, folder):
    """In the folder dialog: the first row (the one folder) and Open; the folder being empty, the template
    dialog follows: its first preset and Select. Returns the new title's file."""
    click(*FOLDER["Row 1"])
    wait_until(lambda: enabled(grab(), FOLDER["Open"]), "Open enabled")
    click(*FOLDER["Open"])
    dialog_up(TEMPLATE["Close"])
    grab("backend_template_dialog")
    # Left alone, the dialog keeps the X focus: the window under it, which the dialog blocks, is not
    # handed it again and again (the dialog's focus widget and the canvas sent it to and fro dozens of times
    # a second, the titler painting all the while).
    moves = focus_moves()
    if moves > 2:
        raise AssertionError("the X focus moved %d times in a second with the template dialog left alone" % moves)
    click(*TEMPLATE["Tile 1"])
    wait_until(lambda: enabled(grab(), TEMPLATE["Select"]), "Select enabled")
    click(*TEMPLATE["Select"])
    made = wait_until(lambda: glob.glob(os.path.join(library, folder, "*.xml")), "the new title")[0]
    # The window takes taps again once the dialog has gone (the title is written before).
    wait_until(lambda: not enabled(grab(), TEMPLATE["Close"]), "the template dialog closed")
    return made


# The one title folder of the factory data.
FACTORY_FOLDER = "Titles"

# The first text's text, one attribute of its first run and one of the text itself, as xmllint reads them.
TEXT = "string(//content[@id='1']/@text)"
RUN = "string(//content[@id='1']/text-item[1]/@%s)"
CONTENT = "string(//content[@id='1']/@%s)"


# The keyboard's title for a new text of the canvas.
NEW_TEXT_TITLE = "Text Input"


def new_text(subpanel, words):
    """New Text; once the new text has asked for the keyboard, the words come from the sub panel's
    keyboard, which then closes. (Typed before that ask, on a busy machine the words reach a canvas whose
    new text is not there yet.)"""
    subpanel.drain_keyboard()
    click(*BUTTONS["New Text"])
    subpanel.keyboard_shown(NEW_TEXT_TITLE)
    subpanel.type(words)
    subpanel.close_keyboard()


def type_a_new_text(subpanel, made, words):
    """A new text of these words, until the title file holds them."""
    new_text(subpanel, words)
    wait_until(lambda: xpath(made, TEXT) == words, "the typed text saved",
               seen=lambda: "the title's first text %r" % xpath(made, TEXT))


def select_the_new_text_and_size_it_up_twice(made):
    """A tap beside the new text (at the canvas centre) ends its editing and a tap on it selects it whole;
    size up twice, 96 to 138, each step saved."""
    centre = (CANVAS[0] + 640, CANVAS[1] + 360)
    click(CANVAS[0] + 100, CANVAS[1] + 100)
    click(centre[0] + 130, centre[1] + 30)
    click(*TOOLS["Size up"])
    wait_until(lambda: xpath(made, RUN % "size") not in ("", "96"), "the first size step saved")
    click(*TOOLS["Size up"])
    wait_until(lambda: xpath(made, RUN % "size") == "138", "size 138 saved")


def style_the_text(made):
    """On the selected text: bold, edge on, the shadow right-down (16, 16), centred, one 10 px step right
    and #C80000 from the colour palette of the text colour box, each saved before the next."""
    click(*TOOLS["Bold"])
    wait_until(lambda: xpath(made, RUN % "bold") == "1", "bold saved")
    click(*TOOLS["Edge on"])
    wait_until(lambda: xpath(made, RUN % "text-edge") == "1", "the edge saved")
    click(*TOOLS["Shadow right-down"])
    wait_until(lambda: xpath(made, CONTENT % "text-shadow") == "1", "the shadow saved")
    click(*TOOLS["Centre"])
    wait_until(lambda: xpath(made, CONTENT % "text-align") == "0", "the centring saved")
    x = float(xpath(made, CONTENT % "position-X"))
    click(*TOOLS["10 px"])
    click(*TOOLS["Right"])
    wait_until(lambda: abs(float(xpath(made, CONTENT % "position-X")) - (x + 10)) < 0.01, "the move saved")
    click(*TOOLS["Text colour"])
    dialog_up(TOOLS["Palette OK"])
    grab("backend_palette")
    click(*TOOLS["Palette red"])
    click(*TOOLS["Palette OK"])
    wait_until(lambda: xpath(made, RUN % "color") == "#C80000", "the colour saved")
    grab("backend_styled")


def safe_area_drawn(screen):
    """Whether the screen shows the safe area's outer frame: its top edge's pixels all black or white
    (solid black under white dots)."""
    row = screen[CANVAS[1] + 35:CANVAS[1] + 37, CANVAS[0] + 200:CANVAS[0] + 1000].reshape(-1, 3)
    white = (row == 255).all(axis=1)
    black = (row == 0).all(axis=1)
    return bool(white.any() and (white | black).all())


def canvas_black_with_safe_area(black_at, name):
    """Canvas Black from the bar's own menu (item 0), then Safe Area: waits for the canvas to be black at
    that screen point and for the outer frame's top edge, whose pixels are all black or white (solid black
    under white dots). Returns the screen, kept under that name."""
    click(*BUTTONS["Canvas"])
    menu = wait_until(lambda: (lambda s: s if tuple(s[MENU[1] + 100, MENU[0] + 100]) !=
                               tuple(s[MENU[1] + 100, MENU[0] - 40]) else None)(grab()), "the canvas menu")
    tap_menu_entry((MENU[0] + 100, MENU[1] + 11 + 30), menu, "backend_canvas_menu")
    wait_until(lambda: tuple(grab()[black_at[1], black_at[0]]) == (0, 0, 0), "a black canvas")
    click(*BUTTONS["Safe Area"])

    screen = wait_until(lambda: (lambda s: s if safe_area_drawn(s) else None)(grab()), "the safe-area frame")
    grab(name)
    return screen


def hostile_titles():
    """Title files that cannot be drawn (size, count, ids, text length, positions, file names), by name."""
    item = ('<text-item text="a" font="KDT" size="%s" color="#ffffff" bold="0" text-kerning="100" text-italic="0" '
            'text-edge="0" edge-width="0" edge-color="#000000"/>')

    def content(id, text="a", x="10", size="60"):
        return ('<content text="%s" id="%s" position-X="%s" position-Y="10" position-Z="1" text-align="-1" '
                'text-shadow="0" item-count="1">%s</content>' % (text, id, x, item % size))

    def title(contents, count, thumb="s.png", bg=""):
        return ('<?xml version="1.0" encoding="utf-8"?><manifest type="archive" thumbnail-small="%s" '
                'thumbnail-black="k.png" thumbnail-big="b.png" thumbnail-mid="m.png"><meta-bg resource="%s" '
                'position-X="0" position-Y="0" position-Z="0"/><meta-text content-count="%d">%s</meta-text>'
                '</manifest>' % (thumb, bg, count, contents))

    return [("size-0", title(content("1", size="0"), 1)),
            ("size-1000", title(content("1", size="1000"), 1)),
            ("five-objects", title("".join(content(i) for i in "12341"), 5)),
            ("id-0", title(content("0"), 1)),
            ("id-5", title(content("5"), 1)),
            ("id-repeated", title(content("2") + content("2"), 2)),
            ("301-characters", title(content("1", text="a" * 301), 1)),
            ("position-inf", title(content("1", x="inf"), 1)),
            ("position-nan", title(content("1", x="nan"), 1)),
            ("thumbnail-with-a-folder", title(content("1"), 1, thumb="../s.png")),
            ("background-with-a-folder", title(content("1"), 1, bg="sub/bg.png"))]


HOSTILE = hostile_titles()


def picture_title(background, x, y):
    """A title of one text over a background picture of its folder at that point."""
    return ('<?xml version="1.0" encoding="utf-8"?><manifest type="archive" thumbnail-small="P_240.png" '
            'thumbnail-black="P_240S.png" thumbnail-big="P_1920.png" thumbnail-mid="P_960.png"><meta-bg '
            'resource="%s" position-X="%d" position-Y="%d" position-Z="0"/><meta-text content-count="1">'
            '<content text="Pic" id="1" position-X="100" position-Y="100" position-Z="1" text-align="-1" '
            'text-shadow="0" item-count="1"><text-item text="Pic" font="KDT" size="60" color="#FFFFFF" bold="0" '
            'text-kerning="100" text-italic="0" text-edge="0" edge-width="0" edge-color="#000000"/></content>'
            '</meta-text></manifest>' % (background, x, y))


def region(screen, box):
    x, y, w, h = box
    return screen[y:y + h, x:x + w]


def red_pixels(picture, exact=False):
    """How many pixels of a picture show #C80000 (exactly, or as the renderer mixes it near that)."""
    if exact:
        return int((picture == (0xC8, 0, 0)).all(axis=2).sum())
    p = picture.astype(int)
    return int(((abs(p[:, :, 0] - 0xC8) < 40) & (p[:, :, 1] < 40) & (p[:, :, 2] < 40)).sum())


def stored_file(root, name):
    """The back-end's file of that name in force (it keeps backup copies elsewhere), or None."""
    found = glob.glob(os.path.join(root, "orvanta", "defaultuser", "resources", "**", name), recursive=True)
    return found[0] if found else None


def empty_list(screen):
    """Whether the main panel's title pane shows its list without a row: one colour all over."""
    part = region(screen, (TITLE_LIST[0] + 10, TITLE_LIST[1] + 10, 480, 980)).reshape(-1, 3)
    return (part == part[0]).all(axis=1).mean() > 0.999


def row_picture(screen, row=0):
    """The small picture shown in a row of the main panel's title pane."""
    return region(screen, (TITLE_LIST[0] + 262, TITLE_LIST[1] + 144 * row + 2, 240, 135))


def shows_small_picture(screen, path):
    """Whether the first row shows the small picture of that file as ffmpeg reads it, each pixel as it is
    (the pane lays it 1:1 over its checker board, which the opaque pixels cover)."""
    if probe(path) != "240x135":
        return False
    try:
        picture = rgba(path, 240, 135)
    except (subprocess.CalledProcessError, ValueError):
        return False  # (being written)
    opaque = picture[:, :, 3] == 255
    return opaque.mean() > 0.9 and (row_picture(screen)[opaque] == picture[:, :, :3][opaque]).all()


def row_difference(path):
    """What the first row shows where the small picture's opaque pixels are, for a failed wait."""
    picture = rgba(path, 240, 135)
    opaque = picture[:, :, 3] == 255
    shown = row_picture(grab())
    differ = int((shown[opaque] != picture[:, :, :3][opaque]).any(axis=1).sum())
    return "%d of the picture's %d opaque pixels differ in the first row, which has %d red pixels" % (
        differ, int(opaque.sum()), red_pixels(shown, exact=True))


def title_menu_entry(point, entry):
    """A right press on the main panel's title pane at that point (in the screen's middle band), then a
    tap on the menu's entry once the menu shows there."""
    before = grab()
    xdotool("mousemove", *point, "click", "3")
    at = (point[0] + 100, point[1] + 64 * (entry - 2))
    box = (at[0] - 60, at[1] - 25, 200, 50)
    menu = wait_until(lambda: (lambda s: s if (region(s, box) != region(before, box)).any(axis=2).mean() > 0.3
                               else None)(grab()), "the title pane's menu")
    tap_menu_entry(at, menu, "mainpanel_menu")


def tap_menu_entry(at, menu, name):
    """A tap on a menu's entry as soon as the menu is seen, the screen that showed it kept after the tap:
    a menu left untouched for five seconds closes by itself, which a second grab first can outlast on a
    busy machine."""
    click(*at)
    keep(menu, name)


# The grey of a title list menu's entries.
MENU_GREY = (51, 51, 51)


def title_list_menu(screen, entry):
    """Whether the title list's menu shows that entry (a point on its caption's line): the entry's grey
    above the caption there and 100 pixels right, where the list, its selected row and the canvas show
    other colours."""
    x, y = entry
    return tuple(screen[y - 22, x]) == MENU_GREY and tuple(screen[y - 22, x + 100]) == MENU_GREY


# The canvas's own grey, at its corners while no text covers them.
CANVAS_GREY = (28, 28, 28)


def titler_canvas(screen):
    """Whether the screen shows the titler's canvas: a window mapped there is drawn some time later, and
    until then the screen still shows the main panel, whose title row holds the red title too."""
    corners = [(CANVAS[0] + x, CANVAS[1] + y) for x in (5, 1275) for y in (5, 715)]
    return all(tuple(screen[y, x]) == CANVAS_GREY for x, y in corners)


def red_box(screen):
    """The bounds (top, left, bottom, right) of the #C80000 pixels on the canvas of a screen."""
    canvas = screen[CANVAS[1]:CANVAS[1] + 720, CANVAS[0]:CANVAS[0] + 1280]
    red = numpy.argwhere((canvas == (0xC8, 0, 0)).all(axis=2))
    assert len(red) > 0, "no #C80000 on the canvas"
    return tuple(red.min(axis=0)) + tuple(red.max(axis=0))


def palette_closed(screen):
    """Whether the colour palette has gone from the screen: its #C80000 swatch, which stands over the
    canvas (and so in the canvas's red box while it shows), is no longer there."""
    x, y = TOOLS["Palette red"]
    return tuple(screen[y, x]) != (0xC8, 0, 0)


def settled_red_box(what, ready=None):
    """The red box of the canvas once two grabs in a row give the same one (and, where ready is given,
    ready(screen) holds for both): a grab caught while the canvas repaints shows part of the text or none.
    Returns the box and the later screen; a timeout names the last boxes seen."""
    seen = []

    def box(screen):
        if ready is not None and not ready(screen):
            return None
        canvas = screen[CANVAS[1]:CANVAS[1] + 720, CANVAS[0]:CANVAS[0] + 1280]
        return tuple(int(v) for v in red_box(screen)) if (canvas == (0xC8, 0, 0)).all(axis=2).any() else None

    def same():
        screen = grab()
        seen.append(box(screen))
        del seen[:-4]
        return (seen[-1], screen) if len(seen) >= 2 and seen[-1] is not None and seen[-1] == seen[-2] else None

    return wait_until(same, "two grabs in a row with the same red box on the canvas (%s)" % what,
                      seen=lambda: "the last boxes (top, left, bottom, right) %s" % seen)


def xpath(path, expression):
    return subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, text=True,
                          timeout=GUARD).stdout.strip()


def probe(path):
    """The picture's width x height as ffprobe reads it, or "" while it is not readable."""
    if not os.path.exists(path):
        return ""
    return subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                           "-of", "csv=p=0:s=x", path], capture_output=True, text=True, timeout=GUARD).stdout.strip()


def rgba(path, width, height):
    """The picture's pixels as ffmpeg reads them, rows of RGBA."""
    raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                         capture_output=True, check=True, timeout=GUARD).stdout
    return numpy.frombuffer(raw, numpy.uint8).reshape(height, width, 4)


def decodes(path):
    """Whether ffmpeg decodes the whole picture without a complaint."""
    run = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"], capture_output=True, timeout=GUARD)
    return run.returncode == 0 and not run.stderr.strip()


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def lints(path):
    return subprocess.run(["xmllint", "--noout", path], capture_output=True, timeout=GUARD).returncode == 0


class MainPanel:
    """The main panel's place: an ITitler client whose callback adapter (7) gets the create results, and
    a client of the back-end's message centre (callback adapter 8, notices on 9) and of its file manager
    (12, notices on 13)."""

    RESULTS, MESSAGES, NOTICES, FILES, FILE_NOTICES = 7, 8, 9, 12, 13
    # A message id of no message of the system, posted by this panel to close a run of notices.
    MARKER = 9999

    def __init__(self, ucs, offset=1):
        """offset: the panel's identity in the block (another one when the real main panel is on 1001)."""
        self.base = ucs.base
        self.panel = Panel(ucs.identity(offset), ucs.identity(0), IFACES)
        self.port = ucs.identity(3)
        self.titler = None
        self.held = {}
        self.messages_id = None

    def next(self, adapter):
        """The next frame for that adapter; frames for the others are kept for them."""
        held = self.held.setdefault(adapter, [])
        if held:
            return held.pop(0)
        while True:
            f = self.panel.next()
            if f.object_id == adapter:
                return f
            self.held.setdefault(f.object_id, []).append(f)

    def watch_files(self):
        """Registers with the back-end's file manager for its callbacks (12) and notices (13)."""
        self.files_id = self.panel.register("IFileManagerController", adapter=self.FILES)
        self.panel.register_notify("IFileManagerController", self.files_id, self.FILE_NOTICES)

    def file_notice(self, name):
        """Waits for the file manager's notice of that name."""
        while self.next(self.FILE_NOTICES).method != method("IFileManagerControllerNotify", name):
            pass

    def file_answer(self, name):
        """The values of the file manager's next callback of that name."""
        while True:
            f = self.next(self.FILES)
            if f.method == method("IFileManagerControllerCallBack", name):
                return [v for _, _, v in f.items()]

    def title_list(self):
        """The title list as the file manager hands it to a panel: one dict per entry."""
        files = IFACES["IFileManagerController"]["id"]
        self.panel.call(files, method("IFileManagerController", "initializeTitleList"),
                        payload("IFileManagerController", "initializeTitleList", clientID=self.files_id))
        total = self.file_answer("initializeTitleListCallBack")[0]
        self.panel.call(files, method("IFileManagerController", "getTitleList"),
                        payload("IFileManagerController", "getTitleList", clientID=self.files_id, transNum=total))
        block = self.file_answer("getTitleListCallBack")[-1]
        return ptcpeer.unpack_list(bytes(block), CAT.FORMS["FileManagerDefine::_tagFileInfo/list"])

    def watch_messages(self):
        """Registers with the message centre for its notices (before anything else reaches this panel)."""
        self.messages_id = self.panel.register("IMessageCenter", adapter=self.MESSAGES)
        self.panel.register_notify("IMessageCenter", self.messages_id, self.NOTICES)

    def posted_messages(self):
        """The ids of the messages the message centre relayed so far: this panel posts the marker, and as
        the centre relays in order, every notice before the marker's has come when the marker's comes."""
        self.panel.call(IFACES["IMessageCenter"]["id"], method("IMessageCenter", "postMessage"),
                        payload("IMessageCenter", "postMessage", clientID=self.messages_id, boxType=-1,
                                messageID=self.MARKER))
        ids = []
        notice = method("IMessageCenterNotify", "postMessageNotify")
        while True:
            f = self.next(self.NOTICES)
            if f.method != notice:
                continue
            message = [v for _, _, v in f.items()][-1]
            if message == self.MARKER:
                return ids
            ids.append(message)

    def call_titler(self, name, **values):
        if self.titler is None:
            self.titler = ptcpeer.Sender(self.port)
        self.titler.send(ptcpeer.make_frame(TITLER_MODULE, IFACES["ITitler"]["id"], method("ITitler", name),
                                            payload("ITitler", name, **values)))

    def titler_restarted(self):
        """A new titler process listens: the next call goes on a new connection."""
        if self.titler:
            self.titler.close()
        self.titler = None

    def register(self):
        self.call_titler("registerCallBack", adapterID=7, port=self.base + 1)

    def result(self, titler=None):
        """The next create result; when none comes, the titler's last lines go with the failure, after its
        earlier lines of the framework and of its own (registrations, results), which the drawing's
        chatter would otherwise push out."""
        try:
            f = self.next(self.RESULTS)
        except AssertionError as e:
            if titler is None:
                raise
            # A result held up (this process or the titler kept from running for the whole wait) is told
            # from one that never comes: it is waited for once more.
            waited = time.monotonic()
            try:
                self.next(self.RESULTS)
                late = "it came %.1f s after the wait" % (time.monotonic() - waited)
            except AssertionError:
                late = "none came in a further %d s" % GUARD
            lines = titler.lines.drain()
            kept = [line for line in lines[:-40] if re.search(r"\b(PTC|Titler) \d{3}:", line)] + lines[-40:]
            # Where it was lost: a titler that ended (or hangs) after unmapping, a connection of the titler
            # this panel never took or whose reading ended (closed or reset), a frame for another adapter.
            status = titler.proc.poll()
            held = {adapter: len(frames) for adapter, frames in self.held.items() if frames}
            reading = sum(1 for c in self.panel.connections if c.fileno() >= 0)
            raise AssertionError("%s (%s; the titler %s; connections this panel took: %d, still read: %d; frames "
                                 "kept for other adapters: %s); the titler's lines:\n%s" %
                                 (e, late, "still runs" if status is None else "ended with status %d" % status,
                                  len(self.panel.connections), reading, held or "none", "\n".join(kept)))
        return f.method, [v for _, _, v in f.items()]

    def power_off(self):
        self.panel.call(IFACES["IPowerManager"]["id"], method("IPowerManager", "powerOff"), ptcpeer.NO_ARGUMENTS)

    def close(self):
        if self.titler:
            self.titler.close()
        self.panel.close()


class OnBackEnd(unittest.TestCase):
    def test_requests_close_restart_and_power_off_on_the_running_system(self):
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            ucs.start()
            ucs.wait_ready()
            subpanel = SubPanel(ucs.base)
            main = MainPanel(ucs)
            titler = None
            try:
                # 1003 listens while the window waits unmapped.
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                self.assertEqual(titler.window()["Map State"], "IsUnMapped")

                # The sub panel opens the titler (93 showTitler): the folder dialog comes with the window;
                # its Cancel hides it again.
                subpanel.registration()
                subpanel.show_titler()
                info = titler.wait_map("IsViewable")
                self.assertEqual((info["Absolute upper-left X"], info["Absolute upper-left Y"]), ("0", "0"))
                dialog_up(FOLDER["Cancel"])
                grab("backend_subpanel_open")
                click(*FOLDER["Cancel"])
                titler.wait_map("IsUnMapped")

                # The main panel registers (method 5, adapter 7) and asks to create for title layer 1
                # (method 1, 0): the window maps at +0+0 with the folder dialog.
                library = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources")
                os.makedirs(os.path.join(library, "M"), exist_ok=True)
                main.register()
                main.call_titler("showTitlerCreate", target=0)
                info = titler.wait_map("IsViewable")
                self.assertEqual((info["Absolute upper-left X"], info["Absolute upper-left Y"]), ("0", "0"))
                screen = dialog_up(FOLDER["Cancel"])
                grab("backend_create_dialog")
                # A create of the main panel makes no folder here: New Folder is off.
                self.assertFalse(enabled(screen, FOLDER["New Folder"]))
                # That folder and Open: the folder is empty, so the template dialog follows; its first
                # preset and Select make a title there.
                made = open_folder_and_take_a_template(library, "M")
                self.assertTrue(lints(made))

                # Canvas Black (the bar's own menu, item 0) and Safe Area: a black canvas centre, the
                # frames' edges black or white (solid black under white dots).
                centre = (CANVAS[0] + 640, CANVAS[1] + 360)
                screen = canvas_black_with_safe_area(centre, "backend_black_safe_area")
                self.assertEqual(tuple(screen[centre[1], centre[0]]), (0, 0, 0))

                # Close hands the result to adapter 7 (method 1: target 0, the folder, the names block,
                # its size and count) and unmaps the window.
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                m, values = main.result(titler)
                self.assertEqual(m, method("ITitlerCallBack", "finishTitlerCreateCallback"))
                self.assertEqual(values[0], 0)
                self.assertEqual(values[-1], 1, values)
                self.assertIn(os.path.basename(made).encode(), bytes(values[2]) if not isinstance(values[2], str)
                              else values[2].encode(), values)
                ops = titler.operations()
                self.assertEqual(sum("[Tool Area] 200: Tap Close Button" in l for l in ops), 1, ops[-10:])

                # SIGTERM ends it with status 0 within the bound; a restart with "-right" listens again
                # and opens at +1280+0.
                self.assertEqual(titler.terminate(), 0)
                titler = Titler(ucs.base, ucs.root, "-right", env=ucs.env)
                titler.wait_listening()
                self.assertEqual(titler.window()["Map State"], "IsUnMapped")
                # (the sub panel's place takes the new process's registration)
                subpanel.registration()
                subpanel.show_titler()
                info = titler.wait_map("IsViewable")
                self.assertEqual((info["Absolute upper-left X"], info["Absolute upper-left Y"]), ("1280", "0"))

                # A power-off asked of the back-end unmaps the window and ends the titler with 0.
                main.power_off()
                self.assertEqual(titler.proc.wait(120), 0)
                titler.proc.stdout.close()
                exits = wait_until(lambda: [e for e in ucs.journal() if e.get("event") == "child-exit"],
                                   "the back-end's end", guard=120)
                self.assertEqual(exits[0].get("status", exits[0].get("code")), 0, exits[0])
                titler = None
                bad = [p for p in glob.glob(os.path.join(ucs.root, "orvanta", "**", "*.xml"), recursive=True)
                       if not lints(p)]
                self.assertEqual(bad, [])
                # Every picture of the title library reads whole.
                pictures = glob.glob(os.path.join(library, "**", "*.png"), recursive=True)
                self.assertNotEqual(pictures, [])
                self.assertEqual([p for p in pictures if not decodes(p)], [])
            finally:
                if titler:
                    titler.kill()
                subpanel.close()
                main.close()

    def test_a_title_made_from_a_folder_and_a_template(self):
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            # The folder is there when the back-end starts, so its title library holds it.
            library = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources")
            os.makedirs(os.path.join(library, "M"), exist_ok=True)
            ucs.start()
            ucs.wait_ready()
            subpanel = SubPanel(ucs.base)
            main = MainPanel(ucs)
            titler = None
            try:
                main.watch_messages()
                main.watch_files()
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                main.register()
                main.call_titler("showTitlerCreate", target=0)
                titler.wait_map("IsViewable")
                dialog_up(FOLDER["Cancel"])
                made = open_folder_and_take_a_template(library, "M")
                stem = os.path.basename(made)[:-len(".xml")]
                self.assertRegex(stem, r"^[0-9]{17}$")

                # New Text; "Orvanta" comes from the sub panel's keyboard, which then closes. Then size 138,
                # bold, edge, shadow right-down, centred, 10 px right and #C80000.
                type_a_new_text(subpanel, made, "Orvanta")
                grab("backend_typed")
                select_the_new_text_and_size_it_up_twice(made)
                style_the_text(made)

                # Canvas Black and Safe Area over the styled text: black canvas, the frames drawn, and the
                # text still showing its #C80000 fill.
                # (The colour is saved before the palette has gone from the screen.)
                red_before, _ = settled_red_box("the styled text, the palette closed", ready=palette_closed)
                canvas_black_with_safe_area((CANVAS[0] + 320, CANVAS[1] + 200), "backend_styled_black")
                red_after, screen = settled_red_box("the styled text on black with the safe area",
                                                    ready=safe_area_drawn)
                self.assertEqual(red_after, red_before)
                # On the canvas only the black ground, the frames' black and white and the text's reds show.
                canvas = screen[CANVAS[1]:CANVAS[1] + 720, CANVAS[0]:CANVAS[0] + 1280].reshape(-1, 3)
                colours = numpy.unique(canvas, axis=0)
                stray = [tuple(c) for c in colours if not ((c[1:] == 0).all() or (c == 255).all())]
                self.assertEqual(stray, [])

                # Undo takes the typing back; redo leaves the file as it was before the undo.
                before = file_bytes(made)
                click(*BUTTONS["Undo"])
                wait_until(lambda: file_bytes(made) != before, "the undo saved")
                click(*BUTTONS["Redo"])
                wait_until(lambda: file_bytes(made) == before, "the redo saved")
                wait_until(lambda: any("[Tool Area] 200: Tap Undo Button" in l for l in titler.operations()),
                           "the Undo line in the operation log")

                # Close: the result names the folder and the new title; the order file lists it and its small
                # picture is 240 x 135.
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                m, values = main.result(titler)
                self.assertEqual(m, method("ITitlerCallBack", "finishTitlerCreateCallback"))
                self.assertEqual(values[-1], 1, values)
                self.assertTrue(lints(made))
                self.assertEqual(xpath(made, TEXT), "Orvanta")
                self.assertEqual([xpath(made, RUN % a) for a in ("size", "bold", "text-edge", "color")],
                                 ["138", "1", "1", "#C80000"])
                self.assertEqual([xpath(made, CONTENT % a) for a in ("text-align", "text-shadow", "shadow-direction-x",
                                                                      "shadow-direction-y")], ["0", "1", "16", "16"])
                order = os.path.join(library, "M", ".order.xml")
                self.assertEqual(xpath(order, "string(//index[@value='0']/@file-path)"), stem + ".xml")
                small = os.path.join(library, "M", stem + "_240.png")
                wait_until(lambda: probe(small) == "240x135", "the small picture")
                # The file manager tells its panels, and its title list holds the title with that picture.
                main.file_notice("updateTitlerStatusNotify")
                listed = [{k: wide_text(v) if isinstance(v, bytes) else v for k, v in r.items()}
                          for r in main.title_list()]
                folders = [r["iID"] for r in listed if r["bIsFolder"] and r["wstrName"] == "M"]
                self.assertEqual(len(folders), 1, listed)
                mine = [r for r in listed if r["iParentID"] == folders[0]]
                self.assertEqual(len(mine), 1, listed)
                self.assertEqual(os.path.basename(mine[0]["wstrThumbnailPath"]), stem + "_240.png", mine)
                self.assertEqual(probe(mine[0]["wstrThumbnailPath"]), "240x135", mine)
                # In the big picture the #C80000 fill begins right of and below 1.5 times the stored position
                # (the picture is 1.5 times the canvas) and is 0.5 to 0.9 times the 138 size high.
                big = os.path.join(library, "M", stem + "_1920.png")
                wait_until(lambda: probe(big) == "1920x1080", "the big picture")
                red = numpy.argwhere((rgba(big, 1920, 1080) == (0xC8, 0, 0, 255)).all(axis=2))
                self.assertGreater(len(red), 0)
                top, left = red.min(axis=0)
                x, y = (float(xpath(made, CONTENT % a)) for a in ("position-X", "position-Y"))
                self.assertGreater(left, 1.5 * x)
                self.assertGreater(top, 1.5 * y)
                self.assertTrue(0.5 * 138 <= red[:, 0].max() - top + 1 <= 0.9 * 138, (top, red[:, 0].max()))
                # No default-font notice (107) was posted on the way.
                self.assertNotIn(107, main.posted_messages())
            finally:
                if titler:
                    titler.kill()
                subpanel.close()
                main.close()

    def test_the_first_title_of_a_fresh_system_from_the_main_panel(self):
        # Nothing is added to the factory's title library: the main panel's Create New may open a folder
        # but not make one, so the folder the factory data hold takes the first title.
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            ucs.start()
            ucs.wait_ready()
            library = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources")
            self.assertEqual(os.listdir(library), [FACTORY_FOLDER])
            subpanel = SubPanel(ucs.base)
            main = MainPanel(ucs)
            titler = None
            try:
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                main.register()
                main.call_titler("showTitlerCreate", target=0)
                titler.wait_map("IsViewable")
                dialog_up(FOLDER["Cancel"])
                grab("fresh_folder_dialog")
                made = open_folder_and_take_a_template(library, FACTORY_FOLDER)
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                m, values = main.result(titler)
                self.assertEqual(m, method("ITitlerCallBack", "finishTitlerCreateCallback"))
                self.assertEqual(values[-1], 1, values)
                self.assertTrue(lints(made))
                order = os.path.join(library, FACTORY_FOLDER, ".order.xml")
                self.assertTrue(lints(order))
                self.assertEqual(xpath(order, "string(//index[@value='0']/@file-path)"), os.path.basename(made))
            finally:
                if titler:
                    titler.kill()
                subpanel.close()
                main.close()

    def test_new_folder_named_on_the_keyboard(self):
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            ucs.start()
            ucs.wait_ready()
            subpanel = SubPanel(ucs.base)
            titler = None
            try:
                library = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources")
                os.makedirs(library, exist_ok=True)
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                subpanel.show_titler()
                titler.wait_map("IsViewable")
                dialog_up(FOLDER["Cancel"])

                # New Folder opens the name editor on "Untitled" and asks the keyboard for it; the keyboard
                # offers the typed name, and keypad Enter hands the whole name over and ends the editing.
                click(*FOLDER["New Folder"])
                shown = subpanel.keyboard_shown("Folder Name")
                self.assertEqual(wide_text(shown[4]), "Untitled")
                grab("backend_new_folder")
                subpanel.type_and_enter("Reel 1")
                made = os.path.join(library, "Reel 1")
                wait_until(lambda: os.path.isdir(made), "the folder made")
                subpanel.keyboard_closed()
                grab("backend_new_folder_named")
                self.assertEqual(sorted(os.listdir(library)), ["Reel 1", FACTORY_FOLDER])
                # The back-end's file manager hears of the new folder (type 3) and takes it.
                ucs.ucs.wait_for(re.escape("updateTitlerStatus Enter, wstrArchivePath = %s, emType = 3" % made))
                ucs.ucs.wait_for(re.escape("updateTitlerStatus Leave, Success."))

                click(*FOLDER["Cancel"])
                titler.wait_map("IsUnMapped")
            finally:
                if titler:
                    titler.kill()
                subpanel.close()

    def test_a_picture_background_and_a_paste_with_message_115(self):
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            ucs.start()
            ucs.wait_ready()
            subpanel = SubPanel(ucs.base)
            main = MainPanel(ucs)
            titler = None
            try:
                main.watch_messages()
                folder = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources", "Pics")
                os.makedirs(folder)
                subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                                "color=c=0x2050A0:s=1920x1080,format=rgb24", "-frames:v", "1",
                                os.path.join(folder, "bg.png")], check=True, timeout=GUARD)
                title = os.path.join(folder, "P.xml")
                with open(title, "w", encoding="utf-8") as f:
                    f.write(picture_title("bg.png", 30, 20))
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                main.register()

                # Opened for editing (method 2): the canvas shows the picture.
                main.call_titler("showTitlerEdit", layer=0, xmlPath=title)
                titler.wait_map("IsViewable")
                centre = (CANVAS[0] + 640, CANVAS[1] + 360)
                wait_until(lambda: tuple(grab()[centre[1], centre[0]]) == (0x20, 0x50, 0xA0), "the picture background")
                grab("picture_background")

                # A new text saves the title: the picture keeps its name and its point.
                background = ["string(//meta-bg/@%s)" % a for a in ("resource", "position-X", "position-Y")]
                self.assertEqual([xpath(title, b) for b in background], ["bg.png", "30", "20"])
                new_text(subpanel, "More")
                wait_until(lambda: xpath(title, "string(//content[@text='More']/@id)") != "", "the new text saved")
                self.assertTrue(lints(title))
                self.assertEqual([float(xpath(title, b)) if i else xpath(title, b) for i, b in enumerate(background)],
                                 ["bg.png", 30.0, 20.0])

                # Copy and Paste from the title list's right-press menu: a second title in the folder.
                for offset in (64, 127):
                    xdotool("mousemove", *ARCHIVE_ITEM, "click", "3")
                    item = (ARCHIVE_ITEM[0] + 160, ARCHIVE_ITEM[1] + offset)
                    menu = wait_until(lambda: (lambda s: s if title_list_menu(s, item) else None)(grab()),
                                      "the title list's menu")
                    tap_menu_entry(item, menu, "picture_menu")
                pasted = wait_until(lambda: [p for p in glob.glob(os.path.join(folder, "*.xml")) if p != title],
                                    "the pasted title")[0]
                grab("picture_pasted")
                self.assertTrue(lints(pasted))

                # Close: the main panel is to hear of the new title first, so 115 goes to the message centre
                # and the window stays until the main panel closes 115 there; no create result is sent.
                click(*BUTTONS["Close"])
                wait_until(lambda: 115 in main.posted_messages(), "message 115")
                self.assertEqual(titler.window()["Map State"], "IsViewable")
                main.panel.call(IFACES["IMessageCenter"]["id"], method("IMessageCenter", "closeMessage"),
                                payload("IMessageCenter", "closeMessage", clientID=main.messages_id, messageID=115))
                titler.wait_map("IsUnMapped")
                self.assertEqual(main.held.get(MainPanel.RESULTS, []), [])
                self.assertTrue(main.panel.frames.empty() or
                                all(f.object_id != MainPanel.RESULTS for f in list(main.panel.frames.queue)))
            finally:
                if titler:
                    titler.kill()
                subpanel.close()
                main.close()

    def test_restart_lists_folders_templates_and_leaves_hostile_titles(self):
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            ucs.start()
            ucs.wait_ready()
            subpanel = SubPanel(ucs.base)
            main = MainPanel(ucs)
            titler = None
            try:
                library = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources")
                os.makedirs(library, exist_ok=True)
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                # The sub panel's New Folder makes the folder "Reel 1".
                subpanel.show_titler()
                titler.wait_map("IsViewable")
                dialog_up(FOLDER["Cancel"])
                click(*FOLDER["New Folder"])
                subpanel.keyboard_shown("Folder Name")
                subpanel.type_and_enter("Reel 1")
                wait_until(lambda: os.path.isdir(os.path.join(library, "Reel 1")), "the folder made")
                subpanel.keyboard_closed()
                click(*FOLDER["Cancel"])
                titler.wait_map("IsUnMapped")

                # The main panel's create: a title there from a preset, its new text at size 138.
                main.register()
                main.call_titler("showTitlerCreate", target=0)
                titler.wait_map("IsViewable")
                dialog_up(FOLDER["Cancel"])
                made = open_folder_and_take_a_template(library, "Reel 1")
                type_a_new_text(subpanel, made, "Orvanta")
                select_the_new_text_and_size_it_up_twice(made)

                # The title list's right-press menu: Save as Template makes a user template of it, and the
                # template dialog opens on the user tab with it.
                xdotool("mousemove", *ARCHIVE_ITEM, "click", "3")
                save_as = (ARCHIVE_ITEM[0] + 160, ARCHIVE_ITEM[1] + 255)
                menu = wait_until(lambda: (lambda s: s if title_list_menu(s, save_as) else None)(grab()),
                                  "the title list's menu")
                tap_menu_entry(save_as, menu, "restart_menu")
                templates = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitlerTemplates")
                user = os.path.join(templates, "UserTemplate_001", "Titler.xml")
                wait_until(lambda: os.path.exists(user) and xpath(user, TEXT) == "Orvanta", "the user template")
                dialog_up(TEMPLATE["Close"])
                grab("restart_user_template")
                click(*TEMPLATE["Close"])
                wait_until(lambda: not enabled(grab(), TEMPLATE["Close"]), "the template dialog closed")
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                main.result(titler)

                # Titles that cannot be drawn, opened for editing and left: the files stay as they were.
                hostile = os.path.join(library, "Zed")
                os.makedirs(hostile)
                for name, xml in HOSTILE:
                    path = os.path.join(hostile, name + ".xml")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(xml)
                    main.call_titler("showTitlerEdit", layer=0, xmlPath=path)
                    titler.wait_map("IsViewable")
                    # Nothing of the folder can be drawn, so it counts as empty: the template dialog comes,
                    # and is closed without a choice.
                    dialog_up(TEMPLATE["Close"])
                    grab("restart_hostile")
                    click(*TEMPLATE["Close"])
                    wait_until(lambda: not enabled(grab(), TEMPLATE["Close"]), "the template dialog closed")
                    click(*BUTTONS["Close"])
                    titler.wait_map("IsUnMapped")
                    self.assertEqual(file_bytes(path).decode("utf-8"), xml, name)

                # SIGTERM ends it with 0; every XML it keeps reads as XML.
                self.assertEqual(titler.terminate(), 0)
                titler = None
                kept = [os.path.join(library, "Reel 1", ".order.xml"), made, user,
                        os.path.join(templates, ".order.xml")]
                kept += glob.glob(os.path.join(ucs.root, "orvanta", "**", "TitlerFontPropertySetting.xml"),
                                  recursive=True)
                self.assertEqual(len(kept), 5, kept)
                self.assertEqual([p for p in kept if not lints(p)], [])
                self.assertEqual(xpath(kept[0], "string(//index[@value='0']/@file-path)"), os.path.basename(made))

                presets = glob.glob(os.path.join(ucs.root, "orvanta", "defaultuser", "resources", "Templates", "**",
                                                 "*.xml"), recursive=True)
                self.assertNotEqual(presets, [])
                self.assertEqual([p for p in presets if not lints(p)], [])
                # The last text style is kept with the size chosen.
                self.assertEqual(xpath(kept[-1], "string(//font-style/@size)"), "138")

                # The restart lists the folders and the templates again: the folder dialog's first row opens
                # "Reel 1", whose title list holds the title, and the template dialog's user tab holds the
                # user template; a title made from it takes a new text at the size last chosen (138).
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                main.titler_restarted()
                main.register()
                main.call_titler("showTitlerCreate", target=0)
                titler.wait_map("IsViewable")
                screen = dialog_up(FOLDER["Cancel"])
                grab("restart_folders")
                # "Reel 1", the factory's folder and "Zed" in the first three rows, their folder icons left of
                # the names.
                icons = [tuple(screen[y, FOLDER_ICON_X]) for y in (286, 286 + 64, 286 + 128, 286 + 192)]
                self.assertEqual(icons[0], icons[1])
                self.assertEqual(icons[0], icons[2])
                self.assertNotEqual(icons[0], icons[3])
                click(*FOLDER["Row 1"])
                wait_until(lambda: enabled(grab(), FOLDER["Open"]), "Open enabled")
                click(*FOLDER["Open"])
                screen = dialog_up(TEMPLATE["Close"])
                grab("restart_templates")
                # The preset tab first, its first tile drawn over the tab's ground.
                x, y = TEMPLATE["Tile 1"]
                tile = screen[y - 60:y + 60, x - 110:x + 110].reshape(-1, 3)
                self.assertGreater((tile != tile[0]).any(axis=1).sum(), 1000)
                click(*TEMPLATE["User"])

                def user_tile():
                    screen = grab()
                    tile = screen[y - 60:y + 60, x - 110:x + 110].reshape(-1, 3)
                    # The user template's small picture: the title on the checker board.
                    return (tile == 204).all(axis=1).sum() > 5000 and (tile == 153).all(axis=1).sum() > 5000

                wait_until(user_tile, "the user template's tile")
                grab("restart_user_tab")
                click(*TEMPLATE["Tile 1"])
                wait_until(lambda: enabled(grab(), TEMPLATE["Select"]), "Select enabled")
                click(*TEMPLATE["Select"])
                again = wait_until(lambda: [p for p in glob.glob(os.path.join(library, "Reel 1", "*.xml"))
                                            if p != made], "the title made from the user template")[0]
                self.assertEqual(xpath(again, TEXT), "Orvanta")
                new_text(subpanel, "Again")
                typed = "string(//content[@text='Again']/text-item[1]/@size)"
                wait_until(lambda: xpath(again, typed) != "", "the new text saved")
                grab("restart_new_text")
                self.assertEqual(xpath(again, typed), "138")
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                self.assertEqual(main.result(titler)[1][-1], 1)
                order = os.path.join(library, "Reel 1", ".order.xml")
                self.assertTrue(lints(order))
                self.assertEqual(sorted(xpath(order, "string(//index[@value='%d']/@file-path)" % i) for i in (0, 1)),
                                 sorted(os.path.basename(p) for p in (made, again)))
                # The restarted titler listed the hostile folder too, and left its files alone.
                for name, xml in HOSTILE:
                    self.assertEqual(file_bytes(os.path.join(hostile, name + ".xml")).decode("utf-8"), xml, name)
            finally:
                if titler:
                    titler.kill()
                subpanel.close()
                main.close()

    def test_with_the_main_panel_on_1001(self):
        if not MAINPANEL:
            self.skipTest("this build has no VX2MainPanel")
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            library = os.path.join(ucs.root, "orvanta", "defaultuser", "data", "TitleResources")
            os.makedirs(os.path.join(library, "M"), exist_ok=True)
            install_for_the_main_panel(ucs.root)
            ucs.start()
            ucs.wait_ready()
            subpanel = SubPanel(ucs.base)
            # The message centre heard at a free identity of the block.
            watcher = MainPanel(ucs, offset=4)
            titler = panel = None
            try:
                watcher.watch_messages()
                titler = Titler(ucs.base, ucs.root, env=ucs.env)
                titler.wait_listening()
                subpanel.registration()
                panel = MainPanelProgram(ucs)
                panel.wait_ready()

                # The title 1 pane from the option list: its list is empty.
                click(*TITLE1_OPTION)
                wait_until(lambda: (lambda s: s if empty_list(s) else None)(grab()), "the empty title 1 pane")
                grab("mainpanel_title1_pane")

                # Create New from the pane's menu opens the titler at +0+0 with the folder dialog, New Folder off.
                title_menu_entry((1500, 500), CREATE_NEW)
                info = titler.wait_map("IsViewable")
                self.assertEqual((info["Absolute upper-left X"], info["Absolute upper-left Y"]), ("0", "0"))
                screen = dialog_up(FOLDER["Cancel"])
                grab("mainpanel_create_dialog")
                self.assertFalse(enabled(screen, FOLDER["New Folder"]))

                # The title made as in the scenario: folder, template, the typed and styled text.
                made = open_folder_and_take_a_template(library, "M")
                stem = os.path.basename(made)[:-len(".xml")]
                self.assertRegex(stem, r"^[0-9]{17}$")
                type_a_new_text(subpanel, made, "Orvanta")
                select_the_new_text_and_size_it_up_twice(made)
                style_the_text(made)

                # Close returns to the main panel, which adds the title to layer 1 at the back-end (type 3,
                # the archive below the title resources) and shows it as the pane's first row: its small
                # picture there is the titler's, pixel for pixel.
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                stored = wait_until(lambda: (lambda f: f if f and xpath(f, "count(//mMapTitle/item)") == "1" else None)(
                    stored_file(ucs.root, "Title1ListB.xml")), "the title in Title1ListB.xml")
                item = "string(//mMapTitle/item/second/%s)"
                self.assertEqual([xpath(stored, item % f) for f in ("mwstrPath", "mType")], ["M/%s.xml" % stem, "3"])
                title_id = xpath(stored, item % "miID")
                self.assertEqual(xpath(stored, "string(//mstrOrder)"), title_id + ",#")
                small = os.path.join(library, "M", stem + "_240.png")
                wait_until(lambda: probe(small) == "240x135", "the small picture")
                screen = wait_until(lambda: (lambda s: s if shows_small_picture(s, small) else None)(grab()),
                                    "the new title's row with its small picture", seen=lambda: row_difference(small))
                grab("mainpanel_title_added")
                self.assertGreater(red_pixels(row_picture(screen), exact=True), 0)
                # Beside it, the title's text as its name on the first line, light grey (not "File not found").
                name = region(screen, (TITLE_LIST[0] + 7, TITLE_LIST[1] + 2, 250, 33))
                self.assertGreater((name > 200).all(axis=2).sum(), 50)

                # A tap on the row puts the title on NEXT's layer 1 (NextB.xml) and the NEXT view shows it red.
                next_file = stored_file(ucs.root, "NextB.xml")
                self.assertEqual(red_pixels(region(grab(), NEXT_VIEW)), 0)
                click(TITLE_LIST[0] + 150, TITLE_LIST[1] + 100)
                wait_until(lambda: [xpath(next_file, "string(//%s)" % f) for f in ("miTitle1", "mbisTitle1Display")] ==
                           [title_id, "1"], "title 1 on NEXT")
                wait_until(lambda: red_pixels(region(grab(), NEXT_VIEW)) > 100, "the title in the NEXT view")
                on_next = red_pixels(region(grab("mainpanel_title_on_next"), NEXT_VIEW))

                # Edit from the row's menu opens the title in the titler; bold off is saved to T.xml.
                before, saved = row_picture(grab()), file_bytes(made)
                title_menu_entry((1500, TITLE_LIST[1] + 116), EDIT)
                titler.wait_map("IsViewable")
                (top, left, bottom, right), _ = settled_red_box("the title opened for editing", ready=titler_canvas)
                grab("mainpanel_edit")
                # Opened, the title is not written until it is changed.
                self.assertEqual(file_bytes(made), saved)
                click(CANVAS[0] + (left + right) // 2, CANVAS[1] + (top + bottom) // 2)
                click(*TOOLS["Bold"])
                wait_until(lambda: xpath(made, RUN % "bold") == "0", "bold off saved")
                click(*BUTTONS["Close"])
                titler.wait_map("IsUnMapped")
                self.assertTrue(lints(made))
                self.assertEqual([xpath(made, a) for a in (TEXT, RUN % "size", RUN % "bold", RUN % "color")],
                                 ["Orvanta", "138", "0", "#C80000"])
                # The back-end tells the main panel of the edit: the row takes the new small picture.
                screen = wait_until(lambda: (lambda s: s if shows_small_picture(s, small) and
                                             (row_picture(s) != before).any() else None)(grab()),
                                    "the edited title's small picture in its row")
                grab("mainpanel_title_edited")
                # (the regular face has less red than the bold one)
                self.assertLess(red_pixels(row_picture(screen), exact=True), red_pixels(before, exact=True))
                # The title on NEXT is the edited one: the NEXT view shows it regular.
                wait_until(lambda: red_pixels(region(grab(), NEXT_VIEW)) < 0.9 * on_next, "the edited title on NEXT")
                self.assertEqual(xpath(stored, "count(//mMapTitle/item)"), "1")
                # No default-font notice (107) was posted on the way.
                self.assertNotIn(107, watcher.posted_messages())
                # The option container found every signal and method it wires and calls on its panes (the
                # title panes' and the AUX pane's among them).
                self.assertEqual([l for l in panel.lines.drain() if "[MainOptionView]" in l], [])
                self.assertEqual(panel.terminate(), 0)
                panel = None
            finally:
                if panel:
                    panel.kill()
                if titler:
                    titler.kill()
                subpanel.close()
                watcher.close()


if __name__ == "__main__":
    unittest.main()
