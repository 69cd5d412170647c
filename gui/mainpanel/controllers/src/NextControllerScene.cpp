// Loading a scene into NEXT and the operator's choices of titles, logos, AUX source and transition:
// each updates NEXT and the item pointers, tells the owning list, mirrors into the status cache and
// sends the request to the next-video service.
#include <mainpanelcontrollers/NextController.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/ITransController.h>

namespace {
// Matching is exact and case-sensitive. Text that matches none of the three names returns the
// ground passed in, so with current 2, "FG1" gives 1 but "fg1" gives 2.
int groundOfText(const std::wstring& text, int current) {
    if (text == L"BG")
        return 0;
    if (text == L"FG1")
        return 1;
    if (text == L"FG2")
        return 2;
    return current;
}
} // namespace

// mEffectGround is both the fallback and the result, so unrecognised text leaves the ground as it
// was. The value is still pushed to the effect controller and the status cache, which are checked
// separately because either may be null.
void NextController::setGroundFromText(const std::wstring& text) {
    mEffectGround = groundOfText(text, mEffectGround);
    const auto ground = static_cast<SystemSetupDef::emEffectSelect>(mEffectGround);
    if (mEffectController)
        mEffectController->setEffectSelect(ground);
    if (mCurrentStatus)
        mCurrentStatus->setEffectSelectGroud(ground);
}

// Loads a scene into NEXT in two stages: the helpers copy it into mNextSceneItem and mItems, then
// the service is asked to select it by ID. The scene is taken by non-const pointer because the
// title and logo helpers may switch off display flags in the caller's own copy. A null scene or
// scene ID -1 leaves NEXT untouched.
void NextController::setCurrentSceneItem(SceneCommonDefine::tagSceneItem* scene) {
    if (!scene || !mEffectController || !mNextVideoController || scene->iSceneID == -1)
        return;
    // Sent after the guard, so a rejected scene raises no take-start signal, and before the
    // helpers below begin changing NEXT.
    sendTakeStartSignals();
    setGroundFromText(scene->wstrEffectCurrentSelect);
    updateTransSpeed(*scene);
    auxFromScene(*scene);
    // Passing false makes the helper respect the protect flags: a protected title or logo layer
    // keeps what NEXT already holds instead of taking the scene's.
    titleFromScene(0, *scene, false);
    titleFromScene(1, *scene, false);
    cameraFromScene(*scene);
    logoFromScene(0, *scene, false);
    logoFromScene(1, *scene, false);
    transFromScene(*scene);
    effectFromScene(*scene);
    // Has to run before inputFromScene. Both write bIsAnimate, and the value from a found input
    // must win over the one stored with the scene. It also sets mNextSceneItem.iSceneID, which the
    // select request below reads.
    otherDataFromScene(*scene);
    inputFromScene(*scene);

    SceneCommonDefine::tagSceneID id;
    id.clientID = mClientID;
    id.sceneID = mNextSceneItem.iSceneID;
    mNextVideoController->selectScene(id);

    if (mInputController) {
        // With an effect in the scene the background input decides, otherwise the plain input
        // does. The choice is read from NEXT, so it has to follow the helpers that fill NEXT.
        const int bg = mNextSceneItem.bIsEffectExist ? mNextSceneItem.iBGInput : mNextSceneItem.iInput;
        if (auto item = mInputController->getInputDataItem(bg))
            if (item->iConnector != 0 && item->iConnector != 3) {
                // Reached for inputs whose connector is neither 0 nor 3. The flag is cleared first
                // so that the preview update runs with embedded audio already off. With connector
                // 0 or 3, or no matching input, the flag keeps its value.
                mEmbeddedAudioOn = false;
                updatePrieviewMode();
            }
    }
    emit signalsSendOptionUpdate();
    emit signalSendSelectedPortNumUpdate(getPortNumByInputID(selectedNextInput()),
                                         mNextSceneItem.bIsEffectExist);
}

