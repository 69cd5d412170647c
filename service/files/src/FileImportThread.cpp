/*
 * Runs one import job on its own thread: queued source files of one category are taken one at a
 * time, put through a chain of checks and then imported, with progress and skip notices going to
 * the controller. The controller has to be registered and the paths queued before startThread;
 * ThreadMain then fixes the number of files from the queue and drives the loop. A check that finds
 * a problem reports it and blocks until a reply method sets a choice flag and wakes it, after
 * which the file is imported, skipped or checked again. Library work is posted to the controller's
 * worker through onService, while resizing and font copying stay on the job's thread. The two
 * sides meet in atomic flags and in separate locks for the queue, the choice and the pause.
 */
#include <svcfiles/FileImportThread.h>

#include "FileManagerParts.h"

#include <svcfiles/FileJobLink.h>
#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <imaging/ImageResizer.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IFontDataManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/IUserTemplateFileManager.h>

#include <j4sys.h>

#include <boost/thread/thread.hpp>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace FileManagerDefine;

namespace {
const char* const kModule = "FileManager";
const char* const kThreadModule = "FileImportThread";
const char* const kName = "FileImportThread";
namespace fs = std::filesystem;

using fileparts::exists;
using fileparts::narrow;

// Both sides of a name comparison have to go through this, since checkExists compares the folded
// forms byte for byte.
std::string folded(const std::wstring& text) {
    return CommonFunction::changeFormatUpperToLower(text);
}

// The file name of a path split at its last full stop: stem and extension (with its dot).
void splitName(const std::wstring& path, std::wstring& stem, std::wstring& extension) {
    // For example "/media/Logo.v2.PNG" gives the stem "Logo.v2" and the extension ".PNG", "README"
    // gives "README" and an empty extension, and ".png" gives an empty stem. Stem plus extension
    // always gives back the file name, which the reports and importFont rely on.
    const size_t slash = path.find_last_of(L'/');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    extension = dot == std::wstring::npos ? L"" : name.substr(dot);
}

// The signature is plain text for the log and need not match the method that failed: takeFile, for
// instance, logs itself as getNextImportInfo. Search the log by code and text, not by method name.
void logError(int code, const char* signature) {
    LOG_EVENT(3, kModule, code, "%s: ERROR: Unexpected exception was thrown.", signature);
}
} // namespace

// The probes look the data path up again at every call, so the disk checks and the notices work
// with the figures of that moment and not with those from the job's start.
FileImportThread::Environment FileImportThread::systemEnvironment() {
    Environment env;
    // An unknown data path reads as no free space, so the disk checks lean towards stopping a file
    // rather than filling an unmeasured disk.
    env.freeKB = [] {
        std::wstring data;
        if (!SystemUtility::getInstance()->getSyetemQvDataPath(data))
            return 0.0;
        return static_cast<double>(SystemUtility::getInstance()->getDiskRemainSize(data));
    };
    // A total of 0 means unknown here; notice() tests for it before it divides.
    env.totalKB = [] {
        std::wstring data;
        if (!SystemUtility::getInstance()->getSyetemQvDataPath(data))
            return 0.0;
        return static_cast<double>(SystemUtility::getInstance()->getDiskSize(data));
    };
    return env;
}

FileImportThread::FileImportThread() : FileImportThread(systemEnvironment()) {}

// The environment carries the disk probes, the movies folder, the pause after each import and the
// step hook, so a caller can replace them. A movies folder left empty is filled in by ThreadMain
// when a movie job starts.
FileImportThread::FileImportThread(Environment environment) : mEnv(std::move(environment)) {
    m_pThreadName = kName;
    LOG_EVENT(6, kModule, 200, "FileImportThread::FileImportThread()");
}

// The thread works on this object's members, so it has to be stopped before they are destroyed.
FileImportThread::~FileImportThread() {
    LOG_EVENT(6, kModule, 201, "FileImportThread::~FileImportThread() started.");
    stopThread(true);
    LOG_EVENT(6, kModule, 210, "FileImportThread::~FileImportThread() finished.");
}

// Keeps the controller's link rather than the pointer, and every later call goes through the link.
// A null service is ignored and leaves an earlier link in place.
void FileImportThread::registerFileManager(FileManagerController* service) {
    if (service)
        mLink = service->jobLink();
}

// The result is dropped: a path that does not exist is logged and left out, and the caller notices
// it only as a shorter or empty queue at startThread.
void FileImportThread::pushImportPath(const _tagImportInfo& item) {
    queuePath(item);
}

bool FileImportThread::queuePath(const _tagImportInfo& item) {
    try {
        // Tested before the lock is taken, so a slow device does not hold up others that need the
        // queue.
        if (!exists(item.path)) {
            LOG_EVENT(4, kModule, 316, "%s: %s is not exist", "checkDeviceIsExits",
                      narrow(item.path).c_str());
            return false;
        }
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back({item.path, item.flag});
        return true;
    } catch (...) {
        logError(438, "bool FileImportThread::pushImportPath(FileManagerDefine::_tagImportInfo)");
        return false;
    }
}

// Returns true in every case, even when nothing was queued or the thread could not be launched, so
// the result does not tell whether a job is running; mRunning and mStarted do.
bool FileImportThread::startThread(int clientID, _emINFO_TYPE category,
                                   std::shared_ptr<IFileImportJob> self) {
    std::unique_lock<std::mutex> lock(mQueueLock);
    if (mQueue.empty()) {
        // The lock is released before the report goes out, so a controller that calls back into
        // this job while handling it can take the queue lock.
        lock.unlock();
        _tagFileManagerErrorMsgParam report;
        // queuePath leaves out paths that do not exist, so an empty queue at this point is
        // reported as a source that has gone.
        report.msgType = MSG_TYPE_DEVICE_GONE;
        sendReport(report);
        mStop = true;
        mRunning = false;
        return true;
    }
    // These are set before Run() because the new thread reads them at once: ThreadMain switches on
    // the category, and the loop ends immediately if mRunning is still false.
    mClientID = clientID;
    mRunning = true;
    mCategory = category;
    // The job holds a reference to itself while it runs, so the object outlives a caller that lets
    // go of it. ThreadMain takes the reference over; a failed launch gives it up below.
    mSelf = std::move(self);
    lock.unlock();
    bool launched = false;
    try {
        launched = Run();
    } catch (...) {
        launched = false;
    }
    mStarted = launched;
    if (!launched) {
        mRunning = false;
        mSelf.reset();
    }
    return true;
}

