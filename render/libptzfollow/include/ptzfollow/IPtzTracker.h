// The frame side of the tracker, used by the renderer: frame geometry and buffers, a message per ready
// frame, and the result to draw. The one tracker object of the process also serves IAutoTracking.
#pragma once

#include <ptzfollow/PtzTrackerTypes.h>

#include <memory>

#define PTZFOLLOW_EXPORT __attribute__((visibility("default")))

namespace PtzTracker {

class PTZFOLLOW_EXPORT IPtzTracker {
public:
    virtual ~IPtzTracker() = default;
    virtual int getInterfaceVersion() const = 0;
    virtual bool initSetOffThread() = 0;
    virtual bool shutdown() = 0;
    virtual void setInitParam(const PtzTrackerInitParam& param) = 0;
    // Runs on the tracker thread after each processed frame.
    virtual void setCallbackProcessFinished(void (*callback)(void*), void* userData) = 0;
    virtual bool sendInputDataReadyMessage(int bufferIndex, int area) = 0;
    virtual bool getResult(PtzTrackerResult& result) const = 0;
    // The input the tracker follows, for the renderer's every frame: like the two calls above it writes
    // no entry line (the auto-tracking face's getInputId writes one per call).
    virtual bool getTrackedInput(int& id) const = 0;

    static std::shared_ptr<IPtzTracker> createInstance();
    static const char* getVersion();
};

} // namespace PtzTracker
