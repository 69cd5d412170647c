"""The other end of the main panel's message test: the real back-end (ucsfixture) and a panel played
by the Python frame peer at the sub panel's identity, registered with the message centre.

Prints "ready <identity base>" once the back-end is up and the panel registered; then reads commands
from standard input:
    post <id> [<box type> [<first argument>]]     posts the message as the sub panel
    quit
and prints "close <id> <close type>" for every reply broadcast the panel receives."""

import os
import sys
import threading

import ptcpeer
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES


def pack_items(name, values):
    items = CAT["IMessageCenter"]["methods"][name]["items"]
    return b"".join(ptcpeer.pack(word, values[item]) for item, word in items)


def notify_method(name):
    notify = next(e for e in CAT.values() if e["role"] == "notify" and e["id"] == 67)
    return notify["methods"][name]["id"]


def main():
    with ucsfixture.RealBackEnd() as ucs:
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        cid = panel.register("IMessageCenter", adapter=7)
        panel.register_notify("IMessageCenter", cid, adapter=8)
        close_id = notify_method("closeMessageNotify")
        out = threading.Lock()

        def watch():
            while True:
                try:
                    f = panel.next(8)
                except AssertionError:
                    continue
                if f.method == close_id:
                    values = [v for _, _, v in f.items()]
                    # clientID, closeType, messageID
                    with out:
                        print("close %d %d" % (values[2], values[1]), flush=True)

        threading.Thread(target=watch, daemon=True).start()
        with out:
            print("ready %d" % ucs.base, flush=True)
        post = CAT["IMessageCenter"]["methods"]["postMessage"]["id"]
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "post":
                mid = int(words[1])
                box = int(words[2]) if len(words) > 2 else -1
                arg1 = words[3] if len(words) > 3 else ""
                param = {"param.clientID": cid, "param.topWindow": 2, "param.boxType": box,
                         "param.extraText": "", "param.text": arg1, "param.messageID": mid}
                panel.call(65, post, pack_items("postMessage", param))
        panel.close()


if __name__ == "__main__":
    main()
