// The KLV walker and the in-place header edits: ffmpeg's files checked by the independent reader
// st377.py and cmp, hand-made files for the edge cases, and seeded mutations on scratch copies.
#include <mxfutil/MxfKlvParser.h>
#include <mxfutil/MxfUtil.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

using testing_support::TempRootGuard;

std::string run(std::string const& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

boost::shared_ptr<std::fstream> openRW(std::string const& path) {
    return boost::shared_ptr<std::fstream>(
        new std::fstream(path, std::ios_base::in | std::ios_base::out | std::ios_base::binary));
}

std::string const SequenceKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.0F.00";
std::string const SourceClipKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.11.00";
std::string const TimecodeKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.14.00";
std::set<std::string> const EssenceStarts = {"06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00",
                                             "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00",
                                             "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.10.03.00"};

// One item value as st377.py reports it.
struct Item {
    std::string setKey;
    uint64_t setOffset;
    bool beforeEssence;
    bool firstOfTagInSet;
    uint64_t offset;
    unsigned tag;
    std::string hex;
};

std::vector<Item> itemsOf(std::string const& path) {
    std::istringstream lines(
        run(std::string(MXFUTIL_PYTHON) + " " + MXFUTIL_ST377 + " dump --values '" + path + "'"));
    std::vector<Item> items;
    std::string line, setKey;
    uint64_t setOffset = 0;
    bool beforeEssence = true;
    std::set<unsigned> seen;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind;
        f >> kind;
        if (kind == "E") {
            uint64_t offset;
            std::string key;
            f >> offset >> key;
            if (EssenceStarts.count(key))
                beforeEssence = false;
        } else if (kind == "S") {
            f >> setOffset >> setKey;
            seen.clear();
        } else if (kind == "V") {
            Item item{setKey, setOffset, beforeEssence, false, 0, 0, ""};
            f >> item.offset >> std::hex >> item.tag >> item.hex;
            item.firstOfTagInSet = seen.insert(item.tag).second;
            items.push_back(item);
        }
    }
    return items;
}

std::string hexValue(uint64_t value, std::size_t bytes) {
    std::string out;
    char b[3];
    for (std::size_t i = 0; i < bytes; ++i) {
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>((value >> (8 * (bytes - 1 - i))) & 0xFF));
        out += b;
    }
    return out;
}

struct EditCase {
    char const* name;
    char const* fixture;
    unsigned tag;
    std::set<std::string> sets;
    uint64_t value;
    int (MxfUtil::*edit)(boost::shared_ptr<std::fstream>, uint64_t);
};

class FfmpegFile : public ::testing::TestWithParam<EditCase> {};

TEST_P(FfmpegFile, EditsEveryMatchingSetBeforeTheEssenceAndNothingElse) {
    EditCase const& c = GetParam();
    TempRootGuard root;
    std::string const original = std::string(MXFUTIL_FIXTURES) + "/" + c.fixture;
    std::string const copy = (root.root() / c.fixture).string();
    TempRootGuard::writeFile(copy, TempRootGuard::readFile(original));

    std::vector<Item> const before = itemsOf(copy);
    ASSERT_FALSE(before.empty());
    auto stream = openRW(copy);
    stream->seekp(100);
    MxfUtil util;
    EXPECT_EQ((util.*c.edit)(stream, c.value), 0);
    EXPECT_EQ(stream->tellp(), std::streampos(100)) << "the write position is put back";
    stream->close();

    std::vector<Item> const after = itemsOf(copy);
    ASSERT_EQ(after.size(), before.size());
    std::map<uint64_t, std::size_t> allowed; // offset of an edited value -> its length
    std::size_t edited = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        Item const& b = before[i];
        bool const target = b.beforeEssence && b.firstOfTagInSet && b.tag == c.tag && c.sets.count(b.setKey);
        if (target) {
            EXPECT_EQ(after[i].hex, hexValue(c.value, b.hex.size() / 2)) << b.setKey << " at " << b.setOffset;
            allowed[b.offset] = b.hex.size() / 2;
            ++edited;
        } else {
            EXPECT_EQ(after[i].hex, b.hex) << b.setKey << " at " << b.setOffset << " tag " << b.tag;
        }
    }
    EXPECT_GE(edited, 2u);

    // cmp -l: every changed byte lies inside an edited property value.
    std::istringstream changes(run("cmp -l '" + original + "' '" + copy + "'"));
    std::string line;
    std::size_t changed = 0;
    while (std::getline(changes, line)) {
        uint64_t const at = std::stoull(line) - 1;
        auto it = allowed.upper_bound(at);
        ASSERT_NE(it, allowed.begin()) << "byte " << at << " changed";
        --it;
        EXPECT_LT(at, it->first + it->second) << "byte " << at << " changed";
        ++changed;
    }
    EXPECT_GT(changed, 0u);
}

