// The small service clients against the fake back-end: their registrations, and the tables of what
// each turns into signals or requests (recording codes, touch-lock events, file-manager job kinds,
// project loads, last start-up errors, power-off, the sub panel's notifications, streaming results).
#include <mainpaneltest/ControllerTestSupport.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/MainAPPEventFilterController.h>
#include <mainpanelcontrollers/MainAudioMixerControllerNotify.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/MainFileManagerControllerNotify.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelcontrollers/MainRecordingController.h>
#include <mainpanelcontrollers/MainStreamingControllerNotify.h>
#include <mainpanelcontrollers/MainSubPanelControllerNotify.h>
#include <mainpanelcontrollers/PowerController.h>
#include <mainpanelcontrollers/SystemSetupController.h>
#include <mainpanelshell/MainMessageController.h>
#include <vxlock/VXEventProcessLockObject.h>

#include <cmnfw/Clock.h>
#include <ptc_catalogue.h>
#include <ptc_records_APPEventDefine.h>
#include <ptc_records_MessageDefine.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace PtcCatalogue;

// Destroys the power controller, whose destruction waits 5 s on the process's clock, with the clock
// moved on by hand; the clock's time when the destruction ended.
Clock::time_point clearPowerController(ManualClock& clock) {
    // The wait inside clearInstance() blocks this thread, so another one has to move the clock.
    // Each turn adds 500 ms of clock time for about 1 ms of real time, so the 5 s pass in ten
    // turns.
    std::atomic<bool> done{false};
    std::thread mover([&] {
        while (!done.load()) {
            clock.advance(std::chrono::milliseconds(500));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    PowerController::clearInstance();
    // Read before the mover is told to stop. It may have moved the clock on after the destruction
    // ended, so the result can lie a little late and suits only a lower bound.
    const Clock::time_point end = clock.now();
    done = true;
    mover.join();
    return end;
}

// Each test gets the controllers it needs, connects them to the base's factory and then plays the
// back-end by calling their callback and notify methods directly. Signals are often collected as
// short texts in a vector called seen, which checks their number, order and values in one
// comparison; requests are read from backEnd by service number and method.
class ServiceClientsTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Clock::install(&clock);
    }
    // The controllers go before the base takes down what their stubs came from. The power
    // controller must go while the manual clock is still installed, or its 5 s would be waited out
    // in real time; the clock is taken out of the process before the member it points to is
    // destroyed.
    void TearDown() override {
        MainRecordingController::clearInstance();
        MainAPPEventFilterController::clearInstance();
        MainFileManagerControllerNotify::clearInstance();
        MainProjectDataManagerNotify::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        MainSubPanelControllerNotify::clearInstance();
        MainStreamingControllerNotify::clearInstance();
        MainAudioMixerControllerNotify::clearInstance();
        MainMessageController::clearInstance();
        clearPowerController(clock);
        Clock::install(nullptr);
        ControllerTest::TearDown();
    }
    ManualClock clock;
};

TEST_F(ServiceClientsTest, RecordingCodesAndRemainingTime) {
    auto* rec = MainRecordingController::getInstance();
    rec->initialize(factory.get());
    ASSERT_EQ(backEnd.count(81, IRecordingController_registerCallBack), 1);
    rec->slotEnterRecordingPanel(); // no client id yet: nothing asked
    // Only the registration has been sent; the request for the remaining time carries the client
    // id, so the slot asks nothing until there is one.
    ASSERT_EQ(backEnd.to(81).size(), 1u);
    // Learning the id sends two requests in this order: the remaining time, with the id as
    // argument, and the registration for notices.
    rec->setClientID(4);
    auto after = backEnd.to(81);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].method, IRecordingController_getRemainTimes);
    EXPECT_EQ(ctltest::decodeInt(after[1]), 4);
    EXPECT_EQ(after[2].method, IRecordingController_registerNotify);

    std::vector<std::string> seen;
    QObject::connect(rec, &IMainRecordingController::signalStartRecording, [&] { seen.push_back("start"); });
    QObject::connect(
        rec, &IMainRecordingController::signalStopRecording,
        [&](RecordingDefine::_emRecordingErrorCode c) { seen.push_back("stop " + std::to_string(c)); });
    QObject::connect(rec, &IMainRecordingController::signalRemainTime,
                     [&](int32_t m) { seen.push_back("remain " + std::to_string(m)); });
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // Start code 0 is signalled and 3 is not. Stop codes 0 and 2 pass with their number, while 7
    // gives no signal at all. The reply and the notice about the remaining time end in the same
    // signal, so a receiver cannot tell them apart.
    const Case cases[] = {
        {"start 0", [&] { rec->recStartNotify(0); }, {"start"}},
        {"start 3", [&] { rec->recStartNotify(3); }, {}},
        {"stop 7", [&] { rec->recStopNotify(7); }, {}},
        {"stop 2", [&] { rec->recStopNotify(2); }, {"stop 2"}},
        {"stop 0", [&] { rec->recStopNotify(0); }, {"stop 0"}},
        {"remain reply", [&] { rec->getRemainTimesCallBack(95); }, {"remain 95"}},
        {"remain notify", [&] { rec->getRemainingTimeNotify(94); }, {"remain 94"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        c.call();
        EXPECT_EQ(seen, c.expected);
    }
    backEnd.clear();
    rec->slotEnterRecordingPanel();
    ASSERT_EQ(backEnd.count(81, IRecordingController_getRemainTimes), 1);
}

TEST_F(ServiceClientsTest, TouchLockEventsOfTheOtherPanelsOnly) {
    auto* app = MainAPPEventFilterController::getInstance();
    // Without a stub nothing is sent and nothing emitted here either.
    int restores = 0;
    QObject::connect(app, &IMainAPPEventFilterController::signalRestoreOriginal, [&] { ++restores; });
    // The value 4 raises the signal here once there is a stub, as the table further down shows;
    // before initialize() the call does nothing.
    app->informRestoreOriginal(APPEventDefine::EventRevicer(4));
    EXPECT_EQ(restores, 0);

    app->initialize(factory.get());
    app->setClientID(3);
    ASSERT_EQ(backEnd.count(1, IAPPEventFilter_registerNotify), 1);
    std::vector<APPEventDefine::_tagAPPEvent> events;
    QObject::connect(app, &IMainAPPEventFilterController::signalSendAPPEvent,
                     [&](APPEventDefine::_tagAPPEvent e) { events.push_back(e); });
    // 1 is the main panel itself. Both notices drop an event that carries the panel's own number,
    // so that it does not answer its own locks; events of 2 and 3 pass with their fields
    // unchanged.
    for (int panel : {1, 2, 3}) {
        SCOPED_TRACE(panel);
        events.clear();
        restores = 0;
        APPEventDefine::_tagAPPEvent e{9, APPEventDefine::LOCKTYPE_TRY, true,
                                       APPEventDefine::EventRevicer(panel)};
        app->postAPPEventFilterNotify(e);
        app->postRestoreOriginalNotify(e);
        EXPECT_EQ(events.size(), panel == 1 ? 0u : 1u);
        if (!events.empty()) {
            EXPECT_EQ(events[0].iClientID, 9);
            EXPECT_EQ(events[0].emLockType, APPEventDefine::LOCKTYPE_TRY);
            EXPECT_TRUE(events[0].bIsLock);
            EXPECT_EQ(events[0].emRevicer, panel);
        }
        EXPECT_EQ(restores, panel == 1 ? 0 : 1);
    }
    // The request goes out for either receiver and carries the sender, the main panel, not the
    // receiver that was passed. The receiver decides only whether the signal is raised in this
    // process as well: not for 1, but for 4.
    struct Case {
        int receiver;
        int restoresHere;
    };
    for (const Case c : {Case{1, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.receiver);
        backEnd.clear();
        restores = 0;
        app->informRestoreOriginal(APPEventDefine::EventRevicer(c.receiver));
        auto sent = backEnd.to(1, IAPPEventFilter_postRestoreOriginal);
        ASSERT_EQ(sent.size(), 1u);
        auto e = ctltest::decode<APPEventDefine::_tagAPPEvent>(sent[0],
                                                               ptc_unpack_APPEventDefine__tagAPPEvent_wire);
        EXPECT_EQ(e.iClientID, 3);
        EXPECT_EQ(e.emLockType, 0);
        EXPECT_FALSE(e.bIsLock);
        EXPECT_EQ(e.emRevicer, APPEventDefine::REVICER_MAIN_PANEL);
        EXPECT_EQ(restores, c.restoresHere);
    }
    backEnd.clear();
    // The controller fills in the client id and the main panel's number itself; the caller gives
    // only the type and the state.
    app->sendAPPEvent(APPEventDefine::LOCKTYPE_TRY, true);
    auto e = ctltest::decode<APPEventDefine::_tagAPPEvent>(
        backEnd.to(1, IAPPEventFilter_postAPPEventFilter).at(0), ptc_unpack_APPEventDefine__tagAPPEvent_wire);
    EXPECT_EQ(e.iClientID, 3);
    EXPECT_EQ(e.emLockType, APPEventDefine::LOCKTYPE_TRY);
    EXPECT_TRUE(e.bIsLock);
    EXPECT_EQ(e.emRevicer, APPEventDefine::REVICER_MAIN_PANEL);
}

// The process's cross-process lock object with the main panel's controller as its peer, as the program
// configures its application event filter: the panel's own touch lock and list lock reach the relay as
// panel 1's events, and another panel's list lock, relayed back, is followed by the lock object.
TEST_F(ServiceClientsTest, TheProcessLockObjectReportsAndFollowsLocksThroughTheController) {
    auto* app = MainAPPEventFilterController::getInstance();
    app->initialize(factory.get());
    app->setClientID(3);
    // The lock object works with the controller as its peer and is owned by this test, so it is
    // destroyed at the end of the test body, before TearDown clears the controller.
    std::unique_ptr<VXEventProcessLockObject> lock(VXEventProcessLockObject::createFactory(nullptr, app));
    ASSERT_EQ(lock.get(), VXEventProcessLockObject::instance());
    backEnd.clear();
    QObject list;
    // Two kinds of lock share the relay: the touch notices become LOCKTYPE_TOUCH events, and
    // tryLock on the list becomes LOCKTYPE_TRY. The list lock is not released here, so three
    // events follow, not four.
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_LOCKED, nullptr);
    lock->tryLock(&list, LOCKMETHOD_OTHER, nullptr);
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_UNLOCKED, nullptr);
    const auto sent = backEnd.to(1, IAPPEventFilter_postAPPEventFilter);
    ASSERT_EQ(sent.size(), 3u);
    const std::pair<APPEventDefine::LOCKTYPE, bool> expected[] = {
        {APPEventDefine::LOCKTYPE_TOUCH, true}, {APPEventDefine::LOCKTYPE_TRY, true},
        {APPEventDefine::LOCKTYPE_TOUCH, false}};
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        auto e = ctltest::decode<APPEventDefine::_tagAPPEvent>(sent[i], ptc_unpack_APPEventDefine__tagAPPEvent_wire);
        EXPECT_EQ(e.iClientID, 3);
        EXPECT_EQ(e.emLockType, expected[i].first);
        EXPECT_EQ(e.bIsLock, expected[i].second);
        EXPECT_EQ(e.emRevicer, APPEventDefine::REVICER_MAIN_PANEL);
    }
    // This goes the opposite way: the controller raises its signal for another panel's event and
    // the lock object follows it. The event names the sub panel, so it is not dropped as the
    // panel's own. The second call, with the lock flag false, must undo the first.
    app->postAPPEventFilterNotify({9, APPEventDefine::LOCKTYPE_TRY, true, APPEventDefine::REVICER_SUB_PANEL});
    EXPECT_TRUE(lock->remoteListOpen());
    app->postAPPEventFilterNotify({9, APPEventDefine::LOCKTYPE_TRY, false, APPEventDefine::REVICER_SUB_PANEL});
    EXPECT_FALSE(lock->remoteListOpen());
}

