/*
 * Shows the controller's AUX entries as rows, makes a tapped row current and lets the operator
 * add, delete and reorder rows. Until the first show there are no rows: the entries and records
 * kept by row index take in what the slots receive, and build() replays them on the new rows. From
 * then on items owns the rows and the list displays them; focusedItem is the row the menu acts on,
 * selectedItem the current AUX. Changes of the rows in view lead to updateVideoViews(), changes of
 * order to saveAuxItemList().
 */
#include <mainpaneloptions/AuxOptionView.h>
#include <mainpaneloptions/PaneReturnButton.h>

#include <mainpanellists/InputDef.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXSourceDialog.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>
#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/ILogManager.h>
#include <ptc/DropLog.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXWidgets.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <syslog.h>

#include <algorithm>
#include <cmath>

namespace {
// A total of the AUX list comes with every answer of the service's, and a peer may send them without
// end: one line a second of each kind, with the count of the others.
PTC::DropLog& totalDrops() {
    // Allocated once and not freed, so no destructor runs on it at exit while a late total may
    // still be logged.
    static PTC::DropLog* drops = new PTC::DropLog;
    return *drops;
}
const char kNotLoaded[] = "not Loaded n:%d";
const char kLoaded[] = "Loaded n:%d";

const QString kReturnSkin = QStringLiteral(
    "MainButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:"
    "Button_38_Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:Button_38selected_"
    "Rest_Right:Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:Button_38selected_Pressed_"
    "Right:Button_38selected_Disabled_Left:Button_38selected_Disabled_Center:Button_38selected_Disabled_"
    "Right");
// Names pictures for the rest and pressed states and leaves the places after them empty, which is
// why setMoveLook() switches to kReturnSkin while the button has its selected look.
const QString kMoveSkin = QStringLiteral(
    "MainButtons:Button-38B_Rest_Left:Button-38B_Rest_Center:Button-38B_Rest_Right:Button-38B_Pressed_Left:"
    "Button-38B_Pressed_Center:Button-38B_Pressed_Right::::::::::::");
const QString kMoveText = QStringLiteral("QWidget{color:rgb(220, 220, 220)}");
const QString kLockStyle = QStringLiteral(".QLabel { border-image : url(:/H_Button_lock)}");
constexpr int kLocked = 96;
constexpr int kPlayerExists = 104;
constexpr int kCloseOnly = 41;
constexpr int kFreePlaces = 144;
constexpr int kMaxRows = 99;
// Right after the rows are made the list is not asked what it shows; the live views among this
// many first rows are taken as visible until updateVideoViews() finds the real ones.
constexpr int kInitialViews = 7;
constexpr int kListHeight = 997;

bool isMediaPlayer(int type) {
    return type >= 8 && type <= 12;
}

// A media player counts as live even when its entry is not flagged as animated.
bool isLive(const SceneCommonDefine::tagAuxItem& e) {
    return e.bIsAnimate || isMediaPlayer(e.iType);
}

// Gives null for a null item and for a widget that is no AUX row, so callers test the result
// before they use it.
VXAuxOptionItemWidget* asRow(VXBaseItemWidget* item) {
    return qobject_cast<VXAuxOptionItemWidget*>(item);
}

void logAux(const wchar_t* module, const QString& text) {
    LOG_USER_OPERATE(module, 200, text.toStdWString());
}
} // namespace

// The title, the lock and the Move button with the pane; the return button, the list and its rows at
// the first show, the rows made from the entries and what reached them since the entries' load.
AuxOptionView::AuxOptionView(QGLWidget* share, QFont* f, QWidget* parent)
    : DeferredPane(parent), PanelPainting(PanelPainting::family1(), true), font(f), shareWidget(share) {
    // One shot, and start() restarts a running timer: several totals in quick succession lead to a
    // single clearing, 200 ms after the last of them.
    refresh.setSingleShot(true);
    connect(&refresh, &QTimer::timeout, this, &AuxOptionView::slotRefreshNoMediaFileName);
    setFixedSize(559, 1068);
    createAuxTitle();
    // Started here so that slotAuxListCallbacked() has a time to measure from even before the
    // first slotNotifyNoMediaFile().
    loadClock.start();
}

void AuxOptionView::build() {
    createAuxOptionButton();
    connectSignalsAndSlots();
    // A disableOperation() that came before the build left only its flag; its effect on the list
    // and the connections is made up for here.
    if (operationDisabled) {
        list->setDisableOpertaion(true);
        list->setIsTake(true);
        disConnectSignalsAndSlots();
    }
    connect(returnArea, &VXVidodWidget::signalMousePress, this, &AuxOptionView::slotReturnPressed);
    connect(returnArea, &VXVidodWidget::signalReleased, this, &AuxOptionView::slotReturnRelease);
    connect(this, &AuxOptionView::signalMove, list, &VXScrollViewerWidget::slotItemsCanDrag);
    connect(list, &VXAuxOptionViewWidget::signalWheelStart, this, &AuxOptionView::slotWheelStart);
    paintPanel();
    // Painting stays off until the rows have their texts and looks, so that no half-restored state
    // appears on the screen.
    setUpdatesEnabled(false);
    drawRows();
    // Replays the records on the rows. Index i means the same row in items and in the records,
    // because drawRows() and firstRow() both pass over null entries. The language goes before the
    // format text, in the same order as in changeSystemLanguage() for rows that exist.
    for (int i = 0; i < items.size(); ++i) {
        if (rowsRetranslated)
            items[i]->changeSystemLanguage();
        if (rowFormats.count(i))
            items[i]->setVideoFormatInfo(rowFormats[i]);
        if (rowLooks.count(i)) {
            if (rowLooks[i])
                items[i]->setItemSelectedStyle();
            else
                items[i]->setItemDefaultStyle();
        }
    }
    // From here on the pointers stand for the two marks; -1 meant no row, and value() gives null
    // for an index beyond the rows.
    focusedItem = focusedRow >= 0 ? items.value(focusedRow) : nullptr;
    selectedItem = selectedRow >= 0 ? items.value(selectedRow) : nullptr;
    setUpdatesEnabled(true);
    list->update();
}

AuxOptionView::~AuxOptionView() {
    // The filter and the message controller outlive this pane's part in them, so both are cut
    // first, before any member they could reach through an event or a signal is deleted.
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, nullptr, this, nullptr);
    // The rows belong to items. The list lets go of them before they are deleted, and is itself
    // deleted afterwards; it is null when the pane was never built.
    if (list)
        list->removeAll();
    qDeleteAll(items);
    items.clear();
    delete returnButton;
    delete returnArea;
    delete moveButton;
    delete list;
    delete titleLabel;
    delete lockIcon;
    delete menu;
}

