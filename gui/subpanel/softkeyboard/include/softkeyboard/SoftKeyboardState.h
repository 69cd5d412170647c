// The keyboard's page chooser: language, mode and page of the key pad with the shift and caps-lock
// flags, as a pure value machine behind ISwitchKEyboard. The window asks it which page to show after
// every function key; it knows nothing of widgets, files or the X server.
#pragma once

#include <cstdint>

struct KEYBOARD_STATE {
    uint32_t language = 0;
    uint32_t mode = 0;
    uint32_t page = 0;
};

class ISwitchKEyboard {
public:
    virtual ~ISwitchKEyboard() {}
    virtual void PageUp() = 0;
    virtual void PageDown() = 0;
    virtual void switchCapsLock() = 0;
    virtual void switchShift() = 0;
    virtual void switchMotherLang() = 0;
    virtual void switchAppendLang() = 0;
    virtual void switchFullSymple() = 0;
    virtual void switchHalfSymple() = 0;
    virtual void switchSpaceChangeFlag() = 0;
    virtual KEYBOARD_STATE getKeyBoardState() = 0;
    virtual bool getCapsLockStatte() = 0;
    virtual bool getShiftState() = 0;
    virtual bool getSpaceChangeFlag() = 0;
    virtual bool getWestFlag() = 0;
    virtual bool PreModeIsMother() = 0;
};

class SoftKeyboardState : public ISwitchKEyboard {
public:
    // Limit types outside 0 to 3 start as the normal keyboard (0).
    SoftKeyboardState(int language, int mode, int limitType);

    void PageUp() override;
    void PageDown() override;
    void switchCapsLock() override;
    void switchShift() override;
    void switchMotherLang() override;
    void switchAppendLang() override;
    void switchFullSymple() override;
    void switchHalfSymple() override;
    void switchSpaceChangeFlag() override;
    KEYBOARD_STATE getKeyBoardState() override;
    bool getCapsLockStatte() override { return m_capsLock != 0; }
    bool getShiftState() override { return m_shift != 0; }
    bool getSpaceChangeFlag() override { return m_spaceChange != 0; }
    bool getWestFlag() override { return m_west != 0; }
    bool PreModeIsMother() override { return m_preMode == 0; }

    void HalfPageUp();
    void HalfPageDown();
    void FullPageUp();
    void FullPageDown();
    void initial();
    void initialWestFlag();
    void switchKeyboardCapsLock();
    void judgeLimitMode(int language, int mode, int limitType);

    // Languages 0, 1, 2 and 8 have an input method of their own.
    static bool isAsian(uint32_t language) {
        return language == 0 || language == 1 || language == 2 || language == 8;
    }

private:
    void clearPageFlags();

    uint32_t m_language = 0;
    uint32_t m_mode = 0;
    uint32_t m_preMode = 0;
    uint32_t m_page = 0;
    uint8_t m_spaceChange = 0;
    uint8_t m_shift = 0;
    uint8_t m_capsLock = 0;
    uint8_t m_west = 0;
};
