// The H.264 and AAC encoder components on the codec layer: settings as tables, the skipped frames, the
// codec's life across Stop, Run and Reset, the audio-flows report, and real streams read back by
// ffprobe (an Annex B file of the access units, an ADTS file of the AAC frames).
#include "GraphTestSupport.h"

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_graph/AACEncoder.h>
#include <streaming_graph/AVCDecoder.h>
#include <streaming_graph/AVCEncoder.h>

#include <fixtures/TempRoot.h>
#include <mediacodec/frame.h>

#include <cstdio>
#include <fstream>
#include <random>

using namespace gtest_support;

namespace {

// Runs the H.264 and AAC encoders and the H.264 decoder on generated pictures and sound, and
// checks their counters, their samples and the files ffprobe reads back. Raw input travels as a
// small reference to the caller's bytes, while encoded output travels as whole samples that a sink
// records. Rig wires one encoder between a source and a sink; the decoder tests build longer
// chains by hand. Settings are made before Run, and the fixture sets up the configuration and
// monitor singletons before a test and clears them after it. The helper here returns what a shell
// command prints, or an empty string if it cannot be started.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

class NamedGraph : public IMCGraphManager {
public:
    MCRESULT AddFilter(IMCComponent*, const wchar_t*) override { return MC_OK; }
    MCRESULT RemoveFilter(IMCComponent*) override { return MC_OK; }
    MCRESULT FindFilterByName(const wchar_t*, IMCComponent**) override { return MC_E_INVALIDARG; }
    MCRESULT ConnectDirect(IMCPin*, IMCPin*, IMCConnection*) override { return MC_OK; }
    MCRESULT PostEvent(unsigned, int) override { return MC_OK; }
};

class CentreDouble : public IMonitoredControlCenter {
public:
    int onError(int, int) override { return 0; }
    int onUpdate(int) override { return 0; }
    int onThroughputNotify(int) override { return 0; }
    // Called through the monitor when audio is found to flow. The count lets a test see that the
    // report comes once and not again with later blocks.
    void conditionUnlock() override { ++unlocks; }
    int toggle(int, bool) override { return 0; }
    std::atomic<int> unlocks{0};
};

// source -> encoder -> recording sink, the encoder joined under a name.
template <class Encoder> struct Rig {
    // Takes over the caller's reference to the encoder and releases it in the destructor. The
    // source copies the media type of the encoder's input pin, with audio narrowed to the split
    // PCM subtype, so that the connection is accepted. Input blocks are 16 bytes because they
    // carry only a SplitBufferRef; outBlock must hold a whole encoded unit. Only the source is
    // started here, since the encoder still needs its settings before Run.
    Rig(Encoder* e, const wchar_t* name, int outBlock) : encoder(e) {
        source = new TestSource(makeMediaType(e->getPinCount(PIN_DIRECTION_INPUT) ? MT_MAJOR_ANY : 0, MT_SUBTYPE_ANY));
        sink = new CountingSink();
        IMCPin* in = nullptr;
        IMCPin* out = nullptr;
        encoder->getPin(0, PIN_DIRECTION_INPUT, in);
        encoder->getPin(0, PIN_DIRECTION_OUTPUT, out);
        IMCPin* sinkIn = nullptr;
        sink->getPin(0, PIN_DIRECTION_INPUT, sinkIn);
        _tagMT mt = in->getMediaType();
        mt.subType = mt.majorType == MT_MAJOR_AUDIO ? MT_SUBTYPE_PCM_SPLIT : mt.subType;
        source->out()->setMediaType(mt);
        inConnection = MemBuffStreamConnection::CreateInstance(4, 16);
        outConnection = MemBuffStreamConnection::CreateInstance(16, outBlock);
        EXPECT_EQ(inConnection->Connect(source->out(), in), MC_OK);
        EXPECT_EQ(outConnection->Connect(out, sinkIn), MC_OK);
        encoder->JoinFilterGraph(&graph, name);
        source->Run();
    }
    // The encoder stops before its source, and both connections are taken apart before the
    // components at their ends are released. The graph is a member and so outlives the encoder's
    // leave.
    ~Rig() {
        encoder->Stop();
        source->Stop();
        encoder->LeaveFilterGraph(&graph);
        inConnection->Disconnect();
        outConnection->Disconnect();
        inConnection->Release();
        outConnection->Release();
        sink->Release();
        source->Release();
        encoder->Release();
    }
    // Sends a 16-byte reference to the bytes.
    MCRESULT sendRef(const uint8_t* bytes, uint32_t size) {
        SplitBufferRef ref{const_cast<uint8_t*>(bytes), size, 0};
        std::vector<uint8_t> payload(sizeof ref);
        std::memcpy(payload.data(), &ref, sizeof ref);
        return source->send(SAMPLE_TYPE_DATA, payload);
    }
    NamedGraph graph;
    Encoder* encoder;
    TestSource* source;
    CountingSink* sink;
    MemBuffStreamConnection* inConnection;
    MemBuffStreamConnection* outConnection;
};

// UYVY noise, so the encoder spends what the bit rate allows.
std::vector<uint8_t> noiseFrame(int width, int height, std::mt19937& rng) {
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 2);
    for (auto& b : frame)
        b = static_cast<uint8_t>(rng());
    return frame;
}

