"""The real back-end (ucsfixture) on a temporary root whose factory data holds three fixture
recordings, and a ptcpeer client of its file manager service at the main panel's identity that lists
the recordings independently of the C++ stubs (struct and msgpack).

Prints "ready <identity base>" once the back-end is up, then "listing <JSON>": the recordings as
[id, name, size in kB] in list order, read through initializeRecodingList and getRecodingList
batches of 20; stops everything when standard input closes."""

import glob
import json
import os
import sys

import ptcpeer
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
FM, FM_CB = "IFileManagerController", "IFileManagerControllerCallBack"
ADAPTER = 901
# Folder name and clip size in bytes: sizes that truncate differently in kilobytes of 1000.
RECORDINGS = (("CLIP_0001", 1999000), ("CLIP_0002", 999), ("録画_0003", 1000))


def seed(root):
    for factory_set in glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*")):
        for name, size in RECORDINGS:
            folder = os.path.join(factory_set, "data/MXF", name)
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name + ".mxf"), "wb") as f:
                f.truncate(size)
            with open(os.path.join(folder, "VODinfo.xml"), "w", encoding="utf-8") as f:
                f.write('<?xml version="1.0" encoding="utf-8"?>\n<VODinfo/>\n')


def mid(iface, name):
    return IFACES[iface]["methods"][name]["id"]


def listing(panel, client):
    panel.call(IFACES[FM]["id"], mid(FM, "initializeRecodingList"), ptcpeer.pack("int32", client))
    total = None
    records = []
    while True:
        f = panel.next(ADAPTER)
        values = [v for _, _, v in f.items()]
        if f.method == mid(FM_CB, "initializeRecodingListCallBack"):
            total = values[0]
            pos = 0
        elif f.method == mid(FM_CB, "getRecodingListCallBack"):
            form = CAT.FORMS["FileManagerDefine::_tagFileInfo/list"]
            batch = ptcpeer.unpack_list(values[5], form) if values[5] else []
            records += [[r["iID"], r["wstrName"].rstrip(b"\0").decode("utf-8"), r["iSize"]] for r in batch]
            pos = values[1] + values[2]
            if values[3] == 0:
                return records
        else:
            continue
        if total == 0 and f.method == mid(FM_CB, "initializeRecodingListCallBack"):
            return records
        panel.call(IFACES[FM]["id"], mid(FM, "getRecodingList"),
                   ptcpeer.pack("int32", client) + ptcpeer.pack("int32", pos) + ptcpeer.pack("int32", 20))


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seed(ucs.root)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(1), ucs.identity(0), IFACES)
        client = panel.register(FM, adapter=ADAPTER)
        print("ready %d" % ucs.base, flush=True)
        print("listing %s" % json.dumps(listing(panel, client), ensure_ascii=False), flush=True)
        sys.stdin.read()
        panel.close()


if __name__ == "__main__":
    main()
