// The factory_prep program as the factory runs it: in a private network namespace with eth0 and
// eth1 (a veth pair), a temporary root holding the card driver's status, and the platform-daemon
// double answering the card console and the font cache. The written files are read by bash and
// readlink; the double's journal shows what was run.
#include "FpTest.h"

#include <sysdaemons/SysDaemons.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The card driver's status: four boards alive, the switcher board's destination bits as given
// (0x20: "CN", 0x10: "ZJ").
std::string cardStatus(unsigned zqmAlive) {
    // Eight hex digits with leading zeros: 0x21 becomes "00000021", which has the CN bit set, and
    // 0x13 becomes "00000013" with the ZJ bit.
    char zqm[16];
    snprintf(zqm, sizeof zqm, "%08x", zqmAlive);
    return std::string("J4Avio driver status\n") +
           "VendorID=1d6f DeviceID=7500\nConfig : 0\nAlive  : " + zqm +
           "\nVendorID=1d6f DeviceID=7501\nConfig : 0\nAlive  : 01\n"
           "VendorID=1d6f DeviceID=7502\nConfig : 0\nAlive  : 41\n"
           "VendorID=1d6f DeviceID=7503\nConfig : 0\nAlive  : 01\n";
}

// serialOutput goes unchanged into a JSON array, so callers pass complete quoted strings,
// separated by commas when there are several.
std::string script(const std::string& serialOutput, int fcStatus = 0, int cardStatusWord = 0) {
    return R"({"commands": {"/usr/bin/CardCmd version -d zqm": {"status": )" +
           std::to_string(cardStatusWord) + R"(, "output": [)" + serialOutput +
           R"(]}, "fc-cache": {"status": )" + std::to_string(fcStatus) + "}}}";
}

// HOSTNAME as bash sees it after sourcing the file (bash sets a HOSTNAME of its own, dropped first).
std::string hostnameOf(const fs::path& file) {
    // The shell groups this as (missing or sourced) and then print, so a missing file prints
    // "<unset>" instead of failing. The "-" form without a colon keeps an empty HOSTNAME apart
    // from an unset one.
    return fptest::run({"/bin/bash", "-c",
                        "unset HOSTNAME; [ ! -e \"$1\" ] || . \"$1\" && printf %s \"${HOSTNAME-<unset>}\"",
                        "bash", file.string()});
}

// Each test creates its interfaces, calls card and starts the daemon double before runProgram.
class FactoryPrep : public fptest::NetnsRoot {
protected:
    // The child process inherits the private network namespace the fixture entered, so it sees the
    // test's interfaces. An end by signal gives -1, which no expected status equals.
    std::string runProgram(int* status) {
        int st = -1;
        std::string out = fptest::run({FACTORY_PREP_EXE}, &st);
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return out;
    }
    // The card's status, and the clock file the unit's system comes with.
    void card(unsigned zqmAlive) {
        write(sys("/proc/driver/J4Avio/status"), cardStatus(zqmAlive));
        write(sys("/etc/sysconfig/clock"), "ZONE=\"UTC\"\nUTC=true\n");
    }
};

TEST_F(FactoryPrep, NewUnitInChina) {
    eth0eth1();
    card(0x21);
    // ONBOOT appears twice on purpose: in a sourced file the last line wins, so a rewrite that
    // changed only the first would still read "yes" below.
    write(ifcfg("eth0"), "# installed\nDEVICE=eth0\nONBOOT=yes\nBOOTPROTO=dhcp\nUUID=5fb06bd0\n"
                         "GATEWAY=192.0.2.1\nIPV6INIT=yes\nONBOOT=yes\n");
    write(sys("/etc/sysconfig/network"), "NETWORKING=yes\nGATEWAY=192.0.2.1\nIPV6_DEFAULTGW=fe80::1%eth0\n");
    testing_support::SysDaemons d(script(R"("NORMAL : 01.00.00", "MainSerialNumber : 00123")"));
    int status = -1;
    EXPECT_EQ("dest: CN\ntimezone: Asia/Shanghai\n", runProgram(&status));
    EXPECT_EQ(0, status);

    // The expected path is 33 characters long; cutting there drops the newline readlink prints.
    EXPECT_EQ("/usr/share/zoneinfo/Asia/Shanghai",
              fptest::run({"readlink", sys("/etc/localtime").string()}).substr(0, 33));
    EXPECT_EQ("Asia/Shanghai", fptest::bashVar(sys("/etc/sysconfig/clock"), "ZONE"));
    // The exact comparison also shows that the UTC line survives the change of zone.
    EXPECT_EQ("ZONE=\"Asia/Shanghai\"\nUTC=true\n", read(sys("/etc/sysconfig/clock")));
    auto network = sys("/etc/sysconfig/network");
    EXPECT_EQ("vtx310-00123", hostnameOf(network));
    EXPECT_EQ("<unset>|<unset>|yes", fptest::bashAfter(network, "echo -n \"${GATEWAY-<unset>}|"
                                                                "${IPV6_DEFAULTGW-<unset>}|$NETWORKING\""));
    // The two values are printed without a separator, so "nono" is ONBOOT=no followed by
    // IPV6INIT=no.
    EXPECT_EQ("nono\n",
              fptest::run({"bash", "-c", ". " + ifcfg("eth0").string() + "; echo $ONBOOT$IPV6INIT"}));
    // BOOTPROTO is still "dhcp" because switching both families off changes only ONBOOT among the
    // IPv4 keys. DEVICE shows that unrelated lines are kept.
    EXPECT_EQ("no|no|dhcp|eth0|<unset>|<unset>",
              fptest::bashAfter(ifcfg("eth0"), "echo -n \"$NM_CONTROLLED|$IPV6_AUTOCONF|$BOOTPROTO|$DEVICE|"
                                               "${UUID-<unset>}|${GATEWAY-<unset>}\""));
    // No file was prepared for eth1, so this also shows that the gateway and DNS steps create one;
    // bashAfter prints nothing if the file cannot be sourced.
    for (const char* n : {"eth0", "eth1"})
        EXPECT_EQ("no|no|<unset>|<unset>", fptest::bashAfter(ifcfg(n), "echo -n \"$DEFROUTE|$PEERDNS|"
                                                                       "${DNS1-<unset>}|${DOMAIN-<unset>}\""))
            << n;
    // Only eth0 is passed to j4sys_set_netif, so only its disable key is checked; the
    // default-route key is written for every interface.
    std::string sysctl = read(sys("/etc/sysctl.d/orvanta"));
    EXPECT_NE(std::string::npos, sysctl.find("net.ipv6.conf.eth0.disable_ipv6 = 1\n"));
    EXPECT_NE(std::string::npos, sysctl.find("net.ipv6.conf.eth0.accept_ra_defrtr = 0\n"));
    EXPECT_NE(std::string::npos, sysctl.find("net.ipv6.conf.eth1.accept_ra_defrtr = 0\n"));
    // The full list in order: the serial is read before the font cache is rebuilt, and no network
    // restart is run.
    EXPECT_EQ((std::vector<std::string>{"/usr/bin/CardCmd version -d zqm", "fc-cache"}), d.commands());
}

