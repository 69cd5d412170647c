"""The cameras start with the main panel: the back-end starts the cameras' initialisation once both
panels listen to its camera service. On the real back-end with the emulated cameras answering (as
./run.sh has them), a panel at the sub panel's identity registers its camera notify as the sub panel
does, then VX2MainPanel starts without argument on the X screen: its input list, once built, registers
the main panel's camera notify, the initialisation runs and ends, and the sub panel's place hears of
its end (a camera driven from the sub panel's Camera tab is the sub panel block's case)."""

import os
import subprocess
import time
import unittest

import ucsfixture
from test_mainpanel_system import CAT, GUARD, Frames, link_renderer_files, main_window, start_panel, wait_until

CAMERA, CAMERA_CB, CAMERA_NOTIFY = "ICameraController", 40, 41


class CamerasStart(unittest.TestCase):
    def test_the_main_panels_input_list_starts_the_cameras(self):
        with ucsfixture.RealBackEnd(workers=(3, 5, 7, 8)) as ucs:
            root = ucs.root
            link_renderer_files(root)
            # The emulated cameras answer, as in ./run.sh.
            config = os.path.join(root, "usr/share/orvanta/ConfigFiles")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "audio_false_data.txt"), "w") as f:
                f.write("true\n")
            xdg = os.path.join(root, "run/xdg")
            os.makedirs(xdg, mode=0o700)
            ucs.start()
            ucs.wait_ready()
            # The sub panel's place listens first, as the sub panel does at its start.
            panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
            frames = Frames(panel)
            cid = panel.register(CAMERA, adapter=CAMERA_CB)
            panel.register_notify(CAMERA, cid, adapter=CAMERA_NOTIFY)
            init = CAT[CAMERA + "Notify"]["methods"]["CamInitStatusNotify"]["id"]
            proc = None
            output = []
            try:
                proc = start_panel(ucs.env, xdg, output)
                wait_until(lambda: (lambda w: w and w["Map State"] == "IsViewable")(main_window(proc.pid)),
                           "the MainWindow mapped", guard=120)
                # The initialisation runs and ends: its last notice says so.
                after = 0
                end = time.monotonic() + 120
                while True:
                    f = frames.wait(CAMERA_NOTIFY, init, guard=max(1.0, end - time.monotonic()), after=after)
                    after = frames.seen.index(f) + 1
                    if f.items()[2][2]:
                        break
                self.assertIsNone(proc.poll(), "the main panel ended: %s" % "".join(output[-20:]))
            finally:
                if proc and proc.poll() is None:
                    proc.terminate()
                    try:
                        proc.wait(GUARD)
                    except subprocess.TimeoutExpired:
                        proc.kill()
                        proc.wait()
                panel.close()


if __name__ == "__main__":
    unittest.main()
