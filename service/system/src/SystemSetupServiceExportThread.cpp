/*
 * Packs queued log files into one zip archive in the temporary directory and copies it to a target
 * folder on a worker thread. Callers register a receiver, push paths with their dates, set the
 * target folder and device path, then call startThread; exportLogs takes it from there through
 * addLog, checkTarget and copyArchive. When the worker needs an answer it stores the reason in
 * mType, pauses itself, reports to the receiver and sleeps until resumeThread or stopThread.
 * Queue, pause flag and partial file name each have their own mutex.
 */
#include <svcsystem/SystemSetupServiceExportThread.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/RenameNoReplace.h>
#include <cmnfw/SystemPath.h>
#include <j4sys_cmd.h>
#include <svccommon/SystemUtility.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char kThreadName[] = "SystemSetupServiceExportThread";
const std::wstring kCurrentLog = L"syslog";
// Upper bound on one sleep in waitWhilePaused. mStopped is set without holding mPauseMutex, so the
// waiter wakes at this interval to look at it.
constexpr auto kPauseSlice = std::chrono::milliseconds(100);

std::string narrow(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}

// Any failure of stat, not just a missing file, counts as absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// "/var/log/syslog" gives "syslog"; a text without a slash comes back unchanged, and one ending in
// a slash gives an empty name.
std::wstring baseName(const std::wstring& path) {
    const std::wstring::size_type slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Runs a program with its argument vector (never a shell), its output discarded; true when it
// exited with status 0.
bool run(std::vector<std::string> words) {
    // The pointers refer to the strings in words, so words must not change between here and the
    // spawn. The list ends with a null pointer, as an exec-style argument vector requires.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
    opts.stdout_fd = devnull;
    opts.stderr_fd = devnull;
    const pid_t pid = j4sys_spawn(argv[0], argv.data(), &opts);
    if (devnull >= 0)
        ::close(devnull);
    if (pid < 0) {
        LOG_EVENT(3, "SystemSetup", 300, "cannot start %s", words[0].c_str());
        return false;
    }
    const int status = j4sys_spawn_wait(pid);
    // A child ended by a signal fails the WIFEXITED test and counts as a failure, as does a wait
    // that returns a negative value.
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        LOG_EVENT(3, "SystemSetup", 300, "%s failed, status %d", words[0].c_str(), status);
        return false;
    }
    return true;
}

// Twelve digits of a date text at the five given positions (four, then four times two characters).
bool digitsAt(const std::wstring& text, const int (&pos)[5], long long& out) {
    // With positions 0, 5, 8, 11, 14 the text "2024-01-31 08:05" gives 202401310805. The
    // characters between the groups are not checked, and out stays untouched on failure. Twelve
    // digits do not fit 32 bits, hence long long.
    static const int widths[5] = {4, 2, 2, 2, 2};
    long long value = 0;
    for (int i = 0; i < 5; ++i) {
        if (text.size() < static_cast<size_t>(pos[i] + widths[i]))
            return false;
        for (int k = 0; k < widths[i]; ++k) {
            const wchar_t c = text[pos[i] + k];
            if (c < L'0' || c > L'9')
                return false;
            value = value * 10 + (c - L'0');
        }
    }
    out = value;
    return true;
}

} // namespace

SystemSetupServiceExportThread::SystemSetupServiceExportThread() {
    m_pThreadName = kThreadName;
    if (IPathManagerEx* paths = IPathManagerEx::getInstance())
        mArchivePath = paths->getTmpPath() + L"/serviceLog.zip";
    const std::string archive = narrow(mArchivePath);
    // zip adds to an archive that already exists, so a leftover from an earlier export would mix
    // its logs into this one.
    if (!archive.empty() && exists(archive) && ::unlink(archive.c_str()) != 0)
        LOG_EVENT("SystemSetupServiceExportThread()", 102, "Boost Remove Error", 3);
}

SystemSetupServiceExportThread::~SystemSetupServiceExportThread() {
    // A thread still waiting for the operator (device gone, target exists) has running cleared but
    // would wait for ever: it is stopped like a running one. A finished one keeps its archive.
    if (m_pThread && !mFinished.load())
        stopThread();
    else
        threadJoin();
}

bool SystemSetupServiceExportThread::registerFileManager(IExportReceiver* receiver) {
    if (!receiver)
        return false;
    mReceiver = receiver;
    return true;
}

