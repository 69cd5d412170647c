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
import pprint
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
INTEGER_WORDS = ("int32", "int", "uint32", "uint8", "uint64", "int64", "bool")
# Elements of a block of fixed-size elements other than memory images: name -> bytes.
BLOCK_ELEMENTS = {"int32": 4}
KINDS = ("register_callback", "register_notify")
ROLES = ("service", "callback", "notify")
BATCH_KEYS = ("pos", "num", "remain", "total")


class TableError(Exception):
    pass


# ---------------------------------------------------------------- wire words

def parse_word(word):
    """A wire word as a tuple: ('scalar', w), ('record', qname, form), ('image', qname),
    ('array', element word), ('list', qname, form), ('local',), ('fixed', inner word, count)."""
    if not isinstance(word, str):
        return None
    m = re.match(r"^(.+)\[(\d+)\]$", word)
    if m:
        return ("fixed", m.group(1), int(m.group(2)))
    if word in WIRE:
        return ("scalar", word)
    if word == "local":
        return ("local",)
    if word.startswith("record:"):
        qname, _, form = word[len("record:"):].partition("/")
        return ("record", qname, form) if qname and form else None
    if word.startswith("image:"):
        return ("image", word[len("image:"):])
    if word.startswith("array:"):
        return ("array", word[len("array:"):])
    if word.startswith("list:record:"):
        qname, _, form = word[len("list:record:"):].partition("/")
        return ("list", qname, form) if qname and form else None
    return None


class Item:
    """One argument or one record-form item: name, wire word, C++ type (None: the word's default) and
    options (count / size of a block)."""

    def __init__(self, name, word, ctype=None, opts=None):
        self.name, self.word, self.ctype, self.opts = name, word, ctype, dict(opts or {})
        self.kind = parse_word(word)


def item_of(entry, where, ctypes=None):
    if not isinstance(entry, (list, tuple)) or len(entry) < 2:
        raise TableError(f"{where}: an item is [name, wire word, optional C++ type, optional options]")
    name, word, rest = entry[0], entry[1], list(entry[2:])
    opts = rest.pop() if rest and isinstance(rest[-1], dict) else {}
    if len(rest) > 1 or (rest and not isinstance(rest[0], str)):
        raise TableError(f"{where}: an item is [name, wire word, optional C++ type, optional options]")
    ctype = rest[0] if rest else (ctypes or {}).get(name)
    return Item(name, word, ctype, opts)


def check_items(items, where, records, in_record, local_table=False):
    """Words known and referring to known records; block options naming earlier integer items."""
    seen = {}
    for it in items:
        check_word(it.word, f"{where}: {it.name}", records, in_record, local_table)
        for key in it.opts:
            if key not in ("count", "size"):
                raise TableError(f"{where}: {it.name}: unknown option '{key}'")
            if it.kind[0] not in ("array", "list"):
                raise TableError(f"{where}: {it.name}: '{key}' belongs to a block (array: or list:)")
            ref = it.opts[key]
            if ref not in seen or seen[ref].kind != ("scalar", seen[ref].word) or seen[ref].word not in INTEGER_WORDS:
                raise TableError(f"{where}: {it.name}: {key} '{ref}' must be an earlier integer item")
        seen[it.name] = it
    if len(seen) != len(items):
        raise TableError(f"{where}: an item name appears twice")


def check_word(word, where, records, in_record=True, local_table=False):
    k = parse_word(word)
    if k is None:
        raise TableError(f"{where}: unknown wire word '{word}'")
    if k[0] == "local":
        if not local_table:
            raise TableError(f"{where}: 'local' is only for in-process interfaces")
        return
    if local_table:
        raise TableError(f"{where}: an in-process interface carries 'local' records only")
    if k[0] == "fixed":
        if not in_record:
            raise TableError(f"{where}: a fixed array is a record member, not an argument")
        inner = parse_word(k[1])
        if inner is None or inner[0] not in ("scalar", "record", "image") or k[2] < 1:
            raise TableError(f"{where}: '{word}' is no fixed array of plain items")
        check_word(k[1], where, records, in_record)
        return
    if records is None:
        return
    if k[0] in ("record", "list"):
        if k[1] not in records or k[2] not in records[k[1]]["forms"]:
            raise TableError(f"{where}: unknown record form '{word}'")
    elif k[0] == "image":
        if k[1] not in records or not records[k[1]].get("image"):
            raise TableError(f"{where}: '{k[1]}' is not a memory-image record")
    elif k[0] == "array":
        if k[1] in BLOCK_ELEMENTS:
            return
        elem = parse_word(k[1])
        if elem is None or elem[0] != "image":
            raise TableError(f"{where}: a block holds {', '.join(BLOCK_ELEMENTS)} or image:<record> elements")
        check_word(k[1], where, records, in_record)


