// The random-access reader on files the kit writes, on ffmpeg's and on a sparse file beyond 4 GiB:
// partitions as the independent reader lists them, edit units across partition boundaries exactly
// as sequential reading delivers them, index positions as the independent reader finds them; files
// cut before their footer; random indexes that cannot be trusted; seeded mutations.
#include "MXFRandomReader.h"
#include "MXFReader.h"
#include "RandomAccessFiles.h"
#include "ReaderLabels.h"

#include <wtqx/FileDevice.h>

#include <fixtures/TempRoot.h>

#include <filesystem>

using namespace kittest;

namespace {

class RandomReader : public testing_support::TempRoot {
protected:
    std::string file(char const* name) const { return (tempRoot.root() / name).string(); }
};

// Every non-fill essence element of the file, read front to back.
std::vector<std::pair<std::string, std::string>> sequentialElements(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    ElementCollector collector;
    MXFReader reader;
    reader.setEssenceHandler(&collector);
    reader.read(in);
    return collector.elements;
}

void expectSamePartitions(MXFRandomReader const& reader, IndependentStructure const& s,
                          std::string const& what) {
    auto const& entries = reader.getPartitions().entries;
    ASSERT_EQ(entries.size(), s.partitions.size()) << what;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].offset, s.partitions[i].offset) << what << " " << i;
        EXPECT_EQ(entries[i].key[13], s.partitions[i].kind) << what << " " << i;
        EXPECT_EQ(entries[i].value.bodySID, s.partitions[i].bodySID) << what << " " << i;
        EXPECT_EQ(entries[i].packLength, s.partitions[i].packLength) << what << " " << i;
    }
}

// File positions of the index entries, as readIndex delivers them with absolute offsets.
std::vector<uint64_t> absoluteIndex(MXFRandomReader& reader) {
    struct Collect : MXFIndexHandler {
        std::vector<uint64_t> positions;
        int runs = 0;
        void startIndex() override { ++runs; }
        void endIndex() override {}
        void handle(MXFIndexTableSegment const& s) override {
            for (auto const& e : s.indexEntryArray)
                positions.push_back(e.streamOffset);
        }
    } collect;
    reader.setIndexHandler(&collect);
    reader.readIndex(0, true);
    reader.resetIndexHandler();
    EXPECT_EQ(collect.runs, 1);
    return collect.positions;
}

// Positions of the elements that begin edit units, as the independent reader finds them.
std::vector<uint64_t> editUnitStarts(IndependentStructure const& s, KLVKey const& first) {
    std::vector<uint64_t> out;
    for (auto const& e : s.bodyElements)
        if (e.second == first.toString())
            out.push_back(e.first);
    return out;
}

void expectEditUnitsAsSequential(MXFRandomReader& reader, std::string const& path, uint64_t start,
                                 int64_t count, std::size_t elementsPerUnit, int streams) {
    auto const all = sequentialElements(path);
    ElementCollector collector;
    reader.setEssenceHandler(&collector);
    reader.readEditUnits(1, start, count);
    reader.resetEssenceHandler();
    std::size_t const from = std::size_t(start) * elementsPerUnit;
    std::size_t const to = count < 0 ? all.size() : std::size_t(start + uint64_t(count)) * elementsPerUnit;
    ASSERT_LE(to, all.size());
    typedef std::vector<std::pair<std::string, std::string>> Elements;
    Elements const expected(all.begin() + long(from), all.begin() + long(to));
    EXPECT_TRUE(collector.elements == expected)
        << collector.elements.size() << " elements, not " << expected.size() << " " << path << " " << start
        << "+" << count;
    EXPECT_EQ(collector.streams, streams) << path << " " << start << "+" << count;
}

