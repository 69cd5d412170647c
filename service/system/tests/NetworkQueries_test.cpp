// The network page's reads beside the port-1000 worker: the bounded query runner on its own, then the
// system setup service with a live state whose reads wait at a gate (the interface reader's pauses for
// missing kernel flag files), answered by an owner thread that stands for the port-1000 worker.
#include <fixtures/system/SystemSetupFixture.h>

#include <svcsystem/NetworkQueries.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_capture/LogCapture.h>
#include <j4sys_nap.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace SystemSetupDef;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kGuard = 30s;

// A read waits here until the test opens it.
class Gate {
public:
    void wait() {
        std::unique_lock<std::mutex> lock(m_);
        ++waiting_;
        cv_.notify_all();
        cv_.wait_for(lock, kGuard, [this] { return open_; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    bool waitForWaiter() {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, kGuard, [this] { return waiting_ > 0; });
    }
    bool isOpen() {
        std::lock_guard<std::mutex> lock(m_);
        return open_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
    int waiting_ = 0;
};

// What the steps of the queries did, with the thread they ran on.
struct Record {
    std::mutex m;
    std::condition_variable cv;
    std::vector<bool> answers;
    std::vector<long long> lates;
    std::vector<std::thread::id> threads;
    Clock::time_point firstAnswer;

    NetworkQueries::Steps steps(std::function<void()> read) {
        NetworkQueries::Steps s;
        s.read = std::move(read);
        s.answer = [this](bool inTime) {
            std::lock_guard<std::mutex> lock(m);
            if (answers.empty())
                firstAnswer = Clock::now();
            answers.push_back(inTime);
            threads.push_back(std::this_thread::get_id());
            cv.notify_all();
        };
        s.late = [this](long long ms) {
            std::lock_guard<std::mutex> lock(m);
            lates.push_back(ms);
            threads.push_back(std::this_thread::get_id());
            cv.notify_all();
        };
        return s;
    }
    bool waitAnswers(size_t n) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, kGuard, [&] { return answers.size() >= n; });
    }
};

// The owner thread: steps posted to it run there, in order.
struct Owner {
    ControlWorker worker;
    std::thread::id id;
    Owner() {
        worker.post([this] { id = std::this_thread::get_id(); });
        worker.drain();
    }
    NetworkQueries::Post post() {
        return [this](std::function<void()> step) { worker.post(std::move(step)); };
    }
};

} // namespace

TEST(NetworkQueriesRunner, AReadWithinItsBoundIsAnsweredOnceOnTheOwnerThread) {
    Owner owner;
    Record rec;
    bool readDone = false;
    {
        NetworkQueries q(owner.post());
        ASSERT_TRUE(q.run(NetworkQueries::IPV4, 10s, rec.steps([&] { readDone = true; })));
        ASSERT_TRUE(rec.waitAnswers(1));
        q.drain();
        owner.worker.drain();
    }
    EXPECT_TRUE(readDone);
    EXPECT_EQ(std::vector<bool>{true}, rec.answers);
    EXPECT_TRUE(rec.lates.empty());
    EXPECT_EQ(std::vector<std::thread::id>{owner.id}, rec.threads);
}

TEST(NetworkQueriesRunner, AReadPastItsBoundIsAnsweredAtTheBoundThenEndsLate) {
    Owner owner;
    Record rec;
    Gate gate;
    NetworkQueries q(owner.post());
    const auto start = Clock::now();
    ASSERT_TRUE(q.run(NetworkQueries::SNMP, 200ms, rec.steps([&] { gate.wait(); })));
    ASSERT_TRUE(rec.waitAnswers(1));
    EXPECT_GE(rec.firstAnswer - start, 200ms);
    EXPECT_LT(rec.firstAnswer - start, 5s);
    EXPECT_FALSE(gate.isOpen());
    gate.open();
    q.drain();
    owner.worker.drain();
    EXPECT_EQ(std::vector<bool>{false}, rec.answers);
    ASSERT_EQ(1u, rec.lates.size());
    EXPECT_GE(rec.lates[0], 200);
    EXPECT_EQ((std::vector<std::thread::id>{owner.id, owner.id}), rec.threads);
}

