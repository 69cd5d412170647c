// The records and codes of the sub panel's served interfaces: the controller the main panel drives,
// the soft keyboard every panel types with, and the titler's folder status.
#pragma once

#include <cstdint>
#include <string>

namespace SubCommonDefine {

// A key command forwarded from the sub panel's keyboard: 1 Tab, 2 Space, 3 to 14 F1 to F12, 15 Home,
// 16 End, 17 PageUp, 18 PageDown, 19 F34, 20 F35.
enum KEYBOARD_TYPE : int32_t {
    KEY_NONE = 0,
    KEY_TAB = 1,
    KEY_SPACE = 2,
    KEY_F1 = 3,
    KEY_F12 = 14,
    KEY_HOME = 15,
    KEY_END = 16,
    KEY_PAGE_UP = 17,
    KEY_PAGE_DOWN = 18,
    KEY_F34 = 19,
    KEY_F35 = 20
};

// Which take the embedded-audio page asked for; passed through unchanged.
enum EMBEDDED_TAKE_TYPE : int32_t { EMBEDDED_TAKE_NONE = 0, EMBEDDED_TAKE_CUT = 1, EMBEDDED_TAKE_AUTO = 2 };

// The sub panel's button signals (the dynamic tab a selection opens).
enum _SIGNAL_TYPE : int32_t {
    SIGNAL_EFFECT = 0,
    SIGNAL_LOGO1 = 1,
    SIGNAL_LOGO2 = 2,
    SIGNAL_INPUT = 3,
    SIGNAL_TITLE1 = 4,
    SIGNAL_TITLE2 = 5,
    SIGNAL_CAMERA = 6,
    SIGNAL_HIDE_TITLE_EFFECT_LOGO = 7,
    SIGNAL_HIDE_CAMERA = 8,
    SIGNAL_SHOW_MEDIA_PLAYER = 9,
    SIGNAL_HIDE_MEDIA_PLAYER = 10
};
using SIGNALTYPE = _SIGNAL_TYPE;

// The input the main panel selected (-1 as input number: none).
struct _tagInputData {
    int iClientID = 0;
    int iInputNo = -1;
    int iPortNum = 0;
    int iConnector = 0;
    int iVideoFormat = 0;
    int iInputType = 0;
    std::wstring wstrInputName;
    int iInputID = -1;
    bool bIsCamera = false;
};

struct _tagEffectData {
    int iClientID = 0;
    int iEffectID = -1;
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fDensity = 0.0f;
};

// iLayer other than 0: the second title layer.
struct _tagTitleData {
    int iClientID = 0;
    int iTitleID = -1;
    int iLayer = 0;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    float fSize = 0.0f;
};

// iLayer other than 0: the second logo layer.
struct _tagLogoData {
    int iClientID = 0;
    int iLogoID = -1;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    int iLayer = 0;
};

struct _tagAutoChromakeyInfo {
    int iClientID = 0;
    float fValues[11] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// What the soft keyboard opens with. A record made without a widget: input mode 1, reserved 100,
// at most 300 characters.
struct _tagSoftKeyBoardInitData {
    int iInputMode = 1;
    std::wstring wstrTitle;
    int iKeyboardMode = 0;
    int iReserved = 100;
    std::wstring wstrText;
    int iCursorPos = 0;
    int iSelectionStart = 0;
    int iSelectionEnd = 0;
    int iSelectionMode = 0;
    std::wstring wstrLimitCondition;
    int iMaxLength = 300;
};

// iReserved of the keyboard's opening record: the field shows its text (the default) or masks it (a
// secret's field, such as a stream key); the keyboard's edit box then masks it the same way.
constexpr int SOFTKEYBOARD_TEXT_PLAIN = 100;
constexpr int SOFTKEYBOARD_TEXT_MASKED = 101;

// The key type of the keyboard's closing notice (also the Qt event type of "keyboard closed").
constexpr int SOFTKEYBOARD_CLOSED_EVENT = 1100;

// One key event, either way; the keyboard's closing notice is {1100, 0, 0, "", false, 1}.
struct _tagSoftKeyBoardKeyData {
    int iType = 0;
    int iKey = 0;
    int iModifiers = 0;
    std::wstring wstrText;
    bool bAutoRepeat = false;
    int iNativeKey = 0;
};

// The keyboard's limit balloon; code 0 clears it.
struct _tag_limitInfo {
    std::wstring wstrCaption;
    std::wstring wstrMessage;
    int iCode = 0;
};

// A cursor or selection change on the keyboard: mode 0 cursor to current, 1 begin to end, 2 all.
struct _tagSoftKeyBoardKeyTextSelectionPos {
    int iBegin = 0;
    int iEnd = 0;
    int iCurrent = 0;
    int iMode = 0;
};

// A folder state the titler reports to the sub panel.
struct _tagFOLDER_TYPE {
    int iFolderStatus = 0;
    std::wstring wstrPath;
};

} // namespace SubCommonDefine
