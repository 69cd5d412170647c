// The lines switched over the text server, in process: the control centre makes the remote-control
// service when the streaming service registers, and a Python socket client sets file inputs, starts
// capture, recording and live to nginx, and stops them again; ffprobe reads the recording.
#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/StreamingControlCenter.h>
#include <streaming_rcc/RccServer.h>
#include <streaming_rcc/RemoteControlServiceImpl.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_capture/LogCapture.h>
#include <rtmpserver/NginxRtmp.h>
#include <streaming_common/StringTool.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Tests the condition before the clock, so a condition that already holds succeeds even with a
// guard of zero. It polls every 5 ms and returns false only after a failed test past the deadline.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds guard = std::chrono::seconds(60)) {
    const auto end = Clock::now() + guard;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs a program; its standard output and error, and its exit status.
std::string run(std::vector<std::string> words, int* status = nullptr) {
    int fds[2];
    // Close-on-exec keeps the pipe ends out of other programs started meanwhile. A stray copy of
    // the write end would keep the read loop below from seeing the end of the output.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicated descriptors 1 and 2 do not inherit the close-on-exec flag, so they stay open
    // in the child while the originals close.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // The pointers refer into the strings of words, which is taken by value for this reason; it
    // must not change until the program is spawned.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Returns an error number, not -1, so 0 is the success test. The p variant searches PATH,
    // which lets callers pass a bare "ffprobe".
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or read() would never report end of file.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // The output is drained before waitpid(). Waiting first could hang, with the child blocked on
    // a full pipe.
    while (spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // With -1 left in place after a failed spawn, WIFEXITED is false and the caller gets -1, which
    // cannot be mistaken for an exit code.
    int st = -1;
    if (spawned == 0)
        waitpid(pid, &st, 0);
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

int freePort() {
    return static_cast<int>(fixtures::freeTcpPort());
}

// A service with no behaviour of its own: it ignores notifications and reports 0 for a stopped
// recording.
class QuietService : public IStreamingServiceLink {
public:
    void broadcastNotify(int, const void*, unsigned) override {}
    int stopVODRecord(int) override { return 0; }
    int getClientID() override { return 7; }
};

class RemoteControlLines : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path base = root.data() / "defaultuser";
        fs::create_directories(base);
        fs::copy_file(std::string(FACTORY_DATA) + "/PathInfo.xml", base / "PathInfo.xml");
        j4sys_init();
        INIT_LOGGING(L"StreamingService");
        // The path manager is asked only after the path file is in place and j4sys_init() has run.
        // The folder is created because the recording is written there.
        vod = StringTool::ws2s(IPathManagerEx::getInstance()->getVODsPath());
        fs::create_directories(vod);
        fs::create_directories(GetSystemSettingPath());
        port = freePort();
        // Written before the centre is created, and closed at the end of the statement because the
        // stream is a temporary.
        std::ofstream(GetSystemSettingPath() + "/StreamControlCenterSetting.xml")
            << "<?xml version=\"1.0\"?>\n<StreamControlCenterSetting><DefaultSetting PORT=\"" << port
            << "\" MAXSESSIONNUM=\"3\" VWIDTH=\"1280\" VRATE=\"29.97\" VCRATE=\"29.97\" VBITRATE=\"1500\" "
               "VCBITRATE=\"1500\" ABITRATE=\"128\" ACBITRATE=\"128\" BUFFERTHRESHOLD=\"64\"/>"
               "</StreamControlCenterSetting>\n";
        config = StreamingConfig::getInstance();
        // The settings written above give the width but no height, so 720 is set directly to
        // complete the 1280 by 720 picture.
        config->setHeightSize(720);
        centre.reset(new StreamingControlCenter());
        centre->registerStreamingService(&service);
        // The monitor receives a plain pointer and does not own the centre; TearDown has to take
        // it back.
        StreamingMonitor::getInstance()->initMonitor(centre.get());
    }
    void TearDown() override {
        // The text server outlives the centre in this process; the sessions are closed by then.
        if (centre) {
            // A test that stopped half way may have left outputs running. Recording and live are
            // switched off and waited for before capture goes, the same order the test uses when
            // all goes well.
            centre->waitStopFinished(std::chrono::seconds(30));
            centre->toggle(TOGGLE_VOD, false);
            centre->toggle(TOGGLE_LIVE, false);
            centre->waitStopFinished(std::chrono::seconds(30));
            centre->toggle(TOGGLE_CAPTURE, false);
        }
        // Detaches the monitor while the centre still exists, since the centre is destroyed with
        // the members after this function.
        StreamingMonitor::getInstance()->initMonitor(nullptr);
    }
    // One session sending the lines; the replies, one a line.
    std::vector<std::string> send(const std::vector<std::string>& lines) {
        // The words go to the client without a shell, so spaces and quotes in a line need no
        // escaping and each line remains one argument.
        std::vector<std::string> words = {PYTHON3, RCC_CLIENT, "send", std::to_string(port)};
        words.insert(words.end(), lines.begin(), lines.end());
        int status = -1;
        std::istringstream out(run(words, &status));
        std::vector<std::string> replies;
        for (std::string l; std::getline(out, l);)
            replies.push_back(l);
        EXPECT_EQ(status, 0) << out.str();
        return replies;
    }
    // Without a muxer the count is 0, so this can be polled before the recording has begun.
    long recorded() {
        MP4Muxer* muxer = centre->vodController().builder().muxer();
        return muxer ? muxer->writtenSamples() : 0;
    }

    testing_support::TempRootGuard root;
    LogCapture log;
    QuietService service;
    StreamingConfig* config = nullptr;
    std::string vod;
    int port = 0;
    // Declared last and so destroyed first, while the service registered with it, the log capture
    // and the temporary root still exist.
    std::unique_ptr<StreamingControlCenter> centre;
};

