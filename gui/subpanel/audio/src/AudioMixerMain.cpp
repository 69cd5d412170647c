// The mixer tab as a whole: construction, geometry, the channel, MIX OUT and PGM OUT faders, their
// tips and log lines, the names and the access buttons. The monitor section, meters, PFL and channel
// on buttons are in AudioMixerMonitor.cpp, fader 5 and the takes in AudioMixerFader5.cpp.
#include <subpanelaudio/AudioMixerMain.h>

#include <subpanelaudio/FaderScale.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelshell/SubMediaPlayerController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>

#include <QLabel>
#include <QPainter>

// One name per fader, shared by every instance of the page because it is a global. The literals
// stand in because globals are built before any translator can be installed. The constructor
// replaces the first four with translated text, updateAudioMixerMain puts the controller's names
// over those, and accessReleased hands them on. The last two entries start empty.
QString FaderAllName[6] = {QStringLiteral("MIC1"),
                           QStringLiteral("MIC2"),
                           QStringLiteral("MIC3"),
                           QStringLiteral("MIC4"),
                           QString(),
                           QString()};

namespace {
// Unlike kCaptionStyle, this rule names QLabel as its selector. It is appended to the label's own
// sheet, which takes rules and not a bare declaration after them.
const QString FADER_NAME_STYLE = QStringLiteral("QLabel { color: rgb(220, 220, 220); }");
const QString kCaptionStyle = QStringLiteral("color: rgb(220, 220, 220)");
// Seven fields parted by colons, handed whole to VXSLider: a prefix, the handle at rest, pressed
// and disabled, then the three groove pieces. The monitor slider's skin keeps the same order, so a
// field added, dropped or swapped here shifts the meaning of those after it.
const QString kFaderSkin = QStringLiteral("Slider:Slider_V_L_Handle_Rest:Slider_V_L_Handle_Pressed:"
                                          "Slider_V_L_Handle_Disabled:Slider_V_L_Upper:Slider_V_L_Center:"
                                          "Slider_V_L_Bottom");
// A prefix and then eighteen pictures: left, centre and right pieces for rest, pressed and
// disabled, first for the plain button and then for the selected one. The order carries the
// meaning.
const QString kButtonSkin = QStringLiteral(
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right");
const std::wstring kModule = L"Audio Mixer";

void logOperate(const std::wstring& text) {
    LOG_USER_OPERATE(kModule, 200, text);
}
} // namespace

// The order matters. mMeterTexts is filled before buildControls, which ends in buildMeter and
// reads it. The controls get their start values before connectAll, so those values reach no slot.
// The filter is fetched before connectAll registers the lock groups with it. The meter timer
// starts last, when everything its slot draws on exists. The font is the caller's: the page
// changes its size but does not delete it.
AudioMixerMain::AudioMixerMain(QFont* font, QWidget* parent) : QWidget(parent), mFont(font) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AudioMixerMain"));
    setFixedSize(1264, 702);
    setAttribute(Qt::WA_AcceptTouchEvents);
    mEventFilter = APPEventFilter::instance();
    mProgramItem.iInputID = -1;
    mProgramItem.iEmbeddedAudio = -1;

    // Seventeen captions, one for each meter row from the top down: index 0 is the blank peak row,
    // 15 is -60 and 16 the infinity sign. A blank string keeps an uncaptioned row in its place, so
    // removing one would move all the captions below it up by a row.
    mMeterTexts = QStringList{QString(),
                              tr(" 0"),
                              tr("-2"),
                              QString(),
                              tr("-6"),
                              QString(),
                              tr("-12"),
                              QString(),
                              tr("-20"),
                              QString(),
                              tr("-28"),
                              QString(),
                              tr("-40"),
                              QString(),
                              tr("-54"),
                              tr("-60"),
                              QStringLiteral("-\u221e")};
    FaderAllName[0] = tr("MIC1");
    FaderAllName[1] = tr("MIC2");
    FaderAllName[2] = tr("MIC3");
    FaderAllName[3] = tr("MIC4");

    buildControls();
    buildGeometry();

    mMeterTimer = new VXTickTimer(this);
    mMeterTimer->setInterval(30);
    // The two fade timers and the same-input timer are only built and connected here. They get no
    // interval and do not run yet, unlike the meter timer.
    mFadeInTimer = new VXTickTimer(this);
    mFadeOutTimer = new VXTickTimer(this);
    mSameInputTimer = new VXTickTimer(this);
    connectAll();
    mMeterTimer->start();
}

