// The sub panel window in one process on the private X server: the tab table driven through the sub
// panel controller as the main panel drives it, the camera bookkeeping read at a recording notify target,
// the take mask, the HDCP refusal, the start splash's steps, the effect badge and the soft keyboard
// service reaching the stand-in window in call order.
#include <subpanelwindow/SubMainWindow.h>
#include <subpanelwindow/SubPanelViews.h>

#include <subpanelaudio/AudioAccessMain.h>
#include <subpanelaudio/AudioInputListMain.h>
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelcamera/SubCamera.h>
#include <subpanelcamera/SubCameraSetup.h>
#include <subpanelcamera/SubTrackSetup.h>
#include <subpanelfx/SubEffectMain.h>
#include <subpanelfx/SubLogoMain.h>
#include <subpanelfx/TitleUI.h>
#include <subpanelwidgets/PButtons.h>

#include <subpanelcamera/SubCameraController.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysServiceView.h>
#include <subpanelsetup/SysSetupMainPanel.h>
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/SoftKeyBoardController.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelshell/SubPanelController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/Clock.h>
#include <ptc/ModuleId.h>
#include <vxtoolkit/VXButtons.h>

#include <subpanelshell/SubUIAudioMixerController.h>

#include <j4sys.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {
// Registered while the program's globals are initialised, so it is in place before the tests run.
// GoogleTest takes ownership of the environment object.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// The main panel's notify receiver: every notify in order, as "name args".
class RecordingNotify : public ISubPanelControllerNotify {
public:
    // Only the pointer is kept, so the vector must live as long as notifies can arrive.
    explicit RecordingNotify(std::vector<std::string>* calls) : mCalls(calls) {}
    void sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE k) override { add("key", k); }
    void sendCameraTabShowNotify(bool on) override { add("cameraTab", on); }
    void sendSoftKeyBoardNotify(bool on) override { add("keyboard", on); }
    void sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus s) override { add("camInit", s.camID); }
    void sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus s) override {
        // Packs camera and state into one number: camera 2 disconnected gives 21, camera 3
        // connected gives 30. It reads unambiguously while the state is 0 or 1.
        add("camConnection", s.camID * 10 + s.isDisconnected);
    }
    // Notifies with an empty body leave no entry, so the expected lists in the tests need not
    // account for them.
    void sendModeDialogShowNotify(bool) override {}
    void sendRebootDialogShowNotify(bool) override {}
    void sendCamWidgetShowStatus(bool) override {}
    void sendInputTabShowNotify(bool) override {}
    void sendMediaPlayerTabShowNotify(bool) override {}
    void MediaPlayerOpenNotify(bool) override {}
    void sendEmbeddedAudioStatus(bool) override {}
    void sendEmbeddedAudioStatusForInitial(bool) override {}
    void enterRecordingPanel() override { add("enterRecording", 1); }

private:
    // A bool arrives here as 0 or 1, which is why the expected lines read "cameraTab 1" or
    // "keyboard 0".
    void add(const char* name, int value) {
        mCalls->push_back(std::string(name) + " " + std::to_string(value));
    }
    std::vector<std::string>* mCalls;
};

// A keyboard client: every callback in order.
class RecordingClient : public ISoftKeyBoardControllerCallBack {
public:
    explicit RecordingClient(std::vector<std::string>* calls) : mCalls(calls) {}
    // Only the arrival is recorded, not the text.
    void sendInputString(std::wstring) override { mCalls->push_back("inputString"); }
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData k) override {
        // Only the type is recorded; the key that ends a client's use shows up as "key 1100".
        mCalls->push_back("key " + std::to_string(k.iType));
    }
    void sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos) override {}
    void sendInputStringOnEnterPressing(std::wstring) override {}
    void sendSoftKeyboardState(bool closed) override { mCalls->push_back("state " + std::to_string(closed)); }
    void sendInputStringOnTextChanged(std::wstring) override {}

private:
    std::vector<std::string>* mCalls;
};

// The parameter names differ from the fields they fill: kind4 goes to iConnector, kind5 to
// iVideoFormat and audio to iInputType. The camera argument becomes iPortNum, where the tests pass
// -1 for an input without a camera, and id becomes iInputID.
SubCommonDefine::_tagInputData input(int index, int camera, int kind4, int kind5, int audio, int id) {
    SubCommonDefine::_tagInputData r;
    r.iClientID = 2;
    r.iInputNo = index;
    r.iPortNum = camera;
    r.iConnector = kind4;
    r.iVideoFormat = kind5;
    r.iInputType = audio;
    r.wstrInputName = L"Cam";
    r.iInputID = id;
    return r;
}

// Status 0 means connected and 1 disconnected, following the field it is stored in.
CameraCtrl::tagCamConnectionStatus report(int camera, int status) {
    CameraCtrl::tagCamConnectionStatus s;
    s.clientID = 0;
    s.camID = camera;
    s.isDisconnected = status;
    return s;
}

