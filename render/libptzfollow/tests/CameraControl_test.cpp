// The camera control: the conversions' cases, the send and reply paths, and the records formatted into
// VISCA bytes against the back-end's pan-tilt templates.
#include "CameraControlMain.h"
#include "ViscaFormat.h"

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

using namespace CameraControl;

namespace {

const CameraInfo& row(int type) {
    return ViscaConverter::searchCameraInfo(type);
}

TEST(PtzViscaConversions, ZoomRates) {
    struct {
        int type;
        unsigned position;
        float rate;
    } const cases[] = {
        {4, 0, 1.0f},      {4, 16384, 14.0f}, {4, 20000, 14.0f},
        {4, 2208, 1.5f},   {4, 4416, 2.0f},   {7, 16384, 30.0f},
        {1, 16384, 12.0f}, {0, 5850, 2.0f},   {5, 5638 + (8529 - 5638) / 2, 2.4998271f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ViscaConverter::convertZoomPositionToZoomRate(c.position, row(c.type)), c.rate)
            << c.type << " " << c.position;
}

TEST(PtzViscaConversions, SpeedCodes) {
    const CameraInfo& kmr1 = row(4);
    const CameraInfo& ldx2 = row(5);
    struct {
        const char* name;
        const SpeedParameter* table;
        int count;
        float speed, threshold;
        int code;
    } const cases[] = {
        {"exactly halfway goes up", ldx2.pan_speed_table, 25, 18.5f, 0.25f, 8},
        {"nearer below", ldx2.pan_speed_table, 25, 18.4f, 0.25f, 7},
        {"nearer above", kmr1.pan_speed_table, 25, 0.46f, 0.25f, 2},
        {"zero", kmr1.pan_speed_table, 25, 0.0f, 0.25f, 0},
        {"negative", kmr1.pan_speed_table, 25, -3.0f, 0.25f, 0},
        {"above the table", kmr1.pan_speed_table, 25, 500.0f, 0.25f, 24},
        {"type 5 below its first step", ldx2.pan_speed_table, 25, 0.2f, 0.25f, 0},
        {"type 5 above the threshold", ldx2.pan_speed_table, 25, 1.0f, 0.25f, 1},
        {"type 5 tilt, 24 entries", ldx2.tilt_speed_table, 24, 500.0f, 0.0625f, 23},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ViscaConverter::convertAngularSpeedToUnsignedCommand(c.speed, c.table, c.count, c.threshold),
            c.code)
            << c.name;
    EXPECT_EQ(ViscaConverter::convertAngularSpeedToSignedCommand(-18.5f, ldx2.pan_speed_table, 25, 0.25f),
              -8);
    EXPECT_EQ(ldx2.tilt_speed_table_size, 24);
    EXPECT_EQ(row(1).tilt_speed_table[2].angular_speed, 1.1f);
}

TEST(PtzViscaConversions, GuiUnitsAndProcessingPixels) {
    EXPECT_FLOAT_EQ(CoordinateConverter::pointGuiToAnalyticsX(0, 320), 160);
    EXPECT_FLOAT_EQ(CoordinateConverter::pointGuiToAnalyticsY(0, 180), 90);
    EXPECT_FLOAT_EQ(CoordinateConverter::pointGuiToAnalyticsX(-16, 320), 0);
    EXPECT_FLOAT_EQ(CoordinateConverter::pointGuiToAnalyticsY(9, 180), 0);
    EXPECT_FLOAT_EQ(CoordinateConverter::pointAnalyticsToGuiX(0, 320), -16);
    EXPECT_FLOAT_EQ(CoordinateConverter::pointAnalyticsToGuiY(0, 180), 9);
    EXPECT_FLOAT_EQ(CoordinateConverter::sizeGuiToAnalyticsX(6.4f, 320), 64);
    EXPECT_FLOAT_EQ(CoordinateConverter::sizeGuiToAnalyticsY(9.6f, 180), 96);
    EXPECT_FLOAT_EQ(CoordinateConverter::sizeAnalyticsToGuiX(64, 320), 6.4f);
    EXPECT_FLOAT_EQ(CoordinateConverter::valueUiToCameraPanKi(150), 0);
}

TEST(PtzViscaConversions, RelativeMoveRightOfTheFramingPointIsTheComplementOfItsSteps) {
    const CameraInfo& info = row(4);
    CameraSendParameter right{}, left{}, centre{};
    ViscaConverter::imagePointToRelativeCommand(right, 240, 90, 320, 180, 1.0f, 0, info, 7);
    ViscaConverter::imagePointToRelativeCommand(left, 80, 90, 320, 180, 1.0f, 0, info, 7);
    ViscaConverter::imagePointToRelativeCommand(centre, 160, 90, 320, 180, 1.0f, 0, info, 7);
    EXPECT_EQ(right.visca_command, 1);
    EXPECT_EQ(right.relative_speed, 7);
    // Symmetric points: the right one is 2^20 minus the left one's steps (one step of rounding apart).
    EXPECT_GT(left.relative_pan_position, 0);
    EXPECT_LT(left.relative_pan_position, 1 << 19);
    EXPECT_NEAR((1 << 20) - right.relative_pan_position, left.relative_pan_position, 1);
    // The framing point itself moves nothing: 0 in the digits, not 2^20.
    EXPECT_EQ(centre.relative_pan_position, 0);
    EXPECT_EQ(centre.relative_tilt_position, 0);
}

TEST(PtzViscaConversions, DeadZoneAndZeroSpeed) {
    const CameraInfo& info = row(4);
    const CameraRunParameter run{50, 40, 20, 1.0f, 1.0f};
    const CameraSettingParameter zones{0, 0, 10, 10, 150, 0, 150, 0};
    CameraSendParameter out{};
    ViscaConverter::imagePointToDriveCommand(out, 165, 95, 320, 180, 1.0f, false, zones, info, run);
    EXPECT_EQ(out.drive_pan_speed, 0);
    EXPECT_EQ(out.drive_tilt_speed, 0);
    // Straight above the framing point, outside the tilt zone: the camera tilts and does not pan.
    ViscaConverter::imagePointToDriveCommand(out, 165, 150, 320, 180, 1.0f, false, zones, info, run);
    EXPECT_EQ(out.drive_pan_speed, 0);
    EXPECT_LT(out.drive_tilt_speed, 0);
    // A minimum speed does not move a camera whose error is 0.
    const CameraSettingParameter noZones{0, 0, 0, 0, 150, 0, 150, 0};
    ViscaConverter::imagePointToDriveCommand(out, 160, 30, 320, 180, 1.0f, false, noZones, info, run);
    EXPECT_EQ(out.drive_pan_speed, 0);
    ViscaConverter::imagePointToDriveCommand(out, 161, 90, 320, 180, 1.0f, false, noZones, info, run);
    EXPECT_GT(out.drive_pan_speed, 0);
    EXPECT_EQ(out.drive_tilt_speed, 0);
}

class PtzCameraControlFixture : public testing_support::TempRoot {
protected:
    LogCapture log;
    static std::mutex mutex;
    static std::vector<CameraSendParameter> sent;
    static std::vector<CameraSendParameter> replied;
    static void onSend(const CameraSendParameter& p) {
        std::lock_guard<std::mutex> lock(mutex);
        sent.push_back(p);
    }
    static void onReply(const CameraSendParameter& p) {
        std::lock_guard<std::mutex> lock(mutex);
        replied.push_back(p);
    }
    void SetUp() override {
        sent.clear();
        replied.clear();
    }
};
std::mutex PtzCameraControlFixture::mutex;
std::vector<CameraSendParameter> PtzCameraControlFixture::sent;
std::vector<CameraSendParameter> PtzCameraControlFixture::replied;

TEST_F(PtzCameraControlFixture, BothFactoriesShareOneObjectUntilTheLastHolderGoes) {
    auto control = ICameraControl::createInstance();
    auto ate = ICameraForAte::createInstance();
    EXPECT_EQ(static_cast<ICameraControl*>(ate.get()), control.get());
    EXPECT_TRUE(log.contains("ATRACK_CAMCTRL 001:Revision=(1.00)"));
    control->setSettingParameter(CameraSettingParameter{1, 2, 3, 4, 5, 6, 7, 8});
    CameraSettingParameter seen{};
    ate->getSettingParameter(seen);
    EXPECT_EQ(seen.drive_tilt_ki, 8);
    EXPECT_TRUE(log.contains("CameraControl::setSettingParameter()[24]: drive_pan_kp:5"));
    EXPECT_TRUE(log.contains("conv drive_pan_kp:0.05"));
    control.reset();
    ate.reset();
    auto fresh = ICameraControl::createInstance();
    fresh->getSettingParameter(seen);
    EXPECT_EQ(seen.drive_pan_kp, 150);
    CameraRunParameter run{};
    fresh->getRunParameter(run);
    EXPECT_EQ(run.relative_speed, 50);
    EXPECT_EQ(run.max_speed_of_pan, 40);
    EXPECT_EQ(fresh->getInterfaceVersion(), 1);
}

TEST_F(PtzCameraControlFixture, SendPathSuppressesRepeatsButNeverAStop) {
    auto camera = ICameraForAte::createInstance();
    camera->setImageSizeFromPtzTracker(320, 180);
    // No callback: nothing goes anywhere and nothing is remembered.
    camera->setDriveFromPtzTracker(false, 300, 90, false);
    camera->setCallbackForVisca(onSend);
    // Speeds 0, 0 right after construction: the remembered stop has them already.
    camera->setDriveFromPtzTracker(false, 160, 90, false);
    EXPECT_TRUE(sent.empty());
    camera->setDriveFromPtzTracker(false, 300, 90, false);
    camera->setDriveFromPtzTracker(false, 300, 90, false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].visca_command, 3);
    EXPECT_GT(sent[0].drive_pan_speed, 0);
    camera->setStopFromPtzTracker();
    camera->setStopFromPtzTracker();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].visca_command, 2);
    camera->setDriveFromPtzTracker(false, 300, 90, false);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].drive_pan_speed, sent[0].drive_pan_speed);
    // Routing of records from the host: 4 and 2 become drives at 0, 0; others pass unchanged.
    camera->setSendParameter(CameraSendParameter{4, 1, 2, 3, 9, 9});
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[4].visca_command, 3);
    EXPECT_EQ(sent[4].drive_pan_speed, 0);
    EXPECT_EQ(sent[4].drive_tilt_speed, 0);
    EXPECT_EQ(sent[4].relative_speed, 3);
    camera->setSendParameter(CameraSendParameter{2, 0, 0, 0, 0, 0});
    EXPECT_EQ(sent.size(), 5u); // a drive at 0, 0 after one at 0, 0
    camera->setSendParameter(CameraSendParameter{7, 0, 0, 0, 1, 0});
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[5].visca_command, 7);
    // A relative record from the host goes to the reply path, none set: dropped.
    camera->setSendParameter(CameraSendParameter{1, 5, 6, 7, 0, 0});
    EXPECT_TRUE(replied.empty());
    EXPECT_EQ(sent.size(), 6u);
}

