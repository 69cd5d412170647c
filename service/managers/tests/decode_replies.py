"""Decodes packed reply records as a panel reads them, with msgpack alone.

usage: decode_replies.py <file>   (each line: "<callback> <hex of the packed record>")
Prints one line per reply: the callback's name and a JSON list of its items (texts without their
closing NUL; a raw block as a list of its bytes)."""
import json
import sys

import msgpack


def plain(v):
    if isinstance(v, bytes):
        # A text ends with its one NUL; a byte block is given as its bytes.
        if v.endswith(b"\0") and b"\0" not in v[:-1]:
            return v[:-1].decode("utf-8")
        return list(v)
    if isinstance(v, float):
        return round(v, 4)
    return v


for line in open(sys.argv[1]):
    name, _, data = line.strip().partition(" ")
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(bytes.fromhex(data))
    items = [plain(v) for v in unpacker]
    print(name, json.dumps(items))
