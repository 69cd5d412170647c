// List changes made outside the list manager services, passed on to the service that owns the list
// at once, on the caller's thread.
#include "DataListManager.h"

#include <svcdata/IListManagerNotices.h>

void DataListManager::registerLogoDataCallBack(ILogoManagerNotices* manager) {
    if (manager)
        mLogoManager = manager;
}
void DataListManager::registerTitleDataCallBack(ITitlerManagerNotices* manager) {
    if (manager)
        mTitlerManager = manager;
}
void DataListManager::registerInputDataCallBack(IInputManagerNotices* manager) {
    if (manager)
        mInputManager = manager;
}
void DataListManager::registerAuxDataCallBack(IAuxManagerNotices* manager) {
    if (manager)
        mAuxManager = manager;
}
void DataListManager::unregisterLogoDataCallBack(int) {}
void DataListManager::unregisterTitleDataCallBack(int) {}
void DataListManager::unregisterInputDataCallBack(int) {}
void DataListManager::unregisterAuxDataCallBack(int) {}

void DataListManager::sendUpdateLogo1DataMessage() {
    if (mLogoManager)
        mLogoManager->logo1IsUpdate();
}
void DataListManager::sendUpdateLogo2DataMessage() {
    if (mLogoManager)
        mLogoManager->logo2IsUpdate();
}
void DataListManager::sendUpdateTitle1DataMessage() {
    if (mTitlerManager)
        mTitlerManager->title1IsUpdate();
}
void DataListManager::sendUpdateTitle2DataMessage() {
    if (mTitlerManager)
        mTitlerManager->title2IsUpdate();
}
void DataListManager::sendUpdateInputDataMessage() {
    if (mInputManager)
        mInputManager->InputIsUpdate();
}
void DataListManager::sendUpdateAuxDataMessage() {
    if (mAuxManager)
        mAuxManager->AuxIsUpdate();
}

void DataListManager::onAddSourceComplete(emSourceType type) {
    switch (type) {
    case SourceType_Logo1:
        sendUpdateLogo1DataMessage();
        break;
    case SourceType_Logo2:
        sendUpdateLogo2DataMessage();
        break;
    case SourceType_Title1:
        sendUpdateTitle1DataMessage();
        break;
    case SourceType_Title2:
        sendUpdateTitle2DataMessage();
        break;
    case SourceType_Input:
        sendUpdateInputDataMessage();
        break;
    case SourceType_Aux:
        sendUpdateAuxDataMessage();
        break;
    default:
        break;
    }
}

void DataListManager::updateTitlerMessage(FileManagerDefine::_tagOptionListModifyInfo info) {
    if (!mTitlerManager)
        return;
    SceneCommonDefine::tagCreateNewEditInfo edit;
    edit.itemIDs = info.pItemIDs;
    edit.count = info.iCount;
    edit.dataSize = info.iCount * int32_t(sizeof(int32_t));
    switch (info.iModifyType) {
    case 2:
        updateRenameMessage(info.emListType, edit);
        break;
    case 3:
        updateDeleteMessage(info.emListType, edit);
        break;
    case 4:
        updateReplaceMessage(info.emListType, edit);
        break;
    default:
        break;
    }
}

