// The graph builders' topology read back from the built graphs; the control centre's state table and
// edge cases through toggle with a recording fake service (capture from test files); the live
// controller's answers to the RTMP engine.
#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/StreamingControlCenter.h>

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <mediacodec/frame.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNetworkLost = static_cast<int>(0x80010013u);

class FakeService : public IStreamingServiceLink {
public:
    void broadcastNotify(int kind, const void* data, unsigned size) override {
        int value = 0;
        if (data && size == 4)
            std::memcpy(&value, data, 4);
        std::lock_guard<std::mutex> lock(mutex);
        notified.emplace_back(kind, value);
    }
    int stopVODRecord(int clientId) override {
        std::lock_guard<std::mutex> lock(mutex);
        stops.push_back(clientId);
        return 0;
    }
    int getClientID() override { return 7; }
    std::vector<std::pair<int, int>> notes() {
        std::lock_guard<std::mutex> lock(mutex);
        return notified;
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> notified;
    std::vector<int> stops;
};

class Centre : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        config = StreamingConfig::getInstance();
        config->setVideoInput(std::string(TEST_DATA) + "/capture.yuv");
        config->setVideoSourceType(AV_SOURCE_YUV_FILE);
        config->setAudioInput(std::string(TEST_DATA) + "/capture.wav");
        config->setAudioSourceType(AV_SOURCE_WAV_FILE);
        config->setVideoFrameRate(29.97);
        config->setWidthSize(1280);
        config->setHeightSize(720);
        const auto vod = tempRoot.root() / "vod";
        std::filesystem::create_directories(vod);
        config->setVodPath(vod.string());
        config->setFileName((vod / "rec.f4v").string());
        centre.reset(new StreamingControlCenter(false));
        centre->registerStreamingService(&service);
        StreamingMonitor::getInstance()->initMonitor(centre.get());
    }
    void TearDown() override {
        centre->toggle(TOGGLE_VOD, false);
        centre->toggle(TOGGLE_LIVE, false);
        centre->waitStopFinished(std::chrono::seconds(30));
        centre->toggle(TOGGLE_CAPTURE, false);
        StreamingMonitor::getInstance()->initMonitor(nullptr);
        centre.reset();
        StreamingMonitor::cleanUp();
        BaseGraphBuilder::releaseConnectors();
        AVCollector::cleanUp();
        AVDataQueue::cleanUp();
        StreamingConfig::cleanUp();
        j4sys_exit();
    }

    FakeService service;
    StreamingConfig* config = nullptr;
    std::unique_ptr<StreamingControlCenter> centre;
};

// ---- topology ----

struct Link {
    const wchar_t* from; // a component's name, or "live"/"vod" for the connectors
    int out;
    const wchar_t* to;
    int in;
    int size;
    int count;
};

IMCComponent* find(BaseGraphBuilder& b, const wchar_t* name) {
    if (std::wstring(name) == L"live")
        return BaseGraphBuilder::captureLiveConnector();
    if (std::wstring(name) == L"vod")
        return BaseGraphBuilder::captureVODConnector();
    IMCComponent* c = nullptr;
    b.FindFilterByName(name, &c);
    return c;
}

void expectTopology(BaseGraphBuilder& b, const std::vector<Link>& links) {
    for (const Link& l : links) {
        IMCComponent* up = find(b, l.from);
        IMCComponent* down = find(b, l.to);
        ASSERT_TRUE(up && down);
        IMCPin* out = nullptr;
        IMCPin* in = nullptr;
        ASSERT_EQ(up->getPin(static_cast<unsigned>(l.out), PIN_DIRECTION_OUTPUT, out), MC_OK);
        ASSERT_EQ(down->getPin(static_cast<unsigned>(l.in), PIN_DIRECTION_INPUT, in), MC_OK);
        auto* c = dynamic_cast<BaseConnection*>(out->getConnection());
        ASSERT_NE(c, nullptr) << "no connection behind output " << l.out;
        EXPECT_EQ(c->getPin(PIN_DIRECTION_INPUT), in);
        EXPECT_EQ(c->getBlockSize(), l.size);
        EXPECT_EQ(c->getBlockTotalCount(), l.count);
    }
}

