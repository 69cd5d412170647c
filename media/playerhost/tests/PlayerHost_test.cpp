// The worker server as its clients see it: one worker per connection, the command table's answers, the
// first seek opening the file, heartbeats after idling, commands however TCP splits them, and the end
// of spawner and workers on SIGTERM.
#include <playerremote/Framing.h>
#include <playerremote/MediaDiscovererProxy.h>
#include <playerremote/MediaImporterProxy.h>
#include <playerremote/MediaPlayerProxy.h>
#include <playerremote/WorkerProtocol.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/XvfbServer.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace LibPlayCore;

namespace {

bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string freePort() {
    return std::to_string(fixtures::freeTcpPort());
}

int connectTo(const std::string& port) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// The status a zombie will report to its parent's wait, as the kernel shows it before the reaping.
bool zombieStatus(pid_t pid, int& status) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto paren = line.rfind(')');
    if (paren == std::string::npos)
        return false;
    std::istringstream fields(line.substr(paren + 1));
    std::vector<std::string> f{std::istream_iterator<std::string>(fields),
                               std::istream_iterator<std::string>()};
    if (f.size() < 50 || f[0] != "Z")
        return false;
    status = std::stoi(f[49]); // the 52nd field, counted from the process id
    return true;
}

bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto paren = line.rfind(')');
    return paren != std::string::npos && line.size() > paren + 2 && line[paren + 2] != 'Z';
}

bool exists(pid_t pid) {
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}

// A raw client on the worker protocol.
class RawClient {
public:
    explicit RawClient(const std::string& port) : m_fd(connectTo(port)) {}
    ~RawClient() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool connected() const { return m_fd >= 0; }
    // The next message, or null when the connection ended or nothing came within the guard.
    std::unique_ptr<CmdBase> next(int guardMs = 30000) {
        std::wstring text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        for (;;) {
            if (m_frames.nextMessage(text) == FrameAssembler::Result::Frame) {
                CmdBase* p = nullptr;
                deserializeCmd(text, &p);
                return std::unique_ptr<CmdBase>(p);
            }
            timeval tv{0, 20000};
            setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            char buf[4096];
            const ssize_t n = recv(m_fd, buf, sizeof buf, 0);
            if (n == 0)
                return nullptr;
            if (n > 0)
                m_frames.append(buf, static_cast<size_t>(n));
            if (std::chrono::steady_clock::now() > end)
                return nullptr;
        }
    }
    // The next message that is not a heartbeat.
    std::unique_ptr<CmdBase> reply() {
        for (;;) {
            auto m = next();
            if (!m || !dynamic_cast<MsgHeartBeat*>(m.get()))
                return m;
        }
    }
    void send(const CmdBase& cmd, bool byteByByte = false) {
        std::wstring text;
        serializeCmd(&cmd, text);
        sendText(text, byteByByte);
    }
    void sendText(const std::wstring& text, bool byteByByte = false) {
        const std::vector<uint8_t> frame = encodeCommandFrame(text);
        if (!byteByByte) {
            ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL);
            return;
        }
        for (uint8_t b : frame)
            ::send(m_fd, &b, 1, MSG_NOSIGNAL);
    }
    // The code of an acknowledgement reply, or INT32_MIN when none came.
    int32_t ackCode() {
        auto m = reply();
        auto* ack = dynamic_cast<MsgAckBase*>(m.get());
        return ack ? ack->getCode() : INT32_MIN;
    }
    pid_t workerPid() {
        // With a short idle spell a heartbeat may come before the worker is up.
        auto m = reply();
        auto* pid = dynamic_cast<MsgWorkerPID*>(m.get());
        return pid ? pid->getPID() : -1;
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
    FrameAssembler m_frames;
};

class PlayerHost : public testing_support::TempRoot {
protected:
    void SetUp() override {
        XVFB_REQUIRE_DISPLAY();
        startServer({});
    }
    void TearDown() override { stopServer(); }

