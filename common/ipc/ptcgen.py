#!/usr/bin/env python3
"""Generates the inter-process call stubs from the interface tables and record tables.

Per interface table (interfaces/<id>_<Stub>.json): the interface headers IX, IXCallBack, IXNotify, the
serving side (XAdapter, XCallBackRemoteProxy, XNotifyRemoteProxy) and the calling side (XRemoteProxy,
XCallBackAdapter, XNotifyAdapter); per record table (records/<Namespace>.json): pack/unpack functions
of every wire form; for the whole set: ptc_catalogue.h and ptc_catalogue.py; per deliverable: a factory
table mapping ids to create functions.

Python 3 standard library only.
"""

import argparse
import json
import os
import re
import sys

MAX_PAYLOAD = 20424

# wire word -> (default C++ type, packer, fixed packed size or None)
WIRE = {
    "int32": ("int", "pack_simplebuffer_int32", 5),
    "int": ("int", "pack_simplebuffer_int", 5),
    "uint32": ("unsigned int", "pack_simplebuffer_uint32", 5),
    "uint8": ("unsigned char", "pack_simplebuffer_uint8", 2),
    "uint64": ("unsigned long long", "pack_simplebuffer_uint64", 9),
    "bool": ("bool", "pack_simplebuffer_bool", 1),
    "int64": ("long long", "pack_simplebuffer_int64", 9),
    "float": ("float", "pack_simplebuffer_float", 5),
    "double": ("double", "pack_simplebuffer_double", 9),
    "raw": ("std::string", "pack_simplebuffer_raw", None),
    "wstring": ("std::wstring", "pack_simplebuffer_wstring", None),
}
PACK_CAST = {"int32": "int32_t", "int": "int32_t", "uint32": "uint32_t", "uint8": "uint8_t",
             "uint64": "uint64_t", "bool": "bool", "int64": "int64_t", "float": "float", "double": "double"}
KINDS = ("register_callback", "register_notify")
ROLES = ("service", "callback", "notify")


class TableError(Exception):
    pass


# ---------------------------------------------------------------- loading and checks

def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise TableError(f"{path}: {e}")


def load_records(records_dir):
    """Records by qualified name 'NS::Name': {'members': [(name, ctype)], 'forms': {form: [(member, word)]}}."""
    records = {}
    headers = {}
    if not records_dir or not os.path.isdir(records_dir):
        return records, headers
    for fn in sorted(os.listdir(records_dir)):
        if not fn.endswith(".json"):
            continue
        path = os.path.join(records_dir, fn)
        t = load_json(path)
        ns = t.get("namespace")
        if not ns or not isinstance(t.get("records"), dict):
            raise TableError(f"{path}: needs 'namespace' and 'records'")
        headers[ns] = {"header": t.get("header"), "define": bool(t.get("define", False)), "file": path,
                       "target": t.get("target")}
        if not headers[ns]["define"] and not headers[ns]["header"]:
            raise TableError(f"{path}: a table that does not define its records names their 'header'")
        for name, rec in t["records"].items():
            qname = f"{ns}::{name}"
            members = [tuple(m) for m in rec.get("members", [])]
            names = [m[0] for m in members]
            if len(set(names)) != len(names):
                raise TableError(f"{path}: {qname} has a member twice")
            forms = {}
            for form, items in rec.get("forms", {}).items():
                items = [tuple(i) for i in items]
                for member, word in items:
                    if member not in names:
                        raise TableError(f"{path}: form {qname}/{form} names unknown member '{member}'")
                    check_word(word, f"{path}: {qname}/{form}", records=None)
                forms[form] = items
            if not forms:
                raise TableError(f"{path}: {qname} has no wire form")
            records[qname] = {"members": members, "forms": forms, "ns": ns, "name": name}
    return records, headers


def check_word(word, where, records):
    if word in WIRE:
        return
    if word.startswith("record:"):
        if records is None:
            return
        qname, _, form = word[len("record:"):].partition("/")
        if qname not in records or form not in records[qname]["forms"]:
            raise TableError(f"{where}: unknown record form '{word}'")
        return
    raise TableError(f"{where}: unknown wire word '{word}'")


