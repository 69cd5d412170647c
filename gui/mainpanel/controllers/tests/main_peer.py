"""The other end of the main controller's back-end test: the real back-end (ucsfixture) on a root the
project seeder filled, and the sub panel played by the Python frame peer at its identity. Prints
"ready <identity base> <root> <back-end log>" once the back-end is up, then "sub <method>" for every
call the main panel makes on the sub panel's controller (interface 110); reads "quit" from standard
input.
"""

import os
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
SUB_NAMES = {m["id"]: name for name, m in CAT["ISubPanelController"]["methods"].items()}


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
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

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        for line in sys.stdin:
            if line.split()[:1] == ["quit"]:
                break
        panel.close()


if __name__ == "__main__":
    main()
