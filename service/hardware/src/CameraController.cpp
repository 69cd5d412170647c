#include <svchardware/CameraController.h>

#include <svchardware/CameraDevicesController.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/ICameraSettingListManager.h>
#include <svcdata/IDataListManager.h>

#include <cstring>
#include <mutex>
#include <syslog.h>

using namespace CameraCtrl;

namespace {

std::mutex gSourceMutex;
std::function<ICameraSettingListManager*()> gListSource;

// The stored camera record is the whole of the data library's CameraSetting object (the library
// asserts that layout), so the service reads and writes it as the 48-byte record.
tagCameraSetting* asRecord(CameraSetting* setting) {
    return reinterpret_cast<tagCameraSetting*>(setting);
}

// The tracking values of presets 1 to 3; other presets keep what is stored. The same table as the
// data library's CameraSetting::applyAutoTrackPreset, which is not reachable from here.
void applyAutoTrackPreset(tagCameraSettingAutoTrack& a) {
    struct Preset {
        AspectRatioId aspect;
        int size;
        int speed;
        PositionOffsetId offset;
        bool stabilize;
    };
    static const Preset kPresets[] = {
        {ASPECT_RATIO_ID_0, 50, 160, POSITION_OFFSET_ID_1, false},
        {ASPECT_RATIO_ID_0, 64, 140, POSITION_OFFSET_ID_1, false},
        {ASPECT_RATIO_ID_1, 74, 150, POSITION_OFFSET_ID_1, true},
    };
    if (a.ePresetId < PRESET_ID_1 || a.ePresetId > PRESET_ID_3)
        return;
    const Preset& p = kPresets[a.ePresetId - 1];
    a.eAspectRatioId = p.aspect;
    a.iSize = p.size;
    a.iSpeed = p.speed;
    a.ePositionOffsetId = p.offset;
    a.bIsStabilize = p.stabilize;
}

tagCameraSetting defaultRecord() {
    tagCameraSetting s;
    std::memset(&s, 0, sizeof s);
    s.camera.eWBMode = WB_DISABLE;
    s.autoTrack.ePresetId = PRESET_ID_NONE;
    s.autoTrack.eAspectRatioId = ASPECT_RATIO_ID_0;
    s.autoTrack.ePositionOffsetId = POSITION_OFFSET_ID_1;
    return s;
}

bool boolValue(const tagCamProp& p, bool& out) {
    if (p.length != 1 || p.data.size() < 1)
        return false;
    out = p.data[0] != 0;
    return true;
}
bool intValue(const tagCamProp& p, int32_t& out) {
    if (p.length != 4 || p.data.size() < 4)
        return false;
    std::memcpy(&out, p.data.data(), 4);
    return true;
}
template <typename T> bool structValue(const tagCamProp& p, T& out) {
    if (p.length != static_cast<int>(sizeof(T)) || p.data.size() < sizeof(T))
        return false;
    std::memcpy(&out, p.data.data(), sizeof(T));
    return true;
}

ICameraDevicesController* devices() {
    return ICameraDevicesController::getInstance();
}

} // namespace

// ---- the auto-tracking parameter block

CameraAutoTrackParam& CameraAutoTrackParam::GetInstance() {
    static CameraAutoTrackParam param;
    return param;
}

void CameraAutoTrackParam::Update(const tagCameraSettingAutoTrack& s) {
    setSize(s.eAspectRatioId, s.iSize);
    setSpeed(s.iSpeed);
    setPositionOffset(s.ePositionOffsetId);
    setIsStabilize(s.bIsStabilize);
}

void CameraAutoTrackParam::setSize(int aspect, int size) {
    const float s = static_cast<float>(size) / 100.0f;
    if (aspect == 0) {
        mSetting.sizeWidth = 10.0f * s;
        mSetting.sizeHeight = 15.0f * s;
    } else if (aspect == 1) {
        mSetting.sizeWidth = 13.0f * s;
        mSetting.sizeHeight = 6.5f * s;
    }
}

void CameraAutoTrackParam::setPositionOffset(int offset) {
    if (offset == 0)
        mCamera.positionOffset = -8.0f;
    else if (offset == 1)
        mCamera.positionOffset = 0.0f;
    else if (offset == 2)
        mCamera.positionOffset = 8.0f;
}

void CameraAutoTrackParam::setIsStabilize(bool on) {
    mCamera.stabilize1 = mCamera.stabilize2 = on ? 1.0f : 0.0f;
}

