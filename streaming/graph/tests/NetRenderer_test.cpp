// The network renderer over a scripted renderer engine: audio held back until the video's start of
// segment, audio markers, small video samples, the statistics, the engine's write codes (2 drops
// quietly, a critical code is reported once until Reset), the parameters that rebuild a sender.
#include "GraphTestSupport.h"

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/BaseSender.h>
#include <streaming_graph/NetRenderer.h>

#include <fixtures/TempRoot.h>

using namespace gtest_support;

namespace {

using Bytes = std::vector<uint8_t>;

struct Written {
    uint32_t media;
    int64_t time;
    Bytes bytes;
    unsigned flags;
};

class ScriptedEngine;

class ScriptedStream : public NS::IDataSender {
public:
    ScriptedStream(ScriptedEngine* engine, uint32_t media) : mEngine(engine), mMedia(media) {}
    int AddRef() override { return ++mRef; }
    int Release() override {
        const int left = --mRef;
        if (left == 0)
            delete this;
        return left;
    }
    int Init(const NS::sSenderParams* p) override;
    int Write(const uint8_t* data, unsigned size, unsigned* taken, int64_t timestamp,
              unsigned flags) override;
    int Complete(int, const uint8_t*, unsigned) override { return 0; }
    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Finish() override { return 0; }
    int RegisterConsumer(NS::IUniversalDataSender*) override { return 0; }
    int SetInterleavedConsumer(NS::IUniversalDataSender*) override { return 0; }
    int SetLayers(int, unsigned) override { return 0; }
    unsigned GetDestPort() override { return mDestPort; }
    unsigned GetSrcPort() override { return mSrcPort; }
    int GetPublicRtpInfo(uint8_t out[16]) override {
        std::memset(out, 0, 16);
        return 0;
    }

private:
    ScriptedEngine* mEngine;
    uint32_t mMedia;
    std::atomic<int> mRef{1};
    unsigned mDestPort = 0, mSrcPort = 0;
};

class ScriptedEngine : public NS::INetRendererEngine {
public:
    int AddRef() override { return ++mRef; }
    int Release() override { return --mRef; }
    NS::IDataSender* CreateSender(const NS::SenderDescription* d) override {
        if (!d || refuse.load())
            return nullptr;
        return new ScriptedStream(this, d->mediaType);
    }
    std::vector<Written> units(uint32_t media) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Written> out;
        for (const Written& w : writes)
            if (w.media == media && (w.flags & NS::kWriteMediaUnit))
                out.push_back(w);
        return out;
    }
    std::mutex mutex;
    std::vector<Written> writes;
    std::vector<std::string> origins;
    std::vector<unsigned> ports;
    std::atomic<int> videoCode{0};
    std::atomic<bool> refuse{false};
    std::atomic<int> mRef{1};
};

int ScriptedStream::Init(const NS::sSenderParams* p) {
    mDestPort = p->destinationPort;
    mSrcPort = p->sourcePort;
    std::lock_guard<std::mutex> lock(mEngine->mutex);
    mEngine->origins.push_back(p->originAddress ? p->originAddress : "");
    mEngine->ports.push_back(p->destinationPort);
    return 0;
}

int ScriptedStream::Write(const uint8_t* data, unsigned size, unsigned* taken, int64_t timestamp,
                          unsigned flags) {
    *taken = size;
    {
        std::lock_guard<std::mutex> lock(mEngine->mutex);
        mEngine->writes.push_back({mMedia, timestamp, Bytes(data, data + size), flags});
    }
    return mMedia == 1 && (flags & NS::kWriteMediaUnit) ? mEngine->videoCode.load() : 0;
}

// The pictures written, each by the value it is filled with (its last byte).
std::string fills(const std::vector<Written>& units) {
    std::string out;
    for (const Written& w : units)
        out += (out.empty() ? "" : " ") + (w.bytes.empty() ? std::string("-") : std::to_string(w.bytes.back()));
    return out.empty() ? "none" : out;
}

class CentreDouble : public IMonitoredControlCenter {
public:
    int onError(int sender, int status) override {
        std::lock_guard<std::mutex> lock(mutex);
        errors.emplace_back(sender, status);
        return 0;
    }
    int onUpdate(int) override { return 0; }
    int onThroughputNotify(int) override { return 0; }
    void conditionUnlock() override {}
    int toggle(int, bool) override { return 0; }
    size_t count(int status) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<size_t>(std::count_if(
            errors.begin(), errors.end(), [&](const std::pair<int, int>& e) { return e.second == status; }));
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> errors;
};

