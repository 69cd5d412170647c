#include <svchardware/CameraDriveController.h>

#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>

#include "CameraDriveStates.h"

#include <J4Avio/mcs_frame.h>
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <syslog.h>

namespace T = CameraCommandType;

namespace CameraDriveDebug {
const char* GetEventName(int event) {
    switch (event) {
    case CameraDriveEvent_Unknown:
        return "Unknown";
    case CameraDriveEvent_None:
        return "None";
    case CameraDriveEvent_Ack:
        return "Ack";
    case CameraDriveEvent_Complete:
        return "Complete";
    case CameraDriveEvent_Error:
        return "Error";
    case CameraDriveEvent_Broadcast:
        return "Broadcast";
    case CameraDriveEvent_NoCamera:
        return "NoCamera";
    case CameraDriveEvent_Timeout:
        return "Timeout";
    default:
        return "--NoName--";
    }
}
} // namespace CameraDriveDebug

// ---- machinery

int CameraDrive::getEvent(const CameraDriveCounters& c, const CameraDriveParam_t& p) {
    if (c.mIsTimeout)
        return CameraDriveEvent_Timeout;
    if (!p.isReplyReceived)
        return CameraDriveEvent_None;
    const unsigned char* b = p.reply();
    switch (b[1] & 0xF0) {
    case 0x40:
        return CameraDriveEvent_Ack;
    case 0x50:
        return CameraDriveEvent_Complete;
    case 0x60:
        return CameraDriveEvent_Error;
    default:
        break;
    }
    if (b[0] == 0x88)
        return CameraDriveEvent_Broadcast;
    if ((b[0] & 0xF0) == 0x80 && (b[0] & 0x0F) >= 1 && (b[0] & 0x0F) <= 7)
        return CameraDriveEvent_NoCamera;
    return CameraDriveEvent_Unknown;
}

const char* CameraDrive::GetStateName(int state) const {
    return state >= 0 && state < static_cast<int>(mStates.size()) ? mStates[state] : "--NoName--";
}

void CameraDrive::ChangeState(int state, bool quiet) {
    const int old = mState;
    mState = state;
    CameraDriveCounters& k = c();
    k.mStateCount = 0;
    k.mTimeoutCount = 0;
    k.mIsFirstAction = true;
    k.mIsFatalError = false;
    k.mIsCameraBusy = false;
    if (quiet || (old == 0 && state == 0))
        return;
    LOG_EVENT(LOG_INFO, "Camera", 245, "ChangeState [%-25s] [%-20s] %-15s -> %-15s",
              CameraControlCommand::GetName(m.currentCommandType()), mDriveName, GetStateName(old),
              GetStateName(state));
}

void CameraDrive::Check(CameraDriveParam_t& p) {
    CameraDriveCounters& k = c();
    ++k.mStateCount;
    k.mIsTimeout = false;
    if (k.mTimeoutCount != 0 && --k.mTimeoutCount == 0)
        k.mIsTimeout = true;
    check(mState, p);
}

void CameraDrive::Action(CameraDriveParam_t& p) {
    action(mState, p);
    c().mIsFirstAction = false;
}

void CameraDrive::linkLost() {
    HardwareControlCommand* next = head();
    if (next && next->mType == T::Init_IfClear)
        return;
    HardwareCommandDefine::tagHardwareCommand* r =
        syntheticReport(T::Inq_Power_NoLog, {0x88, 0x09, 0x04, 0x00, 0xFF});
    m.receiver().receiveCameraLinkStatus(r);
    delete r;
    m.queue().cleanAllCommandQueue();
}

