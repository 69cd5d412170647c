// The records the codec layer exchanges, by field: what sits where is what the muxer and the
// encoders' consumers read.
#include <mediacodec/auxinfo.h>
#include <mediacodec/bufstream.h>
#include <mediacodec/frame.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Records, AccessUnitRecordFields) {
    mc::AccessUnitRecord au{};
    au.length = 1000;
    au.keyFrame = 1;
    au.muxerField = 2000000;
    au.dts = 27000000;
    au.pts = 27900900;
    uint8_t raw[32];
    std::memcpy(raw, &au, sizeof raw);
    int64_t pts;
    std::memcpy(&pts, raw + 24, 8);
    EXPECT_EQ(pts, 27900900);
    uint32_t at12;
    std::memcpy(&at12, raw + 12, 4);
    EXPECT_EQ(at12, 2000000u);
    mc::AudioFrameRecord aac{};
    aac.ticks = 576000;
    int64_t ticks;
    std::memcpy(raw, &aac, sizeof aac);
    std::memcpy(&ticks, raw + 8, 8);
    EXPECT_EQ(ticks, 576000);
}

TEST(Records, FourccIsLittleEndian) {
    EXPECT_EQ(mc::fourcc("UYVY"), 0x59565955u);
    EXPECT_EQ(mc::fourcc("BGRA"), 0x41524742u);
}

} // namespace
