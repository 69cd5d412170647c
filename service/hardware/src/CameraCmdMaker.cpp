#include <svchardware/CameraCmdMaker.h>

#include <cmnfw/ILogManager.h>

#include <cstring>
#include <syslog.h>

namespace CameraProtocol {
// clang-format off
const unsigned char CAM_IF_Clear_Broadcast[] = {5, 0x88, 0x01, 0x00, 0x01, 0xFF};
const unsigned char CAM_AddressSet[] = {4, 0x88, 0x30, 0x01, 0xFF};
const unsigned char CAM_IF_Clear[] = {5, 0x88, 0x01, 0x00, 0x01, 0xFF};
const unsigned char CAM_Set_PowerStatus[] = {6, 0x88, 0x01, 0x04, 0x00, 0x02, 0xFF};
const unsigned char CAM_Tally_Status[] = {8, 0x88, 0x01, 0x7E, 0x01, 0x0A, 0x00, 0x02, 0xFF};
const unsigned char CAM_PanReverse[] = {8, 0x88, 0x01, 0x7E, 0x01, 0x06, 0x00, 0x00, 0xFF};
const unsigned char CAM_TiltReverse[] = {8, 0x88, 0x01, 0x7E, 0x01, 0x09, 0x00, 0x00, 0xFF};
const unsigned char CAM_ResetPanAndTilt[] = {5, 0x88, 0x01, 0x06, 0x05, 0xFF};
const unsigned char CAM_PanTiltStop[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF};
const unsigned char CAM_PanTiltUp[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x01, 0xFF};
const unsigned char CAM_PanTiltDown[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x02, 0xFF};
const unsigned char CAM_PanTiltLeft[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x01, 0x03, 0xFF};
const unsigned char CAM_PanTiltRight[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x02, 0x03, 0xFF};
const unsigned char CAM_PanTiltUpLeft[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF};
const unsigned char CAM_PanTiltUpRight[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x02, 0x01, 0xFF};
const unsigned char CAM_PanTiltDownLeft[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x01, 0x02, 0xFF};
const unsigned char CAM_PanTiltDownRight[] = {9, 0x88, 0x01, 0x06, 0x01, 0x01, 0x01, 0x02, 0x02, 0xFF};
const unsigned char CAM_SnapShotSelect[] = {7, 0x88, 0x01, 0x04, 0x3F, 0x02, 0x00, 0xFF};
const unsigned char CAM_SnapShotSave[] = {7, 0x88, 0x01, 0x04, 0x3F, 0x01, 0x00, 0xFF};
const unsigned char CAM_SnapShotDelete[] = {7, 0x88, 0x01, 0x04, 0x3F, 0x00, 0x00, 0xFF};
const unsigned char CAM_BackLightMode[] = {6, 0x88, 0x01, 0x04, 0x33, 0x02, 0xFF};
const unsigned char CAM_IrisUp[] = {6, 0x88, 0x01, 0x04, 0x0B, 0x02, 0xFF};
const unsigned char CAM_IrisDown[] = {6, 0x88, 0x01, 0x04, 0x0B, 0x03, 0xFF};
const unsigned char CAM_IrisMode[] = {6, 0x88, 0x01, 0x04, 0x39, 0x00, 0xFF};
const unsigned char CAM_RGainDirect[] = {9, 0x88, 0x01, 0x04, 0x43, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char CAM_BGainDirect[] = {9, 0x88, 0x01, 0x04, 0x44, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char CAM_AWBOnePush[] = {6, 0x88, 0x01, 0x04, 0x10, 0x05, 0xFF};
const unsigned char CAM_WhiteBalanceMode[] = {6, 0x88, 0x01, 0x04, 0x35, 0x00, 0xFF};
const unsigned char CAM_FocusMode[] = {6, 0x88, 0x01, 0x04, 0x38, 0x02, 0xFF};
const unsigned char CAM_FocusNear[] = {6, 0x88, 0x01, 0x04, 0x08, 0x30, 0xFF};
const unsigned char CAM_FocusFar[] = {6, 0x88, 0x01, 0x04, 0x08, 0x20, 0xFF};
const unsigned char CAM_FocusStop[] = {6, 0x88, 0x01, 0x04, 0x08, 0x00, 0xFF};
const unsigned char CAM_ZoomWide[] = {6, 0x88, 0x01, 0x04, 0x07, 0x30, 0xFF};
const unsigned char CAM_ZoomTele[] = {6, 0x88, 0x01, 0x04, 0x07, 0x20, 0xFF};
const unsigned char CAM_ZoomStop[] = {6, 0x88, 0x01, 0x04, 0x07, 0x00, 0xFF};
const unsigned char CAM_Power_Status_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x00, 0xFF};
const unsigned char CAM_Version_Inquiry[] = {5, 0x88, 0x09, 0x00, 0x02, 0xFF};
const unsigned char CAM_PanTilt_Status[] = {5, 0x88, 0x09, 0x06, 0x10, 0xFF};
const unsigned char CAM_PanTilt_Position[] = {5, 0x88, 0x09, 0x06, 0x12, 0xFF};
const unsigned char CAM_BackLightMode_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x33, 0xFF};
const unsigned char CAM_FocusAuto_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x38, 0xFF};
const unsigned char CAM_IrisAuto_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x39, 0xFF};
const unsigned char CAM_WhiteBalance_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x35, 0xFF};
const unsigned char CAM_ZoomPos_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x47, 0xFF};
const unsigned char CAM_ImgFlip_Inquiry[] = {5, 0x88, 0x09, 0x04, 0x66, 0xFF};
const unsigned char CAM_PanReverse_Inquiry[] = {6, 0x88, 0x09, 0x7E, 0x01, 0x06, 0xFF};
const unsigned char CAM_TiltReverse_Inquiry[] = {6, 0x88, 0x09, 0x7E, 0x01, 0x09, 0xFF};
const unsigned char CAM_Color_Inquiry[] = {6, 0x88, 0x09, 0x7E, 0x7E, 0x04, 0xFF};
const unsigned char CAM_PanTiltSpeed[kPanTiltSpeedCount] = {0x01, 0x01, 0x04, 0x06, 0x08, 0x0A,
                                                            0x0C, 0x0E, 0x10, 0x12, 0x14, 0x18};
