// The settings checks, case by case. Each case carries the fact behind its verdict as a Python
// expression over the ipaddress module, so every finding is cross-checked by an independent reader
// of addresses. The interfaces named are a veth pair eth0/eth1 in a private network namespace.
#include "FpTest.h"

#include <j4sys_capture/LogCapture.h>

#include <cstring>
#include <functional>

namespace {

using Netif = fpnet::j4sys_netif;

// The record starts zeroed, so everything not passed in stays empty, and the IPv6 mode stays at
// the value that the checks treat as off. The texts are copied without a length check, so a new
// case has to keep them within the record's fields.
Netif v4if(const char* name, const char* addr, const char* mask, net_mode_t mode = J4SYS_NET_MANUAL) {
    Netif n{};
    strcpy(n.name, name);
    n.v4.mode = mode;
    strcpy(n.v4.addr, addr);
    strcpy(n.v4.netmask, mask);
    return n;
}

// Fills the first IPv6 address slot and leaves the IPv4 half alone. It has to run after v4if,
// because assigning the result of v4if replaces the whole record and would wipe the IPv6 part
// again.
void v6of(Netif& n, const char* addr, int plen, net_mode_t mode = J4SYS_NET_MANUAL) {
    n.v6.mode = mode;
    strcpy(n.v6.a[0].addr, addr);
    n.v6.a[0].prefixlen = plen;
}

// One row for the single-interface check. The setter receives blank settings and changes just what
// the case is about, so whatever it leaves alone counts as empty or off, apart from the host name,
// which the loop presets.
struct Single {
    const char* name;
    std::function<void(Netif&, std::string& gw4, std::string& gw6, fpnet::j4sys_dns&, std::string& host)> set;
    int code;
    const char* fact; // Python, true when the verdict is right
};

// The interface names in the settings are checked against the system, as the eth7 cases show, so
// these tests need a real eth0 and eth1.
class Checks : public fptest::NetnsRoot {
protected:
    void SetUp() override {
        NetnsRoot::SetUp();
        // A skip in the base SetUp ends just that function and control comes back here, so the
        // flag has to be asked before interfaces are set up in a namespace that may not exist.
        if (!IsSkipped())
            eth0eth1();
    }
};

// A fact in Python with two helpers: bad4(text) and bad6(text) are true when ipaddress refuses the
// text as an IPv4 or IPv6 address.
std::string pyFact(const char* f) {
    // Wraps the fact as the body of a lambda and calls it at once, which binds the two helpers
    // inside a single expression. With "bad4('abc')" the helper becomes refused(ip.IPv4Address,
    // 'abc'). A fact therefore has to be one expression without statements, and the names ip and
    // refused must exist where it is evaluated.
    return std::string("(lambda bad4, bad6: ") + f +
           ")(lambda s: refused(ip.IPv4Address, s), "
           "lambda s: refused(ip.IPv6Address, s))";
}

// Runs the one-interface check over the table: settings in, verdict code out. The gateways and the
// host name travel as plain text here, while the check for several interfaces takes gateway
// records with modes of their own.
TEST_F(Checks, SingleInterface) {
    auto manual = [](Netif& n) { n = v4if("eth0", "192.168.1.10", "255.255.255.0"); };
    // A refusal reads as three hex digits: the interface's position counted from 1, the item, and
    // the reason. In 0x133 the 3 in the middle is the IPv4 gateway and the last 3 means out of
    // reach; 0x135 is the same gateway on the network address and 0x136 on the broadcast address.
    // Faults that belong to no particular interface, such as the host name in 0x1A4, also carry a
    // leading 1. The last case shows that a full 32-bit mask passes here, although the address is
    // then its own network address.
    const Single cases[] = {
        {"plain manual setting", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n); }, 0,
         "ip.ip_address('192.168.1.10') in ip.ip_network('192.168.1.0/24')"},
        {"unreadable address",
         [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "192.168.1.300", "24"); }, 0x111,
         "bad4('192.168.1.300')"},
        {"loopback address", [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "127.0.0.1", "8"); },
         0x118, "ip.ip_address('127.0.0.1').is_loopback"},
        {"multicast address", [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "224.0.0.5", "8"); },
         0x118, "ip.ip_address('224.0.0.5').is_multicast"},
        {"unspecified address", [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "0.0.0.0", "8"); },
         0x118, "ip.ip_address('0.0.0.0').is_unspecified"},
        {"network address, prefix text",
         [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "192.168.1.0", "24"); }, 0x115,
         "ip.ip_interface('192.168.1.0/24').ip == ip.ip_network('192.168.1.0/24').network_address"},
        {"broadcast address",
         [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "192.168.1.255", "255.255.255.0"); }, 0x116,
         "ip.ip_address('192.168.1.255') == ip.ip_network('192.168.1.0/24').broadcast_address"},
        {"mask with a hole",
         [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "192.168.1.10", "255.0.255.0"); }, 0x122,
         "(lambda: [ip.ip_network('0.0.0.0/255.0.255.0')])() is None if False else "
         "not any(ip.ip_network('0.0.0.0/%d' % p).netmask == ip.ip_address('255.0.255.0') for p in range(33))"},
        {"unreadable mask",
         [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "192.168.1.10", "abc"); }, 0x121,
         "bad4('abc')"},
        {"gateway outside the subnet",
         [&](Netif& n, std::string& g, auto&, auto&, auto&) { manual(n), g = "10.0.0.1"; }, 0x133,
         "ip.ip_address('10.0.0.1') not in ip.ip_network('192.168.1.0/24')"},
        {"gateway on the network address",
         [&](Netif& n, std::string& g, auto&, auto&, auto&) { manual(n), g = "192.168.1.0"; }, 0x135,
         "ip.ip_address('192.168.1.0') == ip.ip_network('192.168.1.0/24').network_address"},
        {"gateway on the broadcast address",
         [&](Netif& n, std::string& g, auto&, auto&, auto&) { manual(n), g = "192.168.1.255"; }, 0x136,
         "ip.ip_address('192.168.1.255') == ip.ip_network('192.168.1.0/24').broadcast_address"},
        {"multicast gateway", [&](Netif& n, std::string& g, auto&, auto&, auto&) { manual(n), g = "239.1.1.1"; },
         0x138, "ip.ip_address('239.1.1.1').is_multicast"},
        {"unreadable gateway with DHCP",
         [&](Netif& n, std::string& g, auto&, auto&, auto&) {
             // Address and mask are empty, which a DHCP interface may have. The gateway text is
             // still read in that mode, so the result is 0x131 and not success.
             n = v4if("eth0", "", "", J4SYS_NET_DHCP);
             g = "x.y";
         },
         0x131, "bad4('x.y')"},
        {"gateway inside the subnet", [&](Netif& n, std::string& g, auto&, auto&, auto&) { manual(n), g = "192.168.1.1"; },
         0, "ip.ip_address('192.168.1.1') in ip.ip_network('192.168.1.0/24')"},
        {"manual DNS without a server",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) { manual(n), d.mode = J4SYS_NET_MANUAL; }, 0x151,
         "True"},
        {"bad DNS domain",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // The valid server is there so that the missing-server verdict 0x151 cannot be the
             // answer; the leading hyphen of the domain is the one fault left.
             manual(n), d.mode = J4SYS_NET_MANUAL, strcpy(d.domain, "-bad.example"), strcpy(d.server[0], "192.168.1.1");
         },
         0x144, "'-bad.example'.startswith('-')"},
        {"DNS server on the network address",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // The server lies inside the subnet, so it is not refused as unreachable. Its host
             // bits are all zero, which gives reason 5.
             manual(n), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.168.1.0");
         },
         0x155, "ip.ip_address('192.168.1.0') == ip.ip_network('192.168.1.0/24').network_address"},
        {"DNS server on the broadcast address",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // The counterpart at the top of the subnet: with a 24-bit mask the last octet 255 has
             // every host bit set, which gives reason 6.
             manual(n), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.168.1.255");
         },
         0x156, "ip.ip_address('192.168.1.255') == ip.ip_network('192.168.1.0/24').broadcast_address"},
        {"DNS server unreachable without a gateway",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             manual(n), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "10.1.1.1");
         },
         0x153, "ip.ip_address('10.1.1.1') not in ip.ip_network('192.168.1.0/24')"},
        {"DNS server reached through the gateway",
         [&](Netif& n, std::string& g, auto&, fpnet::j4sys_dns& d, auto&) {
             manual(n), g = "192.168.1.1", d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "10.1.1.1");
         },
         0, "ip.ip_address('10.1.1.1').is_private"},
        {"second DNS server unreachable",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // The first server is good, so the fault belongs to the second. The item digit moves
             // with the slot: 5 for server[0], 6 for server[1], hence 0x163.
             manual(n), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.168.1.1"), strcpy(d.server[1], "10.9.9.9");
         },
         0x163, "ip.ip_address('10.9.9.9') not in ip.ip_network('192.168.1.0/24')"},
        {"IPv4 DNS server with IPv4 off",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // IPv6 has to be on here. With both families off the check turns DNS off and returns
             // 0, and the server would never be refused. The order matters too, since v6of fills
             // the record that v4if has just replaced.
             n = v4if("eth0", "", "", J4SYS_NET_OFF), v6of(n, "2001:db8::5", 64);
             // With no IPv4 interface in use, an IPv4 server gets the same reason 3 as one outside
             // the subnet.
             d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.0.2.1");
         },
         0x153, "ip.ip_address('192.0.2.1').version == 4"},
        {"IPv6 manual", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "2001:db8::5", 64); }, 0,
         "ip.ip_address('2001:db8::5') in ip.ip_network('2000::/3')"},
        {"IPv6 network address", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "2001:db8::", 64); },
         0x175, "ip.ip_interface('2001:db8::/64').ip == ip.ip_network('2001:db8::/64').network_address"},
        {"IPv6 prefix length 129",
         [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "2001:db8::5", 129); }, 0x187,
         "129 > ip.IPv6Network('::/0').max_prefixlen"},
        {"IPv6 loopback", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "::1", 128); }, 0x178,
         "ip.ip_address('::1').is_loopback"},
        {"IPv6 multicast", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "ff02::1", 64); }, 0x178,
         "ip.ip_address('ff02::1').is_multicast"},
        {"IPv6 unreadable", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "2001:db8::zz", 64); },
         0x171, "bad6('2001:db8::zz')"},
        {"IPv6 link-local without scope",
         [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "fe80::5", 64); }, 0x171,
         "ip.ip_address('fe80::5').is_link_local"},
        {"IPv6 unique local", [&](Netif& n, auto&, auto&, auto&, auto&) { manual(n), v6of(n, "fd00::5", 64); }, 0,
         "ip.ip_address('fd00::5') in ip.ip_network('fc00::/7')"},
        {"link-local IPv6 gateway without scope",
         [&](Netif& n, auto&, std::string& g, auto&, auto&) { manual(n), v6of(n, "2001:db8::5", 64), g = "fe80::1"; },
         0x191, "ip.ip_address('fe80::1').is_link_local"},
        {"link-local IPv6 gateway with scope",
         [&](Netif& n, auto&, std::string& g, auto&, auto&) {
             // The same gateway without "%eth0" is refused with 0x191 in the case before. A
             // link-local address exists on every link, so it needs the interface to be usable.
             // The fact leaves the scope off because it is about the address alone.
             manual(n), v6of(n, "2001:db8::5", 64), g = "fe80::1%eth0";
         },
         0, "ip.ip_address('fe80::1').is_link_local"},
        {"IPv6 gateway outside the prefix",
         [&](Netif& n, auto&, std::string& g, auto&, auto&) {
             // The second group differs, db9 against db8, and lies within the first 64 bits, so
             // the gateway is outside the prefix and the reason is 3 as for IPv4.
             manual(n), v6of(n, "2001:db8::5", 64), g = "2001:db9::1";
         },
         0x193, "ip.ip_address('2001:db9::1') not in ip.ip_network('2001:db8::/64')"},
        {"IPv6 gateway on the network address",
         [&](Netif& n, auto&, std::string& g, auto&, auto&) { manual(n), v6of(n, "2001:db8::5", 64), g = "2001:db8::"; },
         0x195, "ip.ip_address('2001:db8::') == ip.ip_network('2001:db8::/64').network_address"},
        {"IPv6 DNS server on the link",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // The first 64 bits match the interface's, so this server needs no IPv6 gateway.
             manual(n), v6of(n, "2001:db8::5", 64), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "2001:db8::53");
         },
         0, "ip.ip_address('2001:db8::53') in ip.ip_network('2001:db8::/64')"},
        {"IPv6 DNS server off the link",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // The IPv4 half is valid as well, but it does not help an IPv6 server: without an
             // IPv6 gateway the server must share the prefix.
             manual(n), v6of(n, "2001:db8::5", 64), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "2001:db9::53");
         },
         0x153, "ip.ip_address('2001:db9::53') not in ip.ip_network('2001:db8::/64')"},
        {"IPv6 DNS server with IPv6 off",
         [&](Netif& n, auto&, auto&, fpnet::j4sys_dns& d, auto&) {
             // Here manual alone leaves IPv6 off. IPv4 stays on, which keeps the DNS setting in
             // force so that the server is really judged.
             manual(n), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "2001:db8::53");
         },
         0x153, "ip.ip_address('2001:db8::53').version == 6"},
        {"host name of 65 characters",
         [&](Netif& n, auto&, auto&, auto&, std::string& h) { manual(n), h = std::string(65, 'a'); }, 0x1A4,
         "len('a' * 65) > 64"},
        {"unknown interface", [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth7", "192.168.1.10", "24"); },
         0x1B9, "True"},
        {"host mask", [&](Netif& n, auto&, auto&, auto&, auto&) { n = v4if("eth0", "192.168.1.10", "255.255.255.255"); },
         0, "ip.ip_network('192.168.1.10/32').num_addresses == 1"},
    };
    // The facts are gathered during the loop and evaluated in one call after it, so a wrong
    // verdict in one case does not keep the others from being cross-checked.
    std::vector<std::string> facts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets new records, because the check rewrites what it is given: masks,
        // broadcast address, DNS servers and host name. Reused records would carry one case's
        // results into the next.
        Netif n{};
        fpnet::j4sys_dns dns{};
        // The host name starts non-empty, so a case that does not touch it stays clear of the
        // replacement by "localhost".
        std::string gw4, gw6, host = "unit";
        c.set(n, gw4, gw6, dns, host);
        // The setters work on strings, but the check takes character buffers that it may write to.
        // 16 and 46 bytes hold the longest IPv4 and IPv6 texts with their terminator, and 80 lets
        // the 65-character host name arrive whole; a buffer of 64 would cut it to a valid length
        // and hide the fault.
        char g4[16], g6[46], h[80];
        snprintf(g4, sizeof g4, "%s", gw4.c_str());
        snprintf(g6, sizeof g6, "%s", gw6.c_str());
        snprintf(h, sizeof h, "%s", host.c_str());
        // The assertion prints both codes in decimal, 0x133 as 307, so the message repeats the
        // expected one in hex, the form the table uses.
        EXPECT_EQ(c.code, fpnet::j4sys_address_check(&n, g4, g6, &dns, h)) << std::hex << c.code;
        facts.push_back(pyFact(c.fact));
    }
    // Comparing with an empty list rather than testing for emptiness makes a failure print the
    // facts that did not hold.
    EXPECT_EQ(std::vector<std::string>{}, fptest::pythonFalse(facts));
}

