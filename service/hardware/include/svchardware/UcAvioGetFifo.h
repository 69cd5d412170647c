// Store of the control packets the card reports (audio, switcher, camera): three rings of eight
// 3081-byte slots, each with exactly one writer (the card's AV/camera report worker) and one reader,
// so the indexes are atomics and no lock is taken on the vsync path.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <chrono>

namespace J4Avio {

class UcAvioGetFifo {
public:
    static constexpr int kSlots = 8;
    static constexpr int kPacketSize = static_cast<int>(sizeof(_MCSCommonProtocol));

    UcAvioGetFifo();
    // Registers the store with the command channel for the AV/camera reports.
    void Initialize(boost::shared_ptr<IJ4AvioControl> control);
    // Files one packet; true when it was filed.
    bool Received(void* data, int size);
    // 0 and the oldest packet copied into out, or -1 when the ring is empty.
    int GetAudioControl(_MCSCommonProtocol* out) { return take(mAudio, out); }
    int GetVideoControl(_MCSCommonProtocol* out) { return take(mVideo, out); }
    int GetCameraControl(_MCSCommonProtocol* out) { return take(mCamera, out); }

    CallBackParam* reportParam() { return &mParam; }

private:
    struct Ring {
        unsigned char slots[kSlots][sizeof(_MCSCommonProtocol)];
        std::atomic<int> read{0};
        std::atomic<int> write{0};
    };
    static int take(Ring& ring, _MCSCommonProtocol* out);

    Ring mAudio;
    Ring mVideo;
    Ring mCamera;
    CallBackParam mParam;
    unsigned char mBuffer[sizeof(_MCSCommonProtocol)];
    bool mFullLogged = false;
    std::chrono::steady_clock::time_point mFullLoggedAt;
};

// The card's AV/camera report callback: files the packet in the store named by the parameter.
int EmCallbackReportCtrl(CallBackParam* param);

} // namespace J4Avio
