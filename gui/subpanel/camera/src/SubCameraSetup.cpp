/*
 * Builds the camera settings page and keeps it in step with the camera controller. User actions go
 * from a widget's signal to a slot, which calls the controller and logs the operation. Data comes
 * back through slotDataUpdate, which refills the widgets from the controller's copy. During a
 * refill the slider signals are blocked and the combo box is disconnected, as otherwise each
 * refresh would send the values straight back to the camera. Reverse and gain changes are held
 * back until the first data update has set mDataReady.
 */
#include <subpanelcamera/SubCameraSetup.h>

#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>

#include <QAbstractItemView>
#include <QPainter>

#include <syslog.h>

namespace {
const char* const kModule = "sub Camera Setting tab";

// The page name is the module of each entry, so the callers pass only the action.
void logOperation(const QString& text) {
    LOG_USER_OPERATE(QString::fromLatin1(kModule).toStdWString(), 200, text.toStdWString());
}

// Camera models whose reverse rows the page leaves as they are.
bool keepsReverseRows(SystemSetupDef::emSystemSetupCameraType type) {
    return type == SystemSetupDef::CAMERA_TYPE_LDX_2 || type == SystemSetupDef::CAMERA_TYPE_LDX_1 ||
           type == SystemSetupDef::CAMERA_TYPE_TVQ_1;
}
} // namespace

SubCameraSetup::SubCameraSetup(QFont* font, QWidget* parent) : SubSetupPageFrame(font, parent) {
    // The widgets must exist before they are connected. Filling the combo box also changes its
    // index from -1 to 0, which must not reach the slot as a choice of the user.
    initialize();
    connect(mReturn, &QPushButton::pressed, this, &SubCameraSetup::slotPressedReturn);
    connect(mReturn, qOverload<bool>(&VidodEventButton::signalReleased), this,
            &SubCameraSetup::slotReleasedReturn);
    // Ties a button to its pair of slots. The release slot gets a flag that is true when the
    // release does not count as a tap.
    auto wire = [this](VXPushbutton* b, void (SubCameraSetup::*press)(),
                       void (SubCameraSetup::*release)(bool)) {
        connect(b, &QPushButton::pressed, this, press);
        connect(b, qOverload<bool>(&VidodEventButton::signalReleased), this, release);
    };
    wire(mPanOn, &SubCameraSetup::slotPressPanOn, &SubCameraSetup::slotReleasePanOn);
    wire(mPanOff, &SubCameraSetup::slotPressPanOff, &SubCameraSetup::slotReleasePanOff);
    wire(mTiltOn, &SubCameraSetup::slotPressTiltOn, &SubCameraSetup::slotReleaseTiltOn);
    wire(mTiltOff, &SubCameraSetup::slotPressTiltOff, &SubCameraSetup::slotReleaseTiltOff);
    wire(mReset, &SubCameraSetup::slotPressReset, &SubCameraSetup::slotReleasedReset);
    connect(mRGain, &QSlider::valueChanged, this, &SubCameraSetup::slotRGainValueChange);
    connect(mBGain, &QSlider::valueChanged, this, &SubCameraSetup::slotBGainValueChange);
    connect(mRGain, &VXSLider::signalMousePressed, this, &SubCameraSetup::slotRGainPressed);
    connect(mBGain, &VXSLider::signalMousePressed, this, &SubCameraSetup::slotBGainPressed);
    connect(mRGain, &VXSLider::signalMouseRelease, this, &SubCameraSetup::slotRGainRelease);
    connect(mBGain, &VXSLider::signalMouseRelease, this, &SubCameraSetup::slotBGainRelease);
    connect(mRGain, &VXSLider::signalDrawTip, this, &SubCameraSetup::OndrawTip);
    connect(mBGain, &VXSLider::signalDrawTip, this, &SubCameraSetup::OndrawTip);
    // updateWhiteBalanceStatus takes off exactly this connection and puts it back, so signal and
    // slot must be the same in all three places.
    connect(mWhiteBalance, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SubCameraSetup::slotWhiteBalanceComboboxChanged);
    connect(mWhiteBalance, &VXCombobox::signalShowComboxList, this,
            &SubCameraSetup::slotVidodOtherAppForCombox);
    finishFrame();
}

