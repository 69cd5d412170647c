// Repeatable instance UIDs: the lookup3 hash, the engine, and the UIDs read by Python's uuid module.
#include <wtqxutil/RepeatableUIDGenerator.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

TEST(Lookup3, PublishedSelfTestValues) {
    struct Case {
        char const* text;
        uint32_t c, b;       // in
        uint32_t outC, outB; // published results
    };
    char const* const four = "Four score and seven years ago";
    for (Case const& k :
         {Case{"", 0, 0, 0xdeadbeef, 0xdeadbeef}, Case{"", 0, 0xdeadbeef, 0xbd5b7dde, 0xdeadbeef},
          Case{"", 0xdeadbeef, 0xdeadbeef, 0x9c093ccd, 0xbd5b7dde}, Case{four, 0, 0, 0x17770551, 0xce7226e6},
          Case{four, 0, 1, 0xe3607cae, 0xbd371de4}, Case{four, 1, 0, 0xcd628161, 0x6cbea4b3}}) {
        uint32_t c = k.c, b = k.b;
        util::hashlittle2(k.text, std::strlen(k.text), c, b);
        EXPECT_EQ(c, k.outC) << k.text << " " << k.c << " " << k.b;
        EXPECT_EQ(b, k.outB) << k.text << " " << k.c << " " << k.b;
    }
}