void AuxOptionView::createAuxTitle() {
    titleLabel = new QLabel(this);
    titleLabel->setAttribute(Qt::WA_AcceptTouchEvents, false);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    titleLabel->setText(tr("AUX"));
    // The font is one object that several parts resize for their own use. setFont() takes a copy,
    // so the size has to be set right before each use and later changes do not reach the label.
    if (font) {
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setFixedSize(400, 38);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, QColor(220, 220, 220));
    titleLabel->setPalette(pal);
    titleLabel->move(77, 5);

    lockIcon = new QLabel(this);
    lockIcon->setAttribute(Qt::WA_AcceptTouchEvents, false);
    lockIcon->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    lockIcon->setFixedSize(32, 32);
    lockIcon->setStyleSheet(kLockStyle);
    lockIcon->hide();
    lockIcon->move(177, 8);

    moveButton = new VXPushbutton(kMoveSkin, this);
    moveButton->setFixedSize(70, 38);
    moveButton->changeButtonState(BUTTON_STATE_REST);
    moveButton->setText(tr("Move"));
    moveButton->setStyleSheet(kMoveText);
    if (font) {
        font->setPixelSize(20);
        moveButton->setFont(*font);
    }
    moveButton->move(484, 5);
}

// Stacked as when they were made in the order return button, title, lock, Move, list.
void AuxOptionView::createAuxOptionButton() {
    returnButton = makePaneReturnButton(this, kReturnSkin, returnArea);
    returnArea->stackUnder(titleLabel);

    list = new VXAuxOptionViewWidget(this);
    list->setSize(543, 997);
    list->setFixedSize(543, 997);
    list->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagLeft);
    list->setVScrollBarAlignment(Qt::AlignRight);
    list->move(10, 60);
}

// The list's and the Move button's connections, which a take interrupts (the return button stays).
void AuxOptionView::connectSignalsAndSlots() {
    using L = VXScrollViewerWidget;
    // These are plain connections: calling this twice without disConnectSignalsAndSlots() in
    // between would run each slot twice for one signal.
    connect(list, &L::widgetItemReleased, this, &AuxOptionView::slotItemReleased);
    connect(list, &L::widgetItemRightPressed, this, &AuxOptionView::slotItemRightPressed);
    connect(list, &L::widgetItemLongHold, this, &AuxOptionView::slotItemLongHold);
    connect(list, &L::signalDragOneItem, this, &AuxOptionView::slotDragOneItem);
    connect(list, &L::signalFlick, this, &AuxOptionView::slotFlick);
    connect(list, &L::signalItemDrop, this, &AuxOptionView::slotItemDrop);
    connect(list, &L::minitrimStop, this, &AuxOptionView::slotScrollbarValueChanged);
    connect(list, &L::signalVisibleItemsChange, this, &AuxOptionView::slotVisibleItemsChange);
    connect(moveButton, &QAbstractButton::pressed, this, &AuxOptionView::slotMovePressed);
    connect(moveButton, &VidodEventButton::signalReleased, this, &AuxOptionView::slotMoveRelease);
}

void AuxOptionView::disConnectSignalsAndSlots() {
    using L = VXScrollViewerWidget;
    disconnect(list, &L::widgetItemReleased, this, &AuxOptionView::slotItemReleased);
    disconnect(list, &L::widgetItemRightPressed, this, &AuxOptionView::slotItemRightPressed);
    disconnect(list, &L::widgetItemLongHold, this, &AuxOptionView::slotItemLongHold);
    disconnect(list, &L::signalDragOneItem, this, &AuxOptionView::slotDragOneItem);
    disconnect(list, &L::signalFlick, this, &AuxOptionView::slotFlick);
    disconnect(list, &L::signalItemDrop, this, &AuxOptionView::slotItemDrop);
    disconnect(list, &L::minitrimStop, this, &AuxOptionView::slotScrollbarValueChanged);
    disconnect(list, &L::signalVisibleItemsChange, this, &AuxOptionView::slotVisibleItemsChange);
    disconnect(moveButton, &QAbstractButton::pressed, this, &AuxOptionView::slotMovePressed);
    disconnect(moveButton, &VidodEventButton::signalReleased, this, &AuxOptionView::slotMoveRelease);
}

void AuxOptionView::setDisableExceptMove() {
    using L = VXScrollViewerWidget;
    // Cuts taps, right presses and long holds only. Drag, drop, flick and scrolling stay
    // connected, so in move mode a touch can reorder the rows but neither select one nor open the
    // menu.
    disconnect(list, &L::widgetItemReleased, this, &AuxOptionView::slotItemReleased);
    disconnect(list, &L::widgetItemRightPressed, this, &AuxOptionView::slotItemRightPressed);
    disconnect(list, &L::widgetItemLongHold, this, &AuxOptionView::slotItemLongHold);
}

void AuxOptionView::setEnableExceptMove() {
    using L = VXScrollViewerWidget;
    // The unique flag makes this harmless when the connections are still there, so the ways out of
    // move mode need not know whether they were cut.
    connect(list, &L::widgetItemReleased, this, &AuxOptionView::slotItemReleased, Qt::UniqueConnection);
    connect(list, &L::widgetItemRightPressed, this, &AuxOptionView::slotItemRightPressed,
            Qt::UniqueConnection);
    connect(list, &L::widgetItemLongHold, this, &AuxOptionView::slotItemLongHold, Qt::UniqueConnection);
}

