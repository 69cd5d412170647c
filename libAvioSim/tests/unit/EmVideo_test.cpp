/*
 * Checks how a simulated video resource receives: frames are handed out against a clock the tests
 * tick, pictures and sound are read from files in a loop, and settings and uploads check their
 * port and buffer numbers. A receive test puts its files in the test data folder, starts the
 * receive, ticks the clock and then fetches with a RxDataInfo whose non-null pointers choose what
 * is delivered. That order matters: file problems are reported on start, and a second fetch after
 * the same tick finds nothing new. The fixture makes the folders, clock and resource anew for each
 * test that uses it. The last cases check how the environment decides where the test files are
 * looked for.
 */
#include "EmPaths.h"
#include <avsim/EmVSync.h>
#include <avsim/EmVideo.h>
#include <avsim/RxLayout.h>
#include <avsim/VsyncClock.h>

#include "AvsimTestSupport.h"

#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace {

using avsim::EmVideo;
using avsim::EmVSync;
using avsim::VsyncClock;
using testing_support::TempRootGuard;

// Bytes of one picture in VideoData.yuv: 960 x 540 UYVY pixels at two bytes each, 1036800. The
// delivered BGRA picture has four bytes a pixel and so is twice as large.
constexpr std::size_t FRAME = EmVideo::VIDEO_PIECE;

// Receive callback for tests that fetch by themselves. It calls no GetRxData, so it cannot take a
// frame away from the test.
int noop(CallBackParam*) {
    return 0;
}

// A video resource on a clock ticked by hand, in a root of its own (test files and working folder).
class EmVideoTest : public ::testing::Test {
protected:
    // The initialisers run in the order the members are declared, not in the order written here:
    // the clock has to exist before vsync, vsync before video, and root before cwd.
    EmVideoTest()
        : clock(new VsyncClock(8333, false)), vsync(new EmVSync(clock)), video(new EmVideo(vsync)),
          cwd(root.root()) {}
    // Releases the resource first. Left to the implicit member destruction, param and cwd would go
    // before video, although param was handed to the receive as its callback parameter.
    ~EmVideoTest() override { video.reset(); }

    // The installed emulation's test data folder, which also holds the optional receive data files.
    std::filesystem::path testData() {
        // The folder is created on the way, so a caller can write a file into it directly.
        // Repeated calls do no harm, as create_directories accepts an existing folder.
        const std::filesystem::path folder = root.sys("/usr/share/orvanta/TestData");
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Files must be in place before this call. The ticket is dropped here, so a test that stops
    // its receive calls StartBasebandRx itself. A failed ASSERT leaves only this helper; the
    // calling test runs on.
    void startRx() {
        int ticket = 0;
        ASSERT_EQ(video->StartBasebandRx(noop, &param, ticket, 0, 0, 0, 0, -1, -1), J4_SUCCESS);
    }

    // Frames of one grey level each: frame i has luma 40 + 40 i and neutral chroma.
    void writeVideo(double frames) {
        // The count may be fractional: 2.5 frames give a file that ends in the middle of its third
        // picture.
        std::vector<unsigned char> data(static_cast<std::size_t>(frames * FRAME));
        // UYVY puts chroma in the even bytes and luma in the odd ones. The integer division i /
        // FRAME gives one level for a whole frame: 40, 80, 120. Frame 5 has 240; frame 6 would be
        // 280 and wrap to 24, so longer files would no longer rise in brightness.
        for (std::size_t i = 0; i < data.size(); i += 2) {
            data[i] = 128;
            data[i + 1] = static_cast<unsigned char>(40 + 40 * (i / FRAME));
        }
        std::filesystem::create_directories(testData());
        avsim_test::writeBytes(testData() / "VideoData.yuv", data);
    }

    // The declaration order is also the construction order, and destruction runs the other way.
    // Moving a member above one it is built from would hand over an unset pointer or folder.
    TempRootGuard root;
    boost::shared_ptr<VsyncClock> clock;
    boost::shared_ptr<EmVSync> vsync;
    boost::shared_ptr<EmVideo> video;
    avsim_test::WorkingDirectory cwd;
    CallBackParam param{};
};

TEST_F(EmVideoTest, SecondFetchWithinOnePeriodFindsNothingNew) {
    startRx();
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE);
    RxDataInfo info{};
    info.rszData = rsz.data();
    // Both start at 7, a value the call does not report, so the zeros below prove that the outputs
    // are written even when there is no frame.
    int isEnd = 7, rest = 7;
    EXPECT_EQ(video->GetRxData(1, &info, &isEnd, &rest), J4_RX_NO_NEW_DATA); // no tick yet
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(isEnd, 0);
    clock->tick();
    EXPECT_EQ(video->GetRxData(1, &info, &isEnd, &rest), J4_SUCCESS);
    EXPECT_EQ(rest, 1);
    // Set back to 7 so that the 0 below comes from this call and not from an earlier one.
    rest = 7;
    EXPECT_EQ(video->GetRxData(1, &info, &isEnd, &rest), J4_RX_NO_NEW_DATA);
    EXPECT_EQ(rest, 0);
}

