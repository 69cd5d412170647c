// The main window under Xvfb with fake main and next controllers and a fixed-texture renderer: its
// layout, the take and cut controls, the masks, the status displays, the fan check and the keys.
#include "FakeControllers.h"
#include "FakePanes.h"
#include "ShellTestSupport.h"
#include <mainpaneltest/FixedTextures.h>
#include <mainpaneltest/XWindowNotices.h>

#include <mainpanelshell/MainDef.h>
#include <mainpanelshell/MainMessageController.h>
#include <mainpanelshell/MainPanelViews.h>
#include <mainpanelshell/MainWindow.h>

#include <mainpanelvideo/GLNextVideoView.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/GPUVideoUIController.h>
#include <mainpanelvideo/PGMView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxlock/APPEventFilter.h>
#include <vxlock/IAPPEventLockPeer.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXMenu.h>
#include <xvfb/QtEnvironment.h>

#include "IMessageCenter.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

using shelltest::FakeMainController;
using shelltest::FakeNextController;

// The message centre as the message controller's stub: the posted identifiers.
class RecordingCenter : public IMessageCenter {
public:
    void setTopWindow(MessageDefine::_tagTopWindowParam) override {}
    void getTopWindow(int) override {}
    // Only the identifier is kept, as tests compare the sequence of posted messages. No answer
    // ever comes back from here; a test plays the operator by emitting the message controller's
    // close signal itself.
    void postMessage(MessageDefine::_tagMessageParam p) override { posted.push_back(p.messageID); }
    void closeMessage(MessageDefine::_tagCloseParam) override {}
    void showBar(MessageDefine::_tagBarParam) override {}
    void registerCallBack(IMessageCenterCallBack*) override {}
    void registerNotify(_tagMessageCenterNotify) override {}
    void unregisterCallBack(int) override {}
    void unregisterNotify(int) override {}
    std::vector<int> posted;
};

// The sub panel's soft keyboard as the window's stub: who registered.
class Keyboard : public ISoftKeyBoardController {
public:
    void show(SubCommonDefine::_tagSoftKeyBoardInitData) override {}
    void close() override {}
    void dummyClose() override {}
    void simpleClose() override {}
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData) override {}
    void sendLimitInfo(SubCommonDefine::_tag_limitInfo) override {}
    void closeLimitBalloon() override {}
    // Every registration is kept, so a test can tell one registration from a repeated one.
    void registerCallBack(ISoftKeyBoardControllerCallBack* cb) override { callbacks.push_back(cb); }
    void showMask() override {}
    void hideMask() override {}
    std::vector<ISoftKeyBoardControllerCallBack*> callbacks;
};

// Hands out the recording centre for interface 65, the keyboard for 95 when it has one, nothing else.
class CenterFactory : public MainPanelFactory {
public:
    // Neither the centre nor the keyboard is owned; both have to outlive the window that got them
    // from here.
    explicit CenterFactory(RecordingCenter* c) : mCenter(c) {}
    // The cast to the interface comes before the store because the caller turns the void pointer
    // straight back into that interface. For other ids the caller's pointer is left as it was, as
    // the real factory does.
    void createInstance(long id, void** out) override {
        if (id == 65 && out)
            *out = static_cast<IMessageCenter*>(mCenter);
        if (id == 95 && out && keyboard)
            *out = static_cast<ISoftKeyBoardController*>(keyboard);
    }
    // Null by default, so the window finds no soft keyboard. A test that wants one sets it before
    // the window is made again.
    Keyboard* keyboard = nullptr;

private:
    RecordingCenter* mCenter;
};

// Builds a complete window on fakes before each test. Both fake controllers write to the one
// journal, time comes from nowMs, and tests drive the window by emitting the main controller's
// signals or by calling its slots directly.
class MainWindowTest : public shelltest::ShellTest {
protected:
    // No window, a renderer binding as at the process's start and the message controller made anew, so
    // that a case's next window starts as the panel starts.
    void windowStartsOver(GPUVideoUIController* binding) {
        // The binding is shut down while the window still exists, and reset only after the window
        // has gone. The fakes are installed again at the end so that getInstance() returns them to
        // the next window, even if the old one cleared the instances.
        binding->unInitialize();
        window.reset();
        binding->resetForTest();
        MainMessageController::clearInstance();
        MainMessageController::getInstance()->initialize(factory.get());
        shelltest::gFakeMain = main.get();
        shelltest::gFakeNext = next.get();
    }
    void SetUp() override {
        ShellTest::SetUp();
        // The skip leaves SetUp() before anything below exists, but gtest still runs TearDown(),
        // which therefore has to cope with a missing window.
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        // The clock reads nowMs at each call, so a test moves time by adding to it. The fan timers
        // are static and would otherwise carry over from the test before.
        MainWindow::setClockForTest([this] { return nowMs; });
        MainWindow::resetFanTimersForTest();
        factory = std::make_unique<CenterFactory>(&center);
        // The message controller needs the factory before the window is built, because it is
        // through this factory that posted messages reach the recording centre.
        MainMessageController::getInstance()->initialize(factory.get());
        main = std::make_unique<FakeMainController>(&journal);
        main->factory = factory.get();
        next = std::make_unique<FakeNextController>(&journal);
        shelltest::gFakeMain = main.get();
        shelltest::gFakeNext = next.get();
        textures = std::make_shared<mpvideo_testing::FixedTextures>();
        // Plain numbers standing for texture names. The second monitor texture is the one NEXT
        // shows, which a later test checks as 2; the ten thumbnails all share 3.
        textures->monitors = {1, 2};
        textures->thumbnails.assign(10, 3);
        // The makers read the textures member when they are called, so a test can put another
        // renderer there and have the next window use it.
        GPUVideoUIController::setRendererMakersForTest([this] { return textures; },
                                                       [this] { return textures; });
        GPUVideoUIController::getGPUVideoUIControllerInstance()->resetForTest();
        makeWindow();
    }
    // Plays the start of the panel in order: window, next controller ready, system format known,
    // window shown. With nextReady false the second step is left out. Clearing the journal and the
    // operation log at the end means a test sees only what it caused itself.
    void makeWindow(bool nextReady = true) {
        window = std::make_unique<MainWindow>();
        if (nextReady)
            emit main->signalsInitializeNextCtrl();
        emit main->signalSystemFormatFinish(SystemSetupDef::SYSTEM_FORMAT_60);
        window->show();
        // A failure here leaves only this helper, not the test that called it, since a fatal gtest
        // assertion returns from the function it stands in.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        journal.clear();
        newOperations();
    }
    // A new window in place of the old one, with the controllers and the centre as at the start.
    void remakeWindow() {
        // The same tear-down order as in windowStartsOver(), with the fan timers reset as well and
        // a shown window at the end. The clock is not set back: nowMs keeps the value the test has
        // reached.
        GPUVideoUIController::getGPUVideoUIControllerInstance()->unInitialize();
        window.reset();
        GPUVideoUIController::getGPUVideoUIControllerInstance()->resetForTest();
        MainMessageController::clearInstance();
        MainMessageController::getInstance()->initialize(factory.get());
        shelltest::gFakeMain = main.get();
        shelltest::gFakeNext = next.get();
        MainWindow::resetFanTimersForTest();
        makeWindow();
    }
    void TearDown() override {
        // Null after a skipped set-up or in a test that has already dropped its window.
        if (window) {
            GPUVideoUIController::getGPUVideoUIControllerInstance()->unInitialize();
            window.reset();
        }
        GPUVideoUIController::getGPUVideoUIControllerInstance()->resetForTest();
        // The makers and the clock are lambdas that hold this fixture, so both have to be
        // withdrawn before it is destroyed.
        GPUVideoUIController::setRendererMakersForTest({}, {});
        MainMessageController::clearInstance();
        shelltest::gFakeMain = nullptr;
        shelltest::gFakeNext = nullptr;
        // The fakes go only after the window that was using them.
        main.reset();
        next.reset();
        MainWindow::setClockForTest({});
        MainWindow::resetFanTimersForTest();
        ShellTest::TearDown();
    }
    // Gives a widget's rectangle in window coordinates, however deeply it is nested, so that it
    // compares directly with the layout numbers.
    QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); }
    void clickTake() { QTest::mouseClick(window->takeButton(), Qt::LeftButton, {}, QPoint(100, 40)); }
    // A press on b and a release after the finger has left it.
    static void releaseOutside(QWidget* b) {
        // The move is built by hand with the left button held, as a dragging finger would give it.
        // The release point is at y 400 because the touch rectangles reach below the buttons, to
        // 181 for TAKE and 147 for CUT; a point just under the button would still count as inside.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 400), b->mapToGlobal(QPoint(10, 400)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &move);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 400));
    }
    int count(const QString& entry) const { return journal.count(entry); }
    // Adds views to the scene list of the manager (the views the masks cut out) at the given rects.
    std::set<GLVideoView*> addSceneViews(std::initializer_list<QRect> rects) {
        // The views are children of the central widget, so the window deletes them. The returned
        // set holds pointers valid only until the window is made again.
        std::set<GLVideoView*> views;
        for (const QRect& r : rects) {
            auto* v = new GLVideoView(window->centralWidget(), nullptr, nullptr);
            v->setGeometry(r);
            v->show();
            views.insert(v);
        }
        window->videoViewManager()->addSceneVideoView(views);
        return views;
    }

    // The order matters when the fixture is destroyed: members go in reverse, so the window is
    // last here and the journal comes before the fakes that write to it.
    qint64 nowMs = 1000;
    QStringList journal;
    RecordingCenter center;
    std::unique_ptr<CenterFactory> factory;
    std::unique_ptr<FakeMainController> main;
    std::unique_ptr<FakeNextController> next;
    std::shared_ptr<mpvideo_testing::FixedTextures> textures;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, WidgetsSitWhereTheLayoutTablePutsThem) {
    EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window->size(), QSize(1920, 1080));
    EXPECT_EQ(window->maximumSize(), QSize(1920, 1080));
    // Sums in the table are a container's origin plus an offset inside it: the monitor label at
    // 1072 + 3 and 562 + 14 sits at 1075, 576. The meter segments are 10 pixels apart, from 82 for
    // segment 0 to 232 for segment 15, and segment 16 stands 14 further on at 246. The right row
    // lies 20 below the left one.
    struct Row {
        const char* name;
        QWidget* w;
        QRect r;
    } rows[] = {
        {"clock", window->clockLabel(), {583, 14, 120, 35}},
        {"recording", window->recordingPanel(), {879, 4, 228, 45}},
        {"streaming", window->streamingPanel(), {1111, 4, 228, 45}},
        {"top container", window->topContainer(), {587, 96, 746, 420}},
        {"rate list", window->transRateList(), {587, 560, 94, 50}},
        {"CUT", window->cutButton(), {760, 562, 84, 48}},
        {"TAKE", window->takeButton(), {856, 528, 208, 82}},
        {"meter", window->meterFrame(), {1072, 562, 261, 48}},
        {"bottom container", window->bottomContainer(), {587, 650, 746, 420}},
        {"PGM view", window->pgmView(), {587, 96, 746, 420}},
        {"NEXT view", window->nextView(), {587, 650, 746, 420}},
        {"monitor label", window->monitorLabel(), {1072 + 3, 562 + 14, 59, 24}},
        {"recording indicator", window->recordingIndicator(), {879 + 173, 4 + 3, 52, 39}},
        {"live indicator", window->liveIndicator(), {1111 + 121, 4 + 3, 52, 39}},
        {"VOD indicator", window->vodIndicator(), {1111 + 173, 4 + 3, 52, 39}},
        {"left segment 0", window->meterSegment(0, 0), {1072 + 82, 562 + 7, 7, 14}},
        {"left segment 15", window->meterSegment(0, 15), {1072 + 232, 562 + 7, 7, 14}},
        {"left segment 16", window->meterSegment(0, 16), {1072 + 246, 562 + 7, 7, 14}},
        {"right segment 16", window->meterSegment(1, 16), {1072 + 246, 562 + 27, 7, 14}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(inWindow(row.w), row.r) << row.name;
    // Labels found by their texts: "Transition Rate:", "sec" and the two title images.
    QMap<QString, QRect> byText;
    // These labels have no accessor, so they are found by what they show. The map is keyed by
    // text, so of two labels with the same text only the last would remain.
    for (QLabel* l : window->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            byText.insert(l->text(), inWindow(l));
    EXPECT_EQ(byText.value(QStringLiteral("Transition Rate:")), QRect(587, 534, 198, 27));
    EXPECT_EQ(byText.value(QStringLiteral("sec")), QRect(685, 576, 40, 27));
    EXPECT_EQ(byText.value(QStringLiteral("Recording")), QRect(879 + 8, 4 + 10, 102, 27));
    EXPECT_EQ(byText.value(QStringLiteral("Streaming")), QRect(1111 + 8, 4 + 10, 102, 27));
    // The title images carry no text and are recognised by their style sheets instead.
    QList<QRect> titles;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->styleSheet() == MainDef::PGM_IMAGE || l->styleSheet() == MainDef::NEXT_IMAGE)
            titles << inWindow(l);
    EXPECT_TRUE(titles.contains(QRect(588, 65, 74, 22)));
    EXPECT_TRUE(titles.contains(QRect(588, 624, 74, 22)));
    // The touch rectangles reach 100 pixels below the buttons.
    EXPECT_EQ(window->cutButton()->vidodRect(), QRect(QPoint(0, 0), QPoint(83, 147)));
    // A rectangle made of two points includes both corners. TAKE is 82 high, so 100 more rows end
    // at y 181; CUT with its 48 ends at 147.
    EXPECT_EQ(window->takeButton()->vidodRect(), QRect(QPoint(0, 0), QPoint(207, 181)));
    EXPECT_EQ(window->takeButton()->text(), MainDef::TAKE_TEXT);
    EXPECT_EQ(window->cutButton()->text(), QStringLiteral("Cut"));
    ASSERT_EQ(window->transRateList()->count(), 3);
    EXPECT_EQ(window->transRateList()->itemText(0), QStringLiteral("1.0"));
    EXPECT_EQ(window->transRateList()->itemText(1), QStringLiteral("1.5"));
    EXPECT_EQ(window->transRateList()->itemText(2), QStringLiteral("2.0"));
}

// The X windows of the PGM and NEXT views and of the widgets that hold them are made once, under the
// main window's, where they stay and at their sizes, and the sharing widget (never shown) gets none:
// a view's window made as a top-level one and then moved under its parent's, or resized once its view
// had its box, cost the GUI thread round trips to the X server before the panel's first frame. The
// views are drawn in their boxes (black, the renderer having reported no frame yet).
TEST_F(MainWindowTest, TheViewsWindowsAreMadeWhereTheyStayAtTheirSizes) {
    // The window made in the set-up is dropped first, so the notices taken from here on belong to
    // the new window alone.
    windowStartsOver(GPUVideoUIController::getGPUVideoUIControllerInstance());
    mainpaneltest::XWindowNotices notices;
    makeWindow();
    QApplication::processEvents();
    EXPECT_EQ(notices.topLevelsMade, QStringList{QStringLiteral("MainWindow")});
    EXPECT_EQ(notices.reparentsInAll(), 0);
    struct Row {
        const char* what;
        QWidget* w;
    } rows[] = {{"PGM view", window->pgmView()},
                {"NEXT view", window->nextView()},
                {"PGM container", window->topContainer()},
                {"NEXT container", window->bottomContainer()},
                {"central widget", window->centralWidget()}};
    // This is the screen as the X server shows it, not a rendering made by the widgets, so it also
    // catches a native window that covers another.
    const QImage shot = xvfb::grabScreen().copy(window->frameGeometry());
    // Saves the picture for a person to look at when the variable is set; the outcome of the test
    // does not depend on it.
    if (const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromUtf8(dir)).filePath(QStringLiteral("main_window_views.png")));
    for (const Row& row : rows) {
        // internalWinId() only reports a native window. winId() would create one and so change
        // what is being measured.
        ASSERT_NE(row.w->internalWinId(), 0u) << row.what;
        EXPECT_EQ(notices.configuresOf(row.w), 0) << row.what;
    }
    // Two points near opposite corners and one in the middle of the 746 by 420 view, to catch a
    // window with a wrong size as well as a wrong colour.
    for (QWidget* v : {static_cast<QWidget*>(window->pgmView()), static_cast<QWidget*>(window->nextView())})
        for (QPoint at : {QPoint(2, 2), QPoint(373, 210), QPoint(743, 417)})
            EXPECT_EQ(shot.pixelColor(v->mapTo(window.get(), at)), QColor(0, 0, 0))
                << at.x() << "," << at.y();
    EXPECT_EQ(window->topContainer()->shareWidget()->internalWinId(), 0u);
}

