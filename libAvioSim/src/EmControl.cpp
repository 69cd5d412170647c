#include "EmControl.h"

#include "EmCameraSerial.h"
#include "EmIMCSService.h"
#include "EmLog.h"
#include "EmPacketLog.h"
#include "EmPaths.h"
#include <avsim/VsyncClock.h>

#include <J4Avio/mcs_frame.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace avsim {

namespace {

const char* const FALSE_DATA_FILE = "audio_false_data.txt";

// The false-data mode is on only when the setting says "true"; anything else the file holds, or a file
// that cannot be read, leaves the cameras silent, and said.
bool falseDataMode() {
    const std::string path = configFilePath(FALSE_DATA_FILE);
    std::string text, reason;
    bool missing = false;
    if (!readSettingFile(path, text, reason, &missing)) {
        if (!missing)
            emLog("Em 301: %s cannot be used (%s): the cameras stay silent", path.c_str(), reason.c_str());
        return false;
    }
    std::istringstream in(text);
    std::string word;
    in >> word;
    if (word != "true" && word != "false")
        emLog("Em 301: %s holds neither \"true\" nor \"false\": the cameras stay silent", path.c_str());
    return word == "true";
}

// Serialises the camera commands of the pass-through mode (one serial line per process).
std::mutex mIOMutex;

const std::uint8_t* bodyOf(const _MCSCommonProtocol* packet) {
    return packet->cmd_data_hoot;
}

// Sizes a caller may pass: a whole packet record at most.
bool sizeFits(const _MCSCommonProtocol* packet, int size) {
    return packet && size > 0 && static_cast<std::size_t>(size) <= sizeof(_MCSCommonProtocol);
}

} // namespace

std::shared_ptr<EmControlShared> EmControlShared::process() {
    static std::shared_ptr<EmControlShared> shared = std::make_shared<EmControlShared>();
    return shared;
}

EmControl::Links EmControl::Links::process() {
    return Links{EmControlShared::process(), EmAudioCtrlSimulator::getInstance(), EmCameraSerial::acquire()};
}

EmControl::EmControl(boost::shared_ptr<VsyncClock> clock) : EmControl(std::move(clock), Links::process()) {}

EmControl::EmControl(boost::shared_ptr<VsyncClock> clock, Links links)
    : clock_(std::move(clock)), links_(std::move(links)) {
    std::memset(&answer_, 0, sizeof answer_);
    for (int i = 0; i < NUM_CAMERA; ++i) {
        camera[i].clear();
        camera[i].cameraID = static_cast<std::uint32_t>(i);
    }
    // A box whose audio side is not played by an outside control service has no configuration for
    // one: that is how it runs, no failed connect, and it is said once. A service named there and
    // not reached is a fault.
    mcs_addr configured;
    if (links_.audio->service().GetConfigInfo(&configured) != 0) {
        if (!links_.shared->toldNoService.exchange(true))
            printf("IMC: no control service configured (%s missing): the audio side runs without it\n",
                   configFilePath("mcs_config.txt").c_str());
    } else if (links_.audio->ConnectDevice() == -1) {
        printf("IMC Connect fail...\n");
    } else {
        printf("IMC Connect Success...\n");
    }
    mbFalseData = falseDataMode();

    PortParam_t param; // 9600 baud, 8N1, no flow control
    std::string name = EmCameraSerial::GetPortNameFromFile();
    if (!name.empty())
        param.porName = name;
    printf("strPortName------------%s\n", param.porName.c_str());
    fflush(stdout);
    links_.serial->OpenSerial(param);
}

EmControl::~EmControl() {
    // The registration made through this resource ends with it: its caller's record goes with it.
    std::lock_guard<std::recursive_mutex> lock(links_.shared->mutex);
    if (links_.shared->owner == this) {
        links_.shared->emCtrlCallback = nullptr;
        links_.shared->emCtrlParam = nullptr;
        links_.shared->owner = nullptr;
    }
    // The serial line closes when the last control resource lets go of it.
}

unsigned EmControl::counter() const {
    return clock_ ? clock_->counter() : 0;
}

J4_RESULT EmControl::GetResourceInfo(_J4AvioResource*) {
    return J4_SUCCESS;
}

J4_RESULT EmControl::SetAudioControl(_MCSCommonProtocol* packet, int length) {
    if (!sizeFits(packet, length))
        return J4_ERR_INVALID_ARGUMENT;
    printf("Audio command size------------%d\n", length);
    for (int i = 0; i < 12; ++i)
        printf("%02x ", bodyOf(packet)[i]);
    printf("\n");
    links_.audio->SetAudioControl(packet, length);
    return EmulationSysLogMcsStruct("SetAudioC:", packet, length, counter());
}

J4_RESULT EmControl::SetVideoControl(_MCSCommonProtocol* packet, int length) {
    if (!sizeFits(packet, length))
        return J4_ERR_INVALID_ARGUMENT;
    return EmulationSysLogMcsStruct("SetVideoC:", packet, length, counter());
}

