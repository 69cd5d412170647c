// The demuxers on ffmpeg-made files, against ffprobe and ffmpeg: what each stream is, the times the
// file sources read, the video access units byte for byte against ffmpeg's stream copy, the audio
// unit counts against ffprobe's packets, PCM chunk headers, and seeks resuming at a key frame.
#include <fixtures/media/MediaSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using namespace mediatest;

struct FileCase {
    const char* name;
    Family family;
    const char* file;
    // Expected media types in stream order; the length also serves as the expected number of
    // streams.
    std::vector<int32_t> types;
    int32_t width, height; // of the first stream, as the container describes it
    // In units of 100 ns: 333667 is about 33.37 ms per frame and 400000 is 40 ms.
    int64_t avgTimePerFrame;
    // Nonzero only for the MXF file, whose described height of 540 is half of the 1080 lines the
    // decoder test gets from it.
    int32_t frameLayout;
    // Null where the stream copy test has nothing to compare with and skips itself.
    const char* copyFormat; // ffmpeg's raw format for the first stream's stream copy
    int32_t channels, rate; // of the first audio stream
};

const FileCase fileCases[] = {
    {"H264AacMp4", Family::Mp4, "h264aac.mp4", {mctH264, mctAAC_RAW}, 1920, 1080, 333667, 0, "h264", 2, 48000},
    {"Mpeg4AacMp4", Family::Mp4, "mpeg4aac.mp4", {mctMPEG4V, mctAAC_RAW}, 720, 480, 400000, 0, nullptr, 2, 48000},
    {"TwosMov", Family::Mp4, "twos.mov", {mctMPEG4V, mctTWOS_LPCM}, 320, 240, 400000, 0, nullptr, 2, 48000},
    {"Mpeg2Ac3Ts", Family::Mp2, "mpeg2ac3.ts", {mctMPEG2V, mctAC3}, 1920, 1080, 333667, 0, "mpeg2video", 6, 48000},
    {"Mpeg2PcmMxf", Family::Mxf, "mpeg2pcm.mxf", {mctMPEG2V, mctBWF, mctBWF}, 1920, 540, 333667, 1, "mpeg2video", 1,
     48000},
};

class DemuxFiles : public testing_support::TempRoot, public ::testing::WithParamInterface<FileCase> {
protected:
    std::string path() const { return Fixtures + "/" + GetParam().file; }
    std::string work(const std::string& name) const { return (tempRoot.root() / "tmp" / name).string(); }

    // Presentation times of the key frames of the first stream, 27 MHz.
    std::set<int64_t> keyFrames() const {
        std::istringstream out(runProgram({Ffprobe, "-v", "error", "-select_streams", "0", "-show_entries",
                                           "packet=pts,flags", "-of", "csv=p=0", path()}));
        const AVRationalLike tb = timeBase();
        std::set<int64_t> keys;
        std::string line;
        while (std::getline(out, line)) {
            // A line looks like "180180,K__". The K is searched for from the comma on, and lines
            // without a comma are passed over.
            const size_t comma = line.find(',');
            // Multiplying before dividing avoids losing the fraction of the time base: 180180 at
            // 1/90000 gives 180180 * 27000000 / 90000 = 54054000 ticks.
            if (comma != std::string::npos && line.find('K', comma) != std::string::npos)
                keys.insert(std::stoll(line.substr(0, comma)) * 27000000 * tb.num / tb.den);
        }
        return keys;
    }

    struct AVRationalLike {
        long long num, den;
    };
    // ffprobe prints a fraction such as "1/90000"; the conversion after the slash stops at the
    // line break by itself.
    AVRationalLike timeBase() const {
        const std::string tb = runProgram(
            {Ffprobe, "-v", "error", "-select_streams", "0", "-show_entries", "stream=time_base", "-of", "csv=p=0", path()});
        const size_t slash = tb.find('/');
        return {std::stoll(tb.substr(0, slash)), std::stoll(tb.substr(slash + 1))};
    }
};

