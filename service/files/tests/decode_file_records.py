"""Reads the file manager's packed records as a panel does, with msgpack alone.

usage: decode_file_records.py <batch|import> <file>
batch:  a list reply: clientID, transPos, num, remainNum, size, then the records' block; every record is
        id, parentID, name, thumbnail path, path, size, isFolder (a bool), then eight integers.
import: an import notice: fileType, msgType, percent, remain size (a double), used rate, source path,
        then the record with the path before the thumbnail path and isFolder as an integer.
Prints one JSON object."""
import json
import sys

import msgpack


def text(b):
    if type(b) is not bytes or not b.endswith(b"\0"):
        raise ValueError("text without its closing NUL: %r" % (b,))
    return b[:-1].decode("utf-8")


def record(items, list_form):
    if len(items) != 15:
        raise ValueError("a record of %d items" % len(items))
    ints = [items[i] for i in (0, 1, 5, 7, 8, 9, 10, 11, 12, 13, 14)]
    if any(type(v) is not int for v in ints):
        raise ValueError("a number that is not an integer")
    folder = items[6]
    if list_form and type(folder) is not bool:
        raise ValueError("isFolder is not a bool in the list form")
    if not list_form and type(folder) is not int:
        raise ValueError("isFolder is not an integer in the notice form")
    first, second = text(items[3]), text(items[4])
    return {
        "id": items[0], "parentID": items[1], "name": text(items[2]),
        "thumbnail": first if list_form else second,
        "path": second if list_form else first,
        "size": items[5], "isFolder": bool(folder), "year": items[7], "hour": items[12],
        "height": items[10], "width": items[11],
    }


def main():
    kind, path = sys.argv[1], sys.argv[2]
    top = list(msgpack.Unpacker(open(path, "rb"), raw=True))
    try:
        if kind == "batch":
            client, pos, num, remain, size, block = top
            if type(block) is not bytes or len(block) != size:
                raise ValueError("block of %d bytes, %d announced" % (len(block), size))
            unpacker = msgpack.Unpacker(raw=True)
            unpacker.feed(block)
            flat = list(unpacker)
            if len(flat) != 15 * num:
                raise ValueError("%d items for %d records" % (len(flat), num))
            records = [record(flat[i * 15:(i + 1) * 15], True) for i in range(num)]
            print(json.dumps({"client": client, "pos": pos, "num": num, "remain": remain, "records": records}))
        else:
            head, rest = top[:6], top[6:]
            data = open(path, "rb").read()
            # small fileType and msgType take one byte each, the float five: the double's marker
            if not (0 <= head[0] < 128 and 0 <= head[1] < 128) or data[7] != 0xCB:
                raise ValueError("remain size is not a double")
            print(json.dumps({"fileType": head[0], "msgType": head[1], "percent": head[2], "remain": head[3],
                              "source": text(head[5]), "record": record(rest, False)}))
    except (ValueError, TypeError) as e:
        print(json.dumps({"error": str(e)}))


main()
