// The three camera drives that send their own commands, outside the camera queue: pan/tilt limits,
// snapshot recalls (two in flight) and auto-tracking.
#include "CameraDriveStates.h"

#include <cstring>

namespace T = CameraCommandType;

namespace {

// Takes ownership of a raw command, so a command built by CameraCommandMaker is deleted when its
// last holder lets go. Never pass a pointer that something else already owns, such as the one from
// head(), or it would be deleted twice.
boost::shared_ptr<HardwareControlCommand> hold(HardwareControlCommand* command) {
    return boost::shared_ptr<HardwareControlCommand>(command);
}

// Position replies carry one hex digit in the low half of each byte, so the high half is masked
// off before the digits are shifted together.
unsigned nib(const unsigned char* b, int i) {
    return b[i] & 0x0Fu;
}

// ---- PanTiltLimit: set or clear a limit corner at the camera's current position

class PanTiltLimitDrive : public CameraDrive {
public:
    // A set request goes CheckRequest, GetPanTiltPos, SetLimit, Done; a clear request skips the
    // position. The values run in the same order as the names given to the constructor, so change
    // both together.
    enum { Idle, CheckRequest, GetPanTiltPos, SetLimit, ClearLimit, Done };
    explicit PanTiltLimitDrive(CameraDriveManager& m)
        : CameraDrive(m, "PanTiltLimit",
                      {"Idle", "CheckRequest", "GetPanTiltPos", "SetLimit", "ClearLimit", "Done"}) {}

protected:
    // Decides the next state from the camera's answer, while action() does the sending. In
    // CheckRequest it relies on action() having run takeRequest() first, since that is what sets
    // mHasRequest.
    void check(int state, CameraDriveParam_t& p) override {
        const int e = event(p);
        switch (state) {
        case CheckRequest:
            // Clearing needs only the corner, so the camera is asked its position just for a set.
            // A request that could not be read goes straight to Done and nothing is sent.
            ChangeState(!mHasRequest ? Done : mRequest.clear ? ClearLimit : GetPanTiltPos, false);
            return;
        case GetPanTiltPos:
            if (e == CameraDriveEvent_None)
                return;
            // A completion without a reply has no position to decode. It ends in Done like a
            // failure, so no limit is set from stale mPan and mTilt.
            if (e == CameraDriveEvent_Complete && p.isReplyReceived) {
                storePosition(p.reply());
                ChangeState(SetLimit, false);
            } else {
                ChangeState(Done, false);
            }
            return;
        case SetLimit:
        case ClearLimit:
            if (e == CameraDriveEvent_None)
                return;
            // An Ack is not the end of the command: the state stays, with a larger timeout count,
            // until a later event. Whatever else arrives, completion or failure, leads to Done.
            if (e == CameraDriveEvent_Ack)
                c().mTimeoutCount = 1800;
            else
                ChangeState(Done, false);
            return;
        default:
            return;
        }
    }
    void action(int state, CameraDriveParam_t&) override {
        switch (state) {
        case CheckRequest:
            if (first())
                takeRequest();
            return;
        case GetPanTiltPos:
            if (first())
                sendOwn(CameraCommandMaker::createInquiryCommand(T::Inq_PanTiltPosition, mRequest.camera));
            return;
        case SetLimit:
            if (first()) {
                const bool corner = this->corner();
                log("LimitSet: %s Pan=%04X, Tilt=%04X", corner ? "UpRight" : "DownLeft", mPan, mTilt);
                sendOwn(CameraCommandMaker::createPanTiltLimitSetCommand(mRequest.camera, corner ? 1 : 0,
                                                                         mPan, mTilt, mRequest.isKMR));
            }
            return;
        case ClearLimit:
            if (first())
                sendOwn(CameraCommandMaker::createPanTiltLimitClearCommand(mRequest.camera, corner() ? 1 : 0,
                                                                           mRequest.isKMR));
            return;
        // Every path ends here, including a request too short to read, so the queue's request is
        // dropped once whatever the outcome.
        case Done:
            mHasRequest = false;
            drop();
            exit();
            return;
        default:
            return;
        }
    }

private:
    struct Request {
        int32_t camera = 0;
        bool isKMR = false;
        bool panReverse = false;
        uint8_t clear = 0;
        uint8_t corner = 0;
    };
    // Copies the request at the head of the queue into mRequest and leaves it queued until Done.
    // mHasRequest turns true only after all fields are filled, so an early return reads as no
    // request.
    void takeRequest() {
        mHasRequest = false;
        HardwareControlCommand* h = head();
        // At least 19 bytes are needed before the eight body bytes are read: camera in 0 to 3,
        // then one byte each for KMR, pan reverse, clear and corner. This covers the reads only
        // while kCameraBodyOffset is at most 11.
        if (!h || !h->mData || h->mDataSize < 8 + 11)
            return;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(h->mData) + kCameraBodyOffset;
        // memcpy because the body may not be aligned for a 32-bit read. The number is taken in the
        // machine's own byte order.
        std::memcpy(&mRequest.camera, b, 4);
        mRequest.isKMR = b[4] != 0;
        mRequest.panReverse = b[5] != 0;
        mRequest.clear = b[6];
        mRequest.corner = b[7];
        mHasRequest = true;
    }
    // A mirrored camera has its corners swapped.
    bool corner() const {
        // Both flags are needed for the swap: corner 1 becomes 0 on a KMR camera with pan
        // reversed, while pan reverse alone changes nothing.
        return (mRequest.isKMR && mRequest.panReverse) ? !mRequest.corner : mRequest.corner != 0;
    }
    // Digits start at byte 2, highest first. A KMR camera sends five for pan and four for tilt, so
    // its tilt starts at byte 7; others send four and four, so theirs starts at byte 6. Low digits
    // 1, 2, 3, 4 give 0x1234.
    void storePosition(const unsigned char* b) {
        if (mRequest.isKMR) {
            mPan = nib(b, 2) << 16 | nib(b, 3) << 12 | nib(b, 4) << 8 | nib(b, 5) << 4 | nib(b, 6);
            mTilt = nib(b, 7) << 12 | nib(b, 8) << 8 | nib(b, 9) << 4 | nib(b, 10);
            if (mRequest.panReverse) {
                // Negates the position within its own width, 20 bits for pan and 16 for tilt: pan
                // 0x00100 becomes 0xFFF00 and tilt 0x0100 becomes 0xFF00.
                mPan = 0x100000 - mPan;
                mTilt = 0x10000 - mTilt;
            }
        } else {
            mPan = nib(b, 2) << 12 | nib(b, 3) << 8 | nib(b, 4) << 4 | nib(b, 5);
            mTilt = nib(b, 6) << 12 | nib(b, 7) << 8 | nib(b, 8) << 4 | nib(b, 9);
        }
    }
    // The member keeps the command alive after this call returns, until the next one replaces it.
    void sendOwn(HardwareControlCommand* command) {
        pHardwareCommand = hold(command);
        sendHeld(pHardwareCommand, 60);
    }

