// The network and clock operations through the real system utilities under a temporary root, with
// the system-daemon double standing in for the command service ("service snmpd ...", "service
// network restart") and a scripted interface state for the link refinement. The settings that are
// checked against the interface are applied to an eth0 of the test's own.
#include <fixtures/PrivateEth0.h>
#include <fixtures/system/SystemSetupFixture.h>

#include "ILogSender.h"

#include <cmnfw/ILogManager.h>
#include <j4sys_capture/LogCapture.h>
#include <j4sys_time.h>
#include <ptclogrelay/PrintLog.h>
#include <sysdaemons/SysDaemons.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace SystemSetupDef;
using ssfakes::Panel;

namespace {

// Both fragments must occur in the same command, in whatever order. "snmpd" in one command and
// "stop" in another does not count, so a restart of some other service cannot satisfy a check on
// the agent.
bool anyCommandHas(const std::vector<std::string>& commands, const std::string& a, const std::string& b) {
    for (const auto& c : commands)
        if (c.find(a) != std::string::npos && c.find(b) != std::string::npos)
            return true;
    return false;
}

// Returns what the command prints on standard output, without its trailing line ends. A command
// that cannot be started gives an empty string, and the exit status is not looked at.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[256];
        // A line longer than the buffer arrives in several pieces. Appending them as they come
        // puts it together again, so the buffer size does not limit the result.
        while (fgets(buf, sizeof buf, f))
            out += buf;
        pclose(f);
    }
    // Tools such as date end their output with a newline, while callers compare the whole string:
    // "+1200\n" has to become "+1200" to match.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// The client that shows the print log, as the sub panel's version page is.
class PrintLogListener : public ILogSenderNotify {
public:
    // PrintLog is a singleton and holds a raw pointer to this object, so the destructor has to
    // take it back. The destructor clears it unconditionally, so keep one listener at a time: the
    // first of two to go would silence the other.
    PrintLogListener() { PrintLog::getInstance()->setNotify(this); }
    ~PrintLogListener() override { PrintLog::getInstance()->setNotify(nullptr); }
    void getClientID(int) override {}
    void sendLogMessage(MessageDefine::_tagLogMessage m) override { messages.push_back(m); }
    std::vector<MessageDefine::_tagLogMessage> messages;
};

} // namespace

class SystemSetupNetwork : public SystemSetupFixture {
protected:
    // The time zone variable belongs to the whole process and not to one test, so its value is
    // kept here and put back in TearDown. The base fixture goes first because the rest uses its
    // utility and tempRoot.
    void SetUp() override {
        SystemSetupFixture::SetUp();
        const char* tz = getenv("TZ");
        // Unset and empty are different states for the C library, so a flag records which one it
        // was. The text is copied because the pointer from getenv may not survive a later setenv.
        hadTZ = tz != nullptr;
        savedTZ = tz ? tz : "";
        // The serial number is where the tail of the default host name comes from: 00042 here is
        // the 00042 in the "vtx310-00042" that the tests below expect.
        utility.detailList = {"MainSerialNumber: 00042", "Area: ZJ"};
        // The distribution's clock file, which the time zone is written into.
        tempRoot.writeFile(tempRoot.sys("/etc/sysconfig/clock"), "ZONE=\"UTC\"\nUTC=true\n");
    }
    void TearDown() override {
        // The hook is process wide as well. Left in place, it would catch clock settings made by
        // later tests, including the one that depends on there being no hook.
        j4sys_set_settime_hook(nullptr, nullptr);
        if (hadTZ)
            setenv("TZ", savedTZ.c_str(), 1);
        else
            unsetenv("TZ");
        // localtime_r is not obliged to look at TZ again by itself, so the restored value is made
        // effective here.
        tzset();
        SystemSetupFixture::TearDown();
    }
    tagSystemNetworkIPV4 ipv4(int id, const std::wstring& address) {
        tagSystemNetworkIPV4 r;
        r.iClientID = id;
        r.wstrHostname = L"studio";
        r.emMode = IPV4MANUAL;
        r.wstrIPAddress = address;
        r.wstrSubNetWork = L"255.255.255.0";
        r.wstrDefaultGateWay = L"192.168.10.1";
        r.emDNSMode = IPV4DNSMANUAL;
        r.wstrDomainName = L"example.org";
        r.wstrPrimaryDNS = L"192.168.10.2";
        return r;
    }
    bool hadTZ = false;
    std::string savedTZ;
};

