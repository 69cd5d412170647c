// Black-burst reference, frame sizes, ring placement and the stream-piece queues.
#include <avio_driver/J4AvioTestSupport.h>

#include "CEncTrans.h"
#include "TransferHelpers.h"

using namespace j4avio_test;

namespace {

TEST(TransferHelpers, BlackBurstReference) {
    EXPECT_EQ(0, GetBlackBurstFmt(0));
    EXPECT_EQ(1, GetBlackBurstFmt(3));
    EXPECT_EQ(-1, GetBlackBurstFmt(6));
    EXPECT_EQ(-1, GetBlackBurstFmt(15));
    EXPECT_EQ(1, GetBlackBurstFmt(13));
}

TEST(TransferHelpers, FrameSizes) {
    EXPECT_EQ(4147200, GetVideoDataSize(1920, 1080, 0, 9, 0));
    EXPECT_EQ(700416, GetVideoDataSize(720, 486, 0, 0, 0));
    EXPECT_EQ(1920 * 1080 * 4, GetVideoDataSize(1920, 1080, 0, 0, 4));
    EXPECT_EQ(4 * 1080 * ((2 * 1920 + 2) / 3) / 1024 * 1024 +
                  1024 * ((4 * 1080 * ((2 * 1920 + 2) / 3)) % 1024 != 0),
              GetVideoDataSize(1920, 1080, 2, 0, 0));
    EXPECT_EQ(0, GetVideoDataSize(1920, 1080, 2, 0, 4));
    EXPECT_EQ(0, GetVideoDataSize(1920, 1080, 1, 0, 0));
}

TEST(TransferHelpers, RingPlacementWrapsToTheBase) {
    MemMapUtilCtrl ring{0x1000, 0x3000, 0x400, 0x1000, 0, 0};
    EXPECT_EQ(0x1C00, ring.Calc(0xA00)); // 0x1000 + 0xC00
    EXPECT_EQ(0x1000, ring.position);
    EXPECT_EQ(0x200, ring.gap);
    EXPECT_EQ(0x3C00, ring.Calc(0x2000)); // starts at 0x1C00, ends past 0x4000? no: 0x3C00 fits
    EXPECT_EQ(0x1C00, ring.position);
    EXPECT_EQ(0x4400, ring.Calc(0x800)); // 0x3C00 + 0x800 > 0x4000: back to the base
    EXPECT_EQ(0x1000, ring.position);
}

struct Counter {
    std::atomic<int> calls{0};
};

int countCalls(CallBackParam* p) {
    static_cast<Counter*>(p->parameter)->calls++;
    return 0;
}

TEST(EncTrans, DropsTheOldestPieces) {
    CEncTrans q;
    q.capacity = 1024 * 100;
    Counter counter;
    CallBackParam param{};
    param.parameter = &counter;
    q.callback = &countCalls;
    q.callbackParam = &param;
    _BoardEncEsInfo info{};
    EXPECT_EQ(0, q.GetEsInfo(info));
    for (int i = 0; i < 65; ++i)
        q.setVideoData(nullptr, i, 100, nullptr, 0, 0, 0, 0, 0, 0);
    q.setVideoData(nullptr, 65, 100, nullptr, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(1u, q.lost);
    int size = 0;
    EXPECT_EQ(65, q.GetEsSize(size));
    EXPECT_EQ(65, q.GetEsInfo(info));
    EXPECT_EQ(1, info.boardOffset);
    EXPECT_EQ(66, counter.calls.load());
    // A piece larger than the capacity empties the queue and is queued alone.
    q.setVideoData(nullptr, 99, 1024 * 200, nullptr, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(1, q.GetEsSize(size));
    EXPECT_EQ(1024 * 200, size);
}

TEST(EncTrans, WordsAreTakenOnlyWhenValid) {
    CEncTrans q;
    q.capacity = 1 << 20;
    std::uint32_t words[4] = {1, 2, 3, 4};
    q.setVideoData(nullptr, 0, 10, reinterpret_cast<std::uint8_t*>(words), 1, 0x31, 5, 6, 7, 1);
    q.setVideoData(nullptr, 0, 10, reinterpret_cast<std::uint8_t*>(words), 0, 0, 0, 0, 0, 0);
    _BoardEncEsInfo a{}, b{};
    q.GetEsInfo(a);
    q.GetEsInfo(b);
    EXPECT_EQ(1, a.metaWord);
    EXPECT_EQ(4, a.encoderTimeCode);
    EXPECT_EQ(3, a.systemTimeCode);
    EXPECT_EQ(1, a.endFlag);
    EXPECT_EQ(0, b.metaWord);
    EXPECT_EQ(0, b.encoderTimeCode);
}

int decEvent(CallBackParam* p, StreamHead*, std::uint8_t*, int* size, int*) {
    static_cast<Counter*>(p->parameter)->calls++;
    *size = 55;
    return 0;
}

TEST(DecTrans, AsksForDataWhenNothingIsPending) {
    CDecTrans d;
    Counter counter;
    CallBackParam param{};
    param.parameter = &counter;
    d.SetDecEvent(&decEvent, &param);
    int size = 9, other = 0;
    d.getVideoData(nullptr, nullptr, size, other);
    EXPECT_EQ(1, counter.calls.load());
    EXPECT_EQ(0, size);
    d.SetEs();
    d.SetEs();
    d.getVideoData(nullptr, nullptr, size, other);
    EXPECT_EQ(1, counter.calls.load());
}

} // namespace
