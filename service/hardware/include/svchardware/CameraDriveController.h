// The camera drive: the one state machine, run once per tick on the hardware control thread, that
// talks to the PTZ cameras on the card's camera port. It sends at most one queued command per tick
// (two snapshot recalls), classifies the one camera packet read in that tick, retries, times out and
// reports results through the in-process camera receiver (object 10000). Other threads only add work:
// the camera queue, the recall slots and the auto-tracking requests, each under its own lock.
#pragma once

#include <svchardware/CameraFamily.h>
#include <svchardware/HardwareControlThread.h>
#include <svchardware/UcAvioGetFifo.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <mutex>

class ICameraCommandReceiver;

// What one tick brought, in the order the rules are tested.
enum CameraDriveEvent : int {
    CameraDriveEvent_Unknown = -1,
    CameraDriveEvent_None = 0,
    CameraDriveEvent_Ack = 1,
    CameraDriveEvent_Complete = 2,
    CameraDriveEvent_Error = 3,
    CameraDriveEvent_Broadcast = 4,
    CameraDriveEvent_NoCamera = 5,
    CameraDriveEvent_Timeout = 6,
};

namespace CameraDriveDebug {
const char* GetEventName(int event);
}

struct CameraDriveParam_t {
    CommandInvoke* commandInvoke = nullptr;
    ICameraCommandReceiver* receiver = nullptr;
    _MCSCommonProtocol replyPacket{};
    bool isReplyReceived = false;
    // Byte n of the reply body (the VISCA bytes inside the switcher-board frame).
    const unsigned char* reply() const {
        return reinterpret_cast<const unsigned char*>(&replyPacket) + kCameraBodyOffset;
    }
};

class CameraDrive;

// The drive counters every state shares (one command in flight at a time).
struct CameraDriveCounters {
    uint32_t mStateCount = 0;
    uint32_t mTimeoutCount = 0;
    bool mIsFirstAction = false;
    bool mIsTimeout = false;
    bool mIsFatalError = false;
    bool mIsCameraBusy = false;
};

// The manager of the drives: the queue, the receiver and the card, the active drive, and the request
// slots other threads fill. One per drive controller (the back-end makes one).
class CameraDriveManager {
public:
    CameraDriveManager(CommandInvoke& queue, ICameraCommandReceiver& receiver,
                       boost::shared_ptr<J4Avio::IJ4AvioControl> control, J4Avio::UcAvioGetFifo& fifo);
    ~CameraDriveManager();
    CameraDriveManager(const CameraDriveManager&) = delete;
    CameraDriveManager& operator=(const CameraDriveManager&) = delete;

    // Auto-tracking requests (any thread).
    void AutoTrack_SetCommand(const CameraAutoTrackCommand& command);
    bool AutoTrack_TryGetStartRequest(CameraAutoTrackCommand& out);
    bool AutoTrack_TryPeekStartRequest(CameraAutoTrackCommand& out);
    bool AutoTrack_IsStartRequested();
    void AutoTrack_ClearStartRequest();
    bool AutoTrack_IsStopRequested();
    void AutoTrack_ClearStopRequest();
    bool AutoTrack_IsStoppedNotify();
    void AutoTrack_ClearStoppedNotify();
    bool AutoTrack_TryGetEngineRelativeRequest(CameraAutoTrackCommand& out);
    bool AutoTrack_TryGetEngineDriveRequest(CameraAutoTrackCommand& out);
    void AutoTrack_ClearEngineRequest();

    // Snapshot recalls: one slot per camera address (any thread).
    void SelectSnapShot_SetReq(HardwareControlCommand* command);
    boost::shared_ptr<HardwareControlCommand> SelectSnapShot_GetReq();
    bool SelectSnapShot_IsRequested();
    static unsigned SelectSnapShot_getReqBit(unsigned n) { return n > 7 ? 0u : 1u << n; }

    // The drive thread's operations.
    void ExecuteCommand();
    void ExecuteCommand(boost::shared_ptr<HardwareControlCommand> command);
    void ExitDrive(bool quiet);
    void ExitDriveForRetry(bool quiet);
    void updateDriveParam(CameraDriveParam_t& param);
    void HandleTick(CameraDriveParam_t& param);

    // State the drives share (drive thread only).
    CommandInvoke& queue() { return mQueue; }
    ICameraCommandReceiver& receiver() { return mReceiver; }
    CameraDriveCounters& counters() { return mCounters; }
    int currentCommandType() const { return mCurrentCommandType; }
    void setCurrentCommandType(int type) { mCurrentCommandType = type; }
    int& retryCount() { return mRetryCount; }
    CameraDrive* currentDrive() const { return mCurrentDrive; }
    void startDrive(CameraDrive* drive, int commandType, bool quiet);

    // The drives, by their log names ("Nop", "Init", ...).
    struct Drives;
    Drives& drives() { return *mDrives; }
    // The active drive's name and state name (tests and logs).
    const char* currentDriveName() const;
    const char* currentStateName() const;

private:
    CommandInvoke& mQueue;
    ICameraCommandReceiver& mReceiver;
    boost::shared_ptr<J4Avio::IJ4AvioControl> mControl;
    J4Avio::UcAvioGetFifo& mFifo;
    CameraDrive* mCurrentDrive = nullptr;
    int mCurrentCommandType = -1;
    int mRetryCount = 0;
    CameraDriveCounters mCounters;

    std::mutex mSnapShotMutex;
    boost::shared_ptr<HardwareControlCommand> mSnapShotReq[8];
    unsigned mSnapShotReqBits = 0;

    std::mutex mStartMutex;
    CameraAutoTrackCommand mStartReq;
    bool mStartReqPresent = false;
    std::mutex mStopMutex;
    bool mIsStopReq = false;
    std::mutex mStoppedMutex;
    bool mIsStoppedNotify = false;
    std::mutex mEngineMutex;
    CameraAutoTrackCommand mRelativeReq, mDriveReq;
    bool mRelativeReqPresent = false, mDriveReqPresent = false;

    std::unique_ptr<Drives> mDrives;
};

// The drive as the hardware control thread runs it.
class CameraDriveController : public ICameraDrive {
public:
    CameraDriveController(CommandInvoke& queue, ICameraCommandReceiver& receiver,
                          boost::shared_ptr<J4Avio::IJ4AvioControl> control, J4Avio::UcAvioGetFifo& fifo);
    ~CameraDriveController() override;

    // One tick: read at most one camera packet, let the active drive judge it, then act.
    void HandleCameraCommand(bool field) override;
    void AddCameraCommand(HardwareControlCommand* command) override;
    void SetAutoTrackCommand(const CameraAutoTrackCommand& command) override;

    CameraDriveManager& manager() { return *mManager; }

    // The camera family as the hardware control thread makes it (its queue and this drive), and the
    // call that plugs it in again after a test replaced it.
    static HardwareControlThread::CameraQueueFactory queueFactory();
    static HardwareControlThread::CameraDriveFactory driveFactory();
    static void installCameraFamily();

private:
    CameraDriveParam_t mParam;
    std::unique_ptr<CameraDriveManager> mManager;
};
