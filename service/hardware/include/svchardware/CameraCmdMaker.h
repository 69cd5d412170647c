// The PTZ cameras' serial protocol (VISCA) as the back-end speaks it: the command templates, the
// encoders that fill a caller's buffer, the decoded reply records and the reply parsers. Every packet
// travels as the body of a camera-family switcher-board frame.
#pragma once

#include <payload/CameraCtrlWhiteBalance.h>

#include <cstdint>

namespace CamMessage {

// One decoded camera reply (32 bytes). type is set by the users (message kinds of the notice path).
struct tagCamMessage {
    uint32_t type;
    uint32_t camID;
    bool isOn; // power, back light or link, by the reply
    bool isFocusAuto;
    bool isIrisAuto;
    bool isPanReverse;
    bool isTiltReverse;
    uint32_t wbMode; // CameraCtrl::emWhiteBalance values
    int32_t rGain;
    int32_t bGain;
    int32_t extra; // snapshot number of a settings message, -1 during initialisation
};
static_assert(sizeof(tagCamMessage) == 32, "camera message layout");

struct tagCamInfo {
    uint32_t camID;
    int32_t camType;
    uint32_t vendorID;
    uint32_t modelID;
    uint32_t romVersion;
    uint32_t maxSocket;
};

struct tagCamInitInfo {
    bool isInitOver;
    uint32_t camID;
};

struct tagCamPowerStatus {
    bool isPowerOn;
    uint32_t camID;
};

} // namespace CamMessage

// The command templates: byte 0 is the body length, then the body with the broadcast address 0x88.
namespace CameraProtocol {
extern const unsigned char CAM_IF_Clear_Broadcast[];
extern const unsigned char CAM_AddressSet[];
extern const unsigned char CAM_IF_Clear[];
extern const unsigned char CAM_Set_PowerStatus[];
extern const unsigned char CAM_Tally_Status[];
extern const unsigned char CAM_PanReverse[];
extern const unsigned char CAM_TiltReverse[];
extern const unsigned char CAM_ResetPanAndTilt[];
extern const unsigned char CAM_PanTiltStop[];
extern const unsigned char CAM_PanTiltUp[];
extern const unsigned char CAM_PanTiltDown[];
extern const unsigned char CAM_PanTiltLeft[];
extern const unsigned char CAM_PanTiltRight[];
extern const unsigned char CAM_PanTiltUpLeft[];
extern const unsigned char CAM_PanTiltUpRight[];
extern const unsigned char CAM_PanTiltDownLeft[];
extern const unsigned char CAM_PanTiltDownRight[];
extern const unsigned char CAM_SnapShotSelect[];
extern const unsigned char CAM_SnapShotSave[];
extern const unsigned char CAM_SnapShotDelete[];
extern const unsigned char CAM_BackLightMode[];
extern const unsigned char CAM_IrisUp[];
extern const unsigned char CAM_IrisDown[];
extern const unsigned char CAM_IrisMode[];
extern const unsigned char CAM_RGainDirect[];
extern const unsigned char CAM_BGainDirect[];
extern const unsigned char CAM_AWBOnePush[];
extern const unsigned char CAM_WhiteBalanceMode[];
extern const unsigned char CAM_FocusMode[];
extern const unsigned char CAM_FocusNear[];
extern const unsigned char CAM_FocusFar[];
extern const unsigned char CAM_FocusStop[];
extern const unsigned char CAM_ZoomWide[];
extern const unsigned char CAM_ZoomTele[];
extern const unsigned char CAM_ZoomStop[];
extern const unsigned char CAM_Power_Status_Inquiry[];
extern const unsigned char CAM_Version_Inquiry[];
extern const unsigned char CAM_PanTilt_Status[];
extern const unsigned char CAM_PanTilt_Position[];
extern const unsigned char CAM_BackLightMode_Inquiry[];
extern const unsigned char CAM_FocusAuto_Inquiry[];
extern const unsigned char CAM_IrisAuto_Inquiry[];
extern const unsigned char CAM_WhiteBalance_Inquiry[];
extern const unsigned char CAM_ZoomPos_Inquiry[];
extern const unsigned char CAM_ImgFlip_Inquiry[];
extern const unsigned char CAM_PanReverse_Inquiry[];
extern const unsigned char CAM_TiltReverse_Inquiry[];
extern const unsigned char CAM_Color_Inquiry[];
// Pan/tilt speed bytes by CameraCtrl::emSpeedLevel index.
constexpr int kPanTiltSpeedCount = 12;
extern const unsigned char CAM_PanTiltSpeed[kPanTiltSpeedCount];
} // namespace CameraProtocol