// Stops a launched job in a fixed order: first the movie cancel flag, then the queue and mRunning,
// then the wake-up, and last the thread itself. The waits test mRunning, so waking them before it
// is false would only send them back to waiting.
void FileImportThread::stopThread(bool interrupt) {
    LOG_EVENT(6, kModule, 211, "FileImportThread::stopThread()");
    if (!mStarted.load())
        return;
    // The flag is set before mRunning drops, so the movie branch of ThreadMain sees a cancel and
    // not a job that merely left files undone.
    if (mCategory.load() == INFO_TYPE_MOVIE) {
        mMovieCancel = true;
        LOG_EVENT(6, kModule, 202, "%s", "Cancel: cancelMovieRequest().");
    }
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mRunning = false;
        mClientID = 0;
    }
    // Wakes the job from a pause or an open question; both waits then find mRunning false and end.
    resume();
    // The last reference may be the one ThreadMain holds, in which case the destructor runs on the
    // job's own thread. The thread must not try to end itself from there, so it is just detached.
    if (interrupt && boost::this_thread::get_id() != GetThreadId())
        threadDestroy();
    threadDetach();
    mStarted = false;
}

// Tells the controller that a movie job is over although files are left. It uses mLink unchecked,
// which holds because ThreadMain returns early without a link.
void FileImportThread::notifyMoviesLeft() {
    _tagImportNotify n;
    n.fileType = INFO_TYPE_MOVIE;
    n.msgType = MSG_TYPE_FILE_SKIPPED;
    // Per-file notices go up to 1.0 at most, so 1.01 cannot be taken for the progress of a file.
    // The disk figures are fixed values too, not measurements.
    n.percent = 1.01f;
    n.remainDiskSize = 1.0;
    n.usedDiskPercent = 1.0f;
    LOG_EVENT(6, kModule, 209, "%s", "notifyImportInfoMovieSkip.");
    mLink->with([&](FileManagerController& s) { s.importInfoNotify(n, false); });
}

unsigned int FileImportThread::ThreadMain() {
    LOG_EVENT(6, kModule, 2, "Starting %s", kName);
    // Moved into a local, so the reference goes when the thread function returns, whichever way it
    // leaves. As it is declared before mediaUse, it is released after it.
    std::shared_ptr<IFileImportJob> self = std::move(mSelf);
    SystemUtility::MediaUse mediaUse; // a device listing meanwhile leaves the source mounted
    if (!mLink) {
        LOG_EVENT(3, kModule, 401, "Exit %s (mMethod == NULL)", kName);
        mRunning = false;
        return static_cast<unsigned int>(-1);
    }
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        // The number of files is fixed here. The loop ends when this many are processed, and
        // progress is measured against it, so a path queued later does not raise the count.
        mContentSize = static_cast<int>(mQueue.size());
    }
    try {
        switch (mCategory.load()) {
        case INFO_TYPE_LOGO:
        case INFO_TYPE_TITLE:
        case INFO_TYPE_FONT:
        case INFO_TYPE_TITLER_TEMPLATE:
            runLoop();
            break;
        case INFO_TYPE_MOVIE:
            if (mEnv.moviesFolder.empty() && IPathManagerEx::getInstance())
                mEnv.moviesFolder = IPathManagerEx::getInstance()->getMPMoviesPath();
            if (const MediaOpen open = openMediaService(); open != MediaOpen::Open) {
                // The media service was not obtained, so only the callbacks are released;
                // closeMediaService is for a job that got it open.
                releaseMediaCallbacks();
                // The panel waits for the job's end: without the service none of its files is
                // imported, which the final notice of a job that left files undone tells.
                if (open == MediaOpen::Failed && !mMovieCancel.load())
                    notifyMoviesLeft();
                break;
            }
            mMovieImportSeq = 1;
            runLoop();
            // The loop sets the sequence to 4 when a turn begins and back to 1 when a file is
            // finished. A cancel that finds it at 4 or below is therefore answered to the
            // controller from here.
            if (mMovieCancel.load() && mMovieImportSeq.load() <= 4) {
                mLink->with([](FileManagerController& s) { s.cancelOptionCallBackMovieImport(); });
                LOG_EVENT(6, kModule, 234,
                          "cancelOptionCallBackMovieImport <importMovies>. mMovieImportSeq = %d",
                          mMovieImportSeq.load());
            } else if (!mMovieCancel.load() && mProcessed < mContentSize.load()) {
                notifyMoviesLeft();
            }
            closeMediaService();
            break;
        // No import exists for other categories, so the job ends without touching its queue.
        default:
            LOG_EVENT(3, kModule, 292, "Exit %s", kName);
            mRunning = false;
            return 0;
        }
    } catch (const boost::thread_interrupted&) {
        // A movie job stopped mid-way gives the media service back for the next job.
        if (mHoldsMediaService)
            closeMediaService();
        else
            releaseMediaCallbacks();
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mClientID = 0;
        mRunning = false;
        LOG_EVENT(3, kModule, 406, "Exit %s (catch)", kName);
        return 0;
    } catch (...) {
        if (mHoldsMediaService)
            closeMediaService();
        else
            releaseMediaCallbacks();
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mClientID = 0;
        mRunning = false;
        LOG_EVENT(3, kModule, 406, "Exit %s (catch)", kName);
        return 0;
    }
    mRunning = false;
    LOG_EVENT(6, kModule, 292, "Exit %s", kName);
    return 0;
}

// ---- the loop ----

void FileImportThread::atStep(const char* step) {
    if (mEnv.fault)
        mEnv.fault(step);
}

// An exception that no step of the loop catches itself ends the loop, not the thread: the job then
// ends as every job does (a movie job still sends its notice of files left and gives the media
// service back).
void FileImportThread::runLoop() {
    // Code and signature are chosen before the loop starts, so the catch below can name the
    // category's own entry; the initial values are those of logos.
    int code = 440;
    const char* signature = "void FileImportThread::importLogos()";
    switch (mCategory.load()) {
    case INFO_TYPE_TITLE:
        code = 445;
        signature = "void FileImportThread::importTitles()";
        break;
    case INFO_TYPE_FONT:
        code = 442;
        signature = "void FileImportThread::importFonts()";
        break;
    case INFO_TYPE_TITLER_TEMPLATE:
        code = 443;
        signature = "void FileImportThread::importTitlerTemplates()";
        break;
    case INFO_TYPE_MOVIE:
        code = 437;
        signature = "void FileImportThread::importMovies()";
        break;
    default:
        break;
    }
    try {
        loopFiles();
    } catch (const boost::thread_interrupted&) {
        // An interruption has to reach ThreadMain, whose handler gives the media service back and
        // clears the queue.
        throw;
    } catch (...) {
        logError(code, signature);
    }
}

