#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>
#include <svchardware/HardwareReceivers.h>
#include <svchardware/IHardwareControlThread.h>

#include "CameraCommandReceiverLocalProxy.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/ISystemSetup.h>

#include <cstring>
#include <syslog.h>

namespace T = CameraCommandType;

namespace {
LazySingleton<CameraDevicesController> gCamera;
std::atomic<ICameraDevicesController*> gCameraReplacement{nullptr};
std::mutex gSetupMutex;
std::function<bool()> gPowerControlAuto;
std::function<int(int*)> gAutoTracking;

ISystemSetup* systemSetup() {
    IDataListManager* d = IDataListManager::getInstance();
    return d ? d->getSystemSetupInstance() : nullptr;
}
} // namespace

namespace CameraSetup {
bool powerControlAuto() {
    {
        std::lock_guard<std::mutex> lock(gSetupMutex);
        if (gPowerControlAuto)
            return gPowerControlAuto();
    }
    ISystemSetup* s = systemSetup();
    return s && s->getPowerControlAuto();
}
void setPowerControlAutoForTest(std::function<bool()> source) {
    std::lock_guard<std::mutex> lock(gSetupMutex);
    gPowerControlAuto = std::move(source);
}
void setAutoTrackingForTest(std::function<int(int*)> source) {
    std::lock_guard<std::mutex> lock(gSetupMutex);
    gAutoTracking = std::move(source);
}
int autoTrackingCamera(int* portOut) {
    {
        std::lock_guard<std::mutex> lock(gSetupMutex);
        if (gAutoTracking)
            return gAutoTracking(portOut);
    }
    ISystemSetup* s = systemSetup();
    if (!s)
        return -1;
    const int port = s->getAutoTrackingPortNumber();
    if (portOut)
        *portOut = port;
    if (port >= 6 || port < 0)
        return -1;
    const int camera = static_cast<int>(s->getRemoteControl(port));
    return camera >= 1 && camera <= 7 ? camera : -1;
}
} // namespace CameraSetup

ICameraDevicesController* ICameraDevicesController::getInstance() {
    if (ICameraDevicesController* r = gCameraReplacement.load(std::memory_order_acquire))
        return r;
    return gCamera.get([] { return new CameraDevicesController(); });
}
void ICameraDevicesController::cleanUp() {
    gCamera.reset();
}
void ICameraDevicesController::setInstanceForTest(ICameraDevicesController* r) {
    gCameraReplacement.store(r, std::memory_order_release);
}

CameraDevicesController::CameraDevicesController() {
    mSink = [](HardwareControlCommand* c) {
        if (IHardwareControlThread* t = IHardwareControlThread::getInstance())
            t->addCameraCommand(c);
        else
            delete c;
    };
}

CameraDevicesController::~CameraDevicesController() {
    if (mReceiver) {
        mReceiver->unregisterReceiver();
        delete mReceiver;
    }
}

const char* CameraDevicesController::getCameraTypeName(int type) {
    static const char* const kNames[] = {"INVALID", "KMR-2", "KMR-3", "KMR-4",  "KMR-1",
                                         "LDX-2",   "LDX-1", "TVQ-1", "UNKNOWN"};
    return type >= 0 && type <= 8 ? kNames[type] : "----------";
}

bool CameraDevicesController::initialize() {
    if (mInitialized)
        return true;
    void* out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kCameraReceiverId, &out);
    mReceiver = static_cast<ICameraCommandReceiver*>(out);
    if (!mReceiver)
        return false;
    mReceiver->registerReceiver(this);
    mInitialized = true;
    return true;
}

bool CameraDevicesController::makeCmdPackage(int type, const unsigned char* body, int n) {
    CameraControlCommand* c = CameraCommandMaker::createCommandFromBuf(type, body, n);
    if (!c)
        return false;
    mSink(c);
    return true;
}

#define QUEUE(type, call)                                                                                    \
    do {                                                                                                     \
        unsigned char body[32] = {};                                                                         \
        int n = 0;                                                                                           \
        if (!(call) || n <= 0)                                                                               \
            return false;                                                                                    \
        return makeCmdPackage(type, body, n);                                                                \
    } while (0)

