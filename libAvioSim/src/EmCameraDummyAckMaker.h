// The emulated cameras of the false-data mode: what each of the eight camera addresses still owes the
// host (acknowledgement, completion, an inquiry answer), and the answers themselves. Commands arrive
// on the caller's thread, answers are made on the vsync timer thread: every field is an atomic word.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace avsim {

constexpr int NUM_CAMERA = 8;

// Answers are due from 4 to 19 counts after the command or inquiry.
constexpr unsigned CAMERA_ANSWER_DELAY = 4;
constexpr unsigned CAMERA_ANSWER_WINDOW = 15;

enum CameraInquiry : int {
    INQ_NONE = 0,
    INQ_OTHER = 1,
    INQ_IF_CLEAR = 2,
    INQ_ADDRESS_SET = 3,
    INQ_VERSION = 4,
    INQ_PAN_TILT = 5,
};

// One answer body: header byte, answer type, then the data up to 0xFF.
struct CameraAck {
    std::uint8_t addrU;
    std::uint8_t ackType;
    std::uint8_t dataAndFF[14];
};

class EmCameraDummyAckMaker {
public:
    EmCameraDummyAckMaker() = default;
    EmCameraDummyAckMaker(const EmCameraDummyAckMaker&) = delete;
    EmCameraDummyAckMaker& operator=(const EmCameraDummyAckMaker&) = delete;

    void clear();

    std::atomic<std::uint32_t> cameraID{0};
    std::atomic<std::uint32_t> vsCounterWhenSet{0};
    std::atomic<int> setAndBeforeAck{0};
    std::atomic<int> setAndBeforeFinish{0};
    std::atomic<std::uint32_t> vsCounterWhenInquired{0};
    std::atomic<int> inquiredBeforeAnswer{INQ_NONE};
};

// Records one VISCA packet (the control packet's body, n bytes) taken at counter.
void takeCameraPacket(EmCameraDummyAckMaker (&camera)[NUM_CAMERA], const std::uint8_t* body, std::size_t n,
                      unsigned counter);

// The next answer due at now, framed as a camera packet into packet; its length, or 0 when no camera
// owes anything now.
int answerCamera(EmCameraDummyAckMaker (&camera)[NUM_CAMERA], unsigned now, _MCSCommonProtocol* packet);

// Frames an answer body of ackSize bytes that lies in the packet body already; the packet length.
int MakeCamMcsCmn(_MCSCommonProtocol* packet, int ackSize);

} // namespace avsim
