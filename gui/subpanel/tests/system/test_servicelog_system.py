"""The service page's log export end to end, as root, onto the case's own USB stick: three rotated logs
(with their index lines) in the run's log folder, two of them ticked and exported to the stick's root,
give one archive named after the oldest and the newest log time, which unzip -t passes and which holds
exactly the ticked logs; exported again, the exists question ID_1022 answered Cancel and the cancel
question ID_1011 answered Yes leave that archive byte for byte as it was, and the drive is released at
the end. Nothing stays mounted below the run's media folder."""

import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

import stickroot
import systemrun as s

# The setup top page's Service button, the service page's places (page coordinates).
SERVICE_BUTTON = (672 + 120, 481 + 70)
PAGE_RETURN = (8 + 150, 8 + 21)
# The log table (21, 84): 64-pixel rows, the header hidden; a row is ticked by a touch on its box.
LOG_ROW = (44, 84 + 33)
LOG_PITCH = 64
DRIVE_BOX = (852 + 196, 83 + 25)
EXPORT = (624 + 63, 352 + 24)
# Message ids as they travel, and the close types.
ID_0010, ID_0011, ID_0012, ID_1011, ID_1022, ID_0044 = 61, 62, 63, 64, 65, 175
OK, YES, CANCEL = 1, 2, 10

# The rotated logs and their index lines: (file, first record, last record). The table lists them by
# their dates, newest first.
LOGS = [("syslog-20141225.bz2", "2014/12/24 09:30", "2014/12/25 10:15"),
        ("syslog-20141226.bz2", "2014/12/25 10:15", "2014/12/26 08:00"),
        ("syslog-20141227.bz2", "2014/12/26 08:00", "2014/12/27 07:45")]
TICKED = ("syslog-20141225.bz2", "syslog-20141227.bz2")
ARCHIVE = "201412240930_201412270745.zip"
NAME_RULE = re.compile(r"^[0-9]{12}_[0-9]{12}\.zip$")


def whole_page():
    return s.region((0, 0, 1264, 702))


def changed(before, amount=100000):
    return lambda: abs(whole_page() - before).sum() > amount


def put_logs(root):
    """The logs and their index lines in the run's log folder; their bytes by name."""
    folder = os.path.join(root, "var/log")
    rng = random.Random(153)
    written = {}
    for (name, _, _), size in zip(LOGS, (300000, 70000, 210000)):
        data = bytes(rng.getrandbits(8) for _ in range(size))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        written[name] = data
    with open(os.path.join(folder, "loglist"), "a") as f:
        for name, first, last in LOGS:
            f.write("%s %s %s\n" % (name, first, last))
    return written


def open_service_page(case, run):
    top = s.enter_setup_tab(run)
    s.tap(s.on_page(*SERVICE_BUTTON))
    s.wait_until(changed(top), "the service page")
    s.settled((0, 0, 1264, 702), "service page")


def tick(run, names):
    """Touches the rows of the named logs (newest first in the table) until the page logs each tick."""
    rows = sorted(LOGS, key=lambda log: log[1], reverse=True)
    for name in names:
        row = [r[0] for r in rows].index(name)
        seen = len(run.operations())
        s.tap(s.on_page(LOG_ROW[0], LOG_ROW[1] + row * LOG_PITCH))
        s.wait_until(lambda: any(("Select Service File " + rows[row][1]) in line for line in run.operations()[seen:]),
                     "the tick of %s" % name)


def choose_drive(case, run):
    s.choose_stick(run, DRIVE_BOX, (852, 140, 392, 60), "drive list", "servicelog_drive_list")


def posted(main, message, text=None):
    return [v for _, n, v in main.journal if n == "postMessageNotify" and v[5] == message and
            (text is None or s.w.text(v[4]) == text)]


def export(run):
    s.settled((0, 0, 1264, 702), "the page before Export")
    s.tap(s.on_page(*EXPORT))


def steps(case, run, stick):
    main = run.main
    saved = dict(main.choices)
    try:
        export_twice(case, run, stick)
    finally:
        main.choices.clear()
        main.choices.update(saved)
    back = whole_page()
    s.tap(s.on_page(*PAGE_RETURN))
    s.wait_until(changed(back), "the setup top page again")
    case.assertEqual(stickroot.mounts_below(os.path.join(run.root, "media")), [])


