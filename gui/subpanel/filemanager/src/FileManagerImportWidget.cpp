/*
 * Shows the library's lists beside a browser for a storage device and imports the files ticked
 * there. Work on the device runs in cycles: a slot asks the disk controller for a mount, a
 * continuation slot runs on signalsMountDeviceOK, reads the folder and asks for the unmount.
 * Ticked paths gather in m_importFileList, and a run works on a copy of it while the import
 * controller reports files, errors and the end by signals. Answers to message boxes come back
 * through slots that steer that controller. The device's UUID, paths and name maps are shared by
 * all these steps.
 */
#include <subpanelfilemanager/FileManagerImportFactory.h>
#include <subpanelfilemanager/FileManagerImportWidget.h>

#include <subpanelcommon/FileInfoFilter.h>
#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubImportController.h>

#include <subpanelshell/SubMessageController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <cmnfw/ILogManager.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cstring>

// Column 1 is the one the tables are sorted by, newest first, so it is typed as date and time;
// other columns have no special type.
VXModelDataFactory::VXDataType FileManagerImportFactory::getColumnDataType(int column) {
    return column == 1 ? VXDataType_DateTime : VXDataType_None;
}

namespace {
using W = FileManagerImportWidget;
namespace MD = MessageDef;
constexpr const char* kModule = "File Manager-Import";
constexpr const char* kSysModule = "UI/FileManagerImportWidget";
constexpr int kThumbWidth = 240;
constexpr int kThumbHeight = 135;
// One raw movie still: 240 * 135 pixels of 4 bytes are 129600 bytes. The constructor gives
// m_pThumbnailBuffer this size, and showMovieFrame() reads no more than that.
constexpr int kRawBytes = kThumbWidth * kThumbHeight * 4;
constexpr int kMaxImport = 300;
// The mount result that counts as a failure. Other results are taken as mounted.
constexpr int kFailedMount = 16;
// The import controller's longest wait for a still (100 checks 200 ms apart), and a second more.
constexpr int kStillWaitMs = 100 * 200 + 1000;
const char* const kButtonSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_"
    "Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_"
    "Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:Button_48selected_Disabled_"
    "Right";
const char* const kComboSkin =
    "ComboBox:Combo_Rest_Left:Combo_Rest_Center:Combo_Rest_Right:Combo_Pressed_Left:"
    "Combo_Pressed_Center:Combo_Pressed_Right:Textbox_Readonly_Left:Textbox_"
    "Readonly_Center:Textbox_Readonly_Right";
// The order is that of the category enum: the same number picks the button, the library table and
// the text. The macro marks the strings for translation only; tr() looks them up when a button is
// labelled.
const char* const kCategoryText[W::kTables] = {
    QT_TRANSLATE_NOOP("FileManagerImportWidget", "Still"),
    QT_TRANSLATE_NOOP("FileManagerImportWidget", "Movie"),
    QT_TRANSLATE_NOOP("FileManagerImportWidget", "Logo"),
    QT_TRANSLATE_NOOP("FileManagerImportWidget", "Font"),
    QT_TRANSLATE_NOOP("FileManagerImportWidget", "Titler Template")};
// Names for the operation log, in the same order. They are not translated, so the log reads alike
// in each interface language.
const char* const kCategoryLog[W::kTables] = {"Title", "Movie", "Logo", "Font", "Titler Template"};
// Every access to the device runs under this lock, so one mount reply is worked on at a time.
QMutex g_mountMutex;

// The text goes through "%s" because it can hold file names, and a percent sign in one would
// otherwise be read as a format.
void log(const QString& text, const char* module = kModule) {
    LOG_USER_OPERATE(module, 200, "%s", text.toUtf8().constData());
}
void sysLog(const QString& text) {
    LOG_EVENT(6, kSysModule, 730, "%s", text.toUtf8().constData());
}
// The names of the boxes this view posts or answers, as the operation log writes them.
QString idName(int id) {
    // Built on the first call and kept. A box missing from the map is logged as "ID_?", so a newly
    // posted box needs an entry here to be found in the log.
    static const QMap<int, const char*> names = {
        {MD::ID_0004, "ID_0004"}, {MD::ID_0005, "ID_0005"}, {MD::ID_0006, "ID_0006"},
        {MD::ID_1002, "ID_1002"}, {MD::ID_1003, "ID_1003"}, {MD::ID_1007, "ID_1007"},
        {MD::ID_1020, "ID_1020"}, {MD::ID_1032, "ID_1032"}, {MD::ID_2008, "ID_2008"},
        {MD::ID_2014, "ID_2014"}, {MD::ID_2015, "ID_2015"}, {MD::ID_2016, "ID_2016"},
        {MD::ID_2019, "ID_2019"}, {MD::ID_2041, "ID_2041"}, {MD::ID_2052, "ID_2052"},
        {MD::ID_2054, "ID_2054"}, {MD::ID_2055, "ID_2055"}, {MD::ID_2056, "ID_2056"},
        {MD::ID_2057, "ID_2057"}, {MD::ID_2067, "ID_2067"}, {MD::ID_3001, "ID_3001"},
        {MD::ID_3018, "ID_3018"}, {MD::ID_3027, "ID_3027"}, {MD::ID_3029, "ID_3029"}};
    return QString::fromLatin1(names.value(id, "ID_?"));
}

// Gives null when no event filter is installed, which callers have to test.
VXLockObject* lockObject() {
    APPEventFilter* filter = APPEventFilter::instance();
    return filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
}

QImage checkerFallback() {
    // Two greys in 15-pixel squares, as the resource picture shows them.
    QImage c(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    // The area holds 240 / 15 = 16 by 135 / 15 = 9 whole squares. Pixel (0, 0) gives 0 + 0, even,
    // the light grey; pixel (15, 0) gives 1, odd, the dark one.
    for (int y = 0; y < kThumbHeight; ++y)
        for (int x = 0; x < kThumbWidth; ++x)
            c.setPixel(x, y, ((x / 15 + y / 15) % 2) ? qRgb(102, 102, 102) : qRgb(153, 153, 153));
    return c;
}
} // namespace

QImage FileManagerImportWidget::checkerPicture() {
    // Loaded or computed on the first call and kept. QImage shares its data, so handing out a copy
    // costs little, and a caller that paints on its copy does not change this one.
    static const QImage checker = [] {
        QImage c(QStringLiteral(":/FileManager_Thumbnail_Checker"));
        return c.isNull() ? checkerFallback() : c.convertToFormat(QImage::Format_ARGB32);
    }();
    return checker;
}

// ---- construction, painting, fonts ----------------------------------------------------------

FileManagerImportWidget::FileManagerImportWidget(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), m_pFont(font), m_pThumbnailBuffer(kRawBytes, 0) {
    setFixedSize(1230, 626);
    // The fixed background is painted once into a pixmap of the widget's size, so the size has to
    // be set first. paintEvent() then just copies it.
    paintBackground();
    const QFont f24 = interfaceFont(24);

    // Buttons are 48 high with 10 pixels between them, so the fifth one (i = 4) starts at 32 + 58
    // * 4 = 264. The id set here comes back as the argument of the pressed and released signals.
    for (int i = 0; i < kTables; ++i) {
        auto* b = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
        b->setGeometry(16, 32 + 58 * i, 244, 48);
        b->setMinimumWidth(200);
        b->setID(i);
        b->setText(tr(kCategoryText[i]));
        b->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        b->setFont(f24);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QWidget{color:black;}"));
        m_pBtnTable[i] = b;
        connect(b, &VXPushbutton::pressed, this, &W::categoryButtonPressed);
        connect(b, &VXPushbutton::signalReleased, this, &W::categoryButtonReleased);
    }
    m_pBtnTable[0]->setSelected(true);
    m_pBtnTable[0]->changeButtonState(BUTTON_STATE_SELECTED);
    m_pBtnTable[0]->setStyleSheet(QStringLiteral("QWidget{color:rgb(220,220,220);}"));

    m_pGraphicsView = new QGraphicsView(this);
    m_pGraphicsView->setObjectName(QStringLiteral("graphicsView"));
    m_pGraphicsView->setGeometry(17, 446, kThumbWidth, kThumbHeight);
    m_pGraphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGraphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the checker picture among the resources the view keeps a plain border-less look.
    m_pGraphicsView->setStyleSheet(
        QFile::exists(QStringLiteral(":/FileManager_Thumbnail_Checker"))
            ? QStringLiteral("border: 0px;background:url(:/FileManager_Thumbnail_Checker);")
            : QStringLiteral("border: 0px;"));
    m_pGraphicsScene = new QGraphicsScene(0, 0, kThumbWidth, kThumbHeight, this);
    m_pGraphicsView->setScene(m_pGraphicsScene);
    m_pGraphicsView->hide();
    m_pResolutionLabel = new QLabel(this);
    m_pResolutionLabel->setObjectName(QStringLiteral("resolution"));
    m_pResolutionLabel->setGeometry(17, 588, 242, 27);
    m_pResolutionLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    m_pResolutionLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pResolutionLabel->setIndent(4);
    m_pResolutionLabel->setContentsMargins(-3, 0, 0, 0);
    m_pResolutionLabel->setFont(interfaceFont(20));

    createDeviceSide();
    // One sort helper serves all the library tables, so it must exist before they are created and
    // be deleted after their models.
    m_pSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    createTableTreeView();

    m_pRemainLabel = new QLabel(this);
    m_pRemainLabel->setGeometry(278, 574, 180, 27);
    m_pRemainLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    m_pRemainLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pRemainLabel->setIndent(4);
    m_pRemainLabel->setContentsMargins(-3, 0, 0, 0);
    m_pRemainLabel->setFont(interfaceFont(20));
    m_pRemainLabel->setText(tr("Remain: 000.0GB"));
    m_pRemainBar = new VXRemainProgressBar(this);
    m_pRemainBar->setGeometry(458, 578, 128, 12);
    m_pRemainBar->setRange(0, 100);
    m_pRemainBar->setValue(0);

    // Bounds the time the device stays mounted for a movie still: when no answer has come by then,
    // the unmounts held back are sent.
    m_pStillTimer = new QTimer(this);
    m_pStillTimer->setSingleShot(true);
    m_pStillTimer->setInterval(kStillWaitMs);
    connect(m_pStillTimer, &QTimer::timeout, this, &W::releaseStillHold);

    // No device is known yet, so this shows the first library table without starting a mount.
    setActiveTab(TITLETABLE);
    updateLocalDiskRemainInfo();
}

void FileManagerImportWidget::createDeviceSide() {
    const QFont f24 = interfaceFont(24);
    m_pDeviceCombo = new VXCombobox(this);
    m_pDeviceCombo->setGeometry(838, 21, 392, 48);
    m_pDeviceCombo->setListWidthByText(true);
    m_pDeviceCombo->setFont(f24);
    m_pDeviceCombo->setBackgroundImagesPath(QString::fromLatin1(kComboSkin));
    m_pDeviceCombo->setReadOnlyStatusByUSB(true);
    QPalette pal = m_pDeviceCombo->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 200, 200));
    m_pDeviceCombo->setPalette(pal);
    // The list may not open by itself. slotPopupShow() enables it on a press and asks for the
    // devices, and setComboBoxItem() opens it once they are known.
    m_pDeviceCombo->setPopupEnable(false);

    m_pReturnBtn = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pReturnBtn->setGeometry(747, 21, 81, 48);
    m_pReturnBtn->setFocusPolicy(Qt::NoFocus);
    resetReturnBtnStatus();

    m_pImportBtn = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
    m_pImportBtn->setGeometry(610, 289, 127, 48);
    m_pImportBtn->setText(tr("Import"));
    m_pImportBtn->setTextAlignment(Qt::AlignCenter);
    m_pImportBtn->setFont(f24);
    m_pImportBtn->setFocusPolicy(Qt::NoFocus);
    m_pImportBtn->setEnabled(false);
    m_pImportBtn->changeButtonState(BUTTON_STATE_DISABLED);
    m_pImportBtn->setStyleSheet(QStringLiteral("QWidget{color:rgb(40,40,40)}"));

    m_pDeviceTreeView = new VXTreeView(this);
    m_pDeviceTreeView->setGeometry(750, 82, 478, 464);
    m_pDeviceTreeModel = new VXTreeModel(this);
    m_pDeviceTreeModel->setColumnCount(2);
    m_pDeviceTreeModel->setRowCount(0);
    m_pDeviceTreeModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    m_pDeviceTreeView->setModel(m_pDeviceTreeModel);
    m_pDeviceTreeView->setFont(f24);
    m_pDeviceTreeView->header()->setFont(f24);
    for (int c = 0; c < 2; ++c) {
        m_pDeviceTreeView->setHeaderTextFont(f24, c);
        m_pDeviceTreeView->setHeaderTextColor(QColor(178, 178, 178), c);
    }
    // The date column holds a date and its time, as the internal lists give them.
    m_pDeviceTreeView->setColumnWidth(0, 231);
    m_pDeviceTreeView->setHeaderText(0, tr("Name"));
    m_pDeviceTreeView->setHeaderText(1, tr("Date"));
    m_pDeviceTreeView->setFrameShape(QFrame::Box);
    m_pDeviceTreeView->setLineWidth(0);
    m_pDeviceTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pDeviceTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDeviceTreeView->setItemsDefaultHeight(64);
    m_pDeviceTreeView->setHeaderHeight(52);
    m_pDeviceTreeView->setCheckBoxVisible(true);
    m_pDeviceTreeView->setIndentation(0);
    m_pDeviceTreeView->setLastVerticalSeparatorVisiable(false);
    m_pDeviceTreeView->setSortingEnabled(true);
    m_pDeviceTreeView->setSignalEmitedWhileBoollonShow(false);
    m_pDeviceTreeView->setDesignAttribute(static_cast<VXVIEW::_enumDesignAttributeRole>(3), 12);
    m_pDeviceTreeView->setItemTextOffset(0, 8, 8);
    m_pDeviceTreeView->setItemTextOffset(1, 8, 8);
    m_pDeviceTreeView->setHeaderTextOffset(0, 56, 8);
    // The factory and the sort helper are installed before the first sort below.
    installDeviceFactory();
    m_pDeviceSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    m_pDeviceTreeModel->setSortHelper(m_pDeviceSortHelper);
    m_pDeviceTreeView->sortByColumn(1, Qt::DescendingOrder);

    connect(m_pDeviceTreeView, &QTreeView::clicked, this, &W::slotDeviceClicked);
    // Qt emits activated() for a choice made by the person, not for setCurrentIndex() in code, so
    // refilling the box does not start a mount.
    connect(m_pDeviceCombo, QOverload<int>::of(&QComboBox::activated), this,
            &W::slotComboboxDeviceIndexChanged);
    connect(m_pDeviceCombo, &VXCombobox::signalPressed, this, &W::slotPopupShow);
    connect(m_pDeviceCombo, &VXCombobox::signalShowComboxList, this, &W::slotComboLock);
    connect(m_pReturnBtn, &QAbstractButton::clicked, this, &W::slotBtnReturnClick);
    connect(m_pReturnBtn, &QAbstractButton::pressed, this, &W::backButtonPressed);
    connect(m_pReturnBtn, &QAbstractButton::released, this, &W::backButtonReleased);
    connect(m_pImportBtn, &QAbstractButton::clicked, this, &W::slotBtnImportClick);
    connect(m_pImportBtn, &QAbstractButton::pressed, this, &W::importButtonPressed);
    connect(m_pImportBtn, &QAbstractButton::released, this, &W::importButtonReleased);
}

