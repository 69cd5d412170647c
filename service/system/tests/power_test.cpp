// The power-off sequence with panels and worker links as in-process objects: who is told what, in which
// order the log lines come, and that the power status is released once, by the last acknowledgement
// or by the timer.
#include <svcsystem/PowerManager.h>
#include <svcsystem/PowerStatus.h>

#include "DeviceFakes.h"
#include <fixtures/system/SystemSetupFixture.h>
#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <svchardware/UtilityDeviceController.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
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

    using Worker = PowerManager::Worker;

    // A manager whose workers answer through the test: each registration and power-off request is
    // journalled; a worker gives ids from its own counter (streaming 11.., recording 21.., media 31..),
    // at once or when the test lets the held replies go.
    void make(std::chrono::milliseconds timeout, bool withWorkers = true) {
        PowerManager::Workers w;
        if (withWorkers) {
            w.streamingPowerOff = [this](int id) { requests.push_back("streaming " + std::to_string(id)); };
            w.recordingPowerOff = [this](int id) { requests.push_back("recording " + std::to_string(id)); };
            w.mediaPlayerPowerOff = [this](int id) { requests.push_back("player " + std::to_string(id)); };
            w.registerWith = [this](PowerManager* m, Worker worker) {
                const int k = static_cast<int>(worker);
                ++registrations[k];
                held.push_back({worker, ++given[k]});
                if (answerAtOnce)
                    answer(m);
                return true;
            };
            w.connections = [this](Worker worker) { return connections[static_cast<int>(worker)].load(); };
            w.connected = [this](Worker worker) { return up[static_cast<int>(worker)]; };
            // Tasks for the serving thread come from the timer thread: the test runs them.
            w.post = [this](std::function<void()> task) {
                std::lock_guard<std::mutex> lock(postedLock);
                posted.push_back(std::move(task));
                postedWake.notify_all();
            };
        }
        manager = std::make_unique<PowerManager>(w, timeout);
    }
    // The workers' held client-id replies, in the order the registrations came.
    void answer(PowerManager* m) {
        auto replies = std::move(held);
        held.clear();
        for (const auto& r : replies) {
            if (r.first == Worker::Streaming)
                m->getClientIDCallBack(r.second);
            else if (r.first == Worker::Recording)
                m->setClientID(r.second);
            else
                m->setPlayerClientID(r.second);
        }
    }
    // Runs the tasks posted to the serving thread once there are n of them.
    bool runPosted(size_t n) {
        std::vector<std::function<void()>> tasks;
        {
            std::unique_lock<std::mutex> lock(postedLock);
            if (!postedWake.wait_for(lock, 20s, [&] { return posted.size() >= n; }))
                return false;
            tasks.swap(posted);
        }
        for (auto& task : tasks)
            task();
        return true;
    }
    void acknowledgeAll() {
        manager->powerOffCallBack();
        manager->powerOffRecordingCallBack();
        manager->powerOffMediaPlayerCallBack();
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
    bool answerAtOnce = true;
    std::vector<std::pair<Worker, int>> held;
    int given[3] = {10, 20, 30};
    int registrations[3] = {0, 0, 0};
    std::atomic<unsigned> connections[3] = {{1}, {1}, {1}};
    bool up[3] = {true, true, true};
    std::mutex postedLock;
    std::condition_variable postedWake;
    std::vector<std::function<void()>> posted;
};

// Only the lines of the given texts, in the order they came.
std::vector<std::string> only(const std::vector<std::string>& got, const std::vector<std::string>& texts) {
    std::vector<std::string> seen;
    for (const std::string& l : got)
        if (std::find(texts.begin(), texts.end(), l) != texts.end())
            seen.push_back(l);
    return seen;
}

