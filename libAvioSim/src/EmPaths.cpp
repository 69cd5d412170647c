#include "EmPaths.h"

#include <cstdlib>
#include <fstream>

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

std::string configFilePath(const char* name) {
    const char* root = std::getenv("QV_ROOT");
    std::string path = root ? root : "";
    path += "/usr/share/orvanta/ConfigFiles/";
    path += name;
    return path;
}

std::string livePath(const std::string& absPath) {
    const char* live = std::getenv("J4SYS_LIVE_ROOT");
    return std::string(live ? live : "") + absPath;
}

std::string firstWordOfFile(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word))
        return std::string();
    return word;
}

} // namespace avsim
