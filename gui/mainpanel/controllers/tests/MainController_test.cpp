// The main controller on the fake back-end: what it creates, wires and registers, the start-up
// cascade up to the first current-status reply, the reload after a project load, the sub panel's
// media player tab, the power-off path and the clearing of every singleton it took.
#include <mainpaneltest/ControllerTestSupport.h>
#include <mainpaneltest/NextTestSupport.h>

#include <mainpanelcontrollers/IAuxController.h>
#include <mainpanelcontrollers/IEffectController.h>
#include <mainpanelcontrollers/ILogoController.h>
#include <mainpanelcontrollers/IMainCameraController.h>
#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelcontrollers/IPowerController.h>
#include <mainpanelcontrollers/ISceneController.h>
#include <mainpanelcontrollers/ITitleController.h>
#include <mainpanelcontrollers/ITransController.h>
#include <mainpanelcontrollers/IUIInputController.h>
#include <mainpanelcontrollers/MainAPPEventFilterController.h>
#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/MainMediaPlayerNotify.h>
#include <mainpanelcontrollers/MainRecordingController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanelcontrollers/SystemSetupController.h>
#include <mainpanelshell/INextController.h>

#include <ptc_catalogue.h>

#include <QSignalSpy>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Service numbers under which the fake back-end files what it was sent. count() takes one of them
// and a method number from PtcCatalogue; to() with the service alone gives everything sent to it.
constexpr long kAppEvents = 1;
constexpr long kCurrentStatus = 29;
constexpr long kMediaPlayer = 59;
constexpr long kNextVideo = 68;
constexpr long kPower = 71;
constexpr long kRecording = 81;
constexpr long kSubPanel = 110;
constexpr long kSystemSetup = 114;

// The fake back-end's factory, without the panel's own endpoint: nothing calls back over the wire.
class MainTestFactory : public nexttest::NextFactory {
public:
    using NextFactory::NextFactory;
    // Reports success without setting anything up, so the controller's own initialize() can go on.
    bool initialize() override { return true; }
};

// Emits a signal of another object by name, as that object does when its service answers.
void fire(QObject* sender, const char* signal) {
    // A failed ASSERT in a helper leaves the helper, not the test: the failure is recorded and the
    // test body runs on.
    ASSERT_TRUE(sender);
    // The name is given without parentheses, and the signal must take no arguments. An unknown
    // name makes invokeMethod return false, which fails here instead of passing silently. The
    // direct call runs directly connected slots before it returns, so a test can check their
    // effect on the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(sender, signal, Qt::DirectConnection)) << signal;
}

class MainControllerTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        NextController::setVideoBindingForTest(&binding);
        // The maker captures this fixture, so TearDown() has to take it out again; left in place
        // it would point at a destroyed test. It is set before getInstance(), so the controller
        // cannot come to a factory of another kind.
        MainController::setFactoryMakerForTest([this] { return new MainTestFactory(backEnd); });
        main = MainController::getInstance();
    }

    void TearDown() override {
        // The controller goes first, while the factory maker, the binding and the fake back-end it
        // worked with are all still there.
        MainController::clearInstance();
        MainController::setFactoryMakerForTest({});
        NextController::setVideoBindingForTest(nullptr);
        ControllerTest::TearDown();
    }

    // The eight feature controllers' readiness, next and transition included (first start-up).
    void reportAllReady() {
        fire(main->getICameraController(), "signalsInitializeCameraCtrl");
        fire(main->getIAuxController(), "signalsInitializeAuxCtrl");
        fire(main->getIEffectController(), "signalsInitializeEffectCtrl");
        fire(main->getILogoController(), "signalsInitializeLogoCtrl");
        fire(main->getITitleController(), "signalsInitializeTitleCtrl");
        fire(main->getIInputController(), "signalsInitializeInputCtrl");
        // The transition report sets the next controller going, and that one may report by itself
        // during the call. The spy on the main controller's relayed signal tells whether it did;
        // the report is made by hand when it did not, so that it is not doubled.
        QSignalSpy next(main, SIGNAL(signalsInitializeNextCtrl()));
        fire(main->getITransController(), "signalsInitializeTransCtrl");
        if (next.count() == 0)
            fire(main->getINextController(), "signalsInitializeNextCtrl");
    }

    // Stands for the arrival of a current-status reply. It carries no data: the main controller
    // reacts to the signal, and whether that ends the start-up or a reload depends on what went
    // before.
    void statusReply() {
        fire(IMainCurrentStatusManagerCallBack::getInstance(), "signalGetCurrentStatusCallBack");
    }

    int subPanelCalls(long method) const { return backEnd.count(kSubPanel, method); }

    nexttest::FakeBinding binding;
    MainController* main = nullptr;
};