HardwareCommandDefine::tagHardwareCommand* CameraDrive::replyReport(int type, const CameraDriveParam_t& p) {
    auto* r = new HardwareCommandDefine::tagHardwareCommand;
    r->iType = type;
    std::memcpy(r->packet, &p.replyPacket, sizeof r->packet);
    const unsigned char* frame = reinterpret_cast<const unsigned char*>(&p.replyPacket);
    const int length = ((frame[2] << 8) | frame[3]) + 6;
    r->iLength = length > static_cast<int>(sizeof r->packet) ? static_cast<int>(sizeof r->packet) : length;
    return r;
}

HardwareCommandDefine::tagHardwareCommand*
CameraDrive::syntheticReport(int type, std::initializer_list<unsigned char> body) {
    auto* r = new HardwareCommandDefine::tagHardwareCommand;
    r->iType = type;
    const int n = mcs::buildFrame(r->packet, sizeof r->packet, mcs::IDS_CAMERA, body.begin(), body.size());
    r->iLength = n > 0 ? n : 0;
    return r;
}

void CameraDrive::log(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LOG_EVENT(LOG_INFO, "Camera", 200, "%s", text);
}

namespace {

void deliver(void (ICameraCommandReceiver::*method)(HardwareCommandDefine::tagHardwareCommand*),
             ICameraCommandReceiver& receiver, HardwareCommandDefine::tagHardwareCommand* r) {
    // The in-process link copies the record into its event.
    (receiver.*method)(r);
    delete r;
}

// ---- Nop: dispatch, and the idle power poll

class NopDrive : public CameraDrive {
public:
    enum { Idle, StatusCheck };
    explicit NopDrive(CameraDriveManager& m) : CameraDrive(m, "Nop", {"Idle", "StatusCheck"}) {}
    void Start(bool quiet) override { ChangeState(Idle, quiet); }

protected:
    void check(int state, CameraDriveParam_t&) override {
        if (state != Idle)
            return;
        CameraDriveManager::Drives& d = m.drives();
        HardwareControlCommand* h = head();
        if (h) {
            const int type = h->mType;
            CameraDrive* next = nullptr;
            bool quiet = false;
            if (type >= T::Init_IfClear && type <= T::Init_Inq_PanTiltStatus) {
                next = d.init.get();
            } else if (type == T::Init_Inq_PowerRecheck) {
                next = d.init.get();
            } else if ((type >= T::Init_Inq_BackLight && type <= T::Init_Inq_ColorLevel) ||
                       (type >= T::Inq_BackLight && type <= T::Inq_WhiteColorLevel)) {
                next = d.inquiry.get();
            } else if (type == T::PowerOn || type == T::PowerOff || type == T::SnapShot || type == T::Tally ||
                       (type >= T::PanTiltDrive && type <= T::BGainLevel)) {
                next = d.normal.get();
            } else if (type == T::Inq_Power || type == T::Inq_Power_NoLog) {
                next = d.powerInquiry.get();
                quiet = true;
            } else if (type == T::PanTiltLimit) {
                next = d.panTiltLimit.get();
            }
            if (next) {
                m.startDrive(next, type, quiet);
                return;
            }
            // A head nothing can serve would hold back every later camera command for good.
            LOG_EVENT(LOG_INFO, "Camera", 246, "CameraDrive: dropped a queued command of unknown type %d",
                      type);
            drop();
        }
        if (m.SelectSnapShot_IsRequested()) {
            HardwareControlCommand* now = head();
            m.startDrive(d.selectSnapShot.get(), now ? now->mType : 0, false);
        } else if (m.AutoTrack_IsStartRequested()) {
            m.startDrive(d.autoTrack.get(), -1, false);
        } else if (c().mStateCount > 600) {
            ChangeState(StatusCheck, true);
        }
    }
    void action(int state, CameraDriveParam_t&) override {
        if (state != StatusCheck)
            return;
        if (CameraNotifyCenter::GetInstance().IsCameraInitializing()) {
            ChangeState(Idle, true);
            return;
        }
        for (unsigned camera = 1; camera <= 7; ++camera)
            if (CameraNotifyCenter::GetInstance().IsCameraConnected(camera))
                m.queue().pushFront(
                    CameraCommandMaker::createInquiryCommand(T::Inq_Power_NoLog, static_cast<int>(camera)),
                    false);
        exit(true);
    }
};

// ---- Init: the initialisation steps the devices controller queued

class InitDrive : public CameraDrive {
public:
    enum { Idle, Run, Complete, PanTiltStatusRetry, TimeoutError };
    explicit InitDrive(CameraDriveManager& m)
        : CameraDrive(m, "Init", {"Idle", "Run", "Complete", "PanTiltStatusRetry", "TimeoutError"}) {}

protected:
    void check(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            switch (event(p)) {
            case CameraDriveEvent_None:
                return;
            case CameraDriveEvent_Timeout:
                ChangeState(TimeoutError, false);
                return;
            default:
                ChangeState(Complete, false);
                return;
            }
        case PanTiltStatusRetry:
            ChangeState(Run, false);
            return;
        default:
            return;
        }
    }
    void action(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            if (first())
                send(headType() == T::Init_Inq_PowerRecheck ? 60 : 600);
            return;
        case Complete:
            complete(p);
            return;
        case TimeoutError:
            timeoutError();
            return;
        default:
            return;
        }
    }

