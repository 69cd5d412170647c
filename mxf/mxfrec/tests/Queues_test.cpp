// The buffer queues between the capture and the writer thread, and the last-error record.
#include "MXfBuffer.h"

#include <mxfrec/MxfRecRecords.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(MXfBuffer const& b) {
    return std::vector<unsigned char>(b.data, b.data + b.length);
}

TEST(MXfBuffer, ResizeKeepsOrDropsTheBlockAsAsked) {
    MXfBuffer b;
    unsigned char const first[] = {1, 2, 3};
    ASSERT_EQ(b.append(first, 3), 0);
    EXPECT_EQ(b.capacity, 1024) << "rounded up to the alignment";
    unsigned char* block = b.data;
    EXPECT_EQ(b.keepDataResize(0, false), 0);
    EXPECT_EQ(b.data, block) << "a zero length keeps the block";
    EXPECT_EQ(b.keepDataResize(3, true), 3);
    // 5000 rounds up to 5 x 1024 = 5120. The block has to grow, and the true argument makes the
    // three bytes survive it.
    EXPECT_EQ(b.keepDataResize(5000, true), 5000);
    EXPECT_EQ(b.capacity, 5120);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data) % 1024, 0u);
    EXPECT_EQ((std::vector<unsigned char>(b.data, b.data + 3)), (std::vector<unsigned char>{1, 2, 3}));

    MXfBuffer plain;
    plain.setAlign(0);
    plain.append(nullptr, 7);
    EXPECT_EQ(plain.capacity, 7) << "no alignment: exactly the size";
    EXPECT_EQ(bytesOf(plain), std::vector<unsigned char>(7, 0)) << "a null source appends zeros";
}

struct ItemCase {
    char const* name;
    std::vector<unsigned char> source;
    int sourceItemSize, itemSize, itemCount;
    std::vector<unsigned char> appended;
};

class ItemAppend : public ::testing::TestWithParam<ItemCase> {};

// The lead byte shows that converted items go after what the buffer already holds. It also counts
// in the returned length: widening two items returns 1 + 6 = 7.
TEST_P(ItemAppend, ConvertsEachItem) {
    ItemCase const& c = GetParam();
    MXfBuffer b;
    unsigned char const lead = 0xEE;
    b.append(&lead, 1);
    int const length = b.append(c.source.data(), c.sourceItemSize, c.itemSize, c.itemCount);
    std::vector<unsigned char> expected{lead};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(bytesOf(b), expected);
    // The new length, or 0 when nothing was to be appended.
    EXPECT_EQ(length, c.appended.empty() ? 0 : static_cast<int>(expected.size()));
}

// Items are little-endian, so widening puts a zero in front as the new low byte, 0x1234 to
// 0x123400, and narrowing drops the first byte. A zero count or negative size leaves only the lead
// byte.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemAppend,
    ::testing::Values(ItemCase{"WidenSixteenToTwentyFour",
                               {0x34, 0x12, 0x78, 0x56},
                               2,
                               3,
                               2,
                               {0x00, 0x34, 0x12, 0x00, 0x78, 0x56}},
                      ItemCase{"NarrowTwentyFourToSixteen", {0x00, 0x34, 0x12}, 3, 2, 1, {0x34, 0x12}},
                      ItemCase{"SameSizeCopies", {1, 2, 3, 4}, 2, 2, 2, {1, 2, 3, 4}},
                      ItemCase{"ZeroCountAppendsNothing", {1, 2}, 2, 3, 0, {}},
                      ItemCase{"NegativeSizeAppendsNothing", {1, 2}, -2, 3, 1, {}}),
    [](::testing::TestParamInfo<ItemCase> const& i) { return i.param.name; });

// Asking for less returns the depth in force instead of shrinking. Draining the free list without
// waiting counts the buffers that initialize provided.
TEST(MXfBufferControl, DepthOnlyGrows) {
    MXfBufferControl q;
    EXPECT_EQ(q.setQueueDepth(30), 30);
    EXPECT_EQ(q.setQueueDepth(10), 30);
    EXPECT_EQ(q.initialize(), 30);
    int taken = 0;
    while (q.getFree(0) != nullptr)
        ++taken;
    EXPECT_EQ(taken, 30);
}

