// The demuxer adapters without an element: the frame-rate table, the PCM chunk headers, stream ids
// and the 32-stream limit, and the seek rules of each format (MPEG-2 on a scripted demuxer).
#include <fixtures/media/GstTestSupport.h>
#include <fixtures/media/MediaSupport.h>

#include <MC_MP2Demuxer.h>
#include <MC_MP4Demuxer.h>
#include <MC_MXFDemuxer.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace mediatest;

// Registering from a static initializer makes googletest run this environment's set-up before the
// first test. Googletest owns the object from then on, so nothing here deletes it.
const auto* const gstEnvironment = ::testing::AddGlobalTestEnvironment(new gsttest::GstEnvironment);

// Durations are in units of 100 ns: 400000 is 40 ms, which is 25 frames per second.
struct RateCase {
    int64_t duration;
    int32_t num, den;
};

TEST(FrameDurationToFraction, TableAndTolerance) {
    // 417083 and 417290 both fall within the tolerance of 24000/1001, while 417291 is one unit too
    // far and gets the fallback, 10000000 over the duration. The fallback is not reduced: 800000
    // gives 10000000/800000, not 25/2.
    const RateCase cases[] = {
        {400000, 25, 1},          {417083, 24000, 1001},     {417290, 24000, 1001}, {417291, 10000000, 417291},
        {800000, 10000000, 800000}, {333667, 30000, 1001},   {166833, 60000, 1001}, {200000, 50, 1},
    };
    for (const RateCase& c : cases) {
        int32_t num = 0, den = 0;
        frameDurationToFraction(c.duration, &num, &den);
        EXPECT_EQ(num, c.num) << c.duration;
        EXPECT_EQ(den, c.den) << c.duration;
    }
    // With one output pointer null, the other is left alone as well, so num keeps its 7.
    int32_t num = 7;
    frameDurationToFraction(400000, &num, nullptr);
    EXPECT_EQ(num, 7);
}

struct ChunkCase {
    const char* name;
    uint32_t flags;
    std::vector<uint8_t> info;
    // Handed over as info_len independently of the size of info. QtPcmLen9 and QtPcmLen10 hold the
    // same ten bytes, and the stated length alone changes the expected flag word from 14 to 1.
    int32_t infoLen;
    // 0 means that attributes were learned, 1 that the chunk has no header to learn from.
    int result;
    int bits, rate, channels;
    uint32_t flagWord; // 0: not learned
};

class ChunkHeaders : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkHeaders, LearnedAttributes) {
    const ChunkCase& c = GetParam();
    // The header analysis needs no open file, so the adapter is built without a path or callbacks.
    MC_MP4Demuxer adapter(nullptr, nullptr, nullptr, nullptr, nullptr);
    dmux_chunk_info ci{};
    ci.flags = c.flags;
    // The copy has no bound of its own: a new case must not list more bytes than the info array
    // holds. The bytes after a shorter list stay zero from the initialization above.
    std::copy(c.info.begin(), c.info.end(), ci.info);
    ci.info_len = c.infoLen;
    // Index 3 shows that the result is stored for the stream asked about, since the attributes are
    // read back from the same index.
    EXPECT_EQ(adapter.analyzeChunkInfo(3, &ci), c.result);
    const stream_attr_t& a = adapter.streamAttr(3);
    if (c.result != 0)
        return;
    EXPECT_EQ(a.bits_per_sample, c.bits);
    EXPECT_EQ(a.sample_rate, c.rate);
    EXPECT_EQ(a.num_channels, c.channels);
    EXPECT_EQ(a.lpcm_flags_valid, c.flagWord ? 1 : 0);
    EXPECT_EQ(a.qt_lpcm_flags, c.flagWord);
}

