// Recordings end to end on the card emulation: the test program records through the exported
// interface and the files are read by ffprobe, ffmpeg, mediainfo and the independent ST 377 reader;
// the recorder's own edge cases through createInstance.
#include "Control.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Collects the command's standard output until the command closes it. The exit status is not
// passed on, so tests judge a command by its text alone; a pipe that could not be opened gives an
// empty string.
std::string run(std::string const& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    if (p)
        pclose(p);
    return out;
}

// Strips only the tail, where command line tools leave their line end; leading blanks stay and an
// all-blank text becomes empty.
std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Keeps the lines that have the prefix at position 0. An empty prefix matches every line, which
// expectStructure uses to split a whole report.
std::vector<std::string> lines(std::string const& text, char const* prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// The file name goes to the shell in single quotes, so it must not contain one itself. Standard
// error is merged in, so a complaint of the script appears in the text that a failing check
// prints.
std::string st377(std::string const& command, std::string const& file) {
    return run(std::string(PYTHON3) + " " + ST377_PY + " " + command + " '" + file + "' 2>&1");
}

// Every test gets its own temporary root with the card's test data linked in and an empty clip
// directory. Two kinds of test share it: those that start the test program as a child process and
// those that drive an instance in this process.
class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        // An environment variable reaches both kinds of test, because the child processes started
        // by run() inherit it.
        setenv("QIRA_SYSTEM_V_FREQ", "120", 1);
        auto const data = root.sys("/usr/share/orvanta/TestData");
        // create_symlink makes no parent directories, so this must come first; it also throws if
        // the link exists, so the root has to be fresh for each test.
        std::filesystem::create_directories(data);
        for (char const* name : {"VideoData.yuv", "AudioData.pcm"})
            std::filesystem::create_symlink(std::filesystem::path(AVSIM_TESTDATA_DIR) / name, data / name);
        dir = root.sys("/clips");
        std::filesystem::create_directories(dir);
        // The first test of the process gets here without an earlier init, so an exit with nothing
        // to match is part of the normal sequence.
        j4sys_exit();
        j4sys_init();
        // This holds for the current process only: it serves the tests that call createInstance,
        // not the test program run through the shell.
        PxdEnc::setCardLibraryFactory([](int format) { return CreateJ4AvioLib(format); });
    }
    void TearDown() override {
        PxdEnc::setCardLibraryFactory(nullptr);
        unsetenv("QIRA_SYSTEM_V_FREQ");
        j4sys_exit();
    }
    // Runs the test program; its output (both streams).
    std::string harness(std::string const& args) { return run(std::string(HARNESS) + " " + args + " 2>&1"); }
    // Takes the first such line: "TerminateEncoder: 302 pictures handed out" gives 302, and -1
    // means there was none. Tests compare files with this count, because the encoder may hand out
    // more pictures than were asked for.
    static int handedOut(std::string const& out) {
        std::smatch m;
        std::regex const re("TerminateEncoder: ([0-9]+) pictures handed out");
        return std::regex_search(out, m, re) ? std::stoi(m[1]) : -1;
    }

    testing_support::TempRootGuard root;
    std::filesystem::path dir;
};