// clang-format on
} // namespace CameraProtocol

using namespace CameraProtocol;

namespace {

// Copies a template, addressed to the camera unless broadcast.
bool put(unsigned char* buf, int& len, const unsigned char* templ, int camera, bool address = true) {
    if (!buf) {
        len = 0;
        return false;
    }
    std::memcpy(buf, templ + 1, templ[0]);
    len = templ[0];
    if (address)
        CameraCmdMaker::setCamAddr(buf, camera);
    return true;
}

bool putWith(unsigned char* buf, int& len, const unsigned char* templ, int camera, int pos, unsigned char v) {
    if (!put(buf, len, templ, camera))
        return false;
    buf[pos] = v;
    return true;
}

// Nibble bytes of value, most significant first.
int nibbles(unsigned char* out, unsigned value, int count) {
    for (int k = count - 1, i = 0; k >= 0; --k, ++i)
        out[i] = static_cast<unsigned char>((value >> (4 * k)) & 0x0F);
    return count;
}

unsigned char addressByte(int camera) {
    return static_cast<unsigned char>(0x80 | (camera & 0x0F));
}

bool validSpeed(int s) {
    return s >= 0 && s < kPanTiltSpeedCount;
}

} // namespace

void CameraCmdMaker::setCamAddr(unsigned char* buf, int camera) {
    if (buf)
        buf[0] = static_cast<unsigned char>((buf[0] & 0xF0) | (camera & 0x0F));
}

