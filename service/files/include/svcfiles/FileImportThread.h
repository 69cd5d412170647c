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
#include <svcfiles/IMovieMediaService.h>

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

class FileImportThread : public BaseThread, public IFileImportJob, public MovieMedia::Callbacks {
public:
    // What the job asks of the system; the default measures the data disk.
    struct Environment {
        std::function<double()> freeKB;  // free space of the data disk, thousands of bytes
        std::function<double()> totalKB; // size of the data disk, thousands of bytes
        // The pause after every imported file.
        std::chrono::milliseconds afterImport{200};
        // The media service of movie jobs; without one a movie job ends at once.
        MovieMedia::Service* media = nullptr;
        // How long a movie job waits for each of the media service's client ids: the bound of the job's
        // other requests to it, which a busy service answers within.
        std::chrono::milliseconds clientIdBound{20000};
        // The movie library folder (clips and thumbnails); default: the path resolver's.
        std::wstring moviesFolder;
        // Called with the step's name as each check, each turn of the loop and each taking of the next
        // file begins (and as a check's report goes out: "ask"); what it throws is what that step
        // throws. Empty in the running program.
        std::function<void(const char* step)> fault;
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

    // ---- the media service's callbacks (IPC receiver thread) ----
    void setImporterClientID(int id) override;
    void initializeImporterCallBack(int result) override;
    void importCallBack(int result) override;
    void cancelCallBack(int result) override;
    void getImporterStatusCallBack(MovieMedia::ImporterStatus status) override;
    void mediaImporterNotify(MovieMedia::ImporterNotice notice) override;
    void setDiscovererClientID(int id) override;
    void initializeDiscovererCallBack(int result) override;
    void openDiscovererCallBack(int result) override;
    void closeDiscovererCallBack(int result) override;
    void getMetaDataCallBack(MovieMedia::MetaInfo info) override;
    void getImageCallBack(int result) override;

    // The bound of the wait for the import request's reply.
    static constexpr int kImportReplyMs = 20000;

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
    void loopFiles();
    bool takeFile();
    bool runChain();
    // Runs one check of the chain: an exception in it is logged with its code and signature and
    // refuses the file.
    bool guarded(bool (FileImportThread::*check)(), const char* step, int code, const char* signature);
    void atStep(const char* step);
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

    // movies
    // Held: another job has the media service, whose end that job tells.
    enum class MediaOpen { Open, Held, Failed };
    MediaOpen openMediaService();
    void closeMediaService();
    void releaseMediaCallbacks();
    // The final notice of a movie job that left files undone.
    void notifyMoviesLeft();
    bool blocking(std::atomic<int>& slot, const std::function<void()>& call, int stepMs, int tries,
                  const char* proc);
    bool openDiscoverer(MovieMedia::Service* media, int id, const std::wstring& path);
    bool checkIllegalMovie();
    void importMovie();
    void notifyMovieProgress(float fraction);
    void notifyMovieError(int msgType);
    void removeFile(const std::wstring& path);
    bool anyAllFilesChoice() const;

    Environment mEnv;
    std::atomic<int> mImporterID{0}, mDiscovererID{0};
    std::atomic<bool> mImporterArrived{false}, mDiscovererArrived{false};
    std::atomic<int> mInitSlot{0}, mImportSlot{0}, mCancelSlot{0}, mStatusSlot{0}, mNotifySlot{0},
        mDInitSlot{0}, mOpenSlot{0}, mCloseSlot{0}, mMetaSlot{0}, mImageSlot{0};
    std::atomic<float> mFraction{0};
    std::atomic<bool> mDiscovererOpen{false};
    std::atomic<bool> mMovieCancel{false};
    std::atomic<int> mMovieImportSeq{1};
    bool mHoldsMediaService = false;
    std::mutex mDetailLock;
    MovieMedia::ImporterNotice mDetails; // error code and details of the last failure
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
