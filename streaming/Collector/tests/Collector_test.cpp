// The collector end to end: the emulated card's programme for 90 items, the pacing of cycles without
// a source, and the audio capacity offered to every read.
#include "CaptureTestSupport.h"

#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/CardCapture.h>
#include <streaming_capture/FileSources.h>

#include <fake_avio/FakeAvio.h>

#include <J4Avio/J4AvioDef.h>

#include <cstring>
#include <memory>

namespace {

namespace fs = std::filesystem;

class CollectorTest : public ctest::CaptureTest {
protected:
    void TearDown() override {
        AVCollector::cleanUp();
        AVDataQueue::cleanUp();
        CCommandIf::setLibraryFactory(nullptr);
        ctest::CaptureTest::TearDown();
    }
    // Takes n items from the capture queue (each pop waits at most 500 ms; 30 s in all).
    std::vector<std::unique_ptr<AVStreamItem>> take(size_t n) {
        std::vector<std::unique_ptr<AVStreamItem>> items;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (items.size() < n && std::chrono::steady_clock::now() < end) {
            AVStreamItem* item = nullptr;
            if (AVDataQueue::getInstance()->pop(&item) == 0)
                items.emplace_back(item);
        }
        return items;
    }
    AVCollector& collector() {
        AVCollector* c = AVCollector::getInstance();
        c->setFrameSize();
        c->setAudioSize();
        return *c;
    }
};

// With the emulated card as video ("ZQM") and its own audio ("VINPUT"): 90 items carry the emulation's
// frames back to back (converted to BGRA by the card and back, within 2 where the colours fit RGB) and
// its sound in order, in the card's 1602/1601 cadence; the card is opened once and closed once.
TEST_F(CollectorTest, EmulatedCardProgrammeFor90Items) {
    const fs::path dir = tempRoot.sys("/usr/share/orvanta/TestData");
    fs::create_directories(dir);
    for (const char* name : {"VideoData.yuv", "AudioData.pcm"})
        fs::create_symlink(fs::path(AVSIM_TESTDATA_DIR) / name, dir / name);
    const std::vector<uint8_t> video = ctest::readBytes(dir / "VideoData.yuv");
    const std::vector<uint8_t> pcm = ctest::readBytes(dir / "AudioData.pcm");
    const size_t frame = 1036800, frames = video.size() / frame;
    ASSERT_GE(frames, 2u);
    const int opened = CCommandIf::openCount(), closed = CCommandIf::closeCount();
    // A slower emulated vertical sync (12 frames a second) leaves the collector time to be back at
    // its read for every frame also in the sanitizer builds, which convert pictures many times slower.
    const char* savedFreq = getenv("QIRA_SYSTEM_V_FREQ");
    const std::string saved = savedFreq ? savedFreq : "";
#if defined(__SANITIZE_THREAD__)
    setenv("QIRA_SYSTEM_V_FREQ", "12", 1); // and half that under the thread sanitizer, slower still
#else
    setenv("QIRA_SYSTEM_V_FREQ", "24", 1);
#endif

    ASSERT_EQ(collector().start(), 0);
    auto items = take(90);
    collector().stop();
    if (savedFreq)
        setenv("QIRA_SYSTEM_V_FREQ", saved.c_str(), 1);
    else
        unsetenv("QIRA_SYSTEM_V_FREQ");
    ASSERT_EQ(items.size(), 90u);
    EXPECT_EQ(CCommandIf::openCount() - opened, 1);
    EXPECT_EQ(CCommandIf::closeCount() - closed, 1);

    auto near = [&](const uint8_t* got, const uint8_t* ref) {
        int worst = 0;
        for (size_t g = 0; g < frame; g += 4) {
            const double d = ref[g] - 128.0, e = ref[g + 2] - 128.0;
            bool inGamut = true;
            for (int y : {ref[g + 1], ref[g + 3]}) {
                const double c = 1.164 * (y - 16);
                for (double v : {c + 1.596 * e, c - 0.392 * d - 0.813 * e, c + 2.017 * d})
                    inGamut = inGamut && v >= -1.5 && v <= 256.5;
            }
            if (!inGamut)
                continue;
            for (size_t i = g; i < g + 4; ++i)
                worst = std::max(worst, std::abs(int(got[i]) - int(ref[i])));
        }
        return worst;
    };
    // The first item's frame and sound place; every later one follows it.
    size_t first = frames;
    for (size_t k = 0; k < frames && first == frames; ++k)
        if (near(items[0]->getVideoBuffer(), &video[k * frame]) <= 2)
            first = k;
    ASSERT_LT(first, frames) << "the first picture is none of the emulation's frames";
    // The sound: the card's samples of each frame in the 59.94i cadence (1602, 1601, 1602, 1601, 1602
    // of 16-bit stereo), the emulation's PCM without a gap from some sample on (a sine repeats, so
    // every start that fits the first block is tried in full).
    std::vector<uint8_t> sound;
    std::vector<long> sizes;
    for (const auto& item : items) {
        sizes.push_back(item->getAudioBufferSize());
        sound.insert(sound.end(), item->getAudioBuffer(),
                     item->getAudioBuffer() + item->getAudioBufferSize());
    }
    const long cadence[5] = {4 * 1602, 4 * 1601, 4 * 1602, 4 * 1601, 4 * 1602};
    bool inCadence = false;
    for (size_t phase = 0; phase < 5 && !inCadence; ++phase) {
        inCadence = true;
        for (size_t j = 0; j < sizes.size() && inCadence; ++j)
            inCadence = sizes[j] == cadence[(phase + j) % 5];
    }
    EXPECT_TRUE(inCadence) << "the sound of a frame is not the card's 1602/1601 cadence";
    const size_t samples = pcm.size() / 4;
    bool inOrder = false;
    for (size_t start = 0; start < samples && !inOrder; ++start) {
        if (std::memcmp(sound.data(), &pcm[start * 4], 64) != 0)
            continue;
        inOrder = true;
        for (size_t k = 0; k < sound.size() / 4 && inOrder; ++k)
            inOrder = std::memcmp(&sound[k * 4], &pcm[((start + k) % samples) * 4], 4) == 0;
    }
    EXPECT_TRUE(inOrder) << "the sound is not the emulation's PCM in order";
    // The pictures: every item the next frame of the test picture, across its wraps too.
    size_t expect = first;
    for (size_t j = 0; j < items.size(); ++j) {
        ASSERT_EQ(items[j]->getVideoBufferSize(), static_cast<long>(frame)) << j;
        ASSERT_LE(near(items[j]->getVideoBuffer(), &video[expect * frame]), 2)
            << "item " << j << " is not the test picture's frame " << expect;
        expect = (expect + 1) % frames;
    }
}

_J4AvioResource streamingRow() {
    _J4AvioResource r{};
    r.deviceId = J4AVIO_DEVICE_ZQM52;
    r.index = 4;
    r.resourceType = J4RSC_TYPE_VIDEO;
    r.portNumber = 1;
    r.direction = 1;
    r.capability = 0x4000;
    return r;
}

TEST_F(CollectorTest, CyclesWithoutASourceWaitOneFramePeriod) {
    const struct {
        const char* name;
        int video, audio;
    } cases[] = {{"NoSource", 14, 14}, {"Placeholders", 1, 7}};
    for (const auto& c : cases) {
        cfg->setVideoSourceType(c.video);
        cfg->setAudioSourceType(static_cast<_tagAVSourceType>(c.audio));
        ctest::PacingRecorder pacing;
        ASSERT_EQ(collector().start(), 0) << c.name;
        auto items = take(5);
        collector().stop();
        ASSERT_EQ(items.size(), 5u) << c.name;
        // Silence of the configured size and the zeroed picture.
        EXPECT_EQ(items[0]->getAudioBufferSize(), 8192) << c.name;
        EXPECT_EQ(items[0]->getAudioBuffer()[100], 0) << c.name;
        const auto requests = pacing.requests();
        size_t periods = 0;
        for (size_t i = 0; i < requests.size(); ++i)
            periods += requests[i] == capture_pacing::kFramePeriod;
        EXPECT_EQ(periods, requests.size()) << c.name;
        EXPECT_GE(periods, 4u) << c.name;
        AVDataQueue::getInstance()->releaseAllStream();
    }
}

TEST_F(CollectorTest, TheCardSourceIsNotPacedByTheCollector) {
    fake_avio::FakeAvio card;
    card.rows().push_back(streamingRow());
    std::vector<unsigned char> area(J4AVIO_AUDIO_AREA_SIZE, 0);
    area[16] = 17;
    area[22] = 0xC0; // 4800 bytes: 1600 samples
    area[23] = 0x12;
    card.setRxData(std::vector<unsigned char>(J4AVIO_RSZ_AREA_SIZE, 0x40), area);
    CCommandIf::setLibraryFactory([&card](int) { return card.library(); });
    ctest::PacingRecorder pacing;
    ASSERT_EQ(collector().start(), 0);
    std::vector<std::unique_ptr<AVStreamItem>> items;
    ASSERT_TRUE(ctest::waitFor([&] {
        card.vsync(true);
        AVStreamItem* item = nullptr;
        while (AVDataQueue::getInstance()->size() > 0 && AVDataQueue::getInstance()->pop(&item) == 0)
            items.emplace_back(item);
        return items.size() >= 5;
    }));
    collector().stop();
    EXPECT_EQ(items[1]->getAudioBufferSize(), 6400);
    // Not even before the first read: the card's hand-over keeps one frame, so every frame the card
    // gave during such a wait but the last would be lost (the first 0.8 s of a recording that started
    // the capture were).
    EXPECT_TRUE(pacing.requests().empty()) << pacing.requests().size() << " waits, the first of "
                                           << pacing.requests()[0].count() << " ms";
}

// An AAC source has nothing the first cycles (its decoder fills after half a second): those items
// carry 0 bytes, and the later reads are still offered the whole buffer.
TEST_F(CollectorTest, EveryReadIsOfferedTheWholeAudioBuffer) {
    // A video source too: without one nothing is switched in at all.
    cfg->setVideoInput(ctest::data("three.yuv"));
    cfg->setVideoSourceType(AV_SOURCE_YUV_FILE);
    cfg->setAudioInput(ctest::data("tone.aac"));
    cfg->setAudioSourceType(AV_SOURCE_AAC_FILE);
    ctest::PacingRecorder pacing;
    ASSERT_EQ(collector().start(), 0);
    bool sawEmpty = false, sawFull = false;
    ASSERT_TRUE(ctest::waitFor([&] {
        AVStreamItem* item = nullptr;
        if (AVDataQueue::getInstance()->pop(&item) == 0) {
            sawEmpty = sawEmpty || item->getAudioBufferSize() == 0;
            sawFull = sawFull || (sawEmpty && item->getAudioBufferSize() == 6400);
            delete item;
        }
        return sawFull;
    }));
    collector().stop();
    EXPECT_TRUE(sawEmpty);
}

TEST_F(CollectorTest, StartAndStopTwiceAndUpdateWithoutARun) {
    cfg->setVideoSourceType(AV_SOURCE_NONE);
    cfg->setAudioSourceType(AV_SOURCE_NONE);
    ctest::PacingRecorder pacing;
    AVCollector& c = collector();
    c.updateSource(); // no run: nothing happens
    EXPECT_EQ(c.stop(), 0);
    ASSERT_EQ(c.start(), 0);
    EXPECT_EQ(c.start(), 0);
    EXPECT_TRUE(c.running());
    EXPECT_EQ(take(1).size(), 1u);
    c.updateSource();
    EXPECT_EQ(c.stop(), 0);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(c.stop(), 0);
}

} // namespace