// Copies a scene into NEXT without the take-start signals or the select request that
// setCurrentSceneItem sends. Title and logo protection is ignored because the helpers get save =
// true, but mAuxLock still holds back the AUX part, since auxFromScene has no such switch.
void NextController::setSaveSceneItem(SceneCommonDefine::tagSceneItem* scene) {
    if (!scene || !mEffectController || !mNextVideoController || scene->iSceneID == -1)
        return;
    setGroundFromText(scene->wstrEffectCurrentSelect);
    updateTransSpeed(*scene);
    auxFromScene(*scene);
    titleFromScene(0, *scene, true);
    titleFromScene(1, *scene, true);
    cameraFromScene(*scene);
    logoFromScene(0, *scene, true);
    logoFromScene(1, *scene, true);
    transFromScene(*scene);
    effectFromScene(*scene);
    // Unlike inputFromScene, an input that is not in the list leaves NEXT's present iInput in
    // place rather than resetting it to -1.
    if (mInputController && mCurrentStatus)
        if (auto item = mInputController->getInputDataItem(scene->iInput)) {
            mNextSceneItem.iInput = item->iInputID;
            mNextSceneItem.bIsAnimate = item->bIsNonTitle;
        }
    otherDataFromScene(*scene);
    emit signalsSendOptionUpdate();
}

// Resets NEXT's own fields and item pointer for one layer and tells nobody. Callers must update
// the title list and the status cache themselves. Layer 0 is the first title; other values fall to
// the second.
void NextController::clearTitleLayer(int layer) {
    if (layer == 0) {
        mNextSceneItem.iTitle1 = -1;
        mNextSceneItem.bIsTitle1Display = false;
        mNextSceneItem.bIsTitle1Exist = false;
        mItems.title1.reset();
    } else {
        mNextSceneItem.iTitle2 = -1;
        mNextSceneItem.bIsTitle2Display = false;
        mNextSceneItem.bIsTitle2Exist = false;
        mItems.title2.reset();
    }
}

// Logo counterpart of clearTitleLayer: it changes NEXT alone, so callers still have to reset the
// logo list and the status cache.
void NextController::clearLogoLayer(int layer) {
    if (layer == 0) {
        mNextSceneItem.iLogo1 = -1;
        mNextSceneItem.bIsLogo1Display = false;
        mNextSceneItem.bIsLogo1Exist = false;
        mItems.logo1.reset();
    } else {
        mNextSceneItem.iLogo2 = -1;
        mNextSceneItem.bIsLogo2Display = false;
        mNextSceneItem.bIsLogo2Exist = false;
        mItems.logo2.reset();
    }
}