struct RunCase {
    const char* name;
    unsigned zqmAlive;
    const char* serialLines;
    int fc;
    int cardStatus;
    bool eth0;
    const char* out;
    int status;
    const char* hostname; // HOSTNAME after the run; "<unset>" when none was written
    const char* zone;     // ZONE after the run
};

TEST_F(FactoryPrep, OtherRuns) {
    const char* ok = "dest: CN\ntimezone: Asia/Shanghai\n";
    // The twelve-character serial is cut to eight: "vtx310-" takes 7 of the 16 bytes, 8 remain for
    // the serial and one for the terminator. "0012-" fails for its trailing dash. A failing
    // console prints two errors, 53 from the host name step and then 90.
    const RunCase cases[] = {
        {"destination ZJ", 0x13, R"("MainSerialNumber : 00456")", 0, 0, true, "dest: ZJ\ntimezone: Etc/GMT\n",
         0, "vtx310-00456", "Etc/GMT"},
        {"no serial line", 0x21, R"("NORMAL : 01.00.00")", 0, 0, true,
         "dest: CN\ntimezone: Asia/Shanghai\nERROR: factory_prep factory_init_network 90\n", 255, "<unset>",
         "Asia/Shanghai"},
        {"serial line without a value", 0x21, R"("MainSerialNumber :")", 0, 0, true, ok, 0, "vtx310-00000",
         "Asia/Shanghai"},
        {"serial of twelve characters", 0x21, R"("MainSerialNumber : 123456789012")", 0, 0, true, ok, 0,
         "vtx310-12345678", "Asia/Shanghai"},
        {"serial that makes no host name", 0x21, R"("MainSerialNumber : 0012-")", 0, 0, true,
         "dest: CN\ntimezone: Asia/Shanghai\nERROR: factory_prep factory_init_network 90\n", 255, "<unset>",
         "Asia/Shanghai"},
        {"card console fails", 0x21, R"("MainSerialNumber : 00123")", 0, 512, true,
         "dest: CN\ntimezone: Asia/Shanghai\nERROR: factory_prep factory_make_hostname 53\n"
         "ERROR: factory_prep factory_init_network 90\n",
         255, "<unset>", "Asia/Shanghai"},
        {"no eth0", 0x21, R"("MainSerialNumber : 00123")", 0, 0, false,
         "dest: CN\ntimezone: Asia/Shanghai\nERROR: factory_prep factory_init_network 74\n", 255, "<unset>",
         "Asia/Shanghai"},
        {"font cache fails", 0x21, R"("MainSerialNumber : 00123")", 256, 0, true,
         "dest: CN\ntimezone: Asia/Shanghai\nERROR: factory_prep main 125\n", 255, "vtx310-00123",
         "Asia/Shanghai"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting one end of a veth pair removes the other too, so this also clears eth1 and
        // ens2. The results are ignored because at least one of the two is absent on each turn.
        fptest::ip("link del eth0");
        fptest::ip("link del ens1");
        if (c.eth0)
            eth0eth1();
        else
            veth("ens1", "ens2");
        // Clears what the previous case wrote, so "<unset>" really means that this run set no host
        // name. card then puts the clock file back.
        fs::remove_all(sys("/etc"));
        card(c.zqmAlive);
        testing_support::SysDaemons d(script(c.serialLines, c.fc, c.cardStatus));
        int status = -1;
        EXPECT_EQ(c.out, runProgram(&status));
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.hostname, hostnameOf(sys("/etc/sysconfig/network")));
        // The zone is checked for failed runs as well, since the time zone step comes before the
        // network step and is not undone.
        EXPECT_EQ(c.zone, fptest::bashVar(sys("/etc/sysconfig/clock"), "ZONE"));
        // Without eth0 the run stops at the first network call, which refuses the unknown
        // interface before writing, so not even the directory may appear.
        if (!c.eth0) {
            EXPECT_FALSE(fs::exists(sys("/etc/sysconfig/network-scripts")))
                << "nothing written after the failure";
        }
    }
}

} // namespace
