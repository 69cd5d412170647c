/*
 * Runs the scrolling list of scenes: it builds rows from the controller's records, follows
 * selection, focus, drag and menu actions, and writes the results back through the controller. A
 * first screen of rows is made at once and the rest in queued batches after a paint, so methods
 * that need the full list call buildAllRows first. mRows owns the rows, while the base class lays
 * them out; mSelected, mFocus and mTop point at rows and must be cleared or moved when a row dies.
 * mShownViews holds the live views that are handed to the video manager.
 */
#include <mainpanellists/SceneViewWidget.h>

#include <mainpanellists/ListControllers.h>
#include <mainpanellists/SceneThumbnail.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/GLVideoView.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXLineEdit.h>

#include <cmnfw/ILogManager.h>

#include <QScrollBar>
#include <QWheelEvent>

#include <syslog.h>

namespace {
constexpr int kVisibleRows = 7;
constexpr int kCreateFailed = 112;
constexpr int kCountLimit = 124;
constexpr int kDeleteAll = 182;
constexpr int kYes = 2;
const char* const kModule = "Scene";

SceneItemWidget* asRow(VXBaseItemWidget* item) {
    return qobject_cast<SceneItemWidget*>(item);
}
} // namespace

SceneViewWidget::SceneViewWidget(QGLWidget* shareWidget, QFont* font, QWidget* parent)
    : VXScrollViewerWidget(parent), mShareWidget(shareWidget), mFont(font) {
    setSize(543, 997);
    setFixedSize(543, 997);
    getVScrollBar()->setFixedHeight(997);
    setHEffectiveArea(38, 505);
    connectSignalSlot();
}

SceneViewWidget::~SceneViewWidget() {
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, nullptr, this, nullptr);
    // The base class lets go of the rows before they are deleted. The menu is deleted here too,
    // and its destructor takes it out of the application's event filter.
    removeAll();
    qDeleteAll(mRows);
    mRows.clear();
    mShownViews.clear();
    mNoResponse.clear();
    delete mMenu;
}

void SceneViewWidget::connectSignalSlot() {
    using S = VXScrollViewerWidget;
    using L = SceneViewWidget;
    // This list and the one in disConnectSignalSlot must name the same pairs; a pair missing there
    // would be connected twice after disableOperation(false).
    connect(this, &S::widgetItemRightPressed, this, &L::slotScenetRightPressed);
    connect(this, &S::minitrimStop, this, &L::slotVScrollBarValueChanged);
    connect(this, &S::signalFlick, this, &L::slotFlick);
    connect(this, &S::widgetItemLongHold, this, &L::slotItemLongHold);
    connect(this, &S::widgetItemReleased, this, &L::slotItemReleased);
    connect(this, &S::signalItemDrop, this, &L::slotItemDrop);
    connect(this, &S::signalVisibleItemsChange, this, &L::slotVisibleItemsChange);
    connect(this, &S::signalDragOneItem, this, &L::slotDragOneItem);
}

void SceneViewWidget::disConnectSignalSlot() {
    using S = VXScrollViewerWidget;
    using L = SceneViewWidget;
    disconnect(this, &S::widgetItemRightPressed, this, &L::slotScenetRightPressed);
    disconnect(this, &S::minitrimStop, this, &L::slotVScrollBarValueChanged);
    disconnect(this, &S::signalFlick, this, &L::slotFlick);
    disconnect(this, &S::widgetItemLongHold, this, &L::slotItemLongHold);
    disconnect(this, &S::widgetItemReleased, this, &L::slotItemReleased);
    disconnect(this, &S::signalItemDrop, this, &L::slotItemDrop);
    disconnect(this, &S::signalVisibleItemsChange, this, &L::slotVisibleItemsChange);
    disconnect(this, &S::signalDragOneItem, this, &L::slotDragOneItem);
}

void SceneViewWidget::setController(ISceneController* c) {
    if (mController) {
        disconnect(this, &SceneViewWidget::signalCreateScene, mController,
                   &ISceneController::slotCreateScene);
        disconnect(mController, nullptr, this, nullptr);
    }
    mController = c;
    if (c) {
        using C = ISceneController;
        using L = SceneViewWidget;
        disconnect(this, &L::signalCreateScene, c, &C::slotCreateScene);
        connect(this, &L::signalCreateScene, c, &C::slotCreateScene);
        auto pair = [this, c](auto signal, auto slot) {
            // Disconnecting first keeps a slot from running twice for one signal if the pair was
            // already linked.
            disconnect(c, signal, this, slot);
            connect(c, signal, this, slot);
        };
        pair(&C::signalCreateSceneFinish, &L::slotCreateSceneFinish);
        pair(&C::signalSetCurrentStatus, &L::slotSetCurrentStatus);
        pair(&C::signalShowWarningInfo, &L::slotShowWarningInfo);
        pair(&C::signalSceneListChanged, &L::slotSceneListChanged);
    }
    initItemList();
}

