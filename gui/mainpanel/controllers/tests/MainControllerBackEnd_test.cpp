// The main controller against the real back-end (tools/doubles/ucsfixture, its root filled by the
// project seeder), in-process on a Qt event loop as the main panel at its endpoint, with the real
// process factory; the sub panel is played by the Python frame peer (main_peer.py), which prints every
// call the main panel makes on it.
#include <mainpaneltest/BackEndPeer.h>
#include <mainpaneltest/NextTestSupport.h>

#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// QCoreApplication keeps references to these two for its whole life, so they have static storage;
// as locals of SetUp() they would be gone while the application still read them.
int gArgc = 1;
char gArg0[] = "mainpanel_main_backend_tests";
char* gArgv[] = {gArg0, nullptr};

using peertest::waitFor;

class MainBackEndTest : public testing_support::TempRoot, protected peertest::BackEndPeer {
protected:
    void SetUp() override {
        // Qt allows one application object per process, so the first test makes it and later ones
        // find it. It is not deleted between tests.
        if (!QCoreApplication::instance())
            new QCoreApplication(gArgc, gArgv);
        if (!backEndBuilt())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"mainpanel");
        ASSERT_TRUE(startPeer(QStringLiteral(MAIN_PEER),
                              QString::fromStdString(tempRoot.root().string()) + "/peer-tmp", true));
        // The binding is in place before the controller exists and is taken back in TearDown()
        // after the controller is cleared, so no controller works on a binding_ that died with its
        // fixture.
        NextController::setVideoBindingForTest(&binding_);
        main_ = MainController::getInstance();
    }
    void TearDown() override {
        // GoogleTest calls this even when SetUp() skipped or failed half way, so these steps must
        // also work without a main_ or a running peer.
        MainController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        stopPeer();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }

    int count(const QString& text) {
        // Fetches the peer's new output first, so the number is that of the moment of the call.
        readLines();
        return static_cast<int>(lines_.count(text));
    }

    nexttest::FakeBinding binding_;
    MainController* main_ = nullptr;
};

TEST_F(MainBackEndTest, TheFirstStatusReplyEndsTheStartUpAndStartsTheSubPanelOnce) {
    int shown = 0;
    // Connected before initialize(), so that a signal sent during the call itself is counted too.
    QObject::connect(main_, &IMainController::signalCloseStartDialog, [&] { ++shown; });
    ASSERT_TRUE(main_->initialize());
    ASSERT_NE(main_->getMainPanelFactoryInstance(), nullptr);
    EXPECT_TRUE(main_->missingLinks().empty());
    ASSERT_TRUE(waitFor([&] { return shown > 0; }, 120000))
        << "no first status reply was handled; still waiting for the controllers: "
        << (main_->isFinishedInit() ? "none" : "some");
    EXPECT_FALSE(main_->isFirstInit());
    EXPECT_FALSE(line("sub StartSub", 30000).isEmpty());

    // Nothing more starts the sub panel: a second initialize() does nothing.
    EXPECT_TRUE(main_->initialize());
    QElapsedTimer quiet;
    quiet.start();
    // The condition looks at the clock alone: the wait gives a late second start two seconds to
    // show up before the counts are checked.
    waitFor([&] { return quiet.elapsed() > 2000; });
    // Zero, not one: line() above already took the first call, so what is counted here is a
    // repeat.
    EXPECT_EQ(count("sub StartSub"), 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(MainBackEndTest, AProjectLoadedByAnotherPanelBringsOneCutAndOneLoadFinish) {
    int shown = 0, tapCuts = 0;
    QObject::connect(main_, &IMainController::signalCloseStartDialog, [&] { ++shown; });
    QObject::connect(main_, &IMainController::signalTapCutForLoadProject, [&] { ++tapCuts; });
    main_->initialize();
    ASSERT_TRUE(waitFor([&] { return shown > 0; }, 120000));
    ASSERT_FALSE(line("sub StartSub", 30000).isEmpty());
    auto cuts = [&] {
        return static_cast<int>(std::count(binding_.calls.begin(), binding_.calls.end(), "takeCut"));
    };
    // The start-up may have cut already, so the load is judged by the difference.
    const int cutsBefore = cuts();

    command("save Seeded");
    // The load is sent after the save has been confirmed, so the two do not overlap in the
    // back-end.
    ASSERT_EQ(line("saved"), "saved");
    command("load 1");
    ASSERT_FALSE(line("sub projectLoadFinish", 120000).isEmpty()) << "the reload did not complete";
    EXPECT_TRUE(waitFor([&] { return cuts() > cutsBefore; }, 30000)) << "the back-end's cut did not come";
    QElapsedTimer quiet;
    quiet.start();
    // The cut has come by now; three more seconds would bring out a second one.
    waitFor([&] { return quiet.elapsed() > 3000; });
    EXPECT_EQ(tapCuts, 1);
    EXPECT_EQ(cuts(), cutsBefore + 1);
    EXPECT_EQ(count("sub projectLoadFinish"), 0);
    EXPECT_EQ(shown, 1);
}

} // namespace
