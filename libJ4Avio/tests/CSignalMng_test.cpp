// The signal manager: samples per line against the standards, references, reference shift, routing.
#include <avio_driver/J4AvioTestSupport.h>

#include "CZaz142Ctrl.h"

#include "CCmdPkt.h"
#include "CSignalMng.h"
#include "CZaz142Base.h"

#include <memory>

using namespace j4avio;
using namespace j4avio_test;

namespace {

// The object comes from a factory and is released through its own interface call, so the
// unique_ptr must not fall back to a plain delete.
struct DeleteBase {
    void operator()(IZaz142Base* p) const { p->DeleteInterface(); }
};

class Signal : public DriverTest {
protected:
    void SetUp() override {
        base.reset(static_cast<CZaz142Base*>(CreateZaz142DrvInterface()));
        ASSERT_EQ(0, base->CreateDevice(0));
        // Raw pointers are handed on here: the base has to exist before the builder, and both
        // before the manager.
        builder = std::make_unique<CCmdPkt>(base.get(), -1);
        signal = std::make_unique<CSignalMng>(builder.get(), base.get());
    }
    // Newest command the driver double recorded. An empty log gives a default Command, so back()
    // is not called on an empty container.
    avio_double::Command last() {
        auto c = driver.commands();
        return c.empty() ? avio_double::Command{} : c.back();
    }
    // Members are destroyed in reverse order: the manager goes first, then the builder, and the
    // base they were given goes last. Keep this order.
    std::unique_ptr<CZaz142Base, DeleteBase> base;
    std::unique_ptr<CCmdPkt> builder;
    std::unique_ptr<CSignalMng> signal;
};

// Total samples per line, typed from SMPTE ST 274 (1920 x 1080), ST 296 (1280 x 720) and ITU-R BT.601.
struct LineCase {
    const char* name;
    int code;
    int samples;
};

class SamplesByCode : public Signal, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SamplesByCode, MatchTheStandards) {
    signal->changeVideoFormat(GetParam().code, -1, 0, 255);
    EXPECT_EQ(GetParam().samples, signal->samplesPerLine());
}

// The HD counts follow from the 74.25 MHz sample clock: 74,250,000 / (1125 lines x 25 frames) =
// 2640, and 74,250,000 / (750 x 24) = 4125. The SD counts take luma and chroma samples together:
// 858 x 2 = 1716 and 864 x 2 = 1728.
INSTANTIATE_TEST_SUITE_P(Standards, SamplesByCode,
                         ::testing::Values(LineCase{"Hd1080i5994", 2, 2200}, LineCase{"Hd1080i50", 3, 2640},
                                           LineCase{"Hd1080p30", 4, 2200}, LineCase{"Hd1080p25", 5, 2640},
                                           LineCase{"Hd1080p24", 6, 2750}, LineCase{"Hd1080psf25", 8, 2640},
                                           LineCase{"Hd720p5994", 10, 1650}, LineCase{"Hd720p50", 11, 1980},
                                           LineCase{"Hd720p25", 13, 3960}, LineCase{"Hd720p24", 14, 4125},
                                           LineCase{"Sd525", 0, 1716}, LineCase{"Sd625", 1, 1728}),
                         [](const ::testing::TestParamInfo<LineCase>& i) {
                             return std::string(i.param.name);
                         });

struct SizeRateCase {
    const char* name;
    VIDEO_SIZE size;
    FRAME_RATE rate;
    int samples;
    // Uses the same numbering as the codes in the first table, for instance 2 for 1080i at 59.94.
    int index;
};

class SamplesBySizeAndRate : public Signal, public ::testing::WithParamInterface<SizeRateCase> {};

TEST_P(SamplesBySizeAndRate, MatchTheStandards) {
    const SizeRateCase& c = GetParam();
    ASSERT_EQ(0, signal->changeVideoFormat(c.size, c.rate));
    EXPECT_EQ(c.samples, signal->samplesPerLine());
    EXPECT_EQ(c.index, signal->formatInfo().index);
}

