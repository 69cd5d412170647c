// Readers of the network state: the live readers against iproute2 on this machine (read only), the
// parsers against fixture files under J4SYS_LIVE_ROOT, the box's own settings (name servers, host name)
// from a system root and not from the host, and the host-name change in a redirected root.
#include "ShellRead.h"
#include "j4sys.h"
#include "j4sys_nap.h"
#include "j4sys_net.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include <sched.h>
#include <syslog.h>
#include <unistd.h>

namespace fs = std::filesystem;
using shellread::bashVar;
using shellread::run;
using testing_support::SysDaemons;
using testing_support::TempRoot;
using testing_support::TempRootGuard;

namespace {

int countNaps(const struct timespec*, void* ctx) {
    ++*static_cast<int*>(ctx);
    return 0;
}

class NetState : public TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        j4sys_set_nap_hook(countNaps, &naps);
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        unsetenv("J4SYS_LIVE_ROOT");
        j4sys_exit();
    }
    // Live state comes from a folder of fixture files instead of the machine.
    fs::path redirectLive() {
        fs::path live = tempRoot.root() / "live";
        fs::create_directories(live);
        setenv("J4SYS_LIVE_ROOT", live.c_str(), 1);
        return live;
    }
    void ifcfg(const std::string& name, const std::string& text) {
        TempRootGuard::writeFile(tempRoot.sys("/etc/sysconfig/network-scripts/ifcfg-" + name), text);
    }
    int naps = 0;
    LogCapture log;
};

std::string prefixToMask(int bits) {
    uint32_t m = bits == 0 ? 0 : 0xffffffffu << (32 - bits);
    std::ostringstream o;
    o << (m >> 24) << '.' << ((m >> 16) & 255) << '.' << ((m >> 8) & 255) << '.' << (m & 255);
    return o.str();
}

} // namespace

TEST_F(NetState, LoopbackAgreesWithIproute2) {
    ifcfg("lo", "DEVICE=lo\nONBOOT=yes\nBOOTPROTO=none\nIPADDR=127.0.0.1\n");
    j4sys_netif nif{};
    ASSERT_EQ(0, j4sys_get_netif("lo", &nif));
    EXPECT_STREQ("lo", nif.name);

    std::string addrs = run({"ip", "-o", "addr", "show", "dev", "lo"});
    std::smatch m;
    std::regex inet(R"(inet (\S+)/(\d+))");
    ASSERT_TRUE(std::regex_search(addrs, m, inet)) << addrs;
    EXPECT_EQ(m[1].str(), nif.v4.addr);
    EXPECT_EQ(prefixToMask(std::stoi(m[2].str())), nif.v4.netmask);
    EXPECT_EQ(1, nif.v4.enable);
    std::regex inet6(R"(inet6 (\S+)/(\d+))");
    if (std::regex_search(addrs, m, inet6)) {
        EXPECT_EQ(m[1].str(), nif.v6.a[0].addr);
        EXPECT_EQ(std::stoi(m[2].str()), nif.v6.a[0].prefixlen);
        EXPECT_STREQ("global", nif.v6.a[0].scope);
        EXPECT_EQ(1, nif.v6.enable);
    } else {
        EXPECT_EQ(0, nif.v6.enable);
    }

    std::string link = run({"ip", "-o", "link", "show", "dev", "lo"});
    ASSERT_TRUE(std::regex_search(link, m, std::regex(R"(link/\S+ (\S+))")));
    std::string mac = m[1].str();
    for (auto& ch : mac)
        ch = ch == ':' ? '-' : static_cast<char>(toupper(ch));
    EXPECT_EQ(mac, nif.hwaddr);
    EXPECT_EQ(link.find("LOWER_UP") != std::string::npos, nif.linkup == 1);
    EXPECT_EQ(J4SYS_NET_MANUAL, nif.v4.mode);
}

TEST_F(NetState, DefaultGatewaysAgreeWithIproute2) {
    struct {
        std::vector<std::string> cmd;
        int (*read)(char*);
    } cases[] = {{{"ip", "-4", "route", "show", "default"}, j4sys_get_ipv4_default_gateway},
                 {{"ip", "-6", "route", "show", "default"}, j4sys_get_ipv6_default_gateway}};
    for (const auto& c : cases) {
        std::string out = run(c.cmd);
        std::smatch m;
        std::string want;
        if (std::regex_search(out, m, std::regex(R"(default via (\S+) dev (\S+))"))) {
            want = m[1].str();
            if (want.rfind("fe80:", 0) == 0)
                want += "%" + m[2].str();
        }
        char buf[64] = "";
        ASSERT_EQ(0, c.read(buf));
        EXPECT_EQ(want, buf) << out;
    }
}