// A time-out of 0 returns at once. The 60 ms wait runs twice before giving up, so a caller must
// allow for 120 ms.
TEST(MXfBufferControl, EmptyListGivesNothingAtOnceOrAfterTwoWaits) {
    MXfBufferControl q;
    q.setQueueDepth(1);
    q.initialize();
    ASSERT_NE(q.getFree(0), nullptr);
    EXPECT_EQ(q.getFree(0), nullptr);
    auto const t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(q.getReady(60), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(120))
        << "waits twice the time-out";
}

// Buffers queued before or after terminate still come out in order, so a consumer can drain the
// queue. The -1 from setReady reports the termination, not a dropped buffer.
TEST(MXfBufferControl, TerminatedQueueHandsOutWhatItHoldsThenNothing) {
    MXfBufferControl q;
    q.setQueueDepth(3);
    q.initialize();
    MXfBuffer* a = q.getFree(0);
    MXfBuffer* b = q.getFree(0);
    EXPECT_EQ(q.setReady(a), 0);
    q.terminate();
    EXPECT_EQ(q.setReady(b), -1) << "queued all the same";
    EXPECT_EQ(q.getReady(-1), a);
    EXPECT_EQ(q.getReady(-1), b);
    EXPECT_EQ(q.getReady(-1), nullptr) << "no wait once terminated";
}

TEST(MXfBufferControl, TerminateWakesEveryWaiter) {
    MXfBufferControl q;
    q.setQueueDepth(1);
    q.initialize();
    ASSERT_NE(q.getFree(0), nullptr);
    // A non-null marker that is never dereferenced, so the null checks at the end prove that each
    // call returned null.
    MXfBuffer* gotFree = reinterpret_cast<MXfBuffer*>(1);
    MXfBuffer* gotReady = reinterpret_cast<MXfBuffer*>(1);
    std::thread producer([&] { gotFree = q.getFree(-1); });
    std::thread consumer([&] { gotReady = q.getReady(-1); });
    // Gives both threads time to block on their empty lists, so that terminate has waiters to
    // wake.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    q.terminate();
    producer.join();
    consumer.join();
    EXPECT_EQ(gotFree, nullptr);
    EXPECT_EQ(gotReady, nullptr);
}

// A buffer handed out by getReady is in neither list while the consumer holds it. initialize must
// reclaim it too, or the queue would run one short of its depth of 2.
TEST(MXfBufferControl, InitializeTakesBackTheConsumersBuffer) {
    MXfBufferControl q;
    q.setQueueDepth(2);
    q.setDefaultSize(4000);
    q.initialize();
    MXfBuffer* a = q.getFree(0);
    a->append("abc", 3);
    q.setReady(a);
    ASSERT_EQ(q.getReady(0), a); // now the consumer's current buffer
    q.initialize();
    std::vector<MXfBuffer*> free;
    while (MXfBuffer* b = q.getFree(0)) {
        EXPECT_GE(b->capacity, 4000);
        EXPECT_EQ(b->length, 0);
        free.push_back(b);
    }
    EXPECT_EQ(free.size(), 2u);
    EXPECT_EQ(q.getReady(0), nullptr) << "the ready list was emptied";
}

// The consumer never hands a buffer back explicitly: its next getReady returns the previous one to
// the free list, which is how 2000 items pass through three buffers. Tag and flag must therefore
// be read before that call.
TEST(MXfBufferControl, BuffersCirculateInOrderBetweenTwoThreads) {
    MXfBufferControl q;
    q.setQueueDepth(3);
    q.initialize();
    constexpr int Count = 2000;
    std::thread producer([&] {
        for (int i = 0; i < Count; ++i) {
            MXfBuffer* b = q.getFree(-1);
            ASSERT_NE(b, nullptr);
            b->tag = i;
            b->isLast = i + 1 == Count;
            q.setReady(b);
        }
    });
    std::vector<int> tags;
    for (;;) {
        MXfBuffer* b = q.getReady(-1);
        ASSERT_NE(b, nullptr);
        tags.push_back(b->tag);
        if (b->isLast)
            break;
    }
    producer.join();
    ASSERT_EQ(static_cast<int>(tags.size()), Count);
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(tags[static_cast<std::size_t>(i)], i);
}

