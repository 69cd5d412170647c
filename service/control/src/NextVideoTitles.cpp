// Title and logo layers of the NEXT scene: selection, on/off, logo moves, title key values,
// protection and removal, with the frame-memory loads, the NEXT-side keyers and the panels' pictures;
// also the layer steps of a scene recall.
#include <svccontrol/NextVideoController.h>

#include "NextVideoBoard.h"

#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/SwitchLogicController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svchardware/FrameMemoryDeviceController.h>
#include <svchardware/SwitchDeviceController.h>

using namespace SwitchValues;

using namespace nextvideo;

namespace {

// A request checks its layer number, writes the change to the NEXT scene and then brings the
// switcher and the panels into line. Pictures go through frame memory: a bank is picked from
// mBanks, the file is loaded into it, and the layer's crosspoint is set to the frame-memory port,
// while live titles are switched straight to their own port. In direct mode the change is carried
// on to PGM as well. mSetup holds which title and logo is selected, and is read back when a layer
// is turned on or a scene is recalled.
KeyDefine::TITLE_NO_t titleLayer(int layer) {
    return layer == 0 ? KeyDefine::TITLE1 : KeyDefine::TITLE2;
}
// Every value but 0 gives LOGO2, so layerInRange has to run before this.
KeyDefine::LOGO_NO_t logoLayer(int layer) {
    return layer == 0 ? KeyDefine::LOGO1 : KeyDefine::LOGO2;
}

// A layer number from a panel names layer 1 (0) or layer 2 (1); any other is refused, never taken
// for the second layer.
bool layerInRange(int layer, const char* op) {
    if (layer == 0 || layer == 1)
        return true;
    LOG_EVENT(3, "NextVideoController", 402, "%s refused: layer %d is neither 0 nor 1", op, layer);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lookups

bool NextVideoController::isStillTitle(KeyDefine::TITLE_NO_t layer, int id) {
    // Image and titler titles are pictures that have to be loaded into frame memory; any other
    // type takes its signal from its own crosspoint port. Callers choose the load path or the port
    // path by this answer.
    const int type = mLogic ? mLogic->getTitleType(layer, id) : -1;
    return type == SceneCommonDefine::TitleType_image || type == SceneCommonDefine::TitleType_resource;
}

// The result is the key for mBanks, not a bank number: getBank turns it into the number that the
// frame-memory load and the panels use.
int NextVideoController::titleBank(KeyDefine::TITLE_NO_t layer) {
    return layer == KeyDefine::TITLE1 ? FrameMemoryManager::BANK_TITLE1 : FrameMemoryManager::BANK_TITLE2;
}

int NextVideoController::logoBank(KeyDefine::LOGO_NO_t layer) {
    return layer == KeyDefine::LOGO1 ? FrameMemoryManager::BANK_LOGO1 : FrameMemoryManager::BANK_LOGO2;
}

int NextVideoController::getTitleImageType(int layer) {
    return layer == 0   ? SceneCommonDefine::IMAGE_TYPE_TITLE1
           : layer == 1 ? SceneCommonDefine::IMAGE_TYPE_TITLE2
                        : 0;
}

int NextVideoController::getLogoImageType(int layer) {
    return layer == 0   ? SceneCommonDefine::IMAGE_TYPE_LOGO1
           : layer == 1 ? SceneCommonDefine::IMAGE_TYPE_LOGO2
                        : 0;
}

std::wstring NextVideoController::getTitleMiddlePath(KeyDefine::TITLE_NO_t layer, int id) {
    SceneItemReaders::TitleInfo title;
    if (!mRegistry || !SceneItemReaders::readTitle(mRegistry->getProjectTitleListInstance(layer), id, title))
        return std::wstring();
    SceneItemReaders::TitleFiles files;
    // An image title's record holds a file name relative to the title images folder, so folder
    // /img and middle a.png give /img/a.png; a titler record's middle path is returned as it
    // stands.
    if (title.type == SceneCommonDefine::TitleType_image) {
        if (!SceneItemReaders::readImageTitleFiles(mRegistry->getTitleImageInstance(), title.path, files) ||
            files.middle.empty())
            return std::wstring();
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        return paths ? paths->getTitleImagesPath() + L"/" + files.middle : files.middle;
    }
    if (title.type == SceneCommonDefine::TitleType_resource &&
        SceneItemReaders::readTitlerTitleFiles(mRegistry->getTitleResourceInstance(), title.path, files))
        return files.middle;
    return std::wstring();
}

std::wstring NextVideoController::getLogoMiddlePath(KeyDefine::LOGO_NO_t layer, int id) {
    std::wstring path;
    // A logo has no separate preview here: this is the same path that sendSwitcherLOGOFM loads
    // into frame memory.
    if (mLogic)
        mLogic->getLogoPath(layer, id, path);
    return path;
}

// Only the requesting client gets the picture, and a client without a callback is passed over.
// bank is the number also used for the frame-memory load, so panel and board refer to the same
// memory; an empty path is sent on unchanged.
void NextVideoController::sendImage(int clientID, int bank, const std::wstring& path, int kind, bool logo) {
    INextVideoControllerCallBack* cb = callbackOf(clientID);
    if (!cb)
        return;
    SceneCommonDefine::tagImageInfo image;
    image.memoryNo = bank;
    image.path = path;
    image.imageType = static_cast<SceneCommonDefine::IMAGE_TYPE>(kind);
    if (logo)
        cb->setLogoImageCallBack(image);
    else
        cb->setStillImageCallBack(image);
}

// ---------------------------------------------------------------------------------------------
// Board helpers

void NextVideoController::sendSwitcherTitleFM(KeyDefine::TITLE_NO_t layer, int id, int bank) {
    if (!mLogic)
        return;
    std::wstring path;
    mLogic->getTitlePath(layer, id, path);
    if (!CommonFunction::getPathIsAvailable(path))
        return;
    if (IFrameMemoryDeviceController* fm = IFrameMemoryDeviceController::getInstance())
        fm->selectTitleFM(path, bank);
}

void NextVideoController::sendSwitcherLOGOFM(KeyDefine::LOGO_NO_t layer, int id, int bank) {
    if (!mLogic)
        return;
    std::wstring path;
    mLogic->getLogoPath(layer, id, path);
    if (!CommonFunction::getPathIsAvailable(path))
        return;
    if (IFrameMemoryDeviceController* fm = IFrameMemoryDeviceController::getInstance())
        fm->selectLOGO(path, bank);
}

// The port depends on the layer alone. Which picture appears is settled by the bank load in
// sendSwitcherTitleFM, so a newly selected still title needs both calls.
void NextVideoController::sendSwitcherTitleFMXpt(KeyDefine::TITLE_NO_t layer, bool pgm) {
    if (ISwitchDeviceController* sw = switcher())
        sw->selectTitle(layer, layer == KeyDefine::TITLE1 ? XPID_TITLE1_FM : XPID_TITLE2_FM, address(pgm));
}

void NextVideoController::sendSwitcherTitleXpt(KeyDefine::TITLE_NO_t layer, int id, bool pgm) {
    int port = -1;
    if (!mLogic || !mLogic->getTitleXpid(layer, id, port))
        return;
    if (ISwitchDeviceController* sw = switcher())
        sw->selectTitle(layer, port, address(pgm));
}

void NextVideoController::sendSwitcherLOGOXpt(KeyDefine::LOGO_NO_t layer, bool pgm) {
    if (ISwitchDeviceController* sw = switcher())
        sw->selectLOGOXpt(layer, layer == KeyDefine::LOGO1 ? XPID_LOGO1_FM : XPID_LOGO2_FM, address(pgm));
}

void NextVideoController::sendSwitcherTitleProperty(KeyDefine::TITLE_NO_t layer, int id, bool direct,
                                                    bool final) {
    KeyDefine::TitleInfo_t info;
    if (mLogic)
        mLogic->getTitleInfo(layer, id, info);
    ISwitchDeviceController* sw = switcher();
    if (!sw)
        return;
    // Address 1 is the NEXT side and 0 the program side. In direct mode a running move is sent to
    // 0 only and the closing one to 1 and then 0: three moves and a final one make four sends to 0
    // and one to 1. Outside direct mode every value goes to 1 and the program is left alone.
    if (direct) {
        if (final)
            sw->setTitleInfo(layer, info, 1);
        sw->setTitleInfo(layer, info, 0);
    } else {
        sw->setTitleInfo(layer, info, 1);
    }
}

void NextVideoController::sendSwitcherLOGOPos(KeyDefine::LOGO_NO_t layer, int id, bool pgm) {
    float x = 0.0f, y = 0.0f;
    if (mLogic)
        mLogic->getLogoPosition(layer, id, x, y);
    if (ISwitchDeviceController* sw = switcher())
        sw->setLOGOPosition(layer, x, y, address(pgm));
}

void NextVideoController::sendSwitcherLOGO(KeyDefine::LOGO_NO_t layer,
                                           const SceneCommonDefine::tagSceneItem&) {
    if (!mLogic || !mSetup || !mBanks)
        return;
    // A recall takes the logo from mSetup, not from the scene item. A selection of -1 is what
    // deleteLOGO leaves behind, and it ends the step before any load.
    const int selected = mSetup->getLogoSelected(layer);
    if (selected < 0)
        return;
    // getBank is read without updateBank here, unlike in selectLOGO, so the picture goes to the
    // bank in force when the recall calls this.
    sendSwitcherLOGOFM(layer, selected, mBanks->getBank(logoBank(layer)));
    sendSwitcherLOGOXpt(layer, false);
    sendSwitcherLOGOPos(layer, selected, false);
}

void NextVideoController::sendSwitcherTitle(KeyDefine::TITLE_NO_t layer,
                                            const SceneCommonDefine::tagSceneItem& item) {
    if (!mLogic || !mSetup || !mBanks)
        return;
    // checkTitleAvailable may clean up a missing title and then returns false, so a title whose
    // file is gone or unreadable stops here before anything is loaded or switched.
    if (!checkTitleAvailable(layer, layer == KeyDefine::TITLE1 ? item.iTitle1 : item.iTitle2))
        return;
    const int selected = mSetup->getTitleSelected(layer);
    if (selected < 0)
        return;
    if (isStillTitle(layer, selected)) {
        sendSwitcherTitleFM(layer, selected, mBanks->getBank(titleBank(layer)));
        sendSwitcherTitleFMXpt(layer, false);
    } else {
        sendSwitcherTitleXpt(layer, selected, false);
    }
    sendSwitcherTitleProperty(layer, selected, false, false);
}

// ---------------------------------------------------------------------------------------------
// Requests

void NextVideoController::selectTitle(SceneCommonDefine::tagTitleItem title) {
    if (!mLogic || !mNext)
        return;
    if (!layerInRange(title.eTitleNo, __func__))
        return;
    const KeyDefine::TITLE_NO_t layer = titleLayer(title.eTitleNo);
    const int id = title.iTitleID;
    // The check stands before the first write, so a refused title is neither stored as the NEXT
    // selection nor sent to the switcher.
    if (!checkTitleAvailable(layer, id))
        return;
    mNext->selectTitle(layer, id);
    mNext->save(true);
    if (isStillTitle(layer, id) && mBanks) {
        // updateBank comes first and the number is read once afterwards, so the load and the
        // picture message name the same bank.
        mBanks->updateBank(titleBank(layer));
        const int bank = mBanks->getBank(titleBank(layer));
        sendSwitcherTitleFM(layer, id, bank);
        sendSwitcherTitleFMXpt(layer, false);
        // Key numbers on this call run through titles and logos: layer 0 gives 1 and layer 1 gives
        // 2 here, while selectLOGO adds 3 and gives 3 and 4.
        sendNextSceneKeyOFFCallBack(title.iClientID, layer + 1);
        sendImage(title.iClientID, bank, getTitleMiddlePath(layer, id), getTitleImageType(layer), false);
    } else {
        sendSwitcherTitleXpt(layer, id, false);
    }
    SceneCommonDefine::tagSceneItem item;
    // The item is built after NEXT has stored the title, because the keyer step works from this
    // snapshot and would otherwise use the state before the selection.
    buildNextItem(item);
    sendSwitcherKeyerOn(item, false, false);
    sendSwitcherTitleProperty(layer, id, false, false);
    if (mDirectMode) {
        // The NEXT side is complete at this point: source, keyer and key values have been sent
        // before directTake is called, and only then is the PGM scene updated.
        directTake();
        if (mPGM)
            mPGM->selectTitle(layer, id);
        copyNextToPGM();
    }
    sendNextSceneCallBack(title.iClientID);
}

void NextVideoController::selectLOGO(SceneCommonDefine::tagLOGOItem logo) {
    if (!mLogic || !mNext)
        return;
    if (!layerInRange(logo.eLogoNo, __func__))
        return;
    const KeyDefine::LOGO_NO_t layer = logoLayer(logo.eLogoNo);
    const int id = logo.iLogoID;
    // Logos have no file check at this point and no live kind, so each one takes the bank path;
    // the load of a file that is not available is skipped later in sendSwitcherLOGOFM.
    mNext->selectLogo(layer, id);
    mNext->save(true);
    int bank = -1;
    if (mBanks) {
        mBanks->updateBank(logoBank(layer));
        bank = mBanks->getBank(logoBank(layer));
    }
    sendSwitcherLOGOFM(layer, id, bank);
    sendSwitcherLOGOXpt(layer, false);
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    sendSwitcherKeyerOn(item, false, false);
    sendSwitcherLOGOPos(layer, id, false);
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->selectLogo(layer, id);
        copyNextToPGM();
    }
    sendNextSceneKeyOFFCallBack(logo.iClientID, layer + 3);
    sendImage(logo.iClientID, bank, getLogoMiddlePath(layer, id), getLogoImageType(layer), true);
    sendNextSceneCallBack(logo.iClientID);
}

void NextVideoController::setTitleOn(SceneCommonDefine::tagOptionStatus status) {
    if (!mLogic || !mNext)
        return;
    if (!layerInRange(status.index, __func__))
        return;
    const KeyDefine::TITLE_NO_t layer = titleLayer(status.index);
    mNext->setTitleStatus(layer, status.isOn);
    mNext->save(true);
    if (mSetup) {
        mSetup->setIsTitleDisplay(layer, status.isOn);
        mSetup->save();
    }
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    if (status.isOn) {
        sendSwitcherKeyerOn(item, false, false);
        // The picture loaded is the one mSetup has selected, since the request carries only a
        // layer and a state. A live title needs no load, so it gets just the keyer.
        const int selected = mSetup ? mSetup->getTitleSelected(layer) : -1;
        if (isStillTitle(layer, selected) && mBanks) {
            mBanks->updateBank(titleBank(layer));
            const int bank = mBanks->getBank(titleBank(layer));
            sendSwitcherTitleFM(layer, selected, bank);
            sendImage(status.clientID, bank, getTitleMiddlePath(layer, selected), getTitleImageType(layer),
                      false);
        }
    } else {
        sendSwitcherKeyerOff(item, false, false);
    }
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->setTitleStatus(layer, status.isOn);
        copyNextToPGM();
    }
    // An on or off change is recorded as a cut for whatever reads mLastTrans next, also outside
    // direct mode.
    mLastTrans = TRANS_CUT;
    sendNextSceneCallBack(status.clientID);
}

