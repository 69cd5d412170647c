// The append tool's parts on their own: the reader error logger's lines, the edit unit writer between
// reader and driver, the consistency check of appended material, the partition pack key test and the
// run's environment for the dat file.
#include "AppendRun.h"
#include "AppendingFileSource.h"
#include "EditUnitWriter.h"
#include "ErrorLogger.h"
#include "Finalization.h"
#include "Overlay.h"

#include <fixtures/TempRoot.h>

#include <wtqx/KitLabels.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class FixedLocator : public Locator {
public:
    explicit FixedLocator(std::streamoff at) : position_(at) {}
    std::streampos const& getPosition() const override { return position_; }

private:
    std::streampos position_;
};

TEST(ErrorLoggerLines, PositionPrefixAndText) {
    struct Case {
        char const* name;
        std::streamoff position; // -2: no locator
        bool endStream;
        int kind; // 0 warning, 1 error, 2 fatal
        std::string text;
        std::string line;
    };
    Case const cases[] = {
        {"no locator", -2, false, 0, "w", "[unknown position] Warning: w\n"},
        {"offset 1234", 1234, false, 0, "t", "0x00000000000004D2 Warning: t\n"},
        {"error", 1234, false, 1, "e", "0x00000000000004D2 Error: e\n"},
        {"fatal", 0, false, 2, "f", "0x0000000000000000 Fatal Error: f\n"},
        {"above 2^32", 0x123456789ALL, false, 1, "big", "0x000000123456789A Error: big\n"},
        {"after endStream", 1234, true, 0, "gone", "[unknown position] Warning: gone\n"},
        {"none known", -1, false, 2, "x", "[unknown position] Fatal Error: x\n"},
        {"newline inside", 16, false, 0, "a\nb", "0x0000000000000010 Warning: a\nb\n"},
    };
    for (Case const& c : cases) {
        std::ostringstream out;
        out << std::dec;
        out.fill('*');
        ErrorLogger logger(out);
        FixedLocator locator(c.position);
        if (c.position != -2)
            logger.setLocator(locator);
        if (c.endStream)
            logger.endStream();
        util::uuid const code;
        if (c.kind == 0)
            logger.warning(code, c.text);
        else if (c.kind == 1)
            logger.error(code, c.text);
        else
            logger.fatalError(code, c.text);
        EXPECT_EQ(out.str(), c.line) << c.name;
        // The stream's fill and number base are put back.
        out << 10;
        EXPECT_EQ(out.fill(), '*') << c.name;
        EXPECT_EQ(out.str().substr(c.line.size()), "10") << c.name;
    }
}

// A report that repeats word for word gets one line, and when the stream ends one more with the
// position of its last repetition and their number; other reports keep their own lines.
TEST(ErrorLoggerLines, RepeatedReportCounted) {
    std::ostringstream out;
    {
        ErrorLogger logger(out);
        util::uuid const code;
        for (std::streamoff at : {16, 32, 48}) {
            FixedLocator locator(at);
            logger.setLocator(locator);
            logger.error(code, "tag missing in primer - 02.01");
            logger.warning(code, "missing Component.dataDefinition");
            logger.error(code, "other " + std::to_string(at));
        }
        logger.endStream();
        EXPECT_EQ(out.str(),
                  "0x0000000000000010 Error: tag missing in primer - 02.01\n"
                  "0x0000000000000010 Warning: missing Component.dataDefinition\n"
                  "0x0000000000000010 Error: other 16\n"
                  "0x0000000000000020 Error: other 32\n"
                  "0x0000000000000030 Error: other 48\n"
                  "0x0000000000000030 Error: tag missing in primer - 02.01 (2 more times)\n"
                  "0x0000000000000030 Warning: missing Component.dataDefinition (2 more times)\n");
    }
    // Nothing more when the logger goes.
    std::string const text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

// A driver that counts what it is asked to do.
class CountingDriver : public WTQXDriver {
public:
    int starts = 0;
    int written = 0;
    int failOnWrite = -1; // the write (from 1) that fails
    void write(boost::shared_ptr<WTQXWriter>) override {}
    void start(boost::shared_ptr<WTQXWriter>) override { ++starts; }
    void writeEditUnits() override {}
    void writeEditUnit() override {
        if (written + 1 == failOnWrite)
            throw std::runtime_error("Unexpected KLV Key, expected A, actual B");
        ++written;
    }
    void finish() override {}
};

class Target : public MXFGCStructureHandler {
public:
    int started = 0;
    bool failEnd = false;
    void startEssence(unsigned long) override {}
    void endEssence() override {}
    void startEditUnit() override { ++started; }
    void endEditUnit() override {
        if (failEnd)
            throw util::assertion_failure("assertion failure: correct number of sound elements");
    }
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}
};

