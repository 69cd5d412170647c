// The text server against a Python socket client: the opening bytes, the session limit, default
// names, line splitting, telnet answers and the internal commands' replies, the operation log
// without passwords, and the peer-uid check.
#include "RccEnv.h"

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_rcc/Command.h>
#include <streaming_rcc/RccServer.h>
#include <streaming_rcc/RccSetting.h>
#include <streaming_rcc/RemoteControlServiceImpl.h>
#include <streaming_rcc/UstreamAccessor.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/FreePort.h>
#include <streaming_capture/StreamingHelper.h>

#include <gtest/gtest.h>
#include <j4sys_capture/LogCapture.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

::testing::Environment* const gCleanup = ::testing::AddGlobalTestEnvironment(new RccRootCleanup);

int freePort() {
    return static_cast<int>(fixtures::freeTcpPort());
}

// The lines' switch: answers as the control centre does, a live stop starting on its own thread.
class ScriptedLines : public IMonitoredControlCenter {
public:
    int onError(int, int) override { return 0; }
    int onUpdate(int) override { return 0; }
    int onThroughputNotify(int) override { return 0; }
    void conditionUnlock() override {}
    // Only type 1 switched off gets the non-zero answer; toggle(1, true) and toggle(2, false) both
    // give 0.
    int toggle(int type, bool on) override { return type == 1 && !on ? 0x20000002 : 0; }
};

// Created once by SetUpTestSuite and never deleted: the server and its threads go on using them
// until the process ends.
RemoteControlService* gService = nullptr;
LogCapture* gLog = nullptr;
int gPort = 0;

// One server runs for the whole suite, inside the test process, and the Python client connects to
// it from outside. Settings, configuration and log are therefore shared by the tests: whatever a
// test changes it has to put back, and a test that looks for a log line clears the log first.
class RemoteControl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // googletest runs this again for each round of a repeated run, while the server may be
        // started only once.
        if (gService)
            return;
        // The root comes first because the log and the settings path are resolved inside it.
        rccTestRoot();
        gLog = new LogCapture();
        INIT_LOGGING(L"StreamingService");
        gPort = freePort();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the service is created and init() reads the port from it.
        std::ofstream(GetSystemSettingPath() + "/StreamControlCenterSetting.xml")
            << "<?xml version=\"1.0\"?>\n<StreamControlCenterSetting><DefaultSetting PORT=\"" << gPort
            << "\" MAXSESSIONNUM=\"3\" VWIDTH=\"1280\" AINPUT=\"ZQM\" VINPUT=\"ZQM\" "
               "BUFFERTHRESHOLD=\"64\"/></StreamControlCenterSetting>\n";
        gService = new RemoteControlService();
        // The switch is in place before init(), since clients can connect from then on.
        gService->setLineSwitch(new ScriptedLines());
        RemoteControlCenter::getInstance()->init(gService);
    }
    // Waiting on both sides keeps a session that is still closing from counting against the limit,
    // or from taking a default name, in the next test.
    void SetUp() override { waitForNoSessions(); }
    void TearDown() override { waitForNoSessions(); }

    static void waitForNoSessions() {
        // The server notices a closed socket on its own threads, some time after the client has
        // exited, hence the polling in 5 ms steps for up to 10 s.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!RemoteControlCenter::getInstance()->getAllUsers(false).empty() &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A fatal failure here during SetUp makes googletest skip the test body, so no scenario
        // runs beside a leftover session.
        ASSERT_EQ(RemoteControlCenter::getInstance()->getAllUsers(false), "");
    }

    // Runs one client scenario; its exit status and stderr.
    static std::pair<int, std::string> client(const std::string& scenario, const std::string& extra = "") {
        // The shell splits the line, so extra may hold several arguments separated by spaces, and
        // none of them may need quoting. Redirecting stderr puts the client's failure message into
        // the returned text.
        const std::string cmd = std::string(PYTHON3) + " " + RCC_CLIENT + " " + scenario + " " +
                                std::to_string(gPort) + " " + extra + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        // The output is read to its end before pclose, otherwise a client with much to say would
        // block on a full pipe while pclose waits for it.
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        const int status = p ? pclose(p) : -1;
        // A client ended by a signal, or a popen that failed, gives -1 and so cannot pass for exit
        // status 0.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
};

