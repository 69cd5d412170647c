// The overlays that keep touches off the pages while something else has the operator's attention, and
// the hosting of the soft keyboard window, which stands above them and shows its own grey masks instead.
#include <subpanelwindow/SubMainWindow.h>

#include "PageCalls.h"

#include <subpanelshell/SubMainController.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <cmnfw/ILogManager.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXDialogs.h>

using pagecall::call;

namespace {
const char* const kOpacityModule = "SubPanel Opacity Widget";

// Builds a hidden-or-shown touch cover as a child of parent, which then owns it. The cover starts
// at the parent's top left corner. With alpha 0 nothing of it can be seen, yet while shown it
// still takes the touches meant for the widgets beneath it. raise() puts it above the siblings
// that exist at this moment only, so a caller that shows it later has to raise it again.
QWidget* makeOverlay(QWidget* parent, const char* name, QSize size, int alpha) {
    auto* overlay = new QWidget(parent);
    overlay->setObjectName(name);
    // Without this the Window brush of the palette would not be painted over the widget's area.
    overlay->setAutoFillBackground(true);
    QPalette look = overlay->palette();
    look.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, alpha));
    overlay->setPalette(look);
    overlay->setGeometry(QRect(QPoint(0, 0), size));
    overlay->raise();
    return overlay;
}
} // namespace

// Needs mPageArea, the parent of the take mask. setupWidgets() calls this before the pages are
// made, so the pages end up stacked above the take mask until setTakeDialogStatus() raises it.
void SubMainWindow::createOverlays() {
    // The take mask covers only the page area: the tab buttons stay usable during a take.
    mTakeMask = makeOverlay(mPageArea, "SubTakeMask", QSize(1264, 702), 0);
    // A child widget that was not hidden explicitly would appear together with its parent, so each
    // mask is hidden right after it is made.
    mTakeMask->hide();
    LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for take hide.");
    // The child of the whole window, 1280 x 768, so that it covers the tab buttons too, unlike the
    // take mask.
    mWhiteBalanceMask = makeOverlay(this, "SubWhiteBalanceMask", QSize(1280, 768), 0);
    mWhiteBalanceMask->hide();
    LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for AWB hide.");
}

// Having no filter instance is accepted: there is then nothing to unlock.
void SubMainWindow::releaseTouchLocks() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
}

void SubMainWindow::resetCameraSliders() {
    call(mPages[SubPages::Camera], "resetSlidersValue()");
}

// True only with a window that exists and is visible, so callers may use mSoftKeyBoard without a
// further null test once this returned true.
bool SubMainWindow::keyboardShown() const {
    return mSoftKeyBoard && mSoftKeyBoard->isVisible();
}

// ---- black board --------------------------------------------------------------------------------

void SubMainWindow::slotShowBlackBoard() {
    releaseTouchLocks();
    // With the keyboard open the board itself is left as it is and only the keyboard's own mask
    // appears.
    if (keyboardShown()) {
        mSoftKeyBoard->showDlogGrayMask();
        return;
    }
    resetCameraSliders();
    releaseTouchLocks();
    mBlackBoard->show();
    mBlackBoard->raise();
}

void SubMainWindow::slotHideBlackBoard() {
    // Both are hidden whichever of them was shown, because the keyboard may have opened or closed
    // since slotShowBlackBoard() ran.
    if (mSoftKeyBoard)
        mSoftKeyBoard->hideDlogGrayMask();
    mBlackBoard->hide();
}

// ---- message mask -------------------------------------------------------------------------------