def packed_size(word, records):
    """Largest packed size of an item, or None when it depends on text or blocks."""
    if word in WIRE:
        return WIRE[word][2]
    qname, _, form = word[len("record:"):].partition("/")
    total = 0
    for _, w in records[qname]["forms"][form]:
        s = packed_size(w, records)
        if s is None:
            return None
        total += s
    return total


def expected_ids(methods, plain):
    """Method ids by the rule: declared order from 1, registration operations last in declared order."""
    ids = {}
    n = 1
    for m in methods:
        if plain or m.get("kind") not in KINDS:
            ids[m["name"]] = n
            n += 1
    if not plain:
        for m in methods:
            if m.get("kind") in KINDS:
                ids[m["name"]] = n
                n += 1
    return ids


def load_tables(tables_dir, records):
    tables = []
    for fn in sorted(os.listdir(tables_dir)):
        if fn.endswith(".json"):
            tables.append(check_table(os.path.join(tables_dir, fn), records))
    seen = {}
    for t in tables:
        for role, iface in t["interfaces"].items():
            if iface["id"] in seen:
                raise TableError(f"{t['file']}: interface id {iface['id']} also used by {seen[iface['id']]}")
            seen[iface["id"]] = iface["name"]
    return tables


def check_table(path, records):
    t = load_json(path)
    t["file"] = path
    stub = t.get("stub")
    if not stub or not re.match(r"^[A-Za-z_]\w*$", stub):
        raise TableError(f"{path}: needs a 'stub' name")
    ifs = t.get("interfaces", {})
    if "service" not in ifs:
        raise TableError(f"{path}: needs a service interface")
    for role, iface in ifs.items():
        if role not in ROLES:
            raise TableError(f"{path}: unknown interface role '{role}'")
        if not isinstance(iface.get("id"), int) or not iface.get("name"):
            raise TableError(f"{path}: {role} interface needs 'name' and 'id'")
        iface.setdefault("dtor", "first")
        if iface["dtor"] not in ("first", "last"):
            raise TableError(f"{path}: {role} dtor must be 'first' or 'last'")
    m = re.match(r"^(\d+)_(\w+)\.json$", os.path.basename(path))
    if not m or int(m.group(1)) != ifs["service"]["id"] or m.group(2) != stub:
        raise TableError(f"{path}: file name must be <service id>_<stub>.json")
    sid = ifs["service"]["id"]
    follow = sid + 1
    for role in ("callback", "notify"):
        if role in ifs:
            if ifs[role]["id"] != follow:
                raise TableError(f"{path}: {role} interface id {ifs[role]['id']} must follow the service id ({follow})")
            follow += 1
    for role in ROLES:
        key = f"{role}_methods"
        methods = t.setdefault(key, [])
        if role != "service" and methods and role not in ifs:
            raise TableError(f"{path}: {key} without a {role} interface")
        ids = [mm.get("id") for mm in methods]
        if any(not isinstance(i, int) or i < 1 for i in ids) or len(set(ids)) != len(ids):
            raise TableError(f"{path}: {role} method ids must be unique positive numbers")
        plain = role != "service"
        exp = expected_ids(methods, plain)
        for mm in methods:
            kind = mm.get("kind")
            if kind and (plain or kind not in KINDS):
                raise TableError(f"{path}: {mm['name']}: kind '{kind}' not allowed here")
            if kind == "register_callback" and "callback" not in ifs:
                raise TableError(f"{path}: {mm['name']} registers a callback the table does not have")
            if kind == "register_notify" and "notify" not in ifs:
                raise TableError(f"{path}: {mm['name']} registers a notify interface the table does not have")
            if exp[mm["name"]] != mm["id"] and not mm.get("id_exception"):
                raise TableError(f"{path}: {role} method {mm['name']} has id {mm['id']}, the rule gives "
                                 f"{exp[mm['name']]}; mark an 'id_exception' naming the reason")
            mm["args"] = [tuple(a) for a in mm.get("args", [])]
            if mm.get("remote_ignored") and (plain or kind):
                raise TableError(f"{path}: {mm['name']}: only service requests can be remote_ignored")
            if kind and mm["args"]:
                raise TableError(f"{path}: {mm['name']}: registration operations take no table arguments")
            total = 0
            for a in mm["args"]:
                if len(a) not in (2, 3):
                    raise TableError(f"{path}: {mm['name']}: an argument is [name, wire word] or [name, wire word, C++ type]")
                check_word(a[1], f"{path}: {mm['name']}", records)
                s = packed_size(a[1], records)
                total = None if total is None or s is None else total + s
            if total is not None and total > MAX_PAYLOAD:
                raise TableError(f"{path}: {mm['name']} packs {total} bytes, more than a frame holds")
    if any(mm.get("kind") == "register_notify" for mm in t["service_methods"]):
        nr = t.get("notify_record")
        if not nr or not nr.get("name") or len(nr.get("members", [])) != 2:
            raise TableError(f"{path}: registerNotify needs 'notify_record' with a name and two member names")
    return t


