"""The C++ emitter: interface headers, stub classes of either side, record pack/unpack functions, the
catalogue header and the factory table of one deliverable."""

import os
import re

from .tables import BLOCK_ELEMENTS, KINDS, ROLES, WIRE, TableError, element_size, parse_word, reg_args
from .files import write_if_changed

PACK_CAST = {"int32": "int32_t", "int": "int32_t", "uint32": "uint32_t", "uint8": "uint8_t",
             "uint64": "uint64_t", "bool": "bool", "int64": "int64_t", "float": "float", "double": "double"}


def iface_const(iface):
    """The catalogue's name of an interface id."""
    return f"PtcCatalogue::{iface['name']}_ID"


def method_const(iface, m):
    """The catalogue's name of a method id: <Interface>_<method>."""
    return f"PtcCatalogue::{iface['name']}_{m['name']}"


def record_fn(word, what):
    k = parse_word(word)
    return f"ptc_{what}_{k[1].replace('::', '_')}_{k[2]}"


def ctype_of(item, records=None):
    if item.ctype:
        return item.ctype
    k = item.kind
    if k[0] == "scalar":
        return WIRE[item.word][0]
    if k[0] in ("record", "image"):
        return k[1]
    if k[0] == "list":
        return f"std::vector<{k[1]}>"
    if k[0] == "array":
        elem = k[1]
        return "std::vector<int>" if elem in BLOCK_ELEMENTS else f"std::vector<{elem[len('image:'):]}>"
    raise TableError(f"{item.name}: '{item.word}' needs a C++ type")


def param_decl(item, records=None):
    return f"{ctype_of(item, records)} {item.name}"


def pack_stmt(word, expr, ctype, buf="buffer"):
    if word == "raw":
        return (f"CPack_Simplebuffer::pack_simplebuffer_raw(&{buf}, {expr}.data(), "
                f"static_cast<uint32_t>({expr}.size()));")
    if word == "wstring":
        return f"CPack_Simplebuffer::pack_simplebuffer_wstring(&{buf}, {expr});"
    return f"CPack_Simplebuffer::{WIRE[word][1]}(&{buf}, static_cast<{PACK_CAST[word]}>({expr}));"


def unpack_expr(word, target, ctype):
    """An expression that reads one scalar item into target and yields false on error."""
    if word == "raw":
        return f"reader.readRaw({target})"
    if word == "wstring":
        return f"reader.readWString({target})"
    if word in ("float", "double"):
        return f"reader.readDouble({target})" if ctype == "double" else f"reader.readFloat({target})"
    if ctype == "bool":
        return f"reader.readBool({target})"
    return f"reader.readIntAs({target})"


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def var_of(name):
    return re.sub(r"\W", "_", name)


def fixed_element_type(ctype):
    m = re.match(r"^(.+?)\s*\[\d+\]$", ctype or "")
    return m.group(1) if m else ctype


def pack_value(word, expr, ctype, records, depth=0):
    """Lines packing one item that is not a block (blocks are packed as prepared raws)."""
    k = parse_word(word)
    if k[0] == "scalar":
        return [pack_stmt(word, expr, ctype)]
    if k[0] == "record":
        return [f"{record_fn(word, 'pack')}(&buffer, {expr});"]
    if k[0] == "image":
        n = records[k[1]]["image"]
        return ["{", f"    unsigned char ptcImage[{n}] = {{}};", f"    writeImage({expr}, ptcImage);",
                f"    CPack_Simplebuffer::pack_simplebuffer_raw(&buffer, ptcImage, {n});", "}"]
    if k[0] == "fixed":
        i = f"ptcI{depth}"
        inner = pack_value(k[1], f"{expr}[{i}]", fixed_element_type(ctype), records, depth + 1)
        return [f"for (int {i} = 0; {i} < {k[2]}; ++{i}) {{"] + ["    " + l for l in inner] + ["}"]
    raise TableError(f"cannot pack '{word}' in place")


def gen_pack(items, prefix, records):
    """Lines packing items into 'buffer'. Blocks are built first, so the items that announce their
    count and byte length (which come before them) carry the block's true figures."""
    lines, blocks, counts, sizes = [], {}, {}, {}
    for it in items:
        k = it.kind
        if k == ("scalar", "raw") and "size" in it.opts:
            sizes[it.opts["size"]] = f"{prefix + it.name}.size()"
            if "entry" in it.opts:
                counts[it.opts["count"]] = f"{prefix + it.name}.size() / {it.opts['entry']}"
        if k[0] not in ("array", "list"):
            continue
        var = "block_" + var_of(it.name)
        blocks[it.name] = var
        expr = prefix + it.name
        lines += [f"simplebuffer {var};", f"CSimpleBuffer::simplebuffer_init(&{var}, nullptr, 0);",
                  f"for (const auto& ptcElement : {expr}) {{"]
        if k[0] == "list":
            lines.append(f"    {record_fn('record:' + k[1] + '/' + k[2], 'pack')}(&{var}, ptcElement);")
        elif k[1] in BLOCK_ELEMENTS:
            lines += ["    unsigned char ptcLe[4];", "    PTC::putLE32(ptcLe, static_cast<int32_t>(ptcElement));",
                      f"    CSimpleBuffer::simplebuffer_write(&{var}, ptcLe, 4);"]
        else:
            n = element_size(it.word, records)
            lines += [f"    unsigned char ptcImage[{n}] = {{}};", "    writeImage(ptcElement, ptcImage);",
                      f"    CSimpleBuffer::simplebuffer_write(&{var}, ptcImage, {n});"]
        lines.append("}")
        if "count" in it.opts:
            counts[it.opts["count"]] = f"{expr}.size()"
        if "size" in it.opts:
            sizes[it.opts["size"]] = f"{var}.size"
    for it in items:
        expr = prefix + it.name
        ct = ctype_of(it, records)
        if it.name in counts or it.name in sizes:
            lines.append(pack_stmt(it.word, counts.get(it.name) or sizes[it.name], ct))
        elif it.name in blocks:
            var = blocks[it.name]
            lines.append(f"CPack_Simplebuffer::pack_simplebuffer_raw(&buffer, {var}.data, "
                         f"static_cast<uint32_t>({var}.size));")
        else:
            lines += pack_value(it.word, expr, ct, records)
    for var in blocks.values():
        lines.append(f"CSimpleBuffer::simplebuffer_destroy(&{var});")
    return lines


