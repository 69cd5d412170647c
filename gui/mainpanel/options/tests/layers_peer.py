"""The other end of the logo and title panes' back-end tests: the real back-end (ucsfixture) on a root
the project seeder filled with the given number of logos per layer, and the sub panel played by the
Python frame peer at its identity, also registered with the message centre as the other panels are.
Prints "ready <identity base> <root> <back-end log>" once the back-end is up, then
    sub <method>                 for every call the main panel makes on the sub panel's controller
    message <id> <text>          for every message the message centre broadcasts
    titler <method> <JSON>       for every frame the titler (played at its identity) receives
and reads commands from standard input:
    rename <port> <name>         renames an input in the input list and both title layers, as the
                                 system setup does
    callback <target> <folder> [<path>...]
                                 the titler's creation callback to the registered panel ("sent
                                 <target>" once it is sent)
    quit                         (or the end of standard input) ends it.

The number of logos per layer comes from LAYERS_PEER_LOGOS (2 without it), that of titles per layer
from LAYERS_PEER_TITLES (2 without it); LAYERS_PEER_INPUT_TITLES=1 adds two titles of video input 3 to
layer 1 (of the input on port LAYERS_PEER_INPUT_PORT with it)."""

import json

import glob
import os
import re
import shutil
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
SUB_NAMES = {m["id"]: name for name, m in CAT["ISubPanelController"]["methods"].items()}
MSG_CB, MSG_NOTIFY = 207, 208


def plain(v):
    # A wide string travels as UTF-8 text with its terminating NUL.
    return v.decode("utf-8", "replace").rstrip("\x00") if isinstance(v, bytes) else v


def library_logos(root):
    """Makes each seeded logo a logo of the library, as the back-end keeps one: a folder named by the
    project list's path, holding the picture, its prepared pictures and its record. A seeder that
    already wrote folders is left as it is."""
    for factory_set in glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*")):
        project = os.path.join(factory_set, "resources/Projects/CurrentProject/ProjectResource")
        library = os.path.join(factory_set, "data", "Logos")
        for layer in (1, 2):
            listing = os.path.join(project, "Logo%dList.xml" % layer)
            if not os.path.exists(listing):
                continue
            with open(listing, encoding="utf-8") as f:
                rows = re.findall(r'<Logo [^>]*name="([^"]*)"[^>]*path="([^"]*)"', f.read())
            for name, path in rows:
                folder = os.path.join(library, path)
                if not os.path.isfile(folder):
                    continue
                picture = folder + ".seed"
                os.replace(folder, picture)
                os.makedirs(folder)
                base = os.path.basename(path)
                for kept in (base, "Thumbnail.png", "GPURender.png"):
                    shutil.copyfile(picture, os.path.join(folder, kept))
                os.remove(picture)
                with open(os.path.join(folder, "DataLogo.xml"), "w", encoding="utf-8") as f:
                    f.write(seeder.HEADER + '<root>\n  <property name="%s" posX="0" posY="0" width="320" '
                            'height="180"/>\n  <images imagePath="%s/%s" thumbnailPath="%s/Thumbnail.png" '
                            'middleImagePath="%s/GPURender.png"/>\n</root>\n' % (name, path, base, path, path))


def library_titles(root):
    """Makes each seeded still title a picture of the title-image library, as the back-end keeps one (a
    folder named by the project list's path with its record); folders already there are left."""
    frame = 40
    for factory_set in glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*")):
        project = os.path.join(factory_set, "resources/Projects/CurrentProject/ProjectResource")
        library = os.path.join(factory_set, "data", "TitleImages")
        for layer in (1, 2):
            listing = os.path.join(project, "Title%dList.xml" % layer)
            if not os.path.exists(listing):
                continue
            with open(listing, encoding="utf-8") as f:
                rows = re.findall(r'<Title [^>]*Name="([^"]*)"[^>]*Path="([^"]*)"', f.read())
            for name, path in rows:
                if os.path.isfile(os.path.join(library, path)):
                    os.remove(os.path.join(library, path))
                    seeder._title_image(library, path, name, frame)
                    frame += 1


