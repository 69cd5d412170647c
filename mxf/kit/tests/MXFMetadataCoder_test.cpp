// Primer pack and local sets: the coder's bytes and the parser's sets and reports.
#include <wtqx/GenericKLVWriter.h>
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/MXFMetadataCoder.h>
#include "StreamLabels.h"
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

using kittest::bytesOf;
using kittest::hex;
using kittest::key;

namespace {

// The two set keys differ only in byte 5, which tells how items are coded: 0x53 means two-byte
// tags with two-byte lengths, 0x13 means two-byte tags with BER lengths. The coder tests rely on
// this to get different bytes from the same properties.
KLVKey const SetKey53 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00");
KLVKey const SetKey13 = key("06.0E.2B.34.02.13.01.01.0D.01.01.01.01.01.30.00");
// The tags noted beside these three keys are the standard ones. Pairing a key with another tag in
// a primer draws a "non-standard" report from the parser.
KLVKey const PropA = key("06.0E.2B.34.01.01.01.02.05.20.07.01.08.00.00.00"); // 0102
KLVKey const PropB = key("06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00"); // 3C0A
KLVKey const PropC = key("06.0E.2B.34.01.01.01.02.07.02.01.10.02.04.00.00"); // 3B02
// Used with tags from 0x8000 up, which are free for dynamic assignment, so the pair { 80.00,
// Dynamic } is accepted without a report.
KLVKey const Dynamic = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.01");

std::vector<unsigned char> bytes(std::size_t n, unsigned char v = 0x11) {
    return std::vector<unsigned char>(n, v);
}

// Runs a complete coder session in the required order: start, primer, sets, end. The primer must
// come before the sets because it supplies the tags for their property keys. A set the coder does
// not want is skipped.
std::string code(MXFPrimer const& primer, std::vector<MXFPrimedSet> const& sets, bool format = false) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    std::unique_ptr<MXFMetadataCoder> coder(format ? new MXFFormatMetadataCoder(writer)
                                                   : new MXFMetadataCoder(writer));
    coder->startMetadata();
    coder->primer(primer);
    for (MXFPrimedSet const& s : sets)
        if (coder->wantsPrimedSet(s.key, 0))
            coder->primedSet(s);
    coder->endMetadata();
    return out.str();
}

// The properties sit in a map, so they are unique and ordered by key, whatever order the caller
// lists them in. Without an order hint that is also the order in which they are coded.
MXFPrimedSet set(KLVKey const& k, std::map<KLVKey, std::vector<unsigned char>> properties) {
    MXFPrimedSet s;
    s.key = k;
    s.properties = std::move(properties);
    return s;
}

// Collects what the parser hands on.
class Collector : public MXFMetadataHandler {
public:
    std::vector<std::string> log;
    std::vector<MXFPrimedSet> sets;
    MXFPrimer primerEntries;
    // A test sets this before parsing; the set with this key is then turned down in
    // wantsPrimedSet().
    KLVKey refuse;
    void startMetadata() override { log.push_back("start"); }
    void endMetadata() override { log.push_back("end"); }
    void primer(MXFPrimer const& entries) override {
        primerEntries = entries;
        log.push_back("primer " + std::to_string(entries.size()));
    }
    // Logs the length before answering, so a refused set still leaves a "wants" line but no "set"
    // line.
    bool wantsPrimedSet(KLVKey const& k, unsigned long length) override {
        log.push_back("wants " + std::to_string(length));
        return k != refuse;
    }
    void primedSet(MXFPrimedSet const& s) override {
        sets.push_back(s);
        log.push_back("set " + std::to_string(s.properties.size()));
    }
};

// Keeps two kinds of trouble apart: errors collects reports after which parsing goes on, while
// error holds the text of an exception that ended the read and stays empty otherwise.
struct Parsed {
    Collector collector;
    kittest::RecordingErrorHandler errors;
    std::string error;
};

// Fills the caller's Parsed instead of returning one, so that a test can prepare the collector
// first and still see what was collected before an exception.
void parse(std::string const& data, Parsed& p) {
    MXFMetadataParser parser(p.collector);
    parser.setErrorHandler(&p.errors);
    GenericKLVReader reader(&parser);
    std::istringstream in(data);
    try {
        reader.read(in);
    } catch (std::exception const& e) {
        p.error = e.what();
    }
}

