/*
 * Splits an MP4 file into its H.264 and AAC tracks on a thread of its own and feeds each to a
 * decoder, whose cache the readers empty. The constructor opens the file and starts the thread,
 * which pushes data only while mReading is set. Both decoders have this object as flow control, so
 * a full cache on either side pauses the whole file. At the end of the file reading starts over.
 */
#include <streaming_capture/StreamDecoders.h>

#include <streaming_common/StreamingConfig.h>

#include <mediacodec/Decoders.h>

#include <chrono>
#include <cstdio>
#include <thread>

MP4StreamDemuxer::MP4StreamDemuxer() {
    if (initialize() != 0) {
        std::printf("%s initialize() failed! (%s:%d)\n", "MP4StreamDemuxer",
                    "Collector/AVInput/MP4StreamDemuxer", __LINE__);
        // No thread is started after a failure, so the owner has to ask isInitialized before it
        // begins reading.
        close();
        return;
    }
    mInitialized = true;
    ThreadRun();
}

MP4StreamDemuxer::~MP4StreamDemuxer() {
    // The thread goes first, as it uses the demuxer; then the demuxer, which was given the
    // decoders' streams; the decoders last.
    ThreadStop(true);
    close();
    mDecoders.clear();
}

int MP4StreamDemuxer::initialize() {
    const int failure = static_cast<int>(0x80000001u);
    mDemuxer.reset(new mc::Mp4Demuxer);
    StreamingConfig* cfg = StreamingConfig::getInstance();
    if (!cfg)
        return failure;
    std::string path;
    // The video setting comes first: when both sides are set to F4V, the video input's file
    // supplies both tracks.
    if (cfg->getVideoSourceType() == AV_SOURCE_F4V_VIDEO)
        path = cfg->getVideoInput();
    else if (cfg->getAudioSourceType() == AV_SOURCE_F4V_AUDIO)
        path = cfg->getAudioInput();
    else
        return failure;
    if (mDemuxer->open(path) != 0)
        return failure;
    for (int track = 0; track < mDemuxer->trackCount(); ++track) {
        // Tracks other than H.264 and AAC (time codes, data) are left alone: taken for audio they
        // would replace the audio decoder with one fed bytes it cannot decode.
        const mc::Mp4Demuxer::Kind kind = mDemuxer->trackKind(track);
        DecodeCommon* decoder = nullptr;
        if (kind == mc::Mp4Demuxer::KIND_VIDEO_H264) {
            mVideo = new AVCStreamDecoder(this);
            decoder = mVideo;
        } else if (kind == mc::Mp4Demuxer::KIND_AUDIO_AAC) {
            mAudio = new AACStreamDecoder(this);
            decoder = mAudio;
        } else {
            continue;
        }
        // mDecoders owns the decoder; mVideo and mAudio only point to it.
        mDecoders.emplace_back(decoder);
        mDemuxer->addStream(track, decoder->getDecodeBufStream());
    }
    return 0;
}

bool MP4StreamDemuxer::sleepUnlessExit(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (CheckIfShouldExit())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !CheckIfShouldExit();
}

int MP4StreamDemuxer::fnRoutine() {
    if (!sleepUnlessExit(500))
        return 0;
    while (true) {
        WaitForThreadToActivate();
        if (CheckIfShouldExit())
            return 0;
        if (!reading()) {
            // A paused thread polls the flag, so it resumes, or sees a stop, within about half a
            // millisecond.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            continue;
        }
        const int r = mDemuxer ? mDemuxer->push() : -1;
        // A positive result means there is more to push, 0 the end of the file, and a negative one
        // an error, which ends the thread.
        if (r > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        } else if (r == 0) {
            if (mDemuxer->seekToStart() != 0)
                return 0;
        } else {
            std::printf("MP4StreamDemuxer::mp4DemuxPush() Error:%d\n", r);
            return 0;
        }
    }
}

void MP4StreamDemuxer::startReading() {
    // The decoders call this from the reader's side and stopReading from the thread's; the mutex
    // guards just the flag and is held for nothing else.
    std::lock_guard<std::mutex> lock(mReadingMutex);
    mReading = true;
}

void MP4StreamDemuxer::stopReading() {
    std::lock_guard<std::mutex> lock(mReadingMutex);
    mReading = false;
}

bool MP4StreamDemuxer::reading() const {
    std::lock_guard<std::mutex> lock(mReadingMutex);
    return mReading;
}

int MP4StreamDemuxer::getAudioRawData(signed char* dst, int& length) {
    // Without such a track the result is -1 and length stays as it was, whereas an empty cache
    // sets length to 0.
    return mAudio ? mAudio->getRawData(dst, length) : -1;
}

int MP4StreamDemuxer::getVideoRawData(signed char* dst, int& length) {
    return mVideo ? mVideo->getRawData(dst, length) : -1;
}

void MP4StreamDemuxer::dropFrontAudioRawData() {
    if (mAudio)
        mAudio->dropFrontRawData();
}

void MP4StreamDemuxer::dropFrontVideoRawData() {
    if (mVideo)
        mVideo->dropFrontRawData();
}

void MP4StreamDemuxer::close() {
    mDemuxer.reset();
    mInitialized = false;
}

// Tests only whether the file opens as MP4, with a demuxer of its own; which tracks it holds is
// not looked at.
bool MP4StreamDemuxer::isVaildF4v(std::string path) {
    mc::Mp4Demuxer demuxer;
    return demuxer.open(path) == 0;
}
