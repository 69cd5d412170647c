// The memory-buffer connection's pool (order of lending and reuse, the wait for a free block and the
// ways out of it) and the byte-bounded sample list.
#include "GraphTestSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <vector>

using namespace gtest_support;

namespace {

uint8_t* dataOf(IMCMediaSample* sample) {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    sample->GetDataPointer(data, length);
    return data;
}

TEST(MemBuffStreamConnection, PoolOfFourBlocks) {
    auto* connection = MemBuffStreamConnection::CreateInstance(4, 1024);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->getBlockSize(), 1024);
    EXPECT_EQ(connection->getBlockTotalCount(), 4);
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);

    std::vector<IMCMediaSample*> samples(4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(connection->AllocSample(samples[i]), MC_OK);
        MCSampleProps* props = nullptr;
        samples[i]->GetSampleProps(props);
        EXPECT_EQ(props->data, props->buffer);
        EXPECT_EQ(props->connection, connection);
        EXPECT_EQ(props->length, 0u);
        if (i > 0) { // address order after creation
            EXPECT_EQ(dataOf(samples[i]), dataOf(samples[i - 1]) + 1024);
        }
    }
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 4);

    // The fifth allocation waits until a last reference goes, then gets that sample's block.
    uint8_t* released = dataOf(samples[2]);
    auto fifth = std::async(std::launch::async, [connection] {
        IMCMediaSample* sample = nullptr;
        const MCRESULT r = connection->AllocSample(sample);
        return std::make_pair(r, sample);
    });
    ASSERT_TRUE(waitFor([&] { return connection->getWaitingSenders() == 1; }));
    samples[2]->AddRef();
    samples[2]->Release(); // not the last reference: nothing comes back
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 4);
    samples[2]->Release();
    ASSERT_EQ(fifth.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto got = fifth.get();
    ASSERT_EQ(got.first, MC_OK);
    EXPECT_EQ(dataOf(got.second), released);
    samples[2] = got.second;

    // Reuse order: a released block goes out again only after every block released before it.
    uint8_t* first = dataOf(samples[3]);
    uint8_t* second = dataOf(samples[0]);
    samples[3]->Release();
    samples[0]->Release();
    IMCMediaSample* a = nullptr;
    IMCMediaSample* b = nullptr;
    ASSERT_EQ(connection->AllocSample(a), MC_OK);
    ASSERT_EQ(connection->AllocSample(b), MC_OK);
    EXPECT_EQ(dataOf(a), first);
    EXPECT_EQ(dataOf(b), second);
    for (IMCMediaSample* s : {a, b, samples[1], samples[2]})
        s->Release();
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);

    // After a reset the blocks go out in address order again.
    connection->Reset();
    IMCMediaSample* c = nullptr;
    ASSERT_EQ(connection->AllocSample(c), MC_OK);
    EXPECT_TRUE(connection->ownsBlock(dataOf(c)));
    IMCMediaSample* d = nullptr;
    ASSERT_EQ(connection->AllocSample(d), MC_OK);
    EXPECT_EQ(dataOf(d), dataOf(c) + 1024);
    c->Release();
    d->Release();
    connection->Release();
}

// Bytes of [start, start + bytes) the kernel holds in memory (mincore, page by page).
size_t residentBytes(const uint8_t* start, size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(start) / page * page;
    const size_t span = reinterpret_cast<uintptr_t>(start) + bytes - first;
    std::vector<unsigned char> pages((span + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), span, pages.data()) != 0)
        return SIZE_MAX;
    size_t in = 0;
    for (unsigned char p : pages)
        in += (p & 1) ? page : 0;
    return in;
}

