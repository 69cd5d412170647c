/*
 * Runs the equalizer page of one audio channel: an On/Off list and six sliders for the frequency
 * and level of the high, middle and low bands. The sliders work in positions 0 to 30; the position
 * is what goes to the controller, and tables or simple arithmetic turn it into the text on screen.
 * An operator's move passes through valueChanged, which sends and then shows it, while
 * initializeEqWidgetDate loads stored positions without sending them back. The controller must be
 * set before loading, otherwise loading does nothing.
 */
#include <subpanelaudio/AudioAccessEqMain.h>

#include <subpanelaudio/SubUIAudioAccessController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXLockObject.h>
#include <vxtoolkit/VXSlider.h>

#include <cmnfw/ILogManager.h>

#include <QAbstractItemView>
#include <QLabel>

#include <algorithm>

// One entry per slider position, in Hz, so position 15 reads 114.1. The 31 entries match the
// slider range 0 to 30; changing one without the other breaks the lookup.
const float EQ_LOW_FREQ[31] = {31.0f,  33.8f,  36.8f,  40.2f,  43.8f,  47.8f,  52.2f,  56.9f,
                               62.1f,  67.7f,  73.9f,  80.6f,  87.9f,  95.9f,  104.6f, 114.1f,
                               124.4f, 135.7f, 148.0f, 161.5f, 176.1f, 192.1f, 209.6f, 228.6f,
                               249.3f, 272.0f, 296.7f, 323.6f, 353.0f, 385.0f, 420.0f};
// The unit changes inside this table: positions 0 to 12 are in Hz (260.0 to 936.3) and 13 to 30 in
// kHz (1.04 to 6.4). The limit 12 is repeated in valueText and unitText and has to move with the
// data.
const float EQ_MIDDLE_FREQ[31] = {260.0f, 289.2f, 321.8f, 358.1f, 398.5f, 443.4f, 493.4f, 549.0f,
                                  610.8f, 679.7f, 756.3f, 841.5f, 936.3f, 1.04f,  1.15f,  1.28f,
                                  1.43f,  1.59f,  1.77f,  1.97f,  2.2f,   2.44f,  2.72f,  3.03f,
                                  3.37f,  3.75f,  4.17f,  4.64f,  5.16f,  5.75f,  6.4f};
// In kHz throughout, so this row's unit never changes.
const float EQ_HIGH_FREQ[31] = {1.3f,   1.41f,  1.54f,  1.68f,  1.83f,  2.0f,   2.18f, 2.38f,
                                2.59f,  2.83f,  3.08f,  3.36f,  3.66f,  4.0f,   4.36f, 4.75f,
                                5.18f,  5.65f,  6.16f,  6.72f,  7.32f,  7.99f,  8.71f, 9.49f,
                                10.35f, 11.29f, 12.31f, 13.42f, 14.63f, 15.95f, 17.4f};

