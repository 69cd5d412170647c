#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>
#include <svchardware/HardwareReceivers.h>
#include <svchardware/ZQMCmdMaker.h>

#include "CameraCommandReceiverAdapter.h"
#include "CameraCommandReceiverLocalProxy.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <cstring>
#include <syslog.h>

// ---- commands

const char* CameraControlCommand::GetName(int type) {
    static const char* const kNames[] = {"None",
                                         "Init_IfClear",
                                         "Init_AddressSet",
                                         "Init_Inq_Version",
                                         "Init_Inq_Power",
                                         "Init_Inq_PanTiltStatus",
                                         "Init_Inq_BackLight",
                                         "Init_Inq_FocusMode",
                                         "Init_Inq_AEMode",
                                         "Init_Inq_PanReverse",
                                         "Init_Inq_TiltReverse",
                                         "Init_Inq_WBMode",
                                         "Init_Inq_ColorLevel",
                                         "Init_Inq_PowerRecheck",
                                         "PowerOn",
                                         "PowerOff",
                                         "SnapShot",
                                         "SelectSnapShot",
                                         "Tally",
                                         "Inq_Power",
                                         "Inq_Power_NoLog",
                                         nullptr,
                                         "PanTiltDrive",
                                         "BackLight",
                                         "ZoomLevel",
                                         "FocusMode",
                                         "FocusLevel",
                                         "AEMode",
                                         "IrisLevel",
                                         "WBOnePushTrigger",
                                         "PanReverse",
                                         "TiltReverse",
                                         "WBMode",
                                         "RGainLevel",
                                         "BGainLevel",
                                         nullptr,
                                         "Inq_BackLight",
                                         "Inq_FocusMode",
                                         "Inq_AEMode",
                                         "Inq_PanReverse",
                                         "Inq_TiltReverse",
                                         "Inq_WBMode",
                                         "Inq_ColorLevel",
                                         "Inq_WhiteColorLevel",
                                         "Inq_ZoomPos",
                                         "Inq_PanTiltStatus",
                                         "Inq_PanTiltPosition",
                                         "Inq_ImgFlip"};
    if (type < 0 || type >= static_cast<int>(sizeof kNames / sizeof kNames[0]) || !kNames[type])
        return "Unknown";
    return kNames[type];
}

void CameraControlCommand::execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) {
    if (!mData) {
        LOG_EVENT(Module_CAMERA, 310, L"CameraControlCommand::execute Leave", LOG_WARNING);
        return;
    }
    if (!control)
        return;
    if (mType != CameraCommandType::Inq_Power_NoLog)
        LOG_EVENT(std::string("Camera"), 243, "Cam -> " + CommonFunction::cameraCommandToString(body()),
                  LOG_INFO);
    // The card library reorders the packet's bytes in place; the copy restores it for a resend.
    _MCSCommonProtocol copy;
    std::memcpy(&copy, mData, sizeof copy);
    control->SetCameraControl(mData, static_cast<int>(mDataSize));
    std::memcpy(mData, &copy, sizeof copy);
}

bool CameraCommandInvoke::executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool) {
    HardwareControlCommand* front = getFront();
    if (!front)
        return true;
    front->execute(control);
    return false;
}

void CameraCommandInvoke::filterCommand(HardwareControlCommand* incoming) {
    if (!incoming || !isFilterTargetCommand(incoming->mType) || mCommands.size() < 2)
        return;
    auto it = mCommands.begin() + 1;
    while (it != mCommands.end()) {
        if ((*it)->mType == incoming->mType) {
            delete *it;
            it = mCommands.erase(it);
        } else {
            ++it;
        }
    }
}

CameraControlCommand* CameraCommandMaker::createCommand(int type, _MCSCommonProtocol* packet, int length) {
    auto* c = new CameraControlCommand;
    c->mType = type;
    c->mData = packet;
    c->mDataSize = length > 0 ? static_cast<uint32_t>(length) : 0;
    return c;
}

CameraControlCommand* CameraCommandMaker::createCommandFromBuf(int type, const unsigned char* body, int n) {
    auto* packet = new _MCSCommonProtocol();
    std::memset(packet, 0, sizeof *packet);
    int length = 0;
    if (!ZQMCmdMaker::makeCameraCmd(packet, length, body, n)) {
        delete packet;
        return nullptr;
    }
    return createCommand(type, packet, length);
}

