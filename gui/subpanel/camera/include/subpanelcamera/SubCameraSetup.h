// The camera setup page: pan and tilt reverse, white balance mode, red and blue gains for manual
// white balance and the camera reset of the camera the camera controller addresses. Opens in place of
// the camera tab and returns to it.
#pragma once

#include <subpanelcommon/ISubCameraController.h>
#include <subpanelcommon/SubSetupPageFrame.h>

#include <vxtoolkit/VXCombobox.h>

// Declares a setup page whose widgets, signals and slots sit on the frame of SubSetupPageFrame.
// Two interfaces handed in by the load methods connect it to the input settings and to the camera;
// both pointers start as null. Buttons come with a press slot and a release slot, while the gain
// sliders add a value slot between the two. Results leave the page as signals, so the page needs
// no pointer to the camera tab it returns to.
class SubCameraSetup : public SubSetupPageFrame {
    Q_OBJECT
public:
    SubCameraSetup(QFont* font, QWidget* parent);
    ~SubCameraSetup() override;

    void loadVideoSetupInputController(ISubVideoInputSettings* settings);
    void loadSubCameraSetupController(ISubCameraController* controller);
    void changeSystemLanguage();
    // Stores the number as given, without a range check, so getInputPortNum() returns exactly what
    // the caller passed. SubCamera::setInputPortNum, by contrast, drops a port outside 0 to 5.
    void setInputPortNum(int port) { mInputPort = port; }
    int getInputPortNum() const { return mInputPort; }
    void setFont(QFont* font) { setFrameFont(font); }

    // The getters hand out the page's own widgets, not copies: a caller that changes one changes
    // what the page shows.
    VXPushbutton* panOnButton() const { return mPanOn; }
    VXPushbutton* panOffButton() const { return mPanOff; }
    VXPushbutton* tiltOnButton() const { return mTiltOn; }
    VXPushbutton* tiltOffButton() const { return mTiltOff; }
    VXPushbutton* resetButton() const { return mReset; }
    VXCombobox* whiteBalanceBox() const { return mWhiteBalance; }
    VXSLider* rGainSlider() const { return mRGain; }
    VXSLider* bGainSlider() const { return mBGain; }
    bool dataReady() const { return mDataReady; }
    // The gain tip text of a slider value.
    static QString tipText(int value);

signals:
    void signalReturnCamera();
    void signalUpdateAWBStatus(bool status);
    void signalInputNumChanged(SubCommonDefine::SIGNALTYPE type);
    void signalCameraReset();

public slots:
    void slotPressedReturn();
    // The flag separates a release on the button from one after the finger has slid off it.
    // SubCamera's release slots receive the same flag and send no command when it is true.
    void slotReleasedReturn(bool isReleasedOutSide);
    void slotPressPanOn();
    void slotReleasePanOn(bool isReleasedOutSide);
    void slotPressPanOff();
    void slotReleasePanOff(bool isReleasedOutSide);
    void slotPressTiltOn();
    void slotReleaseTiltOn(bool isReleasedOutSide);
    void slotPressTiltOff();
    void slotReleaseTiltOff(bool isReleasedOutSide);
    void slotPressReset();
    void slotReleasedReset(bool isReleasedOutSide);
    void slotRGainValueChange(int iValue);
    void slotBGainValueChange(int iValue);
    void slotRGainPressed();
    void slotBGainPressed();
    void slotRGainRelease();
    void slotBGainRelease();
    void OndrawTip(VXSLider* pSlider);
    void slotWhiteBalanceComboboxChanged(int index);
    void slotVidodOtherAppForCombox(bool isShow);
    void slotDataUpdate();

protected:
    void paintContent(QPainter& painter) override;

private:
    void initialize();
    void translate();
    void updateCameraSetup();
    void updateWhiteBalanceStatus();
    void refillGains();
    void showReverseRow(VXPushbutton* onButton, VXPushbutton* offButton, bool value);
    void selectReverse(VXPushbutton* chosen, VXPushbutton* other, bool pan, bool value);

    // Both interfaces are held by plain pointer and are null until their load method runs, so code
    // that uses them has to test them first.
    ISubVideoInputSettings* mVideo = nullptr;
    ISubCameraController* mController = nullptr;
    QLabel* mPanLabel = nullptr;
    VXPushbutton* mPanOn = nullptr;
    VXPushbutton* mPanOff = nullptr;
    QLabel* mTiltLabel = nullptr;
    VXPushbutton* mTiltOn = nullptr;
    VXPushbutton* mTiltOff = nullptr;
    QLabel* mRGainLabel = nullptr;
    QLabel* mWhiteBalanceLabel = nullptr;
    VXCombobox* mWhiteBalance = nullptr;
    VXSLider* mRGain = nullptr;
    QLabel* mBGainLabel = nullptr;
    VXSLider* mBGain = nullptr;
    VXPushbutton* mReset = nullptr;
    // Starts false, so dataReady() reports false on a new page until the page sets it.
    bool mDataReady = false;
    bool mFirstRefresh = true;
    int mInputPort = 0;
};
