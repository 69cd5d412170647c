// The control centre owns the remote-control service, but the text server runs until the process
// ends: once the centre is destroyed, streaming commands are refused instead of reaching the freed
// service, and the session-level commands go on working.
#include <streaming_common/StreamingConfig.h>
#include <streaming_control/StreamingControlCenter.h>
#include <streaming_rcc/Command.h>
#include <streaming_rcc/RccServer.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_capture/LogCapture.h>
#include <streaming_capture/StreamingHelper.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int freePort() {
    return static_cast<int>(fixtures::freeTcpPort());
}

// Stands in for the streaming service: notifications are dropped and stopping a recording reports
// 0.
class QuietService : public IStreamingServiceLink {
public:
    void broadcastNotify(int, const void*, unsigned) override {}
    int stopVODRecord(int) override { return 0; }
    int getClientID() override { return 7; }
};

class RemoteControlServiceGone : public ::testing::Test {
protected:
    // The path file is put under the temporary root before j4sys_init(), and the settings are
    // written before a test creates the centre, which has to come up on the port chosen here.
    void SetUp() override {
        const auto base = root.data() / "defaultuser";
        std::filesystem::create_directories(base);
        std::filesystem::copy_file(std::string(FACTORY_DATA) + "/PathInfo.xml", base / "PathInfo.xml");
        j4sys_init();
        INIT_LOGGING(L"StreamingService");
        std::filesystem::create_directories(GetSystemSettingPath());
        port = freePort();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. Its values come back in replies: VWIDTH 1280 as "236 1280" and the threshold
        // as "263 64".
        std::ofstream(GetSystemSettingPath() + "/StreamControlCenterSetting.xml")
            << "<?xml version=\"1.0\"?>\n<StreamControlCenterSetting><DefaultSetting PORT=\"" << port
            << "\" MAXSESSIONNUM=\"3\" VWIDTH=\"1280\" "
               "BUFFERTHRESHOLD=\"64\"/></StreamControlCenterSetting>\n";
    }

    // One session sending the lines; the replies, one a line.
    std::vector<std::string> send(const std::vector<std::string>& lines) {
        // The command goes through a shell. Each line is put in single quotes so that "VWIDTH 640"
        // stays one argument, which means a line must not contain a single quote itself.
        std::string cmd = std::string(PYTHON3) + " " + RCC_CLIENT + " send " + std::to_string(port);
        for (const std::string& l : lines)
            cmd += " '" + l + "'";
        // Error output is merged in so that a failing client explains itself in the check's
        // message.
        cmd += " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        // If popen fails the status is -1, which WIFEXITED does not accept as a normal exit, so
        // the check fails here too.
        const int status = p ? pclose(p) : -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        std::istringstream in(out);
        std::vector<std::string> replies;
        for (std::string l; std::getline(in, l);)
            replies.push_back(l);
        return replies;
    }

    // Waits up to ten seconds for the server to notice that the clients have gone, then checks
    // once more so that a leftover session is reported by name.
    void TearDown() override {
        // The root goes with the fixture: no session may be left and no command half done.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!RemoteControlCenter::getInstance()->getAllUsers(false).empty() &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(RemoteControlCenter::getInstance()->getAllUsers(false), "");
        // Taking the lock blocks until a command still being executed has finished. It is released
        // when TearDown returns, before the members are destroyed.
        std::lock_guard<std::recursive_mutex> idle(CommandController::executionLock());
    }

    // Declared first, so it is destroyed last, after the service and the other members.
    testing_support::TempRootGuard root;
    // The text server's threads log until the process ends.
    LogCapture* log = new LogCapture();
    QuietService service;
    int port = 0;
};

} // namespace

TEST_F(RemoteControlServiceGone, StreamingCommandsAreRefusedOnceTheCentreIsDestroyed) {
    auto centre = std::make_unique<StreamingControlCenter>();
    centre->registerStreamingService(&service);
    ASSERT_EQ(RemoteControlCenter::getInstance()->getListener()->boundPort(), port);
    // Shows that the command works while the centre lives, so the refusals below can only come
    // from its destruction.
    EXPECT_EQ(send({"VWIDTH"}), std::vector<std::string>{"236 1280"});

    // The service object is a fixture member and outlives the centre; only what the centre owns
    // goes away here.
    centre.reset();
    // One reply per line sent: the two VWIDTH forms, CAPTURE START and LIST are refused, while
    // USER and BT are still answered.
    const std::vector<std::string> after = {"381 invalid command",
                                            "381 invalid command",
                                            "381 invalid command",
                                            "381 invalid command",
                                            "291 DefaultUserName_0@127.0.0.1",
                                            "263 64"};
    EXPECT_EQ(send({"VWIDTH", "VWIDTH 640", "CAPTURE START", "LIST", "USER", "BT"}), after);
}
