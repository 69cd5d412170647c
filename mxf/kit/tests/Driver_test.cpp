// The driver's files: both roads for every format, read by the independent reader, ffprobe and
// mediainfo; the layout rules; the faults of a source that ends early or runs long, of long AVC
// recordings and of AVC with a single IDR picture.
#include "DriverSupport.h"

#include <fixtures/TempRoot.h>

#include <set>

using namespace kittest;

namespace {

// Builds scripted sources, lets the driver turn them into MXF files in a temporary directory, and
// checks the bytes through a separate structure reader and outside tools. A typical test takes a
// source from sourceFor, changes its shared metadata, hands it pictures, calls driveToFile and
// then asks readStructure for lines by their leading letter: X for partition packs, W for system
// items, T for index segments, G for essence elements, Y and Z for the random index. Static layout
// functions and preconditions are tested without files, and the system item test records packs in
// memory. Expected sizes are written out as sums of their aligned parts, so a layout change shows
// which part moved.
std::string const Fixtures = MXFKIT_FIXTURES;

class Driver : public testing_support::TempRoot {
protected:
    std::string file(std::string const& name) const { return (tempRoot.root() / name).string(); }
};

// The declared duration equals the number of edit units, so the promise in the header is met
// unless a test changes it afterwards. Metadata is held by shared pointer, so such a change still
// reaches the source.
boost::shared_ptr<ScriptedSource> sourceFor(std::string const& format, std::size_t count) {
    auto s = boost::make_shared<ScriptedSource>();
    auto m = metadataFor(format);
    m->duration = static_cast<long>(count);
    s->metadata = m;
    s->count = count;
    // At 29.97 an edit unit lasts 1601.6 samples of 48 kHz sound, so whole samples follow a cycle
    // of five: 1602, 1601, 1602, 1601, 1602, together 8008. The factor 3 is the bytes of a 24-bit
    // sample.
    if (rationalEquals(m->editRate, RATE_29_97))
        s->soundBytes = [](std::size_t i) {
            return std::size_t((i % 5 == 1 || i % 5 == 3 ? 1601 : 1602) * 3);
        };
    return s;
}

// Goes round the list and cuts the last round short: 700 from 60 pictures gives eleven full rounds
// and 40 more. The list must not be empty when n is above 0, since its size is the divisor.
std::vector<std::string> repeated(std::vector<std::string> const& pictures, std::size_t n) {
    std::vector<std::string> all;
    while (all.size() < n)
        all.push_back(pictures[all.size() % pictures.size()]);
    return all;
}

// ffprobe counts the packets it demuxes, not a number stored in the file, so this shows that the
// pictures can be found. The csv form prints the bare number; no output at all counts as 0, which
// fails a comparison with a real count.
std::size_t videoPackets(std::string const& path) {
    auto const out =
        lines(runProgram({MXFKIT_FFPROBE, "-v", "error", "-select_streams", "v:0", "-count_packets",
                          "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path}));
    return out.empty() ? 0 : std::stoul(out[0]);
}

// SMPTE 12M drop-frame label of frame count n at 30 frames a second.
std::string dropFrameLabel(uint64_t n) {
    // Ten minutes hold 18000 labels less 2 in nine of the ten minutes, which is 17982 frames; a
    // minute that drops labels holds 1798.
    uint64_t const tenMinutes = 17982, minute = 1798;
    uint64_t const d = n / tenMinutes, r = n % tenMinutes;
    // Adds the skipped labels back to the frame count. Frame 1799 gives 1799, or 00:00:59;29;
    // frame 1800 gives (1800 - 2) / 1798 = 1, so 1802, or 00:01:00;02; frame 17982 gives 18000, or
    // 00:10:00;00. The test r > 1 keeps the unsigned r - 2 from wrapping round.
    uint64_t const f = n + 18 * d + (r > 1 ? 2 * ((r - 2) / minute) : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u;%02u", unsigned(f / 108000 % 24),
                  unsigned(f / 1800 % 60), unsigned(f / 30 % 60), unsigned(f % 30));
    return text;
}

// The label of a user stamp as the reader prints it (34 hex digits).
std::string stampLabel(std::string const& hexStamp) {
    // Byte 0 is not part of the label; bytes 1 to 4 hold frames, seconds, minutes and hours as two
    // decimal digits each, so 0x59 reads as 59. The masks remove the flag bits above the digits,
    // and bit 0x40 of the frames byte selects the drop-frame semicolon.
    auto const b = unhex(hexStamp);
    auto bcd = [](unsigned char v) { return unsigned((v >> 4) * 10 + (v & 0x0F)); };
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u%c%02u", bcd(b[4] & 0x3F), bcd(b[3] & 0x7F),
                  bcd(b[2] & 0x7F), (b[1] & 0x40) ? ';' : ':', bcd(b[1] & 0x3F));
    return text;
}

} // namespace

TEST(DriverLayout, RulesOfBothRoads) {
    // The count is the largest an edit unit can need, so fractions go up: 48000 / 25 is exactly
    // 1920, 1601.6 becomes 1602 and 800.8 becomes 801. Space reserved from it then holds the
    // longer units of the cycle too.
    EXPECT_EQ(WTQXDriverImpl::audioSamplesPerEditUnit({48000, 1}, RATE_25), 1920);
    EXPECT_EQ(WTQXDriverImpl::audioSamplesPerEditUnit({48000, 1}, RATE_29_97), 1602);
    EXPECT_EQ(WTQXDriverImpl::audioSamplesPerEditUnit({48000, 1}, RATE_59_94), 801);
    EXPECT_EQ(assertionText([] {
                  WTQXDriverImpl::audioSamplesPerEditUnit({48000, 1}, {0, 1});
              }),
              "assertion failure: valid edit rate");
    // The 20 is a 16-byte key and a 4-byte length. 250020 goes up to 489 blocks of 512, which is
    // 250368, and 61464 goes up to 121 blocks, which is 61952; the D-10 file test relies on both.
    EXPECT_EQ(WTQXDriverImpl::alignedSpace(20 + 250000, 512), 250368u);
    EXPECT_EQ(WTQXDriverImpl::alignedSpace(20 + 61444, 512), 61952u);
    // An exact multiple needs no fill and stays as it is. From 1010 there are 14 bytes to 1024,
    // too few for the key and length of a fill item, so the space runs on to the next multiple.
    EXPECT_EQ(WTQXDriverImpl::alignedSpace(1024, 512), 1024u);
    EXPECT_EQ(WTQXDriverImpl::alignedSpace(1010, 512), 1536u); // 2 bytes short: the fill needs 20
    struct Raw {
        uint16_t pl;
        uint32_t width;
        uint32_t bytes;
    };
    // Each size is 24 bytes below a multiple of 4096, which leaves room for a 16-byte key and an
    // 8-byte length: 5091304 + 24 = 1243 * 4096. The 0x03 values and 0 pass a width of 0 and still
    // get a size, while for the 0x04 values the width decides between two sizes.
    for (Raw const& r : {Raw{0, 0, 10190824}, Raw{0x0321, 0, 10190824}, Raw{0x0311, 0, 20381672},
                         Raw{0x0322, 0, 5091304}, Raw{0x0331, 0, 6012904}, Raw{0x0421, 4096, 4915176},
                         Raw{0x0421, 2048, 1228776}, Raw{0x0431, 2048, 737256}, Raw{0x0431, 4096, 2949096}})
        EXPECT_EQ(WTQXDriverImpl::rawFrameSize(r.pl, r.width), r.bytes) << std::hex << r.pl;
    EXPECT_EQ(assertionText([] { WTQXDriverImpl::rawFrameSize(0x0421, 1920); }),
              "assertion failure: supported display width");
    EXPECT_EQ(assertionText([] { WTQXDriverImpl::rawFrameSize(0x0500, 4096); }),
              "assertion failure: supported Qira Raw profile and level");
    // Both sizes are whole multiples of 512, 923 and 1111 blocks. The second is also the picture
    // size of the AVCIntra case below, which runs at 25. A rate outside the table must fail
    // instead of falling back to a near one.
    EXPECT_EQ(WTQXDriverImpl::avcIntraFrameSize(RATE_29_97), 472576u);
    EXPECT_EQ(WTQXDriverImpl::avcIntraFrameSize(RATE_50), 568832u);
    EXPECT_EQ(assertionText([] { WTQXDriverImpl::avcIntraFrameSize(RATE_48); }),
              "assertion failure: valid edit rate");
    struct Allowance {
        MXFRational rate;
        uint32_t bytes;
    };
    // The space set aside for one index segment grows with the edit rate. The 5120 for 29.97 comes
    // back in the MPEG-2 partition test as the index size of a body partition and, three times
    // over, of the footer.
    for (Allowance const& a :
         {Allowance{RATE_23_98, 4096}, Allowance{RATE_25, 4096}, Allowance{RATE_29_97, 5120},
          Allowance{RATE_30, 5120}, Allowance{RATE_50, 8192}, Allowance{RATE_59_94, 9728}})
        EXPECT_EQ(WTQXDriverImpl::indexSegmentAllowance(a.rate), a.bytes);
    EXPECT_EQ(assertionText([] { WTQXDriverImpl::indexSegmentAllowance(RATE_47_95); }),
              "assertion failure: valid edit rate");
}

TEST(DriverLayout, IDRAccessUnits) {
    struct Case {
        char const* hex;
        char const* failure; // empty: the result below
        bool idr;
    };
    // The low five bits of the byte after a start code give the NAL type: 0x65 is 5 (IDR slice),
    // 0x41 is 1, 0x67 and 0x68 are parameter sets, 0x06 is SEI. Start codes of three and four
    // bytes are mixed on purpose in the data. Units without any slice, the empty one among them,
    // fail as access units, whereas a broken header byte fails as a NAL.
    Case const cases[] = {
        {"00000109F0"
         "0000000167640028"
         "0000000168EE3C80"
         "0000000165888000",
         "", true}, // SPS, PPS, IDR
        {"00000109F0"
         "0000000141E00000",
         "", false},                          // non-IDR slice
        {"0000000106050000000165", "", true}, // SEI first
        {"00000109F0"
         "00000001E5",
         "assertion failure: valid AVC NAL", false},                     // forbidden bit
        {"00000109F0000001", "assertion failure: valid AVC NAL", false}, // start code at end
        {"00000109F0"
         "0000000167640028",
         "assertion failure: valid AVC access unit", false},
        {"", "assertion failure: valid AVC access unit", false},
    };
    for (Case const& c : cases) {
        auto const bytes = unhex(c.hex);
        bool idr = false;
        std::string const failure =
            assertionText([&] { idr = WTQXDriverImpl::isIDRAccessUnit(bytes.data(), bytes.size()); });
        EXPECT_EQ(failure, c.failure) << c.hex;
        // A failing call never assigns idr, so its value means something only when no assertion
        // was raised.
        if (failure.empty()) {
            EXPECT_EQ(idr, c.idr) << c.hex;
        }
    }
}

TEST(DriverPreconditions, MessagesAndNothingWritten) {
    // A driver can be created without a source; the check comes with the first use.
    auto empty = createWTQXDriver(boost::shared_ptr<WTQXSource>());
    auto stream = boost::make_shared<std::ostringstream>();
    auto writer = createWTQXWriter(stream);
    EXPECT_EQ(assertionText([&] { empty->start(writer); }), "assertion failure: source is present");
    EXPECT_EQ(assertionText([&] { empty->write(writer); }), "assertion failure: source is present");
    // The failed start above was given a writer, yet the driver still reports none, so a failed
    // start does not keep it. With both source and writer absent, writeEditUnit names the writer.
    EXPECT_EQ(assertionText([&] { empty->writeEditUnit(); }), "assertion failure: writer is present");

    auto source = sourceFor("D10", 1);
    auto driver = createWTQXDriver(source);
    EXPECT_EQ(assertionText([&] { driver->start(boost::shared_ptr<WTQXWriter>()); }),
              "assertion failure: writer is present");
    EXPECT_EQ(assertionText([&] { driver->finish(); }), "assertion failure: writer is present");
    // The metadata is removed after the driver was created, so start must look at the source anew
    // and not rely on what it had at creation.
    source->metadata.reset();
    EXPECT_EQ(assertionText([&] { driver->start(writer); }), "assertion failure: master metadata is present");

    // Covers a value below the range, one above the formats in use here and one in between, so a
    // plain range check would not be enough to pass.
    for (int format : {3, -1, 6}) {
        auto proxy = sourceFor("D10", 1);
        boost::static_pointer_cast<WTQXDefaultMetadata>(proxy->metadata)->essenceFormat = format;
        auto d = createWTQXDriver(proxy);
        EXPECT_EQ(assertionText([&] { d->start(writer); }), "assertion failure: valid essence format")
            << format;
    }
    // The failing starts shared this one stream, so a byte written ahead of any of the checks
    // would show up here.
    EXPECT_TRUE(stream->str().empty());
}

// D-10 at 25 frames and 50 Mb/s: picture 250000 bytes in 250368, sound 61444 in 61952, edit units of
// 312832 bytes. A known duration closes the header and the footer repeats nothing; an unknown one
// leaves it open and the footer repeats header metadata and index before a random index pack.
TEST_F(Driver, D10KnownAndUnknownDuration) {
    auto const pictures = elementaryPictures(readFileBytes(Fixtures + "/d10.m2v"), false);
    ASSERT_EQ(pictures.size(), 5u);
    for (bool known : {true, false}) {
        auto s = sourceFor("D10", 5);
        s->pictures = pictures;
        // A duration of -1 means unknown, which differs from 0, a known length of no edit units.
        if (!known)
            boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata)->duration = -1;
        std::string const path = file(known ? "known.mxf" : "unknown.mxf");
        driveToFile(s, path);
        Structure const st = readStructure(path);
        auto const packs = st.of('X');
        ASSERT_EQ(packs.size(), 2u);
        // The edit unit is 512 bytes of system item plus 250368 of picture and 61952 of sound. The
        // footer follows a 512-byte partition pack, 15872 bytes of header metadata, 512 of index
        // and five edit units: 16896 + 1564160 = 1581056.
        uint64_t const header = 15872, eubc = 312832;
        EXPECT_EQ(st.of('T').at(0).n("editUnitByteCount"), eubc);
        EXPECT_EQ(packs[0].t[2], "02");
        // In SMPTE 377 status 04 is closed and complete, 01 open and incomplete. With an unknown
        // duration the header pack stays as first written, with footer offset 0, so a reader finds
        // the footer through the random index pack.
        EXPECT_EQ(packs[0].t[3], known ? "04" : "01");
        EXPECT_EQ(packs[0].n("footer"), known ? 512 + header + 512 + 5 * eubc : 0u);
        EXPECT_EQ(packs[1].u(1), 512 + header + 512 + 5 * eubc);
        EXPECT_EQ(packs[0].t[4], "1.3"); // declared 0x0103
        EXPECT_EQ(packs[1].n("header"), known ? 0u : header);
        EXPECT_EQ(packs[1].n("index"), known ? 0u : 512u);
        EXPECT_EQ(st.of('Z').size(), known ? 0u : 1u);
        auto const w = st.of('W');
        ASSERT_EQ(w.size(), 5u);
        // Positions are counted from the start of the essence, so with a constant edit unit size
        // item i stands at i * eubc. The fourth number is the continuity count, which rises by one
        // from 0.
        for (std::size_t i = 0; i < w.size(); ++i) {
            EXPECT_EQ(w[i].u(1), i * eubc);
            EXPECT_EQ(w[i].u(4), i);
        }
        EXPECT_EQ(videoPackets(path), 5u);
    }
}

// One format with the numbers its file must show. setUp adjusts common metadata and supplies
// either real pictures or just a picture size; pictureLength is the element's value without key,
// length or fill, whereas editUnitByteCount includes all of them.
struct ConstantCase {
    char const* name;
    std::function<void(WTQXDefaultMetadata&, ScriptedSource&)> setUp;
    uint64_t editUnitByteCount;
    KLVKey pictureKey;
    uint64_t pictureLength;
    bool decodes;
    uint64_t headerBytes;
};

// Joins the temporary directory of Driver with the parameter, so each format runs as a test of its
// own and writes a file under its own name.
class ConstantFormats : public Driver, public ::testing::WithParamInterface<ConstantCase> {};

TEST_P(ConstantFormats, EditUnitsOfTheTabledSize) {
    ConstantCase const& c = GetParam();
    auto s = boost::make_shared<ScriptedSource>();
    auto m = baseMetadata();
    m->duration = 3;
    m->channelCount = 2;
    m->quantizationBits = 24;
    s->metadata = m;
    s->count = 3;
    // Runs last so that a case can override the common values above. The source already holds the
    // same metadata object, so changes made through m are seen by the driver.
    c.setUp(*m, *s);
    std::string const path = file(std::string(c.name) + ".mxf");
    driveToFile(s, path);
    Structure const st = readStructure(path);
    // One segment is enough for constant sizes: it stores the byte count of an edit unit, and a
    // reader finds unit i by multiplying.
    ASSERT_EQ(st.of('T').size(), 1u);
    EXPECT_EQ(st.of('T')[0].n("editUnitByteCount"), c.editUnitByteCount);
    auto const w = st.of('W');
    ASSERT_EQ(w.size(), 3u);
    for (std::size_t i = 0; i < w.size(); ++i)
        EXPECT_EQ(w[i].u(1), i * c.editUnitByteCount);
    std::size_t pictures = 0;
    // Matching by key leaves out sound and other elements. The count after the loop is needed,
    // since a wrong key would otherwise match nothing and pass unchecked.
    for (Line const& g : st.of('G'))
        if (g.t[3] == c.pictureKey.toString()) {
            ++pictures;
            EXPECT_EQ(g.u(4), c.pictureLength);
        }
    EXPECT_EQ(pictures, 3u);
    auto const x = st.of('X');
    ASSERT_GE(x.size(), 2u);
    EXPECT_EQ(x.back().u(1), x.back().n("footer"));
    EXPECT_EQ(x[0].n("header"), c.headerBytes);
    // Cases that give only a picture size carry no real coded pictures, so for them the layout is
    // checked but not the decoding. Counting packets tests the demuxer; the ffmpeg run also
    // decodes, and its status starts at -1 so that 0 must come from the program.
    if (c.decodes) {
        EXPECT_EQ(videoPackets(path), 3u);
        int status = -1;
        runProgram({MXFKIT_FFMPEG, "-v", "error", "-i", path, "-f", "null", "-"}, &status);
        EXPECT_EQ(status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ConstantFormats,
    ::testing::Values(ConstantCase{"DV",
                                   [](WTQXDefaultMetadata& m, ScriptedSource& s) {
                                       m.essenceFormat = ESSENCE_FORMAT_DV;
                                       m.editRate = RATE_25;
                                       m.bitRate = 25000000;
                                       m.aspectRatio = ASPECT_RATIO_4_3;
                                       auto const dv = readFileBytes(Fixtures + "/dv25.dv");
                                       // Cuts the stream into frames of 144000 bytes; the
                                       // condition leaves out a shorter remainder at the end,
                                       // which would break the constant size.
                                       for (std::size_t at = 0; at + 144000 <= dv.size(); at += 144000)
                                           s.pictures.push_back(dv.substr(at, 144000));
                                   },
                                   // compound 144020 -> 144384, two channels of 1920 x 3 bytes -> 6144 each
                                   512 + 144384 + 2 * 6144, DV_COMPOUND_ELEMENT, 144000, true, 15872},
                      ConstantCase{"AVCIntra",
                                   [](WTQXDefaultMetadata& m, ScriptedSource& s) {
                                       m.essenceFormat = ESSENCE_FORMAT_AVC;
                                       m.editRate = RATE_25;
                                       m.bitRate = 113000000;
                                       m.progressive = true;
                                       m.displaySize = {1920, 1080};
                                       m.subsampling = {2, 1};
                                       m.componentDepth = 10;
                                       // Profile in the high byte, level in the low one: 110 is
                                       // High 10 and 41 is level 4.1. Constraint bit 0x10, with
                                       // this profile, marks the stream as intra only, which
                                       // agrees with a maxGOP of 1.
                                       m.profileAndLevel = (110 << 8) | 41;
                                       m.profileConstraint = 0x10;
                                       m.maxGOP = 1;
                                       s.cbe = true;
                                       auto const es = readFileBytes(Fixtures + "/avcintra100.264");
                                       // The pictures all have the same length, so cutting at
                                       // fixed steps needs no parsing. With key and length one
                                       // takes 568852 bytes, 20 over 1111 blocks of 512, and so
                                       // fills 1112 blocks, or 569344.
                                       for (std::size_t at = 0; at + 568832 <= es.size(); at += 568832)
                                           s.pictures.push_back(es.substr(at, 568832));
                                   },
                                   512 + 569344 + 2 * 6144, MPEG_FRAME_WRAP_ELEMENT, 568832, true, 523264},
                      ConstantCase{"Raw",
                                   [](WTQXDefaultMetadata& m, ScriptedSource& s) {
                                       m.essenceFormat = ESSENCE_FORMAT_Z83RAW;
                                       m.editRate = RATE_25;
                                       m.progressive = true;
                                       m.displaySize = {4096, 2160};
                                       // This value fixes the picture size: rawFrameSize gives
                                       // 5091304 for 0x0322, and the source has to deliver
                                       // pictures of that length.
                                       m.profileAndLevel = 0x0322;
                                       m.componentDepth = 12;
                                       m.subsampling = {1, 1};
                                       s.pictureSize = 5091304;
                                   },
                                   // 24 + 5091304 fills the 4096 grid exactly
                                   512 + 5091328 + 2 * 6144, Z83RAW_FRAME_WRAP_ELEMENT, 5091304, false,
                                   (2 + 5) * 1024},
                      ConstantCase{"MPEG4Studio",
                                   [](WTQXDefaultMetadata& m, ScriptedSource& s) {
                                       m.essenceFormat = ESSENCE_FORMAT_MPEG_ES;
                                       m.mpeg4StudioProfile = true;
                                       m.editRate = RATE_24;
                                       m.bitRate = 1000000000;
                                       m.progressive = true;
                                       m.displaySize = {4096, 2160};
                                       m.componentDepth = 12;
                                       m.profileAndLevel = 0;
                                       m.maxGOP = 1;
                                       // 1000000000 bits / 24 / 8 is 5208333.3 bytes, cut to whole
                                       // bytes.
                                       s.pictureSize = 5208333;
                                       // At 24 an edit unit holds 48000 / 24 = 2000 samples, not
                                       // the 1920 of the cases at 25.
                                       s.soundBytes = [](std::size_t) { return std::size_t(2000 * 3); };
                                   },
                                   // 1 Gb/s at 24: 5208333 bytes in 5208576; 2000 samples of 3 bytes in 6144
                                   512 + 5208576 + 2 * 6144, MPEG_FRAME_WRAP_ELEMENT, 5208333, false,
                                   (2 + 5) * 1024}),
    [](auto const& info) { return std::string(info.param.name); });

// The 8-byte BER length of the Qira Raw picture, as the walker reads it.
TEST_F(Driver, RawPictureLengthForm) {
    auto s = boost::make_shared<ScriptedSource>();
    auto m = baseMetadata();
    m->essenceFormat = ESSENCE_FORMAT_Z83RAW;
    m->editRate = RATE_25;
    m->progressive = true;
    m->displaySize = {4096, 2160};
    m->profileAndLevel = 0x0321;
    m->componentDepth = 12;
    m->subsampling = {1, 1};
    m->duration = 1;
    s->metadata = m;
    s->count = 1;
    s->pictureSize = 10190824;
    std::string const path = file("raw.mxf");
    driveToFile(s, path);
    // A shorter length field could carry the same value, and the parsed structure would not tell
    // them apart by value, so this test looks at the length bytes in the dump.
    auto const out = lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "dump", path}));
    std::vector<std::string> raw;
    for (auto const& l : out)
        if (l.find(Z83RAW_FRAME_WRAP_ELEMENT.toString()) != std::string::npos)
            raw.push_back(l);
    ASSERT_EQ(raw.size(), 1u);
    // The first length byte 0x87 announces seven more, eight in all. Together with the 16-byte key
    // that makes the 24 bytes on which the alignment of the picture depends.
    EXPECT_NE(raw[0].find(" 87 10190824"), std::string::npos) << raw[0];
    // 24 + 10190824 fills the 8192 grid exactly.
    Structure const st = readStructure(path);
    EXPECT_EQ(st.of('T')[0].n("editUnitByteCount"), 512u + 10190848u);
}