void NextVideoController::setLOGOOn(SceneCommonDefine::tagOptionStatus status) {
    if (!mLogic || !mNext)
        return;
    if (!layerInRange(status.index, __func__))
        return;
    const KeyDefine::LOGO_NO_t layer = logoLayer(status.index);
    mNext->setLogoStatus(layer, status.isOn);
    mNext->save(true);
    if (mSetup) {
        mSetup->setIsLogoDisplay(layer, status.isOn);
        mSetup->save();
    }
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    if (status.isOn) {
        sendSwitcherKeyerOn(item, false, false);
        const int selected = mSetup ? mSetup->getLogoSelected(layer) : -1;
        // Unlike in setTitleOn there is no type test, since logos come from frame memory only.
        if (mBanks) {
            mBanks->updateBank(logoBank(layer));
            const int bank = mBanks->getBank(logoBank(layer));
            sendSwitcherLOGOFM(layer, selected, bank);
            sendImage(status.clientID, bank, getLogoMiddlePath(layer, selected), getLogoImageType(layer),
                      true);
        }
    } else {
        sendSwitcherKeyerOff(item, false, false);
    }
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->setLogoStatus(layer, status.isOn);
        copyNextToPGM();
    }
    mLastTrans = TRANS_CUT;
    sendNextSceneCallBack(status.clientID);
}