    void startServer(const std::vector<std::string>& extraEnv) {
        m_port = freePort();
        std::vector<std::string> env;
        std::vector<std::string> replaced{"PLAYERREMOTE_TEST_PORT=", "PLAYERHOST_TEST_POLL_MS=",
                                          "PLAYERHOST_TEST_MAX_WORKERS=", "XDG_RUNTIME_DIR="};
        for (const auto& e : extraEnv)
            replaced.push_back(e.substr(0, e.find('=') + 1));
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            bool keep = true;
            for (const auto& name : replaced)
                keep = keep && v.rfind(name, 0) != 0;
            if (keep)
                env.push_back(v);
        }
        env.push_back("PLAYERREMOTE_TEST_PORT=" + m_port);
        // The workers' Qt would otherwise make its runtime folder in the shared temporary folder.
        const std::filesystem::path runtime = tempRoot.root() / "xdg-runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        for (const auto& e : extraEnv)
            env.push_back(e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(PLAYER_HOST), nullptr};
        ASSERT_EQ(posix_spawn(&m_server, PLAYER_HOST, nullptr, nullptr, argv, envp.data()), 0);
        ASSERT_TRUE(waitFor([this] {
            const int s = connectTo(m_port);
            if (s < 0)
                return false;
            close(s); // that worker ends at once: its client is gone
            return true;
        }));
        setenv("PLAYERREMOTE_TEST_PORT", m_port.c_str(), 1);
    }
    // The server's environment for its log lines to go to the file log, through the log-to-file shim.
    static std::vector<std::string> syslogToFile(const std::filesystem::path& log) {
        std::vector<std::string> env{std::string("LD_PRELOAD=") + SYSLOG_SHIM,
                                     "CARDCMD_SYSLOG_FILE=" + log.string()};
        if (PLAYERHOST_SANITIZED) { // the shim comes before the sanitizer's runtime
            const char* asan = getenv("ASAN_OPTIONS");
            env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                          "verify_asan_link_order=0");
        }
        return env;
    }
    void stopServer() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            int status = 0;
            waitpid(m_server, &status, 0);
            m_serverStatus = status;
            m_server = -1;
        }
        unsetenv("PLAYERREMOTE_TEST_PORT");
    }
    std::string m_port;
    pid_t m_server = -1;
    int m_serverStatus = -1;
};

} // namespace

TEST_F(PlayerHost, TwoClientsGetTwoWorkers) {
    RawClient a(m_port), b(m_port);
    const pid_t pa = a.workerPid(), pb = b.workerPid();
    ASSERT_GT(pa, 0);
    ASSERT_GT(pb, 0);
    EXPECT_NE(pa, pb);
    EXPECT_NE(pa, m_server);
    EXPECT_TRUE(alive(pa) && alive(pb));
}

// Workers are bounded: a connection beyond the bound is closed without a worker, and once a worker has
// ended a new connection gets one again.
TEST_F(PlayerHost, AConnectionBeyondTheWorkersBoundIsClosedWithoutAWorker) {
    stopServer();
    startServer({"PLAYERHOST_TEST_MAX_WORKERS=2"});
    // The start's own probe of the port had a worker too, which ends on its own: until it has, a
    // second client may be refused as well.
    auto a = std::make_unique<RawClient>(m_port);
    const pid_t pa = a->workerPid();
    ASSERT_GT(pa, 0);
    std::unique_ptr<RawClient> b;
    ASSERT_TRUE(waitFor([&] {
        b = std::make_unique<RawClient>(m_port);
        return b->workerPid() > 0;
    }));
    RawClient beyond(m_port);
    EXPECT_EQ(beyond.next(), nullptr) << "no worker's first message";
    a.reset();
    ASSERT_TRUE(waitFor([&] { return !alive(pa); }));
    ASSERT_TRUE(waitFor([&] {
        RawClient again(m_port);
        return again.workerPid() > 0;
    }));
}

// A client that comes as the workers at the bound end (the tail of a flood of connections) gets a
// worker: it waits in the listen queue for one to end, where it was closed at once.
TEST_F(PlayerHost, AClientThatComesAsTheWorkersAtTheBoundEndGetsOne) {
    stopServer();
    startServer({"PLAYERHOST_TEST_MAX_WORKERS=2"});
    auto a = std::make_unique<RawClient>(m_port);
    ASSERT_GT(a->workerPid(), 0);
    std::unique_ptr<RawClient> b;
    ASSERT_TRUE(waitFor([&] {
        b = std::make_unique<RawClient>(m_port);
        return b->workerPid() > 0;
    }));
    a.reset();
    b.reset();
    RawClient c(m_port);
    EXPECT_GT(c.workerPid(), 0) << "no worker for the client that came as the others ended";
}