void FileManagerImportWidget::createTableTreeView() {
    const QFont f24 = interfaceFont(24);
    // The library tables lie on top of each other at the same place; setActiveTab() shows one and
    // hides the rest.
    for (int i = 0; i < kTables; ++i) {
        auto* view = new VXTreeView(this);
        view->setGeometry(270, 24, 327, 525);
        auto* model = new VXTreeModel(this);
        model->setItemType(VXModelItem::VXModelItemType_TreeData);
        model->setSortHelper(m_pSortHelper);
        view->setModel(model);
        // The arrays are filled before installLibraryFactory() is called, because it takes the
        // model from m_pLocalTreeModel.
        m_pLocalTreeView[i] = view;
        m_pLocalTreeModel[i] = model;
        installLibraryFactory(i);
        view->setColumnWidth(0, 200);
        view->setFont(f24);
        view->setLineWidth(0);
        view->setFrameShape(QFrame::Box);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHeaderHidden(true);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setItemsDefaultHeight(64);
        view->setCheckBoxVisible(false);
        view->setIndentation(0);
        view->setLastVerticalSeparatorVisiable(false);
        view->setSortingEnabled(true);
        view->setDesignAttribute(static_cast<VXVIEW::_enumDesignAttributeRole>(1), 8);
        view->setItemTextOffset(0, 12, 8);
        view->hide();
    }
    m_pLocalTreeView[TITLETABLE]->show();
}

FileManagerImportWidget::~FileManagerImportWidget() {
    // Unmounts may still be held back for a movie still. They go out now, as nothing would send
    // them once this object is gone.
    if (m_nHeldUnmounts > 0)
        releaseStillHold();
    // The combo box reports its list closing while it goes; this view is no longer there to hear it.
    disconnect(m_pDeviceCombo, nullptr, this, nullptr);
    delete m_pDeviceCombo;
    // Views go before the models they show, models before their sorters (which have no parent).
    for (int i = 0; i < kTables; ++i) {
        delete m_pLocalTreeView[i];
        delete m_pLocalTreeModel[i];
    }
    delete m_pDeviceTreeView;
    delete m_pDeviceTreeModel;
    delete m_pSortHelper;
    delete m_pDeviceSortHelper;
    delete m_pBackground;
    LOG_EVENT(6, "[~FileManagerImportWidget]", 200, "%s", "end Destr.");
}

// Returns a changed copy, so the panel's font object keeps its size; without one the default font
// is used. The pointer is read at each call, so the font has to live as long as this widget.
QFont FileManagerImportWidget::interfaceFont(int px) const {
    QFont f = m_pFont ? *m_pFont : QFont();
    f.setPixelSize(px);
    return f;
}

// The font for names that come from the device or the person, as opposed to interface texts. Until
// changeIntputLanguageFont() has set one, the interface font stands in for it.
QFont FileManagerImportWidget::inputFont() const {
    QFont f = m_pInputFont ? *m_pInputFont : interfaceFont(24);
    f.setPixelSize(24);
    return f;
}

void FileManagerImportWidget::paintBackground() {
    m_pBackground = new QPixmap(size());
    m_pBackground->fill(QColor(38, 38, 38));
    QPainter p(m_pBackground);
    // Draws a frame around an inner area given by its edges, with the pictures outside it: for
    // frame(8, 596, 21, 616) the upper left corner picture ends at (8, 21), whatever its size.
    // When that picture is missing, the whole frame is left out.
    auto frame = [&](int x0, int x1, int y0, int y1) {
        const QPixmap ul(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left")),
            uc(":/Pane_Tab/Pane_2_Upper_Center"), ur(":/Pane_Tab/Pane_2_Upper_Right"),
            ml(":/Pane_Tab/Pane_2_Middle_Left"), mr(":/Pane_Tab/Pane_2_Middle_Right"),
            bl(":/Pane_Tab/Pane_2_Bottom_Left"), bc(":/Pane_Tab/Pane_2_Bottom_Center"),
            br(":/Pane_Tab/Pane_2_Bottom_Right");
        if (ul.isNull())
            return;
        p.drawPixmap(x0 - ul.width(), y0 - ul.height(), ul);
        p.drawPixmap(x1, y0 - ur.height(), ur);
        p.drawPixmap(x0 - bl.width(), y1, bl);
        p.drawPixmap(x1, y1, br);
        p.drawTiledPixmap(QRect(x0, y0 - uc.height(), x1 - x0, uc.height()), uc);
        p.drawTiledPixmap(QRect(x0, y1, x1 - x0, bc.height()), bc);
        p.drawTiledPixmap(QRect(x0 - ml.width(), y0, ml.width(), y1 - y0), ml);
        p.drawTiledPixmap(QRect(x1, y0, mr.width(), y1 - y0), mr);
    };
    frame(8, 596, 21, 616);
    const QPixmap sep(QStringLiteral(":/Pane_Tab/Separator_V"));
    if (!sep.isNull())
        p.drawTiledPixmap(QRect(266, 21, sep.width(), 595), sep);
    frame(748, 1228, 79, 546);
    p.fillRect(QRect(QPoint(11, 24), QPoint(265, 615)), QColor(51, 51, 51));
    p.fillRect(QRect(QPoint(270, 551), QPoint(596, 615)), QColor(51, 51, 51));
    p.setPen(Qt::black);
    p.drawLine(270, 549, 597, 549);
    p.drawPixmap(642, 215, QPixmap(QStringLiteral(":/Parts_038_Import")));
}

void FileManagerImportWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawPixmap(0, 0, *m_pBackground);
    // The painter must be finished before the base class paints, since Qt allows one active
    // painter on a widget at a time.
    p.end();
    VXCommonWidget::paintEvent(e);
}

bool FileManagerImportWidget::event(QEvent* e) {
    // The toolkit's lock-restore event is this view's to swallow.
    if (e->type() == static_cast<QEvent::Type>(1001))
        return true;
    return VXCommonWidget::event(e);
}

bool FileManagerImportWidget::eventFilter(QObject* o, QEvent* e) {
    return QObject::eventFilter(o, e);
}

void FileManagerImportWidget::changeSystemLanguage() {
    const QFont f24 = interfaceFont(24);
    // Translated texts are set again from the same table as in the constructor, as tr() gives the
    // new language only when it is called anew.
    for (int i = 0; i < kTables; ++i) {
        m_pBtnTable[i]->setFont(f24);
        m_pBtnTable[i]->setText(tr(kCategoryText[i]));
    }
    m_pImportBtn->setFont(f24);
    m_pImportBtn->setText(tr("Import"));
    m_pDeviceTreeView->header()->setFont(f24);
    m_pDeviceTreeView->setHeaderText(0, tr("Name"));
    m_pDeviceTreeView->setHeaderText(1, tr("Date"));
    for (int c = 0; c < 2; ++c)
        m_pDeviceTreeView->setHeaderTextColor(QColor(178, 178, 178), c);
    const QFont f20 = interfaceFont(20);
    m_pRemainLabel->setFont(f20);
    // The free space already shown stays (the panel changes the language at every start, after the
    // first answer may have come); the placeholder only until one has.
    m_pRemainLabel->setText(m_remainText.isEmpty() ? tr("Remain") + tr(": 000.0GB")
                                                   : tr("Remain") + QStringLiteral(": ") + m_remainText);
    m_pResolutionLabel->setFont(f20);
    m_pResolutionLabel->setText(QString());
    for (VXTreeView* v : m_pLocalTreeView)
        v->header()->setFont(f24);
    changeTreeViewFont();
}

void FileManagerImportWidget::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    // The pointer is kept, not a copy, so inputFont() sees later changes made to that font object.
    if (!m_pInputFont)
        m_pInputFont = font;
    const QFont f = inputFont();
    m_pDeviceCombo->setFont(f);
    if (m_pDeviceCombo->view())
        m_pDeviceCombo->view()->setFont(f);
    for (VXTreeView* v : m_pLocalTreeView)
        v->setFont(f);
    changeTreeViewFont();
}

void FileManagerImportWidget::setMessageController(ISubMessageController* messages) {
    m_pMessageController = messages;
    // Cleared for good: once a controller was handed in, messages() does not fall back to the
    // singleton, not even after the given one is gone.
    m_bOwnMessages = false;
}

ISubMessageController* FileManagerImportWidget::messages() const {
    if (m_pMessageController)
        return m_pMessageController.data();
    return m_bOwnMessages ? ISubMessageController::getInstance() : nullptr;
}

// Connects or disconnects one slot for closing boxes. The slot is removed first in both cases, so
// repeated calls leave a single connection and one answer is handled once. It has to come before
// the post, or a box closed at once would go unheard.
void FileManagerImportWidget::listen(CloseSlot slot, bool on) {
    ISubMessageController* m = messages();
    if (!m)
        return;
    disconnect(m, &ISubMessageController::signalCloseMessage, this, slot);
    if (on)
        connect(m, &ISubMessageController::signalCloseMessage, this, slot);
}

// Without a message controller the post functions do nothing, so callers need no test of their
// own, but then no answer will come either.
void FileManagerImportWidget::post(MD::Message_ID id) {
    if (ISubMessageController* m = messages())
        m->postMessage(id);
}
void FileManagerImportWidget::post(MD::Message_ID id, const QString& text) {
    if (ISubMessageController* m = messages())
        m->postMessage(id, text);
}
void FileManagerImportWidget::post(MD::Message_ID id, MessageDefine::_emBoxType box, const QString& text) {
    if (ISubMessageController* m = messages())
        m->postMessage(id, box, text);
}

// ---- controllers and library tables ---------------------------------------------------------

bool FileManagerImportWidget::initialize() {
    // The flag is set on each way out, the failing ones included, so the connections below are
    // tried in the first call only.
    if (m_bInitialized)
        return true;
    m_pDiskController = ISubDiskController::getInstance();
    if (!m_pDiskController) {
        LOG_EVENT(6, "FileManagerImportWidget initialize", 100, "%s",
                  "Internal Error failed to get DiskController");
        m_pImportController = ISubImportController::getInstance();
        m_bInitialized = true;
        return false;
    }
    m_pImportController = ISubImportController::getInstance();
    m_bInitialized = true;
    if (!m_pImportController)
        return false;
    ISubDiskController* d = m_pDiskController;
    connect(d, &ISubDiskController::signalsGetLocalDiskRemainInfoOK, this, &W::slotGetLocalDiskRemainInfoOK,
            Qt::UniqueConnection);
    connect(d, &ISubDiskController::signalsFormatDeviceDiskNotify, this, &W::slotFormatDeviceDiskNotify,
            Qt::UniqueConnection);
    // This connection stays for the widget's life. slotImportUnmount() is added to the same signal
    // later, at the end of a run, and Qt calls slots in the order they were connected, so
    // slotDoUnmount() has run by then.
    connect(d, &ISubDiskController::signalsDoUnmount, this, &W::slotDoUnmount, Qt::UniqueConnection);
    using I = ISubImportController;
    I* c = m_pImportController;
    connect(c, &I::signalsImportErrorCallBack, this, &W::slotDealWithImportingError, Qt::UniqueConnection);
    // These five connections are kept apart from the others because
    // notifyUpdateDatasAfterImported() takes them off for a moment and puts them back.
    connectLocalDataUpdate();
    connect(c, &I::signalsImportTitlesNotify, this, &W::slotImportTitleNotify, Qt::UniqueConnection);
    connect(c, &I::signalsImportMoviesNotify, this, &W::slotImportMovieNotify, Qt::UniqueConnection);
    connect(c, &I::signalsImportLogosNotify, this, &W::slotImportLogoNotify, Qt::UniqueConnection);
    connect(c, &I::signalsImportFontsNotify, this, &W::slotImportFontNotify, Qt::UniqueConnection);
    connect(c, &I::signalsImportTitlerTemplatesNotify, this, &W::slotImportTitlerTemplateNotify,
            Qt::UniqueConnection);
    connect(c, &I::signalsUpdateFolderNameNotify, this, &W::slotReconnectLocalDataSignals,
            Qt::UniqueConnection);
    connect(c, &I::signalUpdateDateTimeData, this, &W::slotUpdateDateTimeData, Qt::UniqueConnection);
    return true;
}

void FileManagerImportWidget::connectLocalDataUpdate() {
    if (!m_pImportController)
        return;
    // The connects below do not use Qt::UniqueConnection, so the old ones are removed first;
    // otherwise a table would be rebuilt twice for one answer.
    disconnectLocalDataUpdate();
    using I = ISubImportController;
    I* c = m_pImportController;
    connect(c, &I::signalsGetTitleResourceOK, this, &W::slotLoadTitleFileInfo);
    connect(c, &I::signalsGetMovieResourceOK, this, &W::slotLoadMovieFileInfo);
    connect(c, &I::signalsGetLogoResourceOK, this, &W::slotLoadLogoFileInfo);
    connect(c, &I::signalsGetFontResourceOK, this, &W::slotLoadFontFileInfo);
    connect(c, &I::signalsGetTitlerTemplateResourceOK, this, &W::slotLoadTitlerTemplateFileInfo);
}

void FileManagerImportWidget::disconnectLocalDataUpdate() {
    if (!m_pImportController)
        return;
    using I = ISubImportController;
    I* c = m_pImportController;
    disconnect(c, &I::signalsGetTitleResourceOK, this, &W::slotLoadTitleFileInfo);
    disconnect(c, &I::signalsGetMovieResourceOK, this, &W::slotLoadMovieFileInfo);
    disconnect(c, &I::signalsGetLogoResourceOK, this, &W::slotLoadLogoFileInfo);
    disconnect(c, &I::signalsGetFontResourceOK, this, &W::slotLoadFontFileInfo);
    disconnect(c, &I::signalsGetTitlerTemplateResourceOK, this, &W::slotLoadTitlerTemplateFileInfo);
}

void FileManagerImportWidget::slotReconnectLocalDataSignals() {
    connectLocalDataUpdate();
}