TEST_F(EmVideoTest, NullInfoReportsAFrameWithoutTakingIt) {
    startRx();
    clock->tick();
    // There is just one tick in this test. If the call without an info took the frame, the second
    // fetch would return J4_RX_NO_NEW_DATA instead of success.
    int rest = 0;
    EXPECT_EQ(video->GetRxData(1, nullptr, nullptr, &rest), J4_SUCCESS);
    EXPECT_EQ(rest, 1);
    RxDataInfo info{};
    EXPECT_EQ(video->GetRxData(1, &info, nullptr, &rest), J4_SUCCESS);
    EXPECT_EQ(rest, 1);
}

TEST_F(EmVideoTest, OnlyTheBasebandBufferIsFilledWhenOnlyItIsAsked) {
    avsim_test::writeBytes(testData() / "rxbbd_data.bin", std::vector<unsigned char>(1000, 0x5A));
    writeVideo(1);
    startRx();
    clock->tick();
    // Zero-filled, so that bbd[1000] shows where the copy ended: the file's 1000 bytes fill
    // indices 0 to 999 and the rest of the buffer stays untouched.
    std::vector<unsigned char> bbd(J4AVIO_BBD_AREA_SIZE, 0);
    RxDataInfo info{};
    info.bbdData = bbd.data();
    ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
    EXPECT_EQ(bbd[0], 0x5A);
    EXPECT_EQ(bbd[999], 0x5A);
    EXPECT_EQ(bbd[1000], 0);
    EXPECT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_RX_NO_NEW_DATA); // consumed
    // The video file was not read: the next resized fetch gets its first frame.
    clock->tick();
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE);
    RxDataInfo r{};
    r.rszData = rsz.data();
    ASSERT_EQ(video->GetRxData(1, &r, nullptr, nullptr), J4_SUCCESS);
    // Blue byte of the first pixel for luma 40 and neutral chroma: 76309 * 24 >> 16 = 27. Had the
    // baseband fetch advanced the video file, a later position would be read here.
    EXPECT_EQ(rsz[0], (76309 * (40 - 16)) >> 16);
}

TEST_F(EmVideoTest, AudioWithoutMetadataIsNotRead) {
    startRx();
    clock->tick();
    // The marks 0xEE and 9 have to survive. Sound is delivered only when audioData and metaData
    // are both given, so with one of them missing neither the buffer nor the sample counts and
    // status may change.
    std::vector<unsigned char> audio(J4AVIO_AUDIO_AREA_SIZE, 0xEE);
    RxDataInfo info{};
    info.audioData = audio.data();
    info.info.sampleNum[0] = 9;
    ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
    EXPECT_EQ(audio[0], 0xEE);
    EXPECT_EQ(info.info.sampleNum[0], 9);
    EXPECT_EQ(info.info.status[0].bit_depth, 0);
}