// Gives each test a fresh window under its own root, identity base and hand-driven clock. Tests
// act through the sub panel controller or the tab buttons and read the result from the window and
// from mNotifies.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        XVFB_REQUIRE_DISPLAY();
        // The library's roots are this test's.
        j4sys_exit();
        // mRoot was constructed with the fixture, before SetUp, so closing and opening the library
        // here makes it start under this test's root.
        j4sys_init();
        mBase = fixtures::freeIdentityBase();
        // A failed assertion leaves SetUp at once, with mWindow still null and the clock not yet
        // installed.
        ASSERT_GT(mBase, 0);
        PTC::setIdentityBase(mBase);
        // Installed before the window is built, so that whatever the constructor starts already
        // runs on the manual clock.
        Clock::install(&mClock);
        mWindow = new SubMainWindow();
        mWindow->move(320, 1080);
        mWindow->show();
        mPanel = SubPanelController::getInstance();
    }
    void TearDown() override {
        // SetUp ended early, so there is neither a window to delete nor a clock to take out.
        if (!mWindow)
            return;
        // The power controller's release waits its seconds on the clock: moved along meanwhile.
        std::atomic<bool> done{false};
        // The delete below blocks this thread, so another one has to move the clock. Each step
        // adds one second per 2 ms of real time, so a wait of 5 seconds takes about 10 ms.
        std::thread mover([&] {
            while (!done) {
                mClock.advance(std::chrono::seconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        delete mWindow;
        // Set only after the delete has returned, as stopping earlier could leave the destructor
        // waiting on a clock that stands still. The join then makes sure that nobody touches
        // mClock when the fixture goes away.
        done = true;
        mover.join();
        Clock::install(nullptr);
    }
    // Not part of SetUp, because some tests need the time before the main panel has registered.
    void registerTarget() {
        mPanel->registerNotify(_tagISubPanelControllerNotify{new RecordingNotify(&mNotifies), 1});
    }
    VXPushbutton* button(int index) const { return mWindow->tabRecord(index).button; }
    // A release of the tab button, inside or outside it, as the touch base reports it.
    void release(int index, bool outside) {
        // Emits the button's signal directly, without a pointer event, so it also works for a tab
        // that is hidden or covered.
        emit static_cast<VidodEventButton*>(button(index))->signalReleased(outside);
    }
    QRect place(int index) const { return button(index)->geometry(); }
    // Reads the button's own hide flag, not whether it can be seen, so a hidden parent does not
    // change the answer.
    bool shown(int index) const { return !button(index)->isHidden(); }
    // Swapping empties the log, so each call returns just what arrived since the previous one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(mNotifies);
        return out;
    }

    // Declared first and therefore destroyed last, after the clock and the other members.
    testing_support::TempRootGuard mRoot;
    ManualClock mClock;
    long mBase = -1;
    SubMainWindow* mWindow = nullptr;
    SubPanelController* mPanel = nullptr;
    std::vector<std::string> mNotifies;
};

// Indexes into the window's tab records. Indexes 4 and 5 are plain numbers in the first test and
// get names further down, before the setup tests.
enum {
    kMixer = 0,
    kMediaPlayer = 1,
    kRecording = 2,
    kStreaming = 3,
    kInput = 6,
    kCamera = 7,
    kTitle = 8,
    kEffect = 9,
    kLogo = 10
};

// Pins the state right after construction, with no input, title or effect chosen yet. Several
// later tests rely on the Audio Mixer being selected at this point.
TEST_F(WindowTest, StartsOnTheAudioMixerWithTheFixedTabs) {
    EXPECT_EQ(mWindow->size(), QSize(1280, 768));
    EXPECT_EQ(mWindow->windowTitle(), "SubWindow");
    EXPECT_EQ(mWindow->selectedTab(), kMixer);
    EXPECT_EQ(mWindow->currentTab(), Ui::TAB_AUDIO_MIXER);
    EXPECT_FALSE(mWindow->page(SubPages::AudioMixer)->isHidden());
    EXPECT_EQ(mWindow->pageArea()->geometry(), QRect(8, 58, 1264, 702));
    // The four tabs on the right follow each other with gaps of 4: 808 + 146 + 4 = 958, 958 + 146
    // + 4 = 1108, 1108 + 80 + 4 = 1192. The last one ends at 1272, which leaves 8 of the 1280
    // pixels.
    const std::vector<std::pair<int, QRect>> fixed = {{kMixer, {8, 8, 175, 53}},
                                                      {kRecording, {808, 8, 146, 53}},
                                                      {kStreaming, {958, 8, 146, 53}},
                                                      {4, {1108, 8, 80, 53}},
                                                      {5, {1192, 8, 80, 53}}};
    for (const auto& [index, rect] : fixed) {
        EXPECT_EQ(place(index), rect) << index;
        EXPECT_TRUE(shown(index)) << index;
    }
    // The remaining tabs exist from the start but stay hidden until something calls for them.
    for (int index : {kMediaPlayer, kInput, kCamera, kTitle, kEffect, kLogo})
        EXPECT_FALSE(shown(index)) << index;
}

TEST_F(WindowTest, EffectNumbersOneToThirteenShowTheEffectTabFirstInTheRow) {
    // The two neighbours of the valid range and a negative number; none of them may show the tab.
    for (int number : {0, 14, -1}) {
        mPanel->selectEffect(SubCommonDefine::_tagEffectData{2, number, 0, 0, 0});
        EXPECT_EQ(mWindow->dynamicTabBits(), 0u) << number;
        EXPECT_FALSE(shown(kEffect)) << number;
    }
    mPanel->selectEffect(SubCommonDefine::_tagEffectData{2, 5, 0, 0, 0});
    EXPECT_TRUE(shown(kEffect));
    // The first free place in the row: the mixer tab starts at 8 and is 175 wide, and a gap of 4
    // gives 187.
    EXPECT_EQ(place(kEffect), QRect(187, 8, 175, 53));
    // Showing a tab does not select it.
    EXPECT_EQ(mWindow->selectedTab(), kMixer);
}

// The layer counts from zero while the label counts from one. Layer 1 is tried first, so the
// return to "Title 1" shows that the text is renewed on each selection.
TEST_F(WindowTest, TitleLayerFlagNamesTheTab) {
    SubCommonDefine::_tagTitleData title;
    title.iLayer = 1;
    mPanel->selectTitle(title);
    EXPECT_EQ(button(kTitle)->text(), "Title 2");
    title.iLayer = 0;
    mPanel->selectTitle(title);
    EXPECT_EQ(button(kTitle)->text(), "Title 1");
}

TEST_F(WindowTest, DynamicTabsPackFromTheLeftAndCloseUpWhenOneHides) {
    registerTarget();
    // The camera has to be reported as connected first, otherwise selecting its input would not
    // open the Camera tab.
    mPanel->sendCameraConnectionNotify(report(2, 0));
    // A camera input with embedded audio: Camera and Input.
    mPanel->selectInput(input(0, 2, 4, 3, 0, 5));
    SubCommonDefine::_tagTitleData title;
    mPanel->selectTitle(title);
    // Each place is 175 wide with a gap of 4, which gives 187, 366 and 545. The tabs stand in the
    // order Input, Camera, Title.
    EXPECT_EQ(place(kInput).topLeft(), QPoint(187, 8));
    EXPECT_EQ(place(kCamera).topLeft(), QPoint(366, 8));
    EXPECT_EQ(place(kTitle).topLeft(), QPoint(545, 8));
    // A selected input without a camera hides the Camera tab; Title moves up.
    mPanel->selectInput(input(0, -1, 1, 1, 0, 3));
    EXPECT_FALSE(shown(kCamera));
    // Title moves from 545 to 366, the place the Camera tab has just left.
    EXPECT_EQ(place(kTitle).topLeft(), QPoint(366, 8));
    mPanel->showMediaPlayerTab();
    EXPECT_TRUE(shown(kMediaPlayer));
    // The media player does not join the packing: 545 is free now, yet it stands at 724, behind
    // three full places (545 + 175 + 4). With a width of 80 it ends at 804, 4 before Recording.
    EXPECT_EQ(place(kMediaPlayer), QRect(724, 8, 80, 53));
    mPanel->removeMediaPlayerTab();
    EXPECT_FALSE(shown(kMediaPlayer));
}

// Showing Logo while the Title tab is selected hid the title page and left the page area blank with no
// visible tab selected: the window returns to the Audio Mixer instead.
TEST_F(WindowTest, ShowingAnotherOfTitleEffectLogoWhileOneIsSelectedEntersTheAudioMixer) {
    // One row of the table: the tab to be entered first and the call that then shows a rival tab.
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        int selected;
        void (*show)(SubPanelController*);
    };
    const Case cases[] = {
        {"logo over title", kTitle,
         [](SubPanelController* p) { p->selectLogo(SubCommonDefine::_tagLogoData{}); }},
        {"effect over logo", kLogo,
         [](SubPanelController* p) {
             p->selectEffect(SubCommonDefine::_tagEffectData{2, 3, 0, 0, 0});
         }},
        {"title over effect", kEffect,
         [](SubPanelController* p) { p->selectTitle(SubCommonDefine::_tagTitleData{}); }},
    };
    // All cases share one window. Each one ends on the Audio Mixer, which is the starting point
    // the next one needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Show the tab to be selected, then enter it.
        if (c.selected == kTitle) {
            mPanel->selectTitle(SubCommonDefine::_tagTitleData{});
        } else if (c.selected == kLogo) {
            mPanel->selectLogo(SubCommonDefine::_tagLogoData{});
        } else {
            mPanel->selectEffect(SubCommonDefine::_tagEffectData{2, 3, 0, 0, 0});
        }
        // Showing a tab does not select it, so a release inside the button enters it.
        release(c.selected, false);
        // Stops the test here if the tab was not entered, as the checks below would then pass
        // without proving anything.
        ASSERT_EQ(mWindow->selectedTab(), c.selected);
        c.show(mPanel);
        EXPECT_EQ(mWindow->selectedTab(), kMixer);
        EXPECT_FALSE(mWindow->page(SubPages::AudioMixer)->isHidden());
        // The return must also hide the page that was left, not just change the selected index.
        EXPECT_TRUE(mWindow->tabRecord(c.selected).page->isHidden());
    }
    // The same show while Recording is selected leaves Recording as it is.
    release(kRecording, false);
    // The fallback is tied to the selected tab being one of the three, so the same call must not
    // disturb any other selection.
    mPanel->selectLogo(SubCommonDefine::_tagLogoData{});
    EXPECT_EQ(mWindow->selectedTab(), kRecording);
}

