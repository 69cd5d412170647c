/*
 * Runs a recording by passing what a capture side delivers through shared queues to a writer, and
 * reports progress to the application from two background threads. Set-up and start take the
 * writer first and the capture side second; waiting for the end goes by the writer and then stops
 * the capture side. One mutex serialises settings, set-up, start and stop. Each callback has its
 * own mutex, held while the callback runs, so a callback can call stop without locking itself out.
 */
#include "Control.h"

#include <j4sys.h>

#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>

namespace MxfRec {

namespace {
char const* const Version = "01.16";
char const* const Revision = "12603";
} // namespace

// Preset mode 1 goes in before the first settings exchange. getSettings then loads the capture
// side's values into the writer, and setSettings hands the writer's result back to the capture
// side. Return codes are ignored here: a failed load leaves settingsLoaded_ false and is tried
// again later.
Control::Control(int deviceIndex, int videoFormat) : enc_(deviceIndex, videoFormat) {
    cardParam_.parameter = this;
    enc_.setLog(&log_);
    wrapper_.setLog(&log_);
    setPresetMode(1);
    MxfWrapInfo record;
    getSettings(&record);
    setSettings(&record);
    j4sys_syslog(6, "MxfRec 001:Version=%s Revision=%s", Version, Revision);
}

Control::~Control() {
    // Cleared first, so that both threads leave their loops while deinitialize stops the
    // recording. The threads must have ended before the members they use are destroyed.
    run_ = false;
    deinitialize();
    endThread(callerThread_, false, "Control::callerThread");
    endThread(fsyncThread_, true, "Control::fsyncThread");
    j4sys_syslog(6, "MxfRec 999:");
}

// Timed attempts, then (the thread uses this object) an unbounded join with a log line.
void Control::endThread(std::unique_ptr<boost::thread>& thread, bool wakeFsync, char const* name) {
    if (!thread)
        return;
    for (int attempt = 0; attempt < 2 && thread->joinable(); ++attempt) {
        // Wakes the frame sync thread out of its wait of up to a second, so that it can see run_
        // cleared without sitting out the timeout.
        if (wakeFsync) {
            boost::lock_guard<boost::mutex> lock(fsyncLock_);
            fsyncCondition_.notify_all();
        }
        if (thread->try_join_for(boost::chrono::seconds(1)))
            break;
        run_ = false;
        thread->interrupt();
    }
    if (thread->joinable()) {
        j4sys_syslog(6, "MxfRec 004:Waiting for %s to end", name);
        thread->join();
    }
    thread.reset();
}

int Control::getVersion(std::string* version) {
    if (version == nullptr)
        return -1;
    *version = Version;
    return 0;
}

// Needs apiLock_ held; the mutex is not recursive, so initialize calls this and not getSettings.
// Until a first exchange succeeds, the capture side's values are read into the struct and set in
// the writer. A failure leaves settingsLoaded_ false, and the next call tries again.
int Control::getSettingsLocked(MxfWrapInfo* settings) {
    int r = wrapper_.getSettings(settings);
    if (settingsLoaded_)
        return r;
    r = enc_.getSettings(settings);
    if (r < 0)
        return r;
    r = wrapper_.setSettings(settings);
    if (r == 0)
        settingsLoaded_ = true;
    return r;
}

int Control::getSettings(MxfWrapInfo* settings) {
    if (settings == nullptr)
        return -1;
    try {
        boost::lock_guard<boost::mutex> lock(apiLock_);
        return getSettingsLocked(settings);
    } catch (...) {
        return -1;
    }
}

int Control::setSettings(MxfWrapInfo* settings) {
    if (settings == nullptr)
        return -1;
    try {
        boost::lock_guard<boost::mutex> lock(apiLock_);
        if (!settingsLoaded_) {
            int const r = enc_.getSettings(settings);
            if (r < 0)
                return r;
        }
        int const r = wrapper_.setSettings(settings);
        if (r != 0)
            return r;
        settingsLoaded_ = true;
        // The struct is refilled with what the writer now holds before the capture side gets it,
        // so the caller also sees the values in force.
        wrapper_.getSettings(settings);
        enc_.setSettings(settings);
        return 0;
    } catch (...) {
        return -1;
    }
}

int Control::initialize(std::string& path) {
    int result = 0;
    try {
        boost::lock_guard<boost::mutex> lock(apiLock_);
        deinitialize();
        if (!settingsLoaded_) {
            MxfWrapInfo scratch;
            getSettingsLocked(&scratch);
        }
        if (!video_)
            video_ = boost::make_shared<MXfBufferControl>();
        video_->initialize();
        int const channels = static_cast<int>(wrapper_.meta()->getChannelCount());
        if (channels != 0) {
            if (!audio_)
                audio_ = boost::make_shared<MXfBufferControlArray>();
            audio_->setAlign(0);
            audio_->setDefaultSize(6144);
            audio_->setQueueDepth(150);
            audio_->setArraySize(channels);
            audio_->initialize();
        }
        if (wrapper_.meta()->hasANCData()) {
            if (!anc_)
                anc_ = boost::make_shared<MXfBufferControl>();
            anc_->setAlign(0);
            anc_->setDefaultSize(3840);
            anc_->setQueueDepth(150);
            anc_->initialize();
        }
        wrapper_.setBuffers(video_, audio_, anc_);
        result = wrapper_.initialize(path);
        if (result >= 0) {
            // The capture side packs for the channels and ANC of this recording (a preset change
            // since the last settings exchange may have changed the channel count).
            MxfWrapInfo current;
            wrapper_.getSettings(&current);
            enc_.setSettings(&current);
            enc_.setBuffers(video_, audio_, anc_);
            result = enc_.initialize();
            // The writer is already set up at this point, so a failing capture side has to take it
            // down again.
            if (result < 0)
                wrapper_.stop(true);
            else
                wrapper_.setMaxGop(enc_.getMaxGop());
        }
    } catch (...) {
        result = -31;
    }
    if (result == -31) {
        log_.set(1, -31, "Exception while initialize.");
        return -31;
    }
    return result;
}

// Frame -1, a missing mode or a frame without a valid time code counts as no start time, and the
// system time takes its place. If the writer fails to start, the capture side is not started.
int Control::start(cmn::timecode& timecode) {
    int result = 0;
    try {
        cmn::timecode resolved = timecode;
        cmn::timecode_mode const* mode = timecode.mode.mode;
        bool valid = timecode.frame != -1 && mode != nullptr;
        if (valid) {
            cmn::bcd_tc const tc = mode->frame_to_tc(timecode.frame);
            valid = tc.value != -1 && mode->is_valid_tc(tc);
        }
        if (!valid) {
            resolved = cmn::timecode();
            enc_.getSystemTime(&resolved);
        }
        boost::lock_guard<boost::mutex> lock(apiLock_);
        // The writer gets the resolved time code, the capture side the caller's own, unresolved
        // one.
        result = wrapper_.start(resolved);
        if (result == 0)
            result = enc_.start(timecode);
    } catch (...) {
        result = -31;
    }
    if (result == -31) {
        log_.set(1, -31, "Exception while starting.");
        return -31;
    }
    return result;
}

int Control::internalStop(bool immediate) {
    // The bitwise | makes both stops run whatever the first returns, in an order C++ leaves open.
    // Zero means that both returned zero; otherwise the bits of two codes are merged, for example
    // -2 | -5 = -1, so only a test for zero is meaningful.
    int result = enc_.stop(immediate) | wrapper_.stop(immediate);
    if (immediate) {
        if (video_)
            video_->terminate();
        if (audio_)
            audio_->terminate();
        if (anc_)
            anc_->terminate();
    }
    return result;
}

int Control::stop(bool immediate) {
    try {
        boost::lock_guard<boost::mutex> lock(apiLock_);
        return internalStop(immediate);
    } catch (...) {
        return -1;
    }
}

// A nonzero answer from the writer is returned at once and the capture side is left alone. Once
// the writer is done, the capture side is stopped and gets up to 10000 ms to finish.
int Control::internalSync(int timeoutMs, int* taskState) {
    int const r = wrapper_.waitCompletion(timeoutMs, taskState);
    if (r != 0)
        return r;
    enc_.stop(false);
    return enc_.waitCompletion(10000, nullptr);
}

// Takes no apiLock_: a stop from another thread would otherwise have to wait until this wait is
// over.
int Control::sync(int timeoutMs, int* taskState) {
    try {
        return internalSync(timeoutMs, taskState);
    } catch (...) {
        return -31;
    }
}

// Two rounds: a plain stop with 5000 ms to finish, then an immediate stop, which also terminates
// the queues, and a second wait. It must not lock apiLock_ itself, because initialize already
// holds it here.
void Control::deinitialize() {
    internalStop(false);
    internalSync(5000, nullptr);
    internalStop(true);
    internalSync(-1, nullptr);
    wrapper_.deinitialize();
    enc_.deinitialize();
}

int Control::getCurrentTime(int* frames, cmn::timecode* timecode) {
    if (frames == nullptr && timecode == nullptr)
        return -1;
    try {
        boost::lock_guard<boost::mutex> lock(apiLock_);
        cmn::timecode tc;
        int const r = wrapper_.getCurrentTime(tc);
        if (r >= 0) {
            if (frames)
                *frames = r;
            if (timecode)
                *timecode = tc;
        }
        return r;
    } catch (...) {
        return -1;
    }
}

int Control::getSystemTime(cmn::timecode* timecode) {
    if (timecode == nullptr)
        return -1;
    return enc_.getSystemTime(timecode);
}

int Control::getLastError(std::string& message) {
    int code = 0;
    log_.get(nullptr, &code, &message);
    return code;
}

int Control::clearLastError() {
    log_.clear();
    return 0;
}

int Control::setPresetMode(int mode) {
    try {
        boost::lock_guard<boost::mutex> lock(apiLock_);
        // The writer answers with the mode in effect, and that one, not the requested one, goes to
        // the capture side.
        int const inEffect = wrapper_.setPresetMode(mode);
        enc_.setPresetMode(inEffect);
        return inEffect;
    } catch (...) {
        return 1;
    }
}

int Control::getPresetMode() {
    return wrapper_.getPresetMode();
}

// ---------------------------------------------------------------------------------------------------
// Callbacks

int Control::setCallback(RecCallback callback, boost::shared_ptr<_RecCallBackParam> param) {
    // callerThread holds this lock while the callback runs, so a blocking lock would hang a
    // callback that removes itself. A removal that finds the lock taken returns -1 but is noted
    // for later; a new callback is refused and has to be set again.
    boost::unique_lock<boost::mutex> lock(callbackLock_, boost::try_to_lock);
    if (!lock.owns_lock()) {
        if (callback == nullptr)
            callbackClear_ = true; // read by the thread that holds the lock, once its call returns
        return -1;
    }
    try {
        callbackClear_ = false;
        callback_ = callback;
        if (callback) {
            callbackParam_ = param;
            // The thread is started by the first callback and kept after a removal, until the
            // destructor ends it.
            if (!callerThread_)
                callerThread_.reset(new boost::thread([this] { callerThread(); }));
        } else {
            callbackParam_.reset();
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int Control::setFrameSync(RecCallback callback, boost::shared_ptr<_RecCallBackParam> param) {
    boost::unique_lock<boost::mutex> lock(fsyncLock_, boost::try_to_lock);
    if (!lock.owns_lock()) {
        if (callback == nullptr)
            fsyncClear_ = true;
        return -1;
    }
    try {
        fsyncClear_ = false;
        fsync_ = callback;
        if (callback) {
            fsyncParam_ = param;
            if (!fsyncThread_)
                fsyncThread_.reset(new boost::thread([this] { fsyncThread(); }));
        } else {
            fsyncParam_.reset();
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

void Control::callerThread() {
    j4sys_syslog(6, "MxfRec 002:Thread start %s", "Control::callerThread");
    cmn::timecode tc;
    int frames = 0;
    while (run_) {
        try {
            // tc and frames carry the last reported position into the next waitFrame. After a
            // negative answer the sleep keeps the loop from spinning while no recording runs.
            if (wrapper_.waitFrame(tc, frames) < 0) {
                boost::this_thread::sleep_for(boost::chrono::milliseconds(100));
                continue;
            }
            boost::lock_guard<boost::mutex> lock(callbackLock_);
            if (callback_) {
                if (callbackParam_) {
                    callbackParam_->frames = frames;
                    callbackParam_->timecode = tc;
                }
                boost::shared_ptr<_RecCallBackParam> copy = callbackParam_;
                try {
                    callback_(copy);
                } catch (...) {
                }
                if (callbackClear_) {
                    callback_ = nullptr;
                    callbackParam_.reset();
                    callbackClear_ = false;
                }
            }
        } catch (boost::thread_interrupted const&) {
            if (!run_)
                break;
        } catch (...) {
        }
    }
}

int Control::fsyncCallback(CallBackParam* param) {
    if (param == nullptr || param->parameter == nullptr)
        return -1;
    return static_cast<Control*>(param->parameter)->fsyncNotify();
}

int Control::fsyncNotify() {
    boost::lock_guard<boost::mutex> lock(fsyncLock_);
    ++fsyncCounter_;
    fsyncCondition_.notify_all();
    return 0;
}

void Control::fsyncThread() {
    j4sys_syslog(6, "MxfRec 002:Thread start %s", "Control::fsyncThread");
    {
        boost::lock_guard<boost::mutex> lock(fsyncLock_);
        lastSeen_ = fsyncCounter_;
    }
    try {
        while (run_ && enc_.setFsync(&Control::fsyncCallback, &cardParam_, 1) != 0)
            boost::this_thread::sleep_for(boost::chrono::milliseconds(30));
        while (run_) {
            boost::unique_lock<boost::mutex> lock(fsyncLock_);
            // Only a changed counter leads to a call, so a timeout or a stray wake-up sends
            // nothing. Several notifications between two passes give one call: with lastSeen_ 7
            // and the counter at 9, the callback runs once and lastSeen_ becomes 9.
            if (lastSeen_ == fsyncCounter_) {
                fsyncCondition_.wait_for(lock, boost::chrono::seconds(1));
                if (!run_)
                    break;
            }
            // A removal asked for while the lock was held (by this thread, or by the card's notification)
            // is carried out before the next call, not after it: a removed callback gets no more calls.
            if (fsyncClear_) {
                fsync_ = nullptr;
                fsyncParam_.reset();
                fsyncClear_ = false;
            }
            if (lastSeen_ != fsyncCounter_) {
                if (fsync_) {
                    boost::shared_ptr<_RecCallBackParam> copy = fsyncParam_;
                    try {
                        fsync_(copy);
                    } catch (...) {
                    }
                }
                lastSeen_ = fsyncCounter_;
            }
            // A callback that removed itself is dropped here at once instead of a pass later,
            // along with the hold on its parameter object.
            if (fsyncClear_) {
                fsync_ = nullptr;
                fsyncParam_.reset();
                fsyncClear_ = false;
            }
        }
    } catch (...) {
    }
    // Reached after an exception or interruption too. The card side was given the address of
    // cardParam_, a member, so it has to be deregistered before the object goes away.
    enc_.setFsync(&Control::fsyncCallback, &cardParam_, 0);
}

} // namespace MxfRec

boost::shared_ptr<MxfRec::IControl> MxfRec::makeControl(int deviceIndex, int videoFormat) {
    return boost::shared_ptr<MxfRec::IControl>(new MxfRec::Control(deviceIndex, videoFormat));
}
