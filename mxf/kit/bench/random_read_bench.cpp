// Random read benchmark of the kit (built with -DORVANTA_BENCH=ON, never run by CTest): 1000 seeded
// random edit units of a two-minute kit-written file through the random reader, beside pread of the
// same byte ranges. The file is read once before both, so both run with the same (warm) cache.
//
//   mxfkit_random_read_bench --dir=/path/on/the/disk/to/measure
#include "MXFIndex.h"

#include <wtqx/MXFGCHandlers.h>
#include <wtqx/WTQXRandomReader.h>

#include <boost/make_shared.hpp>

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

} // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--dir=", 0) == 0)
            dir = std::string(argv[i]).substr(6);
    std::string const es = dir + "/random_bench.m2v";
    std::string const file = dir + "/random_bench.mxf";
    if (run({FFMPEG,       "-hide_banner", "-loglevel",
             "error",      "-y",           "-f",
             "lavfi",      "-i",           "testsrc=size=1920x1080:rate=25",
             "-frames:v",  "3000",         "-c:v",
             "mpeg2video", "-pix_fmt",     "yuv422p",
             "-b:v",       "50M",          "-g",
             "12",         "-bf",          "2",
             "-f",         "mpeg2video",   es}) != 0 ||
        run({MXFKIT_WRITE, "--format", "mpeg2", "--es", es, "--rate", "25/1", file}) != 0) {
        std::cerr << "cannot make the two-minute file\n";
        return 1;
    }

    // Warm the cache the same way for both.
    {
        int const warm = open(file.c_str(), O_RDONLY);
        std::vector<char> chunk(1 << 20);
        while (warm >= 0 && read(warm, chunk.data(), chunk.size()) > 0) {
        }
        if (warm >= 0)
            close(warm);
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
    std::mt19937 random(1000);
    std::vector<std::size_t> units;
    for (int i = 0; i < 1000; ++i)
        units.push_back(random() % (at.size() - 1));

    auto pictures = boost::make_shared<Pictures>();
    reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(pictures, pictures.get()));
    auto const t0 = std::chrono::steady_clock::now();
    for (std::size_t u : units)
        reader->readEditUnit(0, u);
    auto const t1 = std::chrono::steady_clock::now();

    int const fd = open(file.c_str(), O_RDONLY);
    std::vector<char> buffer;
    std::uint64_t preadBytes = 0;
    auto const t2 = std::chrono::steady_clock::now();
    for (std::size_t u : units) {
        std::size_t const n = at[u + 1] - at[u];
        buffer.resize(n);
        ssize_t const got = pread(fd, buffer.data(), n, static_cast<off_t>(at[u]));
        if (got > 0)
            preadBytes += static_cast<std::uint64_t>(got);
    }
    auto const t3 = std::chrono::steady_clock::now();
    close(fd);

    double const kit = std::chrono::duration<double>(t1 - t0).count();
    double const plain = std::chrono::duration<double>(t3 - t2).count();
    std::printf("random reader: %.0f edit units/s (%llu element bytes)\n", 1000 / kit,
                static_cast<unsigned long long>(pictures->bytes));
    std::printf("pread:         %.0f edit units/s (%llu bytes)\n", 1000 / plain,
                static_cast<unsigned long long>(preadBytes));
    std::printf("kit/pread:     %.2f\n", plain / kit);
    unlink(es.c_str());
    unlink(file.c_str());
    return 0;
}