void SceneViewWidget::setVideoViewManager(ISceneVideoViewManager* manager) {
    mManager = manager;
    updateVideoViewForInit();
}

int SceneViewWidget::portOf(int inputID) const {
    return mController ? mController->getPortNumByInputID(inputID) : -1;
}

// The rows a start builds before anything else: those the list shows at once. The others (up to 99)
// are built a few at a time after the window has been drawn; whatever needs every row builds the rest
// first. At 99 scenes the whole list took a good part of the start before the first frame.
void SceneViewWidget::initItemList() {
    setUpdatesEnabled(false);
    removeAllItem();
    mPending.clear();
    if (!mController) {
        setUpdatesEnabled(true);
        return;
    }
    for (const ISceneController::Scene& s : mController->getSceneData())
        if (s)
            mPending.push_back(s);
    // One row more than kVisibleRows: with 99 scenes, 8 are built here and 91 are left in
    // mPending.
    buildRows(kVisibleRows + 1);
    setUpdatesEnabled(true);
    update();
    updateVideoViewForInit();
    // Built once the list has been drawn: queued from here, the window's first frame waited for every
    // row, the events of the window's show coming after them.
    mPendingAfterPaint = !mPending.empty();
}

void SceneViewWidget::paintEvent(QPaintEvent*) {
    if (!mPendingAfterPaint)
        return;
    mPendingAfterPaint = false;
    // The call is queued, so it runs after this paint event has returned. The method is found by
    // its name, so it has to stay a slot or invokable. The flag cleared above lets one filling of
    // the list start one chain of batches.
    QMetaObject::invokeMethod(this, "buildSomePendingRows", Qt::QueuedConnection);
}

void SceneViewWidget::buildRows(int count) {
    QList<VXBaseItemWidget*> add;
    QList<SceneItemWidget*> made;
    // count may exceed the pending scenes, or be zero or negative; the loop then takes what there
    // is, or nothing.
    while (count-- > 0 && !mPending.empty()) {
        const ISceneController::Scene s = mPending.front();
        mPending.erase(mPending.begin());
        auto* row = new SceneItemWidget(mShareWidget, s, mFont, getLayoutBoard());
        const int index = mRows.size();
        mRows.append(row);
        add.append(row);
        made.append(row);
        // The same test as in createItem, so a row that passes it was made with a video view and
        // can be given a port. Just the first seven rows enter mShownViews here; later ones wait
        // for updateSceneVideoView.
        if (s->bIsAnimate && !SceneThumbnail::exists(s->wstrThumbnail)) {
            row->setVideoID(portOf(s->iInput));
            if (index < kVisibleRows && row->getVideoView())
                mShownViews.insert(row->getVideoView());
        }
    }
    if (add.isEmpty())
        return;
    addWidgetItems(&add, -1);
    // The rows' own sheet leaves the button's bevel; they start in their plain look.
    for (SceneItemWidget* r : made) {
        r->setDefaultState();
        // A row built after a no-response notice for its input shows it as the others did.
        checkInputConnect(r);
    }
}

void SceneViewWidget::buildSomePendingRows() {
    if (mPending.empty())
        return;
    // Seven rows per turn of the event loop let painting and input come between: 91 pending rows
    // take 13 turns. A call left in the queue after buildAllRows finds mPending empty and returns.
    buildRows(kVisibleRows);
    if (!mPending.empty())
        QMetaObject::invokeMethod(this, "buildSomePendingRows", Qt::QueuedConnection);
}

void SceneViewWidget::buildAllRows() {
    buildRows(static_cast<int>(mPending.size()));
}

void SceneViewWidget::buildRowsUpTo(int sceneID) {
    for (SceneItemWidget* r : mRows)
        if (r->getSceneID() == sceneID)
            return;
    // A scene that is no row of the list (none selected: -1) builds nothing.
    int count = 0;
    // Pending scenes are built from the front, so the wanted one brings those before it along: if
    // it is third in mPending, three rows are built and the order of the list is kept.
    for (const ISceneController::Scene& s : mPending) {
        ++count;
        if (s->iSceneID == sceneID) {
            buildRows(count);
            return;
        }
    }
}

void SceneViewWidget::removeAllItem() {
    mPending.clear();
    // These point at rows that are deleted below, so they are cleared before removeAll and the
    // signals run.
    mSelected = nullptr;
    mFocus = nullptr;
    mTop = nullptr;
    removeAll();
    // The video views go with their rows, so a list that is not hidden has the manager drop them
    // before qDeleteAll destroys them.
    if (mManager && !isHidden()) {
        emit signalOnSceneViewUpdateBegin();
        mManager->removeAllSceneVideoView();
        emit signalOnSceneViewUpdateEnd();
    }
    mShownViews.clear();
    qDeleteAll(mRows);
    mRows.clear();
}

