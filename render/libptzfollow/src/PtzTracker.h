// The running tracker: its function-call operator is the tracker thread's body. The interface side
// writes user copies and requests under one mutex per group; the thread takes them over once per cycle,
// decimates the frame, runs the spot API, drives the camera, publishes the result and calls back.
#pragma once

#include <ptzfollow/IAutoTracking.h>
#include <ptzfollow/ICameraControl.h>
#include <ptzfollow/spotTracking.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace PtzTracker {

// PtzTrackerMain builds a fresh one in initSetOffThread and lets it go after shutdown. Ownership
// is shared: the thread's holder keeps one reference and a forwarded call holds another while it
// runs, so a call already under way when shutdown begins still has a live object.
class PtzTracker {
public:
    PtzTracker(const PtzTrackerInitParam& initParam, const AutoTrackingInitParameter& initParameter);
    ~PtzTracker();

    // Entered through PtzTrackerThreadHolder on the thread that initSetOffThread creates. The
    // callbacks are installed before that, so the first cycle can already use them.
    void operator()();
    // Blocks until the thread has started its cycle (or the bound passed); true when it did.
    bool waitInitFinished();
    // Has to come before the join, which would otherwise wait for a cycle nobody has ended. It can
    // also be called on the tracker thread itself, when the last owner lets go inside a callback.
    void shutdown();

    // The two overloads fill separate slots, so a frame callback with its user data and a status
    // callback can both be installed. PtzTrackerMain calls each only with a non-null function.
    void setCallbackProcessFinished(void (*callback)(void*), void* userData);
    void setCallbackProcessFinished(void (*callback)(AutoTrackingStatus));
    void sendInputDataReadyMessage(int bufferIndex, int area);
    void setTargetCenterPoint(float x, float y);
    void setStop();
    // False means the id was refused; PtzTrackerMain hands that to its caller as a failure.
    bool setInputId(int id);
    void setTrackingMode(AutoTrackingMode mode);
    void setSettingParameter(const AutoTrackingSettingParameter& param);
    void setRunParameter(const AutoTrackingRunParameter& param);
    void getInputId(AutoTrackingInputSource& id) const;
    void getTrackingMode(AutoTrackingMode& mode) const;
    void getInitParameter(AutoTrackingInitParameter& param) const;
    void getSettingParameter(AutoTrackingSettingParameter& param) const;
    void getRunParameter(AutoTrackingRunParameter& param) const;
    void getResult(PtzTrackerResult& result) const;
    void checkStartPosition(bool& isInside, float x, float y);

    static const AutoTrackingRunParameter kDefaultRun;
    static const AutoTrackingSettingParameter kDefaultSetting;

private:
    // The processing size comes from the working copy and is read without initMutex_, so these two
    // belong to the tracker thread's side.
    int processingWidth() const { return initWork_.processing_image_size_x; }
    int processingHeight() const { return initWork_.processing_image_size_y; }
    void takeOver();
    void stopStep();
    void runParameterStep();
    void trackingStep();
    void framingStep(bool track);
    void setSpotTargetAt(float guiX, float guiY);
    void runSpotOnFrame();
    void driveCamera();
    void resultStep();
    void resetLocalState();
    void resetResult();
    int toPixelX(float g) const;
    int toPixelY(float g) const;
    void logParameters();

    bool isIdle_ = true;

    // This mutex and the other mutable ones can be locked from the const getters.
    mutable std::mutex initMutex_;
    AutoTrackingInitParameter initUser_;
    AutoTrackingInitParameter initWork_;
    PtzTrackerInitParam frameParam_;

    mutable std::mutex runMutex_;
    AutoTrackingRunParameter runUser_;
    AutoTrackingRunParameter runWork_;

    mutable std::mutex settingMutex_;
    AutoTrackingSettingParameter settingUser_;
    AutoTrackingSettingParameter settingWork_;

    std::atomic<bool> isRunning_{false};
    // A default-constructed id stands for no thread.
    std::atomic<std::thread::id> threadId_{};
    bool finalizeOnExit_ = false; // tracker thread only

    mutable std::mutex requestMutex_;
    bool isStartRequested_ = false;
    float startPoint_[2] = {0, 0};
    bool isStopRequested_ = false;
    float targetPoint_[2] = {0, 0};
    bool isStartPending_ = false;
    bool isStopping_ = false;

    mutable std::mutex inputIdMutex_;
    int inputId_ = 5;

    // The flag goes with the condition variable: a waiter that tests it is not misled by a
    // spurious wakeup, nor does it miss a start signalled before it began to wait.
    std::mutex initFinishedMutex_;
    std::condition_variable initFinishedCondition_;
    bool initFinished_ = false;

    std::mutex shutdownMutex_;
    std::condition_variable shutdownCondition_;
    bool shutdownFlag_ = false;

    mutable std::mutex resultMutex_;
    PtzTrackerResult published_;
    PtzTrackerResult working_;
    AutoTrackingStatus callbackStatus_ = AUTO_TRACKING_STATUS_READY;
    _SpotResult spotResult_{};
    int trackingStatus_ = 0;

    mutable std::mutex modeMutex_;
    // Both copies begin with the same mode, so the getter and the thread agree even before the
    // first takeover.
    AutoTrackingMode modeUser_ = AUTO_TRACKING_MODE_FRAMING;
    AutoTrackingMode modeWork_ = AUTO_TRACKING_MODE_FRAMING;

    std::mutex inputMutex_;
    std::condition_variable inputCondition_;
    bool inputDataReady_ = false;
    int inputDataIndex_ = 0;
    int stepX_ = 0;
    int stepY_ = 0;

    mutable std::mutex targetSizeMutex_;
    int spotTargetSize_[2] = {0, 0};

    std::shared_ptr<CameraControl::ICameraForAte> camera_;
    CameraControl::CameraSettingParameter cameraSetting_{};
    bool isReached_ = false;

    // Guards both callback slots and the user data, since a function must not be paired with
    // another registration's data.
    std::mutex callbackMutex_;
    void (*frameCallback_)(void*) = nullptr;
    void* frameUserData_ = nullptr;
    void (*statusCallback_)(AutoTrackingStatus) = nullptr;
};

} // namespace PtzTracker