// The MPEG-2 long-GOP road at 29.97: body partitions of about ten seconds, each starting on an I
// picture, the index of each stretch at the start of the next and again in the footer (4:2:2 at high
// level), the continuity count and the time code of every edit unit across a drop-frame minute.
TEST_F(Driver, MPEG2PartitionsIndexAndSystemItems) {
    auto const gop = elementaryPictures(readFileBytes(Fixtures + "/closed.m2v"), false);
    ASSERT_EQ(gop.size(), 60u);
    std::size_t const n = 700;
    auto s = sourceFor("MPEG2", n);
    auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata);
    m->maxGOP = 12;
    // Starting one second before the minute puts the dropped labels at edit unit 30: count 1799
    // reads 00:00:59;29 and count 1800 reads 00:01:00;02.
    m->startTimecode = 1770; // 00:00:59;00
    m->ancData = false;
    s->pictures = repeated(gop, n);
    std::string const path = file("long.mxf");
    driveToFile(s, path);
    Structure const st = readStructure(path);

    // Edit unit of every body partition start, from the system items before it.
    std::vector<uint64_t> starts;
    std::size_t systemItems = 0;
    std::vector<Line> bodies;
    for (Line const& l : st.all) {
        // Partition kind 03 is a body partition. The system items counted so far give the number
        // of its first edit unit, since each edit unit begins with one such item.
        if (l.t[0] == "X" && l.t[1 + 1] == "03") {
            starts.push_back(systemItems);
            bodies.push_back(l);
        }
        if (l.t[0] == "W")
            ++systemItems;
    }
    ASSERT_EQ(systemItems, n);
    ASSERT_EQ(starts.size(), 3u); // 0, 300 or a little later, 600 or a little later
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(
            MPEGIndexer::parsePicture(reinterpret_cast<unsigned char const*>(s->pictures[starts[i]].data()),
                                      reinterpret_cast<unsigned char const*>(s->pictures[starts[i]].data()) +
                                          s->pictures[starts[i]].size())
                .pictureCodingType,
            1u)
            << starts[i];
        if (i > 0) {
            EXPECT_LE(starts[i] - starts[i - 1], 300u + 12u);
            EXPECT_GE(starts[i] - starts[i - 1], 300u - 12u);
        }
        // The first body partition has no stretch before it to index. Each later one carries the
        // segment of the stretch just ended, and the footer repeats those and adds the last, hence
        // three.
        EXPECT_EQ(bodies[i].n("index"), i == 0 ? 0u : 5120u);
    }
    auto const packs = st.of('X');
    ASSERT_EQ(packs.size(), 5u);
    Line const& footer = packs.back();
    EXPECT_EQ(footer.u(1), footer.n("footer"));
    EXPECT_EQ(footer.n("index"), 3u * 5120u);
    EXPECT_EQ(footer.n("header"), 0u);
    auto const rip = st.of('Y');
    ASSERT_EQ(rip.size(), packs.size());
    // The random index lists the partitions in file order with their offsets, header and footer
    // included.
    for (std::size_t i = 0; i < rip.size(); ++i)
        EXPECT_EQ(rip[i].u(2), packs[i].u(1));
    EXPECT_EQ(st.of('Z').at(0).t[3], "1");
    // The segments in the bodies and again in the footer; every edit unit indexed once per copy.
    uint64_t entries = 0;
    for (Line const& t : st.of('T'))
        entries += t.n("entries");
    // The footer indexes all n edit units and the body partitions those before the last partition
    // start. With starts at 0, 300 and 600 that is 700 + 600 = 1300, which equals 1400 - 100.
    EXPECT_EQ(entries, 2 * n - (n - starts.back()));
    auto const w = st.of('W');
    for (std::size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i].u(4), i);
        EXPECT_EQ(stampLabel(w[i].t[5]), dropFrameLabel(1770 + i)) << i;
    }
    auto const k = st.of('K');
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].t.size(), 2u); // one fill key version
    // Channel 2 of 4: the count in byte 13, the number in byte 15.
    std::size_t third = 0;
    // Element numbers count from 0, so 02 is the third sound channel, and it must occur once in
    // each edit unit.
    for (Line const& g : st.of('G'))
        third += g.t[3] == "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.04.03.02" ? 1 : 0;
    EXPECT_EQ(third, n);
}

