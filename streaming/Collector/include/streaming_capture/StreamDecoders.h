// The stream decoders of the test-file sources and the MP4 demuxer that feeds them. Each decoder
// offers a stream record that a demuxer (or its file source) writes a track into; decoded packets go
// into the decoder's cache, oldest first. The cache steers whoever feeds it: more than 120 packets
// pause the reading, fewer than 60 resume it. Audio packets are 6400 bytes of 16-bit stereo (1600
// samples: 25 AAC frames become 16 packets); video packets are UYVY pictures at the raw capture size
// (pictures coded at another size are scaled to it).
#pragma once

#include <streaming_capture/SourceInterfaces.h>
#include <streaming_common/ThreadHelper.h>

#include <mediacodec/bufstream.h>

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mc {
class AacDecoder;
class H264Decoder;
class Mp4Demuxer;
} // namespace mc
class VideoResizer;

struct _tagRawDataBuffer {
    signed char* data = nullptr;
    int length = 0;
};

class DecodeCommon {
public:
    explicit DecodeCommon(IFileMediaControl* flowControl);
    virtual ~DecodeCommon();
    DecodeCommon(const DecodeCommon&) = delete;
    DecodeCommon& operator=(const DecodeCommon&) = delete;

    void pushDataCache(_tagRawDataBuffer buffer);
    bool frontDataCache(_tagRawDataBuffer& out);
    // Copies the oldest packet into dst, at most length bytes (the caller's buffer size on entry), and
    // sets length to the bytes copied: 0; with an empty cache length 0 and 0x80000001.
    int getRawData(signed char* dst, int& length);
    void dropFrontRawData();
    void cleanUpCache();
    size_t cacheSize() const;
    static _tagRawDataBuffer allocDataBuffer(const void* src, int size);
    static void freeDataBuffer(_tagRawDataBuffer& buffer);
    bufstream_tt* getDecodeBufStream() { return &mStream; }

protected:
    static DecodeCommon* owner(bufstream_tt* bs);
    bufstream_tt mStream{};

private:
    static uint8_t* memRequest(bufstream_tt* bs, uint32_t n);
    static uint32_t memConfirm(bufstream_tt* bs, uint32_t n);
    static uint32_t memChunksize(bufstream_tt* bs);

    IFileMediaControl* mFlowControl;
    mutable std::mutex mCacheMutex;
    std::list<_tagRawDataBuffer> mCache;
    std::vector<uint8_t> mWork; // behind request and confirm (4 MiB, made on first use)
    uint32_t mConfirmed = 0;
};

class AACStreamDecoder : public DecodeCommon {
public:
    explicit AACStreamDecoder(IFileMediaControl* flowControl);
    ~AACStreamDecoder() override;
    bool parseAacHead(const uint8_t* data, int size);
    void decode(const uint8_t* data, int size);
    void close();
    static bool isValidAac(std::string path);

    static constexpr int kPacket = 6400;
    static constexpr int kFrame = 4096;
    static constexpr int kAccumulator = 102400;

private:
    static uint32_t copyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n);
    static uint32_t auxInfo(bufstream_tt*, uint32_t, uint32_t, void*, uint32_t) { return 0; }
    void accumulate(const uint8_t* pcm, size_t bytes);

    std::unique_ptr<mc::AacDecoder> mDecoder;
    bool mHeaderParsed = false;
    std::vector<uint8_t> mAccumulator;
    int mFill = 0;
};

class AVCStreamDecoder : public DecodeCommon {
public:
    explicit AVCStreamDecoder(IFileMediaControl* flowControl);
    ~AVCStreamDecoder() override;
    void decode(const uint8_t* data, int size);
    void close();

private:
    static uint32_t copyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n);
    static uint32_t auxInfo(bufstream_tt*, uint32_t, uint32_t, void*, uint32_t) { return 0; }

    std::unique_ptr<mc::H264Decoder> mDecoder;
    std::unique_ptr<VideoResizer> mResizer;
    int mResizerWidth = 0, mResizerHeight = 0;
    std::vector<uint8_t> mScaled;
};

class MP4StreamDemuxer : public ThreadHelper, public IFileMediaControl {
public:
    // Opens the configured file (the video input for video type 5, else the audio input for audio
    // type 12), makes a decoder per track and starts its thread.
    MP4StreamDemuxer();
    ~MP4StreamDemuxer() override;

    bool isInitialized() const { return mInitialized; }
    void startReading() override;
    void stopReading() override;
    bool reading() const;
    // The decoders' getRawData, or -1 (length untouched) without such a track.
    int getAudioRawData(signed char* dst, int& length);
    int getVideoRawData(signed char* dst, int& length);
    void dropFrontAudioRawData();
    void dropFrontVideoRawData();
    void close();
    int fnRoutine() override;
    static bool isVaildF4v(std::string path);

private:
    int initialize();
    bool sleepUnlessExit(int ms);

    std::unique_ptr<mc::Mp4Demuxer> mDemuxer;
    bool mInitialized = false;
    mutable std::mutex mReadingMutex;
    bool mReading = true;
    AACStreamDecoder* mAudio = nullptr;
    AVCStreamDecoder* mVideo = nullptr;
    std::vector<std::unique_ptr<DecodeCommon>> mDecoders; // alive while the demuxer writes into them
};
