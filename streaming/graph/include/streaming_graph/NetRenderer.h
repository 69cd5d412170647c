// The sink of the live graph. Its input pins (0 audio from the live connector, 1 video from the live
// H.264 encoder) keep owned copies of the samples in a net buffer (2 MiB for video, 240 KiB for any
// other pin; beyond it new samples are dropped) and one sending thread per stream hands them to the
// stream's sender, which writes them into the RTMP publisher. On the way the renderer holds audio back
// until the video's start of segment (an audio start of segment before it does not release the audio;
// a stop, or a start from stopped, forgets a video start no audio took up, which would otherwise
// release the next line's audio before its first picture), drops one first sample that is already
// late (the next is taken however late), beats the heart of "NetRenderer" and reports a failed
// network write to the streaming monitor once per pin until Reset.
//
// The sender of a pin is rebuilt on the capturer's thread while the pin's sending thread may still be
// writing through the old one, so a pin holds it as a shared handle: the writer keeps the old sender
// alive until its write is done. The sending thread takes a sample off the buffer before it writes it,
// so a buffer cleared by the monitor meanwhile never frees the sample being written.
#pragma once

#include <streaming_common/StreamingMonitor.h>
#include <streaming_common/ThreadHelper.h>
#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/MediaSample.h>

#include <rtmppub/NetworkStreaming.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace NS = MainConcept::NetworkStreaming;

class BaseSender;
class NetRenderer;

constexpr _MCGUID CLSID_NetRenderer = {
    0x6b8f0c58, 0x3e1f, 0x4944, {0x98, 0x15, 0x5f, 0xde, 0x5a, 0x9f, 0xa1, 0xc7}};

// Renderer parameters (the three the live graph sets have the identifiers the live graph's builder was
// written against; the others are this layer's own).
#define ORVANTA_MCNR_GUID(n)                                                                                 \
    {                                                                                                        \
        0x4d434e52, 0x0000, static_cast<uint16_t>(n), {                                                      \
            0x9b, 0x1e, 0x52, 0x54, 0x4d, 0x50, 0x00, 0x01                                                   \
        }                                                                                                    \
    }
constexpr _MCGUID MCNR_GetSdpDecoder = ORVANTA_MCNR_GUID(1);
constexpr _MCGUID MCNR_NetworkPinsInfo = ORVANTA_MCNR_GUID(2);
constexpr _MCGUID MCNR_ConnectionAddress = ORVANTA_MCNR_GUID(3);
constexpr _MCGUID MCNR_OriginAddress = ORVANTA_MCNR_GUID(4);
constexpr _MCGUID MCNR_CreatorName = ORVANTA_MCNR_GUID(5);
constexpr _MCGUID MCNR_EMail = ORVANTA_MCNR_GUID(6);
constexpr _MCGUID MCNR_PhoneNumber = ORVANTA_MCNR_GUID(7);
constexpr _MCGUID MCNR_SessionInfo = ORVANTA_MCNR_GUID(8);
constexpr _MCGUID MCNR_SessionName = ORVANTA_MCNR_GUID(9);
constexpr _MCGUID MCNR_Uri = ORVANTA_MCNR_GUID(10);
constexpr _MCGUID MCNR_Bandwidth = ORVANTA_MCNR_GUID(11);
constexpr _MCGUID MCNR_Ttl = ORVANTA_MCNR_GUID(12);
constexpr _MCGUID MCNR_MaxTransferUnit = ORVANTA_MCNR_GUID(13);
constexpr _MCGUID MCNR_NumQLayers = ORVANTA_MCNR_GUID(14);
constexpr _MCGUID MCNR_NumDLayers = ORVANTA_MCNR_GUID(15);
constexpr _MCGUID MCNR_SetStreamingMode = {
    0xFC9285D0, 0x6AAB, 0x47A3, {0xAC, 0x13, 0x36, 0xDA, 0xAE, 0xC1, 0x86, 0xC7}};
constexpr _MCGUID MCNR_EnableRTCP = ORVANTA_MCNR_GUID(17);
constexpr _MCGUID MCNR_NetworkPinDstPort = ORVANTA_MCNR_GUID(18);
constexpr _MCGUID MCNR_StreamingProtocol = ORVANTA_MCNR_GUID(19);
constexpr _MCGUID MCNR_InterleavedMode = ORVANTA_MCNR_GUID(20);
constexpr _MCGUID MCNR_InterleavedSender = ORVANTA_MCNR_GUID(21);
constexpr _MCGUID MCNR_SetSDPDurationAttribute = ORVANTA_MCNR_GUID(22);
constexpr _MCGUID MCNR_RtmpDataConsumer = {
    0x4A767059, 0x8E21, 0x438C, {0xA0, 0xE5, 0xD4, 0x0A, 0x40, 0x29, 0x6B, 0xA5}};
