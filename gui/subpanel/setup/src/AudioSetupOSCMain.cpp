/*
 * Builds the oscillator page: a frequency list, an output level slider and two checkboxes for the
 * PGM and MIX outputs. Each control's change signal runs a slot that passes the new value to the
 * controller, which setAudioSetupController has to supply first. Values that come from the
 * controller or from the defaults are set under a Quiet guard, so they do not run those slots. The
 * slider works in positions from 0 to 30, and audioOscLevelText turns a position into the dBFS
 * text for the box, the tip and the log.
 */
#include <subpanelsetup/AudioSetupViews.h>

#include "SysPageKit.h"

#include <subpanelcommon/ISubUIAudioSetupController.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include "ui_AudioSetupOSCMain.h"

#include <QAbstractItemView>
#include <QLabel>
#include <algorithm>

namespace {
const char* const kSliderSkin =
    "Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:Slider_H_S_Handle_Disabled:"
    "Slider_H_S_Left:Slider_H_S_Center:Slider_H_S_Right";
const char* const kBoxSkin = "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:"
                             "Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right:"
                             "Textbox_Disable_Left:Textbox_Disable_Center:Textbox_Disable_Right";
// The index is the row in the list and the number exchanged with the controller. The strings are
// the lookup keys for tr(), so their spelling has to match the catalogue even where the screen
// shows another one.
const char* const kFreqs[4] = {"OFF", "100Hz", "1KHz", "10KHz"};
// The catalogue's English where it differs from the source text, for a build without catalogues.
const char* const kFreqsEnglish[4] = {"Off", "100Hz", "1kHz", "10kHz"};
// Shown as "-20", since -60 + 2 * 20 = -20.
constexpr int kDefaultLevel = 20;

void logAudio(const QString& text) {
    LOG_USER_OPERATE(L"Audio Setup", 200, text.toStdWString());
}

QLabel* caption(QWidget* parent, QRect geometry, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    l->setIndent(2);
    return l;
}

// Blocks a widget's signals for the life of the guard and then restores the earlier state, so
// guards can be nested. It has to be a named variable; a temporary would end the block at once.
template <class W> struct Quiet {
    explicit Quiet(W* w) : widget(w), was(w->blockSignals(true)) {}
    ~Quiet() { widget->blockSignals(was); }
    W* widget;
    bool was;
};
} // namespace

// Turns a slider position into a level text on a scale with two slopes, coarse in the lower third
// and finer above it.
QString audioOscLevelText(int position) {
    if (position <= 0)
        return QStringLiteral("-∞");
    // Steps of 4 dB: position 1 gives "-76" and position 10 gives "-40".
    if (position <= 10)
        return QString::number(-80 + 4 * position);
    // Steps of 2 dB that join the lower part without a jump: 10 would also give -40 here, 11 gives
    // "-38" and 30 gives "0". The cap keeps a larger position at "0".
    return QString::number(-60 + 2 * std::min(position, 30));
}

