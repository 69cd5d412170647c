/*
 * Shows a scene list and an input list in one fixed-size pane, under two tabs and a Move button,
 * with at most one list showing once a show slot has run. The tabs' signals update the tab looks
 * and lead to the show slots, which swap the lists and ask the new one to refresh; many signals of
 * the input list are relayed outward unchanged. The Move button toggles a reordering mode whose
 * state is read from the button's own text. During that mode the pane filters application events,
 * so that a press outside it or an ordinary key ends the mode.
 */
#include <mainpanellists/SceneInputWidget.h>

#include <mainpanellists/ListControllers.h>
#include <mainpanellists/SceneDef.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>

#include <vxlock/APPEventFilter.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kWidth = 559;
constexpr int kHeight = 1069;
constexpr int kPageRows = 7;

using State = _enumButtonState;
} // namespace

SceneInputWidget::SceneInputWidget(QGLWidget* shareWidget, QFont* font, QWidget* parent)
    : QWidget(parent), mFont(font), mShareWidget(shareWidget) {
    setFixedSize(kWidth, kHeight);
    // The order matters: the connections need the tabs, button and lists to exist, and
    // paintBaseImage reads the height of the Input tab.
    initAndLayout();
    connectSignalSlot();
    setStyleSheet(SceneInputDef::WIDGET_STYLE);
    // Without a focus policy the tabs take no keyboard focus, whether by click or by the Tab key.
    mSceneTab->setFocusPolicy(Qt::NoFocus);
    mInputTab->setFocusPolicy(Qt::NoFocus);
    paintBaseImage();
}

SceneInputWidget::~SceneInputWidget() {
    // The pane may be destroyed while reordering is on, and the application filter would then
    // still hold a pointer to it.
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    // The font and the share widget came from the caller and are only forgotten here, not deleted.
    mFont = nullptr;
    mShareWidget = nullptr;
    delete mSceneTab;
    mEffectIcon = nullptr; // a child of the Input tab
    delete mInputTab;
    delete mMoveButton;
    delete mSceneList;
    delete mInputList;
    // A pixmap has no parent object to free it, unlike the child widgets above, so it needs this
    // delete.
    delete mBackground;
}

void SceneInputWidget::initAndLayout() {
    mSceneTab = new VXPushbutton(SceneInputDef::TAB_SKIN, this);
    mSceneTab->setAttribute(Qt::WA_TranslucentBackground, true);
    mSceneTab->setFixedSize(238, 53);
    mSceneTab->move(0, 0);
    if (mFont) {
        // This resizes the caller's font object itself. setFont takes a copy, so a widget keeps
        // the size that was set just before its own call, and the later change to 20 leaves the
        // tabs at 28.
        mFont->setPixelSize(28);
        mSceneTab->setFont(*mFont);
    }
    mSceneTab->setText(tr("Scene"));
    mSceneTab->setStyleSheet(SceneInputDef::SCENE_DEFAULT_STYLE);

    initInputButton();
    if (mFont) {
        mFont->setPixelSize(28);
        mInputTab->setFont(*mFont);
    }
    mInputTab->setStyleSheet(SceneInputDef::INPUT_DEFAULT_STYLE);

    mMoveButton = new VXPushbutton(SceneInputDef::MOVE_REST_SKIN, this);
    mMoveButton->changeButtonState(BUTTON_STATE_REST);
    mMoveButton->setText(tr("Move"));
    // Flush with the pane's right edge (489) the button would stand past the frame of the list below it,
    // as if cut off by it: its right edge lines up with that frame's (the list at 6 and 543 wide, its
    // frame one more column out).
    mMoveButton->move(481, 6);
    mMoveButton->setStyleSheet(SceneInputDef::MOVE_TEXT_STYLE);
    if (mFont) {
        mFont->setPixelSize(20);
        mMoveButton->setFont(*mFont);
    }
    mMoveButton->setFixedSize(70, 38);

    // Both lists receive the font pointer while it stands at 20 pixels. They start hidden, which
    // the show slots rely on: they return early for a list that is not hidden, so the first call
    // to either one goes through.
    mSceneList = new SceneViewWidget(mShareWidget, mFont, this);
    mSceneList->move(6, 61);
    mSceneList->setFixedSize(543, 997);
    mSceneList->hide();
    mInputList = new InputViewWidget(mShareWidget, mFont, this);
    mInputList->move(6, 61);
    mInputList->setFixedSize(543, 997);
    mInputList->hide();
}

