#!/usr/bin/python3
"""Every one of the 83 commands with one valid line, run three ways: from the command line, from a
script (-f) and at the prompt on a pseudo-terminal. The result (the exit status of the first two) is
the table's and the same in both; the text a command prints is the same in all three modes. On the
driver double (host program) and on the card emulation (installed console, where the board debug
commands answer 2). Under a sanitizer build the same runs show no crash, leak or race.

usage: test_commands.py double <cardcmd_double_host>
       test_commands.py emulation <CardCmd> <libAvioSim> <syslog shim>"""
import concurrent.futures
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

TARGET = sys.argv.pop(1)
PROGRAM = os.path.abspath(sys.argv.pop(1))
if TARGET == "emulation":
    EMULATION, SYSLOG_SHIM = sys.argv.pop(1), sys.argv.pop(1)

HOST_OPTIONS = ["--board", "0:zqm", "--board", "1:k510", "--board", "2:k511", "--board", "3:k512"]
FRAME_FILE = ("frames.bin", 1920 * 1080 * 2 * 2)
TWO_FRAMES = ("mez.bin", 960 * 540 * 4)
DMA_FILE = ("dma.bin", 256)

# (line, result on the double, result on the emulation, files the line reads, whether its text is
# compared across the modes (lines with times or addresses in their text are not)[, the double's
# options for the line]). A pair of lines is the double's and the emulation's (the emulation has no
# switcher that answers a diagnosis).
TABLE = [
    ("exit", 255, 255, [], True),
    ("quit", 255, 255, [], True),
    ("bye", 255, 255, [], True),
    ("help", 0, 0, [], True),
    ("?", 0, 0, [], True),
    ("sleep 1", 0, 0, [], True),
    ("iocmd -d zqm ver", 0, 2, [], True),
    ("pci_cfg_read -d zqm", 0, 2, [], True),
    ("pci_cfg_dump -d zqm", 0, 2, [], True),
    ("pci_reg_read -d zqm 0", 0, 2, [], True),
    ("pci_reg_write -d zqm 0x100 1", 0, 2, [], True),
    ("pci_reg_dump -d zqm 0 0x40", 0, 2, [], True),
    ("pci_result_dump -d zqm", 0, 2, [], True),
    ("pci_dma_read -d zqm dmaout.bin 0 0x100", 0, 2, [], False),
    ("pci_dma_write -d zqm dma.bin 0 0x100", 0, 2, [DMA_FILE], False),
    ("start_fsync -d zqm", 0, 0, [], True),
    ("bbinout_init -size 0x2000000", 0, 0, [], False),
    ("bbinout_start", 2, 2, [], True),
    ("bbinout_stop", 2, 2, [], True),
    ("rsin_init -size 0x1000000", 0, 0, [], False),
    ("rsin_start", 0, 0, [], True),
    ("rsin_stop", 0, 0, [], True),
    ("bbout_init frames.bin -size 0x1000000", 0, 0, [FRAME_FILE], False),
    ("bbout_start", 0, 0, [], True),
    ("bbout_stop", 2, 2, [], True),
    ("enc_init _enc.bin", 0, 0, [], False),
    ("enc_start", 2, 2, [], True),
    ("enc_stop", 2, 2, [], True),
    ("dec_init a.es b.bin", 2, 2, [], True),
    ("dec_start", 2, 2, [], True),
    ("dec_stop", 2, 2, [], True),
    ("test", 0, 0, [], False),
    ("list", 0, 0, [], False),
    ("select_slot 0", 0, 0, [], True),
    ("set_avcam vid 2 16 32", 0, 0, [], True),
    ("audio_control 1 2 0 5 2 80 48 0 0 119 3", 0, 0, [], True),
    ("video_control 1 2 0 5 1 80 32 0 0 119 3", 0, 0, [], True),
    ("camera_control 1 2 0 5 4 80 64 0 0 119 3", 0, 0, [], True),
    ("file_io 0 read fileio.bin", 0, 0, [], True),
    ("eep_rd -d zqm 0 0 16", 0, 0, [], True),
    ("eep_wr -d zqm 0 0 1 U", 0, 0, [], True),
    ("flash_dump help", 1, 1, [], True),
    ("flash_update help", 1, 1, [], True),
    ("reset -d zqm", 0, 0, [], True),
    ("serial -d zqm 0 123", 0, 0, [], True),
    ("take", 0, 0, [], True),
    ("wait_take", 0, 255, [], True, ["--scan-report", "300:100"]),
    ("rep_avcam", 0, 0, [], True),
    ("version", 0, 0, [], True),
    ("set_tc 0", 0, 0, [], True),
    ("get_tc", 0, 0, [], False),
    ("init help", 1, 1, [], True),
    ("cfg_frame_mem", 0, 0, [], True),
    ("cfg_logo", 0, 0, [], True),
    ("frame_mem -buf 1 -file mez.bin", 0, 0, [TWO_FRAMES], False),
    ("logo -buf 1", 0, 0, [], False),
    ("log help", 1, 1, [], True),
    (("diag 3", "diag"), 0, 1, [], False, ["--utility-report", "1000:ZQM OK"]),
    ("set_utility 1 258", 0, 0, [], True),
    ("get_utility 1 7", 0, 255, [], True, ["--utility-reply", "ZQM OK"]),
    ("flash_normal_update help", 1, 1, [], True),
    ("flash_backup_update help", 1, 1, [], True),
    ("settings", 0, 0, [], True),
    ("maintenance", 0, 255, [], True),
    ("debug_mode help", 1, 1, [], True),
    ("watch help", 1, 1, [], True),
    ("config_video_format help", 0, 0, [], True),
    ("resize_mode -d zqm 0 0x10 1 2", 0, 0, [], True),
    ("xp_input FM2 AUX", 0, 0, [], True),
    ("xp_sel_out SMPL NEXT", 0, 0, [], True),
    ("xp_output PGM KRB510", 0, 0, [], True),
    ("xp_fm 1 3", 0, 0, [], True),
    ("xp_logo 1 3", 0, 0, [], True),
    ("diff_mez mez.bin mez.bin", 0, 0, [TWO_FRAMES], True),
    ("diff_nath help", 1, 1, [], True),
    ("diff_nath50 help", 1, 1, [], True),
    ("level 4", 0, 0, [], True),
    ("bench help", 0, 0, [], True),
    ("audio_out help", 0, 0, [], True),
    ("audio_select 5 11", 0, 0, [], True),
    ("comp_rd -d k511 0 16", 0, 0, [], True),
    ("wav_conv help", 0, 0, [], True),
    ("chk_ref help", 1, 1, [], True),
]

