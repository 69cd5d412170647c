// The encoder emulation's coding speed: 300 frames at preset 33 (1920 x 1080 interlaced, 4:2:0,
// 35 Mb/s, GOP 15, M 3) from the test frames, against the ffmpeg program coding the same frames
// alike in the same run, five rounds, the one that goes first changing from round to round; each
// figure is the median of the rounds' ratios with their quartiles. Goals: ratio to ffmpeg 0.8 or
// more, 1x real time (29.97 frames/s) or more.
#include "EncoderSetup.h"
#include "Mpeg2Encoder.h"

#include <benchfigure/RatioRounds.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FRAMES = 300;
constexpr int ROUNDS = 5;

double ffmpegSeconds(const avsim::Mpeg2Settings& s) {
    std::string cmd = std::string(FFMPEG) +
                      " -nostdin -loglevel error -f rawvideo -pix_fmt uyvy422 -s 960x540 -r 30000/1001"
                      " -stream_loop -1 -i " AVSIM_TESTDATA_DIR "/VideoData.yuv -frames:v " +
                      std::to_string(FRAMES) + " -vf scale=" + std::to_string(s.width) + ":" +
                      std::to_string(s.height) + ":flags=bilinear -c:v mpeg2video -pix_fmt yuv420p -b:v " +
                      std::to_string(s.bitRate) + " -maxrate " + std::to_string(s.bitRate) + " -bufsize " +
                      std::to_string(s.vbvBits) + " -g " + std::to_string(s.gop) + " -bf " +
                      std::to_string(s.anchor - 1) +
                      " -flags +ilme+ildct -top 1 -sc_threshold 1000000000 -threads " +
                      std::to_string(s.threads) + " -f null -";
    // A steady wall clock is used because the work is done in another process, whose processor
    // time this one's clock would not count.
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0)
        std::fprintf(stderr, "ffmpeg failed: %s\n", cmd.c_str());
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_EncoderAgainstFfmpeg(benchmark::State& state) {
    avsim::EncoderSetup setup(avsim::EncFormat::fromCode(2));
    setup.applyPreset(33);
    avsim::Mpeg2Settings s;
    s.width = setup.codedWidth;
    s.height = setup.codedHeight;
    s.bitRate = setup.bitRate;
    s.vbr = setup.vbrMode != 0;
    s.vbvBits = static_cast<int>(setup.vbvSize);
    s.gop = setup.nPara;
    s.anchor = setup.mPara;

    std::ifstream in(AVSIM_TESTDATA_DIR "/VideoData.yuv", std::ios::binary);
    // The whole file is in memory before any timing starts, so the encoder's figure holds no disk
    // reads.
    std::vector<std::uint8_t> video((std::istreambuf_iterator<char>(in)), {});
    // Division drops an incomplete last frame. A missing or too short file gives 0 and must stop
    // here, as the frame index below is taken modulo this count.
    const size_t frames = video.size() / avsim::Mpeg2Encoder::SOURCE_FRAME;
    if (frames == 0) {
        state.SkipWithError("no test frames");
        return;
    }
    for (auto _ : state) {
        benchfigure::RatioRounds vsFfmpeg(benchfigure::Goal::atLeast(0.80));
        benchfigure::RatioRounds realTime(benchfigure::Goal::atLeast(1.00));
        for (int round = 0; round < ROUNDS; ++round) {
            double ours = 0, theirs = 0;
            size_t pictures = 0;
            // Codes all frames with a fresh encoder, so no round inherits state from the one
            // before. Opening it is not timed. On false the error is already set on the state and
            // the caller must leave the benchmark.
            auto encode = [&]() -> bool {
                avsim::Mpeg2Encoder enc;
                std::string error;
                if (!enc.open(s, &error)) {
                    state.SkipWithError(error.c_str());
                    return false;
                }
                std::vector<avsim::EsPicture> out;
                auto t0 = std::chrono::steady_clock::now();
                for (int i = 0; i < FRAMES; ++i) {
                    out.clear();
                    // Starts again at the first frame when the file runs out, as ffmpeg's looped
                    // input does: with 10 frames in the file, i = 23 takes frame 3.
                    enc.encode(video.data() + (i % frames) * avsim::Mpeg2Encoder::SOURCE_FRAME, out);
                    pictures += out.size();
                }
                out.clear();
                // The flush belongs inside the timed span, since pictures still held back are part
                // of the 300 frames' work.
                enc.flush(out);
                pictures += out.size();
                ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                return true;
            };
            // The encoder goes first in rounds 0, 2 and 4 and ffmpeg in 1 and 3, so an effect of
            // going second does not fall on one side only.
            if (round % 2 == 0) {
                if (!encode())
                    return;
                theirs = ffmpegSeconds(s);
            } else {
                theirs = ffmpegSeconds(s);
                if (!encode())
                    return;
            }
            const double fps = FRAMES / ours, ffFps = FRAMES / theirs;
            // Our figure comes first and the peer's second: 300 frames in 5 s against 6 s are 60
            // and 50 frames/s, a ratio of 1.2, and about 2.0 against real time.
            vsFfmpeg.add(fps, ffFps);
            realTime.add(fps, 30000.0 / 1001.0);
            std::printf("round %d: encoder %.1f frames/s (%zu pictures out), ffmpeg program %.1f frames/s "
                        "(its start-up included), ratio %.2f\n",
                        round + 1, fps, pictures, ffFps, fps / ffFps);
        }
        state.counters["ratio"] = vsFfmpeg.ratio().median;
        state.counters["x_real_time"] = realTime.ratio().median;
        vsFfmpeg.print("MPEG-2 encoder emulation, frames/s (peer: ffmpeg program)", 1);
        realTime.print("MPEG-2 encoder emulation, frames/s (peer: real time 29.97)", 1);
    }
}

// One iteration already holds all the rounds; left to itself the library could repeat the whole
// set. The time it reports includes the ffmpeg runs, so the counters are the figures to read.
BENCHMARK(BM_EncoderAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