void SceneInputWidget::initInputButton() {
    mInputTab = new VXPushbutton(SceneInputDef::TAB_SKIN, this);
    mInputTab->setAttribute(Qt::WA_TranslucentBackground, true);
    mInputTab->setFixedSize(238, 53);
    mInputTab->move(242, 0);
    mEffectIcon = new QLabel(mInputTab);
    mEffectIcon->setFixedSize(28, 28);
    // The icon sits at the right end of the 238 pixel tab: 202 + 28 = 230 leaves 8 pixels, and 13
    // + 28 = 41 of the 53 rows centres it within a pixel.
    mEffectIcon->move(202, 13);
    mEffectIcon->hide();
    mInputTab->setText(tr("Input"));
}

void SceneInputWidget::connectSignalSlot() {
    using P = SceneInputWidget;
    // Sender and receiver are widgets of the same thread, so the list refreshes inside the emit,
    // before the show slot goes on to its next line.
    connect(this, &P::signalUpdateInputVideoViewList, mInputList,
            &InputViewWidget::slotUpdateInputVideoViewList);
    connect(this, &P::signalUpdateSceneVideoViewList, mSceneList,
            &SceneViewWidget::slotUpdateSceneVideoViewList);
    connect(mSceneList, &SceneViewWidget::signalOnSceneViewUpdateBegin, this, &P::slotOnSceneViewUpdateBegin);
    connect(mSceneList, &SceneViewWidget::signalOnSceneViewUpdateEnd, this, &P::slotOnSceneViewUpdateEnd);
    // Signal connected to signal: the pane relays these without a slot of its own, so outside code
    // connects to the pane and not to the list.
    connect(mInputList, &InputViewWidget::signalOnInputViewUpdateBegin, this,
            &P::signalOnInputViewUpdateBegin);
    connect(mInputList, &InputViewWidget::signalOnInputViewUpdateEnd, this, &P::signalOnInputViewUpdateEnd);
    // Lets a list ask for its own panel to be brought forward. The show slots therefore set the
    // tab looks themselves and do not count on a tab click having done so.
    connect(mInputList, &InputViewWidget::signalSwitchInputPanel, this, &P::slotShowInputWidget);
    connect(mSceneList, &SceneViewWidget::signalSwitchScenePanel, this, &P::slotShowSceneWidget);
    connect(this, &P::signalCloseEvent, mSceneList, &SceneViewWidget::slotCloseEvent);
    connect(this, &P::signalCloseEvent, mInputList, &InputViewWidget::slotCloseEvent);
    connect(mInputList, &InputViewWidget::signalCameraIDChanged, this, &P::signalCameraIDChanged);
    connect(mInputList, &InputViewWidget::signalCameraConnectStatusChanged, this,
            &P::signalCameraConnectStatusChanged);
    connect(mInputList, &InputViewWidget::signalInitInputFinished, this, &P::signalInitInputFinished);
    connect(mInputList, &InputViewWidget::signalSetCamListTitle, this, &P::signalSetCamListTitle);
    connect(mInputList, &InputViewWidget::signalUpdateMask, this, &P::signalUpdateMask);
    connect(mSceneList, &SceneViewWidget::signalSelectScene, mInputList, &InputViewWidget::slotSelectScene);
    connect(this, &P::signalSetEffectFGStatus, mInputList, &InputViewWidget::slotSetEffectFGStatus);
    connect(this, &P::signalSceneMove, mSceneList, &VXScrollViewerWidget::slotItemsCanDrag);
    connect(this, &P::signalInputMove, mInputList, &VXScrollViewerWidget::slotItemsCanDrag);
    connect(mInputList, &InputViewWidget::signalsInputNoRespose, mSceneList,
            &SceneViewWidget::slotInputNoRespose);
    // Kept apart because disableOperation cuts and remakes just this group, while the connections
    // above stay for the life of the pane.
    connectSignalSlotForTake();
}