// Positional reads of a file through the kit's file device, counted.
class CountingRanges : public MXFRangeSource {
public:
    explicit CountingRanges(std::string const& path) : path_(path) { device_.open(path, std::ios::in); }
    std::size_t readAt(uint64_t offset, char* data, std::size_t n) override {
        ++reads;
        asked += n;
        std::streamsize const got = device_.read_at(std::streamoff(offset), data, std::streamsize(n));
        return got > 0 ? std::size_t(got) : 0;
    }
    int64_t size() override { return int64_t(std::filesystem::file_size(path_)); }

    int reads = 0;
    uint64_t asked = 0;

private:
    std::string path_;
    wtqx::file_device device_;
};

// Reports with the file position the reader's locator gave for each.
class PositionedErrors : public ErrorHandler {
public:
    std::vector<std::string> reports;
    void setLocator(Locator const& locator) override { locator_ = &locator; }
    void startStream() override {}
    void endStream() override {}
    void warning(util::uuid const&, std::string const& t) override { add('W', t); }
    void error(util::uuid const&, std::string const& t) override { add('E', t); }
    void fatalError(util::uuid const&, std::string const& t) override { add('F', t); }

private:
    void add(char kind, std::string const& text) {
        reports.push_back(std::string(1, kind) + "@" +
                          (locator_ ? std::to_string(std::streamoff(locator_->getPosition())) : "?") + " " +
                          text);
    }
    Locator const* locator_ = nullptr;
};

void cutAt(std::string const& from, std::string const& to, uint64_t size) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(to, size);
}

} // namespace

TEST_F(RandomReader, KitFileWithBodyPartitionsAndCompleteFooterIndex) {
    std::string const path = file("kit.mxf");
    writeKitFile(path);
    auto const s = independentStructure(path);
    ASSERT_EQ(s.partitions.size(), 5u);
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    RecordingErrorHandler errors;
    RecordingStructure structure;
    reader.setErrorHandler(&errors);
    reader.setStructureHandler(&structure);
    reader.open(in);
    expectSamePartitions(reader, s, "complete");
    // One startPartition per random index entry, and nothing the validator objects to.
    EXPECT_EQ(std::count_if(structure.events.begin(), structure.events.end(),
                            [](std::string const& e) { return e.rfind("startPartition", 0) == 0; }),
              5);
    EXPECT_EQ(structure.events.back(), "endStream 0");
    EXPECT_TRUE(errors.reports.empty()) << (errors.reports.empty() ? "" : errors.reports[0].text);
    // The footer's complete index replaced the body partitions' segments.
    ASSERT_EQ(reader.getSegments().size(), 1u);
    EXPECT_EQ(reader.getSegments()[0].indexDuration, 60);
    EXPECT_EQ(absoluteIndex(reader), editUnitStarts(s, PictureKey));
    expectEditUnitsAsSequential(reader, path, 23, 5, 2, 2);
    expectEditUnitsAsSequential(reader, path, 0, 1, 2, 1);
    expectEditUnitsAsSequential(reader, path, 55, 5, 2, 1); // up to the last edit unit
    expectEditUnitsAsSequential(reader, path, 10, -1, 2, 3);
    EXPECT_EQ(assertionText([&] { reader.readEditUnits(1, 60, 1); }),
              "assertion failure: found edit unit in index");
}