// Formats 3 and 8 share 2640 samples, so the expected index is what tells 1080i50 from 1080psf25.
INSTANTIATE_TEST_SUITE_P(
    Standards, SamplesBySizeAndRate,
    ::testing::Values(SizeRateCase{"Hd1080i5994", VIDEO_SIZE_1920_1080, FRAME_RATE_5994I, 2200, 2},
                      SizeRateCase{"Hd1080i50", VIDEO_SIZE_1920_1080, FRAME_RATE_50I, 2640, 3},
                      SizeRateCase{"Hd1080psf25", VIDEO_SIZE_1920_1080, FRAME_RATE_25PSF, 2640, 8},
                      SizeRateCase{"Hd1080psf24", VIDEO_SIZE_1920_1080, FRAME_RATE_24PSF, 2750, 9},
                      SizeRateCase{"Hd720p5994", VIDEO_SIZE_1280_720, FRAME_RATE_5994P, 1650, 10},
                      SizeRateCase{"Hd720p50", VIDEO_SIZE_1280_720, FRAME_RATE_50P, 1980, 11},
                      SizeRateCase{"Hd720p24", VIDEO_SIZE_1280_720, FRAME_RATE_24P, 4125, 14},
                      SizeRateCase{"Sd525", VIDEO_SIZE_720_480, FRAME_RATE_5994I, 1716, 0},
                      SizeRateCase{"Sd625", VIDEO_SIZE_720_576, FRAME_RATE_50I, 1728, 1}),
    [](const ::testing::TestParamInfo<SizeRateCase>& i) { return std::string(i.param.name); });

TEST_F(Signal, UnknownCodesAndReferences) {
    // Codes starting with 0x42 are positive ints and compare without a cast, unlike the 0x8 codes
    // further down.
    EXPECT_EQ(0x42000002, signal->changeVideoFormat(15, 0, 0, 255));
    EXPECT_EQ(2, signal->formatInfo().index);
    // Format 3 is known but reference 200 is not; the lock index then reads 255.
    EXPECT_EQ(0x42000003, signal->changeVideoFormat(3, 0, 0, 200));
    EXPECT_EQ(255u, signal->lockIndex());
    EXPECT_EQ(0x42000002, signal->changeVideoFormat(VIDEO_SIZE_1280_720, FRAME_RATE_50I));
    // With phase type 1 a refused reference ends differently: reference 2 for format 3 gives the
    // same code, but the lock index reads 3, the format's own number, instead of 255.
    signal->setRefPhaseType(1);
    EXPECT_EQ(0x42000003, signal->changeVideoFormat(3, 0, 0, 2));
    EXPECT_EQ(3u, signal->lockIndex());
    EXPECT_EQ(0x42000003, signal->changeReferenceFormat(VIDEO_SIZE_1920_1080, FRAME_RATE_5994I));
    EXPECT_EQ(3u, signal->lockIndex());
}

TEST_F(Signal, ReferenceShiftRangeAndWrapFollowTheLine) {
    // 1080 at 25 frames: 2640 samples, so the range is +-1320 + 10.
    signal->changeVideoFormat(5, 0, 0, 255);
    // 1330 is past half a line (1320), so it is sent as 1330 - 2640 = -1310 samples with the line
    // word raised to 1. The negative case mirrors this with 1310 and -1.
    EXPECT_EQ(0, signal->changeRefShift(-1, 1330, 0, 0, 0, 0, 0));
    EXPECT_EQ(static_cast<std::uint32_t>(1330 - 2640), last().word(0)); // wrapped into the previous line
    EXPECT_EQ(1u, last().word(1));
    EXPECT_EQ(static_cast<int>(0x88000007), signal->changeRefShift(-1, 1331, 0, 0, 0, 0, 0));
    EXPECT_EQ(0, signal->changeRefShift(-1, -1330, 0, 0, 0, 0, 0));
    EXPECT_EQ(static_cast<std::uint32_t>(-1330 + 2640), last().word(0));
    EXPECT_EQ(static_cast<std::uint32_t>(-1), last().word(1));
    // The line shift has its own limit: 128 is refused even with no shift along the line.
    EXPECT_EQ(static_cast<int>(0x88000007), signal->changeRefShift(-1, 0, 128, 0, 0, 0, 0));
}