TEST_F(MainControllerTest, InitializeMakesEveryConnectionAndRegistersBeforeAskingForStatus) {
    EXPECT_TRUE(main->initialize());
    // The missing links are joined into one text, so a failure names all of them at once instead
    // of stopping at a bare "not empty".
    std::string missing;
    for (const std::string& line : main->missingLinks())
        missing += line + "\n";
    EXPECT_TRUE(missing.empty()) << missing;

    EXPECT_EQ(main->getMainPanelFactoryInstance() != nullptr, true);
    // The name travels with the pointer because a null pointer alone would not tell which
    // controller is absent.
    for (auto controller :
         std::vector<std::pair<const char*, QObject*>>{{"aux", main->getIAuxController()},
                                                       {"effect", main->getIEffectController()},
                                                       {"input", main->getIInputController()},
                                                       {"logo", main->getILogoController()},
                                                       {"option", main->getIOptionController()},
                                                       {"scene", main->getISceneController()},
                                                       {"title", main->getITitleController()},
                                                       {"trans", main->getITransController()},
                                                       {"next", main->getINextController()},
                                                       {"camera", main->getICameraController()}})
        EXPECT_TRUE(controller.second) << controller.first;

    // The adapters and the power controller registered with their services; the sub panel was told
    // the renderer's version.
    EXPECT_EQ(backEnd.count(kMediaPlayer, PtcCatalogue::IMediaPlayController_registerCallBack), 1);
    EXPECT_EQ(backEnd.count(kRecording, PtcCatalogue::IRecordingController_registerCallBack), 1);
    EXPECT_EQ(backEnd.count(kAppEvents, PtcCatalogue::IAPPEventFilter_registerCallBack), 1);
    EXPECT_EQ(backEnd.count(kPower, PtcCatalogue::IPowerManager_registerCallBack), 1);
    // The version is told during initialize(), well before StartSub, which waits for the first
    // status reply; the zero for StartSub below holds the two apart.
    EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_GetVersion), 1);
    // Nothing asks the status or the system setup before the controllers are ready.
    EXPECT_EQ(backEnd.to(kCurrentStatus).size(), 0u);
    EXPECT_EQ(backEnd.to(kSystemSetup).size(), 0u);
    EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_StartSub), 0);

    // A second call before the first status builds nothing again.
    const size_t sent = backEnd.sent.size();
    EXPECT_TRUE(main->initialize());
    // sent holds the messages to all services, so an unchanged size shows that the second call
    // registered nothing again and asked for nothing, whichever service it might have gone to.
    EXPECT_EQ(backEnd.sent.size(), sent);
}

