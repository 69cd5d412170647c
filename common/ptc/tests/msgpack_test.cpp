#include <ptc/MsgPack.h>
#include <ptc/StubSupport.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes packed(const std::function<bool(simplebuffer*)>& pack) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    EXPECT_TRUE(pack(&b));
    Bytes out(b.data, b.data + b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

struct PackCase {
    const char* name;
    std::function<bool(simplebuffer*)> pack;
    Bytes bytes;
};

// Cases are named by their text; the default printer would dump the case's bytes, pointers included.
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class PackGolden : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackGolden, WritesExactBytes) {
    EXPECT_EQ(packed(GetParam().pack), GetParam().bytes) << GetParam().name;
}

using P = CPack_Simplebuffer;
std::vector<PackCase> packCases() {
    auto i = [](int v) { return [v](simplebuffer* b) { return P::pack_simplebuffer_int(b, v); }; };
    return {
        {"int 127", i(127), {0x7f}},
        {"int 128", i(128), {0xcc, 0x80}},
        {"int 200", i(200), {0xcc, 0xc8}},
        {"int 255", i(255), {0xcc, 0xff}},
        {"int 256", i(256), {0xcd, 0x01, 0x00}},
        {"int 300", i(300), {0xcd, 0x01, 0x2c}},
        {"int 65535", i(65535), {0xcd, 0xff, 0xff}},
        {"int 65536", i(65536), {0xce, 0x00, 0x01, 0x00, 0x00}},
        {"int -1", i(-1), {0xff}},
        {"int -32", i(-32), {0xe0}},
        {"int -33", i(-33), {0xd0, 0xdf}},
        {"int -128", i(-128), {0xd0, 0x80}},
        {"int -129", i(-129), {0xd1, 0xff, 0x7f}},
        {"int -200", i(-200), {0xd1, 0xff, 0x38}},
        {"int -32768", i(-32768), {0xd1, 0x80, 0x00}},
        {"int -32769", i(-32769), {0xd2, 0xff, 0xff, 0x7f, 0xff}},
        {"int -40000", i(-40000), {0xd2, 0xff, 0xff, 0x63, 0xc0}},
        {"int32 5", [](simplebuffer* b) { return P::pack_simplebuffer_int32(b, 5); }, {0xd2, 0, 0, 0, 5}},
        {"int32 3", [](simplebuffer* b) { return P::pack_simplebuffer_int32(b, 3); }, {0xd2, 0, 0, 0, 3}},
        {"uint8 5", [](simplebuffer* b) { return P::pack_simplebuffer_uint8(b, 5); }, {0xcc, 5}},
        {"uint32 1", [](simplebuffer* b) { return P::pack_simplebuffer_uint32(b, 1); }, {0xce, 0, 0, 0, 1}},
        {"uint64 1",
         [](simplebuffer* b) { return P::pack_simplebuffer_uint64(b, 1); },
         {0xcf, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"int64 -2",
         [](simplebuffer* b) { return P::pack_simplebuffer_int64(b, -2); },
         {0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe}},
        {"uint 200", [](simplebuffer* b) { return P::pack_simplebuffer_uint(b, 200); }, {0xcc, 0xc8}},
        {"true", [](simplebuffer* b) { return P::pack_simplebuffer_bool(b, true); }, {0xc3}},
        {"false", [](simplebuffer* b) { return P::pack_simplebuffer_bool(b, false); }, {0xc2}},
        {"nil", [](simplebuffer* b) { return P::pack_simplebuffer_nil(b); }, {0xc0}},
        {"float 1.0",
         [](simplebuffer* b) { return P::pack_simplebuffer_float(b, 1.0f); },
         {0xca, 0x3f, 0x80, 0, 0}},
        {"double 1.0",
         [](simplebuffer* b) { return P::pack_simplebuffer_double(b, 1.0); },
         {0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}},
        {"wstring abc",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, L"abc"); },
         {0xa4, 'a', 'b', 'c', 0}},
        {"wstring empty", [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, L""); }, {0xa1, 0}},
        {"wstring non-ASCII",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, L"\u00e9\u65e5"); },
         {0xa6, 0xc3, 0xa9, 0xe6, 0x97, 0xa5, 0}},
        // The text ends at its first NUL; a character that is no scalar value anywhere (after the NUL
        // too) sends the string empty.
        {"wstring cut at NUL",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, std::wstring(L"ab\0cd", 5)); },
         {0xa3, 'a', 'b', 0}},
        {"wstring NUL first",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, std::wstring(L"\0x", 2)); },
         {0xa1, 0}},
        {"wstring surrogate after NUL",
         [](simplebuffer* b) {
             return P::pack_simplebuffer_wstring(b, std::wstring{L'a', L'\0', static_cast<wchar_t>(0xd800)});
         },
         {0xa1, 0}},
        {"wstring above U+10FFFF",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, std::wstring{L'a', static_cast<wchar_t>(0x110000)}); },
         {0xa1, 0}},
        {"wstring four-byte",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, L"a\U0001F600"); },
         {0xa6, 'a', 0xf0, 0x9f, 0x98, 0x80, 0}},
        {"wstring past fixraw",
         [](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, std::wstring(11, L'\u65e5')); },
         [] {
             Bytes out = {0xda, 0x00, 34};
             for (int k = 0; k < 11; ++k)
                 out.insert(out.end(), {0xe6, 0x97, 0xa5});
             out.push_back(0);
             return out;
         }()},
        {"scalars after text",
         [](simplebuffer* b) {
             return P::pack_simplebuffer_wstring(b, L"x") && P::pack_simplebuffer_int(b, 1) &&
                    P::pack_simplebuffer_int64(b, -2) && P::pack_simplebuffer_uint8(b, 7);
         },
         {0xa2, 'x', 0, 0x01, 0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0xcc, 7}},
        {"array header", [](simplebuffer* b) { return !P::pack_simplebuffer_array_header(b, 3); }, {}},
    };
}

