/*
 * Lets the user copy recorded or streamed files to a removable device: source lists on the left,
 * the device's folder on the right, and an export run with progress, questions and errors. Device
 * work goes in round trips: a reply slot is connected, the disk controller is asked, and the slot
 * disconnects itself, reads the result, uses the mounted folder and asks for the unmount. Message
 * boxes work alike, with a close slot for the answer. m_CurrentTable, m_ExportSet, m_CurrentPath
 * and m_DeviceReady tie the two sides together. initialize() fetches the controllers, so it has to
 * run before device or export work can start.
 */
#include <subpanelfilemanager/FileManagerExportFactory.h>
#include <subpanelfilemanager/FileManagerExportWidget.h>

#include <subpanelcommon/FileInfoFilter.h>
#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExportController.h>

#include <subpanelshell/SubMessageController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXModelItem.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <cmnfw/ILogManager.h>

#include <QDateTime>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <vector>

namespace {
// The device list: its date cells give the date and the time, and its name column leaves them room.
const QString kDeviceDate = QStringLiteral("yyyy-MM-dd hh:mm");
// The device view is 478 pixels wide, so a name column of 231 leaves at most 247 for the date
// column. Widening one narrows the other.
constexpr int kDeviceNameWidth = 231;
constexpr const char* kModule = "File Manager-Export";
// Most files one run may take. With more checked, slotMountOKExportButtonClicked() asks first and
// slotOverNumMessage() cuts the set down to this number.
constexpr int kMaxFiles = 300;
// Counts entries at the head of the device list, including those that cannot be mounted, so fewer
// than four names may reach the combo box.
constexpr int kMaxDevices = 4;
// Tolerance for comparing floating-point figures: progress against 1, free space in gigabytes
// against 1, and free kilobytes against 0.
constexpr double kEpsilon = 0.000001;
constexpr int kFlashMs = 200;

// A prefix, then 18 image names in threes (left, center, right): rest, pressed and disabled for a
// plain button, then the same three states for a selected one.
const char* const kButtonSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
const char* const kComboSkin =
    "ComboBox:Combo_Rest_Left:Combo_Rest_Center:Combo_Rest_Right:Combo_Pressed_Left:Combo_Pressed_Center:"
    "Combo_Pressed_Right:Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right";
const char* const kLightText = "QWidget{color:rgb(220,220,220);}";
const char* const kLabelStyle = "QLabel{color: rgb(220, 220, 220);}";

using namespace MessageDef;
using FileManagerDefine::UNMOUNT_TYPE_EXPORT;
using FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER;
using FileManagerDefine::UNMOUNT_TYPE_IMPORT;

// Answers as they arrive in closeType of a close message. The close slots compare against these
// numbers, so they are written out and must stay in step with what the message controller sends;
// the gaps are values not handled here.
enum Close { kOk = 1, kYes = 2, kYesToAll = 3, kNo = 4, kRetry = 6, kSkip = 7, kSkipToAll = 8, kCancel = 10 };

// Works on a copy, so the shared font the caller points to keeps its own size. A null pointer
// gives Qt's default application font at the wanted pixel size.
QFont sized(const QFont* font, int px) {
    QFont f = font ? *font : QFont();
    f.setPixelSize(px);
    return f;
}

// Gives null when there is no event filter, so slotShowPopup() and slotComboLock() test the result
// before they lock or unlock the combo box.
VXLockObject* lockObject() {
    APPEventFilter* filter = APPEventFilter::instance();
    return filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
}

// Progress runs from 0 to 1 and is a float, so it is not compared with 1 directly. A value of
// 0.999 leaves 0.001 and is not finished; 1.0 leaves 0 and is; a value slightly above 1 also
// counts as finished.
bool finished(float progress) {
    return 1.0 - progress < kEpsilon;
}
} // namespace

// ---- construction -------------------------------------------------------------------------------

FileManagerExportWidget::FileManagerExportWidget(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), m_pFont(font) {
    // The size has to be set first, because paintBackground() makes its pixmap from size().
    setFixedSize(1230, 626);
    paintBackground();
    const QFont f24 = sized(m_pFont, 24);
    const QFont f20 = sized(m_pFont, 20);

    m_pRecordingButton = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pRecordingButton->setGeometry(16, 32, 244, 48);
    m_pRecordingButton->setText(tr("Recording"));
    m_pRecordingButton->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pRecordingButton->setFont(f24);
    // The picture and the selected flag are separate, and the press and release handlers choose
    // their picture from isSelected(). Setting one without the other would show the wrong state
    // after the next tap.
    m_pRecordingButton->changeButtonState(BUTTON_STATE_SELECTED);
    m_pRecordingButton->setSelected(true);
    m_pRecordingButton->setStyleSheet(QString::fromLatin1(kLightText));
    m_pStreamingButton = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pStreamingButton->setGeometry(16, 90, 244, 48);
    m_pStreamingButton->setText(tr("Streaming"));
    m_pStreamingButton->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pStreamingButton->setFont(f24);

    m_pThumbnailView = new QGraphicsView(this);
    m_pThumbnailScene = new QGraphicsScene(m_pThumbnailView);
    m_pThumbnailView->setScene(m_pThumbnailScene);
    // The same 240 by 135 that rowSelected() scales the thumbnail to and uses as scene rectangle;
    // change them together, or the picture no longer fills the view.
    m_pThumbnailView->setGeometry(17, 446, 240, 135);
    m_pThumbnailView->setStyleSheet(QStringLiteral("border: 0px;background:url(:/Thumbnail_checker);"));
    m_pThumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pThumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pThumbnailView->hide();
    m_pResolutionLabel = new QLabel(this);
    m_pResolutionLabel->setGeometry(17, 588, 242, 27);
    m_pResolutionLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pResolutionLabel->setIndent(5);
    m_pResolutionLabel->setContentsMargins(-5, 0, 0, 0);
    m_pResolutionLabel->setFont(f20);
    m_pResolutionLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));

    m_pExportArrow = new QWidget(this);
    m_pExportArrow->setGeometry(642, 216, 64, 48);
    m_pExportArrow->setStyleSheet(QString::fromLatin1(FileManagerExportDefine::EXPORT_ARROW_IMAGE));
    m_pExportButton = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pExportButton->setGeometry(610, 289, 127, 48);
    m_pExportButton->setText(tr("Export"));
    m_pExportButton->setFont(f24);
    // At the start no file is checked and no device is mounted, the two things
    // changeExportButtonState() asks for.
    setExportButtonEnabled(false);
    m_pBackButton = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pBackButton->setGeometry(747, 21, 81, 48);
    m_pBackButton->setImage(QStringLiteral(":/SubButtons/Return_48"));
    // There is no folder to go back from yet. slotMountOKDeviceClicked() turns the button on once
    // a subfolder is open.
    m_pBackButton->setEnabled(false);
    m_pBackButton->changeButtonState(BUTTON_STATE_DISABLED);

    m_pDeviceCombo = new VXCombobox(this);
    m_pDeviceCombo->setGeometry(838, 21, 392, 48);
    m_pDeviceCombo->setListWidthByText(true);
    m_pDeviceCombo->setFont(f24);
    m_pDeviceCombo->setBackgroundImagesPath(QString::fromLatin1(kComboSkin));
    m_pDeviceCombo->setReadOnlyStatusByUSB(true);
    QPalette palette = m_pDeviceCombo->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 200, 200));
    m_pDeviceCombo->setPalette(palette);

    // One sorter serves the three models. It has to exist before makeSourceList(), which hands it
    // to the model it creates, and having no parent it is deleted by the destructor.
    m_pSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    m_pRecordingTree = makeSourceList(m_pRecordingModel);
    m_pRecordingFactory = new FileManagerExportFactory(nullptr);
    m_pStreamingTree = makeSourceList(m_pStreamingModel);
    m_pStreamingFactory = new FileManagerExportFactory(nullptr);
    // Both source lists have the same geometry and lie on top of each other, so one is hidden
    // whenever the other is shown; categoryReleased() swaps them.
    m_pStreamingTree->hide();

    m_pDeviceTree = new VXTreeView(this);
    m_pDeviceTree->setGeometry(750, 82, 478, 397);
    m_pDeviceTree->setFrameShape(QFrame::Box);
    m_pDeviceTree->setLineWidth(0);
    m_pDeviceTree->setLastVerticalSeparatorVisiable(false);
    m_pDeviceModel = new VXTreeModel(this);
    m_pDeviceModel->setDefaultAttribute(46, 0, 0);
    m_pDeviceModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    m_pDeviceModel->setSortHelper(m_pSortHelper);
    m_pDeviceTree->setModel(m_pDeviceModel);
    m_pDeviceTree->setFont(f24);
    m_pDeviceTree->setColumnCount(2);
    // Gives the device model its first, empty factory. It works on m_pDeviceModel, so it cannot
    // move above the line that creates the model.
    clearTableData();
    m_pDeviceTree->setColumnWidth(0, kDeviceNameWidth);
    m_pDeviceTree->setHeaderText(0, tr("Name"));
    m_pDeviceTree->setHeaderText(1, tr("Date"));
    for (int c = 0; c < 2; ++c) {
        m_pDeviceTree->setHeaderTextColor(QColor(178, 178, 178), c);
        m_pDeviceTree->setHeaderTextFont(f24, c);
    }
    m_pDeviceTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pDeviceTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDeviceTree->setHeaderHeight(52);
    m_pDeviceTree->setItemsDefaultHeight(64);
    m_pDeviceTree->setCheckBoxVisible(false);
    m_pDeviceTree->setIndentation(0);
    m_pDeviceTree->setSortingEnabled(true);
    // Column 1 is the date, so the newest entry comes first until the user taps a header.
    m_pDeviceTree->sortByColumn(1, Qt::DescendingOrder);
    m_pDeviceTree->setSignalEmitedWhileBoollonShow(false);
    m_pDeviceTree->setFistColumnHeaderTextBack(true);
    m_pDeviceTree->setDesignAttribute(VXVIEW::DesignAttr_CheckBoxLeft, 13);
    m_pDeviceTree->setHeaderTextOffset(0, 56, 8);

    m_pTotalLabel = new QLabel(this);
    m_pTotalLabel->setGeometry(278, 576, 180, 27);
    m_pTotalLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pTotalLabel->setIndent(4);
    m_pTotalLabel->setContentsMargins(-3, 0, 0, 0);
    m_pTotalLabel->setFont(f20);
    m_pTotalLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    m_pTotalLabel->setText(tr("Total") + QStringLiteral(" : 0.0GB"));
    m_pRemainLabel = new QLabel(this);
    m_pRemainLabel->setGeometry(756, 503, 180, 27);
    m_pRemainLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pRemainLabel->setIndent(4);
    m_pRemainLabel->setContentsMargins(-3, 0, 0, 0);
    m_pRemainLabel->setFont(f20);
    m_pRemainLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    m_pRemainLabel->setText(tr("Remain") + QStringLiteral(": 000.0GB"));
    m_pRemainLabel->hide();
    auto* bar = new VXRemainProgressBar(this);
    bar->setGeometry(936, 508, 128, 12);
    // The range fits refreshDeviceRemainInfo(), which turns the used share from 0 to 1 into a
    // whole percentage.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->hide();
    // Stored through a QProgressBar pointer, which refreshDeviceRemainInfo() casts back without a
    // check. Putting another kind of bar here would make that cast invalid.
    m_pRemainBar = bar;

    using W = FileManagerExportWidget;
    connect(m_pRecordingButton, &VXPushbutton::pressed, this, &W::recordingButtonPressed);
    connect(m_pStreamingButton, &VXPushbutton::pressed, this, &W::streamingButtonPressed);
    // The flag tells whether the finger left the button before lifting, in which case the category
    // stays as it is. Passing this as context ends the connection together with the widget.
    connect(m_pRecordingButton, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { recordingButtonReleased(outside); });
    connect(m_pStreamingButton, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { streamingButtonReleased(outside); });
    connect(m_pRecordingTree, &QTreeView::clicked, this, &W::slotRecordingRowSelected);
    connect(m_pStreamingTree, &QTreeView::clicked, this, &W::slotStreamingRowSelected);
    // QComboBox sends activated() for a choice by the user, not for setCurrentIndex(). The many
    // index changes made by this class therefore do not start a mount; currentIndexChanged()
    // would.
    connect(m_pDeviceCombo, QOverload<int>::of(&QComboBox::activated), this, &W::slotCurrentIndexChanged);
    connect(m_pDeviceCombo, &VXCombobox::signalPressed, this, &W::slotShowPopup);
    connect(m_pDeviceCombo, &VXCombobox::signalShowComboxList, this, &W::slotComboLock);
    connect(m_pDeviceTree, &QTreeView::clicked, this, &W::slotDeviceRowSelected);
    connect(m_pBackButton, &QPushButton::clicked, this, &W::slotBackButtonClicked);
    connect(m_pBackButton, &QPushButton::pressed, this, &W::backButtonPressed);
    connect(m_pBackButton, &QPushButton::released, this, &W::backButtonReleased);
    connect(m_pExportButton, &QPushButton::clicked, this, &W::slotExportButtonClicked);
    connect(m_pExportButton, &QPushButton::pressed, this, &W::exportButtonPressed);
    connect(m_pExportButton, &QPushButton::released, this, &W::exportButtonReleased);
}