// The footer offset in every partition pack, durations of every Sequence, SourceClip and
// Timecode Component, as the independent reader finds them.
void expectStructure(std::string const& file, int frames) {
    // A failed ASSERT in here leaves only this function; the calling test goes on.
    std::string const structure = st377("structure", file);
    auto const packs = lines(structure, "X ");
    ASSERT_GE(packs.size(), 2u) << structure.substr(0, 2000);
    // The offset is the second word of the line: in "X 5000 04 ..." the next blank is at 6, so
    // four characters from position 2 give "5000".
    std::string const footerOffset = packs.back().substr(2, packs.back().find(' ', 2) - 2);
    EXPECT_NE(packs.back().find(" 04 "), std::string::npos) << packs.back(); // the footer comes last
    // The footer's own pack is checked too. The blanks around the value make it match whole, so
    // 5000 does not pass for 50001.
    for (std::string const& x : packs)
        EXPECT_NE(x.find(" footer=" + footerOffset + " "), std::string::npos) << x;
    std::string const sets = st377("sets", file);
    int durations = 0;
    std::string current;
    std::map<std::string, int> kinds;
    // The report is read as a small state machine: an "N" line names the set, and the "V" lines
    // after it belong to that set until the next "N".
    for (std::string const& line : lines(sets, "")) {
        if (line.rfind("N ", 0) == 0)
            current = line.substr(2, line.find(' ', 2) - 2);
        if (line.rfind("V Component.duration ", 0) == 0) {
            ++durations;
            ++kinds[current];
            EXPECT_EQ(line, "V Component.duration " + std::to_string(frames)) << current;
        }
    }
    // The loop above would pass on a report without durations, so the counts prove that it checked
    // something. A kind that never appeared counts as 0 through operator[].
    EXPECT_GE(kinds["Sequence"], 6);
    EXPECT_GE(kinds["SourceClip"], 5);
    EXPECT_GE(kinds["TimecodeComponent"], 1);
}

