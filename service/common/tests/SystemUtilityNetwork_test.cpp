#include "SvcRoot.h"

#include <fixtures/PrivateEth0.h>
#include <j4sys_nap.h>
#include <j4sys_net.h>

#include <cstdio>

namespace fs = std::filesystem;
using namespace SystemSetupDef;

namespace {

int noNap(const struct timespec*, void*) {
    return 0;
}

// A variable of a shell-sourced configuration file, as bash reads it.
std::string bashVar(const fs::path& file, const std::string& name) {
    std::string out;
    const std::string cmd = "bash -c '. \"$0\" && printf %s \"$" + name + "\"' '" + file.string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    if (p)
        pclose(p);
    return out;
}

// The interface the settings are checked against and written for is an eth0 of the test's own.
class SvcNet : public SvcRoot {
protected:
    void SetUp() override {
        SvcRoot::SetUp();
        if (!eth0.ready())
            GTEST_SKIP() << eth0.why();
        j4sys_set_nap_hook(noNap, nullptr);
        write(live / "proc/net/route",
              "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
        write(live / "proc/net/ipv6_route", "");
        write(live / "etc/resolv.conf", "");
        write(sys("/etc/sysconfig/network"), "NETWORKING=yes\nHOSTNAME=orvanta\n");
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        SvcRoot::TearDown();
    }
    static tagSystemNetworkIPV4 v4(const wchar_t* addr, const wchar_t* mask, const wchar_t* gw) {
        tagSystemNetworkIPV4 r;
        r.wstrHostname = L"studio-1";
        r.emMode = IPV4MANUAL;
        r.wstrIPAddress = addr;
        r.wstrSubNetWork = mask;
        r.wstrDefaultGateWay = gw;
        r.emDNSMode = IPV4DNSMANUAL;
        r.wstrPrimaryDNS = L"192.168.0.53";
        return r;
    }
    fs::path ifcfg() const { return sys("/etc/sysconfig/network-scripts/ifcfg-eth0"); }

    testing_support::PrivateEth0 eth0;
};

} // namespace

TEST(SvcNetModes, ConversionsBothWays) {
    SystemUtility* su = SystemUtility::getInstance();
    const std::pair<int, int> v4[] = {{IPV4OFF, J4SYS_NET_OFF},
                                      {IPV4MANUAL, J4SYS_NET_MANUAL},
                                      {IPV4DHCP, J4SYS_NET_DHCP},
                                      {0, J4SYS_NET_DHCP},
                                      {9, J4SYS_NET_DHCP}};
    for (auto [setup, lib] : v4)
        EXPECT_EQ(su->getIPV4NetWorkMode(setup), lib) << setup;
    const std::pair<int, int> v6[] = {{IPV6OFF, J4SYS_NET_OFF},
                                      {IPV6MANUAL, J4SYS_NET_MANUAL},
                                      {IPV6DHCP, J4SYS_NET_DHCP},
                                      {IPV6AUTO, J4SYS_NET_AUTO},
                                      {0, J4SYS_NET_AUTO}};
    for (auto [setup, lib] : v6)
        EXPECT_EQ(su->getIPV6NetWorkMode(setup), lib) << setup;
    const std::pair<int, int> dns[] = {{IPV4DNSOFF, J4SYS_NET_OFF},
                                       {IPV4DNSMANUAL, J4SYS_NET_MANUAL},
                                       {IPV4DNSDHCP, J4SYS_NET_DHCP},
                                       {0, J4SYS_NET_AUTO}};
    for (auto [setup, lib] : dns)
        EXPECT_EQ(su->getDNSNetWorkMode(setup), lib) << setup;

    EXPECT_EQ(su->analysisIPV4NetWorkMode(J4SYS_NET_OFF), IPV4OFF);
    EXPECT_EQ(su->analysisIPV4NetWorkMode(J4SYS_NET_MANUAL), IPV4MANUAL);
    EXPECT_EQ(su->analysisIPV4NetWorkMode(J4SYS_NET_DHCP), IPV4DHCP);
    EXPECT_EQ(su->analysisIPV4NetWorkMode(J4SYS_NET_AUTO), 0);
    EXPECT_EQ(su->analysisIPV6NetWorkMode(J4SYS_NET_AUTO), IPV6AUTO);
    EXPECT_EQ(su->analysisIPV6NetWorkMode(J4SYS_NET_DHCP), IPV6DHCP);
    EXPECT_EQ(su->analysisDNSNetWorkMode(J4SYS_NET_AUTO), 0);
    EXPECT_EQ(su->analysisDNSNetWorkMode(J4SYS_NET_MANUAL), IPV4DNSMANUAL);
    SystemUtility::cleanUp();
}

TEST(SvcNetModes, ErrorTable) {
    SystemUtility* su = SystemUtility::getInstance();
    const std::pair<int, int> rows[] = {{0x1a4, 6},
                                        {0x111, 7},
                                        {0x115, 7},
                                        {0x116, 7},
                                        {0x118, 8},
                                        {0x121, 9},
                                        {0x122, 10},
                                        {0x131, 11},
                                        {0x135, 11},
                                        {0x136, 11},
                                        {0x133, 12},
                                        {0x138, 13},
                                        {0x144, 14},
                                        {0x151, 15},
                                        {0x155, 15},
                                        {0x156, 15},
                                        {0x153, 16},
                                        {0x158, 17},
                                        {0x161, 18},
                                        {0x165, 18},
                                        {0x166, 18},
                                        {0x163, 19},
                                        {0x168, 20},
                                        {0x171, 21},
                                        {0x175, 21},
                                        {0x178, 22},
                                        {0x191, 23},
                                        {0x193, 24},
                                        {0x198, 25},
                                        // codes without their own result, and codes outside the table
                                        {0x187, 0},
                                        {0x195, 0},
                                        {0x1b9, 0},
                                        {14, 0},
                                        {0x110, 0},
                                        {0x1a5, 0},
                                        {-1, 0},
                                        {0x112, 0}};
    for (auto [code, result] : rows)
        EXPECT_EQ(su->getErrorType(code), result) << std::hex << code;
    SystemUtility::cleanUp();
}

TEST_F(SvcNet, ManualIPv4IsWrittenAndTheNetworkRestarted) {
    auto& d = startDaemons();
    auto rec = v4(L"192.168.0.10", L"24", L"192.168.0.1");
    EXPECT_EQ(SystemUtility::getInstance()->setSystemIPV4Info(rec), 1);
    EXPECT_EQ(bashVar(ifcfg(), "IPADDR"), "192.168.0.10");
    EXPECT_EQ(bashVar(ifcfg(), "NETMASK"), "255.255.255.0");
    EXPECT_EQ(bashVar(sys("/etc/sysconfig/network"), "GATEWAY"), "192.168.0.1");
    EXPECT_EQ(bashVar(sys("/etc/sysconfig/network"), "HOSTNAME"), "studio-1");
    EXPECT_EQ(rec.wstrSubNetWork, L"24"); // the caller's record keeps its texts
    const auto commands = d.commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "service network restart");
}