class EncodersTest : public testing_support::TempRoot {
protected:
    // The monitor receives a pointer to the centre member, which stays valid until TearDown has
    // cleaned the monitor up, since the fixture's members are destroyed only after that.
    void SetUp() override {
        config = StreamingConfig::getInstance();
        monitor = StreamingMonitor::getInstance();
        monitor->initMonitor(&centre);
    }
    void TearDown() override {
        StreamingMonitor::cleanUp();
        StreamingConfig::cleanUp();
    }
    // Error output is merged into the result, so a complaint about the stream breaks the exact
    // comparison in the tests just as a wrong value does. The quotes keep a path with spaces in
    // one piece.
    std::string ffprobe(const std::string& args, const std::string& file) {
        return run("ffprobe -v error " + args + " '" + file + "' 2>&1");
    }
    StreamingConfig* config = nullptr;
    StreamingMonitor* monitor = nullptr;
    CentreDouble centre;
};

TEST_F(EncodersTest, H264Settings) {
    // Rates are given in kbit/s and kept in bit/s, so 600 becomes 600000. The buffer size depends
    // on the name and not on the rate: the live encoder has 150000 at both 600 and 2000 kbit/s,
    // the recording one has 0.
    struct Case {
        const wchar_t* name;
        int kbps;
        int bitRate;
        int vbv;
    } cases[] = {{L"AVCEncoderVOD", 600, 600000, 0}, {L"AVCEncoderLive", 600, 600000, 150000},
                 {L"AVCEncoderLive", 2000, 2000000, 150000}};
    for (const auto& k : cases) {
        Rig<AVCEncoder> rig(AVCEncoder::CreateInstance(), k.name, 65536);
        ASSERT_EQ(rig.encoder->SetDefaultEncoderSettingExt(640, 360, mc::fourcc("UYVY"), 25.0f, k.kbps), MC_OK);
        const mc::H264EncoderSettings s = rig.encoder->currentSettings();
        EXPECT_EQ(s.bitRate, k.bitRate);
        EXPECT_EQ(s.vbvBufferSize, k.vbv);
        EXPECT_EQ(s.keyIntervalSeconds, 2);
        EXPECT_EQ(s.width, 640);
        // The output type carries the parameter sets before the first Run.
        IMCPin* out = nullptr;
        rig.encoder->getPin(0, PIN_DIRECTION_OUTPUT, out);
        const _tagMT mt = out->getMediaType();
        EXPECT_EQ(mt.subType, MT_SUBTYPE_H264);
        EXPECT_EQ(mt.attributeB, 1);
        EXPECT_EQ(mt.attributeC, 4);
        EXPECT_EQ(mt.width, 640);
        ASSERT_GT(mt.formatLength, 8);
        // A four-byte start code, then 0x67, whose low five bits are 7, the NAL type of a sequence
        // parameter set. A reader of the type can therefore set up its decoder before any unit
        // arrives.
        EXPECT_EQ(std::vector<uint8_t>(mt.formatData, mt.formatData + 5), (std::vector<uint8_t>{0, 0, 0, 1, 0x67}));
    }
    EXPECT_STREQ(mc::videoTypePreset(1), "veryfast");
    EXPECT_STREQ(mc::videoTypePreset(2), "faster");
    EXPECT_STREQ(mc::videoTypePreset(11), "superfast");
    EXPECT_STREQ(mc::videoTypePreset(9), "ultrafast");
}