constexpr _MCGUID MCNR_RtmpBufferingTime = {
    0x8FD3C95C, 0xE33A, 0x44F6, {0x85, 0xB8, 0x5E, 0xCD, 0x86, 0x11, 0xC0, 0xF9}};
constexpr _MCGUID MCNR_ContinuousRtpOnEos = ORVANTA_MCNR_GUID(25);
// Pin parameters.
constexpr _MCGUID MCP_PublicRtpInfo = ORVANTA_MCNR_GUID(101);
constexpr _MCGUID MCP_DestPort = ORVANTA_MCNR_GUID(102);
constexpr _MCGUID MCP_SrcPort = ORVANTA_MCNR_GUID(103);
constexpr _MCGUID MCP_TrackID = ORVANTA_MCNR_GUID(104);
constexpr _MCGUID MCP_DestAddress = ORVANTA_MCNR_GUID(105);
constexpr _MCGUID MCP_NumQLayers = ORVANTA_MCNR_GUID(106);
constexpr _MCGUID MCP_NumDLayers = ORVANTA_MCNR_GUID(107);
#undef ORVANTA_MCNR_GUID

// One entry of MCNR_NetworkPinsInfo.
#pragma pack(push, 4)
struct NetworkPinInfo {
    uint32_t trackId;
    uint16_t sourcePort;
    uint16_t destinationPort;
    uint32_t rtpA;
    uint32_t rtpB;
    uint16_t rtpC;
};
#pragma pack(pop)
static_assert(sizeof(NetworkPinInfo) == 20, "a network pin entry is 20 bytes");
struct NetworkPinsInfo {
    uint32_t count;
    NetworkPinInfo* pins;
};

class NetRendererPin : public BaseInPin, public IMonitoredRendererPin {
public:
    static constexpr uint32_t kVideoNetBuffer = 2097152;
    static constexpr uint32_t kOtherNetBuffer = 245760;

    NetRendererPin(NetRenderer* renderer, const _tagMT& mt);
    ~NetRendererPin() override;

    MCRESULT CompleteConnect(IMCConnection* connection) override;
    MCRESULT Receive(IMCMediaSample* sample) override;
    MCRESULT changeState(_tagComponentState state) override;
    MCRESULT BeginFlush() override;
    MCRESULT EndFlush() override;
    MCRESULT Reset() override;
    MCRESULT setParam(const _MCGUID* id, const void* data, unsigned size) override;
    MCRESULT getParam(const _MCGUID* id, void* data, unsigned& size) override;
    double GetRate() override;
    MCRESULT SetRate(double rate) override;

    MCRESULT configChanged();
    int getTotalVideoBytes(uint64_t* out) override;
    float getNetBufferUseRate() override;
    int getNetBufferUsedSize() override;
    void clearSampleList() override;

    MCRESULT UpdateSender();
    MCRESULT SetDiscontinuity() { return UpdateSender(); }
    void OnNewSegment(int64_t segmentTime, int64_t wallClock);
    void cleanUp();
    void setConfigChangedFlag() { mbConfigChanged.store(mbStickyReconfiguration.load()); }
    void setBufferingTime(unsigned ms);
    void raiseDiscontinuity() { mbDiscontinuity.store(true); }
    bool configChangedFlag() const { return mbConfigChanged.load(); }
    // Wakes the sending thread (a stop need not wait for its time-out).
    void wake();

    // One turn of the sending thread: non-zero ends the thread.
    MCRESULT SendSample();

    bool isVideo() { return getMediaType().majorType == MT_MAJOR_VIDEO; }
    bool isAudio() { return getMediaType().majorType == MT_MAJOR_AUDIO; }
    int audioPhase() const { return mAudioPhase.load(); }
    std::shared_ptr<BaseSender> sender();
    size_t queuedSamples();

    // Set while a video pin saw a start of segment the audio has not yet taken up (all renderer pins).
    static std::atomic<bool> mbNewVideoSegment;

private:
    struct Copy {
        std::unique_ptr<uint8_t[]> data;
        uint32_t length;
        int64_t time;
        uint32_t type;
        uint32_t infoId;
    };

    MCRESULT adjustAudioPacketData(MCSampleProps* props, bool& marker);
    MCRESULT appendConfigToPayload(MCSampleProps* props);
    MCRESULT tryToSetDiscontinuity();
    MCRESULT sendPacket(MCSampleProps* props, uint32_t skip);
    void discardAll();