// The views and models are children of this widget, and Qt would delete them in its own order
// after this body. Deleting them by hand fixes the order, and a deleted child leaves its parent's
// list, so nothing is freed twice. The copies of the file records are smart pointers among the
// members and go last, when no row can point into them.
FileManagerExportWidget::~FileManagerExportWidget() {
    // The combo box reports its list closing while it goes; this view is no longer there to hear it.
    disconnect(m_pDeviceCombo, nullptr, this, nullptr);
    delete m_pDeviceCombo;
    m_pDeviceCombo = nullptr;
    // Views before the models they show, models before their factories and the sorter.
    delete m_pRecordingTree;
    delete m_pStreamingTree;
    delete m_pDeviceTree;
    delete m_pRecordingModel;
    delete m_pStreamingModel;
    delete m_pDeviceModel;
    delete m_pRecordingFactory;
    delete m_pStreamingFactory;
    delete m_pDeviceFactory;
    delete m_pSortHelper;
    delete m_pBackground;
}

// Builds one checkable, single-column list and hands its model back through the reference. View
// and model become children of this widget. m_pSortHelper must have been created already, since
// the new model receives it here.
VXTreeView* FileManagerExportWidget::makeSourceList(VXTreeModel*& model) {
    auto* view = new VXTreeView(this);
    view->setGeometry(270, 24, 327, 525);
    view->setFrameShape(QFrame::Box);
    view->setLineWidth(0);
    view->setLastVerticalSeparatorVisiable(false);
    model = new VXTreeModel(this);
    model->setDefaultAttribute(46, 0, 0);
    model->setItemType(VXModelItem::VXModelItemType_TreeData);
    model->setSortHelper(m_pSortHelper);
    model->setColumnCount(1);
    view->setModel(model);
    view->setColumnWidth(0, 291);
    view->header()->hide();
    view->setIndentation(0);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setItemsDefaultHeight(64);
    view->setCheckBoxVisible(true);
    view->setDesignAttribute(VXVIEW::DesignAttr_CheckBoxIndicatorSpace, 12);
    view->setFont(sized(m_pFont, 24));
    return view;
}

