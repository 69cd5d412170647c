"""The removable-device interface (87, 88, 89) byte for byte: a Python panel talks to the factory's device
service on port 1000 of a moved identity block. The devices are image files behind by-id links of a
fixture tree (J4SYS_LIVE_ROOT), the mount tool's requests reach the sysdaemons double, which journals
them and runs nothing; replies and notices are read back with msgpack and struct."""

import json
import os
import shlex
import signal
import struct
import subprocess
import time
import unittest

import msgpack

import ptcpeer
from test_host import CAT, GUARD, HostCase, Lines, method

SYSDAEMONS = os.environ["SYSDAEMONS"]
SVC = "IRemoteDeviceController"
CB = "IRemoteDeviceControllerCallBack"
NT = "IRemoteDeviceControllerNotify"


def i32(v):
    return b"\xd2" + struct.pack(">i", v)


def text(s):
    return ptcpeer.pack("wstring", s)


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


def run(*argv):
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class DeviceWire(HostCase):
    def setUp(self):
        super().setUp()
        self.live = os.path.join(self.tmp.name, "live")
        self.byid = os.path.join(self.live, "dev", "disk", "by-id")
        os.makedirs(self.byid)
        os.makedirs(os.path.join(self.live, "proc"))
        with open(os.path.join(self.live, "proc", "mounts"), "w") as f:
            f.write("/dev/root / ext4 rw 0 0\n")
        self.env.update(J4SYS_LIVE_ROOT=self.live, BLKID_FILE=os.path.join(self.tmp.name, "blkid.tab"))
        self.sysd_journal = os.path.join(self.tmp.name, "sysdaemons.jsonl")

    def device(self, dev, link, kind="fat"):
        image = os.path.join(self.live, "dev", dev)
        if kind == "fat":
            run("mkfs.fat", "-C", image, "2048")
        else:
            run("truncate", "-s", "8M", image)
            run("mkntfs", "-F", "-Q", "-q", image)
        os.symlink("../../" + dev, os.path.join(self.byid, link))
        return os.path.join(self.byid, link)

    def start(self):
        """The host as the child of the sysdaemons double, which the library's commands reach."""
        p = subprocess.Popen([SYSDAEMONS, "--command-port", "0", "--shutdown-port", "0", "--journal",
                              self.sysd_journal, "--", os.environ["UCS_TEST_HOST"], "--worker-wait-ms",
                              str(self.wait_ms)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                             env=self.env)
        self.procs.append(p)
        self.host = Lines(p)
        self.host.wait_for("^ready$")
        self.sub = self.panel(2)
        self.cid = self.sub.register(SVC)
        self.sub.register_notify(SVC, self.cid)
        self.sub.barrier()

    def sys_journal(self):
        with open(self.sysd_journal) as f:
            return [json.loads(line) for line in f if line.strip()]

    def commands(self, program):
        """The argument words of every command the double received for the program."""
        words = [shlex.split(e["command"]) for e in self.sys_journal() if "command" in e and "mode" in e]
        return [w for w in words if w and w[0] == program]

    def tearDown(self):
        # The double leaves its child running when it is stopped.
        try:
            if os.path.exists(self.sysd_journal):
                for e in self.sys_journal():
                    if e.get("event") == "child-started":
                        ptcpeer.signal_if_started_with_root(e["pid"], self.tmp.name, signal.SIGKILL)
        finally:
            super().tearDown()

    def call(self, name, payload):
        self.sub.call(CAT[SVC]["id"], method(SVC, name), payload)

    def reply(self, name, adapter=7, interface=CB):
        f = self.sub.next()
        self.sub.assert_frame(f, adapter, method(interface, name))
        return f

    def test_two_devices_travel_as_num_2_and_ten_items_in_key_order(self):
        b = self.device("sdc", "usb-Beta_Stick-0:0")
        a = self.device("sdb", "usb-Alpha_Stick-0:0")
        self.start()
        self.call("getDeviceList", i32(self.cid))
        f = self.reply("getDeviceListCallBack")
        items = f.items()
        self.assertEqual([k for k, _, _ in items[:3]], [0xD2, 0xD2, 0xD2])
        client, num, size, block = [v for _, _, v in items[:4]]
        self.assertEqual((client, num, size), (self.cid, 2, len(block)))
        got = values(block)
        self.assertEqual(len(got), 10)
        self.assertEqual(got[0:5], [a.encode() + b"\0", b"Alpha_Stick-0:0\0", b"\0", b"vfat\0", 1])
        self.assertEqual(got[5:10], [b.encode() + b"\0", b"Beta_Stick-0:0\0", b"\0", b"vfat\0", 1])
        # mountable is a full 5-byte int32 at the end of each record
        self.assertEqual(block[-5:], i32(1))
        # The format list: the same devices as FAT targets.
        self.call("getFormatDeviceList", i32(self.cid))
        f = self.reply("getFormatDeviceListCallBack")
        got = values([v for _, _, v in f.items()][3])
        self.assertEqual([got[3], got[8]], [b"vfat\0", b"vfat\0"])

    def test_no_device_is_num_0_and_an_empty_block(self):
        self.start()
        self.call("getDeviceList", i32(self.cid))
        f = self.reply("getDeviceListCallBack")
        self.assertEqual(f.payload[:17], i32(self.cid) + i32(0) + i32(0) + b"\xa0")

    def test_writable_travels_as_01_or_00_and_00_asks_for_a_read_only_mount(self):
        part = self.device("sdd1", "usb-Gamma_Stick-0:0-part1", kind="ntfs")
        self.start()
        self.call("getDeviceList", i32(self.cid))
        self.reply("getDeviceListCallBack")
        for flag in (b"\x00", b"\x01"):
            self.call("mountUFD", i32(self.cid) + text(part) + flag + b"\x00")
            f = self.reply("mountDeviceCallback")
            self.assertEqual(values(f.payload), [self.cid, part.encode() + b"\0", b"/media\0", 0])
            self.call("getCurrentMountPath", i32(self.cid))
            f = self.reply("getCurrentMountPathCallback")
            self.assertEqual(values(f.payload), [self.cid, b"/media\0"])
            # Nothing is mounted here (the double runs nothing): the unmount fails with 15 and the
            # current path is gone all the same.
            self.call("unmount", i32(self.cid) + b"\x04" + text("/media"))
            f = self.reply("umountDeviceCallback")
            self.assertEqual(values(f.payload), [self.cid, 4, b"/media\0", 15])
        mounts = self.commands("/bin/mount")
        self.assertEqual(len(mounts), 2, mounts)
        self.assertIn("ro", mounts[0])
        self.assertNotIn("ro", mounts[1])
        # The listed device, mounted under the system root, never at the host's /media.
        self.assertEqual(mounts[0][-2:], [part, os.path.join(self.tmp.name, "media")])

    def test_an_unmount_of_another_path_is_15_and_runs_nothing(self):
        self.start()
        for path in ("/", "/etc", "/media/../etc", "/media/sub"):
            self.call("unmount", i32(self.cid) + b"\x00" + text(path))
            f = self.reply("umountDeviceCallback")
            self.assertEqual(values(f.payload)[3], 15)
        self.assertEqual(self.commands("/bin/fusermount") + self.commands("/bin/umount"), [])

    def test_a_format_of_an_unlisted_device_ends_with_13_and_an_empty_name(self):
        self.start()
        self.call("deviceFormat", i32(self.cid) + text("/dev/disk/by-id/usb-None") + b"\x00")
        f = self.reply("deviceFormatNotify", adapter=9, interface=NT)
        self.assertEqual(f.payload[:22], b"\xa1\x00" + b"\x0d" + b"\xca" + struct.pack(">f", 1.0) + b"\xcb" +
                         b"\x00" * 8 + b"\xca" + b"\x00" * 4)
        # cancelOption without a job: 0
        self.call("cancelOption", i32(self.cid))
        f = self.reply("cancelOptionCallBack")
        self.assertEqual(values(f.payload), [self.cid, 0])

    def test_path_space_is_statvfs_free_less_the_reserve(self):
        self.start()

        def expected():
            st = os.statvfs(self.tmp.name)
            return st.f_bfree * st.f_frsize // 1000 - 200000

        # The disk is shared with whatever else runs on the machine, which writes and deletes: the
        # service's reading lies between one taken before the call and one after its answer, give or
        # take 64 blocks.
        slack = 64 * os.statvfs(self.tmp.name).f_frsize / 1000
        before = expected()
        self.call("getDiskRemainSize", i32(self.cid) + text(self.tmp.name))
        f = self.reply("getDiskRemainSizeCallback")
        after = expected()
        client, remain = values(f.payload)
        self.assertEqual(f.items()[1][0], 0xCB)  # a double
        self.assertEqual(client, self.cid)
        self.assertLessEqual(min(before, after) - slack, remain, (before, remain, after))
        self.assertLessEqual(remain, max(before, after) + slack, (before, remain, after))

    def test_ids_0_and_14_are_ignored(self):
        self.start()
        self.sub.call(CAT[SVC]["id"], 0, i32(self.cid))
        self.sub.call(CAT[SVC]["id"], 14, i32(self.cid))
        self.call("getCurrentMountPath", i32(self.cid))
        f = self.reply("getCurrentMountPathCallback")
        self.assertEqual(values(f.payload), [self.cid, b"\0"])
        self.sub.barrier()
        self.assertTrue(self.sub.frames.empty())


if __name__ == "__main__":
    unittest.main()