// The window's sheet (its plain widgets black) reaches the widgets made after it, and their own
// sheets and paints still win over it (the status panels' ground, the title images, the TAKE button's
// face): read from the drawn window, the colours those of the panel on the box.
TEST_F(MainWindowTest, TheWindowsSheetReachesEveryWidgetAndTheirOwnSheetsStay) {
    // The window draws itself into an image here, so the colours include what the widgets paint on
    // top of their sheets.
    const QImage shown = window->grab().toImage();
    const struct {
        const char* what;
        QPoint at;
        QRgb colour;
    } points[] = {
        {"the gap between PGM and the rate list", {800, 520}, 0x000000},
        {"below the rate list", {600, 615}, 0x000000},
        {"right of the meter", {1338, 590}, 0x000000},
        {"the recording panel's ground", {879 + 2, 4 + 2}, 0x3c3c3c},
        {"the streaming panel's ground", {1111 + 2, 4 + 2}, 0x3c3c3c},
        {"the meter frame's ground", {1072 + 1, 562 + 1}, 0x3c3c3c},
        {"the PGM title's image", {588 + 10, 65 + 11}, 0xc83232},
        {"the NEXT title's image", {588 + 10, 624 + 11}, 0x23802f},
        {"the TAKE button's face", {856 + 20, 528 + 60}, 0x6b90c2},
    };
    // The colours are compared by name, which holds red, green and blue without the alpha, so the
    // table can give plain 24-bit values.
    for (const auto& p : points)
        EXPECT_EQ(shown.pixelColor(p.at).name(), QColor(p.colour).name()) << p.what;
}

TEST_F(MainWindowTest, PgmMonitorLowerSwapsTheViewsAndTheirTitles) {
    // Each view moves to the other container and takes that container's box, while the two title
    // images change places with them. Switching back has to restore the original parents.
    window->slotPGMMonitorUpper(false);
    EXPECT_EQ(window->pgmView()->parentWidget(), window->bottomContainer());
    EXPECT_EQ(window->nextView()->parentWidget(), window->topContainer());
    EXPECT_EQ(inWindow(window->nextView()), QRect(587, 96, 746, 420));
    QMap<QString, QRect> titles;
    for (QLabel* l : window->findChildren<QLabel*>())
        titles.insert(l->styleSheet(), inWindow(l));
    EXPECT_EQ(titles.value(MainDef::NEXT_IMAGE), QRect(588, 65, 74, 22));
    EXPECT_EQ(titles.value(MainDef::PGM_IMAGE), QRect(588, 624, 74, 22));
    window->slotPGMMonitorUpper(true);
    EXPECT_EQ(window->pgmView()->parentWidget(), window->topContainer());
}

TEST_F(MainWindowTest, TakeReleasedInsideTakesOnceBehindAMaskWithHolesAtTheShownViews) {
    // One view to the left of the centre column and one to the right, at different sizes, so that
    // holes are checked on both sides of the window.
    const std::set<GLVideoView*> scenes =
        addSceneViews({QRect(10, 100, 214, 120), QRect(1400, 300, 107, 60)});
    clickTake();
    EXPECT_EQ(count("next:tapTake"), 1);
    // Both fakes write to one journal, so the index shows that the main controller was told
    // immediately before the next controller, with no call in between.
    EXPECT_EQ(journal.indexOf("main:takeStart"), journal.indexOf("next:tapTake") - 1);
    EXPECT_TRUE(newOperations().contains(QStringLiteral("Transition|Tap Take Button")));
    ASSERT_NE(window->takeMask(), nullptr);
    ASSERT_TRUE(window->takeMask()->isVisible());
    // Builds the mask that has to come out: the whole window less each scene view and less the two
    // monitor boxes.
    QRegion expected(window->rect());
    for (GLVideoView* v : scenes) {
        expected -= inWindow(v);
        EXPECT_FALSE(v->isEnabled());
    }
    expected -= QRect(587, 96, 746, 420);
    expected -= QRect(587, 650, 746, 420);
    // The exclusive-or of two regions holds the points that are in just one of them, so it is
    // empty exactly when the regions are equal.
    EXPECT_TRUE((window->takeMask()->mask() ^ expected).isEmpty());
    EXPECT_FALSE(window->pgmView()->isEnabled());
    EXPECT_EQ(window->takeButton()->getButtonState(), BUTTON_STATE_SELECTED);
    // Touches find the mask everywhere but in the holes.
    auto at = [&](QPoint p) { return QApplication::widgetAt(window->mapToGlobal(p)); };
    EXPECT_EQ(at(QPoint(800, 580)), window->takeMask()) << "CUT";
    EXPECT_EQ(at(QPoint(620, 580)), window->takeMask()) << "the rate list";
    // Through a hole the touch finds the view itself. The views are disabled while the mask is up,
    // so such a touch still does nothing.
    EXPECT_EQ(at(QPoint(900, 300)), window->pgmView());
    // The cast result is only looked up in the set by address and never followed, so it does not
    // matter if another kind of widget was found.
    EXPECT_EQ(scenes.count(static_cast<GLVideoView*>(at(QPoint(20, 110)))), 1u) << "a scene view";

    // The end of the transition lowers it again.
    emit main->signalsTakeStop();
    EXPECT_FALSE(window->takeMask()->isVisible());
    EXPECT_EQ(count("main:takeFinished"), 1);
    EXPECT_EQ(window->takeButton()->getButtonState(), BUTTON_STATE_REST);
    for (GLVideoView* v : scenes)
        EXPECT_TRUE(v->isEnabled());
    // A second stop with the mask down changes nothing.
    emit main->signalsTakeStop();
    EXPECT_EQ(count("main:takeFinished"), 1);
}

