// Camera serial packets against bytes typed from the published VISCA command list, and the reply
// parsers against replies as cameras send them.
#include <svchardware/CameraCmdMaker.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Encoder = std::function<bool(unsigned char*, int&)>;

struct EncoderCase {
    std::string name;
    Encoder encode;
    bool ok;
    Bytes expected;
};

std::ostream& operator<<(std::ostream& os, const EncoderCase& c) {
    return os << c.name;
}

class CameraEncoders : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(CameraEncoders, BytesMatchTheCommandList) {
    const EncoderCase& c = GetParam();
    unsigned char buf[32] = {};
    int len = -1;
    EXPECT_EQ(c.encode(buf, len), c.ok);
    if (c.ok || !c.expected.empty()) {
        ASSERT_EQ(len, static_cast<int>(c.expected.size()));
        EXPECT_EQ(Bytes(buf, buf + len), c.expected);
    }
}

using M = CameraCmdMaker;
// clang-format off
const EncoderCase kEncoders[] = {
    {"IfClearBroadcast", [](auto b, auto& l) { return M::makeIFClearBroadcastCmd(b, l); }, true, {0x88, 0x01, 0x00, 0x01, 0xFF}},
    {"AddressSet", [](auto b, auto& l) { return M::makeAddressSetCmd(b, l); }, true, {0x88, 0x30, 0x01, 0xFF}},
    {"IfClearCamera5", [](auto b, auto& l) { return M::makeIFClearCmd(b, l, 5); }, true, {0x85, 0x01, 0x00, 0x01, 0xFF}},
    {"PowerOn", [](auto b, auto& l) { return M::makePowerStatusCmd(b, l, 1, true); }, true, {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF}},
    {"PowerStandby", [](auto b, auto& l) { return M::makePowerStatusCmd(b, l, 7, false); }, true, {0x87, 0x01, 0x04, 0x00, 0x03, 0xFF}},
    {"TallyOn", [](auto b, auto& l) { return M::makeTallyStatusCmd(b, l, 2, true); }, true, {0x82, 0x01, 0x7E, 0x01, 0x0A, 0x00, 0x02, 0xFF}},
    {"PanReverse", [](auto b, auto& l) { return M::makePanReverse(b, l, 1, true); }, true, {0x81, 0x01, 0x7E, 0x01, 0x06, 0x00, 0x01, 0xFF}},
    {"TiltNormal", [](auto b, auto& l) { return M::makeTiltReverse(b, l, 1, false); }, true, {0x81, 0x01, 0x7E, 0x01, 0x09, 0x00, 0x00, 0xFF}},
    {"PanTiltHome", [](auto b, auto& l) { return M::makePanAndTiltReset(b, l, 3); }, true, {0x83, 0x01, 0x06, 0x05, 0xFF}},
    {"ZoomWideVariable8", [](auto b, auto& l) { return M::makeZoomCmd(b, l, 3, 8); }, true, {0x83, 0x01, 0x04, 0x07, 0x37, 0xFF}},
    {"ZoomTeleVariable1", [](auto b, auto& l) { return M::makeZoomCmd(b, l, 3, -1); }, true, {0x83, 0x01, 0x04, 0x07, 0x20, 0xFF}},
    {"ZoomStop", [](auto b, auto& l) { return M::makeZoomCmd(b, l, 3, 0); }, true, {0x83, 0x01, 0x04, 0x07, 0x00, 0xFF}},
    {"FocusNear3", [](auto b, auto& l) { return M::makeFocusCmd(b, l, 1, 3); }, true, {0x81, 0x01, 0x04, 0x08, 0x32, 0xFF}},
    {"FocusFar2", [](auto b, auto& l) { return M::makeFocusCmd(b, l, 1, -2); }, true, {0x81, 0x01, 0x04, 0x08, 0x21, 0xFF}},
    {"FocusStop", [](auto b, auto& l) { return M::makeFocusCmd(b, l, 1, 0); }, true, {0x81, 0x01, 0x04, 0x08, 0x00, 0xFF}},
    {"FocusAuto", [](auto b, auto& l) { return M::makeFocusAuto(b, l, 1, true); }, true, {0x81, 0x01, 0x04, 0x38, 0x02, 0xFF}},
    {"FocusManual", [](auto b, auto& l) { return M::makeFocusAuto(b, l, 1, false); }, true, {0x81, 0x01, 0x04, 0x38, 0x03, 0xFF}},
    {"PanTiltUpLeftSpeeds", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 2, 4, 11, 1, 0); }, true, {0x82, 0x01, 0x06, 0x01, 0x18, 0x01, 0x01, 0x01, 0xFF}},
    {"PanTiltStop", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 0, 5, 0, 5); }, true, {0x81, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF}},
    {"PanTiltDownRight", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 3, 2, 2, 3); }, true, {0x81, 0x01, 0x06, 0x01, 0x04, 0x06, 0x02, 0x02, 0xFF}},
    {"PanTiltDown", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 0, 9, 2, 4); }, true, {0x81, 0x01, 0x06, 0x01, 0x01, 0x08, 0x03, 0x02, 0xFF}},
    {"PanTiltSpeedIndex12Refused", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 3, 12, 0, 0); }, false, {}},
    {"PanTiltNegativeSpeedRefused", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 0, 0, 1, -1); }, false, {}},
    {"PanTiltPanUpRefused", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 1, 1, 0, 1); }, false, {}},
    {"PanTiltDirection5Refused", [](auto b, auto& l) { return M::makePanAndTiltCmd(b, l, 1, 5, 1, 0, 1); }, false, {}},
    {"MemoryRecall4", [](auto b, auto& l) { return M::makeSnapShotSelect(b, l, 1, 4); }, true, {0x81, 0x01, 0x04, 0x3F, 0x02, 0x04, 0xFF}},
    {"MemorySet0", [](auto b, auto& l) { return M::makeSnapShotSave(b, l, 2, 0); }, true, {0x82, 0x01, 0x04, 0x3F, 0x01, 0x00, 0xFF}},
    {"MemoryReset5", [](auto b, auto& l) { return M::makeSnapShotDelete(b, l, 2, 5); }, true, {0x82, 0x01, 0x04, 0x3F, 0x00, 0x05, 0xFF}},
    {"BackLightOn", [](auto b, auto& l) { return M::makeBackLightCmd(b, l, 1, true); }, true, {0x81, 0x01, 0x04, 0x33, 0x02, 0xFF}},
    {"IrisUp", [](auto b, auto& l) { return M::makeIrisCmd(b, l, 1, 1); }, true, {0x81, 0x01, 0x04, 0x0B, 0x02, 0xFF}},
    {"IrisDown", [](auto b, auto& l) { return M::makeIrisCmd(b, l, 1, -4); }, true, {0x81, 0x01, 0x04, 0x0B, 0x03, 0xFF}},
    {"IrisZeroRefused", [](auto b, auto& l) { return M::makeIrisCmd(b, l, 1, 0); }, false, {}},
    {"AutoExposureFull", [](auto b, auto& l) { return M::makeIrisAuto(b, l, 1, true); }, true, {0x81, 0x01, 0x04, 0x39, 0x00, 0xFF}},
    {"AutoExposureIrisPriority", [](auto b, auto& l) { return M::makeIrisAuto(b, l, 1, false); }, true, {0x81, 0x01, 0x04, 0x39, 0x0B, 0xFF}},
    {"RGainDirect", [](auto b, auto& l) { return M::makeRGainCmd(b, l, 1, 0xA7); }, true, {0x81, 0x01, 0x04, 0x43, 0x00, 0x00, 0x0A, 0x07, 0xFF}},
    {"BGainDirect", [](auto b, auto& l) { return M::makeBGainCmd(b, l, 4, 0x1F3); }, true, {0x84, 0x01, 0x04, 0x44, 0x00, 0x00, 0x0F, 0x03, 0xFF}},
    {"OnePushTrigger", [](auto b, auto& l) { return M::makeAWBOnePushCmd(b, l, 1, true); }, true, {0x81, 0x01, 0x04, 0x10, 0x05, 0xFF}},
    {"OnePushNoGo", [](auto b, auto& l) { return M::makeAWBOnePushCmd(b, l, 1, false); }, false, {}},
    {"WhiteBalanceAuto", [](auto b, auto& l) { return M::makeWhiteBalanceCmd(b, l, 1, CameraCtrl::WB_AUTO); }, true, {0x81, 0x01, 0x04, 0x35, 0x00, 0xFF}},
    {"WhiteBalanceIndoor", [](auto b, auto& l) { return M::makeWhiteBalanceCmd(b, l, 1, CameraCtrl::WB_INDOOR); }, true, {0x81, 0x01, 0x04, 0x35, 0x01, 0xFF}},
    {"WhiteBalanceOutdoor", [](auto b, auto& l) { return M::makeWhiteBalanceCmd(b, l, 1, CameraCtrl::WB_OUTDOOR); }, true, {0x81, 0x01, 0x04, 0x35, 0x02, 0xFF}},
    {"WhiteBalanceOnePush", [](auto b, auto& l) { return M::makeWhiteBalanceCmd(b, l, 1, CameraCtrl::WB_ONEPUSH); }, true, {0x81, 0x01, 0x04, 0x35, 0x03, 0xFF}},
    {"WhiteBalanceManual", [](auto b, auto& l) { return M::makeWhiteBalanceCmd(b, l, 1, CameraCtrl::WB_MANUAL); }, true, {0x81, 0x01, 0x04, 0x35, 0x05, 0xFF}},
    {"WhiteBalanceDisabledWrittenButFails", [](auto b, auto& l) { return M::makeWhiteBalanceCmd(b, l, 1, CameraCtrl::WB_DISABLE); }, false, {0x81, 0x01, 0x04, 0x35, 0x00, 0xFF}},
    {"PowerInquiry", [](auto b, auto& l) { return M::makePowerStatusInquiryCmd(b, l, 3); }, true, {0x83, 0x09, 0x04, 0x00, 0xFF}},
    {"VersionInquiry", [](auto b, auto& l) { return M::makeDeviceTypeInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x00, 0x02, 0xFF}},
    {"PanTiltStatusInquiry", [](auto b, auto& l) { return M::makePanTiltStatusInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x06, 0x10, 0xFF}},
    {"PanTiltPositionInquiry", [](auto b, auto& l) { return M::makePanTiltPositionInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x06, 0x12, 0xFF}},
    {"BackLightInquiry", [](auto b, auto& l) { return M::makeBackLightInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x04, 0x33, 0xFF}},
    {"FocusModeInquiry", [](auto b, auto& l) { return M::makeFocusAutoInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x04, 0x38, 0xFF}},
    {"AEModeInquiry", [](auto b, auto& l) { return M::makeIrisAutoInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x04, 0x39, 0xFF}},
    {"WBModeInquiry", [](auto b, auto& l) { return M::makeWhiteBalanceInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x04, 0x35, 0xFF}},
    {"ZoomPositionInquiry", [](auto b, auto& l) { return M::makeZoomPosInquiryCmd(b, l, 6); }, true, {0x86, 0x09, 0x04, 0x47, 0xFF}},
    {"PictureFlipInquiry", [](auto b, auto& l) { return M::makeImgFlipInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x04, 0x66, 0xFF}},
    {"PanReverseInquiry", [](auto b, auto& l) { return M::makePanReverseInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x7E, 0x01, 0x06, 0xFF}},
    {"TiltReverseInquiry", [](auto b, auto& l) { return M::makeTiltReverseInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x7E, 0x01, 0x09, 0xFF}},
    {"ColorInquiry", [](auto b, auto& l) { return M::makeColorInquiryCmd(b, l, 1); }, true, {0x81, 0x09, 0x7E, 0x7E, 0x04, 0xFF}},
    {"AutoTrackDriveLeftDown", [](auto b, auto& l) { return M::makePanAndTiltDriveForAutoTrack(b, l, 1, -5, 7); }, true, {0x81, 0x01, 0x06, 0x01, 0x05, 0x07, 0x01, 0x02, 0xFF}},
    {"AutoTrackDriveStop", [](auto b, auto& l) { return M::makePanAndTiltDriveForAutoTrack(b, l, 2, 0, 0); }, true, {0x82, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF}},
    {"RelativeFourDigit", [](auto b, auto& l) { return M::makePanAndTiltRelativeForAutoTrack(b, l, 1, 0x0010, 0x0020, 30, false); }, true, {0x81, 0x01, 0x06, 0x03, 0x1E, 0x17, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0x02, 0x00, 0xFF}},
    {"RelativeFiveDigit", [](auto b, auto& l) { return M::makePanAndTiltRelativeForAutoTrack(b, l, 1, 0x12345, 0xFEDC, 9, true); }, true, {0x81, 0x01, 0x06, 0x03, 0x09, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x0F, 0x0E, 0x0D, 0x0C, 0xFF}},
    {"LimitSetUpRight", [](auto b, auto& l) { return M::makePanTiltLimitSet(b, l, 1, 1, 0x0ABC, 0x0123, false); }, true, {0x81, 0x01, 0x06, 0x07, 0x00, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x01, 0x02, 0x03, 0xFF}},
    {"LimitSetFiveDigit", [](auto b, auto& l) { return M::makePanTiltLimitSet(b, l, 2, 0, 0xF0ABC, 0x0123, true); }, true, {0x82, 0x01, 0x06, 0x07, 0x00, 0x00, 0x0F, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x01, 0x02, 0x03, 0xFF}},
    {"LimitClear", [](auto b, auto& l) { return M::makePanTiltLimitClear(b, l, 1, 1, false); }, true, {0x81, 0x01, 0x06, 0x07, 0x01, 0x01, 0x07, 0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, 0xFF}},
    {"LimitClearFiveDigit", [](auto b, auto& l) { return M::makePanTiltLimitClear(b, l, 1, 0, true); }, true, {0x81, 0x01, 0x06, 0x07, 0x01, 0x00, 0x07, 0x0F, 0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, 0xFF}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(VISCA, CameraEncoders, ::testing::ValuesIn(kEncoders),
                         [](const auto& info) { return info.param.name; });

TEST(CameraEncoders, NullBufferGivesLengthZero) {
    int len = 9;
    EXPECT_FALSE(CameraCmdMaker::makeZoomCmd(nullptr, len, 1, 3));
    EXPECT_EQ(len, 0);
    len = 9;
    EXPECT_FALSE(CameraCmdMaker::makePanAndTiltCmd(nullptr, len, 1, 3, 1, 0, 0));
    EXPECT_EQ(len, 0);
}

TEST(CameraParsers, VersionReplyGivesModelAndType) {
    const unsigned char reply[] = {0x90, 0x50, 0x00, 0x20, 0x05, 0x0B, 0x01, 0x00, 0x02, 0xFF};
    CamMessage::tagCamInfo info{};
    ASSERT_TRUE(CameraMsgParser::ParseVersion(info, reply));
    EXPECT_EQ(info.camID, 1u);
    EXPECT_EQ(info.vendorID, 0x0020u);
    EXPECT_EQ(info.modelID, 0x050Bu);
    EXPECT_EQ(info.romVersion, 0x0100u);
    EXPECT_EQ(info.maxSocket, 2u);
    EXPECT_EQ(info.camType, 4);
    const unsigned char other[] = {0xB0, 0x50, 0x00, 0x20, 0x04, 0x66, 0x01, 0x00, 0x02, 0xFF};
    ASSERT_TRUE(CameraMsgParser::ParseVersion(info, other));
    EXPECT_EQ(info.camID, 3u);
    EXPECT_EQ(info.camType, 8);
    const unsigned char back[] = {0x82, 0x09, 0x00, 0x02, 0xFF, 0, 0, 0, 0, 0};
    info = {};
    EXPECT_FALSE(CameraMsgParser::ParseVersion(info, back));
    EXPECT_EQ(info.camID, 0u);
}

TEST(CameraParsers, ReturningPowerInquiryHasNoStatus) {
    const unsigned char back[] = {0x83, 0x09, 0x04, 0x00, 0xFF};
    CamMessage::tagCamPowerStatus s{};
    EXPECT_FALSE(CameraMsgParser::ParseCameraPowerStatus(s, back));
    EXPECT_EQ(s.camID, 3u);
    EXPECT_FALSE(s.isPowerOn);
    const unsigned char on[] = {0xA0, 0x50, 0x02, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParseCameraPowerStatus(s, on));
    EXPECT_EQ(s.camID, 2u);
    EXPECT_TRUE(s.isPowerOn);
}

TEST(CameraParsers, PanTiltStatusInitialisingOrOver) {
    CamMessage::tagCamInitInfo i{};
    const unsigned char busy[] = {0x90, 0x50, 0x10, 0x00, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParsePanTiltStatus(i, busy));
    EXPECT_FALSE(i.isInitOver);
    const unsigned char done[] = {0x90, 0x50, 0x20, 0x00, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParsePanTiltStatus(i, done));
    EXPECT_TRUE(i.isInitOver);
    const unsigned char broadcast[] = {0x88, 0x09, 0x06, 0x10, 0xFF};
    i = {};
    EXPECT_FALSE(CameraMsgParser::ParsePanTiltStatus(i, broadcast));
    EXPECT_TRUE(i.isInitOver);
    EXPECT_EQ(i.camID, 8u);
}

TEST(CameraParsers, LinkStatusReply) {
    CamMessage::tagCamMessage m{};
    const unsigned char on[] = {0xC0, 0x50, 0x02, 0xFF};
    EXPECT_TRUE(CameraMsgParser::Parse(&m, on, 4));
    EXPECT_EQ(m.camID, 4u);
    EXPECT_TRUE(m.isOn);
    const unsigned char back[] = {0x85, 0x09, 0x04, 0x00, 0xFF};
    EXPECT_TRUE(CameraMsgParser::Parse(&m, back, 5));
    EXPECT_EQ(m.camID, 5u);
    EXPECT_FALSE(m.isOn);
    const unsigned char error[] = {0x90, 0x60, 0x02, 0xFF};
    EXPECT_FALSE(CameraMsgParser::Parse(&m, error, 4));
}

TEST(CameraParsers, SettingReplies) {
    CamMessage::tagCamMessage m{};
    const unsigned char wb[] = {0x90, 0x50, 0x05, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParseWhiteBalance(&m, wb, 4));
    EXPECT_EQ(m.wbMode, 5u);
    const unsigned char wbOdd[] = {0x90, 0x50, 0x04, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParseWhiteBalance(&m, wbOdd, 4));
    EXPECT_EQ(m.wbMode, 5u);
    const unsigned char color[] = {0xA0, 0x50, 0x0A, 0x07, 0x01, 0x0F, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParseColorLevel(&m, color, 7));
    EXPECT_EQ(m.camID, 2u);
    EXPECT_EQ(m.rGain, 0xA7);
    EXPECT_EQ(m.bGain, 0x1F);
    const unsigned char colorBack[] = {0x81, 0x09, 0x7E, 0x7E, 0x04, 0xFF};
    m = {};
    EXPECT_FALSE(CameraMsgParser::ParseColorLevel(&m, colorBack, 6));
    EXPECT_EQ(m.rGain, 0);
    const unsigned char iris[] = {0x90, 0x50, 0x00, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParseIrisAuto(&m, iris, 4));
    EXPECT_TRUE(m.isIrisAuto);
    const unsigned char focus[] = {0x90, 0x50, 0x03, 0xFF};
    EXPECT_TRUE(CameraMsgParser::ParseFocusAuto(&m, focus, 4));
    EXPECT_FALSE(m.isFocusAuto);
}

} // namespace
