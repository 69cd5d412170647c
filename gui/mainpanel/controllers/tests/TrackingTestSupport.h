// Pieces of the scene, input and camera tests: a fake back-end factory that also serves the scene,
// input, camera, camera-snapshot and snapshot services, and a fake PTZ tracking library whose tracker
// and camera control record every call and can emit camera commands and status reports from a thread
// of their own, as the library's tracker thread does.
#pragma once

#include <mainpaneltest/ControllerTestSupport.h>

#include <ptzfollow/IAutoTracking.h>
#include <ptzfollow/ICameraControl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ctltest {

class WideFactory : public FakeFactory {
public:
    explicit WideFactory(FakeBackEnd& backEnd) : FakeFactory(backEnd), mBackEnd(backEnd) {}
    void createInstance(long id, void** out) override;

private:
    FakeBackEnd& mBackEnd;
};

// One recorded call: its name and its values as text.
struct LibCall {
    std::string name;
    std::string args;
    bool operator==(const LibCall& o) const { return name == o.name && args == o.args; }
};
std::ostream& operator<<(std::ostream& os, const LibCall& c);

class FakeTrackingLibrary {
public:
    static FakeTrackingLibrary& get();

    std::vector<LibCall> calls() const;
    void clear();
    void record(std::string name, std::string args = {});
    // What checkStartPosition answers.
    std::atomic<bool> startPossible{true};

    // The registered callbacks (null until the bridges are built).
    void (*statusCallback)(PtzTracker::AutoTrackingStatus) = nullptr;
    void (*viscaCallback)(const CameraControl::CameraSendParameter&) = nullptr;
    void (*replyCallback)(const CameraControl::CameraSendParameter&) = nullptr;

    // Emits n commands (kind 1, pan speed = its number, tilt speed = -its number) at the given rate
    // from a thread of its own; join() waits for it.
    void emitCommands(int n, int hz);
    void emitStatuses(std::vector<PtzTracker::AutoTrackingStatus> statuses);
    void join();

private:
    mutable std::mutex mLock;
    std::vector<LibCall> mCalls;
    std::thread mThread;
};

} // namespace ctltest
