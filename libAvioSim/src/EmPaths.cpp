#include "EmPaths.h"

#include <cstdlib>

namespace avsim {

const char* const AUDIO_FILE_NAME = "AudioData.pcm";
const char* const VIDEO_FILE_NAME = "VideoData.yuv";

std::string testDataPath(const char* name) {
    const char* root = std::getenv("QV_ROOT");
    const char* prefix = std::getenv("QV_PREFIX");
    std::string path = root ? root : "";
    path += prefix ? prefix : "/usr";
    path += "/share/orvanta/TestData/";
    path += name;
    return path;
}

} // namespace avsim
