// The random-access reader on files the kit writes, on ffmpeg's and on a sparse file beyond 4 GiB:
// partitions as the independent reader lists them, edit units across partition boundaries exactly
// as sequential reading delivers them, index positions as the independent reader finds them; files
// cut before their footer; random indexes that cannot be trusted; seeded mutations; the kit's direct
// path from the memory reader to its essence splitter against the full path of events.
#include "KitRandomReader.h"
#include "MXFRandomReader.h"
#include "MXFReader.h"
#include "RandomAccessFiles.h"
#include "ReaderLabels.h"

#include <wtqx/FileDevice.h>
#include <wtqx/MXFSystemItems.h>
#include <wtqx/WTQXRandomReader.h>

#include <fixtures/TempRoot.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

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

namespace {

std::string fnv(unsigned char const* p, uint64_t n) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint64_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Everything the kit's random reader tells its caller, in order, as text: essence elements with
// their bytes hashed, edit-unit structure, system items, reports; each with the file position the
// error handler's locator gives at the time (where the handler is also the error handler).
class EditUnitRecorder : public MXFGCEssenceHandler,
                         public MXFGCStructureHandler,
                         public MXFSDTICPSystemHandler,
                         public ErrorHandler {
public:
    explicit EditUnitRecorder(bool offerBuffer) : offer_(offerBuffer) {}
    std::vector<std::string> events;

    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override {
        add("wants " + key.toString() + " " + std::to_string(length));
        // The handler's own memory, for values of up to 1 MiB (a damaged length must not reserve more).
        if (offer_ && length <= (1ul << 20)) {
            own_.assign(length, 0xA5);
            buffer = own_.data();
        }
        return true;
    }
    void pictureElement(KLVKey const& k, unsigned char const* d, unsigned long n) override {
        element("p", k, d, n);
    }
    void soundElement(KLVKey const& k, unsigned char const* d, unsigned long n) override {
        element("s", k, d, n);
    }
    void dataElement(KLVKey const& k, unsigned char const* d, unsigned long n) override {
        element("d", k, d, n);
    }
    void compoundElement(KLVKey const& k, unsigned char const* d, unsigned long n) override {
        element("c", k, d, n);
    }
    void changeBERLengthForm(unsigned char form) override { add("form " + std::to_string(form)); }

    void startEssence(unsigned long kag) override { add("startEssence " + std::to_string(kag)); }
    void endEssence() override { add("endEssence"); }
    void startEditUnit() override { add("startEditUnit"); }
    void endEditUnit() override { add("endEditUnit"); }
    void startSlice() override { add("startSlice"); }
    void endSlice() override { add("endSlice"); }
    void startCBEDelta(unsigned long size) override { add("startCBEDelta " + std::to_string(size)); }
    void endCBEDelta() override { add("endCBEDelta"); }
    void startVBEDelta(unsigned long alignment) override {
        add("startVBEDelta " + std::to_string(alignment));
    }
    void endVBEDelta() override { add("endVBEDelta"); }

    void systemMetadata(MXFSDTICPSystemMetadata const& m) override {
        add("systemMetadata " + std::to_string(m.contentPackageRate) + " " +
            std::to_string(m.continuityCount));
    }
    void packageMetadata(MXFGCLocalItems const& items) override { metadata("package", items); }
    void pictureMetadata(MXFGCLocalItems const& items) override { metadata("picture", items); }
    void soundMetadata(MXFGCLocalItems const& items) override { metadata("sound", items); }
    void dataMetadata(MXFGCLocalItems const& items) override { metadata("data", items); }
    void controlElement(unsigned int type, std::vector<unsigned char> const& data) override {
        add("control " + std::to_string(type) + " " + fnv(data.data(), data.size()));
    }

    void setLocator(Locator const& locator) override { locator_ = &locator; }
    void startStream() override { add("errors start"); }
    // The locator is good from the stream's start to its end: what a handler hears after it (a stream
    // filter's finish) has no position.
    void endStream() override {
        add("errors end");
        locator_ = nullptr;
    }
    void warning(util::uuid const& code, std::string const& text) override { report('W', code, text); }
    void error(util::uuid const& code, std::string const& text) override { report('E', code, text); }
    void fatalError(util::uuid const& code, std::string const& text) override { report('F', code, text); }

private:
    void add(std::string const& line) {
        events.push_back(line + " @" +
                         (locator_ ? std::to_string(std::streamoff(locator_->getPosition())) : "?"));
    }
    void element(char const* kind, KLVKey const& key, unsigned char const* data, unsigned long length) {
        add(std::string(kind) + " " + key.toString() + " " + std::to_string(length) + " " +
            fnv(data, length));
    }
    void metadata(char const* kind, MXFGCLocalItems const& items) {
        std::string line = std::string(kind) + "Metadata";
        for (auto const& item : items)
            line += " " + std::to_string(item.first) + ":" + fnv(item.second.data(), item.second.size());
        add(line);
    }
    void report(char kind, util::uuid const& code, std::string const& text) {
        add(std::string(1, kind) + " " + fnv(code.data(), 16) + " " + text);
    }

    bool offer_;
    std::vector<unsigned char> own_;
    Locator const* locator_ = nullptr;
};

// The top-level elements of a file, front to back: offset, key, and where the length field starts.
struct TopElement {
    uint64_t offset;
    KLVKey key;
    uint64_t length;
};

std::vector<TopElement> topElements(std::string const& bytes) {
    std::vector<TopElement> out;
    uint64_t at = 0;
    while (at + 17 <= bytes.size()) {
        TopElement e{at, KLVKey(), 0};
        std::memcpy(e.key.data(), bytes.data() + at, 16);
        unsigned char const first = static_cast<unsigned char>(bytes[at + 16]);
        unsigned const n = first < 0x80 ? 0 : first & 0x7F;
        e.length = first < 0x80 ? first : 0;
        for (unsigned i = 0; i < n; ++i)
            e.length = (e.length << 8) | static_cast<unsigned char>(bytes[at + 17 + i]);
        out.push_back(e);
        at += 17 + n + e.length;
    }
    return out;
}

// The `n`th top-level element with this key.
TopElement nthElement(std::string const& bytes, KLVKey const& key, std::size_t n) {
    for (TopElement const& e : topElements(bytes))
        if (e.key == key && n-- == 0)
            return e;
    ADD_FAILURE() << "no element " << key.toString();
    return TopElement{0, key, 0};
}

// The four bytes of a BER length at `at` (0x83 and three bytes).
void setLength(std::string& bytes, uint64_t at, uint64_t length) {
    bytes[at] = char(0x83);
    for (int i = 0; i < 3; ++i)
        bytes[at + 1 + std::size_t(i)] = char((length >> (8 * (2 - i))) & 0xFF);
}

} // namespace

