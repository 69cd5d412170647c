"""The other end of the list controllers' back-end tests: the real back-end (ucsfixture) on a root the
project seeder filled (two effects, two logos and two titles per layer, two stills) with one logo in
its logo library ("Library Logo"), and the titler
played by the Python frame peer at the titler's identity.

Prints "ready <identity base> <root> <back-end log>" once the back-end is up; then every frame the
titler receives as "titler <method> <values as JSON>", and reads commands from standard input:
    callback <target> <folder> [<path>...]   the titler's creation callback to the registered panel
    quit"""

import json
import os
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES


def plain(v):
    # A wide string travels as UTF-8 text with its terminating NUL.
    return v.decode("utf-8", "replace").rstrip("\x00") if isinstance(v, bytes) else v


def library_logo(root, name):
    """One logo of the logo library (a folder with its record and pictures) in every factory set."""
    for factory_set in seeder._factory_sets(root):
        folder = os.path.join(factory_set, "data", "Logos", name)
        os.makedirs(folder, exist_ok=True)
        for picture in ("Hardware.png", "GPURender.png", "Thumbnail.png"):
            seeder._picture(os.path.join(folder, picture), 40)
        with open(os.path.join(folder, "DataLogo.xml"), "w", encoding="utf-8") as f:
            f.write(seeder.HEADER + '<logo>\n  <property name="%s" posX="0" posY="0" width="160" height="160"/>\n'
                    '  <images imagePath="Hardware.png" thumbnailPath="Thumbnail.png" middleImagePath="GPURender.png"/>\n'
                    '</logo>\n' % name)


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        library_logo(ucs.root, "Library Logo")
        ucs.start()
        ucs.wait_ready()
        titler = ucsfixture.Panel(ucs.identity(3), ucs.identity(0), CAT)
        out = threading.Lock()
        reg = {"adapter": None, "port": None, "sender": None}
        register = CAT["ITitler"]["methods"]["registerCallBack"]["id"]

        def say(text):
            with out:
                print(text, flush=True)

        def watch():
            while True:
                try:
                    f = titler.next()
                except AssertionError:
                    continue
                values = [plain(v) for _, _, v in f.items()] if f.payload != ptcpeer.NO_ARGUMENTS else []
                if f.method == register:
                    reg["adapter"], reg["port"] = values[0], values[1]
                say("titler %d %s" % (f.method, json.dumps(values)))

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "callback":
                paths = b"".join(ptcpeer.pack("wstring", p) for p in words[3:])
                payload = (ptcpeer.pack("int", int(words[1])) + ptcpeer.pack("wstring", words[2]) +
                           ptcpeer.pack("raw", paths) + ptcpeer.pack("int", len(paths)) +
                           ptcpeer.pack("int", len(words) - 3))
                if reg["sender"] is None:
                    reg["sender"] = ptcpeer.Sender(reg["port"])
                reg["sender"].send(ptcpeer.make_frame(ptcpeer.module_of(reg["port"]), reg["adapter"], 1, payload,
                                                      callback=True))
                say("sent %s" % words[1])
        titler.listener.close()


if __name__ == "__main__":
    main()