TEST(NetworkQueriesRunner, AFullKindRefusesAtOnceAndHoldsNoOtherKind) {
    Owner owner;
    Record stuck, other;
    Gate gate;
    NetworkQueries q(owner.post());
    for (int i = 0; i < NetworkQueries::kMaxPending; ++i)
        ASSERT_TRUE(q.run(NetworkQueries::IPV4, 30s, stuck.steps([&] { gate.wait(); }))) << i;
    EXPECT_FALSE(q.run(NetworkQueries::IPV4, 30s, stuck.steps([] {})));
    // The SNMP read runs on its own worker while every IPv4 read waits.
    ASSERT_TRUE(q.run(NetworkQueries::SNMP, 30s, other.steps([] {})));
    ASSERT_TRUE(other.waitAnswers(1));
    EXPECT_EQ(std::vector<bool>{true}, other.answers);
    gate.open();
    q.drain();
    owner.worker.drain();
    EXPECT_EQ(std::vector<bool>(NetworkQueries::kMaxPending, true), stuck.answers);
    // Once the reads have ended there is room again.
    EXPECT_TRUE(q.run(NetworkQueries::IPV4, 30s, stuck.steps([] {})));
    q.drain();
}

TEST(NetworkQueriesRunner, StepsStillQueuedWhenTheQueriesEndDoNothing) {
    std::mutex m;
    std::vector<std::function<void()>> queued;
    Record rec;
    auto q = std::make_unique<NetworkQueries>([&](std::function<void()> step) {
        std::lock_guard<std::mutex> lock(m);
        queued.push_back(std::move(step));
    });
    ASSERT_TRUE(q->run(NetworkQueries::IPV6, 10s, rec.steps([] {})));
    q->drain();
    q.reset();
    ASSERT_EQ(1u, queued.size());
    queued[0]();
    EXPECT_TRUE(rec.answers.empty());
}

// ---- the service ----

namespace {
Gate* gNapGate = nullptr;
int gatedNap(const struct timespec*, void*) {
    if (gNapGate)
        gNapGate->wait();
    return 0;
}
} // namespace

// The live state: eth0's configuration file says DHCP; the kernel flag files of eth0 are missing under
// the live root, so the interface reader pauses (at the gate) before it gives up on them.
class NetworkPageReads : public SystemSetupFixture {
protected:
    void SetUp() override {
        SystemSetupFixture::SetUp();
        INIT_LOGGING(L"svcsystem_tests"); // the service's waits are logged
        const char* live = getenv("J4SYS_LIVE_ROOT");
        hadLive_ = live != nullptr;
        savedLive_ = live ? live : "";
        tempRoot.writeFile(
            tempRoot.root() / "live/proc/net/route",
            "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n");
        tempRoot.writeFile(tempRoot.root() / "live/proc/sys/kernel/hostname", "appliance\n");
        setenv("J4SYS_LIVE_ROOT", (tempRoot.root() / "live").c_str(), 1);
        tempRoot.writeFile(tempRoot.sys("/etc/sysconfig/network-scripts/ifcfg-eth0"),
                           "DEVICE=eth0\nONBOOT=yes\nBOOTPROTO=dhcp\n");
        gNapGate = &gate;
        j4sys_set_nap_hook(&gatedNap, nullptr);
        setup->setHostName(L"studio");
        setup->setIPV4Mode(IPV4MANUAL);
        setup->setIPV4IPAddress(L"192.168.10.20");
        ASSERT_TRUE(setup->save());
    }
    void TearDown() override {
        gate.open();
        if (manager)
            manager->drainNetworkQueries();
        owner.worker.drain();
        manager.reset();
        UNINIT_LOGGING();
        SystemSetupFixture::TearDown();
        j4sys_set_nap_hook(nullptr, nullptr);
        gNapGate = nullptr;
        hadLive_ ? setenv("J4SYS_LIVE_ROOT", savedLive_.c_str(), 1) : unsetenv("J4SYS_LIVE_ROOT");
    }
    // The service with its requests and steps on the owner thread, as on the port-1000 worker.
    void makeOnOwner() {
        SystemSetupLinks l = links();
        l.post = owner.post();
        l.readBound = 300ms;
        manager = std::make_unique<SystemSetupManager>(l);
    }
    template <typename F> void onOwner(F f) { owner.worker.post(f); }
    template <typename T> bool waitReply(ssfakes::Panel& p, const std::string& name, size_t n = 1) {
        const auto end = Clock::now() + kGuard;
        while (p.callback->args<T>(name).size() < n)
            if (Clock::now() > end)
                return false;
            else
                std::this_thread::sleep_for(1ms);
        return true;
    }

