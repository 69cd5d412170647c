"""scripts/install-deps.sh on a machine whose package system fails at first, as a fresh machine's does
while its mirror is mid-update or its own upgrade holds the lock: the package tools are doubles on PATH
that record their calls. A failed update or install is made again (after a pause, dpkg's half-set-up
packages finished first) and the script ends with 0; one that keeps failing ends with 1 after four tries;
a machine with every package asks apt nothing."""

import os
import stat
import subprocess
import tempfile
import unittest

SOURCE = os.environ["ORVANTA_SOURCE"]
SCRIPT = os.path.join(SOURCE, "scripts/install-deps.sh")

# dpkg-query: every package installed but the ones named in MISSING. apt-get: fails while FAILS (a count
# in a file) is above 0, for the call kind FAILING names. Every call is logged.
DOUBLES = {
    "dpkg-query": r'''#!/bin/sh
pkg=$(eval echo \${$#})
echo "dpkg-query $pkg" >> "$LOG"
case " $MISSING " in *" $pkg "*) echo "unknown ok not-installed"; exit 1 ;; esac
echo "install ok installed"
''',
    "apt-get": r'''#!/bin/sh
echo "apt-get $*" >> "$LOG"
for a in "$@"; do
  if [ "$a" = "$FAILING" ]; then
    n=$(cat "$FAILS")
    if [ "$n" -gt 0 ]; then echo $((n - 1)) > "$FAILS"; echo "E: mirror mid-update" >&2; exit 100; fi
  fi
done
exit 0
''',
    "dpkg": '#!/bin/sh\necho "dpkg $*" >> "$LOG"\n',
    "sleep": '#!/bin/sh\necho "sleep $*" >> "$LOG"\n',
    "sudo": '#!/bin/sh\nexec "$@"\n',
}


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="installdeps.")
        bin_dir = os.path.join(self.folder, "bin")
        os.makedirs(bin_dir)
        for name, text in DOUBLES.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, stat.S_IRWXU)
        self.log = os.path.join(self.folder, "log")
        self.fails = os.path.join(self.folder, "fails")
        self.env = dict(os.environ, PATH=bin_dir + ":/usr/bin:/bin", LOG=self.log, FAILS=self.fails)

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.folder])

    def run_script(self, missing, failing="", fails=0):
        with open(self.fails, "w") as f:
            f.write("%d\n" % fails)
        open(self.log, "w").close()
        env = dict(self.env, MISSING=missing, FAILING=failing)
        done = subprocess.run(["bash", SCRIPT], env=env, capture_output=True, text=True, timeout=60)
        with open(self.log) as f:
            calls = [line.split() for line in f if not line.startswith("dpkg-query")]
        return done, calls

    @staticmethod
    def kinds(calls):
        """the apt-get calls' kinds (update, install), the pauses and dpkg's finishing, in order"""
        out = []
        for c in calls:
            if c[0] == "apt-get":
                out.append(next(a for a in c[1:] if a in ("update", "install")))
            else:
                out.append(c[0])
        return out

    def test_failures_at_first_are_tried_again(self):
        cases = [
            # (what fails, how often, the calls made, status)
            ("update", 1, ["update", "sleep", "dpkg", "update", "install"], 0),
            ("install", 3, ["update", "install"] + ["sleep", "dpkg", "update", "install"] * 3, 0),
            ("install", 4, ["update", "install"] + ["sleep", "dpkg", "update", "install"] * 3, 1),
        ]
        for failing, fails, calls, status in cases:
            with self.subTest(failing=failing, fails=fails):
                done, made = self.run_script("fio strace", failing, fails)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(self.kinds(made), calls)
                install = next(c for c in made if c[0] == "apt-get" and "install" in c)
                self.assertEqual(install[-2:], ["fio", "strace"])
                # every call waits for the package system's lock and tries each download again
                for c in made:
                    if c[0] == "apt-get":
                        self.assertIn("DPkg::Lock::Timeout=600", c)
                        self.assertIn("Acquire::Retries=5", c)
                if status:
                    self.assertIn("apt failed 4 times", done.stderr)

    def test_nothing_missing_asks_apt_nothing(self):
        done, made = self.run_script("")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(made, [])


if __name__ == "__main__":
    unittest.main()
