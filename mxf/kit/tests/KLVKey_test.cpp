// Keys, BER length sizes, key classification and the stream layer's label tables.
#include <wtqx/KLVCoding.h>
#include <fixtures/mxf/KitTestSupport.h>
#include "StreamLabels.h"

#include <wtqx/KLVElement.h>
#include <wtqx/util/assertion.h>

#include <iomanip>
#include <map>

using kittest::key;

// The two keys differ only in byte 7, the version byte. A map that orders by KLVKey therefore
// treats them as one entry, whichever version is used for the lookup.
TEST(KLVKey, EqualityAndMapLookupIgnoreVersionByte) {
    KLVKey const v1 = key("06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00");
    KLVKey const v2 = key("06.0E.2B.34.01.01.01.02.03.01.02.10.01.00.00.00");
    EXPECT_EQ(v1, v2);
    EXPECT_FALSE(v1 < v2);
    EXPECT_FALSE(v2 < v1);
    std::map<KLVKey, int> m;
    m[v1] = 7;
    ASSERT_EQ(m.count(v2), 1u);
    EXPECT_EQ(m.find(v2)->second, 7);
    // Assigning through v2 replaces the value 7 with 8 but leaves the stored key alone, since a
    // map never rewrites the key of an existing entry.
    m[v2] = 8;
    EXPECT_EQ(m.size(), 1u);
    // The stored byte 7 stays what it was.
    EXPECT_EQ(m.begin()->first[7], 0x01);
}

// Operator== and compare must agree, or a key could be found in a map and still test as unequal.
// Changing one byte at a time shows that index 7 is the sole exception.
TEST(KLVKey, EqualityAgreesWithOrderForEveryByte) {
    KLVKey const base = key("06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00");
    for (std::size_t i = 0; i < 16; ++i) {
        // The masks flip the lowest bit, the highest bit and all bits. None is zero, so the copy
        // differs from base each time.
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            KLVKey other = base;
            other[i] = static_cast<unsigned char>(other[i] ^ flip);
            SCOPED_TRACE(other.toString());
            EXPECT_EQ(other == base, i == 7);
            EXPECT_EQ(other != base, i != 7);
            EXPECT_EQ(other == base, KLVKey::compare(other, base) == 0);
        }
    }
}

TEST(KLVKey, OrderComparesBytesAfterVersionByte) {
    // Byte 7 is FF here and 00 in b. If it took part in the order, a would sort after b and the
    // first check would fail.
    KLVKey const a = key("06.0E.2B.34.01.01.01.FF.03.01.02.10.01.00.00.00");
    KLVKey const b = key("06.0E.2B.34.01.01.01.00.04.01.02.10.01.00.00.00");
    EXPECT_LT(a, b); // byte 8 decides, byte 7 does not
    KLVKey const c = key("06.0E.2B.34.01.01.02.00.00.00.00.00.00.00.00.00");
    EXPECT_LT(b, c); // byte 6 before byte 8
    // Byte 8 is 0x83, which is negative as a signed char and would then sort before the 0x04 in b.
    KLVKey const high = key("06.0E.2B.34.01.01.01.01.83.00.00.00.00.00.00.00");
    EXPECT_LT(b, high); // unsigned bytes
}

// Printing a key needs hex digits, zero fill and right alignment, so the operator has to put back
// the caller's settings. The 7 that follows still comes out left-aligned and padded with stars.
// The lower-case input also shows that parsing accepts either case while output is upper case.
TEST(KLVKey, TextFormLeavesStreamFormatAlone) {
    KLVKey const k = kittest::key("06.0e.2b.34.01.01.01.01.03.01.02.10.01.00.00.00");
    std::ostringstream out;
    out << std::setfill('*') << std::dec << std::left;
    out << k << ' ' << std::setw(4) << 7;
    EXPECT_EQ(out.str(), "06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00 7***");
    EXPECT_EQ(createKLVKey(6, 0x0E, 0x2B, 0x34, 1, 1, 1, 1, 3, 1, 2, 0x10, 1, 0, 0, 0), k);
    EXPECT_EQ(KLVKey().toString(), "00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00");
}

// One length form and the size in bytes of the whole length field, including the form byte itself.
struct BERSizeCase {
    char const* name;
    unsigned form;
    int size; // -1: refused
    friend void PrintTo(BERSizeCase const& c, std::ostream* os) { *os << c.name; }
};

