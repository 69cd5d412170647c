/*
 * Shows a frameless dialog that lists the drives the disk controller offers for formatting and
 * formats the chosen one after a confirmation box. exec() first asks for the list and waits in a
 * local event loop, which ends when a list names a drive, when the "no drive" box is given up, or
 * when the guard timer runs out. OK posts ID_1012, its answer reaches slotCloseMessage(), and from
 * there startFormat() hands the drive to the controller. The controller's notices come back to
 * slotFormatNotify(), which posts the progress and result boxes. Row numbers in the table are
 * indexes into m_Devices throughout.
 */
#include <subpanelfilemanager/FileManagerFormatDialog.h>

#include <subpanelcommon/ISubDiskController.h>

#include <subpanelshell/SubMessageController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXModelItem.h>
#include <vxtoolkit/VXTreeView.h>

#include <cmnfw/ILogManager.h>

#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {
constexpr const char* kModule = "File Manager-Format";
constexpr int kProgressBox = 15;
// How long exec() waits for the device list before it shows the dialog all the same.
constexpr int kListGuardMs = 5000;
const char* const kButtonSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
// Answers that slotCloseMessage() compares with closeType. kRetry is tested for both ID_2020 and
// ID_2019, where a different answer counts as giving up.
enum Close { kNo = 4, kRetry = 6 };

// Works on a copy, so the font object shared with the rest of the panel keeps its own size. A null
// pointer gives the application's default font at the wanted size.
QFont sized(const QFont* font, int px) {
    QFont f = font ? *font : QFont();
    f.setPixelSize(px);
    return f;
}
} // namespace

// The font pointer is kept, not the font, because changeSystemLanguage() reads it again later. The
// font object therefore has to outlive the dialog.
FileManagerFormatDialog::FileManagerFormatDialog(QFont* font, QWidget* parent)
    : VXDialog(parent, true), m_pFont(font) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The window has no background of its own with this attribute, so what paintEvent() leaves
    // unpainted stays see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("Format Drive"));
    setFixedSize(463, 487);
    const QFont f24 = sized(m_pFont, 24);

    m_pTitle = new QLabel(tr("Format Drive"), this);
    m_pTitle->move(20, 24);
    m_pTitle->setFixedWidth(226);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitle->setFont(f24);
    m_pTitle->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));

    m_pOK = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pOK->setGeometry(166, 411, 128, 48);
    m_pOK->setText(tr("OK"));
    m_pOK->setFont(f24);
    setOKEnabled(false);
    m_pCancel = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pCancel->setGeometry(304, 411, 128, 48);
    m_pCancel->setText(tr("Cancel"));
    m_pCancel->setFont(f24);

    // The format is always FAT; the choice is kept hidden.
    m_pExFat = new VXRadiobutton(this);
    m_pExFat->move(33, 350);
    m_pExFat->setMinimumSize(36, 36);
    m_pExFat->setChecked(true);
    m_pExFat->setText(QStringLiteral("exFAT"));
    m_pExFat->setFocusPolicy(Qt::NoFocus);
    m_pExFat->setStyleSheet(m_pExFat->styleSheet() +
                            QStringLiteral("QRadioButton { color: rgb(220, 220, 220);}"));
    m_pExFat->hide();
    m_pFat32 = new VXRadiobutton(this);
    m_pFat32->move(227, 350);
    m_pFat32->setMinimumSize(36, 36);
    m_pFat32->setText(QStringLiteral("FAT32"));
    m_pFat32->setFocusPolicy(Qt::NoFocus);
    m_pFat32->setStyleSheet(m_pFat32->styleSheet() +
                            QStringLiteral("QRadioButton { color: rgb(220, 220, 220);}"));
    m_pFat32->hide();

    m_pTable = new VXTreeView(this);
    m_pTable->setGeometry(33, 77, 398, 250);
    m_pTable->setStyleSheet(QStringLiteral("background-color: rgb(51, 51, 51);"));
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setCheckBoxVisible(false);
    m_pTable->setForderIconVisible(false);
    // Sorting must stay off: the slots use the row number directly as an index into m_Devices, and
    // a sorted table would name one drive and format another.
    m_pTable->setSortingEnabled(false);
    m_pTable->header()->hide();
    m_pTable->setLastVerticalSeparatorVisiable(false);
    m_pTable->setIndentation(0);
    m_pTable->setItemsDefaultHeight(64);
    m_pTable->setLineWidth(0);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setFont(f24);
    m_pModel = new VXTreeModel(this);
    m_pModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    // The sort helper and the factory are created without a parent, so Qt does not free them; the
    // destructor does.
    m_pSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    m_pModel->setSortHelper(m_pSortHelper);
    m_pTable->setModel(m_pModel);
    m_pFactory = new FileManagerFormatFactory(nullptr);
    m_pModel->setFactory(m_pFactory);
    m_pTable->setColumnCount(1);

    using D = FileManagerFormatDialog;
    connect(m_pOK, &QPushButton::pressed, this, &D::slotBtnOKPressed);
    // The signal's first argument tells whether the finger left the button before it was lifted.
    // The second one is not needed and is dropped here.
    connect(m_pOK, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotBtnOKReleased(outside); });
    connect(m_pCancel, &QPushButton::pressed, this, &D::slotBtnCancelPressed);
    connect(m_pCancel, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotBtnCancelReleased(outside); });
    // The dialog connects its signal to its own slot in the same thread, so the emit in exec()
    // runs slotInitialization() to its end before it returns, and m_pDiskController is set by
    // then.
    connect(this, &D::signalDeviceDiskLink, this, &D::slotInitialization);
    connect(m_pTable, &QTreeView::clicked, this, &D::slotCurrentCellChanged);
}

