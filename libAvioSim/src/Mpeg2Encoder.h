// The encoder board's MPEG-2 video encoder, done in software: FFmpeg's mpeg2video coding interlaced
// pictures (top field first) at the coded size from 960 x 540 UYVY source frames.
#pragma once

#include "EncoderSetup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace avsim {

struct Mpeg2Settings {
    int width = 1920;
    int height = 1080;
    bool chroma422 = false;
    int rateNum = 30000;
    int rateDen = 1001;
    std::int64_t bitRate = 35000000;
    bool vbr = true;
    int vbvBits = 0x954000;
    int gop = 15;   // N
    int anchor = 3; // M: distance between anchor pictures
    bool closedGop = false;
    int threads = 4;
};

// The coding settings of an encoder set up so, in the running format.
Mpeg2Settings settingsOf(const EncoderSetup& setup, const EncFormat& format);

struct EsPicture {
    std::vector<std::uint8_t> data;
    int pictType = 0;     // 1 I, 2 P, 3 B
    std::int64_t pts = 0; // display index
};

class Mpeg2Encoder {
public:
    static constexpr int SOURCE_WIDTH = 960;
    static constexpr int SOURCE_HEIGHT = 540;
    static constexpr std::size_t SOURCE_FRAME = 960 * 540 * 2;

    Mpeg2Encoder();
    ~Mpeg2Encoder();
    Mpeg2Encoder(const Mpeg2Encoder&) = delete;
    Mpeg2Encoder& operator=(const Mpeg2Encoder&) = delete;

    bool open(const Mpeg2Settings& settings, std::string* error);
    // Codes one picture from a UYVY source frame (a mid-grey picture when null) and appends the
    // pictures the encoder hands out (coded order).
    bool encode(const std::uint8_t* uyvy, std::vector<EsPicture>& out);
    // Drains the pictures the encoder still holds.
    bool flush(std::vector<EsPicture>& out);
    std::int64_t picturesIn() const { return next_pts_; }

    static const std::uint8_t SEQUENCE_END[4];

private:
    bool drain(std::vector<EsPicture>& out);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t next_pts_ = 0;
};

} // namespace avsim