J4_RESULT EmControl::SetCameraControl(_MCSCommonProtocol* packet, int length) {
    if (!sizeFits(packet, length))
        return J4_ERR_INVALID_ARGUMENT;
    const unsigned now = counter();
    const std::size_t body = length > 11 ? static_cast<std::size_t>(length - 11) : 0;
    if (mbFalseData) {
        J4_RESULT r = EmulationSysLogMcsStruct("SetCamC:", packet, length, now);
        if (r != J4_SUCCESS)
            return r; // a packet the log refuses changes no camera
        takeCameraPacket(camera, bodyOf(packet), body, now);
        return J4_SUCCESS;
    }
    std::lock_guard<std::mutex> lock(mIOMutex);
    printf("Camera command size------------%d\n", length);
    for (std::size_t i = 0; i < body; ++i)
        printf("%02x ", bodyOf(packet)[i]);
    printf("\n");
    J4_RESULT r = EmulationSysLogMcsStruct("SetCamC:", packet, length, now);
    links_.serial->SetCameraControl(packet, length);
    return r;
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
J4_RESULT EmControl::ReportScanControl(MCS_CMN_PRTCL*, int, CALLBACKFUNC, PCALLBACKPARAM) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::ReportUtilityControl(CALLBACKFUNC, PCALLBACKPARAM) {
    return J4_SUCCESS;
}
J4_RESULT EmControl::SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) {
    return J4_SUCCESS;
}

J4_RESULT EmControl::ReportAVCamControl(CALLBACKFUNC func, PCALLBACKPARAM param) {
    EmControlShared& s = *links_.shared;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!func) {
        // A null callback removes the registration this resource made.
        if (s.owner == this) {
            s.emCtrlCallback = nullptr;
            s.emCtrlParam = nullptr;
            s.owner = nullptr;
        }
        return J4_SUCCESS;
    }
    if (s.emCtrlCallback) {
        emLog("Em 311: ReportAVCamControl ReportAVCamControl called more than 1");
        return EM_PACKET_REFUSED;
    }
    if (!param)
        return J4_ERR_INVALID_ARGUMENT; // every tick writes into the record
    s.emCtrlCallback = func;
    s.emCtrlParam = param;
    s.owner = this;
    return J4_SUCCESS;
}

void EmControl::VSync(unsigned int counter) {
    EmControlShared& s = *links_.shared;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.emCtrlCallback)
        return;
    s.emCtrlParam->frameNum = static_cast<int>(counter);
    int size = 0;
    if (GetAudioControl(&answer_, counter, size))
        deliver(size);
    for (int i = 0; i < CAMERA_STEPS_PER_TICK && s.emCtrlCallback; ++i) {
        size = GetCameraControl(&answer_, counter);
        if (size > 0)
            deliver(size);
    }
}

void EmControl::deliver(int size) {
    EmControlShared& s = *links_.shared;
    if (!s.emCtrlCallback)
        return; // removed by the previous callback
    s.emCtrlParam->buffer = reinterpret_cast<unsigned char*>(&answer_);
    s.emCtrlParam->bufferSize = static_cast<int>(sizeof answer_);
    s.emCtrlParam->dataSize = size;
    s.emCtrlCallback(s.emCtrlParam);
}

bool EmControl::GetAudioControl(_MCSCommonProtocol* packet, unsigned counter, int& size) {
    EmControlShared& s = *links_.shared;
    if (mbFalseData) {
        // One audio answer per vsync count.
        if (s.audioAnswered && counter == s.preVsCounter)
            return false;
        s.audioAnswered = true;
        s.preVsCounter = counter;
        std::uint8_t body[AUDIO_BODY_SIZE] = {};
        const std::uint8_t left = EmAudioInternal::meter(counter, AUDIO_KEYS_LEFT);
        const std::uint8_t right = EmAudioInternal::meter(counter, AUDIO_KEYS_RIGHT);
        body[0] = 0xE0;
        body[1] = left;
        body[2] = s.peakL.getProcessedMeterLevelByPeekHold(left, counter);
        body[3] = right;
        body[4] = s.peakR.getProcessedMeterLevelByPeekHold(right, counter);
        body[5] = 3; // signal indicators
        body[6] = 3;
        body[7] = static_cast<std::uint8_t>((counter / 150) % 2);
        body[8] = static_cast<std::uint8_t>((counter / 155) % 2);
        size = mcs::buildFrame(packet, mcs::IDS_AUDIO, body, sizeof body);
        return size > 0;
    }
    // The service's answer keeps its body; the header, checksum and end byte are the board's own.
    std::uint8_t received[EmIMCSService::ANSWER_SIZE];
    if (!links_.audio->GetAudioControl(received, sizeof received))
        return false;
    size = mcs::buildFrame(packet, mcs::IDS_AUDIO, received + mcs::FRAME_HEADER_SIZE, AUDIO_BODY_SIZE);
    return size > 0;
}

int EmControl::GetCameraControl(_MCSCommonProtocol* packet, unsigned counter) {
    if (mbFalseData)
        return answerCamera(camera, counter, packet);
    // The ring has its own lock: taking a reply never waits for the line's read window.
    ssize_t n = 0;
    links_.serial->GetCameraControl(packet, n);
    if (n > 0) {
        for (ssize_t i = 0; i < n; ++i)
            printf("%02x ", bodyOf(packet)[i]);
        printf("\n");
    }
    if (n <= 2)
        return 0;
    return MakeCamMcsCmn(packet, static_cast<int>(n));
}

} // namespace avsim
