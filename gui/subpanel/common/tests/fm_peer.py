"""The other end of the file manager receivers' wire tests, written independently of the C++ stubs
(struct and msgpack through ptcpeer): the back-end's file manager (36-38) and removable-device
(87-89) services at the back-end's identity and the media service's discoverer (51/52) at its own.

Usage: fm_peer.py <identity base>. Prints "ready" once both identities listen. Every frame that
arrives is printed as one line "call <interface> <method> <JSON of its items>" (list blocks decoded
into records, id arrays into integers); registrations are answered at once with a client id
(file manager 11, devices 12, discoverer 13) and printed as "registered <interface> <adapter>" or
"notify <interface> <client id>". Commands on standard input, one JSON object a line:
    {"to": "fm"|"fmnotify"|"dev"|"devnotify"|"disc", "method": name, "values": {item: value}}
        sends that callback or notice to the newest registration of that face ("disc@0": the
        first); items not given take their empty value; "words" packs the
        named items in another wire word (a bool for an int); "payload_hex" instead of "values"
        sends those bytes as the payload
    {"cmd": "still"} writes the last still request's image (240 x 135, opaque black) and notice,
        as the media service does, and answers getImageCallBack; prints "still written"
    {"cmd": "quit"}
"""

import json
import os
import socket
import struct
import sys
import threading

import ptcpeer

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
SUB_MODULE = 3  # the sub panel's module id
CLIENT_IDS = {"IFileManagerController": 11, "IRemoteDeviceController": 12, "IMediaDiscovererService": 13}
FIRST_CALLBACK = {"IFileManagerController": ("IFileManagerControllerCallBack", "getClientID"),
                  "IRemoteDeviceController": ("IRemoteDeviceControllerCallBack", "getClientID"),
                  "IMediaDiscovererService": ("IMediaDiscovererServiceCallBack", "setDiscovererClientID")}
TARGET_IFACE = {"fm": "IFileManagerControllerCallBack", "fmnotify": "IFileManagerControllerNotify",
                "dev": "IRemoteDeviceControllerCallBack", "devnotify": "IRemoteDeviceControllerNotify",
                "disc": "IMediaDiscovererServiceCallBack"}

out_lock = threading.Lock()
state = {"adapters": {}, "sender": None, "image": None, "notice": None}
state_lock = threading.Lock()
# Both identities' reader threads answer on the one connection: whole frames, one at a time.
send_lock = threading.Lock()


def say(text):
    with out_lock:
        print(text, flush=True)


def iface_of(object_id):
    for name, iface in IFACES.items():
        if iface["id"] == object_id:
            return name
    return None


def method_of(iface, mid):
    for name, m in IFACES[iface]["methods"].items():
        if m["id"] == mid:
            return name, m
    return None, None


def plain(value):
    if isinstance(value, bytes):
        return value.rstrip(b"\0").decode("utf-8", "replace")
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, list):
        return [plain(v) for v in value]
    return value


def decode_items(iface, m, frame):
    values = [v for _, _, v in frame.items()]
    named = {}
    for (name, word), value in zip(m["items"], values):
        short = name.split(".")[-1]
        if word.startswith("list:record:"):
            value = ptcpeer.unpack_list(value, CAT.FORMS[word[len("list:record:"):]]) if value else []
        elif word == "array:int32":
            value = list(struct.unpack("<%di" % (len(value) // 4), value))
        named[short] = plain(value)
    return named


def default(word):
    if word == "wstring":
        return ""
    if word == "raw" or word.startswith("image:"):
        return b""
    if word.startswith(("array:", "list:")):
        return []
    if word == "bool":
        return False
    if word in ("float", "double"):
        return 0.0
    return 0


def fill_record(form, given):
    return {name: given.get(name, default(word)) for name, word in CAT.FORMS[form]}


def pack_payload(iface, method, values, words=None):
    out = b""
    for item, word in IFACES[iface]["methods"][method]["items"]:
        short = item.split(".")[-1]
        value = values.get(short, default(word))
        word = (words or {}).get(short, word)
        if word.startswith("list:record:"):
            form = word[len("list:record:"):]
            value = [fill_record(form, r) for r in value]
        out += ptcpeer.pack(word, value, CAT.FORMS)
    return out or ptcpeer.NO_ARGUMENTS


def send(target_iface, method, payload, which=-1):
    """To the newest registration of that face, or to the which-th (0 the first)."""
    with state_lock:
        adapters = state["adapters"].get(target_iface, [])
        adapter = adapters[which] if -len(adapters) <= which < len(adapters) else None
        sender = state["sender"]
    if adapter is None or sender is None:
        say("unregistered %s" % target_iface)
        return
    mid = IFACES[target_iface]["methods"][method]["id"]
    with send_lock:
        sender.send(ptcpeer.make_frame(SUB_MODULE, adapter, mid, payload, callback=True))


def handle(frame):
    iface = iface_of(frame.object_id)
    if iface is None:
        say("unknown object %d" % frame.object_id)
        return
    name, m = method_of(iface, frame.method)
    if name is None:
        say("unknown method %s %d" % (iface, frame.method))
        return
    values = [v for _, _, v in frame.items()]
    if m["kind"] == "register_callback":
        adapter, port = values[0], values[1]
        cb_iface, first = FIRST_CALLBACK[iface]
        with state_lock:
            state["adapters"].setdefault(cb_iface, []).append(adapter)
            if state["sender"] is None:
                state["sender"] = ptcpeer.Sender(port)
        say("registered %s %d" % (iface, adapter))
        send(cb_iface, first, pack_payload(cb_iface, first, {"clientID": CLIENT_IDS[iface]}), -1)
        return
    if m["kind"] == "register_notify":
        adapter, port, client = values[0], values[1], values[2]
        with state_lock:
            state["adapters"].setdefault(iface + "Notify", []).append(adapter)
        say("notify %s %d" % (iface, client))
        return
    named = decode_items(iface, m, frame)
    if name == "getImage":
        with state_lock:
            state["image"], state["notice"] = named.get("dstfile_name"), named.get("auxName")
    say("call %s %s %s" % (iface, name, json.dumps(named, sort_keys=True)))


def serve(port):
    sock = ptcpeer.listen(port)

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
                handle(frame)
            try:
                conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
            except OSError:
                pass

    def accept():
        while True:
            try:
                conn, _ = sock.accept()
            except OSError:
                return
            threading.Thread(target=read, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return sock


def write_still():
    with state_lock:
        image, notice = state["image"], state["notice"]
    with open(image, "wb") as f:
        f.write(struct.pack("<I", 0xFF000000) * (240 * 135))
    with open(notice, "wb") as f:
        f.write(b"notice")
    say("still written")
    send("IMediaDiscovererServiceCallBack", "getImageCallBack",
         pack_payload("IMediaDiscovererServiceCallBack", "getImageCallBack", {"imageText": image}))


def main():
    base = int(sys.argv[1])
    socks = [serve(base), serve(base + 8)]
    say("ready")
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        command = json.loads(line)
        if command.get("cmd") == "quit":
            break
        if command.get("cmd") == "still":
            write_still()
            continue
        to, _, which = command["to"].partition("@")
        target = TARGET_IFACE[to]
        if "payload_hex" in command:
            payload = bytes.fromhex(command["payload_hex"])
        else:
            payload = pack_payload(target, command["method"], command.get("values", {}), command.get("words"))
        send(target, command["method"], payload, int(which) if which else -1)
        say("sent %s" % command["method"])
    for s in socks:
        s.close()


if __name__ == "__main__":
    main()
