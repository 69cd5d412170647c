"""The list managers seen from a panel: Python panels on the frame peer register with the back-end's
factory (the project staged from the factory data) at a moved identity block, read each list's total
and a batch, and decode every item with msgpack against the catalogue's list forms; an added source
reaches the AUX list's notify clients through the data registry."""

import os
import shutil
import unittest

import ptcpeer
from test_host import CAT, HostCase, method

FORMS = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).FORMS

# service, total request, batch request, batch record, item form, item fields, total and batch callbacks
LISTS = [
    ("IAuxManager", "getTotalOfAUXList", "getAUXListBatched", "tagGetAuxList", "tagAuxItem/list", 19,
     "getTotalOfAUXListCallBack", "getAUXListBatchedCallBack"),
    ("IInputManager", "getTotalOfInputList", "getInputListBatched", "tagGetInputList", "tagInputItem/list", 27,
     "getTotalOfInputListCallBack", "getInputListBatchedCallBack"),
    ("ISceneManager", "getTotalOfSceneList", "getSceneListBatch", "tagGetSceneList", "tagSceneItem/list", 50,
     "getTotalOfSceneListCallBack", "getSceneListBatchCallBack"),
    ("ILogoManager", "getTotalOfLogo1List", "getLogo1ListBatched", "tagGetLogoList", "tagLOGOItem/list", 12,
     "getTotalOfLogo1ListCallBack", "getLogo1ListBatchedCallBack"),
    ("ITitlerManager", "getTotalOfTitle1List", "getTitle1ListBatched", "tagGetTitleList", "tagTitleItem/list", 23,
     "getTotalOfTitle1ListCallBack", "getTitle1ListBatchedCallBack"),
    ("ITransManager", "getTotalOfTransList", "getTransListBatched", "tagGetTransList", "tagTransItem/list", 6,
     "getTotalOfTransListCallBack", "getTransListBatchedCallBack"),
    ("IEffectManager", "getTotalOfEffectList", "getEffectListBatched", "tagGetEffectList", "tagEffectItem/list", 5,
     "getTotalOfEffectListCallBack", "getEffectListBatchedCallBack"),
]


def callback_of(service):
    return next(n for n, e in CAT.items() if e["role"] == "callback" and e["id"] == CAT[service]["id"] + 1)


class ListPanels(HostCase):
    workers = ()  # the factory opens its endpoint once the (short) worker wait is over

    def setUp(self):
        super().setUp()
        sets = os.path.join(self.tmp.name, "usr", "share", "orvanta", "root")
        for name in ("DefaultData_ZJ", "DefaultData_CN"):
            shutil.copytree(os.path.join(os.environ["ORVANTA_FACTORY_STAGE"], name), os.path.join(sets, name))
            self.adjust_factory_set(os.path.join(sets, name))
        self.start_host(wait_ms=100).wait_for("^(ready|failed)$")
        self.assertIn("ready", self.host.seen)

    def adjust_factory_set(self, factory_set):
        """Changes one copied factory data set before the host starts (a case's own fixture)."""

    @staticmethod
    def write_file(path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def reply(self, panel, service, name):
        """The next frame on the callback method name (a scene batch is preceded by the count)."""
        wanted = CAT[callback_of(service)]["methods"][name]["id"]
        for _ in range(3):
            f = panel.next()
            if f.method == wanted:
                return f
        raise AssertionError("no %s" % name)

    def test_every_list_answers_its_total_and_a_batch_in_its_list_form(self):
        panel = self.panel(1)
        for service, total, batch, record, form, fields, total_cb, batch_cb in LISTS:
            with self.subTest(service):
                client = panel.register(service)
                panel.call(CAT[service]["id"], method(service, total), ptcpeer.pack("int32", client))
                n = self.reply(panel, service, total_cb).items()[0][2]
                if service == "IInputManager":
                    self.assertEqual(n, 6)  # the factory project's six video inputs
                request = {"clientID": client, "start": 0, "count": 20, "remaining": 0, "items": [],
                           "itemCount": 0, "dataSize": 0}
                payload = ptcpeer.pack_items(FORMS["SceneCommonDefine::%s/wire" % record], request, FORMS)
                panel.call(CAT[service]["id"], method(service, batch), payload)
                values = [v for _, _, v in self.reply(panel, service, batch_cb).items()]
                self.assertEqual(len(values), 7)
                got_client, start, count, remaining, block, item_count, size = values
                # A batch of scenes names no client; every other list names the caller.
                self.assertEqual((got_client, start, count), (0 if service == "ISceneManager" else client, 0, 20))
                self.assertEqual(len(block), size)
                items = ptcpeer.unpack_list(block, FORMS["SceneCommonDefine::" + form]) if block else []
                self.assertEqual(item_count, len(items))
                self.assertEqual(remaining, n - len(items))
                self.assertEqual(len(items), min(n, 20))
                self.assertEqual(len(FORMS["SceneCommonDefine::" + form]), fields)
                if service == "ISceneManager" or service == "IEffectManager":
                    for item in items:
                        effect = item.get("sceneItemEffect", item.get("effect"))
                        self.assertEqual(len(effect), 288)

    def test_an_added_source_reaches_the_aux_lists_notify_clients(self):
        main = self.panel(1)
        aux = main.register("IAuxManager")
        main.register_notify("IAuxManager", aux)
        main.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getTotalOfAUXList"), ptcpeer.pack("int32", aux))
        before = self.reply(main, "IAuxManager", "getTotalOfAUXListCallBack").items()[0][2]
        sources = main.register("ISourceManager")
        pick = {"clientID": sources, "afterID": 0, "sources": [6, 7], "dataSize": 8, "count": 2}
        main.call(CAT["ISourceManager"]["id"], method("ISourceManager", "addAUXs"),
                  ptcpeer.pack_items(FORMS["AddSourceDef::_tagAddSourceSelectedParam/wire"], pick, FORMS))
        frames = [main.next(), main.next()]
        state = CAT["ISourceManagerCallBack"]["methods"]["addAUXsCallBack"]["id"]
        update = CAT["IAuxManagerNotify"]["methods"]["onUpdateAux"]["id"]
        self.assertEqual(sorted(f.method for f in frames), sorted([state, update]))
        self.assertEqual(next(f for f in frames if f.method == state).items()[0][2], 0)
        main.call(CAT["IAuxManager"]["id"], method("IAuxManager", "getTotalOfAUXList"), ptcpeer.pack("int32", aux))
        self.assertEqual(self.reply(main, "IAuxManager", "getTotalOfAUXListCallBack").items()[0][2], before + 2)


if __name__ == "__main__":
    unittest.main()
