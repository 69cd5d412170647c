// Starts the scripted fake worker (fake_worker.cpp) on a listening socket of a free loopback port and
// points the library at it; reads its journal.
#pragma once

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Runs a scripted worker in a process of its own and lets a test follow what it did. The
// constructor opens a loopback listener, hands its descriptor number, the journal path and the
// scripts to the spawned process, and publishes the port through an environment variable. The
// journal file is the way back: the query methods read it afresh, so they may be called while the
// worker still writes. The destructor closes the listener, reaps the process and removes the
// variable. That variable belongs to the whole test process, so two instances alive together would
// overwrite each other's port.
extern char** environ;

namespace playertest {

// Waits for a condition, with a guard that only turns a hang into a failure.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        // The condition is tested before the clock, so one that already holds returns without
        // sleeping, even with a guard of zero.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A port with nothing listening on it.
inline std::string deadPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port is still 0 here, so the kernel picks a free one and getsockname reads it back.
    // Without a listen call, a connection to it finds nobody.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return std::to_string(ntohs(a.sin_port));
}

class FakeWorker {
public:
    FakeWorker(const std::string& journalPath, const std::vector<std::string>& scripts)
        : m_journal(journalPath) {
        // Created without close-on-exec, so the descriptor stays open under the same number in the
        // spawned worker, which gets that number as an argument.
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_listener, 5) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("no listening socket");
        m_port = std::to_string(ntohs(a.sin_port));
        std::vector<std::string> args{FAKE_WORKER, std::to_string(m_listener), m_journal};
        args.insert(args.end(), scripts.begin(), scripts.end());
        std::vector<char*> argv;
        // The pointers lead into the strings held by args, so args must be complete before this
        // loop and must outlive the spawn.
        for (auto& s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, FAKE_WORKER, nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("no fake worker");
        setenv("PLAYERREMOTE_TEST_PORT", m_port.c_str(), 1);
    }
    ~FakeWorker() {
        // This closes the test's copy of the listener; the worker's inherited copy is separate.
        close(m_listener);
        // It ends by itself once every script has run; a script left waiting is ended here.
        if (!waitFor([this] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; },
                     std::chrono::seconds(10))) {
            // SIGKILL cannot be caught, so the blocking waitpid after it ends and leaves no
            // zombie.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        unsetenv("PLAYERREMOTE_TEST_PORT");
    }
    std::vector<std::string> journal() const {
        std::ifstream in(m_journal);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    bool journalHas(const std::string& line) const {
        for (const auto& l : journal())
            if (l == line)
                return true;
        return false;
    }
    bool waitJournal(const std::string& line) const {
        return waitFor([&] { return journalHas(line); });
    }
    const std::string& port() const { return m_port; }

private:
    std::string m_journal;
    int m_listener = -1;
    std::string m_port;
    pid_t m_pid = -1;
};

} // namespace playertest
