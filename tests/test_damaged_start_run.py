"""A damaged stored file costs that file only, and is said: the whole system as ./run.sh starts it, on a root
filled as the system fills it with one stored file damaged (damage.py: the ground, the table of the stored
files the start reads and the twelve damages, the checks of each start).

CI runs the named cases, each a damage whose file's reader has a way of its own through it (the folder map
unreadable and shortened, a B file and the card emulation's setting linked to /dev/zero, a clock file whose
zone names no zone, the panel status cut, the remote-control defaults emptied, the user templates' order a
pipe, the streaming last state bytes and cut short, a template folder's order with values -1, 2147483648 and
empty, a preset template linked to /dev/zero and with values of 2147483648, the titler's record of the last choices a folder, the persistent
network file linked to /dev/zero, the name servers' file a pipe), and a sample of the table drawn by a printed
seed, one system at a time (about two and a half minutes). The environment chooses
more:

- ORVANTA_DAMAGE_SEED=<seed>: the same sample and the same damages again;
- ORVANTA_DAMAGE_CASES=<n>: a sample of n beside the named cases (3 by default);
- ORVANTA_DAMAGE_TABLE=all: the whole table (about 930 starts: some two hours and a half one at a time, or
  ORVANTA_DAMAGE_LANES=<n> starts n systems side by side; 2 or 3 on a shared machine);
- ORVANTA_DAMAGE_KEEP=<folder>: each failed case's logs and stored files kept there."""

import os
import random
import shutil
import subprocess
import sys
import unittest

BUILD = os.environ["ORVANTA_BUILD"]
HERE = os.path.dirname(os.path.abspath(__file__))


class DamagedStartRun(unittest.TestCase):
    def test_one_damaged_file_costs_that_file_only(self):
        if os.geteuid() != 0:
            self.skipTest("requires root: mount and network namespaces")
        seed = os.environ.get("ORVANTA_DAMAGE_SEED") or str(random.SystemRandom().randrange(1 << 30))
        whole = os.environ.get("ORVANTA_DAMAGE_TABLE") == "all"
        # The ground of this run (filled by this build) in the build folder: every case's process reads
        # it, and each has a /tmp of its own.
        ground = os.path.join(BUILD, "tests", "damage-%d" % os.getpid())
        self.addCleanup(shutil.rmtree, ground, True)
        command = [sys.executable, os.path.join(HERE, "damage.py"), "--ground", ground, "--seed", seed,
                   "--cases", os.environ.get("ORVANTA_DAMAGE_CASES", "3"),
                   "--lanes", os.environ.get("ORVANTA_DAMAGE_LANES", "1")] + (["--all"] if whole else [])
        print("damage: ORVANTA_DAMAGE_SEED=%s%s" % (seed, " ORVANTA_DAMAGE_TABLE=all" if whole else ""), flush=True)
        r = subprocess.run(command, cwd=HERE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(r.stdout, flush=True)
        failed = [line for line in r.stdout.splitlines() if line.startswith("FAIL ")]
        self.assertEqual(failed, [])
        self.assertEqual(r.returncode, 0, r.stdout[-3000:])


if __name__ == "__main__":
    unittest.main()
