// Test-file sources and their factory: rewinding, pacing, bitmaps of every shape, the shared F4V
// object, and the interfaces each source offers.
#include "CaptureTestSupport.h"

#include <streaming_capture/FileSources.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;
// One UYVY picture of 960 x 540. Half of it, 518400 bytes, is exactly 270 rows of 1920 bytes.
constexpr int kFrame = 1036800;

class FileSourceTest : public ctest::CaptureTest {
protected:
    void TearDown() override {
        // The factory keeps its objects between calls, so without this the next test would get
        // sources still holding this test's state. They go before the base fixture is torn down.
        AVSourceFactory::cleanAllInstance();
        ctest::CaptureTest::TearDown();
    }
    // Asking twice for one type gives the same object, which lets a test start it through one
    // interface and read through another. T must be the interface that id stands for: 2 goes with
    // IAudioSource, 3 with IVideoSource.
    template <class T> T* source(long type, long id) {
        void* object = nullptr;
        AVSourceFactory::createInstance(type, &object);
        return sourceInterface<T>(static_cast<IBase*>(object), id);
    }
    ISourceEngine* engine(long type) { return source<ISourceEngine>(type, IBase::ID_ENGINE); }
    // Collects the pacing requests the sources make during one test.
    ctest::PacingRecorder pacing;
};

TEST_F(FileSourceTest, FactoryEntriesAndInterfaces) {
    void* object = nullptr;
    for (long type : {1L, 7L, 13L, 14L, 99L}) {
        // A non-null start value proves that the factory itself writes the null for types it has
        // no source for.
        object = reinterpret_cast<void*>(1);
        AVSourceFactory::createInstance(type, &object);
        EXPECT_EQ(object, nullptr) << type;
    }
    void* video = nullptr;
    void* audio = nullptr;
    AVSourceFactory::createInstance(0, &video);
    AVSourceFactory::createInstance(6, &audio);
    EXPECT_EQ(video, audio) << "one card object for both roles";
    AVSourceFactory::createInstance(5, &video);
    AVSourceFactory::createInstance(12, &audio);
    EXPECT_EQ(video, audio) << "one F4V object for both tracks";
    // The two combined types, card and F4V, offer all three interfaces, while single sources lack
    // one.
    for (long type : {0L, 5L})
        for (long id : {1L, 2L, 3L})
            EXPECT_NE(source<void>(type, id), nullptr) << type << "/" << id;
    EXPECT_EQ(source<void>(9, 3), nullptr) << "audio source has no video";
    EXPECT_EQ(source<void>(3, 2), nullptr) << "video source has no audio";
    // 0 and 4 lie just outside the valid ids 1 to 3.
    for (long type : {0L, 2L, 3L, 4L, 5L, 8L, 9L, 10L, 11L}) {
        EXPECT_EQ(source<void>(type, 0), nullptr) << type;
        EXPECT_EQ(source<void>(type, 4), nullptr) << type;
    }
    void* aac = nullptr;
    AVSourceFactory::createInstance(9, &aac);
    AVSourceFactory::cleanAllInstance();
    void* again = nullptr;
    AVSourceFactory::createInstance(9, &again);
    // Only non-null is checked: the new object may well get the address of the freed one, so
    // comparing it with the old pointer would prove nothing.
    EXPECT_NE(again, nullptr);
}

