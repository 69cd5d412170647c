"""The other end of the AUX pane's back-end test: the real back-end (ucsfixture) on a root the project
seeder filled, and a panel played by the Python frame peer at the sub panel's identity, registered
with the next-video service and the message centre as the other panels are.

Prints "ready <identity base> <root> <back-end log>" once the back-end is up and the panel registered;
then, as frames come:
    message <id> <text>          for every message the message centre broadcasts
and reads commands from standard input:
    selectaux <id>               the panel selects AUX source id (selectAUX), then prints "selected"
    take                         the panel takes NEXT to PGM, then prints "taken"
    quit
"""

import os
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
NEXT = "INextVideoController"
NEXT_CB, NEXT_NOTIFY = 51, 53
MSG_CB, MSG_NOTIFY = 207, 208


def _default(word):
    if word in ("wstring", "raw"):
        return ""
    if word in ("float", "double"):
        return 0.0
    return 0


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        client = panel.register(NEXT, adapter=NEXT_CB)
        panel.register_notify(NEXT, client, adapter=NEXT_NOTIFY)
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
                if (f.object_id, f.method) == (MSG_NOTIFY, posted):
                    values = [v for _, _, v in f.items()]
                    text = values[4]
                    if isinstance(text, bytes):
                        text = text.rstrip(b"\0").decode("utf-8", "replace")
                    say(("message %d %s" % (values[5], text)).rstrip())

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        select = CAT[NEXT]["methods"]["selectAUX"]
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "selectaux":
                values = {n: _default(w) for n, w in select["items"]}
                values["aux.iClientID"] = client
                values["aux.iAuxID"] = int(words[1])
                panel.call(CAT[NEXT]["id"], select["id"], ptcpeer.pack_items(select["items"], values))
                say("selected")
            elif words[0] == "take":
                panel.call(CAT[NEXT]["id"], CAT[NEXT]["methods"]["take"]["id"], ptcpeer.pack("int32", client))
                say("taken")
        panel.close()


if __name__ == "__main__":
    main()
