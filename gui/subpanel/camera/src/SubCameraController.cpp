/*
 * Turns calls from the camera pages into property messages for a camera service, and brings the
 * service's replies and notices back as Qt signals. Setters such as setBackLightOn change the
 * local copy in mItem, then go through sendBool or sendInt to sendProp, which builds the message
 * for mProxy. In the other direction takeSetting copies an accepted record into mItem and emits
 * signalCameraDataUpdate. setRelaySources has to run before setSubPanelFactory, which creates the
 * proxy and fetches both relay targets. Registration for notices waits until a client id and the
 * permission have both come in.
 */
#include <subpanelcamera/SubCameraController.h>

#include <ptc/PTC.h>
#include <ptc_catalogue.h>

#include <cmnfw/ILogManager.h>

#include <syslog.h>

namespace {
// Packs the value low byte first, whatever the byte order of the machine: 160 becomes A0 00 00 00.
// The cast to unsigned keeps the sign out of the shifts, so -1 becomes four FF bytes.
std::string int32Bytes(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}
} // namespace

// Loads the values of a preset into the local copy only; nothing is sent from here. Preset 2, for
// example, gives size 64 and speed 140.
void SubCameraDataItem::setTrackingPresetDefault(int preset) {
    struct Defaults {
        bool aspect;
        int size;
        int speed;
        int offset;
        bool stabilize;
    };
    Defaults d{false, 0, 0, 1, false};
    switch (preset) {
    // Preset 0 leaves before the assignments at the end, so the current values stay.
    case 0:
        return;
    case 1:
        d = {false, 50, 160, 1, false};
        break;
    case 2:
        d = {false, 64, 140, 1, false};
        break;
    case 3:
        d = {true, 74, 150, 1, true};
        break;
    // An unknown preset, unlike 0, does overwrite the values, with the starting row of d: flags
    // off, size and speed 0, offset 1.
    default:
        break;
    }
    mAspect = d.aspect;
    mSize = d.size;
    mSpeed = d.speed;
    mOffset = d.offset;
    mStabilize = d.stabilize;
}

// Returns true only when the record was taken over. On false no member has changed, and
// takeSetting emits no signal.
bool SubCameraDataItem::setCameraSetting(const CameraCtrl::tagCameraSettingInfo& info) {
    // The size is compared before the record is read, so a record of another length is refused as
    // a whole.
    if (info.length != static_cast<int>(CameraCtrl::kCameraSettingImageSize))
        return false;
    const CameraCtrl::tagCameraSetting& s = info.data;
    // The back-end sends the setting notices of every camera to every client: another camera's
    // record must not land in this copy (the next slider step would send its gains to this camera).
    if (s.iID != mCameraID)
        return false;
    mBackLight = s.camera.bIsBackLightOn;
    mFocusAuto = s.camera.bIsFocusAuto;
    mIrisAuto = s.camera.bIsIrisAuto;
    mAWB = s.camera.bIsAWBOn;
    mPanReverse = s.camera.bIsPanReverse;
    mTiltReverse = s.camera.bIsTiltReverse;
    mWhiteBalance = s.camera.eWBMode;
    mBGain = s.camera.iBGainLevel;
    mRGain = s.camera.iRGainLevel;
    mPreset = s.autoTrack.ePresetId;
    // The record carries an id where the copy holds a flag: any id other than 0 counts as on.
    mAspect = s.autoTrack.eAspectRatioId != 0;
    mSize = s.autoTrack.iSize;
    mSpeed = s.autoTrack.iSpeed;
    mOffset = s.autoTrack.ePositionOffsetId;
    mStabilize = s.autoTrack.bIsStabilize;
    return true;
}

SubCameraController::SubPanelControllerSource SubCameraController::sSubPanelSource = nullptr;
SubCameraController::SetupNotifySource SubCameraController::sSetupNotifySource = nullptr;

// The sources are called later, in setSubPanelFactory. Changing them afterwards does not reach a
// controller that has already fetched its pointers.
void SubCameraController::setRelaySources(SubPanelControllerSource subPanel, SetupNotifySource setupNotify) {
    sSubPanelSource = subPanel;
    sSetupNotifySource = setupNotify;
}

SubCameraController::SubCameraController() = default;

// The service was given pointers to this object, so both registrations must end with it. An id of
// -1 means there is no client to unregister.
SubCameraController::~SubCameraController() {
    if (mItem.getClientID() != -1 && mProxy) {
        mProxy->unregisterCallBack(mItem.getClientID());
        mProxy->unregisterNotify(mItem.getClientID());
    }
}

