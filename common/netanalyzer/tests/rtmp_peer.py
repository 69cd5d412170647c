#!/usr/bin/python3
"""A scripted RTMP server for the destination-check tests, on 127.0.0.1 (a free port, printed as the
first line of standard output). One connection after another is served by the mode given:

  success   handshake, then "_result" with "NetConnection.Connect.Success" for the connect command
  rejected  handshake, then "_result" with "NetConnection.Connect.Rejected"
  error     handshake, then "_error" for the connect command
  close     handshake, read the connect command, close without an answer
  silent    accept and never send a byte (until the client or SIGTERM ends it)
  stall-after-publish   accept a publication (connect, createStream, publish: NetStream.Publish.Start),
            then stop reading: the client's writes block once the small receive buffer is full
  close-after-publish   accept a publication, then close the connection

Each connection is journaled on standard error. It ends on SIGTERM.
"""

import os
import signal
import socket
import struct
import sys
import threading


def amf_string(s):
    b = s.encode()
    return b"\x02" + struct.pack(">H", len(b)) + b


def amf_number(n):
    return b"\x00" + struct.pack(">d", n)


def amf_object(pairs):
    out = b"\x03"
    for k, v in pairs:
        kb = k.encode()
        out += struct.pack(">H", len(kb)) + kb + v
    return out + b"\x00\x00\x09"


def invoke_message(body, csid=3):
    """One command message (type 20) on chunk stream csid, cut into 128-byte chunks."""
    header = bytes([csid]) + b"\x00\x00\x00" + struct.pack(">I", len(body))[1:] + b"\x14" + b"\x00\x00\x00\x00"
    chunks = [body[i:i + 128] for i in range(0, len(body), 128)] or [b""]
    out = header + chunks[0]
    for c in chunks[1:]:
        out += bytes([0xC0 | csid]) + c
    return out


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


def answer(code, name="_result"):
    info = amf_object([("level", amf_string("status" if name == "_result" else "error")),
                       ("code", amf_string(code)), ("description", amf_string("scripted"))])
    props = amf_object([("fmsVer", amf_string("FMS/3,0,1,123")), ("capabilities", amf_number(31))])
    return invoke_message(amf_string(name) + amf_number(1) + props + info)


def read_until(conn, data, marker, extra):
    """Reads until marker and extra bytes after it are in data; returns (data, the bytes after)."""
    while True:
        at = data.find(marker)
        if at >= 0 and len(data) >= at + len(marker) + extra:
            return data, data[at + len(marker):at + len(marker) + extra]
        chunk = conn.recv(4096)
        if not chunk:
            raise ConnectionError("closed")
        data += chunk


def accept_publication(conn):
    """connect _result, then createStream's _result (stream 1), then NetStream.Publish.Start."""
    conn.sendall(answer("NetConnection.Connect.Success"))
    data, txn = read_until(conn, b"", amf_string("createStream"), 9)
    number = struct.unpack(">d", txn[1:9])[0]
    conn.sendall(invoke_message(amf_string("_result") + amf_number(number) + b"\x05" + amf_number(1)))
    read_until(conn, data, amf_string("publish"), 0)
    info = amf_object([("level", amf_string("status")), ("code", amf_string("NetStream.Publish.Start")),
                       ("description", amf_string("scripted"))])
    conn.sendall(invoke_message(amf_string("onStatus") + amf_number(0) + b"\x05" + info, csid=5))
    sys.stderr.write("publishing\n")
    sys.stderr.flush()


def serve(conn, mode):
    with conn:
        if mode == "silent":
            while conn.recv(4096):
                pass
            return
        c0c1 = read_exact(conn, 1537)
        conn.sendall(b"\x03" + bytes(1536) + c0c1[1:])
        read_exact(conn, 1536)
        if mode in ("stall-after-publish", "close-after-publish"):
            accept_publication(conn)
            if mode == "stall-after-publish":
                threading.Event().wait()
            return
        conn.settimeout(2)
        try:
            conn.recv(4096)  # the connect command
        except socket.timeout:
            pass
        conn.settimeout(None)
        if mode == "close":
            return
        if mode == "success":
            conn.sendall(answer("NetConnection.Connect.Success"))
        elif mode == "rejected":
            conn.sendall(answer("NetConnection.Connect.Rejected"))
        elif mode == "error":
            conn.sendall(answer("NetConnection.Connect.Rejected", "_error"))
        # A further command ends the client's reading.
        conn.sendall(invoke_message(amf_string("onBWDone") + amf_number(0) + b"\x05"))
        while conn.recv(4096):
            pass


def main():
    mode = sys.argv[1]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if mode == "stall-after-publish":
        # A small window (inherited by the accepted connection) fills at once once reading stops.
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, peer = listener.accept()
        sys.stderr.write("connection from %s:%d\n" % peer)
        # The serving threads start with SIGTERM blocked, so it reaches the main thread, the one that
        # runs Python's handler (delivered to a thread blocked in recv, it waited for the next accept).
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
        threading.Thread(target=lambda: _guard(serve, conn, mode), daemon=True).start()
        signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM})


def _guard(fn, *args):
    try:
        fn(*args)
    except (OSError, ConnectionError):
        pass


if __name__ == "__main__":
    main()
