/*
 * Runs the scrolling list of inputs: it builds rows from the controller's data, tracks selection
 * and focus, and gives the previews on screen to the video view manager. mRows keeps the rows in
 * the order they were made, while the base class keeps the order shown, which dragging changes.
 * mCurrent is the selected row and mFocus the row that menu commands act on; they can differ.
 * Adding an input is a round trip: a service is asked, its signal opens a dialog or reports a
 * result, and new rows are made when the controller signals added inputs.
 */
#include <mainpanellists/InputViewWidget.h>

#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/GLVideoView.h>

#include <vxlock/APPEventFilter.h>

#include <QScrollBar>
#include <QWheelEvent>

using SceneCommonDefine::tagInputItem;

namespace {
constexpr int kInUse = 24;
constexpr int kCloseOnly = 41;
constexpr int kOverLimit = 144;
constexpr int kPlayerExists = 104;
constexpr int kPlayerFull = 105;
// The first build treats this many leading entries as visible, because the rows have not been
// placed yet and cannot be asked for by position.
constexpr int kVisibleRows = 7;
const char* const kModule = "Input";

// Gives null for null and for an item of another class, so callers need only one test.
InputItemWidget* asRow(VXBaseItemWidget* item) {
    return qobject_cast<InputItemWidget*>(item);
}
} // namespace

InputViewWidget::InputViewWidget(QGLWidget* shareWidget, QFont* font, QWidget* parent)
    : VXScrollViewerWidget(parent), mShareWidget(shareWidget), mFont(font) {
    setSize(InputDef::kListWidth, InputDef::kListHeight);
    setFixedSize(InputDef::kListWidth, InputDef::kListHeight);
    setHEffectiveArea(38, 505);
    connectSignalSlot();
}

InputViewWidget::~InputViewWidget() {
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, nullptr, this, nullptr);
    // The rows leave the base class's list before they are deleted, so it is not left holding
    // pointers to them.
    removeAll();
    qDeleteAll(mRows);
    mRows.clear();
    mVisibleViews.clear();
    delete mMenu;
}

void InputViewWidget::connectSignalSlot() {
    connect(this, &VXScrollViewerWidget::widgetItemReleased, this, &InputViewWidget::slotItemReleased);
    connect(this, &VXScrollViewerWidget::widgetItemRightPressed, this,
            &InputViewWidget::slotItemRightPressed);
    connect(this, &VXScrollViewerWidget::widgetItemLongHold, this, &InputViewWidget::slotItemLongHold);
    connect(this, &VXScrollViewerWidget::signalDragOneItem, this, &InputViewWidget::slotDragOneItem);
    connect(this, &VXScrollViewerWidget::signalFlick, this, &InputViewWidget::slotFlick);
    connect(this, &VXScrollViewerWidget::minitrimStop, this, &InputViewWidget::slotVScrollBarValueChanged);
    connect(this, &VXScrollViewerWidget::signalVisibleItemsChange, this,
            &InputViewWidget::slotVisibleItemsChange);
    connect(this, &VXScrollViewerWidget::signalItemDrop, this, &InputViewWidget::slotItemDrop);
}

// Must undo connectSignalSlot pair for pair. disableOperation relies on it to stop the list from
// reacting, and a pair left out here would be connected twice after enabling.
void InputViewWidget::disConnectSignalSlot() {
    disconnect(this, &VXScrollViewerWidget::widgetItemReleased, this, &InputViewWidget::slotItemReleased);
    disconnect(this, &VXScrollViewerWidget::widgetItemRightPressed, this,
               &InputViewWidget::slotItemRightPressed);
    disconnect(this, &VXScrollViewerWidget::widgetItemLongHold, this, &InputViewWidget::slotItemLongHold);
    disconnect(this, &VXScrollViewerWidget::signalDragOneItem, this, &InputViewWidget::slotDragOneItem);
    disconnect(this, &VXScrollViewerWidget::signalFlick, this, &InputViewWidget::slotFlick);
    disconnect(this, &VXScrollViewerWidget::minitrimStop, this, &InputViewWidget::slotVScrollBarValueChanged);
    disconnect(this, &VXScrollViewerWidget::signalVisibleItemsChange, this,
               &InputViewWidget::slotVisibleItemsChange);
    disconnect(this, &VXScrollViewerWidget::signalItemDrop, this, &InputViewWidget::slotItemDrop);
}

// May be called again with the same controller. With null the list is emptied, since
// initInputItemList clears the old data and has nowhere to fetch new data from.
void InputViewWidget::setController(IUIInputController* c) {
    mController = c;
    if (c) {
        // A second hand-over leaves one connection of each pair.
        auto pair = [this, c](auto signal, auto slot) {
            disconnect(c, signal, this, slot);
            connect(c, signal, this, slot);
        };
        using C = IUIInputController;
        using L = InputViewWidget;
        pair(&C::signalEffectSelectInput, &L::slotSelectInput);
        pair(&C::signalShowCamInitStatus, &L::slotShowCamInitStatus);
        pair(&C::signalCloseCamInitStatus, &L::slotCloseCamInitStaus);
        pair(&C::signalSetCurrentStatus, &L::slotSetCurrentStatus);
        pair(&C::signalUpdateCamConnectedStatus, &L::slotUpdateCamInputStatus);
        pair(&C::signalsAddInput, &L::slotUpdateAddedDatas);
        pair(&C::signalEditFiles, &L::slotEditFiles);
        pair(&C::signalDeleteFiles, &L::slotDeleteFiles);
        pair(&C::signalInputMaxNumberError, &L::slotInputMaxNumberError);
        pair(&C::signalSetInputName, &L::slotSetInputName);
        pair(&C::signalUpdateInputItemData, &L::slotUpdateInputItemData);
        pair(&C::signalSelectInputWhenDataChange, &L::slotSelectInputWhenDataChange);
        pair(&C::signalCameraIDChanged, &L::signalCameraIDChanged);
        pair(&C::signalVideoFormatTypeNotify, &L::slotVideoFormatTypeNotify);
        pair(&C::signalUpdateGUITallyForLoadProject, &L::slotUpdateGUITallyForLoadProject);
        // The list's first build starts the camera status: the controller registers the camera notify,
        // without which the back-end never starts the cameras' initialisation.
        disconnect(this, &L::signalInitInputFinished, c, &C::slotStartUpdateCamStatus);
        connect(this, &L::signalInitInputFinished, c, &C::slotStartUpdateCamStatus);
    }
    // Must follow the connections, because the build ends with signalInitInputFinished, which has
    // to reach the controller's slotStartUpdateCamStatus.
    initInputItemList();
}