# ---------------------------------------------------------------- C++ helpers

def record_fn(word, what):
    qname, _, form = word[len("record:"):].partition("/")
    return f"ptc_{what}_{qname.replace('::', '_')}_{form}"


def ctype_of(arg, records):
    if len(arg) == 3:
        return arg[2]
    word = arg[1]
    if word.startswith("record:"):
        return word[len("record:"):].partition("/")[0]
    return WIRE[word][0]


def param_decl(arg, records):
    ct = ctype_of(arg, records)
    if arg[1] in ("raw", "wstring") or arg[1].startswith("record:"):
        return f"{ct} {arg[0]}"
    return f"{ct} {arg[0]}"


def pack_stmt(word, expr, ctype):
    if word.startswith("record:"):
        return f"{record_fn(word, 'pack')}(&buffer, {expr});"
    if word == "raw":
        return (f"CPack_Simplebuffer::pack_simplebuffer_raw(&buffer, {expr}.data(), "
                f"static_cast<uint32_t>({expr}.size()));")
    if word == "wstring":
        return f"CPack_Simplebuffer::pack_simplebuffer_wstring(&buffer, {expr});"
    return f"CPack_Simplebuffer::{WIRE[word][1]}(&buffer, static_cast<{PACK_CAST[word]}>({expr}));"


def unpack_expr(word, target, ctype):
    """An expression that reads one item into target and yields false on error."""
    if word.startswith("record:"):
        return f"{record_fn(word, 'unpack')}(reader, {target})"
    if word == "raw":
        return f"reader.readRaw({target})"
    if word == "wstring":
        return f"reader.readWString({target})"
    if word in ("float", "double"):
        return f"reader.readDouble({target})" if ctype == "double" else f"reader.readFloat({target})"
    if ctype == "bool":
        return f"reader.readBool({target})"
    return f"reader.readIntAs({target})"


def guard(name):
    return "PTC_GEN_" + re.sub(r"\W", "_", name).upper() + "_H"


HEADER_NOTE = "// Generated by ptcgen.py from the interface tables; do not edit.\n"


def records_file(ns):
    return f"ptc_records_{ns}.h"


def gen_records_header(ns, records, headers):
    """Structures (where the table defines them) and the pack/unpack functions of one namespace."""
    h = headers[ns]
    g = guard(records_file(ns))
    out = [HEADER_NOTE, f"#ifndef {g}", f"#define {g}", "", '#include "ptc/MsgPack.h"', "",
           "#include <cstdint>", "#include <string>", ""]
    for other in sorted(headers):
        if other != ns:
            out.append(f'#include "{records_file(other)}"')
    if not h["define"] and h["header"]:
        out.append(f'#include "{h["header"]}"')
    out.append("")
    mine = [(q, r) for q, r in records.items() if r["ns"] == ns]
    if h["define"]:
        out.append(f"namespace {ns} {{")
        for q, r in mine:
            out.append(f"struct {r['name']} {{")
            for mname, ct in r["members"]:
                init = "" if ct.startswith("std::") else "{}"
                out.append(f"    {ct} {mname}{init};")
            out.append("};")
        out += [f"}} // namespace {ns}", ""]
    for q, r in mine:
        mtypes = dict(r["members"])
        for form, items in r["forms"].items():
            word = f"record:{q}/{form}"
            out.append(f"inline void {record_fn(word, 'pack')}(simplebuffer* b, const {q}& v) {{")
            out.append("    simplebuffer& buffer = *b;")
            for member, w in items:
                out.append("    " + pack_stmt(w, f"v.{member}", mtypes[member]))
            out.append("}")
            out.append(f"inline bool {record_fn(word, 'unpack')}(PTC::PayloadReader& reader, {q}& v) {{")
            for member, w in items:
                out.append(f"    if (!{unpack_expr(w, 'v.' + member, mtypes[member])})")
                out.append("        return false;")
            out.append("    return true;")
            out.append("}")
    out += ["", "#endif", ""]
    return "\n".join(out)


