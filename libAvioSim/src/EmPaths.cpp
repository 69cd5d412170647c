#include "EmPaths.h"

#include "EmLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

bool readSettingFile(const std::string& path, std::string& text, std::string& reason, bool* missing) {
    text.clear();
    if (missing)
        *missing = false;
    // Not blocking: a pipe in the file's place must not hold the open until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT;
        reason = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok)
        reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ok = false;
    }
    char buf[SETTING_FILE_LIMIT + 1];
    size_t have = 0;
    while (ok && have < sizeof buf) {
        const ssize_t got = ::read(fd, buf + have, sizeof buf - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            have += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    if (ok && have > SETTING_FILE_LIMIT) {
        reason = "it is larger than " + std::to_string(SETTING_FILE_LIMIT) + " bytes";
        ok = false;
    }
    if (ok)
        text.assign(buf, have);
    return ok;
}

std::string firstWordOfFile(const std::string& path, const char* instead) {
    std::string text, reason;
    bool missing = false;
    if (!readSettingFile(path, text, reason, &missing)) {
        // A file not written yet is the setting's default, not a fault.
        if (!missing)
            emLog("Em 301: %s cannot be used (%s): %s", path.c_str(), reason.c_str(), instead);
        return std::string();
    }
    std::istringstream in(text);
    std::string word;
    if (!(in >> word))
        return std::string();
    return word;
}

} // namespace avsim