// lengthHex is the last argument but is written first, right after the key. It is not worked out
// from the rest, so callers must keep it in step: one 18-byte entry needs 8 + 18 = 26, that is
// "1A".
std::string primerPack(std::string const& countHex, std::string const& sizeHex, std::string const& entriesHex,
                       std::string const& lengthHex) {
    return std::string(reinterpret_cast<char const*>(labels::PrimerPackKey.data()), 16) + bytesOf(lengthHex) +
           bytesOf(countHex + sizeHex + entriesHex);
}

// Here too the length is the caller's duty: two items of 2 + 2 + 1 bytes make "0A".
std::string localSet(KLVKey const& k, std::string const& lengthHex, std::string const& itemsHex) {
    return std::string(reinterpret_cast<char const*>(k.data()), 16) + bytesOf(lengthHex) + bytesOf(itemsHex);
}

} // namespace

TEST(MXFMetadataCoder, PrimerPackBytes) {
    std::string const data = code({{0x0102, PropA}, {0x3C0A, PropB}}, {});
    ASSERT_EQ(data.size(), 16u + 4 + 8 + 36);
    // Length 0x2C is 44 = 8 + 2 * 18. Then follow the count, 2, and the entry size, 0x12 = 18, for
    // a two-byte tag and a 16-byte key.
    EXPECT_EQ(hex(data.substr(16, 12)), "8300002C0000000200000012");
    EXPECT_EQ(hex(data.substr(28, 2)), "0102");
    EXPECT_EQ(data.substr(30, 16), std::string(reinterpret_cast<char const*>(PropA.data()), 16));
}

TEST(MXFMetadataCoder, FormatPrimerGoesInFront) {
    std::string const alone = code({}, {}, true);
    // Offset 20 is the entry count, after the 16-byte key and 4-byte length. 0x7B is the 123
    // entries the format coder supplies even when the caller's primer is empty.
    EXPECT_EQ(hex(alone.substr(20, 4)), "0000007B");
    std::string const more = code({{0x8000, Dynamic}}, {}, true);
    EXPECT_EQ(hex(more.substr(20, 4)), "0000007C");
    // The caller's entry comes after those 123, at 28 + 123 * 18 = 2242.
    EXPECT_EQ(hex(more.substr(28 + 123 * 18, 2)), "8000");
}