TEST_P(DemuxFiles, StreamsAndTimesAsFfprobeSeesThem) {
    const FileCase& c = GetParam();
    AnyDemuxer d(c.family);
    ASSERT_EQ(d.open(path()), 0);
    ASSERT_EQ(d.streams.size(), c.types.size());
    EXPECT_EQ(double(d.streams.size()), probeNumber(path(), "", "format=nb_streams"));
    for (size_t i = 0; i < c.types.size(); ++i)
        EXPECT_EQ(d.streams[i].mediaType, c.types[i]) << "stream " << i;
    const StreamFacts& v = d.streams[0];
    EXPECT_EQ(v.video.width, c.width);
    EXPECT_EQ(v.video.height, c.height);
    EXPECT_EQ(v.video.avg_time_per_frame, c.avgTimePerFrame);
    EXPECT_EQ(v.frameLayout, c.frameLayout);
    EXPECT_NE(v.id, 0);
    const StreamFacts& a = d.streams[1];
    EXPECT_EQ(a.audio.channels, c.channels);
    EXPECT_EQ(a.audio.samples_per_sec, c.rate);

    const double duration = probeNumber(path(), "0", "stream=duration");
    // The container's duration may differ from ffprobe's by up to one frame; dividing the 100 ns
    // units by 1e7 gives that tolerance in seconds.
    EXPECT_NEAR(double(v.durationNs) / 1e9, duration, double(c.avgTimePerFrame) / 1e7);
    const double start = probeNumber(path(), "0", "stream=start_time");
    // 27 ticks of the 27 MHz clock are one microsecond, the finest step in ffprobe's six decimals.
    EXPECT_NEAR(double(v.first), start * 27e6, 27.0);
}

