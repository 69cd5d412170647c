// What the explorer and import views show of a clip: the discoverer's metadata reply turned into
// display texts ("%.2f fps" or "Not Recognize", "%d x %d", "48000Hz").
#pragma once

#include <payload/MediaServiceDefine.h>

#include <cstdint>
#include <string>

struct ExplorerFileInfo {
    int result = -1; // 0 read, 1 the service failed, -1 any other value or no reply yet
    int errorCode = 0;
    bool isRequested = false;
    std::wstring filePath;
    int64_t duration = 0;
    bool hasVideo = false;
    std::wstring videoType;
    std::wstring frameRate;
    std::wstring resolution;
    bool hasAudio = false;
    std::wstring audioType;
    std::wstring samplingRate;
};

struct ImportFileInfo {
    int result = -1;
    int errorCode = 0;
    bool isRequested = false;
    std::wstring filePath;
    std::wstring thumbnailFile; // the file the still is written to
    int64_t duration = 0;
    bool hasVideo = false;
    std::wstring videoType;
    std::wstring frameRate;
    std::wstring resolution;
    bool hasAudio = false;
    std::wstring audioType;
    std::wstring samplingRate;
};

struct SupportedExtensionsInfo {
    std::wstring extensions; // ".ext " per entry, in the service's order
    int extensionCount = 0;
};

namespace MediaFileText {
std::wstring frameRate(int numerator, int denominator);
std::wstring resolution(int width, int height);
std::wstring samplingRate(int rate);

// The reset of a new request: path set, every text and stream flag cleared; result and error code
// stay.
template <class Info> void reset(Info& info, const std::wstring& path) {
    info.isRequested = true;
    info.filePath = path;
    info.duration = 0;
    info.hasVideo = false;
    info.videoType.clear();
    info.frameRate.clear();
    info.resolution.clear();
    info.hasAudio = false;
    info.audioType.clear();
    info.samplingRate.clear();
}

// Fills the record from a metadata reply.
template <class Info> void fill(Info& info, const MediaServiceDefine::_tagMediaMetaInfo& meta) {
    info.result = meta.result == 0 ? 0 : meta.result == 1 ? 1 : -1;
    info.errorCode = meta.error_code;
    info.duration = meta.length;
    // Counts from the wire are trusted only as far as the streams that came with them.
    if (meta.videoCount >= 1 && !meta.video.empty()) {
        const MediaServiceDefine::_tagVideoMetaInfo& v = meta.video.front();
        info.hasVideo = true;
        info.videoType = v.type;
        info.frameRate = frameRate(v.framerate_num, v.framerate_denom);
        info.resolution = resolution(v.width, v.height);
    } else {
        info.hasVideo = false;
    }
    if (meta.audioCount >= 1 && !meta.audio.empty()) {
        const MediaServiceDefine::_tagAudioMetaInfo& a = meta.audio.front();
        info.hasAudio = true;
        info.audioType = a.type;
        info.samplingRate = samplingRate(a.sample_rate);
    } else {
        info.hasAudio = false;
    }
}
} // namespace MediaFileText
