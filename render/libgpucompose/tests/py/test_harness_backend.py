"""The renderer fed from the back-end: UnitControlService on the emulated card (the shared real-back-end
fixture, its own identity block and root), a Python panel on the next-video interface (68). The 828-byte
records of setNextSceneCallBack and setNextThumbnailScene after selectInput go to gpucompose-harness
unchanged and give a NEXT showing the chosen input's test picture; a take answered as takeMixCallBack
in sixtieths of a second, converted to frames as the main panel does (max(1, round(d x F / 60)), F the
30000/1001 frames of the 1080/60i format the harness runs), switches PGM after that many frames.

usage: test_harness_backend.py <gpucompose-harness> <programs folder> <test images folder>
Environment: that of the real-back-end fixture (ORVANTA_BUILD, UCS_PROGRAM, SYSDAEMONS, PTC_WORKERS,
PTC_CATALOGUE). Exit 0 when the checks hold, 1 otherwise, 77 without a display."""
import os
import shutil
import struct
import sys

import msgpack
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_harness_support as h  # noqa: E402

import ptcpeer  # noqa: E402
import ucsfixture  # noqa: E402

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
NV, NVC = "INextVideoController", "INextVideoControllerCallBack"
INPUT = 1003  # the factory data's third live input, on card port 2


def method(iface, name):
    return CAT[iface]["methods"][name]["id"]


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


def await_frame(panel, object_id, method_id):
    while True:
        f = panel.next(object_id)
        if f.method == method_id:
            return f


records = {}
speed = None
with ucsfixture.RealBackEnd() as ucs:
    ucs.start()
    ucs.wait_ready()
    panel = ucsfixture.Panel(ucs.identity(1), ucs.identity(0), CAT)
    try:
        cid = panel.register(NV, adapter=7)
        # The setup's middle transition rate: 1.5 s.
        setup = "ISystemSetupManager"
        sid = panel.register(setup, adapter=21)
        panel.call(CAT[setup]["id"], method(setup, "setSystemOtherMiddleTransRate"),
                   ptcpeer.pack("int32", sid) + ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", 5))
        await_frame(panel, 21, method(setup + "CallBack", "setSystemOtherMiddleTransRateCallBack"))
        # The NEXT transition: a mix (kind 2), as the main panel's transition pane sets it.
        item = (ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 2) + ptcpeer.pack("wstring", "") + b"\x00" +
                ptcpeer.pack("wstring", "") * 2)
        panel.call(68, method(NV, "setTransType"), item)
        # The speed lever in its middle position: the transition time the setup gives that position.
        panel.call(68, method(NV, "transSpeed"), ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 2))
        panel.call(68, method(NV, "selectInput"),
                   ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 0) + ptcpeer.pack("int32", INPUT))
        wanted = {method(NVC, "setNextSceneCallBack"): "next", method(NVC, "setNextThumbnailScene"): "nextthumb"}
        while len(records) < 2:
            f = panel.next(7)
            if f.method in wanted:
                raw = values(f.payload)[0]
                h.check("%s record is 828 bytes" % wanted[f.method], len(raw) == 828, str(len(raw)))
                records[wanted[f.method]] = raw
        panel.call(68, method(NV, "take"), ptcpeer.pack("int32", cid))
        f = await_frame(panel, 7, method(NVC, "takeMixCallBack"))
        speed = values(f.payload)[0]
    finally:
        panel.close()

h.check("the chosen input is NEXT's background", struct.unpack_from("<ii", records["next"], 0) == (0, 2),
        str(struct.unpack_from("<ii", records["next"], 0)))
h.check("the take's duration is positive", speed > 0, str(speed))
frames = max(1, int(round(speed * (30000.0 / 1001.0) / 60.0)))
print("takeMixCallBack: %.1f sixtieths -> %d frames" % (speed, frames))

root = h.staged()
try:
    files = {"next.scene": records["next"], "thumb.scene": records["nextthumb"]}
    work, tr = h.run(root, ["next @next.scene", "nextthumb @thumb.scene", "frames 2", "dump 1",
                            "mix %d" % frames, "frames %d" % (frames + 1)], files)
    f = 3
    want = h.test_image(3)  # input 2 of the card: the test picture IN_3
    h.compare("NEXT shows the chosen input's test picture", h.picture(work, f, "next"), want, 2)
    thumb = h.picture(work, f, "thn_next")
    h.check("the next thumbnail shows it too", np.abs(thumb[5, 5, :3] - want[5, 5]).max() <= 3,
            str(thumb[5, 5, :3]))
    h.check("the mix runs %d frames" % frames,
            all(tr[f + k]["state"] in (1, 2) for k in range(frames - 1)) and tr[f + frames - 1]["state"] == 3)
    h.compare("PGM switched in the take's last frame", h.picture(work, f + frames - 1, "pgm"), want, 2)
    h.check("and not before", np.abs(h.picture(work, f + frames // 2, "pgm")[5, 5, :3] - want[5, 5]).max() > 20)
finally:
    shutil.rmtree(root, ignore_errors=True)
h.finish()
