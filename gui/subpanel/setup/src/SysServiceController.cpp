/*
 * Keeps the service-log list, drives the choice, mounting and listing of a removable drive, and
 * sends the chosen logs to it. The log list comes from the setup manager as a count followed by
 * batches, built aside and swapped in when complete. Drive work goes through a shared disk object:
 * a method connects a slot, makes the request, and the slot disconnects itself before it reads the
 * reply. The selected device and the mount path carry over from one step to the next, so
 * selectFileID comes before listing, free-space queries and export. Listing ends by unmounting the
 * drive, and an export therefore mounts it again first.
 */
#include <subpanelsetup/SysServiceController.h>

#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <j4sys.h>

#include <QDir>

#include <algorithm>

namespace {
// Holds the one controller for both getInstance methods; clearInstance empties it.
LazySingleton<SubSysServiceController> gService;

// What the panel reads under a mount path: the path as the system root places it. The disk controller's
// records and the listed entries already hold such paths (the root once in front); they stay as they are.
QString systemPath(const std::wstring& path) {
    // The system calls below work on bytes, so the wide path is converted to UTF-8 first and the
    // result back from it.
    const QByteArray raw = QString::fromStdWString(path).toUtf8();
    if (raw.isEmpty())
        return QString();
    QByteArray root(4096, '\0');
    if (j4sys_getenv_qv_root(root.data(), static_cast<size_t>(root.size())) > 0) {
        // The buffer is cut at its first zero byte, because the comparison uses the whole array
        // and the filler would make it fail.
        root.truncate(static_cast<int>(qstrlen(root.constData())));
        // The slash is part of the test so that only whole folder names match: with the root
        // "/sys", "/sys/mnt" is returned unchanged, but "/sysdata" is not taken as lying under it.
        if (raw == root || raw.startsWith(root + '/'))
            return QString::fromUtf8(raw);
    }
    QByteArray out(4096, '\0');
    // A negative return gives an empty result. Callers test for that: the listing reports failure,
    // while the export keeps the path it had.
    if (j4sys_syspath(out.data(), static_cast<size_t>(out.size()), raw.constData()) < 0)
        return QString();
    return QString::fromUtf8(out.constData());
}
} // namespace

ISysServiceController* ISysServiceController::getInstance() {
    return SubSysServiceController::getInstance();
}
void ISysServiceController::clearInstance() {
    gService.reset();
}
SubSysServiceController* SubSysServiceController::getInstance() {
    return gService.get([] { return new SubSysServiceController(); });
}

// Single shot, started again after a batch that leaves the list incomplete, so the interval limits
// the gap between batches and not the whole load.
SubSysServiceController::SubSysServiceController() {
    mListTimer.setSingleShot(true);
    mListTimer.setInterval(kReplyTimeoutMs);
    connect(&mListTimer, &VXTickTimer::timeout, this, &SubSysServiceController::listTimedOut);
}

// A null manager changes nothing and keeps an earlier one. The members are set before the two
// requests because the handling of their replies uses them.
void SubSysServiceController::initialize(ISystemSetupManager* manager, int clientID) {
    if (!manager)
        return;
    mManager = manager;
    mClientID = clientID;
    mManager->initializeLogList(clientID);
    mManager->getUsbDeviceList(clientID);
}

void SubSysServiceController::updateLogInfo() {
    if (steerable())
        mManager->initializeLogList(mClientID);
}

// ---- the service-log list -----------------------------------------------------------------------

