#!/usr/bin/python3
"""Board commands on the driver double: listing, slot selection, initialisation, settings, register
access, DMA in 16 MiB pieces (checked against the double's transfers and with cmp), and the decoded
PCI configuration space against lspci reading the same bytes."""
import glob
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
TWO = ["--board", "0:zqm", "--board", "1:k510"]


class Boards(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def script(self, lines, host_options=()):
        path = self.folder.file("script.txt", "".join(l + "\n" for l in lines))
        return cr.run([HOST] + list(host_options) + ["--", "-f", path], self.folder)

    def test_list_levels(self):
        out, status = self.script(["list", "list -v 1", "list -v 2"], TWO)
        self.assertEqual(0, status, out)
        level0 = out.split("ZAZ142[0]>  list\n", 1)[1].split("ZAZ142[0]>  list -v 1\n", 1)[0]
        self.assertEqual("-v [1|2] for more verbose\nSlot:0 ZQM-52\nSlot:1 KRB-510\n"
                         "Slot:1 KRB-510 open codec\n", level0.split("Video info")[0])
        level1 = out.split("ZAZ142[0]>  list -v 1\n", 1)[1].split("ZAZ142[0]>  list -v 2\n", 1)[0]
        rows = re.findall(r"^Slot:(\d) Device:(1f3a750[01]) index:(\d+) Resource:(\S+)$", level1, re.M)
        self.assertGreater(len(rows), 10)
        level2 = out.split("ZAZ142[0]>  list -v 2\n", 1)[1]
        self.assertEqual(len(rows), len(re.findall(r"^Slot:\d Device:1f3a750[01]\((ZQM-52|KRB-510)\) index:", level2, re.M)))
        self.assertIn("Resource:ZQM52_VSYNC\n       type:02(Event)\n       port:00( )\n       direction:00( None )\n"
                      "       data:02( Event )\n       opt1:00 opt2:00\n       capability:00000001( VSync )\n", level2)
        self.assertIn("       capability:00008000( FrameMemory )\n", level2)
        self.assertIn("       direction:03( Input Output )\n", level2)

    def test_select_slot_init_and_settings(self):
        out, status = cr.run([HOST] + TWO + ["--", "select_slot", "7"], self.folder)
        self.assertEqual(255, status, "-1 as exit status")
        self.assertIn("Slot number too large: 7\nCannot find device on slot 7\n", out)
        out, status = self.script(["select_slot 1", "init auto"], TWO)
        self.assertEqual(1, status, out)
        self.assertIn("Slot:1 KRB-510 successfully selected\n", out)
        self.assertIn("auto format unknown\n", out)
        out, status = cr.run([HOST] + TWO + ["--", "-s"], self.folder, "select_slot\nselect_slot 7\nselect_slot\nquit\n")
        self.assertEqual(2, out.count("select_slot [slot number] : Current slot=0\n"), out)
        out, status = cr.run([HOST] + TWO + ["--", "init", "1920x1080@60i"], self.folder)
        self.assertEqual(0, status, out)
        self.assertIn("cmd_init initialize format 2\n", out)
        self.assertRegex(out, r"Slot:0 ZQM-52 initialize 0x0\n(.*\n)?Slot:1 KRB-510 initialize 0x0\n")
        out, status = cr.run([HOST, "--", "settings", "-iPort", "10", "-oBuf", "3"], self.folder)
        self.assertEqual(0, status)
        self.assertIn("settings now\niPort = 10\noPort = 00\noBuf  = 3\n", out)

    def test_register_write_reads_back(self):
        out, status = self.script(["pci_reg_write -d zqm 40 0x12345678", "pci_reg_read -d zqm 40",
                                   "pci_reg_dump -d zqm 40 8"])
        self.assertEqual(0, status, out)
        self.assertIn("read  - [00000040]: 12345678\n", out)
        self.assertIn("[00000040]: 12345678\n", out)
        self.assertIn("00000040: 78563412 00000000", out)

    def test_dma_goes_in_16_mib_pieces_each_at_its_own_address(self):
        data = os.urandom(0x1000001)
        with open(os.path.join(self.folder.path, "in.bin"), "wb") as f:
            f.write(data)
        journal = os.path.join(self.folder.path, "j.json")
        out, status = self.script(["pci_dma_write -d zqm in.bin 100000 0",
                                   "pci_dma_read -d zqm out.bin 100000 1000001"],
                                  ["--journal", journal, "--reg", "0:0xB4=125"])
        self.assertEqual(0, status, out)
        self.assertEqual([[0, 0x100000, 0x1000000], [0, 0x1100000, 1024]], cr.journal(journal)["dma_writes"])
        self.assertEqual(2, out.count("[00100000]: 01000001/01000001\n"))
        self.assertIn("(    2000nsec) \n", out, "two pieces of 125 units of 8 ns")
        same = subprocess.run(["cmp", os.path.join(self.folder.path, "in.bin"),
                               os.path.join(self.folder.path, "out.bin")])
        self.assertEqual(0, same.returncode)

    def test_dma_write_of_a_missing_file_answers_3(self):
        out, status = cr.run([HOST, "--", "pci_dma_write", "-d", "zqm", "none.bin", "0", "0"], self.folder)
        self.assertEqual(3, status)
        self.assertIn("Can't open none.bin\n", out)


def lspci_view(config):
    """Vendor, device, class and the capability offsets as lspci reads the same bytes."""
    dump = "00:00.0 Device\n" + "".join(
        "%02x: %s\n" % (i, " ".join("%02x" % b for b in config[i:i + 16])) for i in range(0, len(config), 16))
    with open("lspci.dump", "w") as f:
        f.write(dump)
    out = subprocess.run(["lspci", "-F", "lspci.dump", "-n", "-vv"], capture_output=True, text=True).stdout
    head = re.search(r"^00:00\.0 ([0-9a-f]{2})([0-9a-f]{2}): ([0-9a-f]{4}):([0-9a-f]{4})", out, re.M)
    caps = [int(m, 16) for m in re.findall(r"Capabilities: \[([0-9a-f]+)\]", out)]
    return head.groups(), caps


class PciConfiguration(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        os.chdir(self.folder.path)

    def tearDown(self):
        os.chdir("/")
        self.folder.close()

    def decode(self, config):
        path = os.path.join(self.folder.path, "cfg.bin")
        with open(path, "wb") as f:
            f.write(bytes(config))
        out, status = cr.run([HOST, "--pci-config", "0:" + path, "--", "pci_cfg_read", "-d", "zqm"], self.folder)
        self.assertEqual(0, status, out)
        return out

    def test_this_machines_devices_agree_with_lspci(self):
        devices = sorted(glob.glob("/sys/bus/pci/devices/*/config"))
        checked = 0
        for path in devices:
            try:
                with open(path, "rb") as f:
                    config = f.read(256)
            except OSError:
                continue
            if len(config) < 256:
                continue  # only the first 64 bytes are readable without root
            with self.subTest(device=path):
                (base, sub, vendor, device), caps = lspci_view(config)
                out = self.decode(config)
                self.assertIn("VendorID                         : (00h) = %s\n" % vendor, out)
                self.assertIn("DeviceID                         : (02h) = %s\n" % device, out)
                self.assertIn("SubClass                         : (0ah) = %s\n" % sub, out)
                self.assertIn("BaseClass                        : (0bh) = %s\n" % base, out)
                ours = [int(m, 16) for m in re.findall(r"^capability header ID\s+: \(([0-9a-f]+)h\)", out, re.M)]
                # Our walk decodes power management, MSI and PCI Express and stops at the first other kind.
                expected = []
                for at in caps:
                    if config[at] not in (0x01, 0x05, 0x10):
                        break
                    expected.append(at)
                self.assertEqual(expected, ours)
                if len(expected) < len(caps):
                    self.assertIn("----- Don't look at PCI capability date -----\n", out)
                if caps:
                    self.assertIn("----- no more PCI capability date -----\n", out)
                checked += 1
        if checked == 0:
            self.skipTest("no PCI device whose whole configuration space is readable here")

    def test_known_structures_and_a_pointer_below_0x40(self):
        config = bytearray(256)
        config[0:4] = bytes([0x3a, 0x1f, 0x00, 0x75])
        config[0x06] = 0x10
        config[0x0a], config[0x0b] = 0x00, 0x04
        config[0x34] = 0x40
        config[0x40:0x44] = bytes([0x01, 0x50, 0x03, 0x00])
        config[0x50:0x54] = bytes([0x05, 0x70, 0x80, 0x00])
        config[0x70:0x74] = bytes([0x10, 0x00, 0x02, 0x00])
        (base, sub, vendor, device), caps = lspci_view(config)
        self.assertEqual([0x40, 0x50, 0x70], caps)
        out = self.decode(config)
        self.assertIn("                                           <Video device>\n", out)
        self.assertIn("                                           <Multimedia device>\n", out)
        self.assertIn("----- PCI Power Management Capability Structure -----\n", out)
        self.assertIn("Option 64bit\n", out)
        self.assertIn("<PCI Express Endpoint>\n", out)
        self.assertTrue(out.rstrip("\n").endswith("----- no more PCI capability date -----"), out[-300:])
        config[0x34] = 0x20
        self.assertIn("----- Can't look at PCI capability date -----\n", self.decode(config))
        config[0x34] = 0x40
        config[0x41] = 0x40  # a chain that points back at itself ends
        self.assertEqual(1, self.decode(config).count("PCI Power Management Capability Structure -----\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
