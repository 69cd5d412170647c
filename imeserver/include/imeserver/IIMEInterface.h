// The engine interface behind the server's one current input method, and the result kinds every
// input method answers a key with.
#pragma once

#include <payload/IMEDefine.h>

#include <string>
#include <vector>

namespace ime {

// Qt key codes the input methods tell apart; letters are 0x41 to 0x5A.
enum KeyCode : int {
    kKeyEscape = 0x01000000,
    kKeyBackspace = 0x01000003,
    kKeyDelete = 0x01000007,
    kKeyLeft = 0x01000012,
    kKeyRight = 0x01000014,
    kKeyControl = 0x01000021,
    kKeyChoose = -1, // the event chooses the candidate whose index is its text
};

enum Result : int {
    kResultComposing = 0,
    kResultCommit = 1,
    kResultAssociation = 2,
    kResultKorean = 3,
    kResultNotMine = 6,
    kResultReset = 8,
    kResultSilent = -1, // nothing is sent for the key
};

// The record's first member is the key's character (or a candidate index), the second its key code.
inline int keyText(const IMEDefine::_ime_key_event& e) {
    return e.iKey;
}
inline int keyCode(const IMEDefine::_ime_key_event& e) {
    return e.iState;
}

} // namespace ime

class IIMEInterface {
public:
    virtual ~IIMEInterface() {}
    virtual int keyProcess(IMEDefine::_ime_key_event* event) = 0;
    virtual std::wstring getSelection() = 0;
    // The lists stay the input method's and are valid until its next call.
    virtual std::vector<std::wstring>* getPinYin() = 0;
    virtual std::vector<std::wstring>* getCandidate() = 0;
    virtual std::vector<std::wstring>* getAllCandidate() = 0;
    virtual void setCursorPos(unsigned int pos) = 0;
    virtual unsigned int getCursorPos() = 0;
};