AudioMixerMain::~AudioMixerMain() {
    // A slider deletes its style before QWidget's destructor moves the focus away and repaints with
    // it: the focus leaves while every slider is whole.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // An entry is null until its PFL button is first pressed, and deleting null does nothing.
    // Deleting a balloon here also takes it off its parent's child list, so QWidget's destructor
    // does not delete it again.
    for (QWidget* balloon : mPflBalloons)
        delete balloon;
    // The process's filter outlives the page: its lock groups must not keep the page's widgets.
    if (mEventFilter) {
        // These three loops must name the same widgets as the registration at the end of
        // connectAll. A widget added there and not here would leave the filter with a pointer to a
        // destroyed object.
        for (VXSLider* s : {mFaders[0], mFaders[1], mFaders[2], mFaders[3], mFaders[4], mMixFader, mPgmFader})
            mEventFilter->unregisterLockObject(s, mSliderLock);
        for (VXPushbutton* b : mPflButtons)
            mEventFilter->unregisterLockObject(b, mPflLock);
        // Four and not five: on button 5 is not registered in the lock group.
        for (int i = 0; i < 4; ++i)
            mEventFilter->unregisterLockObject(mOnButtons[i], mOnLock);
    }
}

// Changes the size of the shared font object and touches no widget; inside this class the name
// hides QWidget::setFont. The callers follow it with a label's own setFont(*mFont), which copies
// the font as it is at that moment. The two calls must therefore stay together, since the size
// remains at whatever was asked for last.
void AudioMixerMain::setFont(int pixels) {
    if (mFont)
        mFont->setPixelSize(pixels);
}

// Builds a vertical fader over positions 0 to 255. The channel faders have their ticks on the
// left, MIX and PGM on the right, so that each group faces its own column of scale labels.
VXSLider* AudioMixerMain::makeFader(bool ticksLeft) {
    auto* s = new VXSLider(kFaderSkin, this);
    s->setOrientation(Qt::Vertical);
    s->setFixedSize(144, 456);
    s->setRange(0, 255);
    s->setLongText(QStringLiteral("-66.8dB"));
    s->setGrooveOffset(6);
    s->setTickPosition(ticksLeft ? QSlider::TicksLeft : QSlider::TicksRight);
    s->setTickoffset(ticksLeft ? 51 : 46);
    // The six ticks belong to the six scale texts from the bottom up: 0 is minus infinity, 46 is
    // -40, 102 is -20, 133 is -10, 194 is 0 and 255 is +10. The 0 dB tick gets 4 where the others
    // get 2. A change here needs the label heights in buildGeometry changed with it.
    for (int p : {0, 46, 102, 133, 194, 255})
        s->setTick(p, 8, p == 194 ? 4 : 2);
    return s;
}

VXPushbutton* AudioMixerMain::makeSkinButton(int width) {
    auto* b = new VXPushbutton(kButtonSkin, this);
    b->setFixedSize(width, 48);
    return b;
}

