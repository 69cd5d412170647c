// The live line on the RTMP publisher: a live graph assembled here (file sources, the capture
// encoders, the live connector, the decoder, "AVCEncoderLive" at 1280 x 720 and the network renderer)
// publishes to a real nginx with the RTMP module, read back by ffprobe and ffmpeg on the stream URL
// and by a Python FLV reader on nginx's recording; the peer faults (a peer that stalls or closes after
// the publication, nginx killed) each give one network loss and end every thread within the guard;
// the key never reaches the log; nothing listens.
#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/CapturePacing.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/BaseSender.h>
#include <streaming_control/RtmpServerController.h>
#include <streaming_graph/AACEncoder.h>
#include <streaming_graph/AVCDecoder.h>
#include <streaming_graph/AVCEncoder.h>
#include <streaming_graph/AVSplitter.h>
#include <streaming_graph/Capturer.h>
#include <streaming_graph/GraphBuilder.h>
#include <streaming_graph/NetRenderer.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <mediacodec/auxinfo.h>
#include <mediacodec/frame.h>
#include <rtmpserver/NginxRtmp.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNetworkLost = static_cast<int>(0x80010013u);
// Marks the end of the monitor's queue in drainErrors(); it has to differ from every status the
// tests count.
constexpr int kSentinel = 0x40002009;
constexpr auto kGuard = std::chrono::seconds(20);

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds guard = std::chrono::seconds(60)) {
    const auto end = Clock::now() + guard;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs a program (argv, no shell); its standard output and error together, and its exit status.
std::string run(std::vector<std::string> words, int* status = nullptr) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile; a stray copy of
    // the write end would keep the read loop from seeing the end of the output. The dup2 copies on
    // 1 and 2 do not carry the flag, so the child keeps those.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int st = -1;
    if (spawned == 0)
        waitpid(pid, &st, 0);
    if (status)
        *status = st;
    return out;
}

// The scripted RTMP peer of the destination check in one of its modes; it prints its port first.
class Peer {
public:
    explicit Peer(const std::string& mode) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        std::vector<std::string> words = {PYTHON3, RTMP_PEER, mode};
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(fds[0]);
        mPort = std::atoi(line.c_str());
    }
    ~Peer() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            int st;
            waitpid(mPid, &st, 0);
        }
    }
    int port() const { return mPort; }

private:
    pid_t mPid = -1;
    int mPort = 0;
};

// Stands where the monitor expects a control centre and keeps the errors it passes on. It answers
// them with nothing more than 0, so a loss does not stop the line here; the tests switch it off
// themselves.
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
        size_t n = 0;
        for (auto& e : errors)
            n += e.second == status;
        return n;
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> errors;
};

// A component without a configuration interface gives MC_E_NOTIMPL. The reference from configOf is
// released whatever setParam answered, so callers have nothing to give back.
MCRESULT setParam(IMCComponent* component, const _MCGUID& id, const void* value, unsigned size) {
    IMCComponentConfig* config = configOf(component);
    if (!config)
        return MC_E_NOTIMPL;
    const MCRESULT r = config->setParam(&id, value, size);
    config->Release();
    return r;
}

// A builder whose graph the test assembles.
class Builder : public BaseGraphBuilder {
public:
    ~Builder() override { stopEventThread(); }
    MCRESULT buildGraph() override { return MC_OK; }
    void dismantle() {
        for (IMCComponent* component : componentList())
            removeComponent(component);
        cleanPinAndConnection();
        mConnectionSet.clear();
    }
};

