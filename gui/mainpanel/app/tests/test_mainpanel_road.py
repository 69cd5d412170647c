"""The operator's road on the main panel, on the programs as ./run.sh starts them (the platform
daemons' double, the worker double at the worker, sub panel and titler identities, UnitControlService,
then VX2MainPanel on the X screen) over factory data that the seeder gave transitions and one logo per
layer; a second panel (the Python frame peer at a free identity) asks the back-end what the sub panel's
others page asks and sets a rate as that page does. Taps by xdotool (a list's row once a grab shows its
tab drawn shown), the PGM and NEXT views read from x11grab recordings with numpy, the stored files with
xmllint.

- A take on the factory rate (stored as never set) runs its length: the renderer draws every step of it
  once (30 frames for a second at 29.97, read from the programme pictures it records for the test), the
  mix passes through pictures that show neither picture, a wipe moves its edge across, and a rate changed
  as the others page changes it is stored and runs its 15 steps; the PGM view ends on the take's last
  picture. The views paint only the newest picture when they get to it, so on a busy machine the screen
  alone cannot show the steps.
- A tap on a scene row puts that scene on NEXT whatever the list's earlier selection, and a tap on an
  input row selects it after a hold's menu was closed; a removed scene leaves the stored scene order.
- A logo placed below the centre is drawn below it; its option row reads on in blue, and a tap on the
  row's body puts the logo off NEXT and the row in grey, the next one on again in blue.
- The first video input joins the factory AUX list through the AUX pane's add-source dialog."""

import os
import struct
import subprocess
import time
import unittest

import cv2
import numpy as np

import seeder
import ucsfixture
from test_mainpanel_show import (LIST_TOP, LOGO_LIST, LOGO_RETURN, NO_LOGO_PANE, OPTION_LIST,
                                      ROW_HEIGHT, ROW_PITCH, ROW_X, TAKE, TRANS_LIST, click, field,
                                      link_renderer_files, list_row,
                                      lints, option_opener, pack_call, show_tab, stored,
                                      wait_for_option_pane_change, wait_quiet, xpath)
from test_mainpanel_system import (CAT, GUARD, NEXT_BOX, PGM_BOX, Frames, end_panel, grab, likeness, main_window,
                                   method, region, save_screen, start_panel, wait_until, windows)

PROGRAM = os.environ["VX2MAINPANEL"]
NV, SETUP, SOURCES, STATUS = "INextVideoController", "ISystemSetupManager", "ISourceManager", "ICurrentStatusManager"
SETUP_CB, SOURCES_CB, STATUS_CB = 81, 82, 83
PANE_RETURN = LOGO_RETURN  # the transition and logo panes share their layout
AUX_LIST = TRANS_LIST  # and the AUX pane
# The add-source dialog (629 wide): its first source row and OK, from its top left corner.
SOURCE_ROW, SOURCE_OK = (20 + 290, 71 + 85), (193 + 102, 655 + 24)  # a 64-high header row first
# The factory rates of the list's three entries, as whole seconds and tenths.
FACTORY_RATES = ((1, 0), (1, 5), (2, 0))


# The renderer's record of a take's programme pictures (GPURENDER_TEST_TAKE_RECORD): "TAKE", state, step,
# steps, transition type, width, height (little-endian 32-bit words), then RGBA rows from the bottom up.
TAKE_HEAD = struct.Struct("<4s6I")
START, IN_TAKE, END = 1, 2, 3
MIX, WIPE = 1, 2


def rendered(path, offset):
    """The records from byte offset on, as (state, step, steps, type, picture as rows of RGB from the top);
    a last record still being written is left out."""
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        f.seek(offset)
        data = f.read()
    out, pos = [], 0
    while pos + TAKE_HEAD.size <= len(data):
        magic, state, step, steps, kind, w, h = TAKE_HEAD.unpack_from(data, pos)
        if magic != b"TAKE":
            raise AssertionError("no take record at byte %d of %s" % (offset + pos, path))
        end = pos + TAKE_HEAD.size + w * h * 4
        if end > len(data):
            break
        rgba = np.frombuffer(data, np.uint8, w * h * 4, pos + TAKE_HEAD.size).reshape(h, w, 4)
        out.append((state, step, steps, kind, rgba[::-1, :, :3].astype(np.float64)))
        pos = end
    return out


