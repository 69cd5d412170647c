#include <fake_icontrol/FakeControl.h>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace fake_icontrol {

FakeControl::FakeControl() : mSystemMode(cmn::FRAME_MODE_29D) {}

FakeControl::~FakeControl() = default;

void FakeControl::note(std::string call) {
    mCalls.push_back(std::move(call));
}

void FakeControl::setInitializeResult(int result) {
    std::lock_guard<std::mutex> lock(mLock);
    mInitializeResult = result;
}

void FakeControl::setStartResult(int result) {
    std::lock_guard<std::mutex> lock(mLock);
    mStartResult = result;
}

void FakeControl::setEndResult(int result, int state) {
    std::lock_guard<std::mutex> lock(mLock);
    mEndResult = result;
    mEndState = state;
}

void FakeControl::setSystemTime(cmn::frame_mode mode, int frame) {
    std::lock_guard<std::mutex> lock(mLock);
    mSystemMode = mode;
    mSystemFrame = frame;
}

void FakeControl::setVersion(std::string version) {
    std::lock_guard<std::mutex> lock(mLock);
    mVersion = std::move(version);
}

bool FakeControl::deliverFrames(int first, int last) {
    MxfRec::RecCallback callback;
    boost::shared_ptr<MxfRec::_RecCallBackParam> param;
    cmn::frame_mode mode(cmn::FRAME_MODE_30);
    {
        std::lock_guard<std::mutex> lock(mLock);
        callback = mCallback;
        param = mParam;
        mode = mSystemMode;
    }
    if (!callback || !param)
        return false;
    for (int n = first; n <= last; ++n) {
        {
            std::lock_guard<std::mutex> lock(mLock);
            mWritten = std::max(mWritten, n);
        }
        param->frames = n;
        param->timecode.mode = mode;
        callback(param);
    }
    return true;
}

void FakeControl::writeUnreported(int frames) {
    std::lock_guard<std::mutex> lock(mLock);
    mWritten = std::max(mWritten, frames);
}

void FakeControl::endTaskLocked() {
    mRunning = false;
    mChanged.notify_all();
}

void FakeControl::finish() {
    std::lock_guard<std::mutex> lock(mLock);
    note("finish");
    endTaskLocked();
}

std::vector<std::string> FakeControl::calls() {
    std::lock_guard<std::mutex> lock(mLock);
    return mCalls;
}

std::string FakeControl::initializedPath() {
    std::lock_guard<std::mutex> lock(mLock);
    return mPath;
}

cmn::timecode FakeControl::startTimecode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mStart;
}

std::vector<bool> FakeControl::linkSeenInSync() {
    std::lock_guard<std::mutex> lock(mLock);
    return mLinkSeen;
}

bool FakeControl::running() {
    std::lock_guard<std::mutex> lock(mLock);
    return mRunning;
}

int FakeControl::getVersion(std::string* version) {
    std::lock_guard<std::mutex> lock(mLock);
    note("getVersion");
    if (!version)
        return -1;
    *version = mVersion;
    return 0;
}

int FakeControl::initialize(std::string& path) {
    std::lock_guard<std::mutex> lock(mLock);
    note("initialize " + path);
    endTaskLocked(); // ends any running recording, as the recorder does
    mPath = path;
    if (mInitializeResult != 0)
        return mInitializeResult;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -10;
    ::close(fd);
    return 0;
}

int FakeControl::start(cmn::timecode& timecode) {
    std::lock_guard<std::mutex> lock(mLock);
    note("start " + std::to_string(timecode.frame));
    mStart = timecode;
    if (mStartResult != 0)
        return mStartResult;
    mRunning = true;
    mWritten = 0;
    return 0;
}

int FakeControl::stop(bool immediate) {
    std::lock_guard<std::mutex> lock(mLock);
    note(immediate ? "stop immediate" : "stop");
    endTaskLocked();
    return 0;
}

int FakeControl::sync(int timeoutMs, int* taskState) {
    std::unique_lock<std::mutex> lock(mLock);
    note("sync");
    mLinkSeen.push_back(!mPath.empty() && ::access((mPath + "~").c_str(), F_OK) == 0);
    auto ended = [this] { return !mRunning; };
    if (timeoutMs < 0) {
        mChanged.wait(lock, ended);
    } else if (!mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended)) {
        if (taskState)
            *taskState = 4;
        return MxfRec::TIMEDOUT;
    }
    if (taskState)
        *taskState = mEndState;
    return mEndResult;
}

int FakeControl::setCallback(MxfRec::RecCallback callback,
                             boost::shared_ptr<MxfRec::_RecCallBackParam> param) {
    std::lock_guard<std::mutex> lock(mLock);
    note(callback ? "setCallback" : "setCallback none");
    mCallback = callback;
    mParam = param;
    return 0;
}

int FakeControl::setFrameSync(MxfRec::RecCallback callback,
                              boost::shared_ptr<MxfRec::_RecCallBackParam> param) {
    std::lock_guard<std::mutex> lock(mLock);
    note(callback ? "setFrameSync" : "setFrameSync none");
    mFrameSync = callback;
    mFrameSyncParam = param;
    return 0;
}

int FakeControl::getCurrentTime(int* frames, cmn::timecode* timecode) {
    std::lock_guard<std::mutex> lock(mLock);
    if (frames)
        *frames = mWritten;
    if (timecode)
        *timecode = cmn::timecode();
    return mWritten;
}

int FakeControl::getSystemTime(cmn::timecode* timecode) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!timecode)
        return -1;
    timecode->mode = mSystemMode;
    timecode->frame = mSystemFrame;
    return 0;
}

int FakeControl::getLastError(std::string& message) {
    message.clear();
    return 0;
}

int FakeControl::clearLastError() {
    return 0;
}

int FakeControl::setPresetMode(int mode) {
    std::lock_guard<std::mutex> lock(mLock);
    mPreset = mode;
    return mode;
}

int FakeControl::getPresetMode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mPreset;
}

int FakeControl::getSettings(MxfRec::MxfWrapInfo*) {
    return 0;
}

int FakeControl::setSettings(MxfRec::MxfWrapInfo*) {
    return 0;
}

} // namespace fake_icontrol