// Under a system root the name servers are the root's, never the host's: awk reads the root's file as
// the independent reader, and a root without one has none, whatever the host's file says.
TEST_F(NetState, UnderASystemRootTheNameServersAreTheRoots) {
    ifcfg("eth0", "DEVICE=eth0\n");
    const fs::path resolv = tempRoot.sys("/etc/resolv.conf");
    TempRootGuard::writeFile(resolv, "search studio.example\nnameserver 192.0.2.53\nnameserver 192.0.2.54\n");
    j4sys_dns dns;
    ASSERT_EQ(0, j4sys_get_dns_settings(&dns));
    std::string servers = run({"awk", "/^nameserver/ && n < 2 { printf \"%s \", $2; n++ }", resolv.string()});
    EXPECT_EQ("192.0.2.53 192.0.2.54 ", servers);
    EXPECT_EQ(servers, std::string(dns.server[0]) + " " + dns.server[1] + " ");
    EXPECT_STREQ("studio.example", dns.domain);
    EXPECT_EQ(J4SYS_NET_DHCP, dns.mode);

    fs::remove(resolv);
    ASSERT_EQ(0, j4sys_get_dns_settings(&dns));
    EXPECT_EQ(J4SYS_NET_OFF, dns.mode);
    EXPECT_STREQ("", dns.server[0]);
}

// Under a system root the running host name is the box's persistent one (the one it starts with, which
// every change writes first), never the host's: the host is given a name of its own where the test may
// (a UTS namespace of this process), and keeps it through a change of the box's name.
TEST_F(NetState, UnderASystemRootTheHostNameIsTheBoxsNotTheHosts) {
    if (geteuid() == 0) {
        ASSERT_EQ(0, unshare(CLONE_NEWUTS)) << strerror(errno);
        ASSERT_EQ(0, sethostname("host-of-the-test", strlen("host-of-the-test")));
    }
    const auto hostName = [] {
        const std::string out = run({"hostname"});
        return out.substr(0, out.find('\n'));
    };
    const std::string host = hostName();
    char name[1025];
    ASSERT_EQ(0, j4sys_get_hostname(name));
    EXPECT_STREQ("localhost", name) << "a root without a persistent name";

    const fs::path network = tempRoot.sys("/etc/sysconfig/network");
    TempRootGuard::writeFile(network, "NETWORKING=yes\nHOSTNAME=\"studio-a\"\n");
    ASSERT_EQ(0, j4sys_get_hostname(name));
    EXPECT_STREQ("studio-a", name);
    EXPECT_NE(host, name);

    EXPECT_EQ(0, j4sys_set_hostname_immediately("studio-b"));
    EXPECT_EQ("studio-b", bashVar(network, "HOSTNAME"));
    ASSERT_EQ(0, j4sys_get_hostname(name));
    EXPECT_STREQ("studio-b", name);
    EXPECT_EQ(host, hostName()) << "the host's name changed";
    EXPECT_EQ(0, j4sys_set_hostname_immediately("studio-b"));
    EXPECT_TRUE(log.contains("do not set up for the same hostname: studio-b"));
}

// On the box (no system root) the running host name is the machine's own, as hostname(1) gives it.
TEST_F(NetState, OnTheBoxTheHostNameIsTheMachines) {
    setenv("QV_ROOT", "", 1);
    setenv("J4SYS_NO_FALLBACK", "0", 1);
    j4sys_exit();
    ASSERT_EQ(0, j4sys_init());
    char name[1025];
    const int r = j4sys_get_hostname(name);
    const std::string out = run({"hostname"});
    setenv("QV_ROOT", tempRoot.root().c_str(), 1);
    setenv("J4SYS_NO_FALLBACK", "1", 1);
    j4sys_exit();
    ASSERT_EQ(0, j4sys_init());
    ASSERT_EQ(0, r);
    EXPECT_EQ(out.substr(0, out.find('\n')), name);
}