void NextVideoController::setLOGOPosition(SceneCommonDefine::tagLOGOItem logo) {
    if (!mLogic || !mNext)
        return;
    // One window for every continuous control of the process: a dropped move changes nothing.
    if (!CommonFunction::filter(logo.bIsFinal))
        return;
    if (!layerInRange(logo.eLogoNo, __func__))
        return;
    const KeyDefine::LOGO_NO_t layer = logoLayer(logo.eLogoNo);
    mNext->changeLogoPos(layer, logo.fPosX, logo.fPosY);
    mNext->save(true);
    ISwitchDeviceController* sw = switcher();
    // Same address rule as in sendSwitcherTitleProperty: in direct mode the closing move goes to
    // both sides and the earlier ones to 0 only.
    if (mDirectMode) {
        if (mPGM)
            mPGM->changeLogoPos(layer, logo.fPosX, logo.fPosY);
        if (sw && logo.bIsFinal)
            sw->setLOGOPosition(layer, logo.fPosX, logo.fPosY, 1);
        if (sw)
            sw->setLOGOPosition(layer, logo.fPosX, logo.fPosY, 0);
    } else if (sw) {
        sw->setLOGOPosition(layer, logo.fPosX, logo.fPosY, 1);
    }
    for (auto& client : mClients.getClients()) {
        auto* cb = static_cast<INextVideoControllerCallBack*>(client.second);
        if (!cb)
            continue;
        // iReceiverID is the client being called and iClientID the one that moved the logo, so a
        // panel can tell its own move from another's.
        SceneCommonDefine::tagLOGOParam param;
        param.iReceiverID = client.first;
        param.iClientID = logo.iClientID;
        param.eLogoNo = logo.eLogoNo;
        param.iLogoID = logo.iLogoID;
        param.fPosX = logo.fPosX;
        param.fPosY = logo.fPosY;
        param.iYear = logo.iYear;
        param.iMonth = logo.iMonth;
        param.iDay = logo.iDay;
        param.iWidth = logo.iWidth;
        param.iHeight = logo.iHeight;
        param.wstrName = logo.wstrName;
        param.wstrMiddlePath = logo.wstrMiddlePath;
        param.wstrThumbnailPath = logo.wstrThumbnailPath;
        param.bIsFinal = logo.bIsFinal;
        cb->setLOGOPositionCallBack(param);
    }
    sendNextSceneNotify();
}

