// The card sinks as programs use them: gst-inspect-1.0 of both, and gst-launch-1.0 pipelines on the
// card emulation (loaded under the card library's name) whose output recorder ffmpeg reads back.
#include <fixtures/media/MediaSupport.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using mediatest::Ffmpeg;
using mediatest::readFile;
using mediatest::runProgram;

const std::string GstLaunch = "/usr/bin/gst-launch-1.0";
const std::string GstInspect = "/usr/bin/gst-inspect-1.0";

// A root with the emulation behind the card library's name, a registry of its own, and the recorder's
// folder; the programs started from here inherit it.
class EmulatedCard : public testing_support::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        // The system's gst-launch-1.0 and gst-inspect-1.0 cannot load an instrumented plug-in.
        if (GSTPLUGINS_SANITIZED)
            GTEST_SKIP() << "the installed GStreamer tools cannot load sanitizer builds of the plug-ins";
        const std::filesystem::path tmp = tempRoot.root() / "tmp";
        libs = tmp / "emulated-run";
        out = tmp / "hps";
        std::filesystem::create_directories(libs);
        std::filesystem::create_directories(out);
        std::filesystem::create_symlink(AVSIM_LIBRARY, libs / "libJ4Avio.so.1");
        setenv("LD_LIBRARY_PATH", libs.c_str(), 1);
        setenv("GST_PLUGIN_PATH", ZQMSINK_PLUGIN_DIR, 1);
        setenv("GST_REGISTRY", (tmp / "registry.bin").c_str(), 1);
        setenv("AVSIM_OUTPUT_RECORD", out.c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"LD_LIBRARY_PATH", "GST_PLUGIN_PATH", "GST_REGISTRY", "AVSIM_OUTPUT_RECORD"})
            unsetenv(name);
        TempRoot::TearDown();
    }
    // ffmpeg's per-frame hashes of a raw UYVY file.
    std::vector<std::string> frameHashes(const std::string& file) {
        std::istringstream text(runProgram({Ffmpeg, "-v", "error", "-f", "rawvideo", "-pix_fmt", "uyvy422",
                                            "-s", "1920x1080", "-i", file, "-f", "framemd5", "-"}));
        std::vector<std::string> hashes;
        std::string line;
        while (std::getline(text, line))
            if (!line.empty() && line[0] != '#')
                hashes.push_back(line.substr(line.rfind(',') + 2));
        return hashes;
    }
    std::filesystem::path libs, out;
};

TEST_F(EmulatedCard, InspectShowsBothSinks) {
    struct Expect {
        const char* name;
        const char* klass;
        const char* caps;
    };
    const Expect sinks[] = {{"zqmvideosink", "Sink/Video Baseband", "format: UYVY"},
                            {"zqmaudiosink", "Sink/Audio", "format: S24LE"}};
    for (const Expect& e : sinks) {
        int status = -1;
        const std::string text = runProgram({GstInspect, e.name}, &status);
        EXPECT_EQ(status, 0) << e.name;
        for (const std::string& want :
             {std::string("Klass                    ") + e.klass,
              std::string("Rank                     primary (256)"),
              std::string("video-format        : Type of video format (0x02=1080/60I, "
                          "0x03=1080/50I)"),
              std::string("Integer. Range: 2 - 3"), std::string(e.caps),
              std::string("Version                  0.10.0")})
            EXPECT_NE(text.find(want), std::string::npos) << e.name << " lacks \"" << want << "\":\n" << text;
    }
}

