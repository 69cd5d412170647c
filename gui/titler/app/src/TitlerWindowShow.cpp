// The titler window's showing and closing with the result of a request, the folder and template
// dialogs, the masks, the move mode of the title list, the pop-up lock, the input filter and painting.
#include <titlerapp/TitlerWindow.h>

#include <titlerapp/TitlerViews.h>
#include <titlerapp/ToolsBar.h>

#include <titler/CanvasScene.h>
#include <titler/DrawBoundingRectangle.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>
#include <titler/GraphicsView.h>
#include <titler/MessageBoxController.h>
#include <titler/TitlerServiceClients.h>
#include <titler/TitlerToolFactory.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTouchEvent>
#include <QUndoStack>

#include <vector>

namespace {
// Runs a view's method by name, so this window needs no class of the view. Returns false for a
// null view, a placeholder, or a name and argument types that match no invokable method, so a
// mistyped name shows up only at run time. The direct connection makes the call synchronous: it
// returns when the view's method does, which the dialogs below depend on.
template <class... Args> bool call(QWidget* view, const char* method, Args... args) {
    if (!view || TitlerViews::isPlaceholder(view))
        return false;
    return QMetaObject::invokeMethod(view, method, Qt::DirectConnection, args...);
}

// The continuations waiting for the picture thread, run in arrival order.
std::vector<std::function<void()>>& pictureWaiters() {
    // Static, so the queue is shared by the whole process and outlives each call that fills it.
    static std::vector<std::function<void()>> waiters;
    return waiters;
}
// Milliseconds waited so far, summed from timer steps rather than read from a clock. It restarts
// at zero only when a new wait begins.
int gPictureWaited = 0;
} // namespace

bool TitlerWindow::dataSaveIsFinished() const {
    return mScene->isEditFinish();
}

// Runs the continuation either before returning or later from the timer, so a caller must put
// everything that depends on the pictures inside it. The immediate path also needs an empty queue:
// otherwise a newcomer would overtake continuations that are already waiting.
void TitlerWindow::whenPicturesWritten(const char* what, std::function<void()> then) {
    if (pictureWaiters().empty() && dataSaveIsFinished()) {
        then();
        return;
    }
    pictureWaiters().push_back(std::move(then));
    // A wait in progress is joined as it stands. The late continuation gets only the time left of
    // that wait, and a timeout is logged under the name of the one that started it.
    if (mPictureWait->isActive())
        return;
    gPictureWaited = 0;
    // Copied because the lambda runs after this function has returned, when the caller's pointer
    // may no longer be valid.
    const std::string why = what;
    // Removes the handler of the previous wait. Without this, each tick would run the old and the
    // new lambda, and the time would be counted twice.
    disconnect(mPictureWait, nullptr, this, nullptr);
    connect(mPictureWait, &VXTickTimer::timeout, this, [this, why] {
        gPictureWaited += kPictureWaitStep;
        const bool done = dataSaveIsFinished();
        // Reaching the limit ends the wait even with pictures unfinished, so closing and power-off
        // are delayed but never blocked. With a step of 100 and a limit of 1000, for instance, the
        // tenth tick would go on regardless.
        if (!done && gPictureWaited < kPictureWaitLimit)
            return;
        mPictureWait->stop();
        if (!done)
            LOG_EVENT(L"Titler", 400,
                      QStringLiteral("%1: the title pictures are still being written after %2 s; going on")
                          .arg(QString::fromStdString(why))
                          .arg(kPictureWaitLimit / 1000)
                          .toStdWString(),
                      4);
        // The queue is emptied into a local before anything runs. A continuation may call
        // whenPicturesWritten again, and a push into the vector being iterated would invalidate
        // the loop; the timer is already stopped, so such a call can start a new wait.
        std::vector<std::function<void()>> run;
        run.swap(pictureWaiters());
        for (auto& f : run)
            f();
    });
    mPictureWait->start();
}

// --- views' state, by name --------------------------------------------------------------------------------