TEST_F(EmVideoTest, AVideoFileOfTwoAndAHalfFramesIsReadAsALoop) {
    writeVideo(2.5);
    startRx();
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE);
    RxDataInfo info{};
    info.rszData = rsz.data();
    // Expected colour byte for a grey luma, since neutral chroma adds nothing: 40 gives 27, 80
    // gives 74 and 120 gives 121. None of them is 0, so a buffer left as cleared cannot pass.
    auto level = [](int y) { return static_cast<unsigned char>((76309 * (y - 16)) >> 16); };
    // Offset of the last pixel's blue byte. Together with byte 0 it shows which file frame the top
    // and the bottom of a picture came from.
    const std::size_t lastPixel = J4AVIO_RSZ_AREA_SIZE - 4;
    struct Step {
        unsigned char first, last;
    };
    // Every fetch gets a whole picture: fetch 3 takes the half frame and goes on with the file's
    // start, fetch 4 the rest of the first frame and the start of the second.
    const Step steps[] = {{level(40), level(40)},
                          {level(80), level(80)},
                          {level(120), level(40)},
                          {level(40), level(80)},
                          {level(80), level(120)}};
    // In the fifth step the half-frame shift is still there: the picture starts with the second
    // half of the frame with luma 80 and ends with the first half of the one with luma 120. The
    // index of a failing step is printed as &s - steps.
    for (const Step& s : steps) {
        std::fill(rsz.begin(), rsz.end(), 0);
        clock->tick();
        ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
        EXPECT_EQ(rsz[0], s.first) << (&s - steps);
        EXPECT_EQ(rsz[lastPixel], s.last) << (&s - steps);
    }
}

// The card's timing over more than two rounds of the test files: every frame a new picture (the
// file's frames in a loop, none shown twice) and the sound of exactly that frame, in the format's
// five-frame cadence, announced by the header and read without a gap or a repeat from the file.
struct TimingCase {
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    int format;
    // Samples in successive frames, started again after the last entry. Five frames at 59.94
    // fields a second hold 8008 samples, 1601.6 on average, which whole numbers can only meet by
    // alternating; at 50 fields a second 1920 fits exactly.
    std::vector<int> cadence;
};