def iface_methods_decl(t, role, records):
    iface = t["interfaces"][role]
    lines = []
    for m in t[f"{role}_methods"]:
        lines.append(f"    virtual {method_sig(t, m, records)} = 0;")
    dtor = f"    virtual ~{iface['name']}() {{}}"
    return [dtor] + lines if iface["dtor"] == "first" else lines + [dtor]


def method_sig(t, m, records, qualify=None):
    name = f"{qualify}::{m['name']}" if qualify else m["name"]
    ret = m.get("returns", "void")
    if m.get("kind") == "register_callback":
        return f"{ret} {name}({t['interfaces']['callback']['name']}* callback)"
    if m.get("kind") == "register_notify":
        return f"{ret} {name}({t['notify_record']['name']} record)"
    return f"{ret} {name}({', '.join(param_decl(a, records) for a in m['args'])})"


def gen_interface_header(t, records, headers):
    ifs = t["interfaces"]
    svc = ifs["service"]["name"]
    out = [HEADER_NOTE, f"#ifndef {guard(svc)}", f"#define {guard(svc)}", ""]
    out += [f'#include "{records_file(ns)}"' for ns in sorted(headers)]
    out += ["", "#include <string>", ""]
    for role in ("callback", "notify", "service"):
        if role not in ifs:
            continue
        name = ifs[role]["name"]
        if role == "service" and "notify" in ifs and t.get("notify_record"):
            nr = t["notify_record"]
            out += [f"struct {nr['name']} {{", f"    {ifs['notify']['name']}* {nr['members'][0]} = nullptr;",
                    f"    int {nr['members'][1]} = 0;", "};", ""]
        out.append(f"class {name} {{")
        out.append("public:")
        out += iface_methods_decl(t, role, records)
        out.append("};")
        out.append("")
    out += ["#endif", ""]
    return "\n".join(out)


def default_return(m):
    ret = m.get("returns", "void")
    return "" if ret == "void" else f"\n    return {ret}();"


def serialize_fn(m, records):
    return f"serialize_{m['name']}_param"


