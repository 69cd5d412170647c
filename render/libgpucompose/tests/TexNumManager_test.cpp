// The output ring index: the writer's next buffer never is the newest finished one nor the one the
// reader took last, also while a reader takes buffers all the time.
#include <gpucompose/TexNumManager.h>

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using GPURenderer::TexNumManager;

namespace {

struct RingCase {
    const char* name;
    int newest; // -1: nothing finished yet
    bool readerTook;
    int readerAt; // when the reader took a buffer with newest at this value (before newest moved on)
    int expectedWrite;
    int expectedRead;
};

class GpuTexRing : public testing_support::TempRoot, public ::testing::WithParamInterface<RingCase> {};

TEST_P(GpuTexRing, NextBuffers) {
    const RingCase& c = GetParam();
    TexNumManager ring(4);
    if (c.readerTook) {
        ring.setLatestWrTexNum(c.readerAt);
        ring.getNextRdTexNum();
    }
    if (c.newest >= 0)
        ring.setLatestWrTexNum(c.newest);
    EXPECT_EQ(c.expectedWrite, ring.getNextWrTexNum());
    EXPECT_EQ(c.expectedWrite, ring.getNextWrTexNum()) << "asking twice changes nothing";
    EXPECT_EQ(c.expectedRead, ring.getNextRdTexNum());
}

INSTANTIATE_TEST_SUITE_P(Cases, GpuTexRing,
                         ::testing::Values(RingCase{"Fresh", -1, false, 0, 1, 0},
                                           RingCase{"OneFinished", 1, false, 0, 2, 1},
                                           RingCase{"ReaderThreeBehind", 3, true, 0, 1, 3},
                                           RingCase{"ReaderOnTheNewest", 2, true, 2, 3, 2},
                                           RingCase{"WrapsAround", 3, true, 2, 0, 3}),
                         [](const ::testing::TestParamInfo<RingCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(GpuTexRingLog, ABufferBeyondTheRingIsLoggedAndReturned) {
    testing_support::TempRootGuard root;
    LogCapture log;
    TexNumManager ring(4);
    ring.setLatestWrTexNum(4);
    EXPECT_EQ(4, ring.getNextRdTexNum());
    EXPECT_TRUE(log.contains("GPUR 300: TexNumManager::getNextRdTexNum():mRdTexNum=4"));
}

TEST(GpuTexRingThreads, TheReaderNeverGetsTheBufferBeingRendered) {
    TexNumManager ring(4);
    std::atomic<int> rendering{-1};
    std::atomic<bool> done{false};
    std::atomic<int> clashes{0};
    std::thread reader([&] {
        while (!done.load()) {
            const int r = ring.getNextRdTexNum();
            if (r == rendering.load())
                ++clashes;
        }
    });
    for (int pass = 0; pass < 10000; ++pass) {
        const int w = ring.getNextWrTexNum();
        rendering.store(w); // the pass renders into w
        rendering.store(-1);
        ring.setLatestWrTexNum(w); // and publishes it
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(0, clashes.load());
}

} // namespace