bool TitlerWindow::ask(QWidget* view, const char* method, bool fallback) const {
    // The fallback stands for a null view, a placeholder and a failed call alike, so callers
    // should pick the answer that suits a view that is not there.
    bool result = fallback;
    if (!view || TitlerViews::isPlaceholder(view))
        return fallback;
    if (!QMetaObject::invokeMethod(view, method, Qt::DirectConnection, Q_RETURN_ARG(bool, result)))
        return fallback;
    return result;
}

// Gives an empty string when there is no real list or the call fails; callers that need a folder
// test for that.
QString TitlerWindow::archiveListPath() const {
    QString path;
    if (mArchiveList && !TitlerViews::isPlaceholder(mArchiveList))
        QMetaObject::invokeMethod(mArchiveList, "getCurrentPath", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, path));
    return path;
}

// In screen coordinates, because eventFilter compares it with the global position of a press or
// touch. mArchiveList must be set; its position and size are read without asking the view anything
// by name.
QRect TitlerWindow::archiveListScreenRect() const {
    return QRect(mArchiveList->mapToGlobal(QPoint(0, 0)), mArchiveList->size());
}

// Move mode and the tool pop-ups raise and drop the same lock type, 2, through this one function.
void TitlerWindow::sendAPPEvent(bool on) {
    if (mAppEvents)
        mAppEvents->sendAPPEvent(APPEventDefine::LOCKTYPE(2), on);
}

// --- showing ------------------------------------------------------------------------------------------

void TitlerWindow::showTitlerWindow(titler_paramter paramter) {
    // Does nothing while the window is up, so a second request cannot disturb the title being
    // edited. The type then decides what opens: 0 the given path, 1 the folder dialog, anything
    // else just the window.
    if (!isHidden())
        return;
    show();
    activateWindow();
    raise();
    if (mMessages) {
        mMessages->changeTopWindow(MessageDefine::_emTopWindow(1));
        mMessages->setMessageMainWindow(this);
    }
    mScene->setModuleInfo(mModuleInfo);
    call(mTemplatePicker, "setModuleInfo", Q_ARG(int, mModuleInfo));
    call(mTextToolsPanel, "setModuleInfo", Q_ARG(int, mModuleInfo));
    call(mTextToolsPanel, "initTextToolsPanel");

    // Puts the buttons back to their normal state first, since an earlier request of type 0 may
    // have left them off. The switch below then turns off what this request does not allow.
    mToolsBar->setFolderButtonEnabled(true);
    call(mFolderPicker, "setDuplicateButtonEnabled", Q_ARG(bool, false));
    call(mFolderPicker, "setCreateFolderButtonEnabled", Q_ARG(bool, true));
    call(mFolderPicker, "setCancelButtonEnabled", Q_ARG(bool, true));
    call(mFolderPicker, "showSoftKeyboard");

    switch (paramter.type) {
    case 0:
        // Remembered beyond this call: refreshArchiveList uses it to keep the buttons off, and
        // closeTitlerWindow to decide whether message 115 may be needed.
        mRequest = true;
        mToolsBar->setFolderButtonEnabled(false);
        call(mFolderPicker, "setDuplicateButtonEnabled", Q_ARG(bool, false));
        call(mFolderPicker, "setCreateFolderButtonEnabled", Q_ARG(bool, false));
        refreshArchiveList(QString::fromStdWString(paramter.path));
        break;
    case 1:
        mRequest = false;
        if (mEditContext)
            mEditContext->setITitlerNoCallBack("the sub panel opened the titler");
        call(mFolderPicker, "updateTreeView");
        showFolderDialog();
        break;
    default:
        mRequest = false;
        break;
    }
    // The window may be hidden again by now: refreshArchiveList hides it for a path it refuses or
    // cannot find, and slotCancelClicked can hide it too. The steps below are meant for a visible
    // window.
    if (isHidden())
        return;
    if (mMessagePending && mMessages) {
        // Cleared before posting, so the stored text is shown once and not again at the next
        // opening.
        mMessagePending = false;
        mMessages->postMessage(MessageDef::Message_ID(107), mMessageText);
    }
    if (mSystemSetup)
        mSystemSetup->getInputLanguage();
    emitFontListForModule();
}

