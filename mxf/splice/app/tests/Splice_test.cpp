// MXFSplice-x64 as the salvage tool runs it, on recordings the recording library made: interrupted
// files become whole again without losing a frame, and files that cannot be repaired safely stay
// byte for byte as they were. Independent readers judge the results.
#include "AppendRun.h"
#include "FileSource.h"
#include "Finalization.h"
#include <fixtures/mxf/ToolTestSupport.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXReader.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

#include <sys/file.h>

namespace {

using namespace tooltest;

Recordings& recordings = Recordings::get();

Result splice(std::vector<std::string> args, std::map<std::string, std::string> const& env = {}) {
    args.insert(args.begin(), MXFSPLICE);
    return runArgs(args, env);
}

class SpliceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = (fs::temp_directory_path() / "splice.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path copyOf(fs::path const& from, std::string const& name) {
        return recordings.copy(from, dir / name);
    }
    fs::path dir;
};

TEST(SpliceArguments, UsageVersionAndPositionals) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    std::string const shortUsage = "Try 'MXFSplice-x64 -help' for more information.\n";
    Case const cases[] = {
        {{},
         255,
         {"\nError: Usage Error - no MXF file specified\n\n", "Usage:\n  MXFSplice-x64 mxf-file", shortUsage},
         {}},
        {{"-help"},
         0,
         {"Usage:\n  MXFSplice-x64 mxf-file dat-file [option]*\n\nwhere:\n", "  -quiet  "},
         {"Try '"}},
        {{"-version"}, 0, {"Using: Qira MXF Development Kit version 4.0.0.74 released\n"}, {"Usage:"}},
        {{"-version", "-help"}, 0, {"where:", "4.0.0.74 released"}, {}},
        {{"-help", "a", "b", "c"},
         255,
         {"\nError: Usage Error - near argument \"c\"\n", shortUsage},
         {"where:"}},
        {{"a", "b", "c", "-quiet"}, 255, {"near argument \"c\""}, {}},
        {{"-quiet"}, 255, {"no MXF file specified"}, {}},
        {{"-nosuch.mxf"}, 255, {"\nError: I/O Error - bad open\n"}, {"Verifying existing data"}},
    };
    for (Case const& c : cases) {
        Result const r = splice(c.args);
        std::string const name = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(r.status, c.status) << name << r.out;
        for (auto const& text : c.present)
            EXPECT_NE(r.out.find(text), std::string::npos) << name << ": " << text << "\n" << r.out;
        for (auto const& text : c.absent)
            EXPECT_EQ(r.out.find(text), std::string::npos) << name << ": " << text << "\n" << r.out;
    }
    // "-nolog" is not listed; the full usage comes before the version line.
    Result const both = splice({"-version", "-help"});
    EXPECT_EQ(both.out.find("-nolog"), std::string::npos);
    EXPECT_LT(both.out.find("Usage:"), both.out.find("Using:"));
}

TEST_F(SpliceFiles, CompleteRecordingFinishedAgain) {
    fs::path const original = recordings.complete(300);
    long long const frames = wholePackages(original);
    ASSERT_GT(frames, 290);
    fs::path const file = copyOf(original, "complete.mxf");
    Result const r = splice({file.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Verifying existing data\nTruncating file to " + std::to_string(frames) +
                         " edit units\nWriting file footer\nRewriting header metadata in header partition\n"
                         "Rewriting partition packs\n");
    EXPECT_EQ(ffprobeFrames(file), frames);
    EXPECT_EQ(mediainfoFrames(file), frames);
    EXPECT_EQ(fs::file_size(file), fs::file_size(original));
    EXPECT_EQ(runArgs({PYTHON3, ST377_PY, "check", file.string()}).err, "");
    // "-help" before a file: the full usage, then the whole run.
    Result const help = splice({"-help", file.string()});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage:\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("where:\n"), std::string::npos);
    EXPECT_NE(help.out.find("Rewriting partition packs\n"), std::string::npos);
    // "-quiet" and "-nolog" write nothing at all on a clean run.
    for (char const* option : {"-quiet", "-nolog"}) {
        Result const quiet = splice({option, file.string()});
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.out, "") << option;
        EXPECT_EQ(quiet.err, "") << option;
    }
}

