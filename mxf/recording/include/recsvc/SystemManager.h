// The recording service process's start-up, power-off wait and shut-down steps.
#pragma once

namespace recsvc {

class SystemManager {
public:
    virtual ~SystemManager() = default;
    long systemInitialize();
    // Blocks until powerOffRecording releases the power-off latch.
    long waitPowerOff();
    // Deletes the configuration; the caller has ended every thread that reads it.
    long systemUnInitialize();
};

} // namespace recsvc
