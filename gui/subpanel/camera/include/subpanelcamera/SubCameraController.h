// The sub panel's one link to the back-end's camera service (24): a copy of the current camera's
// settings, one property message per camera operation of the pages, and the service's callbacks and
// notices turned into signals. Everything runs on the GUI thread.
#pragma once

#include <ICameraController.h>
#include <ISubPanelController.h>

#include <subpanelcommon/ISubCameraController.h>

#include <array>
#include <memory>

// The cached settings of the current camera.
class SubCameraDataItem {
public:
    // The setters here only store. Nothing is sent or signalled by them, so the controller has to
    // do both when it changes a value.
    int getCameraID() const { return mCameraID; }
    void setCameraID(int v) { mCameraID = v; }
    int getClientID() const { return mClientID; }
    void setClientID(int v) { mClientID = v; }
    bool getBackLightStatus() const { return mBackLight; }
    void setBackLightStatus(bool v) { mBackLight = v; }
    bool getFocusAuto() const { return mFocusAuto; }
    void setFocusAuto(bool v) { mFocusAuto = v; }
    bool getIrisAuto() const { return mIrisAuto; }
    void setIrisAuto(bool v) { mIrisAuto = v; }
    bool getAWBStatus() const { return mAWB; }
    void setAWBStatus(bool v) { mAWB = v; }
    int getTrackingInputID() const { return mTrackingInput; }
    void setTrackingInputID(int v) { mTrackingInput = v; }
    int getTrackingCameraID() const { return mTrackingCamera; }
    void setTrackingCameraID(int v) { mTrackingCamera = v; }
    // True means tracking and false framing, in line with the parameter of the controller's
    // setTrackingType.
    bool getTrackingType() const { return mTrackingType; }
    void setTrackingType(bool v) { mTrackingType = v; }
    bool getDisableOthers() const { return mDisableOthers; }
    void setDisableOthers(bool v) { mDisableOthers = v; }
    bool getTrackingStatus() const { return mTrackingStatus; }
    void setTrackingStatus(bool v) { mTrackingStatus = v; }
    // An index outside 0 to 3 reads as false, the same answer as a limit that is off, so a caller
    // cannot tell the two apart. Any stored number other than zero reads as true.
    bool getTrackingLimitSetting(int index) const { return index >= 0 && index < 4 && mLimits[index] != 0; }
    // Writes outside 0 to 3 are dropped without a sign to the caller. Inside that range the flag
    // is stored as 1 or 0.
    void setTrackingLimitSetting(int index, bool v) {
        if (index >= 0 && index < 4)
            mLimits[index] = v ? 1 : 0;
    }
    int getTrackingPresetStyle() const { return mPreset; }
    void setTrackingPresetStyle(int v) { mPreset = v; }
    bool getTrackingAspectRatio() const { return mAspect; }
    void setTrackingAspectRatio(bool v) { mAspect = v; }
    int getTrackingSize() const { return mSize; }
    void setTrackingSize(int v) { mSize = v; }
    int getTrackingSpeed() const { return mSpeed; }
    void setTrackingSpeed(int v) { mSpeed = v; }
    int getTrackingPositionOffset() const { return mOffset; }
    void setTrackingPositionOffset(int v) { mOffset = v; }
    bool getTrackingStabilize() const { return mStabilize; }
    void setTrackingStabilize(bool v) { mStabilize = v; }
    bool getPanReverse() const { return mPanReverse; }
    void setPanReverse(bool v) { mPanReverse = v; }
    bool getTiltReverse() const { return mTiltReverse; }
    void setTiltReverse(bool v) { mTiltReverse = v; }
    int getBGainValue() const { return mBGain; }
    void setBGainValue(int v) { mBGain = v; }
    int getRGainValue() const { return mRGain; }
    void setRGainValue(int v) { mRGain = v; }
    CameraCtrl::emWhiteBalance getWhiteBalance() const { return mWhiteBalance; }
    void setWhiteBalance(CameraCtrl::emWhiteBalance v) { mWhiteBalance = v; }

