// Start-up of the main panel: from the exec of VX2MainPanel to its NEXT view's first painted renderer
// texture (the view's marker line, in the monotonic clock), with the back-end serving (the real-back-end
// fixture), against a bare QGLWidget program's exec to its first swap, on the same Xvfb, in the same
// run, in turns (the one that goes first changing), twelve rounds, on two roots: the factory data (a
// fresh box) and one at the lists' maxima, filled through its back-end as the panels fill it (99 scenes,
// 99 projects, 990 titles; STARTUP_FILLED=0 leaves it out, another size of filledroot.py's names one).
// On the factory root every other round starts the panel as on a fresh data root of its own (without
// what it keeps there from its last run); the others start it as it starts every day (each root has had
// one uncounted start before the rounds, so the first of them is an everyday one too). Goals: the
// everyday start at most 0.5 s on either root, the panel's very first start at most 2.0 s (the median
// of those rounds and the far quartile). For a look at where the time goes:
// STARTUP_ROUNDS=n runs n rounds, STARTUP_TRACE=1 copies every line the programs print to standard
// error with its seconds since exec, and STARTUP_WRAP="<command> <argument>..." starts the panel under
// that command (a profiler: STARTUP_WRAP="perf record -g -o panel.perf --").
#include <benchfigure/RatioRounds.h>
#include <ucsfixture/RealBackEnd.h>
#include <xvfb/XvfbServer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const int kRounds =
    std::max(1, std::getenv("STARTUP_ROUNDS") ? std::atoi(std::getenv("STARTUP_ROUNDS")) : 12);
const int kGuardSeconds = 60;

double monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Runs program with its standard output on a pipe until a line holding marker (followed by the
// monotonic time "<s>.<ns>") comes; the seconds from just before the exec to that time, or a negative
// value when the line did not come within the guard. The program is then ended with SIGTERM (or has
// ended by itself).
double timeToMarker(const char* program, const char* marker, std::string& failure, bool wrapped = false) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        failure = std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words;
    if (wrapped && std::getenv("STARTUP_WRAP")) {
        std::string word;
        for (const char* c = std::getenv("STARTUP_WRAP");; ++c) {
            if (*c == ' ' || *c == '\0') {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
                if (*c == '\0')
                    break;
            } else {
                word += *c;
            }
        }
    }
    words.push_back(program);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    const double started = monotonicNow();
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        failure = std::string("spawn ") + program + ": " + std::strerror(rc);
        return -1;
    }
    double marked = -1;
    std::string buffer;
    const double deadline = started + kGuardSeconds;
    while (marked < 0 && monotonicNow() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        buffer.append(chunk, size_t(n));
        size_t end;
        while (marked < 0 && (end = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (std::getenv("STARTUP_TRACE"))
                std::fprintf(stderr, "%7.3f %s\n", monotonicNow() - started, line.c_str());
            const size_t at = line.find(marker);
            if (at != std::string::npos)
                marked = std::strtod(line.c_str() + at + std::strlen(marker), nullptr);
        }
    }
    kill(pid, SIGTERM);
    // Its output keeps flowing until it ends: drained so that it never blocks on a full pipe.
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        char chunk[4096];
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 50) > 0 && read(out[0], chunk, sizeof chunk) <= 0)
            break;
    }
    waitpid(pid, &status, 0);
    close(out[0]);
    if (marked < 0) {
        failure = std::string(program) + " gave no line \"" + marker + "\"";
        return -1;
    }
    return marked - started;
}

// A data root the panel starts on: its back-end, and what the panel keeps there between runs (gone,
// its next start is the first one).
struct Root {
    ucsfixture::RealBackEnd* backend = nullptr;
    std::string panelFolder;
    std::string xdg;
};
Root gFactory; // the factory data, as a first start of the box leaves them
Root gFilled;  // at the lists' maxima (no back-end when STARTUP_FILLED=0)
std::string gFilledSize = "maximum";

void link(const std::string& target, const std::string& at) {
    if (symlink(target.c_str(), at.c_str()) != 0 && errno != EEXIST)
        std::fprintf(stderr, "startup_bench: link %s: %s\n", at.c_str(), std::strerror(errno));
}

// The renderer's programs and test pictures, and the GUIs' private runtime folder, in the root.
void prepare(Root& r) {
    const std::string root = r.backend->root();
    mkdir((root + "/usr/lib64/orvanta").c_str(), 0755);
    link(std::string(STARTUP_SOURCE) + "/render/libgpucompose/shaders", root + "/usr/lib64/orvanta/Cg");
    link(std::string(STARTUP_BUILD) + "/render/libgpucompose/test_images",
         root + "/usr/share/orvanta/test_images");
    mkdir((root + "/run").c_str(), 0755);
    mkdir((root + "/run/xdg").c_str(), 0700);
    r.xdg = root + "/run/xdg";
    r.panelFolder = root + "/orvanta/mainpanel";
}

// The panel's environment for a start on the root.
void select(const Root& r) {
    setenv("XDG_RUNTIME_DIR", r.xdg.c_str(), 1);
    setenv("LD_LIBRARY_PATH", (r.backend->root() + "/usr/lib64").c_str(), 1);
    r.backend->applyEnvironment();
}

