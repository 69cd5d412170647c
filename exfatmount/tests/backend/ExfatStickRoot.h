// The stick of the root cases that mount through exfatmount: 64 MiB of exFAT on a loop device with its
// /dev/disk/by-id/usb-... link, and the built daemon where libj4sys starts it (/usr/bin/exfatmount, an
// overlay), in a private mount and network namespace. The namespace is made before the fixture's
// threads start: a process with threads cannot leave its mount namespace. One stick case at a time
// on the machine (a lock file), since loop devices and /dev/disk/by-id are shared.
#pragma once

#include <fixtures/files/LoopRoot.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace exfatstick {

namespace fs = std::filesystem;

// The command's standard output without its trailing line breaks and blanks.
inline std::string sh(const std::string& command, int* status = nullptr) {
    return looproot::run(command, status);
}

class StickRoot {
protected:
    // Skips (the caller sees IsSkipped()) where the machine does not allow it; a failed step is a fatal
    // failure of the caller's test. work becomes a fresh folder named after prefix.
    void makeStick(const std::string& prefix) {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: loop devices, FUSE and mount namespaces";
        if (access("/dev/loop-control", F_OK) != 0 || access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "requires root: /dev/loop-control and /dev/fuse";
        std::string tmpl = (fs::temp_directory_path() / (prefix + ".XXXXXX")).string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        work = tmpl;
        lock = open("/run/lock/orvanta-usb-roottest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0) << strerror(errno);
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
        // A machine without udev may lack the folder the tmpfs goes on: made, and left (an empty folder
        // every udev machine has). Removing it would take the by-id tmpfs of every other namespace that
        // has one there with it (a folder that is a mount point elsewhere is removed, and those mounts
        // detached): another test's stick, or a run's.
        std::error_code made;
        fs::create_directories("/dev/disk/by-id", made);
        if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
            GTEST_SKIP() << "requires root: unshare: " << strerror(errno);
        ASSERT_EQ(0, mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) << strerror(errno);
        ASSERT_EQ(0, mount("byid", "/dev/disk/by-id", "tmpfs", 0, "mode=0755")) << strerror(errno);
        fs::create_directories(work / "ovl");
        ASSERT_EQ(0, mount("ovl", (work / "ovl").c_str(), "tmpfs", 0, nullptr)) << strerror(errno);
        fs::create_directories(work / "ovl/up");
        fs::create_directories(work / "ovl/work");
        const std::string opts = "lowerdir=/usr/bin,upperdir=" + (work / "ovl/up").string() +
                                 ",workdir=" + (work / "ovl/work").string();
        if (mount("overlay", "/usr/bin", "overlay", 0, opts.c_str()) != 0)
            GTEST_SKIP() << "requires root: overlay over /usr/bin: " << strerror(errno);
        fs::copy_file(EXFATMOUNT_BIN, "/usr/bin/exfatmount", fs::copy_options::overwrite_existing);
        image = work / "stick.img";
        { std::ofstream(image, std::ios::binary); }
        fs::resize_file(image, 64ull << 20);
        loop = sh("losetup --find --show " + image.string());
        ASSERT_EQ(0u, loop.rfind("/dev/loop", 0)) << loop;
        int st;
        std::string out = sh("mkfs.exfat -L STICK " + loop + " 2>&1", &st);
        ASSERT_EQ(0, st) << out;
        byId = "/dev/disk/by-id/usb-Orvanta_ExfatStick_0089-0:0";
        fs::create_symlink(loop, byId);
        ready = true;
    }

    // After the back-end's fixture has ended: the mount at media (if any) goes, a daemon left behind
    // by a failed step ends, and the loop device is detached once nothing holds it, so no run leaves
    // a device behind.
    void releaseStick(const std::string& media) {
        if (ready) {
            if (!media.empty() && !sh("findmnt -n '" + media + "'").empty()) {
                sh("fusermount -u '" + media + "'");
                umount2(media.c_str(), MNT_DETACH);
            }
            std::vector<pid_t> daemons;
            for (auto& e : fs::directory_iterator("/proc")) {
                const std::string pid = e.path().filename().string();
                if (pid.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                std::ifstream in(e.path() / "cmdline", std::ios::binary);
                std::string cmd((std::istreambuf_iterator<char>(in)), {});
                if (cmd.rfind("/usr/bin/exfatmount", 0) == 0 && !media.empty() &&
                    cmd.find(media) != std::string::npos) {
                    daemons.push_back(static_cast<pid_t>(std::stoi(pid)));
                    kill(daemons.back(), SIGTERM);
                }
            }
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            auto running = [&] {
                for (pid_t p : daemons)
                    if (kill(p, 0) == 0)
                        return true;
                return false;
            };
            while (running() && std::chrono::steady_clock::now() < guard)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!sh("losetup -j '" + image.string() + "'").empty() &&
                   std::chrono::steady_clock::now() < guard) {
                sh("losetup -d " + loop + " 2>/dev/null");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!sh("losetup -j '" + image.string() + "'").empty())
                fprintf(stderr, "%s is still attached to %s\n", loop.c_str(), image.c_str());
        }
        // The overlay and its tmpfs inside the work folder go first, or the folder cannot be removed.
        if (!work.empty()) {
            umount2("/usr/bin", MNT_DETACH);
            umount2((work / "ovl").c_str(), MNT_DETACH);
        }
        if (lock >= 0)
            close(lock);
        if (!work.empty()) {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
    }

    // The mount tools run straight from the library, as on the box: the temporary root's command-service
    // double would only journal them.
    template <typename F> auto direct(F f) {
        const char* root = getenv("QV_ROOT");
        const std::string saved = root ? root : "";
        const char* nf = getenv("J4SYS_NO_FALLBACK");
        const std::string savedNf = nf ? nf : "";
        unsetenv("QV_ROOT");
        unsetenv("J4SYS_NO_FALLBACK");
        auto r = f();
        if (root)
            setenv("QV_ROOT", saved.c_str(), 1);
        if (nf)
            setenv("J4SYS_NO_FALLBACK", savedNf.c_str(), 1);
        return r;
    }

    fs::path work, image;
    std::string loop, byId;
    int lock = -1;
    bool ready = false;
};

} // namespace exfatstick