// Files the kit's random reader reads on its direct path (the memory reader handing the splitter
// every top-level element itself, an item's value in place) and on the full path of events through
// the partition and stream filters: every request gives the same essence, structure and system item
// events, with the same bytes, the same reports at the same file positions (also where an essence
// handler looks at the error handler's locator) and the same failure; good files, files cut short,
// damaged lengths, keys and indexes, and seeded mutations, each read with and without an error
// handler and system handler and with the handler's own memory or the value where it lies. On the
// direct path a request that can be read plain (no error handler, no system handler, only fill,
// system items and essence) is read so by default: those give the same too, as the direct path's
// events do with plain reads off, and the kit's own file is read so.
TEST_F(RandomReader, DirectPathGivesTheFullPathsEventsAndFailures) {
    std::string const kitPath = file("kit.mxf");
    KitFile const kit = writeKitFile(kitPath);
    std::string const kitBytes = readFileBytes(kitPath);
    std::vector<uint64_t> offsets;
    for (uint64_t o = 0, u = 0; u < kit.editUnitSizes.size(); o += kit.editUnitSizes[u++])
        offsets.push_back(o);

    // A damaged copy names its source, read before it.
    struct Row {
        std::string name;
        std::string bytes;
        std::string source;
    };
    std::vector<Row> rows;
    auto const fixture = [](char const* name) { return readFileBytes(RandomFixtures + "/" + name); };
    rows.push_back({"kit file", kitBytes, ""});
    for (char const* name : {"mpeg2.mxf", "d10long.mxf", "op1a1080i.mxf", "dvmono.mxf"})
        rows.push_back({name, fixture(name), ""});
    {
        // Cut inside the picture of edit unit 10, then inside the key of edit unit 12's sound.
        TopElement const picture = nthElement(kitBytes, PictureKey, 10);
        rows.push_back(
            {"cut in a value", kitBytes.substr(0, picture.offset + 20 + picture.length / 2), "kit file"});
        TopElement const sound = nthElement(kitBytes, SoundKey, 12);
        rows.push_back({"cut in a key", kitBytes.substr(0, sound.offset + 9), "kit file"});
    }
    {
        std::string b = kitBytes;
        b[nthElement(kitBytes, PictureKey, 3).offset + 16] = char(0x80);
        rows.push_back({"invalid length form", b, "kit file"});
    }
    {
        std::string b = kitBytes;
        TopElement const e = nthElement(kitBytes, PictureKey, 9);
        setLength(b, e.offset + 16, e.length + 1000);
        rows.push_back({"length into the next edit unit", b, "kit file"});
        b = kitBytes;
        setLength(b, nthElement(kitBytes, PictureKey, 30).offset + 16, 0xFFFFFF);
        rows.push_back({"length past the file", b, "kit file"});
    }
    {
        // The first fill item after edit unit 3's picture in another version, then as a universal set.
        std::string b = kitBytes;
        uint64_t const fill = nthElement(kitBytes, SoundKey, 3).offset;
        TopElement const next = topElements(kitBytes.substr(fill)).at(1);
        b[fill + next.offset + 7] = char(0x03);
        rows.push_back({"fill item key version", b, "kit file"});
        b[fill + next.offset + 4] = char(0x02);
        b[fill + next.offset + 5] = char(0x01);
        rows.push_back({"universal set in an edit unit", b, "kit file"});
    }
    {
        // The footer's complete index (its entry array: tag 3F0A, a 2-byte length, the entry count and
        // size, then per entry three bytes and the stream offset) with entries past the end of the file
        // and inside an element.
        std::size_t array = kitBytes.size();
        uint32_t count = 0, size = 0;
        while ((array = kitBytes.rfind(std::string("\x3F\x0A", 2), array - 1)) != std::string::npos) {
            auto const word = [&](std::size_t at) {
                uint32_t v = 0;
                for (int i = 0; i < 4; ++i)
                    v = (v << 8) | static_cast<unsigned char>(kitBytes[at + std::size_t(i)]);
                return v;
            };
            count = word(array + 4);
            size = word(array + 8);
            if (count == offsets.size())
                break;
        }
        ASSERT_NE(array, std::string::npos) << "the footer's index entry array";
        auto const withEntry = [&](std::size_t unit, uint64_t offset) {
            std::string b = kitBytes;
            std::size_t const at = array + 12 + unit * size + 3;
            for (int i = 0; i < 8; ++i)
                b[at + std::size_t(i)] = char((offset >> (8 * (7 - i))) & 0xFF);
            return b;
        };
        ASSERT_EQ(withEntry(30, offsets[30]), kitBytes) << "entry 30 where the index has it";
        rows.push_back({"index past the end", withEntry(30, uint64_t(kitBytes.size()) * 2), "kit file"});
        rows.push_back({"index inside an element", withEntry(40, offsets[40] + 7), "kit file"});
    }
    std::mt19937 random(71);
    std::vector<std::string> const sources = {kitBytes, fixture("mpeg2.mxf")};
    for (int n = 0; n < 40; ++n)
        rows.push_back({"mutation " + std::to_string(n), mutate(sources[std::size_t(n) % 2], random),
                        n % 2 ? "mpeg2.mxf" : "kit file"});

    struct Handlers {
        char const* name;
        bool errors;
        bool system;
        bool offer;
        bool structure;
    };
    // Without a structure handler a plain read takes its elements on a path of its own.
    std::vector<Handlers> const handlers = {{"essence alone", false, false, false, true},
                                            {"essence alone, its own memory", false, false, true, true},
                                            {"essence alone, no structure handler", false, false, false, false},
                                            {"its own memory, no structure handler", false, false, true, false},
                                            {"every handler", true, true, false, true},
                                            {"the handler's own memory", true, false, true, true}};
    std::vector<std::pair<uint64_t, int64_t>> const requests = {{0, 1},  {3, 2},  {9, 3},  {11, 1}, {24, 2},
                                                                {30, 1}, {38, 2}, {40, 1}, {39, 3}, {20, -1}};
    std::string const path = file("direct.mxf");
    std::map<std::string, std::vector<std::string>> sourceOutcomes;
    std::map<std::string, int> changed;
    for (Row const& row : rows) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.bytes;
        for (Handlers const& h : handlers) {
            enum Path { Full, DirectEvents, DirectPlain };
            std::uint64_t plainReads = 0;
            auto const outcomes = [&](Path p) {
                std::vector<std::string> out;
                auto reader =
                    createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
                auto& impl = dynamic_cast<WTQXRandomReaderImpl&>(*reader);
                impl.setDirectPath(p != Full);
                impl.setPlainReads(p == DirectPlain);
                auto recorder = boost::make_shared<EditUnitRecorder>(h.offer);
                reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(recorder, recorder.get()));
                if (h.structure)
                    reader->setGCStructureHandler(
                        boost::shared_ptr<MXFGCStructureHandler>(recorder, recorder.get()));
                if (h.system)
                    reader->setSDTICPSystemHandler(
                        boost::shared_ptr<MXFSDTICPSystemHandler>(recorder, recorder.get()));
                if (h.errors)
                    reader->setErrorHandler(boost::shared_ptr<ErrorHandler>(recorder, recorder.get()));
                for (auto const& request : requests) {
                    recorder->events.clear();
                    std::string failure = "none";
                    try {
                        reader->readEditUnits(0, request.first, request.second);
                    } catch (std::exception const& e) {
                        failure = e.what();
                    }
                    out.push_back(std::to_string(request.first) + "+" + std::to_string(request.second) +
                                  ": " + failure);
                    out.insert(out.end(), recorder->events.begin(), recorder->events.end());
                }
                if (p == DirectPlain)
                    plainReads = impl.plainReadCount();
                return out;
            };
            std::vector<std::string> const full = outcomes(Full);
            for (Path p : {DirectEvents, DirectPlain}) {
                std::vector<std::string> const direct = outcomes(p);
                auto const differ = std::mismatch(full.begin(), full.end(), direct.begin(), direct.end());
                EXPECT_TRUE(differ.first == full.end() && differ.second == direct.end())
                    << row.name << ", " << h.name << ": the full path gave '"
                    << (differ.first == full.end() ? "(no more)" : *differ.first) << "', the direct path "
                    << (p == DirectPlain ? "with" : "without") << " plain reads '"
                    << (differ.second == direct.end() ? "(no more)" : *differ.second) << "'";
            }
            // The kit's own file is mostly read plain where no error or system handler is set (not
            // the requests that cross a partition pack or run to the end); never with one.
            if (row.name == "kit file" && !h.errors && !h.system) {
                EXPECT_GT(plainReads, requests.size() / 2) << h.name;
            } else if (h.errors || h.system) {
                EXPECT_EQ(plainReads, 0u) << row.name << ", " << h.name;
            }
            // Each damage is met: with an error handler the full path reads the damaged copy otherwise
            // than its source.
            if (row.source.empty())
                sourceOutcomes[row.name + h.name] = full;
            else if (h.errors && full != sourceOutcomes.at(row.source + h.name))
                ++changed[row.name];
        }
        if (!row.source.empty() && row.name.rfind("mutation", 0) != 0) {
            EXPECT_EQ(changed[row.name], 2) << row.name << ": the damage was not met";
        }
    }
    int mutationsMet = 0;
    for (auto const& c : changed)
        mutationsMet += c.first.rfind("mutation", 0) == 0 && c.second > 0;
    EXPECT_GT(mutationsMet, 20);
}