class NamedGraph : public IMCGraphManager {
public:
    MCRESULT AddFilter(IMCComponent*, const wchar_t*) override { return MC_OK; }
    MCRESULT RemoveFilter(IMCComponent*) override { return MC_OK; }
    MCRESULT FindFilterByName(const wchar_t*, IMCComponent**) override { return MC_E_INVALIDARG; }
    MCRESULT ConnectDirect(IMCPin*, IMCPin*, IMCConnection*) override { return MC_OK; }
    MCRESULT PostEvent(unsigned code, int) override {
        events.push_back(code);
        return MC_OK;
    }
    std::vector<unsigned> events;
};

constexpr int kNetworkLost = static_cast<int>(0x80010013u);
constexpr int kSentinel = 0x40002009;

class NetRendererTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        StreamingConfig::getInstance();
        StreamingMonitor::getInstance()->initMonitor(&centre);
        BaseSender::setNapForTest([](int64_t) {});
        startLine();
    }
    void TearDown() override {
        endLine(true);
        BaseSender::setNapForTest(nullptr);
        BaseSender::setClockForTest(nullptr);
        StreamingMonitor::cleanUp();
        StreamingConfig::cleanUp();
    }
    // A fresh renderer with its two sources connected and running, as the live graph makes at every
    // start.
    void startLine() {
        renderer = NetRenderer::CreateInstance();
        renderer->JoinFilterGraph(&graph, L"NetRenderer");
        renderer->setEngineForTest(&engine);
        _tagMT audio = makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC, 1, 4);
        audio.sampleRate = 48000;
        audio.channels = 2;
        audio.bitsPerSample = 16;
        audio.formatData = aacConfig;
        audio.formatLength = 2;
        _tagMT video = makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264, 1, 4);
        video.width = 1280;
        video.height = 720;
        video.formatData = sets.data();
        video.formatLength = static_cast<uint16_t>(sets.size());
        sources[0] = new TestSource(audio);
        sources[1] = new TestSource(video);
        for (int i = 0; i < 2; ++i) {
            IMCPin* in = nullptr;
            renderer->getPin(static_cast<unsigned>(i), PIN_DIRECTION_INPUT, in);
            pins[i] = static_cast<NetRendererPin*>(in);
            connections[i] = MemBuffStreamConnection::CreateInstance(16, 4096);
            ASSERT_EQ(connections[i]->Connect(sources[i]->out(), in), MC_OK);
            sources[i]->Run();
        }
        ASSERT_EQ(renderer->Run(), MC_OK);
    }
    // Stops the renderer and lets it go; the live line's stop does not reset it.
    void endLine(bool reset) {
        if (!renderer)
            return;
        renderer->Stop();
        if (reset)
            renderer->Reset();
        for (int i = 0; i < 2; ++i) {
            sources[i]->Stop();
            connections[i]->Disconnect();
            connections[i]->Release();
            sources[i]->Release();
        }
        renderer->LeaveFilterGraph(&graph);
        renderer->Release();
        renderer = nullptr;
    }
    MCRESULT audio(int64_t time, const Bytes& bytes) {
        return sources[0]->send(SAMPLE_TYPE_DATA, bytes, time, 0xF0002);
    }
    MCRESULT audioMarker(int64_t time) { return sources[0]->send(SAMPLE_TYPE_MARKER, {}, time, 0xF0002); }
    MCRESULT videoMarker(int64_t time) { return sources[1]->send(SAMPLE_TYPE_MARKER, {}, time, 0xF0001); }
    MCRESULT video(int64_t time, size_t length, uint8_t fill) {
        return sources[1]->send(SAMPLE_TYPE_DATA, Bytes(length, fill), time, 0xF0001);
    }
    // Every error queued before this call has reached the centre once the sentinel has.
    void drainErrors() {
        const size_t before = centre.count(kSentinel);
        StreamingMonitor::getInstance()->onError(ERROR_SENDER_VOD, kSentinel);
        ASSERT_TRUE(waitFor([&] { return centre.count(kSentinel) > before; }));
    }

    uint8_t aacConfig[2] = {0x11, 0x90};
    Bytes sets = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1F, 0xAA, 0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};
    ScriptedEngine engine;
    CentreDouble centre;
    NamedGraph graph;
    NetRenderer* renderer = nullptr;
    NetRendererPin* pins[2] = {nullptr, nullptr};
    TestSource* sources[2] = {nullptr, nullptr};
    MemBuffStreamConnection* connections[2] = {nullptr, nullptr};
};