TEST_F(SystemSetupNetwork, SnmpDisableIsStoredStopsTheAgentAndSucceeds) {
    testing_support::SysDaemons daemons;
    // Stored as enabled first, so that the false read back below can only come from the request.
    setup->setSNMPEnable(true);
    make();
    Panel& p = addPanel();
    tagSystemNetworkSNMP r;
    r.iClientID = p.id;
    r.iSNMPEnable = 0;
    manager->setNetworkSNMP(r);
    // Comparing the whole vector checks the number of replies as well as the value: a second
    // callback would fail this just as a wrong result would.
    EXPECT_EQ(std::vector<int>{1}, p.callback->args<int>("setNetworkSNMPCallBack"));
    EXPECT_FALSE(setup->getSNMPEnable());
    EXPECT_TRUE(anyCommandHas(daemons.commands(), "snmpd", "stop"));
}

TEST_F(SystemSetupNetwork, AStoppedAgentIsStartedWhenEnabled) {
    testing_support::SysDaemons daemons;
    setup->setSNMPEnable(true);
    setup->setSysName(L"studio");
    setup->setReadOnlyCommunity(L"ro-comm");
    setup->setReadWriteCommunity(L"rw-comm");
    make();
    Panel& p = addPanel();
    // The second field selects the kind of read. With false the read acts on the stored settings
    // and may start the agent or correct a name, whereas the live reads in the last test pass true
    // and must do neither.
    manager->getNetworkSNMP({p.id, false});
    // The query's effects and its reply are looked at only after the queue has been drained.
    // Without this call the checks could run before the query has been answered.
    manager->drainNetworkQueries();
    EXPECT_TRUE(anyCommandHas(daemons.commands(), "snmpd", "start"));
    const auto replies = p.callback->args<tagSystemNetworkSNMP>("getNetworkSNMPCallBack");
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(1, replies[0].iSNMPEnable);
    EXPECT_EQ(L"studio", replies[0].wstrSysName);
}

TEST_F(SystemSetupNetwork, StoredServiceCodeBecomesTheDefaultHostNameOnRead) {
    testing_support::PrivateEth0 eth0;
    // GTEST_SKIP returns from the function it stands in, so this check is written out in each test
    // body. In a helper it would leave only the helper, and the test would go on without its
    // interface.
    if (!eth0.ready())
        GTEST_SKIP() << eth0.why();
    testing_support::SysDaemons daemons;
    setup->setHostName(L"*#248pomelo");
    setup->setSysName(L"*#248pomelo");
    make();
    Panel& p = addPanel();
    manager->getNetworkIPV4({p.id, false});
    manager->drainNetworkQueries();
    EXPECT_EQ(L"vtx310-00042", setup->getHostName());
    const auto replies = p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack");
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(L"vtx310-00042", replies[0].wstrHostname);
    // The two names are corrected by separate reads: the host name is checked after the IPv4
    // query, the SNMP system name only after this one.
    manager->getNetworkSNMP({p.id, false});
    manager->drainNetworkQueries();
    EXPECT_EQ(L"vtx310-00042", setup->getSysName());
}