bool CameraCmdMaker::makeIFClearBroadcastCmd(unsigned char* buf, int& len) {
    return put(buf, len, CAM_IF_Clear_Broadcast, 0, false);
}
bool CameraCmdMaker::makeAddressSetCmd(unsigned char* buf, int& len) {
    return put(buf, len, CAM_AddressSet, 0, false);
}
bool CameraCmdMaker::makeIFClearCmd(unsigned char* buf, int& len, int c) {
    return put(buf, len, CAM_IF_Clear, c);
}
bool CameraCmdMaker::makePowerStatusCmd(unsigned char* buf, int& len, int c, bool on) {
    return putWith(buf, len, CAM_Set_PowerStatus, c, 4, on ? 0x02 : 0x03);
}
bool CameraCmdMaker::makeTallyStatusCmd(unsigned char* buf, int& len, int c, bool on) {
    return putWith(buf, len, CAM_Tally_Status, c, 6, on ? 0x02 : 0x03);
}
bool CameraCmdMaker::makePanReverse(unsigned char* buf, int& len, int c, bool r) {
    return putWith(buf, len, CAM_PanReverse, c, 6, r ? 0x01 : 0x00);
}
bool CameraCmdMaker::makeTiltReverse(unsigned char* buf, int& len, int c, bool r) {
    return putWith(buf, len, CAM_TiltReverse, c, 6, r ? 0x01 : 0x00);
}
bool CameraCmdMaker::makePanAndTiltReset(unsigned char* buf, int& len, int c) {
    return put(buf, len, CAM_ResetPanAndTilt, c);
}

bool CameraCmdMaker::makePanAndTiltCmd(unsigned char* buf, int& len, int c, int panDir, int panSpeed,
                                       int tiltDir, int tiltSpeed) {
    const unsigned char* templ = nullptr;
    bool pan = false, tilt = false;
    if (panDir == 0 && tiltDir == 0)
        templ = CAM_PanTiltStop;
    else if (panDir == 0 && tiltDir == 1)
        templ = CAM_PanTiltUp, tilt = true;
    else if (panDir == 0 && tiltDir == 2)
        templ = CAM_PanTiltDown, tilt = true;
    else if (panDir == 4 && tiltDir == 0)
        templ = CAM_PanTiltLeft, pan = true;
    else if (panDir == 3 && tiltDir == 0)
        templ = CAM_PanTiltRight, pan = true;
    else if (panDir == 4 && tiltDir == 1)
        templ = CAM_PanTiltUpLeft, pan = tilt = true;
    else if (panDir == 3 && tiltDir == 1)
        templ = CAM_PanTiltUpRight, pan = tilt = true;
    else if (panDir == 4 && tiltDir == 2)
        templ = CAM_PanTiltDownLeft, pan = tilt = true;
    else if (panDir == 3 && tiltDir == 2)
        templ = CAM_PanTiltDownRight, pan = tilt = true;
    // A speed index from a GUI is checked before it indexes the speed table.
    if (!templ || (pan && !validSpeed(panSpeed)) || (tilt && !validSpeed(tiltSpeed))) {
        if (!buf)
            len = 0;
        return false;
    }
    if (!put(buf, len, templ, c))
        return false;
    if (pan)
        buf[4] = CAM_PanTiltSpeed[panSpeed];
    if (tilt)
        buf[5] = CAM_PanTiltSpeed[tiltSpeed];
    return true;
}

