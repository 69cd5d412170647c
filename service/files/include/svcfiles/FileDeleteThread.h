// The delete job of the file manager: removes the queued library files and folders one after another
// and reports each removal to the service. Every removal stays inside the job's category roots.
#pragma once

#include <cmnfw/BaseThread.h>
#include <payload/FileManagerDefine.h>
#include <svcfiles/JobPause.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FileJobLink;
class FileManagerController;

class FileDeleteThread : public BaseThread {
public:
    FileDeleteThread();
    ~FileDeleteThread() override;
    unsigned int ThreadMain() override;

    void registerFileManager(FileManagerController* service);
    // The folders the job may remove from (never the folders themselves).
    void setRemovalRoots(std::vector<std::wstring> roots);
    bool pushDeleteID(FileManagerDefine::_tagDeleteThreadInfo entry);
    bool startThread(int clientID, FileManagerDefine::_emINFO_TYPE category,
                     std::shared_ptr<FileDeleteThread> self);
    void pauseThread();
    void resumeThread();
    void stopThread(bool interrupt);
    bool isRunning() const { return mRunning.load(); }
    int getClientID() const { return mClientID.load(); }
    size_t queued();

private:
    // 0 removed (or nothing there), else a negative errno value; -EPERM outside the roots.
    int removeWithin(const std::wstring& path);
    void notify(const FileManagerDefine::_tagDeleteNotify& notice);

    std::shared_ptr<FileJobLink> mLink;
    std::vector<std::wstring> mRoots;
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mRunning{false};
    std::atomic<int> mClientID{0};
    std::atomic<int> mCategory{0};
    std::mutex mQueueLock;
    std::deque<FileManagerDefine::_tagDeleteThreadInfo> mQueue;
    JobPause mPause;
    std::shared_ptr<FileDeleteThread> mSelf;
};