TEST_F(EncodersTest, H264CodecLifeAndSkippedFrames) {
    // Frames here have the raw capture size from the configuration, since the encoder compares
    // each reference's size with that frame size and not with the encode size.
    Rig<AVCEncoder> rig(AVCEncoder::CreateInstance(), L"AVCEncoderVOD", 262144);
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    ASSERT_EQ(rig.encoder->SetDefaultEncoderSettingExt(w, h, mc::fourcc("UYVY"), 25.0f, 600), MC_OK);
    EXPECT_FALSE(rig.encoder->hasCodec());
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    const void* first = rig.encoder->codecIdentity();
    ASSERT_NE(first, nullptr);
    std::mt19937 rng(7);
    std::vector<uint8_t> frame = noiseFrame(w, h, rng);
    // Only a frame of exactly width * height * 2 bytes is put into the codec. One byte less, two
    // more or none at all is skipped, yet send still returns MC_OK, so a bad frame does not stop
    // the source. The row with two bytes more names a size beyond the real buffer, so the size has
    // to be checked before the pixels are read.
    struct Case {
        uint32_t size;
        bool counted;
    } cases[] = {{static_cast<uint32_t>(frame.size()), true}, {static_cast<uint32_t>(frame.size()) - 1, false},
                 {static_cast<uint32_t>(frame.size()) + 2, false}, {0, false}};
    long put = 0;
    for (const auto& k : cases) {
        EXPECT_EQ(rig.sendRef(frame.data(), k.size), MC_OK);
        put += k.counted ? 1 : 0;
        EXPECT_EQ(rig.encoder->framesPut(), put) << k.size;
    }
    rig.encoder->Stop();
    rig.encoder->Run();
    EXPECT_EQ(rig.encoder->codecIdentity(), first); // Run after Stop keeps the codec
    rig.encoder->Stop();
    // Reset drops the codec, and the next Run makes another. The test then asks only whether there
    // is one, because a new codec may well be placed at the address of the old one.
    rig.encoder->changeStateAVCEncoder(COMPONENT_STATE_STOPPED);
    rig.encoder->Reset();
    EXPECT_FALSE(rig.encoder->hasCodec());
    rig.encoder->Run();
    EXPECT_TRUE(rig.encoder->hasCodec()); // Run after Reset makes one
}

// 2 s of noise at 640 x 360 from the raw 960 x 540 capture size: an Annex B stream ffprobe reads at
// the encode size, with a key picture every 2 s and no B pictures.
TEST_F(EncodersTest, H264StreamReadBack) {
    Rig<AVCEncoder> rig(AVCEncoder::CreateInstance(), L"AVCEncoderVOD", 262144);
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    ASSERT_EQ(rig.encoder->SetDefaultEncoderSettingExt(640, 360, mc::fourcc("UYVY"), 25.0f, 1000), MC_OK);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    // 50 frames at 25 a second cover 0 to 1.96 s. The key interval of 2 s would place the second
    // key picture at frame 50, just past the end, so exactly one is expected.
    for (int i = 0; i < 50; ++i) {
        // A moving ramp: no scene cuts, so the only key picture is the first.
        std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &frame[(static_cast<size_t>(y) * w + x) * 2];
                // In UYVY the even byte of a pixel is chroma and the odd one luma. Chroma stays
                // within 128 to 159, and the luma ramp moves by 4 a frame, which gives the encoder
                // motion without an abrupt change of picture.
                p[0] = static_cast<uint8_t>(128 + ((x + i) & 31));
                p[1] = static_cast<uint8_t>((x + y + i * 4) & 0xFF);
            }
        ASSERT_EQ(rig.sendRef(frame.data(), static_cast<uint32_t>(frame.size())), MC_OK);
    }
    const std::string path = (tempRoot.root() / "out.h264").string();
    std::ofstream file(path, std::ios::binary);
    int keys = 0, units = 0;
    for (const SeenSample& s : rig.sink->seen()) {
        if (s.type != SAMPLE_TYPE_DATA)
            continue;
        ASSERT_EQ(s.infoId, mc::AUX_VIDEO_AU);
        mc::AccessUnitRecord record;
        std::memcpy(&record, s.bytes.data(), sizeof record);
        // The sample is the 32-byte record and the unit, nothing else. Only the part behind the
        // record goes to the file, because ffprobe expects a plain Annex B stream.
        ASSERT_EQ(record.length + 32, s.length);
        EXPECT_EQ(record.pts, record.dts); // no B pictures
        keys += record.keyFrame;
        ++units;
        file.write(reinterpret_cast<const char*>(s.bytes.data() + 32), record.length);
    }
    file.close();
    // Fewer than 50 units are accepted, as the encoder may still hold some pictures when the input
    // ends.
    EXPECT_GE(units, 45);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(ffprobe("-select_streams v:0 -show_entries stream=codec_name,width,height,has_b_frames -of csv=p=0",
                      path),
              "h264,640,360,0\n");
}

