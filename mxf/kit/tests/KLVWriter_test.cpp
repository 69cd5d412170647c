// The KLV writer: bytes per event, BER forms, local widths, fill keys and the whole-element helpers.
#include <wtqx/GenericKLVWriter.h>
#include <fixtures/mxf/KitTestSupport.h>
#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

using kittest::hex;
using kittest::key;

namespace {

KLVKey const ItemKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
// The sixth byte, 53, ties the set to two-byte tags and two-byte lengths. The width test relies on
// it: types 1 and 2 are accepted for this key, types 0 and 2 are refused.
KLVKey const SetKey53 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00");

// Turns a refusal into text that can be compared. An empty result means nothing was thrown, so
// success is tested by expecting "". Other exception types pass through and fail the test.
std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

} // namespace

struct BERWriteCase {
    char const* name;
    // Zero is not a form: it makes the test skip changeBERLengthForm, to see what a writer does
    // that was told none.
    unsigned form;
    uint64_t length;
    char const* lengthHex; // null: refused
    char const* failure;
    friend void PrintTo(BERWriteCase const& c, std::ostream* os) { *os << c.name; }
};

class WriterBERLength : public ::testing::TestWithParam<BERWriteCase> {};

// The form is set outside failureOf, so even 0x89 must pass the setter; it is refused later, when
// the length is about to be written.
TEST_P(WriterBERLength, WritesOrRefuses) {
    BERWriteCase const& c = GetParam();
    std::ostringstream out;
    GenericKLVWriter writer(out);
    // The flag says that unbuffered output is possible; this writer refuses to start without it.
    writer.startStream(true);
    if (c.form != 0)
        writer.changeBERLengthForm(static_cast<unsigned char>(c.form));
    char* buffer = nullptr;
    // Starting an item already writes its key and length, so no value event is needed to see the
    // length bytes.
    std::string const failure = failureOf([&] { writer.startIndividualItem(ItemKey, c.length, buffer); });
    if (c.lengthHex) {
        EXPECT_EQ(failure, "");
        // The first 16 bytes are the key; the rest is the length field alone.
        EXPECT_EQ(hex(out.str().substr(16)), c.lengthHex);
    } else {
        EXPECT_EQ(failure, std::string("assertion failure: ") + c.failure);
    }
}

// Form 1 is the single-byte form, up to 127. Forms from 0x81 give the number of octets that follow
// in their low bits: 200 is C8, hence 81C8. Three octets reach 16777215, so 16777216 is refused
// with 0x83 and becomes 84 01000000 with 0x84.
INSTANTIATE_TEST_SUITE_P(
    Table, WriterBERLength,
    ::testing::Values(BERWriteCase{"ShortForm127", 1, 127, "7F", nullptr},
                      BERWriteCase{"ShortForm200Refused", 1, 200, nullptr, "valid short form length"},
                      BERWriteCase{"Form81With200", 0x81, 200, "81C8", nullptr},
                      BERWriteCase{"Form83With2To24Refused", 0x83, 16777216, nullptr,
                                   "enough subsequent octets"},
                      BERWriteCase{"Form84With2To24", 0x84, 16777216, "8401000000", nullptr},
                      BERWriteCase{"Form88Max", 0x88, UINT64_MAX, "88FFFFFFFFFFFFFFFF", nullptr},
                      BERWriteCase{"Form89Refused", 0x89, 1, nullptr, "valid long form"},
                      BERWriteCase{"NoFormAnnounced", 0, 1, nullptr, "long form"}),
    [](auto const& info) { return std::string(info.param.name); });

