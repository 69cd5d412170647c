"""The setup menu's project page end to end: a project named on the soft keyboard and saved lands as a
project folder and in the project list file (read by xmllint); loading it shows the progress message
0035 in the main panel's place, and the finish 0027 only once that place has reported its own load
finish on the sub panel controller (110)."""

import glob
import os
import subprocess
import unittest

import systemrun as s
from systemrun import keyboard_shown, xpath

# The top page's Project button and the project page's places (page coordinates).
PROJECT_BUTTON = (672 + 120, 281 + 70)
NAME_FIELD = (487 + 248, 27 + 24)
SAVE = (1006 + 120, 625 + 24)
SAVE_MENU = (14 + 142, 63 + 24)
LOAD_MENU = (14 + 142, 121 + 24)
LOAD = (1006 + 120, 625 + 24)
# The list's first row (below its 48-pixel header) and the row pitch.
FIRST_ROW = (322 + 280, 27 + 48 + 32)
ROW_PITCH = 64
# Message ids as they travel.
ID_0027 = 49
ID_0035 = 51
ID_1015 = 57
# The close type of a No.
NO = 4
NAME = "E2E1"


class ProjectSteps(s.Steps):
    def project_list(self):
        found = glob.glob(os.path.join(self.run.root, "**", "ProjectListB.xml"), recursive=True)
        return found[0] if found else None

    def listed(self):
        path = self.project_list()
        return path is not None and xpath(path, "boolean(//*[text()='%s'])" % NAME) == "true"

    def project_folder(self):
        return [p for p in glob.glob(os.path.join(self.run.root, "**", NAME), recursive=True) if os.path.isdir(p)]

    def logged(self, text):
        return any(text in line for line in self.run.operations())

    def open_project_page(self):
        self.enter_setup_top()
        top = s.settled((0, 0, 1264, 702), "setup top page")
        s.tap(s.on_page(*PROJECT_BUTTON))
        s.wait_until(lambda: abs(s.region((0, 0, 1264, 702)) - top).sum() > 100000, "the project page")
        s.settled((0, 0, 1264, 702), "project page")
        s.grab("setup_project_save")

    def save_named(self, name):
        s.tap(s.on_page(*NAME_FIELD))
        s.wait_keyboard_shown()
        keyboard = s.SoftKeyboard()
        keyboard.rub_out(4)
        keyboard.type(name)
        s.grab("setup_project_typed")
        keyboard.enter()
        s.wait_until(lambda: not keyboard_shown(), "the soft keyboard closed")
        s.tap(s.on_page(*SAVE))

    def select_row(self, name):
        """Taps the list's rows from the top until the page logs the project's selection."""
        for row in range(12):
            s.tap(s.on_page(FIRST_ROW[0], FIRST_ROW[1] + row * ROW_PITCH))
            try:
                s.wait_until(lambda: self.logged("Select Project" + name), "the selection", guard=2)
                return
            except AssertionError:
                continue
        raise AssertionError("no row of %s; operations %s" % (name, self.run.operations()[-10:]))

    def save_and_load(self):
        run, main = self.run, self.run.main
        self.open_project_page()
        self.save_named(NAME)
        s.wait_until(lambda: self.listed() and self.project_folder(), "%s in ProjectListB.xml and as a folder" % NAME)
        subprocess.run(["xmllint", "--noout", self.project_list()], check=True, timeout=s.GUARD)

        save_page = s.region((322, 27, 924, 566))
        s.tap(s.on_page(*LOAD_MENU))
        s.wait_until(lambda: abs(s.region((322, 27, 924, 566)) - save_page).sum() > 100000, "the list")
        s.settled((0, 0, 1264, 702), "load page")
        s.grab("setup_project_load")
        self.select_row(NAME)
        s.tap(s.on_page(*LOAD))
        main.wait("postMessageNotify", lambda v: v[5] == ID_0035 and s.w.text(v[4]) == "1", "0035 shown")
        # The back-end's load finished on the sub panel's side; without the main panel's report the load
        # is not over.
        run.panel.wait_line("SubProjectDataManagerNotify::LoadCommonFinishTime")
        # A barrier on the sub panel's way to the message centre: saving under the existing name posts
        # 1015 (answered No, which stores nothing); a 0027 of the sub panel's own finish would come first.
        with main.answering({ID_1015: NO}):
            s.tap(s.on_page(*SAVE_MENU))
            s.tap(s.on_page(*SAVE))
            main.wait("postMessageNotify", lambda v: v[5] == ID_1015, "the barrier 1015")
        self.assertNotIn(ID_0027, main.posted(), "0027 before the main panel's report")
        run.panel.serve("projectLoadFinish")
        main.wait("postMessageNotify", lambda v: v[5] == ID_0027, "0027 after the main panel's report")
        taken_down = [v for i, n, v in main.journal if n == "postMessageNotify" and v[5] == ID_0035]
        self.assertEqual([s.w.text(v[4]) for v in taken_down], ["1", "0"], "0035 shown, then taken down")
        s.grab("setup_project_loaded")
        self.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")


def steps(case, run, stick=None):
    ProjectSteps(case, run, stick).save_and_load()


class SetupProject(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        self.run.start()

    def test_a_saved_project_is_stored_and_its_load_finishes_after_both_panels(self):
        steps(self, self.run)


if __name__ == "__main__":
    unittest.main()
