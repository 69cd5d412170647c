// The NEXT scene edits: scene, input and effect selection, AUX, the option setters, the AUX clean
// mask, and the NEXT scene description sent to the panels (reply, broadcast, the variants with keys
// cleared). Every edit updates and stores the NEXT state, prepares the NEXT side of the board
// (preview commands, never queued in a take) and, in direct mode, puts the change on air at once.
#include <svccontrol/NextVideoController.h>

#include "NextVideoBoard.h"

#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/GPUSceneData.h>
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

namespace {} // namespace

// Applies a panel's edits to the NEXT scene and shows the result on the panel and on the preview
// side of the board. A scene, input or effect selection changes and stores NEXT, sets the preview
// crosspoints, loads a still into a frame memory bank where one is used, and ends with a
// description sent by sendDesc. In direct mode the board transition runs before PGM is changed,
// because the transition is chosen by comparing the two scenes. The option setters go through
// applyOption, which touches just the scene states. Lookups by client ID can give null, so callers
// test the result.
INextVideoControllerCallBack* NextVideoController::callbackOf(int clientID) {
    return static_cast<INextVideoControllerCallBack*>(mClients.getCurrentMethod(clientID));
}

// Flattens the NEXT state into one item, the form that the description and the board helpers read.
// Without the logic helper or NEXT the item keeps its default values, so callers check these
// first.
void NextVideoController::buildNextItem(SceneCommonDefine::tagSceneItem& item) {
    if (mLogic && mNext)
        mLogic->convertFromNextData(mNext, item);
}

// ---------------------------------------------------------------------------------------------
// The NEXT scene description for the panels

void NextVideoController::sendNextSceneCallBack(int clientID) {
    if (!mLogic)
        return;
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    sendNextSceneCallBack(clientID, item);
}

// For callers that have already built the item for the board: panel and board then work from the
// same snapshot of NEXT.
void NextVideoController::sendNextSceneCallBack(int clientID, const SceneCommonDefine::tagSceneItem& item) {
    if (!mLogic)
        return;
    sendDesc(clientID, item, 0);
}

// Sends NEXT with one key layer switched off in the description; kind takes the keyOff values of
// sendDesc. The stored NEXT state is not changed.
void NextVideoController::sendNextSceneKeyOFFCallBack(int clientID, int kind) {
    if (!mLogic || !mGPUScene)
        return;
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    sendDesc(clientID, item, kind);
}

void NextVideoController::sendNextSceneAllKeyOFFCallBack(int clientID) {
    if (!mLogic || !mGPUScene)
        return;
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    sendDesc(clientID, item, -1);
}

void NextVideoController::stillWithoutBankAsColour(GPURenderer::_SceneDesc& desc) {
    // A still without a bank has nothing to show: the panel draws the colour generator instead.
    if (desc.bgSrcType == GPURenderer::VIDEO_STILL && desc.bgSrcId == -1)
        desc.bgSrcType = GPURenderer::VIDEO_SG;
}

// keyOff: 0 none, 1 and 2 the title layers, 3 and 4 the logo layers, -1 all four.
void NextVideoController::sendDesc(int clientID, const SceneCommonDefine::tagSceneItem& item, int keyOff) {
    SceneCommonDefine::tagSceneDesc desc;
    // The scene data object is shared, so it is filled and read back in one go. Without it the
    // description goes out with its default values.
    if (mGPUScene) {
        mGPUScene->setGPUSceneData(item);
        mGPUScene->GetSceneData(desc.data);
    }
    stillWithoutBankAsColour(desc.data);
    // Title layers 1 and 2 sit at indexes 0 and 1: keyOff 2 clears simpleKeyDesc[1], and -1 clears
    // both.
    if (keyOff == 1 || keyOff == 2 || keyOff == -1)
        for (int k = 0; k < 2; ++k)
            if (keyOff == -1 || keyOff == k + 1)
                desc.data.simpleKeyDesc[k].enabled = false;
    // Logo layers are offset by 3: keyOff 3 clears logoKeyDesc[0] and keyOff 4 clears
    // logoKeyDesc[1].
    if (keyOff == 3 || keyOff == 4 || keyOff == -1)
        for (int k = 0; k < 2; ++k)
            if (keyOff == -1 || keyOff == k + 3)
                desc.data.logoKeyDesc[k].enabled = false;
    if (INextVideoControllerCallBack* cb = callbackOf(clientID)) {
        cb->setNextSceneCallBack(desc);
        // The take reply goes out between the scene and the thumbnail, so the panel already holds
        // the new scene when it is told to take it.
        if (mDirectMode)
            takeForGPU(clientID, isForceCutByBGCondition());
        cb->setNextThumbnailScene(desc);
    }
    // Runs even when the client has no callback, since it does not depend on the panel.
    sendGPIOut(false);
}

