// Whole capture graphs: items put in the capture queue by the test go through the capturer, the
// splitter, two scripted encoders, both tees and both connectors into counting sinks; a failing
// component stops its graph; a stop while a sender waits for a block; a tee feeding a sink that
// releases on its own thread; the recording thumbnail.
#include "GraphTestSupport.h"

#include <streaming_capture/AVDataQueue.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <fixtures/TempRoot.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

using namespace gtest_support;

namespace {

class CountedEncoder : public ScriptedEncoder {
public:
    using ScriptedEncoder::ScriptedEncoder;
    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override {
        const MCRESULT r = ScriptedEncoder::OnSampleReceived(sample, pin);
        if (sample->GetSampleType() == SAMPLE_TYPE_DATA)
            ++received;
        return r;
    }
    std::atomic<long> received{0};
};

class CaptureGraphTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        Capturer::setCaptureInputForTest(&input);
        queue = AVDataQueue::getInstance();
        ASSERT_NE(queue, nullptr);
    }
    void TearDown() override {
        Capturer::setCaptureInputForTest(nullptr);
        AVDataQueue::cleanUp();
        BaseGraphBuilder::releaseConnectors();
        StreamingMonitor::cleanUp();
        StreamingConfig::cleanUp();
    }
    // An item whose video bytes carry its number.
    void push(int n, long videoSize = 64, long audioSize = 32) {
        auto* item = new AVStreamItem(videoSize, audioSize);
        std::memset(item->getVideoBuffer(), n & 0xFF, static_cast<size_t>(videoSize));
        ASSERT_EQ(queue->push(item), 0);
    }
    IMCConnection* join(BaseGraphBuilder& builder, IMCComponent* up, int out, IMCComponent* down, int in,
                        int blockSize, int blockCount) {
        IMCConnection* connection = nullptr;
        EXPECT_EQ(builder.connectTwoComponent(up, down, out, in, blockSize, blockCount, &connection, true), MC_OK);
        connections.push_back(connection);
        return connection;
    }
    void disconnectAll() {
        for (IMCConnection* c : connections)
            if (c)
                c->Disconnect();
    }

    CaptureInputDouble input;
    AVDataQueue* queue = nullptr;
    std::vector<IMCConnection*> connections;
};

