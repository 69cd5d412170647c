// The emulated control resource of the switcher board. Outgoing audio, video and camera packets are
// logged ("Em 201"); the board's answers are made on the vsync ticks (VSync) and handed to the one
// AV/camera report callback of the process, in one of two modes chosen at creation:
//   false-data ("true" in audio_false_data.txt): moving audio meters and emulated camera answers;
//   pass-through (anything else): audio commands go to the outside control service and its answers
//   come back; camera commands go out on the camera serial line and the cameras' replies come back.
// Every answer is framed with the board's own frame (mcs_frame.h).
#pragma once

#include "EmAudioInternal.h"
#include "EmCameraDummyAckMaker.h"

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <memory>
#include <mutex>

namespace avsim {

class EmAudioCtrlSimulator;
class EmCameraSerial;
class VsyncClock;

// What the control resources of a process share: the report registration and the audio answer state.
class EmControlShared {
public:
    static std::shared_ptr<EmControlShared> process();

    // Held while a tick delivers and while the registration changes, so that a registration is not
    // dropped under a callback in progress (recursive: a callback may call back in).
    std::recursive_mutex mutex;
    CALLBACKFUNC emCtrlCallback = nullptr;
    PCALLBACKPARAM emCtrlParam = nullptr;
    const void* owner = nullptr; // the control resource that registered
    bool audioAnswered = false;  // preVsCounter holds a count
    unsigned preVsCounter = 0;
    PeakHold peakL;
    PeakHold peakR;
    // The process has said that no audio control service is configured (it says so once).
    std::atomic<bool> toldNoService{false};
};

class EmControl : public J4Avio::IJ4AvioControl {
public:
    static constexpr int AUDIO_BODY_SIZE = 30;
    static constexpr int AUDIO_ANSWER_SIZE = 41;
    static constexpr int CAMERA_STEPS_PER_TICK = 4;

    // The pieces a control resource works with; the process's own unless a test hands its own.
    struct Links {
        std::shared_ptr<EmControlShared> shared;
        std::shared_ptr<EmAudioCtrlSimulator> audio;
        std::shared_ptr<EmCameraSerial> serial;
        static Links process();
    };

    explicit EmControl(boost::shared_ptr<VsyncClock> clock);
    EmControl(boost::shared_ptr<VsyncClock> clock, Links links);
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
    virtual J4_RESULT ReportScanControl(MCS_CMN_PRTCL* packet, int size, CALLBACKFUNC func,
                                        PCALLBACKPARAM param);

    // Called by every vsync tick with the tick count: at most one audio answer and four camera
    // answers, delivered synchronously on the timer thread.
    virtual void VSync(unsigned int counter);

    bool falseData() const { return mbFalseData; }

    EmCameraDummyAckMaker camera[NUM_CAMERA];
    EmAudioInternal audioCtrl;

private:
    bool GetAudioControl(_MCSCommonProtocol* packet, unsigned counter, int& size);
    int GetCameraControl(_MCSCommonProtocol* packet, unsigned counter);
    void deliver(int size);
    unsigned counter() const;

    boost::shared_ptr<VsyncClock> clock_;
    Links links_;
    bool mbFalseData = false;
    _MCSCommonProtocol answer_; // the packet buffer of the deliveries (timer thread only)
};

} // namespace avsim
