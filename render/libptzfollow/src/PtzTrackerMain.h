// The one tracker object of the process behind IPtzTracker and IAutoTracking: the stored parameters and
// callbacks, and the running tracker with its thread between initSetOffThread and shutdown.
#pragma once

#include "PtzTracker.h"

#include <memory>
#include <mutex>
#include <thread>

namespace PtzTracker {

// Owns the running tracker; the thread runs it through the holder.
class PtzTrackerThreadHolder {
public:
    explicit PtzTrackerThreadHolder(std::shared_ptr<PtzTracker> tracker) : tracker_(std::move(tracker)) {}
    ~PtzTrackerThreadHolder();
    void operator()() { (*tracker_)(); }
    const std::shared_ptr<PtzTracker>& tracker() const { return tracker_; }

private:
    std::shared_ptr<PtzTracker> tracker_;
};

class PtzTrackerMain : public IPtzTracker, public IAutoTracking {
public:
    PtzTrackerMain();
    ~PtzTrackerMain() override;

    int getInterfaceVersion() const override { return 1; }
    bool initSetOffThread() override;
    bool shutdown() override;
    void setInitParam(const PtzTrackerInitParam& param) override;
    void setCallbackProcessFinished(void (*callback)(void*), void* userData) override;
    bool sendInputDataReadyMessage(int bufferIndex, int area) override;
    bool getResult(PtzTrackerResult& result) const override;
    bool getTrackedInput(int& id) const override;

    bool setInitParameter(const AutoTrackingInitParameter& param) override;
    bool setStart(float x, float y) override;
    bool checkStartPosition(bool& isInside, float x, float y) override;
    bool setStop() override;
    bool setInputId(AutoTrackingInputSource id) override;
    bool setTrackingMode(AutoTrackingMode mode) override;
    bool setSettingParameter(const AutoTrackingSettingParameter& param) override;
    bool setRunParameter(const AutoTrackingRunParameter& param) override;
    bool setCallbackProcessFinished(void (*callback)(AutoTrackingStatus)) override;
    bool getInputId(AutoTrackingInputSource& id) const override;
    bool getTrackingMode(AutoTrackingMode& mode) const override;
    bool getInitParameter(AutoTrackingInitParameter& param) const override;
    bool getSettingParameter(AutoTrackingSettingParameter& param) const override;
    bool getRunParameter(AutoTrackingRunParameter& param) const override;

    static std::shared_ptr<PtzTrackerMain> instance(const char* interfaceName);
    static const AutoTrackingInitParameter kDefaultInit;

private:
    // The running tracker, or none (logged as "thread is not exist").
    std::shared_ptr<PtzTracker> running(const char* method) const;
    // The same for the calls the renderer makes once per frame: without a thread, only the first call
    // of such a spell logs; the spell's end (a thread set off, or the object gone) logs how many calls
    // it had. A tracker that is never started then costs two lines, not one a frame.
    std::shared_ptr<PtzTracker> runningPerFrame(const char* method) const;
    // Ends a spell of per-frame calls without a thread (called with mutex_ held).
    void endNoThreadSpell(const char* why) const;
    void stopThread(std::shared_ptr<PtzTrackerThreadHolder>& holder, std::unique_ptr<std::thread>& thread);

    // Serialises initSetOffThread and shutdown with each other.
    std::mutex lifecycleMutex_;
    // Guards everything below: shutdown on the GUI thread must not free the tracker while the renderer's
    // thread forwards a frame or reads the result.
    mutable std::mutex mutex_;
    std::shared_ptr<PtzTrackerThreadHolder> holder_;
    std::unique_ptr<std::thread> thread_;
    void (*frameCallback_)(void*) = nullptr;
    void* frameUserData_ = nullptr;
    void (*statusCallback_)(AutoTrackingStatus) = nullptr;
    PtzTrackerInitParam initParam_;
    AutoTrackingInitParameter initParameter_;
    bool isInitParamSet_ = false;
    bool isInitParameterSet_ = false;
    bool isThreadRunning_ = false;
    // Per-frame calls of the current spell without a thread, and the method that began it.
    mutable unsigned long noThreadCalls_ = 0;
    mutable const char* noThreadMethod_ = nullptr;
};

} // namespace PtzTracker