INSTANTIATE_TEST_SUITE_P(Forms, PackGolden, ::testing::ValuesIn(packCases()), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += isalnum(static_cast<unsigned char>(*c)) ? *c : (*c == '-' ? 'm' : '_');
    return name;
});

TEST(PackRaw, HeaderFormFollowsLength) {
    struct {
        uint32_t length;
        Bytes header;
    } cases[] = {{31, {0xbf}},
                 {32, {0xda, 0x00, 0x20}},
                 {255, {0xda, 0x00, 0xff}},
                 {65535, {0xda, 0xff, 0xff}},
                 {65536, {0xdb, 0x00, 0x01, 0x00, 0x00}}};
    for (auto& c : cases) {
        std::string body(c.length, 'x');
        Bytes out =
            packed([&](simplebuffer* b) { return P::pack_simplebuffer_raw(b, body.data(), c.length); });
        ASSERT_EQ(out.size(), c.header.size() + c.length);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.header.size()), c.header) << c.length;
    }
}

TEST(SimpleBuffer, GrowsByLargerOfRequestAndUnit) {
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    P::pack_simplebuffer_int32(&b, 1);
    EXPECT_EQ(b.alloc, 10u);
    P::pack_simplebuffer_int32(&b, 2);
    EXPECT_EQ(b.alloc, 10u);
    P::pack_simplebuffer_int32(&b, 3);
    EXPECT_EQ(b.alloc, 20u);
    EXPECT_EQ(b.size, 15u);
    CSimpleBuffer::simplebuffer_destroy(&b);
    EXPECT_EQ(b.data, nullptr);
}