void NextVideoController::setTitleProp(SceneCommonDefine::tagTitleProp prop) {
    if (!mLogic || !mNext)
        return;
    // A value refused by the filter reaches neither NEXT nor the switcher nor the panels;
    // isMoveFinish tells the filter that the move is over.
    if (!CommonFunction::filter(prop.isMoveFinish))
        return;
    if (!layerInRange(prop.layer, __func__))
        return;
    const KeyDefine::TITLE_NO_t layer = titleLayer(prop.layer);
    mNext->setTitleProp(layer, prop.property, prop.value);
    mNext->save(true);
    // The id only picks whose key values sendSwitcherTitleProperty reads back through mLogic;
    // prop.value itself is not passed to the switcher. Direct mode asks PGM for its title,
    // otherwise the selection in mSetup counts.
    int titleId = -1;
    if (mDirectMode) {
        if (mPGM) {
            mPGM->setTitleProp(layer, prop.property, prop.value);
            titleId = mPGM->getTitleID(layer);
        }
    } else if (mSetup) {
        titleId = mSetup->getTitleSelected(layer);
    }
    for (auto& client : mClients.getClients()) {
        auto* cb = static_cast<INextVideoControllerCallBack*>(client.second);
        if (!cb)
            continue;
        SceneCommonDefine::tagTitleParam param;
        param.clientID = client.first;
        param.layer = layer;
        param.property = prop.property;
        param.value = prop.value;
        cb->setTitlePropCallBack(param);
    }
    sendSwitcherTitleProperty(layer, titleId, mDirectMode, prop.isMoveFinish);
    sendNextSceneNotify();
}