TEST_F(MainWindowTest, TakeReleasedOutsideTakesNothing) {
    releaseOutside(window->takeButton());
    EXPECT_EQ(count("next:tapTake"), 0);
    EXPECT_EQ(count("main:takeStart"), 0);
    // The mask may not exist at all before a first take, so both a null pointer and a hidden mask
    // are accepted.
    EXPECT_TRUE(!window->takeMask() || !window->takeMask()->isVisible());
    EXPECT_EQ(window->takeButton()->getButtonState(), BUTTON_STATE_REST);
}

TEST_F(MainWindowTest, BeforeTheNextControllerIsReadyTheControlsDoNothing) {
    // The set-up has already announced the next controller to its window, so that window is
    // replaced by one that never hears of it.
    GPUVideoUIController::getGPUVideoUIControllerInstance()->unInitialize();
    window.reset();
    GPUVideoUIController::getGPUVideoUIControllerInstance()->resetForTest();
    MainMessageController::getInstance()->initialize(factory.get());
    shelltest::gFakeMain = main.get();
    makeWindow(false);
    // From here each way of reaching the next controller is tried once: both buttons, a press on
    // PGM, the status update, opening the rate list and the hardware button.
    clickTake();
    QTest::mouseClick(window->cutButton(), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mousePress(window->pgmView(), Qt::LeftButton, {}, QPoint(100, 100));
    emit main->signalGetCurrentStatusForMainWindowCtrl();
    emit window->transRateList()->signalPopupShow();
    emit main->signalHardwareTake();
    // The main controller may be called for other reasons, so only the start of a take is ruled
    // out there; for the next controller no call at all is accepted.
    EXPECT_FALSE(journal.contains(QStringLiteral("main:takeStart")));
    for (const QString& e : journal)
        EXPECT_FALSE(e.startsWith(QStringLiteral("next:"))) << e.toStdString();
    EXPECT_TRUE(!window->takeMask() || !window->takeMask()->isVisible());
    EXPECT_FALSE(window->directMode());
    EXPECT_EQ(window->takeButton()->getButtonState(), BUTTON_STATE_REST);
}

TEST_F(MainWindowTest, HardwareTakeIsGated) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int takes;
    };
    // The first row proves that the signal does take when nothing is in the way; each later row
    // adds a single obstacle and expects none. Without the first row the zeros would prove little.
    const Case cases[] = {
        {"nothing in the way", [] {}, 1},
        {"take mask up", [this] { window->updateTakeWidgetState(true); }, 0},
        {"sub panel on top",
         [] { MainMessageController::getInstance()->getTopWindowNotify(MessageDefine::TOP_WINDOW_TITLER); },
         0},
        {"dialog mask up",
         [this] {
             // Type 1150 is a user event that raises the dialog mask. It is sent and not posted,
             // so the mask is up before the hardware signal comes.
             QEvent e(static_cast<QEvent::Type>(1150));
             QCoreApplication::sendEvent(window.get(), &e);
         },
         0},
        {"message mask up", [this] { window->slotShowDialog(true); }, 0},
        {"add-source or media-file dialog open", [] { MainPanelViews::setAddDialogOpen([] { return true; }); }, 0},
        {"pop-up open",
         [this] {
             // A child of the window, so it is deleted with it even if closing it does not do so.
             auto* popup = new QWidget(window.get(), Qt::Popup);
             popup->resize(50, 50);
             popup->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(popup, 30000));
         },
         0},
        {"TAKE disabled (direct mode)", [this] { window->slotOnClickPGMVideoView(); }, 0},
        {"window hidden", [this] { window->hide(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Cleared after the arrangement, because arranging can write entries of its own, as
        // entering direct mode does with tapPGM.
        journal.clear();
        emit main->signalHardwareTake();
        EXPECT_EQ(count("next:tapTake"), c.takes);
        // The pop-up and the dialog hook live outside the window, so making a new window would not
        // undo them; both have to be cleared before the next case.
        if (QWidget* p = QApplication::activePopupWidget())
            p->close();
        MainPanelViews::setAddDialogOpen(nullptr);
        remakeWindow();
    }
}

TEST_F(MainWindowTest, CutCallsInOrder) {
    // Entry 1 stands for 1.5 s, which is the speed that has to come back after the cut.
    window->transRateList()->setCurrentIndex(1);
    journal.clear();
    QTest::mouseClick(window->cutButton(), Qt::LeftButton, {}, QPoint(40, 20));
    // A cut is a take with the transition time set aside: entry -1 and speed 0.0 go out first, and
    // entry 1 with 1.5 is put back right after tapCut. Restoring them earlier would let the cut
    // run as a timed transition.
    const QStringList expected{"next:setTransitionSpeed -1", "main:takeStart",
                               "main:setTransSpeed 0.0",     "next:tapCut",
                               "main:setTransSpeed 1.5",     "next:setTransitionSpeed 1"};
    // The whole journal is compared, so an extra call or a changed order between the two
    // controllers fails too.
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(window->takeMask()->isVisible());
    // TAKE shows the running transition after a cut as well, while CUT itself goes back to rest.
    EXPECT_EQ(window->takeButton()->getButtonState(), BUTTON_STATE_SELECTED);
    EXPECT_EQ(window->cutButton()->getButtonState(), BUTTON_STATE_REST);
    EXPECT_TRUE(newOperations().contains(QStringLiteral("Transition|Tap Cut Button")));
    // Released outside: nothing.
    emit main->signalsTakeStop();
    journal.clear();
    releaseOutside(window->cutButton());
    EXPECT_TRUE(journal.isEmpty()) << journal.join(", ").toStdString();
}

TEST_F(MainWindowTest, RatesShowWithOneDecimal) {
    tagTranslationRateNumber r;
    // The two parts are the digits before and after the decimal point, so 2 and 5 give "2.5".
    r.iRateFront = 2;
    r.iRateBack = 5;
    window->transRateList()->setCurrentIndex(1);
    journal.clear();
    // The middle rate is entry 1, the one selected above, so the new speed has to take effect at
    // once and not only appear in the list.
    emit main->signalMiddleTransRate(r);
    EXPECT_EQ(window->transRateList()->itemText(1), QStringLiteral("2.5"));
    EXPECT_EQ(journal, QStringList{"main:setTransSpeed 2.5"});
    // Not the current entry: the text only.
    r.iRateFront = 0;
    r.iRateBack = 7;
    journal.clear();
    emit main->signalLeftTransRate(r);
    EXPECT_EQ(window->transRateList()->itemText(0), QStringLiteral("0.7"));
    EXPECT_TRUE(journal.isEmpty());
    // The current status selects the entry of the next controller's speed.
    next->speed = 3;
    emit main->signalGetCurrentStatusForMainWindowCtrl();
    EXPECT_EQ(window->transRateList()->currentIndex(), 2);
    emit main->signalsTransSpeed(SceneCommonDefine::TRANSLATION_LEFT);
    EXPECT_EQ(window->transRateList()->currentIndex(), 0);
}

// The stored setup's rates replace the list's own; a rate the setup holds as never set (-1, -1) or no
// picker gives keeps the entry's factory rate, the one the back-end runs.
TEST_F(MainWindowTest, StoredRatesReplaceTheListsOwnAndUnsetOnesKeepTheFactoryRate) {
    // In the third row the back part -1, the back part 12 and the front part -2 each make their
    // rate unusable, so all three factory rates stay. The fourth row shows that 0, 0 is a real
    // rate of "0.0", unlike -1, -1.
    const struct {
        tagTranslationRateNumber left, middle, right;
        QStringList texts;
    } cases[] = {
        {{0, 5}, {2, 5}, {4, 9}, {"0.5", "2.5", "4.9"}},
        {{-1, -1}, {-1, -1}, {-1, -1}, {"1.0", "1.5", "2.0"}},
        {{3, -1}, {1, 12}, {-2, 0}, {"1.0", "1.5", "2.0"}},
        {{0, 0}, {-1, -1}, {3, 0}, {"0.0", "1.5", "3.0"}},
    };
    for (const auto& c : cases) {
        SystemOtherInfo info;
        info.leftRate = c.left;
        info.middleRate = c.middle;
        info.rightRate = c.right;
        emit main->signalOtherInfo(info);
        QStringList texts;
        for (int i = 0; i < window->transRateList()->count(); ++i)
            texts << window->transRateList()->itemText(i);
        EXPECT_EQ(texts, c.texts);
        // No entry until the next current status selects one, which then runs its rate.
        EXPECT_EQ(window->transRateList()->currentIndex(), -1);
        // Speed 2 is entry 1, the middle rate. In the first row the speed sent on is therefore
        // 2.5, and in the second the factory's 1.5.
        next->speed = 2;
        journal.clear();
        emit main->signalGetCurrentStatusForMainWindowCtrl();
        EXPECT_EQ(window->transRateList()->currentIndex(), 1);
        EXPECT_TRUE(journal.contains(QStringLiteral("main:setTransSpeed ") + c.texts[1]))
            << journal.join(", ").toStdString();
    }
}

TEST_F(MainWindowTest, DirectModeAndEffectsEnableTakeAndCut) {
    // The spy is made before the first press so that it also catches a signal sent more than once.
    QSignalSpy direct(window.get(), SIGNAL(signalIsDirectMode(bool)));
    // The press alone enters direct mode; no release is needed.
    QTest::mousePress(window->pgmView(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(window->directMode());
    EXPECT_EQ(count("next:tapPGM 1"), 1);
    ASSERT_EQ(direct.count(), 1);
    EXPECT_TRUE(direct[0][0].toBool());
    EXPECT_TRUE(newOperations().contains(QStringLiteral("Transition|Tap PGM Enter Direct Mode")));
    struct Case {
        bool automatic;
        bool onlyView;
        int effect; // -1: effect off
        bool enabled;
    };
    // In direct mode nothing enables them.
    for (const Case& c :
         {Case{false, false, 12, false}, Case{false, false, 3, false}, Case{false, false, -1, false}}) {
        // The value -1 stands for switching the effect off, which is a different slot from
        // choosing one.
        c.effect < 0 ? window->slotSelectEffectOff() : window->slotSelectEffect(c.effect);
        EXPECT_EQ(window->takeButton()->isEnabled(), c.enabled) << c.effect;
        EXPECT_EQ(window->cutButton()->getButtonState(),
                  c.enabled ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    }
    // The second press leaves direct mode. The last choice above was to switch the effect off, so
    // nothing else keeps TAKE disabled and it has to come back.
    QTest::mousePress(window->pgmView(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(window->directMode());
    EXPECT_EQ(count("next:tapPGM 0"), 1);
    EXPECT_TRUE(window->takeButton()->isEnabled());
    EXPECT_TRUE(newOperations().contains(QStringLiteral("Transition|Tap PGM Quit Direct Mode")));

    // Effect 11 leaves the buttons enabled in either chromakey mode, while 12 in automatic mode
    // and 13 in the view-only mode disable them. Effect 12 with both modes off is allowed, and so
    // is no effect in automatic mode: it takes both a mode and an effect to block a take.
    const Case cases[] = {
        {true, false, 11, true},  {true, false, 12, false}, {false, true, 11, true},
        {false, true, 13, false}, {false, false, 12, true}, {true, false, -1, true},
    };
    for (const Case& c : cases) {
        // Both modes are set in each round, so a row does not depend on what the row before left
        // behind.
        window->slotChromakeyModeChanged(c.automatic);
        window->slotChromakeyOnlyViewChanged(c.onlyView);
        c.effect < 0 ? window->slotSelectEffectOff() : window->slotSelectEffect(c.effect);
        EXPECT_EQ(window->takeButton()->isEnabled(), c.enabled) << c.automatic << c.onlyView << c.effect;
        EXPECT_EQ(window->cutButton()->isEnabled(), c.enabled);
    }
}

TEST_F(MainWindowTest, DialogMaskClipsViewsAtTheHeaderAndTheFooter) {
    // One view crosses the header, one lies clear of both edges and one crosses the footer, to
    // show where the mask cuts each of them.
    const std::set<GLVideoView*> scenes =
        addSceneViews({QRect(10, 40, 214, 120), QRect(10, 300, 214, 120), QRect(10, 930, 214, 60)});
    // Types 1152 and 1153 are one pair that raises and lowers the mask; 1150 and 1151, tried at
    // the end, are the other.
    QEvent on(static_cast<QEvent::Type>(1152));
    QCoreApplication::sendEvent(window.get(), &on);
    ASSERT_TRUE(window->isDialogMaskShown());
    // A point the mask contains is covered; a point outside it is open to the view underneath.
    const QRegion m = window->dialogMask()->mask();
    // The top view: covered above y 66, open from there.
    EXPECT_TRUE(m.contains(QPoint(20, 60)));
    EXPECT_FALSE(m.contains(QPoint(20, 66)));
    EXPECT_FALSE(m.contains(QPoint(20, 159)));
    // The middle view: open whole.
    EXPECT_FALSE(m.contains(QPoint(20, 300)));
    EXPECT_FALSE(m.contains(QPoint(20, 419)));
    // The bottom view (930 to 989): its height less 6, so open to 983 and covered below.
    EXPECT_FALSE(m.contains(QPoint(20, 930)));
    EXPECT_FALSE(m.contains(QPoint(20, 983)));
    EXPECT_TRUE(m.contains(QPoint(20, 984)));
    for (GLVideoView* v : scenes) {
        // While the mask is up, the open parts have to look dimmed like the rest, so the views
        // paint that themselves, and they take no touch.
        EXPECT_TRUE(v->paintOpacity());
        EXPECT_FALSE(v->isEnabled());
    }
    EXPECT_TRUE(window->pgmView()->paintOpacity());
    EXPECT_EQ(count("main:showMaskDialog 1"), 1);
    QEvent off(static_cast<QEvent::Type>(1153));
    QCoreApplication::sendEvent(window.get(), &off);
    EXPECT_FALSE(window->isDialogMaskShown());
    EXPECT_FALSE(window->dialogMask()->isVisible());
    for (GLVideoView* v : scenes) {
        EXPECT_FALSE(v->paintOpacity());
        EXPECT_TRUE(v->isEnabled());
    }
    // The add-source dialog's pair works the same; other user events leave the mask alone.
    for (auto [type, shown] : {std::pair{1150, true}, {1149, true}, {1154, true}, {1151, false}}) {
        // The steps build on each other: 1150 raises the mask, 1149 and 1154 must leave it up, and
        // 1151 lowers it. 1149 and 1154 are the values just outside the four the window reacts to.
        QEvent e(static_cast<QEvent::Type>(type));
        QCoreApplication::sendEvent(window.get(), &e);
        EXPECT_EQ(window->isDialogMaskShown(), shown) << type;
    }
}

TEST_F(MainWindowTest, ATakeWithoutEndIsLoweredAfterTheRatePlusTenSeconds) {
    window->transRateList()->setCurrentIndex(2); // 2.0 s
    clickTake();
    ASSERT_TRUE(window->takeMask()->isVisible());
    // The limit is the 2.0 s rate plus ten seconds, 2000 + 10000 = 12000 ms. At exactly that age
    // the take still counts as running; one millisecond more ends it.
    nowMs += 12000;
    window->slotSetTime();
    EXPECT_TRUE(window->takeMask()->isVisible());
    nowMs += 1;
    window->slotSetTime();
    EXPECT_FALSE(window->takeMask()->isVisible());
    // Giving up on the take goes through the same ending as a real stop: the main controller is
    // told and the button returns to rest.
    EXPECT_EQ(count("main:takeFinished"), 1);
    EXPECT_EQ(window->takeButton()->getButtonState(), BUTTON_STATE_REST);
    EXPECT_EQ(logLinesWith("the end of the take did not come within 12000 ms"), 1);
}

TEST_F(MainWindowTest, MeterRowsFollowLevelsAndPeaks) {
    const QString off = QStringLiteral("background-image:url(%1)").arg(MainDef::AUDIO_METER_DEF_STYLESHEET);
    const QString green =
        QStringLiteral("background-image:url(%1)").arg(MainDef::AUDIO_METER_STYLESHEET_GREEN);
    const QString red = QStringLiteral("background-image:url(%1)").arg(MainDef::AUDIO_METER_STYLESHEET_RED);
    // Writes a meter row as 17 letters so that a failure can be read at a glance. A question mark
    // marks a sheet that is none of the three known ones.
    auto row = [&](int r) {
        QString s;
        for (int i = 0; i < 17; ++i) {
            const QString st = window->meterSegment(r, i)->styleSheet();
            s += st == green ? 'g' : st == red ? 'r' : st == off ? '.' : '?';
        }
        return s.toStdString();
    };
    // The first segment is lit even before a level has come, because level 0 lights segment 0.
    EXPECT_EQ(row(0), "g................");
    // A level n lights segments 0 to n and the peak lights one more by itself: level 5 with peak
    // 10 gives six letters, a gap of four and then segment 10. Only segment 16 is red, whether
    // level or peak reaches it. A peak of -1 or 20 lies outside the row and draws nothing.
    struct Case {
        int level, peak;
        const char* drawn;
    } cases[] = {
        {5, 10, "gggggg....g......"}, {16, 16, "ggggggggggggggggr"}, {0, -1, "g................"},
        {3, 20, "gggg............."}, {-1, 2, "g................"},  {2, 16, "ggg.............r"},
    };
    for (const Case& c : cases) {
        // The left row is first drawn at level 4, which lights five segments, so that an ignored
        // level can be told from one drawn as zero.
        main->light = {};
        main->light.monitorNumberL = 4;
        main->light.monitorPeakL = 4;
        window->slotAudioMeterTimeOut();
        main->light.monitorNumberL = c.level;
        main->light.monitorPeakL = c.peak;
        main->light.monitorNumberR = c.level;
        main->light.monitorPeakR = c.peak;
        window->slotAudioMeterTimeOut();
        // A level outside 0 to 16 leaves the row as it was drawn before.
        const char* expected = c.level < 0 ? "ggggg............" : c.drawn;
        EXPECT_EQ(row(0), expected) << c.level << " " << c.peak;
        // The right row was not given the level 4 beforehand, so there is nothing to compare after
        // a level that is ignored.
        if (c.level >= 0) {
            EXPECT_EQ(row(1), c.drawn);
        }
    }
    // A known object changes the label; the unknown value 7 that follows has to leave the text as
    // it was.
    emit main->signalUpdateMainAudioMonitorObject(LAAudioDefine::MONITOR_PFL);
    EXPECT_EQ(window->monitorLabel()->text(), MainDef::PFL_TEXT);
    emit main->signalUpdateMainAudioMonitorObject(static_cast<LAAudioDefine::emMONITOR_OBJECT>(7));
    EXPECT_EQ(window->monitorLabel()->text(), MainDef::PFL_TEXT);
}

TEST_F(MainWindowTest, RecordingIndicatorBlinksAtTenMinutesOrLess) {
    QLabel* ind = window->recordingIndicator();
    // Little time left is no reason to blink while nothing is being recorded.
    emit main->signalRemainTime(5);
    EXPECT_FALSE(window->hasBlinkTimer()) << "not recording";
    emit main->signalStartRecording();
    EXPECT_EQ(ind->styleSheet(), MainDef::VOD_ON_IMAGE);
    // The limit is inclusive: 11 minutes does not blink and 10 does. Going back to 11, as when
    // space is freed, stops the blinking and leaves the indicator lit.
    struct Step {
        int minutes;
        bool blinking;
    } steps[] = {{11, false}, {10, true}, {3, true}, {11, false}};
    for (const Step& s : steps) {
        emit main->signalRemainTime(s.minutes);
        EXPECT_EQ(window->hasBlinkTimer(), s.blinking) << s.minutes;
        EXPECT_EQ(ind->styleSheet(), MainDef::VOD_ON_IMAGE) << s.minutes;
    }
    // The last step above stopped the timer, so this starts it afresh, with the image on.
    emit main->signalRemainTime(10);
    // The timer's slot is called directly to step the blinking without waiting: the first call
    // turns the image off and the second turns it on.
    window->slotRecordingRemainTimeOut();
    EXPECT_EQ(ind->styleSheet(), MainDef::VOD_OFF_IMAGE);
    window->slotRecordingRemainTimeOut();
    EXPECT_EQ(ind->styleSheet(), MainDef::VOD_ON_IMAGE);
    // The real timer toggles it once a second.
    ASSERT_TRUE(shelltest::waitFor([&] { return ind->styleSheet() == MainDef::VOD_OFF_IMAGE; }));
    // Stopping has to end the blinking as well as switch the image off, or a late timeout could
    // light it again.
    emit main->signalStopRecording(static_cast<RecordingDefine::emRecordingErrorCode>(0));
    EXPECT_FALSE(window->hasBlinkTimer());
    EXPECT_EQ(ind->styleSheet(), MainDef::VOD_OFF_IMAGE);
}

TEST_F(MainWindowTest, StreamingIndicatorsAndThroughputBar) {
    // The code carried by the signal decides, not the signal's name: the first value lights LIVE
    // and the second puts it out.
    emit main->signalTurnLiveOff(static_cast<LAStreamingDefine::emErrorList>(0x20000001));
    EXPECT_EQ(window->liveIndicator()->styleSheet(), MainDef::LIVE_ON_IMAGE);
    emit main->signalThroughput(90);
    EXPECT_EQ(window->throughput(), 90);
    emit main->signalTurnLiveOff(static_cast<LAStreamingDefine::emErrorList>(0x20000002));
    EXPECT_EQ(window->liveIndicator()->styleSheet(), MainDef::LIVE_OFF_IMAGE);
    // When LIVE goes out the throughput returns to -1, so that no old value stays on display.
    EXPECT_EQ(window->throughput(), -1);
    // For VOD the first value lights the indicator, the second leaves it lit, and 0x1 puts it out.
    emit main->signalTurnVODOff(static_cast<LAStreamingDefine::emErrorList>(0x20000003));
    EXPECT_EQ(window->vodIndicator()->styleSheet(), MainDef::VOD_ON_IMAGE);
    emit main->signalTurnVODOff(static_cast<LAStreamingDefine::emErrorList>(0x40002009));
    EXPECT_EQ(window->vodIndicator()->styleSheet(), MainDef::VOD_ON_IMAGE);
    emit main->signalTurnVODOff(static_cast<LAStreamingDefine::emErrorList>(0x1));
    EXPECT_EQ(window->vodIndicator()->styleSheet(), MainDef::VOD_OFF_IMAGE);

    struct Case {
        int throughput;
        int lit;
        QString colour;
    } cases[] = {{0, 0, {}},
                 {5, 0, {}},
                 {10, 1, MainDef::STREAM_R},
                 {40, 4, MainDef::STREAM_R},
                 {80, 8, MainDef::STREAM_Y},
                 {90, 9, MainDef::STREAM_G},
                 {130, 12, MainDef::STREAM_G}};
    // Each full ten lights one of the twelve cells, so 5 lights none, 40 lights four, and 130
    // would be thirteen but stops at twelve. All lit cells have the colour chosen by the value;
    // the others have the unlit one.
    for (const Case& c : cases) {
        const QStringList cells = MainWindow::throughputCells(c.throughput);
        ASSERT_EQ(cells.size(), 12);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(cells[i], i < c.lit ? c.colour : MainDef::STREAM_B) << c.throughput << " cell " << i;
    }
}

// Adds fan sensor files below the temporary system root and a way of letting seconds pass. Time
// moves only through ticks(), so ten minutes take no real time.
class FanTest : public MainWindowTest {
protected:
    // The fan sensors under the system root, where the box's platform provides them.
    void fans(const char* one, const char* two) {
        const auto dir = tempRoot.root() / "sys/class/hwmon/hwmon1/device";
        std::filesystem::create_directories(dir);
        // Both files are removed first, so passing null really means that the sensor is missing
        // and not that an older reading remains.
        std::filesystem::remove(dir / "fan1_input");
        std::filesystem::remove(dir / "fan2_input");
        if (one)
            testing_support::TempRootGuard::writeFile(dir / "fan1_input", one);
        if (two)
            testing_support::TempRootGuard::writeFile(dir / "fan2_input", two);
    }
    // The clock ticks once a second for the given seconds; the posts of message 169 meanwhile.
    int ticks(int seconds) {
        // Clearing here makes the result the number of warnings within this stretch only.
        center.posted.clear();
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the slot runs, so the window sees the new time at each tick.
            nowMs += 1000;
            window->slotSetTime();
        }
        return static_cast<int>(std::count(center.posted.begin(), center.posted.end(), 169));
    }
};

TEST_F(FanTest, ReadingsBelowOneHundredWarnAtOnceThenEveryTenMinutes) {
    // 100 is still good and 99 is not, and one bad fan is enough. Text that is not a number counts
    // as a failure, whereas missing files are only logged and give no warning.
    struct Case {
        const char* one;
        const char* two;
        bool failure;
    } cases[] = {{"100\n", "2500\n", false},
                 {"99\n", "2500\n", true},
                 {"2500\n", "0\n", true},
                 {"abc", "2500\n", true},
                 {nullptr, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.one ? c.one : "missing"));
        fans(c.one, c.two);
        // The sensor files are in place before the new window, and remaking it resets the fan
        // timers, so each case counts its minute from zero.
        remakeWindow();
        clearLog();
        // The first check comes a minute after the first tick.
        EXPECT_EQ(ticks(60), 0);
        // The first tick starts the minute, so the check falls on tick 61 and not on tick 60.
        EXPECT_EQ(ticks(1), c.failure ? 1 : 0);
        if (!c.one) {
            // One line for each of the two missing sensors, from the single check that has run so
            // far.
            EXPECT_EQ(logLinesWith(" error sysfs open failed"), 2);
            continue;
        }
        // No second warning within ten minutes; the reminder after.
        EXPECT_EQ(ticks(600), 0);
        // The reminder comes with a check after the ten minutes are over, not on their last
        // second, so the stretch is somewhat longer than a minute and has to hold exactly one.
        EXPECT_EQ(ticks(75), c.failure ? 1 : 0);
    }
}

TEST_F(FanTest, WithTheMarkerTheFirstWarningComesAfterTenMinutes) {
    fans("10\n", "10\n");
    // The marker is a file in the data folder, written before the window is made again.
    testing_support::TempRootGuard::writeFile(tempRoot.data() / "omitfan", "x");
    remakeWindow();
    // With the first check at tick 61, ten minutes later is tick 661. The first two stretches end
    // at 61 + 599 = 660 and must stay silent; the third has to hold the one warning.
    EXPECT_EQ(ticks(61), 0);
    EXPECT_EQ(ticks(599), 0);
    EXPECT_EQ(ticks(62), 1);
    EXPECT_GE(logLinesWith("Fan Msg after 10min"), 1);
}

TEST_F(FanTest, ABackEndFanErrorWarnsAtTheNextTick) {
    // The sensors read well throughout, so a warning here can only come from the signal.
    fans("2500\n", "2500\n");
    ticks(1);
    emit next->signalFanError();
    EXPECT_EQ(ticks(1), 1);
    // Long enough for the regular check to run as well; its good readings must not lead to a
    // second warning.
    EXPECT_EQ(ticks(70), 0);
}

TEST_F(MainWindowTest, KeyCommandsMapToKeys) {
    // The index is the command number. Commands start at 1, so the first element is only a filler,
    // and a number past the end maps to 0.
    const int expected[21] = {
        0,           Qt::Key_Tab,  Qt::Key_Space, Qt::Key_F1,     Qt::Key_F2,       Qt::Key_F3,  Qt::Key_F4,
        Qt::Key_F5,  Qt::Key_F6,   Qt::Key_F7,    Qt::Key_F8,     Qt::Key_F9,       Qt::Key_F10, Qt::Key_F11,
        Qt::Key_F12, Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F34, Qt::Key_F35};
    for (int c = 1; c <= 20; ++c)
        EXPECT_EQ(window->keyForCommand(c), expected[c]) << c;
    EXPECT_EQ(window->keyForCommand(21), 0);
    // 19 raises the dialog mask, 20 lowers it.
    KEYBOARD_TYPE k = SubCommonDefine::KEY_F34;
    emit main->signalSentQevent(k);
    EXPECT_TRUE(window->isDialogMaskShown());
    k = SubCommonDefine::KEY_F35;
    emit main->signalSentQevent(k);
    EXPECT_FALSE(window->isDialogMaskShown());
    // Without the scene and input pane no forwarded key takes.
    k = SubCommonDefine::KEY_SPACE;
    // In this fixture no panes are registered, so the space command must not turn into a take.
    emit main->signalSentQevent(k);
    EXPECT_EQ(count("next:tapTake"), 0);
}

TEST_F(MainWindowTest, TheSoftKeyboardOfTheSubPanelServesTheWindow) {
    // None built into the window above: no keyboard stub.
    EXPECT_EQ(VXInputContext::instance()->getKeyBoardController(), nullptr);
    Keyboard keyboard;
    factory->keyboard = &keyboard;
    // The window looks for interface 95 while it is being built, so the keyboard has to be in the
    // factory beforehand.
    remakeWindow();
    ASSERT_EQ(keyboard.callbacks.size(), 1u);
    // The cast gives the address of the callback part of the input context, which is what was
    // registered and can differ from the address of the whole object.
    EXPECT_EQ(keyboard.callbacks[0],
              static_cast<ISoftKeyBoardControllerCallBack*>(VXInputContext::instance()));
    EXPECT_EQ(VXInputContext::instance()->getKeyBoardController(), &keyboard);
    // The keyboard is a local object, so the window that uses it has to go before the test ends.
    window.reset();
    factory->keyboard = nullptr;
}

TEST_F(MainWindowTest, LanguageSwitchesTranslationFontAndIndicators) {
    // The installation's translations under the prefix the main controller reports.
    const std::filesystem::path folder = tempRoot.prefix() / "share/orvanta/translations/MainPanel";
    std::filesystem::create_directories(folder);
    // The compiled translations come from the build folder and are copied to where an installation
    // would hold them.
    for (const char* f : {"en.qm", "cn.qm"})
        std::filesystem::copy_file(std::filesystem::path(MAINPANEL_QM_DIR) / f, folder / f);
    // The prefix has to be set before the language signal, because the window builds the path of
    // its translations from it.
    main->prefix = QString::fromStdString(tempRoot.prefix().string());
    // With a recording running and LIVE off, the language change has to choose the translated
    // image for each state and not simply reset the indicators.
    emit main->signalStartRecording();
    emit main->signalsChangeSystemLanguage(SystemSetupDef::SYSTEM_CHINESE);
    EXPECT_EQ(window->cutButton()->text(), QStringLiteral("切换"));
    EXPECT_EQ(window->cutButton()->font().family(), QStringLiteral("DFHeiW5-A"));
    EXPECT_EQ(window->cutButton()->font().pixelSize(), 24);
    EXPECT_EQ(window->takeButton()->font().pixelSize(), 32);
    EXPECT_EQ(window->clockLabel()->font().pixelSize(), 28);
    EXPECT_EQ(window->recordingIndicator()->styleSheet(), MainDef::VOD_ON_IMAGE_C);
    EXPECT_EQ(window->liveIndicator()->styleSheet(), MainDef::LIVE_OFF_IMAGE_C);
    emit main->signalsChangeSystemLanguage(SystemSetupDef::SYSTEM_ENGLISH);
    EXPECT_EQ(window->cutButton()->text(), QStringLiteral("Cut"));
    EXPECT_EQ(window->cutButton()->font().family(), QStringLiteral("KDT"));
    EXPECT_EQ(window->recordingIndicator()->styleSheet(), MainDef::VOD_ON_IMAGE);
    // Another language keeps the fonts.
    emit main->signalsChangeSystemLanguage(static_cast<emSystemLanguageType>(5));
    // The language just sent has no font of its own, so the one from English stays in place.
    EXPECT_EQ(window->cutButton()->font().family(), QStringLiteral("KDT"));
}

TEST_F(MainWindowTest, TapOnTheStatusPanelsOpensTheirSubPanelPages) {
    QTest::mousePress(window->recordingPanel(), Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mousePress(window->streamingPanel(), Qt::LeftButton, {}, QPoint(50, 20));
    // The list shows both that each panel opens its own page and that a press alone is enough,
    // without a release.
    EXPECT_EQ(journal, (QStringList{"main:tapToShowRecording", "main:tapToShowStreaming"}));
    // Fetched once and kept, because both entries are looked for in the same batch.
    const QStringList ops = newOperations();
    EXPECT_TRUE(ops.contains(QStringLiteral("Recording|Tap Main Status Area")));
    EXPECT_TRUE(ops.contains(QStringLiteral("Streaming|Tap Main Status Area")));
}

// The announced power-off asks the operator (message 141); only Yes goes on to the power service.
TEST_F(MainWindowTest, APowerOffGoesOnOnlyWhenTheQuestionIsAnsweredYes) {
    // Both answers are played on the same window, No first, so a question left open by the first
    // round would show in the second.
    for (const auto& [close, expected] :
         {std::pair{MessageDefine::CLOSE_NO, 0}, std::pair{MessageDefine::CLOSE_YES, 1}}) {
        center.posted.clear();
        journal.clear();
        emit main->signalWillPowerOff();
        ASSERT_EQ(center.posted, std::vector<int>{141});
        // The answer is played by hand: the message controller's close signal is emitted with the
        // id of the question and the chosen button.
        MessageDefine::tagCloseParam param;
        param.messageID = 141;
        param.closeType = close;
        emit MainMessageController::getInstance()->signalCloseMessage(param);
        // WillPowerOff is counted in a journal cleared for this round, so No gives 0 and Yes gives
        // 1.
        EXPECT_EQ(count("main:WillPowerOff"), expected) << close;
        // The reply to another message after it reaches nothing.
        emit MainMessageController::getInstance()->signalCloseMessage(param);
        EXPECT_EQ(count("main:WillPowerOff"), expected) << close;
    }
}

// The sub panel's reboot question (message 116): Shutdown hands the restart back to the sub panel
// through the main controller, Cancel posts 117 and hands nothing.
TEST_F(MainWindowTest, TheRebootQuestionAnsweredShutdownAsksTheSubPanelToRestart) {
    // The last column is everything posted in the round. After Cancel the follow-up message 117
    // stands behind the question, and after Shutdown the question stands alone.
    const struct {
        MessageDefine::_emCloseType close;
        int restarts;
        std::vector<int> posted;
    } cases[] = {{MessageDefine::CLOSE_SHUTDOWN, 1, {116}}, {MessageDefine::CLOSE_CANCEL, 0, {116, 117}}};
    for (const auto& c : cases) {
        center.posted.clear();
        journal.clear();
        emit main->signalSendRebootDialogShow(true);
        ASSERT_EQ(center.posted, std::vector<int>{116});
        MessageDefine::tagCloseParam param;
        param.messageID = 116;
        param.closeType = c.close;
        // The reply has to carry the id of the open question, 116, for the window to act on it.
        emit MainMessageController::getInstance()->signalCloseMessage(param);
        EXPECT_EQ(count("main:SetTimeBeforeReboot"), c.restarts) << c.close;
        EXPECT_EQ(center.posted, c.posted) << c.close;
        // A second reply reaches nothing: the question was answered.
        emit MainMessageController::getInstance()->signalCloseMessage(param);
        EXPECT_EQ(count("main:SetTimeBeforeReboot"), c.restarts) << c.close;
    }
}

TEST_F(MainWindowTest, PowerOffClosesTheWindow) {
    // The signal has to go out exactly once, since the panes close on it as well.
    QSignalSpy closing(window.get(), SIGNAL(signalCloseEvent()));
    emit main->signalPowerOff();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closing.count(), 1);
    // The two log lines frame the closing, so one of each shows that it ran through to its end
    // once.
    EXPECT_EQ(logLinesWith(" Main close started."), 1);
    EXPECT_EQ(logLinesWith(" Main close finished."), 1);
}

// The panes come through the makers registered before the window is built.
class PanesTest : public MainWindowTest {
protected:
    // The makers have to be registered before the base set-up, as that is where the window is
    // built and asks for its panes. The window calls them again each time it is remade.
    void SetUp() override {
        MainPanelViews::setMaker(MainPanelViews::SceneInput,
                                 [this](QGLWidget*, QFont* font, QWidget* parent) {
                                     paneFont = font;
                                     // The assignment gives the pane back to the window and notes
                                     // it for the test in one step, so after a remake the member
                                     // points to the newest pane.
                                     return scenePane = new shelltest::FakeScenePane(parent, &journal);
                                 });
        MainPanelViews::setMaker(MainPanelViews::Option, [this](QGLWidget*, QFont*, QWidget* parent) {
            return optionPane = new shelltest::FakeOptionPane(parent, &journal);
        });
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        // The window goes first; the makers, which hold this fixture, are cleared after it and
        // also when the set-up was skipped.
        MainWindowTest::TearDown();
        MainPanelViews::clearMakers();
    }
    // The panes belong to the widget tree of the window. These pointers are valid only until that
    // window is destroyed.
    shelltest::FakeScenePane* scenePane = nullptr;
    shelltest::FakeOptionPane* optionPane = nullptr;
    QFont* paneFont = nullptr;
};

TEST_F(PanesTest, PanesSitAtTheirPlacesAndShow) {
    ASSERT_EQ(window->sceneInputPane(), scenePane);
    ASSERT_EQ(window->optionPane(), optionPane);
    // The size comes from the pane and the position from the window, so this checks both together:
    // 8 + 559 = 567 ends the scene pane before the centre column, which starts at 583.
    EXPECT_EQ(inWindow(scenePane), QRect(8, 3, 559, 1069));
    EXPECT_EQ(inWindow(optionPane), QRect(1353, 4, 559, 1068));
    EXPECT_TRUE(scenePane->isVisible());
    EXPECT_TRUE(optionPane->isVisible());
    EXPECT_NE(paneFont, nullptr);
    // Nothing of the centre column lies under the panes.
    for (QWidget* w :
         {static_cast<QWidget*>(window->takeButton()), static_cast<QWidget*>(window->cutButton()),
          window->meterFrame(), window->recordingPanel(), window->streamingPanel()}) {
        // An overlap would let a pane take touches meant for the controls.
        EXPECT_FALSE(inWindow(w).intersects(inWindow(scenePane))) << w->metaObject()->className();
        EXPECT_FALSE(inWindow(w).intersects(inWindow(optionPane))) << w->metaObject()->className();
    }
}

// The last check proves a connection by taking it down: disconnect() returns true only if the
// connection existed.
TEST_F(PanesTest, ViewManagersWentToThePanesWhenTheFormatCame) {
    VideoViewManager* m = window->videoViewManager();
    // The manager is made when the system format arrives, which makeWindow() has already announced
    // at this point.
    ASSERT_NE(m, nullptr);
    // Each pane gets its own face of the manager (another address under multiple inheritance).
    EXPECT_EQ(scenePane->sceneViews, static_cast<ISceneVideoViewManager*>(m));
    EXPECT_EQ(scenePane->inputViews, static_cast<IInputVideoViewManager*>(m));
    EXPECT_EQ(optionPane->optionViews, static_cast<IOptionVideoViewManager*>(m));
    EXPECT_EQ(optionPane->inputViews, static_cast<IInputVideoViewManager*>(m));
    EXPECT_EQ(optionPane->auxViews, static_cast<IAUXVideoViewManager*>(m));
    EXPECT_EQ(optionPane->titleViews, static_cast<ITitleVideoViewManager*>(m));
    // A switch of option list begins a new view set at the manager.
    EXPECT_TRUE(QObject::disconnect(optionPane, SIGNAL(signalSwitchToTitleViewBegin()), m,
                                    SLOT(slotOnSwitchToTitleViewBegin())));
}

TEST_F(PanesTest, ControllersAreHandedOverAsTheyBecomeReady) {
    // The addresses of nine local integers serve as nine distinct controllers. They are passed on
    // and printed but never followed, so no real controllers are needed.
    int tokens[9] = {};
    main->scene = reinterpret_cast<ISceneController*>(&tokens[0]);
    main->input = reinterpret_cast<IUIInputController*>(&tokens[1]);
    main->option = reinterpret_cast<IOptionController*>(&tokens[2]);
    main->aux = reinterpret_cast<IAuxController*>(&tokens[3]);
    main->effect = reinterpret_cast<IEffectController*>(&tokens[4]);
    main->logo = reinterpret_cast<ILogoController*>(&tokens[5]);
    main->title = reinterpret_cast<ITitleController*>(&tokens[6]);
    main->trans = reinterpret_cast<ITransController*>(&tokens[7]);
    main->camera = reinterpret_cast<IMainCameraController*>(&tokens[8]);
    using P = shelltest::FakeScenePane;
    // Each row names a ready signal as a member pointer and the single entry it should cause, with
    // the address of its own token in it. A controller handed to the wrong setter would show in
    // either part.
    struct Case {
        const char* what;
        void (IMainController::*signal)();
        QString expected;
    };
    const Case cases[] = {
        {"scene", &IMainController::signalsInitializeSceneCtrl, "setSceneController " + P::tag(&tokens[0])},
        {"input", &IMainController::signalsInitializeInputCtrl, "setInputController " + P::tag(&tokens[1])},
        {"option", &IMainController::signalsInitializeOptionCtrl,
         "setOptionController " + P::tag(&tokens[2])},
        {"aux", &IMainController::signalsInitializeAuxCtrl, "setAuxController " + P::tag(&tokens[3])},
        {"effect", &IMainController::signalsInitializeEffectCtrl,
         "setEffectController " + P::tag(&tokens[4])},
        {"logo", &IMainController::signalsInitializeLogoCtrl, "setLogoController " + P::tag(&tokens[5])},
        {"title", &IMainController::signalsInitializeTitleCtrl, "setTitleController " + P::tag(&tokens[6])},
        {"trans", &IMainController::signalsInitializeTransCtrl, "setTransController " + P::tag(&tokens[7])},
        {"camera", &IMainController::signalsInitializeCameraCtrl,
         "setCameraController " + P::tag(&tokens[8])},
    };
    for (const Case& k : cases) {
        journal.clear();
        // Emits whichever signal the row names. The journal then has to hold one entry only, so a
        // signal must not hand over any other controller along with its own.
        emit(main.get()->*k.signal)();
        EXPECT_EQ(journal, QStringList{k.expected}) << k.what;
    }
}

TEST_F(PanesTest, RelaysBetweenThePanesAndTheWindow) {
    // Closing passes from the window to the scene pane, signal to signal.
    QSignalSpy closed(scenePane, SIGNAL(signalCloseEvent()));
    emit window->signalCloseEvent();
    EXPECT_EQ(closed.count(), 1);

    // An effect status chosen in the option pane reaches the scene pane with its number; the
    // signal that follows goes the other way and carries none.
    emit optionPane->signalChangeEffectStatus(5);
    EXPECT_TRUE(journal.contains("slotEffectStatus 5"));
    emit scenePane->signalChangeEffectStatus();
    EXPECT_TRUE(journal.contains("slotChangeEffectStatusFromInput"));
    // The next controller's option update reaches the option pane through the window.
    QSignalSpy selectScene(optionPane, SIGNAL(signalSelectScene()));
    // This path has two stages: the next controller's signal reaches the window, and the window
    // makes the option pane emit its own.
    emit next->signalsSendOptionUpdate();
    EXPECT_EQ(selectScene.count(), 1);
    QSignalSpy auxLock(optionPane, SIGNAL(signalAuxLock(bool)));
    emit main->signalAuxLock(true);
    ASSERT_EQ(auxLock.count(), 1);
    EXPECT_TRUE(auxLock[0][0].toBool());
    // The input list's choice reaches the option pane's camera row.
    emit scenePane->signalCameraIDChanged(1003, true);
    EXPECT_TRUE(journal.contains("slotSelectInputItemChanged 1003 1"));
}

// Keys of an external keyboard, by the pane that takes them, each logged as tapped.
TEST_F(PanesTest, KeysReachThePanes) {
    struct Case {
        int key;
        QString call;
        QString logged;
    };
    // F1 to F7 pass their number less one to the scene pane, and F9 to F12 do the same to the
    // option pane, so F9 gives 8. F8 is the exception and opens the option list.
    const Case cases[] = {
        {Qt::Key_Tab, "TabInputORScene", "Tap Tab key"},
        {Qt::Key_Home, "ChangePage 2", "Tap Home key"},
        {Qt::Key_End, "ChangePage 3", "Tap End key"},
        {Qt::Key_PageUp, "ChangePage 0", "Tap PageUp key"},
        {Qt::Key_PageDown, "ChangePage 1", "Tap PageDown key"},
        {Qt::Key_F1, "FnInputORScene 0", "Tap F1 key"},
        {Qt::Key_F7, "FnInputORScene 6", "Tap F7 key"},
        {Qt::Key_F8, "showOptionList", "Tap F8 key"},
        {Qt::Key_F9, "OnOROff 8", "Tap F9 key"},
        {Qt::Key_F10, "OnOROff 9", "Tap F10 key"},
        {Qt::Key_F11, "OnOROff 10", "Tap F11 key"},
        {Qt::Key_F12, "OnOROff 11", "Tap F12 key"},
    };
    for (const Case& c : cases) {
        journal.clear();
        // Takes away what was logged earlier, so the check below sees only the entry of this key.
        newOperations();
        // Only a release is sent, as the window acts when the key comes up and not when it goes
        // down.
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &release);
        EXPECT_EQ(journal, QStringList{c.call}) << c.logged.toStdString();
        EXPECT_TRUE(newOperations().contains("Ext Keyboard|" + c.logged)) << c.logged.toStdString();
    }
    // The same key forwarded by the sub panel as its command (F9 is 11).
    journal.clear();
    KEYBOARD_TYPE k = static_cast<KEYBOARD_TYPE>(11);
    emit main->signalSentQevent(k);
    // The forwarded command ends in the same pane call as the key itself, so both ways share one
    // path after the command has been turned into a key.
    EXPECT_EQ(journal, QStringList{"OnOROff 8"});
}

// A take or a cut, by the button or by the hardware button, recolours the input list's tally rows once
// the next controller has it.
TEST_F(PanesTest, ATakeOrACutRecoloursTheTallyRows) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QString call;
    };
    // The actions reach the window through the fixture, so they always act on the current one,
    // although it is replaced after each case.
    const Case cases[] = {
        {"TAKE", [this] { clickTake(); }, "next:tapTake"},
        {"hardware TAKE", [this] { emit main->signalHardwareTake(); }, "next:tapTake"},
        {"CUT", [this] { QTest::mouseClick(window->cutButton(), Qt::LeftButton, {}, QPoint(20, 20)); },
         "next:tapCut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        c.act();
        const int call = journal.indexOf(c.call);
        ASSERT_GE(call, 0) << journal.join(", ").toStdString();
        EXPECT_EQ(journal.count("updateGUITally"), 1) << journal.join(", ").toStdString();
        // The colours have to be read after the next controller has switched; an update before
        // that would paint the old state.
        EXPECT_GT(journal.indexOf("updateGUITally"), call);
        // The take just made leaves its mask up, which would block the next case.
        remakeWindow();
    }
}

// Before a hardware take (taken or not) and before the power-off question, every panel, this one too,
// is asked to close its open list.
TEST_F(MainWindowTest, HardwareTakeAndPowerOffCloseTheListsOfEveryPanel) {
    // The fake peer collects the receivers it is asked to restore, as plain numbers, so the tests
    // can compare whole lists.
    shelltest::FakeLockController peer;
    APPEventFilter::configure(QStringLiteral("MainPanelEventFilter"), &peer);
    emit main->signalHardwareTake();
    EXPECT_EQ(count("next:tapTake"), 1);
    EXPECT_EQ(peer.receivers, std::vector<int>{4});
    // With the take mask up the hardware take is refused, yet the request to close the lists still
    // goes out: the count stays at 1 while a second 4 arrives.
    window->updateTakeWidgetState(true);
    emit main->signalHardwareTake();
    EXPECT_EQ(count("next:tapTake"), 1);
    EXPECT_EQ(peer.receivers, (std::vector<int>{4, 4}));
    window->updateTakeWidgetState(false);
    peer.receivers.clear();
    center.posted.clear();
    emit main->signalWillPowerOff();
    // The power-off question is posted as well as the request, so both have to be seen after the
    // one signal.
    EXPECT_EQ(peer.receivers, std::vector<int>{4});
    EXPECT_EQ(center.posted, std::vector<int>{141});
    // A hidden window asks nothing at a power-off.
    window->hide();
    peer.receivers.clear();
    emit main->signalWillPowerOff();
    EXPECT_TRUE(peer.receivers.empty());
    // The peer is a local object, so the filter has to let go of it before the test ends.
    APPEventFilter::configure(QString(), nullptr);
}

// Another panel handing the touch back makes the window release its pop-ups and locks as a touch does.
TEST_F(MainWindowTest, TheFocusComesBackWhenAnotherPanelAsks) {
    // Counts presses arriving at the window. It returns false so that each event goes on to the
    // window as usual.
    struct Presses : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress)
                ++count;
            return false;
        }
        int count = 0;
    } presses;
    shelltest::FakeLockController lock;
    APPEventFilter::configure(QStringLiteral("MainPanelEventFilter"), &lock);
    // The window is made after the peer has been set, so that it starts with this peer in place.
    remakeWindow();
    window->installEventFilter(&presses);
    emit lock.signalRestoreFocus();
    // The request has to reach the window as one press, so that it goes through the same handling
    // as a touch.
    EXPECT_EQ(presses.count, 1);
    // The filter is local to the test and must be removed before it is destroyed.
    window->removeEventFilter(&presses);
    APPEventFilter::configure(QString(), nullptr);
}