void SubCameraController::setSubPanelFactory(PTC::IInstanceFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    void* stub = nullptr;
    mFactory->createInstance(PtcCatalogue::ICameraController_ID, &stub);
    // Success is judged by the pointer alone. Without a stub mProxy stays as it was, and the relay
    // targets below are still fetched.
    if (stub) {
        // A static_cast from void* adjusts nothing, so the factory must have stored exactly an
        // ICameraController pointer.
        mProxy.reset(static_cast<ICameraController*>(stub));
        mProxy->registerCallBack(static_cast<ICameraControllerCallBack*>(this));
    }
    mSubPanel = sSubPanelSource ? sSubPanelSource() : nullptr;
    mSetupNotify = sSetupNotifySource ? sSetupNotifySource() : nullptr;
}

// The single way out for property messages. Setters change mItem before they come here, so when
// canSend() refuses, the local copy has the new value although no message left.
void SubCameraController::sendProp(CameraCtrl::CAM_PROP_ID_t id, const std::string& bytes) {
    if (!canSend())
        return;
    CameraCtrl::tagCamProp prop;
    prop.clientID = mItem.getClientID();
    prop.propertyCode = id;
    prop.data = bytes;
    prop.length = static_cast<int>(bytes.size());
    mProxy->setCamProp(prop);
}

void SubCameraController::sendBool(CameraCtrl::CAM_PROP_ID_t id, bool value) {
    // The string is built from a count and a character, so false is still one byte of data, with
    // length 1 and not 0.
    sendProp(id, std::string(1, value ? '\1' : '\0'));
}

void SubCameraController::sendInt(CameraCtrl::CAM_PROP_ID_t id, int32_t value) {
    sendProp(id, int32Bytes(value));
}

// Receives the id, in spite of its name. The id must be stored before tryRegisterNotify runs,
// because that puts it into the notify record.
void SubCameraController::getClientID(int clientID) {
    mItem.setClientID(clientID);
    mClientIdReceived = true;
    tryRegisterNotify();
    // A camera the main panel chose before the client id arrived was never asked for: choose it again
    // now, or the pages would have no data for it.
    if (clientID != -1 && mProxy && mItem.getCameraID() != -1) {
        mProxy->setCamID(CameraCtrl::tagLACamID{clientID, mItem.getCameraID()});
        mProxy->getCurrentCamera(clientID);
    }
}

// The permission may come before or after the client id; whichever is second makes
// tryRegisterNotify go ahead.
void SubCameraController::setCameraRegisterNotifySuccess() {
    mNotifyAllowed = true;
    tryRegisterNotify();
}

void SubCameraController::tryRegisterNotify() {
    if (!mClientIdReceived || !mNotifyAllowed)
        return;
    if (mItem.getClientID() != -1 && mProxy) {
        tagCameraNotify record;
        record.notify = static_cast<ICameraControllerNotify*>(this);
        record.clientId = mItem.getClientID();
        mProxy->registerNotify(record);
    }
    // Both flags are used up, even when the id was -1 and nothing was registered. The next
    // registration needs a new id and a new permission.
    mClientIdReceived = false;
    mNotifyAllowed = false;
}

void SubCameraController::setCameraID(int id) {
    if (mProxy) {
        mProxy->setCamID(CameraCtrl::tagLACamID{mItem.getClientID(), id});
        // Without a client id the settings cannot be requested yet. The camera id stored below
        // lets getClientID repeat the choice and make the request.
        if (mItem.getClientID() != -1)
            mProxy->getCurrentCamera(mItem.getClientID());
    }
    mItem.setCameraID(id);
}

void SubCameraController::setPanReset() {
    // The property code is the whole command, so the data is empty and the length is 0.
    sendProp(CameraCtrl::CAM_RESET_PAN_TILT, std::string());
}

// A repeated direction is dropped, so holding a control does not send the same message again. The
// three setters that follow work the same way.
void SubCameraController::setPanMoveOrientation(CameraCtrl::emMoveDirection direction) {
    if (direction == mPanDirection)
        return;
    mPanDirection = direction;
    setPanAndTilt();
}

void SubCameraController::setTiltMoveOrientation(CameraCtrl::emMoveDirection direction) {
    if (direction == mTiltDirection)
        return;
    mTiltDirection = direction;
    setPanAndTilt();
}

