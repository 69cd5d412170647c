"""The other end of the controllers' back-end tests: the real back-end (ucsfixture) on a root the
project seeder filled (six transitions, two effects, two logos and two titles per layer, two stills),
and a panel played by the Python frame peer at the sub panel's identity, registered with the
current-status, power and project-data services.

Prints "ready <identity base> <root> <back-end log>" once the back-end is up and the panel registered; then reads
commands from standard input:
    input                   asks the current-status service for the selected input: "input <id>"
    save <name>             stores the working project under name: "saved" once it is stored
    load <project id>       loads a stored project; every load notification prints "load <state>"
    sub <method> [<int>...] calls the main panel's sub panel notify face as the sub panel does
    exit                    waits for the back-end's end: "exit <status>" and "journal <event>" lines
    quit
and prints "willpoweroff" and "poweroff" for the power notifications; on "poweroff" the panel
releases itself as the power service's client, as a panel does. As the sub panel's served controller
(interface 110) it prints "subregistered <count>" for each notify registration it receives."""

import json
import os
import sys
import threading
import time

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
ST, POWER, PROJECT = "ICurrentStatusManager", "IPowerManager", "IProjectDataManager"
# Adapter ids of the panel's callback and notify faces.
ST_CB, POWER_CB, POWER_NOTIFY, PROJECT_CB, PROJECT_NOTIFY = 21, 31, 33, 41, 43


def method(interface, name):
    return CAT[interface]["methods"][name]["id"]


def pack_call(interface, name, values):
    return ptcpeer.pack_items(CAT[interface]["methods"][name]["items"], values)


def values(frame):
    return [v for _, _, v in frame.items()]


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        ids = {ST: panel.register(ST, adapter=ST_CB), POWER: panel.register(POWER, adapter=POWER_CB),
               PROJECT: panel.register(PROJECT, adapter=PROJECT_CB)}
        panel.register_notify(POWER, ids[POWER], adapter=POWER_NOTIFY)
        panel.register_notify(PROJECT, ids[PROJECT], adapter=PROJECT_NOTIFY)
        out = threading.Lock()
        sub = {"registrations": 0, "adapter": None, "port": None, "sender": None}
        sub_register = method("ISubPanelController", "registerNotify")

        def say(text):
            with out:
                print(text, flush=True)

        callbacks = {(ST_CB, method("ICurrentStatusManagerCallBack", "getInputSelectedCallBack")): "input",
                     (POWER_NOTIFY, method("IPowerManagerNotify", "willPowerOffNotify")): "willpoweroff",
                     (POWER_NOTIFY, method("IPowerManagerNotify", "powerOff")): "poweroff",
                     (PROJECT_NOTIFY, method("IProjectDataManagerNotify", "saveProjectNotify")): "saved",
                     (PROJECT_NOTIFY, method("IProjectDataManagerNotify", "loadNotify")): "load"}

        def watch():
            while True:
                try:
                    f = panel.next()
                except AssertionError:
                    continue
                if (f.object_id, f.method) == (110, sub_register):
                    sub["adapter"], sub["port"] = values(f)[0], values(f)[1]
                    sub["registrations"] += 1
                    say("subregistered %d" % sub["registrations"])
                    continue
                what = callbacks.get((f.object_id, f.method))
                if what in ("input", "load"):
                    say("%s %d" % (what, values(f)[-1]))
                elif what == "poweroff":
                    say(what)
                    panel.call(71, method(POWER, "closeClient"), ptcpeer.pack("int32", ids[POWER]))
                elif what:
                    say(what)

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "input":
                panel.call(29, method(ST, "getInputSelected"), ptcpeer.pack("int32", ids[ST]))
            elif words[0] == "save":
                panel.call(76, method(PROJECT, "saveProject"),
                           pack_call(PROJECT, "saveProject",
                                     {"param.iClientID": ids[PROJECT], "param.wstrProjectName": words[1]}))
            elif words[0] == "load":
                panel.call(76, method(PROJECT, "loadProject"),
                           pack_call(PROJECT, "loadProject", {"param.iClientID": ids[PROJECT],
                                                              "param.iProjectID": int(words[1]), "param.bForce": 0}))
            elif words[0] == "sub":
                notify = next(e for e in CAT.values() if e["role"] == "notify" and e["id"] == 111)
                m = notify["methods"][words[1]]
                args = [int(w) for w in words[2:]]
                payload = b"".join(ptcpeer.pack(word, v) for (_, word), v in zip(m["items"], args))
                if sub["sender"] is None:
                    sub["sender"] = ptcpeer.Sender(sub["port"])
                sub["sender"].send(ptcpeer.make_frame(ptcpeer.module_of(sub["port"]), sub["adapter"], m["id"],
                                                      payload or ptcpeer.NO_ARGUMENTS, callback=True))
            elif words[0] == "exit":
                end = time.monotonic() + 90
                exits = []
                while time.monotonic() < end and not exits:
                    exits = [e for e in ucs.journal() if e.get("event") == "child-exit"]
                    time.sleep(0.05)
                for e in ucs.journal():
                    say("journal %s" % json.dumps(e))
                say("exit %s" % (exits[0]["status"] if exits else "none"))
        panel.close()


if __name__ == "__main__":
    main()
