// The player library's discoverer and importer on the codec layer's fixtures, read back by ffprobe and
// ffmpeg.
#include <playcore/LibPlayCore.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace LibPlayCore;

// POSIX leaves this declaration to the program; the set-up test below walks the list up to its
// closing null pointer.
extern char** environ;

namespace {

const std::string kFixtures = PLAYCORE_FIXTURES;

// Gives back what the shell command wrote to its standard output, and an empty string when the
// command cannot be started. The exit status is not passed on, so callers judge success by the
// output or by the file the command should have made.
std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[65536];
    size_t n;
    // Appended by count and not as a C string, because raw pictures from ffmpeg contain zero
    // bytes.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// The nw and nk options strip section wrappers and keys, so each value comes back bare on its own
// line with its newline. Text comparisons must therefore include "\n", while std::stod and
// std::stoi simply stop at it. The path stands in single quotes and so must not contain one.
std::string probe(const std::string& file, const std::string& entries, const std::string& select = "") {
    return run(std::string(PLAYCORE_FFPROBE) + " -v error " + select + " -show_entries " + entries +
               " -of default=nw=1:nk=1 '" + file + "'");
}

// Widens byte by byte without decoding UTF-8, which is right for ASCII paths only.
std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// With -c copy the hash covers the encoded bytes as stored, not decoded pictures or samples, so a
// re-encode shows up even if it looks the same.
std::string md5Of(const std::string& file, const std::string& map) {
    return run(std::string(PLAYCORE_FFMPEG) + " -v error -i '" + file + "' -map " + map +
               " -c copy -f md5 -");
}

// The packets' hashes of a stream as framemd5 lists them (timestamps left out: the two containers count
// time in their own units).
std::vector<std::string> packetHashes(const std::string& file, const std::string& map) {
    std::istringstream text(run(std::string(PLAYCORE_FFMPEG) + " -v error -i '" + file + "' -map " + map +
                                " -c copy -f framemd5 -"));
    std::vector<std::string> hashes;
    // Header lines start with '#'. In a packet's line the last field follows the last comma and
    // one space, hence the + 2: "0, 0, 0, 1, 512, ab12" gives "ab12".
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line[0] != '#')
            hashes.push_back(line.substr(line.rfind(',') + 2));
    return hashes;
}

// Collects an importer's notifications so that the test's thread can wait for the end. The mutex
// guards the list, as the callback may run on another thread.
struct Events {
    std::mutex m;
    std::condition_variable cv;
    std::vector<MediaImporterNotify> seen;
    void add(MediaImporterNotify& n) {
        std::lock_guard<std::mutex> l(m);
        seen.push_back(n);
        cv.notify_all();
    }
    // The predicate looks through the whole list and is tested before the first sleep, so an end
    // that came before this call counts too. False means that neither an end nor an error came
    // within 60 seconds.
    bool waitEnd() {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(60), [&] {
            for (auto& n : seen)
                if (n.type == MessageEos || n.type == MessageError)
                    return true;
            return false;
        });
    }
    // Call it only after waitEnd() has returned true, since back() needs a non-empty list. The
    // tests take this entry for the end event, so they also rely on nothing being notified after
    // it.
    MediaImporterNotify last() {
        std::lock_guard<std::mutex> l(m);
        return seen.back();
    }
};

class PlayCore : public testing_support::TempRoot {
protected:
    void SetUp() override { InterfaceFactory::initialize(); }
    // Only builds a path under the case's temporary root; nothing is created there.
    std::string tmp(const std::string& name) { return (tempRoot.data() / name).string(); }
};

} // namespace

// The library is set up without a change to the process's environment, which other threads of the
// caller may be reading at the time (each case runs in a process of its own: this one is the first set-up).
TEST(PlayCoreSetUp, InitializeLeavesTheEnvironmentAsItFoundIt) {
    // A plain TEST in a suite of its own, because the PlayCore fixture would already have called
    // initialize() before this snapshot. The entries are copied as strings, so a value overwritten
    // in place is noticed as well as one added, removed or moved.
    std::vector<std::string> before;
    for (char** e = environ; *e; ++e)
        before.emplace_back(*e);
    InterfaceFactory::initialize();
    std::vector<std::string> after;
    for (char** e = environ; *e; ++e)
        after.emplace_back(*e);
    EXPECT_EQ(before, after);
}

