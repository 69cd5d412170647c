// Colour conversion and resizing through the codec layer: the emulated card's BGRA picture back to
// UYVY, I420 against a Python reference, byte layouts and refusals.
#include "StreamingTestSupport.h"

#include <streaming_common/ColorspaceConverter.h>
#include <streaming_common/VideoResizer.h>

#include <mediacodec/frame.h>

#include <avsim/RxLayout.h>
#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using testing_support::TempRoot;
constexpr int W = 960, H = 540;

// Keeps the first W * H * 2 = 1,036,800 bytes of the file, which is one picture at UYVY's two
// bytes a pixel.
std::vector<uint8_t> firstTestFrame() {
    std::vector<uint8_t> all = stest::readBytes(std::string(AVSIM_TESTDATA) + "/VideoData.yuv");
    all.resize(size_t(W) * H * 2);
    return all;
}

// True when both pixels of a UYVY group have RGB values inside 0..255 (BT.601, video range): the
// card's BGRA then holds them unclipped, so converting back can find the source again.
bool inGamut(const uint8_t* g) {
    // The group is laid out U, Y0, V, Y1. Chroma is stored around 128, so 128 means no colour and
    // d and e are signed offsets from it.
    const double d = g[0] - 128.0, e = g[2] - 128.0;
    // Both lumas share the one chroma pair, so a single pixel out of range rules out the whole
    // group.
    for (int y : {g[1], g[3]}) {
        // Video range puts black at 16 and white at 235. The factor 1.164 stretches that to
        // 0..255: y = 235 gives 1.164 * 219 = 254.9.
        const double c = 1.164 * (y - 16);
        // The three values are red, green and blue. With y = 235 and V = 240, red is 254.9 + 1.596
        // * 112 = 433.7, so the group is left out. The 1.5 of slack keeps groups that miss the
        // range by little more than rounding.
        for (double v : {c + 1.596 * e, c - 0.392 * d - 0.813 * e, c + 2.017 * d})
            if (v < -1.5 || v > 256.5)
                return false;
    }
    return true;
}

// The test picture's 4:2:2 edges pair one chroma with two lumas that RGB cannot hold; the card clips
// those, and no converter can bring them back, so the check covers the groups that stay in gamut
// (nearly all of them).
TEST(ColorspaceConverter, CardBgraPictureBackToUyvyStaysWithinTwo) {
    const std::vector<uint8_t> uyvy = firstTestFrame();
    ASSERT_EQ(uyvy.size(), size_t(W) * H * 2);
    std::vector<uint8_t> bgra(size_t(W) * H * 4);
    // The return value is the number of bytes written, 960 * 540 * 4 = 2,073,600 for a full
    // picture.
    ASSERT_EQ(avsim::uyvyToBgra(uyvy.data(), uyvy.size(), bgra.data()), bgra.size());
    std::vector<uint8_t> back(uyvy.size(), 0);
    ColorspaceConverter conv(mc::fourcc("BGRA"), mc::fourcc("UYVY"), W, H);
    ASSERT_TRUE(conv.convert(bgra.data(), back.data()));
    int worst = 0;
    size_t worstAt = 0, checked = 0;
    // Steps by whole groups of four bytes, two pixels each, because gamut is decided for a group
    // and not for a byte.
    for (size_t g = 0; g < uyvy.size(); g += 4) {
        if (!inGamut(&uyvy[g]))
            continue;
        ++checked;
        for (size_t i = g; i < g + 4; ++i) {
            const int d = std::abs(int(uyvy[i]) - int(back[i]));
            // The strict comparison keeps the first byte at which the largest difference occurs,
            // and the failure message names that byte.
            if (d > worst)
                worst = d, worstAt = i;
        }
    }
    // There are 259,200 groups, so more than 233,280 must have been compared. Without this floor,
    // a filter that skipped nearly everything would let the test pass with worst still at 0.
    EXPECT_GT(checked, uyvy.size() / 4 * 9 / 10);
    EXPECT_LE(worst, 2) << "at byte " << worstAt;
}

// A suite of its own, since GoogleTest does not let TEST and TEST_F share a suite name and
// ColorspaceConverter is used with plain TEST.
class ColorspaceFiles : public TempRoot {};

