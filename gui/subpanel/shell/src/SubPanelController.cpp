#include <subpanelshell/SubPanelController.h>

#include <subpanelshell/SubMainController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SubPanelController> gInstance;
}

// Never cleared: a registration replaces the target, the served object and the singleton share it.
ISubPanelControllerNotify* SubPanelController::sNotify = nullptr;

ISubPanelControllerNotify* SubPanelController::notifyTarget() {
    return sNotify;
}

SubPanelController* SubPanelController::getInstance() {
    return gInstance.get([] { return new SubPanelController(); });
}

void SubPanelController::releaseInstance() {
    gInstance.reset();
}

void SubPanelController::StartSub() {
    if (SubMainController* main = SubMainController::getInstance())
        main->StartSub();
}

void SubPanelController::registerNotify(_tagISubPanelControllerNotify record) {
    if (!record.notify)
        return;
    delete sNotify;
    sNotify = record.notify;
}

void SubPanelController::sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE value) {
    if (sNotify)
        sNotify->sendQEventNotify(value);
}

void SubPanelController::sendCameraTabShowNotify(bool value) {
    if (sNotify)
        sNotify->sendCameraTabShowNotify(value);
}

void SubPanelController::sendSoftKeyBoardNotify(bool value) {
    if (sNotify)
        sNotify->sendSoftKeyBoardNotify(value);
}

void SubPanelController::sendModeDialogShowNotify(bool value) {
    if (sNotify)
        sNotify->sendModeDialogShowNotify(value);
}

void SubPanelController::sendRebootDialogShowNotify(bool value) {
    if (sNotify)
        sNotify->sendRebootDialogShowNotify(value);
}

void SubPanelController::sendCamWidgetShowStatus(bool value) {
    if (sNotify)
        sNotify->sendCamWidgetShowStatus(value);
}

void SubPanelController::sendInputTabShowNotify(bool value) {
    if (sNotify)
        sNotify->sendInputTabShowNotify(value);
}

void SubPanelController::sendMediaPlayerTabShowNotify(bool value) {
    if (sNotify)
        sNotify->sendMediaPlayerTabShowNotify(value);
}

void SubPanelController::MediaPlayerOpenNotify(bool value) {
    if (sNotify)
        sNotify->MediaPlayerOpenNotify(value);
}

void SubPanelController::sendEmbeddedAudioStatus(bool value) {
    if (sNotify)
        sNotify->sendEmbeddedAudioStatus(value);
}

void SubPanelController::sendEmbeddedAudioStatusForInitial(bool value) {
    if (sNotify)
        sNotify->sendEmbeddedAudioStatusForInitial(value);
}

void SubPanelController::enterRecordingPanel() {
    if (sNotify)
        sNotify->enterRecordingPanel();
}