// Each turn takes a file, runs its checks and then imports, skips or keeps it. A file is counted
// in mProcessed once it is settled either way, and the loop runs until that count meets
// mContentSize or the job is stopped.
void FileImportThread::loopFiles() {
    auto going = [this] { return !mStop.load() && mProcessed != mContentSize.load() && mRunning.load(); };
    while (going()) {
        // Anything that breaks the pause wait ends it; the loop conditions are tested again below.
        try {
            // The pause takes effect here, between two files; one already being imported is
            // finished first. Waiting in slices of 100 ms means a stop is noticed even if no
            // wake-up arrives.
            boost::unique_lock<boost::mutex> lock(mPauseLock);
            while (mPaused && going())
                mPauseWake.wait_for(lock, boost::chrono::milliseconds(100));
        } catch (const boost::thread_interrupted&) {
            LOG_EVENT(4, kModule, 319,
                      "%s: WARNING: Unexpected exception boost::thread_interrupted was thrown.", kName);
        } catch (const boost::thread_resource_error&) {
            LOG_EVENT(3, kModule, 467,
                      "%s: ERROR: Unexpected exception boost::thread_resource_error was thrown.", kName);
        } catch (const boost::lock_error&) {
            LOG_EVENT(3, kModule, 468, "%s: ERROR: Unexpected exception boost::lock_error was thrown.",
                      kName);
        } catch (...) {
            LOG_EVENT(3, kModule, 469, "%s: ERROR: Unexpected exception was thrown.", kName);
        }
        // The pause may have ended because the job was stopped, so no further file is taken before
        // this has been tested again.
        if (!going())
            break;
        atStep("loop");
        mMovieImportSeq = 4;
        if (!takeFile()) {
            mMovieImportSeq = 1;
            continue;
        }
        // The path existed when it was queued, but the device may have been removed since. One
        // missing source ends the whole job, not just this file.
        if (!exists(mCurrent.path)) {
            LOG_EVENT(4, kModule, 316, "%s: %s is not exist", "checkDeviceIsExits",
                      narrow(mCurrent.path).c_str());
            endForMissingSource();
            break;
        }
        const bool accepted = runChain();
        if (accepted) {
            // The checks may have waited a long time for a reply, so the source is tested again
            // right before the import.
            if (!exists(mCurrent.path)) {
                endForMissingSource();
                break;
            }
            // A file that was accepted must not stay pending, or takeFile would hand out the same
            // one again instead of the next.
            mChoicePending = false;
            importFile();
            clearFileChoices();
            // Counted whether or not the import worked; a failed one has its own handling inside
            // the import methods.
            ++mProcessed;
            mMovieImportSeq = 1;
            continue;
        }
        // The choice to stop leaves before the file is counted or reported as skipped, so a movie
        // job ends with fewer files processed than it had and sends its notice of files left.
        if (mStopChoice.load())
            break;
        // No longer pending means the file was refused for good: report it, then count it. The
        // order matters, since the notice works out its progress from the count before this file.
        // While the choice is pending nothing is counted, and the next turn checks the same file
        // again.
        if (!mChoicePending.load()) {
            if (!mMovieCancel.load())
                notifySkipped();
            ++mProcessed;
            clearFileChoices();
        }
        mMovieImportSeq = 1;
    }
}

// The entry leaves the queue only once everything that can fail is done, so a file whose taking
// failed is taken on the next turn.
bool FileImportThread::takeFile() {
    try {
        atStep("takeFile");
        // mCurrent, mStem and mExtension still hold the file whose question was left open by
        // resume(), so the queue is not touched.
        if (mChoicePending.load())
            return true; // the same file again
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (mQueue.empty())
            return false;
        // Copied, not moved, because splitting the name can still throw, and the entry in the
        // queue has to be intact for the next try.
        Entry entry = mQueue.front();
        std::wstring stem, extension;
        splitName(entry.path, stem, extension);
        mQueue.pop_front();
        mCurrent = std::move(entry);
        mStem = std::move(stem);
        mExtension = std::move(extension);
        return true;
    } catch (...) {
        logError(439, "bool FileImportThread::getNextImportInfo(FileManagerDefine::_tagImportInfo&)");
    }
    // A failure that lasts does not spin the loop; a stop ends the wait.
    boost::this_thread::sleep_for(boost::chrono::milliseconds(100));
    return false;
}

// Ends the job when a source has gone: the remaining files are dropped untried, and the state is
// already stopped when the report reaches the controller.
void FileImportThread::endForMissingSource() {
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mRunning = false;
    }
    _tagFileManagerErrorMsgParam report;
    report.msgType = MSG_TYPE_DEVICE_GONE;
    sendReport(report);
    mStop = true;
}

// Resets the choices made for a single file, so the next file with the same problem asks again.
// The choices for all files are not touched and last for the rest of the job.
void FileImportThread::clearFileChoices() {
    for (auto* flag : {&mOverwriteOne, &mExistSkipOne, &mDiskFullSkipOne, &mSizeSkipOne, &mIllegalSkipOne,
                       &mMovieErrorSkipOne, &mNameSkipOne})
        flag->store(false);
}

// Runs one check and turns an exception into false, which ends the chain for this file. Code and
// signature are passed in because one check serves several categories with a log entry for each.
bool FileImportThread::guarded(bool (FileImportThread::*check)(), const char* step, int code,
                               const char* signature) {
    try {
        atStep(step);
        return (this->*check)();
    } catch (...) {
        logError(code, signature);
        // A check that failed asks nothing: its file is skipped, not taken again for a choice that
        // never comes. (A stop that interrupts a choice wait ends here too; the loop then ends, as the
        // job no longer runs.)
        {
            boost::lock_guard<boost::mutex> lock(mChoiceLock);
            mChoiceWait = false;
            mChoicePending = false;
        }
        return false;
    }
}

