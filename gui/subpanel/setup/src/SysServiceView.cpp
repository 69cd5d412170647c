/*
 * Shows the service logs beside a drive browser and runs the export of the ticked logs to the
 * chosen drive or folder. Requests go to the controller, and its signals bring back the log list,
 * drives, folder contents, free space, export progress and errors. Questions to the operator are
 * posted through the shared message controller, and their answers return through close slots that
 * are connected only while an answer is awaited. The ticked ids, the chosen drive name and the
 * stack of opened folders are the state that ties the two halves together. An export ends by
 * waiting for the controller's unmount signal before it is stopped, except when the operator gives
 * up on a missing or locked drive.
 */
#include <subpanelsetup/SysServiceView.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysServiceController.h>
#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXModelDataDefaultFactory.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

// These numbers are compared with the closeType that the message controller reports, so they must
// stay in step with what it sends.
enum Close { Ok = 1, Yes = 2, Retry = 6, Cancel = 10 };
// Passed to post() as the box argument; a message posted without one takes the controller's own
// default.
enum Box { Warning = 8, YesCancel = 12, ProgressLocked = 15 };

void logService(const QString& text) {
    LOG_USER_OPERATE(L"Service", 200, text.toStdWString());
}

ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

QLabel* smallLabel(QWidget* parent, const QRect& at) {
    auto* l = new QLabel(parent);
    l->setGeometry(at);
    l->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    l->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    l->setIndent(5);
    return l;
}

void setupTable(VXTreeView* view, QStandardItemModel* model) {
    view->setModel(static_cast<QAbstractItemModel*>(model));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIndentation(0);
    view->setRootIsDecorated(false);
    view->setSortingEnabled(true);
}

} // namespace

// Builds every widget at a fixed position, then connects the signals. The log model, its sort
// helper and its factory have no Qt parent, so the destructor frees them; the device model is a
// child of this view and goes with it.
SysServiceView::SysServiceView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(1264, 702);
    mHeader = new VXVidodWidget(this);
    mHeader->setGeometry(8, 8, 296, 42);
    mReturn = new VXPushbutton(setuppage::buttonSkin("38"), mHeader);
    mReturn->setGeometry(6, 3, 38, 38);
    // Mouse events pass through the button to the header, whose press and release signals drive
    // the return action. The whole header strip is therefore the touch area, and the button only
    // shows the state.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mHeader);
    mTitle->setGeometry(55, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    mTitle->setAlignment(Qt::AlignBottom);
    mTitle->setIndent(2);

    mLogs = new VXTreeView(this);
    mLogs->setGeometry(21, 84, 592, 460);
    mLogModel = new VXTreeModel(nullptr);
    mLogModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    mLogModel->setDefaultAttribute(37, true, 0);
    // Until a list arrives (and on a system without logs, which sends none) the table has no rows: the
    // model's default rows would show tick boxes with no log beside them.
    mLogModel->setDefaultAttribute(46, 0, 0);
    mLogSort = new VXTreeModelDefaultSortHelper(nullptr);
    mLogModel->setSortHelper(mLogSort);
    mLogs->setModel(mLogModel);
    mLogs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mLogs->setCheckBoxVisible(true);
    mLogs->setIndentation(0);
    mLogs->setItemsDefaultHeight(64);
    mLogs->setSortingEnabled(true);
    mLogs->setHeaderHidden(true);
    mLogs->setColumnWidth(0, 592);
    mTotalLabel = smallLabel(this, QRect(33, 567, 70, 27));
    mTotal = smallLabel(this, QRect(103, 567, 110, 27));
    mTotal->setText(QStringLiteral("0.0 GB"));

    mExport = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mExport->setGeometry(624, 352, 127, 48);
    mExport->setFocusPolicy(Qt::NoFocus);
    auto* arrow = new QLabel(this);
    arrow->setGeometry(655, 279, 64, 48);
    arrow->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Parts_038_Export);}"));
    setExportEnabled(false);

    mDeviceReturn = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mDeviceReturn->setGeometry(761, 84, 81, 48);
    mDeviceReturn->setImage(QStringLiteral(":/SubButtons/Return_48"));
    mDeviceReturn->setEnabled(false);
    mDeviceReturn->changeButtonState(BUTTON_STATE_DISABLED);
    mDrive = new VXCombobox(this);
    mDrive->setGeometry(852, 83, 392, 50);
    // A lone drive stays a box to choose from: the toolkit's one-item rule would disable it, and with it
    // close its list, before the operator could take the drive.
    mDrive->setReadOnlyStatusByUSB(true);
    mDrive->setCurrentIndex(-1);
    if (mFont) {
        mFont->setPixelSize(24);
        mDrive->setFont(*mFont);
    }
    mDevicesView = new VXTreeView(this);
    mDevicesView->setGeometry(762, 145, 479, 393);
    mDeviceModel = new QStandardItemModel(0, 1, this);
    setupTable(mDevicesView, mDeviceModel);
    mDevicesView->setColumnWidth(0, 447);
    mRemainLabel = smallLabel(this, QRect(769, 566, 90, 27));
    mRemain = smallLabel(this, QRect(861, 567, 90, 27));
    mRemain->setText(QStringLiteral("0.0 GB"));
    mRemainBar = new VXRemainProgressBar(this);
    mRemainBar->setGeometry(949, 571, 128, 12);
    mRemainBar->setRange(0, 100);
    mRemainBar->setValue(0);
    mRemainLabel->hide();
    mRemain->hide();
    mRemainBar->hide();

    // textActivated fires only when the operator picks an entry, so clearing or refilling the box
    // from code never changes the remembered drive.
    connect(mDrive, &QComboBox::textActivated, this, &SysServiceView::slotDeviceComChanged);
    connect(mDrive, &VXCombobox::signalPressed, this, &SysServiceView::slotPopupShow);
    connect(mDrive, &VXCombobox::signalShowComboxList, this, &SysServiceView::slotComboLock);
    connect(mHeader, &VXVidodWidget::signalMousePress, this, &SysServiceView::slotReturnButtonPressed);
    connect(mHeader, &VXVidodWidget::signalReleased, this, &SysServiceView::slotReturnButtonReleased);
    connect(mDeviceReturn, &QPushButton::pressed, this, &SysServiceView::slotDeviceReturnButtonPressed);
    connect(mDeviceReturn, &VidodEventButton::signalReleased, this,
            &SysServiceView::slotDeviceReturnButtonReleased);
    connect(mExport, &QPushButton::pressed, this, &SysServiceView::slotExportButtonPressed);
    connect(mExport, &VidodEventButton::signalReleased, this, &SysServiceView::slotExportButtonReleased);
    connect(mLogs, &QAbstractItemView::clicked, this, &SysServiceView::slotServiceLogClicked);
    connect(mDevicesView, &QAbstractItemView::clicked, this, &SysServiceView::slotServiceDeviceClicked);
    // Must come last, as it sets fonts and texts on labels, buttons and the device model created
    // above.
    changeSystemLanguage();
}

