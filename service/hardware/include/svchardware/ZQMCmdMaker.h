// Framing of switcher-board command bodies (on the one frame codec every side of the board shares)
// and the byte helpers the body encoders use.
#pragma once

#include <J4Avio/J4AvioDef.h>
#include <J4Avio/mcs_frame.h>

class ZQMCmdMaker {
public:
    // Builds the frame of n body bytes into the packet record; the frame length n + 11, or -1 when
    // the body does not fit the record or an argument is missing.
    static int MCSMakeCmnCmd(_MCSCommonProtocol* packet, const MCS_COMMON_ID_SET& ids,
                             const unsigned char* body, int n);
    // The family's frame; the frame length through length. False (length 0) when nothing was built.
    static bool makeSwitchCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n);
    static bool makeAudioCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n);
    static bool makeCameraCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n);
    static bool makeUtilityCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n);
};

class BaseCmdMaker {
public:
    // Copies the template's body (its first byte is the body length); the count, -1 without a pointer.
    static int copyCmd(unsigned char* destination, const unsigned char* templ);
    static int copyCmdBody(unsigned char* destination, const unsigned char* source, int n);
    static void setByteValue(unsigned char* buffer, int position, int value);
    static void setByteValueL(unsigned char* buffer, int position, int value);
    static void setDoubleByteValue(unsigned char* buffer, int position, int value);
};
