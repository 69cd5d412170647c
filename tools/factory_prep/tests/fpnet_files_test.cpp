// The network module on files alone: the configuration rewrite it shares with the library, the
// interface order, and the readers on fixture files of the configuration and of /proc.
#include "FpTest.h"

#include <j4sys_capture/LogCapture.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using fptest::bashAfter;
using fptest::bashVar;

class Rewrite : public fptest::Root {};

// One rewrite: the file before, the operations in order, and the exact text expected after.
struct EditCase {
    const char* name;
    const char* before; // nullptr: no file
    std::vector<edit_t> ops;
    const char* after;
};

// Together the cases fix the rules of edit: REPLACE changes each line with the key and appends one
// if there is none, DELETE of an absent key is no error, and comments and blank lines are dropped.
// A key has to match in full up to the equals sign, which is why the sysctl key carries its
// trailing blank.
TEST_F(Rewrite, EditCasesGiveTheLinesAskedFor) {
    const EditCase cases[] = {
        {"created file", nullptr, {{REPLACE, "ONBOOT", "no"}, {DELETE, "GATEWAY", ""}}, "ONBOOT=no\n"},
        {"duplicate keys",
         "# comment\n\nONBOOT=yes\nONBOOT=no\n",
         {{REPLACE, "ONBOOT", "no"}},
         "ONBOOT=no\nONBOOT=no\n"},
        {"ONBOOTX is another key", "ONBOOTX=yes\n", {{REPLACE, "ONBOOT", "no"}}, "ONBOOTX=yes\nONBOOT=no\n"},
        {"quoted value",
         "ONBOOT=\"yes\"\nBOOTPROTO=dhcp\n",
         {{REPLACE, "ONBOOT", "no"}},
         "ONBOOT=no\nBOOTPROTO=dhcp\n"},
        {"DELETE absent", "# c\nA=1\n\nB=2\n", {{DELETE, "GATEWAY", ""}}, "A=1\nB=2\n"},
        {"sysctl key with its blank",
         "net.ipv6.conf.eth0.disable_ipv6 = 0\nx = 1\n",
         {{REPLACE, "net.ipv6.conf.eth0.disable_ipv6 ", " 1"}},
         "net.ipv6.conf.eth0.disable_ipv6 = 1\nx = 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = sys("/etc/sysconfig/network-scripts/ifcfg-test");
        // The cases share one path, so the old file has to go first; otherwise the case without a
        // file would edit the result of another.
        std::filesystem::remove(path);
        if (c.before)
            write(path, c.before);
        // The table is const, so the operations are copied into an array that can be handed over
        // as mutable.
        std::vector<edit_t> ops = c.ops;
        ASSERT_EQ(0, edit(path.c_str(), ops.data(), static_cast<unsigned>(ops.size())));
        EXPECT_EQ(c.after, read(path));
        // The mode is asserted for a newly created file as well as for a rewritten one.
        EXPECT_EQ(0644u, static_cast<unsigned>(std::filesystem::status(path).permissions()));
    }
}

// A shell that reads the file keeps the last assignment of a key. ONBOOT stands there twice, so
// changing just the first line would leave the value at yes.
TEST_F(Rewrite, TheKeysLastLineHoldsTheAskedValueForTheShell) {
    auto path = ifcfg("eth0");
    write(path, "ONBOOT=yes\nIPV6INIT=yes\nONBOOT=yes\nONBOOTX=yes\n");
    edit_t ops[] = {{REPLACE, "ONBOOT", "no"}, {REPLACE, "IPV6INIT", "no"}};
    ASSERT_EQ(0, edit(path.c_str(), ops, 2));
    // The two values are printed without a separator, so "nono" is one "no" from each key.
    EXPECT_EQ("nono", bashAfter(path, "echo -n $ONBOOT$IPV6INIT"));
    EXPECT_EQ("yes", bashVar(path, "ONBOOTX"));
}

// A plain text comparison would put eth10 before eth2, since 1 sorts before 2. Here digits count
// as a number, 2 before 10, and likewise enp0s3 comes before enp0s25.
TEST(IfnameOrder, NumbersCompareByValue) {
    struct Row {
        const char* a;
        const char* b;
        int sign;
    };
    const Row rows[] = {{"eth2", "eth10", -1}, {"eth1", "eth10", -1},   {"eth10", "eth10", 0},
                        {"eth0", "eth1", -1},  {"eth10", "eth9", 1},    {"eth0", "lo", -1},
                        {"eth", "eth0", -1},   {"enp0s25", "enp0s3", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b);
        int v = fpnet::ifname_compare(r.a, r.b);
        // Reduces the result to -1, 0 or 1, since just its sign is compared.
        EXPECT_EQ(r.sign, (v > 0) - (v < 0));
        // Swapping the names must reverse the sign. The sort below relies on that, because a
        // comparison that contradicts itself is undefined behaviour for std::sort.
        int w = fpnet::ifname_compare(r.b, r.a);
        EXPECT_EQ(-r.sign, (w > 0) - (w < 0));
    }
    std::vector<std::string> names = {"eth1", "eth0", "eth10", "eth2"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return fpnet::ifname_compare(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ((std::vector<std::string>{"eth0", "eth1", "eth2", "eth10"}), names);
}

class Readers : public fptest::Root {};

TEST_F(Readers, SysctlFlagFiles) {
    auto live = useLiveRoot();
    struct Row {
        const char* content; // nullptr: no file
        int result;
        int naps;
    };
    // An empty file reads as 0, and just a missing one gives -1. Eleven tries have ten waits
    // between them, hence the 10.
    const Row rows[] = {{"1\n", 1, 0}, {"0\n", 0, 0}, {"", 0, 0}, {"10\n", 1, 0}, {nullptr, -1, 10}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.content ? r.content : "(missing)");
        auto f = live / "flag";
        std::filesystem::remove(f);
        if (r.content)
            write(f, r.content);
        // The counter runs on across calls, so it is reset before each row to count that row's
        // waits alone.
        naps = 0;
        LogCapture log;
        EXPECT_EQ(r.result, fpnet::is_sysctl_on(f.c_str()));
        EXPECT_EQ(r.naps, naps) << "a missing flag file is tried 11 times, one second apart";
        if (!r.content) {
            EXPECT_TRUE(log.contains("is_sysctl_on: fopen(" + f.string()));
        }
    }
}

// Each row sets up the interface file and the two kernel flags, then expects one mode for each IP
// version from the combination.
TEST_F(Readers, ModesFromTheInterfaceFileAndTheKernelFlags) {
    auto live = useLiveRoot();
    struct Row {
        const char* name;
        const char* iface;
        const char* ifcfg;
        const char* disable; // disable_ipv6 flag, nullptr: none
        const char* autoconf;
        net_mode_t v4, v6;
    };
    const Row rows[] = {
        {"ONBOOT without BOOTPROTO is DHCP", "eth0", "ONBOOT=yes\n", "1", "0", J4SYS_NET_DHCP, J4SYS_NET_OFF},
        {"BOOTPROTO none with IPADDR", "eth0", "ONBOOT=yes\nBOOTPROTO=none\nIPADDR=192.0.2.1\n", "1", "0",
         J4SYS_NET_MANUAL, J4SYS_NET_OFF},
        {"BOOTPROTO none without IPADDR", "eth0", "ONBOOT=yes\nBOOTPROTO=none\n", "1", "0", J4SYS_NET_OFF,
         J4SYS_NET_OFF},
        {"quoted yes counts", "eth0", "ONBOOT=\"yes\"\nBOOTPROTO=\"none\"\nIPADDR=1\n", "1", "0",
         J4SYS_NET_MANUAL, J4SYS_NET_OFF},
        {"lo counts as BOOTPROTO none", "lo", "ONBOOT=yes\nIPADDR=127.0.0.1\n", "1", "0", J4SYS_NET_MANUAL,
         J4SYS_NET_OFF},
        {"DHCPV6C wins over the kernel flag", "eth0", "DHCPV6C=yes\n", "1", "0", J4SYS_NET_OFF,
         J4SYS_NET_DHCP},
        {"IPV6ADDR is manual", "eth0", "IPV6ADDR=2001:db8::5/64\n", "0", "0", J4SYS_NET_OFF,
         J4SYS_NET_MANUAL},
        {"autoconf flag is AUTO", "eth0", "ONBOOT=no\n", "0", "1", J4SYS_NET_OFF, J4SYS_NET_AUTO},
        {"comments are skipped", "eth0", "#ONBOOT=yes\n\nONBOOT=no\n", "1", "0", J4SYS_NET_OFF,
         J4SYS_NET_OFF},
        {"virbr0 reads no file", "virbr0", nullptr, "1", "0", J4SYS_NET_OFF, J4SYS_NET_OFF},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes the file of the row before. Without this the virbr0 row, which writes none,
        // would not start from an empty configuration.
        std::filesystem::remove_all(sys("/etc/sysconfig"));
        if (r.ifcfg)
            write(ifcfg(r.iface), r.ifcfg);
        auto conf = live / "proc/sys/net/ipv6/conf" / r.iface;
        write(conf / "disable_ipv6", r.disable);
        write(conf / "autoconf", r.autoconf);
        // Both modes start as Manual, so an expected Off, DHCP or Auto can come from get_mode
        // alone.
        net_mode_t v4 = J4SYS_NET_MANUAL, v6 = J4SYS_NET_MANUAL;
        EXPECT_EQ(0, fpnet::get_mode(r.iface, &v4, &v6));
        EXPECT_EQ(r.v4, v4);
        EXPECT_EQ(r.v6, v6);
    }
    // No interface file: its error, and the modes the kernel flags gave.
    std::filesystem::remove_all(sys("/etc/sysconfig"));
    write(live / "proc/sys/net/ipv6/conf/eth0/disable_ipv6", "0\n");
    write(live / "proc/sys/net/ipv6/conf/eth0/autoconf", "1\n");
    // The starting IPv6 mode differs from the expected Auto, which shows that the kernel flags are
    // still evaluated when the call returns ENOENT.
    net_mode_t v4 = J4SYS_NET_DHCP, v6 = J4SYS_NET_MANUAL;
    EXPECT_EQ(ENOENT, fpnet::get_mode("eth0", &v4, &v6));
    EXPECT_EQ(J4SYS_NET_AUTO, v6);
}

// The result type is wider than 32 bits, so -1 can report a failure while 4294967295 remains an
// ordinary value. One more, 4294967296, is out of range, and the text "-1" is refused instead of
// wrapping around.
TEST(Strtoui, RangeOfAnUnsigned32BitNumber) {
    struct Row {
        const char* text;
        int base;
        long long value;
    };
    const Row rows[] = {{"0", 10, 0},
                        {"4294967295", 10, 4294967295LL},
                        {"4294967296", 10, -1},
                        {"-1", 10, -1},
                        {"ff", 16, 255},
                        {"0x1F", 16, 31},
                        {"99999999999999999999", 10, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(r.value, fpnet::strtoui(r.text, r.base)) << r.text;
}

TEST(ModeNames, InTheirOrder) {
    EXPECT_STREQ("Off", fpnet::mode2str(J4SYS_NET_OFF));
    EXPECT_STREQ("Manual", fpnet::mode2str(J4SYS_NET_MANUAL));
    EXPECT_STREQ("DHCP", fpnet::mode2str(J4SYS_NET_DHCP));
    EXPECT_STREQ("Auto", fpnet::mode2str(J4SYS_NET_AUTO));
}

} // namespace
