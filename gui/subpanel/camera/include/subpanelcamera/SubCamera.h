// The camera tab: steers the PTZ camera of the selected input (pad, pan/tilt reset, zoom, focus and
// iris drives, auto focus, auto iris, backlight, one-push white balance) and, for an input with auto
// tracking set in the video input setup, framing or tracking, the stop of a running tracking and the
// entries to the camera and tracking setup pages. What it offers follows the camera controller's data,
// the input's auto-tracking setting, whether auto tracking runs, whether the sub panel may pan and
// zoom, and whether an effect is set for the NEXT source.
#pragma once

#include <subpanelcommon/CameraControlPanel.h>
#include <subpanelcommon/ISubCameraController.h>
#include <subpanelcommon/LoadingIconWidget.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTickSource.h>
#include <vxtoolkit/VXWidgets.h>

#include <QLabel>
#include <QPixmap>

class ISubEffectController;
class VXLockObject;

// State comes in through the invokable loaders and the slots, and commands leave through the
// controller or as signals. Controls can be unavailable for several independent reasons, each
// tracked on its own (input setting, running tracking, pan and zoom permission, effect), so
// lifting one reason must not re-enable a control that another still blocks.
class SubCamera : public VXCommonWidget {
    Q_OBJECT
public:
    SubCamera(QFont* font, QWidget* parent);
    ~SubCamera() override;

    // The window reaches these by name, through the meta-object.
    Q_INVOKABLE void loadSubCameraController(ISubCameraController* controller);
    Q_INVOKABLE void loadVideoSetupInputController(ISubVideoInputSettings* settings);
    // Only stores the pointer. No availability rule is run again here, so the buttons stay as they
    // are until another event brings the effect state in.
    Q_INVOKABLE void setEffectController(ISubEffectController* controller) { mEffect = controller; }
    Q_INVOKABLE void setInputPortNum(int port);
    // Looked up by its name as text, so a change of spelling on one side would still compile, and
    // the call would fail at run time.
    Q_INVOKABLE void updataCamera();
    Q_INVOKABLE void resetSlidersValue();
    Q_INVOKABLE void resetTimer();
    Q_INVOKABLE void changeSystemLanguage();

