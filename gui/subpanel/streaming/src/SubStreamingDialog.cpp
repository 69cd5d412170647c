/*
 * Lets the operator browse a drive for .xml files and folders and sends the chosen file's path out
 * with signalSelectXMLPath. Disk work is split by signals: mountSelected requests a mount and
 * connects one slot, which disconnects itself when the reply comes and then lists, goes up a
 * folder or reports the choice. A listing unmounts the drive when it is done, so the next step
 * mounts it again. The rows live in mRows, and the model sees them through a StreamingXMLFactory
 * that rebuild() replaces after a change.
 */
#include <subpanelstreaming/SubStreamingDialog.h>

#include <subpanelcommon/FileInfoFilter.h>
#include <subpanelcommon/ISubDiskController.h>
#include <subpanelshell/SubMessageController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTreeView.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace StreamingDialogDefine {
const char* const DIALOG_UPPER_LEFT = ":/Dialog/Dialog_base_Upper_Left";
const char* const DIALOG_UPPER_CENTER = ":/Dialog/Dialog_base_Upper_Center";
const char* const DIALOG_UPPER_RIGHT = ":/Dialog/Dialog_base_Upper_Right";
const char* const DIALOG_MIDDLE_LEFT = ":/Dialog/Dialog_base_Middle_Left";
const char* const DIALOG_MIDDLE_CENTER = ":/Dialog/Dialog_base_Middle_Center";
const char* const DIALOG_MIDDLE_RIGHT = ":/Dialog/Dialog_base_Middle_Right";
const char* const DIALOG_BOTTOM_LEFT = ":/Dialog/Dialog_base_Bottom_Left";
const char* const DIALOG_BOTTOM_CENTER = ":/Dialog/Dialog_base_Bottom_Center";
const char* const DIALOG_BOTTOM_RIGHT = ":/Dialog/Dialog_base_Bottom_Right";
const char* const PANE_UPPER_LEFT = ":/Pane_Tab/Pane_2_Upper_Left";
const char* const PANE_UPPER_CENTER = ":/Pane_Tab/Pane_2_Upper_Center";
const char* const PANE_UPPER_RIGHT = ":/Pane_Tab/Pane_2_Upper_Right";
const char* const PANE_MIDDLE_LEFT = ":/Pane_Tab/Pane_2_Middle_Left";
const char* const PANE_MIDDLE_RIGHT = ":/Pane_Tab/Pane_2_Middle_Right";
const char* const PANE_BOTTOM_LEFT = ":/Pane_Tab/Pane_2_Bottom_Left";
const char* const PANE_BOTTOM_CENTER = ":/Pane_Tab/Pane_2_Bottom_Center";
const char* const PANE_BOTTOM_RIGHT = ":/Pane_Tab/Pane_2_Bottom_Right";
} // namespace StreamingDialogDefine

namespace {
using namespace StreamingDialogDefine;
const char* const kModule = "Streaming Import";
constexpr FileManagerDefine::_Unmount_TYPE kTag = FileManagerDefine::UNMOUNT_TYPE_STREAMING_IMPORT;

// Joins the folder name and 18 image names, 2 prefixes by 3 states by 3 parts, with colons. The
// result begins SubButtons:Button_48_Rest_Left:Button_48_Rest_Center, and the loop nesting fixes
// the order of the names.
QString skin48() {
    QStringList parts{QStringLiteral("SubButtons")};
    for (const char* prefix : {"Button_48", "Button_48selected"})
        for (const char* state : {"Rest", "Pressed", "Disabled"})
            for (const char* part : {"Left", "Center", "Right"})
                parts << QStringLiteral("%1_%2_%3")
                             .arg(QLatin1String(prefix), QLatin1String(state), QLatin1String(part));
    return parts.join(QLatin1Char(':'));
}

void log(const QString& text) {
    LOG_USER_OPERATE(kModule, 200, "%s", text.toUtf8().constData());
}

VXLockObject* lockObject() {
    APPEventFilter* filter = APPEventFilter::instance();
    return filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
}

void sendKey(QWidget* to, int key) {
    if (!to)
        return;
    // sendEvent delivers the event before it returns and does not take it over, so it can live on
    // the stack.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString());
    QApplication::sendEvent(to, &release);
}
} // namespace