    Request mRequest;
    bool mHasRequest = false;
    uint32_t mPan = 0, mTilt = 0;
    boost::shared_ptr<HardwareControlCommand> pHardwareCommand;
};

// ---- SelectSnapShot: recalls from the slots, up to two in flight

class SelectSnapShotDrive : public CameraDrive {
public:
    enum { Idle, Run, Success, Fail };
    explicit SelectSnapShotDrive(CameraDriveManager& m)
        : CameraDrive(m, "SelectSnapShot", {"Idle", "Run", "Success", "Fail"}) {}

protected:
    void check(int state, CameraDriveParam_t& p) override {
        if (state != Run)
            return;
        switch (event(p)) {
        case CameraDriveEvent_None:
            return;
        // The count of Acks paces the sending: action() sends another recall only once mAcked has
        // caught up with mSent.
        case CameraDriveEvent_Ack:
            ++mAcked;
            c().mTimeoutCount = 1800;
            return;
        case CameraDriveEvent_Complete:
            ++mCompleted;
            // Run ends only when each recall sent has been answered. With two sent and one
            // completed it stays, and action() may send a third in the freed place.
            if (mCompleted + mFailed == mSent)
                ChangeState(Success, false);
            return;
        // A failed recall does not end the state while another is in flight. A nonzero mFailed
        // stops further sends, so the count of open recalls can only shrink from here.
        case CameraDriveEvent_Error:
        case CameraDriveEvent_NoCamera:
            ++mFailed;
            c().mTimeoutCount = 1800;
            if (mFailed + mCompleted == mSent)
                ChangeState(Fail, false);
            return;
        // Any other event gives up at once, without waiting for recalls still open.
        default:
            ChangeState(Fail, false);
            return;
        }
    }
    void action(int state, CameraDriveParam_t& p) override {
        switch (state) {
        case Run:
            if (first())
                mSent = mAcked = mCompleted = mFailed = 0;
            // Another recall goes out only when those sent are acknowledged, fewer than two are
            // unfinished and none has failed. After one Ack, 1 < 0 + 2 lets the second go; after
            // its Ack, 2 < 2 holds the third back until a completion makes it 2 < 3.
            if ((first() || mSent == mAcked) && mSent < mCompleted + 2 && mFailed == 0) {
                boost::shared_ptr<HardwareControlCommand> next = m.SelectSnapShot_GetReq();
                // With nothing requested the counters stay as they are, and the next tick asks
                // again.
                if (next) {
                    pHardwareCommand = next;
                    ++mSent;
                    sendHeld(pHardwareCommand, 60);
                }
            }
            return;
        case Success: {
            const unsigned char b0 = p.reply()[0];
            if (b0 > 0x8F) {
                // The recalled picture settings are read back; pushed in reverse to run in this order.
                static const int kInquiries[] = {T::Inq_BackLight,  T::Inq_FocusMode,   T::Inq_AEMode,
                                                 T::Inq_PanReverse, T::Inq_TiltReverse, T::Inq_WBMode,
                                                 T::Inq_ColorLevel};
                // The high half of the first reply byte names the camera: 0x90 gives 9 - 8 = 1 and
                // 0xA0 gives 2. The test above keeps out bytes that would give zero or less.
                const int camera = b0 / 16 - 8;
                for (int i = 6; i >= 0; --i)
                    m.queue().pushFront(CameraCommandMaker::createInquiryCommand(kInquiries[i], camera),
                                        false);
            }
            exit();
            return;
        }
        // No settings are read back after a failure.
        case Fail:
            exit();
            return;
        default:
            return;
        }
    }

private:
    int mSent = 0, mAcked = 0, mCompleted = 0, mFailed = 0;
    boost::shared_ptr<HardwareControlCommand> pHardwareCommand;
};

// ---- AutoTrack: one camera moved as the tracking engine asks

class AutoTrackDrive : public CameraDrive {
public:
    // The full path positions the camera first (StandbyRelative, WaitRelativeCmd, Relative) and
    // then stays in Drive, with side trips to Tally. Leaving goes through Stop and WaitEngineStop,
    // so that the engine is told and has a chance to answer before Done.
    enum {
        Idle,
        GetZoomPos,
        StartEngine,
        StandbyRelative,
        WaitRelativeCmd,
        Relative,
        Drive,
        Tally,
        Stop,
        WaitEngineStop,
        Done
    };
    explicit AutoTrackDrive(CameraDriveManager& m)
        : CameraDrive(m, "AutoTrack",
                      {"Idle", "GetZoomPos", "StartEngine", "StandbyRelative", "WaitRelativeCmd", "Relative",
                       "Drive", "Tally", "Stop", "WaitEngineStop", "Done"}) {}

protected:
    void check(int state, CameraDriveParam_t& p) override {
        const int e = event(p);
        switch (state) {
        case GetZoomPos:
            // Set by action() when there was no start request to read. It is tested before the
            // event because no inquiry was sent in that case, so no answer would end the state.
            if (c().mIsFatalError) {
                error(164);
                ChangeState(Done, false);
            } else if (e == CameraDriveEvent_Complete) {
                const unsigned char* b = p.reply();
                notice(5, mCamera,
                       static_cast<int>(nib(b, 2) << 12 | nib(b, 3) << 8 | nib(b, 4) << 4 | nib(b, 5)));
                ChangeState(StartEngine, false);
            } else if (e != CameraDriveEvent_None) {
                error(180, e);
                ChangeState(Done, false);
            }
            return;
        case StartEngine:
            if (c().mIsFatalError) {
                error(207);
                ChangeState(Done, false);
            } else {
                // A start that has both flags set goes straight to Drive. Any other first halts
                // the camera and waits for a relative move from the engine.
                ChangeState(lastStartCmd.u.start.isTrackingOn && lastStartCmd.u.start.startFlag
                                ? Drive
                                : StandbyRelative,
                            false);
            }
            return;
        case StandbyRelative:
            if (e == CameraDriveEvent_Ack) {
                c().mTimeoutCount = 1800;
            } else if (e == CameraDriveEvent_Complete) {
                ChangeState(WaitRelativeCmd, false);
            } else if (e != CameraDriveEvent_None) {
                error(258);
                ChangeState(Stop, false);
            }
            return;
        case WaitRelativeCmd:
            // The engine gets a limited time to ask for its move; without this the drive would
            // wait here for good.
            if (c().mStateCount > 60) {
                error(275);
                ChangeState(Stop, false);
            } else if (m.AutoTrack_TryGetEngineRelativeRequest(lastRelativeCmd)) {
                ChangeState(Relative, false);
            }
            return;
        case Relative:
            checkRelative(e);
            return;
        case Drive:
            checkDrive(e);
            return;
        case Tally:
            // action() marks the camera busy only if it really sent a tally. If the head of the
            // queue was no longer one, there is no answer to wait for and Drive resumes.
            if (c().mIsCameraBusy) {
                if (e == CameraDriveEvent_None)
                    return;
                if (e == CameraDriveEvent_Ack) {
                    c().mTimeoutCount = 1800;
                    return;
                }
            }
            ChangeState(Drive, false);
            return;
        // Even a failed halt moves on, since the engine still has to be waited for.
        case Stop:
            if (e == CameraDriveEvent_Ack)
                c().mTimeoutCount = 1800;
            else if (e != CameraDriveEvent_None)
                ChangeState(WaitEngineStop, false);
            return;
        case WaitEngineStop:
            if (m.AutoTrack_IsStoppedNotify()) {
                ChangeState(Done, false);
            } else if (c().mStateCount > 60) {
                error(553);
                ChangeState(Done, false);
            }
            return;
        default:
            return;
        }
    }