TEST_F(Power, AllAcknowledgementsAndTheLastCloseReleaseOnceBeforeTheTimer) {
    make(30s);
    Panel a, b;
    join(a);
    join(b);
    EXPECT_EQ((std::vector<int>{a.id, b.id}), (std::vector<int>{1, 2}));
    // The workers were registered with once, at the first panel.
    EXPECT_EQ(std::vector<int>(registrations, registrations + 3), (std::vector<int>{1, 1, 1}));
    manager->powerOff();
    // The ids the workers gave are used; every panel is told; the audio is muted.
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "recording 21", "player 31"}));
    EXPECT_EQ(a.heard, std::vector<std::string>{"powerOff"});
    EXPECT_EQ(b.heard, std::vector<std::string>{"powerOff"});
    const auto utilityLines = journal.lines();
    EXPECT_NE(std::find(utilityLines.begin(), utilityLines.end(), "utility.setSystemAudioStatus 0"),
              utilityLines.end())
        << "the audio output is muted";
    acknowledgeAll();
    manager->closeClient(a.id);
    manager->closeClient(77); // not registered: nothing
    EXPECT_FALSE(released());
    manager->closeClient(b.id);
    EXPECT_TRUE(released());
    // The main thread's wait ends once the power-off's lines are written, the cancelled wait's too.
    manager->inProcessing();
    const std::vector<std::string> got = lines();
    EXPECT_EQ(
        only(got, {"startPowerOffTimer run", "powerOffCallBack", "powerOffRecordingCallBack",
                   "powerOffMediaPlayerCallBack", "closeClient", "tryPowerOff going OK",
                   "forcePowerOff exitProcess done", "timeoutPowerOff canceled", "runTimeoutOff thread end"}),
        (std::vector<std::string>{"startPowerOffTimer run", "powerOffCallBack", "powerOffRecordingCallBack",
                                  "powerOffMediaPlayerCallBack", "closeClient", "closeClient",
                                  "tryPowerOff going OK", "forcePowerOff exitProcess done",
                                  "timeoutPowerOff canceled", "runTimeoutOff thread end"}));
    EXPECT_EQ(std::count(got.begin(), got.end(), "runTimeoutOff thread begin"), 1);
    EXPECT_EQ(
        only(got, {"getClientIDCallBack 11", "setClientID 21", "setPlayerClientID 31", "powerOff(11) sent",
                   "powerOffRecording(21) sent", "powerOffMediaPlayer(31) sent", "startPowerOffTimer run"}),
        (std::vector<std::string>{"getClientIDCallBack 11", "setClientID 21", "setPlayerClientID 31",
                                  "powerOff(11) sent", "powerOffRecording(21) sent",
                                  "powerOffMediaPlayer(31) sent", "startPowerOffTimer run"}));
}

TEST_F(Power, WithoutAcknowledgementsTheTimerForcesThePowerOff) {
    make(150ms, false);
    Panel a;
    join(a);
    // The main thread's wait ends with the release, once the timer thread's lines are written.
    auto waiter = std::async(std::launch::async, [this] { manager->inProcessing(); });
    const auto start = std::chrono::steady_clock::now();
    manager->powerOff();
    EXPECT_TRUE(requests.empty()) << "no worker link: no request";
    ASSERT_EQ(waiter.wait_for(20s), std::future_status::ready);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    const auto got = lines();
    EXPECT_EQ(
        only(got, {"startPowerOffTimer run", "timeoutPowerOff expired, exec FORCE OFF",
                   "forcePowerOff exitProcess done", "runTimeoutOff thread end", "tryPowerOff going OK"}),
        (std::vector<std::string>{"startPowerOffTimer run", "timeoutPowerOff expired, exec FORCE OFF",
                                  "forcePowerOff exitProcess done", "runTimeoutOff thread end"}));
}

// A power-off that comes before a worker's client id: nothing goes to that worker with no id; the
// request goes when the id comes, with that id; the registration in flight is not repeated.
TEST_F(Power, ARequestWaitsForTheClientIdItNeedsAndGoesWithIt) {
    answerAtOnce = false;
    make(30s);
    Panel a;
    join(a);
    manager->powerOff();
    EXPECT_TRUE(requests.empty()) << "no request without the worker's id";
    EXPECT_EQ(std::vector<int>(registrations, registrations + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(a.heard, std::vector<std::string>{"powerOff"}) << "the panels are told at once";
    answer(manager.get());
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "recording 21", "player 31"}));
    acknowledgeAll();
    manager->closeClient(a.id);
    EXPECT_TRUE(released());
    manager->inProcessing();
    const auto got = lines();
    EXPECT_EQ(
        only(got, {"powerOff waits for the streaming service's client id",
                   "powerOffRecording waits for the recording service's client id",
                   "powerOffMediaPlayer waits for the media service's client id", "startPowerOffTimer run",
                   "getClientIDCallBack 11", "powerOff(11) sent", "tryPowerOff going OK"}),
        (std::vector<std::string>{"powerOff waits for the streaming service's client id",
                                  "powerOffRecording waits for the recording service's client id",
                                  "powerOffMediaPlayer waits for the media service's client id",
                                  "startPowerOffTimer run", "getClientIDCallBack 11", "powerOff(11) sent",
                                  "tryPowerOff going OK"}));
    EXPECT_EQ(std::find(got.begin(), got.end(), "timeoutPowerOff expired, exec FORCE OFF"), got.end());
}

// The workers were never registered with (no panel registered at the power manager): the power-off
// registers and waits. A worker that answers with no id is still waited for.
TEST_F(Power, APowerOffWithNoRegistrationRegistersAndWaits) {
    answerAtOnce = false;
    make(30s);
    manager->powerOff();
    EXPECT_EQ(std::vector<int>(registrations, registrations + 3), (std::vector<int>{1, 1, 1}));
    manager->setClientID(0);
    EXPECT_TRUE(requests.empty());
    answer(manager.get());
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "recording 21", "player 31"}));
}

