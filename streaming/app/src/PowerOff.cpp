/*
 * Implements the latch that keeps the main thread asleep until power-off, and the start-up and
 * shut-down of the process's singletons around it. The expected order is systemInitialize,
 * waitPowerOff, systemUnInitialize, since the last one deletes the latch that the second sleeps
 * on.
 */
#include <streaming_app/PowerOff.h>

#include <cmnfw/ILogManager.h>
#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_common/DiskMonitor.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_rcc/Command.h>
#include <streaming_rcc/RccServer.h>
#include <streaming_rcc/RccSetting.h>
#include <streaming_rcc/UstreamAccessor.h>

#include <syslog.h>
#include <unistd.h>

#include <new>

PowerOff* PowerOff::mpPowerOff = nullptr;
std::mutex PowerOff::mInstanceMutex;

// False covers both an empty path and a failed unlink, for example when no state was ever saved.
bool deleteLastData() {
    const std::string path = rccLastDataPath();
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

PowerOff* PowerOff::getInstance() {
    if (!mpPowerOff) {
        std::lock_guard<std::mutex> lock(mInstanceMutex);
        if (!mpPowerOff)
            mpPowerOff = new (std::nothrow) PowerOff();
    }
    return mpPowerOff;
}

void PowerOff::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete mpPowerOff;
    mpPowerOff = nullptr;
}

void PowerOff::toPowerOff() {
    std::lock_guard<std::mutex> lock(mMutex);
    mbPowerOff = true;
    mCondition.notify_all();
}

int PowerOff::waitPowerOff() {
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate handles spurious wake-ups and a request that came before the wait. Nothing
    // resets the flag, so later waits return at once.
    mCondition.wait(lock, [this] { return mbPowerOff; });
    if (deleteLastData())
        LOG_EVENT(LOG_INFO, "StreamingServices", 201, "LastData.sav delete success");
    else
        LOG_EVENT(LOG_INFO, "StreamingServices", 301, "LastData.sav delete failure");
    return 1;
}

long SystemManager::systemInitialize() {
    PowerOff::getInstance();
    StreamingConfig::getInstance();
    return 0;
}

long SystemManager::waitPowerOff() {
    // The pointer is null only if the latch could not be allocated; the call then returns without
    // waiting.
    if (PowerOff* p = PowerOff::getInstance())
        p->waitPowerOff();
    return 0;
}

long SystemManager::systemUnInitialize() {
    AVDataQueue::cleanUp();
    PowerOff::cleanUp();
    AVCollector::cleanUp();
    StreamingConfig::cleanUp();
    DiskMonitor::cleanUp();
    ExtControllerFactory::cleanAllInstance();
    UserController::cleanUp();
    RccSettingImExporter::cleanUp();
    UstreamAccessor::cleanUp();
    LOG_EVENT(LOG_INFO, "unInitialize", 902, "StreamingService uninitialize Success");
    return 0;
}
