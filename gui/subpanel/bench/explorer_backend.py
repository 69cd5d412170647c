"""The real back-end (ucsfixture) on a temporary root whose factory data holds 2000 recordings, and a
ptcpeer client of its file manager service at the main panel's identity: the bare pull the explorer's
reload is measured against.

Prints "ready <identity base>" once the back-end is up; then, for each line "pull" on standard input,
reads the whole recording list through initializeRecodingList and getRecodingList batches of 20 (100
batches) and prints "pulled <records> <nanoseconds>"; stops everything when standard input closes."""

import glob
import os
import sys
import time

import ptcpeer
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
FM, FM_CB = "IFileManagerController", "IFileManagerControllerCallBack"
ADAPTER = 901
COUNT = 2000
BATCH = 20


def seed(root):
    for factory_set in glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*")):
        for i in range(COUNT):
            name = "CLIP_%04d" % (i + 1)
            folder = os.path.join(factory_set, "data/MXF", name)
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name + ".mxf"), "wb") as f:
                f.truncate(1000 * (i + 1))
            with open(os.path.join(folder, "VODinfo.xml"), "w", encoding="utf-8") as f:
                f.write('<?xml version="1.0" encoding="utf-8"?>\n<VODinfo/>\n')


def mid(iface, name):
    return IFACES[iface]["methods"][name]["id"]


def pull(panel, client):
    """The whole list as the explorer's controller reads it: the count, then batches until none remain."""
    form = CAT.FORMS["FileManagerDefine::_tagFileInfo/list"]
    panel.call(IFACES[FM]["id"], mid(FM, "initializeRecodingList"), ptcpeer.pack("int32", client))
    records = 0
    while True:
        f = panel.next(ADAPTER)
        values = [v for _, _, v in f.items()]
        if f.method == mid(FM_CB, "initializeRecodingListCallBack"):
            if values[0] == 0:
                return records
            pos = 0
        elif f.method == mid(FM_CB, "getRecodingListCallBack"):
            records += len(ptcpeer.unpack_list(values[5], form)) if values[5] else 0
            pos = values[1] + values[2]
            if values[3] == 0:
                return records
        else:
            continue
        panel.call(IFACES[FM]["id"], mid(FM, "getRecodingList"),
                   ptcpeer.pack("int32", client) + ptcpeer.pack("int32", pos) + ptcpeer.pack("int32", BATCH))


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seed(ucs.root)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(1), ucs.identity(0), IFACES)
        client = panel.register(FM, adapter=ADAPTER)
        print("ready %d" % ucs.base, flush=True)
        for line in sys.stdin:
            if line.strip() != "pull":
                continue
            start = time.perf_counter_ns()
            records = pull(panel, client)
            print("pulled %d %d" % (records, time.perf_counter_ns() - start), flush=True)
        panel.close()


if __name__ == "__main__":
    main()