void CameraAutoTrackParam::setSpeed(int speed) {
    mCamera.speed1 = mCamera.speed2 = speed;
}

// ---- the service

void CameraController::setSettingListSource(std::function<ICameraSettingListManager*()> source) {
    std::lock_guard<std::mutex> lock(gSourceMutex);
    gListSource = std::move(source);
}

CameraController::CameraController() {
    initialize(0);
}

void CameraController::initialize(int) {
    for (bool& c : mIsConnected)
        c = false;
    std::function<ICameraSettingListManager*()> source;
    {
        std::lock_guard<std::mutex> lock(gSourceMutex);
        source = gListSource;
    }
    if (source) {
        mCameraSettingList = source();
        return;
    }
    IDataListManager* data = IDataListManager::getInstance();
    mCameraSettingList = data ? data->getCameraSettingSerializerInstance() : nullptr;
}

tagCameraSetting* CameraController::record(int camera) {
    if (!mCameraSettingList)
        return nullptr;
    CameraSetting* s = mCameraSettingList->getCameraSetting(camera);
    return s ? asRecord(s) : nullptr;
}

void CameraController::saveRecord(int camera, const tagCameraSetting& updated) {
    // Only a connected camera's settings are written back.
    if (!connected(camera))
        return;
    if (tagCameraSetting* r = record(camera)) {
        *r = updated;
        mCameraSettingList->save();
    }
}

void CameraController::notifyProp(int32_t id, const void* value, int size) {
    tagCamProp p;
    p.clientID = 0;
    p.propertyCode = id;
    if (value && size > 0)
        p.data.assign(static_cast<const char*>(value), static_cast<size_t>(size));
    p.length = size > 0 ? size : 0;
    for (auto& client : mClients.getNotifyClients())
        static_cast<ICameraControllerNotify*>(client.second)->CamAutoTrackNotify(p);
}

void CameraController::setCamID(tagLACamID camera) {
    mCamID = camera.camID;
    tagCamProp p;
    p.propertyCode = DUMMY_SET_CAM_ID;
    setCamProp(p);
}

void CameraController::setCamProp(tagCamProp property) {
    switch (camPropGroup(property.propertyCode)) {
    case 0x200:
        onCameraProp(property);
        return;
    case 0x1000:
    case 0x40000:
        onAutoTrackCommand(property);
        return;
    case 0x2000:
        onAutoTrackState(property);
        return;
    case 0x4000:
        onAutoTrackSetting(property);
        return;
    default:
        return;
    }
}

