// The camera tab on a recording controller: what it offers under the auto-tracking, manual-operation,
// effect and data conditions, the drives it sends, the iris repeat on a stepped clock, the one-push
// run and its end, and the input and effect events.
#include "CameraTestSupport.h"

#include <subpanelcamera/SubCamera.h>

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The page is given pointers to controller and inputs, so TearDown destroys it first: members are
// destroyed in reverse order, which would otherwise end controller and inputs before the page.
class CameraTabTest : public camtest::CameraTest {
protected:
    void SetUp() override {
        camtest::CameraTest::SetUp();
        // Qt needs these enums registered by name to store them as signal arguments, as in queued
        // delivery.
        qRegisterMetaType<CameraCtrl::emCamActionStatus>();
        qRegisterMetaType<CameraCtrl::emCamConnectionStatus>();
        // The clock exists before the page and outlives it; tests move the page's timers with
        // advance instead of waiting.
        ticks = std::make_unique<VXTickSource>();
        font.setFamily(QStringLiteral("DejaVu Sans"));
        page = std::make_unique<SubCamera>(&font, nullptr);
    }
    void TearDown() override {
        page.reset();
        ticks.reset();
        camtest::CameraTest::TearDown();
    }
    // Controller loaded, inputs loaded, camera data received.
    void ready(bool autoTracking = false) {
        // Port 0 is the page's port until setInputPortNum is called. The data signal comes before
        // updataCamera, and the final take drops what loading sent, so a test starts with an empty
        // record.
        inputs.set(0, autoTracking);
        page->loadSubCameraController(&controller);
        page->loadVideoSetupInputController(&inputs);
        emit controller.signalCameraDataUpdate();
        page->updataCamera();
        controller.take();
    }
    // Emits the release signal directly, with no mouse event. A disabled button would also fire,
    // so tests check isEnabled separately.
    static void tap(VXPushbutton* b) { emit b->VidodEventButton::signalReleased(false); }

    QFont font;
    std::unique_ptr<VXTickSource> ticks;
    std::unique_ptr<SubCamera> page;
    camtest::RecordingController controller;
    camtest::FakeInputs inputs;
};

// Without the data signal the controls still change their look, as the selected back-light button
// shows, but they send nothing. One push is the exception.
TEST_F(CameraTabTest, BeforeCameraDataOnlyOnePushSends) {
    page->loadSubCameraController(&controller);
    controller.take();
    page->zoomSlider()->setValue(-3);
    tap(page->resetButton());
    tap(page->backLightOnButton());
    tap(page->focusAutoButton());
    tap(page->irisAutoButton());
    EXPECT_TRUE(controller.take().isEmpty());
    EXPECT_TRUE(page->backLightOnButton()->isSelected());
    tap(page->onePushButton());
    EXPECT_EQ(controller.take(), (QStringList{"setAWBStatus 1", "setModeDialogShow 1"}));
    // isHidden tells whether the label itself was hidden; isVisible would be false here in any
    // case because the page is never shown.
    EXPECT_FALSE(page->processingLabel()->isHidden());
}

TEST_F(CameraTabTest, ZoomSendsTheNegatedStepAndZeroAtRelease) {
    ready();
    newLog();
    page->zoomSlider()->setValue(-3);
    EXPECT_EQ(controller.take(), QStringList{"setZoomValue 3"});
    emit page->zoomSlider()->signalMouseRelease();
    EXPECT_EQ(controller.take(), QStringList{"setZoomValue 0"});
    // One line for the whole gesture, with the value sent and not the slider's -3; the stop at
    // release logs nothing.
    EXPECT_EQ(newLog(), QStringList{"sub Camera tab|Adjust Zoom to3"});
    // A changed field gives no signal, so updataCamera makes the page read it. The focus slider is
    // disabled while the focus is auto.
    controller.focusAuto = false;
    page->updataCamera();
    controller.take();
    newLog();
    page->focusSlider()->setValue(4);
    emit page->focusSlider()->signalMouseRelease();
    EXPECT_EQ(controller.take(), (QStringList{"setFocusValue -4", "setFocusValue 0"}));
    EXPECT_EQ(newLog(), QStringList{"sub Camera tab|Adjust Focus to-4"});
}