TEST_F(FileSourceTest, YuvFileOfTwoAndAHalfFramesRewinds) {
    std::vector<uint8_t> three = ctest::readBytes(ctest::data("three.yuv"));
    ASSERT_EQ(three.size(), 3u * kFrame);
    // 1036800 x 5 / 2 = 2592000 bytes, so the third read finds only 518400.
    std::vector<uint8_t> file(three.begin(), three.begin() + kFrame * 5 / 2);
    const fs::path path = tempRoot.root() / "two-and-a-half.yuv";
    ctest::writeBytes(path, file);
    // The source takes its path from the configuration when it starts, so this has to come before
    // startSource.
    cfg->setVideoInput(path.string());
    cfg->setVideoSourceType(AV_SOURCE_YUV_FILE);
    cfg->setAudioSourceType(AV_SOURCE_NONE);
    ISourceEngine* e = engine(3);
    IVideoSource* v = source<IVideoSource>(3, 3);
    ASSERT_TRUE(e && v);
    e->startSource();
    e->startSource(); // started already: nothing
    std::vector<uint8_t> buf(kFrame, 0xEE);
    int length = kFrame;
    v->getVideoData(buf.data(), length, 0);
    EXPECT_EQ(std::memcmp(buf.data(), &three[0], kFrame), 0);
    v->getVideoData(buf.data(), length, 0);
    EXPECT_EQ(std::memcmp(buf.data(), &three[kFrame], kFrame), 0);
    // The short read fills the first half only. The buffer is deliberately not cleared between
    // reads, so its second half still shows the second frame.
    v->getVideoData(buf.data(), length, 0);
    EXPECT_EQ(std::memcmp(buf.data(), &three[2 * kFrame], kFrame / 2), 0) << "the half frame";
    EXPECT_EQ(std::memcmp(buf.data() + kFrame / 2, &three[kFrame + kFrame / 2], kFrame / 2), 0)
        << "then the old rest";
    v->getVideoData(buf.data(), length, 0);
    EXPECT_EQ(std::memcmp(buf.data(), &three[0], kFrame), 0) << "from the start again";
    EXPECT_EQ(length, kFrame);
    // With no audio source the video side does the pacing: one request for each of the four reads,
    // the short one included.
    EXPECT_EQ(pacing.requests().size(), 4u) << "the video side paces with audio type 14";
    e->stopSource();
    // Refilled so that any write by the stopped source would show.
    std::fill(buf.begin(), buf.end(), 0xEE);
    v->getVideoData(buf.data(), length, 0);
    EXPECT_EQ(buf[0], 0xEE) << "stopped: nothing delivered";
}

TEST_F(FileSourceTest, WavHeaderNeverAppearsAlsoAfterTheWrap) {
    const std::vector<uint8_t> wav = ctest::readBytes(ctest::data("tone.wav"));
    ASSERT_GT(wav.size(), 44u);
    // A WAV whose data is 10000 bytes, so the wrap comes soon.
    std::vector<uint8_t> small(wav.begin(), wav.begin() + 44 + 10000);
    const fs::path path = tempRoot.root() / "short.wav";
    ctest::writeBytes(path, small);
    cfg->setAudioInput(path.string());
    cfg->setAudioSourceType(AV_SOURCE_WAV_FILE);
    ISourceEngine* e = engine(11);
    IAudioSource* a = source<IAudioSource>(11, 2);
    e->startSource();
    std::vector<uint8_t> out;
    for (int i = 0; i < 5; ++i) {
        // A new zeroed block for each read, so the short third read leaves no sound from the
        // second behind its 2000 bytes.
        std::vector<uint8_t> block(4000);
        int length = 4000;
        a->getAudioData(block.data(), length, 0);
        out.insert(out.end(), block.begin(), block.end());
    }
    // Reads of 4000: 0-4000, 4000-8000, 8000-10000 (short: back to byte 44), 0-4000, 4000-8000.
    EXPECT_EQ(std::memcmp(out.data(), &small[44], 8000), 0);
    // Output bytes 10000 to 12000, the unfilled rest of the third block, are left out of the
    // comparisons. The fourth block starts at 12000.
    EXPECT_EQ(std::memcmp(out.data() + 8000, &small[44 + 8000], 2000), 0);
    EXPECT_EQ(std::memcmp(out.data() + 12000, &small[44], 8000), 0);
    e->stopSource();

    const fs::path fake = tempRoot.root() / "fake.wav";
    // 100 bytes are longer than a header, so it is the content that gets the file refused, not its
    // length.
    ctest::writeBytes(fake, std::vector<uint8_t>(100, 7));
    cfg->setAudioInput(fake.string());
    testing::internal::CaptureStdout();
    e->startSource();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File type is not WAV!");
}

