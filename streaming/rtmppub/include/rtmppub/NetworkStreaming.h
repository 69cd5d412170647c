// The RTMP publishing face of the codec layer: the interfaces the streaming control and the network
// renderer call, in the shapes of the network SDK they were written for, over librtmp.
//
// Two engines:
//  - the RTMP "server" engine (GetRtmpServerInterface) is a pure publisher: it opens no listening
//    socket (Init's port and address are taken and ignored). Parameter 4 publishes the record's stream
//    at its URL on a thread of its own, then asks the server observer for the graph controller, hands
//    it the connection's data consumer (OnSetSender) and asks it to play (OnPlay). Parameter 5
//    unpublishes, closes and calls OnStop. A connection lost while publishing (or that could not be
//    made) reaches the clients observer's OnClientDisconnect, unless a write already reported it.
//  - the renderer engine (GetRtmpRendererInterface) makes one data sender per stream. A data sender
//    turns the units written to it into FLV tag bodies for the consumer registered with it: H.264 as
//    NAL units behind 4-byte lengths (AVC packet type 1, composition offset 0: the live encoder makes
//    no B pictures), AAC as raw frames (AF 01), times in milliseconds from the 100 ns times. The
//    consumer sends the sequence headers (AVC decoder configuration record, AF 00 + AAC
//    configuration) from the metadata the renderer passes, before the first media tag of that kind.
//
// Write results of a data sender: 0 sent, 1 taken (nothing to send yet), 2 dropped quietly (not
// connected, being stopped, or the loss was already reported), greater than 2 critical: the connection
// failed (a peer that stops reading fails a write after the 5 s send time-out); each connection gives
// the critical code once, so one loss is reported once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MainConcept {
namespace NetworkStreaming {

enum : int {
    ServerRtmpOk = 0,
    ServerRtmpError = 1,
};
enum : int {
    NwrOk = 0,
    NwrError = 1,
};

// Data-sender write codes.
constexpr int kWriteSent = 0;
constexpr int kWriteTaken = 1;
constexpr int kWriteDropped = 2;
constexpr int kWriteCritical = 3;
// Write flag: the bytes are a whole media unit (without it they are configuration pieces, held until
// the completion call with code 7).
constexpr unsigned kWriteMediaUnit = 1;
// Completion code: the bytes written since the last unit are the stream's configuration.
constexpr int kCompleteConfig = 7;

// Engine parameters.
constexpr int RtmpParamTwo = 2;
constexpr int RtmpKeyBlock = 3;
constexpr int RtmpStartPublishStream = 4;
constexpr int RtmpStopPublishStream = 5;

// The publish record (parameters 4 and 5): five 8-byte fields; the strings stay the caller's.
struct RtmpPublishRecord {
    const char* stream;
    const char* url;
    uint64_t reserved;
    const char* userName;
    const char* password;
};
static_assert(sizeof(RtmpPublishRecord) == 40, "the publish record is 40 bytes");

class INetRefCounted {
public:
    virtual ~INetRefCounted() = default;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
};

// AAC stream record (24 bytes).
struct AACStreamRecord {
    int64_t indexLength;
    int64_t indexDeltaLength;
    int64_t sizeLength;
};
static_assert(sizeof(AACStreamRecord) == 24, "the AAC stream record is 24 bytes");

// AVC stream record (12 bytes).
struct AVCStreamRecord {
    uint8_t rtmpMode;
    uint8_t padding[3];
    uint32_t prefixSize;
    uint32_t lengthPrefixed;
};
static_assert(sizeof(AVCStreamRecord) == 12, "the AVC stream record is 12 bytes");

// Sender description, passed to the renderer engine's sender creation.
struct SenderDescription {
    uint32_t mediaType; // 0 audio, 1 video
    uint32_t clockRate;
    uint32_t protocol;
    uint32_t streamType;
    uint32_t codecRecordSize;
    uint32_t padding;
    const void* codecRecord;
};
static_assert(sizeof(SenderDescription) == 32, "the sender description is 32 bytes");

class ISenderNotifier {
public:
    virtual ~ISenderNotifier() = default;
    virtual void OnConfigChanged(void* config, unsigned* size) = 0;
    // After each packet the data sender handled, on the writing thread.
    virtual void OnPacketSend(bool sent, unsigned size, long timestamp, unsigned flags) = 0;
};

// Network parameters of a data sender (72 bytes).
struct sSenderParams {
    ISenderNotifier* notifier;
    void* reserved;
    uint8_t payloadType;
    const char* originAddress;
    const char* destinationAddress;
    uint32_t destinationPort;
    uint32_t sourcePort;
    uint32_t transport;
    uint32_t mtu;
    uint32_t ttl;
    uint8_t scalable;
    uint32_t last;
};
static_assert(sizeof(sSenderParams) == 72, "the network parameters are 72 bytes");

// RTMP metadata of a stream (32 bytes): the codec configuration and a media description.
struct RtmpMetadata {
    uint32_t mediaType; // 0 audio, 1 video
    const uint8_t* config;
    uint32_t configSize;
    const void* description;
};
static_assert(sizeof(RtmpMetadata) == 32, "the RTMP metadata record is 32 bytes");

struct AudioMediaDescription {
    uint32_t streamType;
    uint32_t sampleRate;
    uint32_t bitsPerSample;
    uint32_t byteRate;
    uint8_t channels;
};
static_assert(sizeof(AudioMediaDescription) == 20, "the audio media description is 20 bytes");

struct VideoMediaDescription {
    uint32_t streamType; // 96
    uint64_t one;
    uint32_t width;
    uint32_t height;
    uint8_t prefixSize;
};
static_assert(sizeof(VideoMediaDescription) == 32, "the video media description is 32 bytes");

// The RTMP data consumer: the publishing connection as the data senders see it.
class IUniversalDataSender : public INetRefCounted {
public:
    // The stream's metadata record; its sequence header goes out before its first media tag.
    virtual int SetStreamMetadata(const RtmpMetadata* metadata) = 0;
    // One FLV tag body (type 8 audio, 9 video) at a time in milliseconds: a write code.
    virtual int WriteTag(uint8_t tagType, int64_t timeMs, const uint8_t* body, uint32_t size) = 0;
};

// A data sender ("engine stream"): one per renderer input.
class IDataSender : public INetRefCounted {
public:
    virtual int Init(const sSenderParams* params) = 0;
    // Writes bytes at a time in 100 ns units; *taken gets the bytes taken. A write code.
    virtual int Write(const uint8_t* data, unsigned size, unsigned* taken, int64_t timestamp,
                      unsigned flags) = 0;
    virtual int Complete(int code, const uint8_t* data, unsigned size) = 0;
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int Finish() = 0;
    virtual int RegisterConsumer(IUniversalDataSender* consumer) = 0;
    virtual int SetInterleavedConsumer(IUniversalDataSender* consumer) = 0;
    // kind 0: quality layers, 1: dependency layers.
    virtual int SetLayers(int kind, unsigned count) = 0;
    virtual unsigned GetDestPort() = 0;
    virtual unsigned GetSrcPort() = 0;
    virtual int GetPublicRtpInfo(uint8_t out[16]) = 0;
};

class INetRendererEngine : public INetRefCounted {
public:
    // Null when the description is not one of an audio or a video stream with its codec record.
    virtual IDataSender* CreateSender(const SenderDescription* description) = 0;
};

// A remote call's response object.
class IRtmpObject {
public:
    virtual ~IRtmpObject() = default;
    virtual int AddEntry(int a, int b, int c, int d) = 0;
};

struct _tagRTMPAUTHINFO {
    char userName[128];
    char password[128];
};

class IRtmpGraphController : public INetRefCounted {
public:
    virtual int OnSetSender(const IUniversalDataSender* sender) = 0;
    virtual int OnPlay() = 0;
    virtual int OnTogglePause() = 0;
    virtual int OnSeek() = 0;
    virtual int OnCall(const signed char* name, const IRtmpObject* command, const IRtmpObject* optional,
                       IRtmpObject* response) = 0;
    virtual int OnPlay2() = 0;
    virtual int OnStop() = 0;
    virtual int OnClose() = 0;
    virtual int OnBufferLength(unsigned length) = 0;
    virtual int OnAuthRequest(const signed char* name, _tagRTMPAUTHINFO* info) = 0;
};

class IRtmpServerObserver {
public:
    virtual ~IRtmpServerObserver() = default;
    virtual void OnServerStartup() = 0;
    virtual void OnServerClose() = 0;
    virtual void RequestRtmpControllerInterface(long id, const IRtmpGraphController** out) = 0;
};

class IRtmpClientsObserver {
public:
    virtual ~IRtmpClientsObserver() = default;
    virtual void OnClientsCountOverflow() = 0;
    virtual void OnNewClientConnection(long id, const signed char* clientAddress) = 0;
    virtual void OnClientDisconnect(long id) = 0;
    virtual void OnData(long id, const signed char* data, int length, bool isServerResponse) = 0;
};

class IRtmpServerEngine : public INetRefCounted {
public:
    virtual int Init(unsigned port, const char* address) = 0;
    virtual int SetParameter(int id, const void* value, unsigned size) = 0;
    virtual int Start() = 0;
};

IRtmpServerEngine* GetRtmpServerInterface(int reserved, IRtmpServerObserver* server,
                                          IRtmpClientsObserver* clients);
INetRendererEngine* GetRtmpRendererInterface(int reserved);
int StartSocketService();
// A fresh number per call (source ports of the data senders).
unsigned GetNewSessionVersion();

// Test hooks of the publisher: the send time-out (5 s unless set) and the connect and reply bound.
void setSendTimeoutForTest(int milliseconds);
// Publishing connections now open (tests wait for it to drop to 0).
int openConnectionCount();

} // namespace NetworkStreaming
} // namespace MainConcept