TEST(SimpleBuffer, ReservedRoomTakesTheAppendsWithoutGrowing) {
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    P::pack_simplebuffer_int32(&b, 1);
    ASSERT_TRUE(CSimpleBuffer::simplebuffer_reserve(&b, 15));
    EXPECT_EQ(b.size, 5u);
    EXPECT_EQ(b.alloc, 20u);
    const unsigned char* data = b.data;
    P::pack_simplebuffer_int32(&b, 2);
    P::pack_simplebuffer_int32(&b, 3);
    P::pack_simplebuffer_int32(&b, 4);
    EXPECT_EQ(b.data, data);
    EXPECT_EQ(b.alloc, 20u);
    EXPECT_EQ(Bytes(b.data, b.data + b.size),
              Bytes({0xd2, 0, 0, 0, 1, 0xd2, 0, 0, 0, 2, 0xd2, 0, 0, 0, 3, 0xd2, 0, 0, 0, 4}));
    // Room already there is not taken again; the next value past it grows as before.
    ASSERT_TRUE(CSimpleBuffer::simplebuffer_reserve(&b, 0));
    EXPECT_EQ(b.alloc, 20u);
    P::pack_simplebuffer_int32(&b, 5);
    EXPECT_EQ(b.alloc, 30u);
    CSimpleBuffer::simplebuffer_destroy(&b);
}

TEST(SimpleBuffer, ViewIsCopiedOnGrowthAndNeverFreed) {
    unsigned char outside[3] = {1, 2, 3};
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, outside, sizeof outside);
    EXPECT_EQ(b.alloc, 0u);
    ASSERT_TRUE(CSimpleBuffer::simplebuffer_write(&b, "\x04", 1));
    EXPECT_NE(b.data, outside);
    EXPECT_EQ(Bytes(b.data, b.data + b.size), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(outside, outside + 3), (Bytes{1, 2, 3}));
    CSimpleBuffer::simplebuffer_destroy(&b);

    CSimpleBuffer::simplebuffer_init(&b, outside, sizeof outside);
    CSimpleBuffer::simplebuffer_destroy(&b); // frees nothing (ASan would tell)
}

TEST(SimpleBuffer, ReleaseHandsOverTheBytes) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    P::pack_simplebuffer_int(&b, 1);
    unsigned char* data = CSimpleBuffer::simplebuffer_release(&b);
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.alloc, 0u);
    CSimpleBuffer::simplebuffer_destroy(&b);
    myFree(data);
}

void* failingAlloc(size_t) {
    return nullptr;
}

TEST(SimpleBuffer, FailedGrowthLeavesBufferUnchanged) {
    CSimpleBuffer::simplebuffer_system_init(4, failingAlloc, myFree);
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    EXPECT_FALSE(P::pack_simplebuffer_int32(&b, 7));
    EXPECT_FALSE(P::pack_simplebuffer_wstring(&b, L"abc"));
    EXPECT_EQ(b.size, 0u);
    EXPECT_EQ(b.data, nullptr);
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
}

// A proxy's call packs into its thread's buffer, which keeps its room from call to call; a call packed
// while that one is in use gets a buffer of its own and leaves the first call's bytes alone.
TEST(CallBuffer, KeepsItsRoomAndNestedCallsPackApart) {
    const unsigned char* kept = nullptr;
    {
        PTC::CallBuffer call;
        ASSERT_TRUE(call.shared());
        ASSERT_TRUE(P::pack_simplebuffer_int32(&call.get(), 1));
        kept = call.get().data;
        {
            PTC::CallBuffer nested;
            EXPECT_FALSE(nested.shared());
            ASSERT_TRUE(P::pack_simplebuffer_wstring(&nested.get(), L"inner"));
            EXPECT_NE(nested.get().data, kept);
        }
        EXPECT_EQ(Bytes(call.get().data, call.get().data + call.get().size), (Bytes{0xd2, 0, 0, 0, 1}));
    }
    {
        PTC::CallBuffer again;
        EXPECT_TRUE(again.shared());
        EXPECT_EQ(again.get().size, 0u) << "a new call starts with no bytes";
        EXPECT_EQ(again.get().data, kept) << "the room of the last call is used again";
        // One large call grows it; afterwards that memory is given back.
        std::string big(PTC::CallBuffer::kKeep + 1, 'x');
        ASSERT_TRUE(P::pack_simplebuffer_raw(&again.get(), big.data(), static_cast<uint32_t>(big.size())));
    }
    PTC::CallBuffer after;
    EXPECT_EQ(after.get().size, 0u);
    EXPECT_LE(after.get().alloc, PTC::CallBuffer::kKeep);
}

