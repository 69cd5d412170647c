"""The other end of the scene and input pane's back-end test: the real back-end (ucsfixture) on a root
the project seeder filled, and the sub panel played by the Python frame peer at its identity, also
registered with the application-event service and the message centre as the other panels are.
Prints "ready <identity base> <root> <back-end log>" once the back-end is up, then
    sub <method>                 for every call the main panel makes on the sub panel's controller
    appevent <type> <lock>       for every touch-lock event the back-end relays to the panel
    message <id> <text>          for every message the message centre broadcasts
It reads commands from standard input:
    tally <0|1>                  switches GUI tally off or on through the system setup service
    sources                      asks the source service for its list and prints each entry as the
                                 add-source dialog's two columns, "source <kind> | <name>", then
                                 "sources <count>" (kinds: "Video Input <n> (<connector>)", "Internal Source")
    quit"""

import os
import sys
import threading

import ptcpeer
import seeder
import ucsfixture

CATALOGUE = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
CAT = CATALOGUE.INTERFACES
SUB_NAMES = {m["id"]: name for name, m in CAT["ISubPanelController"]["methods"].items()}
APP_CB, APP_NOTIFY = 201, 202
MSG_CB, MSG_NOTIFY = 207, 208
SETUP_CB = 214
SOURCE_CB = 216
# The connector names of the video inputs, by the connector number of the source records.
CONNECTORS = {0: "SDI", 1: "Composite", 2: "RGB", 3: "HDMI"}


def text(v):
    return v.rstrip(b"\0").decode("utf-8", "replace") if isinstance(v, bytes) else str(v)


def source_rows(frame):
    """The dialog's rows built from the source list reply: the video inputs, then the internal sources."""
    values = [v for _, _, v in frame.items()]
    inputs = ptcpeer.unpack_list(values[0], CATALOGUE.FORMS["AddSourceDef::_tagVideoInput/list"])
    internal = ptcpeer.unpack_list(values[3], CATALOGUE.FORMS["AddSourceDef::_tagInternalSource/list"])
    rows = ["Video Input %d (%s) | %s" % (r["index"] + 1, CONNECTORS.get(r["connector"], ""), text(r["name"]))
            for r in inputs]
    return rows + ["Internal Source | %s" % text(r["name"]) for r in internal]


def main():
    with ucsfixture.RealBackEnd() as ucs:
        seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
        ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
        app = panel.register("IAPPEventFilter", adapter=APP_CB)
        panel.register_notify("IAPPEventFilter", app, adapter=APP_NOTIFY)
        msg = panel.register("IMessageCenter", adapter=MSG_CB)
        panel.register_notify("IMessageCenter", msg, adapter=MSG_NOTIFY)
        setup = panel.register("ISystemSetupManager", adapter=SETUP_CB)
        sources = panel.register("ISourceManager", adapter=SOURCE_CB)
        source_list = CAT["ISourceManagerCallBack"]["methods"]["getSourceListCallBack"]["id"]
        app_event = CAT["IAPPEventFilterNotify"]["methods"]["postAPPEventFilterNotify"]["id"]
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
                elif (f.object_id, f.method) == (APP_NOTIFY, app_event):
                    values = [v for _, _, v in f.items()]
                    say("appevent %d %d" % (values[1], values[2]))
                elif (f.object_id, f.method) == (SOURCE_CB, source_list):
                    rows = source_rows(f)
                    for r in rows:
                        say("source %s" % r)
                    say("sources %d" % len(rows))
                elif (f.object_id, f.method) == (MSG_NOTIFY, posted):
                    values = [v for _, _, v in f.items()]
                    text = values[4]
                    if isinstance(text, bytes):
                        text = text.rstrip(b"\0").decode("utf-8", "replace")
                    say(("message %d %s" % (values[5], text)).rstrip())

        threading.Thread(target=watch, daemon=True).start()
        say("ready %d %s %s" % (ucs.base, ucs.root, ucs.log_path))
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "tally":
                m = CAT["ISystemSetupManager"]["methods"]["setSystemOtherGUITallyEnable"]
                panel.call(CAT["ISystemSetupManager"]["id"], m["id"],
                           ptcpeer.pack_items(m["items"], {"param.iClientID": setup,
                                                            "param.bIsGUITallyEnable": int(words[1])}))
            elif words[0] == "sources":
                panel.call(CAT["ISourceManager"]["id"], CAT["ISourceManager"]["methods"]["getSourceList"]["id"],
                           ptcpeer.pack("int32", sources))
        panel.close()


if __name__ == "__main__":
    main()