TEST_F(SvcNet, InvalidIPv4SettingsWriteNothing) {
    auto& d = startDaemons();
    struct Case {
        const wchar_t *addr, *mask, *gw, *host;
        int result;
    } cases[] = {
        {L"192.168.0.0", L"255.255.255.0", L"", L"studio-1", 7},
        {L"127.0.0.1", L"255.255.255.0", L"", L"studio-1", 8},
        {L"192.168.0.10", L"255.0.255.0", L"", L"studio-1", 10},
        {L"192.168.0.10", L"24", L"10.0.0.1", L"studio-1", 12},
        {L"192.168.0.10", L"24", L"", L"bad host!", 6},
    };
    for (const auto& c : cases) {
        auto rec = v4(c.addr, c.mask, c.gw);
        rec.wstrHostname = c.host;
        EXPECT_EQ(SystemUtility::getInstance()->setSystemIPV4Info(rec), c.result)
            << CommonFunction::wstringToStringType(c.addr) << " "
            << CommonFunction::wstringToStringType(c.mask);
    }
    EXPECT_FALSE(fs::exists(ifcfg()));
    EXPECT_TRUE(d.commands().empty());
}

TEST_F(SvcNet, FailedRestartIsReported) {
    startDaemons(R"({"commands": {"service network restart": {"status": 256}}})");
    auto rec = v4(L"192.168.0.10", L"255.255.255.0", L"");
    EXPECT_EQ(SystemUtility::getInstance()->setSystemIPV4Info(rec), 2);
}

TEST_F(SvcNet, IPv6SetAndItsRefusals) {
    auto& d = startDaemons();
    SystemUtility* su = SystemUtility::getInstance();
    tagSystemNetworkIPV6 rec;
    rec.emMode = IPV6MANUAL;
    rec.wstrIPAddress = L"2001:db8::10";
    rec.iPrefixLength = 129;
    rec.wstrRouter = L"2001:db8::1";
    rec.emDNSMode = IPV4DNSOFF;
    EXPECT_EQ(su->setSystemIPV6Info(rec), 0); // 0x187 has no result of its own
    rec.iPrefixLength = 64;
    rec.wstrRouter = L"2001:db8::";
    EXPECT_EQ(su->setSystemIPV6Info(rec), 0); // gateway is the network address (0x195)
    EXPECT_FALSE(fs::exists(ifcfg()));
    EXPECT_TRUE(d.commands().empty());

    rec.wstrRouter = L"2001:db8::1";
    EXPECT_EQ(su->setSystemIPV6Info(rec), 1);
    EXPECT_EQ(bashVar(ifcfg(), "IPV6ADDR"), "2001:db8::10/64");
    EXPECT_EQ(d.commands(), std::vector<std::string>{"service network restart"});

    // Without a readable IPv4 default route nothing is even checked.
    fs::remove(live / "proc/net/route");
    fs::remove(ifcfg());
    rec.iPrefixLength = 129;
    EXPECT_EQ(su->setSystemIPV6Info(rec), 0);
    EXPECT_FALSE(fs::exists(ifcfg()));
}

TEST_F(SvcNet, ReadFailuresLeaveTheRecord) {
    // No eth0 in the redirected live state: every get fails and the caller's record stays.
    tagSystemNetworkIPV4 v4rec = v4(L"1.2.3.4", L"8", L"");
    EXPECT_FALSE(SystemUtility::getInstance()->getSystemIPV4Info(v4rec));
    EXPECT_EQ(v4rec.wstrIPAddress, L"1.2.3.4");
    tagSystemNetworkIPV6 v6rec;
    v6rec.wstrIPAddress = L"2001:db8::5";
    EXPECT_FALSE(SystemUtility::getInstance()->getSystemIPV6Info(v6rec));
    EXPECT_EQ(v6rec.wstrIPAddress, L"2001:db8::5");
}
