// Partition packs, the random index, the structure coder and the writer's padding, checked through
// the bytes they produce and through the independent reader.
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFStructure.h"
#include "MXFWriter.h"
#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

#include <fixtures/TempRoot.h>

#include <fstream>
#include <sstream>

using namespace kittest;

namespace {

// Passed to Python as the first argument in structureLines. The writer tests compare the lines
// this script prints, so the writer is not checked by its own parser there.
std::string const St377 = MXFKIT_ST377;
std::string const Python = MXFKIT_PYTHON;

// The three pack keys differ only in byte 13, counted from zero: 02, 03 and 04. Byte 14 after it
// is 04 in all of them.
KLVKey const Header = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00");
KLVKey const Body = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00");
KLVKey const Footer = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.04.04.00");
KLVKey const Label = key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.04.60.01");

// Returns the text of the assertion raised by f, or an empty string when f returns normally, so an
// expected failure that does not happen shows up as a mismatch against the message. Exceptions of
// other types are not caught and end the test.
std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

// Codes a value whose fields keep their defaults, apart from the given number of identical
// container labels. The tests then patch single bytes of the result.
std::vector<unsigned char> codedValue(std::size_t containers) {
    MXFPartitionValue v;
    v.essenceContainers.assign(containers, Label);
    std::vector<unsigned char> b;
    codePartitionValue(v, b, true);
    return b;
}

} // namespace

// The fields up to and including the operational pattern take 80 bytes, the batch count and
// element size 4 bytes each, and one label 16: 80 + 8 + 16 = 104.
TEST(PartitionValue, OneContainerTakesExactly104Bytes) {
    auto b = codedValue(1);
    ASSERT_EQ(b.size(), 104u);
    MXFPartitionValue v(b);
    ASSERT_EQ(v.essenceContainers.size(), 1u);
    EXPECT_EQ(v.essenceContainers[0], Label);

    // One byte too few breaks off the read of the label, while one byte too many lets all reads
    // succeed and is caught only by the length check afterwards. Hence the two different messages.
    auto shorter = b;
    shorter.pop_back();
    EXPECT_EQ(failureOf([&] { MXFPartitionValue{shorter}; }), "assertion failure: successful read()");
    auto longer = b;
    longer.push_back(0);
    EXPECT_EQ(failureOf([&] { MXFPartitionValue{longer}; }), "assertion failure: valid external length");
}

TEST(PartitionValue, FieldsRoundTripBigEndian) {
    MXFPartitionValue v;
    v.majorVersion = 1;
    v.minorVersion = 3;
    v.kagSize = 512;
    // Eight different byte values, so that a swapped or shifted byte would show in the hex
    // comparison below.
    v.thisPartition = 0x0102030405060708ull;
    v.previousPartition = 7;
    v.footerPartition = 9;
    v.headerByteCount = 4096;
    v.indexByteCount = 1024;
    v.indexSID = 2;
    v.bodyOffset = 11;
    v.bodySID = 1;
    v.operationalPattern = Label;
    v.essenceContainers = {Label, Header};
    std::vector<unsigned char> b;
    codePartitionValue(v, b, true);
    // Two labels: 88 + 2 * 16 = 120.
    ASSERT_EQ(b.size(), 120u);
    // Versions 0001 and 0003 in two bytes each, the KAG size 512 as 00000200, then the eight bytes
    // of thisPartition, most significant first.
    EXPECT_EQ(hex(std::vector<unsigned char>(b.begin(), b.begin() + 16)), "00010003000002000102030405060708");
    MXFPartitionValue r(b);
    EXPECT_EQ(r.thisPartition, v.thisPartition);
    EXPECT_EQ(r.headerByteCount, 4096u);
    EXPECT_EQ(r.indexSID, 2u);
    EXPECT_EQ(r.bodyOffset, 11u);
    EXPECT_EQ(r.essenceContainers, v.essenceContainers);
}