// The child widgets are still alive here, so the view is detached from the model before the model
// is deleted. The model in turn lets go of its factory first, and the factory and sort helper are
// deleted once nothing uses them.
SysServiceView::~SysServiceView() {
    mLogs->setModel(static_cast<QAbstractItemModel*>(nullptr));
    mLogModel->setFactory(nullptr);
    delete mLogModel;
    delete mLogFactory;
    delete mLogSort;
}

// A null controller is ignored and the present one stays. Replacing a controller first drops every
// connection from the old one to this view, so no update arrives twice, even when the same
// controller is set again. The view does not delete it.
void SysServiceView::setServiceController(ISysServiceController* c) {
    if (!c)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = c;
    connect(c, &ISysServiceController::signalUpdateServiceLogData, this,
            &SysServiceView::slotUpdateServiceLogData);
    connect(c, &ISysServiceController::signalUpdateServiceDeviceData, this,
            &SysServiceView::slotUpdateServiceDeviceData);
    connect(c, &ISysServiceController::signalUpdateServiceDeviceFileList, this,
            &SysServiceView::slotUpdateServiceDeviceFileList);
    connect(c, &ISysServiceController::signalUpdateServiceDeviceRemain, this,
            &SysServiceView::slotUpdateServiceDeviceRemain);
    connect(c, &ISysServiceController::signalExportNotify, this, &SysServiceView::soltExportNotify);
    connect(c, &ISysServiceController::signalServiceErrorList, this, &SysServiceView::slotlServiceErrorList);
    connect(c, &ISysServiceController::signalDeviceIsLock, this, &SysServiceView::slotDeviceIsLock);
}

// One QFont object serves several sizes: setFont() takes a copy, so changing the pixel size
// afterwards does not touch widgets already set. The object is left at 20 pixels, so other code
// that uses it must set its own size first.
void SysServiceView::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(24);
        mExport->setFont(*mFont);
        mLogs->setFont(*mFont);
        mFont->setPixelSize(20);
        for (QLabel* l : {mTotalLabel, mTotal, mRemainLabel, mRemain})
            l->setFont(*mFont);
    }
    mTitle->setText(tr("Service Log"));
    mExport->setText(tr("Export"));
    mTotalLabel->setText(tr("Total : "));
    mRemainLabel->setText(tr("Remain : "));
    mDeviceModel->setHorizontalHeaderLabels({tr("Name")});
}

