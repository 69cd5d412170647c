// The interface reader on real interfaces: in a private network namespace a veth pair "eth0" and a
// peer whose name begins with "eth0" each get their own MAC and addresses, and eth0 is read. Only
// eth0's own entries (and its alias label "eth0:1") may reach the record.
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_nap.h"
#include "j4sys_net.h"
#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int runIp(const std::string& args) {
    std::vector<std::string> words = {"ip"};
    std::istringstream in(args);
    for (std::string w; in >> w;)
        words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    return j4sys_run("ip", argv.data());
}

struct PeerCase {
    const char* name; // test name
    const char* peer; // the other end of eth0's veth pair
};

const PeerCase kPeers[] = {{"DashPeer", "eth0-peer"}, {"LongerNumber", "eth01"}, {"DotSuffix", "eth0.5"}};

struct Reading {
    int setup = -100; // 0 once the namespace and interfaces stand; -100: no namespace allowed
    int result = -1;
    j4sys_netif nif;
};

Reading readInNamespace(const std::string& peer) {
    Reading out;
    std::memset(&out.nif, 0, sizeof out.nif);
    int p[2];
    if (pipe(p) != 0)
        return out;
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        Reading r;
        std::memset(&r.nif, 0, sizeof r.nif);
        // The reader's waits for the flag files of a just restarted network are not wanted here.
        j4sys_set_nap_hook([](const struct timespec*, void*) { return 0; }, nullptr);
        if (unshare(CLONE_NEWNET) == 0) {
            const std::vector<std::string> steps = {
                "link set lo up",
                "link add eth0 address 02:00:00:00:00:01 type veth peer name " + peer +
                    " address 02:00:00:00:00:02",
                "addr add 192.0.2.10/24 dev eth0",
                "addr add 192.0.2.11/24 dev eth0 label eth0:1",
                "addr add 198.51.100.20/24 dev " + peer,
                "addr add 2001:db8:1::1/64 dev eth0 nodad",
                "addr add 2001:db8:2::2/64 dev " + peer + " nodad",
                "link set eth0 up",
                "link set " + peer + " up",
            };
            r.setup = 0;
            for (const auto& s : steps)
                if (runIp(s) != 0)
                    r.setup = -101;
            if (r.setup == 0)
                r.result = j4sys_get_netif("eth0", &r.nif);
        }
        (void)!write(p[1], &r, sizeof r);
        _exit(0);
    }
    close(p[1]);
    if (read(p[0], &out, sizeof out) != static_cast<ssize_t>(sizeof out))
        out.setup = -102;
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

class NetifNames : public ::testing::TestWithParam<PeerCase> {};

TEST_P(NetifNames, Eth0IsReadWithoutItsNamesake) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a private network namespace with a veth pair";
    testing_support::TempRootGuard root;
    ASSERT_EQ(0, j4sys_init());
    root.writeFile(root.sys("/etc/sysconfig/network-scripts/ifcfg-eth0"),
                   "DEVICE=eth0\nONBOOT=yes\nBOOTPROTO=none\nIPADDR=192.0.2.10\n");
    const Reading r = readInNamespace(GetParam().peer);
    j4sys_exit();
    if (r.setup == -100)
        GTEST_SKIP() << "network namespaces are not allowed here";
    ASSERT_EQ(0, r.setup) << "ip could not build the interfaces";
    EXPECT_EQ(0, r.result);
    EXPECT_STREQ("eth0", r.nif.name);
    EXPECT_STREQ("02-00-00-00-00-01", r.nif.hwaddr);
    // The last IPv4 entry of eth0 is its alias label's.
    EXPECT_STREQ("192.0.2.11", r.nif.v4.addr);
    EXPECT_STREQ("255.255.255.0", r.nif.v4.netmask);
    EXPECT_STREQ("2001:db8:1::1", r.nif.v6.a[0].addr);
    EXPECT_STREQ("global", r.nif.v6.a[0].scope);
    EXPECT_EQ(64, r.nif.v6.a[0].prefixlen);
    // The peer's global address would have taken the third slot.
    EXPECT_STREQ("", r.nif.v6.a[2].addr);
    EXPECT_EQ(J4SYS_NET_MANUAL, r.nif.v4.mode);
}

INSTANTIATE_TEST_SUITE_P(Peers, NetifNames, ::testing::ValuesIn(kPeers),
                         [](const ::testing::TestParamInfo<PeerCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
