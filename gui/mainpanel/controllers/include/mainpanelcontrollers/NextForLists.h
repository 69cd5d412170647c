// The next controller as the scene, input, title and logo controllers see it (INextControllerForLists):
// each call goes to the next controller's operation of the same name. The main controller hands one
// to those controllers; a test that runs them beside a real next controller does the same.
#pragma once

#include <mainpanelcontrollers/INextControllerForLists.h>
#include <mainpanelcontrollers/NextController.h>

namespace mainctl {

// Lets the list controllers depend on an abstract interface instead of the whole NextController.
// Arguments and results pass through unchanged, and the adapter keeps no scene state, adds no
// checks and emits nothing, so null items, protection and unknown ids are dealt with by
// NextController alone. A call made here and one made directly on the controller therefore act on
// the same NEXT scene. A further operation needs a declaration in the interface, a forward here
// and a method in NextController.
class NextForLists : public INextControllerForLists {
public:
    // The pointer is neither checked nor owned. A null one would be dereferenced by the first
    // forwarded call, so the controller must exist before the adapter is made and outlive its last
    // use.
    explicit NextForLists(NextController* n) : n(n) {}
    void setCurrentSceneItem(SceneCommonDefine::tagSceneItem* s) override { n->setCurrentSceneItem(s); }
    void setSaveSceneItem(SceneCommonDefine::tagSceneItem* s) override { n->setSaveSceneItem(s); }
    // Returns the controller's own record, not a copy: what a list controller writes through it is
    // in the NEXT scene at once, without a setter or signal.
    SceneCommonDefine::tagSceneItem* getCurrentSceneItem() override { return n->getCurrentSceneItem(); }
    int getEffectStatus() override { return n->getEffectStatus(); }
    int getEffectTypeByEffectId(int id) override { return n->getEffectTypeByEffectId(id); }
    bool isInputItemExitByInputID(int id) override { return n->isInputItemExitByInputID(id); }
    bool isStillTitle1FileIsExit(int id) override { return n->isStillTitle1FileIsExit(id); }
    bool isStillTitle2FileIsExit(int id) override { return n->isStillTitle2FileIsExit(id); }
    bool isLogo1FileIsExit(int id) override { return n->isLogo1FileIsExit(id); }
    bool isLogo2FileIsExit(int id) override { return n->isLogo2FileIsExit(id); }
    bool isStillAuxFileIsExit(int id) override { return n->isStillAuxFileIsExit(id); }
    int getStillByInputID(int id) override { return n->getStillByInputID(id); }
    int getPortNumByInputID(int id) override { return n->getPortNumByInputID(id); }
    bool getTitle1IsExporting(const SceneCommonDefine::tagTitleItem* item) override {
        return n->getTitle1IsExporting(item);
    }
    bool getTitle2IsExporting(const SceneCommonDefine::tagTitleItem* item) override {
        return n->getTitle2IsExporting(item);
    }
    bool getLogo1IsExporting(int id) override { return n->getLogo1IsExporting(id); }
    bool getLogo2IsExporting(int id) override { return n->getLogo2IsExporting(id); }
    void setCurrentInputItem(SceneCommonDefine::tagInputItem* item) override { n->setCurrentInputItem(item); }
    void setCurrentInputItemForEffectStateChanged(SceneCommonDefine::tagInputItem* item,
                                                  bool changed) override {
        n->setCurrentInputItemForEffectStateChanged(item, changed);
    }
    void selectBGInput(int id) override { n->selectBGInput(id); }
    void refreshEffectBGInput() override { n->refreshEffectBGInput(); }
    void deleteInputID(int id) override { n->deleteInputID(id); }
    bool getInputIsExporting(const SceneCommonDefine::tagInputItem* item) override {
        return n->getInputIsExporting(item);
    }
    int getBGInputID(bool pgm) const override { return n->getBGInputID(pgm); }
    int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const override { return n->getFGInputID(fg, pgm); }
    void updateCameraTally() override { n->updateCameraTally(); }

private:
    NextController* n;
};

} // namespace mainctl
