/*
 * Implements the option panel that lists the titles of one of two layers. A shared base class does
 * nearly all the work and branches on the layer number to pick the matching controller call; the
 * two derived classes supply the layer's own texts, signals and slots. A controller handed in
 * fills the list with row widgets, and later controller signals add, update or mark rows. Taps,
 * the context menu and drags travel from the list's signals through the slots here back to the
 * controller. The pressed row (menu and insert position) and the selected row (the layer's title)
 * are tracked separately and must be reset before a row is deleted. Move mode swaps tapping for
 * dragging and watches application events until it ends.
 */
#include <mainpaneloptions/TitleOptionView.h>
#include <mainpaneloptions/PaneReturnButton.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MessageTypes.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <vector>

namespace {
// A skin string is an image group followed by colon-separated image names, three slices (left,
// centre, right) per button state. The order is rest, pressed, disabled, then the same three for
// the selected button.
const QString kReturnSkin = QStringLiteral(
    "MainButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:"
    "Button_38_Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:Button_38selected_"
    "Rest_Right:Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:Button_38selected_Pressed_"
    "Right:Button_38selected_Disabled_Left:Button_38selected_Disabled_Center:Button_38selected_Disabled_"
    "Right");
// Names the rest and pressed slices and leaves the later fields empty, so this skin suits the
// button only while it is not selected. setMoveLook swaps to kReturnSkin, which has the selected
// images, when move mode starts.
const QString kMoveOffSkin = QStringLiteral(
    "MainButtons:Button-38B_Rest_Left:Button-38B_Rest_Center:Button-38B_Rest_Right:Button-38B_Pressed_Left:"
    "Button-38B_Pressed_Center:Button-38B_Pressed_Right::::::::::::");
const QString kMoveStyle = QStringLiteral("QWidget{color:rgb(220, 220, 220)}");
// Upper limit of rows in one layer. The add and create paths refuse at 99 rows, so the 99th title
// can still be added when 98 exist.
constexpr int kMaxTitles = 99;
constexpr int kItemHeight = 139;
// Seven rows of 139 pixels take 973 of the list's 997 pixels, so these are the rows that fit whole
// before any scrolling.
constexpr int kPreviewsAfterLoad = 7;
// Message numbers are cast to MessageDef::Message_ID when posted and compared with the number that
// comes back in slotCloseMessage, so both uses must keep the same values.
enum Messages {
    ON_AIR = 24,
    STILLS_FULL = 25,
    SOURCES_FULL = 26,
    CONFIRM = 41,
    TITLER_FULL = 124,
    TOO_MANY = 144
};
// Compared with closeType in slotCloseMessage, where the "too many titles" message is the one
// whose answer matters.
constexpr int kCloseYes = 2;

PanelPainting::Pieces paneFrame() {
    using namespace TitleDef;
    return {{TOP_LEFT_IMAGE, TOP_CENTER_IMAGE, TOP_RIGHT_IMAGE, MIDDLE_LEFT_IMAGE, MIDDLE_CENTER_IMAGE,
             MIDDLE_RIGHT_IMAGE, BOTTOM_LEFT_IMAGE, BOTTOM_CENTER_IMAGE, BOTTOM_RIGHT_IMAGE},
            TOP_LEFT_IMAGE,
            BOTTOM_LEFT_IMAGE};
}

// Labels made here let mouse events fall through to the widget beneath, so a press on a caption or
// on the lock sign is not swallowed by the label.
QLabel* newLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAttribute(Qt::WA_AcceptTouchEvents, false);
    l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return l;
}

// Registers the message types before handing out the controller, so the slots connected to its
// signals can receive their parameter types. The result can be null, and callers test it.
IMainMessageController* messages() {
    mainpanel::registerMessageTypes();
    return mainpanellists::messages();
}
} // namespace

// Builds the parts both layers have in common. The caption text and the link from the move signal
// to the list are left to the derived constructors, because virtual calls and casts to the derived
// class do not work properly while the base is still being built.
TitleOptionViewBase::TitleOptionViewBase(int layer, QGLWidget* gl, QFont* f, QWidget* parent)
    : QWidget(parent), PanelPainting(paneFrame(), true, 4), layerNo(layer), font(f), glWidget(gl) {
    setFixedSize(559, 1068);
    paintBaseImage();
    resize(559, 1068);
    setStyleSheet(layer == 1 ? TitleDef::TITLESCROLL_STYLE
                             : QStringLiteral("Title2OptionView{background-color:rgb(38,38,38) }"));

    titleLabel = newLabel(this);
    if (font) {
        // The font object is shared and its size is changed in place before each use. setFont
        // takes a copy, so setting 20 for the button further down does not shrink this 28 pixel
        // caption.
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setFixedSize(400, 38);
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, QColor(220, 220, 220));
    titleLabel->setPalette(pal);
    titleLabel->move(77, 5);

    lockLabel = newLabel(this);
    lockLabel->setStyleSheet(TitleDef::LOCK_LABEL_STYLE);
    lockLabel->setFixedSize(32, 32);
    lockLabel->move(177, 8);
    // Stays hidden until sceneProtect(true) shows it.
    lockLabel->hide();

    returnButton = makePaneReturnButton(this, kReturnSkin, returnArea);
    returnButton->setStyleSheet(TitleDef::RETURN_BTN_STYLE);

    moveButton = new VXPushbutton(kMoveOffSkin, this);
    moveButton->changeButtonState(BUTTON_STATE_REST);
    moveButton->setText(tr("Move"));
    moveButton->setStyleSheet(kMoveStyle);
    if (font) {
        font->setPixelSize(20);
        moveButton->setFont(*font);
    }
    moveButton->setFixedSize(70, 38);
    moveButton->move(484, 5);

    list = new TitleScrollViewWidget(nullptr);
    list->setSize(543, 997);
    list->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagLeft);
    if (layerNo == 1) {
        // The second layer's bar keeps the list's own height and side.
        list->getVScrollBar()->setFixedHeight(997);
        list->setVScrollBarAlignment(Qt::AlignRight);
    }
    list->setParent(this);
    list->move(10, 60);

    connect(returnArea, &VXVidodWidget::signalMousePress, this, &TitleOptionViewBase::slotReturnPressed);
    connect(returnArea, &VXVidodWidget::signalReleased, this, &TitleOptionViewBase::slotReturnRelease);
    connect(list, &TitleScrollViewWidget::signalWheelStart, this, &TitleOptionViewBase::slotWheelStart);
    // Connects the list and the Move button. These connections can be dropped and restored by
    // disableOperation, while the return and wheel connections made just above stay for the
    // panel's lifetime.
    connectSignalSlot();
}

void TitleOptionViewBase::linkMoveToList() {
    // The move signals belong to the derived classes, hence the casts. Must run once the derived
    // object exists, which is why each derived constructor calls it rather than the base.
    // disConnectSignalSlot leaves this link in place.
    if (layerNo == 1)
        connect(static_cast<Title1OptionView*>(this), &Title1OptionView::signalTitle1Move, list,
                &VXScrollViewerWidget::slotItemsCanDrag);
    else
        connect(static_cast<Title2OptionView*>(this), &Title2OptionView::signalTitle2Move, list,
                &VXScrollViewerWidget::slotItemsCanDrag);
}

