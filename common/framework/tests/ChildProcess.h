// A child process of a test: fork/exec of a helper program with its standard output and error read
// through pipes. Every wait is bounded by a guard that only turns a hang into a failure.
#pragma once

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
    static constexpr int kGuardMs = 30000;

    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::pair<std::string, std::string>>& env) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            for (const auto& e : env)
                setenv(e.first.c_str(), e.second.c_str(), 1);
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
        if (err_ >= 0)
            close(err_);
    }

    pid_t pid() const { return pid_; }
    const std::string& out() const { return stdout_; }
    const std::string& err() const { return stderr_; }

    // Reads until the output holds fragment; false when the child ended or the guard ran out first.
    bool waitFor(const std::string& fragment) {
        while (stdout_.find(fragment) == std::string::npos)
            if (!readSome())
                return stdout_.find(fragment) != std::string::npos;
        return true;
    }
    // Reads to the end of both outputs and reaps the child; false when the guard ran out.
    bool waitExit(int* status) {
        while (readSome()) {
        }
        if (out_ >= 0 || err_ >= 0)
            return false; // hung: the destructor kills it
        reaped_ = waitpid(pid_, status, 0) == pid_;
        return reaped_;
    }

private:
    bool readSome() {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (out_ < 0 && err_ < 0)
            return false;
        int r = poll(fds, 2, kGuardMs);
        if (r <= 0)
            return false;
        bool progress = false;
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? out_ : err_;
            if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? stdout_ : stderr_).append(buf, static_cast<size_t>(n));
            } else {
                close(fd);
                fd = -1;
            }
            progress = true;
        }
        return progress;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool reaped_ = false;
    std::string stdout_, stderr_;
};