// Encoders: on success the packet is in buf, len its size, result true. A null buffer gives length 0
// and false (the auto-tracking and limit encoders always write).
class CameraCmdMaker {
public:
    static void setCamAddr(unsigned char* buf, int camera);

    static bool makeIFClearBroadcastCmd(unsigned char* buf, int& len);
    static bool makeAddressSetCmd(unsigned char* buf, int& len);
    static bool makeIFClearCmd(unsigned char* buf, int& len, int camera);
    static bool makePowerStatusCmd(unsigned char* buf, int& len, int camera, bool on);
    static bool makeTallyStatusCmd(unsigned char* buf, int& len, int camera, bool on);
    static bool makePanReverse(unsigned char* buf, int& len, int camera, bool reverse);
    static bool makeTiltReverse(unsigned char* buf, int& len, int camera, bool reverse);
    static bool makePanAndTiltReset(unsigned char* buf, int& len, int camera);
    // Directions as CameraCtrl::emMoveDirection (pan 0, 3 right, 4 left; tilt 0, 1 up, 2 down), speeds
    // as indexes of CAM_PanTiltSpeed; anything else is refused.
    static bool makePanAndTiltCmd(unsigned char* buf, int& len, int camera, int panDir, int panSpeed,
                                  int tiltDir, int tiltSpeed);
    static bool makeSnapShotSelect(unsigned char* buf, int& len, int camera, int memory);
    static bool makeSnapShotSave(unsigned char* buf, int& len, int camera, int memory);
    static bool makeSnapShotDelete(unsigned char* buf, int& len, int camera, int memory);
    static bool makeBackLightCmd(unsigned char* buf, int& len, int camera, bool on);
    static bool makeIrisCmd(unsigned char* buf, int& len, int camera, int dir);
    static bool makeIrisAuto(unsigned char* buf, int& len, int camera, bool on);
    static bool makeRGainCmd(unsigned char* buf, int& len, int camera, int value);
    static bool makeBGainCmd(unsigned char* buf, int& len, int camera, int value);
    static bool makeAWBOnePushCmd(unsigned char* buf, int& len, int camera, bool go);
    static bool makeWhiteBalanceCmd(unsigned char* buf, int& len, int camera, CameraCtrl::emWhiteBalance wb);
    static bool makeFocusAuto(unsigned char* buf, int& len, int camera, bool on);
    static bool makeFocusCmd(unsigned char* buf, int& len, int camera, int speed);
    static bool makeZoomCmd(unsigned char* buf, int& len, int camera, int speed);
    static bool makePowerStatusInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeDeviceTypeInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makePanTiltStatusInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makePanTiltPositionInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeBackLightInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeFocusAutoInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeIrisAutoInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeWhiteBalanceInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeZoomPosInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeImgFlipInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makePanReverseInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeTiltReverseInquiryCmd(unsigned char* buf, int& len, int camera);
    static bool makeColorInquiryCmd(unsigned char* buf, int& len, int camera);

    static bool makePanAndTiltDriveForAutoTrack(unsigned char* buf, int& len, int camera, int pan, int tilt);
    static bool makePanAndTiltRelativeForAutoTrack(unsigned char* buf, int& len, int camera, unsigned pan,
                                                   unsigned tilt, unsigned speed, bool fiveDigit);
    static bool makePanTiltLimitSet(unsigned char* buf, int& len, int camera, int position, unsigned pan,
                                    unsigned tilt, bool fiveDigit);
    static bool makePanTiltLimitClear(unsigned char* buf, int& len, int camera, int position, bool fiveDigit);
};

// Reply parsers (p is the reply body).
class CameraMsgParser {
public:
    static bool Parse(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParseFocusAuto(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParseIrisAuto(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParsePanReverse(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParseTiltReverse(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParseBackLight(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParseWhiteBalance(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParseColorLevel(CamMessage::tagCamMessage* m, const unsigned char* p, int length);
    static bool ParsePanTiltStatus(CamMessage::tagCamInitInfo& info, const unsigned char* p);
    static bool ParseCameraPowerStatus(CamMessage::tagCamPowerStatus& status, const unsigned char* p);
    static bool ParseVersion(CamMessage::tagCamInfo& info, const unsigned char* p);
    // The camera type of a model id (8 for an unknown model).
    static int cameraTypeOfModel(unsigned model);
};