// Every batch is asked for at once; the new list is built aside, and the one in force stays until it is
// complete.
void SubSysServiceController::initServiceLogDataCount(int count) {
    if (count > kMaxServiceLogs) {
        LOG_EVENT(3, "Service", 300, "service log list of %d logs refused (at most %d)", count,
                  kMaxServiceLogs);
        return;
    }
    // mExpected counts down the logs still missing, while mAnnounced keeps the full count as the
    // bound for batch positions.
    mExpected = count;
    mIncoming.clear();
    mReceiving = false;
    mListTimer.stop();
    // A count of zero empties the list in force; a negative one leaves it as it was. Neither
    // starts a load.
    if (count <= 0) {
        mListRetried = false;
        if (count == 0)
            mLogs.clear();
        return;
    }
    if (!mManager)
        return;
    mAnnounced = count;
    // Opens the gate for initServiceLogData before the first request is made, so that no reply is
    // ignored for coming early.
    mReceiving = true;
    // The last request is cut to what remains: a count of kBatch + 3 gives one request for kBatch
    // logs at 0 and one for 3 at kBatch.
    for (int start = 0; start < count; start += kBatch) {
        SystemSetupDef::tagLogsTransNum ask;
        ask.iClientID = mClientID;
        ask.iTransPos = start;
        ask.iTransNum = std::min(kBatch, count - start);
        mManager->getLogList(ask);
    }
    mListTimer.start();
}

void SubSysServiceController::initServiceLogData(SystemSetupDef::tagLogParam& param) {
    if (!mReceiving)
        return;
    // Start and size are added in 64 bits to rule out overflow. With 20 announced, a batch of 5 at
    // 16 would end at 21 and is dropped whole, leaving the running timer untouched.
    const long long announced = mAnnounced;
    const long long start = param.iTransPos;
    const long long n = static_cast<long long>(param.items.size());
    if (start < 0 || start + n > announced) {
        LOG_EVENT(3, "Service", 300, "service log batch %lld+%lld outside the announced %lld dropped", start,
                  n, announced);
        return;
    }
    // Batches may come out of order; slots skipped by the growth stay null, which marks them as
    // not yet arrived.
    if (static_cast<long long>(mIncoming.size()) < start + n)
        mIncoming.resize(static_cast<size_t>(start + n));
    for (long long i = 0; i < n; ++i) {
        auto& slot = mIncoming[static_cast<size_t>(start + i)];
        // Only the first arrival of a log lowers the count, so a batch delivered twice replaces
        // its entries without completing the list too soon.
        if (!slot)
            --mExpected;
        slot = std::make_shared<SystemSetupDef::tagLogInfoParam>(param.items[static_cast<size_t>(i)]);
    }
    // Complete when every announced log is in, or when the service has no more after this batch and
    // every log before it is in (the list shrank since it was counted).
    bool before = true;
    // With 5 announced, a batch of 2 at position 2 and nothing remaining completes a list of 4 if
    // slots 0 and 1 are filled. If slot 1 is still null, the load waits for the batch that holds
    // it.
    for (long long i = 0; i < start + n && before; ++i)
        before = mIncoming[static_cast<size_t>(i)] != nullptr;
    if (mExpected <= 0 || (param.iRemainNum <= 0 && before))
        finishLogList();
    else
        mListTimer.start();
}

// The list is asked for once more; after a second silence the load ends and the list in force stays.
void SubSysServiceController::listTimedOut() {
    // Closing the gate along with the partial list makes late batches of this load be ignored
    // until a new count opens it again.
    mIncoming.clear();
    mReceiving = false;
    if (mListRetried || !mManager) {
        mListRetried = false;
        LOG_EVENT(3, "Service", 300, "service log list: no batch within %d ms after asking again; given up",
                  kReplyTimeoutMs);
        return;
    }
    // A new count above zero leaves this flag set, so the repeated load gets no further repeat. It
    // is cleared by a finished list, a count of zero or less, or giving up.
    mListRetried = true;
    LOG_EVENT(3, "Service", 300, "service log list: no batch within %d ms; asked once more", kReplyTimeoutMs);
    mManager->initializeLogList(mClientID);
}

// Puts the received logs in force, in order of position, leaving out slots that are still null.
// The load state is reset before the signal, so a slot may ask for a new list straight away.
void SubSysServiceController::finishLogList() {
    LogList fresh;
    for (auto& entry : mIncoming)
        if (entry)
            fresh.append(entry);
    mIncoming.clear();
    mReceiving = false;
    mListTimer.stop();
    mListRetried = false;
    mLogs.swap(fresh);
    emit signalUpdateServiceLogData();
    // The old list goes only now, after the page has loaded the new one.
}

