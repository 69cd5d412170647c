/*
 * Shows one fader at a time for editing: its name, its left and right input and its two output
 * switches. The chosen fader index is the shared state that loading and editing both use. Stored
 * values flow from the controller to the widgets with signals blocked, so loading never looks like
 * an edit; operator edits flow back through the widgets' signals to the controller and the log.
 * Without a controller the page runs on built-in values and sends nothing. Embedded audio ties
 * this page to the video inputs: it reports which ones are in use and refuses those set to
 * analogue.
 */
#include <subpanelsetup/AudioSetupViews.h>

#include "SysPageKit.h"

#include <subpanelcommon/ISubUIAudioSetupController.h>
#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>

#include "ui_AudioSetupChannelMain.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>

namespace {
// After the leading set name come 18 image names: left, centre and right for six states. The order
// is rest, pressed, disabled, then the same three for a selected button.
const char* const kButtonSkin =
    "SubButtons:Button_Audio_Fader_Rest_Left:Button_Audio_Fader_Rest_Center:Button_Audio_Fader_Rest_Right:"
    "Button_Audio_Fader_Pressed_Left:Button_Audio_Fader_Pressed_Center:Button_Audio_Fader_Pressed_Right:"
    "Button_Audio_Fader_Disabled_Left:Button_Audio_Fader_Disabled_Center:Button_Audio_Fader_Disabled_Right:"
    "Button_Audio_Fader_Selected_Rest_Left:Button_Audio_Fader_Selected_Rest_Center:"
    "Button_Audio_Fader_Selected_Rest_Right:Button_Audio_Fader_Selected_Pressed_Left:"
    "Button_Audio_Fader_Selected_Pressed_Center:Button_Audio_Fader_Selected_Pressed_Right:"
    "Button_Audio_Fader_Selected_Disabled_Left:Button_Audio_Fader_Selected_Disabled_Center:"
    "Button_Audio_Fader_Selected_Disabled_Right";
// Same pattern as the button skin, with three states instead of six: editable, read-only and
// disabled, each as left, centre and right.
const char* const kFieldSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:Textbox_Readonly_Left:"
    "Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:"
    "Textbox_Disable_Right";
// Every character but the ones the project files and the mixer's labels cannot carry.
const char* const kNameLimit = R"([^][=|/\\:;,.*<>?"])";
// The position in this table is the list index used throughout, and the stored type is that index
// plus one: HDMI2 is index 6 and type 7. Reordering the entries would break isEmbedded(),
// videoInputOf() and indexOf(), which work on fixed numbers.
const char* const kInputs[12] = {"MIC/LINE1", "MIC/LINE2", "MIC/LINE3", "MIC/LINE4", "LINE5", "LINE6",
                                 "HDMI2",     "HDMI4",     "SDI1",      "SDI3",      "SDI5",  "SDI6"};
const char* const kBuiltInNames[5] = {"MIC1", "MIC2", "MIC3", "MIC4", ""};
// Each entry serves twice: as the translation key of the title and as the object name of the
// fader's icon, which its style sheet selects by. It therefore has to remain a valid identifier
// without spaces.
const char* const kTitles[5] = {"Fader1", "Fader2", "Fader3", "Fader4", "Fader5"};

