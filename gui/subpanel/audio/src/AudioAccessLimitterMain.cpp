/*
 * Runs the limiter/compressor page of one audio channel: a mode list, a threshold slider and four
 * lamps for gain reduction. Operator changes go to the controller from the widgets' signals, and
 * loading a channel fills the widgets with those signals blocked. The lamps are refreshed by a 30
 * ms timer and by the controller's signal, both ending in slotUpdateGrMeter. Off mode and a 0 dB
 * threshold keep the lamps dark, and several slots share that rule. The controller has to be set
 * before a channel is loaded.
 */
#include <subpanelaudio/AudioAccessLimitterMain.h>

#include <subpanelaudio/SubUIAudioAccessController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXLockObject.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>

#include <QAbstractItemView>
#include <QLabel>

namespace {
const std::wstring kModule = L"Audio Access-Limiter";
const QString kSliderSkin = QStringLiteral("Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:"
                                           "Slider_H_S_Handle_Disabled:Slider_H_S_Left:Slider_H_S_Center:"
                                           "Slider_H_S_Right");
const QString kValueBoxSkin = QStringLiteral(
    "TextField::::Textbox_Readonly_40_Left:Textbox_Readonly_40_Center:Textbox_Readonly_40_Right");
// List position of Off. It must stay in step with the order in which the constructor adds the
// entries.
constexpr int kOffIndex = 2;
// The slider moves in 2 dB steps, so position 20 is 2 * 20 - 60 = -20.
constexpr int kOffPosition = 20; // -20 dB

void setPixels(QFont* font, int pixels) {
    if (font)
        font->setPixelSize(pixels);
}
} // namespace

