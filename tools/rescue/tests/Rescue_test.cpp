// mxfrescue on recordings the recording library made: consistent files are left byte for byte, a
// wrong start timecode is rewritten, interrupted recordings (also one whose writer was killed) are
// finished by MXFSplice-x64 with every whole frame, and files it must not touch stay as they were.
#include <fixtures/mxf/ToolTestSupport.h>

#include <mxfutil/MxfUtil.h>
#include <rescue/Rescue.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <sys/file.h>

namespace {

using namespace tooltest;

Recordings& recordings = Recordings::get();

std::string const Usage =
    "usage: -f MXF file [-x (for execute repair)] [-i (for version)] [-v (for verbose message)]\n";

class Rescue : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = (fs::temp_directory_path() / "rescue.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
        fs::create_directories(dir / "empty");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path copyOf(fs::path const& from, std::string const& name) {
        return recordings.copy(from, dir / name);
    }
    // PATH holds the append tool, or an empty folder.
    Result rescue(std::vector<std::string> args, bool withSplice = true) {
        args.insert(args.begin(), MXFRESCUE);
        std::string const path =
            withSplice ? fs::path(MXFSPLICE).parent_path().string() : (dir / "empty").string();
        return runArgs(args, {{"PATH", path}}, dir);
    }
    fs::path interrupted(std::string const& name) {
        fs::path const original = recordings.complete(300);
        fs::path const file = copyOf(original, name);
        fs::resize_file(file, fs::file_size(original) * 60 / 100);
        return file;
    }
    fs::path dir;
};

TEST_F(Rescue, CommandLines) {
    fs::path const complete = copyOf(recordings.complete(300), "c.mxf");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    Case const cases[] = {
        {{}, 249, Usage},
        {{"-i"}, 249, "mxfrescue_Version[01.00]\n" + Usage},
        {{"-x"}, 249, Usage},
        {{"-f"}, 249, Usage},
        {{"-z", "-f", complete.string()}, 0, ""},
        {{"-f", complete.string(), "-z"}, 249, Usage},
        {{"-f", complete.string(), "-i", "-i"}, 0, "mxfrescue_Version[01.00]\nmxfrescue_Version[01.00]\n"},
        {{"-f", (dir / "missing.mxf").string()}, 2, ""},
        {{"-v", "-f", "missing.mxf"},
         2,
         "Target  = missing.mxf\nExecute = 0\nResult  = 2\nNo such file or directory\n"},
    };
    for (Case const& c : cases) {
        Result const r = rescue(c.args);
        std::string name;
        for (auto const& a : c.args)
            name += a + " ";
        EXPECT_EQ(r.status, c.status) << name << r.out;
        if (c.args.size() > 1 && c.args.front() == "-v")
            EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << name << r.out;
        else
            EXPECT_EQ(r.out, c.out) << name;
    }
}

TEST_F(Rescue, CompleteRecordingUntouched) {
    fs::path const file = copyOf(recordings.complete(300), "complete.mxf");
    std::string const before = sha256(file);
    Result const check = rescue({"-v", "-f", file.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_NE(check.out.find("Result  = 0\nNo need to repair\nElapsed time: "), std::string::npos)
        << check.out;
    Result const execute = rescue({"-f", file.string(), "-x"});
    EXPECT_EQ(execute.status, 0);
    EXPECT_EQ(sha256(file), before);
}

TEST_F(Rescue, DeclaredStartTimecodeRewritten) {
    fs::path const file = copyOf(recordings.complete(60, "10:00:00;00"), "tc.mxf");
    {
        auto stream = boost::make_shared<std::fstream>(file, std::ios::in | std::ios::out | std::ios::binary);
        MxfUtil util;
        ASSERT_EQ(util.changeStart(stream, 0), 0);
    }
    EXPECT_NE(st377("sets", file).find("V TimecodeComponent.startTimecode 0\n"), std::string::npos);
    std::string const before = sha256(file);
    Result const check = rescue({"-f", file.string()});
    EXPECT_EQ(check.status, 255);
    EXPECT_EQ(sha256(file), before);
    Result const execute = rescue({"-v", "-f", file.string(), "-x"});
    EXPECT_EQ(execute.status, 254) << execute.out;
    EXPECT_NE(execute.out.find("Repair success\nVerify Target: repair success\n"), std::string::npos)
        << execute.out;
    std::string const sets = st377("sets", file);
    EXPECT_NE(sets.find("V TimecodeComponent.startTimecode 1078920\n"), std::string::npos) << sets;
    EXPECT_EQ(sets.find("V TimecodeComponent.startTimecode 0\n"), std::string::npos);
    EXPECT_EQ(rescue({"-f", file.string()}).status, 0);
}

// A wrong start timecode in a recording whose end the append tool refuses to finish: nothing is
// written, the timecode included; the real tool then repairs both.
TEST_F(Rescue, RefusedEndLeavesTheTimecodeToo) {
    fs::path const original = recordings.complete(300, "10:00:00;00");
    fs::path const file = copyOf(original, "tc-cut.mxf");
    fs::resize_file(file, fs::file_size(original) * 60 / 100);
    {
        auto stream = boost::make_shared<std::fstream>(file, std::ios::in | std::ios::out | std::ios::binary);
        MxfUtil util;
        ASSERT_EQ(util.changeStart(stream, 0), 0);
    }
    std::string const before = sha256(file);
    fs::path const stubs = dir / "stubs";
    fs::create_directories(stubs);
    writeAll(stubs / "MXFSplice-x64", "#!/bin/sh\nexit 255\n");
    fs::permissions(stubs / "MXFSplice-x64", fs::perms::owner_all);
    Result const refused = runArgs({MXFRESCUE, "-f", file.string(), "-x"}, {{"PATH", stubs.string()}}, dir);
    EXPECT_EQ(refused.status, 248) << refused.out;
    EXPECT_EQ(sha256(file), before);

    Result const repaired = rescue({"-f", file.string(), "-x"});
    EXPECT_EQ(repaired.status, 254) << repaired.out << repaired.err;
    EXPECT_NE(st377("sets", file).find("V TimecodeComponent.startTimecode 1078920\n"), std::string::npos);
    Result const played = runArgs({FFMPEG, "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
    EXPECT_EQ(played.out + played.err, "");
}

TEST_F(Rescue, InterruptedRecordingFinishedWithoutCuttingWholeFrames) {
    fs::path const file = interrupted("cut.mxf");
    long long const whole = wholePackages(file);
    std::string const before = sha256(file);
    EXPECT_EQ(rescue({"-f", file.string()}).status, 255);
    EXPECT_EQ(sha256(file), before); // read-only without -x

    // No append tool on the search path: nothing happens to the file.
    EXPECT_EQ(rescue({"-v", "-f", file.string(), "-x"}, false).status, 246);
    EXPECT_EQ(sha256(file), before);

    Result const r = rescue({"-f", file.string(), "-x"});
    EXPECT_EQ(r.status, 254) << r.out << r.err;
    // The append tool ran with -quiet: no progress, only its report of where reading stopped.
    EXPECT_EQ(r.out.find("Verifying existing data"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("error reading file\n", 0), 0u) << r.out;
    EXPECT_EQ(ffprobeFrames(file), whole);
    EXPECT_EQ(mediainfoFrames(file), whole);
    Result const played = runArgs({FFMPEG, "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
    EXPECT_EQ(played.out + played.err, "");
    EXPECT_EQ(rescue({"-f", file.string()}).status, 0);
}

TEST_F(Rescue, KilledRecordingKeepsEveryWholeFrameAndLosesItsMarker) {
    fs::path const atKill = recordings.killed(150);
    long long const whole = wholePackages(atKill);
    ASSERT_GT(whole, 100);
    fs::path const file = copyOf(atKill, "killed.mxf");
    fs::path const marker = dir / "killed.mxf~";
    fs::create_hard_link(file, marker); // as the recording service makes it
    // Another clip whose "~" name is a file of its own keeps it.
    fs::path const other = copyOf(atKill, "other.mxf");
    fs::path const otherMarker = copyOf(atKill, "other.mxf~");

    Result const r = rescue({"-f", file.string(), "-x"});
    EXPECT_EQ(r.status, 254) << r.out << r.err;
    // Every whole frame, less the last pictures whose display place lies beyond the kill (at most the
    // B pictures of one anchor).
    long long const kept = ffprobeFrames(file);
    EXPECT_LE(kept, whole);
    EXPECT_GE(kept, whole - 2);
    // The salvaged clip plays with no complaint at all.
    Result const played = runArgs({FFMPEG, "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
    EXPECT_EQ(played.out + played.err, "");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(rescue({"-f", file.string()}).status, 0);

    EXPECT_EQ(rescue({"-f", other.string(), "-x"}).status, 254);
    EXPECT_TRUE(fs::exists(otherMarker));
    EXPECT_TRUE(sameBytes(otherMarker, atKill));
}

TEST_F(Rescue, LockedAndForeignFilesLeftAlone) {
    // A recording still being written holds its lock.
    fs::path const file = interrupted("locked.mxf");
    std::string const before = sha256(file);
    int const fd = open(file.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(rescue({"-f", file.string()}).status, 247);
    EXPECT_EQ(rescue({"-f", file.string(), "-x"}).status, 247);
    close(fd);
    EXPECT_EQ(sha256(file), before);

    // An ffmpeg-written MPEG-2 file cut short: the append tool refuses it, the file stays as it was.
    fs::path const foreign = dir / "ffmpeg.mxf";
    Result const made = runArgs({FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                 "testsrc=size=320x240:rate=25", "-frames:v", "50", "-c:v", "mpeg2video",
                                 "-timecode", "00:00:00:00", "-f", "mxf", foreign.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    fs::resize_file(foreign, fs::file_size(foreign) * 2 / 3);
    std::string const foreignBefore = sha256(foreign);
    EXPECT_EQ(rescue({"-f", foreign.string(), "-x"}).status, 248);
    EXPECT_EQ(sha256(foreign), foreignBefore);
}

TEST_F(Rescue, PathReachesTheAppendToolVerbatim) {
    fs::path const stubs = dir / "stubs";
    fs::create_directories(stubs);
    fs::path const journal = dir / "journal";
    fs::path const stub = stubs / "MXFSplice-x64";
    writeAll(stub,
             "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + journal.string() + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
    std::string const name = "a b'c\"$(touch p).mxf";
    fs::path const file = interrupted(name);
    Result const r = runArgs({MXFRESCUE, "-f", file.string(), "-x"}, {{"PATH", stubs.string()}}, dir);
    EXPECT_EQ(r.status, 248); // the stub repaired nothing
    EXPECT_EQ(readAll(journal), "-quiet\n" + file.string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "p"));
    EXPECT_FALSE(fs::exists("p"));
    // With -v the tool runs without -quiet.
    fs::remove(journal);
    runArgs({MXFRESCUE, "-v", "-f", file.string(), "-x"}, {{"PATH", stubs.string()}}, dir);
    EXPECT_EQ(readAll(journal), file.string() + "\n");
}

TEST(RescueMarker, OnlyAHardLinkToTheFileIsRemoved) {
    std::string base = (fs::temp_directory_path() / "marker.XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    fs::path const dir = base;
    writeAll(dir / "a.mxf", "a");
    writeAll(dir / "b.mxf", "b");
    fs::create_hard_link(dir / "b.mxf", dir / "a.mxf~"); // a link, but to another file
    EXPECT_FALSE(remove_recording_marker((dir / "a.mxf").c_str()));
    EXPECT_TRUE(fs::exists(dir / "a.mxf~"));
    fs::remove(dir / "a.mxf~");
    fs::create_symlink(dir / "a.mxf", dir / "a.mxf~");
    EXPECT_FALSE(remove_recording_marker((dir / "a.mxf").c_str()));
    EXPECT_TRUE(fs::is_symlink(dir / "a.mxf~"));
    fs::remove(dir / "a.mxf~");
    fs::create_hard_link(dir / "a.mxf", dir / "a.mxf~");
    EXPECT_TRUE(remove_recording_marker((dir / "a.mxf").c_str()));
    EXPECT_FALSE(fs::exists(dir / "a.mxf~"));
    EXPECT_EQ(readAll(dir / "a.mxf"), "a");
    fs::remove_all(dir);
}

} // namespace
