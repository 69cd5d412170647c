// The in-place rewriter: partition packs, header metadata and index rewritten into exactly their
// old space (refusals leave every byte as it was), and single essence elements of an edit unit
// replaced with fill taking up the rest; on a small file built byte by byte, on a file the kit writes
// with an open header as a recording leaves it, and on ffmpeg's intra-only MPEG-2.
#include "MXFRandomReader.h"
#include "MXFRewriter.h"
#include "RandomAccessFiles.h"

#include <fixtures/TempRoot.h>

#include <filesystem>

using namespace kittest;

namespace {

// Drives a rewriter over streams and checks both what changed and what did not. A rewriter must
// first learn the layout: partitions go to its structure handler, index segments to its index
// handler, fed by hand from SmallFile or replayed by a random-access reader in learn(). Then a
// place is selected with rewriteMetadata, rewriteIndex or seekEditUnit, and the new content is
// sent to the matching handler. Refusals are recognised by their assertion text and by comparing
// bytes before and after. Tests on small streams compare strings in memory; those on disk files
// let separate programs judge the result.
class Rewriter : public testing_support::TempRoot {
protected:
    // Gives a path under the test's temporary root; the file itself is not created here.
    std::string file(char const* name) const { return (tempRoot.root() / name).string(); }
};

// A key that is neither fill nor an index segment, so an item carrying it stands for foreign
// content in the index area.
KLVKey const DarkKey = key("06.0E.2B.34.01.01.01.01.0F.00.00.00.00.00.00.00");

// Pads a partition pack with fill to 512 bytes, the KAG size used in SmallFile. The pack must
// leave room for a whole fill item: with one label it is 20 + 88 + 16 = 124 bytes, so the fill
// takes 388.
std::string packArea(unsigned char kind, MXFPartitionValue const& v, unsigned char status) {
    std::string const p = partitionPack(kind, v, status);
    return p + fillItem(512 - p.size());
}

// Header (open, incomplete; 8192 bytes of metadata), a body with a 512-byte index area and two edit
// units (a picture of 100000 bytes with 4076 bytes of fill; a picture of 5000 and a sound of 1000
// bytes), a footer.
struct SmallFile {
    // The header's 512-byte pack area plus 8192 bytes of metadata. These offsets are worked out by
    // hand and must follow any change to the string built in the constructor.
    static constexpr uint64_t BodyAt = 8704;
    // Past the body's pack area and its index area, 512 bytes each, so the first edit unit starts
    // at 9728.
    static constexpr uint64_t Unit0 = BodyAt + 1024;
    // The first unit is a 20-byte key and length, 100000 bytes of picture and 4076 of fill, 104096
    // in all. The same number is the second unit's stream offset in the index that feed() sends.
    static constexpr uint64_t Unit1 = Unit0 + 104096;
    // The second unit holds a 5020-byte picture item and a 1020-byte sound item with no fill
    // behind them, which puts the footer at 119864.
    static constexpr uint64_t FooterAt = Unit1 + 5020 + 1020;
    // Parallel to keys: entry i of both describes the same partition, in file order, and feed()
    // walks them together.
    std::vector<MXFPartitionValue> values;
    std::vector<KLVKey> keys;
    std::string bytes;

    // With false, the 512 bytes reserved for the index hold a dark item of the same size (20 +
    // 492), so no offset moves but the area no longer starts with fill.
    explicit SmallFile(bool indexAreaIsFill = true) {
        MXFPartitionValue h;
        h.kagSize = 512;
        h.headerByteCount = 8192;
        h.footerPartition = FooterAt;
        h.operationalPattern = OP1aLabel;
        h.essenceContainers = {MPEGFrameWrappedLabel};
        // The body and footer values start as copies of the header's, so the header byte count has
        // to be cleared in both; otherwise they would claim metadata that the bytes do not hold.
        MXFPartitionValue b = h;
        b.thisPartition = BodyAt;
        b.headerByteCount = 0;
        // Must equal the size of the item placed behind the body pack, since this count is what
        // tells the rewriter how much room the index has.
        b.indexByteCount = 512;
        b.indexSID = 2;
        b.bodySID = 1;
        MXFPartitionValue f = h;
        f.thisPartition = FooterAt;
        f.previousPartition = BodyAt;
        f.headerByteCount = 0;
        values = {h, b, f};
        // Kind and status here have to agree with those passed to packArea below: the header is
        // 0x01, open and incomplete, the other two 0x04, closed and complete.
        keys = {partitionKey(2, 0x01), partitionKey(3, 0x04), partitionKey(4, 0x04)};
        // The primer pack takes 28 bytes, so the fill of 8192 - 28 completes the header byte count
        // exactly and the body pack lands on BodyAt.
        bytes = packArea(2, h, 0x01) + primerPack() + fillItem(8192 - 28) + packArea(3, b, 0x04) +
                (indexAreaIsFill ? fillItem(512) : klv(DarkKey, std::string(492, '\0'))) +
                klv(PictureKey, std::string(100000, 'p')) + fillItem(4076) +
                klv(PictureKey, std::string(5000, 'q')) + klv(SoundKey, std::string(1000, 's')) +
                partitionPack(4, f, 0x04);
    }

