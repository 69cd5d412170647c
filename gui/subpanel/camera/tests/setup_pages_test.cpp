// The camera setup and tracking setup pages on a recording controller: which reverse rows follow the
// camera, white balance and gains filled without being sent back, the gain tips, the presets and the
// leaving of a preset, the limit buttons, the pad relay and the page closing itself.
#include "CameraTestSupport.h"

#include <subpanelcamera/SubCameraSetup.h>
#include <subpanelcamera/SubTrackSetup.h>

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Calls the release signal directly, so no mouse event or visible page is needed; outside set to
// true plays a finger lifted off the button.
void tap(VXPushbutton* b, bool outside = false) {
    emit b->VidodEventButton::signalReleased(outside);
}

// The page holds plain pointers to the font, the controller and the inputs. The last two are
// declared after it and would be destroyed first, so TearDown must reset the page explicitly.
class CameraSetupTest : public camtest::CameraTest {
protected:
    void SetUp() override {
        camtest::CameraTest::SetUp();
        page = std::make_unique<SubCameraSetup>(&font, nullptr);
    }
    void TearDown() override {
        page.reset();
        camtest::CameraTest::TearDown();
    }
    QFont font;
    std::unique_ptr<SubCameraSetup> page;
    camtest::RecordingController controller;
    camtest::FakeInputs inputs;
};

class ReverseRows : public CameraSetupTest, public ::testing::WithParamInterface<int> {};

// Pan reverse is on and tilt reverse off in the controller. Type 4 therefore selects pan On and
// tilt Off, while type 5 leaves both unselected; in either case the pan On button stays enabled.
TEST_P(ReverseRows, ModelsFiveToSevenKeepTheirRows) {
    const int type = GetParam();
    controller.panReverse = true;
    controller.tiltReverse = false;
    if (type >= 0)
        inputs.set(0, false, static_cast<SystemSetupDef::emSystemSetupCameraType>(type));
    // The inputs go in before the controller, because loading the controller is what fills the
    // rows here: no data update is emitted in this test.
    page->loadVideoSetupInputController(&inputs);
    page->loadSubCameraSetupController(&controller);
    const bool keeps = type >= 5 && type <= 7;
    EXPECT_EQ(page->panOnButton()->isSelected(), !keeps);
    EXPECT_FALSE(page->panOffButton()->isSelected());
    EXPECT_EQ(page->tiltOffButton()->isSelected(), !keeps);
    EXPECT_TRUE(page->panOnButton()->isEnabled());
    EXPECT_TRUE(controller.take().isEmpty());
}

// -1: no record for the port (it restricts nothing).
INSTANTIATE_TEST_SUITE_P(CameraTypes, ReverseRows, ::testing::Values(-1, 0, 1, 4, 5, 6, 7, 8));

// A mode read from the camera must move the combo box to index 3 without the box's own change
// being sent as a new command.
TEST_F(CameraSetupTest, OnePushFromTheCameraDisablesTheGainsWithoutSendingBack) {
    controller.whiteBalance = CameraCtrl::WB_ONEPUSH;
    QSignalSpy awb(page.get(), &SubCameraSetup::signalUpdateAWBStatus);
    page->loadSubCameraSetupController(&controller);
    emit controller.signalCameraDataUpdate();
    EXPECT_EQ(page->whiteBalanceBox()->currentIndex(), 3);
    EXPECT_FALSE(page->rGainSlider()->isEnabled());
    EXPECT_FALSE(page->bGainSlider()->isEnabled());
    // At least one signal, since both the load and the update may report; the assertion also keeps
    // last() off an empty spy.
    ASSERT_GE(awb.count(), 1);
    EXPECT_TRUE(awb.last()[0].toBool());
    EXPECT_TRUE(controller.take().isEmpty());
}

TEST_F(CameraSetupTest, ManualFillsTheGainsWithoutSendingThenMovesSend) {
    controller.whiteBalance = CameraCtrl::WB_MANUAL;
    controller.rGain = 100;
    controller.bGain = 50;
    page->loadSubCameraSetupController(&controller);
    emit controller.signalCameraDataUpdate();
    // The second update moves a slider that is already filled, 100 to 120, so a refill that echoed
    // its value would show up in take().
    controller.rGain = 120;
    emit controller.signalCameraDataUpdate();
    EXPECT_EQ(page->rGainSlider()->value(), 120);
    EXPECT_EQ(page->bGainSlider()->value(), 50);
    EXPECT_TRUE(page->rGainSlider()->isEnabled());
    EXPECT_TRUE(controller.take().isEmpty());
    // Each value is one away from the filled one, so these are real changes and must reach the
    // controller, in this order.
    page->rGainSlider()->setValue(121);
    page->bGainSlider()->setValue(51);
    EXPECT_EQ(controller.take(), (QStringList{"setRGainValue 121", "setBGainValue 51"}));
    // The operator's choice sends the mode only; choosing Manual again refills from the camera.
    page->whiteBalanceBox()->setCurrentIndex(1);
    // The mode sent is the box index plus one: index 1 gives 2, and index 4 below gives 5.
    EXPECT_EQ(controller.take(), QStringList{"setWhiteBalance 2"});
    EXPECT_FALSE(page->rGainSlider()->isEnabled());
    // No update signal follows this change, so the 30 on the slider can only come from the page
    // reading the controller when Manual is chosen.
    controller.rGain = 30;
    page->whiteBalanceBox()->setCurrentIndex(4);
    EXPECT_EQ(controller.take(), QStringList{"setWhiteBalance 5"});
    EXPECT_EQ(page->rGainSlider()->value(), 30);
    EXPECT_TRUE(page->rGainSlider()->isEnabled());
}