TEST_F(NetState, RouteFilesFromFixtures) {
    fs::path live = redirectLive();
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct {
        const char* name;
        std::string route, ipv6route;
        const char *gw4, *gw6;
    } cases[] = {
        {"no default route", header + "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 00000100 00000001 00000000 00000001 eth0\n",
         "", ""},
        {"default routes",
         header + "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                  "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                  "eth0\t00000000\t0201A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "20010db8000000000000000000000001 00000400 00000002 00000000 00000003 eth0\n",
         "192.168.1.1", "2001:db8::1"},
        {"link-local next hop gets its device", header,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n"
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fe800000000000000000000000000001 00000400 00000002 00000000 00450003 eth0\n",
         "", "fe80::1%eth0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempRootGuard::writeFile(live / "proc/net/route", c.route);
        TempRootGuard::writeFile(live / "proc/net/ipv6_route", c.ipv6route);
        char gw4[16] = "", gw6[46] = "";
        EXPECT_EQ(0, j4sys_get_ipv4_default_gateway(gw4));
        EXPECT_EQ(0, j4sys_get_ipv6_default_gateway(gw6));
        EXPECT_STREQ(c.gw4, gw4);
        EXPECT_STREQ(c.gw6, gw6);
    }
    fs::remove(live / "proc/net/route");
    char gw4[16] = "";
    EXPECT_EQ(ENOENT, j4sys_get_ipv4_default_gateway(gw4));
}

TEST_F(NetState, ResolvConfFromFixtures) {
    fs::path live = redirectLive();
    struct {
        const char* name;
        std::string resolv, ifcfg;
        const char *domain, *s1, *s2;
        net_mode_t mode;
    } cases[] = {
        {"three servers, two search domains",
         "# generated\n; other comment\nsearch first.example second.example\nnameserver 192.168.1.53\n"
         "nameserver 2001:db8::53\nnameserver 10.0.0.53\n",
         "DEVICE=eth0\nPEERDNS=yes\nDOMAIN=first.example\n", "first.example", "192.168.1.53", "2001:db8::53",
         J4SYS_NET_MANUAL},
        {"domain after search wins", "search a.example\ndomain b.example\nnameserver 1.1.1.1\n",
         "PEERDNS=\"no\"\n", "b.example", "1.1.1.1", "", J4SYS_NET_OFF},
        {"no PEERDNS and no DOMAIN", "", "ONBOOT=yes\n", "", "", "", J4SYS_NET_DHCP},
        {"line without key ends the reading", "nameserver 1.1.1.1\n   \nnameserver 2.2.2.2\n", "", "",
         "1.1.1.1", "", J4SYS_NET_DHCP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempRootGuard::writeFile(live / "etc/resolv.conf", c.resolv);
        ifcfg("eth0", c.ifcfg);
        j4sys_dns dns;
        memset(&dns, 0x55, sizeof dns);
        ASSERT_EQ(0, j4sys_get_dns_settings(&dns));
        EXPECT_STREQ(c.domain, dns.domain);
        EXPECT_STREQ(c.s1, dns.server[0]);
        EXPECT_STREQ(c.s2, dns.server[1]);
        EXPECT_EQ(c.mode, dns.mode);
    }
    fs::remove(live / "etc/resolv.conf");
    j4sys_dns dns;
    ASSERT_EQ(0, j4sys_get_dns_settings(&dns));
    EXPECT_EQ(J4SYS_NET_OFF, dns.mode);
    EXPECT_STREQ("", dns.server[0]);
}

TEST_F(NetState, ModesFromInterfaceFileAndKernelFlags) {
    fs::path live = redirectLive();
    fs::path conf = live / "proc/sys/net/ipv6/conf/eth0";
    struct {
        const char* name;
        std::string file;
        const char *disable, *autoconf;
        net_mode_t v4, v6;
    } cases[] = {
        {"onboot no", "ONBOOT=no\nBOOTPROTO=dhcp\n", "0", "0", J4SYS_NET_OFF, J4SYS_NET_MANUAL},
        {"dhcp", "ONBOOT=yes\nBOOTPROTO=dhcp\n", "0", "1", J4SYS_NET_DHCP, J4SYS_NET_AUTO},
        {"no BOOTPROTO counts as dhcp", "ONBOOT=\"yes\"\n", "1", "1", J4SYS_NET_DHCP, J4SYS_NET_OFF},
        {"none without address", "ONBOOT=yes\nBOOTPROTO=none\n", "1", "0", J4SYS_NET_OFF, J4SYS_NET_OFF},
        {"manual", "# c\n\nONBOOT=yes\nBOOTPROTO=none\nIPADDR=192.168.1.10\nIPV6ADDR=2001:db8::10/64\n", "0",
         "1", J4SYS_NET_MANUAL, J4SYS_NET_MANUAL},
        {"DHCPV6C beats IPV6ADDR", "IPV6ADDR=2001:db8::10/64\nDHCPV6C=yes\n", "1", "0", J4SYS_NET_OFF,
         J4SYS_NET_DHCP},
        {"values are case-sensitive", "ONBOOT=YES\nDHCPV6C=Yes\n", "0", "1", J4SYS_NET_OFF, J4SYS_NET_AUTO},
        {"line without key ends the reading", "ONBOOT=yes\n=x\nBOOTPROTO=none\nIPADDR=1.2.3.4\n", "0", "1",
         J4SYS_NET_DHCP, J4SYS_NET_AUTO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ifcfg("eth0", c.file);
        TempRootGuard::writeFile(conf / "disable_ipv6", std::string(c.disable) + "\n");
        TempRootGuard::writeFile(conf / "autoconf", std::string(c.autoconf) + "\n");
        net_mode_t v4 = J4SYS_NET_AUTO, v6 = J4SYS_NET_MANUAL; // as the caller passed them
        ASSERT_EQ(0, get_mode("eth0", &v4, &v6));
        EXPECT_EQ(c.v4, v4);
        EXPECT_EQ(c.v6, v6);
    }
    EXPECT_EQ(0, naps);
}

// An interface that is not there has no flag files: said as a state (information), while a flag file
// that cannot be read is an error.
TEST_F(NetState, MissingKernelFlagFilesAreRetriedThenIpv6IsOff) {
    redirectLive();
    ifcfg("eth0", "ONBOOT=yes\n");
    net_mode_t v4, v6 = J4SYS_NET_AUTO;
    ASSERT_EQ(0, get_mode("eth0", &v4, &v6));
    EXPECT_EQ(J4SYS_NET_OFF, v6);
    EXPECT_EQ(10, naps) << "eleven tries, a pause between each";
    std::vector<int> priorities;
    for (const LoggedLine& l : log.lines())
        if (l.text.find("is_sysctl_on: fopen(") != std::string::npos)
            priorities.push_back(l.priority);
    EXPECT_EQ(priorities, std::vector<int>{LOG_INFO});
    EXPECT_EQ(-1, is_sysctl_on(nullptr));

    log.clear();
    const fs::path notAFolder = tempRoot.root() / "eth0";
    TempRootGuard::writeFile(notAFolder, "");
    EXPECT_EQ(-1, is_sysctl_on(const_cast<char*>((notAFolder / "disable_ipv6").c_str())));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].priority, LOG_ERR) << log.lines()[0].text;
}

// What lies at the interface file's name may be no configuration: bytes, a folder, a link to /dev/zero,
// a pipe no one writes (a reading thread held for ever). Each is refused or read as no setting at once,
// and a line names the file.
TEST_F(NetState, AnInterfaceFileThatIsNoneIsSaid) {
    redirectLive();
    const fs::path file = tempRoot.sys("/etc/sysconfig/network-scripts/ifcfg-eth0");
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"bytes", [&] { ifcfg("eth0", std::string("\x89PNG\r\n\x1a\n", 8)); }},
        {"empty", [&] { ifcfg("eth0", ""); }},
        {"a folder", [&] { fs::create_directories(file); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"a pipe", [&] { ASSERT_EQ(0, mkfifo(file.c_str(), 0644)); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        fs::remove_all(file);
        fs::create_directories(file.parent_path());
        make();
        log.clear();
        net_mode_t v4 = J4SYS_NET_DHCP, v6 = J4SYS_NET_OFF;
        const bool file_there = fs::is_regular_file(file);
        // A file that reads gives the modes of no setting; one that does not, an error and no modes.
        EXPECT_EQ(file_there ? 0 : 1, get_mode("eth0", &v4, &v6) == 0 ? 0 : 1);
        if (file_there) {
            EXPECT_EQ(J4SYS_NET_OFF, v4);
        }
        EXPECT_TRUE(
            log.contains(file.string() + (file_there ? " holds no setting: the network modes read as off"
                                                     : " cannot be read (")));
    }
}

TEST_F(NetState, MissingInterfaceFileIsReported) {
    redirectLive();
    net_mode_t v4, v6;
    EXPECT_EQ(ENOENT, get_mode("eth1", &v4, &v6));
    j4sys_netif nif{};
    EXPECT_EQ(-ENOENT, j4sys_get_netif("nosuch0", &nif)) << "no interface list to look in";
    unsetenv("J4SYS_LIVE_ROOT");
    EXPECT_EQ(ENODEV, j4sys_get_netif("nosuch0", &nif));
    EXPECT_EQ(EFAULT, j4sys_get_netif("eth0", nullptr));
}

TEST_F(NetState, HostNameChangeInRedirectedRoot) {
    fs::path live = redirectLive();
    fs::path kernel = live / "proc/sys/kernel/hostname";
    fs::path network = tempRoot.sys("/etc/sysconfig/network");
    TempRootGuard::writeFile(kernel, "old\n");

    EXPECT_EQ(0, j4sys_set_hostname_immediately("old"));
    EXPECT_FALSE(fs::exists(network)) << "the same name writes nothing";
    EXPECT_TRUE(log.contains("do not set up for the same hostname: old"));

    EXPECT_EQ(0, j4sys_set_hostname_immediately("studio-b"));
    EXPECT_EQ("studio-b\n", TempRootGuard::readFile(kernel));
    EXPECT_EQ("studio-b", bashVar(network, "HOSTNAME"));

    EXPECT_EQ(420, j4sys_set_hostname_immediately(std::string(65, 'a').c_str()));
    EXPECT_EQ(420, j4sys_set_hostname_immediately("bad..name"));
    EXPECT_EQ("studio-b\n", TempRootGuard::readFile(kernel));

    EXPECT_EQ(0, j4sys_set_hostname_immediately(""));
    EXPECT_EQ("localhost\n", TempRootGuard::readFile(kernel));
    EXPECT_EQ("localhost", bashVar(network, "HOSTNAME"));
}

TEST_F(NetState, RestartWithoutPersistentHostNameDoesNothing) {
    redirectLive();
    EXPECT_EQ(ENOENT, j4sys_network_restart());
    TempRootGuard::writeFile(tempRoot.sys("/etc/sysconfig/network"), "NETWORKING=yes\n# HOSTNAME=x\n");
    EXPECT_EQ(-4, j4sys_network_restart());
    EXPECT_FALSE(log.contains("CMD:"));
}

TEST_F(NetState, RestartAppliesTheConfigurationThroughTheNetworkService) {
    fs::path live = redirectLive();
    TempRootGuard::writeFile(live / "proc/sys/kernel/hostname", "old\n");
    TempRootGuard::writeFile(live / "etc/resolv.conf", "nameserver 192.168.1.53\n");
    TempRootGuard::writeFile(live / "proc/sys/net/ipv6/conf/eth0/disable_ipv6", "0\n");
    TempRootGuard::writeFile(live / "proc/sys/net/ipv6/conf/eth0/autoconf", "0\n");
    TempRootGuard::writeFile(live / "proc/net/route", "Iface\tDestination\tGateway\n");
    TempRootGuard::writeFile(live / "proc/net/ipv6_route",
                             "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                             "20010db8000000000000000000000001 00000400 00000002 00000000 00000003 eth0\n");
    TempRootGuard::writeFile(tempRoot.sys("/etc/sysconfig/network"),
                             "NETWORKING=yes\nHOSTNAME=\"studio-c\"\n");
    ifcfg("eth0", "DEVICE=eth0\nONBOOT=yes\nBOOTPROTO=none\nIPADDR=192.168.1.10\nIPV6ADDR=2001:db8::10/64\n"
                  "PEERDNS=yes\nDOMAIN=example.com\n");

    struct {
        int status;
        int result;
    } cases[] = {{0, 0}, {256, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        log.clear();
        SysDaemons d(R"({"commands": {"service network restart": {"status": )" + std::to_string(c.status) +
                     "}}}");
        EXPECT_EQ(c.result, j4sys_network_restart());
        EXPECT_EQ(std::vector<std::string>{"service network restart"}, d.commands());
        EXPECT_EQ("studio-c\n", TempRootGuard::readFile(live / "proc/sys/kernel/hostname"));
        EXPECT_FALSE(fs::exists(live / "etc/resolv.conf")) << "rewritten by the restarted scripts";
        EXPECT_TRUE(log.contains("j4sys_network_restart: exited (service network restart), status: " +
                                 std::to_string(c.result)));
        EXPECT_TRUE(log.contains("hostname: studio-c"));
        EXPECT_TRUE(log.contains("eth0: "));
        EXPECT_TRUE(log.contains("IPv4: "));
        EXPECT_TRUE(log.contains("DNS: [OFF]")) << "the double writes no new resolv.conf";
    }
    EXPECT_LE(naps, 30) << "every wait is bounded";
}

// What a stick, a hand edit or a cut may leave in a network setting file's place (the persistent host
// name's file, the name servers' resolv.conf): a link to /dev/zero, a pipe, a folder, an empty file, one
// without the setting. Reading it then gives what a missing setting gives ("localhost", no name server)
// at once, with a line that names the file; a change of the host name ends (written anew, or refused
// with an error) and never waits on a pipe or copies a device without end. Each case runs in a process
// of its own, bounded in time (and in memory, where no checker owns the address space), so that a reader
// that hangs or reads without end fails the case and not the run.
enum class Damage { LinkToDevZero, Pipe, Folder, Empty, WithoutTheSetting };

struct DamagedSetting {
    const char* name;
    const char* file;
    Damage damage;
};
void PrintTo(const DamagedSetting& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSettingFile : public NetState, public ::testing::WithParamInterface<DamagedSetting> {
protected:
    // 0 when the file reads as its setting missing (and a change of the host name behaves), else a code
    // that says which check failed.
    int readAndChange(const fs::path& path) {
        const DamagedSetting& c = GetParam();
        if (std::strcmp(c.file, "/etc/resolv.conf") == 0) {
            j4sys_dns dns;
            if (j4sys_get_dns_settings(&dns) != 0 || dns.server[0][0] != '\0' || dns.domain[0] != '\0')
                return 1;
            return log.contains(path.string()) ? 0 : 2;
        }
        char name[1025];
        if (j4sys_get_hostname(name) != 0 || std::strcmp(name, "localhost") != 0)
            return 1;
        if (!log.contains(path.string()))
            return 2;
        const int changed = j4sys_set_hostname_immediately("studio-c");
        const bool rewritable = c.damage == Damage::Empty || c.damage == Damage::WithoutTheSetting;
        if (rewritable &&
            (changed != 0 || j4sys_get_hostname(name) != 0 || std::strcmp(name, "studio-c") != 0))
            return 3;
        return 0;
    }
};

TEST_P(DamagedSettingFile, ReadsAsTheSettingMissingAtOnceAndTheFileIsNamed) {
    const DamagedSetting& c = GetParam();
    const fs::path path = tempRoot.sys(c.file);
    fs::create_directories(path.parent_path());
    // The interface's own configuration, which the name servers' mode comes from, is whole.
    ifcfg("eth0", "DEVICE=eth0\nONBOOT=yes\nBOOTPROTO=dhcp\n");
    switch (c.damage) {
    case Damage::LinkToDevZero:
        fs::create_symlink("/dev/zero", path);
        break;
    case Damage::Pipe:
        ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
        break;
    case Damage::Folder:
        fs::create_directory(path);
        break;
    case Damage::Empty:
        TempRootGuard::writeFile(path, "");
        break;
    case Damage::WithoutTheSetting:
        TempRootGuard::writeFile(path, "NETWORKING=yes\n");
        break;
    }
    const auto bounded = [&] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        const rlimit memory{1ul << 30, 1ul << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        alarm(10);
        _exit(readAndChange(path));
    };
    EXPECT_EXIT(bounded(), ::testing::ExitedWithCode(0), "");
}

constexpr const char* kNetwork = "/etc/sysconfig/network";
constexpr const char* kResolv = "/etc/resolv.conf";
INSTANTIATE_TEST_SUITE_P(
    NetState, DamagedSettingFile,
    ::testing::Values(DamagedSetting{"NetworkLinkToDevZero", kNetwork, Damage::LinkToDevZero},
                      DamagedSetting{"NetworkPipe", kNetwork, Damage::Pipe},
                      DamagedSetting{"NetworkFolder", kNetwork, Damage::Folder},
                      DamagedSetting{"NetworkEmpty", kNetwork, Damage::Empty},
                      DamagedSetting{"NetworkWithoutAHostName", kNetwork, Damage::WithoutTheSetting},
                      DamagedSetting{"ResolvLinkToDevZero", kResolv, Damage::LinkToDevZero},
                      DamagedSetting{"ResolvPipe", kResolv, Damage::Pipe},
                      DamagedSetting{"ResolvFolder", kResolv, Damage::Folder},
                      DamagedSetting{"ResolvEmpty", kResolv, Damage::Empty},
                      DamagedSetting{"ResolvWithoutAServer", kResolv, Damage::WithoutTheSetting}),
    [](const ::testing::TestParamInfo<DamagedSetting>& info) { return std::string(info.param.name); });
