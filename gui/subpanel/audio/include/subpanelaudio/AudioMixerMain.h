// The audio mixer tab of the sub panel (1264 x 702): five channel faders, MIX OUT and PGM OUT, the
// channel names, access buttons that open the channel access frame, momentary PFL buttons, channel on
// buttons, the monitor level and source, a stereo meter refreshed every 30 ms, and fader 5, which
// follows the programme input's embedded audio and fades with the takes. Every timer is a
// VXTickTimer, so a test steps them with a VXTickSource.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <string>

// Operator actions enter through numbered public slots, one per control, because the widgets'
// signals do not say which control sent them; private helpers taking an index carry the shared
// work for the channel, PFL, access and on buttons. Values coming from the back-end or the input
// page enter through other slots and are put on the faders without being treated as operator
// moves. Fader 5 has state of its own: the programme item, the available, follows and
// transitioning flags, and three step timers driven by take start, take finish, rate and type. The
// controller pointer is null until loadAudioMixerController() supplies it.
class APPEventFilter;
class ISubUIAudioMixerController;
class QLabel;
class SoftKeyBoardWindow;
class VXLockObject;
class VXPushbutton;
class VXSLider;
class VXTickTimer;

// The names of faders 1 to 6 as last shown (the access frame takes them from here).
extern QString FaderAllName[6];

class AudioMixerMain : public QWidget {
    Q_OBJECT
public:
    AudioMixerMain(QFont* font, QWidget* parent = nullptr);
    ~AudioMixerMain() override;

    // Invokable members can be called by name through the Qt meta-object, so a renamed method or a
    // changed parameter still compiles and fails at run time in such a caller.
    Q_INVOKABLE void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) { mKeyboard = window; }
    // Shown again (entering the tab): names and faders 1-4 from the controller's cache, filled with
    // signals blocked, so that nothing is sent and nothing is logged.
    Q_INVOKABLE void updateAudioMixerMain();
    // Called by name from the window when the system language changes (fonts and texts).
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void resetTimer();

    // What the tests and the window read.
    VXSLider* channelFader(int index) const { return mFaders[index]; }
    VXSLider* mixFader() const { return mMixFader; }
    VXSLider* pgmFader() const { return mPgmFader; }
    VXSLider* monitorSlider() const { return mMonitorSlider; }
    // The index is zero-based and unchecked. Access and PFL buttons exist for 0 to 3, channel on
    // buttons for 0 to 4, so index 4 is fader 5 in channelOnButton() but lies past the end of the
    // array here.
    VXPushbutton* accessButton(int index) const { return mAccessButtons[index]; }
    VXPushbutton* pflButton(int index) const { return mPflButtons[index]; }
    VXPushbutton* channelOnButton(int index) const { return mOnButtons[index]; }
    VXPushbutton* monitorSourceButton() const { return mMonitorButton; }
    QLabel* faderNameLabel(int index) const { return mNameLabels[index]; }
    // The meter row's look: 0 dark, 1 lit, 2 peak; column 0 L, 1 R.
    int meterRow(int column, int row) const { return mMeterState[column][row]; }
    // Three separate facts about fader 5: whether it follows the embedded audio, whether it can be
    // used, and whether a fade is running. Each has its own flag, so a test should not infer one
    // from another.
    bool fader5Follows() const { return mFader5Follows; }
    bool fader5Available() const { return mFader5Available; }
    bool fader5Transitioning() const { return mFader5Transitioning; }
    int stepInterval() const { return mStepInterval; }
    VXTickTimer* fadeInTimer() const { return mFadeInTimer; }
    VXTickTimer* fadeOutTimer() const { return mFadeOutTimer; }
    VXTickTimer* sameInputTimer() const { return mSameInputTimer; }

signals:
    // Carries the channel with its name, level and enabled state, so the receiver can open the
    // access frame without reading this widget back.
    void clickedAccessSignals(qint32 currentChannelID, QString strFaderName, qint32 iFaderValue,
                              bool isFaderEnabled);
    // The parameters match AudioInputListMain::slotInputListSliderValue(), which moves the other
    // page's fader along with this one. The flag tells a level from a running transition apart
    // from an ordinary one, so keep both signatures in step.
    void signalInputListSliderValue(bool bIsTransing, int32_t iSliderValue);
    void signalPGMEmbeddedAudioStatus(bool bStatus);
    void signalSetCurrentFader5Value(float value);