// An edit unit's positional reads go to the file's descriptor directly; what they give, and how they
// fail, is what the device's own positional reads give.
TEST_F(RandomReader, FileDeviceRangesReadAsTheDevice) {
    {
        std::ofstream out(file("data"), std::ios::binary);
        for (int i = 0; i < 1000; ++i)
            out.put(static_cast<char>(i % 251));
    }
    wtqx::file_device device;
    device.open(file("data"), std::ios::in);
    device.seek(10, std::ios::beg);
    WTQXFileDeviceRanges ranges(device);
    struct Case {
        uint64_t offset;
        std::size_t n, got;
    };
    for (Case const c : {Case{0, 1000, 1000}, Case{500, 8, 8}, Case{996, 8, 4}, Case{1000, 8, 0},
                         Case{2000, 8, 0}, Case{3, 0, 0}}) {
        std::vector<char> bytes(c.n + 1, 'x');
        ASSERT_EQ(ranges.readAt(c.offset, bytes.data(), c.n), c.got) << c.offset;
        for (std::size_t i = 0; i < c.got; ++i)
            ASSERT_EQ(static_cast<unsigned char>(bytes[i]), (c.offset + i) % 251) << c.offset << "+" << i;
        EXPECT_EQ(bytes[c.got], 'x') << c.offset;
    }
    // The stream's position is the device's own, untouched.
    char one = 0;
    ASSERT_EQ(device.read(&one, 1), 1);
    EXPECT_EQ(static_cast<unsigned char>(one), 10);

    auto failure = [&](uint64_t offset) -> std::string {
        char buf[8];
        try {
            ranges.readAt(offset, buf, sizeof buf);
        } catch (std::ios_base::failure const& e) {
            std::string const what = e.what();
            return what.substr(0, what.find(':'));
        }
        return "";
    };
    EXPECT_EQ(failure(uint64_t(INT64_MAX) + 1), "bad seek");
    device.close();
    EXPECT_EQ(failure(0), "not open");
    // A read the kernel refuses fails as the device's does.
    wtqx::file_device folder;
    folder.open(tempRoot.root().string(), std::ios::in);
    WTQXFileDeviceRanges folderRanges(folder);
    char buf[8];
    try {
        folderRanges.readAt(0, buf, sizeof buf);
        ADD_FAILURE() << "a folder's read did not fail";
    } catch (std::ios_base::failure const& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 8), "bad read");
    }
}