TEST_F(CameraTabTest, TheFocusEndsAreDisabledTextsWhileTheFocusIsAuto) {
    // Dimmed with the focus slider, the Near and Far texts are disabled widgets too (what reads the page
    // knows them for inactive texts), from the camera's data and from the Auto button alike.
    auto ends = [&](bool enabled, const char* after) {
        EXPECT_EQ(page->nearLabel()->isEnabled(), enabled) << after;
        EXPECT_EQ(page->farLabel()->isEnabled(), enabled) << after;
        EXPECT_EQ(page->focusSlider()->isEnabled(), enabled) << after;
    };
    controller.focusAuto = true;
    ready();
    ends(false, "auto from the camera's data");
    // The first tap turns auto off since the camera reported it on; the second turns it back on.
    // No updataCamera comes between, so the button's own handling must switch the three widgets.
    tap(page->focusAutoButton());
    ends(true, "Auto tapped off");
    tap(page->focusAutoButton());
    ends(false, "Auto tapped on");
    controller.focusAuto = false;
    page->updataCamera();
    ends(true, "manual from the camera's data");
}

TEST_F(CameraTabTest, IrisHeldRepeatsEveryHalfSecond) {
    controller.irisAuto = false;
    ready();
    ASSERT_TRUE(page->irisSlider()->isEnabled());
    page->irisSlider()->setValue(2);
    // One send at once on the move, then one at 500 ms and one at 1000 ms; the next would be due
    // at 1500 ms, so 1200 ms gives three.
    ticks->advance(1200);
    EXPECT_EQ(controller.take(), (QStringList{"setIrisValue 2", "setIrisValue 2", "setIrisValue 2"}));
    emit page->irisSlider()->signalMouseRelease();
    EXPECT_EQ(controller.take(), QStringList{"setIrisValue 0"});
    // Four more periods pass in silence, which shows that the release stopped the repeat.
    ticks->advance(2000);
    EXPECT_TRUE(controller.take().isEmpty());
}

TEST_F(CameraTabTest, BacklightAndAutoIrisExcludeEachOther) {
    controller.irisAuto = true;
    ready();
    // Back-light on locks both the auto iris button and the slider, though auto iris was on.
    tap(page->backLightOnButton());
    EXPECT_EQ(controller.take(), QStringList{"setBackLightOn 1"});
    EXPECT_FALSE(page->irisAutoButton()->isEnabled());
    EXPECT_FALSE(page->irisSlider()->isEnabled());
    // Back-light goes off first to free the auto iris button. Tapping that then toggles it from on
    // to off, which gives the iris to the slider and locks the back-light pair.
    tap(page->backLightOffButton());
    tap(page->irisAutoButton());
    EXPECT_EQ(controller.take(), (QStringList{"setBackLightOn 0", "setIrisAuto 0"}));
    EXPECT_FALSE(page->backLightOnButton()->isEnabled());
    EXPECT_FALSE(page->backLightOffButton()->isEnabled());
    EXPECT_TRUE(page->irisSlider()->isEnabled());
}

// Dimmed while the iris is set by hand, the back-light pair still shows the camera's setting: the
// current one in the selected-and-disabled look, the other plainly disabled.
TEST_F(CameraTabTest, DimmedBacklightPairStillShowsTheSetting) {
    for (const bool backLight : {true, false}) {
        controller.irisAuto = false;
        controller.backLight = backLight;
        // ready runs again on the same page, so the second pass also shows that the selected look
        // moves over to the off button.
        ready();
        VXPushbutton* current = backLight ? page->backLightOnButton() : page->backLightOffButton();
        VXPushbutton* other = backLight ? page->backLightOffButton() : page->backLightOnButton();
        EXPECT_FALSE(current->isEnabled()) << backLight;
        EXPECT_EQ(current->getButtonState(), BUTTON_STATE_SELECTED_DISABLED) << backLight;
        EXPECT_EQ(other->getButtonState(), BUTTON_STATE_DISABLED) << backLight;
    }
}