public slots:
    // Start and finish bracket a take and belong together, with mTakeInProgress holding the state
    // between them. The transition's rate and type arrive separately through the two setters that
    // follow.
    void slotTakeStart();
    void slotTakeFinished();
    void slotSetTransitionRate(float transRate);
    void slotSetTransType(int index);
    void slotUpdateInputId(qint32 inputId);
    void slotChangeFader5Status(bool status);
    void slotIsDirectMode(bool isDirectMode);
    void slotSetPGMFaderStatusByCompositeOrRGB(bool status);
    void loadAudioMixerController(ISubUIAudioMixerController* pIAudioMixerController);
    void pressedUpdateAudioMeterButton();
    void releasedUpdateAudioMeterButton(bool isReleaseOutside);
    // PFL slot numbers run from 1 to 4 while pflPressed() and pflReleased() index arrays of four
    // from 0, so button 1 is index 0. The PFL is held only while the button is down, which makes
    // each press depend on its matching release.
    void pressedPflButton1();
    void pressedPflButton2();
    void pressedPflButton3();
    void pressedPflButton4();
    // Unlike the access and channel on releases, these take no outside flag, so a PFL release
    // cannot be treated differently when the pointer has left the button.
    void releasedPflButton1();
    void releasedPflButton2();
    void releasedPflButton3();
    void releasedPflButton4();
    void updateFaderSolt(qint32 iFaderNo, qint32 iFaderValue);
    void doMonitorFader1(int value);
    void doMonitorFader2(int value);
    void doMonitorFader3(int value);
    void doMonitorFader4(int value);
    void doMonitorFader5(int value);
    // Press and release mark the two ends of a drag. Both lead to the same kind of log entry
    // through logFader(), whose flag says which end it is, while the value slots handle the
    // positions in between.
    void slotMonitorFader1Pressed();
    void slotMonitorFader2Pressed();
    void slotMonitorFader3Pressed();
    void slotMonitorFader4Pressed();
    void slotMonitorFader5Pressed();
    void slotMonitorFader1Released();
    void slotMonitorFader2Released();
    void slotMonitorFader3Released();
    void slotMonitorFader4Released();
    void slotMonitorFader5Released();
    void doMonitorMix(int value);
    void doMonitorPgm(int value);
    void doMonitorMonitor(int value);
    void slotMonitorMIXPressed();
    void slotMonitorMIXReleased();
    void slotMonitorPGMPressed();
    void slotMonitorPGMReleased();
    void slotMonitorLevelPressed();
    void slotMonitorLevelReleased();
    // The level faders and the monitor slider have separate tip slots because the dB scale belongs
    // to the faders: position 194 reads as 0 dB and 255 as +10 dB.
    void OndrawTip(VXSLider* mpSlider);
    void OndrawTipForMonitor(VXSLider* mpSlider);
    void pressedDoMonitorOnButton1();
    void pressedDoMonitorOnButton2();
    void pressedDoMonitorOnButton3();
    void pressedDoMonitorOnButton4();
    void pressedDoMonitorOnButton5();
    void releasedDoMonitorOnButton1(bool isReleaseOutSide);
    void releasedDoMonitorOnButton2(bool isReleaseOutSide);
    void releasedDoMonitorOnButton3(bool isReleaseOutSide);
    void releasedDoMonitorOnButton4(bool isReleaseOutSide);
    void releasedDoMonitorOnButton5(bool isReleaseOutSide);
    void doPressedAccessButton1();
    void doPressedAccessButton2();
    void doPressedAccessButton3();
    void doPressedAccessButton4();
    // The flag reports that the pointer was lifted off the button, which lets a press be abandoned
    // by sliding away before letting go.
    void doReleasedAccessButton1(bool isReleaseOutside);
    void doReleasedAccessButton2(bool isReleaseOutside);
    void doReleasedAccessButton3(bool isReleaseOutside);
    void doReleasedAccessButton4(bool isReleaseOutside);
    void slotUpdateFader5ByEmbeddedType(SceneCommonDefine::tagInputItem* inputItem);
    // The wide string is passed by value. A direct connection needs nothing more, but a queued one
    // needs std::wstring to be known to Qt's meta-type system.
    void slotSetAudioMixerFader5Name(std::wstring embeddedName);
    void slotAudioMixterTimerOut();
    // One step slot for each of the three fade timers: in, out, and a take that stays on the same
    // input. A step changes shared counters, so two of these timers running together would disturb
    // each other's progress.
    void slotTransTimerOut();
    void slotTransTimerOutForOff();
    void slotTransTimerOutForSameID();
    // A slot returns nothing to the sender of a signal, so the level goes back through
    // signalSetCurrentFader5Value().
    void slotGetCurrentFader5Value();
    void slotMediaFileOpened(int faderValue);

