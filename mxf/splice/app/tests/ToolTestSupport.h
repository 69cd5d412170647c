// What the append and salvage tests share: programs run with an argument vector (never a shell),
// recordings made by the recording library's harness on the card emulation, and the independent
// readers (st377.py, ffprobe, mediainfo) that judge the results.
#pragma once

#include <j4sys_cmd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tooltest {

namespace fs = std::filesystem;

struct Result {
    int status = -1; // exit status, -1 when the program did not exit
    std::string out; // standard output
    std::string err; // standard error
};

inline std::string readAll(fs::path const& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(fs::path const& p, std::string const& s) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

// Runs a program with the given environment additions; output captured through files.
inline Result runArgs(std::vector<std::string> const& args,
                      std::map<std::string, std::string> const& env = {}, fs::path const& cwd = {}) {
    Result r;
    std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string outPath = tmp + "/splice-out.XXXXXX", errPath = tmp + "/splice-err.XXXXXX";
    int const out = mkstemp(outPath.data());
    int const err = mkstemp(errPath.data());
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string const entry = *e;
        if (!env.count(entry.substr(0, entry.find('='))))
            envText.push_back(entry);
    }
    for (auto const& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto const& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
    opts.stdout_fd = out;
    opts.stderr_fd = err;
    opts.envp = envp.data();
    std::string const dir = cwd.string();
    if (!dir.empty())
        opts.cwd = dir.c_str();
    pid_t const pid = j4sys_spawn(args[0].c_str(), argv.data(), &opts);
    if (pid > 0) {
        int const st = j4sys_spawn_wait(pid);
        r.status = st >= 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    close(out);
    close(err);
    r.out = readAll(outPath);
    r.err = readAll(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return r;
}

inline std::vector<std::string> linesOf(std::string const& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

inline std::string st377(std::string const& command, fs::path const& file) {
    return runArgs({PYTHON3, ST377_PY, command, file.string()}).out;
}

inline long long ffprobeFrames(fs::path const& file) {
    Result const r =
        runArgs({FFPROBE, "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=nb_read_frames", "-of", "default=nw=1:nk=1", file.string()});
    return r.out.empty() ? -1 : std::atoll(r.out.c_str());
}

inline long long mediainfoFrames(fs::path const& file) {
    Result const r = runArgs({MEDIAINFO, "--Inform=Video;%FrameCount%", file.string()});
    return r.out.empty() ? -1 : std::atoll(r.out.c_str());
}

inline std::string sha256(fs::path const& file) {
    return runArgs({"/usr/bin/sha256sum", file.string()}).out.substr(0, 64);
}

inline bool sameBytes(fs::path const& a, fs::path const& b) {
    return runArgs({"/usr/bin/cmp", "-s", a.string(), b.string()}).status == 0;
}

// Content packages whose every element st377.py finds whole: a package opens with a system item; it
// counts when it has as many essence elements as the first package.
inline long long wholePackages(fs::path const& file) {
    std::string const system = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00";
    std::string const partition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.";
    std::vector<int> elements;
    bool open = false;
    for (std::string const& line : linesOf(st377("dump", file))) {
        std::istringstream f(line);
        std::string letter, offset, key;
        if (!(f >> letter >> offset >> key) || letter != "E")
            continue;
        if (key == system) {
            elements.push_back(0);
            open = true;
        } else if (key.rfind(partition, 0) == 0) {
            open = false;
        } else if (open && key.rfind("06.0E.2B.34.01.02.01.", 0) == 0) {
            ++elements.back();
        }
    }
    long long whole = 0;
    for (int n : elements)
        whole += !elements.empty() && n == elements.front() && n > 0;
    return whole;
}

// The partition packs as "kind status footer" per pack ("X" lines of st377.py).
inline std::vector<std::string> packs(fs::path const& file) {
    std::vector<std::string> out;
    for (std::string const& line : linesOf(st377("structure", file))) {
        if (line.rfind("X ", 0) != 0)
            continue;
        std::istringstream f(line);
        std::string x, offset, kind, status, version, kag, thisP, previous, footer;
        f >> x >> offset >> kind >> status >> version >> kag >> thisP >> previous >> footer;
        out.push_back(kind + " " + status + " " + footer);
    }
    return out;
}

// Recordings made once per test program by the recording library's harness on the card emulation,
// in a folder removed at the end.
class Recordings : public ::testing::Environment {
public:
    static Recordings& get() {
        static Recordings* instance = nullptr;
        if (!instance) {
            instance = new Recordings;
            ::testing::AddGlobalTestEnvironment(instance);
        }
        return *instance;
    }

    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }

    fs::path const& dir() {
        if (dir_.empty()) {
            std::string base = (fs::temp_directory_path() / "splice-rec.XXXXXX").string();
            if (mkdtemp(base.data()))
                dir_ = base;
            fs::create_directories(dir_ / "root/usr/share/orvanta/TestData");
            for (char const* name : {"VideoData.yuv", "AudioData.pcm"})
                fs::create_symlink(fs::path(AVSIM_TESTDATA_DIR) / name,
                                   dir_ / "root/usr/share/orvanta/TestData" / name);
        }
        return dir_;
    }

    std::map<std::string, std::string> harnessEnv() {
        return {{"QV_ROOT", (dir() / "root").string()}, {"QIRA_SYSTEM_V_FREQ", "120"}};
    }

    // A complete recording of `frames` frames starting at `start`.
    fs::path complete(int frames, std::string const& start = "01:00:00;00") {
        fs::path const file =
            dir() / ("complete-" + std::to_string(frames) + "-" + start.substr(0, 2) + ".mxf");
        if (!fs::exists(file)) {
            Result const r = runArgs(
                {HARNESS, "--frames", std::to_string(frames), "--start", start, file.string()}, harnessEnv());
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        }
        return file;
    }

    // A recording whose writer was killed (SIGKILL) after about `frames` frames, as it was at the kill.
    fs::path killed(int frames) {
        fs::path const file = dir() / ("killed-" + std::to_string(frames) + ".mxf");
        if (fs::exists(file))
            return file;
        fs::path const growing = dir() / ("growing-" + std::to_string(frames) + ".mxf");
        std::vector<std::string> args = {HARNESS, "--frames", "100000", growing.string()};
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            envText.push_back(*e);
        for (auto const& [k, v] : harnessEnv())
            envText.push_back(k + "=" + v);
        std::vector<char*> envp, argv;
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int const null = open("/dev/null", O_WRONLY);
        j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
        opts.stdout_fd = null;
        opts.stderr_fd = null;
        opts.envp = envp.data();
        pid_t const pid = j4sys_spawn(HARNESS, argv.data(), &opts);
        close(null);
        // The file grows by one content package per frame; the count is taken from the file itself.
        for (int i = 0; i < 600; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fs::exists(growing) &&
                fs::file_size(growing) > 16384 + static_cast<uintmax_t>(frames) * 61500)
                break;
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            j4sys_spawn_wait(pid);
        }
        fs::rename(growing, file);
        return file;
    }

    // A fresh copy of a recording to work on.
    fs::path copy(fs::path const& from, fs::path const& to) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }

private:
    fs::path dir_;
};

} // namespace tooltest
