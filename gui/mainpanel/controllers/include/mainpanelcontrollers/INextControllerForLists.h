// What the scene, input, title and logo controllers ask of the next controller: loading a scene or an input
// into NEXT and the questions about NEXT and the files its lists refer to. The next controller implements it;
// a missing one skips the step that needs it.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>

class INextControllerForLists {
public:
    virtual ~INextControllerForLists() = default;

    // Scenes.
    virtual void setCurrentSceneItem(SceneCommonDefine::tagSceneItem* scene) = 0;
    virtual void setSaveSceneItem(SceneCommonDefine::tagSceneItem* scene) = 0;
    virtual SceneCommonDefine::tagSceneItem* getCurrentSceneItem() = 0;
    virtual int getEffectStatus() = 0;
    virtual int getEffectTypeByEffectId(int effectID) = 0;
    virtual bool isInputItemExitByInputID(int inputID) = 0;
    virtual bool isStillTitle1FileIsExit(int titleID) = 0;
    virtual bool isStillTitle2FileIsExit(int titleID) = 0;
    virtual bool isLogo1FileIsExit(int logoID) = 0;
    virtual bool isLogo2FileIsExit(int logoID) = 0;
    virtual bool isStillAuxFileIsExit(int auxID) = 0;
    virtual int getStillByInputID(int inputID) = 0;
    virtual int getPortNumByInputID(int inputID) = 0;

    // Titles and logos: whether one is on air in NEXT or the programme (then it must not be deleted).
    virtual bool getTitle1IsExporting(const SceneCommonDefine::tagTitleItem* item) = 0;
    virtual bool getTitle2IsExporting(const SceneCommonDefine::tagTitleItem* item) = 0;
    virtual bool getLogo1IsExporting(int logoID) = 0;
    virtual bool getLogo2IsExporting(int logoID) = 0;

    // Inputs.
    virtual void setCurrentInputItem(SceneCommonDefine::tagInputItem* item) = 0;
    virtual void setCurrentInputItemForEffectStateChanged(SceneCommonDefine::tagInputItem* item,
                                                          bool changed) = 0;
    virtual void selectBGInput(int inputID) = 0;
    virtual void refreshEffectBGInput() = 0;
    virtual void deleteInputID(int inputID) = 0;
    virtual bool getInputIsExporting(const SceneCommonDefine::tagInputItem* item) = 0;
    virtual int getBGInputID(bool pgm) const = 0;
    virtual int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const = 0;
    virtual void updateCameraTally() = 0;
};