// Connections refused at the bound are logged once a second at most, the next line counting the ones
// left out: a flood beyond the bound writes no line for each of its connections.
TEST_F(PlayerHost, RefusalsAtTheBoundAreLoggedOnceASecond) {
    stopServer();
    const std::filesystem::path log = tempRoot.root() / "syslog.txt";
    std::vector<std::string> env = syslogToFile(log);
    env.push_back("PLAYERHOST_TEST_MAX_WORKERS=1");
    startServer(env);
    std::unique_ptr<RawClient> held;
    ASSERT_TRUE(waitFor([&] {
        held = std::make_unique<RawClient>(m_port);
        return held->workerPid() > 0;
    }));
    const auto refusals = [&] {
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.find("Spawner 307: ") != std::string::npos)
                lines.push_back(line);
        return lines;
    };
    const size_t before = refusals().size(); // the start's probe may have been refused once
    {
        // Five at once: the listen queue holds them all.
        std::vector<std::unique_ptr<RawClient>> beyond;
        for (int i = 0; i < 5; ++i)
            beyond.push_back(std::make_unique<RawClient>(m_port));
        for (auto& c : beyond)
            EXPECT_EQ(c->next(), nullptr) << "no worker's first message";
    }
    EXPECT_EQ(refusals().size(), before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    RawClient later(m_port);
    EXPECT_EQ(later.next(), nullptr);
    ASSERT_TRUE(waitFor([&] { return refusals().size() == before + 2; }));
    EXPECT_NE(refusals().back().find("(4 more like it not logged)"), std::string::npos) << refusals().back();
}

// The spawner's workers, from its children list.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    return {std::istream_iterator<pid_t>(list), std::istream_iterator<pid_t>()};
}

// An X display on a loopback TCP port that takes connections and never answers: a worker's start hangs
// on it.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int n = 137; n < 1000 && m_fd < 0; ++n) {
            const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(6000 + n));
            if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(s, 16) == 0) {
                m_fd = s;
                m_number = n;
            } else {
                close(s);
            }
        }
    }
    ~SilentDisplay() {
        for (int fd : m_held)
            close(fd);
        if (m_fd >= 0)
            close(m_fd);
    }
    std::string name() const { return "127.0.0.1:" + std::to_string(m_number); }
    bool ready() const { return m_fd >= 0; }
    // Takes the connections that have come, and holds them unanswered; how many it holds.
    size_t take() {
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 0) != 1)
                break;
            const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                break;
            m_held.push_back(c);
        }
        return m_held.size();
    }

private:
    int m_fd = -1;
    int m_number = 0;
    std::vector<int> m_held;
};

// A worker whose client goes away while its start hangs (here on a display that never answers) ends:
// until its first message no client knows its process id to end it, and it held its place for good.
TEST_F(PlayerHost, AWorkerWhoseClientLeavesWhileItStartsEnds) {
    SilentDisplay display;
    ASSERT_TRUE(display.ready());
    stopServer();
    startServer({"DISPLAY=" + display.name()});
    ASSERT_TRUE(waitFor([&] { return childrenOf(m_server).empty(); })) << "the start's probe left a worker";
    {
        RawClient c(m_port);
        ASSERT_TRUE(waitFor([&] { return display.take() >= 1 && childrenOf(m_server).size() == 1; }));
        EXPECT_EQ(c.next(200), nullptr); // the start hangs: no first message
        ASSERT_EQ(childrenOf(m_server).size(), 1u);
    }
    EXPECT_TRUE(waitFor([&] { return childrenOf(m_server).empty(); })) << "the worker outlived its client";
    EXPECT_TRUE(alive(m_server));
}

TEST_F(PlayerHost, MissingFileIsAcknowledgedAndTheFirstSeekFails) {
    RawClient c(m_port);
    const pid_t worker = c.workerPid();
    ASSERT_GT(worker, 0);
    c.send(CmdPlayerOpen(L"/nonexistent/clip.mp4", 2, 15));
    EXPECT_EQ(c.ackCode(), 0);
    c.send(CmdPlayerSeek(0, 0));
    const int32_t firstSeek = c.ackCode();
    EXPECT_NE(firstSeek, 0);
    EXPECT_NE(firstSeek, INT32_MIN);
    c.send(CmdPlayerSeek(0, 0));
    const int32_t secondSeek = c.ackCode();
    EXPECT_NE(secondSeek, 0);
    EXPECT_NE(secondSeek, firstSeek); // the seek itself, on a player with no clip, not the open again
    // The spawner reaps at once; held stopped, it leaves the ended worker a zombie whose status the
    // kernel still shows, and reaps it when it goes on.
    ASSERT_EQ(kill(m_server, SIGSTOP), 0);
    c.send(CmdPlayerClose());
    EXPECT_EQ(c.ackCode(), -1);
    EXPECT_EQ(c.next(), nullptr); // the worker closed its end
    int status = -1;
    const bool ended = waitFor([&] { return zombieStatus(worker, status); });
    ASSERT_EQ(kill(m_server, SIGCONT), 0);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(waitFor([&] { return !exists(worker); })) << "worker left as a zombie";
    EXPECT_TRUE(alive(m_server));
}