void NextVideoController::setTitleIsProtect(SceneCommonDefine::tagOptionIsProtect protect) {
    // Only registered clients may change protection. The flag is saved through mSetup, NEXT gets
    // it without a save call here, and no switcher command is sent because the picture does not
    // change.
    if (!isRegistered(protect.clientID) || !mSetup || !mNext)
        return;
    if (!layerInRange(protect.index, __func__))
        return;
    const KeyDefine::TITLE_NO_t layer = titleLayer(protect.index);
    mSetup->setTitleIsProtected(layer, protect.isProtect);
    mSetup->save();
    mNext->settheTitleIsProtect(layer, protect.isProtect);
    sendNextSceneCallBack(protect.clientID);
}

void NextVideoController::setLogoIsProtect(SceneCommonDefine::tagOptionIsProtect protect) {
    if (!isRegistered(protect.clientID) || !mSetup || !mNext)
        return;
    if (!layerInRange(protect.index, __func__))
        return;
    const KeyDefine::LOGO_NO_t layer = logoLayer(protect.index);
    mSetup->setLogoIsProtected(layer, protect.isProtect);
    mSetup->save();
    mNext->settheLogoIsProtect(layer, protect.isProtect);
    sendNextSceneCallBack(protect.clientID);
}

void NextVideoController::deleteTitle(SceneCommonDefine::tagTitleID title) {
    if (!mLogic || !mNext)
        return;
    if (!layerInRange(title.layer, __func__))
        return;
    const KeyDefine::TITLE_NO_t layer = titleLayer(title.layer);
    // The removal is a function of the scene because removeKeyLayer runs it on NEXT and, in direct
    // mode, on PGM too. The second function uses mSetup without a test of its own, as it is called
    // only when mSetup exists.
    removeKeyLayer(
        title.clientID, [layer](INextSceneManager& scene) { scene.deleteTitle(layer); },
        [this, layer] { mSetup->setTitleSelected(layer, -1); });
}