// The live encoder after updateSettings from 2000 to 500 kbit/s: the later packets are less than half
// the size of the earlier ones.
TEST_F(EncodersTest, H264BitRateChangedWhileRunning) {
    Rig<AVCEncoder> rig(AVCEncoder::CreateInstance(), L"AVCEncoderLive", 262144);
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    ASSERT_EQ(rig.encoder->SetDefaultEncoderSettingExt(640, 360, mc::fourcc("UYVY"), 25.0f, 2000), MC_OK);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    std::mt19937 rng(3);
    // Each frame lives for one pass of the loop only, which works because sendRef returns after
    // the encoder has read it.
    auto feed = [&](int n) {
        for (int i = 0; i < n; ++i) {
            std::vector<uint8_t> frame = noiseFrame(w, h, rng);
            rig.sendRef(frame.data(), static_cast<uint32_t>(frame.size()));
        }
    };
    // Averages the data samples from index from onwards, at most count of them, and skips markers
    // without counting them. It returns 0 if there are none, which the check on earlier catches.
    auto meanOfLast = [&](size_t from, size_t count) {
        auto seen = rig.sink->seen();
        double sum = 0;
        size_t n = 0;
        for (size_t i = from; i < seen.size() && n < count; ++i)
            if (seen[i].type == SAMPLE_TYPE_DATA) {
                sum += seen[i].length;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    feed(50);
    const size_t before = rig.sink->seen().size();
    // Size, format and frame rate are passed with new values on purpose: a running encoder takes
    // over only the bit rate.
    ASSERT_EQ(rig.encoder->updateSettings(1280, 720, mc::fourcc("UYVY"), 30.0f, 500), MC_OK);
    EXPECT_EQ(rig.encoder->currentSettings().width, 640); // size and rate stay
    EXPECT_EQ(rig.encoder->currentSettings().bitRate, 500000);
    feed(50);
    // The first mean covers the last 25 samples before the change. The second starts 25 samples
    // after it, so that rate control has time to settle. At 25 frames a second, 2000 kbit/s allows
    // about 10000 bytes a frame and 500 kbit/s about 2500, so asking for less than half leaves a
    // wide margin.
    const double earlier = meanOfLast(before - 25, 25);
    const double later = meanOfLast(before + 25, 25);
    EXPECT_GT(earlier, 0);
    EXPECT_LT(later, earlier / 2) << earlier << " then " << later;
}

TEST_F(EncodersTest, AacSettings) {
    // The configured rate may be in bit/s or in kbit/s: 128000 and 128 both give 128. Zero and
    // negative values fall back to 96. 999 is taken as kbit/s and kept, but the parameters are
    // then reported as not valid.
    struct Case {
        int configured;
        int kbps;
    } cases[] = {{128000, 128}, {128, 128}, {0, 96}, {-5, 96}, {96000, 96}, {999, 999}};
    for (const auto& k : cases) {
        // The configuration is set before the encoder is created, so each row needs an encoder of
        // its own.
        config->setAudioBitRate(k.configured);
        AACEncoder* encoder = AACEncoder::CreateInstance();
        const bool valid = encoder->IsValidParams();
        EXPECT_EQ(encoder->codecBitRateKbps(), k.kbps) << k.configured;
        EXPECT_EQ(valid, k.kbps != 999) << k.configured; // 999 kbit/s has no index
        IMCPin* out = nullptr;
        encoder->getPin(0, PIN_DIRECTION_OUTPUT, out);
        const _tagMT mt = out->getMediaType();
        EXPECT_EQ(mt.subType, MT_SUBTYPE_AAC);
        ASSERT_EQ(mt.formatLength, 2);
        // The two bytes are an MPEG-4 AudioSpecificConfig. 0x11 0x90 is 00010 0011 0010 000 in
        // bits: object type 2 (AAC LC), frequency index 3 (48000 Hz) and 2 channels.
        EXPECT_EQ(mt.formatData[0], 0x11);
        EXPECT_EQ(mt.formatData[1], 0x90);
        uint8_t buffer[4];
        // A null length picks a different overload from the call below, which takes the length by
        // reference. Here it has to be refused with an error code and not written through.
        EXPECT_EQ(encoder->getConfigDataToPayload(buffer, nullptr), MC_E_POINTER);
        uint32_t length = 0;
        EXPECT_EQ(encoder->getConfigDataToPayload(buffer, length), MC_OK);
        EXPECT_EQ(length, 2u);
        encoder->Release();
    }
}

// 100 capture blocks of a 440 Hz tone: raw AAC frames, the audio-flows report once at the 60th block,
// ticks rising by 1024 samples, an ADTS file of them read by ffprobe as AAC LC 48000 Hz stereo.
TEST_F(EncodersTest, AacStreamReadBack) {
    config->setAudioBitRate(128);
    Rig<AACEncoder> rig(AACEncoder::CreateInstance(), L"AACEncoder", 3000);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    // 2048 stereo samples of 16 bits are 8192 bytes, the size passed to sendRef. One block makes
    // two AAC frames of 1024 samples, so 100 blocks give about 200 frames.
    std::vector<int16_t> pcm(2048 * 2);
    long sample = 0;
    for (int block = 1; block <= 100; ++block) {
        // The sample counter runs on across blocks, so the tone has no jump in phase where one
        // block meets the next.
        for (size_t i = 0; i < pcm.size(); i += 2, ++sample)
            pcm[i] = pcm[i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * sample / 48000.0));
        ASSERT_EQ(rig.sendRef(reinterpret_cast<uint8_t*>(pcm.data()), 8192), MC_OK);
        EXPECT_EQ(centre.unlocks.load(), block >= 60 ? 1 : 0) << block;
    }
    // More than the frame buffer: skipped.
    std::vector<uint8_t> big(8193);
    EXPECT_EQ(rig.sendRef(big.data(), 8193), MC_OK);
    // This counts accepted input blocks and not AAC frames, so it stays at 100 after the skipped
    // block although about 200 frames went out.
    EXPECT_EQ(rig.encoder->frameCount(), 100);

    const std::string path = (tempRoot.root() / "out.aac").string();
    std::ofstream file(path, std::ios::binary);
    int64_t lastTicks = -1;
    int frames = 0;
    for (const SeenSample& s : rig.sink->seen()) {
        if (s.type != SAMPLE_TYPE_DATA)
            continue;
        ASSERT_EQ(s.infoId, mc::AUX_AUDIO_AU);
        // 1024 samples are 213333.3 units of 100 ns.
        if (lastTicks >= 0) {
            // 1024 samples are 576000 ticks of 27 MHz. Times are rounded down to whole units, so
            // the step is 213333 or 213334, and a tolerance of 1 covers both.
            EXPECT_NEAR(static_cast<double>(s.time - lastTicks), 1024e7 / 48000, 1.0);
        }
        lastTicks = s.time;
        ++frames;
        // ADTS header: LC, 48 kHz (index 3), 2 channels.
        const uint32_t n = s.length + 7;
        // The 13-bit frame length counts the 7 header bytes and is spread over three of them. For
        // a 300-byte frame n is 307: 307 >> 11 is 0, 307 >> 3 is 0x26, and the low three bits, 3,
        // give 0x60 | 0x1F = 0x7F. Blocks of 3000 bytes keep n far below the 8191 that fit.
        const uint8_t adts[7] = {0xFF, 0xF1, 0x4C, static_cast<uint8_t>(0x80 | (n >> 11)),
                                 static_cast<uint8_t>(n >> 3), static_cast<uint8_t>(((n & 7) << 5) | 0x1F), 0xFC};
        file.write(reinterpret_cast<const char*>(adts), 7);
        file.write(reinterpret_cast<const char*>(s.bytes.data()), s.length);
    }
    file.close();
    EXPECT_GE(frames, 190); // 204800 samples: 200 frames less the encoder's delay
    EXPECT_EQ(ffprobe("-show_entries stream=codec_name,profile,sample_rate,channels -of csv=p=0", path),
              "aac,LC,48000,2\n");
    rig.encoder->Stop();
    rig.encoder->changeStateAACEncoder(COMPONENT_STATE_STOPPED);
    rig.encoder->Reset();
    EXPECT_FALSE(rig.encoder->hasCodec());
    EXPECT_EQ(rig.encoder->frameCount(), 0);
}

} // namespace