TEST_F(ServiceClientsTest, FileManagerPausesAndResumesTheKindThatReportedLast) {
    auto* fm = MainFileManagerControllerNotify::getInstance();
    fm->initialize(factory.get());
    // The second call adds no registration, unlike in the project data and streaming clients
    // below.
    fm->initialize(factory.get());
    EXPECT_EQ(backEnd.count(36, IFileManagerController_registerCallBack), 1);
    backEnd.clear();
    // No job has reported yet, so pause and resume have no kind to apply to and send nothing;
    // cancel has no id to send.
    fm->doPause();
    fm->doResume();
    fm->doCancel(); // client id still -1
    EXPECT_TRUE(backEnd.sent.empty());

    FileManagerDefine::_tagImportNotify imp;
    imp.percent = 40;
    imp.path = L"/media/usb/a.png";
    // The notice alone tells the client that an import is running; nothing had to be started
    // through it.
    fm->importNotify(imp);
    fm->doPause();
    EXPECT_EQ(backEnd.count(36, IFileManagerController_importPause), 1);

    struct Case {
        const char* name;
        std::function<void()> notify;
        long pause, resume;
    };
    // Import has reported before the table and does so again at its end, so each row switches away
    // from another kind, and the last shows that a kind can return.
    const Case cases[] = {
        {"export",
         [&] {
             fm->exportNotify(FileManagerDefine::_tagExportNotify{5, 1, 2, 60.f, 1.0, 2.f});
         },
         IFileManagerController_exportPause, IFileManagerController_exportResume},
        {"delete",
         [&] {
             fm->deleteNotify(FileManagerDefine::_tagDeleteNotify{6, 1, 2, L"x", 70.f, 1.0, 2.f});
         },
         IFileManagerController_deletePause, IFileManagerController_deleteResume},
        {"import", [&] { fm->importNotify(imp); }, IFileManagerController_importPause,
         IFileManagerController_importResume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backEnd.clear();
        c.notify();
        fm->doPause();
        fm->doResume();
        // Exactly two: the notice itself sends nothing, and the kinds that reported earlier are
        // not paused with it.
        ASSERT_EQ(backEnd.sent.size(), 2u);
        EXPECT_EQ(backEnd.sent[0].method, c.pause);
        EXPECT_EQ(backEnd.sent[1].method, c.resume);
    }
    // Each kind keeps its last record.
    EXPECT_EQ(fm->getImportNotify()->path, L"/media/usb/a.png");
    EXPECT_EQ(fm->getExportNotify()->ID, 5);
    EXPECT_EQ(fm->getDeleteNotify()->ID, 6);
    // Cancel uses one method whatever the kind and sends the client id, 8, as its argument.
    fm->getClientID(8);
    backEnd.clear();
    fm->doCancel();
    ASSERT_EQ(backEnd.count(36, IFileManagerController_cancelOption), 1);
    EXPECT_EQ(ctltest::decodeInt(backEnd.sent[0]), 8);
}

TEST_F(ServiceClientsTest, ProjectLoadStatesTurnMirroringOffAndReloadOnlyWhenLoaded) {
    auto* cs = MainCurrentStatusManagerCallBack::getInstance();
    auto* pd = MainProjectDataManagerNotify::getInstance();
    pd->initialize(factory.get());
    pd->initialize(factory.get()); // registers again
    EXPECT_EQ(backEnd.count(76, IProjectDataManager_registerCallBack), 2);
    std::vector<std::string> seen;
    QObject::connect(pd, &MainProjectDataManagerNotify::signalStopUpdateVideoView,
                     [&] { seen.push_back("stop"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectTitleData,
                     [&] { seen.push_back("title"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectTransData,
                     [&] { seen.push_back("trans"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectEffectData,
                     [&] { seen.push_back("effect"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectLogoData,
                     [&] { seen.push_back("logo"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectAUXData, [&] { seen.push_back("aux"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectCAMData, [&] { seen.push_back("cam"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalProjectSystemSetupData,
                     [&] { seen.push_back("setup"); });
    QObject::connect(pd, &MainProjectDataManagerNotify::signalFinishLoadProject,
                     [&](bool isDefault) { seen.push_back(isDefault ? "finish default" : "finish"); });
    // The order is part of the check: the video view is told to stop before the data signals, and
    // the finish signal comes last.
    const std::vector<std::string> reload = {"stop", "title", "trans", "effect",
                                             "logo", "aux",   "cam",   "setup"};
    struct Case {
        int state;
        std::vector<std::string> expected;
    };
    auto with = [&](const char* last) {
        auto v = reload;
        v.push_back(last);
        return v;
    };
    // States 1 and 2 both reload everything and differ only in the last signal, which says whether
    // the project is the default one. States 0 and 3 reload nothing.
    const Case cases[] = {{0, {}}, {1, with("finish default")}, {2, with("finish")}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        seen.clear();
        // Switched on again for each case, so that enabled() being false afterwards is the work of
        // this case's loadNotify, also in the states that raise no signal.
        cs->initializeFinished(true);
        pd->loadNotify(SystemSetupDef::emLoadProjectState(c.state));
        EXPECT_FALSE(cs->enabled());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(ServiceClientsTest, LastStartUpErrors) {
    // The start-up errors end in requests to the message center and the power manager, so the
    // controllers of both need their stubs before an error arrives.
    MainMessageController::getInstance()->initialize(factory.get());
    PowerController::getInstance()->setMainPanelFactory(factory.get());
    SystemSetupController setup;
    setup.initializeFinish(); // no client id yet
    // A method of -1 counts every request to the service.
    EXPECT_EQ(backEnd.count(114, -1), 0);
    setup.setMainPanelFactory(factory.get());
    // Both slots have a stub to ask through by now, but no client id, so neither sends anything.
    setup.slotUpdateLanguage();
    setup.slotProjectLoadSystemSetupData();
    EXPECT_EQ(backEnd.count(114, -1), 1); // the registration only
    // The id sets off the registration for notices and then three queries, in this order.
    setup.getClientID(12);
    auto afterRegistration = backEnd.to(114);
    ASSERT_EQ(afterRegistration.size(), 5u);
    EXPECT_EQ(afterRegistration[1].method, ISystemSetupManager_registerNotifyCallBack);
    EXPECT_EQ(afterRegistration[2].method, ISystemSetupManager_getSystemOtherInfo);
    EXPECT_EQ(afterRegistration[3].method, ISystemSetupManager_getVideoSetupSystemFormat);
    EXPECT_EQ(afterRegistration[4].method, ISystemSetupManager_getVideoSetupInput);
    setup.initializeFinish();
    // The last error is not among the requests the id set off; it waits for initializeFinish(),
    // which did nothing when called without an id.
    ASSERT_EQ(backEnd.count(114, ISystemSetupManager_getLastError), 1);

    auto posted = [&] {
        std::vector<int> ids;
        for (const auto& s : backEnd.to(65, IMessageCenter_postMessage))
            ids.push_back(ctltest::decode<MessageDefine::_tagMessageParam>(
                              s, ptc_unpack_MessageDefine__tagMessageParam_wire)
                              .messageID);
        return ids;
    };
    struct Case {
        int error;
        std::vector<int> messages;
    };
    // Error 1 posts message 165 and error 2 posts 164; 0 and 3 post nothing. Error 2 stands last,
    // because its message is the one whose closing leads to the power-off below.
    for (const Case& c : {Case{0, {}}, Case{1, {165}}, Case{3, {}}, Case{2, {164}}}) {
        SCOPED_TRACE(c.error);
        backEnd.clear();
        setup.getLastErrorCallBack({12, c.error});
        EXPECT_EQ(posted(), c.messages);
    }
    // Closing another message leaves the power-off waiting; the first close of 164 asks for it once.
    auto* messages = MainMessageController::getInstance();
    backEnd.clear();
    // The signal is raised directly in place of a real closing; only the third value, the message
    // id, differs between the calls.
    emit messages->signalCloseMessage(MessageDefine::tagCloseParam{0, 0, 165});
    EXPECT_EQ(backEnd.count(71, IPowerManager_powerOff), 0);
    emit messages->signalCloseMessage(MessageDefine::tagCloseParam{0, 0, 164});
    // The second close finds nothing waiting, so the count stays at 1.
    emit messages->signalCloseMessage(MessageDefine::tagCloseParam{0, 0, 164});
    EXPECT_EQ(backEnd.count(71, IPowerManager_powerOff), 1);
}

TEST_F(ServiceClientsTest, LanguageReplySignalsSystemThenInputLanguage) {
    SystemSetupController setup;
    std::vector<std::string> seen;
    QObject::connect(
        &setup, &SystemSetupController::signalsChangeSystemLanguage,
        [&](SystemSetupDef::emSystemLanguageType l) { seen.push_back("system " + std::to_string(l)); });
    QObject::connect(
        &setup, &SystemSetupController::signalsChangeInputLanguage,
        [&](SystemSetupDef::emInputLanguageType l) { seen.push_back("input " + std::to_string(l)); });
    QObject::connect(&setup, &SystemSetupController::signalsSystemTimeChanged,
                     [&] { seen.push_back("time"); });
    // One reply holds two separate languages. The values 2 and 8 differ, so a mix-up of the two
    // signals would show.
    SystemSetupDef::tagSystemLanguageParam p;
    p.emSystemLanguage = SystemSetupDef::emSystemLanguageType(2);
    p.emInputLanguage = SystemSetupDef::emInputLanguageType(8);
    setup.getLanguageInfoCallBack(p);
    // Only the notice with true leads to a signal; false raises nothing, so there is one "time"
    // entry.
    setup.setSystemDateTimeNotify(false);
    setup.setSystemDateTimeNotify(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"system 2", "input 8", "time"}));
}

// The renderer restarts in the two formats of the box only: another value (as a peer may send it)
// restarts nothing, rather than being taken for one of them.
TEST_F(ServiceClientsTest, OnlyTheBoxsSystemFormatsReachTheRenderer) {
    SystemSetupController setup;
    std::vector<int> seen;
    QObject::connect(&setup, &SystemSetupController::signalSystemFormatFinish,
                     [&](SystemSetupDef::emSystemFormat f) { seen.push_back(f); });
    // The cast lets values through that the renderer must not see. Both ends of the int range are
    // included; the lowest is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit an int.
    for (int format : {0, 1, -1, 2, 2147483647, -2147483647 - 1}) {
        SystemSetupDef::tagSystemFormat p;
        p.emFormat = static_cast<SystemSetupDef::emSystemFormat>(format);
        setup.getVideoSetupSystemFormatCallBack(p);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(ServiceClientsTest, PowerOffSteps) {
    auto* power = PowerController::getInstance();
    int willPowerOff = 0, powerOff = 0;
    QObject::connect(power, &IPowerController::signalWillPowerOff, [&] { ++willPowerOff; });
    QObject::connect(power, &IPowerController::signalPowerOff, [&] { ++powerOff; });
    power->KeyRelease(); // no stub yet
    EXPECT_TRUE(backEnd.sent.empty());
    power->setMainPanelFactory(factory.get());
    power->getClientID(6);
    ASSERT_EQ(backEnd.count(71, IPowerManager_registerNotify), 1);
    backEnd.clear();
    // Each of the three calls sends one request, and the names do not match one to one: KeyRelease
    // announces the power-off, WillPowerOff asks for it, and powerOffBack closes the client with
    // its id.
    power->KeyRelease();
    power->WillPowerOff();
    power->powerOffBack();
    ASSERT_EQ(backEnd.sent.size(), 3u);
    EXPECT_EQ(backEnd.sent[0].method, IPowerManager_willPowerOff);
    EXPECT_EQ(backEnd.sent[1].method, IPowerManager_powerOff);
    EXPECT_EQ(backEnd.sent[2].method, IPowerManager_closeClient);
    EXPECT_EQ(ctltest::decodeInt(backEnd.sent[2]), 6);
    power->powerOn();
    power->willPowerOffNotify();
    // Called through the interface that takes the back-end's notices. It raises signalPowerOff and
    // is not the same as the powerOff request sent above.
    static_cast<IPowerManagerNotify*>(power)->powerOff();
    EXPECT_EQ(willPowerOff, 1);
    EXPECT_EQ(powerOff, 1);
    EXPECT_EQ(logLinesWith(" Main willPowerOffNotify"), 1);
    // Destruction closes the client and then gives the frame 5 s on the clock.
    backEnd.clear();
    // The time is taken before the destruction, and the wait is checked as at least 5 s, since the
    // moving thread steps by 500 ms and may run on a little. TearDown calls the same helper once
    // more, when this controller is already gone.
    const Clock::time_point start = clock.now();
    const Clock::time_point end = clearPowerController(clock);
    EXPECT_GE(end - start, std::chrono::seconds(5));
}

TEST_F(ServiceClientsTest, SubPanelNotificationsBecomeSignals) {
    auto* sub = MainSubPanelControllerNotify::getInstance();
    // There is no stub until initialize() has run, so a caller must expect null before that.
    EXPECT_EQ(sub->getISubPanelController(), nullptr);
    sub->initialize(factory.get());
    sub->initialize(factory.get());
    EXPECT_EQ(backEnd.count(110, ISubPanelController_registerNotify), 1);
    EXPECT_NE(sub->getISubPanelController(), nullptr);
    std::vector<std::string> seen;
    // Makes a slot for a bool signal that writes the name with + or -. name is captured by value,
    // because the parameter is gone by the time the signal comes; seen is captured by reference
    // and collects from all slots.
    auto on = [&](const char* name) {
        return [&, name](bool v) { seen.push_back(std::string(name) + (v ? "+" : "-")); };
    };
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendQEventNotify,
                     [&](SubCommonDefine::KEYBOARD_TYPE& k) { seen.push_back("key " + std::to_string(k)); });
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendCameraTabShow, on("camtab"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendSofKeyBoardNotify, on("keyboard"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalCamInitStatusNotify,
                     [&] { seen.push_back("caminit"); });
    QObject::connect(sub, &MainSubPanelControllerNotify::signalCamConnectStatusNotify,
                     [&] { seen.push_back("camcon"); });
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendModeDialogShow, on("mode"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendRebootDialogShow, on("reboot"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalCamWidgetShowStatus, on("camwidget"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalInputTabShowChanged, on("inputtab"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalMediaPlayerTabShowChanged, on("playertab"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalMediaPlayerOpened, on("opened"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalEmbeddedAudioStatus, on("audio"));
    QObject::connect(sub, &MainSubPanelControllerNotify::signalEmbeddedAudioStatusForInitial,
                     on("audioinit"));
    QObject::connect(sub, &IMainSubPanelControllerNotify::signalEnterRecordingPanel,
                     [&] { seen.push_back("rec"); });
    struct Case {
        std::function<void()> notify;
        std::vector<std::string> expected;
    };
    // The camera id differs from the default -1, so storing the notice would show in the checks at
    // the end.
    CameraCtrl::tagCamInitStatus init;
    init.camID = 3;
    // Each row calls one notice and expects one signal with its value. The two camera status
    // notices are the exception: they raise nothing, even though slots for caminit and camcon are
    // connected.
    const Case cases[] = {
        {[&] { sub->sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE(5)); }, {"key 5"}},
        {[&] { sub->sendCameraTabShowNotify(true); }, {"camtab+"}},
        {[&] { sub->sendSoftKeyBoardNotify(false); }, {"keyboard-"}},
        {[&] { sub->sendCamInitStatusNotify(init); }, {}},
        {[&] {
             sub->sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus{1, 3, 0});
         },
         {}},
        {[&] { sub->sendModeDialogShowNotify(true); }, {"mode+"}},
        {[&] { sub->sendRebootDialogShowNotify(true); }, {"reboot+"}},
        {[&] { sub->sendCamWidgetShowStatus(false); }, {"camwidget-"}},
        {[&] { sub->sendInputTabShowNotify(true); }, {"inputtab+"}},
        {[&] { sub->sendMediaPlayerTabShowNotify(true); }, {"playertab+"}},
        {[&] { sub->MediaPlayerOpenNotify(true); }, {"opened+"}},
        {[&] { sub->sendEmbeddedAudioStatus(true); }, {"audio+"}},
        {[&] { sub->sendEmbeddedAudioStatusForInitial(false); }, {"audioinit-"}},
        {[&] { sub->enterRecordingPanel(); }, {"rec"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        seen.clear();
        cases[i].notify();
        EXPECT_EQ(seen, cases[i].expected);
    }
    // The getters still give the defaults: the notices for camera 3 were not stored.
    EXPECT_EQ(sub->getCamInitStatus().camID, -1);
    EXPECT_EQ(sub->getCamInitStatus().clientID, -1);
    EXPECT_FALSE(sub->getCamInitStatus().isAllDone);
    EXPECT_EQ(sub->getCamConnectionStatus().camID, -1);
}

TEST_F(ServiceClientsTest, StreamingResultsAndAudioLevels) {
    auto* st = MainStreamingControllerNotify::getInstance();
    st->initialize(factory.get());
    st->initialize(factory.get());
    EXPECT_EQ(backEnd.count(99, IStreamingController_registerCallBack), 2);
    std::vector<std::string> seen;
    QObject::connect(st, &IMainStreamingNotify::signalStopStreaming,
                     [&](LAStreamingDefine::_emErrorList e) { seen.push_back("live " + std::to_string(e)); });
    QObject::connect(st, &IMainStreamingNotify::signalStopVODRecord,
                     [&](LAStreamingDefine::_emErrorList e) { seen.push_back("vod " + std::to_string(e)); });
    QObject::connect(st, &MainStreamingControllerNotify::signalThroughput,
                     [&](int32_t t) { seen.push_back("rate " + std::to_string(t)); });
    // Every notice gets a different number, so each entry in seen can be traced to its call. The
    // four live notices, start included, all end in signalStopStreaming, and the three VOD ones in
    // signalStopVODRecord; the receiver has only the code to go by.
    st->startStreamingNotify(1);
    st->stopStreamingNotify(2);
    st->liveStatusNotify(3);
    st->networkStatusNotify(4);
    st->startVODRecordNotify(5);
    st->stopVODRecordNotify(6);
    st->vodStatusNotify(7);
    st->getThroughput(800);
    EXPECT_EQ(seen, (std::vector<std::string>{"live 1", "live 2", "live 3", "live 4", "vod 5", "vod 6",
                                              "vod 7", "rate 800"}));

    auto* audio = MainAudioMixerControllerNotify::getInstance();
    // No initialize() is needed for this: the client keeps the last levels itself and gives zeros
    // until the first notice.
    auto zero = audio->getPGMLightValue();
    EXPECT_EQ(zero.monitorNumberL + zero.monitorNumberR + zero.monitorPeakL + zero.monitorPeakR, 0);
    // The four values differ, so checking the first and the last shows that the left level and the
    // right peak land in their own fields.
    audio->AudioIsUpdate(LAAudioDefine::_tagPGMLightValue{3, 4, 5, 6});
    auto v = audio->getPGMLightValue();
    EXPECT_EQ(v.monitorNumberL, 3);
    EXPECT_EQ(v.monitorPeakR, 6);
}

} // namespace
