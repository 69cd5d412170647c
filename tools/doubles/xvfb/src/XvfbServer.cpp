// Xvfb in a private mount namespace: the child process unshares its mounts (with a user namespace
// when not root), mounts a tmpfs over /tmp and execs Xvfb, which reports its display number on a pipe
// once it accepts connections. Display numbers are free as long as no other server holds the abstract
// socket of that number, which Xvfb itself checks while it picks one.
#include <xvfb/XvfbServer.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace xvfb {

namespace {

constexpr int kStartTimeoutMs = 30000;

void writeAll(int fd, const char* s) {
    size_t n = strlen(s);
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

bool writeFile(const char* path, const char* text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = write(fd, text, strlen(text)) == static_cast<ssize_t>(strlen(text));
    close(fd);
    return ok;
}

// Runs in the child between fork and exec: only plain system calls, no allocation.
[[noreturn]] void childFail(int errFd, const char* what, int err) {
    char buf[256];
    snprintf(buf, sizeof buf, "%s: %s", what, strerror(err));
    writeAll(errFd, buf);
    _exit(127);
}

[[noreturn]] void runChild(int displayFd, int errFd, uid_t uid, gid_t gid) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            childFail(errFd, "namespaces refused: unshare(CLONE_NEWNS)", errno);
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            childFail(errFd, "namespaces refused: unshare(CLONE_NEWUSER | CLONE_NEWNS)", errno);
        char map[64];
        writeFile("/proc/self/setgroups", "deny");
        snprintf(map, sizeof map, "0 %u 1\n", static_cast<unsigned>(uid));
        if (!writeFile("/proc/self/uid_map", map))
            childFail(errFd, "namespaces refused: uid_map", errno);
        snprintf(map, sizeof map, "0 %u 1\n", static_cast<unsigned>(gid));
        if (!writeFile("/proc/self/gid_map", map))
            childFail(errFd, "namespaces refused: gid_map", errno);
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        childFail(errFd, "namespaces refused: private mount propagation", errno);
    if (mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        childFail(errFd, "namespaces refused: private /tmp", errno);
    if (chdir("/") != 0)
        childFail(errFd, "chdir /", errno);
    if (displayFd != 3) {
        if (dup2(displayFd, 3) < 0)
            childFail(errFd, "dup2", errno);
    } else {
        fcntl(3, F_SETFD, 0);
    }
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        if (!getenv("XVFB_SHOW_LOG"))
            dup2(devnull, 2);
    }
    // -noreset: a test's clients come and go (a worker process, a panel per case); a reset when the last
    // one leaves would refuse the next while the server starts over.
    const char* argv[] = {"Xvfb", "-displayfd", "3",   "-screen",  "0",        "1920x1848x24", "+extension",
                          "GLX",  "-nolisten",  "tcp", "-noreset", nullptr};
    execvp("Xvfb", const_cast<char* const*>(argv));
    childFail(errFd, "cannot run Xvfb", errno);
}

std::string& displayValue() {
    static std::string s;
    return s;
}
std::string& skipValue() {
    static std::string s = "no X display: the test environment did not start Xvfb";
    return s;
}

XvfbServer& environmentServer() {
    static XvfbServer server;
    return server;
}

} // namespace

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start() {
    int displayPipe[2];
    int errPipe[2];
    if (pipe2(displayPipe, O_CLOEXEC) != 0)
        return failure_ = "pipe failed", false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(displayPipe[0]);
        close(displayPipe[1]);
        return failure_ = "pipe failed", false;
    }
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    pid_t pid = fork();
    if (pid < 0) {
        failure_ = std::string("fork failed: ") + strerror(errno);
        for (int fd : {displayPipe[0], displayPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        return false;
    }
    if (pid == 0) {
        close(displayPipe[0]);
        close(errPipe[0]);
        runChild(displayPipe[1], errPipe[1], uid, gid);
    }
    pid_ = pid;
    close(displayPipe[1]);
    close(errPipe[1]);

    // The display number arrives as one line once the server accepts connections.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    bool complete = false;
    while (!complete) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{displayPipe[0], POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char buf[32];
        ssize_t n = read(displayPipe[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
        complete = text.find('\n') != std::string::npos;
    }
    close(displayPipe[0]);
    std::string err;
    if (!complete) {
        char buf[256];
        ssize_t n;
        while ((n = read(errPipe[0], buf, sizeof buf)) > 0)
            err.append(buf, static_cast<size_t>(n));
    }
    close(errPipe[0]);
    if (!complete) {
        stop();
        failure_ = err.empty() ? "Xvfb ended or timed out before reporting its display" : err;
        return false;
    }
    display_ = ":" + text.substr(0, text.find('\n'));
    return true;
}

void XvfbServer::stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // Xvfb ends at once on SIGTERM; the bound only turns a hang into a kill.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    display_.clear();
}

void XvfbEnvironment::SetUp() {
    unsetenv("DISPLAY"); // never the desktop's display, even when ours cannot start
    XvfbServer& server = environmentServer();
    if (!server.start()) {
        displayValue().clear();
        skipValue() = "no X display (" + server.failure() + ")";
        return;
    }
    displayValue() = server.display();
    setenv("DISPLAY", displayValue().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void XvfbEnvironment::TearDown() {
    environmentServer().stop();
    displayValue().clear();
    unsetenv("DISPLAY");
}

const std::string& XvfbEnvironment::display() {
    return displayValue();
}

const std::string& XvfbEnvironment::skipReason() {
    return skipValue();
}

void XvfbEnvironment::setSkipReason(const std::string& reason) {
    skipValue() = reason;
}

} // namespace xvfb
