// The recording sink: a recording of real encoder output read back by ffprobe, ffmpeg and mediainfo;
// the set-up failures, the samples that write nothing, the warning once, the bounded queue and a write
// the file refuses.
#include "GraphTestSupport.h"

#include <streaming_common/DiskMonitor.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_graph/AACEncoder.h>
#include <streaming_graph/AVCEncoder.h>
#include <streaming_graph/MP4Muxer.h>

#include <fixtures/TempRoot.h>
#include <mediacodec/frame.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace gtest_support;

namespace {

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
    int onError(int sender, int status) override {
        std::lock_guard<std::mutex> lock(mutex);
        errors.emplace_back(sender, status);
        return 0;
    }
    int onUpdate(int) override { return 0; }
    int onThroughputNotify(int) override { return 0; }
    void conditionUnlock() override {}
    int toggle(int, bool) override { return 0; }
    std::vector<std::pair<int, int>> copy() {
        std::lock_guard<std::mutex> lock(mutex);
        return errors;
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> errors;
};

class MP4MuxerTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        config = StreamingConfig::getInstance();
        StreamingMonitor::getInstance()->initMonitor(&centre);
        muxer = MP4Muxer::CreateInstance();
        muxer->JoinFilterGraph(&graph, L"MP4Muxer");
        for (int i = 0; i < 2; ++i) {
            sources[i] =
                new TestSource(makeMediaType(i == 0 ? MT_MAJOR_AUDIO : MT_MAJOR_VIDEO, MT_SUBTYPE_ANY));
            IMCPin* in = nullptr;
            muxer->getPin(static_cast<unsigned>(i), PIN_DIRECTION_INPUT, in);
            connections[i] = MemBuffStreamConnection::CreateInstance(16, 640000);
            EXPECT_EQ(connections[i]->Connect(sources[i]->out(), in), MC_OK);
            sources[i]->Run();
        }
    }
    void TearDown() override {
        muxer->Stop();
        muxer->Reset();
        for (int i = 0; i < 2; ++i) {
            sources[i]->Stop();
            connections[i]->Disconnect();
            connections[i]->Release();
            sources[i]->Release();
        }
        muxer->LeaveFilterGraph(&graph);
        muxer->Release();
        DiskMonitor::setRemainSizeFunctionForTest(nullptr);
        DiskMonitor::cleanUp();
        StreamingMonitor::cleanUp();
        StreamingConfig::cleanUp();
    }
    std::string file(const char* name) { return (tempRoot.root() / name).string(); }
    // A unit as the encoders send it: video with its 32-byte record.
    MCRESULT sendVideo(const std::vector<uint8_t>& annexB, int64_t ticks, bool key) {
        mc::AccessUnitRecord record{
            static_cast<uint32_t>(annexB.size()), key ? 1u : 0u, key ? 1u : 2u, 0, ticks, ticks};
        std::vector<uint8_t> payload(sizeof record);
        std::memcpy(payload.data(), &record, sizeof record);
        payload.insert(payload.end(), annexB.begin(), annexB.end());
        return sources[1]->send(SAMPLE_TYPE_DATA, payload, ticks * 10 / 27, mc::AUX_VIDEO_AU);
    }
    NamedGraph graph;
    CentreDouble centre;
    StreamingConfig* config = nullptr;
    MP4Muxer* muxer = nullptr;
    TestSource* sources[2] = {nullptr, nullptr};
    MemBuffStreamConnection* connections[2] = {nullptr, nullptr};
};

