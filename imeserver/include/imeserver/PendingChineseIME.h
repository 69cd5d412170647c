// Stands in for the Chinese input method (numbers 1 and 4) until its engine exists: every key is
// left to the client.
#pragma once

#include <imeserver/IIMEInterface.h>

class PendingChineseIME : public IIMEInterface {
public:
    int keyProcess(IMEDefine::_ime_key_event*) override { return ime::kResultNotMine; }
    std::wstring getSelection() override { return std::wstring(); }
    std::vector<std::wstring>* getPinYin() override { return &mEmpty; }
    std::vector<std::wstring>* getCandidate() override { return &mEmpty; }
    std::vector<std::wstring>* getAllCandidate() override { return &mEmpty; }
    void setCursorPos(unsigned int) override {}
    unsigned int getCursorPos() override { return 0; }

private:
    std::vector<std::wstring> mEmpty;
};
