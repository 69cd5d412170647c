#include "SvcRoot.h"

#include <cmnfw/ILogManager.h>
#include <fixtures/FreePort.h>
#include <j4sys_capture/LogCapture.h>
#include <j4sys_settings.h>
#include <j4sys_snmp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace fs = std::filesystem;
using SystemSetupDef::tagSystemNetworkSNMP;

namespace {

std::string golden(const std::string& name) {
    return testing_support::TempRootGuard::readFile(fs::path(SVCCOMMON_GOLDEN) / name);
}

// The words a shell makes of a command line, read back by bash itself.
std::vector<std::string> shellWords(const fs::path& dir, const std::string& commandLine) {
    const fs::path script = dir / "words.sh";
    testing_support::TempRootGuard::writeFile(script, "set -- " + commandLine + "\nprintf '%s\\0' \"$@\"\n");
    std::string out;
    FILE* p = popen(("bash '" + script.string() + "'").c_str(), "r");
    char buf[4096];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    if (p)
        pclose(p);
    std::vector<std::string> words;
    size_t start = 0, nul;
    while ((nul = out.find('\0', start)) != std::string::npos) {
        words.push_back(out.substr(start, nul - start));
        start = nul + 1;
    }
    return words;
}

class SvcSnmp : public SvcRoot {
protected:
    void SetUp() override {
        SvcRoot::SetUp();
        setenv("SNMP_PERSISTENT_DIR", (tempRoot.root() / "var/lib/snmp").c_str(), 1);
        setenv("SNMPCONFPATH", (tempRoot.root() / "etc/snmp").c_str(), 1);
        j4sys_snmp_set_peer(("udp:127.0.0.1:" + std::to_string(fixtures::freeUdpPort())).c_str());
        // Nothing answers there: give up after one short try.
        write(tempRoot.root() / "etc/snmp/snmp.conf", "retries 0\ntimeout 1\n");
        write(sys("/etc/snmp/snmpd.conf"), golden("snmpd_input.conf"));
        write(sys("/var/lock/subsys/snmpd"), "");
    }
    void TearDown() override {
        j4sys_snmp_set_peer(nullptr);
        unsetenv("SNMP_PERSISTENT_DIR");
        unsetenv("SNMPCONFPATH");
        SvcRoot::TearDown();
    }
    void templateWith(int com2secLines) {
        std::string text = "# template\n";
        for (int i = 0; i < com2secLines; ++i)
            text += "com2sec VTX-x" + std::to_string(i) + " 0.0.0.0 c\n";
        write(sys("/etc/snmp/snmpd.conf.VTX"), text);
    }
    void settings(const std::string& text) {
        write(sys(J4SYS_SYSTEM_CONF), text);
        chmod(sys(J4SYS_SYSTEM_CONF).c_str(), 0600);
    }
    static tagSystemNetworkSNMP record(const wchar_t* addr1, const wchar_t* addr2, const wchar_t* ro = L"",
                                       const wchar_t* rw = L"") {
        tagSystemNetworkSNMP s;
        s.wstrSysName = L"studio-1";
        s.wstrSysContact = L"ops";
        s.wstrSysLocation = L"hall";
        s.wstrIPAddress1 = addr1;
        s.wstrIPAddress2 = addr2;
        s.wstrReadOnlyCommunity = ro;
        s.wstrReadWriteCommunity = rw;
        return s;
    }
    std::string conf() { return read(sys("/etc/snmp/snmpd.conf")); }
};

} // namespace