void SceneInputWidget::connectSignalSlotForTake() {
    using P = SceneInputWidget;
    // These connections are not marked unique, so running this twice without a disconnect in
    // between would make each slot run twice per signal.
    connect(mSceneTab, &VidodEventButton::signalReleased, this, &P::slotSceneButtonClicked);
    connect(mInputTab, &VidodEventButton::signalReleased, this, &P::slotInputButtonClicked);
    connect(mInputTab, &VidodEventButton::signalReleased, this, &P::slotInputButtonClickedChangeEffect);
    connect(mSceneTab, &QAbstractButton::pressed, this, &P::slotSceneButtonPressed);
    connect(mInputTab, &QAbstractButton::pressed, this, &P::slotInputButtonPressed);
    connect(mMoveButton, &QAbstractButton::pressed, this, &P::slotSceneInputMovePressed);
    connect(mMoveButton, &VidodEventButton::signalReleased, this, &P::slotSceneInputMoveRelease);
    connect(mSceneTab, &QAbstractButton::clicked, this, &P::slotShowSceneWidget);
    connect(mInputTab, &QAbstractButton::clicked, this, &P::slotShowInputWidget);
}

void SceneInputWidget::disconnectSignalSlotForTake() {
    using P = SceneInputWidget;
    // Mirrors connectSignalSlotForTake line by line. A connection added there has to be added here
    // too, or it survives disabling and is doubled on enabling.
    disconnect(mSceneTab, &VidodEventButton::signalReleased, this, &P::slotSceneButtonClicked);
    disconnect(mInputTab, &VidodEventButton::signalReleased, this, &P::slotInputButtonClicked);
    disconnect(mInputTab, &VidodEventButton::signalReleased, this, &P::slotInputButtonClickedChangeEffect);
    disconnect(mSceneTab, &QAbstractButton::pressed, this, &P::slotSceneButtonPressed);
    disconnect(mInputTab, &QAbstractButton::pressed, this, &P::slotInputButtonPressed);
    disconnect(mMoveButton, &QAbstractButton::pressed, this, &P::slotSceneInputMovePressed);
    disconnect(mMoveButton, &VidodEventButton::signalReleased, this, &P::slotSceneInputMoveRelease);
    disconnect(mSceneTab, &QAbstractButton::clicked, this, &P::slotShowSceneWidget);
    disconnect(mInputTab, &QAbstractButton::clicked, this, &P::slotShowInputWidget);
}

void SceneInputWidget::setInputDisableExceptMove() {
    using S = VXScrollViewerWidget;
    using L = InputViewWidget;
    // The list is both sender and receiver: its own reactions to right press, long hold and
    // release are cut so that they do not fire while items are being dragged. Dragging itself is
    // switched by signalInputMove.
    disconnect(mInputList, &S::widgetItemRightPressed, mInputList, &L::slotItemRightPressed);
    disconnect(mInputList, &S::widgetItemLongHold, mInputList, &L::slotItemLongHold);
    disconnect(mInputList, &S::widgetItemReleased, mInputList, &L::slotItemReleased);
}

void SceneInputWidget::setInputEnableExceptMove() {
    using S = VXScrollViewerWidget;
    using L = InputViewWidget;
    // UniqueConnection makes a repeated call harmless: a connection that already exists is not
    // added again, so one release is not handled twice.
    connect(mInputList, &S::widgetItemRightPressed, mInputList, &L::slotItemRightPressed,
            Qt::UniqueConnection);
    connect(mInputList, &S::widgetItemLongHold, mInputList, &L::slotItemLongHold, Qt::UniqueConnection);
    connect(mInputList, &S::widgetItemReleased, mInputList, &L::slotItemReleased, Qt::UniqueConnection);
}

void SceneInputWidget::setSceneDisableExceptMove() {
    using S = VXScrollViewerWidget;
    using L = SceneViewWidget;
    // The scene list's counterpart of setInputDisableExceptMove, with its own slot for the right
    // press.
    disconnect(mSceneList, &S::widgetItemRightPressed, mSceneList, &L::slotScenetRightPressed);
    disconnect(mSceneList, &S::widgetItemLongHold, mSceneList, &L::slotItemLongHold);
    disconnect(mSceneList, &S::widgetItemReleased, mSceneList, &L::slotItemReleased);
}

void SceneInputWidget::setSceneEnableExceptMove() {
    using S = VXScrollViewerWidget;
    using L = SceneViewWidget;
    connect(mSceneList, &S::widgetItemRightPressed, mSceneList, &L::slotScenetRightPressed,
            Qt::UniqueConnection);
    connect(mSceneList, &S::widgetItemLongHold, mSceneList, &L::slotItemLongHold, Qt::UniqueConnection);
    connect(mSceneList, &S::widgetItemReleased, mSceneList, &L::slotItemReleased, Qt::UniqueConnection);
}