// Until the first data update a tap on a reverse button only selects and logs, and a gain move
// leaves neither a command nor a log line.
TEST_F(CameraSetupTest, BeforeTheFirstDataReverseAndGainsSendNothingButLog) {
    page->loadSubCameraSetupController(&controller);
    // Drops the lines logged so far, so that the later comparison sees only what the taps add.
    newLog();
    tap(page->panOnButton());
    page->rGainSlider()->setValue(77);
    EXPECT_TRUE(controller.take().isEmpty());
    EXPECT_TRUE(page->panOnButton()->isSelected());
    EXPECT_EQ(newLog(), QStringList{"sub Camera Setting tab|Select Pan Reverse On"});
    emit controller.signalCameraDataUpdate();
    // Empties the record after the update, leaving only the tilt command for the next check.
    controller.take();
    tap(page->tiltOnButton());
    EXPECT_EQ(controller.take(), QStringList{"setTiltReverseOn 1"});
}

// A release outside must leave neither a command nor a log line; the same tap inside leaves one of
// each.
TEST_F(CameraSetupTest, ResetCameraOnlyOnAReleaseInside) {
    page->loadSubCameraSetupController(&controller);
    newLog();
    tap(page->resetButton(), true);
    EXPECT_TRUE(controller.take().isEmpty());
    EXPECT_TRUE(newLog().isEmpty());
    tap(page->resetButton());
    EXPECT_EQ(controller.take(), QStringList{"setCameraReset"});
    EXPECT_EQ(newLog(), QStringList{"sub Camera Setting tab|Tap Reset Camera Button"});
}

