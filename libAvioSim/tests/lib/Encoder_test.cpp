// The encoder emulation as the recording library drives it: initialise with a preset, start, take
// every picture through GetEs after its callback, terminate; the collected stream is read by ffprobe.
#include <J4Avio/IJ4AvioLib.h>

#include "AvsimTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

class FastVsync : public ::testing::Environment {
public:
    void SetUp() override { setenv("QIRA_SYSTEM_V_FREQ", "120", 1); }
};
::testing::Environment* const fastVsync = ::testing::AddGlobalTestEnvironment(new FastVsync);

using testing_support::TempRootGuard;

std::atomic<int> gCallbacks{0};

int onPicture(CallBackParam* p) {
    if (p && p->parameter)
        ++*static_cast<std::atomic<int>*>(p->parameter);
    return 0;
}

struct Unit {
    std::vector<unsigned char> data;
    EncEsInfo info;
    std::vector<unsigned char> audio;
    unsigned char metaFirst;
    int pending;
};

// Collects units until the end flag, answering each callback as the recorder does.
std::vector<Unit> collect(J4Avio::IJ4AvioCodec& codec, std::atomic<int>& callbacks) {
    std::vector<Unit> units;
    std::vector<unsigned char> audio(J4AVIO_ES_AUDIO_SIDE_SIZE), meta(J4AVIO_ES_META_SIDE_SIZE);
    for (;;) {
        int size = 0, isEnd = 0;
        J4_RESULT r = J4_ES_NONE_QUEUED;
        if (!avsim_test::waitFor([&] {
                r = codec.GetEs(nullptr, &size, &isEnd, nullptr, nullptr, 0);
                return r != J4_ES_NONE_QUEUED;
            }))
            break;
        EXPECT_EQ(r, J4_SUCCESS);
        if (r != J4_SUCCESS)
            break;
        Unit u;
        // The recorder's buffers are rounded up to 1 KiB; nothing may be written beyond the unit.
        u.data.assign((size + 1023) / 1024 * 1024, 0xA5);
        meta[0] = 0xFF;
        audio[0] = 0;
        u.info = EncEsInfo{};
        u.info.metaData = meta.data();
        u.info.audioData = audio.data();
        int end = 0, pending = -1, got = 0;
        EXPECT_EQ(codec.GetEs(u.data.data(), &got, &end, &pending, &u.info, 0), J4_SUCCESS);
        EXPECT_EQ(got, size);
        for (size_t i = got; i < u.data.size(); ++i)
            if (u.data[i] != 0xA5) {
                ADD_FAILURE() << "written beyond the unit at " << i;
                break;
            }
        u.data.resize(got);
        u.audio = audio;
        u.metaFirst = meta[0];
        u.pending = pending;
        units.push_back(std::move(u));
        if (end)
            break;
    }
    (void)callbacks;
    return units;
}

struct ProbeCase {
    const char* name;
    int format;
    int preset;
    const char* size; // "width=...\nheight=..."
    const char* pixFmt;
    const char* rate;
    int gop;
};

class EncoderStream : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(EncoderStream, IsReadByFfprobeAsTheCardsStream) {
    const ProbeCase& c = GetParam();
    TempRootGuard root;
    avsim_test::stageTestData(root);
    auto lib = CreateJ4AvioLib(c.format);
    auto codec = lib->OpenCodecResource(nullptr);
    lib.reset(); // the codec stays usable without the library object
    ASSERT_TRUE(codec);

    std::atomic<int> callbacks{0};
    CallBackParam param{};
    param.parameter = &callbacks;
    EncOption option{};
    option.option_size = sizeof option;
    option.set_option = ENC_OPT_PRESET;
    option.preset = static_cast<std::uint8_t>(c.preset);
    EncParam params{};
    int channel = 0;
    ASSERT_EQ(codec->InitialiseEncoder(onPicture, &param, &option, &params, 0, &channel), J4_SUCCESS);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(params.n_para, c.gop);
    EXPECT_EQ(option.preset, c.preset);

    int size = 0;
    EXPECT_EQ(codec->GetEs(nullptr, &size, nullptr, nullptr, nullptr, 0), J4_ES_NONE_QUEUED);
    cmn::timecode tc{cmn::frame_mode(c.format == 3 ? cmn::FRAME_MODE_25 : cmn::FRAME_MODE_29D)};
    tc.set_frame(100);
    ASSERT_EQ(codec->StartEncode(nullptr, &param, tc, nullptr, 0, -1, -1), J4_SUCCESS);
    const int frames = 2 * c.gop + 1;
    ASSERT_EQ(codec->TerminateEncoder(frames, 1, 0, -1, -1), J4_SUCCESS);
    std::vector<Unit> units = collect(*codec, callbacks);
    ASSERT_EQ(static_cast<int>(units.size()), frames);
    EXPECT_TRUE(avsim_test::waitFor([&] { return callbacks.load() == frames; })) << callbacks.load();

