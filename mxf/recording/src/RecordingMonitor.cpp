/*
 * Lets the signal path reach the current RecordingController through one process-wide object. The
 * controller is set and cleared under mLock, and the signal's stop holds the same lock, so
 * clearing waits until that stop has returned.
 */
#include <recsvc/RecordingMonitor.h>

#include <recsvc/RecordingController.h>

#include <cmnfw/Singleton.h>

namespace recsvc {

struct RecordingMonitorMaker {
    static RecordingMonitor* make() { return new RecordingMonitor(); }
};

namespace {
LazySingleton<RecordingMonitor> gMonitor;
}

RecordingMonitor* RecordingMonitor::getInstance() {
    return gMonitor.get([] { return RecordingMonitorMaker::make(); });
}

void RecordingMonitor::setRecordingController(RecordingController* controller) {
    std::lock_guard<std::mutex> lock(mLock);
    mpRecordingController = controller;
}

void RecordingMonitor::clearRecordingController(RecordingController* controller) {
    std::lock_guard<std::mutex> lock(mLock);
    // Only the registered controller can clear the entry; a late call by an older one leaves its
    // successor in place.
    if (mpRecordingController == controller)
        mpRecordingController = nullptr;
}

void RecordingMonitor::onSystemSignalCaught() {
    std::lock_guard<std::mutex> lock(mLock);
    // The recording ends whole and the recorder goes with its threads: the process ends next.
    if (mpRecordingController)
        mpRecordingController->stopAndReleaseRecorder();
}

} // namespace recsvc