def raw_header_size(n):
    return 1 if n < 32 else 3 if n < 65536 else 5


def element_size(word, records):
    """Bytes of one element of a block word 'array:<element>'."""
    elem = word[len("array:"):]
    if elem in BLOCK_ELEMENTS:
        return BLOCK_ELEMENTS[elem]
    return records[elem[len("image:"):]]["image"]


def packed_size(word, records):
    """Largest packed size of an item, or None when it depends on text or blocks."""
    k = parse_word(word)
    if k[0] == "scalar":
        return WIRE[word][2]
    if k[0] == "image":
        n = records[k[1]]["image"]
        return raw_header_size(n) + n
    if k[0] == "fixed":
        s = packed_size(k[1], records)
        return None if s is None else s * k[2]
    if k[0] == "record":
        total = 0
        for it in records[k[1]]["forms"][k[2]]:
            s = packed_size(it.word, records)
            if s is None:
                return None
            total += s
        return total
    return None


# ---------------------------------------------------------------- loading and checks

def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise TableError(f"{path}: {e}")


def load_records(records_dir):
    """Records by qualified name 'NS::Name': members [(name, ctype)], forms {form: [Item]}, image size,
    batch window."""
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
            image = rec.get("image")
            if image is not None:
                if not isinstance(image, int) or image < 1:
                    raise TableError(f"{path}: {qname}: 'image' is the record's size in bytes")
                if headers[ns]["define"]:
                    raise TableError(f"{path}: {qname}: a memory image lives in a header with its fixed layout "
                                     "('define': false)")
            forms = {}
            for form, entries in rec.get("forms", {}).items():
                where = f"{path}: {qname}/{form}"
                items = [item_of(e, where, dict(members)) for e in entries]
                if not items:
                    raise TableError(f"{where}: a form has at least one item")
                for it in items:
                    if it.name not in names:
                        raise TableError(f"{where}: form names unknown member '{it.name}'")
                check_items(items, where, None, True)
                forms[form] = items
            if not forms and image is None:
                raise TableError(f"{path}: {qname} has no wire form")
            batch = rec.get("batch")
            if batch is not None:
                if (not isinstance(batch, dict) or set(batch) - set(BATCH_KEYS) or "pos" not in batch
                        or "num" not in batch or ("remain" in batch) == ("total" in batch)):
                    raise TableError(f"{path}: {qname}: 'batch' names 'pos', 'num' and one of 'remain' or 'total'")
                for key, member in batch.items():
                    if member not in names:
                        raise TableError(f"{path}: {qname}: batch {key} names unknown member '{member}'")
            records[qname] = {"members": members, "forms": forms, "ns": ns, "name": name, "image": image,
                              "batch": batch}
    for qname, r in records.items():
        for form, items in r["forms"].items():
            check_items(items, f"{headers[r['ns']]['file']}: {qname}/{form}", records, True)
    return records, headers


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


IDENT = r"^[A-Za-z_]\w*$"