void SceneInputWidget::setSceneController(ISceneController* c) {
    mSceneList->setController(c);
}
void SceneInputWidget::setInputController(IUIInputController* c) {
    mInputList->setController(c);
}
void SceneInputWidget::setSceneVideoViewManager(ISceneVideoViewManager* m) {
    mSceneList->setVideoViewManager(m);
}
void SceneInputWidget::setInputVideoViewManager(IInputVideoViewManager* m) {
    mInputList->setVideoViewManger(m);
}

VXScrollViewerWidget* SceneInputWidget::shownListForKeys() const {
    // isHidden reports the explicit hide flag, so the answer is right even when the whole pane is
    // off screen. Before the first switch both lists are hidden and the scene list is returned.
    if (!mInputList->isHidden())
        return mInputList;
    return mSceneList;
}

bool SceneInputWidget::IsMoving() {
    return shownListForKeys()->GetIsMoving();
}

bool SceneInputWidget::reordering() const {
    // The label is the state. It has to be compared with the translation that was in force when it
    // was set, which is why changeSystemLanguage rewrites it.
    return mMoveButton->text() == tr("Done");
}

void SceneInputWidget::sendAPPEvent(bool on) {
    // The controller can be null, for instance when setServices installed a set without it; the
    // event is then dropped.
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), on);
}

// ---- tabs

void SceneInputWidget::slotSceneButtonPressed() {
    if (IsMoving())
        return;
    // The pressed look depends on whether the tab is already selected, because the skin has
    // separate images for the two cases.
    mSceneTab->changeButtonState(mSceneTab->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                         : BUTTON_STATE_PRESSED);
}

void SceneInputWidget::slotInputButtonPressed() {
    if (IsMoving())
        return;
    mInputTab->changeButtonState(mInputTab->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                         : BUTTON_STATE_PRESSED);
}

