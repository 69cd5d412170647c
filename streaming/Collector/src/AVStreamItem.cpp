#include <streaming_capture/AVStreamItem.h>

#include <streaming_common/StreamingConfig.h>

#include <cstring>
#include <new>

namespace {
long configured(int (StreamingConfig::*get)() const, long fallback) {
    StreamingConfig* cfg = StreamingConfig::getInstance();
    return cfg ? (cfg->*get)() : fallback;
}

uint8_t* zeroed(long n) {
    if (n <= 0)
        return nullptr;
    uint8_t* p = new (std::nothrow) uint8_t[static_cast<size_t>(n)];
    if (p)
        std::memset(p, 0, static_cast<size_t>(n));
    return p;
}
} // namespace

AVStreamItem::AVStreamItem()
    : AVStreamItem(configured(&StreamingConfig::getRawVideoFrameSize, 1036800),
                   configured(&StreamingConfig::getRawAudioFrameSize, 8192)) {}

AVStreamItem::AVStreamItem(long videoSize, long audioSize) {
    mVideo = zeroed(videoSize);
    mVideoSize = mVideo ? videoSize : 0;
    mAudio = zeroed(audioSize);
    mAudioSize = mAudioCapacity = mAudio ? audioSize : 0;
}

AVStreamItem::~AVStreamItem() {
    releaseAVBuffer();
}

AVStreamItem& AVStreamItem::operator=(const AVStreamItem& other) {
    if (this == &other)
        return *this;
    if (mVideoSize != other.mVideoSize || !mVideo) {
        delete[] mVideo;
        mVideo = zeroed(other.mVideoSize);
        mVideoSize = mVideo ? other.mVideoSize : 0;
    }
    if (mAudioCapacity != other.mAudioSize || !mAudio) {
        delete[] mAudio;
        mAudio = zeroed(other.mAudioSize);
        mAudioCapacity = mAudio ? other.mAudioSize : 0;
    }
    mAudioSize = mAudioCapacity;
    if (mVideo && other.mVideo)
        std::memcpy(mVideo, other.mVideo, static_cast<size_t>(mVideoSize));
    if (mAudio && other.mAudio)
        std::memcpy(mAudio, other.mAudio, static_cast<size_t>(mAudioSize));
    return *this;
}

int AVStreamItem::setVideoNewBufferSize(long n) {
    if (n == mVideoSize && mVideo)
        return 0;
    delete[] mVideo;
    mVideo = n > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(n)] : nullptr;
    mVideoSize = mVideo ? n : 0;
    return mVideo || n <= 0 ? 0 : -1;
}

int AVStreamItem::setAudioNewBufferSize(long n) {
    if (n == mAudioCapacity && mAudio) {
        mAudioSize = n;
        return 0;
    }
    delete[] mAudio;
    mAudio = n > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(n)] : nullptr;
    mAudioSize = mAudioCapacity = mAudio ? n : 0;
    return mAudio || n <= 0 ? 0 : -1;
}

void AVStreamItem::setAudioBufferValidSize(long n) {
    // A count beyond the allocation would make readers of the item read past its buffer.
    mAudioSize = n < 0 ? 0 : (n > mAudioCapacity ? mAudioCapacity : n);
}

int AVStreamItem::releaseAVBuffer() {
    delete[] mVideo;
    delete[] mAudio;
    mVideo = nullptr;
    mAudio = nullptr;
    mAudioCapacity = 0;
    return 0;
}
