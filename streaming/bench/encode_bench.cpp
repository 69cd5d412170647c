// The capture encoders' speed: 300 frames of 1920 x 1080 I420 through "AVCEncoderLive" (6000 kbit/s,
// 29.97 frames/s) and 10 s of 48 kHz stereo through the AAC encoder (96 kbit/s) into a counting sink,
// then, in the same run, the ffmpeg program with libx264 and aac on the same files with the layer's
// settings (preset, rate, VBV, GOP, no B pictures, threads) to the null muxer; five rounds, the one
// that goes first changing from round to round, each figure the median of the rounds' ratios with
// their quartiles. Goals: 0.95 of ffmpeg's frame rate or more, and 2 x real time or more.
#include <benchfigure/RatioRounds.h>
#include <streaming_common/McHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_graph/AACEncoder.h>
#include <streaming_graph/AVCEncoder.h>
#include <streaming_graph/AVSplitter.h>
#include <streaming_graph/MediaSample.h>

#include <mediacodec/encode.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// At 29.97 frames/s this is 10.01 s of video, which matches the 10 s of audio.
constexpr int kFrames = 300;
constexpr int kRounds = 5;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kRate = 30000.0 / 1001.0;

class NamedGraph : public IMCGraphManager {
public:
    MCRESULT AddFilter(IMCComponent*, const wchar_t*) override { return MC_OK; }
    MCRESULT RemoveFilter(IMCComponent*) override { return MC_OK; }
    MCRESULT FindFilterByName(const wchar_t*, IMCComponent**) override { return MC_E_INVALIDARG; }
    MCRESULT ConnectDirect(IMCPin*, IMCPin*, IMCConnection*) override { return MC_OK; }
    MCRESULT PostEvent(unsigned, int) override { return MC_OK; }
};

// Has no thread of its own: the benchmark loop pushes each buffer through sendRef, so the feeding
// speed is set by how fast the calls return.
class Source : public BaseComponent {
public:
    explicit Source(const _tagMT& mt) { addPin(new BaseOutPin(this, mt)); }
    ~Source() override { releasePins(); }
    IMCPin* out() { return mOutPins[0]; }
    // Sends a reference, not the bytes: the sample holds just a SplitBufferRef with pointer and
    // size. The buffer must therefore outlive its use downstream, and the connection's block must
    // have room for sizeof ref.
    void sendRef(const uint8_t* data, uint32_t size) {
        IMCConnection* c = out()->getConnection();
        IMCMediaSample* s = nullptr;
        if (c->AllocSample(s) != MC_OK || !s)
            return;
        MCSampleProps* p = nullptr;
        s->GetSampleProps(p);
        SplitBufferRef ref{const_cast<uint8_t*>(data), size, 0};
        std::memcpy(p->data, &ref, sizeof ref);
        p->length = sizeof ref;
        p->type = SAMPLE_TYPE_DATA;
        // A sample that was not accepted is still ours and has to be given back here.
        if (c->SendSample(s) != MC_OK)
            s->Release();
    }
};

class Sink : public BaseComponent {
public:
    Sink() {
        auto* pin = new BaseInPin(this, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
        pin->addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
        addPin(pin);
    }
    ~Sink() override { releasePins(); }
    // Counts data samples only, so samples of other types do not inflate the printed numbers of
    // access units and AAC frames.
    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin*) override {
        if (sample->GetSampleType() == SAMPLE_TYPE_DATA)
            ++units;
        return MC_OK;
    }
    // Atomic, so the benchmark thread may read it even if samples arrive on another thread.
    std::atomic<long> units{0};
};

// Connects an output pin to the first input pin of the next component. The caller owns the
// returned connection and must end it with Disconnect and Release.
MemBuffStreamConnection* join(IMCPin* out, IMCComponent* down, int block) {
    IMCPin* in = nullptr;
    down->getPin(0, PIN_DIRECTION_INPUT, in);
    auto* c = MemBuffStreamConnection::CreateInstance(16, block);
    c->Connect(out, in);
    return c;
}

