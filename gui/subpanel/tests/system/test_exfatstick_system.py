"""An exFAT stick end to end as root: the stick (an exFAT partition on loop devices, stickroot) is mounted
and unmounted for real by the platform-daemon double with the built exfatmount, as ./run.sh --stick
does, while every other request stays journalled. A picture on the stick is imported through the Import
page into the still library (its pixels read with ffmpeg); a clip recorded through the recording tab is
exported through the Export page into the stick's folder OUT, and the harness, mounting the stick with
the built daemon itself, finds it byte for byte (cmp) and readable by ffprobe. fsck.exfat -n finds the
volume clean at the end, nothing is mounted below the run's media folder, and the double's journal shows
each mount and unmount of the stick run for real."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import stickroot
import systemrun as s
import test_export_system as ex
import test_import_system as im


def setUpModule():
    stickroot.enter()


def journal(run):
    with open(run.ucs.sysd_journal) as f:
        return [json.loads(line) for line in f if line.strip()]


class ExfatStick(unittest.TestCase):
    def setUp(self):
        if shutil.disk_usage(tempfile.gettempdir()).free <= 400000 * 1000:
            self.skipTest("the temporary folder's file system has no room for a recording")
        self.run, self.stick = s.start_with_stick(self, kind="exfat")

    def test_a_picture_imported_and_a_clip_exported(self):
        run, stick, main = self.run, self.stick, self.run.main
        media = os.path.join(run.root, "media")
        picture = os.path.join(run.ucs.tmp.name, "still.png")
        im.ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1920x1080", "-frames:v", "1", picture)
        stick.put({"still.png": picture})
        with stick.mounted(writable=True) as point:
            os.makedirs(os.path.join(point, ex.FOLDER))
        choices = ex.Choices(main)
        try:
            # The import: the stick chosen, its one picture ticked and imported.
            choices.set(im.ID_0003, im.OK)
            choices.set(im.ID_0006, im.OK)
            page = im.Page(self, run)
            page.enter()
            page.choose_stick()
            s.grab("exfat_import_listed")
            page.tick(0, "still.png")
            notices = page.import_ticked()
            s.grab("exfat_import_done")
            self.assertEqual(im.posted(notices), [(im.ID_0004, "0"), (im.ID_0004, "101"), (im.ID_0006, "")])
            page.unmounted()
            still = os.path.join(im.library(run, "TitleImages"), "still")
            self.assertEqual(im.pixels(os.path.join(still, "Original.png")), im.pixels(picture))
            for listed in ("DataTitle.xml", "DataTitleB.xml"):
                self.assertTrue(im.xmllint_ok(os.path.join(still, listed)), listed)

            # The export: one clip recorded, then exported into OUT.
            choices.set(ex.STOP_CONFIRMATION, ex.YES)
            choices.set(ex.ID_0003, ex.YES)
            choices.set(ex.ID_0012, ex.OK)
            clip = ex.record(run, 2)
            ex.enter_file_manager(run)
            ex.enter_export_page(run)
            ex.choose_stick(self, run)
            ex.enter_folder(self, run, ex.FOLDER)
            ex.check_rows(self, run, [clip])
            posted = ex.export(self, run, "the export")
            s.grab("exfat_export_done")
            ex.assert_progress(self, posted)
            self.assertEqual(stickroot.mounts_below(media), [], "the stick unmounted before 63")
        finally:
            choices.restore()
        with stick.mounted() as point:
            on_stick = os.path.join(point, ex.FOLDER, clip + ".mxf")
            r = subprocess.run(["cmp", ex.mxf(run, clip, clip + ".mxf"), on_stick], capture_output=True, text=True,
                               timeout=s.GUARD)
            self.assertEqual(r.returncode, 0, "the exported clip is its recording: %s" % (r.stdout + r.stderr))
            self.assertEqual(ex.ffprobe(on_stick), (0, "mpeg2video,1920,1080", ""))
        self.assertEqual(stickroot.mounts_below(media), [])
        fsck = subprocess.run(["fsck.exfat", "-n", stick.part], capture_output=True, text=True, timeout=s.GUARD)
        self.assertEqual(fsck.returncode, 0, fsck.stdout + fsck.stderr)
        # The double ran the stick's mounts and unmounts (one of each per access), nothing else.
        ran = [e["command"] for e in journal(run) if e.get("event") == "ran"]
        mounts = [c for c in ran if c.startswith("'/usr/bin/exfatmount' 'exfat' ")]
        unmounts = [c for c in ran if c.startswith("'/bin/fusermount' '-u' ")]
        self.assertGreaterEqual(len(mounts), 3, ran)
        self.assertEqual(len(mounts) + len(unmounts), len(ran), ran)
        self.assertIsNone(run.panel.proc.poll(), "the sub panel is still running")


if __name__ == "__main__":
    unittest.main()
