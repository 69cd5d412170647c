#include <subpanelshell/AudioManagerController.h>

#include <subpanelcamera/SubCameraController.h>
#include <subpanelfx/SubEffectController.h>
#include <subpanelfx/SubLogoController.h>
#include <subpanelfx/SubTitleController.h>
#include <subpanelsetup/SystemSetupManagerReceivers.h>
#include <subpanelshell/SubPanelController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubUIAudioAccessController.h>
#include <subpanelshell/SubUIAudioInputListController.h>
#include <subpanelshell/SubUIAudioMixerController.h>
#include <subpanelshell/SubUIAudioSetupController.h>

namespace {
// The camera controller passes the camera notices on to the served sub panel controller and to the
// system setup's camera receiver. The setup views that would receive them are not part of the sub panel
// yet: until they are, that relay is skipped.
ISubPanelController* servedSubPanelController() {
    return SubPanelController::getInstance();
}
ISubCameraSetupNotify* setupCameraReceiver() {
    return SystemSetupManagerNotify::getInstance();
}
} // namespace

void AudioManagerController::createInstance() {
    if (!mAccess)
        mAccess = new SubUIAudioAccessController();
    if (!mInputList)
        mInputList = new SubUIAudioInputListController();
    if (!mMixer)
        mMixer = new SubUIAudioMixerController();
    if (!mSetup)
        mSetup = ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance();
    if (!mEffect)
        mEffect = new SubEffectController();
    if (!mLogo)
        mLogo = new SubLogoController();
    if (!mTitle)
        mTitle = new SubTitleController();
    if (!mCamera) {
        SubCameraController::setRelaySources(&servedSubPanelController, &setupCameraReceiver);
        mCamera = new SubCameraController();
    }
}

void AudioManagerController::initializeSubPanelFactory(SubPanelFactory* factory) {
    if (mAccess)
        mAccess->setSubPanelFactory(factory);
    if (mInputList)
        mInputList->setSubPanelFactory(factory);
    if (mMixer)
        mMixer->setSubPanelFactory(factory);
    if (mSetup)
        mSetup->setSubPanelFactory(factory);
    if (mEffect)
        mEffect->setSubPanelFactoryInstance(factory);
    if (mLogo)
        mLogo->setSubPanelFactoryInstance(factory);
    if (mTitle)
        mTitle->setSubPanelFactory(factory);
    if (mCamera)
        mCamera->setSubPanelFactory(factory);
}

void AudioManagerController::setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) {
    if (mMixer)
        mMixer->setSoftKeyBoardWindowHandle(window);
}

void AudioManagerController::releaseInstance() {
    delete mAccess;
    mAccess = nullptr;
    delete mInputList;
    mInputList = nullptr;
    delete mMixer;
    mMixer = nullptr;
    // The setup controller is a process-wide singleton the registry owns: deleting it through the
    // singleton forgets it too, so that its accessor never returns the freed object.
    if (mSetup) {
        mSetup = nullptr;
        ISubUIAudioSetupController::clearISubUIAudioSetupControllerInstance();
    }
    delete mEffect;
    mEffect = nullptr;
    delete mLogo;
    mLogo = nullptr;
    delete mTitle;
    mTitle = nullptr;
    delete mCamera;
    mCamera = nullptr;
}
