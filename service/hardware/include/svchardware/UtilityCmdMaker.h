// Utility command bodies of the switcher board (panel back-lights, the board's date and time, system
// audio, general-purpose outputs): 32-bit big-endian words, the first the command number.
#pragma once

#include <payload/SystemSetupDef.h>

class UtilityCmdMaker {
public:
    static bool makePanelLCDCmd(unsigned char* buf, int& len, int panel, int level);
    static bool makeMainPanelLCDCmd(unsigned char* buf, int& len, int level) {
        return makePanelLCDCmd(buf, len, 0, level);
    }
    static bool makeSubPanelLCDCmd(unsigned char* buf, int& len, int level) {
        return makePanelLCDCmd(buf, len, 1, level);
    }
    // Refuses a year before 2000 and any field that two BCD digits cannot hold.
    static bool makeSystemTimeCodeCmd(unsigned char* buf, int& len,
                                      const SystemSetupDef::tagSystemSystemSetupDate& date,
                                      const SystemSetupDef::tagSystemSystemSetupTime& time);
    static bool makeSystemAudioCmd(unsigned char* buf, int& len, bool flag);
    static bool makeGPIOCmd(unsigned char* buf, int& len, int value);
    // Two BCD digits of a number below 100.
    static unsigned decimalToHex(unsigned v) { return (v / 10) * 16 + v % 10; }
};
