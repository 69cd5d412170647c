"""scripts/left-running.py, the check test.sh makes after a stage's tests: a process that carries the
stage's mark (in a namespace of its own too, its parent gone) or works in the build folder is named and
killed, with status 1; one that ends within the grace, or one of another mark and folder, is not."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ["ORVANTA_SOURCE"]
SCRIPT = os.path.join(SOURCE, "scripts/left-running.py")


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class LeftRunning(unittest.TestCase):
    def setUp(self):
        self.mark = "check.%d.%d" % (os.getpid(), time.monotonic_ns())
        self.folder = tempfile.mkdtemp(prefix="leftrunning.")
        self.build = os.path.join(self.folder, "build")
        os.makedirs(os.path.join(self.build, "deep"))
        self.started = []

    def tearDown(self):
        for proc in self.started:
            proc.kill()
            proc.wait()
        subprocess.run(["rm", "-rf", self.folder])

    def start(self, command, mark=None, cwd=None):
        """command in a session of its own, as the programs of a run are; its pid (a double fork where
        the command is orphaned, so that its parent is gone)."""
        env = dict(os.environ)
        env.pop("ORVANTA_RUN_MARK", None)
        if mark:
            env["ORVANTA_RUN_MARK"] = mark
        proc = subprocess.Popen(command, env=env, cwd=cwd or self.folder, start_new_session=True,
                                stdout=subprocess.PIPE, text=True)
        self.started.append(proc)
        return proc

    def check(self):
        return subprocess.run([sys.executable, SCRIPT, "--grace", "4", self.mark, self.build], capture_output=True,
                              text=True, timeout=60)

    def test_what_is_named_and_ended(self):
        orphan = ["sh", "-c", "setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $!"]
        cases = [
            ("marked, its parent gone", orphan, "own", None, True),
            ("marked, in a mount namespace of its own", ["unshare", "-m", "sleep", "600"], "own", None, True),
            ("in the build folder, unmarked", ["sleep", "600"], None, "deep", True),
            ("marked, ending within the grace", ["sleep", "2"], "own", None, False),
            ("another stage's mark and folder", ["sleep", "600"], "other", None, False),
        ]
        for what, command, mark, cwd, named in cases:
            with self.subTest(what):
                proc = self.start(command, mark={"own": self.mark, "other": self.mark + ".other"}.get(mark),
                                  cwd=os.path.join(self.build, cwd) if cwd else None)
                pid = proc.pid
                if command is orphan:
                    pid = int(proc.stdout.readline())
                    proc.wait()
                    self.started.remove(proc)
                time.sleep(0.3)  # the command in place (unshare has made its namespace)
                got = self.check()
                if named:
                    self.assertEqual(got.returncode, 1, got.stdout + got.stderr)
                    self.assertIn("pid %d " % pid, got.stdout)
                    end = time.monotonic() + 10
                    while alive(pid) and time.monotonic() < end:
                        time.sleep(0.05)
                    self.assertFalse(alive(pid), "pid %d not killed" % pid)
                else:
                    self.assertEqual((got.returncode, got.stdout), (0, ""), got.stderr)
                    if mark == "other":
                        self.assertTrue(alive(pid))
                for p in list(self.started):
                    p.kill()
                    p.wait()
                    self.started.remove(p)


if __name__ == "__main__":
    unittest.main()