// Creates the controls without placing them; buildGeometry does that afterwards. Nearly all are
// children of the page, so Qt deletes them with it. Creation order is also stacking order: a
// control made later lies over an earlier one where they overlap.
void AudioMixerMain::buildControls() {
    auto caption = [this](const QString& text, int width, Qt::Alignment align, int pixels) {
        auto* l = new QLabel(text, this);
        setFont(pixels);
        if (mFont)
            l->setFont(*mFont);
        l->setFixedWidth(width);
        l->setAlignment(align);
        l->setStyleSheet(kCaptionStyle);
        return l;
    };
    // The fifth label starts empty, since fader 5 has no fixed microphone name.
    for (int i = 0; i < 5; ++i) {
        mNameLabels[i] = new QLabel(i < 4 ? FaderAllName[i] : QString(), this);
        mNameLabels[i]->setFixedSize(132, 32);
        mNameLabels[i]->setAlignment(Qt::AlignCenter);
        mNameLabels[i]->setStyleSheet(mNameLabels[i]->styleSheet() + FADER_NAME_STYLE);
        setFont(20);
        if (mFont)
            mNameLabels[i]->setFont(*mFont);
    }
    mAccessCaption = caption(tr("ACCESS"), 104, Qt::AlignRight, 24);
    mAccessCaption->setFixedHeight(30);
    mPflCaption = caption(tr("PFL"), 104, Qt::AlignRight, 24);
    mOnCaption = caption(tr("CH On"), 97, Qt::AlignRight | Qt::AlignVCenter, 24);
    mMixCaption = caption(tr("MIX"), 122, Qt::AlignCenter, 24);
    mPgmCaption = caption(tr("PGM"), 122, Qt::AlignCenter, 24);
    mMonitorCaption = caption(tr("Monitor Level"), 180, Qt::AlignRight | Qt::AlignVCenter, 20);
    for (int i = 0; i < 4; ++i) {
        mAccessButtons[i] = makeSkinButton(50);
        mPflButtons[i] = makeSkinButton(50);
        // Their captions stand at the row's start only: each button carries its own sign.
        mAccessButtons[i]->setImage(QStringLiteral(":/SubButtons/Access_Icon"));
        mPflButtons[i]->setImage(QStringLiteral(":/SubButtons/PFL_Icon"));
        // The touch rectangle reaches below the button: 55 wide, centred, 58 high from the top.
        mPflButtons[i]->setVidodRect(QRect(-2, 0, 55, 58));
    }
    for (int i = 0; i < 5; ++i) {
        mOnButtons[i] = new VXPushbutton(QString(), this);
        mOnButtons[i]->setFixedSize(92, 90);
        mOnButtons[i]->setMovableImagePosition(20, 0);
        // The number is a child of its button, so it moves with the button and buildGeometry need
        // not place it.
        mOnNumbers[i] = new QLabel(QString::number(i + 1), mOnButtons[i]);
        mOnNumbers[i]->setGeometry(20, 12, 52, 36);
        mOnNumbers[i]->setAlignment(Qt::AlignCenter);
        setFont(24);
        if (mFont)
            mOnNumbers[i]->setFont(*mFont);
        mOnNumbers[i]->setStyleSheet(QStringLiteral("background:transparent; color : rgb(0,0,0)"));
        // Channels 1 to 4 are shown as on until a controller arrives; refreshChannelOnButtons then
        // puts the cached states in place.
        if (i < 4)
            showChannelOn(i, true);
    }
    mOnButtons[4]->changeButtonState(BUTTON_STATE_REST);
    // On button 5 starts with the disabled picture, in step with fader 5, which is disabled below.
    mOnButtons[4]->setMovableImage(QStringLiteral(":/SubButtons/Button_Audio_Off_Disabled"));
    mMonitorButton = makeSkinButton(90);
    setFont(24);
    if (mFont)
        mMonitorButton->setFont(*mFont);
    // This text is more than a caption: releasedUpdateAudioMeterButton reads it back to decide
    // which source comes next, and pflPressed saves it to restore it later. It has to be one of
    // the translated source names.
    mMonitorButton->setText(tr("PGM"));
    for (int i = 0; i < 5; ++i) {
        mFaders[i] = makeFader(true);
        mFaders[i]->setValue(0);
    }
    mFaders[4]->setEnabled(false);
    mMixFader = makeFader(false);
    mMixFader->setObjectName(QStringLiteral("SliderMix"));
    // MIX and PGM start on the 0 dB tick, while the channel faders start at the bottom. No slot is
    // connected yet, so neither value is sent.
    mMixFader->setValue(194);
    mPgmFader = makeFader(false);
    mPgmFader->setObjectName(QStringLiteral("SliderPgm"));
    mPgmFader->setValue(194);

    mMonitorSlider = new VXSLider(QStringLiteral("Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:"
                                                 "Slider_H_S_Handle_Disabled:Slider_H_S_Left:"
                                                 "Slider_H_S_Center:Slider_H_S_Right"),
                                  this);
    mMonitorSlider->setOrientation(Qt::Horizontal);
    mMonitorSlider->setFixedSize(250, 56);
    mMonitorSlider->setRange(0, 255);
    mMonitorSlider->setValue(194);
    mMonitorSlider->setLongText(QStringLiteral("-66.8dB"));
    mMonitorSlider->setObjectName(QStringLiteral("SliderMonitor"));
    mMinusIcon = new QLabel(this);
    mMinusIcon->setFixedSize(20, 20);
    mMinusIcon->setStyleSheet(QStringLiteral("background-image:url(:/SubButtons/Sub_icon_minus)"));
    mPlusIcon = new QLabel(this);
    mPlusIcon->setFixedSize(20, 20);
    mPlusIcon->setStyleSheet(QStringLiteral("background-image:url(:/SubButtons/Sub_icon_plus)"));

    // Listed from the bottom of the fader to the top. The loop below appends the whole list twice,
    // so mScaleLabels holds the left column at 0 to 5 and the right one at 6 to 11; buildGeometry
    // relies on that order.
    const QStringList scale = {
        QStringLiteral("-\u221e"), tr("-40"), tr("-20"), tr("-10"), tr("0"), tr("+10")};
    for (int side = 0; side < 2; ++side)
        for (const QString& t : scale) {
            auto* l = new QLabel(t, this);
            l->setFixedWidth(50);
            setFont(24);
            if (mFont)
                l->setFont(*mFont);
            l->setStyleSheet(QStringLiteral("color:rgb(160,160,160);"));
            l->setAlignment((side == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            mScaleLabels.append(l);
        }
    // Comes last because the meter needs mMeterTexts and the font, and so that it is created after
    // the monitor button, which is why buildGeometry has to raise that button again.
    buildMeter();
}

// Fixed coordinates are enough because the page itself has a fixed size. The channels stand 134
// pixels apart and everything in a column shares one centre. For channel 1 that is x = 156: 131 +
// 25 for the access button, 84 + 72 for the fader, 110 + 46 for the on button, 90 + 66 for the
// name.
void AudioMixerMain::buildGeometry() {
    mAccessCaption->move(4, 25);
    mPflCaption->move(4, 95);
    for (int i = 0; i < 4; ++i) {
        mAccessButtons[i]->move(131 + 134 * i, 21);
        mPflButtons[i]->move(131 + 134 * i, 89);
        // A fader is 144 wide on a pitch of 134, so neighbours overlap by 10 pixels, with the
        // later one on top.
        mFaders[i]->move(84 + 134 * i, 146);
        mOnButtons[i]->move(110 + 134 * i, 609);
        mNameLabels[i]->move(90 + 134 * i, 667);
    }
    // Fader 5 keeps the channels' pitch: 84 + 4 * 134 = 620. Its on button at 646 and its name at
    // 626 follow from the same sum.
    mFaders[4]->move(620, 146);
    mMixFader->move(776, 146);
    mPgmFader->move(900, 146);
    // The heights follow the tick positions. The labels span 558 to 155, 403 pixels for 255 steps,
    // so tick 46 lies 403 * 46 / 255, about 73 pixels, above the foot: 558 - 73 = 485. Tick 194
    // lies about 307 above it, near 252.
    const int leftY[6] = {558, 485, 397, 348, 252, 155};
    const int rightY[6] = {556, 485, 397, 348, 252, 155};
    for (int i = 0; i < 6; ++i) {
        mScaleLabels[i]->move(25, leftY[i]);
        mScaleLabels[6 + i]->move(1049, rightY[i]);
    }
    mOnCaption->move(11, 616);
    mOnButtons[4]->move(646, 609);
    mMixCaption->move(787, 616);
    mPgmCaption->move(911, 616);
    mNameLabels[4]->move(626, 667);
    mMonitorCaption->move(767, 37);
    mMonitorSlider->move(972, 26);
    mMinusIcon->move(959, 44);
    mPlusIcon->move(1217, 44);
    mMeter->move(1121, 139);
    mMonitorButton->move(1126, 610);
    // The button sits on the meter's foot, below its L and R; the meter, built after it, would cover it.
    mMonitorButton->raise();
}

// Runs once, from the constructor. The signals do not say which control sent them, so each row of
// controls has one slot per index, kept in tables of member pointers. The entry at i must be the
// slot for control i: swapping two entries would make one control act for another.
void AudioMixerMain::connectAll() {
    connect(mMonitorButton, &QAbstractButton::pressed, this, &AudioMixerMain::pressedUpdateAudioMeterButton);
    connect(mMonitorButton, QOverload<bool>::of(&VidodEventButton::signalReleased), this,
            &AudioMixerMain::releasedUpdateAudioMeterButton);
    void (AudioMixerMain::*onPressed[5])() = {
        &AudioMixerMain::pressedDoMonitorOnButton1, &AudioMixerMain::pressedDoMonitorOnButton2,
        &AudioMixerMain::pressedDoMonitorOnButton3, &AudioMixerMain::pressedDoMonitorOnButton4,
        &AudioMixerMain::pressedDoMonitorOnButton5};
    void (AudioMixerMain::*onReleased[5])(bool) = {
        &AudioMixerMain::releasedDoMonitorOnButton1, &AudioMixerMain::releasedDoMonitorOnButton2,
        &AudioMixerMain::releasedDoMonitorOnButton3, &AudioMixerMain::releasedDoMonitorOnButton4,
        &AudioMixerMain::releasedDoMonitorOnButton5};
    for (int i = 0; i < 5; ++i) {
        connect(mOnButtons[i], &QAbstractButton::pressed, this, onPressed[i]);
        // The bool tells whether the finger left the button before letting go. Slots that get it
        // treat such a release as a cancelled tap.
        connect(mOnButtons[i], QOverload<bool>::of(&VidodEventButton::signalReleased), this, onReleased[i]);
    }
    void (AudioMixerMain::*moved[5])(int) = {
        &AudioMixerMain::doMonitorFader1, &AudioMixerMain::doMonitorFader2, &AudioMixerMain::doMonitorFader3,
        &AudioMixerMain::doMonitorFader4, &AudioMixerMain::doMonitorFader5};
    void (AudioMixerMain::*pressed[5])() = {
        &AudioMixerMain::slotMonitorFader1Pressed, &AudioMixerMain::slotMonitorFader2Pressed,
        &AudioMixerMain::slotMonitorFader3Pressed, &AudioMixerMain::slotMonitorFader4Pressed,
        &AudioMixerMain::slotMonitorFader5Pressed};
    void (AudioMixerMain::*released[5])() = {
        &AudioMixerMain::slotMonitorFader1Released, &AudioMixerMain::slotMonitorFader2Released,
        &AudioMixerMain::slotMonitorFader3Released, &AudioMixerMain::slotMonitorFader4Released,
        &AudioMixerMain::slotMonitorFader5Released};
    for (int i = 0; i < 5; ++i) {
        // valueChanged comes from a drag and also from setValue in code, so a programmatic move
        // reaches the controller too unless signals are blocked, as setSilently does. The mouse
        // signals connected next serve only the log.
        connect(mFaders[i], &QSlider::valueChanged, this, moved[i]);
        connect(mFaders[i], &VXSLider::signalMousePressed, this, pressed[i]);
        connect(mFaders[i], &VXSLider::signalMouseRelease, this, released[i]);
    }
    connect(mMixFader, &QSlider::valueChanged, this, &AudioMixerMain::doMonitorMix);
    connect(mPgmFader, &QSlider::valueChanged, this, &AudioMixerMain::doMonitorPgm);
    connect(mMonitorSlider, &QSlider::valueChanged, this, &AudioMixerMain::doMonitorMonitor);
    connect(mMixFader, &VXSLider::signalMousePressed, this, &AudioMixerMain::slotMonitorMIXPressed);
    connect(mMixFader, &VXSLider::signalMouseRelease, this, &AudioMixerMain::slotMonitorMIXReleased);
    connect(mPgmFader, &VXSLider::signalMousePressed, this, &AudioMixerMain::slotMonitorPGMPressed);
    connect(mPgmFader, &VXSLider::signalMouseRelease, this, &AudioMixerMain::slotMonitorPGMReleased);
    connect(mMonitorSlider, &VXSLider::signalMousePressed, this, &AudioMixerMain::slotMonitorLevelPressed);
    connect(mMonitorSlider, &VXSLider::signalMouseRelease, this, &AudioMixerMain::slotMonitorLevelReleased);
    void (AudioMixerMain::*pflPress[4])() = {
        &AudioMixerMain::pressedPflButton1, &AudioMixerMain::pressedPflButton2,
        &AudioMixerMain::pressedPflButton3, &AudioMixerMain::pressedPflButton4};
    void (AudioMixerMain::*pflRelease[4])() = {
        &AudioMixerMain::releasedPflButton1, &AudioMixerMain::releasedPflButton2,
        &AudioMixerMain::releasedPflButton3, &AudioMixerMain::releasedPflButton4};
    for (int i = 0; i < 4; ++i) {
        connect(mPflButtons[i], &QAbstractButton::pressed, this, pflPress[i]);
        // PFL takes the plain released signal, which has no outside flag. Listening lasts as long
        // as the hold, so it must end wherever the finger is lifted.
        connect(mPflButtons[i], &QAbstractButton::released, this, pflRelease[i]);
    }
    // The player may be absent; the page then works without the news of opened media files.
    if (ISubMediaPlayerController* player = ISubMediaPlayerController::getInstance())
        connect(player, &ISubMediaPlayerController::signalMediaFileOpened, this,
                &AudioMixerMain::slotMediaFileOpened);
    void (AudioMixerMain::*accessPress[4])() = {
        &AudioMixerMain::doPressedAccessButton1, &AudioMixerMain::doPressedAccessButton2,
        &AudioMixerMain::doPressedAccessButton3, &AudioMixerMain::doPressedAccessButton4};
    void (AudioMixerMain::*accessRelease[4])(bool) = {
        &AudioMixerMain::doReleasedAccessButton1, &AudioMixerMain::doReleasedAccessButton2,
        &AudioMixerMain::doReleasedAccessButton3, &AudioMixerMain::doReleasedAccessButton4};
    for (int i = 0; i < 4; ++i) {
        connect(mAccessButtons[i], &QAbstractButton::pressed, this, accessPress[i]);
        connect(mAccessButtons[i], QOverload<bool>::of(&VidodEventButton::signalReleased), this,
                accessRelease[i]);
    }
    // These seven show their level as faderLevelText gives it. The monitor slider has a tip slot
    // of its own, which shows the bare position.
    for (VXSLider* s : {mFaders[0], mFaders[1], mFaders[2], mFaders[3], mFaders[4], mMixFader, mPgmFader})
        connect(s, &VXSLider::signalDrawTip, this, &AudioMixerMain::OndrawTip);
    connect(mMonitorSlider, &VXSLider::signalDrawTip, this, &AudioMixerMain::OndrawTipForMonitor);
    connect(mMeterTimer, &VXTickTimer::timeout, this, &AudioMixerMain::slotAudioMixterTimerOut);
    connect(mFadeInTimer, &VXTickTimer::timeout, this, &AudioMixerMain::slotTransTimerOut);
    connect(mFadeOutTimer, &VXTickTimer::timeout, this, &AudioMixerMain::slotTransTimerOutForOff);
    connect(mSameInputTimer, &VXTickTimer::timeout, this, &AudioMixerMain::slotTransTimerOutForSameID);

    // Touch locks: the seven faders one group, the PFL buttons another, channel on 1-4 a third.
    if (mEventFilter) {
        // registerLockObject returns the group's id, and passing it into the next call puts the
        // next widget in the same group. The destructor needs the final id to take the widgets out
        // again.
        for (VXSLider* s : {mFaders[0], mFaders[1], mFaders[2], mFaders[3], mFaders[4], mMixFader, mPgmFader})
            mSliderLock = mEventFilter->registerLockObject(s, mSliderLock, LOCKOBJECT_CLUSTER, nullptr);
        for (VXPushbutton* b : mPflButtons)
            mPflLock = mEventFilter->registerLockObject(b, mPflLock, LOCKOBJECT_CLUSTER, nullptr);
        for (int i = 0; i < 4; ++i)
            mOnLock = mEventFilter->registerLockObject(mOnButtons[i], mOnLock, LOCKOBJECT_CLUSTER, nullptr);
    }
}

void AudioMixerMain::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(QColor(103, 103, 103), 1, Qt::SolidLine));
    // With a one pixel pen, drawRect covers one pixel more than the width and height it is given.
    // Without the -1 the right and bottom edges would fall outside the widget and be clipped.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void AudioMixerMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
}

