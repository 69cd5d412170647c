/*
 * Builds the page with two delay sliders, row 0 for PGM OUT and row 1 for MIX OUT. The sliders
 * count in quarter frames from 0 to 30, and audioDelayText turns that count into frames for the
 * boxes and the tips. When the operator moves a slider, its slot writes the box and passes the
 * position to the controller. Stored and default delays go through showQuietly instead, which
 * updates slider and box without sending anything.
 */
#include <subpanelsetup/AudioSetupViews.h>

#include <subpanelcommon/ISubUIAudioSetupController.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include "ui_AudioSetupOutputMain.h"

#include <QLabel>

namespace {
const char* const kSliderSkin =
    "Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:Slider_H_S_Handle_Disabled:"
    "Slider_H_S_Left:Slider_H_S_Center:Slider_H_S_Right";
const char* const kBoxSkin = "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:"
                             "Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right:"
                             "Textbox_Disable_Left:Textbox_Disable_Center:Textbox_Disable_Right";
// In quarter frames, so 8 is 2 frames.
constexpr int kDefaultDelay = 8;

void logAudio(const QString& text) {
    LOG_USER_OPERATE(L"Audio Setup", 200, text.toStdWString());
}

QLabel* caption(QWidget* parent, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    l->setIndent(2);
    return l;
}

// A stored delay as a slider position; outside 0-30 quarter frames the built-in 2 frames stand.
int positionOf(float stored) {
    // The fraction is cut off before the range check, so 9.75 becomes 9 and 30.9 still counts as
    // 30, while 31 falls back to 8.
    const int p = static_cast<int>(stored);
    return p < 0 || p > 30 ? kDefaultDelay : p;
}
} // namespace

// Turns quarter frames into frames, with two decimals only where they are needed.
QString audioDelayText(int position) {
    if (position == 0)
        return QStringLiteral("0");
    // Whole frames get no decimals: 8 gives "2".
    if (position % 4 == 0)
        return QString::number(position / 4);
    // Otherwise two fixed decimals: 7 gives "1.75" and 30 gives "7.50".
    return QString::number(position * 0.25, 'f', 2);
}

AudioSetupOutputMain::AudioSetupOutputMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    Ui::AudioSetupOutputMain form;
    form.setupUi(this);
    setFixedSize(963, 765);
    if (mFont)
        mFont->setPixelSize(24);
    const char* const names[2] = {"PGM OUT Delay", "MIX OUT Delay"};
    // The row index is the same in all the arrays, and the slots below rely on it: 0 is PGM, 1 is
    // MIX.
    for (int row = 0; row < 2; ++row) {
        // The rows start at y = 30 and y = 120; the other offsets in the loop are relative to the
        // slider's top edge.
        const int y = 30 + 90 * row;
        mCaption[row] = caption(this, QRect(20, y + 13, 200, 30));
        mBox[row] = new VXLineEdit(QLatin1String(kBoxSkin), this);
        mBox[row]->setGeometry(500, y + 4, 80, 48);
        // The box only displays the delay. It cannot be edited or focused, so the slider is the
        // one way to change the value.
        mBox[row]->setReadOnly(true);
        mBox[row]->setFocusPolicy(Qt::NoFocus);
        mBox[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mBox[row]->setTextMargins(2, 0, -2, 0);
        mBox[row]->setStyleSheet(QStringLiteral("color: rgb(200,200,200)"));
        mBox[row]->setName(tr(names[row]), false);
        mBox[row]->setText(audioDelayText(kDefaultDelay));
        mUnit[row] = caption(this, QRect(590, y + 13, 210, 30));
        mSlider[row] = new VXSLider(QLatin1String(kSliderSkin), this);
        mSlider[row]->setOrientation(Qt::Horizontal);
        mSlider[row]->setGeometry(230, y, 252, 56);
        mSlider[row]->setTickPosition(QSlider::TicksBelow);
        // The upper end has to match the limit in positionOf, which replaces anything above 30
        // with the default.
        mSlider[row]->setRange(0, 30);
        mSlider[row]->setValue(kDefaultDelay);
        mSlider[row]->setLongText(QStringLiteral("6.75Frame"));
    }
    changeSystemLanguage();
    // Connected after the default delays are set, so building the page does not run these slots.
    // Each row has its own slots because the controller has a separate call for each output.
    connect(mSlider[0], &QSlider::valueChanged, this, &AudioSetupOutputMain::setPGMOUTDelayValue);
    connect(mSlider[1], &QSlider::valueChanged, this, &AudioSetupOutputMain::setMIXOUTDelayValue);
    connect(mSlider[0], &VXSLider::signalMousePressed, this, &AudioSetupOutputMain::slotPGMOUTDelayPressed);
    connect(mSlider[0], &VXSLider::signalMouseRelease, this, &AudioSetupOutputMain::slotPGMOUTDelayReleased);
    connect(mSlider[1], &VXSLider::signalMousePressed, this, &AudioSetupOutputMain::slotMIXOUTDelayPressed);
    connect(mSlider[1], &VXSLider::signalMouseRelease, this, &AudioSetupOutputMain::slotMIXOUTDelayReleased);
    for (VXSLider* s : mSlider)
        connect(s, &VXSLider::signalDrawTip, this, &AudioSetupOutputMain::OndrawTip);
    for (VXLineEdit* b : mBox)
        b->setProperty(kVXInputContextOnSoftKeyboard, true);
}

