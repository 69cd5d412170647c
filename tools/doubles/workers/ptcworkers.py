#!/usr/bin/python3
"""Worker-service double: stands for the streaming (identity offset 5), recording (7) and media (8)
services wherever their programs are not built, at the real identity block or the one a test moved
(PTC_TEST_IDENTITY_BASE). It also stands for the sub panel (2) and the titler (3) while they are not
built, journal only: it listens there, acknowledges and journals every frame, and answers nothing.

For each identity it serves it listens on 127.0.0.1, acknowledges every read with "OK\\0", and:
- journals every connection and frame as one JSON line (--journal, default standard error);
- answers a registerCallBack with the interface's client-id method (a new client id per interface,
  from 1 or --first-client-id) on a connection to the registering port, and keeps registerNotify
  registrations;
- answers a power-off request (powerOff, powerOffRecording, powerOffMediaPlayer) that carries a client
  id it handed out with its acknowledgement to that client's callback;
- with --strict, refuses as the real services do every request that carries a client id it did not
  hand out at that interface (or one unregistered since): no answer, no scripted rule, a "refused"
  journal line. Such requests are the power-off requests, unregisterCallBack and unregisterNotify, and
  the methods the script's "interfaces" section lists as "client_id_methods";
- journals "registered" (the client id handed out) and "acknowledged" (the client id a power-off
  request carried) lines beside the frames;
- plays its script (--script, JSON): rules {"on": {"object": id, "method": id}, "send": [...]}, each
  sent item {"to": "callback" | "notify", "method": id, "items": [[wire word, value], ...]}, sent to the
  last callback registration or every notify registration at that interface (a "raw" value is given
  as hex); a rule may also write the files the real service would make: "write": [{"item": k,
  "bytes": n}] writes n bytes (default 16) to the path the received frame carries as its item k (a
  wide string), only inside --files-root (symbolic links resolved); any other path is journaled as
  refused.
Interfaces and methods come from the generated catalogue (--catalogue, ptc_catalogue.py); the script's
"interfaces" section gives or overrides them: {"84": {"register_callback": 9, "register_notify": 10,
"callback": 85, "client_id_method": 1, "power_off": [8, 6], "client_id_methods": [4, 5, 8]}} (power_off:
request id, acknowledgement id; client_id_methods: the requests whose first item is the caller's client
id, which --strict checks).
Standard output carries "ready <identity>" once an identity listens. It ends on SIGTERM or SIGINT; SIGUSR1
prints every thread's stack on standard error.
"""

import argparse
import faulthandler
import json
import os
import select
import signal
import socket
import struct
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "ptcpeer"))
import ptcpeer  # noqa: E402

POWER_OFF = {"powerOff": "powerOffCallBack", "powerOffRecording": "powerOffRecordingCallBack",
             "powerOffMediaPlayer": "powerOffMediaPlayerCallBack"}


def load_catalogue(path):
    if not path or not os.path.exists(path):
        return {}
    return ptcpeer.load_python_file(path).INTERFACES


def interface_rules(catalogue, script):
    """Per service interface id: the registration and power-off method ids and the callback to answer."""
    by_id = {e["id"]: (name, e) for name, e in catalogue.items()}
    rules = {}
    for name, e in catalogue.items():
        if e["role"] != "service":
            continue
        r = {}
        for mname, m in e["methods"].items():
            if m["kind"] == "register_callback":
                r["register_callback"] = m["id"]
            elif m["kind"] == "register_notify":
                r["register_notify"] = m["id"]
        cb = by_id.get(e["id"] + 1)
        if cb and cb[1]["role"] == "callback":
            r["callback"] = cb[1]["id"]
            cid = cb[1].get("client_id_method", "getClientID")
            if cid in cb[1]["methods"]:
                r["client_id_method"] = cb[1]["methods"][cid]["id"]
            for request, ack in POWER_OFF.items():
                if request in e["methods"] and ack in cb[1]["methods"]:
                    r["power_off"] = [e["methods"][request]["id"], cb[1]["methods"][ack]["id"]]
        carrying = [e["methods"][m]["id"] for m in ("unregisterCallBack", "unregisterNotify")
                    if m in e["methods"]]
        if "power_off" in r:
            carrying.append(r["power_off"][0])
        r["client_id_methods"] = carrying
        r["unregister_callback"] = e["methods"].get("unregisterCallBack", {}).get("id")
        rules[e["id"]] = r
    for key, over in (script.get("interfaces") or {}).items():
        rules.setdefault(int(key), {}).update(over)
    return rules


