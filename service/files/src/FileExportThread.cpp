#include <svcfiles/FileExportThread.h>

#include <svcfiles/FileJobLink.h>
#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/IVODDataManager.h>

#include <boost/thread/thread.hpp>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {
const char* const kModule = "FileManager";
const char* const kName = "FileExportThread";
namespace fs = std::filesystem;

std::string narrow(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}

bool exists(const std::wstring& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(narrow(path)), ec);
}

uint64_t fileBytes(const std::wstring& path) {
    std::error_code ec;
    auto n = fs::file_size(fs::path(narrow(path)), ec);
    return ec ? 0 : static_cast<uint64_t>(n);
}

// "\040" and its kin of /proc/self/mounts back to their characters.
std::string unescapeMount(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            int v = 0;
            bool ok = true;
            for (size_t k = 1; k <= 3; ++k) {
                char c = s[i + k];
                if (c < '0' || c > '7') {
                    ok = false;
                    break;
                }
                v = v * 8 + (c - '0');
            }
            if (ok) {
                out.push_back(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// The removable-media folder itself or a path inside it.
bool atOrWithin(const std::string& root, const std::string& path) {
    std::error_code ec;
    return PathGuard::isWithin(root, path) || fs::equivalent(root, path, ec);
}

// A mounted file system whose mount point is the removable-media folder (where the device service
// mounts a stick) or lies inside it, and holds the path.
bool onMountedMedia(const std::wstring& path) {
    char buf[4096];
    const std::string media = narrow(UFD_PATH);
    if (j4sys_syspath(buf, sizeof buf, media.c_str()) < 1)
        return false;
    const std::string root = buf;
    if (!atOrWithin(root, narrow(path)))
        return false;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point;
        if (!(fields >> device >> point))
            continue;
        point = unescapeMount(point);
        if (!atOrWithin(root, point))
            continue;
        std::error_code ec;
        fs::path target = fs::weakly_canonical(fs::path(narrow(path)), ec);
        fs::path mount = fs::weakly_canonical(fs::path(point), ec);
        auto rel = target.lexically_relative(mount);
        if (!rel.empty() && *rel.begin() != "..")
            return true;
    }
    return false;
}
} // namespace

FileExportThread::Environment FileExportThread::systemEnvironment() {
    Environment env;
    env.sourcePath = [](int category, int id) -> std::wstring {
        IDataListManager* registry = IDataListManager::getInstance();
        if (!registry)
            return L"";
        if (category == FileManagerDefine::INFO_TYPE_RECORDING && registry->getRecordingDataManager())
            return registry->getRecordingDataManager()->getExportPath(id);
        if (category == FileManagerDefine::INFO_TYPE_STREAMING && registry->getVODDataManager())
            return registry->getVODDataManager()->getExportPath(id);
        return L"";
    };
    env.fsType = [](const std::wstring& path) {
        std::wstring type;
        SystemUtility::getInstance()->getFsType(path, type);
        return type;
    };
    env.diskSize = [](const std::wstring& path) { return SystemUtility::getInstance()->getDiskSize(path); };
    env.diskRemain = [](const std::wstring& path) {
        return SystemUtility::getInstance()->getDiskRemainSize(path);
    };
    env.onRemovableDevice = &onMountedMedia;
    return env;
}

FileExportThread::FileExportThread() : FileExportThread(systemEnvironment()) {}

FileExportThread::FileExportThread(Environment environment) : mEnv(std::move(environment)) {
    m_pThreadName = kName;
}

FileExportThread::~FileExportThread() {
    LOG_EVENT(3, "~FileExportThread()", 201, "delete instance : start");
    stopThread(true);
    LOG_EVENT(3, "~FileExportThread()", 202, "delete instance : finish");
}

void FileExportThread::registerFileManager(FileManagerController* service) {
    if (service)
        mLink = service->jobLink();
}

bool FileExportThread::pushExportID(int id) {
    if (id < 0)
        return false;
    Entry entry;
    entry.id = id;
    entry.source = mEnv.sourcePath ? mEnv.sourcePath(mFileType.load(), id) : std::wstring();
    const float size = entry.source.empty() ? 0.0f : CommonFunction::getFileSizeFloat(entry.source);
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back(std::move(entry));
    }
    mTotalSize = mTotalSize.load() + size;
    return true;
}

