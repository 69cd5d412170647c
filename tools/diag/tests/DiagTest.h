// Support for the diagnostic tools' tests: programs started with an argument vector (no shell), their
// output taken whole, their exit awaited with a guard, and their processor time.
#pragma once

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace diagtest {

struct Child {
    pid_t pid = -1;
    int out = -1;       // read end of the child's standard output
    std::string output; // what has been read of it so far

    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }

    bool start(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int r = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        out = fds[0];
        fcntl(out, F_SETFL, O_NONBLOCK); // read as it comes, never waited on
        if (r != 0)
            pid = -1;
        return r == 0;
    }

    // Waits (30 s guard) for the exit; the exit status (-1 on the guard or a signal), the output read
    // so far into *text (on the guard too), the child's processor time in seconds into *cpu.
    int wait(std::string* text = nullptr, double* cpu = nullptr) {
        auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = -1;
        rusage ru{};
        for (;;) {
            readAvailable();
            pid_t w = wait4(pid, &status, WNOHANG, &ru);
            if (w == pid) {
                readAvailable();
                pid = -1;
                break;
            }
            if (std::chrono::steady_clock::now() > guard) {
                if (text)
                    *text = output;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (text)
            *text = output;
        if (cpu)
            *cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits until the output from offset *from on holds text; *from then points past it.
    bool waitForOutput(const std::string& text, size_t* from, std::chrono::milliseconds bound) {
        auto guard = std::chrono::steady_clock::now() + bound;
        for (;;) {
            readAvailable();
            size_t at = output.find(text, *from);
            if (at != std::string::npos) {
                *from = at + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > guard)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void readAvailable() {
        if (out < 0)
            return;
        std::array<char, 4096> buf;
        ssize_t n;
        while ((n = read(out, buf.data(), buf.size())) > 0)
            output.append(buf.data(), static_cast<size_t>(n));
    }
    bool running() {
        int st;
        return pid > 0 && waitpid(pid, &st, WNOHANG) == 0;
    }
};

// Runs argv to its end: the exit status and its standard output.
inline int run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    Child c;
    if (!c.start(argv))
        return -1;
    return c.wait(out);
}

// Waits (30 s guard) until cond holds.
template <class F> bool waitUntil(F cond) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace diagtest
