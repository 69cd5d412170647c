// The import job of the file manager: takes source files of one category (logos, title pictures,
// fonts, titler templates), runs the category's acceptance checks on each, asks the operator through
// an error report when a check fails and waits for the choice, then registers the accepted files in
// their library and reports every imported or skipped file to the service.
//
// Threads: the service calls push/start/pause/resume/stop and the replies on its worker; the job runs
// on its own thread. Library records are read and registered on the service's worker (posted, waited
// for with a bound); only picture scaling and the font copy run on the job thread.
#pragma once

#include <cmnfw/BaseThread.h>
#include <payload/FileManagerDefine.h>
#include <svcfiles/IFileImportJob.h>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class FileJobLink;

class FileImportThread : public BaseThread, public IFileImportJob {
public:
    // What the job asks of the system; the default measures the data disk.
    struct Environment {
        std::function<double()> freeKB;  // free space of the data disk, thousands of bytes
        std::function<double()> totalKB; // size of the data disk, thousands of bytes
        // The pause after every imported file.
        std::chrono::milliseconds afterImport{200};
    };
    static Environment systemEnvironment();

    // The constants of the acceptance checks.
    static constexpr double kReserveKB = 200000;
    static constexpr double kCopyMarginKB = 40000;
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;
    static constexpr int kMaxLogoSide = 320;
    static constexpr size_t kMaxStem = 64;
    static constexpr int kMaxTemplates = 999;

    FileImportThread();
    explicit FileImportThread(Environment environment);
    ~FileImportThread() override;
    unsigned int ThreadMain() override;

    // ---- the job seam of the service ----
    void registerFileManager(FileManagerController* service) override;
    void pushImportPath(const FileManagerDefine::_tagImportInfo& item) override;
    bool startThread(int clientID, FileManagerDefine::_emINFO_TYPE category,
                     std::shared_ptr<IFileImportJob> self) override;
    void stopThread(bool interrupt) override;
    bool isRunning() const override { return mRunning.load(); }
    int getClientID() const override { return mClientID.load(); }
#define IMPORT_THREAD_OPERATION(reply, operation, entryCode, successCode) void operation() override;
    FILE_IMPORT_REPLIES(IMPORT_THREAD_OPERATION)
#undef IMPORT_THREAD_OPERATION
    void movieOverSizeSkipOne() {
        logoErrorSizeSkipOne();
    }
    void movieOverSizeSkipAll() {
        logoErrorSizeSkipAll();
    }

    // True when the source exists and was queued.
    bool queuePath(const FileManagerDefine::_tagImportInfo& item);
    int contentSize() const {
        return mContentSize.load();
    }

private:
    struct Entry {
        std::wstring path;
        bool fontFlag = false;
    };
    enum class Outcome { Accept, Refuse };

    void runLoop();
    bool takeFile();
    bool runChain();
    void importFile();
    void endForMissingSource();
    void clearFileChoices();

    // checks
    bool checkDiskAlreadyFull();
    bool checkTemplateLimit();
    bool checkIllegalPicture();
    bool checkIllegalFont();
    bool checkPictureSize();
    bool checkNameLength();
    bool checkLogoOverSize();
    bool checkExists();
    bool checkDiskFull();

    // the error-choice protocol
    FileManagerDefine::_tagFileManagerErrorMsgParam pictureReport(int msgType);
    void ask(FileManagerDefine::_tagFileManagerErrorMsgParam report);
    void resumeThread();
    void logReply(const char* name, int code);

    // imports
    void importPicture(bool logo);
    void importFont();
    void importTemplate();
    void notifyImported(const FileManagerDefine::_tagFileInfo& record, bool replaced,
                        const std::wstring& source);
    void notifySkipped();
    FileManagerDefine::_tagImportNotify notice(int msgType, float progress);
    void sendReport(const FileManagerDefine::_tagFileManagerErrorMsgParam& report);

    // Runs fn on the service's worker and waits for it (bounded); false when it did not run.
    bool onService(const std::function<void(FileManagerController&)>& fn);
    double freeKB();

    Environment mEnv;
    std::shared_ptr<FileJobLink> mLink;
    std::shared_ptr<IFileImportJob> mSelf;
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mStop{false};
    std::atomic<int> mClientID{0};
    std::atomic<int> mCategory{0};
    std::atomic<int> mContentSize{0};
    int mProcessed = 0; // job thread only

    std::mutex mQueueLock;
    std::deque<Entry> mQueue;
    Entry mCurrent; // job thread only
    std::wstring mStem, mExtension;

    // the operator's pause
    boost::mutex mPauseLock;
    boost::condition_variable mPauseWake;
    bool mPaused = false;
    // the wait for a choice
    boost::mutex mChoiceLock;
    boost::condition_variable mChoiceWake;
    bool mChoiceWait = false;
    std::atomic<bool> mChoicePending{false};

    // this-file choices (cleared after every file)
    std::atomic<bool> mOverwriteOne{false}, mExistSkipOne{false}, mDiskFullSkipOne{false},
        mSizeSkipOne{false}, mIllegalSkipOne{false}, mMovieErrorSkipOne{false}, mNameSkipOne{false};
    // all-files choices (kept for the job)
    std::atomic<bool> mOverwriteAll{false}, mExistSkipAll{false}, mDiskFullSkipAll{false},
        mSizeSkipAll{false}, mIllegalSkipAll{false}, mMovieErrorSkipAll{false}, mNameSkipAll{false},
        mStopChoice{false}, mLogoOverSizeAccepted{false}, mTemplateLimitAcknowledged{false};
};
