// The host layer: block transfers, the buffer cache with delayed writes and overlapping buffers,
// the asynchronous I/O thread with its per-thread waits, and the error-number conversion.
#include "exfat_test_support.h"

#include "../ukern/src/directread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace exfattest;

namespace {

// Written a mebibyte at a time: a medium of a hundred mebibytes is not one allocation (the checked
// build caps those at 64 MiB).
std::string makeFile(const TempDir& dir, size_t size, char fill = '\0') {
    std::string p = dir.file("dev.img");
    std::ofstream out(p, std::ios::binary);
    const std::string piece(std::min<size_t>(size, 1 << 20), fill);
    for (size_t left = size; left > 0; left -= std::min(left, piece.size()))
        out.write(piece.data(), static_cast<std::streamsize>(std::min(left, piece.size())));
    return p;
}

TEST(HostLayer, ReadsWritesAndShortTransfers) {
    TempDir dir;
    std::string p = makeFile(dir, 8192 + 100, 'a');
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
    EXPECT_EQ(ukdev_size(dev), 8292u);
    buf* bp;
    ASSERT_EQ(bread(dev, 2, 1024, &bp), 0);
    EXPECT_EQ(bp->b_data[0], 'a');
    std::memset(bp->b_data, 'b', 1024);
    EXPECT_EQ(bwrite(bp), 0);
    EXPECT_EQ(readAt(p, 1024, 1024), std::string(1024, 'b'));
    // Past the end, and a block only partly inside the medium: EIO, no buffer.
    EXPECT_EQ(bread(dev, 16, 512, &bp), EIO);
    EXPECT_EQ(bp, nullptr);
    EXPECT_EQ(bread(dev, 1000, 512, &bp), EIO);
    EXPECT_EQ(ukdev_close(dev), 0);
    EXPECT_EQ(ukdev_open(dir.file("missing").c_str(), true, &dev), ENOENT);
}

TEST(HostLayer, DelayedWritesReachTheMediumAtSyncAndOverlapsStayCoherent) {
    TempDir dir;
    std::string p = makeFile(dir, 65536);
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
    buf* bp = getblk(dev, 8, 512);
    std::memset(bp->b_data, 'x', 512);
    bdwrite(bp);
    EXPECT_EQ(readAt(p, 4096, 1), std::string(1, '\0'));
    // A larger buffer over the same block sees the delayed data (written first, then read).
    ASSERT_EQ(bread(dev, 0, 8192, &bp), 0);
    EXPECT_EQ(bp->b_data[4096], 'x');
    bp->b_data[0] = 'y';
    bdwrite(bp);
    ASSERT_EQ(bread(dev, 0, 512, &bp), 0);
    EXPECT_EQ(bp->b_data[0], 'y');
    brelse(bp, 0);
    EXPECT_EQ(ukdev_sync(dev, true), 0);
    EXPECT_EQ(readAt(p, 0, 1), "y");
    EXPECT_EQ(readAt(p, 4096, 1), "x");
    // Invalidation drops clean buffers: a change behind the cache's back is seen afterwards.
    writeAt(p, 0, "z");
    EXPECT_EQ(ukdev_invalidate(dev), 0);
    ASSERT_EQ(bread(dev, 0, 512, &bp), 0);
    EXPECT_EQ(bp->b_data[0], 'z');
    brelse(bp, BC_INVAL);
    EXPECT_EQ(ukdev_close(dev), 0);
}

TEST(HostLayer, ReadOnlyDeviceRefusesWrites) {
    TempDir dir;
    std::string p = makeFile(dir, 4096);
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), true, &dev), 0);
    buf* bp;
    ASSERT_EQ(bread(dev, 0, 512, &bp), 0);
    EXPECT_EQ(bwrite(bp), EROFS);
    EXPECT_EQ(ukdev_close(dev), 0);
}

