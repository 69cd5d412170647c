// The loading icon on injected ticks: 500 ms a frame from construction on, eight frames round, and
// start, stop and reset as the camera view uses them.
#include <subpanelcommon/LoadingIconWidget.h>

#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The icon draws widgets only: no session bus and no GL integration, whose libraries keep memory the
// sanitizer build's leak checker would report.
const bool kWidgetsOnly = [] {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    return true;
}();
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

class LoadingIconTest : public ::testing::Test {};

TEST_F(LoadingIconTest, EightTicksBringTheFirstFrameBack) {
    VXTickSource ticks;
    LoadingIconWidget icon;
    EXPECT_EQ(icon.size(), QSize(36, 36));
    EXPECT_TRUE(icon.isLoading());
    ticks.advance(499);
    EXPECT_EQ(icon.frame(), 0);
    ticks.advance(1);
    EXPECT_EQ(icon.frame(), 1);
    ticks.advance(7 * 500);
    EXPECT_EQ(icon.frame(), 0);
}

TEST_F(LoadingIconTest, StopResetAndHide) {
    VXTickSource ticks;
    LoadingIconWidget icon;
    icon.stopLoadingTimer();
    icon.resetTimer();
    EXPECT_FALSE(icon.isLoading());
    ticks.advance(5000);
    EXPECT_EQ(icon.frame(), 0);
    icon.startLoadingTimer();
    ticks.advance(1000);
    EXPECT_EQ(icon.frame(), 2);
    // A reset starts the 500 ms afresh.
    ticks.advance(400);
    icon.resetTimer();
    ticks.advance(400);
    EXPECT_EQ(icon.frame(), 2);
    ticks.advance(100);
    EXPECT_EQ(icon.frame(), 3);
    // Hidden, it keeps counting.
    icon.hide();
    ticks.advance(1000);
    EXPECT_EQ(icon.frame(), 5);
}

// The screen once the picture in r differs from before (or once it shows anything, without before).
QImage screenWhen(const QRect& r, const QImage* before) {
    QElapsedTimer t;
    t.start();
    QImage screen;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        screen = xvfb::grabScreen();
        if (!screen.isNull() && (!before || screen.copy(r) != *before))
            return screen;
        QThread::msleep(5);
    } while (t.elapsed() < 10000);
    return {};
}

// On the X screen, as the camera view places it: each tick shows the next of eight pictures.
TEST_F(LoadingIconTest, EachFrameDrawsItsOwnPictureOnScreen) {
    XVFB_REQUIRE_DISPLAY();
    VXTickSource ticks;
    QWidget page;
    page.setGeometry(0, 0, 800, 600);
    auto* icon = new LoadingIconWidget(&page);
    icon->move(692, 444);
    page.show();
    QList<QImage> frames;
    for (int i = 0; i < 8; ++i) {
        const QRect at(page.mapToGlobal(QPoint(692, 444)), QSize(36, 36));
        const QImage screen = screenWhen(at, frames.isEmpty() ? nullptr : &frames.last());
        ASSERT_FALSE(screen.isNull()) << "frame " << i << " not shown";
        frames << screen.copy(at);
        if (i == 0 && !qEnvironmentVariableIsEmpty("FM_ICON_SHOT"))
            screen.copy(QRect(page.mapToGlobal(QPoint(600, 400)), QSize(200, 120)))
                .save(QString::fromLocal8Bit(qgetenv("FM_ICON_SHOT")));
        ticks.advance(500);
    }
    for (int i = 0; i < frames.size(); ++i)
        for (int j = i + 1; j < frames.size(); ++j)
            EXPECT_NE(frames[i], frames[j]) << "frames " << i << " and " << j << " look alike";
}

} // namespace
