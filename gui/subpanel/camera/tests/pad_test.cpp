// The position pad: the joystick's directions and bands from the ball's distance to the centre, the
// release line, taps beside the ball, the picker's extremes and the touch jitter filter.
#include "CameraTestSupport.h"

#include <subpanelcommon/CameraControlPanel.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sends mouse and touch events to a real CameraControlPanel and checks the ball's place, the
// signals and the log lines that follow. Each test first calls make(), which builds a visible host
// window with a pad of the wanted type in it. A drag has to begin with a press on the ball; moves
// then shift the ball and the signals are worked out from its distance to the centre. The camera
// pad brings the ball back on release, while the logo and transform pads are checked for the
// positions they report or show.
class PadTest : public camtest::CameraTest {
protected:
    void make(CameraPanel::PANEL_TYPE type) {
        // QSignalSpy can record arguments of these types only once they are registered, so this
        // comes before any spy is made.
        qRegisterMetaType<CameraCtrl::emMoveDirection>();
        qRegisterMetaType<CameraCtrl::emSpeedLevel>();
        qRegisterMetaType<int32_t>("int32_t");
        host = std::make_unique<QWidget>();
        host->resize(700, 400);
        // The host is the parent and deletes the pad; the raw pointer is valid only as long as
        // host.
        pad = new CameraControlPanel(type, host.get(), nullptr);
        pad->move(10, 10);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), 30000));
    }
    // Delivers the event straight to the pad and returns after it was handled, so results can be
    // checked at once. Positions are in the pad's coordinates and may lie outside it. A release
    // reports no button as still held, as Qt does.
    void mouse(QEvent::Type type, QPoint pos) {
        QMouseEvent e(type, pos, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pad, &e);
    }
    std::unique_ptr<QWidget> host;
    CameraControlPanel* pad = nullptr;
};

