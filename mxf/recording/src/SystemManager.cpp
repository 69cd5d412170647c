#include <recsvc/SystemManager.h>

#include <recsvc/ClipSalvage.h>
#include <recsvc/PowerOff.h>
#include <recsvc/RecordingConfig.h>
#include <recsvc/RecordingMonitor.h>

#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/Utf8.h>

namespace recsvc {

long SystemManager::systemInitialize() {
    // Before any request: a recording that a crash or a power cut ended is salvaged and listed again.
    if (IPathManagerEx* paths = IPathManagerEx::getInstance()) {
        std::string folder;
        if (utf8::ws2s(paths->getMXFsPath(), folder))
            ClipSalvage(folder).run();
    }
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
