// What the reference tests look at from outside the service: the list managers' messages as the data
// registry passes them on, the project files that changed (diff -r against a copy taken before) and
// every XML file of the data root read by xmllint.
#pragma once

#include <fixtures/files/LibraryFixtures.h>

#include <payload/SceneCommonDefineNotices.h>
#include <svcdata/IListManagerNotices.h>

#include <cstdio>
#include <set>
#include <sys/wait.h>

namespace filestest {

// The four list managers as the registry sees them: every message they get, as "<list>.<kind>:ids".
class Managers : public ILogoManagerNotices,
                 public ITitlerManagerNotices,
                 public IInputManagerNotices,
                 public IAuxManagerNotices {
public:
    std::vector<std::string> log;
    void add(const char* what, SceneCommonDefine::tagCreateNewEditInfo info) {
        std::string s = std::string(what) + ":";
        const int32_t* ids = static_cast<const int32_t*>(info.itemIDs);
        for (int i = 0; i < info.count && ids; ++i)
            s += (i ? "," : "") + std::to_string(ids[i]);
        log.push_back(s);
    }
    void logo1IsUpdate() override {}
    void logo2IsUpdate() override {}
    void updateLogo1Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Logo1.Edit", i); }
    void updateLogo2Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Logo2.Edit", i); }
    void updateLogo1Delete(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Logo1.Delete", i); }
    void updateLogo2Delete(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Logo2.Delete", i); }
    void updateLogo1Replace(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Logo1.Replace", i); }
    void updateLogo2Replace(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Logo2.Replace", i); }
    void title1IsUpdate() override {}
    void title2IsUpdate() override {}
    void updateTitle1Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Title1.Edit", i); }
    void updateTitle2Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Title2.Edit", i); }
    void updateTitle1Delete(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Title1.Delete", i); }
    void updateTitle2Delete(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Title2.Delete", i); }
    void updateTitle1Replace(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Title1.Replace", i); }
    void updateTitle2Replace(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Title2.Replace", i); }
    void updateInputNameInTitle1(SceneCommonDefine::tagSystemModifyInputName) override {}
    void updateInputNameInTitle2(SceneCommonDefine::tagSystemModifyInputName) override {}
    void InputIsUpdate() override {}
    void updateInputEdit(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Input.Edit", i); }
    void updateInputDelete(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Input.Delete", i); }
    void updateInputReplace(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Input.Replace", i); }
    void updateInputName(SceneCommonDefine::tagSystemModifyInputName) override {}
    void updateInputConnect(SceneCommonDefine::tagSystemModifyConnect) override {}
    void updateInputRemoteControl(SceneCommonDefine::tagSystemRemoteControl) override {}
    void AuxIsUpdate() override {}
    void updateAuxEdit(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Aux.Edit", i); }
    void updateAuxDelete(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Aux.Delete", i); }
    void updateAuxReplace(SceneCommonDefine::tagCreateNewEditInfo i) override { add("Aux.Replace", i); }
};

// The list managers' double hears the registry's list messages; the panel gets the service's
// replies and notices.
inline void attachListeners(FilesRoot& root, Managers& managers, Panel& panel) {
    IDataListManager* r = IDataListManager::getInstance();
    r->registerTitleDataCallBack(&managers);
    r->registerLogoDataCallBack(&managers);
    r->registerInputDataCallBack(&managers);
    r->registerAuxDataCallBack(&managers);
    root.onWorker([&] {
        root.service->registerCallBack(&panel);
        _tagFileManagerNotify n;
        n.notify = &panel;
        n.clientID = panel.clientID;
        root.service->registerNotify(n);
    });
}

// Files below the projects folder that differ from the copy (diff -rq), relative to it; a line diff
// does not explain (a file only on one side) comes back whole with a leading "?".
inline std::set<std::string> changedFiles(const std::string& copy, const std::string& projects) {
    std::set<std::string> out;
    const std::string cmd = "diff -rq '" + copy + "' '" + projects + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    char line[4096];
    while (pipe && fgets(line, sizeof line, pipe)) {
        std::string s = line;
        const std::string marker = " and " + projects + "/";
        const size_t at = s.find(marker);
        if (at == std::string::npos) {
            out.insert("?" + s);
            continue;
        }
        std::string rel = s.substr(at + marker.size());
        out.insert(rel.substr(0, rel.find(" differ")));
    }
    if (pipe)
        pclose(pipe);
    return out;
}

// Every XML file below root that xmllint refuses.
inline std::vector<std::string> refusedXml(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".xml")
            continue;
        const int st = std::system(("xmllint --noout '" + e.path().string() + "' >/dev/null 2>&1").c_str());
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
            out.push_back(e.path().string());
    }
    return out;
}

} // namespace filestest