    // Tells a rewriter what a reader would replay: the partitions and the index.
    void feed(MXFRewriter& rewriter) const {
        // Partitions are announced before the index, within one startStream and endStream pair.
        // The 512 is the pack's length including its fill, from which the areas behind the pack
        // are located.
        MXFStructureHandler& s = *rewriter.getStructureHandler();
        s.startStream();
        for (std::size_t i = 0; i < values.size(); ++i) {
            s.startPartition(keys[i], values[i], 512);
            s.endPartition(keys[i]);
        }
        s.endStream(false);
        MXFIndexHandler& index = *rewriter.getIndexHandler();
        index.startIndex();
        // One segment with two entries, the stream offsets of the edit units counted from the
        // start of the essence: 0 is Unit0 and 104096 is Unit1.
        index.handle(indexSegment(0, {0, 104096}));
        index.endIndex();
    }
};

// "" when the byte strings are equal, else where they first differ (no megabytes in failure texts).
std::string difference(std::string const& a, std::string const& b) {
    if (a == b)
        return "";
    // If one string is a prefix of the other, the loop stops at the shorter length, and the two
    // sizes in the message show that the difference is one of length.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "differ at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
           std::to_string(b.size());
}

// Runs `f` and returns its assertion text, checking that a refused rewrite left the bytes alone.
std::string refusedUnchanged(std::stringstream& stream, std::function<void()> const& f) {
    // The comparison covers the whole stream, so a partly written change shows up even if the
    // right assertion was raised. A call that succeeds without writing passes too and yields an
    // empty text, which the selection cases rely on.
    std::string const before = stream.str();
    std::string const text = assertionText(f);
    EXPECT_EQ(difference(stream.str(), before), "") << text;
    return text;
}

// Sends a single primer pack of `total` bytes, key and length included. The form 0x83 fixes the
// length field at four bytes, hence the 20 taken off for the value; `total` must therefore be at
// least 20.
void writeMetadata(KLVHandler& target, std::size_t total) {
    target.startStream(true);
    target.changeBERLengthForm(0x83);
    writeFixedLengthPack(target, labels::PrimerPackKey, std::vector<unsigned char>(total - 20, 0));
    target.endStream(false);
}

// Reads through at(), so an offset too close to the end throws instead of yielding a made-up key.
KLVKey keyAt(std::string const& b, std::size_t at) {
    KLVKey k;
    for (std::size_t i = 0; i < 16; ++i)
        k[i] = static_cast<unsigned char>(b.at(at + i));
    return k;
}

// Used on the length bytes behind the BER form byte: three of them for 0x83, seven for 0x87.
uint64_t bigEndian(std::string const& b, std::size_t at, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

} // namespace

TEST_F(Rewriter, SelectionsNeedPartitionsAndSpace) {
    SmallFile const small;
    std::stringstream stream(small.bytes);
    MXFRewriter rewriter(stream);
    // Before any partition has been fed there is nothing to select from, and this check comes
    // ahead of the one on the index itself.
    EXPECT_EQ(assertionText([&] { rewriter.rewriteMetadata(0, false); }),
              "assertion failure: has partitions");
    small.feed(rewriter);
    struct Case {
        char const* name;
        std::function<void()> call;
        char const* failure;
    };
    // All cases run in turn on the same rewriter, so a refused selection must not spoil the next
    // one. The last two are accepted and still leave the bytes alone, because selecting an area
    // writes nothing, even in direct mode.
    std::vector<Case> const cases = {
        {"index past the partitions", [&] { rewriter.rewriteMetadata(3, false); },
         "assertion failure: valid partition index"},
        {"body without metadata", [&] { rewriter.rewriteMetadata(1, true); },
         "assertion failure: has space for metadata"},
        {"header without index", [&] { rewriter.rewriteIndex(0, false); },
         "assertion failure: has space for index"},
        {"header metadata", [&] { rewriter.rewriteMetadata(0, false); }, ""},
        {"body index", [&] { rewriter.rewriteIndex(1, true); }, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(refusedUnchanged(stream, c.call), c.failure) << c.name;
}

TEST_F(Rewriter, PartitionPacksReplacedOnlyByPacksOfTheirSize) {
    SmallFile const small;
    std::stringstream stream(small.bytes);
    MXFRewriter rewriter(stream);
    small.feed(rewriter);
    MXFStructureHandler& packs = *rewriter.getStructureRewriter();
    struct Case {
        char const* name;
        KLVKey key;
        std::function<void(MXFPartitionValue&)> change;
        std::size_t of;
        char const* failure;
    };
    // The pack is looked up by its own thisPartition value, and the key must then match what is
    // stored there. A label more or less changes the pack by 16 bytes, which would shift or
    // uncover the bytes behind it.
    std::vector<Case> const cases = {
        {"no partition there", partitionKey(3), [](MXFPartitionValue& v) { v.thisPartition = 1234; }, 1,
         "assertion failure: partition exists"},
        {"header pack for the body", partitionKey(2), [](MXFPartitionValue&) {}, 1,
         "assertion failure: is start of partition"},
        {"one more label", partitionKey(2, 0x04),
         [](MXFPartitionValue& v) { v.essenceContainers.push_back(BWFFrameWrappedLabel); }, 0,
         "assertion failure: same partition pack length"},
        {"one label fewer", partitionKey(2, 0x04), [](MXFPartitionValue& v) { v.essenceContainers.clear(); },
         0, "assertion failure: same partition pack length"},
    };
    for (auto const& c : cases) {
        // Works on a copy, so that a change made for one case does not leak into the next.
        MXFPartitionValue v = small.values[c.of];
        c.change(v);
        EXPECT_EQ(refusedUnchanged(stream, [&] { packs.startPartition(c.key, v, 512); }), c.failure)
            << c.name;
    }

    // Open and incomplete made closed and complete: the kind stays, only the pack's bytes change,
    // and the stored pack length is kept whatever the caller says.
    std::string const before = stream.str();
    MXFPartitionValue v = small.values[0];
    // Passes 0 as the pack length on purpose; the check on entries[0] below expects the 512
    // learned from the file.
    packs.startPartition(partitionKey(2, 0x04), v, 0);
    std::string const after = stream.str();
    ASSERT_EQ(after.size(), before.size());
    // Bytes 13 and 14 of the key hold the partition's kind and status: still a header, now closed
    // and complete.
    EXPECT_EQ(static_cast<unsigned char>(after[13]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>(after[14]), 0x04);
    // The size does not depend on the status byte, so this gives the end of the pack proper; the
    // fill and everything after it must be identical.
    std::size_t const packSize = partitionPack(2, v).size();
    EXPECT_EQ(difference(after.substr(packSize), before.substr(packSize)), "");
    // The rewriter's own table has to follow the file, so that later rewrites find the new key and
    // the old length.
    EXPECT_EQ(rewriter.getPartitions().entries[0].packLength, 512u);
    EXPECT_EQ(rewriter.getPartitions().entries[0].key[14], 0x04);
}

TEST_F(Rewriter, MetadataFilledToItsByteCount) {
    // Both modes must end in the same bytes, whether content is held back or written as it
    // arrives.
    for (bool direct : {false, true}) {
        SmallFile const small;
        std::stringstream stream(small.bytes);
        MXFRewriter rewriter(stream);
        small.feed(rewriter);
        rewriter.rewriteMetadata(0, direct);
        // A trailing fill of the producer's own disappears; the rewriter pads to the byte count.
        KLVHandler& target = *rewriter.getMetadataHandler();
        target.startStream(true);
        target.changeBERLengthForm(0x83);
        // 980 bytes of value plus 20 of key and length end at 512 + 1000 = 1512, where the padding
        // has to begin.
        writeFixedLengthPack(target, labels::PrimerPackKey, std::vector<unsigned char>(980, 0));
        writeIndividualItem(target, labels::FillItemKey, std::string(300, '\0').data(), 300);
        target.endStream(false);
        std::string const after = stream.str();
        EXPECT_EQ(difference(after.substr(0, 512), small.bytes.substr(0, 512)), "") << direct;
        EXPECT_EQ(keyAt(after, 1512), labels::FillItemKey) << direct;
        EXPECT_EQ(static_cast<unsigned char>(after[1528]), 0x83) << direct;
        // The length tells the rewriter's fill from the producer's: both would have their key at
        // 1512, but the producer's would say 300, while padding up to 8192 gives 7172.
        EXPECT_EQ(bigEndian(after, 1529, 3), 8192u - 1000 - 20) << direct;
        // The body partition starts at 8704, so neither the padding nor the dropped fill may reach
        // it.
        EXPECT_EQ(difference(after.substr(8704), small.bytes.substr(8704)), "") << direct;
    }
}

TEST_F(Rewriter, RefusalsLeaveTheFileUnchanged) {
    struct Case {
        char const* name;
        bool indexAreaIsFill;
        std::function<void(MXFRewriter&)> call;
        char const* failure;
    };
    // With 8180 of 8192 bytes used, 12 remain, too few even for a fill item's 16-byte key. An
    // index of 100 entries cannot fit in 512 bytes, as its 8-byte stream offsets alone take 800.
    // In the direct cases the first item is already too large, so it has to be refused before
    // anything is written.
    std::vector<Case> const cases = {
        {"metadata leaving less than a fill item", true,
         [](MXFRewriter& r) {
             r.rewriteMetadata(0, false);
             writeMetadata(*r.getMetadataHandler(), 8180);
         },
         "assertion failure: achievable padded length"},
        {"metadata larger than its area", true,
         [](MXFRewriter& r) {
             r.rewriteMetadata(0, false);
             writeMetadata(*r.getMetadataHandler(), 9000);
         },
         "assertion failure: achievable padded length"},
        {"direct metadata reaching past its area", true,
         [](MXFRewriter& r) {
             r.rewriteMetadata(0, true);
             writeMetadata(*r.getMetadataHandler(), 9000);
         },
         "assertion failure: achievable padded length"},
        {"direct index reaching past its area", true,
         [](MXFRewriter& r) {
             r.rewriteIndex(1, true);
             MXFIndexHandler& index = *r.getIndexRewriter();
             index.startIndex();
             index.handle(indexSegment(0, std::vector<uint64_t>(100, 7)));
             index.endIndex();
         },
         "assertion failure: achievable padded length"},
        {"index area holding something else", false,
         [](MXFRewriter& r) {
             r.rewriteIndex(1, false);
             MXFIndexHandler& index = *r.getIndexRewriter();
             index.startIndex();
             index.handle(indexSegment(0, {0, 104096}));
             index.endIndex();
         },
         "assertion failure: is start of index"},
        {"index larger than its area", true,
         [](MXFRewriter& r) {
             r.rewriteIndex(1, false);
             MXFIndexHandler& index = *r.getIndexRewriter();
             index.startIndex();
             index.handle(indexSegment(0, std::vector<uint64_t>(100, 7)));
             index.endIndex();
         },
         "assertion failure: achievable padded length"},
    };
    for (auto const& c : cases) {
        // A new file and rewriter for each case, since a refused call may leave a selection
        // pending.
        SmallFile const small(c.indexAreaIsFill);
        std::stringstream stream(small.bytes);
        MXFRewriter rewriter(stream);
        small.feed(rewriter);
        EXPECT_EQ(refusedUnchanged(stream, [&] { c.call(rewriter); }), c.failure) << c.name;
    }

    // The same index fits when it is small enough, and only its area changes.
    SmallFile const small;
    std::stringstream stream(small.bytes);
    MXFRewriter rewriter(stream);
    small.feed(rewriter);
    rewriter.rewriteIndex(1, false);
    MXFIndexHandler& index = *rewriter.getIndexRewriter();
    index.startIndex();
    index.handle(indexSegment(0, {0, 104096}));
    index.endIndex();
    std::string const after = stream.str();
    // The index area runs from 8704 + 512 = 9216 to 9728, where the essence begins; the bytes on
    // both sides of it are compared.
    EXPECT_EQ(keyAt(after, 9216), labels::IndexTableSegmentKey);
    EXPECT_EQ(difference(after.substr(0, 9216), small.bytes.substr(0, 9216)), "");
    EXPECT_EQ(difference(after.substr(9728), small.bytes.substr(9728)), "");
}

TEST_F(Rewriter, EssenceElementsFitTheirSpace) {
    struct Case {
        char const* name;
        unsigned char form; // 0: keep the stored one
        std::size_t size;
        uint64_t fill; // total fill after the new element
        char const* failure;
    };
    // The room is the old picture item plus its fill, 104096 bytes. With a four-byte length,
    // 104076 + 20 fills it exactly, 104060 leaves 16 bytes, too few for a fill item, and 90000
    // leaves 14076. The form 0x87 makes the length eight bytes, so 104072 + 24 fits exactly and
    // one byte more does not.
    std::vector<Case> const cases = {
        {"exactly the space", 0, 104076, 0, ""},
        {"too little room for a fill item", 0, 104060, 0, "assertion failure: achievable padded length"},
        {"smaller, fill behind", 0, 90000, 14076, ""},
        {"eight-byte length exactly", 0x87, 104072, 0, ""},
        {"eight-byte length too long", 0x87, 104073, 0, "assertion failure: achievable padded length"},
    };
    for (auto const& c : cases) {
        SmallFile const small;
        std::stringstream stream(small.bytes);
        MXFRewriter rewriter(stream);
        small.feed(rewriter);
        rewriter.seekEditUnit(0, 0, false);
        rewriter.getEssenceRewriter()->startEditUnit();
        MXFGCEssenceHandler& essence = *rewriter.getEssenceHandler();
        if (c.form)
            essence.changeBERLengthForm(c.form);
        std::vector<unsigned char> const picture(c.size, 0xEE);
        auto const write = [&] { essence.pictureElement(PictureKey, picture.data(), picture.size()); };
        // An accepted write changes the stream, so the unchanged check applies only to cases that
        // expect a failure.
        EXPECT_EQ(*c.failure ? refusedUnchanged(stream, write) : assertionText(write), c.failure) << c.name;
        // Also called after a refusal: the edit unit is still open and must close without writing
        // anything.
        rewriter.getEssenceRewriter()->endEditUnit();
        std::string const after = stream.str();
        EXPECT_EQ(after.size(), small.bytes.size()) << c.name;
        EXPECT_EQ(difference(after.substr(0, SmallFile::Unit0), small.bytes.substr(0, SmallFile::Unit0)), "")
            << c.name;
        EXPECT_EQ(difference(after.substr(SmallFile::Unit1), small.bytes.substr(SmallFile::Unit1)), "")
            << c.name;
        // For refused cases the whole stream has already been compared; what follows inspects the
        // new element.
        if (*c.failure)
            continue;
        // Form 0x87 is one byte followed by seven length bytes; the stored form is one followed by
        // three. The value is read from offset 17, past the 16-byte key and the form byte.
        unsigned const lengthSize = c.form == 0x87 ? 8 : 4;
        EXPECT_EQ(bigEndian(after, SmallFile::Unit0 + 17, int(lengthSize - 1)), c.size) << c.name;
        std::size_t const end = SmallFile::Unit0 + 16 + lengthSize + c.size;
        EXPECT_EQ(
            difference(after.substr(SmallFile::Unit0 + 16 + lengthSize, c.size), std::string(c.size, '\xEE')),
            "")
            << c.name;
        if (c.fill) {
            EXPECT_EQ(keyAt(after, end), labels::FillItemKey) << c.name;
            // The case gives the fill item's total size, while the file stores the size of its
            // value: 14076 - 20 = 14056.
            EXPECT_EQ(bigEndian(after, end + 17, 3), c.fill - 20) << c.name;
        }
    }
}

TEST_F(Rewriter, EssenceRewriterChecksAndMovesOn) {
    SmallFile const small;
    std::stringstream stream(small.bytes);
    MXFRewriter rewriter(stream);
    small.feed(rewriter);
    // The concrete type is needed for the offset, element and system item queries, which this test
    // uses to look at the rewriter's view of the unit.
    MXFEssenceRewriter& units = *dynamic_cast<MXFEssenceRewriter*>(rewriter.getEssenceRewriter());
    rewriter.seekEditUnit(1, 0, false);
    units.startEditUnit();
    EXPECT_EQ(units.getEditUnitFileOffset(), SmallFile::Unit0);
    // The target may not move while an edit unit is open, and the refused seek must leave the
    // current unit usable for the calls below.
    EXPECT_EQ(assertionText([&] { rewriter.seekEditUnit(1, 1, false); }),
              "assertion failure: not in edit unit");
    // SmallFile's units have no system item, and its first unit holds a picture but no sound. A
    // rewriter replaces elements that are stored and does not add new ones, so both calls are
    // refused.
    EXPECT_EQ(assertionText([&] { rewriter.getSystemHandler()->wantsSystemElement(SystemPackKey); }),
              "assertion failure: system item exists");
    std::vector<unsigned char> const data(10, 1);
    EXPECT_EQ(assertionText(
                  [&] { rewriter.getEssenceHandler()->soundElement(SoundKey, data.data(), data.size()); }),
              "assertion failure: track exists");
    units.endEditUnit();
    // The next edit unit without another seek.
    units.startEditUnit();
    EXPECT_EQ(units.getEditUnitFileOffset(), SmallFile::Unit1);
    // Offsets count from the start of the edit unit; the sound follows the 5020 bytes of the
    // picture item.
    ASSERT_EQ(units.getElements().size(), 2u);
    EXPECT_EQ(units.getElements().at(PictureKey).offset, 0);
    EXPECT_EQ(units.getElements().at(SoundKey).offset, 5020);
    EXPECT_EQ(units.getSystemItemLength(), 0u);
    // 980 + 20 leaves 20 of the sound's 1020 bytes, which is just a fill item with an empty value,
    // the tightest padding with a four-byte length.
    std::vector<unsigned char> const sound(980, 2);
    rewriter.getEssenceHandler()->soundElement(SoundKey, sound.data(), sound.size());
    units.endEditUnit();
    std::string const after = stream.str();
    // Replacing the sound must leave the picture before it in the same unit untouched.
    EXPECT_EQ(
        difference(after.substr(0, SmallFile::Unit1 + 5020), small.bytes.substr(0, SmallFile::Unit1 + 5020)),
        "");
    EXPECT_EQ(difference(after.substr(SmallFile::FooterAt), small.bytes.substr(SmallFile::FooterAt)), "");
    EXPECT_EQ(keyAt(after, SmallFile::Unit1 + 5020 + 1000), labels::FillItemKey);
    EXPECT_EQ(assertionText([&] { units.endEditUnit(); }), "assertion failure: in edit unit");
}

namespace {

// Teaches a rewriter the file's layout as a random-access reader replays it.
void learn(MXFRewriter& rewriter, std::string const& path) {
    // Reads through a stream of its own, so the position of the rewriter's stream is not
    // disturbed. The structure is read first, then the index is replayed into the rewriter; the
    // handler for each must be set before the call that feeds it.
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    reader.open(in);
    reader.setStructureHandler(rewriter.getStructureHandler());
    reader.readStructure();
    reader.setIndexHandler(rewriter.getIndexHandler());
    reader.readIndex(0, false);
}

// The byte offsets (from 0) where two files differ, as cmp -l lists them.
std::vector<uint64_t> changedBytes(std::string const& a, std::string const& b) {
    std::vector<uint64_t> out;
    // cmp prints the offset first, counted from 1, then the two byte values; stoull stops after
    // the offset.
    for (auto const& line : lines(runProgram({"/usr/bin/cmp", "-l", a, b})))
        out.push_back(std::stoull(line) - 1);
    return out;
}

// The digest is the first 64 characters of the output; the file name behind it is cut off so that
// results can be compared.
std::string sha256(std::string const& path) {
    return runProgram({"/usr/bin/sha256sum", path}).substr(0, 64);
}

// Lines starting with # are the framemd5 header; in the others the digest is the last field, one
// per decoded video frame. Comparing these shows whether pictures survived, whatever happened to
// the container.
std::vector<std::string> frameDigests(std::string const& path) {
    std::vector<std::string> out;
    for (auto const& line :
         lines(runProgram({MXFKIT_FFMPEG, "-v", "error", "-i", path, "-map", "0:v", "-f", "framemd5", "-"})))
        if (line[0] != '#')
            out.push_back(line.substr(line.rfind(' ') + 1));
    return out;
}

} // namespace

TEST_F(Rewriter, RecordingFinishedInPlace) {
    std::string const original = file("recorded.mxf");
    writeKitFile(original, 30);
    std::string const path = file("finished.mxf");
    std::filesystem::copy_file(original, path);
    auto const s = independentStructure(original);
    ASSERT_EQ(s.partitions.size(), 4u);
    ASSERT_EQ(runProgram({MXFKIT_MEDIAINFO, "--Inform=General;%Format_Settings%", path}),
              "Open / Incomplete\n");

    // From here on `file` names the stream and hides the fixture's method, so both paths are made
    // beforehand.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    MXFRewriter rewriter(file);
    learn(rewriter, path);
    auto const& entries = rewriter.getPartitions().entries;
    ASSERT_EQ(entries.size(), 4u);

    // Refusals first: each leaves the file as it was.
    std::string const before = sha256(path);
    MXFPartitionValue more = entries[0].value;
    // Another label makes the pack 16 bytes longer than the stored one.
    more.essenceContainers.push_back(MPEG2MainProfileLabel);
    EXPECT_EQ(assertionText(
                  [&] { rewriter.getStructureRewriter()->startPartition(partitionKey(2, 0x04), more, 0); }),
              "assertion failure: same partition pack length");
    rewriter.rewriteMetadata(0, false);
    EXPECT_EQ(assertionText([&] { writeMetadata(*rewriter.getMetadataHandler(), 8192 + 512); }),
              "assertion failure: achievable padded length");
    // sha256sum reads the file from disk, so anything the refused calls had written must be pushed
    // out first for the comparison to notice it.
    file.flush();
    EXPECT_EQ(sha256(path), before);

    // The header closed and complete, naming its footer; new header metadata; a fresh copy of the
    // first body's index segment.
    MXFPartitionValue header = entries[0].value;
    // The footer is the last of the learned partitions. An open header need not name it, and a
    // closed one should.
    header.footerPartition = entries.back().offset;
    rewriter.getStructureRewriter()->startPartition(partitionKey(2, 0x04), header, 0);
    OP1aEssence description = intraEssence(30);
    description.productName = L"Finisher";
    rewriter.rewriteMetadata(0, false);
    {
        MXFMetadataCoder metadata(*rewriter.getMetadataHandler());
        codeOP1aHeader(buildOP1aHeader(description), description, metadata);
    }
    MXFIndexTableSegment segment = rewriter.getSegments().front();
    // Duration and entry array are cut together so the segment stays consistent. At 25 entries it
    // is no larger than before, so it fits in the old index space with fill behind it.
    segment.indexDuration = 25;
    segment.indexEntryArray.resize(25);
    segment.instanceUID = MXFUID(std::array<unsigned char, 16>{});
    // Partition 1 is the first body. The area has to be selected before the segment is sent to the
    // index rewriter.
    rewriter.rewriteIndex(1, false);
    rewriter.getIndexRewriter()->startIndex();
    rewriter.getIndexRewriter()->handle(segment);
    rewriter.getIndexRewriter()->endIndex();
    // Closing writes out what is still buffered, before the external programs open the file.
    file.close();

    // Changes only inside the pack, the metadata and the first body's index.
    uint64_t const packEnd = 20 + 88 + 32;
    uint64_t const metadataStart = s.partitions[0].packLength;
    uint64_t const indexStart = s.partitions[1].offset + s.partitions[1].packLength;
    // The index area ends where the body's essence starts.
    uint64_t const indexEnd = s.partitions[1].bodyStart;
    auto const changed = changedBytes(original, path);
    ASSERT_FALSE(changed.empty());
    bool packChanged = false, metadataChanged = false, indexChanged = false;
    for (uint64_t at : changed) {
        bool const inPack = at < packEnd;
        bool const inMetadata = at >= metadataStart && at < metadataStart + 8192;
        bool const inIndex = at >= indexStart && at < indexEnd;
        EXPECT_TRUE(inPack || inMetadata || inIndex) << at;
        packChanged |= inPack;
        metadataChanged |= inMetadata;
        indexChanged |= inIndex;
    }
    // Without this, the loop would also pass if one of the three rewrites had done nothing.
    EXPECT_TRUE(packChanged && metadataChanged && indexChanged);
    EXPECT_EQ(runProgram({MXFKIT_MEDIAINFO, "--Inform=General;%Format_Settings%", path}),
              "Closed / Complete\n");
    // The essence lies outside the rewritten areas, so all 30 frames must decode to the same
    // digests as before.
    auto const frames = frameDigests(original);
    EXPECT_EQ(frames.size(), 30u);
    EXPECT_EQ(frameDigests(path), frames);
    auto const after = independentStructure(path);
    ASSERT_EQ(after.partitions.size(), 4u);
    EXPECT_EQ(after.partitions[0].packLength, s.partitions[0].packLength);
    auto const sets = runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "sets", path});
    EXPECT_NE(sets.find("Finisher"), std::string::npos);
}

TEST_F(Rewriter, OnePictureOfAnIntraOnlyFileReplaced) {
    std::string const original = RandomFixtures + "/intra.mxf";
    std::string const path = file("intra.mxf");
    std::filesystem::copy_file(original, path);
    auto const s = independentStructure(original);
    std::vector<uint64_t> starts;
    // Each edit unit of this file opens with a system metadata pack, so the positions of that key
    // mark where units begin.
    for (auto const& e : s.bodyElements)
        if (e.second == SystemPackKey.toString())
            starts.push_back(e.first);
    // Nine, because the start of unit 8 is needed as the end of unit 7.
    ASSERT_GE(starts.size(), 9u);
    std::string const blue = readFileBytes(RandomFixtures + "/blue.m2v");

    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    MXFRewriter rewriter(file);
    learn(rewriter, path);
    // Seeking by edit unit number relies on the index learned above.
    rewriter.seekEditUnit(0, 7, false);
    rewriter.getEssenceRewriter()->startEditUnit();
    rewriter.getEssenceHandler()->pictureElement(
        PictureKey, reinterpret_cast<unsigned char const*>(blue.data()), blue.size());
    rewriter.getEssenceRewriter()->endEditUnit();
    file.close();

    auto const changed = changedBytes(original, path);
    ASSERT_FALSE(changed.empty());
    // The picture and any padding have to stay inside unit 7, up to the start of the next one.
    for (uint64_t at : changed)
        EXPECT_TRUE(at >= starts[7] && at < starts[8]) << at;
    int status = -1;
    // A full decode must finish without a single error message, which also covers the container
    // around the new picture.
    EXPECT_EQ(runProgram({MXFKIT_FFMPEG, "-v", "error", "-i", path, "-f", "null", "-"}, &status, true), "");
    EXPECT_EQ(status, 0);
    auto const before = frameDigests(original);
    auto const frames = frameDigests(path);
    ASSERT_EQ(frames.size(), before.size());
    auto const alone = frameDigests(RandomFixtures + "/blue.m2v");
    ASSERT_EQ(alone.size(), 1u);
    // Intra-only pictures do not depend on each other, so frame 7 takes the digest of the lone
    // blue picture and its neighbours keep theirs.
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], i == 7 ? alone[0] : before[i]) << i;
}

