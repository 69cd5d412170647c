// The switcher-board frame codec against frames written out by hand: the wipe-pattern example of the
// board's protocol, an empty body, and every single-byte change of a good frame.
#include <J4Avio/mcs_frame.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Switcher wipe pattern 5: body 03 05 00 9B 00 00 05, sum of bytes 2 to 15 = 0x125.
const Bytes WIPE_BODY = {0x03, 0x05, 0x00, 0x9B, 0x00, 0x00, 0x05};
const Bytes WIPE_FRAME = {0x01, 0x02, 0x00, 0x0C, 0x01, 0x50, 0x20, 0x00, 0x00,
                          0x03, 0x05, 0x00, 0x9B, 0x00, 0x00, 0x05, 0xDB, 0x03};

Bytes build(const MCS_COMMON_ID_SET& ids, const Bytes& body, std::size_t capacity = 64) {
    Bytes out(capacity, 0xEE);
    int n = mcs::buildFrame(out.data(), out.size(), ids, body.data(), body.size());
    if (n < 0)
        return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(McsFrame, BuildsTheWipePatternExample) {
    EXPECT_EQ(build(mcs::IDS_SWITCHER, WIPE_BODY), WIPE_FRAME);
    EXPECT_EQ(mcs::checkFrame(WIPE_FRAME.data(), WIPE_FRAME.size()), mcs::FrameCheck::Ok);
}

TEST(McsFrame, EmptyBodyIsElevenBytesWhoseChecksumCoversLengthAndIds) {
    // cs = -(0x05 + 0x04 + 0x50 + 0x40) = -0x99 = 0x67
    const Bytes expected = {0x01, 0x02, 0x00, 0x05, 0x04, 0x50, 0x40, 0x00, 0x00, 0x67, 0x03};
    EXPECT_EQ(build(mcs::IDS_CAMERA, {}), expected);
    EXPECT_EQ(mcs::checkFrame(expected.data(), expected.size()), mcs::FrameCheck::Ok);
}

TEST(McsFrame, FramesABodyAlreadyInPlaceInAPacketRecord) {
    _MCSCommonProtocol packet{};
    for (std::size_t i = 0; i < WIPE_BODY.size(); ++i)
        packet.cmd_data_hoot[i] = WIPE_BODY[i];
    ASSERT_EQ(mcs::buildFrame(&packet, mcs::IDS_SWITCHER, packet.cmd_data_hoot, WIPE_BODY.size()), 18);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&packet);
    EXPECT_EQ(Bytes(raw, raw + 18), WIPE_FRAME);
}

TEST(McsFrame, LargeBodyCarriesTheHighLengthByte) {
    Bytes body(300, 0x11);
    Bytes frame = build(mcs::IDS_AUDIO, body, 400);
    ASSERT_EQ(frame.size(), 311u);
    EXPECT_EQ(frame[2], 0x01); // 305 = 0x131
    EXPECT_EQ(frame[3], 0x31);
    EXPECT_EQ(mcs::checkFrame(frame.data(), frame.size()), mcs::FrameCheck::Ok);
}

TEST(McsFrame, RefusesWhatDoesNotFit) {
    Bytes out(17, 0xEE);
    EXPECT_EQ(mcs::buildFrame(out.data(), out.size(), mcs::IDS_SWITCHER, WIPE_BODY.data(), WIPE_BODY.size()),
              -1);
    EXPECT_EQ(out, Bytes(17, 0xEE));
    Bytes big(mcs::FRAME_MAX_BODY + 1, 0);
    _MCSCommonProtocol packet{};
    EXPECT_EQ(mcs::buildFrame(&packet, mcs::IDS_AUDIO, big.data(), big.size()), -1);
    EXPECT_EQ(mcs::buildFrame(&packet, mcs::IDS_AUDIO, big.data(), mcs::FRAME_MAX_BODY), 3081);
    EXPECT_EQ(mcs::buildFrame(&packet, mcs::IDS_AUDIO, nullptr, 3), -1);
}

// Any single changed byte of the example is caught (the checksum covers bytes 2 to 15; the start,
// the length against the size and the end byte are checked on their own).
class McsFrameChangedByte : public ::testing::TestWithParam<std::size_t> {};

TEST_P(McsFrameChangedByte, IsRejected) {
    for (std::uint8_t delta : {0x01, 0x80, 0xFF}) {
        Bytes frame = WIPE_FRAME;
        frame[GetParam()] = static_cast<std::uint8_t>(frame[GetParam()] + delta);
        EXPECT_NE(mcs::checkFrame(frame.data(), frame.size()), mcs::FrameCheck::Ok) << "delta " << int(delta);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPosition, McsFrameChangedByte, ::testing::Range<std::size_t>(0, 18),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return "Byte" + std::to_string(info.param);
                         });

TEST(McsFrame, NamesWhatIsWrong) {
    struct Case {
        const char* name;
        Bytes frame;
        mcs::FrameCheck expected;
    };
    Bytes badStart = WIPE_FRAME;
    badStart[1] = 0x12;
    Bytes badLength = WIPE_FRAME;
    badLength[3] = 0x0D;
    Bytes badSum = WIPE_FRAME;
    badSum[16] = 0xDC;
    Bytes badEnd = WIPE_FRAME;
    badEnd[17] = 0x04;
    Bytes cut(WIPE_FRAME.begin(), WIPE_FRAME.end() - 1);
    Bytes longer = WIPE_FRAME;
    longer.push_back(0x03);
    const Case cases[] = {
        {"empty", {}, mcs::FrameCheck::TooShort},
        {"ten bytes", Bytes(WIPE_FRAME.begin(), WIPE_FRAME.begin() + 10), mcs::FrameCheck::TooShort},
        {"start", badStart, mcs::FrameCheck::BadStart},
        {"length field", badLength, mcs::FrameCheck::BadLength},
        {"one byte short", cut, mcs::FrameCheck::BadLength},
        {"one byte over", longer, mcs::FrameCheck::BadLength},
        {"checksum", badSum, mcs::FrameCheck::BadChecksum},
        {"end byte", badEnd, mcs::FrameCheck::BadEnd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mcs::checkFrame(c.frame.data(), c.frame.size()), c.expected) << c.name;
    EXPECT_EQ(mcs::checkFrame(nullptr, 18), mcs::FrameCheck::TooShort);
}

} // namespace
