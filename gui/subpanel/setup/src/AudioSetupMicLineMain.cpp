/*
 * Builds the page that picks one of six audio inputs and sets its level. A tap runs pressedInput
 * and then releasedInput, which moves mCurrent to the tapped input and brings the level list in
 * line with it. A choice in the list reaches setCurrentMICLINEItem, which sends the list row for
 * mCurrent to the controller. The list has three rows for a MIC/LINE input and a fourth for a line
 * input. Code that only shows a level blocks the list's signals, because an unblocked change of
 * row counts as the operator's choice.
 */
#include <subpanelsetup/AudioSetupViews.h>

#include "SysPageKit.h"

#include <subpanelcommon/ISubUIAudioSetupController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>

#include "ui_AudioSetupMicLineMain.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>

namespace {
// The literals join into one colon-separated string, so every piece except the last has to end in
// a colon.
const char* const kButtonSkin =
    "SubButtons:Button_Audio_Fader_Rest_Left:Button_Audio_Fader_Rest_Center:Button_Audio_Fader_Rest_Right:"
    "Button_Audio_Fader_Pressed_Left:Button_Audio_Fader_Pressed_Center:Button_Audio_Fader_Pressed_Right:"
    "Button_Audio_Fader_Disabled_Left:Button_Audio_Fader_Disabled_Center:Button_Audio_Fader_Disabled_Right:"
    "Button_Audio_Fader_Selected_Rest_Left:Button_Audio_Fader_Selected_Rest_Center:"
    "Button_Audio_Fader_Selected_Rest_Right:Button_Audio_Fader_Selected_Pressed_Left:"
    "Button_Audio_Fader_Selected_Pressed_Center:Button_Audio_Fader_Selected_Pressed_Right:"
    "Button_Audio_Fader_Selected_Disabled_Left:Button_Audio_Fader_Selected_Disabled_Center:"
    "Button_Audio_Fader_Selected_Disabled_Right";
// The position in this array is both the row in the level list and the number sent to the
// controller. The strings are also the lookup keys for tr(), so a changed spelling loses its
// translation.
const char* const kLevels[3] = {"High(+4dB)", "Middle(-20dB)", "Low(-44dB)"};
const char* const kNames[6] = {"MIC/LINE1", "MIC/LINE2", "MIC/LINE3", "MIC/LINE4", "LINE5", "LINE6"};
// One past the last index of kLevels: the row that "-10dB" takes when it is appended for a line
// input.
constexpr int kLineLevel = 3;

void logAudio(const QString& text) {
    LOG_USER_OPERATE(L"Audio Setup", 200, text.toStdWString());
}
// Inputs are counted from 0, so 4 and 5 are the buttons LINE5 and LINE6.
bool isLine(int input) {
    return input == 4 || input == 5;
}
} // namespace

