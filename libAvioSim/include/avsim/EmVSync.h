// The emulated vsync resource: the library's handle on the process's vsync clock, with the links to
// the control and video resources that the clock drives.
#pragma once

#include <avsim/VsyncClock.h>

#include <J4Avio/IJ4AvioLib.h>

#include <atomic>

namespace avsim {

class EmControl;
class EmVideo;

class EmVSync : public J4Avio::IJ4AvioVSync {
public:
    // Holds the process's clock (starting it when nobody else holds it).
    EmVSync();
    explicit EmVSync(boost::shared_ptr<VsyncClock> clock);
    virtual ~EmVSync();
    EmVSync(const EmVSync&) = delete;
    EmVSync& operator=(const EmVSync&) = delete;

    J4_RESULT GetResourceInfo(_J4AvioResource* pItem) override;
    // mode 1 also hands the clock this object's control and video links.
    J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) override;

    // Driven from the next SetFsync with mode 1 on.
    void SetEmCtrl(EmControl* arg);
    // Driven at once.
    void SetEmVideo(EmVideo* arg);
    void SetEmVideoGlobal(EmVideo* arg);
    // A video resource going away: unlinks it where it is still linked.
    void ForgetEmVideo(EmVideo* arg);
    void ForgetEmCtrl(EmControl* arg);

    VsyncClock& clock() { return *clock_; }
    const boost::shared_ptr<VsyncClock>& clockHandle() const { return clock_; }

private:
    boost::shared_ptr<VsyncClock> clock_;
    std::atomic<EmControl*> emCtrl{nullptr};
    std::atomic<EmVideo*> emVideo{nullptr};
};

} // namespace avsim
