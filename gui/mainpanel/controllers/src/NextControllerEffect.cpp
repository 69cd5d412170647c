// The background and picture-in-picture part of NEXT: the input without an effect, the effect with
// its background and foreground inputs, the ground being edited, and the camera snapshots.
#include <mainpanelcontrollers/NextController.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>

// Sends one input choice to the service. The value of which picks the call: 0 for the plain input,
// 1 for the effect background, anything else for a foreground. fg goes into the index, 0 for the
// first foreground and 1 for the second. An ID of -1 is passed on as it is and means no input.
void NextController::sendInput(int fg, int id, int which) {
    if (!mNextVideoController)
        return;
    SceneCommonDefine::tagInputID input;
    input.clientID = mClientID;
    input.index = fg;
    input.inputID = id;
    if (which == 0)
        mNextVideoController->selectInput(input);
    else if (which == 1)
        mNextVideoController->selectEffectBGInput(input);
    else
        mNextVideoController->selectEffectFGInput(input);
}

// Does nothing when the input is unchanged, so the programme is not told twice. In direct mode the
// programme is told only if there is no effect or the background is being edited.
void NextController::updateNextItemInput(int id) {
    if (mNextSceneItem.iInput == id)
        return;
    mNextSceneItem.iInput = id;
    if (mDirectMode && (!mNextSceneItem.bIsEffectExist || mEffectGround == 0))
        tellProgrammeInput();
}

// Unlike updateNextItemInput, this tells the programme in direct mode even when the ID is the same
// as before.
void NextController::setCurrentSceneFromInput(const SceneCommonDefine::tagInputItem& item) {
    mNextSceneItem.iInput = item.iInputID;
    if (mDirectMode)
        tellProgrammeInput();
    mNextSceneItem.bIsAnimate = item.bIsNonTitle;
}

// Remembers the background for later effects. An ID that the input controller's file check refuses
// is replaced by -1, and the status manager gets that same replaced value. Without an input
// controller the ID is kept unchecked.
void NextController::saveCurrentEffectBG(int id) {
    if (mInputController && !mInputController->isStillFileIsExitByInputID(id))
        id = -1;
    mEffectBGInputID = id;
    if (mCurrentStatus)
        mCurrentStatus->setNextBGInput(id);
}

// Same rule as for the background, applied to the first foreground.
void NextController::saveCurrentEffectPIP1(int id) {
    if (mInputController && !mInputController->isStillFileIsExitByInputID(id))
        id = -1;
    mEffectPIP1InputID = id;
    if (mCurrentStatus)
        mCurrentStatus->setNextPIP1Input(id);
}

// Same rule again for the second foreground.
void NextController::saveCurrentEffectPIP2(int id) {
    if (mInputController && !mInputController->isStillFileIsExitByInputID(id))
        id = -1;
    mEffectPIP2InputID = id;
    if (mCurrentStatus)
        mCurrentStatus->setNextPIP2Input(id);
}

// Saves a remembered ID again under the same value and relies on the file check in the save
// methods to turn it into -1. The input controller must therefore have dropped the input before
// this is called; while the check still passes, the ID stays. One input can be remembered for
// several grounds, so all three are tested.
void NextController::deleteInputID(int id) {
    if (mEffectBGInputID == id)
        saveCurrentEffectBG(id);
    if (mEffectPIP1InputID == id)
        saveCurrentEffectPIP1(id);
    if (mEffectPIP2InputID == id)
        saveCurrentEffectPIP2(id);
}