// Copies one title layer from the scene into NEXT, the title list and the status cache, so that
// the three agree on ID and display state. No request goes to the service from here. The scene is
// non-const because its display flag may be written back.
void NextController::titleFromScene(int layer, SceneCommonDefine::tagSceneItem& scene, bool save) {
    if (!mTitleController || !mCurrentStatus)
        return;
    // A protected layer is left as it is during a scene load; with save set, the protect flag is
    // not considered.
    if (!save && (layer == 0 ? mProtectTitle1 : mProtectTitle2))
        return;
    const bool exists = layer == 0 ? scene.bIsTitle1Exist : scene.bIsTitle2Exist;
    const int id = layer == 0 ? scene.iTitle1 : scene.iTitle2;
    bool& sceneDisplay = layer == 0 ? scene.bIsTitle1Display : scene.bIsTitle2Display;
    const bool known = layer == 0 ? mTitleController->isTitle1ItemIsExitByTitleId(id)
                                  : mTitleController->isTitle2ItemIsExitByTitleId(id);
    // IDs below -1 pass without being in the title list. If the list does not know 7 or -5, a
    // scene with title 7 clears the layer, while one with -5 carries on. A layer the scene marks
    // as not existing is cleared whatever its ID.
    if (!exists || (!known && id >= -1)) {
        clearTitleLayer(layer);
        if (layer == 0) {
            mTitleController->setCurrentTitle1ID(-1);
            // The switch is left on for an empty layer, although NEXT's display flag is false.
            // setTitle does not touch the switch, so the next title chosen for this layer finds it
            // on.
            mTitleController->setTitle1OnOffStatus(true);
            mCurrentStatus->setTitle1ID(-1);
            mCurrentStatus->setTitle1OnStatus(true);
        } else {
            mTitleController->setCurrentTitle2ID(-1);
            mTitleController->setTitle2OnOffStatus(true);
            mCurrentStatus->setTitle2ID(-1);
            mCurrentStatus->setTitle2OnStatus(true);
        }
        return;
    }
    auto item = layer == 0 ? mTitleController->getTitle1(id) : mTitleController->getTitle2(id);
    bool display = sceneDisplay;
    // Display is forced off for IDs below -1 and for a title that is not an input and has no alpha
    // thumbnail path. Since sceneDisplay refers into the scene, the caller's copy is switched off
    // too. When the lookup gives no item for an ID of -1 or above, the scene's own flag stands.
    if (id < -1 || (item && !item->bIsInput && item->wstrThumbnailAlphaPath.empty())) {
        display = false;
        sceneDisplay = false;
    }
    if (layer == 0) {
        mItems.title1 = item;
        mNextSceneItem.iTitle1 = id;
        mNextSceneItem.bIsTitle1Display = display;
        mNextSceneItem.bIsTitle1Exist = exists;
        mTitleController->setCurrentTitle1ID(id);
        mTitleController->setTitle1OnOffStatus(display);
        mCurrentStatus->setTitle1ID(id);
        mCurrentStatus->setTitle1OnStatus(display);
    } else {
        mItems.title2 = item;
        mNextSceneItem.iTitle2 = id;
        mNextSceneItem.bIsTitle2Display = display;
        mNextSceneItem.bIsTitle2Exist = exists;
        mTitleController->setCurrentTitle2ID(id);
        mTitleController->setTitle2OnOffStatus(display);
        mCurrentStatus->setTitle2ID(id);
        mCurrentStatus->setTitle2OnStatus(display);
    }
}

// Works like titleFromScene, with save again overriding the protect flag, but the rules for
// special IDs and for hiding the layer differ.
void NextController::logoFromScene(int layer, SceneCommonDefine::tagSceneItem& scene, bool save) {
    if (!mLogoController || !mCurrentStatus)
        return;
    if (!save && (layer == 0 ? mProtectLogo1 : mProtectLogo2))
        return;
    const bool exists = layer == 0 ? scene.bIsLogo1Exist : scene.bIsLogo2Exist;
    const int id = layer == 0 ? scene.iLogo1 : scene.iLogo2;
    bool& sceneDisplay = layer == 0 ? scene.bIsLogo1Display : scene.bIsLogo2Display;
    const bool known = layer == 0 ? mLogoController->isLogo1ItemExitByLogoID(id)
                                  : mLogoController->isLogo2ItemExitByLogogID(id);
    // Here -2 is the one ID accepted without being in the logo list. An unlisted -3 clears the
    // layer, whereas titleFromScene would let an unlisted -3 through.
    if (!exists || (!known && id != -2)) {
        clearLogoLayer(layer);
        if (layer == 0) {
            mLogoController->setCurrentLogo1ID(-1);
            mLogoController->setLogo1OnOffStatus(true);
            mCurrentStatus->setLogo1ID(-1);
            mCurrentStatus->setLogo1OnStatus(true);
        } else {
            mLogoController->setCurrentLogo2ID(-1);
            mLogoController->setLogo2OnOffStatus(true);
            mCurrentStatus->setLogo2ID(-1);
            mCurrentStatus->setLogo2OnStatus(true);
        }
        return;
    }
    auto item = layer == 0 ? mLogoController->getLogo1DataItem(id) : mLogoController->getLogo2DataItem(id);
    bool display = sceneDisplay;
    // A logo without a thumbnail path is hidden, as is ID -2, and the scene's flag is changed
    // along with NEXT's. There is no exception for inputs as there is with titles.
    if (id == -2 || (item && item->wstrThumbnailPath.empty())) {
        display = false;
        sceneDisplay = false;
    }
    if (layer == 0) {
        mItems.logo1 = item;
        mNextSceneItem.iLogo1 = id;
        mNextSceneItem.bIsLogo1Display = display;
        mNextSceneItem.bIsLogo1Exist = exists;
        mLogoController->setCurrentLogo1ID(id);
        mLogoController->setLogo1OnOffStatus(display);
        mCurrentStatus->setLogo1ID(id);
        mCurrentStatus->setLogo1OnStatus(display);
    } else {
        mItems.logo2 = item;
        mNextSceneItem.iLogo2 = id;
        mNextSceneItem.bIsLogo2Display = display;
        mNextSceneItem.bIsLogo2Exist = exists;
        mLogoController->setCurrentLogo2ID(id);
        mLogoController->setLogo2OnOffStatus(display);
        mCurrentStatus->setLogo2ID(id);
        mCurrentStatus->setLogo2OnStatus(display);
    }
}