def gen_sender(t, role, cls, base, records):
    """A proxy class sending every operation of one interface (remote proxy or callback/notify proxy)."""
    ifs = t["interfaces"]
    iname = ifs[role]["name"]
    is_service = role == "service"
    h = [HEADER_NOTE, f"#ifndef {guard(cls)}", f"#define {guard(cls)}", "",
         f'#include "{ifs["service"]["name"]}.h"', '#include "ptc/Proxy.h"', "",
         f"class {cls} : public {iname}, public PTC::{base} {{", "public:",
         f"    explicit {cls}(long id) : PTC::{base}(id, true) {{}}"]
    c = [HEADER_NOTE, f'#include "{cls}.h"', ""]
    for m in t[f"{role}_methods"]:
        h.append(f"    {method_sig(t, m, records)} override;")
    for m in t[f"{role}_methods"]:
        if m["args"]:
            h.append(f"    simplebuffer {serialize_fn(m, records)}("
                     f"{', '.join('const ' + ctype_of(a, records) + '& ' + a[0] for a in m['args'])});")
    h += ["};", "", "#endif", ""]
    for m in t[f"{role}_methods"]:
        c.append(f"{method_sig(t, m, records, qualify=cls)} {{")
        kind = m.get("kind")
        if kind in KINDS:
            target_role = "callback" if kind == "register_callback" else "notify"
            obj = "callback" if kind == "register_callback" else f"record.{t['notify_record']['members'][0]}"
            c += [f"    long adapterID = createAdapter({ifs[target_role]['id']}, static_cast<void*>({obj}));",
                  "    if (adapterID < 0)",
                  "        return" + (";" if m.get("returns", "void") == "void" else f" {m['returns']}();"),
                  "    simplebuffer buffer;",
                  "    CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);",
                  "    CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, static_cast<int32_t>(adapterID));",
                  "    CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, static_cast<int32_t>(getRRIdentity()));"]
            if kind == "register_notify":
                c.append(f"    CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, "
                         f"static_cast<int32_t>(record.{t['notify_record']['members'][1]}));")
            c += [f"    invokeMethod({m['id']}, buffer.data, static_cast<long>(buffer.size));",
                  "    CSimpleBuffer::simplebuffer_destroy(&buffer);" + default_return(m), "}", ""]
            continue
        if m["args"]:
            c += [f"    simplebuffer buffer = {serialize_fn(m, records)}({', '.join(a[0] for a in m['args'])});",
                  f"    invokeMethod({m['id']}, buffer.data, static_cast<long>(buffer.size));",
                  "    CSimpleBuffer::simplebuffer_destroy(&buffer);" + default_return(m), "}", ""]
        else:
            c += ["    // No arguments: a four-byte zero word, since empty frames are never dispatched.",
                  "    unsigned char zero[4] = {0, 0, 0, 0};",
                  f"    invokeMethod({m['id']}, zero, 4);" + default_return(m), "}", ""]
    for m in t[f"{role}_methods"]:
        if not m["args"]:
            continue
        c.append(f"simplebuffer {cls}::{serialize_fn(m, records)}("
                 f"{', '.join('const ' + ctype_of(a, records) + '& ' + a[0] for a in m['args'])}) {{")
        c += ["    simplebuffer buffer;", "    CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);"]
        for a in m["args"]:
            c.append("    " + pack_stmt(a[1], a[0], ctype_of(a, records)))
        c += ["    return buffer;", "}", ""]
    return "\n".join(h), "\n".join(c)