// The manager may arrive after the rows were built, so the previews collected so far are handed
// over now.
void InputViewWidget::setVideoViewManger(IInputVideoViewManager* manager) {
    mManager = manager;
    updateVideoViewForInit();
}

// A row is made on the list's board, hidden until the list places and shows it: the X windows of a
// live input's preview (the preview, its holder and the row) are then made once, as children where
// they stay. A row made without a parent was a top-level window of its own (with the window manager's
// hints, input selection and a sync each) until the list took it, and its windows were then moved
// under the list's; each step a round trip to the X server on the GUI thread before the first frame.
InputItemWidget* InputViewWidget::newRow(const IUIInputController::Input& data) {
    auto* row = new InputItemWidget(mShareWidget, data, mFont, getLayoutBoard());
    connect(row, &InputItemWidget::signalsInputNoRespose, this, &InputViewWidget::signalsInputNoRespose);
    return row;
}

// Throws away the old rows and builds the list again from the controller's data, with painting
// held off until the rows are in place.
void InputViewWidget::initInputItemList() {
    setUpdatesEnabled(false);
    removeAllInputItem();
    IMainController* main = mainpanellists::mainController();
    // Reset first and set again below only if a media player turns up among the inputs.
    if (main)
        main->setInputMediaPlayerStatus(false);
    // Has to come after removeAllInputItem, which empties mInputData.
    if (mController)
        mInputData = mController->getInputData();
    QList<VXBaseItemWidget*> add;
    for (size_t i = 0; i < mInputData.size(); ++i) {
        const IUIInputController::Input& d = mInputData[i];
        if (!d)
            continue;
        InputItemWidget* row = newRow(d);
        row->setController(mController);
        // The row starts with an empty connection map; with this one a remote camera that is
        // already known to be off shows "No Response" from the start.
        if (mController)
            row->setCameraesConnectStatus(mController->getCameraesConnectSatusMap());
        row->updateDescription();
        mRows.append(row);
        add.append(row);
        if (i < kVisibleRows && row->getGlVideoView())
            mVisibleViews.insert(row->getGlVideoView());
        if (InputItemWidget::isMediaPlayer(d.get()) && main)
            main->setInputMediaPlayerStatus(true);
    }
    addWidgetItems(&add, -1);
    setAllItemStyle();
    setUpdatesEnabled(true);
    update();
    updateVideoViewForInit();
    // Sent for an empty list too, so the camera status starts even without rows.
    emit signalInitInputFinished();
}

void InputViewWidget::removeAllInputItem() {
    // Both pointers are dropped before the rows they may point to are deleted below.
    mCurrent = nullptr;
    mFocus = nullptr;
    removeAll();
    if (mManager && !isHidden()) {
        emit signalOnInputViewUpdateBegin();
        // The manager gives up its previews before the rows that own them are deleted.
        mManager->removeAllInputVideoView();
        emit signalOnInputViewUpdateEnd();
    }
    mVisibleViews.clear();
    qDeleteAll(mRows);
    mRows.clear();
    mInputData.clear();
}

// Replaces the manager's whole set instead of adding to it, so previews that have scrolled away
// are dropped. The two signals bracket the change for listeners that need to know about it.
void InputViewWidget::handOver(bool withSignals) {
    if (!mManager)
        return;
    if (withSignals)
        emit signalOnInputViewUpdateBegin();
    mManager->removeAllInputVideoView();
    mManager->addInputVideoView(mVisibleViews);
    if (withSignals)
        emit signalOnInputViewUpdateEnd();
}

void InputViewWidget::updateVideoViewForInit() {
    if (mManager && !isHidden())
        handOver(true);
}

QList<InputItemWidget*> InputViewWidget::rowsOnScreen() {
    QList<InputItemWidget*> out;
    for (VXBaseItemWidget* w : getWidgetItems(rect()))
        if (InputItemWidget* r = asRow(w))
            out.append(r);
    return out;
}

// The rows in the order shown, which after a drag is not that of mRows.
QList<InputItemWidget*> InputViewWidget::displayedRows() {
    QList<InputItemWidget*> out;
    for (int i = 0; i < count(); ++i)
        if (InputItemWidget* r = asRow(getWidgetItem(i)))
            out.append(r);
    return out;
}