void NextVideoController::sendNextSceneNotify() {
    if (!mLogic)
        return;
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    sendNextSceneNotify(item);
}

// Broadcast form: the description is built once and sent to the clients in turn, skipping null
// entries. Unlike sendDesc it leaves the key layers and a still without a bank as they are.
void NextVideoController::sendNextSceneNotify(const SceneCommonDefine::tagSceneItem& item) {
    if (!mLogic)
        return;
    SceneCommonDefine::tagSceneDesc desc;
    if (mGPUScene) {
        mGPUScene->setGPUSceneData(item);
        mGPUScene->GetSceneData(desc.data);
    }
    for (auto& client : mClients.getClients()) {
        auto* cb = static_cast<INextVideoControllerCallBack*>(client.second);
        if (!cb)
            continue;
        cb->setNextSceneCallBack(desc);
        // In direct mode a broadcast is shown as a cut, whatever transition NEXT has set.
        if (mDirectMode)
            cb->takeCutCallBack();
        cb->setNextThumbnailScene(desc);
    }
}

// ---------------------------------------------------------------------------------------------
// Board helpers of the NEXT side

void NextVideoController::directTake() {
    // Board step alone. The caller still has to update PGM and call copyNextToPGM, and must do so
    // afterwards, because switcherTake compares the old PGM with NEXT.
    switcherTake();
}

// A title or logo counts as on when it both exists and is displayed; a foreground key needs an
// effect as well as its own key switch. So a title that is selected but hidden gives false.
SWITCHER_DEVICE::tagKeyerStatus
NextVideoController::keyerStatusOf(const SceneCommonDefine::tagSceneItem& item) {
    SWITCHER_DEVICE::tagKeyerStatus s;
    s.bTitle1 = item.bIsTitle1Exist && item.bIsTitle1Display;
    s.bTitle2 = item.bIsTitle2Exist && item.bIsTitle2Display;
    s.bLogo1 = item.bIsLogo1Exist && item.bIsLogo1Display;
    s.bLogo2 = item.bIsLogo2Exist && item.bIsLogo2Display;
    s.bKey1 = item.bIsEffectExist && item.sceneItemEffect.fg1.bIsKeyOn;
    s.bKey2 = item.bIsEffectExist && item.sceneItemEffect.fg2.bIsKeyOn;
    return s;
}

void NextVideoController::sendSwitcherKeyerOn(const SceneCommonDefine::tagSceneItem& item, bool pgm,
                                              bool queued) {
    if (ISwitchDeviceController* sw = switcher())
        sw->setKeyerOn(keyerStatusOf(item), address(pgm), queued);
}

// Sends the complement of the keyers in use: with title 1 as the one layer shown, bTitle1 is false
// here and the other five flags are true. Together with sendSwitcherKeyerOn this covers the six
// keyers without overlap.
void NextVideoController::sendSwitcherKeyerOff(const SceneCommonDefine::tagSceneItem& item, bool pgm,
                                               bool queued) {
    const SWITCHER_DEVICE::tagKeyerStatus on = keyerStatusOf(item);
    SWITCHER_DEVICE::tagKeyerStatus off;
    off.bTitle1 = !on.bTitle1;
    off.bTitle2 = !on.bTitle2;
    off.bLogo1 = !on.bLogo1;
    off.bLogo2 = !on.bLogo2;
    off.bKey1 = !on.bKey1;
    off.bKey2 = !on.bKey2;
    if (ISwitchDeviceController* sw = switcher())
        sw->setKeyerOff(off, address(pgm), queued);
}