// Replaces the device list in one step; unlike the logs it comes whole, without batches or a
// timer.
void SubSysServiceController::initDeviceData(SystemSetupDef::tagUsbParam& param) {
    mUsb.clear();
    for (const auto& item : param.items)
        mUsb.append(item);
}

// ---- the drive ----------------------------------------------------------------------------------

void SubSysServiceController::getDeviceData() {
    // The disk object is fetched on first need and then kept. The other drive methods do not fetch
    // it, so those that test for it do nothing before this has succeeded.
    if (!mDisk)
        mDisk = servicedisk::provide();
    if (!mDisk)
        return;
    // The unique connection keeps repeated requests from stacking up, so one reply runs the slot
    // once.
    connect(mDisk, &servicedisk::Disk::signalsGetDeviceDiskListOK, this,
            &SubSysServiceController::slotGetDeviceList, Qt::UniqueConnection);
    mDisk->getDeviceDiskList();
}

void SubSysServiceController::slotGetDeviceList() {
    // Disconnected first, so that later emissions of the same signal do not come here unless this
    // controller has asked again.
    disconnect(mDisk, &servicedisk::Disk::signalsGetDeviceDiskListOK, this,
               &SubSysServiceController::slotGetDeviceList);
    mDevices = mDisk->getDeviceDiskData();
    emit signalUpdateServiceDeviceData();
}

void SubSysServiceController::selectFileID(QString deviceId) {
    if (!mDisk)
        return;
    // Kept because the free-space query and later mounts for listing or export name the same
    // device.
    mSelectedDevice = deviceId.toStdWString();
    connect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this,
            &SubSysServiceController::slotGetDevicePath, Qt::UniqueConnection);
    mDisk->mountUFD(mSelectedDevice, true, kUnmountType);
}

// Handles the mount that follows a drive choice. Results 0 and 3 both go on to the listing, 3
// after announcing the lock; 16 posts a message and reports the listing as failed.
void SubSysServiceController::slotGetDevicePath() {
    disconnect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this,
               &SubSysServiceController::slotGetDevicePath);
    const FileManagerDefine::_tagDeviceMountCallBack* reply = mDisk->getMountDeviceData();
    // A missing reply is treated as result 16, which is why the branch for 0 and 3 can read the
    // reply without another test.
    const int result = reply ? reply->result : 16;
    if (result == 3)
        emit signalDeviceIsLock();
    if (result == 0 || result == 3) {
        connect(mDisk, &servicedisk::Disk::signalsGetDeviceDiskRemainInfoOK, this,
                &SubSysServiceController::slotGetDeviceDiskRemainInfo, Qt::UniqueConnection);
        // Free space is asked for before the listing, since loadFileList ends by unmounting the
        // drive.
        mDisk->getDeviceDiskRemainInfo(mSelectedDevice);
        mMountPath = reply->mountPath;
        // Makes the coming listing report success even when the folder does not exist;
        // loadFileList uses the flag up at once.
        mListingForced = true;
        loadFileList(QString::fromStdWString(mMountPath), true);
    } else if (result == 16) {
        ISubMessageController::getInstance()->postMessage(MessageDef::ID_2008);
        emit signalUpdateServiceDeviceFileList(false);
    }
}

void SubSysServiceController::slotGetDeviceDiskRemainInfo() {
    disconnect(mDisk, &servicedisk::Disk::signalsGetDeviceDiskRemainInfoOK, this,
               &SubSysServiceController::slotGetDeviceDiskRemainInfo);
    emit signalUpdateServiceDeviceRemain(mDisk->getDeviceDiskRemainData());
}

// Asks again for the free space of the selected device; the answer takes the same slot as the
// query made after mounting.
void SubSysServiceController::updateDeviceRemain() {
    if (!mDisk)
        return;
    connect(mDisk, &servicedisk::Disk::signalsGetDeviceDiskRemainInfoOK, this,
            &SubSysServiceController::slotGetDeviceDiskRemainInfo, Qt::UniqueConnection);
    mDisk->getDeviceDiskRemainInfo(mSelectedDevice);
}

