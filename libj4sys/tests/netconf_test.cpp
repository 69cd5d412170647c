// Network configuration files: the key=value editor and the writers, each written file read back by
// bash the way the network scripts source it.
#include "ShellRead.h"
#include "j4sys.h"
#include "j4sys_net.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
using shellread::bashVar;
using testing_support::TempRoot;
using testing_support::TempRootGuard;

namespace {

const char* kUnset = "<unset>";

class NetConf : public TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override {
        j4sys_fault_write_after(-1);
        j4sys_exit();
    }
    fs::path ifcfg(const std::string& name = "eth0") const {
        return tempRoot.sys("/etc/sysconfig/network-scripts/ifcfg-" + name);
    }
    fs::path network() const { return tempRoot.sys("/etc/sysconfig/network"); }
    fs::path sysctlFile() const { return tempRoot.sys("/etc/sysctl.d/orvanta"); }
    fs::path dhclient() const { return tempRoot.sys("/etc/dhcp/dhclient.d/orvanta.conf"); }
    static std::string read(const fs::path& p) { return TempRootGuard::readFile(p); }
    static void write(const fs::path& p, const std::string& s) { TempRootGuard::writeFile(p, s); }
    static unsigned mode(const fs::path& p) {
        struct stat st {};
        stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    static bool leftovers(const fs::path& dir) {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string()[0] == '.')
                return true;
        return false;
    }
    LogCapture log;
};

int editFile(const fs::path& p, std::vector<edit_t> changes) {
    return edit(p.c_str(), changes.data(), static_cast<unsigned>(changes.size()));
}

} // namespace

TEST_F(NetConf, EditCreatesMissingFileAndFolderWithAppendedKeys) {
    fs::path p = tempRoot.sys("/etc/new/dir/file.conf");
    ASSERT_GE(editFile(p, {{REPLACE, "A", "1"}, {DELETE, "B", ""}, {REPLACE, "C", "x"}}), 0);
    EXPECT_EQ("A=1\nC=x\n", read(p));
    EXPECT_EQ(0644u, mode(p));
    EXPECT_FALSE(leftovers(p.parent_path()));
}

TEST_F(NetConf, EditChangesEveryLineOfAKeyAndDropsCommentsAndBlankLines) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<edit_t> changes;
        std::string after;
    } cases[] = {
        {"replace and delete",
         "A=1\n# comment\n\nB=2\nA=3\n",
         {{REPLACE, "A", "9"}, {DELETE, "B", ""}},
         "A=9\nA=9\n"},
        {"a duplicate key line does not keep the old value",
         "# c\n\nONBOOT=yes\nONBOOT=yes\nB=1\n",
         {{REPLACE, "ONBOOT", "no"}},
         "ONBOOT=no\nONBOOT=no\nB=1\n"},
        {"every line of a deleted key goes", "B=1\nA=1\nB=2\n", {{DELETE, "B", ""}}, "A=1\n"},
        {"replace of a missing key appends", "X=1\n", {{REPLACE, "Y", "2"}}, "X=1\nY=2\n"},
        {"delete of a missing key only drops comments", "#c\nX=1\n", {{DELETE, "Y", ""}}, "X=1\n"},
        {"key written with a blank is another key",
         "GATEWAY =1.2.3.4\n",
         {{DELETE, "GATEWAY", ""}},
         "GATEWAY =1.2.3.4\n"},
        {"prefix of a longer key is not the key",
         "GATEWAYDEV=eth0\n",
         {{REPLACE, "GATEWAY", "1.1.1.1"}},
         "GATEWAYDEV=eth0\nGATEWAY=1.1.1.1\n"},
        {"last line without line feed", "A=1", {{REPLACE, "B", "2"}}, "A=1\nB=2\n"},
        {"empty value", "", {{REPLACE, "DOMAIN", ""}}, "DOMAIN=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = tempRoot.sys("/etc/edit.conf");
        write(p, c.before);
        ASSERT_GE(editFile(p, c.changes), 0);
        EXPECT_EQ(c.after, read(p));
        EXPECT_EQ(0644u, mode(p));
    }
}

TEST_F(NetConf, EditRefusesMissingArgumentsAndLineFeedsWithoutTouchingTheFile) {
    fs::path p = tempRoot.sys("/etc/edit.conf");
    write(p, "A=1\n");
    edit_t one{REPLACE, "A", "2"};
    EXPECT_EQ(-14, edit(nullptr, &one, 1));
    EXPECT_EQ(-14, edit(p.c_str(), nullptr, 1));
    EXPECT_EQ(-EINVAL, editFile(p, {{REPLACE, "A", "2\nB=evil"}}));
    EXPECT_EQ("A=1\n", read(p));
}