// AVC long GOP: the essence stays in the header partition; the footer holds every segment.
TEST_F(Driver, AVCLongGOPWithoutBodyPartition) {
    auto const pictures = elementaryPictures(readFileBytes(Fixtures + "/pyramid.264"), true);
    ASSERT_EQ(pictures.size(), 60u);
    std::size_t const n = 600;
    auto s = sourceFor("AVCHD", n);
    s->pictures = repeated(pictures, n);
    std::string const path = file("avc.mxf");
    driveToFile(s, path);
    Structure const st = readStructure(path);
    auto const packs = st.of('X');
    // Header and footer are the only partitions, so the header pack itself must name the essence
    // stream, as the bodySID below shows.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].n("bodySID"), 2u);
    EXPECT_EQ(packs[1].u(1), packs[1].n("footer"));
    uint64_t entries = 0;
    for (Line const& t : st.of('T'))
        entries += t.n("entries");
    // No body partition repeats a segment, so here each edit unit is indexed once, unlike the
    // MPEG-2 road where the total is larger.
    EXPECT_EQ(entries, n);
    EXPECT_GE(st.of('T').size(), 2u);
    EXPECT_EQ(packs[1].n("index") % 4096, 0u);
    EXPECT_EQ(videoPackets(path), n);
}

// A source that ends early or runs long: the footer stands after what was written, repeats the
// header metadata with the real length and the index, a random index pack follows, and the header
// partition pack is reopened in place.
TEST_F(Driver, DeclaredDurationNotMet) {
    auto const gop = elementaryPictures(readFileBytes(Fixtures + "/closed.m2v"), false);
    auto const d10 = elementaryPictures(readFileBytes(Fixtures + "/d10.m2v"), false);
    for (char const* format : {"MPEG2", "D10"}) {
        // Both sides of the declared 50 are tried: 40 ends early, 60 runs long. sourceFor has set
        // the duration to the written count, so the next step has to overwrite it.
        for (std::size_t written : {40u, 60u}) {
            auto s = sourceFor(format, written);
            boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata)->duration = 50;
            s->pictures = std::string(format) == "D10" ? d10 : gop;
            std::string const path = file(std::string(format) + std::to_string(written) + ".mxf");
            driveToFile(s, path);
            Structure const st = readStructure(path);
            auto const packs = st.of('X');
            ASSERT_GE(packs.size(), 2u);
            Line const& footer = packs.back();
            EXPECT_EQ(packs[0].t[3], "01") << format << written;
            // Unlike a file of unknown duration, whose header keeps a footer offset of 0, this
            // header pack is written again with the real offset but stays open, because its
            // metadata still states 50.
            EXPECT_EQ(packs[0].n("footer"), footer.u(1));
            EXPECT_GT(footer.n("header"), 0u);
            EXPECT_GT(footer.n("index"), 0u);
            ASSERT_EQ(st.of('Y').size(), packs.size());
            EXPECT_EQ(st.of('Z').at(0).t[3], "1");
            EXPECT_EQ(videoPackets(path), written) << format;
            auto const durations = lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "sets", path}));
            // The sets dump lists durations from the whole file, so the wrong one from the header
            // may appear as well; it is enough that the written count is found in one of them.
            bool realLength = false;
            for (auto const& l : durations)
                realLength = realLength || l == "V Component.duration " + std::to_string(written);
            EXPECT_TRUE(realLength) << format << written;
        }
    }
}