TEST_F(NetRendererTest, AudioWaitsForTheVideoAndItsTriggerIsConsumed) {
    EXPECT_EQ(audio(1000000, {1, 1, 1}), MC_E_FAIL) << "audio before the first video marker is dropped";
    EXPECT_EQ(pins[0]->queuedSamples(), 0u);
    ASSERT_EQ(videoMarker(0), MC_OK);
    EXPECT_EQ(audio(5000000, {2, 2, 2}), MC_E_FAIL) << "the trigger is not queued";
    EXPECT_EQ(pins[0]->audioPhase(), 1);
    audio(6000000, {3, 3, 3});
    audio(6200000, {4, 4, 4});
    ASSERT_TRUE(waitFor([&] { return engine.units(0).size() == 2; }));
    const std::vector<Written> sent = engine.units(0);
    EXPECT_EQ(sent[0].bytes, Bytes({3, 3, 3}));
    EXPECT_EQ(sent[0].time, 0) << "the first audio after the trigger is sent at 0";
    EXPECT_EQ(sent[1].bytes, Bytes({4, 4, 4}));
    EXPECT_EQ(sent[1].time, 200000);
    // The AAC configuration went to the data sender in front of the first payload.
    std::lock_guard<std::mutex> lock(engine.mutex);
    const auto config = std::find_if(engine.writes.begin(), engine.writes.end(), [](const Written& w) {
        return w.media == 0 && !(w.flags & NS::kWriteMediaUnit);
    });
    ASSERT_NE(config, engine.writes.end());
    EXPECT_EQ(config->bytes, Bytes({0x11, 0x90}));
}

// The capture's sound encoder may start (and mark its start) after the live line joined the capture,
// before or after the live picture's start: either way the sound waits for the first picture and
// starts at 0 with it, never ahead of the pictures on its own clock.
TEST_F(NetRendererTest, AnAudioMarkerBeforeTheVideoStartKeepsTheAudioWaiting) {
    ASSERT_EQ(audioMarker(0), MC_OK);
    EXPECT_EQ(pins[0]->audioPhase(), 0);
    EXPECT_EQ(audio(1234, {7, 7}), MC_E_FAIL) << "sound before the first picture is dropped";
    EXPECT_EQ(audio(40000, {8, 8}), MC_E_FAIL);
    ASSERT_EQ(videoMarker(0), MC_OK);
    EXPECT_EQ(audio(1300000, {9, 9}), MC_E_FAIL) << "the trigger";
    audio(1320000, {10, 10});
    ASSERT_TRUE(waitFor([&] { return engine.units(0).size() == 1; }));
    EXPECT_EQ(engine.units(0)[0].bytes, Bytes({10, 10}));
    EXPECT_EQ(engine.units(0)[0].time, 0);
}

TEST_F(NetRendererTest, AnAudioMarkerAfterTheVideoStartWaitsForTheNextSound) {
    ASSERT_EQ(videoMarker(0), MC_OK);
    ASSERT_EQ(audioMarker(0), MC_OK);
    EXPECT_EQ(pins[0]->audioPhase(), 0);
    EXPECT_EQ(audio(500000, {1}), MC_E_FAIL) << "the trigger";
    audio(520000, {2});
    ASSERT_TRUE(waitFor([&] { return engine.units(0).size() == 1; }));
    EXPECT_EQ(engine.units(0)[0].time, 0);
}

// Once the sound runs with the pictures, a new start of the sound encoder's segment passes its sound
// through as it is stamped.
TEST_F(NetRendererTest, AnAudioMarkerWhileTheSoundRunsPutsAudioIntoPassThrough) {
    ASSERT_EQ(videoMarker(0), MC_OK);
    audio(0, {1});
    audio(20000, {2});
    ASSERT_TRUE(waitFor([&] { return engine.units(0).size() == 1; }));
    ASSERT_EQ(audioMarker(0), MC_OK);
    EXPECT_EQ(pins[0]->audioPhase(), 3);
    audio(1234, {7, 7});
    ASSERT_TRUE(waitFor([&] { return engine.units(0).size() == 2; }));
    EXPECT_EQ(engine.units(0)[1].time, 1234);
}