// Draws the fixed frame once into a pixmap that paintEvent() copies, so the images are not loaded
// and tiled again on each repaint.
void FileManagerExportWidget::paintBackground() {
    m_pBackground = new QPixmap(size());
    m_pBackground->fill(QColor(38, 38, 38));
    QPainter p(m_pBackground);
    const QPixmap ul(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left"));
    const QPixmap uc(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Center"));
    const QPixmap ur(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Right"));
    const QPixmap ml(QStringLiteral(":/Pane_Tab/Pane_2_Middle_Left"));
    const QPixmap mr(QStringLiteral(":/Pane_Tab/Pane_2_Middle_Right"));
    const QPixmap bl(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Left"));
    const QPixmap bc(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center"));
    const QPixmap br(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Right"));
    // A pane framed from (x0, y0) to (x1, y1): corners outside it, edges tiled along it.
    auto pane = [&](int x0, int y0, int x1, int y1) {
        p.drawPixmap(x0 - ul.width(), y0 - ul.height(), ul);
        p.drawPixmap(x1, y0 - ur.height(), ur);
        p.drawPixmap(x0 - bl.width(), y1, bl);
        p.drawPixmap(x1, y1, br);
        // An image that could not be loaded has width 0, and the loop below would then stay at x0
        // for ever. The top edge's width is the step for the bottom edge too, so both images need
        // to be equally wide.
        if (uc.width() > 0)
            for (int x = x0; x < x1; x += uc.width()) {
                p.drawPixmap(x, y0 - uc.height(), uc);
                p.drawPixmap(x, y1, bc);
            }
        // The same guard for the side edges: a height of 0 would keep the loop from advancing. The
        // left image's height is the step for both sides.
        if (ml.height() > 0)
            for (int y = y0; y < y1; y += ml.height()) {
                p.drawPixmap(x0 - ml.width(), y, ml);
                p.drawPixmap(x1, y, mr);
            }
    };
    pane(11, 24, 596, 616);
    const QPixmap sep(QStringLiteral(":/Pane_Tab/Separator_V"));
    if (sep.height() > 0)
        for (int y = 24; y < 616; y += sep.height())
            p.drawPixmap(266, y, sep);
    p.setPen(Qt::black);
    p.drawLine(271, 549, 597, 549);
    pane(750, 82, 1227, 546);
    p.drawLine(748, 479, 1228, 479);
    // A QRect made from two points includes both of them, so this area is 265 - 11 + 1 = 255
    // pixels wide and 615 - 24 + 1 = 592 high. It ends just left of the separator drawn at x =
    // 266.
    p.fillRect(QRect(QPoint(11, 24), QPoint(265, 615)), QColor(51, 51, 51));
    p.fillRect(QRect(QPoint(270, 551), QPoint(596, 615)), QColor(51, 51, 51));
    p.fillRect(QRect(QPoint(750, 481), QPoint(1226, 545)), QColor(51, 51, 51));
}

// The background goes first, so that what the base class paints lies over it. The painter lives in
// the inner block because Qt allows one active painter on a widget at a time; it must have ended
// before the base class opens its own.
void FileManagerExportWidget::paintEvent(QPaintEvent* e) {
    if (m_pBackground) {
        QPainter p(this);
        p.drawPixmap(0, 0, *m_pBackground);
    }
    VXCommonWidget::paintEvent(e);
}

QProgressBar* FileManagerExportWidget::remainBar() const {
    return m_pRemainBar;
}

// Fetches the controllers and makes the connections that stay for the widget's life.
// Qt::UniqueConnection lets the method run again without a slot being called twice per signal.
// Replies to single requests are not connected here but by once(), just before the request.
void FileManagerExportWidget::initialize() {
    m_pExportController = ISubExportController::getInstance();
    m_pDiskController = ISubDiskController::getInstance();
    using W = FileManagerExportWidget;
    if (ISubExportController* e = m_pExportController) {
        using E = ISubExportController;
        connect(e, &E::signalsGetRecodingResourceOK, this, &W::slotLoadRecordingFileInfo,
                Qt::UniqueConnection);
        connect(e, &E::signalsGetStreamingResourceOK, this, &W::slotLoadStreamingFileInfo,
                Qt::UniqueConnection);
        connect(e, &E::signalsExportErrorCallBack, this, &W::slotHandleExportingException,
                Qt::UniqueConnection);
        connect(e, &E::signalsExportRecordingNotify, this, &W::slotExportRecordingNotify,
                Qt::UniqueConnection);
        connect(e, &E::signalsExportStreamingNotify, this, &W::slotExportStreamingNotify,
                Qt::UniqueConnection);
        connect(e, &E::signalUpdateDateTimeData, this, &W::slotUpdateDateTimeData, Qt::UniqueConnection);
    }
    if (ISubDiskController* d = m_pDiskController) {
        // This connection stays beside the temporary ones that an export or cancel makes to the
        // same signal. All of them hear the same replies and sort them by unmountType.
        connect(d, &ISubDiskController::signalsDoUnmount, this, &W::slotDoUnmount, Qt::UniqueConnection);
        connect(d, &ISubDiskController::signalsFormatDeviceDiskNotify, this, &W::slotFormatDeviceDiskNotify,
                Qt::UniqueConnection);
    }
}

// Sets texts and fonts again after a language change, since tr() gives the text of the language in
// force when it is called and the widgets keep that string.
void FileManagerExportWidget::changeSystemLanguage() {
    const QFont f20 = sized(m_pFont, 20);
    const QFont f24 = sized(m_pFont, 24);
    for (QLabel* l : {m_pTotalLabel, m_pRemainLabel, m_pResolutionLabel})
        l->setFont(f20);
    for (VXPushbutton* b : {m_pRecordingButton, m_pStreamingButton, m_pExportButton})
        b->setFont(f24);
    for (VXTreeView* t : {m_pRecordingTree, m_pDeviceTree, m_pStreamingTree})
        t->header()->setFont(f24);
    m_pRecordingButton->setText(tr("Recording"));
    m_pStreamingButton->setText(tr("Streaming"));
    m_pExportButton->setText(tr("Export"));
    m_pDeviceTree->setHeaderText(0, tr("Name"));
    m_pDeviceTree->setHeaderText(1, tr("Date"));
    m_pTotalLabel->setText(tr("Total") + QStringLiteral(" : 0.0GB"));
    // Without a device there is no free space to show; a stale or zero figure would mislead.
    if (m_DeviceReady)
        refreshDeviceRemainInfo(m_RemainKB, m_UsedRatio);
    changeTreeViewFont();
}

// Sets the font for names the user may have typed: combo box, source lists and the name column of
// the device list; dates keep m_pFont. A null font changes nothing.
void FileManagerExportWidget::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    // The pointer is kept, not a copy of the font, so the font object has to stay alive as long as
    // this widget. Rows added later read their name font through it.
    if (!m_pInputFont)
        m_pInputFont = font;
    const QFont f = sized(m_pInputFont, 24);
    m_pDeviceCombo->setFont(f);
    if (m_pDeviceCombo->view())
        m_pDeviceCombo->view()->setFont(f);
    m_pRecordingTree->setFont(f);
    m_pStreamingTree->setFont(f);
    changeTreeViewFont();
}

// From here on messages() returns this controller in place of the shared instance. Call it while
// no message is open: unlisten() works on the controller in force at that time and would not reach
// a slot connected to the earlier one. With a null pointer nothing is posted.
void FileManagerExportWidget::setMessageController(ISubMessageController* messages) {
    m_pGivenMessages = messages;
    m_OwnMessages = false;
}

// ---- local side ---------------------------------------------------------------------------------

QString FileManagerExportWidget::totalText(long long kiloBytes) {
    // Sizes come in kilobytes and go up in steps of 1024. For 1572864 KB this is 1536 MB, shown as
    // 1.5GB; 512000 KB is 500.0 MB. remainText() counts in steps of 1000 instead, so the two
    // labels do not use the same gigabyte.
    const double mb = kiloBytes / 1024.0;
    if (mb >= 1024.0)
        return tr("Total") + QStringLiteral(" : ") + QString::number(mb / 1024.0, 'f', 1) +
               QStringLiteral("GB");
    return tr("Total") + QStringLiteral(" : ") + QString::number(mb, 'f', 1) + QStringLiteral(" MB");
}

VXTreeView* FileManagerExportWidget::tree(_enumSelectedTable table) const {
    return table == RECORDING_TABLE ? m_pRecordingTree : m_pStreamingTree;
}

VXTreeView* FileManagerExportWidget::currentTree() const {
    return tree(m_CurrentTable);
}

// The view hands out an untyped pointer to the row's record, which lies in the copy kept by
// loadList(). It is valid until that list is loaded again, so use it at once and do not store it.
// The result can be null for an invalid index or a row without data.
FileManagerExportWidget::Info* FileManagerExportWidget::item(VXTreeView* view,
                                                             const QModelIndex& index) const {
    return index.isValid() ? static_cast<Info*>(view->getIndexData(index)) : nullptr;
}

bool FileManagerExportWidget::hasChecked(VXTreeView* view) const {
    return !view->getAllCheckedItems().isEmpty();
}

// A press changes the look and nothing else. The category changes on release, so the user can
// still slide off the button to call it off.
void FileManagerExportWidget::recordingButtonPressed() {
    m_pRecordingButton->changeButtonState(m_pRecordingButton->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                                           : BUTTON_STATE_PRESSED);
}

void FileManagerExportWidget::streamingButtonPressed() {
    m_pStreamingButton->changeButtonState(m_pStreamingButton->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                                           : BUTTON_STATE_PRESSED);
}

void FileManagerExportWidget::recordingButtonReleased(bool outside) {
    categoryReleased(RECORDING_TABLE, outside);
}

void FileManagerExportWidget::streamingButtonReleased(bool outside) {
    categoryReleased(STREAMING_TABLE, outside);
}

// Switches between the recording and streaming lists. The list being entered starts with no checks
// and no total, and the device folder is listed again because the other category shows another
// file type.
void FileManagerExportWidget::categoryReleased(_enumSelectedTable table, bool outside) {
    VXPushbutton* mine = table == RECORDING_TABLE ? m_pRecordingButton : m_pStreamingButton;
    VXPushbutton* other = table == RECORDING_TABLE ? m_pStreamingButton : m_pRecordingButton;
    // Lifted outside the button: put back the look it had before the press and leave lists, checks
    // and device alone.
    if (outside) {
        mine->changeButtonState(mine->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    other->changeButtonState(BUTTON_STATE_REST);
    other->setSelected(false);
    tree(table == RECORDING_TABLE ? STREAMING_TABLE : RECORDING_TABLE)->hide();
    // Has to be set before clearStatus(), which works on currentTree(): it is the list being
    // entered that gets cleared. The list being left keeps its checks until the user returns to
    // it, and they are cleared then.
    m_CurrentTable = table;
    clearStatus();
    setExportButtonEnabled(false);
    tree(table)->show();
    mine->changeButtonState(BUTTON_STATE_SELECTED);
    mine->setSelected(true);
    mine->setStyleSheet(QString::fromLatin1(kLightText));
    other->setStyleSheet(QStringLiteral("QWidget{color:black;}"));
    // Without a chosen device there is no folder to list. With one, the device has to be mounted
    // again first, so the new listing appears later, in slotMountOKUpdateActiveTab().
    if (!m_DeviceUUID.isEmpty())
        refreshListingForCategory();
    LOG_USER_OPERATE(kModule, 200, "%s",
                     table == RECORDING_TABLE ? "Tap Recording Button" : "Tap Streaming Button");
}

void FileManagerExportWidget::hideThumbnail() {
    m_pThumbnailView->hide();
    m_pResolutionLabel->hide();
}

// Clears the checks, selection, preview, total and export set of the current category. The Export
// button is left to the caller, which has to turn it off, as no file is checked afterwards.
void FileManagerExportWidget::clearStatus() {
    VXTreeView* view = currentTree();
    view->setCheckState(view->getAllCheckedItems(), Qt::Unchecked);
    view->setCurrentIndex(QModelIndex());
    view->scrollToTop();
    hideThumbnail();
    m_pTotalLabel->setText(tr("Total") + QStringLiteral(" : 0.0GB"));
    m_ExportSet.clear();
}

void FileManagerExportWidget::slotLoadRecordingFileInfo() {
    loadList(RECORDING_TABLE);
}

void FileManagerExportWidget::slotLoadStreamingFileInfo() {
    loadList(STREAMING_TABLE);
}

// Rebuilds one source list from the controller's records and puts the checks and the selected row
// back by file ID. IDs are needed because the model indexes of the old rows mean nothing once the
// rows are rebuilt. It also runs for the list not on show, whose load must leave the shared state
// of the current one untouched.
void FileManagerExportWidget::loadList(_enumSelectedTable table) {
    if (!m_pExportController)
        return;
    const bool recording = table == RECORDING_TABLE;
    FileManagerDefine::_tagFileParam* record =
        recording ? m_pExportController->getRecodingData() : m_pExportController->getStreamingData();
    // Rows keep pointers to their records, so they get a copy of their own and do not depend on
    // memory the controller may refill. Without data from the controller the copy stays as
    // default-made.
    auto copy = std::make_unique<FileManagerDefine::_tagFileParam>();
    if (record)
        *copy = *record;
    FileManagerExportFactory* factory = recording ? m_pRecordingFactory : m_pStreamingFactory;
    VXTreeModel* model = recording ? m_pRecordingModel : m_pStreamingModel;
    VXTreeView* view = tree(table);
    // The set's indexes belong to the rows about to go; their ids say which rows to check again.
    const QList<int> checkedIds = table == m_CurrentTable ? m_ExportSet.values() : QList<int>();
    factory->importExportSourceData(copy.get(),
                                    recording ? FileManagerDefine::INFO_TYPE_RECORDING
                                              : FileManagerDefine::INFO_TYPE_STREAMING,
                                    recording ? m_RecordingBusyNames : m_StreamingBusyNames);
    // The new rows are in place before the old copy is released. Turned round, the model would for
    // a moment hold rows that point to freed records.
    model->setFactory(factory);
    // The previous copy goes only now that no row points into it.
    (recording ? m_RecordingList : m_StreamingList) = std::move(copy);
    view->sortByColumn(1, Qt::DescendingOrder);

    QModelIndex current;
    QModelIndexList toCheck;
    for (const QModelIndex& i : view->getAllModelIndex()) {
        Info* r = item(view, i);
        if (!r)
            continue;
        // The ID of the row last tapped, kept by rowSelected(); it finds the same file again even
        // if its row number has changed.
        if (r->iID == m_SelectedFileId)
            current = i;
        if (checkedIds.contains(r->iID))
            toCheck << i;
    }
    // m_ExportSet, the preview and the total belong to the category on show. A load of the other
    // list skips this block, or it would replace them with its own.
    if (table == m_CurrentTable) {
        if (current.isValid()) {
            view->setCurrentIndex(current);
        } else {
            // The selected file is no longer listed. The ID -1 stands for no selection, and the
            // preview would otherwise show a file that is gone.
            m_SelectedFileId = -1;
            hideThumbnail();
        }
        // The checks go back first, since the two calls after it read them: one to fill
        // m_ExportSet with the new indexes, the other to add up the sizes.
        view->setCheckState(toCheck, Qt::Checked);
        setExportFileInfo();
        setTotalSize(view);
    }
    // isHidden() is true for a list that was itself hidden, not for one that is out of sight
    // because the whole page is. So the button is also kept right while the page is closed.
    if (view->isHidden())
        return;
    changeExportButtonState();
}

void FileManagerExportWidget::slotRecordingRowSelected(QModelIndex index) {
    rowSelected(RECORDING_TABLE, index);
}

void FileManagerExportWidget::slotStreamingRowSelected(QModelIndex index) {
    rowSelected(STREAMING_TABLE, index);
}

// Handles a tap on a source row. The total and the Export button are renewed first, because the
// tap may have changed a check even where the row has no record to preview.
void FileManagerExportWidget::rowSelected(_enumSelectedTable table, const QModelIndex& index) {
    VXTreeView* view = tree(table);
    setTotalSize(view);
    changeExportButtonState();
    Info* r = item(view, index);
    if (!r)
        return;
    // The scene owns its pixmap items, so clear() also deletes the former thumbnail. If the new
    // image cannot be read, the view is still shown, with nothing but its background.
    m_pThumbnailScene->clear();
    QImage image(QString::fromStdWString(r->wstrThumbnailPath));
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        // Each axis has its own factor, so the picture fills the view whatever its shape. An image
        // of 1920 by 1080 gets 0.125 both ways; one of 640 by 480 gets 0.375 and 0.28125 and is
        // stretched sideways.
        QTransform scale;
        scale.scale(240.0 / image.width(), 135.0 / image.height());
        m_pThumbnailScene->addPixmap(QPixmap::fromImage(image.transformed(scale, Qt::SmoothTransformation)));
    }
    m_pThumbnailView->setSceneRect(0, 0, 240, 135);
    m_pThumbnailView->show();
    // The resolution follows from the category and is not read from the file or its thumbnail.
    m_pResolutionLabel->setText(table == RECORDING_TABLE ? QStringLiteral("1920 x 1080")
                                                         : QStringLiteral("960 x 540"));
    m_pResolutionLabel->show();
    m_SelectedFileId = r->iID;
    setExportFileInfo();
    LOG_USER_OPERATE(kModule, 200, "Select File%s", view->getItemText(index).toUtf8().constData());
}

// Fills m_ExportSet from the checks of the current list, mapping each row's index to its file ID.
// The indexes hold until the next load, the IDs beyond it.
void FileManagerExportWidget::setExportFileInfo() {
    m_ExportSet.clear();
    VXTreeView* view = currentTree();
    for (const QModelIndex& i : view->getAllCheckedItems())
        if (Info* r = item(view, i))
            m_ExportSet.insert(i, r->iID);
    // The number of files at this moment. During a run handleExportedFile() takes entries out of
    // the set but leaves this count, so the message boxes can still tell a single-file export from
    // a larger one.
    m_ExportCount = m_ExportSet.size();
}

// Adds up in long long, since the sizes are kilobytes of video files and many of them may be
// checked. With nothing checked the label shows 0.0 MB.
void FileManagerExportWidget::setTotalSize(VXTreeView* view) {
    long long sum = 0;
    for (const QModelIndex& i : view->getAllCheckedItems())
        if (Info* r = item(view, i))
            sum += r->iSize;
    m_pTotalLabel->setText(totalText(sum));
}

// Whether the button accepts taps, its picture and its text colour are three separate settings.
// Going through here keeps them in step; calling setEnabled() alone would leave a button that
// looks the other way.
void FileManagerExportWidget::setExportButtonEnabled(bool on) {
    m_pExportButton->setEnabled(on);
    m_pExportButton->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    m_pExportButton->setStyleSheet(on ? QStringLiteral("QWidget{color:black}")
                                      : QStringLiteral("QWidget{color:rgb(40,40,40)}"));
}

// Export needs a checked file in the list on show and a device that was mounted. Call this after a
// change to either of them.
void FileManagerExportWidget::changeExportButtonState() {
    setExportButtonEnabled(hasChecked(currentTree()) && m_DeviceReady);
}

// A list loaded while a file was being written left that file out; once the writing stops the list is
// made again from the records it has, or the finished file would stay missing until the next load (a
// clip recorded just before the page opened, its stop reported after the list came).
void FileManagerExportWidget::slotRecordingIsStart(bool started, QString name) {
    // The names are dropped before the list is loaded, because loadList() passes them on to the
    // factory and a name still in there would keep the finished file out. A start reported twice
    // for the same file adds its name once.
    if (!started) {
        m_RecordingBusyNames.clear();
        loadList(RECORDING_TABLE);
    } else if (!m_RecordingBusyNames.contains(name)) {
        m_RecordingBusyNames << name;
    }
}

void FileManagerExportWidget::slotStreamingRecIsStart(bool started, QString name) {
    if (!started) {
        m_StreamingBusyNames.clear();
        loadList(STREAMING_TABLE);
    } else if (!m_StreamingBusyNames.contains(name)) {
        m_StreamingBusyNames << name;
    }
}

// ---- replies and messages -----------------------------------------------------------------------

void FileManagerExportWidget::once(Signal signal, Slot slot) {
    if (!m_pDiskController)
        return;
    // Disconnecting first keeps the slot connected once however often the request is made; two
    // connections would run it twice for one reply. Despite the method's name the connection does
    // not end by itself: the reply slot has to call drop().
    disconnect(m_pDiskController, signal, this, slot);
    connect(m_pDiskController, signal, this, slot);
}

void FileManagerExportWidget::drop(Signal signal, Slot slot) {
    if (m_pDiskController)
        disconnect(m_pDiskController, signal, this, slot);
}

// Looked up afresh at each use, so a change made by setMessageController() takes effect at once.
// The result can be null, and the callers then post nothing.
ISubMessageController* FileManagerExportWidget::messages() {
    m_pMessageController = m_OwnMessages ? ISubMessageController::getInstance() : m_pGivenMessages.data();
    return m_pMessageController;
}

void FileManagerExportWidget::listen(CloseSlot slot) {
    if (ISubMessageController* m = messages()) {
        disconnect(m, &ISubMessageController::signalCloseMessage, this, slot);
        connect(m, &ISubMessageController::signalCloseMessage, this, slot);
    }
}

void FileManagerExportWidget::unlisten(CloseSlot slot) {
    if (ISubMessageController* m = messages())
        disconnect(m, &ISubMessageController::signalCloseMessage, this, slot);
}

void FileManagerExportWidget::raise(Message_ID id, CloseSlot slot) {
    // Connected before the message is posted, so an answer that comes back while postMessage() is
    // still running is not lost.
    listen(slot);
    if (ISubMessageController* m = messages())
        m->postMessage(id);
}

void FileManagerExportWidget::raise(Message_ID id, CloseSlot slot, const QString& text) {
    listen(slot);
    if (ISubMessageController* m = messages())
        m->postMessage(id, text);
}

// As above, with the box type chosen by the caller. It travels as a plain int and is cast here, so
// the compiler does not check that the number is a valid type.
void FileManagerExportWidget::raise(Message_ID id, CloseSlot slot, int box, const QString& text) {
    listen(slot);
    if (ISubMessageController* m = messages())
        m->postMessage(id, static_cast<MessageDefine::_emBoxType>(box), text);
}

// For messages whose closing needs no answer here, such as progress figures. A message with a
// question goes through raise() instead.
void FileManagerExportWidget::post(Message_ID id, const QString& text) {
    if (ISubMessageController* m = messages())
        m->postMessage(id, text);
}

void FileManagerExportWidget::post(Message_ID id, int box, const QString& text) {
    if (ISubMessageController* m = messages())
        m->postMessage(id, static_cast<MessageDefine::_emBoxType>(box), text);
}

// ---- device side --------------------------------------------------------------------------------

QString FileManagerExportWidget::remainText(double kiloBytes) {
    // Counts in steps of 1000 from kilobytes. 2500000000 KB is 2500 GB and shows as 2.5TB; 1500000
    // KB shows as 1.5GB; 500 KB shows as 0.5MB. Exactly 1000000 KB is not above 1 GB and so shows
    // as 1000.0MB.
    const double g = kiloBytes / 1000.0 / 1000.0;
    if (g >= 1000.0)
        return QString::number(g / 1000.0, 'f', 1) + QStringLiteral("TB");
    if (g - 1.0 > kEpsilon)
        return QString::number(g, 'f', 1) + QStringLiteral("GB");
    return QString::number(g * 1000.0, 'f', 1) + QStringLiteral("MB");
}

void FileManagerExportWidget::refreshDeviceRemainInfo(double kb, float used) {
    m_pRemainLabel->setText(tr("Remain") + QStringLiteral(": ") + remainText(kb));
    // The used share runs from 0 to 1 and the fraction of a percent is cut off: 0.756 gives 75.
    // The label beside it shows what is free, the bar what is used.
    static_cast<VXRemainProgressBar*>(m_pRemainBar)->setValue(static_cast<int>(used * 100));
    m_pRemainLabel->show();
    m_pRemainBar->show();
}

// Returns before the list is there; slotLoadDeviceListInfo() takes the answer. It is connected
// ahead of the request so that an immediate reply is also heard.
void FileManagerExportWidget::requestDeviceList() {
    once(&ISubDiskController::signalsGetDeviceDiskListOK, &FileManagerExportWidget::slotLoadDeviceListInfo);
    if (m_pDiskController)
        m_pDiskController->getDeviceDiskList();
}

void FileManagerExportWidget::slotShowPopup() {
    // Marks that the user is waiting for a list. With it set, an empty or unmountable list raises
    // a message; without it such a reply passes silently.
    m_ListRequested = true;
    requestDeviceList();
    if (VXLockObject* l = lockObject())
        l->tryLock(m_pDeviceCombo, LOCKMETHOD_OTHER, nullptr);
}

// Does only the unlocking, when the list closes. The lock is taken in slotShowPopup(), already at
// the press, before the devices are known.
void FileManagerExportWidget::slotComboLock(bool shown) {
    if (shown)
        return;
    if (VXLockObject* l = lockObject())
        l->tryUnlock(m_pDeviceCombo, LOCKMETHOD_OTHER);
}

// Puts the device side back to where no device is known and tells the user why. The slot may be
// null for a message whose answer does not matter.
void FileManagerExportWidget::reportNoDevice(Message_ID id, CloseSlot slot) {
    // No list will open, so there may be no closing signal to release the lock taken in
    // slotShowPopup(). It is released here, or the combo box would keep it.
    slotComboLock(false);
    clearTableData();
    m_pDeviceCombo->clear();
    m_pDeviceCombo->hidePopup();
    m_DeviceNameMap.clear();
    m_MountPathMap.clear();
    // The next list is again treated as the first one and starts without a selected device.
    m_FirstDeviceList = true;
    setExportButtonEnabled(false);
    if (slot) {
        raise(id, slot);
    } else if (ISubMessageController* m = messages()) {
        m->postMessage(id);
    }
    m_pDeviceCombo->revertToDefaultState();
    m_DeviceReady = false;
    m_pRemainLabel->hide();
    m_pRemainBar->hide();
}

// Takes the device list into the combo box and opens it. Devices still present keep their entry,
// those gone lose it, and the selection follows the device's name and not its position.
void FileManagerExportWidget::slotLoadDeviceListInfo() {
    drop(&ISubDiskController::signalsGetDeviceDiskListOK, &FileManagerExportWidget::slotLoadDeviceListInfo);
    m_DeviceNames.clear();
    FileManagerDefine::_tagDevicesParam* list =
        m_pDiskController ? m_pDiskController->getDeviceDiskData() : nullptr;
    // Trusts neither figure alone: num is held between 0 and the real length of the list. With num
    // 5 and three entries the count is 3, and with num -1 it is 0.
    const int count = list ? static_cast<int>(qMin<long long>(
                                 qMax(list->num, 0), static_cast<long long>(list->deviceList.size())))
                           : 0;
    if (count == 0) {
        if (m_ListRequested)
            reportNoDevice(ID_2019, &FileManagerExportWidget::slotEmptyDeviceMsg);
    } else if (deviceListMountable(list)) {
        // Adding comes first because it fills m_DeviceNames, and removing then drops the combo
        // entries that are not in it. In the other order every entry would be dropped.
        addItemToComboBox(list);
        removeItemFromComboBox();
        // Read before the entries are renamed below, as the same index may then carry another
        // name. If the name is gone, findText() gives -1 and nothing is selected.
        const QString remembered = m_pDeviceCombo->currentText();
        for (int i = 0; i < m_DeviceNames.size() && i < m_pDeviceCombo->count(); ++i)
            m_pDeviceCombo->setItemText(i, m_DeviceNames[i]);
        m_pDeviceCombo->setCurrentIndex(
            m_pDeviceCombo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // QComboBox selects the first entry by itself when it is added to an empty box. That would
        // look like a chosen device although none has been mounted, so the first list is set back
        // to no selection.
        if (m_FirstDeviceList) {
            m_FirstDeviceList = false;
            m_pDeviceCombo->setCurrentIndex(-1);
        }
        // The names can be empty here even though a mountable device was found: that test goes
        // through the whole list, while addItemToComboBox() takes the first four entries. An empty
        // list is not opened.
        if (!m_DeviceNames.isEmpty())
            m_pDeviceCombo->showPopup();
        m_pDeviceCombo->update();
    }
    changeExportButtonState();
}

// Answers whether the list may go on to the combo box. One mountable device is enough. If there is
// none, it has already reset the device side and raised the message, so the caller has nothing
// left to do.
bool FileManagerExportWidget::deviceListMountable(FileManagerDefine::_tagDevicesParam* list) {
    // The user did not ask for this list, so it is accepted without a check and no message
    // interrupts.
    if (!m_ListRequested)
        return true;
    if (!list || list->deviceList.empty())
        return false;
    for (const auto& d : list->deviceList)
        if ((d.mountable & 0xff) != 0)
            return true;
    reportNoDevice(ID_2008, nullptr);
    return false;
}

void FileManagerExportWidget::addItemToComboBox(FileManagerDefine::_tagDevicesParam* list) {
    // The limit is applied before unmountable devices are passed over: if two of the first four
    // cannot be mounted, at most two names are added, even when the list has a fifth device.
    const int n = qMin<int>(kMaxDevices, static_cast<int>(list->deviceList.size()));
    for (int i = 0; i < n; ++i) {
        const auto& d = list->deviceList[i];
        // Just the low byte of the field counts: 0x01 means mountable, while 0x100 has a low byte
        // of 0 and does not.
        if ((d.mountable & 0xff) == 0)
            continue;
        const QString name = QString::fromStdWString(d.deviceName);
        // Noted before the test for known names, since removeItemFromComboBox() removes the
        // entries missing from this list. A device already shown would otherwise vanish on the
        // next refresh.
        m_DeviceNames << name;
        if (m_DeviceNameMap.contains(name))
            continue;
        m_pDeviceCombo->addItem(name);
        m_DeviceNameMap.insert(name, d.devicePath);
    }
}

void FileManagerExportWidget::removeItemFromComboBox() {
    bool currentGone = false;
    // The index moves on only past an entry that stays. Removing one shifts the next into the same
    // place, and counting up then would skip it.
    for (int i = 0; i < m_pDeviceCombo->count();) {
        const QString text = m_pDeviceCombo->itemText(i);
        if (m_DeviceNames.contains(text)) {
            ++i;
            continue;
        }
        // The device whose folder is on show is gone, so its rows and its free space go as well.
        if (i == m_pDeviceCombo->currentIndex()) {
            clearTableData();
            m_pRemainLabel->hide();
            m_pRemainBar->hide();
            currentGone = true;
        }
        m_DeviceNameMap.remove(text);
        m_pDeviceCombo->removeItem(i);
    }
    // QComboBox may move its selection to a neighbour when the current entry is removed. Clearing
    // it after the loop keeps a device the user did not choose from appearing selected.
    if (currentGone)
        m_pDeviceCombo->setCurrentIndex(-1);
}

// Starts the change of device. Name and index are stored because the work goes on in later
// replies: the current mount path, then the unmount of the former device and the mount of the new
// one, then slotMountDeviceOK().
void FileManagerExportWidget::slotCurrentIndexChanged(int index) {
    m_SelectedName = m_pDeviceCombo->itemText(index);
    m_SelectedIndex = index;
    once(&ISubDiskController::signalsGetCurrentMountPathOK,
         &FileManagerExportWidget::slotUnmountForwardDevice);
    if (m_pDiskController)
        m_pDiskController->getCurrentMountPath();
}

// Unmounts asked for in this class carry UNMOUNT_TYPE_EXPORT. The slots that end an export or a
// cancel wait for this tag, and slotDoUnmount() uses it to pass over this page's own unmounts.
void FileManagerExportWidget::unmount(const std::wstring& path, FileManagerDefine::_Unmount_TYPE tag,
                                      const std::wstring& identity) {
    if (!m_pDiskController)
        return;
    std::wstring p = path;
    m_pDiskController->Unmount(p, tag, identity);
}

// The slot decides what happens once the device is mounted. Mount replies come through one signal,
// so a slot that did not drop itself would also run on the reply meant for the next action.
void FileManagerExportWidget::mountDevice(Slot slot, const std::wstring& identity) {
    once(&ISubDiskController::signalsMountDeviceOK, slot);
    if (m_pDiskController)
        m_pDiskController->mountUFD(identity, true, UNMOUNT_TYPE_FILEMANAGER);
}

void FileManagerExportWidget::slotUnmountForwardDevice() {
    drop(&ISubDiskController::signalsGetCurrentMountPathOK,
         &FileManagerExportWidget::slotUnmountForwardDevice);
    if (FileManagerDefine::_tagCurrentMountPathCallBack* now =
            m_pDiskController ? m_pDiskController->getCurrentMountPathInfo() : nullptr) {
        const QString mounted = QString::fromStdWString(now->mountPath);
        // Something else is mounted: free it before the new mount. An index not mounted before has
        // no path in the map, so whatever is mounted then counts as different. An empty path means
        // there is nothing to unmount.
        if (!mounted.isEmpty() && mounted != m_MountPathMap.value(m_SelectedIndex))
            unmount(now->mountPath, UNMOUNT_TYPE_EXPORT, std::wstring());
    }
    mountDevice(&FileManagerExportWidget::slotMountDeviceOK, m_DeviceNameMap.value(m_SelectedName));
    LOG_USER_OPERATE(kModule, 200, "Select Device %s", m_SelectedName.toUtf8().constData());
}

// Ends the choice of a device. On success it lists the top folder and asks for the free space;
// otherwise it drops the device and raises a message that depends on the result.
void FileManagerExportWidget::slotMountDeviceOK() {
    drop(&ISubDiskController::signalsMountDeviceOK, &FileManagerExportWidget::slotMountDeviceOK);
    FileManagerDefine::_tagDeviceMountCallBack* r =
        m_pDiskController ? m_pDiskController->getMountDeviceData() : nullptr;
    if (!r)
        return;
    if (r->result == 0) {
        m_pDeviceCombo->setCurrentIndex(m_SelectedIndex);
        m_DeviceReady = true;
        m_DeviceRootPath = QString::fromStdWString(r->mountPath);
        // The folder is read now, while the device is mounted. The reply to the free-space request
        // further down unmounts it again.
        loadDeviceDataByPath(m_DeviceRootPath, true);
        m_MountedDeviceUUID = r->deviceUUID;
        m_MountPathMap.insert(m_SelectedIndex, m_DeviceRootPath);
        m_DeviceUUID = QString::fromStdWString(r->deviceUUID);
        m_MountPath = r->mountPath;
        // The device's identity and mount path are stored above because
        // slotGetDeviceDiskRemainInfoOK() needs both for its unmount.
        once(&ISubDiskController::signalsGetDeviceDiskRemainInfoOK,
             &FileManagerExportWidget::slotGetDeviceDiskRemainInfoOK);
        std::wstring identity = r->deviceUUID;
        m_pDiskController->getDeviceDiskRemainInfo(identity);
    } else {
        m_DeviceUUID.clear();
        m_MountPath.clear();
        m_DeviceReady = false;
        m_DeviceRootPath.clear();
        // Kept even though the mount failed: m_DeviceUUID has just been cleared, and Retry in
        // slotDeviceLockedMsg() needs to know which device to try again.
        m_MountedDeviceUUID = r->deviceUUID;
        clearTableData();
        m_pRemainLabel->hide();
        m_pRemainBar->hide();
        m_pDeviceCombo->setCurrentIndex(-1);
        // Result 3 raises a box whose Retry answer mounts the same device again. Other failures
        // are just reported.
        if (r->result == 3)
            raise(ID_2020, &FileManagerExportWidget::slotDeviceLockedMsg);
        else
            raise(ID_2008, &FileManagerExportWidget::slotDeviceFaildMsg);
    }
    changeExportButtonState();
}

// Used after a device is chosen and after a cancelled export. The unmount follows even when no
// figures came, so the device is not left mounted; after a cancel the reply to that unmount ends
// the chain.
void FileManagerExportWidget::slotGetDeviceDiskRemainInfoOK() {
    drop(&ISubDiskController::signalsGetDeviceDiskRemainInfoOK,
         &FileManagerExportWidget::slotGetDeviceDiskRemainInfoOK);
    if (FileManagerDefine::_tagDeviceDiskOutParam* r =
            m_pDiskController ? m_pDiskController->getDeviceDiskRemainData() : nullptr) {
        m_RemainKB = r->remainDiskSize;
        m_UsedRatio = r->usedDiskPercent;
        refreshDeviceRemainInfo(m_RemainKB, m_UsedRatio);
    }
    unmount(m_MountPath, UNMOUNT_TYPE_EXPORT, m_DeviceUUID.toStdWString());
}

// Empties the device list by giving the model a new factory. The old one is deleted after the
// model has let go of it, so the model does not hold a pointer to a freed factory.
void FileManagerExportWidget::clearTableData() {
    auto* fresh = new FileManagerDeviceFactory(nullptr);
    m_pDeviceModel->setFactory(fresh);
    delete m_pDeviceFactory;
    m_pDeviceFactory = fresh;
}

// Makes path the open folder and lists it. The current category decides the suffix, .mxf for
// recordings and .f4v otherwise. The device has to be mounted when this runs, so callers come from
// a mount reply.
void FileManagerExportWidget::loadDeviceDataByPath(QString path, bool resetOrder) {
    clearTableData();
    m_CurrentPath = path;
    m_Dir = QDir(path);
    const QStringList suffixes{m_CurrentTable == RECORDING_TABLE ? QStringLiteral(".mxf")
                                                                 : QStringLiteral(".f4v")};
    // The entry's full path as the lister gives it (names stay UTF-8 whatever the locale).
    for (const _tagDeivceFileInfo& e : FileInfoFilter::getFileInfoList(suffixes, path))
        addRowToDeviceTreeView(QFileInfo(e.filePath));
    // A newly chosen device starts with the newest entry first. Inside it the user's own column
    // and direction are applied again, which is needed because rows are inserted at the top in the
    // order they were read.
    if (resetOrder)
        m_pDeviceTree->sortByColumn(1, Qt::DescendingOrder);
    else
        m_pDeviceTree->sortByColumn(m_pDeviceTree->header()->sortIndicatorSection(),
                                    m_pDeviceTree->header()->sortIndicatorOrder());
    m_pDeviceTree->scrollToTop();
}

// Reads the open folder again without leaving it, keeping m_CurrentPath, m_Dir and the user's sort
// order. The device has to be mounted here as well.
void FileManagerExportWidget::updateDeviceData() {
    clearTableData();
    const QDir keep = m_Dir;
    const QStringList suffixes{m_CurrentTable == RECORDING_TABLE ? QStringLiteral(".mxf")
                                                                 : QStringLiteral(".f4v")};
    for (const _tagDeivceFileInfo& e : FileInfoFilter::getFileInfoList(suffixes, m_CurrentPath))
        addRowToDeviceTreeView(QFileInfo(e.filePath));
    m_pDeviceTree->sortByColumn(m_pDeviceTree->header()->sortIndicatorSection(),
                                m_pDeviceTree->header()->sortIndicatorOrder());
    m_pDeviceTree->scrollToTop();
    m_Dir = keep;
}

// The callers run this before they ask for the unmount or for the free space, whose reply
// unmounts. Later there would be no device behind the folder to read.
void FileManagerExportWidget::relistDeviceFolder() {
    if (!m_DeviceReady || m_CurrentPath.isEmpty())
        return;
    updateDeviceData();
}

// Adds one entry as row 0 and fills its name and date cells. Sorting is left to the caller, which
// does it once after adding a whole folder. If the model refuses the row, the entry is left out.
void FileManagerExportWidget::addRowToDeviceTreeView(const QFileInfo& fi) {
    if (!m_pDeviceModel->insertRows(0, 1, QModelIndex()))
        return;
    const QModelIndex name = m_pDeviceModel->index(0, 0, QModelIndex());
    const QModelIndex date = m_pDeviceModel->index(0, 1, QModelIndex());
    const QDateTime when = fi.lastModified();
    // Per-cell attributes need their column range declared on the row first.
    for (int key : {0, 1, 6, 7, 50})
        m_pDeviceModel->setAttributeMaxKey(key, 1, name);
    m_pDeviceModel->setAttribute(0, fi.fileName(), name);
    m_pDeviceModel->setAttribute(0, when.toString(kDeviceDate), date);
    // The date is stored twice: as text to the minute for display and here as the full QDateTime.
    // handleExportedFile() renews both when a file is overwritten.
    m_pDeviceModel->setAttribute(50, when, date);
    // A file's row reads as the list's text (what the drive holds is read, not greyed out); a tap on it
    // does nothing (slotDeviceRowSelected), as only a folder is chosen here.
    if (fi.isDir()) {
        // Attribute 35 marks a folder, and the tap handlers read it. It is set on the name cell
        // alone, so slotDeviceRowSelected() looks it up in column 0 even when the date was tapped.
        m_pDeviceModel->setAttribute(35, true, name);
        m_pDeviceModel->setAttribute(1, QIcon(QStringLiteral(":/Views/Parts_035_Enable")), name);
    }
    for (const QModelIndex& cell : {name, date})
        m_pDeviceModel->setAttribute(7, int(Qt::AlignLeft | Qt::AlignVCenter), cell);
    // Names may hold characters of the input language and use its font once one is set; dates keep
    // the normal font. changeTreeViewFont() must follow the same rule.
    m_pDeviceModel->setAttribute(6, sized(m_pInputFont ? m_pInputFont : m_pFont, 24), name);
    m_pDeviceModel->setAttribute(6, sized(m_pFont, 24), date);
    // Brings a file into view as it is exported. The methods that list a whole folder scroll back
    // to the top when they are done.
    m_pDeviceTree->scrollTo(name);
}

// Compares without regard to case, so CLIP.MXF finds clip.mxf and an overwritten file renews its
// row and does not get a second one. An invalid index means the name is not listed.
QModelIndex FileManagerExportWidget::indexOfExistedFile(QString name) {
    QModelIndex found;
    for (const QModelIndex& i : m_pDeviceTree->getAllModelIndex())
        if (m_pDeviceTree->getItemText(i).compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

// The cells carry their own fonts in attribute 6, set when a row is added. Rows already listed are
// therefore given the new fonts one by one, and the viewport is repainted.
void FileManagerExportWidget::changeTreeViewFont() {
    const int rows = m_pDeviceModel->rowCount(QModelIndex());
    for (int r = 0; r < rows; ++r) {
        m_pDeviceModel->setAttribute(6, sized(m_pInputFont ? m_pInputFont : m_pFont, 24),
                                     m_pDeviceModel->index(r, 0, QModelIndex()));
        m_pDeviceModel->setAttribute(6, sized(m_pFont, 24), m_pDeviceModel->index(r, 1, QModelIndex()));
    }
    m_pDeviceTree->viewport()->update();
}

// Changes the text of the selected entry, so the box can show the open subfolder in place of the
// device. m_SelectedName keeps the device's name for putting it back. Without a selection nothing
// happens, so the name has to be restored before the index is set to -1.
void FileManagerExportWidget::setComboText(const QString& text) {
    if (m_pDeviceCombo->currentIndex() >= 0)
        m_pDeviceCombo->setItemText(m_pDeviceCombo->currentIndex(), text);
}

// The common check of a mount reply. A failed mount clears the device and resets the page, and
// success stores identity and path for the unmount that follows. False tells the caller to stop; a
// missing reply changes nothing.
bool FileManagerExportWidget::mountOKGetDeviceData(FileManagerDefine::_tagDeviceMountCallBack* reply) {
    if (!reply)
        return false;
    if (reply->result != 0) {
        m_DeviceUUID.clear();
        m_MountPath.clear();
        clearDeviceDate();
        return false;
    }
    m_DeviceUUID = QString::fromStdWString(reply->deviceUUID);
    m_MountPath = reply->mountPath;
    return true;
}

// Opens a folder, and a tap on a file does nothing. The device is unmounted between actions, so
// the folder is read in the reply to a new mount.
void FileManagerExportWidget::slotDeviceRowSelected(QModelIndex index) {
    if (!index.isValid() || !m_pDeviceModel->getAttribute(35, index.sibling(index.row(), 0)).toBool())
        return;
    // Kept until that reply comes. The rows may have been rebuilt in between, so
    // slotMountOKDeviceClicked() tests the index again before using it.
    m_ClickIndex = index;
    mountDevice(&FileManagerExportWidget::slotMountOKDeviceClicked, m_DeviceUUID.toStdWString());
}

// The open folder no longer exists on the device. The device side is emptied and the list of
// devices is asked for again, so the user starts over from what is really plugged in.
void FileManagerExportWidget::folderVanished() {
    m_pDeviceCombo->clear();
    m_DeviceNameMap.clear();
    clearTableData();
    requestDeviceList();
    m_pDeviceCombo->setUSBEnabled(true);
    m_pBackButton->setEnabled(false);
    m_pBackButton->changeButtonState(BUTTON_STATE_DISABLED);
}

void FileManagerExportWidget::slotMountOKDeviceClicked() {
    drop(&ISubDiskController::signalsMountDeviceOK, &FileManagerExportWidget::slotMountOKDeviceClicked);
    FileManagerDefine::_tagDeviceMountCallBack* r =
        m_pDiskController ? m_pDiskController->getMountDeviceData() : nullptr;
    if (!mountOKGetDeviceData(r))
        return;
    if (!m_ClickIndex.isValid()) {
        LOG_EVENT(6, "UI/FileManagerExportWidget", 730, "%s",
                  "slotMountOKDeviceClicked m_ClickIndex invalid now");
        return;
    }
    const QModelIndex clicked = m_ClickIndex;
    if (m_pDeviceModel->getAttribute(35, clicked).toBool()) {
        const QString name = m_pDeviceTree->getItemText(clicked.sibling(clicked.row(), 0));
        m_CurrentPath = m_CurrentPath + QLatin1Char('/') + name;
        // m_Dir is still the folder that was on show when the row was tapped;
        // loadDeviceDataByPath() moves it to the new path further down. If it is gone, the listing
        // was out of date.
        if (!m_Dir.exists()) {
            folderVanished();
            return;
        }
        setComboText(name);
        loadDeviceDataByPath(m_CurrentPath, false);
        // The combo box has this flag on at the device's top folder and off inside a subfolder,
        // where the back button is on instead. The two are switched as a pair.
        m_pDeviceCombo->setUSBEnabled(false);
        m_pBackButton->setEnabled(true);
        m_pBackButton->changeButtonState(BUTTON_STATE_REST);
        LOG_USER_OPERATE(kModule, 200, "Select Device Folder %s", name.toUtf8().constData());
    }
    // The device stays mounted just long enough to be read. The unmount uses the path from this
    // reply and the identity stored from it.
    unmount(r->mountPath, UNMOUNT_TYPE_EXPORT, m_DeviceUUID.toStdWString());
}

void FileManagerExportWidget::slotBackButtonClicked() {
    mountDevice(&FileManagerExportWidget::slotMountOKBackButtonClicked, m_DeviceUUID.toStdWString());
}

// Goes up one folder. With the root /m/u and /m/u/A/B open, the first step lists /m/u/A and shows
// A in the combo box; the second reaches the root, shows the device's name again and turns the
// back button off.
void FileManagerExportWidget::slotMountOKBackButtonClicked() {
    drop(&ISubDiskController::signalsMountDeviceOK, &FileManagerExportWidget::slotMountOKBackButtonClicked);
    FileManagerDefine::_tagDeviceMountCallBack* r =
        m_pDiskController ? m_pDiskController->getMountDeviceData() : nullptr;
    if (!mountOKGetDeviceData(r))
        return;
    m_Dir = QDir(m_CurrentPath);
    const int slash = m_CurrentPath.lastIndexOf(QLatin1Char('/'));
    // A path without a slash is kept as it is; cutting at -1 is not tried.
    m_CurrentPath = slash < 0 ? m_CurrentPath : m_CurrentPath.left(slash);
    m_Dir.cdUp();
    if (!m_Dir.exists()) {
        folderVanished();
        return;
    }
    const bool atTop = m_DeviceRootPath == m_CurrentPath;
    setComboText(atTop ? m_SelectedName : m_Dir.dirName());
    // Does not list the root of the file system, which lies above the device's own folder.
    if (!m_Dir.isRoot()) {
        loadDeviceDataByPath(m_CurrentPath, false);
        if (atTop) {
            m_pDeviceCombo->setUSBEnabled(true);
            m_pBackButton->setEnabled(false);
            m_pBackButton->changeButtonState(BUTTON_STATE_DISABLED);
        }
    }
    unmount(r->mountPath, UNMOUNT_TYPE_EXPORT, m_DeviceUUID.toStdWString());
    LOG_USER_OPERATE(kModule, 200, "%s", "Tap Return Button");
}

void FileManagerExportWidget::backButtonPressed() {
    m_pBackButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void FileManagerExportWidget::backButtonReleased() {
    // A button turned off in the meantime keeps its disabled picture. Setting the rest picture
    // without this test would make it look ready for a tap.
    if (m_pBackButton->isEnabled())
        m_pBackButton->changeButtonState(BUTTON_STATE_REST);
}

void FileManagerExportWidget::refreshListingForCategory() {
    // The device was unmounted after the last action, so it is mounted again to read the open
    // folder with the other category's suffix.
    mountDevice(&FileManagerExportWidget::slotMountOKUpdateActiveTab, m_DeviceUUID.toStdWString());
}

void FileManagerExportWidget::slotMountOKUpdateActiveTab() {
    drop(&ISubDiskController::signalsMountDeviceOK, &FileManagerExportWidget::slotMountOKUpdateActiveTab);
    FileManagerDefine::_tagDeviceMountCallBack* r =
        m_pDiskController ? m_pDiskController->getMountDeviceData() : nullptr;
    if (!mountOKGetDeviceData(r))
        return;
    const QDir keep = m_Dir;
    loadDeviceDataByPath(m_CurrentPath, false);
    m_Dir = keep;
    unmount(r->mountPath, UNMOUNT_TYPE_EXPORT, m_DeviceUUID.toStdWString());
}

// Reads the folder again so that the dates on show are made anew. Without a device there is
// nothing to read, and no mount is asked for.
void FileManagerExportWidget::slotUpdateDateTimeData() {
    if (m_DeviceUUID.isEmpty())
        return;
    mountDevice(&FileManagerExportWidget::slotMountOKUpdateDateTimeData, m_DeviceUUID.toStdWString());
}

void FileManagerExportWidget::slotMountOKUpdateDateTimeData() {
    drop(&ISubDiskController::signalsMountDeviceOK, &FileManagerExportWidget::slotMountOKUpdateDateTimeData);
    FileManagerDefine::_tagDeviceMountCallBack* r =
        m_pDiskController ? m_pDiskController->getMountDeviceData() : nullptr;
    if (!mountOKGetDeviceData(r))
        return;
    updateDeviceData();
    unmount(r->mountPath, UNMOUNT_TYPE_EXPORT, m_DeviceUUID.toStdWString());
}

// Hears that another view unmounted a device. If the reply names no device or the one in use here,
// nothing changes, since this page mounts its device again for each action. If it names another,
// the page gives up its own device and goes back to no selection.
void FileManagerExportWidget::slotDoUnmount() {
    FileManagerDefine::_tagDeviceUnmountCallBack* r =
        m_pDiskController ? m_pDiskController->getTagDeviceUnmountCallBack() : nullptr;
    if (!r || (r->unmountType != UNMOUNT_TYPE_FILEMANAGER && r->unmountType != UNMOUNT_TYPE_IMPORT))
        return;
    // The controller names the device of its last unmount request in the path field.
    if (r->path.empty() || QString::fromStdWString(r->path) == m_DeviceUUID)
        return;
    m_DeviceUUID.clear();
    m_MountPath.clear();
    m_pDeviceCombo->setUSBEnabled(true);
    // While the entry is still selected its text is set back from a subfolder's name to the
    // device's. After the next line setComboText() would have no entry to change.
    setComboText(m_SelectedName);
    m_pDeviceCombo->setCurrentIndex(-1);
    setExportButtonEnabled(false);
    m_DeviceReady = false;
    m_pBackButton->setEnabled(false);
    m_pBackButton->changeButtonState(BUTTON_STATE_DISABLED);
    m_Dir = QDir();
    clearTableData();
    m_pRemainLabel->hide();
    m_pRemainBar->hide();
}

void FileManagerExportWidget::slotFormatDeviceDiskNotify() {
    FileManagerDefine::_tagDeviceFormatNotify* n =
        m_pDiskController ? m_pDiskController->getFormatDeviceDiskData() : nullptr;
    // Formatting sends progress reports, and just the finished one matters. It is compared with
    // the device of the last mount reply; formatting another device leaves this page alone.
    if (!n || n->msgType != 0 || !finished(n->progress) || n->wstrName != m_MountedDeviceUUID)
        return;
    m_pDeviceCombo->clear();
    m_DeviceNameMap.clear();
    m_MountPathMap.clear();
    setExportButtonEnabled(false);
    m_DeviceReady = false;
    m_pDeviceCombo->setUSBEnabled(true);
    clearTableData();
    m_pRemainLabel->hide();
    m_pRemainBar->hide();
}

// Resets the device side but leaves m_DeviceUUID and m_MountPath as they are, so callers clear
// these two first. With a stale identity a later tap on a category would try to mount a device
// that is gone.
void FileManagerExportWidget::clearDeviceDate() {
    m_DeviceReady = false;
    m_DeviceRootPath.clear();
    clearTableData();
    m_pRemainLabel->hide();
    m_pRemainBar->hide();
    m_pDeviceCombo->setUSBEnabled(true);
    setComboText(m_SelectedName);
    m_pDeviceCombo->setCurrentIndex(-1);
    m_Dir = QDir();
    setExportButtonEnabled(false);
    m_pBackButton->setEnabled(false);
    m_pBackButton->changeButtonState(BUTTON_STATE_DISABLED);
}

// Retry takes m_MountedDeviceUUID, stored from the failed reply, because m_DeviceUUID was cleared
// by the failure. Another refusal leads back to the same box through slotMountDeviceOK().
void FileManagerExportWidget::slotDeviceLockedMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_2020)
        return;
    unlisten(&FileManagerExportWidget::slotDeviceLockedMsg);
    if (param.closeType == kRetry)
        mountDevice(&FileManagerExportWidget::slotMountDeviceOK, m_MountedDeviceUUID);
}

void FileManagerExportWidget::slotDeviceFaildMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID == ID_2008)
        unlisten(&FileManagerExportWidget::slotDeviceFaildMsg);
}

void FileManagerExportWidget::slotEmptyDeviceMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_2019)
        return;
    unlisten(&FileManagerExportWidget::slotEmptyDeviceMsg);
    // Retry leaves m_ListRequested set, so a second empty list raises the box again. With another
    // answer the user has given up, and later empty replies stay silent.
    if (param.closeType == kRetry)
        requestDeviceList();
    else
        m_ListRequested = false;
}

// ---- export run ---------------------------------------------------------------------------------

void FileManagerExportWidget::exportButtonPressed() {
    m_pExportButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void FileManagerExportWidget::exportButtonReleased() {
    if (m_pExportButton->isEnabled())
        m_pExportButton->changeButtonState(BUTTON_STATE_REST);
}

void FileManagerExportWidget::slotExportButtonClicked() {
    // Copying needs the device mounted, so the click just asks for the mount. The checks are
    // collected later, in slotMountOKExportButtonClicked().
    mountDevice(&FileManagerExportWidget::slotMountOKExportButtonClicked, m_DeviceUUID.toStdWString());
}

// Decides whether the export can start: first the mount result, then the free space, then the
// number of files. When it starts, the device is left mounted for the whole run, and
// exportNotify() asks for the unmount at the end.
void FileManagerExportWidget::slotMountOKExportButtonClicked() {
    drop(&ISubDiskController::signalsMountDeviceOK, &FileManagerExportWidget::slotMountOKExportButtonClicked);
    FileManagerDefine::_tagDeviceMountCallBack* r =
        m_pDiskController ? m_pDiskController->getMountDeviceData() : nullptr;
    if (!r)
        return;
    m_DeviceUUID = QString::fromStdWString(r->deviceUUID);
    m_MountPath = r->mountPath;
    if (r->result == 3) {
        raise(ID_3028, &FileManagerExportWidget::slotBeforeExportShow_3028);
        return;
    }
    if (r->result == 16) {
        raise(ID_3019, &FileManagerExportWidget::slotBeforeExportShow_3019);
        return;
    }
    // A device that is busy or failed to mount has no mount behind its folder: copying there would
    // write into the bare mount folder on the internal disk.
    if (r->result != 0) {
        raise(ID_2008, &FileManagerExportWidget::slotDeviceFaildMsg);
        return;
    }
    // The figure comes from the last free-space reply or export report and is not measured again
    // here. A value of 0 counts as full.
    if (m_RemainKB < kEpsilon) {
        raise(ID_2053, &FileManagerExportWidget::slotDeviceAlreadyFullMsg);
        return;
    }
    // Collected from the checks as they are now, since they may have changed while the mount was
    // under way. It also renews m_ExportCount for the questions during the run.
    setExportFileInfo();
    if (m_ExportSet.size() > kMaxFiles)
        raise(ID_1024, &FileManagerExportWidget::slotOverNumMessage);
    else
        exportFiles();
    LOG_USER_OPERATE(kModule, 200, "%s", "Tap Export Button");
}

void FileManagerExportWidget::slotOverNumMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_1024)
        return;
    // Yes exports as many as allowed: with 320 checked, 20 entries are taken from the end of the
    // set and 300 are copied. The files dropped stay checked in the list, ready for another run.
    // Another answer starts nothing.
    if (param.closeType == kYes) {
        while (m_ExportSet.size() > kMaxFiles)
            m_ExportSet.erase(std::prev(m_ExportSet.end()));
        exportFiles();
    }
    unlisten(&FileManagerExportWidget::slotOverNumMessage);
}

void FileManagerExportWidget::exportFiles() {
    // An empty set would hand the controller an empty list of files, and no progress report could
    // then be counted on to end the run.
    if (!m_pExportController || m_ExportSet.isEmpty())
        return;
    std::wstring destination = m_CurrentPath.toStdWString();
    // The array passed on below lives until this method returns, so whatever is needed later has
    // to be copied out of it during the call.
    std::vector<int> ids;
    for (int id : m_ExportSet)
        ids.push_back(id);
    std::wstring identity = m_DeviceUUID.toStdWString();
    if (m_CurrentTable == RECORDING_TABLE)
        m_pExportController->exportRecording(destination, ids.data(), static_cast<int>(ids.size()), identity);
    else
        m_pExportController->exportStreaming(destination, ids.data(), static_cast<int>(ids.size()), identity);
}

void FileManagerExportWidget::slotExportRecordingNotify() {
    if (m_pDiskController)
        m_pDiskController->closeMsgBox();
    exportNotify(RECORDING_TABLE,
                 m_pExportController ? m_pExportController->getExportRecordingData() : nullptr);
}

void FileManagerExportWidget::slotExportStreamingNotify() {
    if (m_pDiskController)
        m_pDiskController->closeMsgBox();
    exportNotify(STREAMING_TABLE,
                 m_pExportController ? m_pExportController->getExportStreamingData() : nullptr);
}

// Follows a run from report to report. A finished file leaves the set and joins the device list,
// the free space and the percentage are renewed, and the report that reaches 1 closes the run by
// asking for the unmount.
void FileManagerExportWidget::exportNotify(_enumSelectedTable table, FileManagerDefine::_tagExportNotify* n) {
    if (!n)
        return;
    // Works on a copy, because the steps below call back into the controllers and the values must
    // stay the same to the end.
    const FileManagerDefine::_tagExportNotify notice = *n;
    // The first report of a run connects the Cancel answer of the progress box. The flag spares
    // the later reports this step and is reset when the progress closes, so the next run connects
    // again.
    if (!m_ProgressConnected) {
        listen(&FileManagerExportWidget::slotExportingCancelMsg);
        m_ProgressConnected = true;
    }
    VXTreeView* view = tree(table);
    if (notice.msgType == FileManagerDefine::MSG_TYPE_FILE_DONE) {
        m_ExportingFileId = notice.ID;
        handleExportedFile(table, notice.ID);
        setTotalSize(view);
        m_LastStatus = FileManagerDefine::MSG_TYPE_FILE_DONE;
    }
    m_RemainKB = notice.remainDiskSize;
    m_UsedRatio = notice.usedDiskPercent;
    refreshDeviceRemainInfo(m_RemainKB, m_UsedRatio);
    // Remembered so that the closing report, if it carries this ID, does not treat the skipped
    // file as copied.
    if (notice.msgType == FileManagerDefine::MSG_TYPE_FILE_SKIPPED)
        m_SkippedFileId = notice.ID;
    if (!finished(notice.percent)) {
        // Cut to whole percent: 0.426 gives 42. Reports that do not change this number post
        // nothing, which keeps a stream of small steps from flooding the message box. Since
        // m_LastPercent is -1 between runs, 0 is posted too.
        const int value = static_cast<int>(notice.percent * 100);
        if (value != m_LastPercent) {
            post(ID_0010, QString::number(value));
            m_LastPercent = value;
        }
        return;
    }
    // If the run finished in its first report, m_LastPercent is still -1, and 0 is posted in its
    // place.
    post(ID_0010, 15, QString::number(qMax(m_LastPercent, 0)));
    // The closing report may stand for the last file. A skipped file must not be unchecked and
    // listed as copied; for an ID that is not in the set handleExportedFile() does nothing.
    if (notice.ID == m_SkippedFileId)
        m_SkippedFileId = -1;
    else
        handleExportedFile(table, notice.ID);
    m_ExportingFileId = -1;
    m_LastStatus = 0;
    // The folder as the drive holds it now, read while the export still keeps it mounted: the last
    // file's own notice is the end notice, which names no file, so the rows added file by file miss it.
    relistDeviceFolder();
    setExportButtonEnabled(hasChecked(view));
    setTotalSize(view);
    // Connected before the unmount is asked for, since its reply is what ends the run. The
    // completion message waits for that, so it appears after the device has been released.
    once(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotExportUnmount);
    unmount(m_MountPath, UNMOUNT_TYPE_EXPORT, m_DeviceUUID.toStdWString());
}

// Takes a copied file out of the run: out of the set, unchecked in its list and shown in the
// device list. An ID that is not in the set is ignored, so a file reported twice is handled once.
void FileManagerExportWidget::handleExportedFile(_enumSelectedTable table, int id) {
    // The set's entry by its id; the row is looked up afresh, as a list load may have rebuilt the rows.
    auto entry = m_ExportSet.end();
    for (auto it = m_ExportSet.begin(); it != m_ExportSet.end(); ++it)
        if (it.value() == id) {
            entry = it;
            break;
        }
    if (entry == m_ExportSet.end())
        return;
    m_ExportSet.erase(entry);
    VXTreeView* view = tree(table);
    QModelIndex row;
    Info* r = nullptr;
    for (const QModelIndex& i : view->getAllModelIndex()) {
        Info* candidate = item(view, i);
        if (candidate && candidate->iID == id) {
            row = i;
            r = candidate;
            break;
        }
    }
    if (!r)
        return;
    view->setCheckState({row}, Qt::Unchecked);
    const QString name = QString::fromStdWString(r->wstrName);
    const QModelIndex existing = indexOfExistedFile(name);
    // An overwritten file keeps its row. The name is written again because its case may differ,
    // and the date is read from the new file, once as text and once as a full date.
    if (existing.isValid()) {
        m_pDeviceTree->setItemText(existing.sibling(existing.row(), 0), name);
        const QDateTime when = QFileInfo(m_Dir, name).lastModified();
        const QModelIndex date = existing.sibling(existing.row(), 1);
        m_pDeviceTree->setItemText(date, when.toString(kDeviceDate));
        m_pDeviceModel->setAttribute(50, when, date);
    } else {
        addRowToDeviceTreeView(QFileInfo(m_Dir, name));
    }
}

void FileManagerExportWidget::slotExportUnmount() {
    FileManagerDefine::_tagDeviceUnmountCallBack* r =
        m_pDiskController ? m_pDiskController->getTagDeviceUnmountCallBack() : nullptr;
    // Another view's unmount reply is not this export's end.
    if (!r || r->unmountType != UNMOUNT_TYPE_EXPORT)
        return;
    // Dropped after the test above, so that a reply of another type leaves this slot waiting for
    // its own.
    drop(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotExportUnmount);
    unlisten(&FileManagerExportWidget::slotExportingCancelMsg);
    m_LastPercent = -1;
    m_ProgressConnected = false;
    // For the progress box 200 is not a percentage but the sign to close; real values go up to
    // 100.
    post(ID_0010, QStringLiteral("200"));
    raise(ID_0012, &FileManagerExportWidget::slotExportCompleteMsg);
}

// Cancel in the progress box does not stop the run yet. Copying is paused while the user is asked
// to confirm, and this slot stays connected in case the user resumes and cancels again later.
void FileManagerExportWidget::slotExportingCancelMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_0010 || param.closeType != kCancel)
        return;
    if (m_pExportController)
        m_pExportController->exportPause();
    raise(ID_1011, &FileManagerExportWidget::slotCancelConfirmMsg);
}

void FileManagerExportWidget::slotCancelConfirmMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_1011)
        return;
    unlisten(&FileManagerExportWidget::slotCancelConfirmMsg);
    if (param.closeType == kYes) {
        doCancelExport();
    } else if (param.closeType == kNo) {
        // The run goes on. The last percentage is posted again because exportNotify() posts
        // nothing until the number changes; -1 means no figure has been shown yet.
        if (m_pExportController)
            m_pExportController->exportResume();
        if (m_LastPercent != -1)
            post(ID_0010, QString::number(m_LastPercent));
        if (ISubMessageController* m = messages())
            m->showBar(true);
    }
}