TEST_F(SystemSetupNetwork, TheServiceCodeIsASetting) {
    testing_support::PrivateEth0 eth0;
    if (!eth0.ready())
        GTEST_SKIP() << eth0.why();
    testing_support::SysDaemons daemons;
    // Written before make(), so the setting is already in place when the manager is used for the
    // first time.
    tempRoot.writeFile(tempRoot.sys("/etc/orvanta/system.conf"), "networkServiceCode=*#123abcdefg\n");
    chmod(tempRoot.sys("/etc/orvanta/system.conf").c_str(), 0600);
    setup->setHostName(L"*#248pomelo");
    make();
    Panel& p = addPanel();
    manager->getNetworkIPV4({p.id, false});
    manager->drainNetworkQueries();
    // With another code configured, the one from the previous test is an ordinary host name and
    // stays as stored. Only the configured one is replaced, as the second read shows.
    EXPECT_EQ(L"*#248pomelo", setup->getHostName());
    setup->setHostName(L"*#123abcdefg");
    manager->getNetworkIPV4({p.id, false});
    manager->drainNetworkQueries();
    EXPECT_EQ(L"vtx310-00042", setup->getHostName());
}

TEST_F(SystemSetupNetwork, EmptyHostNameFallsBackToTheDefault) {
    testing_support::PrivateEth0 eth0;
    if (!eth0.ready())
        GTEST_SKIP() << eth0.why();
    testing_support::SysDaemons daemons;
    make();
    Panel& p = addPanel();
    auto r = ipv4(p.id, L"192.168.10.20");
    // Only the host name is missing. The other fields are valid, so the request is applied with
    // result 1, and the DNS check shows that they were stored along with the default name.
    r.wstrHostname.clear();
    manager->setNetworkIPV4(r);
    const auto result = p.callback->args<int>("setNetworkIPV4CallBack");
    ASSERT_EQ(1u, result.size());
    EXPECT_EQ(1, result[0]);
    EXPECT_EQ(L"vtx310-00042", setup->getHostName());
    EXPECT_EQ(L"192.168.10.2", setup->getPrimaryDNS());
}

TEST_F(SystemSetupNetwork, NetworkSettersWriteTheSettingsAskedForToThePrintLog) {
    make();
    // Created after make(), so that whatever is logged during construction is not collected and
    // the count of two below covers just the two requests.
    PrintLogListener listener;
    // Written on entry, before the client id is looked at: an unknown client's request shows too.
    manager->setNetworkIPV4(ipv4(999, L"192.168.10.20"));
    tagSystemNetworkIPV6 r;
    r.iClientID = 999;
    r.emMode = IPV6MANUAL;
    r.wstrIPAddress = L"2001:db8::20";
    r.iPrefixLength = 64;
    r.wstrRouter = L"2001:db8::1";
    manager->setNetworkIPV6(r);
    ASSERT_EQ(2u, listener.messages.size());
    EXPECT_EQ(L"setNetworkIPV4", listener.messages[0].wstrModule);
    EXPECT_EQ(101, listener.messages[0].iCode);
    // A find result of zero means that the text starts with this prefix. The number after "emMode
    // = " is left out of the comparison, so the check does not depend on the enumerator's value.
    EXPECT_EQ(0u,
              listener.messages[0].wstrText.find(L"SystemSetupManager::setNetworkIPV4 Enter, wstrHostname = "
                                                 L"studio, wstrMACAddress = , emMode = "));
    EXPECT_NE(std::wstring::npos, listener.messages[0].wstrText.find(L", wstrIPAddress = 192.168.10.20, "));
    EXPECT_EQ(L"setNetworkIPV6", listener.messages[1].wstrModule);
    EXPECT_EQ(101, listener.messages[1].iCode);
    EXPECT_EQ(0u, listener.messages[1].wstrText.find(L"SystemSetupManager::setNetworkIPV6 Enter, emMode = "));
    EXPECT_NE(std::wstring::npos, listener.messages[1].wstrText.find(
                                      L", wstrMACAddress = 2001:db8::20, wstrRouter = 2001:db8::1. "
                                      L"wstrPrefixLength = 64, "));
}

// One row of the result table: the request to make, the scripted state of the interface, and the
// one reply code that must come out of them.
struct LinkCase {
    const char* name;
    bool ipv6;
    bool failApply; // "service network restart" fails
    std::wstring address;
    bool configured, linkUp;
    int expected;
};

