"""Power cuts of the system as ./run.sh starts it (powercut.py: run.sh itself on this build in namespaces
of the test's own, a panel client of the back-end at the input-method server's identity), in one run of
starts and cuts and in this order:

- recordings cut short come back: a recording whose service is killed in its first second, one killed in
  the middle of a group of pictures, and one killed while it stops; at the following start each is
  salvaged (the operation log names it with the frames it keeps), its "~" marker is gone, the back-end's
  clip list holds it, and ffprobe, mediainfo and st377.py read a clip that declares what it holds, whose
  packets are those the kill left (framemd5);
- a cut during the salvage itself (the append tool cut at one of its writes, then every program) leaves
  the clip to be salvaged whole at the next start;
- no half-written file outlives a start: temporaries planted as a cut leaves them (the atomic writer's
  beside B files and beside the system files the back-end changes, the titler's picture twins, a
  half-built project copy) are not copied by a project save,
  and the next start removes them; two cuts of every program at once in the middle of tight loops of
  saves leave no such file after the following start;
- a fallback is told: a torn SystemSetupB.xml (7,886 NUL bytes) is replaced by the older file at the
  start, the operation log says which file and what was used, and the main panel shows message 0043.

MAINPANEL_SCREENS keeps the main panel's grab of 0043 and the programs' output."""

import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest

import numpy as np

import powercut
from clipcheck import clip_facts, packet_md5s, whole_content_packages
from powercut import FILES, GUARD, PROJECTS, RECORDING, wait_until
from test_mainpanel_system import save_screen, windows

# A group of pictures is 15. The recorder writes a mebibyte at a time: its first write (16 whole content
# packages) lands in the recording's first second, 38 packages lie in the middle of the third group.
FIRST_SECOND, MID_GOP = 2, 38
FOOTER = bytes.fromhex("060E2B34020501010D01020101040400")


class PowerCutRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        powercut.runsh.enter()  # first: the test's folder lies in the run's own /tmp
        cls.folder = tempfile.mkdtemp(prefix="powercut.")
        cls.system = powercut.System(cls.folder)
        cls.clips = []  # (clip file, copy as the kill left it, whether the kill left its marker)

    @classmethod
    def tearDownClass(cls):
        cls.system.run.keep_logs("powercut_")
        cls.system.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def user(self, *parts):
        return os.path.join(self.system.data, "defaultuser", *parts)

    def wait_said(self, pattern, what):
        """The operation log's first line matching pattern, once there is one."""
        rx = re.compile(pattern)
        return wait_until(lambda: next((m for line in self.system.operations() for m in [rx.search(line)] if m), None),
                          what, guard=120)

    # ---- recording --------------------------------------------------------------------------------

    def record(self):
        """A recording started from the panel; (clip name, file) once the service reported its start."""
        system = self.system
        system.call(RECORDING, "rec", ("int32", system.client(RECORDING)))
        named = system.expect(RECORDING, "setFileNameCallBack")
        self.assertTrue(named, "the clip's name")
        _, base, tail = [v for _, _, v in named.items()]
        name = (base.rstrip(b"\0") + tail.rstrip(b"\0")).decode("utf-8")
        started = system.expect(RECORDING, "recStartNotify", callback=False)
        self.assertTrue(started and started.items()[0][2] == 0, "recording %s started" % name)
        clip = self.user("data/MXF", name, name + ".mxf")
        wait_until(lambda: os.path.exists(clip + "~"), "the marker of " + name)
        return name, clip

    def cut_recording(self, clip, packages=None):
        """The recording service killed once `packages` whole content packages are on the disk, or (no
        packages) while it stops the recording: at the footer's first bytes, or at the end of the stop
        when that came first. Keeps the clip as the kill left it."""
        if packages:
            wait_until(lambda: whole_content_packages(clip) >= packages, "%d content packages" % packages)
        else:
            wait_until(lambda: whole_content_packages(clip) >= MID_GOP, "%d content packages" % MID_GOP)
            self.system.call(RECORDING, "recStop", ("int32", self.system.client(RECORDING)))

            def stopping():
                with open(clip, "rb") as f:
                    f.seek(max(0, os.path.getsize(clip) - (1 << 20)))
                    return FOOTER in f.read() or not os.path.exists(clip + "~")

            wait_until(stopping, "the stop under way")
        self.system.cut("VX2RecordingService")
        marked = os.path.exists(clip + "~")
        copy = os.path.join(self.folder, "copy-%d.mxf" % len(self.clips))
        shutil.copyfile(clip, copy)
        self.clips.append((clip, copy, marked))

    def listed(self):
        """The clip names of the back-end's recording list."""
        system = self.system
        cid = system.client(FILES)
        system.call(FILES, "initializeRecodingList", ("int32", cid))
        total = system.expect(FILES, "initializeRecodingListCallBack").items()[-1][2]
        system.call(FILES, "getRecodingList", ("int32", cid), ("int32", 0), ("int32", total))
        reply = system.expect(FILES, "getRecodingListCallBack")
        return set(re.findall(rb"[A-Za-z0-9_]+\.mxf", reply.payload))

    def expect_salvaged(self, clip, copy, marked):
        name = os.path.basename(clip)
        self.assertFalse(os.path.exists(clip + "~"), name)
        if marked:
            line = self.wait_said(r"recording %s was cut short: salvaged, (\d+) frames kept" % re.escape(name),
                                  "the salvage of " + name)
            frames = int(line.group(1))
            # Every whole frame, less at most the pictures whose display place lay beyond the kill.
            whole = whole_content_packages(copy)
            self.assertLessEqual(frames, whole, name)
            self.assertGreaterEqual(frames, whole - 2, name)
        else:  # the stop had finished the file before the kill
            frames = clip_facts(clip)["pictures"]
        facts = clip_facts(clip)
        self.assertEqual(facts["packets"], [frames] * 5, name)  # the picture and four sound streams
        self.assertEqual((facts["pictures"], facts["frame_count"]), (frames, frames), name)
        self.assertAlmostEqual(facts["duration_ms"], frames * 1001 / 30, delta=34, msg=name)
        self.assertTrue(facts["st377_check"], name)
        for index in range(5):
            self.assertEqual(packet_md5s(clip, index), packet_md5s(copy, index)[:frames], (name, index))

    def test_a_recordings_cut_short_are_salvaged_and_listed(self):
        self.system.start()
        for packages in (FIRST_SECOND, MID_GOP, None):
            _, clip = self.record()
            self.cut_recording(clip, packages)
            self.system.start()
            self.expect_salvaged(*self.clips[-1])
        names = self.listed()
        for clip, _, _ in self.clips:
            self.assertIn(os.path.basename(clip).encode(), names)

    def test_b_a_cut_during_the_salvage_leaves_it_salvageable(self):
        _, clip = self.record()
        self.cut_recording(clip, MID_GOP)
        name = os.path.basename(clip)
        # The append tool ends itself at its second write, then a power cut takes every program.
        self.system.start(MXFSPLICE_TEST_CUT_AFTER="1")
        self.wait_said(r"recording %s was cut short and is salvaged at the next start: the append tool was "
                       r"ended by a signal" % re.escape(name), "the salvage of %s interrupted" % name)
        self.assertTrue(os.path.exists(clip + "~"))
        self.system.cut()
        self.system.start()
        self.expect_salvaged(*self.clips[-1])
        self.assertIn(name.encode(), self.listed())

    # ---- no half-written file outlives a start ------------------------------------------------------

    def plant(self):
        """What cuts leave, as they were found: the atomic writer's temporaries beside B files (one
        empty), the titler's picture twins (empty), a half-built project copy."""
        project = self.user("resources/Projects/CurrentProject/ProjectResource")
        with open(os.path.join(project, ".SystemSetupB.xml.Fum2cM"), "wb") as f:
            f.write(b"<?xml version" + b"\0" * 100)
        with open(os.path.join(project, ".RecordingSettingB.xml.ZDJQKa"), "wb") as f:
            f.write(b"<?xml")
        open(os.path.join(project, ".SceneListB.xml.inHIBW"), "wb").close()
        titles = self.user("data/TitleResources/Titles")
        os.makedirs(titles, exist_ok=True)
        for size in (1920, 960):
            open(os.path.join(titles, ".~7_%d.png" % size), "wb").close()
        half = self.user("resources/Projects/.saving.Qx3vB1")
        os.makedirs(os.path.join(half, "ProjectResource"))
        open(os.path.join(half, "ProjectResource/SceneListB.xml"), "wb").close()
        # Beside the system files the back-end changes (the name servers, the network settings).
        etc = os.path.join(self.system.run.root, "etc")
        os.makedirs(os.path.join(etc, "sysconfig"), exist_ok=True)
        for name in (".resolv.conf.Ab12Cd", "sysconfig/.network.x0Y1z2"):
            with open(os.path.join(etc, name), "wb") as f:
                f.write(b"NETWORKING=")
        return powercut.stray_files(self.system.data) + [os.path.join(etc, ".resolv.conf.Ab12Cd"),
                                                          os.path.join(etc, "sysconfig/.network.x0Y1z2")]

    def said_of(self, strays):
        """What the run said of files a start left (once, under load, the titler's two planted picture
        twins outlived a start): the system log's lines that name them and the titler's sweep counts of
        every start, and the end of the titler's output."""
        names = [os.path.basename(p) for p in strays]
        said = lambda text: [line for line in text.splitlines()
                             if any(n in line for n in names) or "Titler 211" in line][-30:]
        titler = self.system.run.output("VX2Titler")
        return "\n".join(["the system log on the files left and the titler's sweeps:"] +
                          said(self.system.run.log()) + ["the titler's output on them:"] + said(titler) +
                          ["the end of the titler's output:", titler[-2000:]])

    def test_c_no_half_written_file_outlives_a_start(self):
        planted = self.plant()
        self.assertEqual(len(planted), 8, planted)
        # A project save copies only what a project is made of.
        self.system.call(PROJECTS, "saveProject", ("int32", self.system.client(PROJECTS)), ("wstring", "Kept"))
        kept = self.user("resources/Projects/Kept")
        # Once the save is over: the back-end reads the saved project again after the copy (and may write
        # in it then).
        self.assertTrue(self.system.expect(PROJECTS, "saveProjectNotify", callback=False, guard=120), "the save's end")
        self.assertTrue(os.path.exists(os.path.join(kept, "ProjectResource/SystemSetupB.xml")), "the saved project")
        self.assertEqual(powercut.stray_files(kept), [])
        self.system.cut()
        self.system.start()
        strays = powercut.stray_files(self.system.data)
        self.assertEqual(strays, [], self.said_of(strays))
        self.assertEqual([p for p in planted if os.path.exists(p)], [])
        # Cuts of every program at once in the middle of saves; each following start leaves none.
        rng = random.Random(176)
        for _ in range(2):
            powercut.cut_after_saves(self.system, rng.randint(20, 400))
            self.system.start()
            self.assertEqual(powercut.stray_files(self.system.data), [])

    # ---- a fallback is told ---------------------------------------------------------------------------

    def test_d_a_torn_setup_file_is_told(self):
        self.system.cut()
        torn = self.user("resources/Projects/CurrentProject/ProjectResource/SystemSetupB.xml")
        with open(torn, "wb") as f:
            f.write(b"\0" * 7886)
        self.system.start()
        self.wait_said(r"/CurrentProject/ProjectResource/SystemSetupB\.xml could not be read: the older "
                       r"SystemSetup\.xml was used in its place; the unreadable file is kept as "
                       r"SystemSetupB\.xml\.failed-", "the fallback told")
        self.wait_said(r"VX2MainPanel\[\d+\]: \[Message\] 200: Show Message 0043", "message 0043 shown")
        main = self.system.run.pid("VX2MainPanel")
        box = wait_until(lambda: [w for ws in windows(main).values() for w in ws
                                  if w.get("Map State") == "IsViewable" and int(w["Width"]) in (463, 720, 727)],
                         "the box of 0043")
        self.assertTrue(box)
        shot = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", "1920x1848", "-i",
                               os.environ["DISPLAY"], "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                              capture_output=True, timeout=GUARD, check=True)
        save_screen(np.frombuffer(shot.stdout, np.uint8).reshape(1848, 1920, 3).astype(np.float64),
                    "powercut_0043.png")


if __name__ == "__main__":
    unittest.main()