// Callers use this to start a table afresh before filling it. The new factory is set before the
// old one is deleted, so the model does not point to freed memory.
void FileManagerImportWidget::installLibraryFactory(int category) {
    FileManagerImportFactory* old = m_pLocalFactory[category];
    m_pLocalFactory[category] = new FileManagerImportFactory(1, m_pLocalTreeModel[category]);
    m_pLocalTreeModel[category]->setFactory(m_pLocalFactory[category]);
    delete old;
}

// The same exchange for the device table, again with the old factory deleted last.
void FileManagerImportWidget::installDeviceFactory() {
    FileManagerImportFactory* old = m_pDeviceFactory;
    m_pDeviceFactory = new FileManagerImportFactory(2, m_pDeviceTreeModel);
    m_pDeviceTreeModel->setFactory(m_pDeviceFactory);
    delete old;
}

// The signal carries no data: it tells that the list is ready, and the list is then fetched from
// the controller. The next four slots do the same for their own category.
void FileManagerImportWidget::slotLoadTitleFileInfo() {
    if (m_pImportController)
        slotLoadFileInfo(TITLETABLE, m_pImportController->getTitleData());
}
void FileManagerImportWidget::slotLoadMovieFileInfo() {
    if (m_pImportController)
        slotLoadFileInfo(MOVIETABLE, m_pImportController->getMovieData());
}
void FileManagerImportWidget::slotLoadLogoFileInfo() {
    if (m_pImportController)
        slotLoadFileInfo(LOGOTABLE, m_pImportController->getLogoData());
}
void FileManagerImportWidget::slotLoadFontFileInfo() {
    if (m_pImportController)
        slotLoadFileInfo(FONTTABLE, m_pImportController->getFontData());
}
void FileManagerImportWidget::slotLoadTitlerTemplateFileInfo() {
    if (m_pImportController)
        slotLoadFileInfo(TITLERTEMPLATETABLE, m_pImportController->getTitlerTemplateData());
}

namespace {
void setRow(VXTreeModel* model, const QModelIndex& cell, const FileManagerDefine::_tagFileInfo& item) {
    model->setData(cell, QString::fromStdWString(item.wstrName), Qt::DisplayRole);
    // Key 35 marks a folder. slotMountOKDeviceClicked() reads the same key in the device table to
    // tell a folder from a file.
    if (item.bIsFolder) {
        model->setAttribute(35, true, cell);
        // The picture itself: the view draws a decoration that is an icon, not its name.
        model->setAttribute(1, QIcon(QStringLiteral(":/Views/Parts_035_Disable")), cell);
    }
    // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    model->setAttribute(7, 129, cell);
    // The id travels as the row's data; the table never reads it as a pointer.
    model->setIndexData(reinterpret_cast<void*>(static_cast<intptr_t>(item.iID)), cell);
}
} // namespace

// Rebuilds one library table from the controller's list. The table, the id list and the folder
// count are reset before the list is tested, so a null or empty list leaves an empty table, not
// the old rows.
void FileManagerImportWidget::slotLoadFileInfo(int category, FileManagerDefine::_tagFileParam* list) {
    installLibraryFactory(category);
    m_libraryItemIds[category].clear();
    if (category == TITLETABLE)
        m_nTitleFolderCount = 0;
    if (!list || list->num < 1 || list->fileList.empty())
        return;
    VXTreeModel* model = m_pLocalTreeModel[category];
    for (const FileInfo& item : list->fileList) {
        // Only top-level entries get a row; an item that lies in a folder has that folder's id as
        // its parent and is passed over.
        if (item.iParentID != -1)
            continue;
        // importNotify() looks in this list to decide whether an imported item is new or replaces
        // a row, so it has to match the rows shown.
        m_libraryItemIds[category].append(item.iID);
        const int row = model->rowCount();
        model->insertRows(row, 1);
        const QModelIndex cell = model->index(row, 0);
        setRow(model, cell, item);
        // Negative time parts are raised to 0, because QTime would be invalid with them.
        const QDateTime when(QDate(item.iYear, item.iMonth, item.iDay),
                             QTime(qMax(0, item.iHour), qMax(0, item.iMinute), qMax(0, item.iSecond)));
        model->setAttribute(50, when, cell);
        // addRowToTitleTree() needs this number to place new files ahead of the folders.
        if (item.bIsFolder && category == TITLETABLE)
            ++m_nTitleFolderCount;
    }
    // The rows read as the list's text: the table only shows the library (no selection, no check box,
    // nothing taken from a tap), and greyed out as disabled rows they read at 2.2:1.
    m_pLocalTreeView[category]->sortByColumn(1, Qt::DescendingOrder);
}

void FileManagerImportWidget::addRowToTree(VXTreeView* table, const FileInfo* item) {
    if (!table || !item)
        return;
    VXTreeModel* model = table->treeModel();
    // The row is appended without sorting, so an item imported just now stands at the end.
    const int row = model->rowCount();
    model->insertRows(row, 1);
    const QModelIndex cell = model->index(row, 0);
    setRow(model, cell, *item);
}

void FileManagerImportWidget::addRowToTitleTree(VXTreeView* table, const FileInfo* item) {
    if (!table || !item)
        return;
    VXTreeModel* model = table->treeModel();
    // Files go before the folders, which stand at the end: with 10 rows, 3 of them folders, the
    // new row is 10 - 3 = 7. The lower bound of 0 covers a count larger than the rows there are.
    const int row = qMax(0, model->rowCount() - m_nTitleFolderCount);
    model->insertRows(row, 1);
    const QModelIndex cell = model->index(row, 0);
    setRow(model, cell, *item);
}

void FileManagerImportWidget::updateLocalDiskRemainInfo() {
    if (m_pDiskController)
        m_pDiskController->getLocalDiskRemainInfo();
}

// Shows the free space and keeps the text for a later change of language. The controller's signal
// only announces the numbers, which are fetched here.
void FileManagerImportWidget::slotGetLocalDiskRemainInfoOK() {
    FileManagerDefine::_tagLocalDiskParam* r =
        m_pDiskController ? m_pDiskController->getLocalDiskRemainData() : nullptr;
    if (!r)
        return;
    // The unit is picked by steps of 1000. A size of 2500000 gives x = 2500, which is shown as
    // 2.5GB; 999000 gives 999.0MB; from x = 1000000 on it is TB.
    const double x = r->remainDiskSize / 1000.0;
    QString text;
    if (x >= 1000000)
        text = QString::number(x / 1000000, 'f', 1) + QStringLiteral("TB");
    else if (x >= 1000)
        text = QString::number(x / 1000, 'f', 1) + QStringLiteral("GB");
    else
        text = QString::number(x, 'f', 1) + QStringLiteral("MB");
    m_remainText = text;
    m_pRemainLabel->setText(tr("Remain") + QStringLiteral(": ") + text);
    // The controller gives a fraction, so 0.25 sets the bar to 25. The bar shows the used share
    // while the label beside it shows what is free.
    m_pRemainBar->setValue(static_cast<int>(100 * r->usedDiskPercent));
}

// ---- categories -----------------------------------------------------------------------------

void FileManagerImportWidget::categoryButtonPressed(int i) {
    if (i < 0 || i >= kTables)
        return;
    // A button that is already selected has its own pressed look, so the two states are told apart
    // while the finger is down.
    m_pBtnTable[i]->changeButtonState(m_pBtnTable[i]->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                                   : BUTTON_STATE_PRESSED);
}

void FileManagerImportWidget::categoryButtonReleased(bool isOutside, int i) {
    if (i < 0 || i >= kTables)
        return;
    // A finger lifted outside the button is no choice: the look is restored and the category
    // stays.
    if (isOutside) {
        m_pBtnTable[i]->changeButtonState(m_pBtnTable[i]->isSelected() ? BUTTON_STATE_SELECTED
                                                                       : BUTTON_STATE_REST);
        return;
    }
    setActiveTab(static_cast<_enumCurrentTable>(i));
    // All buttons are reset first, the tapped one among them, so that one button is left selected
    // whichever was selected before.
    for (VXPushbutton* b : m_pBtnTable) {
        b->setSelected(false);
        b->changeButtonState(BUTTON_STATE_REST);
        b->setStyleSheet(QStringLiteral("QWidget{color:black;}"));
    }
    m_pBtnTable[i]->changeButtonState(BUTTON_STATE_SELECTED);
    m_pBtnTable[i]->setSelected(true);
    m_pBtnTable[i]->setStyleSheet(QStringLiteral("QWidget{color:rgb(220,220,220);}"));
    log(QStringLiteral("Tap %1 Button").arg(QLatin1String(kCategoryLog[i])));
}

void FileManagerImportWidget::setActiveTab(_enumCurrentTable category) {
    // The category left is remembered because the work on the device side follows later, in
    // slotMountOKUpdateActiveTab(), when the mount reply has come.
    m_previousTable = m_currentTable;
    m_currentTable = category;
    // An empty name makes drawMovieThumbnail() ask for a fresh still the next time, instead of
    // taking the old one as current.
    if (category != MOVIETABLE)
        m_strMovieThumbnailFile.clear();
    // The device folder lists only the files of the category, so it has to be read again, and for
    // that the device must be mounted. Without a device just the library table changes.
    if (!m_strDeviceUUID.isEmpty())
        startMountCycle(&W::slotMountOKUpdateActiveTab);
    for (VXTreeView* v : m_pLocalTreeView)
        v->hide();
    m_pLocalTreeView[category]->show();
}

// ---- device choice and mounting -------------------------------------------------------------

void FileManagerImportWidget::lockCombo(bool lock) {
    // The lock is taken on a press of the combo box and given back when its list closes, or in
    // emptyComboAfterPress() when there is nothing to list. A path that takes it must reach one of
    // these two.
    if (VXLockObject* l = lockObject()) {
        if (lock)
            l->tryLock(m_pDeviceCombo, LOCKMETHOD_OTHER, nullptr);
        else
            l->tryUnlock(m_pDeviceCombo, LOCKMETHOD_OTHER);
    }
}

void FileManagerImportWidget::updateDeviceDiskList() {
    if (!m_pDiskController)
        return;
    connect(m_pDiskController, &ISubDiskController::signalsGetDeviceDiskListOK, this,
            &W::slotGetDeviceDiskListOK, Qt::UniqueConnection);
    // Counted before the call, so an answer given within it is already matched. Several requests
    // can be under way, which is why the connection is a unique one.
    ++m_deviceListsAsked;
    m_pDiskController->getDeviceDiskList();
}

void FileManagerImportWidget::slotPopupShow() {
    m_pDeviceCombo->setPopupEnable(true);
    // A press does not open the list at once: the devices are asked for first, so that the list
    // shows what is plugged in now.
    updateDeviceDiskList();
    lockCombo(true);
    // Marks that a person waits for the list. An empty answer brings up a box in that case, while
    // a refresh in the background stays silent.
    m_bPopupRequested = true;
}

void FileManagerImportWidget::slotComboLock(bool isShow) {
    if (!isShow)
        lockCombo(false);
}

void FileManagerImportWidget::emptyComboAfterPress(MD::Message_ID id) {
    lockCombo(false);
    m_deviceNameMap.clear();
    m_strRootPath.clear();
    m_mountPathMap.clear();
    // Makes the next filling of the box start without a chosen device.
    m_bResetComboSelection = true;
    clearDeviceTableInform();
    m_pDeviceCombo->clear();
    m_pDeviceCombo->hidePopup();
    if (messages()) {
        // ID_2019 offers a retry, so its answer is needed; for ID_2008 there is nothing to do
        // after it closes.
        if (id == MD::ID_2019)
            listen(&W::slotCloseMessage, true);
        log(QStringLiteral("Post %1.").arg(idName(id)));
        post(id);
        m_pDeviceCombo->revertToDefaultState();
    }
}

void FileManagerImportWidget::slotGetDeviceDiskListOK() {
    if (!m_pDiskController)
        return;
    // The lists come back in the order asked; the listening ends with the answer to the last one, so that
    // a press while an earlier list is on its way gets its own answer too.
    if (m_deviceListsAsked > 0)
        --m_deviceListsAsked;
    if (m_deviceListsAsked == 0)
        disconnect(m_pDiskController, &ISubDiskController::signalsGetDeviceDiskListOK, this,
                   &W::slotGetDeviceDiskListOK);
    FileManagerDefine::_tagDevicesParam* list = m_pDiskController->getDeviceDiskData();
    const bool any = list && list->num > 0 && !list->deviceList.empty();
    // With no press waiting, an empty list also goes to setComboBoxItem(), which takes devices
    // that were pulled out of the box without a message. A press that finds no device ends in the
    // ID_2019 box below.
    if (any || !m_bPopupRequested) {
        if (deviceListMountable(list))
            setComboBoxItem(list);
        return;
    }
    emptyComboAfterPress(MD::ID_2019);
}

// Tells whether the list may go into the box, and it is more than a test: for a press that finds
// devices but none that can be mounted, it empties the box and posts ID_2008. Without a press the
// answer is true for any list.
bool FileManagerImportWidget::deviceListMountable(FileManagerDefine::_tagDevicesParam* list) {
    if (!m_bPopupRequested)
        return true;
    if (!list)
        return false;
    for (const auto& d : list->deviceList)
        if (d.mountable)
            return true;
    emptyComboAfterPress(MD::ID_2008);
    return false;
}

void FileManagerImportWidget::setComboBoxItem(FileManagerDefine::_tagDevicesParam* list) {
    m_bPopupRequested = false;
    // Adding comes before removing, because the removal compares the box with m_devicePathList,
    // which the adding has just refilled.
    addItemToDeviceComboBox(list);
    removeItemFromDeviceComboBox();
    // An item can show a folder name while the person browses, so the texts are written over with
    // the device names, by position.
    for (int i = 0; i < m_deviceNameList.size() && i < m_pDeviceCombo->count(); ++i)
        m_pDeviceCombo->setItemText(i, m_deviceNameList[i]);
    if (m_bResetComboSelection) {
        m_bResetComboSelection = false;
        m_pDeviceCombo->setCurrentIndex(-1);
    } else if (!m_deviceNameList.contains(m_strChosenDeviceName)) {
        m_pDeviceCombo->setCurrentIndex(-1);
    }
    // No device is left that can be mounted, so the device table and the Return button go back to
    // their empty state as well.
    if (m_devicePathList.isEmpty()) {
        m_pDeviceCombo->setPopupEnable(false);
        m_pDeviceCombo->clear();
        m_pDeviceCombo->hidePopup();
        clearDeviceTableInform();
        resetReturnBtnStatus();
    } else {
        // The list opens while slotPopupShow() still has it enabled and is disabled again straight
        // after, so the next press asks for fresh devices first.
        m_pDeviceCombo->showPopup();
        m_pDeviceCombo->setPopupEnable(false);
        m_pDeviceCombo->update();
    }
}