void SubMainWindow::slotShowMessageDialog(bool isShow) {
    // Painting is held back so that the dialog's mask and the window's mask change in one repaint.
    // Any way out of this method has to pass the setUpdatesEnabled(true) at the end, or the window
    // stops repainting.
    setUpdatesEnabled(false);
    if (isShow) {
        if (!keyboardShown()) {
            // Made on first use and then kept. Alpha 166 of 255 darkens the window to about a
            // third of its brightness.
            if (!mMessageMask)
                mMessageMask = makeOverlay(this, "SubMessageMask", QSize(1280, 768), 166);
            resetCameraSliders();
            VXDialog* dialog = nullptr;
            // The pointer starts as null, so a call that finds no dialog and writes nothing is
            // handled as having none.
            VXDialog::getCurrentDialog(&dialog);
            if (dialog)
                dialog->ShowORHideMask(true);
            mMessageMask->show();
            mMessageMask->raise();
        } else {
            mSoftKeyBoard->showMsgGrayMask();
        }
    } else {
        if (mSoftKeyBoard)
            mSoftKeyBoard->hideMsgGrayMask();
        // The dialog's mask is taken off only if this window's mask was put up, which mirrors the
        // showing branch. isHidden() asks for an explicit hide, so the test also holds while the
        // window itself is not on screen.
        if (mMessageMask && !mMessageMask->isHidden()) {
            VXDialog* dialog = nullptr;
            VXDialog::getCurrentDialog(&dialog);
            if (dialog)
                dialog->ShowORHideMask(false);
            mMessageMask->hide();
        }
    }
    setUpdatesEnabled(true);
}

// ---- take mask ----------------------------------------------------------------------------------

void SubMainWindow::slotTakeStart() {
    // Set before setTakeDialogStatus(), which reads it to decide whether a mask is needed.
    mTakeInProgress = true;
    emit signalTakeStart();
    setTakeDialogStatus(mAudioMixerSelected);
}

void SubMainWindow::slotTakeFinished() {
    mTakeInProgress = false;
    emit signalTakeFinished();
    mTakeMask->hide();
    LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for take hide.");
    if (mSoftKeyBoard)
        mSoftKeyBoard->hideTakeDialogGrayMask();
}

// Works out the take mask from mTakeInProgress and the selected tab. It runs at the start of a
// take and again from changeTabStateToSelected(), so the mask follows tab changes during a take.
// For example, a take that starts on the Camera tab shows the mask; going to the Audio Mixer hides
// it, and going on to Title shows it again.
void SubMainWindow::setTakeDialogStatus(bool mixerSelected) {
    if (!mTakeMask)
        return;
    // The pages were created after the mask and would otherwise stand above it.
    mTakeMask->raise();
    if (!mTakeInProgress) {
        mTakeMask->hide();
        LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for take hide.");
        if (mSoftKeyBoard)
            mSoftKeyBoard->hideTakeDialogGrayMask();
        return;
    }
    if (mixerSelected) {
        // The mixer follows the transition: its pages stay usable.
        mTakeMask->hide();
        LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for take hide.");
    } else if (!keyboardShown()) {
        releaseTouchLocks();
        resetCameraSliders();
        mTakeMask->show();
        LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for take show.");
    } else {
        mSoftKeyBoard->showTakeDialogGrayMask();
    }
}

// ---- white balance mask -------------------------------------------------------------------------

void SubMainWindow::slotModeDialogShowStartForCam() {
    if (!mWhiteBalanceMask)
        return;
    releaseTouchLocks();
    resetCameraSliders();
    mWhiteBalanceMask->show();
    // Children of the window made or raised since createOverlays() would otherwise stay above the
    // mask.
    mWhiteBalanceMask->raise();
    LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for AWB show.");
}

void SubMainWindow::slotModeDialogShowFinishForCam() {
    // A finish without a start ends here and leaves no hide entry in the log.
    if (!mWhiteBalanceMask || mWhiteBalanceMask->isHidden())
        return;
    mWhiteBalanceMask->hide();
    LOG_USER_OPERATE(kOpacityModule, 200, "Opacity widget for AWB hide.");
}

// ---- soft keyboard ------------------------------------------------------------------------------

void SubMainWindow::giveKeyboardCallBack() {
    // Hands over the callback the controller holds now. The opening and closing slots call this
    // first, because slotBeforeRegisterSoftKeyboardCB() may have left the keyboard window with
    // none.
    if (mSoftKeyBoard && mMainController)
        mSoftKeyBoard->setSoftKeyBoardCallBack(mMainController->getSoftKeyBoardCallBack());
}