TEST_F(RandomReader, KitFileCutBeforeItsFooterIsFoundFromTheEnd) {
    std::string const complete = file("kit.mxf");
    writeKitFile(complete);
    uint64_t const footer = independentStructure(complete).partitions.back().offset;
    std::string const path = file("cut.mxf");
    cutAt(complete, path, footer);
    auto const s = independentStructure(path);
    ASSERT_EQ(s.partitions.size(), 4u);

    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    RecordingErrorHandler errors;
    reader.setErrorHandler(&errors);
    reader.setStream(in);
    reader.clear();
    reader.initialize(true);
    expectSamePartitions(reader, s, "cut");
    // The last body is more than the first chunk back: one chunk was searched in vain.
    ASSERT_FALSE(errors.reports.empty());
    EXPECT_EQ(errors.reports[0].kind, 'W');
    EXPECT_EQ(errors.reports[0].code, labels::PartitionPackNotFound);
    EXPECT_EQ(errors.reports[0].text, "partition pack not found in chunk");
    // Each body's own segment now.
    EXPECT_EQ(reader.getSegments().size(), 3u);
    EXPECT_EQ(absoluteIndex(reader), editUnitStarts(s, PictureKey));
    expectEditUnitsAsSequential(reader, path, 23, 5, 2, 2);
    expectEditUnitsAsSequential(reader, path, 48, 12, 2, 2);

    // Opened without the search: the header and the partition right after it.
    MXFRandomReader opened;
    std::ifstream again(path, std::ios::binary);
    opened.open(again);
    ASSERT_EQ(opened.getPartitions().entries.size(), 2u);
    EXPECT_EQ(opened.getPartitions().entries[1].offset, s.partitions[1].offset);
    // Initialising again with the search keeps what is known and finds the rest.
    opened.initialize(true);
    expectSamePartitions(opened, s, "cut, known header and first body");
    EXPECT_EQ(opened.getSegments().size(), 3u);
    EXPECT_EQ(absoluteIndex(opened), editUnitStarts(s, PictureKey));
}

TEST_F(RandomReader, FfmpegFileAndItsCutCopy) {
    std::string const path = RandomFixtures + "/mpeg2.mxf";
    auto const s = independentStructure(path);
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    reader.open(in);
    expectSamePartitions(reader, s, "ffmpeg");
    EXPECT_EQ(absoluteIndex(reader), editUnitStarts(s, SystemPackKey));
    std::size_t const perUnit =
        sequentialElements(path).size() / reader.getSegments()[0].indexEntryArray.size();
    expectEditUnitsAsSequential(reader, path, 10, 5, perUnit, 1);

    // ffmpeg's header names its footer: cut off, the footer offset lies past the end and counts as
    // absent, so the file still opens with its header and body.
    std::string const cut = file("cut.mxf");
    cutAt(path, cut, s.partitions.back().offset);
    std::ifstream cutIn(cut, std::ios::binary);
    MXFRandomReader cutReader;
    cutReader.open(cutIn);
    auto const cs = independentStructure(cut);
    expectSamePartitions(cutReader, cs, "ffmpeg cut");
    EXPECT_EQ(cutReader.getPartitions().entries.size(), 2u);
}

TEST_F(RandomReader, SparseFileWithABodyBeyondFourGiB) {
    std::string const path = file("sparse.mxf");
    writeSparseFile(path);
    ASSERT_GT(std::filesystem::file_size(path), uint64_t(1) << 32);
    auto const s = independentStructure(path);
    ASSERT_EQ(s.partitions.size(), 4u);
    EXPECT_EQ(s.partitions[2].offset, SparseSecondBody);
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    reader.open(in);
    expectSamePartitions(reader, s, "sparse");
    EXPECT_EQ(absoluteIndex(reader), editUnitStarts(s, PictureKey));
    expectEditUnitsAsSequential(reader, path, 10, 5, 1, 2);
}

TEST_F(RandomReader, UntrustworthyRandomIndexGivesWayToTheWalk) {
    std::string const original = RandomFixtures + "/mpeg2.mxf";
    auto const s = independentStructure(original);
    std::string const bytes = readFileBytes(original);
    // The random index: its entries end 4 bytes before the end, 12 bytes each, three entries.
    std::size_t const entries = bytes.size() - 4 - 36;
    auto const setOffset = [](std::string& b, std::size_t entry, uint64_t v) {
        for (int i = 0; i < 8; ++i)
            b[entry + 4 + std::size_t(i)] = char((v >> (8 * (7 - i))) & 0xFF);
    };
    struct Case {
        char const* name;
        std::size_t entry;
        uint64_t offset;
    };
    for (Case c : {Case{"backwards", 2, 100}, Case{"past the end", 1, uint64_t(1) << 40},
                   Case{"overflowing", 2, UINT64_MAX}}) {
        std::string changed = bytes;
        setOffset(changed, entries + 12 * c.entry, c.offset);
        std::string const path = file("rip.mxf");
        std::ofstream(path, std::ios::binary) << changed;
        std::ifstream in(path, std::ios::binary);
        MXFRandomReader reader;
        reader.open(in);
        expectSamePartitions(reader, s, c.name);
    }
}