class EmVideoTiming : public EmVideoTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(EmVideoTiming, PicturesAndSoundFollowTheCardsFrames) {
    const TimingCase& c = GetParam();
    avsim_test::stageTestData(root);
    // Replaces the fixture's resource, which was built without a format, before any receive has
    // started on it.
    video.reset(new EmVideo(vsync, c.format));
    startRx();
    const std::vector<unsigned char> yuv = avsim_test::readBytes(testData() / "VideoData.yuv");
    const std::vector<unsigned char> pcm = avsim_test::readBytes(testData() / "AudioData.pcm");
    const std::size_t fileFrames = yuv.size() / FRAME;
    // The division drops an incomplete last frame. The exact count matters because the expected
    // pictures are picked by i % 30.
    ASSERT_EQ(fileFrames, 30u);
    // One converted picture per file frame, compared by their middle rows.
    const std::size_t row = 960 * 4, middle = 270 * row;
    std::vector<std::vector<unsigned char>> expected(fileFrames,
                                                     std::vector<unsigned char>(J4AVIO_RSZ_AREA_SIZE));
    // The expected pictures come from the library's own uyvyToBgra, so this test proves the order
    // of the frames and not their colours. The comparison with ffmpeg further down covers the
    // colours.
    for (std::size_t f = 0; f < fileFrames; ++f)
        avsim::uyvyToBgra(yuv.data() + f * FRAME, FRAME, expected[f].data());

    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE), audio(J4AVIO_AUDIO_AREA_SIZE),
        meta(J4AVIO_META_AREA_SIZE);
    // Carried across frames and never reset: with the 1602, 1601 cadence, frame 1 must start at
    // file sample 1602 and frame 2 at 3203. One sample lost or repeated makes the comparisons
    // after it look at the wrong place.
    std::size_t sample = 0; // next sample of the file the sound must go on with
    const std::size_t fileSamples = pcm.size() / 4;
    // Two full rounds of the 30 pictures and four more, 64 fetches, so the step from the last
    // picture back to the first is passed twice.
    const int frames = 2 * static_cast<int>(fileFrames) + 4;
    for (int i = 0; i < frames; ++i) {
        RxDataInfo info{};
        info.rszData = rsz.data();
        info.audioData = audio.data();
        info.metaData = meta.data();
        // Clears the previous picture, so that a fetch which writes nothing cannot pass on old
        // contents.
        std::fill(rsz.begin(), rsz.end(), 0);
        clock->tick();
        ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
        const auto& want = expected[static_cast<std::size_t>(i) % fileFrames];
        ASSERT_TRUE(std::equal(want.begin() + middle, want.begin() + middle + row, rsz.begin() + middle))
            << "frame " << i << " is not the file's frame " << i % fileFrames;
        const int n = c.cadence[static_cast<std::size_t>(i) % c.cadence.size()];
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(info.info.sampleNum[k], n) << "frame " << i;
        for (int ch = 0; ch < 2; ++ch) {
            // Channel entries start at byte 16 and are 8 bytes long. Bytes 6 and 7 hold the length
            // in bytes, low byte first: 1602 samples of 3 bytes are 4806, stored as 0xC6, 0x12.
            const unsigned char* d = audio.data() + 16 + 8 * ch;
            ASSERT_EQ(d[6] | (d[7] << 8), 3 * n) << "frame " << i;
        }
        // The planes start at byte 256 and lie 6144 bytes apart, which is room for 2048 samples of
        // 3 bytes.
        const unsigned char* left = audio.data() + 256;
        const unsigned char* right = left + 6144;
        for (int k = 0; k < n; ++k, ++sample) {
            // One file sample is 4 bytes, 16 bits for left and then 16 for right. They land in the
            // upper two bytes of the 24-bit sample, hence the offsets 1 and 2. The modulo takes
            // the expected position back to the file's start.
            const unsigned char* s = pcm.data() + 4 * (sample % fileSamples);
            ASSERT_TRUE(left[3 * k + 1] == s[0] && left[3 * k + 2] == s[1] && right[3 * k + 1] == s[2] &&
                        right[3 * k + 2] == s[3])
                << "frame " << i << " sample " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EmVideoTiming,
    ::testing::Values(TimingCase{"Hz5994", _VFMT_1920_1080_60I, {1602, 1601, 1602, 1601, 1602}},
                      TimingCase{"Hz50", _VFMT_1920_1080_50I, {1920}}),
    [](const ::testing::TestParamInfo<TimingCase>& i) { return i.param.name; });

// The sound runs on across the end of the test file: 10 s of it end inside frame 300 at 29.97.
TEST_F(EmVideoTest, SoundGoesOnAcrossTheEndOfItsFile) {
    avsim_test::stageTestData(root);
    startRx();
    const std::vector<unsigned char> pcm = avsim_test::readBytes(testData() / "AudioData.pcm");
    const std::size_t fileSamples = pcm.size() / 4;
    std::vector<unsigned char> audio(J4AVIO_AUDIO_AREA_SIZE), meta(J4AVIO_META_AREA_SIZE);
    std::size_t sample = 0;
    // 300 frames in the 1602, 1601 cadence hold 60 * 8008 = 480480 samples, a little more than ten
    // seconds at 48000 a second. Two further frames show that the sound keeps going after the
    // wrap.
    for (int i = 0; i < 302; ++i) {
        RxDataInfo info{};
        info.audioData = audio.data();
        info.metaData = meta.data();
        // Marks the buffer before each fetch. The count byte must read 2 again, so a frame
        // delivered without sound at the file's end is noticed.
        std::fill(audio.begin(), audio.end(), 0xEE);
        clock->tick();
        ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
        const int n = info.info.sampleNum[0];
        ASSERT_EQ(audio[0], 2) << "frame " << i << " has no sound";
        const unsigned char* left = audio.data() + 256;
        for (int k = 0; k < n; ++k, ++sample)
            ASSERT_EQ(left[3 * k + 1], pcm[4 * (sample % fileSamples)]) << "frame " << i << " sample " << k;
    }
    // Guards the test itself: with a longer sound file the loop would end before the wrap and
    // prove nothing.
    EXPECT_GT(sample, fileSamples);
}

TEST_F(EmVideoTest, DeliveredPictureMatchesFfmpegsConversion) {
    avsim_test::stageTestData(root);
    startRx();
    clock->tick();
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE);
    RxDataInfo info{};
    info.rszData = rsz.data();
    ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
    std::filesystem::path ref = root.root() / "ref.bgra";
    avsim_test::run(
        std::string(FFMPEG) + " -nostdin -loglevel error -y -f rawvideo -pix_fmt uyvy422 -s 960x540 -i " +
        (testData() / "VideoData.yuv").string() + " -frames:v 1 -pix_fmt bgra -f rawvideo " + ref.string());
    std::vector<unsigned char> expected = avsim_test::readBytes(ref);
    // Must hold before the loop below, which indexes both buffers by the size of rsz.
    ASSERT_EQ(expected.size(), rsz.size());
    int worst = 0;
    for (std::size_t i = 0; i < rsz.size(); ++i)
        worst = std::max(worst, std::abs(int(rsz[i]) - int(expected[i])));
    // A difference of one step per byte is accepted, as two integer conversions may round
    // differently. The comparison covers the whole picture, alpha bytes included.
    EXPECT_LE(worst, 1);
}

