// The streaming destination check: URL forms, server-name types against Python's ipaddress, the RTMP
// connect probe against a scripted peer and a real nginx with the RTMP module, the ping fallback and
// the local-network codes inside a private network namespace.
#include <netanalyzer/NetworkAnalyzer.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_cmd.h>
#include <j4sys_nap.h>

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NetRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
    }
    void TearDown() override { j4sys_exit(); }
};

struct UrlCase {
    const char* name;
    const char* url;
    bool valid;
    int type;
    const char* server;
    const char* port;
    const char* rtmpUrl;
    const char* key;
    const char* app;
    const char* addKey;
    const char* flashVer;
};

const UrlCase kUrlCases[] = {
    {"Ipv4", "rtmp://192.168.0.10/live/stream", true, 2, "192.168.0.10", "1935", "rtmp://192.168.0.10/live",
     "stream", "live", "", ""},
    {"CaseAndAddKey", "RTMP://10.0.0.5:1936/App/Key?abc flashver=xyz", true, 2, "10.0.0.5", "1936",
     "RTMP://10.0.0.5:1936/App", "Key", "" /* the application expression is case-sensitive */,
     "?abc flashver=xyz", "xyz"},
    {"Ipv6", "rtmp://[2001:db8::1]/app/key", true, 3, "2001:db8::1", "1935", "rtmp://[2001:db8::1]/app",
     "key", "app", "", ""},
    {"SingleSegment", "rtmp://live.example.com/key", true, 1, "live.example.com", "1935",
     "rtmp://live.example.com", "key", "", "", ""},
    {"HostName", "rtmp://a-b.example.org:1940/app/inst/k", true, 1, "a-b.example.org", "1940",
     "rtmp://a-b.example.org:1940/app/inst", "k", "app/inst", "", ""},
    {"NoDot", "rtmp://localhost/app/key", false, -1, "", "1935", "", "", "", "", ""},
    {"Octet300", "rtmp://300.1.1.1/app/key", false, -1, "", "1935", "", "", "", "", ""},
    {"OtherScheme", "http://192.168.0.10/live/stream", false, -1, "", "1935", "", "", "", "", ""},
    {"NoPath", "rtmp://192.168.0.10", false, -1, "", "1935", "", "", "", "", ""},
    {"ShortTld", "rtmp://host.x/app/key", false, -1, "", "1935", "", "", "", "", ""},
};

class UrlForms : public NetRoot, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlForms, ParsedAsThePartTells) {
    const UrlCase& c = GetParam();
    StreamingURLParser p("outside.example");
    EXPECT_EQ(c.valid, p.parseURL(c.url));
    std::string server, port, url, key, add, flash, app;
    int type = 0;
    p.getServerName(server, type);
    p.getServerPort(port);
    p.getRtmpURLAndKey(url, key);
    p.getAddKey(add);
    p.getFlashVer(flash);
    StreamingURLParser::getAppNameFromRtmpURL(url, app);
    EXPECT_EQ(c.type, type);
    EXPECT_EQ(c.server, server);
    EXPECT_EQ(c.port, port);
    EXPECT_EQ(c.rtmpUrl, url);
    EXPECT_EQ(c.key, key);
    EXPECT_EQ(c.addKey, add);
    EXPECT_EQ(c.flashVer, flash);
    EXPECT_EQ(c.app, app);
}

