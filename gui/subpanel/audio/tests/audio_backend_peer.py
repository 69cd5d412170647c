"""The back-end's identity played by the Python frame peer for the audio views' tests: keeps every
frame and prints it, decoded with msgpack, as one JSON line {"o": object id, "m": method, "v": items};
answers each registration of a callback with the client id given on the command line (none for -1)
through the registering adapter at the sub panel's identity. Prints "ready" once it listens.

    audio_backend_peer.py <client id>
Standard input: "meter <L> <R> <peak L> <peak R>" sends the audio mixer's meter notice to the
notify adapter the mixer controller registered; "quit" ends it."""

import json
import os
import socket
import sys
import threading

import ptcpeer

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
SUB_MODULE = 3
OUT = threading.Lock()


def registration_ids():
    """(service id, registerCallBack method id) -> client-id method id of its callback."""
    out = {}
    for entry in CAT.values():
        if entry.get("role") != "service":
            continue
        for m in entry["methods"].values():
            if m.get("kind") == "register_callback":
                cb = next((e for e in CAT.values() if e.get("role") == "callback" and e["id"] == entry["id"] + 1),
                          None)
                if cb and cb.get("client_id_method") in cb["methods"]:
                    out[(entry["id"], m["id"])] = cb["methods"][cb["client_id_method"]]["id"]
    return out


def plain(value):
    if isinstance(value, bytes):
        return {"raw": list(value)}
    return value


def main():
    cid = int(sys.argv[1])
    regs = registration_ids()
    base = ptcpeer.identity_base()
    listener = ptcpeer.listen(base)
    senders = {}
    notify = {}  # service id -> (adapter id, port)

    def reply(adapter, method, port):
        if port not in senders:
            senders[port] = ptcpeer.Sender(port)
        senders[port].send(ptcpeer.make_frame(SUB_MODULE, adapter, method, ptcpeer.pack("int32", cid),
                                              callback=True))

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
            try:
                conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
            except OSError:
                pass
            while len(data) >= ptcpeer.FRAME_SIZE:
                f = ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE]))
                del data[:ptcpeer.FRAME_SIZE]
                items = f.items()
                values = [v for _, _, v in items]
                # Kept before the frame is printed: a test that saw the frame may use it at once.
                if f.object_id == 13 and f.method == 13 and len(values) >= 2:
                    notify[13] = (values[0], values[1])
                with OUT:
                    print(json.dumps({"o": f.object_id, "m": f.method, "v": [plain(v) for v in values],
                                      "t": [first for first, _, _ in items]}),
                          flush=True)
                key = (f.object_id, f.method)
                if key in regs and cid != -1 and len(values) >= 2:
                    reply(values[0], regs[key], values[1])

    def accept():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=read, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    with OUT:
        print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words or words[0] == "quit":
            break
        if words[0] == "meter" and 13 in notify:
            adapter, port = notify[13]
            if port not in senders:
                senders[port] = ptcpeer.Sender(port)
            payload = b"".join(ptcpeer.pack("int32", int(w)) for w in words[1:5])
            senders[port].send(ptcpeer.make_frame(SUB_MODULE, adapter, 1, payload, callback=True))
    listener.close()


if __name__ == "__main__":
    main()
