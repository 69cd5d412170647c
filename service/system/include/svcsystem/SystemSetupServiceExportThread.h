// Export of the chosen service logs to a USB device as one zip archive, on a thread of its own: the
// logs (and the operation logs of the same days) are packed into "serviceLog.zip" in the data root's
// tmp folder, the archive is named after the time span the logs cover (YYYYMMDDhhmm_YYYYMMDDhhmm.zip),
// the device is checked (present, free space, target already there) and the archive is copied to it
// in blocks of 2000 bytes with progress reports. Where the operator has to decide (overwrite or skip,
// continue after an error) the thread reports and waits. One object serves one export.
//
// The copy is written under a temporary name in the target folder and renamed over the target only
// when whole; a stop or a failure removes the partial file, and an existing target is replaced only
// by that rename.
#pragma once

#include <cmnfw/BaseThread.h>
#include <payload/SystemSetupDef.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

// Where the export thread's progress and messages go (the system setup service).
class IExportReceiver {
public:
    virtual ~IExportReceiver() = default;
    virtual void exportProcessNotify(SystemSetupDef::tagSystemLogExportProcessParam param) = 0;
    virtual void getLogExportError(SystemSetupDef::tagServiceLogErrorMsgParam param, int clientID) = 0;
};

class SystemSetupServiceExportThread : public BaseThread {
public:
    // Message types.
    enum {
        EXPORT_FINISHED = 0,
        LESS_THAN_10K = 1,
        IO_ERROR = 5,
        TARGET_EXISTS = 6,
        DEVICE_MISSING = 11,
        INITIAL_TYPE = 14,
        ARCHIVE_TOO_LARGE = 15,
        DEVICE_FULL = 17,
    };
    static constexpr int kBlockSize = 2000;
    static constexpr const wchar_t* kArchiveName = L"serviceLog";

    SystemSetupServiceExportThread();
    ~SystemSetupServiceExportThread() override;

    bool registerFileManager(IExportReceiver* receiver);
    // date: the log's date text from the service-log list ("YYYY/MM/DD hh:mm" start, then the end
    // from position 17 on).
    bool pushExportPath(const std::wstring& path, const std::wstring& date);
    bool setExportTargetPath(const std::wstring& path);
    bool setExportDeviceUUID(const std::wstring& path);
    bool startThread(int clientID);
    bool pauseThread();
    bool resumeThread();
    bool overWriteOneFile() { return resumeThread(); }
    bool overWriteAllFile() { return resumeThread(); }
    bool skipOneFile() { return stopThread(); }
    bool skipAllFile() { return stopThread(); }
    bool overWriteSkipOneFile() { return stopThread(); }
    bool overWriteSkipAllFile() { return stopThread(); }
    bool stopThread();
    bool isRunning() const { return mRunning.load(); }
    int getClientID() const { return mClientID.load(); }
    bool breakLoop() const { return !mRunning.load() && mBreakLoop.load(); }
    bool isPaused();

    // The archive name for a time span ("-1_-1.zip" when none is known).
    static std::wstring archiveName(long long start, long long end);
    // Start (characters 0-3, 5-6, 8-9, 11-12, 14-15) and end (17-20, 22-23, 25-26, 28-29, 31-32) of a
    // date text; false when the text is too short or holds no digits there.
    static bool spanOf(const std::wstring& date, long long& start, long long& end);
    std::wstring archivePath() const { return mArchivePath; }
    long long spanStart() const { return mStart; }
    long long spanEnd() const { return mEnd; }

    // Test hook: called after each block written to the target with the bytes written so far.
    void setBlockHook(std::function<void(long long)> hook) { mBlockHook = std::move(hook); }

    unsigned int ThreadMain() override;

private:
    void exportLogs();
    bool addLog(const std::wstring& path, const std::wstring& date);
    void addSpan(const std::wstring& path, const std::wstring& date);
    bool checkDeviceIsExist();
    void deviceMissing();
    void checkTarget();
    void copyArchive();
    void reportMessage();
    void progress(int value, const std::wstring& text);
    void waitWhilePaused();
    void clearQueue();
    bool stopped() const { return mStopped.load(); }
    static int typeOfErrno(int err);

    std::mutex mQueueMutex;
    std::deque<std::pair<std::wstring, std::wstring>> mQueue;
    std::wstring mTargetFolder;
    std::wstring mDevicePath;
    std::wstring mArchivePath;
    std::wstring mTargetFile;
    std::mutex mCurrentMutex;
    std::string mPartialFile; // the temporary copy on the device while it is written
    long long mStart = -1;
    long long mEnd = -1;
    std::atomic<int> mClientID{0};
    IExportReceiver* mReceiver = nullptr;
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mBreakLoop{false};
    std::atomic<bool> mOverwrite{false};
    std::atomic<bool> mStopped{false};
    std::atomic<bool> mFinished{false}; // the thread body has returned
    std::atomic<int> mType{INITIAL_TYPE};
    std::mutex mPauseMutex;
    std::condition_variable mPauseCond;
    bool mPaused = false;
    std::function<void(long long)> mBlockHook;
};