AudioSetupOSCMain::AudioSetupOSCMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    Ui::AudioSetupOSCMain form;
    form.setupUi(this);
    setFixedSize(963, 765);
    if (mFont)
        mFont->setPixelSize(24);
    mFreqLabel = caption(this, QRect(20, 40, 200, 30));
    mFreq = new VXCombobox(this);
    mFreq->setGeometry(230, 30, 294, 50);
    for (const char* f : kFreqs)
        mFreq->addItem(QLatin1String(f));
    mFreq->setCurrentIndex(0);
    mLevelLabel = caption(this, QRect(20, 120, 200, 30));
    mSlider = new VXSLider(QLatin1String(kSliderSkin), this);
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setGeometry(230, 104, 252, 56);
    // Has to agree with audioOscLevelText and with the range check in setAudioSetupController,
    // both of which take 30 as the top position.
    mSlider->setRange(0, 30);
    mSlider->setValue(0);
    mSlider->setLongText(QStringLiteral("-48dBFS"));
    mValue = new VXLineEdit(QLatin1String(kBoxSkin), this);
    mValue->setGeometry(500, 108, 60, 48);
    mValue->setReadOnly(true);
    mValue->setFocusPolicy(Qt::NoFocus);
    mValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mValue->setStyleSheet(QStringLiteral("color: rgb(200,200,200)"));
    mValue->setName(tr("dBFS"), false);
    mValue->setText(QStringLiteral("0"));
    mUnit = caption(this, QRect(570, 120, 210, 30), QStringLiteral("dBFS"));
    mOutLabel = caption(this, QRect(20, 200, 200, 30));
    mPGM = new VXCheckbox(this);
    mPGM->setGeometry(230, 194, 36, 36);
    // Added to the checkbox's existing style sheet, because setting a new one alone would replace
    // it.
    mPGM->setStyleSheet(mPGM->styleSheet() + QStringLiteral("QCheckBox { color: white; }"));
    mPGM->setChecked(true);
    mPGMLabel = caption(this, QRect(276, 200, 100, 30), QStringLiteral("PGM"));
    mMIX = new VXCheckbox(this);
    mMIX->setGeometry(400, 194, 36, 36);
    mMIX->setStyleSheet(mMIX->styleSheet() + QStringLiteral("QCheckBox { color: white;}"));
    mMIX->setChecked(true);
    mMIXLabel = caption(this, QRect(446, 200, 100, 30), QStringLiteral("MIX"));
    // Sets fonts and texts on nearly all the widgets above, so it can only run once they exist.
    changeSystemLangeage();

    // Connected after the starting values are in place, so those do not run the slots.
    connect(mSlider, &QSlider::valueChanged, this, &AudioSetupOSCMain::setOUtLevelValue);
    connect(mSlider, &VXSLider::signalMousePressed, this, &AudioSetupOSCMain::slotOUTLevelPressed);
    connect(mSlider, &VXSLider::signalMouseRelease, this, &AudioSetupOSCMain::slotOUTLevelReleased);
    connect(mSlider, &VXSLider::signalDrawTip, this, &AudioSetupOSCMain::OndrawTip);
    connect(mFreq, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioSetupOSCMain::setCurrentOSCFreqItem);
    connect(mFreq, &VXCombobox::signalShowComboxList, this, &AudioSetupOSCMain::slotShowComboxList);
    connect(mPGM, &QCheckBox::stateChanged, this, &AudioSetupOSCMain::setCurrentPGMState);
    connect(mMIX, &QCheckBox::stateChanged, this, &AudioSetupOSCMain::setCurrentMIXState);
    mValue->setProperty(kVXInputContextOnSoftKeyboard, true);
}

// The stored oscillator settings are shown, not handed back: only the operator's changes are sent.
// Out-of-range values show position 20 or "Off" until the operator changes them.
void AudioSetupOSCMain::setAudioSetupController(ISubUIAudioSetupController* controller) {
    mController = controller;
    // Null detaches the page: it keeps what it shows, and later changes are no longer sent.
    if (!mController)
        return;
    const float stored = mController->getOSCLevel();
    int position = static_cast<int>(stored);
    // The range is checked on the float, before the fraction is cut off: 12.7 shows position 12,
    // but 30.5 shows the default 20 instead of 30.
    if (!(stored >= 0.0f && stored <= 30.0f))
        position = kDefaultLevel;
    {
        Quiet<QSlider> q(mSlider);
        mSlider->setValue(position);
    }
    // The blocked slider does not run setOUtLevelValue, so the box has to be written here.
    mValue->setText(audioOscLevelText(position));
    int entry = static_cast<int>(mController->getOSCFreq());
    if (entry < 0 || entry > 3)
        entry = 0;
    {
        Quiet<QComboBox> q(mFreq);
        mFreq->setCurrentIndex(entry);
    }
    // This guard and the next one last until the method returns, which covers both setChecked
    // calls.
    Quiet<QCheckBox> qp(mPGM);
    mPGM->setChecked(mController->getIsPGMOut());
    Quiet<QCheckBox> qm(mMIX);
    mMIX->setChecked(mController->getIsMIXOut());
}

// Resets the display only: frequency off, level "-20", both outputs unchecked. The controller is
// not told, so a caller that wants the back-end reset has to do that separately.
void AudioSetupOSCMain::setOSCDefault() {
    {
        Quiet<QComboBox> q(mFreq);
        mFreq->setCurrentIndex(0);
    }
    {
        Quiet<QSlider> q(mSlider);
        mSlider->setValue(kDefaultLevel);
    }
    mValue->setText(audioOscLevelText(kDefaultLevel));
    Quiet<QCheckBox> qp(mPGM);
    mPGM->setChecked(false);
    Quiet<QCheckBox> qm(mMIX);
    mMIX->setChecked(false);
}

