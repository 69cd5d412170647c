// The switcher's movie picture (the HPS GUI input): it shows what the HPS output was sent, as the card
// routes it, whichever process sent it; black before anything was sent, the last frame after. The
// sent frames are ffmpeg's, and what the movie picture delivers is checked against ffmpeg's own
// resize and BGRA conversion of them.
#include "EmHpsRoute.h"
#include <avsim/CEmAvioLib.h>
#include <avsim/EmVSync.h>
#include <avsim/EmVideo.h>
#include <avsim/VsyncClock.h>

#include "AvsimTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using avsim::EmHpsRoute;
using avsim::EmVideo;
using avsim::EmVSync;
using avsim::VsyncClock;

constexpr std::size_t SENT = 1920 * 1080 * 2;
constexpr std::size_t SHOWN = 960 * 540 * 4;

int noop(CallBackParam*) {
    return 0;
}

// Sends one frame on the HPS output from a process of its own, as the media player's worker does.
int sendFromAnotherProcess(const std::vector<unsigned char>& frame) {
    const pid_t pid = fork();
    if (pid == 0) {
        EmVideo hps(boost::shared_ptr<EmVSync>(), _VFMT_1920_1080_60I, EmVideo::Role::Board);
        CallBackParam param{};
        int ok = hps.ConfigBasebandFormat(4, 1920, 1080, 0, 32, 0) == J4_SUCCESS &&
                 hps.StartBasebandTx(noop, &param, noop, &param, -1, -1) == J4_SUCCESS &&
                 hps.SetFrame(const_cast<unsigned char*>(frame.data()), static_cast<int>(frame.size()), 0,
                              nullptr, 4, 0, nullptr, nullptr) == J4_SUCCESS;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EmMoviePicture : public ::testing::Test {
protected:
    EmMoviePicture()
        : clock(new VsyncClock(8333, false)), vsync(new EmVSync(clock)),
          movie(new EmVideo(vsync, _VFMT_1920_1080_60I, EmVideo::Role::MoviePicture)) {
        int ticket = 0;
        movie->StartBasebandRx(noop, &param, ticket, 0, 0, 0, 0, -1, -1);
    }
    ~EmMoviePicture() override { movie.reset(); }

    // One call for the movie picture into rsz (a buffer of the renderer's ring): its result and the
    // count of pictures it stored.
    std::pair<J4_RESULT, int> ask(std::vector<unsigned char>& rsz) {
        RxDataInfo info{};
        info.rszData = rsz.data();
        int isEnd = 0, rest = -1;
        const J4_RESULT r = movie->GetRxData(1, &info, &isEnd, &rest);
        return {r, rest};
    }

    // The movie picture of the next frame, as the renderer fetches it.
    std::vector<unsigned char> fetch() {
        std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE, 0x11);
        clock->tick();
        EXPECT_EQ(ask(rsz), std::make_pair(J4_SUCCESS, 1));
        rsz.resize(SHOWN);
        return rsz;
    }

    // Frames of ffmpeg's moving test picture, 1920 x 1080 UYVY as the sinks send them, and ffmpeg's
    // resize of each to 960 x 540 BGRA.
    void makeFrames(int n) {
        const auto uyvy = root.root() / "sent.uyvy";
        const auto bgra = root.root() / "shown.bgra";
        const std::string ff = std::string(FFMPEG) + " -nostdin -loglevel error -y ";
        ASSERT_EQ(0, std::system((ff + "-f lavfi -i testsrc2=size=1920x1080:rate=30 -frames:v " +
                                  std::to_string(n) + " -pix_fmt uyvy422 -f rawvideo " + uyvy.string())
                                     .c_str()));
        ASSERT_EQ(0, std::system((ff + "-f rawvideo -pix_fmt uyvy422 -s 1920x1080 -i " + uyvy.string() +
                                  " -vf scale=960:540:flags=area -pix_fmt bgra -f rawvideo " + bgra.string())
                                     .c_str()));
        const auto s = avsim_test::readBytes(uyvy);
        const auto b = avsim_test::readBytes(bgra);
        ASSERT_EQ(s.size(), n * SENT);
        ASSERT_EQ(b.size(), n * SHOWN);
        for (int i = 0; i < n; ++i) {
            sent.emplace_back(s.begin() + i * SENT, s.begin() + (i + 1) * SENT);
            expected.emplace_back(b.begin() + i * SHOWN, b.begin() + (i + 1) * SHOWN);
        }
    }

    // Mean absolute difference over the colour bytes of two BGRA pictures.
    static double difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        double sum = 0;
        for (std::size_t i = 0; i < SHOWN; ++i)
            if (i % 4 != 3)
                sum += std::abs(int(a[i]) - int(b[i]));
        return sum / (SHOWN * 3 / 4);
    }

    testing_support::TempRootGuard root;
    boost::shared_ptr<VsyncClock> clock;
    boost::shared_ptr<EmVSync> vsync;
    boost::shared_ptr<EmVideo> movie;
    CallBackParam param{};
    std::vector<std::vector<unsigned char>> sent, expected;
};

