// Bases of the generated proxies and adapters.
#pragma once

#include <ptc/DropLog.h>
#include <ptc/PTC.h>

#include <cstdint>

namespace PTC {

// What a receiver names in the log line of a call it could not run: the interface an adapter serves
// and the name of one of its methods (null when the interface has no such method).
class INamedAdapter {
public:
    virtual ~INamedAdapter() = default;
    virtual const char* interfaceName() const = 0;
    virtual const char* methodName(long method) const = 0;
};

// Base of service proxies: each operation becomes an event towards the object id.
class Proxy : public IProxy {
public:
    Proxy(long id, bool remote) : mId(static_cast<int32_t>(id)), mRemote(remote) {}
    long getId() override { return mId; }
    void setSender(ISender* sender) override { mSender = sender; }
    ISender* getSender() const { return mSender; }
    void setAdapterFactory(IAdapterFactory* factory) override { mAdapterFactory = factory; }
    void setReceiver(IReceiver* receiver) override { mReceiver = receiver; }
    virtual void invokeMethod(long method, void* payload, long length);
    // Makes a callback adapter around target on this proxy's receiver; its id, or -1.
    virtual long createAdapter(long classId, void* target);
    virtual void destoryAdapter(long id);
    virtual long getRRIdentity();

protected:
    int32_t mId;
    bool mRemote;
    IAdapterFactory* mAdapterFactory = nullptr;
    ISender* mSender = nullptr;
    IReceiver* mReceiver = nullptr;
};

// Base of callback and notify proxies: events carry the callback flag.
class CallbackProxy : public IProxyBase {
public:
    CallbackProxy(long id, bool remote) : mId(static_cast<int32_t>(id)), mRemote(remote) {}
    long getId() override { return mId; }
    void setSender(ISender* sender) override { mSender = sender; }
    virtual void invokeMethod(long method, void* payload, long length);
    // The client this proxy calls was given up (its connection was lost and is not made again).
    bool peerGone() const;

protected:
    int32_t mId;
    bool mRemote;
    ISender* mSender = nullptr;
};

// Base of service adapters.
class Adapter : public IAdapter, public INamedAdapter {
public:
    explicit Adapter(long id) : mId(id) {}
    long getId() override { return mId; }
    void setProxyFactory(IProxyFactory* factory) override { mProxyFactory = factory; }
    virtual IProxyBase* createProxy(long classId, long objectId, long identity) {
        return mProxyFactory ? mProxyFactory->createProxy(classId, objectId, identity) : nullptr;
    }
    // The generated adapters name their interface and methods.
    const char* interfaceName() const override { return nullptr; }
    const char* methodName(long) const override { return nullptr; }

protected:
    // Logs a call that is not run, boundedly (one line per kind of drop each second, with a count).
    void dropCall(const char* adapter, Event* event, const char* why);

    IProxyFactory* mProxyFactory = nullptr;
    long mId;
    DropLog mDrops;
};

// Base of callback and notify adapters.
class CallbackAdapter : public IAdapterBase, public INamedAdapter {
public:
    explicit CallbackAdapter(long id) : mId(id) {}
    long getId() override { return mId; }
    const char* interfaceName() const override { return nullptr; }
    const char* methodName(long) const override { return nullptr; }

protected:
    // Logs a call that is not run, boundedly (one line per kind of drop each second, with a count).
    void dropCall(const char* adapter, Event* event, const char* why);

    long mId;
    DropLog mDrops;
};

} // namespace PTC