SEMAPHORE_COMMANDS = {"take", "rep_avcam", "wait_take", "watch", "config_video_format"}


def first_word(row):
    return (row[0][0] if isinstance(row[0], tuple) else row[0]).split()[0]


BANNER = re.compile(r"\A==+\n  PCI-Ex Debug Application\n  compiled: [^\n]*\n==+\n")


def normalise(text):
    text = BANNER.sub("", text)
    text = re.sub(r"/[^\s]*/cardcmd\.[^/\s]+", "ROOT", text)  # each run's own folder
    text = re.sub(r"0x[0-9a-fA-F]{6,16}|\b[0-9a-f]{8,16}\b(?=\n|$)", "ADDR", text)
    return text.strip("\n")


class Folder(cr.Folder):
    def __init__(self, files):
        super().__init__()
        for name, size in files:
            with open(os.path.join(self.path, name), "wb") as f:
                f.write(bytes(range(256)) * (size // 256))
        if TARGET == "emulation":
            libs = os.path.join(self.path, "lib64")
            os.mkdir(libs)
            os.symlink(os.path.realpath(EMULATION), os.path.join(libs, "libJ4Avio.so.1"))
            self.env["LD_LIBRARY_PATH"] = libs
            self.env["LD_PRELOAD"] = os.path.realpath(SYSLOG_SHIM)
            self.env["CARDCMD_SYSLOG_FILE"] = os.path.join(libs, "syslog.txt")
            asan = self.env.get("ASAN_OPTIONS", "")
            self.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"


def argv(words, extra=()):
    if TARGET == "double":
        return [PROGRAM] + HOST_OPTIONS + list(extra) + ["--"] + words
    return [PROGRAM] + words


def run(words, folder):
    """Standard output and status; a sanitizer's report on standard error fails the run."""
    done = subprocess.run(words, cwd=folder.path, env=folder.env, capture_output=True, text=True,
                          timeout=cr.GUARD * 4)
    assert "Sanitizer" not in done.stderr and "runtime error" not in done.stderr, done.stderr
    return done.stdout, done.returncode


def single(line, files, extra=()):
    folder = Folder(files)
    try:
        out, status = run(argv(line.split(), extra), folder)
        head = "[INFO]:param=%s\n" % line
        assert head in out, out
        return status, out.split(head, 1)[1], out
    finally:
        folder.close()


def script(line, files, extra=()):
    folder = Folder(files)
    try:
        path = folder.file("one.txt", line + "\n")
        out, status = run(argv(["-f", path], extra), folder)
        echo = ">  %s\n" % line
        assert echo in out, out
        text = out.split(echo, 1)[1]
        return status, text.split("Delete Cmd[", 1)[0], out
    finally:
        folder.close()


def prompt(line, files, extra=()):
    folder = Folder(files)
    try:
        p = cr.Prompt(argv([], extra), folder)
        p.expect("]> ")
        p.send(line)
        if line in ("exit", "quit", "bye"):
            rest, status = p.rest()
            return status, "", rest
        text = p.expect("]> ")
        text = text[:text.rfind("ZAZ142[")]
        p.send("quit")
        rest, status = p.rest()
        assert status == 255, (status, rest)
        return None, text, text + rest
    finally:
        folder.close()


class EveryCommand(unittest.TestCase):
    def test_the_table_names_the_83_commands_in_order(self):
        status, text, out = single("help", [])
        self.assertEqual(0, status, out)
        names = text.splitlines()
        self.assertEqual(83, len(TABLE))
        self.assertEqual(names, [first_word(row) for row in TABLE])

    def test_each_line_gives_the_same_result_in_the_three_modes(self):
        def run(row):
            line, on_double, on_emulation, files, compare = row[:5]
            if isinstance(line, tuple):
                line = line[0] if TARGET == "double" else line[1]
            extra = row[5] if len(row) > 5 else ()
            return row, single(line, files, extra), script(line, files, extra), prompt(line, files, extra)

        # The commands on the named semaphores (take_sem, watch_sem) run one at a time.
        serial = [row for row in TABLE if first_word(row) in SEMAPHORE_COMMANDS]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(run, [row for row in TABLE if row not in serial]))
        results += [run(row) for row in serial]
        for row, (s1, t1, o1), (s2, t2, o2), (s3, t3, o3) in results:
            line, on_double, on_emulation, files, compare = row[:5]
            if isinstance(line, tuple):
                line = line[0] if TARGET == "double" else line[1]
            expected = on_double if TARGET == "double" else on_emulation
            with self.subTest(line=line):
                for out in (o1, o2, o3):
                    self.assertNotIn("Sanitizer", out)
                    self.assertNotIn("runtime error", out)
                    self.assertNotIn("caught exception", out)
                self.assertEqual(expected, s1, o1)
                self.assertEqual(expected, s2, o2)
                if line in ("exit", "quit", "bye"):
                    self.assertEqual(255, s3, o3)
                    continue
                if compare:
                    self.assertEqual(normalise(t1), normalise(t2), o2)
                    self.assertEqual(normalise(t1), normalise(t3), o3)


if __name__ == "__main__":
    unittest.main(verbosity=2)