void FileManagerImportWidget::addItemToDeviceComboBox(FileManagerDefine::_tagDevicesParam* list) {
    if (!list)
        return;
    // The two lists are filled side by side and hold the same device at the same position. A null
    // list leaves both as they were; an empty one clears them.
    m_devicePathList.clear();
    m_deviceNameList.clear();
    if (list->num < 1)
        return;
    for (const auto& d : list->deviceList) {
        if (!d.mountable)
            continue;
        const QString name = QString::fromStdWString(d.deviceName);
        const QString path = QString::fromStdWString(d.devicePath);
        m_deviceNameList << name;
        m_devicePathList << path;
        // Compared by path and not by name, since an item may currently show a folder name. A
        // device that is already in the box is not added twice.
        if (!m_deviceNameMap.values().contains(path)) {
            m_pDeviceCombo->addItem(name);
            m_deviceNameMap[name] = path;
        }
    }
}

void FileManagerImportWidget::removeItemFromDeviceComboBox() {
    int i = 0;
    while (i < m_pDeviceCombo->count()) {
        const QString text = m_pDeviceCombo->itemText(i);
        const QString id = m_deviceNameMap.value(text);
        // A text without an entry in the map gives an empty path, which is not in the list, so
        // such an item is taken out too.
        if (!m_devicePathList.contains(id)) {
            if (i == m_pDeviceCombo->currentIndex())
                releaseDeviceTableInformation();
            m_deviceNameMap.remove(text);
            m_pDeviceCombo->removeItem(i);
            // The index stays where it is after a removal: with item 1 of three removed, the old
            // item 2 is the new item 1 and has to be looked at next.
            continue;
        }
        ++i;
    }
}

void FileManagerImportWidget::slotComboboxDeviceIndexChanged(int index) {
    // Kept for slotGetCurrentMountPathOK(), as the answer comes later by signal. The present mount
    // is asked for first, because another device may have to be unmounted before the chosen one is
    // mounted.
    m_nChosenDeviceIndex = index;
    if (!m_pDiskController)
        return;
    connect(m_pDiskController, &ISubDiskController::signalsGetCurrentMountPathOK, this,
            &W::slotGetCurrentMountPathOK, Qt::UniqueConnection);
    m_pDiskController->getCurrentMountPath();
}

void FileManagerImportWidget::slotGetCurrentMountPathOK() {
    if (!m_pDiskController)
        return;
    disconnect(m_pDiskController, &ISubDiskController::signalsGetCurrentMountPathOK, this,
               &W::slotGetCurrentMountPathOK);
    QMutexLocker hold(&g_mountMutex);
    FileManagerDefine::_tagCurrentMountPathCallBack* r = m_pDiskController->getCurrentMountPathInfo();
    if (!r)
        return;
    const QString text = m_pDeviceCombo->itemText(m_nChosenDeviceIndex);
    const QString id = m_deviceNameMap.value(text);
    // The mount path this device had the last time it was read, or empty when it has not been
    // mounted from here yet.
    const QString last = m_mountPathMap.value(id);
    const QString current = QString::fromStdWString(r->mountPath);
    // Something other than the chosen device's last mount is in place, so it is unmounted first.
    // The flag tells slotDoUnmount() that this unmount belongs to a change of device, and that the
    // table shown has to be emptied.
    if (!current.isEmpty() && current != last) {
        m_bUnmountOnSwitch = true;
        std::wstring path = current.toStdWString();
        m_pDiskController->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_IMPORT, std::wstring());
    }
    // An index without an item gives an empty text, and then nothing is mounted.
    if (!text.isEmpty()) {
        connect(m_pDiskController, &ISubDiskController::signalsMountDeviceOK, this, &W::slotMountDeviceOK,
                Qt::UniqueConnection);
        m_pDiskController->mountUFD(id.toStdWString(), false, FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER);
    }
    log(QStringLiteral("Select Device ") + text);
}

void FileManagerImportWidget::slotMountDeviceOK() {
    if (!m_pDiskController)
        return;
    disconnect(m_pDiskController, &ISubDiskController::signalsMountDeviceOK, this, &W::slotMountDeviceOK);
    QMutexLocker hold(&g_mountMutex);
    FileManagerDefine::_tagDeviceMountCallBack* r = m_pDiskController->getMountDeviceData();
    if (r && r->result != kFailedMount) {
        m_strDeviceUUID = QString::fromStdWString(r->deviceUUID);
        clearDeviceTableInform();
        const QString mountPath = QString::fromStdWString(r->mountPath);
        // Compared before m_strRootPath is overwritten in the next line; afterwards the two would
        // be equal each time.
        const bool newMountPath = m_strRootPath != mountPath;
        // Root and current folder start out equal, which is how updateDeviceComboAndRtBtnStatus()
        // knows that there is no way up.
        m_strRootPath = m_strCurrentPath = mountPath;
        updateDeviceTableInform(mountPath, true);
        m_pDeviceTreeView->scrollToTop();
        m_mountPathMap[m_strDeviceUUID] = mountPath;
        // slotMountOKBtnReturn() needs this name to label the box again when the person comes back
        // up to the root, since folder names replace it on the way down.
        m_strChosenDeviceName = m_pDeviceCombo->currentText();
        // The back-end's device listing unmounts the mount point when no job uses it: the list is asked
        // for once the root has been read, never while the read may still be going on.
        if (newMountPath)
            updateDeviceDiskList();
        requestUnmount(r->mountPath);
        return;
    }
    // The mount failed: the box is posted and all that is known of the device is dropped, so no
    // later step works with an old path.
    listen(&W::slotCloseMessage, true);
    log(QStringLiteral("Post ID_2008."));
    post(MD::ID_2008);
    m_strDeviceUUID.clear();
    clearDeviceSideInformation();
    clearSelectItemPath();
    hidePreview();
}

// Starts one cycle on the device. The continuation has to disconnect itself when it runs, which
// beginContinuation() does; otherwise the reply to the next cycle would run it as well. The device
// is named by m_strDeviceUUID, so that must be set.
void FileManagerImportWidget::startMountCycle(void (FileManagerImportWidget::*continuation)()) {
    if (!m_pDiskController)
        return;
    connect(m_pDiskController, &ISubDiskController::signalsMountDeviceOK, this, continuation,
            Qt::UniqueConnection);
    m_pDiskController->mountUFD(m_strDeviceUUID.toStdWString(), false,
                                FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER);
}

// The common opening of the continuations: stop listening, fetch the reply, check it. On false the
// device side has already been cleared, and the caller returns without asking for an unmount. On
// true the caller has to end with unmountAfterAccess() on each path.
bool FileManagerImportWidget::beginContinuation(void (FileManagerImportWidget::*continuation)(),
                                                FileManagerDefine::_tagDeviceMountCallBack** reply) {
    if (!m_pDiskController)
        return false;
    disconnect(m_pDiskController, &ISubDiskController::signalsMountDeviceOK, this, continuation);
    *reply = m_pDiskController->getMountDeviceData();
    return mountOKGetDeviceData(*reply, true);
}

void FileManagerImportWidget::unmountAfterAccess(const FileManagerDefine::_tagDeviceMountCallBack* reply) {
    if (!m_pDiskController || !reply)
        return;
    requestUnmount(reply->mountPath);
}

// Sends the unmount, or holds it back while a movie still is being made from the device. It takes
// no lock itself, because the continuations call it with g_mountMutex held.
void FileManagerImportWidget::requestUnmount(const std::wstring& mountPath) {
    if (!m_pDiskController)
        return;
    if (m_bStillPending) {
        // Requests are counted, and only the last path and UUID are kept. Two cycles ended during
        // the wait give a count of 2, and releaseStillHold() then sends two unmounts for that
        // path.
        ++m_nHeldUnmounts;
        m_heldMountPath = mountPath;
        m_strHeldDeviceUUID = m_strDeviceUUID;
        return;
    }
    std::wstring path = mountPath;
    m_pDiskController->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_IMPORT, m_strDeviceUUID.toStdWString());
}

// Ends the hold. It is reached when the still's data come, when the timer runs out and from the
// destructor, so it must also work with nothing held.
void FileManagerImportWidget::releaseStillHold() {
    m_bStillPending = false;
    m_pStillTimer->stop();
    const int held = m_nHeldUnmounts;
    // Count and flag are reset before the loop, so a call that comes back in here during Unmount()
    // finds nothing left to send twice.
    m_nHeldUnmounts = 0;
    for (int i = 0; i < held && m_pDiskController; ++i) {
        std::wstring path = m_heldMountPath;
        m_pDiskController->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_IMPORT,
                                   m_strHeldDeviceUUID.toStdWString());
    }
}

bool FileManagerImportWidget::mountOKGetDeviceData(FileManagerDefine::_tagDeviceMountCallBack* reply,
                                                   bool clearOnFailure) {
    if (reply && reply->result != kFailedMount) {
        m_strDeviceUUID = QString::fromStdWString(reply->deviceUUID);
        return true;
    }
    m_strDeviceUUID.clear();
    // The import start passes false, as it first posts a box and clears the device side when that
    // box closes.
    if (clearOnFailure)
        clearDeviceDate();
    return false;
}

void FileManagerImportWidget::slotDoUnmount() {
    // A list asked for by an earlier press is no longer treated as one a person waits for.
    m_bPopupRequested = false;
    FileManagerDefine::_tagDeviceUnmountCallBack* r =
        m_pDiskController ? m_pDiskController->getTagDeviceUnmountCallBack() : nullptr;
    if (!r)
        return;
    // Drops the device altogether: UUID, paths, ticks, combo box and preview. The UUID has to go
    // too, or the next change of category would try to mount it.
    auto forget = [this] {
        m_strDeviceUUID.clear();
        clearDeviceSideInformation();
        clearSelectItemPath();
        hidePreview();
    };
    switch (r->unmountType) {
    case FileManagerDefine::UNMOUNT_TYPE_IMPORT:
        // The unmounts that end this view's own cycles arrive here as well, and the table must
        // stay for them. It is emptied only when the unmount was sent for a change of device.
        if (m_bUnmountOnSwitch) {
            m_bUnmountOnSwitch = false;
            releaseDeviceTableInformation();
            m_nChosenDeviceIndex = -1;
        }
        break;
    case FileManagerDefine::UNMOUNT_TYPE_EXPORT: {
        const QString id = QString::fromStdWString(r->path);
        if (!id.isEmpty() && id != m_strDeviceUUID)
            forget();
        break;
    }
    case FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER:
        forget();
        break;
    default:
        break;
    }
}

void FileManagerImportWidget::slotFormatDeviceDiskNotify() {
    FileManagerDefine::_tagDeviceFormatNotify* n =
        m_pDiskController ? m_pDiskController->getFormatDeviceDiskData() : nullptr;
    if (!n)
        return;
    // Reacts once a format has finished, and then only if the formatted drive is the one in the
    // combo box. The drive is compared by the path held in the map, not by the text shown.
    if (1.0 - n->progress < 0.00001 && n->msgType == 0 &&
        m_deviceNameMap.value(m_pDeviceCombo->currentText()) == QString::fromStdWString(n->wstrName))
        clearDeviceSideInformation();
}

void FileManagerImportWidget::hidePreview() {
    m_pGraphicsView->hide();
    m_pResolutionLabel->setText(QString());
}

// The smallest of the clearing steps: ticks, the lists of files to import, the table rows and the
// preview. Paths and the device itself stay, so a caller can list the same folder again straight
// after it.
void FileManagerImportWidget::releaseDeviceTableInformation() {
    m_folderCheckState.clear();
    m_importFileList.clear();
    m_importingFileList.clear();
    updateImportBtnStatus();
    installDeviceFactory();
    hidePreview();
}

void FileManagerImportWidget::clearDeviceTableInform() {
    // Adds the controls around the table to what releaseDeviceTableInformation() drops; the paths
    // are still kept.
    releaseDeviceTableInformation();
    resetReturnBtnStatus();
    m_pDeviceCombo->setUSBEnabled(true);
}

// Forgets paths, names and mounts too, and empties the combo box. m_strDeviceUUID is not touched
// here; callers that give up the device clear it themselves.
void FileManagerImportWidget::clearDeviceSideInformation() {
    clearDeviceTableInform();
    m_strCurrentPath.clear();
    m_strRootPath.clear();
    for (QString& s : m_strSelectPath)
        s.clear();
    m_strThumbnailFile.clear();
    m_strMovieThumbnailFile.clear();
    m_folderCheckState.clear();
    m_importFileList.clear();
    m_importingFileList.clear();
    m_deviceNameMap.clear();
    m_mountPathMap.clear();
    m_bResetComboSelection = true;
    m_pDeviceCombo->clear();
    m_pDeviceCombo->setUSBEnabled(true);
    resetReturnBtnStatus();
}

void FileManagerImportWidget::clearDeviceDate() {
    clearDeviceSideInformation();
    clearSelectItemPath();
    hidePreview();
}

void FileManagerImportWidget::clearSelectItemPath() {
    for (QString& s : m_strSelectPath)
        s.clear();
    m_strThumbnailFile.clear();
    m_strMovieThumbnailFile.clear();
}

// ---- device folder table --------------------------------------------------------------------

QStringList FileManagerImportWidget::movieSuffixes(const std::wstring& extensions, int count) {
    QStringList out;
    const QString s = QString::fromStdWString(extensions);
    int dot = s.indexOf(QLatin1Char('.'));
    // Each suffix runs from a dot to the next blank, and a text with no blank after the dot ends
    // the search. ".mov .mp4 " gives ".mov" from position 0 and ".mp4" from position 5. The count
    // caps the result when the text holds more.
    while (dot >= 0 && out.size() < count) {
        const int blank = s.indexOf(QLatin1Char(' '), dot);
        if (blank < 0)
            break;
        out << s.mid(dot, blank - dot);
        dot = s.indexOf(QLatin1Char('.'), blank);
    }
    return out;
}

QStringList FileManagerImportWidget::getFileInfoListSuffixes() const {
    switch (m_currentTable) {
    case TITLETABLE:
    case LOGOTABLE:
    case TITLERTEMPLATETABLE:
        return {".png", ".jpg", ".jpe", ".jpeg", ".tiff", ".tif"};
    // The controller's own list of movie types has precedence; the fixed list stands in when there
    // is no controller or it names none.
    case MOVIETABLE: {
        ISubImportController* c = ISubImportController::peekInstance();
        SupportedExtensionsInfo* info = c ? c->getSupportedExtensionsInfo() : nullptr;
        if (info && info->extensionCount > 0)
            return movieSuffixes(info->extensions, info->extensionCount);
        return {".f4v", ".mov", ".m2ts", ".mxf", ".mp4", ".mpeg", ".avi", ".wmv"};
    }
    case FONTTABLE:
        return {".ttf", ".pfb", ".otf"};
    }
    return {};
}