// The date is not checked here. One that cannot be parsed shows up later in addSpan, which then
// leaves the span as it was.
bool SystemSetupServiceExportThread::pushExportPath(const std::wstring& path, const std::wstring& date) {
    if (path.empty())
        return false;
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.emplace_back(path, date);
    return true;
}

bool SystemSetupServiceExportThread::setExportTargetPath(const std::wstring& path) {
    mTargetFolder = path;
    return true;
}

// Despite the name, this takes a file system path: checkDeviceIsExist tests it with stat. Like the
// target folder it is stored without a lock, so set both before startThread.
bool SystemSetupServiceExportThread::setExportDeviceUUID(const std::wstring& path) {
    mDevicePath = path;
    return true;
}

bool SystemSetupServiceExportThread::startThread(int clientID) {
    mClientID = clientID;
    // Set before Run, because exportLogs skips the copy when it finds mRunning false.
    mRunning = true;
    return Run();
}

bool SystemSetupServiceExportThread::pauseThread() {
    std::lock_guard<std::mutex> lock(mPauseMutex);
    mPaused = true;
    return true;
}

bool SystemSetupServiceExportThread::resumeThread() {
    {
        std::lock_guard<std::mutex> lock(mPauseMutex);
        mPaused = false;
    }
    mPauseCond.notify_all();
    return true;
}

bool SystemSetupServiceExportThread::isPaused() {
    std::lock_guard<std::mutex> lock(mPauseMutex);
    return mPaused;
}

void SystemSetupServiceExportThread::waitWhilePaused() {
    std::unique_lock<std::mutex> lock(mPauseMutex);
    // Testing mStopped here matters when the worker pauses itself just after stopThread has
    // resumed it: the wait then ends at once instead of blocking the join.
    while (mPaused && !mStopped.load())
        mPauseCond.wait_for(lock, kPauseSlice);
}

void SystemSetupServiceExportThread::clearQueue() {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.clear();
}

bool SystemSetupServiceExportThread::stopThread() {
    // The stop flag is raised before resumeThread, so a woken worker already sees it and does not
    // carry on with the copy as if the operator had agreed.
    mStopped = true;
    mRunning = false;
    mBreakLoop = true;
    clearQueue();
    mClientID = 0;
    resumeThread();
    // The export thread leaves its waits now; join it before removing what it may still write.
    threadDestroy();
    threadJoin();
    const std::string archive = narrow(mArchivePath);
    if (!archive.empty() && exists(archive) && ::unlink(archive.c_str()) != 0)
        LOG_EVENT("stopThread()", 102, "Boost Remove Error", 3);
    std::lock_guard<std::mutex> lock(mCurrentMutex);
    // Still set if an exception left copyArchive before its own cleanup. ENOENT is accepted, since
    // the file being gone is the wanted result.
    if (!mPartialFile.empty()) {
        if (::unlink(mPartialFile.c_str()) != 0 && errno != ENOENT)
            LOG_EVENT("stopThread()", 102, "Boost Remove Error", 3);
        mPartialFile.clear();
    }
    return true;
}

unsigned int SystemSetupServiceExportThread::ThreadMain() {
    // Sets mFinished on every way out of this function. Declared before mediaUse, it is destroyed
    // after it, so the flag rises last. The destructor uses it to tell a finished thread from one
    // still waiting.
    struct Finish {
        std::atomic<bool>& flag;
        ~Finish() { flag = true; }
    } finish{mFinished};
    SystemUtility::MediaUse mediaUse; // a device listing meanwhile leaves the target mounted
    LOG_EVENT(6, "SystemSetup", 2, "Starting %s", kThreadName);
    if (!mReceiver) {
        LOG_EVENT(3, "SystemSetup", 300, "Exit %s (mMethod == NULL)", kThreadName);
        return 0;
    }
    try {
        exportLogs();
    } catch (const boost::thread_interrupted&) {
        LOG_EVENT(4, "SystemSetup", 292, "Exit %s (catch)", kThreadName);
        clearQueue();
        mClientID = 0;
        return 0;
    } catch (...) {
        clearQueue();
        mClientID = 0;
        LOG_EVENT(4, "SystemSetup", 292, "Exit %s (catch)", kThreadName);
        return 0;
    }
    LOG_EVENT(6, "SystemSetup", 292, "Exit %s", kThreadName);
    return 0;
}

