"""The main panel runs the show on the real back-end from touches. The programs start as ./run.sh
starts them (the platform daemons' double, the worker double at the worker, sub panel and titler
identities, UnitControlService with its log on standard output, then VX2MainPanel without argument
on the X screen), on a temporary root whose project the seeder gave one logo per layer. xdotool
presses at the places the layouts give select input 1003 on the Input tab, take, open logo 1 and tap
its logo, return, open the transition pane and tap transition 3, and take again. A second panel
(the Python frame peer at a free identity of the block) follows every step: the input the back-end
keeps selected, one takeStopNotify per take; NextB.xml and CurrentStatusB.xml are read by xmllint.
The board's switcher packets of the whole sequence equal those of the same requests sent by a
ptcpeer panel to a second, fresh back-end. Then the second panel asks for a power-off, the
question (message 141) is confirmed with a tap, and the panel and the back-end end their run.

The logo step needs the logo 1 pane, which the program builds only when its maker is registered;
without it the step is skipped with a message and the reference leaves the logo out likewise."""

import glob
import os
import re
import subprocess
import sys
import time
import unittest

import cv2
import numpy as np

import ptcpeer
import seeder
import ucsfixture
from test_mainpanel_system import (CAT, SCENE_INPUT_BOX, Frames, end_panel, grab, grabs, link_renderer_files,
                                   main_window, method, region, save_screen, start_panel, wait_until, windows)

NV, STATUS, MC, POWER = "INextVideoController", "ICurrentStatusManager", "IMessageCenter", "IPowerManager"
NV_CB, NV_NOTIFY, STATUS_CB, MC_CB, MC_NOTIFY = 51, 53, 31, 10, 11
PACKET = re.compile(r"Em 201: SetVideoC:Vd\d+,\d+us,(\d+,[^;]*);")
INPUT = 1003

# Where the layouts put things on the 1920 x 1080 screen.
SCENE_PANE = (8, 3)  # the scene and input pane
INPUT_TAB = (SCENE_PANE[0] + 361, SCENE_PANE[1] + 26)  # the centre of its Input tab
SCENE_TAB = (SCENE_PANE[0] + 119, SCENE_PANE[1] + 26)
# A plain patch of each tab's face left of its label (x, y, width, height): grey 92 on the tab shown,
# 51 on the other.
TAB_FACES = {"Scene": (8 + 10, 3 + 8, 50, 36), "Input": (8 + 242 + 10, 3 + 8, 50, 36)}
TABS = {"Scene": SCENE_TAB, "Input": INPUT_TAB}
LIST_TOP = SCENE_PANE[1] + 61  # its lists start 61 below its top edge, rows 139 high and 5 apart
ROW_PITCH, ROW_HEIGHT = 144, 139
ROW_X = 300
TAKE = (856, 528, 208, 82)  # x, y, width, height
OPTION_PANE = (1353, 4)
# The option list: its list at (8, 57) in the pane, rows 512 wide, 48 high (compact) or 147 (full),
# 8 apart, in the order title 1, title 2, camera, transition, effect, logo 1, logo 2, AUX. A compact
# row opens its option wherever it is tapped; a full one on its arrow, the 51-wide button at its right
# (457 from its left edge), while its body switches the option.
OPTION_LIST = (OPTION_PANE[0] + 8, OPTION_PANE[1] + 57)
OPTION_ROWS = ("title1", "title2", "camera", "trans", "effect", "logo1", "logo2", "aux")
COMPACT, FULL, OPTION_GAP = 48, 147, 8
# The transition pane: its list at (10, 60), one row per transition, 139 high and 5 apart.
TRANS_LIST = (OPTION_PANE[0] + 10, OPTION_PANE[1] + 60)
# The logo pane is laid out as the transition pane: its return button (70 x 38 at (1, 3) of the touch
# area at (3, 2)) and its list at (10, 60) with the seeded logo as the first row.
LOGO_RETURN = (OPTION_PANE[0] + 3 + 1 + 35, OPTION_PANE[1] + 2 + 3 + 19)
LOGO_LIST = TRANS_LIST
NO_LOGO_PANE = "no logo 1 pane in this build"


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], check=True)


