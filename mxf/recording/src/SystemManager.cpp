#include <recsvc/SystemManager.h>

#include <recsvc/PowerOff.h>
#include <recsvc/RecordingConfig.h>
#include <recsvc/RecordingMonitor.h>

namespace recsvc {

long SystemManager::systemInitialize() {
    return 0;
}

long SystemManager::waitPowerOff() {
    if (PowerOff* power = PowerOff::getInstance())
        power->waitPowerOff();
    return 0;
}

long SystemManager::systemUnInitialize() {
    RecordingConfig::cleanUp();
    RecordingMonitor::cleanUp();
    return 0;
}

} // namespace recsvc
