// In-memory FIFO: the lead arithmetic of requests that cross the end of the ring, and the limits.
#include <streaming_common/BufFifo.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace {

struct Fifo {
    explicit Fifo(unsigned capacity, unsigned chunk) : rec(BufFifo::newFifoBuf(capacity, chunk)) {}
    ~Fifo() { BufFifo::freeFifoBuf(rec); }
    bufstream_tt* w() { return &rec->write; }
    bufstream_tt* r() { return &rec->read; }
    uint32_t write(std::vector<uint8_t> bytes) {
        return w()->copybytes(w(), bytes.data(), uint32_t(bytes.size()));
    }
    std::vector<uint8_t> read(uint32_t n) {
        std::vector<uint8_t> out(n);
        out.resize(r()->copybytes(r(), out.data(), n));
        return out;
    }
    fifo_buf_struct* rec;
};

TEST(BufFifo, CreationLimitsAndRecordLayout) {
    EXPECT_EQ(BufFifo::newFifoBuf(16, 32), nullptr);
    EXPECT_EQ(BufFifo::newFifoBuf(16, 0), nullptr);
    BufFifo::freeFifoBuf(nullptr);
    Fifo f(8, 4);
    ASSERT_NE(f.rec, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(f.r()) - reinterpret_cast<uint8_t*>(f.w()), 112);
    EXPECT_EQ(f.w()->flags, 1u);
    EXPECT_EQ(f.r()->flags, 0u);
    EXPECT_EQ(f.w()->Buf_IO_struct, f.rec);
    EXPECT_EQ(f.r()->Buf_IO_struct, f.rec);
    EXPECT_EQ(f.w()->chunksize(f.w()), 3u);
    EXPECT_EQ(f.r()->chunksize(f.r()), 3u);
    EXPECT_EQ(f.w()->split, nullptr);
    EXPECT_EQ(f.w()->free, nullptr);
    EXPECT_EQ(f.w()->usable_bytes(f.w()), 8u);
    EXPECT_EQ(f.r()->usable_bytes(f.r()), 0u);
}

TEST(BufFifo, WriteRegionCrossingTheEndStartsInTheLead) {
    Fifo f(8, 4); // lead L = 3, ring 3..11
    fifo_struct& s = *f.rec->fifo;
    ASSERT_EQ(f.write({1, 2, 3, 4, 5, 6}), 6u);
    ASSERT_EQ(f.read(4), (std::vector<uint8_t>{1, 2, 3, 4}));
    uint8_t* region = f.w()->request(f.w(), 4);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region, s.block + s.lead - 2) << "two bytes before the ring start";
    const uint8_t in[4] = {7, 8, 9, 10};
    std::memcpy(region, in, 4);
    EXPECT_EQ(f.w()->confirm(f.w(), 4), 4u);
    EXPECT_EQ(s.writePos, s.lead + 2) << "two bytes into the ring";
    EXPECT_EQ(f.r()->usable_bytes(f.r()), 6u);
    // A single read of 6 would need the 4 bytes before the end in the 3-byte lead: refused, unchanged.
    EXPECT_EQ(f.r()->request(f.r(), 6), nullptr);
    EXPECT_EQ(f.read(4), (std::vector<uint8_t>{5, 6, 7, 8}));
    EXPECT_EQ(f.read(2), (std::vector<uint8_t>{9, 10}));
    EXPECT_EQ(f.r()->usable_bytes(f.r()), 0u);
}

TEST(BufFifo, ReadRegionCrossingTheEndIsGatheredInTheLead) {
    Fifo f(8, 4);
    ASSERT_EQ(f.write({1, 2, 3, 4, 5, 6}), 6u);
    ASSERT_EQ(f.read(5).size(), 5u);
    ASSERT_EQ(f.write({7, 8, 9}), 3u); // 6 at the end, 7 8 at the end, 9 wrapped
    // 6 7 8 stand before the end of the ring, 9 at its start: a 4-byte region is gathered in the lead.
    uint8_t* region = f.r()->request(f.r(), 4);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region, f.rec->fifo->block);
    EXPECT_EQ(std::vector<uint8_t>(region, region + 4), (std::vector<uint8_t>{6, 7, 8, 9}));
    EXPECT_EQ(f.r()->confirm(f.r(), 4), 4u);
    EXPECT_EQ(f.r()->usable_bytes(f.r()), 0u);
    EXPECT_EQ(f.write({10, 11}), 2u);
    EXPECT_EQ(f.read(2), (std::vector<uint8_t>{10, 11}));
}

