// The NEXT view's touch handling on the private X server: touches on the overlaid camera controller
// become pan, tilt and zoom requests, chroma-key sample areas and auto-tracking points; what the
// view draws is read back from the X screen.
#include <mainpanelvideo/GLNextVideoView.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <mainpaneltest/FixedTextures.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using mpvideo_testing::waitFor;

class NextViewTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"mainpanelvideo");
        share = std::make_unique<QGLWidget>();
        share->resize(16, 16);
        share->makeCurrent();
        QImage img(64, 36, QImage::Format_ARGB32);
        img.fill(kPicture);
        texture = share->bindTexture(img, GL_TEXTURE_2D, GL_RGBA, QGLContext::NoBindOption);
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 960, 540);
        next = new GLNextVideoView(nullptr, window.get(), share.get());
        next->setGeometry(0, 0, 960, 540);
        next->setTextureId(texture);
        record();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        if (!window)
            return;
        window.reset();
        share.reset();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    // Every signal of the view, in order, as text.
    void record() {
        auto add = [this](std::string s) { sent.push_back(std::move(s)); };
        QObject::connect(next, &GLNextVideoView::signalPanMoveDirectionChange,
                         [add](CameraCtrl::emMoveDirection d) { add("panDir " + std::to_string(d)); });
        QObject::connect(next, &GLNextVideoView::signalTiltMoveDirectionChange,
                         [add](CameraCtrl::emMoveDirection d) { add("tiltDir " + std::to_string(d)); });
        QObject::connect(next, &GLNextVideoView::signalPanSpeedLevelChange,
                         [add](CameraCtrl::emSpeedLevel l) { add("panLevel " + std::to_string(l)); });
        QObject::connect(next, &GLNextVideoView::signalTiltSpeedLevelChange,
                         [add](CameraCtrl::emSpeedLevel l) { add("tiltLevel " + std::to_string(l)); });
        QObject::connect(next, &GLNextVideoView::signalZoomChange,
                         [add](int32_t z) { add("zoom " + std::to_string(z)); });
        QObject::connect(next, &GLNextVideoView::signalStopBallChange, [add] { add("stop"); });
        QObject::connect(next, &GLNextVideoView::signalCamTabStateByUser,
                         [add](bool on) { add(on ? "tab 1" : "tab 0"); });
        QObject::connect(next, &GLNextVideoView::signalSetAutoChromakeySampleArea,
                         [add](float x, float y, float s) {
                             add("chroma " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                                 std::to_string(int(s)));
                         });
        QObject::connect(next, &GLNextVideoView::signalSendAutoTrackingMousePressEvent, [add](int x, int y) {
            add("track " + std::to_string(x) + " " + std::to_string(y));
        });
    }
    // Camera tab on, the sub panel's camera widget shown, ball and knob grabbable.
    void cameraReady() {
        next->setIsEnableShowCamTab(true);
        next->setIsEnableBallChange(true);
        next->setIsEnableZoomChange(true);
        next->setIsSubCamWidgetShow(true);
    }
    // Touches: the view turns them into its mouse presses, moves and releases.
    void press(QPoint p) { QTest::touchEvent(next, xvfb::QtEnvironment::touchDevice()).press(0, p, next); }
    void move(QPoint p) { QTest::touchEvent(next, xvfb::QtEnvironment::touchDevice()).move(0, p, next); }
    void release(QPoint p) {
        QTest::touchEvent(next, xvfb::QtEnvironment::touchDevice()).release(0, p, next);
    }
    std::vector<std::string> take() {
        QCoreApplication::processEvents();
        std::vector<std::string> out;
        out.swap(sent);
        return out;
    }
    std::string opeLog() const { return tempRoot.readFile(tempRoot.sys("/var/log/j4_ope.log")); }
    // What the X server shows at a point of the view, after a fresh repaint.
    QColor shownAt(QPoint p) const {
        next->update();
        QCoreApplication::processEvents();
        return xvfb::grabScreen().pixelColor(next->mapToGlobal(p));
    }

    static inline const QColor kPicture{30, 120, 60};
    std::unique_ptr<QGLWidget> share;
    GLuint texture = 0;
    std::unique_ptr<QWidget> window;
    GLNextVideoView* next = nullptr;
    std::vector<std::string> sent;
};

using Lines = std::vector<std::string>;

