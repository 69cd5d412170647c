/*
 * Builds the ACCESS frame for one audio channel: a fader and name strip on the left, five page
 * buttons in the middle, a stack of pages on the right. One index, 0 to 4, ties buttons, labels
 * and stack pages together, so their orders must match. initializeAccessDate picks the page and
 * loads the pages from the controller, which must be set first; soltSetSliderCurrentStatus fills
 * the strip. Page signals then refresh the state text on the buttons, while fader moves leave as
 * currentChannelSliderValueChanged.
 */
#include <subpanelaudio/AudioAccessMain.h>

#include <subpanelaudio/AudioAccessEqMain.h>
#include <subpanelaudio/AudioAccessLimitterMain.h>
#include <subpanelaudio/AudioAccessPages.h>
#include <subpanelaudio/FaderScale.h>
#include <subpanelaudio/SubUIAudioAccessController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXFonts.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXToolTip.h>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>

namespace {
// Image folder first, then left, centre and right pieces for rest, pressed and disabled, and the
// same nine again for the selected look. An entry added or dropped shifts all that follow.
const QString kButtonSkin = QStringLiteral(
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right");
// QT_TRANSLATE_NOOP only marks these strings for extraction. The lookup happens in
// tr(kPageNames[i]), so the context given here has to stay the class name, or the translation is
// not found.
const char* const kPageNames[5] = {
    QT_TRANSLATE_NOOP("AudioAccessMain", "EQ"), QT_TRANSLATE_NOOP("AudioAccessMain", "Filter"),
    QT_TRANSLATE_NOOP("AudioAccessMain", "Limitter/Compressor"),
    QT_TRANSLATE_NOOP("AudioAccessMain", "Input Trim"), QT_TRANSLATE_NOOP("AudioAccessMain", "Pan")};
// Pixel widths of the state labels, by page index. Filter gets 120 because its text can be as long
// as "Low/High"; its label then starts at 334 - 8 - 120 = 206.
const int kStateWidth[5] = {70, 120, 76, 70, 75};

// Resizes the caller's QFont in place. Widgets keep their own copy from setFont, so a size must be
// set just before the setFont calls that need it and does not disturb widgets done earlier.
void setPixels(QFont* font, int pixels) {
    if (font)
        font->setPixelSize(pixels);
}

// Draws at the image's own size with its top left corner at x, y. An image that fails to load is
// null and draws nothing.
void drawImage(QPainter& p, const char* name, int x, int y) {
    p.drawImage(x, y, QImage(QStringLiteral(":/Pane_Tab/") + QLatin1String(name)));
}
// Both corners are inclusive, as QRect takes two points: (3, 0) to (1260, 2) covers 1258 by 3
// pixels.
void stretchImage(QPainter& p, const char* name, int x1, int y1, int x2, int y2) {
    p.drawImage(QRect(QPoint(x1, y1), QPoint(x2, y2)),
                QImage(QStringLiteral(":/Pane_Tab/") + QLatin1String(name)));
}
} // namespace

AudioAccessMain::AudioAccessMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setStyleSheet(QStringLiteral("background: rgb(38,38,38)"));
    setStyleSheet(QStringLiteral("color:rgb(38, 38, 38)"));
    // The panels fill this size exactly: 61 + 691 = 752 down, and the stack ends at 523 + 741 =
    // 1264 across. Left, middle and stack overlap by two or three pixels, with the later created
    // one on top.
    setFixedSize(1264, 752);

    mTop = new QWidget(this);
    mTop->setGeometry(0, 0, 1264, 61);
    // As the left panel: without its own background the title bar showed the default light grey.
    mTop->setStyleSheet(QStringLiteral("background: rgb(38,38,38)"));
    mTitle = new QLabel(tr("ACCESS"), mTop);
    mTitle->setGeometry(13, 16, 200, 35);
    setPixels(mFont, 28);
    if (mFont)
        mTitle->setFont(*mFont);
    mTitle->setAlignment(Qt::AlignBottom);
    mTitle->setIndent(2);
    mTitle->setContentsMargins(-1, 0, 0, 0);
    mTitle->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    mReturn = new VXPushbutton(kButtonSkin, mTop);
    mReturn->setGeometry(1154, 6, 104, 48);
    mReturn->setImage(QStringLiteral(":/SubButtons/Return_48"));

