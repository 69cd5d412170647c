#include <subpanelshell/SubPanelController.h>

#include <subpanelcamera/SubCameraController.h>
#include <subpanelfx/SubEffectController.h>
#include <subpanelfx/SubLogoController.h>
#include <subpanelfx/SubTitleController.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/ShellLog.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelshell/SubMediaPlayerController.h>

#include <cmnfw/Singleton.h>

#include <QString>

#include <string>

namespace {
LazySingleton<SubPanelController> gInstance;

SubMainController* mainController() {
    return SubMainController::getInstance();
}

AudioManagerController* registry() {
    SubMainController* main = mainController();
    return main ? main->getIManagerControllerInstance() : nullptr;
}

SubEffectController* effectController() {
    AudioManagerController* r = registry();
    return r ? r->getSubEffectController() : nullptr;
}

void sendTab(SubCommonDefine::SIGNALTYPE type) {
    if (SubMainController* main = mainController())
        main->sendSignalButtonShow(type);
}

// A camera input carries the kind codes 4 (fourth int) and 3 (fifth int).
bool isCameraInput(const SubCommonDefine::_tagInputData& r) {
    return r.iVideoFormat == 3 && r.iConnector == 4;
}
} // namespace

// Never cleared by a registration: it replaces the target; the served object and the singleton share
// it, the camera map and the current camera.
ISubPanelControllerNotify* SubPanelController::m_pISubPanelControllerNotify = nullptr;
std::map<int, int> SubPanelController::mCamConnectStatusMap;
int SubPanelController::mCurrentCamID = -1;

SubPanelController::SubPanelController() {
    if (AudioManagerController* r = registry())
        mCamera = r->getCameraController();
    mMediaPlayer = ISubMediaPlayerController::getInstance();
}

ISubPanelControllerNotify* SubPanelController::notifyTarget() {
    return m_pISubPanelControllerNotify;
}

void SubPanelController::resetClassState() {
    delete m_pISubPanelControllerNotify;
    m_pISubPanelControllerNotify = nullptr;
    mCamConnectStatusMap.clear();
    mCurrentCamID = -1;
}

SubPanelController* SubPanelController::getInstance() {
    return gInstance.get([] { return new SubPanelController(); });
}

void SubPanelController::releaseInstance() {
    gInstance.reset();
}

// ---- input selection and the camera bookkeeping ------------------------------------------------

void SubPanelController::selectInput(SubCommonDefine::_tagInputData record) {
    SubMainController* main = mainController();
    if (!main)
        return;
    setInputType(record);
    // Audio part: an input with embedded audio the sub panel can mix opens the Input tab.
    const int audio = record.iInputType;
    if (!record.bIsCamera && record.iInputNo != -1 && (audio == 0 || audio == 1 || audio == 3)) {
        main->setEmbeddedName(record.wstrInputName);
        main->setEmbeddedInputId(record.iInputID);
        sendTab(SubCommonDefine::SIGNAL_INPUT);
    } else {
        main->hideInputButton(record.iInputID);
    }
}

void SubPanelController::setInputType(SubCommonDefine::_tagInputData record) {
    if (!isCameraInput(record)) {
        sendTab(SubCommonDefine::SIGNAL_HIDE_CAMERA);
        mCurrentCamID = -1;
        sendCameraTabShowNotify(false);
        return;
    }
    setInputTypeCamera(record);
}

void SubPanelController::setInputTypeCamera(SubCommonDefine::_tagInputData record) {
    if (!mCamera)
        return;
    mCamera->setCameraID(record.iPortNum);
    mCurrentCamID = record.iPortNum;
    // Before any camera has reported, the tabs are left as they are.
    if (mCamConnectStatusMap.empty())
        return;
    auto it = mCamConnectStatusMap.find(mCurrentCamID);
    if (mCurrentCamID == -1 || it == mCamConnectStatusMap.end() || it->second != 0) {
        sendTab(SubCommonDefine::SIGNAL_HIDE_CAMERA);
        sendCameraTabShowNotify(false);
        return;
    }
    if (SubMainController* main = mainController())
        main->setEmbeddedInputId(record.iInputID);
    sendTab(SubCommonDefine::SIGNAL_CAMERA);
    sendCameraTabShowNotify(true);
}

void SubPanelController::showCameraTab(bool usable) {
    sendTab(usable ? SubCommonDefine::SIGNAL_CAMERA : SubCommonDefine::SIGNAL_HIDE_CAMERA);
    sendCameraTabShowNotify(usable);
}

