"""The back-end's identity (base) and the media service's (base + 8) played by the Python frame peer for
the media player tests: prints every frame it receives, decoded with msgpack, as one JSON line
{"o": object id, "m": method, "v": items} in the order it received them; answers every callback
registration with the client id given for that service on the command line, through the registering
adapter; keeps the notify adapters registered for each service. Prints "ready" once both listen.

    mediaplayer_peer.py '{"<service id>": <client id>, ...}'
Standard input, one JSON object a line: {"to": "callback" or "notify", "service": <interface id>,
"method": <id>, "items": [[word, value], ...]} sends that call to the adapter the sub panel registered
for the service (a "list:record:<record>/<form>" word packs a list of dicts by the catalogue's forms,
"int32:size-of-next" the byte length of the following list);
"quit" ends it."""

import json
import os
import socket
import sys
import threading

import ptcpeer

CATALOGUE = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
CAT = CATALOGUE.INTERFACES
SUB_MODULE = 3
OUT = threading.Lock()


def registrations():
    """(service id, method id) -> ("callback", client-id method of the callback) or ("notify", None)."""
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


def pack_items(items):
    """The items of an order; the word "int32:size-of-next" packs the byte length of the next item's
    block (a list of records), as a batch's size field states it."""
    out = []
    pending = None
    for word, value in items:
        # JSON writers may give whole numbers in exponent form.
        if isinstance(value, float) and word.startswith(("int", "uint")):
            value = int(value)
        if word == "int32:size-of-next":
            pending = len(out)
            out.append(None)
            continue
        packed = ptcpeer.pack(word, value, CATALOGUE.FORMS)
        if pending is not None:
            body = b"".join(ptcpeer.pack_items(CATALOGUE.FORMS[word[len("list:record:"):]], v, CATALOGUE.FORMS)
                            for v in value) if word.startswith("list:record:") else packed
            out[pending] = ptcpeer.pack("int32", len(body))
            pending = None
        out.append(packed)
    return b"".join(out)


def main():
    ids = {int(k): v for k, v in json.loads(sys.argv[1]).items()}
    regs = registrations()
    listeners = [ptcpeer.listen(ptcpeer.identity(0)), ptcpeer.listen(ptcpeer.identity(8))]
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
                cid = ids.get(f.object_id)
                if reg and reg[0] == "callback" and cid is not None and len(values) >= 2:
                    send(values[0], values[1], reg[1], ptcpeer.pack("int32", cid))

    def accept(listener):
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=read, args=(conn,), daemon=True).start()

    for listener in listeners:
        threading.Thread(target=accept, args=(listener,), daemon=True).start()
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
            with OUT:
                print(json.dumps({"error": "no adapter for %s %s" % (order["to"], order["service"])}), flush=True)
            continue
        payload = pack_items(order["items"])
        send(target[0], target[1], order["method"], payload or ptcpeer.NO_ARGUMENTS)
    for listener in listeners:
        listener.close()


if __name__ == "__main__":
    main()