// Only the first font given is kept, and by pointer, so it must outlive this view. Later calls
// apply that same font again, whatever they pass.
void SysServiceView::changeIntputLanguageFont(QFont* font) {
    if (!mInputFont)
        mInputFont = font;
    if (!mInputFont)
        return;
    mInputFont->setPixelSize(24);
    mDrive->setFont(*mInputFont);
    // The list is a view of its own: it does not take the box's font.
    mDrive->view()->setFont(*mInputFont);
    mDevicesView->setFont(*mInputFont);
}

QString SysServiceView::totalText() const {
    return mTotal->text();
}
// isHidden() is false for a label that was shown while the page itself is not on screen, so the
// text is still returned then. After hideRemain() the result is a null string.
QString SysServiceView::remainText() const {
    return mRemain->isVisible() || !mRemain->isHidden() ? mRemain->text() : QString();
}

// Asks for the logs each time the page appears, so the list does not stay as it was at the last
// visit.
void SysServiceView::showEvent(QShowEvent* event) {
    if (mController)
        mController->updateLogInfo();
    VXCommonWidget::showEvent(event);
}

// Draws the frames around the child widgets, whose places are fixed in the constructor; move both
// together. The rectangles made of two points name their corners, the others a corner with width
// and height.
void SysServiceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(38, 38, 38));
    p.setPen(QColor(90, 90, 90));
    p.drawRect(QRect(11, 60, 1244, 632));
    p.drawRect(QRect(QPoint(21, 84), QPoint(612, 611)));
    p.drawRect(QRect(QPoint(760, 141), QPoint(1242, 610)));
    p.setPen(QColor(51, 51, 51));
    p.drawLine(24, 538, 607, 539);
    p.setPen(Qt::black);
    p.drawLine(762, 541, 1242, 541);
}

// ---- the logs -----------------------------------------------------------------------------------

void SysServiceView::slotUpdateServiceLogData() {
    if (!mController)
        return;
    // The model is emptied before the records are dropped, because its rows refer to them.
    mLogModel->setFactory(nullptr);
    mLogModel->cleanDataItems();
    mLogsShown.clear();
    mLogRecords.clear();
    if (const ISysServiceController::LogList* logs = mController->getServiceLogData())
        for (const auto& log : *logs) {
            // Keeping the handle beside the raw pointer keeps each record alive while the model
            // shows it, even if the controller replaces its own list.
            mLogsShown << log;
            mLogRecords << log.get();
        }
    auto* factory = new VXModelDataDefaultFactory(nullptr);
    factory->setMinColumnCount(1);
    factory->importServiceLogData(&mLogRecords);
    mLogModel->setFactory(factory);
    // The previous factory can go only now that the model has taken the new one.
    delete mLogFactory;
    mLogFactory = factory;
    // Sorting comes before trimming, so the rows cut off are the last ones in descending order.
    // With kShownLogs + 5 rows, the five at the end are removed.
    mLogModel->sort(0, Qt::DescendingOrder);
    if (mLogModel->rowCount() > kShownLogs)
        mLogModel->removeRows(kShownLogs, mLogModel->rowCount() - kShownLogs);
    // A new list starts with no ticks, so the total and the export button go back to their empty
    // state as well.
    mTicked.clear();
    mTotal->setText(QStringLiteral("0.0GB"));
    setExportEnabled(false);
}

// Ticks or unticks a row from code. The state is changed only when it differs from the one asked
// for, and the click slot is called directly because a change made in code does not emit clicked.
void SysServiceView::tickLog(int row, bool on) {
    const QModelIndex index = static_cast<QAbstractItemModel*>(mLogModel)->index(row, 0);
    if ((mLogs->getCheckState(index) == Qt::Checked) != on)
        mLogs->changeCheckState(index);
    slotServiceLogClicked(index);
}

// Rebuilds the selection from all ticked rows instead of adding or removing the clicked one, so
// the ids and the total cannot drift from what the table shows. The index is therefore not needed.
void SysServiceView::slotServiceLogClicked(QModelIndex) {
    mTicked.clear();
    double totalMB = 0;
    for (const QModelIndex& index : mLogs->getAllCheckedItems()) {
        const auto* log = static_cast<SystemSetupDef::tagLogInfoParam*>(mLogModel->getIndexData(index));
        if (!log)
            continue;
        mTicked << log->iID;
        totalMB += log->iFileSize / 1000.0;
        logService(QStringLiteral("Select Service File ") + QString::fromStdWString(log->wstrFileName));
    }
    // File sizes count thousandths of a megabyte: 2500000 gives 2500 MB and is shown as 2.5GB.
    // Exactly 1000 MB is not above the limit and reads 1000.0MB.
    mTotal->setText(totalMB > 1000 ? QString::number(totalMB / 1000, 'f', 1) + QStringLiteral("GB")
                                   : QString::number(totalMB, 'f', 1) + QStringLiteral("MB"));
    refreshExportButton();
}