// The absence of LOAD lines means something only while the log still holds the start-up, so this
// test has to stay ahead of those that clear the log.
TEST_F(RemoteControl, StartUpTakesDefaultsAndSavesLastData) {
    RccSetting* s = RccSettingImExporter::getInstance()->getSetting();
    EXPECT_EQ(s->getAttribute("PORT"), std::to_string(gPort));
    EXPECT_EQ(s->getAttribute("VWIDTH"), "1280");
    EXPECT_EQ(RemoteControlCenter::getInstance()->getListener()->boundPort(), gPort);
    std::ifstream in(rccLastDataPath());
    int lines = 0;
    for (std::string l; std::getline(in, l);)
        ++lines;
    // One line for each setting, present although no client has connected yet: start-up itself
    // writes the file.
    EXPECT_EQ(lines, 24);
    // The card's inputs of the settings are taken at the start, before any capture made the card
    // source: the factory's settings name them.
    EXPECT_FALSE(gLog->contains("LOAD: AINPUT"));
    EXPECT_FALSE(gLog->contains("LOAD: VINPUT"));
    EXPECT_EQ(StreamingConfig::getInstance()->getAudioInput(), "ZQM");
    EXPECT_EQ(StreamingConfig::getInstance()->getVideoInput(), "ZQM");
}

// The expectations on the bytes are in the client script. Here exit status 0 means they all held,
// and the client's output is printed when they did not. The other tests that call client() work
// the same way.
TEST_F(RemoteControl, OpeningBytes) {
    const auto r = client("opening");
    EXPECT_EQ(r.first, 0) << r.second;
}

TEST_F(RemoteControl, DefaultNamesAreHandedOutNextFit) {
    const auto r = client("names");
    EXPECT_EQ(r.first, 0) << r.second;
}

TEST_F(RemoteControl, SessionBeyondTheLimitGetsThe380ReplyAndIsClosed) {
    RccSetting* s = RccSettingImExporter::getInstance()->getSetting();
    // The server is already running, so the scenario passes only if the limit is read when a
    // session arrives and not once at the start.
    s->setAttribute("MAXSESSIONNUM", "2");
    const auto r = client("limit");
    // Back to the 3 of the settings file, because the following tests use the same server.
    s->setAttribute("MAXSESSIONNUM", "3");
    EXPECT_EQ(r.first, 0) << r.second;
}

TEST_F(RemoteControl, InternalCommandReplies) {
    gLog->clear();
    // The settings are shared, so a file name left by another test would otherwise show up in the
    // replies.
    RccSettingImExporter::getInstance()->getSetting()->setAttribute("AFILE", "");
    const auto r = client("replies", std::to_string(gPort));
    EXPECT_EQ(r.first, 0) << r.second;
    EXPECT_FALSE(gLog->contains("SECRETPASS1")) << "a password reached the log";
    bool upLogged = false, btLogged = false;
    for (const LoggedLine& l : gLog->lines()) {
        // The line must end in ",UP", so one that went on with the name and password does not
        // count. The size check comes first because size() - 3 would wrap around on a shorter text
        // and make compare throw.
        upLogged |= l.text.find("Streaming 100: R,DefaultUserName_") != std::string::npos &&
                    l.text.size() > 3 && l.text.compare(l.text.size() - 3, 3, ",UP") == 0;
        btLogged |= l.text.find("Streaming 263: S,DefaultUserName_") != std::string::npos;
    }
    EXPECT_TRUE(upLogged) << "the UP line is logged as the word alone";
    EXPECT_TRUE(btLogged) << "replies are logged with their code";
}

// Every reply that reaches a session is followed by a save of the settings to LastData.sav.
TEST_F(RemoteControl, EveryReplyIsFollowedByASave) {
    // SAVE writes the streaming configuration's values: a marker there must reach the file.
    StreamingConfig::getInstance()->setFileName("/marker/after/reply.f4v");
    const auto r = client("one_user");
    EXPECT_EQ(r.first, 0) << r.second;
    std::ifstream in(rccLastDataPath());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("AFILE          /marker/after/reply.f4v\n"), std::string::npos) << text;
    // The configuration outlives the test, so the marker is taken out again.
    StreamingConfig::getInstance()->setFileName("");
}