// A live stream's video pool (64 blocks sized for the largest coded picture) holds in memory only
// what samples were written into it, and nothing after a reset: a pool of 41 MB that every start
// filled would keep the whole of it for the stream's length.
TEST(MemBuffStreamConnection, APoolHoldsOnlyWhatSamplesWrote) {
    constexpr int kCount = 64, kSize = 640000;
    constexpr uint32_t kPicture = 25000; // a coded picture of a 6 Mbit/s stream
    auto* connection = MemBuffStreamConnection::CreateInstance(kCount, kSize);
    ASSERT_NE(connection, nullptr);
    IMCMediaSample* probe = nullptr;
    ASSERT_EQ(connection->AllocSample(probe), MC_OK);
    const uint8_t* pool = dataOf(probe);
    probe->Release();
    const size_t bytes = static_cast<size_t>(kCount) * kSize;
    EXPECT_LT(residentBytes(pool, bytes), 64u * 1024) << "after its creation";
    // Two seconds of pictures and more, each written into its block and released, every block in turn.
    for (int n = 0; n < 3 * kCount; ++n) {
        IMCMediaSample* sample = nullptr;
        ASSERT_EQ(connection->AllocSample(sample), MC_OK);
        std::memset(dataOf(sample), 0x5A, kPicture);
        sample->Release();
    }
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_LE(residentBytes(pool, bytes), kCount * (kPicture + 2 * page)) << "after the pictures";
    connection->Reset();
    EXPECT_LT(residentBytes(pool, bytes), 64u * 1024) << "after a reset";
    // A block after the reset reads as zeros, as a fresh one does.
    IMCMediaSample* again = nullptr;
    ASSERT_EQ(connection->AllocSample(again), MC_OK);
    EXPECT_EQ(dataOf(again)[0], 0);
    EXPECT_EQ(dataOf(again)[kPicture - 1], 0);
    again->Release();
    connection->Release();
}

TEST(MemBuffStreamConnection, CreationFigures) {
    struct Case {
        int count, size;
        bool made;
    } cases[] = {{0, 16, false}, {4, 0, false}, {-1, 16, false}, {1, 1, true}, {64, 20, true}};
    for (const auto& k : cases) {
        auto* connection = MemBuffStreamConnection::CreateInstance(k.count, k.size);
        EXPECT_EQ(connection != nullptr, k.made) << k.count << " x " << k.size;
        if (connection)
            connection->Release();
    }
    auto* standard = MemBuffStreamConnection::CreateInstance();
    EXPECT_EQ(standard->getBlockTotalCount(), 128);
    EXPECT_EQ(standard->getBlockSize(), 65536);
    standard->Release();
}

TEST(MemBuffStreamConnection, RefusedSendKeepsTheBlockWithTheSender) {
    auto* source = new TestSource();
    auto* sink = new CountingSink();
    IMCPin* in = nullptr;
    sink->getPin(0, PIN_DIRECTION_INPUT, in);
    auto* connection = MemBuffStreamConnection::CreateInstance(2, 64);
    ASSERT_EQ(connection->Connect(source->out(), in), MC_OK);
    in->CompleteDisconnect(); // the input pin now refuses
    IMCMediaSample* sample = nullptr;
    ASSERT_EQ(connection->AllocSample(sample), MC_OK);
    EXPECT_EQ(connection->SendSample(sample), MC_E_FAIL);
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 1);
    EXPECT_EQ(sample->GetRefCount(), 1);
    sample->Release();
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);
    EXPECT_EQ(connection->SendSample(nullptr), MC_E_POINTER);
    EXPECT_EQ(connection->ReleaseSample(nullptr), MC_E_POINTER);
    connection->Disconnect();
    connection->Release();
    sink->Release();
    source->Release();
}

