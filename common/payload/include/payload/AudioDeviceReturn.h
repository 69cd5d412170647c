// Audio records that cross from the hardware layer to the audio controllers of the switcher logic:
// the channel records the audio setters take, the switcher board's audio status as its consumers read
// it, and the record in which a received audio packet travels to the in-process audio receiver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace AUDIO_DEVICE_RETURN {

// Fader 1 to 5, PGM, MIX.
struct _tagChannelOn {
    bool bFader1 = false;
    bool bFader2 = false;
    bool bFader3 = false;
    bool bFader4 = false;
    bool bFader5 = false;
    bool bPGM = false;
    bool bMIX = false;
};

struct _tagChannelLevel {
    int32_t iFader1 = 0;
    int32_t iFader2 = 0;
    int32_t iFader3 = 0;
    int32_t iFader4 = 0;
    int32_t iFader5 = 0;
    int32_t iPGM = 0;
    int32_t iMIX = 0;
};

struct _tagOSCOUTData {
    bool bOut1 = false;
    bool bOut2 = false;
};

struct _tagPFLStatus {
    bool bPFL1 = false;
    bool bPFL2 = false;
    bool bPFL3 = false;
    bool bPFL4 = false;
};

// The first 23 body bytes of the board's audio status packet. Bytes 1 and 3 are the left and right
// monitor values, 2 and 4 a second pair, 9, 11, 13 and 15 the gain reductions of the four dynamics
// channels; the other bytes are not read.
struct DeviceStatusSenseReturn {
    uint8_t data[23] = {};
};
static_assert(sizeof(DeviceStatusSenseReturn) == 23, "the status is the body's first 23 bytes");

} // namespace AUDIO_DEVICE_RETURN

namespace LAAudioCommandDefine {

// A received audio packet as it travels to the in-process audio receiver: the frame at its start.
struct _tagAudioCommand {
    uint8_t data[3088] = {};
};
static_assert(sizeof(_tagAudioCommand) == 3088, "record size of the in-process receiver");
static_assert(std::is_trivially_copyable<_tagAudioCommand>::value, "travels byte for byte");

} // namespace LAAudioCommandDefine

namespace HardwareCommandDefine {

// A reply or report on its way to a device controller: the command type, the 3081-byte packet record
// and the packet's length (natural alignment: 3092 bytes).
struct tagHardwareCommand {
    int32_t iType = 0;
    uint8_t packet[3081] = {};
    int32_t iLength = 0;
};
static_assert(sizeof(tagHardwareCommand) == 3092, "record size of the in-process receivers");
static_assert(offsetof(tagHardwareCommand, iLength) == 3088, "length after the padded packet");

} // namespace HardwareCommandDefine