    mLeft = new QWidget(this);
    mLeft->setGeometry(0, 61, 180, 691);
    mLeft->setStyleSheet(QStringLiteral("background: rgb(38,38,38)"));
    auto* holder = new QWidget(mLeft);
    holder->setGeometry(2, 0, 170, 486);
    mFader = new VXSLider(QStringLiteral("Slider:Slider_V_L_Handle_Rest:Slider_V_L_Handle_Pressed:"
                                         "Slider_V_L_Handle_Disabled:Slider_V_L_Upper:Slider_V_L_Center:"
                                         "Slider_V_L_Bottom"),
                          holder);
    mFader->setLongText(QStringLiteral("-66.8dB"));
    mFader->setGrooveOffset(6);
    mFader->setOrientation(Qt::Vertical);
    mFader->setGeometry(44, 28, 102, 456);
    mFader->setRange(0, 255);
    // The ticks are set once for the side below and once for the side above, each with its own
    // offset. Position 194 differs from the rest in its last argument; it is also where
    // accessSliderValueChanged snaps.
    for (auto side : {std::make_pair(QSlider::TicksBelow, 30), std::make_pair(QSlider::TicksAbove, 31)}) {
        mFader->setTickPosition(side.first);
        mFader->setTickoffset(side.second);
        for (int p : {0, 46, 102, 133, 194, 255})
            mFader->setTick(p, 8, p == 194 ? 4 : 2);
    }
    // One label per tick, top to bottom for 255, 194, 133, 102, 46 and 0. The y values follow the
    // fader's travel at about 1.55 pixels a step: 255 to 194 is 61 steps and 94 pixels. A change
    // of tick positions needs new y values here.
    const struct {
        const char* text;
        int y;
    } ticks[] = {{"+10", 40}, {"0", 134}, {"-10", 229}, {"-20", 278}, {"-40", 368}, {nullptr, 440}};
    setPixels(mFont, 20);
    for (const auto& t : ticks) {
        // The infinity sign is not in Latin-1, so the bottom label is marked by a null text and
        // takes its string from a Unicode literal instead.
        auto* l = new QLabel(t.text ? QString::fromLatin1(t.text) : QStringLiteral("-\u221e"), mLeft);
        if (mFont)
            l->setFont(*mFont);
        l->setStyleSheet(QStringLiteral("color:rgb(160,160,160);"));
        l->setFixedWidth(34);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->move(3, t.y);
        mTickLabels.append(l);
    }
    // Needs the complete list with fonts already set; changeSystemLanguage calls it again after
    // giving the labels their font anew.
    VXFonts::fitLabels(mTickLabels);
    // Placeholder until soltSetSliderCurrentStatus writes the real channel number.
    mChannelLabel = new QLabel(tr("5"), mLeft);
    mChannelLabel->move(73, 487);
    mChannelLabel->setFixedWidth(48);
    setPixels(mFont, 48);
    if (mFont)
        mChannelLabel->setFont(*mFont);
    mChannelLabel->setAlignment(Qt::AlignCenter);
    mChannelLabel->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    mNameButton = new VXPushbutton(mLeft);
    mNameButton->move(39, 534);
    mNameButton->setFixedWidth(115);
    mNameButton->setMinimumHeight(50);
    mNameButton->setStyleSheet(
        QStringLiteral("QWidget{background-color:transparent;border:0px;margin:0px;outline:none; }"));
    // The label is a child of the button and covers it. A plain text QLabel ignores mouse presses,
    // so they pass on to the button and its pressed signal still fires.
    mNameLabel = new QLabel(tr("No Assigned"), mNameButton);
    mNameLabel->move(0, 0);
    mNameLabel->setFixedWidth(115);
    mNameLabel->setMinimumHeight(50);
    mNameLabel->setAlignment(Qt::AlignCenter);
    setPixels(mFont, 20);
    if (mFont)
        mNameLabel->setFont(*mFont);
    mNameLabel->setStyleSheet(QStringLiteral("color:rgb(178,178,178)"));