// An empty path leads to the folder dialog. A folder is listed, a file is listed through its
// folder, and a path that is refused or does not exist hides the window again.
void TitlerWindow::refreshArchiveList(const QString& path) {
    if (path.isEmpty()) {
        call(mFolderPicker, "updateTreeView");
        // Re-reading the tree sets the dialog's buttons for its selection, New Folder on among them: a
        // request of the main panel keeps Duplicate and New Folder off as it asked.
        if (mRequest) {
            call(mFolderPicker, "setDuplicateButtonEnabled", Q_ARG(bool, false));
            call(mFolderPicker, "setCreateFolderButtonEnabled", Q_ARG(bool, false));
        }
        showFolderDialog();
        return;
    }
    // Titles are written and deleted where the list shows them: only a folder or file of the title
    // library is opened.
    const std::wstring root = PathManagerEx::getInstance()->getTitleResourcesPath();
    // An empty root refuses every path, so a missing library setting does not lift the
    // restriction.
    if (root.empty() || !PathGuard::isWithin(root, path.toStdWString())) {
        LOG_EVENT(L"Titler", 400,
                  L"the edit path is outside the title folder, refused: " + path.toStdWString(), 4);
        hide();
        return;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        call(mArchiveList, "refreshArchiveList", Q_ARG(QString, path));
    } else if (info.isFile()) {
        // Splits at the last slash: for "/titles/news/a.xml" cut is 12, so the folder is
        // "/titles/news" and the file name "a.xml".
        const int cut = path.lastIndexOf(QLatin1Char('/'));
        call(mArchiveList, "refreshArchiveListInFile", Q_ARG(QString, path.left(cut)),
             Q_ARG(QString, path.mid(cut + 1)));
    } else {
        hide();
    }
}

// The backdrop is raised before the picker so that the picker ends up above it. As "exec" is
// called directly, the backdrop is hidden only after that call returns. The placeholder test comes
// first, or the backdrop would be shown with no dialog over it.
void TitlerWindow::showFolderDialog() {
    if (TitlerViews::isPlaceholder(mFolderPicker)) {
        qDebug() << "TitlerWindow: no folder picker is plugged in; the folder dialog is skipped";
        return;
    }
    mDialogBackdrop->show();
    mDialogBackdrop->raise();
    mFolderPicker->setWindowModality(Qt::WindowModal);
    mFolderPicker->raise();
    mFolderPicker->activateWindow();
    call(mFolderPicker, "exec");
    mDialogBackdrop->hide();
}

void TitlerWindow::openFolderDialog() {
    call(mArchiveList, "stopTapAndHoldTimer");
    if (isHidden())
        return;
    // Tells slotCancelClicked that the dialog was opened from a working titler, so that cancelling
    // it does not close the window too.
    mFolderDialog = true;
    // Selection and empty items go before the thumbnail is made, so the picture is taken of the
    // tidied scene; only then is the list told to synchronize with its folder.
    tidyEditing(true, true);
    mScene->slotMakeSceneThumnail();
    bool hasItems = false;
    if (mArchiveList && !TitlerViews::isPlaceholder(mArchiveList))
        QMetaObject::invokeMethod(mArchiveList, "hasItems", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, hasItems));
    // Cancel is offered only when the list has items to return to. Without a real list, hasItems
    // stays false and the button is off.
    call(mFolderPicker, "setCancelButtonEnabled", Q_ARG(bool, hasItems));
    call(mArchiveList, "synchronizationFolderFile");
    clearUndoStack();
    call(mFolderPicker, "updateTreeView");
    const QString path = archiveListPath();
    // Passes the last part of the path, "news" for "/titles/news". For an empty path lastIndexOf
    // gives -1, so mid(0) yields an empty name.
    call(mFolderPicker, "setCurrentFolderName",
         Q_ARG(QString, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)));
    showFolderDialog();
    mToolsBar->setFolderButtonRest();
}

void TitlerWindow::showTemplateDialogOnUser() {
    // Chosen beforehand, because showTemplateDialog does not return until the picker's "exec"
    // does.
    call(mTemplatePicker, "showUserTemplateTab");
    showTemplateDialog();
}

