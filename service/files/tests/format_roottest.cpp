// The format thread on a real device, as root: a loop device with a /dev/disk/by-id link in a private
// mount namespace, formatted through the system utility library and read back with blkid and
// fsck.vfat; a by-id path that is gone gives the device-gone message.
#include "FormatStandIn.h"

#include <j4sys.h>
#include <svccommon/SystemUtility.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace formattest;

std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    int st = p ? pclose(p) : -1;
    if (status)
        *status = st;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class LoopFormat : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: loop devices and mount namespaces";
        if (access("/dev/loop-control", F_OK) != 0)
            GTEST_SKIP() << "requires root: /dev/loop-control";
        for (const char* v : {"QV_ROOT", "J4SYS_NO_FALLBACK", "J4SYS_LIVE_ROOT", "J4SYS_SURROGATE_PORT"}) {
            const char* value = getenv(v);
            saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::string tmpl = (fs::temp_directory_path() / "fmtroot.XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        work = tmpl;
        // Runs of the USB root tests take turns over the by-id folder.
        lock = open("/run/lock/orvanta-usb-roottest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0) << strerror(errno);
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
        for (fs::path p : {fs::path("/dev/disk"), fs::path("/dev/disk/by-id")})
            if (!fs::exists(p) && fs::create_directory(p))
                created.insert(created.begin(), p);
        mntNs = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
        netNs = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
            GTEST_SKIP() << "requires root: unshare: " << strerror(errno);
        inNs = true;
        ASSERT_EQ(0, mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) << strerror(errno);
        ASSERT_EQ(0, mount("byid", "/dev/disk/by-id", "tmpfs", 0, "mode=0755")) << strerror(errno);
        // The host's own paths, with no command service reachable: the tools run directly.
        for (auto& s : saved)
            unsetenv(s.first.c_str());
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override {
        if (!loop.empty())
            run("losetup -d " + loop);
        if (inNs) {
            umount2("/dev/disk/by-id", MNT_DETACH);
            setns(netNs, CLONE_NEWNET);
            setns(mntNs, CLONE_NEWNS);
        }
        for (int fd : {mntNs, netNs})
            if (fd >= 0)
                close(fd);
        for (auto& p : created)
            rmdir(p.c_str());
        if (lock >= 0)
            close(lock);
        if (!work.empty()) {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
        for (auto& s : saved)
            if (s.second)
                setenv(s.first.c_str(), s.second->c_str(), 1);
        SystemUtility::cleanUp();
        j4sys_exit();
    }
    // A 64 MiB disk image on a loop device with a by-id link.
    std::string attach(const std::string& id) {
        const fs::path image = work / "stick.img";
        { std::ofstream(image, std::ios::binary); }
        fs::resize_file(image, 64ull << 20);
        loop = run("losetup --find --show " + image.string());
        if (loop.rfind("/dev/loop", 0) != 0) {
            loop.clear();
            return {};
        }
        fs::create_symlink(loop, "/dev/disk/by-id/" + id);
        return "/dev/disk/by-id/" + id;
    }

    fs::path work;
    std::string loop;
    int lock = -1, mntNs = -1, netNs = -1;
    bool inNs = false;
    std::vector<fs::path> created;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(LoopFormat, AStickIsFormattedFatAndReadsBackClean) {
    const std::string link = attach("usb-Orvanta_Format_0001-0:0");
    ASSERT_FALSE(link.empty());
    DeviceService service(FileFormatThread::systemFormatter());
    _tagDeviceInfo device;
    device.devicePath = std::wstring(link.begin(), link.end());
    device.deviceName = L"Orvanta_Format_0001-0:0";
    service.startDeviceFormatThread(1, device);
    ASSERT_TRUE(waitUntil([&] { return service.released(); }));
    auto n = service.seen();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ(0, n[1].msgType);
    EXPECT_EQ("vfat", run("blkid -p -o value -s TYPE " + loop));
    int status = -1;
    run("fsck.vfat -n " + loop + " 2>&1", &status);
    EXPECT_EQ(0, status);
}

TEST_F(LoopFormat, ADevicePathThatVanishedGivesDeviceGone) {
    DeviceService service(FileFormatThread::systemFormatter());
    _tagDeviceInfo device;
    device.devicePath = L"/dev/disk/by-id/usb-Orvanta_Gone_0002-0:0";
    device.deviceName = L"Orvanta_Gone_0002-0:0";
    service.startDeviceFormatThread(1, device);
    ASSERT_TRUE(waitUntil([&] { return service.released(); }));
    auto n = service.seen();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ(13, n[1].msgType);
}

} // namespace