def between(frames):
    """The frames that differ from both the first and the last (the transition's), and for each the share
    of its pixels that already show the new picture."""
    old, new = frames[0], frames[-1]
    span = np.abs(new - old).max(axis=-1)
    moving = span > 60  # pixels where the two pictures differ clearly
    if moving.mean() < 0.05:
        raise AssertionError("the two pictures of the take hardly differ")
    out = []
    for i, f in enumerate(frames):
        to_old = np.abs(f - old).max(axis=-1)[moving]
        to_new = np.abs(f - new).max(axis=-1)[moving]
        if to_old.mean() > 12 and to_new.mean() > 12:
            out.append((i, float((to_new < 25).mean()), float((to_old < 25).mean())))
    return out


def save_frames(frames, name):
    folder = os.environ.get("MAINPANEL_SCREENS")
    if folder and len(frames):
        picks = np.linspace(0, len(frames) - 1, min(len(frames), 8)).astype(int)
        strip = np.concatenate([frames[i] for i in picks], axis=0)
        cv2.imwrite(os.path.join(folder, name), strip[:, :, ::-1])


def tap_input_row(n):
    show_tab("Input")
    click(ROW_X, LIST_TOP + n * ROW_PITCH + ROW_HEIGHT // 2)


def drifting_tap(x, y, drift=6):
    """A person's tap: pressed, the finger drifting a few pixels along the row, released."""
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "mousedown", "1", "mousemove_relative", "--",
                    str(drift), "0", "sleep", "0.1", "mouseup", "1"], check=True)


def hold(x, y, seconds=1.5):
    """A press held in one place. A press within the double-click interval (Qt's 400 ms) of a tap at
    the same place is a double click, which a list row takes as nothing; so, as a person's hold after
    a tap, it comes a little after that interval."""
    time.sleep(0.5)
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "mousedown", "1"], check=True)
    time.sleep(seconds)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


class SecondPanel:
    def __init__(self, ucs):
        self.panel = ucsfixture.Panel(ucs.identity(4), ucs.identity(0), CAT)
        self.frames = Frames(self.panel)
        self.setup = self.panel.register(SETUP, adapter=SETUP_CB)
        self.sources = self.panel.register(SOURCES, adapter=SOURCES_CB)
        self.status = self.panel.register(STATUS, adapter=STATUS_CB)

    def ask(self, interface, name, values, adapter, reply):
        after = self.frames.count()
        self.panel.call(CAT[interface]["id"], method(interface, name), pack_call(interface, name, values))
        f = self.frames.wait(adapter, method(interface + "CallBack", reply), after=after)
        names = [n for n, _ in CAT[interface + "CallBack"]["methods"][reply]["items"]]
        return dict(zip(names, (v for _, _, v in f.items())))

    def rates(self):
        r = self.ask(SETUP, "getSystemOtherInfo", {"iClientID": self.setup}, SETUP_CB, "getSystemOtherInfoCallBack")
        return tuple((r["param.i%sRateFront" % e], r["param.i%sRateBack" % e]) for e in ("Left", "Middle", "Right"))

    def close(self):
        self.panel.close()