TEST_F(WindowTest, CameraTabFollowsTheCurrentCamerasReports) {
    registerTarget();
    // The real controller, read to see that the chosen input's port number has become the current
    // camera.
    auto* camera = mWindow->mainController()->getIManagerControllerInstance()->getCameraController();
    // Before any camera reported: the camera is chosen, no tab is shown or hidden.
    mPanel->selectInput(input(0, 2, 4, 3, 0, 7));
    EXPECT_EQ(camera->getCameraID(), 2);
    EXPECT_EQ(SubPanelController::currentCameraID(), 2);
    EXPECT_EQ(take(), std::vector<std::string>{});
    EXPECT_FALSE(shown(kCamera));
    // Played in order on one window, with camera 2 as the current one. The first report opens the
    // tab, and repeating it brings no second tab notify. A disconnect closes the tab, and camera
    // 3, though connected, leaves it closed because it is not the current camera.
    const struct {
        int camera, status;
        std::vector<std::string> sent;
        bool cameraTab;
    } steps[] = {
        {2, 0, {"camConnection 20", "cameraTab 1"}, true},
        {2, 0, {"camConnection 20"}, true},
        {2, 1, {"camConnection 21", "cameraTab 0"}, false},
        {3, 0, {"camConnection 30"}, false},
    };
    for (const auto& s : steps) {
        // Labels a failure with the same number the notify carries, such as 21 for the disconnect
        // of camera 2.
        SCOPED_TRACE(s.camera * 10 + s.status);
        mPanel->sendCameraConnectionNotify(report(s.camera, s.status));
        EXPECT_EQ(take(), s.sent);
        EXPECT_EQ(shown(kCamera), s.cameraTab);
    }
}

// A camera that reported before the main panel registered kept no map entry, so its input never opened
// the Camera tab: the map is kept also without a target.
TEST_F(WindowTest, AReportBeforeTheRegistrationStillOpensTheTabLater) {
    mPanel->sendCameraConnectionNotify(report(2, 0));
    // The status is stored although no target is there to be told about it.
    EXPECT_EQ(SubPanelController::cameraStatusMap().count(2), 1u);
    registerTarget();
    mPanel->selectInput(input(0, 2, 4, 3, 0, 7));
    // Only the tab notify arrives: the earlier connection report is not sent again to the target
    // that came later.
    EXPECT_EQ(take(), std::vector<std::string>{"cameraTab 1"});
    EXPECT_TRUE(shown(kCamera));
    // The init status report of another camera keeps the current one's tab.
    CameraCtrl::tagCamInitStatus init;
    init.camID = 4;
    // Even a camera that is not ready must leave the tab alone, because camera 4 is not the
    // current camera, which is 2.
    init.isNotReady = 1;
    mPanel->sendCameraInitStatusNotify(init);
    EXPECT_EQ(take(), std::vector<std::string>{"camInit 4"});
    EXPECT_TRUE(shown(kCamera));
}

// The mask depends on two things, a running take and the selected tab, so the test changes each of
// them while the other stays.
TEST_F(WindowTest, TakeCoversThePagesUnlessTheAudioMixerIsSelected) {
    mPanel->takeStart();
    // The take is running, but the mixer stays usable during it.
    EXPECT_TRUE(mWindow->takeMask()->isHidden());
    release(kRecording, false);
    ASSERT_EQ(mWindow->selectedTab(), kRecording);
    // Entering another tab in the middle of a take must bring up the mask, with no new takeStart.
    EXPECT_FALSE(mWindow->takeMask()->isHidden());
    // The tab buttons stay usable: the mask covers only the page area.
    EXPECT_EQ(mWindow->takeMask()->parentWidget(), mWindow->pageArea());
    release(kMixer, false);
    EXPECT_TRUE(mWindow->takeMask()->isHidden());
    release(kStreaming, false);
    EXPECT_FALSE(mWindow->takeMask()->isHidden());
    // Ends the take while Streaming is selected, so the mask goes away without a change of tab.
    mPanel->takeFinished();
    EXPECT_TRUE(mWindow->takeMask()->isHidden());
    EXPECT_FALSE(mWindow->takeInProgress());
}

TEST_F(WindowTest, HdcpOnRefusesRecordingAndStreamingAlsoWhenTheMainPanelAsks) {
    SystemSetupDef::tagSystemFormat format;
    // Value 1 switches HDCP on and 0 switches it off further down; the cast avoids relying on the
    // enumerators' names.
    format.emHdcp = static_cast<SystemSetupDef::emSystemHdcp>(1);
    ISysVideoController::getInstance()->initVideoSysFormatData(format);
    // Three ways in are tried one after another: the window's own button, then the main panel's
    // requests for Recording and for Streaming.
    release(kRecording, false);
    mPanel->tapToShowRecording();
    mPanel->tapToShowStreaming();
    EXPECT_EQ(mWindow->selectedTab(), kMixer);
    EXPECT_TRUE(mWindow->page(SubPages::Recording)->isHidden());
    format.emHdcp = static_cast<SystemSetupDef::emSystemHdcp>(0);
    // The same request is repeated with HDCP off, which shows that the refusal came from the
    // setting and not from the request itself.
    ISysVideoController::getInstance()->initVideoSysFormatData(format);
    mPanel->tapToShowRecording();
    EXPECT_EQ(mWindow->selectedTab(), kRecording);
}