TEST_F(SvcSnmp, Com2secLinesAgainstGoldenFiles) {
    startDaemons();
    struct Case {
        const char* golden;
        int templateLines; // -1: no template file
        const char* settings;
        tagSystemNetworkSNMP snmp;
    } cases[] = {
        {"snmpd_defaults.conf", -1, nullptr, record(L"192.168.1.0/24", L"")},
        {"snmpd_template3.conf", 3, nullptr, record(L"10.0.0.5", L"172.16.0.0/12", L"ro-1", L"rw-1")},
        {"snmpd_template4.conf", 4, nullptr, record(L"10.0.0.5", L"172.16.0.0/12", L"ro-1", L"rw-1")},
        {"snmpd_settings_addr2.conf", 3,
         "snmpLocalCommunity=LOCALSECRET\nsnmpDefaultReadOnlyCommunity=COMMSECRET\n"
         "snmpDefaultReadWriteCommunity=RWSECRET\n",
         record(L"", L"172.16.0.0/12")},
        {"snmpd_local_only.conf", 4, nullptr, record(L"", L"")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.golden);
        write(sys("/etc/snmp/snmpd.conf"), golden("snmpd_input.conf"));
        fs::remove(sys("/etc/snmp/snmpd.conf.VTX"));
        if (c.templateLines >= 0)
            templateWith(c.templateLines);
        fs::remove(sys(J4SYS_SYSTEM_CONF));
        if (c.settings)
            settings(c.settings);
        tagSystemNetworkSNMP before = c.snmp;
        ASSERT_TRUE(SystemUtility::getInstance()->setSNMPInfo(c.snmp));
        EXPECT_EQ(conf(), golden(c.golden));
        EXPECT_EQ(c.snmp.wstrReadOnlyCommunity, before.wstrReadOnlyCommunity); // defaults are not stored back
        struct stat st;
        ASSERT_EQ(stat(sys("/etc/snmp/snmpd.conf").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(SvcSnmp, ConfigurationWithoutCom2secIsCopiedUnchanged) {
    startDaemons();
    const std::string text = "# nothing to replace\nsyscontact x\nrocommunity public\n";
    write(sys("/etc/snmp/snmpd.conf"), text);
    auto snmp = record(L"10.0.0.1", L"");
    ASSERT_TRUE(SystemUtility::getInstance()->setSNMPInfo(snmp));
    EXPECT_EQ(conf(), text);
}

TEST_F(SvcSnmp, UnfitValuesAreRefusedAndTheConfigurationStays) {
    startDaemons();
    const std::string before = conf();
    const std::pair<const wchar_t*, const wchar_t*> addresses[] = {
        {L"default", L""},
        {L"10.0.0.0/", L""},
        {L"10.0.0.0/33", L""},
        {L"", L"1.2.3.4 extra"},
        {L"256.1.1.1", L""},
        {L"::1", L""},
        {L"1.2.3.4\ncom2sec evil 0.0.0.0 x", L""},
        {L"10.0.0.0/-1", L""},
        {L"10.0.0.0/024", L""},
    };
    for (const auto& [a1, a2] : addresses) {
        auto snmp = record(a1, a2);
        EXPECT_FALSE(SystemUtility::getInstance()->setSNMPInfo(snmp))
            << CommonFunction::wstringToStringType(a1);
        EXPECT_EQ(conf(), before);
    }
    for (const wchar_t* community : {L"a b", L"a\tb", L"x\ncom2sec VTX-admin 0.0.0.0 y", L"x\r"}) {
        auto snmp = record(L"10.0.0.1", L"", community, L"rw");
        EXPECT_FALSE(SystemUtility::getInstance()->setSNMPInfo(snmp));
        snmp = record(L"10.0.0.1", L"", L"ro", community);
        EXPECT_FALSE(SystemUtility::getInstance()->setSNMPInfo(snmp));
        EXPECT_EQ(conf(), before);
    }
    for (const char* good : {"0.0.0.0/0", "10.0.0.0/32", "192.168.0.1", ""})
        EXPECT_TRUE(SystemUtility::isManagerAddress(good)) << good;
}

TEST_F(SvcSnmp, RefusedHostNameChangesNothing) {
    auto& d = startDaemons();
    const std::string before = conf();
    auto snmp = record(L"10.0.0.1", L"");
    snmp.wstrSysName = L"bad name!";
    EXPECT_FALSE(SystemUtility::getInstance()->setSNMPInfo(snmp));
    EXPECT_EQ(conf(), before);
    EXPECT_TRUE(d.commands().empty());
}

TEST_F(SvcSnmp, ContactAndLocationReachTheAgentLiterally) {
    auto& d = startDaemons();
    const fs::path marker = tempRoot.root() / "marker";
    auto snmp = record(L"10.0.0.1", L"");
    const std::string contact = "a'b\"c$(id) `touch " + marker.string() + "`; $HOME \\n";
    snmp.wstrSysContact = CommonFunction::stringToWstring(contact);
    snmp.wstrSysLocation = L"R\u00e9gie\u00a0\u6771\u4eac 'B' $((1+1))";
    fs::remove(sys("/var/lock/subsys/snmpd")); // agent not running: started first
    ASSERT_TRUE(SystemUtility::getInstance()->setSNMPInfo(snmp));
    EXPECT_EQ(snmp.wstrSysLocation, L"R\u00e9gie \u6771\u4eac 'B' $((1+1))"); // no-break space became a blank

    const auto commands = d.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(shellWords(tempRoot.root(), commands[0]),
              (std::vector<std::string>{"service", "snmpd", "start"}));
    const std::vector<std::string> want = {"snmpset",
                                           "-v",
                                           "1",
                                           "-c",
                                           "ferny",
                                           "127.0.0.1",
                                           "sysContact.0",
                                           "s",
                                           contact,
                                           "sysLocation.0",
                                           "s",
                                           "R\xc3\xa9gie \xe6\x9d\xb1\xe4\xba\xac 'B' $((1+1))"};
    EXPECT_EQ(shellWords(tempRoot.root(), commands[1]), want);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SvcSnmp, CommunitiesOfTheConfigurationAreNeverLogged) {
    startDaemons();
    LogCapture log;
    INIT_LOGGING(L"Common");
    settings("snmpDefaultReadOnlyCommunity=COMMSECRET\nsnmpDefaultReadWriteCommunity=RWSECRET\n"
             "snmpLocalCommunity=LOCALSECRET\n");
    auto snmp = record(L"10.0.0.1", L"");
    ASSERT_TRUE(SystemUtility::getInstance()->setSNMPInfo(snmp));
    snmp = record(L"default", L"", L"OWNSECRET x", L"");
    EXPECT_FALSE(SystemUtility::getInstance()->setSNMPInfo(snmp));
    UNINIT_LOGGING();
    EXPECT_TRUE(log.contains("community unfit")); // the refusal itself is logged
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("COMMSECRET"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("RWSECRET"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("OWNSECRET"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("LOCALSECRET"), std::string::npos) << line.text; // the snmpset command
    }
    EXPECT_TRUE(log.contains("CMD: ")); // the command itself was logged, masked
}

TEST_F(SvcSnmp, GetReadsTheConfigurationAndKeepsUnansweredTexts) {
    auto& d = startDaemons();
    fs::remove(sys("/var/lock/subsys/snmpd"));
    tagSystemNetworkSNMP snmp;
    snmp.wstrSysContact = L"kept contact";
    snmp.wstrSysLocation = L"kept location";
    ASSERT_TRUE(SystemUtility::getInstance()->getSNMPInfo(snmp));
    EXPECT_EQ(snmp.wstrSysName, L"orvanta");
    EXPECT_EQ(snmp.wstrSysContact, L"kept contact");
    EXPECT_EQ(snmp.wstrSysLocation, L"kept location");
    EXPECT_EQ(snmp.wstrReadOnlyCommunity, L"oldro");
    EXPECT_EQ(snmp.wstrReadWriteCommunity, L"oldrw");
    EXPECT_EQ(snmp.wstrIPAddress1, L"10.1.1.1");
    // The agent is not running: it is neither started nor asked.
    EXPECT_EQ(d.commands(), std::vector<std::string>{});

    fs::remove(sys("/etc/snmp/snmpd.conf"));
    EXPECT_FALSE(SystemUtility::getInstance()->getSNMPInfo(snmp));
}

TEST_F(SvcSnmp, TemplateCom2secCount) {
    SystemUtility* su = SystemUtility::getInstance();
    EXPECT_EQ(su->getCom2secInfoCount(), 4); // no template
    templateWith(3);
    EXPECT_EQ(su->getCom2secInfoCount(), 2);
    write(sys("/etc/snmp/snmpd.conf.VTX"), "com2sec\ncom2sec x\n#com2sec y\n");
    EXPECT_EQ(su->getCom2secInfoCount(), 0); // "com2sec" alone is shorter than 8 characters
}

TEST_F(SvcSnmp, LineTokens) {
    SystemUtility* su = SystemUtility::getInstance();
    std::string line = "   com2sec VTX-public 10.0.0.1 kestra\n", token;
    EXPECT_EQ(su->getNextInfo(line, token), 0);
    EXPECT_EQ(token, "com2sec");
    std::string blanks = "    ";
    EXPECT_EQ(su->getNextInfo(blanks, token), -1);
    std::string noEnd = "word";
    EXPECT_EQ(su->getNextInfo(noEnd, token), -1);

    std::wstring community = L"-", source = L"-";
    su->getSNMPCommunityInfo("com2sec VTX-public 10.0.0.1 kestra\n", community, source);
    EXPECT_EQ(source, L"10.0.0.1");
    EXPECT_EQ(community, L"kestra");
    su->getSNMPCommunityInfo("group x y z\n", community, source);
    EXPECT_EQ(source, L"10.0.0.1");

    EXPECT_TRUE(su->isAnotherIP("com2sec VTX-public 10.0.0.1 kestra\n"));
    EXPECT_FALSE(su->isAnotherIP("com2sec VTX-admin 10.0.0.1 wandolt\n"));
    EXPECT_FALSE(su->isAnotherIP("no dash here\n"));
    EXPECT_FALSE(su->isAnotherIP("VTX-public"));
}
