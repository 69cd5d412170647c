// The HPS output's transmit path: the frame size from the baseband format, the video and meta-audio
// paths started and stopped by flag bits, what SetFrame and SetMetaAudio refuse, and the output
// recorder's files (raw UYVY frames, channels 1 and 2 as interleaved 24-bit PCM).
#include "EmOutputRecorder.h"
#include <avsim/EmVSync.h>
#include <avsim/EmVideo.h>
#include <avsim/VsyncClock.h>

#include "AvsimTestSupport.h"

#include <J4Avio/debug/IZaz142Util.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using avsim::EmOutputRecorder;
using avsim::EmVideo;
using avsim::EmVSync;
using avsim::VsyncClock;

int noop(CallBackParam*) {
    return 0;
}

// A meta-audio block as the sinks build it: count byte, four entries, planes of 24-bit samples.
std::vector<unsigned char> block(int samples, int count = 4, unsigned char mode = 0x11) {
    std::vector<unsigned char> b(131072, 0);
    b[0] = static_cast<unsigned char>(count);
    for (int e = 0; e < 4; ++e) {
        b[16 + 8 * e] = mode;
        b[16 + 8 * e + 6] = static_cast<unsigned char>((3 * samples) & 0xFF);
        b[16 + 8 * e + 7] = static_cast<unsigned char>((3 * samples) >> 8);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < samples; ++i)
            for (int k = 0; k < 3; ++k)
                b[256 + 6144 * c + 3 * i + k] = static_cast<unsigned char>(c * 100 + i + k);
    return b;
}

class EmTransmit : public ::testing::Test {
protected:
    EmTransmit() : clock(new VsyncClock(8333, false)), vsync(new EmVSync(clock)), video(new EmVideo(vsync)) {
        out = root.root() / "tmp" / "hps";
        std::filesystem::create_directories(out);
        setenv(EmOutputRecorder::VARIABLE, out.c_str(), 1);
    }
    ~EmTransmit() override {
        unsetenv(EmOutputRecorder::VARIABLE);
        video.reset();
    }
    // The sinks' set-up: 1920 x 1080 8-bit UYVY, both paths started.
    void startTx() {
        ASSERT_EQ(video->ConfigBasebandFormat(4, 1920, 1080, 0, 32, 0), J4_SUCCESS);
        ASSERT_EQ(video->StartBasebandTx(noop, &param, noop, &param, -1, -1), J4_SUCCESS);
    }
    std::vector<unsigned char> recorded(const char* name) { return avsim_test::readBytes(out / name); }

    testing_support::TempRootGuard root;
    std::filesystem::path out;
    boost::shared_ptr<VsyncClock> clock;
    boost::shared_ptr<EmVSync> vsync;
    boost::shared_ptr<EmVideo> video;
    CallBackParam param{};
};

TEST_F(EmTransmit, FrameSizeFromTheBasebandFormat) {
    EXPECT_EQ(video->txFrameSize(), 0);
    EXPECT_EQ(video->ConfigBasebandFormat(4, 1920, 1080, 0, 32, 0), J4_SUCCESS);
    EXPECT_EQ(video->txFrameSize(), 4147200);
    // Other depths and pixel formats are taken but not recorded (no frame size); no lines is refused.
    EXPECT_EQ(video->ConfigBasebandFormat(4, 1920, 1080, 1, 32, 0), J4_SUCCESS);
    EXPECT_EQ(video->txFrameSize(), 0);
    EXPECT_EQ(video->ConfigBasebandFormat(4, 960, 540, 0, 32, 3), J4_SUCCESS);
    EXPECT_EQ(video->txFrameSize(), 0);
    EXPECT_EQ(video->ConfigBasebandFormat(4, 1920, 0, 0, 32, 0), _ZAZ142UTIL_ERR_INVALID_BB_PARAM);
    // Receive ports are the receive path's business, as before.
    EXPECT_EQ(video->ConfigBasebandFormat(16, 1920, 1080, 0, 0, 3), J4_SUCCESS);
    EXPECT_EQ(video->txFrameSize(), 0);
}

TEST_F(EmTransmit, PathsStartAndStopByFlagBits) {
    EXPECT_EQ(video->StartBasebandTx(nullptr, nullptr, noop, &param, -1, -1), J4_SUCCESS);
    EXPECT_FALSE(video->txVideoStarted());
    EXPECT_TRUE(video->txAudioStarted());
    EXPECT_EQ(video->StartBasebandTx(noop, &param, nullptr, nullptr, -1, -1), J4_SUCCESS);
    EXPECT_TRUE(video->txVideoStarted());
    // Bit 0: the video data path only; bit 1: the meta-audio path.
    EXPECT_EQ(video->StopBasebandTx(1, -1, -1), J4_SUCCESS);
    EXPECT_FALSE(video->txVideoStarted());
    EXPECT_TRUE(video->txAudioStarted());
    EXPECT_EQ(video->StopBasebandTx(2, -1, -1), J4_SUCCESS);
    EXPECT_FALSE(video->txAudioStarted());
}