TEST_F(NextViewTest, BallDragSendsDirectionsAndLevelsOnlyWhenTheyChange) {
    cameraReady();
    press({372, 209}); // on the ball: grabs it and opens the overlay
    EXPECT_EQ(take(), Lines({"tab 1"}));
    EXPECT_TRUE(next->overlayShown());
    move({390, 209}); // ball x 349 + 18 = 367
    EXPECT_EQ(next->ballPosition(), QPoint(367, 186));
    EXPECT_EQ(take(), Lines({"panDir 3", "panLevel 2"}));
    move({389, 209}); // 366
    EXPECT_EQ(take(), Lines({"panDir 0", "panLevel 0"}));
    move({389, 209 - 41}); // ball y 145: up, level 3
    EXPECT_EQ(take(), Lines({"tiltDir 1", "tiltLevel 3"}));
    release({389, 168});
    EXPECT_EQ(take(), Lines({"stop"}));
    EXPECT_EQ(next->ballPosition(), QPoint(349, 186));
    EXPECT_TRUE(next->overlayShown()); // a release keeps the overlay
    const std::string log = opeLog();
    EXPECT_NE(log.find("Enter Overlaid Controller Mode"), std::string::npos) << log;
    EXPECT_NE(log.find("Adjust Pan/Tilt to (367 ,186)"), std::string::npos) << log;
    EXPECT_NE(log.find("void GLNextVideoView::mousePressEvent(QMouseEvent*) State=CameraController"),
              std::string::npos)
        << log;
    // A press outside the ball base and the zoom track closes the overlay.
    press({100, 450});
    EXPECT_EQ(take(), Lines({"tab 0"}));
    EXPECT_FALSE(next->overlayShown());
    EXPECT_NE(opeLog().find("Quit Overlaid Controller Mode"), std::string::npos);
}

// A finger that leaves the ball base while dragging and comes back near its edge pins the ball to
// that edge, measured from where the ball stood; only a return deep inside frees it.
TEST_F(NextViewTest, BallThatLeftTheBaseSticksToTheEdgeItComesBackAt) {
    cameraReady();
    press({372, 209});
    move({390, 209}); // ball (367, 186), moving
    take();
    move({600, 209}); // off the base: nothing sent, measured from the ball's centre (391, 210) now
    EXPECT_EQ(take(), Lines());
    EXPECT_EQ(next->ballPosition(), QPoint(367, 186));
    move({500, 209}); // back in the right edge's band: x pinned to 469, y 209 + 186 - 210
    EXPECT_EQ(next->ballPosition(), QPoint(469, 185));
    EXPECT_EQ(take(), Lines({"panLevel 10"}));
    move({505, 215}); // along the edge: x stays pinned, y follows the finger
    EXPECT_EQ(next->ballPosition(), QPoint(469, 191));
    EXPECT_EQ(take(), Lines());
    move({400, 200}); // deep inside: free again, moved by the finger's step
    EXPECT_EQ(next->ballPosition(), QPoint(364, 176));
    EXPECT_EQ(take(), Lines({"panDir 0", "panLevel 0"}));
    move({400, 40}); // off the top, then back in the top edge's band
    move({400, 70});
    EXPECT_EQ(next->ballPosition(), QPoint(376, 65));
    EXPECT_EQ(take(), Lines({"panDir 3", "tiltDir 1", "panLevel 2", "tiltLevel 10"}));
    move({250, 60});  // off the base at the top left, then back on the left edge's band
    move({240, 100}); // from the centre (400, 89): x pinned to 228, y 100 + 65 - 89
    EXPECT_EQ(next->ballPosition(), QPoint(228, 76));
    release({240, 100});
    EXPECT_EQ(take(), Lines({"panDir 4", "panLevel 10", "tiltLevel 9", "stop"}));
    EXPECT_EQ(next->ballPosition(), QPoint(349, 186));
}

TEST_F(NextViewTest, ZoomKnobRunsFromMinusEightToEightAndAReleaseSendsZero) {
    cameraReady();
    press({703, 213});
    take();
    move({703, 53}); // knob y 190 - 160 = 30: the track's top
    EXPECT_EQ(next->knobPosition().y(), 30);
    EXPECT_EQ(take(), Lines({"zoom -8"}));
    move({703, 373}); // past the bottom: the knob stops at 350
    EXPECT_EQ(next->knobPosition().y(), 350);
    EXPECT_EQ(take(), Lines({"zoom 8"}));
    release({703, 373});
    EXPECT_EQ(take(), Lines({"zoom 0"}));
    EXPECT_EQ(next->knobPosition(), QPoint(680, 190));
    // A new drag to the level sent before the release sends it again.
    press({703, 213});
    move({703, 53});
    EXPECT_EQ(take(), Lines({"zoom -8"}));
}