TEST_F(RemoteControl, StreamingCommandReplies) {
    gLog->clear();
    // SAVE accepts paths inside the folder of LastData.sav only, so the target is built from that
    // folder.
    const std::string saveTo = std::filesystem::path(rccLastDataPath()).parent_path().string() + "/s.sav";
    const auto r = client("streaming", std::to_string(gPort) + " " + saveTo);
    EXPECT_EQ(r.first, 0) << r.second;
    EXPECT_FALSE(gLog->contains("SECRETKEY123")) << "a stream key reached the log";
    EXPECT_TRUE(gLog->contains("Streaming 292: S,"));
}

// The live-video service double on loopback, its port in system.conf as the service's base address.
class LiveVideoDouble {
public:
    // Starts the Python double, waits until it has written its port and then points system.conf at
    // that port. The constructor returns only after that, so a test can send requests straight
    // away.
    explicit LiveVideoDouble(bool silent) {
        // The silent and the answering double have separate folders, so neither reads the other's
        // port or journal.
        const auto dir = rccTestRoot().root() / (silent ? "lv-silent" : "lv");
        std::filesystem::create_directories(dir);
        portFile = (dir / "port").string();
        journalFile = (dir / "journal").string();
        // A port file left by an earlier double in the same folder would end the wait below at
        // once and yield a dead port.
        std::filesystem::remove(portFile);
        // The process already has server threads, and only the calling thread exists in the child.
        // The paths are therefore built before the fork, and the child does nothing but execl and
        // _exit.
        pid = fork();
        if (pid == 0) {
            // The argument list ends at its first null pointer, so without silent it simply stops
            // one argument earlier.
            execl(PYTHON3, PYTHON3, LIVEVIDEO_DOUBLE, "--port-file", portFile.c_str(), "--journal",
                  journalFile.c_str(), silent ? "--silent" : nullptr, nullptr);
            // Reached only when execl fails. _exit leaves out the exit handlers and stream buffers
            // inherited from the test program, which exit would run and flush a second time.
            _exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(portFile) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the double never came up, the open fails and port keeps its 0, which a test can
        // check.
        std::ifstream(portFile) >> port;
        std::filesystem::create_directories(rccTestRoot().sys("/etc/orvanta"));
        // Rewritten by each double, so the address in force is that of the one started last.
        std::ofstream(rccTestRoot().sys("/etc/orvanta/system.conf"))
            << "streamingOutsideServiceAddress=http://127.0.0.1:" << port << "\n";
        // A proxy left in the environment would take the requests away from the loopback address.
        unsetenv("HTTP_PROXY");
    }
    ~LiveVideoDouble() {
        kill(pid, SIGTERM);
        // Reaps the child, so that it does not stay behind as a zombie and is gone before the next
        // double starts.
        waitpid(pid, nullptr, 0);
    }
    std::string journal() const {
        // The file is read afresh on each call, so the result covers the requests journalled up to
        // that moment.
        std::ifstream in(journalFile);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    pid_t pid = -1;
    int port = 0;
    std::string portFile, journalFile;
};

TEST_F(RemoteControl, LiveVideoAccountProgrammesAndRtmpUrl) {
    LiveVideoDouble service(false);
    ASSERT_GT(service.port, 0);
    gLog->clear();
    const auto r = client("livevideo");
    EXPECT_EQ(r.first, 0) << r.second;
    EXPECT_NE(service.journal().find("POST /ajax/login.json username=u&password=p\n"), std::string::npos)
        << service.journal();
    // The names that trip a key search map to their own identifiers; the first "ché" wins.
    UstreamAccessor* web = UstreamAccessor::getInstance();
    // The server runs in this process, so the accessor it uses can be asked directly once the
    // client has gone. The escaped bytes C3 A9 further down are é in UTF-8.
    EXPECT_EQ(web->findProgId("a}b"), "42");
    EXPECT_EQ(web->findProgId("idx"), "7");
    EXPECT_EQ(web->findProgId("ch\xC3\xA9"), "1001");
    for (const LoggedLine& l : gLog->lines()) {
        EXPECT_EQ(l.text.find("password=p"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("/live/abc"), std::string::npos) << l.text;
    }
    // The profile's private folder and file are gone.
    for (const auto& e : std::filesystem::directory_iterator(GetJ4TempStreamingPath()))
        EXPECT_EQ(e.path().filename().string().rfind("ustream", 0), std::string::npos) << e.path();
}

TEST_F(RemoteControl, LiveVideoLoginRefusedAndUnknownProgramme) {
    LiveVideoDouble service(false);
    UstreamAccessor* web = UstreamAccessor::getInstance();
    web->setUser("u");
    web->setPwd("wrong");
    std::string text;
    // On failure the out parameter carries the message meant for the user, so it is checked
    // together with the false result.
    EXPECT_FALSE(web->getProgList(text));
    EXPECT_EQ(text, "Login refused \xC3\xA9");
    web->setProg("nosuch");
    std::string url;
    EXPECT_FALSE(web->getProgRtmpUrl(url));
    EXPECT_EQ(url, "Username, password or program name not exist");
}

TEST_F(RemoteControl, LiveVideoRequestsGoThroughHttpProxy) {
    LiveVideoDouble proxy(false);
    // Overwrites the address written by the constructor. Names under .invalid never resolve, so a
    // request can succeed only if the proxy is used.
    std::ofstream(rccTestRoot().sys("/etc/orvanta/system.conf"))
        << "streamingOutsideServiceAddress=http://service.invalid\n";
    // Has to follow the construction of the double, which clears HTTP_PROXY.
    setenv("HTTP_PROXY", ("http://127.0.0.1:" + std::to_string(proxy.port)).c_str(), 1);
    UstreamAccessor* web = UstreamAccessor::getInstance();
    web->setUser("u");
    web->setPwd("p");
    web->setProg("idx");
    std::string text, url;
    EXPECT_TRUE(web->getProgList(text)) << text;
    EXPECT_TRUE(web->getProgRtmpUrl(url)) << url;
    EXPECT_EQ(url, "rtmp://127.0.0.1/idx/x");
    // The environment belongs to the whole process, so the variable is removed before the next
    // test.
    unsetenv("HTTP_PROXY");
    EXPECT_NE(proxy.journal().find("PROXY http://service.invalid/ajax/login.json"), std::string::npos)
        << proxy.journal();
}

TEST_F(RemoteControl, SilentLiveVideoServiceGivesConnectionFailureWithinTheBound) {
    LiveVideoDouble service(true);
    UstreamAccessor* web = UstreamAccessor::getInstance();
    web->setUser("u");
    web->setPwd("p");
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    EXPECT_FALSE(web->getProgList(text));
    EXPECT_EQ(text, "Connection failure");
    // The five seconds on top of the accessor's own bound leave room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(UstreamAccessor::kOperationTimeoutMs + 5000));
}

TEST_F(RemoteControl, SilentLiveVideoServiceGivesConnectionFailureOverTheTextServer) {
    LiveVideoDouble service(true);
    const long guardMs = UstreamAccessor::kOperationTimeoutMs + 5000;
    const auto start = std::chrono::steady_clock::now();
    // The client itself waits a little longer than the guard, so a late reply shows as the
    // elapsed time below and a missing one as the client's failure.
    const auto r = client("livevideo_silent", std::to_string(guardMs + 5000));
    EXPECT_EQ(r.first, 0) << r.second;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(guardMs));
}

TEST_F(RemoteControl, LinesAreSplitAndCapped) {
    const auto r = client("lines");
    EXPECT_EQ(r.first, 0) << r.second;
}

TEST_F(RemoteControl, APromptFollowsEveryReplyWhereverTheLineEndFalls) {
    const auto r = client("prompt_order");
    EXPECT_EQ(r.first, 0) << r.second;
}

// A session that pours HELP and LIST lines and never reads cannot freeze the server: its replies
// stop fitting, its session is closed after the send bound and logged, and the others are answered.
TEST_F(RemoteControl, ASessionThatNeverReadsIsGivenUpAndTheOthersStayAnswered) {
    // Without this a message left by an earlier test could satisfy the check below.
    gLog->clear();
    const auto r = client("silent", "4000");
    EXPECT_EQ(r.first, 0) << r.second;
    EXPECT_TRUE(gLog->contains("does not read its replies"));
}

TEST_F(RemoteControl, PeerOfAnotherUidIsClosedAtOnce) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another uid";
    gLog->clear();
    const auto r = client("foreign");
    EXPECT_EQ(r.first, 0) << r.second;
    EXPECT_TRUE(gLog->contains("refused"));
}

TEST_F(RemoteControl, ParserSplitsNameAndOneParameter) {
    struct Case {
        const char* line;
        const char* name;
        int params;
        const char* param;
        const char* module;
    } cases[] = {
        {"  help  ", "HELP", 0, "", ""},
        {"Help x", "HELP", 1, "x", ""},
        {"url   rtmp://a/b c", "URL", 1, "rtmp://a/b c", "S"},
        {"url\trtmp://a", "URL\tRTMP://A", 0, "", "S"},
        {"HELP\r\nEXIT", "HELPEXIT", 0, "", "S"},
        {"port 5", "PORT", 1, "5", ""},
    };
    for (const Case& c : cases) {
        ICommand* cmd = CommandParser::parse(c.line, 7);
        ASSERT_NE(cmd, nullptr) << c.line;
        EXPECT_EQ(cmd->getCmdName(), c.name) << c.line;
        ASSERT_EQ(static_cast<int>(cmd->getParamList().size()), c.params) << c.line;
        // The list is empty for a line without a parameter, so index 0 may be read only here.
        if (c.params) {
            EXPECT_EQ(cmd->getParamList()[0], c.param) << c.line;
        }
        EXPECT_EQ(cmd->getModuleName(), c.module) << c.line;
        EXPECT_EQ(cmd->getSocketFD(), 7);
        // parse() hands over a new object that the caller has to delete.
        delete cmd;
    }
    // A line of nothing but white space gives no command, so callers must check for null.
    EXPECT_EQ(CommandParser::parse(" \t\r\n", 7), nullptr);
    // The numbers come from one running counter. SetUp has waited until no session is left, so no
    // other line is parsed between these two.
    ICommand* a = CommandParser::parse("A", 1);
    ICommand* b = CommandParser::parse("B", 1);
    EXPECT_EQ(b->getID(), a->getID() + 1);
    delete a;
    delete b;
}

} // namespace

