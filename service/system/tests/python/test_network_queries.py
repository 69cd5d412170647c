"""The network page's slow reads on the wire: a setup panel's getNetworkSNMP (the agent's lock file says
it runs, but no agent answers) and
getNetworkIPV4 (no eth0, so its kernel flag files are missing) are in flight on the back-end's factory
while a second panel registers at the next-video service, takes and hears the take's end; the slow
reads answer at their bound with the stored settings. As root the host runs in a private network
namespace (only the loopback interface); otherwise eth0's live files are taken from an empty folder."""

import ctypes
import os
import shutil
import subprocess
import time
import unittest

import msgpack

import ptcpeer
import test_next_video
from test_host import CAT, method

SETUP = "ISystemSetupManager"
SETUP_CB = "ISystemSetupManagerCallBack"
NEXT = "INextVideoController"
NEXT_CB = "INextVideoControllerCallBack"
NEXT_NOTIFY = "INextVideoControllerNotify"
READ_BOUND = 10.0  # the service's bound for reading the live network state, in seconds
SLACK = 2.0
CLONE_NEWNET = 0x40000000

_private_network = False


def setUpModule():
    """As root: this process and everything it starts get a network namespace of their own."""
    global _private_network
    if os.geteuid() != 0:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNET) != 0:
        return
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    _private_network = True


def values(payload, count):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    out = []
    for v in unpacker:
        out.append(v)
        if len(out) == count:
            break
    return out


def text(raw):
    return raw.decode("utf-8").rstrip("\x00")


class SlowNetworkReads(test_next_video.NextVideoPanels):
    # The next-video host's own cases are not repeated here.
    test_register_take_finish_and_a_later_panel = None
    test_an_unregistered_client_gets_nothing = None
    test_select_input_and_the_clean_mask_on_the_wire = None

    def setUp(self):
        test_next_video.HostCase.setUp(self)
        for name in ("DefaultData_ZJ", "DefaultData_CN"):
            shutil.copytree(os.path.join(os.environ["ORVANTA_FACTORY_STAGE"], name),
                            os.path.join(self.tmp.name, "usr", "share", "orvanta", "root", name))
        if not _private_network:
            # eth0's kernel files (its IPv6 flags, the route table) are missing; the host name is kept.
            live = os.path.join(self.tmp.name, "live")
            os.makedirs(os.path.join(live, "proc", "sys", "kernel"))
            with open(os.path.join(live, "proc", "sys", "kernel", "hostname"), "w") as f:
                f.write("appliance\n")
            self.env["J4SYS_LIVE_ROOT"] = live
        # The agent counts as running (its lock file is there), so the read asks it; nothing answers.
        lock = os.path.join(self.tmp.name, "var", "lock", "subsys")
        os.makedirs(lock, exist_ok=True)
        open(os.path.join(lock, "snmpd"), "w").close()
        self.start_host(wait_ms=100).wait_for("^(ready|failed)$")
        self.assertIn("ready", self.host.seen)

    def test_a_take_is_served_while_two_network_reads_wait(self):
        setup_panel = self.panel(2)
        cid = setup_panel.register(SETUP)
        query = ptcpeer.pack("int32", cid) + ptcpeer.pack("int", 1)  # from the system
        sent = time.monotonic()
        setup_panel.call(CAT[SETUP]["id"], method(SETUP, "getNetworkSNMP"), query)
        setup_panel.call(CAT[SETUP]["id"], method(SETUP, "getNetworkIPV4"), query)

        # The main panel registers, takes and hears the end of the take, each within a second.
        main = self.panel(1)
        t = time.monotonic()
        main_id = main.register(NEXT)
        self.assertLess(time.monotonic() - t, 1.0)
        main.register_notify(NEXT, main_id)
        self.settled_journal()
        t = time.monotonic()
        main.call(CAT[NEXT]["id"], method(NEXT, "take"), ptcpeer.pack("int32", main_id))
        main.assert_frame(main.next(), 7, CAT[NEXT_CB]["methods"]["takeMixCallBack"]["id"])
        self.assertLess(time.monotonic() - t, 1.0)
        t = time.monotonic()
        self.command("takefinish", "^finished$")
        f = main.next()
        main.assert_frame(f, 9, CAT[NEXT_NOTIFY]["methods"]["takeStopNotify"]["id"])
        self.assertLess(time.monotonic() - t, 1.0)
        # All of it while both reads were still waiting.
        self.assertTrue(setup_panel.frames.empty())
        self.assertLess(time.monotonic() - sent, READ_BOUND)

        # Each read answers at its bound, never later: the stored settings, IPv4 with the failure result.
        replies = {}
        for _ in range(2):
            f = setup_panel.next()
            replies[f.method] = (f, time.monotonic() - sent)
        snmp = replies[CAT[SETUP_CB]["methods"]["getNetworkSNMPCallBack"]["id"]]
        ipv4 = replies[CAT[SETUP_CB]["methods"]["getNetworkIPV4CallBack"]["id"]]
        for f, at in (snmp, ipv4):
            setup_panel.assert_frame(f, 7, f.method)
            self.assertGreaterEqual(at, READ_BOUND - 0.5)
            self.assertLess(at, READ_BOUND + SLACK)
        v = values(ipv4[0].payload, 12)
        self.assertEqual(v[0], cid)
        self.assertEqual(v[11], 2)
        v = values(snmp[0].payload, 9)
        self.assertEqual(v[0], cid)


if __name__ == "__main__":
    unittest.main()