// The state change and the text colour go with the enabled flag, so switch the button through this
// method and not with setEnabled() alone.
void SysServiceView::setExportEnabled(bool on) {
    mExport->setEnabled(on);
    mExport->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    mExport->setStyleSheet(on ? QStringLiteral("color:rgb(0, 0, 0)")
                              : QStringLiteral("color:rgb(40, 40, 40)"));
}

// Export needs at least one ticked log and some text in the drive box. Inside a folder the box
// holds the folder's name, so the condition still holds there.
void SysServiceView::refreshExportButton() {
    setExportEnabled(!mTicked.isEmpty() && !mDrive->currentText().isEmpty());
}

// ---- the drive ----------------------------------------------------------------------------------

const FileManagerDefine::_tagDeviceInfo* SysServiceView::deviceNamed(const QString& name) const {
    // The result points into the device list and must not be kept beyond the present call, since a
    // changed list could leave it dangling. An unknown name gives null.
    if (!mDevices)
        return nullptr;
    for (const FileManagerDefine::_tagDeviceInfo& d : mDevices->deviceList)
        if (QString::fromStdWString(d.deviceName) == name)
            return &d;
    return nullptr;
}

// Pressing the box only asks for the drives; the list is opened by slotUpdateServiceDeviceData().
void SysServiceView::slotPopupShow() {
    if (mController)
        mController->getDeviceData();
}

// Has three outcomes: no drive at all posts ID_2019 and resets the drive side, drives of which
// none is mountable post ID_2008, and otherwise the box is filled with the mountable ones and
// opened.
void SysServiceView::slotUpdateServiceDeviceData() {
    if (!mController)
        return;
    if (!mDevices)
        mDevices = mController->getDeviceList();
    if (!mDevices || mDevices->deviceList.empty()) {
        mDrive->clear();
        mDrive->hidePopup();
        mDrive->setCurrentIndex(-1);
        // Connected before the message is posted, so even an immediate answer is caught.
        listen(&SysServiceView::slotCloseMessage2019);
        post(MessageDef::ID_2019);
        cleanDeviceView();
        mDrive->revertToDefaultState();
        return;
    }
    bool mountable = false;
    for (const FileManagerDefine::_tagDeviceInfo& d : mDevices->deviceList)
        mountable = mountable || d.mountable;
    if (!mountable) {
        setuppage::lockForList(mDrive, false);
        mDeviceModel->removeRows(0, mDeviceModel->rowCount());
        mDrive->clear();
        mDrive->hidePopup();
        mDrive->setCurrentIndex(-1);
        post(MessageDef::ID_2008);
        mDrive->revertToDefaultState();
        return;
    }
    {
        // Keeps the box silent while it is refilled, so passing index changes do not reach other
        // code.
        const QSignalBlocker quiet(mDrive);
        mDrive->setEnabled(true);
        mDrive->clear();
        for (const FileManagerDefine::_tagDeviceInfo& d : mDevices->deviceList)
            if (d.mountable)
                mDrive->addItem(QString::fromStdWString(d.deviceName));
        // findText() gives -1 when the earlier drive is gone or none was chosen, which leaves the
        // box blank.
        mDrive->setCurrentIndex(mDrive->findText(mDriveName));
    }
    // Opening the list takes the cross-panel touch lock and closing it releases it (slotComboLock).
    if (isVisible())
        mDrive->showPopup();
}

void SysServiceView::slotComboLock(bool shown) {
    setuppage::lockForList(mDrive, shown);
}

void SysServiceView::hideRemain() {
    mRemainBar->setValue(0);
    mRemainLabel->hide();
    mRemain->hide();
    mRemainBar->hide();
}

// Remembers the drive by name, because the box later shows folder names and
// slotDeviceReturnButtonReleased() needs the drive again. The old drive's free space is hidden
// until figures for the new one arrive.
void SysServiceView::slotDeviceComChanged(QString name) {
    mDriveName = name;
    refreshExportButton();
    hideRemain();
    if (const FileManagerDefine::_tagDeviceInfo* d = deviceNamed(name))
        if (mController)
            mController->selectFileID(QString::fromStdWString(d->devicePath));
    logService(QStringLiteral("Select Device ") + name);
}