TEST_F(PtzCameraControlFixture, RelativeMovesGoToTheReplyPathAndReachedIsReadOnce) {
    auto camera = ICameraForAte::createInstance();
    camera->setImageSizeFromPtzTracker(320, 180);
    camera->setCallbackForVisca(onSend);
    camera->setRelativeFromPtzTracker(240, 60, false);
    EXPECT_TRUE(replied.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log.contains("angular_speed"));
    camera->setCallbackForReplyVisca(onReply);
    camera->setRelativeFromPtzTracker(240, 60, false);
    camera->setRelativeFromPtzTracker(240, 60, false);
    ASSERT_EQ(replied.size(), 2u);
    EXPECT_EQ(replied[0].visca_command, 1);
    EXPECT_GT(replied[0].relative_pan_position, 1 << 19);
    bool reached = true;
    camera->getIsReachedFromPtzTracker(reached);
    EXPECT_FALSE(reached);
    camera->setIsReached(true);
    camera->getIsReachedFromPtzTracker(reached);
    EXPECT_TRUE(reached);
    camera->getIsReachedFromPtzTracker(reached);
    EXPECT_FALSE(reached);
}

TEST_F(PtzCameraControlFixture, ZoomAndUnknownCameraType) {
    auto camera = ICameraControl::createInstance();
    camera->setReceiveParameter(CameraReceiveParameter{2208});
    CameraReceiveParameter zoom{};
    camera->getReceiveParameter(zoom);
    EXPECT_EQ(zoom.zoom_position, 2208);
    EXPECT_TRUE(log.contains("zoom_rate:1.5"));
    camera->setCameraType(static_cast<CAMERA_TYPE>(42));
    EXPECT_TRUE(log.contains("CameraControl::searchCameraInfo()[1]: camera type unknown"));
    CameraInfo info{};
    std::static_pointer_cast<CameraControlMain>(camera)->getCameraInfoParameter(info);
    EXPECT_STREQ(info.name, "(Qira UnKnown)");
    EXPECT_EQ(info.pan_hex_digits, 5);
}