namespace {
const QString kSliderSkin = QStringLiteral("Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:"
                                           "Slider_H_S_Handle_Disabled:Slider_H_S_Left:Slider_H_S_Center:"
                                           "Slider_H_S_Right");
const QString kValueBoxSkin = QStringLiteral(
    "TextField::::Textbox_Readonly_40_Left:Textbox_Readonly_40_Center:Textbox_Readonly_40_Right");

// Layout and texts of one slider row. The strings are untranslated source texts that go through tr
// when the widgets are built; logName is wide and untranslated, so operator log lines read the
// same in any language.
struct RowSpec {
    int nameY, unitY, boxY, sliderY;
    const char* name;
    const char* unit;
    const char* initial;
    const char* boxName;
    const char* longText;
    const wchar_t* logName;
};
const RowSpec kRows[6] = {
    {92, 92, 86, 77, QT_TRANSLATE_NOOP("AudioAccessEqMain", "High Freq"),
     QT_TRANSLATE_NOOP("AudioAccessEqMain", "kHz"), "4.75", "High Freq", "15.95kHZ", L"High Freq"},
    {164, 164, 158, 149, QT_TRANSLATE_NOOP("AudioAccessEqMain", "High Level"), "dB", "0", "High Level",
     "+15dB", L"High Level"},
    {234, 236, 230, 221, QT_TRANSLATE_NOOP("AudioAccessEqMain", "Middle Freq"), "kHz", "1.28", "Middle Freq",
     "260.0Hz", L"Middle Freq"},
    {308, 308, 302, 293, QT_TRANSLATE_NOOP("AudioAccessEqMain", "Middle Level"), "dB", "0", "Middle Level",
     "+15dB", L"Middle Level"},
    {381, 382, 373, 365, QT_TRANSLATE_NOOP("AudioAccessEqMain", "Low Freq"), "Hz", "114.1", "Low Freq",
     "420.0Hz", L"Low Freq"},
    {452, 454, 446, 437, QT_TRANSLATE_NOOP("AudioAccessEqMain", "Low Level"), "dB", "0", "Low Level", "+15dB",
     L"Low Level"},
};

bool isLevel(AudioAccessEqMain::Row row) {
    return row == AudioAccessEqMain::HighLevel || row == AudioAccessEqMain::MiddleLevel ||
           row == AudioAccessEqMain::LowLevel;
}

// Resizes the caller's font object itself, so others that read the same QFont see the new size
// too. A null font is accepted and skipped.
void setPixels(QFont* font, int pixels) {
    if (font)
        font->setPixelSize(pixels);
}
} // namespace

// Position to text, clamped first so that a stray value cannot read outside the tables. Levels are
// centred on 15: position 0 gives -15, 15 gives 0 and 18 gives +3. The plus sign is added by hand
// because QString::number writes none.
QString AudioAccessEqMain::valueText(Row row, int p) {
    p = std::clamp(p, 0, 30);
    switch (row) {
    case HighFreq:
        return QString::number(double(EQ_HIGH_FREQ[p]), 'f', 2);
    case MiddleFreq:
        // One decimal for the Hz part and two for the kHz part: position 12 gives 936.3, position
        // 13 gives 1.04.
        return QString::number(double(EQ_MIDDLE_FREQ[p]), 'f', p <= 12 ? 1 : 2);
    case LowFreq:
        return QString::number(double(EQ_LOW_FREQ[p]), 'f', 1);
    default:
        return p >= 16 ? tr("+") + QString::number(p - 15) : QString::number(p - 15);
    }
}

QString AudioAccessEqMain::unitText(Row row, int p) {
    switch (row) {
    case HighFreq:
        return tr("kHz");
    case MiddleFreq:
        // Same clamp and same limit as valueText, so number and unit agree at any position.
        return std::clamp(p, 0, 30) <= 12 ? tr("Hz") : tr("kHz");
    case LowFreq:
        return tr("Hz");
    default:
        return tr("dB");
    }
}

