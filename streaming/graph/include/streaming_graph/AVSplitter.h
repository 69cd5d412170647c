// The two routing components of the capture graph. AVSplitter turns each capture sample (the address
// of one captured item) into an audio and a video sample holding 16-byte references to the item's two
// buffers. CommonTee sends one input stream to two outputs, each with a state of its own, so the live
// and the recording branch can be fed or starved while the capture runs.
#pragma once

#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/EncoderCommon.h>
#include <streaming_graph/MediaSample.h>

#include <mutex>

// The payload of a splitter output sample.
struct SplitBufferRef {
    uint8_t* address;
    uint32_t size;
    uint32_t unused;
};
static_assert(sizeof(SplitBufferRef) == 16, "a buffer reference is 16 bytes");

class AVSplitterInPin : public BaseInPin {
public:
    explicit AVSplitterInPin(IMCComponent* component);
    double GetRate() override { return 0.0; }
    MCRESULT SetRate(double) override { return MC_OK; }
};

class AVSplitterOutPin : public BaseOutPin {
public:
    AVSplitterOutPin(IMCComponent* component, const _tagMT& mt) : BaseOutPin(component, mt) {}
};

class AVSplitter : public BaseComponent, public ThreadHelper {
public:
    static AVSplitter* CreateInstance();
    ~AVSplitter() override;

    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override;
    MCRESULT Run() override;
    MCRESULT Pause() override;
    MCRESULT Stop() override;
    MCRESULT Reset() override;
    int fnRoutine() override { return 0; }

private:
    AVSplitter();
};

class CommonTeeInPin : public EncoderCommonInPin {
public:
    explicit CommonTeeInPin(IMCComponent* component);
    MCRESULT CompleteConnect(IMCConnection* connection) override;
};

class CommonTeeOutPin : public EncoderCommonOutPin {
public:
    explicit CommonTeeOutPin(IMCComponent* component);
    _tagComponentState getOutPinState();
    void changeStateTeeOutPin(_tagComponentState state);

private:
    std::mutex mStateLock;
    _tagComponentState mOutState = COMPONENT_STATE_RUNNING;
};

class CommonTee : public BaseComponent, public ThreadHelper {
public:
    static CommonTee* CreateInstance();
    ~CommonTee() override;

    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override;
    MCRESULT Run() override;
    MCRESULT Pause() override;
    MCRESULT Stop() override;
    MCRESULT Reset() override;

    virtual int SetInPinMediaType(const _tagMT& type);
    virtual int SetOutPinMediaType(const _tagMT& type);
    int fnRoutine() override { return 0; }
    virtual void OnInPinCompleteConnect(IMCPin* pin);
    virtual void CreatePins();
    // 0, or the pin lookup's code (0x80000004 for an index past the last output).
    MCRESULT changeOutPinState(int index, _tagComponentState state);

private:
    CommonTee();
};
