// The controllers against the real back-end (tools/doubles/ucsfixture, its root seeded with six
// transitions), in-process on a Qt event loop as the main panel at its endpoint; a panel played by
// the Python frame peer (controller_peer.py) at the sub panel's identity reads what reached the
// back-end, stores and loads a project, and follows the power-off.
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelcontrollers/MainSubPanelControllerNotify.h>
#include <mainpanelcontrollers/PowerController.h>
#include <mainpanelcontrollers/TransController.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

int gArgc = 1;
char gArg0[] = "mainpanelcontrollers_backend_tests";
char* gArgv[] = {gArg0, nullptr};

// Runs the Qt event loop until done() holds or the guard has passed; the result of done().
template <class F> bool waitFor(F done, int guardMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(500);
    }
    return true;
}

class BackEndTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        if (!QCoreApplication::instance())
            new QCoreApplication(gArgc, gArgv);
        if (QString::fromLatin1(PEER_UCS).isEmpty())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"mainpanel");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", PEER_PYTHONPATH);
        env.insert("ORVANTA_BUILD", PEER_BUILD);
        env.insert("UCS_PROGRAM", PEER_UCS);
        env.insert("SYSDAEMONS", PEER_SYSDAEMONS);
        env.insert("PTC_WORKERS", PEER_WORKERS);
        env.insert("PTC_CATALOGUE", PEER_CATALOGUE);
        // The peer's back-end makes its own root; this process keeps the test's.
        for (const char* v : {"QV_ROOT", "QV_PREFIX", "QV_DATA", "PTC_TEST_IDENTITY_BASE"})
            env.remove(QString::fromLatin1(v));
        const QString tmp = QString::fromStdString(tempRoot.root().string()) + "/peer-tmp";
        QDir().mkpath(tmp);
        env.insert("TMPDIR", tmp);
        peer_.setProcessEnvironment(env);
        peer_.setProgram("/usr/bin/python3");
        peer_.setArguments({QStringLiteral(CONTROLLER_PEER)});
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer_.start();
        ASSERT_TRUE(peer_.waitForStarted(30000));
        const QString ready = line("ready ", 180000);
        ASSERT_FALSE(ready.isEmpty()) << "the back-end did not start";
        const QStringList words = ready.split(' ');
        backEndRoot_ = words.value(2);
        backEndLog_ = words.value(3);
        PTC::setIdentityBase(words.value(1).toLong());
        factory_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(factory_->initialize());
    }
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
        factory_.reset();
        if (peer_.state() != QProcess::NotRunning) {
            peer_.write("quit\n");
            peer_.closeWriteChannel();
            if (!peer_.waitForFinished(90000))
                peer_.kill();
        }
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }

    void command(const QString& c) { peer_.write((c + "\n").toUtf8()); }
    // The next line of the peer that starts with prefix (other lines are kept); empty after the guard.
    QString line(const QString& prefix, int guardMs = 60000) {
        QString found;
        waitFor(
            [&] {
                while (peer_.canReadLine())
                    lines_ << QString::fromUtf8(peer_.readLine()).trimmed();
                for (int i = 0; i < lines_.size(); ++i) {
                    if (lines_[i].startsWith(prefix)) {
                        found = lines_.takeAt(i);
                        return true;
                    }
                }
                peer_.waitForReadyRead(20);
                return false;
            },
            guardMs);
        return found;
    }
    // Lines of the back-end's log that contain part.
    int backEndLogLinesWith(const QString& part) const {
        QFile f(backEndLog_);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(f.readAll()).count(part);
    }
    // The back-end's stored status record.
    QString currentStatusFile() const {
        QDirIterator it(backEndRoot_ + "/orvanta", {"CurrentStatusB.xml"}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    QProcess peer_;
    QStringList lines_;
    QString backEndRoot_;
    QString backEndLog_;
    std::unique_ptr<MainPanelFactory> factory_;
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
    QProcess lint;
    lint.start("xmllint", {"--noout", stored});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0);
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