// True means the file may be imported. The && stops at the first check that fails, so at most one
// check turns a file down in a pass, and later checks can rely on the earlier ones. After a
// question left open by resume() the whole chain runs again from its start. The disk-full check
// comes last, so that question is put just for files that passed everything else.
bool FileImportThread::runChain() {
    using T = FileImportThread;
    auto alreadyFull = [&] {
        return guarded(&T::checkDiskAlreadyFull, "checkDiskAlreadyFull", 462,
                       "bool FileImportThread::checkDiskAlreadyFull()");
    };
    auto nameLength = [&] {
        return guarded(&T::checkNameLength, "checkNameLength", 461,
                       "bool FileImportThread::getCheckNameOverLengthResult(std::wstring)");
    };
    auto diskFull = [&] {
        return guarded(&T::checkDiskFull, "checkDiskFull", 462,
                       "bool FileImportThread::getCheckDiskFullResult(std::wstring)");
    };
    switch (mCategory.load()) {
    case INFO_TYPE_LOGO:
        return alreadyFull() &&
               guarded(&T::checkIllegalPicture, "checkIllegalPicture", 457,
                       "bool FileImportThread::getCheckIllegalLogoResult(std::wstring)") &&
               guarded(&T::checkPictureSize, "checkPictureSize", 466,
                       "bool FileImportThread::getCheckLogoErrorSizeResult(std::wstring)") &&
               nameLength() &&
               guarded(&T::checkLogoOverSize, "checkLogoOverSize", 463,
                       "bool FileImportThread::getCheckLogoOverSizeResult(std::wstring)") &&
               guarded(&T::checkExists, "checkExists", 450,
                       "bool FileImportThread::getCheckExistLogoResult(std::wstring)") &&
               diskFull();
    case INFO_TYPE_TITLE:
        return alreadyFull() &&
               guarded(&T::checkIllegalPicture, "checkIllegalPicture", 458,
                       "bool FileImportThread::getCheckIllegalTitleResult(std::wstring)") &&
               guarded(&T::checkPictureSize, "checkPictureSize", 464,
                       "bool FileImportThread::getCheckTitleOverSizeResult(std::wstring)") &&
               nameLength() &&
               guarded(&T::checkExists, "checkExists", 451,
                       "bool FileImportThread::getCheckExistTitleResult(std::wstring)") &&
               diskFull();
    case INFO_TYPE_TITLER_TEMPLATE:
        return alreadyFull() &&
               guarded(&T::checkTemplateLimit, "checkTemplateLimit", 456,
                       "bool FileImportThread::checkTitlerTemplateFileLimit(std::wstring)") &&
               guarded(&T::checkIllegalPicture, "checkIllegalPicture", 458,
                       "bool FileImportThread::getCheckIllegalTitleResult(std::wstring)") &&
               guarded(&T::checkPictureSize, "checkPictureSize", 464,
                       "bool FileImportThread::getCheckTitleOverSizeResult(std::wstring)") &&
               nameLength() &&
               guarded(&T::checkExists, "checkExists", 454,
                       "bool FileImportThread::getCheckExistTitlerTemplateResult(std::wstring)") &&
               diskFull();
    case INFO_TYPE_FONT:
        return alreadyFull() &&
               guarded(&T::checkIllegalFont, "checkIllegalFont", 460,
                       "bool FileImportThread::getCheckIllegalFontResult(std::wstring)") &&
               nameLength() &&
               guarded(&T::checkExists, "checkExists", 453,
                       "bool FileImportThread::getCheckExistFontResult(std::wstring)") &&
               diskFull();
    case INFO_TYPE_MOVIE:
        // The movie size check accepts every movie.
        return alreadyFull() &&
               guarded(&T::checkIllegalMovie, "checkIllegalMovie", 459,
                       "bool FileImportThread::getCheckIllegalMovieResult(std::wstring)") &&
               nameLength() &&
               guarded(&T::checkExists, "checkExists", 452,
                       "bool FileImportThread::getCheckExistMovieResult(std::wstring)") &&
               diskFull();
    default:
        return false;
    }
}

// ---- the checks ----

double FileImportThread::freeKB() {
    // Without a probe the disk counts as having no space, as it does when the data path is
    // unknown.
    return mEnv.freeKB ? mEnv.freeKB() : 0.0;
}

// Fills the report with the current file's name and picture size. It also serves the name, exists
// and disk checks of fonts and movies, so the two sizes begin at 0 for files that are no pictures.
_tagFileManagerErrorMsgParam FileImportThread::pictureReport(int msgType) {
    _tagFileManagerErrorMsgParam report;
    report.wstrName = mStem + mExtension;
    report.msgType = msgType;
    int32_t width = 0, height = 0;
    CommonFunction::getPictureSize(mCurrent.path, width, height);
    report.iFileWidth = width;
    report.iFileHeight = height;
    return report;
}

// Looks at the free space alone, before the file itself matters. There is no flag that silences
// it, so while space stays below the reserve each file asks again, until space is freed or the
// reply is to stop.
bool FileImportThread::checkDiskAlreadyFull() {
    if (freeKB() >= kReserveKB)
        return true;
    // A question needs a running job and a controller to answer it. Without either, the file is
    // refused quietly; the other checks that ask use the same test.
    if (!mRunning.load() || !mLink)
        return false;
    _tagFileManagerErrorMsgParam report;
    report.msgType = MSG_TYPE_DISK_ALREADY_FULL;
    ask(report);
    return false;
}

// Tests two things: whether the store is full already, and, until that is settled, whether the
// whole job would overfill it. If the limit were 100, 97 stored and 5 in the job give 102, which
// is reported at the first file and not at the fourth.
bool FileImportThread::checkTemplateLimit() {
    int count = 0;
    onService([&](FileManagerController&) {
        IDataListManager* registry = IDataListManager::getInstance();
        IUserTemplateFileManager* templates =
            registry ? registry->getUserTemplateFileManagerInstance() : nullptr;
        count = templates ? templates->getTitlerTemplateDataCount() : 0;
    });
    if (count >= kMaxTemplates) {
        // Once the limit has been acknowledged, further files are turned down without asking
        // again.
        if (mTemplateLimitAcknowledged.load() || !mRunning.load() || !mLink)
            return false;
        _tagFileManagerErrorMsgParam report;
        report.wstrName = mStem + mExtension;
        report.msgType = MSG_TYPE_TEMPLATES_AT_MAX;
        ask(report);
        return false;
    }
    if (!mTemplateLimitAcknowledged.load() && count + mContentSize.load() > kMaxTemplates) {
        if (!mRunning.load() || !mLink)
            return false;
        _tagFileManagerErrorMsgParam report;
        report.wstrName = mStem + mExtension;
        report.msgType = MSG_TYPE_TEMPLATES_BEYOND_MAX;
        ask(report);
        return false;
    }
    // The forecast must hold once only, because imported files move into the stored count while
    // the job size stays the same. With a limit of 100, 95 stored and 5 in the job pass; after one
    // import the same sum would be 96 + 5 = 101 and refuse a file that fits.
    mTemplateLimitAcknowledged = true;
    return true;
}

