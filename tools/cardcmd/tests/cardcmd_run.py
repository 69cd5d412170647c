"""Running the console for the tests: a private folder (the system root and the working folder), the
console on a pseudo-terminal without echo for the interactive prompt, and plain runs for the other
modes. Every read waits for what it expects, with a guard, never for a fixed time."""
import json
import os
import pty
import select
import shutil
import subprocess
import tempfile
import termios
import time

GUARD = 30.0


class Folder:
    def __init__(self, parent=None):
        self.path = tempfile.mkdtemp(prefix="cardcmd.", dir=parent)
        self.env = dict(os.environ)
        self.env.update({"QV_ROOT": self.path, "QV_PREFIX": "/usr", "QV_DATA": "/orvanta",
                         "J4SYS_NO_FALLBACK": "1"})

    def file(self, name, text):
        p = os.path.join(self.path, name)
        tmp = p + ".new"
        with open(tmp, "w") as f:
            f.write(text)
        os.rename(tmp, p)
        return p

    def semaphores(self):
        """The files of the console's named semaphores under this root: the names take the root with
        every '/' as '_' (its last 200 characters) after a dot."""
        suffix = self.path.replace("/", "_")[-200:]
        return [os.path.join("/dev/shm", "sem.%s.%s" % (name, suffix)) for name in ("take_sem", "watch_sem")]

    def close(self):
        # The console leaves its semaphores in place for the next run; a test root takes its own away.
        for path in self.semaphores():
            try:
                os.unlink(path)
            except FileNotFoundError:
                pass
        shutil.rmtree(self.path, ignore_errors=True)


class Prompt:
    """The console on a pseudo-terminal (echo off), so that it reads a terminal as an operator's."""

    def __init__(self, argv, folder):
        master, slave = pty.openpty()
        attrs = termios.tcgetattr(slave)
        attrs[3] &= ~termios.ECHO
        attrs[1] &= ~termios.OPOST  # line ends as the program writes them
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=folder.path,
                                     env=folder.env, close_fds=True)
        os.close(slave)
        self.master = master
        self.out = b""
        self.seen = 0

    def send(self, line):
        os.write(self.master, line.encode() + b"\n")

    def eof(self):
        os.write(self.master, b"\x04")

    def hold(self, held):
        """The operator's XOFF (held) or XON: the terminal stops taking the program's output, so the
        program's next write waits until XON."""
        os.write(self.master, b"\x13" if held else b"\x11")

    def expect(self, text):
        """Waits until text appears after what earlier expects consumed; returns the output up to it."""
        want = text.encode()
        end = time.monotonic() + GUARD
        while True:
            at = self.out.find(want, self.seen)
            if at >= 0:
                piece = self.out[self.seen:at + len(want)].decode(errors="replace")
                self.seen = at + len(want)
                return piece
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError("did not see %r; output after the last match:\n%s"
                                     % (text, self.out[self.seen:].decode(errors="replace")))
            ready, _, _ = select.select([self.master], [], [], min(left, 1.0))
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk and self.proc.poll() is not None:
                    raise AssertionError("console ended (%s) before %r:\n%s"
                                         % (self.proc.returncode, text,
                                            self.out[self.seen:].decode(errors="replace")))
                self.out += chunk

    def rest(self):
        """Everything up to the end of the program, and its exit status."""
        end = time.monotonic() + GUARD
        while time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], 1.0)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    break
                self.out += chunk
            elif self.proc.poll() is not None:
                break
        status = self.proc.wait(timeout=GUARD)
        os.close(self.master)
        piece = self.out[self.seen:].decode(errors="replace")
        self.seen = len(self.out)
        return piece, status


def run(argv, folder, stdin_text=None):
    done = subprocess.run(argv, cwd=folder.path, env=folder.env, input=stdin_text, capture_output=True,
                          text=True, timeout=GUARD * 4)
    return done.stdout, done.returncode


def journal(path):
    with open(path) as f:
        return json.load(f)