private:
    void complete(CameraDriveParam_t& p) {
        const int type = headType();
        const unsigned char* b = p.reply();
        if (type == T::Init_Inq_Power && CameraSetup::powerControlAuto() && b[1] == 0x50 && b[2] == 0x03) {
            // Standby: power the camera on; the inquiry stays queued and is asked again afterwards.
            m.queue().pushFront(CameraCommandMaker::createPowerCommand(b[0] / 16 - 8, true), false);
            exit();
            return;
        }
        if (type == T::Init_Inq_PanTiltStatus && (b[0] & 0xF0) != 0x80 && (b[2] & 0x30) == 0x10) {
            LOG_EVENT(LOG_INFO, "Camera", 41,
                      "parsePanTiltStatusCommand, Camera is initializing, send this command again");
            if (m.retryCount() != 3600) {
                ++m.retryCount();
                ChangeState(PanTiltStatusRetry, false);
                return;
            }
        }
        if (type == T::Init_Inq_Version || type == T::Init_Inq_Power || type == T::Init_Inq_PanTiltStatus)
            deliver(&ICameraCommandReceiver::receiveCameraInit, m.receiver(), replyReport(type, p));
        drop();
        exit();
    }
    void timeoutError() {
        if (headType() == T::Init_Inq_PowerRecheck) {
            // The first re-check without a reply ends the initialisation: no camera answers.
            deliver(&ICameraCommandReceiver::receiveCameraInit, m.receiver(),
                    syntheticReport(T::Init_Inq_PanTiltStatus, {0x88, 0x09, 0x06, 0x10, 0xFF}));
            m.queue().cleanAllCommandQueue();
        } else {
            for (int camera = 1; camera <= 7; ++camera)
                m.queue().pushFront(
                    CameraCommandMaker::createInquiryCommand(T::Init_Inq_PowerRecheck, camera), false);
        }
        exit();
    }
};

// ---- Inquiry and PowerInquiry: one inquiry, its reply reported

class InquiryDriveBase : public CameraDrive {
public:
    enum { Idle, Run, Complete, Error, TimeoutError };
    InquiryDriveBase(CameraDriveManager& m, const char* name)
        : CameraDrive(m, name, {"Idle", "Run", "Complete", "Error", "TimeoutError"}) {}

protected:
    // The end states: the reply reported, the inquiry dropped; a time-out loses the link.
    void finish(int state, CameraDriveParam_t& p,
                void (ICameraCommandReceiver::*report)(HardwareCommandDefine::tagHardwareCommand*),
                bool quiet) {
        if (state == Complete)
            deliver(report, m.receiver(), replyReport(headType(), p));
        else if (state != Error && state != TimeoutError)
            return;
        drop();
        if (state == TimeoutError)
            linkLost();
        exit(quiet);
    }
};

