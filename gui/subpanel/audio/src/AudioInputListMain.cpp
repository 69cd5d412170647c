/*
 * Runs a page that turns one input's embedded audio ON or OFF and sets its level with a vertical
 * fader. A refresh reads status and level from the controller; user changes go back to the
 * controller and also leave as signals, so another page can follow. mEmbeddedInputId is the input
 * being edited and mPGMInputId the programme input. When the two are equal, a refresh leaves the
 * fader disabled, since its level is then driven from outside. The controller has to be set before
 * a refresh, and status is loaded before level because the fader's enabled state depends on it.
 */
#include <subpanelaudio/AudioInputListMain.h>

#include <subpanelaudio/FaderScale.h>
#include <subpanelaudio/SubUIAudioInputListController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXFonts.h>
#include <vxtoolkit/VXLockObject.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXToolTip.h>

#include <cmnfw/ILogManager.h>

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
const std::wstring kModule = L"Input Tab";
const QString kFaderSkin = QStringLiteral("Slider:Slider_V_L_Handle_Rest:Slider_V_L_Handle_Pressed:"
                                          "Slider_V_L_Handle_Disabled:Slider_V_L_Upper:Slider_V_L_Center:"
                                          "Slider_V_L_Bottom");
} // namespace

// Qt reads a single & in button text as a shortcut marker and hides it, so each one is doubled:
// "A&B" becomes "A&&B" and is drawn as "A&B". The argument is a copy, so the caller's string stays
// as it was.
QString doWithSpecialSymbols(QString text) {
    if (text.isEmpty() || !text.contains(QLatin1Char('&'), Qt::CaseSensitive))
        return text;
    return text.replace(QStringLiteral("&"), QStringLiteral("&&"), Qt::CaseSensitive);
}

// The font is borrowed: it is resized and copied into one widget after another, and this class
// does not delete it. It may be null, hence the check before each use. The widgets are children of
// the page, so Qt frees them with it.
AudioInputListMain::AudioInputListMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setMinimumSize(1264, 702);
    mFader = new VXSLider(kFaderSkin, this);
    mFader->setOrientation(Qt::Vertical);
    mFader->setRange(0, 255);
    mFader->setGrooveOffset(6);
    mFader->setLongText(QStringLiteral("-66.8dB"));
    mFader->setFixedSize(144, 456);
    mFader->move(26, 38);
    mFader->setTickoffset(32);
    // For a vertical slider Qt takes TicksAbove as the left side and TicksBelow as the right, so
    // the same six ticks are added once for each.
    for (QSlider::TickPosition side : {QSlider::TicksAbove, QSlider::TicksBelow}) {
        mFader->setTickPosition(side);
        for (int p : {0, 46, 102, 133, 194, 255})
            mFader->setTick(p, 8, 2);
    }
    mFader->setEnabled(false);
    // The labels run from the top down and the ticks from the bottom up: "+10" belongs to value
    // 255, "0" to 194, "-10" to 133 and the last one to 0. The null entry selects the infinity
    // sign, which Latin-1 cannot hold.
    const struct {
        const char* text;
        int y;
    } ticks[] = {{"+10", 47}, {"0", 144}, {"-10", 239}, {"-20", 288}, {"-40", 376}, {nullptr, 449}};
    for (const auto& t : ticks) {
        auto* l = new QLabel(t.text ? QString::fromLatin1(t.text) : QStringLiteral("-\u221e"), this);
        l->setFixedWidth(34);
        setFont(20);
        if (mFont)
            l->setFont(*mFont);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("color:rgb(160,160,160);"));
        l->move(3, t.y);
        mTickLabels.append(l);
    }
    VXFonts::fitLabels(mTickLabels);
    mCaption = new QLabel(tr("Embedded Audio"), this);
    mCaption->setFixedSize(240, 30);
    setFont(24);
    if (mFont)
        mCaption->setFont(*mFont);
    mCaption->setAlignment(Qt::AlignBottom);
    mCaption->setIndent(2);
    mCaption->setContentsMargins(-2, 0, 0, 0);
    mCaption->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    mCaption->move(243, 78);
    mList = new VXCombobox(this);
    mList->setMinimumSize(114, 50);
    if (mFont)
        mList->setFont(*mFont);
    mList->addItem(tr("ON"));
    mList->addItem(tr("OFF"));
    // OFF is chosen before connectList runs, so building the page does not count as a change of
    // the audio mode.
    mList->setCurrentIndex(1);
    mList->move(489, 65);
    mNumberLabel = new QLabel(tr("5"), this);
    mNumberLabel->setFixedWidth(48);
    setFont(48);
    if (mFont)
        mNumberLabel->setFont(*mFont);
    mNumberLabel->setAlignment(Qt::AlignCenter);
    mNumberLabel->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    mNumberLabel->move(73, 497);
    mNameButton = new VidodEventButton(this);
    mNameButton->setFixedSize(115, 50);
    mNameButton->setStyleSheet(
        QStringLiteral("QWidget{background-color:transparent;border:0px;margin:0px;outline:none;}"
                       "QPushButton { color: rgb(178, 178, 178); }"));
    setFont(20);
    if (mFont)
        mNameButton->setFont(*mFont);
    mNameButton->setText(tr("No Assigned"));
    mNameButton->move(39, 544);

    connectList();
    connect(mList, &VXCombobox::signalShowComboxList, this, &AudioInputListMain::slotDealAudioComboBox);
    connect(mNameButton, &QAbstractButton::pressed, this, &AudioInputListMain::pressedFaderName);
    connect(mNameButton, &QAbstractButton::released, this, &AudioInputListMain::slotSliderNameButtonReleased);
    connect(mNameButton, &VidodEventButton::signalPressedPoint, this, &AudioInputListMain::slotPressedPoint);
    connect(mFader, &QSlider::valueChanged, this, &AudioInputListMain::setInputFaderValue);
    connect(mFader, &VXSLider::signalDrawTip, this, &AudioInputListMain::onDrawHighEqTip);
    connect(mFader, &VXSLider::signalMousePressed, this, &AudioInputListMain::slotInputFaderValuePressed);
    connect(mFader, &VXSLider::signalMouseRelease, this, &AudioInputListMain::slotInputFaderValueReleased);
    mNameButton->installEventFilter(this);
}