TEST_F(PlayCore, MetadataAgreesWithFfprobe) {
    const std::string file = kFixtures + "/h264aac.mp4";
    std::unique_ptr<MediaDiscoverer> d(InterfaceFactory::createDiscoverer());
    ASSERT_EQ(d->open(wide(file)), 0);
    MediaMetaInfo m;
    ASSERT_EQ(d->getMetadata(&m), 0);
    const double duration = std::stod(probe(file, "format=duration"));
    // The library counts in nanoseconds and ffprobe prints seconds; the two may differ by 50 ms.
    EXPECT_NEAR(m.system.duration / 1e9, duration, 0.050);
    EXPECT_TRUE(m.system.playable);
    EXPECT_TRUE(m.system.seekable);
    // An ASSERT, so that video[0] is not read when no stream was found; the audio count below does
    // the same.
    ASSERT_EQ(m.num_of_video_stream, 1);
    EXPECT_EQ(m.video[0].width, 1920);
    EXPECT_EQ(m.video[0].height, 1080);
    EXPECT_EQ(m.video[0].framerate_num, 30000);
    EXPECT_EQ(m.video[0].framerate_denom, 1001);
    EXPECT_FALSE(m.video[0].is_image);
    ASSERT_EQ(m.num_of_audio_stream, 1);
    EXPECT_EQ(m.audio[0].sample_rate, 48000);
    EXPECT_EQ(m.audio[0].channels, 2);
    EXPECT_EQ(m.audio[0].sample_rate, std::stoi(probe(file, "stream=sample_rate", "-select_streams a:0")));
    EXPECT_EQ(d->close(), 0);
}

TEST_F(PlayCore, MissingOrForeignFilesAreRefused) {
    std::unique_ptr<MediaDiscoverer> d(InterfaceFactory::createDiscoverer());
    EXPECT_NE(d->open(L"/nonexistent.mp4"), 0);
    // Named like a clip but without any container structure, so the extension alone must not get
    // it accepted.
    tempRoot.writeFile(tmp("noise.mp4"), std::string(4096, '\x5a'));
    EXPECT_NE(d->open(wide(tmp("noise.mp4"))), 0);
    MediaMetaInfo m;
    // After a failed open there is no clip to describe or to take a picture from, so both calls
    // must refuse and no output may appear.
    EXPECT_NE(d->getMetadata(&m), 0);
    EXPECT_NE(d->makeImageFile(0, 240, 135, wide(tmp("x.raw"))), 0);
    EXPECT_FALSE(std::filesystem::exists(tmp("x.raw")));
}

TEST_F(PlayCore, ImageFileMatchesFfmpegsPicture) {
    const std::string file = kFixtures + "/h264aac.mp4";
    std::unique_ptr<MediaDiscoverer> d(InterfaceFactory::createDiscoverer());
    ASSERT_EQ(d->open(wide(file)), 0);
    const std::string out = tmp("thumb.raw");
    // 1000000000 ns is the same second that ffmpeg seeks to with -ss 1 below.
    ASSERT_EQ(d->makeImageFile(1000000000LL, 240, 135, wide(out)), 0);
    const std::string ours = testing_support::TempRootGuard::readFile(out);
    // Four bytes a pixel and no header: 240 * 135 * 4 = 129600 bytes.
    ASSERT_EQ(ours.size(), 240u * 135 * 4);
    const std::string ref = run(std::string(PLAYCORE_FFMPEG) + " -v error -ss 1 -i '" + file +
                                "' -frames:v 1 -vf scale=240:135 -pix_fmt bgra -f rawvideo -");
    // Also catches an ffmpeg run that gave nothing, and keeps the loop's index inside ref.
    ASSERT_EQ(ref.size(), ours.size());
    double sum = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        // In BGRA every fourth byte is alpha: it must be opaque and is left out of the colour
        // difference.
        if (i % 4 == 3) {
            EXPECT_EQ(static_cast<uint8_t>(ours[i]), 0xFF);
            continue;
        }
        // Both bytes go through uint8_t first, since a signed char would turn 200 into -56 and
        // falsify the difference.
        sum += std::abs(static_cast<int>(static_cast<uint8_t>(ours[i])) - static_cast<uint8_t>(ref[i]));
    }
    // The mean over 240 * 135 * 3 = 97200 colour bytes must stay below 8 of 255 steps; an exact
    // match is not asked for, as two scalers may round differently.
    EXPECT_LT(sum / (240.0 * 135 * 3), 8.0);
}