void TitlerWindow::showTemplateDialog() {
    // Released ahead of the placeholder test, so the lock is dropped even when no picker can be
    // shown.
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
    if (TitlerViews::isPlaceholder(mTemplatePicker))
        return;
    mDialogBackdrop->show();
    mDialogBackdrop->raise();
    // Read once before "exec" and used again afterwards, so the opacity widget switched on here is
    // switched off again even if the folder picker's visibility changes in between.
    const bool folderUp = !mFolderPicker->isHidden();
    if (folderUp)
        call(mFolderPicker, "showOpacityWidget", Q_ARG(bool, true));
    mTemplatePicker->setWindowModality(Qt::WindowModal);
    mTemplatePicker->raise();
    mTemplatePicker->activateWindow();
    // Clears the result of an earlier run, so that isSelectedItem below speaks for this run alone.
    call(mTemplatePicker, "setSelectedItem", Q_ARG(bool, false));
    call(mTemplatePicker, "exec");
    if (folderUp) {
        call(mFolderPicker, "showOpacityWidget", Q_ARG(bool, false));
        // With the folder picker underneath, the backdrop goes only if a template was selected.
        // Otherwise the folder dialog is kept and still needs the backdrop behind it.
        if (ask(mTemplatePicker, "isSelectedItem", false))
            mDialogBackdrop->hide();
        else
            call(mFolderPicker, "setKeepFolderDialog");
    } else {
        mDialogBackdrop->hide();
    }
}

// --- closing ------------------------------------------------------------------------------------------

void TitlerWindow::closeTitlerWindow() {
    call(mArchiveList, "stopTapAndHoldTimer");
    const QString path = archiveListPath();
    // The selection is cleared before the thumbnail is made, so that it does not appear in the
    // picture.
    mScene->clearItemsSelectionAndFocus();
    mScene->slotMakeSceneThumnail();
    clearUndoStack();
    call(mTextToolsPanel, "setSignalValue", Q_ARG(bool, false));
    call(mArchiveList, "synchronizationFolderFile");
    call(mTextToolsPanel, "initTextToolsPanel");
    if (!path.isEmpty() && mEditTitler)
        mEditTitler->editFolderEndStatus(path);
    mToolsBar->resetToDefaultState();
    // slotShowCanvasBG takes its choice from an action's data, so a temporary action carries the
    // value 2. It lives only until this function ends.
    QAction checker(nullptr);
    checker.setData(2);
    mScene->slotShowCanvasBG(&checker);
    whenPicturesWritten("close", [this] {
        // Here the window stays open after posting the message, and the closing is finished when
        // that message is closed.
        if (mRequest && mEditContext && mEditContext->isMainNeedMsg()) {
            if (mMessages)
                mMessages->postMessage(MessageDef::Message_ID(115));
            mEditContext->setITitlerNoCallBack("message 115");
            return;
        }
        closeTitlerMainWindow();
    });
}

// Reacts to message 115 only, and only while the window is up; a late notice after the window has
// gone is ignored. Nothing else in param is looked at.
void TitlerWindow::continueCloseTitler(MessageDefine::tagCloseParam param) {
    if (!isHidden() && param.messageID == 115)
        closeTitlerMainWindow();
}

void TitlerWindow::closeTitlerMainWindow() {
    // Taken before cleanArchiveList below empties the list, because the path is the result sent to
    // the caller at the end.
    const QString path = archiveListPath();
    if (mRealClose) {
        close();
    } else {
        // The hidden window is used again for the next request, so the folder name, scene, list
        // and copied archive are cleared to keep this session's content out of it.
        call(mFolderPicker, "setCurrentFolderName", Q_ARG(QString, QString()));
        hide();
        mScene->clear();
        call(mArchiveList, "cleanArchiveList");
        call(mArchiveList, "clearCopyArchive");
    }
    mFolderDialog = false;
    if (mInputContext)
        mInputContext->simpleCloseSoftKeyBoardWindow();
    if (mEditContext) {
        // The result is sent first, and only then is the request marked as closed.
        mEditContext->sentITitlerCallBack(path.toStdWString());
        mEditContext->setITitlerNoCallBack("closed");
    }
    if (mMessages)
        mMessages->changeTopWindow(MessageDefine::_emTopWindow(2));
}