// The pictures ffmpeg reads from a file: each one's size and MD5, as stored (in the order they are
// stored) or decoded (in the order they are shown).
std::vector<std::string> pictures(fs::path const& f, long long n, bool decoded) {
    std::vector<std::string> args = {FFMPEG, "-v", "error", "-i", f.string(), "-map", "0:v"};
    if (!decoded)
        args.insert(args.end(), {"-c", "copy"});
    args.insert(args.end(), {"-frames:v", std::to_string(n), "-f", "framemd5", "-"});
    std::vector<std::string> out;
    for (std::string const& line : linesOf(runArgs(args).out))
        if (!line.empty() && line[0] != '#') {
            std::string const tail = line.substr(line.rfind(',', line.rfind(',') - 1) + 1);
            out.push_back(tail);
        }
    return out;
}

// The frames kept are the original's first frames, picture for picture: stored byte for byte in the
// original's order, and each decoding to one of the original's pictures. A cut just after a reference
// picture leaves it without the B pictures the original shows before it, so the repaired file shows
// it at once: the decoded pictures are the original's, but not each at the original's place.
void expectTheOriginalsFirstPictures(fs::path const& file, fs::path const& original, long long whole) {
    std::vector<std::string> const stored = pictures(file, whole, false);
    EXPECT_EQ(static_cast<long long>(stored.size()), whole);
    EXPECT_EQ(stored, pictures(original, whole, false));
    std::vector<std::string> const shown = pictures(file, whole, true);
    EXPECT_EQ(static_cast<long long>(shown.size()), whole);
    std::vector<std::string> const all = pictures(original, 100000, true);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NE(std::find(all.begin(), all.end(), shown[i]), all.end())
            << "picture " << i << " is none of the original's";
}