TEST_F(PlayerHost, ProxyOpenAndFirstSeekOverTheLibrary) {
    MediaPlayerProxy player(nullptr, 15);
    EXPECT_EQ(player.open(L"/nonexistent/clip.mp4", 2), 0);
    EXPECT_NE(player.seek(0, 0), 0);
    EXPECT_EQ(player.close(), 0);
}

TEST_F(PlayerHost, GarbageCommandAnswersOneAndTheWorkerGoesOn) {
    RawClient c(m_port);
    ASSERT_GT(c.workerPid(), 0);
    c.sendText(L"this is no archive");
    EXPECT_EQ(c.ackCode(), 1);
    c.send(CmdPlayerOpen(L"a.mp4", 2, 15));
    EXPECT_EQ(c.ackCode(), 0);
}

TEST_F(PlayerHost, LongCommandInOneByteWritesIsAnsweredOnce) {
    RawClient c(m_port);
    ASSERT_GT(c.workerPid(), 0);
    const std::wstring name = L"/" + std::wstring(10000, L'n') + L".mp4";
    CmdPlayerOpen open(name, 2, 15);
    std::wstring text;
    serializeCmd(&open, text);
    ASSERT_GT(text.size(), 10000u); // more than a receive of 32768 bytes holds
    c.sendText(text, true);
    EXPECT_EQ(c.ackCode(), 0);
    c.send(CmdPlayerClose());
    EXPECT_EQ(c.ackCode(), -1); // the next reply is the close's: the long command was answered once
}

TEST_F(PlayerHost, CommandWithoutItsObjectEndsTheWorker) {
    RawClient c(m_port);
    const pid_t worker = c.workerPid();
    c.send(CmdPlayerPlay());
    EXPECT_EQ(c.next(), nullptr);
    EXPECT_TRUE(waitFor([&] { return !exists(worker); }));
}

TEST_F(PlayerHost, SigtermEndsSpawnerAndWorkers) {
    RawClient a(m_port), b(m_port);
    const pid_t pa = a.workerPid(), pb = b.workerPid();
    ASSERT_GT(pa, 0);
    ASSERT_GT(pb, 0);
    stopServer();
    ASSERT_TRUE(WIFEXITED(m_serverStatus));
    EXPECT_EQ(WEXITSTATUS(m_serverStatus), 0);
    EXPECT_EQ(a.next(), nullptr);
    EXPECT_EQ(b.next(), nullptr);
    // Both workers have ended; once their parent has gone they are reaped by the system.
    EXPECT_TRUE(waitFor([&] { return !alive(pa) && !alive(pb); }));
}

TEST_F(PlayerHost, HeartbeatFollowsAnIdleSpell) {
    stopServer();
    startServer({"PLAYERHOST_TEST_POLL_MS=1"}); // 1000 idle waits: about a second
    RawClient c(m_port);
    ASSERT_GT(c.workerPid(), 0);
    c.send(CmdPlayerOpen(L"a.mp4", 2, 15));
    EXPECT_EQ(c.ackCode(), 0);
    auto m = c.next();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<MsgHeartBeat*>(m.get()), nullptr);
}

TEST_F(PlayerHost, CommandsDoNotPostponeTheHeartbeat) {
    stopServer();
    startServer({"PLAYERHOST_TEST_POLL_MS=1"});
    RawClient c(m_port);
    ASSERT_GT(c.workerPid(), 0);
    c.send(CmdPlayerOpen(L"a.mp4", 2, 15));
    ASSERT_EQ(c.ackCode(), 0);
    // A command every 200 ms, far less than the idle spell: the idle waits between them still add up.
    bool heartbeat = false;
    for (int i = 0; i < 40 && !heartbeat; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        c.send(CmdPlayerGetStatus());
        for (;;) {
            auto m = c.next();
            ASSERT_NE(m, nullptr);
            if (dynamic_cast<MsgHeartBeat*>(m.get())) {
                heartbeat = true;
                continue;
            }
            ASSERT_NE(dynamic_cast<MsgPlayerStatus*>(m.get()), nullptr);
            break;
        }
    }
    EXPECT_TRUE(heartbeat);
}