// Resets NEXT's AUX fields and pointer without telling the AUX list, the status cache or the
// service; callers do that. bIsAuxDisplay is not changed.
void NextController::recoveryCurrentSceneAux() {
    mNextSceneItem.iAux = -1;
    mNextSceneItem.bIsAuxExist = false;
    mItems.aux.reset();
}

// Callers set mItems.aux before calling, so that in direct mode the preview and programme refresh
// runs with both the new pointer and the new ID in place.
void NextController::setCurrentSceneFromAux(int id) {
    mNextSceneItem.iAux = id;
    mNextSceneItem.bIsAuxExist = true;
    if (mDirectMode) {
        updatePrieviewMode();
        tellProgrammeInput();
    }
}

// While mAuxLock is set, the scene's AUX is ignored and NEXT keeps its current one. The service is
// not asked to select an AUX here, in contrast to setAux.
void NextController::auxFromScene(const SceneCommonDefine::tagSceneItem& scene) {
    if (!mAuxController || !mCurrentStatus || mAuxLock)
        return;
    // An AUX ID below -1 counts as valid without being in the list. An existing AUX with ID -1 is
    // accepted if the list knows it; otherwise the AUX is cleared.
    if (scene.bIsAuxExist && (mAuxController->isAuxItemExitByAuxId(scene.iAux) || scene.iAux < -1)) {
        mItems.aux = mAuxController->getAuxDataItem(scene.iAux);
        setCurrentSceneFromAux(scene.iAux);
        mAuxController->setCurrentAuxID(scene.iAux);
        mCurrentStatus->setAuxID(scene.iAux);
        return;
    }
    recoveryCurrentSceneAux();
    mAuxController->setCurrentAuxID(-1);
    mCurrentStatus->setAuxID(-1);
}

void NextController::transFromScene(const SceneCommonDefine::tagSceneItem& scene) {
    if (!mTransController || !mCurrentStatus)
        return;
    // A scene without a transition falls back to transition 2, and NEXT is marked as having one
    // either way. A scene with bIsTransExist false and iTrans 5 therefore gives 2, not 5.
    const int id = scene.bIsTransExist ? scene.iTrans : 2;
    mNextSceneItem.bIsTransExist = true;
    mNextSceneItem.iTrans = id;
    mItems.trans = mTransController->getTrans(id);
    mTransController->setCurrentTransID(id);
    // The sub panel is told when the scene brings its own transition. With the fallback it keeps
    // what it was showing.
    if (scene.bIsTransExist && mSubPanelController)
        mSubPanelController->setTransType(id);
    mCurrentStatus->setTransID(id);
}