bool FileExportThread::startThread(int clientID, std::shared_ptr<FileExportThread> self) {
    mClientID = clientID;
    mIsLoop = true;
    mAlive = true;
    mSelf = std::move(self);
    bool launched = false;
    try {
        launched = Run();
    } catch (...) {
        launched = false;
    }
    mStarted = launched;
    if (!launched) {
        mIsLoop = false;
        mAlive = false;
        mSelf.reset();
    }
    return true;
}

void FileExportThread::stopThread(bool interrupt) {
    if (!mStarted.exchange(false))
        return;
    mIsLoop = false;
    mStopRequested = true;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
    }
    resumeThread();
    if (interrupt)
        threadDestroy();
    threadDetach();
}

void FileExportThread::pauseThread() {
    mPause.set();
}
void FileExportThread::resumeThread() {
    mPause.clear();
}
void FileExportThread::skipOneFile() {
    mDiskFullChoice = 1;
    resumeThread();
}
void FileExportThread::skipAllFile() {
    mDiskFullChoice = 2;
    resumeThread();
}
void FileExportThread::overWriteSkipOneFile() {
    mExistChoice = 1;
    resumeThread();
}
void FileExportThread::overWriteSkipAllFile() {
    mExistChoice = 2;
    resumeThread();
}
void FileExportThread::overWriteOneFile() {
    mExistChoice = 3;
    mOverwrite = true;
    resumeThread();
}
void FileExportThread::overWriteAllFile() {
    mExistChoice = 4;
    mOverwrite = true;
    resumeThread();
}

int FileExportThread::changeExportStatus() {
    int was = mExistChoice.load();
    perFileReset();
    return was;
}

void FileExportThread::perFileReset() {
    if (mDiskFullChoice.load() == 1)
        mDiskFullChoice = 0;
    int exist = mExistChoice.load();
    if (exist == 1 || exist == 3)
        mExistChoice = 0;
    mMsgType = 0;
}

// Asked before every block: the path is converted once per job.
bool FileExportThread::deviceExists() {
    if (mDevicePathNarrow.empty() && !mDevicePath.empty())
        mDevicePathNarrow = narrow(mDevicePath);
    return !mDevicePathNarrow.empty() && ::access(mDevicePathNarrow.c_str(), F_OK) == 0;
}

std::wstring FileExportThread::targetOf(const std::wstring& source) const {
    return mTargetFolder + L"/" + fs::path(source).filename().wstring();
}

void FileExportThread::waitWhilePaused() {
    mPause.wait(mStopRequested);
}

void FileExportThread::closeFiles() {
    if (mSource >= 0) {
        ::close(mSource);
        mSource = -1;
    }
    if (mTarget >= 0) {
        ::close(mTarget);
        mTarget = -1;
    }
    dropPartialTarget();
}

