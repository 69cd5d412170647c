// Write speed of the recording's writer side, and a live recording on the card emulation.
//
//   mxfrec_write_bench DIR [--live-seconds N]
//
// 1. Captures 300 preset-2 pictures (50 Mb/s, 4:2:2) with eight 24-bit channels from the emulation,
//    then feeds them over and over, as fast as the writer takes them, through the source, the driver,
//    the footer filter and the file until 1 GiB is written and synced; in the same run dd writes
//    1 GiB with fdatasync into DIR. The two take turns for seven rounds, the one that goes first
//    changing from round to round, so that a busy disk slows both alike. Prints each round and the
//    medians of the rounds' ratios to dd and of the multiples of real time (29.97 edit units a second)
//    with their quartiles (goals: 0.95 of dd, 20 x real time).
// 2. Records N seconds (60) live on the emulation through the recorder: pictures delivered and
//    written, and the video queue's highest fill.
#include "Control.h"
#include "MxfWrapper.h"
#include "PxdEnc.h"

#include <benchfigure/RatioRounds.h>
#include <j4sys.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Captured {
    std::vector<std::vector<unsigned char>> pictures;
    std::vector<std::vector<std::vector<unsigned char>>> audio; // [picture][channel]
};

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

Captured capture(int count) {
    Captured c;
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    auto audio = boost::make_shared<MXfBufferControlArray>();
    audio->setQueueDepth(150);
    audio->setAlign(0);
    audio->setDefaultSize(6144);
    audio->setArraySize(8);
    audio->initialize();
    MxfRecLog log;
    PxdEnc enc(-1, 2);
    enc.setBuffers(video, audio, nullptr);
    enc.setLog(&log);
    enc.setPresetMode(2);
    MxfRec::MxfWrapInfo settings;
    settings.channelCount = 8;
    enc.setSettings(&settings);
    if (enc.initialize() != 0)
        return c;
    cmn::timecode tc;
    enc.start(tc);
    while (static_cast<int>(c.pictures.size()) < count) {
        MXfBuffer* p = video->getReady(5000);
        if (p == nullptr || (p->isLast && p->tag == -1))
            break;
        c.pictures.emplace_back(p->data, p->data + p->length);
        std::vector<std::vector<unsigned char>> channels;
        for (int ch = 0; ch < 8; ++ch) {
            MXfBuffer* a = audio->getReady(ch, 5000);
            channels.emplace_back(a ? std::vector<unsigned char>(a->data, a->data + a->length)
                                    : std::vector<unsigned char>());
        }
        c.audio.push_back(std::move(channels));
    }
    enc.stop(true);
    enc.waitCompletion(5000, nullptr);
    enc.deinitialize();
    return c;
}

struct WriterRound {
    double rate = 0; // MB/s, 0 when the file could not be written
    double realTime = 0;
};

WriterRound writerRound(Captured const& c, std::string const& dir) {
    std::string const path = dir + "/bench.mxf";
    std::filesystem::remove(path);
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    auto audio = boost::make_shared<MXfBufferControlArray>();
    audio->setQueueDepth(150);
    audio->setAlign(0);
    audio->setDefaultSize(6144);
    audio->setArraySize(8);
    audio->initialize();
    MxfRecLog log;
    MxfWrapper w;
    w.setLog(&log);
    w.setPresetMode(2);
    MxfRec::MxfWrapInfo info;
    w.getSettings(&info);
    info.channelCount = 8;
    info.editRateNumerator = 30000;
    info.editRateDenominator = 1001;
    info.dropFrame = true;
    w.setSettings(&info);
    w.setBuffers(video, audio, nullptr);
    if (w.initialize(path) != 0) {
        std::printf("cannot open %s\n", path.c_str());
        return {};
    }
    cmn::timecode start(cmn::frame_mode(cmn::FRAME_MODE_29D));
    start.frame = 107892;
    std::uint64_t const target = 1ull << 30;
    std::uint64_t bytes = 0;
    long units = 0;
    auto const t0 = Clock::now();
    w.start(start);
    std::thread producer([&] {
        for (std::size_t i = 0; bytes < target; ++i, ++units) {
            std::size_t const k = i % c.pictures.size();
            MXfBuffer* p = video->getFree(-1);
            p->keepDataResize(static_cast<int>(c.pictures[k].size()), false);
            std::copy(c.pictures[k].begin(), c.pictures[k].end(), p->data);
            p->tag = start.mode.mode->frame_to_tc9pin(start.frame + static_cast<int>(i)).value;
            p->isLast = false;
            bytes += c.pictures[k].size();
            for (int ch = 0; ch < 8; ++ch) {
                MXfBuffer* a = audio->getFree(ch, -1);
                a->keepDataResize(0, false);
                a->append(c.audio[k][static_cast<std::size_t>(ch)].data(),
                          static_cast<int>(c.audio[k][static_cast<std::size_t>(ch)].size()));
                a->itemCount = a->length / 3;
                a->isLast = false;
                audio->setReady(ch, a);
                bytes += static_cast<std::uint64_t>(a->length);
            }
            video->setReady(p);
        }
        MXfBuffer* end = video->getFree(-1);
        end->length = 0;
        end->tag = -1;
        end->isLast = true;
        video->setReady(end);
        // As the capture side ends: a source short of samples at the end gets silence, not a wait.
        audio->terminate();
    });
    int state = 0;
    w.waitCompletion(-1, &state);
    auto const t1 = Clock::now();
    producer.join();
    w.deinitialize();
    double const s = seconds(t0, t1);
    double const size = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);

    std::printf("writer side: %ld edit units, %.0f bytes in %.2f s: %.1f MB/s, %.1f x real time\n", units,
                size, s, size / s / 1e6, units / s / 29.97);
    return {size / s / 1e6, units / s / 29.97};
}