// A press only changes the look, and a release outside has to restore it. The selected tab goes
// back to its selected look and any other tab to rest, so both kinds are tried.
TEST_F(WindowTest, PressAndReleaseOutsideKeepTheSelection) {
    mWindow->slotPressTab(kMixer);
    EXPECT_EQ(button(kMixer)->getButtonState(), BUTTON_STATE_SELECTED_PRESSED);
    release(kMixer, true);
    EXPECT_EQ(button(kMixer)->getButtonState(), BUTTON_STATE_SELECTED);
    mWindow->slotPressTab(kRecording);
    EXPECT_EQ(button(kRecording)->getButtonState(), BUTTON_STATE_PRESSED);
    release(kRecording, true);
    EXPECT_EQ(button(kRecording)->getButtonState(), BUTTON_STATE_REST);
    EXPECT_EQ(mWindow->selectedTab(), kMixer);
}

TEST_F(WindowTest, SplashStepsThroughThreeImagesAndClosesOnStartSub) {
    // Covers more than the sub window: 1848 is 1080 + 768, the window's top edge as set in SetUp
    // plus its height.
    EXPECT_EQ(mWindow->startDialog()->geometry(), QRect(0, 0, 1920, 1848));
    EXPECT_EQ(mWindow->progressLabel()->styleSheet(), "background: url(:/Progress30)");
    // Each step has its own trigger: the controller's success message moves the image from 30 to
    // 31, and the version callback moves it from 31 to 32.
    mWindow->mainController()->sendInitSuccessMessage();
    EXPECT_EQ(mWindow->progressLabel()->styleSheet(), "background: url(:/Progress31)");
    mWindow->slotVersionCallBack();
    EXPECT_EQ(mWindow->progressLabel()->styleSheet(), "background: url(:/Progress32)");
    mWindow->slotVersionCallBack();
    // A repeated version callback stays at the last image instead of asking for one that follows
    // it.
    EXPECT_EQ(mWindow->progressLabel()->styleSheet(), "background: url(:/Progress32)");
    // The last image does not close the splash; only StartSub does.
    EXPECT_TRUE(mWindow->startDialog()->isVisible());
    mPanel->StartSub();
    EXPECT_FALSE(mWindow->startDialog()->isVisible());
    mPanel->StartSub(); // already closed: nothing
}

TEST_F(WindowTest, EffectTargetBadge) {
    // Targets 0 and 1 share one picture and 2 has its own. A null sheet marks the values for which
    // the badge must be hidden.
    const std::pair<int, const char*> cases[] = {{0, "background-image:url(:/Parts_026_Buttonicon_2f)"},
                                                 {1, "background-image:url(:/Parts_026_Buttonicon_2f)"},
                                                 {2, "background-image:url(:/Parts_026_Buttonicon_3f)"},
                                                 {3, nullptr},
                                                 {-1, nullptr}};
    for (const auto& [target, sheet] : cases) {
        mWindow->slotChangeEffectTargetID(static_cast<SceneCommonDefine::emTargetID>(target));
        EXPECT_EQ(!mWindow->effectBadge()->isHidden(), sheet != nullptr) << target;
        // A hidden badge is not asked for its style sheet, since what it holds then does not
        // matter.
        if (sheet) {
            EXPECT_EQ(mWindow->effectBadge()->styleSheet(), sheet) << target;
        }
    }
    EXPECT_EQ(mWindow->effectBadge()->geometry(), QRect(140, 13, 28, 28));
}

// While a source is being added the board is up and both ways to a page are refused, the tab
// button as well as the main panel's request. Once the source is finished, the same tab button
// works again.
TEST_F(WindowTest, BlackBoardBlocksRecordingAndStreaming) {
    mPanel->addSourceStart();
    EXPECT_FALSE(mWindow->blackBoard()->isHidden());
    release(kRecording, false);
    mPanel->tapToShowStreaming();
    EXPECT_EQ(mWindow->selectedTab(), kMixer);
    mPanel->addSourceFinished();
    EXPECT_TRUE(mWindow->blackBoard()->isHidden());
    release(kRecording, false);
    EXPECT_EQ(mWindow->selectedTab(), kRecording);
}

// Follows one keyboard through its whole use: a key while hidden, registration, show, refresh,
// key, mask, and the change to another client. The journal at the end proves the order in which
// the calls reached the window.
TEST_F(WindowTest, KeyboardServiceReachesTheWindowInCallOrder) {
    registerTarget();
    SoftKeyBoardWindow* keyboard = mWindow->softKeyBoardWindow();
    // The served object, as the main panel reaches it.
    SoftKeyBoardController served;
    std::vector<std::string> first, second;
    SubCommonDefine::_tagSoftKeyBoardKeyData key;
    key.iType = 6;
    // 0x41 is 65 in decimal, which is how the key appears in the journal.
    key.iKey = 0x41;
    served.sendKey(key); // hidden: dropped
    served.registerCallBack(new RecordingClient(&first));
    SubCommonDefine::_tagSoftKeyBoardInitData data;
    data.wstrTitle = L"Name";
    data.wstrText = L"abc";
    data.iCursorPos = 3;
    served.show(data);
    EXPECT_TRUE(keyboard->isVisible());
    // Opening tells the main panel once. take() clears the log, so the check after the second show
    // sees only what that show sends.
    EXPECT_EQ(take(), std::vector<std::string>{"keyboard 1"});
    served.show(data); // open: refreshed, no second notice
    EXPECT_EQ(take(), std::vector<std::string>{});
    served.sendKey(key);
    served.showMask();
    EXPECT_TRUE(keyboard->grayMaskShown(SoftKeyBoardWindow::kPanel));
    served.hideMask();
    // Another client: the first one's use ends (close mode 1: closed-key record and closed state).
    served.registerCallBack(new RecordingClient(&second));
    // Registering is enough to close the keyboard; the first client does not have to let go of it.
    EXPECT_FALSE(keyboard->isVisible());
    // The first client receives the closing key before the closed state. The ordinary key sent
    // earlier is not among its callbacks.
    EXPECT_EQ(first, (std::vector<std::string>{"key 1100", "state 1"}));
    EXPECT_EQ(take(), std::vector<std::string>{"keyboard 0"});
    served.sendKey(key); // closed: dropped
    // From the window's first tab entry on: the take mask's hiding, then this test's calls (the
    // first registration ends nobody's use: the window was closed).
    const std::vector<std::string> expected = {"hideTakeDialogGrayMask",
                                               "closeWindowHandlerManual false",
                                               "setIIME true",
                                               "getInputLanguageInfo 2",
                                               "getSysLanguageInfo 1",
                                               "initSoftKeyBoard 1 Name 0 100 abc 3 0 0 0  300",
                                               "refreshSoftKeyBoard 1 Name 0 100 abc 3 0 0 0  300",
                                               "handleKeyEvent 6 65 0  false 0",
                                               "showPanelGrayMask",
                                               "hidePanelGrayMask",
                                               "closeWindowHandlerManual false"};
    std::vector<std::string> journal;
    for (const QString& line : keyboard->journal())
        journal.push_back(line.toStdString());
    EXPECT_EQ(journal, expected);
    // The second client registered but never showed the keyboard, so nothing may have reached it.
    EXPECT_TRUE(second.empty());
}

