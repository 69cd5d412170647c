// The switcher board in pass-through mode: camera commands out on a serial line (one end of a socat
// pty pair; the test plays the cameras on the other end) and audio commands to a control service (a
// scripted Python peer on 127.0.0.1), their answers framed and delivered on the vsync.
#include "EmCameraSerial.h"
#include "EmControl.h"
#include "EmIMCSService.h"
#include <avsim/VsyncClock.h>

#include "AvsimTestSupport.h"

#include <J4Avio/mcs_frame.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

using avsim::EmControl;
using avsim::VsyncClock;
using Bytes = std::vector<std::uint8_t>;
using testing_support::TempRootGuard;

struct Collector {
    std::mutex mutex;
    std::vector<std::pair<unsigned, Bytes>> packets;

    static int callback(CallBackParam* p) {
        auto* self = static_cast<Collector*>(p->parameter);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->packets.emplace_back(static_cast<unsigned>(p->frameNum),
                                   Bytes(p->buffer, p->buffer + p->dataSize));
        return 0;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return packets.size();
    }
    void save(const std::filesystem::path& file) {
        std::lock_guard<std::mutex> lock(mutex);
        std::ofstream out(file);
        for (const auto& d : packets) {
            out << d.first << ' ';
            for (auto b : d.second) {
                char hex[3];
                snprintf(hex, sizeof hex, "%02x", b);
                out << hex;
            }
            out << '\n';
        }
    }
};

struct Packet {
    _MCSCommonProtocol record{};
    int size = 0;
    Packet(const MCS_COMMON_ID_SET& ids, const Bytes& body) {
        size = mcs::buildFrame(&record, ids, body.data(), body.size());
    }
};

Bytes bodyOf(const Bytes& frame) {
    return Bytes(frame.begin() + 9, frame.end() - 2);
}

std::string hexOf(const unsigned char* p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        char hex[3];
        snprintf(hex, sizeof hex, "%02x", p[i]);
        s += hex;
    }
    return s;
}

// Keeps an environment variable for the test's duration.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (old)
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class PassThroughTest : public ::testing::Test {
protected:
    PassThroughTest() : clock(new VsyncClock(8333, false)) {}
    ~PassThroughTest() override {
        if (control) {
            clock->clearCtrl(control.get());
            control.reset();
        }
    }
    std::filesystem::path configFile(const char* name) {
        return root.sys(std::string("/usr/share/orvanta/ConfigFiles/") + name);
    }
    void create() {
        links = EmControl::Links{std::make_shared<avsim::EmControlShared>(),
                                 std::make_shared<avsim::EmAudioCtrlSimulator>(service),
                                 std::make_shared<avsim::EmCameraSerial>()};
        control.reset(new EmControl(clock, links));
        clock->setCtrl(control.get());
        param.parameter = &collector;
        ASSERT_EQ(control->ReportAVCamControl(Collector::callback, &param), J4_SUCCESS);
    }
    // Ticks until the callback has seen count packets in all (false when the guard ran out).
    bool tickUntilDelivered(size_t count) {
        return avsim_test::waitFor([&] {
            clock->tick();
            return collector.size() >= count;
        });
    }
    std::string check() {
        auto file = root.root() / "packets.txt";
        collector.save(file);
        return avsim_test::checkPackets(file);
    }

    TempRootGuard root;
    boost::shared_ptr<VsyncClock> clock;
    std::shared_ptr<avsim::EmIMCSService> service = std::make_shared<avsim::EmIMCSService>();
    EmControl::Links links;
    std::unique_ptr<EmControl> control;
    Collector collector;
    CallBackParam param{};
};

// ---- camera serial line over a pty pair ----

class SerialPassThroughTest : public PassThroughTest {
protected:
    SerialPassThroughTest()
        : live(root.root() / "live"), liveEnv("J4SYS_LIVE_ROOT", live.string()), emuEnd(live / "dev/ttyEMU0"),
          cameraEnd(live / "dev/ttyCAM0") {
        std::filesystem::create_directories(live / "dev");
    }
    ~SerialPassThroughTest() override {
        if (cameraFd >= 0)
            close(cameraFd);
    }