// Drive and stop records formatted from the published command list equal the back-end's templates.
TEST(PtzViscaFormat, DrivesAndStopsMatchTheBackEndTemplates) {
    struct {
        int pan, tilt;
        const unsigned char* templ;
    } const cases[] = {
        {5, 0, CameraProtocol::CAM_PanTiltRight},    {-5, 0, CameraProtocol::CAM_PanTiltLeft},
        {0, -3, CameraProtocol::CAM_PanTiltUp},      {0, 3, CameraProtocol::CAM_PanTiltDown},
        {2, -2, CameraProtocol::CAM_PanTiltUpRight}, {-2, 2, CameraProtocol::CAM_PanTiltDownLeft},
        {-1, -1, CameraProtocol::CAM_PanTiltUpLeft}, {1, 1, CameraProtocol::CAM_PanTiltDownRight},
        {0, 0, CameraProtocol::CAM_PanTiltStop},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> bytes =
            viscatest::format(CameraSendParameter{3, 0, 0, 0, c.pan, c.tilt});
        EXPECT_TRUE(viscatest::matchesTemplate(bytes, c.templ)) << c.pan << " " << c.tilt;
        // The speed bytes are the codes (VISCA's slowest, 1, where a direction stops).
        EXPECT_EQ(bytes[4], std::max(1, std::abs(c.pan)));
        EXPECT_EQ(bytes[5], std::max(1, std::abs(c.tilt)));
    }
    EXPECT_TRUE(viscatest::matchesTemplate(viscatest::format(CameraSendParameter{2, 0, 0, 0, 0, 0}),
                                           CameraProtocol::CAM_PanTiltStop));
    // Relative position: 8x 01 06 03 VV WW, then D pan and D tilt nibbles.
    const std::vector<unsigned char> relative =
        viscatest::format(CameraSendParameter{1, 0xABCDE, 0x1234, 9, 0, 0}, 5, 4);
    const std::vector<unsigned char> expected{0x88, 0x01, 0x06, 0x03, 9,    9,    0x0A, 0x0B,
                                              0x0C, 0x0D, 0x0E, 0x01, 0x02, 0x03, 0x04, 0xFF};
    EXPECT_EQ(relative, expected);
}

} // namespace
