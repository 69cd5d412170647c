// Card capture channel on the in-memory card: the audio conversion of both layouts and of lengths that
// do not fit, the shared object's use count, reads without frames, and the channel's small rules.
#include "CaptureTestSupport.h"

#include <streaming_capture/CardCapture.h>

#include <fake_avio/FakeAvio.h>
#include <j4sys_capture/LogCapture.h>

#include <J4Avio/J4AvioDef.h>

#include <atomic>
#include <cstring>

namespace {

_J4AvioResource streamingRow() {
    _J4AvioResource r{};
    r.deviceId = J4AVIO_DEVICE_ZQM52;
    r.slotNumber = 0;
    r.index = 4;
    r.resourceType = J4RSC_TYPE_VIDEO;
    r.portNumber = 1;
    r.direction = 1;
    r.capability = 0x4000;
    // The row starts zeroed and the copy leaves out the last byte, so the name stays terminated.
    std::strncpy(r.name, "ZQM52_STREAMING", sizeof r.name - 1);
    return r;
}

// An audio area: layout code at 16, channel length L at 22-23, 24-bit samples from 256 with channel 2
// one stride further; sample i of channel c is (c, i & 0xFF, i >> 8) in its three bytes.
std::vector<unsigned char> audioArea(int layout, unsigned length) {
    std::vector<unsigned char> a(J4AVIO_AUDIO_AREA_SIZE, 0);
    a[16] = static_cast<unsigned char>(layout);
    // The length is stored low byte first: 4800 is 0x12C0, so byte 22 holds 0xC0 and byte 23 holds
    // 0x12.
    a[22] = static_cast<unsigned char>(length & 0xFF);
    a[23] = static_cast<unsigned char>(length >> 8);
    const size_t stride = layout == 17 ? 6144 : 32768;
    // The limit of stride / 3 keeps channel 1 out of channel 2's block: 2048 samples for layout
    // 17, 10922 for the other. The fill ignores the given length, so samples past it hold valid
    // data too.
    for (int ch = 0; ch < 2; ++ch)
        for (size_t i = 0; 256 + stride * ch + 3 * i + 2 < a.size() && i < stride / 3; ++i) {
            unsigned char* s = &a[256 + stride * ch + 3 * i];
            s[0] = static_cast<unsigned char>(ch + 1);
            s[1] = static_cast<unsigned char>(i & 0xFF);
            s[2] = static_cast<unsigned char>((i >> 8) & 0xFF);
        }
    return a;
}

class CardTest : public ctest::CaptureTest {
protected:
    void SetUp() override {
        ctest::CaptureTest::SetUp();
        card.rows().push_back(streamingRow());
        // Makes the proxies in these tests open the in-memory card. The factory captures the
        // fixture, so TearDown() removes it before the card goes away.
        CCommandIf::setLibraryFactory([this](int) { return card.library(); });
    }
    void TearDown() override {
        CCommandIf::setLibraryFactory(nullptr);
        ctest::CaptureTest::TearDown();
    }
    // Reads through the proxy on a thread while the test drives vsyncs until the read came back.
    template <class F> void readWhileDriving(F read) {
        // The read waits for a frame and frames come only with a vsync, so the two need separate
        // threads. The flag is set after the read, and the join makes the reader's results visible
        // to the test.
        std::atomic<bool> done{false};
        std::thread reader([&] {
            read();
            done = true;
        });
        ASSERT_TRUE(ctest::waitFor([&] {
            card.vsync(true);
            return done.load();
        }));
        reader.join();
    }
    fake_avio::FakeAvio card;
};

TEST_F(CardTest, AudioOfBothLayoutsAndLengthsThatDoNotFit) {
    LogCapture log;
    AVIOProxy proxy;
    proxy.startSource();
    ASSERT_EQ(proxy.useCount(), 1);
    // Three input bytes per channel become four output bytes of 16-bit stereo. 4800 / 3 = 1600
    // samples give 6400 bytes, and 7 bytes hold two whole samples, so 8. 65535 would give 87380
    // bytes and is cut to the capacity of 8192. 9000 would give 12000, which fits 16384, but a
    // layout 17 block holds only 6144 / 3 = 2048 samples, so 8192.
    const struct {
        const char* name;
        int layout;
        unsigned length;
        int capacity;
        int expectSize;
    } cases[] = {
        {"Layout17", 17, 4800, 8192, 6400},
        {"Layout0", 0, 4800, 8192, 6400},
        {"Empty", 17, 0, 8192, 0},
        {"Layout0TooLong", 0, 65535, 8192, 8192},
        {"Layout17BeyondItsBlock", 17, 9000, 16384, 8192},
        {"PartialSample", 17, 7, 8192, 8},
    };
    for (const auto& c : cases) {
        card.setRxData({}, audioArea(c.layout, c.length));
        // Up to three frames received before the change may still be on their way: the fourth read
        // is surely of the new area.
        std::vector<unsigned char> out;
        int size = 0;
        for (int read = 0; read < 4; ++read) {
            // The 64 extra bytes of 0xEE lie past the capacity and show any write beyond it.
            out.assign(static_cast<size_t>(c.capacity) + 64, 0xEE);
            // Set again for each read, because getAudioData() replaces the capacity with the
            // number of bytes delivered.
            size = c.capacity;
            readWhileDriving([&] { proxy.getAudioData(out.data(), size, 0); });
        }
        EXPECT_EQ(size, c.expectSize) << c.name;
        // The lowest of the three bytes, the channel number, is dropped and the upper two remain.
        // Sample 300 is 0x012C, so its output begins 0x2C, 0x01 for the first channel and 0x2C
        // again for the second.
        for (int i = 0; i < size / 4; ++i) {
            ASSERT_EQ(out[4 * i], static_cast<unsigned char>(i & 0xFF)) << c.name << " " << i;
            ASSERT_EQ(out[4 * i + 1], static_cast<unsigned char>((i >> 8) & 0xFF)) << c.name << " " << i;
            ASSERT_EQ(out[4 * i + 2], static_cast<unsigned char>(i & 0xFF)) << c.name << " " << i;
        }
        for (size_t i = static_cast<size_t>(c.capacity); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << c.name << ": written beyond the caller's size";
    }
    EXPECT_TRUE(log.contains("cut to fit"));
    proxy.stopSource();
}

TEST_F(CardTest, PictureIsConvertedFromTheCardsBgra) {
    std::vector<unsigned char> bgra(J4AVIO_RSZ_AREA_SIZE);
    for (size_t i = 0; i < bgra.size(); i += 4)
        bgra[i] = 0, bgra[i + 1] = 0, bgra[i + 2] = 255, bgra[i + 3] = 255; // red
    card.setRxData(bgra, audioArea(17, 4800));
    AVIOProxy proxy;
    proxy.startSource();
    std::vector<unsigned char> audio(8192);
    int size = 8192;
    // This read brings in the frame, picture included; the video read below then has a picture to
    // convert without another vsync.
    readWhileDriving([&] { proxy.getAudioData(audio.data(), size, 0); });
    std::vector<unsigned char> picture(AVIOProxy::kVideoBytes, 0);
    int vsize = AVIOProxy::kVideoBytes;
    cfg->setAudioSourceType(AV_SOURCE_VINPUT); // card video with its own audio: the video read waits not
    proxy.getVideoData(picture.data(), vsize, 0);
    // BT.601 red in video range: U 90, Y 81, V 240 (within rounding).
    EXPECT_NEAR(picture[0], 90, 2);
    EXPECT_NEAR(picture[1], 81, 2);
    EXPECT_NEAR(picture[2], 240, 2);
    // The bytes run U, Y, V, Y, so the last one is a Y; checking it shows that the conversion
    // reached the end of the picture.
    EXPECT_NEAR(picture[picture.size() - 1], 81, 2);
    proxy.stopSource();
}

TEST_F(CardTest, UseCountOpensOnceAndClosesAfterTheLastRole) {
    AVIOProxy proxy;
    proxy.startSource(); // video role
    proxy.startSource(); // audio role
    EXPECT_EQ(proxy.useCount(), 2);
    EXPECT_EQ(card.videoOpens(), 1);
    EXPECT_TRUE(proxy.command().channel() && proxy.command().channel()->IsActive());
    proxy.stopSource(); // audio role stops: the card keeps running
    EXPECT_EQ(proxy.useCount(), 1);
    EXPECT_EQ(card.videoReleases(), 0);
    EXPECT_TRUE(proxy.command().channel() && proxy.command().channel()->IsActive());
    proxy.stopSource();
    EXPECT_EQ(proxy.useCount(), 0);
    EXPECT_EQ(card.videoReleases(), 1);
    EXPECT_EQ(proxy.command().channel(), nullptr);
    proxy.stopSource();
    EXPECT_EQ(proxy.useCount(), 0) << "never below zero";
    int starts = 0, stops = 0;
    // Each comparison adds 0 or 1. One start and one stop in the card's own call list show that
    // the second role did not restart reception.
    for (const auto& c : card.videoCalls()) {
        starts += c.op == "StartBasebandRx";
        stops += c.op == "StopBasebandRx";
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(CardTest, WithoutVsyncReadsDeliverNothingNew) {
    AVIOProxy proxy;
    // No vsync is driven here, so each fetch runs its full wait; 50 ms keeps the test short.
    proxy.collector().setWaitForTest(std::chrono::milliseconds(50));
    proxy.startSource();
    std::vector<unsigned char> out(8192, 0xEE);
    int size = 8192;
    proxy.getAudioData(out.data(), size, 0);
    EXPECT_EQ(size, 8192) << "size untouched";
    EXPECT_EQ(out[0], 0xEE) << "buffer untouched";
    std::vector<unsigned char> picture(AVIOProxy::kVideoBytes, 0xEE);
    int vsize = AVIOProxy::kVideoBytes;
    // With this audio source the video read fetches a frame itself, unlike with AV_SOURCE_VINPUT,
    // and so reports the timeout.
    cfg->setAudioSourceType(AV_SOURCE_PCM_FILE); // card video paced by the card: the video read fetches
    testing::internal::CaptureStdout();
    proxy.getVideoData(picture.data(), vsize, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AVIOProxy Collecting Error!");
    EXPECT_EQ(picture[0], 0) << "the previous picture: zeros before the first frame";
    proxy.stopSource();
}

TEST_F(CardTest, OpeningFailuresLeaveTheSourceClosed) {
    card.failOpen("video", true);
    AVIOProxy proxy;
    testing::internal::CaptureStderr();
    proxy.startSource();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("AVIO ClnGui input resource open failed"),
              std::string::npos);
    // The count follows the roles started, not whether the card opened, so a failed start still
    // needs its stopSource().
    EXPECT_EQ(proxy.useCount(), 1);
    EXPECT_EQ(proxy.command().channel(), nullptr);
    proxy.stopSource();
    // Now the video resource opens and only the vsync fails, which reaches the second of the two
    // error paths.
    card.failOpen("video", false);
    card.failOpen("vsync", true);
    testing::internal::CaptureStderr();
    proxy.startSource();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("AVIO VSync resource open failed"),
              std::string::npos);
    proxy.stopSource();
    EXPECT_TRUE(AVIOProxy::isValidAvio());
}

TEST(CardChannel, SizesPortsAndCallsOutOfOrder) {
    // The fifth argument selects the pixel size: 3 gives 4 bytes, 0 gives 2 and 1 gives 3, so 1920
    // * 1080 * 4 = 8294400.
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 0, 0, 3, 0), 8294400);
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 0, 0, 0, 0), 4147200);
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 0, 0, 1, 0), 6220800);
    // Here six pixels share 16 bytes: 1920 / 6 = 320 groups a line, 5529600 bytes in all. The next
    // case takes twice that.
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 2, 0, 0, 0), 16 * 1080 * 320);
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 2, 0, 3, 0), 1920 * 1080 * 16 / 3);
    // Zero means the combination has no size; the last Init() below fails on the same arguments.
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 1, 0, 3, 0), 0);
    EXPECT_EQ(GetVideoDataSize(1920, 1080, 0, 0, 2, 0), 0);
    const int ports[][2] = {{1, 1}, {2, 2}, {16, 16}, {18, 2}, {32, 16}, {33, 1}, {0, 16}, {99, 16}};
    for (const auto& p : ports)
        EXPECT_EQ(CBbInOut::portTypeOf(p[0]), p[1]) << p[0];
    fake_avio::FakeAvio card;
    auto lib = card.library();
    std::vector<_J4AvioResource> rows;
    lib->GetResourceList(&rows);
    // The indices rely on the fake card's own row order, with a video resource at 3 and a vsync at
    // 1.
    CBbInOut channel(lib->OpenVideoResource(&rows[3]), lib->OpenVSyncResource(&rows[1]));
    EXPECT_EQ(channel.Start(-1, -1, true, false), 1) << "before Init";
    EXPECT_EQ(channel.Stop(-1, -1, true, 0xFFFFFFFF), 1) << "no main thread";
    DataCollector collector;
    // Init() needs the picture size that follows from these parameters, so they are set first.
    channel.SetBbParam(&collector, 1920, 1080, 0, 0, 3, 0);
    ASSERT_EQ(channel.Init(0, 0, 16777216, nullptr, nullptr, true), 0);
    EXPECT_EQ(channel.bufferCount(), 3u);
    EXPECT_EQ(channel.Init(0, 0, 16777216, nullptr, nullptr, true), 1) << "already running";
    // The channel has to stop before the next Init(), which would otherwise return 1 for a running
    // channel and never get to the size check.
    EXPECT_EQ(channel.Stop(-1, -1, true, 0xFFFFFFFF), 0);
    channel.SetBbParam(&collector, 1920, 1080, 1, 0, 3, 0);
    EXPECT_EQ(channel.Init(0, 0, 16777216, nullptr, nullptr, true), 2) << "no picture size";
}

} // namespace
