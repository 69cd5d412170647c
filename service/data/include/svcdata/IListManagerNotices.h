// What the data registry calls on the four list manager services (logo, titler, input, AUX) to pass
// on list changes made outside them. Each manager service implements the one of its kind next to its
// service interface (same operation names and arguments, so one definition serves both) and
// registers itself with the registry when it is constructed. Each operation hands the change on to
// every panel registered for the service's notifications.
#pragma once

#include <payload/SceneCommonDefineNotices.h>

class ILogoManagerNotices {
public:
    virtual ~ILogoManagerNotices() = default;
    virtual void logo1IsUpdate() = 0;
    virtual void logo2IsUpdate() = 0;
    virtual void updateLogo1Edit(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateLogo2Edit(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateLogo1Delete(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateLogo2Delete(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateLogo1Replace(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateLogo2Replace(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
};

class ITitlerManagerNotices {
public:
    virtual ~ITitlerManagerNotices() = default;
    virtual void title1IsUpdate() = 0;
    virtual void title2IsUpdate() = 0;
    virtual void updateTitle1Edit(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateTitle2Edit(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateTitle1Delete(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateTitle2Delete(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateTitle1Replace(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateTitle2Replace(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateInputNameInTitle1(SceneCommonDefine::tagSystemModifyInputName info) = 0;
    virtual void updateInputNameInTitle2(SceneCommonDefine::tagSystemModifyInputName info) = 0;
};

class IInputManagerNotices {
public:
    virtual ~IInputManagerNotices() = default;
    virtual void InputIsUpdate() = 0;
    virtual void updateInputEdit(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateInputDelete(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateInputReplace(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateInputName(SceneCommonDefine::tagSystemModifyInputName info) = 0;
    virtual void updateInputConnect(SceneCommonDefine::tagSystemModifyConnect info) = 0;
    virtual void updateInputRemoteControl(SceneCommonDefine::tagSystemRemoteControl info) = 0;
};

class IAuxManagerNotices {
public:
    virtual ~IAuxManagerNotices() = default;
    virtual void AuxIsUpdate() = 0;
    virtual void updateAuxEdit(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateAuxDelete(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateAuxReplace(SceneCommonDefine::tagCreateNewEditInfo info) = 0;
    virtual void updateInputName(SceneCommonDefine::tagSystemModifyInputName info) = 0;
};
