"""The option panes the main panel starts with hidden (transition, effect, camera snapshots, AUX) make their
rows at their first show; what reached them before is theirs then. On the programs as ./run.sh starts them
(as test_mainpanel_show), over factory data the seeder gave transitions and its two effects: before the
panel starts, a second panel (the Python frame peer at a free identity of the block) adds the first video
input to the AUX list, gives NEXT input 1003, transition 4, effect 2 and that AUX source, makes a scene of it
as Create New makes one, and gives NEXT transition 1, no effect and PGM on AUX again. The panel starts; taps
by xdotool recall the scene from the Scene tab while no pane has been opened, then open each pane from its
option row as an operator opens it, in turn: the transition pane shows transition 4's row blue and the
others grey, the effect pane effect 2's, the AUX pane the input's row (and PGM's grey), the camera pane its
note that NEXT's input has no camera to control. Each pane says in the panel's log when it made its widgets:
none before its row's tap. Rows read from x11grab pictures with numpy; the stored files with xmllint.
MAINPANEL_SCREENS keeps the grabs."""

import glob
import os
import time
import unittest

import cv2
import numpy as np

import seeder
import ucsfixture
from test_mainpanel_show import (LIST_TOP, LOGO_RETURN, OPTION_LIST, OPTION_PANE, ROW_HEIGHT, ROW_PITCH, ROW_X,
                                 TRANS_LIST, click, field, link_renderer_files, list_row, pack_call, show_tab,
                                 stored, wait_for_option_pane_change, wait_quiet, xpath)
from test_mainpanel_system import (CAT, Frames, end_panel, grab, main_window, method, region, save_screen, start_panel,
                                   wait_until)

NV, SM, SOURCES = "INextVideoController", "ISceneManager", "ISourceManager"
NV_CB, SM_CB, SOURCES_CB = 71, 72, 73
INPUT, INPUT_1 = 1003, 1001
PGM_AUX = 101  # the factory AUX list's one source
# The four panes share the transition pane's layout: the return button, and the list at (10, 60) with
# rows 139 high and 5 apart, each with its text at the left and its picture at the right.
PANE_RETURN = LOGO_RETURN
PANE_LIST = TRANS_LIST
# The camera pane's note over its list's first row while NEXT's input has no camera.
CAMERA_NOTE = (OPTION_PANE[0] + 10, OPTION_PANE[1] + 60, 543, 139)
# The option list's rows in order (its list's background between them is rgb(38, 38, 38)).
OPTION_ORDER = ("title1", "title2", "camera", "trans", "effect", "logo1", "logo2", "aux")
PANE_CLASSES = {"trans": "TransOptionView", "effect": "EffectOptionView", "camera": "CameraOptionView",
                "aux": "AuxOptionView"}


def made(output):
    """The panes that have said they made their widgets, by option row name."""
    return {name for name, cls in PANE_CLASSES.items()
            if any("%s made its widgets" % cls in line for line in list(output))}


class SecondPanel:
    def __init__(self, ucs):
        self.panel = ucsfixture.Panel(ucs.identity(4), ucs.identity(0), CAT)
        self.frames = Frames(self.panel)
        self.nv = self.panel.register(NV, adapter=NV_CB)
        self.sm = self.panel.register(SM, adapter=SM_CB)
        self.sources = self.panel.register(SOURCES, adapter=SOURCES_CB)

    def call(self, interface, name, values):
        self.panel.call(CAT[interface]["id"], method(interface, name), pack_call(interface, name, values))

    def ask(self, interface, name, values, adapter, reply):
        after = self.frames.count()
        self.call(interface, name, values)
        f = self.frames.wait(adapter, method(interface + "CallBack", reply), after=after)
        names = [n for n, _ in CAT[interface + "CallBack"]["methods"][reply]["items"]]
        return dict(zip(names, (v for _, _, v in f.items())))

    def close(self):
        self.panel.close()