// Applies the user's input choice to the ground being edited and sends it to the service. A null
// item means no input and clears the plain input on both sides; an item with a negative ID is
// ignored.
void NextController::setCurrentInputItem(SceneCommonDefine::tagInputItem* item) {
    if (!item) {
        updateNextItemInput(-1);
        sendInput(0, -1, 0);
        return;
    }
    if (!mNextVideoController || item->iInputID < 0)
        return;
    sendTakeStartSignals();
    // Must run before the scene takes the new input, because updateCamSnapShotID compares the new
    // ID with the one still in the scene. With input 2 and snapshot 7 set, choosing 2 again looks
    // up 7, while choosing 5 selects snapshot -1.
    setCurrentCameraItemByInput(*item);
    const int id = item->iInputID;
    if (!mNextSceneItem.bIsEffectExist) {
        setCurrentSceneFromInput(*item);
        // The plain input is also remembered as background, so an effect switched on later starts
        // from the picture now in use.
        saveCurrentEffectBG(id);
        sendInput(0, id, 0);
    } else if (mEffectGround == 0) {
        // With an effect, the background and the plain input move together, so the same picture
        // remains when the effect is taken away.
        mNextSceneItem.iBGInput = id;
        saveCurrentEffectBG(id);
        setCurrentSceneFromInput(*item);
        sendInput(0, id, 1);
    } else if (mEffectGround == 1) {
        // A foreground choice leaves the plain input alone. In direct mode the programme is
        // updated with the unchanged background ID.
        mNextSceneItem.iFGInput1 = id;
        saveCurrentEffectPIP1(id);
        if (mDirectMode)
            updatePGM(mNextSceneItem.iBGInput);
        sendInput(0, id, 2);
    } else if (mEffectGround == 2) {
        mNextSceneItem.iFGInput2 = id;
        saveCurrentEffectPIP2(id);
        if (mDirectMode)
            updatePGM(mNextSceneItem.iBGInput);
        sendInput(1, id, 2);
    }
    if (item->iConnector != 0 && item->iConnector != 3) {
        // The flag is cleared before the preview mode is refreshed, so the refresh works with the
        // new value.
        mEmbeddedAudioOn = false;
        updatePrieviewMode();
    }
    emit signalSendCameraUpdate(false);
    emit signalSetCamListTitle(QString::fromStdWString(item->wstrName));
    emit signalSendSelectedPortNumUpdate(item->iPortNum, mNextSceneItem.bIsEffectExist);
}

// Variant for following a change of effect state: it brings the scene, remembered inputs and
// camera in line but sends no input choice to the service. The changed flag decides whether a
// programme in direct mode is told, once, after the fields are set.
void NextController::setCurrentInputItemForEffectStateChanged(SceneCommonDefine::tagInputItem* item,
                                                              bool changed) {
    if (!item) {
        updateNextItemInput(-1);
        return;
    }
    if (!mNextVideoController || item->iInputID < 0)
        return;
    setCurrentCameraItemByInput(*item);
    const int id = item->iInputID;
    if (mNextSceneItem.bIsEffectExist) {
        if (mEffectGround == 0) {
            mNextSceneItem.iInput = id;
            mNextSceneItem.iBGInput = id;
            mNextSceneItem.bIsAnimate = item->bIsNonTitle;
            saveCurrentEffectBG(id);
        } else if (mEffectGround == 1) {
            mNextSceneItem.iFGInput1 = id;
            saveCurrentEffectPIP1(id);
        } else if (mEffectGround == 2) {
            mNextSceneItem.iFGInput2 = id;
            saveCurrentEffectPIP2(id);
        }
    } else if (id != mEffectBGInputID) {
        // Skipped when the input is already the remembered background, since the scene then needs
        // no new plain input.
        setCurrentSceneFromInput(*item);
        saveCurrentEffectBG(id);
    }
    if (mDirectMode && changed)
        tellProgrammeInput();
    emit signalSendCameraUpdate(changed);
    emit signalSetCamListTitle(QString::fromStdWString(item->wstrName));
}

// Moves the camera controls to this input without changing which inputs the scene uses.
void NextController::setNextInputForCam(SceneCommonDefine::tagInputItem* item) {
    if (!item)
        return;
    setCurrentCameraItemByInput(*item);
    emit signalSendCameraUpdate(false);
    emit signalSetCamListTitle(QString::fromStdWString(item->wstrName));
}

