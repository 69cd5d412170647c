// The run-in skipper and the sequential reader: run-ins of every length that matters, seekable and
// not; ffmpeg's files read whole and compared with the independent reader.
#include "MXFFileBuilder.h"
#include "MXFGCSplitter.h"
#include "MXFReader.h"
#include "ReaderLabels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using namespace kittest;

namespace {

std::string const Fixtures = MXFKIT_FIXTURES;

// The header partition key with the builder's usual version byte; skipCases() copies it and
// patches byte 7 for the other version.
std::string const HeaderKeyBytes = keyBytes(partitionKey(2, 0x04));

// One input for the skipper. `expected` is both the value skip() must return and the offset at
// which the stream must then stand; `failure` is compared only when `expected` is negative.
struct SkipCase {
    char const* name;
    std::string input;
    bool pipe;
    int expected; // -1: fails
    std::string failure;
};

// The limit handed to skip() is 65535, so the pair of 65535 and 65536 bytes tests both sides of
// it. PartialPrefixRestarts breaks off after four matching bytes. In SecondSixRestarts the input
// begins 06 06 0E: the second 06 fails as the key's second byte but is itself the key's start, so
// a matcher that threw it away would miss the key.
std::vector<SkipCase> skipCases() {
    std::string key02 = HeaderKeyBytes;
    // Counted from zero, byte 7 is the version byte. The key has to be recognised with this value
    // as well as with the one in HeaderKeyBytes.
    key02[7] = 0x02;
    return {
        {"None", HeaderKeyBytes, false, 0, ""},
        {"Bytes512", std::string(512, 'x') + HeaderKeyBytes, false, 512, ""},
        {"Bytes65535", std::string(65535, '\0') + HeaderKeyBytes, false, 65535, ""},
        {"Bytes65536", std::string(65536, '\0') + HeaderKeyBytes, false, -1, "invalid run-in"},
        {"Pipe512", std::string(512, 'x') + HeaderKeyBytes, true, 512, ""},
        {"PipeBytes65536", std::string(65536, '\0') + HeaderKeyBytes, true, -1, "invalid run-in"},
        {"PartialPrefixRestarts", bytesOf("06 0E 2B 34 00") + HeaderKeyBytes, false, 5, ""},
        {"SecondSixRestarts", bytesOf("06") + HeaderKeyBytes, false, 1, ""},
        {"Empty", "", false, -1, "invalid run-in"},
        {"NoKey", std::string(100, 'x'), true, -1, "invalid run-in"},
        {"KeyVersion02", std::string(100, 'y') + key02, false, 100, ""},
        {"PipeKeyVersion02", std::string(100, 'y') + key02, true, 100, ""},
    };
}

// The parameterized cases run under the suite name Cases/RunInSkipping, so the plain TEST further
// down can use the bare name without a clash of fixtures.
class RunInSkipping : public ::testing::TestWithParam<SkipCase> {};

TEST_P(RunInSkipping, LengthAndPosition) {
    SkipCase const& c = GetParam();
    // The extra bytes show whether the skipper took more than the run-in. They also mean that the
    // Empty case reads four bytes that hold no key, not a stream of length zero.
    std::string const data = c.input + "tail";
    PipeBuf pipe(data);
    std::istringstream seekable(data);
    std::istream piped(&pipe);
    std::istream& in = c.pipe ? piped : static_cast<std::istream&>(seekable);
    RecordingErrorHandler errors;
    MXFRunInSkipper skipper(&errors);
    if (c.expected < 0) {
        try {
            skipper.skip(in, 65535);
            FAIL() << "no failure";
        } catch (std::runtime_error const& e) {
            EXPECT_EQ(e.what(), c.failure);
        }
        // A failure must come out both ways, as the exception and as exactly one fatal report with
        // the run-in code.
        ASSERT_EQ(errors.reports.size(), 1u);
        EXPECT_EQ(errors.reports[0].kind, 'F');
        EXPECT_EQ(errors.reports[0].code, labels::RunInProblem);
        return;
    }
    EXPECT_EQ(skipper.skip(in, 65535), unsigned(c.expected));
    // The stream stands at the key, whatever its version byte.
    std::string rest(std::istreambuf_iterator<char>(in), {});
    // The skipper has to read the key to recognise it, yet the key must still be there for the
    // next reader, on a pipe too. For Pipe512 the rest is the 16 key bytes followed by "tail".
    EXPECT_EQ(rest, data.substr(std::size_t(c.expected)));
    EXPECT_TRUE(errors.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RunInSkipping, ::testing::ValuesIn(skipCases()),
                         [](::testing::TestParamInfo<SkipCase> const& i) {
                             return std::string(i.param.name);
                         });

// The data would give a run-in of 0, so only the failbit can cause the failure. It has its own
// text and code, to keep a bad stream apart from a bad run-in.
TEST(RunInSkipping, StreamAlreadyFailed) {
    std::istringstream in(HeaderKeyBytes);
    in.setstate(std::ios_base::failbit);
    RecordingErrorHandler errors;
    try {
        MXFRunInSkipper(&errors).skip(in, 65535);
        FAIL();
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "input stream is not good()");
    }
    EXPECT_EQ(errors.reports.at(0).code, labels::InputReadFailed);
}

// ---- whole files -------------------------------------------------------------------------------

// The essence of every partition as the reader delivers it: elements with their lengths and, for
// individual items, the digest of their values.
class EssenceDigests : public DullKLVHandler {
public:
    std::vector<std::string> lines;
    int streams = 0;
    void startStream(bool) override { ++streams; }
    // value_ owns the bytes the reader fills in. It isn't resized before the next item starts, so
    // the pointer handed out stays valid until endIndividualItem() digests it. For a length of 0
    // that pointer may be null.
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override {
        current_ = key.toString() + " " + std::to_string(length);
        value_.assign(length, 0);
        buffer = value_.data();
        return true;
    }
    // Key, length and eight upper-case hex digits, separated by blanks, the same text that the
    // fixture test puts together from the independent reader's output.
    void endIndividualItem(KLVKey const&) override {
        char d[12];
        std::snprintf(d, sizeof d, "%08X",
                      crc32(reinterpret_cast<unsigned char const*>(value_.data()), value_.size()));
        lines.push_back(current_ + " " + d);
    }
    // Packs and sets are listed without a digest, so their values are declined with false. The
    // expected lines leave the digest out for the same keys.
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*&) override {
        lines.push_back(key.toString() + " " + std::to_string(length));
        return false;
    }
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType, LocalLengthType) override {
        lines.push_back(key.toString() + " " + std::to_string(length));
        return false;
    }