// ---- channel faders ---------------------------------------------------------------------------

void AudioMixerMain::channelFaderMoved(int fader, int value) {
    // The faders can move before a controller is loaded. The value then stays where it was put,
    // neither snapped nor sent.
    if (!mController)
        return;
    // The transition flag goes ahead of the level, so the controller already has it when
    // dealChannelFaderLevel arrives for fader 5.
    if (fader == 4)
        mController->setIsTranslating(mFader5Transitioning);
    float level = static_cast<float>(value);
    // The fader catches on 0 dB and on the bottom: 192 to 196 become 194, and 0 to 3 become 0.
    // Setting the slider emits valueChanged and enters this method again, once. With 193 the inner
    // call gets 194, finds the slider already there, and sends 194; the outer call then sends 194
    // as well. The recursion ends because setValue emits nothing for an unchanged value.
    if (value >= 192 && value <= 196) {
        mFaders[fader]->setValue(194);
        level = 194.0f;
    } else if (value <= 3) {
        mFaders[fader]->setValue(0);
        level = 0.0f;
    }
    if (fader == 4)
        fader5FollowUp(value);
    mController->dealChannelFaderLevel(mEmbeddedInputId, fader, level);
}

void AudioMixerMain::doMonitorFader1(int value) {
    channelFaderMoved(0, value);
}
void AudioMixerMain::doMonitorFader2(int value) {
    channelFaderMoved(1, value);
}
void AudioMixerMain::doMonitorFader3(int value) {
    channelFaderMoved(2, value);
}
void AudioMixerMain::doMonitorFader4(int value) {
    channelFaderMoved(3, value);
}
void AudioMixerMain::doMonitorFader5(int value) {
    channelFaderMoved(4, value);
}

