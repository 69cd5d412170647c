// Picture conversion and scaling of the codec layer: which formats and sizes it takes, their sizes in
// bytes, and round trips that must keep every luma byte.
#include <mediacodec/PictureConverter.h>
#include <mediacodec/frame.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using mc::fourcc;
using mc::PictureConverter;

TEST(PictureConverter, FormatsAndFrameBytes) {
    // Packed 4:2:2 takes 2 bytes a pixel (960 * 540 * 2 = 1036800), 4:2:0 takes 1.5, and RGB 3 or
    // 4. A result of 0 means refused. RGB may have odd sides (961 * 541 * 3 = 1559703), but UYVY
    // needs an even width and I420 an even height, as their chroma is shared between pixels; 8194
    // is even and still refused, for its size.
    const struct {
        uint32_t code;
        int w, h;
        size_t bytes;
    } cases[] = {
        {fourcc("UYVY"), 960, 540, 1036800}, {fourcc("VYUY"), 960, 540, 1036800},
        {fourcc("I420"), 960, 540, 777600},  {fourcc("YV12"), 960, 540, 777600},
        {fourcc("BGRA"), 960, 540, 2073600}, {fourcc("ARGB"), 960, 540, 2073600},
        {fourcc("RGB3"), 960, 540, 1555200}, {fourcc("BGR3"), 961, 541, 1559703},
        {fourcc("UYVY"), 961, 540, 0},       {fourcc("I420"), 960, 541, 0},
        {fourcc("NV12"), 960, 540, 0},       {fourcc("UYVY"), 0, 540, 0},
        {fourcc("UYVY"), 960, -2, 0},        {fourcc("UYVY"), 8194, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureConverter::frameBytes(c.code, c.w, c.h), c.bytes)
            << std::hex << c.code << std::dec << " " << c.w;
    EXPECT_TRUE(PictureConverter::supported(fourcc("VYUY")));
    EXPECT_FALSE(PictureConverter::supported(fourcc("v210")));
}

TEST(PictureConverter, RefusedSetUpsFailEveryConversion) {
    // 4 bytes a pixel is the most any 64 x 64 format here needs.
    std::vector<uint8_t> a(64 * 64 * 4), b(64 * 64 * 4);
    PictureConverter unknown(fourcc("NV12"), 64, 64, fourcc("UYVY"), 64, 64);
    EXPECT_FALSE(unknown.valid());
    EXPECT_FALSE(unknown.convert(a.data(), b.data()));
    // BGRA alone could be 63 wide; one side that does not fit makes the whole converter invalid.
    PictureConverter odd(fourcc("UYVY"), 63, 64, fourcc("BGRA"), 63, 64);
    EXPECT_FALSE(odd.valid());
    PictureConverter good(fourcc("UYVY"), 64, 64, fourcc("BGRA"), 64, 64);
    ASSERT_TRUE(good.valid());
    // A null buffer fails just that call: the converter stays usable, as the last conversion
    // shows.
    EXPECT_FALSE(good.convert(nullptr, b.data()));
    EXPECT_FALSE(good.convert(a.data(), nullptr));
    EXPECT_TRUE(good.convert(a.data(), b.data()));
}

// 4:2:2 to 4:2:0 and back keeps luma exactly; VYUY output is UYVY with the chroma bytes swapped.
TEST(PictureConverter, PlanarAndPackedRoundTrips) {
    const int w = 32, h = 16;
    std::vector<uint8_t> uyvy(size_t(w) * h * 2);
    // The fixed seed gives the same bytes on every run, from 16 to 235.
    std::mt19937 rng(11);
    for (auto& b : uyvy)
        b = uint8_t(16 + rng() % 220);
    std::vector<uint8_t> i420(PictureConverter::frameBytes(fourcc("I420"), w, h));
    std::vector<uint8_t> back(uyvy.size()), vyuy(uyvy.size());
    ASSERT_TRUE(
        PictureConverter(fourcc("UYVY"), w, h, fourcc("I420"), w, h).convert(uyvy.data(), i420.data()));
    ASSERT_TRUE(
        PictureConverter(fourcc("I420"), w, h, fourcc("UYVY"), w, h).convert(i420.data(), back.data()));
    // In UYVY the luma sits at the odd bytes. Chroma is left out of the comparison because 4:2:0
    // keeps only half of its rows, so random chroma cannot come back.
    for (size_t i = 1; i < uyvy.size(); i += 2)
        ASSERT_EQ(back[i], uyvy[i]) << i;
    ASSERT_TRUE(
        PictureConverter(fourcc("UYVY"), w, h, fourcc("VYUY"), w, h).convert(uyvy.data(), vyuy.data()));
    // Each group of 4 bytes holds two pixels, U Y V Y; bytes 0 and 2 change places and the two
    // luma bytes stay.
    for (size_t i = 0; i < uyvy.size(); i += 4) {
        ASSERT_EQ(vyuy[i], uyvy[i + 2]);
        ASSERT_EQ(vyuy[i + 1], uyvy[i + 1]);
        ASSERT_EQ(vyuy[i + 2], uyvy[i]);
        ASSERT_EQ(vyuy[i + 3], uyvy[i + 3]);
    }
    ASSERT_TRUE(
        PictureConverter(fourcc("VYUY"), w, h, fourcc("UYVY"), w, h).convert(vyuy.data(), back.data()));
    // Swapping loses nothing, so here every byte must return, chroma included.
    EXPECT_EQ(back, uyvy);
}

// BT.601 video range: black and white UYVY give RGB 0 and 255, and full-range RGB grey 128 gives Y 126.
TEST(PictureConverter, VideoRangeOnTheYuvSide) {
    // Four pixels in one row, black and white by turns: luma 16 and 235 with neutral chroma of
    // 128. A height of 1 is allowed, as 4:2:2 shares chroma only along the row.
    const uint8_t uyvy[8] = {128, 16, 128, 235, 128, 16, 128, 235};
    uint8_t bgra[16] = {};
    ASSERT_TRUE(PictureConverter(fourcc("UYVY"), 4, 1, fourcc("BGRA"), 4, 1).convert(uyvy, bgra));
    EXPECT_EQ(bgra[0], 0);
    // Byte 4 is the blue of the second pixel, the white one, and byte 6 its red.
    EXPECT_EQ(bgra[4], 255);
    EXPECT_EQ(bgra[6], 255);
    const uint8_t grey[12] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    uint8_t out[8] = {};
    ASSERT_TRUE(PictureConverter(fourcc("RGB3"), 4, 1, fourcc("UYVY"), 4, 1).convert(grey, out));
    EXPECT_NEAR(out[1], 126, 1); // 16 + 128 * 219 / 255
    // Grey has no colour, so chroma must be exactly the neutral 128.
    EXPECT_EQ(out[0], 128);
}

TEST(PictureConverter, ScalingKeepsAFlatPictureFlat) {
    std::vector<uint8_t> in(PictureConverter::frameBytes(fourcc("BGR3"), 1920, 1080));
    // The three channels get values far apart, so that swapped or mixed channels would show as
    // well as a wrong scale.
    for (size_t i = 0; i < in.size(); i += 3)
        in[i] = 30, in[i + 1] = 140, in[i + 2] = 220;
    std::vector<uint8_t> out(PictureConverter::frameBytes(fourcc("BGR3"), 960, 540));
    PictureConverter scaler(fourcc("BGR3"), 1920, 1080, fourcc("BGR3"), 960, 540);
    ASSERT_TRUE(scaler.convert(in.data(), out.data()));
    for (size_t i = 0; i < out.size(); i += 3) {
        // One step either way is left for rounding in the scaler's weights.
        ASSERT_NEAR(out[i], 30, 1) << i;
        ASSERT_NEAR(out[i + 1], 140, 1) << i;
        ASSERT_NEAR(out[i + 2], 220, 1) << i;
    }
}

} // namespace