void AuxOptionView::setAuxOptionController(IAuxController* c) {
    controller = c;
    if (c) {
        // Disconnecting first leaves one connection for each signal when the same controller is
        // set again.
        auto pair = [this, c](auto signal, auto slot) {
            disconnect(c, signal, this, slot);
            connect(c, signal, this, slot);
        };
        using C = IAuxController;
        using V = AuxOptionView;
        pair(&C::signalsAddAux, &V::slotUpdateAddedData);
        pair(&C::signalSetInputName, &V::slotSetInputName);
        pair(&C::signalsEditTitler, &V::slotEditTitler);
        pair(&C::signalsDeleteTitler, &V::slotDeleteTitler);
        connect(c, &C::signalClearMediaFilename, this, &V::slotNotifyNoMediaFile, Qt::UniqueConnection);
        // Queued, so the total is handled from the event loop and not inside the controller's
        // emit. Combining two connection types gives an int, hence the cast back.
        connect(c, &C::signalGetTotalOfAuxCallbacked, this, &V::slotAuxListCallbacked,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        pair(&C::signalAuxMaxNumberError, &V::slotAuxMaxNumberError);
        pair(&C::signalVideoFormatTypeNotify, &V::slotVideoFormatTypeNotify);
        // The media player's file notice is the real controller's own signal.
        if (c->metaObject()->indexOfSignal("signalMediaFileOpenedAtSubPanel(std::wstring,std::wstring)") >=
            0) {
            disconnect(c, SIGNAL(signalMediaFileOpenedAtSubPanel(std::wstring, std::wstring)), this,
                       SLOT(slotUpdateMediaFileName(std::wstring, std::wstring)));
            connect(c, SIGNAL(signalMediaFileOpenedAtSubPanel(std::wstring, std::wstring)), this,
                    SLOT(slotUpdateMediaFileName(std::wstring, std::wstring)));
        }
    }
    // Runs for a null controller too: the entries are then empty, the rows go and no mark is set.
    initItemsList();
    slotAuxSelect();
}

void AuxOptionView::setVideoViewManger(IAUXVideoViewManager* m) {
    manager = m;
    updateVideoViewForInit();
}

VXAuxOptionItemWidget* AuxOptionView::newRow(const VXAuxOptionItemWidget::Entry& entry) {
    return new VXAuxOptionItemWidget(shareWidget, entry, font, nullptr);
}

void AuxOptionView::initItemsList() {
    // Turned on again in drawItems() once the new rows are in. Before the build drawItems()
    // returns ahead of that line, so painting must not be turned off here then.
    if (isBuilt())
        setUpdatesEnabled(false);
    // The marks, the records, the list and the set of visible views all refer to the old rows or
    // their indices; they are reset before the rows are deleted below.
    focusedItem = nullptr;
    selectedItem = nullptr;
    focusedRow = -1;
    selectedRow = -1;
    rowLooks.clear();
    rowFormats.clear();
    rowsRetranslated = false;
    if (list)
        list->removeAll();
    // Taken back here and set again by drawItems() if the new entries hold a media player.
    if (IMainController* main = mainpanellists::mainController())
        main->setAUXMediaPlayerStatus(false);
    if (manager && !isHidden()) {
        emit signalOnAUXViewUpdateBegin();
        manager->removeAllAuxVideoView();
        emit signalOnAUXViewUpdateEnd();
    }
    visibleViews.clear();
    qDeleteAll(items);
    items.clear();
    drawItems();
}

void AuxOptionView::drawItems() {
    entries.clear();
    // Copies the shared handles, so the entries stay alive here whatever the controller does to
    // its own list. Without a controller or a list the pane is left with no entries.
    if (controller)
        if (IAuxController::AuxList* all = controller->loadAuxData())
            entries = *all;
    IMainController* main = mainpanellists::mainController();
    // Done ahead of the isBuilt() test, so the main controller learns of a media player even while
    // the pane has never been shown.
    for (const auto& e : entries)
        if (e && isLive(*e) && isMediaPlayer(e->iType) && main)
            main->setAUXMediaPlayerStatus(true);
    if (!isBuilt())
        return;
    drawRows();
    setUpdatesEnabled(true);
    list->update();
    updateVideoViewForInit();
}

// One row per entry; the live views of the first rows are the ones on screen.
void AuxOptionView::drawRows() {
    QList<VXBaseItemWidget*> rows;
    int n = 0;
    for (const auto& e : entries) {
        if (!e)
            continue;
        VXAuxOptionItemWidget* row = newRow(e);
        items.append(row);
        rows.append(row);
        // n counts rows and not live views: a still among the first seven uses up one place, so
        // five live rows and two stills there give five views.
        if (isLive(*e) && n < kInitialViews && row->getGLVideoView())
            visibleViews.insert(row->getGLVideoView());
        ++n;
    }
    list->addWidgetItems(&rows, -1);
}

// The place among the rows (the entries' order) of the first entry that passes, or -1.
template <typename Test> int AuxOptionView::firstRow(Test test) const {
    // Null entries are not counted, since drawRows() makes no row for them: with the entries A,
    // null, B a match on B gives 1.
    int i = 0;
    for (const auto& e : entries) {
        if (!e)
            continue;
        if (test(*e))
            return i;
        ++i;
    }
    return -1;
}

std::shared_ptr<SceneCommonDefine::tagAuxItem> AuxOptionView::entryOfRow(int index) const {
    // The counterpart of firstRow(): a null entry ends the condition before i++ runs, so both
    // count alike. An index that no row has gives null.
    int i = 0;
    for (const auto& e : entries)
        if (e && i++ == index)
            return e;
    return nullptr;
}

// Before the build, what a slot does to the rows' looks goes into their records.
void AuxOptionView::setRowLook(int index, bool selectedLook) {
    // A negative index means no row and is ignored, so callers can pass focusedRow or selectedRow
    // untested. A later look for the same row replaces the earlier one.
    if (index >= 0)
        rowLooks[index] = selectedLook;
}

void AuxOptionView::handOver() {
    // Replaces the manager's whole set of views instead of working out the difference, and
    // announces the begin and the end around it. The manager must not be null; both callers test
    // that.
    emit signalOnAUXViewUpdateBegin();
    manager->removeAllAuxVideoView();
    manager->addAuxVideoView(visibleViews);
    emit signalOnAUXViewUpdateEnd();
}

void AuxOptionView::updateVideoViewForInit() {
    // While the pane is hidden the set is only kept; slotUpdateAuxVideoViewList() hands it over
    // when the pane is about to be shown.
    if (manager && !isHidden())
        handOver();
}

void AuxOptionView::updateVideoViews() {
    visibleViews.clear();
    // Collects the live views anew from the rows that lie within the pane's area, leaving out
    // stills. The list must exist, so this may run only after the build.
    for (VXBaseItemWidget* w : list->getWidgetItems(QRect(0, 0, width() - 1, height() - 1)))
        if (VXAuxOptionItemWidget* r = asRow(w))
            if (!r->getIsStill() && r->getGLVideoView())
                visibleViews.insert(r->getGLVideoView());
    // The row being dragged is asked for separately, so its picture stays live wherever it is
    // held. If it was found above as well, the set keeps it once.
    if (dragging)
        if (VXAuxOptionItemWidget* moving = asRow(list->getMoveItem()))
            if (!moving->getIsStill() && moving->getGLVideoView())
                visibleViews.insert(moving->getGLVideoView());
    if (manager && !isHidden())
        handOver();
}

QList<VXAuxOptionItemWidget*> AuxOptionView::displayedRows() {
    QList<VXAuxOptionItemWidget*> out;
    if (!list)
        return out;
    // Follows the list and not items: after a drag, or an insertion in the middle, the two orders
    // differ.
    for (int i = 0; i < list->count(); ++i)
        if (VXAuxOptionItemWidget* r = asRow(list->getWidgetItem(i)))
            out.append(r);
    return out;
}

VXAuxOptionItemWidget* AuxOptionView::getRow(int auxId) const {
    for (VXAuxOptionItemWidget* r : items)
        if (r->getAuxId() == auxId)
            return r;
    return nullptr;
}

void AuxOptionView::restyle(VXAuxOptionItemWidget* row) {
    if (!row)
        return;
    // The look depends on selectedItem alone, so a caller that changes the selection has to do so
    // before it calls this.
    if (row == selectedItem)
        row->setItemSelectedStyle();
    else
        row->setItemDefaultStyle();
}

// The notices below change rows in ways only the rows themselves hold (their place, their entry, their
// name as typed): before the build they make the rows first, from the entries as loaded.
void AuxOptionView::slotUpdateAddedData() {
    if (!controller)
        return;
    ensureBuilt();
    // The entries are read again in full, while rows are made only for the ones the controller
    // reports as added.
    entries.clear();
    if (IAuxController::AuxList* all = controller->loadAuxData())
        entries = *all;
    IAuxController::AuxList* added = controller->updateAuxData();
    if (!added || added->empty())
        return;
    IMainController* main = mainpanellists::mainController();
    QList<VXBaseItemWidget*> fresh;
    std::set<GLVideoView*> freshViews;
    for (const auto& e : *added) {
        if (!e)
            continue;
        VXAuxOptionItemWidget* row = newRow(e);
        // The new row shows the signal state its input reported earlier, without waiting for the
        // next notice. The test keeps the index within the six texts, 0 to 5.
        if (e->iInputID >= 0 && e->iInputID < 6)
            row->setVideoFormatInfo(formatTexts[e->iInputID]);
        items.append(row);
        fresh.append(row);
        if (isLive(*e)) {
            // A media player only sets the status; its view is not among those given to
            // addMaskWidget() below.
            if (isMediaPlayer(e->iType)) {
                if (main)
                    main->setAUXMediaPlayerStatus(true);
            } else if (row->getGLVideoView()) {
                freshViews.insert(row->getGLVideoView());
            }
        }
    }
    if (fresh.isEmpty())
        return;
    setUpdatesEnabled(false);
    // New rows go right behind the focused one: with the focus at index 2 they start at index 3.
    // Without a focused row they go to the end. The old focus is taken off before the first new
    // row gets it.
    if (focusedItem) {
        focusedItem->setFocusState(false);
        restyle(focusedItem);
        list->addWidgetItems(&fresh, list->getIndexOfWidgetItem(focusedItem) + 1);
    } else {
        list->addWidgetItems(&fresh, list->count());
    }
    focusedItem = asRow(fresh.first());
    focusedItem->setFocusState(true);
    restyle(focusedItem);
    setUpdatesEnabled(true);
    update();
    const QList<VXBaseItemWidget*> shown = list->getWidgetItems(QRect(0, 0, width() - 1, height() - 1));
    // Scrolls by one step of 143 when the new row starts more than the list's height below the
    // first row in view. With that row at 286 and the new one at 1300 the distance is 1014, more
    // than 997, so the bar moves, but not past its maximum.
    if (!shown.isEmpty() && focusedItem->y() - shown.first()->y() > kListHeight) {
        VXScrollBar* bar = list->getVScrollBar();
        bar->setValue(std::min(bar->value() + 143, bar->maximum()));
    }
    // Comes after the insertion and the scrolling, both of which change the rows in view; the new
    // order then goes to the controller.
    updateVideoViews();
    saveAuxItemList();
    if (manager)
        manager->addMaskWidget(freshViews);
    emit signalUpdateMask();
}

void AuxOptionView::saveAuxItemList() {
    if (!controller)
        return;
    const int n = list->count();
    std::vector<int> ids;
    // The ids are taken in displayed order, which is the order the controller is to keep. An empty
    // list sends nothing, so ids.data() is used only when there is an id.
    for (VXBaseItemWidget* w : list->getWidgetItems(0, n))
        if (VXAuxOptionItemWidget* r = asRow(w))
            ids.push_back(r->getAuxId());
    if (!ids.empty())
        controller->sort(ids.data(), static_cast<int>(ids.size()));
}

void AuxOptionView::slotAuxSelect() {
    const int id = controller ? controller->getCurrentAuxID() : 0;
    // Before the build the same steps are done on indices and records: the former marks are noted
    // as default looks, then the current entry's row is noted as selected. A later entry in
    // rowLooks wins, so choosing the same row again ends as selected.
    if (!isBuilt()) {
        setRowLook(focusedRow, false);
        setRowLook(selectedRow, false);
        focusedRow = -1;
        selectedRow = -1;
        const int row = firstRow([id](const SceneCommonDefine::tagAuxItem& e) { return e.iAuxID == id; });
        if (row < 0)
            return;
        // The index has just come from firstRow(), so there is an entry to dereference.
        const SceneCommonDefine::tagAuxItem& e = *entryOfRow(row);
        // A still without a thumbnail path is not marked, and nothing is announced; the branch for
        // built rows ends in the same way.
        if (!e.bIsAnimate && !isMediaPlayer(e.iType) && e.wstrThumbnailPath.empty())
            return;
        focusedRow = row;
        selectedRow = row;
        setRowLook(row, true);
        emit signalSelectSceneForAux(static_cast<uint32_t>(id));
        return;
    }
    if (focusedItem) {
        focusedItem->setFocusState(false);
        focusedItem->setItemDefaultStyle();
    }
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    focusedItem = nullptr;
    selectedItem = nullptr;
    VXAuxOptionItemWidget* row = getRow(id);
    if (!row)
        return;
    if (row->getIsStill() && row->getThubnailPath().empty())
        return;
    // The row becomes the one that additions follow, but setFocusState() is not called: it is
    // drawn as selected and not as focused.
    focusedItem = row;
    setSelectAuxItem(row);
    emit signalSelectSceneForAux(static_cast<uint32_t>(id));
}

void AuxOptionView::setSelectAuxItem(VXAuxOptionItemWidget* row) {
    // Choosing the selected row again changes nothing, not even its look. A null row takes the
    // selection away.
    if (row == selectedItem)
        return;
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    selectedItem = row;
    if (row)
        row->setItemSelectedStyle();
}

void AuxOptionView::notifySelectAux(int id) {
    // The controller is told before the signal goes out, so receivers of signalSelectAux find the
    // choice already passed on.
    if (controller)
        controller->selectAux(id);
    emit signalSelectAux(static_cast<uint32_t>(id));
}

void AuxOptionView::slotDeleteAux() {
    // Clears the marks only: no row is removed and the controller is not told.
    if (!isBuilt()) {
        setRowLook(selectedRow, false);
        focusedRow = -1;
        selectedRow = -1;
        return;
    }
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    focusedItem = nullptr;
    selectedItem = nullptr;
}

void AuxOptionView::slotAuxLock(bool lock) {
    lockIcon->setVisible(lock);
}

// The pane is about to be shown: its rows' views go to the manager.
void AuxOptionView::slotUpdateAuxVideoViewList() {
    ensureBuilt();
    if (!manager)
        return;
    // Unlike updateVideoViewForInit() this does not test isHidden(): it is meant to run while the
    // pane is still hidden.
    manager->removeAllAuxVideoView();
    manager->addAuxVideoView(visibleViews);
}

void AuxOptionView::slotCleanSelectedStatus() {
    // Only the look changes. The selection itself is kept, so restyle() or slotItemDrop() can give
    // the row its selected look again.
    if (!isBuilt())
        setRowLook(selectedRow, false);
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
}

void AuxOptionView::setItemStyle(VXAuxOptionItemWidget* tapped) {
    VXAuxOptionItemWidget* former = focusedItem;
    if (former)
        former->setFocusState(false);
    // Called before the selection moves, so selectedItem is still the former choice. If the focus
    // leaves a row that is not selected, that row goes back to the default look; otherwise the
    // selected row has its look renewed. A second tap on the same row only restyles it.
    if (tapped != former) {
        if (former && former != selectedItem)
            former->setItemDefaultStyle();
        else if (selectedItem)
            selectedItem->setItemSelectedStyle();
    } else if (former) {
        restyle(former);
    }
    focusedItem = tapped;
}

void AuxOptionView::slotItemReleased(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*) {
    // The release that ends a long hold is not a tap, as the hold has already opened the menu. The
    // flag is used up even if the release falls on no row, so it cannot swallow the next tap.
    const bool endsHold = longHold;
    longHold = false;
    VXAuxOptionItemWidget* row = asRow(item);
    if (!row || endsHold)
        return;
    // The visible lock icon is itself the lock state. A tap then brings up a message and leaves
    // focus and selection alone.
    if (lockIcon->isVisible()) {
        if (IMainMessageController* m = mainpanellists::messages())
            m->postMessage(static_cast<MessageDef::Message_ID>(kLocked));
        return;
    }
    const int id = row->getAuxId();
    // Only a still depends on its file being there; a live row passes without a look at the disk.
    // A missing file leaves focus and selection as they were.
    const bool missing = row->getIsStill() && !QFileInfo::exists(QString::fromStdWString(row->getFilePath()));
    if (!missing) {
        setItemStyle(row);
        // The monitor follows each accepted tap, also one on the row that is already selected,
        // whereas the selection below is announced only when it changes.
        if (controller && controller->IsMonitorState())
            controller->setMonitorAuxID(id);
        if (row != selectedItem) {
            notifySelectAux(id);
            setSelectAuxItem(row);
        }
    }
    logAux(L"AUX", QStringLiteral("Select the %1AUX").arg(id));
}

void AuxOptionView::slotDragOneItem(VXBaseItemWidget* item, int, VXScrollViewerWidget*) {
    VXAuxOptionItemWidget* row = asRow(item);
    if (!row)
        return;
    row->setFocusState(true);
    focusedItem = row;
    // Until slotItemDrop() this makes updateVideoViews() count the moving row among the visible
    // ones.
    dragging = true;
    restyle(row);
}

void AuxOptionView::slotItemDrop() {
    if (selectedItem)
        selectedItem->setItemSelectedStyle();
    // Cleared before the views are collected, so the dropped row counts only if its new place is
    // in view.
    dragging = false;
    updateVideoViews();
    saveAuxItemList();
}

void AuxOptionView::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& allow) {
    // Flicking is allowed when it starts on an item; otherwise the caller's value is left as it
    // is.
    if (item)
        allow = true;
}

