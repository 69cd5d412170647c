// The media graph's vocabulary: result codes, 16-byte identifiers, the media-type record, pin
// directions, component states and the interfaces every component, pin, connection, sample and graph
// manager offers. A component's output pin is joined to the next component's input pin by a
// connection that owns the sample buffers; a send runs through the whole chain below it on the
// sender's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

typedef int32_t MCRESULT;

constexpr MCRESULT MC_OK = 0;
constexpr MCRESULT MC_E_FAIL = static_cast<MCRESULT>(0x80000001u);
constexpr MCRESULT MC_E_POINTER = static_cast<MCRESULT>(0x80000003u);
constexpr MCRESULT MC_E_INVALIDARG = static_cast<MCRESULT>(0x80000004u);
constexpr MCRESULT MC_E_NOTIMPL = static_cast<MCRESULT>(0x80000005u);

struct _MCGUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

inline bool operator==(const _MCGUID& a, const _MCGUID& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool operator!=(const _MCGUID& a, const _MCGUID& b) {
    return !(a == b);
}

// Class and interface identifiers.
constexpr _MCGUID CLSID_BaseComponent = {0xbaeee9a6, 0x5252, 0x4e33, {0xb0, 0xfd, 0x98, 0x62, 0x47, 0x5e, 0x57, 0xa5}};
constexpr _MCGUID CLSID_Capturer = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x01}};
constexpr _MCGUID CLSID_AACEncoder = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x02}};
constexpr _MCGUID CLSID_CommonTee = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x03}};
constexpr _MCGUID CLSID_AVCDecoder = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x04}};
constexpr _MCGUID CLSID_AVSplitter = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x06}};
constexpr _MCGUID CLSID_GraphConnector = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x07}};
constexpr _MCGUID CLSID_AVCEncoder = {0xc913df32, 0x8bd1, 0x4555, {0x8c, 0x8e, 0xac, 0x8d, 0x99, 0xcf, 0x5c, 0xe4}};
constexpr _MCGUID IID_MC_COMP_CONFIG = {0xed2d3073, 0xe50d, 0x477c, {0x90, 0x39, 0x65, 0x33, 0xeb, 0x16, 0xc3, 0xe9}};
// Encoder parameters.
constexpr _MCGUID MC_BitRate = {0xba25d8aa, 0xd480, 0x4fa2, {0xa3, 0x5f, 0xf5, 0xdd, 0xf2, 0x6c, 0x4d, 0xff}};
constexpr _MCGUID MCVideo_FrameRate = {0x1e074b18, 0x4fcb, 0x4e8c, {0x9f, 0xcb, 0xc6, 0x1c, 0xbc, 0x33, 0x57, 0x5d}};

enum _tagPinDirection : int {
    PIN_DIRECTION_INPUT = 0,
    PIN_DIRECTION_OUTPUT = 1,
};

enum _tagComponentState : int {
    COMPONENT_STATE_RUNNING = 1,
    COMPONENT_STATE_STOPPED = 2,
    COMPONENT_STATE_PAUSED = 3,
};

enum : int32_t {
    MT_MAJOR_VIDEO = 1,
    MT_MAJOR_AUDIO = 2,
    MT_MAJOR_ANY = 4,
    MT_SUBTYPE_H264 = 1,
    MT_SUBTYPE_PCM_SPLIT = 18,
    MT_SUBTYPE_PCM = 19,
    MT_SUBTYPE_AAC = 23,
    MT_SUBTYPE_ANY = 255,
};

// The longest codec configuration a pin keeps; longer format data is refused.
constexpr unsigned kFormatBufferSize = 1024;

// The media type, passed by value. attributeB is the Annex B flag and attributeC the NAL
// length-prefix size of an H.264 stream (1 and 4 on the types the encoders and the decoder declare).
struct _tagMT {
    int32_t majorType;
    int32_t subType;
    uint8_t reserved0;
    int32_t width;
    int32_t height;
    int32_t sampleRate;
    int32_t channels;
    uint32_t reserved1;
    int32_t bitsPerSample;
    uint32_t reserved2;
    uint8_t attributeA;
    uint8_t attributeB;
    uint8_t attributeC;
    uint8_t* formatData;
    uint16_t formatLength;
};
static_assert(sizeof(_tagMT) == 64, "the media type is 64 bytes");
static_assert(offsetof(_tagMT, attributeB) == 41, "the Annex B flag is byte 41");
static_assert(offsetof(_tagMT, attributeC) == 42, "the length-prefix size is byte 42");
static_assert(offsetof(_tagMT, formatData) == 48, "the format block pointer is at byte 48");
static_assert(offsetof(_tagMT, formatLength) == 56, "the format block size is at byte 56");