def check_table(path, records):
    t = load_json(path)
    t["file"] = path
    stub = t.get("stub")
    if not stub or not re.match(IDENT, stub):
        raise TableError(f"{path}: needs a 'stub' name")
    local = bool(t.get("local", False))
    t["local"] = local
    ifs = t.get("interfaces", {})
    if "service" not in ifs:
        raise TableError(f"{path}: needs a service interface")
    if local and set(ifs) != {"service"}:
        raise TableError(f"{path}: an in-process interface has no callback or notify interface")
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
    if not isinstance(t.get("includes", []), list):
        raise TableError(f"{path}: 'includes' is a list of headers")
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
            where = f"{path}: {mm['name']}"
            kind = mm.get("kind")
            if kind and (plain or kind not in KINDS or local):
                raise TableError(f"{where}: kind '{kind}' not allowed here")
            if kind == "register_callback" and "callback" not in ifs:
                raise TableError(f"{where} registers a callback the table does not have")
            if kind == "register_notify" and "notify" not in ifs:
                raise TableError(f"{where} registers a notify interface the table does not have")
            if exp[mm["name"]] != mm["id"] and not mm.get("id_exception"):
                raise TableError(f"{path}: {role} method {mm['name']} has id {mm['id']}, the rule gives "
                                 f"{exp[mm['name']]}; mark an 'id_exception' naming the reason")
            mm["args"] = [item_of(a, where) for a in mm.get("args", [])]
            if mm.get("remote_ignored") and (plain or kind or local):
                raise TableError(f"{where}: only service requests can be remote_ignored")
            if kind and mm["args"]:
                raise TableError(f"{where}: registration operations take no table arguments")
            check_hook(mm, where, kind)
            check_items(mm["args"], where, records, False, local)
            if local:
                if len(mm["args"]) > 1:
                    raise TableError(f"{where}: an in-process call carries one record at most")
                if mm["args"] and not (mm["args"][0].ctype or "").endswith("*"):
                    raise TableError(f"{where}: a 'local' argument names its C++ pointer type")
            total = 0
            for a in mm["args"]:
                s = None if local else packed_size(a.word, records)
                total = None if total is None or s is None else total + s
            if total is not None and total > MAX_PAYLOAD:
                raise TableError(f"{where} packs {total} bytes, more than a frame holds")
    if any(mm.get("kind") == "register_notify" for mm in t["service_methods"]):
        nr = t.get("notify_record")
        if not nr or not nr.get("name") or len(nr.get("members", [])) != 2:
            raise TableError(f"{path}: registerNotify needs 'notify_record' with a name and two member names")
    check_client_id_method(t, path)
    return t


def check_hook(m, where, kind):
    hook = m.get("hook")
    if hook is None:
        return
    if (not isinstance(hook, dict) or not hook or set(hook) - {"adapter", "proxy"}
            or not all(isinstance(v, str) and re.match(IDENT, v) for v in hook.values())):
        raise TableError(f"{where}: 'hook' is {{\"adapter\": <function>, \"proxy\": <function>}} (either or both)")
    if kind or m.get("remote_ignored"):
        raise TableError(f"{where}: registration and ignored requests take no hook")


def check_client_id_method(t, path):
    """The callback method that carries the client id: named by 'client_id_method' (a name or a method
    id), getClientID by default; needed wherever clients register a callback."""
    marker = t.get("client_id_method")
    registers = any(m.get("kind") == "register_callback" for m in t["service_methods"])
    if marker is None and not registers:
        t["client_id"] = None
        return
    if "callback" not in t["interfaces"]:
        raise TableError(f"{path}: 'client_id_method' without a callback interface")
    marker = "getClientID" if marker is None else marker
    found = [m for m in t["callback_methods"] if m["name"] == marker or m["id"] == marker]
    if len(found) != 1:
        raise TableError(f"{path}: the client id method '{marker}' is not a callback method")
    m = found[0]
    if len(m["args"]) != 1 or m["args"][0].word not in INTEGER_WORDS:
        raise TableError(f"{path}: the client id method {m['name']} takes one integer")
    t["client_id"] = m


# ---------------------------------------------------------------- C++ helpers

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


def gen_unpack(items, prefix, records, where):
    """Lines reading items from 'reader' in order; a failed read returns false. A block is read up to
    its announced count, bounded by what it holds; the count and byte-length items then hold what was
    read."""
    lines = []
    for it in items:
        target = prefix + it.name
        ct = ctype_of(it, records)
        k = it.kind
        if k[0] not in ("array", "list"):
            lines += unpack_value(it.word, target, ct, records, f"{where}: {it.name}")
            continue
        here = c_string(f"{where}: {it.name}")
        announced = f"static_cast<long>({prefix}{it.opts['count']})" if "count" in it.opts else "-1L"
        lines += ["{", "    const unsigned char* ptcBytes = nullptr;", "    unsigned long ptcLength = 0;",
                  "    if (!reader.readRaw(ptcBytes, ptcLength))", "        return false;",
                  f"    {target}.clear();"]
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


HEADER_NOTE = "// Generated by ptcgen.py from the interface tables; do not edit.\n"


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