void SubCameraController::setPanMoveSpeed(CameraCtrl::emSpeedLevel level) {
    if (level == mPanSpeed)
        return;
    mPanSpeed = level;
    setPanAndTilt();
}

void SubCameraController::setTiltMoveSpeed(CameraCtrl::emSpeedLevel level) {
    if (level == mTiltSpeed)
        return;
    mTiltSpeed = level;
    setPanAndTilt();
}

// One message always carries all four values, 16 bytes in this order: pan direction, pan speed,
// tilt direction, tilt speed. A change to one axis therefore repeats the last state of the other.
void SubCameraController::setPanAndTilt() {
    sendProp(CameraCtrl::S_CAM_PAN_AND_TILT, int32Bytes(mPanDirection) + int32Bytes(mPanSpeed) +
                                                 int32Bytes(mTiltDirection) + int32Bytes(mTiltSpeed));
}

void SubCameraController::setBackLightOn(bool on) {
    mItem.setBackLightStatus(on);
    sendBool(CameraCtrl::B_CAM_IS_BACKLIGHT_ON, on);
}

// Zoom, focus and iris levels are sent without being kept in mItem.
void SubCameraController::setZoomValue(int value) {
    sendInt(CameraCtrl::I_CAM_ZOOM_LEVEL, value);
}

void SubCameraController::setFocusValue(int value) {
    sendInt(CameraCtrl::I_CAM_FOCUS_LEVEL, value);
}

void SubCameraController::setFocusAuto(bool on) {
    mItem.setFocusAuto(on);
    sendBool(CameraCtrl::B_CAM_IS_FOCUS_AUTO, on);
}

void SubCameraController::setIrisValue(int value) {
    sendInt(CameraCtrl::I_CAM_IRIS_LEVEL, value);
}

void SubCameraController::setIrisAuto(bool on) {
    mItem.setIrisAuto(on);
    sendBool(CameraCtrl::B_CAM_IS_IRIS_AUTO, on);
}

void SubCameraController::setAWBStatus(bool on) {
    mItem.setAWBStatus(on);
    sendBool(CameraCtrl::B_CAM_IS_AWB_ON, on);
}

// The camera property table has no id for a tracking input or camera; nothing sends these two.
void SubCameraController::setTrackingInputID(int id) {
    mItem.setTrackingInputID(id);
}

void SubCameraController::setTrackingCameraID(int id) {
    mItem.setTrackingCameraID(id);
}

void SubCameraController::reqTrackingStop() {
    sendProp(CameraCtrl::AT_STOP, std::string());
}

void SubCameraController::setTrackingEnable(bool on) {
    sendBool(CameraCtrl::B_AT_ENABLE, on);
}

void SubCameraController::setTrackingType(bool tracking) {
    mItem.setTrackingType(tracking);
    sendBool(CameraCtrl::B_AT_IS_TRACKING, tracking);
}

void SubCameraController::setDisableOthers(bool on) {
    mItem.setDisableOthers(on);
    sendBool(CameraCtrl::B_AT_IS_DISABLE_OTHERS, on);
}

void SubCameraController::setTrackingStatus(bool on) {
    mItem.setTrackingStatus(on);
    sendBool(CameraCtrl::B_AT_IS_TRACKING_STATUS, on);
}