// Cancel has two meanings. If openFolderDialog opened the dialog, only the flag is reset and the
// titler stays; otherwise the window itself is closed or hidden and the request ends.
void TitlerWindow::slotCancelClicked() {
    if (!mFolderDialog) {
        if (mRealClose) {
            close();
        } else {
            call(mFolderPicker, "setCurrentFolderName", Q_ARG(QString, QString()));
            hide();
            qDebug() << "TitlerWindow::slotCancelClicked";
            if (mInputContext)
                mInputContext->simpleCloseSoftKeyBoardWindow();
        }
    }
    mFolderDialog = false;
    // Kept by showEvent and hideEvent. Still true here means that just the dialog was cancelled,
    // so the request must stay open and the folder's editing status must not be ended.
    if (WINDOW_IS_SHOWN)
        return;
    if (mEditContext)
        mEditContext->setITitlerNoCallBack("cancelled");
    if (mMessages)
        mMessages->changeTopWindow(MessageDefine::_emTopWindow(2));
    const QString path = archiveListPath();
    if (!path.isEmpty() && mEditTitler)
        mEditTitler->editFolderEndStatus(path);
}

// The titler also leaves its event loop: hidden, closing the window alone would leave the process
// running and the back-end's power-off waiting out its bound for the titler to go.
void TitlerWindow::slotPowerOff() {
    // Quitting waits for the pictures as closing does, with the same upper bound, so a title being
    // written gets its chance to finish.
    whenPicturesWritten("power-off", [this] {
        close();
        QCoreApplication::quit();
    });
}

// --- tidying the editing state ----------------------------------------------------------------------------

void TitlerWindow::tidyEditing(bool deleteEmpty, bool trace) {
    if (mScene->itemIsEditorInteraction()) {
        mScene->clearItemsSelectionAndFocus();
        if (deleteEmpty)
            mScene->slotDeleteEmptyItems();
        mScene->disableTextPropertyArea();
        if (trace)
            qDebug() << "hideSoftWareWithDeleteEmptyItems";
    } else if (mScene->itemIsSelectionMode()) {
        mScene->clearItemsSelectionMode();
        if (deleteEmpty)
            mScene->slotDeleteEmptyItems();
        mScene->disableTextPropertyArea();
    }
    if (mInputContext)
        mInputContext->dummyCloseSoftKeyBoardWindow();
}

void TitlerWindow::hideSoftWareWithDeleteEmptyItems() {
    tidyEditing(true, true);
}

// The gentler variant, used by eventFilter for a release on the archive list: empty items survive.
void TitlerWindow::hideSoftWareWithOutDeleteEmptyItems() {
    tidyEditing(false, false);
}

void TitlerWindow::pressDelectButton() {
    // The selected items must go first, because the tidying that follows clears the selection.
    mScene->deleteSelectedItems();
    hideSoftWareWithDeleteEmptyItems();
}

void TitlerWindow::slotCanvasButtonClicked(QAction*) {
    hideSoftWareWithDeleteEmptyItems();
}

void TitlerWindow::listWidgetReleasedEvent(VXBaseItemWidget* item, QPoint point,
                                           VXScrollViewerWidget* viewer) {
    // Editing is ended before the list handles the release, so whatever the list does next starts
    // from a tidied scene.
    hideSoftWareWithDeleteEmptyItems();
    if (mArchiveList && !TitlerViews::isPlaceholder(mArchiveList))
        QMetaObject::invokeMethod(mArchiveList, "itemReleasedEvent", Qt::DirectConnection,
                                  Q_ARG(VXBaseItemWidget*, item), Q_ARG(QPoint, point),
                                  Q_ARG(VXScrollViewerWidget*, viewer));
}

// widgetAt returns the innermost widget, which for a graphics view is usually its viewport, so the
// parents are searched as well. With the cursor over no widget of this application the loop does
// not run and the answer is false.
bool TitlerWindow::cursorOverGraphicsView() const {
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    for (QWidget* w = under; w; w = w->parentWidget())
        if (qobject_cast<QGraphicsView*>(w))
            return true;
    return false;
}