TEST_F(EmMoviePicture, BeforeAnythingIsSentItIsBlack) {
    const auto shown = fetch();
    for (std::size_t i = 0; i < SHOWN; i += 4)
        ASSERT_TRUE(shown[i] == 0 && shown[i + 1] == 0 && shown[i + 2] == 0 && shown[i + 3] == 0xFF)
            << "pixel " << i / 4;
}

TEST_F(EmMoviePicture, AFrameSentOnTheHpsOutputIsWhatItDeliversAndTheLastStays) {
    makeFrames(2);
    ASSERT_GT(difference(expected[0], expected[1]), 1.0) << "the two test frames differ";
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(0, sendFromAnotherProcess(sent[i]));
        const auto shown = fetch();
        std::printf("frame %d: %.2f off ffmpeg's resize of it, %.2f off the other frame's\n", i,
                    difference(shown, expected[i]), difference(shown, expected[1 - i]));
        EXPECT_LT(difference(shown, expected[i]), 0.5) << "frame " << i;
        EXPECT_GT(difference(shown, expected[1 - i]), 1.0) << "frame " << i << " is not the other one";
    }
    // Nothing more is sent: the card keeps showing the last frame.
    EXPECT_LT(difference(fetch(), expected[1]), 0.5);
    EXPECT_LT(difference(fetch(), expected[1]), 0.5);
}

// A frame caught while the sender writes it is not delivered: the call stores nothing (the renderer's
// buffer, one of a ring, still holds an older picture, which would go on air after the newer one), and
// the same frame asked again once the write has ended delivers the new picture.
TEST_F(EmMoviePicture, APictureBeingWrittenIsNotDeliveredAndTheFrameAskedAgainGetsIt) {
    makeFrames(2);
    ASSERT_EQ(0, sendFromAnotherProcess(sent[0]));
    fetch();
    ASSERT_EQ(0, sendFromAnotherProcess(sent[1]));
    // The sender mid-write: the header's sequence word (after the magic) odd.
    FILE* f = std::fopen(EmHpsRoute::path().c_str(), "r+b");
    ASSERT_TRUE(f);
    std::uint32_t words[2] = {};
    ASSERT_EQ(std::fread(words, sizeof words[0], 2, f), 2u);
    const std::uint32_t whole = words[1];
    ASSERT_EQ(whole % 2, 0u);
    const auto setSequence = [&](std::uint32_t s) {
        ASSERT_EQ(std::fseek(f, 4, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(&s, sizeof s, 1, f), 1u);
        ASSERT_EQ(std::fflush(f), 0);
    };
    setSequence(whole + 1);
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE, 0x11);
    clock->tick();
    EXPECT_EQ(ask(rsz), std::make_pair(J4_RX_NO_NEW_DATA, 0)) << "nothing stored";
    EXPECT_EQ(rsz[0], 0x11);
    EXPECT_EQ(rsz[SHOWN - 1], 0x11) << "the buffer untouched";
    setSequence(whole);
    std::fclose(f);
    EXPECT_EQ(ask(rsz), std::make_pair(J4_SUCCESS, 1)) << "the same frame asked again";
    rsz.resize(SHOWN);
    EXPECT_LT(difference(rsz, expected[1]), 0.5);
}

TEST_F(EmMoviePicture, ThePictureLiesUnderTheRunsRootAndWithoutOneNothingIsRouted) {
    EXPECT_EQ(EmHpsRoute::path(), (root.root() / "run/avsim/hps_picture").string());
    makeFrames(1);
    const std::string kept = std::getenv("QV_ROOT");
    unsetenv("QV_ROOT");
    EXPECT_EQ(EmHpsRoute::path(), "");
    EXPECT_FALSE(EmHpsRoute::publish(sent[0].data(), 1920, 1080));
    std::vector<unsigned char> picture(EmHpsRoute::PICTURE_BYTES, 0);
    EXPECT_TRUE(EmHpsRoute::latest(picture.data()));
    EXPECT_EQ(picture[0], 0x80);
    EXPECT_EQ(picture[1], 0x10) << "black";
    setenv("QV_ROOT", kept.c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(root.root() / "run/avsim/hps_picture"));
}

// Of the library's rows, the switcher's movie picture alone opens as the movie picture.
TEST(EmMoviePictureRows, OnlyTheHpsGuiRowOpensTheMoviePicture) {
    testing_support::TempRootGuard root;
    avsim::CEmAvioLib lib(2);
    std::vector<_J4AvioResource> rows;
    ASSERT_EQ(J4_SUCCESS, lib.GetResourceList(&rows));
    int movies = 0;
    for (_J4AvioResource& r : rows) {
        if (r.resourceType != J4RSC_TYPE_VIDEO)
            continue;
        auto video = boost::dynamic_pointer_cast<EmVideo>(lib.OpenVideoResource(&r));
        ASSERT_TRUE(video) << r.name;
        const bool isMovie = std::string(r.name) == "ZQM52_HPSGUI";
        EXPECT_EQ(isMovie, video->role() == EmVideo::Role::MoviePicture) << r.name;
        movies += isMovie;
    }
    EXPECT_EQ(1, movies);
}

} // namespace
