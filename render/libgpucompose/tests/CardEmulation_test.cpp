// The card input on the card emulation (libAvioSim): as it reports itself only its movie picture is
// taken, through the test factory that hides its "EMULATION" line it is seen as a card, and a channel's
// buffer against ffmpeg's BGRA conversion of the test root's one-frame VideoData.yuv.
#include "CardSupport.h"

#include "../J4IO/CmdIf.h"

#include <avio_noemu/NoEmulation.h>
#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using GPURenderer::CCommandIf;
using namespace card_support;

namespace {

std::vector<unsigned char> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int run(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GpuCardEmulation : public ::testing::Test {
protected:
    void SetUp() override {
        // One 960 x 540 UYVY frame, where the emulation reads its test data in this root.
        const auto dir = root.prefix() / "share/orvanta/TestData";
        std::filesystem::create_directories(dir);
        yuv = dir / "VideoData.yuv";
        ASSERT_EQ(0, run({FFMPEG, "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc2=size=960x540:rate=30", "-frames:v", "1", "-pix_fmt", "uyvy422", "-f",
                          "rawvideo", yuv.string()}));
        ASSERT_EQ(FRAME_BYTES, std::filesystem::file_size(yuv));
    }
    void TearDown() override { CCommandIf::setLibraryFactory({}); }

    static constexpr size_t FRAME_BYTES = 960 * 540 * 2;
    testing_support::TempRootGuard root;
    LogCapture log;
    std::filesystem::path yuv;
};

TEST_F(GpuCardEmulation, AsItReportsItselfOnlyItsMoviePictureOpens) {
    CCommandIf cmd(2);
    EXPECT_EQ(CCommandIf::MOVIE_PICTURE_ONLY, cmd.initialise());
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, false, false, false, true}),
              cmd.getIsResourceEnable());
    EXPECT_NE(nullptr, cmd.bbInOut());
    EXPECT_EQ(1, countLines(log, "GPUR 4"));
    EXPECT_TRUE(log.contains("GPUR 449"));
}

// On the emulation as it reports itself the second receive worker has no input (the KRB-511's and
// KRB-512's): no sync ever wakes it, and that is no gap in the card's syncs.
TEST_F(GpuCardEmulation, AWorkerWithoutInputsNotesNoGap) {
    Buffers buffers;
    {
        CCommandIf cmd(2);
        ASSERT_EQ(CCommandIf::MOVIE_PICTURE_ONLY, cmd.initialise());
        cmd.bbInOut()->setRxWaitTime(50);
        ASSERT_EQ(0, cmd.cmd_bbinout_init(&buffers, true));
        ASSERT_EQ(0, cmd.cmd_bbinout_start());
        // Pictures for several times the wait.
        ASSERT_TRUE(
            waitFor([&] { return countLines(log, "GPUR 002: BbInOutRx") == 2 && buffers.unmaps(8) >= 20; }));
        ASSERT_EQ(0, cmd.cmd_bbinout_stop());
    }
    EXPECT_EQ(0, countLines(log, "GPUR 431"));
}

TEST_F(GpuCardEmulation, ThroughTheTestFactoryAllNineInputsOpen) {
    CCommandIf::setLibraryFactory(avio_noemu::createCardLibrary);
    CCommandIf cmd(2);
    EXPECT_EQ(0, cmd.initialise());
    EXPECT_EQ(std::vector<bool>(9, true), cmd.getIsResourceEnable());
    EXPECT_EQ(0, countLines(log, "GPUR 4"));
}

TEST_F(GpuCardEmulation, AChannelHoldsTheEmulatedPicture) {
    CCommandIf::setLibraryFactory(avio_noemu::createCardLibrary);
    Buffers buffers;
    {
        CCommandIf cmd(2);
        ASSERT_EQ(0, cmd.initialise());
        // Pixel buffers: the unmap after each fetch tells the test that a picture was written.
        ASSERT_EQ(0, cmd.cmd_bbinout_init(&buffers, true));
        ASSERT_EQ(0, cmd.cmd_bbinout_start());
        ASSERT_TRUE(waitFor([&] { return buffers.unmaps(0) >= 2 && buffers.unmaps(7) >= 2; }));
        ASSERT_EQ(0, cmd.cmd_bbinout_stop());
    }
    const auto bgra = root.root() / "frame.bgra";
    ASSERT_EQ(
        0, run({FFMPEG, "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "uyvy422", "-s",
                "960x540", "-i", yuv.string(), "-pix_fmt", "bgra", "-f", "rawvideo", bgra.string()}));
    const std::vector<unsigned char> expected = readFile(bgra);
    ASSERT_EQ(static_cast<size_t>(960 * 540 * 4), expected.size());
    for (int ch : {0, 7}) {
        int written = 0;
        for (int id = 0; id < 2; ++id) {
            const auto& b = buffers.buffer(ch, id);
            if (std::all_of(b.begin(), b.begin() + 480 * 270 * 4, [](unsigned char c) { return c == 0x11; }))
                continue; // a fetch that found nothing new leaves the buffer as it was
            ++written;
            // The clean channel takes the clean picture's 480 x 270 pixels of the area, however much of
            // it the card filled: nothing past them reaches its buffer.
            const size_t n = ch == 7 ? static_cast<size_t>(480 * 270 * 4) : expected.size();
            if (ch == 7) {
                EXPECT_TRUE(std::all_of(b.begin() + n, b.end(), [](unsigned char c) { return c == 0x11; }));
            }
            int worst = 0;
            for (size_t i = 0; i < n; ++i)
                worst = std::max(worst, std::abs(int(b[i]) - int(expected[i])));
            EXPECT_LE(worst, 1) << "channel " << ch << " buffer " << id;
        }
        EXPECT_GE(written, 1) << "channel " << ch;
    }
}

} // namespace