INSTANTIATE_TEST_SUITE_P(Cases, UrlForms, ::testing::ValuesIn(kUrlCases),
                         [](const ::testing::TestParamInfo<UrlCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(NetRoot, OutsideServiceIsRecognisedByTheConfiguredDomain) {
    tempRoot.writeFile(tempRoot.sys("/etc/orvanta/system.conf"),
                       "streamingOutsideServiceDomain=live.example\n");
    auto* a = INetworkAnalyzer::createInstance();
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->isUstream("rtmp://rtmp.live.example/app/key"));
    EXPECT_FALSE(a->isUstream("rtmp://rtmp.other.example/app/key"));
    EXPECT_FALSE(a->isUstream("rtmp://10.0.0.1/app/key"));
    std::string url, key, add;
    bool outside = false;
    EXPECT_TRUE(a->parseURL("rtmp://x.live.example/app/k?a", url, key, add, outside));
    EXPECT_TRUE(outside);
    EXPECT_EQ("rtmp://x.live.example/app", url);
    EXPECT_EQ("k", key);
    EXPECT_EQ("?a", add);
    delete a;
}

// 500 names from a fixed seed: dotted quads (some out of range or with leading zeros), bracketed IPv6
// forms with and without "::", and host names; Python's ipaddress says which are addresses.
TEST_F(NetRoot, ServerNameTypesAgreeWithPythonIpaddress) {
    std::mt19937 rng(20261218);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto hex = [&](int digits) {
        std::string s;
        for (int i = 0; i < digits; ++i)
            s += "0123456789abcdefABCDEF"[pick(22)];
        return s;
    };
    std::vector<std::string> names;
    while (names.size() < 500) {
        std::string n;
        switch (pick(4)) {
        case 0:
            for (int i = 0; i < 4; ++i) {
                const int v = pick(10) == 0 ? 250 + pick(60) : pick(256);
                n += (i ? "." : "") + std::string(pick(12) == 0 ? "0" : "") + std::to_string(v);
            }
            break;
        case 1: {
            const int groups = 1 + pick(9);
            std::vector<std::string> g;
            for (int i = 0; i < groups; ++i)
                g.push_back(hex(1 + pick(pick(15) == 0 ? 5 : 4)));
            const int gap = pick(3) == 0 ? -1 : pick(groups + 1);
            for (int i = 0; i <= groups; ++i) {
                if (i == gap)
                    n += "::";
                else if (i > 0 && i != gap + 1)
                    n += ":";
                if (i < groups)
                    n += g[i];
            }
            n = "[" + n + "]";
            break;
        }
        case 2:
            n = "[" + hex(1 + pick(4)) + "::" + hex(1 + pick(4)) + "]";
            break;
        default:
            n = std::string(1 + pick(2), "abc"[pick(3)]) + std::to_string(pick(100)) + "." +
                (pick(4) == 0 ? "1" : "") + "example";
            break;
        }
        names.push_back(n);
    }
    const std::string list = (tempRoot.root() / "names.txt").string();
    {
        std::ofstream out(list);
        for (const std::string& n : names)
            out << n << "\t" << StreamingURLParser::serverNameType(n) << "\n";
    }
    const std::string cmd = std::string(PYTHON3) + " " + CHECK_SERVER_NAMES + " " + list;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, p);
    std::string report;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        report += buf;
    EXPECT_EQ(0, pclose(p)) << report;
}

TEST(RtmpCheckValue, OutcomesMapToCheckValues) {
    const std::pair<int, int> table[] = {{0, 0},  {-1, -1}, {-2, -1}, {-3, -1}, {-4, 2},
                                         {-5, 1}, {-6, 1},  {-7, -1}, {3, -1}};
    for (const auto& row : table)
        EXPECT_EQ(row.second, NetworkAnalyzer::rtmpCheckValue(row.first)) << row.first;
}

TEST(PingReport, ReceivedCountIsReadBetweenTheTwoTexts) {
    EXPECT_EQ(1, ConnectionChecker::receivedCount("1 packets transmitted, 1 received, 0% packet loss"));
    EXPECT_EQ(0, ConnectionChecker::receivedCount("1 packets transmitted, 0 received, 100% packet loss"));
    EXPECT_EQ(-1, ConnectionChecker::receivedCount("ping: unknown host"));
    EXPECT_EQ(-1, ConnectionChecker::receivedCount(""));
}

// A helper process whose first output line is its port.
class Peer {
public:
    explicit Peer(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        mOut = j4sys_spawn_read(argv[0], argv.data(), &mPid);
        char line[64] = "";
        if (mOut && fgets(line, sizeof line, mOut))
            port = std::atoi(line);
    }
    ~Peer() {
        if (mOut) {
            kill(mPid, SIGTERM);
            j4sys_spawn_close(mOut, mPid);
        }
    }
    int port = 0;

private:
    FILE* mOut = nullptr;
    pid_t mPid = -1;
};

class RtmpProbe : public NetRoot {};

TEST_F(RtmpProbe, ScriptedAnswersGiveTheirOutcomes) {
    const std::pair<const char*, int> table[] = {
        {"success", 0}, {"rejected", -5}, {"error", -5}, {"close", -1}};
    for (const auto& row : table) {
        Peer peer({PYTHON3, RTMP_PEER, row.first});
        ASSERT_GT(peer.port, 0) << row.first;
        RtmpServiceChecker checker;
        EXPECT_EQ(row.second, checker.checkRtmp("127.0.0.1", std::to_string(peer.port), "live", "k", ""))
            << row.first;
    }
}

