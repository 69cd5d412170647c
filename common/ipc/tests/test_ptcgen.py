"""Self-test of the stub generator over the project's tables and over broken tables."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
IPC = os.path.dirname(HERE)
sys.path.insert(0, IPC)
import ptcgen  # noqa: E402

TABLES = os.path.join(IPC, "interfaces")
RECORDS = os.path.join(IPC, "records")


def write(folder, name, obj):
    with open(os.path.join(folder, name), "w") as f:
        json.dump(obj, f)


def table(**over):
    t = {
        "stub": "Thing",
        "interfaces": {"service": {"name": "IThing", "id": 10}, "callback": {"name": "IThingCallBack", "id": 11}},
        "service_methods": [
            {"id": 1, "name": "setCamID", "args": [["id", "int32"]]},
            {"id": 3, "name": "registerCallBack", "kind": "register_callback"},
            {"id": 2, "name": "unregisterCallBack", "args": [["clientID", "int32"]]},
        ],
        "callback_methods": [{"id": 1, "name": "getClientID", "args": [["clientID", "int32"]]}],
    }
    t.update(over)
    return t


class ProjectTables(unittest.TestCase):
    def test_all_tables_pass_the_checks_and_generate(self):
        records, headers = ptcgen.load_records(RECORDS)
        tables = ptcgen.load_tables(TABLES, records)
        self.assertTrue(any(t["interfaces"]["service"]["id"] == 46 for t in tables))
        with tempfile.TemporaryDirectory() as out:
            for side in ("server", "client"):
                files = ptcgen.generate(tables, tables, records, headers, side, os.path.join(out, side), "ns")
                self.assertEqual(sorted(files), sorted(ptcgen.outputs(tables, headers, side, "ns")))

    def test_log_sender_ids_and_python_catalogue(self):
        records, _ = ptcgen.load_records(RECORDS)
        tables = ptcgen.load_tables(TABLES, records)
        env = {}
        exec(ptcgen.gen_catalogue_py(tables, records), env)
        ls = env["INTERFACES"]["ILogSender"]
        self.assertEqual(ls["id"], 46)
        self.assertEqual({n: m["id"] for n, m in ls["methods"].items()},
                         {"unregisterNotify": 1, "sendLogMessage": 2, "registerNotify": 3})
        self.assertEqual(ls["methods"]["sendLogMessage"]["items"],
                         [["message.wstrModule", "wstring"], ["message.iCode", "int32"], ["message.wstrText", "wstring"]])
        self.assertEqual(ls["methods"]["registerNotify"]["items"],
                         [["adapterID", "int32"], ["port", "int32"], ["clientID", "int32"]])
        self.assertEqual(env["INTERFACES"]["ILogSenderNotify"]["id"], 47)


class Checks(unittest.TestCase):
    def check(self, t, records=None, name=None):
        with tempfile.TemporaryDirectory() as d:
            tdir, rdir = os.path.join(d, "t"), os.path.join(d, "r")
            os.mkdir(tdir)
            os.mkdir(rdir)
            for ns, r in (records or {}).items():
                write(rdir, ns + ".json", r)
            write(tdir, name or "%03d_%s.json" % (t["interfaces"]["service"]["id"], t["stub"]), t)
            recs, _ = ptcgen.load_records(rdir)
            return ptcgen.load_tables(tdir, recs)

    def test_registration_rule_example(self):
        # setCamID, setCamProp, getCurrentCamera, registerCallBack, registerNotify, unregisterCallBack,
        # unregisterNotify -> 1, 2, 3, 6, 7, 4, 5
        t = table(interfaces={"service": {"name": "ICam", "id": 10}, "callback": {"name": "ICamCallBack", "id": 11},
                              "notify": {"name": "ICamNotify", "id": 12}},
                  notify_record={"name": "tagCameraNotify", "members": ["notify", "clientID"]},
                  service_methods=[{"id": i, "name": n, **({"kind": k} if k else {})} for i, n, k in [
                      (1, "setCamID", None), (2, "setCamProp", None), (3, "getCurrentCamera", None),
                      (6, "registerCallBack", "register_callback"), (7, "registerNotify", "register_notify"),
                      (4, "unregisterCallBack", None), (5, "unregisterNotify", None)]])
        self.check(t)

    def test_refusals(self):
        bad = [
            ("departure from the rule", table(service_methods=[
                {"id": 2, "name": "setCamID"}, {"id": 1, "name": "registerCallBack", "kind": "register_callback"}])),
            ("duplicate method id", table(service_methods=[{"id": 1, "name": "a"}, {"id": 1, "name": "b"}])),
            ("callback id not following", table(interfaces={"service": {"name": "IThing", "id": 10},
                                                            "callback": {"name": "IThingCallBack", "id": 12}})),
            ("unknown wire word", table(service_methods=[{"id": 1, "name": "a", "args": [["x", "int16"]]}])),
            ("unknown record", table(service_methods=[{"id": 1, "name": "a", "args": [["x", "record:NS::_tagX/wire"]]}])),
            ("register notify without notify interface", table(service_methods=[
                {"id": 1, "name": "registerNotify", "kind": "register_notify"}])),
            ("in-process record on a socket interface", table(service_methods=[
                {"id": 1, "name": "a", "args": [["x", "local", "T*"]]}])),
            ("fixed array as an argument", table(service_methods=[{"id": 1, "name": "a", "args": [["x", "int32[3]"]]}])),
            ("size of a plain integer", table(service_methods=[{"id": 1, "name": "a", "args": [
                ["n", "int32", {"size": "m"}], ["m", "int32"]]}])),
            ("count of a raw", table(service_methods=[{"id": 1, "name": "a", "args": [
                ["data", "raw", {"count": "n"}], ["n", "int32"]]}])),
            ("one item announcing two figures", table(service_methods=[{"id": 1, "name": "a", "args": [
                ["ids", "array:int32", {"count": "n", "size": "n"}], ["n", "int32"]]}])),
            ("count naming a missing item", table(service_methods=[{"id": 1, "name": "a", "args": [
                ["ids", "array:int32", {"count": "num"}]]}])),
            ("count that is text", table(service_methods=[{"id": 1, "name": "a", "args": [
                ["num", "wstring"], ["ids", "array:int32", {"count": "num"}]]}])),
            ("block of unknown elements", table(service_methods=[{"id": 1, "name": "a", "args": [["x", "array:int16"]]}])),
            ("hook on a registration", table(service_methods=[
                {"id": 1, "name": "registerCallBack", "kind": "register_callback", "hook": {"adapter": "f"}}])),
            ("one adapter on a plain request", table(service_methods=[
                {"id": 1, "name": "setCamID", "args": [["id", "int32"]], "one_adapter": True},
                {"id": 2, "name": "registerCallBack", "kind": "register_callback"}])),
            ("client id method missing", table(callback_methods=[{"id": 1, "name": "other", "args": [["x", "int32"]]}])),
            ("client id method with text", table(client_id_method="setClientID", callback_methods=[
                {"id": 1, "name": "setClientID", "args": [["x", "wstring"]]}])),
            ("argument named like the stub's own event", table(service_methods=[
                {"id": 1, "name": "a", "args": [["event", "int32"]]}])),
            ("payload above a frame", table(service_methods=[
                {"id": 1, "name": "a", "args": [["x%d" % i, "int64"] for i in range(2300)]}])),
        ]
        for why, t in bad:
            with self.subTest(why):
                with self.assertRaises(ptcgen.TableError):
                    self.check(t)
        with self.assertRaises(ptcgen.TableError):
            self.check(table(), name="011_Thing.json")

    def test_local_tables_carry_one_record_pointer(self):
        local = {"stub": "Cmd", "local": True, "interfaces": {"service": {"name": "ICmd", "id": 9999}},
                 "service_methods": [{"id": 1, "name": "a", "args": [["c", "local", "Rec*"]]}]}
        tables = self.check(local)
        _, (_, cpp) = ptcgen.gen_class(tables[0], "service", "LocalProxy", {})
        self.assertIn("PTC::LocalRecord<Rec>::make(c, length)", cpp)
        for bad in ([["c", "local"]], [["c", "local", "Rec*"], ["d", "local", "Rec*"]], [["c", "int32"]]):
            with self.subTest(bad), self.assertRaises(ptcgen.TableError):
                self.check(dict(local, service_methods=[{"id": 1, "name": "a", "args": bad}]))
        with self.assertRaises(ptcgen.TableError):
            self.check(dict(local, interfaces={"service": {"name": "ICmd", "id": 9999},
                                               "callback": {"name": "ICmdCallBack", "id": 10000}}))

    def test_pending_tables_give_ids_and_process_but_no_stubs(self):
        pending = {"stub": "Panel", "served_by": "VX2SubPanel", "pending": True,
                   "interfaces": {"service": {"name": "IPanel", "id": 110}, "notify": {"name": "IPanelNotify", "id": 111}}}
        tables = self.check(pending)
        env = {}
        exec(ptcgen.gen_catalogue_py(tables, {}), env)
        self.assertEqual(env["INTERFACES"]["IPanelNotify"],
                         {"id": 111, "stub": "Panel", "role": "notify", "methods": {}, "local": False,
                          "served_by": "VX2SubPanel", "port": 1002, "pending": True})
        with self.assertRaisesRegex(ptcgen.TableError, "pending"):
            ptcgen.select(tables, [110])
        self.assertEqual(ptcgen.select(tables, []), [])
        bad = [
            ("methods on a pending table", dict(pending, service_methods=[{"id": 1, "name": "show"}])),
            ("pending without its process", {k: v for k, v in pending.items() if k != "served_by"}),
            ("unknown process", dict(pending, served_by="SubPanel")),
            ("pending as text", dict(pending, pending="yes")),
        ]
        for why, t in bad:
            with self.subTest(why), self.assertRaises(ptcgen.TableError):
                self.check(t)

    def test_images_blocks_and_batches(self):
        recs = {"NS": {"namespace": "NS", "define": True, "records": {
                    "_tagE": {"members": [["ID", "int"]], "forms": {"wire": [["ID", "int32"]]}},
                    "_tagB": {"members": [["pos", "int"], ["num", "int"], ["all", "int"], ["list", "std::vector<NS::_tagE>"]],
                              "batch": {"pos": "pos", "num": "num", "total": "all"},
                              "forms": {"wire": [["pos", "int32"], ["num", "int32"], ["all", "int32"],
                                                 ["list", "list:record:NS::_tagE/wire", {"count": "num"}]]}}}},
                "IMG": {"namespace": "IMG", "define": False, "header": "images/X.h", "target": "payload",
                        "records": {"tagX": {"image": 48}}}}
        t = table(service_methods=[{"id": 1, "name": "a", "args": [["x", "image:IMG::tagX"], ["b", "record:NS::_tagB/wire"]]}])
        tables = self.check(t, records=recs)
        with tempfile.TemporaryDirectory() as d:
            for ns, r in recs.items():
                write(d, ns + ".json", r)
            records, headers = ptcgen.load_records(d)
        text = ptcgen.gen_records_header("NS", records, headers)
        self.assertIn("PTC::checkBatch(reader, \"NS::_tagB/wire\", v.pos, v.num, v.all)", text)
        self.assertIn('static_assert(sizeof(IMG::tagX) == 48', ptcgen.gen_records_header("IMG", records, headers))
        self.assertEqual(ptcgen.packed_size("image:IMG::tagX", records), 51)  # DA, two length bytes, 48 bytes
        env = {}
        exec(ptcgen.gen_catalogue_py(tables, records), env)
        self.assertEqual(env["IMAGES"], {"IMG::tagX": 48})
        self.assertEqual(env["INTERFACES"]["IThing"]["methods"]["a"]["items"][0], ["x", "image:IMG::tagX"])
        self.assertEqual(env["FORMS"]["NS::_tagE/wire"], [["ID", "int32"]])
        bad = dict(recs["IMG"], define=True)
        with self.assertRaises(ptcgen.TableError):
            self.check(t, records=dict(recs, IMG=bad))
        with self.assertRaises(ptcgen.TableError):
            self.check(table(service_methods=[{"id": 1, "name": "a", "args": [["x", "image:NS::_tagE"]]}]), records=recs)

    def test_windows_of_batch_replies(self):
        # The client bounds a batch reply by the total its list was last announced with.
        recs = {"NS": {"namespace": "NS", "define": True, "records": {
            "_tagE": {"members": [["ID", "int"]], "forms": {"wire": [["ID", "int32"]]}},
            "_tagL": {"members": [["start", "int"], ["left", "int"], ["name", "std::wstring"], ["n", "int"],
                                  ["items", "std::vector<NS::_tagE>"]],
                      "forms": {"wire": [["start", "int32"], ["left", "int32"], ["name", "wstring"], ["n", "int32"],
                                         ["items", "list:record:NS::_tagE/wire", {"count": "n"}]]}}}}}

        def with_window(window, total=("total", "int32")):
            return table(callback_methods=[
                {"id": 1, "name": "getClientID", "args": [["clientID", "int32"]]},
                {"id": 2, "name": "totalCallBack", "args": [list(total)]},
                {"id": 3, "name": "batchCallBack", "args": [["list", "record:NS::_tagL/wire"]], "window": window}])

        good = {"pos": "start", "num": "n", "remain": "left", "announced": "totalCallBack"}
        tables = self.check(with_window(good), records=recs)
        with tempfile.TemporaryDirectory() as d:
            write(d, "NS.json", recs["NS"])
            records, _ = ptcgen.load_records(d)
        _, (h, cpp) = ptcgen.gen_class(tables[0], "callback", "Adapter", records)
        self.assertIn("long long mAnnounced_totalCallBack = -1;", h)
        self.assertIn("mAnnounced_totalCallBack = static_cast<long long>(total);", cpp)
        check = "PTC::windowFault(list.start, list.n, static_cast<long long>(list.left), mAnnounced_totalCallBack)"
        self.assertIn(check, cpp)
        # Checked after the record is read and before the target hears of it.
        self.assertLess(cpp.index("deserialize_batchCallBack_param(list"), cpp.index(check))
        self.assertLess(cpp.index(check), cpp.index("mTarget->batchCallBack(std::move(list))"))
        bad = [
            ("a member that is text", dict(good, pos="name")),
            ("a member the record lacks", dict(good, num="count")),
            ("no count", {"pos": "start"}),
            ("an unknown key", dict(good, total="left")),
            ("a total that is no method", dict(good, announced="nothing")),
        ]
        for why, window in bad:
            with self.subTest(why):
                with self.assertRaises(ptcgen.TableError):
                    self.check(with_window(window), records=recs)
        with self.assertRaises(ptcgen.TableError):
            self.check(with_window(good, total=("total", "wstring")), records=recs)
        with self.assertRaises(ptcgen.TableError):
            self.check(table(service_methods=[
                {"id": 1, "name": "a", "args": [["list", "record:NS::_tagL/wire"]], "window": good},
                {"id": 3, "name": "registerCallBack", "kind": "register_callback"},
                {"id": 2, "name": "unregisterCallBack", "args": [["clientID", "int32"]]}]), records=recs)

    def test_figures_announced_after_their_block(self):
        # A record may carry its block first and the block's length after it (the camera property:
        # data, then length); the adapter sizes the block once every item is read.
        recs = {"NS": {"namespace": "NS", "define": True, "records": {
            "_tagP": {"members": [["id", "int"], ["data", "std::string"], ["length", "int"]],
                      "forms": {"wire": [["id", "int32"], ["data", "raw", {"size": "length"}], ["length", "int32"]]}}}}}
        t = table(service_methods=[
            {"id": 1, "name": "a", "args": [["ids", "array:int32", {"count": "num", "size": "bytes"}],
                                            ["num", "int32"], ["bytes", "int32"]]},
            {"id": 2, "name": "b", "args": [["p", "record:NS::_tagP/wire"]]},
            {"id": 4, "name": "registerCallBack", "kind": "register_callback"},
            {"id": 3, "name": "unregisterCallBack", "args": [["clientID", "int32"]]}])
        tables = self.check(t, records=recs)
        with tempfile.TemporaryDirectory() as d:
            write(d, "NS.json", recs["NS"])
            records, headers = ptcgen.load_records(d)
        text = ptcgen.gen_records_header("NS", records, headers)
        # Packed with the raw's true length in the item after it; read, then checked against it.
        self.assertIn("pack_simplebuffer_int32(&buffer, static_cast<int32_t>(v.data.size()))", text)
        self.assertLess(text.index("reader.readIntAs(v.length)"), text.index("ptcAnnounced = static_cast<long long>(v.length)"))
        self.assertIn("bytes present", text)
        _, (_, cpp) = ptcgen.gen_class(tables[0], "service", "Adapter", records)
        # The block is kept as it stands, its count read after it, then the block sized by the count.
        self.assertLess(cpp.index("reader.readRaw(ptcBlock_ids"), cpp.index("reader.readIntAs(num)"))
        self.assertLess(cpp.index("reader.readIntAs(bytes)"), cpp.index("PTC::boundedCount("))
        self.assertIn("ptcItem = \"bytes\";", cpp)

    def test_raw_of_fixed_size_entries(self):
        # A table of eight-byte entries in one raw, its byte length and entry count after it: the
        # count is bounded by the bytes present and the proxy sends the true figures.
        recs = {"NS": {"namespace": "NS", "define": True, "records": {
            "_tagT": {"members": [["table", "std::string"], ["n", "int"], ["bytes", "int"]],
                      "forms": {"wire": [["table", "raw", {"size": "bytes", "count": "n", "entry": 8}],
                                         ["n", "int32"], ["bytes", "int32"]]}}}}}
        self.check(table(service_methods=[{"id": 1, "name": "a", "args": [["t", "record:NS::_tagT/wire"]]},
                                          {"id": 3, "name": "registerCallBack", "kind": "register_callback"},
                                          {"id": 2, "name": "unregisterCallBack", "args": [["clientID", "int32"]]}]),
                   records=recs)
        with tempfile.TemporaryDirectory() as d:
            write(d, "NS.json", recs["NS"])
            records, headers = ptcgen.load_records(d)
        text = ptcgen.gen_records_header("NS", records, headers)
        self.assertIn("static_cast<int32_t>(v.table.size() / 8)", text)
        self.assertIn("PTC::boundedCount(\"NS::_tagT/wire: table\", ptcEntries < 0 ? 0L : ptcEntries, v.table.size(), 8)",
                      text)
        self.assertLess(text.index("ptcAnnounced = static_cast<long long>(v.bytes)"), text.index("ptcEntries"))
        for why, opts in (("entry without count", {"size": "bytes", "entry": 8}),
                          ("entry of no bytes", {"size": "bytes", "count": "n", "entry": 0}),
                          ("count of a raw without entry", {"size": "bytes", "count": "n"})):
            with self.subTest(why):
                bad = json.loads(json.dumps(recs))
                bad["NS"]["records"]["_tagT"]["forms"]["wire"][0][2] = opts
                with self.assertRaises(ptcgen.TableError):
                    with tempfile.TemporaryDirectory() as d:
                        write(d, "NS.json", bad["NS"])
                        ptcgen.load_records(d)

    def test_services_without_client_ids(self):
        tables = self.check(table(client_id_method=False, callback_methods=[{"id": 1, "name": "showTitler"}]))
        env = {}
        exec(ptcgen.gen_catalogue_py(tables, {}), env)
        self.assertNotIn("client_id_method", env["INTERFACES"]["IThingCallBack"])
        with self.assertRaises(ptcgen.TableError):
            self.check(table(client_id_method=False, service_methods=[{"id": 1, "name": "setCamID"}]))

    def test_sub_panel_and_input_method_tables(self):
        records, _ = ptcgen.load_records(RECORDS)
        tables = ptcgen.load_tables(TABLES, records)
        env = {}
        exec(ptcgen.gen_catalogue_py(tables, records), env)
        cat = env["INTERFACES"]
        for name, count in (("IIME", 4), ("IIMECallBack", 1), ("IShowTitlerController", 2),
                            ("IShowTitlerControllerCallBack", 1), ("ISoftKeyBoardController", 10),
                            ("ISoftKeyBoardControllerCallBack", 6), ("ISubPanelController", 54),
                            ("ISubPanelControllerNotify", 14)):
            with self.subTest(name):
                self.assertFalse(cat[name]["pending"])
                self.assertEqual(len(cat[name]["methods"]), count)
        spc = cat["ISubPanelController"]["methods"]
        self.assertEqual((spc["clearInstance"]["id"], spc["registerNotify"]["id"]), (1, 54))
        self.assertEqual(len(spc["sendEffectStatus"]["items"]), 76)
        self.assertEqual(len(spc["updatePGM"]["items"]), 27)
        self.assertEqual(cat["ISubPanelControllerNotify"]["methods"]["sendCamInitStatusNotify"]["id"], 4)
        self.assertEqual(cat["ISoftKeyBoardController"]["methods"]["registerCallBack"]["id"], 10)
        self.assertEqual([w for _, w in cat["IIMECallBack"]["methods"]["resultCallBack"]["items"]],
                         ["wstring", "raw", "int", "int", "raw", "int", "int", "int", "int"])
        # No interface waits for its serving process any more; the titler's carries its methods.
        self.assertEqual(sorted(v["id"] for v in cat.values() if v["pending"]), [])
        self.assertEqual([(m["id"], n) for n, m in sorted(cat["ITitler"]["methods"].items(), key=lambda i: i[1]["id"])],
                         [(1, "showTitlerCreate"), (2, "showTitlerEdit"), (3, "showDialogMaskWidget"),
                          (4, "showMessageMaskWidget"), (5, "registerCallBack")])

    def test_marked_exception_is_accepted(self):
        self.check(table(service_methods=[
            {"id": 2, "name": "setCamID", "id_exception": "numbered as its peers number it"},
            {"id": 1, "name": "registerCallBack", "kind": "register_callback", "id_exception": "numbered as its peers number it"}]))

    def test_record_forms_must_name_members(self):
        recs = {"NS": {"namespace": "NS", "define": True, "records": {"_tagX": {
            "members": [["a", "int"]], "forms": {"wire": [["b", "int32"]]}}}}}
        with self.assertRaises(ptcgen.TableError):
            self.check(table(), records=recs)

    def test_several_forms_of_one_record(self):
        recs = {"NS": {"namespace": "NS", "define": True, "records": {"_tagFile": {
            "members": [["path", "std::wstring"], ["thumb", "std::wstring"], ["isFolder", "bool"]],
            "forms": {"list": [["thumb", "wstring"], ["path", "wstring"], ["isFolder", "bool"]],
                      "notice": [["path", "wstring"], ["thumb", "wstring"], ["isFolder", "int"]]}}}}}
        t = table(service_methods=[{"id": 1, "name": "a", "args": [["f", "record:NS::_tagFile/list"]]},
                                   {"id": 2, "name": "b", "args": [["f", "record:NS::_tagFile/notice"]]}])
        tables = self.check(t, records=recs)
        with tempfile.TemporaryDirectory() as d:
            write(d, "NS.json", recs["NS"])
            records, _ = ptcgen.load_records(d)
        env = {}
        exec(ptcgen.gen_catalogue_py(tables, records), env)
        m = env["INTERFACES"]["IThing"]["methods"]
        self.assertEqual([w for _, w in m["a"]["items"]], ["wstring", "wstring", "bool"])
        self.assertEqual([n for n, _ in m["b"]["items"]], ["f.path", "f.thumb", "f.isFolder"])

    def test_remote_ignored_request_is_not_forwarded(self):
        t = table(service_methods=[{"id": 1, "name": "inProcessing", "remote_ignored": True},
                                   {"id": 3, "name": "registerCallBack", "kind": "register_callback"},
                                   {"id": 2, "name": "unregisterCallBack", "args": [["clientID", "int32"]]}])
        tables = self.check(t)
        _, (_, cpp) = ptcgen.gen_class(tables[0], "service", "Adapter", {})
        case = cpp[cpp.index("case PtcCatalogue::IThing_inProcessing:"):cpp.index("case PtcCatalogue::IThing_registerCallBack:")]
        self.assertIn("accepted and ignored", case)
        self.assertNotIn("mTarget->inProcessing", case)

    def test_one_adapter_registration_reuses_the_adapter_of_its_target(self):
        t = table()
        t["service_methods"][1]["one_adapter"] = True
        tables = self.check(t)
        (h, cpp), = [ptcgen.gen_class(tables[0], "service", "RemoteProxy", {})[1]]
        body = cpp[cpp.index("::registerCallBack("):]
        body = body[:body.index("\n}\n")]
        self.assertIn("if (adapterID < 0 || mAdapterTarget_registerCallBack != static_cast<void*>(callback))", body)
        self.assertEqual(body.count("createAdapter("), 1)
        self.assertIn("long mAdapter_registerCallBack = -1;", h)
        # Without the marker every registration makes its adapter.
        plain = ptcgen.gen_class(self.check(table())[0], "service", "RemoteProxy", {})[1][1]
        self.assertNotIn("mAdapter_registerCallBack", plain)

    def test_stubs_use_the_catalogue_names_and_log_unknown_methods(self):
        tables = self.check(table())
        _, (_, adapter) = ptcgen.gen_class(tables[0], "service", "Adapter", {})
        _, (_, proxy) = ptcgen.gen_class(tables[0], "service", "RemoteProxy", {})
        _, (_, callback) = ptcgen.gen_class(tables[0], "callback", "CallBackRemoteProxy", {})
        catalogue = ptcgen.gen_catalogue_h(tables)
        for name, value in (("IThing_setCamID", 1), ("IThing_unregisterCallBack", 2), ("IThing_registerCallBack", 3),
                            ("IThingCallBack_getClientID", 1)):
            self.assertIn(f"    {name} = {value},", catalogue)
        self.assertIn("case PtcCatalogue::IThing_setCamID:", adapter)
        self.assertIn("createProxy(PtcCatalogue::IThingCallBack_ID, adapterID, port)", adapter)
        self.assertIn('dropped(event, "unknown method")', adapter[adapter.index("default:"):])
        self.assertIn("invokeMethod(PtcCatalogue::IThing_setCamID,", proxy)
        self.assertIn("createAdapter(PtcCatalogue::IThingCallBack_ID,", proxy)
        self.assertIn("invokeMethod(PtcCatalogue::IThingCallBack_getClientID,", callback)
        self.assertNotRegex(adapter + proxy + callback, r"case \d|invokeMethod\(\d")
        _, factory = ptcgen.gen_factory(tables, "server", "ns")
        self.assertIn("case PtcCatalogue::IThing_ID:", factory)

    def test_catalogue_names_must_be_unique(self):
        # A method named ID would give IThing_ID, the name of the interface id.
        t = table(service_methods=[{"id": 1, "name": "ID"},
                                   {"id": 3, "name": "registerCallBack", "kind": "register_callback"},
                                   {"id": 2, "name": "unregisterCallBack", "args": [["clientID", "int32"]]}])
        tables = self.check(t)
        with self.assertRaises(ptcgen.TableError):
            ptcgen.gen_catalogue_h(tables)

    def test_records_defined_elsewhere_name_header_and_target(self):
        rec = {"namespace": "MessageDefine", "define": False, "records": {"_tagLogMessage": {
            "members": [["iCode", "int"]], "forms": {"wire": [["iCode", "int32"]]}}}}
        with tempfile.TemporaryDirectory() as d:
            write(d, "MessageDefine.json", rec)
            with self.assertRaises(ptcgen.TableError):
                ptcgen.load_records(d)
            rec.update(header="payload/MessageDefine.h", target="payload")
            write(d, "MessageDefine.json", rec)
            records, headers = ptcgen.load_records(d)
            text = ptcgen.gen_records_header("MessageDefine", records, headers)
            self.assertIn('#include <payload/MessageDefine.h>', text)
            self.assertNotIn("struct _tagLogMessage", text)
            # The project's tables need more records than this folder holds: an empty folder of tables.
            empty = os.path.join(d, "tables")
            os.mkdir(empty)
            r = subprocess.run([sys.executable, os.path.join(IPC, "ptcgen"), "--tables", empty, "--records", d,
                                "--list-links"], capture_output=True, text=True)
            self.assertEqual(r.stdout.strip(), "payload")

    def test_command_line_reports_errors(self):
        with tempfile.TemporaryDirectory() as d:
            write(d, "010_Thing.json", table(service_methods=[{"id": 5, "name": "a"}]))
            r = subprocess.run([sys.executable, os.path.join(IPC, "ptcgen"), "--tables", d, "--records", d + "/none",
                                "--check"], capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("mark an 'id_exception'", r.stderr)


if __name__ == "__main__":
    unittest.main()
