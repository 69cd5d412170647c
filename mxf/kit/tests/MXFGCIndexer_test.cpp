// The generic-container coders and padder, and the indexers that watch edit units go by: entries
// checked against pictures whose display order is known.
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFGCIndexer.h"
#include "MXFGCMuxer.h"

#include <wtqx/util/assertion.h>

#include <functional>
#include <sstream>

using namespace kittest;

namespace {

// Runs `f` and hands back the text of the assertion it raised, or an empty string when it returned
// normally, so a missing refusal shows up as a failed comparison. An exception of another type is
// not caught here and fails the test.
std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

// Counting from 0, byte 12 tells the kinds apart: 0x15 for the picture, 0x16 for the sound. One
// MPEG test passes the sound key to pictureElement to show that the key, not the call, decides
// whether a picture is indexed.
KLVKey const Picture = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
KLVKey const Sound = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.16.01.01.00");

// A generic-container muxer writing bytes.
struct Container {
    // The order of these members matters, as they are built from top to bottom: the writer refers
    // to the stream, the muxer points at the writer, and the two handler references are taken from
    // the finished muxer.
    std::ostringstream out;
    GenericKLVWriter writer{out};
    MXFGCMuxer muxer{&writer};
    MXFGCStructureHandler& structure = *muxer.getStructureHandler();
    MXFGCEssenceHandler& essence = *muxer.getEssenceHandler();
};

std::vector<unsigned char> filled(std::size_t n) {
    return std::vector<unsigned char>(n, 0x5A);
}

} // namespace

// Each element starts where the one before ended: 16 + 4 + 100 = 120 bytes with a four-byte
// length, then 16 + 1 + 100 = 117 with the short form, which gives the starts 120, 237 and 357.
// The length 100 reads 0x64 in both forms.
TEST(MXFGCEssenceCoder, LengthForms) {
    Container c;
    c.structure.startEssence(0);
    auto const v = filled(100);
    c.essence.pictureElement(Picture, v.data(), v.size());
    EXPECT_EQ(hex(c.out.str().substr(16, 4)), "83000064");
    c.essence.changeBERLengthForm(1);
    c.essence.soundElement(Sound, v.data(), v.size());
    EXPECT_EQ(hex(c.out.str().substr(120 + 16, 1)), "64");
    c.essence.changeBERLengthForm(0x80);
    c.essence.dataElement(Picture, v.data(), v.size());
    EXPECT_EQ(hex(c.out.str().substr(237 + 16, 4)), "83000064");
    // 0x1000000 is the first length that no longer fits in the three bytes after 0x83, so the
    // coder must go to the 0x87 form by itself, without a changeBERLengthForm call.
    auto const big = std::vector<unsigned char>(0x1000000, 0);
    c.essence.pictureElement(Picture, big.data(), big.size());
    EXPECT_EQ(hex(c.out.str().substr(357 + 16, 8)), "87000000"
                                                    "01000000");
}

TEST(MXFGCSystemCoder, LocalSetWithTwoByteTags) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    MXFGCSystemCoder coder(writer);
    coder.localSetElement(key("06.0E.2B.34.02.53.01.01.0D.01.03.01.04.01.02.01"),
                          {{0x8301, filled(16)}, {0x8302, filled(4)}});
    // The set's length 0x1C is 28: each item has a two-byte tag and a two-byte length, so the
    // items take 4 + 16 and 4 + 4 bytes. The next four bytes are the first item's tag 0x8301 and
    // its length 0x0010.
    EXPECT_EQ(hex(out.str().substr(16, 8)), "8300001C"
                                            "83010010");
}

struct PadCase {
    char const* name;
    bool cbe;
    unsigned long size; // CBE size or VBE alignment
    // Counts the whole element, key and length included, so the value handed to the coder is 20
    // bytes shorter.
    std::size_t written;
    long fill; // value length of the fill item, -1 none
};

