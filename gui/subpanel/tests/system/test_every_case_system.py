"""The block's single run, as root: every case's steps one after the other against one run of the programs
./run.sh starts (the real streaming service with nginx recording the stream among them) and one USB stick
of the run's own, in the order below; it ends with 2030-02-28 10:20:30 set on the date/time page, the
main panel's place answering the restart question with SetTimeBeforeReboot, which powers the box off.
The cases' own steps show most of it; the checks that span the cases come after the power-off: the
recording's MXF clip read by ffprobe and mediainfo, the stream key in no log of the run, every setup
change in its stored file (xmllint) and in the operation log, every bad input refused with its message,
the host's clock and host folders untouched, nothing left in the run's /tmp (a /tmp of its own, so that
the folders other tests of the machine keep in theirs meanwhile are not taken for the run's).

A case module named below that is missing fails the run, naming it."""

import importlib
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import stickroot
import systemrun as s

# (what, module, function): the steps in the run's order; a function may go by one of several names.
# Optional steps are those of a module that may not have them (the streaming tab's settings import from
# the stick).
ORDER = (
    ("recording", "test_recording_system", "steps"),
    ("streaming", "test_streaming_system", "steps"),
    ("streaming settings import", "test_streaming_system", ("import_steps", "settings_import_steps")),
    ("import", "test_import_system", "steps"),
    ("explorer", "test_explorer_system", "steps"),
    ("export", "test_export_system", "steps"),
    ("service-log export", "test_servicelog_system", "steps"),
    ("format", "test_export_system", "format_steps"),
    ("media player", "test_mediaplayer_system", "steps"),
    ("setup project", "test_setup_system", "steps"),
    ("video setup", "test_video_setup_system", "steps"),
    ("audio setup", "test_audio_setup_system", "steps"),
    ("language, network and date/time", "test_datetime_system", "steps"),
)
OPTIONAL = {"streaming settings import"}
# The steps that use the stick.
ON_STICK = {"streaming settings import", "import", "export", "service-log export", "format"}
HOSTCHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools", "doubles",
                         "hostcheck", "hostcheck.py")
# Message ids as they travel: HDCP On refused (0049), a three-part IP address refused (3032); the name
# fields' limit balloon (4001, "/" and "." in a clip's name).
ID_0049 = 120
ID_3032 = 180
LIMIT_CHARACTERS = 4001


def setUpModule():
    if os.geteuid() != 0:
        raise unittest.SkipTest("requires root: the stick cases' loop devices and mount namespace")
    stickroot.enter()


def planned():
    """The steps to run, as (what, module, function), and the ones missing, as "what (module.function)"."""
    found, missing = [], []
    for what, name, function in ORDER:
        try:
            module = importlib.import_module(name)
        except ModuleNotFoundError as e:
            if e.name != name:
                raise
            module = None
        names = (function,) if isinstance(function, str) else function
        fn = next((getattr(module, n) for n in names if module and hasattr(module, n)), None)
        if fn:
            found.append((what, module, fn))
        elif what not in OPTIONAL:
            missing.append("%s (%s.%s)" % (what, name, names[0]))
    return found, missing


