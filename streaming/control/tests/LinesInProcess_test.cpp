// The three lines switched in process through the control centre, on file inputs: a recording read
// back by ffprobe with its thumbnail beside it, live to nginx while the recording runs, a live stop
// that leaves the recording running, the loss under a stalling peer and a new start that publishes
// again, and twenty live rounds that leave no thread or descriptor behind.
#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/StreamingControlCenter.h>

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <rtmpserver/NginxRtmp.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNetworkLost = static_cast<int>(0x80010013u);

// Polls every 5 ms until the condition holds or the guard runs out. The condition is tried at
// least once and the deadline is looked at only after a failed try, so a condition already true
// passes even with a guard of zero. It runs on the calling thread, so a slow condition can overrun
// the guard.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds guard = std::chrono::seconds(60)) {
    const auto end = Clock::now() + guard;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Returns the program's output and error text together. The status is the raw one of waitpid, not
// the exit code: an exit with 1 arrives as 256, so callers compare it with 0. It is -1 when the
// program could not be started, and untouched when the pipe could not be made.
std::string run(std::vector<std::string> words, int* status = nullptr) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the loop below, since read reports the
    // end of the output only when no writer is left. The output is then drained before waitpid, so
    // a program that prints more than a pipe holds cannot block against a parent waiting for its
    // exit.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int st = -1;
    if (spawned == 0)
        waitpid(pid, &st, 0);
    if (status)
        *status = st;
    return out;
}

// Counts raw directory entries, with "." and ".." among them, and for /proc/self/fd also the
// descriptor opendir holds during the count. A single result is therefore too high, but two
// results for the same folder can be compared. A folder that cannot be opened gives 0.
size_t entries(const char* folder) {
    size_t n = 0;
    if (DIR* d = opendir(folder)) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

class Peer {
public:
    // Returns once the script has printed a line or closed its output, so the port is ready for
    // use afterwards. With no line, atoi sees an empty string and the port is 0, which the test
    // checks before it builds a URL.
    explicit Peer(const std::string& mode) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        std::vector<std::string> words = {PYTHON3, RTMP_PEER, mode};
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(fds[0]);
        mPort = std::atoi(line.c_str());
    }
    ~Peer() {
        // The pid stays -1 when the pipe could not be made, and the check matters: kill with -1
        // would signal every process this user may signal. The waitpid after it keeps the ended
        // script from staying behind as a zombie.
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            int st;
            waitpid(mPid, &st, 0);
        }
    }
    int port() const { return mPort; }

private:
    pid_t mPid = -1;
    int mPort = 0;
};