namespace {

// Adds nothing to the fixture; the separate name only groups the decoder tests, which need the
// same singletons.
class DecoderTest : public EncodersTest {};

// The live path: the recording encoder's units decoded and encoded again by "AVCEncoderLive" at
// 1280 x 720, read back by ffprobe at that size.
TEST_F(DecoderTest, LivePath) {
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    NamedGraph graph;
    auto* source = new TestSource(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY));
    AVCEncoder* vod = AVCEncoder::CreateInstance();
    AVCDecoder* decoder = AVCDecoder::CreateInstance();
    AVCEncoder* live = AVCEncoder::CreateInstance();
    auto* sink = new CountingSink();
    vod->JoinFilterGraph(&graph, L"AVCEncoderVOD");
    live->JoinFilterGraph(&graph, L"AVCEncoderLive");
    ASSERT_EQ(vod->SetDefaultEncoderSettingExt(w, h, mc::fourcc("UYVY"), 25.0f, 2000), MC_OK);
    ASSERT_EQ(live->SetDefaultEncoderSettingExt(1280, 720, mc::fourcc("UYVY"), 25.0f, 1500), MC_OK);
    std::vector<MemBuffStreamConnection*> connections;
    // Connects the first output of up to the first input of down. Connections are stored in call
    // order, and the test later relies on index 1 being the one between vod and decoder. Raw
    // pictures pass as references, so 20-byte blocks are enough there, while encoded units need
    // the 640000-byte ones.
    auto join = [&](IMCComponent* up, IMCComponent* down, int blockSize) {
        IMCPin* o = nullptr;
        IMCPin* i = nullptr;
        up->getPin(0, PIN_DIRECTION_OUTPUT, o);
        down->getPin(0, PIN_DIRECTION_INPUT, i);
        auto* c = MemBuffStreamConnection::CreateInstance(16, blockSize);
        EXPECT_EQ(c->Connect(o, i), MC_OK);
        connections.push_back(c);
    };
    join(source, vod, 20);
    join(vod, decoder, 640000);
    join(decoder, live, 20);
    join(live, sink, 640000);
    // Started from the sink back to the source, so that each component already runs when the one
    // before it sends its first sample.
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{sink, live, decoder, vod, source})
        ASSERT_EQ(c->Run(), MC_OK);
    for (int i = 0; i < 50; ++i) {
        std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 2);
        for (size_t p = 0; p < frame.size(); p += 2) {
            frame[p] = 128;
            frame[p + 1] = static_cast<uint8_t>((p / 2 + static_cast<size_t>(i) * 8) & 0xFF);
        }
        SplitBufferRef ref{frame.data(), static_cast<uint32_t>(frame.size()), 0};
        std::vector<uint8_t> payload(sizeof ref);
        std::memcpy(payload.data(), &ref, sizeof ref);
        ASSERT_EQ(source->send(SAMPLE_TYPE_DATA, payload), MC_OK);
    }
    EXPECT_GE(decoder->picturesSent(), 45);
    // Equal counts show that the live encoder accepted every picture the decoder sent; one of the
    // wrong size would be skipped and leave its count behind.
    EXPECT_EQ(live->framesPut(), decoder->picturesSent());
    const std::string path = (tempRoot.root() / "live.h264").string();
    std::ofstream file(path, std::ios::binary);
    for (const SeenSample& s : sink->seen())
        if (s.type == SAMPLE_TYPE_DATA)
            file.write(reinterpret_cast<const char*>(s.bytes.data() + 32), s.length - 32);
    file.close();
    EXPECT_EQ(ffprobe("-select_streams v:0 -show_entries stream=codec_name,width,height -of csv=p=0", path),
              "h264,1280,720\n");

    // Markers and AAC frames are not decoded; an access unit feeds its bytes behind the record.
    const long fed = decoder->bytesFed();
    auto* feeder = new TestSource(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264));
    IMCPin* decoderIn = nullptr;
    decoder->getPin(0, PIN_DIRECTION_INPUT, decoderIn);
    // The input pin has to be free before the feeder can be connected to it, so the recording
    // encoder is cut off first.
    connections[1]->Disconnect();
    auto* direct = MemBuffStreamConnection::CreateInstance(4, 2048);
    ASSERT_EQ(direct->Connect(feeder->out(), decoderIn), MC_OK);
    feeder->Run();
    // 32 bytes of record and 1000 of unit, all zero. The marker is refused for its sample type and
    // the second sample for its info id. The last one adds 1000 although the record's own length
    // field is 0, so the count comes from the size of the sample.
    std::vector<uint8_t> unit(1032, 0);
    EXPECT_EQ(feeder->send(SAMPLE_TYPE_MARKER, {}, 0, 0xF0001), MC_OK);
    EXPECT_EQ(feeder->send(SAMPLE_TYPE_DATA, unit, 0, 0xF0002), MC_OK);
    EXPECT_EQ(decoder->bytesFed(), fed);
    EXPECT_EQ(feeder->send(SAMPLE_TYPE_DATA, unit, 0, 0xF0001), MC_OK);
    EXPECT_EQ(decoder->bytesFed(), fed + 1000);

    // Run after Stop keeps the decoder stream; after Reset it is opened again.
    EXPECT_EQ(decoder->streamsOpened(), 1);
    decoder->Stop();
    decoder->Run();
    EXPECT_EQ(decoder->streamsOpened(), 1);
    decoder->Stop();
    decoder->changeStateAVCDecoder(COMPONENT_STATE_STOPPED);
    decoder->Reset();
    decoder->Run();
    EXPECT_EQ(decoder->streamsOpened(), 2);

    for (IMCComponent* c : std::initializer_list<IMCComponent*>{source, vod, decoder, live, sink, feeder})
        c->Stop();
    direct->Disconnect();
    direct->Release();
    for (auto* c : connections) {
        c->Disconnect();
        c->Release();
    }
    vod->LeaveFilterGraph(&graph);
    live->LeaveFilterGraph(&graph);
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{source, vod, decoder, live, sink, feeder})
        c->Release();
}