// The view goes before the model it shows, and the model before the factory and the sort helper it
// uses. Deleting a child widget also takes it off its parent's list, so Qt does not delete it a
// second time.
FileManagerFormatDialog::~FileManagerFormatDialog() {
    delete m_pTable;
    delete m_pModel;
    delete m_pFactory;
    delete m_pSortHelper;
}

int FileManagerFormatDialog::exec() {
    if (m_pListWait)
        return QDialog::Rejected; // a second tap while the first one waits for its list
    // The dialog does not stand beside the "no drive" message: the person answers that one first, and
    // the dialog comes once a list names a drive. A list that never comes leaves the dialog to its
    // Cancel after a while, as before.
    m_bShowAfterWait = true;
    // The loop and the timer live on this stack frame while m_pListWait and m_pListGuard point to
    // them for the slots. Both pointers must be null again before exec() goes on.
    QEventLoop wait;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &wait, &QEventLoop::quit);
    m_pListWait = &wait;
    m_pListGuard = &guard;
    emit signalDeviceDiskLink();
    // The list can arrive during the emit itself. endListWait() has then cleared m_pListWait, and
    // the loop must not be entered, because a quit() given before QEventLoop::exec() has no
    // effect. Without a controller no answer will come, so there is no wait either.
    if (m_pListWait && m_pDiskController) {
        guard.start(kListGuardMs);
        wait.exec();
    }
    m_pListWait = nullptr;
    m_pListGuard = nullptr;
    // The person gave up at the "no drive" box. The owner hears the same signal as after a tap on
    // Cancel, although the dialog was not shown.
    if (!m_bShowAfterWait) {
        emit signalCancelBtnClicked();
        return QDialog::Rejected;
    }
    return VXDialog::exec();
}

// Ends the wait in exec() and tells it whether to show the dialog. Without a wait it does nothing,
// for instance when the list is read again while the dialog already stands. The pointer is cleared
// at once, so a second call cannot change the first decision.
void FileManagerFormatDialog::endListWait(bool show) {
    if (!m_pListWait)
        return;
    m_bShowAfterWait = show;
    m_pListWait->quit();
    m_pListWait = nullptr;
}

void FileManagerFormatDialog::changeSystemLanguage() {
    const QFont f24 = sized(m_pFont, 24);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pTitle, m_pOK, m_pCancel, m_pTable, m_pTable->header()})
        w->setFont(f24);
    setWindowTitle(tr("Format Drive"));
    m_pTitle->setText(tr("Format Drive"));
    m_pOK->setText(tr("OK"));
    m_pCancel->setText(tr("Cancel"));
}

// From here on the singleton is no longer asked, not even when null is passed: messages() then
// gives null and the boxes are left out.
void FileManagerFormatDialog::setMessageController(ISubMessageController* messages) {
    m_pGivenMessages = messages;
    m_OwnMessages = false;
}

// Refreshes m_pMessageController on each call. Code that uses the member directly relies on a call
// to messages() or listen() just before it.
ISubMessageController* FileManagerFormatDialog::messages() {
    m_pMessageController = m_OwnMessages ? ISubMessageController::getInstance() : m_pGivenMessages.data();
    return m_pMessageController;
}