void logAudio(const QString& text) {
    LOG_USER_OPERATE(L"Audio Setup", 200, text.toStdWString());
}
// Covers HDMI2 to SDI6. SDI5 and SDI6 count as embedded, so they keep left and right together, but
// videoInputOf() gives 0 for them and they are never refused.
bool isEmbedded(int index) {
    return index >= 6 && index <= 11;
}
// The video input (1-4) whose embedded audio a list index carries, or 0 (SDI5 and SDI6 are tied to
// no video input's connector).
int videoInputOf(int index) {
    switch (index) {
    case 6:
        return 2;
    case 7:
        return 4;
    case 8:
        return 1;
    case 9:
        return 3;
    default:
        return 0;
    }
}
// A stored assignment type as a list index; none and unknown types show no selection.
int indexOf(int type) {
    return type >= 1 && type <= 12 ? type - 1 : -1;
}
// With signals blocked, currentIndexChanged does not fire and inputChanged() is not entered, so
// nothing is sent or logged. The previous blocking state is put back rather than plain false,
// which keeps an outer block intact. Index -1 clears the selection.
void setQuietly(QComboBox* box, int index) {
    const bool was = box->blockSignals(true);
    box->setCurrentIndex(index);
    box->blockSignals(was);
}
// The same for a check box: stateChanged stays silent, so loading a fader does not send its output
// state back to the controller.
void setQuietly(QCheckBox* box, bool on) {
    const bool was = box->blockSignals(true);
    box->setChecked(on);
    box->blockSignals(was);
}
// The label belongs to its parent widget, so the caller does not delete it. The text is set later,
// by the caller or on a language change.
QLabel* caption(QWidget* parent, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    l->setIndent(2);
    return l;
}
// tr() returns its source when it finds no translation, which is how the English case is
// recognised. Only the last character is kept, so "Fader3" becomes "Fader 3"; a two-digit number
// would lose its first digit.
QString translatedTitle(const char* source) {
    const QString t = AudioSetupChannelMain::tr(source);
    // "Fader1" reads "Fader 1" in English.
    if (t == QLatin1String(source))
        return QStringLiteral("Fader ") + QLatin1String(source).right(1);
    return t;
}
} // namespace