TEST_F(CaptureGraphTest, ItemsReachEveryBranchAndStoppedBranchesPassNothing) {
    TestBuilder builder;
    Capturer* capturer = Capturer::CreateInstance();
    AVSplitter* splitter = AVSplitter::CreateInstance();
    auto* video = new CountedEncoder(true, 1000);
    auto* audio = new CountedEncoder(false, 300);
    CommonTee* videoTee = CommonTee::CreateInstance();
    CommonTee* audioTee = CommonTee::CreateInstance();
    GraphConnector* live = BaseGraphBuilder::captureLiveConnector();
    GraphConnector* vod = BaseGraphBuilder::captureVODConnector();
    CountingSink* sinks[4] = {new CountingSink(), new CountingSink(), new CountingSink(), new CountingSink()};
    enum { LiveAudio, LiveVideo, VodAudio, VodVideo };

    builder.AddFilter(capturer, L"Capturer");
    builder.AddFilter(splitter, L"AVSplitter");
    builder.AddFilter(video, L"AVCEncoderVOD");
    builder.AddFilter(audio, L"AACEncoder");
    builder.AddFilter(videoTee, L"VideoTee");
    builder.AddFilter(audioTee, L"AudioTee");
    const wchar_t* sinkNames[4] = {L"LiveAudio", L"LiveVideo", L"VodAudio", L"VodVideo"};
    for (int i = 0; i < 4; ++i)
        builder.AddFilter(sinks[i], sinkNames[i]);

    join(builder, capturer, 0, splitter, 0, 20, 64);
    join(builder, splitter, 0, audio, 0, 20, 64);
    join(builder, splitter, 1, video, 0, 20, 64);
    join(builder, video, 0, videoTee, 0, 2048, 16);
    join(builder, audio, 0, audioTee, 0, 3000, 64);
    join(builder, videoTee, 0, live, 1, 20, 4);
    join(builder, videoTee, 1, vod, 1, 20, 4);
    join(builder, audioTee, 0, live, 0, 20, 4);
    join(builder, audioTee, 1, vod, 0, 20, 4);
    join(builder, live, 0, sinks[LiveAudio], 0, 20, 4);
    join(builder, live, 1, sinks[LiveVideo], 0, 20, 4);
    join(builder, vod, 0, sinks[VodAudio], 0, 20, 4);
    join(builder, vod, 1, sinks[VodVideo], 0, 20, 4);

    // The tees and connectors pass the encoders' types on.
    IMCPin* pin = nullptr;
    vod->getPin(1, PIN_DIRECTION_OUTPUT, pin);
    EXPECT_EQ(pin->getMediaType().subType, MT_SUBTYPE_H264);
    EXPECT_EQ(pin->getMediaType().attributeC, 4);
    live->getPin(0, PIN_DIRECTION_OUTPUT, pin);
    EXPECT_EQ(pin->getMediaType().subType, MT_SUBTYPE_AAC);

    ASSERT_EQ(builder.play(), MC_OK);
    ASSERT_EQ(BaseGraphBuilder::changeCaptureLiveConnectorStatus(true), MC_OK);
    ASSERT_EQ(BaseGraphBuilder::changeCaptureVODConnectorStatus(true), MC_OK);
    const int first = 20;
    for (int i = 0; i < first; ++i)
        push(i);
    ASSERT_TRUE(waitFor([&] { return video->received.load() == first; }));
    EXPECT_EQ(input.starts.load(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sinks[i]->markers(), 1) << i;
        EXPECT_EQ(sinks[i]->data(), first) << i;
    }
    for (const SeenSample& s : sinks[VodVideo]->seen()) {
        if (s.type != SAMPLE_TYPE_DATA)
            continue;
        EXPECT_EQ(s.length, 1032u);
        EXPECT_EQ(s.infoId, mc::AUX_VIDEO_AU);
    }
    for (const SeenSample& s : sinks[LiveAudio]->seen()) {
        if (s.type != SAMPLE_TYPE_DATA)
            continue;
        EXPECT_EQ(s.length, 300u);
        EXPECT_EQ(s.infoId, mc::AUX_AUDIO_AU);
        // The capture time in ms became 27 MHz ticks in the encoder and 100 ns units in the sample.
        EXPECT_EQ(s.time % 10000, 0);
    }

    // Starve the recording video and stop the live connector: the recording audio still counts
    // every item, the others nothing more.
    ASSERT_EQ(videoTee->changeOutPinState(1, COMPONENT_STATE_STOPPED), MC_OK);
    EXPECT_EQ(videoTee->changeOutPinState(2, COMPONENT_STATE_STOPPED), MC_E_INVALIDARG);
    ASSERT_EQ(BaseGraphBuilder::changeCaptureLiveConnectorStatus(false), MC_OK);
    const int second = 15;
    for (int i = 0; i < second; ++i)
        push(first + i);
    ASSERT_TRUE(waitFor([&] { return video->received.load() == first + second; }));
    EXPECT_EQ(sinks[VodAudio]->data(), first + second);
    EXPECT_EQ(sinks[VodVideo]->data(), first);
    EXPECT_EQ(sinks[LiveAudio]->data(), first);
    EXPECT_EQ(sinks[LiveVideo]->data(), first);

    // Running again resumes with the next item; nothing was kept meanwhile.
    ASSERT_EQ(videoTee->changeOutPinState(1, COMPONENT_STATE_RUNNING), MC_OK);
    ASSERT_EQ(BaseGraphBuilder::changeCaptureLiveConnectorStatus(true), MC_OK);
    push(99);
    ASSERT_TRUE(waitFor([&] { return video->received.load() == first + second + 1; }));
    EXPECT_EQ(sinks[VodVideo]->data(), first + 1);
    EXPECT_EQ(sinks[LiveVideo]->data(), first + 1);
    EXPECT_EQ(sinks[VodVideo]->markers(), 1);

    EXPECT_EQ(builder.stop(), MC_OK);
    EXPECT_EQ(input.stops.load(), 1);
    BaseGraphBuilder::changeCaptureLiveConnectorStatus(false);
    BaseGraphBuilder::changeCaptureVODConnectorStatus(false);
    for (IMCConnection* c : connections)
        EXPECT_EQ(dynamic_cast<BaseConnection*>(c)->getCurrentUsedBlockCount(), 0);
    disconnectAll();
    for (IMCComponent* c : builder.componentList())
        builder.removeComponent(c);
    builder.cleanPinAndConnection();
}

