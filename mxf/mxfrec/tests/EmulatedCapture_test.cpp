// The capture side on the card emulation: the recorder's three presets started at 01:00:00;00, the
// pictures written back to back and read by ffprobe, the stamped time codes, and the audio compared
// with the emulation's test data by Python.
#include "PxdEnc.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Records from the emulated card through PxdEnc and checks the result with outside tools. Each
// preset run starts the encoder at one hour, reads one picture and one audio buffer per channel in
// step, asks for a stop after 90 pictures and goes on to the picture marked last. The collected
// pictures then go to ffprobe, their tags are decoded to frame numbers, and two channels are
// compared by a Python script. A separate test aborts a running capture. This helper returns a
// command's standard output, on which those checks rest.
std::string run(std::string const& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    // If the command could not be started the loop is skipped and the result is empty, which the
    // callers' text checks then reject.
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    if (p)
        pclose(p);
    return out;
}

// The size is two neighbouring lines of ffprobe output, so the search depends on height being
// printed directly after width.
struct ModeCase {
    char const* name;
    int mode;
    char const* size;
    char const* pixFmt;
};

class EmulatedCapture : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        setenv("QIRA_SYSTEM_V_FREQ", "120", 1);
        // The test data is linked into the temporary root under the path used on a real system, so
        // nothing outside that root is changed.
        auto const data = root.sys("/usr/share/orvanta/TestData");
        std::filesystem::create_directories(data);
        for (char const* name : {"VideoData.yuv", "AudioData.pcm"})
            std::filesystem::create_symlink(std::filesystem::path(AVSIM_TESTDATA_DIR) / name, data / name);
        // Exit and then init starts the library afresh for this test, after the environment and
        // the data links are in place.
        j4sys_exit();
        j4sys_init();
        // The card library the process loaded: here the emulation.
        PxdEnc::setCardLibraryFactory([](int format) { return CreateJ4AvioLib(format); });
    }
    void TearDown() override {
        PxdEnc::setCardLibraryFactory(nullptr);
        unsetenv("QIRA_SYSTEM_V_FREQ");
        j4sys_exit();
    }

    testing_support::TempRootGuard root;
};