// The camera controller over NEXT comes back as the back-end's status kept it: asked for, it opens as
// soon as the sub panel shows its camera page; not asked for, it stays closed until a touch opens it.
TEST_F(MainWindowTest, TheCameraControllerOverNextComesBackAsTheStatusKeptIt) {
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept shown" : "kept hidden");
        remakeWindow();
        // The view belongs to the window just made, so the spy has to be created anew in each
        // round.
        QSignalSpy tab(window->nextView(), SIGNAL(signalCamTabStateByUser(bool)));
        // The flag has to be set before the update signal, which is when the window asks for it.
        main->cameraSettingShown = kept;
        emit main->signalsUpdateNextCamera();
        // The page has to be shown and reported as visible before a kept overlay may open; the
        // flag alone opens nothing.
        emit main->signalSendShowCameraTab(true);
        emit main->signalCamWidgetShowStatus(true);
        EXPECT_EQ(window->nextView()->overlayShown(), kept);
        // Opening is reported once, with true. When it was kept hidden no signal at all may go
        // out, since it would look like an action of the user.
        ASSERT_EQ(tab.count(), kept ? 1 : 0);
        if (kept) {
            EXPECT_TRUE(tab.first().at(0).toBool());
        }
    }
}

// A pane's pop-up menu opened near the window's lower edge stays inside the window, though the screen
// reaches below it.
TEST_F(MainWindowTest, PopUpMenusStayInsideTheWindow) {
    // The test needs a screen taller than the window; otherwise the limit of the screen would keep
    // the menu inside and prove nothing.
    ASSERT_GT(window->screen()->geometry().height(), window->height());
    QFont font(QStringLiteral("DejaVu Sans"));
    VXMenu menu(nullptr, &font);
    for (const char* text : {"Rename", "Copy", "Delete all"})
        menu.addAction(QString::fromLatin1(text));
    // Only 20 pixels above the lower edge of the 1080 high window, too little for three entries,
    // so the menu has to move up.
    const QPoint at = window->mapToGlobal(QPoint(1000, 1060));
    menu.setShowPosition(at);
    menu.popup(at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(window->frameGeometry().contains(menu.geometry())) << menu.geometry().y() << "+"
                                                                    << menu.height();
    menu.close();
}

// A message box's mask is asked of the titler and the sub panel too, on and off, each time the message
// controller asks for it.
TEST_F(MainWindowTest, TheMessageMaskCoversTheOtherPanelsToo) {
    // Switching off twice gives two entries: the request is passed on each time, even when nothing
    // changes.
    window->slotShowDialog(true);
    window->slotShowDialog(false);
    window->slotShowDialog(false);
    EXPECT_EQ(main->messageMasks, (std::vector<bool>{true, false, false}));
}

// The end of a switch of the left pane's list changes nothing at the manager: an update of the input
// list begun meanwhile keeps the manager feeding the input views.
TEST_F(PanesTest, TheEndOfAListSwitchLeavesTheViewSetAsItIs) {
    VideoViewManager* m = window->videoViewManager();
    ASSERT_NE(m, nullptr);
    struct Step {
        const char* signal;
        int inputMode;
    };
    // Each row names a signal and the input mode that must hold afterwards; the modes follow from
    // one another. Beginning a switch to the scene list gives 2 and an input update that starts
    // gives 1. The end of the switch must then leave 1 alone, and the last row shows the same for
    // the other direction with 2.
    const Step steps[] = {
        {SIGNAL(signalSwitchToSceneViewBegin()), 2},
        {SIGNAL(signalOnInputViewUpdateBegin()), 1},
        {SIGNAL(signalSwitchToSceneViewEnd()), 1},
        {SIGNAL(signalSwitchToInputViewBegin()), 1},
        {SIGNAL(signalOnSceneViewUpdateEnd()), 2},
        {SIGNAL(signalSwitchToInputViewEnd()), 2},
    };
    for (const Step& step : steps) {
        // The SIGNAL macro puts one marker character in front of the signature. Skipping that and
        // cutting off the two brackets leaves the bare name that invokeMethod() expects.
        const QByteArray name = QByteArray(step.signal + 1).chopped(2);
        // A direct call runs the connected slots before it returns, so the mode can be read on the
        // next line.
        QMetaObject::invokeMethod(scenePane, name.constData(), Qt::DirectConnection);
        EXPECT_EQ(m->inputMode(), step.inputMode) << name.constData();
    }
}

// While a take, a mask or a message is on, neither pane takes a touch; each turns back on once.
TEST_F(PanesTest, TakeMasksAndMessagesLockBothPanes) {
    // The order is part of the expectation: the scene pane is told first and then the option pane.
    const QStringList on{"scene disableOperation 1", "option disableOperation 1"};
    const QStringList off{"scene disableOperation 0", "option disableOperation 0"};
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList expected;
    };
    // The steps run on one window and build on each other. The second "take on" expects nothing,
    // because a lock already in place is not sent again for the take.
    const Step steps[] = {
        {"take on", [&] { window->updateTakeWidgetState(true); }, on},
        {"take on again", [&] { window->updateTakeWidgetState(true); }, {}},
        {"take off", [&] { window->updateTakeWidgetState(false); }, off},
        {"dialog on",
         [&] {
             QEvent e(QEvent::Type(1150));
             QCoreApplication::sendEvent(window.get(), &e);
         },
         on},
        {"dialog off",
         [&] {
             QEvent e(QEvent::Type(1151));
             QCoreApplication::sendEvent(window.get(), &e);
         },
         off},
    };
    for (const Step& s : steps) {
        journal.clear();
        s.act();
        // Raising a mask also writes other entries, such as showMaskDialog, so only the locking
        // calls are picked out.
        QStringList locks;
        for (const QString& l : journal)
            if (l.contains("disableOperation"))
                locks << l;
        EXPECT_EQ(locks, s.expected) << s.what;
    }
    // A message over a running take: the panes stay locked after the message until the take ends; a
    // message alone locks and unlocks them.
    window->updateTakeWidgetState(true);
    journal.clear();
    window->slotShowDialog(true);
    // The message sends the lock again although the take already holds it.
    EXPECT_EQ(journal, on);
    journal.clear();
    window->slotShowDialog(false);
    // The end of the message must unlock nothing, as the take is still running; the unlocking
    // comes with the end of the take.
    EXPECT_EQ(journal, QStringList{});
    window->updateTakeWidgetState(false);
    EXPECT_EQ(journal, off);
    journal.clear();
    window->slotShowDialog(true);
    window->slotShowDialog(false);
    EXPECT_EQ(journal, on + off);
}

