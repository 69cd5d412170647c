/*
 * Lists removable devices for registered clients, mounts and unmounts them at one fixed mount
 * point, measures free space and formats a device on a thread of its own. A client registers,
 * learns its id through its callback and passes it with its requests; replies go to that client,
 * while the progress of a format is broadcast. A list request fills the maps in which later mount,
 * space and format requests look the device up, so listing comes first. Devices and disks are
 * reached through the functions in mEnv. mFormat holds the state shared with the format thread,
 * under its own lock.
 */
#include <svcfiles/RemoteDeviceController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <svccommon/SystemUtility.h>

#include "ptc_records_FileManagerDefine.h"

#include <cmath>
#include <filesystem>
#include <utility>

using FileManagerDefine::_tagDeviceFormatNotify;
using DeviceInfo = RemoteDeviceController::DeviceInfo;

namespace {

const char* const kModule = "RemoteDevice";

// Result codes of the device operations beside those of the file manager's enumeration.
constexpr int kOwnFormatRuns = 10;
// Also what unmount answers when it refuses a path or the system call does not succeed.
constexpr int kDeviceBusy = 15;
constexpr int kOtherFailure = 16;

std::string narrow(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}

// The result codes of a mount as the panels know them.
int mountResult(int system) {
    // The input is 0 or a negative errno value. A code without a case of its own, such as the -19
    // that mountUFD passes when no mount function is set, becomes kOtherFailure, 16.
    switch (system) {
    case 0:
        return FileManagerDefine::MSG_TYPE_NORMAL;
    case -16: // busy
        return kDeviceBusy;
    case -30: // read-only file system
    case -13: // permission denied
        return FileManagerDefine::MSG_TYPE_READ_ONLY;
    default:
        return kOtherFailure;
    }
}

// Resolves links and dot segments so that two spellings of one directory compare equal; the tail
// of the path need not exist. An empty result means the path could not be resolved, so a caller
// must not take two empty results for a match.
std::wstring canonical(const std::wstring& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(narrow(path)), ec);
    if (ec)
        return L"";
    p = p.lexically_normal();
    if (p.filename().empty() && p.has_parent_path())
        p = p.parent_path(); // "/media/" is "/media"
    return CommonFunction::stringToWstring(p.string());
}

} // namespace

// Kept behind a shared_ptr because a cleanup task posted to the worker may run after the
// controller is gone; the task holds a weak_ptr to it. The lock guards the thread pointer, the
// active flag and the finished list.
struct RemoteDeviceController::FormatState {
    std::mutex lock;
    std::shared_ptr<FileFormatThread> thread; // the job's worker, until its last notice
    // From the start of a job to its last notice: the worker clears its own running flag a moment
    // before that notice, and must not be started again in between.
    bool active = false;
    // Workers that sent their last notice, to be joined off their own thread.
    std::vector<std::shared_ptr<FileFormatThread>> finished;

    // The list is swapped out under the lock and the threads are joined after it is released: a
    // format thread takes this same lock in its last notice, so joining while holding it could
    // deadlock. It must not run on a format thread, which would then join itself.
    void reclaim() {
        std::vector<std::shared_ptr<FileFormatThread>> done;
        {
            std::lock_guard<std::mutex> l(lock);
            done.swap(finished);
        }
        done.clear(); // each joins its thread, which ends right after its last notice
    }
};

// The functions ask for the SystemUtility instance at each call instead of keeping a pointer to
// it. The mount directory, by contrast, is read once here and stays fixed for the controller's
// life.
RemoteDeviceController::Environment RemoteDeviceController::systemEnvironment() {
    Environment env;
    env.list = [](std::vector<DeviceInfo*>& list) {
        return SystemUtility::getInstance()->getUFDFormatList(list);
    };
    env.mount = [](const DeviceInfo& device, bool writable) {
        return SystemUtility::getInstance()->mountUFD(device, writable);
    };
    env.umount = [](const std::wstring& directory) {
        return SystemUtility::getInstance()->umountUFD(directory);
    };
    env.diskSize = [](const std::wstring& path) { return SystemUtility::getInstance()->getDiskSize(path); };
    env.diskRemain = [](const std::wstring& path) {
        return SystemUtility::getInstance()->getDiskRemainSize(path);
    };
    env.makeFormatThread = [] { return std::make_shared<FileFormatThread>(); };
    env.mountDirectory = SystemUtility::mediaMountDirectory();
    return env;
}