def aux_of_type(root, kind):
    """The id of the stored AUX list's source of that type (3: a video input), or None."""
    path = stored(root, "AuxList*B.xml")
    got = xpath(path, "string(//*[local-name()='mType'][.='%d']/../*[local-name()='mAuxID'])" % kind) if path else None
    return int(got) if got else None


def option_rows(screen):
    """The boxes (x, y, width, height) of the option list's eight rows, compact or full, as drawn."""
    x = OPTION_LIST[0] + 2
    column = region(screen, (x, OPTION_LIST[1], 1, 1000))[:, 0, :]
    row = np.abs(column - np.array([38.0, 38.0, 38.0])).max(axis=1) > 12
    boxes, y = [], 0
    while y < len(row):
        if not row[y]:
            y += 1
            continue
        top = y
        while y < len(row) and (row[y] or row[y:y + 4].any()):
            y += 1
        if y - top >= 40:
            boxes.append((OPTION_LIST[0], OPTION_LIST[1] + top, 512, y - top))
    return boxes


def pane_row_colour(screen, n):
    """The mean colour of row n's text area of the pane shown, below its name: blue on the row marked."""
    x, y, _, _ = list_row(PANE_LIST, n)
    return region(screen, (x + 10, y + 60, 200, 60)).reshape(-1, 3).mean(axis=0)


def blue(c):
    return c[2] > c[0] + 60 and c[2] > c[1] + 40