// Gives mShownViews to the manager. removeFirst takes out what it held before, while the save path
// passes false and just adds. With withSignals set, the begin and end signals enclose the change;
// slotUpdateSceneVideoViewList goes without them.
void SceneViewWidget::handOver(bool withSignals, bool removeFirst) {
    if (!mManager)
        return;
    if (withSignals)
        emit signalOnSceneViewUpdateBegin();
    if (removeFirst)
        mManager->removeAllSceneVideoView();
    mManager->addSceneVideoView(mShownViews);
    if (withSignals)
        emit signalOnSceneViewUpdateEnd();
}

QList<SceneItemWidget*> SceneViewWidget::rowsOnScreen() {
    QList<SceneItemWidget*> out;
    for (VXBaseItemWidget* w : getWidgetItems(QRect(0, 0, width(), height())))
        if (SceneItemWidget* r = asRow(w))
            out.append(r);
    return out;
}

// The order comes from the scroll view and not from mRows, which slotItemDrop leaves as it was.
// All rows must be built, or the scenes still pending would be missing from the ids that
// saveSceneItemList passes to sort.
QList<SceneItemWidget*> SceneViewWidget::displayedRows() {
    buildAllRows();
    QList<SceneItemWidget*> out;
    for (VXBaseItemWidget* w : getWidgetItems(0, count()))
        if (SceneItemWidget* r = asRow(w))
            out.append(r);
    return out;
}

void SceneViewWidget::updateSceneVideoView() {
    mShownViews.clear();
    // A live row whose thumbnail file exists shows the picture, so its view is not handed over.
    for (SceneItemWidget* r : rowsOnScreen())
        if (!r->getIsStill() && !SceneThumbnail::exists(r->getFilePath()) && r->getVideoView())
            mShownViews.insert(r->getVideoView());
    if (mMoving)
        if (SceneItemWidget* dragged = asRow(getMoveItem()))
            if (!dragged->getIsStill() && dragged->getVideoView())
                mShownViews.insert(dragged->getVideoView());
    if (mManager && !isHidden())
        handOver(true, true);
}

void SceneViewWidget::updateVideoViewForInit() {
    if (mManager && !isHidden())
        handOver(true, true);
}

void SceneViewWidget::slotUpdateSceneVideoViewList() {
    handOver(false, true);
    if (mController)
        mController->setSelectSceneTab();
}

void SceneViewWidget::updateVideoViewForSaveScene(GLVideoView* oldView) {
    if (oldView)
        mShownViews.erase(oldView);
    if (mFocus && mFocus->getVideoView())
        mShownViews.insert(mFocus->getVideoView());
    handOver(true, false);
}

// ---- selection and looks

void SceneViewWidget::setSelectedState(SceneItemWidget* row) {
    if (row)
        row->setSelectedState();
}

void SceneViewWidget::setDefaultItemState(SceneItemWidget* row) {
    if (row)
        row->setDefaultState();
}

void SceneViewWidget::setItemLook(SceneItemWidget* row) {
    if (row == mSelected)
        setSelectedState(row);
    else
        setDefaultItemState(row);
}

void SceneViewWidget::setSelectItemState(SceneItemWidget* row) {
    // Nothing to do when the row is already selected. Otherwise the former row loses its selected
    // flag here but not its look, so a caller that moves the selection has to set the default
    // sheet. A null row clears the selection.
    if (row == mSelected)
        return;
    if (mSelected)
        mSelected->setSelected(false);
    mSelected = row;
    if (row) {
        row->setSelected(true);
        row->setSelectedState();
    }
}

void SceneViewWidget::updateItemStateBeforeSelectScene(SceneItemWidget* row) {
    // The focus state is cleared before a sheet is set, because the sheet is chosen from it. A
    // former focus row that is also the selected one keeps its sheet until slotItemReleased gives
    // it the plain look.
    if (!mFocus)
        return;
    mFocus->setFocusState(false);
    if (mFocus == row)
        mFocus->setSelectedState();
    else if (mFocus != mSelected)
        mFocus->setDefaultState();
}

void SceneViewWidget::slotItemReleased(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*) {
    SceneItemWidget* row = asRow(item);
    // The release that ends a long hold is swallowed once, so lifting the finger after the menu
    // has opened does not select the row.
    if (!item || mLongHold || !row) {
        mLongHold = false;
        return;
    }
    updateItemStateBeforeSelectScene(row);
    // mFocus has to be set before selectScene, which takes the effect's inputs from the focus row
    // and not from the id it is given.
    mFocus = row;
    const int id = row->getSceneID();
    selectScene(id);
    if (mController)
        mController->saveSelectSceneID(id);
    if (mSelected && mSelected != row)
        mSelected->setDefaultState();
    setSelectItemState(row);
    mainpanellists::logOperation(
        kModule, QString("Select the %1 Scene").arg(mSelected ? mSelected->getSceneID() : -1));
    mLongHold = false;
}

