"""The back-end's identity played by the Python frame peer for the setup controllers' tests: prints
every frame it receives, decoded with msgpack, as one JSON line {"o": object id, "m": method, "v":
items}; answers the registrations of the system setup (114), project data (76) and update (124)
callbacks with the client ids given on the command line, and keeps the notify registrations. Prints
"ready" once it listens.

    setup_backend_peer.py <system setup id> <project data id> <update id>
Standard input, one command a line:
    send <interface> <method> <JSON object of item values>   calls the sub panel's registered callback
                                                             or notify adapter of that interface (items
                                                             left out are zero, empty or no entries)
    quit"""

import json
import os
import socket
import sys
import threading

import ptcpeer

CATALOGUE = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
CAT = CATALOGUE.INTERFACES
FORMS = CATALOGUE.FORMS
SUB_MODULE = 3
OUT = threading.Lock()


def by_id(number):
    return next(name for name, e in CAT.items() if e["id"] == number)


def default(word):
    if word.startswith(("list:", "array:")):
        return []
    if word in ("wstring",):
        return ""
    if word in ("raw",) or word.startswith("image:"):
        return b""
    if word in ("float", "double"):
        return 0.0
    return 0


def plain(value):
    if isinstance(value, bytes):
        try:
            return value.decode("utf-8").rstrip("\x00")
        except UnicodeDecodeError:
            return {"raw": list(value)}
    return value


def main():
    ids = {114: int(sys.argv[1]), 76: int(sys.argv[2]), 124: int(sys.argv[3])}
    listener = ptcpeer.listen(ptcpeer.identity_base())
    senders = {}
    adapters = {}  # callback or notify interface name -> (adapter id, port)
    lock = threading.Lock()

    def send(interface, method, values):
        with lock:
            target = adapters.get(interface)
        if not target:
            return False
        entry = CAT[interface]["methods"][method]
        items = entry["items"]
        full = {name: values.get(name.split(".", 1)[-1], values.get(name, default(word))) for name, word in items}
        for name, word in items:
            if word.startswith("list:record:"):
                form = FORMS[word[len("list:record:"):]]
                full[name] = [{n: r.get(n, default(w)) for n, w in form} for r in full[name]]
        payload = ptcpeer.pack_items(items, full, FORMS) if items else ptcpeer.NO_ARGUMENTS
        adapter, port = target
        if port not in senders:
            senders[port] = ptcpeer.Sender(port)
        senders[port].send(ptcpeer.make_frame(SUB_MODULE, adapter, entry["id"], payload, callback=True))
        return True

    def registered(f, values):
        service = CAT.get(by_id(f.object_id)) if any(e["id"] == f.object_id for e in CAT.values()) else None
        if not service or service.get("role") != "service":
            return
        kinds = {m["id"]: m.get("kind") for m in service["methods"].values()}
        kind = kinds.get(f.method)
        if kind not in ("register_callback", "register_notify") or len(values) < 2:
            return
        role = "callback" if kind == "register_callback" else "notify"
        # The partner follows the service: 1 on for its callback, 2 on for its notify, or 1 on for a
        # notify where the service has no callback (the log sender's 47).
        partner = next((name for name, e in CAT.items()
                        if e["id"] in (f.object_id + 1, f.object_id + 2) and e.get("role") == role
                        and e.get("stub") == service.get("stub")),
                       by_id(f.object_id + (1 if role == "callback" else 2)))
        with lock:
            adapters[partner] = (values[0], values[1])
        if role == "callback" and f.object_id in ids and ids[f.object_id] != -1:
            cb = CAT[partner]
            send(partner, cb["client_id_method"], {"clientID": ids[f.object_id], "iClientID": ids[f.object_id]})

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
                # The registration is answered before the frame is printed: a test that saw it may go on.
                registered(f, values)
                with OUT:
                    print(json.dumps({"o": f.object_id, "m": f.method, "v": [plain(v) for v in values]}),
                          flush=True)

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
        words = line.split(None, 3)
        if not words or words[0] == "quit":
            break
        if words[0] == "send" and len(words) >= 3:
            ok = send(words[1], words[2], json.loads(words[3]) if len(words) > 3 else {})
            with OUT:
                print(json.dumps({"sent": words[2], "ok": ok}), flush=True)
    listener.close()


if __name__ == "__main__":
    main()
