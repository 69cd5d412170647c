#include <subpanelsetup/SysVersionUpdate.h>

#include <subpanelsetup/SysVersionController.h>
#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTreeView.h>

#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

const QString kHead = QStringLiteral("VTX-310_");
const QString kTail = QStringLiteral("_update_package.zip");
constexpr int kUnmountType = 6;
constexpr int kMountFailed = 16;

QString skin48() {
    QStringList names{QStringLiteral("SubButtons")};
    for (const char* selected : {"", "selected"})
        for (const char* look : {"Rest", "Pressed", "Disabled"})
            for (const char* side : {"Left", "Center", "Right"})
                names << QStringLiteral("Button_48%1_%2_%3")
                             .arg(QLatin1String(selected), QLatin1String(look), QLatin1String(side));
    return names.join(QLatin1Char(':'));
}

void logUpdate(const QString& text) {
    LOG_USER_OPERATE(L"About Orvante-Update", 200, text.toStdWString());
}

ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

} // namespace

SysVersionUpdate::SysVersionUpdate(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(948, 690);
    mReturn = new VXPushbutton(skin48(), this);
    mReturn->setGeometry(12, 21, 81, 48);
    mReturn->setImage(QStringLiteral(":/SubButtons/Return_48"));
    mReturn->setFocusPolicy(Qt::NoFocus);
    setDeviceReturnButtonEnable(false);

    mCombo = new VXCombobox(this);
    mCombo->setGeometry(103, 21, 833, 48);
    mCombo->setReadOnlyStatusByUSB(true);

    mList = new VXTreeView(this);
    mList->setGeometry(12, 85, 924, 502);
    mList->setLineWidth(3);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setIndentation(0);
    mList->setRootIsDecorated(false);
    mModel = new QStandardItemModel(0, 2, this);
    mList->setModel(static_cast<QAbstractItemModel*>(mModel));
    mList->setColumnWidth(0, 687);

    mUpdate = new VXPushbutton(skin48(), this);
    mUpdate->setGeometry(696, 619, 240, 48);
    mUpdate->setFocusPolicy(Qt::NoFocus);
    setUpdateButtonEnable(false);

    connect(mList, &QAbstractItemView::clicked, this, &SysVersionUpdate::slotVersionTableItemClicked);
    connect(mUpdate, &QPushButton::pressed, this, &SysVersionUpdate::slotPressUpdateButton);
    connect(mUpdate, &VidodEventButton::signalReleased, this, &SysVersionUpdate::slotReleaseUpdateButton);
    connect(mReturn, &QPushButton::pressed, this, &SysVersionUpdate::slotPressDeviceReturnButton);
    connect(mReturn, &VidodEventButton::signalReleased, this,
            &SysVersionUpdate::slotReleaseDeviceReturnButton);
    connect(mCombo, &QComboBox::textActivated, this, &SysVersionUpdate::DiskChange);
    connect(mCombo, &VXCombobox::signalPressed, this, &SysVersionUpdate::slotDeviceComPressed);
    changeSystemLanguage();
}

SysVersionUpdate::~SysVersionUpdate() = default;

void SysVersionUpdate::loadUpdateController(ISysVersionController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    connect(controller, &ISysVersionController::signalIsFirstError, this, &SysVersionUpdate::slotFirstError);
    connect(controller, &ISysVersionController::signalIsScendError, this, &SysVersionUpdate::slotSecondError);
    connect(controller, &ISysVersionController::signalUnZipFileStatue, this,
            &SysVersionUpdate::slotUnZipFileStatue);
    connect(controller, &ISysVersionController::signalUnZipFileStatueForDiskFull, this,
            &SysVersionUpdate::slotUnZipFileStatueForDiskFull);
    connect(controller, &ISysVersionController::signalUpdateFinish, this,
            &SysVersionUpdate::slotUpdateFinish);
}

void SysVersionUpdate::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(24);
        mList->setFont(*mFont);
        mUpdate->setFont(*mFont);
        mCombo->setFont(*mFont);
        // The list is a view of its own: it does not take the box's font.
        mCombo->view()->setFont(*mFont);
    }
    mModel->setHorizontalHeaderLabels({tr("Name"), tr("Date")});
    mUpdate->setText(tr("Update"));
}

