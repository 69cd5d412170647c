// The removable-device service as the format thread sees it, for the format tests.
#pragma once

#include <svcfiles/FileFormatThread.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace formattest {

using FileManagerDefine::_tagDeviceFormatNotify;
using FileManagerDefine::_tagDeviceInfo;

bool waitUntil(const std::function<bool()>& cond) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The removable-device service as far as the format thread goes: it starts the thread once, relays
// the notices and drops the thread in the last one without waiting for it.
class DeviceService : public IDeviceFormatNotices {
public:
    explicit DeviceService(FileFormatThread::Formatter formatter) : mFormatter(std::move(formatter)) {}

    void startDeviceFormatThread(int clientID, const _tagDeviceInfo& device) {
        std::lock_guard<std::mutex> l(mLock);
        if (!mThread) {
            mThread = std::make_shared<FileFormatThread>(mFormatter);
            mThread->registerFileManager(this);
            mEver = mThread;
        }
        if (mThread->isRunning()) {
            _tagDeviceFormatNotify busy;
            busy.msgType = FileManagerDefine::MSG_TYPE_JOB_BUSY;
            notices.push_back(busy);
            return;
        }
        mThread->startThread(clientID, device, mThread);
    }
    void deviceFormatInfoNotify(_tagDeviceFormatNotify notice) override {
        std::lock_guard<std::mutex> l(mLock);
        notices.push_back(notice);
        if (std::abs(1.0f - notice.progress) < 0.000001f)
            mThread.reset();
    }
    int cancelOption(int clientID) {
        std::lock_guard<std::mutex> l(mLock);
        return mThread && mThread->isRunning() && mThread->getClientID() == clientID ? 10 : 0;
    }

    std::vector<_tagDeviceFormatNotify> seen() {
        std::lock_guard<std::mutex> l(mLock);
        return notices;
    }
    bool released() {
        std::lock_guard<std::mutex> l(mLock);
        return !mThread && mEver.expired();
    }

private:
    std::mutex mLock;
    FileFormatThread::Formatter mFormatter;
    std::shared_ptr<FileFormatThread> mThread;
    std::weak_ptr<FileFormatThread> mEver;
    std::vector<_tagDeviceFormatNotify> notices;
};

} // namespace formattest