std::set<std::string> const DurationSets = {SequenceKey, SourceClipKey, TimecodeKey};
std::set<std::string> const TimecodeSets = {TimecodeKey};

INSTANTIATE_TEST_SUITE_P(
    Edits, FfmpegFile,
    ::testing::Values(
        EditCase{"Mpeg2Duration", "mpeg2.mxf", 0x0202, DurationSets, 0x0102030405060708ULL,
                 &MxfUtil::changeDuration},
        EditCase{"Mpeg2Start", "mpeg2.mxf", 0x1501, TimecodeSets, 123456, &MxfUtil::changeStart},
        EditCase{"Mpeg2DropFrame", "mpeg2.mxf", 0x1503, TimecodeSets, 1, &MxfUtil::changeDF},
        EditCase{"D10Duration", "d10.mxf", 0x0202, DurationSets, 648000, &MxfUtil::changeDuration},
        EditCase{"D10Start", "d10.mxf", 0x1501, TimecodeSets, 90000, &MxfUtil::changeStart}),
    [](auto const& info) { return std::string(info.param.name); });

// Hand-made files: KLV triplets and 2-byte-tag local sets.
std::string bytesOfKey(std::string const& dotted) {
    std::string out;
    for (std::size_t i = 0; i < dotted.size(); i += 3)
        out += static_cast<char>(std::stoi(dotted.substr(i, 2), nullptr, 16));
    return out;
}

std::string klv(std::string const& key, std::string const& value, int form = 0x83) {
    std::string length;
    if (form < 0x80) {
        length = std::string(1, static_cast<char>(value.size()));
    } else {
        int const n = form & 0x7F;
        length = std::string(1, static_cast<char>(form));
        for (int i = n - 1; i >= 0; --i)
            length += static_cast<char>(i < 8 ? (static_cast<uint64_t>(value.size()) >> (8 * i)) & 0xFF : 0);
    }
    return bytesOfKey(key) + length + value;
}

std::string item(unsigned tag, std::string const& value) {
    return std::string{static_cast<char>(tag >> 8), static_cast<char>(tag & 0xFF),
                       static_cast<char>(value.size() >> 8), static_cast<char>(value.size() & 0xFF)} +
           value;
}

std::string u64(uint64_t v, std::size_t n = 8) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += static_cast<char>((v >> (8 * (n - 1 - i))) & 0xFF);
    return out;
}

std::string const SystemItemKey = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00";
std::string const FillKey = "06.0E.2B.34.01.01.01.02.03.01.02.10.01.00.00.00";

std::string timecodeSet(uint64_t start, uint64_t duration, int dropFrame) {
    return klv(TimecodeKey, item(0x3C0A, std::string(16, 'u')) + item(0x0202, u64(duration)) +
                                item(0x1501, u64(start)) + item(0x1502, u64(25, 2)) +
                                item(0x1503, std::string(1, static_cast<char>(dropFrame))));
}

class HandMade : public ::testing::Test {
protected:
    std::string put(std::string const& bytes) {
        path = (root.root() / "made.mxf").string();
        TempRootGuard::writeFile(path, bytes);
        return path;
    }
    std::string get() { return TempRootGuard::readFile(path); }
    TempRootGuard root;
    std::string path;
};

TEST_F(HandMade, TimecodeComponentsAfterTheFirstSystemItemAreLeftAlone) {
    std::string const first = timecodeSet(0, 10, 0);
    std::string const second = timecodeSet(0, 10, 0);
    std::string const later = timecodeSet(0, 10, 0);
    std::string const file = first + klv(FillKey, "xx", 0x02) + second + klv(SystemItemKey, "sys") + later;
    put(file);
    MxfUtil util;
    EXPECT_EQ(util.changeStart(openRW(path), 0x1122334455667788ULL), 0);
    EXPECT_EQ(util.changeDF(openRW(path), 1), 0);
    std::string const edited = timecodeSet(0x1122334455667788ULL, 10, 1);
    EXPECT_EQ(get(), edited + klv(FillKey, "xx", 0x02) + edited + klv(SystemItemKey, "sys") + later);
}