// Starts the chain that ends a run early: the controller confirms to slotDoCancelOK(), the free
// space is asked for, its reply unmounts, and slotCancelShow_0011() reports the end. ID_0044 gets
// 1 here and 0 at the end of the chain.
void FileManagerExportWidget::doCancelExport() {
    post(ID_0044, QStringLiteral("1"));
    if (m_pExportController) {
        connect(m_pExportController, &ISubExportController::signalsDoCancelOK, this,
                &FileManagerExportWidget::slotDoCancelOK, Qt::UniqueConnection);
        m_pExportController->doCancel();
    }
    m_ExportingFileId = -1;
    m_LastStatus = 0;
}

// Closes the progress box and resets what belongs to one run. Without the flag and the percentage
// being reset, the next run would not connect its Cancel answer and could leave out its first
// figure.
void FileManagerExportWidget::closeProgress() {
    unlisten(&FileManagerExportWidget::slotExportingCancelMsg);
    post(ID_0010, QStringLiteral("200"));
    m_LastPercent = -1;
    m_ProgressConnected = false;
}

void FileManagerExportWidget::slotDoCancelOK() {
    disconnect(m_pExportController, &ISubExportController::signalsDoCancelOK, this,
               &FileManagerExportWidget::slotDoCancelOK);
    FileManagerDefine::_tagCancelCallbackInfo* r = m_pExportController->getDoCancelData();
    // The progress box is closed when the controller reports type 0. The steps after this block
    // run in either case, so the device is still released.
    if (r && r->msgType == 0) {
        setTotalSize(currentTree());
        closeProgress();
    }
    // The files copied before the cancel stay on the drive, the one cut short does not.
    relistDeviceFolder();
    // Both connections are made before the request, as they form one chain: the free-space reply
    // asks for the unmount, and the reply to that unmount runs slotCancelShow_0011().
    once(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotCancelShow_0011);
    once(&ISubDiskController::signalsGetDeviceDiskRemainInfoOK,
         &FileManagerExportWidget::slotGetDeviceDiskRemainInfoOK);
    if (m_pDiskController) {
        std::wstring identity = m_DeviceUUID.toStdWString();
        m_pDiskController->getDeviceDiskRemainInfo(identity);
    }
}