def unpack_value(word, target, ctype, records, where, depth=0):
    """Lines reading one item that is not a block; a failed read returns false."""
    k = parse_word(word)
    if k[0] == "scalar":
        return [f"if (!{unpack_expr(word, target, ctype)})", "    return false;"]
    if k[0] == "record":
        return [f"if (!{record_fn(word, 'unpack')}(reader, {target}))", "    return false;"]
    if k[0] == "image":
        n = records[k[1]]["image"]
        return ["{", "    const unsigned char* ptcBytes = nullptr;", "    unsigned long ptcLength = 0;",
                "    if (!reader.readRaw(ptcBytes, ptcLength))", "        return false;",
                f"    if (ptcLength != {n} || !readImage(ptcBytes, ptcLength, {target}))",
                f"        return reader.reject(\"%s: image of %lu bytes, {n} expected\", {c_string(where)}, ptcLength);",
                "}"]
    if k[0] == "fixed":
        i = f"ptcI{depth}"
        inner = unpack_value(k[1], f"{target}[{i}]", fixed_element_type(ctype), records, where, depth + 1)
        return [f"for (int {i} = 0; {i} < {k[2]}; ++{i}) {{"] + ["    " + l for l in inner] + ["}"]
    raise TableError(f"cannot read '{word}' in place")


def gen_unpack(items, prefix, records, where, label=False):
    """Lines reading items from 'reader' in order; a failed read returns false. A block is read up to
    its announced count, bounded by what it holds; the count and byte-length items then hold what was
    read. A block whose count or length item comes after it is taken as it stands and sized once every
    item is read; so is the byte length of a raw, which must not exceed the bytes present (a raw
    longer than announced is cut to it). With label, 'ptcItem' names the item being read."""
    lines, deferred = [], []
    position = {it.name: n for n, it in enumerate(items)}
    for n, it in enumerate(items):
        target = prefix + it.name
        ct = ctype_of(it, records)
        k = it.kind
        if label:
            lines.append(f"ptcItem = {c_string(it.name)};")
        if k[0] not in ("array", "list"):
            lines += unpack_value(it.word, target, ct, records, f"{where}: {it.name}")
            if k == ("scalar", "raw") and "size" in it.opts:
                deferred.append(it)
            continue
        if any(position[ref] > n for ref in it.opts.values()):
            var = "ptcBlock_" + var_of(it.name)
            lines += [f"const unsigned char* {var} = nullptr;", f"unsigned long {var}Length = 0;",
                      f"if (!reader.readRaw({var}, {var}Length))", "    return false;"]
            deferred.append(it)
            continue
        lines += ["{", "    const unsigned char* ptcBytes = nullptr;", "    unsigned long ptcLength = 0;",
                  "    if (!reader.readRaw(ptcBytes, ptcLength))", "        return false;"]
        lines += block_lines(it, prefix, records, where)
    for it in deferred:
        if it.kind[0] == "scalar":
            lines += raw_size_lines(it, prefix, where)
            continue
        var = "ptcBlock_" + var_of(it.name)
        lines += ["{", f"    const unsigned char* ptcBytes = {var};", f"    unsigned long ptcLength = {var}Length;"]
        lines += block_lines(it, prefix, records, where)
    return lines


def raw_size_lines(it, prefix, where):
    """The byte length announced for a raw, checked once both are read: more than the bytes present
    drops the call, fewer cut the raw to it."""
    target, ref = prefix + it.name, prefix + it.opts["size"]
    here = c_string(f"{where}: {it.name}")
    return ["{", f"    long long ptcAnnounced = static_cast<long long>({ref});",
            f"    if (ptcAnnounced < 0 || static_cast<unsigned long long>(ptcAnnounced) > {target}.size())",
            f"        return reader.reject(\"%s: length %lld, %lu bytes present\", {here}, ptcAnnounced, "
            f"static_cast<unsigned long>({target}.size()));",
            f"    if (static_cast<unsigned long long>(ptcAnnounced) < {target}.size()) {{",
            f"        PTC::boundedCount({here}, static_cast<long>(ptcAnnounced), {target}.size(), 1);",
            f"        {target}.resize(static_cast<size_t>(ptcAnnounced));", "    }", "}"] + raw_entries_lines(it, prefix, where)