// Works in two passes. With listNow false it only stores the folder and asks for a mount, and
// slotGetDevicePathForLoadFile then calls it again with true to read the folder. A caller whose
// drive is already mounted passes true directly.
void SubSysServiceController::loadFileList(QString folder, bool listNow) {
    mListingFolder = folder;
    if (!listNow) {
        if (!mDisk)
            return;
        connect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this,
                &SubSysServiceController::slotGetDevicePathForLoadFile, Qt::UniqueConnection);
        mDisk->mountUFD(mSelectedDevice, true, kUnmountType);
        return;
    }
    const QString onDisk = systemPath(folder.toStdWString());
    mFiles = servicedisk::list({QStringLiteral(".zip")}, onDisk);
    // Without the flag the page learns whether the folder really exists, which tells an existing
    // folder with no archives from one that is gone.
    if (mListingForced) {
        mListingForced = false;
        emit signalUpdateServiceDeviceFileList(true);
    } else {
        emit signalUpdateServiceDeviceFileList(!onDisk.isEmpty() && QDir(onDisk).exists());
    }
    // The drive stays mounted only while it is read.
    if (mDisk) {
        // The reply to this unmount also reaches slotUnmountFinish, so signalExportUnmountFinish
        // can follow a plain listing as well as an export.
        connect(mDisk, &servicedisk::Disk::signalsDoUnmount, this,
                &SubSysServiceController::slotUnmountFinish, Qt::UniqueConnection);
        mDisk->Unmount(mMountPath, kUnmountType, L"");
    }
}

void SubSysServiceController::slotGetDevicePathForLoadFile() {
    disconnect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this,
               &SubSysServiceController::slotGetDevicePathForLoadFile);
    // The path is taken anew from this mount because the unmount at the end of the listing uses
    // it; without a reply the previous path stays.
    if (const FileManagerDefine::_tagDeviceMountCallBack* reply = mDisk->getMountDeviceData())
        mMountPath = reply->mountPath;
    loadFileList(mListingFolder, true);
}

// Unmounts at the operator's request; the end is announced through slotUnmountFinish.
void SubSysServiceController::tapUnmount() {
    if (!mDisk || mClientID < 0)
        return;
    connect(mDisk, &servicedisk::Disk::signalsDoUnmount, this, &SubSysServiceController::slotUnmountFinish,
            Qt::UniqueConnection);
    mDisk->Unmount(mMountPath, kUnmountType, L"");
}

void SubSysServiceController::slotUnmountFinish() {
    disconnect(mDisk, &servicedisk::Disk::signalsDoUnmount, this,
               &SubSysServiceController::slotUnmountFinish);
    const FileManagerDefine::_tagDeviceUnmountCallBack* reply = mDisk->getTagDeviceUnmountCallBack();
    // Only an unmount of the type this controller asks for is passed on; a missing reply or
    // another type ends here without a signal.
    if (reply && reply->unmountType == kUnmountType)
        emit signalExportUnmountFinish();
}

// ---- the export ---------------------------------------------------------------------------------

void SubSysServiceController::tapToExport(QList<int>* ids, QString folder) {
    if (!ids || !steerable())
        return;
    SystemSetupDef::tagLogFileIDList request;
    request.iClientID = mClientID;
    request.iCount = ids->size();
    // Four bytes are counted per id: three ids give 12.
    request.iByteLength = 4 * ids->size();
    request.ids.assign(ids->begin(), ids->end());
    // An empty folder stands for the top of the drive. The choice is remembered because the path
    // known now can differ from the one the new mount returns.
    mExportToMountPath = folder.isEmpty();
    request.wstrExportPath = mExportToMountPath ? mMountPath : folder.toStdWString();
    mPendingExport = request;
    if (!mDisk)
        return;
    connect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this,
            &SubSysServiceController::slotGetDevicePathForExport, Qt::UniqueConnection);
    mDisk->mountUFD(mSelectedDevice, true, kUnmountType);
}