AudioAccessLimitterMain::AudioAccessLimitterMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    setPixels(mFont, 24);
    mMode = new VXCombobox(this);
    mMode->setGeometry(11, 16, 237, 50);
    mMode->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
    if (mFont) {
        mMode->setFont(*mFont);
        if (mMode->view())
            mMode->view()->setFont(*mFont);
    }
    mMode->addItem(tr("Limitter(100:1)"));
    mMode->addItem(tr("Compressor(2:1)"));
    mMode->addItem(tr("Off"));
    mMode->setCurrentIndex(0);
    auto caption = [this](const QString& text, const QRect& g) {
        auto* l = new QLabel(text, this);
        l->setGeometry(g);
        l->setAlignment(Qt::AlignBottom);
        l->setIndent(2);
        l->setContentsMargins(-2, 0, 0, 0);
        l->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
        if (mFont)
            l->setFont(*mFont);
        return l;
    };
    mThresholdCaption = caption(tr("Threshold"), QRect(19, 107, 180, 30));
    mValueBox = new VXLineEdit(kValueBoxSkin, this);
    mValueBox->setGeometry(588, 101, 90, 40);
    mValueBox->setReadOnly(true);
    mValueBox->setFocusPolicy(Qt::NoFocus);
    mValueBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mValueBox->setTextMargins(2, 0, -2, 0);
    mValueBox->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200)"));
    if (mFont)
        mValueBox->setFont(*mFont);
    mValueBox->setText(tr("-20"));
    mUnit = caption(tr("dB"), QRect(692, 107, 40, 30));
    mSlider = new VXSLider(kSliderSkin, this);
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setGeometry(201, 93, 392, 56);
    mSlider->setRange(0, 30);
    // Set before the signals are connected, so nothing is sent; the box is given its matching text
    // by hand.
    mSlider->setValue(kOffPosition);
    mSlider->setEnabled(false);
    mSlider->setLongText(QStringLiteral("-60dB"));
    mMeterCaption = caption(tr("Reduction Meter"), QRect(19, 180, 190, 30));
    // The x positions fall as the index rises, so lamp 0 (2dB) is on the right and lamp 3 (18dB)
    // on the left. Growing reduction lights the row from right to left.
    const int lampX[4] = {463, 385, 307, 228};
    const char* steps[4] = {QT_TR_NOOP("2dB"), QT_TR_NOOP("6dB"), QT_TR_NOOP("12dB"), QT_TR_NOOP("18dB")};
    for (int i = 0; i < 4; ++i) {
        mStepLabels[i] = new QLabel(tr(steps[i]), this);
        mStepLabels[i]->setFixedWidth(60);
        mStepLabels[i]->move(lampX[i] - 18, 210);
        mStepLabels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        mStepLabels[i]->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
        if (mFont)
            mStepLabels[i]->setFont(*mFont);
        mLit[i] = new QWidget(this);
        mDark[i] = new QWidget(this);
        // The lit and dark pictures share one spot; a lamp is switched by showing one and hiding
        // the other.
        for (QWidget* w : {mLit[i], mDark[i]}) {
            w->setGeometry(lampX[i], 182, 22, 22);
            w->setAutoFillBackground(true);
        }
        mLit[i]->setStyleSheet(QStringLiteral("QWidget{ border-image : url(:/access_meter_on)}"));
        mDark[i]->setStyleSheet(QStringLiteral("QWidget{ border-image : url(:/access_meter_off)}"));
        // Until setLamps first runs neither picture is hidden, so the dark one is put on top.
        mDark[i]->raise();
    }
    // The order of this connection and the next matters. The first sends the mode with the
    // threshold the slider still has; the second may then move the slider to the Off position,
    // which sends a threshold of its own.
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioAccessLimitterMain::setLimitterComboBoxDate);
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioAccessLimitterMain::setStatusOfThresholdSlider);
    // A threshold move has two listeners: this one darkens the lamps at 0 dB, the next one sends
    // and shows the value.
    connect(mSlider, &QSlider::valueChanged, this, &AudioAccessLimitterMain::slotSetGRmeterDisableWhenZero);
    connect(mSlider, &QSlider::valueChanged, this, &AudioAccessLimitterMain::setThresholdDate);
    connect(mSlider, &VXSLider::signalMousePressed, this, &AudioAccessLimitterMain::slotThresholdPressed);
    connect(mSlider, &VXSLider::signalMouseRelease, this, &AudioAccessLimitterMain::slotThresholdRelease);
    connect(mSlider, &VXSLider::signalDrawTip, this, &AudioAccessLimitterMain::onDrawthredHoldTip);
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioAccessLimitterMain::signalCurrentIndexChanged);
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { slotSetGRmeterDisableWhenOff(mMode->currentText()); });
    connect(mMode, &VXCombobox::signalShowComboxList, this, &AudioAccessLimitterMain::dealWithVidodOtherApp);
    mTimer = new VXTickTimer(this);
    mTimer->setInterval(30);
    connect(mTimer, &VXTickTimer::timeout, this, &AudioAccessLimitterMain::slotUpdateGrMeter);
    mTimer->start();
}

// Focus is dropped while the child widgets still exist; QWidget's own destructor deletes them only
// after this body has finished.
AudioAccessLimitterMain::~AudioAccessLimitterMain() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// Accepts one controller, once. A second call would otherwise connect the reduction signal again
// and run the meter slot twice per notice.
void AudioAccessLimitterMain::setAudioAccessController(ISubUIAudioAccessController* controller) {
    if (!controller || mController)
        return;
    mController = controller;
    connect(mController, &ISubUIAudioAccessController::signalUpdateReduction, this,
            &AudioAccessLimitterMain::slotUpdateGrMeter);
}

// Asks isHidden rather than isVisible, so the answer also holds while the page itself is not on
// screen. An index outside 0 to 3 counts as not lit.
bool AudioAccessLimitterMain::lampLit(int i) const {
    return i >= 0 && i < 4 && !mLit[i]->isHidden() && mDark[i]->isHidden();
}