TEST_F(RtmpProbe, AnalyzerResultsForScriptedPeers) {
    const std::pair<const char*, int> table[] = {{"success", 0}, {"error", 1}, {"rejected", 1}};
    for (const auto& row : table) {
        Peer peer({PYTHON3, RTMP_PEER, row.first});
        ASSERT_GT(peer.port, 0);
        NetworkAnalyzer a;
        EXPECT_EQ(row.second, a.netWorkAnalyzer("rtmp://127.0.0.1:" + std::to_string(peer.port) + "/live/k"))
            << row.first;
    }
}

TEST_F(RtmpProbe, SilentPeerEndsAtTheTimeoutAsFailure) {
    Peer peer({PYTHON3, RTMP_PEER, "silent"});
    ASSERT_GT(peer.port, 0);
    RtmpServiceChecker checker;
    checker.setTimeoutForTest(1);
    const int outcome = checker.checkRtmp("127.0.0.1", std::to_string(peer.port), "live", "k", "");
    EXPECT_TRUE(outcome == -4 || outcome == -1) << outcome;
}

TEST_F(RtmpProbe, NoAddressAndRefusedConnection) {
    RtmpServiceChecker checker;
    EXPECT_EQ(-2, checker.checkRtmp("", "1935", "live", "k", ""));
    EXPECT_EQ(-3, checker.checkRtmp("127.0.0.1", std::to_string(fixtures::freeTcpPort()), "live", "k", ""));
    EXPECT_EQ(-3, checker.checkRtmp("not-an-address", "1935", "live", "k", ""));
}

bool havePing() {
    return access("/usr/bin/ping", X_OK) == 0 || access("/bin/ping", X_OK) == 0;
}

TEST_F(RtmpProbe, ClosedPortOfAPingableHostIsCode2) {
    if (!havePing() || geteuid() != 0)
        GTEST_SKIP() << "requires root and the ping program (iputils-ping)";
    NetworkAnalyzer a;
    EXPECT_EQ(2,
              a.netWorkAnalyzer("rtmp://127.0.0.1:" + std::to_string(fixtures::freeTcpPort()) + "/live/k"));
}

// A real nginx with the RTMP module on a free loopback port, with its own configuration.
std::string nginxModule() {
    for (const char* m :
         {"/usr/lib/nginx/modules/ngx_rtmp_module.so", "/usr/share/nginx/modules/ngx_rtmp_module.so"})
        if (access(m, R_OK) == 0)
            return m;
    return "";
}