// A target that was not written to its end is removed: a half file on the stick would pass for
// the clip.
void FileExportThread::dropPartialTarget() {
    if (mCurrentTarget.empty() || mTargetComplete)
        return;
    std::error_code ec;
    fs::remove(fs::path(narrow(mCurrentTarget)), ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        LOG_EVENT(3, kModule, 303, "%s: boost::filesystem::remove(%s): %s", kName,
                  narrow(mCurrentTarget).c_str(), ec.message().c_str());
    mCurrentTarget.clear();
}

void FileExportThread::release() {
    mIsLoop = false;
    closeFiles();
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.clear();
}

void FileExportThread::report(int msgType, const std::wstring& name) {
    FileManagerDefine::_tagFileManagerErrorMsgParam param;
    param.wstrName = name;
    param.msgType = msgType;
    if (mLink)
        mLink->with([&](FileManagerController& service) { service.getExportError(param); });
}

void FileExportThread::deviceError(int error, const std::wstring& name) {
    int type = FileManagerDefine::MSG_TYPE_DEVICE_ERROR;
    if (error == ENOSPC)
        type = FileManagerDefine::MSG_TYPE_NO_SPACE;
    else if (error == EIO)
        type = FileManagerDefine::MSG_TYPE_DEVICE_GONE;
    else if (mEnv.fsType && mEnv.fsType(mTargetFolder) == L"hfsplus")
        type = FileManagerDefine::MSG_TYPE_DEVICE_ERROR_HFS;
    LOG_EVENT(3, "ExportThread:", 103, "errno :%d", error);
    closeFiles();
    // Paused before the report goes out, so an answer that comes at once is not undone.
    mPause.set();
    report(type, name);
    waitWhilePaused();
}

void FileExportThread::notifyExportInfo(int id, float progress) {
    FileManagerDefine::_tagExportNotify notice;
    notice.ID = id;
    notice.fileType = mFileType.load();
    notice.msgType = mMsgType;
    long total = mEnv.diskSize ? mEnv.diskSize(mTargetFolder) : 0;
    long remain = mEnv.diskRemain ? mEnv.diskRemain(mTargetFolder) : 0;
    if (static_cast<double>(total) < 0.000001) {
        notice.ID = -1;
        notice.msgType = FileManagerDefine::MSG_TYPE_DEVICE_GONE;
        notice.percent = 0;
        notice.remainDiskSize = 0;
        notice.usedDiskPercent = 0;
        release();
    } else {
        notice.remainDiskSize = static_cast<double>(remain);
        notice.usedDiskPercent = static_cast<float>(double(total - remain) / double(total));
        if (mIsLoop.load()) {
            if (std::fabs(1.0f - progress) < 0.000001f)
                return;
            mLastProgress = progress;
        } else {
            if (mStopRequested.load())
                return;
            mCurrentTarget.clear();
        }
        notice.percent = progress;
    }
    if (mLink)
        mLink->with([&](FileManagerController& service) { service.exportInfoNotify(notice); });
}

FileExportThread::Check FileExportThread::checkFile(int id, const std::wstring& source) {
    (void)id;
    const std::wstring target = targetOf(source);
    const std::wstring name = fs::path(source).filename().wstring();
    const long sizeKB = CommonFunction::getFileSize(source);
    auto fits = [&](bool countReplaced) {
        long free = mEnv.diskRemain ? mEnv.diskRemain(mTargetFolder) : 0;
        long replaced = countReplaced && exists(target) ? CommonFunction::getFileSize(target) : 0;
        return sizeKB < free + replaced;
    };
    // 1. the name
    mUnique = !exists(target);
    if (!mUnique) {
        if (mExistChoice.load() == 4)
            mOverwrite = true;
        int diskFull = mDiskFullChoice.load();
        if (mExistChoice.load() == 0 && (diskFull == 0 || (diskFull == 2 && fits(true)))) {
            mPause.set();
            report(FileManagerDefine::MSG_TYPE_FILE_EXIST, name);
        }
    }
    waitWhilePaused();
    if (!deviceExists()) {
        report(FileManagerDefine::MSG_TYPE_DEVICE_GONE, name);
        release();
        return Check::EndJob;
    }
    // The FAT limit is a byte count: the largest file FAT can hold is 4,294,967,295 bytes.
    const uint64_t bytes = fileBytes(source);
    if (mEnv.fsType && mEnv.fsType(mTargetFolder) == L"vfat" && bytes > kFatFileLimit) {
        LOG_EVENT(6, kModule, 100, "Export to FAT, but %s is larger than 4GB (%.2fGB).",
                  narrow(source).c_str(), static_cast<double>(bytes) / 1073741824.0);
        report(FileManagerDefine::MSG_TYPE_FAT_FILE_TOO_LARGE, name);
        release();
        return Check::EndJob;
    }
    int exist = mExistChoice.load();
    if (fits(exist == 3 || exist == 4)) {
        mRoom = true;
    } else if ((exist == 2 && !mUnique) || exist == 1) {
        mRoom = true;
    } else {
        mRoom = false;
        if (mDiskFullChoice.load() == 0) {
            mPause.set();
            report(FileManagerDefine::MSG_TYPE_DISK_FULL, name);
        }
    }
    waitWhilePaused();
    return Check::Go;
}

bool FileExportThread::decideExport() {
    int exist = mExistChoice.load();
    return (mDiskFullChoice.load() == 0 || mRoom) && ((exist != 1 && exist != 2) || mUnique);
}

namespace {
// Writes all n bytes; false with errno set when a write fails (a write of nothing counts as ENOSPC).
bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
} // namespace

bool FileExportThread::exportFile(int id, const std::wstring& source) {
    const std::wstring target = targetOf(source);
    const std::wstring name = fs::path(source).filename().wstring();
    while (mIsLoop.load()) {
        mSource = ::open(narrow(source).c_str(), O_RDONLY | O_CLOEXEC);
        if (mSource < 0) {
            mMsgType = FileManagerDefine::MSG_TYPE_ILLEGAL_FILE;
            notifyExportInfo(id, 0);
            release();
            return false;
        }
        if (mOverwrite.load()) {
            std::error_code ec;
            fs::remove(fs::path(narrow(target)), ec);
            if (ec)
                LOG_EVENT(3, kModule, 303, "%s: boost::filesystem::remove(%s): %s", kName,
                          narrow(target).c_str(), ec.message().c_str());
        }
        // Never into a file that is already there: the overwrite choice removed it above.
        mTarget = ::open(narrow(target).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (mTarget < 0) {
            int error = errno;
            ::close(mSource);
            mSource = -1;
            deviceError(error, name);
            continue;
        }
        mCurrentTarget = target;
        mTargetComplete = false;
        break;
    }
    if (!mIsLoop.load()) {
        closeFiles();
        return false;
    }
    // The kernel copies between the files in large steps where both file systems allow it (the rate
    // of cp); elsewhere the data goes through the job's own buffer, block by block. Pause, stop and
    // the device are looked at before every step either way.
    std::vector<char> block(kBlockBytes);
    bool kernelCopy = mEnv.kernelCopy;
    uint64_t written = 0;
    const float total = mTotalSize.load();
    for (;;) {
        waitWhilePaused();
        if (!mIsLoop.load())
            break;
        if (!deviceExists()) {
            mPause.set();
            report(FileManagerDefine::MSG_TYPE_DEVICE_GONE, name);
            release();
            waitWhilePaused();
            break;
        }
        ssize_t n = 0;
        int error = 0;
        bool readFailed = false;
        if (kernelCopy) {
            n = ::copy_file_range(mSource, nullptr, mTarget, nullptr, kStepBytes, 0);
            if (n < 0) {
                error = errno;
                if (written == 0 &&
                    (error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS)) {
                    kernelCopy = false;
                    continue;
                }
            }
        } else {
            n = ::read(mSource, block.data(), block.size());
            if (n < 0) {
                error = errno;
                readFailed = true;
            } else if (n > 0 && !writeAll(mTarget, block.data(), static_cast<size_t>(n))) {
                error = errno;
                n = -1;
            }
        }
        if (n == 0) {
            // the whole file was copied
            ::close(mSource);
            mSource = -1;
            int out = mTarget;
            mTarget = -1;
            if (::close(out) != 0) {
                deviceError(errno, name);
                break;
            }
            mTargetComplete = true;
            mMsgType = FileManagerDefine::MSG_TYPE_FILE_DONE;
            notifyExportInfo(id, total <= 0 ? 1.0f : std::min(1.0f, mCopied / total));
            mCurrentTarget.clear();
            mTargetComplete = false;
            return mIsLoop.load();
        }
        if (n < 0) {
            if (readFailed) {
                deviceError(error, fs::path(source).filename().wstring());
            } else if (!exists(target)) {
                report(FileManagerDefine::MSG_TYPE_DEVICE_GONE, name);
                release();
            } else {
                deviceError(error, name);
            }
            break;
        }
        written += static_cast<uint64_t>(n);
        mCopied += static_cast<float>(n) / 1000.0f;
        float progress = total <= 0 ? 1.0f : std::min(1.0f, mCopied / total);
        if (progress - mLastProgress > 0.01f)
            notifyExportInfo(id, progress);
        if (mEnv.afterBlock)
            mEnv.afterBlock(target, written);
    }
    closeFiles();
    return mIsLoop.load();
}

unsigned int FileExportThread::ThreadMain() {
    LOG_EVENT(6, kModule, 2, "Starting %s", kName);
    std::shared_ptr<FileExportThread> self = std::move(mSelf);
    // The job ends (isRunning) when this function has left, after every clean-up below and the device's
    // release: a job that only stopped looping may still wait for an answer or hold a half file.
    struct Ended {
        std::atomic<bool>& alive;
        ~Ended() { alive = false; }
    } ended{mAlive};
    SystemUtility::MediaUse mediaUse; // a device listing meanwhile leaves the target mounted
    if (!mLink) {
        LOG_EVENT(3, kModule, 300, "Exit %s (mMethod == NULL)", kName);
        mIsLoop = false;
        return static_cast<unsigned int>(-1);
    }
    try {
        // The target must lie on a mounted removable device: nothing is written anywhere else.
        if (!mEnv.onRemovableDevice || !mEnv.onRemovableDevice(mTargetFolder)) {
            LOG_EVENT(3, kModule, 306, "%s: %s is not on a mounted removable device", kName,
                      narrow(mTargetFolder).c_str());
            report(FileManagerDefine::MSG_TYPE_DEVICE_GONE, mTargetFolder);
            release();
            mMsgType = FileManagerDefine::MSG_TYPE_DEVICE_GONE;
            notifyExportInfo(-1, 0);
            return static_cast<unsigned int>(-1);
        }
        size_t n = 0;
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            n = mQueue.size();
        }
        mCopied = 0;
        mLastProgress = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!mIsLoop.load()) {
                LOG_EVENT(3, kModule, 301, "Exit %s (!mIsLoop (-1))", kName);
                return static_cast<unsigned int>(-1);
            }
            Entry entry;
            {
                std::lock_guard<std::mutex> lock(mQueueLock);
                if (!mQueue.empty()) {
                    entry = mQueue.front();
                    mQueue.pop_front();
                }
            }
            if (entry.id < 0) {
                boost::this_thread::sleep_for(boost::chrono::milliseconds(200));
                continue;
            }
            mMsgType = 0;
            mOverwrite = false;
            if (!deviceExists()) {
                LOG_EVENT(3, kModule, 300, "%s: device is not exist: %s", kName, narrow(mDevicePath).c_str());
                report(FileManagerDefine::MSG_TYPE_DEVICE_GONE, mDevicePath);
                release();
                LOG_EVENT(3, kModule, 302, "Exit %s (!checkDeviceIsExist)", kName);
                return static_cast<unsigned int>(-1);
            }
            if (!mIsLoop.load()) {
                LOG_EVENT(6, kModule, 292, "Exit %s (mIsLooop(0))", kName);
                return 0;
            }
            if (checkFile(entry.id, entry.source) == Check::EndJob) {
                std::lock_guard<std::mutex> lock(mQueueLock);
                mQueue.clear();
                LOG_EVENT(6, kModule, 292, "Exit %s (!checkFile)", kName);
                return 0;
            }
            if (!decideExport()) {
                mTotalSize =
                    std::max(0.0f, mTotalSize.load() - CommonFunction::getFileSizeFloat(entry.source));
                mMsgType = FileManagerDefine::MSG_TYPE_FILE_SKIPPED;
                float total = mTotalSize.load();
                notifyExportInfo(entry.id, total <= 0 ? 1.0f : std::min(1.0f, mCopied / total));
                perFileReset();
                continue;
            }
            mMsgType = 0;
            float total = mTotalSize.load();
            notifyExportInfo(entry.id, total <= 0 ? 1.0f : std::min(1.0f, mCopied / total));
            if (!exportFile(entry.id, entry.source) || !mIsLoop.load()) {
                release();
                LOG_EVENT(3, kModule, 303, "Exit %s (exportFile failed)", kName);
                return static_cast<unsigned int>(-1);
            }
            perFileReset();
            boost::this_thread::sleep_for(boost::chrono::milliseconds(200));
        }
        release();
        mMsgType = 0;
        notifyExportInfo(-1, 1.0f);
        LOG_EVENT(6, kModule, 292, "Exit %s", kName);
        return 0;
    } catch (const boost::thread_interrupted&) {
        release();
        LOG_EVENT(3, kModule, 305, "%s: ERROR: Unexpected exception was thrown.", kName);
    } catch (...) {
        release();
        LOG_EVENT(3, kModule, 304, "Exit %s (catch)", kName);
    }
    return static_cast<unsigned int>(-1);
}