// The map is kept also while no notify target is registered: a camera that reported before the main
// panel registered still gets its Camera tab when its input is selected later.
void SubPanelController::cameraReport(int camera, int status) {
    if (camera == mCurrentCamID && camera != -1) {
        auto it = mCamConnectStatusMap.find(camera);
        if (it != mCamConnectStatusMap.end()) {
            if (it->second != status)
                showCameraTab(status == 0);
        } else {
            showCameraTab(status == 0);
        }
    }
    mCamConnectStatusMap[camera] = status;
}

void SubPanelController::sendCameraConnectionNotify(CameraCtrl::tagCamConnectionStatus status) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendCamConnectionNotify(status);
    cameraReport(status.camID, status.isDisconnected);
}

void SubPanelController::sendCameraInitStatusNotify(CameraCtrl::tagCamInitStatus status) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendCamInitStatusNotify(status);
    cameraReport(status.camID, status.isNotReady);
}

// ---- relays -------------------------------------------------------------------------------------

void SubPanelController::setEffectPattern(int pattern) {
    if (SubMainController* main = mainController())
        main->setEffectPattern(pattern);
}

void SubPanelController::selectEffect(SubCommonDefine::_tagEffectData record) {
    if (record.iEffectID >= 1 && record.iEffectID <= 13)
        sendTab(SubCommonDefine::SIGNAL_EFFECT);
}

void SubPanelController::sendEffectStatus(SceneCommonDefine::tagEffectStatus status) {
    LOG_DEBUG_OPERATE(L"SubPanelController", 200,
                      L"### SubPanelController::sendEffectStatus " + std::to_wstring(status.status));
    if (SubEffectController* effect = effectController())
        effect->changeEffectAllStatus(&status);
}

void SubPanelController::setAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo info) {
    if (SubEffectController* effect = effectController())
        effect->changeAutoChromakeyInfo(info);
}

void SubPanelController::selectTitle(SubCommonDefine::_tagTitleData record) {
    AudioManagerController* r = registry();
    if (r && r->getSubTitleController())
        r->getSubTitleController()->initialize(record);
    sendTab(record.iLayer ? SubCommonDefine::SIGNAL_TITLE2 : SubCommonDefine::SIGNAL_TITLE1);
}

void SubPanelController::selectLogo(SubCommonDefine::_tagLogoData record) {
    AudioManagerController* r = registry();
    if (r && r->getSubLogoController())
        r->getSubLogoController()->setLogoInitData(&record);
    sendTab(record.iLayer ? SubCommonDefine::SIGNAL_LOGO2 : SubCommonDefine::SIGNAL_LOGO1);
}

void SubPanelController::tapToShowStreaming() {
    if (SubMainController* main = mainController())
        main->tapToShowStreaming();
}

void SubPanelController::tapToShowRecording() {
    if (SubMainController* main = mainController())
        main->tapToShowRecording();
}

void SubPanelController::GetVersion(std::wstring version) {
    if (SubMainController* main = mainController())
        main->GetVersion(QString::fromStdWString(version));
}

// The main panel's AUX lock reaches the others page through the setup hub (nothing without the main
// controller).
void SubPanelController::setAuxLockFromMain(bool isLock) {
    SubMainController* main = mainController();
    ISysSetupManagerController* hub = main ? main->getSubSysManageController() : nullptr;
    if (ISysOthersController* others = hub ? hub->getSysOthersController() : nullptr)
        others->setSysOthersAuxLockFromMain(isLock);
}

void SubPanelController::projectLoadFinish() {
    if (ISysProjectController* project = ISysProjectController::getInstance())
        project->projectLoadFinish();
}

void SubPanelController::removeSubTab() {
    sendTab(SubCommonDefine::SIGNAL_HIDE_TITLE_EFFECT_LOGO);
}

void SubPanelController::registerNotify(_tagISubPanelControllerNotify record) {
    if (!record.notify || record.notify == m_pISubPanelControllerNotify)
        return;
    delete m_pISubPanelControllerNotify;
    m_pISubPanelControllerNotify = record.notify;
}

void SubPanelController::updatePGM(SceneCommonDefine::tagInputItem item) {
    SubMainController* main = mainController();
    if (!main)
        return;
    main->setEmbeddedPGMInputId(item.iInputID);
    main->setAudioMixerFader5Data(&item);
    if (item.iInputID == 8 && mMediaPlayer)
        mMediaPlayer->execPlay(0);
}