// MIX, PGM and the monitor level are passed on as they are, without the snapping of the channel
// faders: 193 is sent as 193.
void AudioMixerMain::doMonitorMix(int value) {
    if (mController)
        mController->dealMIXOutFaderLevel(static_cast<float>(value));
}
void AudioMixerMain::doMonitorPgm(int value) {
    if (mController)
        mController->dealPGMOutFaderLevel(static_cast<float>(value));
}
void AudioMixerMain::doMonitorMonitor(int value) {
    if (mController)
        mController->dealMonitorFaderLevel(static_cast<float>(value));
}

// The slider is read at the moment of the call, so one drag gives two lines, its start and its
// end, such as "Adjust Fader1 from 120" and "Adjust Fader1 to 194". The positions in between are
// not logged.
void AudioMixerMain::logFader(const wchar_t* name, VXSLider* slider, bool pressed) {
    logOperate(std::wstring(L"Adjust ") + name + (pressed ? L" from " : L" to ") +
               std::to_wstring(slider->value()));
}

void AudioMixerMain::slotMonitorFader1Pressed() {
    logFader(L"Fader1", mFaders[0], true);
}
void AudioMixerMain::slotMonitorFader2Pressed() {
    logFader(L"Fader2", mFaders[1], true);
}
void AudioMixerMain::slotMonitorFader3Pressed() {
    logFader(L"Fader3", mFaders[2], true);
}
void AudioMixerMain::slotMonitorFader4Pressed() {
    logFader(L"Fader4", mFaders[3], true);
}
void AudioMixerMain::slotMonitorFader5Pressed() {
    logFader(L"Fader5", mFaders[4], true);
}
void AudioMixerMain::slotMonitorFader1Released() {
    logFader(L"Fader1", mFaders[0], false);
}
void AudioMixerMain::slotMonitorFader2Released() {
    logFader(L"Fader2", mFaders[1], false);
}
void AudioMixerMain::slotMonitorFader3Released() {
    logFader(L"Fader3", mFaders[2], false);
}
void AudioMixerMain::slotMonitorFader4Released() {
    logFader(L"Fader4", mFaders[3], false);
}
void AudioMixerMain::slotMonitorFader5Released() {
    logFader(L"Fader5", mFaders[4], false);
}
void AudioMixerMain::slotMonitorMIXPressed() {
    logFader(L"MIX Fader", mMixFader, true);
}
void AudioMixerMain::slotMonitorMIXReleased() {
    logFader(L"MIX Fader", mMixFader, false);
}
void AudioMixerMain::slotMonitorPGMPressed() {
    logFader(L"PGM Fader", mPgmFader, true);
}
void AudioMixerMain::slotMonitorPGMReleased() {
    logFader(L"PGM Fader", mPgmFader, false);
}
void AudioMixerMain::slotMonitorLevelPressed() {
    logFader(L"Monitor", mMonitorSlider, true);
}
void AudioMixerMain::slotMonitorLevelReleased() {
    logFader(L"Monitor", mMonitorSlider, false);
}