TEST_F(RandomReader, MetadataOfTheChosenPartition) {
    std::string const path = file("kit.mxf");
    writeKitFile(path, 30);
    auto const s = independentStructure(path);
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    reader.open(in);
    RecordingHandler metadata;
    metadata.accept = false;
    reader.setMetadataHandler(&metadata);
    reader.readMetadata(-1);
    ASSERT_GE(metadata.events.size(), 3u);
    EXPECT_EQ(metadata.events[0], "startStream 1@" + std::to_string(s.partitions[0].packLength));
    EXPECT_EQ(metadata.events[2].substr(0, 53), "fpack " + labels::PrimerPackKey.toString());
    EXPECT_EQ(metadata.events.back(), "endStream 0@8704"); // 512 + 8192
    EXPECT_EQ(assertionText([&] { reader.readMetadata(1); }), "");
    EXPECT_EQ(assertionText([&] { reader.readMetadata(9); }), "assertion failure: found partition");

    // An open header without metadata of its own next to a footer that has some.
    MXFPartitionValue v;
    v.kagSize = 1;
    v.headerByteCount = 28;
    MXFPartitionValue header = v;
    header.headerByteCount = 0;
    std::string const head = partitionPack(2, header, 0x01);
    MXFPartitionValue footer = v;
    footer.thisPartition = head.size();
    footer.footerPartition = head.size();
    std::string const tail = partitionPack(4, footer, 0x04);
    std::string const small = file("footer.mxf");
    std::ofstream(small, std::ios::binary)
        << head << tail << primerPack() << randomIndexPack({{0, 0}, {0, head.size()}});
    std::ifstream sin(small, std::ios::binary);
    MXFRandomReader footerReader;
    footerReader.open(sin);
    RecordingHandler footerMetadata;
    footerMetadata.accept = false;
    footerReader.setMetadataHandler(&footerMetadata);
    footerReader.readMetadata(-1);
    ASSERT_GE(footerMetadata.events.size(), 1u);
    EXPECT_EQ(footerMetadata.events[0], "startStream 1@" + std::to_string(head.size() + tail.size()));
}

TEST_F(RandomReader, PreconditionsBeforeInitializing) {
    MXFRandomReader reader;
    EXPECT_EQ(assertionText([&] { reader.initialize(false); }), "assertion failure: has stream");
    EXPECT_EQ(assertionText([&] { reader.readStructure(); }), "assertion failure: is initialized");
    EXPECT_EQ(assertionText([&] { reader.readMetadata(-1); }), "assertion failure: is initialized");
    EXPECT_EQ(assertionText([&] { reader.readEditUnits(0, 0, 1); }), "assertion failure: is initialized");
    EXPECT_EQ(assertionText([&] { reader.readIndex(0, true); }), "assertion failure: is initialized");
    EXPECT_EQ(assertionText([&] { reader.readIndex(0, false); }), "");
    // A failed open leaves the reader empty.
    std::istringstream junk(std::string(100, 'x'));
    EXPECT_THROW(reader.open(junk), std::exception);
    EXPECT_TRUE(reader.getPartitions().entries.empty());
    EXPECT_EQ(reader.getPartitions().runIn, -1);
}

