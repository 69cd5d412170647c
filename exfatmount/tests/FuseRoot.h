// Fixture of the FUSE root tests: a private mount namespace made by the test itself, the daemon
// started there with a result descriptor, and a wait for its mount to show in the kernel's list.
// Everything mounted is gone with the namespace at the end of the test.
#pragma once

#include "test_helpers.h"

#include <functional>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace exfattest {

inline bool waitFor(const std::function<bool()>& cond) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The type of what is mounted on dir, or "" (the kernel's list of this namespace).
inline std::string mountType(const std::string& dir) {
    std::ifstream in("/proc/self/mounts");
    std::string dev, point, type, rest;
    std::string found;
    while (in >> dev >> point >> type && std::getline(in, rest))
        if (point == dir)
            found = type;
    return found;
}

class FuseRoot : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: FUSE mounts in a private mount namespace";
        if (access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "requires root: /dev/fuse";
        mntNs_ = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(mntNs_, 0);
        if (unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "requires root: unshare(CLONE_NEWNS): " << strerror(errno);
        inNs_ = true;
        ASSERT_EQ(0, mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) << strerror(errno);
    }
    void TearDown() override {
        for (auto& d : dirs_)
            if (!mountType(d).empty())
                umount2(d.c_str(), MNT_DETACH);
        for (pid_t p : pids_) {
            int st;
            if (waitpid(p, &st, WNOHANG) == 0) {
                kill(p, SIGKILL);
                waitpid(p, &st, 0);
            }
        }
        if (inNs_)
            setns(mntNs_, CLONE_NEWNS);
        if (mntNs_ >= 0)
            close(mntNs_);
    }

    // Starts the daemon with these words after the program name and a result descriptor 3; returns
    // the result word (or -1 when none came) once the daemon reported. The mount point is watched.
    int start(const std::vector<std::string>& words, const std::string& dir) {
        int res[2];
        if (pipe(res) != 0)
            return -1;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(res[1], 3);
            if (res[0] != 3)
                close(res[0]);
            if (res[1] != 3)
                close(res[1]);
            int log = open(logPath().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(log, 1);
            dup2(log, 2);
            std::vector<char*> argv;
            std::string prog = EXFATMOUNT_BIN;
            argv.push_back(prog.data());
            for (auto& w : words)
                argv.push_back(const_cast<char*>(w.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(res[1]);
        pids_.push_back(pid);
        dirs_.push_back(dir);
        int32_t value = -1;
        std::string got;
        char buf[8];
        ssize_t n;
        while ((n = read(res[0], buf, sizeof buf)) > 0)
            got.append(buf, static_cast<size_t>(n));
        close(res[0]);
        if (got.size() == 4)
            std::memcpy(&value, got.data(), 4);
        if (value == 0)
            waitFor([&] { return mountType(dir) == "fuse.exfatmount"; });
        return value;
    }
    // fusermount -u, then the daemon's exit status.
    int stop(const std::string& dir) {
        int st;
        std::string out = run({"fusermount", "-u", dir}, &st);
        EXPECT_EQ(st, 0) << out;
        pid_t pid = pids_.back();
        int ws = 0;
        bool ended = waitFor([&] { return waitpid(pid, &ws, WNOHANG) == pid; });
        if (!ended) {
            ADD_FAILURE() << "the daemon did not end after fusermount -u";
            kill(pid, SIGKILL);
            waitpid(pid, &ws, 0);
        }
        pids_.pop_back();
        return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    // The daemon started last (still running).
    pid_t daemonPid() const { return pids_.empty() ? -1 : pids_.back(); }
    std::string logPath() const { return tmp.file("daemon.log"); }
    std::string log() const { return readAll(logPath()); }

    TempDir tmp;

private:
    std::vector<pid_t> pids_;
    std::vector<std::string> dirs_;
    int mntNs_ = -1;
    bool inNs_ = false;
};

} // namespace exfattest