    Gate gate;
    Owner owner;

private:
    bool hadLive_ = false;
    std::string savedLive_;
};

TEST_F(NetworkPageReads, AStuckReadAnswersAtItsBoundWhileOtherRequestsAreServed) {
    LogCapture log;
    makeOnOwner();
    ssfakes::Panel& p = addPanel();
    const auto start = Clock::now();
    onOwner([&] { manager->getNetworkIPV4({p.id, true}); });
    onOwner([&] { manager->getLanguageInfo(p.id); });
    // The next request is answered while the read still waits.
    ASSERT_TRUE(gate.waitForWaiter());
    ASSERT_TRUE(waitReply<tagSystemLanguageParam>(p, "getLanguageInfoCallBack"));
    EXPECT_TRUE(p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack").empty());

    // At the bound: the stored settings and the failure result.
    ASSERT_TRUE(waitReply<tagSystemNetworkIPV4>(p, "getNetworkIPV4CallBack"));
    EXPECT_GE(Clock::now() - start, 300ms);
    EXPECT_FALSE(gate.isOpen());
    auto r = p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack")[0];
    EXPECT_EQ(p.id, r.iClientID);
    EXPECT_EQ(SYSTEMSETUP_ERROR, r.iResult);
    EXPECT_EQ(IPV4MANUAL, r.emMode);
    EXPECT_EQ(L"studio", r.wstrHostname);
    EXPECT_EQ(L"192.168.10.20", r.wstrIPAddress);
    // The wait is named in the log with its bound, then its outcome.
    const std::string who = "getNetworkIPV4: reading the live settings for client " + std::to_string(p.id);
    EXPECT_TRUE(log.contains(who + ", answer within 300 ms"));
    EXPECT_TRUE(log.contains(who + " not done within 300 ms: answered with the stored settings"));

    // The read ends later: a read stores nothing, and the panel hears nothing more.
    gate.open();
    manager->drainNetworkQueries();
    owner.worker.drain();
    EXPECT_EQ(1u, p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack").size());
    EXPECT_EQ(IPV4MANUAL, setup->getIPV4Mode());
    EXPECT_EQ(L"studio", setup->getHostName());
    EXPECT_TRUE(log.contains(who + " ended after "));

    // With nothing to wait for, the live state is the answer.
    onOwner([&] { manager->getNetworkIPV4({p.id, true}); });
    ASSERT_TRUE(waitReply<tagSystemNetworkIPV4>(p, "getNetworkIPV4CallBack", 2));
    r = p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack")[1];
    EXPECT_EQ(SYSTEMSETUP_SUCCESS, r.iResult);
    EXPECT_EQ(IPV4DHCP, r.emMode);
    EXPECT_EQ(L"appliance", r.wstrHostname);
}

TEST_F(NetworkPageReads, ALiveStateThatCannotBeReadIsNeverStored) {
    // Without eth0's configuration file the reader fails: the stored settings stay.
    std::filesystem::remove(tempRoot.sys("/etc/sysconfig/network-scripts/ifcfg-eth0"));
    gate.open();
    makeOnOwner();
    ssfakes::Panel& p = addPanel();
    onOwner([&] { manager->getNetworkIPV4({p.id, true}); });
    ASSERT_TRUE(waitReply<tagSystemNetworkIPV4>(p, "getNetworkIPV4CallBack"));
    manager->drainNetworkQueries();
    owner.worker.drain();
    const auto r = p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack")[0];
    EXPECT_EQ(SYSTEMSETUP_ERROR, r.iResult);
    EXPECT_EQ(L"studio", r.wstrHostname);
    EXPECT_EQ(L"studio", setup->getHostName());
    EXPECT_EQ(IPV4MANUAL, setup->getIPV4Mode());
}
