// The AAC encoder component ("AACEncoder"): captured 16-bit stereo PCM at 48 kHz into AAC LC frames
// through the codec layer's native AAC encoder (its converter works in pieces of at most one frame).
// At its 60th frame after creation or a reset it tells the streaming monitor that audio flows.
#pragma once

#include <streaming_graph/EncoderCommon.h>

#include <mediacodec/encode.h>

#include <memory>
#include <mutex>
#include <vector>

class AACEncInPin : public EncoderCommonInPin {
public:
    AACEncInPin(IMCComponent* component, const _tagMT& mt);
};

class AACEncOutPin : public EncoderCommonOutPin {
public:
    AACEncOutPin(IMCComponent* component, const _tagMT& mt) : EncoderCommonOutPin(component, mt) {}
};

class AACEncoder : public EncoderCommon {
public:
    static AACEncoder* CreateInstance();
    ~AACEncoder() override;

    MCRESULT getConfigDataToPayload(uint8_t* buffer, uint32_t& length) override;
    MCRESULT getConfigDataToPayload(uint8_t* buffer, uint32_t* length);
    MCRESULT changeStateAACEncoder(_tagComponentState state);
    bool IsValidParams() override;
    MCRESULT Run() override;
    MCRESULT Reset() override;
    MCRESULT cleanUp() override;
    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override;

    // The bit rate the codec gets, in kbit/s, and its index in the AAC table (-1: not in it).
    int codecBitRateKbps() const { return mCodecKbps.load(); }
    int codecBitRateIndex() const { return mCodecIndex.load(); }
    long frameCount() const { return mFrameCount.load(); }
    bool hasCodec();

private:
    AACEncoder();

    std::mutex mCodecLock;
    std::unique_ptr<mc::AacEncoder> mCodec;
    std::vector<uint8_t> mFrameBuffer;
    std::atomic<long> mFrameCount{0};
    std::atomic<int> mCodecKbps{96};
    std::atomic<int> mCodecIndex{-1};
};