RemoteDeviceController::RemoteDeviceController() : RemoteDeviceController(systemEnvironment()) {}

RemoteDeviceController::RemoteDeviceController(Environment environment)
    : mEnv(std::move(environment)), mFormat(std::make_shared<FormatState>()) {
    // Done for a supplied environment as well, and paired with uninitialize in the destructor.
    SystemUtility::getInstance()->initialize();
}

RemoteDeviceController::~RemoteDeviceController() {
    // A running format is stopped and joined before the registry its notices use goes.
    std::shared_ptr<FileFormatThread> running;
    {
        std::lock_guard<std::mutex> l(mFormat->lock);
        // The pointer is moved out under the lock but released after it, since the thread being
        // joined may need the lock for its last notice. That notice then finds no thread to hand
        // over.
        running = std::move(mFormat->thread);
    }
    running.reset();
    mFormat->reclaim();
    clearList(mDeviceList);
    clearList(mFormatList);
    SystemUtility::getInstance()->uninitialize();
}

// Without a worker a finished format thread stays in the finished list until the next deviceFormat
// or the destructor joins it.
void RemoteDeviceController::setWorker(Worker worker) {
    mWorker = std::move(worker);
}

IRemoteDeviceControllerCallBack* RemoteDeviceController::callbackOf(int clientID) {
    // Correct only because registerCallBack stores pointers of exactly this type. The callers test
    // the result for null before they reply.
    return static_cast<IRemoteDeviceControllerCallBack*>(mClients.getCurrentMethod(clientID));
}

// Turns a path as the panels write it into the real one. If UFD_PATH is "/media", then "/media/a"
// becomes the mount directory plus "/a", while "/media2/a" is returned unchanged because the
// character after the root is not a slash.
std::wstring RemoteDeviceController::onSystem(const std::wstring& path) const {
    const std::wstring root = UFD_PATH;
    if (path == root)
        return mEnv.mountDirectory;
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == L'/')
        return mEnv.mountDirectory + path.substr(root.size());
    return path;
}

bool RemoteDeviceController::isOwnMountPoint(const std::wstring& path) const {
    if (path.empty() || mEnv.mountDirectory.empty())
        return false;
    const std::wstring own = canonical(mEnv.mountDirectory);
    // The test of own for empty keeps two failed resolutions from counting as equal. A folder
    // below the mount point does not match either, only the mount point itself.
    return !own.empty() && canonical(onSystem(path)) == own;
}

// ---- registration ----

void RemoteDeviceController::registerCallBack(IRemoteDeviceControllerCallBack* callback) {
    if (!callback)
        return;
    int id = mClients.registerClient(callback);
    // The id is handed over before this call returns, so the client can use it at once to register
    // its notify interface.
    callback->getClientID(id);
}