// Asynchronous writes go through the ten-entry queue; each thread waits for its own writes only.
TEST(HostLayer, AsynchronousWritesAndPerThreadWaits) {
    TempDir dir;
    std::string p = makeFile(dir, 1 << 20);
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
    ukern_write_wait(); // nothing queued by this thread: returns at once
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                buf* bp = getblk(dev, (t * 40 + i) * 8, 4096);
                std::memset(bp->b_data, 'A' + t, 4096);
                bawrite(bp);
            }
            ukern_write_wait();
            // Everything this thread queued is on the medium now.
            for (int i = 0; i < 40; ++i)
                EXPECT_TRUE(readAt(p, static_cast<uint64_t>(t * 40 + i) * 4096, 4096) ==
                            std::string(4096, static_cast<char>('A' + t)))
                    << t << " " << i;
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ukdev_close(dev), 0);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(readAt(p, static_cast<uint64_t>(t * 40) * 4096, 1),
                  std::string(1, static_cast<char>('A' + t)));
}

// A long write is synced to the medium while it goes on (the host writes out beside it, and the
// fsync at its end waits for the tail); a short one leaves the sync to the caller. The data is the
// same either way.
TEST(HostLayer, ALongWriteIsSyncedToTheMediumAsItGoes) {
    struct Case {
        size_t mebibytes;
        uint64_t flushes; // at least, once the writes are done
    };
    // Requests that come while a sync runs are taken by one more sync, so the count depends on how
    // the flusher is scheduled beside the writes: the long write waits, 40 MiB in, for the first sync
    // to be done while it goes on; the 56 MiB after it ask for at least one more.
    const auto waitFor = [](ukdev* dev, uint64_t flushes) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ukdev_flushes(dev) < flushes && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    for (const Case c : {Case{8, 0}, Case{96, 2}}) {
        TempDir dir;
        std::string p = makeFile(dir, c.mebibytes << 20);
        ukdev* dev;
        ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
        std::vector<uint8_t> mebibyte(1 << 20);
        for (size_t m = 0; m < c.mebibytes; ++m) {
            std::memset(mebibyte.data(), 'a' + static_cast<int>(m % 26), mebibyte.size());
            buf b;
            b.b_dev = dev;
            b.b_blkno = b.b_lblkno = static_cast<int64_t>(m) * 2048;
            b.b_bcount = static_cast<uint32_t>(mebibyte.size());
            b.b_data = mebibyte.data();
            ASSERT_EQ(ukdev_strategy(dev, &b), 0) << m;
            if (c.flushes > 0 && m == 40) {
                waitFor(dev, 1);
                ASSERT_GE(ukdev_flushes(dev), 1u) << "40 MiB in: waited 60 s for the first sync";
            }
        }
        // The syncs a long write asked for are done by the flusher thread in turn: waited for.
        waitFor(dev, c.flushes);
        EXPECT_GE(ukdev_flushes(dev), c.flushes) << c.mebibytes << " MiB: waited 60 s for the syncs";
        if (c.flushes == 0) {
            EXPECT_EQ(ukdev_flushes(dev), 0u) << c.mebibytes << " MiB";
        }
        EXPECT_EQ(ukdev_close(dev), 0);
        for (size_t m = 0; m < c.mebibytes; m += 7)
            EXPECT_EQ(readAt(p, (m << 20) + 4095, 2), std::string(2, static_cast<char>('a' + m % 26))) << m;
    }
}