TEST_F(ColorspaceFiles, I420ToUyvyMatchesTheReference) {
    const int w = 64, h = 48;
    // 4,608 bytes: 3,072 of luma, then two chroma planes of 768 bytes, each 32 x 24.
    std::vector<uint8_t> i420(size_t(w) * h * 3 / 2);
    // The fixed seed gives the same picture on every run, so a mismatch can be reproduced.
    std::mt19937 rng(3);
    // rng() % 220 is 0..219, so the samples cover 16..235.
    for (auto& b : i420)
        b = uint8_t(16 + rng() % 220);
    const auto in = tempRoot.root() / "in.i420";
    const auto ref = tempRoot.root() / "ref.uyvy";
    stest::writeBytes(in, i420);
    // Starts as a failure, so a status that was never filled in cannot pass for success.
    int status = -1;
    stest::py("i420_ref.py",
              std::to_string(w) + " " + std::to_string(h) + " " + stest::quote(in.string()) + " " +
                  stest::quote(ref.string()),
              &status);
    ASSERT_EQ(status, 0);
    std::vector<uint8_t> out(size_t(w) * h * 2);
    ColorspaceConverter conv(mc::fourcc("I420"), mc::fourcc("UYVY"), w, h);
    ASSERT_TRUE(conv.convert(i420.data(), out.data()));
    // Compared byte for byte with no tolerance: no RGB step lies between, so the rounding has to
    // agree with the reference exactly.
    EXPECT_EQ(out, stest::readBytes(ref));

    // YV12 is I420 with its chroma planes swapped; VYUY is UYVY with its chroma bytes swapped.
    std::vector<uint8_t> yv12 = i420;
    // Moves the chroma plane at offset 3,072 to 3,840, and the next line moves the other one back.
    // Both copies read from i420, so the first cannot spoil the source of the second.
    std::copy(i420.begin() + w * h, i420.begin() + w * h * 5 / 4, yv12.begin() + w * h * 5 / 4);
    std::copy(i420.begin() + w * h * 5 / 4, i420.end(), yv12.begin() + w * h);
    std::vector<uint8_t> vyuy(out.size());
    ColorspaceConverter toVyuy(mc::fourcc("YV12"), mc::fourcc("VYUY"), w, h);
    ASSERT_TRUE(toVyuy.convert(yv12.data(), vyuy.data()));
    // The picture is the same as before, so bytes 0 and 2 of a group trade places while the luma
    // at byte 1 stays put.
    for (size_t i = 0; i < out.size(); i += 4) {
        ASSERT_EQ(vyuy[i], out[i + 2]) << i;
        ASSERT_EQ(vyuy[i + 1], out[i + 1]) << i;
        ASSERT_EQ(vyuy[i + 2], out[i]) << i;
    }
}

TEST(ColorspaceConverter, PackedRgbOrdersAndSizes) {
    // One grey-blue picture through each RGB order: the same YUV comes back.
    const int w = 16, h = 8;
    std::vector<uint8_t> uyvy(size_t(w) * h * 2);
    for (size_t i = 0; i < uyvy.size(); i += 4) {
        // U = 160 lies above 128 and adds blue, V = 120 lies just below it and takes away a little
        // red.
        uyvy[i] = 160, uyvy[i + 1] = 100, uyvy[i + 2] = 120, uyvy[i + 3] = 100;
    }
    const struct {
        const char* code;
        int bytes;
    } orders[] = {{"BGRA", 4}, {"ARGB", 4}, {"RGB3", 3}, {"BGR3", 3}};
    for (const auto& o : orders) {
        // Packs the first character into the lowest byte: "BGRA" becomes 0x41524742. Going through
        // uint8_t first keeps a negative char from spreading its sign into the higher bytes.
        const uint32_t code = uint32_t(uint8_t(o.code[0])) | uint32_t(uint8_t(o.code[1])) << 8 |
                              uint32_t(uint8_t(o.code[2])) << 16 | uint32_t(uint8_t(o.code[3])) << 24;
        std::vector<uint8_t> rgb(size_t(w) * h * o.bytes);
        ColorspaceConverter there(mc::fourcc("UYVY"), code, w, h);
        ASSERT_TRUE(there.convert(uyvy.data(), rgb.data())) << o.code;
        std::vector<uint8_t> back(uyvy.size());
        ColorspaceConverter home(code, mc::fourcc("UYVY"), w, h);
        ASSERT_TRUE(home.convert(rgb.data(), back.data())) << o.code;
        // The picture is flat, so averaging chroma over neighbouring pixels costs nothing and a
        // tolerance of 1 covers the rounding both ways.
        for (size_t i = 0; i < uyvy.size(); ++i)
            ASSERT_LE(std::abs(int(uyvy[i]) - int(back[i])), 1) << o.code << " byte " << i;
    }
    // Blue has the larger channel: BGR3 starts with it, RGB3 ends with it.
    std::vector<uint8_t> bgr(3 * w * h), rgb(3 * w * h);
    ColorspaceConverter(mc::fourcc("UYVY"), mc::fourcc("BGR3"), w, h).convert(uyvy.data(), bgr.data());
    ColorspaceConverter(mc::fourcc("UYVY"), mc::fourcc("RGB3"), w, h).convert(uyvy.data(), rgb.data());
    // By the BT.601 formula blue is about 97.8 + 2.017 * 32 = 162 and red about 97.8 - 1.596 * 8 =
    // 85, far enough apart to show a swapped order.
    EXPECT_EQ(bgr[0], rgb[2]);
    EXPECT_GT(bgr[0], bgr[2]);
}

