#include <avsim/EmVSync.h>

#include <avsim/EmVideo.h>

namespace avsim {

EmVSync::EmVSync() : clock_(VsyncClock::acquire()) {}

EmVSync::EmVSync(boost::shared_ptr<VsyncClock> clock) : clock_(std::move(clock)) {}

EmVSync::~EmVSync() = default;

J4_RESULT EmVSync::GetResourceInfo(_J4AvioResource*) {
    return J4_SUCCESS;
}

J4_RESULT EmVSync::SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) {
    if (mode == 1) {
        clock_->setCtrl(emCtrl.load());
        clock_->setVideo(emVideo.load());
    }
    return clock_->setFsync(func, param, mode);
}

void EmVSync::SetEmCtrl(EmControl* arg) {
    emCtrl.store(arg);
}

void EmVSync::SetEmVideo(EmVideo* arg) {
    emVideo.store(arg);
    clock_->setVideo(arg);
}

void EmVSync::SetEmVideoGlobal(EmVideo* arg) {
    clock_->setVideo(arg);
}

void EmVSync::ForgetEmVideo(EmVideo* arg) {
    EmVideo* expected = arg;
    emVideo.compare_exchange_strong(expected, nullptr);
    clock_->clearVideo(arg);
}

} // namespace avsim

namespace avsim {

void EmVSync::ForgetEmCtrl(EmControl* arg) {
    EmControl* expected = arg;
    emCtrl.compare_exchange_strong(expected, nullptr);
    clock_->clearCtrl(arg);
}

} // namespace avsim