TEST_F(Centre, BuildersMakeTheirTopology) {
    CaptureGraphBuilder& capture = centre->captureController().builder();
    ASSERT_EQ(capture.buildGraph(), MC_OK);
    EXPECT_EQ(capture.nameList(), (std::vector<std::wstring>{L"Capturer", L"AVSplitter", L"AVCEncoderVOD",
                                                             L"AACEncoder", L"VideoTee", L"AudioTee"}));
    expectTopology(capture, {{L"Capturer", 0, L"AVSplitter", 0, 20, 64},
                             {L"AVSplitter", 0, L"AACEncoder", 0, 20, 64},
                             {L"AACEncoder", 0, L"AudioTee", 0, 3000, 64},
                             {L"AudioTee", 0, L"vod", 0, 3000, 64},
                             {L"AudioTee", 1, L"live", 0, 3000, 64},
                             {L"AVSplitter", 1, L"AVCEncoderVOD", 0, 20, 64},
                             {L"AVCEncoderVOD", 0, L"VideoTee", 0, 640000, 64},
                             {L"VideoTee", 0, L"vod", 1, 640000, 64},
                             {L"VideoTee", 1, L"live", 1, 640000, 64}});
    IMCComponent* vodEncoder = find(capture, L"AVCEncoderVOD");
    const mc::H264EncoderSettings vodSettings = static_cast<AVCEncoder*>(vodEncoder)->currentSettings();
    EXPECT_EQ(vodSettings.width, 960);
    EXPECT_EQ(vodSettings.height, 540);
    EXPECT_EQ(vodSettings.bitRate, 600000);

    LiveGraphBuilder live;
    EXPECT_EQ(live.onUpdateEncodeSetting(), static_cast<MCRESULT>(0x80000004u)) << "before the build";
    EXPECT_EQ(live.setBufferLength(3000), MC_OK) << "before the build: nothing to set";
    config->setVideoBitRate(1500);
    ASSERT_EQ(live.buildGraph(), MC_OK);
    EXPECT_EQ(live.nameList(), (std::vector<std::wstring>{L"AVCDecoder", L"AVCEncoderLive", L"NetRenderer"}));
    expectTopology(live, {{L"live", 1, L"AVCDecoder", 0, 640000, 64},
                          {L"AVCDecoder", 0, L"AVCEncoderLive", 0, 20, 64},
                          {L"live", 0, L"NetRenderer", 0, 3000, 64},
                          {L"AVCEncoderLive", 0, L"NetRenderer", 1, 640000, 128}});
    const mc::H264EncoderSettings liveSettings =
        static_cast<AVCEncoder*>(find(live, L"AVCEncoderLive"))->currentSettings();
    EXPECT_EQ(liveSettings.width, 1280);
    EXPECT_EQ(liveSettings.height, 720);
    EXPECT_EQ(liveSettings.bitRate, 1500000);
    IMCPin* rendererVideo = nullptr;
    find(live, L"NetRenderer")->getPin(1, PIN_DIRECTION_INPUT, rendererVideo);
    EXPECT_EQ(StreamingMonitor::getInstance()->getSpeedMonitorConnection(), rendererVideo->getConnection())
        << "the speed monitor measures the renderer's video buffer";
    EXPECT_EQ(live.setBufferLength(3000), MC_OK);
    config->setVideoBitRate(900);
    EXPECT_EQ(live.onUpdateEncodeSetting(), MC_OK);
    EXPECT_EQ(static_cast<AVCEncoder*>(find(live, L"AVCEncoderLive"))->currentSettings().bitRate, 900000);

    VODGraphBuilder& vod = centre->vodController().builder();
    ASSERT_EQ(vod.buildGraph(), MC_OK);
    expectTopology(vod, {{L"vod", 0, L"MP4Muxer", 0, 8, 10}, {L"vod", 1, L"MP4Muxer", 1, 640000, 10}});
}

