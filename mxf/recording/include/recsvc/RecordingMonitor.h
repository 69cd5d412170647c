// Bridges a termination signal to the recording: the controller registers itself here, and the signal
// callback stops its recording (waiting for the recording thread) before the process ends. The
// controller unregisters in its destructor, under the same lock, so a signal never reaches a
// controller that is being destroyed.
#pragma once

#include <mutex>

namespace recsvc {

class RecordingController;

class RecordingMonitor {
public:
    static RecordingMonitor* getInstance();
    // The monitor is never destroyed: a signal may arrive at any time.
    static void cleanUp() {}

    void setRecordingController(RecordingController* controller);
    // Clears the controller when it is the given one.
    void clearRecordingController(RecordingController* controller);
    void onSystemSignalCaught();

private:
    RecordingMonitor() = default;
    friend struct RecordingMonitorMaker;

    std::mutex mLock;
    RecordingController* mpRecordingController = nullptr;
};

} // namespace recsvc
