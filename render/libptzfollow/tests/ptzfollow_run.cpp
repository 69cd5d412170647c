// Single operations of the tracking algorithm on raw files and standard input, for the Python checks:
//   ptzfollow-run log                       Q23 logarithms of the values on standard input, one a line
//   ptzfollow-run integral <rgba> <w> <h> <out>   the integral image (int32, four channels, rows of w)
//   ptzfollow-run follow <rgba> <w> <h> <frames> <x> <y> [seed]   one "status x y" line per frame
//   ptzfollow-run convert   per input line (type x y width height zoom_position offset_x offset_y zone_x
//                           zone_y pan_kp tilt_kp relative_speed max_pan max_tilt min_pan min_tilt), the
//                           relative move with the offset and the drive through the camera control:
//                           "pan tilt speed drive_pan drive_tilt"
#include "kvoTracking.h"

#include <ptzfollow/ICameraControl.h>

#include <j4sys.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {
std::vector<unsigned char> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

CameraControl::CameraSendParameter s_sent{};

void keep(const CameraControl::CameraSendParameter& p) {
    s_sent = p;
}

void discard(int, const char*, void*) {}

int convert() {
    // The camera control's messages are not what the checks read; they stay off the system log.
    j4sys_set_log_hook(discard, nullptr);
    auto camera = CameraControl::ICameraForAte::createInstance();
    camera->setCallbackForVisca(keep);
    camera->setCallbackForReplyVisca(keep);
    int type, x, y, width, height, zoom, panKp, tiltKp;
    float offX, offY, zoneX, zoneY, relSpeed, maxPan, maxTilt, minPan, minTilt;
    while (std::cin >> type >> x >> y >> width >> height >> zoom >> offX >> offY >> zoneX >> zoneY >> panKp >>
           tiltKp >> relSpeed >> maxPan >> maxTilt >> minPan >> minTilt) {
        camera->setCameraType(static_cast<CameraControl::CAMERA_TYPE>(type));
        camera->setReceiveParameter(CameraControl::CameraReceiveParameter{zoom});
        camera->setSettingParameter(
            CameraControl::CameraSettingParameter{offX, offY, zoneX, zoneY, panKp, 0, tiltKp, 0});
        camera->setRunParameter(
            CameraControl::CameraRunParameter{relSpeed, maxPan, maxTilt, minPan, minTilt});
        camera->setImageSizeFromPtzTracker(width, height);
        camera->setRelativeFromPtzTracker(x, y, true);
        const CameraControl::CameraSendParameter relative = s_sent;
        // A record with speeds no drive has, so that the drive after it always goes out.
        camera->setSendParameter(CameraControl::CameraSendParameter{5, 0, 0, 0, 999, 999});
        camera->setDriveFromPtzTracker(false, x, y, false);
        std::printf("%d %d %d %d %d\n", relative.relative_pan_position, relative.relative_tilt_position,
                    relative.relative_speed, s_sent.drive_pan_speed, s_sent.drive_tilt_speed);
    }
    return 0;
}

_SpotInitialParameter defaultInit(int w, int h) {
    return _SpotInitialParameter{w, h, 511, 13, 13, 13, 25, 80, 25, 600, 30};
}
_SpotRunParameter defaultRun() {
    return _SpotRunParameter{64, 96, 16, 2, 5, 60, 60, 60, 3, 1, 2, 8, 16};
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string what = argv[1];
    if (what == "log") {
        long long v;
        while (std::cin >> v)
            std::printf("%d\n", linear_interpolation_for_fixed_point_logQ23((kvoValue_sq32)v));
        return 0;
    }
    if (what == "convert")
        return convert();
    if (what == "integral" && argc == 6) {
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
        std::vector<unsigned char> rgba = readAll(argv[2]);
        if ((long long)rgba.size() < 4LL * w * h)
            return 1;
        kvoImage_t* src = createKvoImageHeader(w, h, KVO_PIXEL_TYPE_U8RGBA);
        src->data = rgba.data();
        std::vector<int32_t> out((size_t)w * h * 4, 0);
        generateIntegralImage(out.data(), src);
        releaseKvoImageHeader(&src);
        std::ofstream(argv[5], std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), out.size() * 4);
        return 0;
    }
    if (what == "follow" && argc >= 8) {
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]), frames = std::atoi(argv[5]);
        std::srand(argc > 8 ? std::atoi(argv[8]) : 1);
        std::vector<unsigned char> video = readAll(argv[2]);
        const size_t frameBytes = (size_t)w * h * 4;
        const _SpotInitialParameter init = defaultInit(w, h);
        const _SpotRunParameter run = defaultRun();
        if (spotInitialize(&init) || spotSetRunParameter(&run) ||
            spotSetTarget(std::atoi(argv[6]), std::atoi(argv[7])))
            return 1;
        const size_t available = video.size() / frameBytes;
        for (int i = 0; i < frames; ++i) {
            _SpotResult r{};
            spotExecute(&r, video.data() + (i % available) * frameBytes);
            std::fprintf(stderr, "%d %d %d\n", r.status, r.x, r.y);
        }
        spotFinalize();
        return 0;
    }
    return 2;
}