inline _tagMT makeMediaType(int32_t major, int32_t sub, uint8_t attrB = 0, uint8_t attrC = 0) {
    _tagMT mt{};
    mt.majorType = major;
    mt.subType = sub;
    mt.attributeB = attrB;
    mt.attributeC = attrC;
    return mt;
}

class IMCPin;
class IMCConnection;
class IMCMediaSample;
class IMCGraphManager;
struct MCSampleProps;

class IRefCounted {
public:
    virtual ~IRefCounted() = default;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    virtual MCRESULT GetInterface(const _MCGUID* iid, void** out) = 0;
};

class IMCComponent : public IRefCounted {
public:
    virtual MCRESULT getPin(unsigned index, _tagPinDirection direction, IMCPin*& pin) = 0;
    virtual unsigned getPinCount(_tagPinDirection direction) = 0;
    virtual unsigned getNumPin(IMCPin* pin) = 0;
    virtual _MCGUID getGUID() = 0;
    virtual _tagComponentState getState() = 0;
    virtual IMCGraphManager* GetFilterGraph() = 0;
    virtual MCRESULT JoinFilterGraph(IMCGraphManager* graph, const wchar_t* name) = 0;
    virtual MCRESULT LeaveFilterGraph(IMCGraphManager* graph) = 0;
    virtual int GetRefCount() = 0;
    virtual MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) = 0;
    virtual MCRESULT Run() = 0;
    virtual MCRESULT Pause() = 0;
    virtual MCRESULT Stop() = 0;
    virtual MCRESULT Reset() = 0;
    virtual MCRESULT cleanUp() = 0;
    virtual MCRESULT changeState(_tagComponentState state) = 0;
    virtual bool IsValidParams() = 0;
};

class IMCComponentConfig : public IRefCounted {
public:
    virtual MCRESULT setParam(const _MCGUID* id, const void* data, unsigned size) = 0;
    virtual MCRESULT getParam(const _MCGUID* id, void* data, unsigned& size) = 0;
};

class IMCPin : public IRefCounted {
public:
    virtual _tagPinDirection getDirection() = 0;
    virtual IMCConnection* getConnection() = 0;
    virtual IMCComponent* getComponent() = 0;
    virtual MCRESULT setMediaType(const _tagMT& mt) = 0;
    virtual _tagMT getMediaType() = 0;
    virtual MCRESULT Accept(const _tagMT& mt) = 0;
    virtual MCRESULT CompleteDisconnect() = 0;
    virtual MCRESULT CompleteConnect(IMCConnection* connection) = 0;
    virtual MCRESULT Deliver(IMCMediaSample* sample) = 0;
    virtual MCRESULT Receive(IMCMediaSample* sample) = 0;
    virtual bool IsConnected() = 0;
    virtual MCRESULT Reset() = 0;
    virtual MCRESULT EndOfStream() = 0;
    virtual MCRESULT changeState(_tagComponentState state) = 0;
    virtual int GetRefCount() = 0;
};

class IMCConnection : public IRefCounted {
public:
    virtual MCRESULT Connect(IMCPin* pinA, IMCPin* pinB) = 0;
    virtual MCRESULT Disconnect() = 0;
    virtual MCRESULT SendSample(IMCMediaSample* sample) = 0;
    virtual MCRESULT ReleaseSample(IMCMediaSample* sample) = 0;
    virtual MCRESULT AllocSample(IMCMediaSample*& sample) = 0;
    virtual IMCPin* getPin(_tagPinDirection direction) = 0;
    virtual MCRESULT Reset() = 0;
    virtual int GetRefCount() = 0;
    virtual MCRESULT reconnect() = 0;
};

class IMCMediaSample : public IRefCounted {
public:
    virtual MCRESULT GetDataPointer(uint8_t*& data, uint32_t& length) = 0;
    virtual uint32_t GetSampleType() = 0;
    virtual MCRESULT GetSampleProps(MCSampleProps*& props) = 0;
    virtual int GetRefCount() = 0;
};

class IMCGraphManager {
public:
    virtual ~IMCGraphManager() = default;
    virtual MCRESULT AddFilter(IMCComponent* component, const wchar_t* name) = 0;
    virtual MCRESULT RemoveFilter(IMCComponent* component) = 0;
    virtual MCRESULT FindFilterByName(const wchar_t* name, IMCComponent** out) = 0;
    virtual MCRESULT ConnectDirect(IMCPin* out, IMCPin* in, IMCConnection* connection) = 0;
    virtual MCRESULT PostEvent(unsigned code, int value) = 0;
};

class IMCMediaControl {
public:
    virtual ~IMCMediaControl() = default;
    virtual MCRESULT play() = 0;
    virtual MCRESULT stop() = 0;
};

// Graph event codes.
constexpr unsigned GRAPH_EVENT_ALL_ENDED = 1; // every renderer input ended: pause the graph
constexpr unsigned GRAPH_EVENT_FAILED = 2;    // a component failed: stop the graph
