// Capture queue, ring queue, stream items and the reference counter.
#include "CaptureTestSupport.h"

#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/RefCounter.h>

#include <atomic>
#include <thread>

namespace {

// Used by the tests of the stream items and the shared capture queue. The ring queue and the
// reference counter need no fixture.
class QueueTest : public ctest::CaptureTest {};

TEST(RingQueue, HoldsOneLessThanItsSlots) {
    // One slot always stays empty, so that a full ring can be told from an empty one: 300 slots
    // hold 299 values.
    RingQueue<int> q(300);
    for (int i = 0; i < 299; ++i)
        ASSERT_EQ(q.push(i), 0) << i;
    EXPECT_EQ(q.push(299), -1);
    int v = -1;
    // The oldest value is still there, so the refused push has overwritten nothing.
    ASSERT_EQ(q.pop(v, false), 0);
    EXPECT_EQ(v, 0);
}

TEST(RingQueue, OrderAcrossTheWrap) {
    RingQueue<int> q(4);
    int next = 0, expect = 0, v = -1;
    for (int round = 0; round < 10; ++round) {
        // next advances only on success, so the refused value is offered again in the following
        // round and no number is lost.
        while (q.push(next) == 0)
            ++next;
        while (q.pop(v, false) == 0)
            ASSERT_EQ(v, expect++);
    }
    // Three values fit into four slots, and ten rounds give 30. Without this check a queue that
    // delivers nothing would pass.
    EXPECT_EQ(expect, 30);
}

TEST(RingQueue, EmptyPopWithoutWaitAndAPushWakingAWaitingPop) {
    RingQueue<int> q(8);
    // A failed pop must leave this value alone.
    int v = 7;
    EXPECT_EQ(q.pop(v, false), -1);
    EXPECT_EQ(v, 7);
    std::atomic<bool> waiting{false};
    // 1 is neither success nor the -1 of an empty pop, so the final 0 must come from the reader.
    std::atomic<int> result{1}, got{0};
    std::thread reader([&] {
        waiting = true;
        int out = 0;
        // Each wait is 500 ms; it is retried until the push has come.
        while (true) {
            const int r = q.pop(out, true);
            if (r == 0) {
                got = out;
                result = r;
                return;
            }
        }
    });
    // Only shows that the reader has started, not that it is already inside pop. The test holds
    // either way, since an earlier push is found at once.
    ASSERT_TRUE(ctest::waitFor([&] { return waiting.load(); }));
    q.push(42);
    reader.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(got.load(), 42);
}

TEST_F(QueueTest, ItemsAndTheCaptureQueue) {
    AVStreamItem fresh;
    EXPECT_EQ(fresh.getVideoBufferSize(), 1036800);
    EXPECT_EQ(fresh.getAudioBufferSize(), 8192);
    // The last byte of the default buffer is zero, so the buffer is cleared up to its end.
    EXPECT_EQ(fresh.getVideoBuffer()[1036799], 0);
    AVStreamItem source;
    // Byte 6403 is the last one within the valid size of 6404, so a copy that is one byte short
    // would show.
    source.getAudioBuffer()[6403] = 0x5A;
    source.getVideoBuffer()[5] = 0x33;
    source.setAudioBufferValidSize(6404);
    AVStreamItem copy;
    copy = source;
    EXPECT_EQ(copy.getAudioBufferSize(), 6404);
    EXPECT_EQ(copy.getAudioBuffer()[6403], 0x5A);
    EXPECT_EQ(copy.getVideoBufferSize(), 1036800);
    EXPECT_EQ(copy.getVideoBuffer()[5], 0x33);
    // Self-assignment must not free the buffers it is about to copy from.
    copy = copy;
    EXPECT_EQ(copy.getVideoBuffer()[5], 0x33);
    source.setAudioBufferValidSize(100000);
    EXPECT_EQ(source.getAudioBufferSize(), 8192) << "never beyond the allocation";

    AVDataQueue* q = AVDataQueue::getInstance();
    ASSERT_EQ(q, AVDataQueue::getInstance());
    // The queue is one shared object, so leftovers would spoil the count to 299.
    q->releaseAllStream();
    for (int i = 0; i < 299; ++i) {
        auto* item = new AVStreamItem(8, 4);
        item->getVideoBuffer()[0] = static_cast<uint8_t>(i);
        ASSERT_EQ(q->push(item), 0);
    }
    // push takes over the item even when it refuses it, so the caller must not delete it.
    EXPECT_EQ(q->push(new AVStreamItem(8, 4)), -1) << "full: the newest is freed";
    EXPECT_EQ(q->push(nullptr), -1);
    AVStreamItem* out = nullptr;
    ASSERT_EQ(q->pop(&out), 0);
    EXPECT_EQ(out->getVideoBuffer()[0], 0);
    // A popped item belongs to the caller.
    delete out;
    q->releaseAllStream();
    EXPECT_EQ(q->size(), 0);
    AVDataQueue::cleanUp();
}

// A recording's stop waits until the items captured before it are done with: those the consumer passed
// on, and those a release freed; a push refused by the full queue is not waited for.
TEST_F(QueueTest, TheItemsCapturedBeforeAPointAreWaitedFor) {
    AVDataQueue* q = AVDataQueue::getInstance();
    q->releaseAllStream();
    // Only differences from this value are used, so the counter need not start at 0.
    const uint64_t before = q->accepted();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(q->push(new AVStreamItem(8, 4)), 0);
    const uint64_t captured = q->accepted();
    EXPECT_EQ(captured, before + 3);
    // A timeout of 0 asks for the state without waiting.
    EXPECT_FALSE(q->waitSettled(captured, std::chrono::milliseconds(0))) << "three items still queued";
    std::thread consumer([q] {
        for (int i = 0; i < 3; ++i) {
            AVStreamItem* item = nullptr;
            if (q->pop(&item) != 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // passing it on takes time
            delete item;
            // Called only after the item has been dealt with. Taking it off the queue alone does
            // not settle it.
            q->settle();
        }
    });
    // The three items take about 60 ms; the 20 s only limit how long a failing test hangs.
    EXPECT_TRUE(q->waitSettled(captured, std::chrono::seconds(20))) << "the consumer passed all three on";
    consumer.join();

    for (int i = 0; i < 299; ++i)
        ASSERT_EQ(q->push(new AVStreamItem(8, 4)), 0);
    EXPECT_EQ(q->push(new AVStreamItem(8, 4)), -1);
    EXPECT_EQ(q->accepted(), captured + 299) << "the refused push is not counted";
    q->releaseAllStream();
    // No consumer has called settle for these 299 items, so the release has settled them itself.
    EXPECT_TRUE(q->waitSettled(q->accepted(), std::chrono::milliseconds(0))) << "released items are done with";
    AVDataQueue::cleanUp();
}

struct Counted : RefCounter {
    // The tally lives outside the object, because it is still read after the object has destroyed
    // itself.
    explicit Counted(std::atomic<int>& d) : destroyed(d) {}
    ~Counted() override { ++destroyed; }
    int AddRef() override { return BaseAddRef(); }
    int Release() override { return BaseRelease(); }
    std::atomic<int>& destroyed;
};

TEST(RefCounter, CountsAtomicallyAndDestroysAtZero) {
    std::atomic<int> destroyed{0};
    auto* a = new Counted(destroyed);
    // A new object already holds one reference, so the first AddRef gives 2.
    EXPECT_EQ(a->AddRef(), 2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([a] {
            // The two references held outside the threads keep the count at 2 or more, so no
            // thread can destroy the object. A lost update among the 40000 pairs would show in the
            // counts below.
            for (int i = 0; i < 10000; ++i) {
                a->AddRef();
                a->Release();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(a->Release(), 1);
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(destroyed.load(), 1);
}

} // namespace