// ---- the rows' factory ----------------------------------------------------------------------------

StreamingXMLFactory::StreamingXMLFactory(const std::vector<std::unique_ptr<StreamingXMLRow>>* rows,
                                         const QFont& nameFont, const QFont& dateFont)
    : mRows(rows), mNameFont(nameFont), mDateFont(dateFont) {
    mTypes[0] = VXDataType_None;
    mTypes[1] = VXDataType_DateTime;
}

void* StreamingXMLFactory::getChildNode(void* node) {
    // Only the root has children: the rows, in order.
    if (node || !mRows || mRows->empty())
        return nullptr;
    return mRows->front().get();
}

// Finds the node by a linear search. The bound i + 1 < size() also holds for an empty vector,
// where size() - 1 would wrap around; with three rows the last index tried is 1, so asking after
// the third row gives null.
void* StreamingXMLFactory::getNextNode(void* node) {
    if (!node || !mRows)
        return nullptr;
    for (size_t i = 0; i + 1 < mRows->size(); ++i)
        if ((*mRows)[i].get() == node)
            return (*mRows)[i + 1].get();
    return nullptr;
}

void StreamingXMLFactory::InstallItemAttribute(VXModelAttributeItem* item, void* record) {
    if (!item)
        return;
    if (!record) {
        item->setAttribute(42, true, 0);
        return;
    }
    const auto& r = *static_cast<StreamingXMLRow*>(record);
    for (int key : {0, 1, 2, 6, 7, 50})
        item->setAttributeMaxKey(key, 1);
    const int centredLeft = Qt::AlignLeft | Qt::AlignVCenter;
    item->setAttribute(0, r.name, 0);
    item->setAttribute(2, r.name, 0);
    item->setAttribute(6, mNameFont, 0);
    item->setAttribute(7, centredLeft, 0);
    item->setAttribute(1, r.folder ? QIcon(QStringLiteral(":/Views/Parts_035_Enable")) : QIcon(), 0);
    const QString date = r.date.date().toString(QStringLiteral("yyyy-MM-dd"));
    item->setAttribute(0, date, 1);
    item->setAttribute(2, date, 1);
    item->setAttribute(6, mDateFont, 1);
    item->setAttribute(7, centredLeft, 1);
    item->setAttribute(1, QVariant(), 1);
    // The date is kept twice in column 1: above as day text and here as the full QDateTime, which
    // still tells 09:00 from 15:00 on the same day.
    item->setAttribute(50, r.date, 1);
    item->setAttributeMaxKey(35, 0);
    item->setAttribute(35, r.folder, 0);
    item->setAttribute(34, false, 0);
    item->setAttribute(42, false, 0);
}

// ---- the dialog -------------------------------------------------------------------------------------