private:
    std::string current_;
    std::vector<char> value_;
};

// All that one read leaves behind. The handlers append to their lists, so each read needs a fresh
// object; an empty `thrown` means that no exception came.
struct FileRead {
    RecordingStructure structure;
    EssenceDigests essence;
    RecordingErrorHandler errors;
    std::string thrown;
};

// The reader is given pointers into r, which outlives it. An exception is kept as text, so a
// caller can still look at what was recorded before it.
void readWhole(std::istream& in, FileRead& r) {
    MXFReader reader;
    reader.setStructureHandler(&r.structure);
    reader.setEssenceHandler(&r.essence);
    reader.setErrorHandler(&r.errors);
    try {
        reader.read(in);
    } catch (std::exception const& e) {
        r.thrown = e.what();
    }
}

std::vector<std::string> errorsOf(FileRead const& r) {
    std::vector<std::string> out;
    for (auto const& e : r.errors.reports)
        if (e.kind != 'W')
            out.push_back(std::string(1, e.kind) + " " + e.text);
    return out;
}

class FixtureRead : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureRead, AgreesWithTheIndependentReader) {
    std::string const path = Fixtures + "/" + GetParam();
    std::ifstream in(path, std::ios::binary);
    FileRead r;
    readWhole(in, r);
    EXPECT_EQ(r.thrown, "");
    EXPECT_EQ(errorsOf(r), std::vector<std::string>{});
    for (auto const& e : r.errors.reports)
        EXPECT_NE(e.code[1], 0x4C) << e.text; // no structure finding, not even a warning