void NextController::otherDataFromScene(const SceneCommonDefine::tagSceneItem& scene) {
    mNextSceneItem.iClientID = scene.iClientID;
    mNextSceneItem.iSceneID = scene.iSceneID;
    mNextSceneItem.wstrName = scene.wstrName;
    mNextSceneItem.wstrThumbnail = scene.wstrThumbnail;
    mNextSceneItem.bIsAnimate = scene.bIsAnimate;
}

// Stores the ID of the input found in the list. If the input is missing, NEXT gets -1 and
// bIsAnimate false, replacing the value otherDataFromScene copied from the scene.
void NextController::inputFromScene(const SceneCommonDefine::tagSceneItem& scene) {
    if (!mInputController || !mCurrentStatus)
        return;
    if (auto item = mInputController->getInputDataItem(scene.iInput)) {
        mNextSceneItem.iInput = item->iInputID;
        // Comes after iInput is set, so the programme side is told with the new input already in
        // NEXT.
        if (mDirectMode)
            tellProgrammeInput();
        mNextSceneItem.bIsAnimate = item->bIsNonTitle;
        return;
    }
    mNextSceneItem.iInput = -1;
    mNextSceneItem.bIsAnimate = false;
}

// Handles the operator's choice of a title. ID -1 means removal and is passed to deleteTitle;
// other negative IDs are treated as a selection. The protect flag is not consulted, as it guards
// against scene loads.
void NextController::setTitle(int layer, int id) {
    if (!mNextVideoController || !mCurrentStatus)
        return;
    if (id == -1) {
        deleteTitle(layer);
        return;
    }
    sendTakeStartSignals();
    if (mTitleController) {
        if (layer == 0) {
            mItems.title1 = mTitleController->getTitle1(id);
            mNextSceneItem.iTitle1 = id;
            mNextSceneItem.bIsTitle1Display = true;
            mNextSceneItem.bIsTitle1Exist = true;
            mTitleController->setCurrentTitle1ID(id);
        } else {
            mItems.title2 = mTitleController->getTitle2(id);
            mNextSceneItem.iTitle2 = id;
            mNextSceneItem.bIsTitle2Display = true;
            mNextSceneItem.bIsTitle2Exist = true;
            mTitleController->setCurrentTitle2ID(id);
        }
    }
    SceneCommonDefine::tagTitleItem record;
    record.iClientID = mClientID;
    record.eTitleNo = static_cast<KeyDefine::TITLE_NO_t>(layer);
    record.iTitleID = id;
    // Carries the display flag of the programme copy, not NEXT's, which the code above has
    // normally just set to true.
    record.bSpare2 = layer == 0 ? mSavedSceneItem.bIsTitle1Display : mSavedSceneItem.bIsTitle2Display;
    mNextVideoController->selectTitle(record);
    if (layer == 0)
        mCurrentStatus->setTitle1ID(mNextSceneItem.iTitle1);
    else
        mCurrentStatus->setTitle2ID(mNextSceneItem.iTitle2);
}

// Switches the title already in NEXT on or off without changing which title it is. With ID -1
// there is nothing to switch, so neither signals nor a request go out; IDs below -1 can be
// switched.
void NextController::setOnTitle(int layer, bool on) {
    if (!mNextVideoController || !mCurrentStatus || !mTitleController)
        return;
    const int id = layer == 0 ? mNextSceneItem.iTitle1 : mNextSceneItem.iTitle2;
    if (id == -1)
        return;
    sendTakeStartSignals();
    if (layer == 0)
        mCurrentStatus->setTitle1OnStatus(on);
    else
        mCurrentStatus->setTitle2OnStatus(on);
    SceneCommonDefine::tagOptionStatus status;
    status.clientID = mClientID;
    status.index = layer;
    status.value = id;
    status.isOn = on;
    mNextVideoController->setTitleOn(status);
    if (layer == 0) {
        mNextSceneItem.bIsTitle1Display = on;
        mTitleController->setTitle1OnOffStatus(on);
    } else {
        mNextSceneItem.bIsTitle2Display = on;
        mTitleController->setTitle2OnOffStatus(on);
    }
}