void AudioMixerMain::OndrawTip(VXSLider* mpSlider) {
    if (mpSlider)
        mpSlider->DrawTipText(faderLevelText(mpSlider->value()));
}

// Shows the position from 0 to 255 as a plain number, not as a level in dB.
void AudioMixerMain::OndrawTipForMonitor(VXSLider* mpSlider) {
    if (mpSlider)
        mpSlider->DrawTipText(QString::number(mpSlider->value()));
}

// Sets a fader from code, with iFaderNo counted from 0 to 4. A number or value out of range is
// dropped whole and not clamped, so the fader keeps its place.
void AudioMixerMain::updateFaderSolt(qint32 iFaderNo, qint32 iFaderValue) {
    if (iFaderValue < 0 || iFaderValue > 255 || iFaderNo < 0 || iFaderNo > 4)
        return;
    mFaders[iFaderNo]->setValue(iFaderValue);
    // setValue emits nothing when the fader already stands at the value. The direct call makes
    // sure the controller gets the level in that case too.
    if (mController)
        channelFaderMoved(iFaderNo, iFaderValue);
}

// Moves a fader without running channelFaderMoved, so nothing is snapped or sent. The slider still
// shows the new place, because QAbstractSlider updates itself through a virtual call and not
// through its signal. The former blocking state is put back, so a caller that had already blocked
// the signals keeps them blocked.
void AudioMixerMain::setSilently(int fader, int value) {
    const bool was = mFaders[fader]->blockSignals(true);
    mFaders[fader]->setValue(value);
    mFaders[fader]->blockSignals(was);
}