TEST_F(EmVideoTest, AudioAreaHoldsTwo24BitChannelsOfTheTestPiece) {
    avsim_test::stageTestData(root);
    startRx();
    clock->tick();
    // Filled with 0xEE so that zeros count as written: the low byte of each 24-bit sample and the
    // metadata's count byte must be set by the fetch, not left over.
    std::vector<unsigned char> audio(J4AVIO_AUDIO_AREA_SIZE, 0xEE), meta(J4AVIO_META_AREA_SIZE, 0xEE);
    RxDataInfo info{};
    info.audioData = audio.data();
    info.metaData = meta.data();
    ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
    std::vector<unsigned char> pcm = avsim_test::readBytes(testData() / "AudioData.pcm");
    EXPECT_EQ(audio[0], 2);
    for (int ch = 0; ch < 2; ++ch) {
        const unsigned char* d = audio.data() + 16 + 8 * ch;
        EXPECT_EQ(d[0], 0x11);
        EXPECT_EQ(d[6] | (d[7] << 8), 3 * 1602);
        const unsigned char* block = audio.data() + 256 + 6144 * ch;
        for (int i = 0; i < 1602; ++i) {
            ASSERT_EQ(block[3 * i], 0);
            ASSERT_EQ(block[3 * i + 1], pcm[4 * i + 2 * ch]) << i;
            ASSERT_EQ(block[3 * i + 2], pcm[4 * i + 2 * ch + 1]) << i;
        }
    }
    EXPECT_EQ(meta[0], 0); // no entries
    // The header fields go beyond the two channels that carry sound: the fourth sample count and
    // the last of the sixteen status entries are filled in too.
    EXPECT_EQ(info.info.sampleNum[3], 1602);
    EXPECT_EQ(info.info.status[15].bit_depth, 0x11);
    EXPECT_EQ(info.info.status[15].channel_mode, 1);
}

struct BoundCase {
    const char* name;
    const char* file;
    std::size_t fileSize;
    std::size_t area;
    // Also the index of the first byte that must stay 0. For a file that is refused it is 0, so
    // the buffer's first byte is checked.
    std::size_t copied;  // bytes expected in the caller's buffer
    const char* printed; // expected on standard output, or ""
};

class EmVideoBounds : public EmVideoTest, public ::testing::WithParamInterface<BoundCase> {};

