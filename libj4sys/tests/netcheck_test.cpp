// Validation of a proposed network setting: one table case per result code, and the canonical
// forms the check writes back.
#include "j4sys.h"
#include "j4sys_net.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using testing_support::TempRoot;

namespace {

// A valid proposal: eth0 with 192.168.1.10/24, IPv6 off, DNS off, host name "vtx".
struct Setting {
    j4sys_netif nif{};
    char gw4[16] = "";
    char gw6[46] = "";
    j4sys_dns dns{};
    char hostname[1025] = "vtx";

    Setting() {
        strcpy(nif.name, "eth0");
        nif.v4.mode = J4SYS_NET_MANUAL;
        strcpy(nif.v4.addr, "192.168.1.10");
        strcpy(nif.v4.netmask, "255.255.255.0");
        nif.v6.mode = J4SYS_NET_OFF;
        dns.mode = J4SYS_NET_OFF;
    }
    void v4(const char* addr, const char* mask) {
        strcpy(nif.v4.addr, addr);
        strcpy(nif.v4.netmask, mask);
    }
    void v6(const char* addr, int prefix) {
        nif.v6.mode = J4SYS_NET_MANUAL;
        strcpy(nif.v6.a[0].addr, addr);
        nif.v6.a[0].prefixlen = prefix;
    }
    void dnsManual(const char* primary, const char* secondary = "", const char* domain = "") {
        dns.mode = J4SYS_NET_MANUAL;
        strcpy(dns.server[0], primary);
        strcpy(dns.server[1], secondary);
        strcpy(dns.domain, domain);
    }
    int check() { return j4sys_address_check(&nif, gw4, gw6, &dns, hostname); }
};

struct Case {
    const char* name;
    std::function<void(Setting&)> make;
    int code;
};

class AddressCheck : public TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override { j4sys_exit(); }
    LogCapture log;
};

} // namespace