// Finds the medium and full picture files of a still input. Both strings are left untouched when
// the input or its title cannot be read, or when the input is not a still, so callers should pass
// in fresh strings.
void NextVideoController::getStillPaths(int inputId, std::wstring& middle, std::wstring& full) {
    SceneItemReaders::InputInfo input;
    if (!mRegistry || !SceneItemReaders::readInput(mInputs, inputId, input))
        return;
    SceneItemReaders::TitleFiles files;
    if (input.type == SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE) {
        if (!SceneItemReaders::readImageTitleFiles(mRegistry->getTitleImageInstance(), input.path, files))
            return;
        middle = files.middle;
        full = files.path;
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        // Image titles are stored relative to the title image folder, so the folder is put in
        // front. When neither file is named the strings stay empty instead of turning into a bare
        // folder path.
        if (paths && (!middle.empty() || !full.empty())) {
            middle = paths->getTitleImagesPath() + L"/" + middle;
            full = paths->getTitleImagesPath() + L"/" + full;
        }
    } else if (input.type == SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE) {
        if (!SceneItemReaders::readTitlerTitleFiles(mRegistry->getTitleResourceInstance(), input.path, files))
            return;
        // Unlike image titles, these paths are used as they are read, with no folder added.
        middle = files.middle;
        full = files.path;
    }
}

// Loads a picture into a background bank of the board's frame memory. An unavailable path is
// skipped without a notice to the caller, and the bank then keeps what it had.
void NextVideoController::sendSwitcherBGFM(int bank, const std::wstring& path) {
    if (!CommonFunction::getPathIsAvailable(path))
        return;
    if (IFrameMemoryDeviceController* fm = IFrameMemoryDeviceController::getInstance())
        fm->selectBGFM(path, bank);
}

// The background still of a selected input: a fresh bank for NEXT, the picture to the panel and the
// full picture to the board. False for an input that is not a still.
bool NextVideoController::prepareBGStill(int clientID, int inputId, int& bank) {
    if (!mLogic || !mBanks || !mLogic->getInputIsStill(inputId))
        return false;
    // The bank is moved on before it is read, so the number given to the panel and to the board is
    // the new one. Reading it first would name the bank used before.
    mBanks->updateBank(FrameMemoryManager::BANK_BKGD);
    bank = mBanks->getBank(FrameMemoryManager::BANK_BKGD);
    std::wstring middle, full;
    getStillPaths(inputId, middle, full);
    if (INextVideoControllerCallBack* cb = callbackOf(clientID)) {
        SceneCommonDefine::tagImageInfo image;
        // Panel and board get the same bank number but different files: the medium picture goes to
        // the panel, the full one to the frame memory.
        image.memoryNo = bank;
        image.path = middle;
        image.imageType = SceneCommonDefine::IMAGE_TYPE_BKGD;
        cb->setStillImageCallBack(image);
    }
    sendSwitcherBGFM(bank, full);
    return true;
}

// Sets the source and then the properties of the foregrounds whose key is on; one with its key off
// keeps its present crosspoint. It does not look at bIsEffectExist, which is left to the caller.
void NextVideoController::sendSwitcherFG(const SceneCommonDefine::tagSceneItem& item, bool pgm) {
    ISwitchDeviceController* sw = switcher();
    if (!mLogic)
        return;
    for (KeyDefine::FG_NO_t fg : {KeyDefine::FG1, KeyDefine::FG2}) {
        const SceneCommonDefine::tagSceneItemFG_t& f =
            fg == KeyDefine::FG1 ? item.sceneItemEffect.fg1 : item.sceneItemEffect.fg2;
        if (!f.bIsKeyOn)
            continue;
        // The input ID is translated to a crosspoint of the board first; the two numberings are
        // not interchangeable.
        const int source = mLogic->getInputXptEnum(fg == KeyDefine::FG1 ? item.iFGInput1 : item.iFGInput2);
        LOG_USER_OPERATE("Switcher EffectFG", 200, "XptFG%d: %d", static_cast<int>(fg) + 1, source);
        if (sw)
            sw->selectFGXpt(fg, source, address(pgm));
        sendSwitcherFGPropAll(item, address(pgm), fg);
    }
}