TEST_F(Rewriter, SystemItemRewrittenIntoItsSpace) {
    std::string const original = RandomFixtures + "/intra.mxf";
    auto const s = independentStructure(original);
    std::vector<uint64_t> starts;
    for (auto const& e : s.bodyElements)
        if (e.second == SystemPackKey.toString())
            starts.push_back(e.first);
    ASSERT_GE(starts.size(), 4u);
    for (bool direct : {false, true}) {
        std::string const path = file(direct ? "direct.mxf" : "buffered.mxf");
        std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        MXFRewriter rewriter(stream);
        learn(rewriter, path);
        // Unit 2 is rewritten first; the second startEditUnit below moves on to unit 3 without
        // another seek.
        rewriter.seekEditUnit(1, 2, direct);
        MXFEssenceRewriter& units = *dynamic_cast<MXFEssenceRewriter*>(rewriter.getEssenceRewriter());
        units.startEditUnit();
        // ffmpeg's system item: the system metadata pack and a package metadata set, padded to the grid.
        EXPECT_EQ(units.getSystemItemLength(), 512u);
        MXFGCSystemHandler& system = *rewriter.getSystemHandler();
        EXPECT_TRUE(system.wantsSystemElement(SystemPackKey));
        // 57 bytes plus 20 of key and length make a 77-byte item at the start of the 512-byte
        // system item. The package metadata set that stood behind it is replaced by fill.
        std::vector<unsigned char> pack(57, 0);
        pack[0] = 0x5C;
        system.fixedPackElement(SystemPackKey, pack);
        units.endEditUnit();
        // Too much for the space: refused, and buffered the edit unit is left alone.
        units.startEditUnit();
        // Brings the accepted rewrite of unit 2 to disk, so the digest taken next already includes
        // it and can differ later only through the refused one.
        stream.flush();
        std::string const before = sha256(path);
        // Direct, the element is refused before its first byte would pass the space.
        EXPECT_EQ(assertionText([&] {
                      system.fixedPackElement(SystemPackKey, std::vector<unsigned char>(600, 1));
                      units.endEditUnit();
                  }),
                  "assertion failure: achievable padded length");
        stream.close();
        EXPECT_EQ(sha256(path), before);
        auto const changed = changedBytes(original, path);
        ASSERT_FALSE(changed.empty());
        // The range covers only unit 2's system item, which also proves that unit 3 and the
        // picture of unit 2 were left as they were.
        for (uint64_t at : changed)
            EXPECT_TRUE(at >= starts[2] && at < starts[2] + 512) << at;
        auto const after = readFileBytes(path);
        EXPECT_EQ(keyAt(after, starts[2] + 77), labels::FillItemKey);
        // The fill starts at 77, so its length bytes are at 77 + 17 = 94 and hold 512 - 77 - 20 =
        // 415.
        EXPECT_EQ(bigEndian(after, starts[2] + 94, 3), 512u - 77 - 20);
        EXPECT_EQ(frameDigests(path), frameDigests(original));
    }
}