TitleOptionViewBase::~TitleOptionViewBase() {
    // In move mode the application filter still holds a pointer to this panel. Without
    // unregistering, it would go on sending events to a destroyed object.
    if (moveMode)
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unegisterEventFilter(this);
    // The set and the list both point into the rows, so both are emptied before qDeleteAll frees
    // the rows.
    videoViewSet.clear();
    returnButton->deleteLater();
    returnArea->deleteLater();
    list->removeAll();
    qDeleteAll(items);
    items.clear();
    list->deleteLater();
    delete titleLabel;
    delete lockLabel;
    delete moveButton;
    delete menu;
}

Title1OptionView::Title1OptionView(QGLWidget* gl, QFont* f, QWidget* parent)
    : TitleOptionViewBase(1, gl, f, parent) {
    getTitleLabel()->setText(titleText(false));
    linkMoveToList();
}
QString Title1OptionView::titleText(bool afterLanguageChange) const {
    // The text with a space and the one without are separate translation keys: the constructor
    // asks for the second, changeSystemLanguage for the first.
    return afterLanguageChange ? tr("Title 1") : tr("Title1");
}
Title2OptionView::Title2OptionView(QGLWidget* gl, QFont* f, QWidget* parent)
    : TitleOptionViewBase(2, gl, f, parent) {
    getTitleLabel()->setText(titleText(false));
    linkMoveToList();
}
QString Title2OptionView::titleText(bool afterLanguageChange) const {
    return afterLanguageChange ? tr("Title 2") : tr("Title2");
}

// ---- the layer's controller calls -----------------------------------------------------------------------

ITitleController::TitleList* TitleOptionViewBase::loadData() {
    return layerNo == 1 ? titleController->loadTitle1Data() : titleController->loadTitle2Data();
}
ITitleController::TitleList* TitleOptionViewBase::addedData() {
    // Returns what has to be appended, not the whole layer: slotUpdateAddedDatas creates a new row
    // for each entry, so a title already listed would show up twice.
    return layerNo == 1 ? titleController->updateTitle1Data() : titleController->updateTitle2Data();
}
void TitleOptionViewBase::controllerSelect(int id) {
    layerNo == 1 ? titleController->selectTitle1(id) : titleController->selectTitle2(id);
}
void TitleOptionViewBase::showSubTab() {
    layerNo == 1 ? titleController->showTitle1SubTab() : titleController->showTitle2SubTab();
}
int TitleOptionViewBase::currentID() {
    return layerNo == 1 ? titleController->getCurrentTitle1ID() : titleController->getCurrentTitle2ID();
}
bool TitleOptionViewBase::onOffStatus() {
    return layerNo == 1 ? titleController->getTitle1OnOffStatus() : titleController->getTitle2OnOffStatus();
}
void TitleOptionViewBase::setOnOffStatus(bool on) {
    layerNo == 1 ? titleController->setTitle1OnOffStatus(on) : titleController->setTitle2OnOffStatus(on);
}
std::shared_ptr<SceneCommonDefine::tagTitleItem> TitleOptionViewBase::dataItem(int id) {
    // Can yield null; editFiles and deleteFiles test for it before they touch the row.
    return layerNo == 1 ? titleController->getTitle1(id) : titleController->getTitle2(id);
}

void TitleOptionViewBase::logOperation(const QString& text) const {
    mainpanellists::logOperation(layerNo == 1 ? "Title 1" : "Title 2", text);
}

// Brackets a phase with true at its start and false at its end: the open context menu and move
// mode both use it. A new way out of either phase must send false as well.
void TitleOptionViewBase::sendAPPEvent(bool lock) {
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), lock);
}

// ---- connections ----------------------------------------------------------------------------------------

void TitleOptionViewBase::setEnableExceptMove() {
    // These three signals turn a touch on a row into a selection or a menu. They are kept apart
    // from the rest because move mode must switch them off while dragging stays on. The unique
    // connection makes repeated calls harmless.
    connect(list, &VXScrollViewerWidget::widgetItemReleased, this, &TitleOptionViewBase::slotItemReleased,
            Qt::UniqueConnection);
    connect(list, &VXScrollViewerWidget::widgetItemRightPressed, this,
            &TitleOptionViewBase::slotItemRightPressed, Qt::UniqueConnection);
    connect(list, &VXScrollViewerWidget::widgetItemLongHold, this, &TitleOptionViewBase::slotItemLongHold,
            Qt::UniqueConnection);
}

// While these are disconnected, letting go of a dragged row neither selects it nor opens its menu.
void TitleOptionViewBase::setDisableExceptMove() {
    disconnect(list, &VXScrollViewerWidget::widgetItemReleased, this, &TitleOptionViewBase::slotItemReleased);
    disconnect(list, &VXScrollViewerWidget::widgetItemRightPressed, this,
               &TitleOptionViewBase::slotItemRightPressed);
    disconnect(list, &VXScrollViewerWidget::widgetItemLongHold, this, &TitleOptionViewBase::slotItemLongHold);
}

// Unique connections let this run after an earlier call without a slot firing twice per signal.
void TitleOptionViewBase::connectSignalSlot() {
    setEnableExceptMove();
    auto u = Qt::UniqueConnection;
    connect(list, &VXScrollViewerWidget::signalDragOneItem, this, &TitleOptionViewBase::slotDragOneItem, u);
    connect(list, &VXScrollViewerWidget::signalFlick, this, &TitleOptionViewBase::slotFlick, u);
    connect(list, &VXScrollViewerWidget::signalItemDrop, this, &TitleOptionViewBase::slotItemDrop, u);
    connect(list, &VXScrollViewerWidget::minitrimStop, this, &TitleOptionViewBase::slotVScrollBarValueChanged,
            u);
    connect(list, &VXScrollViewerWidget::signalVisibleItemsChange, this,
            &TitleOptionViewBase::slotVisibleItemsChange, u);
    connect(moveButton, &VXPushbutton::pressed, this, &TitleOptionViewBase::slotMovePressed, u);
    connect(moveButton, &VXPushbutton::signalReleased, this, &TitleOptionViewBase::slotMoveRelease, u);
}

// Mirror of connectSignalSlot. A signal added there has to be removed here too, or it stays active
// while the panel is disabled.
void TitleOptionViewBase::disConnectSignalSlot() {
    setDisableExceptMove();
    disconnect(list, &VXScrollViewerWidget::signalDragOneItem, this, &TitleOptionViewBase::slotDragOneItem);
    disconnect(list, &VXScrollViewerWidget::signalFlick, this, &TitleOptionViewBase::slotFlick);
    disconnect(list, &VXScrollViewerWidget::signalItemDrop, this, &TitleOptionViewBase::slotItemDrop);
    disconnect(list, &VXScrollViewerWidget::minitrimStop, this,
               &TitleOptionViewBase::slotVScrollBarValueChanged);
    disconnect(list, &VXScrollViewerWidget::signalVisibleItemsChange, this,
               &TitleOptionViewBase::slotVisibleItemsChange);
    disconnect(moveButton, &VXPushbutton::pressed, this, &TitleOptionViewBase::slotMovePressed);
    disconnect(moveButton, &VXPushbutton::signalReleased, this, &TitleOptionViewBase::slotMoveRelease);
}