// Cut exactly between packages: after a reference picture, after the first B picture of a pair and
// after the second. Each keeps every package before the cut, and its pictures are the original's.
TEST_F(SpliceFiles, CutsBetweenPackagesKeepThePicturesBeforeThem) {
    fs::path const original = recordings.complete(300);
    std::vector<std::uintmax_t> const starts = packageStarts(original);
    ASSERT_GT(starts.size(), 200u);
    for (std::size_t k : {150u, 151u, 152u}) {
        fs::path const file = copyOf(original, "between.mxf");
        fs::resize_file(file, starts[k]);
        Result const r = splice({file.string()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Truncating file to " + std::to_string(k) + " edit units\n"), std::string::npos)
            << k << ": " << r.out;
        expectTheOriginalsFirstPictures(file, original, static_cast<long long>(k));
    }
}

TEST_F(SpliceFiles, CutRecordingKeepsEveryWholeFrame) {
    fs::path const original = recordings.complete(300);
    fs::path const file = copyOf(original, "cut.mxf");
    fs::resize_file(file, fs::file_size(original) * 60 / 100);
    fs::path const atCut = copyOf(file, "at-cut.mxf");
    long long const whole = wholePackages(atCut);
    ASSERT_GT(whole, 100);

    Result const r = splice({file.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Truncating file to " + std::to_string(whole) + " edit units\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("error reading file\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Fatal Error: "), std::string::npos) << r.err;
    EXPECT_EQ(ffprobeFrames(file), whole);
    EXPECT_EQ(mediainfoFrames(file), whole);
    EXPECT_EQ(runArgs({MEDIAINFO, "--Inform=General;%Format_Settings%", file.string()}).out,
              "Closed / Complete\n");
    EXPECT_EQ(runArgs({PYTHON3, ST377_PY, "check", file.string()}).err, "");
    auto const p = packs(file);
    ASSERT_GE(p.size(), 3u);
    std::string const footer = p.back().substr(p.back().rfind(' ') + 1);
    EXPECT_EQ(p.back().substr(0, 5), "04 04");
    for (std::string const& pack : p)
        EXPECT_EQ(pack.substr(3, 2) + pack.substr(pack.rfind(' ')), "04 " + footer) << pack;
    expectTheOriginalsFirstPictures(file, original, whole);
    // Nothing was damaged well before the end: no copy of the cut bytes.
    EXPECT_FALSE(fs::exists(dir / "cut.mxf.cut"));

    // A second run finds the same edit units and leaves the same bytes.
    fs::path const again = copyOf(file, "again.mxf");
    Result const second = splice({again.string()});
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.out.find("Truncating file to " + std::to_string(whole) + " edit units\n"),
              std::string::npos);
    EXPECT_TRUE(sameBytes(again, file));
}

// The content storage set of a file's header metadata: its items as (tag, offset of the value, value
// length), walked tag by tag; empty when the file has none.
struct LocalItem {
    std::size_t tag;
    std::size_t value;
    std::size_t length;
};
std::vector<LocalItem> contentStorageItems(std::string const& bytes) {
    std::string const key("\x06\x0E\x2B\x34\x02\x53\x01\x01\x0D\x01\x01\x01\x01\x01\x18\x00", 16);
    std::size_t const set = bytes.find(key);
    std::vector<LocalItem> items;
    if (set == std::string::npos || set + 17 > bytes.size())
        return items;
    auto const byte = [&bytes](std::size_t at) { return std::size_t(static_cast<unsigned char>(bytes[at])); };
    std::size_t at = set + 17;
    std::size_t length = byte(set + 16);
    if (length >= 0x80) {
        std::size_t const n = length & 0x7F;
        length = 0;
        for (std::size_t i = 0; i < n && at < bytes.size(); ++i)
            length = length << 8 | byte(at++);
    }
    std::size_t const end = std::min(bytes.size(), at + length);
    while (at + 4 <= end) {
        LocalItem const item{byte(at) << 8 | byte(at + 1), at + 4, byte(at + 2) << 8 | byte(at + 3)};
        if (item.value + item.length > end)
            break;
        items.push_back(item);
        at = item.value + item.length;
    }
    return items;
}

// The file with the item size of the content storage's essence container data batch (tag 1902: item
// count, item size, the strong references) set to 0.
std::string withEssenceContainerDataItemSizeZero(std::string bytes) {
    std::vector<LocalItem> const items = contentStorageItems(bytes);
    auto const batch =
        std::find_if(items.begin(), items.end(), [](LocalItem const& i) { return i.tag == 0x1902; });
    EXPECT_NE(batch, items.end()) << "no essence container data batch";
    if (batch != items.end() && batch->length >= 8)
        bytes.replace(batch->value + 4, 4, std::string(4, '\0'));
    return bytes;
}

// The content storage's instance identifier (tag 3C0A) and those of the packages it holds (tag 1901).
std::vector<std::string> contentStorageIdentifiers(std::string const& bytes) {
    std::vector<std::string> ids;
    for (LocalItem const& i : contentStorageItems(bytes)) {
        if (i.tag == 0x3C0A && i.length == 16)
            ids.push_back(bytes.substr(i.value, 16));
        if (i.tag == 0x1901)
            for (std::size_t at = i.value + 8; at + 16 <= i.value + i.length; at += 16)
                ids.push_back(bytes.substr(at, 16));
    }
    return ids;
}

TEST_F(SpliceFiles, UnsafeCutsLeaveTheFileAlone) {
    fs::path const original = recordings.complete(300);
    struct Case {
        char const* name;
        std::function<fs::path()> make;
        std::map<std::string, std::string> env;
        std::string message;
    };
    Case const cases[] = {
        {"first 4096 bytes",
         [&] {
             fs::path const f = copyOf(original, "head.mxf");
             fs::resize_file(f, 4096);
             return f;
         },
         {},
         "\nError: Exception - no edit unit verified"},
        {"reads fail with EIO after 2 MiB",
         [&] {
             fs::path const f = copyOf(original, "eio.mxf");
             fs::resize_file(f, fs::file_size(original) * 60 / 100);
             return f;
         },
         // In the sanitizer build the preloaded shim comes before the sanitizer's runtime.
         {{"LD_PRELOAD", EIO_SHIM},
          {"EIO_AFTER", "2097152"},
          {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}},
         "\nError: "},
        {"a different layout",
         [&] {
             // An ffmpeg-written MPEG-2 file, cut short: its edit units are not what the kit writes.
             fs::path const f = dir / "ffmpeg.mxf";
             Result const made = runArgs({FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                          "-i", "testsrc=size=320x240:rate=25", "-frames:v", "50", "-c:v",
                                          "mpeg2video", "-f", "mxf", f.string()});
             EXPECT_EQ(made.status, 0) << made.err;
             fs::resize_file(f, fs::file_size(f) * 2 / 3);
             return f;
         },
         {},
         "\nError: Exception - Write error: "},
        {"the content storage's essence container data array with item size 0",
         [&] {
             fs::path const f = copyOf(original, "ecd.mxf");
             writeAll(f, withEssenceContainerDataItemSizeZero(readAll(f)));
             return f;
         },
         {},
         "\nError: Exception - Write error: assertion failure: valid BodySID and IndexSID"},
        {"the same when the storage's and its packages' identifiers hold the array's tag",
         [&] {
             // The identifiers are random: any of them may hold the bytes 19 02.
             fs::path const f = copyOf(original, "ecd-uids.mxf");
             std::string bytes = readAll(f);
             std::vector<std::string> const ids = contentStorageIdentifiers(bytes);
             EXPECT_EQ(ids.size(), 3u);
             for (std::size_t n = 0; n < ids.size(); ++n) {
                 std::string id = ids[n];
                 id.replace(1 + 5 * n, 2, "\x19\x02", 2);
                 for (std::size_t at = 0; (at = bytes.find(ids[n], at)) != std::string::npos; at += 16)
                     bytes.replace(at, 16, id);
             }
             writeAll(f, withEssenceContainerDataItemSizeZero(bytes));
             return f;
         },
         {},
         "\nError: Exception - Write error: assertion failure: valid BodySID and IndexSID"},
    };
    for (Case const& c : cases) {
        fs::path const f = c.make();
        fs::path const before = dir / "before.mxf";
        fs::copy_file(f, before, fs::copy_options::overwrite_existing);
        Result const r = splice({f.string()}, c.env);
        EXPECT_EQ(r.status, 255) << c.name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_EQ(r.out.find("Truncating file"), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_TRUE(sameBytes(f, before)) << c.name;
    }
}

TEST_F(SpliceFiles, LockedRecordingLeftAlone) {
    fs::path const file = copyOf(recordings.complete(300), "locked.mxf");
    fs::resize_file(file, fs::file_size(file) / 2);
    fs::path const before = copyOf(file, "before.mxf");
    int const fd = open(file.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    Result const r = splice({file.string()});
    close(fd);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("\nError: Usage Error - cannot open MXF file for rewriting\n"), std::string::npos)
        << r.out;
    EXPECT_TRUE(sameBytes(file, before));
}

TEST_F(SpliceFiles, DamageWellBeforeTheEndKeptBeside) {
    fs::path const original = recordings.complete(300);
    fs::path const file = copyOf(original, "damaged.mxf");
    // The key of a sound element in the middle of the recording is broken.
    std::string bytes = readAll(file);
    std::string const sound("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01\x16", 13);
    std::size_t at = bytes.size() / 2;
    at = bytes.find(sound, at);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 12] = 0x7F;
    writeAll(file, bytes);

    Result const r = splice({file.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    fs::path const saved = dir / "damaged.mxf.cut";
    ASSERT_TRUE(fs::exists(saved)) << r.out;
    EXPECT_NE(r.out.find(saved.string()), std::string::npos) << r.out;
    // The saved bytes are the original's from the first edit unit that was not kept to the end.
    std::string const tail = readAll(saved);
    ASSERT_GT(tail.size(), bytes.size() - at);
    EXPECT_EQ(tail, bytes.substr(bytes.size() - tail.size()));
    long long const kept = ffprobeFrames(file);
    EXPECT_GT(kept, 100);
    EXPECT_LT(kept, 200);
}

TEST_F(SpliceFiles, PartitionPacksClosedAndPointedAtTheFooter) {
    fs::path const original = recordings.complete(60);
    auto rewrite = [](fs::path const& f) {
        auto io = boost::make_shared<std::fstream>(f, std::ios::in | std::ios::out | std::ios::binary);
        auto in = boost::make_shared<std::ifstream>(f, std::ios::binary);
        rewritePartitionPacks(io, in);
    };
    // Already closed, complete and pointing at the footer: not a byte is written.
    fs::path const done = copyOf(original, "done.mxf");
    rewrite(done);
    EXPECT_TRUE(sameBytes(done, original));

    // An open, incomplete header pack and an open complete body pack become closed and complete.
    fs::path const open = copyOf(original, "open.mxf");
    std::string bytes = readAll(open);
    bytes[14] = 0x01;
    std::size_t const body =
        bytes.find(std::string("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x03", 14));
    ASSERT_NE(body, std::string::npos);
    bytes[body + 14] = 0x03;
    writeAll(open, bytes);
    EXPECT_EQ(packs(open).front().substr(0, 5), "02 01");
    rewrite(open);
    EXPECT_TRUE(sameBytes(open, original));

    // A file whose last partition is a body partition has no footer to point at.
    fs::path const noFooter = copyOf(original, "nofooter.mxf");
    std::string const all = readAll(noFooter);
    std::size_t const footer =
        all.rfind(std::string("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x04", 14));
    ASSERT_NE(footer, std::string::npos);
    fs::resize_file(noFooter, footer);
    try {
        rewrite(noFooter);
        ADD_FAILURE() << "no failure";
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: has footer partition");
    }
}

} // namespace

namespace {

// The file source after a recording's header metadata: which elements it reads and how it sizes its
// buffers.
TEST(FileSourceElements, ReadSizedOrRefused) {
    fs::path const recording = recordings.complete(60);
    auto source = boost::make_shared<FileSource>();
    {
        // The header metadata alone: the reader stops at the first essence the source refuses.
        auto in = boost::make_shared<std::ifstream>(recording, std::ios::binary);
        auto reader = createWTQXReader(in);
        reader->setMetadataHandler(source);
        reader->read();
    }
    ASSERT_NE(source->getMasterMetadata(), nullptr);
    ASSERT_EQ(source->getMasterMetadata()->getEssenceFormat(), ESSENCE_FORMAT_MPEG_ES);
    ASSERT_EQ(source->getMasterMetadata()->getChannelCount(), 4u);

    source->startEditUnit();
    unsigned char* buffer = nullptr;
    // Long-GOP MPEG-2 pictures are read into the primary buffer, which grows and is then reused.
    EXPECT_TRUE(source->wantsEssence(MPEG_FRAME_WRAP_ELEMENT, 5000, buffer));
    ASSERT_NE(buffer, nullptr);
    source->pictureElement(MPEG_FRAME_WRAP_ELEMENT, buffer, 5000);
    std::size_t const grown = source->getMPEGHDPictureElement()->size();
    EXPECT_EQ(grown, 5000u);
    unsigned char* smaller = nullptr;
    EXPECT_TRUE(source->wantsEssence(MPEG_FRAME_WRAP_ELEMENT, 100, smaller));
    EXPECT_EQ(smaller, buffer);
    // Data that is not the primary buffer's storage is refused.
    unsigned char other[8];
    try {
        source->pictureElement(MPEG_FRAME_WRAP_ELEMENT, other, 8);
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: picture element in primaryBuffer");
    }
    // Other elements are only sized.
    struct Case {
        KLVKey key;
        unsigned long length;
        int buffer; // 0 primary, 1..4 sound 0..3, 5 ANC, -1 none
    };
    Case const cases[] = {{D10_PICTURE_ELEMENT, 300, 0},        {DV_COMPOUND_ELEMENT, 301, 0},
                          {Z83RAW_FRAME_WRAP_ELEMENT, 302, 0},  {gcElementKey(0x16, 4, 3, 0), 10, 1},
                          {gcElementKey(0x16, 4, 3, 1), 11, 2}, {gcElementKey(0x06, 4, 3, 2), 12, 3},
                          {gcElementKey(0x16, 4, 3, 3), 13, 4}, {ANC_DATA_ELEMENT, 14, 5},
                          {gcElementKey(0x0C, 1, 1, 0), 15, -1}};
    for (Case const& c : cases) {
        unsigned char* b = nullptr;
        EXPECT_FALSE(source->wantsEssence(c.key, c.length, b)) << c.key;
        std::size_t size = c.length;
        if (c.buffer == 0) {
            size = source->getD10PictureElement()->size();
        } else if (c.buffer >= 1 && c.buffer <= 4) {
            size = source->getAES3SoundElement(static_cast<unsigned>(c.buffer - 1))->size();
        } else if (c.buffer == 5) {
            size = source->getANCDataElement()->size();
        }
        EXPECT_EQ(size, c.length) << c.key;
    }
    try {
        source->getAES3SoundElement(4);
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: valid channel");
    }
    source->endEditUnit(); // four sound elements, as the header says
    source->startEditUnit();
    EXPECT_EQ(source->getAES3SoundElement(0)->size(), 0u);
    unsigned char* b = nullptr;
    source->wantsEssence(gcElementKey(0x16, 4, 3, 0), 10, b);
    EXPECT_THROW(source->endEditUnit(), util::assertion_failure); // one of four

    // The last index segment decides whether the video is constant-size.
    MXFIndexTableSegment segment;
    segment.editUnitByteCount = 4096;
    source->handle(segment);
    EXPECT_TRUE(source->isCBEVideoEssence());
    segment.editUnitByteCount = 0;
    source->handle(segment);
    EXPECT_FALSE(source->isCBEVideoEssence());
}

} // namespace