// 4 s of 960 x 540 video at 25 frames a second and 48 kHz stereo, from the real encoders.
TEST_F(MP4MuxerTest, RecordingReadBack) {
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    AVCEncoder* video = AVCEncoder::CreateInstance();
    AACEncoder* audio = AACEncoder::CreateInstance();
    video->JoinFilterGraph(&graph, L"AVCEncoderVOD");
    audio->JoinFilterGraph(&graph, L"AACEncoder");
    ASSERT_EQ(video->SetDefaultEncoderSettingExt(w, h, mc::fourcc("UYVY"), 25.0f, 2000), MC_OK);
    // Route the encoders' outputs into the muxer in place of the test sources.
    for (int i = 0; i < 2; ++i)
        connections[i]->Disconnect();
    auto* videoIn = new TestSource(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY));
    auto* audioIn = new TestSource(makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_PCM_SPLIT));
    std::vector<MemBuffStreamConnection*> joined;
    auto join = [&](IMCPin* out, IMCComponent* down, unsigned in, int block) {
        IMCPin* pin = nullptr;
        down->getPin(in, PIN_DIRECTION_INPUT, pin);
        auto* c = MemBuffStreamConnection::CreateInstance(16, block);
        EXPECT_EQ(c->Connect(out, pin), MC_OK);
        joined.push_back(c);
    };
    IMCPin* out = nullptr;
    join(videoIn->out(), video, 0, 20);
    join(audioIn->out(), audio, 0, 20);
    video->getPin(0, PIN_DIRECTION_OUTPUT, out);
    join(out, muxer, 1, 640000);
    audio->getPin(0, PIN_DIRECTION_OUTPUT, out);
    join(out, muxer, 0, 3000);
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{muxer, video, audio, videoIn, audioIn})
        ASSERT_EQ(c->Run(), MC_OK);
    const std::string path = file("rec.f4v");
    ASSERT_EQ(muxer->mp4Init(path.c_str()), 0);

    const int frames = 100;
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 2);
    std::vector<int16_t> pcm(1920 * 2);
    long sample = 0;
    auto ref = [](const void* p, uint32_t n) {
        SplitBufferRef r{const_cast<uint8_t*>(static_cast<const uint8_t*>(p)), n, 0};
        std::vector<uint8_t> payload(sizeof r);
        std::memcpy(payload.data(), &r, sizeof r);
        return payload;
    };
    for (int i = 0; i < frames; ++i) {
        for (size_t p = 0; p < frame.size(); p += 2) {
            frame[p] = 128;
            frame[p + 1] =
                static_cast<uint8_t>((p / 2 % static_cast<size_t>(w) + static_cast<size_t>(i) * 4) & 0xFF);
        }
        ASSERT_EQ(videoIn->send(SAMPLE_TYPE_DATA, ref(frame.data(), static_cast<uint32_t>(frame.size()))),
                  MC_OK);
        for (size_t s = 0; s < pcm.size(); s += 2, ++sample)
            pcm[s] = pcm[s + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 440 * sample / 48000.0));
        ASSERT_EQ(audioIn->send(SAMPLE_TYPE_DATA, ref(pcm.data(), 7680)), MC_OK);
    }
    ASSERT_TRUE(muxer->waitQueueEmpty(std::chrono::seconds(30)));
    muxer->Stop();
    muxer->Reset(); // finishes the file
    EXPECT_EQ(muxer->droppedSamples(), 0);

    const std::string streams = run(
        "ffprobe -v error -show_entries stream=index,codec_name,profile,sample_rate,channels,width,height "
        "-of csv=p=0 '" +
        path + "'");
    // Audio first; the H.264 profile is libx264's choice.
    EXPECT_EQ(streams.rfind("0,aac,LC,48000,2\n1,h264,", 0), 0u) << streams;
    EXPECT_NE(streams.find(",960,540\n"), std::string::npos) << streams;
    EXPECT_NE(
        run("ffprobe -v error -select_streams a:0 -show_streams -show_data '" + path + "'").find("1190"),
        std::string::npos);
    const std::string count = run("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                  "stream=nb_read_frames -of csv=p=0 '" +
                                  path + "'");
    EXPECT_NEAR(std::atoi(count.c_str()), frames, 1) << count;
    const double duration =
        std::atof(run("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'").c_str());
    EXPECT_NEAR(duration, 4.0, 0.5);
    EXPECT_EQ(run("ffmpeg -v error -i '" + path + "' -f null - 2>&1"), "");
    EXPECT_EQ(run("mediainfo --Inform='General;%Format%|%IsStreamable%' '" + path + "'"), "MPEG-4|Yes\n");
    // The sound as ffmpeg plays it is the sine from its first sample on, not the encoder's priming
    // first: a reader that played the priming would hear it 1,024 samples (21 ms) late.
    const std::string decoded = run("ffmpeg -v error -i '" + path + "' -map 0:a:0 -ac 1 -f s16le -");
    ASSERT_GE(decoded.size(), 4800u * 2);
    double dot = 0, heard = 0, sent = 0;
    for (int i = 0; i < 4800; ++i) {
        int16_t v;
        std::memcpy(&v, decoded.data() + 2 * i, 2);
        const double want = 6000 * std::sin(2 * M_PI * 440 * i / 48000.0);
        dot += v * want;
        heard += static_cast<double>(v) * v;
        sent += want * want;
    }
    EXPECT_GT(dot / std::sqrt(heard * sent + 1), 0.9)
        << "the decoded sound is not the sine at its own instants";

    for (IMCComponent* c : std::initializer_list<IMCComponent*>{video, audio, videoIn, audioIn})
        c->Stop();
    for (auto* c : joined) {
        c->Disconnect();
        c->Release();
    }
    video->LeaveFilterGraph(&graph);
    audio->LeaveFilterGraph(&graph);
    for (IMCComponent* c : std::initializer_list<IMCComponent*>{video, audio, videoIn, audioIn})
        c->Release();
}