    // The page's state and controls, for the window's wiring and for tests.
    int inputPort() const { return mInputPort; }
    bool dataReceived() const { return mDataReceived; }
    bool manualAllowed() const { return mManualAllowed; }
    bool autoTrackingSet() const { return mAutoTrackingSet; }
    bool effectBlocksTracking() const { return mEffectBlocks; }
    // Hands out the page's own control, not a copy, so what a caller does to it takes effect on
    // the live page.
    CameraControlPanel* pad() const { return mPad; }
    VXPushbutton* framingButton() const { return mFraming; }
    VXPushbutton* trackingButton() const { return mTracking; }
    VXPushbutton* stopButton() const { return mStop; }
    VXPushbutton* trackSetupButton() const { return mTrackSetup; }
    VXPushbutton* cameraSetupButton() const { return mCameraSetup; }
    VXPushbutton* resetButton() const { return mReset; }
    VXPushbutton* backLightOnButton() const { return mBackLightOn; }
    VXPushbutton* backLightOffButton() const { return mBackLightOff; }
    VXPushbutton* focusAutoButton() const { return mFocusAuto; }
    VXPushbutton* irisAutoButton() const { return mIrisAuto; }
    VXPushbutton* onePushButton() const { return mOnePush; }
    VXSLider* zoomSlider() const { return mZoom; }
    VXSLider* focusSlider() const { return mFocus; }
    VXSLider* irisSlider() const { return mIris; }
    QLabel* nearLabel() const { return mNear; }
    QLabel* farLabel() const { return mFar; }
    QLabel* processingLabel() const { return mProcessing; }
    LoadingIconWidget* loadingIcon() const { return mLoading; }
    QLabel* message6003() const { return mMsg6003; }
    QLabel* message6004() const { return mMsg6004; }
    VXLockObject* lockGroup() const { return mLockGroup; }
    bool onePushRunning() const { return mOnePushRunning; }

signals:
    void pressCameraSetup();
    void pressTrackSetup();
    void signalModeDialogShowStart();
    void signalModeDialogShowFinish();
    void signalAutoTrackingStop(bool isEnable);
    // The enum is written with its scope because moc records parameter types as text, and a
    // string-based connect matches that text. A queued connection also needs the type known to
    // Qt's meta-type system.
    void signalPanMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalStopMovement();
    void signalTrackingStatus(bool isEnable);
    void signalDefaultTrackingStatus(bool isEnable);
    void signalInputNumChanged(SubCommonDefine::SIGNALTYPE type);
    void signalFramingTrackingChanged(bool isEnable);
    void signalEffectPatternChanged(int32_t effectPtrn);

public slots:
    void slotPressAWBButton();
    // Each press slot has a release slot that is told whether the finger came up outside the
    // button, so an action can wait for the release and be given up by sliding off.
    void slotReleaseAWBButton(bool isReleasedOutSide);
    void slotPressReset();
    void slotReleaseReset(bool isReleasedOutSide);
    void slotCameraSetupPressed();
    void slotCameraSetupRelesed(bool isReleasedOutSide);
    void slotTrackSetupPressed();
    void slotTrackSetupRelesed(bool isReleasedOutSide);
    void slotPressFraming();
    void slotReleaseFraming(bool isReleasedOutSide);
    void slotPressTracking();
    void slotReleaseTracking(bool isReleasedOutSide);
    void slotPressStop();
    void slotReleaseStop(bool isReleasedOutSide);
    void slotPressBackLightOn();
    void slotReleaseBackLightOn(bool isReleasedOutSide);
    void slotPressBackLightOff();
    void slotReleaseBackLightOff(bool isReleasedOutSide);
    void slotPressFocusAuto();
    void slotReleaseFocusAuto(bool isReleasedOutSide);
    void slotPressIrisAuto();
    void slotReleaseIrisAuto(bool isReleasedOutSide);
    // A drag can bring many value changes but ends in one release. The release slot carries no
    // value, so anything it needs from the drag has to be read from the slider or kept in a field.
    void slotZoomValueChange(int iValue);
    void slotReleaseZoom();
    void slotFocusValueChange(int iValue);
    void slotReleaseFocus();
    void slotIrisValueChange(int iValue);
    void IrisTimeOut();
    void slotReleaseIris();
    // Direction and speed come separately for pan and for tilt, so one diagonal move can reach the
    // page as four calls; the stop is a single call for both axes.
    void slotPanMoveOrientation(CameraCtrl::emMoveDirection orientation);
    void slotTiltMoveOrientation(CameraCtrl::emMoveDirection orientation);
    void slotPanMoveSpeed(CameraCtrl::emSpeedLevel speed);
    void slotTiltMoveSpeed(CameraCtrl::emSpeedLevel speed);
    void slotPanAndTiltStop();
    void slotAutoTrackingStop(bool isEnable);
    void slotTrackingStatusChange(bool isEnable);
    void slotCameraUpdate();
    void slotUpdateAWBStatus(bool status);
    void slotSetSubCameraPanZoomEnable(bool isEnable);
    void slotCamActionStatusChanged(CameraCtrl::emCamActionStatus cameraStatus);
    void slotCamConnectChange(CameraCtrl::emCamConnectionStatus cameraStatus);
    void slotInputNumChanged(SubCommonDefine::SIGNALTYPE type);
    void slotEffectPatternChanged(int32_t effectPtrn);
    void slotAutoTrackingOnOffChanged(bool isEnable);
    void slotFramingTrackingChanged(bool isEnable);

private slots:
    void slotDefaultTrackingStatus(bool isEnable);
    void slotOnePushWatchdog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Both parts are needed: a controller may already be loaded while no camera data has come, and
    // a command sent then would rest on start values. With mController set and mDataReceived false
    // the result is false.
    bool canSend() const { return mController && mDataReceived; }
    bool inputAutoTracking() const;
    void refreshManualControls();
    void applyZoomRow();
    void setIrisManual(bool manual);
    void runAvailabilityRules();
    void startOnePushRun();
    void endOnePushRun();
    // Takes one bit and its new state, so a message can be shown or hidden without touching the
    // state of the others.
    void showMessage(int bit, bool shown);
    void translate();
    void applyFonts();
    void paintBase();
    VXPushbutton* makeButton(const char* skin, int x, int y, int w);
    QLabel* makeLabel(int x, int y, int w, int h, Qt::Alignment alignment);
    VXSLider* makeSlider(int x, int y);
    void trace(const char* tag, int value);

