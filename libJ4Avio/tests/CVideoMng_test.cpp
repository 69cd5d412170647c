// The video managers against the double: frame sizes, the frame ring in board memory, the mode masks,
// the clear handshake, the ZQM-52's channels without an area and the resize picture's field join.
#include "OpenBoard.h"

#include "CVideoMng.h"

#include <cstring>
#include <vector>

using namespace j4avio_test;

namespace {

// These codes have the top bit set, so the cast turns them into the negative ints that the
// managers return.
constexpr int RING_FULL = static_cast<int>(0x83000004);
constexpr int NO_CHANNEL = static_cast<int>(0x83000005);
// Also returned for a channel that has no board memory, as the ZQM-52 test shows.
constexpr int WRONG_DIRECTION = static_cast<int>(0x83000006);
constexpr int REFUSED_FORMAT = static_cast<int>(0x8C000006);

// bytes is the raw size, frameSize what the channel keeps after rounding. The two differ where the
// raw size is not a multiple of 1024.
struct SizeCase {
    const char* name;
    int packing, structure, width, height;
    long long bytes; // -1: refused by the table
    int result;      // of setDataModeSetting
    int frameSize;   // kept for the channel when accepted
};

class FrameSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FrameSizes, FollowPackingAndStructure) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(c.bytes, CVideoMng::FrameBytes(c.packing, c.structure, c.width, c.height));
    CVideoMng mng(nullptr, nullptr);
    EXPECT_EQ(c.result, mng.setDataModeSetting(1, c.width, c.height, c.packing, 0, c.structure, -1, -1, 0));
    // A refused setting leaves the channel at its starting size, 4147200 (1920 x 1080 at two bytes
    // a pixel), so the row's own frameSize is ignored then.
    EXPECT_EQ(c.result == 0 ? c.frameSize : 4147200, mng.frameSize(0));
}

