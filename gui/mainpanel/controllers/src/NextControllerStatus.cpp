// What reaches the next controller from outside the take: the status restore, the property
// callbacks of the service (keyer, title key values, logo positions, measured chroma key) and the
// slots relayed from the window, the main controller and the sub panel.
#include <mainpanelcontrollers/NextController.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/UIEventBridges.h>
#include <mainpanelvideo/GPUVideoUIController.h>

#include <cmnfw/ILogManager.h>

#include <string>

void NextController::slotsGetCurrentStatusCallBack() {
    IMainCurrentStatusManagerCallBack* status = mCurrentStatus;
    if (!status)
        return;
    // 1. Protect flags.
    mProtectLogo1 = status->getProtectLogo1();
    mProtectLogo2 = status->getProtectLogo2();
    mProtectTitle1 = status->getProtectTitle1();
    mProtectTitle2 = status->getProtectTitle2();
    // 2. Input; 3. scene.
    updateNextItemInput(status->getInputID());
    if (mInputController)
        mSavedSceneItem.iInput = mInputController->getBlackInputID();
    mNextSceneItem.iSceneID = status->getSceneID();
    // 4. Titles; 5. logos.
    setTitle1(status->getTitle1ID());
    setOnTitle1(status->getTitle1OnStatus());
    setTitle2(status->getTitle2ID());
    setOnTitle2(status->getTitle2OnStatus());
    setLogo1(status->getLogo1ID());
    setOnLogo1(status->getLogo1OnStatus());
    setLogo2(status->getLogo2ID());
    setOnLogo2(status->getLogo2OnStatus());
    // 6. Effect.
    mEffectBGInputID = status->getNextBGInput();
    mEffectPIP1InputID = status->getNextPIP1InputID();
    mEffectPIP2InputID = status->getNextPIP2InputID();
    emit INextController::signalUpdateEffectStatus(
        static_cast<SystemSetupDef::emEffectSelect>(mEffectGround));
    const int black = mInputController ? mInputController->getBlackInputID() : -1;
    for (int* remembered : {&mEffectBGInputID, &mEffectPIP1InputID, &mEffectPIP2InputID})
        if (*remembered == -3)
            *remembered = black;
    if (status->getEffectID() < 0) {
        mEffectGround = 0;
        if (mInputController)
            mInputController->showSubInputTab(mNextSceneItem.iInput);
        deleteEffectForUpdtateLastData();
    } else {
        mEffectGround = status->getEffectGround();
        if (mInputController)
            mInputController->showSubInputTab(mEffectBGInputID);
        setEffect(status->getEffectID());
    }
    // 7. AUX; 8. transition.
    setAux(status->getAuxID());
    setTrans(status->getTransID() < 1 ? 2 : status->getTransID());
    // 9. Camera.
    if (mCameraController) {
        std::shared_ptr<SceneCommonDefine::tagInputItem> bg, fg1, fg2;
        if (mInputController) {
            bg = mInputController->getInputDataItem(mEffectBGInputID);
            fg1 = mInputController->getInputDataItem(mEffectPIP1InputID);
            fg2 = mInputController->getInputDataItem(mEffectPIP2InputID);
        }
        _tagCameraParam* cameras = nullptr;
        int count = 0;
        status->getCameraInfo(&cameras, count);
        for (int i = 0; cameras && i < count; ++i) {
            if (bg && bg->iRemoteCamera == cameras[i].cameraID)
                mNextSceneItem.BGSnapShot.iID = cameras[i].snapshotID;
            if (fg1 && fg1->iRemoteCamera == cameras[i].cameraID)
                mNextSceneItem.FG1SnapShot.iID = cameras[i].snapshotID;
            if (fg2 && fg2->iRemoteCamera == cameras[i].cameraID)
                mNextSceneItem.FG2SnapShot.iID = cameras[i].snapshotID;
        }
        const int camera = status->getCameraID();
        const int snapshot = status->getCameraSsID(camera);
        if (camera >= 0) {
            mCameraController->setCamUUID(camera);
            mCameraController->setCurrentSnapshotID(snapshot);
            selectCameraSnapShot(snapshot, true);
        }
    }
    // 10.
    status->initializeFinished(true);
    emit signalsInitializeCurrentStatus();
}

