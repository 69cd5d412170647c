"""Writes recording targets for the GUI probe: for every callback and notify interface of the service
ids given, a class that prints each call it receives (integers with their values), and one function
that registers a client of a service the way the panels do (callback first, the notify registration
from inside the client-id reply). Test support only; the stubs themselves come from ptcgen.

    make_recorders.py <ipc folder> <output header> <service id>...
"""
import os
import sys

sys.path.insert(0, sys.argv[1])
from ptcgen import load_records, load_tables  # noqa: E402
from ptcgen.cpp import method_sig  # noqa: E402
from ptcgen.tables import INTEGER_WORDS  # noqa: E402


def main():
    ipc, out, ids = sys.argv[1], sys.argv[2], [int(a) for a in sys.argv[3:]]
    records, _ = load_records(os.path.join(ipc, "records"))
    tables = {t["interfaces"]["service"]["id"]: t for t in load_tables(os.path.join(ipc, "interfaces"), records)}
    lines = ["// Written by make_recorders.py at build time; do not edit.", "#pragma once", ""]
    lines += ['#include "I%s.h"' % tables[i]["interfaces"]["service"]["name"][1:] for i in ids]
    lines += ["", "#include <functional>", "#include <memory>", "#include <string>", "#include <vector>", "",
              "namespace recorders {", "",
              "// Prints one line: the interface id, the operation and its integer arguments.",
              "void record(long iface, const char* op, const std::string& values);", "",
              "// Runs once a client has its id (and its notify registration went out): service id, client id,",
              "// the service's stub.",
              "inline std::function<void(long, int, void*)>& afterClientId() {",
              "    static std::function<void(long, int, void*)> hook;", "    return hook;", "}", ""]
    makers = []
    for i in ids:
        t = tables[i]
        ifs = t["interfaces"]
        for role in ("callback", "notify"):
            if role not in ifs:
                continue
            name = ifs[role]["name"]
            cls = name[1:] + "Recorder"
            lines.append(f"class {cls} : public {name} {{")
            lines.append("public:")
            lines.append("    std::function<void(int)> onClientId;")
            for m in t[f"{role}_methods"]:
                sig = method_sig(t, m, records)
                ints = [a.name for a in m["args"] if a.word in INTEGER_WORDS and a.kind[0] == "scalar"]
                shown = list(ints)
                for a in m["args"]:
                    if a.kind[0] == "record":
                        # A record's integer items, in wire order.
                        shown += [f"{a.name}.{it.name}" for it in records[a.kind[1]]["forms"][a.kind[2]]
                                  if it.kind[0] == "scalar" and it.word in INTEGER_WORDS]
                values = " + ".join(f'" " + std::to_string(static_cast<long long>({v}))' for v in shown) or '""'
                body = f'record({ifs[role]["id"]}, "{m["name"]}", {values});'
                if t.get("client_id") and role == "callback" and m["name"] == t["client_id"]["name"]:
                    body += f" if (onClientId) onClientId(static_cast<int>({m['args'][0].name}));"
                unused = "".join(f" (void){a.name};" for a in m["args"] if a.name not in ints and a.kind[0] != "record")
                lines.append(f"    {sig} override {{{unused} {body} }}")
            lines.append("};")
            lines.append("")
        svc = ifs["service"]["name"]
        reg_cb = next((m for m in t["service_methods"] if m.get("kind") == "register_callback"), None)
        reg_nt = next((m for m in t["service_methods"] if m.get("kind") == "register_notify"), None)
        body = [f"    auto* service = static_cast<{svc}*>(stub);"]
        if "notify" in ifs and reg_nt:
            body.append(f"    auto* notify = keep<{ifs['notify']['name'][1:]}Recorder>(kept);")
        if "callback" in ifs and reg_cb:
            body.append(f"    auto* callback = keep<{ifs['callback']['name'][1:]}Recorder>(kept);")
            if "notify" in ifs and reg_nt:
                rec = t["notify_record"]
                body.append(f"    callback->onClientId = [service, notify](int id) {{ {rec['name']} r; "
                            f"r.{rec['members'][0]} = notify; r.{rec['members'][1]} = id; service->{reg_nt['name']}(r); "
                            f"if (afterClientId()) afterClientId()({i}, id, service); }};")
            else:
                body.append(f"    callback->onClientId = [service](int id) {{ "
                            f"if (afterClientId()) afterClientId()({i}, id, service); }};")
            body.append(f"    service->{reg_cb['name']}(callback);")
        elif reg_nt:
            rec = t["notify_record"]
            body.append(f"    {rec['name']} r; r.{rec['members'][0]} = notify; r.{rec['members'][1]} = 0; "
                        f"service->{reg_nt['name']}(r);")
        makers.append((i, body))
    lines.append("// A recorder owned by kept, released with it.")
    lines.append("template <typename R> R* keep(std::vector<std::shared_ptr<void>>& kept) {")
    lines.append("    R* r = new R;")
    lines.append("    kept.emplace_back(r, [](void* p) { delete static_cast<R*>(p); });")
    lines.append("    return r;")
    lines.append("}")
    lines.append("")
    lines.append("// Registers a client of the service on the stub (made for that id); its recorders go into kept.")
    lines.append("inline bool registerClient(long id, void* stub, std::vector<std::shared_ptr<void>>& kept) {")
    lines.append("    switch (id) {")
    for i, body in makers:
        lines.append(f"    case {i}: {{")
        lines += ["    " + b for b in body]
        lines.append("        return true;")
        lines.append("    }")
    lines += ["    default:", "        return false;", "    }", "}", ""]
    lines.append("// Deletes a stub made for the service id through its interface.")
    lines.append("inline void release(long id, void* stub) {")
    lines.append("    switch (id) {")
    for i in ids:
        lines.append(f"    case {i}:")
        lines.append(f"        delete static_cast<{tables[i]['interfaces']['service']['name']}*>(stub);")
        lines.append("        return;")
    lines += ["    default:", "        return;", "    }", "}", "", "} // namespace recorders", ""]
    text = "\n".join(lines)
    if not os.path.exists(out) or open(out).read() != text:
        with open(out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