void SysServiceView::slotDeviceIsLock() {
    listen(&SysServiceView::slotCloseDeviceLockMessage);
    post(MessageDef::ID_2020);
}

// Closing some other message leaves this slot connected. Retry selects the same drive again; any
// other answer forgets the drive, so export stays off until one is picked.
void SysServiceView::slotCloseDeviceLockMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_2020)
        return;
    unlisten(&SysServiceView::slotCloseDeviceLockMessage);
    if (param.closeType == Retry) {
        if (const FileManagerDefine::_tagDeviceInfo* d = deviceNamed(mDriveName))
            mController->selectFileID(QString::fromStdWString(d->devicePath));
        return;
    }
    setExportEnabled(false);
    mDrive->setCurrentIndex(-1);
    mDriveName.clear();
    hideRemain();
}

// The size counts thousandths of a megabyte, so dividing by 1000000 gives gigabytes. 2000000000
// becomes 2000 and reads 2.0TB, 1500000 reads 1.5GB, and 1000000 is exactly 1, not above it, so it
// reads 1000.0MB.
void SysServiceView::slotUpdateServiceDeviceRemain(FileManagerDefine::_tagDeviceDiskOutParam* remain) {
    if (!remain)
        return;
    const double g = remain->remainDiskSize / 1000000.0;
    QString text;
    if (g >= 1000)
        text = QString::number(g / 1000, 'f', 1) + QStringLiteral("TB");
    else if (g - 1 > 0.000001)
        text = QString::number(g, 'f', 1) + QStringLiteral("GB");
    else
        text = QString::number(g * 1000, 'f', 1) + QStringLiteral("MB");
    mRemain->setText(text);
    // The used share is a fraction of one, and the cast drops what is left of a percent: 0.755
    // sets the bar to 75.
    mRemainBar->setValue(static_cast<int>(remain->usedDiskPercent * 100));
    mRemainLabel->show();
    mRemain->show();
    mRemainBar->show();
}

// Puts the drive side back to its starting state: no drive, no folder stack, no rows and no
// export. The ticked logs are kept, so choosing a drive is enough to enable export again.
void SysServiceView::cleanDeviceView() {
    mDriveName.clear();
    mDrive->clear();
    mDrive->setCurrentIndex(-1);
    mDrive->setEnabled(true);
    mDeviceReturn->setEnabled(false);
    mDeviceReturn->changeButtonState(BUTTON_STATE_DISABLED);
    mFolders.clear();
    mDeviceModel->removeRows(0, mDeviceModel->rowCount());
    mRows.clear();
    mRemain->setText(QStringLiteral("0.0GB"));
    hideRemain();
    setExportEnabled(false);
}

void SysServiceView::slotUpdateServiceDeviceFileList(bool ok) {
    if (ok)
        addRowForDeviceTable();
    else
        cleanDeviceView();
}

// Fills the table from the controller's current listing. Folders and names containing .zip are
// kept, the rest is skipped.
void SysServiceView::addRowForDeviceTable() {
    mDeviceModel->removeRows(0, mDeviceModel->rowCount());
    mRows.clear();
    if (!mController)
        return;
    for (const servicedisk::DeviceFileInfo& e : *mController->getDeviceFileData()) {
        const QString name = QString::fromStdWString(e.name);
        if (!e.isFolder && !name.contains(QStringLiteral(".zip")))
            continue;
        auto* item = new QStandardItem(name);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setForeground(QColor(220, 220, 220));
        if (e.isFolder)
            item->setIcon(QIcon(QStringLiteral(":/Views/Parts_035_Enable")));
        // The archives are shown for what the folder holds; only folders are opened.
        if (name.contains(QStringLiteral(".zip")))
            item->setEnabled(false);
        // rowCount() is read before the item is appended, so the key is the row the item is about
        // to get. It counts listed entries only: when a skipped file stands between two folders,
        // they still get 0 and 1.
        mRows.insert(mDeviceModel->rowCount(), e);
        mDeviceModel->appendRow(item);
    }
    mDevicesView->verticalScrollBar()->setValue(0);
}

