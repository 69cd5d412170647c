// The controllers against the real back-end (tools/doubles/ucsfixture, its root seeded with six
// transitions), in-process on a Qt event loop as the main panel at its endpoint; a panel played by
// the Python frame peer (controller_peer.py) at the sub panel's identity reads what reached the
// back-end, stores and loads a project, and follows the power-off.
#include <mainpaneltest/PeerBackEndTest.h>

#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelcontrollers/MainSubPanelControllerNotify.h>
#include <mainpanelcontrollers/PowerController.h>
#include <mainpanelcontrollers/TransController.h>

#include <cmnfw/Clock.h>

#include <atomic>
#include <thread>

namespace {

using peertest::waitFor;

class BackEndTest : public peertest::PeerBackEndTest {
protected:
    QString peerScript() const override { return QStringLiteral(CONTROLLER_PEER); }
    void TearDown() override {
        TransController::clearInstance();
        MainSubPanelControllerNotify::clearInstance();
        MainProjectDataManagerNotify::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        {
            // The power controller's destruction gives its last frame 5 s on the clock; moved by hand.
            ManualClock clock;
            Clock::install(&clock);
            std::atomic<bool> done{false};
            std::thread mover([&] {
                while (!done.load()) {
                    clock.advance(std::chrono::milliseconds(500));
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            PowerController::clearInstance();
            done = true;
            mover.join();
            Clock::install(nullptr);
        }
        PeerBackEndTest::TearDown();
    }

    // The back-end's stored status record.
    QString currentStatusFile() const { return storedFile("CurrentStatusB.xml"); }
};

TEST_F(BackEndTest, StatusRefreshSelectionAndTransitionsThroughAProjectLoad) {
    auto* cs = MainCurrentStatusManagerCallBack::getInstance();
    int refreshes = 0;
    QObject::connect(cs, &MainCurrentStatusManagerCallBack::signalGetCurrentStatusCallBack,
                     [&] { ++refreshes; });
    auto* project = MainProjectDataManagerNotify::getInstance();
    QStringList seen;
    auto note = [&](const char* what) { return [&, what] { seen << what; }; };
    QObject::connect(project, &MainProjectDataManagerNotify::signalStopUpdateVideoView, note("stop"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectTitleData, note("title"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectTransData, note("trans"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectEffectData, note("effect"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectLogoData, note("logo"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectAUXData, note("aux"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectCAMData, note("cam"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalProjectSystemSetupData, note("setup"));
    QObject::connect(project, &MainProjectDataManagerNotify::signalFinishLoadProject, [&](bool isDefault) {
        seen << (isDefault ? "finish default" : "finish");
        // As the main controller's chain does once a project is in.
        cs->reloadCurrentStatusFromCommon();
    });
    project->initialize(factory_.get());

    // Registration at the status service and the first refresh, from the factory data.
    cs->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return refreshes > 0; }));
    EXPECT_GE(cs->clientId(), 1);

    // The seeded transitions load in batches; meanwhile no stray refresh signal came.
    auto* trans = TransController::getInstance();
    int transLoads = 0;
    QObject::connect(trans, &TransController::signalsInitializeTransCtrl, [&] { ++transLoads; });
    trans->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return transLoads == 1; }));
    ASSERT_EQ(trans->loadTransData()->size(), 6u);
    ASSERT_NE(trans->getTrans(3), nullptr);
    EXPECT_EQ(trans->getTrans(3)->name, L"Trans 3");
    EXPECT_EQ(refreshes, 1);

    // A selection reaches the back-end once mirroring is on: another panel reads it, and the stored
    // record holds it.
    cs->setInputID(1002);
    EXPECT_NE(cs->getInputID(), 1002);
    cs->initializeFinished(true);
    cs->setInputID(1003);
    // The request goes out on its own: the other panel asks until the back-end has it.
    QString answer;
    for (int i = 0; i < 100 && answer != "input 1003"; ++i) {
        command("input");
        answer = line("input ");
    }
    EXPECT_EQ(answer, "input 1003");
    const QString stored = currentStatusFile();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(lints(stored));
    ASSERT_TRUE(waitFor([&] {
        QFile f(stored);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("1003");
    }));

    // A project stored and loaded by the other panel: mirroring goes off at the start, the reload
    // signals come in order once it is in, and the refresh after it signals once.
    command("save Seeded");
    ASSERT_EQ(line("saved"), "saved");
    command("load 1");
    EXPECT_EQ(line("load "), "load 0");
    EXPECT_EQ(line("load "), "load 2");
    ASSERT_TRUE(waitFor([&] { return seen.size() == 9 && refreshes == 2 && transLoads == 2; }));
    EXPECT_EQ(seen,
              (QStringList{"stop", "title", "trans", "effect", "logo", "aux", "cam", "setup", "finish"}));
    EXPECT_FALSE(cs->enabled());
    EXPECT_EQ(trans->loadTransData()->size(), 6u);
    // Everything asked for is in: a round trip through the status service brings no further signal.
    command("input");
    EXPECT_FALSE(line("input ").isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
}

// The sub panel's end played by the peer: one notify registration however often the link is made,
// and its notifications arrive as the adapter's signals.
TEST_F(BackEndTest, SubPanelNotificationsArriveAsSignals) {
    auto* sub = MainSubPanelControllerNotify::getInstance();
    QStringList seen;
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendCameraTabShow,
                     [&](bool on) { seen << QString("camtab %1").arg(on); });
    QObject::connect(sub, &MainSubPanelControllerNotify::signalSendQEventNotify,
                     [&](SubCommonDefine::KEYBOARD_TYPE& k) { seen << QString("key %1").arg(int(k)); });
    QObject::connect(sub, &MainSubPanelControllerNotify::signalMediaPlayerOpened,
                     [&](bool on) { seen << QString("opened %1").arg(on); });
    QObject::connect(sub, &IMainSubPanelControllerNotify::signalEnterRecordingPanel, [&] { seen << "rec"; });
    sub->initialize(factory_.get());
    sub->initialize(factory_.get());
    ASSERT_NE(sub->getISubPanelController(), nullptr);
    EXPECT_EQ(line("subregistered"), "subregistered 1");
    for (const char* c :
         {"sub sendCameraTabShowNotify 1", "sub sendQEventNotify 5", "sub MediaPlayerOpenNotify 1",
          "sub sendCamInitStatusNotify 1 2 1 0 0", "sub enterRecordingPanel"})
        command(c);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (QStringList{"camtab 1", "key 5", "opened 1", "rec"}));
    EXPECT_EQ(sub->getCamInitStatus().camID, -1);
    // No second registration reached the peer meanwhile.
    EXPECT_TRUE(line("subregistered", 200).isEmpty());
}

TEST_F(BackEndTest, PowerOffFromThisPanelEndsTheBackEndsRun) {
    auto* power = PowerController::getInstance();
    int willPowerOff = 0, powerOff = 0;
    QObject::connect(power, &IPowerController::signalWillPowerOff, [&] { ++willPowerOff; });
    QObject::connect(power, &IPowerController::signalPowerOff, [&] { ++powerOff; });
    power->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return power->clientId() != -1; }));

    power->KeyRelease();
    ASSERT_TRUE(waitFor([&] { return willPowerOff == 1; }));
    EXPECT_EQ(line("willpoweroff"), "willpoweroff");

    power->WillPowerOff();
    ASSERT_TRUE(waitFor([&] { return powerOff == 1; }));
    EXPECT_EQ(line("poweroff"), "poweroff");
    // The window has closed: the panel lets go, with the id the service gave it (the peer has let go
    // already: the unit goes down on this panel's release).
    const int closesBefore = backEndLogLinesWith("[PowerManager] 700: closeClient");
    power->powerOffBack();
    ASSERT_TRUE(
        waitFor([&] { return backEndLogLinesWith("[PowerManager] 700: closeClient") > closesBefore; }));
    command("exit");
    const QString exit = line("exit ", 120000);
    EXPECT_EQ(exit, "exit 0");
    bool delayed = false;
    for (QString j = line("journal ", 1000); !j.isEmpty(); j = line("journal ", 1000))
        delayed = delayed || j.contains("poweroff 60");
    EXPECT_TRUE(delayed);
}

} // namespace