void AuxOptionView::slotScrollbarValueChanged() {
    updateVideoViews();
}

void AuxOptionView::slotVisibleItemsChange() {
    updateVideoViews();
}

void AuxOptionView::slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType type) {
    const InputDef::Connector c = InputDef::connectorOf(type.iType);
    if (c.port < 0 || c.port >= 6)
        return;
    // The text is kept for each port, whether a row shows it or not: rows added later and a change
    // of language take it from here.
    formatTexts[c.port] = InputDef::formatText(c.table, type.iValue);
    if (!isBuilt()) {
        const int row =
            firstRow([&c](const SceneCommonDefine::tagAuxItem& e) { return e.iInputID == c.port; });
        if (row >= 0)
            rowFormats[row] = formatTexts[c.port];
        return;
    }
    for (VXAuxOptionItemWidget* r : items)
        if (r->getInputId() == c.port) {
            r->setVideoFormatInfo(formatTexts[c.port]);
            break;
        }
}

void AuxOptionView::slotSetInputName(SceneCommonDefine::tagSystemModifyInputName param) {
    ensureBuilt();
    for (VXAuxOptionItemWidget* r : items)
        if (r->getAuxType() == 3 && r->getInputId() == param.portNo) {
            r->setAuxName(param.name);
            break;
        }
}

