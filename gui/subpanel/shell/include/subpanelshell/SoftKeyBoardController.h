// The soft keyboard object the sub panel serves on 95 for the other panels. Its behaviour comes with
// the soft keyboard; until then it accepts its calls and does nothing.
#pragma once

#include <ISoftKeyBoardController.h>

class SoftKeyBoardController : public ISoftKeyBoardController {
public:
    // Relayed to the main window, which shows the keyboard window.
    void show(SubCommonDefine::_tagSoftKeyBoardInitData data) override;
    void close() override {}
    void dummyClose() override {}
    void simpleClose() override {}
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData) override {}
    void sendLimitInfo(SubCommonDefine::_tag_limitInfo) override {}
    void closeLimitBalloon() override {}
    void registerCallBack(ISoftKeyBoardControllerCallBack* callback) override { delete callback; }
    void showMask() override {}
    void hideMask() override {}
};