// The archive goes out only onto a mounted drive; after any other mount result the operator is told the
// drive could not be used and the page starts again from the drive choice.
void SubSysServiceController::slotGetDevicePathForExport() {
    disconnect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this,
               &SubSysServiceController::slotGetDevicePathForExport);
    const FileManagerDefine::_tagDeviceMountCallBack* reply = mDisk->getMountDeviceData();
    // Stricter than the mount for browsing: result 3, which still allows a listing, stops an
    // export, and so does an empty mount path.
    if (!reply || reply->result != 0 || reply->mountPath.empty()) {
        LOG_EVENT(3, "Service", 300, "log export not sent: the drive did not mount (result %d)",
                  reply ? reply->result : -1);
        ISubMessageController::getInstance()->postMessage(MessageDef::ID_2008);
        resetDriveSide();
        emit signalUpdateServiceDeviceFileList(false);
        return;
    }
    mMountPath = reply->mountPath;
    SystemSetupDef::tagLogFileIDList request = mPendingExport;
    // The path stored at the tap is replaced by that of the present mount; a folder chosen by the
    // operator is kept.
    if (mExportToMountPath)
        request.wstrExportPath = mMountPath;
    const QString target = systemPath(request.wstrExportPath);
    // If the path cannot be converted, the request goes out with the unconverted one.
    if (!target.isEmpty())
        request.wstrExportPath = target.toStdWString();
    request.wstrDeviceUUID = mSelectedDevice;
    // The pending request is emptied before the copy is sent, so the same ids are not kept for a
    // later mount.
    mPendingExport = SystemSetupDef::tagLogFileIDList();
    if (mManager)
        mManager->exportLogFiles(request);
}

// Forgets the drive, its files and any waiting export. The device list stays, so the page can
// offer the choice again.
void SubSysServiceController::resetDriveSide() {
    mPendingExport = SystemSetupDef::tagLogFileIDList();
    mMountPath.clear();
    mSelectedDevice.clear();
    mFiles.clear();
    mListingForced = false;
}

// Progress and error reports pass to the page unchanged; no state is kept here.
void SubSysServiceController::exportNotify(SystemSetupDef::tagSystemLogExportProcessParam param) {
    emit signalExportNotify(param);
}

void SubSysServiceController::serviceErrorList(SystemSetupDef::tagServiceLogErrorMsgParam param) {
    emit signalServiceErrorList(param);
}

// The control methods from here on send the operator's decision with the client number and change
// nothing in this controller. When steerable() is false the call is dropped without notice.
void SubSysServiceController::exportLogPause() {
    if (steerable())
        mManager->exportLogPause(mClientID);
}
void SubSysServiceController::exportLogResume() {
    if (steerable())
        mManager->exportLogResume(mClientID);
}
// The four ExistError methods answer a file that is already there: overwrite or skip it, for this
// one or for all.
void SubSysServiceController::exportLogExistErrorOverWriteOne() {
    if (steerable())
        mManager->exportLogExistErrorOverWriteOne(mClientID);
}
void SubSysServiceController::exportLogExistErrorOverWriteAll() {
    if (steerable())
        mManager->exportLogExistErrorOverWriteAll(mClientID);
}
void SubSysServiceController::exportLogExistErrorSkipOne() {
    if (steerable())
        mManager->exportLogExistErrorSkipOne(mClientID);
}
void SubSysServiceController::exportLogExistErrorSkipAll() {
    if (steerable())
        mManager->exportLogExistErrorSkipAll(mClientID);
}
// A full disk can only be answered by skipping, once or for all; there is no overwrite choice as
// for existing files.
void SubSysServiceController::exportLogDiskFullErrorSkipOne() {
    if (steerable())
        mManager->exportLogDiskFullErrorSkipOne(mClientID);
}
void SubSysServiceController::exportLogDiskFullErrorSkipAll() {
    if (steerable())
        mManager->exportLogDiskFullErrorSkipAll(mClientID);
}
void SubSysServiceController::exportLogStop() {
    if (steerable())
        mManager->exportLogStop(mClientID);
}