TEST_F(Centre, PlaysBuildOnceAndFailedStartsLeaveTheirConnectorStopped) {
    CaptureGraphBuilder& capture = centre->captureController().builder();
    ASSERT_EQ(capture.play(), MC_OK);
    ASSERT_EQ(capture.stop(), MC_OK);
    ASSERT_EQ(capture.play(), MC_OK);
    EXPECT_EQ(capture.componentList().size(), 6u) << "the second play does not build again";
    ASSERT_EQ(capture.stop(), MC_OK);

    config->setFileName((tempRoot.root() / "missing" / "rec.f4v").string());
    VODGraphBuilder& vod = centre->vodController().builder();
    EXPECT_NE(vod.play(), MC_OK) << "the file cannot be opened";
    EXPECT_EQ(BaseGraphBuilder::captureVODConnector()->getState(), COMPONENT_STATE_STOPPED);

    LiveGraphBuilder first;
    ASSERT_EQ(first.buildGraph(), MC_OK);
    LiveGraphBuilder second; // the connector's outputs are taken: its build fails
    EXPECT_LT(second.play(), 0);
    EXPECT_FALSE(second.hasSpeedController());
    EXPECT_EQ(BaseGraphBuilder::captureLiveConnector()->getState(), COMPONENT_STATE_STOPPED);
}

// ---- the state table ----

TEST_F(Centre, CaptureTwiceGivesOneAndRecordingTwiceZero) {
    EXPECT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    EXPECT_TRUE(StreamingMonitor::getInstance()->getCaptureStatus());
    EXPECT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 1);
    EXPECT_EQ(centre->toggle(TOGGLE_VOD, true), 0);
    EXPECT_EQ(centre->toggle(TOGGLE_VOD, true), 0);
    EXPECT_TRUE(StreamingMonitor::getInstance()->getVodRecordStatus());
    EXPECT_EQ(centre->toggle(TOGGLE_VOD, false), 0);
    EXPECT_EQ(centre->toggle(TOGGLE_LIVE, false), 0) << "live is off: nothing to stop";
    EXPECT_EQ(centre->toggle(TOGGLE_CAPTURE, false), 0);
    EXPECT_EQ(centre->toggle(TOGGLE_CAPTURE, false), 1);
    EXPECT_EQ(centre->toggle(99, true), -1);
    EXPECT_TRUE(centre->canStartCapture(TOGGLE_VOD));
    EXPECT_FALSE(centre->canStartCapture(TOGGLE_CAPTURE));
    EXPECT_FALSE(centre->canStopCapture(TOGGLE_CAPTURE));
}

// A send held under way keeps the stop thread waiting: meanwhile a live start is refused, capture for
// live may not start, and a second loss starts no second thread.
TEST_F(Centre, AStopInProgressRefusesLiveAndTwoLossesMakeOneStopThread) {
    ASSERT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    monitor->onSendPacketLockChanged(true, true);
    centre->onError(ERROR_SENDER_LIVE, kNetworkLost);
    centre->onError(ERROR_SENDER_LIVE, kNetworkLost);
    EXPECT_EQ(centre->stopThreadsStarted(), 1);
    EXPECT_TRUE(centre->isStopping());
    EXPECT_EQ(centre->toggle(TOGGLE_LIVE, true), -1);
    EXPECT_EQ(centre->toggle(TOGGLE_LIVE, false), -1);
    EXPECT_FALSE(centre->canStartCapture(TOGGLE_LIVE));
    EXPECT_FALSE(centre->captureController().isRunning()) << "no recording used the capture: it stopped";
    monitor->onSendPacketLockChanged(true, false);
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    EXPECT_TRUE(centre->canStartCapture(TOGGLE_LIVE));
    const auto notes = service.notes();
    ASSERT_EQ(notes.size(), 1u) << "a live error is notified once per start";
    EXPECT_EQ(notes[0], std::make_pair(2, kNetworkLost));
    centre->onError(ERROR_SENDER_LIVE, kNetworkLost);
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    EXPECT_EQ(centre->stopThreadsStarted(), 2) << "the finished thread was joined and a new one started";
}