    NetRenderer* mRenderer;
    std::mutex mStateLock;
    std::mutex mListLock;
    std::mutex mSenderLock; // the handle only, never held across a write
    std::shared_ptr<BaseSender> mSender;
    MediaSampleList mNetBuffer;
    std::atomic<bool> mbDiscontinuity{true};
    std::atomic<bool> mbConfigChanged{true};
    std::atomic<bool> mbStickyReconfiguration{false};
    std::atomic<bool> mbConfigPending{true};
    // A late first sample was skipped since the last one was taken with the configuration (under the
    // state lock): the next is taken however late.
    bool mbLateSampleSkipped = false;
    std::atomic<bool> mbNetworkFailureReported{false};
    std::atomic<int> mAudioPhase{0};
    int64_t mFirstAudioTime = 0;
    uint64_t mTotalVideoBytes = 0;
    uint32_t mDestPort = 1100;
    uint32_t mSrcPort = 0;
    std::string mDestAddress;
    std::unique_ptr<uint8_t[]> mPublicRtpInfo;
    std::mutex mWakeMutex;
    std::condition_variable mWakeCondition;
};

class NetRenderer : public BaseComponent, public ThreadHelper {
public:
    static NetRenderer* CreateInstance();
    ~NetRenderer() override;

    MCRESULT GetInterface(const _MCGUID* iid, void** out) override;
    MCRESULT Run() override;
    MCRESULT Pause() override;
    MCRESULT Stop() override;
    MCRESULT Reset() override;
    bool IsValidParams() override;
    MCRESULT setParam(const _MCGUID* id, const void* data, unsigned size) override;
    MCRESULT getParam(const _MCGUID* id, void* data, unsigned& size) override;
    int fnRoutine() override;

    // Clock provider: (now - time base) x rate, in milliseconds.
    int64_t GetWallclockTime();
    MCRESULT SetRate(double rate);
    double GetRate() const { return mRate.load(); }
    void OnCompleteConnect(IMCPin* pin);
    void OnConnectRefused(IMCPin* pin);
    void OnEOS(IMCPin* pin);
    void OnNewSegment(int64_t time);

    // What the pins need of the renderer.
    NS::INetRendererEngine* engine();
    NS::IUniversalDataSender* rtmpConsumer();
    int streamingMode() const { return mStreamingMode.load(); }
    int streamingProtocol() const { return mStreamingProtocol.load(); }
    unsigned bufferingTime() const { return mRtmpBufferingTime.load(); }
    void networkParams(std::string& origin, std::string& connection, bool& rtcp, int& mtu, int& ttl);

    // The sending threads running now (tests).
    int sendingThreads();
    // The engine the pins build senders on; tests put a scripted one in before the first connection.
    void setEngineForTest(NS::INetRendererEngine* engine);

private:
    NetRenderer();
    void sendSample(NetRendererPin* pin, std::atomic<bool>* alive);
    void SetDefaultSettings();
    void Cleanup();
    void joinThreads();

    std::mutex mParamMutex;
    NS::INetRendererEngine* mEngine = nullptr;
    NS::IUniversalDataSender* mConsumer = nullptr;
    IRefCounted* mInterleavedSender = nullptr;
    std::atomic<int> mStreamingProtocol{0};
    std::string mOriginAddress = "127.0.0.1";
    std::string mConnectionAddress = "234.5.5.5";
    std::wstring mSessionName = L"Default session name";
    std::wstring mCreatorName = L"Anonymous";
    std::wstring mSdpInfo = L"Default session info";
    std::wstring mUri = L"orvanta.invalid";
    std::string mEmail = "nobody@orvanta.invalid";
    std::string mPhone = "+0 000 000 0000";
    int32_t mBandwidth = 4000;
    uint8_t mTtl = 64;
    int32_t mMtu = 1500;
    std::atomic<unsigned> mRtmpBufferingTime{0};
    std::atomic<int> mStreamingMode{0};
    uint8_t mContinuousRtpOnEos = 0;
    uint8_t mRtcpEnabled = 1;
    std::atomic<double> mRate{1.0};
    std::atomic<int64_t> mLastPauseTime{0};
    std::atomic<int64_t> mTimeBase{0};
    std::atomic<int> mConnectedPins{0};
    std::atomic<int> mEosCount{0};
    std::atomic<int> mPinCounter{0};
    std::mutex mThreadMutex; // the two sending threads
    std::thread mAudioThread;
    std::thread mVideoThread;
    std::atomic<bool> mAudioAlive{false}, mVideoAlive{false};
    std::atomic<int> mRunningThreads{0};
};
