// The mixer tab's listening and metering: the monitor source button, the stereo meter and its 30 ms
// refresh, the momentary PFL buttons and channel on buttons 1 to 4.
#include <subpanelaudio/AudioMixerMain.h>

#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTickSource.h>
#include <vxtoolkit/VXToolTip.h>

#include <cmnfw/ILogManager.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Internal to this file through the unnamed namespace, so it does not clash with the constant of
// the same name in AudioMixerMain.cpp.
const std::wstring kModule = L"Audio Mixer";
const QString kOnRest = QStringLiteral(":/SubButtons/Button_Audio_On_Rest");
const QString kOnPressed = QStringLiteral(":/SubButtons/Button_Audio_On_Pressed");
const QString kOffRest = QStringLiteral(":/SubButtons/Button_Audio_Off_Rest");
const QString kOffPressed = QStringLiteral(":/SubButtons/Button_Audio_Off_Pressed");
// Despite their names these three are image paths: buildMeter loads them once into QImage, and the
// segments are filled from those.
const QString AUDIO_METER_DEF_STYLESHEET = QStringLiteral(":/Meter_Large_Black");
const QString AUDIO_METER_STYLESHEET_GREEN = QStringLiteral(":/Meter_Large_Normal");
const QString AUDIO_METER_STYLESHEET_RED = QStringLiteral(":/Meter_Large_Peak");
// What a meter segment shows. mMeterState keeps one of these per column and row.
enum { kDark = 0, kLit = 1, kPeak = 2 };
} // namespace

// Builds the meter from three columns, the captions, L and R, with seventeen rows each. The
// spacings are tuned to the fixed size. Across: 4 + 26 + 4 + 20 + 12 + 20 + 14 = 100. Down a
// segment column: 8 + 17 * 25 + 7 + 4 + 20 + 60 = 524. Changing one number means adjusting
// another.
void AudioMixerMain::buildMeter() {
    mDarkImage = QImage(AUDIO_METER_DEF_STYLESHEET);
    mLitImage = QImage(AUDIO_METER_STYLESHEET_GREEN);
    mPeakImage = QImage(AUDIO_METER_STYLESHEET_RED);
    mMeter = new QWidget(this);
    mMeter->setFixedSize(100, 524);
    // The meter is a plain QWidget, so the page paints its background for it in eventFilter.
    mMeter->installEventFilter(this);
    auto* row = new QHBoxLayout(mMeter);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* scale = new QVBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* c : {scale, left, right}) {
        c->setSpacing(0);
        c->setContentsMargins(0, 0, 0, 0);
        c->addSpacing(8);
    }
    for (int r = 0; r < 17; ++r) {
        // A caption row is 9 + 16 and a segment row 11 + 14, both 25 pixels, which keeps each
        // caption level with its segment.
        scale->addSpacing(9);
        left->addSpacing(11);
        right->addSpacing(11);
        // value() gives an empty string past the end of the list, where an index operator would be
        // out of range.
        mMeterScale[r] = new QLabel(mMeterTexts.value(r), mMeter);
        mMeterScale[r]->setFixedSize(26, 16);
        mMeterScale[r]->setAlignment(Qt::AlignRight);
        mMeterScale[r]->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
        setFont(r == 16 ? 18 : 14);
        if (mFont)
            mMeterScale[r]->setFont(*mFont);
        mMeterScale[r]->setContentsMargins(0, r == 16 ? -6 : -2, 0, 0);
        scale->addWidget(mMeterScale[r]);
        mMeterL[r] = new QLabel(mMeter);
        mMeterR[r] = new QLabel(mMeter);
        for (QLabel* seg : {mMeterL[r], mMeterR[r]}) {
            seg->setFixedWidth(20);
            seg->setMaximumHeight(14);
            seg->setMinimumHeight(14);
            // The segment's picture is the Window brush of its palette, and Qt paints that for a
            // child widget only when this is set.
            seg->setAutoFillBackground(true);
        }
        left->addWidget(mMeterL[r]);
        right->addWidget(mMeterR[r]);
        // An extra gap sets the top row, the peak segment, apart from the rest. All three columns
        // get it, or the captions would drift from their segments.
        if (r == 0)
            for (QVBoxLayout* c : {scale, left, right})
                c->addSpacing(7);
    }
    for (QVBoxLayout* c : {left, right})
        c->addSpacing(4);
    mLLabel = new QLabel(tr("L"), mMeter);
    mRLabel = new QLabel(tr("R"), mMeter);
    for (QLabel* l : {mLLabel, mRLabel}) {
        l->setFixedSize(20, 20);
        setFont(20);
        if (mFont)
            l->setFont(*mFont);
        l->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    }
    left->addWidget(mLLabel);
    right->addWidget(mRLabel);
    scale->addSpacing(22);
    for (QVBoxLayout* c : {scale, left, right}) {
        c->addSpacing(60);
        c->addStretch(1);
    }
    row->addSpacing(4);
    row->addLayout(scale);
    row->addSpacing(4);
    row->addLayout(left);
    row->addSpacing(12);
    row->addLayout(right);
    row->addSpacing(14);
    row->addStretch(1);
    // Starts as drawMeterColumn would draw value 0: only the bottom row is lit. The record must
    // agree with the brushes set below, because later drawing skips the rows whose recorded state
    // has not changed.
    for (int column = 0; column < 2; ++column)
        for (int r = 0; r < 17; ++r)
            mMeterState[column][r] = r == 16 ? kLit : kDark;
    for (int r = 0; r < 17; ++r)
        for (int column = 0; column < 2; ++column) {
            QLabel* seg = column == 0 ? mMeterL[r] : mMeterR[r];
            QPalette pal = seg->palette();
            const QImage& img = mMeterState[column][r] == kLit ? mLitImage : mDarkImage;
            pal.setBrush(QPalette::Window, QBrush(img));
            seg->setPalette(pal);
        }
}