// Both tests have to accept the picture: the common one and the resizer's, which will have to read
// the file later.
bool FileImportThread::checkIllegalPicture() {
    if (CommonFunction::isPictureRight(mCurrent.path) && ImageResizer().isAvailableImage(mCurrent.path))
        return true;
    if (mIllegalSkipAll.load() || !mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_ILLEGAL_FILE));
    return false;
}

bool FileImportThread::checkIllegalFont() {
    // The verdict on a font comes with its entry; the font file is not opened here.
    if (mCurrent.fontFlag)
        return true;
    if (mIllegalSkipAll.load() || !mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_ILLEGAL_FILE));
    return false;
}

bool FileImportThread::checkPictureSize() {
    int32_t width = 0, height = 0;
    CommonFunction::getPictureSize(mCurrent.path, width, height);
    // The bounds are inclusive. Each side is tested on its own, so one side above its limit is
    // enough to refuse the picture.
    if (width <= kMaxWidth && height <= kMaxHeight)
        return true;
    if (mSizeSkipAll.load() || !mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_PICTURE_TOO_LARGE));
    return false;
}

bool FileImportThread::checkNameLength() {
    bool within = false;
    try {
        atStep("nameLengthTest");
        // Counts the wide characters of the stem; the extension and its dot do not use up the
        // limit.
        within = mStem.size() <= kMaxStem;
    } catch (...) {
        logError(455, "bool FileImportThread::checkNameOverLength(std::wstring)");
        // A failed test asks nothing, so no choice is pending and the loop skips the file.
        return false;
    }
    if (within)
        return true;
    if (mNameSkipAll.load() || !mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_NAME_TOO_LONG));
    return false;
}

// Unlike the other size check, this one can be answered with a yes: once accepted, logos of this
// size pass for the rest of the job.
bool FileImportThread::checkLogoOverSize() {
    int32_t width = 0, height = 0;
    CommonFunction::getPictureSize(mCurrent.path, width, height);
    if ((width <= kMaxLogoSide && height <= kMaxLogoSide) || mLogoOverSizeAccepted.load())
        return true;
    if (!mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_LOGO_TOO_LARGE));
    // The reply may have accepted the size while ask() waited, and then this same file goes on
    // down the chain without a second pass.
    return mLogoOverSizeAccepted.load();
}

// Looks for a library item whose name clashes with the file, ignoring case. What counts as the
// name depends on the category. True means there is no clash or the user agreed to overwrite.
bool FileImportThread::checkExists() {
    if (mOverwriteAll.load())
        return true;
    const std::string stem = folded(mStem);
    const int category = mCategory.load();
    bool found = false;
    // The records are read on the service's worker; the stem was folded beforehand, and the result
    // comes back through found, which is readable once onService has returned.
    onService([&](FileManagerController& service) {
        for (const _tagFileInfo& item : service.libraryRecords(category)) {
            // Titler folders and their titles are not title pictures.
            if (item.bIsFolder || item.iParentID != -1)
                continue;
            std::wstring name = item.wstrName;
            std::string key = stem;
            // A title compares without extensions: importing "Sky.PNG" gives the key "sky", which
            // meets a record named "sky.jpg".
            if (category == INFO_TYPE_TITLE) {
                const size_t dot = name.find_last_of(L'.');
                if (dot != std::wstring::npos)
                    name.erase(dot);
            } else if (category == INFO_TYPE_FONT) {
                // A font keeps its extension, so "Sans.ttf" clashes with "sans.TTF" but not with
                // "sans.otf".
                key = folded(mStem + mExtension);
            } else if (category == INFO_TYPE_TITLER_TEMPLATE) {
                std::wstring s, e;
                // A template is compared by the stem of its stored file's path, not by the name in
                // its record.
                splitName(item.wstrFilePath, s, e);
                name = s;
            }
            if (folded(name) == key) {
                found = true;
                return;
            }
        }
    });
    if (!found)
        return true;
    if (mExistSkipAll.load() || !mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_FILE_EXIST));
    // The overwrite flags may have been set while ask() waited. With either of them the file goes
    // on at once; otherwise it was a skip, or a question left open.
    return mOverwriteOne.load() || mOverwriteAll.load();
}

bool FileImportThread::checkDiskFull() {
    const double size = CommonFunction::getFileSize(mCurrent.path);
    // The reserve has to remain after the copy and its margin. With a reserve of 1000 and a margin
    // of 100, for instance, a file of 300 needs at least 1400 free.
    if (freeKB() - size - kCopyMarginKB >= kReserveKB)
        return true;
    if (mDiskFullSkipAll.load() || !mRunning.load() || !mLink)
        return false;
    ask(pictureReport(MSG_TYPE_DISK_FULL));
    return false;
}

// ---- the choice protocol ----

void FileImportThread::sendReport(const _tagFileManagerErrorMsgParam& report) {
    if (mLink)
        mLink->with([&](FileManagerController& service) { service.getImportError(report); });
}

// Reports a problem and blocks the job's thread until a reply, a resume() or a stop. It returns
// nothing: the caller reads the choice flags afterwards, and mChoicePending tells the loop whether
// an answer came.
void FileImportThread::ask(_tagFileManagerErrorMsgParam report) {
    // The wait is armed before the report goes out: a choice that comes back at once is not lost
    // (arming it afterwards left the job waiting for a reply that had already come).
    {
        boost::lock_guard<boost::mutex> lock(mChoiceLock);
        mChoiceWait = true;
        mChoicePending = true;
    }
    atStep("ask");
    // Sent without holding mChoiceLock, so a reply given from inside this very call can take the
    // lock in resumeThread.
    sendReport(report);
    boost::unique_lock<boost::mutex> lock(mChoiceLock);
    try {
        // The flag guards against spurious wake-ups and against a reply that came before the wait
        // began. The 100 ms bound lets a stop be seen through mRunning even without a
        // notification.
        while (mChoiceWait && mRunning.load())
            mChoiceWake.wait_for(lock, boost::chrono::milliseconds(100));
    } catch (const boost::thread_interrupted&) {
        mChoiceWait = false;
        throw;
    }
    mChoiceWait = false;
}

