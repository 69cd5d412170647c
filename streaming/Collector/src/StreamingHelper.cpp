#include <streaming_capture/StreamDecoders.h>
#include <streaming_capture/StreamingHelper.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StringTool.h>

#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <netanalyzer/INetworkAnalyzer.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <poll.h>
#include <regex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

const char* const REGEX_VOD_FILENAME_VALIDITY =
    "^(/(?:[^:,;*?\"<>|\\[\\]=]*/)?)([^/:,;*?\"<>|\\[\\]=]+)\\.(flv|f4v|mp4)$";

namespace fs = std::filesystem;

// Set by every construction of the card source.
bool cardSourceEverConstructed();

namespace {

// The folder the program started in, for completing relative paths the way the system always has.
const fs::path& initialFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path p = fs::current_path(ec);
        return ec ? fs::path("/") : p;
    }();
    return folder;
}

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

long long fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return -1;
    return static_cast<long long>(in.tellg());
}

} // namespace

std::string StreamingHelper::getFileExt(std::string path) {
    const std::string name = fileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : StringTool::upper(name.substr(dot));
}

int StreamingHelper::detectVideoSourceType(std::string& path) {
    const std::string ext = getFileExt(path);
    if (ext == ".RGB" || ext == ".BGR")
        return AV_SOURCE_RGB_FILE;
    if (ext == ".YUV")
        return AV_SOURCE_YUV_FILE;
    if (ext == ".BMP")
        return AV_SOURCE_BMP_FILE;
    if (ext == ".F4V" || ext == ".FLV")
        return AV_SOURCE_F4V_VIDEO;
    return AV_SOURCE_NONE;
}

int StreamingHelper::detectAudioSourceType(std::string& path) {
    const std::string ext = getFileExt(path);
    if (ext == ".F4V" || ext == ".FLV")
        return AV_SOURCE_F4V_AUDIO;
    if (ext == ".PCM" || ext == ".EXT")
        return AV_SOURCE_PCM_FILE;
    if (ext == ".AAC")
        return AV_SOURCE_AAC_FILE;
    if (ext == ".MP3")
        return AV_SOURCE_MP3_FILE;
    if (ext == ".WAV")
        return AV_SOURCE_WAV_FILE;
    return AV_SOURCE_NONE;
}

int StreamingHelper::wstring2VideoSourceType(std::wstring name) {
    std::string text = StringTool::ws2s(name);
    const std::string upper = StringTool::upper(text);
    if (upper == "ZQM")
        return AV_SOURCE_ZQM_VIDEO;
    if (upper == "PXD304")
        return AV_SOURCE_PXD304_VIDEO;
    return detectVideoSourceType(text);
}

int StreamingHelper::wstring2AudioSourceType(std::wstring name) {
    std::string text = StringTool::ws2s(name);
    const std::string upper = StringTool::upper(text);
    if (upper == "ZQM")
        return AV_SOURCE_ZQM_AUDIO;
    if (upper == "PXD304")
        return AV_SOURCE_PXD304_AUDIO;
    if (upper == "VINPUT")
        return AV_SOURCE_VINPUT;
    return detectAudioSourceType(text);
}

std::wstring StreamingHelper::videoCodec2WString(StreamingServiceDefine::_emVideoCodecType type) {
    switch (static_cast<int>(type)) {
    case 0:
        return L"H264";
    case 1:
        return L"H263";
    default:
        return L"UNKNOWNTYPE";
    }
}

std::wstring StreamingHelper::audioCodec2WString(StreamingServiceDefine::_emAudioCodecType type) {
    switch (static_cast<int>(type)) {
    case 0:
        return L"AAC";
    case 1:
        return L"MP3";
    default:
        return L"UNKNOWNTYPE";
    }
}

bool StreamingHelper::isValidAvio(std::string) {
    return cardSourceEverConstructed();
}

bool StreamingHelper::isValidF4v(std::string path) {
    return MP4StreamDemuxer::isVaildF4v(path);
}

bool StreamingHelper::isValidAac(std::string path) {
    return AACStreamDecoder::isValidAac(path);
}

bool StreamingHelper::isValidPcm(std::string path) {
    return fileSize(path) > 0;
}

bool StreamingHelper::isValidYuv(std::string path) {
    const long long size = fileSize(path);
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const long long frame = cfg ? cfg->getRawVideoFrameSize() : 1036800;
    return size > 0 && frame > 0 && size % frame == 0;
}

bool StreamingHelper::isValidRgb(std::string path) {
    const long long size = fileSize(path);
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const long long frame = (cfg ? cfg->getRawVideoFrameSize() : 1036800) / 2 * 3;
    return size > 0 && frame > 0 && size % frame == 0;
}

bool StreamingHelper::isValidWav(std::string path) {
    std::ifstream in(path, std::ios::binary);
    char h[44];
    if (!in || !in.read(h, sizeof h))
        return false;
    return std::string(h, 4) == "RIFF" && std::string(h + 8, 4) == "WAVE";
}