// ---- names, access buttons, loading ------------------------------------------------------------

void AudioMixerMain::updateAudioMixerMain() {
    // Without a controller there are no names or levels to read, and the page keeps what it shows.
    if (!mController)
        return;
    for (int i = 0; i < 4; ++i) {
        // The name goes to the label and to FaderAllName alike; accessReleased sends the latter,
        // so the two must stay equal.
        const QString name = mController->getChannelName(i);
        mNameLabels[i]->setText(name);
        FaderAllName[i] = name;
    }
    // Filled from the cache with the faders' signals blocked: showing the tab sends nothing back and
    // logs nothing (a cached 193 stays 193 instead of being snapped and sent as 194).
    for (int i = 0; i < 4; ++i)
        setSilently(i, static_cast<int>(mController->getCustomFaderLevel(i)));
}

// Ends a tap on an access button. The button returns to rest in both cases; a release outside
// stops there, with no signal and no log line. Otherwise the listener gets the index counted from
// 0, the name, the fader's position and whether the fader is enabled, while the log counts from 1.
void AudioMixerMain::accessReleased(int index, bool outside) {
    mAccessButtons[index]->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    emit clickedAccessSignals(index, FaderAllName[index], mFaders[index]->value(),
                              mFaders[index]->isEnabled());
    logOperate(L"Tap Access Button" + std::to_wstring(index + 1));
}