def option_opener(row, full=()):
    """Where a tap opens an option's pane, the rows named in full being in their full form."""
    y = OPTION_LIST[1]
    for name in OPTION_ROWS:
        h = FULL if name in full else COMPACT
        if name == row:
            return OPTION_LIST[0] + (457 + 25 if name in full else 200), y + h // 2
        y += h + OPTION_GAP
    raise KeyError(row)


def pack_call(interface, name, values):
    items = CAT[interface]["methods"][name]["items"]
    full = {n: values.get(n, "" if w in ("wstring", "raw") else 0.0 if w in ("float", "double") else 0)
            for n, w in items}
    return ptcpeer.pack_items(items, full)


def packets(path, start):
    with open(path, "rb") as f:
        f.seek(start)
        return PACKET.findall(f.read().decode("utf-8", "replace"))


def log_size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def wait_quiet(path, quiet=2.0, guard=60.0):
    """Until the back-end has sent the board no switcher packet for quiet seconds."""
    def count():
        with open(path, "rb") as f:
            return f.read().count(b"SetVideoC:")
    end = time.monotonic() + guard
    last, since = count(), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = count()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return


def stored(root, name):
    found = glob.glob(os.path.join(root, "orvanta", "**", name), recursive=True)
    return found[0] if found else None


def xpath(path, expr):
    """What xmllint makes of an XPath expression over the file; None when it refuses the file."""
    r = subprocess.run(["xmllint", "--xpath", expr, path], capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else None


def field(root, name, element):
    path = stored(root, name)
    return xpath(path, "string(//*[local-name()='%s'])" % element) if path else None


def lints(path):
    return subprocess.run(["xmllint", "--noout", path], capture_output=True).returncode == 0


def wait_for_option_pane_change(before, row, what="the option pane showing the option's list"):
    """The screen once the option pane shows another pane than in the grab before, with the row
    (x, y, width, height) of its list drawn, and two grabs a third of a second apart agree on the pane.
    A tap finds its place by the X windows mapped when it comes, and the panes' touch areas are windows of
    their own: a tap sent while the panel still shows the pane before, or while it swaps them, goes to the
    pane before. On a timeout it says what the last grabs showed and saves the last one."""
    box = (OPTION_PANE[0], OPTION_PANE[1], 559, 1068)
    seen = {}

    def changed():
        first, second = grabs(2)
        d = np.abs(region(second, box) - region(before, box)).max(axis=-1)
        seen["changed"] = float((d > 40).mean())
        seen["row"] = float(region(second, row).std())
        seen["unsettled"] = int((region(first, box) != region(second, box)).any(axis=2).sum())
        seen["screen"] = second
        return (second,) if seen["changed"] > 0.2 and seen["row"] > 8.0 and not seen["unsettled"] else None

    try:
        screen, = wait_until(changed, what, seen=lambda: "%(changed).2f of the pane changed (over 0.20 wanted), "
                             "the row's spread %(row).1f (over 8 wanted), %(unsettled)d pixels differing between "
                             "two grabs" % seen if seen else "no grab")
    except AssertionError:
        if seen:
            save_screen(seen["screen"], "option_pane_not_shown.png")
        raise
    return screen


def option_row(name, full=()):
    """The box (x, y, width, height) of a row of the option list, the rows named in full being in their
    full form."""
    y = OPTION_LIST[1]
    for row in OPTION_ROWS:
        h = FULL if row in full else COMPACT
        if row == name:
            return (OPTION_LIST[0], y, 512, h)
        y += h + OPTION_GAP
    raise KeyError(name)


def back_to_options(pane, full):
    """Taps an option pane's return (pane: a grab of it shown) and waits for the option list shown again,
    before anything else is tapped there."""
    click(*LOGO_RETURN)
    return wait_for_option_pane_change(pane, option_row("trans", full), "the option list shown after the return")


def show_tab(name):
    """Taps a tab of the scene and input pane; the screen once the tab is drawn shown (its face lighter than
    the other's) and two grabs a third of a second apart agree on the pane. A tap finds its row by the X
    windows mapped when it comes, and each row's video view is a window of its own: a row tapped before
    the panel has taken the tab's tap goes to the list shown before. The panel maps the new list's windows
    before it draws the tab shown, on the one connection, so a grab with the tab shown comes after them."""
    other = "Input" if name == "Scene" else "Scene"
    click(*TABS[name])
    seen = {}

    def shown():
        first, second = grabs(2)
        seen["faces"] = {tab: float(region(second, box).mean()) for tab, box in TAB_FACES.items()}
        pane = [region(g, SCENE_INPUT_BOX) for g in (first, second)]
        seen["unsettled"] = int((pane[0] != pane[1]).any(axis=2).sum())
        seen["screen"] = second
        return (second,) if seen["faces"][name] > seen["faces"][other] + 20 and not seen["unsettled"] else None

    try:
        screen, = wait_until(shown, "the %s tab drawn shown and the pane settled after its tap" % name,
                             seen=lambda: "tab faces %(faces)s (the shown one 92, the other 51), %(unsettled)d "
                             "pixels of the pane differing between two grabs" % seen if seen else "no grab")
    except AssertionError:
        if seen:
            save_screen(seen["screen"], "road_%s_tab_not_shown.png" % name.lower())
        raise
    save_screen(screen, "road_%s_tab_shown.png" % name.lower())
    return screen


def list_row(top_left, n):
    """Row n (from 0) of a 139-high list of an option pane."""
    return (top_left[0] + 10, top_left[1] + n * ROW_PITCH, 480, ROW_HEIGHT)


class SecondPanel:
    """The second panel: the next-video service with its notifications, the status store and the
    message centre, at the block's free identity."""

    def __init__(self, ucs):
        # The input-method server's identity: free, as no input-method server runs here (the block's
        # unused identity, 1006, is one the back-end never calls back).
        self.panel = ucsfixture.Panel(ucs.identity(4), ucs.identity(0), CAT)
        self.frames = Frames(self.panel)
        self.next_client = self.panel.register(NV, adapter=NV_CB)
        self.panel.register_notify(NV, self.next_client, adapter=NV_NOTIFY)
        self.status_client = self.panel.register(STATUS, adapter=STATUS_CB)
        self.mc_client = self.panel.register(MC, adapter=MC_CB)
        self.panel.register_notify(MC, self.mc_client, adapter=MC_NOTIFY)

    def input_selected(self):
        after = self.frames.count()
        self.panel.call(CAT[STATUS]["id"], method(STATUS, "getInputSelected"),
                        ptcpeer.pack("int32", self.status_client))
        f = self.frames.wait(STATUS_CB, method(STATUS + "CallBack", "getInputSelectedCallBack"), after=after)
        return f.items()[1][2]

    def take_stops(self):
        self.frames.drain()
        stop = method(NV + "Notify", "takeStopNotify")
        with self.frames.lock:
            return sum(1 for f in self.frames.seen if (f.object_id, f.method) == (NV_NOTIFY, stop))

    def close(self):
        self.panel.close()


def reference(with_logo):
    """The switcher packets of the same requests sent by a ptcpeer panel, at the main panel's
    identity, to a fresh back-end on a root seeded the same way."""
    base = os.environ["PTC_TEST_IDENTITY_BASE"]
    try:
        with ucsfixture.RealBackEnd() as ucs:
            seeder.seed(ucs.root, logos=1)
            ucs.start()
            ucs.wait_ready()
            panel = ucsfixture.Panel(ucs.identity(1), ucs.identity(0), CAT)
            frames = Frames(panel)
            client = panel.register(NV, adapter=NV_CB)
            panel.register_notify(NV, client, adapter=NV_NOTIFY)
            stop = method(NV + "Notify", "takeStopNotify")

            def call(name, values):
                panel.call(CAT[NV]["id"], method(NV, name), pack_call(NV, name, values))

            def take():
                after = frames.count()
                # The rate of the list's entry the panel starts on: the current status's first (1.0 s).
                call("transSpeed", {"speed.clientID": client, "speed.speed": 1})
                call("take", {"clientID": client})
                frames.wait(NV_NOTIFY, stop, after=after, guard=120)

            # The panel's own start-up leaves transition 2 on NEXT.
            call("setTransType", {"trans.clientID": client, "trans.transID": 2})
            wait_quiet(ucs.log_path)
            start = log_size(ucs.log_path)
            call("selectInput", {"input.clientID": client, "input.index": 0, "input.inputID": INPUT})
            take()
            if with_logo:
                # A tap on a logo of a layer that is off picks it and shows it: one selectLOGO, as the
                # panel's NEXT controller sends it.
                call("selectLOGO", {"logo.iClientID": client, "logo.eLogoNo": 0, "logo.iLogoID": 1})
            call("setTransType", {"trans.clientID": client, "trans.transID": 3})
            take()
            wait_quiet(ucs.log_path)
            got = packets(ucs.log_path, start)
            panel.close()
            return got
    finally:
        os.environ["PTC_TEST_IDENTITY_BASE"] = base


class Show(unittest.TestCase):
    def test_touches_run_the_show_and_a_power_off_ends_the_run(self):
        self.maxDiff = None
        with ucsfixture.RealBackEnd(workers=(2, 3, 5, 7, 8)) as ucs:
            root = ucs.root
            seeder.seed(root, logos=1)
            link_renderer_files(root)
            xdg = os.path.join(root, "run/xdg")
            os.makedirs(xdg, mode=0o700)
            ucs.start()
            ucs.wait_ready()
            second = SecondPanel(ucs)
            proc = None
            output = []
            try:
                proc = start_panel(ucs.env, xdg, output)
                wait_until(lambda: (lambda w: w and w["Map State"] == "IsViewable")(main_window(proc.pid)),
                           "the MainWindow mapped", guard=120)
                # The start-up's own requests are over before the sequence starts.
                wait_until(lambda: any("first renderer texture" in line for line in output),
                           "the NEXT view's first picture", guard=120)
                wait_quiet(ucs.log_path)
                start = log_size(ucs.log_path)
                logo_pane = not any(NO_LOGO_PANE in line for line in output)

                # 1. Input 1003 on the Input tab: the third row.
                show_tab("Input")
                click(ROW_X, LIST_TOP + 2 * ROW_PITCH + ROW_HEIGHT // 2)
                wait_until(lambda: second.input_selected() == INPUT, "input 1003 selected at the back-end")
                wait_until(lambda: field(root, "CurrentStatusB.xml", "mInputSelected") == str(INPUT),
                           "CurrentStatusB.xml with input 1003")

                # 2. TAKE: one takeStopNotify at the second panel.
                click(TAKE[0] + TAKE[2] // 2, TAKE[1] + TAKE[3] // 2)
                wait_until(lambda: second.take_stops() == 1, "the first take's stop", guard=120)
                self.assertEqual(second.input_selected(), INPUT)

                # 3. Logo 1: open its option, tap the seeded logo, return.
                if logo_pane:
                    opened_from = grab()
                    click(*option_opener("logo1", full=("trans",)))
                    logo_screen = wait_for_option_pane_change(opened_from, list_row(LOGO_LIST, 0))
                    click(LOGO_LIST[0] + 250, LOGO_LIST[1] + ROW_HEIGHT // 2)
                    wait_until(lambda: field(root, "NextB.xml", "miLogo1") == "1", "logo 1 in NextB.xml")
                    # The logo is on from its tap; the return's own work is the swap back to the list.
                    back_to_options(logo_screen, ("trans",))
                    wait_until(lambda: field(root, "NextB.xml", "mbisLogo1Display") == "1", "logo 1 on")
                    self.assertEqual(second.input_selected(), INPUT)
                else:
                    print("\nSKIPPED STEP: the logo 1 step (this build has no logo 1 pane: %r in the panel's log);"
                          " the reference leaves the logo out too" % NO_LOGO_PANE, file=sys.stderr, flush=True)

                # 4. The transition pane: transition 3, the third row.
                full = ("trans", "logo1") if logo_pane else ("trans",)
                opened_from = grab()
                click(*option_opener("trans", full=full))
                save_screen(wait_for_option_pane_change(opened_from, list_row(TRANS_LIST, 2)),
                            "show_transition_pane.png")
                click(TRANS_LIST[0] + 250, TRANS_LIST[1] + 2 * ROW_PITCH + ROW_HEIGHT // 2)
                wait_until(lambda: field(root, "NextB.xml", "miTheTrans") == "3", "transition 3 in NextB.xml")
                self.assertEqual(second.input_selected(), INPUT)

                # 5. TAKE again: a second takeStopNotify.
                click(TAKE[0] + TAKE[2] // 2, TAKE[1] + TAKE[3] // 2)
                wait_until(lambda: second.take_stops() == 2, "the second take's stop", guard=120)
                self.assertEqual(second.input_selected(), INPUT)
                wait_quiet(ucs.log_path)
                sequence = packets(ucs.log_path, start)
                self.assertTrue(sequence, "no switcher packet in the sequence")
                for name in ("NextB.xml", "CurrentStatusB.xml"):
                    self.assertTrue(lints(stored(root, name)), name)
                self.assertEqual(field(root, "NextB.xml", "miTheTrans"), "3")
                self.assertEqual(field(root, "CurrentStatusB.xml", "mInputSelected"), str(INPUT))
                if logo_pane:
                    self.assertEqual(field(root, "NextB.xml", "mbisLogo1Display"), "1")

                # The input list marks 1003's row as selected: its row differs from the others.
                screen = grab()
                save_screen(screen, "show_after_takes.png")
                # (the rows' text area beside their pictures, below their names)
                rows = [region(screen, (310, LIST_TOP + r * ROW_PITCH + 80, 230, 40)).mean(axis=(0, 1))
                        for r in range(4)]
                self.assertGreater(np.abs(rows[2] - rows[1]).max(), 10.0, rows)
                self.assertLess(np.abs(rows[0] - rows[1]).max(), 10.0, rows)

                # Power-off asked by the second panel: the panel asks (message 141), a tap on Yes ends it.
                # (a call without arguments carries one zero word: empty frames are never dispatched)
                second.panel.call(CAT[POWER]["id"], method(POWER, "willPowerOff"), b"\0\0\0\0")

                def question():
                    for name, ws in windows(proc.pid).items():
                        for w in ws:
                            if name != "MainWindow" and w.get("Map State") == "IsViewable" and \
                                    int(w["Width"]) in (463, 720, 727):
                                return w
                    return None

                box = wait_until(question, "the power-off question", guard=120)
                x, y = int(box["Absolute upper-left X"]), int(box["Absolute upper-left Y"])
                w, h = int(box["Width"]), int(box["Height"])
                yes_x = {463: 174, 720: 431, 727: 438}[w]
                click(x + yes_x + 64, y + h - 50)
                self.assertEqual(proc.wait(120), 0)
                exits = wait_until(lambda: [e for e in ucs.journal() if e.get("event") == "child-exit"],
                                   "the back-end's end", guard=120)
                self.assertEqual(exits[0].get("status", exits[0].get("code")), 0, exits[0])
                bad = [p for p in glob.glob(os.path.join(root, "orvanta", "**", "*.xml"), recursive=True)
                       if not lints(p)]
                self.assertEqual(bad, [])
            finally:
                end_panel(proc, output, "show", ucs.log_path)
                second.close()

        self.assertEqual(sequence, reference(with_logo=logo_pane))


if __name__ == "__main__":
    unittest.main()