protected:
    // Qt drops the event when a filter returns true, so events not handled here must be passed on
    // or the watched widget stops receiving them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildGeometry();
    void buildMeter();
    void connectAll();
    VXSLider* makeFader(bool ticksLeft);
    VXPushbutton* makeSkinButton(int width);
    void setFont(int pixels);

    // Faders.
    void channelFaderMoved(int fader, int value);
    void fader5FollowUp(int value);
    void logFader(const wchar_t* name, VXSLider* slider, bool pressed);
    // Places a fader without its change signal. Otherwise a level received from the back-end would
    // re-enter the doMonitorFader slots as if the operator had moved the fader.
    void setSilently(int fader, int value);
    // Monitor, meters, PFL, channel on.
    void setupMonitorSource();
    void pflPressed(int index);
    void pflReleased(int index);
    void channelOnPressed(int index);
    void channelOnReleased(int index, bool outside);
    void refreshChannelOnButtons();
    void showChannelOn(int index, bool on);
    // Column 0 is L and 1 is R. The resulting look of each row is kept in mMeterState, which
    // meterRow() reads.
    void drawMeterColumn(int column, int value, int peak);
    void accessReleased(int index, bool outside);
    // Fader 5.
    void setFaderState(bool on);
    void embeddedOnProcedure(SceneCommonDefine::tagInputItem* item);
    void embeddedOffProcedure();
    void disableProcedure();
    void prepareFadeIn();
    void prepareFadeOut();
    bool animated() const;
    // Static, so the answer depends on the item alone and not on the fader's current state.
    static bool hasEmbedded(const SceneCommonDefine::tagInputItem& item);

    ISubUIAudioMixerController* mController = nullptr;
    QLabel* mAccessCaption = nullptr;
    VXPushbutton* mAccessButtons[4] = {};
    QLabel* mPflCaption = nullptr;
    VXPushbutton* mPflButtons[4] = {};
    QLabel* mOnCaption = nullptr;
    VXPushbutton* mOnButtons[5] = {};
    QLabel* mOnNumbers[5] = {};
    VXPushbutton* mMonitorButton = nullptr;
    QString mSavedMonitorText;
    VXSLider* mFaders[5] = {};
    VXSLider* mMixFader = nullptr;
    VXSLider* mPgmFader = nullptr;
    QLabel* mMeterL[17] = {};
    QLabel* mMeterScale[17] = {};
    QLabel* mMeterR[17] = {};
    // Starts at zero, which means dark for every row. The 17 rows must stay equal to the sizes of
    // the three meter label arrays, as one row number addresses them all.
    int mMeterState[2][17] = {};
    QImage mDarkImage, mLitImage, mPeakImage;
    VXSLider* mMonitorSlider = nullptr;
    QLabel* mLLabel = nullptr;
    QLabel* mRLabel = nullptr;
    QLabel* mMixCaption = nullptr;
    QLabel* mPgmCaption = nullptr;
    QLabel* mNameLabels[5] = {};
    QWidget* mPflBalloons[4] = {};
    QStringList mMeterTexts;
    bool mFader5Available = false;
    bool mFader5Follows = false;
    QWidget* mMeter = nullptr;
    QLabel* mMonitorCaption = nullptr;
    QLabel* mMinusIcon = nullptr;
    QLabel* mPlusIcon = nullptr;
    QFont* mFont = nullptr;
    SoftKeyBoardWindow* mKeyboard = nullptr;
    VXTickTimer* mMeterTimer = nullptr;
    QString mFader5Name;
    bool mTakeInProgress = false;
    int mTransitionTime = 0;
    VXTickTimer* mFadeInTimer = nullptr;
    VXTickTimer* mFadeOutTimer = nullptr;
    VXTickTimer* mSameInputTimer = nullptr;
    int mStepCount = 0;
    int mStepsLeft = 255;
    // Starts at 255, the top of the fader scale.
    int mTargetLevel = 255;
    bool mDirectMode = false;
    int mTransType = 2;
    int mStepInterval = 0;
    // Minus one means no input is known yet; zero is not used for that.
    int mEmbeddedInputId = -1;
    bool mFader5Transitioning = false;
    QList<QLabel*> mScaleLabels;
    APPEventFilter* mEventFilter = nullptr;
    VXLockObject* mSliderLock = nullptr;
    VXLockObject* mPflLock = nullptr;
    VXLockObject* mOnLock = nullptr;
    // One flag for all four PFL buttons: it tells that one is held, not which.
    bool mAnyPflHeld = false;
    // Held by value although the slot receives a pointer, so the stored item does not depend on
    // how long the caller's object lives.
    SceneCommonDefine::tagInputItem mProgramItem;
};