TEST(HostLayer, WritesQueuedForAnOwnerAreWaitedForFromAnotherThread) {
    TempDir dir;
    std::string p = makeFile(dir, 1 << 20);
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
    // One thread queues writes for the caller 4242, as a FUSE thread serving its write would.
    std::thread writer([&] {
        ukern_set_wait_owner(4242);
        for (int i = 0; i < 30; ++i) {
            buf* bp = getblk(dev, i * 8, 4096);
            std::memset(bp->b_data, 'W', 4096);
            bawrite(bp);
        }
        ukern_set_wait_owner(0);
    });
    writer.join();
    // Another thread serving the same caller's flush waits for all of them.
    std::thread flusher([&] {
        ukern_set_wait_owner(4242);
        ukern_write_wait();
        for (int i = 0; i < 30; ++i)
            EXPECT_TRUE(readAt(p, static_cast<uint64_t>(i) * 4096, 4096) == std::string(4096, 'W')) << i;
        ukern_set_wait_owner(0);
    });
    flusher.join();
    // A buffer written out by bwriteout: queued, or with wait written at once; a clean one is left.
    buf* bp = getblk(dev, 400, 4096);
    std::memset(bp->b_data, 'D', 4096);
    bdwrite(bp);
    uint64_t writes = ukdev_writes(dev);
    EXPECT_EQ(bwriteout(dev, 400, 4096, true), 0);
    EXPECT_EQ(ukdev_writes(dev), writes + 1);
    EXPECT_EQ(readAt(p, 400 * 512, 4096), std::string(4096, 'D'));
    EXPECT_EQ(bwriteout(dev, 400, 4096, true), 0);  // clean now: nothing written
    EXPECT_EQ(bwriteout(dev, 999, 4096, false), 0); // not cached
    EXPECT_EQ(ukdev_writes(dev), writes + 1);
    EXPECT_EQ(ukdev_close(dev), 0);
}

// Read-ahead hints run on the device's own thread: hints from several threads beside transfers,
// hints outside the medium, and a close with hints still queued end cleanly and change no data.
TEST(HostLayer, ReadAheadHintsBesideTransfersAndAClose) {
    TempDir dir;
    std::string p = makeFile(dir, 4 << 20, 'r');
    for (int round = 0; round < 20; ++round) {
        const char mark = static_cast<char>('A' + round % 26);
        ukdev* dev;
        ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t)
            threads.emplace_back([dev, t] {
                for (int i = 0; i < 50; ++i)
                    ukdev_readahead(dev, (t * 50 + i) * 64, 32768);
                ukdev_readahead(dev, -8, 4096);
                ukdev_readahead(dev, 1 << 30, 1 << 20);
            });
        threads.emplace_back([dev, mark] {
            buf* bp;
            ASSERT_EQ(bread(dev, 16, 4096, &bp), 0);
            EXPECT_EQ(bp->b_data[100], 'r');
            std::memset(bp->b_data, mark, 4096);
            EXPECT_EQ(bwrite(bp), 0);
        });
        for (auto& th : threads)
            th.join();
        if (round % 2)
            ukdev_readahead(dev, 0, 4 << 20); // still queued or running when the close comes
        EXPECT_EQ(ukdev_close(dev), 0);
        EXPECT_EQ(readAt(p, 16 * 512, 4096), std::string(4096, mark));
        std::fstream(p, std::ios::binary | std::ios::in | std::ios::out).seekp(16 * 512)
            << std::string(4096, 'r');
    }
}

// A byte of the medium that tells where it lies: a piece copied from the wrong place shows.
char patternAt(uint64_t i) {
    return static_cast<char>((i >> 9) * 31 + (i & 0xff));
}

// A medium of size bytes in the folder, each byte its patternAt.
std::string patternImage(TempDir& dir, uint64_t size) {
    std::string p = dir.file("dev.img");
    std::string bytes(size, '\0');
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = patternAt(i);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

// Whether the file system of path takes O_DIRECT reads (a case of the direct path is skipped where not).
bool takesDirectReads(const std::string& path) {
    int direct = open(path.c_str(), O_RDONLY | O_DIRECT);
    if (direct < 0)
        return false;
    close(direct);
    return true;
}

// One transfer of the direct path, as file data moves: B_READ or a write of the buffer.
int transfer(ukdev* dev, uint64_t off, uint8_t* mem, size_t n, bool read) {
    buf b;
    b.b_dev = dev;
    b.b_blkno = b.b_lblkno = static_cast<int64_t>(off / 512);
    b.b_bcount = static_cast<uint32_t>(n);
    b.b_data = mem;
    b.b_flags = read ? static_cast<uint32_t>(B_READ) : 0;
    return ukdev_strategy(dev, &b);
}
int transfer(ukdev* dev, uint64_t off, std::vector<uint8_t>& mem, bool read) {
    return transfer(dev, off, mem.data(), mem.size(), read);
}

// Whether the host's cache holds the file's page at off (mincore over a map of the file).
bool hostHolds(const std::string& path, uint64_t off) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    void* map = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(off));
    close(fd);
    if (map == MAP_FAILED)
        return false;
    unsigned char in = 0;
    const bool held = mincore(map, 4096, &in) == 0 && (in & 1);
    munmap(map, 4096);
    return held;
}