void AuxOptionView::slotUpdateMediaFileName(std::wstring path, std::wstring name) {
    // A file named after the last load's clearing notice is one the operator opened since.
    if (!name.empty() || !path.empty())
        fileOpenedSinceLoad = true;
    // Before the build the entry takes them (as the row gives them to it), and the row made from it
    // later shows what this row would; a file not found is shown otherwise when the row is made.
    if (path == L".FileNotFound")
        ensureBuilt();
    if (!isBuilt()) {
        const int row =
            firstRow([](const SceneCommonDefine::tagAuxItem& e) { return isMediaPlayer(e.iType); });
        if (row >= 0) {
            // The handle is shared, so the name and path written here are seen by everyone who
            // holds this entry, including the row made from it later.
            const std::shared_ptr<SceneCommonDefine::tagAuxItem> e = entryOfRow(row);
            e->wstrName = std::move(name);
            e->wstrPath = std::move(path);
            emit signalUpdateOptions();
        }
        return;
    }
    for (VXAuxOptionItemWidget* r : items)
        if (isMediaPlayer(r->getAuxType())) {
            r->setAuxName(name);
            r->setFilePath(path);
            // The name and path have only been stored so far; setName() comes last so that it
            // works from both new values.
            r->setName();
            emit signalUpdateOptions();
            break;
        }
}