double ddRound(std::string const& dir) {
    std::string const ddPath = dir + "/dd.bin";
    std::string const dd =
        std::string(DD) + " if=/dev/zero of='" + ddPath + "' bs=1M count=1024 conv=fdatasync 2>/dev/null";
    auto const d0 = Clock::now();
    int const rc = std::system(dd.c_str());
    auto const d1 = Clock::now();
    std::filesystem::remove(ddPath);
    double const rate = rc == 0 ? 1073741824.0 / seconds(d0, d1) / 1e6 : 0;
    std::printf("dd: %.1f MB/s\n", rate);
    return rate;
}

void writerSide(Captured const& c, std::string const& dir) {
    constexpr int kRounds = 7;
    benchfigure::RatioRounds vsDd(benchfigure::Goal::atLeast(0.95));
    benchfigure::RatioRounds realTime(benchfigure::Goal::atLeast(20));
    for (int round = 1; round <= kRounds; ++round) {
        WriterRound w;
        double dd = 0;
        if (round % 2 == 1) {
            w = writerRound(c, dir);
            dd = ddRound(dir);
        } else {
            dd = ddRound(dir);
            w = writerRound(c, dir);
        }
        if (w.rate <= 0 || dd <= 0)
            continue;
        vsDd.add(w.rate, dd);
        realTime.add(w.realTime, 1);
        std::printf("round %d: writer %.1f MB/s, dd %.1f MB/s, writer/dd %.2f\n", round, w.rate, dd,
                    w.rate / dd);
    }
    // The lines scripts/bench.sh gathers into its table.
    vsDd.print("recording library writer side, MB/s (peer: dd conv=fdatasync)", 1);
    realTime.print("recording library writer side, x real time (peer: real time)", 1);
}

void live(std::string const& dir, int secondsLive) {
    std::string path = dir + "/live.mxf";
    std::filesystem::remove(path);
    auto control = createInstance(-1, 2);
    auto* rec = dynamic_cast<MxfRec::Control*>(control.get());
    control->setPresetMode(2);
    if (control->initialize(path) != 0) {
        std::printf("live: cannot open %s\n", path.c_str());
        return;
    }
    cmn::timecode tc;
    control->start(tc);
    std::this_thread::sleep_for(std::chrono::seconds(secondsLive));
    int frames = 0;
    control->getCurrentTime(&frames, nullptr);
    control->stop(false);
    int state = 0;
    control->sync(-1, &state);
    int const high = rec && rec->videoQueue() ? rec->videoQueue()->highWater() : -1;
    control.reset();
    std::printf("live %d s: %d frames reported at the stop (delivered and written: the emulation's "
                "\"handed out\" and the source's \"EOF duration\" lines above), video queue high %d of 30\n",
                secondsLive, frames, high);
    std::filesystem::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mxfrec_write_bench DIR [--live-seconds N]\n");
        return 2;
    }
    std::string const dir = argv[1];
    int liveSeconds = 60;
    if (argc >= 4 && std::string(argv[2]) == "--live-seconds")
        liveSeconds = std::atoi(argv[3]);
    j4sys_init();
    PxdEnc::setCardLibraryFactory([](int format) { return CreateJ4AvioLib(format); });
    Captured const c = capture(300);
    if (c.pictures.empty()) {
        std::printf("no pictures captured (is the emulation's test data installed?)\n");
        return 1;
    }
    std::printf("captured %zu preset-2 pictures\n", c.pictures.size());
    writerSide(c, dir);
    live(dir, liveSeconds);
    return 0;
}
