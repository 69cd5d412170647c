// VISCA bytes of a command record, written from the published command list for the tests (the host
// formats them in the product): pan-tilt drive 8x 01 06 01 VV WW 0Y 0Z FF (Y: 1 left, 2 right, 3 stop;
// Z: 1 up, 2 down, 3 stop), relative position 8x 01 06 03 VV WW, D pan nibbles, D tilt nibbles, FF.
#pragma once

#include <ptzfollow/ICameraControl.h>
#include <svchardware/CameraCmdMaker.h>

#include <vector>

namespace viscatest {

inline std::vector<unsigned char> format(const CameraControl::CameraSendParameter& p, int panDigits = 5,
                                         int tiltDigits = 4) {
    if (p.visca_command == 1) {
        std::vector<unsigned char> b{
            0x88, 0x01, 0x06, 0x03, (unsigned char)p.relative_speed, (unsigned char)p.relative_speed};
        for (int i = panDigits - 1; i >= 0; --i)
            b.push_back((p.relative_pan_position >> (4 * i)) & 0x0F);
        for (int i = tiltDigits - 1; i >= 0; --i)
            b.push_back((p.relative_tilt_position >> (4 * i)) & 0x0F);
        b.push_back(0xFF);
        return b;
    }
    const int pan = p.visca_command == 2 ? 0 : p.drive_pan_speed;
    const int tilt = p.visca_command == 2 ? 0 : p.drive_tilt_speed;
    // A target above the framing point gives a negative tilt speed: the camera tilts up.
    const unsigned char y = pan > 0 ? 0x02 : (pan < 0 ? 0x01 : 0x03);
    const unsigned char z = tilt < 0 ? 0x01 : (tilt > 0 ? 0x02 : 0x03);
    const unsigned char vv = (unsigned char)(pan < 0 ? -pan : (pan == 0 ? 1 : pan));
    const unsigned char ww = (unsigned char)(tilt < 0 ? -tilt : (tilt == 0 ? 1 : tilt));
    return std::vector<unsigned char>{0x88, 0x01, 0x06, 0x01, vv, ww, y, z, 0xFF};
}

// The template's bytes (byte 0 its length) equal the formatted ones, the two speed bytes aside.
inline bool matchesTemplate(const std::vector<unsigned char>& bytes, const unsigned char* templ) {
    if (bytes.size() != templ[0])
        return false;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (i != 4 && i != 5 && bytes[i] != templ[i + 1])
            return false;
    return true;
}

} // namespace viscatest
