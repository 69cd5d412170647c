// Support for the factory tool's tests: a temporary root with the library initialised, programs run
// with an argument vector and their output taken whole, bash as the independent reader of the
// written files, and a private network namespace with a veth pair eth0/eth1 for the tests that need
// interfaces of their own (root only).
#pragma once

#include <factory_prep/fpnet.h>
#include <fixtures/ShellRead.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_nap.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sched.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fptest {

using fixtures::run;

// What bash prints after sourcing file and running the command line (e.g. "echo $ONBOOT").
inline std::string bashAfter(const std::filesystem::path& file, const std::string& command) {
    return run({"/bin/bash", "-c", ". \"$1\" && " + command, "bash", file.string()});
}

using fixtures::bashVar;

// Every Python expression must be true (checked with Debian's python3 and its ipaddress module);
// the expressions that are not are returned.
inline std::vector<std::string> pythonFalse(const std::vector<std::string>& facts) {
    std::string script = "import ipaddress as ip\n"
                         "def refused(kind, s):\n"
                         "    try:\n"
                         "        kind(s)\n"
                         "        return False\n"
                         "    except ValueError:\n"
                         "        return True\n";
    for (size_t i = 0; i < facts.size(); ++i)
        script += "print(" + std::to_string(i) + ", bool(" + facts[i] + "))\n";
    int st = 0;
    std::string out = run({PYTHON3, "-c", script}, &st);
    std::vector<std::string> bad;
    std::istringstream in(out);
    size_t seen = 0;
    for (std::string idx, verdict; in >> idx >> verdict; ++seen)
        if (verdict != "True")
            bad.push_back(facts[std::stoul(idx)]);
    if (seen != facts.size() || st != 0)
        bad.push_back("python3 did not answer every fact (status " + std::to_string(st) + ")");
    return bad;
}

inline int noNap(const struct timespec*, void* ctx) {
    if (ctx)
        ++*static_cast<int*>(ctx);
    return 0;
}

// A temporary root with the library initialised on it; no pause of the library really sleeps.
class Root : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        j4sys_set_nap_hook(noNap, &naps);
        fpnet::reset_default_ifname();
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        j4sys_exit();
        unsetenv("J4SYS_LIVE_ROOT");
    }
    std::filesystem::path sys(const std::string& abs) const { return tempRoot.sys(abs); }
    std::filesystem::path ifcfg(const std::string& name) const {
        return sys("/etc/sysconfig/network-scripts/ifcfg-" + name);
    }
    std::string read(const std::filesystem::path& p) const {
        return testing_support::TempRootGuard::readFile(p);
    }
    void write(const std::filesystem::path& p, const std::string& s) const {
        testing_support::TempRootGuard::writeFile(p, s);
    }
    // Live kernel state from fixture files under <root>/live.
    std::filesystem::path useLiveRoot() {
        std::filesystem::path live = tempRoot.root() / "live";
        std::filesystem::create_directories(live / "proc/net");
        setenv("J4SYS_LIVE_ROOT", live.c_str(), 1);
        return live;
    }
    int naps = 0;
};

inline int ip(const std::string& args) {
    std::vector<std::string> words = {"ip"};
    std::istringstream in(args);
    for (std::string w; in >> w;)
        words.push_back(w);
    int st = -1;
    run(words, &st);
    return st;
}

// The temporary root inside a private network namespace of this test process, with loopback up and
// the interfaces the test names (default: a veth pair eth0/eth1, both up).
class NetnsRoot : public Root {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: a private network namespace with veth interfaces";
        if (unshare(CLONE_NEWNET) != 0)
            GTEST_SKIP() << "requires root: unshare(CLONE_NEWNET) refused";
        ASSERT_EQ(0, ip("link set lo up"));
        Root::SetUp();
    }
    void veth(const std::string& a, const std::string& b) {
        ASSERT_EQ(0, ip("link add " + a + " type veth peer name " + b));
        ASSERT_EQ(0, ip("link set " + a + " up"));
        ASSERT_EQ(0, ip("link set " + b + " up"));
    }
    void eth0eth1() { veth("eth0", "eth1"); }
};

} // namespace fptest
