// A next controller for the scene and input tests: records what is loaded into NEXT and answers the
// file questions from sets the test fills.
#pragma once

#include <mainpanelcontrollers/INextControllerForLists.h>

#include <set>
#include <string>
#include <vector>

namespace ctltest {

// Stands in for the NEXT side when scene and input controllers are tested. What a controller
// pushes in is kept as a pointer in a public field or as a line of text in calls, in call order.
// What it asks is answered from public sets and integers that a test fills beforehand. The
// pointers are stored uncopied, so the items behind them must outlive any check that reads them.
class FakeNext : public INextControllerForLists {
public:
    std::vector<std::string> calls;
    // The starting value is a marker that must not be dereferenced. Being non-null, it lets a test
    // tell a selection cleared with nullptr from one that was never made.
    SceneCommonDefine::tagInputItem* currentInput = reinterpret_cast<SceneCommonDefine::tagInputItem*>(1);
    SceneCommonDefine::tagSceneItem* loadedScene = nullptr;
    SceneCommonDefine::tagSceneItem* savedScene = nullptr;
    // getCurrentSceneItem hands out this object's address, so controller and test share one scene,
    // and the answer is never null.
    SceneCommonDefine::tagSceneItem nextScene;
    // The sets name the exceptions: while they are empty, every file and input counts as present.
    std::set<int> missingInputs, missingTitles1, missingTitles2, missingLogos1, missingLogos2, missingAux;
    std::set<int> doubleEffects; // effect ids of type 2
    std::set<int> stills;
    int effectStatus = 0;
    int bgInput = -1;

    void setCurrentSceneItem(SceneCommonDefine::tagSceneItem* s) override { loadedScene = s; }
    void setSaveSceneItem(SceneCommonDefine::tagSceneItem* s) override { savedScene = s; }
    SceneCommonDefine::tagSceneItem* getCurrentSceneItem() override { return &nextScene; }
    int getEffectStatus() override { return effectStatus; }
    int getEffectTypeByEffectId(int id) override { return doubleEffects.count(id) ? 2 : 1; }
    bool isInputItemExitByInputID(int id) override { return !missingInputs.count(id); }
    bool isStillTitle1FileIsExit(int id) override { return !missingTitles1.count(id); }
    bool isStillTitle2FileIsExit(int id) override { return !missingTitles2.count(id); }
    bool isLogo1FileIsExit(int id) override { return !missingLogos1.count(id); }
    bool isLogo2FileIsExit(int id) override { return !missingLogos2.count(id); }
    bool isStillAuxFileIsExit(int id) override { return !missingAux.count(id); }
    int getStillByInputID(int id) override { return stills.count(id) ? 1 : 0; }
    // Ports follow from the test ids, so 1003 answers port 3 without any list.
    int getPortNumByInputID(int id) override { return id - 1000; }
    std::set<int> exportingTitles1, exportingTitles2, exportingLogos1, exportingLogos2;
    bool getTitle1IsExporting(const SceneCommonDefine::tagTitleItem* t) override {
        // A null title counts as not exporting.
        return t && exportingTitles1.count(t->iTitleID);
    }
    bool getTitle2IsExporting(const SceneCommonDefine::tagTitleItem* t) override {
        return t && exportingTitles2.count(t->iTitleID);
    }
    bool getLogo1IsExporting(int id) override { return exportingLogos1.count(id) > 0; }
    bool getLogo2IsExporting(int id) override { return exportingLogos2.count(id) > 0; }

    void setCurrentInputItem(SceneCommonDefine::tagInputItem* item) override {
        currentInput = item;
        // A null item is logged as -1, so clearing the selection leaves a line too.
        calls.push_back("setCurrentInputItem " + std::to_string(item ? item->iInputID : -1));
    }
    void setCurrentInputItemForEffectStateChanged(SceneCommonDefine::tagInputItem* item, bool) override {
        // Changes the selection without a line in calls, unlike setCurrentInputItem.
        currentInput = item;
    }
    void selectBGInput(int id) override { calls.push_back("selectBGInput " + std::to_string(id)); }
    void refreshEffectBGInput() override { calls.push_back("refreshEffectBGInput"); }
    void deleteInputID(int id) override { calls.push_back("deleteInputID " + std::to_string(id)); }
    bool getInputIsExporting(const SceneCommonDefine::tagInputItem*) override { return false; }
    int getBGInputID(bool) const override { return bgInput; }
    int getFGInputID(KeyDefine::FG_NO_t, bool) const override { return -1; }
    void updateCameraTally() override { calls.push_back("updateCameraTally"); }
};

} // namespace ctltest
