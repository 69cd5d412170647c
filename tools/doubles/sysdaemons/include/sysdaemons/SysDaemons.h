// Test helper: starts the system-daemon double (sysdaemons) on free loopback ports for one test,
// points libj4sys at it through J4SYS_SURROGATE_PORT / J4SYS_SHUTDOWN_PORT, and reads its journal.
//
//   testing_support::SysDaemons d(R"({"commands": {"fc-cache -f": {"status": 256}}})");
//   j4sys_system("fc-cache -f");                 // -> 256
//   d.commands();                                // {"fc-cache -f"}
//
// The double never runs request text; see `sysdaemons --help` for the script table.
#pragma once

#include <sysdaemons/MiniJson.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef SYSDAEMONS_EXE
#error "link the sysdaemons_helper CMake target"
#endif

namespace testing_support {

struct SysDaemonsOptions {
    std::string script;             // JSON script table; empty: every command exits 0
    bool shutdownPort = true;       // false: nothing listens for the delayed power-off
    std::vector<std::string> child; // program and arguments started as the double's child
    bool exportPorts = true;        // set J4SYS_SURROGATE_PORT / J4SYS_SHUTDOWN_PORT in this process
};

class SysDaemons {
public:
    using Journal = std::vector<minijson::Value>;

    explicit SysDaemons(const std::string& script = "") : SysDaemons(withScript(script)) {}
    explicit SysDaemons(const SysDaemonsOptions& opts) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sysdaemons.XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        dir_ = tmpl;
        journal_ = dir_ / "journal.jsonl";
        std::vector<std::string> args = {
            SYSDAEMONS_EXE, "--command-port",         "0", "--journal", journal_.string(),
            "--ready-file", (dir_ / "ready").string()};
        if (opts.shutdownPort) {
            args.insert(args.end(), {"--shutdown-port", "0"});
        } else {
            args.push_back("--no-shutdown-port");
        }
        if (!opts.script.empty()) {
            std::ofstream(dir_ / "script.json") << opts.script;
            args.insert(args.end(), {"--script", (dir_ / "script.json").string()});
        }
        if (!opts.child.empty()) {
            args.push_back("--");
            args.insert(args.end(), opts.child.begin(), opts.child.end());
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, SYSDAEMONS_EXE, nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " SYSDAEMONS_EXE);
        if (!waitUntil([&] { return std::filesystem::exists(dir_ / "ready"); })) {
            stop();
            throw std::runtime_error("sysdaemons did not become ready");
        }
        std::ifstream(dir_ / "ready") >> commandPort_ >> shutdownPort_;
        if (opts.exportPorts) {
            exported_ = true;
            saveEnv("J4SYS_SURROGATE_PORT", saved_[0]);
            saveEnv("J4SYS_SHUTDOWN_PORT", saved_[1]);
            setenv("J4SYS_SURROGATE_PORT", std::to_string(commandPort_).c_str(), 1);
            // port 1 stands for "nothing listens" when the double serves no delayed power-off
            setenv("J4SYS_SHUTDOWN_PORT", std::to_string(shutdownPort_ > 0 ? shutdownPort_ : 1).c_str(), 1);
        }
    }
    ~SysDaemons() {
        stop();
        if (exported_) {
            restoreEnv("J4SYS_SURROGATE_PORT", saved_[0]);
            restoreEnv("J4SYS_SHUTDOWN_PORT", saved_[1]);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SysDaemons(const SysDaemons&) = delete;
    SysDaemons& operator=(const SysDaemons&) = delete;

    int commandPort() const { return commandPort_; }
    int shutdownPort() const { return shutdownPort_; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& journalPath() const { return journal_; }

    // Every complete journal line, parsed, in order.
    Journal journal() const {
        Journal out;
        std::ifstream in(journal_, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        size_t start = 0, nl;
        while ((nl = all.find('\n', start)) != std::string::npos) {
            out.push_back(minijson::parse(all.substr(start, nl - start)));
            start = nl + 1;
        }
        return out;
    }
    // Entries of the command port that are requests (not start/kill events), in order.
    Journal requests() const {
        Journal out;
        for (auto& e : journal())
            if (e["port"].str() == "command" && e.has("mode"))
                out.push_back(e);
        return out;
    }
    // The command texts of all requests, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (auto& e : requests())
            out.push_back(e["command"].str());
        return out;
    }
    // The lines received on the delayed power-off port, in order.
    std::vector<std::string> shutdownRequests() const {
        std::vector<std::string> out;
        for (auto& e : journal())
            if (e["port"].str() == "shutdown")
                out.push_back(e["request"].str());
        return out;
    }
    // Entries whose "event" member is the given text.
    Journal events(const std::string& event) const {
        Journal out;
        for (auto& e : journal())
            if (e["event"].str() == event)
                out.push_back(e);
        return out;
    }

    // Waits (30 s guard) until pred holds for the journal.
    bool waitFor(const std::function<bool(const Journal&)>& pred) const {
        return waitUntil([&] { return pred(journal()); });
    }
    bool waitForEvent(const std::string& event, size_t count = 1) const {
        return waitFor([&](const Journal&) { return events(event).size() >= count; });
    }
    // Sends one "Power Button Pressed" line on every open power-button channel; returns how many
    // channels got it (waits until the double has handled it).
    int press() {
        size_t before = events("press").size();
        kill(pid_, SIGUSR1);
        if (!waitForEvent("press", before + 1))
            return -1;
        return static_cast<int>(events("press")[before]["channels"].integer());
    }
    // Waits for the child started with the double to end; its wait status, or -1.
    int waitChildExit() const {
        if (!waitForEvent("child-exit"))
            return -1;
        return static_cast<int>(events("child-exit")[0]["status"].integer());
    }

    void stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    // A loopback port that nothing listens on, to point the library at an absent daemon.
    static std::string closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l) != 0)
            throw std::runtime_error("no free loopback port");
        close(fd); // bound but never listening, then released: connecting is refused
        return std::to_string(ntohs(a.sin_port));
    }

    static bool waitUntil(const std::function<bool()>& cond) {
        auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > guard)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    static SysDaemonsOptions withScript(const std::string& script) {
        SysDaemonsOptions o;
        o.script = script;
        return o;
    }
    struct Saved {
        bool had = false;
        std::string value;
    };
    static void saveEnv(const char* name, Saved& s) {
        const char* v = getenv(name);
        s.had = v != nullptr;
        s.value = v ? v : "";
    }
    static void restoreEnv(const char* name, const Saved& s) {
        if (s.had)
            setenv(name, s.value.c_str(), 1);
        else
            unsetenv(name);
    }

    std::filesystem::path dir_;
    std::filesystem::path journal_;
    pid_t pid_ = -1;
    int commandPort_ = 0;
    int shutdownPort_ = 0;
    bool exported_ = false;
    Saved saved_[2];
};

} // namespace testing_support
