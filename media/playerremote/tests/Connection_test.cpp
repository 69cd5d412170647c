// One client against the scripted fake worker: the first message, frames however they arrive, a
// header that does not parse, a worker that stops answering, heartbeats, and a worker whose process id
// has gone to another process.
#include "FakeWorker.h"

#include <playerremote/MediaDiscovererProxy.h>
#include <playerremote/MediaPlayerProxy.h>

#include <j4sys_capture/LogCapture.h>

#include <sched.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

using namespace LibPlayCore;
using playertest::FakeWorker;
using playertest::waitFor;

namespace {

// A tick of 20 ms, an acknowledgement limit of 100 ticks and a heartbeat limit of 150: short enough for
// a hung worker to be given up in seconds, long enough for a loaded machine.
class WorkerConnection : public testing_support::TempRoot {
protected:
    void SetUp() override { setenv("PLAYERREMOTE_TEST_TIMING", "20:100:150", 1); }
    void TearDown() override { unsetenv("PLAYERREMOTE_TEST_TIMING"); }
    std::string journal() const { return (tempRoot.root() / "journal").string(); }
    size_t count(const LogCapture& log, const std::string& fragment) const {
        size_t n = 0;
        for (const auto& l : log.lines())
            n += l.text.find(fragment) != std::string::npos;
        return n;
    }
};

// The heartbeat limit of the timing "20:100:100": 100 silent ticks of 20 ms.
constexpr long long kLimitUs = 100 * 20 * 1000;
// Rounds in which the machine may hold the worker up before a case has shown nothing.
constexpr int kRounds = 4;

long long monotonicUs(std::chrono::steady_clock::time_point t) {
    // The steady clock is the monotonic clock the fake worker reads.
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

std::optional<long long> heartbeatTimeoutAt(const LogCapture& log) {
    for (const auto& l : log.lines())
        if (l.text.find("libplayerremote 305: PeerStatus : Heart beat timeout") != std::string::npos)
            return monotonicUs(l.at);
    return std::nullopt;
}

// The library's warnings about the connection (the 3xx lines), for a failure's message.
std::string warnings(const LogCapture& log) {
    std::string text;
    for (const auto& l : log.lines())
        if (l.text.find("libplayerremote 3") != std::string::npos)
            text += l.text;
    return text;
}

std::string journalText(const FakeWorker& worker) {
    std::string text;
    for (const auto& l : worker.journal())
        text += l + " / ";
    return text;
}

// A worker's signs of life up to the moment the proxy gave up on it. Each one went out between the two
// times its journal line gives; the step "now" ran just before the acknowledgement ahead of them, the last
// thing the proxy had from the worker before them. The longest the worker can have been silent runs from
// the start of one send to the end of the next (or to the give-up), an upper bound that holds however
// long either process was held up. Not 100 silent ticks in that span means the proxy gave up too soon.
struct Round {
    struct Sent {
        long long before, after;
    };
    std::vector<Sent> sent; // the "now" first, then each sign of life that went out before the give-up
    long long gaveUpUs = 0;
    long long longestSilenceUs = 0;
    size_t longestEndsAt = 0; // the sign of life ending it (sent.size(): the give-up)

    size_t signsOfLife() const { return sent.empty() ? 0 : sent.size() - 1; }
    // Every one went out and only their end gave the proxy its limit: the round shows both halves.
    bool allSentAndThenSilent(size_t count) const {
        return signsOfLife() == count && gaveUpUs - sent.back().before >= kLimitUs;
    }
    std::string describe() const {
        std::string d = std::to_string(signsOfLife()) +
                        " sent before the give-up, the longest silence at most " +
                        std::to_string(longestSilenceUs / 1000) + " ms, ending at ";
        d += longestEndsAt == sent.size() ? "the give-up" : "sign of life " + std::to_string(longestEndsAt);
        d += "; sent at (ms after the acknowledgement):";
        for (size_t i = 1; i < sent.size(); ++i)
            d += " " + std::to_string((sent[i].before - sent[0].before) / 1000);
        d += "; gave up at " + std::to_string((gaveUpUs - (sent.empty() ? 0 : sent[0].before)) / 1000);
        return d;
    }
};

Round roundOf(const FakeWorker& worker, const std::string& kind, long long gaveUpUs) {
    Round r;
    r.gaveUpUs = gaveUpUs;
    const std::string prefix = "1 " + kind + " ";
    for (const auto& l : worker.journal()) {
        long long before = 0, after = 0;
        if (l.rfind("1 now ", 0) == 0 && std::sscanf(l.c_str() + 6, "%lld", &before) == 1)
            r.sent.push_back({before, before});
        else if (l.rfind(prefix, 0) == 0 &&
                 std::sscanf(l.c_str() + prefix.size(), "%lld %lld", &before, &after) == 2 &&
                 after < gaveUpUs)
            r.sent.push_back({before, after});
    }
    for (size_t i = 0; i < r.sent.size(); ++i) {
        const long long end = i + 1 < r.sent.size() ? r.sent[i + 1].after : gaveUpUs;
        if (end - r.sent[i].before > r.longestSilenceUs) {
            r.longestSilenceUs = end - r.sent[i].before;
            r.longestEndsAt = i + 1;
        }
    }
    return r;
}

} // namespace

TEST_F(WorkerConnection, OpenWaitsForTheWorkersProcessId) {
    LogCapture log;
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd ack:-1 exit"});
    MediaPlayerProxy player(nullptr, 15);
    EXPECT_EQ(player.open(L"/clips/a.mp4", 2), 0);
    EXPECT_TRUE(player.isConnectionOpen());
    EXPECT_TRUE(log.contains("libplayerremote 206: PeerStatus : The PID of the peer worker process is"));
    EXPECT_EQ(player.close(), 0);
    EXPECT_FALSE(player.isSocketAvailable());
    EXPECT_TRUE(worker.journalHas("1 CmdPlayerOpen /clips/a.mp4"));
    EXPECT_TRUE(worker.journalHas("1 CmdPlayerClose"));
}

TEST_F(WorkerConnection, SplitAndMergedFramesAreExecutedOnceEach) {
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd ackslow:7 cmd notifyack:3 cmd ack:-1 exit"});
    MediaPlayerProxy player(nullptr, 15);
    std::atomic<int> notifications{0};
    player.registerNotify([&](MediaPlayerNotify& n) {
        EXPECT_EQ(n.type, MessageStateChanged);
        EXPECT_EQ(n.new_state, StatePlaying);
        ++notifications;
    });
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    EXPECT_EQ(player.play(), 7);  // one byte per write
    EXPECT_EQ(player.pause(), 3); // a notification and the acknowledgement in one write
    EXPECT_EQ(notifications.load(), 1);
    player.close();
}

TEST_F(WorkerConnection, FrameOfAHundredThousandCharacters) {
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd bigmeta:100000 cmd ack:-1 exit"});
    MediaDiscovererProxy discoverer;
    ASSERT_EQ(discoverer.open(L"a.mp4"), 0);
    MediaMetaInfo meta;
    ASSERT_EQ(discoverer.getMetadata(&meta), 0);
    ASSERT_EQ(meta.system.type.size(), 100000u);
    EXPECT_EQ(meta.system.type[0], L'a');
    EXPECT_EQ(meta.system.type[99999], static_cast<wchar_t>(L'a' + 99999 % 26));
    EXPECT_EQ(meta.num_of_audio_stream, 2);
    EXPECT_EQ(meta.audio[7].sample_rate, 48000); // all eight entries travel
    discoverer.close();
}

TEST_F(WorkerConnection, StatusIsStoredBeforeTheCallerIsReleased) {
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd status:5000000000:9000000000 cmd ack:-1 exit"});
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    MediaPlayerStatus status;
    ASSERT_EQ(player.getStatus(&status), 0);
    EXPECT_EQ(status.position, 5000000000LL);
    EXPECT_EQ(status.duration, 9000000000LL);
    player.close();
}

TEST_F(WorkerConnection, HeaderThatDoesNotParseDropsTheConnection) {
    LogCapture log;
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd garbage silent"});
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    EXPECT_EQ(player.play(), 1);
    EXPECT_TRUE(
        log.contains("libplayerremote 300: ProxyBase : MediaPlayerProxy : messageReceiverThreadLoop : "
                     "Received data doesn't have a expected size header"));
    ASSERT_TRUE(waitFor([&] { return !player.isConnectionOpen(); }));
    EXPECT_TRUE(player.isSocketAvailable()); // ended, not yet closed
    EXPECT_EQ(player.seek(0, 0), 1);
    EXPECT_EQ(player.close(), 0);
    EXPECT_FALSE(player.isSocketAvailable());
    EXPECT_TRUE(worker.waitJournal("1 eof"));
}

TEST_F(WorkerConnection, SilentWorkerGetsSigtermAndTheCallOne) {
    LogCapture log;
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd silent"});
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    EXPECT_EQ(player.play(), 1);
    EXPECT_TRUE(log.contains("libplayerremote 305: PeerStatus : ACK timeout"));
    EXPECT_TRUE(log.contains("libplayerremote 308: PeerStatus : Terminating the peer worker process : PID"));
    EXPECT_TRUE(log.contains("with SIGTERM"));
    EXPECT_FALSE(log.contains("with SIGKILL"));
    EXPECT_FALSE(worker.journalHas("1 eof")); // killed while reading
    EXPECT_EQ(player.close(), 0);
}

TEST_F(WorkerConnection, WorkerIgnoringSigtermGetsSigkill) {
    LogCapture log;
    FakeWorker worker(journal(), {"pid catchterm cmd ack:0 cmd silent"});
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    EXPECT_EQ(player.play(), 1);
    EXPECT_TRUE(worker.journalHas("1 sigterm"));
    EXPECT_TRUE(log.contains("libplayerremote 309: PeerStatus : Terminated PID"));
    EXPECT_TRUE(log.contains("with SIGKILL"));
    const auto lines = log.lines();
    for (const auto& l : lines) {
        if (l.text.find("libplayerremote 309") != std::string::npos) {
            EXPECT_EQ(l.priority, 6);
        } else if (l.text.find("libplayerremote 305") != std::string::npos ||
                   l.text.find("libplayerremote 308") != std::string::npos) {
            EXPECT_EQ(l.priority, 4);
        }
    }
    player.close();
}

// Heartbeats (and quality-of-service reports, which count as signs of life too) keep an idle connection
// open past the heartbeat limit, and once they stop the proxy gives up, never sooner than the limit after
// the last one. The worker journals when each sign of life went out, on the clock the log's times use;
// the proxy may only give up where the worker was silent for the limit. A loaded machine can hold the
// worker itself up for that long (another test's real-time thread on its processor does): the proxy is
// then right to give up, that round shows nothing about the signs of life, and another one runs.
TEST_F(WorkerConnection, HeartbeatsKeepAnIdleConnectionOpenAndTheirAbsenceEndsIt) {
    setenv("PLAYERREMOTE_TEST_TIMING", "20:100:100", 1);
    std::string heldUp;
    for (int round = 1; round <= kRounds; ++round) {
        LogCapture log;
        FakeWorker worker(journal() + std::to_string(round), {"pid cmd now ack:0 hbs:25:200 silent"});
        MediaPlayerProxy player(nullptr, 15);
        ASSERT_EQ(player.open(L"a.mp4", 2), 0);
        // Once the heartbeats stop, the worker stays silent: the connection always ends.
        ASSERT_TRUE(waitFor([&] { return !player.isConnectionOpen(); }))
            << "the connection was still open after 30 s; the worker's journal: " << journalText(worker);
        const auto gaveUp = heartbeatTimeoutAt(log);
        ASSERT_TRUE(gaveUp) << "the connection ended without the heartbeat timeout; the worker's journal: "
                            << journalText(worker) << "the log: " << warnings(log);
        const Round r = roundOf(worker, "heartbeat", *gaveUp);
        ASSERT_GE(r.longestSilenceUs, kLimitUs)
            << "the proxy gave up on a worker whose signs of life were never a heartbeat limit apart: "
            << r.describe();
        player.close();
        if (r.allSentAndThenSilent(25)) {
            // The receiver ends only after logging how the worker ended. A worker that the machine
            // still holds up may need SIGKILL; in this round it goes at SIGTERM.
            EXPECT_TRUE(log.contains("with SIGTERM"));
            if (!heldUp.empty())
                std::cout << "held up before: " << heldUp << "\n";
            return;
        }
        heldUp += "round " + std::to_string(round) + ": " + r.describe() + "; ";
    }
    FAIL() << "in every round the worker was held up for the heartbeat limit before its last heartbeat: "
           << heldUp;
}

TEST_F(WorkerConnection, QosNotificationsAreSignsOfLifeButNeverReachTheCallback) {
    setenv("PLAYERREMOTE_TEST_TIMING", "20:100:100", 1); // as for the heartbeats above
    std::string heldUp;
    for (int round = 1; round <= kRounds; ++round) {
        LogCapture log;
        FakeWorker worker(journal() + std::to_string(round),
                          {"pid cmd now ack:0 qoss:25:200 cmd ack:-1 exit"});
        MediaPlayerProxy player(nullptr, 15);
        std::atomic<int> notifications{0};
        player.registerNotify([&](MediaPlayerNotify&) { ++notifications; });
        ASSERT_EQ(player.open(L"a.mp4", 2), 0);
        ASSERT_TRUE(waitFor([&] { return worker.journalHas("1 qos-done") || !player.isConnectionOpen(); }))
            << "neither all reports nor the end of the connection after 30 s; the worker's journal: "
            << journalText(worker);
        // After its reports the worker is silent until the close: a test held up for the limit there sees
        // the proxy give up, rightly, after every report went out.
        player.close();
        EXPECT_EQ(notifications.load(), 0);
        const auto gaveUp = heartbeatTimeoutAt(log);
        if (!gaveUp) {
            EXPECT_TRUE(worker.journalHas("1 qos-done"))
                << "the connection ended before all reports went out; the worker's journal: "
                << journalText(worker) << "the log: " << warnings(log);
            return;
        }
        const Round r = roundOf(worker, "qos", *gaveUp);
        ASSERT_GE(r.longestSilenceUs, kLimitUs)
            << "the proxy gave up on a worker whose reports were never a heartbeat limit apart: "
            << r.describe();
        if (r.allSentAndThenSilent(25)) {
            if (!heldUp.empty())
                std::cout << "held up before: " << heldUp << "\n";
            return;
        }
        heldUp += "round " + std::to_string(round) + ": " + r.describe() + "; ";
    }
    FAIL() << "in every round the worker was held up for the heartbeat limit before its last report: "
           << heldUp;
}

TEST_F(WorkerConnection, DeletedWithTheConnectionOpenEndsAtOnce) {
    LogCapture log;
    unsetenv("PLAYERREMOTE_TEST_TIMING"); // the real limits: the join would wait 61 s
    FakeWorker worker(journal(), {"pid cmd ack:0 silent"});
    auto player = std::make_unique<MediaPlayerProxy>(nullptr, 15);
    ASSERT_EQ(player->open(L"a.mp4", 2), 0);
    player.reset();
    EXPECT_TRUE(worker.waitJournal("1 eof"));
    EXPECT_FALSE(log.contains("libplayerremote 298"));
    EXPECT_FALSE(log.contains("libplayerremote 304"));
}

// The worker's process id is reported, the process ends and is reaped, and a stand-in takes its id;
// the timeout that follows must signal nobody. Ids are handed out on purpose only inside a process-id
// namespace of the test's own, so the scenario runs in a child that is the first process there.
TEST_F(WorkerConnection, WorkerGoneBeforeItsTimeoutIsNeverSignalledAgain) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: choosing the next process id";
    const std::string journalPath = journal();
    const pid_t outer = fork();
    if (outer == 0) {
        if (unshare(CLONE_NEWPID) != 0)
            _exit(77);
        const pid_t init = fork();
        if (init == 0) {
            int rc = 0;
            {
                LogCapture log;
                FakeWorker worker(journalPath, {"pidchild cmd ack:0 cmd standin silent"});
                MediaPlayerProxy player(nullptr, 15);
                if (player.open(L"a.mp4", 2) != 0)
                    rc = 10;
                else if (player.play() != 1)
                    rc = 11;
                else if (!log.contains("seems to have already exited"))
                    rc = 12;
                player.close();
            }
            _exit(rc);
        }
        int status = 0;
        waitpid(init, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(outer, &status, 0), outer);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "process-id namespaces are not allowed here";
    std::ifstream in(journalPath);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::string standin;
    for (const auto& l : lines)
        if (l.rfind("standin ", 0) == 0)
            standin = l;
    ASSERT_FALSE(standin.empty());
    unsigned oldPid = 0, newPid = 0;
    ASSERT_EQ(std::sscanf(standin.c_str(), "standin %u %u", &oldPid, &newPid), 2);
    EXPECT_EQ(oldPid, newPid) << "the stand-in did not get the worker's id";
    for (const auto& l : lines)
        EXPECT_NE(l, "standin-signalled");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
