// Streaming settings: defaults, the pacing table, the encoder settings with their operation-log lines,
// the stream URL through the network analyser's parser.
#include <streaming_common/StreamingConfig.h>

#include <cmnfw/ILogManager.h>

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>
#include <j4sys_capture/LogCapture.h>

#include <thread>

namespace {

using testing_support::TempRoot;

class StreamingConfigTest : public TempRoot {
protected:
    void SetUp() override {
        INIT_LOGGING(L"StreamingService");
        // The configuration is created after logging starts and dropped before it ends, so logging
        // is up for as long as the configuration exists.
        cfg = StreamingConfig::getInstance();
        ASSERT_NE(cfg, nullptr);
    }
    void TearDown() override {
        // The instance is shared by the whole process. Dropping it here keeps the settings of one
        // test out of the next, which matters to the test of the defaults.
        StreamingConfig::cleanUp();
        UNINIT_LOGGING();
    }
    // Returns everything logged since the fixture was built and does not clear the capture, so a
    // second call would repeat the earlier lines.
    std::vector<std::string> streamingLines() {
        std::vector<std::string> out;
        for (const LoggedLine& l : capture.lines())
            if (l.text.rfind("Streaming ", 0) == 0)
                out.push_back(l.text.substr(10));
        return out;
    }
    StreamingConfig* cfg = nullptr;
    LogCapture capture;
};

TEST_F(StreamingConfigTest, Defaults) {
    EXPECT_EQ(cfg->getServerPort(), 1935);
    EXPECT_EQ(cfg->getServerAddress(), "0.0.0.0");
    EXPECT_EQ(cfg->getContainer(), "Flash");
    // The sum of both rates in bits: (800 + 96) * 1000.
    EXPECT_EQ(cfg->getTotalBitRate(), 896000);
    EXPECT_EQ(cfg->getVideoSourceType(), 0);
    EXPECT_EQ(cfg->getVideoBitRate(), 800);
    EXPECT_DOUBLE_EQ(cfg->getVideoFrameRate(), 29.97);
    EXPECT_EQ(cfg->getWidthSize(), 960);
    EXPECT_EQ(cfg->getHeightSize(), 540);
    EXPECT_EQ(cfg->getRawVideoWidthSize(), 960);
    EXPECT_EQ(cfg->getRawVideoHeightSize(), 540);
    EXPECT_EQ(cfg->getAudioSourceType(), 13);
    EXPECT_EQ(cfg->getAudioBitRate(), 96);
    EXPECT_EQ(cfg->getAudioSampleRate(), 48000);
    EXPECT_EQ(cfg->getRawAudioFrameSize(), 8192);
    // 960 * 540 pixels at two bytes each.
    EXPECT_EQ(cfg->getRawVideoFrameSize(), 1036800);
    EXPECT_EQ(cfg->getIntervalTime(), 1);
    EXPECT_EQ(cfg->getMaxVideoBitRate(), 800);
    EXPECT_EQ(cfg->getProtocol(), L"RTMP");
    EXPECT_EQ(cfg->getMaxAudioBitRate(), 96);
    EXPECT_DOUBLE_EQ(cfg->getMaxVideoFrameRate(), 30.0);
    EXPECT_EQ(cfg->getVideoInput(), "ZQM");
    EXPECT_EQ(cfg->getAudioInput(), "VINPUT");
    EXPECT_EQ(cfg->getVVideoRate(), 0);
    EXPECT_EQ(cfg->getVideoFormat(), 2);
    EXPECT_EQ(cfg->getBufferThreshold(), 50);
    EXPECT_EQ(cfg->getCurrentThoughPut(), 0);
    EXPECT_EQ(cfg->getStreamUrlAndKey(), "");
    // A second request returns the same object, not a fresh set of defaults.
    EXPECT_EQ(StreamingConfig::getInstance(), cfg);
}

TEST_F(StreamingConfigTest, AudioSourceTypeNamesTheSameDevice) {
    // 0, 1 and 5 are stored as 6, 7 and 12, while 9, 13 and 14 stay as given. Code that reads the
    // setting back must therefore compare with the stored numbers.
    const struct { int given, stored; } cases[] = {{0, 6}, {1, 7}, {5, 12}, {9, 9}, {13, 13}, {14, 14}};
    for (const auto& c : cases) {
        cfg->setAudioSourceType(static_cast<_tagAVSourceType>(c.given));
        EXPECT_EQ(cfg->getAudioSourceType(), c.stored) << c.given;
    }
}

TEST_F(StreamingConfigTest, PacingTable) {
    // Rows: audio type; columns: video 0, 1, 2..5; cells: "A", "V", "AV" or "-".
    const struct {
        int audio;
        const char* cells[3];
    } table[] = {{6, {"A", "AV", "A"}}, {7, {"AV", "A", "A"}}, {8, {"V", "V", "A"}},  {9, {"V", "V", "A"}},
                 {11, {"V", "V", "A"}}, {12, {"V", "V", "A"}}, {13, {"-", "-", "V"}}, {14, {"V", "V", "V"}}};
    for (const auto& row : table) {
        for (int col = 0; col < 3; ++col) {
            // The third column stands for four video types, which must all behave alike.
            for (int video : col < 2 ? std::vector<int>{col} : std::vector<int>{2, 3, 4, 5}) {
                // The answer depends on the pair of sources, so both are set before needSleep() is
                // asked.
                cfg->setVideoSourceType(video);
                cfg->setAudioSourceType(static_cast<_tagAVSourceType>(row.audio));
                const std::string want = row.cells[col];
                // True asks about the audio side, false about the video side. For audio 6 with
                // video 1 the cell is "AV" and both must sleep; with video 0 it is "A" and just
                // audio does. A "-" contains neither letter, so both answers are false.
                EXPECT_EQ(cfg->needSleep(true), want.find('A') != std::string::npos)
                    << row.audio << "/" << video;
                EXPECT_EQ(cfg->needSleep(false), want.find('V') != std::string::npos)
                    << row.audio << "/" << video;
            }
        }
    }
}

TEST_F(StreamingConfigTest, FlashSettingsAndTheirFourteenLogLines) {
    StreamingServiceDefine::_tagFlashConfig c;
    c.container = L"F4V";
    // Consistent with the two rates below: (6000 + 192) * 1000.
    c.totalBitRate = 6192000;
    c.videoBitRate = 6000;
    // Stored as 29.97, the value that also appears in the VRATE and VCRATE log lines. The 25 tried
    // at the end is kept as it is.
    c.frameRate = 30;
    c.frameSizeWide = 1280;
    c.frameSizeHeight = 720;
    c.audioBitRate = 192;
    c.sampleRate = 44100;
    // Set to something other than the default 0, so a call that reset the source would be noticed.
    cfg->setVideoSourceType(3);
    cfg->setFlashConfig(c);
    EXPECT_EQ(cfg->getContainer(), "F4V");
    EXPECT_EQ(cfg->getTotalBitRate(), 6192000);
    EXPECT_EQ(cfg->getVideoBitRate(), 6000);
    EXPECT_EQ(cfg->getMaxVideoBitRate(), 6000);
    EXPECT_DOUBLE_EQ(cfg->getVideoFrameRate(), 29.97);
    EXPECT_EQ(cfg->getWidthSize(), 1280);
    EXPECT_EQ(cfg->getHeightSize(), 720);
    EXPECT_EQ(cfg->getAudioBitRate(), 192);
    EXPECT_EQ(cfg->getMaxAudioBitRate(), 192);
    EXPECT_EQ(cfg->getAudioSampleRate(), 44100);
    // Still 960 * 540 * 2: the new size applies to the encoded picture, not to the raw one. At
    // 1280 x 720 it would be 1,843,200.
    EXPECT_EQ(cfg->getRawVideoFrameSize(), 1036800);
    EXPECT_EQ(cfg->getVideoSourceType(), 3) << "sources untouched";
    // Seven settings, each with a request and its reply, in this fixed order. Container, total
    // rate and height are applied without a line of their own.
    EXPECT_EQ(streamingLines(),
              (std::vector<std::string>{"100: R,GUI@127.0.0.1,ABITRATE 192", "222: S,GUI@127.0.0.1,192",
                                        "100: R,GUI@127.0.0.1,ARATE 44100", "224: S,GUI@127.0.0.1,44100",
                                        "100: R,GUI@127.0.0.1,VBITRATE 6000", "232: S,GUI@127.0.0.1,6000",
                                        "100: R,GUI@127.0.0.1,VCBITRATE 6000", "233: S,GUI@127.0.0.1,6000",
                                        "100: R,GUI@127.0.0.1,VRATE 29.97", "234: S,GUI@127.0.0.1,29.97",
                                        "100: R,GUI@127.0.0.1,VCRATE 29.97", "235: S,GUI@127.0.0.1,29.97",
                                        "100: R,GUI@127.0.0.1,VWIDTH 1280", "236: S,GUI@127.0.0.1,1280"}));
    c.frameRate = 25;
    cfg->setFlashConfig(c);
    EXPECT_DOUBLE_EQ(cfg->getVideoFrameRate(), 25.0);
}

TEST_F(StreamingConfigTest, StreamUrlThroughTheParser) {
    StreamingServiceDefine::_tagStreamingURL url;
    url.streamingURL = L"rtmp://192.0.2.10/live/SECRETKEY123";
    // Has to succeed before going on, since the refusal below is judged by whether this URL
    // survives it.
    ASSERT_TRUE(cfg->setURL(url));
    EXPECT_EQ(cfg->getStreamUrlAndKey(), "rtmp://192.0.2.10/live/SECRETKEY123");
    // The key is the last part of the path, split off by the parser.
    EXPECT_EQ(cfg->getPublishStream(), "SECRETKEY123");
    EXPECT_EQ(cfg->getPublishUrl().rfind("rtmp://192.0.2.10", 0), 0u);
    // A URL that fails to parse must change nothing: the full URL and the key from the first call
    // are both still in place.
    url.streamingURL = L"http://not an rtmp url";
    EXPECT_FALSE(cfg->setURL(url));
    EXPECT_EQ(cfg->getStreamUrlAndKey(), "rtmp://192.0.2.10/live/SECRETKEY123");
    EXPECT_EQ(cfg->getPublishStream(), "SECRETKEY123");
    // Looks at all captured lines, not just the "Streaming" events, so the key may not show up in
    // any other kind of message either.
    for (const LoggedLine& l : capture.lines())
        EXPECT_EQ(l.text.find("SECRETKEY123"), std::string::npos) << l.text;
}

// Readers and writers on several threads at once (the capture, rate-control and IPC threads).
TEST_F(StreamingConfigTest, ConcurrentUse) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 2000; ++i) {
                // Odd and even threads write strings of different length, so an unguarded write
                // has a good chance of showing up as a mixed value or a crash.
                cfg->setVideoInput(t % 2 ? "ZQM" : "/data/clip.yuv");
                (void)cfg->getVideoInput();
                cfg->setCurrentThoughPut(i);
                (void)cfg->needSleep(true);
            }
        });
    // All threads must end before the last read and before TearDown() drops the object they use.
    for (auto& th : threads)
        th.join();
    const std::string last = cfg->getVideoInput();
    // Which thread writes last is not fixed, so either value is right as long as it is whole.
    EXPECT_TRUE(last == "ZQM" || last == "/data/clip.yuv");
}

} // namespace