    mMiddle = new QWidget(this);
    mMiddle->setGeometry(178, 61, 348, 691);
    // The leading dot limits the rule to plain QWidget objects, so the buttons and labels inside
    // do not inherit the background.
    mMiddle->setStyleSheet(QStringLiteral(".QWidget{background: rgb(38,38,38)}"));
    setPixels(mFont, 24);
    for (int i = 0; i < 5; ++i) {
        mPageButtons[i] = new VXPushbutton(kButtonSkin, mMiddle);
        // Rows are 58 apart and 48 high, which leaves a gap of 10: the buttons start at 7, 65,
        // 123, 181 and 239.
        mPageButtons[i]->setGeometry(5, 7 + 58 * i, 334, 48);
        mNames[i] = new QLabel(tr(kPageNames[i]), mPageButtons[i]);
        mNames[i]->setGeometry(8, 6, 238, 30);
        mNames[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        mStates[i] = new QLabel(mPageButtons[i]);
        mStates[i]->setGeometry(334 - 8 - kStateWidth[i], 6, kStateWidth[i], 30);
        mStates[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (mFont) {
            mNames[i]->setFont(*mFont);
            mStates[i]->setFont(*mFont);
        }
    }
    // These texts match the defaults of the pages, such as both filter switches at Off and the
    // trim and pan sliders at 15. The pages are not connected yet, so nothing they do while being
    // built would update the buttons.
    mStates[0]->setText(tr("Off"));
    mStates[1]->setText(tr("Off"));
    mStates[2]->setText(tr("Off"));
    mStates[3]->setText(tr("0dB"));
    mStates[4]->setText(tr("Center"));

    mStack = new QStackedWidget(this);
    mStack->setGeometry(523, 61, 741, 691);
    mStack->setStyleSheet(QStringLiteral("QFrame {background-color:rgb(38, 38, 38)}"));
    mEq = new AudioAccessEqMain(mFont, mStack);
    mFilter = new AudioAccessFilterMain(mFont, mStack);
    mLimiter = new AudioAccessLimitterMain(mFont, mStack);
    mTrim = new AudioAccessInputMain(mFont, mStack);
    mPan = new AudioAccessPanMain(mFont, mStack);
    // The order of addWidget gives the stack indexes that selectPage uses, so it has to follow
    // kPageNames.
    for (QWidget* page :
         {static_cast<QWidget*>(mEq), static_cast<QWidget*>(mFilter), static_cast<QWidget*>(mLimiter),
          static_cast<QWidget*>(mTrim), static_cast<QWidget*>(mPan)})
        mStack->addWidget(page);
    // The EQ sliders and the fader are touched one at a time.
    if (APPEventFilter* filter = APPEventFilter::instance()) {
        // Each new lock object is handed the one made before it, so chain ends as the last
        // slider's. That chain is registered as a group, and the fader is then registered against
        // the group. Without an event filter instance no locks are set up.
        VXLockObject* chain = nullptr;
        for (VXSLider* s : mEq->getEQSliderList())
            chain = filter->createLockObject(s, chain, LOCKOBJECT_MUTEX, nullptr);
        VXLockObject* group = filter->registerLockObject(chain, nullptr, LOCKOBJECT_MULTIMUTEX, nullptr);
        VXLockObject* fader = filter->createLockObject(mFader, nullptr, LOCKOBJECT_MUTEX, nullptr);
        filter->registerLockObject(fader, group, LOCKOBJECT_MULTIMUTEX, nullptr);
    }
    // Needs the buttons, labels and stack to exist, and gives the buttons their first selected and
    // rest looks.
    selectPage(0);

    // The panels are plain widgets without paint code of their own here; eventFilter draws their
    // borders when they get a paint event.
    for (QWidget* panel : {mTop, mLeft, mMiddle, static_cast<QWidget*>(mStack)})
        panel->installEventFilter(this);
    connect(mEq, &AudioAccessEqMain::signalCurrentIndexChanged, this, &AudioAccessMain::changeEqButtonState);
    connect(mFilter, &AudioAccessFilterMain::signalCurrentIndexChanged, this,
            &AudioAccessMain::changeFliterButtonState);
    connect(mLimiter, &AudioAccessLimitterMain::signalCurrentIndexChanged, this,
            &AudioAccessMain::changeLimmiterButttonState);
    connect(mTrim, &AudioAccessInputMain::signalValueChanged, this,
            &AudioAccessMain::changgeInputTrimButtonState);
    connect(mPan, &AudioAccessPanMain::signalValueChanged, this, &AudioAccessMain::changePanButtonState);
    connect(mFader, &QSlider::valueChanged, this, &AudioAccessMain::accessSliderValueChanged);
    connect(mReturn, &QAbstractButton::pressed, this,
            [this] { mReturn->changeButtonState(BUTTON_STATE_PRESSED); });
    // The release signal is overloaded, so the bool version is picked by name. Its argument tells
    // whether the finger left the button; a release outside restores the look but does not leave
    // the frame.
    connect(mReturn, QOverload<bool>::of(&VidodEventButton::signalReleased), this, [this](bool outside) {
        mReturn->changeButtonState(BUTTON_STATE_REST);
        if (!outside)
            emit returnButtonClicked();
    });
    for (int i = 0; i < 5; ++i) {
        connect(mPageButtons[i], &QAbstractButton::pressed, this, [this, i] { pressedOnButtonClicked(i); });
        connect(mPageButtons[i], QOverload<bool>::of(&VidodEventButton::signalReleased), this,
                [this, i](bool outside) { releasedOnButtonClicked(outside, i); });
    }
    connect(mNameButton, &QAbstractButton::pressed, this, &AudioAccessMain::pressedFaderName);
    connect(mNameButton, QOverload<bool>::of(&VidodEventButton::signalReleased), this,
            &AudioAccessMain::slotReleaseSliderNameButton);
    connect(mFader, &VXSLider::signalDrawTip, this, &AudioAccessMain::onDrawSliderTip);
}

// Takes the focus away while the children still exist. The tip may still be up if the name was
// being pressed; deleting a null pointer does nothing.
AudioAccessMain::~AudioAccessMain() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    delete mToolTip;
}

// An index outside 0 to 4 gives a null string instead of reading past the array.
QString AudioAccessMain::stateText(int index) const {
    return (index >= 0 && index < 5) ? mStates[index]->text() : QString();
}

// Null is ignored, so a controller once set stays in place. It is held as a bare pointer that the
// destructor does not delete, and it must stay alive while the frame uses it.
void AudioAccessMain::setAudioAccessController(ISubUIAudioAccessController* controller) {
    if (!controller)
        return;
    mController = controller;
    mEq->setAudioAccessController(controller);
    mFilter->setAudioAccessController(controller);
    mLimiter->setAudioAccessController(controller);
    mTrim->setAudioAccessController(controller);
    mPan->setAudioAccessController(controller);
}

// Goes through all five buttons so that the previous one is cleared in the same pass. The selected
// flag matters beyond the look: the press and release handlers read it to choose the next button
// state.
void AudioAccessMain::selectPage(int index) {
    for (int i = 0; i < 5; ++i) {
        const bool selected = i == index;
        mPageButtons[i]->setSelected(selected);
        mPageButtons[i]->changeButtonState(selected ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        const QString style = selected ? QStringLiteral("QLabel{color:rgb(220,220,220);}")
                                       : QStringLiteral("QLabel{color:black;}");
        mNames[i]->setStyleSheet(style);
        mStates[i]->setStyleSheet(style);
    }
    mStack->setCurrentIndex(index);
}

void AudioAccessMain::initializeAccessDate(int channel) {
    mChannel = channel;
    // Channels 0 to 3 remember their last page, stored from 1 up, so a stored 3 selects index 2.
    // For other channels the current page stays.
    if (channel >= 0 && channel < 4)
        selectPage(mPageOfChannel[channel] - 1);
    if (!mController)
        return;
    // The channel has to reach the controller before the pages load, because the filter, trim and
    // pan pages ask the controller which channel to read.
    mController->setAccessChannel(channel);
    mEq->initializeEqWidgetDate();
    mFilter->initializeFilterWidgetDate();
    mLimiter->initializeLimitterWidgetDate();
    mTrim->initializeInputTrimWidgetDate();
    mPan->initializePanWidgetDate();
}

// Shown from the mixer tab's fader with the fader's signals blocked: opening the frame moves no
// mixer fader and sends no level.
void AudioAccessMain::soltSetSliderCurrentStatus(qint32 currentChannelID, QString currentFaderFullName,
                                                 qint32 currentValue, bool currentSliderStatus) {
    mFullName = currentFaderFullName;
    // Blocking also skips the snapping in accessSliderValueChanged, so a level of 193 is shown as
    // 193. The former block state is put back, not simply cleared.
    const bool was = mFader->blockSignals(true);
    mFader->setValue(currentValue);
    mFader->blockSignals(was);
    mFader->setEnabled(currentSliderStatus);
    // The id counts from 0 and the label from 1, so id 4 reads "5". The id is not stored here;
    // fader signals carry the channel given to initializeAccessDate.
    mChannelLabel->setText(QString::number(currentChannelID + 1));
    mChannelLabel->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    mNameLabel->setText(currentFaderFullName);
    mNameLabel->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
}

void AudioAccessMain::pressedOnButtonClicked(int index) {
    mPageButtons[index]->changeButtonState(mPageButtons[index]->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                                             : BUTTON_STATE_PRESSED);
}

// The page changes on release, not on press, so sliding off the button cancels. A completed click
// is also remembered for channels 0 to 3, which initializeAccessDate reads when the channel is
// opened again.
void AudioAccessMain::releasedOnButtonClicked(bool outside, int index) {
    if (outside) {
        mPageButtons[index]->changeButtonState(mPageButtons[index]->isSelected() ? BUTTON_STATE_SELECTED
                                                                                 : BUTTON_STATE_REST);
        return;
    }
    if (mChannel >= 0 && mChannel < 4)
        mPageOfChannel[mChannel] = index + 1;
    selectPage(index);
}

// Makes two positions easier to hit: 193 and 195 become 194, the tick beside the "0" label, and 1
// to 3 become 0.
void AudioAccessMain::accessSliderValueChanged(int value) {
    int v = value;
    if (value == 193 || value == 195)
        v = 194;
    else if (value <= 3)
        v = 0;
    // setValue brings this slot in again through valueChanged. For 195 the inner call gets 194,
    // has nothing to correct and ends the recursion; both calls then emit 194.
    if (v != value)
        mFader->setValue(v);
    emit currentChannelSliderValueChanged(mChannel, v);
}

void AudioAccessMain::onDrawSliderTip(VXSLider* slider) {
    if (slider)
        slider->DrawTipText(faderLevelText(slider->value()));
}

void AudioAccessMain::pressedFaderName() {
    // Names of up to six characters get no tip. The limit is repeated in
    // slotReleaseSliderNameButton and the two must agree, or a tip would stay up.
    if (mFullName.size() <= 6)
        return;
    delete mToolTip;
    // geometry() is relative to mLeft, whose top is at 61 in the frame. The button's 534 moved by
    // 80 gives 614, while its top edge in frame coordinates is 595.
    mToolTip = VXToolTip::showText(mNameButton->geometry().translated(0, 80), mFullName, this, 32);
}

// The argument is unused: the tip goes wherever the finger is lifted. The pointer is cleared
// because the next press and the destructor delete it too.
void AudioAccessMain::slotReleaseSliderNameButton(bool) {
    if (mFullName.size() > 6 && mToolTip) {
        delete mToolTip;
        mToolTip = nullptr;
    }
}

void AudioAccessMain::changeEqButtonState(QString eqString) {
    mStates[0]->setText(eqString);
}

// Built from the two flags and not from the shown text, so changeSystemLanguage can word the same
// state in another language.
QString AudioAccessMain::filterText() const {
    if (mHighOn && mLowOn)
        return tr("Low/High");
    if (mHighOn)
        return tr("High");
    if (mLowOn)
        return tr("Low");
    return tr("Off");
}

// The page sends the visible words, and they are compared with this class's own translation of
// "On". Both classes must translate it alike, or a switch that is on counts as off.
void AudioAccessMain::changeFliterButtonState(QString high, QString low) {
    mHighOn = high == tr("On");
    mLowOn = low == tr("On");
    mStates[1]->setText(filterText());
}

// An index other than 0, 1 or 2 leaves the text as it was.
void AudioAccessMain::changeLimmiterButttonState(int currentIndex) {
    if (currentIndex == 0)
        mStates[2]->setText(tr("Limit."));
    else if (currentIndex == 1)
        mStates[2]->setText(tr("Comp."));
    else if (currentIndex == 2)
        mStates[2]->setText(tr("Off"));
}

// Takes the slider position, not decibels: 20 reads "+5dB" and 15 reads "0dB".
void AudioAccessMain::changgeInputTrimButtonState(int v) {
    mStates[3]->setText(trimValueText(v) + QStringLiteral("dB"));
}

// The centre gets the full word here, where panValueText would give "CNT". Other positions use it
// unchanged: 10 reads "5L" and 20 reads "R5".
void AudioAccessMain::changePanButtonState(int v) {
    mStates[4]->setText(v == 15 ? tr("Center") : panValueText(v));
}

void AudioAccessMain::resetTimer() {
    if (mLimiter)
        mLimiter->restTimer();
}

// Steps the shared font through 28, 24, 20 and 48, handing out each size before moving on, so the
// blocks cannot be reordered freely. Without a font the texts are still translated.
void AudioAccessMain::changeSystemLanguage() {
    setPixels(mFont, 28);
    if (mFont)
        mTitle->setFont(*mFont);
    setPixels(mFont, 24);
    if (mFont)
        for (int i = 0; i < 5; ++i) {
            mNames[i]->setFont(*mFont);
            mStates[i]->setFont(*mFont);
        }
    setPixels(mFont, 20);
    if (mFont) {
        mNameLabel->setFont(*mFont);
        for (QLabel* l : mTickLabels)
            l->setFont(*mFont);
        VXFonts::fitLabels(mTickLabels);
    }
    setPixels(mFont, 48);
    if (mFont)
        mChannelLabel->setFont(*mFont);
    mTitle->setText(tr("ACCESS"));
    for (int i = 0; i < 5; ++i)
        mNames[i]->setText(tr(kPageNames[i]));
    mStates[0]->setText(tr("Off"));
    mStates[2]->setText(tr("Off"));
    mStates[3]->setText(tr("0dB"));
    mStates[4]->setText(tr("Center"));
    mStates[1]->setText(filterText());
    mEq->changeSystemLanguage();
    mFilter->changeSystemLanguage();
    mLimiter->changeSystemLanguage();
    mTrim->changeSystemLanguage();
    mPan->changeSystemLanguage();
}

// Runs before the panel handles its own paint event and returns false so that the panel still gets
// it. The painter must be gone by then; it ends as this function returns.
bool AudioAccessMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    QPainter p(w);
    if (watched == mTop) {
        // Corner pieces are 3 pixels wide, so the edges run between them from 3 to 1260. The right
        // edge at 1261 lines up with the one in the stack panel, 523 + 738.
        drawImage(p, "Pane_1_Upper_Left", 0, 0);
        stretchImage(p, "Pane_1_Upper_Center", 3, 0, 1260, 2);
        drawImage(p, "Pane_1_Upper_Right", 1261, 0);
        stretchImage(p, "Pane_1_Middle_Left", 0, 3, 2, 60);
        stretchImage(p, "Pane_1_Middle_Right", 1261, 3, 1263, 60);
        stretchImage(p, "Separator_H", 2, 57, 1261, 60);
    } else if (watched == mLeft) {
        drawImage(p, "Pane_1_Bottom_Left", 0, 688);
        stretchImage(p, "Pane_1_Middle_Left", 0, 0, 2, 687);
        stretchImage(p, "Pane_1_Bottom_Center", 3, 688, 177, 690);
        stretchImage(p, "Separator_V", 174, 0, 177, 688);
    } else if (watched == mMiddle) {
        stretchImage(p, "Pane_1_Bottom_Center", 0, 688, 347, 690);
    } else if (watched == mStack) {
        drawImage(p, "Pane_1_Bottom_Right", 738, 688);
        stretchImage(p, "Pane_1_Middle_Right", 738, 0, 740, 687);
        stretchImage(p, "Pane_1_Bottom_Center", 0, 688, 738, 690);
        stretchImage(p, "Separator_V", 0, 0, 3, 688);
    }
    return false;
}