void TitlerWindow::slotDeleteEmptyItems() {
    if (!cursorOverGraphicsView())
        mScene->slotDeleteEmptyItems();
}

void TitlerWindow::mousePressEvent(QMouseEvent* event) {
    qDebug() << "#POS#:" << QApplication::widgetAt(QCursor::pos()) << QCursor::pos() << event->pos()
             << event->globalPos();
    // A press in the text tools area or on the canvas belongs to the current edit and must not end
    // it. The rectangle is compared in window coordinates.
    if (!TEXTTOOLS_PRESS_RECT.contains(event->pos()) && !cursorOverGraphicsView())
        hideSoftWareWithDeleteEmptyItems();
    QMainWindow::mousePressEvent(event);
}

// Only stores the message; showTitlerWindow posts it the next time the window opens.
void TitlerWindow::setHasMessageToShowInformation(bool isNeedShow, QString defaultFont) {
    mMessagePending = isNeedShow;
    mMessageText = defaultFont;
}

// --- move mode ----------------------------------------------------------------------------------------

void TitlerWindow::editAndDoneButtonClicked() {
    // An event with neither commit nor preedit text clears a composition still under way in the
    // focused widget before the mode changes.
    QInputMethodEvent commit;
    if (QWidget* focus = QApplication::focusWidget())
        QApplication::sendEvent(focus, &commit);
    mMoveButton->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220); font:20px;"));
    // mMoveOff is true while the mode is off, so this branch turns it on. The flag changes only
    // after the signal, so a directly connected slot still sees the old value.
    if (mMoveOff) {
        mMoveButton->setText(tr("Done"));
        mMoveButton->changeButtonState(BUTTON_STATE_SELECTED);
        mMoveButton->setSelected(true);
        sendAPPEvent(true);
        emit moveButtonClicked(true);
        mMoveOff = false;
    } else {
        mMoveButton->setText(tr("Move"));
        mMoveButton->changeButtonState(BUTTON_STATE_REST);
        mMoveButton->setSelected(false);
        sendAPPEvent(false);
        emit moveButtonClicked(false);
        mMoveOff = true;
    }
}

// The test matters because the function called is a toggle: with the mode already off it would
// switch it on.
void TitlerWindow::slotChangeDoneToMoveMode() {
    if (!mMoveOff)
        editAndDoneButtonClicked();
}

// Unlike the toggle, this ends in the off state whatever the state was, so repeated calls do no
// harm. Unless sendAlways is set, a window that is not visible leaves the lock alone.
void TitlerWindow::leaveMoveMode(bool sendAlways) {
    mMoveButton->setText(tr("Move"));
    mMoveButton->changeButtonState(BUTTON_STATE_REST);
    mMoveButton->setSelected(false);
    if (sendAlways || isVisible())
        sendAPPEvent(false);
    emit moveButtonClicked(false);
    mMoveOff = true;
}

void TitlerWindow::slotCancelArchiveListMoveMode() {
    leaveMoveMode(false);
}

void TitlerWindow::moveButtonPressed() {
    // The pressed look follows the selected state, which is set while move mode is on: "Done" gets
    // the selected-pressed look, "Move" the plain one. moveButtonReleased undoes it by the same
    // test.
    mMoveButton->changeButtonState(mMoveButton->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                             : BUTTON_STATE_PRESSED);
}