AudioSetupMicLineMain::AudioSetupMicLineMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    // The form only holds pointers; the widgets it creates belong to this page, so it can go out
    // of scope here.
    Ui::AudioSetupMicLineMain form;
    form.setupUi(this);
    setFixedSize(963, 765);
    if (mFont)
        mFont->setPixelSize(24);
    for (int input = 0; input < 6; ++input) {
        // Input 1 is the rightmost of the row.
        auto* b = new VXPushbutton(QLatin1String(kButtonSkin), this);
        // Input 0 lands at x = 20 + 5 * 152 = 780 and input 5 at x = 20.
        b->setGeometry(20 + (5 - input) * 152, 20, 152, 140);
        auto* icon = new QWidget(b);
        const QString name = QStringLiteral("Fader%1").arg(input + 1);
        // The style sheet below selects by this name, "QWidget#Fader1" for input 0, so both have
        // to use the same string.
        icon->setObjectName(name);
        icon->setGeometry(31, 10, 90, 90);
        // The icon and the label lie on top of the button; mouse events pass through them to it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAttribute(Qt::WA_StyledBackground);
        icon->setStyleSheet(
            QStringLiteral("QWidget#%1{ background-image : url(:/SubButtons/%2)}")
                .arg(name, isLine(input) ? QStringLiteral("Line_Enable") : QStringLiteral("Mic_Enable")));
        auto* label = new QLabel(QLatin1String(kNames[input]), b);
        label->setGeometry(14, 104, 124, 30);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (mFont)
            label->setFont(*mFont);
        mButtons[input] = b;
        mNames[input] = label;
    }
    mLevelLabel = new QLabel(this);
    mLevelLabel->setGeometry(20, 214, 210, 30);
    mLevelLabel->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    mLevel = new VXCombobox(this);
    mLevel->setGeometry(240, 204, 294, 50);
    for (const char* l : kLevels)
        mLevel->addItem(tr(l));
    mLevel->setCurrentIndex(0);
    // Needs the labels and the list from above, and is followed by the default state before any
    // signal is connected, so building the page sends nothing.
    changeSystemLanguage();
    setMICLINEDefault();
    for (int input = 0; input < 6; ++input) {
        // The lambda copies input, because the loop variable is gone by the time a button is
        // pressed.
        connect(mButtons[input], &QPushButton::pressed, this, [this, input] { pressedInput(input); });
        connect(mButtons[input], &VidodEventButton::signalReleased, this,
                [this, input](bool outside) { releasedInput(input, outside); });
    }
    connect(mLevel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioSetupMicLineMain::setCurrentMICLINEItem);
    connect(mLevel, &VXCombobox::signalShowComboxList, this, &AudioSetupMicLineMain::slotShowComboxList);
}

void AudioSetupMicLineMain::setAudioSetupController(ISubUIAudioSetupController* controller) {
    // The pointer is kept but not owned. With null the page keeps what it shows, and later level
    // choices are not sent.
    mController = controller;
    if (mController)
        loadMICLINEComboItem();
}

// The stored level of the current input, shown without being sent back; a line input keeps its
// fixed "-10dB", a stored level out of range shows the first entry.
void AudioSetupMicLineMain::loadMICLINEComboItem() {
    // Adding, removing or selecting a row can emit currentIndexChanged, which would send the
    // loaded level back as if the operator had chosen it. The earlier blocking state is restored
    // at the end, so a caller's own block survives.
    const bool was = mLevel->blockSignals(true);
    if (isLine(mCurrent)) {
        if (mLevel->count() < 4)
            mLevel->addItem(QStringLiteral("-10dB"));
        mLevel->setCurrentIndex(kLineLevel);
        mLevel->setEnabled(false);
        mLevel->setStyleSheet(QStringLiteral("color:rgb(200,200,200);"));
    } else {
        // Drops "-10dB" so that it cannot be chosen for a MIC/LINE input.
        if (mLevel->count() > 3)
            mLevel->removeItem(3);
        // Without a controller the middle level, row 1, is shown, the same as in
        // setMICLINEDefault.
        int level = mController ? static_cast<int>(mController->getMicOrLineLevel(mCurrent)) : 1;
        if (level < 0 || level >= 3)
            level = 0;
        mLevel->setCurrentIndex(level);
        mLevel->setEnabled(true);
        mLevel->setStyleSheet(QStringLiteral("color:rgb(0,0,0);"));
    }
    mLevel->blockSignals(was);
}

