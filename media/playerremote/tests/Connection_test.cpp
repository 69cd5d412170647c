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

TEST_F(WorkerConnection, HeartbeatsKeepAnIdleConnectionOpenAndTheirAbsenceEndsIt) {
    LogCapture log;
    // A heartbeat limit of two seconds, ten times the heartbeats' spacing, so a loaded machine cannot
    // make them late; 25 of them last two and a half times the limit.
    setenv("PLAYERREMOTE_TEST_TIMING", "20:100:100", 1);
    FakeWorker worker(journal(), {"pid cmd ack:0 hbs:25:200 silent"});
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    if (!worker.waitJournal("1 heartbeats-done")) {
        std::string seen;
        for (const auto& l : worker.journal())
            seen += l + " / ";
        FAIL() << "the worker never sent its 25 heartbeats; its journal: " << seen << "connection open: "
               << player.isConnectionOpen() << ", heartbeat timeout logged: " << log.contains("libplayerremote 305");
    }
    EXPECT_TRUE(player.isConnectionOpen());
    EXPECT_FALSE(log.contains("libplayerremote 305"));
    ASSERT_TRUE(waitFor([&] { return !player.isConnectionOpen(); }));
    EXPECT_TRUE(log.contains("libplayerremote 305: PeerStatus : Heart beat timeout"));
    EXPECT_TRUE(waitFor([&] { return log.contains("with SIGTERM"); }));
    player.close();
}

TEST_F(WorkerConnection, QosNotificationsAreSignsOfLifeButNeverReachTheCallback) {
    setenv("PLAYERREMOTE_TEST_TIMING", "20:100:100", 1); // as for the heartbeats above
    FakeWorker worker(journal(), {"pid cmd ack:0 qoss:25:200 cmd ack:-1 exit"});
    MediaPlayerProxy player(nullptr, 15);
    std::atomic<int> notifications{0};
    player.registerNotify([&](MediaPlayerNotify&) { ++notifications; });
    ASSERT_EQ(player.open(L"a.mp4", 2), 0);
    ASSERT_TRUE(worker.waitJournal("1 qos-done"));
    EXPECT_TRUE(player.isConnectionOpen());
    EXPECT_EQ(notifications.load(), 0);
    player.close();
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
