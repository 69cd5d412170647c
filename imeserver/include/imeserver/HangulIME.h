// Korean input: libhangul's two-set keyboard composes syllables from the typed letters; no candidates.
#pragma once

#include <imeserver/IIMEInterface.h>

#include <string>
#include <vector>

// Declares an input method that holds one libhangul context per object and presents its
// composition through the common engine interface. The context type is only declared here, so
// including this header does not require libhangul's own.
struct _HangulInputContext;

class HangulIME : public IIMEInterface {
public:
    // libhangul names its two-set (Dubeolsik) keyboard "2".
    static constexpr const char* kKeyboard = "2";

    HangulIME();
    ~HangulIME() override;
    // A copy would share the raw context pointer between two objects.
    HangulIME(const HangulIME&) = delete;
    HangulIME& operator=(const HangulIME&) = delete;

    int keyProcess(IMEDefine::_ime_key_event* event) override;
    std::wstring getSelection() override;
    std::vector<std::wstring>* getPinYin() override;
    std::vector<std::wstring>* getCandidate() override { return &mCandidates; }
    std::vector<std::wstring>* getAllCandidate() override { return &mCandidates; }
    void setCursorPos(unsigned int) override {}
    // The cursor stays at the end, counted in list entries.
    unsigned int getCursorPos() override { return static_cast<unsigned int>(mComposition.size()); }

private:
    _HangulInputContext* mContext = nullptr;
    std::vector<std::wstring> mComposition;
    std::vector<std::wstring> mCandidates;
    bool mComposing = false;
};