// The quiet form of slotDoCancelOK(), used after the user closed the disk-full box with Ok. The
// progress box was already closed there, and the chain ends in slotCancelNotShow_0011(), without
// the cancelled notice.
void FileManagerExportWidget::slotDoCancelOKNotShow_0011() {
    disconnect(m_pExportController, &ISubExportController::signalsDoCancelOK, this,
               &FileManagerExportWidget::slotDoCancelOKNotShow_0011);
    FileManagerDefine::_tagCancelCallbackInfo* r = m_pExportController->getDoCancelData();
    if (r && r->msgType == 0)
        setTotalSize(currentTree());
    once(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotCancelNotShow_0011);
    once(&ISubDiskController::signalsGetDeviceDiskRemainInfoOK,
         &FileManagerExportWidget::slotGetDeviceDiskRemainInfoOK);
    if (m_pDiskController) {
        std::wstring identity = m_DeviceUUID.toStdWString();
        m_pDiskController->getDeviceDiskRemainInfo(identity);
    }
}

void FileManagerExportWidget::slotCancelShow_0011() {
    FileManagerDefine::_tagDeviceUnmountCallBack* r =
        m_pDiskController ? m_pDiskController->getTagDeviceUnmountCallBack() : nullptr;
    // Unmounts of other views arrive through the same signal. Until one with this page's tag
    // comes, the slot stays connected and waits.
    if (!r || r->unmountType != UNMOUNT_TYPE_EXPORT)
        return;
    drop(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotCancelShow_0011);
    post(ID_0044, QStringLiteral("0"));
    raise(ID_0011, &FileManagerExportWidget::slotCancelFinishedMsg);
}