    // One end flag, on the last unit; a sequence end code closes the stream.
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(units[i].info.isEnd, i + 1 == units.size() ? 1 : 0) << i;
    const auto& last = units.back().data;
    ASSERT_GE(last.size(), 4u);
    EXPECT_EQ(std::vector<unsigned char>(last.end() - 4, last.end()),
              (std::vector<unsigned char>{0, 0, 1, 0xB7}));
    EXPECT_EQ(units.back().pending, 0);
    // After the end the channel is released.
    EXPECT_NE(codec->GetEs(nullptr, &size, nullptr, nullptr, nullptr, 0), J4_SUCCESS);

    // Side blocks: two 24-bit channels of this picture's samples, an empty metadata block; encoder
    // time codes count the pictures from the start time code in display order.
    std::map<int, int> tcs;
    long long samples = 0;
    for (const Unit& u : units) {
        EXPECT_EQ(u.metaFirst, 0);
        EXPECT_EQ(u.audio[0], 2);
        EXPECT_EQ(u.audio[16], 0x11);
        int len = u.audio[22] | (u.audio[23] << 8);
        EXPECT_EQ(len, u.audio[30] | (u.audio[31] << 8));
        EXPECT_EQ(len % 3, 0);
        samples += len / 3;
        EXPECT_EQ(u.info.pictStruct, 3);
        tcs[u.info.timeInfo] = u.info.encTc;
    }
    const double expected = 48000.0 * frames * (c.format == 3 ? 1.0 / 25 : 1001.0 / 30000);
    EXPECT_NEAR(static_cast<double>(samples), expected, 1.0);
    ASSERT_EQ(static_cast<int>(tcs.size()), frames);
    // 100 frames after midnight, in 9-pin BCD: 00:00:03;10 at 29.97 drop-frame (the drop flag in bit 6
    // of the frames byte), 00:00:04:00 at 25.
    EXPECT_EQ(tcs[0], c.format == 3 ? 0x00000400 : 0x00000350);

    std::filesystem::path es = root.root() / "stream.m2v";
    {
        std::ofstream out(es, std::ios::binary);
        for (const Unit& u : units)
            out.write(reinterpret_cast<const char*>(u.data.data()),
                      static_cast<std::streamsize>(u.data.size()));
    }
    std::string stream = avsim_test::run(std::string(FFPROBE) +
                                         " -v error -select_streams v:0 -show_entries "
                                         "stream=codec_name,width,height,pix_fmt,field_order,r_frame_rate "
                                         "-of default=noprint_wrappers=1 " +
                                         es.string());
    EXPECT_NE(stream.find("codec_name=mpeg2video"), std::string::npos) << stream;
    EXPECT_NE(stream.find(c.size), std::string::npos) << stream;
    EXPECT_NE(stream.find(std::string("pix_fmt=") + c.pixFmt), std::string::npos) << stream;
    EXPECT_NE(stream.find("field_order=tt"), std::string::npos) << stream;
    EXPECT_NE(stream.find(std::string("r_frame_rate=") + c.rate), std::string::npos) << stream;

    std::string types = avsim_test::run(std::string(FFPROBE) +
                                        " -v error -select_streams v:0 -show_entries frame=pict_type "
                                        "-of csv=p=0 " +
                                        es.string());
    std::vector<int> intra;
    std::istringstream lines(types);
    std::string line;
    int picture = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || std::string("IPB").find(line[0]) == std::string::npos)
            continue; // side-data rows
        if (line[0] == 'I')
            intra.push_back(picture);
        ++picture;
    }
    EXPECT_EQ(picture, frames);
    ASSERT_EQ(intra, (std::vector<int>{0, c.gop, 2 * c.gop})) << types;
}

INSTANTIATE_TEST_SUITE_P(
    Presets, EncoderStream,
    ::testing::Values(ProbeCase{"Preset33", 2, 33, "width=1920\nheight=1080", "yuv420p", "30000/1001", 15},
                      ProbeCase{"Preset18", 2, 18, "width=1440\nheight=1080", "yuv420p", "30000/1001", 15},
                      ProbeCase{"Preset16", 2, 16, "width=1920\nheight=1080", "yuv422p", "30000/1001", 15},
                      ProbeCase{"Preset33At50", 3, 33, "width=1920\nheight=1080", "yuv420p", "25/1", 12}),
    [](const ::testing::TestParamInfo<ProbeCase>& i) { return i.param.name; });

struct RefusalCase {
    const char* name;
    int index;
    J4_RESULT result;
};

class EncoderRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EncoderRefusals, BadIndexesAndSequence) {
    auto codec = CreateJ4AvioLib(2)->OpenCodecResource(nullptr);
    int channel = 0;
    EXPECT_EQ(codec->InitialiseEncoder(onPicture, nullptr, nullptr, nullptr, GetParam().index, &channel),
              GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, EncoderRefusals,
                         ::testing::Values(RefusalCase{"Minus1", -1, static_cast<J4_RESULT>(0x90000005)},
                                           RefusalCase{"Zero", 0, J4_SUCCESS},
                                           RefusalCase{"Fifteen", 15, J4_SUCCESS},
                                           RefusalCase{"Sixteen", 16, static_cast<J4_RESULT>(0x90000005)}),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) { return i.param.name; });