void CameraController::onCameraProp(const tagCamProp& p) {
    const int cam = mCamID;
    ICameraDevicesController* d = devices();
    tagCameraSetting* stored = connected(cam) ? record(cam) : nullptr;
    if (!stored || !d)
        return;
    tagCameraSettingCamera& c = stored->camera;
    bool b = false;
    int32_t v = 0;
    switch (p.propertyCode) {
    case CAM_RESET_CAMERA: {
        const tagCameraSetting copy = *stored;
        d->resetCamera(copy.iID, copy.camera);
        return;
    }
    case CAM_RESET_PAN_TILT:
        d->resetPanAndTilt(cam);
        return;
    case B_CAM_IS_BACKLIGHT_ON:
        if (boolValue(p, b)) {
            c.bIsBackLightOn = b;
            mCameraSettingList->save();
            d->setBackLight(cam, b);
        }
        return;
    case B_CAM_IS_FOCUS_AUTO:
        if (boolValue(p, b)) {
            c.bIsFocusAuto = b;
            mCameraSettingList->save();
            d->setFocusAuto(cam, b);
        }
        return;
    case B_CAM_IS_IRIS_AUTO:
        if (boolValue(p, b)) {
            c.bIsIrisAuto = b;
            mCameraSettingList->save();
            d->setIrisAuto(cam, b);
        }
        return;
    case B_CAM_IS_AWB_ON:
        if (boolValue(p, b)) {
            c.bIsAWBOn = b;
            d->setAWBStatus(cam, b);
        }
        return;
    case B_CAM_IS_PAN_REVERSE:
        if (boolValue(p, b)) {
            c.bIsPanReverse = b;
            mCameraSettingList->save();
            d->setPanReverse(cam, b);
        }
        return;
    case B_CAM_IS_TILT_REVERSE:
        if (boolValue(p, b)) {
            c.bIsTiltReverse = b;
            mCameraSettingList->save();
            d->setTiltReverse(cam, b);
        }
        return;
    case I_CAM_ZOOM_LEVEL:
        if (intValue(p, v))
            d->setZoomLevel(cam, v);
        return;
    case I_CAM_FOCUS_LEVEL:
        if (intValue(p, v))
            d->setFocusLevel(cam, v);
        return;
    case I_CAM_IRIS_LEVEL:
        if (intValue(p, v))
            d->setIrisLevel(cam, v);
        return;
    case I_CAM_RGAIN_LEVEL:
        if (intValue(p, v)) {
            c.iRGainLevel = v;
            mCameraSettingList->save();
            d->setRGainLevel(cam, v);
        }
        return;
    case I_CAM_BGAIN_LEVEL:
        if (intValue(p, v)) {
            c.iBGainLevel = v;
            mCameraSettingList->save();
            d->setBGainLevel(cam, v);
        }
        return;
    case E_CAM_WB_MODE:
        // A mode the cameras do not have would be stored and read back by every panel.
        if (intValue(p, v) && v >= WB_DISABLE && v <= WB_MANUAL) {
            c.eWBMode = static_cast<emWhiteBalance>(v);
            mCameraSettingList->save();
            d->setWhiteBalance(cam, static_cast<emWhiteBalance>(v));
        }
        return;
    case S_CAM_PAN_AND_TILT: {
        tagCamPanTilt move{};
        if (structValue(p, move))
            d->setPanAndTilt(cam, move.panDirection, move.panSpeed, move.tiltDirection, move.tiltSpeed);
        return;
    }
    case S_CAM_PAN_TILT_LIMIT: {
        tagCamPanTiltLimitParam limit;
        if (structValue(p, limit)) {
            const bool kmr = CameraAutoTrackParam::IsKMRCamera(d->getCameraType(cam));
            d->setPanTiltLimit(cam, kmr, kmr ? c.bIsPanReverse : false, limit);
        }
        return;
    }
    default:
        return;
    }
}

void CameraController::onAutoTrackCommand(const tagCamProp& p) {
    int port = -1;
    const int camera = CameraSetup::autoTrackingCamera(&port);
    ICameraDevicesController* d = devices();
    if (camera < 1 || !connected(camera) || !d)
        return;
    CameraAutoTrackCommand cmd;
    switch (p.propertyCode) {
    case AT_STOP:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack Stop");
        cmd.kind = 2;
        break;
    case ATE_NOTIFY_CAMERA_CMD:
        if (p.length != static_cast<int>(sizeof cmd.u.engine) || p.data.size() < sizeof cmd.u.engine)
            return;
        cmd.kind = 3;
        std::memcpy(&cmd.u.engine, p.data.data(), sizeof cmd.u.engine);
        break;
    case ATE_NOTIFY_STOPPED:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack NotifyStopped");
        cmd.kind = 4;
        break;
    case S_AT_START: {
        if (p.length != 12 || p.data.size() < 12)
            return;
        CameraAutoTrackParam& param = CameraAutoTrackParam::GetInstance();
        const bool tracking = param.GetIsTracking();
        if (tracking && !param.GetIsDisplayStatus()) {
            LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack Start Rejected.");
            return;
        }
        LOG_EVENT(LOG_INFO, "Camera", 200,
                  "AutoTrack Start Accepted. isTracking=%d, inputPortID=%d, camID=%d", tracking ? 1 : 0, port,
                  camera);
        param.UpdateInputId(port);
        cmd.kind = 1;
        cmd.u.start.camera = camera;
        cmd.u.start.isKMR = CameraAutoTrackParam::IsKMRCamera(d->getCameraType(camera));
        cmd.u.start.isTrackingOn = tracking;
        std::memcpy(&cmd.u.start.value1, p.data.data(), 4);
        std::memcpy(&cmd.u.start.value2, p.data.data() + 4, 4);
        cmd.u.start.startFlag = p.data[8] != 0;
        break;
    }
    default:
        return;
    }
    d->setAutoTrackCommand(cmd);
}