// One writer goes through the states before, inside and after a stream. Each event outside start
// and end must be refused, and so must a second start.
TEST(KLVWriter, RefusesBadFormAndEventsOutsideAStream) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    EXPECT_EQ(failureOf([&] { writer.changeBERLengthForm(0x80); }), "assertion failure: valid form");
    EXPECT_EQ(failureOf([&] { writer.changeBERLengthForm(2); }), "assertion failure: valid form");
    writer.changeBERLengthForm(0x83); // no stream needed
    char* buffer = nullptr;
    EXPECT_EQ(failureOf([&] { writer.startIndividualItem(ItemKey, 1, buffer); }),
              "assertion failure: has started");
    // A refused start leaves the writer not started, which is why the next startStream succeeds.
    EXPECT_EQ(failureOf([&] { writer.startStream(false); }),
              "assertion failure: unbuffered output is possible");
    writer.startStream(true);
    EXPECT_EQ(failureOf([&] { writer.startStream(true); }), "assertion failure: has not started");
    writer.endStream(false);
    EXPECT_EQ(failureOf([&] { writer.value("x", 1); }), "assertion failure: has started");
    EXPECT_EQ(failureOf([&] { writer.endStream(false); }), "assertion failure: has started");
    // Neither the refusals nor the empty stream may leave a byte behind.
    EXPECT_EQ(out.str(), "");
}

TEST(KLVWriter, BadStreamIsReported) {
    std::ostringstream out;
    out.setstate(std::ios_base::badbit);
    GenericKLVWriter writer(out);
    // Starting the stream succeeds even on a bad output, since nothing is written yet. The label
    // is the first write, and there the failure shows.
    writer.startStream(true);
    EXPECT_EQ(failureOf([&] { writer.startLabel(ItemKey); }), "assertion failure: successful write()");
}

struct FillKeyCase {
    char const* name;
    // Mode 0 passes the key's version byte through; modes 1 and 2 replace it with that number.
    unsigned mode;
    unsigned sentVersion;
    unsigned writtenVersion;
    friend void PrintTo(FillKeyCase const& c, std::ostream* os) { *os << c.name; }
};

class WriterFillKey : public ::testing::TestWithParam<FillKeyCase> {};

TEST_P(WriterFillKey, VersionByteFollowsStreamMode) {
    FillKeyCase const& c = GetParam();
    std::ostringstream out;
    // The mode belongs to the output stream, not to the writer, and is set before the first fill
    // item is written.
    setFillItemKeyMode(out, c.mode);
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.changeBERLengthForm(1);
    KLVKey fill = labels::FillItemKey;
    // Index 7, the eighth byte of the key, holds the version.
    fill[7] = static_cast<unsigned char>(c.sentVersion);
    writeIndividualItem(writer, fill, "", 0);
    // A 16-byte key and the single length byte 00 make 17; the fatal check also protects the index
    // used next.
    ASSERT_EQ(out.str().size(), 17u);
    EXPECT_EQ(static_cast<unsigned char>(out.str()[7]), c.writtenVersion);
    EXPECT_EQ(getFillItemKeyMode(out), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriterFillKey,
                         ::testing::Values(FillKeyCase{"Mode0KeepsSent2", 0, 2, 2},
                                           FillKeyCase{"Mode0KeepsSent1", 0, 1, 1},
                                           FillKeyCase{"Mode1Replaces2", 1, 2, 1},
                                           FillKeyCase{"Mode2Replaces1", 2, 1, 2}),
                         [](auto const& info) { return std::string(info.param.name); });

// The writer keeps the mode it read for the first fill item until the stream ends, so a change in
// between has no effect before the next startStream.
TEST(KLVWriter, FillModeIsReadOncePerStream) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.changeBERLengthForm(1);
    writeIndividualItem(writer, labels::FillItemKey, "", 0); // reads mode 0
    setFillItemKeyMode(out, 2);
    writeIndividualItem(writer, labels::FillItemKey, "", 0); // still 0 in this stream
    writer.endStream(false);
    writer.startStream(true);
    // The short length form set in the first stream still holds here. Each fill item takes 17
    // bytes, so the third begins at offset 34.
    writeIndividualItem(writer, labels::FillItemKey, "", 0);
    EXPECT_EQ(out.str()[7], 1);
    EXPECT_EQ(out.str()[17 + 7], 1);
    EXPECT_EQ(out.str()[34 + 7], 2);
}