TEST_F(MP4MuxerTest, SetUpFailures) {
    EXPECT_EQ(muxer->mp4Init(nullptr), -1);
    EXPECT_EQ(muxer->mp4Init(file("missing/dir/rec.f4v").c_str()), -1);
}

TEST_F(MP4MuxerTest, SamplesThatWriteNothingAndDoubleReset) {
    ASSERT_EQ(muxer->Run(), MC_OK);
    const std::string path = file("small.f4v");
    ASSERT_EQ(muxer->mp4Init(path.c_str()), 0);
    // A 32-byte video sample (the record alone) and an empty audio sample write nothing.
    std::vector<uint8_t> record(32, 0);
    EXPECT_EQ(sources[1]->send(SAMPLE_TYPE_DATA, record, 0, mc::AUX_VIDEO_AU), MC_OK);
    EXPECT_EQ(sources[0]->send(SAMPLE_TYPE_DATA, {}, 0, mc::AUX_AUDIO_AU), MC_OK);
    ASSERT_TRUE(muxer->waitQueueEmpty(std::chrono::seconds(30)));
    EXPECT_EQ(muxer->writtenSamples(), 0);
    muxer->Stop();
    muxer->Reset();
    const auto size = std::filesystem::file_size(path);
    muxer->Reset(); // finishes nothing a second time
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST_F(MP4MuxerTest, WarningOnceAndFullDisk) {
    std::atomic<long> remain{100};
    DiskMonitor::setRemainSizeFunctionForTest([&](const std::wstring&) { return remain.load(); });
    DiskMonitor::getInstance()->setPath(tempRoot.root().wstring());
    ASSERT_EQ(muxer->Run(), MC_OK);
    ASSERT_EQ(muxer->mp4Init(file("warn.f4v").c_str()), 0);
    const std::vector<uint8_t> unit = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sendVideo(unit, i * 1080000LL, i == 0), MC_OK);
    ASSERT_TRUE(muxer->waitQueueEmpty(std::chrono::seconds(30)));
    ASSERT_TRUE(waitFor([&] { return centre.copy().size() == 1; }));
    EXPECT_EQ(centre.copy()[0], std::make_pair(2, 0x40002009));
    EXPECT_EQ(muxer->getState(), COMPONENT_STATE_RUNNING);
    remain = -1; // below the reserve: stopped and reported
    ASSERT_EQ(sendVideo(unit, 4 * 1080000LL, false), MC_OK);
    ASSERT_TRUE(waitFor([&] { return centre.copy().size() == 2; }));
    EXPECT_EQ(centre.copy()[1], std::make_pair(2, 0x40000025));
    EXPECT_EQ(muxer->getState(), COMPONENT_STATE_STOPPED);
    // A stopped muxer queues nothing more.
    EXPECT_EQ(sendVideo(unit, 5 * 1080000LL, false), MC_OK);
    EXPECT_EQ(muxer->queuedBytes(), 0u);
}