void SceneViewWidget::selectScene(int sceneID) {
    if (mFocus && mFocus->getSceneData()) {
        // The scene's stored choice decides which input is announced: with FG2 the first argument
        // is iFGInput2, while the second is still the row's getInputID. A status other than these
        // three emits nothing, but the controller is told of the scene all the same.
        const std::wstring& status = mFocus->getSceneData()->wstrEffectCurrentSelect;
        const int input = mFocus->getInputID();
        if (status == L"BG")
            emit signalSelectScene(input, input, "BG");
        if (status == L"FG1")
            emit signalSelectScene(mFocus->getSceneData()->iFGInput1, input, "FG1");
        if (status == L"FG2")
            emit signalSelectScene(mFocus->getSceneData()->iFGInput2, input, "FG2");
    }
    if (mController)
        mController->selectScene(sceneID);
}

// index counts the rows on screen, not the scenes: 0 is the topmost one, even if it is partly
// scrolled out. The rows are collected before the scroll, so the index still means the row that
// was seen, and the rest runs like a tap.
void SceneViewWidget::selectFnScene(int index) {
    QList<SceneItemWidget*> shown = rowsOnScreen();
    if (index < 0 || index >= shown.size())
        return;
    if (shown.first()->mapToGlobal(QPoint(0, 0)).y() < viewport()->mapToGlobal(QPoint(0, 0)).y())
        moveToWidgetItem(shown.first());
    slotItemReleased(shown[index], QPoint(0, 0), nullptr);
}

void SceneViewWidget::slotDragOneItem(VXBaseItemWidget* item, int, VXScrollViewerWidget*) {
    SceneItemWidget* row = asRow(item);
    if (!row)
        return;
    row->setFocusState(true);
    mFocus = row;
    mMoving = true;
    setItemLook(row);
}

void SceneViewWidget::slotItemDrop() {
    setSelectedState(mSelected);
    // Cleared before the views are collected, so the dropped row counts by its place and is no
    // longer added as a dragged one.
    mMoving = false;
    updateSceneVideoView();
    saveSceneItemList();
}

void SceneViewWidget::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    if (item)
        willFlick = true;
}

void SceneViewWidget::onTranslateVidodEndEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p) {
    VXScrollViewerWidget::onTranslateVidodEndEventToMouse(obj, e, p);
    mLongHold = false;
}

void SceneViewWidget::wheelEvent(QWheelEvent* e) {
    if (mDisabled)
        return;
    if (mMenu && mMenu->isVisible())
        mMenu->hide();
    VXScrollViewerWidget::wheelEvent(e);
}

void SceneViewWidget::slotVScrollBarValueChanged() {
    updateSceneVideoView();
}

void SceneViewWidget::slotVisibleItemsChange() {
    updateSceneVideoView();
    saveTopSceneItemID();
}

void SceneViewWidget::slotSceneListChanged() {
    buildAllRows();
    // initItemList deletes the rows, so ids are remembered instead of pointers, with -1 for none.
    const int selected = mSelected ? mSelected->getSceneID() : -1;
    const int focus = mFocus ? mFocus->getSceneID() : -1;
    int top = -1;
    const QList<SceneItemWidget*> shown = rowsOnScreen();
    if (!shown.isEmpty())
        top = shown.first()->getSceneID();
    initItemList();
    SceneItemWidget* topRow = nullptr;
    for (SceneItemWidget* r : mRows) {
        if (r->getSceneID() == selected)
            setSelectItemState(r);
        if (r->getSceneID() == focus)
            mFocus = r;
        if (r->getSceneID() == top)
            topRow = r;
    }
    if (topRow)
        moveToWidgetItem(topRow);
    updateSceneVideoView();
}

void SceneViewWidget::saveSceneItemList() {
    if (!mController)
        return;
    std::vector<int> ids;
    for (SceneItemWidget* r : displayedRows())
        ids.push_back(r->getSceneID());
    mController->sort(ids.data(), static_cast<int>(ids.size()));
    saveTopSceneItemID();
}

void SceneViewWidget::saveTopSceneItemID() {
    if (!mController)
        return;
    QList<VXBaseItemWidget*> shown = getWidgetItems(QRect(0, 0, width(), height()));
    if (!shown.isEmpty())
        if (SceneItemWidget* first = asRow(shown.first()))
            mController->setTopSceneID(first->getSceneID());
}

// The order was stored at every change the operator made; at the close the rows may stand in an order
// another client has changed meanwhile (its notice not handled yet), which must not be written back.
void SceneViewWidget::slotCloseEvent() {
    saveTopSceneItemID();
}