class PadderTest : public ::testing::TestWithParam<PadCase> {};

// Writes one element inside one delta and looks at what follows it. The container runs with a KAG
// size of 512, which is what the VBE cases with alignment 0 are padded to.
TEST_P(PadderTest, FillsToTheSize) {
    PadCase const p = GetParam();
    Container c;
    c.structure.startEssence(512);
    c.structure.startEditUnit();
    if (p.cbe)
        c.structure.startCBEDelta(p.size);
    else
        c.structure.startVBEDelta(p.size);
    auto const v = filled(p.written - 20);
    c.essence.pictureElement(Picture, v.data(), v.size());
    if (p.cbe)
        c.structure.endCBEDelta();
    else
        c.structure.endVBEDelta();
    c.structure.endEditUnit();
    std::string const bytes = c.out.str();
    if (p.fill < 0) {
        EXPECT_EQ(bytes.size(), p.written);
    } else {
        // A fill item costs 20 bytes of key and length before its value, so the total is the
        // element, those 20 bytes and the fill value.
        ASSERT_EQ(bytes.size(), p.written + 20 + static_cast<std::size_t>(p.fill));
        // The fill's length is compared as 0x83 and three bytes, high byte first; 506 gives 83 00
        // 01 FA.
        EXPECT_EQ(hex(bytes.substr(p.written + 16, 4)),
                  "83" + hex(std::string{char(p.fill >> 16), char(p.fill >> 8), char(p.fill)}));
    }
}

