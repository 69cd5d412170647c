// The tool with the dat file's own source: material made by ffmpeg from a recording's first 60
// pictures, described by a dat file, appended to the recording cut short. Built where the dat file's
// source is part of the build.
#include <fixtures/mxf/ToolTestSupport.h>

#include <gtest/gtest.h>

namespace {

using namespace tooltest;

// Each test gets its own temporary directory holding the material, the shortened recording `file`
// and `before`, a copy of it for byte comparison. The dat file names the material by bare file
// names, so dat() writes it into the same directory.
class DatFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX inside the string itself, so it needs a writable buffer, and
        // `base` holds the real name afterwards. If it fails, `dir` stays empty and TearDown,
        // which still runs, finds nothing to remove.
        std::string base = (fs::temp_directory_path() / "datfile.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
        fs::path const recording = Recordings::get().complete(300);
        // The material: 60 pictures of the recording's video, an index of their sizes, four mono
        // 16-bit sound files.
        Result const es =
            runArgs({FFMPEG, "-v", "error", "-i", recording.string(), "-map", "0:v", "-c", "copy",
                     "-frames:v", "60", "-f", "mpeg2video", (dir / "video.m2v").string()});
        ASSERT_EQ(es.status, 0) << es.err;
        // csv=p=0 leaves out the section name, so each packet gives a line with its bare size, and
        // that output becomes video.idx unchanged.
        Result const sizes = runArgs({FFPROBE, "-v", "error", "-show_entries", "packet=size", "-of",
                                      "csv=p=0", (dir / "video.m2v").string()});
        ASSERT_EQ(sizes.status, 0);
        writeAll(dir / "video.idx", sizes.out);
        for (int i = 1; i <= 4; ++i) {
            // Three seconds are more than the pictures need: 60 * 1001 / 30000 is about 2.002 s.
            Result const wav = runArgs({FFMPEG, "-v", "error", "-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=48000", "-t", "3", "-ac", "1", "-c:a",
                                        "pcm_s16le", (dir / ("a" + std::to_string(i) + ".wav")).string()});
            ASSERT_EQ(wav.status, 0) << wav.err;
        }
        file = Recordings::get().copy(recording, dir / "rec.mxf");
        // The cut goes by bytes and not by edit units, so it can fall inside one; the tests count
        // the whole ones themselves.
        fs::resize_file(file, fs::file_size(recording) * 60 / 100);
        // Copied after the cut, because a refused run must leave the shortened file, not the
        // complete recording.
        before = Recordings::get().copy(file, dir / "before.mxf");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The dat file, with the recording's essence parameters.
    fs::path dat(std::string const& editRate = "30000/1001", std::string const& essence = "video.m2v",
                 std::string const& name = "clip.dat") {
        // Drop-frame timecode only where the rate has it.
        std::string const drop = editRate == "30000/1001" ? "true" : "false";
        // Some values must agree with SetUp: duration=60 with the 60 pictures copied, and four
        // sound files with channelCount=4 and the four sampling rates.
        writeAll(
            dir / name,
            "primaryEssence=" + essence +
                "\nprimaryEssenceIndex=video.idx\nsoundEssence=a1.wav;a2.wav;a3.wav;a4.wav\n"
                "essenceFormat=2\neditRate=" +
                editRate +
                "\nbitRate=35000000\nprogressive=false\ndisplayWidth=1920\ndisplayHeight=540\n"
                "videoLineMap=21,584\naspectRatio=16:9\nprofileAndLevel=0x44\nclosedGOP=true\nmaxGOP=15\n"
                "componentDepth=8\nsubsampling=2,2\nchannelCount=4\nquantizationBits=16\n"
                "audioSamplingRate=48000/1;48000/1;48000/1;48000/1\ndropFrame=" +
                drop +
                "\nstartTimecode=107892\n"
                "duration=60\n");
        return dir / name;
    }
    fs::path dir, file, before;
};

TEST_F(DatFile, AppendedAfterTheWholeFrames) {
    // Counted before the run, which changes the file.
    long long const whole = wholePackages(file);
    Result const r = runArgs({MXFSPLICE, file.string(), dat().string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Appending from data source\n"), std::string::npos) << r.out;
    long long const total = whole + 60;
    EXPECT_EQ(ffprobeFrames(file), total);
    EXPECT_EQ(mediainfoFrames(file), total);
    int durations = 0;
    for (std::string const& line : linesOf(st377("sets", file)))
        if (line.find(".duration ") != std::string::npos) {
            ++durations;
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(total)) << line;
        }
    // Without this the loop above would also pass if no duration line were found.
    EXPECT_GT(durations, 2);
    long long indexed = 0;
    // The index may be split over several lines, so their durations are added up: 100 and 80 would
    // give 180. The searched text is 10 characters long, hence at + 10 for the first digit.
    for (std::string const& line : linesOf(st377("structure", file))) {
        auto const at = line.find(" duration=");
        if (line.rfind("T ", 0) == 0 && at != std::string::npos)
            indexed += std::atoll(line.c_str() + at + 10);
    }
    EXPECT_EQ(indexed, total);
}

TEST_F(DatFile, BadDatFilesLeaveTheRecordingAlone) {
    struct Case {
        char const* name;
        fs::path dat;
        std::string message;
    };
    // All dat files are written while this table is built, so each needs its own name; none.dat is
    // deliberately never written.
    Case const cases[] = {
        {"edit rate 25/1", dat("25/1", "video.m2v", "rate.dat"), "assertion failure: same edit rate"},
        {"missing essence", dat("30000/1001", "nothing.m2v", "missing.dat"), "\nError: "},
        {"no dat file", dir / "none.dat", "\nError: "},
    };
    for (Case const& c : cases) {
        Result const r = runArgs({MXFSPLICE, "-quiet", file.string(), c.dat.string()});
        // An exit status keeps only the low eight bits, so a -1 returned from main arrives here as
        // 255.
        EXPECT_EQ(r.status, 255) << c.name << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out;
        // The cases share one file, so a change made by one of them would show in those after it
        // too.
        EXPECT_TRUE(sameBytes(file, before)) << c.name;
    }
}

} // namespace