def raw_entries_lines(it, prefix, where):
    """The entry count of a raw of fixed-size entries: no more than its bytes hold (a difference is
    logged); the count item then holds what a reader may take."""
    if "entry" not in it.opts:
        return []
    target, ref = prefix + it.name, prefix + it.opts["count"]
    here = c_string(f"{where}: {it.name}")
    return ["{", f"    long ptcEntries = static_cast<long>({ref});",
            f"    ptcEntries = PTC::boundedCount({here}, ptcEntries < 0 ? 0L : ptcEntries, {target}.size(), "
            f"{it.opts['entry']});",
            f"    {ref} = static_cast<std::decay<decltype({ref})>::type>(ptcEntries);", "}"]


def block_lines(it, prefix, records, where):
    """The body of one block's reading, after its raw is in ptcBytes/ptcLength; closes the brace the
    caller opened."""
    target = prefix + it.name
    k = it.kind
    here = c_string(f"{where}: {it.name}")
    # A block without a count is read to its end; a count item below 0 announces no element (it is
    # never taken for "no count").
    count = f"static_cast<long>({prefix}{it.opts['count']})" if "count" in it.opts else None
    announced = f"({count} < 0 ? 0L : {count})" if count else "-1L"
    lines = [f"    {target}.clear();"]
    if k[0] == "array":
        n = element_size(it.word, records)
        lines += [f"    long ptcCount = PTC::boundedCount({here}, {announced}, ptcLength, {n});",
                  f"    {target}.reserve(static_cast<size_t>(ptcCount));",
                  "    for (long ptcIndex = 0; ptcIndex < ptcCount; ++ptcIndex) {"]
        if k[1] in BLOCK_ELEMENTS:
            lines.append(f"        {target}.push_back(PTC::getLE32(ptcBytes + {n} * ptcIndex));")
        else:
            lines += [f"        typename std::decay<decltype({target})>::type::value_type ptcElement{{}};",
                      f"        if (!readImage(ptcBytes + {n} * ptcIndex, {n}, ptcElement))",
                      f"            return reader.reject(\"%s: unreadable image\", {here});",
                      f"        {target}.push_back(ptcElement);"]
        lines.append("    }")
        used = f"ptcCount * {n}"
    else:
        fn = record_fn("record:" + k[1] + "/" + k[2], "unpack")
        lines += ["    PTC::PayloadReader ptcInner(ptcBytes, static_cast<long>(ptcLength));",
                  f"    long ptcAnnounced = {announced};",
                  f"    while ((ptcAnnounced < 0 || static_cast<long>({target}.size()) < ptcAnnounced) && ptcInner.remaining() > 0) {{",
                  f"        typename std::decay<decltype({target})>::type::value_type ptcElement{{}};",
                  f"        if (!{fn}(ptcInner, ptcElement))", "            break;",
                  f"        {target}.push_back(ptcElement);", "    }",
                  f"    long ptcCount = static_cast<long>({target}.size());",
                  "    if (!ptcInner.ok() || (ptcAnnounced >= 0 && ptcCount != ptcAnnounced) || ptcInner.remaining() > 0)",
                  f"        PTC::logListShort({here}, ptcAnnounced, ptcCount, !ptcInner.ok() ? ptcInner.error() : "
                  "ptcInner.remaining() > 0 ? \"bytes left over\" : \"the block ends\");"]
        used = "static_cast<long>(ptcLength)"
    if "count" in it.opts:
        ref = prefix + it.opts["count"]
        lines.append(f"    {ref} = static_cast<std::decay<decltype({ref})>::type>(ptcCount);")
    if "size" in it.opts:
        ref = prefix + it.opts["size"]
        lines.append(f"    {ref} = static_cast<std::decay<decltype({ref})>::type>({used});")
    lines.append("}")
    return lines


def guard(name):
    return "PTC_GEN_" + re.sub(r"\W", "_", name).upper() + "_H"
HEADER_NOTE = "// Generated by ptcgen from the interface tables; do not edit.\n"
# Bytes a serializer reserves before packing: most calls' arguments fit, and a larger one grows from
# there by its raws and strings.
SERIALIZE_RESERVE = 512


def records_file(ns):
    return f"ptc_records_{ns}.h"


def referenced_namespaces(items):
    out = set()
    for it in items:
        k = it.kind
        if k is None:
            continue
        if k[0] == "fixed":
            k = parse_word(k[1])
        if k[0] == "array" and k[1].startswith("image:"):
            k = parse_word(k[1])
        if k[0] in ("record", "image", "list"):
            out.add(k[1].split("::")[0])
    return out


def member_decl(mname, ct):
    m = re.match(r"^(.+?)\s*(\[\d+\])$", ct)
    if m:
        return f"    {m.group(1)} {mname}{m.group(2)}{{}};"
    init = "" if ct.startswith("std::") else "{}"
    return f"    {ct} {mname}{init};"