    // These static helpers see only the button handed to them. They have no access to the page's
    // flags, so the decision whether a button may be on, off or dimmed has to be made by the
    // caller.
    static void on(VXPushbutton* b);
    static void off(VXPushbutton* b);
    static void dim(VXPushbutton* b);
    // The back-light pair while it cannot be used: both dimmed, the current state still marked.
    void dimBackLight(bool backLightOn);
    static void pressLook(VXPushbutton* b);
    static void restoreLook(VXPushbutton* b);

    // These three are handed in by separate calls and are null until then, so code that can run in
    // between, such as painting or a timer, has to test them first.
    ISubEffectController* mEffect = nullptr;
    ISubCameraController* mController = nullptr;
    ISubVideoInputSettings* mVideo = nullptr;

    VXPushbutton* mFraming = nullptr;
    VXPushbutton* mTracking = nullptr;
    VXPushbutton* mStop = nullptr;
    VXPushbutton* mTrackSetup = nullptr;
    VXPushbutton* mCameraSetup = nullptr;
    VXPushbutton* mReset = nullptr;
    CameraControlPanel* mPad = nullptr;
    QLabel* mPanTiltLabel = nullptr;
    QLabel* mBackLightLabel = nullptr;
    VXPushbutton* mBackLightOn = nullptr;
    VXPushbutton* mBackLightOff = nullptr;
    QLabel* mZoomLabel = nullptr;
    VXSLider* mZoom = nullptr;
    QLabel* mWide = nullptr;
    QLabel* mTele = nullptr;
    QLabel* mFocusLabel = nullptr;
    VXSLider* mFocus = nullptr;
    QLabel* mNear = nullptr;
    QLabel* mFar = nullptr;
    VXPushbutton* mFocusAuto = nullptr;
    QLabel* mIrisLabel = nullptr;
    VXSLider* mIris = nullptr;
    QWidget* mIrisMinus = nullptr;
    QWidget* mIrisPlus = nullptr;
    VXPushbutton* mIrisAuto = nullptr;
    QLabel* mAWBLabel = nullptr;
    VXPushbutton* mOnePush = nullptr;
    LoadingIconWidget* mLoading = nullptr;
    QLabel* mProcessing = nullptr;
    QLabel* mMsg6003 = nullptr;
    QLabel* mMsg6004 = nullptr;
    // A plain pointer, so the font has to live at least as long as the page uses it.
    QFont* mFont = nullptr;
    QPixmap mBase;

    bool mDataReceived = false;
    // Both timers are members held by value, so they go with the page and cannot outlast it.
    VXTickTimer mIrisTimer;
    int mIrisPending = 0;
    // No run ends on its own when the camera neither reports the finish nor a disconnect: the run is
    // ended after this long, so the page and the main panel are not held.
    VXTickTimer mOnePushWatchdog;
    bool mOnePushRunning = false;
    int mMessages = 0;
    VXLockObject* mLockGroup = nullptr;
    VXLockObject* mZoomLock = nullptr;
    VXLockObject* mBallLock = nullptr;
    // The start values describe a plain camera: pan and zoom allowed, manual control allowed, no
    // auto tracking and no blocking effect. canSend is still false at that stage, since
    // mDataReceived starts false.
    bool mPanZoomAllowed = true;
    bool mAutoTrackingSet = false;
    bool mManualAllowed = true;
    int mInputPort = 0;
    int mLastInputEvent = -1;
    bool mEffectBlocks = false;
    int mEffectPattern = 0;
};