QList<_tagDeivceFileInfo> FileManagerImportWidget::getFileInfoListFolder(const QString& folder) const {
    // The filter follows the current category, so the same folder can give different lists after a
    // change of category.
    return FileInfoFilter::getFileInfoList(getFileInfoListSuffixes(), folder);
}

void FileManagerImportWidget::resetReturnBtnStatus() {
    m_pReturnBtn->setImage(QStringLiteral(":/SubButtons/Return_48"));
    m_pReturnBtn->setEnabled(false);
    m_pReturnBtn->changeButtonState(BUTTON_STATE_DISABLED);
}

void FileManagerImportWidget::backButtonPressed() {
    m_pReturnBtn->changeButtonState(BUTTON_STATE_PRESSED);
}

void FileManagerImportWidget::backButtonReleased() {
    m_pReturnBtn->changeButtonState(BUTTON_STATE_REST);
}

void FileManagerImportWidget::updateDeviceTableInform(const QString& folder, bool resetSort) {
    // The folder can be gone because the device was pulled out. The device side is then cleared
    // and the devices are asked for anew.
    if (!QFileInfo(folder).isDir()) {
        clearDeviceSideInformation();
        // Takes back what the clearing just set, so that setComboBoxItem() decides by the chosen
        // device's name whether a selection stays.
        m_bResetComboSelection = false;
        updateDeviceDiskList();
        return;
    }
    // This lists m_strCurrentPath and not the argument, so callers have to set m_strCurrentPath to
    // the same folder before they call.
    UpdateTableInfo(resetSort);
    updateDeviceComboAndRtBtnStatus(folder);
}

void FileManagerImportWidget::UpdateTableInfo(bool resetSort) {
    const QList<_tagDeivceFileInfo> list = getFileInfoListFolder(m_strCurrentPath);
    installDeviceFactory();
    // The rows are sorted after they are filled. A persistent index follows its row through the
    // sorting, where a plain QModelIndex would stay at the old position.
    QPersistentModelIndex kept;
    for (int i = 0; i < list.size(); ++i) {
        const QPersistentModelIndex r = drawLocalTreeItem(i, list);
        if (r.isValid())
            kept = r;
    }
    // A newly mounted device starts with the newest files on top. Otherwise the column and order
    // the person picked in the header are applied to the new rows.
    if (resetSort)
        m_pDeviceTreeView->sortByColumn(1, Qt::DescendingOrder);
    else
        m_pDeviceTreeView->sortByColumn(m_pDeviceTreeView->header()->sortIndicatorSection(),
                                        m_pDeviceTreeView->header()->sortIndicatorOrder());
    if (kept.isValid()) {
        m_pDeviceTreeView->setCurrentIndex(kept);
        m_pDeviceTreeView->scrollTo(kept);
    }
}

QPersistentModelIndex FileManagerImportWidget::drawLocalTreeItem(int i,
                                                                 const QList<_tagDeivceFileInfo>& list) {
    const _tagDeivceFileInfo& e = list[i];
    // The path selected last in this category. When this entry is that one, its preview is drawn
    // and its index is returned, so the caller can scroll to it; for other entries the result is
    // an invalid index.
    const QString sel = getSelectItemPath();
    VXTreeModel* model = m_pDeviceTreeModel;
    const int row = model->rowCount();
    model->insertRows(row, 1);
    const QModelIndex c0 = model->index(row, 0);
    const QModelIndex c1 = model->index(row, 1);
    // Text, date and font hold one value per column of the row.
    for (int key : {0, 2, 6, 7, 50})
        model->setAttributeMaxKey(key, 1, c0);
    const QDateTime when(QDate(e.dateTime.year, e.dateTime.month, e.dateTime.day),
                         QTime(e.dateTime.hour, e.dateTime.minute, e.dateTime.second));
    model->setData(c0, e.fileName, Qt::DisplayRole);
    model->setData(c1, when.toString(QStringLiteral("yyyy-MM-dd hh:mm")), Qt::DisplayRole);
    // The date is stored as a value beside its text, with the seconds that the text leaves out.
    model->setAttribute(50, when, c1);
    if (e.isFolder) {
        model->setAttribute(35, true, c0);
        model->setAttribute(1, QStringLiteral(":/Views/Parts_035_Enable"), c0);
    }
    model->setAttribute(7, 129, c0);
    model->setAttribute(7, 129, c1);
    // The tick comes from the stored lists and not from the old row, so ticks outlive each
    // rebuilding of the table.
    model->setAttribute(10, static_cast<int>(getFileCheckState(e.filePath)), c0);
    QPersistentModelIndex result;
    if (sel == e.filePath) {
        result = c0;
        drawThumbnail(sel, e.fileName, e.isFolder);
    }
    // Names use the input font and dates the interface font; changeTreeViewFont() has to keep the
    // same split.
    model->setAttribute(6, inputFont(), c0);
    model->setAttribute(6, interfaceFont(24), c1);
    return result;
}

void FileManagerImportWidget::changeTreeViewFont() {
    VXTreeModel* model = m_pDeviceTreeModel;
    for (int r = 0; r < model->rowCount(); ++r) {
        model->setAttribute(6, inputFont(), model->index(r, 0));
        model->setAttribute(6, interfaceFont(24), model->index(r, 1));
    }
    m_pDeviceTreeView->viewport()->update();
}

void FileManagerImportWidget::updateDeviceComboAndRtBtnStatus(const QString& folder) {
    // At the root there is nothing to return to, so the Return button is off and the device can be
    // changed. Inside a folder it is the other way round.
    if (folder == m_strRootPath) {
        resetReturnBtnStatus();
        m_pDeviceCombo->setUSBEnabled(true);
    } else {
        m_pReturnBtn->setImage(QStringLiteral(":/SubButtons/Return_48"));
        m_pReturnBtn->setEnabled(true);
        m_pReturnBtn->changeButtonState(BUTTON_STATE_REST);
        m_pDeviceCombo->setUSBEnabled(false);
    }
    updateImportBtnStatus();
}

// Each group of categories remembers its own selected path. Stills and logos share the first slot,
// movies, fonts and templates have one each. setSelectItemPath() has to use the same slots, or a
// path would be stored in one and read from another.
QString FileManagerImportWidget::getSelectItemPath() const {
    switch (m_currentTable) {
    case MOVIETABLE:
        return m_strSelectPath[1];
    case FONTTABLE:
        return m_strSelectPath[2];
    case TITLERTEMPLATETABLE:
        return m_strSelectPath[3];
    default:
        return m_strSelectPath[0];
    }
}

void FileManagerImportWidget::setSelectItemPath(const QString& path) {
    switch (m_currentTable) {
    case TITLETABLE:
    case LOGOTABLE:
        m_strSelectPath[0] = path;
        break;
    case MOVIETABLE:
        m_strSelectPath[1] = path;
        break;
    case FONTTABLE:
        m_strSelectPath[2] = path;
        break;
    case TITLERTEMPLATETABLE:
        m_strSelectPath[3] = path;
        break;
    }
}

void FileManagerImportWidget::slotDeviceClicked(const QModelIndex& index) {
    // The tapped index is kept until the mount reply comes. The table may be rebuilt in the
    // meantime, so the continuation tests it again.
    m_ClickIndex = index;
    startMountCycle(&W::slotMountOKDeviceClicked);
}

void FileManagerImportWidget::slotMountOKDeviceClicked() {
    FileManagerDefine::_tagDeviceMountCallBack* reply = nullptr;
    QMutexLocker hold(&g_mountMutex);
    if (!beginContinuation(&W::slotMountOKDeviceClicked, &reply))
        return;
    // The mount has already been made at this point, so even this early way out has to ask for the
    // unmount.
    if (!m_ClickIndex.isValid() || m_pDeviceTreeView->isVidodEnd()) {
        sysLog(QStringLiteral("slotMountOKDeviceClicked m_ClickIndex invalid now"));
        unmountAfterAccess(reply);
        return;
    }
    // Name and tick belong to column 0, whichever column was tapped.
    const QModelIndex c0 = m_pDeviceTreeModel->index(m_ClickIndex.row(), 0, m_ClickIndex.parent());
    const QString name = c0.data(Qt::DisplayRole).toString();
    const QString path = QDir(m_strCurrentPath).filePath(name);
    const bool folder = m_pDeviceTreeModel->getAttribute(35, c0).toBool();
    const Qt::CheckState stored = m_folderCheckState.value(path, Qt::Unchecked);
    const Qt::CheckState rowState = m_pDeviceTreeView->getCheckState(c0);
    if (folder) {
        // Tells a tap on the name from a tap on the check box: the view has already changed the
        // row's state for the latter. Stored unchecked and row unchecked means the name was
        // tapped, and the folder opens. Stored unchecked and row checked means the folder is to be
        // ticked.
        if (rowState == stored) {
            const QString current = m_pDeviceCombo->currentText();
            // The combo box will show the folder's name, and the device is looked up by the text
            // shown, so this name has to lead to the same device. slotMountOKBtnReturn() removes
            // the entry again.
            m_deviceNameMap[name] = m_deviceNameMap.value(current);
            m_pDeviceCombo->setItemText(m_pDeviceCombo->currentIndex(), name);
            m_strCurrentPath = path;
            if (!QFileInfo(path).isDir()) {
                clearDeviceSideInformation();
            } else {
                updateDeviceTableInform(path, false);
                m_pDeviceTreeView->scrollToTop();
            }
        } else {
            // First down, then up: the new state is spread over the folder's content, and then the
            // states of the folders above are worked out from it.
            folderCheckStateChange(path, rowState);
            fileCheckStateChanged(m_strCurrentPath);
            setSelectItemPath(path);
        }
        hidePreview();
        m_strThumbnailFile.clear();
    } else {
        setImportFilePath(path, rowState);
        fileCheckStateChanged(m_strCurrentPath);
        // Fonts are left out because this path is what updateTabPreview() redraws as a picture or
        // movie.
        if (m_currentTable != FONTTABLE)
            m_strThumbnailFile = path;
        m_pDeviceTreeView->setEventFilterForThumbnail(true);
        // The filter set in the line above is lifted again after 100 ms. With this object as the
        // receiver, Qt drops the call if the view is destroyed before that.
        QTimer::singleShot(100, this, &W::slotStopEventFilterForThumbnail);
        if (m_currentTable == MOVIETABLE) {
            // A tapped movie is only ticked: its still comes with the category's preview, not per tap.
            m_currentTable = static_cast<_enumCurrentTable>(5);
            // 5 is no category, so drawThumbnail() takes none of its branches for a movie and
            // hides the preview. The real value must be back before setSelectItemPath(), which
            // chooses the slot by it.
            drawThumbnail(path, name, false);
            m_currentTable = MOVIETABLE;
        } else {
            drawThumbnail(path, name, false);
        }
        setSelectItemPath(path);
    }
    updateImportBtnStatus();
    unmountAfterAccess(reply);
    log(QStringLiteral("Select Device File ") + name);
}

void FileManagerImportWidget::slotStopEventFilterForThumbnail() {
    m_pDeviceTreeView->setEventFilterForThumbnail(false);
}

void FileManagerImportWidget::setImportFilePath(const QString& path, Qt::CheckState state) {
    if (state == Qt::Checked) {
        // The list keeps the order of ticking and holds a path once, so that no file is imported
        // twice when it is ticked alone and again through its folder. A state other than Checked
        // removes it.
        if (!m_importFileList.contains(path))
            m_importFileList.append(path);
    } else {
        m_importFileList.removeAll(path);
    }
}

Qt::CheckState FileManagerImportWidget::getFileCheckState(const QString& path) const {
    // Files are looked up in the import list and folders in the map, as a partial state exists for
    // folders only. A path found in neither is unchecked.
    if (m_importFileList.contains(path))
        return Qt::Checked;
    return m_folderCheckState.value(path, Qt::Unchecked);
}

// Sets a folder's state and passes it on to its content, calling itself for the folders inside.
// Files go into or out of the import list. The current category's filter decides which files are
// seen.
void FileManagerImportWidget::folderCheckStateChange(const QString& folder, Qt::CheckState state) {
    auto held = m_folderCheckState.constFind(folder);
    if (held != m_folderCheckState.constEnd() && held.value() == state)
        return;
    // A folder met for the first time and not ticked is just recorded; its content is not read
    // from the device.
    if (held == m_folderCheckState.constEnd() && state == Qt::Unchecked) {
        m_folderCheckState[folder] = Qt::Unchecked;
        return;
    }
    m_folderCheckState[folder] = state;
    for (const _tagDeivceFileInfo& e : getFileInfoListFolder(folder)) {
        if (e.isFolder)
            folderCheckStateChange(e.filePath, state);
        else
            setImportFilePath(e.filePath, state);
    }
}

void FileManagerImportWidget::fileCheckStateChanged(const QString& folder) {
    QString f = folder;
    // Walks up to the device root; written as a loop so that a deep tree costs no stack.
    while (!f.isEmpty() && f != m_strRootPath && f != QLatin1String("/")) {
        const QList<_tagDeivceFileInfo> list = getFileInfoListFolder(f);
        int checked = 0;
        int seen = 0;
        Qt::CheckState result = Qt::Unchecked;
        bool partial = false;
        for (const _tagDeivceFileInfo& e : list) {
            const Qt::CheckState s = getFileCheckState(e.filePath);
            ++seen;
            if (s == Qt::Checked)
                ++checked;
            // Mixed as soon as one entry is ticked and another is not, in either order. Ticked
            // then unticked gives checked 1, seen 2; unticked then ticked gives the same. The loop
            // can stop there, since later entries cannot undo it.
            if (s == Qt::PartiallyChecked || (checked > 0 && checked != seen)) {
                partial = true;
                break;
            }
        }
        if (partial)
            result = Qt::PartiallyChecked;
        else if (checked == list.size())
            result = Qt::Checked;
        // Stored before going up, because the parent's count in the next turn reads this state.
        m_folderCheckState[f] = result;
        const int slash = f.lastIndexOf(QLatin1Char('/'));
        // For "/media/a/b" the parent is "/media/a". With the only slash at position 0 there is
        // none, and the walk ends, as it does when the parent can no longer be found.
        const QString parent = slash > 0 ? f.left(slash) : QString();
        if (parent.isEmpty() || !QFileInfo(parent).exists())
            break;
        f = parent;
    }
}

void FileManagerImportWidget::slotBtnReturnClick() {
    startMountCycle(&W::slotMountOKBtnReturn);
}

