"""The audio manager seen from a panel: a Python panel on the frame peer registers with the back-end's
factory and reads the audio settings; every reply is decoded with msgpack, and the board (the
device-controller fakes, whose journal the host prints) shows what the first reads pushed."""

import time
import unittest

from test_host import CAT, method
import test_next_video

import ptcpeer

SERVICE = "IAudioManager"
CALLBACK = "IAudioManagerCallBack"
SETUP_ORDER = ["getAudioSetupFaderNameCallBack", "getAudioSetupFaderOutCallBack", "getAudioSetupInputTypeCallBack",
               "getAudioSetupInputDelayCallBack", "getAudioSetupMicLineCallBack", "getAudioSetupOscCallBack"]
SETUP_ITEMS = [6, 28, 12, 6, 6, 2]


class AudioManagerPanel(test_next_video.NextVideoPanels):
    # The next-video host's own case is not repeated here.
    test_register_take_finish_and_a_later_panel = None
    test_an_unregistered_client_gets_nothing = None

    def read(self, panel, name, payload):
        panel.call(CAT[SERVICE]["id"], method(SERVICE, name), payload)

    def test_two_setup_reads_give_six_replies_each_and_one_push(self):
        sub = self.panel(2)
        cid = sub.register(SERVICE)
        self.assertEqual(cid, 1)
        self.board_journal()
        for _ in range(2):
            self.read(sub, "getAudioSetupData", ptcpeer.pack("int32", cid))
            for name, count in zip(SETUP_ORDER, SETUP_ITEMS):
                f = sub.next()
                sub.assert_frame(f, 7, CAT[CALLBACK]["methods"][name]["id"])
                self.assertEqual(len(f.items()), count, name)
        board = self.board_journal()
        # Fader 5 (index 4) carries the embedded audio: its input types are never sent.
        self.assertEqual(sum(1 for l in board if l.startswith("audio.setInputLType ")), 5)
        self.assertFalse([l for l in board if l.startswith(("audio.setInputLType 4 ", "audio.setInputRType 4 "))])
        self.assertEqual(sum(1 for l in board if l.startswith("audio.setOSCOut ")), 1, "pushed once")

    def test_first_access_read_pushes_channels_zero_to_three_then_channel_five(self):
        sub = self.panel(2)
        cid = sub.register(SERVICE)
        # Whatever the start and the registration send must have reached the board first: a slow
        # machine journals them late, among the read's pushes. The board is quiet for a second (the
        # host's journal keeps every line: quiet means it has not grown).
        end = time.monotonic() + 30
        quiet_since = time.monotonic()
        size = len(self.board_journal())
        while time.monotonic() < end and time.monotonic() - quiet_since < 1.0:
            time.sleep(0.1)
            now = len(self.board_journal())
            if now != size:
                size, quiet_since = now, time.monotonic()
        self.read(sub, "getAccessData", ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 2))
        f = sub.next()
        sub.assert_frame(f, 7, CAT[CALLBACK]["methods"]["getAccessDataCallBack"]["id"])
        values = [v for _, _, v in f.items()]
        # Sixteen values, five reserved zeros, trim and pan.
        self.assertEqual(len(values), 23)
        self.assertEqual(values[0], 2)
        self.assertEqual(values[16:21], [0.0] * 5)
        # The pushes reach the board after the reply: collect until the last has come (bounded), then
        # take the run from the first push to the last.
        last = "audio.setInputTrimValue 5 15"
        board = self.board_journal()
        end = time.monotonic() + 30
        while last not in board and time.monotonic() < end:
            time.sleep(0.05)
            board = self.board_journal()
        self.assertIn(last, board)
        first = next(i for i, b in enumerate(board) if b.startswith("audio.setEQOnOff 0 "))
        pushes = board[first:board.index(last) + 1]
        self.assertEqual(len(pushes), 4 * 21 + 2)
        self.assertEqual(pushes[-2:], ["audio.setPanValue 5 15", last])

    def test_an_unregistered_read_gets_no_frame(self):
        sub = self.panel(2)
        cid = sub.register(SERVICE)
        self.board_journal()
        self.read(sub, "getAudioSetupData", ptcpeer.pack("int32", cid + 5))
        sub.barrier()
        self.assertTrue(sub.frames.empty())
        self.assertEqual(self.board_journal(), [])


if __name__ == "__main__":
    unittest.main()