TEST_F(CaptureGraphTest, ComponentPostingEventTwoStopsTheGraph) {
    TestBuilder builder;
    Capturer* capturer = Capturer::CreateInstance();
    AVSplitter* splitter = AVSplitter::CreateInstance();
    auto* audioSink = new CountingSink();
    auto* videoSink = new CountingSink();
    videoSink->mOnSample = [](CountingSink* sink) {
        if (sink->data() == 3)
            sink->GetFilterGraph()->PostEvent(GRAPH_EVENT_FAILED, -1);
    };
    builder.AddFilter(capturer, L"Capturer");
    builder.AddFilter(splitter, L"AVSplitter");
    builder.AddFilter(audioSink, L"AudioSink");
    builder.AddFilter(videoSink, L"VideoSink");
    join(builder, capturer, 0, splitter, 0, 20, 64);
    join(builder, splitter, 0, audioSink, 0, 20, 64);
    join(builder, splitter, 1, videoSink, 0, 20, 64);
    ASSERT_EQ(builder.play(), MC_OK);
    for (int i = 0; i < 3; ++i)
        push(i);
    ASSERT_TRUE(waitFor([&] {
        for (IMCComponent* c : builder.componentList())
            if (c->getState() != COMPONENT_STATE_STOPPED)
                return false;
        return true;
    }));
    // The event thread's pass may still be telling the pins: a pass of our own waits for it.
    EXPECT_EQ(builder.stop(), MC_OK);
    EXPECT_EQ(input.stops.load(), 1);
    // The splitter's references point at the items' buffers.
    auto seen = videoSink->seen();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, SAMPLE_TYPE_MARKER);
    EXPECT_EQ(seen[1].length, 16u);
    SplitBufferRef ref;
    std::memcpy(&ref, seen[1].bytes.data(), sizeof ref);
    EXPECT_EQ(ref.size, 64u);
    disconnectAll();
    for (IMCComponent* c : builder.componentList())
        builder.removeComponent(c);
    builder.cleanPinAndConnection();
}