// Sets up background and foregrounds on the preview side. An unavailable background input stops
// the whole step, foregrounds included.
void NextVideoController::sendSwitcherBGFG(const SceneCommonDefine::tagSceneItem& item) {
    if (!mLogic || !checkInputAvailable(item.iInput))
        return;
    // Uses the current bank without moving it on, so the picture lands in the bank whose number
    // the panel was given. A caller that wants a new bank must call updateBank beforehand, as
    // selectSceneImages does.
    if (mLogic->getInputIsStill(item.iInput) && mBanks) {
        std::wstring middle, full;
        getStillPaths(item.iInput, middle, full);
        sendSwitcherBGFM(mBanks->getBank(FrameMemoryManager::BANK_BKGD), full);
    }
    if (ISwitchDeviceController* sw = switcher())
        sw->selectBGXpt(mLogic->getInputXptEnum(item.iInput), kAddressNext, false);
    if (item.bIsEffectExist)
        sendSwitcherFG(item, false);
}

// ---------------------------------------------------------------------------------------------
// Scene, input and effect selection

void NextVideoController::selectInput(SceneCommonDefine::tagInputID input) {
    // An unavailable input is refused before NEXT is touched, so the stored scene and the board
    // stay as they were and the panel gets no reply.
    if (!mLogic || !mNext || !checkInputAvailable(input.inputID))
        return;
    mNext->selectInput(input.inputID);
    mNext->save(true);
    int bank = -1;
    // The result is ignored because an input that is not a still needs no bank; the crosspoint is
    // set either way.
    prepareBGStill(input.clientID, input.inputID, bank);
    if (ISwitchDeviceController* sw = switcher())
        sw->selectBGXpt(mLogic->getInputXptEnum(input.inputID), kAddressNext, false);
    // Preview is ready by now, so the transition can bring it on air. PGM is changed after that,
    // since switcherTake needs the outgoing scene.
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->selectInput(input.inputID);
        copyNextToPGM();
    }
    // Comes last so that the description reflects the edited NEXT and, in direct mode, the
    // transition just chosen.
    sendNextSceneCallBack(input.clientID);
}

// Same course as selectInput, but the ID is stored as the background of the effect.
void NextVideoController::selectEffectBGInput(SceneCommonDefine::tagInputID input) {
    if (!mLogic || !mNext || !checkInputAvailable(input.inputID))
        return;
    mNext->selectEffectBGInput(input.inputID);
    mNext->save(true);
    int bank = -1;
    prepareBGStill(input.clientID, input.inputID, bank);
    if (ISwitchDeviceController* sw = switcher())
        sw->selectBGXpt(mLogic->getInputXptEnum(input.inputID), kAddressNext, false);
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->selectEffectBGInput(input.inputID);
        copyNextToPGM();
    }
    sendNextSceneCallBack(input.clientID);
}

void NextVideoController::selectEffectFGInput(SceneCommonDefine::tagInputID input) {
    if (!mLogic || !mNext)
        return;
    // Checked before the index is mapped: without this, an index such as 2 would fall through to
    // foreground 2 below.
    if (input.index != 0 && input.index != 1) {
        LOG_EVENT(3, "NextVideoController", 402,
                  "selectEffectFGInput refused: foreground %d is neither 0 nor 1", input.index);
        return;
    }
    const KeyDefine::FG_NO_t fg = input.index == 0 ? KeyDefine::FG1 : KeyDefine::FG2;
    mNext->selectEffectFGInput(fg, input.inputID);
    mNext->save(true);
    if (ISwitchDeviceController* sw = switcher())
        sw->selectFGXpt(fg, mLogic->getInputXptEnum(input.inputID), kAddressNext);
    // Transition first, then PGM, as for a background input.
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->selectEffectFGInput(fg, input.inputID);
        copyNextToPGM();
    }
    sendNextSceneCallBack(input.clientID);
}