TEST_F(PanesTest, LanguageAndClockChangesReachBothPanes) {
    emit main->signalsChangeSystemLanguage(SystemSetupDef::SYSTEM_ENGLISH);
    // Each pane gets both calls once: one to retranslate its texts and one for the font.
    for (const char* e : {"scene changeSystemLanguage", "scene changeInputLanguageFont",
                          "option changeSystemLanguage", "option changeInputLanguageFont"})
        EXPECT_EQ(journal.count(e), 1) << e;
    journal.clear();
    emit main->signalsSystemTimeChanged();
    EXPECT_EQ(journal, (QStringList{"scene resetTimer", "option changeSystemTime"}));
}

TEST_F(PanesTest, GuiTallyGoesToTheInputListOncePerChange) {
    // The second row repeats the value already set and expects no call, so the window has to
    // remember the last state.
    const std::pair<bool, QStringList> steps[] = {
        {true, {"setGUITallyEnable 1", "updateGUITally"}},
        {true, {}},
        {false, {"setGUITallyEnable 0", "updateGUITally"}},
    };
    for (const auto& [on, expected] : steps) {
        journal.clear();
        emit main->signalGUITallyEnable(on);
        EXPECT_EQ(journal, expected) << on;
    }
}

// A renderer that notes the format codes it was started in (on the binding's start thread).
struct CountingTextures : mpvideo_testing::FixedTextures {
    // Runs on another thread than the test, so the list is guarded. The codes are only noted and
    // the base class is not called.
    void init(uint32_t code) override {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
    }
    // Returns a copy made under the lock, so the test can compare it while the renderer goes on.
    std::vector<uint32_t> started() {
        std::lock_guard<std::mutex> lock(mutex);
        return codes;
    }
    std::mutex mutex;
    std::vector<uint32_t> codes;
};

