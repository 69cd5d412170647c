"""VX2Titler as a process on a private X server (this program's DISPLAY) in a temporary root, with the
sub panel's place played by the frame peer: the endpoint listens while the window waits unmapped,
the sub panel's show-titler callback maps it ("-right", exactly, at x 1280) with the folder dialog over
the dimmed window, the dialog's Cancel unmaps it with its log line, and SIGTERM ends the process with
status 0. The sub panel's keyboard as the suites play it keeps the order of its callbacks."""

import os
import shutil
import unittest

import ptcpeer
from titlerrun import FOLDER, GUARD, SubPanel, Titler, click, enabled, grab, make_root, method, wait_until


class Program(unittest.TestCase):
    def setUp(self):
        self.base = ptcpeer.free_block()
        self.root = make_root()
        self.subpanel = SubPanel(self.base)
        self.titler = None

    def tearDown(self):
        if self.titler:
            self.titler.kill()
        self.subpanel.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def test_waits_unmapped_opens_for_the_sub_panel_and_the_dialogs_cancel_hides_it(self):
        self.titler = Titler(self.base, self.root)
        self.titler.wait_listening()
        info = self.titler.window()
        self.assertEqual(info["Map State"], "IsUnMapped")
        self.assertEqual((info["Width"], info["Height"]), ("1920", "1080"))
        adapter, port = self.subpanel.registration()[:2]
        self.assertEqual(port, self.base + 3)
        # The input context registered with the sub panel's soft keyboard (95) first, from the same port.
        register = method("ISoftKeyBoardController", "registerCallBack")
        self.assertIn(register, [m for m, _ in self.subpanel.keyboard])
        self.assertEqual([v for m, v in self.subpanel.keyboard if m == register][0][1], self.base + 3)

        self.subpanel.show_titler()
        info = self.titler.wait_map("IsViewable")
        self.assertEqual((info["Absolute upper-left X"], info["Absolute upper-left Y"]), ("0", "0"))
        # The folder dialog comes with the window, over the backdrop (black at alpha 166): the canvas
        # background round the view (0x1c) shows dimmed to 10.
        cancel = FOLDER["Cancel"]
        screen = wait_until(lambda: (lambda s: s if enabled(s, cancel) else None)(grab()), "the folder dialog")
        grab("program_shown")
        self.assertEqual(tuple(screen[80, 585]), (10, 10, 10))

        # Its Cancel (the dialog came with the window) hides the window.
        click(*cancel)
        self.titler.wait_map("IsUnMapped")
        wait_until(lambda: any("200: Tap Cancel Button" in l for l in self.titler.operations()),
                   "the Cancel line in the operation log")
        self.assertEqual(self.titler.terminate(), 0)

    def test_right_exactly_places_it_at_x_1280(self):
        for args, x in ((["-right"], "1280"), (["-RIGHT"], "0"), (["right"], "0"), (["-down", "-right"], "1280")):
            with self.subTest(args=args):
                self.subpanel.close()
                self.base = ptcpeer.free_block()
                self.subpanel = SubPanel(self.base)
                self.titler = Titler(self.base, self.root, *args)
                self.titler.wait_listening()
                self.subpanel.registration()
                self.subpanel.show_titler()
                info = self.titler.wait_map("IsViewable")
                self.assertEqual((info["Absolute upper-left X"], info["Absolute upper-left Y"]), (x, "0"))
                self.assertEqual((info["Width"], info["Height"]), ("1920", "1080"))
                self.assertEqual(self.titler.terminate(), 0)
                self.titler = None


class KeyboardPeer(unittest.TestCase):
    """The keyboard's callbacks from the peer in the sub panel's place, at an endpoint that hands over
    what its connections bring the newest connection first, as the titler's connection threads may on a
    busy machine: they still come in the order the keyboard made them (words, the whole name, keypad
    Enter, the close), as from the sub panel's own sender."""

    def test_callbacks_keep_their_order(self):
        base = ptcpeer.free_block()
        endpoint = ptcpeer.listen(base + 3)
        endpoint.settimeout(GUARD)
        subpanel = SubPanel(base)
        try:
            subpanel.keyboard.append((method("ISoftKeyBoardController", "registerCallBack"), [5, base + 3]))
            subpanel.type_and_enter("Reel 1")
            subpanel.close_keyboard()
            subpanel.hang_up()
            connections = []
            while sum(len(frames) for frames in connections) < 4:
                conn, _ = endpoint.accept()
                with conn:
                    connections.append(ptcpeer.read_frames(conn))
            frames = [f for frames in reversed(connections) for f in frames]
            names = ("sendInputString", "sendInputStringOnEnterPressing", "sendKey", "sendSoftKeyboardState")
            self.assertEqual([(f.object_id, f.method) for f in frames],
                             [(5, method("ISoftKeyBoardControllerCallBack", n)) for n in names])
        finally:
            subpanel.close()
            endpoint.close()


if __name__ == "__main__":
    unittest.main()