// Where the keyboard stands when it is shown: shown first and moved after, it is mapped for a moment
// where it stood before (the main panel's screen at its first opening), and a touch in that moment
// misses its keys.
TEST_F(WindowTest, KeyboardIsPlacedOverThePanelBeforeItShows) {
    // Records the widget's position at each show event. Qt delivers that event just before the
    // widget appears, so a move made after the show would be caught here as a wrong position.
    struct ShowSpy : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            // The filter is installed on the keyboard window only, so the object is known to be a
            // widget and the cast holds.
            if (e->type() == QEvent::Show)
                at.push_back(static_cast<QWidget*>(o)->pos());
            // Returning false lets the event go on to the keyboard, so watching does not change
            // what happens.
            return false;
        }
        std::vector<QPoint> at;
    } spy;
    mWindow->move(320, 1080);
    SoftKeyBoardWindow* keyboard = mWindow->softKeyBoardWindow();
    keyboard->installEventFilter(&spy);
    SubCommonDefine::_tagSoftKeyBoardInitData data;
    mWindow->slotShowSoftKeyBoardWindow(data);
    keyboard->removeEventFilter(&spy);
    ASSERT_TRUE(keyboard->isVisible());
    // Comparing the whole list also demands exactly one show; a second one, even at the right
    // place, would fail.
    EXPECT_EQ(spy.at, std::vector<QPoint>{mWindow->pos()});
    EXPECT_EQ(keyboard->pos(), mWindow->pos());
}

// With the keyboard open the window's own overlays stay away and the keyboard shows a mask of the
// matching kind. Source, take and message are tried in turn, each switched on and off again, so
// one mask cannot pass for another.
TEST_F(WindowTest, OverlaysGoToTheKeyboardWhileItShows) {
    SubCommonDefine::_tagSoftKeyBoardInitData data;
    mWindow->slotShowSoftKeyBoardWindow(data);
    SoftKeyBoardWindow* keyboard = mWindow->softKeyBoardWindow();
    ASSERT_TRUE(keyboard->isVisible());
    mPanel->addSourceStart();
    EXPECT_TRUE(mWindow->blackBoard()->isHidden());
    EXPECT_TRUE(keyboard->grayMaskShown(SoftKeyBoardWindow::kDialog));
    mPanel->addSourceFinished();
    EXPECT_FALSE(keyboard->grayMaskShown(SoftKeyBoardWindow::kDialog));
    release(kRecording, false); // refused while the keyboard shows
    EXPECT_EQ(mWindow->selectedTab(), kMixer);
    // The take mask stays off while the mixer is selected, so another tab is asked for before the
    // take starts.
    release(kInput, false);
    mPanel->takeStart();
    EXPECT_TRUE(mWindow->takeMask()->isHidden());
    EXPECT_TRUE(keyboard->grayMaskShown(SoftKeyBoardWindow::kTake));
    mPanel->takeFinished();
    EXPECT_FALSE(keyboard->grayMaskShown(SoftKeyBoardWindow::kTake));
    mPanel->showMessageDialog(true);
    // The window's own message mask must not even exist here, since the keyboard carries the
    // message mask instead.
    EXPECT_EQ(mWindow->messageMask(), nullptr);
    EXPECT_TRUE(keyboard->grayMaskShown(SoftKeyBoardWindow::kMessage));
    mPanel->showMessageDialog(false);
    EXPECT_FALSE(keyboard->grayMaskShown(SoftKeyBoardWindow::kMessage));
}

TEST_F(WindowTest, SystemLanguageLoadsItsTranslationAndFont) {
    // The installation prefix inside this test's system root.
    const QString prefix = mWindow->mainController()->getPrefixPath();
    // Checked before anything is written, so that the folder and files below land in the test's
    // root and not in an installed system.
    ASSERT_EQ(prefix, QString::fromLocal8Bit(getenv("QV_ROOT")) + "/usr");
    const QString folder = prefix + "/share/orvanta/translations/SubPanel/";
    // The catalogues have to be in place before the language changes, because the change is what
    // loads them.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"en.qm", "cn.qm"})
        ASSERT_TRUE(QFile::copy(QString(SUBWINDOW_QM_DIR) + "/" + name, folder + name));
    // Value 2 selects the Chinese texts with their font family, and value 1 below selects the
    // English ones with theirs.
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(2));
    EXPECT_EQ(button(kCamera)->text(), QString::fromUtf8("摄像机"));
    EXPECT_EQ(button(kMixer)->text(), QString::fromUtf8("调音台"));
    EXPECT_EQ(mWindow->systemFont().family(), "DFHeiW5-A");
    EXPECT_EQ(mWindow->systemFont().pixelSize(), 24);
    // Another value keeps the family and loads nothing new.
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(3));
    EXPECT_EQ(mWindow->systemFont().family(), "DFHeiW5-A");
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(1));
    EXPECT_EQ(button(kCamera)->text(), "Camera");
    EXPECT_EQ(mWindow->systemFont().family(), "KDT");
}

// A view plugged in as its library would do it: its page's slots are called and its signals connected
// by name, its controller handed over when the main controller's data are in, its binder run.
class FakeMixerPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Counts calls rather than noting a flag, so that the test can tell a first entry from a
    // repeated one.
    int updates = 0;
    ISubUIAudioMixerController* controller = nullptr;
    SoftKeyBoardWindow* keyboard = nullptr;

public slots:
    // These names and parameter types must match what the window asks for. Qt looks them up at run
    // time, so a renamed slot still compiles and simply is not called, leaving the members at
    // their start values.
    void loadAudioMixerController(ISubUIAudioMixerController* c) { controller = c; }
    void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* k) { keyboard = k; }
    void updateAudioMixerMain() { ++updates; }

signals:
    void clickedAccessSignals(qint32 channel, QString name, qint32 value, bool enabled);
};

// Plugs a fake mixer into the page table before the window exists and takes it out again
// afterwards, so the window builds the fake in place of a placeholder.
class PluggedWindowTest : public WindowTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, because the window makes its pages there. The maker
        // stores the pointer, so the test can reach the page later.
        SubPages::setMaker(SubPages::AudioMixer, [this](QFont*, QWidget* parent) {
            mMixer = new FakeMixerPage(parent);
            return mMixer;
        });
        SubPages::setBinder(SubPages::AudioMixer, [this](QWidget* page, SubMainController* main) {
            // True only if the binder received the very widget the maker built, together with a
            // main controller.
            mBound = page == mMixer && main != nullptr;
        });
        WindowTest::SetUp();
    }
    void TearDown() override {
        // The window goes first and the table is cleared after it. The maker and binder capture
        // this fixture, so leaving them in the table would let the next test call into a destroyed
        // object.
        WindowTest::TearDown();
        SubPages::reset();
    }
    FakeMixerPage* mMixer = nullptr;
    bool mBound = false;
};

