// The stream senders between the network renderer's input pins and the RTMP publisher: one
// AudioSender for the AAC input and one VideoSender for the H.264 input. A sender describes its stream
// to the renderer engine, which makes the data sender it writes through; builds the stream's RTMP
// metadata (the AAC configuration, or an AVC decoder configuration record made from the parameter
// sets); keeps the configuration bytes that go out in front of the payload; and keeps the stream clock
// (segment start, wall clock, pause freezing) against which it paces the packets the data sender
// reports as sent.
//
// Times: sample and segment times count 100 ns, the wall clock milliseconds; all clock arithmetic is
// done in signed 64-bit milliseconds (32-bit sums wrap after 24 days of wall-clock time and made every
// packet late or due weeks ahead). The parameter-set parser checks every length against the bytes
// left, so a hostile configuration blob is refused rather than read past its end.
#pragma once

#include <streaming_control/ScalabilityInfo.h>
#include <streaming_graph/MediaGraph.h>

#include <rtmppub/NetworkStreaming.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef int _tProtocol;
typedef int _tagStreamingMode;

namespace NS = MainConcept::NetworkStreaming;

class BaseSender : public NS::ISenderNotifier {
public:
    static constexpr int64_t kClockUnset = INT64_MAX;

    BaseSender();
    ~BaseSender() override;
    BaseSender(const BaseSender&) = delete;
    BaseSender& operator=(const BaseSender&) = delete;

    void OnConfigChanged(void*, unsigned*) override {}
    void OnPacketSend(bool sent, unsigned size, long timestamp, unsigned flags) override;
    virtual bool IsPacketLate(long timestamp);
    virtual void Reset();
    virtual void FreezeClock(bool freeze);
    virtual void OnNewSegment(long segmentStart, long wallClock);
    virtual long GetNewSegmentTime() { return static_cast<long>(mSegmentStart.load()); }
    virtual long GetWallClockTime() { return static_cast<long>(mWallClock.load()); }
    virtual void SetBufferingTime(unsigned int ms) { mBufferingTime = ms; }
    virtual int SetInterleavedMediaDataConsumer(NS::IUniversalDataSender* consumer);
    virtual int SetNetworkParams(const char* originAddress, unsigned sourcePort, const char* destAddress,
                                 unsigned destPort, bool enableRtcp, int mtu, int ttl, unsigned last);

    uint32_t GetMediaType() const { return mMediaType; }
    uint32_t GetStreamType() const { return mStreamType; }
    NS::RtmpMetadata* GetRtmpMetadata() { return &mRtmpMetadata; }
    bool IsConfigShouldBeSentWithPayload() const { return mPayloadConfigSize != 0 && mpPayloadConfig; }
    void AppendConfigToPayload(long timestamp);
    // The data sender ("engine stream") the renderer writes through; null when none was made.
    NS::IDataSender* engineStream() { return mpSender; }

    // Payload configuration. The audio pin points it at its own format block (not owned by the sender).
    uint8_t* mpPayloadConfig = nullptr;
    uint32_t mPayloadConfigSize = 0;
    const char* mName = "";

    // Test hooks: the wall clock in milliseconds and the pacing sleep (both process-wide).
    static void setClockForTest(std::function<int64_t()> now);
    static void setNapForTest(std::function<void(int64_t)> nap);

    // The wall clock in milliseconds (the test hook's when one is set).
    static int64_t now();

protected:
    static void nap(int64_t ms);
    // Clock arithmetic of the sender, in milliseconds: when a packet of time t is due.
    int64_t dueTime(int64_t t) const;

    uint32_t mClockRate = 0;
    uint8_t mPayloadType = 0;
    uint32_t mMediaType = 0xffff;
    uint32_t mStreamType = 0xff;
    uint32_t mProtocol = 0xffff;
    NS::IDataSender* mpSender = nullptr;
    // The clock is written by the renderer pin's threads and read by the writing thread.
    std::atomic<int64_t> mWallClock{kClockUnset};
    std::atomic<int64_t> mFrozenAt{kClockUnset};
    std::atomic<int64_t> mSegmentStart{0};
    _tagMT mMediaTypeCopy{};
    NS::RtmpMetadata mRtmpMetadata{};
    std::atomic<uint32_t> mBufferingTime{0};
    uint32_t mStreamingMode = 0;
    // Owned copies behind the metadata record.
    std::vector<uint8_t> mMetadataConfig;
    std::unique_ptr<uint8_t[]> mMediaDescription;
};

class AudioSender : public BaseSender {
public:
    static AudioSender* CreateInstance(NS::INetRendererEngine* engine, _tagMT mt, _tProtocol protocol,
                                       _tagStreamingMode mode, unsigned char* binaryData, unsigned size);
    AudioSender();
    ~AudioSender() override;
    int InitSender(NS::INetRendererEngine* engine, const _tagMT& mt, _tProtocol protocol,
                   _tagStreamingMode mode);
    void Reset() override { BaseSender::Reset(); }

private:
    int InitAACStream();
    void initConfigData(const uint8_t* config);

    uint32_t mChannels = 1;
    uint8_t* mpConfigData = nullptr;
    uint32_t mConfigSize = 0;
    std::unique_ptr<NS::AACStreamRecord> mpAACParams;
    // The media type's format block, copied: the pin's type may change while the sender lives.
    std::vector<uint8_t> mConfigCopy;
};

class VideoSender : public BaseSender {
public:
    static VideoSender* CreateInstance(NS::INetRendererEngine* engine, _tagMT mt, _tProtocol protocol,
                                       _tagStreamingMode mode, unsigned char* binaryData, unsigned size);
    VideoSender();
    ~VideoSender() override;
    int InitSender(NS::INetRendererEngine* engine, const _tagMT& mt, _tProtocol protocol,
                   _tagStreamingMode mode);
    void Reset() override { BaseSender::Reset(); }

    int ParseBinaryData(const unsigned char* data, unsigned size);
    void PrintQualityLayersInfo(unsigned int dependencyId);
    void PrintDependencyLayersInfo();

    bool isScalable() const { return mbScalable; }
    uint32_t profileLevelId() const { return mProfileLevelId; }
    uint32_t ppsCount() const { return mPpsCount; }
    const ScalabilityInfo* scalabilityInfo() const { return mpScalabilityInfo.get(); }
    // Tests set the parameter-set framing without an engine.
    void setFramingForTest(bool annexB, unsigned prefixLen, _tagStreamingMode mode);

private:
    int InitAVCStream(bool annexB, unsigned prefixLen);

    bool mbScalable = false;
    std::unique_ptr<NS::AVCStreamRecord> mpAVCParams;
    std::unique_ptr<ScalabilityInfo> mpScalabilityInfo;
    uint32_t mProfileLevelId = 0;
    uint32_t mPpsCount = 0;
    uint32_t mPictureWidth = 0;
    uint32_t mPictureHeight = 0;
    const unsigned char* mpBinaryData = nullptr;
    unsigned mBinaryDataSize = 0;
};