void AudioSetupOSCMain::setOUtLevelValue(int position) {
    mValue->setText(audioOscLevelText(position));
    // The controller gets the slider position, not the level in dB: position 15 shows "-30" and
    // sends 15.0.
    if (mController)
        mController->dealOSCOutLevel(static_cast<float>(position));
}

// Logged at the press and again at the release, so a drag leaves a start and an end entry rather
// than one for each step that setOUtLevelValue handles.
void AudioSetupOSCMain::slotOUTLevelPressed() {
    logAudio(QStringLiteral("Adjust OUT Level from ") + audioOscLevelText(mSlider->value()) +
             QStringLiteral("dBFS"));
}

void AudioSetupOSCMain::slotOUTLevelReleased() {
    logAudio(QStringLiteral("Adjust OUT Level to ") + audioOscLevelText(mSlider->value()) +
             QStringLiteral("dBFS"));
}

void AudioSetupOSCMain::OndrawTip(VXSLider* pSlider) {
    if (pSlider)
        pSlider->DrawTipText(audioOscLevelText(pSlider->value()) + tr("dBFS"));
}

void AudioSetupOSCMain::setCurrentOSCFreqItem(int entry) {
    if (!mController || entry < 0)
        return;
    // Sends the row, not the text, so the value does not depend on the language; 0 is off and 2 is
    // 1 kHz. The log entry below does use the text as displayed.
    mController->dealOSCFreq(entry);
    logAudio(QStringLiteral("Change OSC Freq ") + mFreq->currentText());
}

void AudioSetupOSCMain::setCurrentPGMState(int state) {
    if (!mController)
        return;
    // stateChanged delivers a Qt::CheckState, where 0 is unchecked, so any other state switches
    // the output on.
    mController->dealOSCOutPGM(state != 0);
    logAudio(QStringLiteral("Tap OSC OUT PGM Checkbox"));
}

void AudioSetupOSCMain::setCurrentMIXState(int state) {
    if (!mController)
        return;
    mController->dealOSCOutMIX(state != 0);
    logAudio(QStringLiteral("Tap OSC OUT MIX Checkbox"));
}

void AudioSetupOSCMain::slotShowComboxList(bool shown) {
    setuppage::lockForList(mFreq, shown);
}

void AudioSetupOSCMain::translateTexts() {
    // tr() returns its own argument when it finds no translation, so an unchanged result selects
    // the built-in English label, here with a full stop added.
    mFreqLabel->setText(tr("OSC Freq") == QLatin1String("OSC Freq") ? QStringLiteral("OSC Freq.")
                                                                    : tr("OSC Freq"));
    for (int i = 0; i < 4; ++i) {
        const QString t = tr(kFreqs[i]);
        // The same test for each entry: an untranslated "1KHz" is shown as "1kHz". Only the text
        // of the row changes, not the current index, so no frequency is sent.
        mFreq->setItemText(i, t == QLatin1String(kFreqs[i]) ? QLatin1String(kFreqsEnglish[i]) : t);
    }
    mLevelLabel->setText(tr("OUT Level"));
    mOutLabel->setText(tr("OSC OUT"));
}

void AudioSetupOSCMain::changeSystemLangeage() {
    if (mFont) {
        mFont->setPixelSize(24);
        // The casts give the braced list a single element type; labels, list and box would
        // otherwise not deduce to one.
        for (QWidget* w : {static_cast<QWidget*>(mFreqLabel), static_cast<QWidget*>(mLevelLabel),
                           static_cast<QWidget*>(mUnit), static_cast<QWidget*>(mOutLabel),
                           static_cast<QWidget*>(mPGMLabel), static_cast<QWidget*>(mMIXLabel),
                           static_cast<QWidget*>(mFreq), static_cast<QWidget*>(mValue)})
            w->setFont(*mFont);
        mFreq->view()->setFont(*mFont);
    }
    translateTexts();
}
