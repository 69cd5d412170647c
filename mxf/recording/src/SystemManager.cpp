#include "SystemManager.h"

#include "PowerOff.h"
#include "RecordingConfig.h"
#include "RecordingMonitor.h"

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