void NextController::initPgmStatus() {
    if (mInputController)
        mPgmSceneItem.iInput = mInputController->getBlackInputID();
}

void NextController::setFGPropCallBack(SceneCommonDefine::tagFGProp prop) {
    if (mEffectController)
        mEffectController->setFGProp(prop);
    if (!nextctl::storeFGProp(mNextSceneItem.sceneItemEffect, prop))
        return;
    if (prop.ePropID == KeyDefine::MODE_CRK)
        emit signalChromakeyModeChanged(prop.iValue == 1);
    else if (prop.ePropID == KeyDefine::SW_CRK_IS_DISABLE_OTHERS_ON)
        emit signalChromakeyOnlyViewChanged(prop.bValue);
}

void NextController::setTitlePropCallBack(SceneCommonDefine::tagTitleParam param) {
    if (!mTitleController)
        return;
    const bool second = param.layer != KeyDefine::TITLE1;
    if (param.property < KeyDefine::TITLE_PROP_CLIP || param.property > KeyDefine::TITLE_PROP_DENSITY)
        return;
    auto store = [&](SceneCommonDefine::tagTitleItem& t) {
        switch (param.property) {
        case KeyDefine::TITLE_PROP_CLIP:
            t.fClip = param.value;
            break;
        case KeyDefine::TITLE_PROP_GAIN:
            t.fGain = param.value;
            break;
        default:
            t.fDensity = param.value;
            break;
        }
    };
    auto item = second ? mTitleController->getTitle2(mNextSceneItem.iTitle2)
                       : mTitleController->getTitle1(mNextSceneItem.iTitle1);
    if (!item)
        return;
    store(*item);
    std::shared_ptr<SceneCommonDefine::tagTitleItem> twin;
    if (item->iType == 1)
        twin = second ? mTitleController->getTitle1ByPortNumber(item->iPortNum)
                      : mTitleController->getTitle2ByPortNumber(item->iPortNum);
    else
        twin = second ? mTitleController->getTitle1(item->wstrMiddleImagePath)
                      : mTitleController->getTitle2(item->wstrMiddleImagePath);
    if (twin)
        store(*twin);
}

void NextController::setLOGOPositionCallBack(SceneCommonDefine::tagLOGOParam param) {
    if (!mLogoController)
        return;
    const bool second = param.eLogoNo != KeyDefine::LOGO1;
    auto item = second ? mLogoController->getLogo2DataItem(mNextSceneItem.iLogo2)
                       : mLogoController->getLogo1DataItem(mNextSceneItem.iLogo1);
    if (!item)
        return;
    item->fPosX = param.fPosX;
    item->fPosY = param.fPosY;
}

void NextController::setAutoChromakeySampleArea(float centerX, float centerY, float size) {
    if (!mNextVideoController)
        return;
    SceneCommonDefine::tagChromakeyAutoArea area;
    area.clientID = mClientID;
    area.fCentX = centerX;
    area.fCentY = centerY;
    area.fSize = size;
    mNextVideoController->setAutoChromakeySampleArea(area);
}

void NextController::setAutoChromakeySampleAreaCallBack(SceneCommonDefine::tagChromakeyAutoArea area) {
    IGPUVideoUIController* b = binding();
    if (b)
        b->setAutoChromaKeySampleArea(area);
    SceneCommonDefine::tagChromakeyAutoInfo info;
    info.clientID = mClientID;
    if (b)
        b->getChromakeyAutoInfo(info);
    if (!mSubPanelController)
        return;
    SubCommonDefine::_tagAutoChromakeyInfo sub;
    sub.iClientID = 0;
    const auto& cc = info.ccParam;
    const float values[11] = {info.fHue, info.fClip, info.fGain, cc.fccClip, cc.fccGain, cc.fccLum,
                              cc.fccSat, cc.fccHue,  cc.fybLum,  cc.fybClip, cc.fybGain};
    for (int i = 0; i < 11; ++i)
        sub.fValues[i] = values[i];
    mSubPanelController->setAutoChromakeyInfo(sub);
}

