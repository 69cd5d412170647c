// Decoding and demuxing of the codec layer (libavcodec, libavformat): an AAC decoder that takes ADTS
// bytes and gives 16-bit interleaved PCM frames (a stereo frame of 1024 samples is 4096 bytes), an
// H.264 decoder that takes Annex B bytes and gives UYVY pictures at the coded size, and an MP4 demuxer
// that pushes each track's access units into the stream record added for it (H.264 as Annex B with
// its parameter sets, AAC as ADTS frames), the way the codecs' hosts feed a decoder.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mc {

class AacDecoder {
public:
    using FrameSink = std::function<void(const uint8_t* pcm, size_t bytes)>;
    AacDecoder();
    ~AacDecoder();
    AacDecoder(const AacDecoder&) = delete;
    AacDecoder& operator=(const AacDecoder&) = delete;
    bool valid() const;
    // Takes the bytes (any split of an ADTS stream); every decoded frame goes to sink. Returns the
    // frames decoded, or -1 on a decoding error.
    int feed(const uint8_t* data, size_t size, const FrameSink& sink);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

class H264Decoder {
public:
    using PictureSink = std::function<void(const uint8_t* uyvy, int width, int height)>;
    H264Decoder();
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;
    bool valid() const;
    // Takes Annex B bytes; every decoded picture goes to sink as UYVY. Returns the pictures decoded,
    // or -1 on a decoding error.
    int feed(const uint8_t* data, size_t size, const PictureSink& sink);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

class Mp4Demuxer {
public:
    enum Kind { KIND_OTHER = 0, KIND_VIDEO_H264 = 10, KIND_AUDIO_AAC = 1 };
    Mp4Demuxer();
    ~Mp4Demuxer();
    Mp4Demuxer(const Mp4Demuxer&) = delete;
    Mp4Demuxer& operator=(const Mp4Demuxer&) = delete;

    // 0 when the file is an MP4-family file whose tracks could be read.
    int open(const std::string& path);
    int trackCount() const;
    Kind trackKind(int track) const;
    // Where the track's access units go (copy bytes of that record); null stops delivery.
    void addStream(int track, bufstream_tt* destination);
    // Pushes the next access unit of an added track: 1, 0 at the end of the file, negative on error.
    int push();
    // Starts every track again from its beginning; 0 on success.
    int seekToStart();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace mc