// ---- controller hand-over, loading, previews -------------------------------------------------------------

void TitleOptionViewBase::setController(ITitleController* c) {
    // The null signal and slot act as wildcards and drop whatever the former controller was
    // connected to here, so it can no longer change the rows of its successor.
    if (titleController)
        disconnect(titleController, nullptr, this, nullptr);
    titleController = c;
    if (c) {
        auto u = Qt::UniqueConnection;
        if (layerNo == 1) {
            // The edit, delete and limit slots are members of the derived class, so the connection
            // needs the derived type. The cast relies on layerNo matching the real class, which
            // the two derived constructors guarantee.
            auto* self = static_cast<Title1OptionView*>(this);
            connect(c, &ITitleController::signalsUpdateTitle1, this,
                    &TitleOptionViewBase::slotUpdateAddedDatas, u);
            connect(c, &ITitleController::signalsEditTitle1Files, self,
                    &Title1OptionView::slotEditTitle1Files, u);
            connect(c, &ITitleController::signalDeleteTitle1Files, self,
                    &Title1OptionView::slotDeleteTitle1Files, u);
            connect(c, &ITitleController::signalTitle1MaxNumberError, self,
                    &Title1OptionView::slotTitle1MaxNumberError, u);
            connect(c, &ITitleController::signalSetInputNameInTitle1, this,
                    &TitleOptionViewBase::slotSetInputName, u);
        } else {
            auto* self = static_cast<Title2OptionView*>(this);
            connect(c, &ITitleController::signalsUpdateTitle2, this,
                    &TitleOptionViewBase::slotUpdateAddedDatas, u);
            connect(c, &ITitleController::signalsEditTitle2Files, self,
                    &Title2OptionView::slotEditTitle2Files, u);
            connect(c, &ITitleController::signalDeleteTitle2Files, self,
                    &Title2OptionView::slotDeleteTitle2Files, u);
            connect(c, &ITitleController::signalTitle2MaxNumberError, self,
                    &Title2OptionView::slotTitle2MaxNumberError, u);
            connect(c, &ITitleController::signalSetInputNameInTitle2, this,
                    &TitleOptionViewBase::slotSetInputName, u);
        }
        connect(c, &ITitleController::signalVideoFormatTypeNotify, this,
                &TitleOptionViewBase::slotVideoFormatTypeNotify, u);
    }
    // Runs for a null controller too: loadOptionList then just clears the panel and returns.
    loadOptionList();
}

void TitleOptionViewBase::loadOptionList() {
    // Repainting is held back while rows are removed and inserted, so the half-filled list is not
    // drawn. Both ways out of this method must switch it on again.
    setUpdatesEnabled(false);
    // Both pointers refer to rows freed a few lines below, so they are reset first.
    pressedItem = selectedItem = nullptr;
    list->removeAll();
    if (videoViewManager && !isHidden()) {
        // Changes to the manager's previews are wrapped in a true/false pair of view update calls,
        // here and in updateVideoViewForInit.
        emitViewUpdate(true);
        videoViewManager->removeAllTitleVideoView();
        emitViewUpdate(false);
    }
    videoViewSet.clear();
    qDeleteAll(items);
    items.clear();
    if (!titleController) {
        setUpdatesEnabled(true);
        return;
    }
    QList<VXBaseItemWidget*> rows;
    if (ITitleController::TitleList* titles = loadData()) {
        for (const auto& title : *titles) {
            auto* item = new TitleBaseItemWidget(glWidget, title, font, nullptr);
            // The size is tested before the row is appended, so rows 0 to 6 qualify. A still uses
            // up one of these places without adding a preview: with two stills among the first
            // seven rows, at most five previews start.
            if (items.size() < kPreviewsAfterLoad && !item->getIsStill() && item->getVideoView())
                videoViewSet.insert(item->getVideoView());
            items.append(item);
            rows.append(item);
        }
    }
    list->addWidgetItems(&rows, -1);
    setUpdatesEnabled(true);
    update(list->geometry());
    updateVideoViewForInit();
    // No row is selected after a load, so the sub tab of the earlier selection has to go.
    titleController->removeSubTab();
}

void TitleOptionViewBase::setVideoViewManager(ITitleVideoViewManager* m) {
    videoViewManager = m;
    // The manager may arrive after the titles were loaded. The previews collected by then are
    // handed over here, if the panel is visible.
    updateVideoViewForInit();
}

void TitleOptionViewBase::updateVideoViewForInit() {
    // A hidden panel does not touch the manager. The set is kept, so a later call while the panel
    // is visible can still hand it over.
    if (!videoViewManager || isHidden())
        return;
    emitViewUpdate(true);
    videoViewManager->removeAllTitleVideoView();
    videoViewManager->addTitleVideoView(videoViewSet);
    emitViewUpdate(false);
}

void TitleOptionViewBase::updateVideoViewList() {
    // Does the same replacement as updateVideoViewForInit, but without the hidden test and without
    // the view update calls around it.
    if (!videoViewManager)
        return;
    videoViewManager->removeAllTitleVideoView();
    videoViewManager->addTitleVideoView(videoViewSet);
}

void TitleOptionViewBase::updateVideoViews() {
    // Rebuilds the set from the rows lying within the panel's area, so rows scrolled out of sight
    // give up their previews. Stills and rows without a view are left out.
    videoViewSet.clear();
    for (VXBaseItemWidget* w : list->getWidgetItems(QRect(0, 0, width() - 1, height() - 1))) {
        auto* item = qobject_cast<TitleBaseItemWidget*>(w);
        if (item && !item->getIsStill() && item->getVideoView())
            videoViewSet.insert(item->getVideoView());
    }
    // The dragged row is asked for separately, so its preview keeps running even if the area
    // lookup does not return it. If the lookup does return it, the set keeps a single entry.
    if (dragging)
        if (auto* moving = qobject_cast<TitleBaseItemWidget*>(list->getMoveItem()))
            if (!moving->getIsStill() && moving->getVideoView())
                videoViewSet.insert(moving->getVideoView());
    updateVideoViewForInit();
}

void TitleOptionViewBase::slotVisibleItemsChange() {
    updateVideoViews();
}

void TitleOptionViewBase::slotVScrollBarValueChanged() {
    updateVideoViews();
}

// Gives the rows in the order shown on screen. The items member cannot be used for that: new rows
// are appended to it even when the list inserts them in the middle, and drags do not reorder it.
QList<TitleBaseItemWidget*> TitleOptionViewBase::displayedItems() const {
    QList<TitleBaseItemWidget*> out;
    for (VXBaseItemWidget* w : list->getWidgetItems(0, list->count()))
        if (auto* item = qobject_cast<TitleBaseItemWidget*>(w))
            out.append(item);
    return out;
}

// ---- styling helpers ------------------------------------------------------------------------------------

void TitleOptionViewBase::restyle(TitleBaseItemWidget* item) {
    if (!item)
        return;
    // The selected row keeps its selected style when the focus leaves it. A plain reset to the
    // default style would make the layer's title look unselected.
    if (item == selectedItem)
        item->setItemSelectedStyle();
    else
        item->setItemDefaultStyle();
}