// For example 202401310805 and 202402010930 give "202401310805_202402010930.zip".
std::wstring SystemSetupServiceExportThread::archiveName(long long start, long long end) {
    return std::to_wstring(start) + L"_" + std::to_wstring(end) + L".zip";
}

// Expects two 16-character dates with one separator between them, so the second starts at 17:
// "2024-01-31 08:05~2024-02-01 09:30". start and end are written only if both dates parse.
bool SystemSetupServiceExportThread::spanOf(const std::wstring& date, long long& start, long long& end) {
    static const int startPos[5] = {0, 5, 8, 11, 14};
    static const int endPos[5] = {17, 22, 25, 28, 31};
    long long s = 0, e = 0;
    if (!digitsAt(date, startPos, s) || !digitsAt(date, endPos, e))
        return false;
    start = s;
    end = e;
    return true;
}

// Widens the span that names the archive. A log whose date cannot be read changes nothing here but
// is still packed by addLog.
void SystemSetupServiceExportThread::addSpan(const std::wstring& path, const std::wstring& date) {
    long long start = -1, end = -1;
    static const int startPos[5] = {0, 5, 8, 11, 14};
    if (baseName(path) == kCurrentLog) {
        // The current log runs until now.
        if (!digitsAt(date, startPos, start))
            return;
        struct tm* now = nullptr;
        if (!SystemUtility::getInstance()->getSystemTime(&now) || !now)
            return;
        // Builds the same twelve-digit form as digitsAt. tm_year counts from 1900 and tm_mon from
        // 0, so 124, 0, 31, 8 and 5 give 202401310805.
        end = (now->tm_year + 1900LL) * 100000000LL + (now->tm_mon + 1) * 1000000LL + now->tm_mday * 10000LL +
              now->tm_hour * 100LL + now->tm_min;
    } else if (!spanOf(date, start, end)) {
        return;
    }
    // Start and end move each on their own: a log may widen the span at both ends.
    if (mStart < 0 || start < mStart)
        mStart = start;
    if (mEnd < 0 || end > mEnd)
        mEnd = end;
}

bool SystemSetupServiceExportThread::addLog(const std::wstring& path, const std::wstring& date) {
    addSpan(path, date);
    const std::string archive = narrow(mArchivePath);
    const std::string log = narrow(path);
    const std::wstring base = baseName(path);
    if (base == kCurrentLog) {
        // The current logs are still written to: their compressed copies go in.
        if (!run({"bzip2", "-k", log}) || !run({"zip", "-j", "-m", archive, log + ".bz2"}))
            return false;
        const std::string opLog = sysPath("/var/log/j4_ope.log");
        if (exists(opLog) &&
            (!run({"bzip2", "-k", opLog}) || !run({"zip", "-j", "-m", archive, opLog + ".bz2"})))
            return false;
        return true;
    }
    if (!run({"zip", "-j", archive, log}))
        return false;
    // substr throws when its start lies beyond the end of the string, so names too short to carry
    // a date stop here, with the log itself already packed.
    if (base.size() < 7)
        return true;
    // The eight characters after the first seven pick the operation log of the same rotation:
    // "syslog-20240131" leads to "j4_ope.log-20240131.bz2". If that file is absent, the log still
    // counts as packed.
    const std::string opLog = sysPath("/var/log/j4_ope.log-" + narrow(base.substr(7, 8)) + ".bz2");
    if (exists(opLog) && !run({"zip", "-j", archive, opLog}))
        return false;
    return true;
}

void SystemSetupServiceExportThread::exportLogs() {
    progress(0, L"");
    size_t count;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // The number of logs is fixed here, so paths pushed during packing do not prolong the
        // loop.
        count = mQueue.size();
    }
    bool packed = true;
    for (size_t i = 0; i < count; ++i) {
        if (breakLoop())
            break;
        std::pair<std::wstring, std::wstring> item;
        {
            std::lock_guard<std::mutex> lock(mQueueMutex);
            // clearQueue can empty the queue from another thread after the count was taken.
            if (mQueue.empty())
                break;
            item = mQueue.front();
            mQueue.pop_front();
        }
        // One failure does not end the loop, but it makes the whole export end with IO_ERROR
        // below.
        if (!addLog(item.first, item.second))
            packed = false;
    }
    // Built before the checks because reportMessage takes the name it sends from mTargetFile, even
    // for a failed packing.
    mTargetFile = mTargetFolder + L"/" + archiveName(mStart, mEnd);
    if (!stopped()) {
        // A failed packing or no span would export a broken or misnamed archive: report it instead.
        if (!packed || mStart < 0 || mEnd < 0 || !exists(narrow(mArchivePath))) {
            mType = IO_ERROR;
            pauseThread();
            reportMessage();
            waitWhilePaused();
            mRunning = false;
            mBreakLoop = true;
            return;
        }
        checkTarget();
        // deviceMissing clears mRunning, which keeps the copy from starting after the operator has
        // acknowledged a missing drive.
        if (!stopped() && mRunning.load())
            copyArchive();
    }
    mRunning = false;
    mBreakLoop = true;
    // mType becomes EXPORT_FINISHED only after the rename succeeded, so 200 follows a complete
    // export and stays distinct from the 100 that the copy itself can report.
    if (!stopped() && mType.load() == EXPORT_FINISHED)
        progress(200, L"");
}