// Seeded mutations of an intra-only file: learning it, reading its edit units back and rewriting a
// picture either work or fail with an exception, never a crash, and never grow the file.
TEST_F(Rewriter, MutatedFilesFailCleanly) {
    std::string const source = readFileBytes(RandomFixtures + "/intra.mxf");
    std::vector<unsigned char> const picture(500, 0x11);
    // A fixed seed keeps the sequence of mutations the same from run to run, so a failing n can be
    // repeated.
    std::mt19937 random(4747);
    int rewritten = 0;
    for (int n = 0; n < 200; ++n) {
        std::string const data = mutate(source, random);
        std::stringstream stream(data);
        try {
            MXFRewriter rewriter(stream);
            MXFRandomReader reader;
            // The reader gets its own copy of the mutated bytes; the rewriter alone works on
            // `stream`.
            std::istringstream in(data);
            reader.open(in);
            reader.setStructureHandler(rewriter.getStructureHandler());
            reader.readStructure();
            reader.setIndexHandler(rewriter.getIndexHandler());
            reader.readIndex(0, false);
            // Cycles through units 0 to 19 and alternates the two modes, even n being direct. A
            // unit the damaged index does not offer counts as an ordinary failure.
            rewriter.seekEditUnit(0, int64_t(n % 20), n % 2 == 0);
            rewriter.getEssenceRewriter()->startEditUnit();
            rewriter.getEssenceHandler()->pictureElement(PictureKey, picture.data(), picture.size());
            rewriter.getEssenceRewriter()->endEditUnit();
            ++rewritten;
        } catch (std::exception const&) {
        }
        // Outside the try block, so the size is checked after failures too, and against the
        // mutated data, whose length may differ from the source.
        EXPECT_EQ(stream.str().size(), data.size()) << n;
    }
    // At least one case must reach the end, or the loop would have tested nothing but early
    // rejections.
    EXPECT_GT(rewritten, 0);
}

