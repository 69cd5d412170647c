// The logo and title tabs over their real controllers and a recording service: pad pixels to logo
// positions and back, the forced press and release with their log lines, the title sliders' load
// rounding, tips, Reset, and that opening a tab sends nothing.
#include "FxTestSupport.h"

#include <subpanelfx/SubLogoMain.h>
#include <subpanelfx/TitleUI.h>

#include <subpanelcommon/CameraControlPanel.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <xvfb/QtEnvironment.h>

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using fxtest::Call;

namespace {

// Each test in its own root with the operation log on.
class LoggedTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"subfx");
    }
    void TearDown() override {
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    // Returns only the lines written since the previous call: mOffset remembers how many bytes
    // were read so far. A test therefore calls it once and drops the result to skip the lines of
    // its own preparation. When the log file cannot be opened, the list is empty and the offset
    // stays.
    QStringList newLog() {
        QStringList lines;
        QFile f(QString::fromStdString(tempRoot.sys("/var/log/j4_ope.log").string()));
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        f.seek(mOffset);
        const QByteArray data = f.readAll();
        mOffset += data.size();
        // Captures a bracketed tag, a three-digit number and the text; newLog joins the tag and
        // the text with a bar. A line ending in "]: [sub Title tab] 123: Adjust Clip to 30"
        // becomes "sub Title tab|Adjust Clip to 30", and lines of another form are dropped.
        static const QRegularExpression form(QStringLiteral("\\]: \\[([^\\]]*)\\] (\\d{3}): (.*)$"));
        for (const QByteArray& raw : data.split('\n')) {
            const auto m = form.match(QString::fromUtf8(raw));
            if (m.hasMatch())
                lines << m.captured(1) + QLatin1Char('|') + m.captured(3);
        }
        return lines;
    }

private:
    qint64 mOffset = 0;
};

// Halves round away from zero on both sides: 3.5 gives 4 and -0.5 gives -1, where a cast would
// give 3 and 0, and adding 0.5 before flooring would turn -0.5 into 0.
TEST(LogoMapping, ChangeToInt) {
    struct {
        float in;
        int out;
    } const cases[] = {{0, 0},     {-0.3f, 0}, {-0.5f, -1}, {3.5f, 4},
                       {2.45f, 2}, {2.5f, 3},  {-2.4f, -2}, {-2.5f, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(SubLogoMain::changeToInt(c.in), c.out) << c.in;
}

TEST(LogoMapping, PixelsAndPositions) {
    const int w = 524, h = 266;
    // Across, a logo position is x * 26.24 / w, so 262 on a pad 524 wide gives 13.12. Up and down
    // it is -y * 12.268 / h, except that the end pixels 132 and -133 both count as 132.5 from the
    // centre, which makes the extremes equal, about 6.11 either way; 131 is taken as it is.
    struct {
        int x, y;
        float horizontal, vertical;
    } const cases[] = {
        {0, 0, 0.0f, 0.0f},
        // The pad's y runs upwards, a logo's vertical position downwards (where NEXT draws it).
        {262, 132, static_cast<float>(262 * 26.24) / w, -static_cast<float>(132.5 * 12.268) / h},
        {-262, -133, static_cast<float>(-262 * 26.24) / w, static_cast<float>(132.5 * 12.268) / h},
        {100, 131, static_cast<float>(100 * 26.24) / w, -static_cast<float>(131 * 12.268) / h},
    };
    for (const auto& c : cases) {
        float hz = 0, v = 0;
        SubLogoMain::padToLogo(c.x, c.y, w, h, hz, v);
        EXPECT_FLOAT_EQ(hz, c.horizontal) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(v, c.vertical) << c.x << "," << c.y;
    }
    // Back: the top (pad 132.5) comes back as 132 through the 132.4 clamp, the bottom as -133.
    int x = 0, y = 0;
    SubLogoMain::logoToPad(13.12f, -132.5f * 12.268f / h, w, h, x, y);
    EXPECT_EQ(x, 262);
    EXPECT_EQ(y, 132);
    SubLogoMain::logoToPad(-13.12f, 132.5f * 12.268f / h, w, h, x, y);
    EXPECT_EQ(x, -262);
    EXPECT_EQ(y, -133);
    SubLogoMain::logoToPad(0, -500, w, h, x, y);
    EXPECT_EQ(y, 132);
    // The default position of a logo (right of and below the centre, as NEXT draws it) puts the ball in
    // the pad's lower right.
    SubLogoMain::logoToPad(13.325f, 6.32494f, w, h, x, y);
    // The numbers come to about 266 and -137, past the pad's edges at 262 and -133, so the check
    // is on the side the ball is on and not on exact pixels.
    EXPECT_GT(x, 0);
    EXPECT_LT(y, 0);
}

// Puts the real page and controller on a factory that notes service calls in calls, so a test can
// tell what was sent. The factory receives a pointer to calls and is declared after it, because
// members are destroyed in reverse order.
class LogoTab : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        logo.setSubPanelFactoryInstance(&factory);
        page.reset(new SubLogoMain(&font, nullptr));
        page->resize(1264, 702);
        page->setSubLogoController(&logo);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), 30000));
    }
    void TearDown() override {
        // The page goes first, while the log, j4sys and the controller and font it was given still
        // exist; left to the member destructors, it would outlive the logging.
        page.reset();
        LoggedTest::TearDown();
    }
    QFont font;
    std::vector<Call> calls;
    fxtest::RecordingFactory factory{&calls};
    SubLogoController logo;
    std::unique_ptr<SubLogoMain> page;
};