def records_in_use_order(mine):
    """The records of one namespace, each after the records of that namespace its forms pack in place
    (their functions must be declared before they are called); otherwise in table order."""
    by_name = dict(mine)
    done, out = set(), []

    def visit(q, path):
        if q in done:
            return
        if q in path:
            raise TableError(f"{q}: a record form contains itself")
        for items in by_name[q]["forms"].values():
            for it in items:
                k = it.kind
                inner = parse_word(k[1]) if k[0] == "fixed" else k
                if inner[0] == "record" and inner[1] in by_name:
                    visit(inner[1], path | {q})
        done.add(q)
        out.append((q, by_name[q]))

    for q, _ in mine:
        visit(q, frozenset())
    return out


def gen_records_header(ns, records, headers):
    """Structures (where the table defines them) and the pack/unpack functions of one namespace."""
    h = headers[ns]
    g = guard(records_file(ns))
    out = [HEADER_NOTE, f"#ifndef {g}", f"#define {g}", "", '#include <ptc/MsgPack.h>',
           '#include <ptc/StubSupport.h>', "", "#include <cstdint>", "#include <string>",
           "#include <type_traits>", "#include <vector>", ""]
    mine = records_in_use_order([(q, r) for q, r in records.items() if r["ns"] == ns])
    deps = set()
    for _, r in mine:
        for items in r["forms"].values():
            deps |= referenced_namespaces(items)
    for other in sorted(deps - {ns}):
        if other in headers:
            out.append(f'#include "{records_file(other)}"')
    if not h["define"] and h["header"]:
        out.append(f'#include <{h["header"]}>')
    out.append("")
    if h["define"]:
        out.append(f"namespace {ns} {{")
        for q, r in mine:
            out.append(f"struct {r['name']} {{")
            for mname, ct in r["members"]:
                out.append(member_decl(mname, ct))
            out.append("};")
        out += [f"}} // namespace {ns}", ""]
    for q, r in mine:
        if r["image"]:
            out.append(f'static_assert(sizeof({q}) == {r["image"]}, "{q} is a memory image of {r["image"]} bytes");')
    for q, r in mine:
        for form, items in r["forms"].items():
            word = f"record:{q}/{form}"
            out.append(f"inline void {record_fn(word, 'pack')}(simplebuffer* b, const {q}& v) {{")
            out.append("    simplebuffer& buffer = *b;")
            out += ["    " + l for l in gen_pack(items, "v.", records)]
            out.append("}")
            out.append(f"inline bool {record_fn(word, 'unpack')}(PTC::PayloadReader& reader, {q}& v) {{")
            out += ["    " + l for l in gen_unpack(items, "v.", records, f"{q}/{form}")]
            b = r["batch"]
            if b and all(any(it.name == b[key] for it in items) for key in b):
                total = f"v.{b['total']}" if "total" in b else \
                    f"static_cast<int64_t>(v.{b['pos']}) + v.{b['num']} + v.{b['remain']}"
                out.append(f"    if (!PTC::checkBatch(reader, \"{q}/{form}\", v.{b['pos']}, v.{b['num']}, {total}))")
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


def method_sig(t, m, records, qualify=None, name=None):
    name = f"{qualify}::{name or m['name']}" if qualify else (name or m["name"])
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
    out += [f'#include "{inc}"' for inc in t.get("includes", [])]
    out += ["", "#include <string>", "#include <vector>", ""]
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


def pack_fn(m):
    """Appends one call's arguments to a buffer; the proxy's call and serialize_*_param share it."""
    return f"pack_{m['name']}_param"


def hook_decls(t, role, cls, side, records):
    """Declarations of the hand-written functions that stand in for a plain forward."""
    out = []
    for m in t[f"{role}_methods"]:
        fn = (m.get("hook") or {}).get(side)
        if fn:
            params = "".join(f", {param_decl(a, records)}" for a in m["args"])
            out.append(f"// Hand-written: does what {m['name']} needs beyond forwarding (forward_{m['name']}).")
            out.append(f"void {fn}({cls}& stub{params});")
    return out