void TitlerWindow::moveButtonReleased() {
    mMoveButton->changeButtonState(mMoveButton->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
}

// --- pop-up lock ----------------------------------------------------------------------------------------

void TitlerWindow::slotShowEdgeSlider(bool isShow) {
    // This and the next three slots tie the lock to a pop-up of the tools: raised when it shows,
    // dropped when it goes.
    sendAPPEvent(isShow);
}
void TitlerWindow::slotShowCanvasMenu(bool isShow) {
    sendAPPEvent(isShow);
}
void TitlerWindow::slotShowFontFamilyComboxList(bool isShow) {
    sendAPPEvent(isShow);
}
void TitlerWindow::slotShowFontSizeComboxList(bool isShow) {
    sendAPPEvent(isShow);
}

// The four hide slots close their pop-up in any case but drop the lock only while this window is
// visible, so a hidden titler does not touch it.
void TitlerWindow::slotHideEdgeSlider() {
    call(mTextToolsPanel, "hideEdgeSlider");
    if (isVisible())
        sendAPPEvent(false);
}

void TitlerWindow::slotHideCanvasMenu() {
    mToolsBar->hideCanvasMenu();
    if (isVisible())
        sendAPPEvent(false);
}

void TitlerWindow::slotHideFontFamilyComboxList() {
    call(mTextToolsPanel, "hideFontFamilyComboxList");
    if (isVisible())
        sendAPPEvent(false);
}

void TitlerWindow::slotHideFontSizeComboxList() {
    call(mTextToolsPanel, "hideFontSizeComboxList");
    if (isVisible())
        sendAPPEvent(false);
}

// --- input filter -----------------------------------------------------------------------------------------

bool TitlerWindow::eventFilter(QObject* watched, QEvent* event) {
    // While the list reports a move of its own, nothing is filtered, not even a press outside the
    // list. Returning false passes an event on; true swallows it.
    if (ask(mArchiveList, "getMoveState", false))
        return false;
    const QEvent::Type type = event->type();
    // The move button is exempt: if a press on "Done" ended the mode here, the click that follows
    // would toggle it straight back on.
    if (!mMoveOff && watched != mMoveButton) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::Wheel) {
            const QPoint at = type == QEvent::Wheel
                                  ? static_cast<QWheelEvent*>(event)->globalPosition().toPoint()
                                  : static_cast<QMouseEvent*>(event)->globalPos();
            // A press or wheel turn outside the list ends move mode and is swallowed, so it does
            // not also act on the widget beneath. Inside the list it goes on as usual.
            if (!archiveListScreenRect().contains(at)) {
                slotCancelArchiveListMoveMode();
                return true;
            }
        } else if (type == QEvent::TouchBegin) {
            const auto* touch = static_cast<QTouchEvent*>(event);
            // Only the first touch point decides, and first() needs a non-empty list.
            if (!touch->touchPoints().isEmpty() &&
                !archiveListScreenRect().contains(touch->touchPoints().first().screenPos().toPoint())) {
                slotCancelArchiveListMoveMode();
                return true;
            }
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) {
        // A press in a menu must not reset the operation item before the menu has handled its
        // choice.
        if (qobject_cast<QMenu*>(watched))
            return false;
        resetOperationItem();
    }
    if (type == QEvent::MouseButtonRelease && mArchiveList && watched == mArchiveList)
        hideSoftWareWithOutDeleteEmptyItems();
    // Sliders are let through before the touch block below; otherwise the edge slider could not be
    // dragged by touch while it is shown.
    if (!watched || qobject_cast<QSlider*>(watched))
        return false;
    // While the edge slider is up, touches elsewhere are swallowed from begin to end, and the end
    // of a touch is reported to the tools panel unless the slider's tip state is set. Mouse events
    // still pass.
    if (ask(mTextToolsPanel, "edgeToolBoxSliderIsShown", false)) {
        if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate)
            return true;
        if (type == QEvent::TouchEnd) {
            if (!ask(mTextToolsPanel, "getEdgeSliderTipState", false))
                call(mTextToolsPanel, "slotCanvasSceneMouseTouched");
            return true;
        }
    }
    return false;
}

// --- masks ------------------------------------------------------------------------------------------------

void TitlerWindow::showMainMessageMaskWidget(bool isShow) {
    // Made on first use and kept for later calls.
    if (!mMessageMask) {
        mMessageMask = makeMask(true);
        mMessageMask->setFocusPolicy(Qt::NoFocus);
    }
    if (isShow) {
        // Fitted to the window at each showing, as the window may have been resized while the mask
        // was hidden.
        mMessageMask->setGeometry(rect());
        mMessageMask->raise();
        mMessageMask->show();
        setAttribute(Qt::WA_AcceptTouchEvents, false);
    } else {
        mMessageMask->hide();
        // Touch input stays off if the dialog mask is still up, since that mask needs it off as
        // well.
        if (!mDialogMask || !mDialogMask->isVisible())
            setAttribute(Qt::WA_AcceptTouchEvents, true);
    }
}

