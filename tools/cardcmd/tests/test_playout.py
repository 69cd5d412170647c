#!/usr/bin/python3
"""Playout on the driver double: once the media-player output's transmit ring is full (16 frames), it
frees one slot every fourth frame, so the console's sends are answered 0x83000004 (ring full) now and
then, however slowly a busy machine lets the console send. A refused frame is
sent again at the next sync and none is lost: the double's transfer list holds exactly the 20 frames,
and the ring's slots hold the last 16 of them in order (each frame of the file carries its number)."""
import json
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardcmd_run as cr  # noqa: E402

HOST = sys.argv.pop(1)
FRAME = 1920 * 1080 * 2
RING = 0xC400000  # the media-player output's 16 slots of 4 MiB in board memory
SLOT = 4 * 1024 * 1024


class Playout(unittest.TestCase):
    def setUp(self):
        self.folder = cr.Folder()

    def tearDown(self):
        self.folder.close()

    def path(self, name):
        return os.path.join(self.folder.path, name)

    def test_a_frame_refused_for_a_full_ring_is_sent_again_and_none_is_lost(self):
        with open(self.path("frames.bin"), "wb") as f:
            for i in range(20):
                f.write(bytes([i + 1]) * FRAME)
        dumps = []
        for k in range(16):
            dumps += ["--dump-memory", "0:%d:16:%s" % (RING + k * SLOT, self.path("slot%d.bin" % k))]
        p = cr.Prompt([HOST, "--board", "0:zqm", "--sync", "0:8", "--consume", "2:4:16",
                       "--journal", self.path("journal.json")] + dumps + ["--"], self.folder)
        p.expect("]> ")
        p.send("bbout_init frames.bin -hps -size 0x1000000 -num 20 -log 8")
        p.expect("]> ")
        p.send("bbout_start")
        out = p.expect("Target=20 Tx(04)=20 Err=00000000")
        p.send("bbout_stop")
        p.expect("]> ")
        p.send("quit")
        p.rest()
        attempts = re.findall(r"TxBb4 +(\d+)/ +20 \((\d+)\) Err=([0-9a-f]{8})", out)
        refused = [int(n) for n, _, err in attempts if err == "83000004"]
        taken = [int(n) for n, _, err in attempts if err == "00000000"]
        self.assertTrue(refused, out)
        self.assertEqual(list(range(20)), taken)
        # Each refusal is followed by a send of the same frame.
        for n in refused:
            self.assertIn(n, taken)
        with open(self.path("journal.json")) as f:
            writes = json.load(f)["dma_writes"]
        self.assertEqual(20, len(writes))
        self.assertEqual({FRAME}, {size for _, _, size in writes})
        last = {}
        for number, (board, offset, size) in enumerate(writes):
            self.assertEqual(0, board)
            self.assertEqual(0, (offset - RING) % SLOT)
            last[offset] = number + 1
        for k in range(16):
            offset = RING + k * SLOT
            with open(self.path("slot%d.bin" % k), "rb") as f:
                self.assertEqual(bytes([last[offset]]) * 16, f.read(), k)


if __name__ == "__main__":
    unittest.main(verbosity=2)