// Reads the 960 x 540 bitmap made by ffmpeg as the reference BGR rows (top row first).
std::vector<uint8_t> rowsTopFirst(const std::string& bmp, int w, int h) {
    const std::vector<uint8_t> f = ctest::readBytes(bmp);
    // The BMP header stores the offset of the pixels little-endian at byte 10. The top byte is
    // widened first, because shifting an int by 24 could reach its sign bit.
    const uint32_t offset = f[10] | f[11] << 8 | f[12] << 16 | uint32_t(f[13]) << 24;
    // The height is signed: positive means the bottom row is stored first, negative the top row.
    const int32_t height = static_cast<int32_t>(f[22] | f[23] << 8 | f[24] << 16 | uint32_t(f[25]) << 24);
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12, while
    // 960 needs 2880 and gets no padding.
    const size_t row = (size_t(w) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out(size_t(w) * h * 3);
    for (int r = 0; r < h; ++r) {
        // In a bottom-up file of 540 rows, row 0 of the picture is file row 539.
        const int fileRow = height > 0 ? h - 1 - r : r;
        std::memcpy(&out[size_t(r) * w * 3], &f[offset + size_t(fileRow) * row], size_t(w) * 3);
    }
    return out;
}

TEST_F(FileSourceTest, BitmapsOfEveryShape) {
    cfg->setVideoSourceType(AV_SOURCE_BMP_FILE);
    ISourceEngine* e = engine(4);
    IVideoSource* v = source<IVideoSource>(4, 3);
    std::vector<uint8_t> picture(kFrame);
    // Runs a full start, one read and stop for each file, since the path is taken up at the start.
    // The 0xEE filling makes bytes that were not written visible.
    auto deliver = [&](const std::string& path) {
        cfg->setVideoInput(path);
        e->startSource();
        int length = kFrame;
        std::fill(picture.begin(), picture.end(), 0xEE);
        v->getVideoData(picture.data(), length, 0);
        e->stopSource();
    };
    // Bottom-up file: the last row of the picture comes first. Its grey level tells the rows apart.
    deliver(ctest::data("pic960.bmp"));
    const std::vector<uint8_t> ref = rowsTopFirst(ctest::data("pic960.bmp"), 960, 540);
    auto luma = [](const uint8_t* bgr) {
        // BT.601 luma in the limited range: black gives 128 / 256 + 16 = 16, and white gives 56228
        // / 256 + 16 = 235.
        return (66 * bgr[2] + 129 * bgr[1] + 25 * bgr[0] + 128) / 256 + 16;
    };
    int worstFlipped = 0;
    // In UYVY the luma of pixel x is at byte 2x + 1. Every second pixel is compared.
    for (int x = 0; x < 960; x += 2) {
        const uint8_t* bottom = &ref[(539 * 960 + x) * 3];
        worstFlipped = std::max(worstFlipped, std::abs(int(picture[2 * x + 1]) - luma(bottom)));
    }
    // Two levels of tolerance cover different rounding in the two conversions.
    EXPECT_LE(worstFlipped, 2) << "the bottom row is delivered first";

    // 1920 x 1080: the top-left 960 x 540 of the file's rows, nothing written beyond the buffers.
    deliver(ctest::data("pic1080.bmp"));
    // Limited-range luma ends at 235, so 0xEE, which is 238, could only be the filling.
    EXPECT_NE(picture[1], 0xEE);
    // 320 x 240: padded with black.
    deliver(ctest::data("pic240.bmp"));
    // The bottom right pixel, whose luma is the last byte of the picture, 1036799. Black in UYVY
    // is luma 16 with chroma 128, not zeros.
    EXPECT_EQ(picture[(539 * 960 + 959) * 2 + 1], 16) << "black luma below and beside the picture";
    EXPECT_EQ(picture[(539 * 960 + 959) * 2], 128);
    // A 32-bit bitmap and a file that is no bitmap are refused: zeros.
    for (const char* name : {"pic32.bmp", "tone.wav"}) {
        testing::internal::CaptureStdout();
        deliver(ctest::data(name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "File type is not BMP!") << name;
        EXPECT_EQ(picture[0], 0) << name;
        EXPECT_EQ(picture[kFrame - 1], 0) << name;
    }
    // A stopped source, or a length other than one frame: zeros.
    int length = kFrame;
    v->getVideoData(picture.data(), length, 0);
    EXPECT_EQ(picture[1], 0);
    cfg->setVideoInput(ctest::data("pic960.bmp"));
    e->startSource();
    // Here the source is running with a good file, so the wrong length alone causes the zeros.
    std::vector<uint8_t> small(1000, 0xEE);
    length = 1000;
    v->getVideoData(small.data(), length, 0);
    EXPECT_EQ(small, std::vector<uint8_t>(1000, 0));
    e->stopSource();
}

TEST_F(FileSourceTest, RgbSourceWithAShortPathAndMp3AreSilent) {
    cfg->setVideoInput("a.rg");
    ISourceEngine* e = engine(2);
    IVideoSource* v = source<IVideoSource>(2, 3);
    testing::internal::CaptureStdout();
    e->startSource();
    // The start must fail quietly, unlike the WAV and BMP sources, which print a message.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::vector<uint8_t> buf(16, 0xEE);
    int length = 16;
    v->getVideoData(buf.data(), length, 0); // waits for a frame that never comes
    EXPECT_EQ(buf[0], 0xEE);
    e->stopSource();

    IAudioSource* mp3 = source<IAudioSource>(10, 2);
    cfg->setAudioSourceType(AV_SOURCE_MP3_FILE);
    length = 16;
    // This source is never started. It must leave both the buffer and the length as they were.
    mp3->getAudioData(buf.data(), length, 0);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(length, 16);
}

TEST_F(FileSourceTest, RgbFramesConvertedAheadOfTime) {
    // Two frames of BGR: blue, then green.
    std::vector<uint8_t> file(2 * 1555200, 0);
    // A BGR frame is 960 x 540 x 3 = 1555200 bytes. Byte 0 of each pixel is blue in the first
    // frame, byte 1 is green in the second.
    for (size_t i = 0; i < 1555200; i += 3)
        file[i] = 200, file[1555200 + i + 1] = 200;
    const fs::path path = tempRoot.root() / "two.bgr";
    ctest::writeBytes(path, file);
    cfg->setVideoInput(path.string());
    ISourceEngine* e = engine(2);
    IVideoSource* v = source<IVideoSource>(2, 3);
    e->startSource();
    std::vector<uint8_t> frame(kFrame);
    int length = kFrame;
    v->getVideoData(frame.data(), length, 0);
    // Byte 0 of UYVY is U, neutral at 128. With BT.601 weights, blue 200 gives about 215 and green
    // 200 about 70, so the limits 150 and 110 keep well clear of neutral. This also shows that the
    // frames arrive in file order.
    EXPECT_GT(frame[0], 150) << "blue: U high";
    v->getVideoData(frame.data(), length, 0);
    EXPECT_LT(frame[0], 110) << "green: U low";
    e->stopSource();
}

TEST_F(FileSourceTest, OneF4vDemuxerServesBothTracks) {
    cfg->setVideoInput(ctest::data("clip960.f4v"));
    cfg->setAudioInput(ctest::data("clip960.f4v"));
    cfg->setVideoSourceType(AV_SOURCE_F4V_VIDEO);
    cfg->setAudioSourceType(AV_SOURCE_F4V_AUDIO);
    void* object = nullptr;
    AVSourceFactory::createInstance(5, &object);
    // The void pointer must go back to IBase first, the type the factory's pointers are read as
    // throughout these tests. Only then can the other casts adjust the address.
    auto* f4v = dynamic_cast<F4VFileSource*>(static_cast<ISourceEngine*>(static_cast<IBase*>(object)));
    ASSERT_NE(f4v, nullptr);
    f4v->startSource();
    // Unlike the YUV source, a second start counts: one for the video role and one for the audio
    // role.
    f4v->startSource();
    EXPECT_EQ(f4v->startCount(), 2);
    std::vector<uint8_t> picture(kFrame), audio(8192);
    int got = 0;
    ASSERT_TRUE(ctest::waitFor([&] {
        int length = kFrame;
        f4v->getVideoData(picture.data(), length, 0);
        int alength = 8192;
        f4v->getAudioData(audio.data(), alength, 0);
        // Adds 1 for each round in which both conditions hold. The rounds need not follow each
        // other, as the demuxer may lag behind the polling.
        got += length == kFrame && alength == 6400;
        return got >= 3;
    }));
    f4v->stopSource();
    EXPECT_EQ(f4v->startCount(), 1) << "one role stopped: still running";
    int alength = 8192;
    ASSERT_TRUE(ctest::waitFor([&] {
        alength = 8192;
        f4v->getAudioData(audio.data(), alength, 0);
        // The length goes in as 8192, so 6400 can only come from a delivered packet.
        return alength == 6400;
    }));
    f4v->stopSource();
    EXPECT_EQ(f4v->startCount(), 0);
    int length = kFrame;
    // After the last stop the call returns at once and leaves the length as it was passed in.
    f4v->getVideoData(picture.data(), length, 0);
    EXPECT_EQ(length, kFrame) << "no demuxer: nothing delivered";
}

} // namespace