// Pulls the ball right one pixel at a time, so each band is entered in turn and its first distance
// can be noted.
TEST_F(PadTest, DragRightGivesPanRightOnceThenEveryBandNeverLevelOne) {
    make(CameraPanel::PANEL_CAMERA);
    QSignalSpy pan(pad, &CameraControlPanel::signalPanMoveDirectionChange);
    QSignalSpy tilt(pad, &CameraControlPanel::signalTiltMoveDirectionChange);
    QSignalSpy panLevel(pad, &CameraControlPanel::signalPanSpeedLevelChange);
    QSignalSpy tiltLevel(pad, &CameraControlPanel::signalTiltSpeedLevelChange);
    QSignalSpy stop(pad, &CameraControlPanel::signalStopMovement);
    const QPoint centre(172, 172);
    EXPECT_EQ(pad->getCameraControlBall()->geometry().center(), centre);
    mouse(QEvent::MouseButtonPress, centre);
    ASSERT_TRUE(pad->isPressed());
    QList<int> distancesAtLevel;
    for (int d = 1; d <= 140; ++d) {
        const int before = panLevel.count();
        mouse(QEvent::MouseMove, centre + QPoint(d, 0));
        // Notes the ball's real distance and not d, since the ball may stop before the finger
        // does.
        if (panLevel.count() != before)
            distancesAtLevel << pad->getCameraControlBall()->geometry().center().x() - centre.x();
    }
    ASSERT_EQ(pan.count(), 1);
    EXPECT_EQ(pan[0][0].value<CameraCtrl::emMoveDirection>(), CameraCtrl::MOVE_RIGHT);
    EXPECT_EQ(tilt.count(), 0);
    EXPECT_EQ(tiltLevel.count(), 0);
    QList<int> levels;
    for (const auto& args : panLevel)
        levels << args[0].toInt();
    EXPECT_EQ(levels, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The first report is level 2 at 18 pixels, then one level more every 12: level 5 starts at 18
    // + 3 * 12 = 54, level 11 at 126.
    EXPECT_EQ(distancesAtLevel, (QList<int>{18, 30, 42, 54, 66, 78, 90, 102, 114, 126}));
    // The ball stops at the pad's edge: 133 pixels right of the centre.
    EXPECT_EQ(pad->getCameraControlBall()->x(), 346 - 85);
    newLog();
    mouse(QEvent::MouseButtonRelease, centre + QPoint(140, 0));
    EXPECT_EQ(stop.count(), 1);
    // The log holds the place where the ball was let go, 128 + 133 = 261, so it must be written
    // before the ball returns to 128.
    EXPECT_EQ(newLog(), QStringList{QStringLiteral("sub Camera tab|Adjust Pan/Tilt to (261 ,128)")});
    EXPECT_EQ(pad->getCameraControlBall()->pos(), QPoint(128, 128));
    EXPECT_EQ(pad->getPanSpeedLevel(), CameraCtrl::SPEED_LEVEL_0);
    EXPECT_EQ(pad->getPanMoveDirection(), CameraCtrl::MOVE_NONE);
}

// A single move of 60 pixels lands in the band from 54 to 65, so only level 5 is reported and
// levels 2 to 4 are not. The 10 pixels upwards stay under the first line at 18 and give no tilt.
TEST_F(PadTest, JumpAcrossBandsReportsOnlyTheNewLevel) {
    make(CameraPanel::PANEL_CAMERA);
    QSignalSpy panLevel(pad, &CameraControlPanel::signalPanSpeedLevelChange);
    QSignalSpy tilt(pad, &CameraControlPanel::signalTiltMoveDirectionChange);
    mouse(QEvent::MouseButtonPress, QPoint(172, 172));
    mouse(QEvent::MouseMove, QPoint(172 - 60, 172 - 10));
    ASSERT_EQ(panLevel.count(), 1);
    EXPECT_EQ(panLevel[0][0].toInt(), 5);
    EXPECT_EQ(pad->getPanMoveDirection(), CameraCtrl::MOVE_LEFT);
    EXPECT_EQ(tilt.count(), 0);
}

// The press misses the ball, so there is no pressed or stop signal and the move is ignored; the
// release still emits its own signal and writes the resting place to the log.
TEST_F(PadTest, TapBesideTheBallStartsNoDragButLogsAndRecentres) {
    make(CameraPanel::PANEL_CAMERA);
    QSignalSpy stop(pad, &CameraControlPanel::signalStopMovement);
    QSignalSpy pressed(pad, &CameraControlPanel::signalMousePressed);
    QSignalSpy released(pad, &CameraControlPanel::signalMouseRelease);
    newLog();
    mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    EXPECT_FALSE(pad->isPressed());
    mouse(QEvent::MouseMove, QPoint(60, 20));
    EXPECT_EQ(pad->getCameraControlBall()->pos(), QPoint(128, 128));
    mouse(QEvent::MouseButtonRelease, QPoint(60, 20));
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(stop.count(), 0);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(newLog(), QStringList{QStringLiteral("sub Camera tab|Adjust Pan/Tilt to (128 ,128)")});
}

// Neither a release nor reset() may bring back the normal look while the pad is disabled.
TEST_F(PadTest, DisabledPadShowsTheDisabledBallAndStartsNothing) {
    make(CameraPanel::PANEL_CAMERA);
    pad->setEnabled(false);
    EXPECT_EQ(pad->getCameraControlBall()->look(), 2);
    mouse(QEvent::MouseButtonPress, QPoint(172, 172));
    EXPECT_FALSE(pad->isPressed());
    mouse(QEvent::MouseButtonRelease, QPoint(172, 172));
    pad->reset();
    EXPECT_EQ(pad->getCameraControlBall()->look(), 2);
}

TEST_F(PadTest, PickerReportsItsExtremes) {
    make(CameraPanel::PANEL_LOGO);
    QSignalSpy position(pad, &CameraControlPanel::signalPositionChanged);
    EXPECT_EQ(pad->getBallMoveRect().size(), QSize(524, 257));
    const QPoint centre(306, 172);
    mouse(QEvent::MouseButtonPress, centre);
    struct Step {
        QPoint finger;
        int x, y;
    };
    // The finger goes to the pad's edges, beyond where the ball can follow, so x stops at 266
    // either way. y counts upwards and its ends differ by one: 132 at the top, -133 at the bottom.
    const Step steps[] = {{QPoint(612, 172), 266, 0},
                          {QPoint(0, 172), -266, 0},
                          {QPoint(0, 0), -266, 132},
                          {QPoint(0, 345), -266, -133}};
    for (const Step& s : steps) {
        mouse(QEvent::MouseMove, s.finger);
        ASSERT_FALSE(position.isEmpty());
        EXPECT_EQ(position.last()[0].toInt(), s.x) << s.finger.x() << "," << s.finger.y();
        EXPECT_EQ(position.last()[1].toInt(), s.y) << s.finger.x() << "," << s.finger.y();
    }
    // Leaving the pad ends the drag; the ball stays where it was.
    const QPoint rest = pad->getCameraControlBall()->pos();
    // No release is sent: a move to a point outside the pad is enough to end the drag.
    mouse(QEvent::MouseMove, QPoint(700, 172));
    EXPECT_FALSE(pad->isPressed());
    EXPECT_EQ(pad->getCameraControlBall()->pos(), rest);
}

// Positive values get a plus sign and zero gets none. A position set from outside is ignored while
// the user holds the ball.
TEST_F(PadTest, TransformReadoutAndBallPositionDuringADrag) {
    make(CameraPanel::PANEL_TRANSFORM);
    pad->setValue(1.5f, 0.0f);
    EXPECT_EQ(pad->valueLabel()->text(), QStringLiteral("(+1.50 , 0.00)"));
    pad->setValue(-2.25f, 3.0f);
    EXPECT_EQ(pad->valueLabel()->text(), QStringLiteral("(-2.25 , +3.00)"));
    mouse(QEvent::MouseButtonPress, QPoint(306, 172));
    pad->setBallPosition(100, 0);
    EXPECT_EQ(pad->getCameraControlBall()->pos(), QPoint(262, 128));
    mouse(QEvent::MouseButtonRelease, QPoint(306, 172));
    pad->setBallPosition(100, 50);
    // Offsets count from the centre (306, 172) with y upwards: 306 + 100 = 406 and 172 - 50 = 122.
    EXPECT_EQ(pad->getCameraControlBall()->geometry().center(), QPoint(406, 122));
}

// Touch points are relative to the ball. Steps of one pixel around the press point must be
// filtered out, or a resting finger would drive the camera.
TEST_F(PadTest, OnePixelTouchJitterMovesNothing) {
    XVFB_REQUIRE_DISPLAY();
    make(CameraPanel::PANEL_CAMERA);
    QSignalSpy pan(pad, &CameraControlPanel::signalPanMoveDirectionChange);
    QSignalSpy tilt(pad, &CameraControlPanel::signalTiltMoveDirectionChange);
    QWidget* ball = pad->getCameraControlBall();
    // The temporary sequence sends its event when it is destroyed at the end of the statement, so
    // the press has been handled by the next line.
    QTest::touchEvent(host.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(44, 44), ball);
    ASSERT_TRUE(pad->isPressed());
    const QPoint jitter[] = {QPoint(45, 44), QPoint(44, 44), QPoint(44, 45), QPoint(43, 44), QPoint(44, 43)};
    for (const QPoint& p : jitter)
        QTest::touchEvent(host.get(), xvfb::QtEnvironment::touchDevice()).move(0, p, ball);
    EXPECT_EQ(ball->pos(), QPoint(128, 128));
    EXPECT_EQ(pan.count(), 0);
    EXPECT_EQ(tilt.count(), 0);
    // A real move goes through.
    QTest::touchEvent(host.get(), xvfb::QtEnvironment::touchDevice()).move(0, QPoint(74, 44), ball);
    // From 44 to 74 is 30 pixels, and the ball moves by all of it: 128 + 30 = 158.
    EXPECT_EQ(ball->pos(), QPoint(158, 128));
    EXPECT_EQ(pan.count(), 1);
    QTest::touchEvent(host.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(44, 44), ball);
    EXPECT_FALSE(pad->isPressed());
    EXPECT_EQ(ball->pos(), QPoint(128, 128));
}

} // namespace
