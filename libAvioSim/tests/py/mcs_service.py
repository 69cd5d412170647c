#!/usr/bin/python3
"""A scripted stand-in for the outside control service of the pass-through mode.

Listens on 127.0.0.1 (a free port, printed as "PORT <n>"), takes one connection, and for each
64-byte command prints "MSG <hex>" and plays the next action of its command line:
  none   send nothing
  answer send a whole 41-byte answer in one write
  head   send the first 20 bytes of an answer
  tail   send the remaining 21 bytes
  close  close the connection and end
The answer carries a header, checksum and end byte the board would never send, so the receiver's
rewrite shows; its body is E0 01 02 ... 1D.
"""
import socket
import sys

BODY = bytes([0xE0] + list(range(1, 30)))
ANSWER = bytes([0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11, 0x22, 0x33]) + BODY + bytes([0x99, 0x77])
assert len(ANSWER) == 41


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def main(actions):
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    print("PORT %d" % srv.getsockname()[1], flush=True)
    srv.settimeout(60)
    conn, _ = srv.accept()
    conn.settimeout(60)
    for action in actions:
        msg = read_exact(conn, 64)
        if msg is None:
            break
        print("MSG %s" % msg.hex(), flush=True)
        if action == "answer":
            conn.sendall(ANSWER)
        elif action == "head":
            conn.sendall(ANSWER[:20])
        elif action == "tail":
            conn.sendall(ANSWER[20:])
        elif action == "close":
            conn.close()
            print("CLOSED", flush=True)
            return 0
    conn.close()
    print("CLOSED", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