// The number of pictures handed out, n, is the yardstick: each reader's frame count, the duration,
// the user stamps and the sound elements must all agree with it.
TEST_F(Recorder, ThreeHundredFramesOfPresetOneReadByEveryReader) {
    std::string const file = (dir / "clip.mxf").string();
    std::string const out = harness("--frames 300 --preset 1 --start '01:00:00;00' '" + file + "'");
    // Nothing below means anything without a finished recording, so this one ends the test and
    // prints the program's output.
    ASSERT_NE(out.find("result=0 state=5 error=0"), std::string::npos) << out;
    int const n = handedOut(out);
    ASSERT_GE(n, 300) << out;

    std::string const probe =
        trim(run(std::string(FFPROBE) +
                 " -v error -count_frames -show_entries "
                 "stream=codec_name,width,height,field_order,sample_rate,channels,nb_read_frames"
                 " -of compact=p=0 '" +
                 file + "'"));
    auto const streams = lines(probe, "codec_name=");
    // One video stream and four sound streams of one channel each, the video first.
    ASSERT_EQ(streams.size(), 5u) << probe;
    // The closing bar after the count belongs to the comparison: with n = 300 a count of 3001 does
    // not match.
    EXPECT_EQ(streams[0].rfind("codec_name=mpeg2video|width=1920|height=1080|field_order=tt|nb_read_frames=" +
                                   std::to_string(n) + "|",
                               0),
              0u)
        << streams[0];
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(
            streams[static_cast<std::size_t>(i)].rfind(
                "codec_name=pcm_s16le|sample_rate=48000|channels=1|nb_read_frames=" + std::to_string(n), 0),
            0u)
            << streams[static_cast<std::size_t>(i)];
    // Decodes every stream and throws the result away. At this log level only errors are printed,
    // so empty text means the decoder had no complaint; -nostdin keeps ffmpeg off the test's own
    // input.
    EXPECT_EQ(run("ffmpeg -nostdin -v error -i '" + file + "' -map 0 -f null - 2>&1"), "");
    EXPECT_EQ(trim(run(std::string(FFPROBE) +
                       " -v error -show_entries format_tags=timecode -of "
                       "default=nw=1:nk=1 '" +
                       file + "'")),
              "01:00:00;00");
    EXPECT_EQ(trim(run("mediainfo --Inform='Video;%FrameCount%' '" + file + "'")), std::to_string(n));
    // Every time code track (material and source packages) starts there.
    EXPECT_EQ(trim(run("mediainfo --Inform='Other;%TimeCode_FirstFrame%|' '" + file + "'")),
              "01:00:00;00|01:00:00;00|01:00:00;00|");
    std::string const general = trim(
        run("mediainfo --Inform='General;%Format_Profile%|%Format_Settings%|%Duration%' '" + file + "'"));
    // One frame lasts 1001/30 ms, about 33.4. Multiplying first keeps the precision: 300 frames
    // give 300300 / 30 = 10010 ms. The tolerance of 2 ms below covers rounding but not a missing
    // frame.
    long const expectedMs = static_cast<long>(n) * 1001 / 30;
    // The duration is what follows the last bar, so the text before it can be compared exactly and
    // the number with a tolerance.
    EXPECT_EQ(general.substr(0, general.rfind('|')), "OP-1a|Closed / Complete");
    EXPECT_NEAR(std::stol(general.substr(general.rfind('|') + 1)), expectedMs, 2) << general;

    expectStructure(file, n);

    // User stamps: one per edit unit, consecutive from the start, drop-frame flag set.
    std::string const structure = st377("structure", file);
    auto const stamps = lines(structure, "W ");
    ASSERT_EQ(stamps.size(), static_cast<std::size_t>(n));
    cmn::frame_mode const mode(cmn::FRAME_MODE_29D);
    int const start = mode.mode->string_to_frame("01:00:00;00");
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        // The stamp is the last word of the line: two leading digits, then four bytes in the order
        // frames, seconds, minutes, hours.
        std::string const hex = stamps[i].substr(stamps[i].rfind(' ') + 1);
        ASSERT_EQ(hex.substr(0, 2), "81");
        // Byte k sits at digits 2 + 2k and the next: byte(0) at 2 and 3, byte(3) at 8 and 9.
        auto byte = [&](int k) {
            return std::stoi(hex.substr(2 + 2 * static_cast<std::size_t>(k), 2), nullptr, 16);
        };
        EXPECT_EQ(byte(0) & 0x40, 0x40);
        // The masks remove the flag bits above the BCD digits. Frame 29 with the drop-frame flag
        // is 0x69, and 0x69 & 0x3F leaves 0x29.
        int const f = byte(0) & 0x3F, s = byte(1) & 0x7F, m = byte(2) & 0x7F, h = byte(3) & 0x3F;
        cmn::bcd_tc const tc(static_cast<cmn::bcd8_t>(h), static_cast<cmn::bcd8_t>(m),
                             static_cast<cmn::bcd8_t>(s), static_cast<cmn::bcd8_t>(f));
        // Comparing frame numbers instead of labels stays right where drop-frame skips labels:
        // 01:00:59;29 is followed by 01:01:00;02, yet the number grows by one.
        ASSERT_EQ(mode.mode->tc_to_frame(tc), start + static_cast<int>(i)) << stamps[i];
    }
    // Sound: the five-frame 1602/1601 cadence of 29.97, two bytes a sample, on every channel.
    int const cadence[5] = {1602, 1601, 1602, 1601, 1602};
    std::map<std::string, int> perChannel;
    for (std::string const& g : lines(structure, "G ")) {
        std::istringstream in(g);
        std::string tag, sid, offset, key;
        long length = 0;
        in >> tag >> sid >> offset >> key >> length;
        // Elements of other kinds are passed over. The rest of the key differs from channel to
        // channel, so the whole key serves as the channel's name in the map.
        if (key.rfind("06.0E.2B.34.01.02.01.01.0D.01.03.01.16.", 0) != 0)
            continue;
        // Counts within the channel, so the order in which channels are interleaved does not
        // matter.
        int const k = perChannel[key]++;
        // Edit unit 0 has 2 * 1602 = 3204 bytes and edit unit 1 has 3202. Five units hold 8008
        // samples, exactly five frames of 1001/30000 s at 48 kHz.
        ASSERT_EQ(length, 2L * cadence[k % 5]) << key << " edit unit " << k;
    }
    // Needed before the loop, which would pass on an empty map.
    ASSERT_EQ(perChannel.size(), 4u);
    for (auto const& [key, count] : perChannel)
        EXPECT_EQ(count, n) << key;
}