TEST(MXFMetadataCoder, InconsistentPrimersAndCallOrder) {
    auto failure = [](std::function<void()> const& f) {
        try {
            f();
        } catch (util::assertion_failure const& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(failure([] {
                  code({{0x0102, PropA}, {0x0102, PropB}}, {});
              }),
              "assertion failure: consistent primer tag -> key");
    EXPECT_EQ(failure([] {
                  code({{0x0102, PropA}, {0x0103, PropA}}, {});
              }),
              "assertion failure: consistent primer key -> tag");
    // Repeating an identical pair contradicts nothing, so it passes; only a tag with two keys or a
    // key with two tags is refused.
    EXPECT_EQ(failure([] { code({{0x0102, PropA}, {0x0102, PropA}}, {}); }), "");
    // PropB has no tag in this primer, so the property cannot be written.
    EXPECT_EQ(failure([] {
                  code({{0x0102, PropA}}, {set(SetKey53, {{PropB, bytes(1)}})});
              }),
              "assertion failure: valid property key");
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFMetadataCoder coder(writer);
    // One coder goes through all the remaining calls. Each refused call leaves its state as it
    // was, so the next valid step still works.
    EXPECT_EQ(failure([&] { coder.primer({}); }), "assertion failure: before primer");
    coder.startMetadata();
    EXPECT_EQ(failure([&] { coder.startMetadata(); }), "assertion failure: before start");
    EXPECT_EQ(failure([&] { coder.primedSet(set(SetKey53, {})); }), "assertion failure: before primed set");
    // An empty primer is enough here: the set has no properties, so the check on byte 5 of its
    // key, 0x43, is the one that fails.
    coder.primer({});
    EXPECT_EQ(
        failure([&] { coder.primedSet(set(key("06.0E.2B.34.02.43.01.01.0D.01.01.01.01.01.30.00"), {})); }),
        "assertion failure: supported tag type");
}

TEST(MXFMetadataCoder, BERSetItemsTakeTheirFormBySize) {
    MXFPrimer const primer{{0x0102, PropA}, {0x3C0A, PropB}, {0x3B02, PropC}};
    std::string const data =
        code(primer, {set(SetKey13, {{PropA, bytes(3)}, {PropB, bytes(200)}, {PropC, bytes(70000)}})});
    // The set starts after the primer pack: key, length, header and three entries of 18 bytes, 82
    // in all.
    std::size_t const setAt = 16 + 4 + 8 + 54;
    ASSERT_GT(data.size(), setAt + 20);
    // Each item counts value, length field and tag. Three bytes need a one-byte length, while 200
    // and 70000 take the four-byte form. The sum is 6 + 206 + 70006 = 70218, written as 83 01 12
    // 4A.
    uint64_t const expected = 3 + 1 + 2 + 200 + 4 + 2 + 70000 + 4 + 2;
    EXPECT_EQ(hex(data.substr(setAt + 16, 4)),
              "83" + hex(std::string{char(expected >> 16), char(expected >> 8), char(expected)}));
    // Items in key order: 3C0A (PropB) < 0102 (PropA)? Key order: PropB 01.01.15 < PropA 05.20 < PropC 07.02.
    EXPECT_EQ(hex(data.substr(setAt + 20, 6)), "3C0A830000C8");
    // The three-byte value gets the single length byte 03, so this item has only 2 + 1 + 3 = 6
    // bytes, which is the last 6 in the next offset.
    EXPECT_EQ(hex(data.substr(setAt + 20 + 6 + 200, 3)), "010203");
    EXPECT_EQ(hex(data.substr(setAt + 20 + 6 + 200 + 6, 6)), "3B0283011170");
    EXPECT_EQ(data.size(), setAt + 20 + expected);

    // After the set the writer is back in form 0x83: an element written next has a 4-byte length.
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFMetadataCoder coder(writer);
    coder.startMetadata();
    coder.primer(primer);
    coder.primedSet(set(SetKey13, {{PropA, bytes(3)}}));
    coder.primedSet(set(SetKey53, {{PropA, bytes(3)}}));
    coder.endMetadata();
    std::string const two = out.str();
    // The BER item is 2 + 1 + 3 = 6 bytes, so the first set takes 16 + 4 + 6 = 26 and the next one
    // starts at 82 + 26. There the same value needs a two-byte length, which gives 7.
    EXPECT_EQ(hex(two.substr(82 + 16, 4)), "83000006");
    EXPECT_EQ(hex(two.substr(82 + 26 + 16, 4)), "83000007");
}

TEST(MXFMetadataCoder, OrderHintAndKitPrivateProperties) {
    MXFPrimer const primer{{0x0102, PropA}, {0x3C0A, PropB}, {0x3B02, PropC}};
    std::vector<unsigned char> hint;
    // Dynamic is in the hint but not in the set, and PropB is in the set but not in the hint. The
    // first must be ignored and the second must follow the hinted properties.
    mxfutil::externalize(std::vector<KLVKey>{PropC, Dynamic, PropA}, hint, true);
    KLVKey const privateKey = key("9C.EF.38.E7.D8.04.25.C1.C3.D2.00.07.9C.AD.11.E0");
    // The hint and the private key have no primer entry, which for an ordinary property fails the
    // "valid property key" check. These two are left out of the output instead, hence only 15
    // bytes of items.
    std::string const data = code(primer, {set(SetKey53, {{PropA, bytes(1)},
                                                          {PropB, bytes(1)},
                                                          {PropC, bytes(1)},
                                                          {labels::OrderHintKey, hint},
                                                          {privateKey, bytes(5)}})});
    std::size_t const setAt = 16 + 4 + 8 + 54;
    EXPECT_EQ(hex(data.substr(setAt + 16, 4)), "8300000F"); // three items of 1 + 2 + 2
    EXPECT_EQ(hex(data.substr(setAt + 20)), "3B02000111"
                                            "0102000111"
                                            "3C0A000111");

    // A hint that names a key twice gives no clear order and is refused.
    std::vector<unsigned char> repeated;
    mxfutil::externalize(std::vector<KLVKey>{PropA, PropA}, repeated, true);
    EXPECT_THROW(code(primer, {set(SetKey53, {{PropA, bytes(1)}, {labels::OrderHintKey, repeated}})}),
                 util::assertion_failure);
}

TEST(MXFMetadataCoder, PrefaceFromVersion13StartsOnA512ByteBoundary) {
    for (unsigned short version : {0x0103, 0x0102}) {
        // A primer of 54 entries: 20 + 8 + 54 x 18 = 1000 bytes.
        MXFPrimer primer;
        for (unsigned short i = 0; i < 54; ++i) {
            KLVKey k = Dynamic;
            // The last byte makes each key different; equal keys under different tags would fail
            // the primer's consistency check.
            k[15] = static_cast<unsigned char>(i);
            primer.emplace_back(static_cast<unsigned short>(0x8000 + i), k);
        }
        // Replaces an entry instead of adding one, so the preface's property has a tag and the
        // primer still ends at byte 1000.
        primer.back() = {0x3B05, labels::PrefaceVersionKey};
        std::vector<unsigned char> v;
        mxfutil::externalize(version, v, true);
        std::string const data = code(primer, {set(labels::PrefaceKey, {{labels::PrefaceVersionKey, v}})});
        std::string const prefaceKey(reinterpret_cast<char const*>(labels::PrefaceKey.data()), 16);
        std::size_t const at = data.find(prefaceKey);
        // Only the version value differs between the two runs. 0x0103 moves the preface up to the
        // next multiple of 512, and 0x0102 leaves it directly after the primer.
        EXPECT_EQ(at, version == 0x0103 ? 1024u : 1000u) << std::hex << version;
        if (version == 0x0103) {
            // Compares seven bytes of the fill key, stopping before its version byte.
            EXPECT_EQ(hex(data.substr(1000, 20)).substr(0, 14), "060E2B34010101"); // the fill item
        }
    }
}

TEST(MXFMetadataParser, RoundTripThroughTheReader) {
    MXFPrimer const primer{{0x0102, PropA}, {0x3C0A, PropB}, {0x8000, Dynamic}};
    MXFPrimedSet const s =
        set(SetKey53, {{PropA, bytes(2, 0xAB)}, {PropB, bytes(16, 0xCD)}, {Dynamic, bytes(0)}});
    Parsed p;
    parse(code(primer, {s}), p);
    EXPECT_EQ(p.error, "");
    // The 30 bytes are (4 + 2) + (4 + 16) + (4 + 0); the property with an empty value must survive
    // as well.
    EXPECT_EQ(p.collector.log, (std::vector<std::string>{"start", "primer 3", "wants 30", "set 3", "end"}));
    ASSERT_EQ(p.collector.sets.size(), 1u);
    EXPECT_EQ(p.collector.sets[0].properties, s.properties);
    EXPECT_EQ(p.collector.primerEntries, primer);
    // The streamed text is evaluated only when the check fails, so indexing the first report
    // cannot run on an empty list.
    EXPECT_TRUE(p.errors.reports.empty()) << p.errors.texts()[0];
}

TEST(MXFMetadataParser, Reports) {
    std::string const entryA = "0102" + hex(std::string(reinterpret_cast<char const*>(PropA.data()), 16));
    // A standard tag with the wrong key, which is an error as well as a warning; the entry below,
    // a standard key under a dynamic tag, is only a warning.
    std::string const entryBAs0102 =
        "0102" + hex(std::string(reinterpret_cast<char const*>(PropB.data()), 16));
    std::string const entryAAs8000 =
        "8000" + hex(std::string(reinterpret_cast<char const*>(PropA.data()), 16));
    struct Case {
        char const* name;
        std::string data;
        std::vector<std::string> reports;
        // Number of properties expected in the first set delivered, or 0 when the case holds just
        // a primer.
        std::size_t properties;
    };
    // Damage stays local in these cases. With entry size 20 the two extra bytes are skipped
    // silently, but 17 is less than the 18 needed, and count 7FFFFFFF exceeds the bytes present,
    // so both primers are refused. The set behind a refused primer is still read, and its standard
    // tag 0102 still resolves without a "tag missing" report. An unknown tag or a repeated
    // property costs just that item, so one property remains.
    std::vector<Case> const cases{
        {"TagMissingInPrimer",
         primerPack("00000001", "00000012", entryA, "1A") + localSet(SetKey53, "0A",
                                                                     "010200010A"
                                                                     "8001000101"),
         {"E tag missing in primer - 80.01"},
         1},
        {"RepeatedProperty",
         primerPack("00000001", "00000012", entryA, "1A") + localSet(SetKey53, "0A",
                                                                     "010200010A"
                                                                     "010200010B"),
         {"E unexpected repeated property - 01.02"},
         1},
        {"PrimerItemSize20",
         primerPack("00000001", "00000014", entryA + "FFFF", "1C") + localSet(SetKey53, "05", "010200010A"),
         {},
         1},
        {"PrimerItemSize17",
         primerPack("00000001", "00000011", entryA, "1A") + localSet(SetKey53, "05", "010200010A"),
         {"E invalid primer value - assertion failure: valid external length"},
         1},
        {"PrimerCountBeyondItsBytes",
         primerPack("7FFFFFFF", "00000012", entryA, "1A") + localSet(SetKey53, "05", "010200010A"),
         {"E invalid primer value - assertion failure: valid external length"},
         1},
        {"NonStandardPrimerKey",
         primerPack("00000001", "00000012", entryBAs0102, "1A"),
         {"E non-standard primer key - { 01.02, " + PropB.toString() + " }",
          "W non-standard primer tag - { 01.02, " + PropB.toString() + " }"},
         0},
        {"NonStandardPrimerTag",
         primerPack("00000001", "00000012", entryAAs8000, "1A"),
         {"W non-standard primer tag - { 80.00, " + PropA.toString() + " }"},
         0},
        {"InconsistentPrimer",
         primerPack("00000002", "00000012",
                    entryAAs8000 + "8000" +
                        hex(std::string(reinterpret_cast<char const*>(Dynamic.data()), 16)),
                    "2C"),
         {"W non-standard primer tag - { 80.00, " + PropA.toString() + " }",
          "E inconsistent primer key - { 80.00, " + Dynamic.toString() + " }"},
         0},
        {"BERSetOfSmallItems",
         primerPack("00000001", "00000012", entryA, "8300001A") + localSet(SetKey13, "83000004", "0102010A"),
         {"W non-standard local item length type - BER"},
         1},
        {"ShortFormSetLength",
         primerPack("00000001", "00000012", entryA, "1A") + localSet(SetKey53, "05", "010200010A"),
         {"W non-standard BER length form - 0x01"},
         1},
        {"OneByteItemLengths",
         primerPack("00000001", "00000012", entryA, "8300001A") +
             localSet(key("06.0E.2B.34.02.33.01.01.0D.01.01.01.01.01.30.00"), "83000004", "0102010A"),
         {"W non-standard local item length type - Fixed 1 byte"},
         1},
    };
    for (Case const& c : cases) {
        Parsed p;
        parse(c.data, p);
        // Whatever is reported, the read must reach its end without an exception.
        EXPECT_EQ(p.error, "") << c.name;
        std::vector<std::string> reports = p.errors.texts();
        // The short form of the first length is reported whenever a case uses it; only the cases
        // about forms look at that report.
        if (std::string(c.name) != "ShortFormSetLength")
            reports.erase(
                std::remove(reports.begin(), reports.end(), "W non-standard BER length form - 0x01"),
                reports.end());
        EXPECT_EQ(reports, c.reports) << c.name;
        // Cases with a primer alone deliver no set, so the first element must not be touched then.
        std::size_t const properties = p.collector.sets.empty() ? 0 : p.collector.sets[0].properties.size();
        EXPECT_EQ(properties, c.properties) << c.name;
    }
}

TEST(MXFMetadataParser, SetsBeforeThePrimerAndRefusedSets) {
    std::string const entryA = "0102" + hex(std::string(reinterpret_cast<char const*>(PropA.data()), 16));
    {
        Parsed p;
        parse(localSet(SetKey53, "05", "010200010A"), p);
        // A set ahead of the primer is not a mere report: the assertion ends the read.
        EXPECT_EQ(p.error, "assertion failure: before primed set");
    }
    {
        Parsed p;
        p.collector.refuse = SetKey53;
        // The refused set is skipped by its length, so the reader goes on to the second primer
        // pack. That one is read without failing but is not handed on, which is why the log has no
        // "primer 0".
        parse(primerPack("00000001", "00000012", entryA, "8300001A") +
                  localSet(SetKey53, "83000005", "010200010A") +
                  primerPack("00000000", "00000012", "", "83000008"),
              p);
        EXPECT_EQ(p.error, "");
        EXPECT_TRUE(p.collector.sets.empty());
        EXPECT_EQ(p.collector.log, (std::vector<std::string>{"start", "primer 1", "wants 5", "end"}));
    }
}
