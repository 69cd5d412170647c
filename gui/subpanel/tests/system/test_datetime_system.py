"""The last setup pages end to end, in one run that ends in the power-off: an input language chosen on
the language page lands in the stored system setup (read by xmllint); a three-part IP address on the
IPv4 page is refused with 3032 and sends nothing (the platform-daemon double's journal and the stored
file, by sha256, stay as they were); then 2030-02-28 10:20:30 set on the date/time page's picker, the
main panel's place answering the restart question with SetTimeBeforeReboot, ends with the clock request
"date -s @<seconds>" (those seconds being that time in the run's zone) and then "poweroff" in the
journal, the back-end ending its run, and the host's clock untouched."""

import json
import os
import re
import subprocess
import time
import unittest

import systemrun as s
from systemrun import keyboard_shown, sha256, xpath

# The run's zone lies away from UTC, so that the requested seconds show that the local time was meant.
ZONE = "Asia/Tokyo"

# The top page's buttons (page coordinates).
LANGUAGE_BUTTON = (72 + 120, 81 + 70)
DATETIME_BUTTON = (372 + 120, 81 + 70)
NETWORK_BUTTON = (672 + 120, 81 + 70)
# A page's return area (the language and date/time pages), and the network frame's header.
PAGE_RETURN = (8 + 150, 8 + 24)
NETWORK_RETURN = (6 + 150, 6 + 23)
# The language page's input language box (its left edge and top), and the entry chosen (Français, 4).
INPUT_LANGUAGE_BOX = (340, 170)
FRENCH = 3
# The IPv4 page's places, in the network frame's content coordinates (its origin at 310, 6).
CONTENT = (310, 6)
IP_MODE_BOX = (375, 122)
MANUAL = 1
IP_FIELD = (375 + 280, 178 + 24)
APPLY = (694 + 120, 628 + 24)
# The date/time page's field.
DATETIME_FIELD = (200 + 187, 240 + 24)
# The date/time picker, centred in the window (693 x 384): its six wheels' centres and the Set button
# (window coordinates).
PICKER = ((1280 - 693) // 2, (768 - 384) // 2)
WHEELS = [PICKER[0] + x + 40 for x in (22, 130, 238, 376, 484, 592)]
WHEEL_Y = PICKER[1] + 68 + 106
SET = (PICKER[0] + 405 + 64, PICKER[1] + 304 + 24)
CANCEL = (PICKER[0] + 543 + 64, PICKER[1] + 304 + 24)
TARGET = (2030, 2, 28, 10, 20, 30)
# A part of the page the picker covers, clear of the running clock and of the pointer where the field's
# touch and Cancel leave it (page coordinates).
UNDER_PICKER = (600, 300, 250, 130)
# Message ids as they travel, and the close type Yes.
ID_1029 = 177
ID_3032 = 180
YES = 2


def on_content(x, y):
    return s.on_page(CONTENT[0] + x, CONTENT[1] + y)


def whole_page():
    return s.region((0, 0, 1264, 702))


def set_zone(zone):
    """The process's zone (the run's programs take it from the environment when they start); the one
    before is returned."""
    before = os.environ.get("TZ")
    if zone is None:
        os.environ.pop("TZ", None)
    else:
        os.environ["TZ"] = zone
    time.tzset()
    return before


class DateTimeSteps(s.Steps):
    @property
    def system(self):
        return self.run

    def stored(self, name):
        return xpath(self.setup_file(), "string(//*[local-name()='%s'])" % name)

    def setup_file(self):
        path = os.path.join(self.system.root, "orvanta/defaultuser/resources/Projects/CurrentProject/ProjectResource",
                            "SystemSetupB.xml")
        return path if os.path.exists(path) else None

    def logged(self, text):
        return any(text in line for line in self.system.operations())

    def journal(self):
        return self.system.ucs.journal()

    def network_reads_ended(self):
        """Each read logs its start (110) and its end: done (111), ended after its answer (311) or not run
        (312)."""
        started, ended = [], 0
        with open(self.system.ucs.log_path, errors="replace") as f:
            for line in f:
                m = re.search(r"SystemSetup\W+(110|111|311|312): getNetwork(\w+):", line)
                if m and m.group(1) == "110":
                    started.append(m.group(2))
                elif m:
                    ended += 1
        return set(started) >= {"IPV4", "IPV6", "SNMP"} and ended >= len(started)

    def open_page(self, button, name):
        """From the setup top page (the tab's button brings it back wherever an earlier case left the
        setup) to one of its pages."""
        self.enter_setup_top()
        top = s.settled((0, 0, 1264, 702), "setup top page")
        s.tap(s.on_page(*button))
        s.wait_until(lambda: abs(whole_page() - top).sum() > 100000, "the %s page" % name)
        s.settled((0, 0, 1264, 702), "%s page" % name)
        s.grab(name)

    def back_to_top(self, point):
        page = s.settled((0, 0, 1264, 702), "the page before its return")
        s.tap(s.on_page(*point))
        s.wait_until(lambda: abs(whole_page() - page).sum() > 100000, "the setup top page again")

    def choose(self, box, item, point=s.on_page):
        """Opens a list box (its left edge and top) and taps one of its entries (56 pixels a row below it)."""
        before = s.settled((0, 0, 1264, 702), "the page before the list")
        s.tap(point(box[0] + 200, box[1] + 25))
        s.wait_until(lambda: abs(whole_page() - before).sum() > 10000, "the open list")
        s.settled((0, 0, 1264, 702), "the open list")
        s.tap(point(box[0] + 200, box[1] + 79 + 56 * item))

    def input_language(self):
        self.open_page(LANGUAGE_BUTTON, "language")
        self.choose(INPUT_LANGUAGE_BOX, FRENCH)
        s.wait_until(lambda: self.logged("Select Input Language Fran"), "the input language line")
        s.wait_until(lambda: self.setup_file() and self.stored("mInputLanguage") == str(FRENCH + 1),
                     "French (4) stored")
        s.grab("language_french")
        subprocess.run(["xmllint", "--noout", self.setup_file()], check=True, timeout=s.GUARD)
        self.back_to_top(PAGE_RETURN)

    def refused_address(self):
        # Leaving with the edit is answered Yes: the page reloads what is stored and the menu comes back.
        with self.run.main.answering({ID_1029: YES}):
            self.refused_address_and_return()

    def refused_address_and_return(self):
        main = self.system.main
        self.open_page(NETWORK_BUTTON, "network_ipv4")
        # The sub panel's reads of the live network settings store what they read and ask the daemons
        # about the SNMP agent: the baseline is taken once all of them have ended.
        s.wait_until(self.network_reads_ended, "the network reads' end")
        before_file = sha256(self.setup_file())
        before_journal = len(self.journal())
        self.choose(IP_MODE_BOX, MANUAL, on_content)
        s.wait_until(lambda: self.logged("Change IP Mode to Manual"), "Manual chosen")
        s.settled((0, 0, 1264, 702), "manual page")
        s.tap(on_content(*IP_FIELD))
        s.wait_keyboard_shown()
        s.grab("network_keyboard")
        # The keyboard of an address field opens on its symbol page.
        keyboard = s.SoftKeyboard(symbols=True)
        keyboard.rub_out(15)
        keyboard.type("1.2.3")
        s.grab("network_ip_typed")
        keyboard.enter()
        s.wait_until(lambda: not keyboard_shown(), "the soft keyboard closed")
        s.tap(on_content(*APPLY))
        refused = main.wait("postMessageNotify", lambda v: v[5] == ID_3032, "3032")
        self.assertEqual(s.w.text(refused[4]), "IP Address")
        s.grab("network_refused")
        self.assertEqual(sha256(self.setup_file()), before_file, "the refused address changed the file")
        self.assertEqual(self.journal()[before_journal:], [], "the refused address was sent")
        self.back_to_top(NETWORK_RETURN)

    # Last: the run ends in the power-off.
    def set_date_and_time(self):
        run = self.system
        wall, mono = time.time(), time.monotonic()
        self.open_page(DATETIME_BUTTON, "datetime")
        shown = self.open_picker()
        # Each wheel step down over a column brings its next value, round to the first after the last; the
        # day's wheel runs to the days of the month shown, so year and month go first.
        last_year = max(2030, time.localtime().tm_year + 10)
        ranges = [(2013, last_year), (1, 12), (1, 28), (0, 23), (0, 59), (0, 59)]
        # February 2030 has 28 days: a later day is cut to it on the way.
        shown = shown[:2] + (min(shown[2], 28),) + shown[3:]
        for x, now, goal, (low, high) in zip(WHEELS, shown, TARGET, ranges):
            steps = (goal - now) % (high - low + 1)
            if steps:
                point = s.at(x, WHEEL_Y)
                s.xdotool("mousemove", point[0], point[1], "click", "--repeat", steps, "--delay", 20, 5)
        s.grab("datetime_picker_set")
        asked = len(self.journal())
        s.tap(s.at(*SET))
        frame = self.reboot_question()
        self.assertEqual(frame.items()[0][2], True)
        run.panel.serve("SetTimeBeforeReboot")

        def clock_requests():
            return [e for e in self.journal()[asked:] if str(e.get("command", "")).startswith("date ")]

        s.wait_until(clock_requests, "the clock request in the journal")
        # The seconds of the picked local time, as date(1) reads it in the run's zone.
        want = subprocess.run(["date", "-d", "2030-02-28 10:20:30", "+%s"], capture_output=True, text=True,
                              check=True, timeout=s.GUARD, env=run.ucs.env).stdout.strip()
        self.assertEqual([e["command"] for e in clock_requests()], ["date -s @" + want])
        s.wait_until(lambda: self.power_off_after(asked), "poweroff after the clock request")
        ended = s.wait_until(lambda: [e for e in self.journal() if e.get("event") == "child-exit"],
                             "the back-end's end")
        self.assertEqual(ended[0]["status"], 0, "the back-end ended its run with a failure")
        with open(run.ucs.log_path, errors="replace") as f:
            self.assertIn("[PowerManager] 700: forcePowerOff exitProcess done", f.read())
        s.grab("datetime_powered_off")
        drift = (time.time() - wall) - (time.monotonic() - mono)
        self.assertLess(abs(drift), 5, "the host's clock moved")
        self.assertLess(time.time(), int(want) - 86400, "the host's clock moved")

    def open_picker(self):
        """Touches the date/time field until the picker is open, and returns the six values it opened
        with: the local time of the touch, taken when the touch and the open picker fall in one second."""
        for _ in range(10):
            page = s.settled(UNDER_PICKER, "date/time page")
            # The touch at the start of a second leaves the picker the whole second to open in; the
            # picker is known open at the start of the grab that shows it (a grab itself takes long on a
            # loaded machine).
            time.sleep(1.02 - time.time() % 1)
            before = time.time()
            s.tap(s.on_page(*DATETIME_FIELD))
            seen = [None]

            def opened():
                seen[0] = time.time()
                return abs(s.region(UNDER_PICKER) - page).sum() > 100000

            s.wait_until(opened, "the picker")
            after = seen[0]
            if int(before) == int(after):
                s.settled((0, 0, 1264, 702), "the picker")
                s.grab("datetime_picker")
                t = time.localtime(before)
                return t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec
            s.tap(s.at(*CANCEL))
            s.wait_until(lambda: abs(s.region(UNDER_PICKER) - page).sum() < 10000, "the picker closed")
        raise AssertionError("no picker opened within one second of its touch")

    def reboot_question(self):
        """The sub panel's request to the main panel's place to ask for the restart."""
        want = s.w.method("ISubPanelControllerNotify", "sendRebootDialogShowNotify")
        end = time.monotonic() + s.GUARD
        while time.monotonic() < end:
            f = self.system.main.next(21)
            if f.method == want:
                return f
        raise AssertionError("no sendRebootDialogShowNotify")

    def power_off_after(self, asked):
        events = self.journal()[asked:]
        dates = [i for i, e in enumerate(events) if str(e.get("command", "")).startswith("date ")]
        offs = [i for i, e in enumerate(events) if "poweroff" in json.dumps(e)]
        return dates and offs and offs[0] > dates[0]


def steps(case, run, stick=None):
    """The language and network pages, then the date and time set that ends the run in the power-off;
    on a run started in ZONE (set_zone before the run is made)."""
    pages = DateTimeSteps(case, run, stick)
    pages.input_language()
    pages.refused_address()
    pages.set_date_and_time()


class DateTime(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zone = set_zone(ZONE)
        cls.system = s.SystemRun()
        try:
            cls.system.start()
        except BaseException:
            cls.system.stop()
            set_zone(cls.zone)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.system.stop()
        set_zone(cls.zone)

    def setUp(self):
        self.pages = DateTimeSteps(self, self.system)

    def test_a_an_input_language_chosen_is_stored(self):
        self.pages.input_language()

    def test_b_a_three_part_ip_address_is_refused_with_3032_and_sends_nothing(self):
        self.pages.refused_address()

    def test_z_a_date_and_time_set_on_the_picker_is_asked_of_the_daemons_then_the_box_powers_off(self):
        self.pages.set_date_and_time()


if __name__ == "__main__":
    unittest.main()