// A fill item cannot be shorter than 20 bytes. After 300 of 512 bytes 212 are left, a value of
// 192; after 492 exactly 20 are left, an empty value. After 1000 the next boundary, 1024, leaves
// 24, a value of 4. After 1010 only 14 are left, so the padding runs on to 1536: 526 bytes, a
// value of 506.
INSTANTIATE_TEST_SUITE_P(
    Fills, PadderTest,
    ::testing::Values(PadCase{"CBEExact", true, 512, 512, -1}, PadCase{"CBEEmptyFill", true, 512, 492, 0},
                      PadCase{"CBE300", true, 512, 300, 192}, PadCase{"VBE1000", false, 0, 1000, 4},
                      PadCase{"VBE1024", false, 0, 1024, -1}, PadCase{"VBE1010", false, 0, 1010, 506}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(MXFGCStructurePadder, Refusals) {
    Container c;
    c.structure.startEssence(512);
    c.structure.startCBEDelta(512);
    // With its 20 bytes of key and length this element takes 495, leaving 17 of the 512. That is
    // too few for a fill item, and a CBE delta cannot run on to a later boundary as a VBE delta
    // does.
    auto const v = filled(475);
    c.essence.pictureElement(Picture, v.data(), v.size());
    EXPECT_EQ(failureOf([&] { c.structure.endCBEDelta(); }), "assertion failure: achievable padded length");
    EXPECT_EQ(failureOf([&] { c.structure.startCBEDelta(1000); }),
              "assertion failure: padded length is multiple of alignment");
    EXPECT_EQ(failureOf([&] { c.structure.startVBEDelta(256); }),
              "assertion failure: alignment is multiple of KAG size");
    // With neither a KAG size nor an alignment there is nothing to pad to, so the output is the
    // bare element of 495 bytes.
    Container none;
    none.structure.startEssence(0);
    none.structure.startVBEDelta(0);
    none.essence.pictureElement(Picture, v.data(), v.size());
    none.structure.endVBEDelta();
    EXPECT_EQ(none.out.str().size(), 495u);
}

namespace {

// An indexer between a producer and a real container.
template <class Indexer> struct Indexed {
    Container c;
    MXFIndexTableSegment segment;
    // Calls go to the indexer, which passes them to the container's handlers and fills `segment`.
    // It refers to `c` and `segment`, so both must be declared before it.
    Indexer indexer{c.structure, c.essence, c.muxer.getLocator(), segment};
    // The KAG size 0 keeps fill items out of the stream, so the offsets in the tests are plain
    // sums of element sizes.
    Indexed() { indexer.startEssence(0); }
    // Writes `slices` sound elements, each in a slice of its own and 100 bytes longer than the
    // last, then the picture outside them. The growing sizes make a mixed-up slice offset visible.
    void editUnit(std::vector<unsigned char> const& picture, int slices = 0) {
        indexer.startEditUnit();
        for (int s = 0; s < slices; ++s) {
            indexer.startSlice();
            auto const pad = filled(static_cast<std::size_t>(100 * (s + 1)));
            indexer.soundElement(Sound, pad.data(), pad.size());
            indexer.endSlice();
        }
        indexer.pictureElement(Picture, picture.data(), picture.size());
        indexer.endEditUnit();
    }
    // Entry i holds the distance from display place i to the stored picture shown there, whereas
    // keyFrame() and flags() describe the picture stored at i. The lists therefore can't be read
    // across as one picture's data.
    std::vector<int> temporal() const {
        std::vector<int> v;
        for (auto const& e : segment.indexEntryArray)
            v.push_back(e.temporalOffset);
        return v;
    }
    std::vector<int> keyFrame() const {
        std::vector<int> v;
        for (auto const& e : segment.indexEntryArray)
            v.push_back(e.keyFrameOffset);
        return v;
    }
    std::vector<int> flags() const {
        std::vector<int> v;
        for (auto const& e : segment.indexEntryArray)
            v.push_back(e.flags);
        return v;
    }
};

// Builds the headers the indexer looks for, each 8 bytes long, and 40 bytes of data without a
// start code. `closed` matters only together with `gop`, since it is a bit of the group header.
std::vector<unsigned char> mpegPicture(unsigned type, unsigned tr, bool sequence, bool gop, bool closed) {
    std::vector<unsigned char> b;
    if (sequence)
        b.insert(b.end(), {0, 0, 1, 0xB3, 0x14, 0x00, 0xF0, 0x13});
    if (gop)
        b.insert(b.end(),
                 {0, 0, 1, 0xB8, 0x00, 0x08, 0x00, static_cast<unsigned char>(closed ? 0x40 : 0x00)});
    // The temporal reference has 10 bits: the upper 8 fill one byte and the lower 2 lead the next,
    // followed by the 3-bit picture type. Type 2 with reference 5 gives the bytes 0x01 and 0x50.
    b.insert(b.end(), {0, 0, 1, 0x00, static_cast<unsigned char>(tr >> 2),
                       static_cast<unsigned char>(((tr & 3) << 6) | (type << 3)), 0xFF, 0xF8});
    b.insert(b.end(), 40, 0x11);
    return b;
}

} // namespace

TEST(MXFGCIndexer, SliceOffsetsAndStreamOffsets) {
    Indexed<MXFMPEGIndexer> x;
    x.editUnit(mpegPicture(1, 0, true, true, true), 3);
    x.editUnit(mpegPicture(2, 1, false, false, false));
    ASSERT_EQ(x.segment.indexEntryArray.size(), 2u);
    // Slices start at 0, 120 and 120 + 220.
    EXPECT_EQ(x.segment.indexEntryArray[0].sliceOffsets, (std::vector<uint32_t>{120, 340}));
    EXPECT_TRUE(x.segment.indexEntryArray[1].sliceOffsets.empty());
    // The second edit unit starts after the three sound elements and the first picture, whose
    // value is 64 bytes: three headers of 8 and 40 bytes of data.
    EXPECT_EQ(x.segment.indexEntryArray[1].streamOffset, 120u + 220 + 320 + 20 + 64);
    EXPECT_EQ(x.segment.indexDuration, 2);
}

TEST(MXFMPEGIndexer, ClosedThenOpenGOP) {
    Indexed<MXFMPEGIndexer> x;
    x.editUnit(mpegPicture(1, 2, true, true, true));
    x.editUnit(mpegPicture(3, 0, false, false, false));
    x.editUnit(mpegPicture(3, 1, false, false, false));
    x.editUnit(mpegPicture(2, 5, false, false, false));
    x.editUnit(mpegPicture(3, 3, false, false, false));
    x.editUnit(mpegPicture(3, 4, false, false, false));
    x.editUnit(mpegPicture(1, 2, true, true, false));
    x.editUnit(mpegPicture(3, 0, false, false, false));
    x.editUnit(mpegPicture(3, 1, false, false, false));
    EXPECT_EQ(x.temporal(), (std::vector<int>{1, 1, -2, 1, 1, -2, 1, 1, -2}));
    EXPECT_EQ(x.keyFrame(), (std::vector<int>{0, -1, -2, -3, -4, -5, 0, -7, -8}));
    EXPECT_EQ(x.flags(), (std::vector<int>{0xC0, 0x13, 0x13, 0x22, 0x33, 0x33, 0x40, 0x33, 0x33}));
}

TEST(MXFMPEGIndexer, OpenStartAndPicturesWithoutHeaders) {
    Indexed<MXFMPEGIndexer> x;
    x.editUnit(mpegPicture(1, 2, true, true, false));
    x.editUnit(mpegPicture(3, 0, false, false, false));
    x.editUnit(mpegPicture(1, 0, false, true, true));
    EXPECT_EQ(x.flags(), (std::vector<int>{0x40, 0x3B, 0x00}));
    // Another element kind is forwarded untouched and indexes nothing.
    x.indexer.startEditUnit();
    // This is a valid P picture, so if the indexer did parse it the last flags would become 0x22
    // instead of staying 0x00.
    auto const other = mpegPicture(2, 0, false, false, false);
    x.indexer.pictureElement(Sound, other.data(), other.size());
    x.indexer.endEditUnit();
    EXPECT_EQ(x.flags().back(), 0x00);
}

TEST(MXFMPEGIndexer, AnEssenceCutBeforeTheLastAnchorsBPicturesNamesOnlyPicturesItHolds) {
    // Stored I2 B0 B1 P5 B3 B4 (display 0..5), cut after 1 to 6 pictures: each display place names a
    // picture the essence holds (a permutation); an anchor without its B pictures is shown after those
    // that came.
    struct Cut {
        int pictures;
        std::vector<int> temporal;
    } const table[] = {{1, {0}},           {2, {1, -1}},           {3, {1, 1, -2}},
                       {4, {1, 1, -2, 0}}, {5, {1, 1, -2, 1, -1}}, {6, {1, 1, -2, 1, 1, -2}}};
    // Each pair is the picture type (1 I, 2 P, 3 B) and the temporal reference, in stored order.
    unsigned const pictures[6][2] = {{1, 2}, {3, 0}, {3, 1}, {2, 5}, {3, 3}, {3, 4}};
    for (Cut const& cut : table) {
        SCOPED_TRACE(cut.pictures);
        Indexed<MXFMPEGIndexer> x;
        for (int i = 0; i < cut.pictures; ++i)
            x.editUnit(mpegPicture(pictures[i][0], pictures[i][1], i == 0, i == 0, i == 0));
        // Only the end of the essence tells the indexer that no more B pictures are coming for the
        // last anchor. After I2 B0 the anchor then takes place 1, which gives 1, -1; after five
        // pictures P5 takes place 4, one place after where it is stored.
        x.indexer.endEssence();
        EXPECT_EQ(x.temporal(), cut.temporal);
        std::vector<bool> named(cut.temporal.size(), false);
        for (std::size_t i = 0; i < cut.temporal.size(); ++i) {
            // Place i plus its offset gives the stored position. Each position must lie inside the
            // essence and be named once; the range is asserted first because it then indexes
            // `named`.
            long const at = long(i) + cut.temporal[i];
            ASSERT_TRUE(at >= 0 && at < long(named.size())) << i;
            EXPECT_FALSE(named[std::size_t(at)]) << i;
            named[std::size_t(at)] = true;
        }
    }
}

TEST(MXFMPEGIndexer, OffsetsSaturate) {
    Indexed<MXFMPEGIndexer> x;
    x.editUnit(mpegPicture(1, 0, true, true, true));
    for (int i = 1; i <= 130; ++i)
        x.editUnit(mpegPicture(2, static_cast<unsigned>(i % 1024), false, false, false));
    EXPECT_EQ(x.keyFrame()[127], -127);
    EXPECT_EQ(x.keyFrame()[128], -128);
    EXPECT_EQ(x.keyFrame()[130], -128);
}

TEST(MXFMPEGIndexer, BrokenFrames) {
    Indexed<MXFMPEGIndexer> x;
    // One byte short of the 8-byte group header; the missing byte is the one that holds the closed
    // flag.
    std::vector<unsigned char> gop{0, 0, 1, 0xB8, 0x00, 0x08, 0x00};
    x.indexer.startEditUnit();
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, gop.data(), gop.size()); }),
              "assertion failure: valid MPEG-2 group_of_pictures_header");
    // Ends after the first byte of the temporal reference, before the byte that carries the
    // picture type.
    std::vector<unsigned char> pic{0, 0, 1, 0x00, 0x00};
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, pic.data(), pic.size()); }),
              "assertion failure: valid MPEG-2 picture_header");
    std::vector<unsigned char> none(50, 0x22);
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, none.data(), none.size()); }),
              "assertion failure: valid MPEG-2 frame buffer");
    auto const d = mpegPicture(4, 0, false, false, false);
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, d.data(), d.size()); }),
              "assertion failure: expected MPEG-2 picture_coding_type");
    // The indexer examines the whole picture before passing it on, so a refused one leaves no
    // partial element in the container.
    EXPECT_EQ(x.c.out.str().size(), 0u); // nothing forwarded
}