def gen_records_header(ns, records, headers):
    """Structures (where the table defines them) and the pack/unpack functions of one namespace."""
    h = headers[ns]
    g = guard(records_file(ns))
    out = [HEADER_NOTE, f"#ifndef {g}", f"#define {g}", "", '#include <ptc/MsgPack.h>',
           '#include <ptc/StubSupport.h>', "", "#include <cstdint>", "#include <string>",
           "#include <type_traits>", "#include <vector>", ""]
    mine = [(q, r) for q, r in records.items() if r["ns"] == ns]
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
    c = [HEADER_NOTE, f'#include "{cls}.h"', "", '#include <ptc/StubSupport.h>', ""]
    for m in t[f"{role}_methods"]:
        h.append(f"    {method_sig(t, m, records)} override;")
        if (m.get("hook") or {}).get("proxy"):
            h.append(f"    {method_sig(t, m, records, name='forward_' + m['name'])};")
    if not t["local"]:
        for m in t[f"{role}_methods"]:
            if m["args"]:
                h.append(f"    simplebuffer {serialize_fn(m, records)}("
                         f"{', '.join('const ' + ctype_of(a, records) + '& ' + a.name for a in m['args'])});")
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
                      f"    invokeMethod({m['id']}, record, length);" + default_return(m), "}", ""]
            else:
                c += [f"    invokeMethod({m['id']}, nullptr, 0);" + default_return(m), "}", ""]
            continue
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
            c += [f"    simplebuffer buffer = {serialize_fn(m, records)}({', '.join(a.name for a in m['args'])});",
                  f"    invokeMethod({m['id']}, buffer.data, static_cast<long>(buffer.size));",
                  "    CSimpleBuffer::simplebuffer_destroy(&buffer);" + default_return(m), "}", ""]
        else:
            c += ["    // No arguments: a four-byte zero word, since empty frames are never dispatched.",
                  "    unsigned char zero[4] = {0, 0, 0, 0};",
                  f"    invokeMethod({m['id']}, zero, 4);" + default_return(m), "}", ""]
    if not t["local"]:
        for m in t[f"{role}_methods"]:
            if not m["args"]:
                continue
            c.append(f"simplebuffer {cls}::{serialize_fn(m, records)}("
                     f"{', '.join('const ' + ctype_of(a, records) + '& ' + a.name for a in m['args'])}) {{")
            c += ["    simplebuffer buffer;", "    CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);"]
            c += ["    " + l for l in gen_pack(m["args"], "", records)]
            c += ["    return buffer;", "}", ""]
    return "\n".join(h), "\n".join(c)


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
          f"    void setTarget(void* target) override {{ mTarget = static_cast<{iname}*>(target); }}"]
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
    h += ["", "private:", "    void dropped(PTC::Event* event, const char* why);",
          f"    {iname}* mTarget = nullptr;", "};", ""] + hook_decls(t, role, cls, "adapter", records) + \
         ["", "#endif", ""]
    c = [HEADER_NOTE, f'#include "{cls}.h"', "", '#include <cmnfw/ILogManager.h>', '#include <ptc/StubSupport.h>', "",
         "#include <syslog.h>", ""]
    c += [f"void {cls}::dropped(PTC::Event* event, const char* why) {{",
          f'    LOG_EVENT(LOG_ERR, "PTC", 130, "{cls}: call %ld dropped: %s", event->methodIndex, why);', "}", ""]
    c += [f"void {cls}::receive(PTC::Event* event) {{", "    if (!event || !mTarget)", "        return;"]
    if local:
        # Only a local sender hands over records; a frame from a socket never reaches here as one.
        c += ["    if (event->remote) {", '        dropped(event, "not an in-process record");', "        return;", "    }"]
    else:
        c += ["    if (!event->remote) {", '        dropped(event, "payload is not packed");', "        return;", "    }"]
    c.append("    switch (event->methodIndex) {")
    for m in t[f"{role}_methods"]:
        kind = m.get("kind")
        c.append(f"    case {m['id']}: {{")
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
                c.append("        " + call([a.name for a in m["args"]]))
        c += ["        break;", "    }"]
    c += ["    default:", "        break;", "    }", "}", ""]
    if local:
        return "\n".join(h), "\n".join(c)
    for m in t[f"{role}_methods"]:
        args = reg_args(m, t) if m.get("kind") in KINDS else m["args"]
        if not args:
            continue
        params = ", ".join(f"{ctype_of(a, records)}& {a.name}" for a in args)
        c += [f"bool {cls}::deserialize_{m['name']}_param({params}, const unsigned char* ptcPayload, long ptcPayloadLength) {{",
              "    PTC::PayloadReader reader(ptcPayload, ptcPayloadLength);", "    const char* ptcItem = \"\";",
              "    auto ptcRead = [&]() -> bool {"]
        for a in args:
            c.append(f"        ptcItem = {c_string(a.name)};")
            c += ["        " + l for l in gen_unpack([a], "", records, f"{cls}::{m['name']}")]
        c += ["        return true;", "    };", "    if (!ptcRead()) {",
              f'        LOG_EVENT(LOG_ERR, "PTC", 131, "{cls}::{m["name"]}: %s: %s; call dropped", ptcItem, reader.error());',
              "        return false;", "    }", "    return true;", "}", ""]
    return "\n".join(h), "\n".join(c)