// Collects the previews afresh from what is on screen. Called after scrolling, dropping, adding
// and removing, since each can change which rows are visible.
void InputViewWidget::updateInputVideoView() {
    mVisibleViews.clear();
    for (InputItemWidget* r : rowsOnScreen())
        if (!r->getIsStill() && r->getGlVideoView())
            mVisibleViews.insert(r->getGlVideoView());
    // The dragged row is looked up separately so that its preview stays in the set while it moves.
    // Inserting one that is already there changes nothing.
    if (GetIsMoving())
        if (InputItemWidget* dragged = asRow(getMoveItem()))
            if (!dragged->getIsStill() && dragged->getGlVideoView())
                mVisibleViews.insert(dragged->getGlVideoView());
    // While the list is hidden the set is only collected; a later hand-over passes it on.
    if (mManager && !isHidden())
        handOver(true);
    setAllItemStyle();
}

// Hands over what was last collected, without testing whether the list is hidden and without the
// begin and end signals.
void InputViewWidget::slotUpdateInputVideoViewList() {
    handOver(false);
    if (mController)
        mController->setSelectInputTab();
    setAllItemStyle();
}

// Goes by mCurrent and not by the row's own selected flag, so mCurrent must be up to date before a
// row is styled.
void InputViewWidget::setItemStyle(InputItemWidget* row) {
    if (!row)
        return;
    if (row == mCurrent)
        row->setItemSelectedStyle();
    else
        row->setItemDefaultStyle();
}

void InputViewWidget::setAllItemStyle() {
    for (InputItemWidget* r : mRows)
        setItemStyle(r);
}

void InputViewWidget::setSelectInputItem(InputItemWidget* row) {
    if (row == mCurrent)
        return;
    InputItemWidget* old = mCurrent;
    // Changed before either row is styled: the old row then no longer matches mCurrent and gets
    // the default look.
    mCurrent = row;
    if (old) {
        old->setSelected(false);
        setItemStyle(old);
    }
    if (row) {
        row->setSelected(true);
        setItemStyle(row);
    }
}

void InputViewWidget::loseFocusFrame(InputItemWidget* row) {
    if (!row)
        return;
    row->setFocusState(false);
    setItemStyle(row);
}

// False for a null row as well as for a still without a thumbnail path. Live inputs and players
// pass, even a player without a clip.
bool InputViewWidget::checkFileIsExit(InputItemWidget* row) const {
    return row && !InputItemWidget::stillFileMissing(row->getInputData());
}

void InputViewWidget::slotItemReleased(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*) {
    // The release that ends a long hold belongs to the menu, so it is swallowed once and the flag
    // is reset for the next tap.
    if (!item || mLongHold) {
        mLongHold = false;
        return;
    }
    InputItemWidget* row = asRow(item);
    if (!row)
        return;
    // A missing still cannot be selected; the tap only takes its frame away.
    if (!checkFileIsExit(row)) {
        loseFocusFrame(row);
        return;
    }
    if (setItemReleaseStyle(row))
        return;
    mainpanellists::logOperation(kModule,
                                 QString("Select the %1 Input").arg(mCurrent ? mCurrent->getInputID() : -1));
}

// Returns true when the selection stays as it was, in which case the caller logs nothing. A tap on
// the row already selected only removes its focus frame.
bool InputViewWidget::setItemReleaseStyle(InputItemWidget* row) {
    if (row == mCurrent) {
        loseFocusFrame(row);
        return true;
    }
    if (!checkFileIsExit(row) || checkEffectFGStill(row))
        return true;
    if (mFocus && mFocus != row)
        loseFocusFrame(mFocus);
    mFocus = row;
    setItemReleaseStyleForCurrent();
    return false;
}

void InputViewWidget::setItemReleaseStyleForCurrent() {
    selectInput(mFocus);
    setSelectInputItem(mFocus);
    setItemStyle(mFocus);
}

// Tells the controller and the camera listeners; the marking of the row is left to
// setSelectInputItem. An ID of -1 means that nothing is selected.
void InputViewWidget::selectInput(InputItemWidget* row) {
    if (mController)
        mController->selectInput(row ? row->getInputID() : -1);
    InformCameraWhenInputChange(row);
}

// An input without a remote camera is announced as camera -1, so listeners let go of the previous
// one. connectCam answers false for a camera that has not reported yet.
void InputViewWidget::InformCameraWhenInputChange(InputItemWidget* row) {
    tagInputItem* d = row ? row->getInputData() : nullptr;
    if (d && d->iCameraKind == 4)
        emit signalCameraIDChanged(d->iRemoteCamera, row->connectCam(d->iRemoteCamera));
    else
        emit signalCameraIDChanged(-1, false);
}

void InputViewWidget::slotSetEffectFGStatus(bool on) {
    mEffectFG = on;
    if (mController)
        mController->setEffectFGStatus(on);
}

// Stills may not be selected while mEffectFG is set. True means the tap was refused and the
// message has been posted.
bool InputViewWidget::checkEffectFGStill(InputItemWidget* row) {
    if (!mEffectFG || !row || !row->getIsStill())
        return false;
    if (IMainMessageController* m = mainpanellists::messages())
        m->postMessage(static_cast<MessageDef::Message_ID>(46));
    return true;
}

void InputViewWidget::selectInputForEffectStatusChanged(InputItemWidget* row, bool on) {
    if (mController)
        mController->selectInputForEffectStatusChanged(row ? row->getInputID() : -1, on);
    InformCameraWhenInputChange(row);
}

void InputViewWidget::slotSelectInputWhenDataChange(int32_t) {
    if (mController && mCurrent)
        selectInputForEffectStatusChanged(mCurrent, false);
}

