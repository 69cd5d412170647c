// The format job of the removable-device service: formats one USB device with a FAT file system on a
// thread of its own and reports the start and the outcome through the service.
#pragma once

#include <cmnfw/BaseThread.h>
#include <payload/FileManagerDefine.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// What the format thread needs of the removable-device service.
class IDeviceFormatNotices {
public:
    virtual ~IDeviceFormatNotices() = default;
    // Called on the format thread; the last notice (progress 1) comes after the thread cleared its
    // running flag, so the service may drop its reference there without waiting for the thread.
    virtual void deviceFormatInfoNotify(FileManagerDefine::_tagDeviceFormatNotify notice) = 0;
};

class FileFormatThread : public BaseThread {
public:
    using Formatter = std::function<int(const FileManagerDefine::_tagDeviceInfo& device, int& error)>;
    // The default formats through the system utility library (always FAT).
    static Formatter systemFormatter();

    FileFormatThread();
    explicit FileFormatThread(Formatter formatter);
    ~FileFormatThread() override;
    unsigned int ThreadMain() override;

    void registerFileManager(IDeviceFormatNotices* service);
    // Keeps self alive while the thread runs, so the service may drop its reference in a notice.
    // False when the thread could not be started (nothing is then reported).
    bool startThread(int clientID, const FileManagerDefine::_tagDeviceInfo& device,
                     std::shared_ptr<FileFormatThread> self = nullptr);
    bool stopThread();
    bool isRunning() const { return mRunning.load(); }
    int getClientID() const { return mClientID.load(); }

private:
    void notify(int msgType, float progress);

    Formatter mFormatter;
    IDeviceFormatNotices* mService = nullptr;
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mRunning{false};
    std::atomic<int> mClientID{0};
    FileManagerDefine::_tagDeviceInfo mDevice;
    std::shared_ptr<FileFormatThread> mSelf;
};
