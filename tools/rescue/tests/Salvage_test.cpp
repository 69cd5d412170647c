// The salvage of a recording cut short, as the recording service runs it at its start: every way a
// cut leaves a clip (in the middle of the essence, between the footer and the header's final values,
// before any content package, and during the salvage's own finishing run) ends in a clip that declares
// what it holds, or in one left for the caller to put aside, never in a file that claims more.
#include <fixtures/mxf/ToolTestSupport.h>

#include <mxfutil/MxfUtil.h>
#include <rescue/Rescue.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/file.h>

namespace {

using namespace tooltest;

Recordings& recordings = Recordings::get();

// The header's provisional duration the recorder writes until it has finished the file.
constexpr std::uint64_t Provisional = 648000;

class Salvage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = (fs::temp_directory_path() / "salvage.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        // The append tool, looked up on the search path as the recording service does.
        setenv("PATH", (fs::path(MXFSPLICE).parent_path().string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("MXFSPLICE_TEST_CUT_AFTER");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A copy of a recording with the "~" link the recording service makes while it writes.
    fs::path marked(fs::path const& from, std::string const& name) {
        fs::path const file = recordings.copy(from, dir / name);
        fs::create_hard_link(file, marker(file));
        return file;
    }
    static fs::path marker(fs::path const& file) { return file.string() + "~"; }
    // A complete recording whose header still declares the provisional duration: the recorder was cut
    // after writing its footer, before it wrote the header's final values.
    fs::path cutDuringTheStop(std::string const& name) {
        fs::path const file = marked(recordings.complete(300), name);
        auto stream = boost::make_shared<std::fstream>(file, std::ios::in | std::ios::out | std::ios::binary);
        MxfUtil util;
        EXPECT_EQ(util.changeDuration(stream, Provisional), 0);
        return file;
    }
    // What the independent readers make of a salvaged clip: ffprobe's and mediainfo's frame counts,
    // mediainfo's duration in milliseconds and st377.py's check of partitions, index and random index.
    void expectClipOf(fs::path const& file, long long frames) {
        EXPECT_EQ(ffprobeFrames(file), frames);
        EXPECT_EQ(mediainfoFrames(file), frames);
        Result const duration = runArgs({MEDIAINFO, "--Inform=General;%Duration%", file.string()});
        EXPECT_NEAR(std::atof(duration.out.c_str()), frames * 1001.0 / 30, 34.0) << duration.out;
        EXPECT_EQ(runArgs({PYTHON3, ST377_PY, "check", file.string()}).status, 0);
        Result const played =
            runArgs({FFMPEG, "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
        EXPECT_EQ(played.out + played.err, "");
        EXPECT_FALSE(fs::exists(marker(file)));
    }
    fs::path dir;
    std::string oldPath;
};

TEST_F(Salvage, KilledRecordingKeepsEveryWholeFrameAndDeclaresThem) {
    fs::path const atKill = recordings.killed(150);
    long long const whole = wholePackages(atKill);
    fs::path const file = marked(atKill, "killed.mxf");
    SalvageReport const r = salvage_recording(file.c_str());
    ASSERT_EQ(r.outcome, SalvageReport::Salvaged) << r.reason;
    EXPECT_EQ(r.result, 254);
    EXPECT_LE(r.frames, whole);
    EXPECT_GE(r.frames, whole - 2);
    expectClipOf(file, r.frames);
}

// The end is complete, so the tool's own check finds nothing to repair; the marker says the header
// was never finished, and the append tool finishes it.
TEST_F(Salvage, CutBetweenFooterAndHeaderGetsItsTrueDuration) {
    fs::path const file = cutDuringTheStop("stop.mxf");
    EXPECT_EQ(declared_duration(file.c_str()), static_cast<long long>(Provisional));
    EXPECT_EQ(repair(file.c_str(), 0, 0), 0);
    long long const held = ffprobeFrames(recordings.complete(300));
    SalvageReport const r = salvage_recording(file.c_str());
    ASSERT_EQ(r.outcome, SalvageReport::Salvaged) << r.reason;
    EXPECT_EQ(r.frames, held);
    EXPECT_EQ(declared_duration(file.c_str()), held);
    expectClipOf(file, held);
}

// A cut while the append tool writes the finished file, at each of its writes in turn: the clip keeps
// its marker and is salvaged whole by the next salvage.
TEST_F(Salvage, CutDuringTheFinishingRunLeavesItSalvageable) {
    struct Start {
        const char* name;
        bool fromKill;
    };
    for (Start const start : {Start{"killed", true}, Start{"stop", false}}) {
        long long expected = -1;
        for (int cut = 0; cut < 64; ++cut) {
            std::string const name = std::string(start.name) + "-" + std::to_string(cut) + ".mxf";
            fs::path const file =
                start.fromKill ? marked(recordings.killed(150), name) : cutDuringTheStop(name);
            setenv("MXFSPLICE_TEST_CUT_AFTER", std::to_string(cut).c_str(), 1);
            SalvageReport const first = salvage_recording(file.c_str());
            unsetenv("MXFSPLICE_TEST_CUT_AFTER");
            SCOPED_TRACE(name);
            if (first.outcome == SalvageReport::Salvaged) {
                // Past the last write: the run was not cut.
                ASSERT_GT(cut, 2);
                EXPECT_EQ(first.frames, expected);
                expectClipOf(file, first.frames);
                break;
            }
            ASSERT_EQ(first.outcome, SalvageReport::Interrupted) << first.reason;
            EXPECT_TRUE(fs::exists(marker(file)));
            SalvageReport const again = salvage_recording(file.c_str());
            ASSERT_EQ(again.outcome, SalvageReport::Salvaged) << again.reason;
            if (expected < 0)
                expected = again.frames;
            EXPECT_EQ(again.frames, expected);
            expectClipOf(file, again.frames);
        }
        EXPECT_GT(expected, 0) << start.name;
    }
}

TEST_F(Salvage, NothingToSalvageIsLeftForTheCaller) {
    fs::path const complete = recordings.complete(300);
    struct Case {
        const char* name;
        std::uintmax_t size; // the recording cut to this length
        SalvageReport::Outcome outcome;
    };
    // Empty (cut before the recorder wrote), and cut inside the header metadata.
    for (Case const c : {Case{"empty", 0, SalvageReport::Unsalvageable},
                         Case{"header", 2000, SalvageReport::Unsalvageable}}) {
        SCOPED_TRACE(c.name);
        fs::path const file = marked(complete, std::string(c.name) + ".mxf");
        fs::resize_file(file, c.size);
        std::string const before = sha256(file);
        SalvageReport const r = salvage_recording(file.c_str());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(sha256(file), before);
        EXPECT_TRUE(fs::exists(marker(file)));
    }
    // A recording still being written holds its lock: left alone.
    fs::path const locked = marked(recordings.killed(150), "locked.mxf");
    std::string const before = sha256(locked);
    int const fd = open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    SalvageReport const r = salvage_recording(locked.c_str());
    close(fd);
    EXPECT_EQ(r.outcome, SalvageReport::Left);
    EXPECT_EQ(sha256(locked), before);
    EXPECT_TRUE(fs::exists(marker(locked)));
}

} // namespace