// Changes the effect and its three inputs as one edit, stored once at the end of the four calls.
// The board is then prepared from the item built out of the result, not from the IDs passed in.
void NextVideoController::selectEffect(SceneCommonDefine::tagEffectInputInfo effect) {
    if (!mLogic || !mNext)
        return;
    mNext->selectEffect(effect.effectID);
    mNext->selectEffectBGInput(effect.bgInputID);
    mNext->selectEffectFGInput(KeyDefine::FG1, effect.fg1InputID);
    mNext->selectEffectFGInput(KeyDefine::FG2, effect.fg2InputID);
    mNext->save(true);
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    int bank = -1;
    // Uses the background as it stands in the built item, so still, crosspoint and description
    // agree on one input.
    prepareBGStill(effect.clientID, item.iInput, bank);
    if (ISwitchDeviceController* sw = switcher())
        sw->selectBGXpt(mLogic->getInputXptEnum(item.iInput), kAddressNext, false);
    sendSwitcherFG(item, false);
    // Keyers follow the foreground sources and properties, so a key is not switched on over an old
    // source.
    sendSwitcherKeyerOn(item, false, false);
    if (mDirectMode) {
        directTake();
        if (mPGM) {
            mPGM->selectEffect(effect.effectID);
            mPGM->selectEffectBGInput(effect.bgInputID);
            mPGM->selectEffectFGInput(KeyDefine::FG1, effect.fg1InputID);
            mPGM->selectEffectFGInput(KeyDefine::FG2, effect.fg2InputID);
        }
        copyNextToPGM();
    }
    // Hands over the item already used for the board, which saves a second conversion.
    sendNextSceneCallBack(effect.clientID, item);
}

// Gives the panel the pictures of a stored scene: title, logo and background banks are moved on
// and the images sent with the new numbers. Runs before the board is prepared, because the board
// steps read the current banks. A scene that cannot be read changes no bank.
void NextVideoController::selectSceneImages(int clientID, int sceneId) {
    SceneCommonDefine::tagSceneItem scene;
    if (!mRegistry || !mBanks ||
        !SceneItemReaders::readStoredScene(mRegistry->getProjectSceneSerializerInstance(), sceneId, scene))
        return;
    for (KeyDefine::TITLE_NO_t layer : {KeyDefine::TITLE1, KeyDefine::TITLE2}) {
        const bool has = layer == KeyDefine::TITLE1 ? scene.bIsTitle1Exist : scene.bIsTitle2Exist;
        const int id = layer == KeyDefine::TITLE1 ? scene.iTitle1 : scene.iTitle2;
        // A protected title stays as it is when the scene changes, so its bank must not move on
        // either; the picture in use would otherwise lose its number.
        if (!has || (mNext && mNext->getTitleIsProtect(layer)))
            continue;
        mBanks->updateBank(titleBank(layer));
        // Just a still title has a picture to send; the bank has moved on in either case.
        if (isStillTitle(layer, id))
            sendImage(clientID, mBanks->getBank(titleBank(layer)), getTitleMiddlePath(layer, id),
                      getTitleImageType(layer), false);
    }
    for (KeyDefine::LOGO_NO_t layer : {KeyDefine::LOGO1, KeyDefine::LOGO2}) {
        const bool has = layer == KeyDefine::LOGO1 ? scene.bIsLogo1Exist : scene.bIsLogo2Exist;
        int id = layer == KeyDefine::LOGO1 ? scene.iLogo1 : scene.iLogo2;
        if (!has)
            continue;
        // A protected logo is handled differently from a protected title: it is sent again in a
        // new bank, but with the protected logo's ID in place of the scene's. With logo 4
        // protected and logo 7 in the scene, the picture of 4 goes out.
        if (mNext && mNext->getLogoIsProtect(layer))
            mNext->getProtectIDLogo(layer, id);
        mBanks->updateBank(logoBank(layer));
        sendImage(clientID, mBanks->getBank(logoBank(layer)), getLogoMiddlePath(layer, id),
                  getLogoImageType(layer), true);
    }
    // Sends the medium picture to the panel; the full one reaches the board later through
    // sendSwitcherBGFG, which reads the same bank.
    if (mLogic && mLogic->getInputIsStill(scene.iInput)) {
        mBanks->updateBank(FrameMemoryManager::BANK_BKGD);
        std::wstring middle, full;
        getStillPaths(scene.iInput, middle, full);
        sendImage(clientID, mBanks->getBank(FrameMemoryManager::BANK_BKGD), middle,
                  SceneCommonDefine::IMAGE_TYPE_BKGD, false);
    }
}

// Prepares the preview side layer by layer, with the keyers last, so that sources and pictures are
// set before a key is switched on.
void NextVideoController::selectSceneForSwitcher(const SceneCommonDefine::tagSceneItem& item) {
    sendSwitcherLOGO(KeyDefine::LOGO1, item);
    sendSwitcherLOGO(KeyDefine::LOGO2, item);
    sendSwitcherTitle(KeyDefine::TITLE1, item);
    sendSwitcherTitle(KeyDefine::TITLE2, item);
    sendSwitcherBGFG(item);
    sendSwitcherKeyerOn(item, false, false);
}