// The record goes in with iClientID 2 and iLogoID 3 and is expected back with iClientID 3 and
// LOGO2, so the fields must not be matched up by their names.
TEST_F(LogoTab, PressWithoutMoveSendsTwoForcedRecordsAndLogsBoth) {
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    data.iLogoID = 3;
    data.fPosX = 4.5f;
    data.fPosY = -2.25f;
    data.iLayer = 1;
    logo.setLogoInitData(&data);
    page->initLogoPosition();
    EXPECT_TRUE(calls.empty()) << "placing the ball sends nothing";
    newLog();
    CameraControlPanel* pad = page->pad();
    QRect ball = pad->getBallVisibleRect();
    // Pressing the ball at its own centre leaves it where it is. The stored 4.5 must come back
    // unchanged: on a pad 524 wide it would be pixel 90, and turning that pixel back into a
    // position would give about 4.507.
    QPoint at = ball.center();
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, at);
    std::vector<Call> sent;
    for (const Call& c : calls)
        if (c.name == "setLOGOPosition")
            sent.push_back(c);
    ASSERT_EQ(sent.size(), 2u);
    for (const Call& c : sent) {
        EXPECT_TRUE(c.logo.bIsFinal);
        EXPECT_FLOAT_EQ(c.logo.fPosX, 4.5f);
        EXPECT_FLOAT_EQ(c.logo.fPosY, -2.25f);
        EXPECT_EQ(c.logo.eLogoNo, KeyDefine::LOGO2);
        EXPECT_EQ(c.logo.iClientID, 3);
    }
    EXPECT_EQ(newLog(), (QStringList{"sub Logo tab|Adjust Position from (4.5 ,-2.25 )",
                                     "sub Logo tab|Adjust Position to (4.5 ,-2.25 )"}));
}

TEST_F(LogoTab, Picture) {
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    data.fPosX = 6.0f;
    data.fPosY = 3.0f;
    logo.setLogoInitData(&data);
    page->initLogoPosition();
    QImage shot = page->grab().toImage();
    if (const char* dir = getenv("VX_SCREENSHOT_DIR"))
        shot.save(QString("%1/logo_tab.png").arg(dir));
    EXPECT_FALSE(shot.isNull());
}

// The signal is emitted by hand, so no mouse events are involved. A pad y of -20, below the
// centre, must give a positive vertical position, and the scale is the ball's travel rectangle,
// read from the live pad.
TEST_F(LogoTab, PadMovesBecomeUnforcedPositions) {
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    logo.setLogoInitData(&data);
    QRect r = page->pad()->getBallMoveRect();
    QSignalSpy moved(page->pad(), &CameraControlPanel::signalPositionChanged);
    emit page->pad()->signalPositionChanged(40, -20);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].logo.bIsFinal);
    EXPECT_FLOAT_EQ(calls[0].logo.fPosX, static_cast<float>(40 * 26.24) / r.width());
    EXPECT_FLOAT_EQ(calls[0].logo.fPosY, -(static_cast<float>(-20 * 12.268) / r.height()));
    EXPECT_FLOAT_EQ(logo.getLogoHorizontalPosition(), calls[0].logo.fPosX);
}

class TitleTab : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        title.setSubPanelFactory(&factory);
        page.reset(new TitleUI(&font, nullptr));
        page->setISubTitleController(&title);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), 30000));
    }
    void TearDown() override {
        page.reset();
        LoggedTest::TearDown();
    }
    // Title values travel in position fields: fPosX holds the clip, fPosY the gain and fSize the
    // density. This fills the controller only; loading the sliders takes a call of
    // initializeTitleWidgetData.
    void select(float clip, float gain, float density) {
        SubCommonDefine::_tagTitleData d;
        d.iClientID = 2;
        d.iLayer = 0;
        d.fPosX = clip;
        d.fPosY = gain;
        d.fSize = density;
        title.initialize(d);
    }
    QFont font;
    std::vector<Call> calls;
    fxtest::RecordingFactory factory{&calls};
    SubTitleController title;
    std::unique_ptr<TitleUI> page;
};