// The tip is the slider value minus 128, with a plus sign only above zero: 127 reads -1, 128 reads
// 0 and 129 reads +1.
TEST(CameraSetupTips, ReadAroundTheCentreTick) {
    const std::pair<int, const char*> cases[] = {
        {0, "-128"}, {127, "-1"}, {128, "0"}, {129, "+1"}, {255, "+127"}};
    for (const auto& c : cases)
        EXPECT_EQ(SubCameraSetup::tipText(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST_F(CameraSetupTest, AutoTrackingStartReturnsToTheCameraTab) {
    page->loadSubCameraSetupController(&controller);
    // The second load is deliberate: if it connected the controller again, one tracking signal
    // would be counted twice below.
    page->loadSubCameraSetupController(&controller);
    QSignalSpy back(page.get(), &SubCameraSetup::signalReturnCamera);
    emit controller.signalAutoTrackingStop(false);
    EXPECT_EQ(back.count(), 1);
    tap(page->returnButton());
    EXPECT_EQ(back.count(), 2);
}

class TrackSetupTest : public camtest::CameraTest {
protected:
    void SetUp() override {
        camtest::CameraTest::SetUp();
        // QSignalSpy stores arguments as QVariant, so the enum has to be a registered type before
        // the pan signal is spied on.
        qRegisterMetaType<CameraCtrl::emMoveDirection>();
        page = std::make_unique<SubTrackSetup>(&font, nullptr);
        page->loadVideoSetupInputController(&inputs);
        page->loadSubTrackSetupController(&controller);
        // Discards whatever loading recorded, so each test starts from an empty command list.
        controller.take();
    }
    void TearDown() override {
        page.reset();
        camtest::CameraTest::TearDown();
    }
    QFont font;
    camtest::RecordingController controller;
    camtest::FakeInputs inputs;
    std::unique_ptr<SubTrackSetup> page;
};

// With a preset active, the first manual change sends style 0 and then its own command. Size,
// position, stabilization and aspect ratio are each tried, with a preset chosen again before each
// one.
TEST_F(TrackSetupTest, ChangeAfterAPresetLeavesThePresetFirst) {
    tap(page->presetButton(2));
    EXPECT_EQ(controller.take(), QStringList{"setTrackingPresetStyle 2"});
    EXPECT_TRUE(page->presetButton(2)->isSelected());
    page->sizeSlider()->setValue(60);
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingPresetStyle 0", "setTrackingSize 60"}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(page->presetButton(k)->isSelected()) << k;
    // No preset is active any more, so a further change sends the size alone, without a second
    // style 0.
    page->sizeSlider()->setValue(61);
    EXPECT_EQ(controller.take(), QStringList{"setTrackingSize 61"});
    tap(page->presetButton(1));
    controller.take();
    tap(page->positionButton(2));
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingPresetStyle 0", "setTrackingPositionOffset 2"}));
    tap(page->presetButton(1));
    controller.take();
    tap(page->stabilizeOnButton());
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingPresetStyle 0", "setTrackingStabilize 1"}));
    tap(page->presetButton(1));
    controller.take();
    page->landscapeButton()->click();
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingPresetStyle 0", "setTrackingAspectRatio 1"}));
}

// Choosing the preset changes the sliders and buttons, yet only the style command may be recorded;
// the refilled controls must not send their values.
TEST_F(TrackSetupTest, PresetThreeRefillsWithoutSendingBack) {
    tap(page->presetButton(3));
    EXPECT_EQ(controller.take(), QStringList{"setTrackingPresetStyle 3"});
    EXPECT_EQ(page->sizeSlider()->value(), 74);
    EXPECT_EQ(page->speedSlider()->value(), 150);
    EXPECT_TRUE(page->landscapeButton()->isChecked());
    EXPECT_TRUE(page->positionButton(1)->isSelected());
    EXPECT_TRUE(page->stabilizeOnButton()->isSelected());
}

// The first number is the button's index, 0 and 1 for the resets and 2 and 3 for the sets, and the
// second is the false flag. The fifth tap ends outside and adds nothing.
TEST_F(TrackSetupTest, EachLimitButtonSendsItsIndexWithFalse) {
    tap(page->upperRightReset());
    tap(page->lowerLeftReset());
    tap(page->upperRightSet());
    tap(page->lowerLeftSet());
    tap(page->lowerLeftSet(), true);
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingLimitSetting 0 0", "setTrackingLimitSetting 1 0",
                                              "setTrackingLimitSetting 2 0", "setTrackingLimitSetting 3 0"}));
}

TEST_F(TrackSetupTest, PadSignalsGoOutUnchanged) {
    QSignalSpy pan(page.get(), &SubTrackSetup::signalPanMoveDirectionChange);
    QSignalSpy stop(page.get(), &SubTrackSetup::signalStopMovement);
    emit page->pad()->signalPanMoveDirectionChange(CameraCtrl::MOVE_RIGHT);
    emit page->pad()->signalStopMovement();
    ASSERT_EQ(pan.count(), 1);
    EXPECT_EQ(pan[0][0].value<CameraCtrl::emMoveDirection>(), CameraCtrl::MOVE_RIGHT);
    EXPECT_EQ(stop.count(), 1);
    EXPECT_TRUE(page->pad()->isEnabled());
}

// The spy is never cleared, so the expected count accumulates: 0 after port 1, 0 after port 6, 1
// after port 2 and 2 after port 4.
TEST_F(TrackSetupTest, ClosesForAnInputWithoutAutoTracking) {
    inputs.set(1, true);
    inputs.set(2, false);
    page->show();
    // The page reacts only while shown, so the cases have to wait until the window is really
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), 30000));
    QSignalSpy back(page.get(), &SubTrackSetup::signalReturnCamera);
    const std::pair<int, int> cases[] = {{1, 0}, {6, 0}, {2, 1}, {4, 1}};
    int expected = 0;
    for (const auto& c : cases) {
        page->setInputPortNum(c.first);
        emit page->signalInputNumChanged(SubCommonDefine::SIGNAL_INPUT);
        expected += c.second;
        EXPECT_EQ(back.count(), expected) << "port " << c.first;
    }
    // Port 4 is still set and has just closed the page, so an unchanged count here is due to the
    // page being hidden.
    page->hide();
    emit page->signalInputNumChanged(SubCommonDefine::SIGNAL_INPUT);
    EXPECT_EQ(back.count(), expected);
}

TEST_F(TrackSetupTest, HiddenPageIgnoresDataUntilShown) {
    controller.size = 40;
    emit controller.signalCameraDataUpdate();
    // 80 is the size filled during SetUp; the update to 40 has not touched the hidden page.
    EXPECT_EQ(page->sizeSlider()->value(), 80);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), 30000));
    // No second update is emitted, so showing the page must itself read the controller, and do so
    // without sending the size back.
    EXPECT_EQ(page->sizeSlider()->value(), 40);
    EXPECT_TRUE(controller.take().isEmpty());
}

} // namespace
