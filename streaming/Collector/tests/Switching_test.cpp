// Source selection of the capture input: the shared card object's roles, names that compare equal,
// and settings that select nothing.
#include "CaptureTestSupport.h"

#include <streaming_capture/AVCollector.h>
#include <streaming_capture/CardCapture.h>
#include <streaming_capture/FileSources.h>

#include <fake_avio/FakeAvio.h>

#include <J4Avio/J4AvioDef.h>

namespace {

// Drives an InOutController against a fake capture card and checks which source feeds video and
// audio as the settings change. SetUp gives the fake one video row and routes library loading to
// it. Each test writes source types, and names where it needs them, into cfg before it calls
// initialize or updateSource. The effect is then read from the card source's use count, the fake's
// open and release counts, or the bytes left in the output buffers.
class SwitchingTest : public ctest::CaptureTest {
protected:
    void SetUp() override {
        ctest::CaptureTest::SetUp();
        _J4AvioResource r{};
        r.deviceId = J4AVIO_DEVICE_ZQM52;
        r.index = 4;
        r.resourceType = J4RSC_TYPE_VIDEO;
        r.portNumber = 1;
        r.direction = 1;
        r.capability = 0x4000;
        card.rows().push_back(r);
        // The lambda ignores its argument and captures this, so TearDown has to clear it before
        // the fixture and its card go.
        CCommandIf::setLibraryFactory([this](int) { return card.library(); });
    }
    // The controller stops first, while the source objects and the fake library still exist. The
    // factory's objects go next, then the library hook, and the base class last.
    void TearDown() override {
        controller.stop();
        AVSourceFactory::cleanAllInstance();
        CCommandIf::setLibraryFactory(nullptr);
        ctest::CaptureTest::TearDown();
    }
    // The object comes back as void*, so the casts start again from IBase; dynamic_cast gives null
    // when source 0 is not the card proxy. The tests call this repeatedly and expect an unchanged
    // use count, so a lookup must not count as a role.
    AVIOProxy* cardSource() {
        void* object = nullptr;
        AVSourceFactory::createInstance(0, &object);
        return dynamic_cast<AVIOProxy*>(static_cast<ISourceEngine*>(static_cast<IBase*>(object)));
    }
    fake_avio::FakeAvio card;
    InOutController controller;
    ctest::PacingRecorder pacing;
};

TEST_F(SwitchingTest, AudioMovesFromTheCardToAFileWhileTheCardKeepsTheVideo) {
    cfg->setVideoInput("ZQM");
    cfg->setVideoSourceType(AV_SOURCE_ZQM_VIDEO);
    cfg->setAudioInput("VINPUT");
    cfg->setAudioSourceType(AV_SOURCE_VINPUT);
    controller.initialize();
    ASSERT_NE(cardSource(), nullptr);
    EXPECT_EQ(cardSource()->useCount(), 2) << "video and audio roles";
    EXPECT_EQ(card.videoOpens(), 1);
    EXPECT_TRUE(controller.hasSource());

    // The card's own name for the audio compares equal to "VINPUT" with the card as video: no change.
    cfg->setAudioInput("ZQM");
    cfg->setAudioSourceType(AV_SOURCE_ZQM_AUDIO);
    controller.updateSource();
    EXPECT_EQ(cardSource()->useCount(), 2);

    // 64000 bytes more than cover the 8192-byte read below, and the buffer starts at 0, so a 3 in
    // it comes from this file.
    const std::string pcm = (tempRoot.root() / "a.pcm").string();
    ctest::writeBytes(pcm, std::vector<uint8_t>(64000, 3));
    cfg->setAudioInput(pcm);
    cfg->setAudioSourceType(AV_SOURCE_PCM_FILE);
    controller.updateSource();
    EXPECT_EQ(cardSource()->useCount(), 1) << "only the audio role stopped";
    EXPECT_EQ(card.videoReleases(), 0) << "the card keeps running for the video";
    std::vector<uint8_t> audio(8192, 0);
    int size = 8192;
    controller.getAudioBuffer(audio.data(), size, 0);
    EXPECT_EQ(audio[0], 3) << "the file's bytes";

    // Re-selecting the same name changes nothing; video type 14 selects no object: nothing changes.
    controller.updateSource();
    cfg->setVideoSourceType(AV_SOURCE_NONE);
    controller.updateSource();
    EXPECT_EQ(cardSource()->useCount(), 1);

    controller.stop();
    EXPECT_EQ(card.videoReleases(), 1) << "stopping closes the card";
    EXPECT_FALSE(controller.hasSource());
}

// Both buffers start at 0xEE to tell the two outcomes apart: audio must be overwritten with 8192
// zeros, while the picture must keep its 0xEE bytes because nothing wrote to it.
TEST_F(SwitchingTest, NoAudioSourceGivesSilenceAndNoVideoLeavesThePicture) {
    cfg->setVideoSourceType(AV_SOURCE_NONE);
    cfg->setAudioSourceType(AV_SOURCE_NONE);
    controller.initialize();
    EXPECT_FALSE(controller.hasSource());
    std::vector<uint8_t> audio(8192, 0xEE), picture(16, 0xEE);
    int size = 8192;
    controller.getAudioBuffer(audio.data(), size, 0);
    EXPECT_EQ(size, 8192);
    EXPECT_EQ(audio, std::vector<uint8_t>(8192, 0));
    controller.getVideoBuffer(picture.data(), 16, 0);
    EXPECT_EQ(picture, std::vector<uint8_t>(16, 0xEE));
}

// The start values are chosen to differ from the expected ones: audio goes from 0xEE to 0, the
// picture from 0 to the file's 9.
TEST_F(SwitchingTest, AudioFollowingAVideoInputWithoutSoundIsSilence) {
    const std::string yuv = (tempRoot.root() / "v.yuv").string();
    ctest::writeBytes(yuv, std::vector<uint8_t>(1036800, 9));
    cfg->setVideoInput(yuv);
    cfg->setVideoSourceType(AV_SOURCE_YUV_FILE);
    cfg->setAudioSourceType(AV_SOURCE_VINPUT);
    controller.initialize();
    std::vector<uint8_t> audio(8192, 0xEE), picture(1036800, 0);
    int size = 8192;
    controller.getAudioBuffer(audio.data(), size, 0);
    EXPECT_EQ(audio[0], 0);
    controller.getVideoBuffer(picture.data(), 1036800, 0);
    EXPECT_EQ(picture[0], 9);
}

} // namespace