class Panes(unittest.TestCase):
    def test_panes_first_opened_after_a_scene_recall_show_the_scene(self):
        self.maxDiff = None
        with ucsfixture.RealBackEnd(workers=(2, 3, 5, 7, 8)) as ucs:
            root = ucs.root
            seeder.seed(root, transitions=6, effects=True)
            link_renderer_files(root)
            xdg = os.path.join(root, "run/xdg")
            os.makedirs(xdg, mode=0o700)
            ucs.start()
            ucs.wait_ready()
            second = SecondPanel(ucs)
            proc = None
            output = []
            try:
                # The scene, made before the panel starts.
                r = second.ask(SOURCES, "addAUXs", {"request.clientID": second.sources, "request.afterID": PGM_AUX,
                                                    "request.sources": [0], "request.dataSize": 4, "request.count": 1},
                               SOURCES_CB, "addAUXsCallBack")
                self.assertEqual(r["state"], 0, r)
                source = wait_until(lambda: aux_of_type(root, 3), "the first video input in the AUX list")
                second.call(NV, "selectInput", {"input.clientID": second.nv, "input.index": 0, "input.inputID": INPUT})
                second.call(NV, "setTransType", {"trans.clientID": second.nv, "trans.transID": 4})
                second.call(NV, "selectEffect", {"effect.clientID": second.nv, "effect.effectID": 2,
                                                 "effect.bgInputID": INPUT, "effect.fg1InputID": INPUT_1,
                                                 "effect.fg2InputID": INPUT_1 + 1})
                second.call(NV, "selectAUX", {"aux.iClientID": second.nv, "aux.iAuxID": source, "aux.iType": 3,
                                              "aux.iInputID": 0, "aux.bIsAnimate": 1, "aux.wstrName": "INPUT 1"})
                wait_until(lambda: field(root, "NextB.xml", "miTheTrans") == "4", "transition 4 on NEXT")
                scene = second.ask(SM, "createScene", {"clientID": second.sm}, SM_CB, "CreateSceneCallBack")
                thumbnail = scene["scene.item.wstrThumbnail"].rstrip(b"\x00").decode("utf-8") \
                    if isinstance(scene["scene.item.wstrThumbnail"], bytes) else scene["scene.item.wstrThumbnail"]
                picture = np.zeros((180, 320, 3), np.uint8)
                picture[:, :] = (40, 120, 200)
                cv2.imwrite(thumbnail if thumbnail.startswith(root) else os.path.join(root, thumbnail.lstrip("/")),
                            picture)
                second.call(SM, "setSceneOrder", {"order.clientID": second.sm,
                                                  "order.sceneIDs": [scene["scene.item.iSceneID"]],
                                                  "order.dataSize": 4})
                self.assertEqual(scene["scene.item.iTrans"], 4, scene)
                second.call(NV, "setTransType", {"trans.clientID": second.nv, "trans.transID": 1})
                second.call(NV, "deleteEffect", {"effect.clientID": second.nv, "effect.effectID": 2})
                second.call(NV, "selectAUX", {"aux.iClientID": second.nv, "aux.iAuxID": PGM_AUX, "aux.iType": 1,
                                              "aux.bIsAnimate": 1, "aux.wstrName": "PGM"})
                wait_until(lambda: field(root, "NextB.xml", "miTheTrans") == "1", "transition 1 on NEXT")
                wait_quiet(ucs.log_path)

                proc = start_panel(ucs.env, xdg, output)
                wait_until(lambda: (lambda w: w and w["Map State"] == "IsViewable")(main_window(proc.pid)),
                           "the MainWindow mapped", guard=120)
                wait_until(lambda: any("first renderer texture" in line for line in output),
                           "the NEXT view's first picture", guard=120)
                wait_quiet(ucs.log_path)
                time.sleep(1.0)
                save_screen(grab(), "panes_start.png")
                self.assertEqual(made(output), set())

                # The scene recalled from its row while every pane is hidden.
                show_tab("Scene")
                click(ROW_X, LIST_TOP + ROW_HEIGHT // 2)
                wait_until(lambda: field(root, "NextB.xml", "miTheTrans") == "4", "the scene's transition on NEXT")
                wait_quiet(ucs.log_path)
                time.sleep(1.0)
                screen = grab()
                save_screen(screen, "panes_scene_recalled.png")
                rows = option_rows(screen)
                self.assertEqual(len(rows), 8, rows)
                self.assertEqual(made(output), set())
                opened = set()

                def open_pane(name, check_row):
                    before = grab()
                    x, y, w, h = option_rows(before)[OPTION_ORDER.index(name)]
                    # A compact row opens its option wherever it is tapped, a full one on its arrow.
                    click(x + 457 + 25, y + h // 2)
                    pane = wait_for_option_pane_change(before, check_row, "the %s pane shown" % name)
                    save_screen(pane, "panes_%s.png" % name)
                    opened.add(name)
                    self.assertEqual(made(output), opened)
                    return pane

                def back(pane):
                    click(*PANE_RETURN)
                    wait_for_option_pane_change(pane, option_rows(screen)[0], "the option list shown again")

                trans = open_pane("trans", list_row(PANE_LIST, 3))
                marked = [n for n in range(6) if blue(pane_row_colour(trans, n))]
                self.assertEqual(marked, [3], [pane_row_colour(trans, n) for n in range(6)])
                back(trans)

                effect = open_pane("effect", list_row(PANE_LIST, 2))
                marked = [n for n in range(3) if blue(pane_row_colour(effect, n))]
                self.assertEqual(marked, [2], [pane_row_colour(effect, n) for n in range(3)])
                back(effect)

                aux = open_pane("aux", list_row(PANE_LIST, 1))
                marked = [n for n in range(2) if blue(pane_row_colour(aux, n))]
                self.assertEqual(marked, [1], [pane_row_colour(aux, n) for n in range(2)])
                back(aux)

                camera = open_pane("camera", CAMERA_NOTE)
                note = region(camera, CAMERA_NOTE)
                # The note's ground is the pane's grey, its text light on it.
                self.assertLess(np.abs(np.median(note.reshape(-1, 3), axis=0) - 51).max(), 6)
                self.assertGreater(float((note.max(axis=2) > 180).mean()), 0.01)
                back(camera)
            finally:
                end_panel(proc, output, "panes", ucs.log_path)
                second.close()


if __name__ == "__main__":
    unittest.main()