// Follows a selection made elsewhere. A negative ID clears the selection. bSwitch also asks for
// the input panel to be shown and, in that case, a missing still is not selected.
void InputViewWidget::slotSelectInput(int32_t id, bool bSwitch, bool bSelectEffect) {
    if (id >= 0 && mRows.isEmpty()) {
        if (!bSwitch)
            setAllItemStyle();
        return;
    }
    if (id >= 0) {
        // A row that is already current is not selected again, but the controller still hears of
        // the effect state below.
        if (!mCurrent || mCurrent->getInputID() != id)
            selectInputItemForEffect(id, bSwitch);
        selectInputForEffectStatusChanged(mCurrent, bSelectEffect);
        if (bSwitch)
            emit signalSwitchInputPanel();
        else
            setAllItemStyle();
        return;
    }
    if (mCurrent) {
        InputItemWidget* old = mCurrent;
        // Cleared before the old row is styled, since setItemStyle would otherwise still draw it
        // as selected.
        mCurrent = nullptr;
        old->setSelected(false);
        setItemStyle(old);
        selectInputForEffectStatusChanged(nullptr, bSelectEffect);
    }
    if (bSwitch)
        emit signalSwitchInputPanel();
}

void InputViewWidget::selectInputItemForEffect(int id, bool checkFile) {
    InputItemWidget* row = getInputItemWidget(id);
    if (!row)
        return;
    if (!checkFile || checkFileIsExit(row)) {
        mFocus = row;
        setSelectInputItem(row);
        // Scrolls only when the row is off screen, so the list does not jump for a row already in
        // view.
        if (!rowsOnScreen().contains(row))
            moveToWidgetItem(row);
    }
}

// Takes the selection over from the controller. If its current ID has no row, both pointers become
// null and -1 is sent back.
void InputViewWidget::slotSetCurrentStatus() {
    const int id = mController ? mController->getCurrentInputID() : -1;
    const bool show = mController ? mController->getIsShow() : false;
    InputItemWidget* row = getInputItemWidget(id);
    mFocus = row;
    setSelectInputItem(row);
    if (show)
        emit signalSwitchInputPanel();
    selectInput(mFocus);
    setAllItemStyle();
}

void InputViewWidget::slotSelectScene(int32_t inputID, int32_t sceneBGInputID, QString effectStatus) {
    InputItemWidget* row = getInputItemWidget(inputID);
    int id = -1;
    // A missing still gets neither selection nor focus here, yet its ID still goes to the
    // controller with the scene. An ID that has no row is passed on as -1.
    if (row && !checkFileIsExit(row)) {
        setSelectInputItem(nullptr);
        InputItemWidget* focus = mFocus;
        mFocus = nullptr;
        setItemStyle(focus);
        id = row->getInputID();
    } else {
        mFocus = row;
        if (row != mCurrent)
            setSelectInputItem(row);
        id = row ? row->getInputID() : -1;
    }
    if (mController)
        mController->selectScene(id, sceneBGInputID, effectStatus);
}

// The index counts from 0 among the rows on screen, not in the whole list: with the fourth row at
// the top, index 1 is the fifth. An index outside that range does nothing.
void InputViewWidget::selectFnInput(int index) {
    QList<InputItemWidget*> shown = rowsOnScreen();
    if (index < 0 || index >= shown.size())
        return;
    // A first row that is cut off at the top is scrolled into view. The rows were collected before
    // this, so the index still means what was visible at the call.
    if (shown.first()->mapTo(this, QPoint(0, 0)).y() < viewport()->y())
        moveToWidgetItem(shown.first());
    // Goes the same way as a tap, including the checks for a missing file and for stills in an
    // effect.
    slotItemReleased(shown[index], QPoint(), nullptr);
}

void InputViewWidget::setGUITallyEnable(bool on) {
    if (mController)
        mController->setGUITallyEnable(on);
}

void InputViewWidget::updateGUITally() {
    // Each row asks the controller for its tally state while it builds its style, so styling the
    // rows again is the whole update.
    setAllItemStyle();
}

void InputViewWidget::slotUpdateGUITallyForLoadProject() {
    setAllItemStyle();
}

void InputViewWidget::slotDragOneItem(VXBaseItemWidget* item, int, VXScrollViewerWidget*) {
    InputItemWidget* row = asRow(item);
    if (!row) {
        mFocus = nullptr;
        return;
    }
    if (mFocus && mFocus != row)
        loseFocusFrame(mFocus);
    // A drag moves the focus only; the selected row stays selected.
    mFocus = row;
    row->setFocusState(true);
    setItemStyle(row);
    mMoving = true;
}

void InputViewWidget::slotItemDrop() {
    setItemStyle(mCurrent);
    mMoving = false;
    // The drop has changed the order shown, so the visible previews are collected again before the
    // new first input and the full order go to the controller.
    updateInputVideoView();
    setFirstInputId();
    saveInputSort();
}

void InputViewWidget::setFirstInputId() {
    if (count() > 0 && mController)
        if (InputItemWidget* first = asRow(getWidgetItem(0)))
            mController->setFirstInputID(first->getInputID());
}

void InputViewWidget::saveInputSort() {
    if (!mController)
        return;
    // Taken in the order shown: if rows were made as 1, 2, 3 and 3 was dragged to the top, the
    // controller gets 3, 1, 2. The buffer lives only for the call.
    std::vector<int> ids;
    for (InputItemWidget* r : displayedRows())
        ids.push_back(r->getInputID());
    mController->setInputSort(ids.data(), static_cast<int>(ids.size()));
}

void InputViewWidget::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    // A flick is allowed when it starts on a row; otherwise the flag is left as the base class set
    // it.
    if (item)
        willFlick = true;
}

void InputViewWidget::onTranslateVidodEndEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p) {
    VXScrollViewerWidget::onTranslateVidodEndEventToMouse(obj, e, p);
    // Cleared after the base class has handled the end of the touch, so a release it reports
    // during that call still sees the hold. Left set, the flag would swallow the next tap.
    mLongHold = false;
}