AudioInputListMain::~AudioInputListMain() {
    // The fader deletes its style before QWidget's destructor moves the focus away: it leaves first.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    delete mToolTip;
}

// Hides QWidget::setFont and changes only the size of the shared mFont. Widgets hold copies, so
// each must be given the font again afterwards, before the next size is set.
void AudioInputListMain::setFont(int pixels) {
    if (mFont)
        mFont->setPixelSize(pixels);
}

// Qt calls slots in the order they were connected, and that order matters here:
// setAudioComboBoxValue stores mEmbeddedOn first, then slotUpdateSliderByCombox reads it to decide
// whether the fader may be moved. The unique flag keeps a repeated call from doubling either slot.
void AudioInputListMain::connectList() {
    connect(mList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioInputListMain::setAudioComboBoxValue, Qt::UniqueConnection);
    connect(mList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioInputListMain::slotUpdateSliderByCombox, Qt::UniqueConnection);
}

// Takes off just the two change handlers, so a refresh can set the list quietly. The popup signal
// handled by slotDealAudioComboBox stays connected.
void AudioInputListMain::disconnectList() {
    disconnect(mList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &AudioInputListMain::setAudioComboBoxValue);
    disconnect(mList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &AudioInputListMain::slotUpdateSliderByCombox);
}

// The first non-null controller is kept; a later call, with null or another pointer, only renews
// the connections to that one. Each signal is either disconnected first or connected as unique, so
// calling this again does not make a slot run twice.
void AudioInputListMain::setAudioInputController(ISubUIAudioInputListController* controller) {
    if (!mController && controller)
        mController = controller;
    if (!mController)
        return;
    disconnect(mController, &ISubUIAudioInputListController::signalEmbeddedName, this,
               &AudioInputListMain::slotSetEmbeddedName);
    connect(mController, &ISubUIAudioInputListController::signalEmbeddedName, this,
            &AudioInputListMain::slotSetEmbeddedName);
    disconnect(mController, &ISubUIAudioInputListController::signalEmbeddedInputId, this,
               &AudioInputListMain::slotSetEmbeddedInputId);
    connect(mController, &ISubUIAudioInputListController::signalEmbeddedInputId, this,
            &AudioInputListMain::slotSetEmbeddedInputId);
    disconnect(mController, &ISubUIAudioInputListController::signalIsDirectModeStatus, this,
               &AudioInputListMain::slotSetDirectModeStatus);
    connect(mController, &ISubUIAudioInputListController::signalIsDirectModeStatus, this,
            &AudioInputListMain::slotSetDirectModeStatus);
    connect(mController, &ISubUIAudioInputListController::signalEmbeddedPGMInputId, this,
            &AudioInputListMain::slotSetEmbeddedPGMInputId, Qt::UniqueConnection);
    connect(mController, &ISubUIAudioInputListController::signalInputTabShow, this,
            &AudioInputListMain::slotPreviewModeForSlider, Qt::UniqueConnection);
}