def export_twice(case, run, stick):
    main = run.main
    logs = put_logs(run.root)
    before = set(stick.listing())
    main.choices[ID_0012] = OK
    case.assertEqual(stickroot.mounts_below(os.path.join(run.root, "media")), [], "the drive held at the start")
    start = len(s.drive_events(run))

    open_service_page(case, run)
    s.grab("servicelog_page")
    tick(run, TICKED)
    choose_drive(case, run)
    s.wait_until(lambda: s.released(run, start), "the drive released after its listing")
    s.settled((0, 0, 1264, 702), "the drive listed")
    s.grab("servicelog_ticked")

    # ---- first export: one archive of the ticked logs on the stick's root ----
    first_export = main.mark()
    export(run)
    main.wait("postMessageNotify", lambda v: v[5] == ID_0012, "ID_0012 (the export finished)", since=first_export)
    case.assertTrue(posted(main, ID_0010, "200"), "the progress was not taken down")
    s.wait_until(lambda: s.released(run, start), "the drive released after the export")
    s.settled((0, 0, 1264, 702), "the exported page")
    s.grab("servicelog_exported")
    new = sorted(set(stick.listing()) - before)
    case.assertEqual(new, [ARCHIVE])
    case.assertRegex(new[0], NAME_RULE)
    work = tempfile.mkdtemp(prefix="servicelog.", dir=run.ucs.tmp.name)
    first = os.path.join(work, "first.zip")
    with open(first, "wb") as f:
        f.write(stick.read(ARCHIVE))
    check = subprocess.run(["unzip", "-t", first], capture_output=True, text=True, timeout=s.GUARD)
    case.assertEqual(check.returncode, 0, check.stdout + check.stderr)
    with zipfile.ZipFile(first) as z:
        case.assertEqual(sorted(z.namelist()), sorted(TICKED))
        for name in TICKED:
            case.assertEqual(z.read(name), logs[name], name)

    # ---- again: ID_1022 answered Cancel, then ID_1011 Yes; the archive stays as it was ----
    main.choices.update({ID_1022: CANCEL, ID_1011: YES})
    seen = len(main.journal)
    tick(run, TICKED)
    export(run)
    exists = main.wait("postMessageNotify", lambda v: v[5] == ID_1022, "ID_1022 (the archive exists)", since=seen)
    case.assertEqual(s.w.text(exists[4]), ARCHIVE[:-4])
    main.wait("postMessageNotify", lambda v: v[5] == ID_0011, "ID_0011 (the export cancelled)", since=seen)
    later = [(v[5], s.w.text(v[4])) for _, n, v in main.journal[seen:] if n == "postMessageNotify"]
    case.assertEqual([m for m in later if m[0] != ID_0010],
                     [(ID_1022, ARCHIVE[:-4]), (ID_1011, ""), (ID_0044, "1"), (ID_0044, "0"), (ID_0011, "")])
    case.assertIn((ID_0010, "200"), later, "the progress was not taken down")
    s.wait_until(lambda: s.released(run, start), "the drive released after the cancel")
    s.grab("servicelog_cancelled")
    case.assertEqual(sorted(set(stick.listing()) - before), [ARCHIVE])
    with open(first, "rb") as f:
        case.assertEqual(stick.read(ARCHIVE), f.read(), "the cancelled export changed the archive")
    shutil.rmtree(work)
    # Closing ID_0011 lists the drive once more, which ends released too.
    mounts = [e for e in s.drive_events(run) if e[0] == "mount"]
    main.close(ID_0011, OK)
    s.wait_until(lambda: len([e for e in s.drive_events(run) if e[0] == "mount"]) > len(mounts) and
                 s.released(run, start),
                 "the drive listed and released after ID_0011")
    s.settled((0, 0, 1264, 702), "the page at the end")
    s.grab("servicelog_end")


def setUpModule():
    stickroot.enter()


class ServiceLog(unittest.TestCase):
    def setUp(self):
        self.run, self.stick = s.start_with_stick(self)

    def test_ticked_logs_go_to_the_stick_as_one_archive_that_a_cancelled_export_leaves_alone(self):
        steps(self, self.run, self.stick)
        self.assertIsNone(self.run.panel.proc.poll(), "the sub panel is still running")


if __name__ == "__main__":
    unittest.main()
