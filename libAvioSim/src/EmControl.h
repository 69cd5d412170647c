// The emulated control resource of the switcher board. Packets are accepted and answers produced on
// the vsync ticks (VSync); this is its frame, which the switcher-board emulation fills in.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

namespace avsim {

class EmControl : public J4Avio::IJ4AvioControl {
public:
    EmControl();
    virtual ~EmControl();
    EmControl(const EmControl&) = delete;
    EmControl& operator=(const EmControl&) = delete;

    J4_RESULT GetResourceInfo(_J4AvioResource* pItem) override;
    J4_RESULT SetAudioControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetVideoControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetCameraControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetUtilityControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT GetUtilityControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                               int size) override;
    J4_RESULT GetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                               int size) override;
    J4_RESULT ReportScanControl(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT ReportAVCamControl(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT ReportUtilityControl(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) override;

    // Called by every vsync tick with the tick count.
    virtual void VSync(unsigned int counter);
};

} // namespace avsim