// Settles the open question. Clearing mChoicePending together with the wait tells the loop that
// the file has its answer, so it is imported or skipped and not asked about again.
void FileImportThread::resumeThread() {
    {
        boost::lock_guard<boost::mutex> lock(mChoiceLock);
        mChoiceWait = false;
        mChoicePending = false;
    }
    mChoiceWake.notify_all();
}

// Sets the flag and nothing more; the job notices it at the start of its next turn, so the file in
// hand is finished first.
void FileImportThread::pause() {
    boost::lock_guard<boost::mutex> lock(mPauseLock);
    mPaused = true;
}

// Ends a pause and also an open question, but without an answer. If file 3 of 5 is waiting for a
// choice, the count stays at 2, file 3 runs through the checks again and its question is reported
// anew.
void FileImportThread::resume() {
    {
        boost::lock_guard<boost::mutex> lock(mChoiceLock);
        mChoiceWait = false; // the choice stays pending: the same file is asked about again
    }
    mChoiceWake.notify_all();
    {
        boost::lock_guard<boost::mutex> lock(mPauseLock);
        mPaused = false;
    }
    mPauseWake.notify_all();
}

void FileImportThread::logReply(const char* name, int code) {
    LOG_EVENT(6, code == 224 ? "[FileImportThread]" : kThreadModule, code, "%s.", name);
}

// The replies set their flags first and call resumeThread last, because the waiting check reads
// the flags as soon as it wakes. A flag for one file is cleared when that file is done, while a
// flag for all keeps later files from asking.
void FileImportThread::existErrorOverWriteOne() {
    logReply("existErrorOverWriteOne", 210);
    mOverwriteOne = true;
    resumeThread();
}
void FileImportThread::existErrorOverWriteAll() {
    logReply("existErrorOverWriteAll", 211);
    mOverwriteOne = true;
    mOverwriteAll = true;
    resumeThread();
}
void FileImportThread::existErrorSkipOne() {
    logReply("existErrorSkipOne", 212);
    mExistSkipOne = true;
    resumeThread();
}
void FileImportThread::existErrorSkipAll() {
    logReply("existErrorSkipAll", 213);
    mExistSkipOne = true;
    mExistSkipAll = true;
    resumeThread();
}
void FileImportThread::diskFullErrorSkipOne() {
    logReply("diskFullErrorSkipOne", 214);
    mDiskFullSkipOne = true;
    resumeThread();
}
void FileImportThread::diskFullErrorSkipAll() {
    logReply("diskFullErrorSkipAll", 215);
    mDiskFullSkipOne = true;
    mDiskFullSkipAll = true;
    resumeThread();
}
void FileImportThread::logoErrorSizeSkipOne() {
    logReply("logoErrorSizeSkipOne", 216);
    mSizeSkipOne = true;
    resumeThread();
}
void FileImportThread::logoErrorSizeSkipAll() {
    logReply("logoErrorSizeSkipAll", 217);
    mSizeSkipOne = true;
    mSizeSkipAll = true;
    resumeThread();
}
// Titles and logos share checkPictureSize and its flags, so the title replies pass straight on to
// the logo ones.
void FileImportThread::titleOverSizeSkipOne() {
    logoErrorSizeSkipOne();
}
void FileImportThread::titleOverSizeSkipAll() {
    logoErrorSizeSkipAll();
}
void FileImportThread::illegalFileSkipOne() {
    logReply("illegalFileSkipOne", 218);
    mIllegalSkipOne = true;
    resumeThread();
}
void FileImportThread::illegalFileSkipAll() {
    logReply("illegalFileSkipAll", 219);
    mIllegalSkipOne = true;
    mIllegalSkipAll = true;
    resumeThread();
}
void FileImportThread::nameOverLenthSkipOne() {
    logReply("nameOverLenthSkipOne", 220);
    mNameSkipOne = true;
    resumeThread();
}
void FileImportThread::nameOverLenthSkipAll() {
    logReply("nameOverLenthSkipAll", 221);
    mNameSkipOne = true;
    mNameSkipAll = true;
    resumeThread();
}
// Ends the job rather than the file: the loop tests this flag before it counts or reports the
// file. The question when the disk is full already can be answered with it too.
void FileImportThread::diskFullStopImport() {
    logReply("diskFullStopImport", 222);
    mStopChoice = true;
    resumeThread();
}
// Despite its name this accepts oversized logos: the current one and those after it are imported
// without another question.
void FileImportThread::logoOverSizeSkipAll() {
    logReply("logoOverSizeSkipAll", 223);
    mLogoOverSizeAccepted = true;
    resumeThread();
}
// Silences the template limit for the rest of the job; once the store is full, further templates
// are skipped without a question.
void FileImportThread::titlerTemplateFileAtMax() {
    logReply("titlerTemplateFileAtMax", 224);
    mTemplateLimitAcknowledged = true;
    resumeThread();
}