// At 10 bits 4:2:2 takes 8/3 bytes a pixel: 1280 pixels need 3413.3 bytes, the row becomes 3416,
// and 3416 x 720 = 2459520 is kept as 2402 x 1024 = 2459648. At the low end 32 x 48 x 2 = 3072 has
// a size but is refused, while 40 x 40 x 2 = 3200 passes and is kept as 4096.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameSizes,
    ::testing::Values(SizeCase{"Bits8Yuv422", 0, 0, 1920, 1080, 4147200, 0, 4147200},
                      SizeCase{"Bits8Three", 0, 1, 1920, 1080, 6220800, 0, 6220800},
                      SizeCase{"Bits8Four", 0, 3, 1920, 1080, 8294400, 0, 8294400},
                      SizeCase{"Bits8FourAlpha", 0, 4, 1920, 1080, 8294400, 0, 8294400},
                      SizeCase{"Bits10Yuv422", 2, 0, 1920, 1080, 5529600, 0, 5529600},
                      SizeCase{"Bits10Yuv422At720", 2, 0, 1280, 720, 2459520, 0, 2459648},
                      SizeCase{"Bits10Three", 2, 1, 1920, 1080, 8294400, 0, 8294400},
                      SizeCase{"Bits10Four", 2, 3, 1920, 1080, 11059200, 0, 11059200},
                      SizeCase{"Bits10StructureFourRefused", 2, 4, 1920, 1080, -1, REFUSED_FORMAT, 0},
                      SizeCase{"Bits16Yuv422", 4, 0, 1920, 1080, 8294400, 0, 8294400},
                      SizeCase{"Bits16Three", 4, 1, 1920, 1080, 12441600, 0, 12441600},
                      SizeCase{"Bits16Four", 4, 3, 1920, 1080, 16588800, 0, 16588800},
                      SizeCase{"Bits16StructureFourRefused", 4, 4, 1920, 1080, -1, REFUSED_FORMAT, 0},
                      SizeCase{"PackingOneRefused", 1, 0, 1920, 1080, -1, REFUSED_FORMAT, 0},
                      SizeCase{"StructureTwoRefused", 0, 2, 1920, 1080, -1, REFUSED_FORMAT, 0},
                      SizeCase{"NegativeWidthRefused", 0, 0, -1920, 1080, -1, REFUSED_FORMAT, 0},
                      SizeCase{"ThreeKilobytesRefused", 0, 0, 32, 48, 3072, REFUSED_FORMAT, 0},
                      SizeCase{"JustOverThreeKilobytes", 0, 0, 40, 40, 3200, 0, 4096}),
    [](const ::testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

class Video : public OpenBoard {
protected:
    CVideoMng* video() { return dynamic_cast<CVideoMng*>(system()->videoManager()); }
    // Board addresses from word 1 of the 0x2012 commands, which announce written frames to the
    // board, in the order they were sent.
    std::vector<std::uint32_t> outInfoPositions() {
        std::vector<std::uint32_t> p;
        for (auto& c : sent(0x2012))
            p.push_back(c.word(1));
        return p;
    }
};

// A PXD-304 channel 0 gets a third of the 96 MiB pair (32 MiB at 0x0A000000): six 10-bit 1080 frames of
// 5,529,600 bytes in 64 KiB slots of 5,570,560.
TEST_F(Video, RingFillsFromTheBoardsCounterAndWrapsToTheAreaStart) {
    open(0x9091);
    CVideoMng* v = video();
    ASSERT_NE(nullptr, v);
    ASSERT_EQ(0x0A000000u, v->channelArea(0).start);
    ASSERT_EQ(0x02000000u, v->channelArea(0).size);
    // The slot size depends on the frame size, so the format has to be set before frameCount is
    // read: 33,554,432 / 5,570,560 leaves room for 6.
    ASSERT_EQ(0, v->setDataModeSetting(1, 1920, 1080, 2, 0, 0, -1, -1, 0));
    ASSERT_EQ(6, v->frameCount(0));
    std::vector<unsigned char> frame(5529600, 0x5A);
    std::vector<std::uint32_t> expected;
    for (int k = 0; k < 6; ++k) {
        int remaining = -1;
        // 0x101 holds a channel mask in the high byte (1 is channel 0) and a code in the low byte
        // (1 writes and announces). The remaining count already includes this frame, so it runs
        // from 5 down to 0.
        ASSERT_EQ(0, v->setBasebandData(frame.data(), 0, 0, 0x101, &remaining, 0)) << k;
        EXPECT_EQ(5 - k, remaining);
        expected.push_back(0x0A000000u + 5570560u * static_cast<std::uint32_t>(k));
    }
    // No slot is free until the board consumes a frame. The refused call neither writes nor
    // announces, as the totals of seven below confirm.
    EXPECT_EQ(RING_FULL, v->setBasebandData(frame.data(), 0, 0, 0x101, nullptr, 0));
    driver.consumeFrames(0, 0, 1);
    ASSERT_EQ(0, v->setBasebandData(frame.data(), 0, 0, 0x101, nullptr, 0));
    // 6 x 5,570,560 + 5,529,600 = 38,952,960 is past the area's 33,554,432 bytes, so the position
    // returns to the start.
    expected.push_back(0x0A000000u); // the seventh would cross the area's end
    EXPECT_EQ(expected, outInfoPositions());
    auto writes = driver.dmaWrites();
    ASSERT_EQ(7u, writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(expected[i], writes[i].offset);
        EXPECT_EQ(5529600u, writes[i].size);
    }
    for (auto& c : sent(0x2012)) {
        EXPECT_EQ(1u, c.word(0)); // channel 0's bit
        EXPECT_EQ(5529600u, c.word(2));
    }
    // Seven frames announced less the one consumed.
    EXPECT_EQ(6u, driver.frameCounter(0, 0));
}

TEST_F(Video, CodeZeroWritesWithoutAnnouncingAndHighCodesUseTheCallersAddress) {
    open(0x9091);
    CVideoMng* v = video();
    std::vector<unsigned char> frame(4147200, 1);
    ASSERT_EQ(0, v->setBasebandData(frame.data(), 0, 0, 0x100, nullptr, 0));
    EXPECT_TRUE(sent(0x2012).empty());
    EXPECT_EQ(0u, driver.frameCounter(0, 0));
    // With 0x40 in the low byte, address and length come from the caller and the ring is bypassed.
    // The frame is announced, but the channel's counter stays as it was.
    ASSERT_EQ(0, v->setBasebandData(frame.data(), 0x10000000, 8192, 0x140, nullptr, 0));
    auto writes = driver.dmaWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(0x10000000u, writes[1].offset);
    EXPECT_EQ(8192u, writes[1].size);
    ASSERT_EQ(1u, sent(0x2012).size());
    EXPECT_EQ(0u, driver.frameCounter(0, 0)); // not counted
}

TEST_F(Video, InputChannelsAreNotWrittenAndAnUnselectedMaskIsRefused) {
    open(0x9091);
    CVideoMng* v = video();
    unsigned char byte = 0;
    // Nibble 2 turns a channel into an input: the low nibble is for channel 0, the high one for
    // channel 1.
    ASSERT_EQ(0, v->SetVideoPath(0x22));
    EXPECT_EQ(WRONG_DIRECTION, v->setBasebandData(&byte, 0, 0, 0x101, nullptr, 0));
    EXPECT_EQ(NO_CHANNEL, v->setBasebandData(&byte, 0, 0, 0x801, nullptr, 0));
    EXPECT_TRUE(driver.dmaWrites().empty());
}

// In mode, the low byte is the mode itself and the high byte a channel mask; a zero mask means no
// restriction.
struct MaskCase {
    const char* name;
    int pathType;
    int mode;
    int result;
    std::uint32_t mask; // body word 0 of the command
    std::uint32_t on;   // body word 1
};

class InMasks : public Video, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(InMasks, SelectTheInputChannels) {
    const MaskCase& c = GetParam();
    open(0x9091);
    ASSERT_EQ(0, video()->SetVideoPath(c.pathType));
    EXPECT_EQ(c.result, video()->setDataInMode(c.mode, 7, 9));
    auto cmds = sent(0x2013);
    if (c.result != 0) {
        EXPECT_TRUE(cmds.empty());
        return;
    }
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(c.mask, cmds[0].word(0));
    EXPECT_EQ(c.on, cmds[0].word(1));
    EXPECT_EQ(c.on ? 7u : 0u, cmds[0].word(2));
}

// Bit 4 is sent when no mask is given, even with no input channel: path 0x22 gives 0x10 | 0x3 =
// 0x13. An explicit mask drops it, so 0x0101 gives 0x01, and 0x0201 without inputs leaves nothing.
INSTANTIATE_TEST_SUITE_P(Table, InMasks,
                         ::testing::Values(MaskCase{"NoInputChannel", 0x00, 1, 0, 0x10, 1},
                                           MaskCase{"TwoInputs", 0x22, 1, 0, 0x13, 1},
                                           MaskCase{"MaskedToChannelZero", 0x22, 0x0101, 0, 0x01, 1},
                                           MaskCase{"MaskLeavesNothing", 0x00, 0x0201, NO_CHANNEL, 0, 0},
                                           MaskCase{"SwitchedOff", 0x02, 0, 0, 0x11, 0}),
                         [](const ::testing::TestParamInfo<MaskCase>& i) {
                             return std::string(i.param.name);
                         });

class OutMasks : public Video, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(OutMasks, SelectTheOutputChannels) {
    const MaskCase& c = GetParam();
    open(0x9091);
    ASSERT_EQ(0, video()->SetVideoPath(c.pathType));
    EXPECT_EQ(c.result, video()->setDataOutMode(c.mode, 3, 4, 5, 0));
    auto cmds = sent(0x2011);
    // A low byte above 1 returns 0 but sends no command, so a zero result alone does not mean that
    // cmds[0] exists.
    if (c.result != 0 || (c.mode & 0xFF) > 1) {
        EXPECT_TRUE(cmds.empty());
        return;
    }
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(c.mask, cmds[0].word(0));
    EXPECT_EQ(c.on, cmds[0].word(1));
    EXPECT_EQ(255u, cmds[0].word(5));
}

// Outputs are those of channels 0 to 2 that are not inputs: path 0x22 leaves 7 & ~3 = 4, and 0x21
// leaves 5 because nibble 1 is not an input. Mask 3 against 4 is empty, hence NO_CHANNEL.
INSTANTIATE_TEST_SUITE_P(Table, OutMasks,
                         ::testing::Values(MaskCase{"AllThreeOutputs", 0x00, 1, 0, 0x7, 1},
                                           MaskCase{"InputsLeaveChannelTwo", 0x22, 1, 0, 0x4, 1},
                                           MaskCase{"OutputAndInput", 0x21, 1, 0, 0x5, 1},
                                           MaskCase{"MaskedToTwo", 0x00, 0x0301, 0, 0x3, 1},
                                           MaskCase{"MaskLeavesNothing", 0x22, 0x0301, NO_CHANNEL, 0, 0},
                                           MaskCase{"SwitchedOff", 0x00, 0, 0, 0x7, 0},
                                           MaskCase{"OtherModeSendsNothing", 0x00, 2, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<MaskCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Video, ClearWaitsForTheBoardAndZeroesTheFrameCounters) {
    open(0x9091);
    // Preloaded so that the zeros below prove a reset. Register 0x4D0 backs channel 0's frame
    // counter; the next test reads the 3 back.
    driver.setReg(0, 0x4D0, 3);
    driver.setReg(0, 0x4A0, 2);
    // Mask 5 picks channels 0 and 2 and reappears in word 0 of the clear request; the last
    // argument asks for the clear.
    ASSERT_EQ(0, video()->setDataOutMode(0x0501, 0, 0, 0, 1));
    auto info = sent(0x2012);
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ(5u, info[0].word(0));
    EXPECT_EQ(1u, info[0].word(5)); // the clear request
    EXPECT_EQ(0u, driver.frameCounter(0, 0));
    EXPECT_EQ(0u, driver.frameCounter(0, 2));
    EXPECT_EQ(1u, sent(0x2011).size());
}

TEST_F(Video, ClearWithoutTheBoardsReportFailsAfterTwoWaits) {
    open(0x9091);
    expectTimeOuts();
    // The double now leaves the clear request unanswered. The wait comes before the counter reset
    // and the mode command, so a failed wait leaves both undone.
    driver.setClearAnswers(false);
    driver.setReg(0, 0x4D0, 3);
    EXPECT_EQ(static_cast<int>(0x8800000D), video()->setDataOutMode(1, 0, 0, 0, 1));
    EXPECT_EQ(3u, driver.frameCounter(0, 0)); // nothing reset
    EXPECT_TRUE(sent(0x2011).empty());
}

TEST_F(Video, ChannelThreeIsNeverWaitedFor) {
    open(0x9091);
    expectTimeOuts();
    // Mask 8 holds channel 3 alone; the call returns 0 though no clear was requested or answered.
    EXPECT_EQ(0, video()->WaitClearDone(0x8));
}

// The ZQM-52's channels 0 and 1 have no board area: nothing may be moved for them.
TEST_F(Video, ZqmChannelsWithoutAreaAreRefusedBeforeAnyTransfer) {
    open(0x7500);
    CVideoMng* v = video();
    ASSERT_NE(nullptr, dynamic_cast<CVideoMngZqm*>(v));
    EXPECT_FALSE(v->channelArea(0).present());
    std::vector<unsigned char> frame(4147200);
    EXPECT_EQ(WRONG_DIRECTION, v->setBasebandData(frame.data(), 0, 0, 0x101, nullptr, 0));
    EXPECT_EQ(WRONG_DIRECTION, v->setBasebandData(frame.data(), 0, 0, 0x001, nullptr, 0));
    EXPECT_EQ(WRONG_DIRECTION, v->setBasebandData(frame.data(), 0, 0, 0x201, nullptr, 0));
    // Channels 0 and 1 become inputs here, so the refused read below cannot be blamed on the
    // direction; what is missing is the area.
    ASSERT_EQ(0, v->SetVideoPath(0x22));
    FrameLog request{};
    request.words[60] = 0x01000000;
    int w = 0, h = 0;
    EXPECT_EQ(WRONG_DIRECTION, v->getBasebandData(frame.data(), w, h, &request, 0x100));
    EXPECT_TRUE(driver.dmaWrites().empty());
    // Channel 2 has its area from the map.
    EXPECT_EQ(0x0C400000u, v->channelArea(2).start);
    ASSERT_EQ(0, v->setBasebandData(frame.data(), 0, 0, 0x401, nullptr, 0));
    ASSERT_EQ(1u, driver.dmaWrites().size());
    EXPECT_EQ(0x0C400000u, driver.dmaWrites()[0].offset);
}

TEST_F(Video, ReadsStayBelowTheBoardLimit) {
    open(0x9091);
    CVideoMng* v = video();
    ASSERT_EQ(0, v->SetVideoPath(0x02));
    std::vector<unsigned char> frame(static_cast<size_t>(v->frameSize(0)));
    FrameLog request{};
    int w = 0, h = 0;
    // The read starts below the limit of 0x1F400000 but would end 1024 bytes past it, so the end
    // address counts, not just the start.
    request.words[60] = 0x1F400000u - static_cast<std::uint32_t>(v->frameSize(0)) + 1024;
    EXPECT_EQ(static_cast<int>(0x88000004), v->getBasebandData(frame.data(), w, h, &request, 0));
    std::vector<unsigned char> stored(frame.size(), 0x42);
    driver.writeMemory(0, 0x01000000, stored.data(), stored.size());
    request.words[60] = 0x01000000;
    ASSERT_EQ(0, v->getBasebandData(frame.data(), w, h, &request, 0));
    EXPECT_EQ(stored, frame);
    EXPECT_EQ(v->frameSize(0) > 0, w > 0 && h > 0);
}

struct JoinCase {
    const char* name;
    int bytes;
    unsigned char first, second, joined;
};

class FieldJoin : public ::testing::TestWithParam<JoinCase> {};

// The source holds two fields one after the other, and the result has the size of one. The target
// starts as 0xEE to reveal bytes that the join does not touch.
TEST_P(FieldJoin, AveragesTheFieldsDownAndLeavesThePartialTail) {
    const JoinCase& c = GetParam();
    std::vector<unsigned char> src(2 * static_cast<size_t>(c.bytes));
    std::fill(src.begin(), src.begin() + c.bytes, c.first);
    std::fill(src.begin() + c.bytes, src.end(), c.second);
    std::vector<unsigned char> dst(static_cast<size_t>(c.bytes), 0xEE);
    CVideoMng::covertFieldRsToFrameRs(dst.data(), src.data(), 0, 0, c.bytes);
    // The join works in blocks of 16: 36 bytes give 32 joined and 4 left alone, 15 bytes give
    // none.
    const int whole = c.bytes / 16 * 16;
    for (int i = 0; i < c.bytes; ++i)
        ASSERT_EQ(i < whole ? c.joined : 0xEE, dst[static_cast<size_t>(i)]) << i;
}

// Halving rounds down: (100 + 51) / 2 = 75 and (0 + 1) / 2 = 0. The 255 row shows that the sum is
// not cut to eight bits before it is halved.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldJoin,
    ::testing::Values(JoinCase{"Even", 32, 10, 20, 15}, JoinCase{"OddSumRoundsDown", 32, 0, 1, 0},
                      JoinCase{"Bright", 16, 255, 255, 255}, JoinCase{"TailOfFourLeft", 36, 100, 51, 75},
                      JoinCase{"ShorterThanOneBlock", 15, 8, 8, 8}),
    [](const ::testing::TestParamInfo<JoinCase>& i) { return std::string(i.param.name); });

TEST_F(Video, ResizePictureOfTwoFieldsIsJoined) {
    open(0x9091);
    CVideoMng* v = video();
    VidFmtInfo info{};
    info.index = 2; // 1920 x 1080
    // The resize dimensions derive from the video format, so it is set first: 1920 / 4 = 480 and
    // 1080 / 4 = 270.
    v->SetVideoFormat(info, 0);
    ASSERT_EQ(0, v->changeResizeMode(0x100, 1)); // quarter size, four bytes a pixel
    ASSERT_EQ(480, v->resizeWidth());
    ASSERT_EQ(270, v->resizeHeight());
    const int bytes = v->resizeBytes();
    ASSERT_EQ(480 * 270 * 4, bytes);
    std::vector<unsigned char> fields(2 * static_cast<size_t>(bytes));
    // The fields repeat with different periods, 251 and 253, so a join that pairs bytes from wrong
    // offsets would show up in the averages.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = static_cast<unsigned char>(i < static_cast<size_t>(bytes) ? i % 251 : (i * 7) % 253);
    driver.writeMemory(0, 0x07000000, fields.data(), fields.size());
    FrameLog request{};
    request.words[60] = 0x07000000;
    // The 2 marks a picture of two fields: twice resizeBytes() lies in board memory and is joined
    // into a picture of the single size.
    request.words[62] = 2;
    std::vector<unsigned char> picture(static_cast<size_t>(bytes));
    int w = 0, h = 0;
    ASSERT_EQ(0, v->getResizeData(picture.data(), w, h, &request));
    EXPECT_EQ(480, w);
    // The odd step makes the samples fall on different places within the 16-byte blocks. The
    // 518,400 bytes are 32,400 whole blocks, so there is no unjoined tail to skip.
    for (size_t i = 0; i < picture.size(); i += 997)
        ASSERT_EQ((fields[i] + fields[static_cast<size_t>(bytes) + i]) / 2, picture[i]) << i;
    auto cmds = sent(0x2025);
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(0x10u, cmds[0].word(1)); // four bytes a pixel
    EXPECT_EQ(1u, cmds[0].word(4));    // scaled
}

} // namespace
