// The service page's controller: the service-log list (asked for in batches of 20), the log export and
// its steering, and the USB drive the archive goes to (through the disk controller's narrow face). A
// new log list is built aside and put in force whole when complete; entries are shared handles, so a
// page that still shows the old list keeps its entries; a list whose batches stop coming for 10 s is
// asked for once more, and given up after a second silence. Process-wide singleton, GUI thread only.
#pragma once

#include <subpanelsetup/SysServiceDisk.h>

#include <ISystemSetupManager.h>

#include <payload/FileManagerDefine.h>
#include <payload/SystemSetupDef.h>
#include <vxtoolkit/VXTickSource.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class ISysServiceController : public QObject {
    Q_OBJECT
public:
    using LogList = QList<std::shared_ptr<SystemSetupDef::tagLogInfoParam>>;
    // Every mount and unmount of the service page carries this type.
    static constexpr int kUnmountType = 5;
    static constexpr int kBatch = 20;
    static constexpr int kReplyTimeoutMs = 10000;
    // The system log and its rotations: no box keeps more than a few dozen, a count above this is
    // refused.
    static constexpr int kMaxServiceLogs = 1000;

    static ISysServiceController* getInstance();
    static void clearInstance();
    ~ISysServiceController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID) = 0;
    virtual const LogList* getServiceLogData() = 0;
    virtual void initServiceLogData(SystemSetupDef::tagLogParam& param) = 0;
    virtual void initServiceLogDataCount(int count) = 0;
    virtual void initDeviceData(SystemSetupDef::tagUsbParam& param) = 0;
    virtual std::vector<servicedisk::DeviceFileInfo>* getDeviceFileData() = 0;
    virtual QList<SystemSetupDef::tagUsbInfoParam>* getDevicePathData() = 0;
    virtual void tapToExport(QList<int>* ids, QString folder) = 0;
    virtual void tapUnmount() = 0;
    virtual void loadFileList(QString folder, bool listNow) = 0;
    virtual void updateDeviceRemain() = 0;
    virtual QString getCurrentPath() = 0;
    virtual void exportNotify(SystemSetupDef::tagSystemLogExportProcessParam param) = 0;
    virtual void selectFileID(QString deviceId) = 0;
    virtual FileManagerDefine::_tagDevicesParam* getDeviceList() = 0;
    virtual void getDeviceData() = 0;
    virtual void serviceErrorList(SystemSetupDef::tagServiceLogErrorMsgParam param) = 0;
    virtual void exportLogPause() = 0;
    virtual void exportLogResume() = 0;
    virtual void exportLogExistErrorOverWriteOne() = 0;
    virtual void exportLogExistErrorOverWriteAll() = 0;
    virtual void exportLogExistErrorSkipOne() = 0;
    virtual void exportLogExistErrorSkipAll() = 0;
    virtual void exportLogDiskFullErrorSkipOne() = 0;
    virtual void exportLogDiskFullErrorSkipAll() = 0;
    virtual void exportLogStop() = 0;
    virtual void updateLogInfo() = 0;
signals:
    void signalUpdateServiceLogData();
    void signalUpdateServiceDeviceData();
    void signalUpdateServiceDeviceFileList(bool done);
    void signalDeviceIsLock();
    void signalUpdateServiceDeviceRemain(FileManagerDefine::_tagDeviceDiskOutParam* remain);
    void signalsDoUnmount();
    void signalExportNotify(SystemSetupDef::tagSystemLogExportProcessParam param);
    void signalServiceErrorList(SystemSetupDef::tagServiceLogErrorMsgParam param);
    void signalExportUnmountFinish();
};

class SubSysServiceController : public ISysServiceController {
    Q_OBJECT
public:
    static SubSysServiceController* getInstance();
    SubSysServiceController();

    void initialize(ISystemSetupManager* manager, int clientID) override;
    const LogList* getServiceLogData() override { return &mLogs; }
    void initServiceLogData(SystemSetupDef::tagLogParam& param) override;
    void initServiceLogDataCount(int count) override;
    void initDeviceData(SystemSetupDef::tagUsbParam& param) override;
    std::vector<servicedisk::DeviceFileInfo>* getDeviceFileData() override { return &mFiles; }
    QList<SystemSetupDef::tagUsbInfoParam>* getDevicePathData() override { return &mUsb; }
    void tapToExport(QList<int>* ids, QString folder) override;
    void tapUnmount() override;
    void loadFileList(QString folder, bool listNow) override;
    void updateDeviceRemain() override;
    QString getCurrentPath() override { return QString::fromStdWString(mMountPath); }
    void exportNotify(SystemSetupDef::tagSystemLogExportProcessParam param) override;
    void selectFileID(QString deviceId) override;
    FileManagerDefine::_tagDevicesParam* getDeviceList() override { return mDevices; }
    void getDeviceData() override;
    void serviceErrorList(SystemSetupDef::tagServiceLogErrorMsgParam param) override;
    void exportLogPause() override;
    void exportLogResume() override;
    void exportLogExistErrorOverWriteOne() override;
    void exportLogExistErrorOverWriteAll() override;
    void exportLogExistErrorSkipOne() override;
    void exportLogExistErrorSkipAll() override;
    void exportLogDiskFullErrorSkipOne() override;
    void exportLogDiskFullErrorSkipAll() override;
    void exportLogStop() override;
    void updateLogInfo() override;

private slots:
    void slotGetDeviceList();
    void slotGetDevicePath();
    void slotGetDeviceDiskRemainInfo();
    void slotGetDevicePathForLoadFile();
    void slotGetDevicePathForExport();
    void slotUnmountFinish();

private:
    bool steerable() const { return mManager && mClientID >= 0; }
    void finishLogList();
    void resetDriveSide();
    void listTimedOut();

    int mExpected = -1;
    int mClientID = -1;
    ISystemSetupManager* mManager = nullptr;
    servicedisk::Disk* mDisk = nullptr;
    QList<SystemSetupDef::tagUsbInfoParam> mUsb;
    LogList mLogs;
    // The list being received: one slot per announced log, filled by position.
    // The logs of the list being received, by position; it grows by the batches that came.
    std::vector<std::shared_ptr<SystemSetupDef::tagLogInfoParam>> mIncoming;
    long long mAnnounced = 0;
    bool mReceiving = false;
    std::vector<servicedisk::DeviceFileInfo> mFiles;
    FileManagerDefine::_tagDevicesParam* mDevices = nullptr;
    std::wstring mMountPath;
    std::wstring mSelectedDevice;
    bool mListingForced = false;
    SystemSetupDef::tagLogFileIDList mPendingExport;
    bool mExportToMountPath = false;
    QString mListingFolder;
    VXTickTimer mListTimer;
    bool mListRetried = false;
};