// Seeded mutations of the fixtures: every failure is an exception, never a crash or an endless walk.
TEST_F(RandomReader, MutatedFilesFailCleanly) {
    std::string const kit = file("kit.mxf");
    writeKitFile(kit, 12, 5);
    std::vector<std::string> const sources = {readFileBytes(RandomFixtures + "/mpeg2.mxf"),
                                              readFileBytes(kit)};
    std::mt19937 random(47);
    int opened = 0;
    for (int n = 0; n < 400; ++n) {
        std::string const data = mutate(sources[std::size_t(n) % sources.size()], random);
        std::istringstream in(data);
        MXFRandomReader reader;
        try {
            reader.setStream(in);
            reader.clear();
            reader.initialize(n % 2 == 0);
            ++opened;
            reader.readStructure();
            reader.readIndex(0, true);
            ElementCollector collector;
            reader.setEssenceHandler(&collector);
            reader.readEditUnits(0, 2, 3);
            DullKLVHandler dull;
            reader.setMetadataHandler(&dull);
            reader.readMetadata(-1);
        } catch (std::exception const&) {
        }
    }
    EXPECT_GT(opened, 0);
}

TEST_F(RandomReader, RunInShiftsEveryFilePosition) {
    std::string const plain = file("plain.mxf");
    writeKitFile(plain, 30);
    std::string const path = file("runin.mxf");
    std::ofstream(path, std::ios::binary) << std::string(100, '\x55') << readFileBytes(plain);
    std::ifstream plainIn(plain, std::ios::binary), in(path, std::ios::binary);
    MXFRandomReader a, b;
    a.open(plainIn);
    b.open(in);
    EXPECT_EQ(b.getPartitions().runIn, 100);
    ASSERT_EQ(b.getPartitions().entries.size(), a.getPartitions().entries.size());
    for (std::size_t i = 0; i < a.getPartitions().entries.size(); ++i)
        EXPECT_EQ(b.getPartitions().entries[i].offset, a.getPartitions().entries[i].offset) << i;
    auto expected = absoluteIndex(a);
    for (auto& p : expected)
        p += 100;
    EXPECT_EQ(absoluteIndex(b), expected);
    ElementCollector fromPlain, fromRunIn;
    a.setEssenceHandler(&fromPlain);
    b.setEssenceHandler(&fromRunIn);
    a.readEditUnits(0, 20, 8);
    b.readEditUnits(0, 20, 8);
    EXPECT_TRUE(fromRunIn.elements == fromPlain.elements);
    EXPECT_EQ(fromRunIn.elements.size(), 16u);
    EXPECT_EQ(fromRunIn.streams, 2);
}

// Every ffmpeg fixture: VBE indexes in the footer, D-10's CBE index with the essence in the header
// partition.
TEST_F(RandomReader, FfmpegFixturesAsTheIndependentReaderSeesThem) {
    for (char const* name :
         {"mpeg2.mxf", "h264.mxf", "d10.mxf", "dropframe.mxf", "d10long.mxf", "intra.mxf"}) {
        std::string const path = RandomFixtures + "/" + name;
        auto const s = independentStructure(path);
        std::ifstream in(path, std::ios::binary);
        MXFRandomReader reader;
        reader.open(in);
        expectSamePartitions(reader, s, name);
        auto const starts = editUnitStarts(s, SystemPackKey);
        ASSERT_GE(starts.size(), 4u) << name;
        bool const cbe = reader.getSegments().at(0).editUnitByteCount != 0;
        if (!cbe) {
            EXPECT_EQ(absoluteIndex(reader), starts) << name;
        } else {
            for (std::size_t i = 0; i < starts.size(); ++i)
                EXPECT_EQ(reader.getCalculator().fileOffset(1, int64_t(i)), starts[i]) << name << " " << i;
        }
        // The closed header's metadata, from the first byte after its pack and fill.
        RecordingHandler metadata;
        metadata.accept = false;
        reader.setMetadataHandler(&metadata);
        reader.readMetadata(-1);
        ASSERT_FALSE(metadata.events.empty()) << name;
        EXPECT_EQ(metadata.events[0], "startStream 1@" + std::to_string(s.partitions[0].packLength)) << name;
        std::size_t const perUnit = sequentialElements(path).size() / starts.size();
        expectEditUnitsAsSequential(reader, path, 1, 3, perUnit, 1);
        expectEditUnitsAsSequential(reader, path, starts.size() - 2, 2, perUnit, 1);
    }
}