// Initial values and the first selection are set before any signal is connected, so building the
// page triggers none of its handlers. kFaders must not exceed five, the length of the name and
// title tables read here.
AudioSetupChannelMain::AudioSetupChannelMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    Ui::AudioSetupChannelMain form;
    form.setupUi(this);
    setFixedSize(963, 765);
    for (int i = 0; i < kFaders; ++i)
        mNames[i] = QLatin1String(kBuiltInNames[i]);
    for (int i = 0; i < kFaders; ++i) {
        auto* b = new VXPushbutton(QLatin1String(kButtonSkin), this);
        b->setGeometry(10 + i * 152, 8, 152, 140);
        mTitles[i] = new QLabel(b);
        mTitles[i]->setGeometry(0, 6, 152, 30);
        mTitles[i]->setAlignment(Qt::AlignCenter);
        // The title, name and icon lie on top of the button. Letting mouse events pass through
        // them makes the whole button surface react to a press.
        mTitles[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        mNameLabels[i] = new QLabel(mNames[i], b);
        mNameLabels[i]->setGeometry(0, 36, 152, 26);
        mNameLabels[i]->setAlignment(Qt::AlignCenter);
        mNameLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* icon = new QWidget(b);
        const QString name = QLatin1String(kTitles[i]);
        // The style sheet below selects by this object name, which confines the background image
        // to the icon itself.
        icon->setObjectName(name);
        icon->setGeometry(58, 64, 36, 72);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAttribute(Qt::WA_StyledBackground);
        icon->setStyleSheet(
            QStringLiteral("QWidget#%1{ background-image : url(:/SubButtons/Sliders)}").arg(name));
        mFaders[i] = b;
    }
    mNameCaption = caption(this, QRect(20, 190, 150, 30));
    mName = new VXLineEdit(QLatin1String(kFieldSkin), this);
    mName->setGeometry(180, 180, 546, 48);
    mName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mName->setTextMargins(9, 0, 1, 0);
    mName->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mName->setMaxLength(6);
    mName->setLimitText(QLatin1String(kNameLimit));
    mName->setText(mNames[0]);
    mLeftCaption = caption(this, QRect(20, 260, 150, 30));
    mLeft = new VXCombobox(this);
    mLeft->setGeometry(180, 250, 294, 50);
    mRightCaption = caption(this, QRect(484, 260, 130, 30));
    mRight = new VXCombobox(this);
    mRight->setGeometry(620, 250, 294, 50);
    for (VXCombobox* list : {mLeft, mRight}) {
        list->setMaxVisibleItems(6);
        list->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
        for (const char* input : kInputs)
            list->addItem(tr(input));
        list->setCurrentIndex(0);
    }
    mPGM = new VXCheckbox(this);
    mPGM->setGeometry(180, 330, 36, 36);
    mPGMCaption = caption(this, QRect(226, 333, 150, 30));
    mMIX = new VXCheckbox(this);
    mMIX->setGeometry(490, 330, 36, 36);
    mMIXCaption = caption(this, QRect(536, 333, 150, 30));
    for (VXCheckbox* box : {mPGM, mMIX}) {
        box->setStyleSheet(box->styleSheet() + QStringLiteral("QCheckBox { color: white;}"));
        box->setChecked(true);
    }
    mPGMCaption->setText(tr("PGM OUT"));
    mMIXCaption->setText(tr("MIX OUT"));
    changeSystemLanguage();
    // Needs the widgets above to exist, as it fills them. No controller is set yet, so fader 1
    // appears with its built-in name and MIC/LINE1 on both sides.
    selectFader(0);

    connect(mName, &VXLineEdit::signalEntreComplete, this, &AudioSetupChannelMain::faderNameLineEditFinish);
    for (int i = 0; i < kFaders; ++i) {
        // A press changes only the button's look. The selection happens on release, so the
        // operator can still cancel by sliding off the button.
        connect(mFaders[i], &QPushButton::pressed, this, [this, i] { faderPressed(i); });
        connect(mFaders[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { faderReleased(i, outside); });
    }
    connect(mLeft, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioSetupChannelMain::loadCurrentInputLItem);
    connect(mRight, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioSetupChannelMain::loadCurrentInputRItem);
    connect(mLeft, &VXCombobox::signalShowComboxList, this, &AudioSetupChannelMain::slotInputLShowComboxList);
    connect(mRight, &VXCombobox::signalShowComboxList, this,
            &AudioSetupChannelMain::slotInputRShowComboxList);
    connect(mPGM, &QCheckBox::stateChanged, this, &AudioSetupChannelMain::setCurrentPGMOUTState);
    connect(mMIX, &QCheckBox::stateChanged, this, &AudioSetupChannelMain::setCurrentMIXOUTState);
}

// The hand-over shows the controller's copy without handing it back: nothing is sent or logged. The
// video input page learns which embedded inputs the stored faders use.
void AudioSetupChannelMain::setAudioSetupController(ISubUIAudioSetupController* controller) {
    mController = controller;
    if (!mController)
        return;
    // Only the first four faders have a name and an assignable input; the fifth, index 4, is left
    // out here and handled in loadFader().
    for (int i = 0; i < 4; ++i) {
        mNames[i] = QString::fromStdWString(mController->getInputChannelAssignFaderName(i));
        mNameLabels[i]->setText(mNames[i]);
        // The left side stands for both, because inputChanged() keeps left and right on the same
        // embedded input.
        noteEmbedded(i, indexOf(mController->getTypeInputL(i)));
    }
    // Reloads the fader already chosen rather than going back to the first one, so the operator's
    // selection survives the hand-over.
    loadFader();
    reportEmbedded();
}

// Without a controller, selecting the first fader also puts the built-in names back, which makes
// this a full reset of the names.
void AudioSetupChannelMain::setInputChannelDefault() {
    selectFader(0);
}

void AudioSetupChannelMain::faderPressed(int fader) {
    VXPushbutton* b = mFaders[fader];
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

// A fader selection shows the fader's stored values: it sends nothing, and the operator's selection is
// its one record.
void AudioSetupChannelMain::faderReleased(int fader, bool isReleaseOutside) {
    // A release outside the button cancels: its look returns to selected or rest, whichever it
    // was, and the current fader does not change.
    if (isReleaseOutside) {
        VXPushbutton* b = mFaders[fader];
        b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    selectFader(fader);
    logAudio(QStringLiteral("Select Fader%1").arg(fader + 1));
}

// Acts like a radio group: one button ends up selected and the others are reset. mCurrent has to
// be set before loadFader(), which reads it to decide what to show.
void AudioSetupChannelMain::selectFader(int fader) {
    mCurrent = fader;
    for (int i = 0; i < kFaders; ++i) {
        const bool chosen = i == fader;
        mFaders[i]->setSelected(chosen);
        mFaders[i]->changeButtonState(chosen ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mNameLabels[i]->setStyleSheet(chosen ? QStringLiteral("QLabel{color:rgb(220, 220, 220);}")
                                             : QStringLiteral("QLabel{color:rgb(51, 51, 51);}"));
        mTitles[i]->setStyleSheet(chosen ? QStringLiteral("QLabel{color:rgb(220, 220, 220);}")
                                         : QStringLiteral("QLabel{color:black;}"));
    }
    // With no controller there is nowhere to keep typed names, so each selection puts the built-in
    // ones back for all faders.
    if (!mController)
        for (int i = 0; i < kFaders; ++i) {
            mNames[i] = QLatin1String(kBuiltInNames[i]);
            mNameLabels[i]->setText(mNames[i]);
        }
    loadFader();
}

// Handles three cases: the fifth fader has no name or inputs, so those fields are emptied and
// disabled; with a controller the stored types are shown; without one the built-in layout is. The
// two output switches apply to all faders and are set last.
void AudioSetupChannelMain::loadFader() {
    const bool full = mCurrent < 4;
    mName->setEnabled(full);
    mLeft->setEnabled(full);
    mRight->setEnabled(full);
    if (!full) {
        mNames[4].clear();
        mNameLabels[4]->clear();
        mName->setText(QString());
        setQuietly(mLeft, -1);
        setQuietly(mRight, -1);
    } else if (mController) {
        // A stored type 7 shows index 6, HDMI2. A type of 0 becomes -1 and leaves the list blank.
        setQuietly(mLeft, indexOf(mController->getTypeInputL(mCurrent)));
        setQuietly(mRight, indexOf(mController->getTypeInputR(mCurrent)));
        mName->setText(mNames[mCurrent]);
    } else {
        // The built-in layout gives each fader the input of its own number: index 1, the second
        // fader, shows MIC/LINE2 on both sides.
        setQuietly(mLeft, mCurrent);
        setQuietly(mRight, mCurrent);
        mName->setText(mNames[mCurrent]);
    }
    setQuietly(mPGM, mController ? mController->getInputIsPGMOut(mCurrent) : true);
    setQuietly(mMIX, mController ? mController->getInputIsMIXOut(mCurrent) : true);
}

// The local name and the label are updated first, so they follow the input even without a
// controller. The controller call and the log entry need one.
void AudioSetupChannelMain::faderNameLineEditFinish() {
    const QString text = mName->text();
    mNames[mCurrent] = text;
    if (mCurrent < 4)
        mNameLabels[mCurrent]->setText(text);
    if (!mController)
        return;
    mController->dealChannelName(mCurrent, text);
    logAudio(QStringLiteral("Input Fader Name ") + text);
}

void AudioSetupChannelMain::loadCurrentInputLItem(int iIndex) {
    inputChanged(true, iIndex);
}

void AudioSetupChannelMain::loadCurrentInputRItem(int iIndex) {
    inputChanged(false, iIndex);
}

// One operator change of a list: an embedded input keeps both channels on it, and a channel leaving an
// embedded input takes the other one along. The paired side is sent and logged first. An embedded input
// of a video input on its analogue connector is refused with a message, and nothing is sent.
void AudioSetupChannelMain::inputChanged(bool left, int index) {
    // Index -1 means a cleared list, not a choice. While a refusal message is open further changes
    // are ignored, as the lists still show a value that was not stored.
    if (!mController || index < 0 || mCurrent >= 4 || mMessagePending)
        return;
    VXCombobox* other = left ? mRight : mLeft;
    // Read before anything is sent, so this is still the old assignment. Types are one higher than
    // list indexes: 7 to 12 here are the embedded indexes 6 to 11.
    const int storedOther =
        static_cast<int>(left ? mController->getTypeInputR(mCurrent) : mController->getTypeInputL(mCurrent));
    bool paired = false;
    // Example: both sides are on HDMI2, type 7, and left changes to MIC/LINE1. Index 0 is not
    // embedded but the stored right type is, so right moves to index 0 as well. With right on
    // LINE5, type 5, only left would change.
    if (isEmbedded(index) ? other->currentIndex() != index : (storedOther >= 7 && storedOther <= 12)) {
        // Done silently, otherwise the other list would call inputChanged() again for the same
        // operator action.
        setQuietly(other, index);
        paired = true;
    }
    const int video = videoInputOf(index);
    // Video inputs count from 1 and the flags from 0: HDMI4 is index 7, video input 4 and flag 3.
    if (video > 0 && mAnalogue[video - 1]) {
        ISubMessageController* messages = ISubMessageController::getInstance();
        mMessagePending = true;
        // Connected before the message is posted, so its closing cannot be missed. The unique
        // connection keeps the slot from being attached twice.
        connect(messages, &ISubMessageController::signalCloseMessage, this,
                &AudioSetupChannelMain::slotDoMessage, Qt::UniqueConnection);
        // Index 6 or 7 is an HDMI input and gets the first message; what remains here is SDI1 or
        // SDI3, since videoInputOf() gives 0 for the others.
        messages->postMessage(index == 6 || index == 7 ? MessageDef::ID_2005 : MessageDef::ID_2006,
                              QString::number(video));
        return;
    }
    // The logged text comes from the lists. Both already show the new choice when this runs, so
    // the record matches what is sent.
    auto send = [this](bool leftSide, int i) {
        if (leftSide) {
            mController->dealChannelLeftInput(mCurrent, i);
            logAudio(QStringLiteral("Change Input(L) ") + mLeft->currentText());
        } else {
            mController->dealChannelRightInput(mCurrent, i);
            logAudio(QStringLiteral("Change Input(R) ") + mRight->currentText());
        }
    };
    if (paired)
        send(!left, index);
    send(left, index);
    // Comes after the sends, so a refused choice, which returned earlier, never changes the
    // embedded record.
    noteEmbedded(mCurrent, mLeft->currentIndex());
    reportEmbedded();
}

// The close signal is shared by all messages, so other ids are ignored and the connection stays.
// For its own message the slot disconnects, accepts changes again and replaces the refused choice
// with the stored one.
void AudioSetupChannelMain::slotDoMessage(MessageDefine::tagCloseParam formatMSG) {
    if (formatMSG.messageID != MessageDef::ID_2005 && formatMSG.messageID != MessageDef::ID_2006)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &AudioSetupChannelMain::slotDoMessage);
    mMessagePending = false;
    showStoredInputs();
}

// The stored assignment is back on both lists; the controller holds it already, so nothing is sent.
void AudioSetupChannelMain::showStoredInputs() {
    if (!mController || mCurrent >= 4)
        return;
    setQuietly(mLeft, indexOf(mController->getTypeInputL(mCurrent)));
    setQuietly(mRight, indexOf(mController->getTypeInputR(mCurrent)));
}

// Expects a list index, not a stored type. An index without a video input stores 0, which clears
// the fader's earlier entry.
void AudioSetupChannelMain::noteEmbedded(int fader, int index) {
    if (fader >= 0 && fader < 4)
        mEmbedded[fader] = videoInputOf(index);
}

// Reports all four video inputs each time, used or not, so a listener also learns when one is
// released. Example: entries 2, 0, 0, 3 give true for inputs 2 and 3 and false for 4 and 1.
void AudioSetupChannelMain::reportEmbedded() {
    for (int video : {2, 4, 1, 3}) {
        bool used = false;
        for (int f : mEmbedded)
            used = used || f == video;
        emit signalAudioIncludeCorrectType(video, used);
    }
}

// The port counts from 0, and numbers outside 0 to 5 are ignored. The flag is looked at on the
// next list change; an assignment already stored is not touched.
void AudioSetupChannelMain::slotVideoOnRGB(int portNum, bool isRGB) {
    if (portNum >= 0 && portNum < 6)
        mAnalogue[portNum] = isRGB;
}

// Writes the same flags as slotVideoOnRGB(), so for a given port the later report replaces the
// earlier one.
void AudioSetupChannelMain::slotVideoOnComposite(int portNum, bool isComposite) {
    if (portNum >= 0 && portNum < 6)
        mAnalogue[portNum] = isComposite;
}

// The state is a Qt::CheckState, where 0 is unchecked, so a non-zero value is sent as on. Loading
// a fader does not come through here because setQuietly() blocks the signal.
void AudioSetupChannelMain::setCurrentPGMOUTState(int iState) {
    if (!mController)
        return;
    mController->dealChannelPGMOut(mCurrent, iState != 0);
    logAudio(QStringLiteral("Tap PGM OUT Checkbox"));
}

void AudioSetupChannelMain::setCurrentMIXOUTState(int iState) {
    if (!mController)
        return;
    mController->dealChannelMIXOut(mCurrent, iState != 0);
    logAudio(QStringLiteral("Tap MIX OUT Checkbox"));
}

void AudioSetupChannelMain::slotInputLShowComboxList(bool isShow) {
    setuppage::lockForList(mLeft, isShow);
}

void AudioSetupChannelMain::slotInputRShowComboxList(bool isShow) {
    setuppage::lockForList(mRight, isShow);
}

// setFont() takes a copy, so one shared font object can serve several sizes: each widget keeps the
// size in force when it was set. The order of size changes and setFont() calls therefore matters.
// Without a font only the texts are renewed.
void AudioSetupChannelMain::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(24);
        for (QWidget* w : {static_cast<QWidget*>(mNameCaption), static_cast<QWidget*>(mLeftCaption),
                           static_cast<QWidget*>(mRightCaption), static_cast<QWidget*>(mName),
                           static_cast<QWidget*>(mPGMCaption), static_cast<QWidget*>(mMIXCaption),
                           static_cast<QWidget*>(mLeft), static_cast<QWidget*>(mRight)})
            w->setFont(*mFont);
        for (QLabel* t : mTitles)
            t->setFont(*mFont);
        // The drop-down view is a widget of its own, so it is given the font separately from the
        // closed box.
        mLeft->view()->setFont(*mFont);
        mRight->view()->setFont(*mFont);
        mFont->setPixelSize(20);
        for (int i = 0; i < 4; ++i)
            mNameLabels[i]->setFont(*mFont);
        // The font object is shared with the other audio pages, so it is left at 24 rather than at
        // the small size of the name labels.
        mFont->setPixelSize(24);
    }
    for (int i = 0; i < kFaders; ++i)
        mTitles[i]->setText(translatedTitle(kTitles[i]));
    mNameCaption->setText(tr("Name"));
    mName->setName(tr("Fader Name"), true);
    mRightCaption->setText(tr("Input(R)"));
    mLeftCaption->setText(tr("Input(L)"));
}

// The line is drawn at y 153, between the fader buttons, which end at 148, and the name field,
// which starts at 180. A missing image is skipped.
void AudioSetupChannelMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(2, 153, 944, separator.height()), separator);
}