void SysServiceView::slotServiceDeviceClicked(QModelIndex index) {
    if (!mController || !index.isValid())
        return;
    // The view can sort the model after it is filled, so the clicked row number need not match the
    // key in mRows. The entry is looked up by its name instead.
    const QString name = mDeviceModel->item(index.row())->text();
    int chosen = 0;
    for (auto it = mRows.cbegin(); it != mRows.cend(); ++it)
        if (QString::fromStdWString(it->name) == name)
            chosen = it.key();
    const servicedisk::DeviceFileInfo entry = mRows.value(chosen);
    // Opening a folder puts its name in the box in place of the drive and adds it to mFolders.
    // After opening A and then B inside it, the stack is A, B, and exports go to B. Clicking an
    // archive is only logged.
    if (entry.isFolder) {
        mDrive->setUSBEnabled(false);
        mDrive->clear();
        mDrive->addItem(name);
        mDeviceReturn->setEnabled(true);
        mDeviceReturn->changeButtonState(BUTTON_STATE_REST);
        mFolders.append(entry);
        mController->loadFileList(QString::fromStdWString(entry.path), false);
    }
    logService(QStringLiteral("Select Folder ") + QString::number(index.row()));
}

void SysServiceView::slotDeviceReturnButtonPressed() {
    mDeviceReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

// Goes up one level. From A, B the first return drops B and lists A; the second empties the stack,
// puts the drives back in the box and lists the controller's current path. A release reported as
// outside only restores the button.
void SysServiceView::slotDeviceReturnButtonReleased(bool outside) {
    mDeviceReturn->changeButtonState(BUTTON_STATE_REST);
    if (outside || !mController)
        return;
    if (!mFolders.isEmpty())
        mFolders.removeLast();
    if (!mFolders.isEmpty()) {
        mDrive->clear();
        mDrive->addItem(QString::fromStdWString(mFolders.last().name));
        mController->loadFileList(QString::fromStdWString(mFolders.last().path), false);
        return;
    }
    if (!mDevices || mDevices->deviceList.empty()) {
        mController->loadFileList(mController->getCurrentPath(), false);
    } else {
        const QSignalBlocker quiet(mDrive);
        mDrive->clear();
        mDrive->setUSBEnabled(false);
        int chosen = -1;
        for (const FileManagerDefine::_tagDeviceInfo& d : mDevices->deviceList) {
            const QString name = QString::fromStdWString(d.deviceName);
            if (name == mDriveName) {
                // The count before the name is added is the index it will get: with two drives
                // already in the box it is 2.
                chosen = mDrive->count();
                mController->loadFileList(mController->getCurrentPath(), false);
                mController->updateDeviceRemain();
            }
            mDrive->addItem(name);
        }
        mDrive->setCurrentIndex(chosen);
        mDrive->setEnabled(true);
    }
    // Reached only at the top level; the return to a parent folder leaves earlier with the button
    // still on.
    mDeviceReturn->setEnabled(false);
    mDeviceReturn->changeButtonState(BUTTON_STATE_DISABLED);
}

void SysServiceView::slotReturnButtonPressed() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysServiceView::slotReturnButtonReleased(bool outside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (!outside)
        emit signalServiceReturn();
}

// ---- the export ---------------------------------------------------------------------------------

void SysServiceView::slotExportButtonPressed() {
    mExport->changeButtonState(BUTTON_STATE_PRESSED);
}

// The button can be disabled between press and release, so its look is taken from the enabled
// flag.
void SysServiceView::slotExportButtonReleased(bool outside) {
    mExport->changeButtonState(mExport->isEnabled() ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    if (outside || !mController)
        return;
    // Too many logs need a Yes to ID_1024 first, which slotCloseMessage() handles by calling
    // export300() with the same ticks.
    if (mTicked.size() > kExportLimit) {
        post(MessageDef::ID_1024);
        listen(&SysServiceView::slotCloseMessage);
    } else {
        export300(mTicked);
    }
    logService(QStringLiteral("Tap Export Button"));
}

// Sends at most kExportLimit ids, the first ones in mTicked. An empty folder string means that no
// folder is open on the drive. The list is a local, so its address is valid only during the call.
void SysServiceView::export300(const QList<int>& ids) {
    QList<int> chosen = ids.mid(0, kExportLimit);
    const QString folder = mFolders.isEmpty() ? QString() : QString::fromStdWString(mFolders.last().path);
    mCancelOpen = false;
    mController->tapToExport(&chosen, folder);
}

// Values from 0 to 99 are progress, 200 means the export is done, and others are ignored. At 200
// the box is held at 99 in its locked form until slotUnmountFinishForExport() closes it.
void SysServiceView::soltExportNotify(SystemSetupDef::tagSystemLogExportProcessParam param) {
    if (param.iPercent >= 0 && param.iPercent <= 99) {
        // While the cancel question is open, a late progress value must not bring the progress box
        // back over it.
        if (mCancelOpen)
            return;
        // Progress arrives many times per export, but the cancel listener is needed just once.
        if (!mProgressWatch) {
            mProgressWatch = true;
            listen(&SysServiceView::slotCloseExportDialogMessage);
        }
        post(MessageDef::ID_0010, -1, QString::number(param.iPercent));
    } else if (param.iPercent == 200) {
        // Dropping an earlier wait first keeps one unmount signal from running two endings.
        disconnect(mUnmountWait);
        mUnmountWait = connect(mController, &ISysServiceController::signalExportUnmountFinish, this,
                               &SysServiceView::slotUnmountFinishForExport);
        updateDeviceView();
        post(MessageDef::ID_0010, ProgressLocked, QStringLiteral("99"));
    }
}

// An export changes both the folder's contents and the free space, so the two are asked for
// together.
void SysServiceView::listCurrentFolder() {
    mController->loadFileList(mFolders.isEmpty() ? mController->getCurrentPath()
                                                 : QString::fromStdWString(mFolders.last().path),
                              false);
    mController->updateDeviceRemain();
}

// Clearing the ticks in the table does not run the click slot, so the ids, the total and the
// button are reset here by hand.
void SysServiceView::updateDeviceView() {
    listCurrentFolder();
    mLogs->clearAllChecked();
    mLogs->viewport()->update();
    mTicked.clear();
    mTotal->setText(QStringLiteral("0.0GB"));
    setExportEnabled(false);
}

void SysServiceView::endProgressWatch() {
    if (mProgressWatch) {
        mProgressWatch = false;
        unlisten(&SysServiceView::slotCloseExportDialogMessage);
    }
}

// The wait is dropped first, so the tapUnmount() below cannot lead back into this slot. The
// progress box gets its final 200 before ID_0012 is posted.
void SysServiceView::slotUnmountFinishForExport() {
    disconnect(mUnmountWait);
    endProgressWatch();
    post(MessageDef::ID_0010, -1, QStringLiteral("200"));
    post(MessageDef::ID_0012);
    mController->tapUnmount();
    mController->exportLogStop();
}

// Every error end releases the drive first; the export is stopped only once the unmount has finished,
// so the service never removes its partial archive from a drive that is still being written.
void SysServiceView::endWithUnmount(void (SysServiceView::*slot)()) {
    // Cancel must stop working before the progress box is closed, or closing it could be taken for
    // a request to cancel. ID_0044 goes out with 1 here and with 0 from the slot that ends the
    // wait.
    endProgressWatch();
    post(MessageDef::ID_0010, -1, QStringLiteral("200"));
    post(MessageDef::ID_0044, -1, QStringLiteral("1"));
    disconnect(mUnmountWait);
    mUnmountWait = connect(mController, &ISysServiceController::signalExportUnmountFinish, this, slot);
    mController->tapUnmount();
}

// Ends the exports that failed through an error message. No further message is posted, unlike
// after a cancel.
void SysServiceView::slotUnmountFinishForDiskFull() {
    disconnect(mUnmountWait);
    post(MessageDef::ID_0044, -1, QStringLiteral("0"));
    mController->tapUnmount();
    mController->exportLogStop();
}

void SysServiceView::slotUnmountFinishForCancel() {
    disconnect(mUnmountWait);
    post(MessageDef::ID_0044, -1, QStringLiteral("0"));
    // Closing ID_0011 comes back to slotCloseMessage(), which then lists the folder again.
    listen(&SysServiceView::slotCloseMessage);
    post(MessageDef::ID_0011);
    mController->tapUnmount();
    mController->exportLogStop();
}

// The export is only paused while ID_1011 asks for confirmation. Yes ends it through
// endWithUnmount(), any other answer resumes it. The -1 in mReturnTo tells that the question came
// from the progress box and not from the overwrite question.
void SysServiceView::slotCloseExportDialogMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_0010 || param.closeType != Cancel)
        return;
    mCancelOpen = true;
    mController->exportLogPause();
    listen(&SysServiceView::slotCloseMessage);
    post(MessageDef::ID_1011);
    mReturnTo = -1;
}

