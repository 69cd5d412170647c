// The power-off sequence with panels and worker links as in-process objects: who is told what, in which
// order the log lines come, and that the power status is released once, by the last acknowledgement
// or by the timer.
#include <svcsystem/PowerManager.h>
#include <svcsystem/PowerStatus.h>

#include "DeviceFakes.h"
#include "SystemSetupFixture.h"
#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <svchardware/UtilityDeviceController.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Panel : IPowerManagerCallBack, IPowerManagerNotify {
    int id = 0;
    std::vector<std::string> heard;
    void getClientID(int clientID) override { id = clientID; }
    void powerOn() override { heard.push_back("powerOn"); }
    void powerOff() override { heard.push_back("powerOff"); }
    void willPowerOffNotify() override { heard.push_back("willPowerOffNotify"); }
};

class Power : public testing_support::TempRoot {
protected:
    void SetUp() override {
        INIT_LOGGING(L"Common");
        IUtilityDeviceController::setInstanceForTest(&utility);
        PowerStatus::clearup();
    }
    void TearDown() override {
        manager.reset();
        PowerStatus::clearup();
        IUtilityDeviceController::setInstanceForTest(nullptr);
        UNINIT_LOGGING();
    }

    // A manager whose workers answer through the test: each power-off request is journalled.
    void make(std::chrono::milliseconds timeout, bool withWorkers = true) {
        PowerManager::Workers w;
        if (withWorkers) {
            w.streamingPowerOff = [this](int id) { requests.push_back("streaming " + std::to_string(id)); };
            w.recordingPowerOff = [this](int id) { requests.push_back("recording " + std::to_string(id)); };
            w.mediaPlayerPowerOff = [this](int id) { requests.push_back("player " + std::to_string(id)); };
            w.registerWithWorkers = [this](PowerManager* m) {
                ++registrations;
                m->getClientIDCallBack(10 + registrations);
                m->setClientID(20 + registrations);
                m->setPlayerClientID(30 + registrations);
            };
        }
        manager = std::make_unique<PowerManager>(w, timeout);
    }
    void join(Panel& p) {
        manager->registerCallBack(&p);
        manager->registerNotify({&p, p.id});
    }
    // The texts of the power manager's lines, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const LoggedLine& l : log.lines()) {
            // "[PowerManager] 700: text"
            auto at = l.text.find("[PowerManager] ");
            auto text = at == std::string::npos ? at : l.text.find(": ", at);
            if (text != std::string::npos)
                out.push_back(l.text.substr(text + 2));
        }
        return out;
    }
    bool released() { return !PowerStatus::getInstance()->isAlive(); }
    bool waitReleased(std::chrono::milliseconds bound) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!released() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        return released();
    }

    LogCapture log;
    device_fakes::DeviceJournal journal;
    device_fakes::FakeUtilityDeviceController utility{journal};
    std::unique_ptr<PowerManager> manager;
    std::vector<std::string> requests;
    int registrations = 0;
};

TEST_F(Power, AllAcknowledgementsAndTheLastCloseReleaseOnceBeforeTheTimer) {
    make(30s);
    Panel a, b;
    join(a);
    join(b);
    EXPECT_EQ((std::vector<int>{a.id, b.id}), (std::vector<int>{1, 2}));
    manager->powerOff();
    // The last registration's worker ids are used; every panel is told; the audio is muted.
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 12", "recording 22", "player 32"}));
    EXPECT_EQ(a.heard, std::vector<std::string>{"powerOff"});
    EXPECT_EQ(b.heard, std::vector<std::string>{"powerOff"});
    const auto utilityLines = journal.lines();
    EXPECT_NE(std::find(utilityLines.begin(), utilityLines.end(), "utility.setSystemAudioStatus 0"),
              utilityLines.end())
        << "the audio output is muted";
    manager->powerOffCallBack();
    manager->powerOffRecordingCallBack();
    manager->powerOffMediaPlayerCallBack();
    manager->closeClient(a.id);
    manager->closeClient(77); // not registered: nothing
    EXPECT_FALSE(released());
    manager->closeClient(b.id);
    EXPECT_TRUE(released());
    manager.reset(); // joins the timer thread, whose cancelled wait has run its handler
    const std::vector<std::string> got = lines();
    const std::vector<std::string> order = {"startPowerOffTimer run",
                                            "powerOffCallBack",
                                            "powerOffRecordingCallBack",
                                            "powerOffMediaPlayerCallBack",
                                            "closeClient",
                                            "closeClient",
                                            "tryPowerOff going OK",
                                            "forcePowerOff exitProcess done"};
    std::vector<std::string> seen;
    for (const std::string& l : got)
        if (std::find(order.begin(), order.end(), l) != order.end())
            seen.push_back(l);
    EXPECT_EQ(seen, order);
    EXPECT_EQ(std::count(got.begin(), got.end(), "forcePowerOff exitProcess done"), 1);
    // The cancelled wait's handler logs from the timer thread: after the release began, once, but it
    // may come before or after the release's own line.
    const auto going = std::find(got.begin(), got.end(), "tryPowerOff going OK");
    EXPECT_EQ(std::count(going, got.end(), "timeoutPowerOff canceled"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "timeoutPowerOff canceled"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "runTimeoutOff thread begin"), 1);
}