TEST_F(PlayerHost, NoDisplayNoWorker) {
    stopServer();
    unsetenv("PLAYERREMOTE_TEST_PORT");
    const std::string saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    // The server's log lines go to a file of the temporary root through the log-to-file shim.
    const std::filesystem::path log = tempRoot.root() / "syslog.txt";
    startServer(syslogToFile(log));
    setenv("DISPLAY", saved.c_str(), 1);
    RawClient c(m_port);
    // The worker cannot open a display and ends before its first message.
    EXPECT_EQ(c.next(), nullptr);
    const auto logged = [&] {
        std::ifstream in(log);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return text;
    };
    EXPECT_TRUE(waitFor([&] {
        return logged().find("Worker 417: childProcessTask : Cannot open X display. Exit.\n") !=
               std::string::npos;
    })) << logged();
    EXPECT_EQ(logged().find("Worker 417: childProcessTask : Cannot send the first message"),
              std::string::npos);
}

TEST_F(PlayerHost, PeerOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a client of another uid";
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        RawClient c(m_port);
        if (!c.connected())
            _exit(3);
        _exit(c.next(5000) == nullptr ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the peer of another uid got a worker";
    RawClient own(m_port);
    EXPECT_GT(own.workerPid(), 0);
}

namespace {

// The server with the card emulation behind the card library's name, the system's plug-ins and the
// emulation's output recorder.
class PlayerOnCard : public PlayerHost {
protected:
    void SetUp() override {
        XVFB_REQUIRE_DISPLAY();
#if defined(__SANITIZE_THREAD__)
        // The system's GStreamer is built without the checker, which cannot see it hand its messages
        // from its streaming threads to the player's: it reports the player's reads of them as races.
        GTEST_SKIP() << "ThreadSanitizer cannot see GStreamer's hand-over of its messages";
#endif
        const std::filesystem::path tmp = tempRoot.root() / "tmp";
        const std::filesystem::path libs = tmp / "emulated-run";
        out = tmp / "hps";
        std::filesystem::create_directories(libs);
        std::filesystem::create_directories(out);
        std::filesystem::create_symlink(AVSIM_LIBRARY, libs / "libJ4Avio.so.1");
        startServer({"LD_LIBRARY_PATH=" + libs.string(), std::string("GST_PLUGIN_PATH=") + GST_PLUGINS,
                     "GST_REGISTRY=" + (tmp / "registry.bin").string(),
                     "AVSIM_OUTPUT_RECORD=" + out.string()});
    }
    std::filesystem::path out;
};

struct Notifications {
    std::mutex m;
    std::vector<MediaPlayerNotify> seen;
    void add(MediaPlayerNotify& n) {
        std::lock_guard<std::mutex> l(m);
        seen.push_back(n);
    }
    bool has(const std::function<bool(const MediaPlayerNotify&)>& f) {
        std::lock_guard<std::mutex> l(m);
        for (const auto& n : seen)
            if (f(n))
                return true;
        return false;
    }
};

constexpr size_t kFrameBytes = 1920 * 1080 * 2;

std::vector<std::string> readFrames(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> frames;
    std::string f(kFrameBytes, '\0');
    while (in.read(f.data(), static_cast<std::streamsize>(f.size())))
        frames.push_back(f);
    return frames;
}

double psnr(const std::string& a, const std::string& b) {
    double se = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
        se += d * d;
    }
    const double mse = se / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

TEST_F(PlayerOnCard, ClipPlaysIntoTheCardAsFfmpegDecodesIt) {
    const std::string clip = std::string(PLAYER_FIXTURES) + "/h264aac.mp4";
    MediaPlayerProxy player(nullptr, 15);
    Notifications notes;
    player.registerNotify([&](MediaPlayerNotify& n) { notes.add(n); });
    ASSERT_EQ(player.open(std::wstring(clip.begin(), clip.end()), 2), 0);
    ASSERT_EQ(player.seek(0, 0), 0);
    ASSERT_EQ(player.play(), 0);
    ASSERT_TRUE(
        waitFor([&] { return notes.has([](const MediaPlayerNotify& n) { return n.type == MessageEos; }); }));
    EXPECT_TRUE(notes.has([](const MediaPlayerNotify& n) {
        return n.type == MessageStateChanged && n.new_state == StatePlaying;
    }));
    // At its end the clip stands paused, and its clients are told so.
    EXPECT_TRUE(waitFor([&] {
        return notes.has([](const MediaPlayerNotify& n) {
            return n.type == MessageStateChanged && n.old_state == StatePlaying && n.new_state == StatePaused;
        });
    }));
    MediaPlayerStatus status;
    ASSERT_EQ(player.getStatus(&status), 0);
    EXPECT_NEAR(status.duration / 1e9, 3.0, 0.1);
    player.close();

    const std::vector<std::string> sent = readFrames((out / "hps_video.uyvy").string());
    // The video sink drops pictures more than 20 ms late, as on air: a loaded machine sends fewer.
    ASSERT_GE(sent.size(), 3u);
    const std::string decoded = (tempRoot.root() / "decoded.uyvy").string();
    ASSERT_EQ(std::system((std::string(FFMPEG) + " -v error -i '" + clip +
                           "' -pix_fmt uyvy422 -f rawvideo '" + decoded + "'")
                              .c_str()),
              0);
    const std::vector<std::string> reference = readFrames(decoded);
    ASSERT_EQ(reference.size(), 90u);
    // The first picture sent is the clip's first; a later one is one of the clip's pictures.
    EXPECT_GT(psnr(sent[0], reference[0]), 40.0);
    double best = 0;
    for (const std::string& r : reference)
        best = std::max(best, psnr(sent[sent.size() / 2], r));
    EXPECT_GT(best, 40.0);
}

// Zero crossings per second of one channel of 24-bit stereo PCM at 48 kHz.
double crossingsPerSecond(const std::string& pcm, int channel) {
    const size_t frames = pcm.size() / 6;
    int previous = 0;
    size_t crossings = 0, counted = 0;
    for (size_t i = 0; i < frames; ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(pcm.data()) + i * 6 + channel * 3;
        int v = p[0] | p[1] << 8 | p[2] << 16;
        if (v & 0x800000)
            v -= 0x1000000;
        if (std::abs(v) < 1000) // silence (start, end) is not counted
            continue;
        const int sign = v > 0 ? 1 : -1;
        if (previous != 0 && sign != previous)
            ++crossings;
        previous = sign;
        ++counted;
    }
    return counted ? crossings * 48000.0 / static_cast<double>(counted) : 0;
}

TEST_F(PlayerOnCard, MxfMonoTracksPlayAsLeftAndRight) {
    const std::string clip = std::string(PLAYER_FIXTURES) + "/mpeg2pcm.mxf";
    MediaPlayerProxy player(nullptr, 15);
    Notifications notes;
    player.registerNotify([&](MediaPlayerNotify& n) { notes.add(n); });
    ASSERT_EQ(player.open(std::wstring(clip.begin(), clip.end()), 2), 0);
    ASSERT_EQ(player.seek(0, 0), 0);
    ASSERT_EQ(player.play(), 0);
    ASSERT_TRUE(
        waitFor([&] { return notes.has([](const MediaPlayerNotify& n) { return n.type == MessageEos; }); }));
    player.close();
    std::ifstream in(out / "hps_audio.s24le", std::ios::binary);
    const std::string pcm((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(pcm.size(), 48000u * 6); // more than a second
    // Track 1 is a 440 Hz tone, track 2 one of 880 Hz: 880 and 1760 crossings a second.
    EXPECT_NEAR(crossingsPerSecond(pcm, 0), 880, 40);
    EXPECT_NEAR(crossingsPerSecond(pcm, 1), 1760, 60);
}

class StillOnCard : public PlayerOnCard, public testing::WithParamInterface<const char*> {};

TEST_P(StillOnCard, RepeatsOnePicture) {
    const std::string still = (tempRoot.root() / (std::string("still.") + GetParam())).string();
    ASSERT_EQ(std::system((std::string(FFMPEG) +
                           " -v error -f lavfi -i testsrc2=size=1920x1080 -frames:v 1 '" + still + "'")
                              .c_str()),
              0);
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(std::wstring(still.begin(), still.end()), 2), 0);
    ASSERT_EQ(player.seek(0, 0), 0);
    ASSERT_EQ(player.play(), 0);
    const std::string video = (out / "hps_video.uyvy").string();
    ASSERT_TRUE(waitFor([&] {
        std::error_code ec;
        return std::filesystem::file_size(video, ec) >= 6 * kFrameBytes;
    }));
    player.close();
    const std::vector<std::string> sent = readFrames(video);
    ASSERT_GE(sent.size(), 6u);
    // Every picture but the black that ends the output is the same, and it is the still (in the HD
    // colour matrix, as the card takes it).
    for (size_t i = 1; i + 1 < sent.size(); ++i)
        EXPECT_EQ(sent[i], sent[0]) << i;
    const std::string reference = (tempRoot.root() / "still.uyvy").string();
    ASSERT_EQ(std::system((std::string(FFMPEG) + " -v error -i '" + still +
                           "' -vf scale=out_color_matrix=bt709:out_range=tv -pix_fmt uyvy422 -f rawvideo '" +
                           reference + "'")
                              .c_str()),
              0);
    const std::vector<std::string> ref = readFrames(reference);
    ASSERT_EQ(ref.size(), 1u);
    EXPECT_GT(psnr(sent[0], ref[0]), 30.0);
}

TEST_F(PlayerHost, ImageFilesAreWrittenOnlyInsideTheDataRoot) {
    const std::string clip = std::string(PLAYER_FIXTURES) + "/h264aac.mp4";
    MediaDiscovererProxy discoverer;
    ASSERT_EQ(discoverer.open(std::wstring(clip.begin(), clip.end())), 0);
    MediaMetaInfo meta;
    ASSERT_EQ(discoverer.getMetadata(&meta), 0);
    EXPECT_EQ(meta.video[0].width, 1920);
    const std::string inside = (tempRoot.data() / "defaultuser" / "tmp" / "thumb.raw").string();
    std::filesystem::create_directories(std::filesystem::path(inside).parent_path());
    const std::string outside = (tempRoot.root() / "etc" / "thumb.raw").string();
    const std::string escaping = (tempRoot.data() / ".." / "etc" / "escape.raw").string();
    EXPECT_EQ(discoverer.makeImageFile(1000000000LL, 240, 135, std::wstring(outside.begin(), outside.end())),
              1);
    EXPECT_EQ(
        discoverer.makeImageFile(1000000000LL, 240, 135, std::wstring(escaping.begin(), escaping.end())), 1);
    EXPECT_EQ(discoverer.makeImageFile(1000000000LL, 240, 135, std::wstring(inside.begin(), inside.end())),
              0);
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(tempRoot.root() / "etc" / "escape.raw"));
    EXPECT_EQ(std::filesystem::file_size(inside), 240u * 135 * 4);
    EXPECT_EQ(discoverer.close(), 0);
}

TEST_F(PlayerOnCard, ImportedClipPlaysFromItsMp4Source) {
    const std::string clip = std::string(PLAYER_FIXTURES) + "/h264aac.mp4";
    const std::string dst = (tempRoot.data() / "h264aac.j4m").string();
    MediaImporterProxy importer;
    std::mutex m;
    std::vector<MediaImporterNotify> events;
    importer.registerNotify([&](MediaImporterNotify& n) {
        std::lock_guard<std::mutex> l(m);
        events.push_back(n);
    });
    const std::string refused = (tempRoot.root() / "outside.j4m").string();
    EXPECT_EQ(
        importer.import(std::wstring(clip.begin(), clip.end()), std::wstring(refused.begin(), refused.end())),
        1);
    ASSERT_EQ(importer.import(std::wstring(clip.begin(), clip.end()), std::wstring(dst.begin(), dst.end())),
              0);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(m);
        return !events.empty();
    }));
    EXPECT_EQ(events.back().type, MessageEos);
    MediaImporterStatus status;
    ASSERT_EQ(importer.getStatus(&status), 0);
    EXPECT_EQ(status.position, status.duration);
    EXPECT_EQ(importer.cancel(), 0);
    EXPECT_FALSE(std::filesystem::exists(refused));

    MediaPlayerProxy player(nullptr, 15);
    Notifications notes;
    player.registerNotify([&](MediaPlayerNotify& n) { notes.add(n); });
    ASSERT_EQ(player.open(std::wstring(dst.begin(), dst.end()), 2), 0);
    ASSERT_EQ(player.seek(0, 0), 0);
    ASSERT_EQ(player.play(), 0);
    EXPECT_TRUE(
        waitFor([&] { return notes.has([](const MediaPlayerNotify& n) { return n.type == MessageEos; }); }));
    player.close();
}