# The identity offsets served journal only (the panels' endpoints: their callers get no answers).
JOURNAL_ONLY = (2, 3)


class Double:
    def __init__(self, rules, script, journal, first_id=1, files_root=None, strict=False):
        self.rules = rules
        self.strict = strict
        self.first_id = first_id
        self.files_root = os.path.realpath(files_root) if files_root else None
        self.script = script.get("rules", [])
        self.journal = journal
        self.lock = threading.Lock()
        self.callbacks = {}  # interface id -> {client id: (adapter id, port)}
        self.notifies = {}   # interface id -> [(adapter id, port, client id)]
        self.counters = {}
        self.out = {}        # port -> ptcpeer.Sender
        self.stop = threading.Event()

    def note(self, **entry):
        with self.lock:
            self.journal.write(json.dumps(entry) + "\n")
            self.journal.flush()

    def send(self, port, object_id, method, payload):
        frame = ptcpeer.make_frame(ptcpeer.module_of(port), object_id, method, payload, callback=True)
        with self.lock:
            sender = self.out.get(port)
            try:
                if sender is None:
                    sender = self.out[port] = ptcpeer.Sender(port)
                sender.send(frame)
            except OSError as e:
                self.out.pop(port, None)
                self.journal.write(json.dumps({"event": "send failed", "port": port, "error": str(e)}) + "\n")
                return
        self.note(event="sent", port=port, object=object_id, method=method, payload=payload.hex())

    def handle(self, identity, frame):
        journal_only = identity - ptcpeer.identity(0) in JOURNAL_ONLY
        try:
            values = [v for _, _, v in frame.items()]
        except Exception as e:  # a broken payload is journaled, never answered
            values = None
            self.note(event="undecodable", identity=identity, error=str(e))
        self.note(event="frame", identity=identity, object=frame.object_id, method=frame.method,
                  callback=frame.callback, length=frame.length,
                  items=[v.hex() if isinstance(v, bytes) else v for v in values or []])
        if values is None or journal_only:
            return
        r = self.rules.get(frame.object_id, {})
        if self.strict and frame.method in r.get("client_id_methods", ()):
            client = values[0] if values else None
            with self.lock:
                known = client in self.callbacks.get(frame.object_id, {})
            if not known:
                self.note(event="refused", identity=identity, object=frame.object_id, method=frame.method,
                          client=client)
                return
        if frame.method == r.get("register_callback") and len(values) >= 2 and "callback" in r:
            with self.lock:
                n = self.counters[frame.object_id] = self.counters.get(frame.object_id, self.first_id - 1) + 1
                self.callbacks.setdefault(frame.object_id, {})[n] = (values[0], values[1])
            self.note(event="registered", identity=identity, object=frame.object_id, client=n)
            if "client_id_method" in r:
                self.send(values[1], values[0], r["client_id_method"], ptcpeer.pack("int32", n))
        elif frame.method == r.get("register_notify") and len(values) >= 3:
            with self.lock:
                self.notifies.setdefault(frame.object_id, []).append((values[0], values[1], values[2]))
        elif "power_off" in r and frame.method == r["power_off"][0] and values:
            target = self.callbacks.get(frame.object_id, {}).get(values[0])
            if target:
                self.note(event="acknowledged", identity=identity, object=frame.object_id, client=values[0])
                self.send(target[1], target[0], r["power_off"][1], ptcpeer.NO_ARGUMENTS)
        elif self.strict and frame.method == r.get("unregister_callback") and values:
            with self.lock:
                self.callbacks.get(frame.object_id, {}).pop(values[0], None)
        for rule in self.script:
            on = rule.get("on", {})
            if on.get("object") == frame.object_id and on.get("method") == frame.method:
                for write in rule.get("write", []):
                    self.write(values, write)
                for item in rule.get("send", []):
                    self.play(frame.object_id, item)

    def write(self, values, write):
        k = write.get("item", 0)
        value = values[k] if k < len(values) else None
        path = value.split(b"\0", 1)[0].decode("utf-8", "replace") if isinstance(value, bytes) else ""
        target = os.path.realpath(path) if path else ""
        if not self.files_root or not target.startswith(self.files_root + os.sep):
            self.note(event="write refused", path=path)
            return
        with open(target, "wb") as f:
            f.write(b"\x5a" * write.get("bytes", 16))
        self.note(event="wrote", path=target)

    def play(self, interface, item):
        payload = b"".join(ptcpeer.pack(w, bytes.fromhex(v) if w == "raw" and isinstance(v, str) else v)
                           for w, v in item.get("items", [])) or ptcpeer.NO_ARGUMENTS
        if item.get("to", "callback") == "callback":
            regs = self.callbacks.get(interface, {})
            if regs:
                adapter, port = regs[max(regs)]
                self.send(port, adapter, item["method"], payload)
        else:
            for adapter, port, _ in list(self.notifies.get(interface, [])):
                self.send(port, adapter, item["method"], payload)

    def serve_connection(self, identity, conn, peer):
        self.note(event="connect", identity=identity, peer=peer[1])
        data = bytearray()
        with conn:
            while not self.stop.is_set():
                ready, _, _ = select.select([conn], [], [], 0.2)
                if not ready:
                    continue
                try:
                    chunk = conn.recv(1 << 16)
                except OSError:
                    break
                if not chunk:
                    break
                data += chunk
                # Handled before the acknowledgement (see ptcpeer.serve_frames): a caller that ends with a
                # reset right after its last call still has that call journalled.
                while len(data) >= ptcpeer.FRAME_SIZE:
                    frame = ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE]))
                    del data[:ptcpeer.FRAME_SIZE]
                    self.handle(identity, frame)
                try:
                    conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
                except (BlockingIOError, InterruptedError):
                    pass
                except OSError:
                    break
        self.note(event="disconnect", identity=identity, peer=peer[1])

    def serve(self, identity, listener):
        listener.settimeout(0.2)
        while not self.stop.is_set():
            try:
                conn, peer = listener.accept()
            except socket.timeout:
                continue
            except OSError:
                break
            conn.settimeout(None)
            threading.Thread(target=self.serve_connection, args=(identity, conn, peer), daemon=True).start()
        listener.close()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("offsets", nargs="+", type=int, choices=(2, 3, 5, 7, 8),
                    help="identity offsets to serve: 5 streaming, 7 recording, 8 media; 2 sub panel and 3 "
                         "titler journal only")
    ap.add_argument("--catalogue", default=os.environ.get("PTC_CATALOGUE"))
    ap.add_argument("--script")
    ap.add_argument("--journal")
    ap.add_argument("--files-root", help="the folder inside which scripted writes may make files")
    ap.add_argument("--first-client-id", type=int, default=1,
                    help="the first client id handed out at each interface (a restarted service's ids)")
    ap.add_argument("--strict", action="store_true",
                    help="refuse requests whose client id was not handed out here, as the real services do")
    a = ap.parse_args(argv)
    script = {}
    if a.script:
        with open(a.script) as f:
            script = json.load(f)
    journal = open(a.journal, "a") if a.journal else sys.stderr
    double = Double(interface_rules(load_catalogue(a.catalogue), script), script, journal, a.first_client_id,
                    a.files_root, a.strict)
    # A test that finds this double still running after its SIGTERM asks for every thread's stack.
    faulthandler.register(signal.SIGUSR1, all_threads=True)
    # SIGTERM and SIGINT are taken by sigwait below, never by a handler: a handler that set the stop
    # event ran while this thread was inside the event's wait, holding its lock, and waited on that
    # lock for ever. Blocked here, before any thread starts, they stay blocked in every thread.
    ends = {signal.SIGTERM, signal.SIGINT}
    signal.pthread_sigmask(signal.SIG_BLOCK, ends)
    threads = []
    for offset in a.offsets:
        identity = ptcpeer.identity(offset)
        listener = ptcpeer.listen(identity)
        t = threading.Thread(target=double.serve, args=(identity, listener), daemon=True)
        t.start()
        threads.append(t)
        print("ready %d" % identity, flush=True)
    signal.sigwait(ends)
    double.stop.set()
    for t in threads:
        t.join(5)
    return 0


if __name__ == "__main__":
    sys.exit(main())
