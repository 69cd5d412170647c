// SMPTE ST 436 ANC packets: one packet as the ANC data element carries it, and the packets of one
// edit unit in order.
#pragma once

#include <wtqx/util/assertion.h>

#include <cstdint>
#include <vector>

struct MXFANCPacket {
    std::uint16_t lineNumber = 0;
    std::uint8_t wrappingType = 0;
    std::uint8_t payloadSampleCoding = 0;
    std::uint16_t payloadSampleCount = 0;
    std::vector<unsigned char> payload;

    // Bits per payload sample of an ST 436 sample coding: 8 for 4, 5, 6, 10, 11, 12; 10 for 7, 8, 9;
    // other codings fail with "valid payloadSampleCoding".
    static unsigned char bitsPerSample(unsigned char payloadSampleCoding) {
        switch (payloadSampleCoding) {
        case 4:
        case 5:
        case 6:
        case 10:
        case 11:
        case 12:
            return 8;
        case 7:
        case 8:
        case 9:
            return 10;
        default:
            util::assertion_check(false, "valid payloadSampleCoding");
            return 0;
        }
    }
};

typedef std::vector<MXFANCPacket> MXFANCFrameValue;