// Preset 2 with eight 24-bit channels and ANC: the emulation fills no metadata side data, and every
// picture still gets its (empty) ANC frame, so the recording runs to its end.
TEST_F(Recorder, PresetTwoWithANCRunsToTheEnd) {
    std::string const file = (dir / "anc.mxf").string();
    std::string const out = harness("--frames 60 --preset 2 --anc '" + file + "'");
    ASSERT_NE(out.find("result=0 state=5 error=0"), std::string::npos) << out;
    // If the line is missing, n is -1 and the stream rows expected below match nothing, so the
    // test still fails.
    int const n = handedOut(out);
    std::string const probe = run(std::string(FFPROBE) +
                                  " -v error -count_frames -show_entries "
                                  "stream=codec_name,codec_type,nb_read_frames -of csv=p=0 '" +
                                  file + "'");
    EXPECT_EQ(lines(probe, ("mpeg2video,video," + std::to_string(n)).c_str()).size(), 1u) << probe;
    EXPECT_EQ(lines(probe, ("pcm_s24le,audio," + std::to_string(n)).c_str()).size(), 8u) << probe;
    EXPECT_EQ(lines(probe, "unknown,data").size(), 1u) << probe;
    EXPECT_EQ(run("ffmpeg -nostdin -v error -i '" + file + "' -map 0 -f null - 2>&1"), "");
    expectStructure(file, n);
}

TEST_F(Recorder, StoppedBeforeTheFirstPictureHasDurationZero) {
    std::string const file = (dir / "empty.mxf").string();
    std::string const out = harness("--stop at-once '" + file + "'");
    ASSERT_NE(out.find("result=0 state=5"), std::string::npos) << out;
    // The emulation may hand out a first picture before the stop lands: whatever was written counts.
    std::string const probe = trim(run(std::string(FFPROBE) +
                                       " -v error -select_streams v -count_frames -show_entries "
                                       "stream=nb_read_frames -of default=nw=1:nk=1 '" +
                                       file + "'"));
    // std::stoi throws on empty text, which is what a file without a readable picture may give.
    int const frames = probe.empty() ? 0 : std::stoi(probe);
    EXPECT_LE(frames, 2);
    // The durations must match what a reader really finds in the file, with zero as a valid value.
    expectStructure(file, frames);
    std::string const ms = trim(run("mediainfo --Inform='General;%Duration%' '" + file + "'"));
    EXPECT_NE(ms, "21621600");
    EXPECT_EQ(trim(run("mediainfo --Inform='General;%Format_Settings%' '" + file + "'")),
              "Closed / Complete");
}

TEST_F(Recorder, AnExistingClipIsNeverReplaced) {
    std::string const file = (dir / "taken.mxf").string();
    std::filesystem::path const copy = dir / "taken.copy";
    { std::ofstream(file, std::ios::binary) << std::string(5000, 'x'); }
    // The copy is made before the recorder sees the path, so it holds the original bytes for the
    // comparison at the end.
    std::filesystem::copy_file(file, copy);
    std::string const out = harness("'" + file + "'");
    EXPECT_NE(out.find("result=-10"), std::string::npos) << out;
    EXPECT_NE(out.find("error=-10 Cannot open file " + file), std::string::npos) << out;
    // cmp is silent on equal files, and run() drops the exit status; the echo after && turns
    // success into text that can be checked.
    EXPECT_EQ(run("cmp '" + file + "' '" + copy.string() + "' && echo same"), "same\n");
}

// ---------------------------------------------------------------------------------------------------
// The control interface on the emulation

struct FrameLog {
    // Guards frames, which the callback appends to on another thread while the test reads it.
    // calls is atomic so that it can be polled without the lock.
    std::mutex m;
    std::vector<int> frames;
    std::atomic<int> calls{0};
};
// The callbacks are plain functions and reach the test's local objects through these two pointers.
// They must be set before a callback is installed and stay valid until the instance is gone.
FrameLog* g_frames = nullptr;
boost::shared_ptr<MxfRec::IControl>* g_control = nullptr;

int recordFrames(boost::shared_ptr<MxfRec::_RecCallBackParam> p) {
    std::lock_guard<std::mutex> lock(g_frames->m);
    // A missing parameter is logged as -1 instead of being dereferenced.
    g_frames->frames.push_back(p ? p->frames : -1);
    ++g_frames->calls;
    return 0;
}

// Calls back into the control from inside its own callback and logs the answer in place of a frame
// count. The log's lock is taken only after setCallback has returned, so it is not held across
// that call.
int removeItself(boost::shared_ptr<MxfRec::_RecCallBackParam>) {
    ++g_frames->calls;
    int const r = (*g_control)->setCallback(nullptr, {});
    std::lock_guard<std::mutex> lock(g_frames->m);
    g_frames->frames.push_back(r);
    return 0;
}