// A successful check also rewrites its arguments. The calls here build on each other: the
// interface record that the first one completed goes into the second, so the check has to accept
// its own output.
TEST_F(Checks, SingleInterfaceNormalises) {
    // The octets are padded with zeros and the mask is given as a prefix length; both forms must
    // be accepted. The broadcast address expected below shows that 001 was read as 1.
    Netif n = v4if("eth0", "192.168.001.010", "24");
    fpnet::j4sys_dns dns{};
    dns.mode = J4SYS_NET_MANUAL;
    strcpy(dns.server[0], "192.168.1.1");
    strcpy(dns.server[1], "192.168.1.1");
    // The empty host name is the point here, as it makes the check fill in a default. The buffer
    // has to have room for that text.
    char g4[16] = "", g6[46] = "", host[80] = "";
    LogCapture log;
    ASSERT_EQ(0, fpnet::j4sys_address_check(&n, g4, g6, &dns, host));
    EXPECT_STREQ("255.255.255.0", n.v4.netmask) << "prefix text turned into the mask";
    EXPECT_STREQ("192.168.1.255", n.v4.broadaddr);
    EXPECT_STREQ("", dns.server[1]) << "the second server repeated the first";
    EXPECT_STREQ("eth0", dns.iface);
    EXPECT_STREQ("localhost", host);
    EXPECT_TRUE(log.contains("Since hostname is empty, set \"localhost\""));
    EXPECT_TRUE(log.contains("netmask: 24 -> 0xffffff00"));
    // The Off is IPv6, which v4if leaves zeroed; the IPv4 setting and DNS are the two that are
    // Manual.
    EXPECT_TRUE(log.contains("j4sys_address_check: OK (Manual, Manual, Off)"));

    // DNS by DHCP without any DHCP interface falls back to off, with the warning.
    dns = {};
    // The interface is still manual, so no lease can deliver a server. This check then changes the
    // mode and succeeds, whereas the check for several interfaces refuses the same situation with
    // 0x14B.
    dns.mode = J4SYS_NET_DHCP;
    ASSERT_EQ(0, fpnet::j4sys_address_check(&n, g4, g6, &dns, host));
    EXPECT_EQ(J4SYS_NET_OFF, dns.mode);
    EXPECT_TRUE(log.contains("DNS setting is fallback to OFF."));
    Netif off{};
    strcpy(off.name, "eth0");
    // Manual DNS without a server gives 0x151 on an active interface. With both families off the
    // mode is dropped before that rule applies, so the result is 0.
    dns.mode = J4SYS_NET_MANUAL;
    ASSERT_EQ(0, fpnet::j4sys_address_check(&off, g4, g6, &dns, host));
    EXPECT_EQ(J4SYS_NET_OFF, dns.mode);
    EXPECT_TRUE(log.contains("Since both setup of IPv4 and IPv6 was OFF, DNS also turns OFF a setup."));
    // A null record gives a plain 14. The verdicts in the tables start at 0x100, so the two kinds
    // of result cannot be confused.
    EXPECT_EQ(14, fpnet::j4sys_address_check(nullptr, g4, g6, &dns, host));
}