using M = CameraCmdMaker;

bool CameraDevicesController::setCameraPowerStatus(int c, bool on) {
    QUEUE(on ? T::PowerOn : T::PowerOff, M::makePowerStatusCmd(body, n, c, on));
}
bool CameraDevicesController::setZoomLevel(int c, int s) {
    QUEUE(T::ZoomLevel, M::makeZoomCmd(body, n, c, s));
}
bool CameraDevicesController::setFocusLevel(int c, int s) {
    QUEUE(T::FocusLevel, M::makeFocusCmd(body, n, c, s));
}
bool CameraDevicesController::setFocusAuto(int c, bool on) {
    QUEUE(T::FocusMode, M::makeFocusAuto(body, n, c, on));
}
bool CameraDevicesController::setIrisAuto(int c, bool on) {
    QUEUE(T::AEMode, M::makeIrisAuto(body, n, c, on));
}
bool CameraDevicesController::setIrisLevel(int c, int d) {
    QUEUE(T::IrisLevel, M::makeIrisCmd(body, n, c, d));
}
bool CameraDevicesController::setBackLight(int c, bool on) {
    QUEUE(T::BackLight, M::makeBackLightCmd(body, n, c, on));
}
bool CameraDevicesController::setAWBStatus(int c, bool go) {
    QUEUE(T::WBOnePushTrigger, M::makeAWBOnePushCmd(body, n, c, go));
}
bool CameraDevicesController::setRGainLevel(int c, int v) {
    QUEUE(T::RGainLevel, M::makeRGainCmd(body, n, c, v));
}
bool CameraDevicesController::setBGainLevel(int c, int v) {
    QUEUE(T::BGainLevel, M::makeBGainCmd(body, n, c, v));
}
bool CameraDevicesController::setPanAndTilt(int c, int pd, int ps, int td, int ts) {
    QUEUE(T::PanTiltDrive, M::makePanAndTiltCmd(body, n, c, pd, ps, td, ts));
}
bool CameraDevicesController::resetPanAndTilt(int c) {
    QUEUE(T::PanTiltDrive, M::makePanAndTiltReset(body, n, c));
}
bool CameraDevicesController::setPanReverse(int c, bool r) {
    QUEUE(T::PanReverse, M::makePanReverse(body, n, c, r));
}
bool CameraDevicesController::setTiltReverse(int c, bool r) {
    QUEUE(T::TiltReverse, M::makeTiltReverse(body, n, c, r));
}
bool CameraDevicesController::setTallyStatus(int c, bool on) {
    QUEUE(T::Tally, M::makeTallyStatusCmd(body, n, c, on));
}
bool CameraDevicesController::saveCameraSnapShot(int c, int num) {
    QUEUE(T::SnapShot, M::makeSnapShotSave(body, n, c, num - 1));
}
bool CameraDevicesController::delCameraSnapShot(int c, int num) {
    QUEUE(T::SnapShot, M::makeSnapShotDelete(body, n, c, num - 1));
}
bool CameraDevicesController::selectCameraSnapShotAndInquiry(int c, int num) {
    mLastSnapShot = num;
    try {
        unsigned char body[32] = {};
        int n = 0;
        if (!M::makeSnapShotSelect(body, n, c, num - 1))
            return false;
        makeCmdPackage(T::SelectSnapShot, body, n);
    } catch (...) {
    }
    return true;
}
bool CameraDevicesController::ifClear(int c) {
    QUEUE(T::Init_IfClear, M::makeIFClearCmd(body, n, c));
}
bool CameraDevicesController::ifClearBroadcast() {
    QUEUE(T::Init_IfClear, M::makeIFClearBroadcastCmd(body, n));
}
bool CameraDevicesController::addressSet() {
    QUEUE(T::Init_AddressSet, M::makeAddressSetCmd(body, n));
}
bool CameraDevicesController::inquiryWhiteBalanceColorLevel(int c) {
    QUEUE(T::Inq_WhiteColorLevel, M::makeColorInquiryCmd(body, n, c));
}