void NextVideoController::deleteLOGO(SceneCommonDefine::tagLOGOID logo) {
    if (!mLogic || !mNext)
        return;
    if (!layerInRange(logo.layer, __func__))
        return;
    const KeyDefine::LOGO_NO_t layer = logoLayer(logo.layer);
    removeKeyLayer(
        logo.clientID, [layer](INextSceneManager& scene) { scene.deleteLogo(layer); },
        [this, layer] { mSetup->setLogoSelected(layer, -1); });
}

void NextVideoController::removeKeyLayer(int clientID, const std::function<void(INextSceneManager&)>& remove,
                                         const std::function<void()>& unselect) {
    remove(*mNext);
    mNext->save(true);
    // directTake runs on the NEXT scene that has already lost the layer, and then PGM's own record
    // drops it. Outside direct mode only the NEXT keyer is switched off and PGM stays as it is.
    if (mDirectMode) {
        directTake();
        if (mPGM)
            remove(*mPGM);
        copyNextToPGM();
    } else {
        SceneCommonDefine::tagSceneItem item;
        buildNextItem(item);
        sendSwitcherKeyerOff(item, false, false);
    }
    if (mSetup) {
        // The selection becomes -1, which sendSwitcherTitle and sendSwitcherLOGO take as nothing
        // to load on a later recall.
        unselect();
        mSetup->save();
    }
    mLastTrans = TRANS_CUT;
    sendNextSceneCallBack(clientID);
}