// Plays the graph-controller answers of the live controller for the test: the data sender handed
// over is given to the renderer when the graph is built, at the first play.
class TestGraphController : public NS::IRtmpGraphController {
public:
    // Reference counts are ignored because the controller is a member or a local of the test, not
    // on the heap.
    int AddRef() override { return 0; }
    int Release() override { return 0; }
    int OnSetSender(const NS::IUniversalDataSender* sender) override {
        if (!sender)
            return 1;
        consumer = const_cast<NS::IUniversalDataSender*>(sender);
        return 0;
    }
    // The flag is set after play has returned, so a test that sees it may read what play stored,
    // such as the renderer; the atomic carries that write across threads. It is set after a failed
    // play as well, so it says that play ran, not that it worked.
    int OnPlay() override {
        const int r = play ? play(consumer) : 0;
        played = true;
        return r == 0 ? 0 : 1;
    }
    int OnTogglePause() override { return 0; }
    int OnSeek() override { return 0; }
    int OnCall(const signed char*, const NS::IRtmpObject*, const NS::IRtmpObject*,
               NS::IRtmpObject*) override {
        return 1;
    }
    int OnPlay2() override { return 5; }
    int OnStop() override {
        stops++;
        return stop ? stop() : 0;
    }
    int OnClose() override { return 0; }
    int OnBufferLength(unsigned) override { return 0; }
    int OnAuthRequest(const signed char*, NS::_tagRTMPAUTHINFO* info) override {
        return fillRtmpAuthInfo(info);
    }

    std::function<int(NS::IUniversalDataSender*)> play;
    std::function<int()> stop;
    NS::IUniversalDataSender* consumer = nullptr;
    std::atomic<bool> played{false};
    std::atomic<int> stops{0};
};

class LiveLine : public testing_support::TempRoot {
protected:
    void SetUp() override {
        INIT_LOGGING(L"StreamingService");
        config = StreamingConfig::getInstance();
        StreamingMonitor::getInstance()->initMonitor(&centre);
    }
    // The monitor is cleaned up while centre, whose address it was given, is still alive. The
    // connection count comes last: controllers local to a test body are gone by now, so a
    // connection still counted was not closed by its line.
    void TearDown() override {
        UNINIT_LOGGING();
        BaseSender::setNapForTest(nullptr);
        StreamingMonitor::cleanUp();
        StreamingConfig::cleanUp();
        EXPECT_EQ(NS::openConnectionCount(), 0) << "every connection closed";
    }
    void setUrl(const std::string& url) {
        StreamingServiceDefine::_tagStreamingURL u{};
        u.streamingURL = std::wstring(url.begin(), url.end());
        ASSERT_TRUE(config->setURL(u)) << url;
    }
    // Errors can reach the centre after the call that caused them has returned. A sentinel posted
    // behind them comes out last, so once it has arrived the count of losses is final; without
    // this, a late second loss would go unseen. Comparing with the earlier count lets it be used
    // more than once.
    void drainErrors() {
        const size_t before = centre.count(kSentinel);
        StreamingMonitor::getInstance()->onError(ERROR_SENDER_VOD, kSentinel);
        ASSERT_TRUE(waitFor([&] { return centre.count(kSentinel) > before; }));
    }
    bool logHoldsKey() {
        for (const LoggedLine& line : log.lines())
            if (line.text.find("SECRETKEY123") != std::string::npos)
                return true;
        return false;
    }

    LogCapture log;
    CentreDouble centre;
    StreamingConfig* config = nullptr;
};

// ---- the whole live line to nginx ----

class LivePublish : public LiveLine {};

