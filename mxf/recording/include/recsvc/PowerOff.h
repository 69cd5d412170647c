// The power-off latch: the main thread waits in waitPowerOff until powerOffRecording sets it. A
// power-off set before the wait begins ends the wait at once.
#pragma once

#include <condition_variable>
#include <mutex>

namespace recsvc {

class PowerOff {
public:
    static PowerOff* getInstance();
    static void cleanUp();

    void toPowerOff();
    bool waitPowerOff();

private:
    PowerOff() = default;
    friend struct PowerOffMaker;

    bool mPowerOff = false;
    std::mutex mLock;
    std::condition_variable mCondition;
};

} // namespace recsvc