void NextVideoController::selectScene(SceneCommonDefine::tagSceneID scene) {
    if (!mLogic || !mNext)
        return;
    // Scene numbers run from 1 to 99; 0 and 100 are logged and refused before NEXT is changed.
    if (scene.sceneID < 1 || scene.sceneID > 99) {
        LOG_EVENT(3, "NextVideoController", 402, "selectScene refused: scene %d is outside 1 to 99",
                  scene.sceneID);
        return;
    }
    mNext->selectScene(scene.sceneID);
    // Stored like every other NEXT selection: after a restart NEXT is the scene last chosen.
    mNext->save(true);
    // The panel first gets the new scene with its four title and logo keys off. The pictures for
    // those layers are sent next, and the full description closes the sequence, so the keys do not
    // appear with the pictures of the former scene.
    sendNextSceneAllKeyOFFCallBack(scene.clientID);
    selectSceneImages(scene.clientID, scene.sceneID);
    // Built once here and used for both the board and the final description.
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    selectSceneForSwitcher(item);
    // The board must be fully prepared before this point, since the transition puts the preview on
    // air as it stands.
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->selectScene(scene.sceneID);
        copyNextToPGM();
    }
    sendNextSceneCallBack(scene.clientID, item);
    judgeToSetSSMsgToCamera();
}

// ---------------------------------------------------------------------------------------------
// AUX and effect removal

void NextVideoController::selectAUX(SceneCommonDefine::tagAuxItem aux) {
    // Outside direct mode an AUX choice is stored in NEXT and waits for a take; no scene
    // description is sent for it.
    if (!mNext)
        return;
    mNext->selectAux(aux.iAuxID);
    mNext->save(true);
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->selectAux(aux.iAuxID);
        copyNextToPGM();
    }
}

// The argument is unnamed because the scene holds one AUX choice to delete, whichever ID is
// passed.
void NextVideoController::deleteAux(SceneCommonDefine::tagAuxID) {
    if (!mNext)
        return;
    mNext->deleteAux();
    mNext->save(true);
    if (!mDirectMode)
        return;
    // No transition is run here, unlike the other direct edits: PGM loses its AUX and the AUX
    // output is switched straight to black.
    if (mPGM)
        mPGM->deleteAux();
    if (ISwitchDeviceController* sw = switcher()) {
        sw->setAuxAssign(2);
        sw->selectAux(XPID_BLACK);
    }
}

void NextVideoController::deleteEffect(SceneCommonDefine::tagEffectID effect) {
    if (!mLogic || !mNext)
        return;
    mNext->deleteEffect();
    mNext->save(true);
    // In direct mode the transition carries the removal on air; otherwise the keyers are switched
    // off on the preview side alone.
    if (mDirectMode) {
        directTake();
        if (mPGM)
            mPGM->deleteEffect();
        copyNextToPGM();
    } else {
        // Built after the deletion, so that the keyers to switch off are worked out from the scene
        // without its effect.
        SceneCommonDefine::tagSceneItem item;
        buildNextItem(item);
        sendSwitcherKeyerOff(item, false, false);
    }
    // Must be set before the reply: in direct mode sendDesc ends in takeForGPU, which reads this
    // value and has the panel cut instead of repeating the last mix or wipe.
    mLastTrans = TRANS_CUT;
    sendNextSceneCallBack(effect.clientID);
}

// ---------------------------------------------------------------------------------------------
// Option setters: the NEXT state, stored; in direct mode the PGM state too (not stored)

namespace {

// Shared course of the option setters: change NEXT, store it, then repeat the change on PGM in
// direct mode. The callable may run twice, so it must set a value rather than step one. Without
// NEXT nothing is done, not even on PGM. The callables capture by reference, which holds because
// they run before this returns.
template <typename Apply>
void applyOption(INextSceneManager* next, INextSceneManager* pgm, bool direct, Apply apply) {
    if (!next)
        return;
    apply(next);
    next->save(true);
    if (direct && pgm)
        apply(pgm);
}

// 0 is foreground 1 and any other number is foreground 2; there is no range check as in
// selectEffectFGInput.
KeyDefine::FG_NO_t fgOf(int n) {
    return n == 0 ? KeyDefine::FG1 : KeyDefine::FG2;
}

} // namespace

