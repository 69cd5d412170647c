// Shared helpers of the emulation's tests: test data staged under a test's own root, bounded waits,
// running an outside reader.
#pragma once

#include <fixtures/TempRoot.h>

#include <j4sys_cmd.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace avsim_test {

// Links the build's test data into <root>/usr/share/orvanta/TestData/, where the emulation looks.
inline std::filesystem::path stageTestData(const testing_support::TempRootGuard& root) {
    std::filesystem::path dir = root.sys("/usr/share/orvanta/TestData");
    std::filesystem::create_directories(dir);
    for (const char* name : {"VideoData.yuv", "AudioData.pcm"})
        std::filesystem::create_symlink(std::filesystem::path(AVSIM_TESTDATA_DIR) / name, dir / name);
    return dir;
}

// Waits for a condition with a generous guard; false only when the guard ran out.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::vector<unsigned char> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a command line (fixed program paths and test-made file names only) and returns its output.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

// Keeps the working directory for the test's duration (the data files are read from it).
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// A helper program of a test (a Python peer, socat), started with the one spawn function; its standard
// output is read line by line with a guard. The destructor ends it.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
        opts.stdout_fd = fds[1];
        pid_ = j4sys_spawn(args[0], args.data(), &opts);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            j4sys_spawn_wait(pid_);
        }
        if (out_ >= 0)
            close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }

    // The next output line (without its newline); empty when the child ended or the guard ran out.
    std::string readLine(std::chrono::seconds guard = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + guard;
        for (;;) {
            auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || out_ < 0)
                return std::string();
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[512];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return std::string();
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Runs the packet checker over a file of "<count> <hex>" lines; its output ("CHECK OK n" when good).
inline std::string checkPackets(const std::filesystem::path& file, const std::string& options = "") {
    return run(std::string(PYTHON3) + " " + AVSIM_PY_DIR + "/check_mcs_packets.py " + options + " " +
               file.string() + " 2>&1");
}

} // namespace avsim_test
