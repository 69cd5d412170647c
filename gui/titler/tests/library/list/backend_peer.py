"""The back-end's identity for the saved-title list's tests: accepts every connection, answers each
frame with the acknowledgement and journals it, decoded by msgpack, one JSON line per request:
{"call": "Interface.method", "values": [...]}. Arguments: port, journal file, ready file."""

import json
import os
import socket
import sys
import threading
import time

import ptcpeer

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
NAMES = {}
for iface, table in CAT.INTERFACES.items():
    for name, m in table["methods"].items():
        NAMES[(table["id"], m["id"])] = "%s.%s" % (iface, name)

port, journal_path, ready_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
journal = open(journal_path, "a", buffering=1)
lock = threading.Lock()


def plain(value):
    if isinstance(value, bytes):
        return value.rstrip(b"\0").decode("utf-8", "replace")
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dict):
        return {str(plain(k)): plain(v) for k, v in value.items()}
    return value


def serve(conn):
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
            if not frame.callback:
                try:
                    values = [plain(v) for _, _, v in frame.items()]
                except ValueError:
                    values = None
                name = NAMES.get((frame.object_id, frame.method), "%d.%d" % (frame.object_id, frame.method))
                with lock:
                    journal.write(json.dumps({"call": name, "values": values}) + "\n")
            try:
                conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
            except OSError:
                pass


def orphaned(parent):
    # A test program that dies leaves no peer behind.
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


threading.Thread(target=orphaned, args=(os.getppid(),), daemon=True).start()
sock = ptcpeer.listen(port)
with open(ready_path, "w") as ready:
    ready.write("ready\n")
while True:
    try:
        conn, _ = sock.accept()
    except OSError:
        break
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
