// The H.264 encoder component: "AVCEncoderVOD" encodes the captured frames for the recording and, once
// decoded again, for the live line; "AVCEncoderLive" encodes the live pictures at the live size and a
// bit rate the rate control changes while it streams. Frames of another size than the encoder's are
// scaled on the way in; a frame reference whose size is not the source frame size is skipped.
//
// The codec is libx264 through the codec layer, configured by named settings: the bit rate (kbit/s x
// 1000), the frame rate, the picture size, the x264 preset of the video type (1 veryfast, 2 faster,
// 11 superfast, 9 ultrafast), a key picture every 2 s, no B pictures, and a VBV buffer of the bit rate
// (150000 bits in the live encoder, whose delay matters more than its quality). The original SDK's
// settings record set byte by byte maps to these fields as follows: 80 bit rate, 32 frame rate, 24/28
// size, 2924 VBV buffer (live only), 72/4100 (two B-picture controls) no B pictures; the remaining
// bytes select rate-control details libx264 chooses itself.
#pragma once

#include <streaming_graph/EncoderCommon.h>

#include <mediacodec/encode.h>

#include <memory>
#include <mutex>
#include <vector>

class AVCEncInPin : public EncoderCommonInPin {
public:
    AVCEncInPin(IMCComponent* component, const _tagMT& mt);
};

class AVCEncOutPin : public EncoderCommonOutPin {
public:
    AVCEncOutPin(IMCComponent* component, const _tagMT& mt) : EncoderCommonOutPin(component, mt) {}
};

class AVCEncoder : public EncoderCommon {
public:
    static constexpr int kLiveVbvBufferSize = 150000;

    static AVCEncoder* CreateInstance();
    ~AVCEncoder() override;

    int SetDefaultEncoderSettingExt(unsigned width, unsigned height, unsigned fourcc, float frameRate, int bitRateKbps);
    // The size of the pictures the input gets (the raw capture size unless set; the live encoder's
    // pictures are the decoder's).
    void setSourceSize(int width, int height);
    int updateSettings(unsigned width, unsigned height, unsigned fourcc, float frameRate, int bitRateKbps);
    MCRESULT changeStateAVCEncoder(_tagComponentState state);
    MCRESULT getConfigDataToPayload(uint8_t* buffer, uint32_t& length) override;
    bool IsValidParams() override;
    MCRESULT Run() override;
    MCRESULT Reset() override;
    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override;

    // The settings the codec gets (tests read them).
    mc::H264EncoderSettings currentSettings();
    bool hasCodec();
    // Identifies the codec instance (tests compare it across Stop, Run and Reset).
    const void* codecIdentity();
    long framesPut() const { return mFramesPut.load(); }

private:
    AVCEncoder();
    void deriveSettings();
    int refreshOutputType();

    std::mutex mCodecLock; // the codec, the settings and the frame counter
    mc::H264EncoderSettings mSettings;
    std::unique_ptr<mc::H264Encoder> mCodec;
    int mSourceWidth = 0, mSourceHeight = 0, mSourceFrameSize = 0;
    long mFrameCount = 0;
    std::atomic<long> mFramesPut{0};
};