def input_titles(root, port):
    """Two titles of one video input (port 2, input 3, unless told) after layer 1's seeded titles, as a
    layer keeps an input."""
    for factory_set in glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*")):
        listing = os.path.join(factory_set, "resources/Projects/CurrentProject/ProjectResource", "Title1List.xml")
        with open(listing, encoding="utf-8") as f:
            text = f.read()
        rows = "".join('  <Title ID="%d" Name="IN%d" Path="" Type="input" Portnum="%d"/>\n' % (i, port + 1, port)
                       for i in (3003, 3103))
        text = text.replace("  <TitleOrder", rows + "  <TitleOrder", 1)
        text = re.sub(r'Order="([^"]*)#"', lambda m: 'Order="%s3003,3103,#"' % m.group(1), text, count=1)
        seeder._write(listing, text)


def main():
    logos = int(os.environ.get("LAYERS_PEER_LOGOS", "2"))
    titles = int(os.environ.get("LAYERS_PEER_TITLES", "2"))
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=logos, titles=titles, stills=2)
        library_logos(ucs.root)
        library_titles(ucs.root)
        if os.environ.get("LAYERS_PEER_INPUT_TITLES") == "1":
            input_titles(ucs.root, int(os.environ.get("LAYERS_PEER_INPUT_PORT", "2")))
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        msg = panel.register("IMessageCenter", adapter=MSG_CB)
        panel.register_notify("IMessageCenter", msg, adapter=MSG_NOTIFY)
        posted = CAT["IMessageCenterNotify"]["methods"]["postMessageNotify"]["id"]
        out = threading.Lock()

        def say(text):
            with out:
                print(text, flush=True)

        def watch():
            while True:
                try:
                    f = panel.next()
                except AssertionError:
                    continue
                if f.object_id == 110:
                    say("sub %s" % SUB_NAMES.get(f.method, str(f.method)))
                elif (f.object_id, f.method) == (MSG_NOTIFY, posted):
                    values = [v for _, _, v in f.items()]
                    text = values[4]
                    if isinstance(text, bytes):
                        text = text.rstrip(b"\0").decode("utf-8", "replace")
                    say(("message %d %s" % (values[5], text)).rstrip())

        threading.Thread(target=watch, daemon=True).start()

        # The titler at its own identity: keeps where the panel's callback goes.
        titler = ucsfixture.Panel(ucs.identity(3), ucs.identity(0), CAT)
        reg = {"adapter": None, "port": None, "sender": None}
        register = CAT["ITitler"]["methods"]["registerCallBack"]["id"]

        def watch_titler():
            while True:
                try:
                    f = titler.next()
                except AssertionError:
                    continue
                values = [plain(v) for _, _, v in f.items()] if f.payload != ptcpeer.NO_ARGUMENTS else []
                if f.method == register:
                    reg["adapter"], reg["port"] = values[0], values[1]
                say("titler %d %s" % (f.method, json.dumps(values)))

        threading.Thread(target=watch_titler, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "rename" and len(words) >= 3:
                # The setup page hands a rename to every list that shows the input, each named by its
                # list type (3 and 4 are the title layers).
                for interface, name, kind in (("IInputManager", "updateInputName", 0),
                                              ("ITitlerManager", "updateInputNameInTitle1", 3),
                                              ("ITitlerManager", "updateInputNameInTitle2", 4)):
                    values = {"info.portNo": int(words[1]), "info.name": " ".join(words[2:]), "info.listType": kind}
                    m = CAT[interface]["methods"][name]
                    panel.call(CAT[interface]["id"], m["id"], ptcpeer.pack_items(m["items"], values))
            elif words[0] == "callback" and len(words) >= 3 and reg["port"] is not None:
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
        panel.close()


if __name__ == "__main__":
    main()