// A fill length from the file that reaches into the next edit unit does not make room there.
TEST_F(Rewriter, SpaceEndsWithTheStoredEditUnit) {
    SmallFile small;
    // Skips the first picture item (100020 bytes), then the fill's 16-byte key and its form byte,
    // to reach the three length bytes.
    std::size_t const fillLength = SmallFile::Unit0 + 100020 + 17;
    // The true fill value is 4076 - 20 = 4056; adding 5020 makes the fill claim the whole picture
    // item of the next unit.
    uint64_t const longer = 4056 + 5020;
    // Writes the length big-endian: 9076 is 0x2374, stored as 00 23 74.
    for (int i = 0; i < 3; ++i)
        small.bytes[fillLength + std::size_t(i)] = char((longer >> (8 * (2 - i))) & 0xFF);
    std::stringstream stream(small.bytes);
    MXFRewriter rewriter(stream);
    small.feed(rewriter);
    rewriter.seekEditUnit(1, 0, false);
    rewriter.getEssenceRewriter()->startEditUnit();
    // With its 20 bytes of key and length this needs 109020. The forged fill suggests 100020 + 20
    // + 9076 = 109116, so it would seem to fit, but the index puts the next unit at 104096 and
    // that limit has to win.
    std::vector<unsigned char> const picture(109000, 0x22);
    EXPECT_EQ(refusedUnchanged(stream,
                               [&] {
                                   rewriter.getEssenceHandler()->pictureElement(PictureKey, picture.data(),
                                                                                picture.size());
                               }),
              "assertion failure: element within edit unit");
}