TEST_F(AddressCheck, EveryResultCode) {
    const std::string longName = std::string(65, 'a');
    const std::string longLabel = std::string(64, 'b') + ".example";
    const Case cases[] = {
        {"valid IPv4", [](Setting&) {}, 0},
        // IPv4 address
        {"unparseable address", [](Setting& s) { s.v4("192.168.1.x", "24"); }, 0x111},
        {"host name as address", [](Setting& s) { s.v4("localhost", "24"); }, 0x111},
        {"loopback address", [](Setting& s) { s.v4("127.0.0.1", "8"); }, 0x118},
        {"multicast address", [](Setting& s) { s.v4("224.0.0.1", "24"); }, 0x118},
        {"class E address", [](Setting& s) { s.v4("240.0.0.1", "24"); }, 0x118},
        {"unspecified address", [](Setting& s) { s.v4("0.0.0.0", "24"); }, 0x118},
        {"network address", [](Setting& s) { s.v4("192.168.1.0", "24"); }, 0x115},
        {"broadcast address", [](Setting& s) { s.v4("192.168.1.255", "255.255.255.0"); }, 0x116},
        // netmask
        {"unparseable netmask", [](Setting& s) { s.v4("192.168.1.10", "mask"); }, 0x121},
        {"holes in netmask", [](Setting& s) { s.v4("192.168.1.10", "255.0.255.0"); }, 0x122},
        {"netmask that begins with a small number", [](Setting& s) { s.v4("192.168.1.10", "8.0.0.0"); },
         0x122},
        {"prefix 0 passes", [](Setting& s) { s.v4("192.168.1.10", "0"); }, 0},
        // IPv4 gateway
        {"unparseable gateway", [](Setting& s) { strcpy(s.gw4, "gw"); }, 0x131},
        {"reserved gateway", [](Setting& s) { strcpy(s.gw4, "127.0.0.1"); }, 0x138},
        {"gateway outside subnet", [](Setting& s) { strcpy(s.gw4, "192.168.2.1"); }, 0x133},
        {"gateway on network address", [](Setting& s) { strcpy(s.gw4, "192.168.1.0"); }, 0x135},
        {"gateway on broadcast", [](Setting& s) { strcpy(s.gw4, "192.168.1.255"); }, 0x136},
        {"host mask with other gateway",
         [](Setting& s) {
             s.v4("192.168.1.10", "255.255.255.255");
             strcpy(s.gw4, "192.168.1.1");
         },
         0x133},
        {"host mask with its own address as gateway",
         [](Setting& s) {
             s.v4("192.168.1.10", "32");
             strcpy(s.gw4, "192.168.1.10");
         },
         0},
        {"gateway checked only for syntax under DHCP",
         [](Setting& s) {
             s.nif.v4.mode = J4SYS_NET_DHCP;
             strcpy(s.gw4, "10.9.9.9");
         },
         0},
        {"bad gateway under DHCP",
         [](Setting& s) {
             s.nif.v4.mode = J4SYS_NET_DHCP;
             strcpy(s.gw4, "255.255.255.255");
         },
         0x138},
        {"gateway ignored when IPv4 is off",
         [](Setting& s) {
             s.nif.v4.mode = J4SYS_NET_OFF;
             s.nif.v6.mode = J4SYS_NET_AUTO;
             strcpy(s.gw4, "junk");
         },
         0},
        // DNS domain and servers
        {"bad domain", [](Setting& s) { s.dnsManual("192.168.1.53", "", "-bad.example"); }, 0x144},
        {"empty primary", [](Setting& s) { s.dnsManual(""); }, 0x151},
        {"unparseable primary", [](Setting& s) { s.dnsManual("dns.example"); }, 0x151},
        {"reserved primary", [](Setting& s) { s.dnsManual("127.0.0.53"); }, 0x158},
        {"primary outside subnet without gateway", [](Setting& s) { s.dnsManual("10.0.0.53"); }, 0x153},
        {"primary outside subnet with gateway",
         [](Setting& s) {
             s.dnsManual("10.0.0.53");
             strcpy(s.gw4, "192.168.1.1");
         },
         0},
        {"IPv4 primary while IPv4 is off",
         [](Setting& s) {
             s.nif.v4.mode = J4SYS_NET_OFF;
             s.nif.v6.mode = J4SYS_NET_AUTO;
             s.dnsManual("8.8.8.8");
         },
         0x153},
        {"primary on network address", [](Setting& s) { s.dnsManual("192.168.1.0"); }, 0x155},
        {"primary on broadcast", [](Setting& s) { s.dnsManual("192.168.1.255"); }, 0x156},
        {"unparseable secondary", [](Setting& s) { s.dnsManual("192.168.1.53", "x"); }, 0x161},
        {"reserved secondary", [](Setting& s) { s.dnsManual("192.168.1.53", "0.0.0.0"); }, 0x168},
        {"secondary outside subnet", [](Setting& s) { s.dnsManual("192.168.1.53", "172.16.0.1"); }, 0x163},
        {"secondary on network address", [](Setting& s) { s.dnsManual("192.168.1.53", "192.168.1.0"); },
         0x165},
        {"secondary on broadcast", [](Setting& s) { s.dnsManual("192.168.1.53", "192.168.1.255"); }, 0x166},
        // IPv6
        {"unparseable IPv6", [](Setting& s) { s.v6("2001:db8::1::2", 64); }, 0x171},
        {"IPv4 text as IPv6", [](Setting& s) { s.v6("192.168.1.10", 64); }, 0x171},
        {"IPv6 loopback", [](Setting& s) { s.v6("::1", 64); }, 0x178},
        {"IPv6 multicast", [](Setting& s) { s.v6("ff02::1", 64); }, 0x178},
        {"IPv6 site-local", [](Setting& s) { s.v6("fec0::1", 64); }, 0x178},
        {"IPv4-mapped", [](Setting& s) { s.v6("::ffff:192.168.1.1", 64); }, 0x178},
        {"IPv6 /128", [](Setting& s) { s.v6("2001:db8::1", 128); }, 0x175},
        {"IPv6 network address", [](Setting& s) { s.v6("2001:db8::", 64); }, 0x175},
        {"prefix 129", [](Setting& s) { s.v6("2001:db8::1", 129); }, 0x187},
        {"negative prefix", [](Setting& s) { s.v6("2001:db8::1", -1); }, 0x187},
        {"unique local passes", [](Setting& s) { s.v6("fd00::10", 48); }, 0},
        {"unparseable IPv6 gateway",
         [](Setting& s) {
             s.v6("2001:db8::10", 64);
             strcpy(s.gw6, "gw");
         },
         0x191},
        {"reserved IPv6 gateway",
         [](Setting& s) {
             s.v6("2001:db8::10", 64);
             strcpy(s.gw6, "::1");
         },
         0x198},
        {"IPv6 gateway outside prefix",
         [](Setting& s) {
             s.v6("2001:db8::10", 64);
             strcpy(s.gw6, "2001:db9::1");
         },
         0x193},
        {"IPv6 gateway on network address",
         [](Setting& s) {
             s.v6("2001:db8::10", 64);
             strcpy(s.gw6, "2001:db8::");
         },
         0x195},
        {"IPv6 DNS in prefix", [](Setting& s) { s.v6("2001:db8::10", 64), s.dnsManual("2001:db8::53"); }, 0},
        {"IPv6 DNS outside prefix", [](Setting& s) { s.v6("2001:db8::10", 64), s.dnsManual("2001:db9::53"); },
         0x153},
        {"IPv6 DNS on network address",
         [](Setting& s) { s.v6("2001:db8::10", 64), s.dnsManual("2001:db8::"); }, 0x155},
        {"IPv6 DNS while IPv6 is off", [](Setting& s) { s.dnsManual("2001:db8::53"); }, 0x153},
        {"IPv6 secondary outside prefix",
         [](Setting& s) { s.v6("2001:db8::10", 64), s.dnsManual("192.168.1.53", "2001:db9::53"); }, 0x163},
        {"IPv6 DNS anywhere under autoconfiguration",
         [](Setting& s) {
             s.nif.v6.mode = J4SYS_NET_AUTO;
             s.dnsManual("2001:4860::8888");
         },
         0},
        // host name and interface
        {"leading hyphen", [](Setting& s) { strcpy(s.hostname, "-vtx"); }, 0x1a4},
        {"two dots", [](Setting& s) { strcpy(s.hostname, "vtx..example"); }, 0x1a4},
        {"dot then hyphen", [](Setting& s) { strcpy(s.hostname, "vtx.-example"); }, 0x1a4},
        {"underscore", [](Setting& s) { strcpy(s.hostname, "vtx_1"); }, 0x1a4},
        {"65 characters", [&](Setting& s) { strcpy(s.hostname, longName.c_str()); }, 0x1a4},
        {"64 characters pass", [&](Setting& s) { strcpy(s.hostname, (longName.substr(3) + ".b").c_str()); },
         0},
        {"label of 64 characters", [&](Setting& s) { strcpy(s.hostname, longLabel.c_str()); }, 0x1a4},
        {"trailing hyphen passes", [](Setting& s) { strcpy(s.hostname, "vtx-"); }, 0},
        {"trailing dot passes", [](Setting& s) { strcpy(s.hostname, "vtx.example."); }, 0},
        {"unknown interface", [](Setting& s) { strcpy(s.nif.name, "nosuch0"); }, 0x1b9},
        {"bad domain ignored unless DNS is manual",
         [](Setting& s) {
             s.dns.mode = J4SYS_NET_OFF;
             strcpy(s.dns.domain, "..");
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Setting s;
        c.make(s);
        EXPECT_EQ(c.code, s.check()) << std::hex << "0x" << s.check();
    }
}

TEST_F(AddressCheck, MissingArgumentsGive14) {
    Setting s;
    EXPECT_EQ(14, j4sys_address_check(nullptr, s.gw4, s.gw6, &s.dns, s.hostname));
    EXPECT_EQ(14, j4sys_address_check(&s.nif, s.gw4, s.gw6, &s.dns, nullptr));
    struct sockaddr_in sin;
    EXPECT_EQ(14, ipv4_check(nullptr, s.gw4, 16, 0x130));
    EXPECT_EQ(14, ipv4_check(&sin, nullptr, 16, 0x130));
    EXPECT_EQ(22, ipv4_check(&sin, s.gw4, 16, 0x1b0));
    EXPECT_TRUE(log.contains("IPv4 defautl gateway : sa:"));
}

TEST_F(AddressCheck, WritesCanonicalForms) {
    Setting s;
    s.v4("192.168.001.010", "24"); // the numeric parser reads 010 as octal
    strcpy(s.gw4, "192.168.1.1");
    s.dnsManual("192.168.1.53", "192.168.1.53", "example.com");
    s.hostname[0] = '\0';
    ASSERT_EQ(0, s.check());
    EXPECT_STREQ("192.168.1.8", s.nif.v4.addr);
    EXPECT_STREQ("255.255.255.0", s.nif.v4.netmask);
    EXPECT_STREQ("192.168.1.255", s.nif.v4.broadaddr);
    EXPECT_STREQ("", s.dns.server[1]) << "a secondary equal to the primary is cleared";
    EXPECT_STREQ("localhost", s.hostname);
    EXPECT_TRUE(log.contains("Since hostname is empty, set \"localhost\""));

    Setting m;
    m.v4("10.1.2.3", "0xffff0000");
    ASSERT_EQ(0, m.check());
    EXPECT_STREQ("255.255.0.0", m.nif.v4.netmask);
    EXPECT_STREQ("10.1.255.255", m.nif.v4.broadaddr);

    Setting z;
    z.v4("10.1.2.3", "0");
    ASSERT_EQ(0, z.check());
    EXPECT_STREQ("0.0.0.0", z.nif.v4.netmask);
    EXPECT_STREQ("255.255.255.255", z.nif.v4.broadaddr);

    Setting v;
    v.v6("2001:0DB8:0000::0010", 64);
    strcpy(v.gw6, "fe80::1");
    v.dnsManual("2001:db8:0::53");
    ASSERT_EQ(0, v.check());
    EXPECT_STREQ("2001:db8::10", v.nif.v6.a[0].addr);
    EXPECT_STREQ("fe80::1%eth0", v.gw6);
    EXPECT_STREQ("2001:db8::53", v.dns.server[0]);
}

TEST_F(AddressCheck, DnsModeFallbacks) {
    Setting off;
    off.nif.v4.mode = J4SYS_NET_OFF;
    off.dnsManual("garbage", "more garbage");
    EXPECT_EQ(0, off.check()) << "both protocols off skip every DNS check";
    EXPECT_EQ(J4SYS_NET_OFF, off.dns.mode);
    EXPECT_TRUE(log.contains("Since both setup of IPv4 and IPv6 was OFF, DNS also turns OFF a setup."));

    Setting dhcp;
    dhcp.nif.v6.mode = J4SYS_NET_AUTO;
    dhcp.dns.mode = J4SYS_NET_DHCP;
    EXPECT_EQ(0, dhcp.check());
    EXPECT_EQ(J4SYS_NET_OFF, dhcp.dns.mode);

    Setting kept;
    kept.nif.v4.mode = J4SYS_NET_DHCP;
    kept.dns.mode = J4SYS_NET_DHCP;
    EXPECT_EQ(0, kept.check());
    EXPECT_EQ(J4SYS_NET_DHCP, kept.dns.mode);
}

TEST_F(AddressCheck, InterfaceNamesEth0AndEth1AreNeverLookedUp) {
    // An empty live root: there is no interface list to read.
    setenv("J4SYS_LIVE_ROOT", tempRoot.root().c_str(), 1);
    for (const char* name : {"eth0", "eth1"}) {
        Setting s;
        strcpy(s.nif.name, name);
        EXPECT_EQ(0, s.check()) << name;
    }
    Setting lo;
    strcpy(lo.nif.name, "lo");
    EXPECT_EQ(0x1b9, lo.check());
    EXPECT_GT(0, if_name_check("lo"));
    unsetenv("J4SYS_LIVE_ROOT");
}

TEST(FqdnCheck, SyntaxAndLengthRules) {
    const std::string l63(63, 'x');
    const std::string n254 = l63 + "." + l63 + "." + l63 + "." + l63.substr(1); // 254 characters
    const std::string n255 = l63 + "." + l63 + "." + l63 + "." + l63;
    struct {
        std::string name;
        int want;
    } cases[] = {{"", 0},     {"a", 0},     {"a-b.c", 0},    {"a.", 0},    {"a-", 0},       {"-a", -1},
                 {".a", -1},  {"a..b", -1}, {"a.-b", -1},    {"a-.b", -1}, {"a--b", -1},    {"a b", -1},
                 {"a_b", -1}, {l63, 0},     {l63 + "x", -1}, {n254, 0},    {n254 + ".", 0}, {n255, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.want, fqdn_check(c.name.c_str())) << c.name;
    EXPECT_EQ(-1, fqdn_check(nullptr));
}