void NextController::setChromakeyFRGD1AutoInfoCallBack(SceneCommonDefine::tagChromakeyAutoInfo info) {
    if (mEffectController)
        mEffectController->setChromakeyFRGD1AutoInfo(info);
    mNextSceneItem.sceneItemEffect.fg1.chromakey.ccParam = info.ccParam;
}

void NextController::slotPanSpeedLevelChange(CameraCtrl::emSpeedLevel level) {
    if (mSubPanelController)
        mSubPanelController->setCameraPanMoveSpeed(level);
}

void NextController::slotTiltSpeedLevelChange(CameraCtrl::emSpeedLevel level) {
    if (mSubPanelController)
        mSubPanelController->setCameraTiltMoveSpeed(level);
}

void NextController::slotPanMoveDirectionChange(CameraCtrl::emMoveDirection direction) {
    if (mSubPanelController)
        mSubPanelController->setCameraPanMoveOrientation(direction);
}

void NextController::slotTiltMoveDirectionChange(CameraCtrl::emMoveDirection direction) {
    if (mSubPanelController)
        mSubPanelController->setCameraTiltMoveOrientation(direction);
}

void NextController::slotZoomChange(int32_t value) {
    if (!mSubPanelController)
        return;
    mSubPanelController->setCameraZoomValue(value);
    LOG_USER_OPERATE("Overlaid Controller", 200, "Adjust Zoom to%d", value);
}

void NextController::slotStopChange() {
    if (!mSubPanelController)
        return;
    mSubPanelController->setCameraPanMoveSpeed(CameraCtrl::SPEED_LEVEL_0);
    mSubPanelController->setCameraPanMoveOrientation(CameraCtrl::MOVE_NONE);
    mSubPanelController->setCameraTiltMoveSpeed(CameraCtrl::SPEED_LEVEL_0);
    mSubPanelController->setCameraTiltMoveOrientation(CameraCtrl::MOVE_NONE);
}

void NextController::slotCamTabStateByUser(bool shown) {
    if (mCurrentStatus)
        mCurrentStatus->setCameraSettingIsDisplayCallBack(shown);
    if (mSubPanelController)
        mSubPanelController->setSubCameraPanZoomEnable(!shown);
}

void NextController::slotAuxCleanChanged() {
    if (mNextVideoController)
        mNextVideoController->setAuxClean(mClientID);
}

void NextController::slotInputTabShowChanged(bool shown) {
    if (!mNextVideoController)
        return;
    mInputTabShown = shown;
    updatePrieviewMode();
}

void NextController::slotMediaPlayerTabShowChanged(bool shown) {
    if (!mNextVideoController)
        return;
    mMediaPlayerTabShown = shown;
    updatePrieviewMode();
}

void NextController::slotEmbeddedAudioStatus(bool on) {
    if (!mNextVideoController)
        return;
    mEmbeddedAudioOn = on;
    updatePrieviewMode();
}

void NextController::slotEmbeddedAudioStatusForInitial(bool on) {
    slotEmbeddedAudioStatus(on);
}

void NextController::setAuxLockFromMain(bool on) {
    if (mSubPanelController)
        mSubPanelController->setAuxLockFromMain(on);
}

void NextController::resetCamera() {
    if (mSubPanelController)
        mSubPanelController->resetCamera();
}

void NextController::updateCameraTally() {
    if (mNextVideoController)
        mNextVideoController->updateCameraTally();
}

void NextController::sendAutoTrackingMousePressEvent(int x, int y) {
    const int port = getPortNumByInputID(selectedNextInput());
    if (port < 0 || port > 5 || !mSubPanelController)
        return;
    // The back-end hands the start point back to the tracker, which starts there (setVidodPoint).
    float trackerX = 0.0f, trackerY = 0.0f;
    bool valid = false;
    UIEventToATE::GetInstance().convertVidodPoint(trackerX, trackerY, x, y, valid);
    if (mInputController)
        mInputController->reqTrackingStart(trackerX, trackerY, valid);
}
