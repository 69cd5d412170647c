// Card status and identity from fixture status files (no card on this machine), the card console's
// serial number through the system-daemon double, the version file and the GPIO word.
#include "j4sys.h"
#include "j4sys_card.h"
#include "j4sys_nap.h"
#include "steps.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::SysDaemons;
using testing_support::TempRoot;
using testing_support::TempRootGuard;

namespace {

struct Board {
    const char* devid;
    const char* config;
    const char* alive; // nullptr: no Alive line
};

std::string statusText(const std::vector<Board>& boards) {
    std::ostringstream o;
    o << "J4Avio driver status\n";
    for (const auto& b : boards) {
        o << "VendorID=1d6f DeviceID=" << b.devid << "\n";
        if (b.config)
            o << "Config : " << b.config << "\n";
        if (b.alive)
            o << "Alive  : " << b.alive << "\n";
    }
    return o.str();
}

std::vector<Board> allAlive(const char* zqm = "00000013", const char* k511 = "00000041") {
    return {{"7500", "00000000", zqm},
            {"7501", "0", "01"},
            {"7502", "00000000", k511},
            {"7503", "00000000", "1"}};
}

struct Naps {
    int count = 0;
    int failAt = -1; // the pause with this index is interrupted
};

int napHook(const struct timespec* ts, void* ctx) {
    auto* n = static_cast<Naps*>(ctx);
    if (ts->tv_sec == 1 && ts->tv_nsec == 0)
        return 0; // the command stream's closing pause, not the card wait
    EXPECT_EQ(0, ts->tv_sec);
    EXPECT_EQ(29970030, ts->tv_nsec);
    if (n->count++ == n->failAt) {
        errno = EINTR;
        return -1;
    }
    return 0;
}

class Card : public TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
        j4sys_set_nap_hook(napHook, &naps);
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        unsetenv("J4SYS_LIVE_ROOT");
        j4sys_exit();
    }
    void status(const std::vector<Board>& boards) {
        TempRootGuard::writeFile(tempRoot.sys("/proc/driver/J4Avio/status"), statusText(boards));
    }
    Naps naps;
    LogCapture log;
};

} // namespace