    // The preset's tracking values (the back-end applies the preset itself; nothing is sent).
    void setTrackingPresetDefault(int preset);
    // Takes a setting record; false (nothing changed) unless it is whole and of the current camera.
    bool setCameraSetting(const CameraCtrl::tagCameraSettingInfo& info);

private:
    // -1 stands for no id yet, in this field and in the client id, which canSend tests. The two
    // tracking ids below start at 0 and so give no such sign.
    int mCameraID = -1;
    int mClientID = -1;
    bool mBackLight = false;
    // Until a setting record or a setter replaces them, the getters answer with these start
    // values, focus and iris on automatic among them, so they say nothing yet about the real
    // camera.
    bool mFocusAuto = true;
    bool mIrisAuto = true;
    bool mAWB = false;
    int mTrackingInput = 0;
    int mTrackingCamera = 0;
    bool mTrackingType = false;
    bool mDisableOthers = false;
    bool mTrackingStatus = false;
    std::array<int32_t, 4> mLimits{{0, 0, 0, 0}};
    int mPreset = 0;
    bool mAspect = false;
    int mSize = 0;
    int mSpeed = 0;
    int mOffset = 0;
    bool mStabilize = false;
    bool mPanReverse = false;
    bool mTiltReverse = false;
    int mBGain = 155;
    int mRGain = 210;
    CameraCtrl::emWhiteBalance mWhiteBalance = CameraCtrl::WB_DISABLE;
};

// The getters answer from mItem without asking the back-end, so they give the last values stored
// here. Commands leave through mProxy, and the back-end calls in on the two callback bases.
// ISubCameraController has to stay first in the list, because moc expects the QObject base there.
class SubCameraController : public ISubCameraController,
                            public ICameraControllerCallBack,
                            public ICameraControllerNotify {
    Q_OBJECT
public:
    // Where the relays of the camera notices go: the served sub panel controller and the system
    // setup's notify receiver. The shell installs both (each may answer null).
    using SubPanelControllerSource = ISubPanelController* (*)();
    using SetupNotifySource = ISubCameraSetupNotify* (*)();
    // Static, so one pair serves every controller in the process. The sources are plain function
    // pointers, to which a lambda converts only if it captures nothing. A source is asked for its
    // target, so that target can be created after this call.
    static void setRelaySources(SubPanelControllerSource subPanel, SetupNotifySource setupNotify);

    SubCameraController();
    ~SubCameraController() override;

    void setSubPanelFactory(PTC::IInstanceFactory* factory) override;
    void setCameraID(int id) override;
    void setPanReset() override;
    void setPanMoveOrientation(CameraCtrl::emMoveDirection direction) override;
    void setTiltMoveOrientation(CameraCtrl::emMoveDirection direction) override;
    void setPanMoveSpeed(CameraCtrl::emSpeedLevel level) override;
    void setTiltMoveSpeed(CameraCtrl::emSpeedLevel level) override;
    void setPanAndTilt() override;
    void setBackLightOn(bool on) override;
    void setZoomValue(int value) override;
    void setFocusValue(int value) override;
    void setFocusAuto(bool on) override;
    void setIrisValue(int value) override;
    void setIrisAuto(bool on) override;
    void setAWBStatus(bool on) override;
    void setTrackingInputID(int id) override;
    void setTrackingCameraID(int id) override;
    void reqTrackingStop() override;
    void setTrackingEnable(bool on) override;
    void setTrackingType(bool tracking) override;
    void setDisableOthers(bool on) override;
    void setTrackingStatus(bool on) override;
    void setTrackingLimitSetting(int index, bool value) override;
    void setTrackingPresetStyle(int preset) override;
    void setTrackingAspectRatio(bool on) override;
    void setTrackingSize(int size) override;
    void setTrackingSpeed(int speed) override;
    void setTrackingPositionOffset(int offset) override;
    void setTrackingStabilize(bool on) override;
    void setPanReverseOn(bool on) override;
    void setTiltReverseOn(bool on) override;
    void setBGainValue(int value) override;
    void setRGainValue(int value) override;
    void setCameraReset() override;
    void setWhiteBalance(CameraCtrl::emWhiteBalance mode) override;
    void setSubCameraPanZoomEnable(bool enable) override;
    void setCameraRegisterNotifySuccess() override;
    void setModeDialogShow(bool shown) override;

    int getCameraID() const override { return mItem.getCameraID(); }
    bool getBackLightOn() const override { return mItem.getBackLightStatus(); }
    bool getFocusAuto() const override { return mItem.getFocusAuto(); }
    bool getIrisAuto() const override { return mItem.getIrisAuto(); }
    bool getAWBOn() const override { return mItem.getAWBStatus(); }
    int getTrackingInputID() const override { return mItem.getTrackingInputID(); }
    int getTrackingCameraID() const override { return mItem.getTrackingCameraID(); }
    bool getTrackingType() const override { return mItem.getTrackingType(); }
    bool getDisableOthers() const override { return mItem.getDisableOthers(); }
    bool getTrackingStatus() const override { return mItem.getTrackingStatus(); }
    bool getTrackingLimitSetting(int index) const override { return mItem.getTrackingLimitSetting(index); }
    int getTrackingPresetStyle() const override { return mItem.getTrackingPresetStyle(); }
    bool getTrackingAspectRatio() const override { return mItem.getTrackingAspectRatio(); }
    int getTrackingSize() const override { return mItem.getTrackingSize(); }
    int getTrackingSpeed() const override { return mItem.getTrackingSpeed(); }
    int getTrackingPositionOffset() const override { return mItem.getTrackingPositionOffset(); }
    bool getTrackingStabilize() const override { return mItem.getTrackingStabilize(); }
    bool getPanReverseOn() const override { return mItem.getPanReverse(); }
    bool getTiltReverseOn() const override { return mItem.getTiltReverse(); }
    int getBGainValue() const override { return mItem.getBGainValue(); }
    int getRGainValue() const override { return mItem.getRGainValue(); }
    CameraCtrl::emWhiteBalance getWhiteBalance() const override { return mItem.getWhiteBalance(); }

    // ICameraControllerCallBack (25)
    void initialize() override {}
    // Despite its name this delivers the client id to the controller: the id is the argument and
    // nothing is returned. clientID() is the one that reads it.
    void getClientID(int clientID) override;
    // Also an incoming call: it brings a setting record of the same type as CamSettingNotify does.
    // The record is passed by value, so the method works on its own copy.
    void getCurrentCameraCallBack(CameraCtrl::tagCameraSettingInfo setting) override;
    // ICameraControllerNotify (26)
    void CamInitStatusNotify(CameraCtrl::tagCamInitStatus status) override;
    void CamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) override;
    void CamSettingNotify(CameraCtrl::tagCameraSettingInfo setting) override;
    void CamActionStatusNotify(CameraCtrl::tagCamActionStatus status) override;
    void CamAutoTrackNotify(CameraCtrl::tagCamProp property) override;

    int clientID() const { return mItem.getClientID(); }