TEST_F(MainControllerTest, FirstStatusEndsTheStartUpOnceAfterEveryControllerReported) {
    main->initialize();
    QSignalSpy shown(main, SIGNAL(signalCloseStartDialog()));
    // The main controller sends this one when the eighth report is in, so the test uses it below
    // to tell whether the next controller has already reported.
    QSignalSpy option(main, SIGNAL(signalsInitializeOptionCtrl()));
    QSignalSpy sceneReady(main, SIGNAL(signalsInitializeSceneCtrl()));

    // Six of eight: the scene controller and the system setup are not started.
    fire(main->getICameraController(), "signalsInitializeCameraCtrl");
    fire(main->getIAuxController(), "signalsInitializeAuxCtrl");
    fire(main->getIEffectController(), "signalsInitializeEffectCtrl");
    fire(main->getILogoController(), "signalsInitializeLogoCtrl");
    fire(main->getITitleController(), "signalsInitializeTitleCtrl");
    fire(main->getIInputController(), "signalsInitializeInputCtrl");
    // Six reports are in, with transition and next outstanding. No message to the system setup
    // shows that the next stage waits for the full eight and does not start piece by piece.
    EXPECT_FALSE(main->isFinishedInit());
    EXPECT_EQ(backEnd.to(kSystemSetup).size(), 0u);

    // The transition controller's report starts the next controller; its own report (made here
    // when it has not made it itself) is the eighth.
    fire(main->getITransController(), "signalsInitializeTransCtrl");
    // No option signal yet means that the eighth report is still due.
    if (option.count() == 0)
        fire(main->getINextController(), "signalsInitializeNextCtrl");
    EXPECT_EQ(option.count(), 1);
    // The eighth started the system setup, and the flags went back for a later reload.
    EXPECT_GT(backEnd.count(kSystemSetup, PtcCatalogue::ISystemSetupManager_registerCallBack), 0);
    // False again although all eight have reported: the flags are put back in the same step that
    // starts the next stage. isFinishedInit() therefore cannot be used afterwards to ask whether
    // the start-up is over; isFirstInit() tells that.
    EXPECT_FALSE(main->isFinishedInit());
    EXPECT_EQ(backEnd.to(kCurrentStatus).size(), 0u);

    // The scene controller is the last link of the chain. Its report is passed on once and opens
    // the status request, which had to wait because no status message may go out before the scene
    // list is there.
    fire(main->getISceneController(), "signalsInitializeSceneCtrl");
    EXPECT_EQ(sceneReady.count(), 1);
    EXPECT_GT(backEnd.to(kCurrentStatus).size(), 0u); // the status cache asks the back-end now
    EXPECT_EQ(shown.count(), 0);
    // Still the first start-up: asking for the status does not end it, the reply does.
    EXPECT_TRUE(main->isFirstInit());

    statusReply();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(main->isFirstInit());
    EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_StartSub), 1);
    // A first status starts the sub panel and a later one reports a finished load; one reply never
    // does both. The reload test below checks the opposite pair.
    EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_projectLoadFinish), 0);

    // Taken after the start-up has ended, unlike the same check in the test above: initialize()
    // must stay without effect in both states.
    const size_t sent = backEnd.sent.size();
    EXPECT_TRUE(main->initialize());
    EXPECT_EQ(backEnd.sent.size(), sent);
}

