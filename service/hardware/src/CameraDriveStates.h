// The drive machinery the camera drives share: a drive is a small state machine whose states act once
// per tick and judge the tick's event; every drive of the manager uses the manager's one set of
// counters, because only one command is in flight at a time.
#pragma once

#include <svchardware/CameraDriveController.h>

#include "ICameraCommandReceiver.h"

#include <initializer_list>
#include <vector>

class CameraDrive {
public:
    CameraDrive(CameraDriveManager& manager, const char* name, std::initializer_list<const char*> states)
        : m(manager), mDriveName(name), mStates(states) {}
    virtual ~CameraDrive() = default;

    // Start goes to the first working state; Stop back to Idle.
    virtual void Start(bool quiet) { ChangeState(1, quiet); }
    void Stop(bool quiet) { ChangeState(0, quiet); }
    void Action(CameraDriveParam_t& p);
    void Check(CameraDriveParam_t& p);

    void ChangeState(int state, bool quiet);
    int GetState() const { return mState; }
    const char* GetStateName(int state) const;
    const char* name() const { return mDriveName; }

    static int getEvent(const CameraDriveCounters& c, const CameraDriveParam_t& p);

protected:
    virtual void action(int state, CameraDriveParam_t& p) = 0;
    virtual void check(int state, CameraDriveParam_t& p) = 0;

    CameraDriveCounters& c() { return m.counters(); }
    bool first() { return c().mIsFirstAction; }
    int event(const CameraDriveParam_t& p) { return getEvent(c(), p); }
    HardwareControlCommand* head() { return m.queue().getFront(); }
    int headType() {
        HardwareControlCommand* h = head();
        return h ? h->mType : -1;
    }
    // Send: arm the time-out, then execute the queue head (it stays queued).
    void send(uint32_t timeout) {
        c().mTimeoutCount = timeout;
        m.ExecuteCommand();
    }
    // Send a command of the drive's own, outside the queue.
    void sendHeld(const boost::shared_ptr<HardwareControlCommand>& command, uint32_t timeout) {
        c().mTimeoutCount = timeout;
        m.ExecuteCommand(command);
    }
    void drop() { m.queue().dropFront(); }
    void exit(bool quiet = false) { m.ExitDrive(quiet); }
    // After a time-out: report the link as lost and empty the queue, unless a re-initialisation is next.
    void linkLost();
    // Reports to the receiver: the tick's reply, or a body the drive writes itself.
    HardwareCommandDefine::tagHardwareCommand* replyReport(int type, const CameraDriveParam_t& p);
    static HardwareCommandDefine::tagHardwareCommand*
    syntheticReport(int type, std::initializer_list<unsigned char> body);
    void log(const char* format, ...);

    CameraDriveManager& m;

private:
    const char* mDriveName;
    std::vector<const char*> mStates;
    int mState = 0;
};

struct CameraDriveManager::Drives {
    explicit Drives(CameraDriveManager& m);
    ~Drives();
    std::unique_ptr<CameraDrive> nop, init, inquiry, powerInquiry, normal, panTiltLimit, selectSnapShot,
        autoTrack;
};

// The drives that send their own commands (recalls, limits, auto-tracking).
std::unique_ptr<CameraDrive> makePanTiltLimitDrive(CameraDriveManager& m);
std::unique_ptr<CameraDrive> makeSelectSnapShotDrive(CameraDriveManager& m);
std::unique_ptr<CameraDrive> makeAutoTrackDrive(CameraDriveManager& m);