// A request whose read the kernel refuses (the file's descriptor made a pipe's behind the reader's
// back, after the scan and a first request) fails as it does on the full path, whose reads go
// through the file device: the direct path's own read is no call of the C library's, and a refusal
// it got taken as bytes read would give the request before's bytes.
TEST_F(RandomReader, ARefusedReadFailsAsOnTheFullPath) {
    std::string const path = file("refused.mxf");
    writeKitFile(path);
    auto const outcome = [&](bool full) {
        auto in = boost::make_shared<velmo::fam_istream>(velmo::fam_source(path));
        int const fd = (*in)->device().read_descriptor();
        auto reader = createWTQXRandomReader(in);
        auto& impl = dynamic_cast<WTQXRandomReaderImpl&>(*reader);
        impl.setDirectPath(!full);
        auto const recorder = boost::make_shared<EditUnitRecorder>(false);
        reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(recorder, recorder.get()));
        // The first request makes the pass the next one is read plain with.
        reader->readEditUnits(0, 1, 1);
        reader->readEditUnits(0, 2, 1);
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(dup2(ends[0], fd), fd);
        close(ends[0]);
        close(ends[1]);
        recorder->events.clear();
        std::vector<std::string> out = {"none"};
        try {
            reader->readEditUnits(0, 3, 1);
        } catch (std::exception const& e) {
            out[0] = e.what();
        }
        out.insert(out.end(), recorder->events.begin(), recorder->events.end());
        return std::make_pair(out, impl.plainReadCount());
    };
    auto const full = outcome(true);
    EXPECT_NE(full.first.front(), "none");
    auto const direct = outcome(false);
    EXPECT_EQ(direct.first, full.first);
    // The request before it was read plain, so the refused one was asked for on that path.
    EXPECT_EQ(direct.second, 1u);
}

