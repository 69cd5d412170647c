"""Reads a packed list reply of the back-end's list services as a panel does, with msgpack alone, and
checks the record's items and every list item's field count and types.

usage: decode_list_reply.py <kind> <batch|whole|inputs|camera|range> <file>
Prints one JSON object: the reply's numbers and, per item, its id (or the first field)."""
import json
import sys

import msgpack

# The list form of each item: the type of every field in packing order. Strings travel as msgpack
# strings of UTF-8 text closed by a NUL byte; the effect block as one 288-byte string.
ITEM_FORMS = {
    "trans": [int, int, bytes, bool, bytes, bytes],
    "effect": [int, ("raw", 288), bytes, bytes, bytes],
    "camss": [int, int, int, bytes, bytes, bool],
    "aux": [int, int, bytes, bytes, bytes, bytes, bool, bool, bool, int, int, bytes, int, int, bool,
            float, float, float, bytes],
}
ITEM_FORMS["input"] = [int, int, bytes, bytes, bytes, bool, bool, int, int, int, int, bytes, int, int, int, int,
                       int, bytes, bytes, bytes, int, int, bool, float, float, float, bytes]
ITEM_FORMS["logo"] = [int, int, float, float, int, int, int, int, int, bytes, bytes, bytes]
ITEM_FORMS["scene"] = ([int, int, bytes, int, bytes, bool, bool] + [int] * 7 + [float, float, bool] * 2 +
                       [int, int, bool, int, int] + [bool] * 9 + [int] * 3 + [bool, bool, int, bytes] +
                       [int] * 3 + [bool] * 3 + [int, int, ("raw", 288)])
ITEM_FORMS["title"] = [int, int, bytes, bytes, bytes, bytes, bool, bool, int, int, int, bool, bytes, bytes, float,
                       float, float, int, int, int, int, int, bool]
ID_FIELD = {"trans": 1, "effect": None, "camss": 1, "aux": 1, "input": 1, "logo": 1, "scene": 1, "title": 1}


def fail(why):
    print(json.dumps({"error": why}))
    sys.exit(0)


def check_field(value, want, where):
    if isinstance(want, tuple):
        if type(value) is not bytes or len(value) != want[1]:
            fail(f"{where}: {type(value).__name__} of {len(value) if isinstance(value, bytes) else '-'} bytes")
        return
    if type(value) is not want:
        fail(f"{where}: {type(value).__name__}, {want.__name__} wanted")
    if want is bytes and not value.endswith(b"\0"):
        fail(f"{where}: text without its closing NUL")


def main():
    kind, shape, path = sys.argv[1], sys.argv[2], sys.argv[3]
    top = list(msgpack.Unpacker(open(path, "rb"), raw=True))
    if shape == "batch":
        if len(top) != 7:
            fail(f"batch record of {len(top)} items")
        client, start, count, remaining, block, item_count, size = top
        out = {"clientID": client, "start": start, "count": count, "remaining": remaining,
               "itemCount": item_count, "dataSize": size}
    elif shape == "camera":
        if len(top) != 5:
            fail(f"per-camera record of {len(top)} items")
        client, block, size, camera, count = top
        out = {"clientID": client, "dataSize": size, "cameraNo": camera, "count": count}
    elif shape == "range":
        if len(top) != 4:
            fail(f"range record of {len(top)} items")
        size, count, start, block = top
        out = {"dataSize": size, "count": count, "start": start}
    elif shape == "inputs":
        if len(top) != 4:
            fail(f"input list record of {len(top)} items")
        client, count, block, size = top
        out = {"clientID": client, "count": count, "dataSize": size}
    else:
        if len(top) != 4:
            fail(f"whole-list record of {len(top)} items")
        client, block, size, count = top
        out = {"clientID": client, "count": count, "dataSize": size}
    if type(block) is not bytes or len(block) != size:
        fail("item block and its length differ")
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(block)
    fields = list(unpacker)
    form = ITEM_FORMS[kind]
    if len(fields) % len(form):
        fail(f"{len(fields)} fields are no whole number of {len(form)}-field items")
    ids = []
    for n in range(0, len(fields), len(form)):
        item = fields[n:n + len(form)]
        for k, (value, want) in enumerate(zip(item, form)):
            check_field(value, want, f"item {n // len(form)} field {k + 1}")
        ids.append(item[ID_FIELD[kind]] if ID_FIELD[kind] is not None else item[2].rstrip(b"\0").decode())
    out["items"] = ids
    if kind in ("camss", "input"):
        out["clients"] = [fields[n] for n in range(0, len(fields), len(form))]
    out["frame"] = len(open(path, "rb").read())
    print(json.dumps(out))


main()