    int status = -1;
    // The second opinion comes from a separate Python program, run on the same path. Its status is
    // asserted before its lines are used, so a failed run can't pass for an empty file.
    auto const facts =
        lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "structure", "--digests", path}, &status));
    ASSERT_EQ(status, 0);
    std::vector<std::string> partitions{"startStream"};
    std::vector<std::string> elements;
    std::map<std::string, int> firstKeyCount;
    std::string firstKey;
    int editUnits = 0;
    // The first word of a line tells its kind: X gives a partition's offset and kind, G an essence
    // element, Y the random index. Other lines are passed over.
    for (auto const& line : facts) {
        std::istringstream f(line);
        std::string tag;
        f >> tag;
        if (tag == "X") {
            uint64_t offset = 0;
            std::string kind;
            f >> offset >> kind;
            // The program prints the kind in hexadecimal and the kit's events carry it in decimal,
            // so "02" has to become "2" before the two can be compared.
            partitions.push_back("startPartition " + std::to_string(std::stoi(kind, nullptr, 16)));
            partitions.push_back(std::to_string(offset));
        } else if (tag == "G") {
            std::string sid, offset, k, length, digest;
            f >> sid >> offset >> k >> length >> digest;
            bool const individual = k.compare(0, 14, "06.0E.2B.34.01") == 0;
            elements.push_back(k + " " + length + (individual ? " " + digest : ""));
            // A byte takes three characters in the dotted text, so position 24 is byte 8 and the
            // eleven characters are bytes 8 to 11. Starting there leaves the version byte out of
            // the comparison.
            bool const fill = k.compare(24, 11, "03.01.02.10") == 0;
            if (!fill && firstKey.empty())
                firstKey = k;
            // The first element that isn't fill stands for the start of an edit unit, and each
            // return of its key counts one more.
            if (k == firstKey)
                ++editUnits;
        } else if (tag == "Y" && partitions.back() != "randomIndex") {
            // Y may come on several lines in a row, while the kit delivers the random index as one
            // event, so repeats are folded into one entry.
            partitions.push_back("randomIndex");
        }
    }
    // The kit's partitions: kind and offset (thisPartition, which the validator found correct).
    std::vector<std::string> kit;
    // A partition event reads like "startPartition 2 108 0": kind, pack length, own offset. The
    // pack length is dropped because the expected list has none.
    for (auto const& e : r.structure.events) {
        std::istringstream f(e);
        std::string what;
        f >> what;
        if (what == "startPartition") {
            std::string kind, packLength, self;
            f >> kind >> packLength >> self;
            kit.push_back("startPartition " + kind);
            kit.push_back(self);
        } else if (what == "startStream" || what == "randomIndex") {
            kit.push_back(what);
        }
    }
    EXPECT_EQ(kit, partitions);
    EXPECT_EQ(r.essence.lines, elements);
    // Without this, a file in which no unit was found would let the splitter's count below agree
    // as 0 with 0.
    EXPECT_GT(editUnits, 0);

    // Edit units by the generic-container splitter, through the reader.
    struct Counter : DullMXFGCStructureHandler {
        int units = 0;
        void startEditUnit() override { ++units; }
    } counter;
    MXFGCSplitter gc(&counter, nullptr, nullptr);
    RecordingErrorHandler gcErrors;
    gc.setErrorHandler(&gcErrors);
    // A second reader with the essence handler alone. An exception isn't caught here and so fails
    // the test.
    MXFReader reader;
    reader.setEssenceHandler(&gc);
    std::ifstream again(path, std::ios::binary);
    reader.read(again);
    EXPECT_EQ(counter.units, editUnits);
    for (auto const& e : gcErrors.reports)
        EXPECT_EQ(e.kind, 'W') << e.text;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRead,
                         ::testing::Values("mpeg2.mxf", "h264.mxf", "d10.mxf", "dropframe.mxf",
                                           "d10long.mxf"),
                         [](::testing::TestParamInfo<std::string> const& i) {
                             // Test names can't hold a dot, so "mpeg2.mxf" becomes "mpeg2".
                             return i.param.substr(0, i.param.find('.'));
                         });