// Data files are copied raw, but never beyond the card's area of that kind.
TEST_P(EmVideoBounds, CopiesStopAtTheArea) {
    const BoundCase& c = GetParam();
    std::vector<unsigned char> data(c.fileSize, 0x33);
    avsim_test::writeBytes(testData() / c.file, data);
    ::testing::internal::CaptureStdout();
    // Standard output is captured around the start because the size message is printed there,
    // before any fetch.
    startRx();
    std::string out = ::testing::internal::GetCapturedStdout();
    if (*c.printed) {
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    }
    clock->tick();
    // The 64 spare bytes keep area[c.copied] inside the buffer when the copy fills the whole area,
    // and show a copy that runs past its end.
    std::vector<unsigned char> area(c.area + 64, 0);
    std::vector<unsigned char> other(J4AVIO_AUDIO_AREA_SIZE, 0);
    RxDataInfo info{};
    // The file name decides which pointer receives the checked buffer. Sound and metadata need
    // both pointers set, otherwise nothing is delivered, so the second one gets a buffer that is
    // not looked at.
    std::string f = c.file;
    if (f == "rxbbd_data.bin")
        info.bbdData = area.data();
    else if (f == "rxrsz_data.bin")
        info.rszData = area.data();
    else if (f == "rxaud_data.bin")
        info.audioData = area.data(), info.metaData = other.data();
    else
        info.metaData = area.data(), info.audioData = other.data();
    ASSERT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
    // Without this check, copied = 0 would make c.copied - 1 wrap to the largest std::size_t and
    // read far outside the buffer.
    if (c.copied) {
        EXPECT_EQ(area[c.copied - 1], 0x33);
    }
    EXPECT_EQ(area[c.copied], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmVideoBounds,
    ::testing::Values(BoundCase{"BasebandAtTheLimit", "rxbbd_data.bin", 10000000, J4AVIO_BBD_AREA_SIZE,
                                J4AVIO_BBD_AREA_SIZE, ""},
                      BoundCase{"BasebandTooBig", "rxbbd_data.bin", 10000001, J4AVIO_BBD_AREA_SIZE, 0,
                                "getFileSize() too big > 10MB"},
                      BoundCase{"ResizedOverTheArea", "rxrsz_data.bin", J4AVIO_RSZ_AREA_SIZE + 10,
                                J4AVIO_RSZ_AREA_SIZE, J4AVIO_RSZ_AREA_SIZE, ""},
                      BoundCase{"ResizedSmall", "rxrsz_data.bin", 100, J4AVIO_RSZ_AREA_SIZE, 100, ""},
                      BoundCase{"AudioOverTheArea", "rxaud_data.bin", J4AVIO_AUDIO_AREA_SIZE + 1,
                                J4AVIO_AUDIO_AREA_SIZE, J4AVIO_AUDIO_AREA_SIZE, ""},
                      BoundCase{"MetadataOverTheArea", "rxmet_data.bin", J4AVIO_META_AREA_SIZE + 1,
                                J4AVIO_META_AREA_SIZE, J4AVIO_META_AREA_SIZE, ""}),
    [](const ::testing::TestParamInfo<BoundCase>& i) { return i.param.name; });

// The four data files are optional: without them nothing is said. The test files belong to the installed
// emulation; a missing one is reported. Neither fails the receive.
TEST_F(EmVideoTest, MissingDataFilesAreQuietMissingTestFilesAreReportedAndNoneFails) {
    ::testing::internal::CaptureStdout();
    startRx();
    std::string out = ::testing::internal::GetCapturedStdout();
    for (const char* name : {"rxbbd_data.bin", "rxrsz_data.bin", "rxaud_data.bin", "rxmet_data.bin"})
        EXPECT_EQ(out.find(name), std::string::npos) << out;
    // The two messages differ in their capitals, and find compares them exactly, so a change to
    // either text has to be made here as well.
    EXPECT_NE(out.find("Audio file open failed. Path : " + (testData() / "AudioData.pcm").string()),
              std::string::npos);
    EXPECT_NE(out.find("Video File open Failed. Path : " + (testData() / "VideoData.yuv").string()),
              std::string::npos);
    clock->tick();
    // With no video file the fetch still succeeds but writes no picture: the mark 0x77 has to
    // stay.
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE, 0x77);
    RxDataInfo info{};
    info.rszData = rsz.data();
    EXPECT_EQ(video->GetRxData(1, &info, nullptr, nullptr), J4_SUCCESS);
    EXPECT_EQ(rsz[0], 0x77);
}

