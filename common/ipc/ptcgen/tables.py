"""Interface and record tables: wire words, reading, and the checks every table passes before anything
is generated from it."""

import json
import os
import re

MAX_PAYLOAD = 20424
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
INTEGER_WORDS = ("int32", "int", "uint32", "uint8", "uint64", "int64", "bool")
BLOCK_ELEMENTS = {"int32": 4}
KINDS = ("register_callback", "register_notify")
ROLES = ("service", "callback", "notify")
BATCH_KEYS = ("pos", "num", "remain", "total")
WINDOW_KEYS = ("pos", "num", "remain", "announced")
# Names the generated stubs use beside the arguments.
RESERVED_ARGS = ("event", "proxy", "record", "buffer", "reader", "callback", "adapterID", "port")
# The system's processes and their endpoints: the port their interfaces are served on (the catalogue's
# 'port'; a table served elsewhere, a test's own, has none).
PORTS = {
    "UnitControlService": 1000,
    "VX2SubPanel": 1002,
    "VX2Titler": 1003,
    "imeserver": 1004,
    "StreamingService": 1005,
    "RecordingService": 1007,
    "MediaService": 1008,
}


class TableError(Exception):
    pass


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
    """Words known and referring to known records; block options naming integer items of the same list
    (before or after the block: a record may announce a block's length after it)."""
    seen = {}
    for it in items:
        check_word(it.word, f"{where}: {it.name}", records, in_record, local_table)
        seen[it.name] = it
    if len(seen) != len(items):
        raise TableError(f"{where}: an item name appears twice")
    named = set()
    for it in items:
        raw = it.kind == ("scalar", "raw")
        if "entry" in it.opts and (not raw or not isinstance(it.opts["entry"], int) or it.opts["entry"] < 1
                                   or set(it.opts) != {"count", "size", "entry"}):
            raise TableError(f"{where}: {it.name}: 'entry' is the byte size of the entries of a raw that names "
                             "its 'size' and its 'count'")
        for key in it.opts:
            if key not in ("count", "size", "entry"):
                raise TableError(f"{where}: {it.name}: unknown option '{key}'")
            if key == "entry":
                continue
            if it.kind[0] not in ("array", "list") and not (raw and (key == "size" or "entry" in it.opts)):
                raise TableError(f"{where}: {it.name}: '{key}' belongs to a block (array:, list:, or the size of a raw)")
            ref = it.opts[key]
            if (ref not in seen or ref == it.name or seen[ref].kind != ("scalar", seen[ref].word)
                    or seen[ref].word not in INTEGER_WORDS):
                raise TableError(f"{where}: {it.name}: {key} '{ref}' must be an integer item of the same list")
            if ref in named:
                raise TableError(f"{where}: {it.name}: '{ref}' already announces another figure")
            named.add(ref)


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
    if t.get("pending") and t.get("served_by") not in PORTS:
        raise TableError(f"{path}: a pending interface names the process that serves it in 'served_by', "
                         f"one of {', '.join(PORTS)}")
    pending = t.get("pending", False)
    if not isinstance(pending, bool):
        raise TableError(f"{path}: 'pending' is true or false")
    t["pending"] = pending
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
            for a in mm["args"]:
                if a.name in RESERVED_ARGS:
                    raise TableError(f"{where}: argument name '{a.name}' is taken by the generated stubs")
            if mm.get("remote_ignored") and (plain or kind or local):
                raise TableError(f"{where}: only service requests can be remote_ignored")
            if kind and mm["args"]:
                raise TableError(f"{where}: registration operations take no table arguments")
            check_hook(mm, where, kind)
            if "one_adapter" in mm and (mm["one_adapter"] is not True or not kind):
                raise TableError(f"{where}: 'one_adapter': true belongs to a registration operation")
            check_items(mm["args"], where, records, False, local)
            check_window(mm, methods, where, role, records)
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
    if pending and (local or any(t[f"{role}_methods"] for role in ROLES)):
        raise TableError(f"{path}: a pending interface lists ids and names only, no methods")
    if any(mm.get("kind") == "register_notify" for mm in t["service_methods"]):
        nr = t.get("notify_record")
        if not nr or not nr.get("name") or len(nr.get("members", [])) != 2:
            raise TableError(f"{path}: registerNotify needs 'notify_record' with a name and two member names")
    check_client_id_method(t, path)
    return t


def check_window(m, methods, where, role, records):
    """A batch reply's window: 'pos', 'num' and optional 'remain' name integer items of the reply's one
    record; 'announced' names the method of the same interface whose one integer is the list's total.
    Only replies (callback or notify methods) carry one: the client bounds what the server sends."""
    win = m.get("window")
    if win is None:
        return
    if (role == "service" or not isinstance(win, dict) or set(win) - set(WINDOW_KEYS) or "pos" not in win
            or "num" not in win or not all(isinstance(v, str) for v in win.values())):
        raise TableError(f"{where}: 'window' belongs to a reply: {{\"pos\", \"num\", optional \"remain\" and "
                         "\"announced\"}")
    if len(m["args"]) != 1 or m["args"][0].kind[0] != "record":
        raise TableError(f"{where}: a window is read from the reply's one record")
    if records is not None:
        rec = m["args"][0].kind
        items = {it.name: it for it in records[rec[1]]["forms"][rec[2]]}
        for key in ("pos", "num", "remain"):
            if key in win and (win[key] not in items or items[win[key]].kind != ("scalar", items[win[key]].word)
                               or items[win[key]].word not in INTEGER_WORDS):
                raise TableError(f"{where}: window {key} '{win[key]}' must be an integer item of {rec[1]}/{rec[2]}")
    if "announced" in win:
        found = [o for o in methods if o["name"] == win["announced"] and o is not m]
        if (len(found) != 1 or len(found[0].get("args", [])) != 1
                or parse_word(found[0]["args"][0][1] if isinstance(found[0]["args"][0], list)
                              else found[0]["args"][0].word) not in [("scalar", w) for w in INTEGER_WORDS]):
            raise TableError(f"{where}: window announced '{win['announced']}' must be a method of the same "
                             "interface with one integer")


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
    id), getClientID by default; needed wherever clients register a callback, unless the table says
    false (the service gives no client id)."""
    marker = t.get("client_id_method")
    registers = any(m.get("kind") == "register_callback" for m in t["service_methods"])
    if marker is False:
        # A service that keeps one current callback and hands out no id (the soft keyboard, the
        # titler's front call, the input-method engine).
        if not registers:
            raise TableError(f"{path}: 'client_id_method': false belongs to a service clients register on")
        t["client_id"] = None
        return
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


def reg_args(m, t):
    if m.get("kind") == "register_callback":
        return [Item("adapterID", "int32"), Item("port", "int32")]
    return [Item("adapterID", "int32"), Item("port", "int32"), Item("clientID", "int32")]


def select(tables, ids):
    if not ids:
        return [t for t in tables if not t["pending"]]
    wanted = set(ids)
    chosen = [t for t in tables if t["interfaces"]["service"]["id"] in wanted]
    missing = wanted - {t["interfaces"]["service"]["id"] for t in chosen}
    if missing:
        raise TableError(f"no interface table for service id(s) {sorted(missing)}")
    pending = sorted(t["interfaces"]["service"]["id"] for t in chosen if t["pending"])
    if pending:
        raise TableError(f"service id(s) {pending} are pending: their tables list no methods yet")
    return chosen