void FileManagerImportWidget::slotMountOKBtnReturn() {
    FileManagerDefine::_tagDeviceMountCallBack* reply = nullptr;
    QMutexLocker hold(&g_mountMutex);
    if (!beginContinuation(&W::slotMountOKBtnReturn, &reply)) {
        sysLog(QStringLiteral("slotMountOKBtnReturn Error, GetDeviceData return false"));
        return;
    }
    if (m_strCurrentPath == QLatin1String("/")) {
        sysLog(QStringLiteral("slotMountOKBtnReturn curPath isRoot"));
    } else {
        // Removes the entry that opening this folder had added, so its name no longer stands for
        // the device.
        m_deviceNameMap.remove(m_pDeviceCombo->currentText());
        const QString parent = m_strCurrentPath.left(m_strCurrentPath.lastIndexOf(QLatin1Char('/')));
        // Back at the root the box shows the device's name again, and at other levels the name of
        // the folder.
        if (parent == m_strRootPath) {
            m_pDeviceCombo->setItemText(m_pDeviceCombo->currentIndex(), m_strChosenDeviceName);
            sysLog(QStringLiteral("slotMountOKBtnReturn upCurrPath Root"));
        } else {
            m_pDeviceCombo->setItemText(m_pDeviceCombo->currentIndex(), QFileInfo(parent).fileName());
        }
        // The folder just left becomes the selection, so the new list is scrolled to it. Both
        // calls come before m_strCurrentPath is overwritten, which still holds that folder here.
        clearSelectItemPath();
        setSelectItemPath(m_strCurrentPath);
        m_strCurrentPath = parent;
        updateDeviceTableInform(parent, false);
        hidePreview();
    }
    unmountAfterAccess(reply);
    log(QStringLiteral("Tap Return Button"));
}

void FileManagerImportWidget::slotMountOKUpdateActiveTab() {
    FileManagerDefine::_tagDeviceMountCallBack* reply = nullptr;
    QMutexLocker hold(&g_mountMutex);
    if (!beginContinuation(&W::slotMountOKUpdateActiveTab, &reply))
        return;
    // Runs with the device mounted, as it may list the folder again or read the file for the
    // preview.
    updateTabPreview(m_previousTable);
    unmountAfterAccess(reply);
}

// Brings the device side in line with the category. After a real change the folder is listed with
// the new filter; when the same category was tapped again, just the preview of the last tapped
// file is drawn.
void FileManagerImportWidget::updateTabPreview(_enumCurrentTable previous) {
    if (m_currentTable == MOVIETABLE && previous != MOVIETABLE)
        m_strMovieThumbnailFile.clear();
    if (previous != m_currentTable && !m_strCurrentPath.isEmpty()) {
        // The folder is listed anew and the preview hidden; the last tapped file, which may be of the
        // category left, is not drawn for the new one (a movie still of it would come after the hiding).
        releaseDeviceTableInformation();
        updateDeviceTableInform(m_strCurrentPath, false);
        return;
    }
    switch (m_currentTable) {
    case TITLETABLE:
        if (!m_strThumbnailFile.isEmpty())
            drawTitleThumbnail(m_strThumbnailFile);
        break;
    case MOVIETABLE:
        // Tapping Movie again is what fetches the still of the movie tapped last, as a tap on the
        // file itself does not.
        if (!m_strThumbnailFile.isEmpty())
            drawMovieThumbnail(m_strThumbnailFile);
        break;
    case LOGOTABLE:
        if (!m_strThumbnailFile.isEmpty())
            drawLogoThumbnail(m_strThumbnailFile);
        break;
    default:
        break;
    }
}

void FileManagerImportWidget::slotUpdateDateTimeData() {
    if (!m_strDeviceUUID.isEmpty())
        startMountCycle(&W::slotMountOKUpdateDateTimeData);
}

void FileManagerImportWidget::slotMountOKUpdateDateTimeData() {
    FileManagerDefine::_tagDeviceMountCallBack* reply = nullptr;
    QMutexLocker hold(&g_mountMutex);
    if (!beginContinuation(&W::slotMountOKUpdateDateTimeData, &reply))
        return;
    installDeviceFactory();
    // False keeps the sorting chosen in the header, so the person's view changes in nothing but
    // its content.
    UpdateTableInfo(false);
    unmountAfterAccess(reply);
}

// ---- previews -------------------------------------------------------------------------------

void FileManagerImportWidget::scaledToQuaterSizeWithAAF(const QImage& source, QImage& target) {
    const int w = source.width() / 4;
    const int h = source.height() / 4;
    // The target has to be at least a quarter of the source each way, and both need 4 bytes per
    // pixel. Otherwise the target is left as the caller filled it.
    if (target.width() < w || target.height() < h || source.depth() != 32 || target.depth() != 32)
        return;
    // Each target pixel stands for a block of 4 by 4 source pixels and is the mean of 8 of them,
    // the four columns in the block's first two rows. A source of 960 by 540 gives 240 by 135.
    for (int by = 0; by < h; ++by) {
        const uchar* r0 = source.constScanLine(4 * by);
        const uchar* r1 = source.constScanLine(4 * by + 1);
        uchar* out = target.scanLine(by);
        for (int bx = 0; bx < w; ++bx) {
            for (int byte = 0; byte < 4; ++byte) {
                int sum = 0;
                // The four bytes of a pixel, alpha among them, are averaged one by one. Eight
                // bytes add up to 2040 at most, and dividing by 8 brings the result back to 0 to
                // 255.
                for (int k = 0; k < 4; ++k)
                    sum += r0[(4 * bx + k) * 4 + byte] + r1[(4 * bx + k) * 4 + byte];
                out[bx * 4 + byte] = static_cast<uchar>(sum / 8);
            }
        }
    }
}

void FileManagerImportWidget::drawThumbnail(const QString& path, const QString&, bool isFolder) {
    // The file is tried as a picture first. What cannot be read as one is a movie, a font or a
    // folder, and the category decides between them.
    const QImage picture(path);
    if (picture.isNull()) {
        if (m_currentTable == MOVIETABLE) {
            drawMovieThumbnail(path);
            return;
        }
        if (m_currentTable == FONTTABLE && m_strCurrentPath != QLatin1String("/") && !isFolder) {
            // The font is registered just long enough to read its family name and is removed
            // again, so browsing does not add fonts to the application. A negative id means Qt
            // could not read the file, and the preview is hidden instead.
            const int id = QFontDatabase::addApplicationFont(path);
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                const QString family = families.isEmpty() ? QString() : families.first();
                // A long family name is cut with an ellipsis to the label's width.
                m_pResolutionLabel->setText(
                    QFontMetrics(m_pResolutionLabel->font())
                        .elidedText(family, Qt::ElideRight, m_pResolutionLabel->width()));
                QFontDatabase::removeApplicationFont(id);
                return;
            }
        }
        hidePreview();
        return;
    }
    if (m_currentTable == TITLETABLE || m_currentTable == TITLERTEMPLATETABLE)
        drawTitleThumbnail(path);
    else if (m_currentTable == LOGOTABLE)
        drawLogoThumbnail(path);
}

namespace {
void showPicture(QGraphicsScene* scene, QGraphicsView* view, const QImage& picture) {
    // Clearing the scene deletes the picture shown before; without it the pictures would pile up
    // in the scene.
    scene->clear();
    scene->addPixmap(QPixmap::fromImage(picture));
    view->show();
}
} // namespace

// Draws the still as it would sit on a 1920 by 1080 screen, scaled down to the preview's size over
// the checker pattern. The label shows the file's own size.
void FileManagerImportWidget::drawTitleThumbnail(const QString& path) {
    const QImage picture(path);
    if (picture.isNull())
        return;
    // The scene no longer holds a movie still, so the name is forgotten and the next movie preview
    // asks for its still again.
    m_strMovieThumbnailFile.clear();
    QImage canvas(1920, 1080, QImage::Format_ARGB32);
    // A picture with alpha keeps a clear canvas, so the checker shows through it. One without
    // alpha gets black at the sides.
    canvas.fill(picture.hasAlphaChannel() ? QColor(0, 0, 0, 0) : QColor(0, 0, 0, 255));
    {
        const QImage scaled = picture.scaledToHeight(1080, Qt::SmoothTransformation);
        QPainter p(&canvas);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Scaled to full height and centred: a 1440 by 1080 picture starts at (1920 - 1440) / 2 =
        // 240. One scaled to 2160 wide starts at -120 and loses 120 pixels on each side. The block
        // ends the painter before the canvas is read below.
        p.drawImage((1920 - scaled.width()) / 2, 0, scaled);
    }
    // Reduced in two steps, 1080 to 540 here and 540 / 4 = 135 in scaledToQuaterSizeWithAAF(),
    // which gives the preview's height.
    const QImage half =
        canvas.scaledToHeight(540, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    QImage quarter(kThumbWidth, kThumbHeight, QImage::Format_ARGB32);
    quarter.fill(Qt::transparent);
    scaledToQuaterSizeWithAAF(half, quarter);
    QImage shown = checkerPicture().convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&shown);
        p.drawImage(0, 0, quarter);
    }
    showPicture(m_pGraphicsScene, m_pGraphicsView, shown);
    m_pResolutionLabel->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
}

void FileManagerImportWidget::drawLogoThumbnail(const QString& path) {
    const QImage picture(path);
    if (picture.isNull())
        return;
    m_strMovieThumbnailFile.clear();
    // The logo is drawn at its own size from the top left corner of a 320 by 320 canvas. A smaller
    // one leaves the rest clear, and what goes beyond 320 is cut off.
    QImage canvas(320, 320, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, picture);
    }
    const QImage square =
        canvas.scaledToHeight(160, Qt::SmoothTransformation).scaledToHeight(135, Qt::SmoothTransformation);
    QImage checker = checkerPicture().copy(0, 0, 135, 135).convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&checker);
        p.drawImage(0, 0, square);
    }
    QImage shown(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    shown.fill(Qt::black);
    {
        QPainter p(&shown);
        // The square of 135 is centred on the 240 wide preview: (240 - 135) / 2 = 52.5, taken as
        // 52. The sides stay black.
        p.drawImage(52, 0, checker);
    }
    showPicture(m_pGraphicsScene, m_pGraphicsView, shown);
    m_pResolutionLabel->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
}

// Shows a movie's still, made by the import controller as a file of raw pixels. If the still on
// disk belongs to this movie it is drawn at once; otherwise a new one is ordered and
// slotGetMetaData() draws it later.
void FileManagerImportWidget::drawMovieThumbnail(const QString& path) {
    m_pImportController = ISubImportController::peekInstance();
    ImportFileInfo* info = m_pImportController ? m_pImportController->getImportFileInfo() : nullptr;
    if (info) {
        const QString frame = QString::fromStdWString(info->thumbnailFile);
        if (path != m_strMovieThumbnailFile || frame.isEmpty() || !QFile::exists(frame)) {
            m_strMovieThumbnailFile = path;
            // The old still is removed first, so that it cannot be taken for the new movie's if no
            // new one is written.
            if (!frame.isEmpty())
                QFile::remove(frame);
            connect(m_pImportController, &ISubImportController::signalGetMetaData, this, &W::slotGetMetaData,
                    Qt::UniqueConnection);
            const QString target = QString::fromStdWString(m_pImportController->stillFolder()) +
                                   QStringLiteral("/thumbnail0.rgb");
            // The controller waits for the still on a timer; the picture is drawn when its signal comes,
            // and the device stays mounted until then.
            m_bStillPending = true;
            // The hold on unmounts is set before the request, since the cycle this runs in asks
            // for its unmount right after it. The timer ends the hold if no answer comes.
            m_pStillTimer->start();
            m_pImportController->getThumbnailImage(path.toStdWString(), target.toStdWString());
            m_pGraphicsView->show();
            return;
        }
    }
    showMovieFrame();
}

void FileManagerImportWidget::showMovieFrame() {
    // The buffer is cleared before reading, so a file shorter than a full still leaves the missing
    // part black and not filled with the picture before.
    std::fill(m_pThumbnailBuffer.begin(), m_pThumbnailBuffer.end(), 0);
    qint64 got = 0;
    ImportFileInfo* info = m_pImportController ? m_pImportController->getImportFileInfo() : nullptr;
    if (info) {
        QFile f(QString::fromStdWString(info->thumbnailFile));
        if (f.open(QIODevice::ReadOnly))
            got = f.read(reinterpret_cast<char*>(m_pThumbnailBuffer.data()), kRawBytes);
    }
    // Nothing read (the still did not come in time): the scene keeps what it held.
    if (got > 0) {
        // This QImage uses the buffer without owning it. The copy passed on is independent, as the
        // buffer is cleared for the next still.
        const QImage frame(m_pThumbnailBuffer.data(), kThumbWidth, kThumbHeight, QImage::Format_RGB32);
        showPicture(m_pGraphicsScene, m_pGraphicsView, frame.copy());
    }
    m_pGraphicsView->show();
}

void FileManagerImportWidget::slotGetMetaData() {
    // The still is done with, whatever its result, so the held unmounts go out before the early
    // returns below.
    releaseStillHold();
    if (!m_pImportController)
        return;
    disconnect(m_pImportController, &ISubImportController::signalGetMetaData, this, &W::slotGetMetaData);
    ImportFileInfo* info = m_pImportController->getImportFileInfo();
    if (!info)
        return;
    // The controller could not read the movie: a black picture without a resolution replaces what
    // was shown for the file before.
    if (info->result != 0) {
        m_pResolutionLabel->setText(QString());
        std::fill(m_pThumbnailBuffer.begin(), m_pThumbnailBuffer.end(), 0);
        const QImage black(m_pThumbnailBuffer.data(), kThumbWidth, kThumbHeight, QImage::Format_RGB32);
        showPicture(m_pGraphicsScene, m_pGraphicsView, black.copy());
        return;
    }
    showMovieFrame();
    m_pResolutionLabel->setText(QString::fromStdWString(info->resolution));
}

// ---- import run -----------------------------------------------------------------------------

void FileManagerImportWidget::importButtonPressed() {
    m_pImportBtn->changeButtonState(BUTTON_STATE_PRESSED);
}

void FileManagerImportWidget::importButtonReleased() {
    m_pImportBtn->changeButtonState(BUTTON_STATE_REST);
}

void FileManagerImportWidget::updateImportBtnStatus() {
    // The button follows m_importFileList alone, so each place that changes the list has to call
    // this afterwards.
    if (!m_importFileList.isEmpty()) {
        m_pImportBtn->setEnabled(true);
        m_pImportBtn->changeButtonState(BUTTON_STATE_REST);
        m_pImportBtn->setStyleSheet(QStringLiteral("QWidget{color:black;}"));
    } else {
        m_pImportBtn->setEnabled(false);
        m_pImportBtn->changeButtonState(BUTTON_STATE_DISABLED);
        m_pImportBtn->setStyleSheet(QStringLiteral("QWidget{color:rgb(40,40,40);}"));
    }
}

