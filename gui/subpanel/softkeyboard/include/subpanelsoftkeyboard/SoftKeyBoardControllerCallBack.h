// The keyboard's client callback that does nothing: what a client without a text field of its own
// registers.
#pragma once

#include <ISoftKeyBoardController.h>

class SoftKeyBoardControllerCallBack : public ISoftKeyBoardControllerCallBack {
public:
    void sendInputString(std::wstring) override {}
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData) override {}
    void sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos) override {}
    void sendInputStringOnEnterPressing(std::wstring) override {}
    void sendSoftKeyboardState(bool) override {}
    void sendInputStringOnTextChanged(std::wstring) override {}
};