// Loading shows the stored delays without sending them back: a stored value out of range shows the
// built-in position and reaches the back-end only when the operator moves the slider.
void AudioSetupOutputMain::setAudioSetupController(ISubUIAudioSetupController* controller) {
    mController = controller;
    // Without a controller there is nothing to load; the page keeps its display, and later slider
    // moves change only the boxes.
    if (!mController)
        return;
    showQuietly(1, positionOf(mController->getMIXOutDelay()));
    showQuietly(0, positionOf(mController->getPGMOutDelay()));
}

// Shows a position in one row without reporting it as an operator's change. It is shared by
// loading and by the defaults.
void AudioSetupOutputMain::showQuietly(int row, int position) {
    // An unblocked setValue would run the row's value slot, which sends the delay to the
    // controller.
    const bool was = mSlider[row]->blockSignals(true);
    mSlider[row]->setValue(position);
    mSlider[row]->blockSignals(was);
    // Written directly, since the slot that normally fills the box was blocked. This also corrects
    // the text when the slider already stood at this position and would have emitted nothing.
    mBox[row]->setText(audioDelayText(position));
}

// Puts both rows back to 2 frames on screen only; the controller is not told and keeps its stored
// delays.
void AudioSetupOutputMain::setOutPutDefaut() {
    showQuietly(1, kDefaultDelay);
    showQuietly(0, kDefaultDelay);
}

void AudioSetupOutputMain::setPGMOUTDelayValue(int iPGMOUTDelayValue) {
    mBox[0]->setText(audioDelayText(iPGMOUTDelayValue));
    // The controller gets quarter frames as a float, not frames: a box showing "1.75" goes with
    // 7.0. positionOf reads stored values on the same scale.
    if (mController)
        mController->dealOutputPGMDelay(static_cast<float>(iPGMOUTDelayValue));
}

void AudioSetupOutputMain::setMIXOUTDelayValue(int iMIXOUTDelayValue) {
    mBox[1]->setText(audioDelayText(iMIXOUTDelayValue));
    if (mController)
        mController->dealOutputMIXDelay(static_cast<float>(iMIXOUTDelayValue));
}

void AudioSetupOutputMain::slotPGMOUTDelayPressed() {
    logAudio(QStringLiteral("Adjust PGM OUT Delay from %1Frame").arg(mSlider[0]->value()));
}
void AudioSetupOutputMain::slotPGMOUTDelayReleased() {
    logAudio(QStringLiteral("Adjust PGM OUT Delay to %1Frame").arg(mSlider[0]->value()));
}
void AudioSetupOutputMain::slotMIXOUTDelayPressed() {
    logAudio(QStringLiteral("Adjust MIX OUT Delay from %1Frame").arg(mSlider[1]->value()));
}
void AudioSetupOutputMain::slotMIXOUTDelayReleased() {
    logAudio(QStringLiteral("Adjust MIX OUT Delay to %1Frame").arg(mSlider[1]->value()));
}

void AudioSetupOutputMain::OndrawTip(VXSLider* pSlider) {
    if (pSlider)
        pSlider->DrawTipText(audioDelayText(pSlider->value()) + QStringLiteral("Frame"));
}

void AudioSetupOutputMain::changeSystemLanguage() {
    if (mFont) {
        // The font is shared with the caller, so its size is set again before the widgets copy it.
        mFont->setPixelSize(24);
        for (int row = 0; row < 2; ++row)
            for (QWidget* w : {static_cast<QWidget*>(mCaption[row]), static_cast<QWidget*>(mUnit[row]),
                               static_cast<QWidget*>(mBox[row])})
                w->setFont(*mFont);
    }
    // The texts are looked up afresh on each call, so the same method serves the constructor and a
    // later change of language.
    mCaption[0]->setText(tr("PGM OUT Delay"));
    mCaption[1]->setText(tr("MIX OUT Delay"));
    for (QLabel* u : mUnit)
        u->setText(tr("Frame"));
}