void SceneViewWidget::slotSetCurrentStatus() {
    if (!mController)
        return;
    const int current = mController->getCurrentSceneID();
    const int top = mController->getTopSceneID();
    // The rows the status names, and a screen of rows from the top one down, before the others. A
    // screen already built (the top row among the first screen's) builds nothing more: another screen
    // of rows below it was off the list's face and held the window's first frame back.
    buildRowsUpTo(current);
    buildRowsUpTo(top);
    int topIndex = 0;
    for (int i = 0; i < mRows.size(); ++i)
        if (mRows.at(i)->getSceneID() == top) {
            topIndex = i;
            break;
        }
    // Fills the screen below the top row. With the top at index 20 and 21 rows built, 20 + 7 + 1 -
    // 21 = 7 more follow; a result of zero or less builds none.
    buildRows(topIndex + kVisibleRows + 1 - mRows.size());
    for (SceneItemWidget* r : mRows) {
        if (r->getSceneID() == current)
            mFocus = r;
        if (r->getSceneID() == top)
            mTop = r;
    }
    if (mFocus)
        setSelectItemState(mFocus);
    if (mTop)
        moveToWidgetItem(mTop);
    if (mController->getIsShow())
        emit signalSwitchScenePanel();
}

void SceneViewWidget::disableOperation(bool disable) {
    if (disable) {
        setIsTake(true);
        mDisabled = true;
        disConnectSignalSlot();
    } else {
        setIsTake(false);
        unlockTouches();
        mDisabled = false;
        // Enabling may come without a disable before it, so the links are dropped before they are
        // made again; otherwise a tap would run its slot twice.
        disConnectSignalSlot();
        connectSignalSlot();
    }
}

// The pending rows take the language's font and the name when they are made, as these do
// here: a change builds none of them (the back-end's language answer at every start built all 99
// rows before the window's first frame).
void SceneViewWidget::changeSystemLanguage() {
    if (mMenu) {
        // mFont is shared with the rows and with renameSceneItem, which sets it to 24 pixels, so
        // the size is set again before the font is copied.
        if (mFont) {
            mFont->setPixelSize(28);
            mMenu->setFont(*mFont);
        }
        mMenu->retranslate();
    }
    for (SceneItemWidget* r : mRows)
        r->changeSystemLanguage();
}

void SceneViewWidget::ResetALLItemTime() {
    buildAllRows();
    for (SceneItemWidget* r : mRows)
        r->TimeReset();
    allTimersReset();
}

// ---- warnings

void SceneViewWidget::slotInputNoRespose(int32_t inputID, bool needShow) {
    if (needShow) {
        // A notice may repeat, and its id is kept once. The ids stay here so that rows built later
        // can pick them up in checkInputConnect.
        if (!mNoResponse.contains(inputID))
            mNoResponse.append(inputID);
    } else {
        mNoResponse.removeAll(inputID);
    }
    for (SceneItemWidget* r : mRows)
        r->setNoResposeInfo(inputID, needShow);
}

void SceneViewWidget::checkInputConnect(SceneItemWidget* row) {
    const SceneCommonDefine::tagSceneItem* s = row ? row->getSceneData() : nullptr;
    if (!s)
        return;
    const bool missing = s->bIsEffectExist
                             ? (mNoResponse.contains(s->iBGInput) || mNoResponse.contains(s->iFGInput1) ||
                                mNoResponse.contains(s->iFGInput2))
                             : mNoResponse.contains(s->iInput);
    // The mark is raised here but not taken down, because it may already stand for a missing file.
    if (missing)
        row->updateWarningInfo(true);
}

bool SceneViewWidget::getIsOnlyAuxError(SceneItemWidget* row) const {
    const SceneCommonDefine::tagSceneItem* s = row ? row->getSceneData() : nullptr;
    if (!s)
        return false;
    // True when iAux is the sole bad value. Below -1 counts as bad for titles, inputs and iAux,
    // and exactly -2 for logos: iAux at -2 with the rest at -1 gives true, but with iInput at -2
    // as well and no effect it gives false.
    const bool titles = s->iTitle1 >= -1 && s->iTitle2 >= -1;
    const bool logos = s->iLogo1 != -2 && s->iLogo2 != -2;
    const bool inputs =
        s->bIsEffectExist ? (s->iBGInput >= -1 && s->iFGInput1 >= -1 && s->iFGInput2 >= -1) : s->iInput >= -1;
    return titles && logos && inputs && s->iAux < -1;
}

void SceneViewWidget::slotShowWarningInfo(int32_t sceneID, bool needShow) {
    buildAllRows();
    for (SceneItemWidget* r : mRows) {
        if (r->getSceneID() != sceneID)
            continue;
        r->updateWarningInfo(needShow);
        if (r->getIsStill())
            continue;
        // A bad iAux alone leaves the video as it is. Otherwise the row is given port 6, which its
        // setVideoID turns into id 10.
        if (needShow && !getIsOnlyAuxError(r)) {
            r->setVideoID(6);
            return;
        }
        if (!needShow) {
            // The port comes from the controller, as everywhere else: the back-end need not hand out
            // input ids in port order.
            const int port = portOf(r->getInputID());
            if (port >= 0)
                r->setVideoID(port);
            return;
        }
    }
}