// Switches the ground that later input, snapshot and camera calls apply to. The list is told the
// remembered input of the new ground, while the port number comes from the input that the scene
// itself holds there.
void NextController::selectGround(SystemSetupDef::emEffectSelect ground) {
    mEffectGround = ground;
    emit signalsUpdateInput(rememberedInput(mEffectGround), true, true);
    emit signalSendSelectedPortNumUpdate(getPortNumByInputID(selectedNextInput()),
                                         mNextSceneItem.bIsEffectExist);
    if (mCurrentStatus)
        mCurrentStatus->setEffectSelectGroud(ground);
}

// A negative ID removes the effect. Otherwise the scene is filled first and the service told
// afterwards, because the messages are built from the scene's fields.
void NextController::setEffect(int id) {
    if (!mNextVideoController || !mCurrentStatus)
        return;
    if (id < 0) {
        deleteEffect();
        return;
    }
    // Fetched before anything else is changed, since updateNextItemInput and the closing signals
    // depend on the ground.
    mEffectGround = mCurrentStatus->getEffectGround();
    sendTakeStartSignals();
    if (mEffectController) {
        mItems.effect = mEffectController->getEffectDataItem(id);
        // The remembered inputs are put into the new effect, so changing effects keeps the chosen
        // pictures. The size starts at 0; for type 1 selectInputforEffectOne replaces it with the
        // real code.
        setCurrentSceneFromEffect(mItems.effect, mEffectBGInputID, mEffectPIP1InputID, mEffectPIP2InputID, 0);
        mEffectController->setCurrentEffectID(id);
    }
    SceneCommonDefine::tagEffectInputInfo info;
    info.clientID = mClientID;
    info.effectID = mNextSceneItem.iEffect;
    info.bgInputID = mEffectBGInputID;
    info.fg1InputID = mEffectPIP1InputID;
    info.fg2InputID = mEffectPIP2InputID;
    mNextVideoController->selectEffect(info);
    // Has to follow the scene update, because it picks its branch by the type of the effect now in
    // the scene.
    selectInputforEffect();
    mCurrentStatus->setEffectID(mNextSceneItem.iEffect);
    const int remembered = mEffectGround == 1   ? mEffectPIP1InputID
                           : mEffectGround == 2 ? mEffectPIP2InputID
                                                : mEffectBGInputID;
    emit signalsUpdateInput(remembered, false, true);
    emit signalSendSelectedPortNumUpdate(getPortNumByInputID(selectedNextInput()),
                                         mNextSceneItem.bIsEffectExist);
}

// Fills the effect part of the NEXT scene. A null item changes nothing, and the input IDs are
// touched only when an input controller is set.
void NextController::setCurrentSceneFromEffect(const std::shared_ptr<SceneCommonDefine::tagEffectItem>& item,
                                               int bg, int fg1, int fg2, int size) {
    if (!item)
        return;
    // Set before the inputs, because updateNextItemInput reads it to decide whether the programme
    // has to be told.
    mNextSceneItem.bIsEffectExist = true;
    mNextSceneItem.iEffect = item->effect.iID;
    if (mInputController) {
        mNextSceneItem.iBGInput = bg;
        updateNextItemInput(bg);
        mNextSceneItem.iFGInput1 = fg1;
        mNextSceneItem.iFGInput2 = fg2;
    }
    // Copied by value, so later edits of the scene do not reach back into the effect item.
    mNextSceneItem.sceneItemEffect = item->effect;
    mNextSceneItem.eEffectSize = static_cast<SceneCommonDefine::EFFECT_SIZE>(size);
}

// Sends the inputs in the way the effect type needs; an effect of another type, or no effect
// controller, sends none.
void NextController::selectInputforEffect() {
    switch (effectTypeOf(mNextSceneItem.iEffect)) {
    case 1:
        selectInputforEffectOne(mEffectBGInputID);
        break;
    case 2:
        selectInputforEffectTwo(mEffectBGInputID);
        break;
    default:
        break;
    }
}