bool SysVersionUpdate::checkFileName(const QString& name) {
    return name.endsWith(kTail, Qt::CaseSensitive) && name.startsWith(kHead, Qt::CaseSensitive) &&
           name.size() >= kHead.size() + kTail.size();
}

QString SysVersionUpdate::packageVersion(const QString& path) {
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!checkFileName(name))
        return QString();
    return name.mid(kHead.size(), name.size() - kHead.size() - kTail.size());
}

// ---- the disk -----------------------------------------------------------------------------------

bool SysVersionUpdate::initDiskController() {
    if (!mDisk)
        mDisk = servicedisk::provide();
    return mDisk != nullptr;
}

const FileManagerDefine::_tagDeviceInfo* SysVersionUpdate::deviceNamed(const QString& name) const {
    if (!mDevices)
        return nullptr;
    for (const FileManagerDefine::_tagDeviceInfo& d : mDevices->deviceList)
        if (QString::fromStdWString(d.deviceName) == name)
            return &d;
    return nullptr;
}

// Each wait for a mount is a one-shot connection, removed by the slot that receives the result.
void SysVersionUpdate::mountUSB(const FileManagerDefine::_tagDeviceInfo& device,
                                void (SysVersionUpdate::*slot)()) {
    if (!initDiskController())
        return;
    disconnect(mDiskWait);
    mDiskWait = connect(mDisk, &servicedisk::Disk::signalsMountDeviceOK, this, slot);
    mDisk->mountUFD(device.devicePath, false, kUnmountType);
}

void SysVersionUpdate::unMountUSB() {
    if (initDiskController())
        mDisk->Unmount(mMountPath.toStdWString(), kUnmountType, std::wstring());
}

void SysVersionUpdate::slotDeviceComPressed() {
    if (!initDiskController())
        return;
    disconnect(mDiskWait);
    mDiskWait = connect(mDisk, &servicedisk::Disk::signalsGetDeviceDiskListOK, this,
                        &SysVersionUpdate::slotGetDeviceListOK);
    mDisk->getDeviceDiskList();
}

void SysVersionUpdate::slotGetDeviceListOK() {
    disconnect(mDiskWait);
    mDevices = mDisk->getDeviceDiskData();
    addItemToComcobox(mDevices);
    unMountUSB();
}

void SysVersionUpdate::addItemToComcobox(FileManagerDefine::_tagDevicesParam* devices) {
    bool mountable = false;
    for (const FileManagerDefine::_tagDeviceInfo& d : devices->deviceList)
        mountable = mountable || d.mountable != 0;
    if (devices->deviceList.empty() || !mountable) {
        clearTableData();
        mDeviceName.clear();
        mCombo->clear();
        mCombo->setCurrentIndex(-1);
        mCombo->hidePopup();
        mCombo->revertToDefaultState();
        if (devices->deviceList.empty())
            post(MessageDef::ID_2019, {}, true);
        else
            post(MessageDef::ID_2008, {}, false);
        return;
    }
    const QSignalBlocker quiet(mCombo);
    mCombo->setEnabled(true);
    mCombo->clear();
    for (const FileManagerDefine::_tagDeviceInfo& d : devices->deviceList)
        if (d.mountable)
            mCombo->addItem(QString::fromStdWString(d.deviceName));
    mCombo->setCurrentIndex(mCombo->findText(mDeviceName));
    if (isVisible())
        mCombo->showPopup();
}

void SysVersionUpdate::DiskChange(QString name) {
    mDeviceName = name;
    if (const FileManagerDefine::_tagDeviceInfo* d = deviceNamed(name))
        mountUSB(*d, &SysVersionUpdate::slotMountOK);
    logUpdate(QStringLiteral("Select Device %1").arg(name));
}

