"""The other end of the camera snapshot pane's back-end test: the real back-end (ucsfixture) with its
emulated cameras answering (the card library's false-data mode) and three snapshots on cameras 1 and
2 in the project it starts with (the third empty), each naming its picture file in the project's
snapshot folder; the sub panel played by the Python frame peer, the second panel the back-end waits
for before it starts its cameras.

Prints "ready <identity base> <root> <back-end log>" once the back-end is up. Reads commands:
    register    registers the sub panel with the camera service: "camregistered <client id>"
    quit        (or the end of its input) stops."""

import glob
import os
import sys

import ptcpeer
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
CAM_CB, CAM_NOTIFY = 40, 41


def main():
    with ucsfixture.RealBackEnd() as ucs:
        config = os.path.join(ucs.root, "usr/share/orvanta/ConfigFiles")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "audio_false_data.txt"), "w") as f:
            f.write("true\n")
        rows = "".join('  <cameraSs uuid="%d" id="%d" name="Snap %d-%d" thumbnailPath="Cam%d_%d.png" isEmpty="%s"/>\n'
                       % (c, i, c, i, c, i, "true" if i == 2 else "false") for c in (1, 2) for i in range(3))
        for factory_set in glob.glob(os.path.join(ucs.root, "usr/share/orvanta/root", "DefaultData_*")):
            folder = os.path.join(factory_set, "resources/Projects/CurrentProject/CameraSnapShot")
            os.makedirs(folder, exist_ok=True)
            for name in ("CameraSsList.xml", "CameraSsListB.xml"):
                if os.path.lexists(os.path.join(folder, name)):
                    os.unlink(os.path.join(folder, name))
            with open(os.path.join(folder, "CameraSsList.xml"), "w", encoding="utf-8") as f:
                f.write('<?xml version="1.0" encoding="utf-8"?>\n<root>\n%s</root>\n' % rows)
        ucs.start()
        ucs.wait_ready()
        print("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path), flush=True)
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "register":
                cid = panel.register("ICameraController", CAM_CB)
                panel.register_notify("ICameraController", cid, CAM_NOTIFY)
                print("camregistered %d" % cid, flush=True)
        panel.close()


if __name__ == "__main__":
    main()
