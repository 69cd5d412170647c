// A scripted recorder: the recording library's IControl as its callers see it, without a card or a
// file writer. initialize creates the (empty) file at the path it is given, as the recorder does;
// the recording task runs from start until stop, finish or a new initialize; sync waits for its end.
// The test thread delivers the per-frame callbacks (it stands for the library's caller thread).
#pragma once

#include <mxfrec/IControl.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace fake_icontrol {

class FakeControl : public MxfRec::IControl {
public:
    FakeControl();
    ~FakeControl() override;

    // ---- script (set before the calls they affect)
    void setInitializeResult(int result);
    void setStartResult(int result);
    // What sync reports once the task has ended (default: 0 and state 5, a finished recording).
    void setEndResult(int result, int state);
    // The system time code getSystemTime reports (default: frame 0 at 29.97 drop frame).
    void setSystemTime(cmn::frame_mode mode, int frame);
    void setVersion(std::string version);

    // ---- driving
    // Calls the per-frame callback for each frame count from first to last (inclusive), with the
    // system time code's mode, as the recorder's caller thread does. False when none is installed.
    bool deliverFrames(int first, int last);
    // Counts frames as written without calling the callback (a caller thread that fell behind).
    void writeUnreported(int frames);
    // Ends the recording task as the recorder does at the end of a file.
    void finish();

    // ---- what happened
    std::vector<std::string> calls();
    std::string initializedPath();
    cmn::timecode startTimecode();
    // For each sync call, whether the file's "~" name existed when it was made.
    std::vector<bool> linkSeenInSync();
    bool running();

    // ---- IControl
    int getVersion(std::string* version) override;
    int initialize(std::string& path) override;
    int start(cmn::timecode& timecode) override;
    int stop(bool immediate) override;
    int sync(int timeoutMs, int* taskState) override;
    int setCallback(MxfRec::RecCallback callback,
                    boost::shared_ptr<MxfRec::_RecCallBackParam> param) override;
    int setFrameSync(MxfRec::RecCallback callback,
                     boost::shared_ptr<MxfRec::_RecCallBackParam> param) override;
    int getCurrentTime(int* frames, cmn::timecode* timecode) override;
    int getSystemTime(cmn::timecode* timecode) override;
    int getLastError(std::string& message) override;
    int clearLastError() override;
    int setPresetMode(int mode) override;
    int getPresetMode() override;
    int getSettings(MxfRec::MxfWrapInfo* settings) override;
    int setSettings(MxfRec::MxfWrapInfo* settings) override;

private:
    void note(std::string call);
    void endTaskLocked();

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mCalls;
    std::vector<bool> mLinkSeen;
    int mInitializeResult = 0;
    int mStartResult = 0;
    int mEndResult = 0;
    int mEndState = 5;
    cmn::frame_mode mSystemMode;
    int mSystemFrame = 0;
    std::string mVersion = "01.16";
    std::string mPath;
    cmn::timecode mStart;
    bool mRunning = false;
    int mWritten = 0; // the frames written this recording, as getCurrentTime reports them
    int mPreset = 1;
    MxfRec::RecCallback mCallback = nullptr;
    boost::shared_ptr<MxfRec::_RecCallBackParam> mParam;
    MxfRec::RecCallback mFrameSync = nullptr;
    boost::shared_ptr<MxfRec::_RecCallBackParam> mFrameSyncParam;
};

} // namespace fake_icontrol
