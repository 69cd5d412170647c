// The interfaces of the inter-process call framework: events, senders, receivers, adapters, proxies
// and factories. Every process links these; the generated stubs build on them.
#pragma once

namespace PTC {

class IAdapterBase;
class IAdapterFactory;
class IProxyFactory;
class IProxyBase;
class IReceiver;

// One call in memory. The payload is an array allocation that, once the event is handed to a
// receiver, belongs to that receiver and is freed with delete[].
class Event {
public:
    Event(long objectId, long methodIndex, void* payload, long payloadLength, bool remote, bool callback)
        : objectId(objectId), methodIndex(methodIndex), payload(static_cast<unsigned char*>(payload)),
          callback(callback), payloadLength(payloadLength), remote(remote) {}

    long objectId;
    long methodIndex;
    unsigned char* payload;
    bool callback;
    long payloadLength;
    bool remote;
};

// The endpoint's record of one received frame, in frame order.
struct EventPacket {
    long destination = -1;
    long objectId = -1;
    long methodIndex = -1;
    unsigned char* payload = nullptr;
    bool callback = false;
    long payloadLength = -1;
    bool remote = false;
    // The connection the frame came on (its peer's port), -1 when not known; for log lines.
    long source = -1;
};

class IObject {
public:
    virtual ~IObject() = default;
    virtual long getId() = 0;
};

class ISender : public IObject {
public:
    virtual void send(Event* event) = 0;
    // One call given by its parts, as a proxy makes it; what becomes of the payload is what send()
    // does with it. A sender that writes the call out at once (a socket's) takes it without an event.
    virtual void sendCall(long objectId, long methodIndex, void* payload, long payloadLength, bool remote,
                          bool callback) {
        send(new Event(objectId, methodIndex, payload, payloadLength, remote, callback));
    }
};

class IRemoteSender : public ISender {
public:
    virtual bool initialize(long identity) = 0;
    virtual void setId(long id) = 0;
};

class RemoteSender : public IRemoteSender {
public:
    explicit RemoteSender(long id) : mId(id) {}
    long getId() override { return mId; }
    bool initialize(long identity) override {
        mIdentity = identity;
        return true;
    }
    void setId(long id) override { mId = id; }
    virtual long getIdentity() { return mIdentity; }

protected:
    long mId;
    long mIdentity = -1;
};

class IReceiver : public IObject {
public:
    virtual void recv(Event* event) = 0;
    // Runs the call at once on the calling thread where this receiver runs its calls so and is free to
    // (its order kept); the event and its payload stay the caller's and need to last only for the
    // call. False: nothing was done, and the caller hands the call over with recv() as usual. Spares
    // the copy of a payload that a call run in place does not need.
    virtual bool recvNow(Event& event) {
        (void)event;
        return false;
    }
    virtual void addAdapter(IAdapterBase* adapter) = 0;
    virtual void addCBAdapter(IAdapterBase* adapter) = 0;
    virtual void removeCBAdapter(long id) = 0;
};

class IRemoteReceiver : public IObject {
public:
    virtual bool initialize(long identity) = 0;
    virtual long getIdentity() = 0;
    virtual void addReceiver(IReceiver* receiver) = 0;
};

class IAdapterBase : public IObject {
public:
    long getId() override = 0;
    virtual void receive(Event* event) = 0;
    virtual void setTarget(void* target) = 0;
};

class IAdapter : public IAdapterBase {
public:
    virtual void setProxyFactory(IProxyFactory* factory) = 0;
};

class IProxyBase : public IObject {
public:
    long getId() override = 0;
    virtual void setSender(ISender* sender) = 0;
};

class IProxy : public IProxyBase {
public:
    virtual void setAdapterFactory(IAdapterFactory* factory) = 0;
    virtual void setReceiver(IReceiver* receiver) = 0;
};

class IInstanceFactory {
public:
    virtual ~IInstanceFactory() = default;
    virtual bool initialize() = 0;
    virtual void createInstance(long interfaceId, void** proxy) = 0;
};

class IAdapterFactory {
public:
    virtual ~IAdapterFactory() = default;
    virtual IAdapterBase* createAdapter(long classId, IReceiver* receiver, void* target) = 0;
    virtual long getRRIdentity() = 0;
};

class IProxyFactory {
public:
    virtual ~IProxyFactory() = default;
    virtual IProxyBase* createProxy(long classId, long objectId, long identity) = 0;
};

} // namespace PTC
