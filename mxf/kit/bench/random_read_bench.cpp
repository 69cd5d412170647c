// Random read benchmark of the kit (built with -DORVANTA_BENCH=ON, never run by CTest): seeded random
// edit units of a two-minute kit-written file through the random reader, beside pread of the same byte
// ranges, the file in the page cache for both (read whole once). The two take turns in slices of 200
// edit units (the same units for both in a slice, the one that goes first changing from turn to turn);
// a round of turns gives one ratio of the two rates, and the figure is the median of the rounds'
// ratios with their quartiles (goal at least 0.95).
//
// What each side does for an edit unit. The kit: WTQXRandomReader::readEditUnit, which looks the edit
// unit's byte range up in the index, reads it with one positional read into its page-aligned range
// buffer, parses the range's KLV elements where they lie (system items, fill, the picture) and hands
// the picture element to the essence handler in place. pread: one positional read of the same byte
// range into a page-aligned buffer, nothing more. Both read the same byte ranges (the bytes each side
// asks the kernel for are counted from /proc/self/io and must match, else the benchmark fails), from
// the page cache, into memory allocated before the timing (the two warm-up turns grow the kit's), and
// the side that goes second in a turn alternates, so neither finds the other's bytes in the
// processor's caches more often. A slice is timed by the processor time of the thread that runs
// both sides (its own user and system time, the kernel's copies included): all of either side's
// work is on the processor (the file is in the page cache), and a slice is 200 reads of a few
// microseconds, so that on a machine with more runnable threads than processors one lost time
// slice of a few milliseconds on the wall clock made one side's slice several times longer and
// the rounds' ratios ran from 0.4 to 1.0.
//
//   mxfkit_random_read_bench --dir=/path/on/the/disk/to/measure [--rounds=N] [--units=N (a slice)] [--keep]
//
// --keep leaves the file for the next run (and uses one left there), for profiling the reads alone.
#include <wtqx/MXFIndex.h>

#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>
#include <wtqx/MXFGCHandlers.h>
#include <wtqx/WTQXRandomReader.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