void AuxOptionView::slotNotifyNoMediaFile() {
    LOG_EVENT(LOG_INFO, "slotNotifyNoMediaFile", 178, "%s", "");
    // Starts the time in which totals count as belonging to this load, and forgets files opened
    // before it.
    loadClock.restart();
    fileOpenedSinceLoad = false;
}

void AuxOptionView::slotAuxListCallbacked(int n) {
    // A total counts only within 1000 ms of the last notice, or of the pane's construction: one
    // after 1200 ms is logged and dropped. A total of zero is logged but does not start the timer.
    if (loadClock.elapsed() > 1000) {
        totalDrops().logAs("slotAuxListCallbacked", kNotLoaded, -1, LOG_INFO, 178, kNotLoaded, n);
        return;
    }
    totalDrops().logAs("slotAuxListCallbacked", kLoaded, -1, LOG_INFO, 178, kLoaded, n);
    if (n > 0)
        refresh.start(200);
}

// The load's own clearing of the media player row, once: repeating it for seconds wiped a clip the
// operator opened meanwhile, and a clip opened before it came is kept as well.
void AuxOptionView::slotRefreshNoMediaFileName() {
    if (fileOpenedSinceLoad)
        return;
    // With both texts empty the call does not count as an opened file; it blanks the media
    // player's name and path.
    slotUpdateMediaFileName(std::wstring(), std::wstring());
    fileOpenedSinceLoad = false;
}

// ---- Move mode and the return button

bool AuxOptionView::isMoving() const {
    // The button's text is the move state, so whatever sets that text also decides the mode.
    // setMoveLook() keeps the selected flag in step with it.
    return moveButton->text() == tr("Done");
}

void AuxOptionView::setMoveLook(bool on) {
    // Changes the button only. The event filter, the connections, signalMove and the application
    // event are the callers' part and have to change along with it.
    moveButton->setText(on ? tr("Done") : tr("Move"));
    moveButton->setStyleSheet(kMoveText);
    moveButton->setSelected(on);
    moveButton->setBackgroudImage(on ? kReturnSkin : kMoveSkin);
    moveButton->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
}

void AuxOptionView::slotMovePressed() {
    moveButton->changeButtonState(moveButton->text() == tr("Move") ? BUTTON_STATE_PRESSED
                                                                   : BUTTON_STATE_SELECTED_PRESSED);
}

void AuxOptionView::slotMoveRelease(bool outside) {
    if (outside) {
        // A release off the button changes no mode: the look for the current one is set again,
        // which undoes the pressed look.
        setMoveLook(isMoving());
        return;
    }
    APPEventFilter* filter = APPEventFilter::instance();
    if (!isMoving()) {
        // The filter lets the pane see touches outside itself, which end the mode. With it go the
        // cut of taps and menus and the permission to drag; the other branch takes back each of
        // these.
        if (filter)
            filter->registerEventFilter(this);
        setMoveLook(true);
        sendAPPEvent(true);
        setDisableExceptMove();
        emit signalMove(true);
    } else {
        if (filter)
            filter->unegisterEventFilter(this);
        setMoveLook(false);
        setEnableExceptMove();
        emit signalMove(false);
        sendAPPEvent(false);
    }
}

bool AuxOptionView::setLostFocus() {
    // The result tells eventFilter() whether a mode was ended here, and so whether the event is to
    // be consumed.
    if (!isMoving())
        return false;
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    setMoveLook(false);
    setDisableExceptMove();
    setEnableExceptMove();
    emit signalMove(false);
    sendAPPEvent(false);
    return true;
}

bool AuxOptionView::outsidePane(const QPoint& global) const {
    return !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
}

bool AuxOptionView::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The order of the two operands matters: setLostFocus() runs only for a point outside the
        // pane. A press inside gives false, goes on to its widget and leaves the move mode
        // running.
        return outsidePane(static_cast<QMouseEvent*>(e)->globalPos()) && setLostFocus();
    case QEvent::Wheel:
        return outsidePane(static_cast<QWheelEvent*>(e)->globalPosition().toPoint()) && setLostFocus();
    case QEvent::TouchBegin: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->touchPoints().isEmpty())
            return false;
        // The first touch point decides. Its screen position is fractional and is rounded to whole
        // pixels for the comparison: 558.6 becomes 559.
        const QPointF p = t->touchPoints().first().screenPos();
        return outsidePane(
                   QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())))) &&
               setLostFocus();
    }
    case QEvent::KeyRelease:
        // A key has no position, so releasing one ends the mode wherever the pointer is.
        return setLostFocus();
    default:
        return QWidget::eventFilter(watched, e);
    }
}

void AuxOptionView::slotReturnPressed() {
    // In move mode a press on the return button ends that mode only. The button is not put into
    // its pressed state, so the release that follows finds it at rest in slotReturnRelease() and
    // the pane stays open.
    if (isMoving()) {
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unegisterEventFilter(this);
        setMoveLook(false);
        setEnableExceptMove();
        emit signalMove(false);
        sendAPPEvent(false);
        return;
    }
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void AuxOptionView::slotReturnRelease(bool outside) {
    // Only a press that put the button into its pressed state may lead back; a release without one
    // is ignored.
    if (returnButton->getButtonState() == BUTTON_STATE_REST)
        return;
    returnButton->changeButtonState(BUTTON_STATE_REST);
    if (!outside)
        emit signalAuxReturnButtonDown();
}

void AuxOptionView::sendAPPEvent(bool lock) {
    // Called with true when the menu opens or move mode starts and with false when they end; a new
    // way out of either needs the call with false too.
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), lock);
}

void AuxOptionView::unlockTouches() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
}

void AuxOptionView::disableOperation(bool disable) {
    operationDisabled = disable;
    // The flag is enough for now: build() reads it and sets up the list accordingly.
    if (!isBuilt()) {
        if (!disable)
            unlockTouches();
        return;
    }
    list->setDisableOpertaion(disable);
    list->setIsTake(disable);
    if (disable) {
        disConnectSignalsAndSlots();
    } else {
        unlockTouches();
        // Disconnecting first keeps an enable that had no disable before it from doubling the
        // plain connections.
        disConnectSignalsAndSlots();
        connectSignalsAndSlots();
    }
}

void AuxOptionView::resetAuxTimer() {
    if (list)
        list->allTimersReset();
}