void SysVersionUpdate::slotMountOK() {
    disconnect(mDiskWait);
    const FileManagerDefine::_tagDeviceMountCallBack* r = mDisk->getMountDeviceData();
    if (!r)
        return;
    if (r->result == 0) {
        mMountPath = QString::fromStdWString(r->mountPath);
        loadFileList(mMountPath, true);
    } else if (r->result == kMountFailed) {
        post(MessageDef::ID_2008, {}, true);
    }
}

void SysVersionUpdate::slotMountOKForSelectFile() {
    disconnect(mDiskWait);
    const FileManagerDefine::_tagDeviceMountCallBack* r = mDisk->getMountDeviceData();
    if (!r)
        return;
    if (r->result == 0)
        mMountPath = QString::fromStdWString(r->mountPath);
    loadFileList(mListingFolder, true);
}

void SysVersionUpdate::slotMountOKForShow() {
    disconnect(mDiskWait);
    const FileManagerDefine::_tagDeviceMountCallBack* r = mDisk->getMountDeviceData();
    if (r && r->result == 0)
        mMountPath = QString::fromStdWString(r->mountPath);
}

void SysVersionUpdate::resetToNoDevice() {
    setDeviceReturnButtonEnable(false);
    setUpdateButtonEnable(false);
    clearTableData();
    mDeviceName.clear();
    mCombo->clear();
    mCombo->setEnabled(true);
}

void SysVersionUpdate::loadFileList(const QString& folder, bool now) {
    mListingFolder = folder;
    if (!now) {
        if (!mDevices)
            return;
        if (mDevices->deviceList.empty()) {
            resetToNoDevice();
            return;
        }
        if (const FileManagerDefine::_tagDeviceInfo* d = deviceNamed(mDeviceName))
            mountUSB(*d, &SysVersionUpdate::slotMountOKForSelectFile);
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        resetToNoDevice();
    } else {
        addItemToTreeView(servicedisk::list({QStringLiteral(".zip")}, folder));
    }
    unMountUSB();
}

void SysVersionUpdate::clearTableData() {
    mModel->removeRows(0, mModel->rowCount());
    mEntries.clear();
}

void SysVersionUpdate::addItemToTreeView(const std::vector<servicedisk::DeviceFileInfo>& entries) {
    clearTableData();
    for (const servicedisk::DeviceFileInfo& e : entries) {
        const QString name = QString::fromStdWString(e.name);
        if (!e.isFolder && !checkFileName(name))
            continue;
        const QDateTime when(QDate(e.year, e.month, e.day), QTime(e.hour, e.minute, e.second));
        auto* nameItem = new QStandardItem(name);
        auto* dateItem = new QStandardItem(when.date().toString(QStringLiteral("yyyy-MM-dd")));
        dateItem->setData(when, Qt::UserRole);
        nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        dateItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        nameItem->setCheckable(false);
        nameItem->setForeground(QColor(220, 220, 220));
        dateItem->setForeground(QColor(220, 220, 220));
        if (e.isFolder)
            nameItem->setIcon(QIcon(QStringLiteral(":/Views/Parts_035_Enable")));
        mModel->appendRow({nameItem, dateItem});
        mEntries.insert(mEntries.size(), e);
    }
    mModel->sort(0, Qt::AscendingOrder);
    mList->verticalScrollBar()->setValue(0);
    // The folder just left is highlighted.
    for (int row = 0; row < mModel->rowCount() && !mEntries.isEmpty(); ++row) {
        const QString name = mModel->item(row, 0)->text();
        for (const servicedisk::DeviceFileInfo& e : mEntries) {
            if (QString::fromStdWString(e.name) != name)
                continue;
            if (QString::fromStdWString(e.path) == mHighlightPath) {
                mList->setCurrentIndex(mModel->index(row, 0));
                mList->scrollTo(mModel->index(row, 0));
                mHighlightPath =
                    mHistory.isEmpty() ? QString() : QString::fromStdWString(mHistory.last().path);
                return;
            }
        }
    }
}