class BERLengthSize : public ::testing::TestWithParam<BERSizeCase> {};

// Form 1 is a single byte holding the length. Forms 0x81 to 0x88 add as many bytes as their low
// bits say, so 0x83 gives 1 + 3 = 4 and 0x88 gives 9. A form of 0x80 announces no length bytes and
// is refused, as are 0 and 2.
TEST_P(BERLengthSize, MatchesForm) {
    BERSizeCase const& c = GetParam();
    if (c.size < 0) {
        try {
            getBERLengthSize(static_cast<unsigned char>(c.form));
            // Without this an accepted form would leave the try block quietly and the case would
            // pass.
            FAIL() << "accepted";
        } catch (util::assertion_failure const& e) {
            EXPECT_STREQ(e.what(), "assertion failure: valid BER length form");
        }
    } else {
        EXPECT_EQ(getBERLengthSize(static_cast<unsigned char>(c.form)), static_cast<unsigned>(c.size));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BERLengthSize,
                         ::testing::Values(BERSizeCase{"Short", 1, 1}, BERSizeCase{"Long81", 0x81, 2},
                                           BERSizeCase{"Long83", 0x83, 4}, BERSizeCase{"Long88", 0x88, 9},
                                           BERSizeCase{"Unknown80", 0x80, -1}, BERSizeCase{"Zero", 0, -1},
                                           BERSizeCase{"Two", 2, -1}),
                         [](auto const& info) { return std::string(info.param.name); });

// Length type 0 means BER, so the size follows the form passed in. Types 1, 2 and 3 are fixed at
// 1, 2 and 4 bytes and ignore the form, which is why the 1 passed with type 3 has no effect.
TEST(KLVCoding, LengthFieldSizes) {
    EXPECT_EQ(getLengthFieldSize(0, 0x83), 4u);
    EXPECT_EQ(getLengthFieldSize(1, 0x83), 1u);
    EXPECT_EQ(getLengthFieldSize(2, 1), 2u);
    EXPECT_EQ(getLengthFieldSize(3, 1), 4u);
    // Type 0 has no size of its own without a form, so the function for fixed sizes refuses it
    // along with the out-of-range 4.
    EXPECT_THROW(getLocalLengthSize(0), util::assertion_failure);
    EXPECT_THROW(getLocalLengthSize(4), util::assertion_failure);
    EXPECT_EQ(getLocalTagSize(0), 1u);
    EXPECT_EQ(getLocalTagSize(1), 2u);
    EXPECT_EQ(getLocalTagSize(2), 4u);
    EXPECT_THROW(getLocalTagSize(3), util::assertion_failure);
}

// Byte 5 of a set key with the tag type and length type it stands for. In refused rows tagType is
// -1 and lengthType is not looked at.
struct LocalSetCase {
    unsigned byte5;
    int tagType; // -1: refused
    int lengthType;
    friend void PrintTo(LocalSetCase const& c, std::ostream* os) { *os << "byte 5 = " << c.byte5; }
};

class LocalSetCoding : public ::testing::TestWithParam<LocalSetCase> {};

TEST_P(LocalSetCoding, FromByteFive) {
    LocalSetCase const& c = GetParam();
    KLVKey k = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00");
    // Only byte 5 varies, so the result or the error can come from nothing else in the key.
    k[5] = static_cast<unsigned char>(c.byte5);
    if (c.tagType < 0) {
        try {
            getLocalSetCoding(k);
            FAIL() << "accepted";
        } catch (KLVElement::parse_error const& e) {
            EXPECT_EQ(std::string(e.what()), "invalid local set type - 0x" + kittest::hexByte(k[5]));
            // The error carries a report code as well as its text, so a caller can tell the cause
            // without parsing the message.
            EXPECT_EQ(e.getCode(), labels::KeyNotAcceptable);
        }
        return;
    }
    auto const coding = getLocalSetCoding(k);
    EXPECT_EQ(coding.first, c.tagType);
    EXPECT_EQ(coding.second, c.lengthType);
}

// Bits 3 and 4 give the tag type and bits 5 and 6 the length type. For example, 0x53 is 0x13 +
// 0x40: tag type 1 and length type 2, so two-byte tags and two-byte lengths. The pattern 0x0B has
// no tag type, with or without a length type added as in 0x2B, and 0x83 is refused for its top
// bit.
INSTANTIATE_TEST_SUITE_P(
    ByteFive, LocalSetCoding,
    ::testing::Values(LocalSetCase{0x03, 0, 0}, LocalSetCase{0x13, 1, 0}, LocalSetCase{0x1B, 2, 0},
                      LocalSetCase{0x23, 0, 1}, LocalSetCase{0x33, 1, 1}, LocalSetCase{0x3B, 2, 1},
                      LocalSetCase{0x43, 0, 2}, LocalSetCase{0x53, 1, 2}, LocalSetCase{0x5B, 2, 2},
                      LocalSetCase{0x63, 0, 3}, LocalSetCase{0x73, 1, 3}, LocalSetCase{0x7B, 2, 3},
                      LocalSetCase{0x0B, -1, 0}, LocalSetCase{0x83, -1, 0}, LocalSetCase{0x2B, -1, 0}),
    [](auto const& info) { return "Byte" + kittest::hexByte(static_cast<unsigned char>(info.param.byte5)); });

// Byte 4 is 01, an item and not a group. That is a mistake of the caller, so it raises an
// assertion failure, while a bad byte 5 in a real group key is a parse error in the data.
TEST(KLVCoding, LocalSetKeyMustBeAGroup) {
    EXPECT_THROW(getLocalSetCoding(key("06.0E.2B.34.01.53.01.01.0D.01.01.01.01.01.2F.00")),
                 util::assertion_failure);
}

// A variable-length pack carries its length type in bits 5 and 6 of byte 5, as a local set does:
// 0x04 gives 0 and 0x44 gives 2. A pack has no tags, so 0x14, with a tag bit set, is refused.
TEST(KLVCoding, PackAndWrapperTypes) {
    KLVKey pack = key("06.0E.2B.34.02.04.01.01.0D.01.02.01.01.00.00.00");
    EXPECT_EQ(getVariableLengthPackType(pack), 0);
    pack[5] = 0x44;
    EXPECT_EQ(getVariableLengthPackType(pack), 2);
    pack[5] = 0x14;
    EXPECT_THROW(getVariableLengthPackType(pack), KLVElement::parse_error);
    KLVKey wrapper = key("06.0E.2B.34.03.01.01.01.00.00.00.00.00.00.00.00");
    // Byte 5 maps in reverse here: 0x01 gives wrapper type 1 and 0x02 gives 0, so the byte cannot
    // be returned as it stands.
    EXPECT_EQ(getWrapperType(wrapper), 1);
    wrapper[5] = 0x02;
    EXPECT_EQ(getWrapperType(wrapper), 0);
    wrapper[5] = 0x03;
    EXPECT_THROW(getWrapperType(wrapper), KLVElement::parse_error);
    // Byte 4 of the pack key is 02 where a wrapper has 03, so the precondition fails before byte 5
    // matters.
    EXPECT_THROW(getWrapperType(pack), util::assertion_failure);
}

// A key and the start of the message expected for it. The test adds " - " and the key's text to
// complete the message.
struct ClassifyCase {
    char const* name;
    char const* key;
    char const* error; // null: accepted
    friend void PrintTo(ClassifyCase const& c, std::ostream* os) { *os << c.name; }
};

class ClassifyKey : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyKey, RefusesWhatTheKitCannotRead) {
    ClassifyCase const& c = GetParam();
    KLVKey const k = key(c.key);
    if (!c.error) {
        EXPECT_NO_THROW(classifyKLVKey(k));
        return;
    }
    try {
        classifyKLVKey(k);
        FAIL() << "accepted";
    } catch (KLVElement::parse_error const& e) {
        EXPECT_EQ(std::string(e.what()), std::string(c.error) + " - " + k.toString());
    }
}