class Road(unittest.TestCase):
    """One run for all cases, in the order of their names; each starts from what the one before left."""

    @classmethod
    def setUpClass(cls):
        cls.ucs = ucsfixture.RealBackEnd(workers=(2, 3, 5, 7, 8))
        cls.ucs.__enter__()
        cls.proc, cls.output, cls.second = None, [], None
        try:
            root = cls.root = cls.ucs.root
            seeder.seed(root, transitions=6, logos=1)
            link_renderer_files(root)
            xdg = os.path.join(root, "run/xdg")
            os.makedirs(xdg, mode=0o700)
            cls.ucs.start()
            cls.ucs.wait_ready()
            cls.second = SecondPanel(cls.ucs)
            cls.take_record = os.path.join(root, "take.rec")
            cls.proc = start_panel(dict(cls.ucs.env, GPURENDER_TEST_TAKE_RECORD=cls.take_record), xdg, cls.output)
            wait_until(lambda: (lambda w: w and w["Map State"] == "IsViewable")(main_window(cls.proc.pid)),
                       "the MainWindow mapped", guard=120)
            wait_until(lambda: any("first renderer texture" in line for line in cls.output),
                       "the NEXT view's first picture", guard=120)
            wait_quiet(cls.ucs.log_path)
            time.sleep(1.0)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        end_panel(cls.proc, cls.output, "road", cls.ucs.log_path)
        if cls.second:
            cls.second.close()
        cls.ucs.__exit__(None, None, None)

    def setup_file(self):
        return stored(self.root, "SystemSetupB.xml")

    def stored_rate(self, entry):
        names = (("mLeftRateFront", "mLeftRateBack"), ("mMiddleRateFront", "mMiddleRateBack"),
                 ("mRightRateFront", "mRigthRateBack"))[entry]
        return tuple(xpath(self.setup_file(), "string(//*[local-name()='%s'])" % n) for n in names)

    def next_input(self, row, input_id):
        tap_input_row(row)
        wait_until(lambda: field(self.root, "NextB.xml", "miISelectedInputID") == str(input_id),
                   "input %d on NEXT" % input_id,
                   seen=lambda: "NEXT's input %s, scene %s" % (field(self.root, "NextB.xml", "miISelectedInputID"),
                                                              field(self.root, "NextB.xml", "miISelectedSceneID")))
        wait_quiet(self.ucs.log_path)
        time.sleep(1.0)

    def take(self, name):
        """Taps TAKE and waits for the renderer's pictures of the take up to its end and for the PGM view
        to show the last of them; the take's (state, step, steps, type, picture) records."""
        path = self.take_record
        offset = os.path.getsize(path) if os.path.exists(path) else 0
        click(TAKE[0] + TAKE[2] // 2, TAKE[1] + TAKE[3] // 2)
        end = time.monotonic() + GUARD
        while not [r for r in rendered(path, offset) if r[0] == END]:
            if time.monotonic() > end:
                got = [r[:4] for r in rendered(path, offset)]
                raise AssertionError("waited %d s for the renderer's end of the take; it drew %d pictures of "
                                     "it: %r" % (GUARD, len(got), got[-5:]))
            time.sleep(0.05)
        records = rendered(path, offset)
        records = records[:[r[0] for r in records].index(END) + 1]
        save_frames(np.array([r[4] for r in records]), name)
        last = cv2.resize(records[-1][4], PGM_BOX[2:], interpolation=cv2.INTER_AREA)
        seen = []

        def shows_the_end():
            seen[:] = [likeness(region(grab(), PGM_BOX), last)]
            return seen[0][1] < 0.02

        try:
            wait_until(shows_the_end, "the PGM view showing the take's last picture")
        except AssertionError as e:
            raise AssertionError("%s; mean difference and share off: %r" % (e, seen)) from None
        wait_quiet(self.ucs.log_path)
        return records

    def assert_every_step(self, records, steps, kind=None):
        """One picture of each step in order, the last the end (and of the given transition type); the
        pictures."""
        self.assertEqual([r[1] for r in records], list(range(1, steps + 1)), [r[:4] for r in records])
        self.assertEqual([r[0] for r in records], [START] + [IN_TAKE] * (steps - 2) + [END])
        if kind is not None:
            self.assertEqual({r[3] for r in records[:-1]}, {kind}, [r[:4] for r in records])
        return [r[4] for r in records]

    def test_1_a_mix_on_the_factory_rate_runs_a_second(self):
        # Stored as never set; the back-end tells every panel the factory rates.
        self.assertEqual(self.stored_rate(0), ("-1", "-1"))
        self.assertEqual(self.second.rates(), FACTORY_RATES)
        self.next_input(2, 1003)
        # A second at 29.97 frames: 30 rendered steps, whatever the pace of a busy software renderer.
        pictures = self.assert_every_step(self.take("road_mix_frames.png"), 30, MIX)
        # Each step a new picture, and halfway through they show neither picture anywhere.
        moved = [i for i in range(1, len(pictures)) if np.abs(pictures[i] - pictures[i - 1]).mean() > 0.2]
        self.assertEqual(moved, list(range(1, len(pictures))), "steps that changed the picture")
        mid = between(pictures)
        self.assertGreaterEqual(len(mid), 20, mid)
        self.assertTrue(any(new < 0.05 and old < 0.05 for _, new, old in mid), mid)

    def test_1_b_a_wipe_moves_its_edge(self):
        opened_from = grab()
        click(*option_opener("trans", full=("trans",)))
        save_screen(wait_for_option_pane_change(opened_from, list_row(TRANS_LIST, 2)), "road_transition_pane.png")
        click(TRANS_LIST[0] + 250, TRANS_LIST[1] + 2 * ROW_PITCH + ROW_HEIGHT // 2)
        wait_until(lambda: field(self.root, "NextB.xml", "miTheTrans") == "3", "transition 3 on NEXT")
        click(*PANE_RETURN)  # back to the option list
        time.sleep(1.0)
        self.next_input(1, 1002)
        pictures = self.assert_every_step(self.take("road_wipe_frames.png"), 30, WIPE)
        mid = between(pictures)
        # The share of the picture already new grows step by step, old and new side by side.
        shares = [new for _, new, _ in mid]
        self.assertTrue(any(0.2 < s < 0.8 for s in shares), shares)
        self.assertEqual(shares, sorted(shares), shares)
        self.assertGreaterEqual(len({round(s, 2) for s in shares}), 8, shares)

    def test_1_c_a_changed_rate_is_stored_and_runs(self):
        # The others page sets the left rate to 0.5 s; the list's entry runs it.
        r = self.second.ask(SETUP, "setSystemOtherLeftTransRate",
                            {"param.iClientID": self.second.setup, "param.iRateFront": 0, "param.iRateBack": 5},
                            SETUP_CB, "setSystemOtherLeftTransRateCallBack")
        self.assertEqual(r["result"], 1, r)  # success
        wait_until(lambda: self.stored_rate(0) == ("0", "5"), "the rate 0.5 stored")
        self.assertTrue(lints(self.setup_file()))
        self.assertEqual(self.second.rates(), ((0, 5),) + FACTORY_RATES[1:])
        time.sleep(1.0)
        self.next_input(0, 1001)
        # Half a second (of the wipe still chosen): 15 steps.
        self.assert_every_step(self.take("road_rate_frames.png"), 15, WIPE)

    def shown_windows(self):
        return {w["id"]: w for n, ws in windows(self.proc.pid).items() for w in ws
                if n != "MainWindow" and w.get("Map State") == "IsViewable"}

    def choose(self, at, entry, entries=6, name="scene"):
        """Holds at a point of the scene list and taps one entry of the menu it opens (the window shown
        since the hold; its entries share its height)."""
        before = set(self.shown_windows())
        hold(*at)

        def menu():
            new = [w for i, w in self.shown_windows().items() if i not in before and int(w["Height"]) > 100]
            return new[0] if new else None

        w = wait_until(menu, "the %s menu" % name)
        x, y = int(w["Absolute upper-left X"]), int(w["Absolute upper-left Y"])
        width, height = int(w["Width"]), int(w["Height"])
        save_screen(grab(), "road_%s_menu_%d.png" % (name, entry))
        item = (height - 1) // entries
        click(x + width // 2, y + entry * item + item // 2)
        try:
            wait_until(lambda: w["id"] not in self.shown_windows(), "the scene menu closed", guard=10)
        finally:
            save_screen(grab(), "road_%s_menu_%d_after.png" % (name, entry))

    def scenes_file(self):
        return stored(self.root, "SceneList*B.xml")

    def test_2_a_a_tapped_scene_recalls_and_a_removed_one_leaves_the_order(self):
        # A hold on an input opens its menu; closed without a choice, the next tap selects as ever. The
        # hold comes after a tap on the row that drifted along it, which the list, whose rows all show,
        # cannot scroll by: that tap's move ends with it (it kept every later hold from the menu).
        show_tab("Input")
        drifting_tap(ROW_X, LIST_TOP + ROW_HEIGHT // 2)
        before = set(self.shown_windows())
        hold(ROW_X, LIST_TOP + ROW_HEIGHT // 2)
        menu = wait_until(lambda: [i for i in self.shown_windows() if i not in before], "the input menu")
        save_screen(grab(), "road_input_menu.png")
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_until(lambda: not any(i in self.shown_windows() for i in menu), "the input menu closed", guard=10)
        self.next_input(2, 1003)
        show_tab("Scene")
        # Hold where the empty list has no row: Create New.
        self.choose((ROW_X, LIST_TOP + 4 * ROW_PITCH), 0)
        wait_until(lambda: self.scenes_file() and xpath(self.scenes_file(), "count(//*[local-name()='mName'])")
                   not in (None, "0"), "a scene stored")
        save_screen(grab(), "road_scene_created.png")
        wait_quiet(self.ucs.log_path)
        self.next_input(0, 1001)
        show_tab("Scene")
        click(ROW_X, LIST_TOP + ROW_HEIGHT // 2)
        wait_until(lambda: field(self.root, "NextB.xml", "miISelectedSceneID") == "1", "scene 1 on NEXT")
        wait_until(lambda: field(self.root, "NextB.xml", "miISelectedInputID") == "1003", "its input on NEXT")
        save_screen(grab(), "road_scene_recalled.png")
        # Delete from its menu (entry 3) removes it and its place in the order.
        self.choose((ROW_X, LIST_TOP + ROW_HEIGHT // 2), 3)
        save_screen(grab(), "road_scene_delete_asked.png")
        wait_until(lambda: xpath(self.scenes_file(), "count(//*[local-name()='mName'])") == "0", "the scene removed",
                   guard=20)
        order = xpath(self.scenes_file(), "string(//*[local-name()='mSceneOrder'])")
        self.assertNotIn("1,", order or "", order)

    def test_3_a_logo_below_the_centre_is_drawn_below_it(self):
        if any(NO_LOGO_PANE in line for line in self.output):
            self.skipTest("this build has no logo 1 pane")
        # The seeder places logo 1 of layer 1 at location (10, 5): right of and below the centre.
        before = region(grab(), NEXT_BOX)
        opened_from = grab()
        click(*option_opener("logo1", full=("trans",)))
        wait_for_option_pane_change(opened_from, list_row(LOGO_LIST, 0))
        click(LOGO_LIST[0] + 250, LOGO_LIST[1] + ROW_HEIGHT // 2)
        wait_until(lambda: field(self.root, "NextB.xml", "miLogo1") == "1", "logo 1 on NEXT")
        click(*PANE_RETURN)
        wait_until(lambda: field(self.root, "NextB.xml", "mbisLogo1Display") == "1", "logo 1 shown")
        wait_quiet(self.ucs.log_path)
        time.sleep(1.5)
        screen = grab()
        save_screen(screen, "road_logo_on_next.png")
        after = region(screen, NEXT_BOX)
        changed = np.abs(after - before).max(axis=-1) > 40
        self.assertGreater(changed.mean(), 0.002, "no logo drawn on NEXT")
        ys, xs = np.nonzero(changed)
        w, h = NEXT_BOX[2], NEXT_BOX[3]
        # Where the location puts the logo's centre: 16 units to the half-width, y down the picture.
        want_x, want_y = (1 + 10 / 16.0) / 2 * w, (1 + 5 / 16.0 / 0.5625) / 2 * h
        self.assertLess(abs(float(xs.mean()) - want_x), 0.06 * w, (xs.mean(), want_x))
        self.assertLess(abs(float(ys.mean()) - want_y), 0.06 * h, (ys.mean(), want_y))

    def row_ground(self, row, full, name):
        """The mean colour (RGB) of a full option row's body below its name, once two grabs agree: the
        part of the row that carries its on or off look (its preview shows the entry's own picture)."""
        y = option_opener(row, full=full)[1]
        box = (OPTION_LIST[0] + 20, y - 5, 150, 45)
        last = [None]

        def steady():
            screen = grab()
            now = region(screen, box)
            same = last[0] is not None and bool((now == last[0]).all())
            last[0] = now
            if same:
                save_screen(screen, name)
            return same

        wait_until(steady, "the %s row drawn" % row)
        return last[0].reshape(-1, 3).mean(axis=0)

    def test_3_b_the_logo_row_reads_on_in_blue_and_off_in_grey(self):
        if field(self.root, "NextB.xml", "miLogo1") != "1":
            self.skipTest("logo 1 is not on NEXT (the case before)")
        full = ("trans", "logo1")
        body = (OPTION_LIST[0] + 100, option_opener("logo1", full=full)[1])

        def blue(c):
            return c[2] > c[0] + 60 and c[2] > c[1] + 40

        def light_grey(c):
            return max(c) - min(c) < 15 and min(c) > 150

        on = self.row_ground("logo1", full, "road_logo_row_on.png")
        self.assertTrue(blue(on), on)
        click(*body)
        wait_until(lambda: field(self.root, "NextB.xml", "mbisLogo1Display") == "0", "logo 1 off")
        off = self.row_ground("logo1", full, "road_logo_row_off.png")
        self.assertTrue(light_grey(off), off)
        click(*body)
        wait_until(lambda: field(self.root, "NextB.xml", "mbisLogo1Display") == "1", "logo 1 on again")
        again = self.row_ground("logo1", full, "road_logo_row_on_again.png")
        self.assertTrue(blue(again), again)

    def test_4_a_the_first_video_input_joins_the_factory_aux_list(self):
        # The AUX pane (logo 1 is on: its option row is in its full form), a hold on its list, Add Source,
        # the dialog's first source (INPUT 1), OK.
        path = stored(self.root, "AuxList*B.xml")
        self.assertEqual(xpath(path, "count(//*[local-name()='mType'][.='3'])"), "0")
        opened_from = grab()
        click(*option_opener("aux", full=("trans", "logo1")))
        save_screen(wait_for_option_pane_change(opened_from, list_row(AUX_LIST, 0)), "road_aux_pane.png")
        self.choose((AUX_LIST[0] + 250, AUX_LIST[1] + 3 * ROW_PITCH), 0, entries=3, name="aux")

        def shown():
            new = [w for i, w in self.shown_windows().items() if int(w["Width"]) == 629]
            return new[0] if new else None

        w = wait_until(shown, "the add-source dialog")
        x, y = int(w["Absolute upper-left X"]), int(w["Absolute upper-left Y"])
        time.sleep(1.0)
        save_screen(grab(), "road_add_source.png")
        click(x + SOURCE_ROW[0], y + SOURCE_ROW[1])
        time.sleep(0.5)
        save_screen(grab(), "road_add_source_picked.png")
        click(x + SOURCE_OK[0], y + SOURCE_OK[1])
        try:
            wait_until(lambda: xpath(path, "count(//*[local-name()='mType'][.='3'])") == "1",
                       "an input in the AUX list")
        finally:
            save_screen(grab(), "road_aux_added.png")
        self.assertTrue(lints(path))

    def test_4_b_asked_again_the_input_is_there_already(self):
        # The add-source dialog's request for the first video input (source 0) after PGM (101), as a
        # second panel sends it.
        r = self.second.ask(SOURCES, "addAUXs",
                            {"request.clientID": self.second.sources, "request.afterID": 101, "request.sources": [0],
                             "request.dataSize": 4, "request.count": 1}, SOURCES_CB, "addAUXsCallBack")
        self.assertEqual(r["state"], 2, r)
        path = stored(self.root, "AuxList*B.xml")
        self.assertEqual(xpath(path, "count(//*[local-name()='mType'][.='3'])"), "1")

if __name__ == "__main__":
    unittest.main()
