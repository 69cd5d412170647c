// Our F4V (MP4-family) file writer: one AAC and one H.264 track, written through the buffered file
// stream wrapped by the seekable stream. The file is laid out as ftyp, mdat (the access units as they
// come), then moov (audio track first, "esds" with the audio specific configuration, "avcC" from the
// first parameter sets, composition offsets when presentation and decoding times differ, 64-bit chunk
// offsets when a file passes 4 GiB). moov is written with its chunk offsets already shifted by its
// own size and is moved in front of mdat by the seekable stream when it closes (0xC0020); the mdat size
// is patched in place (0xC0011). Each track's times start at its first access unit; the sound's edit list
// passes over the AAC encoder's priming, so that readers play it with its pictures.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstdint>
#include <string>
#include <vector>

class F4VWriter {
public:
    F4VWriter() = default;
    ~F4VWriter();
    F4VWriter(const F4VWriter&) = delete;
    F4VWriter& operator=(const F4VWriter&) = delete;

    // Creates the file; false when it cannot be opened for writing or seeking.
    bool open(const std::string& path, int width, int height);
    // One AAC frame (raw) at its 27 MHz time; false when the file refused the bytes.
    bool addAudio(const uint8_t* data, uint32_t size, int64_t ticks);
    // One H.264 access unit (Annex B) with its times (27 MHz) and key flag.
    bool addVideo(const uint8_t* data, uint32_t size, int64_t dts, int64_t pts, bool key);
    // Writes moov and closes the file (the streams finish it). Safe to call twice.
    bool finish();
    bool isOpen() const { return mFile != nullptr; }
    bool failed() const { return mFailed; }
    uint32_t videoSamples() const { return static_cast<uint32_t>(mVideo.sizes.size()); }
    uint32_t audioSamples() const { return static_cast<uint32_t>(mAudio.sizes.size()); }

private:
    struct Track {
        std::vector<uint64_t> offsets;
        std::vector<uint32_t> sizes;
        std::vector<int64_t> dts; // track timescale, from the first unit
        std::vector<int32_t> cts; // composition offsets
        std::vector<uint32_t> keys; // 1-based sample numbers (video)
        int64_t first = -1;       // 27 MHz time of the first unit
    };

    bool write(const uint8_t* data, size_t size);
    std::vector<uint8_t> buildMoov(uint64_t shift, bool wide);
    void closeStreams();

    bufstream_tt* mFile = nullptr;
    bufstream_tt* mSeek = nullptr;
    uint64_t mPosition = 0;
    uint64_t mMdatStart = 0;
    int mWidth = 0, mHeight = 0;
    bool mFailed = false;
    std::vector<uint8_t> mSps, mPps;
    Track mAudio, mVideo;
};
