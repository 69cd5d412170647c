#include "EmCameraDummyAckMaker.h"

#include "EmLog.h"

#include <J4Avio/mcs_frame.h>

#include <cstring>

namespace avsim {

void EmCameraDummyAckMaker::clear() {
    vsCounterWhenSet = 0;
    setAndBeforeAck = 0;
    setAndBeforeFinish = 0;
    vsCounterWhenInquired = 0;
    inquiredBeforeAnswer = INQ_NONE;
}

int MakeCamMcsCmn(_MCSCommonProtocol* packet, int ackSize) {
    if (ackSize < 0)
        return 0;
    int n =
        mcs::buildFrame(packet, mcs::IDS_CAMERA, packet->cmd_data_hoot, static_cast<std::size_t>(ackSize));
    return n < 0 ? 0 : n;
}

void takeCameraPacket(EmCameraDummyAckMaker (&camera)[NUM_CAMERA], const std::uint8_t* body, std::size_t n,
                      unsigned counter) {
    // Bytes past the body are not the packet's: they count as absent.
    auto at = [&](std::size_t k) -> int { return k < n ? body[k] : -1; };
    if (n == 0)
        return;
    const int b0 = at(0);
    const int b1 = at(1);
    const int index = b0 == 0x88 ? 0 : (b0 & 0x07);
    EmCameraDummyAckMaker& cam = camera[index];

    if (b0 == 0x88) {
        cam.vsCounterWhenInquired = counter;
        cam.inquiredBeforeAnswer = b1 == 0x01 ? INQ_IF_CLEAR : INQ_ADDRESS_SET;
        return;
    }
    if (b1 == 0x01) {
        cam.vsCounterWhenSet = counter;
        cam.setAndBeforeAck = 1;
        emLog("Em 243: Camera cmd to ID %d :%d", index, static_cast<int>(counter));
        return;
    }
    if (b1 == 0x09) {
        const int b2 = at(2), b3 = at(3), b4 = at(4);
        int special = INQ_NONE;
        if (b2 == 0x00 && b3 == 0x02 && b4 == 0xFF)
            special = INQ_VERSION;
        else if (b2 == 0x06 && b3 == 0x10 && b4 == 0xFF)
            special = INQ_PAN_TILT;
        if (special != INQ_NONE) {
            // The counter goes first: the timer thread reads the state, then the counter.
            cam.vsCounterWhenInquired = counter;
            cam.inquiredBeforeAnswer = special;
            emLog("Em 241: Camera inq to ID %d :%d", index, static_cast<int>(counter));
            return;
        }
    }
    // Any other inquiry (or unknown packet) gets the generic answer, unless one is already owed.
    if (cam.inquiredBeforeAnswer == INQ_NONE) {
        cam.vsCounterWhenInquired = counter;
        cam.inquiredBeforeAnswer = INQ_OTHER;
        emLog("Em 241: Camera inq to ID %d :%d", index, static_cast<int>(counter));
    }
}

namespace {

// The answer body of an inquiry state for camera i; its length.
int inquiryAnswer(int state, int i, std::uint8_t* out) {
    const std::uint8_t reply = static_cast<std::uint8_t>((i + 8) * 16);
    switch (state) {
    case INQ_OTHER: {
        const std::uint8_t b[] = {reply, 0x50, 0x02, 0xFF};
        std::memcpy(out, b, sizeof b);
        return sizeof b;
    }
    case INQ_IF_CLEAR: {
        const std::uint8_t b[] = {0x88, 0x01, 0x00, 0x01, 0xFF};
        std::memcpy(out, b, sizeof b);
        return sizeof b;
    }
    case INQ_ADDRESS_SET: {
        // The next free address is 8: seven cameras on the chain.
        const std::uint8_t b[] = {0x88, 0x30, 0x08, 0xFF};
        std::memcpy(out, b, sizeof b);
        return sizeof b;
    }
    case INQ_VERSION: {
        const std::uint8_t b[] = {reply, 0x50, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
        std::memcpy(out, b, sizeof b);
        return sizeof b;
    }
    case INQ_PAN_TILT: {
        const std::uint8_t b[] = {reply, 0x50, 0x28, 0x00, 0xFF};
        std::memcpy(out, b, sizeof b);
        return sizeof b;
    }
    default:
        return 0;
    }
}

bool due(unsigned now, unsigned since) {
    return (now - CAMERA_ANSWER_DELAY) - since <= CAMERA_ANSWER_WINDOW;
}

} // namespace

int answerCamera(EmCameraDummyAckMaker (&camera)[NUM_CAMERA], unsigned now, _MCSCommonProtocol* packet) {
    for (int i = 0; i < NUM_CAMERA; ++i) {
        EmCameraDummyAckMaker& cam = camera[i];
        if (cam.setAndBeforeAck == 1 && due(now, cam.vsCounterWhenSet)) {
            emLog("Em 244: Camera ack from ID %d :%d", i, static_cast<int>(now));
            std::uint8_t type;
            if (cam.setAndBeforeFinish == 1) {
                type = 0x51; // completion
                cam.setAndBeforeAck = 0;
                cam.setAndBeforeFinish = 0;
            } else {
                type = 0x41; // acknowledgement
                cam.setAndBeforeFinish = 1;
            }
            CameraAck ack{static_cast<std::uint8_t>((i + 8) * 16), type, {0xFF}};
            std::memcpy(packet->cmd_data_hoot, &ack, 3);
            return MakeCamMcsCmn(packet, 3);
        }
        const int state = cam.inquiredBeforeAnswer;
        if (state >= INQ_OTHER && state <= INQ_PAN_TILT && due(now, cam.vsCounterWhenInquired)) {
            const int n = inquiryAnswer(state, i, packet->cmd_data_hoot);
            emLog("Em 242: Camera Answer from ID %d :%d", i, static_cast<int>(now));
            cam.inquiredBeforeAnswer = INQ_NONE;
            return MakeCamMcsCmn(packet, n);
        }
    }
    return 0;
}

} // namespace avsim