bool CameraDevicesController::setWhiteBalance(int c, CameraCtrl::emWhiteBalance wb) {
    unsigned char body[32] = {};
    int n = 0;
    if (!M::makeWhiteBalanceCmd(body, n, c, wb))
        return false;
    if (wb != CameraCtrl::WB_MANUAL)
        return makeCmdPackage(T::WBMode, body, n);
    // A camera of type 4 reads the manual gains only once it is in manual mode.
    if (getCameraType(c) == 4) {
        makeCmdPackage(T::WBMode, body, n);
        return inquiryWhiteBalanceColorLevel(c);
    }
    inquiryWhiteBalanceColorLevel(c);
    return makeCmdPackage(T::WBMode, body, n);
}

bool CameraDevicesController::setAllCameraTallyOFF() {
    for (int c = 1; c <= 7; ++c)
        if (!setTallyStatus(c, false))
            return false;
    return true;
}

bool CameraDevicesController::setPanTiltLimit(int c, bool isKMR, bool panReverse,
                                              const CameraCtrl::tagCamPanTiltLimitParam& p) {
    unsigned char body[8];
    const int32_t camera = c;
    std::memcpy(body, &camera, 4);
    body[4] = isKMR ? 1 : 0;
    body[5] = panReverse ? 1 : 0;
    body[6] = p.clear;
    body[7] = p.corner;
    return makeCmdPackage(T::PanTiltLimit, body, sizeof body);
}

void CameraDevicesController::notify(const CamMessage::tagCamMessage& m) {
    CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
}

void CameraDevicesController::initializeDeviceCamera() {
    LOG_EVENT(Module_CAMERA, 200,
              L"CameraDevicesController::initializeDeviceCamera Enter, Camera start initialize", LOG_INFO);
    for (int c = 1; c <= 7; ++c) {
        mCamInfo[c] = {};
        CamMessage::tagCamMessage m{};
        m.type = 2;
        m.camID = static_cast<uint32_t>(c);
        notify(m);
    }
    ifClearBroadcast();
    addressSet();
    for (int c = 1; c <= 7; ++c) {
        unsigned char body[32] = {};
        int n = 0;
        if (M::makeDeviceTypeInquiryCmd(body, n, c))
            makeCmdPackage(T::Init_Inq_Version, body, n);
        if (M::makePowerStatusInquiryCmd(body, n, c))
            makeCmdPackage(T::Init_Inq_Power, body, n);
        if (M::makePanTiltStatusInquiryCmd(body, n, c))
            makeCmdPackage(T::Init_Inq_PanTiltStatus, body, n);
    }
}

void CameraDevicesController::resetCamera(int c, const CameraCtrl::tagCameraSettingCamera& s) {
    initializeDeviceCamera();
    setBackLight(c, s.bIsBackLightOn);
    setFocusAuto(c, s.bIsFocusAuto);
    setIrisAuto(c, s.bIsIrisAuto);
    setPanReverse(c, s.bIsPanReverse);
    setTiltReverse(c, s.bIsTiltReverse);
    setWhiteBalance(c, s.eWBMode);
    if (s.eWBMode == CameraCtrl::WB_MANUAL) {
        setRGainLevel(c, s.iRGainLevel);
        setBGainLevel(c, s.iBGainLevel);
    }
}

void CameraDevicesController::OnCameraInitMsgReceived(HardwareCommandDefine::tagHardwareCommand& r) {
    const unsigned char* p = r.packet + kCameraBodyOffset;
    switch (r.iType) {
    case T::Init_Inq_Version: {
        CamMessage::tagCamInfo info{};
        CameraMsgParser::ParseVersion(info, p);
        if (info.camID <= 7)
            mCamInfo[info.camID] = info;
        break;
    }
    case T::Init_Inq_Power: {
        CamMessage::tagCamPowerStatus s{};
        mInitPowerOn = CameraMsgParser::ParseCameraPowerStatus(s, p) && s.isPowerOn;
        break;
    }
    case T::Init_Inq_PanTiltStatus: {
        CamMessage::tagCamInitInfo i{};
        CameraMsgParser::ParsePanTiltStatus(i, p);
        if (i.isInitOver)
            InitDeviceFinishNotify(i.camID);
        break;
    }
    default:
        break;
    }
}