void NextController::deleteTitle(int layer) {
    if (!mNextVideoController || !mCurrentStatus || !mTitleController)
        return;
    // Take-start signals are sent if the title is actually visible in NEXT. Removing one that
    // exists but is switched off goes ahead without them.
    const bool shown = layer == 0 ? (mNextSceneItem.bIsTitle1Exist && mNextSceneItem.bIsTitle1Display)
                                  : (mNextSceneItem.bIsTitle2Exist && mNextSceneItem.bIsTitle2Display);
    if (shown)
        sendTakeStartSignals();
    if (layer == 0)
        mCurrentStatus->setTitle1DeleteStatus();
    else
        mCurrentStatus->setTitle2DeleteStatus();
    SceneCommonDefine::tagTitleID title;
    title.clientID = mClientID;
    title.layer = static_cast<KeyDefine::TITLE_NO_t>(layer);
    // The ID must be read before clearTitleLayer runs, because that sets it to -1 and the service
    // would then be asked to delete title -1.
    title.titleID = layer == 0 ? mNextSceneItem.iTitle1 : mNextSceneItem.iTitle2;
    mNextVideoController->deleteTitle(title);
    clearTitleLayer(layer);
    if (layer == 0) {
        mTitleController->setCurrentTitle1ID(-1);
        mTitleController->setTitle1OnOffStatus(true);
    } else {
        mTitleController->setCurrentTitle2ID(-1);
        mTitleController->setTitle2OnOffStatus(true);
    }
}

// Stores the flag that titleFromScene checks on a scene load, then mirrors it. The local flag
// takes effect even if the status cache or the service is null.
void NextController::setProtectTitle(int layer, bool on) {
    (layer == 0 ? mProtectTitle1 : mProtectTitle2) = on;
    if (mCurrentStatus) {
        if (layer == 0)
            mCurrentStatus->setProtectTitle1(on);
        else
            mCurrentStatus->setProtectTitle2(on);
    }
    if (mNextVideoController) {
        SceneCommonDefine::tagOptionIsProtect protect;
        protect.clientID = mClientID;
        protect.index = layer;
        protect.isProtect = on;
        mNextVideoController->setTitleIsProtect(protect);
    }
}

// Handles the operator's choice of a logo, following the same steps as setTitle. The layer number
// is cast directly to the service's logo number.
void NextController::setLogo(int layer, int id) {
    if (!mNextVideoController || !mCurrentStatus)
        return;
    // Negative IDs other than -2 mean removal: -1 and -3 go to deleteLogo, while -2 is sent on as
    // a selection. setTitle differs in removing on -1 alone.
    if (id != -2 && id < 0) {
        deleteLogo(layer);
        return;
    }
    sendTakeStartSignals();
    if (mLogoController) {
        if (layer == 0) {
            mItems.logo1 = mLogoController->getLogo1DataItem(id);
            mNextSceneItem.iLogo1 = id;
            mNextSceneItem.bIsLogo1Display = true;
            mNextSceneItem.bIsLogo1Exist = true;
            mLogoController->setCurrentLogo1ID(id);
        } else {
            mItems.logo2 = mLogoController->getLogo2DataItem(id);
            mNextSceneItem.iLogo2 = id;
            mNextSceneItem.bIsLogo2Display = true;
            mNextSceneItem.bIsLogo2Exist = true;
            mLogoController->setCurrentLogo2ID(id);
        }
    }
    SceneCommonDefine::tagLOGOItem record;
    record.iClientID = mClientID;
    record.eLogoNo = static_cast<KeyDefine::LOGO_NO_t>(layer);
    record.iLogoID = id;
    mNextVideoController->selectLOGO(record);
    if (layer == 0)
        mCurrentStatus->setLogo1ID(mNextSceneItem.iLogo1);
    else
        mCurrentStatus->setLogo2ID(mNextSceneItem.iLogo2);
}