void InputViewWidget::slotVScrollBarValueChanged() {
    updateInputVideoView();
}

void InputViewWidget::slotVisibleItemsChange() {
    updateInputVideoView();
}

void InputViewWidget::slotShowCamInitStatus(int32_t camID) {
    // Goes to every row, and each row compares the ID with its own camera, as several rows may use
    // the same one.
    for (InputItemWidget* r : mRows)
        r->showCamInitStatus(camID);
}

void InputViewWidget::slotCloseCamInitStaus(int32_t camID, bool ok) {
    for (InputItemWidget* r : mRows)
        r->closeCamInitStatus(camID, ok);
    emit signalCameraConnectStatusChanged(camID, ok);
}

void InputViewWidget::slotUpdateCamInputStatus(int32_t camID, bool ok) {
    for (InputItemWidget* r : mRows)
        r->updateCamStatus(camID, ok);
    emit signalCameraConnectStatusChanged(camID, ok);
}

// Looks at the selected row only. A camera shown in another row gives null.
GLVideoView* InputViewWidget::getGLVideoView(int camID) {
    if (mCurrent && mCurrent->getInputData() && mCurrent->getInputData()->iRemoteCamera == camID)
        return mCurrent->getGlVideoView();
    return nullptr;
}

InputItemWidget* InputViewWidget::getInputItemWidget(int inputID) {
    for (InputItemWidget* r : mRows)
        if (r->getInputID() == inputID)
            return r;
    return nullptr;
}

void InputViewWidget::slotUpdateInputItemData(int32_t id) {
    InputItemWidget* row = getInputItemWidget(id);
    if (row && mController)
        row->setInputItemData(mController->getInputDataItem(id));
}

// Refreshes the rows whose inputs were edited. The items are fetched again by ID, and an input the
// controller no longer knows leaves its row unchanged.
void InputViewWidget::slotEditFiles() {
    if (!mController)
        return;
    QList<int> ids = mController->getEditIdInfo();
    for (InputItemWidget* r : mRows) {
        // Handled IDs are taken out of this local list, so the loop can stop once none are left.
        if (ids.isEmpty())
            break;
        const int id = r->getInputID();
        if (!ids.contains(id))
            continue;
        if (IUIInputController::Input d = mController->getInputDataItem(id)) {
            r->setInputItemData(d);
            if (r == mCurrent)
                selectInput(r);
        }
        ids.removeAll(id);
    }
    mController->refreshEffectBGInput();
}

// Handles files that were deleted, not inputs: the rows stay in the list. With the paths emptied,
// a still shows "File not found" and a player "File not selected".
void InputViewWidget::slotDeleteFiles() {
    if (!mController)
        return;
    QList<int> ids = mController->getDeleteIdInfo();
    for (InputItemWidget* r : mRows) {
        const int id = r->getInputID();
        if (!ids.contains(id))
            continue;
        if (IUIInputController::Input d = mController->getInputDataItem(id)) {
            d->wstrThumbnailPath.clear();
            d->wstrPath.clear();
            r->setInputItemData(d);
        }
        // A still without its file may not stay selected, so the row loses its mark. A player can
        // stay selected without a clip.
        if (r == mCurrent && !InputItemWidget::isMediaPlayer(r->getInputData())) {
            mCurrent = nullptr;
            r->setSelected(false);
            mFocus = nullptr;
            mController->selectInput(id);
        } else {
            mController->selectBGInput(id);
        }
        ids.removeAll(id);
    }
    setAllItemStyle();
}

// Matches by port number and stops at the first row found.
void InputViewWidget::slotSetInputName(tagSystemModifyInputName param) {
    for (InputItemWidget* r : mRows) {
        if (r->getPortNum() != param.portNo)
            continue;
        r->setName(param.name);
        if (r == mCurrent)
            emit signalSetCamListTitle(QString::fromStdWString(param.name));
        break;
    }
}

void InputViewWidget::slotVideoFormatTypeNotify(tagVideoFormatAutoType type) {
    const InputDef::Connector c = InputDef::connectorOf(type.iType);
    // A negative port means that the connector has no row to update here.
    if (c.port < 0)
        return;
    // The untranslated text is kept by port, so it can be given to a row added later and
    // translated again after a change of language.
    mPortFormat[c.port] = InputDef::formatText(c.table, type.iValue);
    for (InputItemWidget* r : mRows)
        if (r->getPortNum() == c.port) {
            r->setVideoFormatInfo(mPortFormat[c.port]);
            break;
        }
}

void InputViewWidget::changeSystemLanguage() {
    if (mMenu) {
        if (mFont) {
            mFont->setPixelSize(28);
            mMenu->setFont(*mFont);
        }
        mMenu->retranslate();
    }
    for (InputItemWidget* r : mRows) {
        r->changeSystemLanguage();
        // The row holds its format text already translated, so it is given the stored original
        // again. Only ports 0 to 5 have one.
        if (r->getPortNum() >= 0 && r->getPortNum() < 6)
            r->setVideoFormatInfo(mPortFormat[r->getPortNum()]);
    }
}

void InputViewWidget::changeInputLanguageFont(QFont* font) {
    // The first font that is not null is kept; later ones are ignored.
    if (!mInputFont && font)
        mInputFont = font;
}

void InputViewWidget::unlockTouches() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
}

