// Byte forms of property values, UMIDs and UIDs.
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/MXFUID.h>
#include <wtqx/UMID.h>
#include <wtqx/util/assertion.h>

#include <iomanip>

using kittest::hex;
using kittest::unhex;
using mxfutil::Bytes;

namespace {

// Returns the failure text, or an empty string when the bytes were accepted, so a case that
// wrongly succeeds shows up as a mismatch. Other exception types pass through and fail the test.
template <class T> std::string failureOf(std::string const& hexBytes) {
    T value{};
    try {
        mxfutil::internalize(unhex(hexBytes), value);
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

template <class T> std::string coded(T const& value) {
    // The filler byte has to vanish: if the clear flag were ignored, EE would lead the hex text of
    // every value coded here.
    Bytes bytes{0xEE};
    mxfutil::externalize(value, bytes, true);
    return hex(bytes);
}

// Prefix of the exception texts that the checks below compare in full.
std::string const A = "assertion failure: ";

} // namespace

TEST(ValueEncodings, IntegersAreBigEndianAndExact) {
    // A long is expected to take eight bytes, as on 64-bit Linux.
    EXPECT_EQ(coded(-1L), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(coded(static_cast<unsigned short>(0x0102)), "0102");
    EXPECT_EQ(coded(static_cast<signed char>(-2)), "FE");
    EXPECT_EQ(coded(-2), "FFFFFFFE");
    unsigned int u = 0;
    mxfutil::internalize(unhex("01020304"), u);
    EXPECT_EQ(u, 0x01020304u);
    short s = 0;
    // The sign has to survive the byte assembly: FFFE is -2 in a short, not 65534.
    mxfutil::internalize(unhex("FFFE"), s);
    EXPECT_EQ(s, -2);
    // Surplus and missing bytes fail with different texts: five bytes for a four-byte integer
    // leave one over, while three run out during the read.
    EXPECT_EQ(failureOf<unsigned int>("0102030405"), A + "valid external length");
    EXPECT_EQ(failureOf<unsigned int>("010203"), A + "successful get()");
    EXPECT_EQ(failureOf<unsigned short>("010203"), A + "valid external length");
    EXPECT_EQ(failureOf<long>(""), A + "successful get()");
}

TEST(ValueEncodings, ClearFlagAppendsOrReplaces) {
    Bytes bytes{0xAA};
    mxfutil::externalize(static_cast<unsigned char>(1), bytes, false);
    EXPECT_EQ(hex(bytes), "AA01");
    mxfutil::externalize(static_cast<unsigned char>(2), bytes, true);
    EXPECT_EQ(hex(bytes), "02");
}

TEST(ValueEncodings, BooleanReadsAnyNonZeroAsTrue) {
    bool b = false;
    mxfutil::internalize(unhex("02"), b);
    EXPECT_TRUE(b);
    // The value read from 02 is written as 01, so a non-canonical true does not keep its byte.
    EXPECT_EQ(coded(b), "01");
    EXPECT_EQ(coded(false), "00");
}

TEST(ValueEncodings, CompositeValues) {
    MXFRational const r{30000, 1001};
    // Two big-endian 32-bit integers, numerator first: 30000 is 7530 and 1001 is 3E9 in hex.
    EXPECT_EQ(coded(r), "00007530000003E9");
    MXFRational back;
    mxfutil::internalize(unhex("00007530000003E9"), back);
    EXPECT_EQ(back, r);
    MXFTimestamp const t(2024, 2, 29, 23, 59, 58, 250);
    // The year takes two bytes (2024 is 07E8) and the other fields one each: 1D is day 29, 17 is
    // hour 23 and FA is 250.
    EXPECT_EQ(coded(t), "07E8021D173B3AFA");
    // Starts with other values in all fields, so a field that the read skipped would show.
    MXFTimestamp tb(1, 1, 1, 1, 1, 1, 1);
    mxfutil::internalize(unhex("07E8021D173B3AFA"), tb);
    EXPECT_EQ(tb, t);
    MXFProductVersion v;
    v.majorVersion = 1;
    v.minorVersion = 2;
    v.releaseVersion = 5;
    // Five 16-bit numbers. The two not set here are written as zero, and the release value comes
    // last.
    EXPECT_EQ(coded(v), "00010002000000000005");
    RGBALayout layout;
    layout.components[0] = {'R', 8};
    // A component is two bytes, its code and its depth: 'R' is 52. Unused components are written
    // as zeros, which keeps the layout at 16 bytes.
    EXPECT_EQ(coded(layout), "5208" + std::string(28, '0'));
    // Eighteen bytes are too many and two are too few; a short layout is not padded.
    EXPECT_EQ(failureOf<RGBALayout>("5208" + std::string(32, '0')), A + "valid external length");
    EXPECT_EQ(failureOf<RGBALayout>("5208"), A + "successful get()");
    EXPECT_EQ(failureOf<MXFTimestamp>("07E8021D173B3A"), A + "successful get()");
}

TEST(ValueEncodings, KeysAndUIDsAreSixteenBytesAsHeld) {
    KLVKey const k = kittest::key("06.0E.2B.34.01.01.01.07.03.01.02.10.01.00.00.00");
    EXPECT_EQ(coded(k), "060E2B34010101070301021001000000");
    // A short key reports read() where the integers report get(), so the two texts are not
    // interchangeable.
    EXPECT_EQ(failureOf<KLVKey>("060E2B34"), A + "successful read()");
    EXPECT_EQ(failureOf<MXFUID>("060E2B34010101070301021001000000FF"), A + "valid external length");
    MXFUID uid;
    mxfutil::internalize(unhex("4c4f000295d811e1bbb2109add4ac68c"), uid);
    // The text shows the bytes in stored order, with no swapping in the first three groups.
    EXPECT_EQ(uid.toString(), "4c4f0002-95d8-11e1-bbb2-109add4ac68c");
}

struct WideCase {
    char const* name;
    std::wstring text;
    char const* bytes;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of
    // dumping the members.
    friend void PrintTo(WideCase const& c, std::ostream* os) { *os << c.name; }
};

class UTF16RoundTrip : public ::testing::TestWithParam<WideCase> {};

TEST_P(UTF16RoundTrip, BothWays) {
    WideCase const& c = GetParam();
    EXPECT_EQ(coded(c.text), c.bytes);
    std::wstring back;
    mxfutil::internalize(unhex(c.bytes), back);
    EXPECT_EQ(back, c.text);
}

// U+1F600 less 10000 hex is F600; its upper ten bits, 3D, give D83D and its lower ten, 200, give
// DE00. U+10FFFF fills both halves. The trailing zero character must be kept, not taken as an end
// mark. The table needs a 32-bit wchar_t.
INSTANTIATE_TEST_SUITE_P(
    Table, UTF16RoundTrip,
    ::testing::Values(WideCase{"Empty", L"", ""},
                      WideCase{"LetterAndEmoji", std::wstring{L'A', wchar_t(0x1F600)}, "0041D83DDE00"},
                      WideCase{"HighestCodePoint", std::wstring{wchar_t(0x10FFFF)}, "DBFFDFFF"},
                      WideCase{"TrailingNul", std::wstring{L'a', L'\0'}, "00610000"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(ValueEncodings, BrokenUTF16) {
    // In turn: a trailing surrogate with no leading one, a leading one at the end of the data, a
    // leading one followed by a letter, and an odd number of bytes.
    EXPECT_EQ(failureOf<std::wstring>("0041DC00"), A + "expected UTF-16 character or leading surrogate");
    EXPECT_EQ(failureOf<std::wstring>("D83D"), A + "expected UTF-16 trailing surrogate");
    EXPECT_EQ(failureOf<std::wstring>("D83D0041"), A + "expected UTF-16 trailing surrogate");
    EXPECT_EQ(failureOf<std::wstring>("004142"), A + "correct size of UTF-16 string");
    // One past the highest code point, both ends of the surrogate range, and a negative wchar_t,
    // which a check of the upper bound alone would let through.
    for (wchar_t const bad : {wchar_t(0x110000), wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(-1)}) {
        Bytes bytes;
        try {
            mxfutil::externalize(std::wstring{L'x', bad}, bytes, true);
            FAIL() << std::hex << static_cast<uint32_t>(bad);
        } catch (util::assertion_failure const& e) {
            EXPECT_EQ(std::string(e.what()), A + "expected legal UTF-32 code point");
        }
    }
}

TEST(ValueEncodings, ByteStringsKeepEveryByte) {
    std::string s;
    mxfutil::internalize(unhex("410042"), s);
    // The explicit length is needed; without it the literal would end at its zero byte.
    EXPECT_EQ(s, std::string("A\0B", 3));
    EXPECT_EQ(coded(s), "410042");
}

TEST(ValueEncodings, Batches) {
    std::vector<KLVKey> keys;
    std::string const k1 = "060E2B34010101010301021001000000";
    std::string const k2 = "060E2B34010101020301021001000000";
    // A batch starts with a count and an element size, four bytes each. The size is 14 hex, 20
    // bytes, so the reader must step over four bytes after each 16-byte key; stepping by 16 would
    // start the second key at AAAAAAAA.
    mxfutil::internalize(unhex("00000002 00000014" + k1 + "AAAAAAAA" + k2 + "BBBBBBBB"), keys);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(hex(Bytes(keys[1].data(), keys[1].data() + 16)), k2);
    // An element size of 12 cannot hold a 16-byte key.
    EXPECT_EQ(failureOf<std::vector<KLVKey>>("00000002 0000000C" + k1 + "AAAAAAAA" + k2 + "BBBBBBBB"),
              A + "valid external length");
    // An empty batch still states its element size.
    EXPECT_EQ(coded(std::vector<unsigned int>{}), "0000000000000004");
    EXPECT_EQ(coded(std::vector<unsigned char>{1, 2}), "000000020000000101"
                                                       "02");
    EXPECT_EQ(coded(std::vector<int>{-1}), "0000000100000004FFFFFFFF");
    // One byte is left over after the single element.
    EXPECT_EQ(failureOf<std::vector<unsigned int>>("00000001 00000004 00000001 00"),
              A + "valid external length");
    EXPECT_EQ(failureOf<std::vector<unsigned int>>("000000"), A + "successful get()");
}

TEST(ValueEncodings, BatchCountsAreBoundedByTheBytesPresent) {
    // Announced counts beyond the bytes must fail before anything is reserved (the sanitizer build
    // caps allocations, so a reservation of the announced count would end the test).
    EXPECT_EQ(failureOf<std::vector<MXFUID>>("FFFFFFFF 00000010" + std::string(32, 'A')),
              A + "valid external length");
    // With element size 0 the announced total is 0, which agrees with the nothing that follows, so
    // the failure comes from reading the first key.
    EXPECT_EQ(failureOf<std::vector<KLVKey>>("7FFFFFFF 00000000"), A + "successful read()");
    // The product of these two numbers exceeds 32 bits; cut to 32 bits it would be 1, small enough
    // to seem to fit the four bytes present.
    EXPECT_EQ(failureOf<std::vector<unsigned int>>("FFFFFFFF FFFFFFFF 00000000"),
              A + "valid external length");
    EXPECT_EQ(failureOf<std::vector<unsigned char>>("FFFFFFFF 00000000 01"), A + "valid external length");
}

TEST(UMID, DefaultIsABasicUMIDWithAFreshMaterialNumber) {
    UMID const a;
    UMID const b;
    ASSERT_EQ(a.getBytes().size(), 32u);
    EXPECT_EQ(a.getKind(), UMID::basic);
    EXPECT_EQ(hex(Bytes(a.getBytes().begin(), a.getBytes().begin() + 16)),
              "060A2B340101010501010F2313000000");
    // Two default UMIDs share the first 16 bytes and differ in the last 16, which is what makes
    // them unequal.
    EXPECT_EQ(Bytes(a.getBytes().begin(), a.getBytes().begin() + 16),
              Bytes(b.getBytes().begin(), b.getBytes().begin() + 16));
    EXPECT_NE(Bytes(a.getBytes().begin() + 16, a.getBytes().end()),
              Bytes(b.getBytes().begin() + 16, b.getBytes().end()));
    EXPECT_NE(a, b);
    UMID copy = a;
    EXPECT_EQ(copy, a);
}

TEST(UMID, ExtendedKeepsItsSourcePack) {
    Bytes bytes(64, 0x5A);
    UMID u(bytes);
    EXPECT_EQ(u.getKind(), UMID::extended);
    u.generate(0x0F);
    // Byte 12 depends on the kind: 33 here, 13 in the basic UMID above.
    EXPECT_EQ(u.getBytes()[12], 0x33);
    // Generating anew must leave the second 32 bytes untouched.
    EXPECT_EQ(Bytes(u.getBytes().begin() + 32, u.getBytes().end()), Bytes(32, 0x5A));

    UMID read;
    mxfutil::internalize(bytes, read);
    EXPECT_EQ(read.getKind(), UMID::extended);
    EXPECT_EQ(read.getBytes(), bytes);
    // The first 32 bytes are the same, yet the sizes differ, so the two are not equal.
    EXPECT_NE(read, UMID(Bytes(bytes.begin(), bytes.begin() + 32)));
    EXPECT_EQ(coded(read), hex(bytes));
    // 96 digits are 48 bytes, between the two sizes used above, 32 and 64.
    EXPECT_EQ(failureOf<UMID>(std::string(96, '0')), A + "valid size");
    EXPECT_EQ(failureOf<UMID>(""), A + "valid size");
}

TEST(MXFUID, FreshTextAndOrder) {
    MXFUID const a;
    MXFUID const b;
    EXPECT_NE(a, b);
    MXFUID const low(std::array<unsigned char, 16>{0x01});
    MXFUID const high(std::array<unsigned char, 16>{0x80});
    // Bytes compare as unsigned; as signed char, 80 hex would be negative and sort first.
    EXPECT_LT(low, high);
    std::ostringstream out;
    // The UID must pad with its own zeros despite the stream's fill character, and leave that fill
    // in place for the number after it.
    out << std::uppercase << std::setfill('*') << low << std::setw(3) << 5;
    EXPECT_EQ(out.str(), "01000000-0000-0000-0000-000000000000**5");
}

TEST(MXFTimestamp, DefaultComesFromTheKitTimeSource) {
    setKitTimeSource([]() -> std::time_t { return 951782400; }); // 2000-02-29 00:00:00 UTC
    MXFTimestamp const t;
    // Reset before the check, so the fixed time does not leak into later tests.
    setKitTimeSource(nullptr);
    EXPECT_EQ(t, MXFTimestamp(2000, 2, 29, 0, 0, 0, 0));
}
