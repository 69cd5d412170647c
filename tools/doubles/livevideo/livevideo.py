#!/usr/bin/env python3
"""Loopback double of the outside live-video service, as the streaming service's web client uses it:
a form POST to /ajax/login.json answers the account's channels (JSON), a request to
/manage-show/advanced/fme.xml/<id> answers the encoder profile (XML) of that channel.

A request through a proxy (absolute address in the request line) is journalled as "PROXY <address>"
and served as if it had come directly.

Usage: livevideo.py --port-file F --journal J [--silent] [--user U --password P]
  --port-file  the bound loopback port is written there once the double listens
  --journal    one line per request: "<method> <path> <body>"
  --silent     accept connections and never answer (a service that hangs)
"""
import argparse
import http.server
import json
import os
import socket
import threading

# Names chosen to trip a key-search reader: "a}b" holds a brace, "idx" holds the key "id", and
# "ch\u00e9" arrives as a \\u escape; the second "ch\u00e9" must lose to the first.
CHANNELS = [
    {"name": "ch\u00e9", "id": "1001"},
    {"name": "a}b", "id": 42},
    {"name": "idx", "id": "7"},
    {"name": "ch\u00e9", "id": "9999"},
]
PROFILES = {
    "1001": ("rtmp://127.0.0.1/live", "abc"),
    "42": ("rtmp://127.0.0.1/brace", "b"),
    "7": ("rtmp://127.0.0.1/idx", "x"),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--journal", required=True)
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--user", default="u")
    ap.add_argument("--password", default="p")
    args = ap.parse_args()
    lock = threading.Lock()

    def journal(line):
        with lock, open(args.journal, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    if args.silent:
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(16)
        held = []
        write_port(args.port_file, s.getsockname()[1])
        while True:
            c, _ = s.accept()
            held.append(c)  # never read, never answered
            journal("ACCEPT")

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def body(self):
            n = int(self.headers.get("Content-Length") or 0)
            return self.rfile.read(n).decode("utf-8", "replace") if n else ""

        def answer(self, code, ctype, data):
            self.send_response(code)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def handle_any(self):
            body = self.body()
            # A request through a proxy names the whole address; the double is then the proxy too.
            if self.path.startswith("http://"):
                journal("PROXY %s" % self.path)
                self.path = "/" + self.path.split("/", 3)[3]
            journal("%s %s %s" % (self.command, self.path, body))
            if self.path == "/ajax/login.json":
                form = dict(kv.split("=", 1) for kv in body.split("&") if "=" in kv)
                if form.get("username") == args.user and form.get("password") == args.password:
                    data = {"exposedVariables": {"userChannels": CHANNELS}}
                    self.send_response(200)
                    self.send_header("Set-Cookie", "session=s1; Path=/")
                    raw = json.dumps(data).encode()
                    self.send_header("Content-Length", str(len(raw)))
                    self.end_headers()
                    self.wfile.write(raw)
                else:
                    self.answer(200, "application/json",
                                json.dumps({"error": {"message": "Login refused \u00e9"}}).encode())
                return
            prefix = "/manage-show/advanced/fme.xml/"
            if self.path.startswith(prefix):
                if "session=s1" not in (self.headers.get("Cookie") or ""):
                    self.answer(403, "text/plain", b"")
                    return
                url, stream = PROFILES.get(self.path[len(prefix):], ("", ""))
                if not url:
                    self.answer(404, "text/plain", b"")
                    return
                xml = ("<?xml version=\"1.0\"?><flashmedialiveencoder_profile><output><rtmp><url>%s</url>"
                       "<stream>%s</stream></rtmp></output></flashmedialiveencoder_profile>" % (url, stream))
                self.answer(200, "text/xml", xml.encode())
                return
            self.answer(404, "text/plain", b"")

        do_GET = handle_any
        do_POST = handle_any

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    write_port(args.port_file, server.server_address[1])
    server.serve_forever()


def write_port(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.rename(tmp, path)


if __name__ == "__main__":
    main()
