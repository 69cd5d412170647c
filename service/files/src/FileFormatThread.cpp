/*
 * Formats one device on a worker thread and reports to the registered service, with one notice at
 * progress 0.0 and another at 1.0 that carries the outcome. startThread stores the device and a
 * shared reference to the object before launching; ThreadMain takes that reference over, so the
 * object outlives the work. The formatting itself is a replaceable callable, by default a call
 * into SystemUtility. registerFileManager has to come before startThread, since without a service
 * ThreadMain ends without formatting.
 */
#include <svcfiles/FileFormatThread.h>

#include <cmnfw/ILogManager.h>
#include <svccommon/SystemUtility.h>

#include <cerrno>

namespace {
const char* const kModule = "FileFormatThread";
} // namespace

FileFormatThread::Formatter FileFormatThread::systemFormatter() {
    return [](const FileManagerDefine::_tagDeviceInfo& device, int& error) {
        // errno is cleared so that an old value cannot pass for this call's error. A negative
        // result carries its own code: -30 gives error 30, which is EROFS on Linux. A zero or
        // positive result takes errno instead.
        errno = 0;
        int result = SystemUtility::getInstance()->formatUFD(device);
        error = result < 0 ? -result : errno;
        return result;
    };
}

FileFormatThread::FileFormatThread() : FileFormatThread(systemFormatter()) {}

FileFormatThread::FileFormatThread(Formatter formatter) : mFormatter(std::move(formatter)) {
    SystemUtility::getInstance()->initialize();
    m_pThreadName = "FileFormatThread";
}

FileFormatThread::~FileFormatThread() {
    if (mRunning.exchange(false)) {
        mStopRequested = true;
        threadDestroy();
    }
    // The object can end on its own thread (it held itself while it ran): it cannot wait for itself
    // there, and there is nothing left to wait for.
    if (m_pThread && m_pThread->get_id() != boost::this_thread::get_id())
        threadJoin();
    SystemUtility::getInstance()->uninitialize();
}

void FileFormatThread::registerFileManager(IDeviceFormatNotices* service) {
    if (service)
        mService = service;
}

bool FileFormatThread::startThread(int clientID, const FileManagerDefine::_tagDeviceInfo& device,
                                   std::shared_ptr<FileFormatThread> self) {
    // The state is set before Run because the new thread may read mDevice and mSelf at once.
    mClientID = clientID;
    mRunning = true;
    mDevice = device;
    mSelf = std::move(self);
    bool launched = false;
    try {
        launched = Run();
    } catch (...) {
        launched = false;
    }
    if (!launched) {
        mRunning = false;
        // With no thread to take this reference over, the object would keep itself alive for good.
        mSelf.reset();
    }
    return launched;
}

bool FileFormatThread::stopThread() {
    mRunning = false;
    mStopRequested = true;
    threadDestroy();
    if (m_pThread && m_pThread->get_id() != boost::this_thread::get_id())
        threadJoin();
    return true;
}

void FileFormatThread::notify(int msgType, float progress) {
    FileManagerDefine::_tagDeviceFormatNotify notice;
    notice.msgType = msgType;
    notice.progress = progress;
    mService->deviceFormatInfoNotify(notice);
}

unsigned int FileFormatThread::ThreadMain() {
    LOG_EVENT(6, kModule, 2, "Starting thread");
    std::shared_ptr<FileFormatThread> self = std::move(mSelf);
    try {
        if (mService) {
            notify(FileManagerDefine::MSG_TYPE_NORMAL, 0.0f);
            int error = 0;
            int result = mFormatter ? mFormatter(mDevice, error) : -EINVAL;
            int type = FileManagerDefine::MSG_TYPE_NORMAL;
            // -2 is tested first, so its error value of 2 is not looked at. A result of -5 gets
            // past the EROFS test and becomes MSG_TYPE_FORMAT_FAILED.
            if (result == -2)
                type = FileManagerDefine::MSG_TYPE_DEVICE_GONE;
            else if (result != 0)
                type = error == EROFS ? FileManagerDefine::MSG_TYPE_READ_ONLY
                                      : FileManagerDefine::MSG_TYPE_FORMAT_FAILED;
            // Running ends and the exit is logged before the last notice: the service releases this
            // object when it relays that notice.
            mRunning = false;
            LOG_EVENT(6, kModule, 2, "Exit thread");
            notify(type, 1.0f);
            return 0;
        }
    } catch (...) {
        mRunning = false;
        LOG_EVENT(3, kModule, 2, "Exit thread (catch)");
        return 0;
    }
    mRunning = false;
    LOG_EVENT(6, kModule, 2, "Exit thread");
    return 0;
}
