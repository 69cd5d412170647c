// The software update page of the about window: a USB device chosen in the combo, its folders walked in
// the file list, an update package touched and Update released. The page mounts the device around each
// listing and the update, hands the package to the version controller and turns every outcome of the
// update run into a numbered message; the operator's closes decide whether it goes on, is retried, is
// abandoned or the unit powers off. GUI thread only.
#pragma once

#include <subpanelsetup/SysServiceDisk.h>

#include <payload/MessageDefine.h>
#include <vxtoolkit/VXWidgets.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>

class ISysVersionController;
class QStandardItemModel;
class VXCombobox;
class VXPushbutton;
class VXTreeView;

class SysVersionUpdate : public VXCommonWidget {
    Q_OBJECT
public:
    SysVersionUpdate(QFont* font, QWidget* parent);
    ~SysVersionUpdate() override;

    void loadUpdateController(ISysVersionController* controller);
    Q_INVOKABLE void changeSystemLanguage();

    // A file is an update package when it starts with "VTX-310_" and ends with "_update_package.zip",
    // both compared case-sensitively.
    static bool checkFileName(const QString& name);
    // The version in a package file name ("VTX-310_1.40_update_package.zip" gives "1.40").
    static QString packageVersion(const QString& path);

    VXCombobox* deviceCombo() const { return mCombo; }
    VXTreeView* fileList() const { return mList; }
    VXPushbutton* updateButton() const { return mUpdate; }
    VXPushbutton* returnButton() const { return mReturn; }
    QString selectedPackage() const { return mPackagePath; }

public slots:
    void slotDeviceComPressed();
    void slotGetDeviceListOK();
    void DiskChange(QString name);
    void slotMountOK();
    void slotMountOKForSelectFile();
    void slotMountOKForShow();
    void slotMountOKForTapUpdate();
    void slotVersionTableItemClicked(QModelIndex index);
    void slotPressDeviceReturnButton();
    void slotPressUpdateButton();
    void slotReleaseDeviceReturnButton(bool outside);
    void slotReleaseUpdateButton(bool outside);
    void slotFirstError();
    void slotSecondError();
    void slotUnZipFileStatue(bool isSuccessed);
    void slotUnZipFileStatueForDiskFull();
    void slotUpdateFinish();
    void slotCloseMessage(MessageDefine::tagCloseParam param);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool initDiskController();
    const FileManagerDefine::_tagDeviceInfo* deviceNamed(const QString& name) const;
    void mountUSB(const FileManagerDefine::_tagDeviceInfo& device, void (SysVersionUpdate::*slot)());
    void unMountUSB();
    void addItemToComcobox(FileManagerDefine::_tagDevicesParam* devices);
    void loadFileList(const QString& folder, bool now);
    void addItemToTreeView(const std::vector<servicedisk::DeviceFileInfo>& entries);
    void clearTableData();
    void resetToNoDevice();
    void setUpdateButtonEnable(bool on);
    void setDeviceReturnButtonEnable(bool on);
    void post(int id, const QStringList& args, bool handleClose);
    void progress(int id, int value);

    ISysVersionController* mController = nullptr;
    servicedisk::Disk* mDisk = nullptr;
    QMetaObject::Connection mDiskWait;
    QFont* mFont = nullptr;
    VXPushbutton* mReturn = nullptr;
    VXCombobox* mCombo = nullptr;
    VXTreeView* mList = nullptr;
    QStandardItemModel* mModel = nullptr;
    VXPushbutton* mUpdate = nullptr;
    QString mPackagePath;
    QString mHighlightPath;
    QString mDeviceName;
    QString mMountPath;
    FileManagerDefine::_tagDevicesParam* mDevices = nullptr;
    QMap<int, servicedisk::DeviceFileInfo> mEntries;
    QList<servicedisk::DeviceFileInfo> mHistory;
    QString mListingFolder;
};