class NetworkResults : public SystemSetupNetwork, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override {
        SystemSetupNetwork::SetUp();
        // A skip raised in SetUp keeps the test body from running, so the body needs no check of
        // its own. TearDown still runs and restores the time zone.
        if (!eth0.ready())
            GTEST_SKIP() << eth0.why();
    }
    testing_support::PrivateEth0 eth0;
};

TEST_P(NetworkResults, ResultRefinedByTheInterfaceState) {
    const LinkCase& c = GetParam();
    testing_support::SysDaemons daemons(
        c.failApply ? R"({"commands": {"service network restart": {"status": 256}}})" : "");
    // These values script the interface state that the service reads back. Both address families
    // get the same configured flag, since a row exercises only one of them.
    netif.read = true;
    netif.ipv4Configured = c.configured;
    netif.ipv6Configured = c.configured;
    netif.linkUp = c.linkUp;
    // A marker that no request in the table carries. If it is still there after the call, nothing
    // was stored; the IPv6 requests can be checked the same way because both families write the
    // same primary DNS setting. For V4BadAddressLinkUp, 7 is not 1, so the marker must have
    // survived.
    setup->setPrimaryDNS(L"10.9.9.9");
    ASSERT_TRUE(setup->save());
    make();
    Panel& p = addPanel();
    if (c.ipv6) {
        tagSystemNetworkIPV6 r;
        r.iClientID = p.id;
        r.emMode = IPV6MANUAL;
        r.wstrIPAddress = c.address;
        r.iPrefixLength = 64;
        r.wstrRouter = L"2001:db8::1";
        r.emDNSMode = IPV4DNSMANUAL;
        r.wstrPrimaryDNS = L"2001:db8::53";
        manager->setNetworkIPV6(r);
        EXPECT_EQ(std::vector<int>{c.expected}, p.callback->args<int>("setNetworkIPV6CallBack"));
    } else {
        manager->setNetworkIPV4(ipv4(p.id, c.address));
        EXPECT_EQ(std::vector<int>{c.expected}, p.callback->args<int>("setNetworkIPV4CallBack"));
    }
    // Only an applied setting is stored.
    EXPECT_EQ(c.expected == 1, setup->getPrimaryDNS() != L"10.9.9.9");
}

