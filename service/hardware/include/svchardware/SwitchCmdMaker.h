// Switcher (video) command bodies of the switcher board: register writes 03, count, area, block,
// then parameter and value bytes (16-bit values and floats big-endian). Each encoder fills a caller's
// zeroed buffer, stores the body length and returns true; a null buffer gives length 0 and false; a
// selector outside the values the board knows is refused (false, nothing written).
#pragma once

namespace SWITCHER_DEVICE {

enum emEffect_Address : int {
    EFFECT_PGM = 0,
    EFFECT_NEXT = 1,
    EFFECT_AUX = 2,
    EFFECT_SYSTEM = 3,
    EFFECT_FM = 4
};
enum emKeyer_TYPE : int {
    KEYER_BG = 0,
    KEYER_FG1 = 1,
    KEYER_FG2 = 2,
    KEYER_TITLE1 = 3,
    KEYER_TITLE2 = 4,
    KEYER_LOGO1 = 5,
    KEYER_LOGO2 = 6,
};
// Crosspoint index 0 to 5 are the input ports 1 to 6; 6 is "nothing selected"; 9 and 10 the frame
// memories of the two titles; 14 the fill source of the foreground keys.
enum emXPID_TYPE : int {
    XPID_INPUT1 = 0,
    XPID_NONE = 6,
    XPID_TITLE1_FM = 9,
    XPID_TITLE2_FM = 10,
    XPID_FG_SRC = 14
};

// Title 1, title 2, logo 1, logo 2, foreground key 1, foreground key 2.
struct tagKeyerStatus {
    bool bTitle1 = false;
    bool bTitle2 = false;
    bool bLogo1 = false;
    bool bLogo2 = false;
    bool bKey1 = false;
    bool bKey2 = false;
};
// The first flag is the background.
struct tagNextTransitionStatus {
    bool flags[6] = {};
};

} // namespace SWITCHER_DEVICE

class SwitchCmdMaker {
public:
    static bool makeXptCmd(unsigned char* buf, int& len, int keyer, int xpid, int area);
    static bool makeXptFGSrcCmd(unsigned char* buf, int& len, int keyer, int xpid, int area);
    static bool makeAuxXptCmd(unsigned char* buf, int& len, int xpid);
    static bool makeKeyAnalogCmd(unsigned char* buf, int& len, int value, int keyAnalogId, int keyer,
                                 int area);
    static bool makeKeyMaskCmd(unsigned char* buf, int& len, bool flag, int keyer, int area);
    static bool makeKeyTypeCmd(unsigned char* buf, int& len, int keyType, int keyer, int area);
    static bool makeChromakeyAnalogCmd(unsigned char* buf, int& len, int value, int chromaAnalogId, int keyer,
                                       int area);
    static bool makeChromakeyColorCancelCmd(unsigned char* buf, int& len, bool flag, int keyer, int area);
    static bool makeChromakeyMixModeCmd(unsigned char* buf, int& len, bool flag, int keyer, int area);
    static bool makeChromakeyWindowCmd(unsigned char* buf, int& len, bool flag, int keyer, int area);
    static bool makeChromakeyActiveCmd(unsigned char* buf, int& len, bool flag, int keyer, int area);
    static bool makeLogoPosition(unsigned char* buf, int& len, int logoNo, int value, int position, int area);
    static bool makeKeySetup(unsigned char* buf, int& len, bool flag, int keyer);
    static bool makeSwitcherOutFixedCmd(unsigned char* buf, int& len, int videoSource, int outFixed);
    static bool makeAuxAssignCmd(unsigned char* buf, int& len, int auxType);
    static bool makeVideoFormatCmd(unsigned char* buf, int& len, int format);
    static bool makeFrameMemoryCmd(unsigned char* buf, int& len, int a, int b);
    static bool makeImaproRszMatteCmd(unsigned char* buf, int& len, int value, int matteId, int keyer,
                                      int area);
    static bool makeImaproRszAnalogCmd(unsigned char* buf, int& len, int value, int analogId, int keyer,
                                       int area);
    static bool makeImaproRszStatusCmd(unsigned char* buf, int& len, int status, int keyer, int area);
    static bool makeImaproRszPushButtonCmd(unsigned char* buf, int& len, bool flag, int pushButtonId,
                                           int keyer, int area);
    static bool makeImaproRszJoystickCmd(unsigned char* buf, int& len, float value, int transformValueId,
                                         int keyer, int area);
    static bool makeTransitionTypeCmd(unsigned char* buf, int& len, int keyer, int type);
    static bool makeNextTransitionCmd(unsigned char* buf, int& len,
                                      const SWITCHER_DEVICE::tagNextTransitionStatus& s);
    static bool makeAutoTransitionCmd(unsigned char* buf, int& len, int keyer, int rate);
    static bool makeWipePatternCmd(unsigned char* buf, int& len, int pattern);
    static bool makeCopyKeyerCmd(unsigned char* buf, int& len, int keyer);
    static bool makeKeyerOnOffCmd(unsigned char* buf, int& len, bool on,
                                  const SWITCHER_DEVICE::tagKeyerStatus& s, int area);
    static bool makeKeyPriorityCmd(unsigned char* buf, int& len, bool reverse, unsigned value, int area);

    // The mappings the encoders apply.
    static unsigned char getEffectAddrValue(int area);
    static unsigned char getKeyAnalogKeyNo(int keyer);
    static unsigned char getChromakeyKeyNo(int keyer);
    static unsigned char getEffectImaproNo(int keyer);
    // Crosspoint code of an index; an index above 14 gives 24; false for a negative index.
    static bool getXpidValue(int xpid, unsigned char& code);
    static unsigned char getTransitionKeyerCode(int keyer);
    static unsigned char getSwitchFlag(bool flag) { return flag ? 1 : 0; }
};