SubCameraSetup::~SubCameraSetup() {
    LOG_EVENT(std::string("[~SubCameraSetup]"), 200, std::string("end Destr."), LOG_INFO);
}

void SubCameraSetup::initialize() {
    buildTitleBar(tr("Camera Settings"), 220);
    const Qt::Alignment caption = Qt::AlignLeft | Qt::AlignBottom;
    mPanLabel = makeCaption(tr("Pan Reverse"), 160, 30, 31, 139, caption);
    mPanOn = makeButton(kLeftSkin, tr("On"), 144, 48, 224, 127);
    mPanOff = makeButton(kRightSkin, tr("Off"), 144, 48, 366, 127);
    mTiltLabel = makeCaption(tr("Tilt Reverse"), 160, 30, 35, 235, caption);
    mTiltOn = makeButton(kLeftSkin, tr("On"), 144, 48, 224, 223);
    mTiltOff = makeButton(kRightSkin, tr("Off"), 144, 48, 366, 223);
    mWhiteBalanceLabel = makeCaption(tr("White Balance"), 188, 30, 35, 331, Qt::AlignLeft);
    mWhiteBalance = new VXCombobox(contentWidget());
    mWhiteBalance->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
    // The drop-down list is a widget of its own and needs the font set separately.
    if (mFont) {
        mWhiteBalance->setFont(*mFont);
        mWhiteBalance->view()->setFont(*mFont);
    }
    mWhiteBalance->setMaxVisibleItems(5);
    mWhiteBalance->setFixedSize(284, 48);
    mWhiteBalance->move(224, 319);
    // The order is fixed: the entry at index i stands for white balance value i + 1, so index 0 is
    // value 1 and index 4 is value 5. translate() must list the same order.
    mWhiteBalance->addItems({tr("Auto"), tr("Indoor"), tr("Outdoor"), tr("One Push"), tr("Manual")});
    mRGainLabel = makeCaption(tr("R Gain"), 100, 30, 599, 331, caption);
    mRGain = makeSlider(691, 293, 0, 255, 210);
    mBGainLabel = makeCaption(tr("B Gain"), 100, 30, 599, 427, caption);
    mBGain = makeSlider(691, 389, 0, 255, 155);
    for (VXSLider* s : {mRGain, mBGain}) {
        s->setLongText(QStringLiteral("255"));
        s->setTickoffset(14);
        s->setTick(128, 2, 8);
    }
    for (QLabel* l : {mPanLabel, mTiltLabel, mRGainLabel, mBGainLabel}) {
        l->setIndent(2);
        l->setContentsMargins(-2, 0, 0, 0);
    }
    mReset = makeButton(kFullSkin, tr("Reset Camera"), 284, 48, 33, 17);
}

// updateCameraSetup compares the shown entry with tr("Manual"), so the entries have to be
// translated again whenever the language changes.
void SubCameraSetup::translate() {
    mTitle->setText(tr("Camera Settings"));
    mPanLabel->setText(tr("Pan Reverse"));
    mTiltLabel->setText(tr("Tilt Reverse"));
    mWhiteBalanceLabel->setText(tr("White Balance"));
    mRGainLabel->setText(tr("R Gain"));
    mBGainLabel->setText(tr("B Gain"));
    for (VXPushbutton* b : {mPanOn, mTiltOn})
        b->setText(tr("On"));
    for (VXPushbutton* b : {mPanOff, mTiltOff})
        b->setText(tr("Off"));
    mReset->setText(tr("Reset Camera"));
    const QString items[5] = {tr("Auto"), tr("Indoor"), tr("Outdoor"), tr("One Push"), tr("Manual")};
    for (int i = 0; i < 5; ++i)
        mWhiteBalance->setItemText(i, items[i]);
}