bool SystemSetupServiceExportThread::checkDeviceIsExist() {
    if (exists(narrow(mDevicePath)))
        return true;
    LOG_EVENT(3, "SystemSetup", 300, "%s: device is not exist: %s",
              "bool SystemSetupServiceExportThread::checkDeviceIsExist()", narrow(mDevicePath).c_str());
    return false;
}

// Final for this export: resuming afterwards only lets the thread end, it does not try the device
// again.
void SystemSetupServiceExportThread::deviceMissing() {
    clearQueue();
    mRunning = false;
    mBreakLoop = true;
    mType = DEVICE_MISSING;
    pauseThread();
    reportMessage();
    waitWhilePaused();
}

void SystemSetupServiceExportThread::checkTarget() {
    if (!checkDeviceIsExist()) {
        deviceMissing();
        return;
    }
    const std::string target = narrow(mTargetFile);
    if (exists(target)) {
        mType = TARGET_EXISTS;
        // Set before the operator answers: resuming means consent to replace the file, while
        // refusing means stopThread, after which nothing is copied.
        mOverwrite = true;
        pauseThread();
    }
    if (isPaused()) {
        reportMessage();
        waitWhilePaused();
    }
    if (stopped())
        return;
    // The wait above can last any length of time, so the drive may have been pulled meanwhile.
    if (!checkDeviceIsExist()) {
        deviceMissing();
        return;
    }
    const long freeKB = SystemUtility::getInstance()->getDiskRemainSize(mTargetFolder);
    const long archiveKB = CommonFunction::getFileSize(mArchivePath);
    long room = freeKB;
    if (mOverwrite.load())
        room += CommonFunction::getFileSize(mTargetFile);
    if (freeKB < 10) {
        mType = LESS_THAN_10K;
        pauseThread();
    } else if (archiveKB >= room) {
        mType = ARCHIVE_TOO_LARGE;
        pauseThread();
    }
    // A space warning does not end the export. If the operator resumes, checkTarget returns
    // normally and exportLogs goes on to copyArchive.
    if (isPaused()) {
        reportMessage();
        waitWhilePaused();
    }
}

int SystemSetupServiceExportThread::typeOfErrno(int err) {
    if (err == ENOSPC)
        return DEVICE_FULL;
    // An I/O error while writing is reported as a missing device, whereas a read error on the
    // archive is set to IO_ERROR directly in copyArchive.
    if (err == EIO)
        return DEVICE_MISSING;
    return IO_ERROR;
}