AudioAccessEqMain::AudioAccessEqMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(741, 691);
    setPixels(mFont, 24);
    mMode = new VXCombobox(this);
    mMode->setMinimumSize(233, 50);
    mMode->move(11, 15);
    mMode->addItem(tr("On"));
    mMode->addItem(tr("Off"));
    // The mode and the slider values are set before the signals are connected further down, so
    // building the page sends nothing and logs nothing. Index 1 is Off, which is why the sliders
    // start disabled.
    mMode->setCurrentIndex(1);
    if (mFont) {
        mMode->setFont(*mFont);
        // The drop-down list is a widget of its own and gets the font separately.
        if (mMode->view())
            mMode->view()->setFont(*mFont);
    }
    for (int i = 0; i < 6; ++i) {
        const RowSpec& r = kRows[i];
        auto label = [this](const QString& text, const QRect& g) {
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
        mNames[i] = label(tr(r.name), QRect(20, r.nameY, 160, 30));
        mUnits[i] = label(tr(r.unit), QRect(690, r.unitY, 48, 30));
        mValueBoxes[i] = new VXLineEdit(kValueBoxSkin, this);
        mValueBoxes[i]->setFixedSize(90, 40);
        mValueBoxes[i]->move(588, r.boxY);
        mValueBoxes[i]->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200)"));
        if (mFont)
            mValueBoxes[i]->setFont(*mFont);
        mValueBoxes[i]->setReadOnly(true);
        mValueBoxes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mValueBoxes[i]->setTextMargins(2, 0, -2, 0);
        // Together with read-only this makes the box a pure display; keyboard focus cannot land on
        // it.
        mValueBoxes[i]->setFocusPolicy(Qt::NoFocus);
        mValueBoxes[i]->setName(tr(r.boxName), false);
        mValueBoxes[i]->setText(tr(r.initial));
        auto* s = new VXSLider(kSliderSkin, this);
        s->setOrientation(Qt::Horizontal);
        s->setRange(0, 30);
        s->setValue(15);
        s->setEnabled(false);
        s->setFixedSize(392, 56);
        s->move(201, r.sliderY);
        s->setLongText(QString::fromLatin1(r.longText));
        mSliders.append(s);
    }
    // Qt calls slots in the order of connection. This one comes before the relay at the end of the
    // constructor, so the sliders and the controller already have the new mode when
    // signalCurrentIndexChanged goes out.
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioAccessEqMain::setStatusOfEQSliders);
    connect(mMode, &VXCombobox::signalShowComboxList, this, &AudioAccessEqMain::dealForVidodOtherApp);
    for (int i = 0; i < 6; ++i) {
        const Row row = static_cast<Row>(i);
        VXSLider* s = mSliders[i];
        // The row is captured by value, because the loop variable is gone when the slider moves.
        connect(s, &QSlider::valueChanged, this, [this, row](int p) { valueChanged(row, p); });
        connect(s, &VXSLider::signalMousePressed, this, [this, row] { logGesture(row, true); });
        connect(s, &VXSLider::signalMouseRelease, this, [this, row] { logGesture(row, false); });
        connect(s, &VXSLider::signalDrawTip, this, [this, row](VXSLider* slider) {
            if (slider)
                slider->DrawTipText(mValueBoxes[row]->text() + mUnits[row]->text());
        });
    }
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { emit signalCurrentIndexChanged(mMode->currentText()); });
}

// The first non-null controller is kept; null and later calls are ignored.
void AudioAccessEqMain::setAudioAccessController(ISubUIAudioAccessController* controller) {
    if (controller && !mController)
        mController = controller;
}

// Only the middle frequency mixes Hz and kHz, so only its unit label has to follow the position.
void AudioAccessEqMain::show(Row row, int p) {
    mValueBoxes[row]->setText(valueText(row, p));
    if (row == MiddleFreq)
        mUnits[row]->setText(unitText(row, p));
}

// Sends the raw position as a float, not the frequency or the decibels: High Level at position 18
// sends 18.0 and shows +3. Without a controller the display still follows the slider.
void AudioAccessEqMain::valueChanged(Row row, int p) {
    if (mController) {
        const float v = static_cast<float>(p);
        switch (row) {
        case HighFreq:
            mController->dealEQHighFreq(v);
            break;
        case HighLevel:
            mController->dealEQHighLevel(v);
            break;
        case MiddleFreq:
            mController->dealEQMiddleFreq(v);
            break;
        case MiddleLevel:
            mController->dealEQMiddleLevel(v);
            break;
        case LowFreq:
            mController->dealEQLowFreq(v);
            break;
        case LowLevel:
            mController->dealEQLowLevel(v);
            break;
        }
    }
    show(row, p);
}

// Writes the value at the start and at the end of a drag, for example "Adjust Middle Freq from
// 936.3Hz". Intermediate positions are sent by valueChanged but not logged.
void AudioAccessEqMain::logGesture(Row row, bool pressed) {
    const int p = mSliders[row]->value();
    // Levels are computed from the position and so carry no plus sign: 18 is logged as 3dB.
    // Frequencies are taken from the box and unit, which show() has already updated.
    const std::wstring value = isLevel(row) ? std::to_wstring(p - 15) + L"dB"
                                            : (mValueBoxes[row]->text() + mUnits[row]->text()).toStdWString();
    LOG_USER_OPERATE(L"Audio Access-EQ", 200,
                     std::wstring(L"Adjust ") + kRows[row].logName + (pressed ? L" from " : L" to ") + value);
}