// The live graph joins a recording encoder that runs already: its first units are pictures of a group
// whose parameter sets and key picture went before. They are left out until the next key picture with
// its parameter sets, so the decoder has nothing to complain of (FFmpeg's "non-existing PPS 0
// referenced" and "decode_slice_header error" once per slice of each such unit) and its pictures start there.
TEST_F(DecoderTest, AJoinInTheMiddleOfAGroupStartsAtItsNextKeyPicture) {
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    NamedGraph graph;
    auto* source = new TestSource(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY));
    AVCEncoder* vod = AVCEncoder::CreateInstance();
    auto* units = new CountingSink();
    vod->JoinFilterGraph(&graph, L"AVCEncoderVOD");
    ASSERT_EQ(vod->SetDefaultEncoderSettingExt(w, h, mc::fourcc("UYVY"), 25.0f, 2000), MC_OK);
    auto* toVod = MemBuffStreamConnection::CreateInstance(16, 20);
    // The sink takes the whole recording before any of it is decoded. That lets the test choose
    // the unit at which the decoder joins.
    auto* fromVod = MemBuffStreamConnection::CreateInstance(128, 640000);
    IMCPin* o = nullptr;
    IMCPin* i = nullptr;
    source->getPin(0, PIN_DIRECTION_OUTPUT, o);
    vod->getPin(0, PIN_DIRECTION_INPUT, i);
    ASSERT_EQ(toVod->Connect(o, i), MC_OK);
    vod->getPin(0, PIN_DIRECTION_OUTPUT, o);
    units->getPin(0, PIN_DIRECTION_INPUT, i);
    ASSERT_EQ(fromVod->Connect(o, i), MC_OK);
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{units, vod, source})
        ASSERT_EQ(c->Run(), MC_OK);
    // Three seconds at 25 frames a second: key pictures at 0 and 2 s.
    for (int n = 0; n < 75; ++n) {
        std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 2);
        for (size_t p = 0; p < frame.size(); p += 2) {
            frame[p] = 128;
            frame[p + 1] = static_cast<uint8_t>((p / 2 + static_cast<size_t>(n) * 8) & 0xFF);
        }
        SplitBufferRef ref{frame.data(), static_cast<uint32_t>(frame.size()), 0};
        std::vector<uint8_t> payload(sizeof ref);
        std::memcpy(payload.data(), &ref, sizeof ref);
        ASSERT_EQ(source->send(SAMPLE_TYPE_DATA, payload), MC_OK);
    }
    vod->Stop();
    std::vector<std::vector<uint8_t>> au;
    std::vector<size_t> keys;
    for (const SeenSample& s : units->seen())
        if (s.type == SAMPLE_TYPE_DATA && s.infoId == 0xF0001) {
            // Key units are found with the decoder's own test, which looks at the bytes behind the
            // record, and not with the record's key flag, since a join needs the parameter sets as
            // well as the key picture.
            if (AVCDecoder::startsSequence(s.bytes.data() + 32, s.length - 32))
                keys.push_back(au.size());
            au.push_back(s.bytes);
        }
    // The second group is the one the decoder must wait for, and the first must start at unit 0,
    // so that a join at unit 5 really falls inside a group.
    ASSERT_GE(keys.size(), 2u);
    ASSERT_EQ(keys[0], 0u);

    AVCDecoder* decoder = AVCDecoder::CreateInstance();
    auto* feeder = new TestSource(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264));
    auto* pictures = new CountingSink();
    auto* toDecoder = MemBuffStreamConnection::CreateInstance(4, 640000);
    auto* fromDecoder = MemBuffStreamConnection::CreateInstance(16, 20);
    decoder->getPin(0, PIN_DIRECTION_INPUT, i);
    ASSERT_EQ(toDecoder->Connect(feeder->out(), i), MC_OK);
    decoder->getPin(0, PIN_DIRECTION_OUTPUT, o);
    pictures->getPin(0, PIN_DIRECTION_INPUT, i);
    ASSERT_EQ(fromDecoder->Connect(o, i), MC_OK);
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{pictures, decoder, feeder})
        ASSERT_EQ(c->Run(), MC_OK);
    const size_t join = 5;
    // FFmpeg writes its complaints to stderr with a prefix such as [h264. Until the capture is
    // read back only EXPECT is used, because a failed ASSERT would leave the test with the capture
    // still on.
    testing::internal::CaptureStderr();
    for (size_t n = join; n < au.size(); ++n)
        EXPECT_EQ(feeder->send(SAMPLE_TYPE_DATA, au[n], 0, 0xF0001), MC_OK);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("[h264"), std::string::npos) << said.substr(0, 240);
    // With the second key picture at unit 50, units 5 to 49 are left out, which makes 45. Of 75
    // units the 25 from there on are decoded, and up to two pictures may still be held in the
    // decoder, so at least 23 are expected.
    EXPECT_EQ(decoder->unitsBeforeSequence(), static_cast<long>(keys[1] - join));
    EXPECT_GE(decoder->picturesSent(), static_cast<long>(au.size() - keys[1]) - 2);

    // A stream opened again (the live graph's stop resets it) waits for a key picture again.
    decoder->Stop();
    decoder->changeStateAVCDecoder(COMPONENT_STATE_STOPPED);
    decoder->Reset();
    ASSERT_EQ(decoder->Run(), MC_OK);
    EXPECT_EQ(feeder->send(SAMPLE_TYPE_DATA, au[join], 0, 0xF0001), MC_OK);
    // Reset makes the decoder wait again but does not clear this count, so the one unit from the
    // middle of the group adds to the old total: 45 becomes 46.
    EXPECT_EQ(decoder->unitsBeforeSequence(), static_cast<long>(keys[1] - join) + 1);

    for (IMCComponent* c : std::initializer_list<IMCComponent*>{source, units, decoder, feeder, pictures})
        c->Stop();
    // All components have stopped by now, vod right after the recording, so no sample is on its
    // way when the connections are taken apart.
    for (MemBuffStreamConnection* c : {toVod, fromVod, toDecoder, fromDecoder}) {
        c->Disconnect();
        c->Release();
    }
    vod->LeaveFilterGraph(&graph);
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{source, vod, units, decoder, feeder, pictures})
        c->Release();
}

} // namespace