struct Chain {
    boost::shared_ptr<Target> target = boost::make_shared<Target>();
    boost::shared_ptr<CountingDriver> driver = boost::make_shared<CountingDriver>();
    EditUnitWriter writer;
    explicit Chain(std::int64_t limit) : writer(target, driver, boost::shared_ptr<WTQXWriter>(), limit) {}
    void unit() {
        writer.startEditUnit();
        writer.endEditUnit();
    }
};

TEST(EditUnitWriterChain, WritesOneEditUnitBehindTheReader) {
    Chain c(-1);
    for (int i = 0; i < 3; ++i)
        c.unit();
    EXPECT_EQ(c.driver->written, 2); // the third waits for the next start
    c.writer.startEditUnit();        // the end of the file
    EXPECT_EQ(c.driver->starts, 1);
    EXPECT_EQ(c.driver->written, 3);
    EXPECT_EQ(c.writer.editUnitsWritten(), 3);
}

TEST(EditUnitWriterChain, ReadingStoppedInsideOrBetweenEditUnits) {
    // Stopped inside edit unit 4: the third was written when the fourth started.
    Chain inside(-1);
    for (int i = 0; i < 3; ++i)
        inside.unit();
    inside.writer.startEditUnit();
    EXPECT_EQ(inside.writer.editUnitsWritten(), 3);
    // Stopped after the end of edit unit 3, before edit unit 4 started: the third is not written.
    Chain between(-1);
    for (int i = 0; i < 3; ++i)
        between.unit();
    EXPECT_EQ(between.writer.editUnitsWritten(), 2);
    // An edit unit whose end fails (a sound element missing) is never written.
    Chain torn(-1);
    torn.unit();
    torn.writer.startEditUnit();
    torn.target->failEnd = true;
    EXPECT_THROW(torn.writer.endEditUnit(), util::assertion_failure);
    torn.target->failEnd = false;
    torn.writer.startEditUnit();
    EXPECT_EQ(torn.writer.editUnitsWritten(), 1);
    EXPECT_EQ(torn.driver->written, 1);
}