int run(std::vector<std::string> const& argv) {
    pid_t const pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (auto const& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Pictures : public MXFGCEssenceHandler {
public:
    bool wantsEssence(KLVKey const&, unsigned long, unsigned char*&) override { return true; }
    void pictureElement(KLVKey const&, unsigned char const*, unsigned long n) override { bytes += n; }
    void soundElement(KLVKey const&, unsigned char const*, unsigned long n) override { bytes += n; }
    void dataElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void compoundElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void changeBERLengthForm(unsigned char) override {}
    std::uint64_t bytes = 0;
};

class Positions : public MXFIndexHandler {
public:
    void startIndex() override {}
    void endIndex() override {}
    void handle(MXFIndexTableSegment const& s) override {
        for (auto const& e : s.indexEntryArray)
            offsets.push_back(e.streamOffset);
    }
    std::vector<std::uint64_t> offsets;
};

// Bytes this process has asked read calls for so far (rchar), less those of the asking itself.
class ReadBytes {
public:
    ReadBytes() : fd_(open("/proc/self/io", O_RDONLY)) {}
    ~ReadBytes() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::uint64_t now() {
        char text[512];
        ssize_t const n = pread(fd_, text, sizeof text - 1, 0);
        if (n <= 0)
            return 0;
        text[n] = 0;
        char const* at = std::strstr(text, "rchar:");
        std::uint64_t const shown = at ? std::strtoull(at + 6, nullptr, 10) : 0;
        // The value shown leaves out the read that showed it; the next one counts it.
        std::uint64_t const r = shown - asked_;
        asked_ += static_cast<std::uint64_t>(n);
        return r;
    }

private:
    int fd_;
    std::uint64_t asked_ = 0;
};

// Processor time of the calling thread, in seconds.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Reads the whole file, so that both passes start alike: its pages in the page cache, and the
// processor's caches holding the file's end rather than what the other pass just read.
void warm(std::string const& file) {
    int const fd = open(file.c_str(), O_RDONLY);
    std::vector<char> chunk(1 << 20);
    while (fd >= 0 && read(fd, chunk.data(), chunk.size()) > 0) {
    }
    if (fd >= 0)
        close(fd);
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    int rounds = 15, perSlice = 200;
    // Even: the side that goes first in a turn draws its units and reads them from a cold cache, the
    // other after it; with 25 turns the kit went first once more than pread in every round, which
    // cost its figure about 0.02 (0.87-0.89 against 0.89-0.91 with 24, three runs each).
    constexpr int kTurns = 24;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string const a = argv[i];
        if (a.rfind("--dir=", 0) == 0)
            dir = a.substr(6);
        else if (a.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--units=", 0) == 0)
            perSlice = std::max(1, std::atoi(a.c_str() + 8));
        else if (a == "--keep")
            keep = true;
    }
    std::string const es = dir + "/random_bench.m2v";
    std::string const file = dir + "/random_bench.mxf";
    bool const reuse = keep && access(file.c_str(), R_OK) == 0;
    if (!reuse && (run({FFMPEG,       "-hide_banner", "-loglevel",
                        "error",      "-y",           "-f",
                        "lavfi",      "-i",           "testsrc=size=1920x1080:rate=25",
                        "-frames:v",  "3000",         "-c:v",
                        "mpeg2video", "-pix_fmt",     "yuv422p",
                        "-b:v",       "50M",          "-g",
                        "12",         "-bf",          "2",
                        "-f",         "mpeg2video",   es}) != 0 ||
                   run({MXFKIT_WRITE, "--format", "mpeg2", "--es", es, "--rate", "25/1", file}) != 0)) {
        std::cerr << "cannot make the two-minute file\n";
        return 1;
    }

    auto reader = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(file)));
    auto positions = boost::make_shared<Positions>();
    reader->setIndexHandler(positions);
    reader->readIndex(0, true);
    std::vector<std::uint64_t> const& at = positions->offsets;
    if (at.size() < 2) {
        std::cerr << "no index\n";
        return 1;
    }
    auto pictures = boost::make_shared<Pictures>();
    reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(pictures, pictures.get()));
    int const fd = open(file.c_str(), O_RDONLY);
    std::size_t longest = 0;
    for (std::size_t u = 0; u + 1 < at.size(); ++u)
        longest = std::max<std::size_t>(longest, at[u + 1] - at[u]);
    // Allocated once, as the kit's own memory is kept from one request to the next, and page-aligned as
    // the kit's is: the kernel copies into either alike.
    std::unique_ptr<char[]> const buffer(new char[longest + 4096]);
    char* const aligned =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(buffer.get()) + 4095) / 4096 * 4096);
    ReadBytes readBytes;
    if (!readBytes.ok()) {
        std::cerr << "cannot open /proc/self/io\n";
        return 1;
    }

    // Each turn draws its own edit units; both sides read those.
    warm(file);
    std::mt19937 random(1000);
    std::vector<std::size_t> units;
    std::uint64_t kitBytes = 0, preadBytes = 0, kitAsked = 0, preadAsked = 0;
    auto draw = [&] {
        units.clear();
        for (int i = 0; i < perSlice; ++i)
            units.push_back(random() % (at.size() - 1));
    };
    auto kitSlice = [&] {
        pictures->bytes = 0;
        std::uint64_t const asked = readBytes.now();
        double const t0 = threadSeconds();
        for (std::size_t u : units)
            reader->readEditUnit(0, u);
        double const s = threadSeconds() - t0;
        kitAsked += readBytes.now() - asked;
        kitBytes += pictures->bytes;
        return s;
    };
    auto preadSlice = [&] {
        std::uint64_t const asked = readBytes.now();
        double const t0 = threadSeconds();
        for (std::size_t u : units) {
            std::size_t const n = at[u + 1] - at[u];
            ssize_t const got = pread(fd, aligned, n, static_cast<off_t>(at[u]));
            if (got > 0)
                preadBytes += static_cast<std::uint64_t>(got);
        }
        double const s = threadSeconds() - t0;
        preadAsked += readBytes.now() - asked;
        return s;
    };
    // A side's slice that comes first in a turn draws the turn's units.
    bool drawn = false;
    std::vector<benchfigure::Turns::Slice> const sides = {[&] {
                                                              if (!drawn)
                                                                  draw();
                                                              drawn = !drawn;
                                                              return kitSlice();
                                                          },
                                                          [&] {
                                                              if (!drawn)
                                                                  draw();
                                                              drawn = !drawn;
                                                              return preadSlice();
                                                          }};
    benchfigure::Turns::run(sides, 2); // warms both up
    benchfigure::RatioRounds figure(benchfigure::Goal::atLeast(0.95));
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        kitBytes = preadBytes = kitAsked = preadAsked = 0;
        std::vector<double> const seconds = benchfigure::Turns::run(sides, kTurns);
        double const n = static_cast<double>(perSlice) * kTurns;
        figure.add(n / seconds[0], n / seconds[1]);
        std::printf(
            "round %d (per second of the thread's processor time): random reader %.0f edit units/s "
            "(%llu element bytes, %llu bytes read), pread %.0f edit units/s (%llu bytes read), ratio %.2f\n",
            round + 1, n / seconds[0], static_cast<unsigned long long>(kitBytes),
            static_cast<unsigned long long>(kitAsked), n / seconds[1],
            static_cast<unsigned long long>(preadAsked), seconds[1] / seconds[0]);
        same = same && kitAsked == preadAsked && preadAsked == preadBytes;
    }
    close(fd);
    if (!same) {
        std::printf("the two sides read different bytes: the figure compares unlike work\n");
        return 1;
    }
    std::printf("both sides read the same byte ranges in every round\n");
    figure.print("MXF kit random reads, edit units/s (peer: pread of the same ranges)", 0);
    unlink(es.c_str());
    if (!keep)
        unlink(file.c_str());
    return 0;
}