// Does not take the focus mark from the row pressed before; callers that change rows clear it
// first where needed. A null item just forgets the pressed row.
void TitleOptionViewBase::updateCurrentPressItem(TitleBaseItemWidget* item) {
    pressedItem = item;
    if (item) {
        item->setFocusState(true);
        restyle(item);
    }
}

void TitleOptionViewBase::updateCurrentPressItemState() {
    if (pressedItem) {
        pressedItem->setFocusState(false);
        restyle(pressedItem);
    }
}

// Removes the marks of the earlier rows before a tap takes effect. The selected row is spared if
// it is the tapped one, since the on/off step that follows sets its style.
void TitleOptionViewBase::updateItemState(TitleBaseItemWidget* item) {
    updateCurrentPressItemState();
    if (selectedItem && selectedItem != item)
        selectedItem->setItemDefaultStyle();
}

// Runs when the menu hides and again when an entry was chosen. slotSelectMenuItem sets menuChoice
// just before its call, so a choice keeps the focus on the row, while simply closing the menu
// removes it. The flag is then reset for the next menu.
void TitleOptionViewBase::slotSetFocusState() {
    sendAPPEvent(false);
    if (pressedItem) {
        pressedItem->setFocusState(menuChoice);
        restyle(pressedItem);
    }
    menuChoice = false;
}

// ---- on/off and selection -------------------------------------------------------------------------------

void TitleOptionViewBase::selectTitle(int id) {
    // The signal goes out even without a controller. The sub tab is opened only while the panel is
    // on show, so a selection made in the background does not bring it up.
    emit signalSelectTitle(static_cast<uint32_t>(id));
    if (titleController) {
        controllerSelect(id);
        if (shown)
            showSubTab();
    }
}

void TitleOptionViewBase::updateTitleOnState(TitleBaseItemWidget* item) {
    // Used while the layer is on. Tapping the selected row switches the layer off; tapping another
    // one changes the title and leaves the layer on. Example: title 3 is on, a tap on 5 selects 5,
    // and a second tap on 5 turns the layer off.
    if (item == selectedItem) {
        emitLayerOn(false);
        selectedItem->slotTurnTitleOff();
        setOnOffStatus(false);
        return;
    }
    selectTitle(item->getTitleItemID());
    selectedItem = pressedItem = item;
    item->slotTurnTitleOn();
}

void TitleOptionViewBase::updateTitleOffState(TitleBaseItemWidget* item) {
    // Used while the layer is off, and both branches end with it on. The selected row needs just
    // the layer switch; another row is selected first, and the old row's style was already reset
    // by updateItemState.
    if (item == selectedItem) {
        emitLayerOn(true);
    } else {
        selectTitle(item->getTitleItemID());
        selectedItem = pressedItem = item;
    }
    item->slotTurnTitleOn();
    setOnOffStatus(true);
}

void TitleOptionViewBase::slotItemReleased(VXBaseItemWidget* base, QPoint, VXScrollViewerWidget*) {
    auto* item = qobject_cast<TitleBaseItemWidget*>(base);
    // A long hold has already opened the menu, so the release that ends it must not also select
    // the row. The flag is cleared here to let the next tap through.
    if (!item || longHold) {
        longHold = false;
        return;
    }
    // A still whose file is gone cannot be put on the layer; the row just loses its focus and the
    // current selection stays.
    if (item->getIsStill() && !item->checkFileIsExit()) {
        item->setFocusState(false);
        restyle(item);
        return;
    }
    updateItemState(item);
    int logged = -1;
    if (titleController) {
        // The status is read before anything changes, because the two branches give the same tap
        // opposite meanings.
        if (onOffStatus()) {
            updateTitleOnState(item);
        } else {
            updateTitleOffState(item);
            logged = item->getTitleItemID();
        }
    }
    logOperation(QStringLiteral("Select the %1Title").arg(logged));
    longHold = false;
}

void TitleOptionViewBase::changeItemStatus() {
    // Acts like a tap on the selected row and so toggles the layer. An open menu blocks it.
    if (isMenuShow() || !titleController || !selectedItem)
        return;
    if (onOffStatus())
        updateTitleOnState(selectedItem);
    else
        updateTitleOffState(selectedItem);
}

// Brings the rows in line with a layer status that was set elsewhere. It does not call
// setOnOffStatus or emitLayerOn itself, so following a change does not send that change out again.
void TitleOptionViewBase::followOnOff(bool on) {
    if (!titleController)
        return;
    int id = currentID();
    if (!on && layerNo == 1 && id < 0)
        id = 0;
    if (pressedItem) {
        pressedItem->setFocusState(false);
        pressedItem->setItemDefaultStyle();
    }
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    // If no row has this ID, the loop leaves the earlier selection in place, and that row gets the
    // on or off look below.
    for (TitleBaseItemWidget* item : items) {
        if (item->getTitleItemID() == id) {
            pressedItem = selectedItem = item;
            break;
        }
    }
    if (selectedItem) {
        if (on)
            selectedItem->slotTurnTitleOn();
        else
            selectedItem->slotTurnTitleOff();
    }
}

void TitleOptionViewBase::setFocusWhenShow() {
    if (pressedItem) {
        pressedItem->setFocusState(false);
        pressedItem->setItemDefaultStyle();
    }
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
}

void TitleOptionViewBase::showList() {
    if (!titleController)
        return;
    // Read once at the start, so the row search and the controller call below work with the same
    // title.
    const int id = currentID();
    setFocusWhenShow();
    for (TitleBaseItemWidget* item : items) {
        if (item->getTitleItemID() == id) {
            pressedItem = selectedItem = item;
            item->setItemSelectedStyle();
            break;
        }
    }
    // IDs below 1 count as no title. For 0 or -1 the selection is dropped and the sub tab closed;
    // from 1 upwards the controller is told to select the title again.
    if (id < 1) {
        pressedItem = selectedItem = nullptr;
        if (shown)
            titleController->removeSubTab();
    } else {
        controllerSelect(id);
        if (shown)
            showSubTab();
    }
    update();
}

void TitleOptionViewBase::deleteFromOption() {
    if (titleController && currentID() < 0 && shown)
        titleController->removeSubTab();
    if (selectedItem)
        selectedItem->slotDeleteTitle();
    selectedItem = pressedItem = nullptr;
}

void TitleOptionViewBase::switchOffForMissingFiles() {
    emitLayerOn(false);
    if (selectedItem)
        selectedItem->slotTurnTitleOff();
    if (titleController) {
        setOnOffStatus(false);
        titleController->removeSubTab();
    }
}

void TitleOptionViewBase::openList() {
    // Layer 1 counts as shown from this call on, without waiting for showEvent; layer 2 relies on
    // showEvent alone.
    if (layerNo == 1)
        shown = true;
    if (titleController)
        showSubTab();
}

void TitleOptionViewBase::sceneProtect(bool lock) {
    lockLabel->setVisible(lock);
}

void TitleOptionViewBase::resetTimer() {
    list->allTimersReset();
}

// ---- the menu and editing -------------------------------------------------------------------------------

void TitleOptionViewBase::slotItemLongHold(VXBaseItemWidget* base, QPoint pos, VXScrollViewerWidget*) {
    // Set before the menu opens, so that slotItemReleased recognises the release belonging to this
    // hold and ignores it.
    longHold = true;
    showContextMenu(qobject_cast<TitleBaseItemWidget*>(base), pos);
    list->setFlickAbility(false);
}