void CameraDevicesController::InitDeviceFinishNotify(unsigned a) {
    if (a == 8) {
        for (int c = 1; c <= 7; ++c) {
            mCamInfo[c] = {};
            CamMessage::tagCamMessage m{};
            m.type = 3;
            m.camID = static_cast<uint32_t>(c);
            m.isOn = false;
            notify(m);
            LOG_EVENT(Module_CAMERA, 40,
                      L"Camera initialize finish, cameraID = " + std::to_wstring(c) +
                          L", Camera connect = false",
                      LOG_INFO);
        }
        setCamPowerOffFinish();
        return;
    }
    if (a > 7)
        return;
    if (mInitPowerOn) {
        for (int type = T::Init_Inq_BackLight; type <= T::Init_Inq_ColorLevel; ++type) {
            unsigned char body[32] = {};
            int n = 0;
            bool ok = false;
            switch (type) {
            case T::Init_Inq_BackLight:
                ok = M::makeBackLightInquiryCmd(body, n, a);
                break;
            case T::Init_Inq_FocusMode:
                ok = M::makeFocusAutoInquiryCmd(body, n, a);
                break;
            case T::Init_Inq_AEMode:
                ok = M::makeIrisAutoInquiryCmd(body, n, a);
                break;
            case T::Init_Inq_PanReverse:
                ok = M::makePanReverseInquiryCmd(body, n, a);
                break;
            case T::Init_Inq_TiltReverse:
                ok = M::makeTiltReverseInquiryCmd(body, n, a);
                break;
            case T::Init_Inq_WBMode:
                ok = M::makeWhiteBalanceInquiryCmd(body, n, a);
                break;
            default:
                ok = M::makeColorInquiryCmd(body, n, a);
                break;
            }
            if (ok)
                makeCmdPackage(type, body, n);
        }
    }
    CamMessage::tagCamMessage m{};
    m.type = 3;
    m.camID = a;
    m.isOn = mInitPowerOn;
    notify(m);
}

void CameraDevicesController::onCameraWhiteBalanceNotify(const unsigned char* p) {
    if (CameraMsgParser::ParseColorLevel(&mSettingMsg, p, 0)) {
        if (getCameraType(static_cast<int>(mSettingMsg.camID)) != 4) {
            setRGainLevel(static_cast<int>(mSettingMsg.camID), mSettingMsg.rGain);
            setBGainLevel(static_cast<int>(mSettingMsg.camID), mSettingMsg.bGain);
        }
        mSettingMsg.type = 5;
        notify(mSettingMsg);
    }
    mSettingMsg = {};
}

void CameraDevicesController::OnCameraSettingMsgReceived(HardwareCommandDefine::tagHardwareCommand& r) {
    const unsigned char* p = r.packet + kCameraBodyOffset;
    switch (r.iType) {
    case T::Inq_WhiteColorLevel:
        onCameraWhiteBalanceNotify(p);
        return;
    case T::Inq_BackLight:
    case T::Init_Inq_BackLight:
        CameraMsgParser::ParseBackLight(&mSettingMsg, p, 0);
        return;
    case T::Inq_FocusMode:
    case T::Init_Inq_FocusMode:
        CameraMsgParser::ParseFocusAuto(&mSettingMsg, p, 0);
        return;
    case T::Inq_AEMode:
    case T::Init_Inq_AEMode:
        CameraMsgParser::ParseIrisAuto(&mSettingMsg, p, 0);
        return;
    case T::Inq_PanReverse:
    case T::Init_Inq_PanReverse:
        CameraMsgParser::ParsePanReverse(&mSettingMsg, p, 0);
        return;
    case T::Inq_TiltReverse:
    case T::Init_Inq_TiltReverse:
        CameraMsgParser::ParseTiltReverse(&mSettingMsg, p, 0);
        return;
    case T::Inq_WBMode:
    case T::Init_Inq_WBMode:
        CameraMsgParser::ParseWhiteBalance(&mSettingMsg, p, 0);
        return;
    case T::Inq_ColorLevel:
    case T::Init_Inq_ColorLevel:
        mSettingMsg.extra = r.iType == T::Inq_ColorLevel ? mLastSnapShot : -1;
        if (CameraMsgParser::ParseColorLevel(&mSettingMsg, p, 0)) {
            mSettingMsg.type = 4;
            notify(mSettingMsg);
        }
        mSettingMsg = {};
        return;
    default:
        return;
    }
}