void AudioMixerMain::doPressedAccessButton1() {
    mAccessButtons[0]->changeButtonState(BUTTON_STATE_PRESSED);
}
void AudioMixerMain::doPressedAccessButton2() {
    mAccessButtons[1]->changeButtonState(BUTTON_STATE_PRESSED);
}
void AudioMixerMain::doPressedAccessButton3() {
    mAccessButtons[2]->changeButtonState(BUTTON_STATE_PRESSED);
}
void AudioMixerMain::doPressedAccessButton4() {
    mAccessButtons[3]->changeButtonState(BUTTON_STATE_PRESSED);
}
void AudioMixerMain::doReleasedAccessButton1(bool isReleaseOutside) {
    accessReleased(0, isReleaseOutside);
}
void AudioMixerMain::doReleasedAccessButton2(bool isReleaseOutside) {
    accessReleased(1, isReleaseOutside);
}
void AudioMixerMain::doReleasedAccessButton3(bool isReleaseOutside) {
    accessReleased(2, isReleaseOutside);
}
void AudioMixerMain::doReleasedAccessButton4(bool isReleaseOutside) {
    accessReleased(3, isReleaseOutside);
}

// Takes over a controller and fills the page from its cache. A null argument only repaints and
// leaves the present controller in use. The pointer must be stored before the calls below, since
// refreshChannelOnButtons and setupMonitorSource use it without a test.
void AudioMixerMain::loadAudioMixerController(ISubUIAudioMixerController* pIAudioMixerController) {
    if (!pIAudioMixerController) {
        update();
        return;
    }
    // Cuts every connection from the former controller to this page, so it can no longer move
    // fader 5. Loading the same controller again passes here too, and its two signals are
    // connected afresh below.
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = pIAudioMixerController;
    connect(mController, &ISubUIAudioMixerController::signalUpdataFader5Data, this,
            &AudioMixerMain::slotUpdateFader5ByEmbeddedType, Qt::UniqueConnection);
    connect(mController, &ISubUIAudioMixerController::signalSetFader5InputId, this,
            &AudioMixerMain::slotUpdateInputId, Qt::UniqueConnection);
    refreshChannelOnButtons();
    // Loading fills the controls from the cache with their signals blocked: nothing is sent back.
    for (int i = 0; i < 4; ++i)
        setSilently(i, static_cast<int>(mController->getCustomFaderLevel(i)));
    // setSilently takes a channel index, so these three sliders repeat its block, set and restore
    // steps. The cast drops any fraction: 193.7 is shown as 193.
    for (auto pair : {std::make_pair(mMixFader, mController->getMIXFaderLevel()),
                      std::make_pair(mPgmFader, mController->getPGMFaderLevel()),
                      std::make_pair(mMonitorSlider, mController->getMonitorLevel())}) {
        const bool was = pair.first->blockSignals(true);
        pair.first->setValue(static_cast<int>(pair.second));
        pair.first->blockSignals(was);
    }
    setupMonitorSource();
    updateAudioMixerMain();
    update();
}

// Applies the font again and then the translated captions. The widgets are grouped by size because
// setFont changes the one shared font: a label moved to another group gets that group's size.
void AudioMixerMain::changeSystemLanguage() {
    setFont(24);
    if (mFont) {
        for (QLabel* l : mScaleLabels)
            l->setFont(*mFont);
        for (QLabel* l : {mAccessCaption, mPflCaption, mOnCaption, mMixCaption, mPgmCaption, mMonitorCaption})
            l->setFont(*mFont);
        mMonitorButton->setFont(*mFont);
        for (QLabel* l : mOnNumbers)
            l->setFont(*mFont);
    }
    setFont(14);
    // The first sixteen meter captions are 14 pixels high; the last, the infinity sign, gets 18 to
    // stay readable, as in buildMeter.
    if (mFont)
        for (int i = 0; i < 16; ++i)
            mMeterScale[i]->setFont(*mFont);
    setFont(18);
    if (mFont)
        mMeterScale[16]->setFont(*mFont);
    setFont(20);
    if (mFont) {
        for (QLabel* l : mNameLabels)
            l->setFont(*mFont);
        mLLabel->setFont(*mFont);
        mRLabel->setFont(*mFont);
    }
    mAccessCaption->setText(tr("ACCESS"));
    mMonitorCaption->setText(tr("Monitor Level"));
    mPflCaption->setText(tr("PFL"));
    mOnCaption->setText(tr("CH On"));
    mLLabel->setText(tr("L"));
    mRLabel->setText(tr("R"));
}