void RemoteDeviceController::registerNotify(_tagRemoteDeviceNotify record) {
    // The notice loops call the stored pointers without a null test, so a null one must not enter
    // the registry.
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void RemoteDeviceController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void RemoteDeviceController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

// ---- lists ----

void RemoteDeviceController::clearList(DeviceList& list) {
    // The map owns its entries as raw pointers, so they are deleted here before the map forgets
    // them. Pointers or references to entries taken earlier are dead afterwards.
    for (auto& entry : list)
        delete entry.second;
    list.clear();
}

// Both lists come from the same source, keyed by devicePath; forFormat changes nothing but the
// file system name. Entries beyond kListCapacity are dropped.
void RemoteDeviceController::fillList(DeviceList& list, bool forFormat) {
    std::vector<DeviceInfo*> found;
    // The items returned by mEnv.list belong to this method. The guard deletes them on every way
    // out, including an exception, which is why the list receives copies.
    struct Free {
        std::vector<DeviceInfo*>& items;
        ~Free() {
            for (DeviceInfo* p : items)
                delete p;
        }
    } freeFound{found};
    if (mEnv.list)
        mEnv.list(found);
    for (DeviceInfo* item : found) {
        if (!item || list.size() >= kListCapacity)
            continue;
        if (list.count(item->devicePath))
            continue; // the first entry of a path wins
        auto* own = new DeviceInfo;
        own->devicePath = item->devicePath;
        own->deviceName = item->deviceName;
        own->mountPath = item->mountPath;
        // The format list shows vfat for each device, whatever file system it holds at the moment.
        own->fsType = forFormat ? std::wstring(L"vfat") : item->fsType;
        own->mountable = item->mountable;
        list.emplace(own->devicePath, own);
    }
}

void RemoteDeviceController::serializeTagDeviceInfo(simplebuffer& buffer, DeviceInfo& info) {
    ptc_pack_FileManagerDefine__tagDeviceInfo_list(&buffer, info);
}

// Rebuilds the chosen list from the system and sends it. The old entries go, so a mountPath
// recorded by mountUFD is replaced by what the system reports. On an exception nothing is sent
// after that point; the event is logged and the caller carries on.
void RemoteDeviceController::replyList(int clientID, bool forFormat) {
    if (!mClients.isEnableID(clientID))
        return;
    try {
        DeviceList& list = forFormat ? mFormatList : mDeviceList;
        clearList(list);
        // An empty result is asked for again, up to kListAttempts times with no pause between. If
        // the list is still empty the client gets a reply with num 0.
        for (int attempt = 0; attempt < kListAttempts && list.empty(); ++attempt)
            fillList(list, forFormat);

        FileManagerDefine::_tagDevicesParam reply;
        reply.clientID = clientID;
        // The packed bytes are not sent: they only give the total length for reply.size. The
        // destructor frees the buffer when packing throws, too.
        struct Buffer {
            simplebuffer b{0, nullptr, 0};
            ~Buffer() { CSimpleBuffer::simplebuffer_destroy(&b); }
        } packed;
        for (auto& entry : list) {
            serializeTagDeviceInfo(packed.b, *entry.second);
            reply.deviceList.push_back(*entry.second);
        }
        reply.num = static_cast<int32_t>(reply.deviceList.size());
        reply.size = static_cast<int32_t>(packed.b.size);
        if (IRemoteDeviceControllerCallBack* cb = callbackOf(clientID)) {
            if (forFormat)
                cb->getFormatDeviceListCallBack(reply);
            else
                cb->getDeviceListCallBack(reply);
        }
    } catch (...) {
        LOG_EVENT(3, kModule, 102, "%s caught exception",
                  forFormat ? "getFormatDeviceList" : "getDeviceList");
    }
}

void RemoteDeviceController::getFormatDeviceList(int clientID) {
    replyList(clientID, true);
}

void RemoteDeviceController::getDeviceList(int clientID) {
    replyList(clientID, false);
}

// ---- mount and unmount ----

void RemoteDeviceController::mountUFD(FileManagerDefine::_tagDeviceMount param) {
    LOG_EVENT(6, kModule, 101, "%s Enter, deviceUUID = %s", "mountUFD", narrow(param.deviceUUID).c_str());
    if (!mClients.isEnableID(param.clientID)) {
        LOG_EVENT(4, kModule, 101, "%s Leave, isEnableID(tagDeviceMount.clientID) == false.", "mountUFD");
        return;
    }
    FileManagerDefine::_tagDeviceMountCallBack reply;
    reply.clientID = param.clientID;
    reply.deviceUUID = param.deviceUUID;
    // The request's deviceUUID is compared with devicePath, the key of the list. A device that is
    // missing from the last getDeviceList result is therefore refused, even if it is plugged in.
    auto it = mDeviceList.find(param.deviceUUID);
    if (it == mDeviceList.end()) {
        reply.result = kOtherFailure;
        if (IRemoteDeviceControllerCallBack* cb = callbackOf(param.clientID))
            cb->mountDeviceCallback(reply);
        return;
    }
    // The system mounts the listed device (never a path of the request) at the one mount point.
    DeviceInfo device = *it->second;
    // Set on a copy, so that a failed mount leaves the mountPath of the listed entry as it was.
    device.mountPath = mEnv.mountDirectory;
    reply.result = mountResult(mEnv.mount ? mEnv.mount(device, param.writable) : -19);
    // Filled in after a failure as well, so a client has to judge by result and not by this path.
    reply.mountPath = UFD_PATH;
    // Only a mount that took place is the current one: after a failure nothing lies at "/media" for
    // the panels to browse or measure.
    if (reply.result == FileManagerDefine::MSG_TYPE_NORMAL) {
        it->second->mountPath = UFD_PATH;
        mCurrentMountPath = UFD_PATH;
        mCurrentDeviceName = it->second->deviceName;
    }
    if (IRemoteDeviceControllerCallBack* cb = callbackOf(param.clientID))
        cb->mountDeviceCallback(reply);
    LOG_EVENT(6, kModule, 101, "%s Leave, Success. result = %d", "mountUFD", reply.result);
}

void RemoteDeviceController::unmount(FileManagerDefine::_tagDeviceUnmount param) {
    LOG_EVENT(6, kModule, 101, "%s Enter, path = %s", "unmount", narrow(param.path).c_str());
    if (!mClients.isEnableID(param.clientID)) {
        LOG_EVENT(4, kModule, 101, "%s Leave, isEnableID(tagDeviceUnmount.clientID) == false.", "unmount");
        return;
    }
    // This value stands when the path is refused, when no umount function is set and when umount
    // returns false; a client cannot tell these cases apart.
    int result = kDeviceBusy;
    // Only the service's own mount point is unmounted; any other path is refused untouched.
    if (isOwnMountPoint(param.path)) {
        if (mEnv.umount && mEnv.umount(mEnv.mountDirectory))
            result = FileManagerDefine::MSG_TYPE_NORMAL;
    } else {
        LOG_EVENT(3, kModule, 103, "%s: %s is not the mount point of the devices", "unmount",
                  narrow(param.path).c_str());
    }
    mCurrentMountPath.clear();
    mCurrentDeviceName.clear();
    FileManagerDefine::_tagDeviceUnmountCallBack reply;
    reply.clientID = param.clientID;
    reply.unmountType = param.unmountType;
    reply.path = param.path;
    reply.result = result;
    if (IRemoteDeviceControllerCallBack* cb = callbackOf(param.clientID))
        cb->umountDeviceCallback(reply);
    LOG_EVENT(6, kModule, 101, "%s Leave, Success. result = %d", "unmount", result);
}

void RemoteDeviceController::getCurrentMountPath(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    FileManagerDefine::_tagCurrentMountPathCallBack reply;
    reply.clientID = clientID;
    // Holds UFD_PATH after a successful mount and is empty when no mount is current. The empty
    // path is sent as a reply like any other.
    reply.mountPath = mCurrentMountPath;
    if (IRemoteDeviceControllerCallBack* cb = callbackOf(clientID))
        cb->getCurrentMountPathCallback(reply);
}

// ---- space ----

void RemoteDeviceController::getDeviceRemainDisk(FileManagerDefine::_tagDeviceDiskInParam param) {
    if (!mClients.isEnableID(param.clientID))
        return;
    FileManagerDefine::_tagDeviceDiskOutParam reply;
    reply.clientID = param.clientID;
    reply.deviceUUID = param.deviceUUID;
    auto it = mDeviceList.find(param.deviceUUID);
    // A device that is unlisted or not mounted still gets a reply, with the sizes as the record
    // was constructed.
    if (it != mDeviceList.end() && !it->second->mountPath.empty()) {
        const std::wstring where = onSystem(it->second->mountPath);
        const long total = mEnv.diskSize ? mEnv.diskSize(where) : 0;
        const long free = mEnv.diskRemain ? mEnv.diskRemain(where) : 0;
        reply.remainDiskSize = static_cast<double>(free);
        // The value is a fraction, not a number up to 100: a total of 1000 with 250 free gives 750
        // / 1000 = 0.75. A total of zero or less gives 0 and avoids the division.
        reply.usedDiskPercent =
            total > 0 ? static_cast<float>(static_cast<double>(total - free) / static_cast<double>(total))
                      : 0.0f;
    }
    if (IRemoteDeviceControllerCallBack* cb = callbackOf(param.clientID))
        cb->getDeviceRemainDiskCallBack(reply);
}

void RemoteDeviceController::getDiskRemainSize(FileManagerDefine::_tagDiskRemainSizeParam param) {
    if (!mClients.isEnableID(param.clientID))
        return;
    FileManagerDefine::_tagDiskRemainSizeCallBack reply;
    reply.clientID = param.clientID;
    const long free = mEnv.diskRemain ? mEnv.diskRemain(onSystem(param.path)) : 0;
    // The reserve is taken off the free space and the result is not clamped, so a nearly full disk
    // gives a negative number.
    reply.remainDiskSize = static_cast<double>(free) - kDiskReserve;
    if (IRemoteDeviceControllerCallBack* cb = callbackOf(param.clientID))
        cb->getDiskRemainSizeCallback(reply);
}

// ---- format ----

void RemoteDeviceController::broadcast(const _tagDeviceFormatNotify& notice) {
    // Runs on the thread of its caller, which for progress notices is the format thread, so the
    // clients must be ready for calls from there.
    for (auto& client : mClients.getNotifyClients())
        static_cast<IRemoteDeviceControllerNotify*>(client.second)->deviceFormatNotify(notice);
}

void RemoteDeviceController::deviceFormat(FileManagerDefine::_tagDeviceFormat param) {
    if (!mClients.isEnableID(param.clientID))
        return;
    // With no worker set, this is where the thread of the previous format is joined.
    reclaimFinishedFormat();
    DeviceInfo job;
    auto it = mDeviceList.find(param.deviceUUID);
    if (it != mDeviceList.end()) {
        job = *it->second;
        // The empty name has to be ruled out first, because find reports an empty string as
        // contained in any string and an unrelated mount would be taken over.
        if (!it->second->deviceName.empty() &&
            mCurrentDeviceName.find(it->second->deviceName) != std::wstring::npos) {
            // The current mount passes to the job and the controller forgets it, so
            // getCurrentMountPath answers with an empty path from here on.
            job.mountPath = mCurrentMountPath;
            mCurrentMountPath.clear();
            mCurrentDeviceName.clear();
        }
        it->second->mountPath.clear();
    } else {
        auto f = mFormatList.find(param.deviceUUID);
        if (f == mFormatList.end()) {
            // The panel waits for a last notice: it learns that the device is not there.
            _tagDeviceFormatNotify gone;
            gone.msgType = FileManagerDefine::MSG_TYPE_DEVICE_GONE;
            gone.progress = 1.0f;
            // Goes to the requesting client alone, unlike broadcast, since the other panels are
            // not waiting for this job. The progress of 1 marks it as the last notice.
            for (auto& client : mClients.getNotifyClients())
                if (client.first == param.clientID)
                    static_cast<IRemoteDeviceControllerNotify*>(client.second)->deviceFormatNotify(gone);
            LOG_EVENT(3, kModule, 104, "%s: %s is not listed", "deviceFormat",
                      narrow(param.deviceUUID).c_str());
            return;
        }
        job = *f->second;
        // A partition of the disk is mounted: the format takes the mount with it.
        for (auto& entry : mDeviceList) {
            // A partition belongs to the disk if its key contains the disk's key, as a key ending
            // in "usb-X-part1" contains the one ending in "usb-X".
            if (entry.first.find(param.deviceUUID) == std::wstring::npos)
                continue;
            if (mCurrentDeviceName.find(entry.second->deviceName) == std::wstring::npos)
                continue;
            job.mountPath = mCurrentMountPath;
            mCurrentMountPath.clear();
            mCurrentDeviceName.clear();
        }
        f->second->mountPath.clear();
    }
    startDeviceFormatThread(param.clientID, job);
}

void RemoteDeviceController::startDeviceFormatThread(int clientID, DeviceInfo& device) {
    std::shared_ptr<FileFormatThread> thread;
    bool busy = false;
    {
        // Testing and setting active under one lock keeps two requests from both starting a job.
        // The start itself comes after the lock is released, because the new thread may send a
        // notice that needs it.
        std::lock_guard<std::mutex> l(mFormat->lock);
        busy = mFormat->active;
        if (!busy) {
            if (!mFormat->thread && mEnv.makeFormatThread) {
                mFormat->thread = mEnv.makeFormatThread();
                if (mFormat->thread)
                    mFormat->thread->registerFileManager(this);
            }
            thread = mFormat->thread;
            mFormat->active = thread != nullptr;
        }
    }
    // The refusal is broadcast, so the client whose format is running receives it too.
    if (busy) {
        _tagDeviceFormatNotify notice;
        notice.msgType = FileManagerDefine::MSG_TYPE_JOB_BUSY;
        broadcast(notice);
        return;
    }
    // No thread could be made; active was left false, so a later request can try again.
    if (!thread)
        return;
    // The service holds the thread; it is given up in its last notice and joined elsewhere.
    if (!thread->startThread(clientID, device)) {
        LOG_EVENT(3, kModule, 105, "%s: the format thread did not start", "startDeviceFormatThread");
        // Unless active is taken back here, each later request would be answered as busy. The
        // unused worker is put on the finished list, to be released outside the lock by the next
        // reclaim.
        std::lock_guard<std::mutex> l(mFormat->lock);
        mFormat->active = false;
        if (mFormat->thread)
            mFormat->finished.push_back(std::move(mFormat->thread));
    }
}

void RemoteDeviceController::deviceFormatInfoNotify(_tagDeviceFormatNotify notice) {
    // The comparison allows for float rounding: 1.0 is last, 0.99 differs by 0.01 and is not.
    // Every job must end with a notice of progress 1, failed ones included, or active stays set
    // and no further format can start.
    const bool last = std::fabs(1.0f - notice.progress) < 0.000001f;
    if (last) {
        // The job ends: the next request makes a new thread. This one is still running (it called
        // here), so it is joined off its own thread: by a task on the worker, or at the next request.
        // It is given up before the notice goes out, so a request prompted by the notice finds none.
        std::lock_guard<std::mutex> l(mFormat->lock);
        mFormat->active = false;
        // The pointer is null when the destructor has already taken the thread; then there is
        // nothing to hand over.
        if (mFormat->thread)
            mFormat->finished.push_back(std::move(mFormat->thread));
    }
    // Sent without the lock held, because a panel may answer the notice with a new deviceFormat or
    // cancelOption, and both take it.
    broadcast(notice);
    if (last && mWorker) {
        // The task captures the state weakly and never the controller, so if it runs after the
        // controller's end it finds nothing and returns.
        std::weak_ptr<FormatState> state = mFormat;
        mWorker([state] {
            if (auto s = state.lock())
                s->reclaim();
        });
    }
}

void RemoteDeviceController::reclaimFinishedFormat() {
    mFormat->reclaim();
}

void RemoteDeviceController::cancelOption(int clientID) {
    // Nothing is stopped: the reply only tells whether the caller's own format runs.
    FileManagerDefine::_tagCancelCallbackInfo reply;
    reply.clientID = clientID;
    {
        std::lock_guard<std::mutex> l(mFormat->lock);
        const auto& t = mFormat->thread;
        // The lock is held across getClientID because t refers to the shared pointer itself, which
        // the last notice empties. Another client's format, or one that has just ended, gives 0.
        reply.msgType = t && mFormat->active && t->getClientID() == clientID ? kOwnFormatRuns : 0;
    }
    if (IRemoteDeviceControllerCallBack* cb = callbackOf(clientID))
        cb->cancelOptionCallBack(reply);
}