TEST_F(PluggedWindowTest, APluggedPageIsDrivenByName) {
    ASSERT_NE(mMixer, nullptr);
    EXPECT_EQ(mWindow->page(SubPages::AudioMixer), mMixer);
    EXPECT_EQ(mMixer->updates, 1); // the first entry of the Audio Mixer
    EXPECT_EQ(mMixer->keyboard, mWindow->softKeyBoardWindow());
    // The keyboard is handed over while the window is built, but the controller only after the
    // success message below.
    EXPECT_EQ(mMixer->controller, nullptr);
    mWindow->mainController()->sendInitSuccessMessage();
    // The cast brings the returned pointer to the interface type, so both sides of the comparison
    // point to the same base.
    EXPECT_EQ(mMixer->controller,
              static_cast<ISubUIAudioMixerController*>(
                  mWindow->mainController()->getIManagerControllerInstance()->getAudioMixerController()));
    EXPECT_TRUE(mBound);
    // The mixer's access button opens the access page over the tabs; its return comes back.
    emit mMixer->clickedAccessSignals(2, "Fader 3", 120, true);
    // The access page replaces the whole tab area, so the container is hidden and not just the
    // mixer page.
    EXPECT_TRUE(mWindow->tabContainer()->isHidden());
    EXPECT_FALSE(mWindow->page(SubPages::AudioAccess)->isHidden());
    // Called directly, as the fake has no access view that could send the return.
    mWindow->loadCentralWidget();
    EXPECT_FALSE(mWindow->tabContainer()->isHidden());
    EXPECT_TRUE(mWindow->page(SubPages::AudioAccess)->isHidden());
    // Coming back counts as a new entry of the mixer: one update at the start and one now.
    EXPECT_EQ(mMixer->updates, 2);
}

// The setup page leaves through its own confirmation: the window asks, the reply decides.
class FakeSetupPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // asked counts the requests to leave and shownMain the entries, so a test can follow both
    // directions.
    int asked = 0;
    int shownMain = 0;

public slots:
    void postMessage1029() { ++asked; }
    void showSysMainPanel() { ++shownMain; }

signals:
    // The answer to postMessage1029: true lets the window go on to the tab that was asked for,
    // false keeps it on the setup.
    void signalChangePanelFormNetWork(bool isChanged);
};

class FakeFileManagerPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int initialized = 0;

public slots:
    void Initialize() { ++initialized; }
};

// Plugs in fakes for the system setup and the file manager. As with the mixer, the makers go in
// before the window is built and come out after it is deleted.
class SetupWindowTest : public WindowTest {
protected:
    void SetUp() override {
        SubPages::setMaker(SubPages::SystemSetup,
                           [this](QFont*, QWidget* parent) { return mSetup = new FakeSetupPage(parent); });
        SubPages::setMaker(SubPages::FileManager, [this](QFont*, QWidget* parent) {
            // The assignment both stores the page for the test and returns it to the window.
            return mFiles = new FakeFileManagerPage(parent);
        });
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        SubPages::reset();
    }
    FakeSetupPage* mSetup = nullptr;
    FakeFileManagerPage* mFiles = nullptr;
};

// The same tab indexes as in the list above, kept apart because only the setup tests use them by
// name.
enum { kFileManager = 4, kSystemSetup = 5 };

TEST_F(SetupWindowTest, LeavingTheSystemSetupWaitsForItsConfirmation) {
    release(kSystemSetup, false);
    ASSERT_EQ(mWindow->selectedTab(), kSystemSetup);
    // Entering the tab calls showSysMainPanel once.
    EXPECT_EQ(mSetup->shownMain, 1);
    // Streaming asked for: the setup asks first and stays meanwhile.
    release(kStreaming, false);
    // The release of Streaming only passes the question on: the setup page stays visible until it
    // has answered.
    EXPECT_EQ(mSetup->asked, 1);
    EXPECT_EQ(mWindow->selectedTab(), kSystemSetup);
    EXPECT_FALSE(mSetup->isHidden());
    // The operator stays: the setup is selected again.
    emit mSetup->signalChangePanelFormNetWork(false);
    // A refusal has to bring back the selected tab, the current tab value and the visible page
    // together, or the three would disagree.
    EXPECT_EQ(mWindow->selectedTab(), kSystemSetup);
    EXPECT_EQ(mWindow->currentTab(), Ui::TAB_SYSTEM_SETUP);
    EXPECT_FALSE(mSetup->isHidden());
    // Asked again and confirmed: Streaming is entered.
    release(kStreaming, false);
    // The refusal dropped the first request, so the second release asks again and does not enter
    // straight away.
    EXPECT_EQ(mSetup->asked, 2);
    emit mSetup->signalChangePanelFormNetWork(true);
    // The confirmation names no tab; the window remembers that Streaming was asked for.
    EXPECT_EQ(mWindow->selectedTab(), kStreaming);
    EXPECT_TRUE(mSetup->isHidden());
    EXPECT_FALSE(mWindow->page(SubPages::Streaming)->isHidden());
}

// A release on the tab that is already selected must not initialise the page again. Leaving for
// the mixer ends the visit, so the next entry initialises it a second time: 1, still 1, then 2.
TEST_F(SetupWindowTest, TheFileManagerIsInitialisedOncePerVisit) {
    release(kFileManager, false);
    release(kFileManager, false);
    EXPECT_EQ(mFiles->initialized, 1);
    release(kMixer, false);
    release(kFileManager, false);
    EXPECT_EQ(mFiles->initialized, 2);
}

// Works on the page table alone, without a window, so it needs no fixture and clears the table
// itself.
TEST(SubPages, PlaceholdersUntilAViewPlugsItsPageIn) {
    XVFB_REQUIRE_DISPLAY();
    QFont font;
    // Declared before the widgets are made: as their parent, it deletes them all at the end of the
    // test.
    QWidget parent;
    QWidget* placeholder = SubPages::make(SubPages::Camera, &font, &parent);
    EXPECT_TRUE(SubPages::isPlaceholder(placeholder));
    EXPECT_EQ(placeholder->objectName(), "SubCamera");
    QWidget* made = nullptr;
    // Captures a local by reference, so the reset below must come before the test ends. Without it
    // the table would keep a reference to a variable that is gone.
    SubPages::setMaker(SubPages::Camera, [&](QFont*, QWidget* p) { return made = new QWidget(p); });
    QWidget* plugged = SubPages::make(SubPages::Camera, &font, &parent);
    EXPECT_EQ(plugged, made);
    EXPECT_FALSE(SubPages::isPlaceholder(plugged));
    SubPages::reset();
    EXPECT_TRUE(SubPages::isPlaceholder(SubPages::make(SubPages::Camera, &font, &parent)));
}