CameraControlCommand* CameraCommandMaker::cloneCommand(const HardwareControlCommand* command) {
    if (!command)
        return nullptr;
    _MCSCommonProtocol* packet = nullptr;
    if (command->mData) {
        packet = new _MCSCommonProtocol();
        std::memcpy(packet, command->mData, sizeof *packet);
    }
    return createCommand(command->mType, packet, static_cast<int>(command->mDataSize));
}

CameraControlCommand* CameraCommandMaker::createInquiryCommand(int type, int camera) {
    namespace T = CameraCommandType;
    unsigned char body[16] = {};
    int n = 0;
    bool ok = false;
    switch (type) {
    case T::Init_Inq_PowerRecheck:
    case T::Inq_Power:
    case T::Inq_Power_NoLog:
        ok = CameraCmdMaker::makePowerStatusInquiryCmd(body, n, camera);
        break;
    case T::Inq_BackLight:
        ok = CameraCmdMaker::makeBackLightInquiryCmd(body, n, camera);
        break;
    case T::Inq_FocusMode:
        ok = CameraCmdMaker::makeFocusAutoInquiryCmd(body, n, camera);
        break;
    case T::Inq_AEMode:
        ok = CameraCmdMaker::makeIrisAutoInquiryCmd(body, n, camera);
        break;
    case T::Inq_PanReverse:
        ok = CameraCmdMaker::makePanReverseInquiryCmd(body, n, camera);
        break;
    case T::Inq_TiltReverse:
        ok = CameraCmdMaker::makeTiltReverseInquiryCmd(body, n, camera);
        break;
    case T::Inq_WBMode:
        ok = CameraCmdMaker::makeWhiteBalanceInquiryCmd(body, n, camera);
        break;
    case T::Inq_ColorLevel:
    case T::Inq_WhiteColorLevel:
        ok = CameraCmdMaker::makeColorInquiryCmd(body, n, camera);
        break;
    case T::Inq_ZoomPos:
        ok = CameraCmdMaker::makeZoomPosInquiryCmd(body, n, camera);
        break;
    case T::Inq_PanTiltStatus:
        ok = CameraCmdMaker::makePanTiltStatusInquiryCmd(body, n, camera);
        break;
    case T::Inq_PanTiltPosition:
        ok = CameraCmdMaker::makePanTiltPositionInquiryCmd(body, n, camera);
        break;
    case T::Inq_ImgFlip:
        ok = CameraCmdMaker::makeImgFlipInquiryCmd(body, n, camera);
        break;
    default:
        break;
    }
    if (!ok || n <= 0)
        return nullptr;
    return createCommandFromBuf(type, body, n);
}

CameraControlCommand* CameraCommandMaker::createPanTiltLimitClearCommand(int camera, int position,
                                                                         bool five) {
    unsigned char body[32];
    int n = 0;
    CameraCmdMaker::makePanTiltLimitClear(body, n, camera, position, five);
    return createCommandFromBuf(0, body, n);
}
CameraControlCommand* CameraCommandMaker::createPanTiltLimitSetCommand(int camera, int position, unsigned pan,
                                                                       unsigned tilt, bool five) {
    unsigned char body[32];
    int n = 0;
    CameraCmdMaker::makePanTiltLimitSet(body, n, camera, position, pan, tilt, five);
    return createCommandFromBuf(0, body, n);
}
CameraControlCommand* CameraCommandMaker::createPanTiltRelativeCommandForAutoTrack(int camera, unsigned pan,
                                                                                   unsigned tilt,
                                                                                   unsigned speed,
                                                                                   bool five) {
    unsigned char body[32];
    int n = 0;
    CameraCmdMaker::makePanAndTiltRelativeForAutoTrack(body, n, camera, pan, tilt, speed, five);
    return createCommandFromBuf(0, body, n);
}
CameraControlCommand* CameraCommandMaker::createPanTiltDriveCommandForAutoTrack(int camera, int pan,
                                                                                int tilt) {
    unsigned char body[32];
    int n = 0;
    CameraCmdMaker::makePanAndTiltDriveForAutoTrack(body, n, camera, pan, tilt);
    return createCommandFromBuf(0, body, n);
}
CameraControlCommand* CameraCommandMaker::createPowerCommand(int camera, bool on) {
    unsigned char body[16];
    int n = 0;
    CameraCmdMaker::makePowerStatusCmd(body, n, camera, on);
    return createCommandFromBuf(CameraCommandType::PowerOn, body, n);
}

// ---- the receiver behind 10000