// A hinted range is read from the medium ahead in a few large reads, and the transfers over it are
// copies from those; every kind of write over the range is seen by the reads after it, also while
// hints keep the read-ahead thread reading the same blocks.
TEST(HostLayer, HintedBlocksAreReadAheadInPiecesAndWritesOverThemAreSeen) {
    TempDir dir;
    const uint64_t size = 8 << 20;
    std::string p = patternImage(dir, size);
    if (!takesDirectReads(p))
        GTEST_SKIP() << "the test folder's file system has no O_DIRECT reads";
    std::string expect = readAt(p, 0, size);
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
    const uint64_t before = ukdev_reads(dev);
    ukdev_readahead(dev, 0, 4 << 20);
    ukdev_readahead_wait(dev);
    const uint64_t ahead = ukdev_reads(dev);
    EXPECT_GE(ahead - before, 1u);
    EXPECT_LE(ahead - before, 4u); // pieces of 1 MiB
    std::vector<uint8_t> mem(128 << 10);
    for (uint64_t off = 0; off < (4 << 20); off += mem.size()) {
        ASSERT_EQ(transfer(dev, off, mem, true), 0);
        ASSERT_EQ(std::memcmp(mem.data(), expect.data() + off, mem.size()), 0) << off;
    }
    EXPECT_EQ(ukdev_reads(dev), ahead); // every transfer was a copy

    // A written block, a delayed one and a direct write, each inside a piece read ahead.
    buf* bp = getblk(dev, ((1 << 20) + 65536) / 512, 4096);
    std::memset(bp->b_data, 'W', 4096);
    ASSERT_EQ(bwrite(bp), 0);
    expect.replace((1 << 20) + 65536, 4096, std::string(4096, 'W'));
    bp = getblk(dev, ((3 << 20) + 8192) / 512, 4096);
    std::memset(bp->b_data, 'D', 4096);
    bdwrite(bp);
    expect.replace((3 << 20) + 8192, 4096, std::string(4096, 'D'));
    std::vector<uint8_t> direct64(65536, 'S');
    ASSERT_EQ(transfer(dev, 2 << 20, direct64, false), 0);
    expect.replace(2 << 20, 65536, std::string(65536, 'S'));
    for (uint64_t off : {uint64_t{1} << 20, uint64_t{2} << 20, uint64_t{3} << 20}) {
        ASSERT_EQ(transfer(dev, off, mem, true), 0);
        EXPECT_EQ(std::memcmp(mem.data(), expect.data() + off, mem.size()), 0) << off;
    }

    // Writes and reads of the same blocks while hints read them again and again.
    std::atomic<bool> stop{false};
    std::thread hints([&] {
        while (!stop)
            for (int64_t blk = 0; blk < (2 << 20) / 512 && !stop; blk += 2048) {
                ukdev_readahead(dev, blk, 1 << 20);
                std::this_thread::yield();
            }
    });
    std::vector<uint8_t> mark(65536);
    for (int i = 0; i < 300; ++i) {
        const uint64_t off = static_cast<uint64_t>(i % 32) * 65536;
        std::memset(mark.data(), 'a' + i % 26, mark.size());
        ASSERT_EQ(transfer(dev, off, mark, false), 0);
        std::vector<uint8_t> got(65536);
        ASSERT_EQ(transfer(dev, off, got, true), 0);
        ASSERT_EQ(got, mark) << "round " << i;
        expect.replace(off, 65536, std::string(65536, static_cast<char>('a' + i % 26)));
    }
    stop = true;
    hints.join();
    EXPECT_EQ(ukdev_close(dev), 0);
    EXPECT_TRUE(readAt(p, 0, size) == expect);
}