struct DecodeCase {
    Bytes bytes;
    unsigned long taken;
    uint32_t type;
    uint64_t value;
};

TEST(Unpack, DecodesEveryFormAndReportsBytesTaken) {
    DecodeCase cases[] = {
        {{0x05}, 1, UNPACK_UINT, 5},
        {{0xd2, 0, 0, 0, 5}, 5, UNPACK_INT, 5},
        {{0xd2, 0xff, 0xff, 0x63, 0xc0}, 5, UNPACK_INT, static_cast<uint64_t>(-40000)},
        {{0xcc, 0xc8}, 2, UNPACK_UINT, 200},
        {{0xcd, 0x01, 0x2c}, 3, UNPACK_UINT, 300},
        {{0xce, 0, 1, 0, 0}, 5, UNPACK_UINT, 65536},
        {{0xcf, 0x80, 0, 0, 0, 0, 0, 0, 0}, 9, UNPACK_UINT, 0x8000000000000000ull},
        {{0xd0, 0xdf}, 2, UNPACK_INT, static_cast<uint64_t>(-33)},
        {{0xd1, 0xff, 0x38}, 3, UNPACK_INT, static_cast<uint64_t>(-200)},
        {{0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe}, 9, UNPACK_INT, static_cast<uint64_t>(-2)},
        {{0xff}, 1, UNPACK_INT, static_cast<uint64_t>(-1)},
        {{0xc0}, 1, UNPACK_NIL, 0},
        {{0xc3}, 1, UNPACK_BOOL, 1},
        {{0xc2}, 1, UNPACK_BOOL, 0},
        {{0xca, 0x3f, 0x80, 0, 0}, 5, UNPACK_FLOAT, 0x3f800000},
        {{0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}, 9, UNPACK_DOUBLE, 0x3ff0000000000000ull},
        {{0xa4, 'a', 'b', 'c', 0}, 5, UNPACK_RAW, 4},
        {{0xda, 0x00, 0x02, 'h', 'i'}, 5, UNPACK_RAW, 2},
        {{0xdb, 0, 0, 0, 1, 'z'}, 6, UNPACK_RAW, 1},
    };
    for (auto& c : cases) {
        unpack_info_t info{};
        Bytes data = c.bytes;
        data.push_back(0x99); // a following byte must not be taken
        EXPECT_EQ(CUnpack::unpack(&info, data.data(), data.size()), c.taken) << int(c.bytes[0]);
        EXPECT_EQ(info.type, c.type) << int(c.bytes[0]);
        EXPECT_EQ(info.value, c.value) << int(c.bytes[0]);
        if (c.type == UNPACK_RAW) {
            EXPECT_EQ(info.raw, data.data() + (c.bytes.size() - c.value));
        }
    }
}

TEST(Unpack, RefusesUnknownFormsAndValuesCutShort) {
    Bytes refused[] = {{0x90},
                       {0x80},
                       {0x9f},
                       {0xc1},
                       {0xc4, 1, 'x'},
                       {0xc7, 1, 1, 'x'},
                       {0xd4, 1, 1},
                       {0xd9, 1, 'x'},
                       {0xdc, 0, 0},
                       {0xdf, 0, 0, 0, 0},
                       {0xd2, 0, 0},
                       {0xcb, 1},
                       {0xa4, 'a'},
                       {0xda, 0x00},
                       {0xda, 0x00, 0x20, 'x'},
                       {0xdb, 0xff, 0xff, 0xff, 0xff},
                       {}};
    for (auto& bytes : refused) {
        unpack_info_t info{UNPACK_UINT, 77, nullptr};
        Bytes data = bytes;
        EXPECT_EQ(CUnpack::unpack(&info, data.data(), data.size()), 0u)
            << (bytes.empty() ? -1 : int(bytes[0]));
        EXPECT_EQ(info.value, 77u);
    }
}