def gen_receiver(t, role, cls, base, owns, records):
    """An adapter class turning frames into calls of one interface's target."""
    ifs = t["interfaces"]
    iname = ifs[role]["name"]
    h = [HEADER_NOTE, f"#ifndef {guard(cls)}", f"#define {guard(cls)}", "",
         f'#include "{ifs["service"]["name"]}.h"', '#include "ptc/Proxy.h"', "",
         f"class {cls} : public PTC::{base} {{", "public:",
         f"    explicit {cls}(long id) : PTC::{base}(id) {{}}"]
    if owns:
        h += [f"    ~{cls}() override {{ delete mTarget; }}", f"    {cls}(const {cls}&) = delete;",
              f"    {cls}& operator=(const {cls}&) = delete;"]
    h += ["    void receive(PTC::Event* event) override;",
          f"    void setTarget(void* target) override {{ mTarget = static_cast<{iname}*>(target); }}"]
    for m in t[f"{role}_methods"]:
        args = reg_args(m, t) if m.get("kind") in KINDS else m["args"]
        if args:
            params = ", ".join(f"{ctype_of(a, records)}& {a[0]}" for a in args)
            h.append(f"    bool deserialize_{m['name']}_param({params}, const unsigned char* payload, long length);")
    h += ["", "private:", "    void dropped(PTC::Event* event, const char* why);",
          f"    {iname}* mTarget = nullptr;", "};", "", "#endif", ""]
    c = [HEADER_NOTE, f'#include "{cls}.h"', "", '#include "ILogManager.h"', "", "#include <syslog.h>", ""]
    c += [f"void {cls}::dropped(PTC::Event* event, const char* why) {{",
          f'    LOG_EVENT(LOG_ERR, "PTC", 130, "{cls}: call %ld dropped: %s", event->methodIndex, why);', "}", ""]
    c += [f"void {cls}::receive(PTC::Event* event) {{", "    if (!event || !mTarget)", "        return;",
          "    if (!event->remote) {", '        dropped(event, "payload is not packed");', "        return;", "    }",
          "    switch (event->methodIndex) {"]
    for m in t[f"{role}_methods"]:
        kind = m.get("kind")
        c.append(f"    case {m['id']}: {{")
        args = reg_args(m, t) if kind in KINDS else m["args"]
        for a in args:
            ct = ctype_of(a, records)
            init = "" if ct.startswith("std::") or "::" in ct else "{}"
            c.append(f"        {ct} {a[0]}{init};")
        if args:
            c += [f"        if (!deserialize_{m['name']}_param({', '.join(a[0] for a in args)}, event->payload, event->payloadLength))",
                  "            return;"]
        if kind == "register_callback":
            cb = ifs["callback"]
            c += [f"        PTC::IProxyBase* proxy = createProxy({cb['id']}, adapterID, port);",
                  f"        mTarget->{m['name']}(dynamic_cast<{cb['name']}*>(proxy));"]
        elif kind == "register_notify":
            nt = ifs["notify"]
            nr = t["notify_record"]
            c += [f"        PTC::IProxyBase* proxy = createProxy({nt['id']}, adapterID, port);",
                  f"        {nr['name']} record;",
                  f"        record.{nr['members'][0]} = dynamic_cast<{nt['name']}*>(proxy);",
                  f"        record.{nr['members'][1]} = clientID;",
                  f"        mTarget->{m['name']}(record);"]
        else:
            if m.get("remote_ignored"):
                # Would block or destroy the serving process: accepted from outside and not run.
                c.append(f'        LOG_EVENT(LOG_WARNING, "PTC", 132, "{cls}: remote {m["name"]} accepted and ignored");')
            else:
                c.append(f"        mTarget->{m['name']}({', '.join(a[0] for a in m['args'])});")
        c += ["        break;", "    }"]
    c += ["    default:", "        break;", "    }", "}", ""]
    for m in t[f"{role}_methods"]:
        args = reg_args(m, t) if m.get("kind") in KINDS else m["args"]
        if not args:
            continue
        params = ", ".join(f"{ctype_of(a, records)}& {a[0]}" for a in args)
        c += [f"bool {cls}::deserialize_{m['name']}_param({params}, const unsigned char* payload, long length) {{",
              "    PTC::PayloadReader reader(payload, length);"]
        for a in args:
            c += [f"    if (!{unpack_expr(a[1], a[0], ctype_of(a, records))}) {{",
                  f'        LOG_EVENT(LOG_ERR, "PTC", 131, "{cls}::{m["name"]}: {a[0]}: %s; call dropped", reader.error());',
                  "        return false;", "    }"]
        c += ["    return true;", "}", ""]
    return "\n".join(h), "\n".join(c)


def reg_args(m, t):
    if m.get("kind") == "register_callback":
        return [("adapterID", "int32"), ("port", "int32")]
    return [("adapterID", "int32"), ("port", "int32"), ("clientID", "int32")]


SIDE_CLASSES = {
    # side -> [(role, class suffix, generator)]
    "server": [("service", "Adapter"), ("callback", "CallBackRemoteProxy"), ("notify", "NotifyRemoteProxy")],
    "client": [("service", "RemoteProxy"), ("callback", "CallBackAdapter"), ("notify", "NotifyAdapter")],
}


def gen_class(t, role, suffix, records):
    cls = t["stub"] + suffix
    if suffix == "Adapter":
        return cls, gen_receiver(t, role, cls, "Adapter", True, records)
    if suffix in ("CallBackAdapter", "NotifyAdapter"):
        return cls, gen_receiver(t, role, cls, "CallbackAdapter", False, records)
    if suffix == "RemoteProxy":
        return cls, gen_sender(t, role, cls, "Proxy", records)
    return cls, gen_sender(t, role, cls, "CallbackProxy", records)


def gen_catalogue_h(tables):
    out = [HEADER_NOTE, f"#ifndef {guard('ptc_catalogue')}", f"#define {guard('ptc_catalogue')}", "",
           "namespace PtcCatalogue {", "", "enum InterfaceId : long {"]
    for t in tables:
        for role in ROLES:
            if role in t["interfaces"]:
                i = t["interfaces"][role]
                out.append(f"    {i['name']}_ID = {i['id']},")
    out += ["};", ""]
    for t in tables:
        for role in ROLES:
            if role in t["interfaces"] and t[f"{role}_methods"]:
                out.append(f"namespace {t['interfaces'][role]['name']}_Method {{")
                out.append("enum : long {")
                for m in t[f"{role}_methods"]:
                    out.append(f"    {m['name']} = {m['id']},")
                out += ["};", "}", ""]
    out += ["} // namespace PtcCatalogue", "", "#endif", ""]
    return "\n".join(out)