    void startLine() {
        socat.reset(new avsim_test::Child(
            {SOCAT, "pty,raw,echo=0,link=" + emuEnd.string(), "pty,raw,echo=0,link=" + cameraEnd.string()}));
        ASSERT_TRUE(socat->started());
        ASSERT_TRUE(avsim_test::waitFor(
            [&] { return std::filesystem::exists(emuEnd) && std::filesystem::exists(cameraEnd); }));
        cameraFd = open(cameraEnd.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(cameraFd, 0);
        termios t{};
        tcgetattr(cameraFd, &t);
        cfmakeraw(&t);
        tcsetattr(cameraFd, TCSANOW, &t);
        TempRootGuard::writeFile(configFile("camera_port_config.ini"), "ttyEMU0\n");
    }
    void cameraSends(const Bytes& b) {
        ASSERT_EQ(write(cameraFd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }
    Bytes cameraReceives(size_t n) {
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (got.size() < n && std::chrono::steady_clock::now() < end) {
            pollfd p{cameraFd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            unsigned char buf[64];
            ssize_t r = read(cameraFd, buf, sizeof buf);
            if (r > 0)
                got.insert(got.end(), buf, buf + r);
        }
        return got;
    }

    std::filesystem::path live;
    ScopedEnv liveEnv;
    std::filesystem::path emuEnd, cameraEnd;
    std::unique_ptr<avsim_test::Child> socat;
    int cameraFd = -1;
};

TEST_F(SerialPassThroughTest, OpensTheNamedDeviceAt9600EightNoneOne) {
    startLine();
    testing::internal::CaptureStdout();
    create();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("strPortName------------/dev/ttyEMU0\n"), std::string::npos) << out;
    ASSERT_FALSE(control->falseData());
    // The settings as the terminal driver holds them, read by stty.
    std::string settings = avsim_test::run(std::string(STTY) + " -a -F " + emuEnd.string() + " 2>&1");
    EXPECT_NE(settings.find("speed 9600 baud"), std::string::npos) << settings;
    std::set<std::string> words;
    std::istringstream in(settings);
    for (std::string w; in >> w;)
        words.insert(w);
    for (const char* flag : {"cs8", "-parenb", "-cstopb", "-crtscts", "-ixon", "-ixoff"})
        EXPECT_EQ(words.count(flag), 1u) << flag << "\n" << settings;
}

TEST_F(SerialPassThroughTest, CommandsGoOutAndRepliesComeBackFramed) {
    startLine();
    create();
    const Bytes command = {0x81, 0x01, 0x06, 0x01, 0x18, 0x14, 0x01, 0x03, 0xFF};
    Packet p(mcs::IDS_CAMERA, command);
    EXPECT_EQ(control->SetCameraControl(&p.record, p.size), J4_SUCCESS);
    EXPECT_EQ(cameraReceives(command.size()), command);

    // Two replies in one write: two framed answers.
    cameraSends({0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF});
    ASSERT_TRUE(tickUntilDelivered(2));
    ASSERT_EQ(collector.size(), 2u);
    EXPECT_EQ(bodyOf(collector.packets[0].second), (Bytes{0x90, 0x41, 0xFF}));
    EXPECT_EQ(bodyOf(collector.packets[1].second), (Bytes{0x90, 0x51, 0xFF}));

    // Half a reply waits in the ring until its end arrives.
    cameraSends({0x90, 0x50});
    ASSERT_TRUE(avsim_test::waitFor([&] { return links.serial->pending() == 2; }));
    for (int i = 0; i < 5; ++i)
        clock->tick();
    EXPECT_EQ(collector.size(), 2u);
    EXPECT_EQ(links.serial->pending(), 2u);
    cameraSends({0x00, 0xFF});
    ASSERT_TRUE(tickUntilDelivered(3));
    EXPECT_EQ(bodyOf(collector.packets[2].second), (Bytes{0x90, 0x50, 0x00, 0xFF}));
    EXPECT_EQ(links.serial->pending(), 0u);

    std::string out = check();
    EXPECT_EQ(out.rfind("CHECK OK 3", 0), 0u) << out;
}

TEST_F(SerialPassThroughTest, EmptyBodyWritesNothingAndAMissingDeviceGivesNoAnswers) {
    // No device behind the configured name: the line stays closed, commands write nothing.
    TempRootGuard::writeFile(configFile("camera_port_config.ini"), "ttyNONE9\n");
    create();
    EXPECT_FALSE(links.serial->isOpen());
    Packet p(mcs::IDS_CAMERA, {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF});
    EXPECT_EQ(control->SetCameraControl(&p.record, p.size), J4_SUCCESS);
    Packet empty(mcs::IDS_CAMERA, {});
    EXPECT_EQ(links.serial->SetCameraControl(&empty.record, empty.size), 0);
    for (int i = 0; i < 10; ++i)
        clock->tick();
    EXPECT_EQ(collector.size(), 0u);
}

// ---- audio over the control-service link ----

class AudioPassThroughTest : public PassThroughTest {
protected:
    // Starts the scripted service and names it in mcs_config.txt.
    void startService(const std::vector<std::string>& actions) {
        std::vector<std::string> argv = {PYTHON3, std::string(AVSIM_PY_DIR) + "/mcs_service.py"};
        argv.insert(argv.end(), actions.begin(), actions.end());
        peer.reset(new avsim_test::Child(argv));
        ASSERT_TRUE(peer->started());
        std::string line = peer->readLine();
        ASSERT_EQ(line.rfind("PORT ", 0), 0u) << line;
        port = line.substr(5);
        TempRootGuard::writeFile(configFile("mcs_config.txt"), "127.0.0.1\n" + port + "\n");
    }
    // A 14-byte audio command in a record whose bytes after the packet are not zero.
    Packet command(std::uint8_t code) {
        Packet p(mcs::IDS_AUDIO, {code, 0x01, 0x7F});
        auto* raw = reinterpret_cast<unsigned char*>(&p.record);
        for (int i = p.size; i < 80; ++i)
            raw[i] = static_cast<unsigned char>(0xC0 + i);
        return p;
    }

    std::unique_ptr<avsim_test::Child> peer;
    std::string port;
};

TEST_F(AudioPassThroughTest, CommandsGoOutAs64BytesAndASplitAnswerIsDeliveredOnceReframed) {
    startService({"head", "tail", "close"});
    testing::internal::CaptureStdout();
    create();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(port + "\n127.0.0.1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("IMC Connect Success..."), std::string::npos) << out;
    ASSERT_TRUE(service->connected());

    // Each command: one message of the record's first 64 bytes, whatever the packet's length.
    Packet first = command(0x40);
    EXPECT_EQ(control->SetAudioControl(&first.record, first.size), J4_SUCCESS);
    EXPECT_EQ(peer->readLine(), "MSG " + hexOf(reinterpret_cast<unsigned char*>(&first.record), 64));
    // The service sends 20 bytes of its answer: kept, not delivered.
    ASSERT_TRUE(avsim_test::waitFor([&] {
        clock->tick();
        return service->buffered() == 20;
    }));
    EXPECT_EQ(collector.size(), 0u);

    Packet second = command(0x12);
    EXPECT_EQ(control->SetAudioControl(&second.record, second.size), J4_SUCCESS);
    EXPECT_EQ(peer->readLine(), "MSG " + hexOf(reinterpret_cast<unsigned char*>(&second.record), 64));
    ASSERT_TRUE(tickUntilDelivered(1));
    for (int i = 0; i < 10; ++i)
        clock->tick();
    ASSERT_EQ(collector.size(), 1u);
    const Bytes& answer = collector.packets[0].second;
    ASSERT_EQ(answer.size(), 41u);
    const Bytes header = {0x01, 0x02, 0x00, 0x23, 0x02, 0x50, 0x30, 0x00, 0x00};
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 9), header);
    Bytes body = {0xE0};
    for (int i = 1; i < 30; ++i)
        body.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(bodyOf(answer), body);
    std::string checked = check();
    EXPECT_EQ(checked.rfind("CHECK OK 1", 0), 0u) << checked;

    // The service closes: no answer (no zero-filled one either), and the vsync keeps ticking.
    Packet third = command(0x13);
    EXPECT_EQ(control->SetAudioControl(&third.record, third.size), J4_SUCCESS);
    EXPECT_EQ(peer->readLine().rfind("MSG ", 0), 0u);
    EXPECT_EQ(peer->readLine(), "CLOSED");
    ASSERT_TRUE(avsim_test::waitFor([&] {
        clock->tick();
        return !service->connected();
    }));
    const unsigned before = clock->counter();
    for (int i = 0; i < 20; ++i)
        clock->tick();
    EXPECT_EQ(clock->counter(), before + 20);
    EXPECT_EQ(collector.size(), 1u);
    // Commands to a service that has gone are not sent and still logged.
    EXPECT_EQ(control->SetAudioControl(&third.record, third.size), J4_SUCCESS);
}

// Without a configured service the audio side runs without one, as a box without it does: said once a
// process, no failed connect. A service that is configured and not there is a fault.
TEST_F(AudioPassThroughTest, NoConfiguredServiceIsSaidOnceAndAnAbsentOneFails) {
    auto shared = std::make_shared<avsim::EmControlShared>();
    auto audio = std::make_shared<avsim::EmAudioCtrlSimulator>(service);
    auto serial = std::make_shared<avsim::EmCameraSerial>();
    const auto printed = [&] {
        testing::internal::CaptureStdout();
        EmControl second(clock, EmControl::Links{shared, audio, serial});
        return testing::internal::GetCapturedStdout();
    };
    const std::string first = printed();
    EXPECT_NE(first.find("IMC: no control service configured"), std::string::npos) << first;
    EXPECT_NE(first.find("mcs_config.txt missing"), std::string::npos) << first;
    const std::string again = printed();
    for (const std::string& out : {first, again}) {
        EXPECT_EQ(out.find("IMC Connect"), std::string::npos) << out;
        EXPECT_EQ(out.find("fail"), std::string::npos) << out;
    }
    EXPECT_EQ(again.find("IMC:"), std::string::npos) << again;

    // A port nothing listens on: the one a closed listener had.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    close(listener);
    TempRootGuard::writeFile(configFile("mcs_config.txt"),
                             "127.0.0.1\n" + std::to_string(ntohs(a.sin_port)) + "\n");
    const std::string absent = printed();
    EXPECT_NE(absent.find("IMC Connect fail..."), std::string::npos) << absent;
}

TEST_F(AudioPassThroughTest, AnswersSentTogetherAreDeliveredOnePerTick) {
    startService({"answer", "answer", "none"});
    create();
    Packet p = command(0x40);
    EXPECT_EQ(control->SetAudioControl(&p.record, p.size), J4_SUCCESS);
    EXPECT_EQ(control->SetAudioControl(&p.record, p.size), J4_SUCCESS);
    ASSERT_TRUE(tickUntilDelivered(2));
    EXPECT_NE(collector.packets[0].first, collector.packets[1].first);
}

struct ConfigCase {
    const char* name;
    const char* content; // nullptr: no file
    const char* printed; // the port and address are printed once both lines are there
};

class ServiceConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ServiceConfig, GivesNoLinkWithoutAConnectAttempt) {
    TempRootGuard root;
    if (GetParam().content)
        TempRootGuard::writeFile(root.sys("/usr/share/orvanta/ConfigFiles/mcs_config.txt"),
                                 GetParam().content);
    avsim::EmIMCSService service;
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.ConnectDevice(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().printed);
    EXPECT_FALSE(service.connected());
    EXPECT_EQ(service.ReceiveAudioCMD(), nullptr);
    char buf[64] = {};
    EXPECT_EQ(service.SendAudioCMD(0, buf), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, ServiceConfig,
    ::testing::Values(ConfigCase{"ShortAddress", "1.2.3.4\n5000\n", ""}, ConfigCase{"NoFile", nullptr, ""},
                      ConfigCase{"EmptyAddressLine", "\n5000\n", ""},
                      ConfigCase{"NoPortLine", "192.168.0.20\n", ""},
                      ConfigCase{"NotAnAddress", "not.an.address\n5000\n", "5000\nnot.an.address\n"},
                      ConfigCase{"AddressLineOverTheLimit", "192.168.100.200.300\n5000\n", ""}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

TEST(EmIMCSService, FindcharCountsFromTheSecondCharacter) {
    EXPECT_EQ(avsim::EmIMCSService::findchar("5000\n", '\n'), 4u);
    EXPECT_EQ(avsim::EmIMCSService::findchar("\n", '\n'), 0u);
    EXPECT_EQ(avsim::EmIMCSService::findchar("", '\n'), 0u);
    EXPECT_EQ(avsim::EmIMCSService::findchar("abc", '\n'), 0u);
}

} // namespace