void AuxOptionView::changeSystemLanguage() {
    if (font) {
        font->setPixelSize(20);
        moveButton->setFont(*font);
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setText(tr("AUX"));
    // The text is still in the former language here, so isMoving() could not be relied on; the
    // selected flag tells which of the two texts to translate.
    moveButton->setText(moveButton->isSelected() ? tr("Done") : tr("Move"));
    if (menu) {
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        menu->retranslate();
    }
    if (!isBuilt()) {
        rowsRetranslated = true;
        int row = 0;
        // Notes the known format texts by row index, null entries left out as in drawRows(), so
        // that build() puts them on after the change of language.
        for (const auto& e : entries) {
            if (!e)
                continue;
            if (e->iInputID >= 0 && e->iInputID < 6)
                rowFormats[row] = formatTexts[e->iInputID];
            ++row;
        }
        return;
    }
    for (VXAuxOptionItemWidget* r : items) {
        r->changeSystemLanguage();
        if (r->getInputId() >= 0 && r->getInputId() < 6)
            r->setVideoFormatInfo(formatTexts[r->getInputId()]);
    }
}

void AuxOptionView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    // Without a panel picture only the frame is drawn; with one, the frame goes on top of it.
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    PanelPainting::drawListFrame(painter);
}

// ---- the menu and the editing of the list

void AuxOptionView::createMenu(VXBaseItemWidget* pressed) {
    // Made at the first use and kept, so its signals are connected once. What changes from one
    // opening to the next is whether Delete is enabled.
    if (!menu) {
        menu = new AUXMenu(this);
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        connect(menu, &QMenu::triggered, this, &AuxOptionView::slotSelectMenuItem);
        connect(menu, &QMenu::aboutToHide, this, &AuxOptionView::slotSetFocusState);
    }
    VXAuxOptionItemWidget* row = asRow(pressed);
    menu->action(Aux::ACTION_ADD_SOURCE)->setEnabled(true);
    menu->action(Aux::ACTION_ADD_MEDIA_PLAYER)->setEnabled(true);
    // A press beside the rows gives a null row, and Delete is then disabled.
    menu->action(Aux::ACTION_DELETE)
        ->setEnabled(AUXMenu::deleteEnabled(row != nullptr, row ? row->getAuxType() : 0,
                                            lockIcon->isVisible(), row && row == selectedItem));
}

void AuxOptionView::showMenu(VXBaseItemWidget* pressed, QPoint point, VXScrollViewerWidget* from) {
    createMenu(pressed);
    // The point is relative to the widget that was pressed: the row if there is one, else the
    // list, else the pane. It has to be mapped by that same widget.
    const QPoint g =
        pressed ? pressed->mapToGlobal(point) : (from ? from->mapToGlobal(point) : mapToGlobal(point));
    menu->setShowPosition(g);
    // popup() returns while the menu is still open, so the application event below is sent during
    // its display; slotSetFocusState() sends the opposite one when it hides.
    menu->popup(g);
    sendAPPEvent(true);
}

void AuxOptionView::showContextMenu(VXBaseItemWidget* pressed, QPoint point, VXScrollViewerWidget* from) {
    if (pressed) {
        VXAuxOptionItemWidget* row = asRow(pressed);
        if (!row)
            return;
        if (focusedItem) {
            focusedItem->setFocusState(false);
            restyle(focusedItem);
        }
        focusedItem = row;
        row->setFocusState(true);
        restyle(row);
        showMenu(row, point, from);
        return;
    }
    // A press beside the rows leaves no row to act on: additions then go behind the last row, as
    // afterID() works it out.
    focusedItem = nullptr;
    showMenu(nullptr, point, from);
}

void AuxOptionView::slotItemLongHold(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* from) {
    // Lets slotItemReleased() tell the release that ends this hold from a tap.
    longHold = true;
    showContextMenu(item, point, from);
    list->setFlickAbility(false);
}

void AuxOptionView::slotItemRightPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* from) {
    showContextMenu(item, point, from);
}

void AuxOptionView::slotWheelStart() {
    // Hiding the menu emits aboutToHide, so slotSetFocusState() also runs on this way out.
    if (menu && !menu->isHidden())
        menu->hide();
}

void AuxOptionView::slotSetFocusState() {
    sendAPPEvent(false);
    if (focusedItem) {
        // A chosen action still needs its row, so the row stays focused and the flag is used up.
        // When the menu closes without a choice the row loses its focus look, though focusedItem
        // goes on pointing at it.
        if (menuActionTaken)
            menuActionTaken = false;
        else
            focusedItem->setFocusState(false);
        restyle(focusedItem);
    } else {
        menuActionTaken = false;
    }
}

// The id behind which an addition goes: the focused row's, else that of the last row displayed,
// else -1 for an empty list.
int AuxOptionView::afterID() {
    if (focusedItem)
        return focusedItem->getAuxId();
    VXAuxOptionItemWidget* last = list->count() > 0 ? asRow(list->getWidgetItem(list->count() - 1)) : nullptr;
    return last ? last->getAuxId() : -1;
}

void AuxOptionView::slotSelectMenuItem(QAction* action) {
    if (!action)
        return;
    menuActionTaken = true;
    slotSetFocusState();
    sendAPPEvent(false);
    auto* a = qobject_cast<AUXAction*>(action);
    if (!a)
        return;
    switch (a->getAUXType()) {
    case Aux::ACTION_DELETE:
        logAux(L"Aux", QStringLiteral("Delete the %1AUX").arg(focusedItem ? focusedItem->getAuxId() : -1));
        showDeleteDialog();
        break;
    case Aux::ACTION_ADD_MEDIA_PLAYER: {
        IMainSourceManagerCallBack* cb = mainpanellists::sources();
        // Without a source manager, or with -1 as the client id, no request is sent.
        if (!cb || cb->getCurrentClientID() == -1)
            break;
        // Connected before the request so that its answer is not missed, and unique so that a
        // second request before the answer does not double it.
        connect(cb, &IMainSourceManagerCallBack::signalsAddAUXResourceResult, this,
                &AuxOptionView::slotAddMediaPlayerResult, Qt::UniqueConnection);
        cb->addMediaPlayerToAux(cb->getCurrentClientID(), afterID());
        unlockTouches();
        break;
    }
    case Aux::ACTION_ADD_SOURCE:
        addSourceToAuxList();
        break;
    }
}

void AuxOptionView::slotAddMediaPlayerResult(AddSourceDef::ADDSOURCESTATE state) {
    // Disconnects itself after one answer: the source dialog's additions are reported through the
    // same signal and are not this slot's to handle.
    if (IMainSourceManagerCallBack* cb = mainpanellists::sources())
        disconnect(cb, &IMainSourceManagerCallBack::signalsAddAUXResourceResult, this,
                   &AuxOptionView::slotAddMediaPlayerResult);
    if (state == AddSourceDef::ADDSOURCE_EXISTS)
        if (IMainMessageController* m = mainpanellists::messages())
            m->postMessage(static_cast<MessageDef::Message_ID>(kPlayerExists));
}