void SubCameraController::setTrackingLimitSetting(int index, bool value) {
    // The index alone chooses the bytes: clear flag (1 clear, 0 set at the current position) and
    // corner flag (1 upper right, 0 lower left).
    static const char kBytes[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    // The check must come before mItem and the table are touched, as the index selects a row of
    // kBytes.
    if (index < 0 || index > 3)
        return;
    mItem.setTrackingLimitSetting(index, value);
    // The explicit length 2 is needed because the rows contain zero bytes. Index 1 sends 1, 0
    // (clear, lower left) and index 3 sends two zeros. The value argument goes only into mItem.
    sendProp(CameraCtrl::S_CAM_PAN_TILT_LIMIT, std::string(kBytes[index], 2));
}

// Only the preset number is sent; its size, speed and other values are filled in locally. Preset 1
// sends 1 and sets size 50 and speed 160 in mItem.
void SubCameraController::setTrackingPresetStyle(int preset) {
    mItem.setTrackingPresetStyle(preset);
    sendInt(CameraCtrl::E_AT_PRESET, preset);
    mItem.setTrackingPresetDefault(preset);
}

void SubCameraController::setTrackingAspectRatio(bool on) {
    mItem.setTrackingAspectRatio(on);
    // This property is sent as a four-byte id, 0 or 1, and not as a one-byte flag.
    sendInt(CameraCtrl::E_AT_ASPECT_RATIO, on ? 1 : 0);
}

void SubCameraController::setTrackingSize(int size) {
    mItem.setTrackingSize(size);
    sendInt(CameraCtrl::I_AT_SIZE, size);
}

void SubCameraController::setTrackingSpeed(int speed) {
    mItem.setTrackingSpeed(speed);
    sendInt(CameraCtrl::I_AT_SPEED, speed);
}

void SubCameraController::setTrackingPositionOffset(int offset) {
    mItem.setTrackingPositionOffset(offset);
    sendInt(CameraCtrl::E_AT_POSITION_OFFSET, offset);
}

void SubCameraController::setTrackingStabilize(bool on) {
    mItem.setTrackingStabilize(on);
    sendBool(CameraCtrl::B_AT_IS_STABILIZE, on);
}

void SubCameraController::setPanReverseOn(bool on) {
    mItem.setPanReverse(on);
    sendBool(CameraCtrl::B_CAM_IS_PAN_REVERSE, on);
}

void SubCameraController::setTiltReverseOn(bool on) {
    mItem.setTiltReverse(on);
    sendBool(CameraCtrl::B_CAM_IS_TILT_REVERSE, on);
}

void SubCameraController::setBGainValue(int value) {
    mItem.setBGainValue(value);
    sendInt(CameraCtrl::I_CAM_BGAIN_LEVEL, value);
}

void SubCameraController::setRGainValue(int value) {
    mItem.setRGainValue(value);
    sendInt(CameraCtrl::I_CAM_RGAIN_LEVEL, value);
}

void SubCameraController::setCameraReset() {
    sendProp(CameraCtrl::CAM_RESET_CAMERA, std::string());
}

void SubCameraController::setWhiteBalance(CameraCtrl::emWhiteBalance mode) {
    mItem.setWhiteBalance(mode);
    sendInt(CameraCtrl::E_CAM_WB_MODE, mode);
}

void SubCameraController::setSubCameraPanZoomEnable(bool enable) {
    emit signalSetSubCameraPanZoomEnable(enable);
}

void SubCameraController::setModeDialogShow(bool shown) {
    if (mSubPanel)
        mSubPanel->sendModeDialogShowNotify(shown);
}

// Shared end of the reply to a request and of unasked notices. The signal follows the copy, so a
// page that reads from its slot sees the new values.
void SubCameraController::takeSetting(const CameraCtrl::tagCameraSettingInfo& setting) {
    if (mItem.setCameraSetting(setting))
        emit signalCameraDataUpdate();
}

void SubCameraController::getCurrentCameraCallBack(CameraCtrl::tagCameraSettingInfo setting) {
    takeSetting(setting);
}

void SubCameraController::CamSettingNotify(CameraCtrl::tagCameraSettingInfo setting) {
    takeSetting(setting);
}

// Each relay target may be null, and one being absent does not keep the notice from the other.
void SubCameraController::CamInitStatusNotify(CameraCtrl::tagCamInitStatus status) {
    if (mSubPanel)
        mSubPanel->sendCameraInitStatusNotify(status);
    if (mSetupNotify)
        mSetupNotify->sendCamInitStatusNotify(status);
}

void SubCameraController::CamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) {
    if (mSubPanel)
        mSubPanel->sendCameraConnectionNotify(status);
    if (mSetupNotify)
        mSetupNotify->sendCamConnectionNotify(status);
    // The number in isDisconnected is passed on unchanged as the enum value; it is not inverted.
    emit signalConnectStatusChange(static_cast<CameraCtrl::emCamConnectionStatus>(status.isDisconnected));
}

void SubCameraController::CamActionStatusNotify(CameraCtrl::tagCamActionStatus status) {
    emit signalSendCamActionStatus(static_cast<CameraCtrl::emCamActionStatus>(status.actionStatus));
}

// The flag says stopped, so a start notice emits false. Other property codes are ignored.
void SubCameraController::CamAutoTrackNotify(CameraCtrl::tagCamProp property) {
    if (property.propertyCode == CameraCtrl::AT_NOTIFY_START)
        emit signalAutoTrackingStop(false);
    else if (property.propertyCode == CameraCtrl::AT_NOTIFY_STOP)
        emit signalAutoTrackingStop(true);
}