// The refused keys fail for two reasons. Byte 3 of NotSMPTE is 35 where SMPTE keys have 34, so it
// is invalid. The global set and the key with 05 in byte 4 have the right prefix but use a coding
// the kit does not implement.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClassifyKey,
    ::testing::Values(ClassifyCase{"Item", "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00", nullptr},
                      ClassifyCase{"LocalSet", "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00", nullptr},
                      ClassifyCase{"Label", "06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00", nullptr},
                      ClassifyCase{"GlobalSet", "06.0E.2B.34.02.02.01.01.0D.01.01.01.01.01.2F.00",
                                   "unimplemented SMPTE KLV coding"},
                      ClassifyCase{"Category5", "06.0E.2B.34.05.01.01.01.0D.01.01.01.01.01.2F.00",
                                   "unimplemented SMPTE KLV coding"},
                      ClassifyCase{"NotSMPTE", "06.0E.2B.35.01.01.01.01.0D.01.01.01.01.01.2F.00",
                                   "invalid SMPTE key"}),
    [](auto const& info) { return std::string(info.param.name); });

// The lookup uses version 0A and still finds tag 0x0102, because the map orders its keys without
// byte 7. In the other direction the stored key comes back with its own version byte, such as 04
// for tag 0x3F06.
TEST(StreamLabels, KeyToTagIgnoresVersionByte) {
    auto const& keyToTag = labels::formatKeyToTag();
    auto const found = keyToTag.find(key("06.0E.2B.34.01.01.01.0A.05.20.07.01.08.00.00.00"));
    ASSERT_NE(found, keyToTag.end());
    EXPECT_EQ(found->second, 0x0102);
    EXPECT_EQ(labels::formatTagToKey().at(0x3F06)[7], 0x04);
    // The list and both maps have the same size. A repeated tag, or two keys that differ only in
    // byte 7, would collapse into one map entry and make that map smaller.
    EXPECT_EQ(labels::formatPrimer().size(), 123u);
    EXPECT_EQ(labels::formatTagToKey().size(), 123u);
    EXPECT_EQ(labels::formatKeyToTag().size(), 123u);
    EXPECT_EQ(labels::indexSegmentTagToKey().size(), 11u);
    EXPECT_EQ(labels::formatPrimer().front().first, 0x3C0A);
    EXPECT_EQ(labels::formatPrimer().back().first, 0x3F0E);
}