void SceneInputWidget::slotSceneButtonClicked(bool outside) {
    if (IsMoving())
        return;
    // Releasing outside the tab cancels the press: the look returns to what the selection flag
    // says and neither tab's selection changes.
    if (outside) {
        mSceneTab->changeButtonState(mSceneTab->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    // Only the looks and selection flags of the two tabs change here; swapping the lists is left
    // to slotShowSceneWidget.
    mSceneTab->changeButtonState(BUTTON_STATE_SELECTED);
    mSceneTab->setSelected(true);
    mInputTab->changeButtonState(BUTTON_STATE_REST);
    mInputTab->setSelected(false);
}

void SceneInputWidget::slotInputButtonClicked(bool outside) {
    if (IsMoving())
        return;
    if (outside) {
        mInputTab->changeButtonState(mInputTab->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    mInputTab->changeButtonState(BUTTON_STATE_SELECTED);
    mInputTab->setSelected(true);
    mSceneTab->changeButtonState(BUTTON_STATE_REST);
    mSceneTab->setSelected(false);
}

void SceneInputWidget::slotInputButtonClickedChangeEffect(bool outside) {
    if (IsMoving() || outside)
        return;
    // Asks for an effect change only when the icon is showing and the input list is the one on
    // view, so a release on the tab with the icon hidden has no such result.
    if (!mEffectIcon->isHidden() && !mInputList->isHidden())
        emit signalChangeEffectStatus();
}

void SceneInputWidget::slotShowSceneWidget() {
    // While reordering, this only ends the mode and keeps the current list. The list therefore
    // cannot change during the mode, and the exit code, which goes by the hidden flag, restores
    // the same list that was altered on entry.
    if (reordering()) {
        slotSceneInputMoveRelease(false);
        return;
    }
    if (!mSceneList->isHidden())
        return;
    mSceneTab->changeButtonState(BUTTON_STATE_SELECTED);
    mSceneTab->setSelected(true);
    mInputTab->changeButtonState(BUTTON_STATE_REST);
    mInputTab->setSelected(false);
    // Painting is held back until the swap and the refresh are both done, so the half-changed pane
    // is not drawn. Each path from here must reach the matching call with true, or the pane stops
    // painting.
    setUpdatesEnabled(false);
    mInputList->hide();
    mSceneList->show();
    mSceneTab->setStyleSheet(SceneInputDef::SCENE_SELECT_STYLE);
    mInputTab->setStyleSheet(SceneInputDef::INPUT_DEFAULT_STYLE);
    emit signalSwitchToSceneViewBegin();
    // Runs the list's refresh between the Begin and End signals, with the list already shown and
    // the other one hidden.
    emit signalUpdateSceneVideoViewList();
    mSceneList->show();
    emit signalSwitchToSceneViewEnd();
    setUpdatesEnabled(true);
    // Draws the whole pane at once instead of waiting for the event loop.
    repaint(0, 0, kWidth, kHeight);
}

void SceneInputWidget::slotShowInputWidget() {
    // Same rule as in slotShowSceneWidget: a switch requested during reordering ends the mode and
    // leaves the list as it is.
    if (reordering()) {
        slotSceneInputMoveRelease(false);
        return;
    }
    if (!mInputList->isHidden())
        return;
    mSceneTab->setStyleSheet(SceneInputDef::SCENE_DEFAULT_STYLE);
    mInputTab->setStyleSheet(SceneInputDef::INPUT_SELECT_STYLE);
    mInputTab->changeButtonState(BUTTON_STATE_SELECTED);
    mInputTab->setSelected(true);
    mSceneTab->changeButtonState(BUTTON_STATE_REST);
    mSceneTab->setSelected(false);
    setUpdatesEnabled(false);
    mSceneList->hide();
    mInputList->show();
    mSceneList->hide();
    // Listeners can bracket the switch with the Begin and End signals; the input list refreshes
    // between them.
    emit signalSwitchToInputViewBegin();
    emit signalUpdateInputVideoViewList();
    mInputList->show();
    emit signalSwitchToInputViewEnd();
    setUpdatesEnabled(true);
    repaint(0, 0, kWidth, kHeight);
}

void SceneInputWidget::slotOnSceneViewUpdateBegin() {
    emit signalOnSceneViewUpdateBegin();
}

void SceneInputWidget::slotOnSceneViewUpdateEnd() {
    emit signalOnSceneViewUpdateEnd();
}

void SceneInputWidget::TabInputORScene() {
    // Toggles by calling the tab slots directly, as if the other tab had been released inside.
    // With both lists still hidden, the first call leads to the input list.
    if (mInputList->isHidden()) {
        slotInputButtonClicked(false);
        slotShowInputWidget();
    } else {
        slotSceneButtonClicked(false);
        slotShowSceneWidget();
    }
}

void SceneInputWidget::ChangePage(_PAGE_TYPE type) {
    VXScrollViewerWidget* list = shownListForKeys();
    // The rectangle is as large as the pane, so the first item found in it marks the current
    // position. An empty list has no position to page from and is left alone.
    QList<VXBaseItemWidget*> shown = list->getWidgetItems(QRect(0, 0, kWidth, kHeight));
    if (shown.isEmpty())
        return;
    const int i = list->getIndexOfWidgetItem(shown.first());
    switch (type) {
    case PAGE_UP:
        // Stops at the top: from index 3 the sum gives -4 and the list goes to 0.
        list->moveToWidgetItem(std::max(i - kPageRows, 0));
        break;
    case PAGE_DOWN:
        // Moves only if the target exists. With 20 items, index 7 goes to 14; with 12 items, 14 is
        // past the end and the list stays put.
        if (i + kPageRows < list->count())
            list->moveToWidgetItem(i + kPageRows);
        break;
    case PAGE_HOME:
        list->moveToWidgetItem(0);
        break;
    case PAGE_END:
        // Goes by the scroll bar and not by an item index, so the end is reached whatever the
        // number of items.
        list->getVScrollBar()->setValue(list->getVScrollBar()->maximum());
        break;
    }
}

void SceneInputWidget::FnInputORScene(int index) {
    // The index is passed on unchecked to whichever list is in use; the scene list also serves
    // when neither is showing.
    if (mInputList->isHidden())
        mSceneList->selectFnScene(index);
    else
        mInputList->selectFnInput(index);
}

void SceneInputWidget::disableOperation(bool disable) {
    // A repeated request with the same value changes nothing, so the lists hear only of real
    // changes.
    if (disable == mDisabled)
        return;
    mDisabled = disable;
    // Disconnecting first in both directions guarantees that enabling leaves one connection per
    // pair.
    disconnectSignalSlotForTake();
    if (!disable)
        connectSignalSlotForTake();
    mSceneList->disableOperation(disable);
    mInputList->disableOperation(disable);
}

void SceneInputWidget::updateGUITally() {
    mInputList->updateGUITally();
}

void SceneInputWidget::setGUITallyEnable(bool on) {
    mInputList->setGUITallyEnable(on);
}

void SceneInputWidget::resetTimer() {
    if (mSceneList && mInputList) {
        mSceneList->ResetALLItemTime();
        mInputList->allTimersReset();
    }
}

void SceneInputWidget::changeSystemLanguage() {
    if (mFont) {
        // Same sequence as in initAndLayout: 28 pixels for the tabs, then 20 for the button, and
        // the shared font is left at 20 when the lists are told.
        mFont->setPixelSize(28);
        mSceneTab->setFont(*mFont);
        mInputTab->setFont(*mFont);
    }
    mSceneTab->setText(tr("Scene"));
    mInputTab->setText(tr("Input"));
    if (mFont) {
        mFont->setPixelSize(20);
        mMoveButton->setFont(*mFont);
    }
    // Goes by the selection flag and not by the text. The old label is still in the previous
    // language and would no longer equal the new translation of "Done", so an active reordering
    // mode would be lost.
    mMoveButton->setText(mMoveButton->isSelected() ? tr("Done") : tr("Move"));
    mSceneList->changeSystemLanguage();
    mInputList->changeSystemLanguage();
}

void SceneInputWidget::changeInputLanguageFont(QFont* font) {
    // A null font is ignored and the present one stays. Only the input list gets the new font; the
    // tabs keep theirs.
    if (font)
        mInputList->changeInputLanguageFont(font);
}

GLVideoView* SceneInputWidget::getVideoView(int camID) {
    // Views are looked up by camera in the input list alone, whichever list is showing.
    return mInputList->getGLVideoView(camID);
}

// ---- effect icon

void SceneInputWidget::slotEffectStatus(int status) {
    // Status picks the icon and whether the input list is told of a foreground effect: 0 shows an
    // icon with false, 1 and 2 show their own icons with true.
    switch (status) {
    case 0:
        mEffectIcon->setStyleSheet(SceneInputDef::EFFECT_BG_IMAGE);
        mEffectIcon->show();
        emit signalSetEffectFGStatus(false);
        break;
    case 1:
        mEffectIcon->setStyleSheet(SceneInputDef::EFFECT_FGL_IMAGE);
        mEffectIcon->show();
        emit signalSetEffectFGStatus(true);
        break;
    case 2:
        mEffectIcon->setStyleSheet(SceneInputDef::EFFECT_FGR_IMAGE);
        mEffectIcon->show();
        emit signalSetEffectFGStatus(true);
        break;
    default:
        // For any other status the icon goes away, which also stops
        // slotInputButtonClickedChangeEffect from emitting.
        mEffectIcon->hide();
        emit signalSetEffectFGStatus(false);
        break;
    }
}

// ---- reordering mode

void SceneInputWidget::setMoveLook(bool on) {
    // Text and selection flag must change together: the first is what the mode is read from, the
    // second is what changeSystemLanguage uses to rebuild that text.
    mMoveButton->setText(on ? tr("Done") : tr("Move"));
    mMoveButton->setStyleSheet(SceneInputDef::MOVE_TEXT_STYLE);
    mMoveButton->setSelected(on);
    // The resting skin has no selected images, so the skin is exchanged before the selected state
    // is set on the button.
    mMoveButton->setBackgroudImage(on ? SceneInputDef::MOVE_DONE_SKIN : SceneInputDef::MOVE_REST_SKIN);
    mMoveButton->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
}

void SceneInputWidget::slotSceneInputMovePressed() {
    // Both lists get the drag marks on the right at the press, before the release turns dragging
    // on in one of them.
    mSceneList->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagRight);
    mInputList->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagRight);
    mMoveButton->changeButtonState(mMoveButton->text() == tr("Move") ? BUTTON_STATE_PRESSED
                                                                     : BUTTON_STATE_SELECTED_PRESSED);
}

void SceneInputWidget::slotSceneInputMoveRelease(bool outside) {
    if (outside) {
        slotSceneInputMoveReleaseOut();
        return;
    }
    APPEventFilter* filter = APPEventFilter::instance();
    // The label decides the direction: "Move" enters reordering and "Done" leaves it. setMoveLook
    // flips the label only after this test.
    if (mMoveButton->text() == tr("Move")) {
        // From here on eventFilter sees application events, which is how a press outside the pane
        // can end the mode.
        if (filter)
            filter->registerEventFilter(this);
        setMoveLook(true);
        sendAPPEvent(true);
        // Only the list on view becomes draggable and loses its usual item reactions; the other
        // one is untouched.
        if (mSceneList->isHidden()) {
            emit signalInputMove(true);
            setInputDisableExceptMove();
        } else {
            emit signalSceneMove(true);
            setSceneDisableExceptMove();
        }
    } else {
        if (filter)
            filter->unegisterEventFilter(this);
        setMoveLook(false);
        sendAPPEvent(false);
        if (mSceneList->isHidden()) {
            emit signalInputMove(false);
            // A press on the other tab during the mode may have left it with a pressed look, so
            // the tab of the hidden list is put back to rest.
            mSceneTab->changeButtonState(BUTTON_STATE_REST);
            setInputEnableExceptMove();
        } else {
            emit signalSceneMove(false);
            mInputTab->changeButtonState(BUTTON_STATE_REST);
            setSceneEnableExceptMove();
        }
    }
}

void SceneInputWidget::slotSceneInputMoveReleaseOut() {
    // A release outside the button changes no mode and only redraws the look that belongs to the
    // current label: "Done" gives the selected look, "Move" the resting one.
    setMoveLook(mMoveButton->text() != tr("Move"));
}

bool SceneInputWidget::setLostFocus() {
    // Outside reordering there is nothing to end, and false lets the caller pass the event on.
    // True means the mode was ended by this call, and eventFilter then reports the event as
    // handled.
    if (mMoveButton->text() != tr("Done"))
        return false;
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    setMoveLook(false);
    sendAPPEvent(false);
    if (mSceneList->isHidden()) {
        emit signalInputMove(false);
        mSceneTab->changeButtonState(BUTTON_STATE_REST);
        // Cutting the connections first and then making them leaves one of each, whatever state
        // they were in.
        setInputDisableExceptMove();
        setInputEnableExceptMove();
    } else {
        emit signalSceneMove(false);
        mInputTab->changeButtonState(BUTTON_STATE_REST);
        setSceneDisableExceptMove();
        setSceneEnableExceptMove();
    }
    return true;
}

bool SceneInputWidget::outsidePane(const QPoint& global) const {
    // QRect includes its edge pixels. With the pane's corner at global x 100 and a width of 559, x
    // 658 is still inside and 659 is outside.
    return !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
}

bool SceneInputWidget::dealWithMouseEvent(QEvent* e) {
    QPoint global;
    // A wheel event is not a QMouseEvent, so it needs its own cast, and its position is in
    // floating point.
    if (e->type() == QEvent::Wheel)
        global = static_cast<QWheelEvent*>(e)->globalPosition().toPoint();
    else
        global = static_cast<QMouseEvent*>(e)->globalPos();
    // setLostFocus runs only if the point is outside; presses inside the pane reach the list so
    // that items can be dragged.
    return outsidePane(global) && setLostFocus();
}

bool SceneInputWidget::dealWithVidodEvent(QEvent* e) {
    auto* t = static_cast<QTouchEvent*>(e);
    // first() on an empty list is not allowed, so a touch event without points is passed on.
    if (t->touchPoints().isEmpty())
        return false;
    // Only the first finger counts. Its position is rounded to the nearest pixel, so 559.6 becomes
    // 560, before the test against the pane's whole-pixel rectangle.
    const QPointF p = t->touchPoints().first().screenPos();
    return outsidePane(QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())))) &&
           setLostFocus();
}

