// The adaptive rate control of the live line. Once a period it measures the kilobits the video left
// through the renderer and the bytes waiting in the renderer's buffers (sliding windows of ten),
// reports the throughput figure (100 to 120 percent, 0 while a live stop runs), and every tenth period
// moves the live encoder one rung up or down a ladder of bit rates (sixths of the maximum) and of frame
// rates (5 to the maximum in steps of 5), driven by the throughput (modes 0 to 3) or by the buffer
// level (modes 4 to 7). It runs on the BaseTimer thread.
//
// Where the ladders have no rung for the current value the value stays: a frame rate on no rung is
// never replaced by 0 fps, and a bit rate above the maximum keeps its value.
#pragma once

#include <streaming_common/BaseTimer.h>

#include <atomic>
#include <cstdint>
#include <deque>

class NetworkDataCalc {
public:
    static constexpr size_t kWindow = 10;
    virtual ~NetworkDataCalc() = default;

    // Appends the kilobits the monitor reports for the video pin since the last call; the window's mean.
    unsigned getAverageSpeed();
    // Appends the bytes waiting in both pins and the video pin's use rate; the buffer window's mean.
    unsigned getAverageBufferSize();
    float getAverageBufferSizeRate() const;

private:
    template <class T> static void append(std::deque<T>& window, T value);

    std::deque<unsigned> mSpeed;
    std::deque<unsigned> mBufferSize;
    std::deque<float> mBufferUse;
};

class SpeedController : public BaseTimer {
public:
    SpeedController();
    ~SpeedController() override;

    int start(unsigned periodSeconds);
    int stop();
    void setMaxBitRate(int kbps) { mMaxBitRate = kbps; }
    static void run(void* data);
    // One period (the timer's callback).
    void function();

    struct Neighbours {
        int lowerBR = 0, upperBR = 0;
        double lowerFR = 0, upperFR = 0;
    };
    // The rung the rate snaps to and its neighbours, for the maximum M (tests read them).
    static Neighbours bitRateNeighbours(int current, int maximum);
    // 0x80000001 when the current frame rate is on no rung (the neighbours stay 0).
    static int frameRateNeighbours(double current, double maximum, Neighbours& n);
    // The process-wide counters start again (tests).
    static void resetCountersForTest();

private:
    void changeSpeed(unsigned kbps, const Neighbours& n, bool br, bool fr);
    void changeSpeedWithBufferSize(unsigned buffer, const Neighbours& n, bool br, bool fr);
    void tryToChangeVVideoRate(double frameRate, bool frameRateAdapted, int bitRate, bool bitRateAdapted);
    void print(unsigned kbps, unsigned buffer, float use);

    unsigned mTimerId = 0;
    int mHours = 0;
    uint8_t mMinutes = 0, mSeconds = 0;
    NetworkDataCalc mCalc;
    unsigned mPeriod = 1;
    std::atomic<int> mMaxBitRate{600};
};