TEST_P(EmulatedCapture, RecordsThePresetsStreamWithItsTimecodesAndAudio) {
    ModeCase const& c = GetParam();
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    auto audio = boost::make_shared<MXfBufferControlArray>();
    audio->setQueueDepth(150);
    audio->setAlign(0);
    // Matches the 6144 bytes of one channel's sound for one picture, and the array size below
    // matches the channel count of 4 in the settings.
    audio->setDefaultSize(6144);
    audio->setArraySize(4);
    audio->initialize();
    MxfRecLog log;
    PxdEnc enc(-1, 2);
    enc.setBuffers(video, audio, nullptr);
    enc.setLog(&log);
    enc.setPresetMode(c.mode);
    MxfRec::MxfWrapInfo settings;
    settings.channelCount = 4;
    enc.setSettings(&settings);
    ASSERT_EQ(enc.initialize(), 0);
    cmn::timecode start{cmn::frame_mode(cmn::FRAME_MODE_29D)};
    // An hour of 108000 nominal frames less the 108 numbers that drop-frame counting skips.
    start.set_frame(107892); // 01:00:00;00
    ASSERT_EQ(enc.start(start), 0);

    // The writer's part: one picture and one buffer of every channel per edit unit. Each channel is
    // read from its own queue, which still hands out what it holds once the capture has ended.
    std::vector<MXfBufferControl*> channels(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(audio->getControl(i, &channels[static_cast<std::size_t>(i)]), 0);
    std::vector<unsigned char> stream;
    std::vector<int> tags;
    std::vector<std::vector<unsigned char>> sound(4);
    bool stopped = false, sawLast = false;
    while (MXfBuffer* b = video->getReady(10000)) {
        // A marker here means that the capture ended without a picture marked last. The loop
        // stops, sawLast stays false and the assertion after the loop fails.
        if (b->tag == -1)
            break; // an end marker
        stream.insert(stream.end(), b->data, b->data + b->length);
        tags.push_back(b->tag);
        // Sound is taken in step with the pictures, one buffer per channel. Channels 2 and 3 must
        // hand over a buffer as well, although it adds no bytes, or the streams would drift apart.
        for (int i = 0; i < 4; ++i) {
            MXfBuffer* a = channels[static_cast<std::size_t>(i)]->getReady(10000);
            ASSERT_NE(a, nullptr) << "picture " << tags.size() << " channel " << i;
            auto& s = sound[static_cast<std::size_t>(i)];
            s.insert(s.end(), a->data, a->data + a->length);
            EXPECT_EQ(a->isLast, b->isLast);
        }
        if (b->isLast) {
            sawLast = true;
            break;
        }
        // The stop is asked for once and the loop then carries on, because the encoder still
        // delivers pictures until the end of its stream. The total is therefore at least 90 and
        // not a fixed number.
        if (!stopped && tags.size() >= 90) {
            stopped = true;
            enc.stop(false);
        }
    }
    ASSERT_TRUE(sawLast);
    EXPECT_GE(tags.size(), 90u);
    int state = 0;
    EXPECT_EQ(enc.waitCompletion(10000, &state), 0);
    int level = 0;
    log.get(&level, nullptr, nullptr);
    // Level 0 means that nothing was recorded in the log during the whole run.
    EXPECT_EQ(level, 0);

    // The stamps: 9-pin BCD time codes running on from the start (in display order; the pictures come
    // in coded order).
    cmn::frame_mode const mode(cmn::FRAME_MODE_29D);
    std::vector<int> frames;
    for (int tag : tags)
        frames.push_back(mode.mode->tc9pin_to_frame(cmn::bcd_tc(tag)));
    // The tag holds hours, minutes, seconds and frames as one byte each, with 0x40 in the frames
    // byte as the drop-frame flag. The first picture in coded order is also the first one shown,
    // so it carries the start time code itself.
    EXPECT_EQ(tags.front(), 0x01000040) << "01:00:00;00 with the drop-frame flag";
    // Sorting turns coded order into display order. Comparing every entry with start plus index
    // then finds gaps as well as repeats: the 90th entry must be 107892 + 89 = 107981.
    std::sort(frames.begin(), frames.end());
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(frames[i], 107892 + static_cast<int>(i)) << i;

    auto const es = root.root() / "stream.m2v";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ffprobe opens it.
    std::ofstream(es, std::ios::binary)
        .write(reinterpret_cast<char const*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    std::string const probe =
        run(std::string(FFPROBE) +
            " -v error -select_streams v:0 -show_entries "
            "stream=codec_name,width,height,pix_fmt,field_order -of default=noprint_wrappers=1 " +
            es.string());
    EXPECT_NE(probe.find("codec_name=mpeg2video"), std::string::npos) << probe;
    EXPECT_NE(probe.find(c.size), std::string::npos) << probe;
    EXPECT_NE(probe.find(std::string("pix_fmt=") + c.pixFmt), std::string::npos) << probe;
    EXPECT_NE(probe.find("field_order=tt"), std::string::npos) << probe;
    std::istringstream types(run(std::string(FFPROBE) +
                                 " -v error -select_streams v:0 -show_entries frame=pict_type -of csv=p=0 " +
                                 es.string()));
    std::vector<int> intra;
    int picture = 0;
    for (std::string line; std::getline(types, line);) {
        // Lines that do not begin with a picture type are skipped, so they do not shift the count.
        if (line.empty() || std::string("IPB").find(line[0]) == std::string::npos)
            continue;
        if (line[0] == 'I')
            intra.push_back(picture);
        ++picture;
    }
    // The number of pictures ffprobe finds must equal the number captured, so none was lost or
    // split when the buffers were joined.
    EXPECT_EQ(picture, static_cast<int>(tags.size()));
    ASSERT_GE(intra.size(), 2u);
    for (std::size_t i = 1; i < intra.size(); ++i)
        EXPECT_EQ(intra[i] - intra[i - 1], enc.getMaxGop()) << i;

    // Channels 0 and 1 carry the emulation's PCM widened to 24 bits; 2 and 3 are empty.
    std::string files;
    for (int i = 0; i < 2; ++i) {
        auto const f = root.root() / ("channel" + std::to_string(i) + ".raw");
        std::ofstream(f, std::ios::binary)
            .write(reinterpret_cast<char const*>(sound[static_cast<std::size_t>(i)].data()),
                   static_cast<std::streamsize>(sound[static_cast<std::size_t>(i)].size()));
        files += " " + f.string();
    }
    std::string const check = run(std::string(PYTHON3) + " " + MXFREC_PY_DIR + "/check_audio.py " +
                                  AVSIM_TESTDATA_DIR + "/AudioData.pcm" + files);
    // An rfind from position 0 succeeds only when the output begins with this text.
    EXPECT_EQ(check.rfind("OK ", 0), 0u) << check;
    EXPECT_TRUE(sound[2].empty());
    EXPECT_TRUE(sound[3].empty());
}

// Mode 0 is 1440 wide and modes 1 and 2 are 1920; only mode 2 has 4:2:2 colour.
INSTANTIATE_TEST_SUITE_P(Presets, EmulatedCapture,
                         ::testing::Values(ModeCase{"Mode0", 0, "width=1440\nheight=1080", "yuv420p"},
                                           ModeCase{"Mode1", 1, "width=1920\nheight=1080", "yuv420p"},
                                           ModeCase{"Mode2", 2, "width=1920\nheight=1080", "yuv422p"}),
                         [](::testing::TestParamInfo<ModeCase> const& i) { return i.param.name; });

TEST(EmulatedCaptureStop, AnAbortTerminatesTheQueuesFirst) {
    testing_support::TempRootGuard root;
    setenv("QIRA_SYSTEM_V_FREQ", "120", 1);
    j4sys_exit();
    j4sys_init();
    PxdEnc::setCardLibraryFactory([](int format) { return CreateJ4AvioLib(format); });
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    {
        // The inner block destroys the encoder before the factory is removed and the library is
        // shut down.
        PxdEnc enc(-1, 2);
        // Only a video queue is given, so the capture also has to run and abort without sound or
        // side data.
        enc.setBuffers(video, nullptr, nullptr);
        ASSERT_EQ(enc.initialize(), 0);
        cmn::timecode start{cmn::frame_mode(cmn::FRAME_MODE_29D)};
        ASSERT_EQ(enc.start(start), 0);
        ASSERT_NE(video->getReady(10000), nullptr);
        enc.stop(true);
        EXPECT_TRUE(video->isTerminated());
        int state = 0;
        EXPECT_EQ(enc.waitCompletion(10000, &state), 0);
        EXPECT_EQ(enc.captureState(), 6);
    }
    PxdEnc::setCardLibraryFactory(nullptr);
    unsetenv("QIRA_SYSTEM_V_FREQ");
    j4sys_exit();
}

} // namespace