// Lights lamps 0 up to and including litUpTo: 2 lights three lamps, -1 none, 3 the whole row.
void AudioAccessLimitterMain::setLamps(int litUpTo) {
    for (int i = 0; i < 4; ++i) {
        const bool lit = i <= litUpTo;
        mLit[i]->setVisible(lit);
        mDark[i]->setVisible(!lit);
    }
}

// Position 0 is -60 dB, 20 is -20 dB and 30 is 0 dB.
void AudioAccessLimitterMain::showThreshold(int position) {
    mValueBox->setText(QString::number(2 * position - 60));
}

// The list index is sent as it stands: 0 limiter, 1 compressor, 2 Off. getLimtterType answers with
// a different numbering, which initializeLimitterWidgetDate translates. A negative index means no
// selection and is ignored.
void AudioAccessLimitterMain::setLimitterComboBoxDate(int index) {
    if (index < 0)
        return;
    if (mController) {
        mController->dealLimiterCompressorOff(index);
        // The controller's threshold counts 2 dB steps below 0 dB, the reverse of the slider:
        // position 25 is sent as 5 and shown as -10.
        mController->dealLimiterCompressorThresHold(static_cast<float>(30 - mSlider->value()));
    }
    LOG_USER_OPERATE(kModule, 200, L"Change Limiter Mode To " + mMode->currentText().toStdWString());
}

void AudioAccessLimitterMain::setStatusOfThresholdSlider(int index) {
    if (index == kOffIndex) {
        // Signals are live here, so unless the slider already stands at 20 this runs
        // setThresholdDate, which sends 10 and updates the box. Leaving Off only enables the
        // slider again; it stays where it was.
        mSlider->setValue(kOffPosition);
        mSlider->setEnabled(false);
    } else {
        mSlider->setEnabled(true);
    }
}

// The text argument is not used; the index decides, so the check does not depend on the language.
void AudioAccessLimitterMain::slotSetGRmeterDisableWhenOff(QString) {
    if (mMode->currentIndex() == kOffIndex)
        setLamps(-1);
}

// Position 30 is the 0 dB end of the slider. slotUpdateGrMeter skips the same position, otherwise
// the next tick could light the lamps again.
void AudioAccessLimitterMain::slotSetGRmeterDisableWhenZero(int currentValue) {
    if (currentValue == 30)
        setLamps(-1);
}

// The new threshold is sent first and shown after; without a controller the box still follows the
// slider.
void AudioAccessLimitterMain::setThresholdDate(int p) {
    if (mController)
        mController->dealLimiterCompressorThresHold(static_cast<float>(30 - p));
    showThreshold(p);
}

// The box still holds the old value when the drag starts, and the release slot finds the last one
// there, so the pair logs from and to.
void AudioAccessLimitterMain::slotThresholdPressed() {
    LOG_USER_OPERATE(kModule, 200, L"Adjust Threshold from " + mValueBox->text().toStdWString() + L"dB");
}

void AudioAccessLimitterMain::slotThresholdRelease() {
    LOG_USER_OPERATE(kModule, 200, L"Adjust Threshold to " + mValueBox->text().toStdWString() + L"dB");
}

void AudioAccessLimitterMain::onDrawthredHoldTip(VXSLider* pSlider) {
    if (pSlider)
        pSlider->DrawTipText(mValueBox->text() + mUnit->text());
}