void TitlerWindow::showMainDialogMaskWidget(bool isShow) {
    if (!mDialogMask) {
        mDialogMask = makeMask(false);
        mDialogMask->setFocusPolicy(Qt::NoFocus);
    }
    if (isShow) {
        mDialogMask->setGeometry(rect());
        mDialogMask->raise();
        mDialogMask->show();
        setAttribute(Qt::WA_AcceptTouchEvents, false);
    } else {
        mDialogMask->hide();
        setAttribute(Qt::WA_AcceptTouchEvents, true);
    }
}

// Masks the main window and at most one view over it. The order is the colour palette, then the
// template picker, then the folder picker, so with both pickers open the template picker, which
// opens above the folder picker, gets the mask.
void TitlerWindow::slotShowMessageMaskWidget(bool isShow) {
    if (!isVisible())
        return;
    showMainMessageMaskWidget(isShow);
    if (ask(mTextToolsPanel, "isColorPaletteShow", false))
        call(mTextToolsPanel, "showMessageMaskWidget", Q_ARG(bool, isShow));
    else if (!TitlerViews::isPlaceholder(mTemplatePicker) && !mTemplatePicker->isHidden())
        call(mTemplatePicker, "showMessageMaskWidget", Q_ARG(bool, isShow));
    else if (!TitlerViews::isPlaceholder(mFolderPicker) && !mFolderPicker->isHidden())
        call(mFolderPicker, "showMessageMaskWidget", Q_ARG(bool, isShow));
}

void TitlerWindow::slotShowDialogMaskWidget(bool isShow) {
    if (!isVisible())
        return;
    showMainDialogMaskWidget(isShow);
    // Same order of precedence as for the message mask.
    if (ask(mTextToolsPanel, "isColorPaletteShow", false))
        call(mTextToolsPanel, "showDialogMaskWidget", Q_ARG(bool, isShow));
    else if (!TitlerViews::isPlaceholder(mTemplatePicker) && !mTemplatePicker->isHidden())
        call(mTemplatePicker, "showDialogMaskWidget", Q_ARG(bool, isShow));
    else if (!TitlerViews::isPlaceholder(mFolderPicker) && !mFolderPicker->isHidden())
        call(mFolderPicker, "showDialogMaskWidget", Q_ARG(bool, isShow));
}

// --- painting and visibility ------------------------------------------------------------------------------

void TitlerWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    QPainter painter(this);
    // Both frames are prepared in resizeEvent, so painting only has to copy them.
    painter.drawPixmap(8, 8, mPanelFrame);
    painter.drawPixmap(12, 61, mListFrame);
    painter.drawImage(STARTPOINT_OF_CANVASSCENE_BG, QImage(QStringLiteral(":/PanelBG/Titler_Canvas")));
    painter.drawImage(VSEPARATOR_RECT, QImage(QStringLiteral(":/Separator_V")));
    const QImage h(QStringLiteral(":/Separator_H"));
    painter.drawImage(HSEPARATOR_TOP_RECT, h);
    painter.drawImage(HSEPARATOR_BOTTOM_RECT, h);
}

void TitlerWindow::resizeEvent(QResizeEvent* event) {
    mListFrame = DrawBoundingRectangle().paintBoundingRectangle(2);
    mPanelFrame = DrawBoundingRectangle().paintBoundingRectangle(1);
    // The widget already has its new geometry when this event arrives, so listeners receive the
    // current values.
    emit titlerWindowGeometry(geometry());
    QMainWindow::resizeEvent(event);
}

void TitlerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Set from the event rather than beside the calls to show() and hide(), so the flag follows
    // whichever path changes the visibility; slotCancelClicked relies on it.
    WINDOW_IS_SHOWN = true;
}

void TitlerWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    WINDOW_IS_SHOWN = false;
}