// The disconnect comes first because a second connection to the same slot would run
// slotCloseMessage() twice for one answer. Call this before posting a box whose answer matters,
// since the slot stops listening after one answer.
void FileManagerFormatDialog::listen() {
    if (ISubMessageController* m = messages()) {
        disconnect(m, &ISubMessageController::signalCloseMessage, this,
                   &FileManagerFormatDialog::slotCloseMessage);
        connect(m, &ISubMessageController::signalCloseMessage, this,
                &FileManagerFormatDialog::slotCloseMessage);
    }
}

void FileManagerFormatDialog::unlisten() {
    if (ISubMessageController* m = messages())
        disconnect(m, &ISubMessageController::signalCloseMessage, this,
                   &FileManagerFormatDialog::slotCloseMessage);
}

// The enabled flag, the skin state and the text colour have to change together, as the skin does
// not follow from setEnabled() here.
void FileManagerFormatDialog::setOKEnabled(bool on) {
    m_pOK->setEnabled(on);
    m_pOK->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    m_pOK->setStyleSheet(on ? QStringLiteral("QWidget{color:black;}")
                            : QStringLiteral("QWidget{color:rgb(40,40,40);}"));
}

// Asks for the drive list. It runs from exec(), after a retry and after an ID_3020 box. The slot
// is connected before the request, so an answer given during the call is heard too, and an older
// connection is removed first so the slot runs once.
void FileManagerFormatDialog::slotInitialization() {
    m_pDiskController = ISubDiskController::getInstance();
    if (!m_pDiskController)
        return;
    disconnect(m_pDiskController, &ISubDiskController::signalsGetFormatDeviceDiskListOK, this,
               &FileManagerFormatDialog::slotDeviceDiskListUpdate);
    connect(m_pDiskController, &ISubDiskController::signalsGetFormatDeviceDiskListOK, this,
            &FileManagerFormatDialog::slotDeviceDiskListUpdate);
    m_pDiskController->getFormatDeviceDiskList();
}

void FileManagerFormatDialog::slotDeviceDiskListUpdate() {
    m_Devices.clear();
    m_bHasList = false;
    setOKEnabled(false);
    FileManagerDefine::_tagDevicesParam* list = m_pDiskController->getFormatDeviceDiskInfo();
    // The new factory is installed before the old one is deleted, so the model does not hold a
    // freed pointer in between.
    auto* fresh = new FileManagerFormatFactory(nullptr);
    m_pModel->setFactory(fresh);
    delete m_pFactory;
    m_pFactory = fresh;
    if (list) {
        m_bHasList = true;
        // A negative count is read as 0, and the loop also stops at the end of the vector: num = 3
        // with two entries gives two rows.
        const size_t n = static_cast<size_t>(qMax(list->num, 0));
        for (size_t i = 0; i < n && i < list->deviceList.size(); ++i) {
            // The row is taken from m_Devices.size(), and the drive is stored only after its row
            // was inserted, so table and vector keep the same length even when an insert fails.
            const int row = static_cast<int>(m_Devices.size());
            if (!m_pModel->insertRows(row, 1, QModelIndex()))
                break;
            m_Devices.push_back(list->deviceList[i]);
            const QModelIndex cell = m_pModel->index(row, 0, QModelIndex());
            m_pModel->setAttribute(0, QString::fromStdWString(list->deviceList[i].deviceName), cell);
            m_pModel->setAttribute(7, int(Qt::AlignLeft | Qt::AlignVCenter), cell);
        }
    }
    disconnect(m_pDiskController, &ISubDiskController::signalsGetFormatDeviceDiskListOK, this,
               &FileManagerFormatDialog::slotDeviceDiskListUpdate);
    // m_bFormatting is set by the first format notice and cleared by Cancel. While it is set, an
    // empty list does not bring up the ID_2019 box but just leaves an empty table.
    if (!m_bFormatting && messages() && m_Devices.empty()) {
        // The person answers the message now: no deadline while it stands.
        if (m_pListGuard)
            m_pListGuard->stop();
        listen();
        m_pMessageController->postMessage(MessageDef::ID_2019);
        return;
    }
    endListWait(true);
}

// A valid row that still has an entry in m_Devices is what makes OK available; a tap elsewhere
// takes it away again.
void FileManagerFormatDialog::slotCurrentCellChanged(QModelIndex index) {
    if (m_bHasList && index.isValid() && index.row() < static_cast<int>(m_Devices.size())) {
        setOKEnabled(true);
        LOG_USER_OPERATE(kModule, 200, "Select Device %s", m_pTable->getItemText(index).toUtf8().constData());
    } else {
        setOKEnabled(false);
    }
}