bool CameraCmdMaker::makeSnapShotSelect(unsigned char* buf, int& len, int c, int n) {
    return putWith(buf, len, CAM_SnapShotSelect, c, 5, static_cast<unsigned char>(n & 0xFF));
}
bool CameraCmdMaker::makeSnapShotSave(unsigned char* buf, int& len, int c, int n) {
    return putWith(buf, len, CAM_SnapShotSave, c, 5, static_cast<unsigned char>(n & 0xFF));
}
bool CameraCmdMaker::makeSnapShotDelete(unsigned char* buf, int& len, int c, int n) {
    return putWith(buf, len, CAM_SnapShotDelete, c, 5, static_cast<unsigned char>(n & 0xFF));
}
bool CameraCmdMaker::makeBackLightCmd(unsigned char* buf, int& len, int c, bool on) {
    return putWith(buf, len, CAM_BackLightMode, c, 4, on ? 0x02 : 0x03);
}
bool CameraCmdMaker::makeIrisCmd(unsigned char* buf, int& len, int c, int dir) {
    if (dir == 0) {
        if (!buf)
            len = 0;
        return false;
    }
    return put(buf, len, dir > 0 ? CAM_IrisUp : CAM_IrisDown, c);
}
bool CameraCmdMaker::makeIrisAuto(unsigned char* buf, int& len, int c, bool on) {
    return putWith(buf, len, CAM_IrisMode, c, 4, on ? 0x00 : 0x0B);
}
static bool gain(unsigned char* buf, int& len, const unsigned char* templ, int c, int v) {
    if (!put(buf, len, templ, c))
        return false;
    buf[6] = static_cast<unsigned char>((v & 0xFF) >> 4);
    buf[7] = static_cast<unsigned char>(v & 0x0F);
    return true;
}
bool CameraCmdMaker::makeRGainCmd(unsigned char* buf, int& len, int c, int v) {
    return gain(buf, len, CAM_RGainDirect, c, v);
}
bool CameraCmdMaker::makeBGainCmd(unsigned char* buf, int& len, int c, int v) {
    return gain(buf, len, CAM_BGainDirect, c, v);
}
bool CameraCmdMaker::makeAWBOnePushCmd(unsigned char* buf, int& len, int c, bool go) {
    if (!go) {
        len = 0;
        return false;
    }
    return put(buf, len, CAM_AWBOnePush, c);
}
bool CameraCmdMaker::makeWhiteBalanceCmd(unsigned char* buf, int& len, int c, CameraCtrl::emWhiteBalance wb) {
    if (!put(buf, len, CAM_WhiteBalanceMode, c))
        return false;
    switch (wb) {
    case CameraCtrl::WB_AUTO:
        buf[4] = 0x00;
        return true;
    case CameraCtrl::WB_INDOOR:
        buf[4] = 0x01;
        return true;
    case CameraCtrl::WB_OUTDOOR:
        buf[4] = 0x02;
        return true;
    case CameraCtrl::WB_ONEPUSH:
        buf[4] = 0x03;
        return true;
    case CameraCtrl::WB_MANUAL:
        buf[4] = 0x05;
        return true;
    default:
        return false;
    }
}
bool CameraCmdMaker::makeFocusAuto(unsigned char* buf, int& len, int c, bool on) {
    return putWith(buf, len, CAM_FocusMode, c, 4, on ? 0x02 : 0x03);
}
static bool drive(unsigned char* buf, int& len, int c, int s, const unsigned char* plus,
                  const unsigned char* minus, const unsigned char* stop) {
    if (s == 0)
        return put(buf, len, stop, c);
    if (!put(buf, len, s > 0 ? plus : minus, c))
        return false;
    const int n = s > 0 ? s - 1 : -s - 1;
    buf[4] = static_cast<unsigned char>((buf[4] & 0xF0) | (n & 0x0F));
    return true;
}
bool CameraCmdMaker::makeFocusCmd(unsigned char* buf, int& len, int c, int s) {
    return drive(buf, len, c, s, CAM_FocusNear, CAM_FocusFar, CAM_FocusStop);
}
bool CameraCmdMaker::makeZoomCmd(unsigned char* buf, int& len, int c, int s) {
    return drive(buf, len, c, s, CAM_ZoomWide, CAM_ZoomTele, CAM_ZoomStop);
}
bool CameraCmdMaker::makePowerStatusInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_Power_Status_Inquiry, c);
}
bool CameraCmdMaker::makeDeviceTypeInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_Version_Inquiry, c);
}
bool CameraCmdMaker::makePanTiltStatusInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_PanTilt_Status, c);
}
bool CameraCmdMaker::makePanTiltPositionInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_PanTilt_Position, c);
}
bool CameraCmdMaker::makeBackLightInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_BackLightMode_Inquiry, c);
}
bool CameraCmdMaker::makeFocusAutoInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_FocusAuto_Inquiry, c);
}
bool CameraCmdMaker::makeIrisAutoInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_IrisAuto_Inquiry, c);
}
bool CameraCmdMaker::makeWhiteBalanceInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_WhiteBalance_Inquiry, c);
}
bool CameraCmdMaker::makeZoomPosInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_ZoomPos_Inquiry, c);
}
bool CameraCmdMaker::makeImgFlipInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_ImgFlip_Inquiry, c);
}
bool CameraCmdMaker::makePanReverseInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_PanReverse_Inquiry, c);
}
bool CameraCmdMaker::makeTiltReverseInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_TiltReverse_Inquiry, c);
}
bool CameraCmdMaker::makeColorInquiryCmd(unsigned char* b, int& l, int c) {
    return put(b, l, CAM_Color_Inquiry, c);
}