TEST(Encoder, StartAndReadBeforeInitialisingAreRefused) {
    auto codec = CreateJ4AvioLib(2)->OpenCodecResource(nullptr);
    cmn::timecode tc;
    int size = 0;
    EXPECT_EQ(codec->StartEncode(nullptr, nullptr, tc, nullptr, 0, -1, -1),
              static_cast<J4_RESULT>(0x9000000B));
    EXPECT_EQ(codec->GetEs(nullptr, &size, nullptr, nullptr, nullptr, 0), static_cast<J4_RESULT>(0x9000000B));
    EXPECT_EQ(codec->TerminateEncoder(0, 1, 0, -1, -1), static_cast<J4_RESULT>(0x9000000B));
}

TEST(Encoder, AnH264PresetIsNotEmulatedAndTheDefaultIsPreset33) {
    auto codec = CreateJ4AvioLib(2)->OpenCodecResource(nullptr);
    EncOption option{};
    option.set_option = ENC_OPT_PRESET | ENC_OPT_CODEC_TYPE;
    option.preset = 48;
    option.codec_type = 0;
    EXPECT_EQ(codec->InitialiseEncoder(onPicture, nullptr, &option, nullptr, 0, nullptr),
              static_cast<J4_RESULT>(0x88000007));
    EncParam params{};
    ASSERT_EQ(codec->InitialiseEncoder(onPicture, nullptr, nullptr, &params, 0, nullptr), J4_SUCCESS);
    EXPECT_EQ(params.bit_rate, 35000000u);
    EXPECT_EQ(params.profile_id, 0x44);
}

// Initialised with the default preset, started without a time code, and terminated at once.
void startEndingAtOnce(J4Avio::IJ4AvioCodec& codec, CALLBACKFUNC onUnit, CallBackParam* param) {
    ASSERT_EQ(codec.InitialiseEncoder(onUnit, param, nullptr, nullptr, 0, nullptr), J4_SUCCESS);
    cmn::timecode tc;
    tc.set_invalid();
    ASSERT_EQ(codec.StartEncode(nullptr, nullptr, tc, nullptr, 0, -1, -1), J4_SUCCESS);
    ASSERT_EQ(codec.TerminateEncoder(0, 0, 0, -1, -1), J4_SUCCESS);
}

TEST(Encoder, TerminatingAtOnceStillEndsTheStreamWithAFlaggedPicture) {
    TempRootGuard root; // no test data: grey pictures and silence
    auto codec = CreateJ4AvioLib(2)->OpenCodecResource(nullptr);
    std::atomic<int> callbacks{0};
    CallBackParam param{};
    param.parameter = &callbacks;
    ASSERT_NO_FATAL_FAILURE(startEndingAtOnce(*codec, onPicture, &param));
    std::vector<Unit> units = collect(*codec, callbacks);
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.back().info.isEnd, 1);
    EXPECT_EQ(units.front().info.pictType, 1);
}

// What a callback reaches (the client's events, the client itself) may go once the end is read: a client
// that frees it then must not find the end's own callback still running.
struct SlowCallbacks {
    std::atomic<int> entered{0};
    std::atomic<int> returned{0};
};

int onPictureSlowly(CallBackParam* p) {
    auto* c = static_cast<SlowCallbacks*>(p->parameter);
    ++c->entered;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ++c->returned;
    return 0;
}

TEST(Encoder, NoCallbackIsRunningOnceTheEndHasBeenRead) {
    TempRootGuard root;
    auto codec = CreateJ4AvioLib(2)->OpenCodecResource(nullptr);
    SlowCallbacks calls;
    CallBackParam param{};
    param.parameter = &calls;
    ASSERT_NO_FATAL_FAILURE(startEndingAtOnce(*codec, onPictureSlowly, &param));
    std::atomic<int> unused{0};
    std::vector<Unit> units = collect(*codec, unused);
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.back().info.isEnd, 1);
    const int entered = calls.entered.load();
    EXPECT_EQ(calls.returned.load(), entered) << "a callback was still running when the end was read";
    EXPECT_EQ(entered, static_cast<int>(units.size())) << "one callback per unit";
}

TEST(Encoder, TheSystemTimeCodeFollowsTheVsync) {
    auto codec = CreateJ4AvioLib(2)->OpenCodecResource(nullptr);
    EXPECT_EQ(codec->GetTimeCode(nullptr), J4_ERR_INVALID_ARGUMENT);
    cmn::timecode a, b;
    ASSERT_EQ(codec->GetTimeCode(&a), J4_SUCCESS);
    ASSERT_TRUE(avsim_test::waitFor([&] {
        codec->GetTimeCode(&b);
        return b.frame > a.frame + 2;
    }));
    EXPECT_TRUE(b.mode.get_drop());
}

} // namespace