TEST(BufFifo, FullEmptyAndShortCopies) {
    Fifo f(8, 4);
    std::vector<uint8_t> eight{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(f.write(eight), 8u);
    EXPECT_EQ(f.write({9}), 0u) << "full";
    EXPECT_EQ(f.w()->usable_bytes(f.w()), 0u);
    EXPECT_EQ(f.w()->request(f.w(), 1), nullptr);
    EXPECT_TRUE(f.read(9).empty()) << "more than is filled: nothing";
    EXPECT_EQ(f.r()->usable_bytes(f.r()), 8u) << "content unchanged";
    EXPECT_EQ(f.read(8), eight);
    // Drained while the writer stood at the end of the ring: empty, not full.
    EXPECT_EQ(f.r()->usable_bytes(f.r()), 0u);
    EXPECT_TRUE(f.read(1).empty());
    EXPECT_EQ(f.write({1, 2, 3}), 3u);
    EXPECT_EQ(f.read(3), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(BufFifo, WriteAuxInfoGoesToTheReadSidesOperation) {
    Fifo f(64, 16);
    EXPECT_EQ(f.w()->auxinfo(f.w(), 0, 0xF0001, nullptr, 0), 0u);
    static bufstream_tt* seen = nullptr;
    static uint32_t seenId = 0;
    f.r()->auxinfo = [](bufstream_tt* bs, uint32_t, uint32_t id, void*, uint32_t) -> uint32_t {
        seen = bs;
        seenId = id;
        return 5;
    };
    EXPECT_EQ(f.w()->auxinfo(f.w(), 0, 0xF0002, nullptr, 0), 5u);
    EXPECT_EQ(seen, f.r());
    EXPECT_EQ(seenId, 0xF0002u);
}

// Random requests, confirms and copies on both sides keep every byte in order (a model queue checks).
TEST(BufFifo, RandomTrafficKeepsOrder) {
    Fifo f(1000, 97);
    std::mt19937 rng(7);
    std::deque<uint8_t> model;
    uint8_t next = 0;
    for (int step = 0; step < 20000; ++step) {
        const uint32_t n = 1 + rng() % 96;
        switch (rng() % 4) {
        case 0: {
            std::vector<uint8_t> bytes(n);
            for (auto& b : bytes)
                b = next++;
            const uint32_t c = f.w()->copybytes(f.w(), bytes.data(), n);
            model.insert(model.end(), bytes.begin(), bytes.begin() + c);
            next = static_cast<uint8_t>(next - (n - c));
            break;
        }
        case 1: {
            uint8_t* p = f.w()->request(f.w(), n);
            if (p) {
                for (uint32_t i = 0; i < n; ++i)
                    p[i] = next++, model.push_back(p[i]);
                f.w()->confirm(f.w(), n);
            }
            break;
        }
        case 2: {
            std::vector<uint8_t> out(n);
            const uint32_t c = f.r()->copybytes(f.r(), out.data(), n);
            ASSERT_TRUE(c == 0 || c == n);
            for (uint32_t i = 0; i < c; ++i, model.pop_front())
                ASSERT_EQ(out[i], model.front()) << step;
            break;
        }
        default: {
            uint8_t* p = f.r()->request(f.r(), n);
            if (p) {
                for (uint32_t i = 0; i < n; ++i, model.pop_front())
                    ASSERT_EQ(p[i], model.front()) << step;
                f.r()->confirm(f.r(), n);
            }
        }
        }
        ASSERT_EQ(f.r()->usable_bytes(f.r()), model.size()) << step;
    }
}

} // namespace