struct Variation {
    char const* name;
    std::size_t runIn;
    bool pipe;
    bool version02;
};

class FileVariation : public ::testing::TestWithParam<Variation> {};

TEST_P(FileVariation, ReadsLikeTheOriginal) {
    Variation const& v = GetParam();
    std::string const original = readFileBytes(Fixtures + "/mpeg2.mxf");
    FileRead plain;
    {
        std::istringstream in(original);
        readWhole(in, plain);
    }
    ASSERT_EQ(plain.thrown, "");

    std::string changed = original;
    // This has to come before the run-in is put in front; afterwards index 7 would be a run-in
    // byte and the key would stay as it was.
    if (v.version02)
        changed[7] = 0x02;
    std::string runIn;
    // The bytes run from 0x20 to 0x5F and repeat. 0x06, the key's first byte, is not among them,
    // so no key can seem to begin inside the run-in.
    for (std::size_t i = 0; i < v.runIn; ++i)
        runIn += char(0x20 + i % 64);
    changed = runIn + changed;
    PipeBuf pipe(changed);
    std::istringstream seekable(changed);
    std::istream piped(&pipe);
    FileRead r;
    readWhole(v.pipe ? piped : static_cast<std::istream&>(seekable), r);
    EXPECT_EQ(r.thrown, "");
    // The events carry partition offsets, which count from the end of the run-in, so they must be
    // equal even with 2048 bytes in front.
    EXPECT_EQ(r.structure.events, plain.structure.events);
    EXPECT_EQ(r.essence.lines, plain.essence.lines);
    // OP1a is a generalized pattern: a run-in is reported once per partition pack, nothing else is.
    std::vector<std::string> expected;
    if (v.runIn)
        for (auto const& e : plain.structure.events)
            if (e.rfind("startPartition", 0) == 0)
                expected.push_back("E generalized operational pattern with run-in");
    EXPECT_EQ(errorsOf(r), expected);
    for (auto const& e : r.errors.reports)
        if (e.kind == 'E') {
            EXPECT_EQ(e.code, labels::RunInProblem);
        }
}

INSTANTIATE_TEST_SUITE_P(Variations, FileVariation,
                         ::testing::Values(Variation{"RunIn2048", 2048, false, false},
                                           Variation{"RunIn2048Pipe", 2048, true, false},
                                           Variation{"HeaderKeyVersion02", 0, false, true},
                                           Variation{"HeaderKeyVersion02WithRunIn", 512, true, true}),
                         [](::testing::TestParamInfo<Variation> const& i) {
                             return std::string(i.param.name);
                         });

// With skipping turned off the 'x' bytes are taken for the start of the KLV data. The read must
// throw, and the last report must be the fatal one.
TEST(MXFReader, WithoutSkippingARunInFails) {
    std::string const data = std::string(512, 'x') + readFileBytes(Fixtures + "/mpeg2.mxf");
    std::istringstream in(data);
    MXFReader reader;
    reader.setSkipRunIn(false);
    RecordingErrorHandler errors;
    reader.setErrorHandler(&errors);
    EXPECT_THROW(reader.read(in), std::exception);
    ASSERT_FALSE(errors.reports.empty());
    EXPECT_EQ(errors.reports.back().kind, 'F');
}

} // namespace