def gen_sender(t, role, cls, base, records):
    """A proxy class sending every operation of one interface (remote proxy or callback/notify proxy)."""
    ifs = t["interfaces"]
    iname = ifs[role]["name"]
    remote = "false" if t["local"] else "true"
    h = [HEADER_NOTE, f"#ifndef {guard(cls)}", f"#define {guard(cls)}", "",
         f'#include "{ifs["service"]["name"]}.h"', '#include <ptc/Proxy.h>', "",
         f"class {cls} : public {iname}, public PTC::{base} {{", "public:",
         f"    explicit {cls}(long id) : PTC::{base}(id, {remote}) {{}}"]
    c = [HEADER_NOTE, f'#include "{cls}.h"', "", '#include "ptc_catalogue.h"', '#include <ptc/StubSupport.h>', ""]
    for m in t[f"{role}_methods"]:
        h.append(f"    {method_sig(t, m, records)} override;")
        if (m.get("hook") or {}).get("proxy"):
            h.append(f"    {method_sig(t, m, records, name='forward_' + m['name'])};")
    kept = [m for m in t[f"{role}_methods"] if m.get("one_adapter")]
    if kept:
        h.append("private:")
        for m in kept:
            h.append(f"    // The adapter {m['name']} made for its target; registering that target again re-sends its id.")
            h += [f"    long mAdapter_{m['name']} = -1;", f"    void* mAdapterTarget_{m['name']} = nullptr;"]
    if not t["local"]:
        for m in t[f"{role}_methods"]:
            if m["args"]:
                params = ', '.join('const ' + ctype_of(a, records) + '& ' + a.name for a in m['args'])
                h.append(f"    simplebuffer {serialize_fn(m, records)}({params});")
                h.append(f"    void {pack_fn(m)}(simplebuffer& buffer, {params});")
    h += ["};", ""] + hook_decls(t, role, cls, "proxy", records) + ["", "#endif", ""]
    for m in t[f"{role}_methods"]:
        hook = (m.get("hook") or {}).get("proxy")
        if hook:
            c += [f"{method_sig(t, m, records, qualify=cls)} {{",
                  f"    {hook}(*this{''.join(', ' + a.name for a in m['args'])});" + default_return(m), "}", ""]
            c.append(f"{method_sig(t, m, records, qualify=cls, name='forward_' + m['name'])} {{")
        else:
            c.append(f"{method_sig(t, m, records, qualify=cls)} {{")
        kind = m.get("kind")
        if t["local"]:
            if m["args"]:
                a = m["args"][0]
                rec = ctype_of(a)[:-1].strip()
                c += ["    long length = 0;", f"    unsigned char* record = PTC::LocalRecord<{rec}>::make({a.name}, length);",
                      "    if (!mSender) {", "        delete[] record;", "        return" +
                      (";" if m.get("returns", "void") == "void" else f" {m['returns']}();"), "    }",
                      f"    invokeMethod({method_const(ifs[role], m)}, record, length);" + default_return(m), "}", ""]
            else:
                c += [f"    invokeMethod({method_const(ifs[role], m)}, nullptr, 0);" + default_return(m), "}", ""]
            continue
        if kind in KINDS:
            target_role = "callback" if kind == "register_callback" else "notify"
            obj = "callback" if kind == "register_callback" else f"record.{t['notify_record']['members'][0]}"
            if m.get("one_adapter"):
                kid, ktg = f"mAdapter_{m['name']}", f"mAdapterTarget_{m['name']}"
                c += [f"    long adapterID = {kid};",
                      f"    if (adapterID < 0 || {ktg} != static_cast<void*>({obj})) {{",
                      f"        adapterID = createAdapter({iface_const(ifs[target_role])}, static_cast<void*>({obj}));",
                      "        if (adapterID >= 0) {",
                      f"            {kid} = adapterID;",
                      f"            {ktg} = static_cast<void*>({obj});",
                      "        }", "    }"]
            else:
                c.append(f"    long adapterID = createAdapter({iface_const(ifs[target_role])}, static_cast<void*>({obj}));")
            c += ["    if (adapterID < 0)",
                  "        return" + (";" if m.get("returns", "void") == "void" else f" {m['returns']}();"),
                  "    PTC::CallBuffer ptcCall;",
                  "    simplebuffer& buffer = ptcCall.get();",
                  "    CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, static_cast<int32_t>(adapterID));",
                  "    CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, static_cast<int32_t>(getRRIdentity()));"]
            if kind == "register_notify":
                c.append(f"    CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, "
                         f"static_cast<int32_t>(record.{t['notify_record']['members'][1]}));")
            c += [f"    invokeMethod({method_const(ifs[role], m)}, buffer.data, static_cast<long>(buffer.size));"
                  + default_return(m), "}", ""]
            continue
        if m["args"]:
            # Packed into the thread's call buffer, which keeps its room: a call allocates nothing.
            c += ["    PTC::CallBuffer ptcCall;",
                  f"    {pack_fn(m)}(ptcCall.get(), {', '.join(a.name for a in m['args'])});",
                  f"    invokeMethod({method_const(ifs[role], m)}, ptcCall.get().data, "
                  "static_cast<long>(ptcCall.get().size));" + default_return(m), "}", ""]
        else:
            c += ["    // No arguments: a four-byte zero word, since empty frames are never dispatched.",
                  "    unsigned char zero[4] = {0, 0, 0, 0};",
                  f"    invokeMethod({method_const(ifs[role], m)}, zero, 4);" + default_return(m), "}", ""]
    if not t["local"]:
        for m in t[f"{role}_methods"]:
            if not m["args"]:
                continue
            params = ', '.join('const ' + ctype_of(a, records) + '& ' + a.name for a in m['args'])
            c.append(f"void {cls}::{pack_fn(m)}(simplebuffer& buffer, {params}) {{")
            c += ["    " + l for l in gen_pack(m["args"], "", records)]
            c += ["}", ""]
            # A buffer of the caller's own with the call's bytes (the caller destroys it).
            c.append(f"simplebuffer {cls}::{serialize_fn(m, records)}({params}) {{")
            # Room for a call's usual arguments at once: each growth of the buffer is an allocation
            # and a copy, and a few small values would otherwise grow it several times.
            c += ["    simplebuffer buffer;", "    CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);",
                  f"    CSimpleBuffer::simplebuffer_reserve(&buffer, {SERIALIZE_RESERVE});",
                  f"    {pack_fn(m)}(buffer, {', '.join(a.name for a in m['args'])});",
                  "    return buffer;", "}", ""]
    return "\n".join(h), "\n".join(c)