// ---- menu

void SceneViewWidget::sendAPPEvent(bool on) {
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), on);
}

void SceneViewWidget::unlockTouches() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
}

void SceneViewWidget::createMenu() {
    if (mMenu)
        return;
    mMenu = new SceneMenu(this);
    if (mFont) {
        mFont->setPixelSize(28);
        mMenu->setFont(*mFont);
    }
    connect(mMenu, &QMenu::triggered, this, &SceneViewWidget::slotSelectMenuItem);
    connect(mMenu, &QMenu::aboutToHide, this, &SceneViewWidget::slotSetFocusState);
}

void SceneViewWidget::updateItemStateBeforeShowMenu(VXBaseItemWidget* item) {
    // The old focus row gets its look back before mFocus moves. For an item that is no scene row
    // mFocus becomes null, and showMenu then opens nothing.
    setItemLook(mFocus);
    SceneItemWidget* row = asRow(item);
    mFocus = row;
    if (row) {
        row->setFocusState(true);
        setItemLook(row);
    }
}

void SceneViewWidget::showMenu(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea) {
    // count() must cover the scenes still pending, since it decides below whether Delete All is
    // offered.
    buildAllRows();
    createMenu();
    QPoint global;
    if (item) {
        updateItemStateBeforeShowMenu(item);
        for (QAction* a : mMenu->sceneActions())
            a->setEnabled(true);
        if (!mFocus)
            return;
        global = item->mapToGlobal(pos);
    } else {
        for (QAction* a : mMenu->sceneActions()) {
            auto* s = static_cast<SceneAction*>(a);
            a->setEnabled(s->getSceneType() == Scene::ACTION_CREATE_NEW ||
                          (s->getSceneType() == Scene::ACTION_DELETE_ALL && count() > 0));
        }
        mFocus = nullptr;
        global = (scrollArea ? static_cast<QWidget*>(scrollArea) : this)->mapToGlobal(pos);
    }
    mMenu->setShowPosition(global);
    mMenu->popup(global);
    // popup returns at once, so this is sent while the menu is open; slotSetFocusState sends the
    // opposite when it closes.
    sendAPPEvent(true);
}

void SceneViewWidget::slotItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea) {
    mLongHold = true;
    showMenu(item, pos, scrollArea);
    setFlickAbility(false);
}

void SceneViewWidget::slotScenetRightPressed(VXBaseItemWidget* item, QPoint pos,
                                             VXScrollViewerWidget* scrollArea) {
    SceneItemWidget* row = asRow(item);
    if (row && mFocus && row != mFocus) {
        mFocus->setFocusState(false);
        if (mFocus != mSelected)
            mFocus->setDefaultState();
    }
    showMenu(item, pos, scrollArea);
}

void SceneViewWidget::slotSetFocusState() {
    sendAPPEvent(false);
    // The release that ends the hold went to the menu, never to the list: with the menu gone the hold
    // is over, and the next tap on a row selects it.
    mLongHold = false;
    if (mFocus) {
        // Reached when the menu hides and also from slotSelectMenuItem. In the second case the
        // flag is set, and the row keeps its focus state for the action to come; the flag counts
        // for one call.
        if (mMenuActionChosen)
            mMenuActionChosen = false;
        else
            mFocus->setFocusState(false);
        setItemLook(mFocus);
    } else {
        mMenuActionChosen = false;
    }
}

void SceneViewWidget::slotSelectMenuItem(QAction* action) {
    buildAllRows();
    if (!action)
        return;
    mMenuActionChosen = true;
    slotSetFocusState();
    sendAPPEvent(false);
    auto* a = qobject_cast<SceneAction*>(action);
    if (!a)
        return;
    // Taken now, because a delete changes mFocus before the log line is written.
    const int focusID = mFocus ? mFocus->getSceneID() : -1;
    VXInputContext::instance()->dummyCloseSoftKeyBoardWindow();
    auto log = [focusID](const char* text) {
        mainpanellists::logOperation(kModule, QString(text).arg(focusID));
    };
    switch (a->getSceneType()) {
    case Scene::ACTION_CREATE_NEW:
        if (count() == SceneDef::kMaxScenes) {
            if (IMainMessageController* m = mainpanellists::messages())
                m->postMessage(static_cast<MessageDef::Message_ID>(kCountLimit),
                               QString::number(SceneDef::kMaxScenes));
            return;
        }
        // This just asks for a new scene; the row is added when signalCreateSceneFinish reaches
        // slotCreateSceneFinish.
        emit signalCreateScene();
        log("Select Create New in the %1 Scene");
        break;
    case Scene::ACTION_SAVE:
        saveSceneItem();
        log("Select Save in the %1 Scene");
        break;
    case Scene::ACTION_RENAME:
        // Logged by slotRenameFinish, where the new name is known.
        renameSceneItem();
        break;
    case Scene::ACTION_DELETE:
        deleteSceneItem(true);
        unlockTouches();
        log("Delete the %1 Scene");
        break;
    case Scene::ACTION_DELETE_ALL:
        showDeleteAllConfirmDialog();
        log("Delete All the %1 Scene");
        break;
    case Scene::ACTION_REPLACE_THUMBNAIL:
        replaceSceneThumbnail();
        log("Replace the %1 Scene's Thumbnail");
        break;
    }
}