// Long AVC recordings and AVC with one IDR picture: segments end at the partition limit too, so
// every segment fits its 2-byte item lengths and the footer holds them all.
TEST_F(Driver, LongAVCKeepsFooter) {
    struct Case {
        char const* es;
        std::size_t units;
    };
    // With a single IDR picture there is no later one at which a segment could end, so the limit
    // alone has to divide the index.
    for (Case const& c : {Case{"gop25.264", 37500}, Case{"oneidr.264", 5000}}) {
        auto const pictures = elementaryPictures(readFileBytes(Fixtures + "/" + c.es), true);
        ASSERT_FALSE(pictures.empty());
        auto s = sourceFor("AVCHD", c.units);
        auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata);
        // No sound elements are written, which keeps these long files smaller; the number of index
        // entries does not depend on sound.
        m->channelCount = 0;
        s->pictures = pictures;
        std::string const path = file(std::string(c.es) + ".mxf");
        driveToFile(s, path);
        Structure const st = readStructure(path);
        auto const packs = st.of('X');
        ASSERT_EQ(packs.size(), 2u) << c.es;
        EXPECT_EQ(packs[1].t[2], "04");
        uint64_t entries = 0;
        for (Line const& t : st.of('T'))
            entries += t.n("entries");
        EXPECT_EQ(entries, c.units) << c.es;
        ASSERT_EQ(st.of('Z').size(), 1u);
        EXPECT_EQ(st.of('Z')[0].t[3], "1");
    }
}