def announced_totals(t, role):
    """Methods of one interface that announce the total of a list read in batches."""
    return sorted({m["window"]["announced"] for m in t[f"{role}_methods"]
                   if m.get("window") and "announced" in m["window"]})


def announced_var(name):
    return f"mAnnounced_{name}"


def movable(item, records):
    """An argument a decoded call hands its target by move: one that may own memory."""
    return ctype_of(item, records).startswith("std::") or (item.kind or ("",))[0] == "record"


def gen_receiver(t, role, cls, base, owns, records):
    """An adapter class turning frames (or in-process records) into calls of one interface's target."""
    ifs = t["interfaces"]
    iname = ifs[role]["name"]
    local = t["local"]
    h = [HEADER_NOTE, f"#ifndef {guard(cls)}", f"#define {guard(cls)}", "",
         f'#include "{ifs["service"]["name"]}.h"', '#include <ptc/Proxy.h>', "",
         f"class {cls} : public PTC::{base} {{", "public:",
         f"    explicit {cls}(long id) : PTC::{base}(id) {{}}"]
    if owns:
        h += [f"    ~{cls}() override {{ delete mTarget; }}", f"    {cls}(const {cls}&) = delete;",
              f"    {cls}& operator=(const {cls}&) = delete;"]
    h += ["    void receive(PTC::Event* event) override;",
          f"    void setTarget(void* target) override {{ mTarget = static_cast<{iname}*>(target); }}",
          f'    const char* interfaceName() const override {{ return "{iname}"; }}',
          "    const char* methodName(long method) const override;"]
    for m in t[f"{role}_methods"]:
        if (m.get("hook") or {}).get("adapter"):
            h.append(f"    {method_sig(t, m, records, name='forward_' + m['name'])} {{ "
                     f"mTarget->{m['name']}({', '.join(a.name for a in m['args'])}); }}")
    if not local:
        for m in t[f"{role}_methods"]:
            args = reg_args(m, t) if m.get("kind") in KINDS else m["args"]
            if args:
                params = ", ".join(f"{ctype_of(a, records)}& {a.name}" for a in args)
                h.append(f"    bool deserialize_{m['name']}_param({params}, const unsigned char* payload, long length);")
    announced = announced_totals(t, role)
    h += ["", "private:", "    void dropped(PTC::Event* event, const char* why);",
          f"    {iname}* mTarget = nullptr;"]
    # The last total each list was announced with (-1: none yet), for the windows of its batches.
    h += [f"    long long {announced_var(n)} = -1;" for n in announced]
    h += ["};", ""] + hook_decls(t, role, cls, "adapter", records) + ["", "#endif", ""]
    c = [HEADER_NOTE, f'#include "{cls}.h"', "", '#include "ptc_catalogue.h"', '#include <cmnfw/ILogManager.h>',
         '#include <ptc/StubSupport.h>', "", "#include <syslog.h>", "#include <utility>", ""]
    c += [f"void {cls}::dropped(PTC::Event* event, const char* why) {{",
          f'    dropCall("{cls}", event, why);', "}", ""]
    c += [f"void {cls}::receive(PTC::Event* event) {{", "    if (!event || !mTarget)", "        return;"]
    if local:
        # Only a local sender hands over records; a frame from a socket never reaches here as one.
        c += ["    if (event->remote) {", '        dropped(event, "not an in-process record");', "        return;", "    }"]
    else:
        c += ["    if (!event->remote) {", '        dropped(event, "payload is not packed");', "        return;", "    }"]
    c.append("    switch (event->methodIndex) {")
    for m in t[f"{role}_methods"]:
        kind = m.get("kind")
        c.append(f"    case {method_const(ifs[role], m)}: {{")
        hook = (m.get("hook") or {}).get("adapter")
        call = (lambda names: f"{hook}(*this{''.join(', ' + n for n in names)});") if hook else \
            (lambda names: f"mTarget->{m['name']}({', '.join(names)});")
        if local:
            if m["args"]:
                a = m["args"][0]
                rec = ctype_of(a)[:-1].strip()
                c += [f"        PTC::LocalArg<{rec}> {a.name};", f"        if (!{a.name}.read(event)) {{",
                      '            dropped(event, "record of another size");', "            return;", "        }",
                      "        " + call([f"{a.name}.get()"])]
            else:
                c.append("        " + call([]))
            c += ["        break;", "    }"]
            continue
        args = reg_args(m, t) if kind in KINDS else m["args"]
        for a in args:
            ct = ctype_of(a, records)
            init = "" if ct.startswith("std::") or "::" in ct else "{}"
            c.append(f"        {ct} {a.name}{init};")
        if args:
            c += [f"        if (!deserialize_{m['name']}_param({', '.join(a.name for a in args)}, event->payload, event->payloadLength))",
                  "            return;"]
        if kind == "register_callback":
            cb = ifs["callback"]
            c += [f"        PTC::IProxyBase* proxy = createProxy({iface_const(cb)}, adapterID, port);",
                  f"        mTarget->{m['name']}(dynamic_cast<{cb['name']}*>(proxy));"]
        elif kind == "register_notify":
            nt = ifs["notify"]
            nr = t["notify_record"]
            c += [f"        PTC::IProxyBase* proxy = createProxy({iface_const(nt)}, adapterID, port);",
                  f"        {nr['name']} record;",
                  f"        record.{nr['members'][0]} = dynamic_cast<{nt['name']}*>(proxy);",
                  f"        record.{nr['members'][1]} = clientID;",
                  f"        mTarget->{m['name']}(record);"]
        else:
            if m["name"] in announced:
                c.append(f"        {announced_var(m['name'])} = static_cast<long long>({m['args'][0].name});")
            win = m.get("window")
            if win:
                rec = m["args"][0].name
                remain = f"static_cast<long long>({rec}.{win['remain']})" if "remain" in win else "0"
                announced_total = announced_var(win["announced"]) if "announced" in win else "-1"
                c += [f"        if (const char* why = PTC::windowFault({rec}.{win['pos']}, {rec}.{win['num']}, {remain}, "
                      f"{announced_total})) {{", "            dropped(event, why);", "            return;", "        }"]
            if role == "callback" and t.get("client_id") and m["id"] == t["client_id"]["id"] and not local:
                # A client id is taken only as the answer to a registration of ours (see takeClientId).
                c += ["        if (!takeClientId()) {",
                      '            dropped(event, "a client id that no registration awaits");',
                      "            return;", "        }"]
            if m.get("remote_ignored"):
                # Would block or destroy the serving process: accepted from outside and not run.
                c.append(f'        LOG_EVENT(LOG_WARNING, "PTC", 132, "{cls}: remote {m["name"]} accepted and ignored");')
            else:
                # The decoded strings, lists and records are the call's own: handed over, not copied again.
                c.append("        " + call([f"std::move({a.name})" if movable(a, records) else a.name
                                            for a in m["args"]]))
        c += ["        break;", "    }"]
    c += ["    default:", '        dropped(event, "unknown method");', "        break;", "    }", "}", ""]
    # The names a receiver's log line gives a call of this adapter.
    names = [f"const char* {cls}::methodName(long method) const {{", "    switch (method) {"]
    names += [f'    case {method_const(ifs[role], m)}:\n        return "{m["name"]}";' for m in t[f"{role}_methods"]]
    names += ["    default:", "        return nullptr;", "    }", "}", ""]
    if local:
        return "\n".join(h), "\n".join(c + names)
    for m in t[f"{role}_methods"]:
        args = reg_args(m, t) if m.get("kind") in KINDS else m["args"]
        if not args:
            continue
        params = ", ".join(f"{ctype_of(a, records)}& {a.name}" for a in args)
        c += [f"bool {cls}::deserialize_{m['name']}_param({params}, const unsigned char* ptcPayload, long ptcPayloadLength) {{",
              "    PTC::PayloadReader reader(ptcPayload, ptcPayloadLength);", "    const char* ptcItem = \"\";",
              "    auto ptcRead = [&]() -> bool {"]
        c += ["        " + l for l in gen_unpack(args, "", records, f"{cls}::{m['name']}", label=True)]
        c += ["        return true;", "    };", "    if (!ptcRead()) {",
              f'        static const char ptcSite[] = "{cls}::{m["name"]}";',
              '        PTC::decodeDrops().log(ptcSite, -1, LOG_ERR, 131, "%s: %s: %s; call dropped", ptcSite, ptcItem,',
              "                               reader.error());",
              "        return false;", "    }", "    return true;", "}", ""]
    return "\n".join(h), "\n".join(c + names)
