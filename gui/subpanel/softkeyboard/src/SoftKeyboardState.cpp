#include <softkeyboard/SoftKeyboardState.h>

SoftKeyboardState::SoftKeyboardState(int language, int mode, int limitType) {
    judgeLimitMode(language, mode, limitType);
    initialWestFlag();
}

void SoftKeyboardState::judgeLimitMode(int language, int mode, int limitType) {
    switch (limitType) {
    case 1:
        m_language = static_cast<uint32_t>(language);
        m_mode = static_cast<uint32_t>(mode);
        m_preMode = 0;
        break;
    case 2:
        m_language = 11;
        m_mode = 0;
        break;
    case 3:
        m_language = 11;
        m_mode = 2;
        break;
    default:
        m_language = static_cast<uint32_t>(language);
        m_mode = 0;
        break;
    }
    m_page = 0;
}

void SoftKeyboardState::clearPageFlags() {
    m_page = 0;
    m_spaceChange = 0;
    m_shift = 0;
    m_capsLock = 0;
}

void SoftKeyboardState::HalfPageUp() {
    if (m_page == 1)
        m_page = 0;
    else if (m_page == 2)
        m_page = 1;
    else if (m_page == 0)
        m_page = 2;
}

void SoftKeyboardState::HalfPageDown() {
    if (m_page == 1)
        m_page = 2;
    else if (m_page == 2)
        m_page = 0;
    else if (m_page == 0)
        m_page = 1;
}

void SoftKeyboardState::FullPageUp() {
    if (m_page == 0)
        m_page = 1;
    else if (m_page == 1)
        m_page = 0;
}

void SoftKeyboardState::FullPageDown() {
    FullPageUp();
}

void SoftKeyboardState::switchKeyboardCapsLock() {
    FullPageUp();
}

void SoftKeyboardState::initial() {
    m_mode = 0;
    clearPageFlags();
}

void SoftKeyboardState::initialWestFlag() {
    m_west = isAsian(m_language) ? 0 : 1;
}

void SoftKeyboardState::PageUp() {
    if (m_mode == 2)
        HalfPageUp();
    else if (m_mode == 3)
        FullPageUp();
}

void SoftKeyboardState::PageDown() {
    if (m_mode == 2)
        HalfPageDown();
    else if (m_mode == 3)
        FullPageDown();
}

void SoftKeyboardState::switchCapsLock() {
    if (m_mode > 1)
        return;
    m_capsLock = m_capsLock ? 0 : 1;
    m_page = m_page == 0 ? 1 : 0;
}

void SoftKeyboardState::switchShift() {
    m_shift = m_shift ? 0 : 1;
    m_page = m_page == 0 ? 1 : 0;
}

void SoftKeyboardState::switchMotherLang() {
    if (m_mode == 0)
        return;
    clearPageFlags();
    m_mode = 0;
}

void SoftKeyboardState::switchAppendLang() {
    if (m_mode == 0 || ((m_mode == 2 || m_mode == 3) && !m_west)) {
        clearPageFlags();
        m_mode = 1;
    }
}

void SoftKeyboardState::switchFullSymple() {
    if (m_mode != 2)
        return;
    clearPageFlags();
    m_mode = 3;
}

void SoftKeyboardState::switchHalfSymple() {
    if (m_mode == 0) {
        m_preMode = 0;
    } else if (m_mode == 1) {
        if (m_west)
            return;
        m_preMode = 1;
    } else if (m_mode != 3) {
        return;
    }
    clearPageFlags();
    m_mode = 2;
}

void SoftKeyboardState::switchSpaceChangeFlag() {
    m_spaceChange = m_spaceChange ? 0 : 1;
}

KEYBOARD_STATE SoftKeyboardState::getKeyBoardState() {
    KEYBOARD_STATE s;
    s.language = m_language;
    s.mode = m_mode;
    s.page = m_page;
    return s;
}