TEST_F(Card, StatusBitsFromTheStatusFile) {
    struct {
        const char* name;
        std::string text;
        int bits;
    } cases[] = {
        {"all present and alive", statusText(allAlive()), 0xff},
        {"too wide and bit 0 clear are not taken",
         statusText({{"7500", "0", "100"}, {"7501", "0", "02"}, {"7502", "0", "41"}, {"7503", "0", "1"}}),
         0xcf},
        {"missing board", statusText({{"7500", "0", "13"}, {"7501", "0", "1"}, {"7502", "0", "41"}}), 0x77},
        {"unknown device id", statusText({{"7504", "0", "1"}, {"7500", "0", "13"}}), 0x311},
        {"alive line before any board", "Alive  : 01\n" + statusText({{"7500", "0", "13"}}), 0x211},
        {"vendor digits must be lower-case hex",
         "VendorID=1D6F DeviceID=7500\nAlive  : 13\nVendorID=1d6f DeviceID=7501\nAlive  : 1\n", 0x222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempRootGuard::writeFile(tempRoot.sys("/proc/driver/J4Avio/status"), c.text);
        EXPECT_EQ(c.bits, get_avio_status());
        EXPECT_EQ(1, j4sys_avio_status.status);
    }
    EXPECT_TRUE(log.contains("unknown device id: DeviceID=7504"));
    fs::remove(tempRoot.sys("/proc/driver/J4Avio/status"));
    EXPECT_EQ(0x400, get_avio_status());
}

TEST_F(Card, DestinationFrameRateAndHdcpFromAliveBytes) {
    struct {
        const char *zqm, *k511;
        const char* dest;
        int fps;
        int hdcp;
        const char* warning;
    } cases[] = {
        {"13", "41", "ZJ", 59, 1, nullptr},
        {"25", "01", "CN", 50, 0, nullptr},
        {"21", "41", "CN", 50, 1, "unknown fps: 0, fallback to 50"},
        {"11", "41", "ZJ", 59, 1, "unknown fps: 0, fallback to 59"},
        {"03", "41", "ZJ", 59, 1, "unknown destination: 0, fallback to \"ZJ\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zqm);
        memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
        log.clear();
        status(allAlive(c.zqm, c.k511));
        char dest[8];
        EXPECT_EQ(2, j4sys_get_dest(dest, sizeof dest));
        EXPECT_STREQ(c.dest, dest);
        EXPECT_TRUE(log.contains("avio_status is not initialized. rescan status")) << "first query scans";
        EXPECT_EQ(c.fps, j4sys_get_fps());
        EXPECT_EQ(c.hdcp, j4sys_is_hdcp_handling());
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
    EXPECT_EQ(0, naps.count);
}

TEST_F(Card, CheckAvioReadyAndConfigRegisters) {
    status(allAlive());
    EXPECT_EQ(1, j4sys_check_avio());
    EXPECT_TRUE(log.contains("J4Avio alive"));
    EXPECT_TRUE(log.contains("ZQM-52: Config: 00000000"));
    EXPECT_TRUE(log.contains("Frame Frequency: 59.94i, Destination: ZJ"));
    EXPECT_TRUE(log.contains("HDCP handling capability: yes"));

    auto boards = allAlive();
    boards[1].config = "1";
    boards[3].config = "5";
    status(boards);
    EXPECT_EQ(0, j4sys_check_avio()) << "a board started from its backup image";
    EXPECT_TRUE(log.contains("KRB-510: bootup from backup"));
    EXPECT_TRUE(log.contains("KRB-512: illegal Config register: 00000005"));
    EXPECT_EQ(1u, j4sys_get_avio_config(J4SYS_DEVID_K510));
    EXPECT_EQ(5u, j4sys_get_avio_config(J4SYS_DEVID_K512));
    EXPECT_EQ(0xffffffffu, j4sys_get_avio_config(static_cast<j4sys_avio_devid_t>(0x9091)));
}

TEST_F(Card, ConfigRegistersThatCannotBeRead) {
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"config line outside a board", "Config : 0\n" + statusText(allAlive())},
        {"unknown device", statusText({{"7504", "0", "1"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        j4sys_avio_status.config = 0;
        TempRootGuard::writeFile(tempRoot.sys("/proc/driver/J4Avio/status"), c.text);
        EXPECT_EQ(-1, get_avio_config());
        EXPECT_EQ(0xffffffffu, j4sys_get_avio_config(J4SYS_DEVID_ZQM));
    }
    status({{"7500", "123456789", "13"}});
    j4sys_avio_status.config = 0;
    EXPECT_EQ(0xffffffffu, j4sys_get_avio_config(J4SYS_DEVID_ZQM)) << "wider than 32 bits";
}

TEST_F(Card, MissingBoardTimesOutAfterEveryRead) {
    status({{"7500", "0", "13"}, {"7501", "0", "02"}, {"7502", "0", "41"}});
    EXPECT_EQ(0, j4sys_check_avio());
    EXPECT_EQ(959, naps.count) << "960 reads with a pause between each";
    EXPECT_TRUE(log.contains("timeout (32). "));
    EXPECT_TRUE(log.contains("not found device(s): KRB-512"));
    EXPECT_TRUE(log.contains("not alive device(s): KRB-510"));
    EXPECT_FALSE(log.contains("KRB-512,"));
}

TEST_F(Card, InterruptedWaitEndsAsTimeout) {
    naps.failAt = 0;
    status({{"7500", "0", "13"}});
    EXPECT_EQ(0, j4sys_check_avio());
    EXPECT_TRUE(log.contains("timeout (0). "));
    EXPECT_TRUE(log.contains("not found device(s): KRB-510, KRB-511, KRB-512"));
}

TEST_F(Card, NoStatusFileIsTheEmulatedUnit) {
    EXPECT_EQ(1, j4sys_check_avio());
    EXPECT_TRUE(log.contains("can't get J4Avio status. Emulator ?"));
    EXPECT_EQ(0, naps.count);
    char dest[8];
    EXPECT_EQ(2, j4sys_get_dest(dest, sizeof dest));
    EXPECT_STREQ("ZJ", dest);
    EXPECT_EQ(59, j4sys_get_fps());
    EXPECT_EQ(0, j4sys_is_hdcp_handling());
}

TEST_F(Card, VersionFile) {
    char text[64];
    time_t t = 0;
    EXPECT_EQ(9, j4sys_get_version(text, sizeof text, &t));
    EXPECT_STREQ("1.00_SQA3", text);
    EXPECT_EQ(1361778840, t);

    fs::path v = tempRoot.sys("/etc/orvanta-version");
    TempRootGuard::writeFile(v, "2.10_R7\nsecond line\n");
    struct utimbuf times = {1700000000, 1700000000};
    ASSERT_EQ(0, utime(v.c_str(), &times));
    EXPECT_EQ(7, j4sys_get_version(text, sizeof text, &t));
    EXPECT_STREQ("2.10_R7", text);
    EXPECT_EQ(1700000000, t);
    char small[4];
    EXPECT_EQ(7, j4sys_get_version(small, sizeof small, &t));
    EXPECT_STREQ("2.1", small);

    TempRootGuard::writeFile(v, "");
    EXPECT_EQ(9, j4sys_get_version(text, sizeof text, &t));
    EXPECT_STREQ("1.00_SQA3", text);
    EXPECT_EQ(-EFAULT, j4sys_get_version(text, sizeof text, nullptr));
}

// What lies at the release file's name may be no release file: bytes that are no text, a folder, a link
// to /dev/zero, a pipe no one writes (a blocking open held the back-end's start, and with it the main
// panel's window). Each gives the built-in version at once (in a child that an alarm ends), and a line
// that names the file.
TEST_F(Card, AReleaseFileThatIsNoTextGivesTheBuiltInVersionAndIsSaid) {
    const fs::path v = tempRoot.sys("/etc/orvanta-version");
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"bytes", [&] { TempRootGuard::writeFile(v, std::string("\x89\x01\xfe\n", 4)); }},
        {"a folder", [&] { fs::create_directories(v); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", v); }},
        {"a pipe", [&] { ASSERT_EQ(0, mkfifo(v.c_str(), 0644)); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        fs::remove_all(v);
        make();
        log.clear();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            char text[64];
            time_t t = 0;
            const bool builtIn =
                j4sys_get_version(text, sizeof text, &t) == 9 && std::string(text) == "1.00_SQA3";
            _exit(builtIn && log.contains(v.string()) && log.contains("the version 1.00_SQA3 is given") ? 0
                                                                                                        : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "the read did not end" : "another version, or no line");
    }
}

TEST_F(Card, GpioWord) {
    fs::path live = tempRoot.root() / "live";
    setenv("J4SYS_LIVE_ROOT", live.c_str(), 1);
    EXPECT_EQ(-ENOENT, j4sys_get_gpio());
    TempRootGuard::writeFile(live / "sys/class/hwmon/hwmon1/device/gpio0", "1a\n");
    EXPECT_EQ(0x1a, j4sys_get_gpio());
    TempRootGuard::writeFile(live / "sys/class/hwmon/hwmon1/device/gpio0", "fffffffff\n");
    EXPECT_EQ(0x7fffffff, j4sys_get_gpio());
    TempRootGuard::writeFile(live / "sys/class/hwmon/hwmon1/device/gpio0", "");
    EXPECT_GT(0, j4sys_get_gpio());
}

TEST_F(Card, SerialNumberFromTheCardConsole) {
    SysDaemons d(R"({"commands": {
        "/usr/bin/CardCmd version -d zqm": {"status": 0, "output": [
            "ZQM-52", "NORMAL           : 01.00.00", "MainSerialNumber : 01234", "BACKUP : 01.00.00"]}}})");
    char serial[16];
    EXPECT_EQ(5, j4sys_get_serial(serial, sizeof serial));
    EXPECT_STREQ("01234", serial);
    EXPECT_EQ(std::vector<std::string>{"/usr/bin/CardCmd version -d zqm"}, d.commands());
}

TEST_F(Card, SerialNumberFailures) {
    struct {
        const char* name;
        std::string entry;
        ssize_t result;
        const char* serial;
    } cases[] = {
        {"exit code 2", R"({"status": 512, "output": ["MainSerialNumber : 01234"]})", -202, nullptr},
        {"killed", R"({"status": 9, "output": []})", -209, nullptr},
        {"no value", R"({"status": 0, "output": ["MainSerialNumber :"]})", 5, "00000"},
        {"no such line", R"({"status": 0, "output": ["NORMAL : 01.00.00"]})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysDaemons d(R"({"commands": {"/usr/bin/CardCmd version -d zqm": )" + c.entry + "}}");
        char serial[16] = "x";
        EXPECT_EQ(c.result, j4sys_get_serial(serial, sizeof serial));
        if (c.serial) {
            EXPECT_STREQ(c.serial, serial);
        }
    }
}
