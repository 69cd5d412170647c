#include "EmControl.h"

namespace avsim {

EmControl::EmControl() = default;
EmControl::~EmControl() = default;

J4_RESULT EmControl::GetResourceInfo(_J4AvioResource*) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetAudioControl(_MCSCommonProtocol*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetVideoControl(_MCSCommonProtocol*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetCameraControl(_MCSCommonProtocol*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetUtilityControl(_MCSCommonProtocol*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::GetUtilityControl(_MCSCommonProtocol*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetFileIoRequest(_MCSCommonProtocol*, int, unsigned char*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::GetFileIoRequest(_MCSCommonProtocol*, int, unsigned char*, int) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::ReportScanControl(CALLBACKFUNC, PCALLBACKPARAM) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::ReportAVCamControl(CALLBACKFUNC, PCALLBACKPARAM) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::ReportUtilityControl(CALLBACKFUNC, PCALLBACKPARAM) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) {
    return J4_SUCCESS;
}

void EmControl::VSync(unsigned int) {}

} // namespace avsim