void AudioAccessEqMain::setStatusOfEQSliders(int index) {
    // A combo box reports -1 when nothing is selected; that must not be taken for Off.
    if (index != 0 && index != 1)
        return;
    const bool on = index == 0;
    if (mController)
        mController->dealEQOnOff(on);
    for (VXSLider* s : mSliders)
        s->setEnabled(on);
    LOG_USER_OPERATE(L"Audio Access-EQ", 200, on ? L"Change EQ Mode To on" : L"Change EQ Mode To off");
}

// Takes a lock on the mode list when isShow is true and gives it back when it is false. Both calls
// name mMode and the same lock method, so they must be kept in step.
void AudioAccessEqMain::dealForVidodOtherApp(bool isShow) {
    APPEventFilter* filter = APPEventFilter::instance();
    VXLockObject* lock =
        filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
    // No filter or no lock object means there is nothing to lock; the list works on regardless.
    if (!lock)
        return;
    if (isShow)
        lock->tryLock(mMode, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(mMode, LOCKMETHOD_OTHER);
}

// The stored values are shown with the widgets' signals blocked: opening a channel sends nothing
// back (a stored 31.7 is shown at 30, not sent as 30) and writes no operator line; the frame is told
// the mode once.
void AudioAccessEqMain::initializeEqWidgetDate() {
    if (!mController)
        return;
    // The channel is read again on each load, so calling this after a channel change is what
    // switches the page.
    mChannel = mController->getAccessChannel();
    const bool on = mController->getEQEnable(mChannel);
    // The former blocking state is remembered and put back, so a caller that had already blocked
    // the signals keeps them blocked.
    const bool was = mMode->blockSignals(true);
    mMode->setCurrentIndex(on ? 0 : 1);
    mMode->blockSignals(was);
    // Must be done here, since the blocked mode change does not reach setStatusOfEQSliders.
    for (VXSLider* s : mSliders)
        s->setEnabled(on);
    // Listed in Row order, because the loop below uses the index as a Row.
    const float stored[6] = {mController->getHighFreq(mChannel),   mController->getHighLevel(mChannel),
                             mController->getMiddleFreq(mChannel), mController->getMiddleLevel(mChannel),
                             mController->getLowFreq(mChannel),    mController->getLowLevel(mChannel)};
    for (int i = 0; i < 6; ++i) {
        // The cast drops the fraction before the clamp: 12.9 becomes 12 and -2.0 becomes 0.
        const int p = std::clamp(static_cast<int>(stored[i]), 0, 30);
        const bool b = mSliders[i]->blockSignals(true);
        mSliders[i]->setValue(p);
        mSliders[i]->blockSignals(b);
        // With the slider's signals blocked valueChanged does not run, so box and unit are filled
        // directly.
        show(static_cast<Row>(i), p);
    }
    emit signalCurrentIndexChanged(mMode->currentText());
}

// QWidget::setFont copies the font, so a change in the shared QFont reaches the widgets only when
// it is set on them again. The list entries are renamed in place, which keeps the selected index
// and sends no mode change.
void AudioAccessEqMain::changeSystemLanguage() {
    setPixels(mFont, 24);
    if (mFont) {
        mMode->setFont(*mFont);
        if (mMode->view())
            mMode->view()->setFont(*mFont);
        for (int i = 0; i < 6; ++i) {
            mNames[i]->setFont(*mFont);
            mUnits[i]->setFont(*mFont);
            mValueBoxes[i]->setFont(*mFont);
        }
    }
    mMode->setItemText(0, tr("ON"));
    mMode->setItemText(1, tr("OFF"));
    for (int i = 0; i < 6; ++i)
        mNames[i]->setText(tr(kRows[i].name));
}
