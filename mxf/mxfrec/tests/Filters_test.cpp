// Writer filters over the kit's writer: the footer offset back-filled into every partition pack, a
// stream that starts at an offset, the pass-through filter, a stream failing while packs are
// patched. And the frame-sync thread of the recorder, driven without a card.
#include "Control.h"

#include <mxfrec/WTQXWriterFilter.h>
#include <wtqx/KitLabels.h>
#include <wtqx/util/assertion.h>

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

// Seeks to a position at or beyond the limit fail.
class LimitedSeekBuf : public std::stringbuf {
public:
    std::streampos limit = -1;

protected:
    pos_type seekpos(pos_type sp, std::ios_base::openmode which) override {
        if (limit >= 0 && sp >= limit)
            return pos_type(off_type(-1));
        return std::stringbuf::seekpos(sp, which);
    }
};

std::uint64_t be64(std::string const& bytes, std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// Header, two body partitions and the footer, each pack through `writer`.
void writeStream(WTQXWriter& writer) {
    MXFStructureHandler& s = writer.getStructureHandler();
    s.startStream();
    MXFPartitionValue v;
    v.kagSize = 1;
    s.startPartition(CLOSED_COMPLETE_HEADER_PARTITION, v, 0);
    s.endPartition(CLOSED_COMPLETE_HEADER_PARTITION);
    v.bodySID = 2;
    s.startPartition(CLOSED_COMPLETE_BODY_PARTITION, v, 0);
    s.endPartition(CLOSED_COMPLETE_BODY_PARTITION);
    s.startPartition(CLOSED_COMPLETE_BODY_PARTITION, v, 0);
    s.endPartition(CLOSED_COMPLETE_BODY_PARTITION);
    v.bodySID = 0;
    s.startPartition(COMPLETE_FOOTER_PARTITION, v, 0);
    s.endPartition(COMPLETE_FOOTER_PARTITION);
    s.randomIndex(MXFRandomIndex());
    s.endStream(false);
}

struct Case {
    char const* name;
    std::size_t lead; // bytes in the stream before startStream
};

class FooterOffset : public ::testing::TestWithParam<Case> {};

TEST_P(FooterOffset, EveryPackCarriesTheFooterOffset) {
    auto stream = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    *stream << std::string(GetParam().lead, 'r');
    auto kit = createWTQXWriter(stream);
    WTQXFooterPartitionOffsetRewriter filter(kit, stream);
    writeStream(filter);
    std::string const bytes = stream->str();
    auto const& packs = filter.partitions();
    ASSERT_EQ(packs.size(), 4u);
    std::uint64_t const footer = packs.back().byteOffset;
    EXPECT_EQ(packs[1].bodySID, 2u);
    for (auto const& p : packs) {
        std::size_t const at = GetParam().lead + static_cast<std::size_t>(p.byteOffset);
        ASSERT_EQ(bytes.substr(at, 4), std::string("\x06\x0E\x2B\x34", 4)) << p.byteOffset;
        EXPECT_EQ(static_cast<unsigned char>(bytes[at + 16]), 0x83);
        EXPECT_EQ(be64(bytes, at + 44), footer) << p.byteOffset;
        // this-partition field: the filter's offsets are the packs' own.
        EXPECT_EQ(be64(bytes, at + 28), p.byteOffset);
    }
    EXPECT_EQ(bytes.substr(0, GetParam().lead), std::string(GetParam().lead, 'r'));
}

INSTANTIATE_TEST_SUITE_P(Streams, FooterOffset, ::testing::Values(Case{"AtZero", 0}, Case{"AfterALead", 1234}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(WriterFilters, PassThroughIsByteForByteAndNoPartitionWritesNothing) {
    auto alone = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    auto through = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    writeStream(*createWTQXWriter(alone));
    WTQXDefaultWriterFilter filter(createWTQXWriter(through));
    writeStream(filter);
    EXPECT_EQ(alone->str(), through->str());
    EXPECT_FALSE(alone->str().empty());
    // A delegate replaced takes effect at the next call.
    auto other = createWTQXWriter(alone);
    filter.setWriterDelegate(other);
    EXPECT_EQ(filter.getWriterDelegate(), other);

    auto empty = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    WTQXFooterPartitionOffsetRewriter rewriter(createWTQXWriter(empty), empty);
    rewriter.getStructureHandler().startStream();
    rewriter.getStructureHandler().endStream(false);
    EXPECT_TRUE(rewriter.partitions().empty());
    EXPECT_TRUE(empty->str().empty());
    // A second stream on the same filter starts a new list.
    writeStream(rewriter);
    EXPECT_EQ(rewriter.partitions().size(), 4u);
    writeStream(rewriter);
    EXPECT_EQ(rewriter.partitions().size(), 4u);
}

TEST(WriterFilters, AFailingSeekStopsThePatchWithTheEarlierPacksDone) {
    LimitedSeekBuf buf;
    auto stream = boost::make_shared<std::iostream>(&buf);
    auto kit = createWTQXWriter(stream);
    WTQXFooterPartitionOffsetRewriter filter(kit, stream);
    // Learn where the packs go, then fail the seek into the second body pack.
    {
        auto probe = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
        WTQXFooterPartitionOffsetRewriter learn(createWTQXWriter(probe), probe);
        writeStream(learn);
        buf.limit = static_cast<std::streamoff>(learn.partitions()[2].byteOffset);
    }
    std::string text;
    try {
        writeStream(filter);
    } catch (util::assertion_failure const& e) {
        text = e.what();
    }
    EXPECT_EQ(text, "assertion failure: successful seekp()");
    std::string const bytes = buf.str();
    auto const& packs = filter.partitions();
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_EQ(be64(bytes, static_cast<std::size_t>(packs[0].byteOffset) + 44), packs[3].byteOffset);
    EXPECT_EQ(be64(bytes, static_cast<std::size_t>(packs[1].byteOffset) + 44), packs[3].byteOffset);
    EXPECT_EQ(be64(bytes, static_cast<std::size_t>(packs[2].byteOffset) + 44), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Frame syncs, without a card: the test signals them.

std::atomic<int> g_syncCalls{0};
std::atomic<int> g_sleepMs{0};

int onSync(boost::shared_ptr<MxfRec::_RecCallBackParam>) {
    ++g_syncCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(g_sleepMs.load()));
    return 0;
}

class FrameSync : public testing_support::TempRoot {};

TEST_F(FrameSync, SyncsDuringALongCallbackMergeIntoOneCall) {
    auto control = createInstance(-1, 2);
    auto* rec = dynamic_cast<MxfRec::Control*>(control.get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(MxfRec::Control::fsyncCallback(nullptr), -1);
    CallBackParam empty{};
    EXPECT_EQ(MxfRec::Control::fsyncCallback(&empty), -1);
    g_syncCalls = 0;
    g_sleepMs = 400;
    ASSERT_EQ(control->setFrameSync(&onSync, boost::make_shared<MxfRec::_RecCallBackParam>()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(g_syncCalls.load(), 0); // no frame sync, no call
    rec->fsyncNotify();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the long call runs
    for (int i = 0; i < 5; ++i)
        rec->fsyncNotify();
    g_sleepMs = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(g_syncCalls.load(), 2);
    // Removed: no further calls.
    ASSERT_EQ(control->setFrameSync(nullptr, {}), 0);
    rec->fsyncNotify();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(g_syncCalls.load(), 2);
    control.reset();
}

} // namespace
