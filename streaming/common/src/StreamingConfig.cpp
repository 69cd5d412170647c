/*
 * Holds the streaming settings in one shared object and answers which side, audio or video, has to
 * pace the stream. Setters and readers on different threads meet at mMutex, while mInstanceMutex
 * guards only the creation and deletion of the object. Values are worked out or copied to locals
 * so that parsing and logging run without mMutex held. setFlashConfig also reports its values
 * through GUILog, which updates the command table there.
 */
#include <streaming_common/RccLog.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StringTool.h>

#include <netanalyzer/INetworkAnalyzer.h>

#include <memory>
#include <new>

std::mutex StreamingConfig::mInstanceMutex;

namespace {
StreamingConfig* gInstance = nullptr;
}

// Allocation does not throw, so the result can be null; the next call then tries again.
StreamingConfig* StreamingConfig::getInstance() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!gInstance)
        gInstance = new (std::nothrow) StreamingConfig();
    return gInstance;
}

// Pointers handed out earlier dangle after this. A later getInstance builds a new object without
// the old settings.
void StreamingConfig::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

// A device or file named by its video source is stored as its audio counterpart, because the
// pacing rules compare the audio side with the audio constants.
void StreamingConfig::setAudioSourceType(_tagAVSourceType type) {
    int stored = type;
    if (type == AV_SOURCE_ZQM_VIDEO)
        stored = AV_SOURCE_ZQM_AUDIO;
    else if (type == AV_SOURCE_PXD304_VIDEO)
        stored = AV_SOURCE_PXD304_AUDIO;
    else if (type == AV_SOURCE_F4V_VIDEO)
        stored = AV_SOURCE_F4V_AUDIO;
    std::lock_guard<std::mutex> lock(mMutex);
    mAudioSourceType = stored;
}

// Works on its arguments alone. By default the audio paces and the video follows. With no audio,
// or with file audio beside device video, the video paces instead.
void StreamingConfig::needSleepAdjustForZQMPXD(int a, int v, bool& audio, bool& video) {
    const bool videoFromDevice = v == AV_SOURCE_ZQM_VIDEO || v == AV_SOURCE_PXD304_VIDEO;
    audio = true;
    video = false;
    if (a == AV_SOURCE_NONE || videoFromDevice) {
        audio = false;
        video = true;
    }
    // Audio from a device: the device's audio paces; video from the other device paces too.
    if (a == AV_SOURCE_ZQM_AUDIO || a == AV_SOURCE_PXD304_AUDIO) {
        audio = true;
        // This replaces the choice made above: ZQM audio with PXD304 video paces both sides, but
        // ZQM audio with ZQM video paces the audio alone.
        video = (a == AV_SOURCE_ZQM_AUDIO && v == AV_SOURCE_PXD304_VIDEO) ||
                (a == AV_SOURCE_PXD304_AUDIO && v == AV_SOURCE_ZQM_VIDEO);
    }
}

bool StreamingConfig::needSleep(bool audioSide) const {
    int a, v;
    {
        // Both types are read under one lock, so the decision never mixes an old and a new
        // setting.
        std::lock_guard<std::mutex> lock(mMutex);
        a = mAudioSourceType;
        v = mVideoSourceType;
    }
    bool audio, video;
    needSleepAdjustForZQMPXD(a, v, audio, video);
    if (a == AV_SOURCE_VINPUT) {
        // Audio that follows the video: a device paces by itself; file video paces on its video side.
        const bool videoFromDevice = v == AV_SOURCE_ZQM_VIDEO || v == AV_SOURCE_PXD304_VIDEO;
        audio = false;
        video = !videoFromDevice;
    }
    return audioSide ? audio : video;
}

void StreamingConfig::setFlashConfig(const StreamingServiceDefine::_tagFlashConfig& c) {
    double frameRate;
    int maxVideo, videoRate, width, audioRate, maxAudio, sampleRate;
    {
        // The values to be logged are copied out here because GUILog takes the command table's
        // lock, and the two locks should not nest.
        std::lock_guard<std::mutex> lock(mMutex);
        mContainer = StringTool::ws2s(c.container);
        mTotalBitRate = c.totalBitRate;
        mVideoCodecType = c.videoCodecType;
        mVideoBitRate = c.videoBitRate;
        mMaxVideoBitRate = c.videoBitRate;
        // A nominal 30 is kept as the NTSC rate 29.97; other rates pass unchanged, so 25 stays
        // 25.0.
        mVideoFrameRate = c.frameRate == 30 ? 29.97 : double(c.frameRate);
        mWidth = c.frameSizeWide;
        mHeight = c.frameSizeHeight;
        mAudioCodecType = c.audioCodec;
        mAudioBitRate = c.audioBitRate;
        mMaxAudioBitRate = c.audioBitRate;
        mAudioSampleRate = c.sampleRate;
        mRawAudioFrameSize = 8192;
        // Uses the raw picture size already stored, not the one in c, at two bytes per pixel:
        // 1280x720 gives 1843200. The raw size must be set before this call for the result to
        // follow it.
        mRawVideoFrameSize = mRawVideoWidth * mRawVideoHeight * 2;
        frameRate = mVideoFrameRate;
        maxVideo = mMaxVideoBitRate;
        videoRate = mVideoBitRate;
        width = mWidth;
        audioRate = mAudioBitRate;
        maxAudio = mMaxAudioBitRate;
        sampleRate = mAudioSampleRate;
    }
    const std::string rate = StringTool::double2string(frameRate);
    const struct {
        const char* key;
        std::string value;
    } entries[] = {{"ABITRATE", StringTool::int2string(audioRate)},
                   {"ABITRATE", StringTool::int2string(maxAudio)},
                   {"ARATE", StringTool::int2string(sampleRate)},
                   {"VBITRATE", StringTool::int2string(maxVideo)},
                   {"VCBITRATE", StringTool::int2string(videoRate)},
                   {"VRATE", rate},
                   {"VCRATE", rate},
                   {"VWIDTH", StringTool::int2string(width)}};
    // Fourteen lines: each key's request and reply; the audio bit rate's pair is written with the
    // current and then the maximum rate, as one request and one reply.
    GUILog(1, 0, "R", entries[0].key, entries[0].value);
    // Each call also stores its value in the command table, so the maximum is what stays there.
    // Both rates come from the same field of c and are equal here.
    GUILog(1, 0, "S", entries[1].key, entries[1].value);
    // Starts at 2 because the first two entries form the single audio bit rate pair; the other six
    // keys give twelve lines.
    for (size_t i = 2; i < sizeof entries / sizeof entries[0]; ++i) {
        GUILog(1, 0, "R", entries[i].key, entries[i].value);
        GUILog(1, 0, "S", entries[i].key, entries[i].value);
    }
}

// A failure leaves the stored URL and stream name untouched, since nothing is written until
// parsing has succeeded.
bool StreamingConfig::setURL(StreamingServiceDefine::_tagStreamingURL url) {
    const std::string text = StringTool::ws2s(url.streamingURL);
    std::unique_ptr<INetworkAnalyzer> analyzer(INetworkAnalyzer::createInstance());
    if (!analyzer)
        return false;
    std::string rtmpUrl, key, addKey;
    bool isServiceUrl = false;
    if (!analyzer->parseURL(text, rtmpUrl, key, addKey, isServiceUrl))
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    mStreamUrlAndKey = text;
    mPublishUrl = rtmpUrl;
    // For a service URL the extra part is appended: key "abc" and addKey "?x=1" give "abc?x=1".
    // For other URLs addKey is dropped.
    mPublishStream = isServiceUrl ? key + addKey : key;
    return true;
}