TEST(KLVWriter, LocalSetWidthsComeFromTheKey) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.changeBERLengthForm(0x83);
    // A type pair that contradicts the key is refused before the key is written, so the output
    // stays empty and the set can be started again.
    EXPECT_EQ(failureOf([&] { writer.startLocalSet(SetKey53, 8, 0, 2); }),
              "assertion failure: correct local item type and length");
    EXPECT_EQ(out.str(), "");
    writer.startLocalSet(SetKey53, 8, 1, 2);
    EXPECT_EQ(hex(out.str()),
              hex(std::string(reinterpret_cast<char const*>(SetKey53.data()), 16)) + "83000008");
    char* buffer = nullptr;
    // Emptying the output leaves just the next item's bytes to compare.
    out.str("");
    writer.startLocalItem(0x3C0A, 4, buffer);
    EXPECT_EQ(hex(out.str()), "3C0A0004");
    // A two-byte length ends at 65535, so 70000 does not fit.
    EXPECT_EQ(failureOf([&] { writer.startLocalItem(0x3C0A, 70000, buffer); }),
              "assertion failure: enough octets");
    // Type 0 means one-byte tags. 0x1FF needs nine bits and is refused, not cut short.
    writer.setLocalTagType(0);
    EXPECT_EQ(failureOf([&] { writer.startLocalItem(0x1FF, 1, buffer); }),
              "assertion failure: enough octets");
    // Type 2 means four-byte tags. The length width is a separate setting and stays at two bytes.
    writer.setLocalTagType(2);
    out.str("");
    writer.startLocalItem(0xFFFFFFFF, 1, buffer);
    EXPECT_EQ(hex(out.str()), "FFFFFFFF0001");
}

TEST(KLVWriter, WriteLocalSetComputesTheSetLength) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.changeBERLengthForm(0x83);
    KLVLocalItems items{{0x3C0A, std::vector<unsigned char>(16, 0xAB)}, {0x3B05, {0, 0, 1, 3}}};
    writeLocalSet(writer, SetKey53, items, 0x83);
    std::string const bytes = out.str();
    ASSERT_EQ(bytes.size(), 16u + 4 + 28);
    EXPECT_EQ(hex(bytes.substr(16, 4)), "8300001C"); // 16 + 4 + 2 x (2 + 2) = 28
    EXPECT_EQ(hex(bytes.substr(20, 4)), "3C0A0010");
    // The second item starts at 20 + 4 + 16 = 40, right after the first one's value.
    EXPECT_EQ(hex(bytes.substr(40)), "3B050004"
                                     "00000103");
}

// Records value events only, to see which helper sends an empty value.
class ValueCounter : public DullKLVHandler {
public:
    int values = 0;
    bool startIndividualItem(KLVKey const&, uint64_t, char*&) override { return true; }
    bool startFixedLengthPack(KLVKey const&, uint64_t, char*&) override { return true; }
    void value(char const*, uint64_t) override { ++values; }
};

TEST(KLVWriter, EmptyValuesOfTheHelpers) {
    ValueCounter counter;
    writeIndividualItem(counter, ItemKey, "", 0);
    // The item helper sends a value event even for zero bytes.
    EXPECT_EQ(counter.values, 1);
    writeFixedLengthPack(counter, labels::PrimerPackKey, {});
    // Still 1 from the item above: a pack without items sends no value event.
    EXPECT_EQ(counter.values, 1);
}

TEST(KLVWriter, VariableLengthPackItemsUseThePackLengthType) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.changeBERLengthForm(1);
    KLVKey const pack = key("06.0E.2B.34.02.44.01.01.0D.01.02.01.01.00.00.00");
    // The last argument, 1, selects two-byte item lengths. Two lengths and three bytes of data
    // make 2 + 3 + 2 = 7, and the empty item still gets its length 0000.
    writeVariableLengthPack(writer, pack, {{1, 2, 3}, {}}, 1);
    EXPECT_EQ(hex(out.str().substr(16)), "07"
                                         "0003010203"
                                         "0000");
}