SIDE_CLASSES = {
    # side -> [(role, class suffix)]
    "server": [("service", "Adapter"), ("callback", "CallBackRemoteProxy"), ("notify", "NotifyRemoteProxy")],
    "client": [("service", "RemoteProxy"), ("callback", "CallBackAdapter"), ("notify", "NotifyAdapter")],
}
LOCAL_CLASSES = {"server": [("service", "Adapter")], "client": [("service", "LocalProxy")]}


def side_classes(t, side):
    return LOCAL_CLASSES[side] if t["local"] else SIDE_CLASSES[side]


def gen_class(t, role, suffix, records):
    cls = t["stub"] + suffix
    if suffix == "Adapter":
        return cls, gen_receiver(t, role, cls, "Adapter", True, records)
    if suffix in ("CallBackAdapter", "NotifyAdapter"):
        return cls, gen_receiver(t, role, cls, "CallbackAdapter", False, records)
    if suffix in ("RemoteProxy", "LocalProxy"):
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
    names = {f"{t['interfaces'][role]['name']}_ID": t["file"] for t in tables for role in t["interfaces"]}
    for t in tables:
        for role in ROLES:
            if role in t["interfaces"] and t[f"{role}_methods"]:
                iface = t["interfaces"][role]
                out.append(f"namespace {iface['name']}_Method {{")
                out.append("enum : long {")
                for m in t[f"{role}_methods"]:
                    out.append(f"    {m['name']} = {m['id']},")
                out += ["};", "}", ""]
                # The same ids under one flat name each, <Interface>_<method>, as the stubs use them.
                out.append(f"enum {iface['name']}_Methods : long {{")
                for m in t[f"{role}_methods"]:
                    name = method_const(iface, m)[len("PtcCatalogue::"):]
                    if name in names:
                        raise TableError(f"{t['file']}: catalogue name {name} is also given by {names[name]}")
                    names[name] = t["file"]
                    out.append(f"    {name} = {m['id']},")
                out += ["};", ""]
    for t in tables:
        if t.get("client_id"):
            name = f"{t['interfaces']['callback']['name']}_ClientIdMethod"
            if name in names:
                raise TableError(f"{t['file']}: catalogue name {name} is also given by {names[name]}")
            # The callback method that hands a registered client its id.
            out += [f"constexpr long {t['interfaces']['callback']['name']}_ClientIdMethod = {t['client_id']['id']};", ""]
    out += ["} // namespace PtcCatalogue", "", "#endif", ""]
    return "\n".join(out)