void AuxOptionView::addSourceToAuxList() {
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (cb && cb->getCurrentClientID() != -1) {
        disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
                   &AuxOptionView::slotGetAUXResourceOK);
        // Connected before the list is asked for, so even an answer given during the call reaches
        // the slot.
        connect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
                &AuxOptionView::slotGetAUXResourceOK);
        cb->getSourceList();
    }
    logAux(L"Aux",
           QStringLiteral("Select Add Source in the %1 AUX").arg(focusedItem ? focusedItem->getAuxId() : -1));
}

void AuxOptionView::slotGetAUXResourceOK() {
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // One answer opens one dialog. Were the connection left, any later signal of this kind would
    // open another.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &AuxOptionView::slotGetAUXResourceOK);
    VXSourceDialog dialog(font, this);
    connect(cb, &IMainSourceManagerCallBack::signalsAddAUXResourceResult, &dialog,
            &VXSourceDialog::slotAddAUXResourceResult);
    dialog.setAddSourceDialog(cb->getSourceData(), static_cast<unsigned int>(afterID()),
                              VXSourceDialog::FROM_AUX, static_cast<unsigned int>(list->count()));
    // Blocks here in its own event loop until the dialog is closed; the dialog's connection to the
    // source manager ends when it is destroyed at the end of this function. The mask is removed
    // only after that loop.
    dialog.exec();
    if (manager)
        manager->removeMaskWidget();
}

void AuxOptionView::showDeleteDialog() {
    // No question is asked, in spite of the name: the focused row is deleted at once.
    deleteAuxItem(true);
    unlockTouches();
}

void AuxOptionView::deleteAuxItem(bool remove) {
    VXAuxOptionItemWidget* row = focusedItem;
    if (!row) {
        saveAuxItemList();
        return;
    }
    // Without removal the row stays and is marked as focused again.
    if (!remove) {
        row->setFocusState(true);
        restyle(row);
        saveAuxItemList();
        return;
    }
    // The controller drops its entry first. The row's own handle keeps the entry readable for the
    // type test below.
    if (controller)
        controller->removeAux(row->getAuxId());
    if (isMediaPlayer(row->getAuxType()))
        if (IMainController* main = mainpanellists::mainController())
            main->setAUXMediaPlayerStatus(false);
    items.removeAll(row);
    // Noted before the row is deleted, since it decides afterwards where the focus goes.
    const bool wasSelected = row == selectedItem;
    if (wasSelected)
        emit signalRemoveAuxForOption();
    row->removeLeftChild();
    row->removeRightChild();
    list->removeWidgetItem(list->getIndexOfWidgetItem(row));
    // The row leaves items, the list and the set of visible views, and the set is collected anew,
    // all before the row is deleted below.
    visibleViews.erase(row->getGLVideoView());
    updateVideoViews();
    delete row;
    // Deleting the current AUX leaves nothing selected or focused; deleting another row moves the
    // focus to the selected one, if there is one.
    if (wasSelected) {
        selectedItem = nullptr;
        focusedItem = nullptr;
    } else {
        focusedItem = selectedItem;
    }
    saveAuxItemList();
}

void AuxOptionView::slotEditTitler() {
    ensureBuilt();
    if (controller)
        editAndDeleteTitler(controller->getEditInfo());
}

void AuxOptionView::editAndDeleteTitler(QList<int> ids) {
    for (VXAuxOptionItemWidget* r : items) {
        if (ids.isEmpty())
            break;
        // Each id is taken off the list once its row is found, so the loop can end early; ids that
        // no row has are passed over. The controller must be set, which slotEditTitler() tests.
        const int id = r->getAuxId();
        if (!ids.contains(id))
            continue;
        if (auto entry = controller->getAuxDataItem(id)) {
            r->setTitlerItem(entry);
            // An edit of the current row is announced as a new selection, though the selection has
            // not moved, so that the changed content is passed on.
            if (r == selectedItem) {
                notifySelectAux(id);
                emit signalUpdateOptions();
            }
        }
        ids.removeAll(id);
    }
}

void AuxOptionView::slotDeleteTitler() {
    if (!controller)
        return;
    ensureBuilt();
    QList<int> ids = controller->getDeleteInfo();
    const QList<VXAuxOptionItemWidget*> rows = items;
    for (VXAuxOptionItemWidget* r : rows) {
        if (ids.isEmpty())
            break;
        const int id = r->getAuxId();
        if (!ids.contains(id))
            continue;
        if (auto entry = controller->getAuxDataItem(id)) {
            LOG_EVENT(LOG_INFO, "slotDeleteTitler", 178, "%d", entry->iType);
            // A row that is no media player stays in the list with an empty name and, if it was
            // current, loses the selection and the focus. A media player keeps its row and its
            // selection and has its path emptied.
            if (!isMediaPlayer(entry->iType)) {
                entry->wstrName.clear();
                r->setTitlerItem(entry);
                if (r == selectedItem) {
                    emit signalUpdateOptionCurrentData();
                    r->setItemDefaultStyle();
                    selectedItem = nullptr;
                    focusedItem = nullptr;
                }
            } else {
                r->setFilePath(std::wstring());
                r->setName();
                emit signalUpdateOptions();
            }
        }
        ids.removeAll(id);
    }
}

void AuxOptionView::slotAuxMaxNumberError() {
    IMainMessageController* m = mainpanellists::messages();
    if (!m)
        return;
    // The count of free places needs the list, which does not exist before the build.
    ensureBuilt();
    connect(m, &IMainMessageController::signalCloseMessage, this, &AuxOptionView::slotCloseMessage,
            Qt::UniqueConnection);
    // Gives the free places as the message's text: with 95 rows in the list it is 4.
    m->postMessage(static_cast<MessageDef::Message_ID>(kFreePlaces),
                   QString::number(kMaxRows - list->count()));
}

void AuxOptionView::slotCloseMessage(MessageDefine::tagCloseParam param) {
    auto stop = [this] {
        if (IMainMessageController* m = mainpanellists::messages())
            disconnect(m, &IMainMessageController::signalCloseMessage, this,
                       &AuxOptionView::slotCloseMessage);
    };
    // Closings of other messages are ignored and leave the connection in place; either of these
    // two ends it. Only the message about free places, closed with type 2, lets the controller go
    // on with the addition.
    if (param.messageID == kCloseOnly) {
        stop();
    } else if (param.messageID == kFreePlaces) {
        stop();
        if (param.closeType == 2 && controller)
            controller->updateAddNumber();
    }
}