// One row for the check of several interfaces. The host name is no parameter of the setter, so the
// loop handles the single case that needs another one.
struct Multi {
    const char* name;
    std::function<void(std::vector<Netif>&, fpnet::j4sys_gw4&, fpnet::j4sys_gw6&, fpnet::j4sys_dns&)> set;
    int code;
    const char* fact;
};

// Runs the check that takes an array of interfaces with separate gateway records, where settings
// can also contradict each other across interfaces.
TEST_F(Checks, SeveralInterfaces) {
    // Builds both interfaces in the vector, which is empty when a setter starts. It has to come
    // first, since v[0] and v[1] do not exist before it.
    auto two = [](std::vector<Netif>& v) {
        v = {v4if("eth0", "192.168.1.10", "255.255.255.0"), v4if("eth1", "192.168.2.20", "255.255.255.0")};
    };
    using G4 = fpnet::j4sys_gw4;
    using G6 = fpnet::j4sys_gw6;
    using D = fpnet::j4sys_dns;
    // The codes are built as for one interface, and the first digit now matters: 0x211 is the
    // address of the second interface, 0x111 that of the first. An overlap is reported on the
    // first of the pair, as 0x11A. The masks are judged more strictly than in the other check:
    // prefixes 31, 32 and 7 are refused with reason 1, although the single-interface check accepts
    // 32.
    const Multi cases[] = {
        {"separate subnets", [&](auto& v, G4&, G6&, D&) { two(v); }, 0,
         "not ip.ip_network('192.168.1.0/24').overlaps(ip.ip_network('192.168.2.0/24'))"},
        {"overlapping subnets", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[1].v4.addr, "192.168.1.20"); },
         0x11A, "ip.ip_network('192.168.1.0/24').overlaps(ip.ip_network('192.168.1.0/24'))"},
        {"same address", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[1].v4.addr, "192.168.1.10"); }, 0x11A,
         "ip.ip_address('192.168.1.10') == ip.ip_address('192.168.1.10')"},
        {"wider subnet holds the other",
         [&](auto& v, G4&, G6&, D&) {
             two(v), strcpy(v[1].v4.netmask, "16"), strcpy(v[1].v4.addr, "192.168.9.1");
         },
         0x11A, "ip.ip_network('192.168.1.0/24').subnet_of(ip.ip_network('192.168.0.0/16'))"},
        {"unknown second interface", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[1].name, "eth7"); }, 0x2B9,
         "True"},
        {"lo first", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[0].name, "lo"); }, 0x1B9, "True"},
        {"second on its network address",
         [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[1].v4.addr, "192.168.2.0"); }, 0x215,
         "ip.ip_address('192.168.2.0') == ip.ip_network('192.168.2.0/24').network_address"},
        {"second unreadable", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[1].v4.addr, "1.2.3.4.5"); },
         0x211, "bad4('1.2.3.4.5')"},
        {"prefix 31", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[0].v4.netmask, "255.255.255.254"); },
         0x121, "ip.ip_network('0.0.0.0/255.255.255.254').prefixlen > 30"},
        {"prefix 32", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[0].v4.netmask, "255.255.255.255"); },
         0x121, "ip.ip_network('0.0.0.0/255.255.255.255').prefixlen == 32"},
        {"prefix 7 on the second",
         [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[1].v4.netmask, "254.0.0.0"); }, 0x221,
         "ip.ip_network('0.0.0.0/254.0.0.0').prefixlen < 8"},
        {"mask with a hole", [&](auto& v, G4&, G6&, D&) { two(v), strcpy(v[0].v4.netmask, "255.0.255.0"); },
         0x122,
         "not any(ip.ip_network('0.0.0.0/%d' % p).netmask == ip.ip_address('255.0.255.0') for p in "
         "range(33))"},
        {"prefix from the record",
         [&](auto& v, G4&, G6&, D&) { two(v), v[0].v4.netmask[0] = '\0', v[0].v4.prefix = 24; }, 0,
         "ip.ip_network('192.168.1.0/24').netmask == ip.ip_address('255.255.255.0')"},
        {"DHCP gateway without an interface",
         [&](auto& v, G4& g, G6&, D&) { two(v), g.mode = J4SYS_NET_DHCP; }, 0x131, "True"},
        {"DHCP gateway on a manual interface",
         [&](auto& v, G4& g, G6&, D&) { two(v), g.mode = J4SYS_NET_DHCP, strcpy(g.iface, "eth0"); }, 0x13B,
         "True"},
        {"DHCP gateway on a DHCP interface",
         [&](auto& v, G4& g, G6&, D&) {
             // The gateway names eth1, the interface that is switched to DHCP. The same gateway
             // mode on the manual eth0 gives 0x13B.
             two(v), v[1].v4.mode = J4SYS_NET_DHCP, g.mode = J4SYS_NET_DHCP, strcpy(g.iface, "eth1");
         },
         0, "True"},
        {"static gateway with every interface off",
         [&](auto& v, G4& g, G6&, D&) {
             // The address would also be out of reach with no interface on, but the answer is
             // reason B, the clash of modes, and not reason 3.
             two(v), v[0].v4.mode = v[1].v4.mode = J4SYS_NET_OFF, g.mode = J4SYS_NET_MANUAL,
                     strcpy(g.addr, "192.168.1.1");
         },
         0x13B, "True"},
        {"static gateway outside every subnet",
         [&](auto& v, G4& g, G6&, D&) { two(v), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "10.0.0.1"); },
         0x133,
         "not any(ip.ip_address('10.0.0.1') in ip.ip_network(n) for n in ('192.168.1.0/24', "
         "'192.168.2.0/24'))"},
        {"static gateway outside, DHCP elsewhere",
         [&](auto& v, G4& g, G6&, D&) {
             // This is the gateway refused with 0x133 in the case before. With eth1 on DHCP its
             // subnet is not fixed by the settings, so the gateway might lie there and is
             // accepted.
             two(v), v[1].v4.mode = J4SYS_NET_DHCP, g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "10.0.0.1");
         },
         0, "ip.ip_address('10.0.0.1') not in ip.ip_network('192.168.1.0/24')"},
        {"static gateway on the second network address",
         [&](auto& v, G4& g, G6&, D&) { two(v), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "192.168.2.0"); },
         0x235, "ip.ip_address('192.168.2.0') == ip.ip_network('192.168.2.0/24').network_address"},
        {"static gateway on the first broadcast address",
         [&](auto& v, G4& g, G6&, D&) { two(v), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "192.168.1.255"); },
         0x136, "ip.ip_address('192.168.1.255') == ip.ip_network('192.168.1.0/24').broadcast_address"},
        {"unicast test of the static gateway",
         [&](auto& v, G4& g, G6&, D&) { two(v), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "127.0.0.1"); },
         0x138, "ip.ip_address('127.0.0.1').is_loopback"},
        {"IPv6 inside the other's prefix",
         [&](auto& v, G4&, G6&, D&) {
             // Both addresses share their first 64 bits, which is an overlap on the IPv6 address
             // item, 0x17A. The IPv4 subnets from two stay apart and cannot be the cause.
             two(v), v6of(v[0], "2001:db8:1::5", 64), v6of(v[1], "2001:db8:1::6", 64);
         },
         0x17A, "ip.ip_address('2001:db8:1::6') in ip.ip_network('2001:db8:1::/64')"},
        {"IPv6 separate prefixes",
         [&](auto& v, G4&, G6&, D&) {
             // The third group, 1 against 2, is inside the 64-bit prefix, so these networks are
             // separate.
             two(v), v6of(v[0], "2001:db8:1::5", 64), v6of(v[1], "2001:db8:2::6", 64);
         },
         0, "not ip.ip_network('2001:db8:1::/64').overlaps(ip.ip_network('2001:db8:2::/64'))"},
        {"IPv6 prefix 129 on the second",
         [&](auto& v, G4&, G6&, D&) { two(v), v6of(v[1], "2001:db8:2::6", 129); }, 0x287,
         "129 > ip.IPv6Network('::/0').max_prefixlen"},
        {"IPv6 second unreadable", [&](auto& v, G4&, G6&, D&) { two(v), v6of(v[1], "2001:db8:::6", 64); },
         0x271, "bad6('2001:db8:::6')"},
        {"IPv6 network address", [&](auto& v, G4&, G6&, D&) { two(v), v6of(v[0], "2001:db8:1::", 64); },
         0x175, "ip.ip_interface('2001:db8:1::/64').ip == ip.ip_network('2001:db8:1::/64').network_address"},
        {"automatic IPv6 gateway without an interface",
         [&](auto& v, G4&, G6& g, D&) { two(v), v[0].v6.mode = J4SYS_NET_AUTO, g.mode = J4SYS_NET_AUTO; },
         0x191, "True"},
        {"automatic IPv6 gateway on a manual interface",
         [&](auto& v, G4&, G6& g, D&) {
             // The interface is named because an automatic gateway without one stops earlier with
             // 0x191. Its IPv6 setting is manual, which does not fit an automatic gateway, hence
             // reason B.
             two(v), v6of(v[0], "2001:db8:1::5", 64), g.mode = J4SYS_NET_AUTO, strcpy(g.iface, "eth0");
         },
         0x19B, "True"},
        {"static IPv6 gateway with IPv6 off everywhere",
         [&](auto& v, G4&, G6& g, D&) { two(v), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "2001:db8:1::1"); },
         0x19B, "True"},
        {"link-local IPv6 gateway without scope",
         [&](auto& v, G4&, G6& g, D&) {
             // eth0 has IPv6 on, which rules out 0x19B; what remains is the link-local address
             // without its "%eth0".
             two(v), v6of(v[0], "2001:db8:1::5", 64), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "fe80::1");
         },
         0x191, "ip.ip_address('fe80::1').is_link_local"},
        {"IPv6 gateway on the second network address",
         [&](auto& v, G4&, G6& g, D&) {
             // Both interfaces have a prefix, so the gateway has to be matched against each. It is
             // the network address of the second, and the leading 2 in 0x295 says so.
             two(v), v6of(v[0], "2001:db8:1::5", 64), v6of(v[1], "2001:db8:2::6", 64),
                 g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "2001:db8:2::");
         },
         0x295, "ip.ip_address('2001:db8:2::') == ip.ip_network('2001:db8:2::/64').network_address"},
        {"IPv6 gateway outside every prefix",
         [&](auto& v, G4&, G6& g, D&) {
             // Only eth0 has IPv6 here. The gateway matches no interface, so the leading 1 is the
             // general one and does not blame eth0.
             two(v), v6of(v[0], "2001:db8:1::5", 64), g.mode = J4SYS_NET_MANUAL,
                                                      strcpy(g.addr, "2001:db9::1");
         },
         0x193, "ip.ip_address('2001:db9::1') not in ip.ip_network('2001:db8:1::/64')"},
        {"DNS on with every interface off",
         [&](auto& v, G4&, G6&, D& d) {
             // The single-interface check turns DNS off in this situation and returns 0. Here it
             // is an error, 0x14B.
             two(v), v[0].v4.mode = v[1].v4.mode = J4SYS_NET_OFF, d.mode = J4SYS_NET_MANUAL;
         },
         0x14B, "True"},
        {"DNS by DHCP without a DHCP interface",
         [&](auto& v, G4&, G6&, D& d) { two(v), d.mode = J4SYS_NET_DHCP; }, 0x14B, "True"},
        {"manual DNS without a server", [&](auto& v, G4&, G6&, D& d) { two(v), d.mode = J4SYS_NET_MANUAL; },
         0x151, "True"},
        {"DNS server on the second network address",
         [&](auto& v, G4&, G6&, D& d) {
             // The leading 2 names the interface whose network address was hit, not the position
             // of the server, which is in the 5.
             two(v), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.168.2.0");
         },
         0x255, "ip.ip_address('192.168.2.0') == ip.ip_network('192.168.2.0/24').network_address"},
        {"second DNS server on the first broadcast address",
         [&](auto& v, G4&, G6&, D& d) {
             // The two sixes mean different things: the first is the second server's slot, the
             // last is the broadcast reason. The leading 1 is eth0, whose subnet ends at
             // 192.168.1.255.
             two(v), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.168.1.1"),
                     strcpy(d.server[1], "192.168.1.255");
         },
         0x166, "ip.ip_address('192.168.1.255') == ip.ip_network('192.168.1.0/24').broadcast_address"},
        {"third DNS server unreachable",
         [&](auto& v, G4&, G6&, D& d) {
             // server[1] stays empty on purpose. The item digit follows the slot, so server[2]
             // gives 7 even though it is the second server filled in. That digit is shared with
             // the IPv6 address, which makes 0x17x readable only together with the settings.
             two(v), d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.168.1.1"),
                     strcpy(d.server[2], "10.0.0.53");
         },
         0x173,
         "not any(ip.ip_address('10.0.0.53') in ip.ip_network(n) for n in ('192.168.1.0/24', "
         "'192.168.2.0/24'))"},
        {"DNS server reached through the accepted gateway",
         [&](auto& v, G4& g, G6&, D& d) {
             // The server is in neither subnet and passes because of the gateway alone. The fact
             // is therefore about the gateway being on a link.
             two(v), g.mode = J4SYS_NET_MANUAL, strcpy(g.addr, "192.168.1.1"), d.mode = J4SYS_NET_MANUAL,
                     strcpy(d.server[0], "10.0.0.53");
         },
         0, "ip.ip_address('192.168.1.1') in ip.ip_network('192.168.1.0/24')"},
        {"IPv4 DNS server with IPv4 off everywhere",
         [&](auto& v, G4&, G6&, D& d) {
             // IPv6 on eth0 keeps one interface setting active; with everything off the answer
             // would be 0x14B before any server was looked at.
             two(v), v[0].v4.mode = v[1].v4.mode = J4SYS_NET_OFF, v6of(v[0], "2001:db8:1::5", 64),
                     d.mode = J4SYS_NET_MANUAL, strcpy(d.server[0], "192.0.2.1");
         },
         0x153, "ip.ip_address('192.0.2.1').version == 4"},
        {"IPv6 DNS server off every prefix",
         [&](auto& v, G4&, G6&, D& d) {
             // Two working IPv4 interfaces do not make an IPv6 server reachable: it needs a
             // matching prefix or an IPv6 gateway, and there is neither.
             two(v), v6of(v[0], "2001:db8:1::5", 64), d.mode = J4SYS_NET_MANUAL,
                                                      strcpy(d.server[0], "2001:db9::53");
         },
         0x153, "ip.ip_address('2001:db9::53') not in ip.ip_network('2001:db8:1::/64')"},
        {"host name of 65 characters", [&](auto& v, G4&, G6&, D&) { two(v); }, 0x1A4, "len('a' * 65) > 64"},
    };
    std::vector<std::string> facts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Netif> v;
        G4 g4{};
        G6 g6{};
        D dns{};
        c.set(v, g4, g6, dns);
        char host[80] = "unit";
        // The case is recognised by its name, so renaming it in the table without changing this
        // line would send the ordinary host name and the check would return 0.
        if (std::string(c.name) == "host name of 65 characters")
            strcpy(host, std::string(65, 'a').c_str());
        // A capture for each case, so that the NG line of an earlier case cannot satisfy the
        // search for this one.
        LogCapture log;
        int r = fpnet::j4sys_address_check2(v.data(), static_cast<int>(v.size()), &g4, &g6, &dns, host);
        EXPECT_EQ(c.code, r) << std::hex << "0x" << c.code << " got 0x" << r;
        if (r != 0) {
            // The fixed text takes 27 characters and a 32-bit value in this format at most 10, so
            // 40 bytes hold any result. The value is printed in lower case, 0x11a for 0x11A. It is
            // built from the code returned, so a wrong code does not fail the log test as well.
            char ng[40];
            snprintf(ng, sizeof ng, "j4sys_address_check2: NG (%#x)", r);
            EXPECT_TRUE(log.contains(ng));
        }
        facts.push_back(pyFact(c.fact));
    }
    EXPECT_EQ(std::vector<std::string>{}, fptest::pythonFalse(facts));
}