TEST_F(EmVideoTest, TicketsCountAcrossResourcesOfTheProcess) {
    int first = 0, second = 0;
    video->StartBasebandRx(noop, &param, first, 0, 0, 0, 0, -1, -1);
    EmVideo other(vsync);
    other.StartBasebandRx(noop, &param, second, 0, 0, 0, 0, -1, -1);
    // Compared with the first ticket and not with a fixed number, because earlier tests in the
    // same process have already used up some.
    EXPECT_EQ(second, first + 1);
    other.StopBasebandRx(second, -1, -1);
}

// A tag of the calling thread, new for every thread (thread ids are reused once a thread is joined).
int threadTag() {
    static std::atomic<int> next{0};
    // Set on a thread's first call and kept until the thread ends: the first thread to call gets 1
    // and keeps it, the next one gets 2.
    thread_local int tag = ++next;
    return tag;
}

struct ThreadLog {
    std::mutex m;
    std::vector<int> ids;
};

// Runs on the receive thread while the test reads the same list, hence the lock. The parameter
// must point to a ThreadLog that lives until the receive is stopped.
int logThread(CallBackParam* p) {
    auto* t = static_cast<ThreadLog*>(p->parameter);
    std::lock_guard<std::mutex> lock(t->m);
    t->ids.push_back(threadTag());
    return 0;
}

TEST_F(EmVideoTest, ASecondStartReplacesTheRunningReceiveThread) {
    ThreadLog log;
    CallBackParam p{};
    p.parameter = &log;
    int ticket = 0;
    video->StartBasebandRx(logThread, &p, ticket, 0, 0, 0, 0, -1, -1);
    // The clock is not ticked in this test, so the callbacks have to come without a tick. Waiting
    // for one entry makes sure the first thread is really running before it is replaced.
    ASSERT_TRUE(avsim_test::waitFor([&] {
        std::lock_guard<std::mutex> lock(log.m);
        return !log.ids.empty();
    }));
    int firstThread;
    {
        std::lock_guard<std::mutex> lock(log.m);
        firstThread = log.ids.front();
    }
    // Overwrites ticket, so the stop further down names the second receive.
    video->StartBasebandRx(logThread, &p, ticket, 0, 0, 0, 0, -1, -1);
    // Taken after the second start has returned: entries from here on must come from the new
    // thread. If the first thread could still call back after that, its tag would turn up behind
    // the mark.
    size_t mark;
    {
        std::lock_guard<std::mutex> lock(log.m);
        mark = log.ids.size();
    }
    ASSERT_TRUE(avsim_test::waitFor([&] {
        std::lock_guard<std::mutex> lock(log.m);
        return log.ids.size() >= mark + 4;
    }));
    // Has to come before the list is read below, because that read takes no lock.
    video->StopBasebandRx(ticket, -1, -1);
    std::set<int> after(log.ids.begin() + mark, log.ids.end());
    EXPECT_EQ(after.size(), 1u);
    EXPECT_EQ(after.count(firstThread), 0u);
}