// Wall time of one complete ffmpeg run, so process start and file reading count too. Rate and peak
// rate are equal, the buffer falls back to one second at that rate when the settings name none,
// and the GOP is two seconds: int(29.97 * 2 + 0.5) = 60 frames.
double ffmpegSeconds(const mc::H264EncoderSettings& s) {
    const std::string cmd =
        std::string(FFMPEG) + " -nostdin -loglevel error -f rawvideo -pix_fmt yuv420p -s 1920x1080 -r 30000/1001 -i " +
        BENCH_DATA + "/frames1080.yuv -f s16le -ar 48000 -ac 2 -i " + BENCH_DATA +
        "/tone.pcm -c:v libx264 -preset " + mc::videoTypePreset(s.videoType) + " -tune zerolatency -b:v " +
        std::to_string(s.bitRate) + " -maxrate " + std::to_string(s.bitRate) + " -bufsize " +
        std::to_string(s.vbvBufferSize > 0 ? s.vbvBufferSize : s.bitRate) + " -g " +
        std::to_string(static_cast<int>(kRate * 2 + 0.5)) + " -bf 0 -threads " + std::to_string(mc::encodeThreads(s)) +
        " -c:a aac -b:a 96k -f null -";
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "ffmpeg failed: %s\n", cmd.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_EncodersAgainstFfmpeg(benchmark::State& state) {
    std::ifstream videoFile(std::string(BENCH_DATA) + "/frames1080.yuv", std::ios::binary);
    // Both inputs are read into memory before any timing, so our side pays for no file access
    // inside the measured loop, and the references sent later stay valid through all rounds.
    std::vector<uint8_t> video((std::istreambuf_iterator<char>(videoFile)), {});
    std::ifstream audioFile(std::string(BENCH_DATA) + "/tone.pcm", std::ios::binary);
    std::vector<uint8_t> audio((std::istreambuf_iterator<char>(audioFile)), {});
    // I420 takes 12 bits per pixel: 1920 * 1080 * 3 / 2 = 3110400 bytes a frame, so the file must
    // hold at least 933120000 bytes for 300 frames.
    const size_t frameSize = static_cast<size_t>(kWidth) * kHeight * 3 / 2;
    if (video.size() < frameSize * kFrames || audio.empty()) {
        state.SkipWithError("no benchmark input");
        return;
    }
    // The same 96 kbit/s that the ffmpeg command asks for; set before the first AAC encoder is
    // created.
    StreamingConfig::getInstance()->setAudioBitRate(96);
    benchfigure::RatioRounds vsFfmpeg(benchfigure::Goal::atLeast(0.95));
    benchfigure::RatioRounds realTimes(benchfigure::Goal::atLeast(2.00));
    double theirsFirst = 0;
    mc::H264EncoderSettings lastSettings{};
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            // Rounds 1 and 3, counted from 0, start with ffmpeg. Round 0 starts with the encoders,
            // so lastSettings is filled before its first use here.
            if (round % 2 == 1) {
                // Its settings are the layer's, the same in every round: those of the round before.
                theirsFirst = ffmpegSeconds(lastSettings);
            }
            // Each round builds its graph anew, so no encoder state carries over. This object
            // lives on the stack, so the encoders must leave it before the round ends.
            NamedGraph graph;
            AVCEncoder* h264 = AVCEncoder::CreateInstance();
            AACEncoder* aac = AACEncoder::CreateInstance();
            h264->JoinFilterGraph(&graph, L"AVCEncoderLive");
            aac->JoinFilterGraph(&graph, L"AACEncoder");
            h264->setSourceSize(kWidth, kHeight);
            h264->SetDefaultEncoderSettingExt(kWidth, kHeight, mc::fourcc("I420"), static_cast<float>(kRate),
                                              6000);
            auto* videoIn = new Source(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY));
            auto* audioIn = new Source(makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_PCM_SPLIT));
            auto* videoSink = new Sink();
            auto* audioSink = new Sink();
            IMCPin* out = nullptr;
            // The input blocks of 20 bytes carry only references. The output blocks hold encoded
            // data and are far larger: 2 MiB for video and 3000 bytes for AAC.
            std::vector<MemBuffStreamConnection*> connections{join(videoIn->out(), h264, 20),
                                                              join(audioIn->out(), aac, 20)};
            h264->getPin(0, PIN_DIRECTION_OUTPUT, out);
            connections.push_back(join(out, videoSink, 2 * 1024 * 1024));
            aac->getPin(0, PIN_DIRECTION_OUTPUT, out);
            connections.push_back(join(out, audioSink, 3000));
            // Started from the sinks back to the sources, so that each component finds the one
            // after it running when data comes.
            for (IMCComponent* c :
                 {static_cast<IMCComponent*>(videoSink), static_cast<IMCComponent*>(audioSink),
                  static_cast<IMCComponent*>(h264), static_cast<IMCComponent*>(aac),
                  static_cast<IMCComponent*>(videoIn), static_cast<IMCComponent*>(audioIn)})
                c->Run();
            const mc::H264EncoderSettings settings = h264->currentSettings();

            // The clock covers the feeding loop alone; building, starting and stopping the graph
            // stay outside.
            const auto t0 = std::chrono::steady_clock::now();
            const size_t audioBlock = 8192;
            size_t audioDone = 0;
            for (int i = 0; i < kFrames; ++i) {
                videoIn->sendRef(video.data() + static_cast<size_t>(i) * frameSize,
                                 static_cast<uint32_t>(frameSize));
                // Audio keeps pace with the pictures: 10 s over the 300 frames.
                const size_t due = audio.size() * static_cast<size_t>(i + 1) / kFrames;
                // Only whole blocks go out. With 1920000 bytes of audio, 6400 fall due per
                // picture: none is sent at the first, one at the second (12800 due), and 234 in
                // all, the last 3072 bytes being too few for a block.
                while (audioDone + audioBlock <= due) {
                    audioIn->sendRef(audio.data() + audioDone, audioBlock);
                    audioDone += audioBlock;
                }
            }
            const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            // In even rounds ffmpeg runs only now, after our measurement, so the two never compete
            // for the processor.
            const double theirs = round % 2 == 1 ? theirsFirst : ffmpegSeconds(settings);
            lastSettings = settings;
            const double fps = kFrames / ours, ffFps = kFrames / theirs;
            vsFfmpeg.add(fps, ffFps);
            // Measured against the source's own rate: the goal of 2.00 means at least 59.94
            // frames/s.
            realTimes.add(fps, kRate);
            std::printf(
                "round %d: encoders, %d frames of 1920 x 1080 and 10 s of audio (%ld access units, %ld AAC "
                "frames): %.1f frames/s; ffmpeg program, same files and settings (preset %s): %.1f frames/s "
                "(its start-up included); ratio %.2f\n",
                round + 1, kFrames, videoSink->units.load(), audioSink->units.load(), fps,
                mc::videoTypePreset(settings.videoType), ffFps, fps / ffFps);

            // The reverse of the start: the sources stop first, so nothing new enters while the
            // encoders and sinks stop.
            for (IMCComponent* c :
                 {static_cast<IMCComponent*>(videoIn), static_cast<IMCComponent*>(audioIn),
                  static_cast<IMCComponent*>(h264), static_cast<IMCComponent*>(aac),
                  static_cast<IMCComponent*>(videoSink), static_cast<IMCComponent*>(audioSink)})
                c->Stop();
            // The connections go while the components at both ends still exist; these are released
            // last.
            for (auto* c : connections) {
                c->Disconnect();
                c->Release();
            }
            h264->LeaveFilterGraph(&graph);
            aac->LeaveFilterGraph(&graph);
            for (IMCComponent* c :
                 {static_cast<IMCComponent*>(videoIn), static_cast<IMCComponent*>(audioIn),
                  static_cast<IMCComponent*>(h264), static_cast<IMCComponent*>(aac),
                  static_cast<IMCComponent*>(videoSink), static_cast<IMCComponent*>(audioSink)})
                c->Release();
        }
    state.counters["ratio"] = vsFfmpeg.ratio().median;
    state.counters["x_real_time"] = realTimes.ratio().median;
    vsFfmpeg.print("H.264 + AAC capture encoders, frames/s (peer: ffmpeg program)", 1);
    realTimes.print("H.264 + AAC capture encoders, frames/s (peer: real time 29.97)", 1);
    StreamingConfig::cleanUp();
}

// One iteration is enough, as the rounds inside supply the repetitions; more iterations would add
// further rounds to the same medians.
BENCHMARK(BM_EncodersAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