// A refused size leaves the array as it was. For a bad index setReady returns the index itself
// when negative, -3 here, and -1 when it is too large, so both results are negative.
TEST(MXfBufferControlArray, IndexesOutOfRangeAndTermination) {
    MXfBufferControlArray a;
    EXPECT_EQ(a.setArraySize(-1), -1);
    EXPECT_EQ(a.size(), 0);
    a.setQueueDepth(2);
    EXPECT_EQ(a.setArraySize(2), 2);
    a.initialize();
    EXPECT_EQ(a.getFree(-1, 0), nullptr);
    EXPECT_EQ(a.getFree(2, 0), nullptr);
    EXPECT_EQ(a.setReady(-3, nullptr), -3);
    EXPECT_EQ(a.setReady(2, nullptr), -1);
    MXfBufferControl* control = nullptr;
    EXPECT_EQ(a.getControl(5, &control), -1);
    EXPECT_EQ(a.getControl(1, &control), 0);
    EXPECT_NE(control, nullptr);

    MXfBuffer* b = a.getFree(0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a.setReady(0, b), 0);
    a.terminate();
    // The buffer queued above is held back, unlike in a single queue, which can still be drained
    // after terminate.
    EXPECT_EQ(a.getReady(0, -1), nullptr) << "an array gives nothing once terminated, ready or not";
}

// The array remembers depth, size and alignment and applies them to queues 1 and 2, which are
// added after initialize and get their buffers without another call to it.
TEST(MXfBufferControlArray, QueuesAddedWhileInitialisedAreReadyForUse) {
    MXfBufferControlArray a;
    a.setQueueDepth(4);
    a.setDefaultSize(6144);
    a.setAlign(0);
    a.setArraySize(1);
    a.initialize();
    ASSERT_EQ(a.setArraySize(3), 3);
    int taken = 0;
    while (MXfBuffer* b = a.getFree(2, 0)) {
        EXPECT_GE(b->capacity, 6144);
        ++taken;
    }
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(a.setArraySize(1), 1) << "surplus queues go from the end";
    EXPECT_EQ(a.getFree(2, 0), nullptr);
}

struct LogStep {
    int level;
    int code;
    char const* text;
};

struct LogCase {
    char const* name;
    std::vector<LogStep> steps;
    int level;
    int code;
    char const* text;
};

class LastError : public ::testing::TestWithParam<LogCase> {};

TEST_P(LastError, KeepsTheFirstMessageOfTheMostSevereLevel) {
    MxfRecLog log;
    for (LogStep const& s : GetParam().steps)
        log.set(s.level, s.code, s.text);
    // Both start at -1, so the zeros expected from an empty log must have been written by get.
    int level = -1, code = -1;
    std::string text;
    log.get(&level, &code, &text);
    EXPECT_EQ(level, GetParam().level);
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(text, GetParam().text);
}

// In the first case 2 gives way to 3 and the second 3 is ignored, leaving "b". Level 0 is not
// recorded at all, so its code -5 doesn't show.
INSTANTIATE_TEST_SUITE_P(
    Levels, LastError,
    ::testing::Values(LogCase{"TwoThreeThree", {{2, -1, "a"}, {3, -2, "b"}, {3, -3, "c"}}, 3, -2, "b"},
                      LogCase{"OneAfterTwo", {{2, -1, "a"}, {1, -2, "b"}}, 2, -1, "a"},
                      LogCase{"ZeroIntoEmpty", {{0, -5, "x"}}, 0, 0, ""}),
    [](::testing::TestParamInfo<LogCase> const& i) { return i.param.name; });

} // namespace