TEST_F(CameraTabTest, OnePushRunEndsOnFinishDisconnectOrTimeOut) {
    ready();
    QSignalSpy start(page.get(), &SubCamera::signalModeDialogShowStart);
    QSignalSpy finish(page.get(), &SubCamera::signalModeDialogShowFinish);
    // Finished.
    tap(page->onePushButton());
    emit controller.signalSendCamActionStatus(CameraCtrl::CAM_ACTION_FINISHED);
    EXPECT_EQ(controller.take(),
              (QStringList{"setAWBStatus 1", "setModeDialogShow 1", "setModeDialogShow 0"}));
    // A disconnect without a run does nothing; during one it ends it.
    emit controller.signalConnectStatusChange(CameraCtrl::CAM_NOT_CONNECTED);
    EXPECT_TRUE(controller.take().isEmpty());
    tap(page->onePushButton());
    emit controller.signalConnectStatusChange(CameraCtrl::CAM_NOT_CONNECTED);
    EXPECT_EQ(controller.take(),
              (QStringList{"setAWBStatus 1", "setModeDialogShow 1", "setModeDialogShow 0"}));
    // Neither: the run ends after 15 s with a log line, never before.
    tap(page->onePushButton());
    controller.take();
    // The limit is tested on both sides: still running at 14999 ms, over at 15000 ms.
    ticks->advance(14999);
    EXPECT_TRUE(page->onePushRunning());
    EXPECT_FALSE(page->processingLabel()->isHidden());
    ticks->advance(1);
    EXPECT_FALSE(page->onePushRunning());
    EXPECT_TRUE(page->processingLabel()->isHidden());
    EXPECT_TRUE(page->loadingIcon()->isHidden());
    EXPECT_EQ(controller.take(), QStringList{"setModeDialogShow 0"});
    // Three runs were started and each was ended once; the disconnect without a run added neither
    // signal.
    EXPECT_EQ(start.count(), 3);
    EXPECT_EQ(finish.count(), 3);
}

TEST_F(CameraTabTest, PadDrivesAndStopsThroughTheController) {
    ready();
    // MOVE_LEFT and SPEED_LEVEL_4 both have the value 4. The stop zeroes both axes although just
    // pan was moving, directions before speeds.
    emit page->signalPanMoveDirectionChange(CameraCtrl::MOVE_LEFT);
    emit page->signalPanSpeedLevelChange(CameraCtrl::SPEED_LEVEL_4);
    emit page->signalStopMovement();
    EXPECT_EQ(controller.take(),
              (QStringList{"setPanMoveOrientation 4", "setPanMoveSpeed 4", "setPanMoveOrientation 0",
                           "setTiltMoveOrientation 0", "setPanMoveSpeed 0", "setTiltMoveSpeed 0"}));
}

// The availability rules as a table: auto tracking set for the input, manual operation allowed
// (auto tracking not running), effect set for the NEXT source, camera data received; tracking type
// tracking throughout.
struct Availability {
    // The first four are the conditions and the others the expected result. Rows are filled by
    // position, so a change of order here must be made in the table too.
    bool autoTracking, manual, effect, data;
    bool framingShown, framingEnabled, stopShown, stopEnabled, cameraSetupEnabled, padEnabled, msg6003,
        msg6004;
};

class CameraTabAvailability : public CameraTabTest, public ::testing::WithParamInterface<Availability> {};

TEST_P(CameraTabAvailability, OffersWhatTheStateAllows) {
    const Availability a = GetParam();
    controller.trackingType = true;
    inputs.set(0, a.autoTracking);
    page->loadSubCameraController(&controller);
    page->loadVideoSetupInputController(&inputs);
    if (a.data)
        emit controller.signalCameraDataUpdate();
    page->updataCamera();
    if (a.effect)
        emit page->signalEffectPatternChanged(5);
    // Comes last and carries whether manual operation is allowed: false means auto tracking is
    // running.
    emit controller.signalAutoTrackingStop(a.manual);
    EXPECT_EQ(!page->framingButton()->isHidden(), a.framingShown);
    EXPECT_EQ(page->framingButton()->isEnabled(), a.framingEnabled);
    EXPECT_EQ(page->trackingButton()->isEnabled(), a.framingEnabled);
    EXPECT_EQ(!page->stopButton()->isHidden(), a.stopShown);
    EXPECT_EQ(page->stopButton()->isEnabled(), a.stopEnabled);
    EXPECT_EQ(page->cameraSetupButton()->isEnabled(), a.cameraSetupEnabled);
    EXPECT_EQ(page->pad()->isEnabled(), a.padEnabled);
    // Zoom follows manual operation alone, so it needs no column of its own.
    EXPECT_EQ(page->zoomSlider()->isEnabled(), a.manual);
    EXPECT_EQ(!page->message6003()->isHidden(), a.msg6003);
    EXPECT_EQ(!page->message6004()->isHidden(), a.msg6004);
}