class InquiryDrive : public InquiryDriveBase {
public:
    explicit InquiryDrive(CameraDriveManager& m) : InquiryDriveBase(m, "Inquiry") {}

protected:
    void check(int state, CameraDriveParam_t& p) override {
        if (state != Run)
            return;
        switch (event(p)) {
        case CameraDriveEvent_None:
            return;
        case CameraDriveEvent_Complete:
        case CameraDriveEvent_NoCamera:
            ChangeState(Complete, false);
            return;
        case CameraDriveEvent_Error:
            c().mIsCameraBusy = false;
            c().mTimeoutCount = 0;
            // Not executable yet: asked again in this tick's action, for a while.
            if (p.reply()[2] == 0x41 && c().mStateCount <= 180)
                return;
            ChangeState(Error, false);
            return;
        case CameraDriveEvent_Timeout:
            ChangeState(TimeoutError, false);
            return;
        default:
            ChangeState(Error, false);
            return;
        }
    }
    void action(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            if (!c().mIsCameraBusy) {
                c().mIsCameraBusy = true;
                send(60);
            }
            return;
        default:
            finish(state, p, &ICameraCommandReceiver::receiveCameraSetting, false);
            return;
        }
    }
};

class PowerInquiryDrive : public InquiryDriveBase {
public:
    explicit PowerInquiryDrive(CameraDriveManager& m) : InquiryDriveBase(m, "PowerInquiry") {}
    // The power poll runs every ten seconds: its transitions are not logged.
    void Start(bool) override { ChangeState(Run, true); }

protected:
    void check(int state, CameraDriveParam_t& p) override {
        if (state != Run)
            return;
        switch (event(p)) {
        case CameraDriveEvent_None:
            return;
        case CameraDriveEvent_Complete:
        case CameraDriveEvent_NoCamera:
            ChangeState(Complete, true);
            return;
        case CameraDriveEvent_Timeout:
            ChangeState(TimeoutError, true);
            return;
        default:
            ChangeState(Error, true);
            return;
        }
    }
    void action(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            if (first())
                send(60);
            return;
        default:
            finish(state, p, &ICameraCommandReceiver::receiveCameraLinkStatus, true);
            return;
        }
    }
};

// ---- Normal: settings and actions

class NormalDrive : public CameraDrive {
public:
    enum { Idle, Run, Complete, PostWait, Retry, Error, TimeoutError };
    explicit NormalDrive(CameraDriveManager& m)
        : CameraDrive(m, "Normal",
                      {"Idle", "Run", "Complete", "PostWait", "Retry", "Error", "TimeoutError"}) {}

protected:
    void check(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            switch (event(p)) {
            case CameraDriveEvent_None:
                return;
            case CameraDriveEvent_Ack:
                c().mTimeoutCount = 1800;
                return;
            case CameraDriveEvent_Complete:
                ChangeState(PostWait, false);
                return;
            case CameraDriveEvent_Error:
                // Command buffer full: the camera takes it a few ticks later.
                ChangeState((p.reply()[1] & 0xF0) == 0x60 && p.reply()[2] == 0x03 ? Retry : Error, false);
                return;
            case CameraDriveEvent_Timeout:
                ChangeState(TimeoutError, false);
                return;
            default:
                ChangeState(Error, false);
                return;
            }
        case PostWait:
            if (c().mStateCount > static_cast<uint32_t>(mPostWaitSec) * 60)
                ChangeState(Complete, false);
            return;
        case Retry:
            if (c().mStateCount == 3)
                m.ExitDriveForRetry(false);
            return;
        default:
            return;
        }
    }
    void action(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            if (first())
                send(headType() == T::PowerOn ? 1800 : 60);
            return;
        case PostWait:
            if (first()) {
                const int type = headType();
                mPostWaitSec = type == T::SnapShot ? 1 : type == T::WBOnePushTrigger ? 5 : 0;
            }
            return;
        case Complete:
            sendReport(p, false);
            drop();
            exit();
            return;
        case Retry:
            if (first()) {
                if (m.retryCount() == 3)
                    ChangeState(Error, false);
                else
                    ++m.retryCount();
            }
            return;
        case Error:
            sendReport(p, false);
            drop();
            exit();
            return;
        case TimeoutError:
            sendReport(p, true);
            drop();
            linkLost();
            exit();
            return;
        default:
            return;
        }
    }

