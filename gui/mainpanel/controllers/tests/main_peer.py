"""The other end of the main controller's back-end test: the real back-end (ucsfixture) on a root the
project seeder filled, and the sub panel played by the Python frame peer at its identity. Prints
"ready <identity base> <root> <back-end log>" once the back-end is up, then "sub <method>" for every
call the main panel makes on the sub panel's controller (interface 110). As a second panel
registered with the project service it reads from standard input:
    save <name>     stores the project; prints "saved" when the service says so
    load <id>       loads a stored project
    quit
"""

import os
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
PROJECT = "IProjectDataManager"
PROJECT_CB, PROJECT_NOTIFY = 41, 43
SUB_NAMES = {m["id"]: name for name, m in CAT["ISubPanelController"]["methods"].items()}


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        project = panel.register(PROJECT, adapter=PROJECT_CB)
        panel.register_notify(PROJECT, project, adapter=PROJECT_NOTIFY)
        saved = (PROJECT_NOTIFY, CAT["IProjectDataManagerNotify"]["methods"]["saveProjectNotify"]["id"])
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
                elif (f.object_id, f.method) == saved:
                    say("saved")

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        def call(name, values):
            m = CAT[PROJECT]["methods"][name]
            panel.call(76, m["id"], ptcpeer.pack_items(m["items"], values))

        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "save":
                call("saveProject", {"param.iClientID": project, "param.wstrProjectName": words[1]})
            elif words[0] == "load":
                call("loadProject", {"param.iClientID": project, "param.iProjectID": int(words[1]), "param.bForce": 0})
        panel.close()


if __name__ == "__main__":
    main()
