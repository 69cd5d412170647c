// The tracking setup page: a joystick pad that moves the camera (through the camera tab), the pan/tilt
// limit buttons at the pad's corners, and the auto-tracking presets and parameters (aspect ratio,
// size, speed, position offset, stabilize) of the camera the camera controller addresses.
#pragma once

#include <subpanelcommon/CameraControlPanel.h>
#include <subpanelcommon/ISubCameraController.h>
#include <subpanelcommon/SubSetupPageFrame.h>

#include <QButtonGroup>

// Declares a setup page that combines a movement pad with buttons, radio buttons and sliders for
// tracking. Input settings and camera controller arrive through the load methods, and both
// pointers are null before that. The pad's movements leave as signals instead of controller calls,
// so the camera tab remains the place where they become commands. Preset, position, stabilize and
// limit buttons pair a press slot with a release slot, and the release flag tells whether the
// finger had left the button.
class SubTrackSetup : public SubSetupPageFrame {
    Q_OBJECT
public:
    SubTrackSetup(QFont* font, QWidget* parent);
    ~SubTrackSetup() override;

    void loadVideoSetupInputController(ISubVideoInputSettings* settings);
    void loadSubTrackSetupController(ISubCameraController* controller);
    void changeSystemLanguage();
    // The number is kept unchecked; a caller that needs the 0 to 5 range used by SubCamera has to
    // ensure it before the call.
    void setInputPortNum(int port) { mInputPort = port; }
    int getInputPortNum() const { return mInputPort; }
    void setFont(QFont* font) { setFrameFont(font); }

    CameraControlPanel* pad() const { return mPad; }
    VXPushbutton* upperRightSet() const { return mUpperRightSet; }
    VXPushbutton* upperRightReset() const { return mUpperRightReset; }
    VXPushbutton* lowerLeftSet() const { return mLowerLeftSet; }
    VXPushbutton* lowerLeftReset() const { return mLowerLeftReset; }
    // Counts from 1: presetButton(1) returns mPresets[0] and presetButton(3) returns mPresets[2].
    // Passing 0 or 4 would index outside the array, so k must stay within 1 to 3.
    VXPushbutton* presetButton(int k) const { return mPresets[k - 1]; }
    VXRadiobutton* portraitButton() const { return mPortrait; }
    VXRadiobutton* landscapeButton() const { return mLandscape; }
    VXSLider* sizeSlider() const { return mSize; }
    VXSLider* speedSlider() const { return mSpeed; }
    // Counts from 0, unlike presetButton(): valid values are 0, 1 and 2, and the index goes into
    // the array unchecked.
    VXPushbutton* positionButton(int i) const { return mPositions[i]; }
    VXPushbutton* stabilizeOnButton() const { return mStabilizeOn; }
    VXPushbutton* stabilizeOffButton() const { return mStabilizeOff; }

signals:
    void signalReturnCamera();
    // The five movement signals match signals of the same names and arguments in SubCamera. There
    // they lead to the pan, tilt and stop slots, which test canSend() before calling the
    // controller. A change to a signature here has to be made on both sides.
    void signalPanMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalStopMovement();
    void signalInputNumChanged(SubCommonDefine::SIGNALTYPE type);
    void signalReleasedReturnINC(bool isReleasedOutSide);
    void signalReleasedReturn(bool isReleasedOutSide);

public slots:
    void slotPressedReturn();
    void slotReleasedReturn(bool isReleasedOutSide);
    void slotPressUp();
    void slotReleaseUp(bool isReleasedOutSide);
    void slotPressLeft();
    void slotReleaseLeft(bool isReleasedOutSide);
    void slotPressRight();
    void slotReleaseRight(bool isReleasedOutSide);
    void slotPressDown();
    void slotReleaseDown(bool isReleasedOutSide);
    void slotPressPresetLeft();
    void slotReleasePresetLeft(bool isReleasedOutSide);
    void slotPresPresetCenter();
    void slotReleasePresetCenter(bool isReleasedOutSide);
    void slotPressPresetRight();
    void slotReleasePresetRight(bool isReleasedOutSide);
    void slotPressPositionLeft();
    void slotReleasePositionLeft(bool isReleasedOutSide);
    void slotPressPositionCenter();
    void slotReleasePositionCenter(bool isReleasedOutSide);
    void slotPressPositionRight();
    void slotReleasePositionRight(bool isReleasedOutSide);
    void slotPressStabilizeOn();
    void slotReleaseStabilizeOn(bool isReleasedOutSide);
    void slotPressStabilizeOff();
    void slotReleaseStabilizeOff(bool isReleasedOutSide);
    // The parameter type fits the button signals of QButtonGroup, so one slot can serve both radio
    // buttons and tell them apart by comparing the pointer.
    void slotSelectPortrait(QAbstractButton* button);
    void slotSizeValueChange(int iValue);
    void slotSpeedValueChange(int iValue);
    // The four empty bodies give slider press and release a valid slot with no effect; a new
    // slider value arrives through slotSizeValueChange and slotSpeedValueChange.
    void slotSizePressed() {}
    void slotSpeedPressed() {}
    void slotSizeRelease() {}
    void slotSpeedRelease() {}
    void OndrawTip(VXSLider* pSlider);
    void slotDataUpdate();
    void slotInputNumChanged(SubCommonDefine::SIGNALTYPE type);
    void slotReleasedReturnINC(bool isReleasedOutSide);
    void slotAutoTrackingOnOffChanged(bool isEnable);
    // The class name in front of the call is required. An unqualified pressButtonOn(button) would
    // find this method again and recurse until the stack ran out. The same holds for
    // pressButtonOff below.
    void pressButtonOn(VXPushbutton* button) { SubSetupPageFrame::pressButtonOn(button); }
    void pressButtonOff(VXPushbutton* button) { SubSetupPageFrame::pressButtonOff(button); }
    void buttonDisabled(VXPushbutton* button, bool isOn);

protected:
    // With this empty override a paint event runs no base class paintEvent for the page itself.
    // Child widgets receive their own paint events and still draw.
    void paintEvent(QPaintEvent*) override {}
    void showEvent(QShowEvent* event) override;
    void paintContent(QPainter& painter) override;

private:
    void initialize();
    void translate();
    void updateTrackSetup();
    void showPreset(int style);
    void leavePreset();
    void refillFromController();
    void showPosition(int offset);
    void showStabilize(bool on);
    void releaseLimit(VXPushbutton* button, bool outside, int index);
    void releasePreset(int k, bool outside);
    void releasePosition(int offset, bool outside);
    void releaseStabilize(bool on, bool outside);
    void connectRightHalf(bool on);

