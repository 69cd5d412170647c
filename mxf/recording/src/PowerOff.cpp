/*
 * A flag under a mutex, paired with a condition variable; nothing clears the flag, so once set,
 * every later wait on the same instance returns at once.
 */
#include <recsvc/PowerOff.h>

#include <cmnfw/Singleton.h>

namespace recsvc {

struct PowerOffMaker {
    static PowerOff* make() { return new PowerOff(); }
};

namespace {
LazySingleton<PowerOff> gPowerOff;
}

PowerOff* PowerOff::getInstance() {
    return gPowerOff.get([] { return PowerOffMaker::make(); });
}

void PowerOff::cleanUp() {
    gPowerOff.reset();
}

void PowerOff::toPowerOff() {
    std::lock_guard<std::mutex> lock(mLock);
    mPowerOff = true;
    mCondition.notify_all();
}

bool PowerOff::waitPowerOff() {
    std::unique_lock<std::mutex> lock(mLock);
    // The predicate covers both spurious wake-ups and a flag set before the wait.
    mCondition.wait(lock, [this] { return mPowerOff; });
    return true;
}

} // namespace recsvc
