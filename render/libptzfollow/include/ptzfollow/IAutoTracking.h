// The user side of the tracker, used by the main panel: start at a touched point, stop, the tracked
// input and mode, the parameter records, and the status after each frame. The one tracker object of the
// process also serves IPtzTracker.
#pragma once

#include <ptzfollow/IPtzTracker.h>

namespace PtzTracker {

class PTZFOLLOW_EXPORT IAutoTracking {
public:
    virtual ~IAutoTracking() = default;
    virtual int getInterfaceVersion() const = 0;
    virtual bool initSetOffThread() = 0;
    virtual bool shutdown() = 0;
    virtual bool setInitParameter(const AutoTrackingInitParameter& param) = 0;
    virtual bool setStart(float x, float y) = 0;
    virtual bool checkStartPosition(bool& isInside, float x, float y) = 0;
    virtual bool setStop() = 0;
    virtual bool setInputId(AutoTrackingInputSource id) = 0;
    virtual bool setTrackingMode(AutoTrackingMode mode) = 0;
    virtual bool setSettingParameter(const AutoTrackingSettingParameter& param) = 0;
    virtual bool setRunParameter(const AutoTrackingRunParameter& param) = 0;
    // Runs on the tracker thread after each processed frame.
    virtual bool setCallbackProcessFinished(void (*callback)(AutoTrackingStatus)) = 0;
    virtual bool getInputId(AutoTrackingInputSource& id) const = 0;
    virtual bool getTrackingMode(AutoTrackingMode& mode) const = 0;
    virtual bool getInitParameter(AutoTrackingInitParameter& param) const = 0;
    virtual bool getSettingParameter(AutoTrackingSettingParameter& param) const = 0;
    virtual bool getRunParameter(AutoTrackingRunParameter& param) const = 0;

    static std::shared_ptr<IAutoTracking> createInstance();
    static const char* getVersion();
};

} // namespace PtzTracker