// For one foreground. In direct mode the scene fields are updated but the input messages are left
// out.
void NextController::selectInputforEffectOne(int bg) {
    mNextSceneItem.iBGInput = bg;
    updateNextItemInput(bg);
    if (!mDirectMode)
        sendInput(0, bg, 1);
    if (!mEffectController)
        return;
    const nextlinks::EffectFGData data = mEffectController->gettagEffectData();
    mNextSceneItem.iFGInput1 = mEffectPIP1InputID;
    // Position and size come from the effect controller and replace those of the effect item. The
    // size is stored as a code, so 0.8 becomes 2.
    mNextSceneItem.sceneItemEffect.fg1.tform.posParam.fPosX = data.fPosX;
    mNextSceneItem.sceneItemEffect.fg1.tform.posParam.fPosY = data.fPosY;
    mNextSceneItem.eEffectSize =
        static_cast<SceneCommonDefine::EFFECT_SIZE>(nextctl::effectSizeCode(data.fSize));
    if (!mDirectMode)
        sendInput(0, mEffectPIP1InputID, 2);
}

// For two foregrounds, told apart by index 0 and 1 in the messages. Position and size stay as the
// effect item gave them.
void NextController::selectInputforEffectTwo(int bg) {
    mNextSceneItem.iBGInput = bg;
    updateNextItemInput(bg);
    if (!mDirectMode)
        sendInput(0, bg, 1);
    mNextSceneItem.iFGInput1 = mEffectPIP1InputID;
    if (!mDirectMode)
        sendInput(0, mEffectPIP1InputID, 2);
    mNextSceneItem.iFGInput2 = mEffectPIP2InputID;
    if (!mDirectMode)
        sendInput(1, mEffectPIP2InputID, 2);
}

// Sends the background again and changes no state. It acts only on the ID already remembered as
// background, so another input cannot be chosen this way.
void NextController::selectBGInput(int id) {
    if (id < 0 || !mNextVideoController || !mNextSceneItem.bIsEffectExist || id != mEffectBGInputID)
        return;
    sendInput(0, id, 1);
}

// Empties the effect part of the NEXT scene. The plain input is left alone, so a caller that wants
// the old background as plain input must copy it first, because iBGInput is lost here.
void NextController::recoveryCurrentSceneEffect() {
    auto& n = mNextSceneItem;
    n.iEffect = -1;
    n.bIsEffectExist = false;
    n.iBGInput = -1;
    n.iFGInput1 = -1;
    n.iFGInput2 = -1;
    n.sceneItemEffect.fg1.tform.posParam = {-1.0f, -1.0f};
    n.sceneItemEffect.fg2.tform.posParam = {-1.0f, -1.0f};
    n.eEffectSize = SceneCommonDefine::EFFECT_SIZE_NONE;
    mItems.effect.reset();
}

// Removes the effect and leaves its background as the plain input. Needs the service and both
// managers, and does nothing at all if one is missing, so they cannot get out of step.
void NextController::deleteEffect() {
    if (!mNextVideoController || !mCurrentStatus || !mEffectController)
        return;
    sendTakeStartSignals();
    mCurrentStatus->setEffectDeleteStatus();
    SceneCommonDefine::tagEffectID effect;
    effect.clientID = mClientID;
    // Read before recoveryCurrentSceneEffect sets the ID to -1; the service has to be told which
    // effect goes.
    effect.effectID = mNextSceneItem.iEffect;
    mNextVideoController->deleteEffect(effect);
    mEffectGround = 0;
    // Background 6 under a plain input of 3 becomes plain input 6. This has to come before the
    // reset below, which would leave only -1 to copy.
    if (mNextSceneItem.iInput != mNextSceneItem.iBGInput)
        mNextSceneItem.iInput = mNextSceneItem.iBGInput;
    recoveryCurrentSceneEffect();
    mEffectController->setCurrentEffectID(-1);
    emit signalsUpdateInput(mNextSceneItem.iInput, false, true);
    emit signalSendSelectedPortNumUpdate(getPortNumByInputID(mNextSceneItem.iInput), false);
}