TEST(MinstdEngine, TenThousandthOutputOfSeedOne) {
    util::minstd_engine e(1);
    uint32_t x = 0;
    for (int i = 0; i < 10000; ++i)
        x = e();
    EXPECT_EQ(x, 1043618065u);
    std::minstd_rand0 reference(123456789u);
    util::minstd_engine mine(123456789u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(mine(), reference());
}

TEST(MinstdEngine, SignedSeedsFromTwoToTheThirtyFirstRunAsTheSeedMinusTwo) {
    for (uint32_t s : {0u, 1u, 12345u, 2147483646u, 2147483647u}) {
        util::minstd_engine u(s), v(s, util::minstd_engine::signed_seed);
        if (s == 0 || s == 2147483647u)
            continue; // both zero states: the unsigned engine starts at 1, the signed one at 0
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(u(), v()) << s;
    }
    for (uint32_t s : {2147483648u, 3000000000u, 4294967295u}) {
        util::minstd_engine u(s), v(s, util::minstd_engine::signed_seed), shifted(s - 2);
        EXPECT_NE(u(), v()) << s;
        util::minstd_engine v2(s, util::minstd_engine::signed_seed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(v2(), shifted()) << s;
    }
}

TEST(RngVector, EmptyListIsOutOfRange) {
    util::rng_vector<util::minstd_engine> none{std::vector<util::minstd_engine>()};
    EXPECT_THROW(none(), std::out_of_range);
}

UMID umidOf(int size, unsigned char fill) {
    std::vector<unsigned char> bytes(size, fill);
    bytes[12] = size == 64 ? 0x33 : 0x13;
    return UMID(bytes);
}

std::string hexOf(MXFUID const& uid) {
    std::string s;
    char b[3];
    for (unsigned char c : uid.bytes()) {
        std::snprintf(b, sizeof b, "%02x", c);
        s += b;
    }
    return s;
}

std::vector<MXFUID> first(boost::shared_ptr<MXFUIDGenerator> g, int n) {
    std::vector<MXFUID> out;
    for (int i = 0; i < n; ++i)
        out.push_back(g->create());
    return out;
}

TEST(RepeatableUIDs, SameUmidSameSequenceAndOneByteChangesIt) {
    UMID const umid = umidOf(32, 0x21);
    EXPECT_EQ(first(createRepeatableInstanceUIDGenerator(umid), 20),
              first(createRepeatableInstanceUIDGenerator(umid), 20));
    std::vector<unsigned char> other = umid.getBytes();
    other[31] ^= 1;
    EXPECT_NE(first(createRepeatableInstanceUIDGenerator(umid), 20),
              first(createRepeatableInstanceUIDGenerator(UMID(other)), 20));
    std::vector<unsigned char> padded = umid.getBytes();
    padded.resize(64, 0);
    EXPECT_NE(first(createRepeatableInstanceUIDGenerator(umid), 5),
              first(createRepeatableInstanceUIDGenerator(UMID(padded)), 5))
        << "basic and extended hash different lengths";
}

TEST(RepeatableUIDs, EnginesAlternateBytesAndTheDiscardedDrawMovesTheTurn) {
    UMID const umid = umidOf(64, 0x5C);
    uint32_t c = 0, b = 0;
    util::hashlittle2(umid.getBytes().data(), 64, c, b);
    util::minstd_engine e1(c), e2(b);
    auto byteOf = [](uint32_t x) { return static_cast<unsigned char>(((x - 1) / 1024) % 256); };
    auto const mask = util::RepeatableUIDGenerator::seedUID;
    auto g = createRepeatableInstanceUIDGenerator(umid);
    for (int uid = 0; uid < 3; ++uid) {
        // UID 0 starts with the first engine; after 17 draws UID 1 starts with the second.
        util::minstd_engine* turn[2] = {uid % 2 == 0 ? &e1 : &e2, uid % 2 == 0 ? &e2 : &e1};
        std::array<unsigned char, 16> expected;
        for (int i = 0; i < 16; ++i)
            expected[i] = static_cast<unsigned char>(byteOf((*turn[i % 2])()) ^ mask[i]);
        (*turn[0])();
        expected[6] = static_cast<unsigned char>((expected[6] & 0x0F) | 0x40);
        expected[8] = static_cast<unsigned char>((expected[8] & 0x3F) | 0x80);
        EXPECT_EQ(g->create(), MXFUID(expected)) << uid;
    }
}

TEST(RepeatableUIDs, PythonReadsVersionFourRfc4122AndTheSameHundredTwice) {
    UMID const umid = umidOf(32, 0x9A);
    std::string texts[2];
    for (auto& text : texts)
        for (MXFUID const& uid : first(createRepeatableInstanceUIDGenerator(umid), 100))
            text += hexOf(uid) + "\n";
    EXPECT_EQ(texts[0], texts[1]);
    std::string const script = "import sys, uuid\n"
                               "for h in sys.argv[1:]:\n"
                               "    u = uuid.UUID(hex=h)\n"
                               "    assert u.version == 4 and u.variant == uuid.RFC_4122, h\n"
                               "print(len(sys.argv) - 1)\n";
    std::string command = std::string(WTQXUTIL_PYTHON) + " -c '" + script + "' ";
    for (char c : texts[0])
        command += c == '\n' ? ' ' : c;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char out[64] = {};
    std::fgets(out, sizeof out, p);
    int const status = pclose(p);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(out, "100\n");
}

TEST(RepeatableUIDs, SignedSeedVariantIsTheSameCodeWithItsOwnSeeds) {
    // Find a UMID whose first hash result is 2^31 or more: there the two variants part.
    for (unsigned char fill = 0; fill < 255; ++fill) {
        UMID const umid = umidOf(32, fill);
        uint32_t c = 0, b = 0;
        util::hashlittle2(umid.getBytes().data(), 32, c, b);
        auto plain = first(createRepeatableInstanceUIDGenerator(umid), 3);
        auto signedSeeds =
            first(createRepeatableInstanceUIDGenerator(umid, util::minstd_engine::signed_seed), 3);
        if (c < 0x80000000u && b < 0x80000000u) {
            EXPECT_EQ(plain, signedSeeds) << int(fill);
        } else if (c >= 0x80000000u && b >= 0x80000000u && c != 0x80000001u && b != 0x80000001u) {
            EXPECT_NE(plain, signedSeeds) << int(fill);
        }
    }
}

} // namespace