TEST_F(Centre, ALossDuringARecordingKeepsCaptureAndRecording) {
    ASSERT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    ASSERT_EQ(centre->toggle(TOGGLE_VOD, true), 0);
    centre->onError(ERROR_SENDER_LIVE, kNetworkLost);
    ASSERT_TRUE(centre->waitStopFinished(std::chrono::seconds(30)));
    EXPECT_TRUE(centre->captureController().isRunning());
    EXPECT_TRUE(centre->vodController().isRunning());
    EXPECT_FALSE(centre->canStopCapture(TOGGLE_LIVE));
}

TEST_F(Centre, RecordingErrorsNotifyAndTheFatalOnesStopThroughTheService) {
    centre->onError(ERROR_SENDER_VOD, 0x40002009);
    EXPECT_TRUE(service.stops.empty()) << "the warning is notified only";
    centre->onError(ERROR_SENDER_VOD, 0x40000025);
    centre->onError(ERROR_SENDER_VOD, 0x40000029);
    centre->onError(ERROR_SENDER_VOD, static_cast<int>(0x80000001u));
    EXPECT_EQ(service.stops, (std::vector<int>{7, 7, 7})) << "with the owner's client id";
    const auto notes = service.notes();
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], std::make_pair(5, 0x40002009));
    centre->onThroughputNotify(110);
    EXPECT_EQ(service.notes().back(), std::make_pair(8, 110));
}

TEST_F(Centre, TheAudioReadyWaitReturnsAtOnceWhenAudioFlows) {
    centre->conditionUnlock();
    const auto began = Clock::now();
    EXPECT_FALSE(centre->conditionLock(3)) << "the flag was already set";
    EXPECT_LT(Clock::now() - began, std::chrono::milliseconds(500));
    // A new capture clears the flag; its AAC encoder's sixtieth frame sets it through the monitor.
    ASSERT_EQ(centre->toggle(TOGGLE_CAPTURE, true), 0);
    IMCComponent* aac = nullptr;
    centre->captureController().builder().FindFilterByName(L"AACEncoder", &aac);
    ASSERT_NE(aac, nullptr);
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (static_cast<AACEncoder*>(aac)->frameCount() < 60 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(static_cast<AACEncoder*>(aac)->frameCount(), 60);
    const auto second = Clock::now();
    centre->conditionLock(3); // audio flows: the flag is set, or is being set, as the wait begins
    EXPECT_LT(Clock::now() - second, std::chrono::seconds(1));
}

TEST(CentreWithoutAudio, TheAudioReadyWaitEndsAfterItsBound) {
    StreamingControlCenter centre(false);
    const auto began = Clock::now();
    EXPECT_FALSE(centre.conditionLock(1));
    EXPECT_GE(Clock::now() - began, std::chrono::milliseconds(900));
}

// ---- the live controller's answers ----

class Entries : public NS::IRtmpObject {
public:
    int AddEntry(int a, int b, int c, int d) override {
        entries.push_back({a, b, c, d});
        return 0;
    }
    std::vector<std::vector<int>> entries;
};

TEST_F(Centre, LiveControllerAnswersTheEngine) {
    LiveController& live = centre->liveController();
    EXPECT_EQ(live.OnSetSender(nullptr), 1);
    Entries response;
    const signed char checkbw[] = "_CHECKBW";
    const signed char other[] = "releaseStream";
    EXPECT_EQ(live.OnCall(checkbw, nullptr, nullptr, &response), 0);
    EXPECT_EQ(response.entries, (std::vector<std::vector<int>>{{0, 1, 0, -1}}));
    EXPECT_EQ(live.OnCall(other, nullptr, nullptr, &response), 1);
    EXPECT_EQ(live.OnCall(checkbw, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(live.OnPlay2(), 5);
    EXPECT_EQ(live.OnSeek(), 0);
    EXPECT_EQ(live.OnTogglePause(), 0);
    EXPECT_EQ(live.OnClose(), 0) << "not running";
    NS::_tagRTMPAUTHINFO info{};
    EXPECT_EQ(live.OnAuthRequest(nullptr, &info), 0);
    EXPECT_STREQ(info.userName, "user");
    EXPECT_STREQ(info.password, "guest");
}

} // namespace
