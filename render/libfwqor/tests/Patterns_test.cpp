// Test patterns on plain memory: the cases the pattern table calls out, component orders, bar tables
// and half floats (the full tables are compared with an independent generator in Python).
#include <fwqor/VideoTestImage.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws test patterns into plain memory and compares single pixels with known values. Constructing
// a Picture allocates four bytes per pixel, fills them with 0xEE and draws one pattern over the
// full area, after which px gives a pixel's bytes in memory order. The fd argument is 0 or 1 for
// one field and 2 for a whole frame. The region test calls the fill directly to limit its area,
// and the last two tests check the bar tables and half floats without a picture.
struct Picture {
    uint32_t width, height;
    std::vector<uint8_t> mem;
    Picture(uint32_t w, uint32_t h, uint32_t pattern, uint32_t fd, uint32_t order = VideoTestImage::COL_RGBA)
        : width(w), height(h), mem(static_cast<size_t>(w) * h * 4, 0xEE) {
        // The region covers the whole picture, so a 0xEE that is left over marks a pixel the fill
        // missed.
        VideoTestImage::fillTestPattern(mem.data(), order, w, h, w, pattern, fd, 0, 0, w, h, false);
    }
    const uint8_t* at(uint32_t x, uint32_t y) const { return &mem[(static_cast<size_t>(y) * width + x) * 4]; }
    // Widened to int so that a failed comparison prints numbers instead of characters.
    std::vector<int> px(uint32_t x, uint32_t y) const {
        const uint8_t* p = at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST(VideoTestImage, ColourBars75) {
    Picture p(1920, 2, VideoTestImage::COLOUR_BAR_75, 2);
    EXPECT_EQ(p.px(0, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(p.px(239, 1), (std::vector<int>{255, 255, 255, 255}));
    // Eight bars of 1920 / 8 = 240 pixels, so 239 is the last white column and 240 the first
    // yellow one. 75 percent of 255 is 191.25, kept as 191, while white stays at 255.
    EXPECT_EQ(p.px(240, 0), (std::vector<int>{191, 191, 0, 255}));
    EXPECT_EQ(p.px(1919, 0), (std::vector<int>{0, 0, 0, 255}));
    Picture full(1920, 1, VideoTestImage::COLOUR_BAR_100, 2);
    EXPECT_EQ(full.px(240, 0), (std::vector<int>{255, 255, 0, 255}));
    Picture narrow(4, 1, VideoTestImage::COLOUR_BAR_75, 2); // narrower than eight bars: no division by zero
    // 4 / 8 is 0 in whole numbers, and even the last pixel still belongs to the first, white bar.
    EXPECT_EQ(narrow.px(3, 0), (std::vector<int>{255, 255, 255, 255}));
}

TEST(VideoTestImage, CentreLineOfEachField) {
    Picture f0(1920, 540, VideoTestImage::CENTRE, 0);
    Picture f1(1920, 540, VideoTestImage::CENTRE, 1);
    Picture frame(1920, 1080, VideoTestImage::CENTRE, 2);
    EXPECT_EQ(f0.px(10, 270), (std::vector<int>{254, 254, 254, 255}));
    EXPECT_EQ(f0.px(10, 269), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(f1.px(10, 269), (std::vector<int>{254, 254, 254, 255}));
    EXPECT_EQ(f1.px(10, 270), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(frame.px(10, 540)[0], 254);
    EXPECT_EQ(frame.px(10, 539)[0], 254);
    // The upright line is two columns wide, 959 and 960, around the middle of 1920. Row 3 is far
    // from the level line, so only the upright one can light it.
    EXPECT_EQ(frame.px(959, 3)[0], 254);
    EXPECT_EQ(frame.px(960, 3)[0], 254);
    EXPECT_EQ(frame.px(961, 3)[0], 0);
}

TEST(VideoTestImage, RampsWrapAndCombiCarriesKOnLineThree) {
    Picture ramp(1920, 1, VideoTestImage::H_RAMP, 2);
    EXPECT_EQ(ramp.px(255, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(ramp.px(256, 0), (std::vector<int>{0, 0, 0, 255}));
    // 300 - 256 = 44.
    EXPECT_EQ(ramp.px(300, 0)[0], 44);
    Picture combi(1920, 300, VideoTestImage::COMBI, 2);
    // The first four lines carry the horizontal ramp in one component each: third, second, first,
    // then fourth. The fourth byte is therefore 0 on the first three lines instead of 255.
    EXPECT_EQ(combi.px(10, 0), (std::vector<int>{0, 0, 10, 0}));
    EXPECT_EQ(combi.px(10, 1), (std::vector<int>{0, 10, 0, 0}));
    EXPECT_EQ(combi.px(10, 2), (std::vector<int>{10, 0, 0, 0}));
    EXPECT_EQ(combi.px(10, 3), (std::vector<int>{0, 0, 0, 10}));
    // Here the value follows the row, 100, while on row 299 it follows the column, 10.
    EXPECT_EQ(combi.px(10, 100), (std::vector<int>{100, 100, 100, 255}));
    EXPECT_EQ(combi.px(10, 299), (std::vector<int>{10, 10, 10, 255}));
}

TEST(VideoTestImage, ComponentOrders) {
    struct Case {
        const char* name;
        uint32_t order;
        std::vector<int> bytes; // for (Cr, Y, Cb, K) = (128, 254, 128, 255): WHITE_FRAME's border
    } cases[] = {{"ARGB", VideoTestImage::COL_ARGB, {255, 128, 254, 128}},
                 {"RGBA", VideoTestImage::COL_RGBA, {128, 254, 128, 255}},
                 {"ABGR", VideoTestImage::COL_ABGR, {255, 128, 254, 128}},
                 {"BARG", VideoTestImage::COL_BARG, {128, 255, 128, 254}},
                 {"other", 7, {128, 255, 128, 254}}};
    // ARGB and ABGR expect the same bytes because Cr and Cb are both 128 in this border. The order
    // number 7 falls back to the BARG layout.
    for (const auto& c : cases) {
        Picture p(4, 4, VideoTestImage::WHITE_FRAME, 2, c.order);
        EXPECT_EQ(p.px(0, 0), c.bytes) << c.name;
    }
    // This pattern has four different values, so it tells ABGR from ARGB. 127 and 191 are 2 / 4
    // and 3 / 4 of 255, cut to whole numbers.
    Picture hv(4, 4, VideoTestImage::HV_RAMP, 2, VideoTestImage::COL_ABGR);
    EXPECT_EQ(hv.px(2, 3), (std::vector<int>{255, 191, 128, 127})); // K, Cb, Y, Cr
}

TEST(VideoTestImage, PatternOutsideTheListIsAllZero) {
    // The memory started as 0xEE, so zeros show that the pixels are written and not left alone.
    Picture p(4, 2, 22, 2);
    EXPECT_EQ(p.px(3, 1), (std::vector<int>{0, 0, 0, 0}));
    Picture none(4, 2, VideoTestImage::NO_TEST_PATTERN, 2);
    EXPECT_EQ(none.px(0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(VideoTestImage, RegionStaysInsideThePicture) {
    // 8 * 4 * 4 = 128 bytes of picture, then 16 guard bytes that must keep their fill.
    std::vector<uint8_t> mem(8 * 4 * 4 + 16, 0xEE);
    // The region starts at (6, 2) and asks for 100 x 100, of which only 2 x 2 pixels lie inside
    // the picture.
    VideoTestImage::fillTestPattern(mem.data(), VideoTestImage::COL_RGBA, 8, 4, 8,
                                    VideoTestImage::COLOUR_MAT_WHITE, 2, 6, 2, 100, 100, false);
    EXPECT_EQ(mem[(2 * 8 + 6) * 4], 255);
    EXPECT_EQ(mem[(2 * 8 + 5) * 4], 0xEE);
    for (size_t i = 8 * 4 * 4; i < mem.size(); ++i)
        EXPECT_EQ(mem[i], 0xEE);
}

TEST(VideoTestImage, BarTablesOfTheColourDifferenceForms) {
    float cr[8], y[8], cb[8];
    VideoTestImage::generateColorBarData(cr, y, cb, VideoTestImage::COLOUR_BAR_75, 0);
    EXPECT_FLOAT_EQ(y[0], 235.0f / 255.0f);
    EXPECT_FLOAT_EQ(cb[1], 44.0f / 255.0f);
    EXPECT_FLOAT_EQ(cr[6], 120.0f / 255.0f);
    VideoTestImage::generateColorBarData(cr, y, cb, VideoTestImage::COLOUR_BAR_100, 0);
    // BT.709: white E = 1, so Y = 0.85546875 + 64.5 / 1024 and both differences at the middle
    EXPECT_FLOAT_EQ(y[0], 0.85546875f + 64.5f / 1024.0f);
    EXPECT_FLOAT_EQ(cr[0], 512.5f / 1024.0f);
    // Black has E = 0, so only the offset is left; for white, 876 / 1024 comes on top of it.
    EXPECT_FLOAT_EQ(y[7], 64.5f / 1024.0f);
    // For red, E is 0.2126 in BT.709, and (1 - 0.2126) / 0.7874 = 1, so the difference reaches its
    // full 0.4375 above the middle. The tolerance covers float rounding.
    EXPECT_NEAR(cr[5], 0.4375f + 512.5f / 1024.0f, 1e-6); // red: (R - E) / 0.7874 = 1
    EXPECT_NEAR(cb[6], 0.4375f + 512.5f / 1024.0f, 1e-6); // blue
}

TEST(VideoTestImage, HalfFloatsTruncateAndSaturate) {
    // 0.1 is 1.6 * 2^-4: the exponent field is 15 - 4 = 11 and the fraction 0.6 * 1024 = 614.4 is
    // cut to 614, giving 0x2C00 + 0x266 = 0x2E66. A step of 1 / 2048 above one is finer than the 1
    // / 1024 a half can hold there, so it is lost. Values that are too large stop at the largest
    // finite half, 0x7BFF, not at infinity, 0x7C00.
    struct Case {
        const char* name;
        float in;
        uint16_t out;
    } cases[] = {{"zero", 0.0f, 0x0000},
                 {"one", 1.0f, 0x3C00},
                 {"minus two", -2.0f, 0xC000},
                 {"tenth", 0.1f, 0x2E66},
                 {"just above one", 1.0f + 1.0f / 2048.0f, 0x3C00},
                 {"largest", 65504.0f, 0x7BFF},
                 {"1e5", 1e5f, 0x7BFF},
                 {"-1e5", -1e5f, 0xFBFF},
                 {"65536", 65536.0f, 0x7BFF},
                 {"tiny", 1e-6f, 0x0031}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoTestImage::fp32Tofp16(c.in), c.out) << c.name;
    EXPECT_EQ(VideoTestImage::uint8ToFp16(0), 0x0000);
    // Bytes are scaled so that 255 becomes exactly 1.0.
    EXPECT_EQ(VideoTestImage::uint8ToFp16(255), 0x3C00);
}

} // namespace