void CameraDevicesController::OnCamMsgReceived(CamMessage::tagCamMessage m) {
    if (m.camID == 8) {
        for (int c = 1; c <= 7; ++c) {
            mCamInfo[c] = {};
            CamMessage::tagCamMessage lost{};
            lost.type = 0;
            lost.camID = static_cast<uint32_t>(c);
            notify(lost);
        }
        setCamPowerOffFinish();
        return;
    }
    // Only a connection notice (type 0) carries the on flag; other kinds carry their own record in its
    // place (an auto-tracking notice's bytes), which must not be read as a flag.
    if (m.type == 0 && m.camID <= 7 && !m.isOn)
        mCamInfo[m.camID] = {};
    notify(m);
}

void CameraDevicesController::OnCameraActionMsgReceived(HardwareCommandDefine::tagHardwareCommand& r) {
    try {
        if (r.iType == T::PowerOff) {
            std::lock_guard<std::mutex> lock(mPowerOffMutex);
            if (mPowerOffCount > 0 && --mPowerOffCount == 0) {
                mWaitingPowerOff = false;
                mPowerOffCond.notify_all();
            }
        } else if (r.iType == T::WBOnePushTrigger) {
            CameraCtrl::tagCamActionStatus s;
            s.camID = 0;
            s.actionStatus = 2;
            CameraNotifyCenter::GetInstance().OnCamActionStatus(s);
        }
    } catch (...) {
    }
}

int CameraDevicesController::getCameraType(int index) {
    return index >= 0 && index <= 7 ? mCamInfo[index].camType : 0;
}

void CameraDevicesController::setCamPowerOffFinish() {
    std::lock_guard<std::mutex> lock(mPowerOffMutex);
    mWaitingPowerOff = false;
    mPowerOffCond.notify_all();
}

void CameraDevicesController::setCamPowerOffStart() {
    if (!CameraSetup::powerControlAuto())
        return;
    std::unique_lock<std::mutex> lock(mPowerOffMutex);
    int count = 0;
    for (int c = 1; c <= 7; ++c) {
        if (!CameraNotifyCenter::GetInstance().IsCameraConnected(static_cast<unsigned>(c)))
            continue;
        if (count == 0)
            mWaitingPowerOff = true;
        ++mPowerOffCount;
        lock.unlock();
        const bool queued = setCameraPowerStatus(c, false);
        lock.lock();
        if (queued)
            ++count;
        else
            --mPowerOffCount;
    }
    if (count == 0) {
        mWaitingPowerOff = false;
        return;
    }
    // Bounded: a drive that never runs must not hold up the shutdown past the delayed power-off.
    if (!mPowerOffCond.wait_for(lock, mPowerOffBound, [this] { return !mWaitingPowerOff; }))
        LOG_EVENT(Module_CAMERA, 200, L"CameraDevicesController::setCamPowerOffStart, wait bound reached",
                  LOG_INFO);
    mWaitingPowerOff = false;
    mPowerOffCount = 0;
}

void CameraDevicesController::setAutoTrackCommand(const CameraAutoTrackCommand& command) {
    if (IHardwareControlThread* t = IHardwareControlThread::getInstance())
        t->setAutoTrackCommand(command);
}

void CameraDevicesController::putCameraInfoLog() {
    for (int c = 1; c <= 7; ++c) {
        const auto& i = mCamInfo[c];
        LOG_EVENT(LOG_INFO, "Camera", 200,
                  "CAM_VERSION: camID=%d, isConnect=%d, type=%-10.10s, VenderID=%04x, ModelID=%04x, "
                  "ROMRevision=%04x, MaxSocket=%02x",
                  c, i.camID != 0 ? 1 : 0, getCameraTypeName(i.camType), i.vendorID, i.modelID, i.romVersion,
                  i.maxSocket);
    }
}
