// The main window's part of a take: TAKE, CUT and the hardware TAKE key, the transition-rate list,
// direct mode entered from the PGM view, and the two touch masks (the take mask while a transition
// runs, the dimming dialog mask while the add-source or media dialog is open).
//
// A take whose end never arrives (a notice lost while the back-end restarted) would leave the take
// mask up for good and the panel frozen: the clock tick lowers it once the chosen rate plus 10 s has
// passed, with a log line, and TAKE goes back to rest.
#include <mainpanelshell/MainWindow.h>

#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/INextController.h>
#include <mainpanelshell/MainPanelViews.h>

#include <mainpanelvideo/GLNextVideoView.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxlock/APPEventFilter.h>
#include <vxlock/IAPPEventLockPeer.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLockObject.h>

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QPainter>

#include <syslog.h>

namespace {

// Added to the rate of the running take to get the time limit in checkTakeTimeout: a 1.5 s take
// may last 11500 ms, and a cut, which counts as rate 0, 10000 ms.
constexpr int kTakeWatchSlackMs = 10000;

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// The window is the Qt parent and so owns the mask. The size is taken once, here, and does not
// follow a later resize. The mask takes no focus, so showing it does not pull the keyboard away
// from the widget in use.
QWidget* newMask(QWidget* window, const QColor& background) {
    auto* m = new QWidget(window);
    m->resize(window->size());
    m->setFocusPolicy(Qt::NoFocus);
    QPalette p = m->palette();
    // The colour is set for all three groups so that the mask looks the same when the window is
    // inactive or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(group, QPalette::Window, background);
    m->setPalette(p);
    // A fully transparent mask paints nothing: what lies under it stays as it is drawn.
    m->setAutoFillBackground(background.alpha() != 0);
    m->hide();
    m->raise();
    return m;
}

} // namespace

// Works once: after the first success mTakeReady makes later calls return at once. Without a view
// manager the flag stays false, so the next take, cut or direct-mode entry tries again.
void MainWindow::setTakeReady() {
    if (mTakeReady || !mVideoViewManager)
        return;
    mVideoViewManager->setVideoViewsTake(true);
    mTakeReady = true;
}

// Gives seconds. With no list, nothing selected (index -1) or an index past 2 the result is 0.0;
// with the factory rates, index 1 gives 1.5.
float MainWindow::currentRate() const {
    const int i = mTransRateList ? mTransRateList->currentIndex() : -1;
    return i >= 0 && i < 3 ? mRates[i] : 0.0f;
}