TEST_F(MainControllerTest, AProjectLoadReloadsWithoutTheNextControllerAndCutsOnce) {
    main->initialize();
    reportAllReady();
    fire(main->getISceneController(), "signalsInitializeSceneCtrl");
    statusReply();
    // The spies are made after the first start-up is complete, so they count what the reload does
    // and nothing of the start-up's own signals.
    QSignalSpy shown(main, SIGNAL(signalCloseStartDialog()));
    QSignalSpy tapCut(main, SIGNAL(signalTapCutForLoadProject()));
    QSignalSpy tally(main, SIGNAL(signalUpdateGUITallyForLoadProject()));
    QSignalSpy inputTally(main->getIInputController(), SIGNAL(signalUpdateGUITallyForLoadProject()));
    // Drops the start-up's messages, among them the StartSub and the next controller's
    // registration, which would otherwise spoil the zero counts below.
    backEnd.clear();

    // The seven others report their reload; the next controller does not report again.
    QSignalSpy sceneReady(main, SIGNAL(signalsInitializeSceneCtrl()));
    fire(main->getICameraController(), "signalsInitializeCameraCtrl");
    fire(main->getIAuxController(), "signalsInitializeAuxCtrl");
    fire(main->getIEffectController(), "signalsInitializeEffectCtrl");
    fire(main->getILogoController(), "signalsInitializeLogoCtrl");
    fire(main->getITitleController(), "signalsInitializeTitleCtrl");
    fire(main->getIInputController(), "signalsInitializeInputCtrl");
    fire(main->getITransController(), "signalsInitializeTransCtrl");
    // In the first start-up the transition report led on to the next controller. Here it must not:
    // that controller is kept through a load, and waiting for its report would hold the reload for
    // good, as it does not come again.
    EXPECT_EQ(backEnd.count(kNextVideo, PtcCatalogue::INextVideoController_registerCallBack), 0);
    fire(main->getISceneController(), "signalsInitializeSceneCtrl");
    // The same reply that closed the start dialog the first time now takes the reload branch,
    // because isFirstInit() has been false since then.
    statusReply();

    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(tapCut.count(), 1);
    EXPECT_EQ(tally.count(), 1);
    EXPECT_EQ(inputTally.count(), 1); // relayed to the input list
    // The cut goes to the back-end itself, in addition to the signal for the window; one of each
    // per load.
    EXPECT_EQ(backEnd.count(kNextVideo, PtcCatalogue::INextVideoController_cut), 1);
    EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_projectLoadFinish), 1);
    EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_StartSub), 0);
}

TEST_F(MainControllerTest, TheMediaPlayerTabFollowsBothFlags) {
    main->initialize();
    struct Step {
        const char* what;
        std::function<void()> call;
        int shows;
        int removes;
    };
    // The steps share one controller, so each starts from the flags the one before it left, and
    // their order matters. A flag that changes sends show while at least one of the two is on, and
    // remove when both are off; a flag set to the value it already has sends nothing. So "input
    // off" with aux still on shows the tab again, and the remove comes with "aux off".
    const std::vector<Step> steps = {
        {"input on", [this] { main->setInputMediaPlayerStatus(true); }, 1, 0},
        {"aux on while input on", [this] { main->setAUXMediaPlayerStatus(true); }, 1, 0},
        {"aux on again", [this] { main->setAUXMediaPlayerStatus(true); }, 0, 0},
        {"input off, aux still on", [this] { main->setInputMediaPlayerStatus(false); }, 1, 0},
        {"aux off, the last", [this] { main->setAUXMediaPlayerStatus(false); }, 0, 1},
        {"aux off again", [this] { main->setAUXMediaPlayerStatus(false); }, 0, 0},
    };
    for (const Step& step : steps) {
        // Cleared before each step, so the expected numbers are those of the step alone and not
        // running totals.
        backEnd.clear();
        step.call();
        EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_showMediaPlayerTab), step.shows)
            << step.what;
        EXPECT_EQ(subPanelCalls(PtcCatalogue::ISubPanelController_removeMediaPlayerTab), step.removes)
            << step.what;
    }
}

TEST_F(MainControllerTest, WithoutASubPanelOrMixerNothingIsForwarded) {
    // Before initialize() there is neither a sub panel stub nor an audio mixer adapter.
    const LAAudioDefine::_tagPGMLightValue light = main->getPGMLightValue();
    EXPECT_EQ(light.monitorNumberL, 0);
    EXPECT_EQ(light.monitorNumberR, 0);
    EXPECT_EQ(light.monitorPeakL, 0);
    EXPECT_EQ(light.monitorPeakR, 0);
    // These calls can come from the window before the start-up has made the stubs. They must
    // return quietly; nothing is sent now.
    main->setInputMediaPlayerStatus(true);
    main->takeStart();
    main->setTransSpeed(1.5f);
    main->showMessageDialog(true);
    EXPECT_TRUE(backEnd.sent.empty());
}