namespace {

// H.264 syntax written bit by bit, with emulation prevention on the way out.
class BitWriter {
public:
    // Appends the low n bits of v, highest first, with one vector entry for each bit. n = 0
    // appends nothing, which ue(0) relies on.
    void u(unsigned n, uint32_t v) {
        for (unsigned i = n; i-- > 0;)
            bits_.push_back((v >> i) & 1);
    }
    // Exp-Golomb code: v + 1 in binary, preceded by as many zeros as it has bits after the first.
    // For v = 4 that is 5, binary 101, written 00101; v = 0 is the single bit 1.
    void ue(uint32_t v) {
        uint64_t const x = uint64_t(v) + 1;
        unsigned n = 0;
        while ((x >> (n + 1)) != 0)
            ++n;
        u(n, 0);
        u(n + 1, static_cast<uint32_t>(x));
    }
    // Maps signed values to 0, 1, -1, 2, -2 and so on: 1 becomes code number 1, -1 becomes 2 and 2
    // becomes 3.
    void se(int32_t v) { ue(v > 0 ? static_cast<uint32_t>(2 * v - 1) : static_cast<uint32_t>(-2 * v)); }
    // Start code, header byte, payload with a stop bit, 00 00 0x escaped.
    std::vector<unsigned char> nal(unsigned refIdc, unsigned type) {
        // The stop bit goes in even when the payload already ends on a byte boundary, so the last
        // byte is never zero and needs no escape after it.
        u(1, 1);
        while (bits_.size() % 8)
            bits_.push_back(0);
        std::vector<unsigned char> out{0, 0, 0, 1, static_cast<unsigned char>((refIdc << 5) | type)};
        int zeros = 0;
        for (std::size_t i = 0; i < bits_.size(); i += 8) {
            unsigned char b = 0;
            for (int k = 0; k < 8; ++k)
                b = static_cast<unsigned char>((b << 1) | bits_[i + k]);
            // Two zero bytes followed by a byte of 3 or less could be taken for a start code or an
            // escape, so a 3 goes in between: 00 00 01 leaves as 00 00 03 01. The count then
            // starts again from the byte just held back.
            if (zeros >= 2 && b <= 3) {
                out.push_back(3);
                zeros = 0;
            }
            out.push_back(b);
            zeros = b == 0 ? zeros + 1 : 0;
        }
        // Empties the writer, so the next unit starts with a fresh payload.
        bits_.clear();
        return out;
    }

private:
    std::vector<int> bits_;
};

// A Main profile parameter set for frames only. slice() depends on its values: the 0 gives a 4-bit
// frame_num, and the first 2 gives a 6-bit picture order count. Change them and the widths in
// slice() must follow.
std::vector<unsigned char> sps() {
    BitWriter w;
    w.u(8, 77);
    w.u(8, 0);
    w.u(8, 40);
    w.ue(0);
    w.ue(0); // log2_max_frame_num_minus4
    w.ue(0); // poc type 0
    w.ue(2); // max lsb 64
    w.ue(2);
    w.u(1, 0);
    w.ue(9);
    w.ue(8);
    w.u(1, 1);
    w.u(1, 1);
    w.u(1, 0);
    w.u(1, 0);
    return w.nal(3, 7);
}

// Refers to sequence parameter set 0 and leaves the optional features off, so slice() has no extra
// fields to write for them. Only the id varies.
std::vector<unsigned char> pps(unsigned id = 0) {
    BitWriter w;
    w.ue(id);
    w.ue(0);
    w.u(1, 0);
    w.u(1, 0);
    w.ue(0);
    w.ue(0);
    w.ue(0);
    w.u(1, 0);
    w.u(2, 0);
    w.se(0);
    w.se(0);
    w.se(0);
    w.u(1, 0);
    w.u(1, 0);
    w.u(1, 0);
    return w.nal(3, 8);
}

// The numbers are H.264's slice types; slice() adds 5, which declares that the picture's other
// slices have the same type.
enum Kind { I = 2, P = 0, B = 1 };

// Writes the header fields in the order H.264 gives them, some only for certain kinds. A field
// left out or added would shift all later ones, because nothing in the bits marks where a field
// begins.
std::vector<unsigned char> slice(Kind kind, bool idr, bool ref, unsigned frameNum, unsigned pocLsb,
                                 unsigned ppsId = 0) {
    BitWriter w;
    w.ue(0);
    w.ue(static_cast<uint32_t>(kind) + 5);
    w.ue(ppsId);
    w.u(4, frameNum & 15);
    if (idr)
        w.ue(0);
    w.u(6, pocLsb & 63);
    if (kind == B)
        w.u(1, 1);
    if (kind != I)
        w.u(1, 0); // no override
    if (kind != I)
        w.u(1, 0);
    if (kind == B)
        w.u(1, 0);
    // Reference pictures carry marking flags: two in an IDR picture, one in another. They go with
    // the nonzero reference value passed to nal() below, and a reader uses that value to decide
    // whether to expect them.
    if (ref)
        w.u(idr ? 2 : 1, 0);
    w.se(0);
    w.u(16, 0xABCD); // slice data
    return w.nal(ref ? 2 : 0, idr ? 5 : 1);
}

std::vector<unsigned char> accessUnit(std::initializer_list<std::vector<unsigned char>> nals) {
    std::vector<unsigned char> b{0, 0, 0, 1, 0x09, 0xF0}; // delimiter
    for (auto const& n : nals)
        b.insert(b.end(), n.begin(), n.end());
    return b;
}

struct Pic {
    Kind kind;
    bool idr;
    bool ref;
    unsigned poc;
};

std::vector<unsigned char> unitOf(Pic const& p, unsigned frameNum, bool withParameterSets) {
    auto const s = slice(p.kind, p.idr, p.ref, frameNum, p.poc);
    return withParameterSets ? accessUnit({sps(), pps(), s}) : accessUnit({s});
}

// frame_num restarts at an IDR picture and rises after each reference picture, so B pictures that
// are not references share the number after their anchor. Parameter sets come only with IDR
// pictures; the units between rely on the indexer keeping them.
void feed(Indexed<MXFAVCIndexer>& x, std::vector<Pic> const& pics) {
    unsigned frameNum = 0;
    for (auto const& p : pics) {
        if (p.idr)
            frameNum = 0;
        x.editUnit(unitOf(p, frameNum, p.idr));
        if (p.ref)
            ++frameNum;
    }
}

} // namespace