// The three sizes are set in turn because all the widgets copy from the same font object. Changing
// item text leaves the current index alone, so the ON/OFF handlers do not run and the audio state
// is not touched.
void AudioInputListMain::changeSystemLanguage() {
    setFont(20);
    if (mFont) {
        for (QLabel* l : mTickLabels)
            l->setFont(*mFont);
        VXFonts::fitLabels(mTickLabels);
        mNameButton->setFont(*mFont);
    }
    setFont(24);
    if (mFont) {
        mList->setFont(*mFont);
        if (mList->view())
            mList->view()->setFont(*mFont);
        mCaption->setFont(*mFont);
    }
    setFont(48);
    if (mFont)
        mNumberLabel->setFont(*mFont);
    mCaption->setText(tr("Embedded Audio"));
    mList->setItemText(0, tr("ON"));
    mList->setItemText(1, tr("OFF"));
}

// The filter sees the press before the button does, so mPressedPoint is already filled when
// pressed() reaches pressedFaderName. The event is only observed: the base class result is
// returned and the button still handles its click.
bool AudioInputListMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mNameButton && event->type() == QEvent::MouseButtonPress)
        mPressedPoint = static_cast<QMouseEvent*>(event)->globalPos();
    return VXCommonWidget::eventFilter(watched, event);
}