// The panel keeps the format the back-end reported last; on its next start the renderer starts in it
// while the window is built (its set-up then overlaps the build and the wait for the back-end), the
// back-end's same
// format keeps that renderer, another one restarts it. A kept file that is damaged, or no file at all,
// starts nothing before the back-end has spoken, and holds nothing.
TEST_F(MainWindowTest, TheLastSystemFormatStartsTheRendererBeforeTheBackEndSpeaks) {
    using SystemSetupDef::SYSTEM_FORMAT_50;
    using SystemSetupDef::SYSTEM_FORMAT_60;
    // The renderer's code is 2 for the 60 format and 3 for the 50 one. The lists hold all starts
    // so far: {3} after the report means that the early renderer was kept, and {3, 2} that it was
    // restarted in the reported format.
    struct Case {
        const char* kept; // null: no file
        emSystemFormat reported;
        std::vector<uint32_t> whileBuilt, afterReport;
        const char* keptAfter;
    } const cases[] = {
        {nullptr, SYSTEM_FORMAT_60, {}, {2}, "SYSTEM_FORMAT_60\n"},
        {"SYSTEM_FORMAT_60\n", SYSTEM_FORMAT_60, {2}, {2}, "SYSTEM_FORMAT_60\n"},
        {"SYSTEM_FORMAT_50\n", SYSTEM_FORMAT_50, {3}, {3}, "SYSTEM_FORMAT_50\n"},
        {"SYSTEM_FORMAT_50\n", SYSTEM_FORMAT_60, {3}, {3, 2}, "SYSTEM_FORMAT_60\n"},
        {"SYSTEM_FORMAT_60\n", SYSTEM_FORMAT_50, {2}, {2, 3}, "SYSTEM_FORMAT_50\n"},
        {"SYSTEM_FORMAT_6", SYSTEM_FORMAT_60, {}, {2}, "SYSTEM_FORMAT_60\n"},
        {"1\n", SYSTEM_FORMAT_50, {}, {3}, "SYSTEM_FORMAT_50\n"},
        {"", SYSTEM_FORMAT_60, {}, {2}, "SYSTEM_FORMAT_60\n"},
        {"SYSTEM_FORMAT_50\nSYSTEM_FORMAT_50\nSYSTEM_FORMAT_50\n",
         SYSTEM_FORMAT_50,
         {},
         {3},
         "SYSTEM_FORMAT_50\n"},
        // No file at the kept name: a pipe no one writes (its open held the window's build for ever), a
        // link to /dev/zero, a folder (which the kept format cannot replace).
        {"<pipe>", SYSTEM_FORMAT_60, {}, {2}, "SYSTEM_FORMAT_60\n"},
        {"<zero>", SYSTEM_FORMAT_50, {}, {3}, "SYSTEM_FORMAT_50\n"},
        {"<folder>", SYSTEM_FORMAT_60, {}, {2}, nullptr},
    };
    const std::filesystem::path kept = tempRoot.data() / "mainpanel" / "LastSystemFormat";
    GPUVideoUIController* binding = GPUVideoUIController::getGPUVideoUIControllerInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "(no file)");
        // The old window goes before the kept file is changed, so that it cannot write there once
        // the case has been arranged.
        windowStartsOver(binding);
        // Handles whatever the case before left at this name: a file, a pipe, a folder, or a link,
        // of which only the link itself is removed.
        std::filesystem::remove_all(kept);
        if (c.kept && std::string(c.kept) == "<pipe>") {
            std::filesystem::create_directories(kept.parent_path());
            ASSERT_EQ(0, mkfifo(kept.c_str(), 0644));
        } else if (c.kept && std::string(c.kept) == "<zero>") {
            std::filesystem::create_directories(kept.parent_path());
            std::filesystem::create_symlink("/dev/zero", kept);
        } else if (c.kept && std::string(c.kept) == "<folder>") {
            std::filesystem::create_directories(kept);
        } else if (c.kept) {
            tempRoot.writeFile(kept, c.kept);
        }
        auto counting = std::make_shared<CountingTextures>();
        // Has to be in place before the window is made, as the makers hand out whatever this
        // member holds at that time.
        textures = counting;
        textures->monitors = {1, 2};
        textures->thumbnails.assign(10, 3);

        window = std::make_unique<MainWindow>();
        // The renderer starts on a thread of its own; without the wait the list could still be
        // empty.
        binding->waitForStart();
        EXPECT_EQ(counting->started(), c.whileBuilt);
        // An early renderer alone does not make the view manager; that needs the format from the
        // back-end.
        EXPECT_EQ(window->videoViewManager(), nullptr);

        emit main->signalsInitializeNextCtrl();
        emit main->signalSystemFormatFinish(c.reported);
        binding->waitForStart();
        EXPECT_EQ(counting->started(), c.afterReport);
        ASSERT_NE(window->videoViewManager(), nullptr);
        // This keeps the format of the early start even when the report differs: 50 kept and 60
        // reported still gives 50 here. Without an early start it is unknown.
        EXPECT_EQ(window->earlyRendererFormat(),
                  c.whileBuilt.empty() ? SystemSetupDef::SYSTEM_FORMAT_UNKNOWN
                                       : (c.whileBuilt[0] == 3 ? SYSTEM_FORMAT_50 : SYSTEM_FORMAT_60));
        // Null for the folder case, where there is no file to read back.
        if (c.keptAfter) {
            EXPECT_EQ(tempRoot.readFile(kept), c.keptAfter);
        }
        // The renderer that runs hands its frames to the views.
        EXPECT_NE(counting->done, nullptr);
    }
}

