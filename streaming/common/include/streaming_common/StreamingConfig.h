// The streaming service's settings: capture sources, the encoder parameters of the live and recording
// lines, the rate control's limits, the RTMP destination and the recording file, plus the two live
// measurements of the rate control. One instance per process. Every field is read and written under
// one lock (the capture, encoder, rate-control, IPC and remote-control threads all use it); strings
// are returned as copies.
#pragma once

#include <payload/StreamingServiceDefine.h>

#include <mutex>
#include <string>

// Capture source types; the same values name the inputs everywhere in the streaming service.
enum _tagAVSourceType : int {
    AV_SOURCE_ZQM_VIDEO = 0,
    AV_SOURCE_PXD304_VIDEO = 1,
    AV_SOURCE_RGB_FILE = 2,
    AV_SOURCE_YUV_FILE = 3,
    AV_SOURCE_BMP_FILE = 4,
    AV_SOURCE_F4V_VIDEO = 5,
    AV_SOURCE_ZQM_AUDIO = 6,
    AV_SOURCE_PXD304_AUDIO = 7,
    AV_SOURCE_PCM_FILE = 8,
    AV_SOURCE_AAC_FILE = 9,
    AV_SOURCE_MP3_FILE = 10,
    AV_SOURCE_WAV_FILE = 11,
    AV_SOURCE_F4V_AUDIO = 12,
    AV_SOURCE_VINPUT = 13,
    AV_SOURCE_NONE = 14,
};

class StreamingConfig {
public:
    static StreamingConfig* getInstance();
    static void cleanUp();

#define STREAMING_CONFIG_VALUE(Type, Get, Set, member)                                                       \
    Type Get() const {                                                                                       \
        std::lock_guard<std::mutex> lock(mMutex);                                                            \
        return member;                                                                                       \
    }                                                                                                        \
    void Set(Type value) {                                                                                   \
        std::lock_guard<std::mutex> lock(mMutex);                                                            \
        member = value;                                                                                      \
    }
#define STREAMING_CONFIG_GET(Type, Get, member)                                                              \
    Type Get() const {                                                                                       \
        std::lock_guard<std::mutex> lock(mMutex);                                                            \
        return member;                                                                                       \
    }

    STREAMING_CONFIG_VALUE(int, getVideoBitRate, setVideoBitRate, mVideoBitRate)
    STREAMING_CONFIG_VALUE(double, getVideoFrameRate, setVideoFrameRate, mVideoFrameRate)
    STREAMING_CONFIG_VALUE(int, getWidthSize, setWidthSize, mWidth)
    STREAMING_CONFIG_VALUE(int, getHeightSize, setHeightSize, mHeight)
    STREAMING_CONFIG_VALUE(int, getVideoCodecType, setVideoCodecType, mVideoCodecType)
    STREAMING_CONFIG_VALUE(int, getVideoSourceType, setVideoSourceType, mVideoSourceType)
    STREAMING_CONFIG_VALUE(int, getAudioCodecType, setAudioCodecType, mAudioCodecType)
    STREAMING_CONFIG_VALUE(int, getAudioBitRate, setAudioBitRate, mAudioBitRate)
    STREAMING_CONFIG_VALUE(int, getAudioSampleRate, setAudioSampleRate, mAudioSampleRate)
    STREAMING_CONFIG_VALUE(int, getMaxVideoBitRate, setMaxVideoBitRate, mMaxVideoBitRate)
    STREAMING_CONFIG_VALUE(int, getMaxAudioBitRate, setMaxAudioBitRate, mMaxAudioBitRate)
    STREAMING_CONFIG_VALUE(double, getMaxVideoFrameRate, setMaxVideoFrameRate, mMaxVideoFrameRate)
    STREAMING_CONFIG_VALUE(int, getVVideoRate, setVVideoRate, mVVideoRate)
    STREAMING_CONFIG_VALUE(int, getVideoFormat, setVideoFormat, mVideoFormat)
    STREAMING_CONFIG_VALUE(int, getBufferThreshold, setBufferThreshold, mBufferThreshold)
    STREAMING_CONFIG_VALUE(std::string, getFileName, setFileName, mFileName)
    STREAMING_CONFIG_VALUE(std::string, getVodPath, setVodPath, mVodPath)
    STREAMING_CONFIG_VALUE(std::string, getVideoInput, setVideoInput, mVideoInput)
    STREAMING_CONFIG_VALUE(std::string, getAudioInput, setAudioInput, mAudioInput)
    STREAMING_CONFIG_VALUE(std::wstring, getProtocol, setProtocol, mProtocol)
    STREAMING_CONFIG_GET(int, getServerPort, mServerPort)
    STREAMING_CONFIG_GET(int, getRawVideoWidthSize, mRawVideoWidth)
    STREAMING_CONFIG_GET(int, getRawVideoHeightSize, mRawVideoHeight)
    STREAMING_CONFIG_GET(int, getAudioSourceType, mAudioSourceType)
    STREAMING_CONFIG_GET(int, getRawAudioFrameSize, mRawAudioFrameSize)
    STREAMING_CONFIG_GET(int, getRawVideoFrameSize, mRawVideoFrameSize)
    STREAMING_CONFIG_GET(int, getIntervalTime, mIntervalTime)
    STREAMING_CONFIG_GET(int, getTotalBitRate, mTotalBitRate)
    STREAMING_CONFIG_GET(std::string, getContainer, mContainer)
    STREAMING_CONFIG_GET(std::string, getServerAddress, mServerAddress)
    STREAMING_CONFIG_GET(std::string, getPublishUrl, mPublishUrl)
    STREAMING_CONFIG_GET(std::string, getPublishStream, mPublishStream)
    STREAMING_CONFIG_GET(std::string, getPublishUsername, mPublishUsername)
    STREAMING_CONFIG_GET(std::string, getPublishPassword, mPublishPassword)
    STREAMING_CONFIG_GET(std::string, getStreamUrlAndKey, mStreamUrlAndKey)
    STREAMING_CONFIG_VALUE(int, getCurrentThoughPut, setCurrentThoughPut, mCurrentThroughput)
    STREAMING_CONFIG_VALUE(int, getCurrentBufferSize, setCurrentBufferSize, mCurrentBufferSize)
#undef STREAMING_CONFIG_VALUE
#undef STREAMING_CONFIG_GET