namespace {

// One row of the routing table: the operation of each kind of service for one kind of change.
struct EditRoute {
    void (ITitlerManagerNotices::*title1)(SceneCommonDefine::tagCreateNewEditInfo);
    void (ITitlerManagerNotices::*title2)(SceneCommonDefine::tagCreateNewEditInfo);
    void (IAuxManagerNotices::*aux)(SceneCommonDefine::tagCreateNewEditInfo);
    void (IInputManagerNotices::*input)(SceneCommonDefine::tagCreateNewEditInfo);
    void (ILogoManagerNotices::*logo1)(SceneCommonDefine::tagCreateNewEditInfo);
    void (ILogoManagerNotices::*logo2)(SceneCommonDefine::tagCreateNewEditInfo);
};

const EditRoute kRename = {&ITitlerManagerNotices::updateTitle1Edit, &ITitlerManagerNotices::updateTitle2Edit,
                           &IAuxManagerNotices::updateAuxEdit,       &IInputManagerNotices::updateInputEdit,
                           &ILogoManagerNotices::updateLogo1Edit,    &ILogoManagerNotices::updateLogo2Edit};
const EditRoute kDelete = {
    &ITitlerManagerNotices::updateTitle1Delete, &ITitlerManagerNotices::updateTitle2Delete,
    &IAuxManagerNotices::updateAuxDelete,       &IInputManagerNotices::updateInputDelete,
    &ILogoManagerNotices::updateLogo1Delete,    &ILogoManagerNotices::updateLogo2Delete};
const EditRoute kReplace = {
    &ITitlerManagerNotices::updateTitle1Replace, &ITitlerManagerNotices::updateTitle2Replace,
    &IAuxManagerNotices::updateAuxReplace,       &IInputManagerNotices::updateInputReplace,
    &ILogoManagerNotices::updateLogo1Replace,    &ILogoManagerNotices::updateLogo2Replace};

template <class S, class Op> void call(S* service, Op op, SceneCommonDefine::tagCreateNewEditInfo info) {
    if (service)
        (service->*op)(info);
}

void route(const EditRoute& r, FileManagerDefine::_emOPTIONLIST_TYPE list,
           SceneCommonDefine::tagCreateNewEditInfo info, ITitlerManagerNotices* titler,
           IAuxManagerNotices* aux, IInputManagerNotices* input, ILogoManagerNotices* logo) {
    switch (list) {
    case FileManagerDefine::OPTIONLIST_TITLE1:
        call(titler, r.title1, info);
        break;
    case FileManagerDefine::OPTIONLIST_TITLE2:
        call(titler, r.title2, info);
        break;
    case FileManagerDefine::OPTIONLIST_AUX:
        call(aux, r.aux, info);
        break;
    case FileManagerDefine::OPTIONLIST_INPUT:
        call(input, r.input, info);
        break;
    case FileManagerDefine::OPTIONLIST_LOGO1:
        call(logo, r.logo1, info);
        break;
    case FileManagerDefine::OPTIONLIST_LOGO2:
        call(logo, r.logo2, info);
        break;
    default:
        break;
    }
}

} // namespace

void DataListManager::updateRenameMessage(FileManagerDefine::_emOPTIONLIST_TYPE list,
                                          SceneCommonDefine::tagCreateNewEditInfo info) {
    route(kRename, list, info, mTitlerManager, mAuxManager, mInputManager, mLogoManager);
}
void DataListManager::updateDeleteMessage(FileManagerDefine::_emOPTIONLIST_TYPE list,
                                          SceneCommonDefine::tagCreateNewEditInfo info) {
    route(kDelete, list, info, mTitlerManager, mAuxManager, mInputManager, mLogoManager);
}
void DataListManager::updateReplaceMessage(FileManagerDefine::_emOPTIONLIST_TYPE list,
                                           SceneCommonDefine::tagCreateNewEditInfo info) {
    route(kReplace, list, info, mTitlerManager, mAuxManager, mInputManager, mLogoManager);
}

void DataListManager::updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName info) {
    switch (info.listType) {
    case 1:
        if (mInputManager)
            mInputManager->updateInputName(info);
        break;
    case 2:
        if (mAuxManager)
            mAuxManager->updateInputName(info);
        break;
    case 3:
        if (mTitlerManager)
            mTitlerManager->updateInputNameInTitle1(info);
        break;
    case 4:
        if (mTitlerManager)
            mTitlerManager->updateInputNameInTitle2(info);
        break;
    default:
        break;
    }
}

void DataListManager::updateInputConnectMessage(SceneCommonDefine::tagSystemModifyConnect info) {
    if (mInputManager)
        mInputManager->updateInputConnect(info);
}

void DataListManager::updateInputRemoteControlMessage(SceneCommonDefine::tagSystemRemoteControl info) {
    if (mInputManager)
        mInputManager->updateInputRemoteControl(info);
}
