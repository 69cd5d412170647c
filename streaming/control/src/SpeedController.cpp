/*
 * Adapts the video bit rate and frame rate to what the network carries. A timer calls function
 * once per period; it averages the monitor's figures through NetworkDataCalc and reports a
 * throughput percentage. On every tenth call it also looks up the neighbouring rates and lets
 * changeSpeed or changeSpeedWithBufferSize move one step. New rates are written to StreamingConfig
 * first, then StreamingMonitor is told to update the encoder. The two counters belong to the file,
 * not to an object, so all controllers share them and start does not reset them.
 */
#include <streaming_control/SpeedController.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <cmnfw/ILogManager.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const char kModule[] = "StreamingController";
// Lets near values share a rung: 29.97 counts as 30, while 24 does not count as 25.
constexpr float kTolerance = 0.1f;
const double kFrameRates[] = {5, 10, 15, 20, 25, 30};

std::atomic<int> gPeriodCounter{0};
std::atomic<int> gBufferEmptyCounter{0};

bool sameRate(double a, double b) {
    return std::fabs(a - b) < static_cast<double>(kTolerance);
}

// Gives the rates up to and including the maximum: 20 gives 5, 10, 15, 20. A maximum that is on no
// rung, such as 24, leaves just 5.
std::vector<double> frameRateLadder(double maximum) {
    for (size_t n = 0; n < sizeof kFrameRates / sizeof kFrameRates[0]; ++n)
        if (sameRate(maximum, kFrameRates[n]))
            return std::vector<double>(kFrameRates, kFrameRates + n + 1);
    return {5};
}

} // namespace

// ---- windows ----

template <class T> void NetworkDataCalc::append(std::deque<T>& window, T value) {
    // The oldest sample leaves before the new one enters, so the window never grows past kWindow.
    // After a call it holds at least one sample, which the averages rely on when they divide by
    // its size.
    if (window.size() >= kWindow)
        window.pop_front();
    window.push_back(value);
}

unsigned NetworkDataCalc::getAverageSpeed() {
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    const uint64_t bytes = monitor ? monitor->getTotalVideoBytes() : 0;
    // Dividing by 128 equals times 8 and over 1024, so 128000 bytes become 1000 kilobits. Without
    // a monitor a 0 is recorded.
    append(mSpeed, static_cast<unsigned>(bytes / 128));
    uint64_t sum = 0;
    for (unsigned v : mSpeed)
        sum += v;
    return static_cast<unsigned>(sum / mSpeed.size());
}

unsigned NetworkDataCalc::getAverageBufferSize() {
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    const int used = monitor ? monitor->getNetBufferUsedSize() : 0;
    // A negative size is taken as 0, since the cast to unsigned would turn it into a huge sample.
    append(mBufferSize, static_cast<unsigned>(used < 0 ? 0 : used));
    // Fills the window that getAverageBufferSizeRate reads, so that method has fresh data only
    // after this one has run.
    append(mBufferUse, static_cast<float>(monitor ? monitor->getNetBufferUseRate() : 0.0));
    uint64_t sum = 0;
    for (unsigned v : mBufferSize)
        sum += v;
    return static_cast<unsigned>(sum / mBufferSize.size());
}

float NetworkDataCalc::getAverageBufferSizeRate() const {
    // Holds until the first call of getAverageBufferSize and avoids a division by zero.
    if (mBufferUse.empty())
        return 0.0f;
    float sum = 0;
    for (float v : mBufferUse)
        sum += v;
    return sum / static_cast<float>(mBufferUse.size());
}

// ---- controller ----

SpeedController::SpeedController() = default;

SpeedController::~SpeedController() {
    // The timer was given a bare pointer to this object, so it has to be released before the
    // object goes.
    stop();
}

void SpeedController::resetCountersForTest() {
    gPeriodCounter.store(0);
    gBufferEmptyCounter.store(0);
}

int SpeedController::start(unsigned periodSeconds) {
    // A period of 0 becomes 1, because function divides by it. The timer takes milliseconds, so 2
    // is registered as 2000.
    mPeriod = periodSeconds == 0 ? 1 : periodSeconds;
    return timerRegist(mPeriod * 1000, &SpeedController::run, this, mTimerId);
}

int SpeedController::stop() {
    if (mTimerId == 0)
        return 0;
    return timerRelease(mTimerId);
}

void SpeedController::run(void* data) {
    if (data)
        static_cast<SpeedController*>(data)->function();
}

