"""Every command of the READMEs, run exactly as written: each line of every ```sh block of README.md,
docs/*.md and the folder READMEs (the blocks as a CommonMark parser reads them, test_readme_markdown), in
their order, from the folder of a copy of the checkout (its files as git lists them, this build as its
build/), in namespaces of the test's own (runsh.py: install-deps.sh and cmake answer at once). Inline code
spans are names and forms (`ctest --test-dir build -R <name>`), not commands to type.

A line that starts the system (it runs ./run.sh, other than for its help) is started on a terminal and
must reach "press Ctrl-C to stop"; the lines after it run while it runs (a screen grab), until the next
line that starts the system or the end, where Ctrl-C stops it and it must end with 0. Every other line
must end with 0. Afterwards the copy holds no new file that git would list: what the commands make lies
in ignored folders (build/, var/)."""

import os
import shutil
import subprocess
import tempfile
import unittest

import runsh
from test_readme_markdown import code_blocks, readmes

SOURCE = os.environ["ORVANTA_SOURCE"]
BUILD = os.environ["ORVANTA_BUILD"]
GUARD = 300.0
STOP_GUARD = 180.0


def commands(text):
    """The lines of the text's ```sh blocks, in order (empty lines and comments left out)."""
    found = []
    for info, content, _, _, _ in code_blocks(text):
        if info.split()[:1] != ["sh"]:
            continue
        for line in content.splitlines():
            line = line.strip()
            if line and not line.startswith("#"):
                found.append(line)
    return found


def starts_the_system(line):
    return "./run.sh" in line and "--help" not in line


def copy_checkout(source, target):
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True, timeout=GUARD).stdout.decode().split("\0")
    for rel in filter(None, listed):
        src = os.path.join(source, rel)
        if not os.path.lexists(src):  # removed in the working tree, not yet in the index
            continue
        dst = os.path.join(target, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst, follow_symlinks=False)


class RunAsWritten(unittest.TestCase):
    def setUp(self):
        runsh.enter()
        self.folder = tempfile.mkdtemp(prefix="readme.")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.checkout = os.path.join(self.folder, "checkout")
        copy_checkout(SOURCE, self.checkout)
        # The copy as git sees it (its own .gitignore files), to tell what the commands leave behind.
        git = ["git", "-C", self.checkout, "-c", "core.hooksPath=/dev/null"]
        subprocess.run(git + ["init", "-q"], check=True, timeout=GUARD)
        subprocess.run(git + ["add", "-A"], check=True, timeout=GUARD)
        self.git = git
        os.makedirs(os.path.join(self.folder, "run"))
        self.system = runsh.RunSh(self.checkout, BUILD, os.path.join(self.folder, "run"))
        self.addCleanup(self.system.stop)
        self.running = None

    def stop_running(self):
        if not self.running:
            return
        line, self.running = self.running, None
        self.system.interrupt()
        try:
            status = self.system.wait_end(STOP_GUARD)
        except subprocess.TimeoutExpired:
            self.fail("%r did not end within %d s of Ctrl-C; it said:\n%s" %
                      (line, STOP_GUARD, "\n".join(self.system.lines[-30:])))
        self.system.wait_count(1 << 30, guard=GUARD)  # all it wrote read
        self.assertEqual(status, 0, "%r after Ctrl-C; it said:\n%s" % (line, "\n".join(self.system.lines[-30:])))

    def start_system(self, where, line):
        self.stop_running()
        self.system.launch(terminal=True, line=line)
        self.running = line
        try:
            self.system.wait_line(r"press Ctrl-C to stop", guard=GUARD)
        except AssertionError as e:
            self.running = None
            self.fail("%s: %r did not start the system: %s" % (where, line, e))

    def run_line(self, where, line):
        r = subprocess.run(["bash", "-c", line], cwd=self.checkout, env=self.system.environment(),
                           stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=GUARD)
        self.assertEqual(r.returncode, 0, "%s: %r ended with %d:\n%s%s" % (where, line, r.returncode, r.stdout[-3000:],
                                                                         r.stderr[-3000:]))

    def test_every_command_of_the_readmes(self):
        ran = []
        for readme in readmes(self.checkout):
            with open(os.path.join(self.checkout, readme)) as f:
                lines = commands(f.read())
            for line in lines:
                if starts_the_system(line):
                    self.start_system(readme, line)
                else:
                    self.run_line(readme, line)
                ran.append((readme, line))
        self.stop_running()
        self.assertTrue(any(starts_the_system(line) for _, line in ran), "no README line starts the system")
        # Every file of the copy is staged ("A "): what the commands made, changed or removed is not. The
        # harness's own stand-ins (install-deps.sh) are mounted over the copy's files for as long as it runs.
        status = subprocess.run(self.git + ["status", "--porcelain", "--untracked-files=all"], capture_output=True,
                                text=True, check=True, timeout=GUARD).stdout.splitlines()
        mounted = {os.path.relpath(m, self.checkout) for m in self.system.mounts}
        left = [line for line in status if not line.startswith("A  ") and line[3:] not in mounted]
        self.assertEqual(left, [], "files the READMEs' commands left in the checkout, outside its ignored folders")


if __name__ == "__main__":
    unittest.main()