// A page-aligned read into a caller's memory goes past the host's cache, and one of pages the host
// holds is taken from the cache; such a read tries no direct transfer, so the error number the
// thread had from before tells nothing of the medium. A stale EINVAL there was taken for the
// medium's refusal of direct reads, and every later read went through the host's cache.
TEST(HostLayer, AReadOfPagesTheHostHoldsLeavesTheNextReadsPastItsCache) {
    TempDir dir;
    const uint64_t size = 1 << 20;
    std::string p = makeFile(dir, size, 'h');
    if (!takesDirectReads(p))
        GTEST_SKIP() << "the test folder's file system has no O_DIRECT reads";
    {
        int fd = open(p.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
    if (hostHolds(p, size / 2))
        GTEST_SKIP() << "the host keeps the test folder's pages cached";
    ASSERT_EQ(readAt(p, 0, 4096), std::string(4096, 'h')); // the first page held by the host
    ASSERT_TRUE(hostHolds(p, 0));
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), true, &dev), 0);
    void* raw = nullptr;
    ASSERT_EQ(posix_memalign(&raw, 4096, 4096), 0);
    std::unique_ptr<void, decltype(&std::free)> hold(raw, &std::free);
    auto* mem = static_cast<uint8_t*>(raw);
    for (int err : {0, EINVAL, EIO}) {
        std::memset(mem, 0, 4096);
        errno = err;
        ASSERT_EQ(transfer(dev, 0, mem, 4096, true), 0) << err;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(mem), 4096), std::string(4096, 'h')) << err;
        // A page of the medium nobody read: read past the host's cache, which stays without it.
        const uint64_t off = size / 2 + static_cast<uint64_t>(err) * 4096;
        ASSERT_FALSE(hostHolds(p, off)) << err;
        std::memset(mem, 0, 4096);
        ASSERT_EQ(transfer(dev, off, mem, 4096, true), 0) << err;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(mem), 4096), std::string(4096, 'h')) << err;
        EXPECT_FALSE(hostHolds(p, off)) << "after a read of held pages with errno " << err
                                        << " before it, a later read went through the host's cache";
    }
    EXPECT_EQ(ukdev_close(dev), 0);
}

// Direct reads one after another, each the page it asks for: the reads' completions come back
// through a ring of the kernel's that the host layer takes them from itself, round and round.
TEST(HostLayer, DirectReadsOneAfterAnotherEachBringTheirOwnPage) {
    TempDir dir;
    const uint64_t size = 8 << 20;
    std::string p = patternImage(dir, size);
    if (!takesDirectReads(p))
        GTEST_SKIP() << "the test folder's file system has no O_DIRECT reads";
    const std::string expect = readAt(p, 0, size);
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), true, &dev), 0);
    void* raw = nullptr;
    ASSERT_EQ(posix_memalign(&raw, 4096, 16384), 0);
    std::unique_ptr<void, decltype(&std::free)> hold(raw, &std::free);
    auto* mem = static_cast<uint8_t*>(raw);
    std::mt19937 rng(1000);
    for (int i = 0; i < 1000; ++i) {
        const size_t n = 4096u << (i % 3); // 4, 8 and 16 KiB
        const uint64_t off = rng() % ((size - n) / 4096) * 4096;
        std::memset(mem, 0, n);
        ASSERT_EQ(transfer(dev, off, mem, n, true), 0) << i;
        ASSERT_EQ(std::memcmp(mem, expect.data() + off, n), 0) << "read " << i << " at " << off;
    }
    EXPECT_EQ(ukdev_close(dev), 0);
}