TEST_P(DemuxFiles, VideoUnitsAreFfmpegsStreamCopy) {
    const FileCase& c = GetParam();
    if (!c.copyFormat)
        GTEST_SKIP() << "no raw stream format to compare with";
    AnyDemuxer d(c.family);
    ASSERT_EQ(d.open(path()), 0);
    std::vector<std::unique_ptr<Collector>> out;
    ASSERT_EQ(d.prepare({0}, out), 0);
    ASSERT_GT(d.pushAll(), 0);
    std::vector<uint8_t> ours;
    // Joins the units with nothing between them, so the test also fails if the demuxer drops, adds
    // or rewrites bytes at a unit boundary.
    for (const Unit& u : out[0]->units)
        ours.insert(ours.end(), u.bytes.begin(), u.bytes.end());
    int status = -1;
    runProgram({Ffmpeg, "-v", "error", "-i", path(), "-map", "0:0", "-c", "copy", "-f", c.copyFormat, work("copy")},
               &status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> theirs = readFile(work("copy"));
    ASSERT_EQ(ours.size(), theirs.size());
    // Compared as a plain condition so that a mismatch does not make gtest print the contents of
    // both vectors.
    EXPECT_TRUE(ours == theirs);
}

TEST_P(DemuxFiles, AudioUnitsAreFfprobesPackets) {
    const FileCase& c = GetParam();
    AnyDemuxer d(c.family);
    ASSERT_EQ(d.open(path()), 0);
    std::vector<std::unique_ptr<Collector>> out;
    ASSERT_EQ(d.prepare({1}, out), 0);
    ASSERT_GT(d.pushAll(), 0);
    const std::string counted = runProgram({Ffprobe, "-v", "error", "-select_streams", "1", "-count_packets",
                                            "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path()});
    // Output that is not a number converts to 0, which cannot match the nonempty list of units.
    EXPECT_EQ(out[0]->units.size(), size_t(std::atol(counted.c_str())));
    ASSERT_FALSE(out[0]->units.empty());
    const dmux_chunk_info& ci = out[0]->units[0].info;
    // The first unit's time is ffprobe's first packet time (an AAC priming frame comes before 0).
    const std::string firstTime = runProgram({Ffprobe, "-v", "error", "-select_streams", "1", "-read_intervals",
                                              "%+#1", "-show_entries", "packet=pts_time", "-of", "csv=p=0", path()});
    // A 1024-sample priming frame at 48 kHz starts at -1024/48000 s, or -576000 ticks. ffprobe's
    // rounded -0.021333 gives -575991, within the allowed 27.
    EXPECT_NEAR(double(ci.PTS), std::atof(firstTime.c_str()) * 27e6, 27.0);
    // Only this PCM type announces extra chunk information; the units of all other files,
    // including the MXF's PCM, must have no flags set.
    if (c.types[1] == mctTWOS_LPCM) {
        EXPECT_EQ(ci.flags, MCDMUX_FLAGS_TWOS_LPCM);
        EXPECT_EQ(ci.info_len, 3);
        EXPECT_EQ(ci.info[0], 16);
        EXPECT_EQ(ci.info[1], 2);
        EXPECT_EQ(ci.info[2], 0);
    } else {
        EXPECT_EQ(ci.flags, 0u);
    }
    if (c.types[1] == mctAAC_RAW) { // raw frames: no ADTS sync word
        // The ADTS sync word is 12 bits long, so the mask leaves the low half of the second byte
        // out of the comparison.
        EXPECT_FALSE(out[0]->units[0].bytes[0] == 0xFF && (out[0]->units[0].bytes[1] & 0xF0) == 0xF0);
    }
}

TEST_P(DemuxFiles, SeekToTwoSecondsResumesAtTheKeyFrameAtOrBeforeIt) {
    const FileCase& c = GetParam();
    AnyDemuxer d(c.family);
    ASSERT_EQ(d.open(path()), 0);
    std::vector<std::unique_ptr<Collector>> out;
    ASSERT_EQ(d.prepare({0, 1}, out), 0);
    // Delivers some data first, so the seek starts from a parser already in motion. The video
    // units collected so far are cleared to make units[0] the first one after the seek.
    ASSERT_EQ(d.push() > 0, true);
    out[0]->units.clear();
    const int64_t first = d.streams[0].first;
    // The seek time counts from the stream's first picture while ffprobe's times are absolute, so
    // the stream's start is added: 2 s are 54000000 ticks.
    const int64_t target = first + 2 * 27000000;
    const int64_t ref = d.seekNs(2000000000);
    ASSERT_GE(ref, 0);
    const std::set<int64_t> keys = keyFrames();
    ASSERT_FALSE(keys.empty());
    // Finds the first key frame strictly after the target, so one step back gives the last one at
    // or before it, an exact hit included. With keys at 0, 40 and 60 million and a target of 54
    // million, it finds 60 and steps back to 40. Stepping back from the beginning would be
    // undefined, hence the assertion.
    auto atOrBefore = keys.upper_bound(target);
    ASSERT_NE(atOrBefore, keys.begin());
    --atOrBefore;
    EXPECT_EQ(ref, *atOrBefore);
    // Audio may come first after the seek, so pushing goes on until a video unit arrives; reaching
    // the end of the file without one fails the test.
    while (out[0]->units.empty())
        ASSERT_GT(d.push(), 0);
    EXPECT_EQ(out[0]->units[0].info.PTS, ref);
}

INSTANTIATE_TEST_SUITE_P(Table, DemuxFiles, ::testing::ValuesIn(fileCases),
                         [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

TEST(DemuxRefusals, WrongFamilyAndMissingFileFailTheOpen) {
    testing_support::TempRootGuard root;
    mp4dmux_tt* mp4 = mp4DemuxNew(nullptr, nullptr, nullptr);
    EXPECT_NE(mp4DemuxOpen(mp4, nullptr, (Fixtures + "/mpeg2pcm.mxf").c_str()), 0);
    EXPECT_NE(mp4DemuxOpen(mp4, nullptr, (root.root() / "missing.mp4").c_str()), 0);
    EXPECT_NE(mp4DemuxOpen(mp4, nullptr, nullptr), 0);
    mp4dmux_file_info fi;
    // After three refused opens nothing is open, so the calls that need a file must fail as well.
    EXPECT_NE(mp4DemuxGetFileInfo(mp4, &fi), 0);
    // Parser numbers are nonzero, so 0 is the failure value here, unlike in the calls around it.
    EXPECT_EQ(mp4DemuxNewParser(mp4, nullptr), 0);
    EXPECT_LT(mp4DemuxPush(mp4, 1), 0);
    mp4DemuxFree(mp4);
    mxfdmux_tt* mxf = mxfDemuxNew(nullptr, nullptr, nullptr);
    EXPECT_NE(mxfDemuxOpen(mxf, nullptr, (Fixtures + "/h264aac.mp4").c_str()), 0);
    mxfDemuxFree(mxf);
    mp2dmux_tt* mp2 = mp2DemuxNew(nullptr, nullptr, nullptr);
    EXPECT_NE(mp2DemuxOpen(mp2, nullptr, (Fixtures + "/h264aac.mp4").c_str()), 0);
    mp2DemuxFree(mp2);
}

struct ResourceLog {
    std::vector<std::string> asked;
};

// Notes every name it is asked for and provides nothing, so the demuxer has to manage without the
// host's functions; the successful open that follows relies on that.
void* resource(void* app, const char* name) {
    static_cast<ResourceLog*>(app)->asked.push_back(name);
    return nullptr;
}

TEST(DemuxRefusals, CreationAsksTheHostsResourcesByNameAndOutOfRangeRequestsFail) {
    ResourceLog log;
    mp4dmux_tt* mp4 = mp4DemuxNew(resource, &log, nullptr);
    // Checks only that each name was requested; order, repeats and additional names are left free.
    for (const char* name : {"malloc_ex", "free_ex", "err_printf_ex", "wrn_printf_ex", "inf_printf_ex"})
        EXPECT_NE(std::find(log.asked.begin(), log.asked.end(), name), log.asked.end()) << name;
    ASSERT_EQ(mp4DemuxOpen(mp4, nullptr, (Fixtures + "/h264aac.mp4").c_str()), 0);
    mp4dmux_stream_format_tt f;
    mp4dmux_stream_info si;
    EXPECT_NE(mp4DemuxGetStreamFormat(mp4, &f, -1), 0);
    // The file has two streams, numbered 0 and 1, so 2 is the first index out of range.
    EXPECT_NE(mp4DemuxGetStreamFormat(mp4, &f, 2), 0);
    EXPECT_NE(mp4DemuxGetStreamInfo(mp4, &si, 2), 0);
    const int32_t parser = mp4DemuxNewParser(mp4, nullptr);
    ASSERT_NE(parser, 0);
    mp4dmux_stream_settings ss{};
    ss.stream_num = 2;
    Collector sink;
    // A working sink is supplied so that the stream number is the only thing wrong with the
    // request.
    ss.bs = sink.bs();
    EXPECT_NE(mp4DemuxAddStream(mp4, parser, &ss), 0);
    mp4dmux_seek_info seek{};
    seek.parser_num = parser;
    seek.seek_sample = 90; // one past the last
    EXPECT_NE(mp4DemuxSeek(mp4, &seek), 0);
    seek.seek_sample = -1;
    EXPECT_NE(mp4DemuxSeek(mp4, &seek), 0);
    // Samples run from 0 to 89. The last one must still be accepted after the two refused seeks,
    // so a refusal may not spoil the parser.
    seek.seek_sample = 89;
    EXPECT_EQ(mp4DemuxSeek(mp4, &seek), 0);
    mp4DemuxFreeParser(mp4, parser);
    mp4DemuxClose(mp4);
    mp4DemuxFree(mp4);
}

} // namespace