// Resets the display to the first input at the middle level. It does not ask the controller for
// the stored level and sends nothing, so the back-end keeps its own values.
void AudioSetupMicLineMain::setMICLINEDefault() {
    mCurrent = 0;
    for (int i = 0; i < 6; ++i) {
        mButtons[i]->changeButtonState(i == 0 ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mNames[i]->setStyleSheet(i == 0 ? QStringLiteral("QWidget{color:rgb(220, 220, 220);}")
                                        : QStringLiteral("QWidget{color:black;}"));
    }
    const bool was = mLevel->blockSignals(true);
    // Removing the row that is current makes the list pick another one, which is why the signals
    // are already blocked here.
    if (mLevel->count() > 3)
        mLevel->removeItem(3);
    mLevel->setCurrentIndex(1);
    mLevel->setEnabled(true);
    mLevel->setStyleSheet(QStringLiteral("color:rgb(0,0,0);"));
    mLevel->blockSignals(was);
}

// Changes only the look of the button. mCurrent moves on release, so a press that ends outside the
// button can still be dropped.
void AudioSetupMicLineMain::pressedInput(int input) {
    mButtons[input]->changeButtonState(input == mCurrent ? BUTTON_STATE_SELECTED_PRESSED
                                                         : BUTTON_STATE_PRESSED);
}

void AudioSetupMicLineMain::releasedInput(int input, bool isReleaseOutside) {
    if (isReleaseOutside) {
        // A release outside cancels the tap: the button returns to the look it had before the
        // press and mCurrent stays.
        mButtons[input]->changeButtonState(input == mCurrent ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    // Has to be set before the list is touched below, since both loadMICLINEComboItem and
    // setCurrentMICLINEItem work on mCurrent.
    mCurrent = input;
    for (int i = 0; i < 6; ++i) {
        mButtons[i]->changeButtonState(i == input ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mNames[i]->setStyleSheet(i == input ? QStringLiteral("QWidget{color:rgb(220, 220, 220);}")
                                            : QStringLiteral("QWidget{color:black;}"));
    }
    if (isLine(input)) {
        // A line input runs at the fixed line level: moving to it from a MIC/LINE input is a change of
        // that input's level, sent and logged as one.
        if (mLevel->count() < 4) {
            const bool was = mLevel->blockSignals(true);
            mLevel->addItem(QStringLiteral("-10dB"));
            mLevel->blockSignals(was);
        }
        mLevel->setEnabled(false);
        mLevel->setStyleSheet(QStringLiteral("color:rgb(200,200,200);"));
        // Signals are live here on purpose. Going from MIC/LINE1 to LINE5 moves the row from, say,
        // 1 to 3, and setCurrentMICLINEItem sends level 3 for input 4. Going from LINE5 to LINE6
        // leaves the row at 3, so no signal comes.
        mLevel->setCurrentIndex(kLineLevel);
    } else {
        loadMICLINEComboItem();
    }
    logAudio(QStringLiteral("Select MIC/LINE%1").arg(input + 1));
}

void AudioSetupMicLineMain::setCurrentMICLINEItem(int index) {
    // An index of -1 means that the list has no current row, so there is no level to send.
    if (!mController || index < 0)
        return;
    mController->dealMicOrLineLevel(mCurrent, index);
    logAudio(QStringLiteral("Change MIC/LINE Level ") + mLevel->currentText());
}

void AudioSetupMicLineMain::slotShowComboxList(bool shown) {
    setuppage::lockForList(mLevel, shown);
}

void AudioSetupMicLineMain::changeSystemLanguage() {
    if (mFont) {
        // The font object is the caller's and is changed in place, so the size is set again before
        // the widgets take their copies.
        mFont->setPixelSize(24);
        for (QLabel* l : mNames)
            l->setFont(*mFont);
        mLevelLabel->setFont(*mFont);
        mLevel->setFont(*mFont);
        mLevel->view()->setFont(*mFont);
    }
    mLevelLabel->setText(tr("MIC/LINE Level"));
    // Stops at the three translated levels; a "-10dB" row stays as it is. Changing a row's text
    // keeps the current index, so no level is sent.
    for (int i = 0; i < 3 && i < mLevel->count(); ++i)
        mLevel->setItemText(i, tr(kLevels[i]));
}

// The pane separator under the row of input buttons, across the page as on the channel page.
void AudioSetupMicLineMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn at y = 180, between the buttons, which end at 160, and the level list, which starts at
    // 204. Moving either of them in the constructor means moving this too.
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(2, 180, 944, separator.height()), separator);
}