// The two essence element keys differ only in byte 11, 01 against 02, so that byte decides the
// match. For the property pattern, bytes 10 and 11 may vary, as 12.34 shows, while the refused key
// has 26.C1 in bytes 6 and 7 where the accepted one has 25.00.
TEST(StreamLabels, Patterns) {
    EXPECT_TRUE(
        labels::GCEssenceElementPattern.matches(key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00")));
    EXPECT_FALSE(
        labels::GCEssenceElementPattern.matches(key("06.0E.2B.34.01.02.01.01.0D.01.03.02.15.01.05.00")));
    KLVKey const set53 = key("06.0E.2B.34.02.53.01.01.0D.01.03.01.04.01.02.00");
    EXPECT_FALSE(labels::SDTICPMetadataSet2Pattern.matches(set53));
    EXPECT_FALSE(labels::SDTICPMetadataSet4Pattern.matches(set53));
    EXPECT_TRUE(
        labels::SDTICPMetadataSet2Pattern.matches(key("06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.02.01")));
    EXPECT_TRUE(labels::KitPropertyKeyPattern.matches(labels::OrderHintKey));
    EXPECT_TRUE(
        labels::KitPropertyKeyPattern.matches(key("9C.EF.38.E7.D8.04.25.00.C3.D2.12.34.9C.AD.11.E0")));
    EXPECT_FALSE(
        labels::KitPropertyKeyPattern.matches(key("9C.EF.38.E7.D8.04.26.C1.C3.D2.00.01.9C.AD.11.E0")));
}

TEST(StreamLabels, ReportCodesShareTheTail) {
    // Comparing hex text checks all 16 bytes in order, including byte 7, which a KLVKey comparison
    // would pass over.
    EXPECT_EQ(kittest::hex(std::string(reinterpret_cast<char const*>(labels::PrimerValue.data()), 16)),
              "4C4C030195D811E1BBB2109ADD4AC68C");
}

// The final 10 shows that the caller's settings survive: it prints as "a" because hex is still on,
// and width 3 is filled with "##". The tag itself prints as two separate bytes, 3C.0A.
TEST(StreamLabels, PrimerEntryTextRestoresStreamFormat) {
    std::ostringstream out;
    out << std::hex << std::setfill('#');
    labels::printPrimerEntry(out, 0x3C0A, key("06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00"));
    out << std::setw(3) << 10;
    EXPECT_EQ(out.str(), "{ 3C.0A, 06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00 }##a");
}

// Catching std::exception shows that generic handlers see assertion failures too. The prefix
// "assertion failure: " is part of what other tests compare, so changing it breaks them as well.
TEST(Assertion, MessageCarriesTheText) {
    try {
        util::assertion_check(false, "valid index");
        FAIL();
    } catch (std::exception const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: valid index");
    }
    EXPECT_NO_THROW(util::assertion_check(true, "x"));
}