// Ends a cancel without the notice ID_0011, because the user has already been told by an error box
// why the export stopped.
void FileManagerExportWidget::slotCancelNotShow_0011() {
    FileManagerDefine::_tagDeviceUnmountCallBack* r =
        m_pDiskController ? m_pDiskController->getTagDeviceUnmountCallBack() : nullptr;
    if (!r || r->unmountType != UNMOUNT_TYPE_EXPORT)
        return;
    drop(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotCancelNotShow_0011);
    post(ID_0044, QStringLiteral("0"));
}

void FileManagerExportWidget::raiseOverwrite() {
    // The box type depends on the number of files at the start of the run, not on how many are
    // left: 12 for a single file, 7 for more. slotCancelMessage() calls this again, so the name is
    // taken from m_OverwriteName.
    raise(ID_1022, &FileManagerExportWidget::slotOverWriteMessage, m_ExportCount == 1 ? 12 : 7,
          m_OverwriteName);
}

// Turns an error of the running export into a message with a slot for its answer. The slot then
// tells the controller how to go on: overwrite, skip or cancel.
void FileManagerExportWidget::slotHandleExportingException() {
    FileManagerDefine::_tagFileManagerErrorMsgParam* e =
        m_pExportController ? m_pExportController->getExportErrorCallBack() : nullptr;
    if (!e)
        return;
    const QString name = QString::fromStdWString(e->wstrName);
    using W = FileManagerExportWidget;
    switch (e->msgType) {
    case FileManagerDefine::MSG_TYPE_FAT_FILE_TOO_LARGE:
        raise(ID_2066, &W::slotDeviceSizeOver4G);
        break;
    case FileManagerDefine::MSG_TYPE_DEVICE_ERROR:
        raise(ID_3028, &W::slotReadOnlyMsg);
        break;
    case FileManagerDefine::MSG_TYPE_DEVICE_ERROR_HFS:
        raise(ID_3026, &W::slotReadOnlyMsgOnHFSPlus);
        break;
    case FileManagerDefine::MSG_TYPE_FILE_EXIST:
        // Stored in a member because the question may have to be asked a second time, after the
        // controller's error data has served its purpose.
        m_OverwriteName = name;
        raiseOverwrite();
        break;
    case FileManagerDefine::MSG_TYPE_DEVICE_GONE:
        raise(ID_3019, &W::slotDeviceNotExistMsg);
        break;
    case FileManagerDefine::MSG_TYPE_DISK_FULL:
        // With one file the box is of type 8; with several the default box for this message is
        // used. slotDeviceFullMsg() takes the answers of both.
        if (m_ExportCount == 1)
            raise(ID_2018, &W::slotDeviceFullMsg, 8, name);
        else
            raise(ID_2018, &W::slotDeviceFullMsg, name);
        break;
    case FileManagerDefine::MSG_TYPE_NO_SPACE:
        raise(ID_2018, &W::slotDeviceFullMsg, 8, name);
        break;
    default:
        break;
    }
}