TEST_F(Signal, ReferenceAdjustmentByFormatAndLock) {
    signal->changeVideoFormat(2, 1, 0, 0); // 1080i locked to 525
    EXPECT_EQ(0, signal->SetRefAdjustValue());
    EXPECT_EQ(-598, signal->refAdjustH());
    EXPECT_EQ(-4, signal->refAdjustV());
    signal->changeVideoFormat(2, 1, 0, 3); // a lock the table has not for this format
    EXPECT_EQ(static_cast<int>(0x8C000005), signal->SetRefAdjustValue());
    // After the failed lookup the value reads 0, so the -598 of the previous lock does not linger.
    EXPECT_EQ(0, signal->refAdjustH());
}

TEST_F(Signal, RoutingPlacesInputsOnChips) {
    signal->SetVideoPath(0x12); // chip 0 takes inputs 1/2, chip 1 takes 5/6
    int chips[2] = {16, 99};
    int resizes[2] = {1, 2};
    // The result is a positive code, not 0, yet the command is still sent with what could be
    // placed. Chips go out as 16 plus their number, unset entries as -1.
    EXPECT_EQ(0x08000002, signal->setVideoPath(5, chips, resizes, 2, 2, 7, 8));
    auto c = last();
    EXPECT_EQ(0x2026u, c.header.command & 0xFFFF);
    // The last two arguments land in the header in swapped order: 8 in arg0, 7 in arg1.
    EXPECT_EQ(8u, c.header.arg0);
    EXPECT_EQ(7u, c.header.arg1);
    EXPECT_EQ(0x331u & ~0x200u & ~0x20u, c.word(0)); // resize 1 (input 2) and chip 1 (99) unset
    EXPECT_EQ(17u, c.word(1));                       // input 5 goes to chip 1
    EXPECT_EQ(16u, c.word(3));                       // input 1 to chip 0
    EXPECT_EQ(0xFFFFFFFFu, c.word(4));
    EXPECT_EQ(16u, c.word(5));
    EXPECT_EQ(0xFFFFFFFFu, c.word(6));
    // Entries beyond the counts keep their bits and go as unset.
    EXPECT_EQ(0, signal->setVideoPath(0, chips, resizes, 0, 0, -1, -1));
    EXPECT_EQ(0x331u, last().word(0));
    EXPECT_EQ(0xFFFFFFFFu, last().word(3));
    // With 99 as the input and in both arrays, the result is a negative code instead of the
    // positive one a partly placed request gave above.
    int bad[2] = {99, 99};
    EXPECT_EQ(static_cast<int>(0x8200000A), signal->setVideoPath(99, bad, bad, 2, 2, -1, -1));
    EXPECT_EQ(static_cast<int>(0x8200000A), signal->changeMonitorOut(6, 1, 1, 0));
    const int sources[2] = {1, 5}, values[2] = {3, 4};
    // Under path 0x12 source 1 belongs to chip 0 and source 5 to chip 1. Word 0 is the mask 1 | 2
    // = 3; the 3 in word 1 is the first value, not the mask.
    EXPECT_EQ(0, signal->setHFilterMode(2, sources, values, -1, -1));
    EXPECT_EQ(3u, last().word(0));
    EXPECT_EQ(3u, last().word(1));
    EXPECT_EQ(4u, last().word(2));
    EXPECT_EQ(static_cast<int>(0x88000007), signal->selectTc(3));
}

} // namespace
