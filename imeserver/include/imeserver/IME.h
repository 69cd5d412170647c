// The served object of interface 39: the one current input method and the last registered callback.
// Calls run one at a time, each to its end before the next starts (on the receiver's worker, or on the
// connection thread that read a call finding the receiver idle); nothing here is locked.
#pragma once

#include "IIME.h"

#include <imeserver/IIMEInterface.h>

#include <functional>
#include <string>
#include <vector>

class IME : public IIME {
public:
    // Makes the input method of a number (none for a number without one).
    using Maker = std::function<IIMEInterface*(int number)>;
    static constexpr int kJapanese = 2;

    explicit IME(Maker maker = &IME::createMethod);
    ~IME() override;
    IME(const IME&) = delete;
    IME& operator=(const IME&) = delete;

    void receiveKeyEvent(IMEDefine::_ime_key_event keyEvent) override;
    void switchIM(int imType) override;
    void setCursorPos(int pos) override;
    // The callback becomes the IME's (a replaced one is deleted); none leaves keys unanswered.
    void registerCallBack(IIMECallBack* callback) override;

    // 1 pinyin, 2 Japanese, 3 Korean, 4 Cangjie (the Chinese input method switched at once).
    static IIMEInterface* createMethod(int number);
    // The reply to a key, its candidate list cut after the last whole string that lets the payload
    // fit one frame (counts and sizes describe what is sent).
    static IMEDefine::_controlresult buildResult(const std::wstring& selection,
                                                 const std::vector<std::wstring>* composition,
                                                 const std::vector<std::wstring>* candidates, int result,
                                                 unsigned int cursor);

    int currentNumber() const { return mNumber; }

private:
    Maker mMaker;
    IIMECallBack* mCallback = nullptr;
    IIMEInterface* mMethod = nullptr;
    int mNumber = kJapanese;
};