// When a thread watches for its direct reads' answers on the processor. Each case plays reads of a
// medium that answers after `answer` us, some of them after the thread lost its processor for
// `lost` us more (a busy machine's other programs), and a read waited for asleep costs `woken` us more
// (the wake-up); the next read comes 20 us after a read's answer, and `asleepAfter` us more after a
// read slept for (another program took the processor meanwhile, and the request's answer and the
// next request waited behind it). Some reads of a medium whose work runs on the reading processor (a
// loop device on a machine with no processor idle) are answered only once the watch has run out,
// `behind` us after it. A fast medium is watched for even on a busy processor, a spell of it
// notwithstanding, but for one read in 128 slept for; a slow one is slept for, but for one read in
// eight, and a fast one whose watch runs out for the medium where sleeping is the shorter way round,
// but for one read in 128. A watch lasts twice the middle of the reads answered within theirs: where
// most watches ran out, the windows once grew to 100 us.
TEST(HostLayer, ADirectReadIsWatchedForWhileTheMediumIsFastAndThatIsTheShorterWayRound) {
    struct Case {
        const char* what;
        int answer;                    // us
        int lostEvery;                 // a read in so many waits `lost` us more (0: none)
        int lost;                      // us
        int spell;                     // reads 100 to 100 + spell each wait `lost` us more
        int woken;                     // us
        int asleepAfter;               // us
        int turnsSlowAt;               // from this read on the medium answers after 400 us (0: never)
        int behindEvery, behindOf;     // of every so many reads, the first so many are answered
        int behind;                    // `behind` us after the watch has run out (0: none)
        int leastWatched, mostWatched; // of reads 300 to 1,299
        int mostWindow;                // us, of reads 300 to 1,299
    };
    const Case cases[] = {
        {"a fast medium, a quiet processor", 20, 0, 0, 0, 30, 0, 0, 0, 0, 0, 980, 1000, 40},
        {"a fast medium, a busy processor", 20, 20, 3000, 0, 100, 0, 0, 0, 0, 0, 980, 1000, 40},
        {"a fast medium after a spell of a busy processor", 20, 0, 3000, 40, 100, 0, 0, 0, 0, 0, 980, 1000,
         40},
        {"a USB stick", 400, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 126, 100},
        {"a USB stick on a busy processor", 400, 20, 3000, 0, 100, 0, 0, 0, 0, 0, 0, 126, 100},
        {"a medium that turns slow", 20, 0, 0, 0, 30, 0, 280, 0, 0, 0, 0, 126, 100},
        {"a fast medium whose work waits for the watching processor", 13, 0, 0, 0, 2, 0, 0, 3, 1, 12, 0, 30,
         26},
        {"the same, a wake-up costing more than the watches run out", 13, 0, 0, 0, 30, 0, 0, 3, 1, 12, 980,
         1000, 26},
        {"the same, a sleep letting another program in", 13, 0, 0, 0, 2, 40, 0, 3, 1, 12, 980, 1000, 26},
        {"the same, three watches in five run out", 13, 0, 0, 0, 30, 0, 0, 5, 3, 12, 980, 1000, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectReadWatch when;
        int watched = 0;
        int64_t widest = 0;
        for (int i = 0; i < 1300; ++i) {
            const bool slow = c.turnsSlowAt > 0 && i >= c.turnsSlowAt;
            int64_t us = slow ? 400 : c.answer;
            if ((c.lostEvery > 0 && i % c.lostEvery == c.lostEvery - 1) || (i >= 100 && i < 100 + c.spell))
                us += c.lost;
            const int64_t window = when.next();
            ASSERT_GE(window, 0);
            ASSERT_LE(window, DirectReadWatch::kWatchMostNs);
            int64_t took;
            if (c.behindEvery > 0 && i % c.behindEvery < c.behindOf)
                took = window > 0 ? window + c.behind * 1000 : (us + c.woken) * 1000;
            else // past the window, the thread sleeps and is woken for the answer
                took = us * 1000 <= window ? us * 1000 : us * 1000 + c.woken * 1000;
            when.took(took, window > 0);
            when.cycle(took + (20 + (window > 0 ? 0 : c.asleepAfter)) * 1000);
            if (i >= 300 && window > 0) {
                ++watched;
                widest = std::max(widest, window);
            }
        }
        EXPECT_GE(watched, c.leastWatched);
        EXPECT_LE(watched, c.mostWatched);
        EXPECT_LE(widest, c.mostWindow * 1000);
    }
}

// A full cache of clean buffers: a sync looks at the delayed ones only and an eviction at the one it
// takes, the least recently used. Both once walked the whole cache, up to 16,384 buffers of 4 KiB for
// each sync (a batch_sync close) and for each buffer made once the cache was full.
TEST(HostLayer, ASyncAndAnEvictionLookAtWhatTheyWriteAndEvictTheLeastRecentlyUsed) {
    TempDir dir;
    constexpr int64_t kBuffers = (64 << 20) / 4096; // the cache's room
    std::string p = makeFile(dir, (kBuffers + 256) * 4096, 'c');
    ukdev* dev;
    ASSERT_EQ(ukdev_open(p.c_str(), false, &dev), 0);
    auto touch = [&](int64_t i) {
        buf* bp;
        ASSERT_EQ(bread(dev, i * 8, 4096, &bp), 0);
        brelse(bp, 0);
    };
    for (int64_t i = 0; i < kBuffers; ++i)
        touch(i);
    touch(0); // used again: buffer 1 is now the least recently used
    const uint64_t visits0 = ukdev_visits(dev);
    buf* bp = getblk(dev, kBuffers * 8, 4096); // one more than the room: one buffer goes
    std::memset(bp->b_data, 'D', 4096);
    bdwrite(bp);
    EXPECT_LE(ukdev_visits(dev) - visits0, 2u);
    uint64_t reads = ukdev_reads(dev);
    touch(0);
    EXPECT_EQ(ukdev_reads(dev), reads) << "the buffer used again was evicted";
    touch(1);
    EXPECT_EQ(ukdev_reads(dev), reads + 1) << "the least recently used buffer stayed";
    // One delayed buffer among the full cache's clean ones.
    const uint64_t visits1 = ukdev_visits(dev);
    const uint64_t written = ukdev_written_bytes(dev);
    ASSERT_EQ(ukdev_sync(dev, false), 0);
    EXPECT_LE(ukdev_visits(dev) - visits1, 2u);
    EXPECT_EQ(ukdev_written_bytes(dev) - written, 4096u);
    EXPECT_EQ(readAt(p, static_cast<uint64_t>(kBuffers) * 4096, 4096), std::string(4096, 'D'));
    // A hundred more buffers, a hundred evictions, each looking at one buffer.
    const uint64_t visits2 = ukdev_visits(dev);
    for (int64_t i = kBuffers + 1; i < kBuffers + 101; ++i)
        touch(i);
    EXPECT_LE(ukdev_visits(dev) - visits2, 110u);
    EXPECT_EQ(ukdev_close(dev), 0);
}

TEST(HostLayer, KernelErrorNumbersForTheHost) {
    struct Case {
        int kernel, host;
    } cases[] = {{35, EAGAIN},    {36, EINPROGRESS}, {37, EALREADY},   {63, ENAMETOOLONG},
                 {66, ENOTEMPTY}, {85, EILSEQ},      {86, EOPNOTSUPP}, {2, 2},
                 {22, 22}};
    for (const auto& c : cases)
        EXPECT_EQ(ukern_errno_to_host(c.kernel), c.host) << c.kernel;
}

} // namespace