private:
    // Both are needed: a proxy with the client id still at -1 gives false, and so does a client id
    // without a proxy. An id of 0 counts as valid.
    bool canSend() const { return mItem.getClientID() != -1 && mProxy; }
    // The value travels as bytes in a std::string, which keeps its own length, so zero bytes
    // inside it are preserved; treating it as a C string would cut it at the first one.
    void sendProp(CameraCtrl::CAM_PROP_ID_t id, const std::string& bytes);
    void sendBool(CameraCtrl::CAM_PROP_ID_t id, bool value);
    void sendInt(CameraCtrl::CAM_PROP_ID_t id, int32_t value);
    void tryRegisterNotify();
    // The item can refuse a record, and then the copy stays as it was, so its answer has to be
    // checked before a change is announced.
    void takeSetting(const CameraCtrl::tagCameraSettingInfo& setting);

    PTC::IInstanceFactory* mFactory = nullptr;
    // The proxy belongs to the controller and is destroyed with it, while the factory above is a
    // plain pointer and must be kept alive by whoever gave it.
    std::unique_ptr<ICameraController> mProxy;
    SubCameraDataItem mItem;
    // Direction and speed come in separate calls for each axis, so there is a field for each of
    // the four. The start is no direction at level 0.
    CameraCtrl::emMoveDirection mPanDirection = CameraCtrl::MOVE_NONE;
    CameraCtrl::emMoveDirection mTiltDirection = CameraCtrl::MOVE_NONE;
    CameraCtrl::emSpeedLevel mPanSpeed = CameraCtrl::SPEED_LEVEL_0;
    CameraCtrl::emSpeedLevel mTiltSpeed = CameraCtrl::SPEED_LEVEL_0;
    // Null is a normal value for both targets, since a source may answer null, so a relay has to
    // test before it calls.
    ISubPanelController* mSubPanel = nullptr;
    ISubCameraSetupNotify* mSetupNotify = nullptr;
    // The client id comes in its own callback, so its arrival and the permission to register for
    // notices are tracked apart. Both start false.
    bool mClientIdReceived = false;
    bool mNotifyAllowed = false;

    static SubPanelControllerSource sSubPanelSource;
    static SetupNotifySource sSetupNotifySource;
};