// The video encoder's output pool is full (the sink keeps every unit) and the capturer's thread waits
// for a block inside the send: the graph's stop still returns, and every block comes back.
TEST_F(CaptureGraphTest, StopWhileASenderWaitsForABlock) {
    TestBuilder builder;
    Capturer* capturer = Capturer::CreateInstance();
    AVSplitter* splitter = AVSplitter::CreateInstance();
    auto* video = new CountedEncoder(true, 100);
    auto* audioSink = new CountingSink();
    auto* keeper = new CountingSink(CountingSink::Keep);
    builder.AddFilter(capturer, L"Capturer");
    builder.AddFilter(splitter, L"AVSplitter");
    builder.AddFilter(video, L"AVCEncoderVOD");
    builder.AddFilter(audioSink, L"AudioSink");
    builder.AddFilter(keeper, L"Keeper");
    join(builder, capturer, 0, splitter, 0, 20, 64);
    join(builder, splitter, 0, audioSink, 0, 20, 64);
    join(builder, splitter, 1, video, 0, 20, 64);
    auto* full = dynamic_cast<MemBuffStreamConnection*>(join(builder, video, 0, keeper, 0, 256, 4));
    ASSERT_EQ(builder.play(), MC_OK);
    for (int i = 0; i < 10; ++i)
        push(i);
    ASSERT_TRUE(waitFor([&] { return full->getWaitingSenders() == 1; }));
    auto stopped = std::async(std::launch::async, [&] { return builder.stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(stopped.get(), MC_OK);
    EXPECT_EQ(capturer->getState(), COMPONENT_STATE_STOPPED);
    EXPECT_EQ(full->getCurrentUsedBlockCount(), 4);
    keeper->releaseKept();
    EXPECT_EQ(full->getCurrentUsedBlockCount(), 0);
    disconnectAll();
    for (IMCComponent* c : builder.componentList())
        builder.removeComponent(c);
    builder.cleanPinAndConnection();
}

// The tee hands each sample to a sink that releases it on its own thread and to a counting sink; the
// source allocates from a small pool, so blocks come back from the sink's thread all the time.
TEST_F(CaptureGraphTest, TeeWithAQueueingSink) {
    auto* source = new TestSource();
    CommonTee* tee = CommonTee::CreateInstance();
    auto* queueing = new CountingSink(CountingSink::Queue, false);
    auto* counting = new CountingSink(CountingSink::Record, false);
    auto connect = [](IMCComponent* up, unsigned out, IMCComponent* down, int blockSize, int count) {
        IMCPin* o = nullptr;
        IMCPin* i = nullptr;
        up->getPin(out, PIN_DIRECTION_OUTPUT, o);
        down->getPin(0, PIN_DIRECTION_INPUT, i);
        auto* c = MemBuffStreamConnection::CreateInstance(count, blockSize);
        EXPECT_EQ(c->Connect(o, i), MC_OK);
        return c;
    };
    MemBuffStreamConnection* pool = connect(source, 0, tee, 64, 16);
    MemBuffStreamConnection* a = connect(tee, 0, queueing, 20, 4);
    MemBuffStreamConnection* b = connect(tee, 1, counting, 20, 4);
    EXPECT_EQ(tee->OnSampleReceived(nullptr, nullptr), MC_E_FAIL);
    source->Run();
    ASSERT_EQ(source->send(SAMPLE_TYPE_DATA, {1}), MC_OK); // a stopped tee refuses: the block stays
    // with the sender, which released it
    EXPECT_EQ(counting->data(), 0);
    tee->Run();
    const int total = 100000;
    int sent = 0, retries = 0;
    while (sent < total && retries < 1000000) {
        if (source->send(SAMPLE_TYPE_DATA, {static_cast<uint8_t>(sent), 2, 3}, sent) == MC_OK)
            ++sent;
        else
            ++retries;
    }
    EXPECT_EQ(sent, total);
    ASSERT_TRUE(waitFor([&] { return queueing->queued() == 0 && pool->getCurrentUsedBlockCount() == 0; }));
    EXPECT_EQ(queueing->data(), total);
    EXPECT_EQ(counting->data(), total);
    tee->Stop();
    source->Stop();
    for (MemBuffStreamConnection* c : {pool, a, b}) {
        c->Disconnect();
        c->Release();
    }
    queueing->Release();
    counting->Release();
    tee->Release();
    source->Release();
}

TEST_F(CaptureGraphTest, ThumbnailAtTheFirstFrameAndTenSecondsOfFramesLater) {
    StreamingConfig* config = StreamingConfig::getInstance();
    const std::filesystem::path vod = tempRoot.root() / "vod";
    std::filesystem::create_directories(vod);
    config->setVodPath(vod.string());
    config->setVideoFrameRate(1.0);
    const long frame = config->getRawVideoFrameSize();

    TestBuilder builder;
    Capturer* capturer = Capturer::CreateInstance();
    auto* sink = new CountingSink(CountingSink::Record, false);
    builder.AddFilter(capturer, L"Capturer");
    builder.AddFilter(sink, L"Sink");
    join(builder, capturer, 0, sink, 0, 20, 64);
    capturer->startCreatingThumbnail();
    ASSERT_EQ(builder.play(), MC_OK);
    const std::filesystem::path bmp = vod / "thumbnail.bmp";
    auto pixel = [&] {
        std::ifstream in(bmp, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return bytes.size() > 60 ? int(bytes[60]) : -1; // a byte of the first row
    };
    // Frame 1 (black) gives the thumbnail; frames 2 to 9 change nothing; frame 10 (white) replaces it.
    for (int i = 1; i <= 12; ++i) {
        auto* item = new AVStreamItem(frame, 32);
        for (long p = 0; p < frame; p += 2) {
            item->getVideoBuffer()[p] = 0x80;                      // chroma
            item->getVideoBuffer()[p + 1] = i == 10 || i == 11 ? 0xEB : 0x10; // luma
        }
        ASSERT_EQ(queue->push(item), 0);
        ASSERT_TRUE(waitFor([&] { return sink->data() == i; }));
        if (i == 1) { // written after the send: wait for the file
            EXPECT_TRUE(waitFor([&] { const int v = pixel(); return v >= 0 && v < 40; }));
        }
        if (i == 9) {
            EXPECT_LT(pixel(), 40);
        }
        if (i == 10) {
            EXPECT_TRUE(waitFor([&] { return pixel() > 150; }));
        }
    }
    // The request is spent: frame 12 (dark again) leaves the thumbnail alone.
    EXPECT_GT(pixel(), 150);
    builder.stop();
    disconnectAll();
    for (IMCComponent* c : builder.componentList())
        builder.removeComponent(c);
    builder.cleanPinAndConnection();
}

} // namespace