void NextController::setOnLogo(int layer, bool on) {
    if (!mNextVideoController || !mCurrentStatus || !mLogoController)
        return;
    const int id = layer == 0 ? mNextSceneItem.iLogo1 : mNextSceneItem.iLogo2;
    // Skips the negative IDs that setLogo treats as removal. Logo -2 can still be switched on and
    // off.
    if (id < 0 && id != -2)
        return;
    sendTakeStartSignals();
    if (layer == 0)
        mCurrentStatus->setLogo1OnStatus(on);
    else
        mCurrentStatus->setLogo2OnStatus(on);
    SceneCommonDefine::tagOptionStatus status;
    status.clientID = mClientID;
    status.index = layer;
    status.value = id;
    status.isOn = on;
    mNextVideoController->setLOGOOn(status);
    if (layer == 0) {
        mNextSceneItem.bIsLogo1Display = on;
        mLogoController->setLogo1OnOffStatus(on);
    } else {
        mNextSceneItem.bIsLogo2Display = on;
        mLogoController->setLogo2OnOffStatus(on);
    }
}

// Removes the layer's logo from NEXT, the logo list, the status cache and the service. It is also
// reached from setLogo with a removal ID.
void NextController::deleteLogo(int layer) {
    if (!mNextVideoController || !mCurrentStatus || !mLogoController)
        return;
    const bool shown = layer == 0 ? (mNextSceneItem.bIsLogo1Exist && mNextSceneItem.bIsLogo1Display)
                                  : (mNextSceneItem.bIsLogo2Exist && mNextSceneItem.bIsLogo2Display);
    if (shown)
        sendTakeStartSignals();
    if (layer == 0)
        mCurrentStatus->setLogo1DeleteStatus();
    else
        mCurrentStatus->setLogo2DeleteStatus();
    SceneCommonDefine::tagLOGOID logo;
    logo.clientID = mClientID;
    logo.layer = static_cast<KeyDefine::LOGO_NO_t>(layer);
    // Taken from NEXT before clearLogoLayer overwrites it with -1, so the request names the logo
    // being removed.
    logo.logoID = layer == 0 ? mNextSceneItem.iLogo1 : mNextSceneItem.iLogo2;
    mNextVideoController->deleteLOGO(logo);
    clearLogoLayer(layer);
    if (layer == 0) {
        mLogoController->setCurrentLogo1ID(-1);
        // As with titles, the emptied layer keeps its switch on, because setLogo does not set the
        // switch for the next logo.
        mLogoController->setLogo1OnOffStatus(true);
    } else {
        mLogoController->setCurrentLogo2ID(-1);
        mLogoController->setLogo2OnOffStatus(true);
    }
}

// The flag makes logoFromScene skip this layer when a scene is loaded. setLogo, setOnLogo and
// deleteLogo do not check it.
void NextController::setProtectLogo(int layer, bool on) {
    (layer == 0 ? mProtectLogo1 : mProtectLogo2) = on;
    if (mCurrentStatus) {
        if (layer == 0)
            mCurrentStatus->setProtectLogo1(on);
        else
            mCurrentStatus->setProtectLogo2(on);
    }
    if (mNextVideoController) {
        SceneCommonDefine::tagOptionIsProtect protect;
        protect.clientID = mClientID;
        protect.index = layer;
        protect.isProtect = on;
        mNextVideoController->setLogoIsProtect(protect);
    }
}