def expand_items(word, records):
    if word.startswith("record:"):
        qname, _, form = word[len("record:"):].partition("/")
        items = []
        for member, w in records[qname]["forms"][form]:
            for sub in expand_items(w, records):
                items.append([member if sub[0] is None else f"{member}.{sub[0]}", sub[1]])
        return items
    return [[None, word]]


def gen_catalogue_py(tables, records):
    cat = {}
    for t in tables:
        for role in ROLES:
            if role not in t["interfaces"]:
                continue
            i = t["interfaces"][role]
            methods = {}
            for m in t[f"{role}_methods"]:
                args = reg_args(m, t) if m.get("kind") in KINDS else m["args"]
                items = []
                for a in args:
                    for sub in expand_items(a[1], records):
                        items.append([a[0] if sub[0] is None else f"{a[0]}.{sub[0]}", sub[1]])
                methods[m["name"]] = {"id": m["id"], "items": items, "kind": m.get("kind", "")}
            cat[i["name"]] = {"id": i["id"], "stub": t["stub"], "role": role, "methods": methods}
    return ('"""Generated by ptcgen.py from the interface tables; do not edit."""\n\n'
            f"MAX_PAYLOAD = {MAX_PAYLOAD}\n\nINTERFACES = " + json.dumps(cat, indent=1, sort_keys=True) + "\n")


def gen_factory(tables, side, namespace):
    h = [HEADER_NOTE, f"#ifndef {guard(namespace + '_factory')}", f"#define {guard(namespace + '_factory')}", "",
         '#include "ptc/Proxy.h"', "", f"namespace {namespace} {{"]
    c = [HEADER_NOTE, f'#include "{namespace}.h"', ""]
    for t in tables:
        for _, suffix in SIDE_CLASSES[side]:
            role = dict((s, r) for r, s in SIDE_CLASSES[side])[suffix]
            if role in t["interfaces"]:
                c.append(f'#include "{t["stub"]}{suffix}.h"')
    c += ["", f"namespace {namespace} {{", ""]
    if side == "server":
        h += ["// The service adapter of an interface id, or none.", "PTC::Adapter* createServiceAdapter(long interfaceId);",
              "// The callback or notify proxy of a class id towards a client's adapter, or none.",
              "PTC::CallbackProxy* createCallbackProxy(long classId, long objectId);"]
        c += ["PTC::Adapter* createServiceAdapter(long interfaceId) {", "    switch (interfaceId) {"]
        for t in tables:
            i = t["interfaces"]["service"]
            c += [f"    case {i['id']}:", f"        return new {t['stub']}Adapter({i['id']});"]
        c += ["    default:", "        return nullptr;", "    }", "}", "",
              "PTC::CallbackProxy* createCallbackProxy(long classId, long objectId) {", "    switch (classId) {"]
        for t in tables:
            for role, suffix in (("callback", "CallBackRemoteProxy"), ("notify", "NotifyRemoteProxy")):
                if role in t["interfaces"]:
                    c += [f"    case {t['interfaces'][role]['id']}:", f"        return new {t['stub']}{suffix}(objectId);"]
        c += ["    default:", "        return nullptr;", "    }", "}"]
    else:
        h += ["// The remote proxy of an interface id (its framework part and its interface), or none.",
              "struct CreatedProxy {", "    PTC::Proxy* proxy = nullptr;", "    void* instance = nullptr;", "};",
              "CreatedProxy createRemoteProxy(long interfaceId);",
              "// The callback or notify adapter of a class id under an adapter id, or none.",
              "PTC::CallbackAdapter* createCallbackAdapter(long classId, long adapterId);"]
        c += ["CreatedProxy createRemoteProxy(long interfaceId) {", "    CreatedProxy created;", "    switch (interfaceId) {"]
        for t in tables:
            i = t["interfaces"]["service"]
            c += [f"    case {i['id']}: {{", f"        auto* p = new {t['stub']}RemoteProxy({i['id']});",
                  "        created.proxy = p;", f"        created.instance = static_cast<{i['name']}*>(p);", "        break;", "    }"]
        c += ["    default:", "        break;", "    }", "    return created;", "}", "",
              "PTC::CallbackAdapter* createCallbackAdapter(long classId, long adapterId) {", "    switch (classId) {"]
        for t in tables:
            for role, suffix in (("callback", "CallBackAdapter"), ("notify", "NotifyAdapter")):
                if role in t["interfaces"]:
                    c += [f"    case {t['interfaces'][role]['id']}:", f"        return new {t['stub']}{suffix}(adapterId);"]
        c += ["    default:", "        return nullptr;", "    }", "}"]
    h += [f"}} // namespace {namespace}", "", "#endif", ""]
    c += ["", f"}} // namespace {namespace}", ""]
    return "\n".join(h), "\n".join(c)