    ISubVideoInputSettings* mVideo = nullptr;
    ISubCameraController* mController = nullptr;
    CameraControlPanel* mPad = nullptr;
    QLabel* mLimitCaption = nullptr;
    VXPushbutton* mUpperRightSet = nullptr;
    VXPushbutton* mLowerLeftReset = nullptr;
    VXPushbutton* mUpperRightReset = nullptr;
    VXPushbutton* mLowerLeftSet = nullptr;
    QLabel* mPresetCaption = nullptr;
    // The entries are null until the buttons are created, and presetButton() returns them as they
    // are.
    VXPushbutton* mPresets[3] = {nullptr, nullptr, nullptr};
    QLabel* mSizeCaption = nullptr;
    QLabel* mAspectCaption = nullptr;
    QLabel* mPortraitLabel = nullptr;
    QLabel* mLandscapeLabel = nullptr;
    VXRadiobutton* mPortrait = nullptr;
    VXRadiobutton* mLandscape = nullptr;
    // A QButtonGroup is exclusive unless told otherwise, so checking one member unchecks the other
    // and the two aspect ratios cannot both be chosen.
    QButtonGroup* mAspectGroup = nullptr;
    QWidget* mSizeMinus = nullptr;
    QWidget* mSizePlus = nullptr;
    VXSLider* mSize = nullptr;
    QLabel* mSpeedCaption = nullptr;
    QLabel* mMin = nullptr;
    QLabel* mMax = nullptr;
    VXSLider* mSpeed = nullptr;
    QLabel* mPositionCaption = nullptr;
    QLabel* mOffsetCaption = nullptr;
    VXPushbutton* mPositions[3] = {nullptr, nullptr, nullptr};
    QLabel* mStabilizeCaption = nullptr;
    VXPushbutton* mStabilizeOn = nullptr;
    VXPushbutton* mStabilizeOff = nullptr;
    int mInputPort = 0;
};