// ---- editing

void SceneViewWidget::saveSceneThumbnail(std::wstring thumbnailPath) {
    QImage image;
    // Without a manager the image stays null, and an existing thumbnail file is left untouched.
    if (mManager)
        mManager->getNextThumbnail(&image);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        LOG_EVENT(LOG_WARNING, "[SceneViewWidget]", 300, "no preview picture to capture");
        return;
    }
    const QImage scaled = image.scaled(SceneDef::kThumbWidth, SceneDef::kThumbHeight, Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation);
    if (!thumbnailPath.empty())
        SceneThumbnail::write(scaled, thumbnailPath);
}

void SceneViewWidget::slotCreateSceneFinish(bool isSucess) {
    if (!mController)
        return;
    if (isSucess) {
        // The new row must be in the layout before the order is saved, or its id would be missing
        // from it.
        createSceneItem(mController->getCreateSceneItem());
        saveSceneItemList();
    } else if (IMainMessageController* m = mainpanellists::messages()) {
        m->postMessage(static_cast<MessageDef::Message_ID>(kCreateFailed), tr("File"));
    }
}

void SceneViewWidget::createSceneItem(ISceneController::Scene record) {
    buildAllRows();
    if (!record)
        return;
    // The file is written before the row is made, because the row's constructor reads it.
    if (!record->bIsAnimate)
        saveSceneThumbnail(record->wstrThumbnail);
    auto* row = new SceneItemWidget(mShareWidget, record, mFont, getLayoutBoard());
    row->setVideoID(portOf(record->iInput));
    checkInputConnect(row);
    if (mFocus) {
        const int i = getIndexOfWidgetItem(mFocus);
        mFocus->setFocusState(false);
        setDefaultItemState(mFocus);
        setDefaultItemState(mSelected);
        // The new row follows the focus row. If mFocus is not in mRows, indexOf gives -1 and the
        // row goes to index 0; the bounds keep the index within the list.
        mRows.insert(std::min(std::max(mRows.indexOf(mFocus) + 1, 0), static_cast<int>(mRows.size())), row);
        addWidgetItem(row, i + 1);
    } else {
        setDefaultItemState(mSelected);
        mRows.append(row);
        addWidgetItem(row, count());
    }
    mFocus = row;
    row->setFocusState(true);
    QList<SceneItemWidget*> shown = rowsOnScreen();
    // Scrolls down by 143 when the new row starts more than the list's height of 997 below the
    // first shown row, but not past the end: from 1000 with a maximum of 1100 the bar goes to
    // 1100.
    if (!shown.isEmpty() && row->y() - shown.first()->y() > 997) {
        QScrollBar* bar = getVScrollBar();
        bar->setValue(std::min(bar->value() + 143, bar->maximum()));
    }
    mController->saveSelectSceneID(record->iSceneID);
    setSelectItemState(row);
    updateSceneVideoView();
}

void SceneViewWidget::saveSceneItem() {
    if (!mFocus)
        return;
    const int id = mFocus->getSceneID();
    // Read before setSceneData, which can give the row its first video view.
    GLVideoView* oldView = mFocus->getVideoView();
    if (mController) {
        // The scene is saved first and its record read back afterwards, so the row takes what the
        // controller holds after the save.
        mController->saveScene(id);
        mController->saveSelectSceneID(id);
        if (ISceneController::Scene record = mController->getSceneDataItem(id)) {
            // A live scene loses its file, or updateSceneVideoView would go on leaving its view
            // out. A still one gets its file before setSceneData, which loads it.
            if (record->bIsAnimate)
                mFocus->deleteThumbnail();
            else
                saveSceneThumbnail(record->wstrThumbnail);
            mFocus->setSceneData(record);
            mFocus->setVideoID(portOf(record->iInput));
            // setSceneData can add the other view but does not hide the one shown before; this
            // call switches them.
            mFocus->resetWidget();
            updateVideoViewForSaveScene(oldView);
            checkInputConnect(mFocus);
        }
    }
    if (mSelected != mFocus) {
        setDefaultItemState(mSelected);
        setSelectItemState(mFocus);
    }
}