void SystemSetupServiceExportThread::copyArchive() {
    FILE* source = std::fopen(narrow(mArchivePath).c_str(), "rb");
    if (!source)
        return;
    const std::string target = narrow(mTargetFile);
    // The temporary file lies in the target folder itself because rename cannot cross file
    // systems. mkstemp replaces the X characters in place and creates the file with mode 0600,
    // hence the fchmod after it.
    std::string temp = narrow(mTargetFolder) + "/.serviceLog.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int err = errno;
        std::fclose(source);
        mType = typeOfErrno(err);
        pauseThread();
        reportMessage();
        waitWhilePaused();
        return;
    }
    ::fchmod(fd, 0644);
    {
        std::lock_guard<std::mutex> lock(mCurrentMutex);
        mPartialFile = temp;
    }
    struct stat st;
    const long long total = ::fstat(fileno(source), &st) == 0 ? st.st_size : 0;
    long long written = 0;
    int lastPercent = 0;
    bool whole = true;
    char block[kBlockSize];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, source);
        if (n == 0) {
            // fread returns 0 both at the end of the file and on an error; only ferror tells them
            // apart.
            whole = !std::ferror(source);
            if (!whole) {
                mType = IO_ERROR;
                pauseThread();
                reportMessage();
                waitWhilePaused();
            }
            break;
        }
        // A pause takes effect between blocks. The stop flags are tested after it, because
        // stopThread also ends this wait.
        waitWhilePaused();
        if (breakLoop() || stopped()) {
            whole = false;
            break;
        }
        if (!checkDeviceIsExist()) {
            whole = false;
            deviceMissing();
            break;
        }
        size_t done = 0;
        int err = 0;
        // write may take less than asked: if 1000 of 4096 bytes go out, the next call sends the
        // remaining 3096 from offset 1000. An interrupted call is repeated.
        while (done < n) {
            const ssize_t w = ::write(fd, block + done, n - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            done += static_cast<size_t>(w);
        }
        if (done < n) {
            whole = false;
            mType = typeOfErrno(err);
            pauseThread();
            reportMessage();
            waitWhilePaused();
            break;
        }
        written += static_cast<long long>(n);
        // Reported whenever it rises, whatever the size of the archive.
        const int percent = total > 0 ? static_cast<int>(written * 100 / total) : 100;
        // Several blocks can fall into the same percent: 1000 and 1999 bytes of 100000 both give
        // 1, which is sent once.
        if (percent > lastPercent) {
            progress(percent, kArchiveName);
            lastPercent = percent;
        }
        if (mBlockHook)
            mBlockHook(written);
    }
    std::fclose(source);
    // Write errors can surface as late as fsync or close, so both must succeed before the copy
    // gets its final name. close runs even if fsync failed, so the descriptor is released either
    // way.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (whole && (!synced || !closed)) {
        whole = false;
        mType = IO_ERROR;
        pauseThread();
        reportMessage();
        waitWhilePaused();
    }
    bool renameFailed = false;
    if (whole && !stopped()) {
        // Only a whole copy takes the target's name; an existing target is replaced by that rename.
        int r = mOverwrite.load() ? ::rename(temp.c_str(), target.c_str()) : renameNoReplace(temp, target);
        // The mOverwrite test is needed because plain rename returns -1 on any error, which equals
        // -EPERM on Linux and would otherwise lead into this fallback.
        if (!mOverwrite.load() && (r == -EINVAL || r == -ENOSYS || r == -EPERM || r == -EOPNOTSUPP)) {
            // exFAT through FUSE knows neither the no-replace flag nor hard links. The target was
            // found absent before the copy and the drive is mounted for this service alone: its
            // absence is tested once more and the copy renamed.
            struct stat there;
            // lstat does not follow links, so even a dangling symbolic link under the target's
            // name counts as existing and is not replaced.
            if (::lstat(target.c_str(), &there) == 0)
                r = -EEXIST;
            else if (errno != ENOENT)
                r = -errno;
            else
                r = ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : -errno;
        }
        if (r != 0) {
            whole = false;
            renameFailed = true;
            mType = IO_ERROR;
        }
    }
    if (!whole) {
        std::lock_guard<std::mutex> lock(mCurrentMutex);
        if (!mPartialFile.empty())
            ::unlink(mPartialFile.c_str());
        mPartialFile.clear();
        // The other failures were reported where they happened; a failed rename is reported only
        // here, and without pausing.
        if (renameFailed)
            reportMessage();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mCurrentMutex);
        mPartialFile.clear();
    }
    if (!stopped()) {
        mType = EXPORT_FINISHED;
        reportMessage();
    }
}

void SystemSetupServiceExportThread::reportMessage() {
    if (!mReceiver)
        return;
    SystemSetupDef::tagServiceLogErrorMsgParam param;
    std::wstring name = baseName(mTargetFile);
    const std::wstring::size_type dot = name.rfind(L'.');
    // The receiver gets the name without its extension, for example "202401310805_202402010930".
    param.wstrFileName = dot == std::wstring::npos ? name : name.substr(0, dot);
    param.iErrorType = mType.load();
    mReceiver->getLogExportError(param, mClientID.load());
}

void SystemSetupServiceExportThread::progress(int value, const std::wstring& text) {
    if (!mReceiver)
        return;
    SystemSetupDef::tagSystemLogExportProcessParam param;
    param.iPercent = value;
    param.wstrFileName = text;
    mReceiver->exportProcessNotify(param);
}