TEST(ColorspaceConverter, FormatsOutsideTheTableAreRefused) {
    int format = -1;
    // I420 and YV12 share the number 28, so the number alone does not tell which chroma plane
    // comes first.
    const struct {
        const char* code;
        int format;
    } table[] = {{"UYVY", 4},  {"VYUY", 7},  {"I420", 28}, {"YV12", 28},
                 {"BGRA", 43}, {"ARGB", 44}, {"RGB3", 47}, {"BGR3", 48}};
    for (const auto& t : table) {
        const uint32_t code = uint32_t(uint8_t(t.code[0])) | uint32_t(uint8_t(t.code[1])) << 8 |
                              uint32_t(uint8_t(t.code[2])) << 16 | uint32_t(uint8_t(t.code[3])) << 24;
        ASSERT_TRUE(getFormat(code, format)) << t.code;
        EXPECT_EQ(format, t.format) << t.code;
    }
    EXPECT_FALSE(getFormat(mc::fourcc("NV12"), format));
    std::vector<uint8_t> a(1555200), b(1036800);
    ColorspaceConverter unknown(mc::fourcc("NV12"), mc::fourcc("UYVY"), W, H);
    EXPECT_FALSE(unknown.convert(a.data(), b.data()));
    // Asked a second time because the refusal has to last beyond the first call.
    EXPECT_FALSE(unknown.convert(a.data(), b.data()));
    // UYVY stores pixels in pairs, so a width of 961 would end each row in half a group. The
    // picture would also need 1,556,820 bytes, more than a holds.
    ColorspaceConverter oddWidth(mc::fourcc("BGR3"), mc::fourcc("UYVY"), 961, H);
    EXPECT_FALSE(oddWidth.convert(a.data(), b.data()));
    ColorspaceConverter good(mc::fourcc("BGR3"), mc::fourcc("UYVY"), W, H);
    // The same converter succeeds on the next line, so a refused null source must not leave it
    // unusable.
    EXPECT_FALSE(good.convert(nullptr, b.data()));
    EXPECT_TRUE(good.convert(a.data(), b.data())); // reads 1,555,200 bytes, writes 1,036,800
}

TEST(VideoResizer, ScalesAndCopies) {
    const int w = 1280, h = 720;
    std::vector<uint8_t> in(size_t(w) * h * 2);
    // One flat colour: whatever filter the scaler uses, every output pixel should keep these
    // values, give or take 1 for rounding.
    for (size_t i = 0; i < in.size(); i += 4)
        in[i] = 90, in[i + 1] = 150, in[i + 2] = 200, in[i + 3] = 150;
    std::vector<uint8_t> out(size_t(W) * H * 2, 0);
    VideoResizer down(w, h, W, H, int(mc::fourcc("UYVY")));
    ASSERT_EQ(down.resize(in.data(), out.data()), 0);
    for (size_t i = 0; i < out.size(); i += 4) {
        ASSERT_NEAR(out[i], 90, 1) << i;
        ASSERT_NEAR(out[i + 1], 150, 1) << i;
        ASSERT_NEAR(out[i + 2], 200, 1) << i;
    }
    std::vector<uint8_t> same(in.size());
    // With equal source and target sizes the output must match the input exactly, without the
    // tolerance granted to scaling.
    VideoResizer copy(w, h, w, h, int(mc::fourcc("UYVY")));
    ASSERT_EQ(copy.resize(in.data(), same.data()), 0);
    EXPECT_EQ(same, in);
    // An unsupported format shows up as -1 from resize(), which is where the caller has to look
    // for it.
    VideoResizer broken(w, h, W, H, int(mc::fourcc("NV12")));
    // Capture begins after construction, so the text compared below comes from the resize() call
    // alone. GetCapturedStdout() also ends the capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(broken.resize(in.data(), out.data()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't scale. Error!\n");
}

} // namespace
