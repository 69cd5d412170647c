#!/usr/bin/python3
"""Flash commands on the driver double: Intel HEX loading (objcopy's output and a file with linear
address records written here), whole-board updates with the images read back from the double's flash,
the alternative images of a KRB-511, retries and failures with the driver's maintenance requests, the
usage of a one-word flash_update, and the dump."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
OP_FLASH_UPDATE = -7


def ihex_linear(data):
    """Intel HEX with extended linear address records (type 04), 16 bytes a record."""
    lines = []

    def record(kind, address, payload):
        body = bytes([len(payload), address >> 8, address & 0xFF, kind]) + payload
        lines.append(":" + body.hex().upper() + "%02X" % ((-sum(body)) & 0xFF))

    for at in range(0, len(data), 16):
        if at % 0x10000 == 0:
            record(4, 0, bytes([0, at >> 16]))
        record(0, at & 0xFFFF, data[at:at + 16])
    record(1, 0, b"")
    return "\n".join(lines) + "\n"


class Flash(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()
        self.journal = self.path("journal.json")

    def tearDown(self):
        self.folder.close()

    def path(self, name):
        return os.path.join(self.folder.path, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return data

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def host(self, words, *options):
        return cr.run([HOST, "--journal", self.journal] + list(options) + ["--"] + words, self.folder)

    def maintenance(self):
        return cr.journal(self.journal)["maintenance"]

    def test_objcopy_hex_loads_as_its_bytes_then_zeros(self):
        data = self.write("raw.bin", os.urandom(100000))
        os.system("objcopy -I binary -O ihex %s %s" % (self.path("raw.bin"), self.path("image.hex")))
        out, status = self.host(["flash_update", "zqmfpga", "image.hex"],
                                "--dump-flash", "0:0x2000000:0x20000:%s" % self.path("back.bin"))
        self.assertEqual(0, status, out)
        self.assertIn("Update 00 02000000       image.hex(00020000 bytes)\n", out)
        back = self.read("back.bin")
        self.assertEqual(data + bytes(100352 - 100000), back[:100352])
        self.assertEqual(bytes(0x20000 - 100352), back[100352:], "rounded to 64 KiB with zeros")
        self.assertEqual([1, 0], self.maintenance())

    def test_linear_address_records_continue_after_64_kib(self):
        data = os.urandom(70000)
        with open(self.path("image.hex"), "w") as f:
            f.write(ihex_linear(data))
        out, status = self.host(["flash_update", "k510fpga", "image.hex"], "--board", "0:k510",
                                "--dump-flash", "0:0x200000:70656:%s" % self.path("back.bin"))
        self.assertEqual(0, status, out)
        self.assertEqual(data + bytes(656), self.read("back.bin"))

    def test_normal_update_of_the_switcher(self):
        app = self.write("zqm52_c.clf", b"A" * 256 + os.urandom(5000))
        knl = self.write("zqm52_s_c.clf", b"K" * 256 + os.urandom(3000))
        fpga = self.write("raw.bin", os.urandom(4000))
        os.system("objcopy -I binary -O ihex %s %s" % (self.path("raw.bin"), self.path("zqm52.hexout")))
        with open(self.path("j4_version.h"), "w") as f:
            f.write("#define _MAJOR_VERSION 0x01\n#define _MINOR_VERSION 0x2A\n#define _BUILD_NUMBER 0x33\n")
        dumps = []
        for name, address, length in (("app", 0x3000000, 5000), ("knl", 0x3E00000, 3000), ("fpga", 0x2000000, 4000),
                                      ("headers", 0x3C00000, 512), ("version", 0x3D00000, 4)):
            dumps += ["--dump-flash", "0:%#x:%d:%s" % (address, length, self.path(name + ".out"))]
        out, status = self.host(["flash_normal_update", "-d", "zqm"], *dumps)
        self.assertEqual(0, status, out)
        order = [out.index("zqm52_c.clf(00010000"), out.index("Update 00 03e00000   zqm52_s_c.clf"),
                 out.index("zqm52.hexout(00010000")]
        self.assertEqual(sorted(order), order)
        self.assertIn("\nnormal version :  01.2a.33\n", out)
        self.assertEqual(app[256:], self.read("app.out"))
        self.assertEqual(knl[256:], self.read("knl.out"))
        self.assertEqual(fpga, self.read("fpga.out"))
        self.assertEqual(app[:256] + knl[:256], self.read("headers.out"))
        self.assertEqual(bytes([0x01, 0x2A, 0x33, 0x00]), self.read("version.out"))
        modes = self.maintenance()
        self.assertEqual(1, modes[0])
        self.assertEqual(0, modes[-1])

    def test_krb511_with_register_41c_at_15_writes_images_7_and_31(self):
        self.write("krb51x.hex.mod", ihex_linear(os.urandom(2048)).encode())
        self.write("krb511_pp.hexout", ihex_linear(os.urandom(1024)).encode())
        self.write("j4_version.h", b"_MAJOR_VERSION 2 _MINOR_VERSION 3 _BUILD_NUMBER 4\n")
        out, status = self.host(["flash_normal_update", "-d", "k511"], "--board", "0:zqm", "--board", "1:k511",
                                "--reg", "1:0x41C=15",
                                "--dump-flash", "1:0x1D00000:3:%s" % self.path("version.out"))
        self.assertEqual(0, status, out)
        self.assertIn("PPupdate [0x41c]: 0000000F\n", out)
        self.assertIn("Update 00 01000000  krb51x.hex.mod(00010000 bytes)", out)
        self.assertIn("Update 00 00200000 krb511_pp.hexout(00010000 bytes)", out)
        self.assertNotIn("krb511.hexout", out)
        self.assertEqual(bytes([2, 3, 4]), self.read("version.out"))

    def test_failures_leave_the_driver_in_normal_mode(self):
        self.write("raw.bin", os.urandom(1000))
        os.system("objcopy -I binary -O ihex %s %s" % (self.path("raw.bin"), self.path("zqm52.hexout")))
        cases = [
            ("missing image", ["flash_update", "zqmfpga", "none.hex"], [], 4),
            ("version area write fails", ["flash_update", "15"], ["--fault", "%d:corrupt" % OP_FLASH_UPDATE], 0x09),
            ("image write times out", ["flash_update", "15"], ["--fault", "%d:silence:1" % OP_FLASH_UPDATE], 0x07),
        ]
        for name, words, options, expected in cases:
            with self.subTest(name):
                out, status = self.host(words, *options)
                self.assertEqual(expected, status, out)
                self.assertEqual([1, 0], self.maintenance(), out)

    def test_a_failing_image_is_tried_four_times(self):
        self.write("zqm52_c.clf", os.urandom(300))
        out, status = self.host(["flash_normal_update", "-d", "zqm"], "--fault", "%d:corrupt" % OP_FLASH_UPDATE)
        self.assertEqual(0x09, status, out)
        self.assertEqual(3, out.count("Retry flash_u 16\n"))
        self.assertNotIn("flash_u 17", out)
        self.assertEqual(0, self.maintenance()[-1])

    def test_a_missing_version_header_fails_the_update(self):
        for name in ("zqm52_c.clf", "zqm52_s_c.clf"):
            self.write(name, os.urandom(300))
        self.write("raw.bin", os.urandom(1000))
        os.system("objcopy -I binary -O ihex %s %s" % (self.path("raw.bin"), self.path("zqm52.hexout")))
        out, status = self.host(["flash_normal_update", "-d", "zqm"])
        self.assertIn("Can't open \"j4_version.h\".\n", out)
        self.assertIn("failed.(00000003) \n", out)
        self.assertEqual(3, status)
        self.assertEqual(0, self.maintenance()[-1])

    def test_one_word_must_be_a_number(self):
        out, status = self.host(["flash_update", "zqmfpga"])
        self.assertEqual(1, status)
        self.assertIn("flash_update [address] [file]. (only zqm fpga file)\n", out)
        self.assertEqual([], self.maintenance(), "nothing was started")
        out, status = self.host(["flash_update", "22"])
        self.assertEqual(255, status)
        self.assertIn("Do not exec easy update: Arg:16\n", out)
        out, status = self.host(["flash_update", "zqmfoo", "x.hex"])
        self.assertEqual(3, status)
        self.assertIn("Can't set the address due to unknown name(zqmfoo).\n", out)

    def test_maintenance_command_and_dump(self):
        out, status = self.host(["maintenance", "1"])
        self.assertEqual(0, status)
        self.assertIn("Maintenance mode 1 result 0\n", out)
        self.assertEqual([1], self.maintenance())
        marker = self.write("marker.bin", os.urandom(4096))
        out, status = self.host(["flash_dump", "-d", "k510", "dump.bin"], "--board", "0:k510",
                                "--flash", "0:0x3F00000:%s" % self.path("marker.bin"))
        self.assertEqual(0, status, out)
        self.assertIn("read flash " + "." * 64 + " succeed.", out)
        dump = self.read("dump.bin")
        self.assertEqual(64 * 1024 * 1024, len(dump))
        self.assertEqual(marker, dump[0x3F00000:0x3F00000 + 4096])
        self.assertEqual([1, 0], self.maintenance())


if __name__ == "__main__":
    unittest.main(verbosity=2)