TEST(PartitionValue, BatchElementSize) {
    auto b = codedValue(1);
    // Element size 20: four bytes after the label are skipped.
    auto wide = b;
    // Bytes 84 to 87 hold the element size, so byte 87 is its lowest byte. The four bytes appended
    // next bring the batch to the one element of 20 bytes that it now announces.
    wide[87] = 20;
    wide.insert(wide.end(), 4, 0xEE);
    MXFPartitionValue v(wide);
    EXPECT_EQ(v.essenceContainers.at(0), Label);
    auto narrow = b;
    // An element of 8 bytes cannot hold a 16-byte label, so the value is refused although its
    // total length has not changed.
    narrow[87] = 8;
    EXPECT_EQ(failureOf([&] { MXFPartitionValue{narrow}; }), "assertion failure: valid external length");
    // A count that the bytes cannot hold fails at the first missing label, having reserved nothing
    // beyond the bytes present.
    auto huge = b;
    // Byte 80 is the highest byte of the count, which turns from 1 into 0xFF000001, more than four
    // thousand million labels. Only one is there, so the read of the second fails.
    huge[80] = 0xFF;
    EXPECT_EQ(failureOf([&] { MXFPartitionValue{huge}; }), "assertion failure: successful read()");
}

struct KeyCase {
    char const* name;
    char const* key;
    bool partition;
};

class PartitionKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PartitionKeyTest, Classifies) {
    EXPECT_EQ(isPartitionPackKey(key(GetParam().key)), GetParam().partition);
}

