// The condition check shared with the kit, the usage error, the byte buffer and the element buffer.
#include <wtqxutil/Util.h>
#include <wtqxutil/VectorStream.h>
#include <wtqxutil/WTQXDefaultBuffer.h>

#include <wtqx/UMID.h>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <cstring>

namespace {

TEST(AssertionCheck, MessageIsThePrefixAndTheCondition) {
    EXPECT_NO_THROW(util::assertion_check(true, "never shown"));
    EXPECT_NO_THROW(util::assertion_check(true, std::string("never shown")));
    try {
        util::assertion_check(false, std::string("has partitions"));
        FAIL();
    } catch (std::exception const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: has partitions");
    }
}

TEST(AssertionCheck, AFailureThrownInsideTheKitIsCaughtByClass) {
    // The kit's shared library raises it; one typeinfo makes it the same class here.
    EXPECT_THROW(UMID(std::vector<unsigned char>(5)), util::assertion_failure);
    try {
        UMID(std::vector<unsigned char>(40));
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: valid size");
    }
}

TEST(BadUsage, IsAnInvalidArgumentWithItsText) {
    try {
        throw util::cmd::bad_usage("missing file");
    } catch (std::invalid_argument const& e) {
        EXPECT_STREQ(e.what(), "missing file");
    }
}

TEST(Buffer, ReserveKeepsContentAndNeverShrinks) {
    util::buffer empty;
    empty.reserve(0);
    EXPECT_EQ(empty.capacity(), 0u);
    EXPECT_EQ(empty.data(), nullptr);

    util::buffer b;
    b.reserve(16);
    unsigned char twelve[12];
    for (int i = 0; i < 12; ++i)
        twelve[i] = static_cast<unsigned char>(i + 1);
    b.append(twelve, 12);
    ASSERT_EQ(b.capacity(), 16u);
    unsigned char const* before = b.data();
    b.reserve(10);
    EXPECT_EQ(b.capacity(), 16u);
    EXPECT_EQ(b.data(), before);
    b.reserve(32);
    EXPECT_EQ(b.capacity(), 32u);
    EXPECT_EQ(b.size(), 12u);
    EXPECT_EQ(std::memcmp(b.data(), twelve, 12), 0);
}

TEST(Buffer, FailedAllocationLeavesItAsItWas) {
    util::buffer b;
    b.append("abc", 3);
    std::size_t const capacity = b.capacity();
    try {
        b.reserve(static_cast<std::size_t>(-1) / 2);
        FAIL();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: successful allocation");
    }
    EXPECT_EQ(b.capacity(), capacity);
    EXPECT_EQ(b.size(), 3u);
    EXPECT_EQ(std::memcmp(b.data(), "abc", 3), 0);
}

TEST(DefaultBuffer, KitInterfaceSeesTheBytesUntilTheLastHolderGoes) {
    boost::shared_ptr<WTQXDefaultBuffer> own(new WTQXDefaultBuffer);
    own->buffer().append("element", 7);
    boost::shared_ptr<WTQXSourceBuffer> kit = own;
    own.reset();
    EXPECT_EQ(kit->size(), 7u);
    EXPECT_EQ(std::memcmp(kit->get(), "element", 7), 0);
}

TEST(VectorStream, SeeksWithinZeroToSize) {
    std::vector<unsigned char> const bytes{1, 2, 3};
    util::vector_istream<char> in(bytes);
    EXPECT_EQ(in.rdbuf()->pubseekoff(3, std::ios_base::beg), std::streampos(3));
    EXPECT_EQ(in.rdbuf()->pubseekoff(4, std::ios_base::beg), std::streampos(-1));
    EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios_base::cur), std::streampos(3))
        << "a failed seek moves nothing";
    EXPECT_EQ(in.rdbuf()->pubseekoff(-1, std::ios_base::end), std::streampos(2));
    EXPECT_EQ(in.get(), 3);
    EXPECT_EQ(in.rdbuf()->in_avail(), 0);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
    EXPECT_TRUE(in.fail());
    in.clear();
    EXPECT_EQ(in.rdbuf()->pubseekpos(1), std::streampos(1));
    EXPECT_EQ(in.rdbuf()->in_avail(), 2);
    EXPECT_EQ(in.rdbuf()->pubseekoff(-2, std::ios_base::cur), std::streampos(-1));
    EXPECT_EQ(in.rdbuf()->pubseekoff(std::numeric_limits<std::streamoff>::max(), std::ios_base::end),
              std::streampos(-1));
    EXPECT_EQ(in.rdbuf()->pubseekoff(std::numeric_limits<std::streamoff>::min(), std::ios_base::cur),
              std::streampos(-1));
    char two[2];
    EXPECT_TRUE(in.read(two, 2));
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1], 3);
}

TEST(VectorStream, EmptyVectorRefusesEverySeek) {
    std::vector<unsigned char> const bytes;
    util::vector_istream<char> in(bytes);
    EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios_base::beg), std::streampos(-1));
    EXPECT_EQ(in.rdbuf()->pubseekpos(0), std::streampos(-1));
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
}

} // namespace