// The disk fills while samples wait in the queue (a slow disk, a loaded machine): the full disk is
// reported once, not once for every sample the muxer still takes from its queue after it stopped, and
// the next recording reports its own.
TEST_F(MP4MuxerTest, AFullDiskIsReportedOnceWhateverIsStillQueued) {
    std::atomic<bool> release{false};
    std::atomic<bool> inWrite{false};
    DiskMonitor::setRemainSizeFunctionForTest([&](const std::wstring&) {
        inWrite = true;
        waitFor([&] { return release.load(); });
        return -1L;
    });
    DiskMonitor::getInstance()->setPath(tempRoot.root().wstring());
    const std::vector<uint8_t> unit = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00};
    // After the queue is drained, a marker through the same monitor: the reports before it are all in.
    auto reportsOf = [&](const char* name, int marker) {
        ASSERT_EQ(muxer->Run(), MC_OK);
        ASSERT_EQ(muxer->mp4Init(file(name).c_str()), 0);
        ASSERT_EQ(sendVideo(unit, 0, true), MC_OK);
        ASSERT_TRUE(waitFor([&] { return inWrite.load(); })); // the thread is inside the first sample
        for (int i = 1; i <= 6; ++i)
            ASSERT_EQ(sendVideo(unit, i * 1080000LL, false), MC_OK);
        release = true;
        ASSERT_TRUE(muxer->waitQueueEmpty(std::chrono::seconds(30)));
        StreamingMonitor::getInstance()->onError(ERROR_SENDER_LIVE, marker);
        ASSERT_TRUE(waitFor([&] { return !centre.copy().empty() && centre.copy().back().second == marker; }));
    };
    reportsOf("first.f4v", 1);
    const std::vector<std::pair<int, int>> once = {{2, 0x40002009}, {2, 0x40000025}, {1, 1}};
    EXPECT_EQ(centre.copy(), once);
    // The stop of the recording resets the muxer: the next recording on the full disk is told again.
    muxer->Stop();
    muxer->Reset();
    DiskMonitor::getInstance()->setPath(tempRoot.root().wstring());
    release = false;
    inWrite = false;
    reportsOf("second.f4v", 2);
    std::vector<std::pair<int, int>> twice = once;
    twice.insert(twice.end(), {{2, 0x40002009}, {2, 0x40000025}, {1, 2}});
    EXPECT_EQ(centre.copy(), twice);
}

// The file refuses a write part of the way (the process's file-size limit: EFBIG): the muxer stops and
// reports one failed VOD status, and what was finished stays readable up to there.
TEST_F(MP4MuxerTest, RefusedWriteStopsTheMuxer) {
    ASSERT_EQ(muxer->Run(), MC_OK);
    const std::string path = file("limited.f4v");
    ASSERT_EQ(muxer->mp4Init(path.c_str()), 0);
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::vector<uint8_t> unit(20000, 0x11);
    unit[0] = unit[1] = unit[2] = 0;
    unit[3] = 1;
    unit[4] = 0x65;
    for (int i = 0; i < 40 && muxer->getState() == COMPONENT_STATE_RUNNING; ++i) {
        sendVideo(unit, i * 1080000LL, i == 0);
        muxer->waitQueueEmpty(std::chrono::seconds(30));
    }
    EXPECT_EQ(muxer->getState(), COMPONENT_STATE_STOPPED);
    ASSERT_TRUE(waitFor([&] { return centre.copy().size() == 1; }));
    EXPECT_EQ(centre.copy()[0], std::make_pair(2, MP4Muxer::kWriteFailed));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}

} // namespace