static unsigned char direction(int v) {
    return v < 0 ? 0x01 : (v > 0 ? 0x02 : 0x03);
}
static unsigned char magnitude(int v) {
    if (v == 0)
        return 1;
    long long m = v < 0 ? -static_cast<long long>(v) : v;
    return static_cast<unsigned char>(m & 0xFF);
}

bool CameraCmdMaker::makePanAndTiltDriveForAutoTrack(unsigned char* buf, int& len, int c, int pan, int tilt) {
    const unsigned char p[] = {
        addressByte(c),  0x01, 0x06, 0x01, magnitude(pan), magnitude(tilt), direction(pan),
        direction(tilt), 0xFF};
    std::memcpy(buf, p, sizeof p);
    len = sizeof p;
    return true;
}

bool CameraCmdMaker::makePanAndTiltRelativeForAutoTrack(unsigned char* buf, int& len, int c, unsigned pan,
                                                        unsigned tilt, unsigned speed, bool fiveDigit) {
    int i = 0;
    buf[i++] = addressByte(c);
    buf[i++] = 0x01;
    buf[i++] = 0x06;
    buf[i++] = 0x03;
    buf[i++] = static_cast<unsigned char>(speed);
    if (fiveDigit) {
        buf[i++] = 0x00;
        i += nibbles(buf + i, pan, 5);
    } else {
        buf[i++] = static_cast<unsigned char>(speed < 23 ? speed : 23);
        i += nibbles(buf + i, 0x10000u - pan, 4);
    }
    i += nibbles(buf + i, tilt, 4);
    buf[i++] = 0xFF;
    len = i;
    return true;
}

bool CameraCmdMaker::makePanTiltLimitSet(unsigned char* buf, int& len, int c, int position, unsigned pan,
                                         unsigned tilt, bool fiveDigit) {
    int i = 0;
    buf[i++] = addressByte(c);
    buf[i++] = 0x01;
    buf[i++] = 0x06;
    buf[i++] = 0x07;
    buf[i++] = 0x00;
    buf[i++] = static_cast<unsigned char>(position & 0xFF);
    i += nibbles(buf + i, pan, fiveDigit ? 5 : 4);
    i += nibbles(buf + i, tilt, 4);
    buf[i++] = 0xFF;
    len = i;
    return true;
}

bool CameraCmdMaker::makePanTiltLimitClear(unsigned char* buf, int& len, int c, int position,
                                           bool fiveDigit) {
    int i = 0;
    buf[i++] = addressByte(c);
    buf[i++] = 0x01;
    buf[i++] = 0x06;
    buf[i++] = 0x07;
    buf[i++] = 0x01;
    buf[i++] = static_cast<unsigned char>(position & 0xFF);
    buf[i++] = 0x07;
    for (int k = 0; k < (fiveDigit ? 4 : 3); ++k)
        buf[i++] = 0x0F;
    buf[i++] = 0x07;
    for (int k = 0; k < 3; ++k)
        buf[i++] = 0x0F;
    buf[i++] = 0xFF;
    len = i;
    return true;
}

// ---- parsers

namespace {
bool returning(const unsigned char* p) {
    return p[0] >= 0x80 && p[0] <= 0x8F;
}
uint32_t replyAddress(const unsigned char* p) {
    return static_cast<uint32_t>((p[0] >> 4) - 8);
}
} // namespace