void SysVersionUpdate::slotVersionTableItemClicked(QModelIndex index) {
    if (!mDisk || mEntries.isEmpty() || !index.isValid())
        return;
    const QString name = mModel->item(index.row(), 0)->text();
    servicedisk::DeviceFileInfo entry = mEntries.first();
    for (const servicedisk::DeviceFileInfo& e : mEntries)
        if (QString::fromStdWString(e.name) == name)
            entry = e;
    if (entry.isFolder) {
        mCombo->setUSBEnabled(false);
        mCombo->clear();
        mCombo->addItem(QString::fromStdWString(entry.name));
        setDeviceReturnButtonEnable(true);
        mHistory.append(entry);
        mHighlightPath = QString::fromStdWString(entry.path);
        loadFileList(QString::fromStdWString(entry.path), false);
        mPackagePath.clear();
        setUpdateButtonEnable(false);
    } else {
        mPackagePath = QString::fromStdWString(entry.path);
        setUpdateButtonEnable(true);
    }
    logUpdate(QStringLiteral("Select File %1").arg(name));
}

void SysVersionUpdate::slotPressDeviceReturnButton() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysVersionUpdate::slotPressUpdateButton() {
    mUpdate->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysVersionUpdate::slotReleaseDeviceReturnButton(bool outside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    if (!mHistory.isEmpty())
        mHistory.removeLast();
    if (!mHistory.isEmpty()) {
        mCombo->clear();
        mCombo->addItem(QString::fromStdWString(mHistory.last().name));
        loadFileList(QString::fromStdWString(mHistory.last().path), false);
    } else if (mDevices && !mDevices->deviceList.empty()) {
        const QSignalBlocker quiet(mCombo);
        mCombo->clear();
        mCombo->setUSBEnabled(false);
        int chosen = -1;
        for (const FileManagerDefine::_tagDeviceInfo& d : mDevices->deviceList) {
            const QString name = QString::fromStdWString(d.deviceName);
            if (name == mDeviceName)
                chosen = mCombo->count();
            mCombo->addItem(name);
        }
        if (chosen >= 0)
            loadFileList(mMountPath, false);
        mCombo->setCurrentIndex(chosen);
        mCombo->setDisabled(false);
        setDeviceReturnButtonEnable(false);
    } else {
        loadFileList(mMountPath, false);
        setDeviceReturnButtonEnable(false);
    }
    setUpdateButtonEnable(false);
}

void SysVersionUpdate::setUpdateButtonEnable(bool on) {
    mUpdate->setEnabled(on);
    mUpdate->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    mUpdate->setStyleSheet(on ? QStringLiteral("color:rgb(0, 0, 0)")
                              : QStringLiteral("color:rgb(40, 40, 40)"));
}

void SysVersionUpdate::setDeviceReturnButtonEnable(bool on) {
    mReturn->setEnabled(on);
    mReturn->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
}

void SysVersionUpdate::showEvent(QShowEvent* event) {
    VXCommonWidget::showEvent(event);
    if (const FileManagerDefine::_tagDeviceInfo* d = deviceNamed(mDeviceName))
        mountUSB(*d, &SysVersionUpdate::slotMountOKForShow);
}

void SysVersionUpdate::hideEvent(QHideEvent* event) {
    VXCommonWidget::hideEvent(event);
    if (mDisk)
        unMountUSB();
}

// ---- the update run -----------------------------------------------------------------------------

void SysVersionUpdate::slotReleaseUpdateButton(bool outside) {
    mUpdate->changeButtonState(mUpdate->isEnabled() ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    if (outside || !mController || !mDevices)
        return;
    const FileManagerDefine::_tagDeviceInfo* d = deviceNamed(mDeviceName);
    if (!d) {
        // The chosen device has gone: nothing will be mounted, so no progress is put up.
        post(MessageDef::ID_2019, {}, true);
        logUpdate(QStringLiteral("Tap Update Button"));
        return;
    }
    mountUSB(*d, &SysVersionUpdate::slotMountOKForTapUpdate);
    progress(MessageDef::ID_0038, 1);
    logUpdate(QStringLiteral("Tap Update Button"));
}

// The package is read from the mounted device, so the update starts only on a mount that worked.
void SysVersionUpdate::slotMountOKForTapUpdate() {
    disconnect(mDiskWait);
    const FileManagerDefine::_tagDeviceMountCallBack* r = mDisk->getMountDeviceData();
    if (!r)
        return;
    if (r->result != 0) {
        progress(MessageDef::ID_0038, 0);
        post(MessageDef::ID_2008, {}, false);
        return;
    }
    mMountPath = QString::fromStdWString(r->mountPath);
    mController->tapUpdateStart(mPackagePath);
}

void SysVersionUpdate::slotUnZipFileStatue(bool isSuccessed) {
    progress(MessageDef::ID_0038, 0);
    if (!isSuccessed) {
        unMountUSB();
        post(MessageDef::ID_3022, {}, false);
        return;
    }
    const QString package = packageVersion(mPackagePath);
    if (mController->getVersion() == package) {
        post(MessageDef::ID_0023, {}, true);
        unMountUSB();
        mController->confirmUpdate(false);
    } else {
        post(MessageDef::ID_1021, {mController->getVersion(), package}, true);
    }
}

void SysVersionUpdate::slotUnZipFileStatueForDiskFull() {
    unMountUSB();
    progress(MessageDef::ID_0038, 0);
    post(MessageDef::ID_3031, {}, false);
}

void SysVersionUpdate::slotFirstError() {
    post(MessageDef::ID_3008, {}, true);
}

void SysVersionUpdate::slotSecondError() {
    unMountUSB();
    post(MessageDef::ID_3009, {}, true);
    progress(MessageDef::ID_0032, 0);
}

void SysVersionUpdate::slotUpdateFinish() {
    unMountUSB();
    progress(MessageDef::ID_0032, 0);
    post(MessageDef::ID_0022, {}, true);
}

void SysVersionUpdate::progress(int id, int value) {
    post(id, {QString::number(value)}, id == MessageDef::ID_0032);
}

void SysVersionUpdate::post(int id, const QStringList& args, bool handleClose) {
    ISubMessageController* m = messages();
    if (!m)
        return;
    if (handleClose) {
        disconnect(m, &ISubMessageController::signalCloseMessage, this, &SysVersionUpdate::slotCloseMessage);
        connect(m, &ISubMessageController::signalCloseMessage, this, &SysVersionUpdate::slotCloseMessage);
    }
    const auto message = static_cast<MessageDef::Message_ID>(id);
    if (args.size() == 2)
        m->postMessage(message, args[0], args[1]);
    else if (args.size() == 1)
        m->postMessage(message, args[0]);
    else
        m->postMessage(message);
}

void SysVersionUpdate::slotCloseMessage(MessageDefine::tagCloseParam param) {
    ISubMessageController* m = messages();
    disconnect(m, &ISubMessageController::signalCloseMessage, this, &SysVersionUpdate::slotCloseMessage);
    const int ok = 1, yes = 2, no = 4, retry = 6, cancel = 10;
    switch (param.messageID) {
    case MessageDef::ID_2019:
        if (param.closeType == retry)
            slotDeviceComPressed();
        else if (param.closeType == cancel)
            mCombo->clear();
        break;
    case MessageDef::ID_2008:
        if (param.closeType == ok)
            mCombo->clear();
        break;
    case MessageDef::ID_1021:
        if (param.closeType == yes) {
            progress(MessageDef::ID_0032, 1);
            mController->confirmUpdate(true);
        } else if (param.closeType == no) {
            unMountUSB();
            mController->confirmUpdate(false);
        }
        break;
    case MessageDef::ID_3008:
        if (param.closeType == ok) {
            mController->confirmUpdate(true);
        } else {
            // Abandoned: the update service cleans its prepared files and ends its run, and the
            // progress comes down.
            unMountUSB();
            mController->confirmUpdate(false);
            progress(MessageDef::ID_0032, 0);
        }
        break;
    case MessageDef::ID_3009:
    case MessageDef::ID_0022:
        if (param.closeType == ok)
            mController->setShutDown();
        break;
    case MessageDef::ID_0023:
        break;
    default:
        connect(m, &ISubMessageController::signalCloseMessage, this, &SysVersionUpdate::slotCloseMessage);
        break;
    }
}