def reg_args(m, t):
    if m.get("kind") == "register_callback":
        return [Item("adapterID", "int32"), Item("port", "int32")]
    return [Item("adapterID", "int32"), Item("port", "int32"), Item("clientID", "int32")]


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
    for t in tables:
        for role in ROLES:
            if role in t["interfaces"] and t[f"{role}_methods"]:
                out.append(f"namespace {t['interfaces'][role]['name']}_Method {{")
                out.append("enum : long {")
                for m in t[f"{role}_methods"]:
                    out.append(f"    {m['name']} = {m['id']},")
                out += ["};", "}", ""]
    for t in tables:
        if t.get("client_id"):
            # The callback method that hands a registered client its id.
            out += [f"constexpr long {t['interfaces']['callback']['name']}_ClientIdMethod = {t['client_id']['id']};", ""]
    out += ["} // namespace PtcCatalogue", "", "#endif", ""]
    return "\n".join(out)


def expand_items(word, records):
    """The wire items of one item: records inline member by member, fixed arrays element by element;
    blocks, images and in-process records stay one item."""
    k = parse_word(word)
    if k[0] == "record":
        items = []
        for it in records[k[1]]["forms"][k[2]]:
            for sub in expand_items(it.word, records):
                items.append([join_name(it.name, sub[0]), sub[1]])
        return items
    if k[0] == "fixed":
        items = []
        for n in range(k[2]):
            for sub in expand_items(k[1], records):
                items.append([f"[{n}]" if sub[0] is None else f"[{n}].{sub[0]}", sub[1]])
        return items
    return [[None, word]]


def join_name(base, sub):
    if sub is None:
        return base
    return base + sub if sub.startswith("[") else f"{base}.{sub}"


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
                    for sub in expand_items(a.word, records):
                        items.append([join_name(a.name, sub[0]), sub[1]])
                methods[m["name"]] = {"id": m["id"], "items": items, "kind": m.get("kind", "")}
            entry = {"id": i["id"], "stub": t["stub"], "role": role, "methods": methods, "local": t["local"]}
            if role == "callback" and t.get("client_id"):
                entry["client_id_method"] = t["client_id"]["name"]
            cat[i["name"]] = entry
    images = {q: r["image"] for q, r in records.items() if r["image"]}
    forms = {}
    for q, r in records.items():
        for form in r["forms"]:
            forms[f"{q}/{form}"] = [[join_name("", sub[0]).lstrip("."), sub[1]]
                                    for sub in expand_items(f"record:{q}/{form}", records)]
    return ('"""Generated by ptcgen.py from the interface tables; do not edit."""\n\n'
            f"MAX_PAYLOAD = {MAX_PAYLOAD}\n\nINTERFACES = " + pprint.pformat(cat, width=110) + "\n"
            "\n# Memory-image records: their size in bytes.\nIMAGES = " + pprint.pformat(images, width=110) +
            "\n\n# Record forms by 'NS::Name/form': the items of one record of a list: block.\nFORMS = " +
            pprint.pformat(forms, width=110) + "\n")


def gen_factory(tables, side, namespace):
    h = [HEADER_NOTE, f"#ifndef {guard(namespace + '_factory')}", f"#define {guard(namespace + '_factory')}", "",
         '#include <ptc/Proxy.h>', "", f"namespace {namespace} {{"]
    c = [HEADER_NOTE, f'#include "{namespace}.h"', ""]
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
                c += [f"    case {i['id']}: {{", f"        auto* p = new {t['stub']}{suffix}({i['id']});",
                      "        created.proxy = p;", f"        created.instance = static_cast<{i['name']}*>(p);",
                      "        break;", "    }"]
            c += ["    default:", "        break;", "    }", "    return created;", "}", ""]
        c += [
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
        for role, suffix in side_classes(t, side):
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
        for role, suffix in side_classes(t, side):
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
