// The base classes of every component, pin and connection of the media graph. They hold no media
// logic: pins, state and graph membership for components; media type, accept list and connection for
// pins; the two joined pins for connections. Reference counts, states and flags are atomics, since a
// sample's chain runs on the source's thread while the control thread changes states and a queueing
// sink's thread drops references.
#pragma once

#include <streaming_common/ThreadHelper.h>
#include <streaming_graph/MediaGraph.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The component-side log module of the media graph.
extern const char kStreamingComponentModule[];

class BaseComponent : public IMCComponent, public IMCComponentConfig {
public:
    BaseComponent();
    ~BaseComponent() override;
    BaseComponent(const BaseComponent&) = delete;
    BaseComponent& operator=(const BaseComponent&) = delete;

    int AddRef() override;
    int Release() override;
    // No identifier: 0x80000001; IID_MC_COMP_CONFIG: the configuration view with one more reference.
    MCRESULT GetInterface(const _MCGUID* iid, void** out) override;

    MCRESULT getPin(unsigned index, _tagPinDirection direction, IMCPin*& pin) override;
    unsigned getPinCount(_tagPinDirection direction) override;
    unsigned getNumPin(IMCPin* pin) override;
    _MCGUID getGUID() override { return mClassId; }
    _tagComponentState getState() override { return mState.load(std::memory_order_acquire); }
    IMCGraphManager* GetFilterGraph() override;
    MCRESULT JoinFilterGraph(IMCGraphManager* graph, const wchar_t* name) override;
    MCRESULT LeaveFilterGraph(IMCGraphManager* graph) override;
    int GetRefCount() override { return mRefCount.load(); }
    MCRESULT OnSampleReceived(IMCMediaSample*, IMCPin*) override { return MC_OK; }
    MCRESULT Run() override;
    MCRESULT Pause() override;
    MCRESULT Stop() override;
    MCRESULT Reset() override;
    MCRESULT cleanUp() override { return MC_OK; }
    MCRESULT changeState(_tagComponentState state) override;
    bool IsValidParams() override { return true; }

    MCRESULT setParam(const _MCGUID*, const void*, unsigned) override { return MC_E_NOTIMPL; }
    MCRESULT getParam(const _MCGUID*, void*, unsigned&) override { return MC_E_NOTIMPL; }

    // The name given when the component joined its graph (empty before).
    std::wstring getName();
    std::string getNarrowName();

protected:
    // Lists a pin created by the derived component (the component holds the creator's reference).
    void addPin(IMCPin* pin);
    // Releases the pins (inputs first); derived destructors call it before their members go.
    void releasePins();
    // Posts event 2 with -1 to the graph joined, if any.
    void postFailure();

    std::vector<IMCPin*> mInPins;
    std::vector<IMCPin*> mOutPins;
    std::atomic<_tagComponentState> mState{COMPONENT_STATE_STOPPED};
    _MCGUID mClassId = CLSID_BaseComponent;
    std::mutex mLock; // for the derived components
    std::condition_variable mSignal1, mSignal2;

private:
    std::atomic<int> mRefCount{1};
    std::mutex mGraphMutex; // the graph and the name
    IMCGraphManager* mGraph = nullptr;
    std::wstring mName;
};

class BasePin : public IMCPin, public IMCComponentConfig {
public:
    BasePin(IMCComponent* component, _tagPinDirection direction, const _tagMT& mt);
    ~BasePin() override;
    BasePin(const BasePin&) = delete;
    BasePin& operator=(const BasePin&) = delete;

    int AddRef() override;
    int Release() override;
    MCRESULT GetInterface(const _MCGUID*, void**) override { return MC_E_NOTIMPL; }

    _tagPinDirection getDirection() override { return mDirection; }
    IMCConnection* getConnection() override { return mConnection.load(std::memory_order_acquire); }
    IMCComponent* getComponent() override { return mComponent.load(std::memory_order_acquire); }
    // Format data over 1024 bytes is refused with 0x80000004 and the type stays as it was.
    MCRESULT setMediaType(const _tagMT& mt) override;
    _tagMT getMediaType() override;
    MCRESULT Accept(const _tagMT&) override { return MC_E_NOTIMPL; }
    MCRESULT CompleteDisconnect() override;
    MCRESULT CompleteConnect(IMCConnection* connection) override;
    MCRESULT Deliver(IMCMediaSample*) override { return MC_E_NOTIMPL; }
    MCRESULT Receive(IMCMediaSample*) override { return MC_E_NOTIMPL; }
    bool IsConnected() override { return mConnected.load(std::memory_order_acquire); }
    MCRESULT Reset() override { return MC_OK; }
    MCRESULT EndOfStream() override;
    MCRESULT changeState(_tagComponentState) override { return MC_OK; }
    int GetRefCount() override { return mRefCount.load(); }

    MCRESULT setParam(const _MCGUID*, const void*, unsigned) override { return MC_E_NOTIMPL; }
    MCRESULT getParam(const _MCGUID*, void*, unsigned&) override { return MC_E_NOTIMPL; }

