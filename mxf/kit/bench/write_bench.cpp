// 60 s of 1080i25 MPEG-2 4:2:2 at 50 Mb/s with four 24-bit PCM channels, written by the kit through
// its file device, beside dd of as many bytes and ffmpeg's stream copy of the same essence into MXF,
// each timed with its fsync, in the same run and folder: eleven rounds after one that is not counted,
// each of six writes of the kit, the driver and dd in turn and one of ffmpeg, each figure the median
// of the rounds' ratios with their quartiles.
//
// The folder is a tmpfs of the run's own mount namespace, mounted over the given one (the essence
// is made there too). On this machine's virtual disk the rounds were decided by the disk and the
// neighbours' I/O, not by the writers: beside a test suite dd's own rate ran from 407 to 1,288 MB/s
// within one run, and the driver's lower quartile fell to 0.47 of dd with its processor time that
// of the kit's writer. In memory every side still makes its file and its fsync (a no-op there), and
// the ratio is of the writers' own work: the kit's copy of the essence into the file against dd's
// copy of zeroes into it.
//
//   mxfkit_write_bench --dir=/folder/for/the/run (needs root: the mount namespace and the tmpfs)
#include "MXFGCIndexer.h"
#include "MXFGCMuxer.h"
#include "MXFWriter.h"
#include <wtqx/MXFIndex.h>

#include <wtqx/FileDevice.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXKit.h>

#include <benchfigure/MemoryMedium.h>
#include <benchfigure/RatioRounds.h>
#include <benchmark/benchmark.h>
#include <boost/iostreams/stream.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folder = ".";
constexpr int ROUNDS = 11, PASSES = 6;
uint64_t kitBytes = 0, driverBytes = 0;