void SubPanelController::tapPGM(bool direct) {
    if (SubMainController* main = mainController())
        main->setDirectModeStatus(direct);
    if (SubEffectController* effect = effectController())
        effect->changeDirectMode(direct);
}

void SubPanelController::takeStart() {
    if (SubMainController* main = mainController())
        main->takeStart();
}

void SubPanelController::takeFinished() {
    if (SubMainController* main = mainController())
        main->takeFinished();
}

void SubPanelController::SetTimeBeforeReboot() {
    if (SubMainController* main = mainController())
        main->SetTimeBeforeReboot();
}

void SubPanelController::StartSub() {
    if (SubMainController* main = mainController())
        main->StartSub();
}

void SubPanelController::setCameraPanMoveOrientation(CameraCtrl::emMoveDirection direction) {
    if (mCamera)
        mCamera->setPanMoveOrientation(direction);
}

void SubPanelController::setCameraTiltMoveOrientation(CameraCtrl::emMoveDirection direction) {
    if (mCamera)
        mCamera->setTiltMoveOrientation(direction);
}

void SubPanelController::setCameraPanMoveSpeed(CameraCtrl::emSpeedLevel speed) {
    if (mCamera)
        mCamera->setPanMoveSpeed(speed);
}

void SubPanelController::setCameraTiltMoveSpeed(CameraCtrl::emSpeedLevel speed) {
    if (mCamera)
        mCamera->setTiltMoveSpeed(speed);
}

void SubPanelController::setCameraZoomValue(int zoom) {
    if (mCamera)
        mCamera->setZoomValue(zoom);
}

void SubPanelController::setSubCameraPanZoomEnable(bool enable) {
    if (mCamera)
        mCamera->setSubCameraPanZoomEnable(enable);
}

void SubPanelController::setCameraRegisterNotifySuccess() {
    if (mCamera)
        mCamera->setCameraRegisterNotifySuccess();
}

void SubPanelController::sendTransSpeed(float speed) {
    if (SubMainController* main = mainController())
        main->setTransSpeed(speed);
}

void SubPanelController::addSourceStart() {
    if (SubMainController* main = mainController())
        main->addSourceStart();
}

void SubPanelController::addSourceFinished() {
    if (SubMainController* main = mainController())
        main->addSourceFinished();
}

void SubPanelController::addMediaFileStart() {
    if (SubMainController* main = mainController())
        main->addMediaFileStart();
}

void SubPanelController::addMediaFileFinished() {
    if (SubMainController* main = mainController())
        main->addMediaFileFinished();
}

void SubPanelController::setTransType(int type) {
    if (SubMainController* main = mainController())
        main->setTransType(type);
}

void SubPanelController::showMessageDialog(bool show) {
    if (SubMainController* main = mainController())
        main->showMessageDialog(show);
}

void SubPanelController::showMediaPlayerTab() {
    sendTab(SubCommonDefine::SIGNAL_SHOW_MEDIA_PLAYER);
}

void SubPanelController::removeMediaPlayerTab() {
    sendTab(SubCommonDefine::SIGNAL_HIDE_MEDIA_PLAYER);
}

// ---- notifies: only to the registered target ----------------------------------------------------

void SubPanelController::sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendQEventNotify(value);
}

void SubPanelController::sendCameraTabShowNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendCameraTabShowNotify(value);
}

void SubPanelController::sendSoftKeyBoardNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendSoftKeyBoardNotify(value);
}

void SubPanelController::sendModeDialogShowNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendModeDialogShowNotify(value);
}

void SubPanelController::sendRebootDialogShowNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendRebootDialogShowNotify(value);
}

void SubPanelController::sendCamWidgetShowStatus(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendCamWidgetShowStatus(value);
}

void SubPanelController::sendInputTabShowNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendInputTabShowNotify(value);
}

void SubPanelController::sendMediaPlayerTabShowNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendMediaPlayerTabShowNotify(value);
}

void SubPanelController::MediaPlayerOpenNotify(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->MediaPlayerOpenNotify(value);
}

void SubPanelController::sendEmbeddedAudioStatus(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendEmbeddedAudioStatus(value);
}

void SubPanelController::sendEmbeddedAudioStatusForInitial(bool value) {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->sendEmbeddedAudioStatusForInitial(value);
}

void SubPanelController::enterRecordingPanel() {
    if (m_pISubPanelControllerNotify)
        m_pISubPanelControllerNotify->enterRecordingPanel();
}