TEST_F(LivePublish, LiveGraphToNginxIsReadBackByFfprobeFfmpegAndAnFlvReader) {
    rtmp_fixture::NginxRtmp nginx;
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    ASSERT_TRUE(nginx.start(tempRoot.root() / "nginx"));
    setUrl(nginx.url() + "/SECRETKEY123");
    config->setVideoInput(std::string(TEST_DATA) + "/capture.yuv");
    config->setVideoSourceType(AV_SOURCE_YUV_FILE);
    config->setAudioInput(std::string(TEST_DATA) + "/capture.wav");
    config->setAudioSourceType(AV_SOURCE_WAV_FILE);
    config->setAudioBitRate(128);
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();

    // The connector joins two graphs that start and stop separately: capture feeds its input 0
    // with audio and 1 with video, and live reads the same numbers on its output side.
    GraphConnector* connector = BaseGraphBuilder::captureLiveConnector();
    Builder capture;
    Capturer* capturer = Capturer::CreateInstance();
    AVSplitter* splitter = AVSplitter::CreateInstance();
    AVCEncoder* vod = AVCEncoder::CreateInstance();
    AACEncoder* aac = AACEncoder::CreateInstance();
    capture.AddFilter(capturer, L"Capturer");
    capture.AddFilter(splitter, L"AVSplitter");
    capture.AddFilter(vod, L"AVCEncoderVOD");
    capture.AddFilter(aac, L"AACEncoder");
    // This encoder keeps the size of the raw input; the live one is set to 1280 x 720, so live
    // video is decoded and encoded again while audio passes as it is.
    ASSERT_EQ(vod->SetDefaultEncoderSettingExt(w, h, mc::fourcc("UYVY"), 29.97f, 2000), MC_OK);
    IMCConnection* c = nullptr;
    ASSERT_EQ(capture.connectTwoComponent(capturer, splitter, 0, 0, 20, 64, &c, true), MC_OK);
    ASSERT_EQ(capture.connectTwoComponent(splitter, aac, 0, 0, 20, 64, &c, true), MC_OK);
    ASSERT_EQ(capture.connectTwoComponent(splitter, vod, 1, 0, 20, 64, &c, true), MC_OK);
    ASSERT_EQ(capture.connectTwoComponent(aac, connector, 0, 0, 3000, 64, &c, true), MC_OK);
    ASSERT_EQ(capture.connectTwoComponent(vod, connector, 0, 1, 640000, 64, &c, true), MC_OK);

    Builder live;
    NetRenderer* renderer = nullptr;
    TestGraphController controller;
    // Runs from OnPlay, as the consumer the renderer needs exists only once the controller has
    // handed it over. A failed encoder setting, connection or play returns -1, which OnPlay turns
    // into 1.
    controller.play = [&](NS::IUniversalDataSender* consumer) {
        AVCDecoder* decoder = AVCDecoder::CreateInstance();
        AVCEncoder* encoder = AVCEncoder::CreateInstance();
        renderer = NetRenderer::CreateInstance();
        live.AddFilter(decoder, L"AVCDecoder");
        live.AddFilter(encoder, L"AVCEncoderLive");
        const int32_t mode = 0;
        setParam(renderer, MCNR_SetStreamingMode, &mode, 4);
        // The pointer itself is the value here, 8 bytes wide, not the address of a variable as for
        // the mode above.
        setParam(renderer, MCNR_RtmpDataConsumer, consumer, 8);
        live.AddFilter(renderer, L"NetRenderer");
        if (encoder->SetDefaultEncoderSettingExt(1280, 720, mc::fourcc("UYVY"), 29.97f, 1500) != MC_OK)
            return -1;
        IMCConnection* k = nullptr;
        if (live.connectTwoComponent(connector, renderer, 0, 0, 3000, 64, &k, true) != MC_OK ||
            live.connectTwoComponent(connector, decoder, 1, 0, 640000, 64, &k, true) != MC_OK ||
            live.connectTwoComponent(decoder, encoder, 0, 0, 20, 64, &k, true) != MC_OK ||
            live.connectTwoComponent(encoder, renderer, 0, 1, 640000, 128, &k, true) != MC_OK)
            return -1;
        if (live.play() != MC_OK)
            return -1;
        // The connector is opened last, when the live graph is already playing, so its samples
        // find running components.
        return BaseGraphBuilder::changeCaptureLiveConnectorStatus(true);
    };
    controller.stop = [&] {
        // Closed before the graph stops, the reverse of the start, so the capture graph, which
        // goes on, no longer feeds components that are stopping.
        BaseGraphBuilder::changeCaptureLiveConnectorStatus(false);
        return live.stop() == MC_OK ? 0 : 1;
    };
    ASSERT_EQ(capture.play(), MC_OK);
    {
        RtmpServerController rtmp;
        rtmp.setIRtmpGraphController(&controller);
        ASSERT_EQ(rtmp.toggleLiveStreaming(true), 0);
        ASSERT_TRUE(waitFor([&] { return controller.played.load(); }));
        ASSERT_NE(renderer, nullptr);

        const std::string url = nginx.url() + "/SECRETKEY123";
        int status = -1;
        const std::string streams =
            run({"ffprobe", "-v", "error", "-rw_timeout", "20000000", "-show_entries",
                 "stream=codec_name,width,height,sample_rate,channels", "-of", "compact=p=0", url},
                &status);
        EXPECT_EQ(status, 0) << streams;
        EXPECT_NE(streams.find("codec_name=h264|width=1280|height=720"), std::string::npos) << streams;
        EXPECT_NE(streams.find("codec_name=aac|sample_rate=48000|channels=2"), std::string::npos) << streams;
        // ffmpeg's guess of a frame rate for a stream joined live can be a little off; its null
        // output then meets two frames on one tick of that rate and says so. The stream's own
        // times are checked in the recording below, so frames meeting on a tick are let go.
        const std::string decoded = run({"ffmpeg", "-nostdin", "-v", "error", "-i", url, "-t", "5",
                                         "-fps_mode", "vfr", "-f", "null", "-"},
                                        &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(decoded, "");

        const auto began = Clock::now();
        EXPECT_EQ(rtmp.toggleLiveStreaming(false), 0);
        EXPECT_LT(Clock::now() - began, kGuard);
        EXPECT_EQ(controller.stops.load(), 1);
    }
    EXPECT_EQ(capture.stop(), MC_OK);
    // An absence can be checked only after the queue has been emptied; a loss still on its way
    // would be missed.
    drainErrors();
    EXPECT_EQ(centre.count(kNetworkLost), 0u) << "a stop is not a loss";
    EXPECT_FALSE(logHoldsKey());
    EXPECT_TRUE(log.contains(nginx.url() + "/***")) << "the publication's start logs the URL, masked";

    // nginx is ended first so the recording is no longer being written when the script reads it.
    // The file carries the stream key as its name.
    nginx.stop();
    const std::string flv = (nginx.recordDir() / "SECRETKEY123.flv").string();
    int status = -1;
    const std::string tags = run({PYTHON3, std::string(TEST_PY) + "/flvtags.py", flv}, &status);
    ASSERT_EQ(status, 0) << tags;
    std::istringstream lines(tags);
    int type;
    long long time;
    std::string head;
    size_t size;
    std::string firstVideo, firstAudio;
    long long last[32] = {};
    int videoTags = 0, audioTags = 0;
    bool rising = true;
    // One tag per line: type (8 audio, 9 video), time, the first bytes in hex, size. The loop ends
    // at the end of the text or at the first line that does not parse.
    while (lines >> type >> time >> head >> size) {
        if (type == 9 && firstVideo.empty())
            firstVideo = head;
        if (type == 8 && firstAudio.empty())
            firstAudio = head;
        videoTags += type == 9;
        audioTags += type == 8;
        // Times of 0, 0, 33, 67 pass: the first three are let through because last is still 0, and
        // 67 exceeds 33. A second 33 would fail. The tag type is the index into last, so the two
        // tracks are judged apart.
        if (type == 8 || type == 9) {
            // The sequence header and the first unit share time 0; every later unit is later.
            rising = rising && (last[type] == 0 || time > last[type]);
            last[type] = time;
        }
    }
    EXPECT_EQ(firstVideo.substr(0, 4), "1700") << "an AVC sequence header first";
    // In FLV, af is AAC and the 00 after it marks the sequence header; 1190 is the
    // AudioSpecificConfig for AAC LC (2), rate index 3 (48000 Hz) and 2 channels, the same as
    // ffprobe is expected to report.
    EXPECT_EQ(firstAudio.substr(0, 8), "af001190") << "the AAC sequence header first";
    EXPECT_TRUE(rising) << "times rise strictly per track";
    EXPECT_GT(videoTags, 100);
    EXPECT_GT(audioTags, 100);

    // Both graphs hold connections to the shared connector, so they are taken apart before it is
    // released.
    live.dismantle();
    capture.dismantle();
    BaseGraphBuilder::releaseConnectors();
    AVCollector::cleanUp();
    AVDataQueue::cleanUp();
}

// ---- peer faults ----

// A renderer fed by the test with large video units, as fast as it takes them: the socket buffers
// fill within a moment when the peer stops reading.
class PeerFaults : public LiveLine {
protected:
    void SetUp() override {
        LiveLine::SetUp();
        // Replaces the sender's nap with nothing, so pacing does not hold back the flood of units;
        // LiveLine::TearDown takes it out again.
        BaseSender::setNapForTest([](int64_t) {});
        controller.play = [this](NS::IUniversalDataSender* consumer) {
            renderer = NetRenderer::CreateInstance();
            renderer->JoinFilterGraph(&graph, L"NetRenderer");
            setParam(renderer, MCNR_RtmpDataConsumer, consumer, 8);
            _tagMT video = makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264, 1, 4);
            video.width = 1280;
            video.height = 720;
            video.formatData = sets.data();
            video.formatLength = static_cast<uint16_t>(sets.size());
            source = new Source(video);
            IMCPin* in = nullptr;
            renderer->getPin(1, PIN_DIRECTION_INPUT, in);
            // The sample size of 70000 has to hold the 60000-byte units of feed().
            connection = MemBuffStreamConnection::CreateInstance(8, 70000);
            if (connection->Connect(source->out(), in) != MC_OK)
                return -1;
            source->Run();
            if (renderer->Run() != MC_OK)
                return -1;
            // Set before the thread starts, or feed() could find it false and end at once. The
            // feeder comes last so that both ends of the connection are running when the first
            // sample arrives.
            feeding = true;
            feeder = std::thread([this] { feed(); });
            return 0;
        };
        controller.stop = [this] {
            // The feeder is joined before the renderer stops, so nothing is sent into a stopping
            // renderer. With no graph built there is nothing to stop and the answer is 0.
            feeding = false;
            if (feeder.joinable())
                feeder.join();
            return renderer ? (renderer->Stop() == MC_OK ? 0 : 1) : 0;
        };
    }
    // Repeats the stop for tests that left early: destroying a thread that was not joined would
    // end the whole process. The connection is disconnected before either end is released, and the
    // graph parts are left alone when play never ran and the renderer is null.
    void TearDown() override {
        feeding = false;
        if (feeder.joinable())
            feeder.join();
        if (renderer) {
            renderer->Stop();
            source->Stop();
            connection->Disconnect();
            connection->Release();
            source->Release();
            renderer->LeaveFilterGraph(&graph);
            renderer->Release();
        }
        LiveLine::TearDown();
    }

    class Source : public BaseComponent {
    public:
        explicit Source(const _tagMT& mt) { addPin(new BaseOutPin(this, mt)); }
        ~Source() override { releasePins(); }
        IMCPin* out() { return mOutPins[0]; }
        // A sample that SendSample takes is no longer ours; one it refuses is released here. With
        // no connection or no sample to be had the unit is dropped, and the feeding loop simply
        // goes on to the next. An empty payload gives a sample of length 0, as the marker uses.
        void send(uint32_t type, const std::vector<uint8_t>& payload) {
            IMCConnection* c = mOutPins[0]->getConnection();
            IMCMediaSample* sample = nullptr;
            if (!c || c->AllocSample(sample) != MC_OK || !sample)
                return;
            MCSampleProps* props = nullptr;
            sample->GetSampleProps(props);
            props->type = type;
            props->time = 0;
            props->infoId = 0xF0001;
            props->length = static_cast<uint32_t>(payload.size());
            if (!payload.empty())
                std::memcpy(props->data, payload.data(), payload.size());
            if (c->SendSample(sample) != MC_OK)
                sample->Release();
        }
    };

    void feed() {
        // A unit is a 32-byte record followed by the stream: the record gives 60000 - 32 = 59968
        // bytes, and these begin with a start code and 0x65, the NAL header of an IDR slice. The
        // rest is filler.
        std::vector<uint8_t> unit(60000, 0x55);
        mc::AccessUnitRecord record{static_cast<uint32_t>(unit.size() - 32), 1, 1, 0, 0, 0};
        std::memcpy(unit.data(), &record, sizeof record);
        const uint8_t idr[] = {0, 0, 0, 1, 0x65};
        std::memcpy(unit.data() + 32, idr, sizeof idr);
        source->send(SAMPLE_TYPE_MARKER, {});
        while (feeding.load()) {
            source->send(SAMPLE_TYPE_DATA, unit);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Publishes, waits for the loss the fault gives, then stops the line: one loss, the stop within
    // the guard, no sending thread left.
    void publishAndLose(const std::function<void()>& fault) {
        {
            // The controller ends with this scope, before the queue is drained, so a loss raised
            // by its shutdown is counted as well.
            RtmpServerController rtmp;
            rtmp.setIRtmpGraphController(&controller);
            ASSERT_EQ(rtmp.toggleLiveStreaming(true), 0);
            ASSERT_TRUE(waitFor([&] { return controller.played.load(); }));
            if (fault)
                fault();
            // At least one is enough here; that it was the only one is checked after the drain,
            // when a second from the stop would have arrived.
            ASSERT_TRUE(waitFor([&] { return centre.count(kNetworkLost) >= 1; }, kGuard));
            const auto began = Clock::now();
            EXPECT_EQ(rtmp.toggleLiveStreaming(false), 0);
            EXPECT_LT(Clock::now() - began, kGuard);
            EXPECT_EQ(renderer->sendingThreads(), 0);
        }
        drainErrors();
        EXPECT_EQ(centre.count(kNetworkLost), 1u) << "exactly one loss";
        EXPECT_FALSE(logHoldsKey());
    }

    std::vector<uint8_t> sets = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1F, 0xAA,
                                 0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};
    TestGraphController controller;
    struct Graph : IMCGraphManager {
        MCRESULT AddFilter(IMCComponent*, const wchar_t*) override { return MC_OK; }
        MCRESULT RemoveFilter(IMCComponent*) override { return MC_OK; }
        MCRESULT FindFilterByName(const wchar_t*, IMCComponent**) override { return MC_E_INVALIDARG; }
        MCRESULT ConnectDirect(IMCPin*, IMCPin*, IMCConnection*) override { return MC_OK; }
        MCRESULT PostEvent(unsigned, int) override { return MC_OK; }
    } graph;
    NetRenderer* renderer = nullptr;
    Source* source = nullptr;
    MemBuffStreamConnection* connection = nullptr;
    std::atomic<bool> feeding{false};
    std::thread feeder;
};

TEST_F(PeerFaults, StallAfterPublishEndsInOneLossAfterTheSendTimeOut) {
    Peer peer("stall-after-publish");
    ASSERT_GT(peer.port(), 0);
    setUrl("rtmp://127.0.0.1:" + std::to_string(peer.port()) + "/live/SECRETKEY123");
    // Taken before the publication starts, so the 5 s below is a lower limit only; kGuard inside
    // publishAndLose sets the upper one.
    const auto began = Clock::now();
    publishAndLose(nullptr);
    EXPECT_GE(Clock::now() - began, std::chrono::seconds(5)) << "the send time-out is 5 s";
}

TEST_F(PeerFaults, CloseAfterPublishEndsInOneLoss) {
    Peer peer("close-after-publish");
    ASSERT_GT(peer.port(), 0);
    setUrl("rtmp://127.0.0.1:" + std::to_string(peer.port()) + "/live/SECRETKEY123");
    publishAndLose(nullptr);
}

TEST_F(PeerFaults, KilledNginxEndsInOneLoss) {
    rtmp_fixture::NginxRtmp nginx;
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    ASSERT_TRUE(nginx.start(tempRoot.root() / "nginx"));
    setUrl(nginx.url() + "/SECRETKEY123");
    publishAndLose([&] {
        // The renderer is made in play, and play has returned when the fault runs. An assertion
        // here leaves only the lambda: nginx is then not killed, and publishAndLose goes on to
        // wait for a loss.
        ASSERT_TRUE(waitFor([&] { return renderer && renderer->sendingThreads() > 0; }));
        IMCPin* pin = nullptr;
        renderer->getPin(1, PIN_DIRECTION_INPUT, pin);
        uint64_t sent = 0;
        // Readings are summed, each taken as the bytes since the one before. With 60000-byte
        // units, 17 of them (1020000) pass the limit. Killing nginx earlier could end the line
        // before much media had gone out.
        ASSERT_TRUE(waitFor([&] {
            uint64_t n = 0;
            static_cast<NetRendererPin*>(pin)->getTotalVideoBytes(&n);
            sent += n;
            return sent > 1000000;
        })) << "data reached nginx";
        nginx.kill();
    });
}

TEST_F(PeerFaults, AnUnreachableServerIsOneLossAndTheGraphNeverPlays) {
    // Nothing is expected to listen on a port just reported free, so the connection fails.
    // Switching on still gives 0, as the failure is not known by then and comes later as a loss.
    setUrl("rtmp://127.0.0.1:" + std::to_string(fixtures::freeTcpPort()) + "/live/SECRETKEY123");
    RtmpServerController rtmp;
    rtmp.setIRtmpGraphController(&controller);
    ASSERT_EQ(rtmp.toggleLiveStreaming(true), 0);
    ASSERT_TRUE(waitFor([&] { return centre.count(kNetworkLost) == 1; }, kGuard));
    EXPECT_EQ(rtmp.toggleLiveStreaming(false), 0);
    EXPECT_FALSE(controller.played.load());
}

// In a private network namespace (of this thread and what it starts) publishing adds no listener.
TEST_F(PeerFaults, NothingListensWhilePublishing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a private network namespace";
    if (rtmp_fixture::NginxRtmp::module().empty())
        GTEST_SKIP() << "requires nginx with the RTMP module (nginx, libnginx-mod-rtmp)";
    // thread-self and not self: unshare below moves only the calling thread, and self would name
    // the main thread's namespace. The open descriptor is the way back.
    const int original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(original, 0);
    ASSERT_EQ(unshare(CLONE_NEWNET), 0);
    // A new network namespace starts with its loopback interface down, and nginx is reached over
    // 127.0.0.1.
    run({"ip", "link", "set", "lo", "up"});
    {
        rtmp_fixture::NginxRtmp nginx;
        ASSERT_TRUE(nginx.start(tempRoot.root() / "nginx"));
        // The listening addresses only (a queue column can change while the peer accepts).
        const auto listening = [&] {
            // Asks for listening TCP sockets without header or name lookup; the fourth column is
            // the local address. The list is sorted because the order of two calls need not be the
            // same.
            std::istringstream table(run({"ss", "-Hltn"}));
            std::vector<std::string> addresses;
            for (std::string line; std::getline(table, line);) {
                std::istringstream fields(line);
                std::string state, recv, send, local;
                if (fields >> state >> recv >> send >> local)
                    addresses.push_back(local);
            }
            std::sort(addresses.begin(), addresses.end());
            std::string joined;
            for (const auto& a : addresses)
                joined += a + "\n";
            return joined;
        };
        // Taken with nginx already up, so its own listener is in both lists and only one added by
        // publishing would differ.
        const std::string before = listening();
        setUrl(nginx.url() + "/SECRETKEY123");
        RtmpServerController rtmp;
        rtmp.setIRtmpGraphController(&controller);
        ASSERT_EQ(rtmp.toggleLiveStreaming(true), 0);
        ASSERT_TRUE(waitFor([&] { return controller.played.load(); }));
        ASSERT_TRUE(waitFor([&] { return renderer->sendingThreads() > 0; }));
        const std::string during = listening();
        EXPECT_EQ(during, before);
        // Shows that the listing works: if ss printed nothing, two empty lists would be equal as
        // well.
        EXPECT_NE(before.find("127.0.0.1:" + std::to_string(nginx.port())), std::string::npos) << before;
        EXPECT_EQ(rtmp.toggleLiveStreaming(false), 0);
    }
    // Later tests in this process run on the same thread and need the first namespace again. nginx
    // and the controller ended with the block above, still inside the private one.
    ASSERT_EQ(setns(original, CLONE_NEWNET), 0);
    close(original);
}

} // namespace