void TitleOptionViewBase::slotItemRightPressed(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    showContextMenu(qobject_cast<TitleBaseItemWidget*>(base), point);
}

void TitleOptionViewBase::showContextMenu(TitleBaseItemWidget* item, QPoint point) {
    if (item) {
        // Moves the focus mark from the old row to the one under the menu. A press on empty space
        // passes a null item and leaves no row pressed, which later makes new titles go to the
        // end.
        if (pressedItem && pressedItem != item) {
            pressedItem->setFocusState(false);
            restyle(pressedItem);
        }
        updateCurrentPressItem(item);
    } else {
        pressedItem = nullptr;
    }
    createMenu(item);
    // The point is relative to the row if there is one and to the list otherwise, so the
    // conversion has to use the same widget.
    const QPoint global = item ? item->mapToGlobal(point) : list->mapToGlobal(point);
    // The division comes first and is whole-numbered: 1068 / 7 gives 152, times 3 gives 456. A
    // menu opened in the top 456 pixels of the panel uses 16, one further down 32.
    const QRect upper(mapToGlobal(QPoint(0, 0)), QSize(width(), height() / 7 * 3));
    menu->setPointPos(upper.contains(global) ? 16 : 32);
    menu->setShowPosition(global);
    menu->popup(global);
    // popup returns at once, so this lock holds while the menu is open. slotSetFocusState lifts it
    // when the menu hides.
    sendAPPEvent(true);
}

void TitleOptionViewBase::createMenu(TitleBaseItemWidget* item) {
    // The menu is built on first use and then reused, so its signals are connected once. Other
    // methods must allow for a null menu until then.
    if (!menu) {
        menu = new TitleMenu(this);
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        connect(menu, &QMenu::triggered, this, &TitleOptionViewBase::slotSelectMenuItem);
        connect(menu, &QMenu::aboutToHide, this, &TitleOptionViewBase::slotSetFocusState);
    }
    pressedItem = item;
    if (item) {
        for (int t = 0; t < 5; ++t)
            menu->action(t)->setEnabled(true);
        const SceneCommonDefine::tagTitleItem* data = item->getTitleItemData();
        // Edit needs a titler row that still has its alpha thumbnail path. deleteFiles clears that
        // path when the files are gone, which greys out Edit for such a row.
        menu->action(Title::EDIT)
            ->setEnabled(item->getTitleType() == Title::TITLER_TYPE && data &&
                         !data->wstrThumbnailAlphaPath.empty());
    } else {
        // With no row under the menu, the entries numbered below Title::EDIT stay usable: adding a
        // source, adding a still and creating a title. Edit and Delete need a row.
        for (int t = 0; t < 5; ++t)
            menu->action(t)->setEnabled(t < Title::EDIT);
    }
}

void TitleOptionViewBase::slotSelectMenuItem(QAction* action) {
    if (!action)
        return;
    // Must be set before the call below, which reads it to decide whether the row keeps its focus.
    menuChoice = true;
    slotSetFocusState();
    if (auto* entry = qobject_cast<TitleAction*>(action))
        selectMenuItem(entry);
}

void TitleOptionViewBase::selectMenuItem(TitleAction* action) {
    if (!action)
        return;
    // -1 stands in the log for a menu opened on empty space.
    const int id = pressedItem ? pressedItem->getTitleItemID() : -1;
    sendAPPEvent(false);
    switch (action->getTitleType()) {
    case Title::ADD_SOURCE:
        logOperation(QStringLiteral("Select Add Source in the %1Title").arg(id));
        addSource();
        break;
    case Title::ADD_STILL_PICTURE:
        logOperation(QStringLiteral("Select Add Still Picture in the %1Title").arg(id));
        addMedia();
        break;
    case Title::CREATE_NEW:
        logOperation(QStringLiteral("Select Create New in the %1Title").arg(id));
        createTitleItem();
        break;
    case Title::EDIT:
        editTitleItem();
        logOperation(QStringLiteral("Select Edit in the %1Title").arg(id));
        break;
    case Title::DELETE_TITLE:
        logOperation(QStringLiteral("Delete the %1Title").arg(id));
        if (!pressedItem)
            break;
        // A title that is being exported must not be removed. A message is posted instead, and
        // slotCloseMessage gives the row its focus back once it is closed.
        if (titleController &&
            (layerNo == 1 ? titleController->getTitle1IsExporting(pressedItem->getTitleItemData())
                          : titleController->getTitle2IsExporting(pressedItem->getTitleItemData()))) {
            if (IMainMessageController* m = messages()) {
                // The unique connection keeps repeated delete attempts from stacking up calls to
                // slotCloseMessage.
                connect(m, &IMainMessageController::signalCloseMessage, this,
                        &TitleOptionViewBase::slotCloseMessage, Qt::UniqueConnection);
                m->postMessage(static_cast<MessageDef::Message_ID>(ON_AIR));
            }
            break;
        }
        deleteTitleItem(true);
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unlock();
        break;
    default:
        break;
    }
}

// New titles follow the pressed row; without one they go after the last row as the list shows it
// (after a drag the order of loading is no longer the order shown).
int TitleOptionViewBase::afterId(bool forCreate) const {
    if (pressedItem)
        return pressedItem->getTitleItemID();
    const QList<TitleBaseItemWidget*> shownRows = displayedItems();
    if (!shownRows.isEmpty())
        return shownRows.last()->getTitleItemID();
    // The two results mark an empty list differently: 0 for creating a titler, -1 for the source
    // and media dialogs.
    return forCreate ? 0 : -1;
}

void TitleOptionViewBase::addSource() {
    if (items.size() >= kMaxTitles) {
        if (IMainMessageController* m = messages())
            m->postMessage(static_cast<MessageDef::Message_ID>(SOURCES_FULL), QString::number(kMaxTitles));
        return;
    }
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // Dropping the connection before making it again ensures that a second request, made before
    // the first was answered, does not open two dialogs. It is made before getSourceList so that
    // an immediate answer is caught as well.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &TitleOptionViewBase::slotGetSourceDataOK);
    connect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
            &TitleOptionViewBase::slotGetSourceDataOK);
    cb->getSourceList();
}

void TitleOptionViewBase::slotGetSourceDataOK() {
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // The answer is taken once. Otherwise any later source list announced by this shared object
    // would open the dialog here again.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &TitleOptionViewBase::slotGetSourceDataOK);
    AddSourceDef::_tagSourceParam* data = cb->getSourceData();
    VXSourceDialog dialog(font, this);
    // The dialog lives on the stack and exec blocks until it closes, so this connection ends
    // together with the dialog.
    connect(cb, &IMainSourceManagerCallBack::signalsAddTitleResourceResult, &dialog,
            &VXSourceDialog::slotAddAUXResourceResult);
    // For an empty list afterId gives -1, which the cast turns into the largest unsigned value,
    // 4294967295 with 32-bit integers.
    dialog.setAddSourceDialog(data, static_cast<unsigned>(afterId(false)),
                              layerNo == 1 ? VXSourceDialog::FROM_TITLE1 : VXSourceDialog::FROM_TITLE2,
                              static_cast<unsigned>(items.size()));
    dialog.exec();
    // Takes away the masks that slotUpdateAddedDatas put over the previews of newly added rows.
    if (videoViewManager)
        videoViewManager->removeMaskWidget();
}