// Quiet variant of deleteEffect: no take-start signals and no input or port signals, and the
// edited ground is kept. The plain input comes from the remembered background instead of the
// scene's own.
void NextController::deleteEffectForUpdtateLastData() {
    if (!mNextVideoController || !mCurrentStatus || !mEffectController)
        return;
    mCurrentStatus->setEffectDeleteStatus();
    SceneCommonDefine::tagEffectID effect;
    effect.clientID = mClientID;
    effect.effectID = mNextSceneItem.iEffect;
    mNextVideoController->deleteEffect(effect);
    updateNextItemInput(mEffectBGInputID);
    recoveryCurrentSceneEffect();
    mEffectController->setCurrentEffectID(-1);
}

// Takes the property by value so that the client ID can be stamped in without changing the
// caller's copy. The scene item is not updated here.
void NextController::setFGProp(SceneCommonDefine::tagFGProp prop) {
    if (!mNextVideoController)
        return;
    prop.iClientID = mClientID;
    mNextVideoController->setFGProp(prop);
}

// Loads the effect part of a stored scene into NEXT, the remembered inputs and the effect
// controller. It sends nothing to the service.
void NextController::effectFromScene(const SceneCommonDefine::tagSceneItem& scene) {
    if (!mEffectController || !mCurrentStatus)
        return;
    if (scene.bIsEffectExist) {
        mNextSceneItem.iEffect = scene.iEffect;
        mItems.effect = mEffectController->getEffectDataItem(scene.iEffect);
        mEffectController->setCurrentEffectID(scene.iEffect);
        // Assigned directly and not through the save methods, so the scene's IDs are taken over
        // without the file check that could turn them into -1.
        mEffectBGInputID = scene.iBGInput;
        mCurrentStatus->setNextBGInput(mEffectBGInputID);
        mEffectPIP1InputID = scene.iFGInput1;
        mCurrentStatus->setNextPIP1Input(mEffectPIP1InputID);
        if (effectTypeOf(scene.iEffect) == 2) {
            mEffectPIP2InputID = scene.iFGInput2;
            mCurrentStatus->setNextPIP2Input(mEffectPIP2InputID);
        } else {
            // For an effect without a second foreground the remembered second input stays as it
            // was. Position and size go to the effect controller, with the code turned back into a
            // factor: code 3 becomes 0.7.
            const auto& pos = scene.sceneItemEffect.fg1.tform.posParam;
            mEffectController->setEffectOneFGPos(pos.fPosX, pos.fPosY);
            mEffectController->setEffectOneFGSize(nextctl::effectSizeOfCode(scene.eEffectSize));
        }
        mEffectController->setEffectChromakey(scene);
        // Works on a new item, so the scene's own settings do not overwrite the shared one. Fields
        // outside effect come from the controller's item if there is one.
        auto item = std::make_shared<SceneCommonDefine::tagEffectItem>();
        if (mItems.effect)
            *item = *mItems.effect;
        item->effect = scene.sceneItemEffect;
        // The line before replaced the whole effect, its ID included, so the ID is set again from
        // the scene.
        item->effect.iID = scene.iEffect;
        setCurrentSceneFromEffect(item, mEffectBGInputID, mEffectPIP1InputID, mEffectPIP2InputID,
                                  scene.eEffectSize);
    } else {
        // Without an effect the plain input is remembered as background, ready for the next
        // effect.
        saveCurrentEffectBG(scene.iInput);
        recoveryCurrentSceneEffect();
        mEffectController->setCurrentEffectID(-1);
    }
    // Runs after both branches because each sets iEffect; without an effect this reports -1.
    mCurrentStatus->setEffectID(mNextSceneItem.iEffect);
}

// An input that is not a camera gets the camera ID -1, which the camera controller and the status
// manager are told as well, so controls do not stay on the previous camera.
void NextController::setCurrentCameraItemByInput(const SceneCommonDefine::tagInputItem& item) {
    if (!mCameraController || item.iInputID < 0)
        return;
    mCamUUID = item.iCameraKind == SceneCommonDefine::SIGNAL_CAM ? item.iRemoteCamera : -1;
    mCameraController->setCamUUID(mCamUUID);
    updateCamSnapShotID(item.iInputID);
    if (mCurrentStatus)
        mCurrentStatus->setCameraID(mCamUUID);
}