void SysServiceView::slotlServiceErrorList(SystemSetupDef::tagServiceLogErrorMsgParam param) {
    // Listens before any message is posted; the default branch takes this back, since no answer
    // will come.
    listen(&SysServiceView::slotCloseMessage);
    // Kept as a member because ID_1022 may have to be posted a second time with the same name
    // after a declined cancel.
    mArchive = QString::fromStdWString(param.wstrFileName);
    switch (param.iErrorType) {
    case 0:
    case 14:
        break;
    case 1:
        post(MessageDef::ID_2053);
        break;
    case 2:
        post(MessageDef::ID_2020);
        break;
    case 5:
        post(MessageDef::ID_3028);
        break;
    case 6:
        post(MessageDef::ID_1022, YesCancel, mArchive);
        break;
    case 11:
        post(MessageDef::ID_3019);
        break;
    case 15:
    case 17:
        post(MessageDef::ID_2018, Warning, mArchive);
        break;
    default:
        unlisten(&SysServiceView::slotCloseMessage);
        break;
    }
}

// Handles one answer per connection: it disconnects at once, and a branch that posts a further
// question connects again. For an existing archive, No to ID_1022 leads to ID_1011, No there
// brings ID_1022 back with the same name, and Yes then overwrites.
void SysServiceView::slotCloseMessage(MessageDefine::tagCloseParam param) {
    unlisten(&SysServiceView::slotCloseMessage);
    if (!mController)
        return;
    switch (param.messageID) {
    case MessageDef::ID_1022:
        if (param.closeType == Yes) {
            mController->exportLogExistErrorOverWriteOne();
        } else {
            listen(&SysServiceView::slotCloseMessage);
            post(MessageDef::ID_1011);
            mReturnTo = MessageDef::ID_1022;
        }
        break;
    case MessageDef::ID_2018:
        if (param.closeType == Ok)
            endWithUnmount(&SysServiceView::slotUnmountFinishForDiskFull);
        break;
    case MessageDef::ID_2053:
    case MessageDef::ID_3019:
    case MessageDef::ID_3028:
        endWithUnmount(&SysServiceView::slotUnmountFinishForDiskFull);
        break;
    case MessageDef::ID_2019:
    case MessageDef::ID_2020:
        // With the drive missing or locked, Retry carries on with the export. Any other answer
        // closes the progress box and stops it directly, without waiting for the unmount signal.
        if (param.closeType == Retry) {
            mController->exportLogResume();
        } else {
            endProgressWatch();
            post(MessageDef::ID_0010, -1, QStringLiteral("200"));
            mController->tapUnmount();
            mController->exportLogStop();
        }
        break;
    case MessageDef::ID_1011:
        if (param.closeType == Yes) {
            endWithUnmount(&SysServiceView::slotUnmountFinishForCancel);
        } else {
            messages()->showBar(true);
            // Returns to wherever the cancel question was asked: the overwrite question is shown
            // again, while a paused export goes on and its progress is let through again.
            if (mReturnTo == MessageDef::ID_1022) {
                listen(&SysServiceView::slotCloseMessage);
                post(MessageDef::ID_1022, YesCancel, mArchive);
            } else {
                mCancelOpen = false;
                mController->exportLogResume();
            }
        }
        break;
    case MessageDef::ID_1024:
        if (param.closeType == Yes) {
            mExport->changeButtonState(BUTTON_STATE_REST);
            export300(mTicked);
        }
        break;
    case MessageDef::ID_0011:
        listCurrentFolder();
        break;
    default:
        // The close belonged to some other message, so the wait for the expected answer goes on.
        listen(&SysServiceView::slotCloseMessage);
        break;
    }
}