// A line that stopped after its picture's start but before any sound leaves nothing behind: the next
// line's sound waits for its own first picture.
TEST_F(NetRendererTest, AResetForgetsAnUnconsumedVideoStart) {
    ASSERT_EQ(videoMarker(0), MC_OK);
    renderer->Stop();
    renderer->Reset();
    ASSERT_EQ(renderer->Run(), MC_OK);
    EXPECT_EQ(audio(1000, {5}), MC_E_FAIL) << "no video start in this line yet";
    EXPECT_EQ(pins[0]->audioPhase(), 0);
}

TEST_F(NetRendererTest, SmallVideoSamplesCountTheirBytesAndSendNothing) {
    ASSERT_EQ(videoMarker(0), MC_OK);
    video(0, 32, 9);
    video(400000, 40, 8);
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 1; }));
    EXPECT_EQ(engine.units(1)[0].bytes, Bytes(8, 8)) << "the access-unit record is not sent";
    uint64_t total = 0;
    pins[1]->getTotalVideoBytes(&total);
    EXPECT_EQ(total, 72u);
    pins[1]->getTotalVideoBytes(&total);
    EXPECT_EQ(total, 0u);
    IMCPin* spare = nullptr;
    renderer->getPin(2, PIN_DIRECTION_INPUT, spare);
    EXPECT_EQ(static_cast<NetRendererPin*>(spare)->getNetBufferUseRate(), 0.0f) << "an unconnected pin";
}

TEST_F(NetRendererTest, CodeTwoDropsQuietly) {
    engine.videoCode = 2;
    ASSERT_EQ(videoMarker(0), MC_OK);
    video(0, 100, 1);
    video(400000, 100, 2);
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 2; })) << "the thread goes on";
    drainErrors();
    EXPECT_EQ(centre.count(kNetworkLost), 0u);
}

TEST_F(NetRendererTest, ACriticalCodeIsReportedOnceUntilReset) {
    engine.videoCode = 3;
    ASSERT_EQ(videoMarker(0), MC_OK);
    video(0, 100, 1);
    ASSERT_TRUE(waitFor([&] { return centre.count(kNetworkLost) == 1; }));
    ASSERT_TRUE(waitFor([&] { return renderer->sendingThreads() == 1; })) << "the video thread ended";

    ASSERT_EQ(renderer->Stop(), MC_OK);
    ASSERT_EQ(renderer->Run(), MC_OK);
    videoMarker(0);
    video(0, 100, 2);
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return renderer->sendingThreads() == 1; }));
    drainErrors();
    EXPECT_EQ(centre.count(kNetworkLost), 1u) << "not again before Reset";

    ASSERT_EQ(renderer->Stop(), MC_OK);
    ASSERT_EQ(renderer->Reset(), MC_OK);
    ASSERT_EQ(renderer->Run(), MC_OK);
    videoMarker(0);
    video(0, 100, 3);
    ASSERT_TRUE(waitFor([&] { return centre.count(kNetworkLost) == 2; }));
}

// The first picture of a line is the key picture a viewer starts from: sent however late it comes,
// and before the pictures after it. Dropped, the stream had sound and no picture to show until the
// encoder's next key picture, two seconds on.
TEST_F(NetRendererTest, ALateFirstPictureIsSentFirst) {
    std::atomic<int64_t> now{5000000};
    BaseSender::setClockForTest([&] { return now.load(); });
    ASSERT_EQ(videoMarker(0), MC_OK); // the segment starts now
    now += 1000;
    EXPECT_EQ(video(0, 100, 1), MC_OK) << "due 1 s ago, and still sent";
    EXPECT_EQ(video(1000 * 10000, 100, 2), MC_OK) << "due now";
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 2; }))
        << "pictures written: " << fills(engine.units(1)) << " (want 1 and 2)";
    EXPECT_EQ(engine.units(1)[0].bytes, Bytes(68, 1));
    EXPECT_EQ(engine.units(1)[1].bytes, Bytes(68, 2));
    renderer->Stop(); // the clock stays the test's until the sending thread has ended
}

