#include <subpanelshell/SoftKeyBoardController.h>

#include <subpanelshell/SubMainController.h>

void SoftKeyBoardController::show(SubCommonDefine::_tagSoftKeyBoardInitData data) {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalShowSoftKeyBoardWindow(data);
}

void SoftKeyBoardController::close() {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalCloseSoftKeyBoardWindow();
}

void SoftKeyBoardController::dummyClose() {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalDummyCloseSoftKeyBoardWindow();
}

void SoftKeyBoardController::simpleClose() {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalSimpleCloseSoftKeyBoardWindow();
}

void SoftKeyBoardController::sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData key) {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalSendkeySoftKeyBoardWindow(key);
}

void SoftKeyBoardController::sendLimitInfo(SubCommonDefine::_tag_limitInfo info) {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSingalSendLimitInfo(info);
}

void SoftKeyBoardController::closeLimitBalloon() {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSingalCloseLimitBalloon();
}

void SoftKeyBoardController::registerCallBack(ISoftKeyBoardControllerCallBack* callback) {
    SubMainController* main = SubMainController::getInstance();
    if (!main) {
        if (mOwnsCallBacks)
            delete callback;
        return;
    }
    // The window closes for the previous client through the callback it holds, before the new one
    // is stored.
    main->sendSignalBeforeRegisterSoftKeyboardCB();
    main->setSoftKeyBoardCallBack(callback, mOwnsCallBacks);
}

void SoftKeyBoardController::showMask() {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalShowMask();
}

void SoftKeyBoardController::hideMask() {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalHideMask();
}
