// The encoders of the codec layer (libavcodec): H.264 on libx264 and the native AAC encoder. Each
// writes its access units into the caller's stream record: request and confirm for the bytes, then
// aux info with AUX_VIDEO_AU and an AccessUnitRecord (Annex B, parameter sets in front of every key
// picture) or AUX_AUDIO_AU and an AudioFrameRecord (raw AAC frames), times in 27 MHz ticks from 0.
// Settings are named fields, not the byte positions of the original SDK's records.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace mc {

struct H264EncoderSettings {
    int width = 0;
    int height = 0;
    double frameRate = 29.97;
    int bitRate = 0;          // bit/s
    int vbvBufferSize = 0;    // bits; 0: one second at the bit rate
    int videoType = 1;        // chooses the x264 preset (videoTypePreset)
    int keyIntervalSeconds = 2;
    int threads = 0;          // 0: encodeThreads() decides
    uint32_t inputFourcc = 0; // the pictures putFrame gets ("UYVY", "I420", "BGR3")
    int inputWidth = 0;       // 0: the encode size
    int inputHeight = 0;
};

// The x264 preset for a video type: 1 "veryfast", 2 "faster", 11 "superfast", 9 "ultrafast", others
// "veryfast".
const char* videoTypePreset(int videoType);

// The encoder threads for a setting: its own count, or for 0 the cores up to four. The low-latency
// tuning splits each picture into one slice per thread, and past four slices the threads spend more
// time meeting at each picture than encoding (1080p at ultrafast: a third of the speed with 16).
int encodeThreads(const H264EncoderSettings& s);

class H264Encoder {
public:
    // Null when libx264 refuses the settings.
    static std::unique_ptr<H264Encoder> create(const H264EncoderSettings& settings, bufstream_tt* out);
    // The SPS and PPS (Annex B) the encoder will write, available before the first picture.
    static bool parameterSets(const H264EncoderSettings& settings, std::vector<uint8_t>& out);
    ~H264Encoder();

    // One picture of the input size and format; stride 0: the format's natural stride. 0, or -1.
    int putFrame(const uint8_t* picture, int stride);
    // A new bit rate (bit/s) for the running encoder, with its VBV buffer (0: one second).
    int updateBitRate(int bitRate, int vbvBufferSize);
    // Writes the pictures still held by the encoder.
    int flush();
    const H264EncoderSettings& settings() const { return mSettings; }

private:
    H264Encoder() = default;
    int drain();
    // putFrame for a picture in the encoder's own format and size, handed over without a copy.
    int putLent(const uint8_t* picture, int stride);

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    H264EncoderSettings mSettings;
    bufstream_tt* mOut = nullptr;
};

class AacEncoder {
public:
    // AAC LC, 48 kHz, stereo, 16-bit interleaved input; bitRate in bit/s. Null when refused.
    static std::unique_ptr<AacEncoder> create(int bitRate, bufstream_tt* out);
    ~AacEncoder();
    // Interleaved 16-bit stereo PCM; whole frames of 1024 samples are encoded as they fill.
    int putBytes(const uint8_t* pcm, uint32_t bytes);
    int flush();
    // The audio specific configuration (0x11 0x90 for LC, 48 kHz, stereo).
    static std::vector<uint8_t> audioSpecificConfig() { return {0x11, 0x90}; }

private:
    AacEncoder() = default;
    int drain();

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bufstream_tt* mOut = nullptr;
};

} // namespace mc
