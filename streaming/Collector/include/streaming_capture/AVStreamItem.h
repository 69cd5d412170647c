// One captured video frame with its audio block. The item owns both buffers. Its audio size is both
// the allocation and, after each read, the count of valid audio bytes (setAudioBufferValidSize).
#pragma once

#include <cstdint>

class AVStreamItem {
public:
    // Buffers of the configuration's raw video and audio frame sizes, zero-filled.
    AVStreamItem();
    AVStreamItem(long videoSize, long audioSize);
    virtual ~AVStreamItem();
    AVStreamItem(const AVStreamItem&) = delete;
    // Deep copy: the target's buffers take the source's sizes, then its bytes.
    AVStreamItem& operator=(const AVStreamItem& other);

    uint8_t* getVideoBuffer() const { return mVideo; }
    uint8_t* getAudioBuffer() const { return mAudio; }
    long getVideoBufferSize() const { return mVideoSize; }
    long getAudioBufferSize() const { return mAudioSize; }
    // 0, or -1 when the new buffer could not be allocated (the item is then without that buffer).
    int setVideoNewBufferSize(long n);
    int setAudioNewBufferSize(long n);
    // The valid audio bytes after a read; never more than the allocation.
    void setAudioBufferValidSize(long n);
    long getAudioBufferCapacity() const { return mAudioCapacity; }
    int releaseAVBuffer();

private:
    uint8_t* mVideo = nullptr;
    long mVideoSize = 0;
    uint8_t* mAudio = nullptr;
    long mAudioSize = 0;
    long mAudioCapacity = 0;
};
