// The encoder's option and sequence state as the card's encoder manager keeps it: presets, the public
// option and parameter records applied field by field, the sequence completion that fills every value
// left 0, and the records written back to the caller.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <cstdint>

namespace avsim {

// The running video format as the encoder sees it.
struct EncFormat {
    int width = 1920;
    int height = 1080;
    int rate = 60; // rate column of the format table (fields for interlaced formats)
    bool progressive = false;
    int rateNum = 30000; // frames per second as a fraction
    int rateDen = 1001;

    // The two system formats: code 3 is 1080/50i, any other the 1080/59.94i one.
    static EncFormat fromCode(int videoFormat);
};

class EncoderSetup {
public:
    static constexpr J4_RESULT ERR_PRESET = static_cast<J4_RESULT>(0x88000007);

    explicit EncoderSetup(const EncFormat& format);

    // Applies a preset (1, 16, 17, 18, 32, 33: the MPEG-2 ones) and completes the sequence; any other
    // number is refused with ERR_PRESET and changes nothing.
    J4_RESULT applyPreset(int preset);
    // Applies an option record: a preset when bit 0x40 is set (and valid), otherwise the flagged fields;
    // rejected fields have their bit cleared in the record.
    J4_RESULT applyOption(EncOption* option);
    // Applies the flagged fields of a parameter record; rejected fields have their bit cleared.
    J4_RESULT applyParam(EncParam* param);

    void getOption(EncOption& option) const;
    void getParam(EncParam& param) const;

    bool isMpeg2() const { return codecType == 1; }

    // State (the two board records of the encoder, by field).
    int preset = 0;
    int encMode = 6;
    int codecType = 1; // 0 H.264, 1 MPEG-2
    int codingType = 0;
    int bitDepthCode = 0;
    int fieldStrFlag = 0;
    int inputWidth = 0, inputHeight = 0;
    int codedWidth = 0, codedHeight = 0;

    std::uint32_t bitRate = 0;
    std::uint32_t vbvSize = 0;
    int vbrMode = 0;
    int chromaCode = 1; // 0 4:0:0, 1 4:2:0, 2 4:2:2, 3 4:4:4
    int frameRateCode = 0;
    int aspectCode = 0;
    int sliceNum = 0;
    int deblockFilt = 0, vFilt = 0, storedBMode = 0;
    int mPara = 0, nPara = 0, iStart = 0, gopClosed = 0;
    int profile = 0, level = 0;
    int qExt = 1, dispExt = 0;
    int seqFlag = 0;

private:
    void completeSequence();
    void recomputeVbv();
    EncFormat format_;
};

} // namespace avsim