// Each way out of the wait for a block: the sending component stops, the connection is reset, the
// thread's stop flag is set. The sender then gets 0x80000001 and no sample.
TEST(MemBuffStreamConnection, BlockedSenderGivesUp) {
    enum Way { ComponentStops, ConnectionReset, ThreadStop };
    for (Way way : {ComponentStops, ConnectionReset, ThreadStop}) {
        auto* source = new TestSource();
        auto* sink = new CountingSink(CountingSink::Keep);
        IMCPin* in = nullptr;
        sink->getPin(0, PIN_DIRECTION_INPUT, in);
        auto* connection = MemBuffStreamConnection::CreateInstance(2, 16);
        ASSERT_EQ(connection->Connect(source->out(), in), MC_OK);
        source->Run();
        ASSERT_EQ(source->send(SAMPLE_TYPE_DATA, {1}), MC_OK);
        ASSERT_EQ(source->send(SAMPLE_TYPE_DATA, {2}), MC_OK);
        std::atomic<bool> stopFlag{false};
        auto blocked = std::async(std::launch::async, [&] {
            graph_thread::setStopFlag(&stopFlag);
            IMCMediaSample* sample = nullptr;
            const MCRESULT r = connection->AllocSample(sample);
            graph_thread::setStopFlag(nullptr);
            return std::make_pair(r, sample);
        });
        ASSERT_TRUE(waitFor([&] { return connection->getWaitingSenders() == 1; }));
        if (way == ComponentStops)
            source->Stop();
        else if (way == ConnectionReset)
            connection->Reset();
        else
            stopFlag.store(true);
        ASSERT_EQ(blocked.wait_for(std::chrono::seconds(30)), std::future_status::ready) << way;
        auto got = blocked.get();
        EXPECT_EQ(got.first, MC_E_FAIL) << way;
        EXPECT_EQ(got.second, nullptr) << way;
        sink->releaseKept();
        connection->Disconnect();
        connection->Release();
        source->Stop();
        sink->Release();
        source->Release();
    }
}

TEST(MediaSampleList, Limits) {
    auto* connection = MemBuffStreamConnection::CreateInstance(4, 1024);
    auto make = [&](uint32_t length) {
        IMCMediaSample* sample = nullptr;
        connection->AllocSample(sample);
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        props->length = length;
        return sample;
    };
    IMCMediaSample* s600 = make(600);
    IMCMediaSample* s400 = make(400);
    IMCMediaSample* s1 = make(1);

    MediaSampleList limited(1000);
    limited.push_back(s600);
    limited.push_back(s400);
    limited.push_back(s1); // one byte too many: refused
    EXPECT_EQ(limited.size(), 2u);
    EXPECT_EQ(limited.getUsedSize(), 1000u);
    EXPECT_FLOAT_EQ(limited.getUseRate(), 1.0f);
    EXPECT_EQ(limited.pop_front(), s600);
    EXPECT_EQ(limited.getUsedSize(), 400u);
    EXPECT_EQ(limited.front(), s400);
    limited.push_front(s1);
    EXPECT_EQ(limited.front(), s1);
    EXPECT_EQ(limited.getUsedSize(), 401u);
    EXPECT_EQ(limited.pop_back(), s400);
    EXPECT_EQ(limited.getUsedSize(), 1u);
    EXPECT_EQ(limited.pop_back(), s1);
    EXPECT_EQ(limited.getUsedSize(), 0u);
    EXPECT_TRUE(limited.empty());
    EXPECT_EQ(limited.pop_front(), nullptr);
    limited.push_back(s600);
    limited.clear();
    EXPECT_TRUE(limited.empty());
    EXPECT_EQ(limited.getUsedSize(), 0u);
    EXPECT_EQ(s600->GetRefCount(), 1); // the list never took a reference

    MediaSampleList unlimited;
    for (int i = 0; i < 100; ++i)
        unlimited.push_back(s600);
    EXPECT_EQ(unlimited.size(), 100u);
    EXPECT_EQ(unlimited.getUsedSize(), 60000u);
    EXPECT_FLOAT_EQ(unlimited.getUseRate(), 0.0f);
    unlimited.clear();

    for (IMCMediaSample* s : {s600, s400, s1})
        s->Release();
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);
    connection->Release();
}

} // namespace
