// The soft keyboard service object: served on 95 for the other panels (the factory's object) and held
// by the main window for the sub panel's own input context. Every operation reaches the keyboard
// window through the main controller's signals, on the GUI thread and in call order; while the main
// controller does not exist (start-up) every call is ignored.
#pragma once

#include <ISoftKeyBoardController.h>

#include <QObject>

class SoftKeyBoardController : public QObject, public ISoftKeyBoardController {
    Q_OBJECT
public:
    // ownsCallBacks: the registered callbacks are proxies made for this object (the served one) and
    // are released when replaced; the in-process object registers the input context itself.
    explicit SoftKeyBoardController(bool ownsCallBacks = true) : mOwnsCallBacks(ownsCallBacks) {}

    void show(SubCommonDefine::_tagSoftKeyBoardInitData data) override;
    void close() override;
    void dummyClose() override;
    void simpleClose() override;
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData key) override;
    void sendLimitInfo(SubCommonDefine::_tag_limitInfo info) override;
    void closeLimitBalloon() override;
    // Ends the previous client's use of the keyboard, then makes the caller the client.
    void registerCallBack(ISoftKeyBoardControllerCallBack* callback) override;
    void showMask() override;
    void hideMask() override;

private:
    bool mOwnsCallBacks;
};