void CameraController::onAutoTrackState(const tagCamProp& p) {
    bool b = false;
    CameraAutoTrackParam& param = CameraAutoTrackParam::GetInstance();
    if (p.propertyCode == B_AT_IS_TRACKING && boolValue(p, b)) {
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack IsTracking=%d", b ? 1 : 0);
        param.UpdateIsTracking(b);
        const int32_t mode = param.GetAutoTrackingMode();
        notifyProp(E_ATE_AT_TRACKING_MODE, &mode, 4);
    } else if (p.propertyCode == B_AT_IS_TRACKING_STATUS && boolValue(p, b)) {
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack IsTrackingStatus=%d", b ? 1 : 0);
        param.UpdateIsDisplayStatus(b);
        sendParamToATE(true);
    }
}

void CameraController::onAutoTrackSetting(const tagCamProp& p) {
    const int camera = CameraSetup::autoTrackingCamera();
    if (camera < 1 || camera != mCamID)
        return;
    tagCameraSetting* stored = record(camera);
    if (!stored)
        return;
    tagCameraSettingAutoTrack& a = stored->autoTrack;
    int32_t v = 0;
    bool b = false;
    switch (p.propertyCode) {
    case E_AT_PRESET:
        if (intValue(p, v))
            a.ePresetId = static_cast<PresetId>(v);
        break;
    case E_AT_ASPECT_RATIO:
        if (intValue(p, v))
            a.eAspectRatioId = static_cast<AspectRatioId>(v);
        break;
    case I_AT_SIZE:
        if (intValue(p, v))
            a.iSize = v;
        break;
    case I_AT_SPEED:
        if (intValue(p, v))
            a.iSpeed = v;
        break;
    case E_AT_POSITION_OFFSET:
        if (intValue(p, v))
            a.ePositionOffsetId = static_cast<PositionOffsetId>(v);
        break;
    case B_AT_IS_STABILIZE:
        if (boolValue(p, b))
            a.bIsStabilize = b;
        break;
    default:
        break;
    }
    applyAutoTrackPreset(a);
    mCameraSettingList->save();
    sendParamToATE(false);
}

void CameraController::sendParamToATE(bool force) {
    const int camera = CameraSetup::autoTrackingCamera();
    CameraAutoTrackParam& param = CameraAutoTrackParam::GetInstance();
    if (camera >= 1) {
        tagCameraSetting* stored = record(camera);
        if (!stored)
            return;
        param.Update(stored->autoTrack);
    } else if (!force) {
        return;
    }
    CameraAutoTrackParam::AutoTrackingSettingParameter setting{};
    CameraAutoTrackParam::CameraSettingParameter cam{};
    param.GetAutoTrackingSettingParam(setting);
    param.GetCameraSettingParam(cam);
    // Byte images of the blocks with their gaps zeroed.
    unsigned char settingBytes[16] = {};
    std::memcpy(settingBytes, &setting.reserved, 4);
    settingBytes[4] = setting.displayStatus ? 1 : 0;
    std::memcpy(settingBytes + 8, &setting.sizeWidth, 4);
    std::memcpy(settingBytes + 12, &setting.sizeHeight, 4);
    notifyProp(S_ATE_AT_SETTING_PARAM, settingBytes, sizeof settingBytes);
    notifyProp(S_ATE_CC_SETTING_PARAM, &cam, sizeof cam);
}

void CameraController::getCurrentCamera(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    auto* callback = static_cast<ICameraControllerCallBack*>(mClients.getCurrentMethod(clientID));
    if (!callback)
        return;
    tagCameraSettingInfo info;
    const tagCameraSetting* stored = mCamID >= 0 && mCamID <= 7 ? record(mCamID) : nullptr;
    info.data = stored ? *stored : defaultRecord();
    callback->getCurrentCameraCallBack(info);
}

void CameraController::registerCallBack(ICameraControllerCallBack* callback) {
    if (!callback)
        return;
    mCurrentCallBack = callback;
    callback->getClientID(mClients.registerClient(callback));
}

void CameraController::registerNotify(tagCameraNotify n) {
    if (!n.notify)
        return;
    mClients.registerNotifyClient(n.clientId, n.notify);
    // The camera initialisation starts once both panels listen.
    if (++mNotifyRegistrations == 2)
        CameraNotifyCenter::GetInstance().registNotify(this);
}

void CameraController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void CameraController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