void SubMainWindow::slotShowSoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardInitData data) {
    if (!mSoftKeyBoard || !mMainController)
        return;
    giveKeyboardCallBack();
    // An open keyboard only takes the new data: the input method, the languages and the position
    // stay, and the open state is not reported a second time.
    if (mSoftKeyBoard->isVisible()) {
        mSoftKeyBoard->refreshSoftKeyBoard(data);
        return;
    }
    // The input method has to be initialized before getIIME() fetches it. It and both languages
    // are handed over before initSoftKeyBoard() builds on the data; without a language controller
    // 0 is passed for each language.
    mMainController->initializeIIME();
    mSoftKeyBoard->setIIME(mMainController->getIIME());
    ISysLanguageController* languages = ISysLanguageController::getInstance();
    mSoftKeyBoard->getInputLanguageInfo(languages ? static_cast<int>(languages->getInputLanguage()) : 0);
    mSoftKeyBoard->getSysLanguageInfo(languages ? static_cast<int>(languages->getSystemLanguage()) : 0);
    mSoftKeyBoard->initSoftKeyBoard(data);
    // Placed before it is shown: moved after, it would be mapped for a moment where it stood before
    // (at its first opening the main panel's screen), and a touch in that moment misses its keys.
    mSoftKeyBoard->move(pos());
    mSoftKeyBoard->show();
    // Sent only when the keyboard goes from hidden to shown. slotSoftKeyBoardWindowDestroyed()
    // sends the matching false.
    mMainController->sendSoftKeyBoardState(true);
}

void SubMainWindow::slotCloseSoftKeyBoardWindow() {
    giveKeyboardCallBack();
    if (mSoftKeyBoard)
        mSoftKeyBoard->closeWindowHandlerAuto(false);
}

void SubMainWindow::slotDummyCloseSoftKeyBoardWindow() {
    // Differs from slotCloseSoftKeyBoardWindow() only in the flag passed to the keyboard's close
    // handler.
    giveKeyboardCallBack();
    if (mSoftKeyBoard)
        mSoftKeyBoard->closeWindowHandlerAuto(true);
}

void SubMainWindow::slotSimpleCloseSoftKeyBoardWindow() {
    giveKeyboardCallBack();
    if (mSoftKeyBoard)
        mSoftKeyBoard->simpleCloseWindowHandler();
}

// The previous client's use ends through the callback the window holds; the window then holds none
// until the next opening hands it the new client's, so nothing reaches a callback that the
// registration releases.
void SubMainWindow::slotBeforeRegisterSoftKeyboardCB() {
    if (!mSoftKeyBoard)
        return;
    mSoftKeyBoard->closeWindowHandlerManual(false);
    mSoftKeyBoard->setSoftKeyBoardCallBack(nullptr);
}

void SubMainWindow::slotSendkeySoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardKeyData key) {
    // Keys that arrive while the keyboard is not visible are dropped.
    if (keyboardShown())
        mSoftKeyBoard->handleKeyEvent(key);
}

void SubMainWindow::slotSoftKeyBoardWindowDestroyed() {
    if (mMainController)
        mMainController->sendSoftKeyBoardState(false);
}

void SubMainWindow::showLimitInfo(SubCommonDefine::_tag_limitInfo limitInfo) {
    if (mSoftKeyBoard)
        mSoftKeyBoard->showLimitInfo(limitInfo);
}

void SubMainWindow::closeLimitInfo() {
    if (mSoftKeyBoard)
        mSoftKeyBoard->closeLimitInfo();
}

void SubMainWindow::showMaskOnSoftKeyboard() {
    if (mSoftKeyBoard)
        mSoftKeyBoard->showPanelGrayMask();
}

void SubMainWindow::hideMaskOnSoftKeyboard() {
    if (mSoftKeyBoard)
        mSoftKeyBoard->hidePanelGrayMask();
}