void FileManagerFormatDialog::slotBtnOKPressed() {
    m_pOK->changeButtonState(BUTTON_STATE_PRESSED);
}

void FileManagerFormatDialog::slotBtnCancelPressed() {
    m_pCancel->changeButtonState(BUTTON_STATE_PRESSED);
}

void FileManagerFormatDialog::slotBtnOKReleased(bool outside) {
    m_pOK->changeButtonState(m_pOK->isEnabled() ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    if (outside)
        return;
    const QModelIndex current = m_pTable->currentIndex();
    // Calling messages() in the condition also refreshes the pointer used below. Nothing is
    // formatted here: ID_1012 names the drive, and the format waits for its answer.
    if (m_bHasList && messages() && current.isValid() && current.row() < static_cast<int>(m_Devices.size())) {
        listen();
        m_pMessageController->postMessage(MessageDef::ID_1012,
                                          QString::fromStdWString(m_Devices[current.row()].deviceName));
    }
    LOG_USER_OPERATE(kModule, 200, "%s", "Tap OK Button");
}

void FileManagerFormatDialog::slotBtnCancelReleased(bool outside) {
    if (outside) {
        m_pCancel->changeButtonState(BUTTON_STATE_REST);
        return;
    }
    setOKEnabled(false);
    m_pCancel->changeButtonState(BUTTON_STATE_REST);
    m_bFormatting = false;
    m_pTable->clearSelection();
    // Hiding a QDialog also ends its modal loop, so no accept() or reject() call is needed.
    hide();
    LOG_USER_OPERATE(kModule, 200, "%s", "Tap Cancel Button");
    emit signalCancelBtnClicked();
}

// Reads the chosen row again instead of taking it from the OK tap, because a box stood in between
// and the list may have changed. Without a controller or a valid row nothing is posted and nothing
// is started.
void FileManagerFormatDialog::startFormat() {
    const QModelIndex current = m_pTable->currentIndex();
    if (!m_pDiskController || !current.isValid() || current.row() >= static_cast<int>(m_Devices.size()))
        return;
    disconnect(m_pDiskController, &ISubDiskController::signalsFormatDeviceDiskNotify, this,
               &FileManagerFormatDialog::slotFormatNotify);
    connect(m_pDiskController, &ISubDiskController::signalsFormatDeviceDiskNotify, this,
            &FileManagerFormatDialog::slotFormatNotify);
    if (ISubMessageController* m = messages())
        m->postMessage(MessageDef::ID_0013, kProgressBox, QStringLiteral("0"));
    std::wstring path = m_Devices[current.row()].devicePath;
    // The format type is the fixed value 2; the two hidden radio buttons are not asked.
    m_pDiskController->formatDeviceDisk(static_cast<FileManagerDefine::_emFORMAT_TYPE>(2), path);
}

// Called first with 10, it posts 10, 20 and so on up to 100, which makes ten posts, and then the
// ID_0015 box. At 100 no further timer is started.
void FileManagerFormatDialog::finishProgress(int value) {
    // The bar runs up to 100 in steps of 5 ms; the GUI thread stays free between them.
    if (ISubMessageController* m = messages())
        m->postMessage(MessageDef::ID_0013, kProgressBox, QString::number(value));
    if (value < 100) {
        // With the dialog as the timer's context object, a step still waiting is dropped when the
        // dialog is destroyed.
        QTimer::singleShot(5, this, [this, value] { finishProgress(value + 10); });
        return;
    }
    listen();
    if (m_pMessageController)
        m_pMessageController->postMessage(MessageDef::ID_0015);
}

void FileManagerFormatDialog::slotFormatNotify() {
    m_bFormatting = true;
    if (!messages() || !m_pDiskController)
        return;
    FileManagerDefine::_tagDeviceFormatNotify* n = m_pDiskController->getFormatDeviceDiskData();
    if (!n)
        return;
    // Three outcomes bring up something: type 3 the retry box, type 0 with progress at 1.0 the run
    // to 100, types 13 and 16 the ID_3020 box. A notice of type 0 with progress 0.5 leaves 0.5,
    // far above the tolerance, and is passed over.
    if (n->msgType == 3) {
        listen();
        m_pMessageController->postMessage(MessageDef::ID_2020);
    } else if (n->msgType == 0 && 1.0 - n->progress < 0.000001) {
        QTimer::singleShot(5, this, [this] { finishProgress(10); });
    } else if (n->msgType == 13 || n->msgType == 16) {
        listen();
        m_pMessageController->postMessage(MessageDef::ID_3020);
    }
}

void FileManagerFormatDialog::slotCloseMessage(MessageDefine::tagCloseParam param) {
    // The progress box closing is no answer. Returning before unlisten() keeps the connection for
    // the result box that follows.
    if (param.messageID == MessageDef::ID_0013)
        return;
    unlisten();
    switch (param.messageID) {
    case MessageDef::ID_1012:
        if (param.closeType != kNo)
            startFormat();
        break;
    case MessageDef::ID_2020:
        if (param.closeType == kRetry) {
            startFormat();
        } else if (m_pMessageController) {
            m_pMessageController->postMessage(MessageDef::ID_0013, kProgressBox, QStringLiteral("101"));
        }
        break;
    // The drives are listed afresh. m_bFormatting is set by then, so an empty answer does not add
    // an ID_2019 box.
    case MessageDef::ID_3020:
        if (m_pMessageController)
            m_pMessageController->postMessage(MessageDef::ID_0013, kProgressBox, QStringLiteral("101"));
        setOKEnabled(false);
        slotInitialization();
        break;
    case MessageDef::ID_2019:
        if (param.closeType == kRetry && m_Devices.empty()) {
            // The guard was stopped while the box stood. It runs again for the new request as long
            // as exec() is still waiting; otherwise the pointer is null.
            if (m_pListGuard)
                m_pListGuard->start(kListGuardMs);
            slotInitialization();
        } else {
            // Cancel: no drive to format, and no dialog left to cancel as well.
            endListWait(false);
        }
        break;
    default:
        break;
    }
}

// Paints the dialog base from nine pictures, then a frame around the table and a line under the
// title. With corners 20 wide, the top edge would be stretched to 463 - 20 - 20 = 423 pixels.
void FileManagerFormatDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const char* const names[9] = {"Upper_Left",  "Upper_Center",  "Upper_Right",
                                  "Middle_Left", "Middle_Center", "Middle_Right",
                                  "Bottom_Left", "Bottom_Center", "Bottom_Right"};
    QPixmap part[9];
    for (int i = 0; i < 9; ++i)
        part[i] = QPixmap(QStringLiteral(":/Dialog/Dialog_base_") + QLatin1String(names[i]));
    // Corners at their size, edges and centre stretched between them.
    const int l = part[0].width(), t = part[0].height(), r = part[2].width(), b = part[6].height();
    const int w = width(), h = height();
    p.drawPixmap(0, 0, part[0]);
    p.drawPixmap(QRect(l, 0, w - l - r, t), part[1]);
    p.drawPixmap(w - r, 0, part[2]);
    p.drawPixmap(QRect(0, t, l, h - t - b), part[3]);
    p.drawPixmap(QRect(l, t, w - l - r, h - t - b), part[4]);
    p.drawPixmap(QRect(w - r, t, r, h - t - b), part[5]);
    p.drawPixmap(0, h - b, part[6]);
    p.drawPixmap(QRect(l, h - b, w - l - r, b), part[7]);
    p.drawPixmap(w - r, h - b, part[8]);

    const QPixmap ul(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left")),
        ur(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Right"));
    const QPixmap bl(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Left")),
        br(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Right"));
    const QPixmap uc(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Center")),
        bc(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center"));
    const QPixmap ml(QStringLiteral(":/Pane_Tab/Pane_2_Middle_Left")),
        mr(QStringLiteral(":/Pane_Tab/Pane_2_Middle_Right"));
    const QPixmap sep(QStringLiteral(":/Pane_Tab/Separator_H"));
    // The frame follows the table's geometry: it starts at 33, 77 and is 398 by 250, so it ends at
    // 431, 327. The left and top pictures begin 3 pixels outside it. Moving the table means
    // changing these numbers too.
    p.drawPixmap(30, 74, ul);
    p.drawPixmap(431, 74, ur);
    p.drawPixmap(30, 327, bl);
    p.drawPixmap(431, 327, br);
    // A picture that could not be loaded has width 0, and the loop would not advance. The two
    // loops below are guarded for the same reason.
    if (uc.width() > 0)
        for (int x = 33; x < 431; x += uc.width()) {
            p.drawPixmap(x, 74, uc);
            p.drawPixmap(x, 327, bc);
        }
    if (ml.height() > 0)
        for (int y = 77; y < 327; y += ml.height()) {
            p.drawPixmap(30, y, ml);
            p.drawPixmap(431, y, mr);
        }
    if (sep.width() > 0)
        for (int x = 9; x < 454; x += sep.width())
            p.drawPixmap(x, 63, sep);
}