// Finds the snapshot that belongs to this input on the edited ground. It stays -1 if the scene has
// another input there, since a snapshot of one camera means nothing for another.
void NextController::updateCamSnapShotID(int inputID) {
    if (!mCameraController)
        return;
    const auto& n = mNextSceneItem;
    int snapshot = -1;
    if (!n.bIsEffectExist) {
        if (n.iInput == inputID)
            snapshot = n.BGSnapShot.iID;
    } else if (mEffectGround == 1) {
        if (n.iFGInput1 == inputID)
            snapshot = n.FG1SnapShot.iID;
    } else if (mEffectGround == 2) {
        if (n.iFGInput2 == inputID)
            snapshot = n.FG2SnapShot.iID;
    } else if (n.iBGInput == inputID) {
        snapshot = n.BGSnapShot.iID;
    }
    // The order matters: getCurrentCameraDataItem takes no argument and works from the selection
    // made here. Its result is then written back into the scene.
    mCameraController->setCurrentSnapshotID(snapshot);
    mItems.cameraSs = mCameraController->getCurrentCameraDataItem();
    setCurrentSceneFromCam(mItems.cameraSs.get());
}

// No data counts as snapshot -1, which also marks the place as empty. The place is a reference
// into the scene item, picked by ground; without an effect it is the background's place whatever
// the ground says.
void NextController::setCurrentSceneFromCam(const CameraCtrl::tagCameraSsData* data) {
    const int id = data ? data->iSsID : -1;
    const bool exists = id != -1;
    mCameraSnapShotID = id;
    auto& n = mNextSceneItem;
    auto& place = (n.bIsEffectExist && mEffectGround == 1)   ? n.FG1SnapShot
                  : (n.bIsEffectExist && mEffectGround == 2) ? n.FG2SnapShot
                                                             : n.BGSnapShot;
    place.iID = id;
    place.bIsExist = exists;
}

// Clears the place picked by the same rule as in setCurrentSceneFromCam; the two choices must stay
// equal, or another ground's snapshot would be cleared.
void NextController::recoveryCurrentSceneCam() {
    auto& n = mNextSceneItem;
    auto& place = (n.bIsEffectExist && mEffectGround == 1)   ? n.FG1SnapShot
                  : (n.bIsEffectExist && mEffectGround == 2) ? n.FG2SnapShot
                                                             : n.BGSnapShot;
    place.iID = -1;
    place.bIsExist = false;
    mItems.cameraSs.reset();
}

// The checks here also cover setCameraSnapShot, which uses the camera controller and status
// manager without testing them.
void NextController::selectCameraSnapShot(int id, bool record) {
    if (!mCameraController || !mCurrentStatus)
        return;
    mCameraSnapShotID = id;
    mCameraController->setCurrentSnapshotID(id);
    setCameraSnapShot(record);
}

void NextController::setCameraSnapShot(bool record) {
    mItems.cameraSs = mCameraController->getCurrentCameraDataItem();
    setCurrentSceneFromCam(mItems.cameraSs.get());
    // Read after the scene update, which may have replaced the requested ID with -1 when no data
    // was found.
    const int id = mCameraSnapShotID;
    // Ground and effect together decide between the foreground and background messages; a ground
    // of 1 or 2 without an effect still goes to the background.
    const bool fg = mNextSceneItem.bIsEffectExist && (mEffectGround == 1 || mEffectGround == 2);
    if (mNextVideoController) {
        if (fg) {
            SceneCommonDefine::tagFGSnapShot snap;
            snap.clientID = mClientID;
            snap.fgNo = mEffectGround == 1 ? KeyDefine::FG1 : KeyDefine::FG2;
            snap.snapshotID = id;
            // Recording only saves the snapshot. Recalling sets it and then sends a second message
            // saying whether one exists, which is false for ID -1.
            if (record) {
                mNextVideoController->saveFGSnapShot(snap);
            } else {
                mNextVideoController->setFGSnapShot(snap);
                SceneCommonDefine::tagIsFGSnapShotExist exist;
                exist.clientID = mClientID;
                exist.fgNo = snap.fgNo;
                exist.isExist = id != -1;
                mNextVideoController->setIsFGSnapShotExist(exist);
            }
        } else {
            SceneCommonDefine::tagBGSnapShot snap;
            snap.clientID = mClientID;
            snap.snapshotID = id;
            if (record) {
                mNextVideoController->saveBGSnapShot(snap);
            } else {
                mNextVideoController->setBGSnapShot(snap);
                SceneCommonDefine::tagIsBGSnapShotExist exist;
                exist.clientID = mClientID;
                exist.isExist = id != -1;
                mNextVideoController->setIsBGSnapShotExist(exist);
            }
        }
    }
    mCurrentStatus->setCameraSsID(mCameraSnapShotID);
}