void TitleOptionViewBase::addMedia() {
    if (items.size() >= kMaxTitles) {
        if (IMainMessageController* m = messages())
            m->postMessage(static_cast<MessageDef::Message_ID>(STILLS_FULL), QString::number(kMaxTitles));
        return;
    }
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // The null slot removes the connection whichever layer's slot it leads to. This keeps one
    // connection per panel, as addSource does for its own signal.
    disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetTitleResourceOK, this, nullptr);
    if (layerNo == 1)
        connect(cb, &IMainMediaFileManagerCallBack::signalsGetTitleResourceOK,
                static_cast<Title1OptionView*>(this), &Title1OptionView::slotGetTitle1MediaFileOK);
    else
        connect(cb, &IMainMediaFileManagerCallBack::signalsGetTitleResourceOK,
                static_cast<Title2OptionView*>(this), &Title2OptionView::slotGetTitle2MediaFileOK);
    cb->getTitleResource();
}

// Second half of addMedia, run once the title resources are ready. The connection is dropped
// first, so that a later answer does not open another dialog.
void TitleOptionViewBase::mediaFileOK() {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetTitleResourceOK, this, nullptr);
    AddSourceDef::_tagMediaFileInfoParam* data = cb->getTitleData();
    // inputFont stays as it was initialised until changeInputLanguageFont supplies a font.
    VXMediaDialog dialog(font, inputFont, this);
    connect(cb, &IMainMediaFileManagerCallBack::signalsAddTitleResult, &dialog,
            &VXMediaDialog::slotAddAUXResult);
    dialog.setMaxCount(kMaxTitles);
    dialog.setMediaSource(data, static_cast<unsigned>(afterId(false)),
                          layerNo == 1 ? VXMediaDialog::FROM_TITLE1 : VXMediaDialog::FROM_TITLE2,
                          static_cast<unsigned>(items.size()));
    dialog.exec();
}

void TitleOptionViewBase::createTitleItem() {
    if (!titleController)
        return;
    // Refuses from 99 rows on, the same limit as in addSource and addMedia.
    if (items.size() > kMaxTitles - 1) {
        if (IMainMessageController* m = messages())
            m->postMessage(static_cast<MessageDef::Message_ID>(TITLER_FULL), QString::number(kMaxTitles));
        return;
    }
    const int after = afterId(true);
    layerNo == 1 ? titleController->createNewTitlerOfTitle1(after)
                 : titleController->createNewTitlerOfTitle2(after);
}

void TitleOptionViewBase::editTitleItem() {
    if (!titleController || !pressedItem)
        return;
    const int id = pressedItem->getTitleItemID();
    layerNo == 1 ? titleController->editTitlerOfTitle1(id) : titleController->editTitlerOfTitle2(id);
}

// Tells the user how many places are left: with 95 rows the message carries 4. The answer comes
// back through slotCloseMessage.
void TitleOptionViewBase::maxNumberError() {
    if (IMainMessageController* m = messages()) {
        connect(m, &IMainMessageController::signalCloseMessage, this, &TitleOptionViewBase::slotCloseMessage,
                Qt::UniqueConnection);
        m->postMessage(static_cast<MessageDef::Message_ID>(TOO_MANY),
                       QString::number(kMaxTitles - list->count()));
    }
}

void TitleOptionViewBase::slotCloseMessage(MessageDefine::tagCloseParam param) {
    IMainMessageController* m = mainpanellists::messages();
    // Ends the subscription after this panel's own message. It is called inside the matching
    // cases, so closing an unrelated message leaves the panel still waiting for its own.
    auto drop = [&] {
        if (m)
            disconnect(m, &IMainMessageController::signalCloseMessage, this,
                       &TitleOptionViewBase::slotCloseMessage);
    };
    switch (param.messageID) {
    case ON_AIR:
        drop();
        if (pressedItem) {
            pressedItem->setFocusState(true);
            restyle(pressedItem);
        }
        break;
    case CONFIRM:
        drop();
        break;
    case TOO_MANY:
        drop();
        // Only a Yes lets the controller go on with the addition; any other answer leaves the
        // titles as they are.
        if (param.closeType == kCloseYes && titleController)
            layerNo == 1 ? titleController->updateAddTitle1Number()
                         : titleController->updateAddTitle2Number();
        break;
    default:
        break;
    }
}

void TitleOptionViewBase::slotUpdateAddedDatas() {
    if (!titleController)
        return;
    ITitleController::TitleList* titles = addedData();
    // Guarantees at least one new row, which the use of added.first() further down depends on.
    if (!titles || titles->empty())
        return;
    QList<VXBaseItemWidget*> added;
    std::set<GLVideoView*> masks;
    for (const auto& title : *titles) {
        auto* item = new TitleBaseItemWidget(glWidget, title, font, nullptr);
        // Input IDs 0 to 5 index the stored signal states. A new row takes over the last known
        // state of its input here, because the next notice may be a long time coming.
        if (item->getInputID() >= 0 && item->getInputID() <= 5)
            item->setVideoFormatInfo(formatTexts[item->getInputID()]);
        items.append(item);
        added.append(item);
        if (item->getVideoView())
            masks.insert(item->getVideoView());
    }
    setUpdatesEnabled(false);
    // New rows go right below the pressed one, else to the end. With the pressed row at index 3,
    // two new titles land at 4 and 5. In items they are still appended at the end.
    if (pressedItem) {
        updateCurrentPressItemState();
        list->addWidgetItems(&added, list->getIndexOfWidgetItem(pressedItem) + 1);
    } else {
        list->addWidgetItems(&added, list->count());
    }
    setUpdatesEnabled(true);
    update(list->geometry());
    // The first new row becomes the pressed one, so the list can scroll to it, and a further batch
    // would be inserted directly below it.
    updateCurrentPressItem(static_cast<TitleBaseItemWidget*>(added.first()));
    list->scrollbarValueChanged(pressedItem, kItemHeight);
    emit signalShowMainWindow();
    // Saved after the insertion, because the order is read back from the list.
    saveTitleSort();
    updateVideoViews();
    if (videoViewManager)
        videoViewManager->addMaskWidget(masks);
    emit signalUpdateMask();
}

void TitleOptionViewBase::editFiles() {
    if (!titleController)
        return;
    QList<int> ids =
        layerNo == 1 ? titleController->getEditTitle1IdInfo() : titleController->getEditTitle2IdInfo();
    // Each ID found is struck off the local copy, so the loop stops as soon as the last edited
    // title has been handled.
    for (TitleBaseItemWidget* item : items) {
        if (ids.isEmpty())
            break;
        const int id = item->getTitleItemID();
        if (!ids.contains(id))
            continue;
        if (auto data = dataItem(id)) {
            item->setTitleData(data);
            if (item == selectedItem) {
                // Selecting the same title again passes the edited content on while the layer is
                // on. With the layer off, just the options are refreshed.
                if (onOffStatus())
                    selectTitle(id);
                emit signalUpdateOptions();
            }
        }
        ids.removeOne(id);
    }
}