void InputViewWidget::disableOperation(bool disable) {
    if (disable) {
        setIsTake(true);
        mDisabled = true;
        disConnectSignalSlot();
    } else {
        setIsTake(false);
        unlockTouches();
        mDisabled = false;
        // Disconnecting first leaves one connection of each pair even if the list was already
        // enabled, so a tap is not handled twice.
        disConnectSignalSlot();
        connectSignalSlot();
    }
}

void InputViewWidget::wheelEvent(QWheelEvent* e) {
    if (mDisabled)
        return;
    // The menu belongs to a row's position, which the wheel is about to change.
    if (mMenu && mMenu->isVisible())
        mMenu->hide();
    VXScrollViewerWidget::wheelEvent(e);
}

// ---- the menu and its commands

void InputViewWidget::slotItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* parent) {
    // Set before the menu opens, so that the release ending the hold is not taken for a tap.
    mLongHold = true;
    showContextMenu(item, pos, parent);
    setFlickAbility(false);
}

void InputViewWidget::slotItemRightPressed(VXBaseItemWidget* item, QPoint point,
                                           VXScrollViewerWidget* parent) {
    InputItemWidget* row = asRow(item);
    if (row && row != mFocus)
        loseFocusFrame(mFocus);
    showContextMenu(row, point, parent);
}

// The row under the pointer becomes the focus row and so the target of the commands. On empty
// space the focus is cleared, and new inputs then go after the last row shown.
void InputViewWidget::showContextMenu(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* parent) {
    InputItemWidget* row = asRow(item);
    if (row) {
        InputItemWidget* old = mFocus;
        mFocus = row;
        // The old focus row may be null, which setItemStyle accepts.
        setItemStyle(old);
        row->setFocusState(true);
        setItemStyle(row);
    } else {
        mFocus = nullptr;
    }
    showMenu(row, point, parent);
}

void InputViewWidget::showMenu(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget*) {
    // Made on first use and then kept, so the connections are made only once.
    if (!mMenu) {
        mMenu = new InputMenu(this);
        if (mFont) {
            mFont->setPixelSize(28);
            mMenu->setFont(*mFont);
        }
        connect(mMenu, &QMenu::triggered, this, &InputViewWidget::slotSelectMenuItem);
        connect(mMenu, &QMenu::aboutToHide, this, &InputViewWidget::slotSetFocusState);
    }
    // Worked out at each opening, because Edit and Delete depend on the row that has just got the
    // focus.
    for (QAction* a : mMenu->inputActions())
        setActionEnable(static_cast<InputAction*>(a));
    // With a row the point is in the row's coordinates, without one in the list's.
    const QPoint global = item ? item->mapToGlobal(point) : mapToGlobal(point);
    mMenu->setShowPosition(global);
    mMenu->popup(global);
    // Paired with the call that passes false when the menu goes away.
    sendAPPEvent(true);
}

void InputViewWidget::setActionEnable(InputAction* action) {
    action->setEnabled(InputMenu::isEnabled(action->getInputType(), mFocus ? mFocus->getInputData() : nullptr,
                                            mFocus != nullptr));
}

void InputViewWidget::sendAPPEvent(bool on) {
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), on);
}

// Runs when the menu hides and once more, directly, when an action is picked.
void InputViewWidget::slotSetFocusState() {
    sendAPPEvent(false);
    // The hold's release went to the menu: with the menu gone the next tap on a row selects it.
    mLongHold = false;
    if (mFocus) {
        // The row keeps its frame only if an action was chosen. If the hide has already removed
        // it, the direct call from slotSelectMenuItem puts it back.
        mFocus->setFocusState(mMenuActionChosen);
        setItemStyle(mFocus);
    }
    mMenuActionChosen = false;
}

// The ID of the row that new inputs follow: the focus row, else the last one shown, or -1 in an
// empty list.
int InputViewWidget::insertAfterID() {
    if (mFocus)
        return mFocus->getInputID();
    // After the last row as shown, which after a drag is not the last one made.
    InputItemWidget* last = count() > 0 ? asRow(getWidgetItem(count() - 1)) : nullptr;
    return last ? last->getInputID() : -1;
}

// Runs a menu command. The limit on rows is checked before anything else is started, and a command
// over the limit ends with a message.
void InputViewWidget::slotSelectMenuItem(QAction* action) {
    mMenuActionChosen = true;
    slotSetFocusState();
    sendAPPEvent(false);
    auto* a = qobject_cast<InputAction*>(action);
    if (!a)
        return;
    const int rows = count();
    const int focusID = mFocus ? mFocus->getInputID() : -1;
    const Input::INPUT_ACTION_TYPE type = a->getInputType();
    const int limit = InputMenu::limitMessage(type, rows);
    IMainMessageController* messages = mainpanellists::messages();
    // The focus ID is captured by value, so the log does not depend on mFocus, which a command may
    // clear.
    auto log = [focusID](const char* what) {
        mainpanellists::logOperation(kModule, QString("Select %1 in the %2 Input").arg(what).arg(focusID));
    };
    if (limit >= 0) {
        if (messages)
            messages->postMessage(static_cast<MessageDef::Message_ID>(limit),
                                  QString::number(InputDef::kMaxInputs));
        if (type == Input::ACTION_CREATE_NEW)
            log("Create New");
        return;
    }
    switch (type) {
    case Input::ACTION_ADD_SOURCE:
        log("Add Source");
        addSourceToInputList();
        break;
    case Input::ACTION_ADD_STILL:
        log("Add Still Picture");
        addMediaFileToInputList();
        break;
    case Input::ACTION_DELETE:
        deleteInputItem();
        break;
    case Input::ACTION_CREATE_NEW:
        createNewInputItem();
        break;
    case Input::ACTION_EDIT:
        log("Edit");
        eidtInputItem();
        break;
    case Input::ACTION_ADD_MEDIA_PLAYER: {
        log("Add Media Player");
        IMainSourceManagerCallBack* cb = mainpanellists::sources();
        if (cb && cb->getCurrentClientID() != -1) {
            // Connected before the request is made, so the answer cannot be missed. The unique
            // connection keeps a repeated command from reporting twice.
            connect(cb, &IMainSourceManagerCallBack::signalsAddInputResourceResult, this,
                    &InputViewWidget::slotAddMediaPlayerResult, Qt::UniqueConnection);
            cb->addMediaPlayerToInput(cb->getCurrentClientID(), insertAfterID());
            unlockTouches();
        }
        break;
    }
    }
}

