// The clock as root: under a system root a date change is a request the platform-daemon double
// records, and the host's clock is left alone. The library runs in a child whose clock-setting system
// calls a seccomp filter answers with a marker error, so the host's clock cannot change even when the
// library tries, and an attempt shows as that error.
#include "j4sys.h"
#include "j4sys_time.h"
#include <fixtures/TempRoot.h>
#include <sysdaemons/SysDaemons.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMarker = ENOTRECOVERABLE;

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif

// Every way of setting or slewing the realtime clock fails with kMarker in this process.
bool denyClockSetting() {
    struct sock_filter f[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | kMarker),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clock_settime, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_settimeofday, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clock_adjtime, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_adjtimex, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | kMarker),
    };
    struct sock_fprog prog = {static_cast<unsigned short>(sizeof f / sizeof f[0]), f};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

struct ChildResult {
    long direct = 0;    // j4sys_set_time without a system root
    long underRoot = 0; // the same under the system root
};

ChildResult runInChild(time_t target) {
    int p[2];
    ChildResult r;
    if (pipe(p) != 0)
        return r;
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        ChildResult c;
        c.direct = c.underRoot = -1000; // no filter: nothing was tried
        if (denyClockSetting()) {
            // The direct path (the box itself) meets the filter: the current second, so that even a
            // filter that let it through would change nothing that matters.
            const std::string root = getenv("QV_ROOT");
            unsetenv("QV_ROOT");
            unsetenv("J4SYS_NO_FALLBACK");
            time_t now = time(nullptr);
            c.direct = j4sys_set_time(&now);
            setenv("QV_ROOT", root.c_str(), 1);
            c.underRoot = j4sys_set_time(&target);
        }
        (void)!write(p[1], &c, sizeof c);
        _exit(0);
    }
    close(p[1]);
    if (read(p[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        r.direct = r.underRoot = -1001;
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

} // namespace

TEST(ClockAsRoot, ADateChangeUnderASystemRootReachesTheDaemonsAndLeavesTheHostClock) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: only root could change the host's clock";
    if (kArch == 0)
        GTEST_SKIP() << "no seccomp architecture value for this machine";
    testing_support::TempRootGuard root;
    testing_support::SysDaemons daemons;
    const time_t target = 2208988800; // 2040-01-01, far from now
    struct timespec before;
    clock_gettime(CLOCK_REALTIME, &before);

    const ChildResult r = runInChild(target);
    if (r.direct == -1000)
        GTEST_SKIP() << "seccomp filters are not allowed here";
    // The filter is what would stop the direct path: it is in place.
    EXPECT_EQ(-kMarker, r.direct);
    // Under the system root the library did not try the clock: it asked the daemons.
    EXPECT_EQ(target, r.underRoot);
    EXPECT_EQ(std::vector<std::string>{"date -s @2208988800"}, daemons.commands());

    struct timespec after;
    clock_gettime(CLOCK_REALTIME, &after);
    EXPECT_GE(after.tv_sec, before.tv_sec);
    EXPECT_LT(after.tv_sec, before.tv_sec + 60);
}