bool SceneInputWidget::dealWithKeyEvent(QEvent* e) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // F1 to F7 do not end reordering; they are held back only while the list in use reports that
    // it is moving.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F7)
        return IsMoving();
    // Paging keys are passed on and leave the mode running.
    if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        return false;
    // Any other key ends reordering, and its release is reported as handled when it did.
    return setLostFocus();
}

bool SceneInputWidget::eventFilter(QObject*, QEvent* e) {
    // The events reach this pane only while it is registered, from entering reordering until
    // leaving it. Keys are judged on release, so the press has already gone through.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return dealWithMouseEvent(e);
    case QEvent::TouchBegin:
        return dealWithVidodEvent(e);
    case QEvent::KeyRelease:
        return dealWithKeyEvent(e);
    default:
        return false;
    }
}

// ---- painting

void SceneInputWidget::paintBaseImage() {
    // The pane's size is fixed, so the frame is put together once here and paintEvent just copies
    // it.
    mBackground = new QPixmap(kWidth, kHeight);
    mBackground->fill(QColor(51, 51, 51));
    QPainter p(mBackground);
    const QPixmap tl(SceneInputDef::TOP_LEFT_IMAGE), tc(SceneInputDef::TOP_CENTER_IMAGE),
        tr_(SceneInputDef::TOP_RIGHT_IMAGE), ml(SceneInputDef::MIDDLE_LEFT_IMAGE),
        mc(SceneInputDef::MIDDLE_CENTER_IMAGE), mr(SceneInputDef::MIDDLE_RIGHT_IMAGE),
        bl(SceneInputDef::BOTTOM_LEFT_IMAGE), bc(SceneInputDef::BOTTOM_CENTER_IMAGE),
        br(SceneInputDef::BOTTOM_RIGHT_IMAGE);
    // The Input tab is 53 high, so the frame starts at row 50 and lies three rows under the foot
    // of the tabs.
    const int top = mInputTab->height() - 3;
    // Top row at the tabs' foot, then the middle band, then the bottom row.
    p.drawPixmap(0, top, tl);
    // The edges are tiled between corners of unchanged size. A picture that failed to load has
    // zero width and is skipped, leaving the grey fill in its place.
    if (!tc.isNull())
        p.drawTiledPixmap(tl.width(), top, kWidth - tl.width() - tr_.width(), tc.height(), tc);
    p.drawPixmap(kWidth - tr_.width(), top, tr_);
    const int midTop = top + tl.height();
    // What remains between the rows: with 10 pixel corners the band starts at 60 and is 1069 - 10
    // - 60 = 999 high. If the corners leave no room it is not drawn.
    const int midHeight = kHeight - bl.height() - midTop;
    if (midHeight > 0) {
        if (!ml.isNull())
            p.drawTiledPixmap(0, midTop, ml.width(), midHeight, ml);
        if (!mc.isNull())
            p.drawTiledPixmap(ml.width(), midTop, kWidth - ml.width() - mr.width(), midHeight, mc);
        if (!mr.isNull())
            p.drawTiledPixmap(kWidth - mr.width(), midTop, mr.width(), midHeight, mr);
    }
    const int bottom = kHeight - bl.height();
    p.drawPixmap(0, bottom, bl);
    p.drawPixmap(kWidth - br.width(), bottom, br);
    if (!bc.isNull())
        p.drawTiledPixmap(bl.width(), bottom, kWidth - bl.width() - br.width(), bc.height(), bc);
}

