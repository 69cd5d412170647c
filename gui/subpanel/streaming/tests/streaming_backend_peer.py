"""The back-end's identity played by the Python frame peer for the streaming tab's tests: prints every
frame it receives, decoded with msgpack, as one JSON line {"o": object id, "m": method, "v": items};
answers every callback registration with the client id given on the command line through the
registering adapter, and keeps the notify adapters registered for each service. Prints "ready" once it
listens.

    recording_backend_peer.py <client id>
Standard input, one JSON object a line: {"to": "callback" or "notify", "service": <interface id>,
"method": <id>, "items": [[word, value], ...]} sends that call to the adapter the sub panel registered
for the service; "quit" ends it. Besides the catalogue's wire words (lists of records take the
catalogue's forms), the item word "presets" with a list of presets [id, name, container, nine ints]
stands for the three items of a packed preset list: the packed presets (int32, raw text, raw text,
nine int32 each, as msgpack raws), their count and their byte size."""

import json
import os
import socket
import sys
import threading

import ptcpeer

_MODULE = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
CAT = _MODULE.INTERFACES
FORMS = _MODULE.FORMS
SUB_MODULE = 3
OUT = threading.Lock()


def registrations():
    """(service id, method id) -> "callback" (with the client-id method of the callback) or "notify"."""
    out = {}
    for entry in CAT.values():
        if entry.get("role") != "service":
            continue
        for m in entry["methods"].values():
            if m.get("kind") == "register_callback":
                cb = next((e for e in CAT.values() if e.get("role") == "callback" and e["id"] == entry["id"] + 1),
                          None)
                if cb and cb.get("client_id_method") in cb["methods"]:
                    out[(entry["id"], m["id"])] = ("callback", cb["methods"][cb["client_id_method"]]["id"])
            elif m.get("kind") == "register_notify":
                out[(entry["id"], m["id"])] = ("notify", None)
    return out


def plain(value):
    if isinstance(value, bytes):
        try:
            return value.rstrip(b"\0").decode("utf-8")
        except UnicodeDecodeError:
            return {"raw": list(value)}
    return value


def preset(entry):
    words = ["int32", "wstring", "wstring"] + ["int32"] * 9
    return b"".join(ptcpeer.pack(w, v) for w, v in zip(words, entry))


def items_of(order):
    out = []
    for word, value in order:
        if word == "presets":
            block = b"".join(preset(p) for p in value)
            out += [ptcpeer.pack_raw(block), ptcpeer.pack("int32", len(value)), ptcpeer.pack("int32", len(block))]
        else:
            out.append(ptcpeer.pack(word, value, FORMS))
    return out


def main():
    cid = int(sys.argv[1])
    regs = registrations()
    listener = ptcpeer.listen(ptcpeer.identity_base())
    senders = {}
    adapters = {}  # ("callback" | "notify", service id) -> (adapter id, port)
    lock = threading.Lock()

    def send(adapter, port, method, payload):
        with lock:
            if port not in senders:
                senders[port] = ptcpeer.Sender(port)
            senders[port].send(ptcpeer.make_frame(SUB_MODULE, adapter, method, payload, callback=True))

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
                values = [v for _, _, v in f.items()]
                reg = regs.get((f.object_id, f.method))
                if reg and len(values) >= 2:
                    with lock:
                        adapters[(reg[0], f.object_id)] = (values[0], values[1])
                with OUT:
                    print(json.dumps({"o": f.object_id, "m": f.method, "v": [plain(v) for v in values]}), flush=True)
                if reg and reg[0] == "callback" and cid != -1 and len(values) >= 2:
                    send(values[0], values[1], reg[1], ptcpeer.pack("int32", cid))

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
        line = line.strip()
        if not line or line == "quit":
            break
        order = json.loads(line)
        with lock:
            target = adapters.get((order["to"], order["service"]))
        if not target:
            print(json.dumps({"error": "no adapter for %s %s" % (order["to"], order["service"])}), flush=True)
            continue
        payload = b"".join(items_of(order["items"])) or ptcpeer.NO_ARGUMENTS
        send(target[0], target[1], order["method"], payload)
    listener.close()


if __name__ == "__main__":
    main()