// A worker restarted since the registration knows none of the old ids: the power manager registers
// again, at the next panel's registration or at the power-off, and never sends the old id.
TEST_F(Power, ARestartedWorkerIsRegisteredWithAgainAndItsOldIdNeverUsed) {
    struct Case {
        const char* name;
        bool panelRegistersAfterTheRestart;
    };
    for (const Case c : {Case{"at the next panel", true}, Case{"at the power-off", false}}) {
        SCOPED_TRACE(c.name);
        manager.reset();
        PowerStatus::clearup();
        requests.clear();
        held.clear();
        answerAtOnce = true;
        std::fill(registrations, registrations + 3, 0);
        for (auto& c : connections)
            c = 1;
        given[0] = 10, given[1] = 20, given[2] = 30;
        make(30s);
        Panel a, b;
        join(a); // streaming 11, recording 21, media 31
        connections[static_cast<int>(Worker::Recording)] = 2;
        answerAtOnce = false;
        if (c.panelRegistersAfterTheRestart) {
            join(b);
            EXPECT_EQ(std::vector<int>(registrations, registrations + 3), (std::vector<int>{1, 2, 1}))
                << "only the restarted worker";
        }
        manager->powerOff();
        EXPECT_EQ(std::vector<int>(registrations, registrations + 3), (std::vector<int>{1, 2, 1}))
            << "the restarted worker once more, in all";
        EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "player 31"}));
        answer(manager.get());
        EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "player 31", "recording 22"}));
        const auto got = lines();
        EXPECT_NE(std::find(got.begin(), got.end(), "the recording service was restarted: registering again"),
                  got.end());
    }
}

// A worker found lost at the power-off (stopped, or restarted and not yet connected again) is
// registered with from the serving thread once it is connected again; its old id is never sent.
TEST_F(Power, AWorkerLostAtThePowerOffIsRegisteredWithOnceItIsBack) {
    make(30s);
    Panel a;
    join(a);
    up[static_cast<int>(Worker::Recording)] = false;
    answerAtOnce = false;
    manager->powerOff();
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "player 31"}));
    EXPECT_EQ(registrations[1], 1) << "no registration over a lost connection";
    manager->setClientID(21); // a late reply of the old process
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "player 31"}));
    up[static_cast<int>(Worker::Recording)] = true;
    connections[static_cast<int>(Worker::Recording)] = 2;
    ASSERT_TRUE(runPosted(1));
    EXPECT_EQ(registrations[1], 2);
    answer(manager.get());
    EXPECT_EQ(requests, (std::vector<std::string>{"streaming 11", "player 31", "recording 22"}));
    acknowledgeAll();
    manager->closeClient(a.id);
    EXPECT_TRUE(released());
    manager->inProcessing();
    const auto got = lines();
    EXPECT_NE(std::find(got.begin(), got.end(),
                        "the recording service is not connected: registering once it is back"),
              got.end());
}

// A worker without a proxy is asked nothing and is registered with once it has one.
TEST_F(Power, AWorkerWithoutAProxyIsRegisteredWithWhenItHasOne) {
    bool recordingProxy = false;
    PowerManager::Workers w;
    w.recordingPowerOff = [this](int id) { requests.push_back("recording " + std::to_string(id)); };
    w.registerWith = [&](PowerManager* m, Worker worker) {
        if (worker != Worker::Recording || !recordingProxy)
            return false;
        ++registrations[1];
        m->setClientID(5);
        return true;
    };
    manager = std::make_unique<PowerManager>(w, 30s);
    Panel a, b;
    join(a);
    EXPECT_EQ(registrations[1], 0);
    recordingProxy = true;
    join(b);
    EXPECT_EQ(registrations[1], 1);
    manager->powerOff();
    EXPECT_EQ(requests, (std::vector<std::string>{"recording 5"}));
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

// A panel started while the power-off is under way (one that joins from inside another panel's
// notice, and one that joins after the notices) is told too, once, and the release waits for its close.
TEST_F(Power, APanelThatRegistersDuringThePowerOffIsToldOnceAndItsCloseCounts) {
    make(30s);
    struct Joining : Panel {
        std::function<void()> onPowerOff;
        void powerOff() override {
            Panel::powerOff();
            if (onPowerOff)
                onPowerOff();
        }
    };
    Joining a;
    Panel b, c;
    join(a);
    a.onPowerOff = [&] { join(b); };
    manager->powerOff();
    join(c);
    EXPECT_EQ(a.heard, std::vector<std::string>{"powerOff"});
    EXPECT_EQ(b.heard, std::vector<std::string>{"powerOff"}) << "joined while the panels were told";
    EXPECT_EQ(c.heard, std::vector<std::string>{"powerOff"}) << "joined after the panels were told";
    acknowledgeAll();
    manager->closeClient(a.id);
    manager->closeClient(b.id);
    EXPECT_FALSE(released()) << "the panel that joined last has not closed";
    manager->closeClient(c.id);
    EXPECT_TRUE(released());
    manager->inProcessing();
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
