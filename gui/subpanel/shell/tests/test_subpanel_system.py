"""VX2SubPanel against the real back-end (the shared fixture: UnitControlService on the emulated card
under the platform-daemon double, the worker double at the worker identities): the audio data sets the
back-end sends open the readiness gate, and the back-end's power-off closes the sub panel, which
reports its close and exits 0."""

import os
import subprocess
import threading
import unittest

import ptcpeer
from ucsfixture import RealBackEnd

from test_subpanel_wire import GUARD, IFACES, PROGRAM, wait_until, window_geometry


class OnTheRealBackEnd(unittest.TestCase):
    def test_gate_opens_and_power_off_ends_the_sub_panel(self):
        with RealBackEnd() as ucs:
            ucs.start()
            ucs.wait_ready()
            env = dict(ucs.env, SUBPANEL_HOST_LOG="1", LC_ALL="C", LANG="C", DBUS_SESSION_BUS_ADDRESS="disabled:",
                       QT_XCB_GL_INTEGRATION="none")
            panel = subprocess.Popen([PROGRAM, "-down"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     env=env)
            lines = []
            cond = threading.Condition()

            def read():
                for line in panel.stdout:
                    with cond:
                        lines.append(line.rstrip("\n"))
                        cond.notify_all()

            threading.Thread(target=read, daemon=True).start()

            def wait_line(fragment):
                with cond:
                    if not cond.wait_for(lambda: any(fragment in l for l in lines), GUARD):
                        raise AssertionError("no line %r; seen %s" % (fragment, lines[-30:]))

            try:
                wait_until(lambda: window_geometry(), "mapped window")
                wait_line("sub panel data complete")
                # The power button's road: the back-end is asked to power off and tells every client.
                ucs.ucs.drain()
                sender = ptcpeer.Sender(ucs.identity(0))
                sender.send(ptcpeer.make_frame(1, IFACES["IPowerManager"]["id"],
                                               IFACES["IPowerManager"]["methods"]["powerOff"]["id"],
                                               ptcpeer.NO_ARGUMENTS))
                sender.close()
                wait_line(" sub signalPowerOff")
                wait_line(" sub closeClient")
                self.assertEqual(panel.wait(GUARD), 0)
            finally:
                if panel.poll() is None:
                    panel.kill()
                    panel.wait()
                panel.stdout.close()


if __name__ == "__main__":
    unittest.main()