// A classifier is asked of the elements as the full path asks it: a plain read sorts a key once for
// its place, so none is made for a reader with a classifier (whose answers may change).
TEST_F(RandomReader, AClassifierIsAskedOfTheElementsAsOnTheFullPath) {
    struct AskedClassifier : EssenceKeyClassifier {
        std::vector<std::string> asked;
        bool note(char question, KLVKey const& key) {
            asked.push_back(question + key.toString());
            return false;
        }
        bool isEssenceElement(KLVKey const& key) override { return note('e', key); }
        bool isPictureElement(KLVKey const& key) override { return note('p', key); }
        bool isSoundElement(KLVKey const& key) override { return note('s', key); }
        bool isDataElement(KLVKey const& key) override { return note('d', key); }
        bool isCompoundElement(KLVKey const& key) override { return note('c', key); }
    };
    std::string const path = file("classified.mxf");
    writeKitFile(path);
    auto const outcome = [&](bool full) {
        auto reader = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
        dynamic_cast<WTQXRandomReaderImpl&>(*reader).setDirectPath(!full);
        auto const recorder = boost::make_shared<EditUnitRecorder>(false);
        auto const classifier = boost::make_shared<AskedClassifier>();
        reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(recorder, recorder.get()));
        reader->setEssenceKeyClassifier(classifier);
        std::vector<std::string> out;
        for (uint64_t unit : {1, 2, 3, 2, 7}) {
            recorder->events.clear();
            classifier->asked.clear();
            reader->readEditUnits(0, unit, 1);
            out.insert(out.end(), recorder->events.begin(), recorder->events.end());
            out.insert(out.end(), classifier->asked.begin(), classifier->asked.end());
            out.push_back("--");
        }
        return out;
    };
    std::vector<std::string> const full = outcome(true);
    EXPECT_GT(full.size(), 10u);
    EXPECT_EQ(outcome(false), full);
}

