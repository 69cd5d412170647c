// mxfkit-write: the MPEG-2 1080i file of four channels with a drop-frame time code, as ffprobe,
// ffmpeg, mediainfo and the independent reader see it, against ffmpeg's own MXF of the same stream;
// without a declared duration, with ANC; the temporary name on failure.
#include "DriverSupport.h"

#include <fixtures/TempRoot.h>

#include <filesystem>

using namespace kittest;

namespace {

// The directory of the source streams, sounds and pictures the tool is fed with.
std::string const Fixtures = MXFKIT_FIXTURES;

// Runs the built tool as a separate process and keeps its output in the test's own temporary
// directory.
class MxfkitWrite : public testing_support::TempRoot {
protected:
    std::string file(std::string const& name) const { return (tempRoot.root() / name).string(); }

    // The caller's options follow the fixed ones and the output path comes last. A test can
    // therefore repeat an option, as FailureLeavesNoFile does with --rate and --timecode. Returns
    // the exit status; the text the run produced is handed out only when asked for.
    int write(std::vector<std::string> args, std::string const& out, std::string* text = nullptr) {
        std::vector<std::string> argv{
            MXFKIT_WRITE, "--format",   "mpeg2",      "--es",       Fixtures + "/closed1080.m2v",
            "--rate",     "30000/1001", "--timecode", "01:00:00;00"};
        // Four sound files, sine0 to sine3, become the four mono streams that the tests count.
        for (int c = 0; c < 4; ++c) {
            argv.push_back("--wav");
            argv.push_back(Fixtures + "/sine" + std::to_string(c) + ".wav");
        }
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(out);
        // Starting at -1 keeps a run that sets no status from passing as success.
        int status = -1;
        std::string const output = runProgram(argv, &status, true);
        if (text)
            *text = output;
        return status;
    }
};

// Asks ffprobe about one file and returns its output line by line. The path is added last, after
// the options that select streams and fields.
std::vector<std::string> probe(std::vector<std::string> args, std::string const& path) {
    std::vector<std::string> argv{MXFKIT_FFPROBE, "-v", "error"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(path);
    return lines(runProgram(argv));
}

} // namespace

TEST_F(MxfkitWrite, MPEG2FileAsTheOutsideReadersSeeIt) {
    std::string const path = file("mpeg2.mxf");
    ASSERT_EQ(write({}, path), 0);

    auto const streams =
        probe({"-show_entries", "stream=codec_name,width,height,field_order,pix_fmt,sample_rate,channels",
               "-of", "csv=p=0"},
              path);
    // One picture stream and four sound streams. The loop below indexes up to 4, so the count is
    // asserted first.
    ASSERT_EQ(streams.size(), 5u);
    // ffprobe prints the fields in its own order: pix_fmt stands before field_order here although
    // the request names them the other way round.
    EXPECT_EQ(streams[0], "mpeg2video,1920,1080,yuv422p,tt,");
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(streams[i], "pcm_s24le,48000,1") << i;
    auto const duration = probe({"-show_entries", "format=duration", "-of", "csv=p=0"}, path);
    ASSERT_EQ(duration.size(), 1u);
    // 45 frames at 30000/1001 per second last 45 * 1001 / 30000 = 1.5015 s. The tolerance of 1 ms
    // is far below one frame, about 33 ms, so a count wrong by one fails.
    EXPECT_NEAR(std::stod(duration[0]), 45 * 1001 / 30000.0, 0.001);

    // Decoded without a complaint (ffmpeg only guesses the layout of mono streams).
    int status = -1;
    // Decoding to the null muxer makes ffmpeg read the picture and all the sound; whatever it
    // prints at warning level lands in the list checked below.
    auto const complaints = lines(runProgram(
        {MXFKIT_FFMPEG, "-v", "warning", "-i", path, "-map", "0:v", "-map", "0:a", "-f", "null", "-"},
        &status, true));
    EXPECT_EQ(status, 0);
    for (auto const& l : complaints)
        EXPECT_NE(l.find("Guessed Channel Layout"), std::string::npos) << l;

    // Video packets: time stamps, flags and bytes equal ffmpeg's own MXF of the stream.
    std::string const reference = file("reference.mxf");
    // Stream copy leaves the coded pictures as they are, so the packets of this file can be
    // compared with those of the tool's.
    runProgram({MXFKIT_FFMPEG, "-v", "error", "-y", "-i", Fixtures + "/closed1080.m2v", "-c", "copy", "-f",
                "mxf", reference},
               &status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> const packetArgs{"-select_streams",
                                              "v:0",
                                              "-show_data_hash",
                                              "md5",
                                              "-show_entries",
                                              "packet=pts,flags,data_hash",
                                              "-of",
                                              "csv=p=0"};
    auto const ours = probe(packetArgs, path);
    // The count is checked by itself, since two empty lists would also be equal.
    EXPECT_EQ(ours.size(), 45u);
    EXPECT_EQ(ours, probe(packetArgs, reference));

    auto const tags =
        probe({"-show_entries",
               "format_tags=operational_pattern_ul,company_name,product_name,application_platform,"
               "timecode",
               "-of", "default=nw=1"},
              path);
    // The tags are joined into one string so that the checks below do not depend on the order
    // ffprobe prints them in, and so that a failure can show the whole list.
    std::string const all = [&] {
        std::string s;
        for (auto const& t : tags)
            s += t + "\n";
        return s;
    }();
    EXPECT_NE(all.find("TAG:operational_pattern_ul=060e2b34.04010101.0d010201.01010900"), std::string::npos)
        << all;
    EXPECT_NE(all.find("TAG:company_name=Qira"), std::string::npos) << all;
    EXPECT_NE(all.find("TAG:product_name=mxfkit-write"), std::string::npos) << all;
    EXPECT_NE(all.find("TAG:application_platform=Qira MXF Development Kit (Linux)"), std::string::npos)
        << all;
    EXPECT_NE(all.find("TAG:timecode=01:00:00;00"), std::string::npos) << all;

    EXPECT_EQ(lines(runProgram(
                  {MXFKIT_MEDIAINFO, "--Output=General;%Format%|%Format_Profile%|%Format_Settings%", path})),
              std::vector<std::string>{"MXF|OP-1a|Closed / Complete"});
    auto const timecodes = lines(runProgram(
        {MXFKIT_MEDIAINFO, "--Output=Other;%Format%|%TimeCode_FirstFrame%|%TimeCode_Settings%\\n", path}));
    // mediainfo lists several time codes. Each flag records that one wanted line was seen
    // anywhere, so neither the order nor additional lines matter.
    bool material = false, sdti = false;
    for (auto const& t : timecodes) {
        material = material || t == "MXF TC|01:00:00;00|Material Package";
        // rfind with position 0 matches only at the start of the line; whatever settings follow
        // the time code are left open.
        sdti = sdti || t.rfind("SMPTE TC|01:00:00;00", 0) == 0;
    }
    EXPECT_TRUE(material);
    EXPECT_TRUE(sdti);
    // The temporary name is the file's name with a dot in front. After success it has to be gone.
    EXPECT_FALSE(std::filesystem::exists(file(".mpeg2.mxf")));
}

// Without a declared duration the first pack cannot hold final values, so the test looks for the
// metadata at the end of the file as well.
TEST_F(MxfkitWrite, WithoutDurationTheFooterHoldsTheMetadata) {
    std::string const path = file("open.mxf");
    ASSERT_EQ(write({"--no-duration"}, path), 0);
    Structure const st = readStructure(path);
    auto const packs = st.of('X');
    ASSERT_GE(packs.size(), 3u);
    EXPECT_EQ(packs[0].t[3], "01");
    EXPECT_EQ(packs.back().t[2], "04");
    // A header size above zero in the last pack shows that the metadata was written again there.
    EXPECT_GT(packs.back().n("header"), 0u);
    // The packets are counted by reading them, so the result does not rest on a duration stored in
    // the file. The comma belongs to ffprobe's output.
    EXPECT_EQ(probe({"-count_packets", "-select_streams", "v:0", "-show_entries", "stream=nb_read_packets",
                     "-of", "csv=p=0"},
                    path),
              std::vector<std::string>{"45,"});
}

TEST_F(MxfkitWrite, ANCGivesADataStream) {
    std::string const path = file("anc.mxf");
    ASSERT_EQ(write({"--anc"}, path), 0);
    auto const types = probe({"-show_entries", "stream=codec_type", "-of", "csv=p=0"}, path);
    EXPECT_EQ(std::count(types.begin(), types.end(), "data"), 1);
    // The added data stream must not displace any of the four sound streams.
    EXPECT_EQ(std::count(types.begin(), types.end(), "audio"), 4);
}

// A failing write leaves neither the file nor its temporary name.
TEST_F(MxfkitWrite, FailureLeavesNoFile) {
    std::string const path = file("broken.mxf");
    std::string text;
    // The time code is replaced along with the rate: the default one is in drop-frame form, which
    // does not go with 48/1. The message below confirms that it is the edit rate that is refused.
    EXPECT_NE(write({"--rate", "48/1", "--timecode", "00:00:00:00"}, path, &text), 0);
    EXPECT_NE(text.find("valid edit rate"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(path));
    // Searching for the name as a part, not as a whole, also catches a temporary file with
    // something added before or after it.
    for (auto const& entry : std::filesystem::directory_iterator(tempRoot.root()))
        EXPECT_EQ(entry.path().filename().string().find(".broken.mxf"), std::string::npos) << entry.path();
}

// The other formats through the tool: pictures cut by per-picture sizes, fixed-size frames and
// zero-filled pictures.
TEST_F(MxfkitWrite, OtherFormats) {
    // The picture sizes come from the test's own splitter and go to the tool as a list, one number
    // per line, through --sizes.
    auto const pictures = elementaryPictures(readFileBytes(Fixtures + "/pyramid.264"), true);
    std::string const sizes = file("sizes.txt");
    {
        // The block closes the list before the tool reads it.
        std::ofstream list(sizes);
        for (auto const& p : pictures)
            list << p.size() << "\n";
    }
    // One run of the tool: the options that differ between formats and the number of picture
    // packets expected in the result.
    struct Case {
        char const* name;
        std::vector<std::string> args;
        std::size_t packets;
    };
    Case const cases[] = {
        {"avc",
         {"--format", "avc", "--es", Fixtures + "/pyramid.264", "--sizes", sizes, "--progressive",
          "--max-gop", "25"},
         60},
        {"avcintra", {"--format", "avc-intra", "--es", Fixtures + "/avcintra100.264", "--progressive"}, 3},
        {"dv", {"--format", "dv", "--es", Fixtures + "/dv25.dv", "--size", "720x576"}, 5},
        {"raw", {"--format", "raw", "--frames", "2", "--size", "4096x2160"}, 2},
        {"mpeg4", {"--format", "mpeg4", "--frames", "2", "--size", "4096x2160", "--progressive"}, 2},
    };
    for (Case const& c : cases) {
        std::string const path = file(std::string(c.name) + ".mxf");
        // The options shared by all cases: 25 pictures per second and one sound file. The case's
        // own options and the path follow.
        std::vector<std::string> argv{MXFKIT_WRITE, "--rate", "25/1", "--wav", Fixtures + "/sine0.wav"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(path);
        int status = -1;
        std::string const text = runProgram(argv, &status, true);
        ASSERT_EQ(status, 0) << c.name << ": " << text;
        Structure const st = readStructure(path);
        EXPECT_EQ(st.of('W').size(), c.packets) << c.name;
        auto const packs = st.of('X');
        ASSERT_GE(packs.size(), 2u);
        // The last pack's own position has to be the footer position it states, which shows that
        // the file was finished and that the last pack is its footer.
        EXPECT_EQ(packs.back().u(1), packs.back().n("footer")) << c.name;
        // The zero-filled pictures of these two cases are counted only in the file's structure
        // above; ffprobe is asked about the cases that carry a real stream.
        if (std::string(c.name) != "raw" && std::string(c.name) != "mpeg4") {
            auto const count = probe({"-count_packets", "-select_streams", "v:0", "-show_entries",
                                      "stream=nb_read_packets", "-of", "csv=p=0"},
                                     path);
            ASSERT_FALSE(count.empty()) << c.name;
            // stoul stops at the first character that is not a digit, so a trailing comma as in
            // "45," does no harm.
            EXPECT_EQ(std::stoul(count[0]), c.packets) << c.name;
        }
    }
}