bool CameraMsgParser::Parse(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    if (!m || !p)
        return false;
    m->type = 0;
    m->camID = replyAddress(p);
    if (p[0] < 0x90) {
        m->isOn = false;
        m->camID = p[0] & 0x0F;
        return true;
    }
    if (p[1] != 0x50 || (p[2] != 0x02 && p[2] != 0x03))
        return false;
    m->isOn = p[2] == 0x02;
    return true;
}

bool CameraMsgParser::ParseFocusAuto(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    m->isFocusAuto = p[2] == 0x02;
    return true;
}
bool CameraMsgParser::ParseIrisAuto(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    m->isIrisAuto = p[2] == 0x00;
    return true;
}
bool CameraMsgParser::ParsePanReverse(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    m->isPanReverse = p[2] == 0x01;
    return true;
}
bool CameraMsgParser::ParseTiltReverse(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    m->isTiltReverse = p[2] == 0x01;
    return true;
}
bool CameraMsgParser::ParseBackLight(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    m->isOn = p[2] == 0x02;
    return true;
}
bool CameraMsgParser::ParseWhiteBalance(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    switch (p[2]) {
    case 0x00:
        m->wbMode = 1;
        break;
    case 0x01:
        m->wbMode = 2;
        break;
    case 0x02:
        m->wbMode = 3;
        break;
    case 0x03:
        m->wbMode = 4;
        break;
    case 0x05:
        m->wbMode = 5;
        break;
    default:
        break;
    }
    return true;
}
bool CameraMsgParser::ParseColorLevel(CamMessage::tagCamMessage* m, const unsigned char* p, int) {
    m->camID = replyAddress(p);
    // A colour inquiry that came back from the chain carries its own bytes 7E 7E 04 FF where the
    // gains would be: no camera answered, so there are no gains to read.
    if (p[0] < 0x90)
        return false;
    m->rGain = p[2] * 16 + p[3];
    m->bGain = p[4] * 16 + p[5];
    return true;
}

bool CameraMsgParser::ParsePanTiltStatus(CamMessage::tagCamInitInfo& info, const unsigned char* p) {
    if (returning(p)) {
        info.isInitOver = true;
        info.camID = p[0] & 0x0F;
        return false;
    }
    info.camID = replyAddress(p);
    const unsigned s = p[2] & 0x30;
    info.isInitOver = s == 0x00 || s == 0x20 || s == 0x30;
    return true;
}

bool CameraMsgParser::ParseCameraPowerStatus(CamMessage::tagCamPowerStatus& s, const unsigned char* p) {
    if (returning(p)) {
        s.camID = p[0] & 0x0F;
        return false;
    }
    s.camID = replyAddress(p);
    s.isPowerOn = p[2] == 0x02;
    return true;
}

int CameraMsgParser::cameraTypeOfModel(unsigned model) {
    switch (model) {
    case 0x0000:
        return 0;
    case 0x0501:
        return 1;
    case 0x0505:
        return 2;
    case 0x0507:
        return 3;
    case 0x050B:
        return 4;
    case 0x050E:
        return 5;
    case 0x050F:
        return 6;
    case 0x0513:
        return 7;
    default:
        return 8;
    }
}

bool CameraMsgParser::ParseVersion(CamMessage::tagCamInfo& info, const unsigned char* p) {
    if (returning(p))
        return false;
    info.camID = replyAddress(p);
    info.vendorID = p[2] * 256u + p[3];
    info.modelID = p[4] * 256u + p[5];
    info.romVersion = p[6] * 256u + p[7];
    info.maxSocket = p[8];
    info.camType = cameraTypeOfModel(info.modelID);
    LOG_EVENT(LOG_INFO, "Camera", 210, "%s Leave, return true, camID=%d, typeID=%d",
              "static bool CameraMsgParser::ParseVersion(CamMessage::tagCamInfo&, const uchar*)",
              static_cast<int>(info.camID), info.camType);
    return true;
}