TEST_F(NetConf, EditInterruptedWriteLeavesOldOrNewFileOnly) {
    fs::path p = tempRoot.sys("/etc/edit.conf");
    const std::string before = "A=1\nB=2\n";
    const std::string after = "A=replaced\nB=2\n";
    for (long k : {0L, 1L, static_cast<long>(after.size() / 2), static_cast<long>(after.size() - 1),
                   static_cast<long>(after.size())}) {
        SCOPED_TRACE(k);
        write(p, before);
        j4sys_fault_write_after(k);
        int r = editFile(p, {{REPLACE, "A", "replaced"}});
        j4sys_fault_write_after(-1);
        EXPECT_LT(r, 0);
        std::string now = read(p);
        EXPECT_TRUE(now == before || now == after) << now;
        EXPECT_FALSE(leftovers(p.parent_path()));
    }
}

TEST_F(NetConf, SetNetifWritesInterfaceFileAndKernelFlagsPerMode) {
    const std::string old =
        "DEVICE=eth0\n# written by hand\nGATEWAY=10.0.0.1\nUUID=abcd\nHWADDR=00:11:22:33:44:55\n"
        "PREFIX=8\nBOOTPROTO=dhcp\nIPADDR=10.0.0.5\nNETMASK=255.0.0.0\nIPV6FORWARDING=yes\n"
        "IPV6_ROUTER=yes\nDHCPV6C=yes\n";
    struct Case {
        const char* name;
        net_mode_t v4, v6;
        std::map<std::string, std::string> want;
        std::string sysctl;
    } cases[] = {
        {"manual both",
         J4SYS_NET_MANUAL,
         J4SYS_NET_MANUAL,
         {{"ONBOOT", "yes"},
          {"BOOTPROTO", "none"},
          {"IPADDR", "192.168.1.10"},
          {"NETMASK", "255.255.255.0"},
          {"IPV6INIT", "yes"},
          {"IPV6_AUTOCONF", "no"},
          {"IPV6ADDR", "2001:db8::10/64"},
          {"DHCPV6C", kUnset}},
         "net.ipv6.conf.eth0.disable_ipv6 = 0\nnet.ipv6.conf.eth0.autoconf = 0\n"
         "net.ipv6.conf.eth0.accept_ra_pinfo = 0\n"},
        {"dhcp both",
         J4SYS_NET_DHCP,
         J4SYS_NET_DHCP,
         {{"ONBOOT", "yes"},
          {"BOOTPROTO", "dhcp"},
          {"IPADDR", kUnset},
          {"NETMASK", kUnset},
          {"IPV6INIT", "yes"},
          {"IPV6_AUTOCONF", "yes"},
          {"IPV6ADDR", kUnset},
          {"DHCPV6C", "yes"}},
         "net.ipv6.conf.eth0.disable_ipv6 = 0\nnet.ipv6.conf.eth0.autoconf = 1\n"
         "net.ipv6.conf.eth0.accept_ra_pinfo = 1\n"},
        {"ipv4 off, ipv6 auto",
         J4SYS_NET_OFF,
         J4SYS_NET_AUTO,
         {{"ONBOOT", "yes"},
          {"BOOTPROTO", "none"},
          {"IPADDR", kUnset},
          {"NETMASK", kUnset},
          {"IPV6INIT", "yes"},
          {"IPV6_AUTOCONF", "yes"},
          {"IPV6ADDR", kUnset},
          {"DHCPV6C", kUnset}},
         "net.ipv6.conf.eth0.disable_ipv6 = 0\nnet.ipv6.conf.eth0.autoconf = 1\n"
         "net.ipv6.conf.eth0.accept_ra_pinfo = 1\n"},
        {"both off keeps the IPv4 keys",
         J4SYS_NET_OFF,
         J4SYS_NET_OFF,
         {{"ONBOOT", "no"},
          {"BOOTPROTO", "dhcp"},
          {"IPADDR", "10.0.0.5"},
          {"NETMASK", "255.0.0.0"},
          {"IPV6INIT", "no"},
          {"IPV6_AUTOCONF", "no"},
          {"IPV6ADDR", kUnset},
          {"DHCPV6C", kUnset}},
         "net.ipv6.conf.eth0.disable_ipv6 = 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(ifcfg(), old);
        fs::remove(sysctlFile());
        j4sys_netif nif{};
        nif.v4.mode = c.v4;
        strcpy(nif.v4.addr, "192.168.1.10");
        strcpy(nif.v4.netmask, "255.255.255.0");
        nif.v6.mode = c.v6;
        strcpy(nif.v6.a[0].addr, "2001:db8::10");
        nif.v6.a[0].prefixlen = 64;
        ASSERT_EQ(0, j4sys_set_netif("eth0", &nif));
        for (const auto& [key, value] : c.want)
            EXPECT_EQ(value, bashVar(ifcfg(), key)) << key;
        for (const char* gone : {"GATEWAY", "UUID", "HWADDR", "PREFIX", "IPV6FORWARDING", "IPV6_ROUTER"})
            EXPECT_EQ(kUnset, bashVar(ifcfg(), gone)) << gone;
        EXPECT_EQ("no", bashVar(ifcfg(), "NM_CONTROLLED"));
        EXPECT_EQ("eth0", bashVar(ifcfg(), "DEVICE"));
        EXPECT_EQ(std::string::npos, read(ifcfg()).find('#'));
        EXPECT_EQ(c.sysctl, read(sysctlFile()));
        EXPECT_EQ(0644u, mode(ifcfg()));
        EXPECT_EQ(0644u, mode(sysctlFile()));
    }
}

TEST_F(NetConf, SetNetifWithDhcpRemovesTheDefaultGateways) {
    write(network(), "NETWORKING=yes\nHOSTNAME=box\nGATEWAY=192.168.1.1\nIPV6_DEFAULTGW=2001:db8::1\n");
    j4sys_netif nif{};
    nif.v4.mode = J4SYS_NET_DHCP;
    nif.v6.mode = J4SYS_NET_AUTO;
    ASSERT_EQ(0, j4sys_set_netif("eth0", &nif));
    EXPECT_EQ(kUnset, bashVar(network(), "GATEWAY"));
    EXPECT_EQ(kUnset, bashVar(network(), "IPV6_DEFAULTGW"));
    EXPECT_EQ("box", bashVar(network(), "HOSTNAME"));

    write(network(), "GATEWAY=192.168.1.1\nIPV6_DEFAULTGW=2001:db8::1\n");
    nif.v4.mode = J4SYS_NET_MANUAL;
    strcpy(nif.v4.addr, "192.168.1.10");
    strcpy(nif.v4.netmask, "255.255.255.0");
    nif.v6.mode = J4SYS_NET_MANUAL;
    strcpy(nif.v6.a[0].addr, "2001:db8::10");
    nif.v6.a[0].prefixlen = 64;
    ASSERT_EQ(0, j4sys_set_netif("eth0", &nif));
    EXPECT_EQ("192.168.1.1", bashVar(network(), "GATEWAY"));
    EXPECT_EQ("2001:db8::1", bashVar(network(), "IPV6_DEFAULTGW"));
}

TEST_F(NetConf, SetNetifRefusesUnknownInterfacesAndValuesTheShellWouldRun) {
    j4sys_netif nif{};
    nif.v4.mode = J4SYS_NET_MANUAL;
    strcpy(nif.v4.addr, "1.2.3.4;reboot");
    strcpy(nif.v4.netmask, "255.0.0.0");
    EXPECT_EQ(EFAULT, j4sys_set_netif(nullptr, &nif));
    EXPECT_EQ(EFAULT, j4sys_set_netif("eth0", nullptr));
    EXPECT_EQ(ENODEV, j4sys_set_netif("nosuch0", &nif));
    EXPECT_TRUE(log.contains("if_name_check: nosuch0: No such Device"));
    EXPECT_EQ(EINVAL, j4sys_set_netif("eth0", &nif));
    strcpy(nif.v4.addr, "$(touch x)");
    EXPECT_EQ(EINVAL, j4sys_set_netif("eth0", &nif));
    EXPECT_FALSE(fs::exists(ifcfg()));
    EXPECT_FALSE(fs::exists(ifcfg("nosuch0")));
}

TEST_F(NetConf, SetDnsSettingsWritesKeysAndRequestFilePerMode) {
    const std::string request = "request subnet-mask, broadcast-address, time-offset, routers, host-name;\n";
    struct Case {
        const char* name;
        net_mode_t mode;
        const char *domain, *s1, *s2;
        std::map<std::string, std::string> want;
        bool requestFile;
    } cases[] = {
        {"off",
         J4SYS_NET_OFF,
         "x.org",
         "1.1.1.1",
         "",
         {{"PEERDNS", "no"}, {"DOMAIN", kUnset}, {"DNS1", kUnset}},
         true},
        {"dhcp",
         J4SYS_NET_DHCP,
         "",
         "",
         "",
         {{"PEERDNS", "yes"}, {"DOMAIN", kUnset}, {"DNS2", kUnset}},
         false},
        {"manual, two servers",
         J4SYS_NET_MANUAL,
         "example.com",
         "192.168.1.53",
         "2001:db8::53",
         {{"PEERDNS", "yes"}, {"DOMAIN", "example.com"}, {"DNS1", "192.168.1.53"}, {"DNS2", "2001:db8::53"}},
         true},
        {"manual, primary only, no domain",
         J4SYS_NET_MANUAL,
         "",
         "192.168.1.53",
         "",
         {{"PEERDNS", "yes"}, {"DOMAIN", ""}, {"DNS1", "192.168.1.53"}, {"DNS2", kUnset}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(ifcfg(), "DEVICE=eth0\nPEERDNS=no\nDOMAIN=old.org\nDNS1=9.9.9.9\nDNS2=8.8.8.8\n");
        write(dhclient(), request);
        j4sys_dns dns{};
        dns.mode = c.mode;
        strcpy(dns.domain, c.domain);
        strcpy(dns.server[0], c.s1);
        strcpy(dns.server[1], c.s2);
        ASSERT_EQ(0, j4sys_set_dns_settings(&dns));
        for (const auto& [key, value] : c.want)
            EXPECT_EQ(value, bashVar(ifcfg(), key)) << key;
        EXPECT_EQ("eth0", bashVar(ifcfg(), "DEVICE"));
        EXPECT_EQ(c.requestFile, fs::exists(dhclient()));
        if (c.requestFile) {
            EXPECT_EQ(request, read(dhclient()));
        }
    }
}

TEST_F(NetConf, SetDnsSettingsManualWithoutPrimaryWritesNothing) {
    j4sys_dns dns{};
    dns.mode = J4SYS_NET_MANUAL;
    strcpy(dns.domain, "example.com");
    EXPECT_EQ(-2, j4sys_set_dns_settings(&dns));
    EXPECT_FALSE(fs::exists(ifcfg()));
    EXPECT_FALSE(fs::exists(dhclient()));
    EXPECT_EQ(EFAULT, j4sys_set_dns_settings(nullptr));
}

TEST_F(NetConf, DefaultGatewaysAreSetAndRemoved) {
    write(network(), "NETWORKING=yes\n");
    char gw4[] = "192.168.1.1";
    char gw6[] = "fe80::1%eth0";
    char empty[] = "";
    ASSERT_EQ(0, j4sys_set_ipv4_default_gateway(gw4));
    ASSERT_EQ(0, j4sys_set_ipv6_default_gateway(gw6));
    EXPECT_EQ("192.168.1.1", bashVar(network(), "GATEWAY"));
    EXPECT_EQ("fe80::1%eth0", bashVar(network(), "IPV6_DEFAULTGW"));
    EXPECT_TRUE(log.contains("IPv4 GW 192.168.1.1"));
    ASSERT_EQ(0, j4sys_set_ipv4_default_gateway(empty));
    ASSERT_EQ(0, j4sys_set_ipv6_default_gateway(nullptr));
    EXPECT_EQ(kUnset, bashVar(network(), "GATEWAY"));
    EXPECT_EQ(kUnset, bashVar(network(), "IPV6_DEFAULTGW"));
    EXPECT_EQ("yes", bashVar(network(), "NETWORKING"));
    EXPECT_TRUE(log.contains("IPv6 GW none"));
}

TEST_F(NetConf, PersistentHostNameDefaultsToLocalhost) {
    struct {
        const char* given;
        const char* want;
    } cases[] = {{"studio-a.example.com", "studio-a.example.com"}, {"", "localhost"}, {nullptr, "localhost"}};
    for (const auto& c : cases) {
        ASSERT_EQ(0, j4sys_set_hostname(c.given));
        EXPECT_EQ(c.want, bashVar(network(), "HOSTNAME"));
    }
    EXPECT_EQ(EINVAL, j4sys_set_hostname("a`reboot`"));
    EXPECT_EQ("localhost", bashVar(network(), "HOSTNAME"));
}

TEST_F(NetConf, WriterFailureIsReportedAsPositiveErrno) {
    // A folder where the file should be makes the replace fail.
    fs::create_directories(network());
    char gw[] = "192.168.1.1";
    int r = j4sys_set_ipv4_default_gateway(gw);
    EXPECT_GT(r, 0);
    EXPECT_TRUE(log.contains("edit(" + network().string() + "): failed"));
}