// Handles the operator's choice of AUX source. mAuxLock is not checked, so the lock stops scene
// loads from changing the AUX but not a direct choice.
void NextController::setAux(int id) {
    if (!mNextVideoController || !mCurrentStatus)
        return;
    if (id == -1) {
        deleteAux();
    } else {
        sendTakeStartSignals();
        if (mAuxController) {
            mItems.aux = mAuxController->getAuxDataItem(id);
            setCurrentSceneFromAux(id);
            mAuxController->setCurrentAuxID(id);
        }
        SceneCommonDefine::tagAuxItem record;
        record.iClientID = mClientID;
        // Read back from NEXT, where setCurrentSceneFromAux has just stored the new ID, so this
        // step has to follow it.
        record.iAuxID = mNextSceneItem.iAux;
        mNextVideoController->selectAUX(record);
        mCurrentStatus->setAuxID(mNextSceneItem.iAux);
    }
    // Placed after both branches so that a removal reaches the programme copy too: after
    // setAux(-1) has cleared NEXT, the copy holds iAux -1 and bIsAuxExist false.
    if (mDirectMode) {
        // The programme copy follows the AUX output while the programme is edited directly.
        mSavedItems.aux = mItems.aux;
        mSavedSceneItem.iAux = mNextSceneItem.iAux;
        mSavedSceneItem.bIsAuxDisplay = mNextSceneItem.bIsAuxDisplay;
        mSavedSceneItem.bIsAuxExist = mNextSceneItem.bIsAuxExist;
    }
}

// Updates NEXT, the AUX list and the status cache as setAux does, but sends no request to the
// service and no take-start signals, and leaves the programme copy alone. In direct mode a new ID
// still refreshes preview and programme through setCurrentSceneFromAux.
void NextController::setAuxForSelectScene(int id) {
    if (!mNextVideoController || !mCurrentStatus)
        return;
    if (id != -1) {
        if (mAuxController) {
            mItems.aux = mAuxController->getAuxDataItem(id);
            setCurrentSceneFromAux(id);
            mAuxController->setCurrentAuxID(id);
        }
        mCurrentStatus->setAuxID(id);
        return;
    }
    if (!mAuxController)
        return;
    mCurrentStatus->setAuxDeleteStatus();
    recoveryCurrentSceneAux();
    mAuxController->setCurrentAuxID(-1);
}

// Removes the AUX without take-start signals, unlike the removal of a visible title or logo.
void NextController::deleteAux() {
    if (!mNextVideoController || !mCurrentStatus || !mAuxController)
        return;
    mCurrentStatus->setAuxDeleteStatus();
    SceneCommonDefine::tagAuxID aux;
    aux.clientID = mClientID;
    // Read before recoveryCurrentSceneAux resets iAux to -1, so the service learns which AUX to
    // remove.
    aux.auxID = mNextSceneItem.iAux;
    mNextVideoController->deleteAux(aux);
    recoveryCurrentSceneAux();
    mAuxController->setCurrentAuxID(-1);
}

void NextController::setTrans(int id) {
    if (!mNextVideoController || !mCurrentStatus)
        return;
    // Negative IDs become transition 2, the same default transFromScene uses, so a transition is
    // replaced rather than removed.
    if (id < 0)
        id = 2;
    if (mTransController) {
        mItems.trans = mTransController->getTrans(id);
        // NEXT changes if the list returns an item, and takes the item's own transID. Otherwise it
        // keeps its previous transition, and that ID is what the request below carries.
        if (mItems.trans) {
            mNextSceneItem.bIsTransExist = true;
            mNextSceneItem.iTrans = mItems.trans->transID;
        }
        mTransController->setCurrentTransID(id);
    }
    SceneCommonDefine::tagTransItem record;
    record.clientID = mClientID;
    record.transID = mNextSceneItem.iTrans;
    mNextVideoController->setTransType(record);
    mCurrentStatus->setTransID(mNextSceneItem.iTrans);
    // The sub panel is updated here even when the default was chosen, unlike in transFromScene.
    if (mSubPanelController)
        mSubPanelController->setTransType(mNextSceneItem.iTrans);
}