    void action(int state, CameraDriveParam_t&) override {
        switch (state) {
        case GetZoomPos:
            if (first()) {
                // Only peeks, because the inquiry needs the camera number now while StartEngine
                // still has to take the request itself.
                if (!m.AutoTrack_TryPeekStartRequest(lastPeekStartCmd)) {
                    c().mIsFatalError = true;
                    return;
                }
                mCamera = lastPeekStartCmd.u.start.camera;
                notice(1);
                sendOwn(CameraCommandMaker::createInquiryCommand(T::Inq_ZoomPos, mCamera));
            }
            return;
        case StartEngine:
            if (first()) {
                if (!m.AutoTrack_TryGetStartRequest(lastStartCmd)) {
                    c().mIsFatalError = true;
                    return;
                }
                mCamera = lastStartCmd.u.start.camera;
                // Engine requests left from before this start would otherwise move the camera.
                m.AutoTrack_ClearEngineRequest();
                notice(3, lastStartCmd.u.start.value1, lastStartCmd.u.start.value2,
                       lastStartCmd.u.start.startFlag ? 1 : 0);
            }
            return;
        case StandbyRelative:
            if (first())
                sendOwn(CameraCommandMaker::createPanTiltDriveCommandForAutoTrack(mCamera, 0, 0));
            return;
        case Relative:
            // The command is built once on entry and kept, so a retry after an error sends the
            // same move again. checkRelative() clears mIsCameraBusy to let it through.
            if (first()) {
                const auto& r = lastRelativeCmd.u.engine;
                pHardwareCommand = hold(CameraCommandMaker::createPanTiltRelativeCommandForAutoTrack(
                    mCamera, static_cast<unsigned>(r.panPosition), static_cast<unsigned>(r.tiltPosition),
                    static_cast<unsigned>(r.speed), lastStartCmd.u.start.isKMR));
            }
            if (!c().mIsCameraBusy) {
                c().mIsCameraBusy = true;
                sendHeld(pHardwareCommand, 60);
            }
            return;
        case Drive:
            actDrive();
            return;
        case Tally:
            if (first()) {
                HardwareControlCommand* h = head();
                if (h && h->mType == T::Tally) {
                    c().mIsCameraBusy = true;
                    // Cloned before drop(), so that what is sent does not depend on the queue's
                    // own command.
                    sendOwn(CameraCommandMaker::cloneCommand(h));
                    drop();
                }
            }
            return;
        case Stop:
            if (first()) {
                // Cleared before the engine is told to stop: an old notification would end
                // WaitEngineStop too early, and clearing afterwards could lose a quick answer.
                m.AutoTrack_ClearStoppedNotify();
                notice(4);
                sendOwn(CameraCommandMaker::createPanTiltDriveCommandForAutoTrack(mCamera, 0, 0));
            }
            return;
        case Done:
            // Leftover requests and notifications are cleared so that they cannot affect the next
            // run.
            m.AutoTrack_ClearStartRequest();
            m.AutoTrack_ClearStopRequest();
            m.AutoTrack_ClearStoppedNotify();
            notice(2);
            exit();
            return;
        default:
            return;
        }
    }

private:
    void checkRelative(int e) {
        switch (e) {
        case CameraDriveEvent_None:
            return;
        case CameraDriveEvent_Ack:
            c().mTimeoutCount = 1800;
            return;
        case CameraDriveEvent_Complete:
            // Requests that came in during the move are discarded; a start left pending would send
            // Drive back to StartEngine.
            m.AutoTrack_ClearStartRequest();
            m.AutoTrack_ClearEngineRequest();
            notice(6);
            // Without tracking the start asked for positioning only, so the drive stops here.
            ChangeState(lastStartCmd.u.start.isTrackingOn ? Drive : Stop, false);
            return;
        case CameraDriveEvent_Error:
            // Sent again in this tick's action, for a while.
            c().mTimeoutCount = 0;
            c().mIsCameraBusy = false;
            // Retrying does not restart mStateCount here, so the limit covers all attempts
            // together.
            if (c().mStateCount > 60) {
                error(346);
                ChangeState(Stop, false);
            }
            return;
        default:
            error(352, e);
            ChangeState(Stop, false);
            return;
        }
    }
    void checkDrive(int e) {
        switch (e) {
        case CameraDriveEvent_None:
            break;
        case CameraDriveEvent_Ack:
            c().mTimeoutCount = 1800;
            break;
        case CameraDriveEvent_Complete:
            c().mTimeoutCount = 0;
            c().mIsCameraBusy = false;
            break;
        default:
            error(421, e);
            ChangeState(Stop, false);
            break;
        }
        // Nothing interrupts a command in flight: the queue and the requests are looked at only
        // when the camera is free.
        if (c().mIsCameraBusy)
            return;
        if (HardwareControlCommand* h = head()) {
            // A tally is sent from within tracking. Any other queued command ends tracking and is
            // left in the queue.
            ChangeState(h->mType == T::Tally ? Tally : Stop, false);
            return;
        }
        // Stop and snapshot requests are tested before a new start, so they win when both are
        // pending.
        if (m.SelectSnapShot_IsRequested() || m.AutoTrack_IsStopRequested())
            ChangeState(Stop, false);
        else if (m.AutoTrack_IsStartRequested())
            ChangeState(StartEngine, false);
    }
    void actDrive() {
        if (first())
            engineNoRequestCount = 0;
        if (c().mIsCameraBusy)
            return;
        // Emptied first, so that the test at the end sends only what this tick has built.
        pHardwareCommand.reset();
        CameraAutoTrackCommand request;
        if (m.AutoTrack_TryGetEngineDriveRequest(request)) {
            pHardwareCommand = hold(CameraCommandMaker::createPanTiltDriveCommandForAutoTrack(
                mCamera, request.u.engine.panSpeed, request.u.engine.tiltSpeed));
            engineNoRequestCount = 0;
        } else if (++engineNoRequestCount >= 600) {
            // A camera that gets nothing for ten seconds is asked its power: the link stays checked.
            engineNoRequestCount = 0;
            pHardwareCommand = hold(CameraCommandMaker::createInquiryCommand(T::Inq_Power, mCamera));
        }
        if (pHardwareCommand) {
            c().mIsCameraBusy = true;
            sendHeld(pHardwareCommand, 60);
        }
    }
    // Does not touch mIsCameraBusy. States that test the flag, such as Tally, set it themselves;
    // the others wait for the event alone.
    void sendOwn(HardwareControlCommand* command) {
        pHardwareCommand = hold(command);
        sendHeld(pHardwareCommand, 60);
    }
    // Ids in use: 1 start accepted, 2 drive done, 3 engine start, 4 engine stop, 5 zoom position,
    // 6 relative move finished. The struct lives only for the call, so a receiver must not keep
    // the pointer.
    void notice(int id, int v0 = 0, int v1 = 0, int v2 = 0) {
        tagCameraAutoTrackNotify n;
        n.id = id;
        n.values[0] = v0;
        n.values[1] = v1;
        n.values[2] = v2;
        m.receiver().receiveCameraAutoTrackNotify(&n);
    }
    // The number is a fixed label chosen by the caller, not its place in the source. Keep the
    // labels distinct so that a log entry points to one failure.
    void error(int line) { log("AutoTrack Error: Line=%d", line); }
    void error(int line, int param) { log("AutoTrack Error: Line=%d, Param=%d", line, param); }

    // lastStartCmd is still read after StartEngine: Relative takes isKMR and isTrackingOn from it,
    // so it must not be overwritten in between.
    CameraAutoTrackCommand lastStartCmd, lastPeekStartCmd, lastRelativeCmd;
    int engineNoRequestCount = 0;
    int mCamera = 0;
    boost::shared_ptr<HardwareControlCommand> pHardwareCommand;
};

} // namespace

// The drive classes are local to this source, so these three functions are the way to create them.
// Each drive uses the manager throughout its life, so the manager must outlive it.
std::unique_ptr<CameraDrive> makePanTiltLimitDrive(CameraDriveManager& m) {
    return std::unique_ptr<CameraDrive>(new PanTiltLimitDrive(m));
}
std::unique_ptr<CameraDrive> makeSelectSnapShotDrive(CameraDriveManager& m) {
    return std::unique_ptr<CameraDrive>(new SelectSnapShotDrive(m));
}
std::unique_ptr<CameraDrive> makeAutoTrackDrive(CameraDriveManager& m) {
    return std::unique_ptr<CameraDrive>(new AutoTrackDrive(m));
}