// Edit units through a positional range source, as the kit's file source gives the random reader:
// the same elements as sequential reading, across partitions and to the end, and each request one
// read of exactly its own bytes.
TEST_F(RandomReader, RangeSourceReadsEachRequestOnce) {
    std::string const path = file("kit.mxf");
    writeKitFile(path);
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    reader.open(in);
    CountingRanges ranges(path);
    reader.setRangeSource(&ranges);
    expectEditUnitsAsSequential(reader, path, 23, 5, 2, 2);
    expectEditUnitsAsSequential(reader, path, 0, 1, 2, 1);
    expectEditUnitsAsSequential(reader, path, 55, 5, 2, 1);
    expectEditUnitsAsSequential(reader, path, 10, -1, 2, 3);
    MXFIndexCalculator const& at = reader.getCalculator();
    for (int64_t unit : {0, 7, 30, 58}) {
        ranges.reads = 0;
        ranges.asked = 0;
        ElementCollector collector;
        reader.setEssenceHandler(&collector);
        reader.readEditUnits(1, uint64_t(unit), 1);
        reader.resetEssenceHandler();
        EXPECT_EQ(collector.elements.size(), 2u) << unit;
        EXPECT_EQ(ranges.reads, 1) << unit;
        EXPECT_EQ(ranges.asked, at.fileOffset(1, unit + 1) - at.fileOffset(1, unit)) << unit;
    }
    // The stream was left where the scan left it: the requests never touched it.
    in.clear();
    std::streampos const before = in.tellg();
    reader.readEditUnits(1, 3, 2);
    EXPECT_EQ(in.tellg(), before);
}

// Seeded mutations read through the stream and through a range source: the same elements, the same
// reports at the same file positions, the same failures.
TEST_F(RandomReader, RangeSourceReadsMutatedFilesAsTheStream) {
    std::string const kit = file("kit.mxf");
    writeKitFile(kit, 30, 10);
    std::vector<std::string> const sources = {readFileBytes(kit),
                                              readFileBytes(RandomFixtures + "/mpeg2.mxf")};
    std::string const path = file("mutated.mxf");
    std::mt19937 random(63);
    int compared = 0, troubled = 0;
    for (int n = 0; n < 120; ++n) {
        std::string const data = mutate(sources[std::size_t(n) % sources.size()], random);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
        std::ifstream plainIn(path, std::ios::binary), rangedIn(path, std::ios::binary);
        MXFRandomReader plain, ranged;
        CountingRanges ranges(path);
        ranged.setRangeSource(&ranges);
        try {
            plain.open(plainIn);
            ranged.open(rangedIn);
        } catch (std::exception const&) {
            continue;
        }
        for (auto const& request :
             std::vector<std::pair<uint64_t, int64_t>>{{2, 3}, {8, 4}, {0, 1}, {25, -1}}) {
            auto const outcome = [&](MXFRandomReader& reader, std::istream& in) {
                in.clear();
                ElementCollector collector;
                PositionedErrors errors;
                reader.setEssenceHandler(&collector);
                reader.setErrorHandler(&errors);
                std::string failure;
                try {
                    reader.readEditUnits(0, request.first, request.second);
                } catch (std::exception const& e) {
                    failure = e.what();
                }
                reader.resetEssenceHandler();
                reader.resetErrorHandler();
                return std::make_tuple(failure, collector.elements, collector.streams, errors.reports);
            };
            auto const expected = outcome(plain, plainIn);
            auto const got = outcome(ranged, rangedIn);
            EXPECT_TRUE(got == expected)
                << "mutation " << n << " at " << request.first << "+" << request.second << ": '"
                << std::get<0>(got) << "' / '" << std::get<0>(expected) << "'";
            ++compared;
            if (!std::get<0>(expected).empty() || !std::get<3>(expected).empty())
                ++troubled;
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(troubled, 10); // the mutations reached the edit units
}