// A slider position is the value times 100 with halves rounded away from zero. 0.005f is stored
// slightly below 0.005, so multiplying in double precision would give just under 0.5 and position
// 0, not the 1 expected here. In tips, a plus sign appears only for positive values and only when
// the second argument asks for it.
TEST(TitleMapping, LoadRoundingAndTips) {
    struct {
        float v;
        int p;
    } const cases[] = {{-12.345f, -1235}, {12.344f, 1234}, {12.345f, 1235}, {-3.25f, -325}, {0, 0},
                       {100, 10000},      {-100, -10000},  {0.005f, 1},     {-0.004f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TitleUI::positionOf(c.v), c.p) << c.v;
    EXPECT_EQ(TitleUI::tipText(1250, true), "+12.50");
    EXPECT_EQ(TitleUI::tipText(1, true), "+0.01");
    EXPECT_EQ(TitleUI::tipText(0, true), "0.00");
    EXPECT_EQ(TitleUI::tipText(-1, true), "-0.01");
    EXPECT_EQ(TitleUI::tipText(-325, true), "-3.25");
    EXPECT_EQ(TitleUI::tipText(1250, false), "12.50");
}

TEST_F(TitleTab, OpeningLoadsWithoutSendingAndMovesSend) {
    select(12.344f, -12.345f, 50);
    page->initializeTitleWidgetData();
    EXPECT_EQ(page->clipSlider()->value(), 1234);
    EXPECT_EQ(page->gainSlider()->value(), -1235);
    EXPECT_EQ(page->densitySlider()->value(), 5000);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(page->gainSlider()->minimum(), -10000);
    EXPECT_EQ(page->gainSlider()->maximum(), 10000);
    // A value change alone sends one record that is not final: position -250 goes out as -2.5. The
    // load above moved the sliders too, yet calls had to stay empty.
    page->gainSlider()->setValue(-250);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title.property, KeyDefine::TITLE_PROP_GAIN);
    EXPECT_FLOAT_EQ(calls[0].title.value, -2.5f);
    EXPECT_FALSE(calls[0].title.isMoveFinish);
}

TEST_F(TitleTab, PressWithoutMoveSendsTheStoredValueTwiceAndLogs) {
    select(30, 0, 100);
    page->initializeTitleWidgetData();
    newLog();
    VXSLider* clip = page->clipSlider();
    QPoint at = clip->handleRect().center();
    QTest::mousePress(clip, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(clip, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(calls.size(), 2u);
    for (const Call& c : calls) {
        EXPECT_TRUE(c.title.isMoveFinish);
        EXPECT_FLOAT_EQ(c.title.value, 30);
        EXPECT_EQ(c.title.property, KeyDefine::TITLE_PROP_CLIP);
    }
    EXPECT_EQ(newLog(),
              (QStringList{"sub Title tab|Adjust Clip from 30", "sub Title tab|Adjust Clip to 30"}));
}

TEST_F(TitleTab, ResetWithoutTitleMovesSlidersAndSendsNothing) {
    // Each touchEvent call returns a temporary that delivers its event when it is destroyed at the
    // end of the statement, so press and release arrive as two separate events.
    auto tap = [&](QPoint at) {
        QTest::touchEvent(page.get(), xvfb::QtEnvironment::touchDevice()).press(0, at, page.get());
        QTest::touchEvent(page.get(), xvfb::QtEnvironment::touchDevice()).release(0, at, page.get());
    };
    newLog();
    // Outside: nothing.
    QPoint on = page->resetButton()->geometry().center();
    // The finger goes down on the button but comes up at (1000, 600). Density still at 0, not the
    // 10000 a reset gives, shows that nothing was reset.
    QTest::touchEvent(page.get(), xvfb::QtEnvironment::touchDevice()).press(0, on, page.get());
    QTest::touchEvent(page.get(), xvfb::QtEnvironment::touchDevice()).move(0, QPoint(1000, 600), page.get());
    QTest::touchEvent(page.get(), xvfb::QtEnvironment::touchDevice())
        .release(0, QPoint(1000, 600), page.get());
    EXPECT_EQ(page->densitySlider()->value(), 0);
    EXPECT_EQ(page->resetButton()->getButtonState(), BUTTON_STATE_REST);
    tap(on);
    EXPECT_EQ(page->clipSlider()->value(), 0);
    EXPECT_EQ(page->gainSlider()->value(), 0);
    EXPECT_EQ(page->densitySlider()->value(), 10000);
    EXPECT_FLOAT_EQ(title.getDensityData(), 100);
    EXPECT_FLOAT_EQ(title.getClipData(), 0);
    EXPECT_TRUE(calls.empty()) << "no title selected";
    EXPECT_EQ(newLog().filter("sub Title tab|"), QStringList{"sub Title tab|Tap Reset Button"})
        << "the release outside wrote none";

    // With a title selected the same tap sends three final records; the last one carries 100, the
    // density a reset sets.
    select(10, 20, 30);
    tap(on);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[2].title.value, 100);
    for (const Call& c : calls)
        EXPECT_TRUE(c.title.isMoveFinish);
}

TEST_F(TitleTab, Picture) {
    select(30, -12.5f, 80);
    page->initializeTitleWidgetData();
    QImage shot = page->grab().toImage();
    if (const char* dir = getenv("VX_SCREENSHOT_DIR"))
        shot.save(QString("%1/title_tab.png").arg(dir));
    EXPECT_FALSE(shot.isNull());
}

} // namespace