void SceneViewWidget::replaceSceneThumbnail() {
    if (!mFocus)
        return;
    // The row is about to show a picture, so its live view is withdrawn from the manager before
    // the new file is captured.
    if (!mFocus->getIsStill() && mFocus->getVideoView()) {
        mShownViews.erase(mFocus->getVideoView());
        handOver(true, true);
    }
    saveSceneThumbnail(mFocus->getFilePath());
    mFocus->replaceThumbnail();
}

void SceneViewWidget::renameSceneItem() {
    if (!mFocus || !mFocus->label())
        return;
    VXTextLabelWidget* label = mFocus->label();
    label->renameName(tr("Scene Rename"));
    if (VXLineEdit* editor = label->getNameLabel()->getTextEdit()) {
        editor->setFixedSize(253, 48);
        editor->move(0, 19);
        editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        editor->setTextMargins(9, 0, 1, 0);
        if (mFont) {
            mFont->setPixelSize(24);
            editor->setFont(*mFont);
        }
    }
    // Unique, so starting a rename twice without finishing still runs the slot once.
    connect(label, &VXTextLabelWidget::renameNameFinish, this, &SceneViewWidget::slotRenameFinish,
            Qt::UniqueConnection);
}

void SceneViewWidget::slotRenameFinish() {
    if (!mFocus || !mFocus->label())
        return;
    VXTextLabelWidget* label = mFocus->label();
    disconnect(label, &VXTextLabelWidget::renameNameFinish, this, &SceneViewWidget::slotRenameFinish);
    if (!mController)
        return;
    const QString name = label->getName();
    // The name is joined on after arg, so a percent sign in it is not taken for a place marker.
    mainpanellists::logOperation(kModule,
                                 QString("Rename the %1 Scene to ").arg(mFocus->getSceneID()) + name);
    mController->renameScene(mFocus->getSceneID(), name.toStdWString());
    setFocus(Qt::OtherFocusReason);
}

// Removes the row's thumbnail, controller record, layout place and mShownViews entry, but does not
// delete the row. The caller deletes it afterwards and must then put mFocus and mSelected right,
// while mTop is cleared here. The views are handed over again before that, so a visible list no
// longer passes on the dying one.
void SceneViewWidget::takeOut(SceneItemWidget* row) {
    buildAllRows();
    row->deleteThumbnail();
    if (mController)
        mController->removeScene(row->getSceneID());
    mRows.removeAll(row);
    row->removeLeftChild();
    row->removeRightChild();
    removeWidgetItem(getIndexOfWidgetItem(row));
    mShownViews.erase(row->getVideoView());
    updateSceneVideoView();
    if (mTop == row)
        mTop = nullptr;
}

void SceneViewWidget::deleteSceneItem(bool confirmed) {
    if (confirmed && mFocus) {
        SceneItemWidget* row = mFocus;
        takeOut(row);
        if (row == mSelected) {
            if (mController)
                mController->saveSelectSceneID(-1);
            delete row;
            mFocus = nullptr;
            mSelected = nullptr;
        } else {
            delete row;
            // The focus falls back to the selected row, which may be null.
            mFocus = mSelected;
        }
    } else if (mFocus) {
        mFocus->setFocusState(true);
        setItemLook(mFocus);
    }
    saveSceneItemList();
}

void SceneViewWidget::showDeleteAllConfirmDialog() {
    IMainMessageController* m = mainpanellists::messages();
    if (m) {
        // The answer comes later through slotCloseMessage; a unique connection keeps a second
        // request from running that slot twice.
        connect(m, &IMainMessageController::signalCloseMessage, this, &SceneViewWidget::slotCloseMessage,
                Qt::UniqueConnection);
        m->postMessage(static_cast<MessageDef::Message_ID>(kDeleteAll), QString("All Scene Items"));
    }
    unlockTouches();
}

void SceneViewWidget::slotCloseMessage(MessageDefine::tagCloseParam p) {
    // The signal can report other messages too; those are passed over, and the connection stays
    // until this dialog's answer arrives.
    if (p.messageID != kDeleteAll)
        return;
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, &IMainMessageController::signalCloseMessage, this, &SceneViewWidget::slotCloseMessage);
    deleteAllSceneItem(p.closeType == kYes);
}

void SceneViewWidget::deleteAllSceneItem(bool confirmed) {
    buildAllRows();
    if (!confirmed) {
        if (mFocus) {
            mFocus->setFocusState(true);
            setItemLook(mFocus);
        }
        return;
    }
    // The row at index 0 is taken until none is left. An item that is no scene row ends the loop,
    // because it is not removed here and would come up again without end.
    while (count() > 0) {
        SceneItemWidget* row = asRow(getWidgetItem(0));
        if (!row)
            break;
        takeOut(row);
        if (mController)
            mController->saveSelectSceneID(-1);
        delete row;
        mSelected = nullptr;
        mFocus = nullptr;
    }
    qDeleteAll(mRows);
    mRows.clear();
    saveSceneItemList();
}