// The titles named here have lost their files, but their rows stay. If the selected title is among
// them, the layer is switched off.
void TitleOptionViewBase::deleteFiles() {
    if (!titleController)
        return;
    QList<int> ids =
        layerNo == 1 ? titleController->getDeleteTitle1IdInfo() : titleController->getDeleteTitle2IdInfo();
    for (TitleBaseItemWidget* item : items) {
        if (ids.isEmpty())
            break;
        const int id = item->getTitleItemID();
        if (!ids.contains(id))
            continue;
        if (auto data = dataItem(id)) {
            // The data is shared, so the empty path is seen by other holders of it too. createMenu
            // reads it to disable Edit.
            data->wstrThumbnailAlphaPath.clear();
            item->setTitleData(data);
            if (item == selectedItem)
                switchOffForMissingFiles();
        }
        ids.removeOne(id);
    }
}

void TitleOptionViewBase::deleteTitleItem(bool remove) {
    if (!pressedItem)
        return;
    // Without removal, the row simply gets its focus mark back.
    if (!remove) {
        pressedItem->setFocusState(true);
        restyle(pressedItem);
        return;
    }
    // The controller is told first, because the ID is read from the row that
    // deleteCurrentPressItem frees. The order is saved last, when the row has left the list.
    if (titleController)
        layerNo == 1 ? titleController->removeTitle1(pressedItem->getTitleItemID())
                     : titleController->removeTitle2(pressedItem->getTitleItemID());
    deleteCurrentPressItem();
    saveTitleSort();
}

void TitleOptionViewBase::deleteCurrentPressItem() {
    TitleBaseItemWidget* gone = pressedItem;
    if (!gone)
        return;
    // Takes the row out of items, list and preview set before the delete at the end; a pointer
    // left in any of them would dangle.
    items.removeOne(gone);
    const bool wasSelected = gone == selectedItem;
    if (wasSelected) {
        emitAbsolutelyDeleted();
        if (titleController)
            titleController->removeSubTab();
    }
    gone->removeLeftChild();
    gone->removeRightChild();
    list->removeWidgetItem(list->getIndexOfWidgetItem(gone));
    if (gone->getVideoView())
        videoViewSet.erase(gone->getVideoView());
    // After deleting an unselected row the focus falls back to the selected one. If the selected
    // row itself is deleted, both pointers become null.
    pressedItem = wasSelected ? nullptr : selectedItem;
    if (wasSelected)
        selectedItem = nullptr;
    // Runs while the row still exists but is no longer in the list, so the rebuilt set does not
    // contain its preview.
    updateVideoViews();
    delete gone;
}

void TitleOptionViewBase::saveTitleSort() {
    if (!titleController)
        return;
    // Collects the IDs in the order shown. The controller gets a plain pointer and a count; the
    // array goes away when this method returns.
    std::vector<int> ids;
    for (VXBaseItemWidget* w : list->getWidgetItems(0, items.size()))
        if (auto* item = qobject_cast<TitleBaseItemWidget*>(w))
            ids.push_back(item->getTitleItemID());
    layerNo == 1 ? titleController->setTitle1Sort(ids.data(), static_cast<int>(ids.size()))
                 : titleController->setTitle2Sort(ids.data(), static_cast<int>(ids.size()));
}

// ---- move mode ------------------------------------------------------------------------------------------

void TitleOptionViewBase::setMoveLook(bool on) {
    // Image, caption, state and selected flag change together. changeSystemLanguage relies on this
    // when it picks "Done" or "Move" from the selected flag.
    moveButton->setBackgroudImage(on ? kReturnSkin : kMoveOffSkin);
    moveButton->setText(on ? tr("Done") : tr("Move"));
    moveButton->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
    moveButton->setSelected(on);
    if (layerNo == 2)
        moveButton->setStyleSheet(kMoveStyle);
}