void CameraController::CamNotify(CamMessage::tagCamMessage m) {
    const int cam = static_cast<int>(m.camID);
    const bool known = cam >= 0 && cam <= 7;
    auto clients = [this] { return mClients.getNotifyClients(); };
    switch (m.type) {
    case 0: {
        if (known)
            mIsConnected[cam] = m.isOn;
        tagCamConnectionStatus s;
        s.clientID = 0;
        s.camID = cam;
        s.isDisconnected = m.isOn ? 0 : 1;
        for (auto& c : clients())
            static_cast<ICameraControllerNotify*>(c.second)->CamConnectionNotify(s);
        return;
    }
    case 2:
    case 3: {
        if (known)
            mIsConnected[cam] = m.type == 3 && m.isOn;
        tagCamInitStatus s;
        s.clientID = 0;
        s.camID = cam;
        s.isAllDone = m.type == 3 && !CameraNotifyCenter::GetInstance().IsCameraInitializing();
        s.isInitResult = m.type == 3 ? 1 : 0;
        s.isNotReady = m.type == 3 && m.isOn ? 0 : 1;
        for (auto& c : clients())
            static_cast<ICameraControllerNotify*>(c.second)->CamInitStatusNotify(s);
        if (s.isAllDone)
            if (ICameraDevicesController* d = devices())
                d->putCameraInfoLog();
        return;
    }
    case 4:
    case 5: {
        tagCameraSetting* stored = known ? record(cam) : nullptr;
        if (!stored)
            return;
        tagCameraSetting updated = *stored;
        tagCameraSettingCamera& c = updated.camera;
        if (m.type == 4) {
            c.bIsBackLightOn = m.isOn;
            c.bIsFocusAuto = m.isFocusAuto;
            c.bIsIrisAuto = m.isIrisAuto;
            c.bIsPanReverse = m.isPanReverse;
            c.bIsTiltReverse = m.isTiltReverse;
            c.eWBMode = static_cast<emWhiteBalance>(m.wbMode);
        }
        if (m.type == 5 || m.wbMode == WB_MANUAL) {
            c.iRGainLevel = m.rGain;
            c.iBGainLevel = m.bGain;
        }
        saveRecord(cam, updated);
        if (m.type == 5 || cam == mCamID) {
            tagCameraSettingInfo info;
            info.data = updated;
            for (auto& client : clients())
                static_cast<ICameraControllerNotify*>(client.second)->CamSettingNotify(info);
        }
        return;
    }
    case 6: {
        tagCameraAutoTrackNotify n;
        static_assert(sizeof m - offsetof(CamMessage::tagCamMessage, isOn) >= sizeof n, "notice fits");
        std::memcpy(static_cast<void*>(&n), &m.isOn, sizeof n);
        onAutoTrackNotice(n);
        return;
    }
    default:
        return;
    }
}

void CameraController::onAutoTrackNotice(const tagCameraAutoTrackNotify& n) {
    switch (n.id) {
    case 1:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack StartNotify");
        notifyProp(AT_NOTIFY_START);
        return;
    case 2:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack StopNotify");
        notifyProp(AT_NOTIFY_STOP);
        return;
    case 3: {
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack EngineStartReq");
        unsigned char start[12] = {};
        std::memcpy(start, &n.values[0], 4);
        std::memcpy(start + 4, &n.values[1], 4);
        start[8] = n.values[2] != 0 ? 1 : 0;
        notifyProp(S_ATE_AT_START, start, sizeof start);
        return;
    }
    case 4:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack EngineStopReq");
        notifyProp(ATE_AT_STOP);
        return;
    case 5: {
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack EngineSetup");
        CameraAutoTrackParam& param = CameraAutoTrackParam::GetInstance();
        const int32_t input = param.GetInputId();
        notifyProp(E_ATE_AT_INPUT_ID, &input, 4);
        ICameraDevicesController* d = devices();
        const int32_t type = CameraAutoTrackParam::ConvertCameraType(d ? d->getCameraType(n.values[0]) : 0);
        notifyProp(E_ATE_CC_CAM_TYPE, &type, 4);
        sendParamToATE(false);
        const int32_t zoom = n.values[1];
        notifyProp(S_ATE_CC_RECEIVE_PARAM, &zoom, 4);
        return;
    }
    case 6:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack EngineSetIsReached");
        notifyProp(ATE_CC_REACHED);
        return;
    default:
        LOG_EVENT(LOG_INFO, "Camera", 200, "AutoTrack UnknownNotify id=%d", n.id);
        return;
    }
}

void CameraController::CamActionNotify(tagCamActionStatus status) {
    for (auto& c : mClients.getNotifyClients())
        static_cast<ICameraControllerNotify*>(c.second)->CamActionStatusNotify(status);
}