void FileManagerImportWidget::slotBtnImportClick() {
    if (!m_pDiskController)
        return;
    // This does not go through the shared opening of the other continuations, because a failed
    // mount is handled differently here, and the device has to stay mounted for the whole run.
    connect(m_pDiskController, &ISubDiskController::signalsMountDeviceOK, this, &W::slotMountOKBtnImportClick,
            Qt::UniqueConnection);
    m_pDiskController->mountUFD(m_strDeviceUUID.toStdWString(), false,
                                FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER);
}

void FileManagerImportWidget::slotMountOKBtnImportClick() {
    if (!m_pDiskController)
        return;
    disconnect(m_pDiskController, &ISubDiskController::signalsMountDeviceOK, this,
               &W::slotMountOKBtnImportClick);
    FileManagerDefine::_tagDeviceMountCallBack* reply = m_pDiskController->getMountDeviceData();
    // The failure is told by a box first. The device side stays as it is until
    // slotBeforeImportShow_3018() clears it when the box closes.
    if (!mountOKGetDeviceData(reply, false)) {
        listen(&W::slotBeforeImportShow_3018, true);
        log(QStringLiteral("Post ID_3018."));
        post(MD::ID_3018);
        return;
    }
    // Belongs to one run: it later decides whether the closing box ID_0006 is posted.
    m_bImportWarned = false;
    if (m_importFileList.isEmpty())
        return;
    // The run works on its own copy, because importNotify() takes finished files out of
    // m_importFileList. The copy's size also tells exceptionHandling() whether this is a run of
    // one file.
    m_importingFileList = m_importFileList;
    // Both checks post their own box when they hold the run back. With too many files, the run is
    // started later from the answer to ID_1007.
    if (!checkAlreadyFull() && !checkOverMaxNumWhenImport()) {
        listen(&W::slotCloseID_0004, true);
        post(MD::ID_0004, QStringLiteral("0"));
        log(QStringLiteral("Post ID_0004[slotMountOKBtnImportClick]."));
        m_nProgress = 0;
        importFiles(m_currentTable, m_importingFileList);
    }
    log(QStringLiteral("Tap Import Button"));
}

void FileManagerImportWidget::slotBeforeImportShow_3018(Close param) {
    // Other boxes closing arrive here too. They are ignored, and the slot stays connected until
    // its own box has closed.
    if (param.messageID != MD::ID_3018)
        return;
    listen(&W::slotBeforeImportShow_3018, false);
    m_strDeviceUUID.clear();
    clearDeviceDate();
}

bool FileManagerImportWidget::checkAlreadyFull() {
    FileManagerDefine::_tagLocalDiskParam* r =
        m_pDiskController ? m_pDiskController->getLocalDiskRemainData() : nullptr;
    // Without numbers from the controller the disk is not taken as full, and the run goes on.
    if (!r || r->remainDiskSize / 1000.0 > 0)
        return false;
    listen(&W::slotCloseMessage, true);
    log(QStringLiteral("Post ID_2052."));
    post(MD::ID_2052);
    return true;
}

bool FileManagerImportWidget::checkOverMaxNumWhenImport() {
    if (m_importingFileList.size() <= kMaxImport)
        return false;
    // Cuts the run's copy and not the ticked files: of 350 paths the first 300 stay in the run,
    // and the rest remain ticked for a later one. The person is then asked whether to go on with
    // these.
    m_importingFileList.resize(kMaxImport);
    listen(&W::slotCloseMessage, true);
    log(QStringLiteral("Post ID_1007."));
    post(MD::ID_1007);
    return true;
}

void FileManagerImportWidget::popUpImportDialog() {
    listen(&W::slotCloseID_0004, true);
    post(MD::ID_0004, QStringLiteral("0"));
    m_nProgress = 0;
}

