// The network module on interfaces of its own: in a private network namespace of the test process,
// veth pairs stand for the unit's ports. Written files are read back by bash; the restart goes to
// the platform-daemon double, which journals the command and never runs it.
#include "FpTest.h"

#include <j4sys_capture/LogCapture.h>
#include <j4sys_cmd.h>
#include <sysdaemons/SysDaemons.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using fptest::bashAfter;
using fptest::bashVar;

// Checks a set of network readers and writers against files and veth links that each test
// prepares. Readers get made-up /proc tables, resolv.conf and ifcfg files and must turn them into
// records; writers get records and must leave files that give the expected values once bash has
// sourced them. One test joins the two halves by reading back what the writers left, and the
// restart tests run the whole path from command to logged report. The order inside a test matters,
// since later steps work on the files, links and records that earlier ones left behind.
class NetReaders : public fptest::NetnsRoot {};

TEST_F(NetReaders, DefaultGatewaysFromTheRouteTables) {
    auto live = useLiveRoot();
    write(live / "proc/net/route",
          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
          "eth1\t0002000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
          "eth0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
          "eth1\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    // Each row holds destination, prefix length in hex, source, next hop, metric, reference count,
    // use count, flags and interface. The first row is 2001:db8::/64 (hex 40) and no default
    // route; the second has prefix 00 and next hop fe80::1.
    write(live / "proc/net/ipv6_route",
          "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
          "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n"
          "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
          "fe800000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n");
    // The same address as in the route table, now as a configured GATEWAY, goes with the MANUAL
    // mode expected below.
    write(sys("/etc/sysconfig/network"), "NETWORKING=yes\nGATEWAY=192.168.0.1\n");

    fpnet::j4sys_gw4 gw4{};
    ASSERT_EQ(0, fpnet::j4sys_get_ipv4_default_gateway2(&gw4));
    EXPECT_STREQ("192.168.0.1", gw4.addr);
    EXPECT_STREQ("eth0", gw4.iface);
    EXPECT_EQ(J4SYS_NET_MANUAL, gw4.mode);
    // Filled beforehand so that a call that writes nothing is noticed; 16 bytes hold the longest
    // dotted IPv4 address with its terminator.
    char text[16] = "x";
    EXPECT_EQ(0, fpnet::j4sys_get_ipv4_default_gateway(text));
    EXPECT_STREQ("192.168.0.1", text);

    fpnet::j4sys_gw6 gw6{};
    // A wrong mode is set on purpose: when a default route is found, the reader must replace it
    // with AUTO.
    gw6.mode = J4SYS_NET_DHCP;
    ASSERT_EQ(0, fpnet::j4sys_get_ipv6_default_gateway2(&gw6));
    // A link-local next hop means nothing without its link, so the text carries the interface
    // after a percent sign. The global next hop in StaticIpv6RouteIsManual comes back bare.
    EXPECT_STREQ("fe80::1%eth0", gw6.addr);
    EXPECT_STREQ("eth0", gw6.iface);
    EXPECT_EQ(J4SYS_NET_AUTO, gw6.mode) << "reference count 2: learnt, not static";

    // Without default routes: empty, and the IPv6 mode is the caller's.
    write(live / "proc/net/route", "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n");
    write(live / "proc/net/ipv6_route", "");
    write(sys("/etc/sysconfig/network"), "NETWORKING=yes\n");
    gw4 = {};
    EXPECT_EQ(0, fpnet::j4sys_get_ipv4_default_gateway2(&gw4));
    EXPECT_STREQ("", gw4.addr);
    EXPECT_EQ(J4SYS_NET_OFF, gw4.mode);
    gw6 = {};
    gw6.mode = J4SYS_NET_MANUAL;
    EXPECT_EQ(0, fpnet::j4sys_get_ipv6_default_gateway2(&gw6));
    EXPECT_EQ(J4SYS_NET_MANUAL, gw6.mode);

    // A missing route table is an error and empties the text form.
    std::filesystem::remove(live / "proc/net/route");
    // Puts text back in the buffer, so the empty string expected below must come from the failing
    // call itself.
    strcpy(text, "x");
    EXPECT_EQ(ENOENT, fpnet::j4sys_get_ipv4_default_gateway(text));
    EXPECT_STREQ("", text);
}

TEST_F(NetReaders, StaticIpv6RouteIsManual) {
    auto live = useLiveRoot();
    // Reference count 1 here, against 2 in the test above, goes with MANUAL instead of AUTO. The
    // caller's mode starts at zero, so MANUAL has to come from the route row.
    write(live / "proc/net/ipv6_route",
          "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
          "20010db8000000000000000000000001 00000400 00000001 00000000 00000003     eth1\n");
    fpnet::j4sys_gw6 gw6{};
    ASSERT_EQ(0, fpnet::j4sys_get_ipv6_default_gateway2(&gw6));
    EXPECT_STREQ("2001:db8::1", gw6.addr);
    EXPECT_STREQ("eth1", gw6.iface);
    EXPECT_EQ(J4SYS_NET_MANUAL, gw6.mode);
}

TEST_F(NetReaders, DnsFromResolvConf) {
    // No interfaces of its own here but lo, which the list leaves out: the servers are read and the
    // mode is OFF.
    write(sys("/etc/resolv.conf"), "# made by the network service\n; old\nsearch example.org\n"
                                   "nameserver 192.0.2.1\nnameserver 192.0.2.2\nnameserver 2001:db8::53\n"
                                   "nameserver 192.0.2.4\ndomain example.com\n");
    fpnet::j4sys_dns dns;
    // Dirty memory shows that the reader ends its strings and empties the interface name itself,
    // rather than relying on a zeroed record.
    memset(&dns, 'x', sizeof dns);
    ASSERT_EQ(0, fpnet::j4sys_get_dns_settings(&dns));
    // The file has both a search and a domain line; the expected value is that of the domain line,
    // which here is also the later one.
    EXPECT_STREQ("example.com", dns.domain);
    EXPECT_STREQ("192.0.2.1", dns.server[0]);
    EXPECT_STREQ("192.0.2.2", dns.server[1]);
    EXPECT_STREQ("2001:db8::53", dns.server[2]) << "the fourth server is left out";
    EXPECT_STREQ("", dns.iface);

    // Unlike a missing route table, a missing resolv.conf is no error. The record still holds the
    // servers of the first read, so the call must also clear old values.
    std::filesystem::remove(sys("/etc/resolv.conf"));
    EXPECT_EQ(0, fpnet::j4sys_get_dns_settings(&dns));
    EXPECT_EQ(J4SYS_NET_OFF, dns.mode);
    EXPECT_STREQ("", dns.server[0]);
}

class Interfaces : public fptest::NetnsRoot {};

// Three pairs give six links besides lo; the two virbr names drop out and four remain. Sorting by
// text would put eth10 between eth1 and eth2, so the expected order shows that the digits are
// compared as a number.
TEST_F(Interfaces, ListLeavesOutLoAndVirbrAndSortsByNumber) {
    veth("eth1", "virbr0");
    veth("eth0", "eth10");
    veth("eth2", "virbr0-nic");
    fpnet::ifname_t* names = nullptr;
    int n = fpnet::j4sys_get_ifname_list(&names);
    ASSERT_EQ(4, n);
    std::vector<std::string> got(names, names + n);
    // The list is allocated by the callee and released by the caller with free, so it is copied
    // into strings first.
    free(names);
    EXPECT_EQ((std::vector<std::string>{"eth0", "eth1", "eth2", "eth10"}), got);
    // With no place to store the list, the call still gives the count.
    EXPECT_EQ(4, fpnet::j4sys_get_ifname_list(nullptr));
}

// With eth1 and eth3 present and no eth0, the first name of the sorted list wins. The return value
// is the kernel's interface index, compared here with if_nametoindex.
TEST_F(Interfaces, DefaultIsEth0ElseTheFirstOfTheList) {
    veth("eth3", "eth1");
    char name[16] = "untouched";
    int idx = fpnet::get_default_ifname(name);
    EXPECT_STREQ("eth1", name);
    EXPECT_EQ(static_cast<int>(if_nametoindex("eth1")), idx);
    // The choice is kept for the process, even when eth0 appears later.
    veth("eth0", "eth9");
    EXPECT_EQ(idx, fpnet::get_default_ifname(name));
    EXPECT_STREQ("eth1", name);
    // Dropping the kept choice makes the next call look again, and now eth0 is there to be
    // preferred.
    fpnet::reset_default_ifname();
    EXPECT_EQ(static_cast<int>(if_nametoindex("eth0")), fpnet::get_default_ifname(name));
    EXPECT_STREQ("eth0", name);
}

// Index 0 is never a valid interface index, so it can stand for "none found". A caller that
// ignores it goes on with whatever its buffer held before.
TEST_F(Interfaces, NoInterfaceLeavesTheNameAlone) {
    char name[16] = "untouched";
    EXPECT_EQ(0, fpnet::get_default_ifname(name));
    EXPECT_STREQ("untouched", name);
}

TEST_F(Interfaces, RecordFromTheKernel) {
    ASSERT_EQ(0, fptest::ip("link add eth0 address 02:00:00:00:00:01 type veth peer name eth1"));
    for (const char* step :
         {"addr add 192.0.2.10/24 brd + dev eth0", "addr add 2001:db8:1::1/64 dev eth0 nodad",
          "addr add 2001:db8:2::2/48 dev eth0 nodad", "link set eth0 up", "link set eth1 up"})
        ASSERT_EQ(0, fptest::ip(step)) << step;
    write(ifcfg("eth0"), "ONBOOT=yes\nBOOTPROTO=none\nIPADDR=192.0.2.10\n");
    fpnet::j4sys_netif nif{};
    // The kernel gives the link its link-local address a moment after it is up: read until it has.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        // A fresh record for each round keeps slots filled by an earlier read from being taken for
        // new ones. If the ten seconds pass without a link-local address, the loop ends and the
        // scope check further down fails, so the test cannot hang.
        nif = fpnet::j4sys_netif{};
        ASSERT_EQ(0, fpnet::j4sys_get_netif("eth0", &nif));
        if (strcmp(nif.v6.a[1].scope, "link") == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    EXPECT_STREQ("eth0", nif.name);
    EXPECT_EQ(if_nametoindex("eth0"), nif.index);
    EXPECT_STREQ("02-00-00-00-00-01", nif.hwaddr);
    EXPECT_EQ(1, nif.linkup);
    EXPECT_EQ(1, nif.v4.enable);
    EXPECT_STREQ("192.0.2.10", nif.v4.addr);
    EXPECT_STREQ("255.255.255.0", nif.v4.netmask);
    EXPECT_STREQ("192.0.2.255", nif.v4.broadaddr);
    EXPECT_EQ(24, nif.v4.prefix);
    // The kernel's address list does not tell how an address was configured; the mode fits the
    // BOOTPROTO=none and IPADDR of the ifcfg file written above.
    EXPECT_EQ(J4SYS_NET_MANUAL, nif.v4.mode);
    EXPECT_EQ(1, nif.v6.enable);
    // The globals fill slots 0 and 2 in the kernel's order; the link-local one has slot 1.
    EXPECT_STREQ("link", nif.v6.a[1].scope);
    // Compares the first six characters alone, since the rest of the link-local address is made by
    // the kernel.
    EXPECT_EQ(0, strncmp(nif.v6.a[1].addr, "fe80::", 6));
    EXPECT_EQ(64, nif.v6.a[1].prefixlen);
    // Slots 0 and 2 may hold the two globals in either order, so they are sorted before the
    // comparison.
    std::vector<std::string> globals = {nif.v6.a[0].addr, nif.v6.a[2].addr};
    std::sort(globals.begin(), globals.end());
    EXPECT_EQ((std::vector<std::string>{"2001:db8:1::1", "2001:db8:2::2"}), globals);
    EXPECT_STREQ("global", nif.v6.a[0].scope);
    EXPECT_STREQ("global", nif.v6.a[2].scope);
    EXPECT_STREQ("", nif.v6.a[3].addr);
    EXPECT_EQ(nif.v6.a[0].addr[13] == '1' ? 64 : 48, nif.v6.a[0].prefixlen);

    fpnet::j4sys_netif none{};
    // The results are errno values: on Linux 6 is ENXIO, here for an interface that does not
    // exist, and 14 is EFAULT, here for a null record. The writers below return the same two
    // numbers for the same cases.
    EXPECT_EQ(6, fpnet::j4sys_get_netif("eth7", &none));
    EXPECT_EQ(14, fpnet::j4sys_get_netif("eth0", nullptr));
}

// Gives each writer test the links eth0 and eth1. A skip in the base SetUp returns from that
// function alone, so the derived one has to ask IsSkipped before it goes on to make links in a
// namespace that may not be there.
class Writers : public fptest::NetnsRoot {
protected:
    void SetUp() override {
        NetnsRoot::SetUp();
        if (!IsSkipped())
            eth0eth1();
    }
    // Returns the whole file, so the comparisons catch repeated, stale and misplaced lines as well
    // as wrong values.
    std::string sysctl() const { return read(sys("/etc/sysctl.d/orvanta")); }
};

TEST_F(Writers, AllZeroRecordTurnsEth0Off) {
    // ONBOOT stands twice, and the shell lets the last assignment win. Changing the first one
    // alone would leave the interface on, so a sourced value of "no" proves that the later line
    // was dealt with too.
    write(ifcfg("eth0"),
          "# by hand\nDEVICE=eth0\nONBOOT=yes\nBOOTPROTO=dhcp\nIPADDR=192.0.2.9\nUUID=1234\n"
          "HWADDR=02:00:00:00:00:01\nGATEWAY=192.0.2.1\nIPV6INIT=yes\nONBOOT=yes\nDHCPV6C=yes\n");
    write(sys("/etc/sysctl.d/orvanta"), "net.ipv6.conf.eth0.disable_ipv6 = 0\n");
    LogCapture log;
    fpnet::j4sys_netif nif{};
    ASSERT_EQ(0, fpnet::j4sys_set_netif("eth0", &nif));
    auto f = ifcfg("eth0");
    // With both protocols off, BOOTPROTO and IPADDR keep their old values. That differs from the
    // "off v4, auto v6" row of ModeTables, where the interface stays on for IPv6: there BOOTPROTO
    // becomes none and IPADDR goes.
    EXPECT_EQ("no|no|no|no|dhcp|192.0.2.9|eth0", bashAfter(f, "echo -n \"$NM_CONTROLLED|$ONBOOT|$IPV6INIT|"
                                                              "$IPV6_AUTOCONF|$BOOTPROTO|$IPADDR|$DEVICE\""));
    for (const char* gone :
         {"GATEWAY", "PREFIX", "UUID", "HWADDR", "IPV6FORWARDING", "IPV6_ROUTER", "IPV6ADDR", "DHCPV6C"})
        EXPECT_EQ("<unset>", bashVar(f, gone)) << gone;
    // The file held the same key with 0 before, so the old line must be replaced; a second line
    // added after it would fail this exact match.
    EXPECT_EQ("net.ipv6.conf.eth0.disable_ipv6 = 1\n", sysctl());
    EXPECT_TRUE(log.contains("IPv4 (eth0): OFF"));
    EXPECT_TRUE(log.contains("IPv6 (eth0): OFF"));
}

// One row of ModeTables: a pair of modes and what the writer must leave for it. In the shell text,
// ${KEY-word} gives the word only if KEY is unset, which tells a removed key from one left empty.
struct NetifCase {
    const char* name;
    net_mode_t v4;
    net_mode_t v6;
    const char* shell;   // echo of the keys after sourcing
    const char* expect;  // what it prints
    const char* sysctl;  // the sysctl file
    const char* logline; // one line logged
};

TEST_F(Writers, ModeTables) {
    // The rows pin these rules: ONBOOT is yes as soon as one protocol is on; IPv4 AUTO is written
    // as dhcp; and addresses are kept for MANUAL alone. For IPv6, DHCP and AUTO both set autoconf
    // and accept_ra_pinfo to 1 and differ in DHCPV6C, which is yes for DHCP and gone for AUTO.
    // IPv6 OFF leaves the single disable_ipv6 line.
    const NetifCase cases[] = {
        {"manual v4, manual v6", J4SYS_NET_MANUAL, J4SYS_NET_MANUAL,
         "$ONBOOT|$BOOTPROTO|$IPADDR|$NETMASK|$IPV6INIT|$IPV6_AUTOCONF|$IPV6ADDR|${DHCPV6C-none}",
         "yes|none|192.168.1.10|255.255.255.0|yes|no|2001:db8::5/64|none",
         "net.ipv6.conf.eth1.disable_ipv6 = 0\nnet.ipv6.conf.eth1.autoconf = 0\n"
         "net.ipv6.conf.eth1.accept_ra_pinfo = 0\n",
         "IPv4 (eth1): 192.168.1.10/24"},
        {"dhcp v4, dhcp v6", J4SYS_NET_DHCP, J4SYS_NET_DHCP,
         "$ONBOOT|$BOOTPROTO|${IPADDR-gone}|${NETMASK-gone}|$IPV6INIT|$IPV6_AUTOCONF|${IPV6ADDR-gone}|$"
         "DHCPV6C",
         "yes|dhcp|gone|gone|yes|yes|gone|yes",
         "net.ipv6.conf.eth1.disable_ipv6 = 0\nnet.ipv6.conf.eth1.autoconf = 1\n"
         "net.ipv6.conf.eth1.accept_ra_pinfo = 1\n",
         "IPv6 (eth1): DHCP"},
        {"off v4, auto v6", J4SYS_NET_OFF, J4SYS_NET_AUTO,
         "$ONBOOT|$BOOTPROTO|${IPADDR-gone}|${NETMASK-gone}|$IPV6INIT|$IPV6_AUTOCONF|${DHCPV6C-gone}",
         "yes|none|gone|gone|yes|yes|gone",
         "net.ipv6.conf.eth1.disable_ipv6 = 0\nnet.ipv6.conf.eth1.autoconf = 1\n"
         "net.ipv6.conf.eth1.accept_ra_pinfo = 1\n",
         "IPv6 (eth1): AUTO"},
        {"auto v4 is dhcp", J4SYS_NET_AUTO, J4SYS_NET_OFF, "$ONBOOT|$BOOTPROTO|$IPV6INIT", "yes|dhcp|no",
         "net.ipv6.conf.eth1.disable_ipv6 = 1\n", "IPv4 (eth1): DHCP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without the files of the row before. The ifcfg file written next holds
        // addresses other than those in the record, so a value that was neither replaced nor
        // removed shows up in the output.
        std::filesystem::remove_all(sys("/etc"));
        write(ifcfg("eth1"), "IPADDR=10.0.0.1\nNETMASK=255.0.0.0\nIPV6ADDR=2001:db8::9/64\nDHCPV6C=no\n");
        LogCapture log;
        fpnet::j4sys_netif nif{};
        nif.v4.mode = c.v4;
        nif.v6.mode = c.v6;
        // The addresses are filled in for all rows, also those with DHCP or OFF, where the writer
        // must ignore them. Slot 0 with prefix length 64 becomes IPV6ADDR=2001:db8::5/64 in the
        // manual row.
        strcpy(nif.v4.addr, "192.168.1.10");
        strcpy(nif.v4.netmask, "255.255.255.0");
        nif.v4.prefix = 24;
        strcpy(nif.v6.a[0].addr, "2001:db8::5");
        nif.v6.a[0].prefixlen = 64;
        ASSERT_EQ(0, fpnet::j4sys_set_netif("eth1", &nif));
        EXPECT_EQ(c.expect, bashAfter(ifcfg("eth1"), std::string("echo -n \"") + c.shell + "\""));
        EXPECT_EQ(c.sysctl, sysctl());
        EXPECT_TRUE(log.contains(c.logline));
    }
}

TEST_F(Writers, UnknownInterfaceWritesNothing) {
    fpnet::j4sys_netif nif{};
    EXPECT_EQ(6, fpnet::j4sys_set_netif("eth5", &nif));
    EXPECT_EQ(14, fpnet::j4sys_set_netif(nullptr, &nif));
    EXPECT_EQ(14, fpnet::j4sys_set_netif("eth0", nullptr));
    // Not even the directories may appear, so the arguments have to be checked before the first
    // write.
    EXPECT_FALSE(std::filesystem::exists(sys("/etc/sysconfig")));
    EXPECT_FALSE(std::filesystem::exists(sys("/etc/sysctl.d")));
}

TEST_F(Writers, ValueThatTheShellWouldRunIsRefused) {
    fpnet::j4sys_netif nif{};
    nif.v4.mode = J4SYS_NET_MANUAL;
    // These files are sourced by a shell, where the semicolon would end the assignment and start
    // "touch x" as a command. The call must fail with EINVAL and create no ifcfg file for eth0.
    strcpy(nif.v4.addr, "1;touch x");
    strcpy(nif.v4.netmask, "24");
    EXPECT_EQ(EINVAL, fpnet::j4sys_set_netif("eth0", &nif));
    EXPECT_FALSE(std::filesystem::exists(ifcfg("eth0")));
}

TEST_F(Writers, Ipv4GatewayAcrossEveryInterface) {
    write(sys("/etc/sysconfig/network"), "NETWORKING=yes\nGATEWAY=192.0.2.1\n");
    write(ifcfg("eth0"), "DEFROUTE=yes\nMETRIC=10\nGATEWAYDEV=eth0\nGATEWAY=1.2.3.4\n");
    LogCapture log;
    // A null address stands for DHCP with no interface named: the global GATEWAY goes, other keys
    // of that file stay, and both interfaces get DEFROUTE=no. eth1 had no ifcfg file before this
    // call, so the writer also has to create one.
    ASSERT_EQ(0, fpnet::j4sys_set_ipv4_default_gateway(nullptr));
    EXPECT_EQ("<unset>", bashVar(sys("/etc/sysconfig/network"), "GATEWAY"));
    EXPECT_EQ("yes", bashVar(sys("/etc/sysconfig/network"), "NETWORKING"));
    for (const char* n : {"eth0", "eth1"})
        EXPECT_EQ("no|||", bashAfter(ifcfg(n), "echo -n \"$DEFROUTE|$METRIC|$GATEWAY|$GATEWAYDEV\"")) << n;
    EXPECT_TRUE(log.contains("IPv4 GW dhcp"));

    fpnet::j4sys_gw4 gw{};
    gw.mode = J4SYS_NET_DHCP;
    strcpy(gw.iface, "eth1");
    // Naming eth1 lifts the refusal there by removing DEFROUTE, while eth0 keeps its "no". One
    // interface is then left to supply the default route.
    ASSERT_EQ(0, fpnet::j4sys_set_ipv4_default_gateway2(&gw));
    EXPECT_EQ("<unset>", bashVar(ifcfg("eth1"), "DEFROUTE"));
    EXPECT_EQ("no", bashVar(ifcfg("eth0"), "DEFROUTE"));

    // A static address goes into the global file, and DEFROUTE disappears from both interfaces,
    // which undoes the state the two DHCP calls left.
    ASSERT_EQ(0, fpnet::j4sys_set_ipv4_default_gateway("192.0.2.254"));
    EXPECT_EQ("192.0.2.254", bashVar(sys("/etc/sysconfig/network"), "GATEWAY"));
    for (const char* n : {"eth0", "eth1"})
        EXPECT_EQ("<unset>", bashVar(ifcfg(n), "DEFROUTE")) << "a static gateway: " << n;
    EXPECT_TRUE(log.contains("IPv4 GW 192.0.2.254"));

    // The zeroed record has mode OFF, which the log reports as "none", apart from the "dhcp" of
    // the null call.
    gw = {};
    EXPECT_EQ(0, fpnet::j4sys_set_ipv4_default_gateway2(&gw));
    EXPECT_TRUE(log.contains("IPv4 GW none"));
    EXPECT_EQ(14, fpnet::j4sys_set_ipv4_default_gateway2(nullptr));
}

TEST_F(Writers, Ipv6GatewayAcrossEveryInterface) {
    write(sys("/etc/sysconfig/network"), "IPV6_DEFAULTGW=fe80::1%eth0\n");
    LogCapture log;
    // The IPv6 counterpart of DEFROUTE is the accept_ra_defrtr line of each interface, which says
    // whether a default router may be learnt from router advertisements. With no interface named,
    // both get 0.
    ASSERT_EQ(0, fpnet::j4sys_set_ipv6_default_gateway(nullptr));
    EXPECT_EQ("<unset>", bashVar(sys("/etc/sysconfig/network"), "IPV6_DEFAULTGW"));
    EXPECT_EQ("net.ipv6.conf.eth0.accept_ra_defrtr = 0\nnet.ipv6.conf.eth1.accept_ra_defrtr = 0\n", sysctl());
    EXPECT_TRUE(log.contains("IPv6 GW auto"));

    fpnet::j4sys_gw6 gw{};
    gw.mode = J4SYS_NET_AUTO;
    strcpy(gw.iface, "eth1");
    // The sysctl file already has a line for each interface from the call before. The exact match
    // requires that eth1's line is changed from 0 to 1 in its place and that no third line
    // appears.
    ASSERT_EQ(0, fpnet::j4sys_set_ipv6_default_gateway2(&gw));
    EXPECT_EQ("net.ipv6.conf.eth0.accept_ra_defrtr = 0\nnet.ipv6.conf.eth1.accept_ra_defrtr = 1\n", sysctl());
    EXPECT_TRUE(log.contains("IPv6 GW auto (eth1)"));

    ASSERT_EQ(0, fpnet::j4sys_set_ipv6_default_gateway("2001:db8::1"));
    EXPECT_EQ("2001:db8::1", bashVar(sys("/etc/sysconfig/network"), "IPV6_DEFAULTGW"));
    // As with DEFROUTE for IPv4, a static gateway lifts the restriction on both interfaces, so
    // both lines end at 1.
    EXPECT_EQ("net.ipv6.conf.eth0.accept_ra_defrtr = 1\nnet.ipv6.conf.eth1.accept_ra_defrtr = 1\n", sysctl());
}

TEST_F(Writers, DnsOnOneInterface) {
    // eth0 starts as the interface that carries DNS, so the call for eth1 must also take the
    // settings away from it: PEERDNS turns to no and the old keys are removed, not just emptied.
    write(ifcfg("eth0"), "DOMAIN=old.example\nDNS1=192.0.2.53\nPEERDNS=yes\n");
    fpnet::j4sys_dns dns{};
    dns.mode = J4SYS_NET_MANUAL;
    strcpy(dns.iface, "eth1");
    strcpy(dns.domain, "example.org");
    strcpy(dns.server[0], "192.0.2.1");
    strcpy(dns.server[1], "2001:db8::53");
    LogCapture log;
    ASSERT_EQ(0, fpnet::j4sys_set_dns_settings(&dns));
    EXPECT_EQ("yes|example.org|192.0.2.1|2001:db8::53",
              bashAfter(ifcfg("eth1"), "echo -n \"$PEERDNS|$DOMAIN|$DNS1|$DNS2\""));
    EXPECT_EQ("no|gone|gone|gone",
              bashAfter(ifcfg("eth0"), "echo -n \"$PEERDNS|${DOMAIN-gone}|${DNS1-gone}|${DNS2-gone}\""));
    EXPECT_TRUE(log.contains("DNS example.org, 192.0.2.1, 2001:db8::53 (eth1)"));

    // The record still holds its servers and domain. In DHCP mode they must not reach the file, so
    // DNS1 is expected to be gone while PEERDNS stays yes.
    dns.mode = J4SYS_NET_DHCP;
    ASSERT_EQ(0, fpnet::j4sys_set_dns_settings(&dns));
    EXPECT_EQ("yes|gone", bashAfter(ifcfg("eth1"), "echo -n \"$PEERDNS|${DNS1-gone}\""));
    EXPECT_TRUE(log.contains("DNS DHCP (eth1)"));
}

// A refused record must leave both files byte for byte as they were. The second row names eth1,
// which comes after eth0 in the list: a check made on reaching eth1 would come too late, because
// eth0 would already have been rewritten. The validation therefore has to come before the loop
// over the interfaces.
TEST_F(Writers, DnsRefusalsTouchNoFile) {
    write(ifcfg("eth0"), "PEERDNS=yes\nDNS1=192.0.2.53\n");
    write(ifcfg("eth1"), "PEERDNS=yes\nDNS1=192.0.2.54\n");
    std::string eth0 = read(ifcfg("eth0")), eth1 = read(ifcfg("eth1"));
    struct Row {
        const char* name;
        net_mode_t mode;
        const char* iface;
        const char* server0;
    };
    const Row rows[] = {
        {"DHCP without an interface", J4SYS_NET_DHCP, "", "192.0.2.1"},
        {"manual without a first server, eth1 last in the list", J4SYS_NET_MANUAL, "eth1", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fpnet::j4sys_dns dns{};
        dns.mode = r.mode;
        strcpy(dns.iface, r.iface);
        strcpy(dns.server[0], r.server0);
        // 22 is the value of EINVAL on Linux.
        EXPECT_EQ(22, fpnet::j4sys_set_dns_settings(&dns));
        EXPECT_EQ(eth0, read(ifcfg("eth0")));
        EXPECT_EQ(eth1, read(ifcfg("eth1")));
    }
    EXPECT_EQ(14, fpnet::j4sys_set_dns_settings(nullptr));
}

TEST_F(Writers, DnsWithoutInterfacesIsSix) {
    // Deleting one end of a veth pair removes its peer as well, so this one command leaves no
    // interface but lo.
    ASSERT_EQ(0, fptest::ip("link del eth0"));
    fpnet::j4sys_dns dns{};
    EXPECT_EQ(6, fpnet::j4sys_set_dns_settings(&dns));
}

TEST_F(Writers, ReadersFindWhatTheWritersWrote) {
    fpnet::j4sys_netif nif{};
    nif.v4.mode = J4SYS_NET_MANUAL;
    strcpy(nif.v4.addr, "192.0.2.10");
    strcpy(nif.v4.netmask, "255.255.255.0");
    nif.v6.mode = J4SYS_NET_MANUAL;
    strcpy(nif.v6.a[0].addr, "2001:db8::5");
    nif.v6.a[0].prefixlen = 64;
    ASSERT_EQ(0, fpnet::j4sys_set_netif("eth0", &nif));
    // eth1 is turned off through the writer so that it has an ifcfg file as well. The DNS reader
    // walks the files of all listed interfaces and fails if one is missing, as the last step
    // shows.
    fpnet::j4sys_netif off{};
    ASSERT_EQ(0, fpnet::j4sys_set_netif("eth1", &off));
    net_mode_t v4 = J4SYS_NET_OFF, v6 = J4SYS_NET_OFF;
    ASSERT_EQ(0, fpnet::get_mode("eth0", &v4, &v6));
    EXPECT_EQ(J4SYS_NET_MANUAL, v4);
    EXPECT_EQ(J4SYS_NET_MANUAL, v6);

    fpnet::j4sys_dns dns{};
    dns.mode = J4SYS_NET_MANUAL;
    strcpy(dns.iface, "eth1");
    strcpy(dns.domain, "example.org");
    strcpy(dns.server[0], "192.0.2.1");
    ASSERT_EQ(0, fpnet::j4sys_set_dns_settings(&dns));
    // The DNS writer changes the ifcfg files and not resolv.conf, so the test plays the network
    // service here. The reader takes the servers from this file and the mode from the ifcfg files.
    write(sys("/etc/resolv.conf"), "nameserver 192.0.2.1\n");
    fpnet::j4sys_dns back{};
    ASSERT_EQ(0, fpnet::j4sys_get_dns_settings(&back));
    EXPECT_EQ(J4SYS_NET_MANUAL, back.mode);
    EXPECT_STREQ("192.0.2.1", back.server[0]);

    // DNS off, as the factory leaves it, reads back as off.
    fpnet::j4sys_dns none{};
    ASSERT_EQ(0, fpnet::j4sys_set_dns_settings(&none));
    // resolv.conf still names a server at this point, yet the mode must be OFF. A server in that
    // file is thus not enough to count as configured DNS.
    ASSERT_EQ(0, fpnet::j4sys_get_dns_settings(&back));
    EXPECT_EQ(J4SYS_NET_OFF, back.mode);

    // DHCP on eth0 reads back as DHCP.
    fpnet::j4sys_dns dhcp{};
    dhcp.mode = J4SYS_NET_DHCP;
    strcpy(dhcp.iface, "eth0");
    ASSERT_EQ(0, fpnet::j4sys_set_dns_settings(&dhcp));
    ASSERT_EQ(0, fpnet::j4sys_get_dns_settings(&back));
    EXPECT_EQ(J4SYS_NET_DHCP, back.mode);

    // A missing interface file while walking is the reader's error.
    std::filesystem::remove(ifcfg("eth1"));
    // eth0 comes first and still says DHCP, but the missing file of eth1 must be reported all the
    // same, so a match on an earlier interface does not end the walk.
    EXPECT_EQ(ENOENT, fpnet::j4sys_get_dns_settings(&back));
}

// ---- restart and report ----

class Restart : public fptest::NetnsRoot {
protected:
    void SetUp() override {
        NetnsRoot::SetUp();
        if (IsSkipped())
            return;
        eth0eth1();
        live = useLiveRoot();
        write(live / "proc/sys/kernel/hostname", "before\n");
        write(live / "proc/net/route", "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                       "eth0\t00000000\t0102000A\t0003\t0\t0\t0\t00000000\n");
        write(live / "proc/net/ipv6_route", "");
        for (const char* n : {"eth0", "eth1"}) {
            write(live / "proc/sys/net/ipv6/conf" / n / "disable_ipv6", "1\n");
            write(live / "proc/sys/net/ipv6/conf" / n / "autoconf", "0\n");
            write(ifcfg(n), "ONBOOT=no\n");
        }
        write(sys("/etc/sysconfig/network"), "GATEWAY=10.0.2.1\nHOSTNAME=\"unit-7\"\n");
        write(sys("/etc/resolv.conf"), "nameserver 192.0.2.1\n");
    }
    std::filesystem::path live;
};

TEST_F(Restart, HostNameServiceAndReport) {
    // The key is the command as the double records it, with each word in single quotes. The exact
    // list below also proves that the restart runs no other command.
    testing_support::SysDaemons d(R"({"commands": {"'service' 'network' 'restart'": {"status": 0}}})");
    LogCapture log;
    EXPECT_EQ(0, fpnet::j4sys_network_restart());
    EXPECT_EQ((std::vector<std::string>{"'service' 'network' 'restart'"}), d.commands());
    EXPECT_EQ("unit-7\n", read(live / "proc/sys/kernel/hostname"));
    EXPECT_FALSE(std::filesystem::exists(sys("/etc/resolv.conf"))) << "the service writes it anew";
    EXPECT_TRUE(log.contains("j4sys_network_restart: exited (service network restart), status: 0"));
    EXPECT_TRUE(log.contains("hostname: unit-7"));
    // The fifth of the nine positions is the IPv4 gateway; the test ModeSummary spells out the
    // others.
    EXPECT_TRUE(log.contains("mode: ____M____")) << "interfaces off, static gateway, DNS off";
    EXPECT_TRUE(log.contains("eth0: link up"));
    EXPECT_TRUE(log.contains("gw4 10.0.2.1 (eth0) [static], gw6 [off]"));
    // Domain and server are empty because the report comes after the restart, when resolv.conf has
    // been removed and the double has not written a new one.
    EXPECT_TRUE(log.contains("DNS domain:   server: "));
}

TEST_F(Restart, FailedRestartGivesResolvConfBack) {
    // 256 is a wait status: the exit code sits in the second byte, so 256 / 256 = 1 is what the
    // restart returns. The old resolv.conf must be in place again, and no file with the .restart
    // suffix may remain.
    testing_support::SysDaemons d(R"({"default": {"status": 256}})");
    EXPECT_EQ(1, fpnet::j4sys_network_restart());
    EXPECT_EQ("nameserver 192.0.2.1\n", read(sys("/etc/resolv.conf")));
    EXPECT_FALSE(std::filesystem::exists(sys("/etc/resolv.conf.restart")));
}

TEST_F(Restart, NetworkFileWithoutHostnameGivesLocalhost) {
    write(sys("/etc/sysconfig/network"), "NETWORKING=yes\n");
    testing_support::SysDaemons d;
    EXPECT_EQ(0, fpnet::j4sys_network_restart());
    EXPECT_EQ("localhost\n", read(live / "proc/sys/kernel/hostname"));
}

TEST_F(Restart, NoCommandServiceIsAnError) {
    // Points the command client at a port nobody listens on. The variable belongs to the whole
    // process, so it is removed right after the call, before the checks, to keep later tests from
    // inheriting it.
    setenv("J4SYS_SURROGATE_PORT", testing_support::SysDaemons::closedPort().c_str(), 1);
    int r = fpnet::j4sys_network_restart();
    unsetenv("J4SYS_SURROGATE_PORT");
    // A negative result sets this case apart from a command that ran and failed, which gives its
    // exit code, such as the 1 above. resolv.conf is restored in both cases.
    EXPECT_LT(r, 0);
    EXPECT_EQ("nameserver 192.0.2.1\n", read(sys("/etc/resolv.conf")));
}

TEST_F(Restart, ReportRetriesAnAutoInterfaceWithoutAddress) {
    write(live / "proc/sys/net/ipv6/conf/eth0/disable_ipv6", "0\n");
    write(live / "proc/sys/net/ipv6/conf/eth0/autoconf", "1\n");
    // With IPv6 enabled and autoconf on, eth0 counts as automatic. While the link is down it
    // cannot get an address, so the report uses up all its tries. eth1 keeps IPv6 disabled from
    // SetUp and adds no waiting, which is why the count is exactly 9.
    ASSERT_EQ(0, fptest::ip("link set eth0 down")) << "no link-local address comes up";
    LogCapture log;
    naps = 0;
    fpnet::print_network_info(1);
    EXPECT_EQ(9, naps) << "ten reads, one second apart";
    EXPECT_TRUE(log.contains("print_network_info: retry j4sys_get_netif(eth0) 9 times"));
    naps = 0;
    fpnet::print_network_info(0);
    EXPECT_EQ(0, naps) << "after a failed restart each interface is read once";
}

TEST_F(Restart, ReportShowsTwoOfThreeInterfaces) {
    // The pair brings the interfaces to four, and the report is expected to show eth0 and eth1 and
    // to leave out eth2. The new links get ifcfg files because the DNS reader fails on an
    // interface without one.
    veth("eth2", "eth3");
    write(ifcfg("eth2"), "ONBOOT=no\n");
    write(ifcfg("eth3"), "ONBOOT=no\n");
    write(sys("/etc/resolv.conf"), "nameserver 192.0.2.1\n");
    LogCapture log;
    fpnet::print_network_info(1);
    EXPECT_TRUE(log.contains("eth0: "));
    EXPECT_TRUE(log.contains("eth1: "));
    EXPECT_FALSE(log.contains("eth2: "));
}

// Works on records alone and needs no namespace. The nine characters are: IPv4 mode of the first
// and second interface, IPv6 mode of the same two, IPv4 gateway, IPv6 gateway, DNS mode, and the
// kinds of the two servers. The buffer of ten leaves one byte for the terminator.
TEST(ModeSummary, Positions) {
    fpnet::j4sys_netif a{}, b{};
    strcpy(a.name, "eth0");
    strcpy(b.name, "eth1");
    a.v4.mode = J4SYS_NET_MANUAL;
    b.v4.mode = J4SYS_NET_DHCP;
    a.v6.mode = J4SYS_NET_AUTO;
    // A value outside the known modes, which must come out as a question mark in the fourth
    // position.
    b.v6.mode = static_cast<net_mode_t>(7);
    fpnet::j4sys_gw4 g4{};
    g4.mode = J4SYS_NET_DHCP;
    strcpy(g4.iface, "eth1");
    fpnet::j4sys_gw6 g6{};
    g6.mode = J4SYS_NET_AUTO;
    strcpy(g6.iface, "eth5");
    fpnet::j4sys_dns dns{};
    dns.mode = J4SYS_NET_MANUAL;
    strcpy(dns.server[0], "192.168.0.1");
    strcpy(dns.server[1], "2001:db8::1");
    char out[10];
    fpnet::mode_summary(out, &a, &b, &g4, &g6, &dns);
    // The DHCP gateway on eth1, one of the two records, gives 1; the automatic one on eth5, which
    // is neither, gives an exclamation mark. M46 is manual DNS with an IPv4 server followed by an
    // IPv6 one.
    EXPECT_STREQ("MDA?1!M46", out);
    dns.server[0][0] = '\0';
    g4.mode = J4SYS_NET_MANUAL;
    g6.mode = J4SYS_NET_OFF;
    // A null second interface leaves underscores in positions two and four. The emptied first
    // server becomes an underscore too, while the second keeps its 6 in place.
    fpnet::mode_summary(out, &a, nullptr, &g4, &g6, &dns);
    EXPECT_STREQ("M_A_M_M_6", out);
    // With DNS by DHCP the servers in the record no longer count: all three DNS positions become
    // D.
    dns.mode = J4SYS_NET_DHCP;
    fpnet::mode_summary(out, &a, nullptr, &g4, &g6, &dns);
    EXPECT_STREQ("M_A_M_DDD", out);
}

} // namespace
