"""The NEXT video service played in Python for the effect controller's wire test: listens at the
back-end's identity, prints every frame towards interface 68 as one JSON line (method id and the
items decoded by msgpack), and answers a callback registration with the client id 17 through the
registered adapter. Prints READY once it listens; ends when its standard input closes."""

import json
import os
import socket
import sys
import threading

import ptcpeer

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
SERVICE = IFACES["INextVideoController"]
CALLBACK = IFACES["INextVideoControllerCallBack"]
SUB_MODULE = 3
CLIENT_ID = 17
lock = threading.Lock()


def plain(value):
    return value.decode("latin-1") if isinstance(value, bytes) else value


def answer_registration(adapter, port):
    sender = ptcpeer.Sender(port)
    payload = ptcpeer.pack("int32", CLIENT_ID)
    sender.send(ptcpeer.make_frame(SUB_MODULE, adapter, CALLBACK["methods"]["getClientID"]["id"], payload,
                                   callback=True))
    sender.close()


def read(conn):
    data = bytearray()
    while True:
        try:
            chunk = conn.recv(1 << 16)
        except OSError:
            return
        if not chunk:
            return
        data += chunk
        while len(data) >= ptcpeer.FRAME_SIZE:
            frame = ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE]))
            del data[:ptcpeer.FRAME_SIZE]
            if frame.object_id != SERVICE["id"]:
                continue
            items = [plain(v) for _, _, v in frame.items()]
            with lock:
                print(json.dumps({"method": frame.method, "items": items}), flush=True)
            if frame.method == SERVICE["methods"]["registerCallBack"]["id"]:
                threading.Thread(target=answer_registration, args=(items[0], items[1]), daemon=True).start()
        try:
            conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
        except OSError:
            pass


def accept(sock):
    while True:
        try:
            conn, _ = sock.accept()
        except OSError:
            return
        threading.Thread(target=read, args=(conn,), daemon=True).start()


def main():
    sock = ptcpeer.listen(ptcpeer.identity(0))
    threading.Thread(target=accept, args=(sock,), daemon=True).start()
    print("READY", flush=True)
    sys.stdin.read()
    sock.close()


if __name__ == "__main__":
    main()