// Generates the replies to movie errors, which differ just in name, log code and scope. The name
// is turned into text for the log, so renaming a reply changes its log entry as well.
#define MOVIE_ERROR_REPLY(name, code, all)                                                                   \
    void FileImportThread::name() {                                                                          \
        logReply(#name, code);                                                                               \
        mMovieErrorSkipOne = true;                                                                           \
        if (all)                                                                                             \
            mMovieErrorSkipAll = true;                                                                       \
        resumeThread();                                                                                      \
    }
MOVIE_ERROR_REPLY(unsupportedVideoCodecSkipOne, 225, false)
MOVIE_ERROR_REPLY(unsupportedVideoCodecSkipAll, 226, true)
MOVIE_ERROR_REPLY(unsupportedAudioCodecSkipOne, 227, false)
MOVIE_ERROR_REPLY(unsupportedAudioCodecSkipAll, 228, true)
MOVIE_ERROR_REPLY(outOfRangeVideoFrameRateSkipOne, 229, false)
MOVIE_ERROR_REPLY(outOfRangeVideoFrameRateSkipAll, 230, true)
MOVIE_ERROR_REPLY(outOfRangeAudioSampleRateSkipOne, 231, false)
MOVIE_ERROR_REPLY(outOfRangeAudioSampleRateSkipAll, 232, true)
#undef MOVIE_ERROR_REPLY

// ---- the service ----

bool FileImportThread::onService(const std::function<void(FileManagerController&)>& fn) {
    if (!mLink)
        return false;
    std::future<void> done;
    // Just the posting happens inside with(); the wait comes after it, so the link is not occupied
    // while the worker is busy.
    if (!mLink->with([&](FileManagerController& service) {
            FileManagerController* s = &service;
            done = service.postTask([&fn, s] { fn(*s); });
        }))
        return false;
    // The task refers to this job's state: it either runs or is dropped with the worker's queue, so
    // the wait ends either way; a slow worker is logged at every bound.
    while (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        LOG_EVENT(4, kModule, 318, "%s: the service's worker has not answered for 10 s", kName);
    try {
        // get() rethrows what the task threw, and throws as well if the task was dropped without
        // running.
        done.get();
        return true;
    } catch (...) {
        return false;
    }
}

// ---- imports ----

void FileImportThread::importFile() {
    switch (mCategory.load()) {
    case INFO_TYPE_LOGO:
        importPicture(true);
        break;
    case INFO_TYPE_TITLE:
        importPicture(false);
        break;
    case INFO_TYPE_FONT:
        importFont();
        break;
    case INFO_TYPE_TITLER_TEMPLATE:
        importTemplate();
        break;
    case INFO_TYPE_MOVIE:
        importMovie();
        break;
    default:
        break;
    }
}

// Imports in three stages: the library registers the item on the worker and returns its id and
// folder, the resized pictures are written on this thread, and then the finished record is read
// back for the notice. A failure in the middle stage has to undo the first.
void FileImportThread::importPicture(bool logo) {
    try {
        if (!logo)
            LOG_EVENT(6, kModule, 204, "FileImportThread::%s %s", "importSingleTitleImage",
                      narrow(mCurrent.path).c_str());
        const std::wstring source = mCurrent.path;
        std::wstring folder;
        int id = -1;
        bool replaced = false;
        // The folder a new item gets, and whether it was on the disk before the import made it.
        std::wstring newFolder;
        if (IPathManagerEx* paths = IPathManagerEx::getInstance())
            newFolder = (logo ? paths->getLogosPath() : paths->getTitleImagesPath()) + L"/" + mStem;
        std::error_code ec;
        // Has to be read before the import, which may create the folder. An unknown path counts as
        // having been there, so the clean-up below will not remove anything for it.
        const bool folderWasThere = newFolder.empty() || fs::exists(fs::path(narrow(newFolder)), ec);
        onService([&](FileManagerController&) {
            IDataListManager* registry = IDataListManager::getInstance();
            if (!registry)
                return;
            if (logo) {
                if (auto* logos = registry->getDataLogoInstance())
                    logos->import(source, folder, id, replaced);
            } else if (auto* titles = registry->getTitleImageInstance()) {
                titles->import(source, folder, id, replaced);
            }
        });
        // The library took nothing, so there is nothing to undo and a skip notice is enough.
        if (id < 0 || folder.empty()) {
            notifySkipped();
            return;
        }
        IDataListManager* registry = IDataListManager::getInstance();
        bool written = false;
        if (registry) {
            if (logo && registry->getDataLogoInstance())
                written = registry->getDataLogoInstance()->resizeImages(source, folder);
            else if (!logo && registry->getTitleImageInstance())
                written = registry->getTitleImageInstance()->resizeImages(source, folder);
        }
        if (!written) {
            // Pictures that could not all be written are no imported item: a new one is forgotten
            // and its new folder removed; a replaced one keeps its old pictures (the library leaves
            // it untouched until every new picture is written).
            LOG_EVENT(3, kModule, logo ? 441 : 446, "%s: ERROR: the prepared pictures could not be written.",
                      logo ? "void FileImportThread::importSingleLogoImage(std::wstring)"
                           : "void FileImportThread::importSingleTitleImage(std::wstring)");
            if (!replaced) {
                onService([&](FileManagerController&) {
                    IDataListManager* r = IDataListManager::getInstance();
                    if (logo && r && r->getDataLogoInstance())
                        r->getDataLogoInstance()->deleteLogo(id);
                    else if (!logo && r && r->getTitleImageInstance())
                        r->getTitleImageInstance()->deleteTitle(id);
                });
                // Removed only if this import made it and it is the folder expected for the name;
                // a folder that was there before may hold something else.
                if (!folderWasThere && folder == newFolder)
                    fs::remove_all(fs::path(narrow(folder)), ec);
            }
            notifySkipped();
            return;
        }
        _tagFileInfo record;
        onService([&](FileManagerController& service) {
            // Read after the pictures are written, so the notice carries the record as the library
            // holds it by then.
            service.libraryRecord(logo ? INFO_TYPE_LOGO : INFO_TYPE_TITLE, id, record);
        });
        notifyImported(record, replaced, source);
        // The pause after each import is an interruption point, so a stop does not have to wait
        // for it to pass.
        boost::this_thread::sleep_for(boost::chrono::milliseconds(mEnv.afterImport.count()));
    } catch (const boost::thread_interrupted&) {
        // Without this the handler below would swallow the interruption and the loop would carry
        // on as if nothing had happened.
        throw;
    } catch (...) {
        logError(logo ? 441 : 446, logo ? "void FileImportThread::importSingleLogoImage(std::wstring)"
                                        : "void FileImportThread::importSingleTitleImage(std::wstring)");
    }
}

// Registers the font on the worker, copies the file on this thread and then reports the outcome to
// the library. The two library calls belong together through the id.
void FileImportThread::importFont() {
    try {
        const std::wstring source = mCurrent.path;
        const std::wstring name = mStem + mExtension;
        std::wstring folder;
        int id = -1;
        bool replaced = false;
        onService([&](FileManagerController&) {
            IDataListManager* registry = IDataListManager::getInstance();
            if (auto* fonts = registry ? registry->getFontDataManagerInstance() : nullptr)
                fonts->import(name, folder, id, replaced);
        });
        if (id < 0 || folder.empty()) {
            notifySkipped();
            return;
        }
        // Written whole beside its target, synced and renamed over it, so neither a failed copy nor a
        // power cut leaves part of a font behind (an old font of that name is moved aside by the
        // library; a temporary a cut leaves goes at the back-end's next start).
        const fs::path target = fs::path(narrow(folder)) / narrow(name);
        // A result of 0 counts as copied; any other value leads to the skip below.
        const bool copied = j4sys_copy_file_atomic(narrow(source).c_str(), target.c_str()) == 0;
        if (!copied) {
            LOG_EVENT(3, kModule, 471, "%s: ERROR: An exception was thrown during copying data.",
                      "void FileImportThread::importSingleFontImage(std::wstring)");
        }
        _tagFileInfo record;
        bool found = false;
        onService([&](FileManagerController& service) {
            IDataListManager* registry = IDataListManager::getInstance();
            if (auto* fonts = registry ? registry->getFontDataManagerInstance() : nullptr)
                fonts->completeImport(id, copied);
            if (copied)
                found = service.libraryRecord(INFO_TYPE_FONT, id, record);
        });
        // A font that was copied but has no record in the library is reported as skipped, since
        // there is nothing to show for it.
        if (!copied || !found) {
            notifySkipped();
            return;
        }
        notifyImported(record, replaced, source);
        boost::this_thread::sleep_for(boost::chrono::milliseconds(mEnv.afterImport.count()));
    } catch (const boost::thread_interrupted&) {
        throw;
    } catch (...) {
        logError(472, "void FileImportThread::importSingleFontImage(std::wstring)");
    }
}

// The library does the whole import in one call on the worker; this method copies the result and
// decides which notice to send.
void FileImportThread::importTemplate() {
    try {
        const std::wstring source = mCurrent.path;
        _tagFileInfo record;
        bool made = false;
        onService([&](FileManagerController&) {
            IDataListManager* registry = IDataListManager::getInstance();
            auto* templates = registry ? registry->getUserTemplateFileManagerInstance() : nullptr;
            if (!templates)
                return;
            _tagFileInfo* result = templates->importUserTemplate(source, L"");
            if (!result)
                return;
            // Copied while still on the worker, because the object may be deleted a few lines
            // below and otherwise belongs to the library's list.
            record = *result;
            made = true;
            bool listed = false;
            if (auto* all = templates->getUserTemplateDataList())
                for (auto& entry : *all)
                    listed = listed || entry.second == result;
            // Ownership depends on the list: an item found there belongs to the library, and one
            // that is not has no other owner here and is freed. Deleting a listed item would leave
            // a dangling pointer in the list.
            if (!listed)
                delete result;
        });
        if (!made) {
            LOG_EVENT(3, kModule, 470, "%s: ERROR: File copying for importing failed.",
                      "void FileImportThread::importSingleTitlerTemplate(std::wstring)");
            // A failed import is announced with an empty record under the normal message type and
            // still carries the source path, so the receiver has to look at the record.
            notifyImported(_tagFileInfo(), false, source);
        } else if (record.wstrFilePath.empty() || record.wstrThumbnailPath.empty()) {
            notifyImported(record, false, L"");
        } else {
            notifyImported(record, false, source);
        }
        boost::this_thread::sleep_for(boost::chrono::milliseconds(mEnv.afterImport.count()));
    } catch (const boost::thread_interrupted&) {
        throw;
    } catch (...) {
        logError(444, "void FileImportThread::importSingleTitlerTemplate(std::wstring)");
    }
}

// ---- notices ----

_tagImportNotify FileImportThread::notice(int msgType, float progress) {
    _tagImportNotify n;
    n.fileType = mCategory.load();
    n.msgType = msgType;
    n.percent = progress;
    const double free = freeKB();
    const double total = mEnv.totalKB ? mEnv.totalKB() : 0.0;
    n.remainDiskSize = free;
    if (total == 0) {
        if (msgType == MSG_TYPE_FILE_SKIPPED)
            LOG_EVENT(4, kThreadModule, 312, "%s", "notifySkipFileInfo.(dDiskTotalSize: 0 division).");
        else if (msgType == MSG_TYPE_MOVIE_PROGRESS)
            LOG_EVENT(4, kThreadModule, 307, "%s",
                      "notifyImportInfoMovieProgress.(dDiskTotalSize: 0 division).");
        else
            LOG_EVENT(4, kThreadModule, 304, "%s", "notifyImportInfo.(dDiskTotalSize: 0 division).");
        // Without a known total the disk is given as fully used, which avoids a division by zero.
        n.usedDiskPercent = 1.0f;
    } else {
        // A fraction from 0 to 1 and not a percentage: a total of 1000 with 250 free gives 0.75.
        n.usedDiskPercent = static_cast<float>((total - free) / total);
    }
    return n;
}

// Announces an imported file, but first makes sure its source is still there. If it has gone, the
// job ends with a device report and no import notice is sent.
void FileImportThread::notifyImported(const _tagFileInfo& record, bool replaced, const std::wstring& source) {
    try {
        if (!exists(source)) {
            LOG_EVENT(4, kModule, 302, "%s: %s is not exist", "notifyImportInfo", narrow(source).c_str());
            _tagFileManagerErrorMsgParam report;
            report.msgType = MSG_TYPE_DEVICE_GONE;
            sendReport(report);
            // Both flags are set, so the loop ends at its next test and no further file is taken.
            mStop = true;
            mRunning = false;
            return;
        }
        const int content = mContentSize.load();
        float progress = 1.0f;
        if (content == 0)
            LOG_EVENT(4, kThreadModule, 303, "%s", "notifyImportInfo.(miContentSize: 0 division).");
        else
            progress = static_cast<float>(mProcessed + 1) / static_cast<float>(content);
        _tagImportNotify n = notice(MSG_TYPE_NORMAL, progress);
        n.path = source;
        n.fileInfo = record;
        if (mLink)
            mLink->with([&](FileManagerController& service) { service.importInfoNotify(n, replaced); });
    } catch (...) {
        LOG_EVENT(3, kModule, 410, "%s: caught exception", "notifyImportInfo");
    }
}

// Announces a file that was not imported, whether a check refused it or its import failed. Call it
// before the file is counted, since it adds the one for the current file itself.
void FileImportThread::notifySkipped() {
    try {
        const int content = mContentSize.load();
        float progress = 1.0f;
        if (content == 0)
            LOG_EVENT(4, kThreadModule, 311, "%s", "notifySkipFileInfo.(miContentSize: 0 division).");
        else
            progress = static_cast<float>(mProcessed + 1) / static_cast<float>(content);
        _tagImportNotify n = notice(MSG_TYPE_FILE_SKIPPED, progress);
        if (mLink)
            mLink->with([&](FileManagerController& service) { service.importSkipFileNotify(n); });
    } catch (...) {
        logError(449, "void FileImportThread::notifySkipFileInfo()");
    }
}