// Holds a lock on the mode list from the call with isShow true to the one with false. If no lock
// object can be had, it does nothing.
void AudioAccessLimitterMain::dealWithVidodOtherApp(bool isShow) {
    APPEventFilter* filter = APPEventFilter::instance();
    VXLockObject* lock =
        filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
    if (!lock)
        return;
    if (isShow)
        lock->tryLock(mMode, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(mMode, LOCKMETHOD_OTHER);
}

// Loading shows the stored mode and threshold with the widgets' signals blocked. An Off channel shows
// its slider disabled at -20 dB, as choosing Off does, but its stored threshold is not overwritten at
// the back-end; the frame learns the mode once.
void AudioAccessLimitterMain::initializeLimitterWidgetDate() {
    if (!mController)
        return;
    // Kept for slotUpdateGrMeter, so the meter follows the channel that was last loaded.
    mChannel = mController->getAccessChannel();
    const int t = static_cast<int>(mController->getLcThreshold(mChannel));
    const int type = mController->getLimtterType(mChannel);
    // Translates the stored type to a list position: 0 to Off (2), 1 to the limiter (0), 2 to the
    // compressor (1). Any other type leaves the current choice alone.
    const int index = type == 0 ? kOffIndex : type == 1 ? 0 : type == 2 ? 1 : mMode->currentIndex();
    const bool modeWas = mMode->blockSignals(true);
    mMode->setCurrentIndex(index);
    mMode->blockSignals(modeWas);
    const bool sliderWas = mSlider->blockSignals(true);
    // The signals are blocked, so the slots that normally set the slider, box and lamps for Off do
    // not run; their work is repeated here.
    if (index == kOffIndex) {
        mSlider->setValue(kOffPosition);
        mSlider->setEnabled(false);
        showThreshold(kOffPosition);
        setLamps(-1);
    } else {
        // The inverse of what setThresholdDate sends: a stored 10 gives position 20 and the text
        // -20, the same as showThreshold(20).
        mSlider->setValue(30 - t);
        mSlider->setEnabled(true);
        mValueBox->setText(QString::number(-2 * t));
        // At 0 dB the lamps are cleared here, because the meter slot will not touch them at this
        // position.
        if (mSlider->value() == 30)
            setLamps(-1);
    }
    mSlider->blockSignals(sliderWas);
    // Sent by hand, once, since the list's own signal was blocked.
    emit signalCurrentIndexChanged(mMode->currentIndex());
}

// Polls the gain reduction of the loaded channel and turns it into lamps. It also runs on the
// controller's signal, so it may be called at any moment between two ticks.
void AudioAccessLimitterMain::slotUpdateGrMeter() {
    if (isHidden() || !mController)
        return;
    // The controller is asked as well as the list, so the lamps go dark even when the channel was
    // switched off without the list having changed.
    if (mController->getLimtterType(mChannel) == 0) {
        setLamps(-1);
        return;
    }
    // In these two states the lamps have already been cleared by the slots above or by loading, so
    // leaving them alone keeps them dark.
    if (mMode->currentIndex() == kOffIndex || mSlider->value() == 30)
        return;
    const int g = static_cast<int>(mController->getGainReduction(mChannel));
    // Only 0 to 3 name a lamp. A larger value leaves the row as it was; a negative one clears it.
    if (g > 3)
        return;
    setLamps(g < 0 ? -1 : g);
}

// Starts a fresh 30 ms interval. A stopped timer is left stopped, so this cannot be used to start
// it.
void AudioAccessLimitterMain::restTimer() {
    if (mTimer->isActive()) {
        mTimer->stop();
        mTimer->start(30);
    }
}

// Sets the font again because the widgets hold copies of it, then renames texts in place. The
// selected mode and the threshold stay as they are, and nothing is sent.
void AudioAccessLimitterMain::changeSystemLanguage() {
    setPixels(mFont, 24);
    if (mFont) {
        mMode->setFont(*mFont);
        if (mMode->view())
            mMode->view()->setFont(*mFont);
        for (QWidget* w : {static_cast<QWidget*>(mThresholdCaption), static_cast<QWidget*>(mMeterCaption),
                           static_cast<QWidget*>(mValueBox), static_cast<QWidget*>(mUnit)})
            w->setFont(*mFont);
        for (QLabel* l : mStepLabels)
            l->setFont(*mFont);
    }
    mMode->setItemText(0, tr("Limitter(100:1)"));
    mMode->setItemText(1, tr("Compressor(2:1)"));
    mMode->setItemText(2, tr("OFF"));
    mThresholdCaption->setText(tr("Threshold"));
    mMeterCaption->setText(tr("Reduction Meter"));
}
