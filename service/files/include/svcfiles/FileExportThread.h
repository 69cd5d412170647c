// The export job of the file manager: copies recordings or streaming clips of the libraries into a
// folder of a mounted removable device, file by file, stopping for the operator's choice when a file
// exists or does not fit, and never leaving a file cut short on the target.
#pragma once

#include <cmnfw/BaseThread.h>
#include <payload/FileManagerDefine.h>
#include <svcfiles/JobPause.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class FileJobLink;
class FileManagerController;

class FileExportThread : public BaseThread {
public:
    // What the job asks of the system; the default reads the libraries and the file systems. Tests
    // give the file-system type (this kernel mounts no FAT), the device root and a fault hook.
    struct Environment {
        // Full path of the library file of that category and id; empty when there is none.
        std::function<std::wstring(int category, int id)> sourcePath;
        std::function<std::wstring(const std::wstring& path)> fsType;
        std::function<long(const std::wstring& path)> diskSize;   // thousands of bytes
        std::function<long(const std::wstring& path)> diskRemain; // thousands of bytes
        // True when path lies strictly inside the mount point of a mounted removable device.
        std::function<bool(const std::wstring& path)> onRemovableDevice;
        // False: every copy goes through the job's buffer (what a file system without the kernel's
        // copy gets).
        bool kernelCopy = true;
        // Called after every step written to the target (test hook); may be empty.
        std::function<void(const std::wstring& target, uint64_t written)> afterBlock;
    };
    static Environment systemEnvironment();

    FileExportThread();
    explicit FileExportThread(Environment environment);
    ~FileExportThread() override;
    unsigned int ThreadMain() override;

    void registerFileManager(FileManagerController* service);
    void setFileType(FileManagerDefine::_emINFO_TYPE type) { mFileType = type; }
    void setExportTargetPath(std::wstring path) { mTargetFolder = std::move(path); }
    void setExportDeviceUUID(std::wstring path) { mDevicePath = std::move(path); }
    bool pushExportID(int id);
    bool startThread(int clientID, std::shared_ptr<FileExportThread> self);
    void stopThread(bool interrupt);
    void pauseThread();
    void resumeThread();
    void skipOneFile();
    void skipAllFile();
    void overWriteSkipOneFile();
    void overWriteSkipAllFile();
    void overWriteOneFile();
    void overWriteAllFile();
    int changeExportStatus();
    // Until the job's thread has ended: its files closed, a partial target removed, the device let go.
    bool isRunning() const { return mAlive.load(); }
    int getClientID() const { return mClientID.load(); }

    // The FAT file-size limit in bytes.
    static constexpr uint64_t kFatFileLimit = 4294967295ULL;
    static constexpr size_t kBlockBytes = 8192;
    // A step of the kernel's copy between the files, where the file systems allow it.
    static constexpr size_t kStepBytes = 1 << 20;

private:
    enum class Check { Go, EndJob };
    Check checkFile(int id, const std::wstring& source);
    bool decideExport();
    bool exportFile(int id, const std::wstring& source);
    void perFileReset();
    void release();
    void closeFiles();
    void dropPartialTarget();
    bool deviceExists();
    void report(int msgType, const std::wstring& name);
    void deviceError(int error, const std::wstring& name);
    void notifyExportInfo(int id, float progress);
    void waitWhilePaused();
    std::wstring targetOf(const std::wstring& source) const;

    Environment mEnv;
    std::shared_ptr<FileJobLink> mLink;
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mIsLoop{false};
    std::atomic<bool> mAlive{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<int> mClientID{0};
    std::atomic<int> mFileType{0};
    std::wstring mTargetFolder;
    std::wstring mDevicePath;
    std::string mDevicePathNarrow; // the job thread's copy
    struct Entry {
        int id = -1;
        std::wstring source; // resolved when queued, on the service's thread
    };
    std::mutex mQueueLock;
    std::deque<Entry> mQueue;
    std::atomic<float> mTotalSize{0}; // thousands of bytes
    JobPause mPause;
    std::atomic<int> mDiskFullChoice{0}; // 0 none, 1 skip this file, 2 skip all that do not fit
    std::atomic<int> mExistChoice{0};    // 0 none, 1 skip one, 2 skip all, 3 overwrite one, 4 overwrite all
    std::atomic<bool> mOverwrite{false};
    int mMsgType = 0;
    bool mRoom = false;
    bool mUnique = false;
    float mCopied = 0;       // thousands of bytes
    float mLastProgress = 0; // the last progress sent
    std::wstring mCurrentTarget;
    bool mTargetComplete = false;
    int mSource = -1;
    int mTarget = -1;
    std::shared_ptr<FileExportThread> mSelf;
};