namespace {

// The writer is held inside a write (the disk query blocks): the sender still returns at once, the
// queue takes 32 MiB of copies and drops the newest beyond that, counted.
TEST_F(MP4MuxerTest, QueueIsBoundedAndTheSenderNeverWaitsOnTheDisk) {
    std::atomic<bool> release{false};
    std::atomic<bool> inWrite{false};
    DiskMonitor::setRemainSizeFunctionForTest([&](const std::wstring&) {
        inWrite = true;
        waitFor([&] { return release.load(); });
        return 100000000L;
    });
    DiskMonitor::getInstance()->setPath(tempRoot.root().wstring());
    ASSERT_EQ(muxer->Run(), MC_OK);
    ASSERT_EQ(muxer->mp4Init(file("bounded.f4v").c_str()), 0);
    std::vector<uint8_t> unit(600000, 0x22);
    unit[0] = unit[1] = unit[2] = 0;
    unit[3] = 1;
    unit[4] = 0x65;
    ASSERT_EQ(sendVideo(unit, 0, true), MC_OK);
    ASSERT_TRUE(waitFor([&] { return inWrite.load(); })); // the thread is inside the first write
    const size_t copy = unit.size() + 32;
    const int fit = static_cast<int>(MP4Muxer::kQueueLimit / copy);
    for (int i = 1; i <= fit + 5; ++i)
        ASSERT_EQ(sendVideo(unit, i * 1080000LL, false), MC_OK);
    EXPECT_EQ(muxer->queuedBytes(), static_cast<size_t>(fit) * copy);
    EXPECT_EQ(muxer->droppedSamples(), 5);
    release = true;
    ASSERT_TRUE(muxer->waitQueueEmpty(std::chrono::seconds(30)));
    EXPECT_EQ(muxer->writtenSamples(), fit + 1);
}

} // namespace

#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/CapturePacing.h>