TEST_F(EmTransmit, FramesAreCheckedAndRecorded) {
    std::vector<unsigned char> frame(4147200 + 10);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<unsigned char>(i * 7);
    // Not started yet: the path refuses.
    EXPECT_EQ(video->SetFrame(frame.data(), 4147200, 0, nullptr, 4, 0, nullptr, nullptr),
              _ZAZ142UTIL_ERR_NO_INIT_BB_TX);
    startTx();
    struct Case {
        int size, id;
        J4_RESULT result;
    };
    const Case cases[] = {
        {4147200, 1, _ZAZ142UTIL_ERR_INVALID_PARAM}, // one transmit path: index 0
        {4147199, 0, _ZAZ142UTIL_ERR_INVALID_PARAM}, // shorter than a frame
        {0, 0, J4_SUCCESS},                          // nothing to send
        {4147200, 0, J4_SUCCESS},
        {4147210, 0, J4_SUCCESS}, // longer: the frame's size goes out
    };
    for (const Case& c : cases)
        EXPECT_EQ(video->SetFrame(frame.data(), c.size, 0, nullptr, 4, c.id, nullptr, nullptr), c.result)
            << c.size << " " << c.id;
    const std::vector<unsigned char> got = recorded(EmOutputRecorder::VIDEO_FILE);
    ASSERT_EQ(got.size(), 2u * 4147200);
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 4147200, got.begin()));
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 4147200, got.begin() + 4147200));
    // A format the recorder does not take: the frame is sent and nothing more is recorded.
    ASSERT_EQ(video->ConfigBasebandFormat(4, 960, 540, 0, 32, 3), J4_SUCCESS);
    EXPECT_EQ(video->SetFrame(frame.data(), 960 * 540 * 4, 0, nullptr, 4, 0, nullptr, nullptr), J4_SUCCESS);
    EXPECT_EQ(recorded(EmOutputRecorder::VIDEO_FILE).size(), 2u * 4147200);
    // Stopped by bit 0: refused again.
    video->StopBasebandTx(1, -1, -1);
    EXPECT_EQ(video->SetFrame(frame.data(), 4147200, 0, nullptr, 4, 0, nullptr, nullptr),
              _ZAZ142UTIL_ERR_NO_INIT_BB_TX);
}

TEST_F(EmTransmit, MetaAudioBlocksAreCheckedAndRecorded) {
    std::vector<unsigned char> ok = block(1602);
    EXPECT_EQ(video->SetMetaAudio(nullptr, ok.data(), 0, 131072, nullptr, 0), _ZAZ142UTIL_ERR_NO_INIT_BB_TX);
    startTx();
    EXPECT_EQ(video->SetMetaAudio(nullptr, nullptr, 0, 131072, nullptr, 0), J4_SUCCESS); // nothing given
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        int size, id;
        J4_RESULT result;
    };
    std::vector<unsigned char> badMode = block(1602, 4, 0x13), badCount = block(1602, 5),
                               tooMany = block(2049);
    std::vector<unsigned char> unequal = block(1602);
    unequal[16 + 8 * 3 + 6] = 0; // the fourth entry names another count
    const Case cases[] = {
        {"second path", ok, 131072, 1, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"mode 0x13", badMode, 131072, 0, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"count byte 5", badCount, 131072, 0, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"2049 samples", tooMany, 131072, 0, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"unequal entries", unequal, 131072, 0, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"count byte 28", block(1602, 28), 131072, 0, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"planes past the block", ok, 256 + 6144 * 2 - 1, 0, _ZAZ142UTIL_ERR_INVALID_PARAM},
        {"1602 samples", ok, 131072, 0, J4_SUCCESS},
        {"1920 samples", block(1920), 131072, 0, J4_SUCCESS},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> data = c.data;
        EXPECT_EQ(video->SetMetaAudio(nullptr, data.data(), 0, c.size, nullptr, c.id), c.result) << c.name;
    }
    const std::vector<unsigned char> got = recorded(EmOutputRecorder::AUDIO_FILE);
    ASSERT_EQ(got.size(), 6u * (1602 + 1920));
    // Sample frame i: channel 1's three bytes, then channel 2's.
    for (int i : {0, 1, 1601}) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(got[6 * i + k], static_cast<unsigned char>(i + k)) << i;
            EXPECT_EQ(got[6 * i + 3 + k], static_cast<unsigned char>(100 + i + k)) << i;
        }
    }
    // Stopping the video path leaves the meta-audio path as it is.
    video->StopBasebandTx(1, -1, -1);
    EXPECT_EQ(video->SetMetaAudio(nullptr, ok.data(), 0, 131072, nullptr, 0), J4_SUCCESS);
    video->StopBasebandTx(2, -1, -1);
    EXPECT_EQ(video->SetMetaAudio(nullptr, ok.data(), 0, 131072, nullptr, 0), _ZAZ142UTIL_ERR_NO_INIT_BB_TX);
}

TEST_F(EmTransmit, NothingIsRecordedWithoutTheFolder) {
    unsetenv(EmOutputRecorder::VARIABLE);
    startTx();
    std::vector<unsigned char> frame(4147200, 0x10), audio = block(1601);
    EXPECT_EQ(video->SetFrame(frame.data(), 4147200, 0, nullptr, 4, 0, nullptr, nullptr), J4_SUCCESS);
    EXPECT_EQ(video->SetMetaAudio(nullptr, audio.data(), 0, 131072, nullptr, 0), J4_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

} // namespace
