// The camera command family: command types, the queued camera command and its queue, the command
// maker, the receiver of camera results (object 10000) and the camera devices controller.
#pragma once

#include <svchardware/CameraCmdMaker.h>
#include <svchardware/HardwareControlCommand.h>

#include <payload/AudioDeviceReturn.h>
#include <payload/CameraCtrl.h>

#include <cstdint>
#include <functional>

namespace CameraCommandType {
enum : int {
    None = 0,
    Init_IfClear = 1,
    Init_AddressSet = 2,
    Init_Inq_Version = 3,
    Init_Inq_Power = 4,
    Init_Inq_PanTiltStatus = 5,
    Init_Inq_BackLight = 6,
    Init_Inq_FocusMode = 7,
    Init_Inq_AEMode = 8,
    Init_Inq_PanReverse = 9,
    Init_Inq_TiltReverse = 10,
    Init_Inq_WBMode = 11,
    Init_Inq_ColorLevel = 12,
    Init_Inq_PowerRecheck = 13,
    PowerOn = 14,
    PowerOff = 15,
    SnapShot = 16,
    SelectSnapShot = 17,
    Tally = 18,
    Inq_Power = 19,
    Inq_Power_NoLog = 20,
    PanTiltDrive = 22,
    BackLight = 23,
    ZoomLevel = 24,
    FocusMode = 25,
    FocusLevel = 26,
    AEMode = 27,
    IrisLevel = 28,
    WBOnePushTrigger = 29,
    PanReverse = 30,
    TiltReverse = 31,
    WBMode = 32,
    RGainLevel = 33,
    BGainLevel = 34,
    PanTiltLimit = 35,
    Inq_BackLight = 36,
    Inq_FocusMode = 37,
    Inq_AEMode = 38,
    Inq_PanReverse = 39,
    Inq_TiltReverse = 40,
    Inq_WBMode = 41,
    Inq_ColorLevel = 42,
    Inq_WhiteColorLevel = 43,
    Inq_ZoomPos = 44,
    Inq_PanTiltStatus = 45,
    Inq_PanTiltPosition = 46,
    Inq_ImgFlip = 47,
};
} // namespace CameraCommandType

// The body of a camera packet inside its switcher-board frame.
constexpr int kCameraBodyOffset = 9;

class CameraControlCommand : public HardwareControlCommand {
public:
    void execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) override;
    static const char* GetName(int type);
    const unsigned char* body() const {
        return mData ? reinterpret_cast<const unsigned char*>(mData) + kCameraBodyOffset : nullptr;
    }
};

class CameraCommandInvoke : public CommandInvoke {
public:
    static bool isFilterTargetCommand(int type) { return type > 21; }
    bool executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field) override;
    void filterCommand(HardwareControlCommand* incoming) override;
};

class CameraCommandMaker {
public:
    // Takes the packet record (allocated with new).
    static CameraControlCommand* createCommand(int type, _MCSCommonProtocol* packet, int length);
    static CameraControlCommand* createCommandFromBuf(int type, const unsigned char* body, int n);
    static CameraControlCommand* cloneCommand(const HardwareControlCommand* command);
    static CameraControlCommand* createInquiryCommand(int type, int camera);
    static CameraControlCommand* createPanTiltLimitClearCommand(int camera, int position, bool fiveDigit);
    static CameraControlCommand* createPanTiltLimitSetCommand(int camera, int position, unsigned pan,
                                                              unsigned tilt, bool fiveDigit);
    static CameraControlCommand* createPanTiltRelativeCommandForAutoTrack(int camera, unsigned pan,
                                                                          unsigned tilt, unsigned speed,
                                                                          bool fiveDigit);
    static CameraControlCommand* createPanTiltDriveCommandForAutoTrack(int camera, int pan, int tilt);
    static CameraControlCommand* createPowerCommand(int camera, bool on);
};

// An auto-tracking request from the camera controller service to the camera drive (28 bytes).
struct CameraAutoTrackCommand {
    int32_t kind = 0; // 1 start, 2 stop, 3 engine camera command, 4 engine stopped
    union {
        struct {
            int32_t camera;
            bool isKMR;
            bool isTrackingOn;
            int32_t value1;
            int32_t value2;
            bool startFlag;
        } start;
        struct {
            int32_t request; // 1 relative move, 2 or 3 continuous drive
            int32_t panPosition;
            int32_t tiltPosition;
            int32_t speed;
            int32_t panSpeed;
            int32_t tiltSpeed;
        } engine;
    } u{};
};
static_assert(sizeof(CameraAutoTrackCommand) == 28, "auto-tracking request size");

// A notice of the auto-tracking drive (16 bytes).
struct tagCameraAutoTrackNotify {
    int32_t id = 0; // 1 StartNotify ... 6 EngineSetIsReached
    int32_t values[3] = {0, 0, 0};
};
static_assert(sizeof(tagCameraAutoTrackNotify) == 16, "auto-tracking notice size");

class ICameraDevicesController;
