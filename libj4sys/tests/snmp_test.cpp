// SNMP access without an agent: the agent configuration reader, the community settings, and the
// failures of get and set when nothing answers.
#include "j4sys.h"
#include "j4sys_settings.h"
#include "j4sys_snmp.h"
#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <arpa/inet.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::TempRoot;
using testing_support::TempRootGuard;

namespace {

class Snmp : public TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        // The library itself puts net-snmp's folders under the root, whatever the environment says.
        unsetenv("SNMP_PERSISTENT_DIR");
        unsetenv("SNMPCONFPATH");
    }
    void TearDown() override {
        j4sys_snmp_set_peer(nullptr);
        j4sys_exit();
    }
    void conf(const std::string& text) {
        TempRootGuard::writeFile(tempRoot.sys("/etc/snmp/snmpd.conf"), text);
    }
    LogCapture log;
};

} // namespace

TEST_F(Snmp, ParseConfTakesPublicAndAdminLines) {
    struct {
        const char* name;
        std::string text;
        int result;
        const char *ro, *rw, *addr1, *addr2;
        bool full;
    } cases[] = {
        {"one source",
         "# agent\ncom2sec VTX-local 127.0.0.1 ferny\ncom2sec VTX-public 192.168.1.0/24 kestra\n"
         "com2sec\tVTX-admin\t192.168.1.0/24\twandolt\n",
         0, "kestra", "wandolt", "192.168.1.0/24", "", false},
        {"two sources",
         "com2sec VTX-public 10.0.0.1 ro1\ncom2sec VTX-admin 10.0.0.2 rw1\ncom2sec VTX-public 10.0.0.1 ro2\n",
         0, "ro2", "rw1", "10.0.0.1", "10.0.0.2", false},
        {"third source only warns",
         "com2sec VTX-public 10.0.0.1 a\ncom2sec VTX-public 10.0.0.2 b\ncom2sec VTX-admin 10.0.0.3 c\n", 0,
         "b", "c", "10.0.0.1", "10.0.0.2", true},
        {"reading stops after four used lines",
         "com2sec VTX-public 1.1.1.1 a\ncom2sec VTX-public 1.1.1.1 b\ncom2sec VTX-public 1.1.1.1 c\n"
         "com2sec VTX-public 1.1.1.1 d\ncom2sec VTX-public 1.1.1.1 e\n",
         0, "d", "", "1.1.1.1", "", false},
        {"none of the two names",
         "com2sec VTX-local 127.0.0.1 ferny\n#com2sec VTX-public x y\ncom2sec VTX-admin\n", 2, "", "", "", "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        conf(c.text);
        j4sys_snmp_t info{};
        EXPECT_EQ(c.result, j4sys_snmp_parse_conf(&info));
        EXPECT_STREQ(c.ro, info.ro_comm);
        EXPECT_STREQ(c.rw, info.rw_comm);
        EXPECT_STREQ(c.addr1, info.addr1);
        EXPECT_STREQ(c.addr2, info.addr2);
        EXPECT_EQ(c.full, log.contains("add_addr: info->addr is full"));
    }
}

TEST_F(Snmp, ParseConfWithoutFile) {
    j4sys_snmp_t info{};
    EXPECT_EQ(ENOENT, j4sys_snmp_parse_conf(&info));
    EXPECT_TRUE(
        log.contains("snmpd.conf cannot be read (No such file or directory): the communities read as none"));
}

// What lies at the configuration's name may be no configuration: bytes without a line of it, a folder, a
// link to /dev/zero, a pipe no one writes. The communities read as none, at once, and a line names it.
TEST_F(Snmp, AConfigurationThatIsNoneIsSaid) {
    const std::string path = tempRoot.sys("/etc/snmp/snmpd.conf").string();
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"bytes", [&] { conf(std::string("\x89PNG\r\n\x1a\n\0\0", 10)); }},
        {"a folder", [&] { std::filesystem::create_directories(path); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a pipe", [&] { ASSERT_EQ(0, mkfifo(path.c_str(), 0600)); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        make();
        log.clear();
        j4sys_snmp_t info{};
        EXPECT_NE(0, j4sys_snmp_parse_conf(&info));
        EXPECT_STREQ("", info.ro_comm);
        EXPECT_TRUE(log.contains(path) && log.contains("the communities read as none"));
    }
}

TEST_F(Snmp, CommunitiesAreSettingsWithDefaults) {
    char buf[64];
    EXPECT_EQ(5, j4sys_setting_get(J4SYS_SNMP_LOCAL_COMMUNITY_KEY, J4SYS_SNMP_LOCAL_COMMUNITY_DEFAULT, buf,
                                   sizeof buf));
    EXPECT_STREQ("ferny", buf);
    TempRootGuard::writeFile(tempRoot.sys("/etc/orvanta/system.conf"),
                             "# system settings\nsnmpLocalCommunity = COMMSECRET\nrtmpUser=user\n");
    EXPECT_EQ(10, j4sys_setting_get(J4SYS_SNMP_LOCAL_COMMUNITY_KEY, "ferny", buf, sizeof buf));
    EXPECT_STREQ("COMMSECRET", buf);
    EXPECT_EQ(
        6, j4sys_setting_get(J4SYS_SNMP_RO_COMMUNITY_KEY, J4SYS_SNMP_RO_COMMUNITY_DEFAULT, buf, sizeof buf));
    EXPECT_STREQ("kestra", buf);
    char small[4];
    EXPECT_EQ(10, j4sys_setting_get(J4SYS_SNMP_LOCAL_COMMUNITY_KEY, "ferny", small, sizeof small));
    EXPECT_STREQ("COM", small);
    EXPECT_EQ(-EFAULT, j4sys_setting_get(nullptr, "x", buf, sizeof buf));
}

TEST_F(Snmp, NoAgentGivesMinusOneAndBadNameMinusTwo) {
    TempRootGuard::writeFile(tempRoot.sys("/etc/orvanta/system.conf"), "snmpLocalCommunity=COMMSECRET\n");
    std::string peer = "udp:127.0.0.1:" + std::to_string(fixtures::freeUdpPort());
    j4sys_snmp_set_peer(peer.c_str());
    char res[64] = "untouched";
    EXPECT_EQ(-1, j4sys_snmpget("sysLocation.0", res, sizeof res));
    EXPECT_STREQ("", res);
    EXPECT_TRUE(log.contains("j4sys_snmpget: timeout: no response from " + peer));
    EXPECT_EQ(-2, j4sys_snmpget("noSuchObjectName.0", res, sizeof res));
    EXPECT_EQ(-2, j4sys_snmpset("noSuchObjectName.0", "x"));
    EXPECT_FALSE(log.contains("COMMSECRET"));
}

TEST_F(Snmp, TheSnmpLibrarysStateStaysUnderTheRoot) {
    char res[16];
    // A name that does not parse still initialises the SNMP library, which makes its state folders.
    EXPECT_EQ(-2, j4sys_snmpget("noSuchObjectName.0", res, sizeof res));
    EXPECT_TRUE(std::filesystem::is_directory(tempRoot.sys("/var/lib/snmp/cert_indexes")));
}