void NextVideoController::setTransType(SceneCommonDefine::tagTransItem trans) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->setTransType(trans.transID); });
}

// Stores the speed position, not a duration; getTransSeconds turns it into seconds from the rates
// in the setup when it is needed.
void NextVideoController::transSpeed(SceneCommonDefine::tagSpeedMode speed) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->setTransSpeed(speed.speed); });
}

void NextVideoController::selectCameraSs(CameraCtrl::tagCameraSsData snapshot) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->setBGSnapShot(snapshot.iSsID); });
}

void NextVideoController::setTransOn(SceneCommonDefine::tagOptionStatus status) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->setTransStatus(status.isOn); });
}

void NextVideoController::setCAMOn(SceneCommonDefine::tagOptionStatus status) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->setCameraSsOn(status.isOn); });
}

void NextVideoController::setAuxON(SceneCommonDefine::tagOptionStatus status) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->setAuxStatus(status.isOn); });
}

void NextVideoController::deleteTrans(SceneCommonDefine::tagTransID) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->deleteTrans(); });
}

void NextVideoController::deleteCAM(SceneCommonDefine::tagCamID) {
    applyOption(mNext, mPGM, mDirectMode, [&](INextSceneManager* s) { s->deleteCameraSs(); });
}

void NextVideoController::deleteCAMFG(SceneCommonDefine::tagCamID camera) {
    applyOption(mNext, mPGM, mDirectMode,
                [&](INextSceneManager* s) { s->deleteCameraSsFG(fgOf(camera.fgNo)); });
}

// The foreground number is passed on as received, not mapped through fgOf as deleteCAMFG does.
void NextVideoController::saveFGSnapShot(SceneCommonDefine::tagFGSnapShot snapshot) {
    applyOption(mNext, mPGM, mDirectMode,
                [&](INextSceneManager* s) { s->setFGSnapShot(snapshot.fgNo, snapshot.snapshotID); });
}

void NextVideoController::saveBGSnapShot(SceneCommonDefine::tagBGSnapShot snapshot) {
    applyOption(mNext, mPGM, mDirectMode,
                [&](INextSceneManager* s) { s->setBGSnapShot(snapshot.snapshotID); });
}

void NextVideoController::setIsFGSnapShotExist(SceneCommonDefine::tagIsFGSnapShotExist exist) {
    applyOption(mNext, mPGM, mDirectMode,
                [&](INextSceneManager* s) { s->setIsFGSnapShotExist(exist.fgNo, exist.isExist); });
}

void NextVideoController::setIsBGSnapShotExist(SceneCommonDefine::tagIsBGSnapShotExist exist) {
    applyOption(mNext, mPGM, mDirectMode,
                [&](INextSceneManager* s) { s->setIsBGSnapShotExist(exist.isExist); });
}

// ---------------------------------------------------------------------------------------------
// AUX clean mask

void NextVideoController::setAuxClean(int clientID) {
    INextVideoControllerCallBack* cb = callbackOf(clientID);
    if (!cb || !mSetup)
        return;
    // Bits mark the layers that are off. With title 1 and logo 2 off, the mask is
    // CLEAN_WIRE_TITLE1_OFF combined with CLEAN_WIRE_LOGO2_OFF; with the four layers on it is 0.
    unsigned int mask = 0;
    if (!mSetup->getIsTitle2On())
        mask |= SceneCommonDefine::CLEAN_WIRE_TITLE2_OFF;
    if (!mSetup->getIsTitle1On())
        mask |= SceneCommonDefine::CLEAN_WIRE_TITLE1_OFF;
    if (!mSetup->getIsLogo2On())
        mask |= SceneCommonDefine::CLEAN_WIRE_LOGO2_OFF;
    if (!mSetup->getIsLogo1On())
        mask |= SceneCommonDefine::CLEAN_WIRE_LOGO1_OFF;
    // Sent even when the mask is 0, so the panel can enable again what an earlier mask had
    // disabled.
    cb->disableComponentsInCleanCallBack(mask);
}
