"""The other end of the next controller's back-end tests: the real back-end (ucsfixture) on a root the
project seeder filled, and a panel played by the Python frame peer at the sub panel's identity. As
the sub panel's served controller (interface 110) it prints what the main panel tells it; as a panel
registered with the next-video service (68) it prints that service's notifications.

Both back-ends get the middle transition rate 1.5 s. Prints "ready <identity base> <root> <back-end
log>" once the back-end is up and the panel registered;
then, as frames come:
    subregistered                   the main panel registered its sub panel notify face
    updatePGM <input id> <port>     the main panel told the sub panel the programme input
    takestop                        this panel got takeStopNotify
and reads commands from standard input:
    reference <rate> <input> [logo] the same selection and take by a ptcpeer panel on a second, fresh
                                    back-end (transition 2, rate mode, input, optionally logo 1
                                    selected and on):
                                    "refmix <length>", then "refpacket <body>" for every switcher
                                    packet from the take to its end, then "refdone"
    quit
"""

import os
import re
import sys
import threading
import time

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
NEXT = "INextVideoController"
NEXT_CB, NEXT_NOTIFY = 51, 53
PACKET = re.compile(r"Em 201: SetVideoC:Vd\d+,\d+us,(\d+,[^;]*);")


def method(interface, name):
    return CAT[interface]["methods"][name]["id"]


def pack_call(interface, name, values):
    return ptcpeer.pack_items(CAT[interface]["methods"][name]["items"], values)


def named(interface, name, frame):
    items = CAT[interface]["methods"][name]["items"]
    return dict(zip((n for n, _ in items), (v for _, _, v in frame.items())))


def seed(root):
    seeder.seed(root, transitions=6, effects=True, logos=2, titles=2, stills=2)


def packets(log_path, start):
    with open(log_path, "rb") as f:
        f.seek(start)
        text = f.read().decode("utf-8", "replace")
    return PACKET.findall(text)


def log_size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def switcher_packets(path):
    with open(path, "rb") as f:
        return f.read().count(b"SetVideoC:")


def wait_quiet(path, quiet=1.5, guard=30.0):
    """Until the back-end has sent the board no switcher packet for quiet seconds (its log grows on
    with the card's other lines)."""
    end = time.monotonic() + guard
    count, since = switcher_packets(path), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = switcher_packets(path)
        if now != count:
            count, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return


SETUP, SETUP_CB = "ISystemSetupManager", 61


def set_rates(panel):
    """The middle transition rate 1.5 s (the factory data leave every rate unset)."""
    client = panel.register(SETUP, adapter=SETUP_CB)
    panel.call(114, method(SETUP, "setSystemOtherMiddleTransRate"),
               pack_call(SETUP, "setSystemOtherMiddleTransRate",
                         {"param.iClientID": client, "param.iRateFront": 1, "param.iRateBack": 5}))


def reference(say, rate, input_id, logo):
    """The selection and take as a ptcpeer panel at the main panel's identity of a fresh back-end."""
    with ucsfixture.RealBackEnd() as ucs:
        seed(ucs.root)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(1), ucs.identity(0), CAT)
        set_rates(panel)
        client = panel.register(NEXT, adapter=NEXT_CB)
        panel.register_notify(NEXT, client, adapter=NEXT_NOTIFY)
        calls = [("setTransType", {"trans.clientID": client, "trans.transID": 2}),
                 ("transSpeed", {"speed.clientID": client, "speed.speed": rate}),
                 ("selectInput", {"input.clientID": client, "input.index": 0, "input.inputID": input_id})]
        if logo:
            calls += [("selectLOGO", {"logo.iClientID": client, "logo.eLogoNo": 0, "logo.iLogoID": logo}),
                      ("setLOGOOn", {"status.clientID": client, "status.index": 0, "status.value": logo,
                                     "status.isOn": 1})]
        for name, values in calls:
            items = CAT[NEXT]["methods"][name]["items"]
            full = {n: values.get(n, _default(w)) for n, w in items}
            panel.call(68, method(NEXT, name), ptcpeer.pack_items(items, full))
        wait_quiet(ucs.log_path)
        start = log_size(ucs.log_path)
        panel.call(68, method(NEXT, "take"), ptcpeer.pack("int32", client))
        mix = method("INextVideoControllerCallBack", "takeMixCallBack")
        stop = method("INextVideoControllerNotify", "takeStopNotify")
        end = time.monotonic() + 60
        stopped = False
        while time.monotonic() < end and not stopped:
            try:
                f = panel.next()
            except AssertionError:
                break
            if (f.object_id, f.method) == (NEXT_CB, mix):
                say("refmix %r" % f.items()[0][2])
            elif (f.object_id, f.method) == (NEXT_NOTIFY, stop):
                stopped = True
        wait_quiet(ucs.log_path)
        for body in packets(ucs.log_path, start):
            say("refpacket %s" % body.strip())
        panel.close()
    say("refdone")


def _default(word):
    if word in ("wstring", "raw"):
        return ""
    if word in ("float", "double"):
        return 0.0
    return 0


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seed(ucs.root)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        set_rates(panel)
        client = panel.register(NEXT, adapter=NEXT_CB)
        panel.register_notify(NEXT, client, adapter=NEXT_NOTIFY)
        out = threading.Lock()

        def say(text):
            with out:
                print(text, flush=True)

        sub_register = method("ISubPanelController", "registerNotify")
        update_pgm = method("ISubPanelController", "updatePGM")
        take_stop = method("INextVideoControllerNotify", "takeStopNotify")

        def watch():
            while True:
                try:
                    f = panel.next()
                except AssertionError:
                    continue
                if (f.object_id, f.method) == (110, sub_register):
                    say("subregistered")
                elif (f.object_id, f.method) == (110, update_pgm):
                    v = named("ISubPanelController", "updatePGM", f)
                    say("updatePGM %d %d" % (v["inputItem.iInputID"], v["inputItem.iPortNum"]))
                elif (f.object_id, f.method) == (NEXT_NOTIFY, take_stop):
                    say("takestop")

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "reference":
                base = os.environ["PTC_TEST_IDENTITY_BASE"]
                reference(say, int(words[1]), int(words[2]), int(words[3]) if len(words) > 3 else 0)
                os.environ["PTC_TEST_IDENTITY_BASE"] = base
        panel.close()


if __name__ == "__main__":
    main()