TEST(EditUnitWriterChain, LimitAndWriteErrors) {
    Chain limited(2);
    limited.unit();
    limited.unit();
    limited.writer.endEditUnit(); // the third complete edit unit
    limited.writer.startEditUnit();
    EXPECT_EQ(limited.driver->written, 2);
    limited.writer.startEditUnit();
    EXPECT_EQ(limited.driver->written, 2);
    Chain full(2);
    for (int i = 0; i < 3; ++i)
        full.unit();
    bool thrown = false;
    try {
        full.writer.startEditUnit();
    } catch (EditUnitWriter::max_edit_units_exception const&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(full.driver->written, 2);
    EXPECT_EQ(full.writer.editUnitsWritten(), 2); // the refused one is not counted as written
    EXPECT_FALSE((std::is_base_of<std::exception, EditUnitWriter::max_edit_units_exception>::value));

    Chain failing(-1);
    failing.driver->failOnWrite = 2;
    failing.unit();
    failing.unit();
    try {
        failing.unit();
        ADD_FAILURE() << "no write error";
    } catch (EditUnitWriter::write_exception const& e) {
        EXPECT_STREQ(e.what(), "Write error: Unexpected KLV Key, expected A, actual B");
    }
    EXPECT_EQ(failing.writer.editUnitsWritten(), 1);
    // A partition start writes the pending edit unit without replacing the exception.
    Chain partition(-1);
    partition.driver->failOnWrite = 1;
    partition.writer.startEditUnit();
    partition.writer.endEditUnit();
    EXPECT_THROW(partition.writer.startPartition(KLVKey(), MXFPartitionValue(), 0), std::runtime_error);
}

// A keeper with a script of "whole after this edit unit" answers; each held edit unit is a number that
// the driver's count at its write must match.
class ScriptedKeeper : public EditUnitKeeper {
public:
    std::vector<bool> whole;
    std::size_t asked = 0;
    std::vector<int> served;
    bool wholeAfter() override { return whole.at(asked++); }
    boost::shared_ptr<void> hold() override { return boost::make_shared<int>(static_cast<int>(asked - 1)); }
    void serve(boost::shared_ptr<void> const& unit) override { served.push_back(*static_cast<int*>(unit.get())); }
};

TEST(EditUnitWriterChain, HeldBackUntilDisplayOrderIsWhole) {
    // Whole after edit units 0, 3 and 6: 1 and 2 wait for 3, 4 and 5 for 6, and 7 never closes.
    Chain c(-1);
    ScriptedKeeper keeper;
    keeper.whole = {true, false, false, true, false, false, true, false};
    c.writer.setKeeper(&keeper);
    for (int i = 0; i < 8; ++i)
        c.unit();
    c.writer.startEditUnit(); // the end of the file
    EXPECT_EQ(c.driver->written, 7);
    EXPECT_EQ(c.writer.editUnitsWritten(), 7);
    EXPECT_EQ(c.writer.wholeEditUnitsWritten(), 7);
    EXPECT_EQ(c.writer.heldBack(), 1u);
    EXPECT_EQ(keeper.served, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // A write that fails part of the way through held edit units leaves the count of whole ones at the
    // last place where display order was whole.
    Chain failing(-1);
    ScriptedKeeper second;
    second.whole = {true, false, false, true};
    failing.writer.setKeeper(&second);
    failing.driver->failOnWrite = 3;
    for (int i = 0; i < 4; ++i)
        failing.unit();
    EXPECT_THROW(failing.writer.writePending(), std::runtime_error);
    EXPECT_EQ(failing.writer.editUnitsWritten(), 2);
    EXPECT_EQ(failing.writer.wholeEditUnitsWritten(), 1);
}

// The overlay: reads see the file, the cut and every write at once; the file changes only on commit,
// and then to exactly what the reads showed.
TEST(OverlayFile, CutAndWritesReachTheFileOnlyOnCommit) {
    testing_support::TempRootGuard root;
    std::filesystem::path const file = root.root() / "o.mxf";
    std::string original(200000, '\0');
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<char>(i * 7);
    std::ofstream(file, std::ios::binary) << original;
    std::string expected = original;

    Overlay overlay(file.string());
    auto put = [&](std::uint64_t at, std::string const& bytes) {
        overlay.write(at, bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (expected.size() < at + bytes.size())
            expected.resize(at + bytes.size(), '\0');
        expected.replace(at, bytes.size(), bytes);
    };
    put(10, "header");         // in front of the cut
    put(70000, "inside");      // in a block that the cut ends in
    overlay.truncate(70003);   // cut inside that write and inside a block
    expected.resize(70003);
    put(70003, std::string(100000, 'f')); // the new end, across blocks
    put(131070, "xy");                   // over it again at a block edge
    EXPECT_EQ(overlay.size(), expected.size());
    EXPECT_EQ(overlay.cut(), 70003u);
    std::string seen(expected.size() + 10, '?');
    EXPECT_EQ(overlay.read(0, &seen[0], static_cast<std::streamsize>(seen.size())),
              static_cast<std::streamsize>(expected.size()));
    seen.resize(expected.size());
    EXPECT_TRUE(seen == expected);
    EXPECT_EQ(overlay.read(expected.size(), &seen[0], 1), -1);

    std::ifstream before(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(before), {}) == original);
    overlay.commit();
    std::ifstream after(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == expected);
}

WTQXDefaultMetadata mpeg() {
    WTQXDefaultMetadata m;
    m.essenceFormat = ESSENCE_FORMAT_MPEG_ES;
    m.displaySize = {1920, 1080};
    m.editRate = MXFRational{30000, 1001};
    m.bitRate = 50000000;
    m.aspectRatio = MXFRational{16, 9};
    m.channelCount = 4;
    m.quantizationBits = 24;
    m.audioSamplingRates.assign(4, MXFRational{48000, 1});
    m.componentDepth = 8;
    m.subsampling = {2, 1};
    m.profileAndLevel = 0x82;
    return m;
}

TEST(AppendConsistency, EveryDifferenceNamed) {
    struct Case {
        char const* name;
        void (*change)(WTQXDefaultMetadata& file, WTQXDefaultMetadata& data);
        std::string failure; // empty: passes
    };
    Case const cases[] = {
        {"same", [](WTQXDefaultMetadata&, WTQXDefaultMetadata&) {}, ""},
        {"60000/2002 against 30000/1001",
         [](WTQXDefaultMetadata& f, WTQXDefaultMetadata&) {
             f.editRate = MXFRational{60000, 2002};
         },
         ""},
        {"25/1 against 50/2",
         [](WTQXDefaultMetadata& f, WTQXDefaultMetadata& d) {
             f.editRate = MXFRational{50, 2};
             d.editRate = MXFRational{25, 1};
         },
         ""},
        {"25/1 against 25/0",
         [](WTQXDefaultMetadata& f, WTQXDefaultMetadata& d) {
             f.editRate = MXFRational{25, 0};
             d.editRate = MXFRational{25, 1};
         },
         "same edit rate"},
        {"format", [](WTQXDefaultMetadata&, WTQXDefaultMetadata& d) { d.essenceFormat = ESSENCE_FORMAT_AVC; },
         "same essence format"},
        {"display",
         [](WTQXDefaultMetadata&, WTQXDefaultMetadata& d) {
             d.displaySize = {1920, 540};
         },
         "same display size"},
        {"eight channels against four",
         [](WTQXDefaultMetadata&, WTQXDefaultMetadata& d) {
             d.channelCount = 8;
             d.audioSamplingRates.assign(8, MXFRational{44100, 1});
         },
         "same channel count"},
        {"sampling rate",
         [](WTQXDefaultMetadata&, WTQXDefaultMetadata& d) {
             d.audioSamplingRates[3] = MXFRational{44100, 1};
         },
         "same audio sampling rate"},
        {"profile", [](WTQXDefaultMetadata&, WTQXDefaultMetadata& d) { d.profileAndLevel = 0x44; },
         "same profile and level"},
        {"half resolution",
         [](WTQXDefaultMetadata&, WTQXDefaultMetadata& d) { d.halfVerticalResolution = true; },
         "same half vertical resolution"},
    };
    for (Case const& c : cases) {
        WTQXDefaultMetadata f = mpeg(), d = mpeg();
        c.change(f, d);
        std::string failure;
        try {
            checkAppendConsistency(f, d);
        } catch (util::assertion_failure const& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.failure.empty() ? "" : "assertion failure: " + c.failure) << c.name;
    }
}

TEST(AppendingSource, DurationNeedsMetadata) {
    AppendingFileSource source(boost::make_shared<FileSource>(), nullptr);
    EXPECT_FALSE(source.hasMasterMetadata());
    try {
        source.setDuration(3);
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: metadata set");
    }
    source.endVerifying(); // without material the file source stays current
    EXPECT_TRUE(source.nextEditUnit());
}

TEST(PartitionPackKeys, KindStatusAndLastByte) {
    struct Case {
        int index;
        unsigned char value;
        bool valid;
    };
    Case const cases[] = {{14, 0x01, true},  {14, 0x02, true},  {14, 0x03, true},  {14, 0x04, true},
                          {14, 0x00, false}, {14, 0x05, false}, {13, 0x02, true},  {13, 0x03, true},
                          {13, 0x04, true},  {13, 0x05, false}, {13, 0x01, false}, {15, 0x01, false},
                          {7, 0x00, false},  {7, 0x02, true},   {5, 0x53, false}};
    for (Case const& c : cases) {
        KLVKey key = CLOSED_COMPLETE_HEADER_PARTITION;
        key[c.index] = c.value;
        EXPECT_EQ(isPartitionPackKey(key), c.valid) << "byte " << c.index << " = " << int(c.value);
    }
}

TEST(SpliceEnvironment, RelativePathsMadeAbsolute) {
    testing_support::TempRootGuard root;
    std::filesystem::path const data = root.root() / "data";
    std::filesystem::create_directories(data / "rec");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(data.c_str()), 0);
    setenv("DAT_FILE_PATH", "stale", 1);
    char program[] = "MXFSplice-x64";
    char file[] = "rec/a.mxf";
    char quiet[] = "-quiet";
    char* argv[] = {program, file, quiet, nullptr};
    testing::internal::CaptureStdout();
    int const result = main_impl(3, argv, AppendMaterialFactory());
    std::string const out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(result, -1); // the file does not exist
    EXPECT_NE(out.find("\nError: I/O Error - bad open"), std::string::npos) << out;
    EXPECT_STREQ(getenv("MXF_FILE_PATH"), (data / "rec/a.mxf").c_str());
    EXPECT_STREQ(getenv("MXF_FILE_NAME"), "a.mxf");
    EXPECT_STREQ(getenv("MXF_FILE_DIR"), (data / "rec/").c_str());
    for (char const* name : {"DAT_FILE_PATH", "DAT_FILE_NAME", "DAT_FILE_DIR"}) {
        ASSERT_NE(getenv(name), nullptr) << name;
        EXPECT_STREQ(getenv(name), "") << name;
    }
    EXPECT_EQ(pathLeaf("/a/b/"), "b/");
    EXPECT_EQ(pathLeaf("x"), "x");
    EXPECT_EQ(pathLeaf("/"), "");
}

} // namespace