// Draws a 3-pixel frame, with corners at their own size and edges stretched between them. At the
// minimum width of 1264 the top edge starts at x 3 and is 1258 wide, and the right corner starts
// at 1261.
void AudioInputListMain::paintEvent(QPaintEvent* event) {
    VXCommonWidget::paintEvent(event);
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.drawImage(0, 0, QImage(QStringLiteral(":/Pane_Tab/Pane_1_Upper_Left")));
    p.drawImage(w - 3, 0, QImage(QStringLiteral(":/Pane_Tab/Pane_1_Upper_Right")));
    p.drawImage(0, h - 3, QImage(QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Left")));
    p.drawImage(w - 3, h - 3, QImage(QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Right")));
    p.drawImage(QRect(0, 3, 3, h - 6), QImage(QStringLiteral(":/Pane_Tab/Pane_1_Middle_Left")));
    p.drawImage(QRect(w - 3, 3, 3, h - 6), QImage(QStringLiteral(":/Pane_Tab/Pane_1_Middle_Right")));
    p.drawImage(QRect(3, 0, w - 6, 3), QImage(QStringLiteral(":/Pane_Tab/Pane_1_Upper_Center")));
    p.drawImage(QRect(3, h - 3, w - 6, 3), QImage(QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Center")));
}

// ---- fader ------------------------------------------------------------------------------------

void AudioInputListMain::setInputFaderValue(int value) {
    int level = value;
    if (value >= 192 && value <= 196) {
        mFader->setValue(194);
        level = 194;
    } else if (value <= 3) {
        mFader->setValue(0);
        level = 0;
    }
    if (mController)
        mController->dealFaderLevel(mEmbeddedInputId, static_cast<float>(level));
    emit signalInputSliderValueToMixerController(mEmbeddedInputId, level);
}

void AudioInputListMain::onDrawHighEqTip(VXSLider* pSlider) {
    if (pSlider)
        pSlider->DrawTipText(faderLevelText(pSlider->value()));
}

void AudioInputListMain::slotInputFaderValuePressed() {
    LOG_USER_OPERATE(kModule, 200, L"Adjust Embedded Audio Fader from " + std::to_wstring(mFader->value()));
}

void AudioInputListMain::slotInputFaderValueReleased() {
    LOG_USER_OPERATE(kModule, 200, L"Adjust Embedded Audio Fader to " + std::to_wstring(mFader->value()));
}

// Moves the handle without running setInputFaderValue, so neither the controller nor the mixer
// signal hears of it. The earlier blocking state is put back rather than cleared, so a caller that
// had already blocked the signals keeps them blocked.
void AudioInputListMain::setFaderSilently(int value) {
    const bool was = mFader->blockSignals(true);
    mFader->setValue(value);
    mFader->blockSignals(was);
}

// Needs a controller, which the slots leading here check first. The signal is sent by hand because
// valueChanged stays quiet when the level is the same, and its handler is off during
// initializeInputFaderValue.
void AudioInputListMain::loadCachedLevel() {
    const int level = static_cast<int>(mController->getEmbeddedAudioSliderLevel(mEmbeddedInputId));
    mFader->setValue(level);
    emit signalInputSliderValueToMixerController(mEmbeddedInputId, level);
}

// ---- ON/OFF list ------------------------------------------------------------------------------

void AudioInputListMain::setAudioComboBoxValue(int index) {
    if (index != 0 && index != 1)
        return;
    const bool on = index == 0;
    if (mController)
        mController->dealEmbeddedAudio(mEmbeddedInputId, on);
    mEmbeddedOn = on;
    emit signalEmbeddedStatus(on);
    emit signalEmbeddedAudioStatus(on);
    LOG_USER_OPERATE(kModule, 200,
                     on ? L"Change Embedded Audio Mode to ON" : L"Change Embedded Audio Mode to Off ");
}

// OFF still shows the stored level, but locked. For ON, a programme input whose embedded audio is
// on asks for fader 5's current level by signal; in other cases the level stored in the controller
// is loaded.
void AudioInputListMain::slotUpdateSliderByCombox(int ComboxCurrentIndex) {
    if (!mController)
        return;
    if (ComboxCurrentIndex != 0) {
        mFader->setEnabled(false);
        loadCachedLevel();
        return;
    }
    if (mEmbeddedInputId == mPGMInputId && mPGMEmbeddedOn)
        emit signalGetCurrentFader5Value();
    else
        loadCachedLevel();
    // With input 2 being edited and input 1 on programme, ON unlocks the fader. With both at 1 it
    // stays locked and only shows the level.
    mFader->setEnabled(mEmbeddedInputId != mPGMInputId && mEmbeddedOn);
}

// True takes the lock on the list and false gives it back, both with LOCKMETHOD_OTHER. With no
// event filter instance or no lock object, nothing is locked.
void AudioInputListMain::slotDealAudioComboBox(bool isShow) {
    APPEventFilter* filter = APPEventFilter::instance();
    if (!filter)
        return;
    VXLockObject* lock = filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr);
    if (!lock)
        return;
    if (isShow)
        lock->tryLock(mList, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(mList, LOCKMETHOD_OTHER);
}

// ---- refresh ----------------------------------------------------------------------------------

void AudioInputListMain::initializeAudioComboBoxValue() {
    disconnectList();
    const bool status = mController->getEmbeddedAudioStatus(mEmbeddedInputId);
    mList->setCurrentIndex(status ? 0 : 1);
    mEmbeddedOn = status;
    emit signalEmbeddedStatus(status);
    emit signalEmbeddedAudioStatusForInitial(status);
    connectList();
}

// The fader's own handler is off too, so a stored level is shown without snapping and is not sent
// back to the controller: a stored 193 stays 193. Both handlers return at the end, so an early
// return added in between would leave the page deaf to the user.
void AudioInputListMain::initializeInputFaderValue() {
    disconnectList();
    disconnect(mFader, &QSlider::valueChanged, this, &AudioInputListMain::setInputFaderValue);
    if (mList->currentIndex() != 0) {
        mFader->setEnabled(false);
        loadCachedLevel();
    } else {
        if (mEmbeddedInputId == mPGMInputId && mPGMEmbeddedOn)
            emit signalGetCurrentFader5Value();
        else
            loadCachedLevel();
        mFader->setEnabled(mEmbeddedInputId != mPGMInputId && mEmbeddedOn && !mDirectMode);
    }
    connect(mFader, &QSlider::valueChanged, this, &AudioInputListMain::setInputFaderValue);
    connectList();
}

void AudioInputListMain::slotInitializeEmbeddedData() {
    if (!mController)
        return;
    // Status goes first: the fader step reads the list index and mEmbeddedOn, which this call
    // sets.
    initializeAudioComboBoxValue();
    initializeInputFaderValue();
}

// Decides again only whether the fader may be moved while the tab is shown; level and list stay as
// they are.
void AudioInputListMain::slotPreviewModeForSlider() {
    if (mController && mController->getInputTabShowStatus())
        mFader->setEnabled(mEmbeddedInputId != mPGMInputId && mEmbeddedOn);
}

// The value is driven from outside, so the user is locked out first. During a transition each step
// moves just the handle. Otherwise setValue runs setInputFaderValue if the value changed, and the
// mixer signal is sent in either case.
void AudioInputListMain::slotInputListSliderValue(bool bIsTransing, int32_t iSliderValue) {
    mFader->setEnabled(false);
    if (bIsTransing) {
        setFaderSilently(iSliderValue);
        return;
    }
    mFader->setValue(iSliderValue);
    emit signalInputSliderValueToMixerController(mEmbeddedInputId, iSliderValue);
}

// The fraction is cut off, so 120.7 becomes 120. The signal is sent even when the fader already
// stood there and valueChanged stays quiet.
void AudioInputListMain::slotSetInputFader5Value(float value) {
    const int v = static_cast<int>(value);
    mFader->setValue(v);
    emit signalInputSliderValueToMixerController(mEmbeddedInputId, v);
}

void AudioInputListMain::slotPGMEmbeddedAudioStatus(bool bStatus) {
    mPGMEmbeddedOn = bStatus;
}

// Both ids are read together, so tests that compare them do not mix an old id with a new one.
void AudioInputListMain::slotSetEmbeddedInputId() {
    if (!mController)
        return;
    mEmbeddedInputId = mController->getEmbeddedInputId();
    mPGMInputId = mController->getEmbeddedPGMInputId();
}

void AudioInputListMain::slotSetEmbeddedPGMInputId() {
    slotSetEmbeddedInputId();
}

// Entering direct mode turns the page to the programme input and copies that input's ON/OFF state.
// Leaving it changes only the flag and tells listeners; the input being edited stays the same
// until the controller reports another.
void AudioInputListMain::slotSetDirectModeStatus() {
    if (!mController)
        return;
    mDirectMode = mController->getDirectModeStatus();
    if (!mDirectMode) {
        emit signalIsDirectMode(false);
        return;
    }
    // The id must change before the list does: setCurrentIndex runs the ON/OFF handlers when the
    // index changes, and they act on mEmbeddedInputId.
    mEmbeddedInputId = mPGMInputId;
    const bool on = mPGMEmbeddedOn;
    mList->setCurrentIndex(on ? 0 : 1);
    // Set directly as well, because the handlers do not run if the list already showed this state.
    mController->setEmbeddedAudioStatus(mPGMInputId, on);
    mEmbeddedOn = on;
    emit signalIsDirectMode(true);
}

// This slot and the composite one share a signal, so a listener learns the flag but not which of
// the two caused it. Ports other than the programme input are ignored.
void AudioInputListMain::slotUpdatePGMFaderStatusForRGB(int pgmPortNum, bool isRGB) {
    if (pgmPortNum == mPGMInputId)
        emit signalSetPGMFaderStatusByCompositeOrRGB(isRGB);
}

void AudioInputListMain::slotUpdatePGMFaderStatusForComposite(int pgmPortNum, bool isComposite) {
    if (pgmPortNum == mPGMInputId)
        emit signalSetPGMFaderStatusByCompositeOrRGB(isComposite);
}

// ---- names ------------------------------------------------------------------------------------

void AudioInputListMain::slotSetEmbeddedName() {
    if (!mController)
        return;
    mFullName = QString::fromStdWString(mController->getEmbeddedInputName());
    // The name is cut to six characters before the & is doubled, so a pair cannot be split and six
    // characters are still drawn. mFullName keeps the whole, unescaped name for the tooltip.
    mNameButton->setText(doWithSpecialSymbols(mFullName.left(6)));
}

// One port can be both the edited and the programme input, so both tests are made. If both send
// the name, listeners get the same one twice.
void AudioInputListMain::slotUpdateEmbeddedInputName(int32_t portNum, std::wstring inputName) {
    if (portNum == mEmbeddedInputId) {
        mFullName = QString::fromStdWString(inputName);
        mNameButton->setText(doWithSpecialSymbols(mFullName.left(6)));
        if (mDirectMode && mEmbeddedOn)
            emit signalSetAudioMixerFader5Name(inputName);
    }
    if (portNum == mPGMInputId)
        emit signalSetAudioMixerFader5Name(inputName);
}

// Six characters fit on the button, so a tip is shown only from the seventh on. The arrow position
// comes from the recorded press and is set before the tip is made. Any earlier tip is deleted
// first, since mToolTip holds just one.
void AudioInputListMain::pressedFaderName() {
    if (mFullName.size() <= 6)
        return;
    VXToolTip::setArrowPos(mPressedPoint);
    delete mToolTip;
    mToolTip = VXToolTip::showText(mNameButton->geometry(), mFullName, this, 4128);
}

void AudioInputListMain::slotSliderNameButtonReleased() {
    if (mFullName.size() > 6 && mToolTip) {
        delete mToolTip;
        // Cleared so that neither the next press nor the destructor deletes the same tip again.
        mToolTip = nullptr;
    }
}

void AudioInputListMain::slotPressedPoint(QPoint point) {
    mPressedPoint = point;
}