// The program's window: the camera, effect, logo and title views are its pages, and what the main panel
// sends through the served sub panel controller reaches them through the real controllers.
class JoinedWindowTest : public WindowTest {
protected:
    // Registers the real views, builds the window, then reports success. The order matters: the
    // makers must be there for the construction, and the controllers are handed to the pages after
    // the message.
    void SetUp() override {
        SubPanelViews::registerPages();
        WindowTest::SetUp();
        mWindow->mainController()->sendInitSuccessMessage();
    }
    void TearDown() override {
        WindowTest::TearDown();
        SubPages::reset();
    }
    // Gives null when the page is a placeholder or another type, so a plain null check shows
    // whether the real view was plugged in.
    template <class T> T* view(SubPages::Page p) const { return qobject_cast<T*>(mWindow->page(p)); }
};

TEST_F(JoinedWindowTest, TheViewsAreThePages) {
    EXPECT_NE(view<SubCamera>(SubPages::Camera), nullptr);
    EXPECT_NE(view<SubCameraSetup>(SubPages::CameraSetup), nullptr);
    EXPECT_NE(view<SubTrackSetup>(SubPages::TrackSetup), nullptr);
    EXPECT_NE(view<TitleUI>(SubPages::Title), nullptr);
    EXPECT_NE(view<SubEffectMain>(SubPages::Effect), nullptr);
    EXPECT_NE(view<SubLogoMain>(SubPages::Logo), nullptr);
    EXPECT_NE(view<AudioMixerMain>(SubPages::AudioMixer), nullptr);
    EXPECT_NE(view<AudioInputListMain>(SubPages::InputList), nullptr);
    EXPECT_NE(view<AudioAccessMain>(SubPages::AudioAccess), nullptr);
    // The two setup pages are children of the central widget and fill all 1280 by 768 pixels, so
    // they cover the tab row too. The camera page stays within the page area.
    for (SubPages::Page p : {SubPages::CameraSetup, SubPages::TrackSetup}) {
        EXPECT_EQ(mWindow->page(p)->parentWidget(), mWindow->centralWidget()) << p;
        EXPECT_EQ(mWindow->page(p)->geometry(), QRect(0, 0, 1280, 768)) << p;
    }
    EXPECT_EQ(view<SubCamera>(SubPages::Camera)->parentWidget(), mWindow->pageArea());
}