TEST(MXFAVCIndexer, PeriodsEmitAtTheNextIDR) {
    Indexed<MXFAVCIndexer> x;
    feed(x, {{I, true, true, 0},
             {P, false, true, 12},
             {B, false, false, 4},
             {B, false, false, 8},
             {P, false, true, 24},
             {B, false, false, 16},
             {B, false, false, 20},
             {I, true, true, 0}});
    // The second IDR picture closes the first period, so seven entries appear and the IDR itself
    // waits for flush(). Sorted by order count, place 1 shows the picture stored at 2, place 2 the
    // one at 3 and place 3 the one at 1.
    EXPECT_EQ(x.temporal(), (std::vector<int>{0, 1, 1, -2, 1, 1, -2}));
    EXPECT_EQ(x.keyFrame(), (std::vector<int>{0, -1, -2, -3, -4, -5, -6}));
    EXPECT_EQ(x.flags(), (std::vector<int>{0xC4, 0x26, 0x33, 0x33, 0x26, 0x33, 0x33}));
    x.indexer.flush();
    EXPECT_EQ(x.flags().size(), 8u);
    EXPECT_EQ(x.flags().back(), 0xC4);
    EXPECT_EQ(x.segment.indexDuration, 8);
}

TEST(MXFAVCIndexer, PyramidTakesTheRealDisplayOrder) {
    Indexed<MXFAVCIndexer> x;
    // Stored: IDR(0) P(16) B(8, reference) b(4) b(12); displayed 0 4 8 12 16.
    feed(x, {{I, true, true, 0},
             {P, false, true, 32},
             {B, false, true, 16},
             {B, false, false, 8},
             {B, false, false, 24}});
    x.indexer.flush();
    // Displayed at 1 is stored at 3, at 2 stored 2, at 3 stored 4, at 4 stored 1.
    EXPECT_EQ(x.temporal(), (std::vector<int>{0, 2, 0, 1, -3}));
    EXPECT_EQ(x.flags(), (std::vector<int>{0xC4, 0x26, 0x37, 0x33, 0x33}));
}