// Removes the current snapshot from the edited ground in the service, the camera controller and
// the scene.
void NextController::deleteCamera() {
    if (!mNextVideoController || !mCurrentStatus || !mCameraController)
        return;
    mCurrentStatus->setCameraSsDeleteStatus();
    SceneCommonDefine::tagCamID cam;
    cam.clientID = mClientID;
    // Taken before the selection is set to -1 further down, or the service would not learn which
    // snapshot to delete.
    cam.snapshotID = mCameraController->getCurrentCameraID();
    if (mNextSceneItem.bIsEffectExist && mEffectGround == 1) {
        cam.fgNo = 0;
        mNextVideoController->deleteCAMFG(cam);
    } else if (mNextSceneItem.bIsEffectExist && mEffectGround == 2) {
        cam.fgNo = 1;
        mNextVideoController->deleteCAMFG(cam);
    } else {
        mNextVideoController->deleteCAM(cam);
    }
    mCameraSnapShotID = -1;
    mCameraController->setCurrentSnapshotID(-1);
    recoveryCurrentSceneCam();
}

// Takes the snapshots of a stored scene and points the camera controls at the edited ground's
// input. Like effectFromScene, it sends nothing to the service.
void NextController::cameraFromScene(const SceneCommonDefine::tagSceneItem& scene) {
    if (!mCameraController || !mCurrentStatus)
        return;
    mNextSceneItem.BGSnapShot = scene.BGSnapShot;
    mNextSceneItem.FG1SnapShot = scene.FG1SnapShot;
    mNextSceneItem.FG2SnapShot = scene.FG2SnapShot;
    // Marks that no ground matched. It cannot be -1, which is a valid value for a ground without
    // an input; with -2 left in place the current camera and snapshot are kept.
    int input = -2;
    int snapshot = mCameraSnapShotID;
    // Without an effect there is only a background, so a ground left over from an earlier effect
    // is ignored.
    int ground = scene.bIsEffectExist ? mEffectGround : 0;
    if (ground == 0) {
        input = scene.iBGInput;
        snapshot = scene.BGSnapShot.iID;
    } else if (ground == 1) {
        input = scene.iFGInput1;
        snapshot = scene.FG1SnapShot.iID;
    } else if (ground == 2) {
        input = scene.iFGInput2;
        snapshot = scene.FG2SnapShot.iID;
    }
    if (input != -2) {
        mCamUUID = getCAMIDByInputID(input);
        mCameraSnapShotID = snapshot;
        // The title changes only when the input has a camera; otherwise the camera list keeps its
        // present title.
        if (mCamUUID != -1)
            emit signalSetCamListTitle(getInPutNameByInputID(input));
    }
    // Camera first, then snapshot, then the data lookup, which depends on what was selected before
    // it.
    mCameraController->setCamUUID(mCamUUID);
    mCameraController->setCurrentSnapshotID(mCameraSnapShotID);
    mItems.cameraSs = mCameraController->getCurrentCameraDataItem();
    mCurrentStatus->setCameraID(mCamUUID);
    mCurrentStatus->setCameraSsID(mCameraSnapShotID);
}