TEST_F(RtmpProbe, RealNginxAcceptsItsApplicationAndRefusesAnUnknownOne) {
    const std::string module = nginxModule();
    if (access("/usr/sbin/nginx", X_OK) != 0 || module.empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    const long port = fixtures::freeTcpPort();
    const auto dir = tempRoot.root() / "nginx";
    std::filesystem::create_directories(dir / "logs");
    std::ofstream(dir / "nginx.conf")
        << "load_module " << module << ";\n"
        << "daemon off;\nmaster_process off;\nerror_log " << (dir / "logs/error.log").string() << ";\npid "
        << (dir / "nginx.pid").string() << ";\n"
        << "events { worker_connections 64; }\n"
        << "rtmp { access_log " << (dir / "logs/access.log").string()
        << "; server { listen 127.0.0.1:" << port << "; application live { live on; } } }\n";
    // -e: the log nginx opens before it reads its configuration stays in the test's folder too.
    std::vector<std::string> words = {"/usr/sbin/nginx", "-e", (dir / "logs/error.log").string(), "-p",
                                      dir.string(),      "-c", (dir / "nginx.conf").string()};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    const pid_t pid = j4sys_spawn(argv[0], argv.data(), nullptr);
    ASSERT_GT(pid, 0);
    // Wait (bounded) until nginx listens.
    bool listening = false;
    for (int i = 0; i < 3000 && !listening; ++i) {
        RtmpServiceChecker probe;
        probe.setTimeoutForTest(2);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listening = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (!listening)
            usleep(10000);
    }
    ASSERT_TRUE(listening);
    NetworkAnalyzer good;
    EXPECT_EQ(0, good.netWorkAnalyzer("rtmp://127.0.0.1:" + std::to_string(port) + "/live/k"));
    NetworkAnalyzer unknown;
    EXPECT_NE(0, unknown.netWorkAnalyzer("rtmp://127.0.0.1:" + std::to_string(port) + "/nosuchapp/k"));
    kill(pid, SIGTERM);
    j4sys_spawn_wait(pid);
}

// The local-network codes inside a private network namespace: veth pairs named after the configured
// interfaces stand for the appliance's two ports.
int runIp(const std::string& args) {
    std::vector<std::string> words = {"ip"};
    std::istringstream in(args);
    for (std::string w; in >> w;)
        words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    return j4sys_run("ip", argv.data());
}

struct NsCase {
    const char* name;
    const char* setup; // ip commands separated by ";"
    const char* url;
    int code;
    const char* linked; // the interface whose carrier the case waits for, or ""
};

const NsCase kNsCases[] = {
    {"InterfaceDown", "link add eth0 type veth peer name p0;link add eth1 type veth peer name p1",
     "rtmp://192.0.2.1/app/key", 4, ""},
    {"NoLinkOnEither",
     "link add eth0 type veth peer name p0;link add eth1 type veth peer name p1;link set eth0 up;link set "
     "eth1 up",
     "rtmp://192.0.2.1/app/key", 5, ""},
    {"CableInSecondPort",
     "link add eth0 type veth peer name p0;link add eth1 type veth peer name p1;link set eth0 up;link set "
     "eth1 "
     "up;link set p1 up",
     "rtmp://192.0.2.1/app/key", 6, "eth1"},
    {"Octet300", "link add eth0 type veth peer name p0;link set eth0 up;link set p0 up",
     "rtmp://300.1.1.1/app/key", 7, "eth0"},
    {"HostWithoutDot", "link add eth0 type veth peer name p0;link set eth0 up;link set p0 up",
     "rtmp://localhost/app/key", 7, "eth0"},
    {"NoOwnAddress", "link add eth0 type veth peer name p0;link set eth0 up;link set p0 up",
     "rtmp://192.0.2.1/app/key", 9, "eth0"},
};

class NetworkNamespace : public NetRoot, public ::testing::WithParamInterface<NsCase> {};

TEST_P(NetworkNamespace, LocalNetworkCodes) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a private network namespace with veth pairs";
    const NsCase& c = GetParam();
    // The interface reader takes each port's configured mode from its ifcfg file.
    for (const char* n : {"eth0", "eth1"})
        tempRoot.writeFile(tempRoot.sys(std::string("/etc/sysconfig/network-scripts/ifcfg-") + n),
                           std::string("DEVICE=") + n + "\nONBOOT=yes\nBOOTPROTO=none\n");
    int pipefd[2];
    ASSERT_EQ(0, pipe(pipefd));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        int code = -100;
        // The interface reader's pauses (waiting for files of a just restarted network) are skipped.
        j4sys_set_nap_hook([](const struct timespec*, void*) { return 0; }, nullptr);
        if (unshare(CLONE_NEWNET) == 0) {
            std::string steps = c.setup;
            bool ok = runIp("link set lo up") == 0;
            for (size_t from = 0; ok && from < steps.size();) {
                size_t to = steps.find(';', from);
                if (to == std::string::npos)
                    to = steps.size();
                ok = runIp(steps.substr(from, to - from)) == 0;
                from = to + 1;
            }
            // The carrier of a veth end follows its peer a moment later.
            for (int i = 0; ok && *c.linked && i < 500; ++i) {
                LocalEthChecker eth(c.linked);
                if (eth.checkNIF() && eth.hasLink())
                    break;
                usleep(10000);
            }
            if (ok) {
                NetworkAnalyzer a;
                a.rtmpChecker().setTimeoutForTest(1);
                code = a.netWorkAnalyzer(c.url);
            } else {
                code = -101;
            }
        }
        (void)!write(pipefd[1], &code, sizeof code);
        _exit(0);
    }
    close(pipefd[1]);
    int code = -102;
    ASSERT_EQ(static_cast<ssize_t>(sizeof code), read(pipefd[0], &code, sizeof code));
    close(pipefd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (code == -100)
        GTEST_SKIP() << "network namespaces are not allowed here";
    EXPECT_EQ(c.code, code);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworkNamespace, ::testing::ValuesIn(kNsCases),
                         [](const ::testing::TestParamInfo<NsCase>& i) { return std::string(i.param.name); });

} // namespace