TEST_F(NextViewTest, PressesByState) {
    struct Case {
        const char* what;
        std::function<void(GLNextVideoView*)> setUp;
        QPoint at;
        Lines sent;
        const char* logged; // nullptr: nothing logged by the press
    };
    const Case cases[] = {
        {"chroma-key sample box kept inside the view",
         [](GLNextVideoView* v) { v->setChromakeyAutoMode(true); },
         {3, 3},
         {"chroma 25 25 50"},
         "State=AutoChromakey"},
        {"chroma-key box at the far corner",
         [](GLNextVideoView* v) { v->setChromakeyAutoMode(true); },
         {958, 539},
         {"chroma 935 515 50"},
         "State=AutoChromakey"},
        {"a touch while taking does nothing",
         [](GLNextVideoView* v) {
             v->setIsEnableShowCamTab(true);
             v->setIsEnableBallChange(true);
             v->setIsSubCamWidgetShow(true);
             v->setChromakeyAutoMode(true);
             v->setIsTakeing(true);
         },
         {372, 209},
         {},
         nullptr},
        {"auto tracking on the selected port sends the point and no overlay",
         [](GLNextVideoView* v) {
             v->setIsEnableShowCamTab(true);
             v->setIsSubCamWidgetShow(true);
             v->setAutoTrackingEnable(2, true);
             v->setSelectedPortNum(2, false);
         },
         {100, 120},
         {"track 100 120"},
         "State=AutoTracking"},
        {"auto tracking with an effect on the port: no tracking",
         [](GLNextVideoView* v) {
             v->setIsEnableShowCamTab(true);
             v->setAutoTrackingEnable(2, true);
             v->setSelectedPortNum(2, true);
         },
         {100, 120},
         {},
         "State=None"},
        {"only one port tracks: switching on port 4 switches port 2 off",
         [](GLNextVideoView* v) {
             v->setIsEnableShowCamTab(true);
             v->setAutoTrackingEnable(2, true);
             v->setAutoTrackingEnable(4, true);
             v->setSelectedPortNum(2, false);
         },
         {100, 120},
         {},
         "State=None"},
        {"camera tab off", [](GLNextVideoView*) {}, {372, 209}, {}, "State=None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        sent.clear();
        std::filesystem::remove(tempRoot.sys("/var/log/j4_ope.log"));
        SetUp();
        c.setUp(next);
        take();
        const std::string before = opeLog();
        press(c.at);
        EXPECT_EQ(take(), c.sent);
        const std::string added = opeLog().substr(before.size());
        if (c.logged)
            EXPECT_NE(added.find(c.logged), std::string::npos) << added;
        else
            EXPECT_EQ(added, "");
        EXPECT_FALSE(next->overlayShown());
    }
}

TEST_F(NextViewTest, SubPanelCameraWidgetOpensAndClosesTheRequestedOverlay) {
    next->setIsEnableShowCamTab(true);
    next->showCamView(true);
    next->setIsSubCamWidgetShow(true);
    EXPECT_EQ(take(), Lines({"tab 1"}));
    EXPECT_TRUE(next->overlayShown());
    next->setIsSubCamWidgetShow(false);
    EXPECT_EQ(take(), Lines({"tab 0"}));
    EXPECT_FALSE(next->overlayShown());
    // A camera tab that can no longer be overlaid closes a shown overlay.
    next->setIsSubCamWidgetShow(true);
    take();
    next->setIsEnableShowCamTab(false);
    EXPECT_EQ(take(), Lines({"tab 0"}));
    EXPECT_FALSE(next->overlayShown());
    const std::string log = opeLog();
    EXPECT_NE(log.find("void GLNextVideoView::setIsEnableShowCamTab(bool) isEnable=0"), std::string::npos)
        << log;
    EXPECT_NE(log.find("void GLNextVideoView::setIsSubCamWidgetShow(bool) isShow=1"), std::string::npos);
}

TEST_F(NextViewTest, OverlayIsDrawnOverThePictureAndDimmedWithTheView) {
    const QString dir = qEnvironmentVariable("VX_SCREENSHOT_DIR");
    auto near = [](QColor a, QColor b, int tol) {
        return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
               std::abs(a.blue() - b.blue()) <= tol;
    };
    ASSERT_TRUE(waitFor([&] {
        return near(shownAt({372, 210}), kPicture, 2);
    })) << shownAt({372, 210}).name().toStdString();
    cameraReady();
    press({372, 209});
    move({420, 209});
    next->update();
    // The moving ball stands at x 397; the picture shows around the controller.
    ASSERT_TRUE(waitFor([&] { return !near(shownAt({397 + 24, 186 + 24}), kPicture, 10); }));
    EXPECT_TRUE(near(shownAt({60, 60}), kPicture, 2));
    EXPECT_FALSE(near(shownAt({703, 213}), kPicture, 10)); // the knob at rest
    if (!dir.isEmpty())
        xvfb::grabScreen()
            .copy(next->mapToGlobal(QPoint(0, 0)).x(), next->mapToGlobal(QPoint(0, 0)).y(), 960, 540)
            .save(dir + QStringLiteral("/next-overlay.png"));
    next->setPaintOpacity(true);
    next->update();
    // Dimmed: the whole view is veiled, the controller drawn in its dark pictures.
    ASSERT_TRUE(waitFor([&] {
        const QColor c = shownAt({60, 60});
        return c.green() < kPicture.green() / 2 && c.green() > 0;
    })) << shownAt({60, 60}).name().toStdString();
    if (!dir.isEmpty())
        xvfb::grabScreen()
            .copy(next->mapToGlobal(QPoint(0, 0)).x(), next->mapToGlobal(QPoint(0, 0)).y(), 960, 540)
            .save(dir + QStringLiteral("/next-overlay-dimmed.png"));
}

} // namespace