// The pass a request was served with serves the next one until a handler of it is set: after each
// setter the next request is read for the handlers set then (the one set hears of it, where the file
// has anything for it: it has no system items), by a pass made for them, not read plain with the one
// before; the request after it is read plain again where those handlers let it.
TEST_F(RandomReader, AHandlerSetBetweenRequestsServesTheNext) {
    struct AskedClassifier : EssenceKeyClassifier {
        int asked = 0;
        bool isEssenceElement(KLVKey const&) override { return ++asked, false; }
        bool isPictureElement(KLVKey const&) override { return ++asked, false; }
        bool isSoundElement(KLVKey const&) override { return ++asked, false; }
        bool isDataElement(KLVKey const&) override { return ++asked, false; }
        bool isCompoundElement(KLVKey const&) override { return ++asked, false; }
    };
    struct Proxy : MXFZKProxySystemHandler {
        void proxySystemItem(unsigned int, std::vector<std::vector<unsigned char>> const&) override {}
    };
    struct Setting {
        char const* name;
        // Sets the handler (`set` the recorder to set, `kept` the one set before).
        std::function<void(WTQXRandomReader&, boost::shared_ptr<EditUnitRecorder> const& set,
                           boost::shared_ptr<EditUnitRecorder> const& kept)>
            set;
        // Whether the request after it went to the handlers set then.
        std::function<bool(EditUnitRecorder const& set, EditUnitRecorder const& kept)> heard;
        // Whether those handlers let a request be read plain.
        bool plain;
    };
    auto const has = [](EditUnitRecorder const& r, std::string const& start) {
        return std::any_of(r.events.begin(), r.events.end(),
                           [&](std::string const& e) { return e.rfind(start, 0) == 0; });
    };
    auto const classifier = boost::make_shared<AskedClassifier>();
    std::vector<Setting> const settings = {
        {"essence handler",
         [](WTQXRandomReader& r, auto const& set, auto const&) {
             r.setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(set, set.get()));
         },
         [&](auto const& set, auto const& kept) { return has(set, "p ") && !has(kept, "p "); }, true},
        {"structure handler",
         [](WTQXRandomReader& r, auto const& set, auto const&) {
             r.setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler>(set, set.get()));
         },
         [&](auto const& set, auto const& kept) { return has(set, "startEditUnit") && has(kept, "p "); },
         true},
        {"error handler",
         [](WTQXRandomReader& r, auto const& set, auto const&) {
             r.setErrorHandler(boost::shared_ptr<ErrorHandler>(set, set.get()));
         },
         [&](auto const& set, auto const& kept) { return has(set, "errors start") && has(kept, "p "); },
         false},
        {"SDTI-CP system handler",
         [](WTQXRandomReader& r, auto const& set, auto const&) {
             r.setSDTICPSystemHandler(boost::shared_ptr<MXFSDTICPSystemHandler>(set, set.get()));
         },
         [&](auto const&, auto const& kept) { return has(kept, "p "); }, false},
        {"proxy system handler",
         [](WTQXRandomReader& r, auto const&, auto const&) {
             r.setZKProxySystemHandler(boost::make_shared<Proxy>());
         },
         [&](auto const&, auto const& kept) { return has(kept, "p "); }, false},
        {"classifier",
         [&](WTQXRandomReader& r, auto const&, auto const&) {
             classifier->asked = 0;
             r.setEssenceKeyClassifier(classifier);
         },
         [&](auto const&, auto const& kept) { return classifier->asked > 0 && has(kept, "p "); }, false},
    };
    std::string const path = file("handlers.mxf");
    writeKitFile(path);
    for (Setting const& s : settings) {
        auto reader = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
        auto& impl = dynamic_cast<WTQXRandomReaderImpl&>(*reader);
        auto const kept = boost::make_shared<EditUnitRecorder>(false);
        auto const set = boost::make_shared<EditUnitRecorder>(false);
        reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(kept, kept.get()));
        // The first request makes the pass, the second is read plain with it.
        reader->readEditUnits(0, 1, 1);
        reader->readEditUnits(0, 2, 1);
        ASSERT_EQ(impl.plainReadCount(), 1u) << s.name;
        s.set(*reader, set, kept);
        kept->events.clear();
        reader->readEditUnits(0, 3, 1);
        EXPECT_TRUE(s.heard(*set, *kept)) << s.name;
        EXPECT_EQ(impl.plainReadCount(), 1u) << s.name;
        reader->readEditUnits(0, 4, 1);
        EXPECT_EQ(impl.plainReadCount(), s.plain ? 2u : 1u) << s.name;
    }
}
