"""The soft keyboard as a test peer: serves interface 95 at the sub panel's identity of the block named by
PTC_TEST_IDENTITY_BASE and journals every request it gets, decoded with msgpack, as one JSON line on
standard output: {"method": <name>, "id": <method id>, "items": [...], "payload": <hex>}. Texts come as
strings without their closing NUL. A line on standard input names a callback to send to the client that
registered last: {"call": <callback method name>, "args": [...item values in wire order...]}. The line
"ready" tells that the peer listens."""

import json
import os
import socket
import sys
import threading

import ptcpeer

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
SERVICE = CAT["ISoftKeyBoardController"]
CALLBACK = CAT["ISoftKeyBoardControllerCallBack"]
BY_ID = {m["id"]: (name, m) for name, m in SERVICE["methods"].items()}

out_lock = threading.Lock()
client = {"adapter": None, "port": None, "sender": None}


def say(obj):
    with out_lock:
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()


def plain(value):
    if isinstance(value, bytes):
        return value.rstrip(b"\0").decode("utf-8", "replace")
    return value


def serve(conn):
    data = bytearray()
    while True:
        try:
            chunk = conn.recv(1 << 16)
        except OSError:  # the panel went away
            return
        if not chunk:
            return
        data += chunk
        while len(data) >= ptcpeer.FRAME_SIZE:
            frame = ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE]))
            del data[:ptcpeer.FRAME_SIZE]
            try:
                conn.sendall(ptcpeer.ACK)
            except OSError:
                return
            name, m = BY_ID.get(frame.method, ("unknown", None))
            if frame.payload == ptcpeer.NO_ARGUMENTS and (not m or not m["items"]) and name != "registerCallBack":
                items = []
            else:
                items = [plain(v) for _, _, v in frame.items()]
            if name == "registerCallBack":
                client["adapter"], client["port"] = items[0], items[1]
            say({"method": name, "id": frame.method, "items": items, "payload": frame.payload.hex()})


def accept(listener):
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


def main():
    listener = ptcpeer.listen(ptcpeer.identity(2))
    threading.Thread(target=accept, args=(listener,), daemon=True).start()
    say("ready")
    for line in sys.stdin:
        request = json.loads(line)
        m = CALLBACK["methods"][request["call"]]
        payload = b"".join(ptcpeer.pack(word, value) for (_, word), value in zip(m["items"], request["args"]))
        if not m["items"]:
            payload = ptcpeer.NO_ARGUMENTS
        if client["sender"] is None:
            client["sender"] = ptcpeer.Sender(client["port"])
        client["sender"].send(ptcpeer.make_frame(ptcpeer.module_of(client["port"]), client["adapter"], m["id"],
                                                 payload, callback=True))
        say({"sent": request["call"]})


if __name__ == "__main__":
    main()
