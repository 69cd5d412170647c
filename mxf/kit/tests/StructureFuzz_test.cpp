// Seeded mutations of partition pack values, random index values, index table segments and AVC
// access units: every case ends in a normal result or an assertion failure, never a crash or an
// allocation the bytes present do not justify (the sanitizer build caps allocations).
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFGCIndexer.h"
#include "MXFGCMuxer.h"
#include <wtqx/MXFIndex.h>
#include "MXFStructure.h"

#include <wtqx/util/assertion.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

using namespace kittest;

namespace {

// Number of mutated inputs per loop. One random engine runs through a whole loop, so a given case
// depends on the draws before it and is reproduced by running the loop from its start.
int const Cases = 3000;

// Receives what the index parser delivers and keeps only the number of entries, which is all the
// size check needs.
class Sink : public MXFIndexHandler {
public:
    std::size_t entries = 0;
    void startIndex() override {}
    void endIndex() override {}
    // Adds up over segments, since one stream can deliver several.
    void handle(MXFIndexTableSegment const& s) override { entries += s.indexEntryArray.size(); }
};

} // namespace

TEST(StructureMutations, PartitionAndRandomIndexValues) {
    // A fixed seed makes every run draw the same sequence, so a failure can be repeated.
    std::mt19937 random(0x50504B);
    MXFPartitionValue v;
    // Labels in the batch give the mutations a count and items to damage.
    v.essenceContainers.resize(3);
    std::vector<unsigned char> pack;
    codePartitionValue(v, pack, true);
    std::vector<unsigned char> rip;
    codeRandomIndex({{0, 0}, {1, 512}, {0, 9000}}, 0x83, rip);
    int parsed = 0;
    for (int i = 0; i < Cases; ++i) {
        try {
            MXFPartitionValue p(mutate(pack, random));
            // A label takes 16 bytes, so a damaged count must not yield more labels than the
            // original pack could hold.
            EXPECT_LE(p.essenceContainers.size(), pack.size() / 16);
            ++parsed;
        } catch (util::assertion_failure const&) {
        }
        try {
            std::vector<MXFRandomIndex::Entry> entries;
            parseRandomIndex(mutate(rip, random), entries, random() % 2 ? 0x83 : 0);
            ++parsed;
        } catch (util::assertion_failure const&) {
        }
    }
    // Guards against an empty success: if every mutation were rejected, the checks above would
    // never have run.
    EXPECT_GT(parsed, 0);
}

TEST(StructureMutations, IndexTableSegments) {
    std::mt19937 random(0x494458);
    MXFIndexTableSegment s;
    s.bodySID = 1;
    s.sliceCount = 1;
    s.indexDuration = 30;
    s.deltaEntryArray.resize(2);
    for (int i = 0; i < 30; ++i) {
        MXFIndexEntry e;
        e.streamOffset = 1000u * i;
        // One slice offset per entry, to agree with the slice count of 1.
        e.sliceOffsets = {7};
        s.indexEntryArray.push_back(e);
    }
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFIndexCoder coder(writer);
    coder.startIndex();
    coder.handle(s);
    // The segment is written twice, so damage to the first can also affect how the second is
    // found.
    coder.handle(s);
    coder.endIndex();
    std::string const bytes = out.str();
    for (int i = 0; i < Cases; ++i) {
        Sink sink;
        MXFIndexParser parser(sink);
        // Collects reports from parser and reader alike; they are not checked, as damaged input
        // may cause any number.
        RecordingErrorHandler errors;
        parser.setErrorHandler(&errors);
        std::istringstream in(mutate(bytes, random));
        GenericKLVReader reader(&parser);
        reader.setErrorHandler(&errors);
        try {
            reader.read(in);
        } catch (util::assertion_failure const&) {
        } catch (KLVElement::parse_error const&) {
        }
        // An entry takes at least 11 bytes: three single-byte fields and an 8-byte stream offset.
        // Entries delivered before an exception count too.
        EXPECT_LE(sink.entries, bytes.size() / 11);
    }
}

TEST(StructureMutations, AVCAccessUnits) {
    // The first picture of the ffmpeg fixture: x264's parameter sets and an IDR slice.
    std::ifstream file(std::string(MXFKIT_FIXTURES) + "/h264.mxf", std::ios::binary);
    // A file that can't be opened gives an empty string, and the search below then fails the test.
    std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string const pictureKey = bytesOf("060E2B34010201010D01030115010500");
    // Only the first 12 key bytes are compared, so the last four may differ.
    std::size_t const at = bytes.find(pictureKey.substr(0, 12));
    ASSERT_NE(at, std::string::npos);
    // 0x83 announces a length in the next three bytes, so the value starts at 16 + 1 + 3 = 20
    // bytes after the key's start.
    ASSERT_EQ(static_cast<unsigned char>(bytes[at + 16]), 0x83);
    // Big-endian: 00 01 2C gives 300. The casts keep bytes above 0x7F from being sign-extended.
    std::size_t const length = (static_cast<unsigned char>(bytes[at + 17]) << 16) |
                               (static_cast<unsigned char>(bytes[at + 18]) << 8) |
                               static_cast<unsigned char>(bytes[at + 19]);
    std::vector<unsigned char> const unit(bytes.begin() + static_cast<long>(at + 20),
                                          bytes.begin() + static_cast<long>(at + 20 + length));
    {
        // Unchanged, the unit indexes.
        std::ostringstream out;
        GenericKLVWriter writer(out);
        MXFGCMuxer muxer(&writer);
        MXFIndexTableSegment segment;
        MXFAVCIndexer indexer(*muxer.getStructureHandler(), *muxer.getEssenceHandler(), muxer.getLocator(),
                              segment);
        indexer.startEssence(0);
        indexer.startEditUnit();
        indexer.pictureElement(key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00"), unit.data(),
                               unit.size());
        indexer.endEditUnit();
        indexer.flush();
        ASSERT_EQ(segment.indexEntryArray.size(), 1u);
        EXPECT_EQ(segment.indexEntryArray[0].flags, 0xC4);
    }
    std::mt19937 random(0x415643);
    int indexed = 0;
    for (int i = 0; i < Cases; ++i) {
        std::ostringstream out;
        GenericKLVWriter writer(out);
        MXFGCMuxer muxer(&writer);
        MXFIndexTableSegment segment;
        MXFAVCIndexer indexer(*muxer.getStructureHandler(), *muxer.getEssenceHandler(), muxer.getLocator(),
                              segment);
        indexer.startEssence(0);
        KLVKey const picture = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
        try {
            // Three damaged units go through one indexer, so state left by one reaches the next.
            for (int k = 0; k < 3; ++k) {
                auto const data = mutate(unit, random);
                indexer.startEditUnit();
                indexer.pictureElement(picture, data.data(), data.size());
                indexer.endEditUnit();
            }
            indexer.flush();
            // Reached only if all three units and the flush pass without an assertion.
            ++indexed;
        } catch (util::assertion_failure const&) {
        }
    }
    EXPECT_GT(indexed, 0);
}
