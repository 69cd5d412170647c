// Random read benchmark of the kit (built with -DORVANTA_BENCH=ON, never run by CTest): five rounds of
// 5000 seeded random edit units of a two-minute kit-written file through the random reader, beside
// pread of the same byte ranges. The file is read whole before each, so both run with the same (warm)
// cache.
//
//   mxfkit_random_read_bench --dir=/path/on/the/disk/to/measure [--rounds=N] [--units=N] [--keep]
//
// --keep leaves the file for the next run (and uses one left there), for profiling the reads alone.
#include <wtqx/MXFIndex.h>

#include <wtqx/MXFGCHandlers.h>
#include <wtqx/WTQXRandomReader.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    int rounds = 5, perRound = 5000;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string const a = argv[i];
        if (a.rfind("--dir=", 0) == 0)
            dir = a.substr(6);
        else if (a.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--units=", 0) == 0)
            perRound = std::max(1, std::atoi(a.c_str() + 8));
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
    std::vector<char> buffer;

    // Each round draws its own edit units and times both over the same units, each after the same
    // warming read; the figures are the medians of the rounds.
    std::vector<double> kitRates, preadRates, ratios;
    for (int round = 0; round < rounds; ++round) {
        std::mt19937 random(1000 + round);
        std::vector<std::size_t> units;
        for (int i = 0; i < perRound; ++i)
            units.push_back(random() % (at.size() - 1));
        pictures->bytes = 0;
        warm(file);
        auto const t0 = std::chrono::steady_clock::now();
        for (std::size_t u : units)
            reader->readEditUnit(0, u);
        auto const t1 = std::chrono::steady_clock::now();
        warm(file);
        auto const t1b = std::chrono::steady_clock::now();
        std::uint64_t preadBytes = 0;
        for (std::size_t u : units) {
            std::size_t const n = at[u + 1] - at[u];
            buffer.resize(n);
            ssize_t const got = pread(fd, buffer.data(), n, static_cast<off_t>(at[u]));
            if (got > 0)
                preadBytes += static_cast<std::uint64_t>(got);
        }
        auto const t2 = std::chrono::steady_clock::now();
        double const kit = perRound / std::chrono::duration<double>(t1 - t0).count();
        double const plain = perRound / std::chrono::duration<double>(t2 - t1b).count();
        kitRates.push_back(kit);
        preadRates.push_back(plain);
        ratios.push_back(kit / plain);
        std::printf("round %d: random reader %.0f edit units/s (%llu element bytes), pread %.0f edit units/s "
                    "(%llu bytes), ratio %.2f\n",
                    round + 1, kit, static_cast<unsigned long long>(pictures->bytes), plain,
                    static_cast<unsigned long long>(preadBytes), kit / plain);
    }
    close(fd);
    double const ratio = median(ratios);
    std::printf("random reader: %.0f edit units/s, pread: %.0f edit units/s, kit/pread %.2f (medians of %d "
                "rounds of %d edit units)\n",
                median(kitRates), median(preadRates), ratio, rounds, perRound);
    std::printf(
        "figure\tMXF kit random reads, edit units/s (peer: pread of the same ranges)\t%.0f\t%.0f\t%.2f"
        "\t>= 0.50\t%s\n",
        median(kitRates), median(preadRates), ratio, ratio >= 0.5 ? "met" : "MISSED");
    unlink(es.c_str());
    if (!keep)
        unlink(file.c_str());
    return 0;
}