// One font object serves two sizes. setFont takes a copy, so the title keeps 28 pixels when the
// object is then set to 24 for the other widgets, and it is left at 24.
void SubCameraSetup::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(24);
        // The list type is spelled out because the pointers have different classes and no common
        // type could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 mPanLabel, mTiltLabel, mWhiteBalanceLabel, mRGainLabel, mBGainLabel, mPanOn, mPanOff,
                 mTiltOn, mTiltOff, mWhiteBalance, mWhiteBalance->view(), mReset})
            w->setFont(*mFont);
    }
    translate();
}

// A null pointer is ignored and the earlier settings object stays in use, unlike in
// loadSubCameraSetupController, where null detaches the page.
void SubCameraSetup::loadVideoSetupInputController(ISubVideoInputSettings* settings) {
    if (settings)
        mVideo = settings;
}

void SubCameraSetup::loadSubCameraSetupController(ISubCameraController* controller) {
    // Without this, the old controller would go on driving the page, and loading the same one
    // twice would run each slot twice.
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    if (mController) {
        // Both connections start from the new controller, and the refresh at the end shows its
        // values without waiting for a signal.
        connect(mController, &ISubCameraController::signalCameraDataUpdate, this,
                &SubCameraSetup::slotDataUpdate);
        // The flag of this signal lands in the outside parameter: a tracking start sends false and
        // makes the page return, while a stop sends true and only resets the button.
        connect(mController, &ISubCameraController::signalAutoTrackingStop, this,
                &SubCameraSetup::slotReleasedReturn);
    }
    updateCameraSetup();
}

// Shows a stored value and sends nothing; selectReverse is the path for a user's choice.
void SubCameraSetup::showReverseRow(VXPushbutton* onButton, VXPushbutton* offButton, bool value) {
    onButton->setEnabled(true);
    offButton->setEnabled(true);
    if (value) {
        pressButtonOn(onButton);
        pressButtonOff(offButton);
    } else {
        pressButtonOff(onButton);
        pressButtonOn(offButton);
    }
}

// Refreshes the page from the controller's copy. The reverse rows also need mVideo, since the
// camera type at the port decides whether they are touched.
void SubCameraSetup::updateCameraSetup() {
    if (mController && mVideo) {
        // No record for the port: nothing restricts the rows (as for a camera without the models
        // that keep their own reverse setting).
        const SystemSetupDef::tagSystemVideoInputSetting* s = mVideo->inputSetting(mInputPort);
        if (!s || !keepsReverseRows(s->emCameraType)) {
            showReverseRow(mPanOn, mPanOff, mController->getPanReverseOn());
            showReverseRow(mTiltOn, mTiltOff, mController->getTiltReverseOn());
        }
    }
    // This has to come before the check for "Manual", because it selects the entry whose text is
    // compared there.
    updateWhiteBalanceStatus();
    if (mController) {
        if (mWhiteBalance->currentText() == tr("Manual")) {
            mBGain->setEnabled(true);
            // Blocks valueChanged, which would otherwise send the value just read back to the
            // camera.
            const QSignalBlocker block(mBGain);
            mBGain->setValue(mController->getBGainValue());
        } else {
            mBGain->setEnabled(false);
        }
    }
}

// Needs a controller; the callers check for one. The blockers last until the function returns, so
// neither setValue reaches the slots that send gains.
void SubCameraSetup::refillGains() {
    const QSignalBlocker blockR(mRGain);
    const QSignalBlocker blockB(mBGain);
    mRGain->setValue(mController->getRGainValue());
    mBGain->setValue(mController->getBGainValue());
}