// Only asks for the source list; the dialog opens in slotGetSourceDataOK when the data has come. A
// client ID of -1 means there is nobody to ask.
void InputViewWidget::addSourceToInputList() {
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // Dropping an earlier connection first means that choosing the command twice before the answer
    // comes does not open the dialog twice for one signal.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &InputViewWidget::slotGetSourceDataOK);
    connect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
            &InputViewWidget::slotGetSourceDataOK);
    cb->getSourceList();
}

void InputViewWidget::slotGetSourceDataOK() {
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // Must come before exec, which runs an event loop of its own: another data signal arriving
    // there would open a second dialog on top of the first.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &InputViewWidget::slotGetSourceDataOK);
    VXSourceDialog dialog(mFont, this);
    // The dialog lives on the stack, and Qt ends this connection when it is destroyed at the end
    // of the method.
    connect(cb, &IMainSourceManagerCallBack::signalsAddInputResourceResult, &dialog,
            &VXSourceDialog::slotAddAUXResourceResult);
    dialog.setAddSourceDialog(cb->getSourceData(), static_cast<unsigned int>(insertAfterID()),
                              VXSourceDialog::FROM_INPUT, static_cast<unsigned int>(count()));
    dialog.exec();
    // exec returns only when the dialog is closed. The masks that slotUpdateAddedDatas put on new
    // live previews are taken off then.
    if (mManager)
        mManager->removeMaskWidget();
}

// Works like addSourceToInputList: the request goes out here and slotGetInputMediaFileOK opens the
// dialog when the files are known.
void InputViewWidget::addMediaFileToInputList() {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetInputResourceOK, this,
               &InputViewWidget::slotGetInputMediaFileOK);
    connect(cb, &IMainMediaFileManagerCallBack::signalsGetInputResourceOK, this,
            &InputViewWidget::slotGetInputMediaFileOK);
    cb->getInputResource();
}

void InputViewWidget::slotGetInputMediaFileOK() {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // Taken off before the dialog runs its event loop, so a second answer cannot open another one.
    disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetInputResourceOK, this,
               &InputViewWidget::slotGetInputMediaFileOK);
    VXMediaDialog dialog(mFont, mInputFont, this);
    connect(cb, &IMainMediaFileManagerCallBack::signalsAddInputResult, &dialog,
            &VXMediaDialog::slotAddAUXResult);
    dialog.setMaxCount(InputDef::kMaxInputs);
    dialog.setMediaSource(cb->getInputData(), static_cast<unsigned int>(insertAfterID()),
                          VXMediaDialog::FROM_INPUT, static_cast<unsigned int>(count()));
    dialog.exec();
}

void InputViewWidget::slotAddMediaPlayerResult(AddSourceDef::ADDSOURCESTATE state) {
    // Listens for one answer only, because source dialogs use the same signal for their own
    // results.
    if (IMainSourceManagerCallBack* cb = mainpanellists::sources())
        disconnect(cb, &IMainSourceManagerCallBack::signalsAddInputResourceResult, this,
                   &InputViewWidget::slotAddMediaPlayerResult);
    IMainMessageController* m = mainpanellists::messages();
    if (!m)
        return;
    // Only a player that already exists and a full list are reported here; other results pass
    // without a message.
    if (state == AddSourceDef::ADDSOURCE_EXISTS)
        m->postMessage(static_cast<MessageDef::Message_ID>(kPlayerExists));
    else if (state == AddSourceDef::ADDSOURCE_OVERFLOW)
        m->postMessage(static_cast<MessageDef::Message_ID>(kPlayerFull),
                       QString::number(InputDef::kMaxInputs));
}

// The titler makes the title; the controller adds it as an input after the focus row, or after the last
// row as shown, or first (0) in an empty list.
void InputViewWidget::createNewInputItem() {
    if (!mController)
        return;
    mController->createNewInputItem(count() > 0 ? insertAfterID() : 0);
}

void InputViewWidget::eidtInputItem() {
    if (mController && mFocus)
        mController->editInputItem(mFocus->getInputID());
}

// The close signal is also sent for messages posted elsewhere, so the list listens only from the
// time it posts one of its own. Repeated calls add no second connection.
void InputViewWidget::listenToMessages() {
    if (IMainMessageController* m = mainpanellists::messages())
        connect(m, &IMainMessageController::signalCloseMessage, this, &InputViewWidget::slotCloseMessage,
                Qt::UniqueConnection);
}

void InputViewWidget::showDeleteWaringDialog() {
    listenToMessages();
    if (IMainMessageController* m = mainpanellists::messages())
        m->postMessage(static_cast<MessageDef::Message_ID>(kInUse));
}