void SceneInputWidget::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    // The base image goes first because it is opaque and would cover the inner frame drawn after
    // it.
    if (mBackground)
        p.drawPixmap(0, 0, *mBackground);
    // The inner frame surrounds the lists. Its corners stand at columns 4 and 548 and rows 58 and
    // 1057, and the sides below are stretched to fill the space between them.
    p.drawPixmap(4, 58, QPixmap(":/Pane_Tab/Pane_2_Upper_Left"));
    p.drawPixmap(548, 58, QPixmap(":/Pane_Tab/Pane_2_Upper_Right"));
    p.drawPixmap(4, 1057, QPixmap(":/Pane_Tab/Pane_2_Bottom_Left"));
    p.drawPixmap(548, 1057, QPixmap(":/Pane_Tab/Pane_2_Bottom_Right"));
    // Three columns wide, from row 61 down to 61 + 996 = 1057, where the bottom corners begin. The
    // list starts at column 6 and, as a child widget, paints over the frame's innermost column.
    p.drawPixmap(QRect(4, 61, 3, 996), QPixmap(":/Pane_Tab/Pane_2_Middle_Left"));
    p.drawPixmap(QRect(548, 61, 3, 996), QPixmap(":/Pane_Tab/Pane_2_Middle_Right"));
    p.drawPixmap(QRect(7, 58, 541, 3), QPixmap(":/Pane_Tab/Pane_2_Upper_Center"));
    p.drawPixmap(QRect(7, 1057, 541, 3), QPixmap(":/Pane_Tab/Pane_2_Bottom_Center"));
}
