/*
 * Runs a Python fixture script as a child process held by two pipes: its input, whose closing
 * tells it to end, and its output, whose lines report how the start went. The constructor forks,
 * then reads lines until one settles the outcome or the guard time ends. The destructor closes the
 * input, drains the output while it waits, and reaps the child. applyEnvironment() publishes what
 * the ready line gave, so it belongs after a successful start.
 */
#include <ucsfixture/RealBackEnd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ucsfixture {

namespace {

// One line from fd within the deadline; false on end, error or time-out.
bool readLine(int fd, std::string& line, std::chrono::steady_clock::time_point deadline) {
    line.clear();
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of at most 100 ms and then checks the deadline again: with 250 ms left
        // the waits are about 100, 100 and 50.
        int n = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (n < 0 && errno != EINTR)
            return false;
        if (n <= 0)
            continue;
        char c;
        // One byte at a time, so nothing after the newline is taken and the next call starts on
        // the next line.
        ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

} // namespace

RealBackEnd::RealBackEnd(int guardSeconds) {
    int in[2], out[2];
    // Close-on-exec matters to stop(): a child that kept its own copy of in[1] would never see its
    // input end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        mError = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    mChild = fork();
    if (mChild < 0) {
        mError = std::string("fork: ") + std::strerror(errno);
        return;
    }
    if (mChild == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const char* argv[] = {UCSFIXTURE_PYTHON, UCSFIXTURE_SCRIPT, "serve", nullptr};
        execve(argv[0], const_cast<char* const*>(argv), environ);
        // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    mToChild = in[1];
    mFromChild = out[0];
    // "ready <base> <root> <log>", after any other line the fixture's children write.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
    std::string line;
    while (readLine(mFromChild, line, deadline)) {
        if (line.rfind("failed ", 0) == 0) {
            mError = line.substr(7);
            return;
        }
        if (line.rfind("ready ", 0) != 0)
            continue;
        std::istringstream s(line.substr(6));
        int base = 0;
        std::string root;
        std::string log;
        // The base is stored only together with a root, since ready() tests mBase alone; a missing
        // log path leaves mLogPath empty.
        if (s >> base >> root && base > 0) {
            mBase = base;
            mRoot = root;
            if (s >> log)
                mLogPath = log;
        }
        break;
    }
    if (!ready())
        mError = "the back-end did not come up within " + std::to_string(guardSeconds) + " s";
}

RealBackEnd::~RealBackEnd() {
    stop();
}

void RealBackEnd::stop() {
    if (mToChild >= 0)
        close(mToChild);
    mToChild = -1;
    if (mChild > 0) {
        // The fixture stops the back-end and its doubles once its input closes; bounded all the same.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        while (waitpid(mChild, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(mChild, SIGKILL);
                waitpid(mChild, &status, 0);
                break;
            }
            // Drain what it still writes so it never blocks on a full pipe.
            pollfd p{mFromChild, POLLIN, 0};
            // Once the child has closed its output, poll returns at once, so the short sleep keeps
            // this loop from spinning until the child exits.
            if (poll(&p, 1, 100) > 0) {
                char buf[256];
                if (read(mFromChild, buf, sizeof buf) <= 0)
                    usleep(10000);
            }
        }
    }
    mChild = -1;
    if (mFromChild >= 0)
        close(mFromChild);
    mFromChild = -1;
}

void RealBackEnd::applyEnvironment() const {
    setenv("PTC_TEST_IDENTITY_BASE", std::to_string(mBase).c_str(), 1);
    setenv("QV_ROOT", mRoot.c_str(), 1);
    setenv("QV_PREFIX", "/usr", 1);
    setenv("QV_DATA", "/orvanta", 1);
    setenv("J4SYS_NO_FALLBACK", "1", 1);
}

} // namespace ucsfixture