// Walks one instance through a table of calls in a fixed order. Each row depends on the state the
// rows before it left behind, so rows cannot be moved or run alone.
TEST_F(Recorder, ControlStatesThroughTheInterface) {
    auto control = createInstance(-1, 2);
    MxfRec::IControl& c = *control;
    std::string version, message;
    EXPECT_EQ(c.getVersion(nullptr), -1);
    EXPECT_EQ(c.getVersion(&version), 0);
    EXPECT_EQ(version, "01.16");
    c.clearLastError();

    // call gets the address of a state variable that only the sync rows fill. The lambdas capture
    // the test's locals by reference, so these must be declared before the table.
    struct Step {
        char const* what;
        std::function<int(int*)> call;
        int result;
        int state; // -1: not looked at
    };
    cmn::timecode tc(cmn::frame_mode(cmn::FRAME_MODE_29D));
    // This is 01:00:00;00 in drop-frame: 108000 labels an hour less 2 in each of 54 minutes,
    // 108000 - 108 = 107892.
    tc.frame = 107892;
    std::string first = (dir / "first.mxf").string(), second = (dir / "second.mxf").string();
    // A mark to recognise: a getCurrentTime that fails must not write to its output.
    int frames = 77;
    // Waits until the running recording has written some edit units (its current time counts them).
    auto writtenAtLeast = [&](int units) {
        // Running out of time is recorded as a failure but leaves only the lambda, so the
        // remaining rows still run. Without a recording getCurrentTime returns -1, which is below
        // any count waited for, so the loop simply keeps polling.
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int written = -1;
        while (c.getCurrentTime(&written, nullptr) < units) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "waited 30 s for " << units << " edit units of the recording; its count is "
                              << written;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // A refused start tells its reason: -2 before initialize, -3 while recording, -4 after the
    // stop. sync(0) returns at once with 1 and state 4 while the recording runs; sync(-1) returns
    // 0 once it has ended.
    std::vector<Step> steps = {
        {"start before initialize", [&](int*) { return c.start(tc); }, -2, -1},
        {"sync before initialize", [&](int* s) { return c.sync(-1, s); }, 0, 0},
        {"time before a recording", [&](int*) { return c.getCurrentTime(&frames, nullptr); }, -1, -1},
        {"time without outputs", [&](int*) { return c.getCurrentTime(nullptr, nullptr); }, -1, -1},
        {"preset 7", [&](int*) { return c.setPresetMode(7); }, 1, -1},
        {"initialize", [&](int*) { return c.initialize(first); }, 0, -1},
        {"start", [&](int*) { return c.start(tc); }, 0, -1},
        {"start again", [&](int*) { return c.start(tc); }, -3, -1},
        {"sync(0) while recording",
         [&](int* s) {
             // Pictures in the first file: it is finished whole before the second begins.
             writtenAtLeast(2);
             return c.sync(0, s);
         },
         1, 4},
        {"initialize while recording", [&](int*) { return c.initialize(second); }, 0, -1},
        {"start the second", [&](int*) { return c.start(tc); }, 0, -1},
        {"stop(true)",
         [&](int*) {
             // Gives the second file at least one edit unit before it is cut short.
             writtenAtLeast(1);
             return c.stop(true);
         },
         0, -1},
        {"sync(-1) after the stop", [&](int* s) { return c.sync(-1, s); }, 0, 5},
        {"start after the stop", [&](int*) { return c.start(tc); }, -4, -1},
    };
    for (Step const& step : steps) {
        // No row expects -7, so a sync that leaves its output unwritten fails the comparison.
        int state = -7;
        EXPECT_EQ(step.call(&state), step.result) << step.what;
        if (step.state >= 0) {
            EXPECT_EQ(state, step.state) << step.what;
        }
    }
    EXPECT_EQ(frames, 77); // left untouched
    // setPresetMode(7) answered 1, and that is also the mode kept.
    EXPECT_EQ(c.getPresetMode(), 1);
    // The first error of the highest level: the level-1 "Not ready." stays.
    EXPECT_EQ(c.getLastError(message), -2);
    EXPECT_EQ(message, "Start failed. Not ready.");
    // The first file was finished (gracefully) and closed before the second was opened: both
    // complete. The second, stopped at once, may end inside a group of pictures.
    for (std::string const& f : {first, second}) {
        std::string const structure = st377("structure", f);
        auto const packs = lines(structure, "X ");
        // back() on an empty vector is undefined, hence the ASSERT; the report's start is printed
        // to show why nothing was found.
        ASSERT_FALSE(packs.empty()) << f << ": " << structure.substr(0, 2000);
        EXPECT_NE(packs.back().find(" 04 "), std::string::npos) << f;
    }
    EXPECT_EQ(run("ffmpeg -nostdin -v error -i '" + first + "' -map 0 -f null - 2>&1"), "");
    // The directory "no" does not exist, so the file cannot be created.
    std::string const missing = (dir / "no" / "such.mxf").string();
    c.clearLastError();
    EXPECT_EQ(c.initialize(const_cast<std::string&>(missing)), -10);
    EXPECT_EQ(c.getLastError(message), -10);
    EXPECT_EQ(message, "Cannot open file " + missing);
}

// Runs four recordings on one instance, so each round also shows what the previous one left in the
// queues.
TEST_F(Recorder, ChannelCountsDecideTheQueues) {
    auto control = createInstance(-1, 2);
    auto* rec = dynamic_cast<MxfRec::Control*>(control.get());
    ASSERT_NE(rec, nullptr);
    struct Case {
        int channels;
        bool anc;
        int arraySize; // -1: no audio queues
    };
    // 0 channels first: no queues; then 6 and 2 resize the array; back to 0 keeps the last array.
    std::vector<Case> const cases = {{0, false, -1}, {6, true, 6}, {2, false, 2}, {0, false, 2}};
    int i = 0;
    for (Case const& k : cases) {
        // The settings are read first and only two fields changed, so the rest keep the instance's
        // own values.
        MxfRec::MxfWrapInfo info;
        ASSERT_EQ(control->getSettings(&info), 0);
        info.channelCount = k.channels;
        info.hasANCData = k.anc;
        ASSERT_EQ(control->setSettings(&info), 0);
        // Each round needs a new name, because an existing clip is refused. i is raised here, so
        // below it counts the rounds from 1.
        std::string path = (dir / ("c" + std::to_string(i++) + ".mxf")).string();
        ASSERT_EQ(control->initialize(path), 0) << k.channels;
        if (k.arraySize < 0)
            EXPECT_FALSE(rec->audioQueues());
        else {
            ASSERT_TRUE(rec->audioQueues());
            EXPECT_EQ(rec->audioQueues()->size(), k.arraySize);
        }
        // The queue outlives the round that made it: rounds 3 and 4 ask for no ANC but still find
        // the queue of round 2, hence i > 2.
        EXPECT_EQ(static_cast<bool>(rec->ancQueue()), k.anc || i > 2) << k.channels;
        cmn::timecode tc;
        ASSERT_EQ(control->start(tc), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(control->stop(false), 0);
        // Waiting for the end, state 5, must come before ffprobe, which needs the finished file.
        int state = 0;
        ASSERT_EQ(control->sync(-1, &state), 0);
        EXPECT_EQ(state, 5);
        std::string const probe = run(std::string(FFPROBE) +
                                      " -v error -show_entries stream=codec_type -of csv=p=0 '" + path + "'");
        // The file follows the settings, not the array: the last round keeps an array of 2 and
        // still writes no sound stream.
        EXPECT_EQ(static_cast<int>(lines(probe, "audio").size()), k.channels) << probe;
    }
}

TEST_F(Recorder, FramesReportedEqualFramesWrittenAndRemovalFromInside) {
    FrameLog log;
    g_frames = &log;
    auto control = createInstance(-1, 2);
    g_control = &control;
    auto param = boost::make_shared<MxfRec::_RecCallBackParam>();
    ASSERT_EQ(control->setCallback(&recordFrames, param), 0);
    std::string path = (dir / "count.mxf").string();
    ASSERT_EQ(control->initialize(path), 0);
    cmn::timecode tc;
    ASSERT_EQ(control->start(tc), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(control->stop(false), 0);
    int state = 0;
    ASSERT_EQ(control->sync(-1, &state), 0);
    std::string const probe = trim(run(std::string(FFPROBE) +
                                       " -v error -select_streams v -count_frames -show_entries "
                                       "stream=nb_read_frames -of default=nw=1:nk=1 '" +
                                       path + "'"));
    // The last report comes from the caller thread a moment after the file is closed.
    auto lastReport = [&] {
        // Returns text so that it compares directly with ffprobe's output; before the first report
        // it is empty.
        std::lock_guard<std::mutex> lock(log.m);
        return log.frames.empty() ? std::string() : std::to_string(log.frames.back());
    };
    // Polls for at most 500 * 20 ms = 10 s and ends early once the counts agree; the checks below
    // give the verdict.
    for (int i = 0; i < 500 && lastReport() != probe; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> lock(log.m);
        ASSERT_FALSE(log.frames.empty());
        EXPECT_EQ(std::to_string(log.frames.back()), probe);
        // An edit unit's timecode is set before it is counted, and a new timecode alone is news: a
        // count may be reported twice, never go back.
        for (std::size_t i = 1; i < log.frames.size(); ++i)
            EXPECT_GE(log.frames[i], log.frames[i - 1]);
        // Rules out a single repeated count, which the loop above would accept.
        EXPECT_GT(log.frames.back(), log.frames.front());
        // The second half logs setCallback's result in the same vector, so the frame counts have
        // to go first.
        log.frames.clear();
    }
    // A callback that removes itself: the call made inside gets -1 (its lock is busy) and it is not
    // called again.
    log.calls = 0;
    ASSERT_EQ(control->setCallback(&removeItself, param), 0);
    path = (dir / "count2.mxf").string();
    ASSERT_EQ(control->initialize(path), 0);
    ASSERT_EQ(control->start(tc), 0);
    for (int i = 0; i < 500 && log.calls.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // frames go on being written
    EXPECT_EQ(log.calls.load(), 1);
    {
        std::lock_guard<std::mutex> lock(log.m);
        // Exactly one entry: the one call was made, and its attempt to remove itself got -1.
        EXPECT_EQ(log.frames, std::vector<int>{-1});
    }
    control->stop(true);
    control->sync(-1, &state);
    // The instance goes before the pointers are cleared, since both callbacks dereference g_frames
    // without a check.
    control.reset();
    g_control = nullptr;
    g_frames = nullptr;
}

std::atomic<int> g_syncs{0};

// At 120 syncs a second about 48 fall into one call of 400 ms.
int slowSync(boost::shared_ptr<MxfRec::_RecCallBackParam>) {
    ++g_syncs;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return 0;
}

// The card signals every vertical sync (120 a second here); a callback of 400 ms gets the syncs of
// its call merged into one further call.
TEST_F(Recorder, FrameSyncsDuringALongCallbackAreMerged) {
    auto control = createInstance(-1, 2);
    g_syncs = 0;
    ASSERT_EQ(control->setFrameSync(&slowSync, boost::make_shared<MxfRec::_RecCallBackParam>()), 0);
    // Calls that follow each other without a gap start at 0, 400 and so on up to 2000 ms, about
    // six; the limits of 3 and 7 leave room for scheduling.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // A removal while the callback runs: -1 now, carried out after the call in progress.
    int const removal = control->setFrameSync(nullptr, {});
    // Longer than one callback, so a call in progress can end and a postponed removal take effect
    // before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    int const calls = g_syncs.load();
    EXPECT_GE(calls, 3);
    EXPECT_LE(calls, 7);
    // Which of the two comes back depends on whether a callback was running at that moment.
    EXPECT_TRUE(removal == 0 || removal == -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(g_syncs.load(), calls); // removed: no more calls
    control.reset();
}

} // namespace
