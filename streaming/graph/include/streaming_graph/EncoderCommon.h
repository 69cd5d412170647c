// What the encoders (and the muxer) share: the component states around a worker thread without work
// of its own (encoding runs in OnSampleReceived, on the delivering thread), the output stream the
// codec writes its access units into (a 1 MiB accumulation), and the flush that turns each access
// unit into one sample on the one output pin, after a start-of-segment marker following every start.
//
// An access unit that does not fit one block of the output connection together with its record is
// dropped whole, logged and counted: a cut unit would reach the decoder and the muxer as a broken
// picture. The streaming control sizes the encoder outputs so that this does not happen.
#pragma once

#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/MediaSample.h>

#include <mediacodec/bufstream.h>

#include <atomic>
#include <memory>
#include <mutex>

class EncoderCommonInPin : public BaseInPin {
public:
    EncoderCommonInPin(IMCComponent* component, const _tagMT& mt) : BaseInPin(component, mt) {}
    MCRESULT Receive(IMCMediaSample* sample) override;
    double GetRate() override { return 0.0; }
    MCRESULT SetRate(double) override { return MC_OK; }
};

class EncoderCommonOutPin : public BaseOutPin {
public:
    EncoderCommonOutPin(IMCComponent* component, const _tagMT& mt) : BaseOutPin(component, mt) {}
};

class EncoderCommon : public BaseComponent, public ThreadHelper {
public:
    static constexpr uint32_t kAccumulationSize = 1048576;
    static constexpr uint32_t kChunkSize = 262144;

    EncoderCommon();
    ~EncoderCommon() override;

    MCRESULT Run() override;
    MCRESULT Pause() override;
    MCRESULT Stop() override;
    MCRESULT Reset() override;
    int fnRoutine() override { return 0; }

    // MC_BitRate (4 bytes, kbit/s) and MCVideo_FrameRate (4-byte float); anything else 0x80000004.
    MCRESULT setParam(const _MCGUID* id, const void* data, unsigned size) override;
    virtual MCRESULT getConfigDataToPayload(uint8_t* buffer, uint32_t& length);

    // The stream the codec writes into.
    bufstream_tt* outputStream() { return &mStream; }
    // Access units dropped because they did not fit one block with their record.
    long getDroppedUnits() const { return mDroppedUnits.load(); }
    int getBitRate() const { return mBitRate.load(); }
    float getFrameRate() const { return mFrameRate.load(); }

protected:
    // The flush of one access unit or configuration record (the stream's aux-info operation).
    uint32_t auxInfo(uint32_t infoId, void* info, uint32_t infoSize);

    // Guards the accumulation against Reset while a derived encoder writes into it.
    std::mutex mEncoderLock;
    std::atomic<int> mWidth{0}, mHeight{0};
    std::atomic<uint32_t> mColorFormat{0};
    std::atomic<int> mBitRate{0};
    std::atomic<float> mFrameRate{0.0f};
    std::atomic<int> mFrameSize{0}, mStride{0}, mVideoType{0};
    std::atomic<bool> mbSettingsChanged{true};
    std::atomic<bool> mbStartSegment{true};

private:
    static uint8_t* streamRequest(bufstream_tt* bs, uint32_t numbytes);
    static uint32_t streamConfirm(bufstream_tt* bs, uint32_t numbytes);
    static uint32_t streamChunkSize(bufstream_tt* bs);
    static uint32_t streamAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t infoId, void* info, uint32_t size);

    // Allocates a sample and, when the marker is due, sends the marker first. Null when none came.
    IMCMediaSample* allocAfterMarker(IMCConnection* connection, uint32_t infoId, bool& failed);

    bufstream_tt mStream{};
    std::unique_ptr<uint8_t[]> mBuffer;
    uint32_t mPending = 0;
    std::atomic<long> mDroppedUnits{0};
};