TEST(MXFAVCIndexer, EndlessPeriodEmitsBehindTheReorderWindow) {
    Indexed<MXFAVCIndexer> x;
    std::vector<Pic> pics{{I, true, true, 0}};
    // The count reaches 78 but only its low 6 bits are written, so it wraps to 0 at picture 32.
    // The zero offsets below show that the indexer carries the order on across the wrap.
    for (unsigned i = 1; i < 40; ++i)
        pics.push_back({P, false, true, 2 * i});
    feed(x, pics);
    // No second IDR picture comes, so entries leave once they are ReorderWindow pictures old, and
    // the remainder waits for flush().
    EXPECT_EQ(x.segment.indexEntryArray.size(), 40u - MXFAVCIndexer::ReorderWindow);
    x.indexer.flush();
    ASSERT_EQ(x.segment.indexEntryArray.size(), 40u);
    EXPECT_EQ(x.keyFrame()[39], -39);
    for (int t : x.temporal())
        EXPECT_EQ(t, 0);
}

TEST(MXFAVCIndexer, FlagsFromTheAccessUnit) {
    Indexed<MXFAVCIndexer> x;
    x.editUnit(accessUnit({sps(), pps(), slice(I, true, true, 0, 0)}));
    x.editUnit(accessUnit({slice(I, true, true, 0, 0)}));                // IDR without parameter sets
    x.editUnit(accessUnit({sps(), pps(), slice(I, false, true, 1, 2)})); // non-IDR I
    x.indexer.flush();
    // 0x40 goes with the parameter sets, and 0x80 needs an IDR picture as well. The second unit
    // can be parsed because the first one's sets are still known.
    EXPECT_EQ(x.flags(), (std::vector<int>{0xC4, 0x04, 0x44}));
    EXPECT_EQ(x.keyFrame(), (std::vector<int>{0, 0, 0}));
}