SubStreamingDialog::SubStreamingDialog(QFont* systemFont, QFont* inputFont, QWidget* parent)
    : VXDialog(parent, true) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The background is painted once for this size at the end of the constructor, so the dialog
    // must not change size without a new paintBackground().
    setFixedSize(838, 678);
    // Both fonts are copied, so the caller's objects need not outlive this call. A null system
    // font gives the default QFont, a null input font gives the system font.
    mSystemFont = systemFont ? *systemFont : QFont();
    mSystemFont.setPixelSize(24);
    mInputFont = inputFont ? *inputFont : mSystemFont;
    mInputFont.setPixelSize(24);

    mTitle = new QLabel(this);
    mTitle->setGeometry(20, 24, 226, 35);
    mTitle->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    mBack = new VXPushbutton(skin48(), this);
    mBack->setGeometry(18, 75, 100, 48);
    mBack->setImage(QStringLiteral(":/SubButtons/Return_38"));
    mDevices = new VXCombobox(this);
    mDevices->setGeometry(125, 74, 392, 50);
    mDevices->setBackgroundImagesPath(QStringLiteral(
        "ComboBox:Combo_Rest_Left:Combo_Rest_Center:Combo_Rest_Right:Combo_Pressed_Left:Combo_Pressed_Center:"
        "Combo_Pressed_Right:Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right"));
    mDevices->setListWidthByText(true);
    // A single drive is the usual case: exempt from the toolkit's one-item rule, the box would disable
    // itself (closing its list) as soon as it holds the one stick, and nothing could be chosen.
    mDevices->setReadOnlyStatusByUSB(true);
    mDevices->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200)"));
    mDevices->setFont(mInputFont);
    if (mDevices->view())
        mDevices->view()->setFont(mInputFont);

    mList = new VXTreeView(this);
    mList->setGeometry(21, 136, 796, 434);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setCheckBoxVisible(false);
    mList->setIndentation(0);
    mList->setItemsDefaultHeight(64);
    mModel = new VXTreeModel(this);
    mModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    mSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    mModel->setSortHelper(mSortHelper);
    mList->setModel(mModel);
    rebuild();
    mList->setColumnCount(2);
    mList->setHeaderHeight(52);
    mList->setColumnWidth(0, 572);
    mList->setHeaderTextColor(QColor(178, 178, 178), 0);
    mList->setHeaderTextColor(QColor(178, 178, 178), 1);
    mList->setHeaderTextOffset(0, 6, 8);
    mList->setHeaderTextOffset(1, 6, 8);
    mList->setItemTextOffset(0, 5, 8);
    mList->setItemTextOffset(1, 5, 8);

    mOk = new VXPushbutton(skin48(), this);
    mOk->setGeometry(486, 602, 160, 48);
    mCancel = new VXPushbutton(skin48(), this);
    mCancel->setGeometry(656, 602, 160, 48);
    mCancel->setStyleSheet(QStringLiteral("QWidget{color:black}"));
    setBackEnabled(false);
    setOkEnabled(false);

    connect(mDevices, &VXCombobox::signalPressed, this, &SubStreamingDialog::slotComboPressed);
    connect(mDevices, QOverload<int>::of(&QComboBox::activated), this,
            &SubStreamingDialog::slotDeviceActivated);
    connect(mDevices, &VXCombobox::signalShowComboxList, this, &SubStreamingDialog::slotShowComboList);
    connect(mList, &QAbstractItemView::clicked, this, &SubStreamingDialog::slotRowClicked);
    connect(mBack, &VXPushbutton::pressed, mBack, [this] { mBack->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(mOk, &VXPushbutton::pressed, mOk, [this] { mOk->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(mCancel, &VXPushbutton::pressed, mCancel,
            [this] { mCancel->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(mBack, &VidodEventButton::signalReleased, this, &SubStreamingDialog::slotBackReleased);
    connect(mOk, &VidodEventButton::signalReleased, this, &SubStreamingDialog::slotOkReleased);
    connect(mCancel, &VidodEventButton::signalReleased, this, &SubStreamingDialog::slotCancelReleased);

    changeSystemLanguage();
    paintBackground();
}

SubStreamingDialog::~SubStreamingDialog() {
    // The view lets go of the model and the model of the factory before the factory is deleted.
    // The model is a child of the dialog and is destroyed only after this body and the members,
    // mRows included, so it must not keep a factory that points there.
    mList->setModel(static_cast<QAbstractItemModel*>(nullptr));
    mModel->setFactory(nullptr);
    delete mFactory;
    delete mSortHelper;
    delete mBackground;
}

void SubStreamingDialog::changeSystemLanguage() {
    mSystemFont.setPixelSize(24);
    mInputFont.setPixelSize(24);
    mTitle->setFont(mSystemFont);
    mTitle->setText(tr("Import"));
    mList->setHeaderText(0, tr("Name"));
    mList->setHeaderText(1, tr("Date"));
    mList->setHeaderTextFont(mSystemFont, 0);
    mList->setHeaderTextFont(mSystemFont, 1);
    mOk->setFont(mSystemFont);
    mOk->setText(tr("OK"));
    mCancel->setFont(mSystemFont);
    mCancel->setText(tr("Cancel"));
}

void SubStreamingDialog::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    mInputFont = *font;
    mInputFont.setPixelSize(24);
    mDevices->setFont(mInputFont);
    if (mDevices->view())
        mDevices->view()->setFont(mInputFont);
}

// Draws the nine dialog tiles, the separators and the list frame into a pixmap once, so paintEvent
// only has to copy it. Corners keep their own size; edges and centre are stretched over what is
// left between them.
void SubStreamingDialog::paintBackground() {
    delete mBackground;
    mBackground = new QPixmap(size());
    mBackground->fill(Qt::transparent);
    QPainter p(mBackground);
    const QImage ul(DIALOG_UPPER_LEFT), uc(DIALOG_UPPER_CENTER), ur(DIALOG_UPPER_RIGHT),
        ml(DIALOG_MIDDLE_LEFT), mc(DIALOG_MIDDLE_CENTER), mr(DIALOG_MIDDLE_RIGHT), bl(DIALOG_BOTTOM_LEFT),
        bc(DIALOG_BOTTOM_CENTER), br(DIALOG_BOTTOM_RIGHT);
    const int W = width(), H = height();
    const int lw = ul.width(), rw = ur.width(), th = ul.height(), bh = bl.height();
    p.drawImage(QPoint(0, 0), ul);
    p.drawImage(QRect(lw, 0, W - lw - rw, th), uc);
    p.drawImage(QPoint(W - rw, 0), ur);
    p.drawImage(QRect(0, th, ml.width(), H - th - bh), ml);
    p.drawImage(QRect(ml.width(), th, W - ml.width() - mr.width(), H - th - bh), mc);
    p.drawImage(QRect(W - mr.width(), th, mr.width(), H - th - bh), mr);
    p.drawImage(QPoint(0, H - bh), bl);
    p.drawImage(QRect(lw, H - bh, W - lw - rw, bh), bc);
    p.drawImage(QPoint(W - rw, H - bh), br);
    const QImage sep(QStringLiteral(":/Pane_Tab/Separator_H"));
    // Separator tiles run from x = 9 to 829 and the last one is squeezed to fit: a tile 100 wide
    // would start at 809 and get 20. qMax(1, ...) keeps the step above zero if the image failed to
    // load, or the loop would not end.
    for (int y : {59, 581})
        for (int x = 9; x < 829; x += qMax(1, sep.width()))
            p.drawImage(QRect(x, y, qMin(qMax(1, sep.width()), 829 - x), qMax(1, sep.height())), sep);
    // The list's frame: corners outside the framed rectangle, edges tiled along it.
    const QRect f(18, 133, 817 - 18, 570 - 133);
    const QImage pul(PANE_UPPER_LEFT), puc(PANE_UPPER_CENTER), pur(PANE_UPPER_RIGHT), pml(PANE_MIDDLE_LEFT),
        pmr(PANE_MIDDLE_RIGHT), pbl(PANE_BOTTOM_LEFT), pbc(PANE_BOTTOM_CENTER), pbr(PANE_BOTTOM_RIGHT);
    // QRect::right() and bottom() are the last pixel inside, hence the + 1. The frame starts at 18
    // and is 799 wide, so right() is 816 and the right edge begins at 817; bottom() is 569 and the
    // lower edge begins at 570.
    p.drawImage(QPoint(f.left() - pul.width(), f.top() - pul.height()), pul);
    p.drawImage(QRect(f.left(), f.top() - puc.height(), f.width(), puc.height()), puc);
    p.drawImage(QPoint(f.right() + 1, f.top() - pur.height()), pur);
    p.drawImage(QRect(f.left() - pml.width(), f.top(), pml.width(), f.height()), pml);
    p.drawImage(QRect(f.right() + 1, f.top(), pmr.width(), f.height()), pmr);
    p.drawImage(QPoint(f.left() - pbl.width(), f.bottom() + 1), pbl);
    p.drawImage(QRect(f.left(), f.bottom() + 1, f.width(), pbc.height()), pbc);
    p.drawImage(QPoint(f.right() + 1, f.bottom() + 1), pbr);
}

void SubStreamingDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (mBackground)
        p.drawPixmap(0, 0, *mBackground);
}

// ---- the list ---------------------------------------------------------------------------------------

void SubStreamingDialog::rebuild() {
    // A new factory rebuilds the model from the rows; the old one goes after the model let it go.
    auto* factory = new StreamingXMLFactory(&mRows, mInputFont, mSystemFont);
    factory->setMinColumnCount(2);
    factory->setColumnDataType(0, VXModelDataFactory::VXDataType_None);
    factory->setColumnDataType(1, VXModelDataFactory::VXDataType_DateTime);
    mModel->setFactory(factory);
    delete mFactory;
    mFactory = factory;
    QModelIndexList rows;
    for (int i = 0; i < mModel->rowCount(); ++i)
        rows << static_cast<QAbstractItemModel*>(mModel)->index(i, 0);
    if (!rows.isEmpty())
        mList->setItemHeight(rows, 64);
}

void SubStreamingDialog::emptyList() {
    // Frees the rows the present factory still points to, so rebuild() has to follow before the
    // model is read again. Resetting mSelectedRow keeps OK from acting on a row that is gone.
    mRows.clear();
    mSelectedRow = -1;
    rebuild();
}

// The model does not learn of the new row here; callers add a batch and then call rebuild() once.
// Because the vector holds pointers, rows already handed out keep their address when it grows.
void SubStreamingDialog::appendRow(std::unique_ptr<StreamingXMLRow> row) {
    mRows.push_back(std::move(row));
}

QStringList SubStreamingDialog::rowNames() const {
    QStringList out;
    for (int i = 0; i < mModel->rowCount(); ++i)
        out << static_cast<QAbstractItemModel*>(mModel)->index(i, 0).data().toString();
    return out;
}

StreamingXMLRow* SubStreamingDialog::rowAt(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    // A click may land in the Date column, so the record is looked up through column 0 of the same
    // row. It comes from the model and not from mRows by number, since sorting can give the view
    // another order.
    const QModelIndex first = index.sibling(index.row(), 0);
    return static_cast<StreamingXMLRow*>(mModel->getIndexData(first));
}

// Adds to the rows already there and does not clear them. A null list gives false, an empty one
// gives true and no new rows.
bool SubStreamingDialog::loadXMLInfoList(std::vector<SubCommonDefine::_tagStreamingXML>* list) {
    if (!list)
        return false;
    for (const SubCommonDefine::_tagStreamingXML& e : *list) {
        auto row = std::make_unique<StreamingXMLRow>();
        row->name = QString::fromStdWString(e.fileName);
        // An impossible date such as 30 February makes an invalid QDate, and the Date column then
        // stays empty.
        row->date = QDateTime(QDate(e.year, e.month, e.day), QTime(0, 0));
        row->xmlIndex = e.index;
        appendRow(std::move(row));
    }
    rebuild();
    return true;
}

// ---- devices ----------------------------------------------------------------------------------------

void SubStreamingDialog::lockCombo(bool lock) {
    if (VXLockObject* l = lockObject()) {
        if (lock)
            l->tryLock(mDevices, LOCKMETHOD_OTHER, nullptr);
        else
            l->tryUnlock(mDevices, LOCKMETHOD_OTHER);
    }
}

// The lock taken in slotComboPressed is given back when the list closes. If the operator's request
// finds no mountable drive, slotLoadDeviceListInfo gives it back itself.
void SubStreamingDialog::slotShowComboList(bool shown) {
    if (!shown)
        lockCombo(false);
}

// The connection is made before the request so that no reply is missed, and UniqueConnection holds
// it at one however often the box is pressed. slotLoadDeviceListInfo removes it again.
void SubStreamingDialog::requestDeviceList() {
    ISubDiskController* disks = ISubDiskController::getInstance();
    if (!disks)
        return;
    connect(disks, &ISubDiskController::signalsGetDeviceDiskListOK, this,
            &SubStreamingDialog::slotLoadDeviceListInfo, Qt::UniqueConnection);
    disks->getDeviceDiskList();
}

void SubStreamingDialog::slotComboPressed() {
    // Marks the request as the operator's own, so a missing drive is answered with a message and
    // not passed over in silence.
    mUserRequest = true;
    requestDeviceList();
    lockCombo(true);
}

// Box and map are emptied together: slotLoadDeviceListInfo adds a name to the box only if the map
// lacks it, so an entry left in the map would keep its drive out of the box.
void SubStreamingDialog::clearDevices() {
    mDevices->clear();
    mDeviceMap.clear();
}

// Merges the reply into the box without refilling it, so the current choice can survive. With A
// and B in the box and B and C in the reply, C is added, A is removed, and B and C remain. A reply
// without a mountable drive resets list and box if the operator asked for it.
void SubStreamingDialog::slotLoadDeviceListInfo() {
    ISubDiskController* disks = ISubDiskController::getInstance();
    if (!disks)
        return;
    disconnect(disks, &ISubDiskController::signalsGetDeviceDiskListOK, this,
               &SubStreamingDialog::slotLoadDeviceListInfo);
    mDeviceNames.clear();
    FileManagerDefine::_tagDevicesParam* list = disks->getDeviceDiskData();
    const int count = list ? static_cast<int>(list->deviceList.size()) : 0;
    ISubMessageController* messages = ISubMessageController::getInstance();
    if (count > 0) {
        const bool anyMountable =
            std::any_of(list->deviceList.begin(), list->deviceList.end(),
                        [](const FileManagerDefine::_tagDeviceInfo& d) { return d.mountable; });
        if (mUserRequest && !anyMountable) {
            lockCombo(false);
            emptyList();
            clearDevices();
            mDevices->hidePopup();
            mFirstFill = true;
            if (messages)
                messages->postMessage(MessageDef::ID_2008);
            return;
        }
        // Adding and removing items can move the current index, so the shown text is kept here and
        // looked up again afterwards; if it is gone, findText gives -1 and nothing is selected.
        const QString shown = mDevices->currentText();
        for (const FileManagerDefine::_tagDeviceInfo& d : list->deviceList) {
            if (!d.mountable)
                continue;
            const QString name = QString::fromStdWString(d.deviceName);
            mDeviceNames << name;
            if (!mDeviceMap.contains(name)) {
                mDevices->addItem(name);
                mDeviceMap.insert(name, d.devicePath);
            }
        }
        // Runs backwards because removing an item shifts those behind it. The rows on show belong
        // to the current device, so they go with it.
        for (int i = mDevices->count() - 1; i >= 0; --i) {
            const QString text = mDevices->itemText(i);
            if (mDeviceNames.contains(text))
                continue;
            if (i == mDevices->currentIndex())
                emptyList();
            mDevices->removeItem(i);
            mDeviceMap.remove(text);
        }
        // Puts the names in the reply's order: a box holding A, B and a reply of B, A end as B, A.
        // Paths stay right because mDeviceMap is keyed by name.
        for (int i = 0; i < mDeviceNames.size() && i < mDevices->count(); ++i)
            mDevices->setItemText(i, mDeviceNames[i]);
        mDevices->setCurrentIndex(mDevices->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (mFirstFill) {
            mFirstFill = false;
            mDevices->setCurrentIndex(-1);
        }
        if (!mDeviceNames.isEmpty())
            mDevices->showPopup();
        return;
    }
    // The reply holds no device at all. Unless the operator asked for the list, the box and the
    // rows are left as they are.
    if (!mUserRequest)
        return;
    lockCombo(false);
    emptyList();
    clearDevices();
    mDevices->hidePopup();
    mFirstFill = true;
    if (messages) {
        connect(messages, &ISubMessageController::signalCloseMessage, this,
                &SubStreamingDialog::slotCloseMessage2019, Qt::UniqueConnection);
        messages->postMessage(MessageDef::ID_2019);
    }
}

void SubStreamingDialog::slotCloseMessage2019(MessageDefine::tagCloseParam param) {
    // Other messages can close meanwhile, so the connection stays until this one does. On retry
    // mUserRequest remains set, so a second empty reply brings the message up again.
    if (param.messageID != MessageDef::ID_2019)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &SubStreamingDialog::slotCloseMessage2019);
    if (param.closeType == MessageDefine::CLOSE_RETRY)
        requestDeviceList();
    else
        mUserRequest = false;
}

void SubStreamingDialog::mountSelected(void (SubStreamingDialog::*slot)()) {
    ISubDiskController* disks = ISubDiskController::getInstance();
    if (!disks)
        return;
    // The path is looked up by mSelectedDevice and not by the box's text, which shows the folder
    // name while a folder is open. With device USB1 and its folder Show open, the box reads Show,
    // yet USB1 is mounted.
    const std::wstring id = mDeviceMap.value(mSelectedDevice);
    connect(disks, &ISubDiskController::signalsMountDeviceOK, this, slot, Qt::UniqueConnection);
    disks->mountUFD(id, false, kTag);
}

void SubStreamingDialog::slotDeviceActivated(int index) {
    mSelectedDevice = mDevices->itemText(index);
    mountSelected(&SubStreamingDialog::slotMountDeviceOK);
    log(QStringLiteral("Select ") + mSelectedDevice + QStringLiteral("Device."));
}

void SubStreamingDialog::slotMountDeviceOK() {
    ISubDiskController* disks = ISubDiskController::getInstance();
    if (!disks)
        return;
    disconnect(disks, &ISubDiskController::signalsMountDeviceOK, this,
               &SubStreamingDialog::slotMountDeviceOK);
    FileManagerDefine::_tagDeviceMountCallBack* reply = disks->getMountDeviceData();
    if (!reply)
        return;
    // Results 0 and 3 both count as mounted, and the path becomes the root that Back compares
    // with. Result 16 resets box and list and shows a message; any other result only forgets the
    // root.
    if (reply->result == 0 || reply->result == 3) {
        mMountRoot = QString::fromStdWString(reply->mountPath);
        listMounted(mMountRoot);
    } else if (reply->result == 16) {
        emptyList();
        clearDevices();
        mDevices->hidePopup();
        mFirstFill = true;
        if (ISubMessageController* messages = ISubMessageController::getInstance())
            messages->postMessage(MessageDef::ID_2008);
    } else {
        mMountRoot.clear();
    }
}

// Needs the drive mounted when called. Names, paths and dates are copied into the rows, so the
// list can stay on screen after the unmount at the end; opening a folder or file then takes a new
// mount.
void SubStreamingDialog::listMounted(const QString& path) {
    mCurrentPath = path;
    emptyList();
    mFolder = QDir(path);
    for (const _tagDeivceFileInfo& e : FileInfoFilter::getFileInfoList({QStringLiteral(".xml")}, path)) {
        // Hidden entries are no settings files the operator brought.
        if (e.fileName.startsWith(QLatin1Char('.')))
            continue;
        auto row = std::make_unique<StreamingXMLRow>();
        row->name = e.fileName;
        row->path = e.filePath;
        row->folder = e.isFolder;
        row->date = QFileInfo(e.filePath).lastModified();
        appendRow(std::move(row));
    }
    rebuild();
    mList->sortByColumn(1, Qt::DescendingOrder);
    mList->scrollToTop();
    // If the path is no directory, for example because the drive was pulled out, the dialog goes
    // back to its state without devices.
    if (!QFileInfo(path).isDir()) {
        clearDevices();
        emptyList();
        mDevices->setEnabled(true);
        setBackEnabled(false);
    }
    doUnmount();
}

void SubStreamingDialog::listNotMounted(const QString& path) {
    // The last listing unmounted the drive, so the path waits in mCurrentPath until
    // slotMountDeviceOKForLoadFile can list it.
    mCurrentPath = path;
    mountSelected(&SubStreamingDialog::slotMountDeviceOKForLoadFile);
}

void SubStreamingDialog::slotMountDeviceOKForLoadFile() {
    if (ISubDiskController* disks = ISubDiskController::getInstance())
        disconnect(disks, &ISubDiskController::signalsMountDeviceOK, this,
                   &SubStreamingDialog::slotMountDeviceOKForLoadFile);
    listMounted(mCurrentPath);
}

void SubStreamingDialog::doUnmount() {
    ISubDiskController* disks = ISubDiskController::getInstance();
    if (!disks)
        return;
    FileManagerDefine::_tagDeviceMountCallBack* reply = disks->getMountDeviceData();
    if (!reply || reply->mountPath.empty())
        return;
    std::wstring path = reply->mountPath;
    disks->Unmount(path, kTag, std::wstring());
}

// ---- rows and buttons -------------------------------------------------------------------------------

void SubStreamingDialog::slotRowClicked(const QModelIndex& index) {
    StreamingXMLRow* row = rowAt(index);
    if (!row)
        return;
    // Copied because opening a folder can empty the rows and free this one before the log line at
    // the end.
    const QString name = row->name;
    if (row->folder) {
        const QString path = mFolder.path() + QLatin1Char('/') + name;
        if (mDevices->currentIndex() >= 0)
            mDevices->setItemText(mDevices->currentIndex(), name);
        mDevices->setUSBEnabled(false);
        setBackEnabled(true);
        setOkEnabled(false);
        listNotMounted(path);
    } else {
        mSelectedRow = index.row();
        setOkEnabled(true);
    }
    log(QStringLiteral("Select") + name + QStringLiteral("File"));
}

void SubStreamingDialog::setOkEnabled(bool on) {
    mOk->setEnabled(on);
    mOk->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    mOk->setStyleSheet(on ? QStringLiteral("QWidget{color:black}")
                          : QStringLiteral("QWidget{color:rgb(40,40,40)}"));
}

void SubStreamingDialog::setBackEnabled(bool on) {
    mBack->setEnabled(on);
    mBack->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
}

void SubStreamingDialog::slotBackReleased(bool outside) {
    mBack->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    // The way up is worked out only after the mount, as cdUp() checks that the parent exists on
    // the drive.
    mountSelected(&SubStreamingDialog::slotMountDeviceOKForReturnFile);
}

void SubStreamingDialog::slotMountDeviceOKForReturnFile() {
    if (ISubDiskController* disks = ISubDiskController::getInstance())
        disconnect(disks, &ISubDiskController::signalsMountDeviceOK, this,
                   &SubStreamingDialog::slotMountDeviceOKForReturnFile);
    // Goes up one level. With root /mnt/usb and /mnt/usb/a/b open, the first Back lists /mnt/usb/a
    // with a in the box; the second reaches the root, puts the device name back, frees the box and
    // disables Back. If no parent can be reached, box, rows and buttons are reset.
    QDir up(mFolder);
    if (up.cdUp()) {
        const QString path = up.path();
        const bool atRoot = QDir(path) == QDir(mMountRoot);
        if (mDevices->currentIndex() >= 0)
            mDevices->setItemText(mDevices->currentIndex(), atRoot ? mSelectedDevice : up.dirName());
        if (mDeviceNames.contains(mDevices->currentText())) {
            mDevices->setUSBEnabled(true);
            mDevices->setEnabled(true);
            setBackEnabled(false);
        }
        listMounted(path);
        return;
    }
    clearDevices();
    emptyList();
    mDevices->setEnabled(true);
    setBackEnabled(false);
    setOkEnabled(false);
}

void SubStreamingDialog::slotOkReleased(bool outside) {
    mOk->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    log(QStringLiteral("Tap OK Button"));
    mountSelected(&SubStreamingDialog::slotMountDeviceOKForOkButton);
}

void SubStreamingDialog::slotMountDeviceOKForOkButton() {
    if (ISubDiskController* disks = ISubDiskController::getInstance())
        disconnect(disks, &ISubDiskController::signalsMountDeviceOK, this,
                   &SubStreamingDialog::slotMountDeviceOKForOkButton);
    // With no valid selection no path is sent, but the dialog closes all the same. The signal has
    // to come before closeDialog(), which frees the rows; folder /mnt/usb/a and row x.xml give
    // /mnt/usb/a/x.xml.
    if (mSelectedRow >= 0 && mSelectedRow < mModel->rowCount()) {
        if (StreamingXMLRow* row = rowAt(static_cast<QAbstractItemModel*>(mModel)->index(mSelectedRow, 0)))
            emit signalSelectXMLPath(mFolder.path() + QLatin1Char('/') + row->name, row->name);
    }
    // The drive stays mounted for the back-end's read; the page releases it with doUnmount().
    closeDialog();
}

// Cancel resets the dialog as closeDialog() does, but also unmounts, since no chosen file is left
// to be read, and ends with Rejected.
void SubStreamingDialog::slotCancelReleased(bool outside) {
    mCancel->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    emptyList();
    clearDevices();
    setOkEnabled(false);
    setBackEnabled(false);
    mDevices->setEnabled(true);
    mDevices->setUSBEnabled(true);
    sendKey(parentWidget(), Qt::Key_F35);
    doUnmount();
    mFirstFill = true;
    done(QDialog::Rejected);
    log(QStringLiteral("Tap Cancel Button"));
}

// Puts the dialog back to an empty state so it can be shown again: no devices, no rows, both
// buttons off, and mFirstFill set so that the next device list starts without a selection.
void SubStreamingDialog::closeDialog() {
    clearDevices();
    emptyList();
    setOkEnabled(false);
    setBackEnabled(false);
    mDevices->setEnabled(true);
    mDevices->setUSBEnabled(true);
    sendKey(parentWidget(), Qt::Key_F35);
    mFirstFill = true;
    done(QDialog::Accepted);
}
