// The recorder behind MxfRec::IControl: the capture side, the writer side, the queues between them and
// the two callback threads.
#pragma once

#include "MxfWrapper.h"
#include "PxdEnc.h"

#include <mxfrec/IControl.h>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <memory>

namespace MxfRec {

// One object can record several times in a row: each initialize first ends the previous recording
// and then sets up the same queue objects again. Destruction waits for both callback threads, so
// it must not happen inside a callback, where a thread would have to join itself.
class Control : public IControl {
public:
    Control(int deviceIndex, int videoFormat);
    ~Control() override;

    int getVersion(std::string* version) override;
    int initialize(std::string& path) override;
    int start(cmn::timecode& timecode) override;
    int stop(bool immediate) override;
    int sync(int timeoutMs, int* taskState) override;
    int setCallback(RecCallback callback, boost::shared_ptr<_RecCallBackParam> param) override;
    int setFrameSync(RecCallback callback, boost::shared_ptr<_RecCallBackParam> param) override;
    int getCurrentTime(int* frames, cmn::timecode* timecode) override;
    int getSystemTime(cmn::timecode* timecode) override;
    int getLastError(std::string& message) override;
    int clearLastError() override;
    int setPresetMode(int mode) override;
    int getPresetMode() override;
    int getSettings(MxfWrapInfo* settings) override;
    int setSettings(MxfWrapInfo* settings) override;

    static int fsyncCallback(CallBackParam* param);
    int fsyncNotify();

    // Tests: the queues as the last initialize left them.
    boost::shared_ptr<MXfBufferControlArray> audioQueues() const { return audio_; }
    boost::shared_ptr<MXfBufferControl> ancQueue() const { return anc_; }
    boost::shared_ptr<MXfBufferControl> videoQueue() const { return video_; }

private:
    int internalStop(bool immediate);
    int internalSync(int timeoutMs, int* taskState);
    int getSettingsLocked(MxfWrapInfo* settings);
    void deinitialize();
    void callerThread();
    void fsyncThread();
    void endThread(std::unique_ptr<boost::thread>& thread, bool wakeFsync, char const* name);

    // Control's own code does not hold two of these three locks at once, so they have no locking
    // order to respect.
    boost::mutex callbackLock_;
    boost::mutex fsyncLock_;
    boost::mutex apiLock_;
    boost::condition_variable fsyncCondition_;
    PxdEnc enc_;
    MxfWrapper wrapper_;
    boost::shared_ptr<MXfBufferControl> video_;
    boost::shared_ptr<MXfBufferControlArray> audio_;
    boost::shared_ptr<MXfBufferControl> anc_;
    // Set by the first successful exchange of settings and not cleared again; until then the
    // capture side is asked for its values first.
    bool settingsLoaded_ = false;
    // Atomic because both threads test it without a lock; once false it stays false.
    std::atomic<bool> run_{true};
    RecCallback callback_ = nullptr;
    boost::shared_ptr<_RecCallBackParam> callbackParam_;
    // Set by a setCallback that failed to get callbackLock_, hence atomic.
    std::atomic<bool> callbackClear_{false};
    std::unique_ptr<boost::thread> callerThread_;
    RecCallback fsync_ = nullptr;
    boost::shared_ptr<_RecCallBackParam> fsyncParam_;
    std::atomic<bool> fsyncClear_{false};
    std::unique_ptr<boost::thread> fsyncThread_;
    // Both counters are read and written under fsyncLock_; a difference between them means a
    // notification not yet passed on.
    int fsyncCounter_ = 0;
    int lastSeen_ = 0;
    // Its address goes to the capture side, so it has to stay valid until fsyncThread has
    // deregistered.
    CallBackParam cardParam_{};
    MxfRecLog log_;
};

} // namespace MxfRec