void FileManagerImportWidget::importFiles(_enumCurrentTable category, const QVector<QString>& paths) {
    if (paths.isEmpty())
        return;
    // The array lives until this function returns. Each entry holds a path, and the flag is set
    // for fonts and for no other category.
    std::vector<FileManagerDefine::_tagImportInfo> entries(static_cast<size_t>(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        entries[static_cast<size_t>(i)].path = paths[i].toStdWString();
        entries[static_cast<size_t>(i)].flag = category == FONTTABLE;
    }
    importFiles(category, entries.data(), paths.size());
}

void FileManagerImportWidget::importFiles(_enumCurrentTable category,
                                          FileManagerDefine::_tagImportInfo* entries, int count) {
    ISubImportController* c = ISubImportController::peekInstance();
    // Marks left by an earlier cancel are reset for each run; otherwise the first movie notice
    // would close the new progress box.
    m_bImportCanceled = false;
    m_bCancelConfirming = false;
    if (!c)
        return;
    switch (category) {
    case TITLETABLE:
        c->importTitles(entries, count);
        break;
    case MOVIETABLE:
        c->importMovies(entries, count);
        break;
    case LOGOTABLE:
        c->importLogos(entries, count);
        break;
    case FONTTABLE:
        c->importFonts(entries, count);
        break;
    case TITLERTEMPLATETABLE:
        c->importTitlerTemplates(entries, count);
        break;
    }
}

// Gives the controller's record for the category, or null without a controller. The record belongs
// to the controller, so it is not freed here.
FileManagerImportWidget::Notice* FileManagerImportWidget::noticeOf(_enumCurrentTable category) const {
    ISubImportController* c = m_pImportController;
    if (!c)
        return nullptr;
    switch (category) {
    case TITLETABLE:
        return c->getImportTitlesData();
    case MOVIETABLE:
        return c->getImportMoviesData();
    case LOGOTABLE:
        return c->getImportLogosData();
    case FONTTABLE:
        return c->getImportFontsData();
    case TITLERTEMPLATETABLE:
        return c->getImportTitlerTemplatesData();
    }
    return nullptr;
}

// The signal only says which category has news. importNotify() fetches the notice, and the next
// four slots do the same for theirs.
void FileManagerImportWidget::slotImportTitleNotify() {
    importNotify(TITLETABLE);
}
void FileManagerImportWidget::slotImportMovieNotify() {
    importNotify(MOVIETABLE);
}
void FileManagerImportWidget::slotImportLogoNotify() {
    importNotify(LOGOTABLE);
}
void FileManagerImportWidget::slotImportFontNotify() {
    importNotify(FONTTABLE);
}
void FileManagerImportWidget::slotImportTitlerTemplateNotify() {
    importNotify(TITLERTEMPLATETABLE);
}

// Handles one notice of a run: a finished file moves into the library table and loses its tick,
// the device table is listed again, and then comes either the end of the run or a new percentage.
// Notices are ignored when the current folder cannot be reached.
void FileManagerImportWidget::importNotify(_enumCurrentTable category) {
    if (!QFileInfo(m_strCurrentPath).isDir() || !m_pImportController)
        return;
    const Notice* n = noticeOf(category);
    if (!n)
        return;
    // Movies are also reported while they are being copied. Such a step is no finished file, so it
    // must add no row, remove no tick and end no run.
    const bool movieStep = category == MOVIETABLE && n->msgType == FileManagerDefine::MSG_TYPE_MOVIE_PROGRESS;
    if (n->msgType != FileManagerDefine::MSG_TYPE_FILE_SKIPPED && !movieStep) {
        const int id = n->fileInfo.iID;
        const QList<int>& ids = m_libraryItemIds[category];
        // A known id means that a file replaced a library item: its row stays, and its text is
        // renewed if overwriting was chosen. An unknown id gets a new row, and the id is noted so
        // that the next notice for it finds it.
        if (ids.lastIndexOf(id) >= 0) {
            if (m_bOverwriteChosen)
                changeItemText(category, n);
        } else {
            if (category == TITLETABLE)
                addRowToTitleTree(m_pLocalTreeView[category], &n->fileInfo);
            else
                addRowToTree(m_pLocalTreeView[category], &n->fileInfo);
            m_libraryItemIds[category].append(id);
        }
        const QString source = QString::fromStdWString(n->path);
        // The finished file is unticked, and the state of the folders above it is worked out
        // again, so the import list ends up with what has not been imported.
        setImportFilePath(source, Qt::Unchecked);
        fileCheckStateChanged(source.left(source.lastIndexOf(QLatin1Char('/'))));
    }
    if (!movieStep)
        updateDeviceTableInform(m_strCurrentPath, false);
    // Asked for again after the table was listed, instead of using the pointer across that work.
    n = noticeOf(category);
    if (!n)
        return;
    // The run is over when the share done reaches 1.0, within a small tolerance for rounding. The
    // library is asked for again and the device is released; the progress box closes when that
    // unmount is reported.
    if (!movieStep && 1.0 - n->percent < 0.00001) {
        notifyUpdateDatasAfterImported();
        updateDeviceTableInform(m_strCurrentPath, false);
        // Connected before the unmount is asked for, so that its answer is not missed.
        if (m_pDiskController)
            connect(m_pDiskController, &ISubDiskController::signalsDoUnmount, this, &W::slotImportUnmount,
                    Qt::UniqueConnection);
        importUmountUSB();
        return;
    }
    // The fraction is cut to a whole number: 0.375 gives 37.
    const int percent = static_cast<int>(n->percent * 100);
    if (category == MOVIETABLE) {
        // Notices can still come after a cancel. They must not open the progress box again with a
        // percentage.
        if (m_bImportCanceled) {
            LOG_USER_OPERATE("FileManagerImportWidget", 200, "%s", "Cancel: import_movie.");
            post(MD::ID_0004, QStringLiteral("101"));
            return;
        }
        // While the question whether to cancel stands, a new percentage would put the progress box
        // back over it.
        if (m_bCancelConfirming)
            return;
    }
    // Posted only when the whole number changes, so many small steps do not flood the box.
    if (percent != m_nProgress) {
        post(MD::ID_0004, QString::number(percent));
        m_nProgress = percent;
    }
}

void FileManagerImportWidget::changeItemText(_enumCurrentTable category, const Notice* notice) {
    // The row is found by the id that setRow() stored as the row's data, as its position may have
    // changed through sorting.
    VXTreeModel* model = m_pLocalTreeModel[category];
    const QList<QModelIndex> hits =
        model->indexesByData(reinterpret_cast<void*>(static_cast<intptr_t>(notice->fileInfo.iID)));
    if (!hits.isEmpty())
        m_pLocalTreeView[category]->setItemText(hits.first(),
                                                QString::fromStdWString(notice->fileInfo.wstrName));
}

// Asks for the current category's library again with the five data slots taken off. An answer
// given within the call does not rebuild the table; one that comes later finds the slots connected
// again.
void FileManagerImportWidget::notifyUpdateDatasAfterImported() {
    disconnectLocalDataUpdate();
    if (ISubImportController* c = m_pImportController) {
        switch (m_currentTable) {
        case TITLETABLE:
            c->getTitleResource();
            break;
        case MOVIETABLE:
            c->getMovieResource();
            break;
        case LOGOTABLE:
            c->getLogoResource();
            break;
        case FONTTABLE:
            c->getFontResource();
            break;
        case TITLERTEMPLATETABLE:
            c->getTitlerTemplateResource();
            break;
        }
    }
    connectLocalDataUpdate();
}

void FileManagerImportWidget::updateLocalData() {
    ISubImportController* c = m_pImportController;
    if (!c)
        return;
    // Here the slots are connected before the requests, as these answers are meant to fill the
    // tables.
    connectLocalDataUpdate();
    c->getTitleResource();
    c->getMovieResource();
    c->getLogoResource();
    c->getFontResource();
    c->getTitlerTemplateResource();
}

void FileManagerImportWidget::updateAll() {
    updateLocalDiskRemainInfo();
    updateDeviceDiskList();
    updateLocalData();
}

void FileManagerImportWidget::importUmountUSB() {
    // This takes the mount lock itself. QMutex is not recursive, so a continuation that already
    // holds the lock would block for ever here and has to call requestUnmount() instead.
    QMutexLocker hold(&g_mountMutex);
    if (m_strDeviceUUID.isEmpty() || !m_pDiskController)
        return;
    requestUnmount(m_mountPathMap.value(m_strDeviceUUID).toStdWString());
}

void FileManagerImportWidget::postProgressEnd(const char* module, const char* by) {
    post(MD::ID_0004, QStringLiteral("101"));
    log(QStringLiteral("Post ID_0004[%1].").arg(QLatin1String(by)), module);
    // -1 stands for no run in progress. The answer to ID_1003 tests it before it puts the progress
    // box back.
    m_nProgress = -1;
    listen(&W::slotCloseID_0004, false);
}

void FileManagerImportWidget::slotImportUnmount() {
    if (!m_pDiskController)
        return;
    // Connected for the end of one run, so it takes itself off at once; later unmounts belong to
    // ordinary browsing.
    disconnect(m_pDiskController, &ISubDiskController::signalsDoUnmount, this, &W::slotImportUnmount);
    FileManagerDefine::_tagDeviceUnmountCallBack* r = m_pDiskController->getTagDeviceUnmountCallBack();
    if (!r || r->unmountType != FileManagerDefine::UNMOUNT_TYPE_IMPORT)
        return;
    postProgressEnd(kModule, "slotImportUnmount");
    // A single-file warning closed with OK has already told the person how the run ended, so the
    // box for a finished import is left out then.
    if (!m_bImportWarned) {
        listen(&W::slotCloseMessage, true);
        log(QStringLiteral("Post ID_0006."));
        post(MD::ID_0006);
    }
}

void FileManagerImportWidget::DoPause() {
    if (ISubImportController* c = ISubImportController::peekInstance())
        c->importPause();
}
void FileManagerImportWidget::DoResume() {
    if (ISubImportController* c = ISubImportController::peekInstance())
        c->importResume();
}
void FileManagerImportWidget::DoDiskFullStop() {
    if (ISubImportController* c = ISubImportController::peekInstance())
        c->importDiskAlreadyFullStop();
}

void FileManagerImportWidget::DoCancel() {
    ISubImportController* c = ISubImportController::peekInstance();
    if (!c)
        return;
    // Cancelling is finished when the controller reports it. Until then the progress box stays,
    // and slotDoCancelOK() does the closing work.
    connect(c, &ISubImportController::signalsDoCancelOK, this, &W::slotDoCancelOK, Qt::UniqueConnection);
    c->doCancel();
}

// The progress box has its own slot, so it can be listened to while slotCloseMessage() waits for
// an error box at the same time.
void FileManagerImportWidget::slotCloseID_0004(Close param) {
    if (param.messageID != MD::ID_0004)
        return;
    if (param.closeType == MessageDefine::CLOSE_CANCEL) {
        // The job is paused before the question is posted, so no more files are copied while the
        // person decides.
        DoPause();
        dealWithImportingCancel();
    }
}

void FileManagerImportWidget::dealWithImportingCancel() {
    listen(&W::slotCloseMessage, true);
    // Holds back movie percentages in importNotify() until ID_1003 is answered.
    m_bCancelConfirming = true;
    log(QStringLiteral("Post ID_1003."));
    post(MD::ID_1003);
}

void FileManagerImportWidget::slotDoCancelOK() {
    if (ISubImportController* c = ISubImportController::peekInstance())
        disconnect(c, &ISubImportController::signalsDoCancelOK, this, &W::slotDoCancelOK);
    notifyUpdateDatasAfterImported();
    postProgressEnd(kModule, "slotDoCancelOK");
    // Set after the progress box was closed, so that a late movie notice is recognised as
    // belonging to a cancelled run.
    m_bImportCanceled = true;
    listen(&W::slotCloseMessage, true);
    log(QStringLiteral("Post ID_0005."));
    post(MD::ID_0005);
}

// ---- errors and their boxes -----------------------------------------------------------------

void FileManagerImportWidget::slotDealWithImportingError() {
    if (ISubImportController* c = m_pImportController)
        if (ErrorRecord* r = c->getImportErrorCallBack())
            exceptionHandling(r, true);
}

// Posts an error box and connects the slot for its answer. A run of one file gets the box type
// passed in, as skipping all the rest has no meaning there; longer runs get the box as the id
// defines it. A null name posts the box without text.
void FileManagerImportWidget::postChoice(MD::Message_ID id, const QString& name, bool single,
                                         MessageDefine::_emBoxType singleBox, const char* module) {
    listen(id == MD::ID_3027 ? &W::slotCloseID_3027 : &W::slotCloseMessage, true);
    const char* m = module ? module : kModule;
    if (single) {
        const char* tag =
            singleBox == MessageDefine::BOX_CONFIRM_YES_CANCEL ? "[CONFIRM_YESCANCEL]" : "[WARNING_OK]";
        log(QStringLiteral("Post %1%2.").arg(idName(id), QLatin1String(tag)), m);
        post(id, singleBox, name);
    } else {
        log(QStringLiteral("Post %1.").arg(idName(id)), m);
        if (name.isNull())
            post(id);
        else
            post(id, name);
    }
}

void FileManagerImportWidget::exceptionHandling(ErrorRecord* record, bool) {
    if (!record)
        return;
    QString name = QString::fromStdWString(record->wstrName);
    // Cuts the path to the file name: "/media/a/b.png" gives "b.png". Without a slash
    // lastIndexOf() gives -1, and mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const bool single = m_importingFileList.size() <= 1;
    const auto size = [&] {
        return QStringLiteral("(%1x%2)").arg(record->iFileWidth).arg(record->iFileHeight);
    };
    constexpr MessageDefine::_emBoxType kOk = MessageDefine::BOX_WARNING_OK;
    // Turns the controller's error type into a box, with the values that explain it added to the
    // name. Types without a case post nothing. The answers come back in slotCloseMessage(), or in
    // slotCloseID_3027() for type 6.
    switch (record->msgType) {
    case 1:
        postChoice(MD::ID_3001, QString(), false, kOk);
        break;
    case 4:
    case 25:
        postChoice(MD::ID_2016, name, single, kOk);
        break;
    case 5:
        postChoice(MD::ID_1020, name, false, kOk);
        break;
    case 6:
        postChoice(MD::ID_3027, QString(), false, kOk);
        break;
    case 8:
        postChoice(MD::ID_1002, name, single, MessageDefine::BOX_CONFIRM_YES_CANCEL);
        break;
    case 9:
        postChoice(MD::ID_1007, QString(), false, kOk);
        break;
    case 12:
        postChoice(MD::ID_2015, name + size(), single, kOk);
        break;
    case 13:
        // The device is gone, so the run cannot go on: the library is asked for again and the
        // progress box is closed before the message appears.
        notifyUpdateDatasAfterImported();
        postProgressEnd(kModule, "exceptionHandlingDeviceNotExist");
        postChoice(MD::ID_3018, QString(), false, kOk);
        break;
    case 14:
        postChoice(MD::ID_2041, name, single, kOk);
        break;
    case 17:
        postChoice(MD::ID_2014, name, single, kOk);
        break;
    case 21:
    case 22:
    case 23: {
        const QString codec = QString::fromStdWString(record->wstrVideoCodec);
        postChoice(MD::ID_2054, codec.isEmpty() ? name : name + "(" + codec + ")", single, kOk);
        break;
    }
    case 24: {
        const QString codec = QString::fromStdWString(record->wstrAudioCodec);
        postChoice(MD::ID_2055, codec.isEmpty() ? name : name + "(" + codec + ")", single, kOk);
        break;
    }
    case 26:
        // The size is added only when both values are known, so the text does not show 0x0.
        postChoice(MD::ID_2015, record->iFileWidth > 0 && record->iFileHeight > 0 ? name + size() : name,
                   single, kOk);
        break;
    case 27:
    case 28: {
        QString text = name;
        // Both numbers must be non-zero, which also avoids dividing by zero. 30000 over 1001 is
        // shown as "(29.97 fps)".
        if (record->iFrameRateNum != 0 && record->iFrameRateDen != 0)
            text += "(" + QString::number(double(record->iFrameRateNum) / record->iFrameRateDen, 'f', 2) +
                    " fps)";
        postChoice(MD::ID_2056, text, single, kOk);
        break;
    }
    case 29:
    case 30:
        postChoice(MD::ID_2057,
                   record->iSampleRate > 0 ? name + "(" + QString::number(record->iSampleRate) + " Hz)"
                                           : name,
                   single, kOk);
        break;
    case 32:
        // Posted with the single OK button even in a long run, because closing this box ends the
        // job and there is nothing to skip.
        postChoice(MD::ID_2067, name, true, kOk, "[File Manager-Import]");
        break;
    case 33:
        postChoice(MD::ID_1032, QString(), false, kOk, "[File Manager-Import]");
        break;
    default:
        break;
    }
}

// The shared answer to boxes about a file that cannot be imported. The caller names the two
// controller calls, one that skips this file and one that skips all with the same error.
void FileManagerImportWidget::skipChoice(const Close& p, void (ISubImportController::*one)(),
                                         void (ISubImportController::*all)()) {
    ISubImportController* c = ISubImportController::peekInstance();
    switch (p.closeType) {
    case MessageDefine::CLOSE_OK:
        // OK is the only button in a run of one file. It notes that the person has been told and
        // then falls through to skip the file, which lets the job come to its end.
        m_bImportWarned = true;
        [[fallthrough]];
    case MessageDefine::CLOSE_SKIP:
        if (c)
            (c->*one)();
        break;
    case MessageDefine::CLOSE_SKIP_TO_ALL:
        if (c)
            (c->*all)();
        break;
    case MessageDefine::CLOSE_CANCEL:
        // The job is held while the person confirms the cancel; the answer to ID_1003 resumes or
        // ends it.
        DoPause();
        dealWithImportingCancel();
        break;
    default:
        break;
    }
}

void FileManagerImportWidget::slotCloseMessage(Close p) {
    // Taken off before the answer is handled, because many branches post a new box and connect the
    // slot again. Doing it at the end would undo that.
    listen(&W::slotCloseMessage, false);
    const int id = p.messageID;
    const bool bracketed = id == MD::ID_1032 || id == MD::ID_2067;
    using I = ISubImportController;
    I* c = ISubImportController::peekInstance();
    auto logId = [&] { log(idName(id), bracketed ? "[slotCloseMessage]" : "slotCloseMessage"); };
    switch (id) {
    case MD::ID_1002:
        logId();
        // Reset for each answer, so an earlier Yes does not carry over to a file that is skipped
        // now. importNotify() reads the flag when a file with a known id arrives.
        m_bOverwriteChosen = false;
        switch (p.closeType) {
        case MessageDefine::CLOSE_YES:
            m_bOverwriteChosen = true;
            if (c)
                c->importExistErrorOverWriteOne();
            break;
        case MessageDefine::CLOSE_YES_TO_ALL:
            m_bOverwriteChosen = true;
            if (c)
                c->importExistErrorOverWriteAll();
            break;
        case MessageDefine::CLOSE_SKIP:
            if (c)
                c->importExistErrorSkipOne();
            break;
        case MessageDefine::CLOSE_SKIP_TO_ALL:
            if (c)
                c->importExistErrorSkipAll();
            break;
        case MessageDefine::CLOSE_CANCEL:
            DoPause();
            dealWithImportingCancel();
            break;
        default:
            break;
        }
        break;
    case MD::ID_2014:
        logId();
        skipChoice(p, &I::importDiskFullErrorSkipOne, &I::importDiskFullErrorSkipAll);
        break;
    case MD::ID_2015:
        logId();
        skipChoice(p, &I::importTitleOverSizeSkipOne, &I::importTitleOverSizeSkipAll);
        break;
    case MD::ID_2016:
        logId();
        skipChoice(p, &I::importIllegalFileSkipOne, &I::importIllegalFileSkipAll);
        break;
    case MD::ID_2041:
        logId();
        skipChoice(p, &I::importNameOverLenthSkipOne, &I::importNameOverLenthSkipAll);
        break;
    case MD::ID_2054:
        logId();
        skipChoice(p, &I::importUnsupportedVideoCodecSkipOne, &I::importUnsupportedVideoCodecSkipAll);
        break;
    case MD::ID_2055:
        logId();
        skipChoice(p, &I::importUnsupportedAudioCodecSkipOne, &I::importUnsupportedAudioCodecSkipAll);
        break;
    case MD::ID_2056:
        logId();
        skipChoice(p, &I::importOutOfRangeVideoFrameRateSkipOne, &I::importOutOfRangeVideoFrameRateSkipAll);
        break;
    case MD::ID_2057:
        logId();
        skipChoice(p, &I::importOutOfRangeAudioSampleRateSkipOne, &I::importOutOfRangeAudioSampleRateSkipAll);
        break;
    case MD::ID_1020:
        logId();
        // OK leaves out all the logos that are too large and goes on; other answers lead to the
        // question whether to cancel the run.
        if (p.closeType == MessageDefine::CLOSE_OK) {
            if (c)
                c->importLogoOverSizeSkipAll();
        } else {
            dealWithImportingCancel();
        }
        break;
    case MD::ID_1032:
        logId();
        if (p.closeType == MessageDefine::CLOSE_YES) {
            if (c)
                c->importTitlerTemplateFileAtMax();
        } else {
            dealWithImportingCancel();
        }
        break;
    case MD::ID_1003:
        logId();
        m_bCancelConfirming = false;
        if (p.closeType == MessageDefine::CLOSE_YES) {
            DoCancel();
            updateImportBtnStatus();
        } else {
            DoResume();
            // The progress box went away when its Cancel was tapped, so it comes back with the
            // last percentage. At -1 the run has ended meanwhile, and no box is opened.
            if (m_nProgress != -1) {
                post(MD::ID_0004, QString::number(m_nProgress));
                log(QStringLiteral("Post ID_0004[dealWithID_1003]."));
            }
        }
        break;
    case MD::ID_1007:
        logId();
        if (p.closeType == MessageDefine::CLOSE_YES) {
            // The run starts with m_importingFileList, which checkOverMaxNumWhenImport() has
            // already cut to the limit.
            importFiles(m_currentTable, m_importingFileList);
            popUpImportDialog();
        } else {
            updateImportBtnStatus();
        }
        break;
    case MD::ID_0005:
        logId();
        if (p.closeType == MessageDefine::CLOSE_OK) {
            // The folder is listed before the unmount is asked for in the last step, because
            // listing reads from the device.
            updateDeviceTableInform(m_strCurrentPath, false);
            updateLocalDiskRemainInfo();
            updateImportBtnStatus();
            importUmountUSB();
        }
        break;
    case MD::ID_0006:
        logId();
        if (p.closeType == MessageDefine::CLOSE_OK) {
            updateLocalDiskRemainInfo();
            updateImportBtnStatus();
        }
        break;
    case MD::ID_3001:
        logId();
        if (p.closeType == MessageDefine::CLOSE_OK) {
            // The controller is told to stop first. Then the library is asked for again, the
            // progress box closes, and the device is released last, after its folder has been
            // listed.
            DoDiskFullStop();
            notifyUpdateDatasAfterImported();
            postProgressEnd(kModule, "dealWithID_3001");
            updateDeviceTableInform(m_strCurrentPath, false);
            updateLocalDiskRemainInfo();
            importUmountUSB();
        }
        break;
    case MD::ID_3018:
        logId();
        notifyUpdateDatasAfterImported();
        postProgressEnd(kModule, "dealWithID_3018");
        m_strDeviceUUID.clear();
        clearDeviceDate();
        importUmountUSB();
        break;
    case MD::ID_2067:
        logId();
        // The back-end's job waits for a choice after this box; without one it stays paused with the
        // stick mounted. Closing the box ends the job as a cancel does, and releases the stick.
        notifyUpdateDatasAfterImported();
        postProgressEnd("[File Manager-Import]", "dealWithID_2067");
        if (c)
            c->doCancel();
        importUmountUSB();
        break;
    case MD::ID_2019:
        logId();
        // Retry asks for the devices again, still as an answer to the press, so another empty list
        // brings the box back. Other answers end the press.
        if (p.closeType == MessageDefine::CLOSE_RETRY)
            updateDeviceDiskList();
        else
            m_bPopupRequested = false;
        if (m_pDiskController) {
            addItemToDeviceComboBox(m_pDiskController->getDeviceDiskData());
            removeItemFromDeviceComboBox();
        }
        m_pDeviceCombo->update();
        break;
    case MD::ID_0004:
        logId();
        // Not an answer this slot waits for. The connection removed at the top is put back, or the
        // box that is still open would go unheard. The default branch does the same.
        listen(&W::slotCloseMessage, true);
        break;
    // These boxes only inform, so closing them is logged and nothing else follows.
    case MD::ID_2052:
    case MD::ID_2008:
    case MD::ID_3029:
        logId();
        break;
    default:
        log(QStringLiteral("default"), "slotCloseMessage");
        listen(&W::slotCloseMessage, true);
        break;
    }
}

void FileManagerImportWidget::slotCloseID_3027(Close p) {
    listen(&W::slotCloseID_3027, false);
    if (p.messageID == MD::ID_3027) {
        // Whatever button closed the box, the run is cancelled; slotDoCancelOK() finishes it when
        // the controller has stopped.
        DoCancel();
        updateImportBtnStatus();
    } else {
        // Another box closed first, so the slot goes on waiting for its own.
        listen(&W::slotCloseID_3027, true);
    }
}