TEST_F(JoinedWindowTest, AMixerAccessButtonOpensTheAccessFrameAndReturnComesBack) {
    auto* mixer = view<AudioMixerMain>(SubPages::AudioMixer);
    auto* access = view<AudioAccessMain>(SubPages::AudioAccess);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(access, nullptr);
    mWindow->show();
    // Lets the window's show be carried out, since isVisible depends on the parents really being
    // shown.
    QCoreApplication::processEvents();
    EXPECT_FALSE(access->isVisible());
    emit mixer->clickedAccessSignals(2, QStringLiteral("Input 3"), 150, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(access->isVisible());
    // Covers the tab row as well as the pages: it starts at 8 instead of 58 and is 752 high
    // instead of 702, so both end at 760.
    EXPECT_EQ(access->geometry(), QRect(8, 8, 1264, 752));
    emit access->returnButtonClicked();
    QCoreApplication::processEvents();
    EXPECT_FALSE(access->isVisible());
}

TEST_F(JoinedWindowTest, AProgrammeInputOfThePlayerNamesFaderFive) {
    auto* mixer = view<AudioMixerMain>(SubPages::AudioMixer);
    ASSERT_NE(mixer, nullptr);
    SceneCommonDefine::tagInputItem player;
    // Input 8 is the player in this test; the expected label is on the fader with index 4, which
    // is the fifth counted from zero.
    player.iInputID = 8;
    mPanel->updatePGM(player);
    QCoreApplication::processEvents();
    EXPECT_EQ(mixer->faderNameLabel(4)->text(), "Player");
}

TEST_F(JoinedWindowTest, CameraRelaysReachTheCameraPages) {
    // Port 1 has auto tracking set in the input setup; port 2 has no record at all.
    SystemSetupDef::tagSystemVideoInputSetting tracked;
    tracked.iPortNumber = 1;
    tracked.emAutoTracking = SystemSetupDef::AUTO_TRACKING_ON;
    SystemSetupDef::tagSystemInputSettingList list;
    list.iCount = 1;
    list.items.push_back(tracked);
    // Gives the controller a list with port 1 only, and the callback below makes the window take
    // it up before an input is selected.
    ISysVideoController::getInstance()->initVideoSetupInputData(list);
    mWindow->slotVideoInputCallBack();
    registerTarget();
    mPanel->sendCameraConnectionNotify(report(2, 0));
    auto* camera = view<SubCamera>(SubPages::Camera);
    auto* setup = view<SubCameraSetup>(SubPages::CameraSetup);
    auto* track = view<SubTrackSetup>(SubPages::TrackSetup);
    ASSERT_TRUE(camera && setup && track);

    mPanel->selectInput(input(0, 2, 4, 3, 0, 2));
    ASSERT_TRUE(shown(kCamera));
    // The port shown here follows the input's id and not its camera number. The next selection
    // proves it: camera stays 2 and the id becomes 1, so the page reports port 1 while the Camera
    // tab stays open.
    EXPECT_EQ(camera->inputPort(), 2);
    EXPECT_FALSE(camera->autoTrackingSet()) << "no record: no auto tracking";
    mPanel->selectInput(input(0, 2, 4, 3, 0, 1));
    EXPECT_EQ(camera->inputPort(), 1);
    // One selection has to reach all three camera pages, otherwise setup and tracking would act on
    // a different input from the camera tab.
    EXPECT_EQ(setup->getInputPortNum(), 1);
    EXPECT_EQ(track->getInputPortNum(), 1);
    EXPECT_TRUE(camera->autoTrackingSet());
    EXPECT_FALSE(camera->framingButton()->isHidden());

    // The main panel takes pan and zoom away and gives them back.
    mPanel->setSubCameraPanZoomEnable(false);
    EXPECT_FALSE(camera->pad()->isEnabled());
    mPanel->setSubCameraPanZoomEnable(true);
    EXPECT_TRUE(camera->pad()->isEnabled());

    // An effect pattern on the NEXT source blocks tracking, with its message.
    EXPECT_FALSE(camera->effectBlocksTracking());
    // The check before this call shows that nothing blocked tracking yet, so the block comes from
    // the pattern.
    mPanel->setEffectPattern(3);
    EXPECT_TRUE(camera->effectBlocksTracking());
    EXPECT_FALSE(camera->message6004()->isHidden());

    // The tracking page's pad drives the camera tab's; the setup pages open and return.
    QSignalSpy pan(camera, &SubCamera::signalPanMoveDirectionChange);
    // The signal is sent by the tracking page but watched on the camera page, so a count of 1
    // proves it was passed on exactly once.
    emit track->signalPanMoveDirectionChange(CameraCtrl::emMoveDirection(1));
    EXPECT_EQ(pan.size(), 1);
    // The camera tab must be the selected one, because the return from the setup page is expected
    // to show the camera page again.
    release(kCamera, false);
    emit camera->pressCameraSetup();
    EXPECT_FALSE(setup->isHidden());
    // One Push follows the white balance chosen on the setup page.
    emit setup->signalUpdateAWBStatus(false);
    EXPECT_FALSE(camera->onePushButton()->isEnabled());
    emit setup->signalUpdateAWBStatus(true);
    EXPECT_TRUE(camera->onePushButton()->isEnabled());
    emit setup->signalReturnCamera();
    EXPECT_TRUE(setup->isHidden());
    EXPECT_FALSE(camera->isHidden());
    emit camera->pressTrackSetup();
    EXPECT_FALSE(track->isHidden());
    QImage shot = mWindow->grab().toImage();
    // The picture is saved only when the variable names a folder. The grab itself runs in any
    // case, so painting the tracking page is exercised too.
    if (const char* dir = getenv("VX_SCREENSHOT_DIR"))
        shot.save(QString("%1/window_track_setup.png").arg(dir));
    emit track->signalReturnCamera();
    EXPECT_TRUE(track->isHidden());
    EXPECT_FALSE(camera->isHidden());
}

TEST_F(JoinedWindowTest, EffectStatusReachesTheEffectPageAndItsTargetTheBadge) {
    auto* effect = view<SubEffectMain>(SubPages::Effect);
    ASSERT_NE(effect, nullptr);
    // Kind 2 hides entry 0 and shows the second badge picture; kind 0 hides entry 1 and shows the
    // first. Going from one to the other also shows that the badge changes with the status.
    const struct {
        int kind;
        int hiddenEntry;
        const char* badge;
    } cases[] = {{2, 0, "background-image:url(:/Parts_026_Buttonicon_3f)"},
                 {0, 1, "background-image:url(:/Parts_026_Buttonicon_2f)"}};
    for (const auto& c : cases) {
        SceneCommonDefine::tagEffectStatus status;
        status.status = 12;
        status.kind = c.kind;
        mPanel->sendEffectStatus(status);
        EXPECT_TRUE(effect->menu()->button(c.hiddenEntry)->isHidden()) << c.kind;
        // Hiding an entry must not leave it as the current one, so the entry selected now has to
        // be one that can be used.
        EXPECT_TRUE(effect->menu()->isEnable(effect->currentEntry())) << c.kind;
        EXPECT_FALSE(mWindow->effectBadge()->isHidden()) << c.kind;
        EXPECT_EQ(mWindow->effectBadge()->styleSheet(), c.badge) << c.kind;
    }
}

TEST_F(JoinedWindowTest, TitleAndLogoSelectionsLoadTheirPages) {
    SubCommonDefine::_tagTitleData title;
    title.iClientID = 2;
    title.iLayer = 1;
    title.fPosX = 50.0f;
    title.fPosY = 12.344f;
    title.fSize = 80.0f;
    mPanel->selectTitle(title);
    release(kTitle, false);
    auto* titlePage = view<TitleUI>(SubPages::Title);
    ASSERT_NE(titlePage, nullptr);
    EXPECT_FALSE(titlePage->isHidden());
    // The sliders work in hundredths: 50.0 becomes 5000, 80.0 becomes 8000 and 12.344 becomes
    // 1234, with the third decimal lost. Position X goes to clip, position Y to gain and the size
    // to density.
    EXPECT_EQ(titlePage->clipSlider()->value(), 5000);
    EXPECT_EQ(titlePage->gainSlider()->value(), 1234);
    EXPECT_EQ(titlePage->densitySlider()->value(), 8000);

    SubCommonDefine::_tagLogoData logo;
    logo.iClientID = 3;
    logo.fPosX = 6.0f;
    logo.fPosY = 0.0f;
    mPanel->selectLogo(logo);
    // Title is the selected tab when the logo is shown, so the window has gone back to the mixer
    // and Logo must be entered by its own button.
    release(kLogo, false);
    auto* logoPage = view<SubLogoMain>(SubPages::Logo);
    ASSERT_NE(logoPage, nullptr);
    EXPECT_FALSE(logoPage->isHidden());
    const QRect pad = logoPage->pad()->rect();
    const QPoint ball = logoPage->pad()->getBallVisibleRect().center();
    // Only the side is checked, with a margin of 20 pixels, so the exact scale of the pad may
    // change without breaking the test.
    EXPECT_GT(ball.x(), pad.center().x() + 20) << "the logo is right of the centre";
}

TEST_F(JoinedWindowTest, ALanguageChangeReachesTheViewsCatalogues) {
    auto* effect = view<SubEffectMain>(SubPages::Effect);
    auto* camera = view<SubCamera>(SubPages::Camera);
    ASSERT_TRUE(effect && camera);
    // Collects the texts anew on each call, because a language change replaces them on the same
    // labels.
    auto labels = [&] {
        QStringList texts;
        for (QLabel* l : camera->findChildren<QLabel*>())
            texts << l->text();
        return texts;
    };
    // No catalogue is copied into the root here, unlike in the window's own language test; the
    // views' texts must change all the same.
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(2));
    EXPECT_EQ(effect->menu()->button(2)->text(), QString::fromUtf8("裁剪"));
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(1));
    EXPECT_EQ(effect->menu()->button(2)->text(), "Crop");
    // The blank after Zoom belongs to the text: contains on a string list compares whole entries.
    EXPECT_TRUE(labels().contains("Zoom ")) << labels().join("|").toStdString();
}
TEST_F(JoinedWindowTest, ALanguageChangeReachesTheSetupPagesCatalogue) {
    auto* setup = view<SysSetupMainPanel>(SubPages::SystemSetup);
    ASSERT_NE(setup, nullptr);
    SysServiceView* service = setup->serviceView();
    // The export button is not a QLabel, so the search for labels misses it and its text is added
    // by hand.
    auto texts = [&] {
        QStringList all;
        for (QLabel* l : service->findChildren<QLabel*>())
            all << l->text();
        all << service->exportButton()->text();
        return all;
    };
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(2));
    const QStringList chinese = texts();
    // Each text must equal a whole entry, including the full-width colons. The message lists all
    // texts found, so a failure shows what stood there instead.
    for (const char* text : {"服务日志", "导出", "总共：", "剩余："})
        EXPECT_TRUE(chinese.contains(QString::fromUtf8(text))) << text << ": " << chinese.join("|").toStdString();
    // Goes back to English after Chinese, so the labels have to be renewed a second time and not
    // merely keep the texts they were built with.
    mWindow->slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType(1));
    const QStringList english = texts();
    for (const char* text : {"Service Log", "Export", "Total :", "Remain :"})
        EXPECT_TRUE(english.contains(QString::fromUtf8(text))) << text << ": " << english.join("|").toStdString();
}
} // namespace

#include "window_unit_test.moc"