// Paints the meter's background in place of the meter. Returning true ends the paint event there;
// the labels on it are painted by their own events. Other events go to QWidget unchanged.
bool AudioMixerMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mMeter && event->type() == QEvent::Paint) {
        QPainter p(mMeter);
        const QImage upper(QStringLiteral(":/Meter_Large_Base_Upper"));
        const QImage center(QStringLiteral(":/Meter_Large_Base_Center"));
        const QImage bottom(QStringLiteral(":/Meter_Large_Base_Bottom"));
        // A picture that failed to load has height 0, and the loop would then never advance. The
        // centre is tiled first and may run into the foot; the top and bottom pieces are drawn
        // after it and cover the overlap.
        if (center.height() > 0)
            for (int y = upper.height(); y <= mMeter->height() - bottom.height(); y += center.height())
                p.drawImage(0, y, center);
        p.drawImage(0, 0, upper);
        p.drawImage(0, mMeter->height() - bottom.height(), bottom);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Shows one column, 0 for L and 1 for R. Row 0 is at the top, so value v lights rows 16 - v to 16:
// value 3 lights rows 13 to 16, and a held peak of 10 adds row 6. Row 0 is the one shown in the
// peak picture, reached at 16. A value outside 0 to 16 leaves the column as it was.
void AudioMixerMain::drawMeterColumn(int column, int value, int peak) {
    if (value < 0 || value > 16)
        return;
    int state[17];
    for (int r = 0; r < 17; ++r)
        state[r] = (r >= 16 - value) ? (r == 0 ? kPeak : kLit) : kDark;
    // A peak outside 0-16 holds no row.
    if (peak >= 0 && peak <= 16)
        state[16 - peak] = (16 - peak == 0) ? kPeak : kLit;
    QLabel** segs = column == 0 ? mMeterL : mMeterR;
    for (int r = 0; r < 17; ++r) {
        // Called on each meter tick, so only rows that changed get a new palette; setting it on
        // every row would repaint all the segments each time.
        if (mMeterState[column][r] == state[r])
            continue;
        mMeterState[column][r] = state[r];
        QPalette pal = segs[r]->palette();
        pal.setBrush(QPalette::Window, QBrush(state[r] == kPeak  ? mPeakImage
                                              : state[r] == kLit ? mLitImage
                                                                 : mDarkImage));
        segs[r]->setPalette(pal);
    }
}

// While the soft keyboard is visible the meter stands still at its last picture, and it resumes on
// the first tick after the keyboard is hidden.
void AudioMixerMain::slotAudioMixterTimerOut() {
    if (mKeyboard && !mKeyboard->isHidden())
        return;
    if (!mController)
        return;
    drawMeterColumn(1, mController->getMonitorNumberR(), mController->getMonitorPeakR());
    drawMeterColumn(0, mController->getMonitorNumberL(), mController->getMonitorPeakL());
}

// Begins a fresh 30 ms period, but only if the timer is running: a stopped meter is not started by
// this.
void AudioMixerMain::resetTimer() {
    if (mMeterTimer->isActive()) {
        mMeterTimer->stop();
        mMeterTimer->start(30);
    }
}

// ---- monitor source ---------------------------------------------------------------------------------

// The source shown follows the cache when the controller arrives; S12: filling the button from the
// stored source sends nothing back (the back-end already holds it).
void AudioMixerMain::setupMonitorSource() {
    // PGM is the fallback: any type other than MIX or PFL leaves this text standing. The
    // controller must already be set, as loadAudioMixerController sees to.
    mMonitorButton->setText(tr("PGM"));
    switch (mController->getMonitorType()) {
    case LAAudioDefine::MONITOR_MIX:
        mMonitorButton->setText(tr("MIX"));
        break;
    case LAAudioDefine::MONITOR_PFL:
        mMonitorButton->setText(tr("PFL"));
        break;
    default:
        break;
    }
}

void AudioMixerMain::pressedUpdateAudioMeterButton() {
    mMonitorButton->changeButtonState(BUTTON_STATE_PRESSED);
}

// Switches between the two sources, with the button's text as the current state: PGM becomes MIX
// and MIX becomes PGM. While a PFL button is held the text is PFL, which matches neither branch,
// so a tap then changes nothing.
void AudioMixerMain::releasedUpdateAudioMeterButton(bool isReleaseOutside) {
    mMonitorButton->changeButtonState(BUTTON_STATE_REST);
    if (isReleaseOutside || !mController)
        return;
    const QString text = mMonitorButton->text();
    if (text == tr("PGM")) {
        mMonitorButton->setText(tr("MIX"));
        mController->dealMonitorName(LAAudioDefine::MONITOR_MIX);
        LOG_USER_OPERATE(kModule, 200, L"Change to MIX Mode");
    } else if (text == tr("MIX")) {
        mMonitorButton->setText(tr("PGM"));
        mController->dealMonitorName(LAAudioDefine::MONITOR_PGM);
        LOG_USER_OPERATE(kModule, 200, L"Change to PGM Mode");
    }
}

// ---- PFL ----------------------------------------------------------------------------------------------

void AudioMixerMain::pflPressed(int index) {
    // Looked up before this button is selected. Only the first hold saves the monitor text; a
    // second would save "PFL" instead of the source. With MIX shown, pressing 1 saves MIX,
    // pressing 2 saves nothing, and MIX returns once both are released.
    bool anySelected = false;
    for (VXPushbutton* b : mPflButtons)
        anySelected = anySelected || b->isSelected();
    if (!anySelected)
        mSavedMonitorText = mMonitorButton->text();
    mPflButtons[index]->setSelected(true);
    mAnyPflHeld = true;
    if (mController)
        mController->dealPFLChannel(index, true);
    mPflButtons[index]->changeButtonState(BUTTON_STATE_PRESSED);
    mMonitorButton->setText(tr("PFL"));
    // The balloon is made on the first press, then hidden and shown again. The page keeps the
    // pointer and deletes it in its destructor.
    if (!mPflBalloons[index])
        mPflBalloons[index] = VXToolTip::showText(mPflButtons[index]->geometry(), tr("PFL"), this, 32);
    else
        mPflBalloons[index]->setVisible(true);
}

void AudioMixerMain::pflReleased(int index) {
    // Cleared first, so that the loop below finds only the other buttons still held.
    mPflButtons[index]->setSelected(false);
    bool another = false;
    for (VXPushbutton* b : mPflButtons)
        another = another || b->isSelected();
    mAnyPflHeld = another;
    // The source name returns only with the last release; until then another channel is still
    // being listened to.
    mMonitorButton->setText(another ? tr("PFL") : mSavedMonitorText);
    if (mController)
        mController->dealPFLChannel(index, false);
    mPflButtons[index]->changeButtonState(BUTTON_STATE_REST);
    if (mPflBalloons[index])
        mPflBalloons[index]->setVisible(false);
    LOG_USER_OPERATE(kModule, 200, L"Tap  PFL Button" + std::to_wstring(index + 1));
}

void AudioMixerMain::pressedPflButton1() {
    pflPressed(0);
}
void AudioMixerMain::pressedPflButton2() {
    pflPressed(1);
}
void AudioMixerMain::pressedPflButton3() {
    pflPressed(2);
}
void AudioMixerMain::pressedPflButton4() {
    pflPressed(3);
}
void AudioMixerMain::releasedPflButton1() {
    pflReleased(0);
}
void AudioMixerMain::releasedPflButton2() {
    pflReleased(1);
}
void AudioMixerMain::releasedPflButton3() {
    pflReleased(2);
}
void AudioMixerMain::releasedPflButton4() {
    pflReleased(3);
}

// ---- channel on ---------------------------------------------------------------------------------------

void AudioMixerMain::showChannelOn(int index, bool on) {
    // Sets the look and the selected flag together. The press and release handlers take the flag
    // as the channel's present state, so it must match the picture.
    mOnButtons[index]->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
    mOnButtons[index]->setMovableImage(on ? kOnRest : kOffRest);
    mOnButtons[index]->setSelected(on);
}

// Changes the look only. The selected flag stays as it was, so that channelOnReleased can still
// tell the old state and undo the press.
void AudioMixerMain::channelOnPressed(int index) {
    const bool on = mOnButtons[index]->isSelected();
    mOnButtons[index]->changeButtonState(on ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
    mOnButtons[index]->setMovableImage(on ? kOnPressed : kOffPressed);
}

void AudioMixerMain::channelOnReleased(int index, bool outside) {
    const bool on = mOnButtons[index]->isSelected();
    // Slid off the button: the picture for the unchanged state comes back, and nothing is logged
    // or sent.
    if (outside) {
        mOnButtons[index]->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mOnButtons[index]->setMovableImage(on ? kOnRest : kOffRest);
        return;
    }
    const std::wstring button = L"Tap  CH" + std::to_wstring(index + 1) + L" Button ";
    // The new look appears at once, before the controller is asked.
    mOnButtons[index]->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_SELECTED);
    mOnButtons[index]->setMovableImage(on ? kOffRest : kOnRest);
    LOG_USER_OPERATE(kModule, 200, button + (on ? L"off" : L"on"));
    if (mController) {
        // The new state is the opposite of what the controller holds, not of what the button
        // shows, and the selected flag is set from it. With a cached status of on, now is false:
        // the controller is told off and the flag is cleared.
        const bool now = !mController->getCustomFaderStatus(index);
        mController->dealChannelOnOff(index, now);
        mOnButtons[index]->setSelected(now);
    }
}

// Takes the four channel states from the controller, which must be set. Fader 5 is left disabled
// here, whatever its state before.
void AudioMixerMain::refreshChannelOnButtons() {
    for (int i = 0; i < 4; ++i)
        showChannelOn(i, mController->getCustomFaderStatus(i));
    mFaders[4]->setEnabled(false);
    disableProcedure();
}

void AudioMixerMain::pressedDoMonitorOnButton1() {
    channelOnPressed(0);
}
void AudioMixerMain::pressedDoMonitorOnButton2() {
    channelOnPressed(1);
}
void AudioMixerMain::pressedDoMonitorOnButton3() {
    channelOnPressed(2);
}
void AudioMixerMain::pressedDoMonitorOnButton4() {
    channelOnPressed(3);
}
// The index is the channel counted from 0, while the log line written on release counts from 1.
void AudioMixerMain::releasedDoMonitorOnButton1(bool isReleaseOutSide) {
    channelOnReleased(0, isReleaseOutSide);
}
void AudioMixerMain::releasedDoMonitorOnButton2(bool isReleaseOutSide) {
    channelOnReleased(1, isReleaseOutSide);
}
void AudioMixerMain::releasedDoMonitorOnButton3(bool isReleaseOutSide) {
    channelOnReleased(2, isReleaseOutSide);
}
void AudioMixerMain::releasedDoMonitorOnButton4(bool isReleaseOutSide) {
    channelOnReleased(3, isReleaseOutSide);
}
