"""The frame peer's endpoint (serve_frames) as its callers meet it: every whole frame a connection brings
is handed over, however the caller ends after it; a caller that exits right after its last call, with
acknowledgements unread, ends with a reset, and that call is handed over all the same."""

import queue
import socket
import struct
import unittest

import ptcpeer

# Each way of ending is tried this often: the reset races the acknowledgement, which mostly loses.
TRIES = 20


def close(sock):
    sock.close()


def reset(sock):
    # A close with a zero linger sends a reset, as a process ending with unread bytes does.
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    sock.close()


class ServeFrames(unittest.TestCase):
    def setUp(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.frames = queue.Queue()
        ptcpeer.serve_frames(self.listener, self.frames.put)

    def tearDown(self):
        self.listener.close()

    def test_every_frame_is_handed_over_however_the_caller_ends(self):
        cases = [
            ("one frame, then a close", 1, close),
            ("one frame, then a reset", 1, reset),
            ("three frames in one write, then a reset", 3, reset),
        ]
        port = self.listener.getsockname()[1]
        for name, count, end in cases:
            with self.subTest(name):
                for attempt in range(TRIES):
                    caller = socket.create_connection(("127.0.0.1", port))
                    values = [attempt * 10 + i for i in range(count)]
                    caller.sendall(b"".join(ptcpeer.make_frame(1, 7, 1, ptcpeer.pack("int32", v)) for v in values))
                    end(caller)
                    got = []
                    try:
                        for _ in range(count):
                            got.append(self.frames.get(timeout=5))
                    except queue.Empty:
                        pass
                    self.assertEqual([f.items()[0][2] for f in got], values, "attempt %d" % attempt)


if __name__ == "__main__":
    unittest.main()
