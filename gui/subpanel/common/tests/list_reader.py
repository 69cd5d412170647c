"""An independent reader of a folder, as the device file lister must list it: the entries in the
order the file system gives them (os.scandir reads them as readdir does), folders first, hidden
entries and stems over 225 characters left out, files kept when their lower-cased extension is one of
the suffixes; sizes in kilobytes of 1000 bytes, truncated; a folder's size the bytes of every file
below it plus 4 per sub-folder, divided by 1000 once; dates from stat in local time.

Usage: list_reader.py <folder> [<suffix>...]; prints one JSON object."""

import json
import os
import stat
import sys
import time


def tree_bytes(path):
    total = 0
    with os.scandir(path) as entries:
        for e in entries:
            if e.is_dir():
                total += tree_bytes(e.path) + 4
            else:
                total += e.stat().st_size
    return total


def date(path):
    t = time.localtime(os.stat(path).st_mtime)
    return [t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec]


def main():
    folder, suffixes = sys.argv[1], sys.argv[2:]
    folders, files = [], []
    with os.scandir(folder) as entries:
        for e in entries:
            name = e.name
            ext = name[name.rfind("."):] if "." in name else ""
            if len(name) - len(ext) > 225 or name.startswith("."):
                continue
            path = folder + "/" + name
            if e.is_dir():
                folders.append({"name": name, "size": 0, "folder": True, "date": date(path),
                                "tree": tree_bytes(path) // 1000})
            elif ext.lower() in suffixes:
                files.append({"name": name, "size": os.stat(path).st_size // 1000, "folder": False,
                              "date": date(path), "tree": os.stat(path).st_size // 1000})
    print(json.dumps(folders + files))


if __name__ == "__main__":
    main()