TEST_F(HandMade, OnlyTheFirstOccurrenceOfTheTagAndOnlyLengthsOneToEight) {
    std::string const set = item(0x0202, u64(1)) + item(0x0202, u64(2));
    std::string const odd = item(0x0202, std::string(9, 'n'));
    std::string const empty = item(0x0202, "");
    std::string const four = item(0x0202, u64(0, 4));
    put(klv(SequenceKey, set) + klv(SourceClipKey, odd) + klv(SourceClipKey, empty) +
        klv(SequenceKey, four, 0x10));
    MxfUtil util;
    EXPECT_EQ(util.changeDuration(openRW(path), 0xAABBCCDDEEFF0011ULL), 0);
    EXPECT_EQ(get(), klv(SequenceKey, item(0x0202, u64(0xAABBCCDDEEFF0011ULL)) + item(0x0202, u64(2))) +
                         klv(SourceClipKey, odd) + klv(SourceClipKey, empty) +
                         klv(SequenceKey, item(0x0202, u64(0xEEFF0011, 4)), 0x10))
        << "a short-form set is walked and edited like a long-form one";
}

TEST_F(HandMade, WalkEndsAtUnreadableLengthsAndCutFiles) {
    struct Case {
        char const* name;
        std::string tail;
    };
    std::string const after = timecodeSet(0, 1, 0);
    for (Case const& c :
         {Case{"Indefinite0x80", bytesOfKey(FillKey) + std::string(1, '\x80') + "abc"},
          Case{"NineLengthBytes", bytesOfKey(FillKey) + std::string(1, '\x89') + std::string(9, '\0')},
          Case{"LengthBeyondStreamOffsets", bytesOfKey(FillKey) + "\x88\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xF0"},
          Case{"CutInKey", bytesOfKey(FillKey).substr(0, 10)},
          Case{"CutInLength", bytesOfKey(FillKey) + "\x84\x00"}}) {
        std::string const head = timecodeSet(0, 1, 0);
        std::string const file = head + c.tail + (c.tail.size() > 20 ? after : std::string());
        put(file);
        MxfUtil util;
        EXPECT_EQ(util.changeStart(openRW(path), 7), 0) << c.name;
        std::string const expected = timecodeSet(7, 1, 0) + file.substr(head.size());
        EXPECT_EQ(get(), expected) << c.name << ": the set before is edited, nothing after";
    }
}

TEST_F(HandMade, NoEssenceWalksToTheEnd) {
    put(timecodeSet(0, 1, 0) + klv(FillKey, std::string(300, 'f'), 0x82) + timecodeSet(0, 1, 0));
    MxfUtil util;
    EXPECT_EQ(util.changeDuration(openRW(path), 99), 0);
    EXPECT_EQ(get(),
              timecodeSet(0, 99, 0) + klv(FillKey, std::string(300, 'f'), 0x82) + timecodeSet(0, 99, 0));
}

TEST_F(HandMade, StreamNotGoodIsRefusedWithoutWriting) {
    std::string const file = timecodeSet(0, 1, 0);
    put(file);
    auto stream = openRW(path);
    stream->setstate(std::ios_base::failbit);
    MxfUtil util;
    EXPECT_EQ(util.changeStart(stream, 5), -1);
    EXPECT_EQ(util.changeStart(boost::shared_ptr<std::fstream>(), 5), -1);
    auto closed = boost::shared_ptr<std::fstream>(new std::fstream);
    EXPECT_EQ(util.changeStart(closed, 5), 0) << "a closed stream is good: nothing walks";
    EXPECT_EQ(get(), file);
}

TEST_F(HandMade, SetLongerThanTheFileIsReadAndWrittenOnlyWithinTheFile) {
    // The set claims 1 MiB; only its first item is present.
    std::string const present = item(0x1501, u64(0)) + item(0x0202, std::string(2, 'x'));
    std::string const file = bytesOfKey(TimecodeKey) + std::string("\x83\x10\x00\x00", 4) + present;
    put(file);
    MxfUtil util;
    EXPECT_EQ(util.changeStart(openRW(path), 0x55), 0);
    std::string const out = get();
    EXPECT_EQ(out.size(), file.size());
    EXPECT_EQ(out, bytesOfKey(TimecodeKey) + std::string("\x83\x10\x00\x00", 4) + item(0x1501, u64(0x55)) +
                       item(0x0202, "xx"));
    // An item whose value runs past the end is never written.
    std::string const cut =
        bytesOfKey(TimecodeKey) + std::string("\x83\x10\x00\x00", 4) + item(0x1501, u64(0)).substr(0, 8);
    put(cut);
    EXPECT_EQ(util.changeStart(openRW(path), 0x55), 0);
    EXPECT_EQ(get(), cut);
}