bool run(std::vector<std::string> const& argv) {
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
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool exists(std::string const& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && st.st_size > 0;
}

void syncFile(std::string const& path) {
    int const fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string es() {
    return folder + "/bench-1080i25-422.m2v";
}
std::string pcm() {
    return folder + "/bench-4ch-24bit.wav";
}

void makeEssence() {
    if (!exists(es()))
        run({FFMPEG,
             "-hide_banner",
             "-loglevel",
             "error",
             "-y",
             "-f",
             "lavfi",
             "-i",
             "testsrc2=size=1920x1080:rate=25",
             "-t",
             "60",
             "-c:v",
             "mpeg2video",
             "-pix_fmt",
             "yuv422p",
             "-b:v",
             "50M",
             "-minrate",
             "50M",
             "-maxrate",
             "50M",
             "-bufsize",
             "17825792",
             "-g",
             "12",
             "-bf",
             "2",
             "-flags",
             "+ilme+ildct",
             "-top",
             "1",
             es()});
    if (!exists(pcm()))
        run({FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "sine=frequency=1000:sample_rate=48000", "-t", "60", "-ac", "4", "-c:a", "pcm_s24le", pcm()});
}

std::vector<std::string> pictures(std::string const& bytes) {
    std::vector<std::size_t> starts;
    bool seen = false;
    for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
        if (bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 1)
            continue;
        unsigned char const c = static_cast<unsigned char>(bytes[i + 3]);
        if (c == 0xB3 || c == 0xB8 || c == 0x00) {
            if (starts.empty() || seen) {
                starts.push_back(i);
                seen = false;
            }
            if (c == 0x00)
                seen = true;
        }
    }
    std::vector<std::string> out;
    for (std::size_t k = 0; k < starts.size(); ++k)
        out.push_back(
            bytes.substr(starts[k], (k + 1 < starts.size() ? starts[k + 1] : bytes.size()) - starts[k]));
    return out;
}

KLVKey K(std::initializer_list<unsigned> b) {
    KLVKey k;
    std::size_t i = 0;
    for (unsigned v : b)
        k[i++] = static_cast<unsigned char>(v);
    return k;
}

struct Essence {
    std::vector<std::string> units;
    std::string sound;
};

Essence const& essence() {
    static Essence const e = [] {
        Essence out;
        std::ifstream in(es(), std::ios::binary);
        std::string const all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out.units = pictures(all);
        std::ifstream wav(pcm(), std::ios::binary);
        out.sound.assign((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
        return out;
    }();
    return e;
}

// The kit's writer with its fsync: MB/s, or 0 when the write failed.
double kitWrite() {
    auto const& units = essence().units;
    std::string const& sound = essence().sound;
    std::size_t const perFrame = 1920 * 4 * 3;
    KLVKey const header =
        K({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x02, 0x04, 0x00});
    KLVKey const body =
        K({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x03, 0x04, 0x00});
    KLVKey const footer =
        K({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x04, 0x04, 0x00});
    KLVKey const picture =
        K({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00});
    KLVKey const audio =
        K({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x16, 0x01, 0x01, 0x00});
    std::string const path = folder + "/bench-kit.mxf";
    {
        auto const start = std::chrono::steady_clock::now();
        wtqx::file_device device;
        device.open(path, std::ios::out, wtqx::file_device::sequentialAccess);
        boost::iostreams::stream<wtqx::file_device> out(device);
        {
            MXFWriter writer(out);
            MXFStructureHandler& structure = *writer.getStructureHandler();
            MXFGCMuxer gc(writer.getEssenceHandler());
            MXFIndexTableSegment segment;
            segment.indexEditRate = MXFRational{25, 1};
            segment.indexSID = 2;
            segment.bodySID = 1;
            MXFMPEGIndexer indexer(*gc.getStructureHandler(), *gc.getEssenceHandler(), gc.getLocator(),
                                   segment);
            structure.startStream();
            MXFPartitionValue v;
            v.kagSize = 512;
            structure.startPartition(header, v, 0);
            structure.endPartition(header);
            MXFPartitionValue b = v;
            b.bodySID = 1;
            structure.startPartition(body, b, 0);
            indexer.startEssence(512);
            std::size_t at = 44;
            for (auto const& u : units) {
                indexer.startEditUnit();
                indexer.startVBEDelta(0);
                indexer.pictureElement(picture, reinterpret_cast<unsigned char const*>(u.data()), u.size());
                if (at + perFrame > sound.size())
                    at = 44;
                indexer.soundElement(audio, reinterpret_cast<unsigned char const*>(sound.data() + at),
                                     perFrame);
                at += perFrame;
                indexer.endVBEDelta();
                indexer.endEditUnit();
            }
            indexer.endEssence();
            structure.endPartition(body);
            // The footer's index in segments that fit their 2-byte item lengths.
            std::vector<MXFIndexTableSegment> segments;
            for (std::size_t s = 0; s < segment.indexEntryArray.size(); s += 5000) {
                MXFIndexTableSegment part = segment;
                part.indexStartPosition = static_cast<int64_t>(s);
                part.indexEntryArray.assign(
                    segment.indexEntryArray.begin() + static_cast<long>(s),
                    segment.indexEntryArray.begin() +
                        static_cast<long>(std::min(s + 5000, segment.indexEntryArray.size())));
                part.indexDuration = static_cast<int64_t>(part.indexEntryArray.size());
                segments.push_back(part);
            }
            std::ostringstream aside;
            {
                GenericKLVWriter w(aside);
                MXFIndexCoder c(w);
                c.startIndex();
                for (auto const& s : segments)
                    c.handle(s);
                c.endIndex();
            }
            MXFPartitionValue f = v;
            f.indexSID = 2;
            f.indexByteCount = (aside.str().size() + 20 + 511) / 512 * 512;
            structure.startPartition(footer, f, 0);
            MXFIndexCoder coder(*writer.getIndexHandler());
            coder.startIndex();
            for (auto const& s : segments)
                coder.handle(s);
            coder.endIndex();
            structure.endPartition(footer);
            structure.randomIndex(MXFRandomIndex());
            structure.endStream(false);
        }
        out.flush();
        bool const good = out.good();
        out.close();
        syncFile(path);
        double const seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        struct stat st;
        stat(path.c_str(), &st);
        kitBytes = static_cast<uint64_t>(st.st_size);
        return good ? kitBytes / seconds / 1e6 : 0;
    }
}

class Bytes : public WTQXSourceBuffer {
public:
    Bytes(char const* data, std::size_t size)
        : data_(reinterpret_cast<unsigned char const*>(data)), size_(size) {}
    unsigned char const* get() const override { return data_; }
    std::size_t size() const override { return size_; }

private:
    unsigned char const* data_;
    std::size_t size_;
};

// The recording's path: the same pictures and four channels through the driver and the kit's writer.
class BenchSource : public WTQXSource {
public:
    BenchSource(std::vector<std::string> const& units, std::string const& sound)
        : units_(units), sound_(sound) {
        WTQXProductIdentification id;
        id.companyName = L"Qira";
        id.productName = L"write bench";
        auto m = boost::make_shared<WTQXDefaultMetadata>(id);
        m->version = 0x0103;
        m->essenceFormat = ESSENCE_FORMAT_MPEG_ES;
        m->editRate = MXFRational{25, 1};
        m->bitRate = 50000000;
        m->profileAndLevel = 0x82;
        m->maxGOP = 12;
        m->bPictureCount = 2;
        m->channelCount = 4;
        m->quantizationBits = 24;
        m->startTimecode = 90000;
        m->duration = static_cast<std::int64_t>(units.size());
        metadata_ = m;
    }
    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override { return metadata_; }
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override { return {}; }
    bool hasPictureMetadata() override { return false; }
    bool useSingleBodyPartition() override { return false; }
    bool isCBEVideoEssence() override { return false; }
    bool isSeekable() override { return false; }
    bool seekEditUnit(long) override { return false; }
    bool nextEditUnit() override {
        if (next_ >= units_.size())
            return false;
        current_ = next_++;
        return true;
    }
    WTQXUserStamp getUserStamp() override { return WTQXUserStamp{}; }
    WTQXMetadataItems getPackageMetadata() override {
        return {{0x83, metadata_->getSourcePackageUID().getBytes()}};
    }
    WTQXMetadataItems getPictureMetadata() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override {
        return boost::make_shared<Bytes>(units_[current_].data(), units_[current_].size());
    }
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) override {
        std::size_t const perChannel = 1920 * 3;
        std::size_t const at =
            44 + ((current_ * 4 + channel) * perChannel) % (sound_.size() - 44 - perChannel);
        return boost::make_shared<Bytes>(sound_.data() + at, perChannel);
    }
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override { return {}; }

private:
    std::vector<std::string> const& units_;
    std::string const& sound_;
    boost::shared_ptr<WTQXDefaultMetadata> metadata_;
    std::size_t next_ = 0;
    std::size_t current_ = 0;
};

double driverWrite() {
    auto const& units = essence().units;
    std::string const& sound = essence().sound;
    std::string const path = folder + "/bench-driver.mxf";
    {
        auto const start = std::chrono::steady_clock::now();
        wtqx::file_device device;
        device.open(path, std::ios::out, wtqx::file_device::sequentialAccess);
        auto out = boost::make_shared<boost::iostreams::stream<wtqx::file_device>>(device);
        createWTQXDriver(boost::make_shared<BenchSource>(units, sound))->write(createWTQXWriter(out));
        out->flush();
        bool const good = out->good();
        out->close();
        syncFile(path);
        double const seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        struct stat st;
        stat(path.c_str(), &st);
        driverBytes = static_cast<uint64_t>(st.st_size);
        return good ? driverBytes / seconds / 1e6 : 0;
    }
}

// dd's bytes: as many as the larger of the two MXF files, in whole MiB.
uint64_t ddBytes() {
    return (std::max(kitBytes, driverBytes) + (1 << 20) - 1) >> 20 << 20;
}

double ddWrite() {
    std::string const path = folder + "/bench-dd.bin";
    std::string const count = std::to_string(ddBytes() >> 20);
    auto const start = std::chrono::steady_clock::now();
    run({DD, "if=/dev/zero", "of=" + path, "bs=1M", "count=" + count, "conv=fsync", "status=none"});
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ddBytes() / seconds / 1e6;
}

double ffmpegCopy() {
    std::string const path = folder + "/bench-ffmpeg.mxf";
    auto const start = std::chrono::steady_clock::now();
    run({FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-i", es(), "-i", pcm(), "-c", "copy", "-f",
         "mxf", path});
    syncFile(path);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_size / seconds / 1e6;
}

// Processor time of this process or of its finished children, in seconds.
double cpuSeconds(int who) {
    rusage u;
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Results {
    std::vector<double> kit, driver, dd, ffmpeg;
    benchfigure::RatioRounds kitDd{benchfigure::Goal::atLeast(0.90)};
    benchfigure::RatioRounds driverDd{benchfigure::Goal::atLeast(0.95)};
    benchfigure::RatioRounds kitFfmpeg{benchfigure::Goal::atLeast(1.00)};
} results;

// The four writers in turn, eleven times over after a round that is not counted, so that a slow spell
// of the machine falls on all of them (in the reverse order every other round); each figure is the
// median of the rounds' own ratios with their quartiles.
void BM_WriteRounds(benchmark::State& state) {
    essence();
    // A round that is not counted: each writer once, so that every counted round finds its files
    // there to be overwritten and the page cache on memory already used. This machine sets a page of
    // memory up the first time it is handed out (its kernel's lazy initialisation): in the first
    // round the writers that came to untouched pages (the driver and writer in three runs, the kit
    // and dd in one) spent 0.64-1.08 s of processor time against 0.12-0.15 s in the rounds after,
    // most of it in that set-up, and that round's ratio (0.15-0.32 for the driver) lay below every
    // other.
    {
        double const kit = kitWrite(), dd = ddWrite(), driver = driverWrite(), ffmpeg = ffmpegCopy();
        std::printf(
            "round 0, not counted: kit %.1f MB/s, driver and writer %.1f MB/s, dd %.1f MB/s, ffmpeg -c copy "
            "%.1f MB/s\n",
            kit, driver, dd, ffmpeg);
    }
    for (auto _ : state) {
        double seconds = 0;
        for (int r = 0; r < ROUNDS; ++r) {
            // Each of the kit, the driver and dd writes its file PASSES times in a round, in turns,
            // and its rate in the round is of the passes' time together: a write in memory takes a
            // quarter of a second, and beside a test suite single writes of one side ran from 0.29
            // to 1.07 s of processor time within one run (the neighbours' memory traffic, the
            // kernel handing out pages), so that one write a side made a round's ratio a draw.
            // Every other pass the order is reversed, so that what the kernel still does for the
            // writer before (freeing a truncated file's pages) falls on each side in turn; the kit
            // and dd stay next to each other. ffmpeg, the third figure's peer, writes once a round.
            double kitSeconds = 0, driverSeconds = 0, ddSeconds = 0, ffmpeg = 0;
            double kitCpu = 0, driverCpu = 0, ddCpu = 0;
            bool failed = false;
            auto timedKit = [&] {
                kitCpu -= cpuSeconds(RUSAGE_SELF);
                double const rate = kitWrite();
                kitCpu += cpuSeconds(RUSAGE_SELF);
                failed |= rate == 0;
                kitSeconds += rate > 0 ? kitBytes / rate / 1e6 : 0;
            };
            auto timedDriver = [&] {
                driverCpu -= cpuSeconds(RUSAGE_SELF);
                double const rate = driverWrite();
                driverCpu += cpuSeconds(RUSAGE_SELF);
                failed |= rate == 0;
                driverSeconds += rate > 0 ? driverBytes / rate / 1e6 : 0;
            };
            auto timedDd = [&] {
                ddCpu -= cpuSeconds(RUSAGE_CHILDREN);
                double const rate = ddWrite();
                ddCpu += cpuSeconds(RUSAGE_CHILDREN);
                ddSeconds += ddBytes() / rate / 1e6;
            };
            if (r % 2 == 1)
                ffmpeg = ffmpegCopy();
            for (int p = 0; p < PASSES; ++p) {
                if ((r * PASSES + p) % 2 == 0) {
                    timedKit();
                    timedDd();
                    timedDriver();
                } else {
                    timedDriver();
                    timedDd();
                    timedKit();
                }
            }
            if (r % 2 == 0)
                ffmpeg = ffmpegCopy();
            double const kit = failed ? 0 : PASSES * kitBytes / kitSeconds / 1e6;
            double const driver = failed ? 0 : PASSES * driverBytes / driverSeconds / 1e6;
            double const dd = PASSES * ddBytes() / ddSeconds / 1e6;
            if (kit == 0 || driver == 0) {
                state.SkipWithError("write failed");
                return;
            }
            results.kit.push_back(kit);
            results.driver.push_back(driver);
            results.dd.push_back(dd);
            results.ffmpeg.push_back(ffmpeg);
            results.kitDd.add(kit, dd);
            results.driverDd.add(driver, dd);
            results.kitFfmpeg.add(kit, ffmpeg);
            seconds += kitSeconds / PASSES;
            std::printf(
                "round %d: kit %.1f MB/s, driver and writer %.1f MB/s, dd %.1f MB/s, ffmpeg -c copy %.1f "
                "MB/s; kit/dd %.2f, driver/dd %.2f; processor time of the %d writes kit %.2f s, driver and "
                "writer "
                "%.2f s, dd %.2f s\n",
                r + 1, kit, driver, dd, ffmpeg, kit / dd, driver / dd, PASSES, kitCpu, driverCpu, ddCpu);
        }
        state.SetIterationTime(seconds / ROUNDS);
    }
    state.counters["kit MB/s"] = median(results.kit);
    state.counters["dd MB/s"] = median(results.dd);
}

BENCHMARK(BM_WriteRounds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dir=", 6) == 0)
            folder = argv[i] + 6;
        else
            rest.push_back(argv[i]);
    }
    // Before any thread: the essence (410 MB) and the four writers' files (415 MB each) fit with room.
    benchfigure::MemoryMedium const medium(folder, 2600, "mxfkitwritebench");
    if (!medium.ok()) {
        std::fprintf(stderr, "mxfkit_write_bench: the medium in memory: %s\n", medium.error().c_str());
        return 1;
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    makeEssence();
    benchmark::RunSpecifiedBenchmarks();
    if (results.kit.empty())
        return 1;
    std::printf(
        "medians of %d rounds: kit %.1f MB/s, driver and writer %.1f MB/s, dd %.1f MB/s, ffmpeg -c copy "
        "%.1f MB/s\n",
        ROUNDS, median(results.kit), median(results.driver), median(results.dd), median(results.ffmpeg));
    results.kitDd.print("MXF kit writer with fsync, MB/s (peer: dd conv=fsync)", 1);
    results.driverDd.print("MXF driver and writer with fsync, MB/s (peer: dd conv=fsync)", 1);
    results.kitFfmpeg.print("MXF kit writer with fsync, MB/s (peer: ffmpeg -c copy)", 1);
    for (char const* name : {"/bench-kit.mxf", "/bench-driver.mxf", "/bench-dd.bin", "/bench-ffmpeg.mxf"})
        std::remove((folder + name).c_str());
    return 0;
}