TEST(Unpack, WideStringRoundTripIncludingNonAscii) {
    Bytes abc = {0xa4, 'a', 'b', 'c', 0};
    unpack_info_t info{};
    ASSERT_EQ(CUnpack::unpack(&info, abc.data(), abc.size()), 5u);
    EXPECT_EQ(s2ws(reinterpret_cast<char*>(info.raw), info.value), L"abc");

    const std::wstring text = L"\u30b7\u30fc\u30f3\u540d \u573a\u666f \u00e9\U0001F600";
    Bytes out = packed([&](simplebuffer* b) { return P::pack_simplebuffer_wstring(b, text); });
    PTC::PayloadReader reader(out.data(), static_cast<long>(out.size()));
    std::wstring back;
    ASSERT_TRUE(reader.readWString(back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(reader.remaining(), 0);
}

// Text read from a raw ends at its first NUL, wherever it is; bytes that are not UTF-8 anywhere (after
// that NUL too) fail the read.
TEST(PayloadReader, TextEndsAtItsFirstNul) {
    struct {
        const char* name;
        Bytes raw;
        bool ok;
        std::wstring text;
    } cases[] = {
        {"terminated", {0xa4, 'a', 'b', 'c', 0}, true, L"abc"},
        {"no terminator", {0xa3, 'a', 'b', 'c'}, true, L"abc"},
        {"only the terminator", {0xa1, 0}, true, L""},
        {"NUL inside", {0xa6, 'a', 'b', 0, 'c', 'd', 0}, true, L"ab"},
        {"NUL inside, none at the end", {0xa4, 'a', 0, 'c', 'd'}, true, L"a"},
        {"NUL first", {0xa3, 0, 'x', 0}, true, L""},
        {"two NULs at the end", {0xa3, 'a', 0, 0}, true, L"a"},
        {"non-ASCII then NUL", {0xa5, 0xc3, 0xa9, 0, 'z', 0}, true, L"\u00e9"},
        {"bad byte after the NUL", {0xa4, 'a', 0, 0xff, 0}, false, L""},
    };
    for (const auto& c : cases) {
        PTC::PayloadReader r(c.raw.data(), static_cast<long>(c.raw.size()));
        std::wstring text = L"left over";
        EXPECT_EQ(r.readWString(text), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
}

TEST(PayloadReader, ClassesAreCheckedAndErrorsStick) {
    Bytes payload = packed([](simplebuffer* b) {
        return P::pack_simplebuffer_int32(b, 7) && P::pack_simplebuffer_bool(b, true) &&
               P::pack_simplebuffer_float(b, 2.5f) && P::pack_simplebuffer_wstring(b, L"x");
    });
    {
        PTC::PayloadReader r(payload.data(), static_cast<long>(payload.size()));
        int32_t i = 0;
        int64_t asInt = 0;
        double d = 0;
        std::wstring s;
        EXPECT_TRUE(r.readIntAs(i));
        EXPECT_TRUE(r.readInt(asInt)); // a boolean serves an integer member
        EXPECT_TRUE(r.readDouble(d));  // a float serves a double member
        EXPECT_TRUE(r.readWString(s));
        EXPECT_EQ(i, 7);
        EXPECT_EQ(asInt, 1);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(s, L"x");
        EXPECT_TRUE(r.ok());
        EXPECT_FALSE(r.readInt(asInt)); // underrun
        EXPECT_FALSE(r.ok());
    }
    {
        PTC::PayloadReader r(payload.data(), static_cast<long>(payload.size()));
        std::wstring s;
        int32_t i;
        EXPECT_FALSE(r.readWString(s)); // an integer is not text
        EXPECT_FALSE(r.readIntAs(i));   // and the error sticks
    }
    {
        Bytes badText = {0xa3, 0xc3, 0x28, 0};
        PTC::PayloadReader r(badText.data(), static_cast<long>(badText.size()));
        std::wstring s;
        EXPECT_FALSE(r.readWString(s));
    }
}

} // namespace