// Covers what a successful check of several interfaces writes back into the records, first with
// manual settings and then with DNS taken from DHCP.
TEST_F(Checks, SeveralInterfacesNormalise) {
    std::vector<Netif> v = {v4if("eth0", "192.168.1.10", "24"), v4if("eth1", "", "", J4SYS_NET_DHCP)};
    fpnet::j4sys_gw4 g4{};
    g4.mode = J4SYS_NET_MANUAL;
    strcpy(g4.addr, "192.168.1.1");
    fpnet::j4sys_gw6 g6{};
    g6.mode = J4SYS_NET_OFF;
    // The address is left over in a record that is switched off. It must neither be judged nor
    // survive the call.
    strcpy(g6.addr, "2001:db8::1");
    fpnet::j4sys_dns dns{};
    dns.mode = J4SYS_NET_MANUAL;
    // The repeated server sits in the middle, so removing it has to move the third one up: .53,
    // .53, .54 becomes .53, .54 and an empty slot.
    strcpy(dns.server[0], "192.168.1.53");
    strcpy(dns.server[1], "192.168.1.53");
    strcpy(dns.server[2], "192.168.1.54");
    char host[80] = "";
    LogCapture log;
    ASSERT_EQ(0, fpnet::j4sys_address_check2(v.data(), 2, &g4, &g6, &dns, host));
    EXPECT_TRUE(log.contains("start checking: mode: MD__M_M44"));
    EXPECT_STREQ("255.255.255.0", v[0].v4.netmask);
    EXPECT_STREQ("192.168.1.255", v[0].v4.broadaddr);
    // The prefix number was never set; it is derived from the mask text "24". The table has the
    // opposite direction, a number with an empty mask.
    EXPECT_EQ(24, v[0].v4.prefix);
    EXPECT_STREQ("eth0", g4.iface) << "the gateway's interface is the one whose subnet holds it";
    EXPECT_STREQ("", g6.addr) << "an OFF gateway record is cleared";
    EXPECT_STREQ("192.168.1.53", dns.server[0]) << "a server given twice keeps its first place";
    EXPECT_STREQ("192.168.1.54", dns.server[1]);
    EXPECT_STREQ("", dns.server[2]);
    EXPECT_STREQ("eth0", dns.iface);
    EXPECT_STREQ("localhost", host);
    EXPECT_TRUE(log.contains("j4sys_address_check2: OK"));

    // The second round reuses the interfaces as the first call left them, but clears DNS and the
    // IPv4 gateway so that neither its servers nor its gateway address take part.
    dns = {};
    dns.mode = J4SYS_NET_DHCP;
    v[1].v6.mode = J4SYS_NET_AUTO;
    g4 = {};
    ASSERT_EQ(0, fpnet::j4sys_address_check2(v.data(), 2, &g4, &g6, &dns, host));
    // The interface was left blank and is filled with the one on DHCP. Without such an interface
    // the same request gives 0x14B.
    EXPECT_STREQ("eth1", dns.iface);
    EXPECT_EQ(14, fpnet::j4sys_address_check2(v.data(), 0, &g4, &g6, &dns, host));
}

// These calls touch no interface, so the test needs neither root nor a namespace.
TEST(Ipv6Check, FactorAndArguments) {
    sockaddr_in6 s{};
    // The text is rewritten in place, so it has to be an array with room for the longest IPv6 form
    // and not a string literal.
    char text[46] = "2001:DB8:0::1";
    // The third argument selects the code family to report in. 0x170 is the IPv6 address family,
    // seen as 0x171 to 0x17A in the tables, and is accepted; 0x100 names no item and 0x1B0 stands
    // for the interface name, and both are refused with 22.
    EXPECT_EQ(22, fpnet::ipv6_check(&s, text, 0x100));
    EXPECT_EQ(22, fpnet::ipv6_check(&s, text, 0x1B0));
    EXPECT_EQ(14, fpnet::ipv6_check(nullptr, text, 0x170));
    EXPECT_EQ(14, fpnet::ipv6_check(&s, nullptr, 0x170));
    EXPECT_EQ(0, fpnet::ipv6_check(&s, text, 0x170));
    EXPECT_STREQ("2001:db8::1", text) << "rewritten in its numeric form";
}

} // namespace