// Has a slot of its own because a missing drive here concerns choosing one, not a running export.
// Retry asks for the drives again, and any other answer clears the drive side.
void SysServiceView::slotCloseMessage2019(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_2019)
        return;
    unlisten(&SysServiceView::slotCloseMessage2019);
    if (param.closeType == Retry)
        slotPopupShow();
    else
        cleanDeviceView();
}

void SysServiceView::listen(void (SysServiceView::*slot)(MessageDefine::tagCloseParam)) {
    ISubMessageController* m = messages();
    if (!m)
        return;
    // Dropping the same connection first means that calling this twice still leaves one, so an
    // answer is never handled twice.
    disconnect(m, &ISubMessageController::signalCloseMessage, this, slot);
    connect(m, &ISubMessageController::signalCloseMessage, this, slot);
}

void SysServiceView::unlisten(void (SysServiceView::*slot)(MessageDefine::tagCloseParam)) {
    if (ISubMessageController* m = messages())
        disconnect(m, &ISubMessageController::signalCloseMessage, this, slot);
}

// Does nothing without a message controller. A box of 0 or more always goes out with the text,
// even a null one. Without a box, the null test separates no text from an empty text, which is
// still sent.
void SysServiceView::post(int id, int box, const QString& text) {
    ISubMessageController* m = messages();
    if (!m)
        return;
    const auto message = static_cast<MessageDef::Message_ID>(id);
    if (box >= 0)
        m->postMessage(message, box, text);
    else if (!text.isNull())
        m->postMessage(message, text);
    else
        m->postMessage(message);
}