bool StreamingHelper::isValidBmp(std::string path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[54];
    if (!in || !in.read(reinterpret_cast<char*>(h), sizeof h))
        return false;
    if (h[0] != 'B' || h[1] != 'M')
        return false;
    auto s32 = [&](int at) {
        return static_cast<int32_t>(uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
                                    uint32_t(h[at + 3]) << 24);
    };
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const long long w = std::llabs(s32(18)), hgt = std::llabs(s32(22));
    return cfg && w >= cfg->getRawVideoWidthSize() && hgt >= cfg->getRawVideoHeightSize();
}

bool StreamingHelper::fileExists(std::string path) {
    try {
        std::error_code ec;
        return fs::exists(initialFolder() / path, ec) && !ec;
    } catch (...) {
        return false;
    }
}

bool StreamingHelper::checkVodFileNameValidity(std::string path) {
    try {
        static const std::regex pattern(REGEX_VOD_FILENAME_VALIDITY, std::regex::icase);
        std::smatch m;
        if (!std::regex_match(path, m, pattern))
            return false;
        const std::string folder = m[1].str();
        // ".." would step out of whatever folder the name claims.
        if (folder.find("/../") != std::string::npos || folder.find("/./") != std::string::npos)
            return false;
        std::error_code ec;
        if (!fs::is_directory(initialFolder() / folder, ec))
            return false;
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        const std::wstring vod = paths ? paths->getVODsPath() : std::wstring();
        if (vod.empty())
            return false;
        // The recording is written by this process on the name of a remote client: its folder must be
        // the data root's VOD folder or lie inside it (symbolic links resolved).
        const std::string root = StringTool::ws2s(vod);
        const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
        const fs::path canonicalFolder = fs::weakly_canonical(folder, ec);
        if (ec)
            return false;
        return canonicalFolder == canonicalRoot || PathGuard::isWithin(root, folder);
    } catch (...) {
        return false;
    }
}

namespace {
std::mutex gAnalyzerMutex;
std::function<INetworkAnalyzer*()> gAnalyzerFactory;
} // namespace

void StreamingHelper::setAnalyzerFactory(std::function<INetworkAnalyzer*()> factory) {
    std::lock_guard<std::mutex> lock(gAnalyzerMutex);
    gAnalyzerFactory = std::move(factory);
}

uint32_t StreamingHelper::analyzeNetwork() {
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const std::string url = cfg ? cfg->getStreamUrlAndKey() : std::string();
    if (url.empty())
        return 0x80010014u;
    std::unique_ptr<INetworkAnalyzer> analyzer;
    {
        std::lock_guard<std::mutex> lock(gAnalyzerMutex);
        analyzer.reset(gAnalyzerFactory ? gAnalyzerFactory() : INetworkAnalyzer::createInstance());
    }
    if (!analyzer)
        return 0x80010001u;
    const unsigned verdict = static_cast<unsigned>(analyzer->netWorkAnalyzer(url));
    analyzer.reset();
    static const uint32_t map[] = {0,           0x80010002u, 0x80010003u, 0x80010004u,
                                   0x80010005u, 0x80010001u, 0x80010001u, 0x80010008u,
                                   0x80010009u, 0x80010010u, 0x80010011u, 0x80010012u};
    return verdict < sizeof map / sizeof map[0] ? map[verdict] : 0x80010001u;
}

std::string GetModulePath() {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(getpid()));
    char target[1024];
    const ssize_t n = readlink(link, target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
        return std::string();
    try {
        return fs::path(std::string(target, static_cast<size_t>(n))).parent_path().string();
    } catch (...) {
        return ".";
    }
}

std::string GetSystemSettingPath() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    const std::string folder = paths ? StringTool::ws2s(paths->getSystemSettingPath()) : std::string();
    return folder.empty() ? "." : folder;
}

std::string GetJ4TempStreamingPath() {
    try {
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        const std::string tmp = paths ? StringTool::ws2s(paths->getTmpPath()) : std::string();
        if (tmp.empty())
            return std::string();
        const std::string folder = tmp + "/Streaming";
        std::error_code ec;
        fs::create_directories(folder, ec);
        return ec ? std::string() : folder;
    } catch (...) {
        return std::string();
    }
}

long long GetCurrentTimeInMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string GetCurrentTimeString() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    if (!localtime_r(&ts.tv_sec, &local))
        return std::string();
    char text[64], out[80];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(out, sizeof out, "%s.%03ld", text, static_cast<long>(ts.tv_nsec / 1000000));
    return out;
}

void SleepMilli(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int WaitForUserInput(unsigned ms) {
    pollfd p{0, POLLIN, 0};
    const int timeout = ms == 0xFFFFFFFFu ? -1 : static_cast<int>(ms);
    if (poll(&p, 1, timeout) <= 0)
        return 0;
    char c = 0;
    return read(0, &c, 1) == 1 ? c : 0;
}

long GetMyPid() {
    return static_cast<long>(syscall(SYS_gettid));
}

void LOG(const char*, ...) {}