// The declared duration is 0 here, a promise that is met. Even MPEG2 writes no body partition,
// since one is opened only when there is an edit unit to put in it.
TEST_F(Driver, NoEditUnitGivesHeaderAndFooter) {
    for (char const* format : {"D10", "MPEG2", "AVCHD"}) {
        auto s = sourceFor(format, 0);
        std::string const path = file(std::string(format) + "-empty.mxf");
        driveToFile(s, path);
        Structure const st = readStructure(path);
        auto const packs = st.of('X');
        ASSERT_EQ(packs.size(), 2u) << format;
        EXPECT_EQ(packs[0].t[2], "02");
        EXPECT_EQ(packs[1].t[2], "04");
        EXPECT_TRUE(st.of('W').empty());
    }
}

// The continuity count of a new driver starts at 0 and wraps after 65536 edit units; a source's
// own user stamp is written unchanged; picture metadata only with the flag.
TEST(DriverSystemItems, ContinuityStampsAndPictureMetadata) {
    // One edit unit more than a 16-bit count can number: the last before the wrap has 65535 and
    // the next has 0 again. Recording packs in memory avoids writing a file of that length.
    auto s = sourceFor("AVCHD", 65537);
    auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata);
    m->maxGOP = 1;
    m->profileConstraint = 0x10;
    m->profileAndLevel = (110 << 8) | 41;
    s->cbe = true;
    s->pictureMetadataFlag = true;
    // A fixed stamp makes the check simple: a stamp derived from the time code would change from
    // unit to unit, but this one must reach pack 7 with its 0x12 untouched.
    s->stamp[0] = 0x81;
    s->stamp[1] = 0x12;
    auto writer = boost::make_shared<RecordingWriter>();
    createWTQXDriver(s)->write(writer);
    auto const& packs = writer->system.packs;
    ASSERT_EQ(packs.size(), 65537u);
    EXPECT_EQ(packs[0].continuityCount, 0);
    EXPECT_EQ(packs[65535].continuityCount, 65535);
    EXPECT_EQ(packs[65536].continuityCount, 0);
    EXPECT_EQ(packs[7].userDateTimeStamp[1], 0x12);
    EXPECT_EQ(packs[7].systemMetadataBitmap, 0x5C);
    EXPECT_EQ(writer->system.pictureSets, 65537u);

    // Sets neither stamp nor flag, so the driver has to make the stamp itself and leave the
    // picture metadata out.
    auto plain = sourceFor("AVCHD", 3);
    plain->cbe = true;
    auto recorder = boost::make_shared<RecordingWriter>();
    createWTQXDriver(plain)->write(recorder);
    EXPECT_EQ(recorder->system.pictureSets, 0u);
    ASSERT_EQ(recorder->system.packs.size(), 3u);
    EXPECT_EQ(recorder->system.packs[2].userDateTimeStamp[0], 0x81); // made from the time code
}