namespace {

class CameraCommandReceiver : public ICameraCommandReceiver {
public:
    void registerReceiver(ICameraDevicesController* c) override { mController.store(c); }
    void unregisterReceiver() override { mController.store(nullptr); }
    void receiveCameraInit(HardwareCommandDefine::tagHardwareCommand* r) override {
        if (auto* c = mController.load(); c && r)
            c->OnCameraInitMsgReceived(*r);
    }
    void receiveCameraSetting(HardwareCommandDefine::tagHardwareCommand* r) override {
        if (auto* c = mController.load(); c && r)
            c->OnCameraSettingMsgReceived(*r);
    }
    void receiveCameraLinkStatus(HardwareCommandDefine::tagHardwareCommand* r) override {
        auto* c = mController.load();
        if (!c || !r)
            return;
        CamMessage::tagCamMessage m{};
        if (CameraMsgParser::Parse(&m, r->packet + kCameraBodyOffset, r->iLength - kCameraBodyOffset))
            c->OnCamMsgReceived(m);
    }
    void receiveCameraActionFinish(HardwareCommandDefine::tagHardwareCommand* r) override {
        if (auto* c = mController.load(); c && r)
            c->OnCameraActionMsgReceived(*r);
    }
    void receiveCameraAutoTrackNotify(tagCameraAutoTrackNotify* n) override {
        auto* c = mController.load();
        if (!c || !n)
            return;
        CamMessage::tagCamMessage m{};
        m.type = 6;
        m.camID = 0;
        static_assert(sizeof m - offsetof(CamMessage::tagCamMessage, isOn) >= sizeof *n, "notice fits");
        std::memcpy(&m.isOn, n, sizeof *n);
        c->OnCamMsgReceived(m);
    }

private:
    std::atomic<ICameraDevicesController*> mController{nullptr};
};

} // namespace

namespace CameraReceivers {
PTC::Adapter* makeAdapter() {
    auto* a = new CameraCommandReceiverAdapter(HardwareReceivers::kCameraReceiverId);
    a->setTarget(static_cast<ICameraCommandReceiver*>(new CameraCommandReceiver));
    return a;
}
void* makeReceiver() {
    return static_cast<ICameraCommandReceiver*>(new CameraCommandReceiver);
}
void* makeLocalProxy(PTC::ISender* sender) {
    auto* p = new CameraCommandReceiverLocalProxy(HardwareReceivers::kCameraReceiverId);
    p->setSender(sender);
    return static_cast<ICameraCommandReceiver*>(p);
}
} // namespace CameraReceivers

// ---- the notify centre

CameraNotifyCenter& CameraNotifyCenter::GetInstance() {
    static CameraNotifyCenter center;
    return center;
}

void CameraNotifyCenter::resetForTest() {
    std::lock_guard<std::mutex> lock(mClientsMutex);
    mClients.clear();
    mNextId = 0;
    mFirstPending = true;
    mInitializing = false;
    for (auto& c : mConnected)
        c = 0;
    mInitResults = 0;
}

void CameraNotifyCenter::registNotify(ICameraNotify* client) {
    if (!client)
        return;
    {
        std::lock_guard<std::mutex> lock(mClientsMutex);
        mClients[++mNextId] = client;
    }
    if (mFirstPending.exchange(false))
        if (ICameraDevicesController* c = ICameraDevicesController::getInstance())
            c->initializeDeviceCamera();
}

bool CameraNotifyCenter::IsCameraConnected(unsigned position) const {
    return position <= 7 && mConnected[position].load(std::memory_order_acquire) != 0;
}

void CameraNotifyCenter::OnCamMsgReceived(CamMessage::tagCamMessage m) {
    const bool known = m.camID <= 7;
    switch (m.type) {
    case 2:
        mInitResults = 0;
        mInitializing = true;
        if (known)
            mConnected[m.camID] = 0;
        break;
    case 3:
        ++mInitResults;
        if (known)
            mConnected[m.camID] = m.isOn ? 1 : 0;
        if (mInitResults > 6)
            mInitializing = false;
        break;
    case 0:
        if (m.isOn)
            return;
        if (known)
            mConnected[m.camID] = 0;
        break;
    default:
        break;
    }
    std::map<int, ICameraNotify*> clients;
    {
        std::lock_guard<std::mutex> lock(mClientsMutex);
        clients = mClients;
    }
    for (auto& [id, c] : clients)
        if (c)
            c->CamNotify(m);
}

void CameraNotifyCenter::OnCamActionStatus(CameraCtrl::tagCamActionStatus status) {
    std::map<int, ICameraNotify*> clients;
    {
        std::lock_guard<std::mutex> lock(mClientsMutex);
        clients = mClients;
    }
    for (auto& [id, c] : clients)
        if (c)
            c->CamActionNotify(status);
}