// Passes the answer on to the controller. The slot is taken off first, since a Cancel that is not
// confirmed asks the same question again and connects it anew.
void FileManagerExportWidget::slotOverWriteMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_1022)
        return;
    unlisten(&FileManagerExportWidget::slotOverWriteMessage);
    ISubExportController* e = m_pExportController;
    if (!e)
        return;
    switch (param.closeType) {
    case kYes:
        e->exportExistErrorOverWriteOne();
        break;
    case kYesToAll:
        e->exportExistErrorOverWriteAll();
        break;
    case kSkip:
        e->exportExistErrorSkipOne();
        break;
    case kSkipToAll:
        e->exportExistErrorSkipAll();
        break;
    case kCancel:
        // As with Cancel in the progress box, copying is paused until the user confirms. The
        // confirmation has its own slot, because No has to lead back to the overwrite question.
        e->exportPause();
        raise(ID_1011, &FileManagerExportWidget::slotCancelMessage);
        break;
    default:
        break;
    }
}

// Shares ID_1011 with slotCancelConfirmMsg(), but the file in question still has no answer: No
// raises the overwrite question again where the other slot resumes copying.
void FileManagerExportWidget::slotCancelMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_1011)
        return;
    unlisten(&FileManagerExportWidget::slotCancelMessage);
    if (param.closeType == kYes)
        doCancelExport();
    else if (param.closeType == kNo)
        raiseOverwrite();
}