    void setVideoWidth(int width) {
        setWidthSize(width);
    }
    // A video source number names the audio of the same device or file: 0 -> 6, 1 -> 7, 5 -> 12.
    void setAudioSourceType(_tagAVSourceType type);
    // Whether the audio side (true) or the video side (false) paces the capture loop.
    bool needSleep(bool audioSide) const;
    static void needSleepAdjustForZQMPXD(int audioType, int videoType, bool& audio, bool& video);
    // Takes over the back-end's encoder settings and logs them as the equivalent remote-control lines.
    void setFlashConfig(const StreamingServiceDefine::_tagFlashConfig& config);
    // Parses the stream URL with the network analyser; only a valid URL is taken over.
    bool setURL(StreamingServiceDefine::_tagStreamingURL url);

    static std::mutex mInstanceMutex;

private:
    StreamingConfig() = default;

    mutable std::mutex mMutex;
    int mServerPort = 1935;
    std::string mFileName;
    std::string mServerAddress = "0.0.0.0";
    std::string mPublishUrl;
    std::string mPublishStream;
    std::string mPublishUsername;
    std::string mPublishPassword;
    std::string mContainer = "Flash";
    int mTotalBitRate = 896000;
    int mVideoCodecType = 0;
    int mVideoSourceType = AV_SOURCE_ZQM_VIDEO;
    int mVideoBitRate = 800;
    double mVideoFrameRate = 29.97;
    int mWidth = 960;
    int mHeight = 540;
    int mRawVideoWidth = 960;
    int mRawVideoHeight = 540;
    int mAudioCodecType = 0;
    int mAudioSourceType = AV_SOURCE_VINPUT;
    int mAudioBitRate = 96;
    int mAudioSampleRate = 48000;
    int mRawAudioFrameSize = 8192;
    int mRawVideoFrameSize = 1036800;
    int mIntervalTime = 1;
    int mMaxVideoBitRate = 800;
    std::wstring mProtocol = L"RTMP";
    std::string mVodPath;
    int mMaxAudioBitRate = 96;
    double mMaxVideoFrameRate = 30.0;
    std::string mVideoInput = "ZQM";
    std::string mAudioInput = "VINPUT";
    int mCurrentThroughput = 0;
    int mCurrentBufferSize = 0;
    int mVVideoRate = 0;
    std::string mStreamUrlAndKey;
    int mVideoFormat = 2;
    int mBufferThreshold = 50;
};
