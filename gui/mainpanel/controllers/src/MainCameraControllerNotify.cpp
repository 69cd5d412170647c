/*
 * Receives camera notifications and passes them on to the panel. Initialization and connection
 * states are stored and then announced by signals without arguments, so listeners read the stored
 * record. Auto-tracking properties arrive as a code with raw bytes; CamAutoTrackNotify() turns the
 * bytes into the record that belongs to the code and calls the tracking or the camera bridge, or
 * emits a signal for start and stop.
 */
#include <mainpanelcontrollers/MainCameraControllerNotify.h>

#include <mainpanelcontrollers/UIEventBridges.h>

#include <cmnfw/Singleton.h>
#include <payload/CameraCtrlPropId.h>

#include <QMetaType>

#include <cstring>

namespace {
LazySingleton<MainCameraControllerNotify> gInstance;

// The value of a property as the library's record, when the bytes are exactly that record.
template <class T> bool valueOf(const CameraCtrl::tagCamProp& p, T& out) {
    // Both the stated length and the bytes present must equal the record's size. A start point
    // with length 12 but only 8 bytes is refused, out stays untouched and the caller skips the
    // property.
    if (p.length != static_cast<int>(sizeof(T)) || p.data.size() != sizeof(T))
        return false;
    // Copying the bytes avoids reading the record through a pointer that may not be aligned for
    // it.
    std::memcpy(&out, p.data.data(), sizeof(T));
    return true;
}

// The flag is not passed on, but it has to stay: without it the record would be 8 bytes and
// valueOf() would refuse the 12 that arrive.
struct StartPoint {
    float x;
    float y;
    int32_t flag;
};
static_assert(sizeof(StartPoint) == 12, "the start point travels as 12 bytes");
// These sizes are part of the exchange format. A changed field or padding stops the build here,
// where otherwise valueOf() would reject each such property at run time.
static_assert(sizeof(PtzTracker::AutoTrackingInitParameter) == 44, "tracker init record");
static_assert(sizeof(PtzTracker::AutoTrackingSettingParameter) == 16, "tracker setting record");
static_assert(sizeof(PtzTracker::AutoTrackingRunParameter) == 44, "tracker run record");
static_assert(sizeof(CameraControl::CameraSettingParameter) == 32, "camera setting record");
static_assert(sizeof(CameraControl::CameraRunParameter) == 20, "camera run record");
static_assert(sizeof(CameraControl::CameraReceiveParameter) == 4, "camera receive record");
} // namespace

IMainCameraControllerNotify* IMainCameraControllerNotify::getInstance() {
    return MainCameraControllerNotify::getInstance();
}

void IMainCameraControllerNotify::clearInstance() {
    MainCameraControllerNotify::clearInstance();
}

MainCameraControllerNotify* MainCameraControllerNotify::getInstance() {
    return gInstance.get([] { return new MainCameraControllerNotify(); });
}

void MainCameraControllerNotify::clearInstance() {
    gInstance.reset();
}

MainCameraControllerNotify::MainCameraControllerNotify() {
    // The name int32_t is registered so that queued signals that spell their argument this way can
    // be delivered.
    qRegisterMetaType<int32_t>("int32_t");
    // Until the first notification, -1 stands for no client and no camera, so readers of the
    // stored states don't take them for a real camera's.
    mInitStatus.clientID = -1;
    mInitStatus.camID = -1;
    mInitStatus.isAllDone = false;
    mInitStatus.isInitResult = 0;
    mInitStatus.isNotReady = 0;
    mConnectionStatus.clientID = -1;
    mConnectionStatus.camID = -1;
    mConnectionStatus.isDisconnected = 0;
}

void MainCameraControllerNotify::CamInitStatusNotify(CameraCtrl::tagCamInitStatus status) {
    // The state is stored before the signal, which carries no data, so a slot reading it gets the
    // new value.
    mInitStatus = status;
    emit signalCamInitStatusNotify();
}

void MainCameraControllerNotify::CamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) {
    mConnectionStatus = status;
    emit signalCamConnectStatusNotify();
}

void MainCameraControllerNotify::getClientID(int clientID) {
    mClientID = clientID;
    emit signalSendClientID(clientID);
}

void MainCameraControllerNotify::CamAutoTrackNotify(CameraCtrl::tagCamProp p) {
    using namespace CameraCtrl;
    UIEventToATE& ate = UIEventToATE::GetInstance();
    UIEventToCamera& cam = UIEventToCamera::GetInstance();
    // A code that is not listed, or a value of the wrong size, is ignored without a reply.
    switch (p.propertyCode) {
    case S_ATE_AT_INIT_PARAM: {
        PtzTracker::AutoTrackingInitParameter v;
        if (valueOf(p, v))
            ate.setInitParamter(v);
        break;
    }
    case S_ATE_AT_START: {
        StartPoint v;
        if (valueOf(p, v))
            ate.setVidodPoint(v.x, v.y);
        break;
    }
    // Stop carries no value, so the code alone triggers it; ATE_CC_REACHED and the two AT_NOTIFY
    // codes work the same way.
    case ATE_AT_STOP:
        ate.stop();
        break;
    case E_ATE_AT_INPUT_ID: {
        // Enum properties travel as a 4-byte integer and are cast to the bridge's type only after
        // the size check.
        int32_t v;
        if (valueOf(p, v))
            ate.setInputId(static_cast<PtzTracker::AutoTrackingInputSource>(v));
        break;
    }
    case E_ATE_AT_TRACKING_MODE: {
        int32_t v;
        if (valueOf(p, v))
            ate.changeMode(static_cast<PtzTracker::AutoTrackingMode>(v));
        break;
    }
    case S_ATE_AT_SETTING_PARAM: {
        PtzTracker::AutoTrackingSettingParameter v;
        if (valueOf(p, v))
            ate.setUserParamter(v);
        break;
    }
    case S_ATE_AT_RUN_PARAM: {
        PtzTracker::AutoTrackingRunParameter v;
        if (valueOf(p, v))
            ate.setRunParameter(v);
        break;
    }
    case S_ATE_CC_SETTING_PARAM: {
        CameraControl::CameraSettingParameter v;
        if (valueOf(p, v))
            cam.setUserParamter(v);
        break;
    }
    case S_ATE_CC_RUN_PARAM: {
        CameraControl::CameraRunParameter v;
        if (valueOf(p, v))
            cam.setRunParameter(v);
        break;
    }
    case E_ATE_CC_CAM_TYPE: {
        int32_t v;
        if (valueOf(p, v))
            cam.setCameraType(static_cast<CameraControl::CAMERA_TYPE>(v));
        break;
    }
    case S_ATE_CC_RECEIVE_PARAM: {
        CameraControl::CameraReceiveParameter v;
        if (valueOf(p, v))
            cam.setReceiveParameter(v);
        break;
    }
    case ATE_CC_REACHED:
        cam.setIsReached(true);
        break;
    // Start and stop notices report the tracker's state, so they go out as one signal with true or
    // false and do not reach the bridges.
    case AT_NOTIFY_START:
        emit signalAutoTrackingRun(true);
        break;
    case AT_NOTIFY_STOP:
        emit signalAutoTrackingRun(false);
        break;
    default:
        break;
    }
}