private:
    void sendReport(const CameraDriveParam_t& p, bool timedOut) {
        const int type = headType();
        if (type == T::PowerOff) {
            deliver(&ICameraCommandReceiver::receiveCameraActionFinish, m.receiver(),
                    timedOut ? syntheticReport(T::PowerOff, {0x88, 0x09, 0x04, 0x00, 0xFF})
                             : replyReport(T::PowerOff, p));
        } else if (type == T::WBOnePushTrigger) {
            LOG_EVENT(LOG_INFO, "Camera", 940, "CameraDrive_Awb Camera onePush 5s");
            auto* r = new HardwareCommandDefine::tagHardwareCommand;
            r->iType = T::WBOnePushTrigger;
            deliver(&ICameraCommandReceiver::receiveCameraActionFinish, m.receiver(), r);
        }
    }
    int mPostWaitSec = 0;
};

} // namespace

// ---- manager

CameraDriveManager::Drives::Drives(CameraDriveManager& m)
    : nop(new NopDrive(m)), init(new InitDrive(m)), inquiry(new InquiryDrive(m)),
      powerInquiry(new PowerInquiryDrive(m)), normal(new NormalDrive(m)),
      panTiltLimit(makePanTiltLimitDrive(m)), selectSnapShot(makeSelectSnapShotDrive(m)),
      autoTrack(makeAutoTrackDrive(m)) {}
CameraDriveManager::Drives::~Drives() = default;

CameraDriveManager::CameraDriveManager(CommandInvoke& queue, ICameraCommandReceiver& receiver,
                                       boost::shared_ptr<J4Avio::IJ4AvioControl> control,
                                       J4Avio::UcAvioGetFifo& fifo)
    : mQueue(queue), mReceiver(receiver), mControl(std::move(control)), mFifo(fifo),
      mDrives(new Drives(*this)) {
    mCurrentDrive = mDrives->nop.get();
    mCurrentDrive->Start(true);
}

CameraDriveManager::~CameraDriveManager() = default;

const char* CameraDriveManager::currentDriveName() const {
    return mCurrentDrive->name();
}
const char* CameraDriveManager::currentStateName() const {
    return mCurrentDrive->GetStateName(mCurrentDrive->GetState());
}

void CameraDriveManager::startDrive(CameraDrive* drive, int commandType, bool quiet) {
    mCurrentCommandType = commandType;
    mCurrentDrive = drive;
    drive->Start(quiet);
}

void CameraDriveManager::ExitDriveForRetry(bool quiet) {
    mCurrentDrive->Stop(quiet);
    mCurrentCommandType = -1;
    mCurrentDrive = mDrives->nop.get();
    mCurrentDrive->Start(quiet);
}

void CameraDriveManager::ExitDrive(bool quiet) {
    ExitDriveForRetry(quiet);
    mRetryCount = 0;
}

void CameraDriveManager::ExecuteCommand() {
    mQueue.execute(mControl, false, false);
}

void CameraDriveManager::ExecuteCommand(boost::shared_ptr<HardwareControlCommand> command) {
    if (command)
        command->execute(mControl);
}