// A version of 0 gives packs of 1.2 for D-10 and DV, 1.3 for the other formats.
TEST_F(Driver, DefaultVersionByFormat) {
    for (char const* format : {"D10", "DV", "AVCHD", "MPEG2"}) {
        // No edit units are needed, since the version already stands in the header's partition
        // pack.
        auto s = sourceFor(format, 0);
        boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata)->version = 0;
        std::string const path = file(std::string(format) + "-v0.mxf");
        driveToFile(s, path);
        auto const packs = readStructure(path).of('X');
        ASSERT_FALSE(packs.empty());
        bool const old = std::string(format) == "D10" || std::string(format) == "DV";
        EXPECT_EQ(packs[0].t[4], old ? "1.2" : "1.3") << format;
    }
}

// The header pack is reopened through the kit's own file device as well.
TEST_F(Driver, HeaderReopenedThroughTheFileDevice) {
    auto s = sourceFor("D10", 4);
    // Declaring 5 and writing 4 forces the driver to go back and rewrite the header pack, the path
    // that needs seeking in the device.
    boost::static_pointer_cast<WTQXDefaultMetadata>(s->metadata)->duration = 5;
    s->pictures = elementaryPictures(readFileBytes(Fixtures + "/d10.m2v"), false);
    std::string const path = file("device.mxf");
    {
        wtqx::file_device device;
        device.open(path, std::ios::out, wtqx::file_device::sequentialAccess);
        // The stream holds a copy of the device, and copies share one open file. Flush and close
        // must come before the reading below, or buffered bytes could still be absent from the
        // file.
        auto out = boost::make_shared<boost::iostreams::stream<wtqx::file_device>>(device);
        createWTQXDriver(s)->write(createWTQXWriter(out));
        out->flush();
        out->close();
    }
    auto const packs = readStructure(path).of('X');
    ASSERT_EQ(packs.size(), 2u);
    // The status stays open, and the matching footer offset proves that the seek back and the
    // rewrite reached the file.
    EXPECT_EQ(packs[0].t[3], "01");
    EXPECT_EQ(packs[0].n("footer"), packs[1].u(1));
    EXPECT_EQ(videoPackets(path), 4u);
}