// Snaps the current rate to the nearest of six rungs and returns the rungs on either side. With a
// maximum of 600 the rungs are 100 to 600; 260 lies above the midpoint 250, so it snaps to 300 and
// gives 200 and 400. At the ends the missing side is the end rung itself.
SpeedController::Neighbours SpeedController::bitRateNeighbours(int current, int maximum) {
    Neighbours n;
    const int s = maximum / 6;
    // The last rung is the maximum and not 6 * s, as the division drops the remainder: 1000 gives
    // s = 166, and 6 * 166 is just 996.
    const int rungs[6] = {s, 2 * s, 3 * s, 4 * s, 5 * s, maximum};
    if (current > maximum || maximum <= 0) {
        n.lowerBR = n.upperBR = current; // no rung above the maximum: the rate stays
        return n;
    }
    int snapped = rungs[0];
    if (current > rungs[0]) {
        for (int i = 0; i + 1 < 6; ++i) {
            if (current >= rungs[i] && current <= rungs[i + 1]) {
                snapped = current >= (rungs[i] + rungs[i + 1]) / 2 ? rungs[i + 1] : rungs[i];
                break;
            }
        }
    }
    int at = 0;
    while (at < 5 && rungs[at] != snapped)
        ++at;
    n.lowerBR = at == 0 ? rungs[0] : rungs[at - 1];
    n.upperBR = at == 5 ? maximum : rungs[at + 1];
    return n;
}

// Finds the rates next to the current one: 15 with a maximum of 30 gives 10 and 20. If the rate is
// on no rung, both neighbours stay 0 and an error is returned; tryToChangeVVideoRate then sets no
// frame rate from them.
int SpeedController::frameRateNeighbours(double current, double maximum, Neighbours& n) {
    n.lowerFR = n.upperFR = 0;
    const std::vector<double> ladder = frameRateLadder(maximum);
    if (current > maximum)
        current = maximum;
    double entry = -1;
    for (double rate : kFrameRates)
        if (sameRate(rate, current))
            entry = rate;
    if (entry < 0)
        return static_cast<int>(0x80000001u);
    size_t at = ladder.size();
    for (size_t i = 0; i < ladder.size(); ++i)
        if (sameRate(ladder[i], entry))
            at = i;
    // The rate can be a known one and still be off this ladder: 20 with a maximum of 24 fails
    // here, since that ladder holds just 5.
    if (at == ladder.size())
        return static_cast<int>(0x80000001u);
    // At the top the configured maximum is returned as it stands, so 29.97 is not rounded up to
    // 30.
    if (sameRate(entry, maximum)) {
        n.upperFR = maximum;
        n.lowerFR = at == 0 ? ladder[0] : ladder[at - 1];
    } else if (at == 0) {
        n.lowerFR = ladder[0];
        n.upperFR = ladder.size() > 1 ? ladder[1] : ladder[0];
    } else {
        n.lowerFR = ladder[at - 1];
        n.upperFR = at + 1 < ladder.size() ? ladder[at + 1] : ladder[at];
    }
    return 0;
}

void SpeedController::function() {
    mSeconds = static_cast<uint8_t>(mSeconds + mPeriod);
    if (mSeconds > 59) {
        mSeconds = 0;
        if (++mMinutes > 59) {
            mMinutes = 0;
            if (++mHours > 999999)
                mHours = 0;
        }
    }
    const unsigned speed = mCalc.getAverageSpeed();
    const unsigned buffer = mCalc.getAverageBufferSize();
    const float use = mCalc.getAverageBufferSizeRate();
    // The average covers one timer period, so dividing by its length gives a rate per second.
    const unsigned kbps = speed / mPeriod;
    StreamingConfig* config = StreamingConfig::getInstance();
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    if (!config || !monitor)
        return;
    mMaxBitRate = config->getMaxVideoBitRate();
    config->setCurrentThoughPut(static_cast<int>(kbps));
    config->setCurrentBufferSize(static_cast<int>(buffer));

    // The order of these steps matters. 1500 against a maximum of 1000 gives 150 and is cut to
    // 120; 40 percent with less than 5120 bytes waiting is raised to 100, as little is held back.
    // A stop in progress overrides both with 0, so it is tested last.
    int percent = mMaxBitRate > 0 ? static_cast<int>(kbps * 100.0 / mMaxBitRate) : 0;
    if (percent > 120)
        percent = 120;
    if (percent < 100 && buffer < 5120)
        percent = 100;
    if (monitor->getStoppingLiveStatus())
        percent = 0;
    monitor->onThroughputNotify(percent);

    // fetch_add returns the old value, hence the + 1. Nine calls end here and the tenth goes on,
    // so a period of 1 allows a rate change every ten seconds.
    if (gPeriodCounter.fetch_add(1) + 1 < 10)
        return;
    gPeriodCounter.store(0);

    // The odd modes up to 7 adapt the bit rate, and 2, 3, 6 and 7 the frame rate. Above 3 the
    // buffer decides instead of the throughput, so mode 5 changes the bit rate by buffer level and
    // mode 3 changes both by throughput.
    const int mode = config->getVVideoRate();
    const bool bitRate = mode == 1 || mode == 3 || mode == 5 || mode == 7;
    const bool frameRate = mode == 2 || mode == 3 || mode == 6 || mode == 7;
    Neighbours n;
    if (bitRate) {
        const Neighbours b = bitRateNeighbours(config->getVideoBitRate(), mMaxBitRate);
        n.lowerBR = b.lowerBR;
        n.upperBR = b.upperBR;
    }
    if (frameRate) {
        if (config->getVideoFrameRate() > config->getMaxVideoFrameRate())
            config->setVideoFrameRate(config->getMaxVideoFrameRate());
        frameRateNeighbours(config->getVideoFrameRate(), config->getMaxVideoFrameRate(), n);
    }
    if (mode > 3)
        changeSpeedWithBufferSize(buffer, n, bitRate, frameRate);
    else
        changeSpeed(kbps, n, bitRate, frameRate);
    if (config->getVideoFrameRate() - config->getMaxVideoFrameRate() > 0.001)
        tryToChangeVVideoRate(config->getMaxVideoFrameRate(), frameRate, config->getVideoBitRate(), bitRate);
    LOG_EVENT(6, kModule, 201, "SpeedController BufferUsed:%.1f%%, BufferUsed:%.1fKB", use * 100.0,
              buffer / 1024.0);
    print(kbps, buffer, use);
}

