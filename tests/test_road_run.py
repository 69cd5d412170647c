"""The operator's road on the system as ./run.sh starts it (runsh.py: run.sh itself in namespaces of the
test's own), tapped through by scripts/grabscreens.py as scripts/grab-screens.sh taps it: every tab, pane
and dialog of the main panel, the sub panel, the titler and the soft keyboard, each grabbed. Then read as a
person reads a show's logs:

- the road's own checks hold: each logo row changes with its layer, each enabled text reads at 4.5:1;
- the run's system log (var/var/log/syslog) holds no line more often than once a second (runsh.floods),
  whichever screen was up, for however long;
- no line at error priority (errors.log), and no line with "error" or "fail" in it in the system log or a
  program's output, but those of PRESCRIBED, each with its reason.

The grabs go to MAINPANEL_SCREENS when it is set (with the run's logs when a check fails)."""

import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest

import runsh
import seeder

SOURCE = os.path.realpath(os.environ["ORVANTA_SOURCE"])
BUILD = os.environ["ORVANTA_BUILD"]
# Where the programs tell the places of their texts (inside the run's var/, which the run binds to a folder
# of the test).
LABELS = os.path.join(SOURCE, "var", "labels")
PRESCRIBED = (
    # Logo layer 2 keeps its pictures in logo stores 2 and 3, as the back-end numbers its frame-memory
    # banks; the emulated card has two logo stores and says so of each upload to the others.
    (r"Common\[\d+\]: \[\d+\]: Em 333: SetLOGOData BufferNo Error:[23], mustbe 01$",
     "logo layer 2's stores, numbered beyond the card's two"),
) + runsh.SESSION_PRESCRIBED
WORDS = runsh.ERROR_WORDS


def prescribed(line):
    return any(re.search(rx, line) for rx, _ in PRESCRIBED)


def with_a_logo(run):
    """The logo library holds one picture, as grab-screens.sh gives a fresh box (the road puts it on both
    logo layers); the folder for the places of the texts is there."""
    seeder._library_logo(os.path.join(run.var, "orvanta/defaultuser/data/Logos"), "grab_logo", "Grab Logo", 30)
    os.makedirs(LABELS, exist_ok=True)


class TheRoad(unittest.TestCase):
    maxDiff = None

    def test_every_screen_tapped_through(self):
        run = runsh.started(self, SOURCE, BUILD, "roadrun.", prepare=with_a_logo, ORVANTA_LABEL_DUMP=LABELS)
        kept = os.environ.get("MAINPANEL_SCREENS")
        grabs = os.path.join(kept, "road") if kept else tempfile.mkdtemp(prefix="grabs.", dir=run.folder)
        env = dict(os.environ, QV_ROOT=run.var, ORVANTA_LABEL_DUMP=LABELS)
        road = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts/grabscreens.py"), grabs], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=1200)
        os.killpg(run.proc.pid, signal.SIGINT)
        self.assertEqual(run.proc.wait(180), 0, "\n".join(run.lines[-20:]))
        if kept:
            run.keep_logs("road-")

        syslog = run.log_lines("syslog")
        errors = run.log_lines("errors.log")

        with self.subTest("the road's own checks"):
            self.assertEqual(road.returncode, 0, "the road ended with %d; its last lines:\n%s" %
                             (road.returncode, "\n".join(road.stdout.splitlines()[-30:])))
        with self.subTest("no flood"):
            self.assertEqual(runsh.floods(syslog), [])
        with self.subTest("no error line"):
            found = [l for l in errors if not prescribed(l)]
            found += [l for l in syslog if WORDS.search(l) and not prescribed(l)]
            for name in sorted(os.listdir(run.logs)):
                if name.endswith(".out"):
                    found += ["%s: %s" % (name, l) for l in run.output(name[:-4]).splitlines() if WORDS.search(l)]
            self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