void CameraDriveManager::updateDriveParam(CameraDriveParam_t& p) {
    std::memset(&p.replyPacket, 0, sizeof p.replyPacket);
    p.isReplyReceived = mFifo.GetCameraControl(&p.replyPacket) == 0;
    if (p.isReplyReceived && mCurrentCommandType != T::Inq_Power_NoLog)
        LOG_EVENT(std::string("Camera"), 243, "Cam <- " + CommonFunction::cameraCommandToString(p.reply()),
                  LOG_INFO);
}

void CameraDriveManager::HandleTick(CameraDriveParam_t& p) {
    updateDriveParam(p);
    mCurrentDrive->Check(p);
    // Looked up again: a drive chosen or ended by the check acts in this tick.
    mCurrentDrive->Action(p);
}

void CameraDriveManager::SelectSnapShot_SetReq(HardwareControlCommand* command) {
    if (!command)
        return;
    const unsigned char* body =
        command->mData ? reinterpret_cast<const unsigned char*>(command->mData) + kCameraBodyOffset : nullptr;
    if (!body || (body[0] & 0x08) != 0) {
        delete command;
        return;
    }
    const unsigned n = body[0] & 0x07;
    boost::shared_ptr<HardwareControlCommand> older;
    {
        std::lock_guard<std::mutex> lock(mSnapShotMutex);
        older = mSnapShotReq[n];
        mSnapShotReq[n].reset(command);
        mSnapShotReqBits |= SelectSnapShot_getReqBit(n);
    }
}

boost::shared_ptr<HardwareControlCommand> CameraDriveManager::SelectSnapShot_GetReq() {
    std::lock_guard<std::mutex> lock(mSnapShotMutex);
    for (unsigned n = 0; n < 8; ++n) {
        if (mSnapShotReqBits & SelectSnapShot_getReqBit(n)) {
            mSnapShotReqBits &= ~SelectSnapShot_getReqBit(n);
            boost::shared_ptr<HardwareControlCommand> out;
            out.swap(mSnapShotReq[n]);
            return out;
        }
    }
    return {};
}

bool CameraDriveManager::SelectSnapShot_IsRequested() {
    std::lock_guard<std::mutex> lock(mSnapShotMutex);
    return mSnapShotReqBits != 0;
}

void CameraDriveManager::AutoTrack_SetCommand(const CameraAutoTrackCommand& cmd) {
    switch (cmd.kind) {
    case 1: {
        std::lock_guard<std::mutex> lock(mStartMutex);
        mStartReq = cmd;
        mStartReqPresent = true;
        return;
    }
    case 2: {
        std::lock_guard<std::mutex> lock(mStopMutex);
        mIsStopReq = true;
        return;
    }
    case 3: {
        std::lock_guard<std::mutex> lock(mEngineMutex);
        if (cmd.u.engine.request == 1) {
            mRelativeReq = cmd;
            mRelativeReqPresent = true;
        } else if (cmd.u.engine.request == 2 || cmd.u.engine.request == 3) {
            mDriveReq = cmd;
            mDriveReqPresent = true;
        }
        return;
    }
    case 4: {
        std::lock_guard<std::mutex> lock(mStoppedMutex);
        mIsStoppedNotify = true;
        return;
    }
    default:
        return;
    }
}

namespace {
// One request slot of the auto-tracking conversation, each under its own mutex: copy out when
// present, taking it or leaving it there.
bool copyOut(std::mutex& m, const CameraAutoTrackCommand& slot, bool& present, CameraAutoTrackCommand& out,
             bool take) {
    std::lock_guard<std::mutex> lock(m);
    if (!present)
        return false;
    out = slot;
    if (take)
        present = false;
    return true;
}
bool readFlag(std::mutex& m, const bool& flag) {
    std::lock_guard<std::mutex> lock(m);
    return flag;
}
void clearFlag(std::mutex& m, bool& flag) {
    std::lock_guard<std::mutex> lock(m);
    flag = false;
}
} // namespace