void MainWindow::slotTakeButtonPressed() {
    mTakeButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void MainWindow::slotOnClickTake(bool outside) {
    if (!isVisible() || !mNextController) {
        // Nothing to take with: the press's look must not stay on the button.
        if (mTakeButton->getButtonState() == BUTTON_STATE_PRESSED)
            mTakeButton->changeButtonState(BUTTON_STATE_REST);
        return;
    }
    // With outside set the press is dropped: the button returns to rest and the controller is told
    // nothing.
    if (outside) {
        mTakeButton->changeButtonState(BUTTON_STATE_REST);
        mTakeButton->setSelected(false);
        return;
    }
    setTakeReady();
    // The mask goes up before the controller is told to take. slotTakeStop ignores an end that
    // arrives while no take mask is visible, so an end that came first would be lost and the mask
    // would stay until the timeout.
    modelWindowForTake();
    mNextController->tapTake();
    callPane(mSceneInput, "updateGUITally");
    LOG_USER_OPERATE("Transition", 200, "Tap Take Button");
}

// Common start for TAKE, the hardware key and a take begun in direct mode. It only sets the
// window's state; telling the next controller to take is left to the caller.
void MainWindow::modelWindowForTake() {
    // Has to come first: the start time below is recorded only if the mask is already visible.
    updateTakeWidgetState(true);
    // The take watch: the transition of the chosen rate ends well before this.
    mTakeRate = currentRate();
    // A child of a hidden window is not visible either, so no start is recorded then and -1 keeps
    // the timeout out of play.
    mTakeStartedAt = mTakeMask && mTakeMask->isVisible() ? clockNow() : -1;
    if (mMainController)
        mMainController->takeStart();
    setTextColour(mTakeButton, QColor(220, 220, 220));
    mTakeButton->changeButtonState(BUTTON_STATE_SELECTED);
}

void MainWindow::slotDirectModeTakeStart() {
    modelWindowForTake();
}

// The visible take mask serves as the sign that a take is running, so a second end, or one that
// arrives after the timeout has already lowered the mask, changes nothing.
void MainWindow::slotTakeStop() {
    if (!mTakeMask || !mTakeMask->isVisible())
        return;
    if (mMainController)
        mMainController->takeFinished();
    updateTakeWidgetState(false);
    mTakeButton->setSelected(false);
    // In direct mode TAKE must stay disabled after the transition; returning it to rest here would
    // undo what disableUpdatePGM set.
    if (mDirectMode) {
        mTakeButton->setEnabled(false);
        mTakeButton->changeButtonState(BUTTON_STATE_DISABLED);
        mTakeButton->setStyleSheet(QStringLiteral("color:rgb(40,40,40)"));
    } else {
        mTakeButton->changeButtonState(BUTTON_STATE_REST);
        setTextColour(mTakeButton, Qt::black);
    }
}

// Does nothing while mTakeStartedAt is negative. Exactly at the limit it still waits: at 2.0 s the
// limit is 12000 ms, and the first tick that measures 12001 ms or more acts.
void MainWindow::checkTakeTimeout() {
    if (mTakeStartedAt < 0 || !mTakeMask || !mTakeMask->isVisible())
        return;
    const qint64 limit = static_cast<qint64>(mTakeRate * 1000.0f) + kTakeWatchSlackMs;
    if (clockNow() - mTakeStartedAt <= limit)
        return;
    LOG_EVENT(LOG_WARNING, "[MainWindow][checkTakeTimeout]", 2,
              "the end of the take did not come within %lld ms; the take mask is lowered",
              static_cast<long long>(limit));
    // The normal end path is used, so the controller, views and buttons are reset as for a real
    // end. It also sets the start time back to -1, so the warning is logged once per take.
    slotTakeStop();
}

void MainWindow::slotHardwareTake() {
    // A list open on any panel closes before the hardware button takes, on this panel too.
    restoreOriginalEverywhere();
    // The disabled state carries direct mode and the effect rule, since both disable TAKE through
    // setTakeControlsEnabled.
    if (!canTakeByHardware() || !isVisible() || !mNextController ||
        mTakeButton->getButtonState() == BUTTON_STATE_DISABLED)
        return;
    setTakeReady();
    modelWindowForTake();
    mNextController->tapTake();
    callPane(mSceneInput, "updateGUITally");
}

void MainWindow::restoreOriginalEverywhere() {
    if (IAPPEventLockPeer* peer = APPEventFilter::lockPeer())
        peer->informRestoreOriginal(static_cast<APPEventDefine::EventRevicer>(4));
}

// The hardware key does not pass through the widgets, so the masks that stop a touch cannot stop
// it. Each state that blocks the on-screen button therefore has to be tested here, starting with a
// take that is still running.
bool MainWindow::canTakeByHardware() {
    if (mTakeMask && mTakeMask->isVisible())
        return false;
    IMainMessageController* messages = IMainMessageController::getInstance();
    if (!messages || !messages->GetMianIsTop())
        return false;
    if (mDialogMaskShown || mMessageMaskShown)
        return false;
    // The add-source and media-file dialogs come with the scene and input pane.
    if (MainPanelViews::addDialogOpen())
        return false;
    if (QApplication::activePopupWidget())
        return false;
    return true;
}

void MainWindow::slotCutButtonPressed() {
    mCutButton->changeButtonState(BUTTON_STATE_PRESSED);
}

// A cut is run as a transition of zero length: both controllers get the zero-length settings
// before tapCut, and the operator's chosen rate is put back afterwards.
void MainWindow::slotCutButtonReleased(bool outside) {
    mCutButton->changeButtonState(BUTTON_STATE_REST);
    if (!mNextController || outside)
        return;
    mNextController->setTransitionSpeed(-1);
    setTakeReady();
    if (mMainController) {
        mMainController->takeStart();
        mMainController->setTransSpeed(0.0f);
    }
    mNextController->tapCut();
    // Restores the main controller's speed from the list; otherwise the next take would still have
    // the 0.0 of the cut.
    if (mMainController)
        mMainController->setTransSpeed(currentRate());
    // Replaces the -1 sent above with the index selected in the list.
    slotChangButtonState();
    updateTakeWidgetState(true);
    // With rate 0 the time limit for the cut is the slack alone.
    mTakeRate = 0.0f;
    mTakeStartedAt = mTakeMask && mTakeMask->isVisible() ? clockNow() : -1;
    setTextColour(mTakeButton, QColor(220, 220, 220));
    mTakeButton->changeButtonState(BUTTON_STATE_SELECTED);
    callPane(mSceneInput, "updateGUITally");
    LOG_USER_OPERATE("Transition", 200, "Tap Cut Button");
}

namespace {
// The list's rates before the back-end tells any; an entry the back-end holds as unset (a negative part,
// tenths past 9) keeps its factory rate, as the back-end runs it.
constexpr float kFactoryRates[3] = {1.0f, 1.5f, 2.0f};

// The second part counts tenths: 1 and 5 give 1.5 s. A second part of 10 is refused and gives the
// entry's factory rate. The entry must be 0 to 2, as it is used as an array index unchecked.
float rateSeconds(int entry, tagTranslationRateNumber rate) {
    if (rate.iRateFront < 0 || rate.iRateBack < 0 || rate.iRateBack > 9)
        return kFactoryRates[entry];
    return static_cast<float>(rate.iRateFront) + static_cast<float>(rate.iRateBack) / 10.0f;
}
} // namespace

// Stores the rate first, then updates the text if the list already has that row. The main
// controller is told only when the changed entry is the selected one; another entry's rate reaches
// it once that entry is chosen.
void MainWindow::setRate(int entry, tagTranslationRateNumber rate) {
    mRates[entry] = rateSeconds(entry, rate);
    if (entry < mTransRateList->count())
        mTransRateList->setItemText(entry, QString::asprintf("%.1f", mRates[entry]));
    if (entry == mTransRateList->currentIndex() && mMainController)
        mMainController->setTransSpeed(mRates[entry]);
}

void MainWindow::slotLeftTransRate(tagTranslationRateNumber rate) {
    setRate(0, rate);
}

void MainWindow::slotMiddleTransRate(tagTranslationRateNumber rate) {
    setRate(1, rate);
}

void MainWindow::slotRightTransRate(tagTranslationRateNumber rate) {
    setRate(2, rate);
}

// The stored setup's rates replace the list's own; the PGM monitor's place follows its change
// notification only (the views keep the place they were built in until the operator moves them).
void MainWindow::slotOtherInfo(SystemOtherInfo info) {
    slotGUITallyEnable(info.bIsGUITallyEnable);
    const tagTranslationRateNumber given[3] = {info.leftRate, info.middleRate, info.rightRate};
    for (int i = 0; i < 3; ++i)
        mRates[i] = rateSeconds(i, given[i]);
    setComboBox(mRates);
}

// Rebuilds the list and leaves nothing selected, so currentRate gives 0.0 until an index is set
// again.
void MainWindow::setComboBox(float rates[3]) {
    // Clearing and refilling a combo box moves its current index. Left connected, those moves
    // would reach slotChangeTransRate and be sent to the controllers as if the operator had chosen
    // them. slotGetCurrentStatusForMainWindowCtrl makes both connections again.
    disconnect(mTransRateList, SIGNAL(signalPopupShow()), this, nullptr);
    disconnect(mTransRateList, SIGNAL(currentIndexChanged(int)), this, nullptr);
    mTransRateList->clear();
    for (int i = 0; i < 3; ++i)
        mTransRateList->addItem(QString::asprintf("%.1f", rates[i]));
    mTransRateList->setCurrentIndex(-1);
}

// Connects the list and then selects the controller's current speed. The unique connections keep a
// repeated call from making a slot run twice for one signal.
void MainWindow::slotGetCurrentStatusForMainWindowCtrl() {
    connect(mTransRateList, SIGNAL(signalPopupShow()), this, SLOT(slotChangButtonState()),
            Qt::UniqueConnection);
    connect(mTransRateList, SIGNAL(currentIndexChanged(int)), this, SLOT(slotChangeTransRate(int)),
            Qt::UniqueConnection);
    connect(mTransRateList, SIGNAL(signalShowComboxList(bool)), this, SLOT(slotShowComboxList(bool)),
            Qt::UniqueConnection);
    // The controller's value is one higher than the list index: 2 selects index 1, and 0 leaves
    // nothing selected.
    if (mNextController)
        mTransRateList->setCurrentIndex(mNextController->getTransitionSpeed() - 1);
    // Sent explicitly because a combo box gives no index signal when the index stays the same.
    if (mMainController)
        mMainController->setTransSpeed(currentRate());
}

// Also runs when code moves the index. Index -1 is passed on as it is, and the main controller
// then gets 0.0.
void MainWindow::slotChangeTransRate(int index) {
    if (!mNextController)
        return;
    mRateIndex = index;
    mNextController->setTransitionSpeed(index);
    if (mMainController)
        mMainController->setTransSpeed(currentRate());
    LOG_USER_OPERATE(
        std::wstring(L"Transition"), 200,
        QStringLiteral("Select TransRate %1").arg(mTransRateList->itemText(index)).toStdWString());
}

// Sends the selected index again without changing the list; used when the list pops up and after a
// cut has overwritten the controller's speed.
void MainWindow::slotChangButtonState() {
    if (mNextController)
        mNextController->setTransitionSpeed(mTransRateList->currentIndex());
}

void MainWindow::slotShowComboxList(bool open) {
    APPEventFilter* filter = APPEventFilter::instance();
    if (!filter)
        return;
    VXLockObject* lock = filter->createLockObject(nullptr, nullptr, static_cast<LOCKOBJECT_TYPE>(4), nullptr);
    if (!lock)
        return;
    // The lock is taken and released for the same widget with the same method, so the opening and
    // closing of the list form a pair.
    if (open)
        lock->tryLock(mTransRateList, static_cast<LOCKMETHOD_TYPE>(2), nullptr);
    else
        lock->tryUnlock(mTransRateList, static_cast<LOCKMETHOD_TYPE>(2));
}

// The type is one higher than the list index, so 3 selects index 2. While the list is connected, a
// changed index goes on through slotChangeTransRate.
void MainWindow::slotTransSpeed(emTranslationType type) {
    mTransRateList->setCurrentIndex(static_cast<int>(type) - 1);
}

// Each accepted click toggles direct mode. The flag is set before the controller and the signal's
// receivers are told, so a slot called from here that reads mDirectMode sees the new state.
void MainWindow::slotOnClickPGMVideoView() {
    if (!mPgmClickAllowed || !mNextController)
        return;
    if (mDirectMode) {
        mDirectMode = false;
        mNextController->tapPGM(false);
        emit signalIsDirectMode(false);
        enableUpdatePGM();
        LOG_USER_OPERATE("Transition", 200, "Tap PGM Quit Direct Mode");
    } else {
        mDirectMode = true;
        mNextController->tapPGM(true);
        setTakeReady();
        emit signalIsDirectMode(true);
        disableUpdatePGM();
        LOG_USER_OPERATE("Transition", 200, "Tap PGM Enter Direct Mode");
    }
    if (mVideoViewManager)
        mVideoViewManager->setDirectModeInfo(mDirectMode);
}

// Enabled flag, button look and text colour are changed together for TAKE and CUT, so that the two
// buttons do not disagree with each other or with what they show.
void MainWindow::setTakeControlsEnabled(bool enabled) {
    for (VXPushbutton* b : {mTakeButton, mCutButton}) {
        b->setEnabled(enabled);
        b->changeButtonState(enabled ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
        b->setStyleSheet(enabled ? QStringLiteral("QWidget{color:black}")
                                 : QStringLiteral("color:rgb(40,40,40)"));
    }
}

void MainWindow::enableUpdatePGM() {
    setTakeControlsEnabled(true);
}

void MainWindow::disableUpdatePGM() {
    setTakeControlsEnabled(false);
}

void MainWindow::applyEffectRule(bool disable) {
    if (disable)
        disableUpdatePGM();
    else
        enableUpdatePGM();
}

// In direct mode the buttons are off whatever the effect. Otherwise they go off only for effects
// above 11 while one of the two chroma flags is set: with mChromaAuto set, effect 12 disables them
// and effect 11 enables them.
void MainWindow::slotSelectEffect(int32_t effect) {
    applyEffectRule(mDirectMode || ((mChromaAuto || mChromaOnlyView) && effect > 11));
}

void MainWindow::slotSelectEffectOff() {
    applyEffectRule(mDirectMode);
}

// Unlike slotSelectEffect, this looks at no effect number: turning the mode on disables both
// buttons at once. Outside direct mode, a later choice of effect 11 or lower enables them again.
void MainWindow::slotChromakeyModeChanged(bool automatic) {
    mChromaAuto = automatic;
    if (mNextView)
        mNextView->setChromakeyAutoMode(automatic);
    applyEffectRule(mDirectMode || mChromaAuto || mChromaOnlyView);
}

void MainWindow::slotChromakeyOnlyViewChanged(bool onlyView) {
    mChromaOnlyView = onlyView;
    applyEffectRule(mDirectMode || mChromaAuto || mChromaOnlyView);
}

void MainWindow::slotTapCutForLoadProject() {
    setTakeReady();
}

// Borrows the take mask to block touches while the dialog is shown. No start time is recorded for
// it, so a mask raised this way is not lowered by checkTakeTimeout.
void MainWindow::slotModeDialogShow(bool show) {
    updateTakeWidgetState(show);
}

// Qt's mapTo needs this window to be an ancestor of the view.
QRect MainWindow::viewRectInWindow(const QWidget* view) const {
    return QRect(view->mapTo(this, QPoint(0, 0)), view->size());
}

// Punches a hole in the mask bitmap for each view and disables the view. In the bitmap color1
// keeps the mask and color0 removes it. Views are added to record so that the caller can enable
// them again when the mask goes.
void MainWindow::cutViews(QBitmap& bitmap, const std::set<GLVideoView*>& views, bool dialogRules,
                          std::set<GLVideoView*>& record) {
    QPainter p(&bitmap);
    for (GLVideoView* v : views) {
        // Under the dialog rules a hidden view is left out altogether: no hole, not disabled, not
        // recorded.
        if (!v || (dialogRules && !v->isVisible()))
            continue;
        QRect r = viewRectInWindow(v);
        if (dialogRules) {
            const int y = r.y();
            // Holes are kept clear of the top and bottom of the window. A view at y 40 with height
            // 300 gets a hole from 66 with height 274, so its lower edge stays at 340. One at y
            // 930 with height 100 keeps its top and gets height 94. Tops from 66 to 924 are left
            // alone.
            if (y <= 65)
                r = QRect(r.x(), 66, r.width(), r.height() - (66 - y));
            else if (y >= 925)
                r = QRect(r.x(), y, r.width(), r.height() - (y - 924));
            // The view lies in a hole that the dimming mask does not cover, so it is switched to
            // its own opacity painting. This has to be switched off again when the dialog mask
            // goes.
            v->setPaintOpacity(true);
        }
        // A view wholly above the limit ends up with no height, for example 50 - 66 = -16 at y 0,
        // and gets no hole. It is still disabled and recorded.
        if (r.height() > 0)
            p.fillRect(r, Qt::color0);
        v->setEnabled(false);
        record.insert(v);
    }
}

// While a take, a message or a mask is on, the panes take no touch.
void MainWindow::disablePaneOperation(bool disable) {
    callPane(mSceneInput, "disableOperation", Q_ARG(bool, disable));
    callPane(mOptionView, "disableOperation", Q_ARG(bool, disable));
}

// Raises or lowers the take mask, created on first use. Asking for the state it is already in
// changes nothing, so repeated calls do not record views twice or restart anything.
void MainWindow::updateTakeWidgetState(bool on) {
    if (!mTakeMask)
        mTakeMask = newMask(this, QColor(0, 0, 0, 0));
    // Painting is held back while the mask and many views change, so that the steps do not show
    // one by one. Both branches must reach the matching call at the end, or the window stops
    // repainting.
    setUpdatesEnabled(false);
    if (on && !mTakeMask->isVisible()) {
        QBitmap bitmap(size());
        bitmap.fill(Qt::color1);
        if (mVideoViewManager)
            cutViews(bitmap, mVideoViewManager->getShowVideoViews(), false, mTakeMaskViews);
        std::set<GLVideoView*> monitors{mNextView, mPgmView};
        // The two monitors go into a throwaway set because they are enabled by name, not from
        // mTakeMaskViews.
        std::set<GLVideoView*> none;
        cutViews(bitmap, monitors, false, none);
        // cutViews has just disabled this view too; it is the one that stays usable during a take,
        // so this must follow the cut.
        mNextView->setEnabled(true);
        if (mInputContext)
            mInputContext->dummyCloseSoftKeyBoardWindow();
        mTakeMask->setMask(bitmap);
        mPgmView->setEnabled(false);
        mNextView->setIsTakeing(true);
        disablePaneOperation(true);
        mTakeMask->raise();
        mTakeMask->show();
        LOG_USER_OPERATE("MainPanel Opacity Widget", 200, "Opacity Widget show.");
    } else if (!on && mTakeMask->isVisible()) {
        // While the message mask is up, the views and panes must stay locked, so only the take
        // mask itself is removed.
        if (!mMessageMaskShown) {
            for (GLVideoView* v : mTakeMaskViews)
                v->setEnabled(true);
            mPgmView->setEnabled(true);
            mNextView->setIsTakeing(false);
            disablePaneOperation(false);
        }
        mTakeMask->hide();
        mTakeMaskViews.clear();
        // Ends the time watch, so a later tick cannot act on a take that is over.
        mTakeStartedAt = -1;
        LOG_USER_OPERATE("MainPanel Opacity Widget", 200, "Opacity Widget hide.");
    }
    setUpdatesEnabled(true);
}

// Cuts the holes anew while the mask stays up, for when views have moved. Views that appeared
// since are added to mTakeMaskViews; those recorded earlier stay in it and are still enabled when
// the take ends.
void MainWindow::updateTakeWidgetMask() {
    if (!mTakeMask || !mTakeMask->isVisible())
        return;
    QBitmap bitmap(size());
    bitmap.fill(Qt::color1);
    if (mVideoViewManager)
        cutViews(bitmap, mVideoViewManager->getShowVideoViews(), false, mTakeMaskViews);
    std::set<GLVideoView*> none;
    std::set<GLVideoView*> monitors{mNextView, mPgmView};
    cutViews(bitmap, monitors, false, none);
    mNextView->setEnabled(true);
    mTakeMask->setMask(bitmap);
}

// Raises or lowers the dimming mask for dialogs. Unlike the take mask, it leaves both monitors
// disabled and has the cut views paint with opacity. The main controller is told on each call,
// even if the mask is already in the wanted state.
void MainWindow::updateMaskWidgetState(bool on) {
    if (mMainController)
        mMainController->showMaskDialog(on);
    if (!mDialogMask)
        mDialogMask = newMask(this, QColor(0, 0, 0, 166));
    if (on && !mDialogMask->isVisible()) {
        QBitmap bitmap(size());
        bitmap.fill(Qt::color1);
        if (mVideoViewManager)
            cutViews(bitmap, mVideoViewManager->getShowVideoViews(), true, mDialogMaskViews);
        std::set<GLVideoView*> monitors{mNextView, mPgmView};
        std::set<GLVideoView*> none;
        cutViews(bitmap, monitors, true, none);
        mDialogMask->setMask(bitmap);
        disablePaneOperation(true);
        if (APPEventFilter* f = APPEventFilter::instance())
            f->unlock();
        // The mask got its size when it was created, so it is fitted to the window again each time
        // it is shown.
        mDialogMask->setGeometry(rect());
        mDialogMask->raise();
        mDialogMask->show();
        mDialogMaskShown = true;
    } else if (!on && mDialogMask->isVisible()) {
        // With the message mask still up, the views keep their opacity and stay disabled; only the
        // dialog mask goes.
        if (!mMessageMaskShown) {
            for (GLVideoView* v : mDialogMaskViews) {
                v->setPaintOpacity(false);
                v->setEnabled(true);
            }
            // The monitors were cut with a throwaway set, so they are missing from
            // mDialogMaskViews and are restored by name.
            for (GLVideoView* v :
                 {static_cast<GLVideoView*>(mPgmView), static_cast<GLVideoView*>(mNextView)}) {
                v->setPaintOpacity(false);
                v->setEnabled(true);
            }
            disablePaneOperation(false);
        }
        mDialogMask->hide();
        mDialogMaskShown = false;
        mDialogMaskViews.clear();
    }
}

void MainWindow::updateMaskWidgetMask() {
    if (!mDialogMask || !mDialogMask->isVisible())
        return;
    QBitmap bitmap(size());
    bitmap.fill(Qt::color1);
    if (mVideoViewManager)
        cutViews(bitmap, mVideoViewManager->getShowVideoViews(), true, mDialogMaskViews);
    std::set<GLVideoView*> monitors{mNextView, mPgmView};
    std::set<GLVideoView*> none;
    cutViews(bitmap, monitors, true, none);
    mDialogMask->setMask(bitmap);
}

// Event numbers 1150 and 1152 raise the dialog mask, 1151 and 1153 lower it; other events go on to
// QMainWindow.
void MainWindow::customEvent(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case 1150:
    case 1152:
        updateMaskWidgetState(true);
        break;
    case 1151:
    case 1153:
        updateMaskWidgetState(false);
        break;
    default:
        QMainWindow::customEvent(event);
    }
}

// Recuts one mask only, in a fixed order: the dialog mask first, then the message mask, then the
// take mask. If a dialog is open during a take, the take mask keeps its old holes on this call.
void MainWindow::slotUpdateMask() {
    if (mDialogMaskShown)
        updateMaskWidgetMask();
    else if (mMessageMaskShown)
        updateMessageWidgetMask();
    else if (mTakeMask && mTakeMask->isVisible())
        updateTakeWidgetMask();
}

void MainWindow::slotRemoveMaskBeforeOpenOptions() {
    if (!mVideoViewManager)
        return;
    // The opacity is removed in either case, but while the take mask is up the views are not
    // enabled, so that they take no touch during the transition.
    const bool takeMaskShown = mTakeMask && mTakeMask->isVisible();
    for (GLVideoView* v : mVideoViewManager->getOptionListViews()) {
        v->setPaintOpacity(false);
        if (!takeMaskShown)
            v->setEnabled(true);
    }
}