# ---------------------------------------------------------------- driver

def select(tables, ids):
    if not ids:
        return tables
    wanted = set(ids)
    chosen = [t for t in tables if t["interfaces"]["service"]["id"] in wanted]
    missing = wanted - {t["interfaces"]["service"]["id"] for t in chosen}
    if missing:
        raise TableError(f"no interface table for service id(s) {sorted(missing)}")
    return chosen


def outputs(tables, headers, side, namespace):
    files = ["ptc_catalogue.h", f"{namespace}.h", f"{namespace}.cpp"] + [records_file(ns) for ns in sorted(headers)]
    for t in tables:
        files.append(f"{t['interfaces']['service']['name']}.h")
        for role, suffix in SIDE_CLASSES[side]:
            if role in t["interfaces"]:
                files += [f"{t['stub']}{suffix}.h", f"{t['stub']}{suffix}.cpp"]
    return files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def generate(all_tables, tables, records, headers, side, out_dir, namespace):
    os.makedirs(out_dir, exist_ok=True)
    files = {"ptc_catalogue.h": gen_catalogue_h(all_tables)}
    for ns in headers:
        files[records_file(ns)] = gen_records_header(ns, records, headers)
    fh, fc = gen_factory(tables, side, namespace)
    files[f"{namespace}.h"], files[f"{namespace}.cpp"] = fh, fc
    for t in tables:
        files[f"{t['interfaces']['service']['name']}.h"] = gen_interface_header(t, records, headers)
        for role, suffix in SIDE_CLASSES[side]:
            if role in t["interfaces"]:
                cls, (h, c) = gen_class(t, role, suffix, records)
                files[f"{cls}.h"], files[f"{cls}.cpp"] = h, c
    for name, text in files.items():
        write_if_changed(os.path.join(out_dir, name), text)
    return sorted(files)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tables", required=True, help="folder of interface tables")
    ap.add_argument("--records", required=True, help="folder of record tables")
    ap.add_argument("--side", choices=("server", "client"))
    ap.add_argument("--out", help="output folder")
    ap.add_argument("--namespace", default="ptc_stubs", help="namespace of the factory table")
    ap.add_argument("--interfaces", type=int, nargs="*", default=[], help="service interface ids (default: all)")
    ap.add_argument("--list-outputs", action="store_true", help="print the files that would be written")
    ap.add_argument("--list-links", action="store_true", help="print the targets that hold the record structures")
    ap.add_argument("--catalogue-py", help="write the Python catalogue of all tables to this file")
    ap.add_argument("--check", action="store_true", help="only check the tables")
    a = ap.parse_args(argv)
    try:
        records, headers = load_records(a.records)
        tables = load_tables(a.tables, records)
        if a.check:
            return 0
        if a.list_links:
            print(";".join(sorted({h["target"] for h in headers.values() if h["target"]})))
            return 0
        if a.catalogue_py:
            os.makedirs(os.path.dirname(os.path.abspath(a.catalogue_py)), exist_ok=True)
            write_if_changed(a.catalogue_py, gen_catalogue_py(tables, records))
        if a.side:
            chosen = select(tables, a.interfaces)
            if a.list_outputs:
                print(";".join(outputs(chosen, headers, a.side, a.namespace)))
                return 0
            if not a.out:
                raise TableError("--out is needed")
            generate(tables, chosen, records, headers, a.side, a.out, a.namespace)
    except TableError as e:
        print(f"ptcgen: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