TEST_F(PlayCore, ImportRewrapsWithoutReencoding) {
    // The maps name the streams whose bytes must survive the copy; the MXF row has two audio
    // tracks, and both are compared.
    const struct {
        const char* name;
        std::vector<std::string> maps;
        const char* videoCodec;
    } rows[] = {{"h264aac.mp4", {"0:v:0", "0:a:0"}, "h264"},
                {"mpeg2pcm.mxf", {"0:v:0", "0:a:0", "0:a:1"}, "mpeg2video"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string src = kFixtures + "/" + row.name;
        const std::string dst = tmp(std::filesystem::path(row.name).stem().string() + ".j4m");
        std::unique_ptr<MediaImporter> imp(InterfaceFactory::createImporter());
        Events events;
        ASSERT_EQ(imp->import(wide(src), wide(dst)), 0);
        // Registered only after import() has returned, so the end must reach the callback even
        // when the job finished first.
        imp->registerNotify([&](MediaImporterNotify& n) { events.add(n); });
        ASSERT_TRUE(events.waitEnd());
        const MediaImporterNotify end = events.last();
        EXPECT_EQ(end.type, MessageEos);
        EXPECT_EQ(end.error_code, 0);
        MediaImporterStatus status;
        ASSERT_EQ(imp->getStatus(&status), 0);
        EXPECT_GT(status.duration, 0);
        // ffprobe names this container family by a list that begins with "mov", so the first three
        // letters are enough.
        EXPECT_EQ(probe(dst, "format=format_name").substr(0, 3), "mov");
        EXPECT_EQ(probe(dst, "stream=codec_name", "-select_streams v:0"), std::string(row.videoCodec) + "\n");
        EXPECT_EQ(probe(dst, "stream=codec_name", "-select_streams a"),
                  probe(src, "stream=codec_name", "-select_streams a"));
        const std::vector<std::string> video = packetHashes(src, "0:v:0");
        // Without this lower bound two empty lists, from two failed ffmpeg runs, would compare
        // equal; the check for an empty hash below serves the same end.
        EXPECT_GT(video.size(), 50u);
        EXPECT_EQ(packetHashes(dst, "0:v:0"), video);
        // Audio packets may be cut apart differently; the stream's bytes are the same.
        for (const std::string& map : row.maps) {
            SCOPED_TRACE(map);
            const std::string a = md5Of(src, map);
            EXPECT_FALSE(a.empty());
            EXPECT_EQ(md5Of(dst, map), a);
        }
        // Cancelling after the end must succeed and still leave the finished clip in place.
        EXPECT_EQ(imp->cancel(), 0);
        EXPECT_TRUE(std::filesystem::exists(dst)); // a finished import stays
    }
}

TEST_F(PlayCore, ClipThePlayerCannotPlayEndsWithItsCodeAndLeavesNoFile) {
    const std::string src = tmp("ffv1.mkv");
    run(std::string(PLAYCORE_FFMPEG) +
        " -v error -f lavfi -i testsrc2=size=320x240:rate=25 -t 1 -c:v ffv1 '" + src + "'");
    ASSERT_TRUE(std::filesystem::exists(src));
    const std::string dst = tmp("ffv1.j4m");
    std::unique_ptr<MediaImporter> imp(InterfaceFactory::createImporter());
    Events events;
    // The call itself succeeds although the codec is not playable: the refusal arrives later as an
    // error notification.
    ASSERT_EQ(imp->import(wide(src), wide(dst)), 0);
    imp->registerNotify([&](MediaImporterNotify& n) { events.add(n); });
    ASSERT_TRUE(events.waitEnd());
    EXPECT_EQ(events.last().type, MessageError);
    EXPECT_EQ(events.last().error_code, 100);
    EXPECT_FALSE(std::filesystem::exists(dst));
}

TEST_F(PlayCore, CancelRemovesThePartialFile) {
    // A long clip, so that the copy is still running when it is cancelled.
    const std::string src = tmp("long.mp4");
    // 120 seconds at 25 frames a second make 3000 frames to copy.
    run(std::string(PLAYCORE_FFMPEG) +
        " -v error -f lavfi -i testsrc2=size=320x240:rate=25 -t 120 -c:v libx264 "
        "-preset ultrafast -g 25 '" +
        src + "'");
    const std::string dst = tmp("long.j4m");
    std::unique_ptr<MediaImporter> imp(InterfaceFactory::createImporter());
    ASSERT_EQ(imp->import(wide(src), wide(dst)), 0);
    // Bounds the polling below, so an import that never moves fails the test after 30 seconds and
    // does not hang it.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MediaImporterStatus status;
    while (imp->getStatus(&status) == 0 && status.position == 0 && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(status.position, 0);
    // Shows that the copy was still under way at the last poll; otherwise the cancel below would
    // meet a finished import.
    ASSERT_LT(status.position, status.duration);
    // Being written beside its name, which it takes only when whole.
    auto partials = [&] {
        // rfind with position 0 is a prefix test, and its bool adds 0 or 1. A name such as
        // ".long.j4m.x" counts, "long.j4m" does not.
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(tempRoot.data()))
            n += e.path().filename().string().rfind(".long.j4m.", 0) == 0;
        return n;
    };
    EXPECT_EQ(partials(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dst));
    // The directory is looked at straight afterwards, so the partial file must be gone by the time
    // cancel() returns.
    EXPECT_EQ(imp->cancel(), 0);
    EXPECT_FALSE(std::filesystem::exists(dst));
    EXPECT_EQ(partials(), 0u);
}

TEST_F(PlayCore, PlayerRefusesWhatItCannotOpen) {
    std::unique_ptr<MediaPlayer> player(InterfaceFactory::createPlayer(nullptr, 15));
    EXPECT_EQ(player->seek(0, 0), 5); // nothing opened
    EXPECT_EQ(player->play(), 5);
    // The stat check in Player::open fails before the clip is probed, which sets a missing file
    // (3) apart from an unreadable one (104).
    EXPECT_EQ(player->open(L"/nonexistent.mp4", 2), 3);
    tempRoot.writeFile(tmp("noise.mp4"), std::string(4096, '\x5a'));
    EXPECT_EQ(player->open(wide(tmp("noise.mp4")), 2), 104);
    const std::string ffv1 = tmp("ffv1.mov");
    run(std::string(PLAYCORE_FFMPEG) +
        " -v error -f lavfi -i testsrc2=size=320x240:rate=25 -t 1 -c:v ffv1 '" + ffv1 + "'");
    // The MOV container is accepted and the codec is not, so the code differs from that of the
    // noise above.
    EXPECT_EQ(player->open(wide(ffv1), 2), 100);
    MediaPlayerStatus status;
    // Each refused open returned before a pipeline was made, so the player still counts as not
    // open, and close() must succeed all the same.
    EXPECT_EQ(player->getStatus(&status), 5);
    EXPECT_EQ(player->close(), 0);
}

TEST_F(PlayCore, ImportRefusalsCarryTheirCodes) {
    const std::string ff = std::string(PLAYCORE_FFMPEG) + " -v error ";
    // All clips carry H.264 video and are refused for one property each: 12 frames a second, a
    // 2048x1080 picture, 22050 Hz audio, FLAC audio.
    const struct {
        const char* name;
        std::string make; // ffmpeg arguments after the inputs, before the file name
        std::string inputs;
        int code;
    } rows[] = {
        {"rate.mp4", "-c:v libx264 -preset ultrafast -t 1", "-f lavfi -i testsrc2=size=320x240:rate=12", 111},
        {"size.mp4", "-c:v libx264 -preset ultrafast -frames:v 2",
         "-f lavfi -i testsrc2=size=2048x1080:rate=25", 110},
        {"samplerate.mov", "-c:v libx264 -preset ultrafast -c:a aac -t 1",
         "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=sample_rate=22050", 120},
        {"flac.mkv", "-c:v libx264 -preset ultrafast -c:a flac -t 1",
         "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=sample_rate=48000", 103},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string src = tmp(row.name);
        // ffmpeg applies options to the next file named, so the encoder settings must follow the
        // inputs to act on the output.
        run(ff + row.inputs + " " + row.make + " '" + src + "'");
        ASSERT_TRUE(std::filesystem::exists(src));
        const std::string dst = tmp(std::string(row.name) + ".j4m");
        // Occupies the destination beforehand, to show that a refused import does not replace or
        // delete what is there.
        tempRoot.writeFile(dst, "an earlier clip");
        std::unique_ptr<MediaImporter> imp(InterfaceFactory::createImporter());
        Events events;
        ASSERT_EQ(imp->import(wide(src), wide(dst)), 0);
        imp->registerNotify([&](MediaImporterNotify& n) { events.add(n); });
        ASSERT_TRUE(events.waitEnd());
        EXPECT_EQ(events.last().type, MessageError);
        EXPECT_EQ(events.last().error_code, row.code);
        // The file that was there stays as it was, and no partial copy is left beside it.
        EXPECT_EQ(testing_support::TempRootGuard::readFile(dst), "an earlier clip");
        // Partial copies have names starting with a dot, so no such name may remain in the
        // directory.
        for (const auto& e : std::filesystem::directory_iterator(tempRoot.data()))
            EXPECT_NE(e.path().filename().string().rfind(".", 0), 0u) << e.path();
    }
    std::unique_ptr<MediaImporter> imp(InterfaceFactory::createImporter());
    Events events;
    // A missing source is also reported through the callback and not by import() itself, with the
    // same code 3 that the player's open() returns.
    ASSERT_EQ(imp->import(L"/nonexistent.mp4", wide(tmp("gone.j4m"))), 0);
    imp->registerNotify([&](MediaImporterNotify& n) { events.add(n); });
    ASSERT_TRUE(events.waitEnd());
    EXPECT_EQ(events.last().error_code, 3);
}