// A paused clip sought somewhere reports that place at once: status polls right after the seek never
// show it back at the start while its pictures are on their way.
TEST_F(PlayerOnCard, PausedSeeksReportTheirPlaceAtOnce) {
    const std::string clip = std::string(PLAYER_FIXTURES) + "/h264aac.mp4";
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(std::wstring(clip.begin(), clip.end()), 2), 0);
    ASSERT_EQ(player.seek(0, 0), 0);
    // The fixture has a key picture each 30 frames (1.001 s); a seek lands on the one at or before its
    // target (1.001 s or 2.002 s here), a frame early at most.
    for (const int64_t target : {2500000000LL, 1500000000LL, 2900000000LL, 1200000000LL, 2300000000LL}) {
        const int64_t key = target >= 2002000000LL ? 2002000000LL : 1001000000LL;
        ASSERT_EQ(player.seek(target, 0), 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        while (std::chrono::steady_clock::now() < end) {
            MediaPlayerStatus status;
            ASSERT_EQ(player.getStatus(&status), 0);
            EXPECT_GE(status.position, key - 40000000LL) << "sought " << target;
            EXPECT_LE(status.position, target);
        }
    }
    player.close();
}

// A damaged clip plays to its end or ends with an error within 10 s, and the same player then plays
// the next clip: bits flipped in the pictures (so many pictures are dropped that the picture branch
// would wait for its second one while the sound branch fills), a file cut short, a header whose sample
// table points past the end. Each copy is made from a faststart copy of the fixture.
TEST_F(PlayerOnCard, DamagedClipsEndInBoundedTimeAndTheNextClipPlays) {
    const std::string good = std::string(PLAYER_FIXTURES) + "/h264aac.mp4";
    const std::string faststart = (tempRoot.root() / "faststart.mp4").string();
    ASSERT_EQ(std::system((std::string(FFMPEG) + " -v error -y -i '" + good +
                           "' -c copy -movflags +faststart '" + faststart + "'")
                              .c_str()),
              0);
    struct Damage {
        const char* name;
        const char* how;
    };
    const Damage damages[] = {
        {"flipped2", "flip %s %s 300 2"}, {"flipped4", "flip %s %s 300 4"}, {"flipped7", "flip %s %s 300 7"},
        {"cut", "cut %s %s 45"},          {"header", "header %s %s"},
    };
    MediaPlayerProxy player(nullptr, 15);
    Notifications notes;
    player.registerNotify([&](MediaPlayerNotify& n) { notes.add(n); });
    // Open, seek to 0 and play as the media service does; true when the clip ended (its end, an error
    // notification or a refused step) within the bound.
    auto endsWithin = [&](const std::string& clip, std::chrono::seconds bound, bool* reachedEnd) {
        {
            std::lock_guard<std::mutex> l(notes.m);
            notes.seen.clear();
        }
        const auto start = std::chrono::steady_clock::now();
        *reachedEnd = false;
        if (player.open(std::wstring(clip.begin(), clip.end()), 2) != 0 || player.seek(0, 0) != 0 ||
            player.play() != 0)
            return std::chrono::steady_clock::now() - start < bound;
        while (std::chrono::steady_clock::now() - start < bound) {
            if (notes.has([](const MediaPlayerNotify& n) { return n.type == MessageEos; })) {
                *reachedEnd = true;
                return true;
            }
            if (notes.has([](const MediaPlayerNotify& n) { return n.type == MessageError; }))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const std::string clip = (tempRoot.root() / (std::string(d.name) + ".mp4")).string();
        char how[1024];
        std::snprintf(how, sizeof how, d.how, ("'" + faststart + "'").c_str(), ("'" + clip + "'").c_str());
        ASSERT_EQ(std::system((std::string("python3 '") + DAMAGE_CLIP + "' " + how).c_str()), 0);
        bool reachedEnd = false;
        EXPECT_TRUE(endsWithin(clip, std::chrono::seconds(10), &reachedEnd))
            << "no end, no error within 10 s";
        player.close();
        EXPECT_TRUE(endsWithin(good, std::chrono::seconds(10), &reachedEnd) && reachedEnd)
            << "the next clip did not play to its end";
        player.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StillOnCard, testing::Values("jpg", "png", "bmp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new xvfb::XvfbEnvironment());
    return RUN_ALL_TESTS();
}