// Bytes are counted from zero. The accepted keys cover kinds 02 and 03 in byte 13, statuses 01 and
// 04 in byte 14, and versions 01 and 02 in byte 7. Each refused key departs from an accepted form
// in one place, such as a status of 00 or 05 just outside the range, or a last byte that is not
// zero.
INSTANTIATE_TEST_SUITE_P(
    Keys, PartitionKeyTest,
    ::testing::Values(KeyCase{"ClosedCompleteHeader", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00",
                              true},
                      KeyCase{"OpenIncompleteBody", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.01.00", true},
                      KeyCase{"Version2Footer", "06.0E.2B.34.02.05.01.02.0D.01.02.01.01.03.04.00", true},
                      KeyCase{"PrimerPack", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.05.01.00", false},
                      KeyCase{"Version0", "06.0E.2B.34.02.05.01.00.0D.01.02.01.01.02.04.00", false},
                      KeyCase{"Byte15Set", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.01", false},
                      KeyCase{"Status0", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.00.00", false},
                      KeyCase{"Status5", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.05.00", false},
                      KeyCase{"Kind1", "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.01.04.00", false},
                      KeyCase{"OtherRegistry", "06.0E.2B.34.02.05.01.01.0D.01.02.01.02.02.04.00", false}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(RandomIndex, OverallLengthAgainstForm) {
    std::vector<MXFRandomIndex::Entry> entries{{0, 0}, {1, 4096}, {0, 1 << 20}};
    std::vector<unsigned char> b;
    codeRandomIndex(entries, 0x83, b);
    // Each entry takes 12 bytes, a 4-byte SID and an 8-byte offset, and the overall length takes
    // 4: 3 * 12 + 4 = 40.
    ASSERT_EQ(b.size(), 40u);
    // The overall length counts the whole item: 16 bytes of key, 4 of length in form 0x83, and the
    // 40 of the value.
    EXPECT_EQ(hex(std::vector<unsigned char>(b.end() - 4, b.end())), "0000003C"); // 60
    std::vector<MXFRandomIndex::Entry> read;
    parseRandomIndex(b, read, 0x83);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].bodySID, 1u);
    EXPECT_EQ(read[2].byteOffset, uint64_t(1) << 20);

    // The parser can check the overall length only if it knows how many bytes the length field
    // took. Form 0x83 gives 60 and refuses 61, while form 0 accepts the same bytes.
    b.back() = 61;
    EXPECT_EQ(failureOf([&] { parseRandomIndex(b, read, 0x83); }),
              "assertion failure: correct overall length");
    parseRandomIndex(b, read, 0);
    // Still 3 although the vector was filled before: parsing replaces the old entries and does not
    // append to them.
    EXPECT_EQ(read.size(), 3u);
    EXPECT_EQ(failureOf([&] { parseRandomIndex(b, read, 0x80); }),
              "assertion failure: valid BER length form");
    // 39 bytes are not a whole number of 12-byte entries plus the 4-byte length. The 3 bytes tried
    // below are too few even for that length.
    b.pop_back();
    EXPECT_EQ(failureOf([&] { parseRandomIndex(b, read, 0); }), "assertion failure: valid external length");
    std::vector<unsigned char> tiny(3, 0);
    EXPECT_EQ(failureOf([&] { parseRandomIndex(tiny, read, 0); }),
              "assertion failure: valid external length");
}

// A writer over a string, with the bytes and the independent reader's view of them.
class WrittenFile : public testing_support::TempRoot {
protected:
    // Declaration order matters: the writer is constructed on the stream, and the structure
    // reference is obtained from the writer, so each member needs the one above it.
    std::ostringstream out;
    MXFWriter writer{out};
    MXFStructureHandler& structure = *writer.getStructureHandler();

    std::vector<std::string> structureLines() {
        std::string const path = (tempRoot.root() / "w.mxf").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << out.str();
        int status = -1;
        auto const text = runProgram({Python, St377, "structure", path}, &status);
        EXPECT_EQ(status, 0);
        return lines(text);
    }

    // Writes one item that takes exactly the given number of bytes, key and length included. The
    // number must be at least 20, since the unsigned subtraction below would wrap around.
    void metadata(std::size_t bytes) {
        KLVHandler& h = *writer.getMetadataHandler();
        h.startStream(true);
        // Form 0x83 fixes the length field at 4 bytes. With the 16-byte key that makes the 20
        // bytes subtracted from the value.
        h.changeBERLengthForm(0x83);
        std::string const v(bytes - 20, 'm');
        writeIndividualItem(h, key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00"), v.data(), v.size());
        h.endStream(false);
    }
};

// Offsets add up as follows: the header pack fills 512 bytes and its metadata 4096, so the body
// starts at 4608. Its pack ends at 5120, and the essence item takes 16 + 4 + 3 = 23 bytes, so the
// footer starts at 5143. Essence is not padded to the grid.
TEST_F(WrittenFile, ThreePartitionsGetTheirOffsetsAndTheRandomIndex) {
    KLVKey const picture = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
    MXFPartitionValue v;
    v.kagSize = 512;
    v.headerByteCount = 4096;
    structure.startStream();
    structure.startPartition(Header, v, 0);
    metadata(3000);
    structure.endPartition(Header);
    MXFPartitionValue body;
    body.kagSize = 512;
    body.bodySID = 1;
    body.thisPartition = 99; // replaced
    body.previousPartition = 99;
    structure.startPartition(Body, body, 0);
    KLVHandler& essence = *writer.getEssenceHandler();
    essence.changeBERLengthForm(0x83);
    writeIndividualItem(essence, picture, "abc", 3);
    structure.endPartition(Body);
    MXFPartitionValue footer;
    footer.kagSize = 512;
    // The footer's own offset fields are left at zero. The writer fills in 5143 for both this and
    // footer, and 4608 for previous.
    structure.startPartition(Footer, footer, 0);
    structure.endPartition(Footer);
    MXFRandomIndex ignored;
    // This entry must not reach the output: the writer lists the partitions it has written itself,
    // as the Y lines below show.
    ignored.entries.push_back({9, 9});
    structure.randomIndex(ignored);
    structure.endStream(false);

    // The metadata's fill: 4096 - 3000 - 20 = 1076 zero bytes, so that the body starts on the grid.
    std::string const bytes = out.str();
    EXPECT_EQ(hex(bytes.substr(512 + 3000, 20)), "060E2B34010101010301021001000000"
                                                 "83000434");
    std::string const zeroOp = " op=00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00 containers=0";
    std::vector<std::string> const expected{"X 0 02 04 1.2 kag=512 this=0 previous=0 footer=0 header=4096 "
                                            "index=0 indexSID=0 bodyOffset=0 bodySID=0" +
                                                zeroOp,
                                            "F 0 512",
                                            "X 4608 03 04 1.2 kag=512 this=4608 previous=0 footer=0 header=0 "
                                            "index=0 indexSID=0 bodyOffset=0 bodySID=1" +
                                                zeroOp,
                                            "F 4608 5120",
                                            "G 1 0 " + picture.toString() + " 3",
                                            "X 5143 04 04 1.2 kag=512 this=5143 previous=4608 footer=5143 "
                                            "header=0 index=0 indexSID=0 bodyOffset=0 "
                                            "bodySID=0" +
                                                zeroOp,
                                            "F 5143 5655",
                                            "Y 0 0",
                                            "Y 1 4608",
                                            "Y 0 5143",
                                            "Z 60 60 1"};
    EXPECT_EQ(structureLines(), expected);
}

// A third argument other than 0 sets the length of pack and fill together. With 0, as in the other
// tests here, a KAG size of 512 leads to 512 bytes.
TEST_F(WrittenFile, ExactPackLengthPadsThePack) {
    structure.startStream();
    MXFPartitionValue v;
    structure.startPartition(Header, v, 1024);
    structure.endPartition(Header);
    EXPECT_EQ(out.str().size(), 1024u);
    auto const got = structureLines();
    EXPECT_EQ(got.at(1), "F 0 1024");
}

// 4096 - 4080 leaves 16 bytes, which a fill item's key alone would use up, leaving no room for its
// length.
TEST_F(WrittenFile, MetadataTooLongForItsCountFails) {
    MXFPartitionValue v;
    v.kagSize = 512;
    v.headerByteCount = 4096;
    structure.startStream();
    structure.startPartition(Header, v, 0);
    EXPECT_EQ(failureOf([&] { metadata(4080); }), "assertion failure: achievable padded length");
}

// The checks come before any output, so the stream is still empty after three refusals and the
// same handler can then start a valid partition. Each bad field is reset before the next attempt,
// so that only one rule is broken at a time.
TEST_F(WrittenFile, RefusedPartitionsWriteNothing) {
    structure.startStream();
    MXFPartitionValue v;
    v.kagSize = 512;
    v.headerByteCount = 1000;
    EXPECT_EQ(failureOf([&] { structure.startPartition(Header, v, 0); }),
              "assertion failure: header byte count is a multiple of KAG size");
    v.headerByteCount = 0;
    v.indexByteCount = 100;
    EXPECT_EQ(failureOf([&] { structure.startPartition(Header, v, 0); }),
              "assertion failure: index byte count is a multiple of KAG size");
    v.indexByteCount = 0;
    EXPECT_EQ(failureOf([&] {
                  structure.startPartition(key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.05.01.00"), v, 0);
              }),
              "assertion failure: valid partition key");
    EXPECT_EQ(out.str().size(), 0u);

    structure.startPartition(Header, v, 0);
    MXFPartitionValue body;
    // The header pack with its fill has already moved the position to 512.
    body.footerPartition = 100; // before the current position
    EXPECT_EQ(failureOf([&] { structure.startPartition(Body, body, 0); }),
              "assertion failure: valid footer partition offset");
    MXFPartitionValue footer;
    // A footer may leave this field at 0, as in the three-partition test, but a given offset that
    // is not its own position is refused.
    footer.footerPartition = 5;
    EXPECT_EQ(failureOf([&] { structure.startPartition(Footer, footer, 0); }),
              "assertion failure: valid footer partition offset");
    EXPECT_EQ(out.str().size(), 512u); // only the header pack and its fill
}

// Asking for the target before one is set raises an assertion; the caller does not get a null
// pointer.
TEST(MXFMuxer, TargetIsRequired) {
    MXFMuxer muxer;
    EXPECT_EQ(failureOf([&] { muxer.getTarget(); }), "assertion failure: handler is present");
    RecordingHandler h;
    muxer.setTarget(&h);
    EXPECT_EQ(muxer.getTarget(), &h);
}

TEST(MXFWriter, FailedOutputIsAFailure) {
    std::ostringstream out;
    // The stream is already bad when the writer receives it. startStream is called outside
    // failureOf and must therefore not fail; the error surfaces with the first bytes, those of the
    // partition pack.
    out.setstate(std::ios::badbit);
    MXFWriter writer(out);
    writer.getStructureHandler()->startStream();
    EXPECT_EQ(
        failureOf([&] { writer.getStructureHandler()->startPartition(Header, MXFPartitionValue(), 0); }),
        "assertion failure: successful write()");
}