void FileManagerExportWidget::slotDeviceFullMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_2018)
        return;
    if (m_pDiskController)
        m_pDiskController->closeMsgBox();
    unlisten(&FileManagerExportWidget::slotDeviceFullMsg);
    switch (param.closeType) {
    case kSkip:
        if (m_pExportController)
            m_pExportController->exportDiskFullErrorSkipOne();
        break;
    case kSkipToAll:
        if (m_pExportController)
            m_pExportController->exportDiskFullErrorSkipAll();
        break;
    case kCancel:
        doCancelExport();
        break;
    // Ok ends the export without a further question. The progress box is closed at once, and the
    // confirmation goes to slotDoCancelOKNotShow_0011(), so no cancelled notice follows the error
    // just read.
    case kOk:
        closeProgress();
        post(ID_0044, QStringLiteral("1"));
        if (m_pExportController) {
            connect(m_pExportController, &ISubExportController::signalsDoCancelOK, this,
                    &FileManagerExportWidget::slotDoCancelOKNotShow_0011, Qt::UniqueConnection);
            m_pExportController->doCancel();
        }
        m_ExportingFileId = -1;
        m_LastStatus = 0;
        break;
    default:
        break;
    }
}

void FileManagerExportWidget::slotDeviceNotExistMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_3019)
        return;
    if (m_pDiskController)
        m_pDiskController->closeMsgBox();
    closeProgress();
    post(ID_0044, QStringLiteral("1"));
    // The cancel is sent without a slot for its confirmation: with the device gone there is no
    // folder to list again and no free space to ask for.
    if (m_pExportController)
        m_pExportController->doCancel();
    m_ExportingFileId = -1;
    m_LastStatus = 0;
    m_DeviceUUID.clear();
    m_MountPath.clear();
    // Needs the two members above cleared first, because it leaves them alone itself.
    clearDeviceDate();
    // The unmount is asked for the sake of its reply: slotCancelNotShow_0011() then posts ID_0044
    // with 0, the counterpart of the 1 posted above.
    once(&ISubDiskController::signalsDoUnmount, &FileManagerExportWidget::slotCancelNotShow_0011);
    unmount(m_MountPath, UNMOUNT_TYPE_EXPORT, std::wstring());
    unlisten(&FileManagerExportWidget::slotDeviceNotExistMsg);
}

void FileManagerExportWidget::slotReadOnlyMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_3028)
        return;
    unlisten(&FileManagerExportWidget::slotReadOnlyMsg);
    // The answer is not looked at: whichever way the box is closed, the export is cancelled. The
    // same holds for the two slots that follow.
    doCancelExport();
}

void FileManagerExportWidget::slotReadOnlyMsgOnHFSPlus(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_3026)
        return;
    unlisten(&FileManagerExportWidget::slotReadOnlyMsgOnHFSPlus);
    doCancelExport();
}

void FileManagerExportWidget::slotDeviceSizeOver4G(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_2066)
        return;
    unlisten(&FileManagerExportWidget::slotDeviceSizeOver4G);
    doCancelExport();
}

void FileManagerExportWidget::flashProgress() {
    // The progress box opens at 0 beside the cancelled notice and closes 200 ms later; the GUI thread
    // keeps running meanwhile.
    post(ID_0010, QStringLiteral("0"));
    if (ISubMessageController* m = messages())
        m->postMessage(ID_0011);
    // With this as context the timer's call is dropped if the widget is destroyed within the 200
    // ms, so the lambda does not run on a deleted object.
    QTimer::singleShot(kFlashMs, this, [this] { post(ID_0010, QStringLiteral("200")); });
}

// Answers the refusal before a run has started, while slotReadOnlyMsg() serves the same ID during
// one. There is nothing to cancel here, so the progress box just opens and closes beside the
// notice.
void FileManagerExportWidget::slotBeforeExportShow_3028(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_3028)
        return;
    if (m_pDiskController)
        m_pDiskController->closeMsgBox();
    unlisten(&FileManagerExportWidget::slotBeforeExportShow_3028);
    flashProgress();
}

void FileManagerExportWidget::slotBeforeExportShow_3019(MessageDefine::tagCloseParam param) {
    if (param.messageID != ID_3019)
        return;
    if (m_pDiskController)
        m_pDiskController->closeMsgBox();
    unlisten(&FileManagerExportWidget::slotBeforeExportShow_3019);
    flashProgress();
    // Cleared here because clearDeviceDate() does not touch these two. With the identity left in
    // place, the page would go on trying to mount a device that was reported as not usable.
    m_DeviceUUID.clear();
    m_MountPath.clear();
    clearDeviceDate();
}

// Closing this box calls for no action. The slot is there to take itself off again, so that it
// does not stay connected after the message is gone; the two slots below do the same for theirs.
void FileManagerExportWidget::slotDeviceAlreadyFullMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID == ID_2053)
        unlisten(&FileManagerExportWidget::slotDeviceAlreadyFullMsg);
}

void FileManagerExportWidget::slotExportCompleteMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID == ID_0012)
        unlisten(&FileManagerExportWidget::slotExportCompleteMsg);
}

void FileManagerExportWidget::slotCancelFinishedMsg(MessageDefine::tagCloseParam param) {
    if (param.messageID == ID_0011)
        unlisten(&FileManagerExportWidget::slotCancelFinishedMsg);
}
