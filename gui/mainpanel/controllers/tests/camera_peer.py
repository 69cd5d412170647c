"""The other end of the camera notice test: the real back-end (ucsfixture) with its emulated cameras
answering (the card library's false-data mode), and the sub panel played by the Python frame peer,
registered with the camera service's callback and notices, as the second panel the back-end waits for
before it starts its cameras.

Prints "ready <identity base> <root> <back-end log>" once the back-end is up; then "camregistered"
when the sub panel has registered. Reads "quit" (or the end of its input) to stop."""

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