TEST_F(RemoteControlLines, FileInputsCaptureRecordingAndLiveSwitchedOverTheTextServer) {
    // Local to the test body, so it is destroyed before TearDown runs, also when the test is
    // skipped or an assertion ends it early.
    rtmp_fixture::NginxRtmp nginx;
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    ASSERT_TRUE(nginx.start(root.root() / "nginx"));
    ASSERT_NE(centre->remoteControl(), nullptr) << "the centre owns the remote-control service";
    ASSERT_EQ(RemoteControlCenter::getInstance()->getListener()->boundPort(), port);
    // A second registration leaves the running text server as it is.
    RemoteControlCenter::getInstance()->init(centre->remoteControl());
    ASSERT_EQ(RemoteControlCenter::getInstance()->getListener()->boundPort(), port);

    const std::string yuv = std::string(TEST_DATA) + "/capture.yuv";
    const std::string wav = std::string(TEST_DATA) + "/capture.wav";
    const std::string file = vod + "/rec.f4v";
    const std::string url = nginx.url() + "/key";
    // Inputs, file and address come before the three START lines that rely on them, and capture
    // starts before the two outputs.
    const auto started = send({"VINPUT " + yuv, "AINPUT " + wav, "AFILE " + file, "URL " + url,
                               "CAPTURE START", "ARCHIVE START", "PUBLISHER START"});
    // A fatal check, because the indexing below needs all seven replies.
    ASSERT_EQ(started.size(), 7u);
    // Only the code and the space after it are compared for the first four; the texts of the last
    // three are fixed and compared in full.
    EXPECT_EQ(started[0].substr(0, 4), "230 ") << started[0];
    EXPECT_EQ(started[1].substr(0, 4), "220 ") << started[1];
    EXPECT_EQ(started[2].substr(0, 4), "212 ") << started[2];
    EXPECT_EQ(started[3].substr(0, 4), "211 ") << started[3];
    EXPECT_EQ(started[4], "204 CAPTURE RUNNING");
    EXPECT_EQ(started[5], "202 ARCHIVE RUNNING");
    EXPECT_EQ(started[6], "200 PUBLISHER RUNNING");
    EXPECT_EQ(config->getVideoInput(), yuv);
    EXPECT_EQ(config->getAudioInput(), wav);

    // Probing begins only once video bytes have been sent, so that ffprobe finds a stream to join.
    ASSERT_TRUE(waitFor([&] { return StreamingMonitor::getInstance()->getTotalVideoBytes() > 0; }));
    int status = -1;
    // The read timeout is given in microseconds, so 20000000 allows 20 seconds before ffprobe
    // gives up on a silent stream.
    const std::string streams = run({"ffprobe", "-v", "error", "-rw_timeout", "20000000", "-show_entries",
                                     "stream=codec_name", "-of", "compact=p=0", url},
                                    &status);
    EXPECT_EQ(status, 0) << streams;
    EXPECT_NE(streams.find("h264"), std::string::npos) << streams;
    // Live and recording run side by side until 150 samples are written, which gives the later
    // probe of the file real content.
    ASSERT_TRUE(waitFor([&] { return recorded() >= 150; }, std::chrono::seconds(90)));

    const auto stopped = send({"PUBLISHER STOP"});
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0], "201 PUBLISHER STOPPING");
    // The reply says STOPPING, not stopped: the work ends later, so the live status is read only
    // after this wait.
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    EXPECT_FALSE(StreamingMonitor::getInstance()->getLiveStatus());
    // Recording is stopped before the capture that feeds it, in one session, so the second line
    // follows the first.
    const auto rest = send({"ARCHIVE STOP", "CAPTURE STOP"});
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0], "203 ARCHIVE STOPPING");
    EXPECT_EQ(rest[1], "205 CAPTURE STOPPING");

    const std::string read = run(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", file}, &status);
    EXPECT_EQ(status, 0) << read;
    // Both codecs must be present, which shows that the picture and the sound input each reached
    // the recording.
    EXPECT_NE(read.find("h264"), std::string::npos) << read;
    EXPECT_NE(read.find("aac"), std::string::npos) << read;
}

} // namespace
