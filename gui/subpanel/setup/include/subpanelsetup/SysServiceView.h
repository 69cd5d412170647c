// The Service Log page of the setup menu: service logs ticked in the list on the left, a USB drive and
// one of its folders chosen on the right, and the ticked logs exported into one archive on the drive.
// The page shows the export's progress, asks what to do when the archive exists or the drive is full,
// reports errors and, at every end, releases the drive before the export is stopped. GUI thread only.
#pragma once

#include <subpanelsetup/SysServiceDisk.h>

#include <payload/FileManagerDefine.h>
#include <payload/MessageDefine.h>
#include <payload/SystemSetupDef.h>
#include <vxtoolkit/VXWidgets.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>

#include <memory>

class ISysServiceController;
class QLabel;
class QStandardItemModel;
class VXModelDataDefaultFactory;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXCombobox;
class VXPushbutton;
class VXTreeView;

class SysServiceView : public VXCommonWidget {
    Q_OBJECT
public:
    static constexpr int kShownLogs = 11;
    static constexpr int kExportLimit = 300;
    SysServiceView(QFont* font, QWidget* parent);
    ~SysServiceView() override;

    void setServiceController(ISysServiceController* controller);
    void setFontStatus(QFont* font) { mFont = font; }
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeIntputLanguageFont(QFont* font);

    VXTreeView* logTable() const { return mLogs; }
    VXTreeView* deviceTable() const { return mDevicesView; }
    VXCombobox* driveBox() const { return mDrive; }
    VXRemainProgressBar* remainBar() const { return mRemainBar; }
    VXPushbutton* exportButton() const { return mExport; }
    VXPushbutton* deviceReturnButton() const { return mDeviceReturn; }
    QString totalText() const;
    QString remainText() const;
    // Ticks or unticks the log row as a touch on its box does.
    void tickLog(int row, bool on);

signals:
    void signalServiceReturn();

public slots:
    void slotUpdateServiceLogData();
    void slotUpdateServiceDeviceData();
    void slotUpdateServiceDeviceFileList(bool ok);
    void slotUpdateServiceDeviceRemain(FileManagerDefine::_tagDeviceDiskOutParam* remain);
    void soltExportNotify(SystemSetupDef::tagSystemLogExportProcessParam param);
    void slotlServiceErrorList(SystemSetupDef::tagServiceLogErrorMsgParam param);
    void slotDeviceIsLock();
    void slotDeviceComChanged(QString name);
    void slotPopupShow();
    void slotComboLock(bool shown);
    void slotReturnButtonPressed();
    void slotReturnButtonReleased(bool outside);
    void slotDeviceReturnButtonPressed();
    void slotDeviceReturnButtonReleased(bool outside);
    void slotExportButtonPressed();
    void slotExportButtonReleased(bool outside);
    void slotServiceLogClicked(QModelIndex index);
    void slotServiceDeviceClicked(QModelIndex index);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotCloseMessage2019(MessageDefine::tagCloseParam param);
    void slotCloseDeviceLockMessage(MessageDefine::tagCloseParam param);
    void slotCloseExportDialogMessage(MessageDefine::tagCloseParam param);
    void slotUnmountFinishForExport();
    void slotUnmountFinishForDiskFull();
    void slotUnmountFinishForCancel();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const FileManagerDefine::_tagDeviceInfo* deviceNamed(const QString& name) const;
    void listen(void (SysServiceView::*slot)(MessageDefine::tagCloseParam));
    void unlisten(void (SysServiceView::*slot)(MessageDefine::tagCloseParam));
    void post(int id, int box = -1, const QString& text = QString());
    void export300(const QList<int>& ids);
    void cleanDeviceView();
    void updateDeviceView();
    void addRowForDeviceTable();
    void setExportEnabled(bool on);
    void refreshExportButton();
    void hideRemain();
    void endProgressWatch();
    void endWithUnmount(void (SysServiceView::*slot)());
    void listCurrentFolder();

    ISysServiceController* mController = nullptr;
    QFont* mFont = nullptr;
    QFont* mInputFont = nullptr;
    VXVidodWidget* mHeader = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    VXTreeView* mLogs = nullptr;
    VXTreeModel* mLogModel = nullptr;
    VXTreeModelDefaultSortHelper* mLogSort = nullptr;
    VXModelDataDefaultFactory* mLogFactory = nullptr;
    QList<SystemSetupDef::tagLogInfoParam*> mLogRecords;
    QList<std::shared_ptr<SystemSetupDef::tagLogInfoParam>> mLogsShown; // keeps the shown records alive
    QLabel* mTotalLabel = nullptr;
    QLabel* mTotal = nullptr;
    VXPushbutton* mExport = nullptr;
    VXPushbutton* mDeviceReturn = nullptr;
    VXCombobox* mDrive = nullptr;
    VXTreeView* mDevicesView = nullptr;
    QStandardItemModel* mDeviceModel = nullptr;
    QLabel* mRemainLabel = nullptr;
    QLabel* mRemain = nullptr;
    VXRemainProgressBar* mRemainBar = nullptr;
    FileManagerDefine::_tagDevicesParam* mDevices = nullptr;
    QList<int> mTicked;
    QList<servicedisk::DeviceFileInfo> mFolders;
    QString mDriveName;
    QMap<int, servicedisk::DeviceFileInfo> mRows;
    bool mCancelOpen = false;
    int mReturnTo = -1;
    QString mArchive;
    bool mProgressWatch = false;
    QMetaObject::Connection mUnmountWait;
};