class EveryCaseInOneRun(unittest.TestCase):
    def setUp(self):
        self.plan, missing = planned()
        if missing:
            self.fail("case modules of the block's run are missing: " + ", ".join(missing))
        import test_datetime_system as dt

        self.wall, self.mono = time.time(), time.monotonic()
        self.folder = tempfile.mkdtemp(prefix="everycase.")
        self.addCleanup(shutil.rmtree, self.folder, True)
        if shutil.disk_usage(self.folder).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for the recordings")
        # The run's own /tmp: the check of what it leaves there looks at no other test's folders.
        self.addCleanup(stickroot.private_tmp(os.path.join(self.folder, "tmp")))
        self.hoststate = os.path.join(self.folder, "host-before.json")
        # The account's home is watched; not the home CTest gives every test (HOME), which the tests
        # running beside this one fill (GStreamer's registry, Mesa's cache) while the run's programs keep
        # theirs under the run's own root.
        subprocess.run([sys.executable, HOSTCHECK, "snapshot", self.hoststate, "--home",
                        pwd.getpwuid(os.getuid()).pw_dir], check=True, timeout=120)
        # The run's zone lies away from UTC (the date/time case's seconds show the local time was meant).
        self.addCleanup(dt.set_zone, dt.set_zone(dt.ZONE))
        # The stick before the run, so that the run is stopped before the stick goes.
        os.makedirs(os.path.join(self.folder, "stick"))
        self.stick = stickroot.Stick(os.path.join(self.folder, "stick"), {})
        self.addCleanup(self.stick.close)
        self.run = s.SystemRun(streaming=True)
        self.addCleanup(self.run.stop)
        self.run.ucs.env.update(self.stick.env())
        for module in dict.fromkeys(m for _, m, _ in self.plan):
            prepare = getattr(module, "prepare", None)
            if prepare:
                prepare(self.run)
        self.run.start()

    def test_every_case_in_one_run_ending_in_the_power_off(self):
        run = self.run
        for what, _, fn in self.plan:
            began = time.monotonic()
            print("every case: %s" % what, file=sys.stderr, flush=True)
            run.main.mark()
            fn(self, run, self.stick)
            print("every case: %s done in %.1f s" % (what, time.monotonic() - began), file=sys.stderr, flush=True)
            self.assertFalse(s.keyboard_shown(), "%s left the soft keyboard shown" % what)
            if what in ON_STICK:
                self.assertEqual(stickroot.mounts_below(os.path.join(run.root, "media")), [],
                                 "%s left the stick mounted" % what)
        self.check_across()

    def check_across(self):
        import test_audio_setup_system as audio
        import test_recording_system as rec
        import test_streaming_system as streaming

        run, main = self.run, self.run.main
        # The recording's clip, after everything the later cases did to the library.
        clip = os.path.join(run.root, "orvanta/defaultuser/data/MXF", rec.NAME, rec.NAME + ".mxf")
        self.assertEqual(rec.ffprobe(clip), "mpeg2video,1920,1080")
        info = subprocess.run(["mediainfo", "--Inform=General;%Format%", clip], capture_output=True, text=True,
                              timeout=s.GUARD).stdout.strip()
        self.assertEqual(info, "MXF")
        # The stream key in no log of the run: the root's var/, the back-end's output, the journals.
        logs = [os.path.join(run.root, "var")] + [os.path.join(run.ucs.tmp.name, f)
                                                 for f in os.listdir(run.ucs.tmp.name)
                                                 if f.endswith((".log", ".jsonl"))]
        found = subprocess.run(["grep", "-rl", streaming.KEY] + logs, capture_output=True, text=True,
                               timeout=s.GUARD)
        self.assertEqual(found.stdout, "", "logs holding the stream key")
        # Every setup change in its stored file after the power-off, and in the operation log.
        setup = os.path.join(run.root, "orvanta/defaultuser/resources/Projects/CurrentProject/ProjectResource",
                             "SystemSetupB.xml")
        subprocess.run(["xmllint", "--noout", setup], check=True, timeout=s.GUARD)

        def stored(expression):
            return s.xpath(setup, expression)

        self.assertEqual(stored("count(//*[local-name()='wstrName'][text()='CAM-A'])"), "1")
        hdmi = "//*[local-name()='mstSystemOutput']//*[*[local-name()='outputType']='2']"
        self.assertEqual(stored("string(%s/*[local-name()='audioSourceType'])" % hdmi), "1")
        self.assertEqual([stored("string(//*[local-name()='%s'])" % n)
                          for n in ("mFreeRunHour", "mFreeRunMinute", "mFreeRunSecond")], ["10", "20", "30"])
        self.assertEqual(stored("string(//*[local-name()='mInputLanguage'])"), "4")
        self.assertEqual(stored("string(//*[local-name()='memHdcp'])"), "0")
        audio.AudioSteps(self, run).check_stored()
        operations = run.operations()
        for line in ("[Recording] 200: Change Display Mode to DURATION", "[Streaming] 200: Start Live Streaming",
                     "Input the Name CAM-A", "Select the Audio Source MIX", "Set Free Run Time 10:20:30",
                     "Input Fader Name", "Select Input Language Fran", "Change IP Mode to Manual"):
            self.assertTrue(any(line in l for l in operations), "no operation line %r" % line)
        # Every bad input refused with its message.
        posted = main.posted()
        self.assertIn(ID_0049, posted, "HDCP On without a capable card")
        self.assertIn(ID_3032, posted, "a three-part IP address")
        self.assertIn(LIMIT_CHARACTERS, explorer_limits(run), "'/' and '.' in a clip's name")
        # The stick's file system whole after every case that mounted it, and nothing left mounted.
        if self.stick:
            self.assertEqual(stickroot.mounts_below(os.path.join(run.root, "media")), [])
            self.assertEqual(self.stick.fsck(), 0, "e2fsck on the stick")
        # The host's clock and folders untouched.
        drift = (time.time() - self.wall) - (time.monotonic() - self.mono)
        self.assertLess(abs(drift), 5, "the host's clock moved")
        check = subprocess.run([sys.executable, HOSTCHECK, "compare", self.hoststate], capture_output=True,
                               text=True, timeout=120)
        self.assertEqual(check.returncode, 0, check.stdout)


def explorer_limits(run):
    """The limit balloons the soft keyboard showed, by their codes."""
    if not os.path.exists(run.keyboard_journal):
        return []
    with open(run.keyboard_journal, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f if line.strip()]
    return [line["args"][2] for line in lines if line["op"] == "showLimitInfo"]


if __name__ == "__main__":
    unittest.main()