void SubCameraSetup::updateWhiteBalanceStatus() {
    if (!mController)
        return;
    // The first refresh fills the gain sliders in whatever mode the camera is. Later refreshes
    // here fill them only in manual mode.
    if (mFirstRefresh) {
        refillGains();
        mFirstRefresh = false;
    }
    // setCurrentIndex below would otherwise run the slot and send the camera its own mode. No
    // return may be added before the connect at the end, or user choices would stop arriving.
    disconnect(mWhiteBalance, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &SubCameraSetup::slotWhiteBalanceComboboxChanged);
    const int v = mController->getWhiteBalance();
    // A value outside the range leaves the entry and the sliders as they are. Inside it, value 1
    // selects index 0.
    if (v >= CameraCtrl::WB_AUTO && v <= CameraCtrl::WB_MANUAL) {
        mWhiteBalance->setCurrentIndex(v - 1);
        emit signalUpdateAWBStatus(v == CameraCtrl::WB_ONEPUSH);
        if (v == CameraCtrl::WB_MANUAL) {
            refillGains();
            mRGain->setEnabled(true);
            mBGain->setEnabled(true);
        } else {
            mRGain->setEnabled(false);
            mBGain->setEnabled(false);
        }
    }
    connect(mWhiteBalance, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SubCameraSetup::slotWhiteBalanceComboboxChanged);
}

// mDataReady is set last, so changes made while the first data is being shown are still not sent.
void SubCameraSetup::slotDataUpdate() {
    updateCameraSetup();
    update();
    mDataReady = true;
}

void SubCameraSetup::slotPressedReturn() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

// Runs for the button and also for the tracking signal of the controller. The button goes back to
// rest in both cases; only false leaves the page.
void SubCameraSetup::slotReleasedReturn(bool outside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (!outside)
        emit signalReturnCamera();
}

// The look and the log entry follow the tap even when nothing is sent. The flag pan picks the
// axis, and value is the state of the chosen button.
void SubCameraSetup::selectReverse(VXPushbutton* chosen, VXPushbutton* other, bool pan, bool value) {
    pressButtonOn(chosen);
    pressButtonOff(other);
    if (mController && mDataReady) {
        if (pan)
            mController->setPanReverseOn(value);
        else
            mController->setTiltReverseOn(value);
    }
    logOperation(QStringLiteral("Select %1 Reverse %2")
                     .arg(pan ? QStringLiteral("Pan") : QStringLiteral("Tilt"),
                          value ? QStringLiteral("On") : QStringLiteral("Off")));
}

void SubCameraSetup::slotPressPanOn() {
    showPressed(mPanOn);
}

// A release outside the button cancels the tap: the look from before the press returns and the
// controller is not called. The other three reverse buttons do the same.
void SubCameraSetup::slotReleasePanOn(bool outside) {
    if (outside)
        restoreLook(mPanOn);
    else
        selectReverse(mPanOn, mPanOff, true, true);
}

void SubCameraSetup::slotPressPanOff() {
    showPressed(mPanOff);
}

void SubCameraSetup::slotReleasePanOff(bool outside) {
    if (outside)
        restoreLook(mPanOff);
    else
        selectReverse(mPanOff, mPanOn, true, false);
}

void SubCameraSetup::slotPressTiltOn() {
    showPressed(mTiltOn);
}

void SubCameraSetup::slotReleaseTiltOn(bool outside) {
    if (outside)
        restoreLook(mTiltOn);
    else
        selectReverse(mTiltOn, mTiltOff, false, true);
}

void SubCameraSetup::slotPressTiltOff() {
    showPressed(mTiltOff);
}

void SubCameraSetup::slotReleaseTiltOff(bool outside) {
    if (outside)
        restoreLook(mTiltOff);
    else
        selectReverse(mTiltOff, mTiltOn, false, false);
}

void SubCameraSetup::slotPressReset() {
    mReset->changeButtonState(BUTTON_STATE_PRESSED);
}

// A reset does not wait for mDataReady, because it carries no value taken from the page.
void SubCameraSetup::slotReleasedReset(bool outside) {
    mReset->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    if (mController)
        mController->setCameraReset();
    logOperation(QStringLiteral("Tap Reset Camera Button"));
}