TEST_F(EmulatedCard, VideoFramesReachTheOutputAndBlackEndsIt) {
    const std::string caps = "video/x-raw,format=UYVY,width=1920,height=1080,framerate=30000/1001";
    int status = -1;
    // No frame is given up as late: on a loaded machine the pipeline's start can leave every frame of
    // so short a run past the sink's 20 ms, and the case is about the frames that reach the card.
    runProgram({GstLaunch, "-q", "videotestsrc", "num-buffers=20", "pattern=ball", "!", caps, "!",
                "zqmvideosink", "video-format=2", "max-lateness=-1"},
               &status);
    ASSERT_EQ(status, 0);
    // The same frames as the test source gives them, and black as ffmpeg makes it (Y 16, Cb/Cr 128).
    const std::string source = (out / "source.uyvy").string(), black = (out / "black.uyvy").string();
    runProgram({GstLaunch, "-q", "videotestsrc", "num-buffers=20", "pattern=ball", "!", caps, "!", "filesink",
                "location=" + source},
               &status);
    ASSERT_EQ(status, 0);
    runProgram({Ffmpeg, "-v", "error", "-f", "lavfi", "-i", "color=c=black:s=1920x1080", "-frames:v", "1",
                "-pix_fmt", "uyvy422", "-f", "rawvideo", black},
               &status);
    ASSERT_EQ(status, 0);
    const std::vector<std::string> sent = frameHashes((out / "hps_video.uyvy").string());
    const std::vector<std::string> expected = frameHashes(source);
    ASSERT_EQ(expected.size(), 20u);
    ASSERT_GE(sent.size(), 3u);
    // The preroll picture is shown in PAUSED and again when it comes due; then the source's other
    // frames in order, none repeated or altered; the black frame follows the last.
    std::vector<std::string> wanted{expected[0]};
    wanted.insert(wanted.end(), expected.begin(), expected.end());
    wanted.push_back(frameHashes(black).at(0));
    EXPECT_EQ(sent, wanted);
    const std::vector<uint8_t> raw = readFile((out / "hps_video.uyvy").string());
    ASSERT_GE(raw.size(), 4147200u);
    EXPECT_EQ(raw[raw.size() - 1], 0x10);
    EXPECT_EQ(raw[raw.size() - 2], 0x80);
}

TEST_F(EmulatedCard, AudioReachesTheOutputInTheFrameCadence) {
    int status = -1;
    const std::string caps = "audio/x-raw,format=S24LE,rate=48000,channels=2,layout=interleaved";
    const int inSamples = 24000;
    runProgram({GstLaunch, "-q", "audiotestsrc", "num-buffers=15", "samplesperbuffer=1600", "freq=1000", "!",
                caps, "!", "zqmaudiosink", "video-format=2"},
               &status);
    ASSERT_EQ(status, 0);
    const std::string source = (out / "source.s24le").string();
    runProgram({GstLaunch, "-q", "audiotestsrc", "num-buffers=15", "samplesperbuffer=1600", "freq=1000", "!",
                caps, "!", "filesink", "location=" + source},
               &status);
    ASSERT_EQ(status, 0);
    // ffmpeg reads the recorded tone as 24-bit stereo; its samples are the source's, then silence.
    const std::string recorded = (out / "hps_audio.s24le").string(),
                      decoded = (out / "decoded.s32le").string(),
                      reference = (out / "reference.s32le").string();
    for (const auto& [in, to] :
         {std::pair<std::string, std::string>{recorded, decoded}, {source, reference}}) {
        runProgram(
            {Ffmpeg, "-v", "error", "-f", "s24le", "-ar", "48000", "-ac", "2", "-i", in, "-f", "s32le", to},
            &status);
        ASSERT_EQ(status, 0);
    }
    const std::vector<uint8_t> a = readFile(decoded), b = readFile(reference);
    ASSERT_EQ(b.size(), size_t(inSamples) * 8);
    ASSERT_GE(a.size(), b.size());
    // The audio base sink places the first buffer by its time and may clip a sample or so at the start;
    // from there on every sample arrives once and in order across the 1602/1601 blocks.
    size_t skip = 0;
    while (skip <= 48 && !std::equal(b.begin() + long(8 * skip), b.begin() + long(8 * skip + 800), a.begin()))
        ++skip;
    ASSERT_LE(skip, 48u) << "the tone is not where it belongs";
    EXPECT_TRUE(std::equal(b.begin() + long(8 * skip), b.end(), a.begin()));
    // Whole frames of the 59.94i cadence: n frames carry n x 1601.6 samples, rounded up.
    const size_t samples = a.size() / 8;
    const long frames = std::lround(double(samples) / 1601.6);
    EXPECT_LT(std::fabs(double(samples) - double(frames) * 1601.6), 1.0) << samples;
    // Within the five segments of the ring buffer past the source's end.
    EXPECT_LT(samples, size_t(inSamples) + 5 * 1602);
}

TEST_F(EmulatedCard, At50iEveryFrameCarries1920Samples) {
    int status = -1;
    runProgram({GstLaunch, "-q", "audiotestsrc", "num-buffers=10", "samplesperbuffer=1920", "!",
                "audio/x-raw,format=S24LE,rate=48000,channels=1", "!", "zqmaudiosink", "video-format=3"},
               &status);
    ASSERT_EQ(status, 0);
    const size_t samples = readFile((out / "hps_audio.s24le").string()).size() / 6;
    EXPECT_GE(samples, 10u * 1920);
    EXPECT_EQ(samples % 1920, 0u);
}

} // namespace