void SpeedController::changeSpeed(unsigned kbps, const Neighbours& n, bool br, bool fr) {
    const int cur = StreamingConfig::getInstance()->getVideoBitRate();
    // Steps down only below the midpoint to the lower rung. With 300 now and neighbours 200 and
    // 400, a throughput of 240 goes down to 200, 350 goes up to 400, and 250 to 300 changes
    // nothing, which keeps the rate from swinging.
    if ((cur + n.lowerBR) * 0.5 > kbps) {
        if (cur > n.lowerBR)
            tryToChangeVVideoRate(n.lowerFR, fr, n.lowerBR, br);
    } else if (static_cast<long long>(kbps) > cur && cur < n.upperBR) {
        tryToChangeVVideoRate(n.upperFR, fr, n.upperBR, br);
    }
}

void SpeedController::changeSpeedWithBufferSize(unsigned buffer, const Neighbours& n, bool br, bool fr) {
    StreamingConfig* config = StreamingConfig::getInstance();
    const int cur = config->getVideoBitRate();
    // Whole kilobytes, rounded down: 5119 bytes count as 4 and so as nearly empty below.
    const unsigned kb = buffer / 1024;
    const int threshold = config->getBufferThreshold();
    // A full buffer lowers the rate at once, while a rise needs three nearly empty readings in a
    // row. Any other reading starts that count again.
    if (static_cast<long long>(kb) >= threshold) {
        if (cur > n.lowerBR)
            tryToChangeVVideoRate(n.lowerFR, fr, n.lowerBR, br);
        gBufferEmptyCounter.store(0);
    } else if (kb < 5) {
        if (gBufferEmptyCounter.fetch_add(1) + 1 >= 3) {
            if (cur < n.upperBR)
                tryToChangeVVideoRate(n.upperFR, fr, n.upperBR, br);
            gBufferEmptyCounter.store(0);
        }
    } else {
        gBufferEmptyCounter.store(0);
    }
}

void SpeedController::tryToChangeVVideoRate(double frameRate, bool frameRateAdapted, int bitRate,
                                            bool bitRateAdapted) {
    StreamingConfig* config = StreamingConfig::getInstance();
    // A neighbour of 0 means the frame rate is on no rung: no frame rate is set from it.
    if (frameRateAdapted && frameRate <= 0)
        frameRateAdapted = false;
    if (bitRateAdapted)
        config->setVideoBitRate(bitRate);
    if (frameRateAdapted)
        config->setVideoFrameRate(frameRate);
    // Sent after both values are stored, and once for the two of them, so the encoder is not
    // updated with only half of a change.
    if (bitRateAdapted || frameRateAdapted)
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->onUpdate(UPDATE_ENCODER_SETTINGS);
}

void SpeedController::print(unsigned kbps, unsigned buffer, float use) {
    StreamingConfig* config = StreamingConfig::getInstance();
    std::printf("%02d: %02d: %02d", mHours, mMinutes, mSeconds);
    // The first ten seconds show dashes in place of figures.
    if (mHours == 0 && mMinutes == 0 && mSeconds < 10)
        std::printf("      ----- Kbps     ----- Bytes  --.- %%\n");
    else
        std::printf("  %4.2f fps  % 5d Kbps  % 5d Kbps  %9d Bytes  %.1f %%\n", config->getVideoFrameRate(),
                    config->getVideoBitRate(), static_cast<int>(kbps), static_cast<int>(buffer), use * 100.0);
}
