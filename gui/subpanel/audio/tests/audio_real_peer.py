"""The real back-end (ucsfixture) for the audio views' tests, with a panel played by the Python frame
peer at the main panel's identity, registered with the audio mixer service. Prints
"ready <identity base> <root>" once both are up, then "packet <line>" for every "Em 201: SetAudioC" line
the back-end's emulated card logs. Standard input:
    direct <channel> <level>     the panel's own setCustomFaderLevel request
    eqhigh <channel> <value>     the panel's own setEQHighLevel request to the access service
    quit"""

import os
import sys
import threading

import ptcpeer
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES
OUT = threading.Lock()


def main():
    with ucsfixture.RealBackEnd() as ucs:
        lines = ucs.start()
        ucs.wait_ready()
        panel = ucsfixture.Panel(ucs.identity(1), ucs.identity(0), CAT)
        cid = panel.register("IAudioMixerController", adapter=5)
        access_cid = panel.register("IAudioAccessController", adapter=6)

        def forward():
            while True:
                line = lines.lines.get()
                if "Em 201: SetAudioC" in line:
                    with OUT:
                        print("packet " + line, flush=True)

        threading.Thread(target=forward, daemon=True).start()
        with OUT:
            print("ready %d %s" % (ucs.base, ucs.root), flush=True)
        method = CAT["IAudioMixerController"]["methods"]["setCustomFaderLevel"]
        eq = CAT["IAudioAccessController"]["methods"]["setEQHighLevel"]
        for line in sys.stdin:
            words = line.split()
            if not words or words[0] == "quit":
                break
            if words[0] == "direct":
                values = {"param.faderNumber": int(words[1]), "param.level": float(words[2]), "param.clientID": cid}
                payload = b"".join(ptcpeer.pack(word, values[item]) for item, word in method["items"])
                panel.call(13, method["id"], payload)
            if words[0] == "eqhigh":
                values = {"param.faderNumber": int(words[1]), "param.value": float(words[2]),
                          "param.clientID": access_cid}
                payload = b"".join(ptcpeer.pack(word, values[item]) for item, word in eq["items"])
                panel.call(4, eq["id"], payload)
        panel.close()


if __name__ == "__main__":
    main()
