// Fixture of the USB root tests: a private mount (and network) namespace in which a tmpfs stands over
// /dev/disk/by-id, loop devices over image files with by-id links, and the host's own tool paths (no
// command service: QV_ROOT and the test variables are unset for the test). Runs take turns by a lock.
#pragma once

#include <j4sys.h>
#include <svccommon/SystemUtility.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace looproot {

namespace fs = std::filesystem;

inline std::string run(const std::string& command, int* status = nullptr) {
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

class LoopRoot : public ::testing::Test {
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
        for (const auto& m : mounted)
            umount2(m.c_str(), MNT_DETACH);
        for (const auto& d : loops)
            run("losetup -d " + d);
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

    // A loop device over a new image of the given size, or empty; with an sfdisk script the image is
    // labelled first and its partitions get loop nodes. Detached at the end of the test.
    std::string loopOver(const std::string& name, unsigned long long bytes, const std::string& sfdisk = "") {
        const fs::path image = work / name;
        { std::ofstream(image, std::ios::binary); }
        fs::resize_file(image, bytes);
        if (!sfdisk.empty() && run("printf '" + sfdisk + "' | sfdisk -q " + image.string() + " 2>&1") != "")
            return {};
        std::string dev =
            run(std::string("losetup --find --show ") + (sfdisk.empty() ? "" : "-P ") + image.string());
        if (dev.rfind("/dev/loop", 0) != 0)
            return {};
        loops.push_back(dev);
        return dev;
    }
    std::string link(const std::string& dev, const std::string& id) {
        fs::create_symlink(dev, "/dev/disk/by-id/" + id);
        return "/dev/disk/by-id/" + id;
    }

    fs::path work;
    std::string loop;
    std::vector<std::string> loops;
    std::vector<std::string> mounted; // unmounted at the end of the test
    int lock = -1, mntNs = -1, netNs = -1;
    bool inNs = false;
    std::vector<fs::path> created;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace looproot
