"""The other end of the option pane's back-end tests: the real back-end (ucsfixture) on a root the
project seeder filled, and a panel played by the Python frame peer at the sub panel's identity,
registered with the current-status service.

Prints "ready <identity base> <root>" once the back-end is up and the panel registered; then, as
frames come:
    auxlock <0|1>                   the main panel told the sub panel setAuxLockFromMain
    subeffect <effect id>           the main panel opened the sub panel's effect tab (selectEffect)
and reads commands from standard input:
    protected logo1                 asks the current-status service: "protected logo1 <0|1>"
    quit
"""

import os
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
ST, ST_CB = "ICurrentStatusManager", 21


def method(interface, name):
    return CAT[interface]["methods"][name]["id"]


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        client = panel.register(ST, adapter=ST_CB)
        out = threading.Lock()

        def say(text):
            with out:
                print(text, flush=True)

        aux_lock = method("ISubPanelController", "setAuxLockFromMain")
        logo1 = method("ICurrentStatusManagerCallBack", "getLogo1IsProtectedCallBack")
        sub_effect = method("ISubPanelController", "selectEffect")
        effect_items = CAT["ISubPanelController"]["methods"]["selectEffect"]["items"]

        def watch():
            while True:
                try:
                    f = panel.next()
                except AssertionError:
                    continue
                if (f.object_id, f.method) == (110, aux_lock):
                    say("auxlock %d" % int(f.items()[-1][2]))
                elif (f.object_id, f.method) == (110, sub_effect):
                    values = dict(zip((n for n, _ in effect_items), (v for _, _, v in f.items())))
                    ids = [v for n, v in values.items() if n.endswith("iEffectID")]
                    say("subeffect %d" % (ids[0] if ids else -1))
                elif (f.object_id, f.method) == (ST_CB, logo1):
                    say("protected logo1 %d" % int(f.items()[-1][2]))

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s" % (ucs.base, ucs.root))
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[:2] == ["protected", "logo1"]:
                panel.call(29, method(ST, "getLogo1IsProtected"), ptcpeer.pack("int32", client))
        panel.close()


if __name__ == "__main__":
    main()