void InputViewWidget::deleteInputItem() {
    if (!mFocus)
        return;
    // An input that is being exported is kept, and the user is told that it is in use.
    if (mController && mController->getInputIsExporting(mFocus->getInputData())) {
        showDeleteWaringDialog();
        return;
    }
    if (InputItemWidget::isMediaPlayer(mFocus->getInputData()))
        if (IMainController* main = mainpanellists::mainController())
            main->setInputMediaPlayerStatus(false);
    // Logged before the removal, which deletes the row that the ID is read from.
    mainpanellists::logOperation(kModule, QString("Delete the %1 Input").arg(mFocus->getInputID()));
    removeInputItem();
    unlockTouches();
}

// Takes the focus row out for good. The order matters: the row leaves the lists and the manager
// first, is then deleted, and only after that does the controller drop the input and receive the
// new order.
void InputViewWidget::removeInputItem() {
    InputItemWidget* row = mFocus;
    if (!row)
        return;
    mRows.removeAll(row);
    // The children come off the row before it leaves the list; the row's destructor still deletes
    // them.
    row->removeLeftChild();
    row->removeRightChild();
    removeWidgetItem(getIndexOfWidgetItem(row));
    mVisibleViews.erase(row->getGlVideoView());
    // With the row out of the list, a visible list hands the manager a set without its preview
    // before that preview is deleted.
    updateInputVideoView();
    // Read now, because the controller needs the ID after the row is gone.
    const int id = row->getInputID();
    delete row;
    mFocus = nullptr;
    if (mCurrent == row)
        mCurrent = nullptr;
    if (mController) {
        // The controller removes the input before it gets the first ID and the order, which no
        // longer contain it.
        mController->removeInput(id);
        setFirstInputId();
        saveInputSort();
    }
}

// Makes rows for the inputs the controller has just added. Existing rows are left as they are, and
// nothing more happens when there is no new input.
void InputViewWidget::slotUpdateAddedDatas() {
    if (!mController)
        return;
    mInputData = mController->getInputData();
    IUIInputController::InputList added = mController->updateInputData();
    if (added.empty())
        return;
    IMainController* main = mainpanellists::mainController();
    QList<VXBaseItemWidget*> fresh;
    std::set<GLVideoView*> freshViews;
    for (const IUIInputController::Input& d : added) {
        if (!d)
            continue;
        InputItemWidget* row = newRow(d);
        // The format signal for this port may have come before the row existed, so the last known
        // text is applied now.
        if (d->iPortNum >= 0 && d->iPortNum < 6)
            row->setVideoFormatInfo(mPortFormat[d->iPortNum]);
        mRows.append(row);
        row->setController(mController);
        row->setCameraesConnectStatus(mController->getCameraesConnectSatusMap());
        fresh.append(row);
        row->updateDescription();
        if (InputItemWidget::isMediaPlayer(d.get()) && main)
            main->setInputMediaPlayerStatus(true);
        // Only live inputs are collected for masking; a media player has a preview too but is left
        // out.
        if (InputItemWidget::isLive(d.get()) && row->getGlVideoView())
            freshViews.insert(row->getGlVideoView());
    }
    if (fresh.isEmpty())
        return;
    handOver(true);
    setUpdatesEnabled(false);
    if (mFocus) {
        loseFocusFrame(mFocus);
        // New rows go right behind the focus row: with the focus at index 2 the first of them
        // lands at 3. Without a focus row they go to the end.
        addWidgetItems(&fresh, getIndexOfWidgetItem(mFocus) + 1);
    } else {
        addWidgetItems(&fresh, count());
    }
    // The first new row takes the focus, so the next input added follows it. The selection does
    // not change.
    mFocus = asRow(fresh.first());
    mFocus->setFocusState(true);
    setItemStyle(mFocus);
    setUpdatesEnabled(true);
    update();
    InputItemWidget* firstShown = rowsOnScreen().value(0);
    // If the new row lies more than one list height below the first visible one, the list moves on
    // by 143, but not past its end: from 100 with a maximum of 180 it stops at 180.
    if (firstShown && mFocus->y() - firstShown->y() > InputDef::kListHeight) {
        QScrollBar* bar = getVScrollBar();
        bar->setValue(std::min(bar->value() + 143, bar->maximum()));
    }
    // Comes after the scrolling, so that the rows now on screen are the ones counted.
    updateInputVideoView();
    setFirstInputId();
    saveInputSort();
    // The masks are added after the new previews have been handed to the manager.
    if (mManager)
        mManager->addMaskWidget(freshViews);
    emit signalUpdateMask();
}

void InputViewWidget::slotInputMaxNumberError() {
    listenToMessages();
    if (IMainMessageController* m = mainpanellists::messages())
        m->postMessage(static_cast<MessageDef::Message_ID>(kOverLimit),
                       QString::number(InputDef::kMaxInputs - count()));
}

void InputViewWidget::slotCloseMessage(MessageDefine::tagCloseParam p) {
    // Each of the list's own messages is answered once, so its case stops listening. Other
    // messages fall to the default and leave the connection in place, because the awaited one may
    // still be open.
    auto stop = [this] {
        if (IMainMessageController* m = mainpanellists::messages())
            disconnect(m, &IMainMessageController::signalCloseMessage, this,
                       &InputViewWidget::slotCloseMessage);
    };
    switch (p.messageID) {
    case kInUse:
        stop();
        // The message took the focus, so the row that could not be deleted gets its frame back.
        if (mFocus) {
            mFocus->setFocusState(true);
            setItemStyle(mFocus);
        }
        break;
    case kCloseOnly:
        stop();
        break;
    case kOverLimit:
        stop();
        // The controller goes on with the reduced number only if the user agreed; any other way of
        // closing adds nothing here.
        if (p.closeType == MessageDefine::CLOSE_YES && mController)
            mController->updateAddNumber();
        break;
    default:
        break;
    }
}