bool CameraDriveManager::AutoTrack_TryGetStartRequest(CameraAutoTrackCommand& out) {
    return copyOut(mStartMutex, mStartReq, mStartReqPresent, out, true);
}
bool CameraDriveManager::AutoTrack_TryPeekStartRequest(CameraAutoTrackCommand& out) {
    return copyOut(mStartMutex, mStartReq, mStartReqPresent, out, false);
}
bool CameraDriveManager::AutoTrack_IsStartRequested() {
    return readFlag(mStartMutex, mStartReqPresent);
}
void CameraDriveManager::AutoTrack_ClearStartRequest() {
    clearFlag(mStartMutex, mStartReqPresent);
}
bool CameraDriveManager::AutoTrack_IsStopRequested() {
    return readFlag(mStopMutex, mIsStopReq);
}
void CameraDriveManager::AutoTrack_ClearStopRequest() {
    clearFlag(mStopMutex, mIsStopReq);
}
bool CameraDriveManager::AutoTrack_IsStoppedNotify() {
    return readFlag(mStoppedMutex, mIsStoppedNotify);
}
void CameraDriveManager::AutoTrack_ClearStoppedNotify() {
    clearFlag(mStoppedMutex, mIsStoppedNotify);
}
bool CameraDriveManager::AutoTrack_TryGetEngineRelativeRequest(CameraAutoTrackCommand& out) {
    return copyOut(mEngineMutex, mRelativeReq, mRelativeReqPresent, out, true);
}
bool CameraDriveManager::AutoTrack_TryGetEngineDriveRequest(CameraAutoTrackCommand& out) {
    return copyOut(mEngineMutex, mDriveReq, mDriveReqPresent, out, true);
}
void CameraDriveManager::AutoTrack_ClearEngineRequest() {
    std::lock_guard<std::mutex> lock(mEngineMutex);
    mRelativeReqPresent = false;
    mDriveReqPresent = false;
}

// ---- controller

CameraDriveController::CameraDriveController(CommandInvoke& queue, ICameraCommandReceiver& receiver,
                                             boost::shared_ptr<J4Avio::IJ4AvioControl> control,
                                             J4Avio::UcAvioGetFifo& fifo) {
    mParam.commandInvoke = &queue;
    mParam.receiver = &receiver;
    mManager.reset(new CameraDriveManager(queue, receiver, std::move(control), fifo));
}

CameraDriveController::~CameraDriveController() = default;

void CameraDriveController::HandleCameraCommand(bool) {
    mManager->HandleTick(mParam);
}

void CameraDriveController::AddCameraCommand(HardwareControlCommand* command) {
    if (!command)
        return;
    if (command->mType == T::Init_IfClear) {
        mParam.commandInvoke->cleanCommandQueue();
        mParam.commandInvoke->pushBack(command, false);
    } else if (command->mType == T::SelectSnapShot) {
        mManager->SelectSnapShot_SetReq(command);
    } else {
        mParam.commandInvoke->pushBack(command, true);
    }
}

void CameraDriveController::SetAutoTrackCommand(const CameraAutoTrackCommand& command) {
    mManager->AutoTrack_SetCommand(command);
}

HardwareControlThread::CameraQueueFactory CameraDriveController::queueFactory() {
    return [] { return new CameraCommandInvoke; };
}

HardwareControlThread::CameraDriveFactory CameraDriveController::driveFactory() {
    return [](CommandInvoke* queue, void* receiver, boost::shared_ptr<J4Avio::IJ4AvioControl> control,
              J4Avio::UcAvioGetFifo* store) -> ICameraDrive* {
        if (!queue || !receiver || !store)
            return nullptr;
        return new CameraDriveController(*queue, *static_cast<ICameraCommandReceiver*>(receiver),
                                         std::move(control), *store);
    };
}

void CameraDriveController::installCameraFamily() {
    HardwareControlThread::setCameraFamily(queueFactory(), driveFactory());
}