TEST_F(HandMade, ParserReportsShortAndLongFormsAndPositions) {
    std::string const a = klv(FillKey, "abc", 0x03);
    std::string const b = klv(FillKey, std::string(200, 'b'), 0x81);
    std::string const c = klv(FillKey, "c", 0x88);
    put(a + b + c);
    auto stream = openRW(path);
    MxfKlvParser parser(stream);
    unsigned char key[MxfKlvParser::KeyBufferSize];
    uint64_t length = 0;
    ASSERT_TRUE(parser.getFirstKey(key, &length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(stream->tellg(), std::streampos(17));
    EXPECT_EQ(parser.position(), a.size());
    ASSERT_TRUE(parser.getNextKey(key, &length));
    EXPECT_EQ(length, 200u);
    EXPECT_EQ(key[16], 0x81);
    EXPECT_EQ(key[17], 200);
    ASSERT_TRUE(parser.getNextKey(key, &length));
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(key[16], 0x88);
    EXPECT_FALSE(parser.getNextKey(key, &length));
    parser.seekPos(a.size());
    ASSERT_TRUE(parser.getNextKey(key, &length));
    EXPECT_EQ(length, 200u);
    EXPECT_FALSE(parser.getNextKey(nullptr, &length));
    EXPECT_FALSE(MxfKlvParser(boost::shared_ptr<std::fstream>()).getFirstKey(key, &length));
}

TEST_F(HandMade, GetTagValReadsBigEndianAndKeepsThePosition) {
    std::string const set = item(0x3C0A, std::string(16, 'u')) + item(0x1501, u64(0x0102030405060708ULL)) +
                            item(0x1503, std::string(1, '\x01')) + item(0x0001, std::string(10, '\x11'));
    put(klv(TimecodeKey, set));
    auto stream = openRW(path);
    MxfKlvParser parser(stream);
    unsigned char key[MxfKlvParser::KeyBufferSize];
    uint64_t length = 0;
    ASSERT_TRUE(parser.getFirstKey(key, &length));
    MxfUtil util;
    util.setFile(stream);
    uint64_t value = 0;
    EXPECT_EQ(util.getTagVal(0x1501, &value, length), 1);
    EXPECT_EQ(value, 0x0102030405060708ULL);
    EXPECT_EQ(stream->tellg(), std::streampos(20));
    EXPECT_EQ(util.getTagVal(0x1503, &value, length), 1);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(util.getTagVal(0x0001, &value, length), 1);
    EXPECT_EQ(value, 0x1111111111111111ULL) << "the last 8 of 10 bytes";
    EXPECT_EQ(util.getTagVal(0x0202, &value, length), 0);
    EXPECT_EQ(value, 0u);
}

// Seeded mutations of the header of ffmpeg's file, each on a scratch copy: the walker and the edits
// end without a fault and never change the file's size.
TEST(Mutations, WalkerAndEditsOnScratchCopies) {
    TempRootGuard root;
    std::string const original = TempRootGuard::readFile(std::string(MXFUTIL_FIXTURES) + "/mpeg2.mxf");
    ASSERT_GT(original.size(), 8192u);
    std::string const path = (root.root() / "scratch.mxf").string();
    std::mt19937 random(20240531);
    unsigned char const interesting[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0x83, 0x88, 0x89, 0xFF};
    for (int round = 0; round < 400; ++round) {
        std::string bytes = original;
        int const changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            std::size_t const at = random() % 8192;
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes[at] = static_cast<char>(interesting[random() % sizeof interesting]);
                break;
            default:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
            }
        }
        if (round % 5 == 0)
            bytes.resize(random() % 8192);
        TempRootGuard::writeFile(path, bytes);
        MxfUtil util;
        EXPECT_EQ(util.changeDuration(openRW(path), 1000), 0);
        EXPECT_EQ(util.changeStart(openRW(path), 2000), 0);
        EXPECT_EQ(util.changeDF(openRW(path), 1), 0);
        auto stream = openRW(path);
        MxfKlvParser parser(stream);
        unsigned char key[MxfKlvParser::KeyBufferSize];
        uint64_t length = 0;
        util.setFile(stream);
        int steps = 0;
        for (bool more = parser.getFirstKey(key, &length); more && steps < 100000;
             more = parser.getNextKey(key, &length), ++steps) {
            uint64_t value = 0;
            util.getTagVal(0x0202, &value, length);
        }
        stream->close();
        ASSERT_EQ(TempRootGuard::readFile(path).size(), bytes.size()) << "round " << round;
    }
}

} // namespace