TEST_F(Power, WithoutAcknowledgementsTheTimerForcesThePowerOff) {
    make(150ms, false);
    Panel a;
    join(a);
    // The main thread's wait ends with the release.
    auto waiter = std::async(std::launch::async, [] { PowerStatus::getInstance()->inProcessing(); });
    const auto start = std::chrono::steady_clock::now();
    manager->powerOff();
    EXPECT_TRUE(requests.empty()) << "no worker link: no request";
    ASSERT_EQ(waiter.wait_for(20s), std::future_status::ready);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    manager.reset();
    const auto got = lines();
    EXPECT_NE(std::find(got.begin(), got.end(), "timeoutPowerOff expired, exec FORCE OFF"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "forcePowerOff exitProcess done"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "tryPowerOff going OK"), got.end());
}

TEST_F(Power, AnEarlyAcknowledgementStaysButTheReleaseNeedsEveryFlagAndNoPanel) {
    make(30s);
    Panel a;
    join(a);
    manager->powerOffCallBack(); // before any power-off
    manager->powerOffRecordingCallBack();
    manager->closeClient(a.id);
    EXPECT_FALSE(released()) << "the player has not acknowledged";
    manager->powerOffMediaPlayerCallBack();
    EXPECT_TRUE(released());
}

TEST_F(Power, ASecondPowerOffCancelsTheFirstWaitWhichForcesAtOnce) {
    make(30s);
    Panel a;
    join(a);
    manager->powerOff();
    EXPECT_FALSE(released());
    manager->powerOff();
    EXPECT_TRUE(waitReleased(20s));
    manager.reset();
    const auto got = lines();
    EXPECT_NE(std::find(got.begin(), got.end(), "timeoutPowerOff canceled"), got.end());
    EXPECT_EQ(std::count(got.begin(), got.end(), "forcePowerOff exitProcess done"), 1);
}

TEST_F(Power, AButtonPressWarnsEveryNotifyClientAndChangesNothing) {
    make(30s);
    Panel a, b, c;
    join(a);
    join(b);
    manager->registerCallBack(&c); // a callback only: not warned
    manager->unregisterNotify(b.id);
    PowerStatus::getInstance()->recievePowerOffSignal();
    PowerStatus::getInstance()->recievePowerOffSignal();
    EXPECT_EQ(a.heard, (std::vector<std::string>{"willPowerOffNotify", "willPowerOffNotify"}));
    EXPECT_TRUE(b.heard.empty());
    EXPECT_TRUE(c.heard.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(released());
    EXPECT_FALSE(manager->isForcedOff());
}

TEST(PowerStatusGate, AReleaseBeforeTheWaitEndsItAtOnceAndTwoReleasesAreOne) {
    PowerStatus::clearup();
    PowerStatus* status = PowerStatus::getInstance();
    ASSERT_NE(status, nullptr);
    status->exitProcess();
    status->exitProcess();
    status->inProcessing();
    EXPECT_FALSE(status->isAlive());
    PowerStatus::clearup();
}

// The system setup page's shutdown starts the power manager's sequence when the back-end has one:
// the panels are told, the timer runs, and nothing powers off before the main thread shuts down.
class ShutdownFromSetup : public SystemSetupFixture {};

TEST_F(ShutdownFromSetup, StartsThePowerOffSequence) {
    PowerStatus::clearup();
    {
        PowerManager power(PowerManager::Workers{}, std::chrono::milliseconds(100));
        Panel gui;
        power.registerCallBack(&gui);
        power.registerNotify({&gui, gui.id});
        make();
        ssfakes::Panel& p = addPanel();
        manager->setSystemShutdown(p.id);
        EXPECT_EQ(p.callback->args<int>("setSystemShutdownCallBack"),
                  std::vector<int>{SystemSetupDef::SYSTEMSETUP_SUCCESS});
        EXPECT_EQ(gui.heard, std::vector<std::string>{"powerOff"});
        PowerStatus::getInstance()->inProcessing(); // released by the timer
        manager->setSystemShutdown(99);             // unknown client: nothing more
        EXPECT_EQ(gui.heard.size(), 1u);
    }
    PowerStatus::clearup();
}

} // namespace