namespace {

// A capture and recording graph on the capture input's file sources (a looped 960 x 540 UYVY file and
// a WAV tone), paced by nothing: 300 frames recorded, then read back.
TEST_F(MP4MuxerTest, CaptureGraphRecordsFromFileSources) {
    capture_pacing::setSleeper(
        [](std::chrono::milliseconds) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    config->setVideoInput(std::string(TEST_DATA) + "/capture.yuv");
    config->setVideoSourceType(AV_SOURCE_YUV_FILE);
    config->setAudioInput(std::string(TEST_DATA) + "/capture.wav");
    config->setAudioSourceType(AV_SOURCE_WAV_FILE);
    config->setAudioBitRate(128);
    for (int i = 0; i < 2; ++i)
        connections[i]->Disconnect();

    TestBuilder builder;
    Capturer* capturer = Capturer::CreateInstance();
    AVSplitter* splitter = AVSplitter::CreateInstance();
    AVCEncoder* video = AVCEncoder::CreateInstance();
    AACEncoder* audio = AACEncoder::CreateInstance();
    builder.AddFilter(capturer, L"Capturer");
    builder.AddFilter(splitter, L"AVSplitter");
    builder.AddFilter(video, L"AVCEncoderVOD");
    builder.AddFilter(audio, L"AACEncoder");
    muxer->AddRef();
    muxer->LeaveFilterGraph(&graph);
    builder.AddFilter(muxer, L"MP4Muxer");
    const int w = config->getRawVideoWidthSize(), h = config->getRawVideoHeightSize();
    ASSERT_EQ(video->SetDefaultEncoderSettingExt(w, h, mc::fourcc("UYVY"), 29.97f, 2000), MC_OK);
    IMCConnection* c = nullptr;
    ASSERT_EQ(builder.connectTwoComponent(capturer, splitter, 0, 0, 20, 64, &c, true), MC_OK);
    ASSERT_EQ(builder.connectTwoComponent(splitter, audio, 0, 0, 20, 64, &c, true), MC_OK);
    ASSERT_EQ(builder.connectTwoComponent(splitter, video, 1, 0, 20, 64, &c, true), MC_OK);
    ASSERT_EQ(builder.connectTwoComponent(audio, muxer, 0, 0, 3000, 64, &c, true), MC_OK);
    ASSERT_EQ(builder.connectTwoComponent(video, muxer, 0, 1, 640000, 64, &c, true), MC_OK);
    ASSERT_EQ(builder.play(), MC_OK);
    const std::string path = file("capture.f4v");
    ASSERT_EQ(muxer->mp4Init(path.c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return video->framesPut() >= 300; }, std::chrono::seconds(120)));
    capturer->Stop(); // no more frames; the muxer writes what it holds
    ASSERT_TRUE(muxer->waitQueueEmpty(std::chrono::seconds(30)));
    const long fed = video->framesPut();
    EXPECT_EQ(builder.stop(), MC_OK);
    muxer->Reset();
    EXPECT_EQ(muxer->droppedSamples(), 0);

    const std::string streams = run(
        "ffprobe -v error -show_entries stream=index,codec_name,profile,sample_rate,channels,width,height "
        "-of csv=p=0 '" +
        path + "'");
    EXPECT_EQ(streams.rfind("0,aac,LC,48000,2\n1,h264,", 0), 0u) << streams;
    EXPECT_NE(streams.find(",960,540\n"), std::string::npos) << streams;
    EXPECT_NE(
        run("ffprobe -v error -select_streams a:0 -show_streams -show_data '" + path + "'").find("1190"),
        std::string::npos);
    const std::string count = run("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                  "stream=nb_read_frames -of csv=p=0 '" +
                                  path + "'");
    EXPECT_NEAR(std::atoi(count.c_str()), fed, 1) << count;
    const double duration = std::atof(
        run("ffprobe -v error -select_streams v:0 -show_entries stream=duration -of csv=p=0 '" + path + "'")
            .c_str());
    EXPECT_NEAR(duration, fed / 29.97, 1.0);
    EXPECT_NEAR(duration, 10.0, 1.0);
    EXPECT_EQ(run("ffmpeg -v error -i '" + path + "' -f null - 2>&1"), "");
    EXPECT_EQ(run("mediainfo --Inform='General;%Format%|%IsStreamable%' '" + path + "'"), "MPEG-4|Yes\n");

    for (IMCComponent* component : builder.componentList())
        if (component != muxer)
            builder.removeComponent(component);
    builder.RemoveFilter(muxer);
    muxer->JoinFilterGraph(&graph, L"MP4Muxer");
    muxer->Release();
    builder.cleanPinAndConnection();
    AVCollector::cleanUp();
    AVDataQueue::cleanUp();
    capture_pacing::setSleeper(nullptr);
}

} // namespace

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Root only: a recording onto an 8 MB tmpfs, mounted in a private mount namespace of a child process
// (the host's mounts never change). The real free-space query sees the disk below the 200 MB reserve:
// the warning comes first, then "remaining time zero" stops the muxer, and the finished file is read
// by ffprobe. The child reports by its exit status: 0 passed, else the step that failed.
TEST_F(MP4MuxerTest, RecordingOntoAFullTmpfs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a tmpfs mount in a private mount namespace";
    const std::filesystem::path mountPoint = tempRoot.root() / "small";
    std::filesystem::create_directories(mountPoint);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(10);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m") != 0)
            _exit(11);
        DiskMonitor::getInstance()->setPath(mountPoint.wstring());
        if (muxer->Run() != MC_OK)
            _exit(12);
        const std::string path = (mountPoint / "rec.f4v").string();
        if (muxer->mp4Init(path.c_str()) != 0)
            _exit(13);
        std::vector<uint8_t> unit(4000, 0x33);
        unit[0] = unit[1] = unit[2] = 0;
        unit[3] = 1;
        unit[4] = 0x65;
        for (int i = 0; i < 5; ++i) {
            sendVideo(unit, i * 1080000LL, i == 0);
            muxer->waitQueueEmpty(std::chrono::seconds(30));
        }
        if (!waitFor([&] { return centre.copy().size() >= 2; }))
            _exit(14);
        const auto errors = centre.copy();
        if (errors[0] != std::make_pair(2, 0x40002009) || errors[1] != std::make_pair(2, 0x40000025))
            _exit(15);
        if (muxer->getState() != COMPONENT_STATE_STOPPED)
            _exit(16);
        muxer->Reset();
        const std::string probe =
            run("ffprobe -v quiet -show_entries stream=codec_name,nb_frames -of csv=p=0 '" + path + "' 2>&1");
        // The units are not real pictures; the container is what is read: the two units written before
        // the stop (the one that warned and the one that found the disk full).
        if (probe != "h264,2\n") {
            std::fprintf(stderr, "ffprobe: %s\n", probe.c_str());
            _exit(17);
        }
        umount2(mountPoint.c_str(), MNT_DETACH);
        _exit(0);
    }
    int status = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the recording child did not finish";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10-11 mount, 12-13 set-up, 14-15 reports, 16 state, 17 ffprobe";
}

} // namespace