def gen_factory(tables, side, namespace):
    h = [HEADER_NOTE, f"#ifndef {guard(namespace + '_factory')}", f"#define {guard(namespace + '_factory')}", "",
         '#include <ptc/Proxy.h>', "", f"namespace {namespace} {{"]
    c = [HEADER_NOTE, f'#include "{namespace}.h"', "", '#include "ptc_catalogue.h"']
    for t in tables:
        for role, suffix in side_classes(t, side):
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
            c += [f"    case {iface_const(i)}:", f"        return new {t['stub']}Adapter({iface_const(i)});"]
        c += ["    default:", "        return nullptr;", "    }", "}", "",
              "PTC::CallbackProxy* createCallbackProxy(long classId, long objectId) {", "    switch (classId) {"]
        for t in tables:
            for role, suffix in (("callback", "CallBackRemoteProxy"), ("notify", "NotifyRemoteProxy")):
                if role in t["interfaces"]:
                    c += [f"    case {iface_const(t['interfaces'][role])}:",
                          f"        return new {t['stub']}{suffix}(objectId);"]
        c += ["    default:", "        return nullptr;", "    }", "}"]
    else:
        h += ["// The remote proxy of an interface id (its framework part and its interface), or none.",
              "struct CreatedProxy {", "    PTC::Proxy* proxy = nullptr;", "    void* instance = nullptr;", "};",
              "CreatedProxy createRemoteProxy(long interfaceId);",
              "// The local proxy of an in-process interface id (its events carry records), or none.",
              "CreatedProxy createLocalProxy(long interfaceId);",
              "// The callback or notify adapter of a class id under an adapter id, or none.",
              "PTC::CallbackAdapter* createCallbackAdapter(long classId, long adapterId);"]
        for fn, suffix, local in (("createRemoteProxy", "RemoteProxy", False), ("createLocalProxy", "LocalProxy", True)):
            c += [f"CreatedProxy {fn}(long interfaceId) {{", "    CreatedProxy created;", "    switch (interfaceId) {"]
            for t in tables:
                if t["local"] != local:
                    continue
                i = t["interfaces"]["service"]
                c += [f"    case {iface_const(i)}: {{", f"        auto* p = new {t['stub']}{suffix}({iface_const(i)});",
                      "        created.proxy = p;", f"        created.instance = static_cast<{i['name']}*>(p);",
                      "        break;", "    }"]
            c += ["    default:", "        break;", "    }", "    return created;", "}", ""]
        c += [
              "PTC::CallbackAdapter* createCallbackAdapter(long classId, long adapterId) {", "    switch (classId) {"]
        for t in tables:
            for role, suffix in (("callback", "CallBackAdapter"), ("notify", "NotifyAdapter")):
                if role in t["interfaces"]:
                    c += [f"    case {iface_const(t['interfaces'][role])}:",
                          f"        return new {t['stub']}{suffix}(adapterId);"]
        c += ["    default:", "        return nullptr;", "    }", "}"]
    h += [f"}} // namespace {namespace}", "", "#endif", ""]
    c += ["", f"}} // namespace {namespace}", ""]
    return "\n".join(h), "\n".join(c)


def outputs(tables, headers, side, namespace):
    files = ["ptc_catalogue.h", f"{namespace}.h", f"{namespace}.cpp"] + [records_file(ns) for ns in sorted(headers)]
    for t in tables:
        files.append(f"{t['interfaces']['service']['name']}.h")
        for role, suffix in side_classes(t, side):
            if role in t["interfaces"]:
                files += [f"{t['stub']}{suffix}.h", f"{t['stub']}{suffix}.cpp"]
    return files


def generate(all_tables, tables, records, headers, side, out_dir, namespace):
    os.makedirs(out_dir, exist_ok=True)
    files = {"ptc_catalogue.h": gen_catalogue_h(all_tables)}
    for ns in headers:
        files[records_file(ns)] = gen_records_header(ns, records, headers)
    fh, fc = gen_factory(tables, side, namespace)
    files[f"{namespace}.h"], files[f"{namespace}.cpp"] = fh, fc
    for t in tables:
        files[f"{t['interfaces']['service']['name']}.h"] = gen_interface_header(t, records, headers)
        for role, suffix in side_classes(t, side):
            if role in t["interfaces"]:
                cls, (h, c) = gen_class(t, role, suffix, records)
                files[f"{cls}.h"], files[f"{cls}.cpp"] = h, c
    for name, text in files.items():
        write_if_changed(os.path.join(out_dir, name), text)
    return sorted(files)