// Success is not refined: V4Applied gives 1 although the link is down. A failure becomes 3 when
// the interface is configured and its link is down, whatever the cause was; otherwise the cause
// keeps its own code, 7 for a bad IPv4 address and 2 for a failed restart.
// V4BadAddressNotConfigured shows that the link does not count without a configuration: it is down
// there and the reply is still 7. For a bad IPv6 address the codes are 4 with the link up and 21
// when not configured.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkResults,
    ::testing::Values(LinkCase{"V4Applied", false, false, L"192.168.10.20", true, false, 1},
                      LinkCase{"V4BadAddressLinkUp", false, false, L"300.1.1.1", true, true, 7},
                      LinkCase{"V4BadAddressLinkDown", false, false, L"300.1.1.1", true, false, 3},
                      LinkCase{"V4BadAddressNotConfigured", false, false, L"300.1.1.1", false, false, 7},
                      LinkCase{"V4RestartFailsLinkUp", false, true, L"192.168.10.20", true, true, 2},
                      LinkCase{"V4RestartFailsLinkDown", false, true, L"192.168.10.20", true, false, 3},
                      LinkCase{"V6BadAddressLinkUp", true, false, L"2001:db8::zz", true, true, 4},
                      LinkCase{"V6BadAddressLinkDown", true, false, L"2001:db8::zz", true, false, 3},
                      LinkCase{"V6BadAddressOff", true, false, L"2001:db8::zz", false, true, 21}),
    [](const ::testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

TEST_F(SystemSetupNetwork, Ipv6DnsIsWhatTheIpv4PageShows) {
    testing_support::PrivateEth0 eth0;
    if (!eth0.ready())
        GTEST_SKIP() << eth0.why();
    testing_support::SysDaemons daemons;
    make();
    Panel& p = addPanel();
    // The box has its IPv4 settings and host name first, and its interface the applied address.
    manager->setNetworkIPV4(ipv4(p.id, L"192.168.10.20"));
    ASSERT_EQ(std::vector<int>{1}, p.callback->args<int>("setNetworkIPV4CallBack"));
    ASSERT_TRUE(eth0.addAddress("192.168.10.20/24"));
    tagSystemNetworkIPV6 r;
    r.iClientID = p.id;
    r.emMode = IPV6MANUAL;
    r.wstrIPAddress = L"2001:db8::20";
    r.iPrefixLength = 64;
    r.wstrRouter = L"2001:db8::1";
    r.emDNSMode = IPV4DNSMANUAL;
    r.wstrPrimaryDNS = L"2001:db8::53";
    manager->setNetworkIPV6(r);
    ASSERT_EQ(std::vector<int>{1}, p.callback->args<int>("setNetworkIPV6CallBack"));
    manager->getNetworkIPV4({p.id, false});
    manager->drainNetworkQueries();
    const auto shown = p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(L"2001:db8::53", shown[0].wstrPrimaryDNS);
}

// ---- clock and time zone ----

TEST_F(SystemSetupNetwork, PacificOceanIsStoredAsPacificWithItsOffset) {
    make();
    Panel& p = addPanel();
    // "Pacific Ocean" is the name the panel uses, while the zone database has the area as
    // "Pacific". The setting takes the database name, and the reply gives the panel its own name
    // back.
    manager->setTimeZone({p.id, L"Pacific Ocean", L"Auckland"});
    EXPECT_EQ(L"Pacific", setup->getArea());
    EXPECT_EQ(L"Auckland", setup->getRegion());
    const auto replies = p.callback->args<tagSystemDateTimeParam>("setTimeZoneCallBack");
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(L"Pacific Ocean", replies[0].wstrArea);
    EXPECT_EQ(L"Auckland", replies[0].wstrRegion);
    // Auckland has daylight saving time, so the offset is +1200 or +1300 depending on the day the
    // test runs. Asking date for it avoids a fixed value that would fail for part of the year. TZ
    // is set for that one command only.
    const std::string expected = run("TZ=Pacific/Auckland date +%z");
    EXPECT_EQ(CommonFunction::stringToWstring(expected), replies[0].wstrGMT);

    // An area whose name is the same on both sides passes through unchanged. Replies accumulate in
    // the panel, so the newest one is taken from the back.
    manager->setTimeZone({p.id, L"Asia", L"Tokyo"});
    EXPECT_EQ(L"Asia", setup->getArea());
    EXPECT_EQ(L"Asia", p.callback->args<tagSystemDateTimeParam>("setTimeZoneCallBack").back().wstrArea);
}

// The panels read the zone at their start, and the read is stored: a clock file that names no zone (a
// byte flipped in the name, cut short, gone) must not put its text, or nothing, over the operator's
// zone. The stored one stays and is what the panel is told; one line names the clock file.
TEST_F(SystemSetupNetwork, AClockFileThatNamesNoZoneKeepsTheStoredZone) {
    INIT_LOGGING(L"svcsystem_tests");
    make();
    Panel& p = addPanel();
    manager->setTimeZone({p.id, L"Europe", L"Berlin"});
    ASSERT_EQ(L"Berlin", setup->getRegion());
    const auto clock = tempRoot.sys("/etc/sysconfig/clock");
    const std::string stored = tempRoot.data().string() + "/SystemSetupB.xml";
    // Taken after the zone was set, so these bytes already hold Europe and Berlin. Each damaged
    // read must leave the file exactly like this.
    const std::string setupFile = tempRoot.readFile(stored);
    // In order: a flipped byte inside the name, a file cut off before the closing quote, a file
    // without a ZONE line, and the empty string, which stands for a file that does not exist. The
    // order matters, because the log line is expected for the first entry only.
    for (const std::string& damaged :
         {std::string("ZONE=\"Eu\xcc"
                      "ope/Berlin\"\n"),
          std::string("ZONE=\"Europe/Ber"), std::string("UTC=true\n"), std::string()}) {
        SCOPED_TRACE(damaged);
        if (damaged.empty())
            std::filesystem::remove(clock);
        else
            tempRoot.writeFile(clock, damaged);
        // A fresh capture for each round, so that the line logged in the first round cannot be
        // found again in a later one.
        LogCapture log;
        manager->getDateTimeInfo({p.id, 0});
        EXPECT_EQ(L"Europe", setup->getArea());
        EXPECT_EQ(L"Berlin", setup->getRegion());
        EXPECT_EQ(setupFile, tempRoot.readFile(stored));
        const auto replies = p.callback->args<tagSystemDateTimeParam>("getDateTimeInfoCallBack");
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(L"Europe", replies.back().wstrArea);
        EXPECT_EQ(L"Berlin", replies.back().wstrRegion);
        // Said at the first read that finds it, not again while it lasts.
        EXPECT_EQ(damaged == "ZONE=\"Eu\xcc"
                             "ope/Berlin\"\n",
                  log.contains(clock.string() + " names no time zone"));
    }
    // A zone the clock file names again is stored, as a zone changed outside the service is.
    tempRoot.writeFile(clock, "ZONE=\"Asia/Tokyo\"\n");
    // The damaged reads must not have stopped the service from following the file: as soon as it
    // names a zone, the stored Berlin gives way to Tokyo.
    manager->getDateTimeInfo({p.id, 0});
    EXPECT_EQ(L"Tokyo", setup->getRegion());
    UNINIT_LOGGING();
}

TEST_F(SystemSetupNetwork, ZonesOutsideTheDatabaseAreRefused) {
    make();
    Panel& p = addPanel();
    manager->setTimeZone({p.id, L"Asia", L"Tokyo"});
    const auto link = tempRoot.sys("/etc/localtime");
    // read_symlink returns the text of the link without following it, so the comparison at the end
    // notices a changed target even if the new one does not exist.
    const std::string before = std::filesystem::read_symlink(link).string();
    // Area and region become parts of a path below the zone database, so neither may lead out of
    // it or stop at a folder. A slash is refused in the area, and in the region at the start or
    // the end; an empty region would name the folder America itself. A slash inside the region is
    // legitimate, as the next test shows.
    for (auto zone : std::vector<std::pair<std::wstring, std::wstring>>{{L"../../etc", L"passwd"},
                                                                        {L"..", L"x"},
                                                                        {L"Asia", L"../../../etc/passwd"},
                                                                        {L"Asia/x", L"y"},
                                                                        {L"America", L"Indiana/../../etc"},
                                                                        {L"America", L"Indiana/"},
                                                                        {L"America", L"/Indiana"},
                                                                        {L"America", L""}}) {
        manager->setTimeZone({p.id, zone.first, zone.second});
        EXPECT_EQ(L"Asia", setup->getArea());
        EXPECT_EQ(L"Tokyo", setup->getRegion());
    }
    EXPECT_EQ(before, std::filesystem::read_symlink(link).string());
}

TEST_F(SystemSetupNetwork, AZoneInASubFolderOfItsAreaIsSet) {
    make();
    Panel& p = addPanel();
    manager->setTimeZone({p.id, L"America", L"Indiana/Indianapolis"});
    EXPECT_EQ(L"America", setup->getArea());
    EXPECT_EQ(L"Indiana/Indianapolis", setup->getRegion());
    const auto link = tempRoot.sys("/etc/localtime");
    const std::string target = std::filesystem::read_symlink(link).string();
    const std::string zone = "/America/Indiana/Indianapolis";
    // The sizes are unsigned, so a target shorter than the zone would make the subtraction below
    // wrap round and substr throw. Only the end of the path is compared, which leaves the location
    // of the database open.
    ASSERT_GE(target.size(), zone.size());
    EXPECT_EQ(zone, target.substr(target.size() - zone.size()));
    const auto replies = p.callback->args<tagSystemDateTimeParam>("setTimeZoneCallBack");
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(L"Indiana/Indianapolis", replies[0].wstrRegion);
}

namespace {
// The hook is a plain function pointer, so what it sees is kept in globals. They outlive a test,
// which is why the tests that count calls reset gSetCount first.
struct tm gSetTo;
int gSetCount = 0;
// Takes the place of setting the machine's clock. The seconds are turned back into local time so
// that a test can compare the fields it asked for, and the zero tells the caller that the clock
// was set.
int captureSetTime(const struct timespec* ts, void*) {
    time_t t = ts->tv_sec;
    localtime_r(&t, &gSetTo);
    ++gSetCount;
    return 0;
}
} // namespace

TEST_F(SystemSetupNetwork, SetDateTimeSetsTheClockAndTheTimeCode) {
    j4sys_set_settime_hook(&captureSetTime, nullptr);
    gSetCount = 0;
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    // Drops whatever was recorded while the manager and the panels were set up, so the comparison
    // below sees only the calls caused by setDateTime.
    timeCode->calls.clear();
    manager->setDateTime({a.id, 2015, 3, 1, 10, 20, 30});
    ASSERT_EQ(1, gSetCount);
    // struct tm counts years from 1900 and months from zero: 2015 becomes 115 and March becomes 2.
    // The day of the month starts at one and stays as it is.
    EXPECT_EQ(115, gSetTo.tm_year);
    EXPECT_EQ(2, gSetTo.tm_mon);
    EXPECT_EQ(1, gSetTo.tm_mday);
    EXPECT_EQ(10, gSetTo.tm_hour);
    EXPECT_EQ(20, gSetTo.tm_min);
    EXPECT_EQ(30, gSetTo.tm_sec);
    // The notification is checked on the panel that did not ask and the result on the one that
    // did: a change of the clock concerns every panel, the reply only the requester.
    EXPECT_EQ(std::vector<bool>{true}, b.notify->args<bool>("setSystemDateTimeNotify"));
    EXPECT_EQ(std::vector<std::string>{"setTimeCode(0, 10, 20, 30)"}, timeCode->calls);
    EXPECT_EQ(std::vector<int>{1}, a.callback->args<int>("setDateTimeCallBack"));
}

// Without a test hook the service under a system root asks the platform daemons: the clock of the
// machine running the test is never set. The date asked is the current one, so that a fault here
// would not move a test machine's clock.
TEST_F(SystemSetupNetwork, SetDateTimeUnderASystemRootIsARequestToTheDaemons) {
    testing_support::SysDaemons daemons;
    make();
    Panel& p = addPanel();
    const time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    manager->setDateTime({p.id, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
    EXPECT_EQ(std::vector<int>{1}, p.callback->args<int>("setDateTimeCallBack"));
    const auto commands = daemons.commands();
    ASSERT_EQ(1u, commands.size());
    // rfind with position 0 tests for a prefix without searching the rest. It is an assertion
    // because the next line cuts off exactly these nine characters: "date -s @1700000000" leaves
    // 1700000000.
    ASSERT_EQ(0u, commands[0].rfind("date -s @", 0)) << commands[0];
    const long long asked = std::stoll(commands[0].substr(9));
    // One second of tolerance absorbs rounding on the way from broken-down time back to seconds.
    EXPECT_LE(std::llabs(asked - static_cast<long long>(now)), 1);
}

// A date with one field out of range. Its leading client id is only a placeholder, since the
// panel's id is not known until the test runs and is filled in there.
struct BadDate {
    const char* name;
    tagSetSystemDateTimeParam date;
};

class DateOutOfRange : public SystemSetupNetwork, public ::testing::WithParamInterface<BadDate> {};

TEST_P(DateOutOfRange, RepliesTwoAndNotifiesFalse) {
    // Installed although no call is expected: the hook is what makes the count of zero meaningful,
    // and it keeps a wrongly accepted date away from a real clock.
    j4sys_set_settime_hook(&captureSetTime, nullptr);
    gSetCount = 0;
    make();
    Panel& p = addPanel();
    timeCode->calls.clear();
    auto d = GetParam().date;
    d.iClientID = p.id;
    manager->setDateTime(d);
    EXPECT_EQ(0, gSetCount);
    // A refused date is still announced, with false, and the time code is left alone. The asking
    // panel gets the notification as well as its reply.
    EXPECT_EQ(std::vector<bool>{false}, p.notify->args<bool>("setSystemDateTimeNotify"));
    EXPECT_EQ(std::vector<int>{2}, p.callback->args<int>("setDateTimeCallBack"));
    EXPECT_TRUE(timeCode->calls.empty());
}

// Values just outside each range. mktime would accept most of them and roll over, turning day 0 of
// March into the last of February and hour 24 into the next day, so the range has to be checked
// before any conversion. Second 60, which struct tm allows for a leap second, is refused too.
INSTANTIATE_TEST_SUITE_P(Fields, DateOutOfRange,
                         ::testing::Values(BadDate{"MonthThirteen", {0, 2015, 13, 1, 0, 0, 0}},
                                           BadDate{"MonthZero", {0, 2015, 0, 1, 0, 0, 0}},
                                           BadDate{"DayZero", {0, 2015, 3, 0, 0, 0, 0}},
                                           BadDate{"Hour24", {0, 2015, 3, 1, 24, 0, 0}},
                                           BadDate{"MinuteMinus", {0, 2015, 3, 1, 0, -1, 0}},
                                           BadDate{"Second60", {0, 2015, 3, 1, 0, 0, 60}},
                                           BadDate{"YearZero", {0, 0, 3, 1, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<BadDate>& i) {
                             return std::string(i.param.name);
                         });

// Reading the live network and SNMP settings (as the pages do at registration and right after every
// apply) answers the live values and changes nothing: the stored settings file is not rewritten and
// no agent command is run, whatever the stored switch says.
TEST_F(SystemSetupNetwork, LiveReadsStoreNothingAndRunNothing) {
    testing_support::PrivateEth0 eth0;
    if (!eth0.ready())
        GTEST_SKIP() << eth0.why();
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "agent enabled" : "agent disabled");
        // Declared inside the loop, so each round starts with an empty command list and the
        // commands of one switch position cannot be blamed on the other.
        testing_support::SysDaemons daemons;
        setup->setHostName(L"studio");
        setup->setSysName(L"studio");
        setup->setSNMPEnable(enabled);
        setup->setIPV4IPAddress(L"192.168.10.20");
        ASSERT_TRUE(setup->save());
        const std::string stored = tempRoot.data().string() + "/SystemSetupB.xml";
        // The inode and the bytes cover different ways of writing: a file replaced by renaming a
        // new one over it gets another inode even with equal content, and a change made in place
        // shows in the bytes.
        struct stat before {};
        ASSERT_EQ(0, ::stat(stored.c_str(), &before)) << stored;
        const std::string bytes = tempRoot.readFile(stored);
        make();
        Panel& p = addPanel();
        manager->getNetworkIPV4({p.id, true});
        manager->getNetworkIPV6({p.id, true});
        manager->getNetworkSNMP({p.id, true});
        manager->drainNetworkQueries();
        EXPECT_EQ(1u, p.callback->args<tagSystemNetworkIPV4>("getNetworkIPV4CallBack").size());
        EXPECT_EQ(1u, p.callback->args<tagSystemNetworkIPV6>("getNetworkIPV6CallBack").size());
        EXPECT_EQ(1u, p.callback->args<tagSystemNetworkSNMP>("getNetworkSNMPCallBack").size());
        // Only agent commands are ruled out. Other commands may appear in the list without failing
        // the test.
        for (const std::string& c : daemons.commands())
            EXPECT_EQ(std::string::npos, c.find("snmpd")) << c;
        struct stat after {};
        ASSERT_EQ(0, ::stat(stored.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << "the settings file was rewritten by a read";
        EXPECT_EQ(bytes, tempRoot.readFile(stored));
        // The test gives eth0 no address, so a read that stored the live value would have
        // displaced this one.
        EXPECT_EQ(L"192.168.10.20", setup->getIPV4IPAddress());
        // The manager goes before the daemon double of this round leaves scope, so it does not
        // outlive the service it sends commands to. The next round makes a new one.
        manager.reset();
    }
}