TEST(MXFAVCIndexer, BrokenAccessUnits) {
    Indexed<MXFAVCIndexer> x;
    auto const noSlice = accessUnit({sps(), pps()});
    x.indexer.startEditUnit();
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, noSlice.data(), noSlice.size()); }),
              "assertion failure: valid AVC access unit");
    // The slice names picture parameter set 7, while the unit before brought only set 0.
    auto const unknown = accessUnit({slice(I, true, true, 0, 0, 7)});
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, unknown.data(), unknown.size()); }),
              "assertion failure: found picture parameter set for slice");
    // Neither refused picture counts as the edit unit's picture, so the unit cannot be closed.
    EXPECT_EQ(failureOf([&] { x.indexer.endEditUnit(); }), "assertion failure: has picture element");
    // A cut slice header.
    auto cut = accessUnit({sps(), pps(), slice(P, false, true, 1, 2)});
    // The slice's payload is five bytes, so one stays: it holds the first macroblock, the type,
    // the parameter set id and a single bit of the 4-bit frame_num, where the read runs out.
    cut.resize(cut.size() - 4);
    x.indexer.startEditUnit();
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, cut.data(), cut.size()); }),
              "assertion failure: successful read()");
    // Counts above H.264's limits are refused before anything is sized by them.
    BitWriter w;
    // H.264 allows ids from 0 to 255, so 300 is refused as soon as it is read and the missing rest
    // of the set doesn't matter.
    w.ue(300);
    auto const badPps = w.nal(3, 8);
    auto const bad = accessUnit({badPps, slice(I, true, true, 0, 0)});
    EXPECT_EQ(failureOf([&] { x.indexer.pictureElement(Picture, bad.data(), bad.size()); }),
              "assertion failure: valid pic_parameter_set_id");
}