// A renderer started in the kept format has frames before the back-end speaks: NEXT takes the last
// frame's texture as the format comes, not after the events queued before the next frame's notice
// (they held NEXT's first picture back some 0.1 s after the window's first frame); before any frame
// it has none to take.
TEST_F(MainWindowTest, NextTakesTheEarlyRenderersTextureAsTheFormatComes) {
    const std::filesystem::path kept = tempRoot.data() / "mainpanel" / "LastSystemFormat";
    GPUVideoUIController* binding = GPUVideoUIController::getGPUVideoUIControllerInstance();
    // The second round is the counter-check: without a frame there must be no texture, so the
    // first round cannot pass through some default value.
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "a frame before the format" : "no frame yet");
        windowStartsOver(binding);
        std::filesystem::remove_all(kept);
        tempRoot.writeFile(kept, "SYSTEM_FORMAT_60\n");
        auto counting = std::make_shared<CountingTextures>();
        textures = counting;
        textures->monitors = {1, 2};
        textures->thumbnails.assign(10, 3);

        window = std::make_unique<MainWindow>();
        binding->waitForStart();
        // Makes sure the renderer really started from the kept format, before the back-end signal
        // below.
        ASSERT_EQ(counting->started(), std::vector<uint32_t>{2});
        ASSERT_NE(counting->done, nullptr);
        // Plays the end of a frame by calling the callback the renderer was given, with the data
        // registered for it.
        if (framed)
            counting->done(counting->doneData);
        emit main->signalsInitializeNextCtrl();
        emit main->signalSystemFormatFinish(SystemSetupDef::SYSTEM_FORMAT_60);
        ASSERT_NE(window->videoViewManager(), nullptr);
        // No events are processed after the format signal, so the texture must already be there
        // when the signal returns. The value 2 is the second monitor texture set above.
        EXPECT_EQ(window->nextView()->textureId(), framed ? 2u : GLVideoView::kNoTexture);
    }
}

TEST_F(MainWindowTest, WithoutMakersThereAreNoPanes) {
    EXPECT_EQ(window->sceneInputPane(), nullptr);
    EXPECT_EQ(window->optionPane(), nullptr);
    // Both signals would normally end in calls to the panes. With none there they must pass
    // without effect, so reaching the end of the test is the check.
    emit main->signalGUITallyEnable(true);
    emit main->signalsInitializeSceneCtrl();
}

} // namespace