// Aes331MZero is accepted with result 0 although it yields no channels, so a zero channel count is
// not reported as a failed analysis.
const ChunkCase chunkCases[] = {
    {"DvdLpcm51", MCDMUX_FLAGS_DVD_LPCM, {0, 0, 0, 0, 0, 0x51}, 6, 0, 20, 96000, 2, 14},
    {"HdmvLpcm85C0", MCDMUX_FLAGS_HDMV_LPCM, {0, 0, 0x85, 0xC0}, 4, 0, 24, 192000, 6, 14},
    {"HdmvLpcm31", MCDMUX_FLAGS_HDMV_LPCM, {0, 0, 0x31, 0x00}, 4, 0, 16, 48000, 2, 14},
    {"Aes331MFF", MCDMUX_FLAGS_AES3_331M, {0, 0, 0, 0xFF}, 4, 0, 24, 48000, 8, 0},
    {"Aes331MZero", MCDMUX_FLAGS_AES3_331M, {0, 0, 0, 0}, 4, 0, 24, 48000, 0, 0},
    {"QtPcmLen9", MCDMUX_FLAGS_QT_PCM, {24, 2, 0, 0, 0xBB, 0x80, 0, 0, 0, 0x01}, 9, 0, 24, 48000, 2, 14},
    {"QtPcmLen10", MCDMUX_FLAGS_QT_PCM, {24, 2, 0, 0, 0xBB, 0x80, 0, 0, 0, 0x01}, 10, 0, 24, 48000, 2, 1},
    {"TwosShort", MCDMUX_FLAGS_TWOS_LPCM, {16, 2, 0}, 3, 0, 16, 48000, 2, 14},
    {"NoHeader", 0, {}, 0, 1, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, ChunkHeaders, ::testing::ValuesIn(chunkCases),
                         [](const ::testing::TestParamInfo<ChunkCase>& i) { return std::string(i.param.name); });

class AdapterFiles : public testing_support::TempRoot {
protected:
    // The caller gives the inputs and codec options, and the output path must come last. A failed
    // run is a non-fatal failure, so the path is returned even then and the test goes on to its
    // own checks.
    std::string make(const std::string& name, std::vector<std::string> args) {
        const std::string out = (tempRoot.root() / "tmp" / name).string();
        args.insert(args.begin(), {Ffmpeg, "-v", "error", "-y"});
        args.push_back(out);
        // Starts as a failure, so a status that is not filled in cannot pass for success.
        int status = -1;
        runProgram(args, &status);
        EXPECT_EQ(status, 0);
        return out;
    }
};

// Mapping the same sine 40 times makes 40 audio streams in one file, eight more than the adapter
// keeps.
TEST_F(AdapterFiles, StreamIdsAndTheLimitOf32Streams) {
    std::vector<std::string> args = {"-f", "lavfi", "-i", "sine=duration=0.2"};
    for (int i = 0; i < 40; ++i)
        args.insert(args.end(), {"-map", "0:a"});
    args.insert(args.end(), {"-c:a", "aac"});
    const std::string file = make("forty.mp4", args);
    MC_MP4Demuxer adapter(file.c_str(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(adapter.analyzeFormat(), 1);
    // The first argument chooses the kind of stream: 0 is video, 1 is audio.
    EXPECT_EQ(adapter.getNumStreams(0), 0);
    ASSERT_EQ(adapter.getNumStreams(1), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(adapter.getStreamId(1, i), i);
    // Indexes on both sides of the range 0 to 31 and an unknown kind answer -1 for an id and 0 for
    // a count.
    EXPECT_EQ(adapter.getStreamId(1, -1), -1);
    EXPECT_EQ(adapter.getStreamId(1, 32), -1);
    EXPECT_EQ(adapter.getStreamId(2, 0), -1);
    EXPECT_EQ(adapter.getNumStreams(2), 0);
    EXPECT_EQ(adapter.getStreamFormat(32), 0);
}

// Global because the log callback has no user pointer through which a test could pass its own
// string.
std::string seekLog;
void keepLog(GstDebugCategory*, int, const char*, const char*, int, const char* format, ...) {
    // vsnprintf cuts a longer message to 1023 characters and still terminates it, so appending the
    // buffer is well defined.
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    seekLog += text;
}

TEST_F(AdapterFiles, Mp4SeeksBySample) {
    // 12 s at 25 frames per second are frames 0 to 299. A group length of 25 puts key frames at 0,
    // 25 and so on up to 275, and without B-frames the stored order is also the display order, so
    // a sample number maps directly to a time.
    const std::string file = make("clip25.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "12",
                                                 "-c:v", "mpeg4", "-g", "25", "-bf", "0"});
    // The log outlives a test, so text from an earlier run would otherwise satisfy the search
    // below.
    seekLog.clear();
    MC_MP4Demuxer adapter(file.c_str(), &keepLog, nullptr, nullptr, nullptr);
    ASSERT_EQ(adapter.analyzeFormat(), 1);
    int ids[1] = {0};
    GstPad* pads[1] = {gst_pad_new("video_00", GST_PAD_SRC)};
    ASSERT_EQ(adapter.prepare(1, ids, pads), 1);
    EXPECT_EQ(adapter.getFrameDuration(), 40000000);
    EXPECT_EQ(adapter.getTotalDuration(), 12000000000);
    EXPECT_EQ(adapter.seek(300000000), 0);          // under half a second: the start
    EXPECT_EQ(adapter.seek(10000000000), 10000000000); // sample 250, a key frame
    EXPECT_EQ(adapter.seek(10100000000), 10000000000); // sample 252 resumes at 250
    EXPECT_EQ(adapter.seek(99000000000), 11000000000); // past the end: the last frame, 299, resumes at 275
    // Each seek writes the demuxer's seek record to the debug log: reference, target and key frames.
    for (const char* line : {"seek_sample ", "seek_do ", " seek_co ", " seek_PTS ", "seek_next_key ",
                             " seek_prev_key "})
        EXPECT_NE(seekLog.find(line), std::string::npos) << line << "\n" << seekLog;
    // prepare was given the bare pad pointer, so the adapter is shut down before the pad is
    // released.
    adapter.shutdown();
    gst_object_unref(pads[0]);
}

TEST_F(AdapterFiles, MxfSeeksAndRewinds) {
    const std::string file = Fixtures + "/mpeg2pcm.mxf";
    MC_MXFDemuxer adapter(file.c_str(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(adapter.analyzeFormat(), 1);
    ASSERT_EQ(adapter.getNumStreams(0), 1);
    ASSERT_EQ(adapter.getNumStreams(1), 2);
    int ids[1] = {0};
    GstPad* pads[1] = {gst_pad_new("video_00", GST_PAD_SRC)};
    ASSERT_EQ(adapter.prepare(1, ids, pads), 1);
    demuxer_data_attr a{};
    // Success is 0 here, but 1 for analyzeFormat and prepare.
    ASSERT_EQ(adapter.getDataAttr2(0, &a), 0);
    EXPECT_EQ(a.height, 1080); // the descriptor's 540 lines per field, doubled
    EXPECT_EQ(a.interlaced, 1);
    EXPECT_EQ(a.framerate_numerator, 30000);
    EXPECT_EQ(a.framerate_denominator, 1001);
    // 60 frames of 333667 units of 100 ns. The duration is built from the rounded frame duration,
    // so it is slightly longer than 60 * 1001/30000 s.
    EXPECT_EQ(adapter.getTotalDuration(), 60 * 33366700);
    const int64_t origin = adapter.getNativeTSOffset();
    // Under half a second: the rewind's flags, from position 0.
    EXPECT_EQ(adapter.seek(200000000), 0);
    EXPECT_EQ(adapter.lastSeekSettings()->seek_flags, 4u);
    EXPECT_EQ(adapter.lastSeekSettings()->start_pos, 0);
    // Frame 26 starts at 26 * 1001 / 30000 s, which is 867533333 ns.
    EXPECT_EQ(adapter.seek(1000000000), 867533333); // the key frame at or before 1 s: frame 26
    EXPECT_EQ(adapter.lastSeekSettings()->seek_flags, 258u);
    // The demuxer is given the requested second itself, 27000000 ticks of 27 MHz after the clip's
    // origin, and not the key frame's time. The key frame shows up only in the returned value.
    EXPECT_EQ(adapter.lastSeekSettings()->start_pos, origin + 27000000);
    adapter.shutdown();
    gst_object_unref(pads[0]);
}

// A scripted MPEG-2 demuxer: one video stream of 20 s; time seeks are refused above a limit.
struct Script {
    // Not zero, so a seek time sent without the first PTS added would show up in the recorded
    // times as one second too early.
    int64_t firstPts = 27000000 * 10LL / 10; // 1 s
    int64_t acceptAtOrBelow = 0;             // seek times (27 MHz, from the first PTS) the demuxer takes
    // Holds every attempt relative to the first PTS, refused ones included.
    std::vector<int64_t> seekTimes;
    int seekPos = 0;
};
// The scripted operations are plain functions and reach the running test's script through this
// pointer. It must be set before the adapter first calls one of them.
Script* script = nullptr;
mp2dmux_tt* scriptedNew(get_rc_ex_tt, void*, const mp2dmux_settings_t*) {
    // Its address serves as a handle that is not null. The scripted functions never look behind
    // it.
    static char instance;
    return reinterpret_cast<mp2dmux_tt*>(&instance);
}
int32_t scriptedOpen(mp2dmux_tt*, void*, const char*) { return 0; }
int32_t scriptedFileInfo(mp2dmux_tt*, mp2dmux_file_info_t*) { return 0; }
int32_t scriptedProgram(mp2dmux_tt*, mp2dmux_program_info_t* p, int32_t) {
    p->stream_count = 1;
    return 0;
}
int32_t scriptedFormat(mp2dmux_tt*, mp2dmux_stream_format_t* f, int32_t, int32_t) {
    // Static because the format structure keeps a pointer to it after this function has returned.
    static mc_video_format_t video{};
    video.avg_time_per_frame = 400000;
    f->format.stream_mediatype = mctMPEG2V;
    f->format.pFormat = &video;
    f->elementary_PID = 0x100;
    f->first_pts = script->firstPts;
    f->duration = 20 * 27000000LL;
    return 0;
}
int32_t scriptedParser(mp2dmux_tt*, const mp2dmux_parser_settings_t*) { return 1; }
int32_t scriptedAdd(mp2dmux_tt*, int32_t, const mp2dmux_stream_settings_t*) { return 0; }
int32_t scriptedPush(mp2dmux_tt*, int32_t) { return 0; }
int32_t scriptedSeekTime(mp2dmux_tt*, mp2dmux_seek_settings_t* s) {
    // Recorded before the limit is checked, so that the tests can count refusals too.
    script->seekTimes.push_back(s->seek_time - script->firstPts);
    if (s->seek_time - script->firstPts > script->acceptAtOrBelow)
        return -1;
    // The adapter reports this reference time, not the time it asked for: a seek taken at 1.5 s is
    // reported as 1.4 s.
    s->ref_time = s->seek_time - 2700000; // resumes 0.1 s before
    return 0;
}
int32_t scriptedSeekPos(mp2dmux_tt*, int32_t, int64_t) {
    ++script->seekPos;
    return 0;
}
void scriptedFreeParser(mp2dmux_tt*, int32_t) {}
void scriptedClose(mp2dmux_tt*) {}
void scriptedFree(mp2dmux_tt*) {}

// The initializers are positional, so their order must follow the members of Mp2DemuxOps.
const Mp2DemuxOps scripted = {scriptedNew,    scriptedOpen, scriptedFileInfo, scriptedProgram, scriptedFormat,
                              scriptedParser, scriptedAdd,  scriptedPush,     scriptedSeekTime, scriptedSeekPos,
                              scriptedFreeParser, scriptedClose, scriptedFree};

struct Mp2SeekCase {
    const char* name;
    int64_t target;      // ns
    int64_t accept;      // ns from the first PTS the demuxer takes at most
    size_t seekTimeCalls;
    int seekPosCalls;
    int64_t reported;    // ns
};

class Mp2Seeks : public ::testing::TestWithParam<Mp2SeekCase> {};

TEST_P(Mp2Seeks, StepsBackInHalfSeconds) {
    const Mp2SeekCase& c = GetParam();
    Script s;
    // Nanoseconds to 27 MHz ticks: 1500000000 * 27 / 1000 is 40500000.
    s.acceptAtOrBelow = c.accept * 27 / 1000;
    script = &s;
    MC_MP2Demuxer adapter("scripted", nullptr, nullptr, nullptr, nullptr, scripted);
    ASSERT_EQ(adapter.analyzeFormat(), 1);
    int ids[1] = {0};
    GstPad* pads[1] = {gst_pad_new("video_00", GST_PAD_SRC)};
    ASSERT_EQ(adapter.prepare(1, ids, pads), 1);
    EXPECT_EQ(adapter.getTotalDuration(), 20000000000);
    EXPECT_EQ(adapter.seek(c.target), c.reported);
    EXPECT_EQ(s.seekTimes.size(), c.seekTimeCalls);
    EXPECT_EQ(s.seekPos, c.seekPosCalls);
    adapter.shutdown();
    gst_object_unref(pads[0]);
    // The script lives on this stack frame, so the global pointer to it is cleared before the
    // function returns.
    script = nullptr;
}

// The first case tries 3.0, 2.5, 2.0 and 1.5 s, four calls. With nothing accepted, the third goes
// on to 0.5 s, six calls, and then rewinds by position. The fourth starts at the 20 s duration and
// is taken at 19 s on its third try. The last gives up after 15 s down to 5 s, 21 calls, and
// rewinds although 1 s would have been accepted.
const Mp2SeekCase mp2SeekCases[] = {
    {"ThreeSecondsTakenAtOneAndAHalf", 3000000000, 1500000000, 4, 0, 1400000000},
    {"UnderHalfASecondRewinds", 400000000, 20000000000, 0, 1, 0},
    {"RefusedDownToHalfASecondRewinds", 3000000000, 0, 6, 1, 0},
    {"PastTheEndIsCutToTheDuration", 50000000000, 19000000000, 3, 0, 18900000000},
    {"TenSecondsBackAtMost", 15000000000, 1000000000, 21, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, Mp2Seeks, ::testing::ValuesIn(mp2SeekCases),
                         [](const ::testing::TestParamInfo<Mp2SeekCase>& i) { return std::string(i.param.name); });

} // namespace