void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        benchfigure::RatioRounds everyday(benchfigure::Goal::atMost(0.5),
                                          benchfigure::RatioRounds::Judged::Ours);
        benchfigure::RatioRounds filled(benchfigure::Goal::atMost(0.5),
                                        benchfigure::RatioRounds::Judged::Ours);
        benchfigure::RatioRounds fresh(benchfigure::Goal::atMost(2.0),
                                       benchfigure::RatioRounds::Judged::Ours);
        std::string failure;
        auto bare = [&] { return timeToMarker(STARTUP_PEER, "first swap at monotonic ", failure); };
        // One round: the panel on a root (as a first start there, or as every day) next to the bare
        // program, the one going first changing every other round.
        auto round = [&](int r, Root& root, bool first, benchfigure::RatioRounds& figure, const char* what) {
            auto panel = [&] {
                select(root);
                if (first) {
                    std::error_code ec;
                    std::filesystem::remove_all(root.panelFolder, ec);
                }
                return timeToMarker(STARTUP_PANEL, "NEXT painted its first renderer texture at monotonic ",
                                    failure, true);
            };
            double o = -1, p = -1;
            if ((r / 2) % 2 == 0) {
                o = panel();
                p = failure.empty() ? bare() : -1;
            } else {
                p = bare();
                o = failure.empty() ? panel() : -1;
            }
            if (!failure.empty())
                return;
            figure.add(o, p);
            std::printf("round %d: VX2MainPanel %.3f s to NEXT's first renderer texture (%s), bare QGLWidget "
                        "%.3f s to its first swap\n",
                        r + 1, o, what, p);
            std::fflush(stdout);
        };
        // One uncounted start on each root, and of the bare program, before the rounds: an everyday
        // start finds what the panel kept at its last run (the system format its renderer starts in at
        // once among it), which a root made for this run holds only after one, so without it the first
        // round of each root was a first start counted as an everyday one.
        for (Root* root : {&gFactory, &gFilled}) {
            if (!root->backend || !failure.empty())
                continue;
            select(*root);
            timeToMarker(STARTUP_PANEL, "NEXT painted its first renderer texture at monotonic ", failure, true);
        }
        if (failure.empty())
            bare();
        for (int r = 0; r < kRounds && failure.empty(); ++r) {
            const bool first = r % 2 == 1;
            round(r, gFactory, first, first ? fresh : everyday,
                  first ? "the factory data, a fresh data root of the panel" : "the factory data");
            if (gFilled.backend && failure.empty())
                round(r, gFilled, false, filled, "the lists' maxima");
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        state.counters["panel_s"] = everyday.ours();
        state.counters["filled_s"] = filled.ours();
        state.counters["fresh_s"] = fresh.ours();
        state.counters["bare_s"] = everyday.peer();
        everyday.print(
            "exec to NEXT's first painted renderer texture, s (peer: bare QGLWidget program, exec to "
            "first swap)",
            3);
        if (filled.rounds() > 0)
            filled.print(
                "the same on a root filled to the size \"" + gFilledSize +
                    "\" (the maxima: 99 scenes, 99 projects, 990 titles), s (peer: bare QGLWidget program)",
                3);
        if (fresh.rounds() > 0)
            fresh.print(
                "the same on a fresh data root (the panel's very first start), s (peer: bare QGLWidget "
                "program)",
                3);
    }
}

BENCHMARK(BM_Startup)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    xvfb::XvfbServer xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "startup_bench: no X server: %s\n", xvfb.failure().c_str());
        return 0;
    }
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("MAINPANEL_HOST_LOG", "1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("ORVANTA_BUILD", STARTUP_BUILD, 1);
    setenv("UCS_PROGRAM", STARTUP_UCS, 1);
    setenv("SYSDAEMONS", STARTUP_SYSDAEMONS, 1);
    setenv("PTC_WORKERS", STARTUP_WORKERS, 1);
    setenv("PTC_CATALOGUE", STARTUP_CATALOGUE, 1);
    setenv("PYTHONPATH", STARTUP_PYTHONPATH, 1);
    int result = 0;
    {
        ucsfixture::RealBackEnd backend;
        if (!backend.ready()) {
            std::fprintf(stderr, "startup_bench: the back-end did not start: %s\n", backend.error().c_str());
            result = 1;
        } else {
            gFactory.backend = &backend;
            prepare(gFactory);
            // The second root, filled through its back-end as the panels fill one (ucsfixture.py).
            std::unique_ptr<ucsfixture::RealBackEnd> full;
            const char* filledSize = std::getenv("STARTUP_FILLED");
            if (!filledSize || std::strcmp(filledSize, "0") != 0) {
                if (filledSize)
                    gFilledSize = filledSize;
                setenv("UCSFIXTURE_FILL", gFilledSize.c_str(), 1);
                full = std::make_unique<ucsfixture::RealBackEnd>(1200);
                unsetenv("UCSFIXTURE_FILL");
                if (!full->ready()) {
                    std::fprintf(stderr, "startup_bench: the filled root's back-end did not start: %s\n",
                                 full->error().c_str());
                    result = 1;
                } else {
                    gFilled.backend = full.get();
                    prepare(gFilled);
                }
            }
            if (result == 0)
                benchmark::RunSpecifiedBenchmarks();
        }
    }
    benchmark::Shutdown();
    xvfb.stop();
    return result;
}