class FakeService : public IStreamingServiceLink {
public:
    void broadcastNotify(int kind, const void* data, unsigned size) override {
        int value = 0;
        // Only a payload of exactly four bytes is read as a number; any other is kept with the
        // value 0. The lock covers the list because the test thread counts in it while the lines
        // are running.
        if (data && size == 4)
            std::memcpy(&value, data, 4);
        std::lock_guard<std::mutex> lock(mutex);
        notified.emplace_back(kind, value);
    }
    int stopVODRecord(int) override { return 0; }
    int getClientID() override { return 7; }
    size_t count(int kind, int value) {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (auto& e : notified)
            n += e.first == kind && e.second == value;
        return n;
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> notified;
};

class LinesInProcess : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        config = StreamingConfig::getInstance();
        config->setVideoInput(std::string(TEST_DATA) + "/capture.yuv");
        config->setVideoSourceType(AV_SOURCE_YUV_FILE);
        config->setAudioInput(std::string(TEST_DATA) + "/capture.wav");
        config->setAudioSourceType(AV_SOURCE_WAV_FILE);
        config->setAudioBitRate(128);
        config->setVideoFrameRate(29.97);
        config->setWidthSize(1280);
        config->setHeightSize(720);
        config->setVideoBitRate(1500);
        config->setMaxVideoBitRate(1500);
        vod = tempRoot.root() / "vod";
        std::filesystem::create_directories(vod);
        config->setVodPath(vod.string());
        config->setFileName((vod / "rec.f4v").string());
        centre.reset(new StreamingControlCenter(false));
        centre->registerStreamingService(&service);
        StreamingMonitor::getInstance()->initMonitor(centre.get());
    }
    // Runs after a failed assertion too, so lines may still be on here. They are stopped first,
    // then the monitor drops its raw pointer to the centre, and only then is the centre destroyed;
    // the shared instances are cleaned up after it.
    void TearDown() override {
        stopAll();
        StreamingMonitor::getInstance()->initMonitor(nullptr);
        centre.reset();
        StreamingMonitor::cleanUp();
        BaseGraphBuilder::releaseConnectors();
        AVCollector::cleanUp();
        AVDataQueue::cleanUp();
        StreamingConfig::cleanUp();
        j4sys_exit();
    }
    // A stop still under way is awaited before anything is toggled. Switching live off only starts
    // its stop, so the second wait has to come before the capture, which feeds both lines, is
    // switched off. Results are ignored because a line may be off already.
    void stopAll() {
        if (!centre)
            return;
        centre->waitStopFinished(std::chrono::seconds(30));
        centre->toggle(TOGGLE_VOD, false);
        centre->toggle(TOGGLE_LIVE, false);
        centre->waitStopFinished(std::chrono::seconds(30));
        centre->toggle(TOGGLE_CAPTURE, false);
    }
    void setUrl(const std::string& url) {
        StreamingServiceDefine::_tagStreamingURL u{};
        u.streamingURL = std::wstring(url.begin(), url.end());
        ASSERT_TRUE(config->setURL(u)) << url;
    }
    // The live graph sends: its renderer has its threads and the video has left it.
    bool livePublishing() {
        // Builder and renderer can be null while no graph exists, and the checks run in that
        // order, so this can be polled straight after the toggle.
        LiveGraphBuilder* live = centre->liveController().builder();
        NetRenderer* renderer = live ? live->renderer() : nullptr;
        return renderer && renderer->sendingThreads() == 2 &&
               StreamingMonitor::getInstance()->getTotalVideoBytes() > 0;
    }
    // What a wait for the publication saw at its end.
    std::string liveState() {
        LiveGraphBuilder* live = centre->liveController().builder();
        NetRenderer* renderer = live ? live->renderer() : nullptr;
        std::ostringstream out;
        out << "live line: " << (live ? "built" : "no graph") << ", renderer: "
            << (renderer ? std::to_string(renderer->sendingThreads()) + " sending threads" : std::string("none"))
            << ", video bytes sent: " << StreamingMonitor::getInstance()->getTotalVideoBytes()
            << ", live status: " << StreamingMonitor::getInstance()->getLiveStatus()
            << ", stopping: " << centre->isStopping();
        return out.str();
    }
    // Samples of both tracks in one count, and 0 while there is no muxer.
    long recorded() {
        MP4Muxer* muxer = centre->vodController().builder().muxer();
        return muxer ? muxer->writtenSamples() : 0;
    }

    // Declared before the centre, which is given its address, so it is destroyed after it.
    FakeService service;
    StreamingConfig* config = nullptr;
    std::filesystem::path vod;
    std::unique_ptr<StreamingControlCenter> centre;
};