// Row four, for example: auto tracking is running with data and no effect, so framing is shown but
// disabled, stop can be pressed, camera setup and the pad are off, and message 6003 shows. With an
// effect as well, row six, message 6004 takes its place. Without data, row three, stop is hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraTabAvailability,
    ::testing::Values(
        // auto, manual, effect, data | framing shown/enabled, stop shown/enabled, camera setup, pad, 6003,
        // 6004
        Availability{false, true, false, true, false, true, false, false, true, true, false, false},
        Availability{true, true, false, true, true, true, true, false, true, true, false, false},
        Availability{true, true, false, false, true, true, false, false, true, true, false, false},
        Availability{true, false, false, true, true, false, true, true, false, false, true, false},
        Availability{true, true, true, true, true, false, true, false, true, true, false, true},
        Availability{true, false, true, true, true, false, true, true, false, false, false, true},
        Availability{false, false, false, true, false, false, false, false, false, false, true, false}));

TEST_F(CameraTabTest, StopDisablesItselfAndAsksTheStop) {
    controller.trackingType = true;
    ready(true);
    emit controller.signalAutoTrackingStop(false);
    ASSERT_TRUE(page->stopButton()->isEnabled());
    controller.take();
    tap(page->stopButton());
    // Disabled by the tap itself, before any answer from the controller, which here just records
    // the request.
    EXPECT_FALSE(page->stopButton()->isEnabled());
    EXPECT_EQ(controller.take(), QStringList{"reqTrackingStop"});
}

TEST_F(CameraTabTest, EffectPatternBlocksTrackingAndClearsAgain) {
    controller.trackingType = true;
    ready(true);
    // With an auto-tracking record for the port, an input change turns tracking on.
    emit page->signalInputNumChanged(SubCommonDefine::SIGNAL_INPUT);
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingStatus 1", "setTrackingEnable 1"}));
    emit page->signalEffectPatternChanged(5);
    EXPECT_TRUE(page->effectBlocksTracking());
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingStatus 0", "setTrackingEnable 0"}));
    EXPECT_FALSE(page->message6004()->isHidden());
    EXPECT_TRUE(page->message6003()->isHidden());
    EXPECT_FALSE(page->framingButton()->isEnabled());
    // Pattern 0 lifts the block, and framing comes back without a further updataCamera.
    emit page->signalEffectPatternChanged(0);
    EXPECT_FALSE(page->effectBlocksTracking());
    EXPECT_TRUE(page->message6004()->isHidden());
    EXPECT_TRUE(page->framingButton()->isEnabled());
}

TEST_F(CameraTabTest, InputWithoutARecordCountsAsWithoutAutoTracking) {
    controller.trackingStatus = true;
    ready(false);
    // With the records gone, inputSetting answers null for port 4, and the page must take that as
    // auto tracking off.
    inputs.records.clear();
    page->setInputPortNum(4);
    emit page->signalInputNumChanged(SubCommonDefine::SIGNAL_INPUT);
    EXPECT_EQ(controller.take(), (QStringList{"setTrackingStatus 0", "setTrackingEnable 0"}));
    page->updataCamera();
    EXPECT_TRUE(page->framingButton()->isHidden());
    EXPECT_TRUE(page->trackSetupButton()->isHidden());
}

TEST_F(CameraTabTest, PortsOutsideTheInputsAreIgnored) {
    newLog();
    page->setInputPortNum(3);
    // 6 and -1 leave the port at 3, yet each call is traced in the log, refused ones included.
    page->setInputPortNum(6);
    page->setInputPortNum(-1);
    EXPECT_EQ(page->inputPort(), 3);
    EXPECT_EQ(newLog(), (QStringList{"SubCamera trace|setInputPortNum 3", "SubCamera trace|setInputPortNum 6",
                                     "SubCamera trace|setInputPortNum -1"}));
}

TEST_F(CameraTabTest, SetupButtonsAskTheWindowToOpenTheirPages) {
    ready(true);
    QSignalSpy camera(page.get(), &SubCamera::pressCameraSetup);
    QSignalSpy track(page.get(), &SubCamera::pressTrackSetup);
    tap(page->cameraSetupButton());
    tap(page->trackSetupButton());
    // A release with true is not a press: two releases of this button give one pressTrackSetup.
    emit page->trackSetupButton()->VidodEventButton::signalReleased(true);
    EXPECT_EQ(camera.count(), 1);
    EXPECT_EQ(track.count(), 1);
}

} // namespace