// Runs for every step of a drag, so the controller's copy follows the slider.
void SubCameraSetup::slotRGainValueChange(int v) {
    if (mController && mDataReady)
        mController->setRGainValue(v);
}

void SubCameraSetup::slotBGainValueChange(int v) {
    if (mController && mDataReady)
        mController->setBGainValue(v);
}

// Logs the controller's value and not the slider's, which at this point is the value before the
// drag.
void SubCameraSetup::slotRGainPressed() {
    if (mController)
        logOperation(QStringLiteral("Adjust R Gain from %1").arg(mController->getRGainValue()));
}

void SubCameraSetup::slotBGainPressed() {
    if (mController)
        logOperation(QStringLiteral("Adjust B Gain from %1").arg(mController->getBGainValue()));
}

// Once data is ready, the drag has already passed through slotRGainValueChange, so the controller
// holds the final value here.
void SubCameraSetup::slotRGainRelease() {
    if (mController)
        logOperation(QStringLiteral("Adjust R Gain to %1").arg(mController->getRGainValue()));
}

void SubCameraSetup::slotBGainRelease() {
    if (mController)
        logOperation(QStringLiteral("Adjust B Gain to %1").arg(mController->getBGainValue()));
}

// Shows the gain relative to the middle of the slider: 255 gives +127, 128 gives 0 and 0 gives
// -128. Only the plus sign must be added by hand.
QString SubCameraSetup::tipText(int value) {
    const int v = value - 128;
    return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
}

void SubCameraSetup::OndrawTip(VXSLider* slider) {
    if (slider)
        slider->DrawTipText(tipText(slider->value()));
}

void SubCameraSetup::slotWhiteBalanceComboboxChanged(int index) {
    if (!mController)
        return;
    // The combo index starts at 0 and the modes at 1, so index 2 is sent as value 3. This is the
    // reverse of the step in updateWhiteBalanceStatus.
    mController->setWhiteBalance(static_cast<CameraCtrl::emWhiteBalance>(index + 1));
    emit signalUpdateAWBStatus(index + 1 == CameraCtrl::WB_ONEPUSH);
    if (index + 1 == CameraCtrl::WB_MANUAL) {
        // Manual mode starts from the gains in the controller's copy, so the sliders show them
        // before they can be moved.
        refillGains();
        mRGain->setEnabled(true);
        mBGain->setEnabled(true);
    } else {
        mRGain->setEnabled(false);
        mBGain->setEnabled(false);
    }
    logOperation(QStringLiteral("Select White Balance ") + mWhiteBalance->currentText());
    // paintContent draws the icons by the enabled state of the sliders, so a change of mode needs
    // a repaint.
    update();
}

// Locks while the list is open and unlocks when it closes. Both calls name the same widget and
// method, and must stay matched.
void SubCameraSetup::slotVidodOtherAppForCombox(bool isShow) {
    APPEventFilter* filter = APPEventFilter::instance();
    if (!filter)
        return;
    VXLockObject* lock =
        filter->createLockObject(static_cast<QObject*>(nullptr), nullptr, LOCKOBJECT_CUSTOM, nullptr);
    if (!lock)
        return;
    if (isShow)
        lock->tryLock(mWhiteBalance, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(mWhiteBalance, LOCKMETHOD_OTHER);
}

// The icons are painted, not widgets, so their places are tied to the sliders by number: 312 and
// 408 are each 19 below the 293 and 389 used in initialize(). Move them together.
void SubCameraSetup::paintContent(QPainter& painter) {
    auto pair = [&](VXSLider* s, int y) {
        const bool on = s->isEnabled();
        painter.drawImage(709, y, skin(on ? MinusIcon : MinusDisabled));
        painter.drawImage(1129, y, skin(on ? PlusIcon : PlusDisabled));
    };
    pair(mRGain, 312);
    pair(mBGain, 408);
}