TEST_F(EmVideoTest, UploadsWithABadBufferAreLoggedAndStillTakeTheirTime) {
    LogCapture log;
    // Buffer 2 is the first number past the valid 0 and 1, and a null picture is given with it.
    // The call still reports success, so the log is the only sign of the mistake.
    EXPECT_EQ(video->SetLOGOData(nullptr, 640, nullptr, 2), J4_SUCCESS);
    EXPECT_TRUE(log.contains("Em 333: SetLOGOData BufferNo Error:2, mustbe 01"));
    EXPECT_TRUE(log.contains("Em 235: SetLOGOData took "));
    EXPECT_EQ(video->SetFrameMemoryData(nullptr, 100, nullptr, 8), J4_SUCCESS);
    EXPECT_TRUE(log.contains("Em 331: SetFrameMemoryData BufferNo Error:8, mustbe 0-7"));
    // Buffer 7 is the last valid number, and it gets the ordinary call entry instead of the error.
    EXPECT_EQ(video->SetFrameMemoryData(nullptr, 100, nullptr, 7), J4_SUCCESS);
    EXPECT_TRUE(log.contains("Em 231: SetFrameMemoryData (ptr,100,ptr,7)"));
    EXPECT_EQ(video->SetMediaFrame(nullptr, 0, nullptr, nullptr, nullptr), J4_SUCCESS);
    EXPECT_TRUE(log.contains("Em 292: SetMediaFrame not used in V1"));
    EXPECT_TRUE(log.contains("Em 236: SetMediaFrame took "));
}

TEST_F(EmVideoTest, StoreSettingsCheckTheirPortNumbers) {
    LogCapture log;
    // Frame memory has ports 0 to 3 and the logo only 0 and 1. Tried here are one number outside
    // each range and the highest one inside. The results are not looked at, only the log.
    video->ConfigFrameMemorySetting(-1, 960, 540, 0, 0, 3);
    EXPECT_TRUE(log.contains("Em 091: ConfigFrameMemorySetting PortNo Error:-1, mustbe 0123"));
    video->ConfigFrameMemorySetting(3, 960, 540, 0, 0, 3);
    EXPECT_TRUE(log.contains("Em 021: ConfigFrameMemorySetting (3,960,540,0,0,3)"));
    video->ConfigLOGOSetting(2, 160, 160, 0, 0, 3);
    EXPECT_TRUE(log.contains("Em 092: ConfigLOGOSetting PortNo Error:2, mustbe 01"));
    video->ConfigLOGOSetting(1, 160, 160, 0, 0, 3);
    EXPECT_TRUE(log.contains("Em 032: ConfigLOGOSetting (1,160,160,0,0,3)"));
}

struct PathCase {
    const char* name;
    const char* root;   // null: unset
    const char* prefix; // null: unset
    const char* expected;
};

class TestDataPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(TestDataPaths, JoinRootAndPrefix) {
    TempRootGuard guard; // restores the variables afterwards
    // The guard must exist before the variables are changed below, so that this case's values are
    // the ones in force and are undone at the end.
    const PathCase& c = GetParam();
    // A null stands for a variable that is not set, which setenv cannot express. Without QV_ROOT
    // nothing is put in front; without QV_PREFIX the prefix is /usr. Root /tmp/x with prefix /opt
    // gives /tmp/x/opt/share/orvanta/TestData.
    c.root ? setenv("QV_ROOT", c.root, 1) : unsetenv("QV_ROOT");
    c.prefix ? setenv("QV_PREFIX", c.prefix, 1) : unsetenv("QV_PREFIX");
    EXPECT_EQ(avsim::testDataPath(avsim::VIDEO_FILE_NAME), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TestDataPaths,
                         ::testing::Values(PathCase{"Defaults", nullptr, nullptr,
                                                    "/usr/share/orvanta/TestData/VideoData.yuv"},
                                           PathCase{"RootOnly", "/tmp/x", nullptr,
                                                    "/tmp/x/usr/share/orvanta/TestData/VideoData.yuv"},
                                           PathCase{"RootAndPrefix", "/tmp/x", "/opt",
                                                    "/tmp/x/opt/share/orvanta/TestData/VideoData.yuv"}),
                         [](const ::testing::TestParamInfo<PathCase>& i) { return i.param.name; });

} // namespace