// The live line stops its renderer without a reset and makes a fresh one at the next start. A line
// stopped after its pictures' start but before any sound took it up leaves nothing to the next: that
// line's sound waits for its own first picture and then restarts the segment, so pictures that reach
// the renderer a little after their start are still published.
TEST_F(NetRendererTest, ALineStoppedBeforeItsFirstSoundLeavesNoPictureStartToTheNext) {
    std::atomic<int64_t> now{5000000};
    BaseSender::setClockForTest([&] { return now.load(); });
    ASSERT_EQ(videoMarker(0), MC_OK);
    ASSERT_EQ(video(0, 100, 1), MC_OK);
    // A stop drops what the sending thread has not yet taken: the line's picture goes out first.
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 1; })) << "the first line's picture was never written";
    endLine(false);
    startLine();
    // The sound comes first: the next line's decoder waits for a key picture.
    EXPECT_EQ(audio(0, {1}), MC_E_FAIL) << "sound before this line's first picture is dropped";
    now += 20;
    EXPECT_EQ(audio(213333, {2}), MC_E_FAIL);
    EXPECT_EQ(pins[0]->audioPhase(), 0) << "the sound waits for this line's first picture";
    now += 1000;
    ASSERT_EQ(videoMarker(0), MC_OK); // the pictures' start: the segment's clock starts now
    now += 8;
    EXPECT_EQ(video(0, 100, 2), MC_OK) << "the first picture, 8 ms after its start: late, and sent";
    now += 2;
    EXPECT_EQ(audio(426666, {3}), MC_E_FAIL) << "the sound after the pictures' start restarts the segment";
    EXPECT_EQ(pins[0]->audioPhase(), 1);
    // The pictures keep the 10 ms they lost on the pictures' start, on time for the sound's.
    for (int k = 1; k <= 5; ++k) {
        now += 33;
        video(k * 333667, 100, static_cast<uint8_t>(2 + k));
    }
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 1 + 6; }))
        << "pictures written: " << fills(engine.units(1)) << " (want 1 by the line before, then 2 to 7)";
    EXPECT_EQ(engine.units(1)[1].bytes, Bytes(68, 2));
    EXPECT_EQ(engine.units(1)[2].bytes, Bytes(68, 3));
    renderer->Stop(); // the clock stays the test's until the sending threads have ended
}

// A live encoder that runs behind real time (a loaded machine: the capture queue fills, and the
// pictures, stamped by their count, fall ever further behind the clock the segment started) delivers
// every picture late. Every one is published, the first among them, rather than waiting for a
// picture on time that will never come.
TEST_F(NetRendererTest, PicturesThatRunBehindTheClockAreAllSent) {
    std::atomic<int64_t> now{5000000};
    BaseSender::setClockForTest([&] { return now.load(); });
    ASSERT_EQ(videoMarker(0), MC_OK); // the segment starts now
    constexpr int kPictures = 30;
    std::vector<MCRESULT> results;
    for (int k = 0; k < kPictures; ++k) {
        // 33.37 ms of stream time a picture, 40 ms of wall clock: each is later than the one before.
        now += 40;
        results.push_back(video(k * 333667, 100, static_cast<uint8_t>(k + 1)));
    }
    EXPECT_EQ(std::count(results.begin(), results.end(), MC_OK), kPictures)
        << "every picture is taken, however late, the first (40 ms late) among them";
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == kPictures; }))
        << "pictures written: " << engine.units(1).size() << " of " << kPictures;
    const std::vector<Written> sent = engine.units(1);
    EXPECT_EQ(sent.front().bytes, Bytes(68, 1));
    EXPECT_EQ(sent.back().bytes, Bytes(68, kPictures));
    uint64_t total = 0;
    pins[1]->getTotalVideoBytes(&total);
    EXPECT_EQ(total, 100u * kPictures) << "the rate control sees the pictures sent";
    renderer->Stop(); // the clock stays the test's until the sending thread has ended
}