    void addAcceptType(const _tagMT& mt) { mAcceptList.push_back(mt); }
    // The owning component is going: a pin still referenced elsewhere refuses samples from now on.
    void detachComponent() { mComponent.store(nullptr, std::memory_order_release); }

protected:
    std::vector<_tagMT> mAcceptList;
    std::mutex mTypeMutex; // the current type and its format buffer
    _tagMT mMediaType{};
    uint8_t mFormatBuffer[kFormatBufferSize] = {};
    std::atomic<IMCComponent*> mComponent;
    std::atomic<IMCConnection*> mConnection{nullptr};
    _tagPinDirection mDirection;
    std::atomic<bool> mConnected{false};

private:
    std::atomic<int> mRefCount{1};
};

class BaseInPin : public BasePin {
public:
    BaseInPin(IMCComponent* component, const _tagMT& mt) : BasePin(component, PIN_DIRECTION_INPUT, mt) {}

    MCRESULT Accept(const _tagMT& mt) override;
    MCRESULT Receive(IMCMediaSample* sample) override;
    // Takes over the type of the connection's output pin, then connects.
    MCRESULT CompleteConnect(IMCConnection* connection) override;
    MCRESULT Reset() override { return MC_OK; }

    virtual MCRESULT BeginFlush() {
        mFlushing.store(true);
        return MC_OK;
    }
    virtual MCRESULT EndFlush() {
        mFlushing.store(false);
        return MC_OK;
    }
    virtual bool IsFlushing() { return mFlushing.load(); }
    virtual double GetRate() { return 0.0; }
    virtual MCRESULT SetRate(double) { return MC_OK; }

    bool lastSampleWasTypeOne() const { return mTypeOne.load(); }

protected:
    std::atomic<bool> mTypeOne{false};
    std::atomic<bool> mFlushing{false};
};

class BaseOutPin : public BasePin, public ThreadHelper {
public:
    BaseOutPin(IMCComponent* component, const _tagMT& mt) : BasePin(component, PIN_DIRECTION_OUTPUT, mt) {}
    ~BaseOutPin() override;

    MCRESULT Deliver(IMCMediaSample* sample) override;
    MCRESULT Reset() override;
    MCRESULT changeState(_tagComponentState) override { return MC_OK; }
    int fnRoutine() override { return 0; }

private:
    std::mutex mQueueMutex;
    std::deque<IMCMediaSample*> mQueue;
    ManualResetEvent mQueueSignal{false};
};

class BaseConnection : public IMCConnection {
public:
    BaseConnection() = default;
    ~BaseConnection() override = default;
    BaseConnection(const BaseConnection&) = delete;
    BaseConnection& operator=(const BaseConnection&) = delete;

    int AddRef() override;
    int Release() override;
    MCRESULT GetInterface(const _MCGUID*, void**) override { return MC_E_NOTIMPL; }
    MCRESULT Connect(IMCPin* pinA, IMCPin* pinB) override;
    MCRESULT Disconnect() override;
    MCRESULT SendSample(IMCMediaSample* sample) override;
    MCRESULT ReleaseSample(IMCMediaSample*) override { return MC_E_NOTIMPL; }
    MCRESULT AllocSample(IMCMediaSample*& sample) override {
        sample = nullptr;
        return MC_E_NOTIMPL;
    }
    IMCPin* getPin(_tagPinDirection direction) override;
    MCRESULT Reset() override { return MC_E_NOTIMPL; }
    int GetRefCount() override { return mRefCount.load(); }
    MCRESULT reconnect() override;
    virtual int getCurrentUsedBlockCount() { return 0; }
    // A pin that is being destroyed is forgotten, so the connection never reaches it again.
    void forgetPin(IMCPin* pin);

    int getBlockSize() const { return mBlockSize.load(); }
    int getBlockTotalCount() const { return mBlockCount.load(); }
    void setBlockSize(int size) { mBlockSize.store(size); }
    void setBlockCount(int count) { mBlockCount.store(count); }

protected:
    std::atomic<IMCPin*> mInPin{nullptr};
    std::atomic<IMCPin*> mOutPin{nullptr};
    std::atomic<int> mBlockCount{128};
    std::atomic<int> mBlockSize{65536};

private:
    std::atomic<int> mRefCount{1};
};

class BaseController : public IRefCounted {
public:
    static BaseController* CreateInstance() { return new BaseController(); }
    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    int Release() override;
    MCRESULT GetInterface(const _MCGUID*, void**) override { return MC_E_NOTIMPL; }
    int GetRefCount() { return mRefCount.load(); }

private:
    std::atomic<int> mRefCount{1};
};

// A component's configuration view (GetInterface(IID_MC_COMP_CONFIG)).
inline IMCComponentConfig* configOf(IMCComponent* component) {
    void* out = nullptr;
    if (!component || component->GetInterface(&IID_MC_COMP_CONFIG, &out) != MC_OK)
        return nullptr;
    return static_cast<IMCComponentConfig*>(out);
}