TEST_F(MainControllerTest, PowerOffReachesTheWindowFromTheServiceAndFromTheWindow) {
    main->initialize();
    QSignalSpy off(main, SIGNAL(signalPowerOff()));
    QSignalSpy will(main, SIGNAL(signalWillPowerOff()));
    fire(IPowerController::getInstance(), "signalWillPowerOff");
    EXPECT_EQ(will.count(), 1);
    // The warning and the power-off are separate signals, and each is relayed as its own: the
    // warning above left this count at zero.
    fire(IPowerController::getInstance(), "signalPowerOff");
    EXPECT_EQ(off.count(), 1);
    main->closeMainWindowProcess();
    // The spy was not reset: one from the service plus one from the window makes two. Both ways
    // end in the same signal, so the window needs one handler.
    EXPECT_EQ(off.count(), 2);
}

TEST_F(MainControllerTest, ClearingUnregistersEveryAdapterItTookOnce) {
    main->initialize();
    // Each adapter has a client id when the clearing comes, as it would after a registration.
    // Three different numbers keep the adapters distinct.
    MainMediaPlayerNotify::getInstance()->getClientID(11);
    MainRecordingController::getInstance()->setClientID(12);
    MainAPPEventFilterController::getInstance()->setClientID(13);
    // Leaves the clearing's own messages as the only ones counted.
    backEnd.clear();
    MainController::clearInstance();
    EXPECT_EQ(backEnd.count(kMediaPlayer, PtcCatalogue::IMediaPlayController_unregisterCallBack), 1);
    EXPECT_EQ(backEnd.count(kRecording, PtcCatalogue::IRecordingController_unregisterCallBack), 1);
    EXPECT_EQ(backEnd.count(kAppEvents, PtcCatalogue::IAPPEventFilter_unregisterCallBack), 1);
    // A second clearing finds nothing left to clear.
    backEnd.clear();
    MainController::clearInstance();
    EXPECT_TRUE(backEnd.sent.empty());
    // main still held the cleared instance. Taking a new one keeps the fixture's pointer valid and
    // gives TearDown() an instance to clear.
    main = MainController::getInstance();
}

} // namespace

// The system setup's video format notice reaches the three lists that show it.
TEST_F(MainControllerTest, TheVideoFormatNoticeReachesTheAuxTitleAndInputLists) {
    main->initialize();
    ASSERT_NE(main->systemSetupController(), nullptr);
    std::vector<std::pair<const char*, QObject*>> lists{{"aux", main->getIAuxController()},
                                                        {"title", main->getITitleController()},
                                                        {"input", main->getIInputController()}};
    // QSignalSpy can record an argument only if its type is known to the meta-object system, so
    // this comes before the spies are made. The name has to be spelled as in the signal's
    // signature.
    qRegisterMetaType<SystemSetupDef::tagVideoFormatAutoType>("SystemSetupDef::tagVideoFormatAutoType");
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (auto& l : lists)
        spies.push_back(std::make_unique<QSignalSpy>(
            l.second, SIGNAL(signalVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType))));
    SystemSetupDef::tagVideoFormatAutoType format;
    // The values are arbitrary: the test checks that the notice arrives once at each list, not
    // what it carries.
    format.iValue = 7;
    format.iType = 1;
    emit main->systemSetupController()->signalVideoFormatTypeNotify(format);
    for (size_t i = 0; i < lists.size(); ++i)
        EXPECT_EQ(spies[i]->count(), 1) << lists[i].first;
}

// The effect pane's chroma-key reset reaches the NEXT picture's service as its two property changes.
TEST_F(MainControllerTest, TheChromaKeyResetReachesTheNextPicture) {
    main->initialize();
    // Anything initialize() sent is dropped, so the two property changes are the reset's alone. No
    // controller has reported yet: the link works as soon as initialize() has made it.
    backEnd.clear();
    main->getIEffectController()->resetAutoChromakey();
    EXPECT_EQ(backEnd.count(kNextVideo, PtcCatalogue::INextVideoController_setFGProp), 2);
}
