// Audio records and enumerations shared by the back-end and the panels.
#pragma once

#include <cstdint>
#include <string>

namespace LAAudioDefine {

// What the audio monitor listens to.
enum _emMONITOR_OBJECT : int32_t { MONITOR_PGM = 0, MONITOR_MIX = 1, MONITOR_PFL = 2 };

// Limiter/compressor mode of a channel strip. LIMITTER_NONE is no mode at all: what a channel out of
// range reports and what an unknown text in the older settings file reads as.
enum _emLIMITTER_TYPE : int32_t {
    LIMITTER_OFF = 0,
    LIMITTER_LIMITTER = 1,
    LIMITTER_COMPRESSOR = 2,
    LIMITTER_NONE = 3
};
// Expander mode of a channel strip; EXPANDER_NONE for a channel out of range.
enum _emEXPANDER_TYPE : int32_t {
    EXPANDER_OFF = 0,
    EXPANDER_EXPANDER = 1,
    EXPANDER_NOISE_GATE = 2,
    EXPANDER_NONE = 3
};
// Test oscillator frequency.
enum _emFREQ_TYPE : int32_t { FREQ_OFF = 0, FREQ_100HZ = 1, FREQ_1KHZ = 2, FREQ_10KHZ = 3 };
// Mic/line input level: high +4 dB, middle -20 dB, low -44 dB.
enum _emMICORLINE_LEVEL : int32_t { MICORLINE_HIGH = 0, MICORLINE_MIDDLE = 1, MICORLINE_LOW = 2 };
// Source of a fader's left or right signal.
enum _emINPUTASSIGNTYPE : int32_t {
    INPUT_ASSIGN_NONE = 0,
    INPUT_ASSIGN_MICORLINE1 = 1,
    INPUT_ASSIGN_MICORLINE2 = 2,
    INPUT_ASSIGN_MICORLINE3 = 3,
    INPUT_ASSIGN_MICORLINE4 = 4,
    INPUT_ASSIGN_MICORLINE5 = 5,
    INPUT_ASSIGN_MICORLINE6 = 6,
    INPUT_ASSIGN_HDMI2 = 7,
    INPUT_ASSIGN_HDMI4 = 8,
    INPUT_ASSIGN_SDI1 = 9,
    INPUT_ASSIGN_SDI3 = 10,
    INPUT_ASSIGN_SDI5 = 11,
    INPUT_ASSIGN_SDI6 = 12
};

// The six fader names of the audio setup, faders 1 to 6, as the panels receive them.
struct _tagFaderNameOfAudioSetup {
    std::wstring faderName[6];
};

} // namespace LAAudioDefine

#include <payload/LAAudioRecords.h>
