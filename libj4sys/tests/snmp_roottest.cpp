// SNMP round trip against a real snmpd: a private agent on 127.0.0.1 and a free port, with its own
// configuration and persistent folder under the test root (never the machine's agent or files).
#include "ShellRead.h"
#include "j4sys.h"
#include "j4sys_snmp.h"
#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempRoot;
using testing_support::TempRootGuard;

namespace {

const char* kSnmpd = "/usr/sbin/snmpd";
const char* kCommunity = "COMMSECRET";

class SnmpAgent : public TempRoot {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: snmpd";
        if (access(kSnmpd, X_OK) != 0)
            GTEST_SKIP() << "requires root: snmpd (" << kSnmpd << " not installed)";
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        // net-snmp keeps its own state and reads client settings: both under the test root
        setenv("SNMP_PERSISTENT_DIR", (tempRoot.root() / "var/lib/snmp").c_str(), 1);
        setenv("SNMPCONFPATH", (tempRoot.root() / "etc/snmp").c_str(), 1);

        fs::path sysconf = tempRoot.sys("/etc/orvanta/system.conf");
        TempRootGuard::writeFile(sysconf, std::string("snmpLocalCommunity=") + kCommunity + "\n");
        chmod(sysconf.c_str(), 0600);

        agentDir = tempRoot.root() / "snmpd";
        fs::create_directories(agentDir / "persist");
        port = fixtures::freeUdpPort();
        TempRootGuard::writeFile(agentDir / "snmpd.conf",
                                 "agentAddress udp:127.0.0.1:" + std::to_string(port) + "\nrwcommunity " +
                                     kCommunity + " 127.0.0.1\nsysServices 72\n");
        startAgent();
        peer = "udp:127.0.0.1:" + std::to_string(port);
        j4sys_snmp_set_peer(peer.c_str());
    }
    void TearDown() override {
        j4sys_snmp_set_peer(nullptr);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        j4sys_exit();
    }
    void startAgent() {
        std::string conf = (agentDir / "snmpd.conf").string();
        std::string logf = (agentDir / "snmpd.log").string();
        std::string persist = "SNMP_PERSISTENT_DIR=" + (agentDir / "persist").string();
        std::vector<std::string> args = {kSnmpd, "-f", "-C", "-c", conf, "-Lf", logf, "-M", "/nonexistent"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        char* envp[] = {persist.data(), const_cast<char*>("PATH=/usr/sbin:/usr/bin:/sbin:/bin"), nullptr};
        ASSERT_EQ(0, posix_spawn(&pid, kSnmpd, nullptr, nullptr, argv.data(), envp));
        // The agent logs its version line once it serves; guard against a hang only.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (TempRootGuard::readFile(logf).find("NET-SNMP version") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << TempRootGuard::readFile(logf);
            ASSERT_EQ(0, waitpid(pid, nullptr, WNOHANG)) << "snmpd ended: " << TempRootGuard::readFile(logf);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // net-snmp's own command-line tool as the independent reader
    std::string cliGet(const std::string& oid) {
        std::string out = shellread::run({"snmpget", "-v1", "-c", kCommunity, "-Oqv", "-M", "/nonexistent",
                                          "127.0.0.1:" + std::to_string(port), oid});
        while (!out.empty() && (out.back() == '\n' || out.back() == '"'))
            out.pop_back();
        if (!out.empty() && out.front() == '"')
            out.erase(0, 1);
        return out;
    }

    fs::path agentDir;
    int port = 0;
    pid_t pid = -1;
    std::string peer;
    LogCapture log;
};

} // namespace

TEST_F(SnmpAgent, GetAndSetStringObjects) {
    char res[256];
    ssize_t n = j4sys_snmpget("sysLocation.0", res, sizeof res);
    ASSERT_GE(n, 0);
    EXPECT_EQ(cliGet(".1.3.6.1.2.1.1.6.0"), res);

    const std::string location = "Studio 4 rack 2";
    EXPECT_EQ(static_cast<ssize_t>(location.size()), j4sys_snmpset("sysLocation.0", location.c_str()));
    EXPECT_EQ(location, cliGet(".1.3.6.1.2.1.1.6.0"));
    EXPECT_EQ(static_cast<ssize_t>(location.size()),
              j4sys_snmpget("SNMPv2-MIB::sysLocation.0", res, sizeof res));
    EXPECT_EQ(location, res);
    EXPECT_TRUE(log.contains("j4sys_snmpset: sysLocation.0 set to " + location));

    const std::string contact = "ops@example.com";
    EXPECT_EQ(static_cast<ssize_t>(contact.size()), j4sys_snmpset("sysContact.0", contact.c_str()));
    EXPECT_EQ(contact, cliGet(".1.3.6.1.2.1.1.4.0"));

    char small[6];
    EXPECT_EQ(5, j4sys_snmpget("sysLocation.0", small, sizeof small));
    EXPECT_STREQ("Studi", small);

    EXPECT_FALSE(log.contains(kCommunity)) << "the community is never logged";
}

TEST_F(SnmpAgent, NonStringObjectsAndAgentErrors) {
    char res[64] = "untouched";
    EXPECT_EQ(0, j4sys_snmpget(".1.3.6.1.2.1.1.7.0", res, sizeof res)) << "sysServices is an integer";
    EXPECT_STREQ("", res);
    EXPECT_LT(j4sys_snmpget(".1.3.6.1.2.1.1.99.0", res, sizeof res), -1) << "noSuchName from the agent";
    EXPECT_TRUE(log.contains("j4sys_snmpget: error in packet: "));
    log.clear();
    EXPECT_LT(j4sys_snmpset(".1.3.6.1.2.1.1.7.0", "text"), -1) << "a string into a read-only integer";
    EXPECT_TRUE(log.contains("j4sys_snmpset: error in packet: "));
}

TEST_F(SnmpAgent, WrongCommunityGetsNoAnswer) {
    TempRootGuard::writeFile(tempRoot.sys("/etc/orvanta/system.conf"), "snmpLocalCommunity=other\n");
    char res[64];
    EXPECT_EQ(-1, j4sys_snmpget("sysLocation.0", res, sizeof res));
}
