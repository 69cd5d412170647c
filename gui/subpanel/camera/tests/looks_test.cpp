// The pages as the X server shows them: the pad's ball and its looks, the tab's rows and the setup
// pages' frame, read back from the screen. With CAMERA_SHOTS set to a folder the grabs are kept
// there as PNG files for a person to look at.
#include "CameraTestSupport.h"

#include <subpanelcamera/SubCamera.h>
#include <subpanelcamera/SubCameraSetup.h>
#include <subpanelcamera/SubTrackSetup.h>

#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LooksTest : public camtest::CameraTest {
protected:
    QImage grab(QWidget* w, const char* name) {
        QTest::qWait(0);
        QApplication::processEvents();
        const QImage screen = xvfb::grabScreen();
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        const QImage shot = screen.copy(r);
        if (const char* dir = getenv("CAMERA_SHOTS"))
            shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) +
                      QStringLiteral(".png"));
        return shot;
    }
    QFont font{QStringLiteral("DejaVu Sans")};
    camtest::RecordingController controller;
    camtest::FakeInputs inputs;
};

TEST_F(LooksTest, CameraTabShowsThePadRowsAndTrackingControls) {
    XVFB_REQUIRE_DISPLAY();
    controller.trackingType = true;
    inputs.set(0, true);
    SubCamera page(&font, nullptr);
    page.move(0, 0);
    page.loadSubCameraController(&controller);
    page.loadVideoSetupInputController(&inputs);
    emit controller.signalCameraDataUpdate();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, 30000));
    const QImage shot = grab(&page, "camera_tab");
    // The ball rests at the pad's centre in its normal look; the pad's base around it.
    EXPECT_EQ(shot.pixelColor(70 + 172, 202 + 172), QColor(0x6b, 0x90, 0xc2));
    EXPECT_EQ(shot.pixelColor(70 + 20, 202 + 20), QColor(0x2e, 0x34, 0x40));
    // Tracking selected (green), Framing at rest (blue), the Camera setup button at rest.
    EXPECT_EQ(shot.pixelColor(166 + 70, 24 + 5), QColor(0x25, 0x6b, 0x30));
    EXPECT_EQ(shot.pixelColor(24 + 70, 24 + 5), QColor(0x75, 0x9a, 0xcc));
    EXPECT_EQ(shot.pixelColor(1056 + 150, 24 + 5), QColor(0x75, 0x9a, 0xcc));
    // Auto tracking stops manual work: the ball turns grey.
    emit controller.signalAutoTrackingStop(false);
    const QImage locked = grab(&page, "camera_tab_tracking");
    EXPECT_EQ(locked.pixelColor(70 + 172, 202 + 172), QColor(0x5a, 0x5a, 0x5a));
}

TEST_F(LooksTest, SetupPagesShowTheirFrame) {
    XVFB_REQUIRE_DISPLAY();
    controller.whiteBalance = CameraCtrl::WB_MANUAL;
    SubCameraSetup camera(&font, nullptr);
    camera.move(0, 0);
    camera.loadVideoSetupInputController(&inputs);
    camera.loadSubCameraSetupController(&controller);
    camera.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&camera, 30000));
    const QImage shot = grab(&camera, "camera_setup");
    // The black border, the title bar and the content's pane.
    EXPECT_EQ(shot.pixelColor(3, 300), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(600, 40), QColor(0x3a, 0x3a, 0x3a));
    EXPECT_EQ(shot.pixelColor(8 + 400, 65 + 600), QColor(0x3a, 0x3a, 0x3a));
    // Pan Off selected (the controller's pan reverse is off), the enabled gain's plus icon.
    EXPECT_EQ(shot.pixelColor(8 + 366 + 70, 65 + 127 + 5), QColor(0x25, 0x6b, 0x30));
    EXPECT_EQ(shot.pixelColor(8 + 1129 + 10, 65 + 312 + 10), QColor(0xe8, 0xe8, 0xe8));
    camera.hide();

    SubTrackSetup track(&font, nullptr);
    track.move(0, 0);
    track.loadVideoSetupInputController(&inputs);
    track.loadSubTrackSetupController(&controller);
    track.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&track, 30000));
    const QImage page = grab(&track, "track_setup");
    EXPECT_EQ(page.pixelColor(8 + 114 + 172, 65 + 135 + 172), QColor(0x6b, 0x90, 0xc2));
    // Center offset selected (the controller's offset 1).
    EXPECT_EQ(page.pixelColor(8 + 934 + 70, 65 + 495 + 5), QColor(0x25, 0x6b, 0x30));
}

} // namespace

namespace {

// The Chinese translation reaches every page's texts, the English one turns "Zoom :" into "Zoom ".
TEST_F(LooksTest, TextsFollowTheLanguage) {
    QTranslator cn;
    ASSERT_TRUE(cn.load(QStringLiteral(":/translations/subpanel_camera_cn.qm")));
    QTranslator en;
    ASSERT_TRUE(en.load(QStringLiteral(":/translations/subpanel_camera_en.qm")));
    SubCamera tab(&font, nullptr);
    SubCameraSetup camera(&font, nullptr);
    SubTrackSetup track(&font, nullptr);
    QApplication::installTranslator(&en);
    tab.changeSystemLanguage();
    EXPECT_EQ(tab.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) != nullptr, true);
    QStringList texts;
    for (QLabel* l : tab.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Zoom ")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Manual operation is not possible.\nA camera that is currently tracking a target exists.")));
    QApplication::removeTranslator(&en);
    QApplication::installTranslator(&cn);
    tab.changeSystemLanguage();
    camera.changeSystemLanguage();
    track.changeSystemLanguage();
    EXPECT_EQ(tab.onePushButton()->text(), QStringLiteral("一键"));
    EXPECT_EQ(camera.titleLabel()->text(), QStringLiteral("摄像机设置"));
    EXPECT_EQ(camera.whiteBalanceBox()->itemText(4), QStringLiteral("手动"));
    EXPECT_EQ(track.titleLabel()->text(), QStringLiteral("跟踪设置"));
    EXPECT_EQ(track.positionButton(1)->text(), QStringLiteral("中"));
    QApplication::removeTranslator(&cn);
}

} // namespace

namespace {

// The pad and the zoom slider share a touch lock group; a drag of the pad with the pointer must
// leave every other control usable.
TEST_F(LooksTest, ButtonsWorkAfterAPadDrag) {
    XVFB_REQUIRE_DISPLAY();
    SubCamera page(&font, nullptr);
    page.move(0, 0);
    page.loadSubCameraController(&controller);
    emit controller.signalCameraDataUpdate();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, 30000));
    // The pointer as a person moves it, through the X server.
    const QPoint c = page.pad()->mapToGlobal(QPoint(172, 172));
    QStringList drag{"mousemove", QString::number(c.x()), QString::number(c.y()), "mousedown", "1"};
    for (int dx = 4; dx <= 100; dx += 4)
        drag << "mousemove" << QString::number(c.x() + dx) << QString::number(c.y());
    xvfb::xdotool(drag);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.pad()->isPressed(); }, 10000));
    xvfb::xdotool({"mouseup", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.pad()->isPressed(); }, 10000));
    controller.take();
    const QPoint r = page.resetButton()->mapToGlobal(QPoint(100, 20));
    xvfb::xdotool({"mousemove", QString::number(r.x()), QString::number(r.y()), "click", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.calls.isEmpty(); }, 10000));
    EXPECT_EQ(controller.take(), QStringList{"setPanReset"});
}

} // namespace