namespace {

// The exception's text has to turn up in the log line, so the test looks for exactly these words.
class ThrowingCommand : public BaseCommand {
public:
    void execute() override { throw std::runtime_error("hostile parameter"); }
};

class MarkingCommand : public BaseCommand {
public:
    // The flag belongs to the test and is atomic because the queue's thread sets it while the
    // test's thread polls it.
    explicit MarkingCommand(std::atomic<bool>& ran) : mRan(ran) {}
    void execute() override { mRan = true; }

private:
    std::atomic<bool>& mRan;
};

} // namespace

// A command that throws costs that command and one log line; the commands queued behind it run.
TEST(CommandQueue, ACommandThatThrowsCostsItAndOneLogLine) {
    // This test is outside the fixture and may be run alone, so it sets up the root itself before
    // the log is opened.
    rccTestRoot();
    LogCapture log;
    INIT_LOGGING(L"StreamingService");
    CommandController queue;
    ASSERT_TRUE(queue.start());
    std::atomic<bool> ran{false};
    // Order matters: the throwing command is ahead, so the marking one can run only if the queue's
    // thread survived the exception.
    queue.addCommand(new ThrowingCommand());
    queue.addCommand(new MarkingCommand(ran));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Leaves the loop as soon as the flag is set; the 30 s are spent only when the queue has
    // stopped working.
    while (!ran && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(log.contains("a remote-control command threw: hostile parameter"));
}