void TitleOptionViewBase::slotMovePressed() {
    moveButton->changeButtonState(moveMode ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void TitleOptionViewBase::slotMoveRelease(bool releasedOutside) {
    // A finger or mouse that left the button before letting go cancels the press; the mode does
    // not change.
    if (releasedOutside) {
        slotMoveReleaseOut();
        return;
    }
    APPEventFilter* filter = APPEventFilter::instance();
    if (!moveMode) {
        // Entering move mode registers the panel as an application filter, so a press elsewhere
        // can end it, then turns off selecting and the menu before dragging is allowed. The other
        // branch undoes these same steps.
        moveMode = true;
        if (filter)
            filter->registerEventFilter(this);
        setMoveLook(true);
        sendAPPEvent(true);
        setDisableExceptMove();
        emitMove(true);
    } else {
        moveMode = false;
        if (filter)
            filter->unegisterEventFilter(this);
        setMoveLook(false);
        setEnableExceptMove();
        emitMove(false);
        sendAPPEvent(false);
    }
}

void TitleOptionViewBase::slotMoveReleaseOut() {
    // moveMode has not changed, so applying its look again just removes the pressed appearance.
    setMoveLook(moveMode);
}

// Ends move mode from outside the button and reports whether it was active. eventFilter returns
// this value, so the press that ends the mode is consumed and does not also trigger the widget it
// hit.
bool TitleOptionViewBase::setLostFocus() {
    if (!moveMode)
        return false;
    moveMode = false;
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    setMoveLook(false);
    moveButton->setStyleSheet(kMoveStyle);
    setDisableExceptMove();
    setEnableExceptMove();
    emitMove(false);
    sendAPPEvent(false);
    return true;
}

// Works in global coordinates, because filtered events may belong to widgets outside this panel,
// whose local positions could not be compared.
bool TitleOptionViewBase::outside(const QPoint& global) const {
    return !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
}

bool TitleOptionViewBase::eventFilter(QObject* watched, QEvent* e) {
    if (!moveMode)
        return QWidget::eventFilter(watched, e);
    // A press, wheel turn or touch outside the panel ends move mode, as does releasing any key.
    // Events inside the panel pass on, so dragging and the Done button keep working.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (outside(static_cast<QMouseEvent*>(e)->globalPos()))
            return setLostFocus();
        break;
    case QEvent::Wheel:
        if (outside(static_cast<QWheelEvent*>(e)->globalPosition().toPoint()))
            return setLostFocus();
        break;
    case QEvent::TouchBegin: {
        const auto& points = static_cast<QTouchEvent*>(e)->touchPoints();
        // The first touch point decides; an event without points is passed on rather than read.
        if (!points.isEmpty() && outside(points.first().screenPos().toPoint()))
            return setLostFocus();
        break;
    }
    case QEvent::KeyRelease:
        return setLostFocus();
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void TitleOptionViewBase::slotDragOneItem(VXBaseItemWidget* base, int, VXScrollViewerWidget*) {
    auto* item = qobject_cast<TitleBaseItemWidget*>(base);
    if (!item)
        return;
    // From here until the drop, updateVideoViews also asks the list for the row being moved, to
    // keep its preview alive.
    dragging = true;
    updateCurrentPressItem(item);
}

void TitleOptionViewBase::slotItemDrop() {
    // Both layers save the new order on a drop, layer 2 before the previews are refreshed and
    // layer 1 after. dragging is cleared before the refresh, so the dropped row is treated like
    // any other.
    if (layerNo == 2)
        saveTitleSort();
    dragging = false;
    updateVideoViews();
    if (layerNo == 1)
        saveTitleSort();
}

void TitleOptionViewBase::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    // Answers the list through the reference. Without a row under the finger, the value the list
    // passed in stays as it is.
    if (item)
        willFlick = true;
}

void TitleOptionViewBase::slotWheelStart() {
    // Hiding the menu also runs slotSetFocusState, which removes the focus mark and sends the
    // unlock.
    if (menu && menu->isVisible())
        menu->hide();
}

// ---- input names and signal states ----------------------------------------------------------------------

QString TitleOptionViewBase::getSDIVideoFormatTypeText(int f) {
    // An empty text means the signal fits. For this kind of input, 2 gives an empty text, 251 "(No
    // Signal)" and 7 "(Format Mismatch)".
    if ((f >= 0 && f <= 3) || f == 10 || f == 11)
        return QString("");
    return f == 251 ? QStringLiteral("(No Signal)") : QStringLiteral("(Format Mismatch)");
}

QString TitleOptionViewBase::getCompositeVideoFormatTypeText(int f) {
    // Works the other way round from the SDI case: a code not listed counts as fitting, so 7 gives
    // an empty text here.
    if (f == 251)
        return QStringLiteral("(No Signal)");
    if (f == 252)
        return QStringLiteral("(Format Mismatch)");
    return QString("");
}

QString TitleOptionViewBase::getRGBVideoFormatTypeText(int f) {
    // Accepts 163 to 168 but not 161 or 162, which the HDMI check does accept.
    if (f == 32 || f == 160 || (f >= 163 && f <= 168))
        return QString("");
    return f == 251 ? QStringLiteral("(No Signal)") : QStringLiteral("(Format Mismatch)");
}

QString TitleOptionViewBase::getHDMIVideoFormatTypeText(int f) {
    if (f == 2 || f == 3 || f == 32 || f == 35 || (f >= 160 && f <= 168))
        return QString("");
    if (f == 251)
        return QStringLiteral("(No Signal)");
    // Must be tested before the final return, or 129 would be reported as a format mismatch.
    if (f == 129)
        return QStringLiteral("(HDCP)");
    return QStringLiteral("(Format Mismatch)");
}

// Every title of the input follows the notice: two titles of one input are the same picture, and a
// second one left with the old name or state misleads the operator.
void TitleOptionViewBase::slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) {
    // Maps the ten connector types to input numbers; several types share an input. Type 5 with
    // value 251 is read as composite, gives "(No Signal)" and goes to input 2, which SDI type 1
    // also uses.
    static const int kSlot[10] = {0, 2, 4, 5, 0, 2, 1, 3, 1, 3};
    const int c = param.iType;
    // Guards the table access: a type outside 0 to 9 is ignored.
    if (c < 0 || c > 9)
        return;
    QString text;
    if (c <= 3)
        text = getSDIVideoFormatTypeText(param.iValue);
    else if (c <= 5)
        text = getCompositeVideoFormatTypeText(param.iValue);
    else if (c <= 7)
        text = getRGBVideoFormatTypeText(param.iValue);
    else
        text = getHDMIVideoFormatTypeText(param.iValue);
    const int slot = kSlot[c];
    // Kept even if no row uses the input at the moment, because slotUpdateAddedDatas and
    // changeSystemLanguage read it later.
    formatTexts[slot] = text;
    for (TitleBaseItemWidget* item : items)
        if (item->getInputID() == slot)
            item->setVideoFormatInfo(text);
}

void TitleOptionViewBase::slotSetInputName(SceneCommonDefine::tagSystemModifyInputName param) {
    // Rows of another type keep their name even if their input ID happens to equal the port.
    for (TitleBaseItemWidget* item : items)
        if (item->getTitleType() == Title::INPUT_TYPE && item->getInputID() == param.portNo)
            item->setInputName(param.name);
}

// ---- return, language, disabling, showing, painting -----------------------------------------------------

void TitleOptionViewBase::slotReturnPressed() {
    // In move mode, return ends the mode instead of leaving the panel. The button is not set to
    // pressed here, so the release that follows finds it at rest and slotReturnRelease ignores it.
    if (moveMode) {
        moveMode = false;
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unegisterEventFilter(this);
        setMoveLook(false);
        moveButton->setStyleSheet(kMoveStyle);
        setEnableExceptMove();
        emitMove(false);
        sendAPPEvent(false);
        return;
    }
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void TitleOptionViewBase::slotReturnRelease(bool bIsReleasedOutside) {
    // A button at rest means the press was used up elsewhere, so this release must not leave the
    // panel.
    if (returnButton->getButtonState() == BUTTON_STATE_REST)
        return;
    returnButton->changeButtonState(BUTTON_STATE_REST);
    if (!bIsReleasedOutside)
        emit signalBackToOptions();
}

bool TitleOptionViewBase::isMoving() const {
    return list->GetIsMoving();
}

bool TitleOptionViewBase::isMenuShow() const {
    return menu && !menu->isHidden();
}

void TitleOptionViewBase::changeInputLanguageFont(QFont* f) {
    // The first font stays in use; once one is set, later calls change nothing.
    if (!inputFont)
        inputFont = f;
}

void TitleOptionViewBase::disableOperation(bool disable) {
    // The list's own handling is blocked as well as the signals, so neither scrolling code nor
    // slots here react while disabled.
    list->setDisableOpertaion(disable);
    if (disable) {
        list->setIsTake(true);
        disConnectSignalSlot();
    } else {
        list->setIsTake(false);
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unlock();
        // Disconnecting before connecting brings the connections to the same state whether or not
        // the panel was disabled before.
        disConnectSignalSlot();
        connectSignalSlot();
    }
}

void TitleOptionViewBase::changeSystemLanguage() {
    if (font) {
        // The shared font is resized before each use, as in the constructor: 20 for the button, 28
        // for the caption and the menu.
        font->setPixelSize(20);
        moveButton->setFont(*font);
    }
    moveButton->setText(moveButton->isSelected() ? tr("Done") : tr("Move"));
    if (font) {
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setText(titleText(true));
    for (TitleBaseItemWidget* item : items) {
        item->changeSystemLanguage();
        // Put back after the row has switched its language, so that the signal state of its input
        // still shows.
        if (item->getInputID() >= 0 && item->getInputID() <= 5)
            item->setVideoFormatInfo(formatTexts[item->getInputID()]);
    }
    if (menu) {
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        // The order must match the action numbers used in createMenu and selectMenuItem, since the
        // loop assigns the texts by index.
        const QString texts[] = {tr("Add Source"), tr("Add Still Picture"), tr("Create New"), tr("Edit"),
                                 tr("Delete")};
        for (int t = 0; t < 5; ++t)
            menu->action(t)->setText(texts[t]);
    }
}

void TitleOptionViewBase::showEvent(QShowEvent* e) {
    // This flag decides whether selecting a title may open or close the controller's sub tab;
    // hideEvent clears it.
    shown = true;
    QWidget::showEvent(e);
}

void TitleOptionViewBase::hideEvent(QHideEvent* e) {
    shown = false;
    QWidget::hideEvent(e);
}

void TitleOptionViewBase::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    // The prepared background is drawn first and the list frame on top; in the reverse order the
    // background would cover the frame.
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    PanelPainting::drawListFrame(painter);
}