TEST_F(LinesInProcess, RecordingLiveAndALiveStopThatLeavesTheRecording) {
    rtmp_fixture::NginxRtmp nginx;
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    ASSERT_TRUE(nginx.start(tempRoot.root() / "nginx"));
    setUrl(nginx.url() + "/key");

    ASSERT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    ASSERT_EQ(centre->toggle(TOGGLE_VOD, true), 0);
    ASSERT_EQ(centre->toggle(TOGGLE_LIVE, true), 0);
    ASSERT_TRUE(waitFor([&] { return livePublishing(); })) << liveState();
    int status = -1;
    // run() has no deadline of its own; the -rw_timeout of 20000000 microseconds makes ffprobe
    // give up after 20 s without data instead of hanging the test.
    const std::string streams =
        run({"ffprobe", "-v", "error", "-rw_timeout", "20000000", "-show_entries",
             "stream=codec_name,width,height", "-of", "compact=p=0", nginx.url() + "/key"},
            &status);
    EXPECT_EQ(status, 0) << streams;
    EXPECT_NE(streams.find("codec_name=h264|width=1280|height=720"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_name=aac"), std::string::npos) << streams;

    // Live is stopped in the background, hence this result instead of 0; the state may be checked
    // only after the wait.
    EXPECT_EQ(centre->toggle(TOGGLE_LIVE, false), StreamingControlCenter::kLiveStopStarted);
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    EXPECT_FALSE(StreamingMonitor::getInstance()->getLiveStatus());
    EXPECT_TRUE(centre->vodController().isRunning()) << "stopping live leaves the recording running";
    const long before = recorded();
    ASSERT_TRUE(waitFor([&] { return recorded() > before + 60; })) << "and it goes on writing";
    // After a requested stop and a new start, the first live error reaches the clients again.
    ASSERT_EQ(centre->toggle(TOGGLE_LIVE, true), 0);
    ASSERT_TRUE(waitFor([&] { return livePublishing(); })) << liveState();
    const int otherError = static_cast<int>(0x80010001u);
    // Counted with no wait in between, so the notification has to be made before onError returns.
    // The code differs from kNetworkLost, which keeps it apart from a real loss.
    centre->onError(ERROR_SENDER_LIVE, otherError);
    EXPECT_EQ(service.count(2, otherError), 1u);
    EXPECT_EQ(centre->toggle(TOGGLE_LIVE, false), StreamingControlCenter::kLiveStopStarted);
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    // Ten seconds of recording in all: 300 video frames and their audio.
    ASSERT_TRUE(waitFor([&] { return recorded() >= 300 + 470; }, std::chrono::seconds(90)));
    EXPECT_EQ(centre->toggle(TOGGLE_VOD, false), 0);
    EXPECT_EQ(centre->toggle(TOGGLE_CAPTURE, false), 0);

    const std::string file = (vod / "rec.f4v").string();
    const std::string read = run(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", file}, &status);
    EXPECT_EQ(status, 0) << read;
    EXPECT_NE(read.find("h264"), std::string::npos) << read;
    EXPECT_NE(read.find("aac"), std::string::npos) << read;
    // atof gives 0 for text that is not a number, so a failed probe fails the check too. The limit
    // is 9 s and not 10 because the 770 samples are counted over both tracks together.
    const double duration = std::atof(
        run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file}).c_str());
    EXPECT_GE(duration, 9.0);
    EXPECT_TRUE(std::filesystem::exists(vod / "thumbnail.bmp")) << "the recording's thumbnail beside it";
}

TEST_F(LinesInProcess, AStallingPeerStopsLiveAndANewStartPublishesAgain) {
    rtmp_fixture::NginxRtmp nginx;
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    ASSERT_TRUE(nginx.start(tempRoot.root() / "nginx"));
    Peer peer("stall-after-publish");
    ASSERT_GT(peer.port(), 0);
    setUrl("rtmp://127.0.0.1:" + std::to_string(peer.port()) + "/live/key");
    // A high rate fills the stalled peer's window at once.
    config->setVideoBitRate(8000);
    config->setMaxVideoBitRate(8000);
    ASSERT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    ASSERT_EQ(centre->toggle(TOGGLE_VOD, true), 0);
    ASSERT_EQ(centre->toggle(TOGGLE_LIVE, true), 0);
    const auto began = Clock::now();
    ASSERT_TRUE(waitFor([&] { return service.count(2, kNetworkLost) == 1; }, std::chrono::seconds(30)));
    // Live is not switched off by the test here: the loss itself has to end the line. This second
    // wait covers the stop that follows, as the new start below should not meet one still running.
    ASSERT_TRUE(
        waitFor([&] { return !StreamingMonitor::getInstance()->getLiveStatus() && !centre->isStopping(); },
                std::chrono::seconds(30)));
    // The two waits could take 60 s between them; this holds loss and stop together to 30 s.
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(30));
    EXPECT_TRUE(centre->captureController().isRunning()) << "the recording uses the capture";

    setUrl(nginx.url() + "/key");
    config->setVideoBitRate(1500);
    ASSERT_EQ(centre->toggle(TOGGLE_LIVE, true), 0);
    ASSERT_TRUE(waitFor([&] { return livePublishing(); })) << liveState();
    int status = -1;
    const std::string streams = run({"ffprobe", "-v", "error", "-rw_timeout", "20000000", "-show_entries",
                                     "stream=codec_name", "-of", "csv=p=0", nginx.url() + "/key"},
                                    &status);
    EXPECT_EQ(status, 0) << streams;
    EXPECT_NE(streams.find("h264"), std::string::npos) << streams;
}

TEST_F(LinesInProcess, TwentyLiveRoundsLeaveNoThreadOrDescriptor) {
    rtmp_fixture::NginxRtmp nginx;
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    ASSERT_TRUE(nginx.start(tempRoot.root() / "nginx"));
    setUrl(nginx.url() + "/key");
    ASSERT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    // The first round starts the threads that stay (the monitor's timer, the rate control's ticks).
    ASSERT_EQ(centre->toggle(TOGGLE_LIVE, true), 0);
    ASSERT_TRUE(waitFor([&] { return livePublishing(); })) << liveState();
    EXPECT_EQ(centre->toggle(TOGGLE_LIVE, false), StreamingControlCenter::kLiveStopStarted);
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    const size_t threads = entries("/proc/self/task");
    const size_t descriptors = entries("/proc/self/fd");
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(centre->toggle(TOGGLE_LIVE, true), 0) << round;
        ASSERT_TRUE(waitFor([&] { return livePublishing(); })) << liveState() << ", round " << round;
        EXPECT_EQ(centre->toggle(TOGGLE_LIVE, false), StreamingControlCenter::kLiveStopStarted);
        ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30))) << round;
    }
    // The last stopped line's graph keeps its connection object (without a socket) until the next start.
    EXPECT_LE(NS::openConnectionCount(), 1);
    // The stop thread of the last round has finished; its object is joined at the next stop.
    EXPECT_LE(entries("/proc/self/task"), threads + 1);
    // Both counts include the descriptor of their own opendir, so it cancels out and the check can
    // ask for equality.
    EXPECT_EQ(entries("/proc/self/fd"), descriptors);
    EXPECT_EQ(service.count(2, kNetworkLost), 0u) << "stops are not losses";
}

} // namespace