TEST(RBSPReader, EmulationPrevention) {
    // Each 03 after two zeros is dropped and the zero count starts again: eleven bytes lose three
    // and yield the eight values below.
    std::vector<unsigned char> const bytes{0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x02};
    RBSPReader r(bytes.data(), bytes.data() + bytes.size());
    r.setEmulationPrevention(true);
    std::vector<uint32_t> got;
    for (int i = 0; i < 8; ++i)
        got.push_back(r.bits(8));
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 0, 1, 0, 0, 0, 0, 2}));
    EXPECT_FALSE(r.overrun());
    // Reading exactly to the end is no overrun. One bit more sets the flag and doesn't throw, so a
    // caller has to ask for it.
    r.bits(1);
    EXPECT_TRUE(r.overrun());

    // Without the switch the 03 is ordinary data, so the first 24 bits read as 3.
    RBSPReader plain(bytes.data(), bytes.data() + bytes.size());
    EXPECT_EQ(plain.bits(24), 3u);
    std::vector<unsigned char> const codes{0xA6, 0x42, 0x80}; // 1 010 011 00100 001010 ...
    RBSPReader g(codes.data(), codes.data() + codes.size());
    EXPECT_EQ(g.ue(), 0u);
    EXPECT_EQ(g.ue(), 1u);
    // The code 011 is number 2, which the signed mapping turns into -1.
    EXPECT_EQ(g.se(), -1);
    EXPECT_EQ(g.ue(), 3u);
}