TEST_F(NetRendererTest, APauseHoldsTheThreadsAndRunResumesThem) {
    ASSERT_EQ(videoMarker(0), MC_OK);
    ASSERT_EQ(renderer->Pause(), MC_OK);
    ASSERT_EQ(renderer->Run(), MC_OK);
    video(0, 100, 1);
    ASSERT_TRUE(waitFor([&] { return engine.units(1).size() == 1; }));
    // Each pin's thread counts itself once it runs: the second may start after the first has sent.
    EXPECT_TRUE(waitFor([&] { return renderer->sendingThreads() == 2; })) << renderer->sendingThreads();
}

TEST_F(NetRendererTest, RefusedSendersEndThePinsAndThenTheGraphIsPaused) {
    // The clock stands still: a first sound sample more than 5 ms behind it would be skipped as late (a
    // refusal without an end), which a slow run (a sanitizer's) reached between the markers and the samples.
    std::atomic<int64_t> now{5000000};
    BaseSender::setClockForTest([&] { return now.load(); });
    // On a connection: a PCM input has no sender.
    IMCPin* spare = nullptr;
    renderer->getPin(2, PIN_DIRECTION_INPUT, spare);
    TestSource pcm(makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_PCM));
    MemBuffStreamConnection* c = MemBuffStreamConnection::CreateInstance(4, 64);
    EXPECT_EQ(c->Connect(pcm.out(), spare), MC_E_FAIL);
    EXPECT_FALSE(spare->IsConnected()) << "a refused connection joins nothing";
    c->Release();
    // On the first sample after a stop, with a sender to rebuild that the engine refuses.
    engine.refuse = true;
    pins[0]->configChanged();
    pins[1]->configChanged();
    ASSERT_EQ(renderer->Stop(), MC_OK);
    ASSERT_EQ(renderer->Run(), MC_OK);
    videoMarker(0);
    audioMarker(0);
    EXPECT_EQ(audio(0, {1, 2}), MC_E_FAIL) << "the sound's trigger";
    EXPECT_EQ(audio(1000, {1, 2}), MC_E_FAIL);
    EXPECT_EQ(pins[0]->queuedSamples(), 0u) << "the sample is taken back";
    EXPECT_TRUE(graph.events.empty()) << "one pin of two has ended";
    EXPECT_EQ(video(0, 100, 1), MC_E_FAIL);
    EXPECT_EQ(graph.events, std::vector<unsigned>{GRAPH_EVENT_ALL_ENDED}) << "every connected pin has ended";
    renderer->Stop(); // the clock stays the test's until the sending threads have ended
}

TEST_F(NetRendererTest, ParametersAndTheSenderRebuild) {
    const int32_t mode = 0;
    EXPECT_EQ(renderer->setParam(&MCNR_SetStreamingMode, &mode, 4), MC_OK) << "the current mode: nothing";
    EXPECT_EQ(renderer->setParam(&MCNR_OriginAddress, "", 0), MC_OK);
    EXPECT_EQ(renderer->setParam(&MCNR_OriginAddress, nullptr, 0), 1);
    uint8_t pinPort[8] = {};
    const int32_t index = 1;
    const uint32_t port = 5004;
    std::memcpy(pinPort, &index, 4);
    std::memcpy(pinPort + 4, &port, 4);
    ASSERT_EQ(renderer->setParam(&MCNR_NetworkPinDstPort, pinPort, 8), MC_OK);
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        ASSERT_FALSE(engine.origins.empty());
        EXPECT_EQ(engine.origins.back(), "0.0.0.0");
        EXPECT_EQ(engine.ports.back(), 5004u);
    }
    const int32_t negative = -1;
    std::memcpy(pinPort, &negative, 4);
    EXPECT_EQ(renderer->setParam(&MCNR_NetworkPinDstPort, pinPort, 8), MC_E_POINTER);
    EXPECT_EQ(renderer->setParam(&MCNR_Bandwidth, &port, 2), MC_E_POINTER) << "wrong size";
    EXPECT_EQ(renderer->setParam(&CLSID_NetRenderer, &port, 4), MC_E_INVALIDARG);
    void* config = nullptr;
    EXPECT_EQ(renderer->GetInterface(nullptr, &config), MC_E_FAIL);
    EXPECT_EQ(renderer->GetInterface(&CLSID_NetRenderer, &config), MC_E_NOTIMPL);
    ASSERT_EQ(renderer->Stop(), MC_OK);
    EXPECT_EQ(renderer->Stop(), MC_OK) << "stopped: at once";
}

} // namespace
