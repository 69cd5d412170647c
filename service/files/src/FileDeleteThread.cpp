#include <svcfiles/FileDeleteThread.h>

#include <svcfiles/FileJobLink.h>
#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <svccommon/SystemUtility.h>

#include <boost/thread/thread.hpp>

#include <cerrno>
#include <filesystem>

namespace {
const char* const kModule = "FileManager";
const char* const kName = "FileDeleteThread";
} // namespace

FileDeleteThread::FileDeleteThread() {
    m_pThreadName = kName;
}

FileDeleteThread::~FileDeleteThread() {
    LOG_EVENT(6, "FileDeleteThread", 201, "FileDeleteThread::~FileDeleteThread() started.");
    stopThread(true);
    LOG_EVENT(6, "FileDeleteThread", 202, "FileDeleteThread::~FileDeleteThread() finished.");
}

void FileDeleteThread::registerFileManager(FileManagerController* service) {
    if (service)
        mLink = service->jobLink();
}

void FileDeleteThread::setRemovalRoots(std::vector<std::wstring> roots) {
    mRoots = std::move(roots);
}

bool FileDeleteThread::pushDeleteID(FileManagerDefine::_tagDeleteThreadInfo entry) {
    if (entry.id < 0)
        return false;
    try {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back(std::move(entry));
    } catch (...) {
        return false;
    }
    return true;
}

size_t FileDeleteThread::queued() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    return mQueue.size();
}

bool FileDeleteThread::startThread(int clientID, FileManagerDefine::_emINFO_TYPE category,
                                   std::shared_ptr<FileDeleteThread> self) {
    mCategory = category;
    mClientID = clientID;
    mRunning = true;
    mSelf = std::move(self);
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

void FileDeleteThread::pauseThread() {
    mPause.set();
}

void FileDeleteThread::resumeThread() {
    mPause.clear();
}

void FileDeleteThread::stopThread(bool interrupt) {
    if (!mStarted.exchange(false))
        return;
    mRunning = false;
    mStopRequested = true;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mClientID = 0;
    }
    mPause.clear();
    if (interrupt)
        threadDestroy();
    threadDetach();
}

int FileDeleteThread::removeWithin(const std::wstring& path) {
    for (const std::wstring& root : mRoots)
        if (PathGuard::isWithin(root, path))
            return PathGuard::removeTreeWithin(root, path);
    LOG_EVENT(3, kModule, 403, "%s: refused to remove %s: outside the library folders", kName,
              CommonFunction::wstringToStringType(path).c_str());
    return -EPERM;
}

void FileDeleteThread::notify(const FileManagerDefine::_tagDeleteNotify& notice) {
    if (mLink)
        mLink->with([&](FileManagerController& service) { service.deleteInfoNotify(notice, this); });
}

unsigned int FileDeleteThread::ThreadMain() {
    LOG_EVENT(6, kModule, 2, "Starting %s", kName);
    std::shared_ptr<FileDeleteThread> self = std::move(mSelf);
    if (!mLink) {
        LOG_EVENT(3, kModule, 400, "Exit %s (mMethod == NULL)", kName);
        mRunning = false;
        return static_cast<unsigned int>(-1);
    }
    try {
        size_t n = queued();
        size_t processed = 0;
        while (mRunning || !mStopRequested) {
            mPause.wait(mStopRequested);
            FileManagerDefine::_tagDeleteThreadInfo entry;
            {
                std::lock_guard<std::mutex> lock(mQueueLock);
                if (mQueue.empty())
                    break;
                entry = mQueue.front();
                mQueue.pop_front();
            }
            int result = 0;
            switch (mCategory.load()) {
            case FileManagerDefine::INFO_TYPE_MOVIE: {
                int clip = removeWithin(entry.path + L".j4m");
                int thumb = removeWithin(entry.path + L".rgb");
                result = clip != 0 ? clip : thumb;
                break;
            }
            case FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE:
                result = removeWithin(std::filesystem::path(entry.path).parent_path().wstring());
                break;
            default:
                result = removeWithin(entry.path);
                break;
            }
            ++processed;
            std::wstring data;
            long total = 0, remain = 0;
            if (SystemUtility::getInstance()->getSyetemQvDataPath(data)) {
                total = SystemUtility::getInstance()->getDiskSize(data);
                remain = SystemUtility::getInstance()->getDiskRemainSize(data);
            }
            FileManagerDefine::_tagDeleteNotify notice;
            notice.ID = entry.id;
            notice.fileType = mCategory.load();
            // An item that could not be removed is reported as skipped, so that the service keeps
            // its record while the job's progress still reaches its end.
            notice.msgType =
                result == 0 ? FileManagerDefine::MSG_TYPE_NORMAL : FileManagerDefine::MSG_TYPE_FILE_SKIPPED;
            notice.path = entry.path;
            notice.percent = n == 0 ? 1.0f : static_cast<float>(processed) / static_cast<float>(n);
            notice.remainDiskSize = static_cast<double>(remain);
            notice.usedDiskPercent =
                total == 0 ? 1.0f : static_cast<float>(double(total - remain) / double(total));
            notify(notice);
            boost::this_thread::sleep_for(boost::chrono::milliseconds(200));
        }
    } catch (const boost::thread_interrupted&) {
        LOG_EVENT(3, kModule, 402, "%s: ERROR: Unexpected exception was thrown.", kName);
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            mQueue.clear();
        }
        mClientID = 0;
        LOG_EVENT(3, kModule, 401, "Exit %s (catch)", kName);
    }
    mRunning = false;
    LOG_EVENT(6, kModule, 292, "Exit %s", kName);
    return 0;
}
